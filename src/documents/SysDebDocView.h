#pragma once
// The rules of the debtor document view (DEB108): reading a stored debtor
// document and updating its static details with the amendment audit. No
// widget headers; the screen reads its fields into TDebDocStatic and asks.
//
// The update rewrites only the static details of the header (name,
// addresses, delivery addresses, contact, telephone, fax, VAT number,
// reference, details, notes, salesrep, delivery date) and the debtor
// transaction's reference. Amounts, dates and the period stay as posted:
// changing them without moving the debtor balances and the allocations
// would corrupt the debtors ledger. The creation stamp stays too; the audit
// rows record who changed what.
#include <QString>
#include <QStringList>

// The document being viewed.
struct TDebDocKey {
    int HdrRecID = 0;         // DOCHeader.RecID
    QString Account;          // the document's account
    QString MainAccount;      // the debtor's main account, blank when none
    QString TxTp;
    QString DocNo;
    QString DebtorName;       // for the audit rows
};

// The static details as the user left them.
struct TDebDocStatic {
    QString Name;
    QString Address[4];
    QString DeliveryAddress[4];
    QString Contact, Telephone, Fax, VATNumber, Reference, Details, Notes;
    QString SalesRep;         // the code
    QString DeliveryDate;     // "yyyy/mm/dd" or blank
};

class TQuery;

// The statement that reads the header row for the amendment audit.
QString ddv_AuditSQL(int hdrRecID);

// The view's reads of a document of the debtor branch the session uses,
// each set on the screen's query for it to open: the header with its
// debtor's main account and that account's name, the stock lines, the
// allocation lines, and the foreign currency tenders.
void ddv_PrepareHeader(TQuery& q, const QString& txTp, const QString& docNo);
void ddv_PrepareLines(TQuery& q, const QString& txTp, const QString& docNo);
void ddv_PrepareAllocations(TQuery& q, const QString& txTp, const QString& docNo);
void ddv_PrepareForeignTenders(TQuery& q, const QString& txTp, const QString& docNo);

// The two updates of a static-details save, every value quoted and cut to
// its column: DOCHeader by its record number, and DEBTxan's reference under
// the main account when the debtor has one, else under the account.
QStringList ddv_StaticUpdateSQL(const TDebDocKey& key, const TDebDocStatic& values);

// Saves the static details and their audit rows in one unit of work. False
// with the reason in refusal when nothing was stored: the header's before
// image could not be read, the audit refused a row, or the database failed
// (the data module has reported that failure).
bool ddv_SaveStaticDetails(const TDebDocKey& key, const TDebDocStatic& values, QString& refusal);
