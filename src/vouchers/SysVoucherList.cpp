/*
 * Builds the SQL behind a voucher list and fills two work tables with it, one of lines and one of
 * totals by voucher type. The count, the lines and the totals all take their FROM and WHERE from
 * the same function, so they select the same vouchers. A single column table drives both the
 * creation of the lines table and the insert into it. The work tables must be created before they
 * are filled, and the fill runs both inserts in one batch.
 */
#include "SysVoucherList.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysTempTables.h"

using namespace qor;

// Each entry pairs a voucher type code with its column in the totals table. vl_CreateTables and
// vl_TotalsStatement both walk this list, so a new type needs an entry here and a matching array
// size.
const TVoucherTotalColumn kVoucherTotals[6] = {
    {"G", "Gift"}, {"T", "Charity"}, {"C", "Change"}, {"R", "Returns"}, {"P", "Pension"}, {"E", "Empty"},
};

namespace {

struct TListColumn {
    const char* name;
    char type;          // "C" text, "F" float
    // For text this is both the width of the column and the length its value is cut to. Floats
    // must have 0, since createTable tells the two kinds apart by the width.
    int width;
    const char* voucher;  // the value in the summary (and the detail's voucher part)
    const char* line;     // the value taken from the paid document's line; null: as the summary
};

// The lines table. T0 the voucher, T1 the paid document's header, T2 one of
// its lines (detail only). The summary leaves the line columns blank or 0.
const TListColumn kLineColumns[] = {
    {"VoucherType", 'C', 1, "btrim(T0.VoucherType)", nullptr},
    {"VoucherNo", 'C', 20, "T0.VoucherNo", nullptr},
    {"Account", 'C', 25, "T0.Account", nullptr},
    {"Name", 'C', 50, "T0.Name", nullptr},
    {"DateCreated", 'C', 10, "T0.DateCreated", nullptr},
    {"Amount", 'F', 0, "T0.Amount", nullptr},
    {"VAT", 'F', 0, "T0.VAT", nullptr},
    {"TillNo", 'C', 5, "T0.TillNo", nullptr},
    {"Status", 'C', 1, "T0.Status", nullptr},
    {"PaidDate", 'C', 10, "T0.PaidDate", nullptr},
    {"PaidTillNo", 'C', 5, "T0.PaidTillNo", nullptr},
    {"PaidDocNo", 'C', 15, "T0.PaidDocNo", nullptr},
    {"Description", 'C', 50, "T0.Description", nullptr},
    {"ReferenceNo", 'C', 30, "T0.ReferenceNo", nullptr},
    {"HandlingFee", 'F', 0, "T0.HandlingFee", nullptr},
    {"StockCode", 'C', 25, "''", "T2.StockCode"},
    {"LinkCode", 'C', 25, "''", "T2.LinkCode"},
    {"PrintCode", 'C', 25, "''",
     "CASE WHEN btrim(COALESCE(T2.LinkCode, '')) <> '' THEN T2.LinkCode ELSE T2.StockCode END"},
    {"Description1", 'C', 150, "''", "T2.Description1"},
    {"Quantity", 'F', 0, "0", "T2.Quantity"},
    {"Price", 'F', 0, "0", "T2.PriceIncl"},
    {"LineTotal", 'F', 0, "0", "T2.LineTotalIncl"},
    {"LineVAT", 'F', 0, "0", "T2.LineVAT"},
    {"DocTotalIncl", 'F', 0, "T1.TotalIncl", nullptr},
    {"DocVAT", 'F', 0, "T1.TotalVAT", nullptr},
};

// A value as the work table takes it: a text cut to its column, a number;
// never NULL (a voucher without a paid document has no T1 nor T2).
QString columnValue(const TListColumn& c, bool detail)
{
    const QString expr = QString::fromLatin1(detail && c.line ? c.line : c.voucher);
    // In detail StockCode becomes left(COALESCE(T2.StockCode, ''), 25); in the summary the inner
    // expression is ''. The width is filled in after the expression, so an expression must not
    // itself contain a marker such as %1.
    if (c.type == 'C')
        return QStringLiteral("left(COALESCE(%1, ''), %2)").arg(expr).arg(c.width);
    return QStringLiteral("COALESCE(%1, 0)").arg(expr);
}

bool createTable(const QString& name, const QList<QPair<QString, int>>& columns)
{
    stt_CreateTable_Start(name);
    for (const auto& [column, width] : columns)
        stt_AddColumn(column, width > 0 ? QStringLiteral("C") : QStringLiteral("F"), width);
    return stt_CreateTable_Execute();
}

} // namespace

