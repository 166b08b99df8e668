/*
 * Takes a user code, a password and a database entry through to a loaded session, or refuses them
 * with a message. The steps run in a fixed order, because each one reads globals set by the one
 * before: connect to the company database, check the user, check the right to the company and
 * branch, load the session data, check the module. The sli variables carry the request between the
 * steps and the x variables hold the resulting session. A step ends the sequence by returning
 * false or by letting an EQorError pass through. Loading only notes an accounting period that
 * needs opening, and the write itself waits until the module check has passed.
 */
#include "SysLogIn.h"

#include "DataUCMN.h"
#include "DataUQOR.h"
#include "DataUTIL.h"
#include "SysComms.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadAccess.h"
#include "SysLoadData.h"
#include "SysLoadParams.h"
#include "SysLogInControl.h"
#include "SysMessages.h"
#include "SysOverride.h"
#include "SysReleaseNotes.h"
#include "SysSession.h"
#include "HttpTransport.h"
#include "SysSQLBuild.h"
#include "SysServerDate.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace qor {
// The request being worked on, shared by all steps. sliCO and sliBranch first receive the defaults
// of the database entry and are then replaced by the caller's pair if both were given.
// sliUserDefCO and sliUserDefBranch come from the user's own row and serve only the till lookup.
QString sliUserCode, sliPassword, sliCO, sliBranch, sliUserDefCO, sliUserDefBranch;
int sliDBRecID = 0;
} // namespace qor

using namespace qor;

namespace {

const QString kUnit = QStringLiteral("SysLogIn");
// Failed service log-ins are counted and locked like supervisor codes.
const QString kServiceTries = QStringLiteral("SERVICE");

// The period that today's log-in found not yet opened; it is opened only
// once the user's right to the module has been confirmed.
int g_periodToOpen = 0;

// Returns false so that a caller can mark the failure and leave in one statement. It leaves
// xErrMessage alone, so the reason has to be set before it is called.
bool refused()
{
    xLoginResult = QStringLiteral("1");
    return false;
}

void loginMessageBox(const QString& text)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("MESSAGEBOX");
    r.Fields.insert("xTitle", "Log-in Process");
    r.Fields.insert("xMessage", text);
    r.Fields.insert("Icon", "ERROR");
    dlg_Show(r);
}

// A read on the company connection; a failure is reported on the error
// screen and passed on.
void openCompany(TQuery& q, const QString& errorNo, const QString& message, const QString& prg,
                 const QString& routine)
{
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(errorNo, message + "\r" + e.Message, prg, routine);
        // Rethrown so that no caller goes on to test Eof on a query that did not open.
        throw;
    }
}

// Reads a column as text, flags included, which is why they are compared with strings such as "Y"
// or "A" throughout.
QString field(const TQuery& q, const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsString(); }

} // namespace

// ------------------------------------------------------------------ service accounts

