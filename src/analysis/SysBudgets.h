#pragma once
// Debtor and creditor budgets against actual sales: the reads of the
// budget screens and their rows laid out as texts, with the columns to
// paint light red. No widgets.
//
// Debtor budgets are read for the branch whose debtor rows the session's
// branch uses (xSHDEB), in every read. Periods are "yyyymm" texts.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// A grid row as texts and the columns whose figure is below 0.
struct TBudgetCells {
    QStringList Cells;
    QSet<int> Negative;
};

// ---------------------------------------------------------------- debtor detail

struct TDebBudgetFigures {
    QString Account, Name;   // for a period row, Account holds the period
    double BDSales = 0, BDCost = 0, BDProfit = 0, BDRebates = 0;
    double PYSales = 0, PYCost = 0, PYProfit = 0, PYRebates = 0;
    double CYSales = 0, CYCost = 0, CYProfit = 0, CYRebates = 0;
};

// The debtors of a budget year whose CRM manager belongs to the log-in
// branch ("*ALL*" or one manager), summed over the periods. False when the
// read failed (reported: "100001", screen, "BuildGrid").
bool sbud_ReadDebtorBudgets(const QString& budYear, const QString& crmCode, QList<TDebBudgetFigures>* rows,
                            const QString& screen);
// The 33 cells of a debtor row and of the footer.
TBudgetCells sbud_DebtorDetailCells(const TDebBudgetFigures& r);
TBudgetCells sbud_DebtorDetailFooter(const QList<TDebBudgetFigures>& rows);
extern const QList<int> sbud_DebtorSeparators;   // 2, 7, 11, 17, 25

// The periods of one debtor's budget year. False when the read failed
// (reported: "100129", screen, "ExtractData").
bool sbud_ReadDebtorPeriods(const QString& account, const QString& budYear, QList<TDebBudgetFigures>* periods,
                            const QString& screen);
// The 23-column period rows (Alloc %: the period's share of last year's
// sales over all the rows) and their footer.
struct TBudgetGrid {
    QList<TBudgetCells> Rows;
    TBudgetCells Footer;
};
TBudgetGrid sbud_PeriodGrid(const QList<TDebBudgetFigures>& periods);
extern const QList<int> sbud_PeriodSeparators;   // 7, 14, 21

// ---------------------------------------------------------------- debtor summary

// The date less twelve calendar months ("yyyy/mm/dd"); a day the earlier
// month lacks becomes its last day. Empty for a text that is no date.
QString sbud_LessTwelveMonths(const QString& date);
// Whole days from one date to the other; 0 when either is no date.
int sbud_DaysBetween(const QString& from, const QString& to);

struct TBudgetSummaryInput {
    QString BudYear, CRMCode;
    QString FromDate, ToDate;       // this year: the budget year's first date to "Sales to Date"
    QString LYFromDate, LYToDate;   // the same twelve months earlier
};
struct TBudgetSummaryRow {
    QString Account, Name;
    double BDSales = 0, PYSales = 0;   // full year
    double LYToDate = 0, CYToDate = 0; // sales less returns
};
// The debtors of the budget year (one manager or "*ALL*") with their sales
// less returns of both ranges, in one statement. False when the read
// failed (reported: "100001", screen, "BuildGrid").
bool sbud_ReadBudgetSummary(const TBudgetSummaryInput& in, QList<TBudgetSummaryRow>* rows, const QString& screen);
// The 13 cells of a summary row and of the footer; BudDays the days into
// the budget year.
TBudgetCells sbud_SummaryCells(const TBudgetSummaryRow& r, int budDays);
TBudgetCells sbud_SummaryFooter(const QList<TBudgetSummaryRow>& rows, int budDays);
extern const QList<int> sbud_SummarySeparators;   // 2, 5, 8, 10

// ---------------------------------------------------------------- creditor budgets

struct TCrdBudgetRow {
    QString Account, Name;
    double BDSales = 0, BDCost = 0, BDProfit = 0, BDIncome = 0, BDRebates = 0;
    double PYSales = 0, PYCost = 0, PYProfit = 0, PYIncome = 0, PYRebates = 0;
    double CYSales = 0, CYCost = 0, CYProfit = 0, CYIncome = 0, CYRebates = 0;
    bool InYTD = false;   // found by the year-to-date read
    double BDYTD = 0, PYYTD = 0;
};
struct TCrdBudgetInput {
    QString BudYear, Buyer, Branch;   // Buyer and Branch "*ALL*" for all
    QString PeriodLimit;              // the last period ("yyyymm") of the year to date
};
// The period of the accounting period (SYSAP) that holds a date, as
// "yyyymm" of its last day; the date's own year and month when no period
// holds it.
QString sbud_PeriodOfDate(const QString& date);
// The full-year read, then the year-to-date read. Answers false when the
// full-year read failed (rows untouched); YtdRead tells whether the second
// read succeeded (the rows then keep 0 to date). Failures are reported
// ("100001", screen, "BuildGrid").
bool sbud_ReadCreditorBudgets(const TCrdBudgetInput& in, QList<TCrdBudgetRow>* rows, bool* ytdRead,
                              const QString& screen);
TBudgetCells sbud_CreditorCells(const TCrdBudgetRow& r);
TBudgetCells sbud_CreditorFooter(const QList<TCrdBudgetRow>& rows);
extern const QList<int> sbud_CreditorSeparators;   // 4, 7, 9, 18, 27
