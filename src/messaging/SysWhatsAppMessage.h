#pragma once
// The WhatsApp messaging gateway: one message with an optional PDF to one
// number, and the prepaid balance of the installation's messaging account.
// The gateway is an HTTPS service that authorises with a bearer token and
// answers flat JSON objects ("CODE" "0" is success).
//
// Calling order: swam_LoadSettings once (false: wamSettingsError says why);
// then swam_GetPrepaidBalance and, after setting wamPhone, wamMessage and
// wamAttachment, swam_SendMessage as often as needed. Nothing is shown here:
// request errors go to xErrMessage, and neither the token nor the account
// ever appears in an error text.
#include <QString>

namespace qor {
extern QString wamURL;             // SYS 186, the gateway's base URL ending in "/"
extern QString wamCompany;         // SYS 187
extern QString wamUser;            // SYS 188
extern QString wamToken;           // SYS 189, the bearer token
extern QString wamVersion;         // SYS 190, a path segment
extern QString wamAction;          // "SEND_PREPAID_PDF"
extern QString wamAccount;         // workstation setting [System] WhatsAppAccount
extern QString wamPhone;           // the next message's number
extern QString wamMessage;         // the next message's text
extern QString wamAttachment;      // the PDF file to attach; blank for none
extern QString wamReply;           // the last reply, or the text of the error that ended the request
extern QString wamSettingsError;   // why the settings were refused; empty when accepted
}

bool swam_LoadSettings();
// True when the request succeeded and the gateway answered "CODE" "0".
bool swam_SendMessage();
// xRetDbl[1] the balance (two decimals), xRetStr[1] "CO", [2] "ACCOUNT",
// [3] "STATUS".
bool swam_GetPrepaidBalance();
