#pragma once
// The document print dispatcher: one entry prints any business document.
// The caller resets the parameter block, sets the document's branch,
// transaction type, number, account and flags, and calls sdpc_PrintControl.
// The dispatcher finds the print form (SysReportForms), copies it into the
// print-control block the slip layouts read, picks the print road by
// transaction type and form (one routing table), prints the number of copies
// the form asks for (a slip layout by form code, or the form's report over the
// print work tables), writes one print-audit row per printed copy, runs the
// follow-up prints the caller asked for, and drops its work tables.
//
//   sdpc_ResetParams();
//   sdpcSourceBranch = branch; sdpcTxTp = "POSCSH"; sdpcDocNo = docNo;
//   sdpcAccount = account; sdpcRePrint = "Y"; sdpcPrintPrices = "Y";
//   if (!sdpc_PrintControl()) ...   // nothing printed; the reason was shown
//
// The readers and fillers of the work tables are in SysDocPrintData.h.
#include "vtSysPrintAudit.h"

#include <QString>

#include <functional>
#include <memory>
#include <span>

// ---- caller parameters
extern QString sdpcSourceBranch, sdpcTxTp, sdpcDocNo, sdpcAccount, sdpcRePrint, sdpcPrintPrices, sdpcPrintTxTp,
    sdpcPickFormTxTp, sdpcPickSOValue, sdpcSortOrder, sdpcPickSlipOnInvoice, sdpcDelNoteOnInvoice,
    sdpcPrintSerialSheet, sdpcVoucherType, sdpcSerialBranch, sdpcDocTitle;
// ---- the ORDER BY list of the line read, chosen at each call
extern QString sdpcOrderBy;
// ---- the work-table names, formed at each call
extern QString sdpcHdrTable, sdpcDetTable, sdpcPayTable, sdpcKitTable, sdpcSerTable, sdpcVoucherTable;
// ---- audit values, set by each road just before it writes its row
extern QString sdpcAuditBranch, sdpcAuditTxTp, sdpcAuditDocNo, sdpcAuditComment, sdpcAuditPrtTxTp,
    sdpcAuditPrtDocNo, sdpcAuditModCode;
// The audit object of the last write.
extern std::unique_ptr<TSysPrintAudit> sdpcPrintAudit;

// ---- print-control block (xPrtRePrintMark and xPrtMessageText: SysPrtSlipForms.h)
namespace qor {
extern QString xPrtFormCode, xPrtReportName, xPrtMsgCode, xPrtPrinterName, xPrtDirectPrint, xPrtDocTitle;
extern int xPrtCopies;
} // namespace qor

// Clears the optional parameters, the debtor details, the print-control
// block (copies 1; the re-print marker stays) and the audit values; the
// document's keys, account, re-print and price flags, sort order, picking
// slip flags are the caller's.
void sdpc_ResetParams();
// Prints the document. False when no print form was found, the document was
// not found or could not be read, or nothing was printed; the reason has been
// shown. The form's printer serves this print only.
bool sdpc_PrintControl();
// Reads the document into the company module's vQuery1 (header), vQuery2
// (lines, in sdpcOrderBy's order, with their stock items' columns) and vQuery3
// (tenders). False when it is not found or a read failed (shown).
bool sdpc_Read_Document();
// Queues the audit row of the audit values in the shared SQL batch; false
// when the record class refused it (the refusal is shown).
bool sdpc_WritePrintAudit();

// The ORDER BY list of a detail-order code: from the caller's sort order
// (override true) or from POS parameter 15.
QString sdpc_DetailOrder(const QString& code, bool fromOverride);
// The transaction type the form is looked up under (rules a to d).
QString sdpc_FormTxTp();

// ---- the roads
// A road prints the document its own way and writes its own audit rows;
// true when it printed something.
using TPrintRoad = bool (*)();
struct TPrintRoute {
    const char* name;         // for messages
    bool reportOnly;          // the row applies only to a form that names a report
    const char* const* types; // the transaction types it serves (nullptr-ended)
    bool prefix;              // the types are prefixes
    const char* titlePrefix;  // xPrtDocTitle := prefix + number (empty: none)
    TPrintRoad road;          // nullptr: the document road
};
// The routing table, first matching row wins; the last row is the document
// road.
std::span<const TPrintRoute> sdpc_Routes();
// The row that serves a print transaction type and form.
const TPrintRoute& sdpc_FindRoute(const QString& prtTxTp, bool reportForm);
// The follow-up roads (picking slip and delivery note after an invoice, the
// serial sheet, the cage dispatching slips).
extern TPrintRoad sdpc_PickSlipOnInvoiceRoad, sdpc_DelNoteOnInvoiceRoad, sdpc_SerialSheetRoad, sdpc_CageSlipsRoad;

// The document report road of one copy: creates and fills the work tables
// (filler B), hands them to the report and runs it, then drops them. False
// when nothing ran.
bool sdpc_PrintDocumentReport();

// The serial sheet of a sale or return, step by step; each runs only when the
// one before answered true. The caller sets sdpcTxTp, sdpcDocNo and
// sdpcAccount (after sdpc_ResetParams). Serials are read under the shared
// stock branch into vQrySerials; false when there are none (nothing prints,
// no audit row) or the read failed (shown).
bool sp_ReadSerials();
// The serial table under sdpcSerTable in the serial sheet's layout.
bool sp_CreateSerialTable();
// One row per serial read: the sale's number, date and account, or the
// return's; the name recorded for the sale. False when a row failed (shown).
bool sp_WriteSerialLines();
// Audit row, then the report "INVSER" over the serial table (dataset 1).
bool sp_PrintSerialSheet();

// Where reports run; sr_RunReport by default. Tests install a spy.
extern std::function<void(const QString& modCode, const QString& repName)> sdpc_RunReport;
