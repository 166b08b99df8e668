/*
 * Works out the commission of a branch's salesreps for a period and maintains the saved runs.
 * scm_Process drives a run: one list of reps passes from step to step, gaining sales in
 * scm_LoadSales and commissions in scm_Calculate, until scm_SaveStatements turns it into inserts.
 * Returns are moved before the sales are read, because the sales are grouped by the rep on the
 * document header. Company, branch and user come from session globals, and writes are queued with
 * sg_AddSQL and then run by qData->qor_ExecSQL.
 */
#include "SysSalesComm.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "documents/vtSysAudit.h"

#include <cmath>

using namespace qor;

namespace {

const QString kRunScreen = QStringLiteral("POS050A");
const QString kAll = QStringLiteral("*ALL*");
// scm_AddLines compares against these four type codes, while the SQL in scm_LoadSales spells them
// out again. A type added in one place only is either never read or read and then ignored.
const QString kCashSale = QStringLiteral("POSCSH");
const QString kAccountSale = QStringLiteral("POSASL");
const QString kCashReturn = QStringLiteral("POSCSR");
const QString kAccountReturn = QStringLiteral("POSART");

void status(const TSalesCommProgress& p, const QString& text)
{
    // Both callbacks are optional, and scm_Process defaults to a progress object with neither set.
    // Calling an empty std::function throws, hence the test here and in step.
    if (p.Status)
        p.Status(QStringLiteral("Warn"), text);
}

void step(const TSalesCommProgress& p, int done, int total)
{
    if (p.Step)
        p.Step(done, total);
}

// The reps' codes as an SQL list of literals.
QString repList(const QList<TSalesCommRep>& reps)
{
    QStringList codes;
    for (const TSalesCommRep& r : reps)
        codes << r.RepCode;
    return sg_QuotedList(codes);
}

} // namespace

// Checks run in a fixed order and the first failure wins, so the user is sent to one edit at a
// time. The result passes only when its Message is empty.
TSalesCommRefusal scm_Validate(const TSalesCommInput& in)
{
    // Blank dates are refused before the range check, since an empty From date sorts before every
    // other text and would pass it.
    if (in.FromDate.trimmed().isEmpty() || in.ToDate.trimmed().isEmpty())
        return {QStringLiteral("Enter Commission Dates"), QStringLiteral("edFromDate")};
    // This is a text comparison. It orders dates correctly only because "yyyy/mm/dd" puts the year
    // first and pads month and day with zeros.
    if (in.FromDate > in.ToDate)
        return {QStringLiteral("From/To Date Range Invalid"), QStringLiteral("edFromDate")};
    // Written as "not above zero" so that negative amounts and NaN are refused along with zero;
    // the three percentages below use the same form.
    if (!(in.BaseLimit > 0))
        return {QStringLiteral("Base Limit Cannot be Zero"), QStringLiteral("edBaseLimit")};
    if (!(in.TargetComm > 0))
        return {QStringLiteral("Target Commission Percentage Cannot be Zero"), QStringLiteral("edTargetComm")};
    if (!(in.BelowTargetComm > 0))
        return {QStringLiteral("Below Target Commission Percentage Cannot be Zero"),
                QStringLiteral("edBelowTargetComm")};
    if (!(in.BaseGP > 0))
        return {QStringLiteral("Base GP% Cannot be Zero"), QStringLiteral("edBaseGP")};
    return {};
}

QString scm_HeadGroupCode(const QString& itemText)
{
    return sg_TextBefore(itemText, QStringLiteral("-"), QStringLiteral("Y"));
}

// The fallback of 0 is a value scm_Validate refuses for each of its four amounts, so an unusable
// parameter cannot slip into a run as a real limit or rate.
double scm_PresetAmount(const QString& parameterValue)
{
    const double v = sg_TextToFloat(parameterValue.trimmed());
    return sg_IsAmount(v) ? v : 0;
}

