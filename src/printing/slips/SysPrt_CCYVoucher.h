#pragma once
// The currency change voucher (voucher type D): the voucher slip's branch
// block and bar code with the exchange (foreign amount, home amount, rate)
// in place of the signature block; one copy, then the drawer opens when the
// till prints it (never from the back office).
#include <QByteArray>
#include <QString>

struct TCCYVoucherSlip {
    QString VoucherNo, Account, Name, DateCreated, TillNo, CCYCode, CashierName, PrintTime, HomeCCYCode;
    double Amount = 0, CCYRate = 0, CCYAmount = 0;
    QString BRName, Address1, Address2, Address3, Address4, Tel, Fax, EMail, CORegNo, COVatNo;
    bool OpenDrawer = false;   // printed by the till
};

// Prints the voucher of the logged-in company and branch, or nothing. The
// type and duplicate flag do not change the slip.
void spvccy_PrintVoucher(const QString& voucherType, const QString& voucherNo, const QString& duplicate);
bool spvccy_Read(const QString& voucherNo, TCCYVoucherSlip& slip);
QByteArray spvccy_Layout(const TCCYVoucherSlip& slip);
