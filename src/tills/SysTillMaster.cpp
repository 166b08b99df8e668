/*
 * Builds and runs the statements that list, add, change and remove tills of the session's company
 * and branch. A removal has two steps: the till is checked and turned into a plan with a question,
 * and the plan's statements run later as one batch, so they test the stored till again. A save
 * expects an entry that the caller has already validated, turns its fields into literals by column
 * kind, and decides inside the transaction whether the change stands. The column lists steer
 * literals, change detection and conditions alike. Session, statement queue, audit and trigger
 * data are shared globals.
 */
#include "SysTillMaster.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysAudit.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysOTLTriggers.h"
#include "SysSQLBuild.h"
#include "SysUnitOfWork.h"

using namespace qor;

namespace qor {
int xTillFunction = 0;
int xTillRecID = 0;
} // namespace qor

namespace {

// literal, stillHolds and sameValue test this list first, then the amounts, and take everything
// else as text. A new numeric column missing from both lists would be written and compared as
// text. The three must agree on the kinds, or a value could be stored one way and compared
// another.
const QStringList kIntegers{"CashupNo", "VoidCount", "ExpressCallTime"};

QString integerText(const TTillRow& row, const QString& column) { return vt_Integer(row.Integer(column)); }

// The literal of an editor column by its kind.
QString literal(const TTillRow& row, const QString& column)
{
    if (kIntegers.contains(column, Qt::CaseInsensitive))
        return integerText(row, column);
    if (tm_AmountColumns().contains(column, Qt::CaseInsensitive))
        return vt_Amount(row.Amount(column));
    return vt_Text(row.Text(column));
}

bool isRunning(const QString& column) { return tm_RunningColumns().contains(column, Qt::CaseInsensitive); }

// A stored value still equal to the loaded one: amounts within half a
// cent, whole numbers and texts exactly.
QString stillHolds(const QString& column, const TTillRow& loaded)
{
    // NULL counts as 0 here and as an empty text in the last branch, because comparing with NULL
    // is not true in SQL and would block the update of a column that was never filled.
    if (kIntegers.contains(column, Qt::CaseInsensitive))
        return "COALESCE(" + column + ", 0) = " + vt_Integer(loaded.Integer(column));
    // With 100.00 loaded, a stored 100.004 still passes (difference 0.004) while 100.01 does not,
    // so an amount that moved by one cent stops the update.
    if (tm_AmountColumns().contains(column, Qt::CaseInsensitive))
        return "abs(COALESCE(" + column + ", 0) - " + vt_Amount(loaded.Amount(column)) + ") < 0.005";
    return "COALESCE(" + column + ", '') = " + vt_Text(loaded.Text(column));
}

bool sameValue(const QString& column, const QString& a, const QString& b)
{
    if (kIntegers.contains(column, Qt::CaseInsensitive))
        return a.toInt() == b.toInt();
    if (tm_AmountColumns().contains(column, Qt::CaseInsensitive))
        return sg_SameAmount(a.toDouble(), b.toDouble());
    return a == b;
}

TInsertSQL tillAudit(const TTillRow& till, const QString& details, const TTillStamp& stamp)
{
    // The insert is returned as an object, not as text, so that tm_PrepareDelete can put a
    // condition on it through SelectText. Deleting and retiring share function code "Z"; only the
    // details tell them apart.
    TInsertSQL s("POSTillAudit");
    s.Add("CO", vt_Text(xCO));
    s.Add("Branch", vt_Text(xBranch));
    s.Add("Tillno", vt_Text(till.Text("TillNo")));
    s.Add("FunctionCode", vt_Text("Z"));
    s.Add("Details", vt_Text(details, 50));
    s.Add("DTODate", vt_Text(stamp.date));
    s.Add("DTOTime", vt_Text(stamp.time));
    s.Add("DTOUser", vt_Text(stamp.user));
    s.Add("DTOMacID", vt_Text(stamp.macID));
    s.Add("Unlockkey", vt_Text(till.Text("UnlockKey")));
    return s;
}

QString rowCondition(const QString& recID) { return "RecID = " + vt_Integer(recID.toInt()); }

// What a till that may be deleted or retired holds: no cash-up, not open,
// balanced or counting.
QString idleCondition()
{
    // Repeats on the stored row what tm_PrepareDelete checked on the listed one. The COALESCE is
    // needed because NULL NOT IN (...) yields NULL, which would shut out a till without a status.
    return "CashupNo = " + vt_Integer(0) + " AND COALESCE(Status, '') NOT IN (" + vt_Text("O") + ", " +
           vt_Text("B") + ", " + vt_Text("W") + ")";
}

} // namespace

