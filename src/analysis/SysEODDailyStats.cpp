/*
 * Rebuilds one day's summary row from the transaction tables. seos_UpdateDailyStats drives it:
 * seos_ReadDay fills a TSeosDay with two queries, seos_UpsertStatement turns that struct into SQL
 * text, and the text is queued and run. Reading and writing share the key globals, so these must
 * not change between the two steps, or one day's figures would land under another key. Nothing is
 * queued until both reads have succeeded.
 */
#include "SysEODDailyStats.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSession.h"

#include <QStringList>

using namespace qor;

// They serve as $1, $2 and $3 of both reads and again as the key columns of the upsert.
QString seosCO, seosBranch, seosTranDate;

namespace {

const QString kUnit = QStringLiteral("SysEODDailyStats");
// Runs parallel to kGroupType: one index gives a column prefix and the document type that fills
// it, so index 1 sends POSCSR to CashRetnExcl, CashRetnIncl and so on. Both arrays must keep the
// same order, and the loop in seos_UpsertStatement has their length, 4, written out.
const char* const kGroupPrefix[] = {"CashSale", "CashRetn", "AccSale", "AccRetn"};
const char* const kGroupType[] = {"POSCSH", "POSCSR", "POSASL", "POSART"};

// The columns the rebuild never fills: always 0.
const char* const kZeroColumns[] = {
    "AccPayments",   "Discount",      "SlipAvgValue",     "SlipAvgProfit",    "LBCustCnt",       "LBNew",
    "LBInvCnt",      "LBInvValue",    "LBPayments",       "Charity",          "DEBBalGroup1",    "DEBBalGroup2",
    "DEBBalGroup3",  "CRDbalGroup1",  "CRDbalGroup2",     "CRDbalGroup3",     "GLGBankTotal",    "GLGCashClearing",
    "GLGCheqClearing", "GLGCardClearing", "GLGVouchClearing", "GLGTender1Clearing", "GLGTender2Clearing",
    "GLGTender3Clearing", "GLGTender4Clearing",
};

double r2(double v) { return sg_RoundTo(2, v); }

// Only reports the failure; the caller still has to answer false itself.
void readFailed(const QString& table, const QString& routine, const QString& message)
{
    sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: " + table + " :-\r" + message, kUnit, routine);
}

} // namespace

// A margin on cost, not on sales: a profit of 25 on a cost of 80 gives 31.25. The test on CostExcl
// also keeps the division from meeting a zero.
double TSeosTypeTotals::GP() const
{
    if (Profit == 0 || CostExcl == 0)
        return 0;
    return r2(Profit / CostExcl * 100);
}

// Rebates join the profit before the zero test, so a type without profit can still have a
// percentage: profit 0, rebates 4 and cost 80 give 5.
double TSeosTypeTotals::NetGP() const
{
    const double net = Profit + Rebates;
    if (net == 0 || CostExcl == 0)
        return 0;
    return r2(net / CostExcl * 100);
}

