#pragma once
// Print form resolution: which form a document prints on (a slip layout code
// such as "SLIP1", or a form whose definition names a report), how many
// copies, on which printer and with which trailer message. The answer comes
// from the company's default forms (SYSDefForms, per transaction type and
// branch, a blank branch serving every branch), the user's own forms
// (SysUserForms), the form definitions (SYSForms) and the trailer messages
// (SYSMessage), in the program-wide form fields below.
//
// Precedence: form code, copies and message codes from the user's row, else
// the branch's default row, else the company-wide default row. The printer
// is the user's when not blank, else the definition's default printer. The
// definition's message codes fill in only when the row gave no message
// module. The message text is that of the log-in branch.
#include <QString>

// Inputs (srPrtBranch and srPrtDocNo belong to the print being made and are
// not used by the look-up).
extern QString srPrtBranch, srPrtTxTp, srPrtDocNo, srPrtFormTxTp;
// Outputs.
extern QString srPrtFormCode, srPrtReportName, srPrtPrinterName, srPrtMsgModCode, srPrtMsgCode, srPrtMsgText;
extern int srPrtCopies;
// Report parameters the document print sets for its report: account, type
// and number as one key, and the document's reference.
extern QString srDocKey, srDocRef;

// Clears the inputs and outputs but srPrtBranch and srPrtFormTxTp; copies 0.
void sr_ClearFormDetails();
// Form code, copies and message codes from SYSDefForms for a transaction type:
// the log-in branch's row, else the blank-branch row; true also when none
// applies. A failed read is shown and answers false (xErrMessage, xErrCode 99).
bool sr_GetDefaultForm(const QString& txTp);
// The whole look-up for srPrtTxTp ("DEBPMC" is looked up as "DEBPMT",
// "POSVSA" as "POSASL"; srPrtFormTxTp "DEBPIK" looks the picking-slip form
// up). False with the reason in xErrMessage and xErrCode 99; a failed read is
// also shown on the error screen.
bool sr_GetFormDetails();
