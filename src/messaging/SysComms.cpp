/*
 * Sends text messages for a transaction type: a run reads the matching rules, composes one message
 * per rule from its template and sends it to phone numbers read from the company database.
 * Everything passes through the globals of namespace qor: the caller's parameters go in, the
 * composed message, the counts and the error text come out, so one run must end before the next is
 * set up. The recipient readers answer false only when a query fails. A number that could not be
 * sent to is noted in g_sendFailures instead, and the run turns these notes into its error text.
 */
#include "SysComms.h"

#include "DataQuery.h"
#include "DataUCMN.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSendSMS.h"
#include "platform/Platform.h"
#include "SysSQLBuild.h"

#include <QStringList>

#include <cmath>

namespace qor {
QString smsTxTp, smsTxTpKey, smsMsgType, smsAccount, smsAccName, smsTranDate, smsUser, smsDocNo, smsRefNo,
    smsDetails;
double smsAmount = 0;
double smsBalance = 0;
int smsOTP = 0;
QString smsTxtHeader, smsTxtTrailer, smsMessage, smsErrorText;
// Both belong to the last run: syssms_Process_TxTp_SMS zeroes them at its start, while
// syssms_Clear_SMS_Params leaves them alone.
int smsSentCount = 0, smsFailedCount = 0;
}
using namespace qor;