// With a base limit of 4000, a base GP of 20 and rates of 5 and 2, sales of 10000 and a profit of
// 2500 give a GP of 25. That reaches the base, so 5% is paid on net sales of 6000, which is 300.
// With a profit of 1500 the GP is 15 and the 2% rate pays 120.
TSalesCommFigures scm_Commission(double sales, double profit, const TSalesCommInput& in)
{
    TSalesCommFigures f;
    // A profit or sales figure between -1 and 1 gives no GP%.
    if (std::trunc(profit) != 0 && std::trunc(sales) != 0)
        f.GP = sg_RoundTo(2, profit / sales * 100);
    // The limit comes off before the rate is applied, so only sales above it earn. Sales below the
    // limit give negative net sales and with them a negative commission.
    f.NetSales = sales - in.BaseLimit;
    // A GP equal to the base earns the target rate. When no GP% could be worked out it stays 0,
    // which is under any base scm_Validate accepts, so the lower rate applies.
    const double rate = f.GP < in.BaseGP ? in.BelowTargetComm : in.TargetComm;
    f.Commission = sg_RoundTo(2, rate * f.NetSales / 100);
    return f;
}

// Keeps two views of the same lines: net figures, where returns are subtracted, and columns per
// type, which hold the amounts as passed in. A cash sale of 500 and a cash return of 120 leave
// SalesExcl at 380, CashSales at 500 and CashReturns at 120.
void scm_AddLines(TSalesCommRep& rep, const QString& txTp, int lines, double total, double cost, double profit)
{
    const bool sale = txTp == kCashSale || txTp == kAccountSale;
    const bool ret = txTp == kCashReturn || txTp == kAccountReturn;
    // Any other type leaves the rep untouched. The final else below relies on this, as it takes
    // whatever is left to be an account return.
    if (!sale && !ret)
        return;
    const double sign = sale ? 1 : -1;
    rep.SalesExcl += sign * total;
    rep.CostExcl += sign * cost;
    rep.Profit += sign * profit;
    (sale ? rep.Invoices : rep.CrNotes) += lines;
    if (txTp == kCashSale) {
        rep.CashSaleCnt += lines;
        rep.CashSales += total;
    } else if (txTp == kAccountSale) {
        rep.AccSaleCnt += lines;
        rep.AccountSales += total;
    } else if (txTp == kCashReturn) {
        rep.CashRetnCnt += lines;
        rep.CashReturns += total;
    } else {
        rep.AccRetnCnt += lines;
        rep.AccReturns += total;
    }
}

