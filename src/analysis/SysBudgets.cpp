/*
 * Reads debtor and creditor budgets and turns them into the cell texts of the budget grids. Each
 * grid has a read function that fills a list of figures and pure functions that lay out a row and
 * a footer from that list, so totals come from the rows and not from a second query. Cells are
 * addressed by position: the separator lists, the Negative indices and the footers all rely on the
 * order in which the row functions append. The reads use qData directly, so the data module must
 * exist before they are called.
 */
#include "SysBudgets.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysMoneyMasks.h"
#include "SysSalesStats.h"
#include "SysSession.h"

#include <QDate>

using namespace qor;

// These positions are the blank cells that the row functions append between groups. A column
// inserted or removed there moves them, and the Negative indices with them.
const QList<int> sbud_DebtorSeparators = {2, 7, 11, 17, 25};
const QList<int> sbud_PeriodSeparators = {7, 14, 21};
const QList<int> sbud_SummarySeparators = {2, 5, 8, 10};
const QList<int> sbud_CreditorSeparators = {4, 7, 9, 18, 27};

namespace {

QString amt(double v) { return sg_FormatMask(QStringLiteral("%.2n"), v); }

// A percentage worked out only when both figures are not 0 (blank
// otherwise), rounded to two decimals when asked; Value takes it, 0 when
// not worked out.
QString pct(double part, double base, bool round, double* value = nullptr)
{
    double v = 0;
    const bool worked = sst_Percent(part, base, &v);
    // The value handed back is the rounded one when rounding is asked for: -0.004 becomes 0, so a
    // caller testing for below 0 does not mark a cell that reads as zero.
    if (worked && round)
        v = sg_RoundTo(2, v);
    if (value)
        *value = worked ? v : 0.0;
    return worked ? amt(v) : QString();
}

// A percentage that shows 0 when it is not worked out.
QString pct0(double part, double base) { return amt(sst_PercentOr0(part, base)); }

QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }
// Text in another form gives an invalid date, which callers have to test for.
QDate toDate(const QString& t) { return QDate::fromString(t.trimmed(), QStringLiteral("yyyy/MM/dd")); }

void readFailed(const QString& errorNo, const QString& table, const QString& message, const QString& screen,
                const QString& routine)
{
    sg_ShowError(errorNo, "SQL Error on Table: " + table + " :-\r" + message, screen, routine);
}

// The summed columns, each returned under its own name. readDebFigures looks them up by these
// names, so both lists have to change together.
const char* const kDebAmounts[] = {"PYSales", "PYCost", "PYProfit", "PYRebates", "BDSales", "BDCost",
                                    "BDProfit", "BDRebates", "CYSales", "CYCost", "CYProfit", "CYRebates"};

void readDebFigures(const TQuery& q, TDebBudgetFigures* r)
{
    // Serves the summed read per debtor as well as the plain rows per period, since both carry the
    // same column names.
    auto f = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsFloat(); };
    r->PYSales = f("PYSales");
    r->PYCost = f("PYCost");
    r->PYProfit = f("PYProfit");
    r->PYRebates = f("PYRebates");
    r->BDSales = f("BDSales");
    r->BDCost = f("BDCost");
    r->BDProfit = f("BDProfit");
    r->BDRebates = f("BDRebates");
    r->CYSales = f("CYSales");
    r->CYCost = f("CYCost");
    r->CYProfit = f("CYProfit");
    r->CYRebates = f("CYRebates");
}

} // namespace

// ---------------------------------------------------------------- debtor detail

