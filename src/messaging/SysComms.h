#pragma once
// Text messages by transaction type. The company database keeps, per
// company, branch and transaction type, rules (SysTxanSMS) with a template
// in two parts and a message type that says who receives the message:
//   "U" the users listed in SysUserSMS for the type,
//   "O" the same, only in a one-time-PIN run (smsMsgType "O"), each message
//       recorded in SysTxanOTP,
//   "C" the debtor's contacts that take transaction messages, or for a
//       transaction type beginning with "VIP" the loyalty member,
//   "N" the debtor's contacts that take one-time PINs, or the loyalty member,
//   "E" nobody.
// The gateway is the REST one when system parameter SYS 238 is "C", else
// the form-post one.
//
// Calling order: syssms_Clear_SMS_Params, set the run parameters,
// syssms_Process_TxTp_SMS, read smsErrorText when it answers false. A caller
// that builds its own message fills each template part through
// syssms_Fill_Template and hands the text to the senders itself.
#include <QString>

namespace qor {
// Run parameters; placeholders in the templates in brackets.
extern QString smsTxTp;         // transaction type of the rules
extern QString smsTxTpKey;      // key of the transaction, for SysTxanOTP.TxTpKey
extern QString smsMsgType;      // "O" makes the run a one-time-PIN run
extern QString smsAccount;      // [@Account#] debtor account, employee number, card or cell number
extern QString smsAccName;      // [@AccName#]
extern QString smsTranDate;     // [@TranDate#]
extern QString smsUser;         // [@User#] the logged-in user after clearing
extern QString smsDocNo;        // [@DocNo#]
extern QString smsRefNo;        // [@RefNo#]
extern QString smsDetails;      // [@Details#]
extern double smsAmount;        // [@Amount#]
extern double smsBalance;       // [@Balance#]
extern int smsOTP;              // [@OTP#] supplied by the caller
extern QString smsTxtHeader, smsTxtTrailer;   // the current rule's template parts
extern QString smsMessage;      // the composed message of the current rule
extern QString smsErrorText;    // why the last run failed; empty when it did not
// Recipients of the last run that the message reached, and that it did not.
extern int smsSentCount, smsFailedCount;
}

void syssms_Clear_SMS_Params();

// Sends the messages of every rule of smsTxTp for the session's company and
// branch. False when the transaction type is blank, when it has no rule the
// run selects, at the first failed read (the remaining rules are not
// handled), and when a message could not be sent (the other recipients
// still get theirs; smsErrorText names each number that failed and why).
bool syssms_Process_TxTp_SMS();

// The template with its placeholders filled from the run parameters; the
// rest of the text is kept as written (the senders encode every value).
QString syssms_Fill_Template(const QString& xTemplate);

// True when the session's company and branch have a rule for the
// transaction type of the message types the selector names: "O" types "O"
// and "N", "C" type "C", "U" type "U", "B" types "C" and "U", "E" type "E",
// any other selector every type.
bool syssms_Verify_SMS_Active(const QString& xTxTp, const QString& xSelector);

// An amount as the templates show it: two decimals when it has at most
// eight integer digits, else exponent notation; eight significant digits.
QString syssms_AmountText(double xAmount);