// Blank filters are left out, so empty input selects all vouchers of the company. Typed values
// pass through sql_Quote before they join the statement.
QString vl_FromWhere(const TVoucherListInput& in)
{
    QString sql = QStringLiteral("FROM POSVouchers T0"
                                 " LEFT JOIN DOCHeader T1 ON T1.CO = T0.CO AND T1.SourceBranch = T0.VoucherBranch"
                                 " AND T1.TxTp = T0.PaidTxTp AND T1.DocNo = T0.PaidDocNo");
    // This join repeats a voucher for each line of its paid document: three lines give three rows.
    // A voucher without a paid document still gives one row.
    if (in.Detail)
        sql += QStringLiteral(" LEFT JOIN DOCDetails T2 ON T2.CO = T1.CO AND T2.Branch = T1.Branch"
                              " AND T2.TxTp = T1.TxTp AND T2.DocNo = T1.DocNo");
    sql += " WHERE T0.CO = " + sql_Quote(xCO);
    // Midnight counts as no time given. Taken literally as an upper bound, it would drop every
    // voucher stamped later than 00:00:00.
    const QString midnight = QStringLiteral("00:00:00");
    if (!in.Branch.trimmed().isEmpty() && in.Branch.trimmed() != QLatin1String("*ALL*"))
        sql += " AND T0.VoucherBranch = " + sql_Quote(in.Branch.trimmed());
    if (!in.FromDate.trimmed().isEmpty()) {
        sql += " AND T0.DateCreated >= " + sql_Quote(in.FromDate.trimmed());
        if (!in.FromTime.trimmed().isEmpty() && in.FromTime.trimmed() != midnight)
            sql += " AND T0.DTOTime >= " + sql_Quote(in.FromTime.trimmed());
    }
    if (!in.ToDate.trimmed().isEmpty()) {
        sql += " AND T0.DateCreated <= " + sql_Quote(in.ToDate.trimmed());
        if (!in.ToTime.trimmed().isEmpty() && in.ToTime.trimmed() != midnight)
            sql += " AND T0.DTOTime <= " + sql_Quote(in.ToTime.trimmed());
    }
    if (!in.Account.trimmed().isEmpty())
        sql += " AND T0.Account = " + sql_Quote(in.Account.trimmed());
    // For these three code filters "A" means all, the same as a blank. The column is trimmed too,
    // so a code stored with padding still matches.
    const auto coded = [&sql](const char* column, const QString& code) {
        const QString c = code.trimmed();
        if (!c.isEmpty() && c != QLatin1String("A"))
            sql += QStringLiteral(" AND btrim(T0.%1) = ").arg(QLatin1String(column)) + sql_Quote(c);
    };
    coded("Status", in.Status);
    coded("VoucherType", in.VoucherType);
    coded("Cashed", in.Cashed);
    if (!in.PaidDate.trimmed().isEmpty())
        sql += " AND T0.PaidDate = " + sql_Quote(in.PaidDate.trimmed());
    if (!in.TillNo.trimmed().isEmpty())
        sql += " AND T0.TillNo = " + sql_Quote(in.TillNo.trimmed());
    return sql;
}