namespace {

const QString kUnit = QStringLiteral("SysComms");

// Failures of the current run's sends, one line per number.
QStringList g_sendFailures;

void readError(const QString& table, const QString& routine, const EQorError& e)
{
    sg_ShowError("999999", "SQL Error on Table: " + table + " :-\r" + e.Message, kUnit, routine);
}

// Asks about the run, not about the rule being handled, and compares exactly: a lower-case "o" or
// an added blank makes it an ordinary run.
bool isOTPRun() { return smsMsgType == QLatin1String("O"); }

// Each occurrence by one blank, the value and one blank; the search goes on
// behind the inserted value, so a value holding its own placeholder stays.
void replacePlaceholder(QString& text, const QString& placeholder, const QString& value)
{
    // The blanks are added even where the template has its own: "Pay @Amount#now" with 12.50
    // becomes "Pay", two blanks, "12.50 now".
    const QString replacement = ' ' + value + ' ';
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(placeholder, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        text.replace(at, placeholder.size(), replacement);
        from = at + replacement.size();
    }
}

// ---- sending

void sendToRecipient(const QString& cellNo)
{
    // Clearing has to come before the two assignments below, which set up this one send.
    ssms_Clear_Send_Params();
    smsCellNo = cellNo;
    smsSendText = smsMessage;
    // Looked up for each number, so the choice of gateway is not kept in this unit. Any value but
    // "C", a blank one included, takes the form-post gateway.
    const bool viaRest = sfqor_GetParamValue("SYS", 238).trimmed() == QLatin1String("C");
    const bool sent = viaRest ? ssms_SendSMS_API() : ssms_SendSMS_HTTP();
    if (sent) {
        ++smsSentCount;
    } else {
        ++smsFailedCount;
        g_sendFailures << cellNo + ": " + smsSendError;
    }
}

// Records a one-time-PIN message for the number. The caller's own pending
// batch is kept aside and put back, so that nothing it queued is lost.
void syssms_Write_OTP(const QString& cellNo)
{
    // Must stay alive until the function returns, so that the insert below is queued and executed
    // while the caller's batch is set aside.
    const TSideBatch side;
    const QString date = sg_GetDate(0);
    TInsertSQL s(QStringLiteral("SysTxanOTP"));
    s.Add("CO", vt_Text(xCO));
    s.Add("Branch", vt_Text(xBranch));
    s.Add("TxTp", vt_Text(smsTxTp));
    s.Add("TxTpKey", vt_Text(smsTxTpKey));
    s.Add("Status", vt_Text("0"));
    // Stored as a plain number without leading zeros, just as @OTP# shows it in the message: 42
    // gives "42" in both places.
    s.Add("OTP", vt_Text(QString::number(smsOTP)));
    s.Add("CellNo", vt_Text(cellNo));
    s.Add("ReqDate", vt_Text(date));
    s.Add("ReqTime", vt_Text(sg_GetTime()));
    s.Add("ReqUser", vt_Text(xUserCode));
    s.Add("ReqMacID", vt_Text(xComputerName));
    s.Add("UpdDate", vt_Text(QString()));
    s.Add("UpdTime", vt_Text(QString()));
    s.Add("DocNo", vt_Text(QString()));
    // The row keeps the text as sent, so smsMessage must be composed before this method is called.
    s.Add("SMSMessage", vt_Text(smsMessage));
    sg_AddSQL(s.Text(), "NEW");
    // A failed write is reported by the data module; the message still goes.
    qData->qor_ExecSQL(1);
}

// ---- recipients

bool syssms_GetUsers(const QString& msgType, bool recordOTP)
{
    // All numbers are collected and the query is closed before the first send, because recording
    // and sending do database work of their own.
    QStringList numbers;
    try {
        TQuery q(QStringLiteral("smsRecipients"), &qData->Corvane);
        // The inner join drops entries whose user no longer exists in SysUser. A user listed twice
        // for the type gets the message twice.
        q.SQL << "SELECT T1.CellNo FROM SysUserSMS T0"
              << "INNER JOIN SysUser T1 ON T0.UserCode = T1.UserCode"
              << "WHERE T0.CO = " + sql_Quote(xCO) + " AND T0.Branch = " + sql_Quote(xBranch)
              << "AND T0.TxTp = " + sql_Quote(smsTxTp) + " AND T0.MsgType = " + sql_Quote(msgType)
              << "AND T1.CellNo <> '' ORDER BY T0.RecID";
        q.Open();
        for (; !q.Eof(); q.Next())
            numbers << q.FieldByName("CellNo").AsString();
        q.Close();
    } catch (const EQorError& e) {
        readError("SysUserSMS", "syssms_GetUsers", e);
        return false;
    }
    for (const QString& n : numbers) {
        // A number made of blanks counts neither as sent nor as failed.
        if (n.trimmed().isEmpty())
            continue;
        // Recorded before the send, so the row exists even when the gateway then refuses the
        // message.
        if (recordOTP)
            syssms_Write_OTP(n);
        sendToRecipient(n);
    }
    return true;
}

// The contacts of the run's account at the branch whose debtors this branch
// uses (its SHDEB share, else itself).
bool readContacts(const QString& flagColumn, const QString& routine, QStringList& numbers)
{
    // flagColumn goes into the statement as a bare column name, so callers pass only a fixed name,
    // never a value. Numbers are appended to the list, which the callers hand in empty.
    try {
        TQuery q(QStringLiteral("smsRecipients"), &qData->Corvane);
        // If branch B07 has SHDEB "B01", the contacts of B01 are read. If its SHDEB is blank or
        // null, or B07 has no share row, NULLIF and COALESCE lead back to B07 itself.
        q.SQL << "SELECT CellPhone FROM DEBContacts"
              << "WHERE CO = " + sql_Quote(xCO)
              << "AND Branch = COALESCE((SELECT NULLIF(TRIM(S.SHDEB), '') FROM SYSBRShare S WHERE S.CO = " +
                     sql_Quote(xCO) + " AND S.Branch = " + sql_Quote(xBranch) + " LIMIT 1), " + sql_Quote(xBranch) +
                     ")"
              << "AND Account = " + sql_Quote(smsAccount) + " AND " + flagColumn + " = 'Y'"
              << "ORDER BY PrtySeq, RecID";
        q.Open();
        for (; !q.Eof(); q.Next())
            numbers << q.FieldByName("CellPhone").AsString();
        q.Close();
        return true;
    } catch (const EQorError& e) {
        readError("DEBContacts", routine, e);
        return false;
    }
}

bool sysc_SendSMS_By_TxTp()
{
    QStringList numbers;
    if (!readContacts("SMSTxans", "sysc_SendSMS_By_TxTp", numbers))
        return false;
    for (const QString& n : numbers)
        if (!n.trimmed().isEmpty())
            sendToRecipient(n);
    return true;
}

bool sysc_SendOTP_By_TxTp()
{
    QStringList numbers;
    if (!readContacts("SMSOTP", "sysc_SendSMS_By_TxTp", numbers))
        return false;
    // Every row is sent to: a blank number is refused by the sender's check.
    for (const QString& n : numbers) {
        // Rules of type "N" are also selected in an ordinary run; the contacts then get the
        // message without a row in SysTxanOTP.
        if (isOTPRun())
            syssms_Write_OTP(n);
        sendToRecipient(n);
    }
    return true;
}

// The loyalty member whose card or cell number is the run's account gets
// the message, recorded in SysTxanOTP first.
bool processVIPMember(const QString& routine)
{
    bool found = false;
    QString cellNo;
    try {
        TQuery q(QStringLiteral("smsRecipients"), &qData->Corvane);
        // One person's card number may equal another's cell number; the row with the lowest RecID
        // then wins, and only that member is sent to.
        q.SQL << "SELECT Name, CellNo FROM POSVIPMembers"
              << "WHERE VIPCardNo = " + sql_Quote(smsAccount) + " OR CellNo = " + sql_Quote(smsAccount)
              << "ORDER BY RecID LIMIT 1";
        q.Open();
        if (!q.Eof()) {
            found = true;
            cellNo = q.FieldByName("CellNo").AsString();
        }
        q.Close();
    } catch (const EQorError& e) {
        readError("POSVIPMembers", routine, e);
        return false;
    }
    // An unknown card or number is no error: nothing is sent and the answer is still true.
    if (found) {
        // There is no isOTPRun() test here, so a member's message is recorded in an ordinary run
        // too, unlike one to a debtor's contact.
        syssms_Write_OTP(cellNo);
        sendToRecipient(cellNo);
    }
    return true;
}

// This and the next method do the same work; they differ only in the routine name shown when the
// read fails.
bool syssms_Process_VIPMember_SMS() { return processVIPMember("syssms_Process_VIPMember_SMS"); }
bool syssms_Process_VIPMember_OTP() { return processVIPMember("syssms_Process_VIPMember_OTP"); }

struct TSmsRule {
    QString MsgType, TxtHeader, TxtTrailer;
};

// The rules of the run: in a one-time-PIN run the types "O" and "N", else
// every type but "O"; in the order they were made.
bool syssms_GetTxTp(QList<TSmsRule>& rules)
{
    try {
        TQuery q(QStringLiteral("smsRules"), &qData->Corvane);
        // Outside a one-time-PIN run this also brings in "E" and unknown types;
        // syssms_Process_TxTp_SMS passes over them later.
        q.SQL << "SELECT * FROM SysTxanSMS"
              << "WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) +
                     " AND TxTp = " + sql_Quote(smsTxTp)
              << (isOTPRun() ? QStringLiteral("AND MsgType IN ('O', 'N')") : QStringLiteral("AND MsgType <> 'O'"))
              << "ORDER BY RecID";
        q.Open();
        for (; !q.Eof(); q.Next())
            rules << TSmsRule{q.FieldByName("MsgType").AsString().trimmed(), q.FieldByName("TxtHeader").AsString(),
                              q.FieldByName("TxtTrailer").AsString()};
        q.Close();
    } catch (const EQorError& e) {
        readError("SysTxanSMS", "syssms_GetTxTp", e);
        return false;
    }
    // Having no rule stops the run just as a failed read does, but without an error being shown.
    return !rules.isEmpty();
}

} // namespace

