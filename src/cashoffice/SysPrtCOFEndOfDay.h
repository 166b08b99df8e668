#pragma once
// The cash office's day-end slip, "* CASH OFFICE DAY END *": the opening
// float, pickups, payouts, deposits, ATM and management movements, cards
// and vouchers and the closing float of one closed day, and whether the
// cash office balanced. The reader fills the struct from the day's history
// row and the day's cash-office payouts; the layout makes the bytes; the
// slip goes to the session's slip printer as one job. Its over/short is
// the day's one figure (cof_OverShort), the same the screen and the ledger
// show.
#include <QByteArray>
#include <QString>

struct TCofEndOfDaySlip {
    QString branchShortName;
    QString tranDate, closeTime;
    double openFloat = 0, closeFloat = 0;
    double totalPickups = 0, cardsVouchers = 0;
    double payouts = 0, deposits = 0;
    double atmReplenish = 0, atmReturn = 0, manReplenish = 0;
    double overShort = 0;   // above 0 over, below 0 short
};

QByteArray scofeod_Layout(const TCofEndOfDaySlip& slip);

// The day to print, set by the caller: its date ("yyyy/mm/dd") and the
// branch consolidated (blank: the session's branch).
extern QString scofeodTranDate;
extern QString scofeodBranch;

// The ATM and management sums of the day's cash-office payouts. A failed
// read is reported (220-10) and leaves the sums 0; always true.
bool SumPayOuts(TCofEndOfDaySlip& slip);
// Reads the day's history row and works out the slip's figures. False
// (reported) when the day has no history row or the read fails.
bool scofeod_GetDayRecord(TCofEndOfDaySlip& slip);

// Reads and prints; a day without a history row is reported and nothing
// printed. The printer's own result is not reported.
void scofeod_PrintPayOutSlip();
