#pragma once
// Branch sales statistics: the rules every statistics screen shares (the
// percentage rule, the hidden-figure mask, figures as grid cells) and the
// reads of the branch statistics, the branch day view and the item
// statistics. No widgets: the screens read their edits into these structs
// and show what comes back.
//
// Sales less returns: a figure is its sum over the sale documents ("POSCSH",
// "POSASL") less its sum over the return documents ("POSCSR", "POSART"); a
// document belongs to its SourceBranch. Slip counts take every sale and
// return document.
//
// Reads report their own failure through sg_ShowError (the screen code and
// routine given) and answer false; the caller goes on with what it has.
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// ---------------------------------------------------------------- shared rules

// What a cost or profit figure shows to a user without the right to see it.
extern const QString sst_HiddenFigure;   // "**.**"

// The percentage rule: Part / Base x 100, not worked out (false) when
// either is 0. The value is not rounded.
bool sst_Percent(double part, double base, double* out);
// The percentage, or 0 when it is not worked out.
double sst_PercentOr0(double part, double base);
// The percentage as a grid shows it ("%.2n"), blank when not worked out.
QString sst_PercentText(double part, double base);
// An amount as a statistics field shows it: two decimals by the amount
// formatter, or the hidden mask when the user may not see it.
QString sst_Figure(double value, bool allowed = true);
// A statistics grid cell read back as a number: blanks (the thousands
// separator) are ignored, an empty or unreadable cell counts as 0.
double sst_CellNumber(const QString& text);
// Sales excluding VAT per slip, rounded to two decimals by the rounding
// routine's rule; 0 when either is 0.
double sst_AveragePerSlip(double amount, double slips);

// ---------------------------------------------------------------- branch statistics

// The sales less returns of one branch on one day.
struct TDayBranchTotals {
    QString Date, Branch, BranchName;
    int Slips = 0;
    double SalesExcl = 0, SalesIncl = 0, VAT = 0, Exempt = 0, Taxable = 0;
    double CostExcl = 0, CostIncl = 0, Profit = 0, Rebates = 0, Discount = 0;
    double RoundUp = 0, RoundDown = 0;
    int DetailLines = 0;

    double NettProfit() const { return Profit + Rebates; }
    // One rounding figure: rounding up plus rounding down.
    double Rounding() const { return RoundUp + RoundDown; }
};

struct TStatsBranch {
    QString Code, Name;
};

// The grand totals under the branch statistics grid.
struct TBranchStatsTotals {
    double SalesExcl = 0, SalesIncl = 0, CostExcl = 0, CostIncl = 0, Profit = 0, Rebates = 0, Rounding = 0;
    int Slips = 0;
    double NetProfit() const { return Profit + Rebates; }
    double GP() const { return sst_PercentOr0(Profit, SalesExcl); }
    double NettGP() const { return sst_PercentOr0(NetProfit(), SalesExcl); }
    double AvgSale() const { return sst_AveragePerSlip(SalesExcl, Slips); }
};

struct TBranchStatsInput {
    QString FromDate, ToDate;   // "yyyy/mm/dd"
    QString Branch;             // a branch code or "*ALL*"
    QString Category;           // a branch category, "*ALL*" (every one but the head office) or blank
};

struct TBranchStatsOutcome {
    bool Ok = false;                  // false: a read failed (reported); Rows holds nothing
    QList<TStatsBranch> Branches;
    QList<TDayBranchTotals> Rows;     // day by day, branches by code within a day
    TBranchStatsTotals Totals;
};

// The trading branches of a category ("*ALL*": all but the head office),
// by code. False when the read failed (reported for Screen / Routine).
bool sst_ReadBranches(const QString& category, QList<TStatsBranch>* out, const QString& screen,
                      const QString& routine);
// The sales less returns per day and branch for the input's range and
// branches, in one grouped read; keyed by sst_DayBranchKey.
bool sst_ReadDayTotals(const TBranchStatsInput& in, QHash<QString, TDayBranchTotals>* out, const QString& screen,
                       const QString& routine);
QString sst_DayBranchKey(const QString& date, const QString& branch);
// One row per day (from through to) and branch, the branch filter applied,
// a day and branch without documents as a row of zeros.
QList<TDayBranchTotals> sst_DayRows(const TBranchStatsInput& in, const QList<TStatsBranch>& branches,
                                    const QHash<QString, TDayBranchTotals>& totals);
TBranchStatsTotals sst_Totals(const QList<TDayBranchTotals>& rows);
// Reads branches and day totals and lays out the rows and totals.
TBranchStatsOutcome sst_BranchStats(const TBranchStatsInput& in, const QString& screen);

// ---------------------------------------------------------------- the branch day

// The documents of one type on a day.
struct TTypeTotals {
    double Excl = 0, Incl = 0, VAT = 0, CostExcl = 0, CostIncl = 0, Profit = 0, Rebates = 0;
    double NetProfit() const { return Profit + Rebates; }
    double GP() const { return sst_PercentOr0(Profit, Excl); }
    double NettGP() const { return sst_PercentOr0(NetProfit(), Excl); }
};

// The day's stock, payment and cash-office figures.
struct TDayFigures {
    double Receipts = 0, SupplierReturns = 0, AccountPayments = 0, Adjustments = 0, ClosingFloats = 0,
           SupplierPayOuts = 0;
};

// The documents of "POSCSH", "POSASL", "POSCSR" and "POSART" of a branch on
// a day, one entry per type (a type without documents gives zeros), in one
// read. False when the read failed (reported).
bool sst_ReadDayDocuments(const QString& branch, const QString& date, QMap<QString, TTypeTotals>* out,
                          const QString& screen);
// The six daily figures in one round trip; the creditor payments of the
// shared creditor branch. False when the read failed (reported); the
// figures are then 0.
bool sst_ReadDayFigures(const QString& branch, const QString& date, TDayFigures* out, const QString& screen);

// ---------------------------------------------------------------- item statistics

// Which lines an item extract takes.
enum class TItemStatsKind { Sales, Returns, All };

// Creates (dropping it first) the work table of an item statistics window.
// False when it could not be made (reported by the work-table service).
bool sst_CreateItemWorkTable(const QString& table);
// Fills the work table in one statement from the daily statistics function
// of the kind, the four ratios worked out by the server. Answers the rows
// written, -1 when the call failed (reported for Screen, "ExtractData").
int sst_FillItemStats(const QString& table, TItemStatsKind kind, const QString& branch, const QString& fromDate,
                      const QString& toDate, const QString& screen);
