#pragma once
// The rules of the document reprint list (POS040): the list statement with
// its branch, date and search conditions, and the print commands started
// from a listed document: the document itself, its picking slip, delivery
// note and serial sheet through the print dispatcher, and the I.O.U. of an
// account sale through its own work table and report "IOU001". No widgets.
//
//   TReprintQuery q;
//   q.co = xCO; q.branch = "*ALL*"; q.fromDate = "2026/03/01"; q.toDate = "2026/03/14";
//   q.search = TReprintSearch::DocNo; q.text = "CSH0";
//   query.SQL << drp_ListSQL(q);
//
//   drp_SetPrintDocument(doc);   // then drp_PrintControl()
#include <QString>

#include <functional>

// The list's searches; each one but Account and DocNo keeps the date range.
enum class TReprintSearch { None, Account, DocNo, TillNo, Name, Cell };

struct TReprintQuery {
    QString co;
    QString branch;     // a branch code, or "*ALL*"
    QString fromDate;   // "yyyy/mm/dd"
    QString toDate;
    TReprintSearch search = TReprintSearch::None;
    QString text;       // the typed search text
};

// The types the list holds: cash and account sales and returns, debtor
// payments.
extern const QStringList drp_ListTypes;

// The search a label names ("Account No.", "Document No.", "Till.No.",
// "Debtor Name", "Cell Number"); None for any other.
TReprintSearch drp_SearchOfLabel(const QString& label);
// Whether a search keeps the list's date range.
bool drp_SearchKeepsDates(TReprintSearch search);

// The list statement: every DOCHeader column of the company's listed
// documents with TxTpDesc, SalesrepName, GP and DocTotalIncl; every value a
// quoted literal. A search with blank text lists as without a search.
QString drp_ListSQL(const TReprintQuery& q);

// The chosen row as the print commands read it.
struct TReprintDoc {
    QString sourceBranch, txTp, docNo, account, vatIndicator;
    QString name, tranDate, tranTime, address1, address2, address3, address4, telephone, fax, vatNumber,
        paymentDate;
    double totalIncl = 0;
};

// ---- the dispatcher's parameters of each print command
// "Print Document": a reprint whatever the document's VAT kind
// (sdpcRePrint "Y", marker 1), the report parameters cleared and set for a
// preview titled "DocumentNo-<number>".
void drp_SetPrintDocument(const TReprintDoc& doc);
// "Picking Slip": form type "DEBPIK", the sales-order value when asked.
void drp_SetPickingSlip(const TReprintDoc& doc, bool salesOrderValue);
// "Delivery Note": form type "DEBDNT".
void drp_SetDeliveryNote(const TReprintDoc& doc);
// The serial sheet's keys.
void drp_SetSerialSheet(const TReprintDoc& doc);
// The re-print flag a picking slip or delivery note takes from the
// document's VAT indicator: "N" for a no-VAT document, else "Y".
QString drp_RePrintFlag(const QString& vatIndicator);

// The serial sheet's steps, each only when the one before answered true.
bool drp_PrintSerialSheet();

// ---- I.O.U.
// The work table's name for this session.
QString drp_IouTableName();
// Makes the I.O.U. work table; false when it could not be made (reported).
bool drp_CreateIouTable();
// The INSERT of the document's row into the I.O.U. work table.
QString drp_IouInsertSQL(const TReprintDoc& doc);
// Makes the work table, writes the document's row, runs report "IOU001" of
// module "TIL" as a preview from cleared report parameters, and drops the
// table again. False when the table or its row could not be written
// (reported already); the report then does not run.
bool drp_PrintIOU(const TReprintDoc& doc);

// Where the prints go; the dispatcher and the report runner by default.
// Tests install spies.
extern std::function<bool()> drp_PrintControl;
extern std::function<void(const QString& modCode, const QString& repName)> drp_RunReport;
