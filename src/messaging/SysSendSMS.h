#pragma once
// The SMS senders: one text message to one cell number, through the
// form-post gateway (system parameters SYS 104 to 106) or through the REST
// gateway (SYS 239 to 241); the cell-number check; and a reader of single
// values of a gateway's flat JSON reply.
//
// Calling order: ssms_Clear_Send_Params, set smsCellNo and smsSendText (and
// smsSender when the caller has one), call a sender, read smsSendError when
// it answers false. Neither sender shows anything.
#include <QString>

namespace qor {
extern QString smsSender;      // sender id; when blank the sender takes SYS 99
extern QString smsCellNo;      // destination cell number
extern QString smsSendText;    // message text
extern QString smsSendError;   // why the last send failed; empty after a success
// The message text carries a key (a voucher's): no error text shows it.
// Cleared with the other send parameters; the form-post sender honours it.
extern bool smsSecretText;
}

void ssms_Clear_Send_Params();

// Ten digits in groups of three, three and four; brackets around the first
// group and one "-", "." or U+25CF between the groups allowed.
bool ssms_ValidCellNo(const QString& xCellNo);

// The refusal of the form-post gateway while its address (SYS 104) is
// blank, else "". The form-post sender refuses with it, so every road that
// sends through it is covered; callers ask it first to refuse before they
// book anything.
QString ssms_GatewayRefusal();
bool ssms_SendSMS_HTTP();
bool ssms_SendSMS_API();

// The value of the first member named xKey (exactly) of a JSON object reply:
// "True"/"False" for a Boolean, the text of a string or number; empty for
// anything else, an absent key or a reply that is not a JSON object.
void ssms_ReadJSONValue(const QString& xResponse, const QString& xKey, QString& xValue);