QString sli_ScrambleUserCode(const QString& userCode)
{
    // Trimming and capitals come before the hash, so " abc " and "ABC" give the same 64 lower-case
    // hex characters. The owner_sid values in SysConfigS have to be made in the same way or the
    // lookup in sli_VerifyUser finds nothing.
    return QString::fromLatin1(
        QCryptographicHash::hash(userCode.trimmed().toUpper().toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString sli_ServiceCode(const QString& accountNo)
{
    // Characters that change with the business date and the program
    // version, signed with the installation's own service key, then the
    // account's number. Without a key no service code exists.
    if (xServiceKey.trimmed().isEmpty())
        return QString();
    // The date and the version are both part of the signed text, so a code worked out for one day
    // or one version does not match on another.
    const QByteArray mac = QMessageAuthenticationCode::hash((sg_GetDate(0) + "|" + xEXEVersion).toUtf8(),
                                                            xServiceKey.toUtf8(), QCryptographicHash::Sha256);
    // Only the hex part is put in capitals and the account number follows it trimmed but otherwise
    // unchanged. sli_VerifyUser compares with regard to case, so the code must be typed exactly in
    // this form.
    return QString::fromLatin1(mac.toHex().left(kServiceCodeChars)).toUpper() + accountNo.trimmed();
}

// ------------------------------------------------------------------ log-in sequence

bool sli_LogIn(const QString& userCode, const QString& password, int dbRecID, const QString& co,
               const QString& branch)
{
    // One business date for the whole sequence, read from the server once.
    TServerDateScope oneDate;
    xErrMessage.clear();
    // Starts as "0" and becomes "1" only through refused(). An EQorError thrown by a step bypasses
    // that, which is why sli_SilentLogIn sets the value in its own catch.
    xLoginResult = QStringLiteral("0");
    // Tabs and other white space around a typed code are no part of it.
    sliUserCode = userCode.trimmed();
    sliPassword = password;
    sliDBRecID = dbRecID;
    sliUserDefCO.clear();
    sliUserDefBranch.clear();
    sliCO.clear();
    sliBranch.clear();
    g_periodToOpen = 0;

    // A till connection that is already open is used again.
    if (!tData->CorvaneTILL.Connected())
        tData->ConnectDB_TIL();
    // Every business date is read in the installation's zone: one the server
    // does not know stops here, before any of those reads.
    const QString zoneRefusal = cmn_TimeZoneRefusal();
    if (!zoneRefusal.isEmpty()) {
        xErrMessage = zoneRefusal;
        return refused();
    }
    // Has to run before anything that uses the company connection, since it opens it. It also
    // fills sliCO and sliBranch with defaults, so the caller's choice can only be applied
    // afterwards.
    if (!sli_GetCompanySettings())
        return refused();
    slic_CheckDBVersions();
    xSPID = qData->QOR_GetSPID();
    // The company being logged into decides the user's group too.
    if (!co.trimmed().isEmpty() && !branch.trimmed().isEmpty()) {
        // Taken only as a pair: with just a company or just a branch given, both defaults stay, so
        // the two never come from different sources.
        sliCO = co;
        sliBranch = branch;
    }
    if (!sli_VerifyUser())
        return refused();
    if (!sli_VerifyUserCompany())
        return refused();
    // Reads by xCO and xBranch, which sli_VerifyUserCompany has just set.
    if (!sli_LoadSession())
        return refused();
    // MNU, SYS and TSH go through without a rights check; for every other module code a refusal
    // here comes before the log-in opens a period or sends messages.
    if (xModCode != "MNU" && xModCode != "SYS" && xModCode != "TSH" &&
        !sfqor_CheckUserAccess(xModCode, xModuleAccessNo, "N")) {
        xErrMessage = QStringLiteral("Access DENIED to this Module");
        return refused();
    }
    // Only now, with the user's right confirmed, may the log-in write.
    if (g_periodToOpen != 0) {
        // Fails when no earlier period is defined or when the update fails, and both end the
        // log-in with the same message.
        if (!sli_OpenPeriod(g_periodToOpen)) {
            xErrMessage = "Accounting Period for : " + sg_GetDate(0) + " is NOT OPEN";
            xErrCode = 1;
            return refused();
        }
        g_periodToOpen = 0;
    }
    sg_WriteSession(QStringLiteral("DBDisplayName"), xDBDisplayName);
    xCustomerID = rn_ReadCustomerID();
    // For example, company "01 ", branch "002" and user "ANNA" give "01-002-ANNA".
    xSessionName = xCO.trimmed() + "-" + xBranch.trimmed() + "-" + xUserCode;
    // The result is ignored on purpose of flow: false also means that nobody has a birthday today,
    // and the log-in stands either way. An EQorError from its query would still pass through to
    // the caller.
    sli_Process_Birthday_SMSs();
    return true;
}

// Turns an EQorError into the same outcome as a refusal: false, xLoginResult "1" and the error
// text in xErrMessage. Callers need only test the result, though exceptions of other types still
// pass through.
bool sli_SilentLogIn(const QString& userCode, const QString& password, int dbRecID, const QString& co,
                     const QString& branch)
{
    TSilentDialogs silent;
    bool ok = false;
    try {
        ok = sli_LogIn(userCode, password, dbRecID, co, branch);
    } catch (const EQorError& e) {
        xLoginResult = QStringLiteral("1");
        xErrMessage = e.Message;
        return false;
    }
    return ok;
}

// Offers the reader's dialog when device "01" or "02" is active, and falls back to the password
// dialog on any answer but "OK", including when no reader dialog was shown and the result is still
// empty. The end of day check runs only after one of the two has answered "OK".
bool slif_LogIn()
{
    QString result;
    if (xBDActive == "Y" && (xBDDeviceCode == "01" || xBDDeviceCode == "02")) {
        TDialogRequest r;
        r.Kind = xBDDeviceCode == "01" ? QStringLiteral("CMN999C") : QStringLiteral("CMN999D");
        // Without a reader's screen the password screen follows.
        if (dlg_CanShow(r.Kind))
            result = dlg_Show(r).Result;
    }
    if (result != "OK") {
        TDialogRequest r;
        r.Kind = QStringLiteral("CMN999");
        result = dlg_Show(r).Result;
        if (result != "OK")
            return false;
    }
    End_Of_Day_Check();
    return true;
}

// Looks a database entry up by its display name and copies it to the x globals without connecting
// to it. When no row matches, the globals keep their earlier values.
bool VerifyDatabase(const QString& displayName)
{
    TQuery q(QStringLiteral("VerifyDatabase"), &cData->CorvaneCommon);
    q.SQL << "SELECT * FROM vcSettings " << " WHERE DisplayName = " + sql_Quote(displayName);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("900002", "SQL Error on Table: vcSettings\r" + e.Message, "CMN999", "VerifyDatabase");
        throw;
    }
    if (q.Eof())
        return false;
    xDBDBase = field(q, "DBDBase");
    xDBDisplayName = field(q, "DisplayName");
    xDBRecID = q.FieldByName("RecID").AsInteger();
    xConnectorCO = field(q, "DBConnector");
    xReportPath = field(q, "VReportPath");
    xSvrCat = field(q, "SvrCatCode");
    return true;
}

// Reads the database entry numbered sliDBRecID, publishes its connection settings and connects the
// company database with them. Finding the row is not enough for success: the final result is that
// of the connection.
bool sli_GetCompanySettings()
{
    TQuery& q = cData->vcLoadQuery1;
    // This query object belongs to cData and outlives the call, so earlier results and parameters
    // have to be removed before it gets new SQL.
    q.Close();
    q.Params.clear();
    q.SQL = QStringList{"SELECT * FROM vcSettings ", " WHERE RecID = " + sql_Quote(QString::number(sliDBRecID)) + "::integer"};
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("500004", "SQL Error on Table: vcSettings\r" + e.Message, kUnit, "sli_GetCompanySettings");
        xErrMessage = "SQL Error read table : vcSettings\r" + e.Message;
        throw;
    }
    if (q.Eof()) {
        xErrMessage = "Database Settings NOT FOUND for : " + xDBDBase;
        q.Close();
        return false;
    }
    xDBRecID = q.FieldByName("RecID").AsInteger();
    xDBDisplayName = field(q, "DisplayName");
    xConnectorCO = field(q, "DBConnector");
    xDBHost = field(q, "DBHost");
    xDBDBase = field(q, "DBDBase");
    xDBUser = field(q, "DBUser");
    xDBPswd = field(q, "DBPswd");
    xDBOnAzure = field(q, "DBOnAzure");
    sliCO = field(q, "DefCO");
    sliBranch = field(q, "DefBranch");
    // All values have been copied to globals by now, so the query is not needed for connecting.
    q.Close();
    return qData->ConnectDB_QOR(xConnectorCO, xDBHost, xDBDBase, xDBUser, xDBPswd, xDBOnAzure);
}

// Decides who the user is and whether the password fits, then publishes the user's settings. The
// user row is found first, then its group, then the lock and the password are tested, and the
// status last. xUserGroup and the group's settings are already set before the password test, while
// xUserCode and the rest of the user's fields change only after every test has passed.
bool sli_VerifyUser()
{
    // Service accounts, listed by their scrambled user code.
    xServiceUserCode.clear();
    // Both service globals are emptied first, so a service log-in made earlier in the same run
    // does not carry over to the next user.
    xServiceCode.clear();
    {
        TQuery q(QStringLiteral("ServiceAccounts"), &qData->Corvane);
        q.SQL << "SELECT owner_no FROM SysConfigS WHERE owner_sid = " + sql_Quote(sli_ScrambleUserCode(sliUserCode));
        openCompany(q, "999999", "SQL Error reading Table: SysConfigS", kUnit, "sli_VerifyUser");
        if (!q.Eof()) {
            const QString code = sli_ServiceCode(q.Fields(0).AsString());
            // An empty code means that the installation has no service key. The account is then
            // treated like an ordinary user and needs the password of its SysUser row.
            if (!code.isEmpty()) {
                xServiceUserCode = sliUserCode;
                xServiceCode = code;
            }
        }
    }

    // A typed code is compared trimmed and in capitals on both sides; the
    // row stored exactly as typed wins over one that differs in case.
    TQuery user(QStringLiteral("SysUser"), &qData->Corvane);
    // The comparison in ORDER BY is true for an exact match and sorts first because of DESC; RecID
    // settles the rest. With rows "Anna" and "ANNA", typing "ANNA" picks the second, while "anna"
    // matches neither exactly and picks the lower RecID.
    user.SQL << "SELECT * FROM SysUser "
             << " WHERE upper(trim(UserCode)) = upper(trim(" + sql_Quote(sliUserCode) + "))"
             << " ORDER BY (UserCode = " + sql_Quote(sliUserCode.trimmed()) + ") DESC, RecID LIMIT 1";
    // A failing read of the user, group or till table ends in false after the error screen, unlike
    // the reads made through openCompany, which throw.
    try {
        user.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error reading Table: SysUser\r" + e.Message, kUnit, "sli_VerifyUser");
        return false;
    }
    if (user.Eof()) {
        xErrMessage = QStringLiteral("The User Code is INVALID");
        return false;
    }
    xUserGroup = field(user, "UserGroup");

    // The group of the company being logged into: the caller's company when
    // one was given, else the database entry's default.
    TQuery group(QStringLiteral("SysUserGroup"), &qData->Corvane);
    group.SQL << "SELECT * FROM SysUserGroup " << " WHERE CO = " + sql_Quote(sliCO)
              << " AND UserGroup = " + sql_Quote(xUserGroup);
    try {
        group.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error reading Table: SysUserGroup\r" + e.Message, kUnit, "sli_VerifyUser");
        return false;
    }
    if (group.Eof()) {
        xErrMessage = "User Group : [" + sliCO + "] " + xUserGroup + " for User : " + sliUserCode + " WAS NOT FOUND";
        return false;
    }
    xAllowViewCost = field(group, "AllowViewCost");
    xAllowViewProfit = field(group, "AllowViewProfit");
    // These two columns may be absent from the table, so their existence is tested first; without
    // them the values are empty and 0.
    xPswdExp = group.FieldExists("PswdExp") ? field(group, "PswdExp") : QString();
    xPswdExpDays = group.FieldExists("PswdExpDays") ? group.FieldByName("PswdExpDays").AsInteger() : 0;

    const bool service = !xServiceUserCode.trimmed().isEmpty();
    if (service && ovr_CodeLocked(kServiceTries, sliUserCode)) {
        // Too many wrong service codes this run: refused unseen.
        ovr_AuditFailure(sliCO, sliBranch, kUnit, sliUserCode, QStringLiteral("Service code locked"),
                         QStringLiteral("Service log-in"));
        xErrMessage = QStringLiteral("The User Code is LOCKED after too many failed attempts - try again later");
        loginMessageBox(xErrMessage);
        return false;
    }
    // For a service account the calculated code takes the place of UserPswd, which is then not
    // accepted. The comparison is exact, with only the typed text trimmed.
    const QString expected = service ? xServiceCode : field(user, "UserPswd");
    if (expected != sliPassword.trimmed()) {
        if (service) {
            ovr_NoteFailure(kServiceTries, sliUserCode);
            ovr_AuditFailure(sliCO, sliBranch, kUnit, sliUserCode, QStringLiteral("Service code INVALID"),
                             QStringLiteral("Service log-in"));
        }
        xErrMessage = QStringLiteral("Password INVALID");
        loginMessageBox(QStringLiteral("Password is INVALID"));
        return false;
    }
    if (service)
        ovr_NoteSuccess(kServiceTries, sliUserCode);
    // Comes after the password test, so the message about an inactive user appears only when the
    // password was right. Any status other than "A" is refused.
    if (field(user, "Status") != "A") {
        loginMessageBox(QStringLiteral("The User as marked as INACTIVE"));
        return false;
    }

    // Takes the spelling stored in the row, not the typed one, so that later lookups by xUserCode
    // match: typing "anna" for the row "ANNA" continues as "ANNA".
    xUserCode = xRightsUserCode = field(user, "UserCode");
    xUserName = field(user, "UserName");
    xUserPswd = sliPassword;
    // Replaces the group's values read above, so the user's own row has the last word on viewing
    // cost and profit.
    xAllowViewCost = field(user, "AllowViewCost");
    xAllowViewProfit = field(user, "AllowViewProfit");
    xPswdDate = field(user, "PswdDate");
    xDefWH = field(user, "DefWH");
    xDefAccount = field(user, "DefAccount");
    xDefTillNo = field(user, "DefTillNo");
    xUserEMail = field(user, "EMail");
    xSupervisor = field(user, "Supervisor");
    xSuperCardNo = field(user, "SuperCardNo");
    xAllowCash = field(user, "AllowCash");
    xAllowCheques = field(user, "AllowCheques");
    xAllowCreditCards = field(user, "AllowCreditCards");
    xAllowVouchers = field(user, "AllowVouchers");
    xAllowTransfers = field(user, "AllowTransfers");
    xAllowTenderType1 = field(user, "AllowTenderType1");
    xAllowTenderType2 = field(user, "AllowTenderType2");
    xAllowTenderType3 = field(user, "AllowTenderType3");
    xAllowTenderType4 = field(user, "AllowTenderType4");
    xTenderType1 = field(user, "TenderType1");
    xTenderType2 = field(user, "TenderType2");
    xTenderType3 = field(user, "TenderType3");
    xTenderType4 = field(user, "TenderType4");
    xDefaultPrinter = field(user, "DefaultPrinter");
    if (xDefaultPrinter.isEmpty())
        xDefaultPrinter = QStringLiteral("Generic / Text Only");
    sliUserDefCO = field(user, "DefCO");
    sliUserDefBranch = field(user, "DefBranch");
    // Emptied before the lookup, since a user without a matching till would otherwise keep the
    // till of whoever logged in before.
    xCOFTillNo.clear();
    xCOFTillName.clear();
    if (xDefTillNo.trimmed().isEmpty())
        xDefTillNo = QStringLiteral("999");

    // Searched in the user's default company and branch, not in the ones being logged into.
    // Finding no row is no failure and leaves the two till globals empty.
    TQuery till(QStringLiteral("POSCOFTillMst"), &qData->Corvane);
    till.SQL << "SELECT * FROM POSCOFTillMst " << " WHERE CO = " + sql_Quote(sliUserDefCO)
             << " AND Branch = " + sql_Quote(sliUserDefBranch) << " AND VisUser = " + sql_Quote(xUserCode);
    try {
        till.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCOFTillMst :-\r" + e.Message, "MAIN000", "Get_CashOffice_Data");
        return false;
    }
    if (!till.Eof()) {
        xCOFTillNo = field(till, "COFTillNo");
        xCOFTillName = field(till, "Name");
    }
    return true;
}

// Confirms that the user has a SysUserComp row for exactly this company and branch, and only then
// makes them the session's xCO and xBranch. Module UTL takes the requested pair without this check
// and leaves xLookupCO and xLookupBranch as they were.
bool sli_VerifyUserCompany()
{
    if (xModCode == "UTL") {
        xCO = sliCO;
        xBranch = sliBranch;
        return true;
    }
    TQuery q(QStringLiteral("SysUserComp"), &qData->Corvane);
    q.SQL << "SELECT * FROM SysUserComp " << " WHERE UserCode = " + sql_Quote(xUserCode)
          << " AND CO = " + sql_Quote(sliCO) << " AND Branch = " + sql_Quote(sliBranch);
    openCompany(q, "999999", "SQL Error reading Table: SysUserComp", kUnit, "sli_VerifyUserCompany");
    if (q.Eof()) {
        xErrMessage = "This User is NOT Allowed Access to :-\rCompany : " + sliCO + " - Branch : " + sliBranch;
        return false;
    }
    // The values come from the row found, and lookups start out on the same company and branch.
    xCO = field(q, "CO");
    xBranch = field(q, "Branch");
    xLookupCO = xCO;
    xLookupBranch = xBranch;
    return true;
}

// Builds the row that marks an employee's message as dealt with for the day. The birthday query
// counts rows by company, branch, employee, TranDate and TxTp "POSEMP", so these values must stay
// in step with its join, or the same employee would be messaged again at the next log-in.
QString sli_BirthdayLogSQL(const QString& emplNo, const QString& cellPhone, const QString& idNo)
{
    TInsertSQL s(QStringLiteral("EMPTxans"));
    s.Add("CO", vt_Text(xCO));
    s.Add("Branch", vt_Text(xBranch));
    s.Add("EmplNo", vt_Text(emplNo));
    s.Add("TranDate", vt_Text(sg_GetDate(0)));
    s.Add("TxTp", vt_Text("POSEMP"));
    s.Add("Details", vt_Text(cellPhone));
    s.Add("Reference", vt_Text(idNo));
    s.Add("DrCr", vt_Text(QString()));
    s.Add("Amount", vt_Amount(0));
    return s.Text();
}

// Sends a message to each employee of the branch whose birthday is today and who has no log row
// for the day yet. Returns false when there is no birthday or a log row cannot be written,
// otherwise true, even if some messages failed.
bool sli_Process_Birthday_SMSs()
{
    const QString day = sg_GetDate(0);
    TQuery q(QStringLiteral("Birthdays"), &qData->Corvane);
    // Characters 6 to 10 of a date such as "2024-03-15" are "03-15", so the year of birth plays no
    // part. The date and type of the log row are tested in the join and not in WHERE, which keeps
    // employees without a log row in the result with a count of 0.
    q.SQL << "SELECT T0.EmplNo, T0.EmplName, T0.BirthDate, T0.IDNo, T0.Telephone, T0.CellPhone,"
          << " COUNT(T1.EmplNo) AS SMSSent" << " FROM EMPMaster T0" << " LEFT OUTER JOIN EMPTxans T1"
          << " ON T1.CO = T0.CO" << " AND T1.Branch = T0.Branch" << " AND T1.EmplNo = T0.EmplNo"
          << " AND T1.TranDate = " + sql_Quote(day) << " AND T1.TxTp = " + sql_Quote("POSEMP")
          << " WHERE T0.CO = " + sql_Quote(xCO) << " AND T0.Branch = " + sql_Quote(xBranch)
          << " AND SUBSTRING(T0.BirthDate, 6, 5) = SUBSTRING(" + sql_Quote(day) + ", 6, 5)"
          << " GROUP BY T0.EmplNo, T0.EmplName, T0.BirthDate, T0.IDNo, T0.Telephone, T0.CellPhone"
          << " ORDER BY EmplName";
    openCompany(q, "999999", "SQL Error on Table: [EMPMaster] :-", kUnit, "sli_Process_Birthday_SMSs");
    if (q.Eof())
        return false;

    // The messages hold the log-in up for the birthday budget at most: every
    // request ends within it, and employees not reached in time are tried
    // at the next log-in.
    THttpTimeBudget budget(sli_BirthdayBudgetMs());
    QStringList failures;
    for (; !q.Eof(); q.Next()) {
        if (budget.Expired())
            break;
        if (q.FieldByName("SMSSent").AsInteger() != 0)
            continue;
        // The sms globals are both input and result of the sending call, so they are reset for
        // each employee before the new values go in.
        syssms_Clear_SMS_Params();
        smsTxTp = QStringLiteral("POSEMP");
        smsAccount = field(q, "EmplNo");
        smsAccName = field(q, "EmplName");
        smsTranDate = field(q, "BirthDate");
        syssms_Process_TxTp_SMS();
        if (smsFailedCount > 0)
            failures << field(q, "EmplName").trimmed() + " (" + field(q, "EmplNo").trimmed() + "):\r" + smsErrorText;
        // Logged once it reached someone, or when every recipient refused it
        // for a reason of its own (not for want of time): the message then
        // goes once a day, whatever failed.
        if (smsSentCount == 0 && (smsFailedCount == 0 || budget.Expired()))
            continue;
        // With one sent and two failed the employee is logged. With none sent and two failed the
        // row is written only if time was left; once the budget has run out it is skipped, and the
        // employee is tried again at the next log-in. Nothing sent and nothing failed is skipped
        // as well.
        sg_AddSQL(sli_BirthdayLogSQL(field(q, "EmplNo"), field(q, "CellPhone"), field(q, "IDNo")), "NEW");
        // Written before the next employee is handled, so stopping midway does not lose the record
        // of messages already sent. A failed write returns at once, without the closing warning
        // about failures.
        if (!qData->qor_ExecSQL(1))
            return false;
    }
    if (!failures.isEmpty())
        sg_ShowWarning("Birthday messages could NOT be sent to :-\r" + failures.join("\r"), 0);
    return true;
}

// Converts the setting from seconds to milliseconds, so "2.5" gives 2500 and "0" gives no time at
// all. Empty, unreadable or negative values and those above 600 give 5000.
qint64 sli_BirthdayBudgetMs()
{
    bool ok = false;
    const double seconds = xBirthdaySMSSeconds.trimmed().toDouble(&ok);
    if (!ok || !(seconds >= 0) || seconds > 600)
        return 5000;
    return qint64(seconds * 1000);
}

// ------------------------------------------------------------------ session loading

bool sli_LoadSession()
{
    // Evaluated from left to right and stopped at the first failure. The order matters: the branch
    // is read with the xCO of the company row, and the period and shared branches with the values
    // settled before them.
    if (!sli_LoadCompany() || !sli_LoadBranch() || !sli_GetPeriod() || !sli_SharedBranches())
        return false;
    // Has to follow the company and branch loads, because it may replace the company's name,
    // address and bank details with those of the branch.
    sli_LoadSessionParams();
    sli_LoadVisProgs();
    return true;
}

// Fills the company globals from the row for xCO and takes over the code as stored there. The
// name, address and bank details set here can still be replaced in sli_LoadSessionParams.
bool sli_LoadCompany()
{
    TQuery q(QStringLiteral("SysCompany"), &qData->Corvane);
    q.SQL << "SELECT * FROM SysCompany " << " WHERE CO = " + sql_Quote(xCO);
    openCompany(q, "999999", "SQL Error on Table: SysCompany:", kUnit, "sli_LoadCompany");
    if (q.Eof()) {
        xErrMessage = "Company Data NOT FOUND for Company: " + xCO;
        return false;
    }
    xCO = field(q, "CO");
    xCOName = field(q, "COName");
    xCOBusAddress1 = field(q, "COBusAddress1");
    xCOBusAddress2 = field(q, "COBusAddress2");
    xCOBusAddress3 = field(q, "COBusAddress3");
    xCOBusAddress4 = field(q, "COBusAddress4");
    xCOPhone = field(q, "COPhone");
    xCOFax = field(q, "COFax");
    xCOEMail = field(q, "COEMail");
    xCORegNo = field(q, "CORegNo");
    xCOVatNo = field(q, "COVatNo");
    xCOWebSite = field(q, "COWebSite");
    xCOBankName = field(q, "COBankName");
    xCOBranchName = field(q, "COBranchName");
    xCOBranchCode = field(q, "COBranchCode");
    xCOAccNo = field(q, "COAccNo");
    xCOAccName = field(q, "COAccName");
    return true;
}

// Reads the branch within xCO, so the same branch code in another company does not match. Its
// details are kept apart from the company's, ready for the parameter that puts them in the
// company's place.
bool sli_LoadBranch()
{
    TQuery q(QStringLiteral("SysBranch"), &qData->Corvane);
    q.SQL << "SELECT * FROM SysBranch " << " WHERE CO = " + sql_Quote(xCO) << " AND Branch = " + sql_Quote(xBranch);
    openCompany(q, "999999", "SQL Error on Table: SysBranch:", kUnit, "sli_LoadBranch");
    if (q.Eof()) {
        xErrMessage = "Branch Data NOT FOUND for Branch : [" + xCO + "] - " + xBranch;
        return false;
    }
    xBranch = field(q, "Branch");
    xBRName = field(q, "BRName");
    xBRShortName = field(q, "ShortName");
    xBRBusAddress1 = field(q, "BRBusAddress1");
    xBRBusAddress2 = field(q, "BRBusAddress2");
    xBRBusAddress3 = field(q, "BRBusAddress3");
    xBRBusAddress4 = field(q, "BRBusAddress4");
    xBRTel = field(q, "BRTel");
    xBRFax = field(q, "BRFax");
    xBREmail = field(q, "BREmail");
    xBRWebSite = field(q, "BRWebSite");
    // The registration and VAT number columns may be absent from the table, in which case the
    // values are left empty.
    xBRRegNo = q.FieldExists("BRRegNo") ? field(q, "BRRegNo") : QString();
    xBRVATNo = q.FieldExists("BRVATNo") ? field(q, "BRVATNo") : QString();
    xBranchType = field(q, "BranchType");
    xBranchCategory = field(q, "BranchCategory");
    xBRBankName = field(q, "BRBankName");
    xBRBranchName = field(q, "BRBranchName");
    xBRBranchCode = field(q, "BRBranchCode");
    xBRAccNo = field(q, "BRAccNo");
    xBRAccName = field(q, "BRAccName");
    return true;
}

// Finds the accounting period that contains the business date, with both end dates included, and
// sets xAP. Modules UTL and MNU accept a period in any state, and even a missing one; all others
// need it open and active, or never opened before.
bool sli_GetPeriod()
{
    const QString day = sg_GetDate(0);
    g_periodToOpen = 0;
    TQuery q(QStringLiteral("SYSAP"), &qData->Corvane);
    q.SQL << "SELECT * FROM SYSAP " << " WHERE CO = " + sql_Quote(xCO) << " AND FromDate <= " + sql_Quote(day)
          << " AND ToDate >= " + sql_Quote(day);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("500009", "SQL Error on Table: SYSAP :-\r" + e.Message, kUnit, "sli_GetPeriod");
        xErrCode = 1;
        throw;
    }
    const bool anyModule = xModCode == "UTL" || xModCode == "MNU";
    if (q.Eof()) {
        if (anyModule) {
            // Without a defined period the number is made from the date: "2024-03-15" gives 2024 *
            // 100 + 3 = 202403.
            xAP = day.left(4).toInt() * 100 + day.mid(5, 2).toInt();
            return true;
        }
        xErrMessage = "Accounting Period NOT Defined for Date : " + day;
        return false;
    }
    const int ap = q.FieldByName("AP").AsInteger();
    if (!anyModule) {
        const QString open = field(q, "APOpen"), active = field(q, "APActive");
        // Open and active both "Y" is used as it is. Open without active is refused, active
        // without open is refused as closed, and neither of them leaves the period waiting to be
        // opened.
        if (open != "Y") {
            // A period that has never been opened (neither open nor active)
            // is opened by the first log-in of its first day, once the user's
            // rights are confirmed. One that was active and has been closed
            // stays closed.
            if (active == "Y") {
                xErrMessage = "Accounting Period for : " + day + " is NOT OPEN";
                xErrCode = 1;
                return false;
            }
            // Only noted here, although xAP is set to it below; sli_LogIn does the opening after
            // the module check.
            g_periodToOpen = ap;
        } else if (active != "Y") {
            xErrCode = 1;
            xErrMessage = "Accounting Period for : " + day + " is NOT ACTIVE";
            return false;
        }
    }
    xAP = ap;
    return true;
}

