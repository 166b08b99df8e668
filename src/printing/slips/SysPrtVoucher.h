#pragma once
// The voucher slip: a voucher's branch block, number, till, holder, amount,
// the type's own lines, a signature block with its validity and the number
// as a CODE39 bar code. A returns voucher prints a customer copy and an
// internal copy that lists the return's lines, in one job. The reader
// gathers everything into TVoucherSlip first; the layout reads no database.
#include <QByteArray>
#include <QList>
#include <QString>

struct TVoucherDocLine {
    QString Description1, ItemCode;
    double Quantity = 0, Price = 0, LineTotalIncl = 0;
};

struct TVoucherSlip {
    QString VoucherNo, VoucherType, Duplicate;
    QString Account, Name, DateCreated, TillNo, VoucherExpDate, DocNo, DocTxTp, Description, VoucherKey,
        ExternalNo, ReferenceNo;
    double Amount = 0;
    QString SalesRep, SalesRepName, CashierName, PrintTime;
    int ValidDays = 0;
    QString BRName, Address1, Address2, Address3, Address4, Tel, Fax, EMail, CORegNo, COVatNo, CCYSymbol;
    QString BarcodeSwitch;           // company parameter 22
    bool DocLinesRead = false;       // the return's lines (internal copy)
    QList<TVoucherDocLine> DocLines;
    bool OpenDrawer = false;         // printed by the till; the back office never opens the drawer
};

// Prints the voucher on xDefaultPrinter, or nothing when it is not found.
// The type read from the voucher row replaces the requested type.
void spv_PrintVoucher(const QString& voucherType, const QString& voucherNo, const QString& duplicate);

// The reader: false when the voucher is not found or not readable (a read
// failure is shown). The return's lines are read for a returns voucher.
bool spv_Read(const QString& voucherNo, const QString& duplicate, TVoucherSlip& slip);
// The layout: both copies of a returns voucher, one copy of any other.
QByteArray spv_Layout(const TVoucherSlip& slip);
// Whole days from DateCreated to VoucherExpDate (yyyy/mm/dd); 0 when either
// is blank or no date.
int spv_ValidDays(const QString& dateCreated, const QString& expDate);
// The title of a voucher type (with its trailing blank where it has one);
// empty for a type outside the table.
QString spv_TypeTitle(const QString& type);

// Branch block shared with the currency voucher: rows from the bold branch
// name to the rule of "=".
class TSlipWriter;
void spv_BranchBlock(TSlipWriter& w, const TVoucherSlip& s);
// GS H 0 .. ESC a 1, the CODE39 of the text, ESC a 0, seven blank lines,
// ESC P 1, ESC m, a blank line; ESC p "1" when the print opens the drawer.
void spv_BarcodeAndClose(TSlipWriter& w, const QString& barcode, bool openDrawer);
