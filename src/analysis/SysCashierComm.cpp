/*
 * Works out and keeps the commission cashiers earn on one stock item over a date range, then
 * reads, deletes and prepares stored runs for a report. ccm_Process drives a run: ccm_LoadCashiers
 * makes a row per cashier name, ccm_LoadSales adds signed sales to those rows through
 * ccm_AddLines, and ccm_SaveStatements turns them into one header and its detail inserts under a
 * fresh run number. The row list is the state the steps share, so the cashiers must be loaded
 * first. ccm_Process does not call ccm_Validate itself. Stored runs are found by company, branch
 * and run number.
 */
#include "SysCashierComm.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSalesStats.h"
#include "SysSession.h"
#include "SysTempTables.h"
#include "documents/vtSysAudit.h"

#include <QDate>

using namespace qor;

namespace {

// Besides labelling error reports, this code is what scm_NextRunNumber is asked with, so changing
// it affects run numbering as well as messages.
const QString kRunScreen = QStringLiteral("POS050C");
const QString kViewScreen = QStringLiteral("POS050E");

// Demanding exactly ten characters in yyyy/MM/dd form means accepted dates are zero-padded, which
// lets the rest of the code compare them as plain text.
bool isDate(const QString& text)
{
    const QString t = text.trimmed();
    return t.size() == 10 && QDate::fromString(t, QStringLiteral("yyyy/MM/dd")).isValid();
}

// A bound amount keeps every bit of the double.
QString boundAmount(double value)
{
    // Seventeen significant digits bring a double back unchanged; the default of six would turn
    // 1234.5678 into 1234.57 and shift the price limit in ccm_LoadSales.
    return QString::number(value, 'g', 17);
}

void status(const TSalesCommProgress& p, const QString& kind, const QString& text)
{
    // The callback is optional, so a caller without a status line can leave it unset.
    if (p.Status)
        p.Status(kind, text);
}

} // namespace

// Answers the first check that fails, as a message and the name of the field concerned. An empty
// refusal means the input passed.
TSalesCommRefusal ccm_Validate(const TCashierCommInput& in)
{
    if (!isDate(in.FromDate) || !isDate(in.ToDate))
        return {QStringLiteral("Enter Commission Dates"), QStringLiteral("edFromDate")};
    // Text order equals date order here because isDate has already accepted both: "2024/09/30"
    // sorts before "2024/10/01". Equal dates pass, giving a one-day run.
    if (in.FromDate.trimmed() > in.ToDate.trimmed())
        return {QStringLiteral("From/To Date Range Invalid"), QStringLiteral("edFromDate")};
    if (in.StockCode.trimmed().isEmpty())
        return {QStringLiteral("Select stock code "), QStringLiteral("edStockCode")};
    if (!sg_IsAmount(in.Commission) || sg_SameAmount(in.Commission, 0))
        return {QStringLiteral("Enter Commission  "), QStringLiteral("edCom")};
    return {};
}

// Fills item only on success. A failed read and an unknown code are both reported here, so the
// caller needs only the false and can rely on item being unchanged.
bool ccm_LoadStockItem(const QString& stockCode, TCashierCommItem& item)
{
    TQuery q(QStringLiteral("qryStock"), &qData->Corvane);
    // The item's own row comes before its pack sizes.
    q.SQL << QStringLiteral("SELECT StockCode, VatCode, Description1 FROM STKMaster")
          << QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND StockCode = $3")
          << QStringLiteral(" ORDER BY CASE WHEN COALESCE(LinkCode, '') = '' THEN 0 ELSE 1 END, RecID LIMIT 1");
    q.Params << xCO << xBranch << stockCode;
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("050A01", "SQL Error on Table: STKMASTER :-\r" + e.Message, kRunScreen, "CashierInfo");
        return false;
    }
    if (q.IsEmpty()) {
        sg_ShowError("050A02", QStringLiteral("Stock Code NOT Found"), kRunScreen, "CashierInfo");
        return false;
    }
    item.StockCode = q.FieldByName("StockCode").AsString();
    item.VatCode = q.FieldByName("VatCode").AsString();
    item.Description = q.FieldByName("Description1").AsString();
    q.Close();
    return true;
}

