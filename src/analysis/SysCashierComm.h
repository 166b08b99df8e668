#pragma once
// Cashier commission runs, without widgets: the checks of the run screen's
// inputs, the stock item and its base prices, the run itself (the cashiers
// of the period, their sales of the item, the commissions) and saving it,
// and the upkeep of saved runs (the view's figures, deleting a run with its
// audit row, the report's work table). The screens POS050C, POS050D and
// POS050E call these.
//
// A run pays a fixed amount per unit of one stock item. A cashier's sales
// are the item's lines rung up on a till the cashier cashed up in the
// session's company and branch, on the day of that cash-up; every till of
// that day counts, and every line counts, also two identical ones. A line
// priced below the base price (excl) times its units counts for nothing.
// Sales ("POSCSH", "POSASL") add, returns ("POSCSR", "POSART") subtract;
// link quantity and quantity are taken as whole numbers (half to even).
//
// A run is set-based: the cashiers are one read, their sales one read
// grouped by cashier and type, the commissions are worked out here and the
// run is saved in one batch under a number of the "POSCOM" sequence that
// the salesrep runs use.
#include "SysSalesComm.h"

#include <QList>
#include <QString>
#include <QStringList>

class TQuery;

// What the run screen's edits hold.
struct TCashierCommInput {
    QString FromDate, ToDate;   // "yyyy/mm/dd"
    double Commission = 0;      // paid per unit; any value but 0
    QString StockCode;          // the item, as the edit holds it
    double BasePriceExcl = 0;   // per unit, excluding VAT
    QString Description;        // the item's description as read
};

// One cashier's row of a run.
struct TCashierCommRow {
    QString CashierName;
    double Quantity = 0;        // link quantity, sales less returns
    double SalesExcl = 0, CostExcl = 0, Profit = 0;
    double Rebate = 0;          // quantity x rebate amount per unit
    double Commission = 0;      // the amount per unit, once a line counted
    double TotalCommission = 0;
};

struct TCashierCommTotals {
    double Quantity = 0, SalesExcl = 0, CostExcl = 0, Profit = 0, TotalCommission = 0;
    int Cashiers = 0;
};

// The first failing check of the inputs (an empty message when all pass).
// A date that is not a "yyyy/mm/dd" date counts as blank.
TSalesCommRefusal ccm_Validate(const TCashierCommInput& in);

// ---- the stock item

struct TCashierCommItem {
    QString StockCode, VatCode, Description;
};
// Reads the item of the session's company and branch. Not found or a failed
// read is shown on the error screen (screen "POS050C") and answers false.
bool ccm_LoadStockItem(const QString& stockCode, TCashierCommItem& item);
// The base price including VAT of an excl price, and back, at a VAT rate.
double ccm_BasePriceIncl(double excl, double vatRate);
double ccm_BasePriceExcl(double incl, double vatRate);

// Adds one cashier's summed lines of one transaction type: sales add,
// returns subtract; linkQty and rebate are the sums of the lines' whole
// link quantities and quantity x rebate amount. Other types add nothing.
void ccm_AddLines(TCashierCommRow& row, const QString& txTp, double linkQty, double sales, double cost,
                  double profit, double rebate, double commission);

// ---- the steps of a run, on the session's company and branch. A failed
// read shows the error screen (screen "POS050C") and answers false.

// The cashiers who cashed up in the period, by name, with zeros.
bool ccm_LoadCashiers(const TCashierCommInput& in, QList<TCashierCommRow>& rows);
// Sums the cashiers' lines of the item (one grouped read).
bool ccm_LoadSales(const TCashierCommInput& in, QList<TCashierCommRow>& rows);
TCashierCommTotals ccm_Totals(const QList<TCashierCommRow>& rows);
// The header insert and one detail insert per cashier whose quantity is
// above 0, for run comNo.
QStringList ccm_SaveStatements(const TCashierCommInput& in, const QList<TCashierCommRow>& rows, int comNo);

struct TCashierCommOutcome {
    bool Saved = false;
    int ComNo = 0;
    QList<TCashierCommRow> Rows;
};
// The whole run: cashiers, sales, commissions, then a run number and the
// save in one batch. Stops without writing when no cashier is found or no
// run number is defined (both shown on the error screen). A failure of the
// numbering itself raises, with nothing saved.
TCashierCommOutcome ccm_Process(const TCashierCommInput& in, const TSalesCommProgress& progress = {});

// ---- saved runs

// The figures of a run's view, over its detail rows.
struct TCashierCommFigures {
    double Sales = 0, Cost = 0, Profit = 0, Rebate = 0, TotalCommission = 0, Quantity = 0;
    int Rows = 0;       // detail rows
    int Cashiers = 0;   // detail rows whose quantity is not 0
    double NetProfit() const { return Profit + Rebate; }
    double ProfitLessCom() const { return Profit + Rebate - TotalCommission; }
    // Percentages of the sales, two decimals; 0 when the sales are 0.
    double GPLessCom() const;
    double NetGP() const;
};
// Reads the figures of a run of the session's company and branch. A failed
// read is shown (screen "POS050E", routine "GetHeaderData") and answers false.
bool ccm_LoadFigures(int comNo, TCashierCommFigures& out);

// Sets the list's query: the runs of the session's company and branch
// that have at least one cashier row, newest first.
void ccm_PrepareRuns(TQuery& q);

// What the list knows of a run it deletes.
struct TCashierCommRun {
    int ComNo = 0;
    QString StockCode;
    double Quantity = 0, TotalCommission = 0;
};
// Deletes a run of the session's branch (header and cashier rows) and
// writes a SYSAUDIT row naming it, in one batch. False when the batch
// failed (reported by the runner).
bool ccm_DeleteRun(const TCashierCommRun& run);

// Creates the report's work table (drops it first) and fills it with the
// run's cashier rows of the session's company and branch, with the run's
// item and period. A failure is shown and answers false.
bool ccm_FillReportTable(const QString& table, int comNo);