// The lines table comes first, and if it fails the totals table is not tried. If only the totals
// table fails, the lines table stays until vl_DropTables is called.
bool vl_CreateTables(const QString& linesTable, const QString& totalsTable)
{
    QList<QPair<QString, int>> lines, totals;
    for (const TListColumn& c : kLineColumns)
        lines.append({QString::fromLatin1(c.name), c.type == 'C' ? c.width : 0});
    for (const TVoucherTotalColumn& t : kVoucherTotals)
        totals.append({QString::fromLatin1(t.column), 0});
    return createTable(linesTable, lines) && createTable(totalsTable, totals);
}

void vl_DropTables(const QString& linesTable, const QString& totalsTable)
{
    stt_DropTable(linesTable);
    stt_DropTable(totalsTable);
}

// Column names and values come from the same entry of kLineColumns, so they cannot drift apart.
// The sort by T2.RecID is possible only in detail, as T2 is not joined otherwise.
QString vl_LinesStatement(const TVoucherListInput& in, const QString& linesTable)
{
    TInsertSQL s(linesTable);
    for (const TListColumn& c : kLineColumns)
        s.Add(QString::fromLatin1(c.name), columnValue(c, in.Detail));
    return s.SelectFromText(vl_FromWhere(in) + (in.Detail ? QStringLiteral(" ORDER BY T0.VoucherType, T0.VoucherNo, T2.RecID")
                                                          : QStringLiteral(" ORDER BY T0.VoucherType, T0.VoucherNo")));
}

QString vl_TotalsStatement(const TVoucherListInput& in, const QString& totalsTable)
{
    TInsertSQL s(totalsTable);
    // Summing over the detail join would count a voucher once per document line: 100.00 with three
    // lines would add 300.00. A row of zeros is inserted instead, without reading any voucher.
    if (in.Detail) {
        // The detail reports no totals by type.
        for (const TVoucherTotalColumn& t : kVoucherTotals)
            s.Add(QString::fromLatin1(t.column), vt_Amount(0));
        return s.Text();
    }
    // One row comes out, with a conditional sum per type: "G" vouchers of 100 and 50 and a "T" of
    // 20 give Gift 150, Charity 20 and 0 elsewhere. The outer COALESCE gives 0 when no voucher
    // matches, where SUM alone would be NULL. A type not in the list adds to no column.
    for (const TVoucherTotalColumn& t : kVoucherTotals)
        s.Add(QString::fromLatin1(t.column),
              "COALESCE(SUM(CASE WHEN btrim(T0.VoucherType) = " + vt_Text(QString::fromLatin1(t.type)) +
                  " THEN T0.Amount ELSE 0 END), 0)");
    return s.SelectFromText(vl_FromWhere(in));
}

// Answers the number of vouchers, or -1 after showing the error when the read fails, so callers
// must not take every non-zero answer as a count.
int vl_CountVouchers(const TVoucherListInput& in)
{
    TVoucherListInput summary = in;
    // Without this a detail request would count document lines instead of vouchers.
    summary.Detail = false;
    TQuery q(QStringLiteral("qryVoucherList"), &qData->Corvane);
    q.SQL = QStringList{"SELECT count(*) " + vl_FromWhere(summary)};
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: POSVOUCHERS :-\r" + e.Message, QStringLiteral("RPS024"),
                     QStringLiteral("PrintReport"));
        return -1;
    }
    return q.Fields(0).AsInteger();
}

// Both tables must already exist. Lines and totals run as one batch, and the result is false if
// that batch fails.
bool vl_Fill(const TVoucherListInput& in, const QString& linesTable, const QString& totalsTable)
{
    // Declared before the first statement is added and alive until the return, so it spans the
    // adds, the run and the clearing of the batch.
    TSideBatch side(TSideBatch::Fresh);
    sg_AddSQL(vl_LinesStatement(in, linesTable), QString());
    sg_AddSQL(vl_TotalsStatement(in, totalsTable), QString());
    const bool ok = qData->qor_ExecSQL(1);
    sg_ClearSQL();
    return ok;
}