// The list is emptied first, so after a false result it holds no reps from an earlier call.
// Finding no reps counts as a failure too, which is what stops scm_Process before it takes a run
// number.
bool scm_LoadReps(const TSalesCommInput& in, QList<TSalesCommRep>& reps)
{
    reps.clear();
    TQuery q(QStringLiteral("qrySalesReps"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT RepCode, RepName FROM SYSSalesReps")
          << QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND EarnComm = 'Y'");
    q.Params << xCO << xBranch;
    // Reps of category 'A' take part in every run. A run for all groups takes only them, while a
    // run for one head group adds the reps of that category. $3 appears in the SQL only in the
    // second case, so its value is bound only there.
    if (in.HeadGroup == kAll) {
        q.SQL << QStringLiteral(" AND SalesCategory = 'A'");
    } else {
        q.SQL << QStringLiteral(" AND SalesCategory IN ($3, 'A')");
        q.Params << in.HeadGroup;
    }
    q.SQL << QStringLiteral(" ORDER BY RepCode");
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("050A01", "SQL Error on Table: SYSSALESREPS :-\r" + e.Message, kRunScreen,
                     "Build_Salesrep");
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        TSalesCommRep r;
        r.RepCode = q.FieldByName("RepCode").AsString();
        r.RepName = q.FieldByName("RepName").AsString();
        reps << r;
    }
    q.Close();
    if (reps.isEmpty()) {
        sg_ShowError("050A02", QStringLiteral("No Salesreps Found for this Branch"), kRunScreen, "Build_Salesrep");
        return false;
    }
    return true;
}

// An empty list is a success with nothing to do. The reps and the period limit what the database
// function is asked to move, so scm_LoadSales must be given the same input afterwards.
bool scm_MoveReturns(const TSalesCommInput& in, const QList<TSalesCommRep>& reps)
{
    if (reps.isEmpty())
        return true;
    // The database function moves the return headers and their lines in
    // two statements; the batch runs them in one transaction.
    sg_AddSQL("SELECT pos_commission_move_returns(" + sql_Quote(xCO) + ", " + sql_Quote(xBranch) + ", " +
                  sql_Quote(in.FromDate) + ", " + sql_Quote(in.ToDate) + ", ARRAY[" + repList(reps) +
                  "]::varchar[])",
              QStringLiteral("NEW"));
    // Runs the batch that the "NEW" above started. The answer tells only whether the batch ran,
    // not how many returns were moved.
    return qData->qor_ExecSQL(1);
}

// Adds to whatever the reps already hold, so it needs a list fresh from scm_LoadReps; a second
// call on the same list would count the period twice. The query returns at most one row per rep
// and transaction type.
bool scm_LoadSales(const TSalesCommInput& in, QList<TSalesCommRep>& reps)
{
    // Without reps the IN list below would be empty, which is not valid SQL.
    if (reps.isEmpty())
        return true;
    // Every line counts, also two identical lines of one document. An item
    // counts when the source branch knows its stock code (and, for a head
    // group, when one of its stock rows is of that group); EXISTS keeps the
    // pack sizes of an item from counting a line more than once.
    TQuery q(QStringLiteral("qrySales"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT h.SalesRep, h.TxTp, count(*) AS Lines, sum(d.LineTotalExcl) AS Total,")
          << QStringLiteral("       sum(d.TotalCostExcl) AS Cost, sum(d.Profit) AS Profit")
          << QStringLiteral("  FROM DOCDetails d")
          << QStringLiteral("  JOIN DOCHeader h ON h.CO = d.CO AND h.Branch = d.Branch AND h.TxTp = d.TxTp")
          << QStringLiteral("                  AND h.DocNo = d.DocNo")
          << QStringLiteral(" WHERE h.CO = $1 AND h.SourceBranch = $2 AND h.TranDate >= $3 AND h.TranDate <= $4")
          << QStringLiteral("   AND h.TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')")
          << "   AND h.SalesRep IN (" + repList(reps) + ")"
          << QStringLiteral("   AND EXISTS (SELECT 1 FROM STKMaster s WHERE s.CO = d.CO")
          << QStringLiteral("               AND s.Branch = h.SourceBranch AND s.StockCode = d.StockCode");
    q.Params << xCO << xBranch << in.FromDate << in.ToDate;
    // The group condition belongs inside the EXISTS, so it has to be appended before the closing
    // bracket that follows. $5 exists only in this case and is bound only here.
    if (in.HeadGroup != kAll) {
        q.SQL << QStringLiteral("               AND s.Food = $5");
        q.Params << in.HeadGroup;
    }
    q.SQL << QStringLiteral("   )") << QStringLiteral(" GROUP BY h.SalesRep, h.TxTp");
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: DOCHEADER :-\r" + e.Message, kRunScreen, "Load_Sales");
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        // Both codes are trimmed before they are compared, so padding in either table does not
        // lose a rep's sales.
        const QString rep = q.FieldByName("SalesRep").AsString().trimmed();
        for (TSalesCommRep& r : reps) {
            if (r.RepCode.trimmed() != rep)
                continue;
            scm_AddLines(r, q.FieldByName("TxTp").AsString(), q.FieldByName("Lines").AsInteger(),
                         q.FieldByName("Total").AsFloat(), q.FieldByName("Cost").AsFloat(),
                         q.FieldByName("Profit").AsFloat());
            // A row belongs to one rep, so the search ends at the first match.
            break;
        }
    }
    q.Close();
    return true;
}

// Needs the sales from scm_LoadSales. It overwrites its four fields instead of adding to them, so
// it can be repeated after the sales change. NetCommission takes the same value as Commission, as
// nothing is deducted here.
void scm_Calculate(const TSalesCommInput& in, QList<TSalesCommRep>& reps)
{
    for (TSalesCommRep& r : reps) {
        const TSalesCommFigures f = scm_Commission(r.SalesExcl, r.Profit, in);
        r.GP = f.GP;
        r.NetSales = f.NetSales;
        r.Commission = f.Commission;
        r.NetCommission = f.Commission;
    }
}

// Adds up figures already worked out per rep, so the base limit has been taken off once for each
// rep. Sales of 10000 and 6000 with a limit of 4000 total 8000 net, not 12000. GP is left out
// because percentages do not add up.
TSalesCommTotals scm_Totals(const QList<TSalesCommRep>& reps)
{
    TSalesCommTotals t;
    for (const TSalesCommRep& r : reps) {
        t.SalesExcl += r.SalesExcl;
        t.CostExcl += r.CostExcl;
        t.Profit += r.Profit;
        t.NetSales += r.NetSales;
        t.Commission += r.Commission;
        t.NetCommission += r.NetCommission;
    }
    return t;
}

// Only builds the text; scm_SaveBatch runs it. The header comes first, then the reps in list
// order, all tied together by comNo. A rep's net sales and GP are not stored, but they follow from
// the saved sales and profit and the header's base limit.
QStringList scm_SaveStatements(const TSalesCommInput& in, const QList<TSalesCommRep>& reps, int comNo)
{
    QStringList out;
    const TSalesCommTotals t = scm_Totals(reps);
    TInsertSQL h(QStringLiteral("PosCommissionHdr"));
    h.Add("CO", vt_Text(xCO));
    h.Add("Branch", vt_Text(xBranch));
    h.Add("Comno", vt_Integer(comNo));
    h.Add("FromDate", vt_Text(in.FromDate, 10));
    h.Add("ToDate", vt_Text(in.ToDate, 10));
    h.Add("BaseLimit", vt_Amount(in.BaseLimit));
    h.Add("TargetComm", vt_Amount(in.TargetComm));
    h.Add("BelowTargetComm", vt_Amount(in.BelowTargetComm));
    h.Add("BaseGP", vt_Amount(in.BaseGP));
    h.Add("SalesExcl", vt_Amount(t.SalesExcl));
    h.Add("CostExcl", vt_Amount(t.CostExcl));
    h.Add("Profit", vt_Amount(t.Profit));
    h.Add("NetSales", vt_Amount(t.NetSales));
    h.Add("Commpaid", vt_Amount(t.Commission));
    h.Add("Netcommpaid", vt_Amount(t.NetCommission));
    h.Add("DTODate", vt_Text(sg_GetDate(0), 10));
    h.Add("DTOTime", vt_Text(sg_GetTime(), 8));
    h.Add("DTOUser", vt_Text(xUserCode, 10));
    h.Add("DTOMacID", vt_Text(xComputerName, 20));
    out << h.Text();
    for (const TSalesCommRep& r : reps) {
        TInsertSQL d(QStringLiteral("PosCommissionDet"));
        d.Add("CO", vt_Text(xCO));
        d.Add("Branch", vt_Text(xBranch));
        d.Add("Comno", vt_Integer(comNo));
        d.Add("RepCode", vt_Text(r.RepCode, 10));
        d.Add("RepName", vt_Text(r.RepName, 40));
        d.Add("Invoices", vt_Integer(r.Invoices));
        d.Add("Crnotes", vt_Integer(r.CrNotes));
        d.Add("Cashsalecnt", vt_Integer(r.CashSaleCnt));
        d.Add("CashSales", vt_Amount(r.CashSales));
        d.Add("Accsalecnt", vt_Integer(r.AccSaleCnt));
        d.Add("AccountSales", vt_Amount(r.AccountSales));
        d.Add("Cashretncnt", vt_Integer(r.CashRetnCnt));
        d.Add("CashReturns", vt_Amount(r.CashReturns));
        d.Add("Accretncnt", vt_Integer(r.AccRetnCnt));
        d.Add("AccReturns", vt_Amount(r.AccReturns));
        d.Add("SalesExcl", vt_Amount(r.SalesExcl));
        d.Add("CostExcl", vt_Amount(r.CostExcl));
        d.Add("Profit", vt_Amount(r.Profit));
        d.Add("Commission", vt_Amount(r.Commission));
        d.Add("Netcommission", vt_Amount(r.NetCommission));
        out << d.Text();
    }
    return out;
}

// The outcome carries the reps even when the save fails, so the caller must look at Saved. ComNo
// stays 0 unless the run was really stored.
TSalesCommOutcome scm_Process(const TSalesCommInput& in, const TSalesCommProgress& progress)
{
    TSalesCommOutcome out;
    if (!scm_LoadReps(in, out.Reps))
        return out;
    const int total = int(out.Reps.size());
    // The run number before the first write: without its sequence the run
    // stops with nothing moved.
    const int comNo = scm_NextRunNumber(kRunScreen);
    if (comNo == 0)
        return out;

    status(progress, QStringLiteral("Updating SalesRep Details in Returns....."));
    step(progress, 0, total);
    scm_MoveReturns(in, out.Reps);   // a failed batch is reported; the run goes on
    step(progress, total, total);

    status(progress, QStringLiteral("Processing Sales....."));
    step(progress, 0, total);
    scm_LoadSales(in, out.Reps);     // a failed read is reported; the reps keep zeros
    step(progress, total, total);

    status(progress, QStringLiteral("Calculating Commissions....."));
    scm_Calculate(in, out.Reps);

    // The header and all rep rows go into one batch, so a run cannot be stored with only some of
    // its reps.
    out.Saved = scm_SaveBatch(scm_SaveStatements(in, out.Reps, comNo));
    if (out.Saved)
        out.ComNo = comNo;
    return out;
}

int scm_NextRunNumber(const QString& screen)
{
    QString number;
    sld_GenerateDocNo(xCO, xBranch, QStringLiteral("POS"), QStringLiteral("POSCOM"), number);
    // toInt gives 0 for an empty or non-numeric text, so a sequence that yields no usable number
    // ends up in the same error as one that yields 0.
    const int comNo = number.toInt();
    if (comNo == 0)
        sg_ShowError("999999",
                     QStringLiteral("Error Generating Commission Number\rThe number sequence POS / POSCOM of branch ") +
                         xBranch + QStringLiteral(" is not set up (System Numbers)"),
                     screen, "SaveData");
    return comNo;
}

// The first statement opens a new batch with "NEW" and the others join it with an empty mode.
// Passing "NEW" again would split the run over several batches.
bool scm_SaveBatch(const QStringList& statements)
{
    if (statements.isEmpty())
        return true;
    sg_AddSQL(statements.first(), QStringLiteral("NEW"));
    for (int i = 1; i < statements.size(); ++i)
        sg_AddSQL(statements[i], QString());
    return qData->qor_ExecSQL(1);
}

// The totals in the audit row come from the caller's run, not from the database, so they must be
// the ones shown for that ComNo.
bool scm_DeleteRun(const TSalesCommRun& run)
{
    const QString where = " WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) +
                          " AND ComNo = " + sql_Quote(QString::number(run.ComNo));
    TSysAudit a;
    a.Prepare();
    a.zCO = xCO;
    a.zBranch = xBranch;
    a.zMODCode = QStringLiteral("POS");
    a.zFormCode = QStringLiteral("POS050");
    a.zFieldName = QStringLiteral("COMNO");
    a.zFieldDesc = QStringLiteral("Salesrep Commission Deleted");
    a.zOldText = QString::number(run.ComNo);
    a.zDescription1 = "Sales " + sg_FormatAmount(run.SalesExcl) + " Comm " + sg_FormatAmount(run.Commpaid) +
                      " Net " + sg_FormatAmount(run.Netcommpaid);
    a.zOldValue = run.Commpaid;
    a.zNewValue = 0;
    a.zDTODate = sg_GetDate(0);
    a.zDTOTime = sg_GetTime();
    a.zDTOUser = xUserCode;
    a.zDTOMacID = xComputerName.left(20);
    // The audit statement is generated from the fields set above, so this comes after the last of
    // them. It also comes before anything is queued: when it fails, the exception leaves with no
    // delete waiting in a batch.
    if (a.GenerateSQL() != QLatin1String("0"))
        throw EQorError(QStringLiteral("[SysSalesComm.scm_DeleteRun] ") + a.zErrorMessage);
    sg_AddSQL("DELETE FROM PosCommissionHdr" + where, QStringLiteral("NEW"));
    sg_AddSQL("DELETE FROM PosCommissionDet" + where, QString());
    // The audit row joins the batch of the two deletes, so neither is kept without the other.
    sg_AddSQL(a.zReturnSQL, QString());
    return qData->qor_ExecSQL(1);
}

// Replaces the query's text and parameters but does not open it; that is left to the caller. The
// parameters must stay in the order of $1 and $2.
void scm_PrepareRuns(TQuery& q)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM PosCommissionHdr WHERE CO = $1 AND Branch = $2 ORDER BY ComNo DESC")};
    q.Params = {xCO, xBranch};
}

// The text starts with a space so it can directly follow a table name. The columns carry no alias,
// so it suits a query on a single table.
QString scm_ReportWhere(int comNo)
{
    return " WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) +
           " AND ComNo = " + sql_Quote(QString::number(comNo));
}
