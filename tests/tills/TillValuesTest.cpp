// A till's values recomputed from its documents, pickups and payouts: the
// folding table, the payouts' signs, and the cash office's recalculation
// of a history row.
#include "SysMoney.h"
#include "SysPOSCalcTillValues.h"
#include "TillMasterTestSupport.h"

#include <QRegularExpression>

using namespace qor;

namespace {

// ---- the folding table, without a database

TEST(TillActivityFold, EachTypeFeedsItsLineTendersAndRounding)
{
    // Every document: TotalIncl 100, cash 60, cards 40, rounding up 0.02 and
    // down 0.03.
    const double tenders[10] = {60, 0, 40, 0, 0, 0, 0, 0, 0, 0};
    // One document type and what folding a single document of it should leave in a fresh
    // TTillActivity.
    struct Case {
        const char* txTp;
        int line;          // -1: not counted
        double cash, cards;   // the tenders it leaves
        double roundUp, roundDown, roundDownShown;
    };
    // The line amount stays positive even for returns; only tenders and rounding change sign.
    // POSCVN and POSCBK ignore the document's own split of 60 and 40 and move the whole total of
    // 100. Rounding counts for cash sales and cash returns alone, and the shown rounding down
    // leaves the returns out.
    const Case cases[] = {
        {"POSCSH", alCashSales, 60, 40, 0.02, 0.03, 0.03},
        {"POSVSA", alCashSales, 60, 40, 0.02, 0.03, 0.03},
        {"POSCSR", alCashReturns, -60, -40, -0.02, -0.03, 0},
        {"DEBPMT", alAccountPayments, 60, 40, 0, 0, 0},
        {"DEBPMR", alPaymentReversals, -60, -40, 0, 0, 0},
        {"POSLPM", alLaybyePayments, 60, 40, 0, 0, 0},
        {"POSLER", alLaybyeRefund, -60, -40, 0, 0, 0},
        {"POSASL", alAccountSales, 0, 0, 0, 0, 0},
        {"POSART", alAccountReturns, 0, 0, 0, 0, 0},
        {"POSATM", alCashBacks, 0, 0, 0, 0, 0},
        {"POSVCS", alCashedVouchers, 0, 0, 0, 0, 0},
        {"POSCVN", alCoinage, 100, 0, 0, 0, 0},
        {"POSCBK", alSassaPayouts, -100, 100, 0, 0, 0},
        {"POSQOT", -1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.txTp);
        TTillActivity a;
        EXPECT_EQ(a.Fold(c.txTp, 100, tenders, 0.02, 0.03), c.line >= 0);
        // Walks through all lines, so an amount booked to a second line fails as well.
        for (int l = 0; l < alLineCount; ++l) {
            EXPECT_DOUBLE_EQ(a.lines[l].amount, l == c.line ? 100 : 0) << l;
            EXPECT_EQ(a.lines[l].count, l == c.line ? 1 : 0) << l;
        }
        EXPECT_DOUBLE_EQ(a.Cash(), c.cash);
        // Slot 2 of the tenders array is the cards, 40 in each document.
        EXPECT_DOUBLE_EQ(a.Tender(2), c.cards);
        EXPECT_DOUBLE_EQ(a.roundingUp, c.roundUp);
        EXPECT_DOUBLE_EQ(a.roundingDown, c.roundDown);
        EXPECT_DOUBLE_EQ(a.roundingDownShown, c.roundDownShown);
    }
}

TEST(TillActivityFold, PayoutsAreSignedAndTakenOffTheCash)
{
    struct Case {
        const char* name;
        // Each payout is its type, its code and a positive amount; the type decides the sign.
        std::vector<std::tuple<const char*, const char*, double>> payouts;
        double payoutsTotal, cash;
        int outCount, inCount;
        double outAmount, inAmount;
    };
    // The amounts 1, 2, 4 and 8 give a different sum for every subset, so the total of 15 proves
    // that each out type was counted. The transfer counters react to the codes CASHOUT and CASHIN,
    // in either case, while FUEL and X leave them at 0.
    const Case cases[] = {
        {"a disbursement", {{"POSDBP", "FUEL", 30}}, 30, -30, 0, 0, 0, 0},
        {"every out type", {{"POSDBP", "X", 1}, {"POSDSB", "X", 2}, {"POSCOP", "X", 4}, {"DEBRFN", "X", 8}}, 15, -15,
         0, 0, 0, 0},
        {"money put back", {{"POSDSR", "CASHIN", 40}}, -40, 40, 0, 1, 0, 40},
        {"two transfers out count two", {{"POSDBP", "CASHOUT", 10}, {"POSDBP", "cashout", 15}}, 25, -25, 2, 0, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTillActivity a;   // no documents: the cash is still net of them
        for (const auto& [txTp, code, amount] : c.payouts)
            a.AddPayout(txTp, code, amount);
        EXPECT_DOUBLE_EQ(a.payouts, c.payoutsTotal);
        EXPECT_DOUBLE_EQ(a.Cash(), c.cash);
        EXPECT_DOUBLE_EQ(a.TotalActivity(), c.cash);
        EXPECT_EQ(a.cashOut.count, c.outCount);
        EXPECT_EQ(a.cashIn.count, c.inCount);
        EXPECT_DOUBLE_EQ(a.cashOut.amount, c.outAmount);
        EXPECT_DOUBLE_EQ(a.cashIn.amount, c.inAmount);
    }
}

// ---- the recalculation of a history row

class TillValues : public tilltest::TillBranch {
protected:
    static constexpr const char* kDate = "2024/05/10";

    // The computed columns start at 999, a figure no test here expects as a result. A 999 read
    // back therefore means the row was not written.
    void history(double openFloat, double closeFloat, int cashupNo = 501, const QString& date = kDate)
    {
        env.company->exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashUpNo, Name, OpenFloat, "
                          "CloseFloat, Cash, Cheques, Pickups, Payouts, OverUnder) VALUES ('01', '01', '05', '" +
                          date + "', " + QString::number(cashupNo) + ", 'CASHIER', " + QString::number(openFloat) +
                          ", " + QString::number(closeFloat) + ", 999, 999, 999, 999, 999)");
    }
    // Gives one group per history row of till 05 in cash-up order, columns split by | and rows by
    // a semicolon.
    QString stored(const QString& columns)
    {
        return env.company->scalar("SELECT string_agg(concat_ws('|', " + columns +
                                   "), ';' ORDER BY CashUpNo) FROM POSTillHistory WHERE TillNo = '05'");
    }
    // The calculation takes its input from globals, so all three are set on each call. A cash-up
    // number of 0 means the latest one of that date.
    bool calc(int cashupNo = 0)
    {
        calcTillNo = "05";
        calcCashUpDate = kDate;
        calcCashUpNo = cashupNo;
        return posctv_CalcTillValues();
    }
    static tillprog::TTenders cash(double amount)
    {
        tillprog::TTenders t;
        t.cash = amount;
        return t;
    }
};

TEST_F(TillValues, RecomputesTakingsAndTheTillFigure)
{
    struct Case {
        const char* name;
        double pickups;
        const char* row;   // Cash|Payouts|PickUps|OverUnder
    };
    // Cash is 1000 - 200 - 100 = 700. The over or under is the closing float less the opening
    // float, plus pickups, less cash: 500 - 500 + 650 - 700 = -50.
    const Case cases[] = {
        {"pickups 700 balance it", 700, "700|100|700|0"},
        {"pickups 650 leave it 50 short", 650, "700|100|650|-50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one database, so the first one's documents and pickups would otherwise
        // be added to the second's.
        env.company->exec("DELETE FROM POSTillHistory; DELETE FROM DOCHeader; DELETE FROM POSPayOuts; "
                          "DELETE FROM POSTillPickUps");
        history(500, 500);
        tills.sale("05", kDate, "S1", cash(1000));
        tills.refund("05", kDate, "R1", cash(200));
        tills.tillPayout("05", kDate, "12:00:00", "POSDBP", "FUEL", 100);
        tills.tillPickup("05", kDate, "15:00:00", c.pickups);
        ASSERT_TRUE(calc());
        EXPECT_EQ(stored("Cash, Payouts, PickUps, OverUnder"), c.row);
        EXPECT_EQ(stored("Cheques, OpenFloat, CloseFloat"), "0|500|500") << "floats are not the unit's to change";
    }
}

// With no activity the formula leaves only the floats: 450 - 300 = 150. The other figures must be
// written as 0 and not stay at 999.
TEST_F(TillValues, ADayWithoutAnythingLeavesTheFloatDifference)
{
    history(300, 450);
    ASSERT_TRUE(calc());
    EXPECT_EQ(stored("Cash, Cheques, PickUps, Payouts, OverUnder"), "0|0|0|0|150");
}

TEST_F(TillValues, OnlyCashSalesAndReturnsCarryRounding)
{
    history(0, 0);
    tills.sale("05", kDate, "S1", cash(100));
    tills.payment("05", kDate, "P1", cash(50));
    tills.refund("05", kDate, "R1", cash(10));
    // Gives all three documents the same rounding, the payment too. The sale and the return cancel
    // out, so a payment that was counted would show as 0.02.
    env.company->exec("UPDATE DOCHeader SET RoundingUp = 0.02, RoundingDown = 0.03");
    ASSERT_TRUE(calc());
    EXPECT_EQ(stored("Cash, RoundingUp, RoundingDown"), "140|0|0") << "the sale's rounding less the return's";
    // Now only the sale differs, and 0.05 less the return's 0.02 leaves 0.03.
    env.company->exec("UPDATE DOCHeader SET RoundingUp = 0.05 WHERE TxTp = 'POSCSH'");
    ASSERT_TRUE(calc());
    EXPECT_EQ(stored("RoundingUp, RoundingDown"), "0.03|0");
}

TEST_F(TillValues, AMissingHistoryRowIsNamedAndNothingIsWritten)
{
    // The only row is of the day before and has another number, so neither the date nor the
    // cash-up asked for matches it.
    history(0, 0, 501, "2024/05/09");
    tills.sale("05", kDate, "S1", cash(100));
    EXPECT_FALSE(calc(777));
    EXPECT_EQ(calcErrorMsg, "Till History Data not found for Till : 05\rCashup Date : 2024/05/10\rCashup No. : 777");
    EXPECT_EQ(stored("Cash"), "999");
}

TEST_F(TillValues, AFailedReadWritesNothing)
{
    // Renaming a column that the calculation reads makes the query on that table fail. The second
    // entry is the table name expected in the error text.
    const char* const breaks[][2] = {
        {"ALTER TABLE DOCHeader RENAME COLUMN RoundingUp TO RoundingUpGone", "DOCHeader"},
        {"ALTER TABLE POSTillPickUps RENAME COLUMN Wallets TO WalletsGone", "POSTillPickups"},
        {"ALTER TABLE POSPayOuts RENAME COLUMN Amount TO AmountGone", "POSPayOuts"},
    };
    // Written once for all three cases, since no failed run may change it.
    history(500, 500);
    tills.sale("05", kDate, "S1", cash(100));
    for (const auto& b : breaks) {
        SCOPED_TRACE(b[1]);
        env.company->exec(b[0]);
        EXPECT_FALSE(calc());
        // A failed query is reported through the error dialog and leaves calcErrorMsg empty,
        // unlike a missing history row, which is named there.
        EXPECT_TRUE(calcErrorMsg.isEmpty());
        EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "999999");
        EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: " + QString(b[1]) + " :-"));
        EXPECT_EQ(stored("Cash, OverUnder"), "999|999");
        // Swaps the two names to undo the rename, so "Amount TO AmountGone" becomes "AmountGone TO
        // Amount". Without this the next case would run with two broken tables.
        env.company->exec(QString(b[0]).replace(QRegularExpression("RENAME COLUMN (\\w+) TO (\\w+)"),
                                                "RENAME COLUMN \\2 TO \\1"));
    }
}

// A till reopened the same day: the latest cash-up's row, or the one named,
// takes only its own cash-up's documents, pickups and payouts.
TEST_F(TillValues, ASecondCashupOfTheDayIsWrittenAlone)
{
    history(100, 100, 501);
    history(200, 200, 502);
    tills.till({.tillNo = "05", .name = "CASHIER", .status = "O", .cashupNo = 501});
    tills.sale("05", kDate, "S1", cash(300));
    tills.tillPickup("05", kDate, "10:00:00", 300);
    // Moves the till to its second cash-up. followCashup has to come before the next sale and
    // pickup, which must count under 502.
    env.company->exec("UPDATE POSTillMaster SET CashupNo = 502");
    tills.followCashup("05");
    tills.sale("05", kDate, "S2", cash(80));
    tills.tillPickup("05", kDate, "16:00:00", 75);
    // Without a number the latest cash-up is taken: row 502 gets 80 and 75 and is 5 short, while
    // 501 keeps its 999s.
    ASSERT_TRUE(calc());
    EXPECT_EQ(stored("CashUpNo, Cash, PickUps, OverUnder"), "501|999|999|999;502|80|75|-5");
    // Naming 501 fills that row from its own sale and pickup of 300 and must leave 502 as it was.
    ASSERT_TRUE(calc(501));
    EXPECT_EQ(stored("CashUpNo, Cash, PickUps, OverUnder"), "501|300|300|0;502|80|75|-5");
}

} // namespace
