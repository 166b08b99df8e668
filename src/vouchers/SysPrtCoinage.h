#pragma once
// The coin exchange voucher slip: the coins a till counted in against a
// handling fee (voucher type "C", its coin lines in POSVouchCoins). The
// reader gathers the slip into TCoinSlip; the layout reads no database; the
// slip goes to the session's slip printer as one raw job.
#include <QByteArray>
#include <QList>
#include <QString>

class TDBConnection;

struct TCoinLine {
    QString Description;
    double CoinValue = 0, CoinCount = 0, CoinTotal = 0;
};

struct TCoinSlip {
    QString VoucherNo;                // as passed in
    QString TillNo, CashierName, DateCreated, DTOTime, Account, Name;
    double HandlingFee = 0, Amount = 0;
    QList<TCoinLine> Coins;           // in CoinValue order
    QString BRName, Address1, Address2, Address3, Address4, Tel, Fax, EMail, CORegNo, COVatNo;
};

// Prints the slip of one coin exchange voucher of a branch (blank: the
// log-in branch) on the connection. Reports its own failures: a voucher
// that is not found or not of type "C", a failed read, a printer that did
// not take the slip. Opens no cash drawer.
void spcc_PrintCoinage(TDBConnection& connection, const QString& voucherNo, const QString& branch = QString());

// The reader: false when nothing is to print (the reason was shown). The
// branch block comes from the session.
bool spcc_Read(TDBConnection& connection, const QString& voucherNo, const QString& branch, TCoinSlip& slip);
// The layout.
QByteArray spcc_Layout(const TCoinSlip& slip);
