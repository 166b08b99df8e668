/*
 * Closes a cash-office day in stages that share one TCloseDayInput. ccd_Check reads without
 * locking and answers with the first refusal; ccd_Prepare builds the ledger plan that will be
 * written; ccd_Commit locks the day, repeats the till tests on the locked rows and runs every
 * statement in one transaction. The SQL is first collected as text by the helpers and executed
 * only at the end, so a refusal comes before the first write. ccd_WriteTrigger works outside that
 * transaction, in a batch of its own.
 */
#include "SysCofCloseDay.h"

#include "SysCofDayLoads.h"

#include "DataModule.h"
#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGLGSalesPosting.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysUnitOfWork.h"
#include "vtSvrTrig.h"

#include <QSet>

using namespace qor;

namespace {

// Blanks and case are ignored, so " y" counts as yes; an empty text or anything else counts as no.
bool yes(const QString& v) { return v.trimmed().toUpper() == QLatin1String("Y"); }

// Fills the dialog form of a refusal and leaves status blank, which is how a caller tells it from
// a status-bar message.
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

// The counterpart of readFailure: only status is filled, and errorNo, error and routine stay
// blank.
TCloseDayRefusal statusRefusal(const QString& status)
{
    TCloseDayRefusal r;
    r.refused = true;
    r.status = status;
    return r;
}

// Why a posting plan may not be written with the close: a failed look-up,
// a setup fault (each naming where it is set), a failed read or a refused
// line.
TCloseDayRefusal ledgerRefusal(const TGlgPlan& l)
{
    // A failed look-up is tested first and hides any faults or errors the same plan also carries.
    if (!l.stop.isEmpty())
        return readFailure(QStringLiteral("220-34"), QStringLiteral("GLGSalesPosting"), l.stop,
                           QStringLiteral("CheckLedgerSetup"));
    // All the setup faults go into one message, so the user sees every one of them at once.
    if (!l.faults.isEmpty())
        return statusRefusal(QStringLiteral("Cannot Close the Day: ") + l.faults.join(QStringLiteral("; ")));
    TCloseDayRefusal r;
    // Only the first error is reported; with none, the result is returned with refused still
    // false, which lets the close go on.
    if (!l.errors.isEmpty()) {
        r.refused = true;
        r.errorNo = l.errors.first().errorNo;
        r.error = l.errors.first().message;
        r.routine = l.errors.first().routine;
    }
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
    // Most columns are given their own name as the value, so the SELECT copies them from the
    // control row on the server. The date and the stamp are literals instead: the history row
    // shows who closed the day, not who last saved the control row.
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
    // Taken from the argument and not from the day row, unlike the amounts in the two lists around
    // it.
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

// Runs before the user confirms and locks no till or day row, so its answer can be out of date by
// the time of the close. ccd_Commit therefore tests the day and the tills again; a rule changed
// here has to be changed there too.
TCloseDayRefusal ccd_Check(const TCloseDayInput& in)
{
    // CheckClosed
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT RecID FROM POSCOFConsolidateHist WHERE CO = $1 AND Branch = $2 AND TranDate = $3"),
            {xCO, in.branch, in.date});
        // The history row is the mark of a closed day: one row for the company, branch and date is
        // enough to refuse.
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
    // The day's ledger posting, planned before anything is written: the
    // close and its posting go together.
    const TGlgClosingDay closing{in.branch, in.values};
    // The plan is a temporary that ends with this statement; only its refusal is kept. ccd_Prepare
    // plans again for the close itself.
    const TCloseDayRefusal ledger = ledgerRefusal(glgsp_PlanDay(in.date, true, &closing));
    if (ledger.refused)
        return ledger;
    // With deferred cash-up on, open tills do not hold up the day, so both till checks are
    // skipped.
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
            // Administration and force-locked tills may stand at any status; one with AdminTill
            // "Y" and Status "O" does not stop the close.
            if (yes(row.Text(1)) || yes(row.Text(2)))
                continue;
            const QString status = row.Text(0).trimmed();
            // Every status but "B" and "C" refuses, a blank one included.
            if (status != QLatin1String("B") && status != QLatin1String("C"))
                return statusRefusal(QStringLiteral("Some Tills are not Balanced [Deferred Cashup switched Off]"));
        }
    } catch (const std::exception& e) {
        return readFailure(QStringLiteral("220-12"), QStringLiteral("POSTillMaster"), QString::fromUtf8(e.what()),
                           QStringLiteral("VerifyCOFTills"));
    }
    return {};
}

// Builds the statements without running them. For example, a till at "C" with CashupNo 0 gets its
// audit only, while a till at "C" with CashupNo 12, or one at "B", gets history, reset and audit.
// One stamp is taken before the loop, so all the tills of a close carry the same date and time.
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
        // Pickups and over/under come from the row handed in, which ccd_Commit has read under its
        // lock, so they are the figures of the cash-up that was tested.
        out << tcl_HistoryInsert(row, {branch, date, row.Amount("Pickups"), row.Amount("UnderOver")}, stamp);
        out << tcl_MasterReset(row, tcl_NextState(row), stamp);
        out << tcl_CloseAudit(row, branch, stamp);
    }
    return out;
}