// Marks the period as open and active for the current company. The previous period is looked up
// only to make sure that one exists, and it is not changed itself.
bool sli_OpenPeriod(int AP)
{
    const int previous = sld_GetPrevAP(AP, 1);
    if (previous == 0) {
        dlg_MessageBox("Accounting Periods NOT Defined for : " + QString::number(previous) + " and After", "ERROR");
        return false;
    }
    TUpdateSQL u(QStringLiteral("SYSAP"));
    // Both flags are set together because sli_GetPeriod demands both at the next log-in; with only
    // one of them set it would refuse the period.
    u.Set("APActive", vt_Text("Y"));
    u.Set("APOpen", vt_Text("Y"));
    u.Where("CO", vt_Text(xCO));
    u.Where("AP", vt_Integer(AP) + "::integer");
    sg_AddSQL(u.Text(), "NEW");
    return qData->qor_ExecSQL(1);
}

bool sli_SharedBranches()
{
    // The user's own branch is the default for all four, so a branch without a SysBRShare row
    // works on its own data. A row found below replaces all four.
    xSHSTK = xSHCRD = xSHDEB = xSHGLG = xBranch;
    TQuery q(QStringLiteral("SysBRShare"), &qData->Corvane);
    q.SQL << "SELECT * FROM SysBRShare " << " WHERE CO = " + sql_Quote(xCO) << " AND Branch = " + sql_Quote(xBranch);
    openCompany(q, "500007", "SQL Error on Table: SysBRShare", kUnit, "sli_SharedBranches");
    if (!q.Eof()) {
        xSHSTK = field(q, "SHSTK");
        xSHCRD = field(q, "SHCRD");
        xSHDEB = field(q, "SHDEB");
        xSHGLG = field(q, "SHGLG");
    }
    return true;
}

