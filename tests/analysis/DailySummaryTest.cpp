// The daily sales summary row: rebuilt from the transaction tables of the
// sales statistics fixture, twice over, for a returns-only day, with the
// gross-profit cases, the sharing branches of the branch being rebuilt, a
// reader on a second connection, and forced failures that keep the old row.
#include "SalesStatsTestSupport.h"
#include "SysEODDailyStats.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace qor;
using namespace ssttest;

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees another's env or session.
// env is declared first because members are built in declaration order and destroyed in reverse,
// which keeps the environment alive for as long as the session.
class DailySummary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The deletes follow seed(), so a test starts without share rows or a summary row,
        // whatever the seed put there. A test that needs a share inserts its own.
        seed(*env.company);
        env.company->exec("DELETE FROM SYSBRShare; DELETE FROM POSDailySummary");
    }
    // seos_UpdateDailyStats() takes no arguments: company, branch and date reach it through these
    // three globals, which must be set before the call and keep their values after it. The readers
    // below look at company '01' only, whatever co was passed here.
    bool rebuild(const QString& branch, const QString& date, const QString& co = "01")
    {
        seosCO = co;
        seosBranch = branch;
        seosTranDate = date;
        return seos_UpdateDailyStats();
    }
    QString value(const QString& column, const QString& branch, const QString& date) const
    {
        return env.company->scalar("SELECT " + column + " FROM POSDailySummary WHERE CO = '01' AND Branch = " +
                                   q(branch) + " AND TranDate = " + q(date));
    }
    double amount(const QString& column, const QString& branch, const QString& date) const
    {
        return value(column, branch, date).toDouble();
    }
    // Every column but the identity and the time, as one text.
    QString rowImage(const QString& branch, const QString& date) const
    {
        // PostgreSQL folds unquoted column names to lower case and jsonb keys are case-sensitive,
        // so the keys to drop must be written in lower case here.
        return env.company->scalar("SELECT (to_jsonb(s) - 'recid' - 'trantime')::text FROM POSDailySummary s"
                                   " WHERE CO = '01' AND Branch = " + q(branch) + " AND TranDate = " + q(date));
    }
    TestEnv env;
    TestSession session{TestSessionValues{}};
};

TEST_F(DailySummary, RebuildingADayTwiceGivesTheSameRow)
{
    const QString d = "2024/03/01";
    ASSERT_TRUE(rebuild("01", d));
    const QString first = rowImage("01", d);
    // Two empty texts would compare equal below, so the first image must hold something before the
    // comparison can prove anything.
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(rebuild("01", d));
    EXPECT_EQ(rowImage("01", d), first);
    EXPECT_EQ(env.company->count("SELECT COUNT(*) FROM POSDailySummary"), 1);
    EXPECT_EQ(value("TranTime", "01", d).size(), 8);

    // the cash sale S1 (40.5), the account sale S2 (21.75) and the return R1 (10)
    const TDayBranchTotals ref = referenceRead(*env.company, d, "01");
    EXPECT_DOUBLE_EQ(amount("CashSaleExcl", "01", d), 40.5);
    EXPECT_DOUBLE_EQ(amount("CashSaleCostExcl", "01", d), 27);
    EXPECT_DOUBLE_EQ(amount("CashSalePrft", "01", d), 13.5);
    // Against sales the same profit would give 13.5 / 40.5 = 33.33. The net figure on the next
    // line adds a rebate of 1 to the profit: 14.5 / 27 gives 53.70.
    EXPECT_DOUBLE_EQ(amount("CashSaleGP", "01", d), 50) << "on cost: 13.5 / 27";
    EXPECT_DOUBLE_EQ(amount("CashSaleNetGP", "01", d), sg_RoundTo(2, 14.5 / 27 * 100));
    EXPECT_DOUBLE_EQ(amount("AccSaleExcl", "01", d), 21.75);
    EXPECT_DOUBLE_EQ(amount("CashRetnExcl", "01", d), 10);
    EXPECT_DOUBLE_EQ(amount("CashRetnGP", "01", d), sg_RoundTo(2, 4.0 / 6 * 100));
    EXPECT_EQ(value("SlipCnt", "01", d), "3");
    // Only 16.75 of the 21.75 account sale counts as taxable, and the return is subtracted: 40.5 +
    // 16.75 - 10 = 47.25.
    EXPECT_TRUE(sg_SameAmount(amount("SalesTaxable", "01", d), 40.5 + 16.75 - 10));
    EXPECT_TRUE(sg_SameAmount(amount("SalesExempt", "01", d), ref.Exempt));
    EXPECT_TRUE(sg_SameAmount(amount("RoundingUP", "01", d), ref.RoundUp));
    EXPECT_TRUE(sg_SameAmount(amount("RoundingDown", "01", d), ref.RoundDown));
    // lines of every type (the quote's too) and the distinct items on them
    EXPECT_EQ(value("SlipLines", "01", d), "5");
    EXPECT_EQ(value("SlipItemCnt", "01", d), "3");
    // DEBPMT and DEBPMX once each; the float set, not added
    EXPECT_DOUBLE_EQ(amount("DEBPayments", "01", d), 525.5);
    EXPECT_DOUBLE_EQ(amount("CashOnHand", "01", d), 500);
    EXPECT_DOUBLE_EQ(amount("STKReceipts", "01", d), 1150.5);
    EXPECT_DOUBLE_EQ(amount("STKReturns", "01", d), 75);
    EXPECT_DOUBLE_EQ(amount("STKAdjust", "01", d), -12.5);
    EXPECT_DOUBLE_EQ(amount("CRDPayments", "01", d), 320) << "CRDPM types only";
    for (const char* c : {"AccPayments", "Discount", "Charity", "LBInvCnt", "GLGBankTotal", "DEBBalGroup2"})
        EXPECT_EQ(value(c, "01", d), "0") << c;

    // a day without transactions: the row exists with zeros
    ASSERT_TRUE(rebuild("04", "2024/03/01"));
    EXPECT_EQ(value("SlipCnt", "04", d), "0");
    EXPECT_EQ(value("CashSaleExcl", "04", d), "0");
    EXPECT_EQ(value("CashOnHand", "04", d), "0");
}