// Call it right before ccd_Commit and pass the result on even when it is refused: ccd_Commit turns
// such a plan into the Refused outcome.
TCloseDayPlan ccd_Prepare(const TCloseDayInput& in)
{
    TCloseDayPlan plan;
    // Tested before planning, because the same values go into both the ledger posting and the SQL
    // of the day row.
    if (!cday_Finite(in.values)) {
        plan.refusal.refused = true;
        plan.refusal.errorNo = QStringLiteral("999999");
        plan.refusal.error = QStringLiteral("An amount of the day is not a number: nothing was saved");
        plan.refusal.routine = QStringLiteral("DoCloseOfDay");
        return plan;
    }
    const TGlgClosingDay closing{in.branch, in.values};
    plan.ledger = glgsp_PlanDay(in.date, true, &closing);
    plan.refusal = ledgerRefusal(plan.ledger);
    // Replacing the ledger gives the posting lock back here; ccd_Commit leaves early on a refused
    // plan and does not reach its own release.
    if (plan.refusal.refused)
        plan.ledger = TGlgPlan{};
    return plan;
}

namespace {

// A till row as the till-close statements take it.
TTillRow tillRow(const TRow& r)
{
    // Copies each column as text under its own name, so the till-close code can ask for any column
    // of the master row by name.
    TTillRow row;
    for (int i = 0; i < r.Columns(); ++i)
        row.Set(r.Name(i), r.Text(i));
    return row;
}

} // namespace