// The letter goes with the result wanted, not the amount handed in: "I" is passed with an
// exclusive price, and "E" below with an inclusive one.
double ccm_BasePriceIncl(double excl, double vatRate)
{
    return sfqor_CalcVATAmount(QStringLiteral("I"), vatRate, excl);
}

double ccm_BasePriceExcl(double incl, double vatRate)
{
    return sfqor_CalcVATAmount(QStringLiteral("E"), vatRate, incl);
}

// Adds one document type's sums to a cashier's row, counting sales up and returns down. With a
// commission of 1.5, POSCSH for 10 units adds 15 and POSCSR for 2 units takes off 3, leaving
// Quantity 8 and TotalCommission 12. Another type leaves the row untouched.
void ccm_AddLines(TCashierCommRow& row, const QString& txTp, double linkQty, double sales, double cost,
                  double profit, double rebate, double commission)
{
    double sign = 0;
    if (txTp == QLatin1String("POSCSH") || txTp == QLatin1String("POSASL"))
        sign = 1;
    else if (txTp == QLatin1String("POSCSR") || txTp == QLatin1String("POSART"))
        sign = -1;
    else
        return;
    row.Quantity += sign * linkQty;
    row.SalesExcl += sign * sales;
    row.CostExcl += sign * cost;
    row.Profit += sign * profit;
    row.Rebate += sign * rebate;
    // This is the rate per unit, so it is set and not added; adding would multiply it by the
    // number of document types the cashier had. A row that gets no sales never has it set.
    row.Commission = commission;
    row.TotalCommission += sign * commission * linkQty;
}

