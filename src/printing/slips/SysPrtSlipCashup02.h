#pragma once
// The cash-up summary slip of a till: its floats, for each tender what the
// till recorded against what was picked up, the variances, and whether the
// till is over, short or balanced. The till activity screen sets the three
// values below and calls scup2_PrintCashupSlip; one copy goes to
// xDefaultPrinter.
#include <QByteArray>
#include <QString>

extern QString scup2TillNo;       // the till
extern QString scup2CashupDate;   // yyyy/mm/dd; the business date reads the live till row
extern int scup2CashupNo;         // above 0: only that cash-up's pickups and payouts; 0: the whole date

// Everything the slip prints, read before the first byte.
struct TCashup2 {
    QString BranchName, TillNo, Name, CashupDate;
    double OpenFloat = 0, CloseFloat = 0, RoundingDown = 0;
    // The till's recorded takings: cash, cheques, cards, vouchers, transfers,
    // wallets, tenders 1 to 4.
    double Till[10] = {};
    QString TenderLabel[4];       // first five characters of each extra tender's name
    double Counted[10] = {};      // the pickups, in the same order
    double Payouts = 0;           // disbursements less replenishments
    double OverShort = 0;         // the till's over/short figure
};

// The till's over/short: money counted, picked up and left as the closing
// float against the opening float and the takings, less the return
// vouchers the till issued; rounded once, to the cent.
double scup2_OverShort(double openFloat, double closeFloat, double takings, double counted, double pickups,
                       double returnVouchers);

// Reads the till, prints one copy. True when the slip went to the printer;
// false when there is no till row (nothing said), a read failed or the
// printer did not take it (said once).
bool scup2_PrintCashupSlip();

// The layout: the slip's bytes.
QByteArray scup2_Layout(const TCashup2& slip);
