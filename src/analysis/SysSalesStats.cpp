/*
 * Gathers sales statistics for branches, days and items. For the branch statistics,
 * sst_BranchStats reads the branches, then the documents netted per day and branch into a hash,
 * lays both out as one row per day and branch, and totals the rows. Separate readers give the
 * documents and other figures of a single branch day, and a work table for item statistics is
 * created here and filled by a database function. The readers show their own SQL errors and report
 * failure by their result, so callers only have to stop.
 */
#include "SysSalesStats.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysMoneyMasks.h"
#include "SysSession.h"
#include "SysTempTables.h"

#include <QDate>

using namespace qor;

// Stands in for an amount the user may not see. It does not parse as a number, so sst_CellNumber
// reads such a cell back as 0.
const QString sst_HiddenFigure = QStringLiteral("**.**");

// ---------------------------------------------------------------- shared rules

bool sst_Percent(double part, double base, double* out)
{
    // A zero part is treated like a zero base: there is no percentage, and the result is false
    // instead of 0%. out is then left as it was, and it may be null when only the answer matters.
    // A part of 25 on a base of 200 gives 12.5.
    if (part == 0 || base == 0)
        return false;
    if (out)
        *out = part / base * 100;
    return true;
}

// For callers that need a number in any case; sst_PercentText shows the same situation as an empty
// text.
double sst_PercentOr0(double part, double base)
{
    double v = 0;
    return sst_Percent(part, base, &v) ? v : 0.0;
}

QString sst_PercentText(double part, double base)
{
    double v = 0;
    return sst_Percent(part, base, &v) ? sg_FormatMask(QStringLiteral("%.2n"), v) : QString();
}

// The permission is tested before the value is formatted, so a hidden zero looks the same as any
// other hidden figure.
QString sst_Figure(double value, bool allowed)
{
    return allowed ? sg_FormatAmount(value, 2, true) : sst_HiddenFigure;
}

// Reads a displayed figure back. Spaces and no-break spaces are dropped because they can separate
// thousands: "1 234.50" becomes 1234.5. A text that still does not parse, an empty one included,
// gives 0.
double sst_CellNumber(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && sg_IsAmount(v) ? v : 0.0;
}

// Without slips there is no average, and 0 avoids the division. An amount of 1000 over 3 slips
// gives 333.33.
double sst_AveragePerSlip(double amount, double slips)
{
    if (amount == 0 || slips == 0)
        return 0.0;
    return sg_RoundTo(2, amount / slips);
}

// ---------------------------------------------------------------- branch statistics

namespace {

// The header columns a day and branch sums, each named by its TDayColumn.
enum TDayColumn {
    // These values index both kDayColumns and the field list in sst_ReadDayTotals, so the two
    // orders must match. A new column goes into the same place in both, ahead of kDayColumnCount,
    // which must stay last because it gives the size.
    cTotalExcl, cTotalVAT, cTotalIncl, cTotalCostExcl, cTotalCostIncl, cProfit, cTotalExempt, cTotalTaxable,
    cTotalRebAmnt, cDocDiscount, cRoundingDown, cRoundingUp, cDetailLines, kDayColumnCount
};
// The names serve as header columns, as aliases in both query levels and for finding the fields.
// One name too many fails to compile, but one too few leaves a null pointer at the end.
constexpr const char* kDayColumns[kDayColumnCount] = {
    "TotalExcl",    "TotalVAT",     "TotalIncl",    "TotalCostExcl", "TotalCostIncl", "Profit",     "TotalExempt",
    "TotalTaxable", "TotalRebAmnt", "DocDiscount",  "RoundingDown",  "RoundingUp",    "DetailLines"};

// The category condition on SysBranch: "*ALL*" every category but the head
// office (a branch without a category included), else that one category.
// Values are bound ($n).
QString categoryCondition(const QString& category, int param)
{
    // In SQL a comparison with null is not true, so without COALESCE the branches that have no
    // category would drop out. This form uses no parameter, so callers bind the category only when
    // it is not "*ALL*".
    if (category == QLatin1String("*ALL*"))
        return QStringLiteral("COALESCE(BranchCategory, '') <> 'H'");
    return QStringLiteral("BranchCategory = $%1").arg(param);
}

} // namespace