// ------------------------------------------------------------------ public

void syssms_Clear_SMS_Params()
{
    for (QString* s : {&smsTxTp, &smsTxTpKey, &smsMsgType, &smsAccount, &smsAccName, &smsTranDate, &smsDocNo,
                       &smsRefNo, &smsDetails, &smsTxtHeader, &smsTxtTrailer, &smsErrorText})
        s->clear();
    smsAmount = 0;
    smsBalance = 0;
    smsOTP = 0;
    // Set to the current user rather than emptied, so that @User# is filled even when the caller
    // does not set it.
    smsUser = xUserCode;
}

QString syssms_AmountText(double xAmount)
{
    // Infinity and NaN have no exponent part, so the splitting below would not work on them.
    if (!std::isfinite(xAmount))
        return QString::number(xAmount);
    // Also catches negative zero, which compares equal to 0.
    if (xAmount == 0)
        return QStringLiteral("0.00");
    const bool negative = xAmount < 0;
    const double a = std::fabs(xAmount);
    // Eight significant digits: d.dddddddE+x.
    const QString sci = QString::number(a, 'e', 7);
    // For 1234.5 the text is "1.2345000e+03", which gives exponent 3 and four integer digits. The
    // exponent is taken after rounding to eight digits, so 99999999.9 counts as nine digits and
    // shows as "1E8".
    const int ePos = int(sci.indexOf('e'));
    const int exponent = sci.mid(ePos + 1).toInt();
    // Seven digits leave room for one decimal (1234567.89 is rounded to 1234567.9 first), eight
    // for none. Amounts below 1 give zero or less and take the plain two-decimal branch.
    const int integerDigits = exponent + 1;
    QString text;
    if (integerDigits > 8) {
        QString mantissa = sci.left(ePos);
        // Drops zeros that carry nothing, then a point left bare: 150000000 goes from "1.5000000"
        // to "1.5" and shows as "1.5E8".
        while (mantissa.endsWith('0'))
            mantissa.chop(1);
        if (mantissa.endsWith('.'))
            mantissa.chop(1);
        text = mantissa + "E" + QString::number(exponent);
    } else if (integerDigits + 2 > 8) {
        // Fewer than two decimals fit in eight digits: round there, then
        // show two decimals.
        text = sg_FormatAmount(sg_RoundTo(8 - integerDigits, a), 2);
    } else {
        text = sg_FormatAmount(a, 2);
    }
    // A small negative amount such as -0.001 rounds to "0.00" and is shown without a sign.
    if (negative && text != QLatin1String("0.00"))
        text.prepend('-');
    return text;
}