// Rebuilds rows from nothing, one per distinct name in name order, with both end dates included.
// Finding no cashier counts as a failure and is reported, just like a failed read, so true
// guarantees at least one row.
bool ccm_LoadCashiers(const TCashierCommInput& in, QList<TCashierCommRow>& rows)
{
    rows.clear();
    TQuery q(QStringLiteral("qryCashiers"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT DISTINCT Name FROM POSTillHistory")
          << QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND CashUpDate >= $3 AND CashUpDate <= $4")
          << QStringLiteral(" ORDER BY Name");
    q.Params << xCO << xBranch << in.FromDate.trimmed() << in.ToDate.trimmed();
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("050A01", "SQL Error on Table: POSTILLHISTORY :-\r" + e.Message, kRunScreen, "CashierInfo");
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        TCashierCommRow r;
        r.CashierName = q.FieldByName("Name").AsString();
        rows << r;
    }
    q.Close();
    if (rows.isEmpty()) {
        sg_ShowError("050A02", QStringLiteral("No Cashiers Found for this Branch"), kRunScreen, "CashierInfo");
        return false;
    }
    return true;
}

// Needs the rows of ccm_LoadCashiers and adds to whatever they hold, so a second call on the same
// rows would double the figures. With no rows there is nothing to credit and no read is made.
bool ccm_LoadSales(const TCashierCommInput& in, QList<TCashierCommRow>& rows)
{
    if (rows.isEmpty())
        return true;
    // A cashier's tills are every till the cashier cashed up on a day in
    // the session's company and branch (the same till twice on one day
    // counts once); a line counts on the day of its document. Its till must
    // also have a cash-up of the branch on the line's own date.
    TQuery q(QStringLiteral("qrySales"), &qData->Corvane);
    // DISTINCT in tills keeps a till cashed up twice in a day from doubling its lines in the join.
    // Quantities are rounded line by line before summing, so two lines of 0.4 count as 0, not 1.
    // The base price is per unit and scaled by the line's Units: with a base of 10 and Units of 6,
    // PriceExcl must be at least 60. Grouping by TxTp keeps sales and returns apart so that
    // ccm_AddLines can give each its sign.
    q.SQL << QStringLiteral("WITH tills AS (SELECT DISTINCT Name, TillNo, CashUpDate FROM POSTillHistory")
          << QStringLiteral("                WHERE CO = $1 AND Branch = $2 AND CashUpDate >= $3 AND CashUpDate <= $4)")
          << QStringLiteral("SELECT t.Name, h.TxTp, sum(round(d.LinkQty)) AS LinkQty,")
          << QStringLiteral("       sum(d.LineTotalExcl) AS Sales, sum(d.TotalCostExcl) AS Cost, sum(d.Profit) AS Profit,")
          << QStringLiteral("       sum(round(d.Quantity) * d.RebAmnt) AS Rebate")
          << QStringLiteral("  FROM DOCDetails d")
          << QStringLiteral("  JOIN DOCHeader h ON h.CO = d.CO AND h.Branch = d.Branch AND h.TxTp = d.TxTp")
          << QStringLiteral("                  AND h.DocNo = d.DocNo")
          << QStringLiteral("  JOIN tills t ON t.TillNo = d.TillNo AND t.CashUpDate = h.TranDate")
          << QStringLiteral(" WHERE h.CO = $1 AND h.SourceBranch = $2 AND h.TranDate >= $3 AND h.TranDate <= $4")
          << QStringLiteral("   AND h.TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')")
          << QStringLiteral("   AND d.StockCode = $5")
          << QStringLiteral("   AND d.PriceExcl >= $6::double precision * d.Units")
          << QStringLiteral("   AND EXISTS (SELECT 1 FROM POSTillHistory x WHERE x.CO = d.CO AND x.Branch = h.SourceBranch")
          << QStringLiteral("               AND x.TillNo = d.TillNo AND x.CashUpDate = d.TranDate)")
          << QStringLiteral(" GROUP BY t.Name, h.TxTp");
    // The order must follow $1 to $6. The first four serve both the tills list and the main
    // condition, so both always cover the same dates.
    q.Params << xCO << xBranch << in.FromDate.trimmed() << in.ToDate.trimmed() << in.StockCode
             << boundAmount(in.BasePriceExcl);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: DOCHEADER :-\r" + e.Message, kRunScreen, "Load_Sales");
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const QString name = q.FieldByName("Name").AsString();
        // Names are unique in rows, so the search stops at the first match. A name that first
        // appeared after ccm_LoadCashiers ran has no row and is passed over.
        for (TCashierCommRow& r : rows) {
            if (r.CashierName != name)
                continue;
            ccm_AddLines(r, q.FieldByName("TxTp").AsString(), q.FieldByName("LinkQty").AsFloat(),
                         q.FieldByName("Sales").AsFloat(), q.FieldByName("Cost").AsFloat(),
                         q.FieldByName("Profit").AsFloat(), q.FieldByName("Rebate").AsFloat(), in.Commission);
            break;
        }
    }
    q.Close();
    return true;
}

// Cashiers counts the rows as they stand, including cashiers who sold none of the item. Rebate is
// not totalled; the saved header has no column for it.
TCashierCommTotals ccm_Totals(const QList<TCashierCommRow>& rows)
{
    TCashierCommTotals t;
    for (const TCashierCommRow& r : rows) {
        t.Quantity += r.Quantity;
        t.SalesExcl += r.SalesExcl;
        t.CostExcl += r.CostExcl;
        t.Profit += r.Profit;
        t.TotalCommission += r.TotalCommission;
    }
    t.Cashiers = int(rows.size());
    return t;
}

