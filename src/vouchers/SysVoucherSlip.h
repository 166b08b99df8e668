#pragma once
// The slip of a voucher just issued by the voucher details screen: title by
// type, the log-in branch's block, the voucher, the till that issued it, its
// value, a signature block, its validity and an EAN-13 of the till and the
// number, then the cut and the drawer kick. The reader gathers it into
// TVoucherIssueSlip; the layout reads no database.
#include <QByteArray>
#include <QString>

struct TVoucherIssueSlip {
    QString VoucherNo, VoucherType, Account, Name, Description;
    double Amount = 0;
    int ValidDays = 0;
    QString TillNo, CashierName, PrintDate, PrintTime, CCYSymbol;
    QString BRName, Address1, Address2, Address3, Address4, Tel, Fax, EMail, CORegNo, COVatNo;
};

// Reads the voucher of the log-in branch, the branch and the company, and
// prints the slip on the session's slip printer. False when a read failed or
// found nothing (shown) or the printer did not take the slip (shown); the
// voucher stays saved either way. The session's company numbers are left as
// they are.
bool PrintVoucherSlip(const QString& voucherNo);

// The reader (the three reads, each only after the one before succeeded).
bool vs_Read(const QString& voucherNo, TVoucherIssueSlip& slip);
// The layout.
QByteArray vs_Layout(const TVoucherIssueSlip& slip);
// The title line of a type; empty for a type that prints none.
QString vs_Title(const QString& type);
// The digits of the EAN-13: "6", the till, the first 8 characters of the
// number padded on the left with "0" to 8.
QString vs_BarcodeDigits(const QString& tillNo, const QString& voucherNo);