bool sli_LoadSessionParams()
{
    xDataChanged = false;
    // Parameters and access rights are loaded for the final company, branch and user before any
    // single value is asked for below.
    par_LoadParameters(xCO, xBranch);
    acc_LoadAccess(xCO, xBranch, xUserCode);

    const QString p40 = sfqor_GetParamValue("CO", 40).trimmed();
    // Accepts just one digit: "7" sets xCOParm40 to 7, while an empty value, "12" or "A" leaves it
    // unchanged.
    if (!p40.isEmpty() && p40.size() <= 1) {
        bool ok = false;
        const int v = p40.toInt(&ok);
        if (ok)
            xCOParm40 = v;
    }
    xCOParm30 = sfqor_GetParamValue("CO", 30);
    xCCYCode = sfqor_GetParamValue("CO", 32).trimmed();
    // Serves as the fallback name; sli_LoadCCYDetails replaces it when the currency code has a row
    // of its own.
    xCCYName = sfqor_GetParamValue("CO", 29).trimmed();
    xForeignCCY1 = sfqor_GetParamValue("CO", 80).trimmed();
    xForeignCCY2 = sfqor_GetParamValue("CO", 81).trimmed();
    xForeignCCY3 = sfqor_GetParamValue("CO", 82).trimmed();
    xForeignCCY4 = sfqor_GetParamValue("CO", 83).trimmed();
    xForeignCCY5 = sfqor_GetParamValue("CO", 84).trimmed();

    // The defaults are set anew at each log-in, so values of a company used earlier do not remain
    // when the parameters are blank.
    xGLGParm28 = QStringLiteral("N");
    xGLGParm29 = 4;
    xGLGParm30 = 0;
    if (const QString v = sfqor_GetParamValue("GLG", 28); !v.trimmed().isEmpty())
        xGLGParm28 = v;
    // Handles two numeric parameters alike through pointers to their globals. A value of "6" for
    // number 29 replaces the default 4, whereas blank or non-numeric text fails the conversion and
    // keeps it.
    for (auto [no, target] : {std::pair{29, &xGLGParm29}, std::pair{30, &xGLGParm30}}) {
        bool ok = false;
        const int v = sfqor_GetParamValue("GLG", no).trimmed().toInt(&ok);
        if (ok)
            *target = v;
    }
    if (!sfqor_GetParamValue("CO", 69).trimmed().isEmpty())
        sli_LoadDefaultBank();
    if (!xCCYCode.isEmpty())
        sli_LoadCCYDetails();
    // Stands after the default bank on purpose of order: when the parameter is "Y", the branch's
    // details replace both the company's own and those of the default bank, blank values included.
    if (sfqor_GetParamValue("BRANCH", 149) == "Y") {
        xCOName = xBRName;
        xCOBusAddress1 = xBRBusAddress1;
        xCOBusAddress2 = xBRBusAddress2;
        xCOBusAddress3 = xBRBusAddress3;
        xCOBusAddress4 = xBRBusAddress4;
        xCOPhone = xBRTel;
        xCOFax = xBRFax;
        xCOEMail = xBREmail;
        xCOWebSite = xBRWebSite;
        xCORegNo = xBRRegNo;
        xCOVatNo = xBRVATNo;
        xCOBankName = xBRBankName;
        xCOBranchName = xBRBranchName;
        xCOBranchCode = xBRBranchCode;
        xCOAccNo = xBRAccNo;
        xCOAccName = xBRAccName;
    }
    return true;
}