bool sbud_ReadDebtorBudgets(const QString& budYear, const QString& crmCode, QList<TDebBudgetFigures>* rows,
                            const QString& screen)
{
    TQuery q(QStringLiteral("qryDebBudgets"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT T0.Account, T1.Name,");
    QStringList sums;
    for (const char* c : kDebAmounts)
        sums << QStringLiteral(" SUM(T0.%1) AS %1").arg(QString::fromLatin1(c));
    q.SQL << sums.join(",\n")
          << QStringLiteral("  FROM DEBBudgetDetl T0")
          << QStringLiteral("  LEFT JOIN DEBMaster T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch AND T1.Account = T0.Account")
          << QStringLiteral("  LEFT JOIN DEBCRMMaster T2 ON T2.CO = T0.CO AND T2.CRMCode = T1.CRMCode")
          << QStringLiteral(" WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.BudYear = $3 AND T2.DefBranch = $4");
    // The condition on DefBranch in the WHERE undoes the outer joins: a debtor without a CRM row
    // has a null there and drops out. Just debtors whose CRM entry belongs to the current branch
    // are listed.
    q.Params << xCO << xSHDEB << budYear << xBranch;
    // Condition and parameter are added together, since $5 may be bound only when the statement
    // uses it.
    if (crmCode.trimmed() != QLatin1String("*ALL*")) {
        q.SQL << QStringLiteral("   AND T1.CRMCode = $5");
        q.Params << crmCode.trimmed();
    }
    q.SQL << QStringLiteral(" GROUP BY T0.Account, T1.Name") << QStringLiteral(" ORDER BY T0.Account");
    try {
        q.Open();
    } catch (const EQorError& e) {
        readFailed(QStringLiteral("100001"), QStringLiteral("DEBBudgetDetl"), e.Message, screen,
                   QStringLiteral("BuildGrid"));
        return false;
    }
    // Cleared after the read has worked, so a failed read leaves the caller's list as it was.
    rows->clear();
    for (q.First(); !q.Eof(); q.Next()) {
        TDebBudgetFigures r;
        r.Account = q.FieldByName("Account").AsString();
        r.Name = q.FieldByName("Name").AsString();
        readDebFigures(q, &r);
        rows->append(r);
    }
    return true;
}

TBudgetCells sbud_DebtorDetailCells(const TDebBudgetFigures& r)
{
    // Lays out 33 cells, 0 to 32. Percentages are taken on the sales of their own group: 13 and 16
    // on budget sales, 19 and 22 on current sales, 27 and 30 on last year's. Net is profit plus
    // rebates.
    TBudgetCells out;
    QStringList& c = out.Cells;
    double v = 0;
    const double growth = r.CYSales - r.BDSales, growthLY = r.CYSales - r.PYSales;
    const double bdNet = r.BDProfit + r.BDRebates, cyNet = r.CYProfit + r.CYRebates, pyNet = r.PYProfit + r.PYRebates;
    c << r.Account << r.Name << QString() << amt(r.BDSales) << amt(r.CYSales) << amt(growth);
    // growth against budget: on the budget, as the growth on last year is
    // taken on last year
    c << pct(growth, r.BDSales, true, &v);
    if (v < 0)
        out.Negative << 6;
    c << QString() << amt(r.PYSales) << amt(growthLY) << pct(growthLY, r.PYSales, true, &v);
    if (v < 0)
        out.Negative << 10;
    c << QString() << amt(r.BDProfit) << pct(r.BDProfit, r.BDSales, false) << amt(r.BDRebates) << amt(bdNet)
      << pct(bdNet, r.BDSales, false);
    // The net percentage in cell 22 is tested unrounded, so a loss too small to show in two
    // decimals is still marked.
    c << QString() << amt(r.CYProfit) << pct(r.CYProfit, r.CYSales, false) << amt(r.CYRebates) << amt(cyNet)
      << pct(cyNet, r.CYSales, false, &v);
    if (v < 0)
        out.Negative << 22;
    c << QString() << QString();   // current growth: no figures
    c << QString() << amt(r.PYProfit) << pct(r.PYProfit, r.PYSales, false) << amt(r.PYRebates) << amt(pyNet)
      << pct(pyNet, r.PYSales, false);
    c << QString() << QString();   // growth on last year's profit: no figures
    return out;
}

// Adds up the rows and sets cells by position in a row of 33 blanks. Percentages are left blank,
// and the two profit growth amounts, 23 and 31, show zero. Costs are not summed because the detail
// grid has no column for them.
TBudgetCells sbud_DebtorDetailFooter(const QList<TDebBudgetFigures>& rows)
{
    TDebBudgetFigures s;
    for (const TDebBudgetFigures& r : rows) {
        s.BDSales += r.BDSales;
        s.CYSales += r.CYSales;
        s.PYSales += r.PYSales;
        s.BDProfit += r.BDProfit;
        s.BDRebates += r.BDRebates;
        s.CYProfit += r.CYProfit;
        s.CYRebates += r.CYRebates;
        s.PYProfit += r.PYProfit;
        s.PYRebates += r.PYRebates;
    }
    TBudgetCells out;
    for (int i = 0; i < 33; ++i)
        out.Cells << QString();
    QStringList& c = out.Cells;
    c[1] = QStringLiteral("Number of Customers : ") + QString::number(rows.size());
    c[3] = amt(s.BDSales);
    c[4] = amt(s.CYSales);
    c[5] = amt(s.CYSales - s.BDSales);
    c[8] = amt(s.PYSales);
    c[9] = amt(s.CYSales - s.PYSales);
    c[12] = amt(s.BDProfit);
    c[14] = amt(s.BDRebates);
    c[15] = amt(s.BDProfit + s.BDRebates);
    c[18] = amt(s.CYProfit);
    c[20] = amt(s.CYRebates);
    c[21] = amt(s.CYProfit + s.CYRebates);
    c[23] = amt(0);
    c[26] = amt(s.PYProfit);
    c[28] = amt(s.PYRebates);
    c[29] = amt(s.PYProfit + s.PYRebates);
    c[31] = amt(0);
    return out;
}

bool sbud_ReadDebtorPeriods(const QString& account, const QString& budYear, QList<TDebBudgetFigures>* periods,
                            const QString& screen)
{
    TQuery q(QStringLiteral("qryDebBudgetPeriods"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM DEBBudgetDetl")
          << QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND Account = $3 AND BudYear = $4")
          << QStringLiteral(" ORDER BY Period");
    q.Params << xCO << xSHDEB << account << budYear;
    try {
        q.Open();
    } catch (const EQorError& e) {
        readFailed(QStringLiteral("100129"), QStringLiteral("DEBBudgetDetl"), e.Message, screen,
                   QStringLiteral("ExtractData"));
        return false;
    }
    periods->clear();
    for (q.First(); !q.Eof(); q.Next()) {
        TDebBudgetFigures r;
        // The period travels in the Account field, from where sbud_PeriodGrid puts it in the first
        // cell; Name stays blank.
        r.Account = q.FieldByName("Period").AsString();
        readDebFigures(q, &r);
        periods->append(r);
    }
    return true;
}

TBudgetGrid sbud_PeriodGrid(const QList<TDebBudgetFigures>& periods)
{
    // Works in two passes, because the last cell of each row is its share of last year's total
    // sales and that sum has to be known first. A row has 23 cells: the period, three groups of
    // six parted by blanks, and the share.
    TBudgetGrid out;
    TDebBudgetFigures s;
    for (const TDebBudgetFigures& r : periods) {
        s.BDSales += r.BDSales;
        s.BDCost += r.BDCost;
        s.BDProfit += r.BDProfit;
        s.BDRebates += r.BDRebates;
        s.PYSales += r.PYSales;
        s.PYCost += r.PYCost;
        s.PYProfit += r.PYProfit;
        s.PYRebates += r.PYRebates;
        s.CYSales += r.CYSales;
        s.CYCost += r.CYCost;
        s.CYProfit += r.CYProfit;
        s.CYRebates += r.CYRebates;
    }
    for (const TDebBudgetFigures& r : periods) {
        TBudgetCells row;
        row.Cells << r.Account;
        // Six cells per group: sales, cost, profit, profit percentage, rebates, and profit plus
        // rebates as a percentage of sales.
        auto group = [&row](double sales, double cost, double profit, double rebates) {
            row.Cells << amt(sales) << amt(cost) << amt(profit) << pct0(profit, sales) << amt(rebates)
                      << pct0(profit + rebates, sales);
        };
        group(r.BDSales, r.BDCost, r.BDProfit, r.BDRebates);
        row.Cells << QString();
        group(r.PYSales, r.PYCost, r.PYProfit, r.PYRebates);
        row.Cells << QString();
        group(r.CYSales, r.CYCost, r.CYProfit, r.CYRebates);
        // A period with 50 of last year's 600 shows 8.33; when the year's sum is 0 the share shows
        // as zero.
        row.Cells << QString() << pct0(r.PYSales, s.PYSales);
        out.Rows << row;
    }
    // the footer's percentages: each only when its sales sum is not 0, the
    // net ones only when the net sum is not 0 either
    auto group = [&out](double sales, double cost, double profit, double rebates) {
        // With sales of 400, profit of 100 and rebates of -100 the net is 0, so the net percentage
        // stays blank while the profit percentage shows 25.
        const double net = profit + rebates;
        out.Footer.Cells << amt(sales) << amt(cost) << amt(profit)
                         << (sales != 0 ? amt(profit / sales * 100) : QString()) << amt(rebates)
                         << (sales != 0 && net != 0 ? amt(net / sales * 100) : QString());
    };
    out.Footer.Cells << QString();
    group(s.BDSales, s.BDCost, s.BDProfit, s.BDRebates);
    out.Footer.Cells << QString();
    group(s.PYSales, s.PYCost, s.PYProfit, s.PYRebates);
    out.Footer.Cells << QString();
    group(s.CYSales, s.CYCost, s.CYProfit, s.CYRebates);
    out.Footer.Cells << QString() << QString();
    return out;
}

// ---------------------------------------------------------------- debtor summary

QString sbud_LessTwelveMonths(const QString& date)
{
    const QDate d = toDate(date);
    // Qt moves a day the target month lacks back to that month's last day, so 29 February becomes
    // 28 February. An unreadable date gives an empty text.
    return d.isValid() ? dateText(d.addMonths(-12)) : QString();
}

int sbud_DaysBetween(const QString& from, const QString& to)
{
    const QDate f = toDate(from), t = toDate(to);
    // The first day is not counted: 1 to 31 January gives 30, and the same day twice gives 0. The
    // result is negative when to lies before from, and 0 when either date cannot be read.
    return f.isValid() && t.isValid() ? int(f.daysTo(t)) : 0;
}

bool sbud_ReadBudgetSummary(const TBudgetSummaryInput& in, QList<TBudgetSummaryRow>* rows, const QString& screen)
{
    // The budgeted debtors with their sales less returns of both ranges in
    // one statement: the budget rows summed per debtor, beside one grouped
    // read of their documents along the account and date index (the
    // figures of the sales and returns functions called per debtor and
    // range).
    auto range = [](int from, int to) {
        return QStringLiteral("(TranDate >= $%1 AND TranDate <= $%2)").arg(from).arg(to);
    };
    // Adds POSCSH and POSASL documents and subtracts the others: a sale of 100 and a return of 30
    // give 70. The ELSE may subtract safely from the sum because the WHERE below admits just two
    // further types. Each range has its own CASE, so a document lying in both ranges counts in
    // both.
    auto netIn = [&](int from, int to, const QString& name) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN CASE WHEN TxTp IN ('POSCSH', 'POSASL') THEN TotalExcl"
                              " ELSE -TotalExcl END ELSE 0 END) AS %2")
            .arg(range(from, to), name);
    };
    TQuery q(QStringLiteral("qryBudgetSummary"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT b.Account, b.Name, b.PYSales, b.BDSales,")
          << QStringLiteral("       COALESCE(d.CYToDate, 0) AS CYToDate, COALESCE(d.LYToDate, 0) AS LYToDate")
          << QStringLiteral("  FROM (SELECT T0.Account, T1.Name, SUM(T0.PYSales) AS PYSales, SUM(T0.BDSales) AS BDSales")
          << QStringLiteral("          FROM DEBBudgetDetl T0")
          << QStringLiteral("          LEFT JOIN DEBMaster T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch AND T1.Account = T0.Account")
          << QStringLiteral("          LEFT JOIN DEBCRMMaster T2 ON T2.CO = T0.CO AND T2.CRMCode = T1.CRMCode")
          << QStringLiteral("         WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.BudYear = $3");
    // Bound by number, not by place in the text: $4 and $5 are the current range, $6 and $7 last
    // year's. The CRM code therefore has to stay eighth, and a new parameter in between would
    // shift the numbers passed to netIn and range.
    q.Params << xCO << xSHDEB << in.BudYear << in.FromDate << in.ToDate << in.LYFromDate << in.LYToDate;
    if (in.CRMCode.trimmed() != QLatin1String("*ALL*")) {
        q.SQL << QStringLiteral("           AND T1.CRMCode = $8");
        q.Params << in.CRMCode.trimmed();
    }
    // Budgets and documents are each grouped to one row per account before they are joined.
    // Joining them ungrouped would repeat the budget rows for each document and inflate their
    // sums. Debtors without documents stay in the list, and COALESCE gives them 0.
    q.SQL << QStringLiteral("         GROUP BY T0.Account, T1.Name) b")
          << QStringLiteral("  LEFT JOIN (SELECT Account, ") + netIn(4, 5, "CYToDate") + ", " + netIn(6, 7, "LYToDate")
          << QStringLiteral("               FROM DOCHeader")
          << QStringLiteral("              WHERE CO = $1 AND Branch = $2")
          << QStringLiteral("                AND Account IN (SELECT Account FROM DEBBudgetDetl WHERE CO = $1 AND Branch = $2"
                            " AND BudYear = $3)")
          << QStringLiteral("                AND TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')")
          << QStringLiteral("                AND (") + range(4, 5) + " OR " + range(6, 7) + ")"
          << QStringLiteral("              GROUP BY Account) d ON d.Account = b.Account")
          << QStringLiteral(" ORDER BY b.Account");
    try {
        q.Open();
    } catch (const EQorError& e) {
        readFailed(QStringLiteral("100001"), QStringLiteral("DEBBudgetDetl"), e.Message, screen,
                   QStringLiteral("BuildGrid"));
        return false;
    }
    rows->clear();
    // The fields are looked up once, after the open, and read again for each row, which saves a
    // search by name per row and column.
    const TField account = q.FieldByName("Account"), name = q.FieldByName("Name"), py = q.FieldByName("PYSales"),
                 bd = q.FieldByName("BDSales"), cy = q.FieldByName("CYToDate"), ly = q.FieldByName("LYToDate");
    for (q.First(); !q.Eof(); q.Next()) {
        TBudgetSummaryRow r;
        r.Account = account.AsString();
        r.Name = name.AsString();
        r.PYSales = py.AsFloat();
        r.BDSales = bd.AsFloat();
        r.CYToDate = cy.AsFloat();
        r.LYToDate = ly.AsFloat();
        rows->append(r);
    }
    return true;
}

namespace {

// Budget Sales (YTD): the full year's share of the days, only for a
// budget above 0.
bool budgetToDate(double fullYear, int budDays, double* out)
{
    // A zero or negative budget has no share to date; out is then left untouched, so the caller
    // relies on the returned flag.
    if (!(fullYear > 0))
        return false;
    *out = sg_RoundTo(2, fullYear / 365 * budDays);
    // The year is fixed at 365 days: a budget of 36500 over 30 days gives 3000. The days are not
    // capped, so a count above 365 gives more than the full budget.
    return true;
}

QString onText(double part, double base)
{
    // Blank, without the percent sign, when either figure is 0.
    double v = 0;
    return sst_Percent(part, base, &v) ? amt(sg_RoundTo(2, v)) + QStringLiteral("%") : QString();
}

TBudgetCells summaryCells(const QString& account, const QString& name, double bdSales, bool hasBudgetYTD,
                          double budgetYTD, double pySales, double lyToDate, double cyToDate)
{
    // Lays out the 13 cells shared by rows and footer. Without a budget to date cell 4 is blank,
    // and the base of 0 leaves cell 11 blank as well.
    TBudgetCells out;
    out.Cells << account << name << QString() << amt(bdSales) << (hasBudgetYTD ? amt(budgetYTD) : QString())
              << QString() << amt(pySales) << amt(lyToDate) << QString() << amt(cyToDate) << QString()
              << onText(cyToDate, hasBudgetYTD ? budgetYTD : 0) << onText(cyToDate, lyToDate);
    // The sign of the unrounded quotient decides, so a negative share that rounds to zero is still
    // marked. The tests for 0 come first to keep the division valid.
    if (cyToDate != 0 && hasBudgetYTD && budgetYTD != 0 && cyToDate / budgetYTD < 0)
        out.Negative << 11;
    if (cyToDate != 0 && lyToDate != 0 && cyToDate / lyToDate < 0)
        out.Negative << 12;
    return out;
}

} // namespace

TBudgetCells sbud_SummaryCells(const TBudgetSummaryRow& r, int budDays)
{
    double ytd = 0;
    const bool has = budgetToDate(r.BDSales, budDays, &ytd);
    return summaryCells(r.Account, r.Name, r.BDSales, has, ytd, r.PYSales, r.LYToDate, r.CYToDate);
}

TBudgetCells sbud_SummaryFooter(const QList<TBudgetSummaryRow>& rows, int budDays)
{
    double bd = 0, bdYTD = 0, py = 0, ly = 0, cy = 0;
    for (const TBudgetSummaryRow& r : rows) {
        double ytd = 0;
        // Adds the rounded figure of each debtor, so the footer agrees with the cells above it. A
        // budget that is not above 0 counts in the full-year total but not here.
        if (budgetToDate(r.BDSales, budDays, &ytd))
            bdYTD += ytd;
        bd += r.BDSales;
        py += r.PYSales;
        ly += r.LYToDate;
        cy += r.CYToDate;
    }
    // The flag is true even when no debtor had a budget to date, so the footer shows a zero amount
    // where a row would show a blank; its percentage stays blank.
    TBudgetCells out = summaryCells(QString(), QStringLiteral("Number of Customers : ") + QString::number(rows.size()),
                                    bd, true, bdYTD, py, ly, cy);
    return out;
}

// ---------------------------------------------------------------- creditor budgets

QString sbud_PeriodOfDate(const QString& date)
{
    // Starts from the date itself and replaces it with the end of the accounting period that
    // contains it. A day late in March in a period ending in April thus gives the year followed by
    // 04.
    QString last = date;
    TQuery q(QStringLiteral("qryPeriodOfDate"), &qData->Corvane);
    // Should periods overlap, the one with the lowest AP is taken.
    q.SQL << QStringLiteral("SELECT ToDate FROM SysAP WHERE CO = $1 AND FromDate <= $2 AND ToDate >= $2")
          << QStringLiteral(" ORDER BY AP LIMIT 1");
    q.Params << xCO << date;
    try {
        q.Open();
        // An unreadable end date is ignored, since the result is cut out of the text by position.
        if (!q.IsEmpty() && toDate(q.FieldByName("ToDate").AsString()).isValid())
            last = q.FieldByName("ToDate").AsString().trimmed();
    } catch (const EQorError&) {
        // no period table to read: the date's own month
    }
    // Takes year and month from yyyy/MM/dd, so a date passed in needs that form, without leading
    // blanks.
    return last.left(4) + last.mid(5, 2);
}

namespace {

// The budget read of the creditor grid: the full year, or the periods up
// to the limit.
void creditorRead(TQuery& q, const TCrdBudgetInput& in, bool toDate)
{
    // Builds both creditor reads with the same joins and filters, so they select creditors alike
    // and differ in the summed columns and the period limit. Several supplier rows per account
    // would multiply the sums, which is why the one with the lowest RecID is joined. The toDate
    // flag hides the date function of that name inside this body.
    q.SQL << QStringLiteral("SELECT T0.Account, T1.Name,");
    QStringList sums;
    const QStringList amounts =
        toDate ? QStringList{"PYSales", "BDSales"}
               : QStringList{"PYSales", "PYCost", "PYProfit", "PYIncome", "PYRebates", "BDSales", "BDCost", "BDProfit",
                             "BDIncome", "BDRebates", "CYSales", "CYCost", "CYProfit", "CYIncome", "CYRebates"};
    for (const QString& c : amounts)
        sums << QStringLiteral(" SUM(T0.%1) AS %1").arg(c);
    // one supplier row per account, whatever branches the master holds
    q.SQL << sums.join(",\n") << QStringLiteral("  FROM CRDBudgetDetl T0")
          << QStringLiteral("  LEFT JOIN (SELECT DISTINCT ON (CO, Account) CO, Account, Name, Buyer FROM CRDMaster")
          << QStringLiteral("              ORDER BY CO, Account, RecID) T1 ON T1.CO = T0.CO AND T1.Account = T0.Account")
          << QStringLiteral(" WHERE T0.CO = $1 AND T0.BudYear = $2");
    q.Params << xCO << in.BudYear;
    // Each optional value is appended first and numbered by the new size of the list, so the
    // numbers stay right for each mix of filters: the buyer is $3 without a branch and $4 with
    // one.
    if (in.Branch.trimmed() != QLatin1String("*ALL*")) {
        q.Params << in.Branch.trimmed();
        q.SQL << QStringLiteral("   AND T0.Branch = $%1").arg(q.Params.size());
    }
    // The buyer comes from the joined supplier row, so choosing one also drops accounts that have
    // no such row.
    if (in.Buyer.trimmed() != QLatin1String("*ALL*")) {
        q.Params << in.Buyer.trimmed();
        q.SQL << QStringLiteral("   AND T1.Buyer = $%1").arg(q.Params.size());
    }
    if (toDate) {
        q.Params << in.PeriodLimit;
        // The limit period itself is included.
        q.SQL << QStringLiteral("   AND T0.Period <= $%1").arg(q.Params.size());
    }
    q.SQL << QStringLiteral(" GROUP BY T0.Account, T1.Name") << QStringLiteral(" ORDER BY T0.Account");
}

} // namespace

// Runs two reads, the full year and then the budget to date, and merges the second into the rows
// of the first. The result tells whether the full-year rows are there; ytdRead tells whether the
// figures to date are there too, so a caller has to look at both.
bool sbud_ReadCreditorBudgets(const TCrdBudgetInput& in, QList<TCrdBudgetRow>* rows, bool* ytdRead,
                              const QString& screen)
{
    *ytdRead = false;
    TQuery q(QStringLiteral("qryCrdBudgets"), &qData->Corvane);
    creditorRead(q, in, false);
    try {
        q.Open();
    } catch (const EQorError& e) {
        readFailed(QStringLiteral("100001"), QStringLiteral("CRDBudgetDetl"), e.Message, screen,
                   QStringLiteral("BuildGrid"));
        return false;
    }
    rows->clear();
    for (q.First(); !q.Eof(); q.Next()) {
        auto f = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsFloat(); };
        TCrdBudgetRow r;
        r.Account = q.FieldByName("Account").AsString();
        r.Name = q.FieldByName("Name").AsString();
        r.BDSales = f("BDSales");
        r.BDCost = f("BDCost");
        r.BDProfit = f("BDProfit");
        r.BDIncome = f("BDIncome");
        r.BDRebates = f("BDRebates");
        r.PYSales = f("PYSales");
        r.PYCost = f("PYCost");
        r.PYProfit = f("PYProfit");
        r.PYIncome = f("PYIncome");
        r.PYRebates = f("PYRebates");
        r.CYSales = f("CYSales");
        r.CYCost = f("CYCost");
        r.CYProfit = f("CYProfit");
        r.CYIncome = f("CYIncome");
        r.CYRebates = f("CYRebates");
        rows->append(r);
    }
    TQuery y(QStringLiteral("qryCrdBudgetsYTD"), &qData->Corvane);
    creditorRead(y, in, true);
    try {
        y.Open();
    } catch (const EQorError& e) {
        readFailed(QStringLiteral("100001"), QStringLiteral("CRDBudgetDetl"), e.Message, screen,
                   QStringLiteral("BuildGrid"));
        // Still true: the full-year rows are complete and can be shown, while ytdRead stays false
        // and no row has been flagged as in the year to date.
        return true;
    }
    for (y.First(); !y.Eof(); y.Next()) {
        // Accounts are compared trimmed on both sides. A creditor without budget rows up to the
        // limit finds no match here, and creditorCells then leaves its growth cells blank.
        const QString account = y.FieldByName("Account").AsString().trimmed();
        for (TCrdBudgetRow& r : *rows)
            if (r.Account.trimmed() == account) {
                r.InYTD = true;
                r.BDYTD = y.FieldByName("BDSales").AsFloat();
                r.PYYTD = y.FieldByName("PYSales").AsFloat();
            }
    }
    *ytdRead = true;
    return true;
}

namespace {

TBudgetCells creditorCells(const TCrdBudgetRow& r, bool footer, int count)
{
    // Lays out 34 cells, 0 to 33, for rows and footer alike. The marks below and the cells that
    // sbud_CreditorFooter overwrites go by position, so the order here must not change without
    // them.
    TBudgetCells out;
    QStringList& c = out.Cells;
    // Net takes in income here, besides the profit and rebates that make up the debtor's net.
    const double bdNet = r.BDProfit + r.BDIncome + r.BDRebates, pyNet = r.PYProfit + r.PYIncome + r.PYRebates,
                 cyNet = r.CYProfit + r.CYIncome + r.CYRebates;
    const bool ytd = footer || r.InYTD;
    // Growth sets the current year's sales against the budget and last year's sales up to the
    // period limit, not against their full-year figures.
    const double growthBD = r.CYSales - r.BDYTD, growthLY = r.CYSales - r.PYYTD;
    c << (footer ? QString() : r.Account)
      << (footer ? QStringLiteral("Number of Creditors : ") + QString::number(count) : r.Name) << amt(r.BDSales)
      << amt(r.BDYTD) << QString() << amt(r.PYSales) << amt(r.PYYTD) << QString() << amt(r.CYSales) << QString();
    c << amt(r.BDProfit) << pct(r.BDProfit, r.BDSales, true) << amt(r.BDIncome) << amt(r.BDRebates) << amt(bdNet)
      << pct(bdNet, r.BDSales, true);
    c << (ytd ? amt(growthBD) : QString()) << (ytd ? pct(growthBD, r.BDYTD, false) : QString()) << QString();
    c << amt(r.PYProfit) << pct(r.PYProfit, r.PYSales, true) << amt(r.PYIncome) << amt(r.PYRebates) << amt(pyNet)
      << pct(pyNet, r.PYSales, true);
    c << (ytd ? amt(growthLY) : QString()) << (ytd ? pct(growthLY, r.PYYTD, false) : QString()) << QString();
    double cyNetGP = 0;
    c << amt(r.CYProfit) << pct(r.CYProfit, r.CYSales, true) << amt(r.CYIncome) << amt(r.CYRebates) << amt(cyNet)
      << pct(cyNet, r.CYSales, true, &cyNetGP);
    // Marks are for rows found in the read to date; the footer gets none. The sg_SameAmount test
    // keeps a difference that amounts to zero, such as a floating point remainder, from being
    // marked as negative.
    if (r.InYTD && !footer) {
        if (growthBD < 0 && !sg_SameAmount(growthBD, 0))
            out.Negative << 16;
        if (growthLY < 0 && !sg_SameAmount(growthLY, 0))
            out.Negative << 25;
        if (cyNetGP < 0)
            out.Negative << 33;
    }
    return out;
}

} // namespace

TBudgetCells sbud_CreditorCells(const TCrdBudgetRow& r) { return creditorCells(r, false, 0); }

TBudgetCells sbud_CreditorFooter(const QList<TCrdBudgetRow>& rows)
{
    // Costs are not summed, as the creditor grid has no cost column.
    TCrdBudgetRow s;
    for (const TCrdBudgetRow& r : rows) {
        s.BDSales += r.BDSales;
        s.BDProfit += r.BDProfit;
        s.BDIncome += r.BDIncome;
        s.BDRebates += r.BDRebates;
        s.PYSales += r.PYSales;
        s.PYProfit += r.PYProfit;
        s.PYIncome += r.PYIncome;
        s.PYRebates += r.PYRebates;
        s.CYSales += r.CYSales;
        s.CYProfit += r.CYProfit;
        s.CYIncome += r.CYIncome;
        s.CYRebates += r.CYRebates;
        s.BDYTD += r.BDYTD;
        s.PYYTD += r.PYYTD;
    }
    TBudgetCells out = creditorCells(s, true, int(rows.size()));
    // the footer's growths are the sums of the rows' growths
    double g16 = 0, g25 = 0;
    for (const TCrdBudgetRow& r : rows)
        if (r.InYTD) {
            // A creditor outside the read to date adds nothing here, though its sales are in the
            // column total. Take one with sales of 100 against 80 to date and another with sales
            // of 50 and no figures to date: the totals alone would give 150 - 80 = 70, while the
            // rows give 20.
            g16 += r.CYSales - r.BDYTD;
            g25 += r.CYSales - r.PYYTD;
        }
    out.Cells[16] = amt(g16);
    out.Cells[25] = amt(g25);
    // The percentage follows the replaced amount: 20 on a budget to date of 80 shows 25. It is
    // blank when either figure is 0.
    out.Cells[17] = pct(g16, s.BDYTD, false);
    out.Cells[26] = pct(g25, s.PYYTD, false);
    return out;
}
