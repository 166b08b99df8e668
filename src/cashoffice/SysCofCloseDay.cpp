#include "SysCofCloseDay.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGLGSalesPosting.h"
#include "SysLoadData.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysUnitOfWork.h"
#include "vtSvrTrig.h"

using namespace qor;

namespace {

bool yes(const QString& v) { return v.trimmed().toUpper() == QLatin1String("Y"); }

TCloseDayRefusal readFailure(const QString& errorNo, const QString& table, const QString& server,
                             const QString& routine)
{
    TCloseDayRefusal r;
    r.refused = true;
    r.errorNo = errorNo;
    r.error = "SQL Error on Table: " + table + " :-\r" + server.trimmed();
    r.routine = routine;
    return r;
}

TCloseDayRefusal statusRefusal(const QString& status)
{
    TCloseDayRefusal r;
    r.refused = true;
    r.status = status;
    return r;
}

// The audit stamp as SQL literals.
struct TStampLiterals {
    QString date, time, user, mac;
};
TStampLiterals stampLiterals(const TTillStamp& s)
{
    return {vt_Text(s.date), vt_Text(s.time), vt_Text(s.user, 10), vt_Text(s.macID, 20)};
}

// INSERT INTO POSCOFControlHist ... SELECT ... FROM POSCOFControl WHERE RecID.
QString controlHistCopy(const QString& date, int controlRecID, const TStampLiterals& st)
{
    TInsertSQL s(QStringLiteral("POSCOFControlHist"));
    s.Add("CO", "CO");
    s.Add("Branch", "Branch");
    s.Add("TranDate", vt_Text(date));
    for (const char* c : {"Openfloat", "Closefloat", "Cash", "Cheques", "Creditcards", "Vouchers", "Transfers",
                          "Tender1Amount", "Tender2Amount", "Tender3Amount", "Tender4Amount", "Wallets", "Payouts",
                          "Deposits", "PDCheques"})
        s.Add(QString::fromLatin1(c), QString::fromLatin1(c));
    s.Add("DTODate", st.date);
    s.Add("DTOTime", st.time);
    s.Add("DTOUser", st.user);
    s.Add("DTOMacID", st.mac);
    return s.SelectFromText("FROM POSCOFControl WHERE RecID = " + vt_Integer(controlRecID));
}

// INSERT INTO POSCOFConsolidateHist ... SELECT ... FROM POSCOFConsolidate
// WHERE RecID: the row as just saved, with the screen's closing float.
QString dayHistCopy(const QString& date, int dayRecID, double closeFloat, const TStampLiterals& st)
{
    TInsertSQL s(QStringLiteral("POSCOFConsolidateHist"));
    s.Add("CO", "CO");
    s.Add("Branch", "Branch");
    s.Add("TranDate", vt_Text(date));
    for (const char* c : {"Openfloat", "Cash", "Cheques", "Creditcards", "Vouchers", "Transfers", "Tender1Amount",
                          "Tender2Amount", "Tender3Amount", "Tender4Amount", "Wallets", "Payouts", "Deposits",
                          "PDCheques", "Voucherspaid"})
        s.Add(QString::fromLatin1(c), QString::fromLatin1(c));
    s.Add("Closefloat", vt_Amount(closeFloat));
    s.Add("DTODate", st.date);
    s.Add("DTOTime", st.time);
    s.Add("DTOUser", st.user);
    s.Add("DTOMacID", st.mac);
    for (const char* c : {"Roundingup", "Roundingdown", "Floatvariance", "Tillsoverunder", "Vouchersunpaid",
                          "Voucherscommission"})
        s.Add(QString::fromLatin1(c), QString::fromLatin1(c));
    return s.SelectFromText("FROM POSCOFConsolidate WHERE RecID = " + vt_Integer(dayRecID));
}

} // namespace