// Gives the trading branches in code order, which is also the order of the branches within each
// day in sst_DayRows. out is replaced only after the query succeeds; on an error it keeps its old
// content.
bool sst_ReadBranches(const QString& category, QList<TStatsBranch>* out, const QString& screen,
                      const QString& routine)
{
    TQuery q(QStringLiteral("qryBranches"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT Branch, ShortName FROM SysBranch")
          << QStringLiteral(" WHERE CO = $1 AND TradingBranch = 'Y' AND ") + categoryCondition(category, 2)
          << QStringLiteral(" ORDER BY Branch");
    q.Params << xCO;
    // The condition refers to $2 only for a single category, so the parameter is added under the
    // same test.
    if (category != QLatin1String("*ALL*"))
        q.Params << category;
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("200003", "SQL Error on Table: SYSBRANCH :-\r" + e.Message, screen, routine);
        return false;
    }
    out->clear();
    for (q.First(); !q.Eof(); q.Next())
        out->append({q.FieldByName("Branch").AsString().trimmed(), q.FieldByName("ShortName").AsString()});
    return true;
}

// Both the writer, sst_ReadDayTotals, and the reader, sst_DayRows, build their keys here. They
// meet only if the date text has the same form on both sides, "yyyy/MM/dd"; the branch is trimmed
// so that padding cannot separate them.
QString sst_DayBranchKey(const QString& date, const QString& branch)
{
    return date + QLatin1Char('|') + branch.trimmed();
}

// The result has entries only for days and branches with documents; sst_DayRows fills the gaps.
// Cash sales of 900, account sales of 300 and returns of 200 become one entry of 1000.
bool sst_ReadDayTotals(const TBranchStatsInput& in, QHash<QString, TDayBranchTotals>* out, const QString& screen,
                       const QString& routine)
{
    // One plain grouped read over the range by branch, day and type, for the
    // trading branches of the category (or the one branch): plain sums the
    // server spreads over parallel workers for a long range and reads along
    // the statistics index for a short one. Its few rows are then netted per
    // day and branch, the sales less the returns.
    TQuery q(QStringLiteral("qryDailyTotals"), &qData->Corvane);
    // sums holds the columns of the inner query, one total per document type, and nets those of
    // the outer one, which subtracts returns from sales. The COALESCE matters on a day with only
    // returns: the sales side is then null and would make the whole difference null instead of
    // negative.
    QStringList sums, nets;
    for (const char* c : kDayColumns) {
        const QString col = QString::fromLatin1(c);
        sums << QStringLiteral("SUM(h.%1) AS %1").arg(col);
        nets << QStringLiteral("COALESCE(SUM(%1) FILTER (WHERE Sale), 0) - COALESCE(SUM(%1) FILTER (WHERE NOT Sale), 0)"
                               " AS %1")
                    .arg(col);
    }
    // SlipCnt is added up over all types and not netted, so five sales and one return count as six
    // slips. DetailLines goes through nets, so there the lines of returns are subtracted.
    q.SQL << QStringLiteral("SELECT SourceBranch, TranDate, SUM(SlipCnt) AS SlipCnt, ") + nets.join(", ")
          << QStringLiteral("  FROM (SELECT h.SourceBranch, h.TranDate, h.TxTp IN ('POSCSH', 'POSASL') AS Sale,")
          << QStringLiteral("               COUNT(*) AS SlipCnt, ") + sums.join(", ")
          << QStringLiteral("          FROM DOCHeader h")
          << QStringLiteral("         WHERE h.CO = $1 AND h.TranDate BETWEEN $2 AND $3")
          << QStringLiteral("           AND h.TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')")
          << QStringLiteral("           AND h.SourceBranch IN (SELECT Branch FROM SysBranch WHERE CO = $1 AND TradingBranch = 'Y'")
          << QStringLiteral("                                    AND ($4 = '*ALL*' OR Branch = $4) AND ") +
                 categoryCondition(in.Category, 5) + ")"
          << QStringLiteral("         GROUP BY h.SourceBranch, h.TranDate, h.TxTp) t")
          << QStringLiteral(" GROUP BY SourceBranch, TranDate");
    // "*ALL*" for the branch is an ordinary value that the SQL itself tests, so $4 is always
    // bound. The category's $5 is in the text only for a single category.
    q.Params << xCO << in.FromDate << in.ToDate << in.Branch.trimmed();
    if (in.Category != QLatin1String("*ALL*"))
        q.Params << in.Category;
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: DocHeader :-\r" + e.Message, screen, routine);
        return false;
    }
    out->clear();
    // a field found by name once, not on every row
    const TField date = q.FieldByName("TranDate"), branch = q.FieldByName("SourceBranch"),
                 slips = q.FieldByName("SlipCnt");
    // Filled in the order of kDayColumns, which is what lets the loop below pick fields by their
    // TDayColumn value.
    QList<TField> f;
    for (const char* c : kDayColumns)
        f << q.FieldByName(QString::fromLatin1(c));
    for (q.First(); !q.Eof(); q.Next()) {
        TDayBranchTotals t;
        t.Date = date.AsString();
        t.Branch = branch.AsString().trimmed();
        t.Slips = slips.AsInteger();
        t.SalesExcl = f[cTotalExcl].AsFloat();
        t.VAT = f[cTotalVAT].AsFloat();
        t.SalesIncl = f[cTotalIncl].AsFloat();
        t.CostExcl = f[cTotalCostExcl].AsFloat();
        t.CostIncl = f[cTotalCostIncl].AsFloat();
        t.Profit = f[cProfit].AsFloat();
        t.Exempt = f[cTotalExempt].AsFloat();
        t.Taxable = f[cTotalTaxable].AsFloat();
        t.Rebates = f[cTotalRebAmnt].AsFloat();
        t.Discount = f[cDocDiscount].AsFloat();
        t.RoundDown = f[cRoundingDown].AsFloat();
        t.RoundUp = f[cRoundingUp].AsFloat();
        t.DetailLines = int(f[cDetailLines].AsFloat());
        out->insert(sst_DayBranchKey(t.Date, t.Branch), t);
    }
    return true;
}