// The outcome starts as Closed and is changed only on the way out. A refusal inside the
// transaction throws TRefusal, which leaves the block before Commit, so the unit of work rolls
// back and the row locks go. The text for the caller travels in refused, not in the exception.
TCloseDayOutcome ccd_Commit(const TCloseDayInput& in, TCloseDayPlan& plan, TCloseDayRefusal* refusal)
{
    // A refused plan closes nothing: the day and its posting go together.
    if (plan.refusal.refused) {
        if (refusal)
            *refusal = plan.refusal;
        return TCloseDayOutcome::Refused;
    }
    TCloseDayOutcome outcome = TCloseDayOutcome::Closed;
    TCloseDayRefusal refused;
    QStringList statements;
    try {
        TUnitOfWork tx(qData->Corvane);
        const QStringList key{xCO, in.branch, in.date};
        // The day row first: a second workstation waits here and then finds
        // the day gone.
        const TRows day = tx.Exec(QStringLiteral("SELECT RecID FROM POSCOFConsolidate WHERE CO = $1 AND Branch = $2 "
                                                 "AND TranDate = $3 FOR UPDATE"),
                                  key);
        // Here refused keeps its defaults, so the caller must go by the AlreadyClosed outcome and
        // not by refusal->refused.
        if (day.Empty()) {
            outcome = TCloseDayOutcome::AlreadyClosed;
            throw TRefusal{QStringLiteral("220-16"), QStringLiteral("Day Already Closed")};
        }
        // Sorted by RecID so that control[0] below is the day's first control row. A day without
        // one is no error.
        const TRows control = tx.Exec(QStringLiteral("SELECT RecID FROM POSCOFControl WHERE CO = $1 AND Branch = $2 "
                                                     "AND TranDate = $3 ORDER BY RecID FOR UPDATE"),
                                      key);
        // The tills as they stand under the lock: a cash-up that changed one
        // since the check is seen, one still running is waited for.
        QStringList tillStatements;
        // With deferred cash-up on, tillStatements stays empty and the close leaves the tills as
        // they are.
        if (!yes(in.deferred)) {
            for (const auto& r : tx.Exec(QStringLiteral("SELECT Status FROM POSCOFTillMst WHERE CO = $1 AND "
                                                        "Branch = $2 FOR UPDATE"),
                                         {xCO, in.branch}))
                if (r.Text(0).trimmed() == QLatin1String("O")) {
                    refused = statusRefusal(
                        QStringLiteral("CASH OFFICE TILLS NOT BALANCED [Deferred Cashup switched Off]"));
                    throw TRefusal{QString(), refused.status};
                }
            QList<TTillRow> tills;
            // All columns are read because the history, reset and audit statements are built from
            // this row. The fixed till order also makes two sessions running this query lock the
            // tills in the same sequence.
            const TRows master = tx.Exec(QStringLiteral("SELECT * FROM POSTillMaster WHERE CO = $1 AND Branch = $2 "
                                                        "ORDER BY TillNo FOR UPDATE"),
                                         {xCO, in.branch});
            // A till balanced for a later day, or for an earlier day still
            // open, is left for that day: its figures count there.
            QSet<QString> otherDay;
            // Within this block day is the SQL expression for a till's cash-up day and hides the
            // locked day rows of the same name, which are used again below.
            const QString day = cdl_CashUpDaySQL(QStringLiteral("$4"));
            // Closing the 5th, a balanced till counted on the 6th is left out. One counted on the
            // 4th is left out only while the 4th still has its open row; once that day is closed,
            // the till is closed with the 5th. Only status "B" is looked at, so a till at "C" is
            // not held back.
            for (const auto& r : tx.Exec("SELECT TillNo FROM (SELECT TRIM(m.TillNo) AS TillNo, m.CO, m.Branch, " + day +
                                             " AS CashUpDay FROM POSTillMaster m WHERE m.CO = $1 AND m.Branch = $2 AND "
                                             "m.Status = 'B') t WHERE t.CashUpDay > $3 OR (t.CashUpDay < $3 AND EXISTS "
                                             "(SELECT 1 FROM POSCOFConsolidate c WHERE c.CO = t.CO AND c.Branch = "
                                             "t.Branch AND c.TranDate = t.CashUpDay))",
                                         {xCO, in.branch, in.date, sg_GetDate(0)}))
                otherDay.insert(r.Text(0));
            for (const auto& r : master) {
                const TTillRow till = tillRow(r);
                // Both sides are trimmed, here and by TRIM in the query, so padded till numbers
                // still match.
                if (otherDay.contains(till.Text("TillNo").trimmed()))
                    continue;
                const QString status = till.Text("Status").trimmed();
                // Administration and force-locked tills pass this test but are still added to the
                // list, so they are closed with the others whatever their status.
                if (!yes(till.Text("AdminTill")) && !yes(till.Text("SysLock")) && status != QLatin1String("B") &&
                    status != QLatin1String("C")) {
                    refused = statusRefusal(
                        QStringLiteral("Some Tills are not Balanced [Deferred Cashup switched Off]"));
                    throw TRefusal{QString(), refused.status};
                }
                tills << till;
            }
            // Kept apart for now, as these statements have to follow those that move the day into
            // history.
            tillStatements = ccd_TillStatements(in.branch, in.date, tills);
        }
        const TStampLiterals st = stampLiterals(TTillStamp::Now());
        // The save must come first: the history copy below selects from the day row and would
        // otherwise carry the amounts from before this close. Each copy in turn precedes the
        // delete of its source row.
        statements << cday_SaveStatement(in.branch, in.date, true, in.values);
        if (!control.Empty()) {
            const int controlRecID = control[0].Integer(0);
            statements << controlHistCopy(in.date, controlRecID, st);
            statements << "DELETE FROM POSCOFControl WHERE RecID = " + vt_Integer(controlRecID);
        }
        const int dayRecID = day[0].Integer(0);
        statements << dayHistCopy(in.date, dayRecID, in.values.closeFloat, st);
        statements << "DELETE FROM POSCOFConsolidate WHERE RecID = " + vt_Integer(dayRecID);
        statements << tillStatements;
        statements << plan.ledger.statements;
        // The first statement to fail throws, and the rollback takes back those already run.
        for (const QString& s : statements)
            tx.Exec(s);
        // A lost answer to COMMIT that the server settled as saved is said.
        const QString note = tx.Commit();
        // A note is no failure: the day is saved, the outcome stays Closed, and the dialog opens
        // only after the commit.
        if (!note.isEmpty())
            dlg_MessageBox(note, QStringLiteral("WARNING"));
    } catch (const TRefusal&) {
        // Keeps AlreadyClosed as set above; any other refusal becomes Refused.
        if (outcome == TCloseDayOutcome::Closed)
            outcome = TCloseDayOutcome::Refused;
    } catch (const std::exception& e) {
        // The list holds only the writes, so it is empty when a locking read failed before they
        // were built.
        sg_SaveErrorFile(xEXEPath + "SQL/SQLError-Corvane.TXT", statements.join(QStringLiteral(" ;\r\n")));
        refused.refused = true;
        refused.errorNo = QStringLiteral("999999");
        refused.error = "SQL Error\r" + QString::fromUtf8(e.what()).trimmed();
        refused.routine = QStringLiteral("DoCloseOfDay");
        outcome = TCloseDayOutcome::Failed;
    }
    // Reached on success, refusal and failure alike, so the posting lock is not kept after the
    // transaction. The plan cannot be committed a second time.
    plan.ledger = TGlgPlan{};
    if (refusal)
        *refusal = refused;
    return outcome;
}

bool ccd_WriteTrigger(const QString& branch, const QString& date, QString* refusal)
{
    TSvrTrig trig(&qData->Corvane);
    trig.Prepare();
    trig.zCO = xCO;
    trig.zBranch = branch;
    // The stock code field carries the day's date in this kind of trigger, and zTxTp marks it as
    // "POSCOF".
    trig.zStockCode = date;
    trig.zTxTp = QStringLiteral("POSCOF");
    trig.zCreateDate = sg_GetDate(0);
    trig.zCreateTime = sg_GetTime();
    trig.zCreateUser = xUserCode;
    trig.zCreateMacID = xComputerName;
    const QString result = trig.GenerateSQL();
    // "0" is the success answer; any other text is the reason and goes to the caller.
    if (result != QLatin1String("0")) {
        if (refusal)
            *refusal = result;
        return false;
    }
    TSideBatch side;
    sg_AddSQL(trig.zReturnSQL, "NEW");
    // A failed batch returns false without touching refusal, so the caller can tell the two
    // failures apart if it passed in an empty string.
    return qData->qor_ExecSQL(1);
}