// Only builds the statements, header first, and runs nothing; ccm_Process hands the list to
// scm_SaveBatch. The header totals cover all the rows, while details are written only for some:
// with five cashiers of whom three have a quantity above 0, TotalCashiers is 5 and three details
// follow.
QStringList ccm_SaveStatements(const TCashierCommInput& in, const QList<TCashierCommRow>& rows, int comNo)
{
    QStringList out;
    const TCashierCommTotals t = ccm_Totals(rows);
    const QString from = in.FromDate.trimmed(), to = in.ToDate.trimmed();
    TInsertSQL h(QStringLiteral("PosCashierComHdr"));
    h.Add("CO", vt_Text(xCO));
    h.Add("Branch", vt_Text(xBranch));
    h.Add("Comno", vt_Integer(comNo));
    h.Add("FromDate", vt_Text(from, 10));
    h.Add("ToDate", vt_Text(to, 10));
    h.Add("BasePrice", vt_Amount(in.BasePriceExcl));
    h.Add("SalesExcl", vt_Amount(t.SalesExcl));
    h.Add("CostExcl", vt_Amount(t.CostExcl));
    h.Add("Profit", vt_Amount(t.Profit));
    h.Add("Quantity", vt_Amount(sg_RoundTo(0, t.Quantity)));
    h.Add("DTODate", vt_Text(sg_GetDate(0), 10));
    h.Add("DTOTime", vt_Text(sg_GetTime(), 8));
    h.Add("DTOUser", vt_Text(xUserCode, 10));
    h.Add("DTOMacID", vt_Text(xComputerName, 20));
    h.Add("DESCRIPTION1", vt_Text(in.Description, 150));
    h.Add("TotalCashiers", vt_Integer(t.Cashiers));
    h.Add("TotalCommission", vt_Amount(t.TotalCommission));
    h.Add("Commission", vt_Amount(in.Commission));
    h.Add("STOCKCODE", vt_Text(in.StockCode, 25));
    out << h.Text();
    for (const TCashierCommRow& r : rows) {
        // A cashier whose returns equal or exceed the sales gets no detail: 3 sold and 3 returned
        // nets to 0 and is skipped.
        if (!(r.Quantity > 0))
            continue;
        TInsertSQL d(QStringLiteral("PosCashierComDet"));
        d.Add("CO", vt_Text(xCO));
        d.Add("Branch", vt_Text(xBranch));
        d.Add("Comno", vt_Integer(comNo));
        d.Add("StockCode", vt_Text(in.StockCode, 25));
        d.Add("CashierName", vt_Text(r.CashierName, 30));
        d.Add("Quantity", vt_Amount(r.Quantity));
        d.Add("SalesExcl", vt_Amount(r.SalesExcl));
        d.Add("CostExcl", vt_Amount(r.CostExcl));
        d.Add("Profit", vt_Amount(r.Profit));
        d.Add("Rebate", vt_Amount(r.Rebate));
        d.Add("Commission", vt_Amount(r.Commission));
        d.Add("TotalCommission", vt_Amount(r.TotalCommission));
        d.Add("FromDate", vt_Text(from, 10));
        d.Add("ToDate", vt_Text(to, 10));
        d.Add("BasePrice", vt_Amount(in.BasePriceExcl));
        d.Add("DESCRIPTION1", vt_Text(in.Description, 150));
        out << d.Text();
    }
    return out;
}

// Rows are handed back even when nothing was saved, so the caller must look at Saved to tell
// whether the run was stored.
TCashierCommOutcome ccm_Process(const TCashierCommInput& in, const TSalesCommProgress& progress)
{
    TCashierCommOutcome out;
    if (!ccm_LoadCashiers(in, out.Rows))
        return out;
    const int total = int(out.Rows.size());

    status(progress, QStringLiteral("Warn"), QStringLiteral("Processing Sales....."));
    // The sales come in one statement, so progress can only jump from 0 to the full count.
    if (progress.Step)
        progress.Step(0, total);
    ccm_LoadSales(in, out.Rows);   // a failed read is reported; the cashiers keep zeros
    if (progress.Step)
        progress.Step(total, total);

    status(progress, QStringLiteral("Warn"), QStringLiteral("Calculating Commissions....."));
    status(progress, QString(), QString());

    // The number is drawn after the reads, so a run without cashiers uses none. 0 means no number
    // was obtained, and nothing is saved.
    const int comNo = scm_NextRunNumber(kRunScreen);
    if (comNo == 0)
        return out;
    // ComNo is set only after the batch succeeds, so a caller never receives the number of a run
    // that was not stored.
    out.Saved = scm_SaveBatch(ccm_SaveStatements(in, out.Rows, comNo));
    if (out.Saved)
        out.ComNo = comNo;
    return out;
}

double TCashierCommFigures::GPLessCom() const
{
    // Rounding to two decimals comes after the division: a ProfitLessCom of 1 on Sales of 3 gives
    // 33.33.
    return sg_RoundTo(2, sst_PercentOr0(ProfitLessCom(), Sales));
}