TEST_F(DailySummary, AReturnsOnlyDayIsNegative)
{
    const QString d = "2024/03/02";
    ASSERT_TRUE(rebuild("02", d));
    EXPECT_DOUBLE_EQ(amount("CashRetnExcl", "02", d), 20);
    EXPECT_DOUBLE_EQ(amount("AccRetnExcl", "02", d), 7.25);
    EXPECT_DOUBLE_EQ(amount("CashSaleExcl", "02", d), 0);
    // Returns are stored as positive amounts in their own columns and lower the taxable total: 0 -
    // 20 - 7.25 = -27.25. The slip count still counts them, so two returns give 2.
    EXPECT_DOUBLE_EQ(amount("SalesTaxable", "02", d), -27.25);
    EXPECT_DOUBLE_EQ(amount("RoundingDown", "02", d), -0.02);
    EXPECT_EQ(value("SlipCnt", "02", d), "2");
}

TEST_F(DailySummary, GrossProfitIsTakenOnCost)
{
    // The expected figures are profit / cost x 100 and (profit + rebates) / cost x 100, rounded to
    // two decimals, and 0 when the cost is 0. For the fourth case that is -5 / 20 = -25 and (-5 +
    // 5) / 20 = 0.
    const struct {
        const char* date;
        double profit, cost, rebates, gp, netGP;
    } cases[] = {
        {"2024/05/01", 10, 0, 0, 0, 0},           // profit without cost
        {"2024/05/02", 0, 40, 5, 0, 12.5},        // rebates only
        {"2024/05/03", 10, 30, 0, 33.33, 33.33},
        {"2024/05/04", -5, 20, 5, -25, 0},        // rebates cancel the loss
        {"2024/05/05", 1, 8, 0.0001, 12.5, 12.5}, // 12.50125 rounds to 12.50
    };
    // Each case is one document on its own date, so a day's row shows that case alone. The date
    // also serves as the document number, which keeps the numbers distinct.
    for (const auto& c : cases)
        env.company->exec("INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, TranDate, TotalExcl,"
                          " TotalCostExcl, Profit, TotalRebAmnt) VALUES ('01', 'O''K', 'O''K', 'POSCSH', " +
                          q(c.date) + ", " + q(c.date) + ", " + n(c.profit + c.cost) + ", " + n(c.cost) + ", " + n(c.profit) + ", " +
                          n(c.rebates) + ")");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        ASSERT_TRUE(rebuild("O'K", c.date)) << "a key with an apostrophe addresses its own row";
        EXPECT_DOUBLE_EQ(amount("CashSaleGP", "O'K", c.date), c.gp);
        EXPECT_DOUBLE_EQ(amount("CashSaleNetGP", "O'K", c.date), c.netGP);
    }
}

TEST_F(DailySummary, StockAndCreditorFiguresComeFromTheRebuiltBranchsShares)
{
    // The session is at branch 02 (sharing nothing); branch 03 keeps its
    // stock and creditors at branch 01, so its row takes branch 01's
    // stock, payment and float figures.
    TestSessionSwitch at02({.branch = "02", .shSTK = "02", .shCRD = "02"});
    env.company->exec("INSERT INTO SYSBRShare (CO, Branch, SHSTK, SHCRD) VALUES ('01', '03', '01', '01'),"
                      " ('01', '01', '', NULL)");
    const QString d = "2024/03/01";
    TSeosDay day;
    seosCO = "01";
    seosBranch = "03";
    seosTranDate = d;
    // Reading the day without writing it shows which branches were chosen. The three globals are
    // set by hand above because this call does not go through rebuild().
    ASSERT_TRUE(seos_ReadDay(&day));
    EXPECT_EQ(day.StockBranch, "01");
    EXPECT_EQ(day.CreditorBranch, "01");
    ASSERT_TRUE(rebuild("03", d));
    EXPECT_DOUBLE_EQ(amount("STKReceipts", "03", d), 1150.5);
    EXPECT_DOUBLE_EQ(amount("CRDPayments", "03", d), 320);
    EXPECT_DOUBLE_EQ(amount("CashOnHand", "03", d), 500);
    // a blank share, or no share row, means the branch itself
    ASSERT_TRUE(rebuild("01", d));
    // The session's own stock branch is 02, so a rebuild that took its shares from the session
    // would give branch 02's 9999 here instead of 1150.5.
    EXPECT_DOUBLE_EQ(amount("STKReceipts", "01", d), 1150.5);
    ASSERT_TRUE(rebuild("02", d));
    EXPECT_DOUBLE_EQ(amount("STKReceipts", "02", d), 9999);
    EXPECT_DOUBLE_EQ(amount("CashOnHand", "02", d), 600);
}