// Builds a full grid: each day of the range, both ends included, with each wanted branch, whether
// or not anything was sold. Three days and two branches give six rows, sorted by day and then by
// branch. A date that cannot be read or a From after the To gives no rows.
QList<TDayBranchTotals> sst_DayRows(const TBranchStatsInput& in, const QList<TStatsBranch>& branches,
                                    const QHash<QString, TDayBranchTotals>& totals)
{
    QList<TDayBranchTotals> rows;
    const QDate from = QDate::fromString(in.FromDate, QStringLiteral("yyyy/MM/dd"));
    const QDate to = QDate::fromString(in.ToDate, QStringLiteral("yyyy/MM/dd"));
    if (!from.isValid() || !to.isValid())
        return rows;
    const QString only = in.Branch.trimmed();
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        const QString day = d.toString(QStringLiteral("yyyy/MM/dd"));
        for (const TStatsBranch& b : branches) {
            // The branch list covers the whole category even when one branch was asked for, so the
            // choice is applied here.
            if (only != QLatin1String("*ALL*") && only != b.Code.trimmed())
                continue;
            // value() returns a default entry when that day had no documents. Such an entry does
            // not know its day or branch, so both are set below for every row, together with the
            // name, which the totals query does not read.
            TDayBranchTotals row = totals.value(sst_DayBranchKey(day, b.Code));
            row.Date = day;
            row.Branch = b.Code;
            row.BranchName = b.Name;
            rows << row;
        }
    }
    return rows;
}

// Takes the finished rows, so the totals match what is listed. Rounding is asked of each row and
// then added up, and slips include those of returns.
TBranchStatsTotals sst_Totals(const QList<TDayBranchTotals>& rows)
{
    TBranchStatsTotals t;
    for (const TDayBranchTotals& r : rows) {
        t.SalesExcl += r.SalesExcl;
        t.SalesIncl += r.SalesIncl;
        t.CostExcl += r.CostExcl;
        t.CostIncl += r.CostIncl;
        t.Profit += r.Profit;
        t.Rebates += r.Rebates;
        t.Rounding += r.Rounding();
        t.Slips += r.Slips;
    }
    return t;
}

