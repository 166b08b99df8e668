#pragma once
// What the voucher and airtime screens read: each function sets a query's
// SQL text (and its parameters where it has some) for the screen to open
// and walk, or answers the text of a read the screen runs itself.
#include <QString>

class TQuery;

// The branch's airtime products, by maker and category; one by RecID.
void vch_PrepareAirtimeProducts(TQuery& q);
void vch_PrepareAirtimeProduct(TQuery& q, int recId);
// The branch's airtime reconciliation batches, newest first.
void vch_PrepareAirtimeRecons(TQuery& q);
// The lines of a document ($1 CO, $2 branch, $3 type, $4 number): of the
// document that paid for a voucher (by its source branch), and of a debtor
// document (by its branch).
QString vch_PaidDocumentLinesSql();
QString vch_DebtorDocumentLinesSql();
// A debtor of the branch whose debtors this branch uses.
void vch_PrepareDebtor(TQuery& q, const QString& account, const QString& debtorBranch);
// The contacts of a debtor that take WhatsApp messages and have a cell
// phone, by name.
void vch_PrepareWhatsAppContacts(TQuery& q, const QString& account, const QString& debtorBranch);
// The report's work tables: its lines (by RecID for the detail, else by
// voucher number) and its totals.
void vch_PrepareReportLines(TQuery& q, const QString& linesTable, bool detail);
void vch_PrepareReportTotals(TQuery& q, const QString& totalsTable);