QString tm_ListSQL()
{
    // The text is built on each call, so it follows the session's company and branch as they stand
    // at that moment.
    return "SELECT * FROM PosTillMaster  WHERE CO = " + sql_Quote(xCO) + "   AND Branch = " + sql_Quote(xBranch) +
           " ORDER BY TillNo ";
}

// ------------------------------------------------------------------ delete

TTillDelete tm_PrepareDelete(const TTillRow& till)
{
    // The first matching refusal wins: a till with status "B" and cash-up number 57 is refused for
    // the number, not for being balanced. Each early return leaves the statements empty.
    TTillDelete d;
    const QString status = till.Text("Status").trimmed();
    if (status == QLatin1String("O")) {
        d.refusal = QStringLiteral("Cannot DELETE TILL. Till is OPEN");
        return d;
    }
    if (till.Integer("CashupNo") >= 1) {
        d.refusal = "Cannot DELETE TILL. Till holds Cashup No. " + QString::number(till.Integer("CashupNo"));
        return d;
    }
    if (status == QLatin1String("B") || status == QLatin1String("W")) {
        d.refusal = "Cannot DELETE TILL. Till is " +
                    QString(status == QLatin1String("B") ? QStringLiteral("BALANCED") : QStringLiteral("COUNTING"));
        return d;
    }
    // The history count chooses between the two plans. A single history row is enough to keep the
    // master row, since history refers to the till by its number.
    TQuery q(QStringLiteral("qryTillHistory"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT COUNT(*) AS Recs FROM POSTillHistory ") << " WHERE CO = $1"
          << "   AND Branch = $2" << "   AND TillNo = $3";
    q.Params = {xCO, xBranch, till.Text("TillNo")};
    try {
        q.Open();
        d.hasHistory = q.FieldByName("Recs").AsInteger() > 0;
    } catch (const EQorError& e) {
        // The plan ends here without a question or statements, so a history that could not be
        // counted is not taken for an empty one.
        d.readError = e.Message;
        return d;
    }
    const QString recID = till.Text("RecID");
    const TTillStamp stamp = TTillStamp::Now();
    if (!d.hasHistory) {
        d.title = QStringLiteral("DELETE");
        d.question = QStringLiteral("DELETE SELECTED TILL ? ");
        // The order matters, as the audit insert looks at what the delete left behind. If the till
        // is opened while the question is on screen, idleCondition fails, the row stays, NOT
        // EXISTS is false and no audit row claims a deletion.
        d.statements << "DELETE FROM POSTillMaster WHERE " + rowCondition(recID) + " AND " + idleCondition();
        d.statements << tillAudit(till, QStringLiteral("TILL DELETED"), stamp)
                            .SelectText("NOT EXISTS (SELECT 1 FROM POSTillMaster WHERE " + rowCondition(recID) + ")");
    } else {
        d.title = QStringLiteral("Till Deletion");
        d.question = QStringLiteral("Cannot Delete Till.\r\rMark Till as NOT-USED ?");
        TUpdateSQL u("POSTillMaster");
        // The row stays for the sake of its history and only its status changes. The audit insert
        // below looks for that "Z", so a till that was opened in the meantime and kept its "O"
        // gets no audit row.
        u.Set("Status", vt_Text("Z"));
        u.Where("RecID", vt_Integer(recID.toInt()));
        u.WhereCondition(idleCondition());
        d.statements << u.Text();
        d.statements << tillAudit(till, QStringLiteral("MARKED TILL AS NOT USED"), stamp)
                            .SelectText("EXISTS (SELECT 1 FROM POSTillMaster WHERE " + rowCondition(recID) +
                                        " AND Status = " + vt_Text("Z") + ")");
    }
    return d;
}

bool tm_Delete(const TTillDelete& plan)
{
    // Clearing the shared queue first keeps statements left by earlier work out of this batch. A
    // plan with a refusal or a read error has no statements, so callers look at those two fields
    // before they come here.
    sg_ClearSQL();
    for (const QString& s : plan.statements)
        sg_AddSQL(s, QString());
    return qData->qor_ExecSQL(1);
}

// ----------------------------------------------------------- offline tills

bool tm_OfflineTillsInUse() { return sfqor_GetParamValue(QStringLiteral("BRANCH"), 134).trimmed() == "Y"; }

void tm_SendOfflineTriggers(const QString& actionCode, const QString& tillNo)
{
    if (!tm_OfflineTillsInUse())
        return;
    // The trigger routines take their input from globals, which are set after the initialising
    // call and before the creating one. The action code travels in otlSubAccount and the till
    // number in otlStockCode.
    otltrig_Initialise();
    otlCO = xCO;
    otlBranch = xBranch;
    otlSubAccount = actionCode;
    otlStockCode = tillNo;
    otltrig_Create_Triggers();
}

// -------------------------------------------------------------- the editor

QStringList tm_TextColumns()
{
    return {"TillNo",      "Name",          "Status",     "DefaultName", "DocPrefix",       "UnlockKey",
            "SealNo",      "SealSecurity",  "TillMessage", "ReliefTill", "ReturnTill",      "ReturnVouchers",
            "AdminTill",   "SysLock",       "ParkSalesOnly", "TellerTill", "ExpressTill",   "ExpressStatus",
            "ExpressCallTill", "OffLineTill", "COFTillNo", "CashDevice"};
}

QStringList tm_AmountColumns()
{
    // DefaultFloat and ParkSalesMaxLimit are the two amounts here that are settings, not running
    // values; tm_UpdateTillSettings saves them.
    return {"OpenFloat",     "CloseFloat",    "DefaultFloat",  "Pickups",       "Payouts",
            "RoundingDown",  "RoundingUP",    "Cash",          "Cheques",       "CreditCards",
            "Vouchers",      "Transfers",     "TenderAmount1", "TenderAmount2", "TenderAmount3",
            "TenderAmount4", "CCYAmount1",    "CCYAmount2",    "CCYAmount3",    "CCYAmount4",
            "CCYAmount5",    "CashCount",     "ChequesCount",  "CreditCardsCount", "VouchersCount",
            "TransfersCount", "Tender1Count", "Tender2Count",  "Tender3Count",  "Tender4Count",
            "ParkSalesMaxLimit"};
}

QStringList tm_IntegerColumns() { return kIntegers; }

QStringList tm_RunningColumns()
{
    // None of these columns may also appear in tm_UpdateTillSettings, or an ordinary settings save
    // would overwrite takings posted since the editor loaded the till. UnlockKey is the one text
    // among them, CashupNo and VoidCount are whole numbers, and the rest are amounts.
    return {"CashupNo",      "UnlockKey",     "OpenFloat",     "CloseFloat",    "Pickups",       "Payouts",
            "RoundingDown",  "RoundingUP",    "VoidCount",     "Cash",          "Cheques",       "CreditCards",
            "Vouchers",      "Transfers",     "TenderAmount1", "TenderAmount2", "TenderAmount3", "TenderAmount4",
            "CCYAmount1",    "CCYAmount2",    "CCYAmount3",    "CCYAmount4",    "CCYAmount5",    "CashCount",
            "ChequesCount",  "CreditCardsCount", "VouchersCount", "TransfersCount", "Tender1Count", "Tender2Count",
            "Tender3Count",  "Tender4Count"};
}

TTillCheck tm_ValidateTill(TTillEntry& entry)
{
    // Held by reference because the status may be rewritten below, and the caller goes on to save
    // the changed entry.
    TTillRow& v = entry.values;
    if (v.Text("TillNo").trimmed().isEmpty())
        return {QStringLiteral("Enter the Till Number"), QStringLiteral("TillNo")};
    if (v.Text("Name").trimmed().isEmpty())
        return {QStringLiteral("Enter the Cashiers Name"), QStringLiteral("Name")};
    const QString status = v.Text("Status");
    if (status == QLatin1String("O")) {
        // The lock is tested first, so a locked till goes to "X" even when it is an admin till or
        // has no cash-up number. An unlocked admin till may be opened without a number; other
        // tills need 1 or more.
        const bool admin = v.Text("AdminTill") == QLatin1String("Y");
        const bool locked = v.Text("SysLock") == QLatin1String("Y");
        if (locked)
            v.Set("Status", QStringLiteral("X"));
        else if (!admin && v.Integer("CashupNo") < 1)
            return {QStringLiteral("Cannot OPEN Till. No Cashup Number Exists"), QStringLiteral("Status")};
    }
    // Closing and balancing belong to the cash-up and the close of day,
    // which move the till's takings into its history.
    const int heldCashup = entry.function == 2 ? entry.loaded.Integer("CashupNo") : 0;
    // Both the loaded and the typed number count. If 57 was loaded, typing 0 and choosing "C" is
    // still refused, because the stored till had 57 when it was read. For an added till heldCashup
    // is 0 and the typed number alone decides.
    if ((status == QLatin1String("C") || status == QLatin1String("B")) &&
        (heldCashup >= 1 || v.Integer("CashupNo") >= 1))
        return {"Cannot set Status " + status + ". Till holds a Cashup Number : Balance it up on the Cash-Up",
                QStringLiteral("Status")};
    return {};
}

QString tm_InsertTill(const TTillRow& v, const TTillStamp& stamp)
{
    TInsertSQL s("POSTillMaster");
    // field copies from the entry, while blank and zero give a start value to columns the editor
    // does not offer. A column newly added to the editor has to use field here and, if it is a
    // setting, join tm_UpdateTillSettings as well, or what is typed is lost.
    auto field = [&](const char* column) { s.Add(column, literal(v, column)); };
    auto blank = [&](const char* column) { s.Add(column, vt_Text(QString())); };
    auto zero = [&](const char* column) { s.Add(column, vt_Text("0")); };
    s.Add("CO", vt_Text(xCO));
    s.Add("Branch", vt_Text(xBranch));
    field("TillNo");
    field("CashupNo");
    blank("CashierID");
    field("Name");
    field("Status");
    field("DocPrefix");
    // Running values go in without conditions here, as there is no stored row yet that a till
    // could have changed.
    for (const char* c : {"OpenFloat", "CloseFloat", "Cash", "Cheques", "CreditCards", "Vouchers", "Transfers",
                          "TenderAmount1", "TenderAmount2", "TenderAmount3", "TenderAmount4", "CashCount",
                          "ChequesCount", "CreditCardsCount", "VouchersCount", "TransfersCount", "Tender1Count",
                          "Tender2Count", "Tender3Count", "Tender4Count"})
        field(c);
    for (const char* c : {"TenderCode1", "TenderCode2", "TenderCode3", "TenderCode4"})
        blank(c);
    field("Pickups");
    field("Payouts");
    for (const char* c : {"LastCashUpdate", "LastCashUpTime", "LastTxTp", "LastDocNo"})
        blank(c);
    s.Add("DTODate", vt_Text(stamp.date));
    s.Add("DTOTime", vt_Text(stamp.time));
    s.Add("DTOUser", vt_Text(stamp.user));
    s.Add("DTOMacID", vt_Text(stamp.macID));
    for (const char* c : {"TillMessage", "SealNo", "SealSecurity", "DefaultFloat", "VoidCount", "RoundingUP",
                          "RoundingDown"})
        field(c);
    zero("CashCountGross");
    field("UnlockKey");
    field("ReliefTill");
    for (const char* c : {"TenderForm1", "TenderForm2", "TenderForm3", "TenderForm4"})
        blank(c);
    zero("ManDiscount");
    zero("ManTotal");
    field("ReturnTill");
    field("ReturnVouchers");
    field("AdminTill");
    zero("UnderOver");
    for (const char* c : {"SysLock", "DefaultName", "ParkSalesOnly", "ExpressTill", "ExpressStatus", "TellerTill",
                          "ExpressCallTime", "ExpressCallTill"})
        field(c);
    zero("Wallets");
    zero("WalletsCount");
    blank("WalletKey");
    blank("WalletPIN");
    for (const char* c : {"COFTillNo", "OffLineTill", "CashDevice", "ParkSalesMaxLimit", "CCYAmount1", "CCYAmount2",
                          "CCYAmount3", "CCYAmount4", "CCYAmount5"})
        field(c);
    for (const char* c : {"CCYCount1", "CCYCount2", "CCYCount3", "CCYCount4", "CCYCount5"})
        zero(c);
    for (const char* c : {"CCYCode1", "CCYCode2", "CCYCode3", "CCYCode4", "CCYCode5", "EndPointURL"})
        blank(c);
    zero("BioID");
    return s.Text();
}

QString tm_UpdateTillSettings(const TTillRow& v, int recID, const TTillStamp& stamp)
{
    // TillNo is not among the columns set, so an update cannot renumber a till.
    TUpdateSQL u("POSTillMaster");
    auto field = [&](const char* column) { u.Set(column, literal(v, column)); };
    for (const char* c : {"Name", "DefaultName", "Status", "DocPrefix"})
        field(c);
    u.Set("DTODate", vt_Text(stamp.date));
    u.Set("DTOTime", vt_Text(stamp.time));
    u.Set("DTOUser", vt_Text(stamp.user));
    u.Set("DTOMacID", vt_Text(stamp.macID));
    for (const char* c : {"TillMessage", "SealNo", "SealSecurity", "DefaultFloat", "ReliefTill", "ReturnTill",
                          "AdminTill", "TellerTill", "SysLock", "ParkSalesOnly", "ParkSalesMaxLimit", "OffLineTill",
                          "ReturnVouchers", "COFTillNo", "CashDevice", "ExpressTill", "ExpressStatus",
                          "ExpressCallTime", "ExpressCallTill"})
        field(c);
    u.Where("RecID", vt_Integer(recID));
    const QString status = v.Text("Status");
    // Validation saw the till as it was loaded; this condition catches an opening since then. The
    // update then changes no row, the status stays "O", and tm_SaveTill finds the mismatch when it
    // reads the row back.
    if (status == QLatin1String("C") || status == QLatin1String("B"))
        u.WhereCondition("CashupNo = " + vt_Integer(0));
    return u.Text();
}

QStringList tm_ChangedRunningColumns(const TTillRow& v, const TTillRow& loaded)
{
    QStringList changed;
    for (const QString& c : tm_RunningColumns())
        if (!sameValue(c, v.Text(c), loaded.Text(c)))
            changed << c;
    return changed;
}

QString tm_UpdateTillValues(const TTillRow& v, const TTillRow& loaded, int recID)
{
    const QStringList changed = tm_ChangedRunningColumns(v, loaded);
    // An update needs at least one column to set, so the empty text means there is nothing to
    // queue.
    if (changed.isEmpty())
        return {};
    TUpdateSQL u("POSTillMaster");
    for (const QString& c : changed)
        u.Set(c, literal(v, c));
    u.Where("RecID", vt_Integer(recID));
    // One moved value holds back the whole update. With Cash loaded as 100.00 and typed as 120.00,
    // a sale that brings it to 150.00 makes the update match no row, and tm_SaveTill then reads
    // 150.00 where it expects 120.00.
    for (const QString& c : changed)
        u.WhereCondition(stillHolds(c, loaded));
    return u.Text();
}

TTillSave tm_SaveTill(const TTillEntry& entry)
{
    const TTillStamp stamp = TTillStamp::Now();
    TTillSave out;
    if (entry.function == 1) {
        // The number is checked in the insert's unit of work: the check's
        // lock holds until the insert ends, so two workstations adding one
        // till number cannot both pass.
        const QString sql = "SELECT RecID FROM POSTillMaster  WHERE CO = " + sql_Quote(xCO) +
                            "   AND Branch = " + sql_Quote(xBranch) + "   AND upper(trim(TillNo)) = upper(trim(" +
                            sql_Quote(entry.values.Text("TillNo")) + "))";
        // Tells apart the two ways in which ok can be false: a duplicate becomes Refused, and
        // anything else keeps the default Failed.
        bool duplicate = false;
        // The insert is queued before the check but goes ahead only if the callback returns true.
        // Because the lookup trims and uppercases both sides, "a1 " clashes with an existing "A1".
        sg_AddSQL(tm_InsertTill(entry.values, stamp), QStringLiteral("NEW"));
        const bool ok = qor_ExecSQL_Checked(1, [&](TUnitOfWork& uow) {
            duplicate = sld_CheckDuplicates(uow, sql, QStringLiteral("POSTillMaster"));
            return !duplicate;
        });
        if (ok) {
            out.result = TTillSaveResult::Saved;
        } else if (duplicate) {
            out.result = TTillSaveResult::Refused;
            out.refusal = QStringLiteral("Duplicate Till Number Entered");
            out.focus = QStringLiteral("TillNo");
        }
        return out;
    }
    // Outside the update-values mode the list stays empty, so running values that differ in the
    // entry are neither stored nor audited.
    const QStringList changed =
        entry.valuesMode ? tm_ChangedRunningColumns(entry.values, entry.loaded) : QStringList();
    // The audit rows of the changed running values, made before anything
    // runs so that a refused audit row stops the save.
    QStringList audits;
    for (const QString& c : changed) {
        // The audit fields are globals, so each column starts with a fresh set, and its finished
        // SQL is copied out of audReturnSQL before the next round.
        sa_InitAudit();
        audBranch = xBranch;
        audFormCode = QStringLiteral("POS010A");
        audAccount = entry.values.Text("TillNo");
        audFieldName = c;
        audFieldDesc = "Till Values : " + c;
        audOldText = entry.loaded.Text(c);
        audNewText = entry.values.Text(c);
        // Amounts are recorded as numbers too, and their texts are formatted again so that old and
        // new look alike however the new one was typed. Whole numbers and the unlock key keep
        // their plain text.
        if (!kIntegers.contains(c, Qt::CaseInsensitive) && tm_AmountColumns().contains(c, Qt::CaseInsensitive)) {
            audOldValue = entry.loaded.Amount(c);
            audNewValue = entry.values.Amount(c);
            audOldText = sg_FormatAmount(audOldValue);
            audNewText = sg_FormatAmount(audNewValue);
        }
        if (!sa_GenerateAuditSQL()) {
            out.result = TTillSaveResult::Refused;
            out.refusal = audErrorMsg;
            return out;
        }
        audits << audReturnSQL;
    }

    // The two updates write separate columns, so the conditions of the second still compare with
    // what the tills stored and not with what the first has just written.
    sg_AddSQL(tm_UpdateTillSettings(entry.values, entry.recID, stamp), QStringLiteral("NEW"));
    if (!changed.isEmpty())
        sg_AddSQL(tm_UpdateTillValues(entry.values, entry.loaded, entry.recID), QString());
    const QString read = "SELECT * FROM POSTillMaster WHERE RecID = " + vt_Integer(entry.recID);
    bool refused = false;
    const QString status = entry.values.Text("Status");
    // An update whose conditions match no row is not an error, so success is judged from the row
    // read back within the transaction. Returning false undoes the whole batch, including settings
    // that did take effect when only the values update missed.
    const bool ok = qData->qor_ExecSQL_ReadExec(1, read, [&](const TRowImage& row, QStringList& statements) {
        // A column that the row image lacks reads as empty, which fails the check unless the
        // expected value is empty or zero too.
        auto text = [&](const QString& c) {
            const int i = row.IndexOf(c);
            return i < 0 ? QString() : row.Texts.at(i);
        };
        // The settings took effect, and every changed value holds what was
        // typed; otherwise the till changed under the editor.
        bool held = row.Found && text("Status") == status;
        // Compared by kind and not as plain text, since a typed "120" may come back as "120.00".
        for (const QString& c : changed)
            held = held && sameValue(c, text(c), entry.values.Text(c));
        if (!held) {
            refused = true;
            return false;
        }
        // The audit rows join the batch only after the check, so they are stored together with the
        // change or not at all.
        statements << audits;
        return true;
    });
    if (ok) {
        out.result = TTillSaveResult::Saved;
    } else if (refused) {
        out.result = TTillSaveResult::Refused;
        out.refusal = QStringLiteral("Till changed since it was loaded : nothing was saved, the values are reloaded");
    }
    return out;
}