QString syssms_Fill_Template(const QString& xTemplate)
{
    // Date and time are read once, so that @CurrDate# and @CurrDateTime# in one text agree.
    const QString date = sg_GetDate(0);
    const QString time = sg_GetTime();
    QString text = xTemplate;
    replacePlaceholder(text, "@Account#", smsAccount);
    replacePlaceholder(text, "@AccName#", smsAccName);
    replacePlaceholder(text, "@Amount#", syssms_AmountText(smsAmount).trimmed());
    replacePlaceholder(text, "@TranDate#", smsTranDate);
    // Cannot hit the start of @CurrDateTime#, because the closing # is part of the placeholder.
    replacePlaceholder(text, "@CurrDate#", date);
    replacePlaceholder(text, "@CurrDateTime#", date + ' ' + time);
    replacePlaceholder(text, "@User#", smsUser);
    replacePlaceholder(text, "@RefNo#", smsRefNo.trimmed());
    replacePlaceholder(text, "@DocNo#", smsDocNo.trimmed());
    replacePlaceholder(text, "@Details#", smsDetails.trimmed());
    replacePlaceholder(text, "@Balance#", syssms_AmountText(smsBalance).trimmed());
    replacePlaceholder(text, "@OTP#", QString::number(smsOTP));
    return text;
}

bool syssms_Process_TxTp_SMS()
{
    // Reset before the first return, so that even a run refused at once leaves no results of the
    // one before.
    smsErrorText.clear();
    g_sendFailures.clear();
    smsSentCount = smsFailedCount = 0;
    if (smsTxTp.trimmed().isEmpty()) {
        smsErrorText = QStringLiteral("No Transaction Type");
        return false;
    }
    QList<TSmsRule> rules;
    if (!syssms_GetTxTp(rules))
        return false;

    const bool vip = smsTxTp.startsWith(QLatin1String("VIP"));
    for (const TSmsRule& rule : rules) {
        smsTxtHeader = rule.TxtHeader;
        smsTxtTrailer = rule.TxtTrailer;
        const QString& type = rule.MsgType;
        const bool composes = type == "O" || type == "U" || type == "C" || type == "N";
        if (composes) {
            const QString header = syssms_Fill_Template(smsTxtHeader);
            const QString trailer = smsTxtTrailer.trimmed().isEmpty() ? QString() : syssms_Fill_Template(smsTxtTrailer);
            // With a blank trailer the message ends in one blank; with both parts blank it is a
            // single blank, which the trimmed test below passes over.
            smsMessage = header.trimmed() + ' ' + trailer.trimmed();
        }
        // composes is tested as well because smsMessage still holds the previous rule's text when
        // this rule composed none.
        if (!composes || smsMessage.trimmed().isEmpty())
            continue;

        bool read = true;
        if (type == "U")
            read = syssms_GetUsers("U", false);
        else if (type == "O")
            read = syssms_GetUsers("O", true);
        else if (type == "C")
            read = vip ? syssms_Process_VIPMember_SMS() : sysc_SendSMS_By_TxTp();
        else if (type == "N")
            read = vip ? syssms_Process_VIPMember_OTP() : sysc_SendOTP_By_TxTp();
        // Reached only after a failed read. Sends that failed earlier in the run are still
        // reported before the remaining rules are given up.
        if (!read) {
            if (!g_sendFailures.isEmpty())
                smsErrorText = g_sendFailures.join("\r\r");
            return false;
        }
    }
    if (!g_sendFailures.isEmpty()) {
        smsErrorText = g_sendFailures.join("\r\r");
        return false;
    }
    return true;
}

bool syssms_Verify_SMS_Active(const QString& xTxTp, const QString& xSelector)
{
    // A selector not listed below leaves types empty, so the query has no condition on the message
    // type.
    const QString selector = xSelector.trimmed();
    QString types;
    if (selector == "O")
        types = "AND MsgType IN ('O', 'N')";
    else if (selector == "C")
        types = "AND MsgType = 'C'";
    else if (selector == "U")
        types = "AND MsgType = 'U'";
    else if (selector == "B")
        types = "AND MsgType IN ('C', 'U')";
    else if (selector == "E")
        types = "AND MsgType = 'E'";
    try {
        TQuery q(QStringLiteral("smsRules"), &qData->Corvane);
        q.SQL << "SELECT RecID FROM SysTxanSMS"
              << "WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) +
                     " AND TxTp = " + sql_Quote(xTxTp)
              << types << "LIMIT 1";
        q.Open();
        // Only the rule's existence is tested: a rule with a blank template also gives true,
        // though a run sends nothing for it.
        return !q.Eof();
    } catch (const EQorError& e) {
        readError("SysTxanSMS", "syssms_Verify_SMS_Active", e);
        return false;
    }
}
