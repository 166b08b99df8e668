#pragma once
// The pick-up slip of one till pickup. The reader fills a TPickupSlip from
// the stored pickup (so the slip shows what was saved), the layout makes
// the slip's bytes, and the slip goes to the user's slip printer as one job.
#include <QByteArray>
#include <QList>
#include <QString>

struct TPickupSlipVoucher {
    QString voucherNo;
    double amount = 0;
};

struct TPickupSlip {
    QString branchShortName, cofTillNo, cofTillName;
    QString tillNo, cashier, pickupDate, pickupTime;
    int cashupNo = 0;
    QString ccySymbol;
    double cash = 0, cheques = 0, creditCards = 0, vouchers = 0, transfers = 0, wallets = 0;
    double tender[4] = {0, 0, 0, 0};
    double notes = 0, coins = 0;
    QString tenderLabel[4];   // already cut and ended with " :"
    QList<TPickupSlipVoucher> voucherList;
    // The currency section: the home currency first, then foreign 1 to 5.
    bool split = false;
    double ccyTotal = 0;
    QString ccyCode[6];
    double ccyAmount[6] = {0, 0, 0, 0, 0, 0};
    QString dtoDate, dtoTime, dtoUser, dtoMacID;
    double total() const;
};

// The label of an extra tender on the slip: its description trimmed, cut to
// 13 characters, then " :".
QString stpup_TenderLabel(const QString& description);

// The slip's bytes.
QByteArray stpup_Layout(const TPickupSlip& slip);

// The pickup to print, set by the caller.
extern QString stpupTillNo, stpupPickUpDate, stpupPickUpTime;
extern int stpupCashUpNo;
// Why the slip was not printed (or why a part of it is missing).
extern QString stpupMessage;

// Reads the pickup into slip. False with the reason in stpupMessage when the
// pickup cannot be read; a failed voucher read leaves the list empty and
// says so in stpupMessage.
bool stpup_ReadPickup(TPickupSlip& slip);
// Reads the pickup's currency lines into slip; false after a failed read,
// which it reports itself.
bool stpup_Read_POSTillCCYTxans(TPickupSlip& slip);
// Reads and prints the slip. False with the reason in stpupMessage when the
// pickup cannot be read or the printer does not take the slip; true when it
// was sent, and when the currency read failed (reported inside, nothing
// printed).
bool stpup_PrintPickupSlip();