TCloseDayRefusal ccd_Check(const TCloseDayInput& in)
{
    // CheckClosed
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT RecID FROM POSCOFConsolidateHist WHERE CO = $1 AND Branch = $2 AND TranDate = $3"),
            {xCO, in.branch, in.date});
        if (!r.Empty()) {
            TCloseDayRefusal c;
            c.refused = true;
            c.errorNo = QStringLiteral("220-16");
            c.error = QStringLiteral("Day Already Closed");
            c.routine = QStringLiteral("CheckClosed");
            return c;
        }
    } catch (const std::exception& e) {
        return readFailure(QStringLiteral("220-17"), QStringLiteral("POSCOFConsolidateHist"),
                           QString::fromUtf8(e.what()), QStringLiteral("CheckClosed"));
    }
    // What the day's ledger posting needs, checked before anything is
    // written: the close and its posting go together.
    QString setupError;
    const QStringList missing = glgsp_MissingSetup(in.date, &setupError);
    if (!setupError.isEmpty())
        return readFailure(QStringLiteral("220-34"), QStringLiteral("GLGSalesPosting"), setupError,
                           QStringLiteral("CheckLedgerSetup"));
    if (!missing.isEmpty())
        return statusRefusal(QStringLiteral("Cannot Close the Day: ") + missing.join(QStringLiteral("; ")));
    if (yes(in.deferred))
        return {};
    // VerifyCOFTills
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT Status FROM POSCOFTillMst WHERE CO = $1 AND Branch = $2"), {xCO, in.branch});
        for (const auto& row : r)
            if (row.Text(0).trimmed() == QLatin1String("O"))
                return statusRefusal(QStringLiteral("CASH OFFICE TILLS NOT BALANCED [Deferred Cashup switched Off]"));
    } catch (const std::exception& e) {
        return readFailure(QStringLiteral("220-11"), QStringLiteral("POSCOFTillMst"), QString::fromUtf8(e.what()),
                           QStringLiteral("VerifyCOFTills"));
    }
    // VerifyTills
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT Status, AdminTill, SysLock FROM POSTillMaster WHERE CO = $1 AND Branch = $2"),
            {xCO, in.branch});
        for (const auto& row : r) {
            if (yes(row.Text(1)) || yes(row.Text(2)))
                continue;
            const QString status = row.Text(0).trimmed();
            if (status != QLatin1String("B") && status != QLatin1String("C"))
                return statusRefusal(QStringLiteral("Some Tills are not Balanced [Deferred Cashup switched Off]"));
        }
    } catch (const std::exception& e) {
        return readFailure(QStringLiteral("220-12"), QStringLiteral("POSTillMaster"), QString::fromUtf8(e.what()),
                           QStringLiteral("VerifyCOFTills"));
    }
    return {};
}

QStringList ccd_TillStatements(const QString& branch, const QString& date, const QList<TTillRow>& tills)
{
    const TTillStamp stamp = TTillStamp::Now();
    QStringList out;
    for (const TTillRow& row : tills) {
        const bool closed = row.Text("Status").trimmed() == QLatin1String("C");
        // A closed till without a cash-up holds only its carried float:
        // a history row would book that float as a float difference.
        if (closed && row.Integer("CashupNo") == 0) {
            out << tcl_CloseAudit(row, branch, stamp);
            continue;
        }
        out << tcl_HistoryInsert(row, {branch, date, row.Amount("Pickups"), row.Amount("UnderOver")}, stamp);
        out << tcl_MasterReset(row, tcl_NextState(row), stamp);
        out << tcl_CloseAudit(row, branch, stamp);
    }
    return out;
}