double TCashierCommFigures::NetGP() const
{
    return sg_RoundTo(2, sst_PercentOr0(NetProfit(), Sales));
}

// Sums the stored detail rows instead of trusting the header's totals. The result is reset first,
// so a failed read does not leave an earlier run's figures behind.
bool ccm_LoadFigures(int comNo, TCashierCommFigures& out)
{
    out = TCashierCommFigures{};
    TQuery q(QStringLiteral("qryComTotals"), &qData->Corvane);
    // A sum without GROUP BY returns one row even when the run has no details, so no empty check
    // is needed; COALESCE turns the null sums of that case into 0. N counts all the details,
    // Cashiers only those with a quantity other than 0.
    q.SQL << QStringLiteral("SELECT COALESCE(sum(SalesExcl), 0) AS S, COALESCE(sum(CostExcl), 0) AS C,")
          << QStringLiteral("       COALESCE(sum(Profit), 0) AS P, COALESCE(sum(Rebate), 0) AS R,")
          << QStringLiteral("       COALESCE(sum(TotalCommission), 0) AS T, COALESCE(sum(Quantity), 0) AS Q,")
          << QStringLiteral("       count(*) AS N, count(*) FILTER (WHERE Quantity <> 0) AS Cashiers")
          << QStringLiteral("  FROM PosCashierComDet WHERE CO = $1 AND Branch = $2 AND ComNo = $3");
    q.Params << xCO << xBranch << QString::number(comNo);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCashierComDet :-\r" + e.Message, kViewScreen,
                     "GetHeaderData");
        return false;
    }
    out.Sales = q.FieldByName("S").AsFloat();
    out.Cost = q.FieldByName("C").AsFloat();
    out.Profit = q.FieldByName("P").AsFloat();
    out.Rebate = q.FieldByName("R").AsFloat();
    out.TotalCommission = q.FieldByName("T").AsFloat();
    out.Quantity = q.FieldByName("Q").AsFloat();
    out.Rows = q.FieldByName("N").AsInteger();
    out.Cashiers = q.FieldByName("Cashiers").AsInteger();
    q.Close();
    return true;
}

// Only sets the statement and its parameters; opening the query and handling its errors is left to
// the caller. A header without any detail row is not listed, and the highest run number comes
// first.
void ccm_PrepareRuns(TQuery& q)
{
    q.SQL = QStringList{QStringLiteral("SELECT h.ComNo, h.FromDate, h.ToDate, h.TotalCommission, h.Quantity, h.DTOUser,"),
                        QStringLiteral("       h.TotalCashiers, h.Commission, h.DTODate, h.StockCode"),
                        QStringLiteral("  FROM PosCashierComHdr h"),
                        QStringLiteral(" WHERE h.CO = $1 AND h.Branch = $2"),
                        QStringLiteral("   AND EXISTS (SELECT 1 FROM PosCashierComDet d WHERE d.CO = h.CO AND d.Branch = h.Branch"),
                        QStringLiteral("               AND d.ComNo = h.ComNo)"),
                        QStringLiteral(" ORDER BY h.ComNo DESC")};
    q.Params = {xCO, xBranch};
}

