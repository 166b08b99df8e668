#pragma once
// Audit posting (routines sa_): a caller describes one audited change in the
// audit parameters below and has sa_GenerateAuditSQL build its SYSAUDIT row
// through a TSysAudit record. The statement is left in audReturnSQL; the
// caller queues it in its own batch beside the change itself, so that the
// change and its audit row are stored together or not at all.
//
//   sa_InitAudit();
//   audBranch = xBranch; audFormCode = "UTL912"; ...
//   sg_AddSQL(update, "NEW");
//   if (!sa_GenerateAuditSQL()) { report audErrorMsg; sg_ClearSQL(); stop; }
//   sg_AddSQL(audReturnSQL, "");
//   qData->qor_ExecSQL(1);
#include "vtSysAudit.h"

#include <QString>

#include <memory>

namespace qor {
// The audit parameters; they keep their values between calls, so every
// audit row starts with sa_InitAudit.
extern QString audBranch;        // branch of the audited record
extern QString audModCode;       // module code
extern QString audFormCode;      // screen code ("UTL912", "COF070", ...)
extern QString audAccount;       // account, user or other key of the record
extern QString audFieldName;     // the changed field ("USERPSWD")
extern QString audFieldDesc;     // description of the field or the change
extern QString audStockCode, audLinkCode;   // stock item keys
extern QString audDescription1;  // description of the audited record
extern QString audOldText, audNewText;
extern double audOldValue, audNewValue;
extern QString audReturnSQL;     // output: the INSERT of the last successful run
extern QString audErrorMsg;      // output: the text of the last refusal
// The record object sa_GenerateAuditSQL uses, made on first use.
extern std::unique_ptr<TSysAudit> audSysAudit;
} // namespace qor

// Resets the parameters for a new audit row: texts blank, values 0, the
// module code this program's (xModCode). audReturnSQL keeps its text.
void sa_InitAudit();

// Builds the SYSAUDIT row of the parameters for the session's company,
// stamped with the business date, the local time, the user and the
// workstation. True with the statement in audReturnSQL; false with the
// reason in audErrorMsg ("Branch Code Blank", "Module Code Blank", "Form
// Code Blank", or the record's own code " - " message), audReturnSQL then
// unchanged. Never touches the shared batch.
bool sa_GenerateAuditSQL();

// Opens the audit trail viewer (QOR021) on the audit parameters: a blank
// audModCode becomes this program's module code, a blank audBranch the
// session branch. True after the viewer was shown and closed; false with
// xErrCode 99 and xErrMessage "Form Code is Blank" when audFormCode is blank.
bool sa_ShowAuditTrail();