// Starts from an empty struct, so nothing of an earlier day survives. After a false answer the
// struct may hold the documents but not the other figures, so it must not be written.
bool seos_ReadDay(TSeosDay* day)
{
    *day = TSeosDay{};
    // The grouped read returns no row for a type without documents, so the four entries go in
    // first and stay at zero on such a day.
    for (const char* t : kGroupType)
        day->Types.insert(QString::fromLatin1(t), TSeosTypeTotals{});

    // The documents: the four sale and return types and both debtor
    // payment types, one grouped read.
    TQuery docs(QStringLiteral("qrySeosDocuments"), &qData->Corvane);
    docs.SQL << QStringLiteral("SELECT TxTp, COUNT(*) AS SlipCnt, SUM(TotalVAT) AS TotalVAT, SUM(TotalExcl) AS TotalExcl,")
             << QStringLiteral("       SUM(TotalIncl) AS TotalIncl, SUM(TotalCostExcl) AS TotalCostExcl,")
             << QStringLiteral("       SUM(TotalCostIncl) AS TotalCostIncl, SUM(Profit) AS Profit,")
             << QStringLiteral("       SUM(TotalExempt) AS TotalExempt, SUM(TotalTaxable) AS TotalTaxable,")
             << QStringLiteral("       SUM(TotalRebAmnt) AS TotalRebAmnt, SUM(RoundingDown) AS RoundingDown,")
             << QStringLiteral("       SUM(RoundingUp) AS RoundingUp")
             << QStringLiteral("  FROM DOCHeader")
             << QStringLiteral(" WHERE CO = $1 AND SourceBranch = $2 AND TranDate = $3")
             << QStringLiteral("   AND TxTp IN ('POSCSH', 'POSCSR', 'POSASL', 'POSART', 'DEBPMT', 'DEBPMX')")
             << QStringLiteral(" GROUP BY TxTp");
    docs.Params << seosCO << seosBranch << seosTranDate;
    try {
        docs.Open();
    } catch (const EQorError& e) {
        readFailed(QStringLiteral("DocHeader"), QStringLiteral("seos_SumDocuments"), e.Message);
        return false;
    }
    for (docs.First(); !docs.Eof(); docs.Next()) {
        // Reads the row the cursor stands on at the time of the call, so it serves for the whole
        // loop.
        auto f = [&docs](const char* name) { return r2(docs.FieldByName(QString::fromLatin1(name)).AsFloat()); };
        // The upsert looks the types up by their exact text; a padded type would be stored under a
        // key that is never asked for.
        const QString type = docs.FieldByName("TxTp").AsString().trimmed();
        // Debtor payments are no sale or return: both types go into one total and skip the rest of
        // the loop, so they reach neither Types nor the slip count.
        if (type == QLatin1String("DEBPMT") || type == QLatin1String("DEBPMX")) {
            day->DEBPayments += f("TotalIncl");
            continue;
        }
        TSeosTypeTotals t;
        t.SlipCnt = docs.FieldByName("SlipCnt").AsInteger();
        t.Excl = f("TotalExcl");
        t.Incl = f("TotalIncl");
        t.VAT = f("TotalVAT");
        t.CostExcl = f("TotalCostExcl");
        t.CostIncl = f("TotalCostIncl");
        t.Profit = f("Profit");
        t.Exempt = f("TotalExempt");
        t.Taxable = f("TotalTaxable");
        t.Rebates = f("TotalRebAmnt");
        t.RoundDown = f("RoundingDown");
        t.RoundUp = f("RoundingUp");
        day->Types.insert(type, t);
    }
    // Both parts were rounded already, but adding doubles can leave a tiny remainder, as 0.1 + 0.2
    // does, so the total is rounded again.
    day->DEBPayments = r2(day->DEBPayments);

    // The day's other figures in one round trip, on the sharing branches of
    // the branch being rebuilt.
    TQuery other(QStringLiteral("qrySeosDay"), &qData->Corvane);
    // The one-row subselect with a left join makes share exactly one row, even where SYSBRShare
    // has none; a null or blank share code then falls back to $2. With several share rows the
    // lowest RecID wins. Each figure is a scalar subquery of its own, so the rows of one table
    // cannot multiply the sums of another, as they would in a join.
    other.SQL << QStringLiteral("WITH share AS (")
              << QStringLiteral("  SELECT COALESCE(NULLIF(trim(s.SHSTK), ''), $2) AS StockBranch,")
              << QStringLiteral("         COALESCE(NULLIF(trim(s.SHCRD), ''), $2) AS CreditorBranch")
              << QStringLiteral("    FROM (SELECT 1) one")
              << QStringLiteral("    LEFT JOIN LATERAL (SELECT SHSTK, SHCRD FROM SYSBRShare WHERE CO = $1 AND Branch = $2")
              << QStringLiteral("                        ORDER BY RecID LIMIT 1) s ON true)")
              << QStringLiteral("SELECT share.StockBranch, share.CreditorBranch,")
              << QStringLiteral(" (SELECT COUNT(*) FROM DOCDetails WHERE CO = $1 AND Branch = $2 AND TranDate = $3) AS SlipLines,")
              << QStringLiteral(" (SELECT COUNT(DISTINCT StockCode) FROM DOCDetails WHERE CO = $1 AND Branch = $2"
                                " AND TranDate = $3) AS SlipItemCnt,")
              << QStringLiteral(" (SELECT SUM(GRVTotalIncl) FROM STKGRVHead WHERE CO = $1 AND Branch = share.StockBranch"
                                " AND GRVDate = $3 AND TxTp = 'STKGRV') AS Receipts,")
              << QStringLiteral(" (SELECT SUM(GRVTotalIncl) FROM STKGRVHead WHERE CO = $1 AND Branch = share.StockBranch"
                                " AND GRVDate = $3 AND TxTp = 'STKRTD') AS SupplierReturns,")
              << QStringLiteral(" (SELECT SUM(TotalIncl) FROM STKDocHdr WHERE CO = $1 AND Branch = share.StockBranch"
                                " AND TranDate = $3 AND TxTp = 'STKADJ') AS Adjustments,")
              << QStringLiteral(" (SELECT SUM(Amount) FROM CRDTxans WHERE CO = $1 AND Branch = share.CreditorBranch"
                                " AND TranDate = $3 AND TxTp LIKE 'CRDPM%') AS CreditorPayments,")
              << QStringLiteral(" (SELECT CloseFloat FROM POSCOFConsolidateHist WHERE CO = $1 AND Branch = share.CreditorBranch"
                                " AND TranDate = $3 ORDER BY RecID LIMIT 1) AS CloseFloat")
              << QStringLiteral("  FROM share");
    other.Params << seosCO << seosBranch << seosTranDate;
    try {
        other.Open();
    } catch (const EQorError& e) {
        readFailed(QStringLiteral("POSDailySummary sources"), QStringLiteral("seos_SumDaily"), e.Message);
        return false;
    }
    if (!other.IsEmpty()) {
        auto f = [&other](const char* name) { return r2(other.FieldByName(QString::fromLatin1(name)).AsFloat()); };
        day->StockBranch = other.FieldByName("StockBranch").AsString();
        day->CreditorBranch = other.FieldByName("CreditorBranch").AsString();
        day->SlipLines = other.FieldByName("SlipLines").AsInteger();
        day->SlipItemCnt = other.FieldByName("SlipItemCnt").AsInteger();
        day->STKReceipts = f("Receipts");
        day->STKReturns = f("SupplierReturns");
        day->STKAdjust = f("Adjustments");
        day->CRDPayments = f("CreditorPayments");
        day->CashOnHand = f("CloseFloat");
    }
    return true;
}

