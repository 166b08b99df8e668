#pragma once
// The cash office's day arithmetic: the totals of the consolidation page and
// the cash office's own over or short figure. Pure: box values in, box
// values out; no database, no widgets. The consolidation screen, the
// day-end slip and the ledger's over/short line all take the figure from
// cof_OverShort, so they can never disagree.
//
//   D = cash + cheques + wallets + each extra tender whose form is not "CR"
//   Z = management payouts + ATM replenishments
//       - (management replenishments + ATM returns)
//   R = round2(round2(deposits + closing float - opening float) - D + Z)
//
// Every value the screen stores in a box is rounded as the box rounds it
// (two decimals, halves away from zero) before a later step reads it; D and
// Z stay unrounded. What a box shows is exactly what is saved.
#include <QString>

struct TCofDayFigures {
    // Balancing block.
    double openFloat = 0, closeFloat = 0;
    // The cash office's pickups per tender (the allocation boxes).
    double cash = 0, cheques = 0, creditCards = 0, vouchers = 0, transfers = 0, wallets = 0;
    double tender[4] = {0, 0, 0, 0};
    // Tender form of the extra tenders 1 to 4 ("CR" is card-like).
    QString tenderForm[4];
    // Cash-office movements: MANPAY + SUPPAY + DEBPAY, MANRTN, ATMPAY,
    // ATMRTN, and the bank deposits.
    double payOuts = 0, replenishments = 0, atmReplenish = 0, atmReturn = 0, deposits = 0;
    // Document tender summary.
    double docCash = 0, docCheques = 0, docCreditCards = 0, docVouchers = 0, docTransfers = 0, docWallets = 0;
    double docTender[4] = {0, 0, 0, 0};
    double tillPayOuts = 0, vouchersGenerated = 0;
    // The tills' float variance and over/under.
    double floatVariance = 0, tillsOverUnder = 0;
};

struct TCofDayTotals {
    double totalPickups = 0, totalTendered = 0, grpTotalPickups = 0, nettPickups = 0, tenderDifference = 0;
    double totalDeposits = 0, totalInTill = 0, cardsVouchers = 0, subTotal = 0, vouchersBalance = 0;
    double cashLike = 0;      // D, unrounded
    double movements = 0;     // Z, unrounded
    double overShort = 0;     // R
    double overUnderBox = 0;  // |R| as the box shows it
    QString label;            // "OVER", "SHORT" or "BALANCED"
};

// An amount as an amount box holds it: two decimals, halves away from zero.
double cof_Box(double value);
// Whether a tender form marks a card-like tender ("CR").
bool cof_CardLike(const QString& tenderForm);
// D and Z of the day.
double cof_CashLike(const TCofDayFigures& f);
double cof_Movements(const TCofDayFigures& f);
// R of the day, from the box values.
double cof_OverShort(const TCofDayFigures& f);
// "OVER" above 0, "BALANCED" at 0, "SHORT" below.
QString cof_OverShortLabel(double r);
// Re-Calculate: every total of the consolidation page.
TCofDayTotals cof_ReCalculate(const TCofDayFigures& f);
// The closing float that balances the day: opening float + D - deposits - Z,
// as the box holds it.
double cof_BalancingCloseFloat(const TCofDayFigures& f);
// Total pickups less the sum of the allocation boxes, as the box holds it.
double cof_AllocDiff(double grpTotalPickups, const TCofDayFigures& f);