// Stops at the first failed read with Ok still false. Branches may be filled by then, so callers
// must test Ok and not whether the lists are empty.
TBranchStatsOutcome sst_BranchStats(const TBranchStatsInput& in, const QString& screen)
{
    TBranchStatsOutcome out;
    if (!sst_ReadBranches(in.Category, &out.Branches, screen, QStringLiteral("BuildGrid")))
        return out;
    QHash<QString, TDayBranchTotals> totals;
    if (!sst_ReadDayTotals(in, &totals, screen, QStringLiteral("GetDailyTotals")))
        return out;
    out.Rows = sst_DayRows(in, out.Branches, totals);
    out.Totals = sst_Totals(out.Rows);
    out.Ok = true;
    return out;
}

// ---------------------------------------------------------------- the branch day

bool sst_ReadDayDocuments(const QString& branch, const QString& date, QMap<QString, TTypeTotals>* out,
                          const QString& screen)
{
    out->clear();
    // Every type gets an entry in advance, so a caller finds all four even on a day without some
    // of them or after a failed read. Unlike sst_ReadDayTotals, this keeps sales and returns apart
    // and does not net them.
    for (const char* t : {"POSCSH", "POSASL", "POSCSR", "POSART"})
        out->insert(QString::fromLatin1(t), TTypeTotals{});
    TQuery q(QStringLiteral("qryDayDocuments"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT TxTp, SUM(TotalExcl) AS TotalExcl, SUM(TotalVAT) AS TotalVAT,")
          << QStringLiteral("       SUM(TotalIncl) AS TotalIncl, SUM(TotalCostExcl) AS TotalCostExcl,")
          << QStringLiteral("       SUM(TotalCostIncl) AS TotalCostIncl, SUM(Profit) AS Profit,")
          << QStringLiteral("       SUM(TotalRebAmnt) AS TotalRebAmnt")
          << QStringLiteral("  FROM DOCHeader")
          << QStringLiteral(" WHERE CO = $1 AND SourceBranch = $2 AND TranDate = $3")
          << QStringLiteral("   AND TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')")
          << QStringLiteral(" GROUP BY TxTp");
    q.Params << xCO << branch << date;
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: DocHeader :-\r" + e.Message, screen,
                     QStringLiteral("seos_SumDocuments"));
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        // The lambda refers to the query itself, so it reads whichever row the loop stands on.
        auto f = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsFloat(); };
        TTypeTotals t;
        t.Excl = f("TotalExcl");
        t.Incl = f("TotalIncl");
        t.VAT = f("TotalVAT");
        t.CostExcl = f("TotalCostExcl");
        t.CostIncl = f("TotalCostIncl");
        t.Profit = f("Profit");
        t.Rebates = f("TotalRebAmnt");
        // Replaces the entry made in advance. The type is trimmed because padding would create a
        // second key beside it.
        out->insert(q.FieldByName("TxTp").AsString().trimmed(), t);
    }
    return true;
}

