/*
 * Turns one day's cash-office figures into the totals of the consolidation page and the over or
 * short result. cof_ReCalculate runs the steps in order, each boxed total feeding the next, while
 * the cash-like sum and the movements go into the result unrounded. The closing-float function
 * solves the same equation for a result of zero.
 */
#include "SysCOFCalc.h"

#include "SysMoney.h"

// A value that sg_IsAmount rejects counts as 0, so it cannot spread through the later totals.
double cof_Box(double value) { return sg_RoundAway(2, sg_IsAmount(value) ? value : 0); }

bool cof_CardLike(const QString& tenderForm) { return tenderForm.trimmed() == QLatin1String("CR"); }

double cof_CashLike(const TCofDayFigures& f)
{
    // An extra tender with a blank form is not "CR" and so counts as cash here.
    double d = f.cash + f.cheques + f.wallets;
    for (int n = 0; n < 4; ++n)
        if (!cof_CardLike(f.tenderForm[n]))
            d += f.tender[n];
    return d;
}

double cof_Movements(const TCofDayFigures& f)
{
    return (f.payOuts + f.atmReplenish) - (f.atmReturn + f.replenishments);
}

double cof_OverShort(const TCofDayFigures& f)
{
    // With deposits 2000, closing float 600, opening float 500, D 2150 and Z 50, this gives 2100 -
    // 2150 + 50 = 0, balanced. Deposits of 2010 give 10, over.
    const double r = sg_RoundTo(2, sg_RoundTo(2, f.deposits + f.closeFloat - f.openFloat) - cof_CashLike(f) +
                                       cof_Movements(f));
    // Never a negative zero: the label and the box read the same figure.
    return r == 0 ? 0.0 : r;
}

QString cof_OverShortLabel(double r)
{
    if (sg_SameAmount(r, 0))
        return QStringLiteral("BALANCED");
    return r > 0 ? QStringLiteral("OVER") : QStringLiteral("SHORT");
}

static double allocations(const TCofDayFigures& f)
{
    return f.cash + f.cheques + f.creditCards + f.vouchers + f.transfers + f.tender[0] + f.tender[1] + f.tender[2] +
           f.tender[3] + f.wallets;
}

TCofDayTotals cof_ReCalculate(const TCofDayFigures& in)
{
    TCofDayTotals t;
    t.totalPickups = cof_Box(allocations(in));
    t.totalTendered = cof_Box(in.docCash + in.docCheques + in.docCreditCards + in.docVouchers + in.docTransfers +
                              in.docTender[0] + in.docTender[1] + in.docTender[2] + in.docTender[3] + in.docWallets);
    t.cashLike = cof_CashLike(in);
    t.movements = cof_Movements(in);
    t.grpTotalPickups = t.totalPickups;
    t.nettPickups = cof_Box(t.grpTotalPickups - in.tillsOverUnder - in.floatVariance);
    t.tenderDifference = cof_Box(t.totalTendered - t.nettPickups - in.tillPayOuts);
    t.totalDeposits = cof_Box(in.deposits);
    t.totalInTill = cof_Box(in.openFloat + t.totalPickups - t.totalDeposits);
    // Cheques and wallets are taken out of the till total here although they are also part of D;
    // the two figures answer different questions and need not agree.
    double cards = cof_Box(in.creditCards + in.cheques + in.vouchers + in.transfers + in.wallets);
    for (int n = 0; n < 4; ++n)
        if (cof_CardLike(in.tenderForm[n]))
            cards = cof_Box(in.tender[n] + cards);
    t.cardsVouchers = cards;
    t.subTotal = cof_Box(t.totalInTill - t.cardsVouchers);
    t.vouchersBalance = cof_Box(in.vouchersGenerated - in.docVouchers);
    // Works on a copy so that the over or short figure reads the deposits as boxed, leaving the
    // caller's figures unchanged.
    TCofDayFigures f = in;
    f.deposits = t.totalDeposits;
    t.overShort = cof_OverShort(f);
    t.overUnderBox = cof_Box(t.overShort > 0 ? t.overShort : -t.overShort);
    t.label = cof_OverShortLabel(t.overShort);
    return t;
}

double cof_BalancingCloseFloat(const TCofDayFigures& f)
{
    // This is R = 0 solved for the closing float: 500 + 2150 - 2000 - 50 = 600.
    return cof_Box(f.openFloat + cof_CashLike(f) - f.deposits - cof_Movements(f));
}

double cof_AllocDiff(double grpTotalPickups, const TCofDayFigures& f)
{
    return cof_Box(grpTotalPickups - allocations(f));
}
