#pragma once
// The empties till's voucher verification: a returns till is not picked up;
// the cash office checks the vouchers it generated today one by one, stamps
// each as verified and adds their total to the till's voucher takings. No
// widgets here; the screen is forms/COF016.
#include <QList>
#include <QString>

struct TEmptiesVoucher {
    int recID = 0;
    QString voucherNo, status, name;
    double amount = 0;
};

// A voucher number or key keyed into the list. Accepted: a voucher of the
// session's company and branch, generated on the business date, not yet
// verified, not already listed. statusBar: the refusal belongs on the
// status bar ("Voucher Number Entered is Invalid"); otherwise it is an
// error with errorNo.
struct TEmptiesCheck {
    bool ok = false;
    bool statusBar = false;
    TEmptiesVoucher voucher;
    QString errorNo, error, routine;
};
TEmptiesCheck etv_CheckVoucher(const QString& entry, const QList<TEmptiesVoucher>& list);

double etv_Total(const QList<TEmptiesVoucher>& list);

// Stamps every listed voucher as verified (each only while it is still
// unverified: one verified meanwhile by another user refuses the whole
// save) and adds the total to the returns till's Vouchers, in one
// transaction. Nothing is stored on a refusal or a failed statement.
struct TEmptiesSave {
    bool saved = false;
    QString error;
};
TEmptiesSave etv_Save(const QString& tillNo, const QList<TEmptiesVoucher>& list);