void sli_LoadDefaultBank()
{
    TQuery q(QStringLiteral("GLGBankMaster"), &qData->Corvane);
    q.SQL << "SELECT * FROM GLGBankMaster " << " WHERE CO = " + sql_Quote(xCO)
          << " AND BankCode = " + sql_Quote(sfqor_GetParamValue("CO", 69));
    openCompany(q, "999999", "SQL Error on Table: GLGBankMaster :-", kUnit, "sli_LoadDefaultBank");
    // An unknown bank code is no error, and the bank details from the company row stay in place.
    if (q.Eof())
        return;
    xCOBankName = field(q, "BankName");
    xCOBranchCode = field(q, "BranchCode");
    xCOAccNo = field(q, "BankAccNo");
}

// Looks up the name and symbol for xCCYCode. When the code is unknown it returns false, which the
// caller ignores, and the name taken from the parameter remains.
bool sli_LoadCCYDetails()
{
    TQuery q(QStringLiteral("SysCurrencyMst"), &qData->Corvane);
    q.SQL << "SELECT * FROM SysCurrencyMst " << " WHERE CCYCode = " + sql_Quote(xCCYCode);
    openCompany(q, "999999", "SQL Error on Table: SysCurrencyMst :-", kUnit, "sli_LoadCCYDetails");
    if (q.Eof())
        return false;
    xCCYName = field(q, "CCYName");
    xCCYSymbol = field(q, "CCYSymbol");
    return true;
}

// Rebuilds the list of program display names from the common database, not the company's. The list
// is emptied first so that a second log-in does not add every name again, and its order follows
// PgmName, although it holds DisplayName.
void sli_LoadVisProgs()
{
    xVisProgs.clear();
    TQuery q(QStringLiteral("vcMainMenu"), &cData->CorvaneCommon);
    q.SQL << "SELECT * FROM vcMainMenu " << "ORDER BY PgmName ";
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("500008", "SQL Error on Table: vcMainMenu\r" + e.Message, kUnit, "sli_LoadVisProgs");
        throw;
    }
    for (; !q.Eof(); q.Next())
        xVisProgs << field(q, "DisplayName");
}