// Collects six unrelated figures in one round trip, each from its own subquery, so a figure
// without records does not affect the others. out is reset first and holds no figures of an
// earlier day if the read fails.
bool sst_ReadDayFigures(const QString& branch, const QString& date, TDayFigures* out, const QString& screen)
{
    *out = TDayFigures{};
    TQuery q(QStringLiteral("qryDayFigures"), &qData->Corvane);
    // Each subquery may return only one row. The sums do so by nature; the closing float needs
    // LIMIT 1, and takes the record with the lowest RecID when the day has several.
    q.SQL << QStringLiteral("SELECT")
          << QStringLiteral(" (SELECT SUM(GRVTotalIncl) FROM STKGRVHead WHERE CO = $1 AND Branch = $2 AND GRVDate = $3"
                            " AND TxTp = 'STKGRV') AS Receipts,")
          << QStringLiteral(" (SELECT SUM(GRVTotalIncl) FROM STKGRVHead WHERE CO = $1 AND Branch = $2 AND GRVDate = $3"
                            " AND TxTp = 'STKRTD') AS SupplierReturns,")
          << QStringLiteral(" (SELECT SUM(TotalIncl) FROM DOCHeader WHERE CO = $1 AND SourceBranch = $2 AND TranDate = $3"
                            " AND TxTp IN ('DEBPMT', 'DEBPMX')) AS AccountPayments,")
          << QStringLiteral(" (SELECT SUM(TotalIncl) FROM STKDocHdr WHERE CO = $1 AND Branch = $2 AND TranDate = $3"
                            " AND TxTp = 'STKADJ') AS Adjustments,")
          << QStringLiteral(" (SELECT CloseFloat FROM POSCOFConsolidateHist WHERE CO = $1 AND Branch = $2"
                            " AND TranDate = $3 ORDER BY RecID LIMIT 1) AS ClosingFloats,")
          << QStringLiteral(" (SELECT SUM(Amount) FROM CRDTxans WHERE CO = $1 AND Branch = $4 AND TranDate = $3"
                            " AND TxTp LIKE 'CRDPM%') AS SupplierPayOuts");
    // $4 is used only for the supplier payments: xSHCRD when it is set, otherwise the branch
    // itself. The other five figures use $2.
    q.Params << xCO << branch << date << (xSHCRD.trimmed().isEmpty() ? branch : xSHCRD);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error :-\r" + e.Message, screen, QStringLiteral("SumStockDocuments"));
        return false;
    }
    if (q.IsEmpty())
        return true;
    auto f = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsFloat(); };
    out->Receipts = f("Receipts");
    out->SupplierReturns = f("SupplierReturns");
    out->AccountPayments = f("AccountPayments");
    out->Adjustments = f("Adjustments");
    out->ClosingFloats = f("ClosingFloats");
    out->SupplierPayOuts = f("SupplierPayOuts");
    return true;
}

// ---------------------------------------------------------------- item statistics

bool sst_CreateItemWorkTable(const QString& table)
{
    // Only this call names the table; the column calls add to the table started last. So the
    // start, the columns and the execute must stay together in this order, with no other table
    // begun in between.
    stt_CreateTable_Start(table);
    stt_AddColumn(QStringLiteral("Type"), QStringLiteral("C"), 1);
    stt_AddColumn(QStringLiteral("TxTp"), QStringLiteral("C"), 6);
    stt_AddColumn(QStringLiteral("StockCode"), QStringLiteral("C"), 25);
    stt_AddColumn(QStringLiteral("LinkCode"), QStringLiteral("C"), 25);
    stt_AddColumn(QStringLiteral("Description1"), QStringLiteral("C"), 150);
    stt_AddColumn(QStringLiteral("Units"), QStringLiteral("I"), 0);
    // The numeric columns share one type, so a new one only needs its name in this list.
    for (const char* c : {"Quantity", "LinkQty", "CostExcl", "CostIncl", "SalesExcl", "SalesIncl", "Profit", "GP",
                          "Rebates", "NetProfit", "NetGP", "MUP", "NetMUP"})
        stt_AddColumn(QString::fromLatin1(c), QStringLiteral("F"), 0);
    return stt_CreateTable_Execute();
}

// Returns the number of rows the database function reports, 0 when it gives no answer, and -1
// after an error that has been shown. Callers must therefore tell a negative result from an empty
// one.
int sst_FillItemStats(const QString& table, TItemStatsKind kind, const QString& branch, const QString& fromDate,
                      const QString& toDate, const QString& screen)
{
    // Any kind other than Sales and Returns becomes "A", so a kind added to the enum would fall
    // under it until it gets its own letter.
    const QString k = kind == TItemStatsKind::Sales ? QStringLiteral("S")
                      : kind == TItemStatsKind::Returns ? QStringLiteral("R")
                                                        : QStringLiteral("A");
    TQuery q(QStringLiteral("qryDailyStats"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT pos_dailystats_fill($1, $2, $3, $4, $5, $6) AS Rows");
    // The table's name is passed as a bound value like the others, not joined into the SQL; the
    // order here must follow $1 to $6.
    q.Params << table << k << xCO << branch << fromDate << toDate;
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: Proc: DailySalesStats :-\r" + e.Message, screen,
                     QStringLiteral("ExtractData"));
        return -1;
    }
    return q.IsEmpty() ? 0 : q.FieldByName("Rows").AsInteger();
}
