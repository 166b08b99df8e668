// The cash office's day arithmetic: Re-Calculate's totals, the one over or
// short figure, the balancing closing float and the allocation difference.
#include "SysCOFCalc.h"
#include "SysMoney.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

// A signed expectation, r, and the size shown in the box, box, are kept apart: a day short by 10
// has r -10 but box 10.
struct Case {
    const char* name;
    TCofDayFigures in;
    double r;
    const char* label;
    double box;
};

// Takes a callback so that a table row names only the fields it changes; the others keep the
// defaults of TCofDayFigures, which the "all zero" case expects to balance.
TCofDayFigures figures(std::function<void(TCofDayFigures&)> fill)
{
    TCofDayFigures f;
    fill(f);
    return f;
}

TEST(CofDayCalc, OverShortFigureAndLabel)
{
    const Case cases[] = {
        {"all zero", {}, 0, "BALANCED", 0},
        {"float noise of 0.10 + 0.20",
         figures([](TCofDayFigures& f) {
             // In doubles 0.10 + 0.20 is 0.30000000000000004, so an unrounded comparison with 0.30
             // would leave a tiny figure instead of an exact 0.
             f.cash = 0.10;
             f.cheques = 0.20;
             f.closeFloat = 0.30;
         }),
         0, "BALANCED", 0},
        {"short by 10", figures([](TCofDayFigures& f) {
             // The day should hold 100 + 60 = 160 and 150 was counted, so the figure is 150 - 160
             // = -10.
             f.openFloat = 100;
             f.closeFloat = 150;
             f.cash = 60;
         }),
         -10, "SHORT", 10},
        {"a card-like tender is not cash", figures([](TCofDayFigures& f) {
             f.tender[0] = 40;
             // The form "CR" alone keeps the 40 out of the cash; the next case has the same 40
             // without a form and comes out 40 short.
             f.tenderForm[0] = "CR";
             f.closeFloat = 0;
         }),
         0, "BALANCED", 0},
        {"a blank-form tender is cash", figures([](TCofDayFigures& f) {
             f.tender[0] = 40;
             f.closeFloat = 0;
         }),
         -40, "SHORT", 40},
        {"cheques and wallets are cash-like", figures([](TCofDayFigures& f) {
             f.cheques = 30;
             f.wallets = 20;
             f.deposits = 50;
         }),
         0, "BALANCED", 0},
        {"head-office day", figures([](TCofDayFigures& f) {
             // Expected in the drawer: 1500 + 2000 + 100 - 1200 - (250 + 1000 - 300 - 400) = 1850.
             // The 500 of cards takes no part, so a count of 1860 is 10 over.
             f.openFloat = 1500;
             f.cash = 2000;
             f.creditCards = 500;
             f.tender[0] = 100;
             f.payOuts = 250;
             f.atmReplenish = 1000;
             f.atmReturn = 300;
             f.replenishments = 400;
             f.deposits = 1200;
             f.closeFloat = 1860;
         }),
         10, "OVER", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCofDayTotals t = cof_ReCalculate(c.in);
        EXPECT_DOUBLE_EQ(t.overShort, c.r);
        EXPECT_DOUBLE_EQ(cof_OverShort(c.in), c.r);
        EXPECT_EQ(t.label, c.label);
        EXPECT_DOUBLE_EQ(t.overUnderBox, c.box);
        // -0.0 compares equal to 0, so the check above would let it through; only the sign bit
        // shows it.
        EXPECT_FALSE(std::signbit(t.overUnderBox));
    }
}

TEST(CofDayCalc, TotalsOfTheConsolidationPage)
{
    TCofDayFigures f;
    f.openFloat = 2000;
    f.cash = 1095;
    f.creditCards = 300;
    f.cheques = 10;
    f.wallets = 5;
    f.tender[1] = 7;
    f.tenderForm[1] = "CR";
    f.tender[2] = 3;
    f.deposits = 900;
    f.payOuts = 115;
    // The doc amounts are what was tendered, apart from what was picked up: 1100 + 300 + 10 + 5 +
    // 7 + 3 + 4 = 1429.
    f.docCash = 1100;
    f.docCreditCards = 300;
    f.docCheques = 10;
    f.docWallets = 5;
    f.docTender[1] = 7;
    f.docTender[2] = 3;
    f.docVouchers = 4;
    f.vouchersGenerated = 9;
    f.tillsOverUnder = -5;
    f.floatVariance = 2;
    f.tillPayOuts = 1;
    const TCofDayTotals t = cof_ReCalculate(f);
    EXPECT_DOUBLE_EQ(t.totalPickups, 1420);
    EXPECT_DOUBLE_EQ(t.grpTotalPickups, 1420);
    EXPECT_DOUBLE_EQ(t.totalTendered, 1429);
    EXPECT_DOUBLE_EQ(t.nettPickups, 1423);         // 1420 + 5 - 2
    EXPECT_DOUBLE_EQ(t.tenderDifference, 5);       // 1429 - 1423 - 1
    EXPECT_DOUBLE_EQ(t.totalDeposits, 900);
    // 2000 + 1420 - 900; taking off the 322 of cards and vouchers gives the subtotal of 2198.
    EXPECT_DOUBLE_EQ(t.totalInTill, 2520);
    EXPECT_DOUBLE_EQ(t.cardsVouchers, 322);        // cards, cheques, wallets and the "CR" tender
    EXPECT_DOUBLE_EQ(t.subTotal, 2198);
    EXPECT_DOUBLE_EQ(t.vouchersBalance, 5);
    EXPECT_DOUBLE_EQ(t.cashLike, 1113);            // cash, cheques, wallets and the blank-form tender
    EXPECT_DOUBLE_EQ(t.movements, 115);
    // The closing float that balances the day makes R 0.
    f.closeFloat = cof_BalancingCloseFloat(f);
    EXPECT_DOUBLE_EQ(f.closeFloat, 2098);          // 2000 + 1113 - 900 - 115
    EXPECT_EQ(cof_ReCalculate(f).label, "BALANCED");
}

TEST(CofDayCalc, BoxesHoldExactCents)
{
    // 0.1 + 0.2 + 0.3 is 0.6000000000000001 in doubles; the box holds 0.60,
    // and what a later step reads is that.
    TCofDayFigures f;
    f.cash = 0.1;
    f.cheques = 0.2;
    f.vouchers = 0.3;
    const TCofDayTotals t = cof_ReCalculate(f);
    // EXPECT_EQ on purpose: EXPECT_DOUBLE_EQ allows four units in the last place and would accept
    // the unrounded sum.
    EXPECT_EQ(t.totalPickups, 0.6);
    EXPECT_EQ(t.totalInTill, 0.6);
    EXPECT_EQ(cof_AllocDiff(t.grpTotalPickups, f), 0.0);
    f.vouchers = 0.31;
    // The total in t was taken before the voucher changed, so 0.60 is set against allocations of
    // 0.61.
    EXPECT_DOUBLE_EQ(cof_AllocDiff(t.grpTotalPickups, f), -0.01);
}

TEST(CofDayCalc, HeadOfficeSpaceFill)
{
    TCofDayFigures f;
    f.openFloat = 1500;
    f.cash = 2000;
    f.creditCards = 500;
    f.tender[0] = 100;
    f.payOuts = 250;
    f.atmReplenish = 1000;
    f.atmReturn = 300;
    f.replenishments = 400;
    f.deposits = 1200;
    EXPECT_DOUBLE_EQ(cof_CashLike(f), 2100);
    EXPECT_DOUBLE_EQ(cof_Movements(f), 550);
    // 1500 + 2100 - 1200 - 550, ten less than the float counted in the head-office case above.
    EXPECT_DOUBLE_EQ(cof_BalancingCloseFloat(f), 1850);
}

} // namespace