// Failure shows in two ways: an EQorError when the audit record cannot be built, and false when
// the batch fails. The audit is built first, so the exception leaves the run in place.
bool ccm_DeleteRun(const TCashierCommRun& run)
{
    // The batch takes finished statements without parameters, so the values are quoted into the
    // text. One condition serves both tables because they share these three key columns.
    const QString where = " WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) +
                          " AND ComNo = " + sql_Quote(QString::number(run.ComNo));
    TSysAudit a;
    a.Prepare();
    a.zCO = xCO;
    a.zBranch = xBranch;
    a.zMODCode = QStringLiteral("POS");
    a.zFormCode = QStringLiteral("POS050D");
    a.zFieldName = QStringLiteral("COMNO");
    a.zFieldDesc = QStringLiteral("Cashier Commission Deleted");
    // The audit describes the run as the caller passed it, with its commission as the old value
    // and 0 as the new; nothing is read again from the tables.
    a.zOldText = QString::number(run.ComNo);
    a.zDescription1 = "Stock " + run.StockCode + " Qty " + sg_FormatAmount(run.Quantity) + " Comm " +
                      sg_FormatAmount(run.TotalCommission);
    a.zOldValue = run.TotalCommission;
    a.zNewValue = 0;
    a.zDTODate = sg_GetDate(0);
    a.zDTOTime = sg_GetTime();
    a.zDTOUser = xUserCode;
    a.zDTOMacID = xComputerName.left(20);
    // "0" is the answer for success, after which zReturnSQL holds the insert for the batch below.
    if (a.GenerateSQL() != QLatin1String("0"))
        throw EQorError(QStringLiteral("[SysCashierComm.ccm_DeleteRun] ") + a.zErrorMessage);
    // The audit insert travels in the same batch as the two deletes, so the deletion and its
    // record are handed over together.
    return scm_SaveBatch({"DELETE FROM PosCashierComHdr" + where, "DELETE FROM PosCashierComDet" + where,
                          a.zReturnSQL});
}

// Creates the named table and copies one run into it. True means the copy ran, not that it found
// rows: a run without details, or without its header, leaves the table empty.
bool ccm_FillReportTable(const QString& table, int comNo)
{
    // The column calls carry no table name and apply to the table started here, so they must stay
    // between this start and the execute.
    stt_CreateTable_Start(table);
    stt_AddColumn(QStringLiteral("CO"), QStringLiteral("C"), 10);
    stt_AddColumn(QStringLiteral("Branch"), QStringLiteral("C"), 10);
    stt_AddColumn(QStringLiteral("ComNo"), QStringLiteral("I"), 0);
    stt_AddColumn(QStringLiteral("FromDate"), QStringLiteral("C"), 10);
    stt_AddColumn(QStringLiteral("ToDate"), QStringLiteral("C"), 10);
    stt_AddColumn(QStringLiteral("StockCode"), QStringLiteral("C"), 25);
    stt_AddColumn(QStringLiteral("Description1"), QStringLiteral("C"), 150);
    stt_AddColumn(QStringLiteral("CashierName"), QStringLiteral("C"), 30);
    for (const char* c : {"Quantity", "SalesExcl", "Commission", "TotalCommission"})
        stt_AddColumn(QString::fromLatin1(c), QStringLiteral("F"), 0);
    if (!stt_CreateTable_Execute())
        return false;

    // One statement copies the run's cashier rows, by name.
    TInsertSQL ins(table);
    // Only the column names matter here, hence the empty values; the figures come from the SELECT
    // given to QueryText. That SELECT is matched by position, so a new column must be added to the
    // table, to this list and to the SELECT at the same place.
    for (const char* c : {"CO", "Branch", "ComNo", "FromDate", "ToDate", "StockCode", "Description1", "CashierName",
                          "Quantity", "SalesExcl", "Commission", "TotalCommission"})
        ins.Add(QString::fromLatin1(c), QString());
    TQuery q(QStringLiteral("qryFill"), &qData->Corvane);
    q.SQL = QStringList{ins.QueryText(QStringLiteral(
        "SELECT d.CO, d.Branch, d.ComNo, COALESCE(h.FromDate, ''), COALESCE(h.ToDate, ''),"
        " COALESCE(h.StockCode, ''), COALESCE(h.Description1, ''), COALESCE(d.CashierName, ''),"
        " d.Quantity, d.SalesExcl, d.Commission, d.TotalCommission"
        "  FROM PosCashierComDet d"
        "  JOIN PosCashierComHdr h ON h.CO = d.CO AND h.Branch = d.Branch AND h.ComNo = d.ComNo"
        " WHERE d.CO = $1 AND d.Branch = $2 AND d.ComNo = $3"
        " ORDER BY d.CashierName, d.RecID"))};
    q.Params = {xCO, xBranch, QString::number(comNo)};
    try {
        q.ExecSQL();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCashierComDet :-\r" + e.Message, kViewScreen, "PrintReport");
        return false;
    }
    return true;
}