// Builds text only and runs nothing. The key comes from the globals, not from the struct, so they
// must still be those the day was read with.
QString seos_UpsertStatement(const TSeosDay& day, const QString& tranTime)
{
    TInsertSQL ins(QStringLiteral("POSDailySummary"));
    QStringList updated;
    // Enters the column in both the insert list and the update list. A column given to ins alone
    // would be set on a new row but keep its old value when the row exists.
    auto amount = [&](const QString& column, double v) {
        ins.Add(column, vt_Amount(r2(v)));
        updated << column;
    };
    auto count = [&](const QString& column, int v) {
        ins.Add(column, vt_Integer(v));
        updated << column;
    };
    // The three key columns bypass the helpers: they are the conflict target, so on an existing
    // row they already hold these values.
    ins.Add(QStringLiteral("CO"), vt_Text(seosCO));
    ins.Add(QStringLiteral("Branch"), vt_Text(seosBranch));
    ins.Add(QStringLiteral("TranDate"), vt_Text(seosTranDate));
    ins.Add(QStringLiteral("TranTime"), vt_Text(tranTime));
    updated << QStringLiteral("TranTime");

    for (int g = 0; g < 4; ++g) {
        const QString p = QString::fromLatin1(kGroupPrefix[g]);
        // A type absent from the map yields zeros here, so the full set of columns is written in
        // either case.
        const TSeosTypeTotals t = day.Types.value(QString::fromLatin1(kGroupType[g]));
        amount(p + "Excl", t.Excl);
        amount(p + "Incl", t.Incl);
        amount(p + "VAT", t.VAT);
        amount(p + "CostExcl", t.CostExcl);
        amount(p + "CostIncl", t.CostIncl);
        amount(p + "Prft", t.Profit);
        amount(p + "GP", t.GP());
        amount(p + "Rebates", t.Rebates);
        amount(p + "NetGP", t.NetGP());
    }
    // Sales less returns for the shared columns; every document counts as
    // a slip.
    const TSeosTypeTotals csh = day.Types.value("POSCSH"), csr = day.Types.value("POSCSR"),
                          asl = day.Types.value("POSASL"), art = day.Types.value("POSART");
    // Takes a pointer to the member to be netted, so one formula serves each shared column: cash
    // sales 100, account sales 50, cash returns 10 and account returns 5 give 135.
    auto net = [&](double TSeosTypeTotals::*m) { return csh.*m + asl.*m - csr.*m - art.*m; };
    amount("SalesExempt", net(&TSeosTypeTotals::Exempt));
    amount("SalesTaxable", net(&TSeosTypeTotals::Taxable));
    // Unlike the amounts, returns are added here: 8 cash sales, 1 cash return and 3 account sales
    // make 12 slips.
    count("SlipCnt", csh.SlipCnt + csr.SlipCnt + asl.SlipCnt + art.SlipCnt);
    count("SlipLines", day.SlipLines);
    count("SlipItemCnt", day.SlipItemCnt);
    amount("RoundingUP", net(&TSeosTypeTotals::RoundUp));
    amount("RoundingDown", net(&TSeosTypeTotals::RoundDown));
    amount("STKReceipts", day.STKReceipts);
    amount("STKReturns", day.STKReturns);
    amount("STKAdjust", day.STKAdjust);
    amount("DEBPayments", day.DEBPayments);
    amount("CRDPayments", day.CRDPayments);
    amount("CashOnHand", day.CashOnHand);
    for (const char* c : kZeroColumns) {
        const QString column = QString::fromLatin1(c);
        // Picks the value type from the name: LBCustCnt and LBInvCnt are written as integers, the
        // other names of the list as amounts.
        if (column.startsWith("LB") && column.endsWith("Cnt"))
            count(column, 0);
        else
            amount(column, 0);
    }

    // EXCLUDED is the row the insert proposed, so each entry, such as CashSaleExcl =
    // EXCLUDED.CashSaleExcl, replaces the old figure and adds nothing to it. Running the rebuild
    // twice therefore does not double the day.
    QStringList sets;
    for (const QString& c : updated)
        sets << c + QStringLiteral(" = EXCLUDED.") + c;
    // PostgreSQL accepts this conflict target only if a unique index or constraint covers exactly
    // these three columns.
    return ins.Text() + QStringLiteral(" ON CONFLICT (CO, Branch, TranDate) DO UPDATE SET ") + sets.join(", ");
}

bool seos_UpdateDailyStats()
{
    // Cleared first, so that a message left by earlier work is not taken for a failure of this
    // run.
    xErrMessage.clear();
    TSeosDay day;
    if (!seos_ReadDay(&day)) {
        xErrMessage = QStringLiteral("Error Reading Transactions for POSDailySummary Record");
        return false;
    }
    // The time is taken after the reads, so TranTime tells when the row was built, not when the
    // sales took place.
    const QString statement = seos_UpsertStatement(day, sg_GetTime());
    TSideBatch side;
    sg_AddSQL(statement, QStringLiteral("NEW"));
    if (!qData->qor_ExecSQL(1)) {
        xErrMessage = QStringLiteral("Error Creating POSDailySummary Record");
        return false;
    }
    return true;
}
