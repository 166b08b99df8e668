#pragma once
// The cash-up summary slip of a till: its floats, for each tender what the
// till recorded against what was counted (picked up and left in the
// drawer), the variances, and whether the till is over, short or balanced.
// Every figure comes from the parts of the till's one over/short figure
// (SysTillFigureParts), so the lines add up to the verdict:
//   float variance + (TOTAL Counted - TOTAL Actual) - return vouchers.
// The till activity screen sets the three values below and calls
// scup2_PrintCashupSlip; one copy goes to xDefaultPrinter.
#include "SysTillFigureParts.h"

#include <QByteArray>
#include <QString>

extern QString scup2TillNo;       // the till
extern QString scup2CashupDate;   // yyyy/mm/dd; the business date reads the live till row
extern int scup2CashupNo;         // above 0: that cash-up's history row; 0: the first row of the date

// Everything the slip prints, read before the first byte. The pickups,
// payouts and return vouchers are those the till figure takes for the till
// row read: the pickups and payouts of its cash-up number (of the date for
// a cash-up of 0), the branch's return vouchers of the till and date.
struct TCashup2 {
    QString BranchName, TillNo, Name, CashupDate;
    double OpenFloat = 0, CloseFloat = 0, RoundingDown = 0;
    // The ten tenders: cash, cheques, cards, vouchers, transfers, wallets,
    // tenders 1 to 4.
    double Till[10] = {};         // the till's takings, net of returns and payouts
    double Counts[10] = {};       // counted in the drawer
    double Pickups[10] = {};      // picked up
    QString TenderLabel[4];       // first five characters of each extra tender's name
    double Payouts = 0;           // disbursements less replenishments; already in the takings
    double ReturnVouchers = 0;    // return vouchers the till issued

    double Counted(int tender) const { return Counts[tender] + Pickups[tender]; }
    TTillFigureParts Figure() const;
};

// Reads the till, prints one copy. True when the slip went to the printer;
// false when there is no till row (nothing said), a read failed or the
// printer did not take it (said once).
bool scup2_PrintCashupSlip();

// The layout: the slip's bytes.
QByteArray scup2_Layout(const TCashup2& slip);
