#pragma once
// What the print roads read and write besides the document itself: the
// print work tables of a document report (created by sdpc_CreatePrintTables,
// filled by filler A or B), the order-document and voucher readers, serial
// numbers, kit components, the debtor's details and stock quantities.
//
// Reads bind their values; a failed read is shown on the error screen and
// answered as each routine says. Work-table rows are inserted at once, one
// parameterised INSERT per row, outside the shared SQL batch.
#include <QString>
#include <QStringList>

// ---- the debtor's details, filled by sdpc_Get_DEBMaster
extern QString sdpcDebTradeName, sdpcDebEMail, sdpcDebVATNumber, sdpcDebCORegNo, sdpcDebSaleType,
    sdpcDebLicenseNo, sdpcDebLicenseExpDate, sdpcDebPhone;
extern int sdpcDebTermFromValue;
void sdpc_ClearDebtorDetails();

// Creates PRTINVHDR, PRTINVDET, PRTINVSER (report layout) and PRTINVKIT
// under the dispatcher's names; false at the first that fails.
bool sdpc_CreatePrintTables();

// Quotations, sales orders, pro-formas: ORDHeader into vQuery1, its lines
// into vQuery2; sdpcAccount := the order's account. False when not found or
// a read failed (shown).
bool sp_Read_OrderDocument();
// The PRTVOUCHERS work table, empty.
bool sdpc_CreateVoucherTable();
// The voucher srPrtBranch / srPrtDocNo into PRTVOUCHERS (with the slip logo);
// sdpcVoucherType. False when there is none or the read failed.
bool sdpc_Read_Voucher();
// Serial numbers sold under the document for a line, into vQuery11.
void sdpc_Read_Serials(const QString& stockCode, const QString& linkCode);
// The serial numbers of a line into PRTINVSER; false when there are none or
// the form is a report printed under DEBDSP, DEBPMT, DEBPMC or DEBPMX.
bool sdpc_WriteSerails(const QString& docNo, const QString& stockCode, const QString& linkCode);
// A kit's components into vQuery5; false when it has none (or the report
// rule above applies). A failed read is shown and answers true with the
// query closed.
bool sdpc_WriteKITLines(const QString& docNo, const QString& stockCode, double quantity);
// The debtor sdpcAccount of the shared debtor branch and its invoice-mail
// contacts into the debtor details; always true.
bool sdpc_Get_DEBMaster();
// Stock on hand and on sales order of the shared stock branch, in one
// warehouse (blank: all); 0 when there are no rows or the read failed.
double sp_GetOnhandStock(const QString& stockCode, const QString& wh);
double sdpc_GetSalesOrder(const QString& stockCode, const QString& wh);
// The stock item's serial-tracking flag; empty when there is none.
void sdpc_Verify_SerialItem(const QString& stockCode, const QString& linkCode, QString& flag);

// The document-type letter of the header work table for a title kind.
QString sdpc_DocTypeLetter(const QString& docTitle);
// "61" and the document number's first 10 characters, "0"-padded to 10.
QString sdpc_DocBarCode(const QString& docNo);
// The rewards text of a UField3 ("key:value" items separated by "#br");
// empty when the text is no JSON object once read.
QString sdpc_RewardsText(const QString& uField3);

// The fillers: the header row and one row per printed line and kit component
// from the data sets the reader left (vQuery1 header, vQuery2 lines, vQuery3
// tenders). Filler A serves order documents and the forms printed after an
// invoice; filler B document report forms and debtor payments. Each runs
// under a guard: a failure is shown, the work tables are dropped, the data
// sets closed, and the answer is false, so no report runs.
bool sdpc_FillOrderPrintTables();
bool sdpc_FillDocPrintTables();