TEST_F(DailySummary, ASecondConnectionNeverReadsAZeroedRow)
{
    const QString d = "2024/03/01";
    // The row must exist before the reader starts, or an answer without a row would count as
    // zeroed. This write also comes before the trigger is created, so it is not among the 15
    // logged ones.
    ASSERT_TRUE(rebuild("01", d));
    // Every state the row passes through, inside the transaction too.
    env.company->exec(
        "CREATE TABLE seen (CashSaleExcl double precision, SlipCnt integer);"
        "CREATE FUNCTION log_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " INSERT INTO seen VALUES (NEW.CashSaleExcl, NEW.SlipCnt); RETURN NEW; END $$;"
        "CREATE TRIGGER log_row AFTER INSERT OR UPDATE ON POSDailySummary FOR EACH ROW EXECUTE FUNCTION log_row()");
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, zeroed{0};
    std::thread reader([&] {
        // The reader stops after 400 reads or once done is set, whichever comes first, so join()
        // cannot wait forever on this loop.
        for (int i = 0; i < 400 && !done; ++i) {
            const QString v = env.company->scalar(
                "SELECT SlipCnt FROM POSDailySummary WHERE CO = '01' AND Branch = '01' AND TranDate = '2024/03/01'");
            ++reads;
            if (v != "3")
                ++zeroed;
        }
    });
    // EXPECT is used here and not ASSERT, because ASSERT returns from the test at once: the reader
    // would be destroyed while still joinable, which terminates the program.
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(rebuild("01", d));
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(zeroed.load(), 0);
    // A rebuild that first zeroed the row and then filled it would log 30 rows, even if the
    // transaction hid the zeroes from the other connection.
    EXPECT_EQ(env.company->count("SELECT COUNT(*) FROM seen"), 15) << "one write per rebuild";
    EXPECT_EQ(env.company->count("SELECT COUNT(*) FROM seen WHERE SlipCnt <> 3 OR CashSaleExcl <> 40.5"), 0);
}

TEST_F(DailySummary, AForcedFailureKeepsTheOldRowAndAnswersFalse)
{
    const QString d = "2024/03/01";
    ASSERT_TRUE(rebuild("01", d));
    const QString before = rowImage("01", d);
    // The extra document changes what the day adds up to, so an old row that was kept can be told
    // from one that was rebuilt: 40.5 against 1040.5.
    env.company->exec("INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, TranDate, TotalExcl)"
                      " VALUES ('01', '01', '01', 'POSCSH', 'NEW1', '2024/03/01', 1000)");

    // the write fails
    env.company->exec("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                      " RAISE EXCEPTION 'summary locked'; END $$;"
                      "CREATE TRIGGER refuse BEFORE UPDATE ON POSDailySummary FOR EACH ROW EXECUTE FUNCTION refuse()");
    EXPECT_FALSE(rebuild("01", d));
    EXPECT_EQ(xErrMessage, "Error Creating POSDailySummary Record");
    EXPECT_EQ(rowImage("01", d), before);
    EXPECT_FALSE(env.dialogs.shown.isEmpty()) << "the batch runner reports the failure";
    // The trigger has to go before the next part, so that the failure there can come only from the
    // read.
    env.company->exec("DROP TRIGGER refuse ON POSDailySummary");

    // a read fails: reported, nothing written
    env.company->exec("ALTER TABLE STKDocHdr RENAME COLUMN TotalIncl TO TotalIncl_x");
    // The refused write has already shown dialogs, so the read failure is measured as one more
    // than the count taken here.
    const int shown = env.dialogs.count("ERROR");
    EXPECT_FALSE(rebuild("01", d));
    EXPECT_FALSE(xErrMessage.isEmpty());
    EXPECT_EQ(rowImage("01", d), before);
    ASSERT_EQ(env.dialogs.count("ERROR"), shown + 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "999999");
    EXPECT_EQ(env.dialogs.last().field("xPrgName"), "SysEODDailyStats");
    env.company->exec("ALTER TABLE STKDocHdr RENAME COLUMN TotalIncl_x TO TotalIncl");

    // and once it can, the new document is counted
    ASSERT_TRUE(rebuild("01", d));
    EXPECT_DOUBLE_EQ(amount("CashSaleExcl", "01", d), 1040.5);
}

} // namespace