TCloseDayPlan ccd_Prepare(const TCloseDayInput& in)
{
    TCloseDayPlan plan;
    if (!cday_Finite(in.values)) {
        plan.refusal.refused = true;
        plan.refusal.errorNo = QStringLiteral("999999");
        plan.refusal.error = QStringLiteral("An amount of the day is not a number: nothing was saved");
        plan.refusal.routine = QStringLiteral("DoCloseOfDay");
        return plan;
    }
    if (yes(in.deferred))
        return plan;
    QList<TTillRow> tills;
    try {
        TQuery q(QStringLiteral("qryCloseAllTills"), &qData->Corvane);
        q.SQL << QStringLiteral("SELECT * FROM POSTillMaster WHERE CO = $1 AND Branch = $2 ORDER BY TillNo");
        q.Params = QStringList{xCO, in.branch};
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            tills << TTillRow::FromQuery(q);
        q.Close();
    } catch (const std::exception& e) {
        plan.refusal = readFailure(QStringLiteral("220-15"), QStringLiteral("POSTillMaster"),
                                   QString::fromUtf8(e.what()), QStringLiteral("Close_ALL_Tills"));
        return plan;
    }
    plan.tillStatements = ccd_TillStatements(in.branch, in.date, tills);
    return plan;
}

TCloseDayOutcome ccd_Commit(const TCloseDayInput& in, const TCloseDayPlan& plan)
{
    const QString key = " WHERE CO = " + vt_Text(xCO) + " AND Branch = " + vt_Text(in.branch) +
                        " AND TranDate = " + vt_Text(in.date);
    // The locks, day row first: a second workstation waits here and then
    // finds the day gone.
    TSideBatch side;
    sg_AddSQL("SELECT RecID FROM POSCOFConsolidate" + key + " FOR UPDATE", "NEW");
    sg_AddSQL("SELECT RecID FROM POSCOFControl" + key + " FOR UPDATE", "");
    const QString read = "SELECT d.RecID, (SELECT k.RecID FROM POSCOFControl k" + key +
                         " ORDER BY k.RecID LIMIT 1) AS ControlRecID FROM POSCOFConsolidate d" + key;
    bool gone = false;
    const bool ok = qData->qor_ExecSQL_ReadExec(1, read, [&](const TRowImage& row, QStringList& statements) {
        if (!row.Found) {
            gone = true;
            return false;
        }
        const int dayRecID = row.Texts.value(row.IndexOf(QStringLiteral("RecID"))).toInt();
        const int control = row.IndexOf(QStringLiteral("ControlRecID"));
        const TStampLiterals st = stampLiterals(TTillStamp::Now());
        statements << cday_SaveStatement(in.branch, in.date, true, in.values);
        if (control >= 0 && !row.Nulls.value(control)) {
            const int controlRecID = row.Texts.value(control).toInt();
            statements << controlHistCopy(in.date, controlRecID, st);
            statements << "DELETE FROM POSCOFControl WHERE RecID = " + vt_Integer(controlRecID);
        }
        statements << dayHistCopy(in.date, dayRecID, in.values.closeFloat, st);
        statements << "DELETE FROM POSCOFConsolidate WHERE RecID = " + vt_Integer(dayRecID);
        statements << plan.tillStatements;
        return true;
    });
    if (ok)
        return TCloseDayOutcome::Closed;
    return gone ? TCloseDayOutcome::AlreadyClosed : TCloseDayOutcome::Failed;
}

bool ccd_WriteTrigger(const QString& branch, const QString& date, QString* refusal)
{
    TSvrTrig trig(&qData->Corvane);
    trig.Prepare();
    trig.zCO = xCO;
    trig.zBranch = branch;
    trig.zStockCode = date;
    trig.zTxTp = QStringLiteral("POSCOF");
    trig.zCreateDate = sg_GetDate(0);
    trig.zCreateTime = sg_GetTime();
    trig.zCreateUser = xUserCode;
    trig.zCreateMacID = xComputerName;
    const QString result = trig.GenerateSQL();
    if (result != QLatin1String("0")) {
        if (refusal)
            *refusal = result;
        return false;
    }
    TSideBatch side;
    sg_AddSQL(trig.zReturnSQL, "NEW");
    return qData->qor_ExecSQL(1);
}
