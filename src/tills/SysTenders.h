#pragma once
// The ten tenders of a till, once: their codes on the pickup screens, their
// row labels, the column each table family names them by and the session
// permission that shows a tender to the logged-in user. Every till, pickup
// and cash-office table carries one amount column per tender; three
// families of names are in use:
//   - TenderAmount1 ... (POSTillMaster, POSTillHistory, POSTillPickUps,
//     POSCOFTillMst, POSCOFPickUps, DOCHeader, GLGSalesPosting),
//   - Tender1Amount ... (POSCOFConsolidate, POSCOFControl, POSCOFDeposits),
//   - Tender1Count ...  (the counted amounts of POSTillMaster and history).
// The six named tenders keep their names in the first two families.
#include <QList>
#include <QString>

struct TTenderRow {
    QString code;          // "CA", "CQ", "CR", "VC", "TR", "WL", "T1" to "T4"
    QString label;         // "Cash", ...; an extra tender's description for "T1" to "T4"
    QString amountColumn;  // Cash ... TenderAmount1
    QString tenderColumn;  // Cash ... Tender1Amount
    QString countColumn;   // CashCount ... Tender1Count
    QString permission;    // the session value that shows the row ("" for wallets: always shown)
    int extra = 0;         // 1 to 4 for the extra tenders, else 0
    QString tenderType;    // extra tenders: the tender type that names it
    QString tenderForm;    // extra tenders: the form of that tender type
};

// The ten tenders in screen order: cash, cheques, credit cards, vouchers,
// transfers, wallets, extra tenders 1 to 4; the extra tenders labelled
// "Tender 1" to "Tender 4".
const QList<TTenderRow>& tnd_AllRows();

// The row of a tender code (any case); null when there is none.
const TTenderRow* tnd_Row(const QString& code);

// Description and form of a tender type, from the company's tender table
// (sld_GetTenderDesc): blank description and form when the type is blank
// or unknown. A failed read raises as the look-up does.
struct TTenderDesc {
    QString description;
    QString form;
};
TTenderDesc tnd_Describe(const QString& tenderType);

// The logged-in user's rows in screen order: a tender whose permission
// (xAllowCash ... xAllowTenderType4) is "Y", and wallets always. The extra
// tenders are named by the user's xTenderType1 to xTenderType4 and carry
// their description and form.
QList<TTenderRow> tnd_UserRows();

// The extra tender n (1 to 4) named by a tender type: the description and
// form filled in (used where branch parameters 10 to 13 name them).
TTenderRow tnd_ExtraRow(int n, const QString& tenderType);
