// A till's over/short: the arithmetic at its edges, what the figure reads
// (pickups of the cash-up, the branch's return vouchers of the day), the
// balance and close it writes, and a pickup saved while a balance waits
// for the till's row.
#include "BalancingTestSupport.h"
#include "LockWait.h"
#include "SysSQLBuild.h"
#include "SysTillBalance.h"
#include "SysTillFigure.h"

#include <pqxx/pqxx>

#include <cmath>

using namespace qor;

namespace {

// Checks a till's over/short from the bare arithmetic up to what balancing and closing store. The
// first test feeds tfg_OverShort directly, the FigureReads tests go through tbl_ReadBoard to see
// which vouchers and pickups reach the figure, and the BalanceRules tests call tbl_BalanceTill and
// compare the till master, history and audit afterwards. Both fixtures choose a scenario, open
// till 01 and then load the day's takings, in that order. The last test uses a second database
// connection to hold the till's row while a balance waits for it.
TEST(TillFigure, OneRoundingToTheCentDecidesFigureAndComment)
{
    struct Case {
        const char* name;
        // The values stand for open float, close float, takings, counted, pickups and return
        // vouchers. The figure is close float - open float + counted + pickups - takings -
        // vouchers, so the second case gives 500 - 500 + 280 + 700 - 1000 - 0 = -20.
        TTillFigureParts parts;
        double figure;
        const char* comment;
    };
    const Case cases[] = {
        {"floats, takings, count and pickups agree", {500, 500, 1000, 300, 700, 0}, 0, "Balanced"},
        {"counted 20 short", {500, 500, 1000, 280, 700, 0}, -20, "SHORT"},
        {"a fraction of a cent is no difference", {0, 0.004, 0, 0, 0, 0}, 0, "Balanced"},
        {"a tiny shortage is not a negative zero", {0.00004, 0, 0, 0, 0, 0}, 0, "Balanced"},
        {"half a cent rounds to the even cent", {0, 0.005, 0, 0, 0, 0}, 0, "Balanced"},
        {"one and a half cents round up to the even cent", {0, 0.015, 0, 0, 0, 0}, 0.02, "Over"},
        {"sums of tenths are exact enough", {0, 0, 0.3, 0.1 + 0.2, 0, 0}, 0, "Balanced"},
        {"return vouchers paid out of the till are owed", {500, 500, 1000, 300, 700, 20}, -20, "SHORT"},
        {"more counted than taken", {100, 100, 250.5, 300, 0, 0}, 49.5, "Over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double f = tfg_OverShort(c.parts);
        EXPECT_DOUBLE_EQ(f, c.figure);
        // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign bit is tested separately; a
        // shortage of 0.00004 would otherwise pass even if it came out as -0.
        EXPECT_FALSE(std::signbit(f) && f == 0) << "negative zero";
        // The comment is worked out from the rounded figure, not from the parts, so a till that is
        // 0.004 over reads "Balanced" and can't show "Over" beside a zero.
        EXPECT_EQ(tfg_Comment(f), c.comment);
    }
}

class FigureReads : public baltest::BranchDay {
protected:
    void SetUp() override
    {
        BranchDay::SetUp();
        useScenario("deferred");
        openTill("01");
        tillprog::loadScenarioDay(*env.company, "deferred");
    }
    // Reads the whole board and picks one till from it. An unknown till records a failure and
    // returns an empty figure, so the calling test runs on and may report further mismatches.
    const TTillFigure figureOf(const QString& tillNo)
    {
        for (const TTillFigure& f : tbl_ReadBoard())
            if (f.tillNo == tillNo)
                return f;
        ADD_FAILURE() << "no till " << tillNo.toStdString();
        return {};
    }
    // The voucher is booked on till 01 whatever the branch, which lets a case use another branch's
    // till of the same number.
    void voucher(const QString& no, const QString& branch, const QString& type, const QString& date, double amount)
    {
        TInsertSQL s("POSVouchers");
        s.Add("CO", vt_Text("C1"));
        s.Add("VoucherBranch", vt_Text(branch));
        s.Add("VoucherNo", vt_Text(no));
        s.Add("TillNo", vt_Text("01"));
        s.Add("DocTxTp", vt_Text(type));
        s.Add("Status", vt_Text("U"));
        s.Add("Amount", vt_Amount(amount));
        s.Add("DateCreated", vt_Text(date));
        env.company->exec(s.Text());
    }
};

// Till 01 holds 1,400 and a float of 500 left and taken: -1,400 before
// anything is picked up or counted.
TEST_F(FigureReads, OnlyTheBranchsReturnVouchersOfTheDayCount)
{
    struct Case {
        const char* name;
        const char* branch;
        const char* type;
        const char* date;
        double vouchers, figure;
    };
    const Case cases[] = {
        {"none", nullptr, nullptr, nullptr, 0, -1400},
        {"a return voucher of today", "B1", "POSCSR", "2024/05/02", 25, -1425},
        {"a return voucher of yesterday", "B1", "POSCSR", "2024/05/01", 0, -1400},
        {"a voucher of another type", "B1", "POSGVC", "2024/05/02", 0, -1400},
        {"a return voucher of another branch's till 01", "B2", "POSCSR", "2024/05/02", 0, -1400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without vouchers; otherwise the 25 of an earlier case would still be in
        // the next figure and the same voucher number would be used again.
        env.company->exec("DELETE FROM POSVouchers");
        if (c.branch)
            voucher("V1", c.branch, c.type, c.date, 25);
        const TTillFigure f = figureOf("01");
        EXPECT_DOUBLE_EQ(f.parts.returnVouchers, c.vouchers);
        EXPECT_DOUBLE_EQ(f.figure, c.figure);
    }
}

TEST_F(FigureReads, PickupsOfTheCurrentCashupCountWithEveryTenderAndWallets)
{
    tillprog::TTenders draw;
    draw.cash = 1000;
    draw.wallets = 40;
    pickup("01", "11:00:00", draw);
    // A pickup of an earlier cash-up of the same till and day.
    env.company->exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash) "
                      "VALUES ('C1', 'B1', '01', 999, '2024/05/02', '08:00:00', 77)");
    // Wallets are raised by the 40 that was picked up, so takings become 1400 + 40 = 1440 and the
    // figure 100 + 1040 - 1440 = -300. The pickup of 77 shares till and date with the real one and
    // differs by cash-up number, so filtering on the date alone would let it in.
    env.company->exec("UPDATE POSTillMaster SET Wallets = 40, CashCount = 100, WalletsCount = 0");
    const TTillFigure f = figureOf("01");
    EXPECT_DOUBLE_EQ(f.parts.pickups, 1040);
    EXPECT_DOUBLE_EQ(f.parts.takings, 1440);
    EXPECT_DOUBLE_EQ(f.parts.counted, 100);
    EXPECT_DOUBLE_EQ(f.figure, -300);
    EXPECT_EQ(f.comment, "SHORT");
}

TEST_F(FigureReads, AClosedTillShowsNoDifference)
{
    // The day's takings are still on the till, which would give -1400 if it were open; the status
    // alone brings the figure to 0.
    env.company->exec("UPDATE POSTillMaster SET Status = 'C'");
    const TTillFigure f = figureOf("01");
    EXPECT_DOUBLE_EQ(f.figure, 0);
    EXPECT_EQ(f.comment, "Balanced");
}

// Balancing and closing under the rules of each mode.
class BalanceRules : public baltest::BranchDay {
protected:
    void SetUp() override
    {
        BranchDay::SetUp();
        useScenario("non-deferred");
        openTill("01");
        tillprog::loadScenarioDay(*env.company, "non-deferred");
    }
    // Takes a snapshot to compare before and after a call: the till rows in full, the history and
    // audit tables by their row counts. It needs at least one till, since string_agg over no rows
    // is NULL and would turn the whole result into NULL.
    QString everything()
    {
        return env.company->scalar("SELECT (SELECT string_agg(t::text, ';' ORDER BY RecID) FROM POSTillMaster t) || "
                                   "(SELECT count(*) FROM POSTillHistory) || '/' || (SELECT count(*) FROM POSTillAudit)");
    }
};

TEST_F(BalanceRules, MarkingBalancedWritesTheFigureAndPickupsOnly)
{
    tillprog::TTenders d;
    d.cash = 400;
    pickup("01", "14:00:00", d);
    const TBalanceOutcome out = tbl_BalanceTill("01", false);
    EXPECT_EQ(out.result, TBalanceResult::Balanced);
    // Without the pickup the till would stand at -950; the 400 picked up brings it to -550.
    // Marking a till balanced adds no history row, as that belongs to the close.
    EXPECT_DOUBLE_EQ(out.figure, -550);
    EXPECT_EQ(master("01", "Status, UnderOver, Pickups, DTOUser, DTOMacID"), "B|-550|400|U1|CASHUP-PC");
    EXPECT_EQ(history("01", "Tillno"), "");
}

TEST_F(BalanceRules, BalancedOrClosedTillsAreRefusedAndNothingIsWritten)
{
    struct Case {
        const char* status;
        bool deferred;
        const char* refusal;
    };
    const Case cases[] = {
        {"B", false, "Till : 01 is already BALANCED"},
        {"B", true, "Till : 01 is already BALANCED"},
        {"C", false, "Till : 01 is already CLOSED"},
        {"C", true, "Till : 01 is already CLOSED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.deferred ? " deferred" : " not deferred"));
        env.company->exec(QString("UPDATE POSTillMaster SET Status = '%1' WHERE TillNo = '01'").arg(c.status));
        // The snapshot is taken after the status is changed, so the only thing it can reveal is a
        // write made by the refused call.
        const QString before = everything();
        const TBalanceOutcome out = tbl_BalanceTill("01", c.deferred);
        EXPECT_EQ(out.result, TBalanceResult::Refused);
        EXPECT_EQ(out.refusal, c.refusal);
        EXPECT_EQ(everything(), before);
    }
    const TBalanceOutcome missing = tbl_BalanceTill("99", false);
    EXPECT_EQ(missing.result, TBalanceResult::Refused);
    EXPECT_EQ(missing.refusal, "Till : 99NOT FOUND");
}

TEST_F(BalanceRules, ClosingLeavesAdminTillsOpenAndLockedTillsLocked)
{
    struct Case {
        const char* admin;
        const char* lock;
        const char* after;
    };
    // The lock outranks the admin flag: a locked till ends as X whether or not it is an admin
    // till. Only the plain till ends as C and keeps its open float of 300, while the cash-up
    // number goes back to 0 in each case.
    const Case cases[] = {
        {"N", "N", "C|300|0"},
        {"Y", "N", "O|0|0"},
        {"N", "Y", "X|0|0"},
        {"Y", "Y", "X|0|0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("admin ") + c.admin + ", locked " + c.lock);
        // A till of its own per case, open with takings.
        const QString till = QString("T%1").arg(++n);
        tillprog::TillPrograms tills(*env.company, "C1", "B2");
        tillprog::TTillSetup t;
        t.tillNo = till;
        t.name = "CASH ONE - E1";
        t.defaultName = "TILL " + till;
        t.cashupNo = 3000 + n;
        t.openFloat = 300;
        t.adminTill = c.admin;
        t.sysLock = c.lock;
        tills.till(t);
        tillprog::TTenders cash;
        cash.cash = 100;
        tills.sale(till, "2024/06/03", "S" + till, cash);
        // With the close float equal to the open float the two cancel out, and since nothing is
        // counted or picked up the 100 taken is the whole shortage: 300 - 300 + 0 + 0 - 100 =
        // -100.
        tills.closeFloat(till, 300);
        const TBalanceOutcome out = tbl_BalanceTill(till, true);
        EXPECT_EQ(out.result, TBalanceResult::Closed);
        EXPECT_EQ(master(till, "Status, OpenFloat, CashupNo"), c.after);
        EXPECT_EQ(history(till, "Cashupno, Overunder"), QString("%1|-100").arg(3000 + n));
        EXPECT_EQ(audit(till), "C EOD Close Tills");
    }
}

TEST_F(BalanceRules, ATillThatTookNothingIsClosedInEitherMode)
{
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred" : "not deferred");
        env.company->exec("DELETE FROM POSTillHistory; DELETE FROM POSTillAudit");
        // The number is kept from the opening because the close sets it to 0 on the till master;
        // the history and audit rows still carry it.
        const QString number = openTill("02");
        // Without deferred closing a till with takings is only marked balanced, but one that took
        // nothing goes straight to closed, so both passes expect the same result.
        const TBalanceOutcome out = tbl_BalanceTill("02", deferred);
        EXPECT_EQ(out.result, TBalanceResult::Closed);
        EXPECT_EQ(master("02", "Status, CashupNo, Name"), "C|0|TILL 02");
        EXPECT_EQ(history("02", "Cashupno, Overunder, Pickups"), number + "|0|0");
        EXPECT_EQ(audit("02"), "O Opening Till & CashUpNo : " + number + ";N Cashier : E1 - CASH ONE - E1;"
                               "C EOD Close Tills");
        env.company->exec("DELETE FROM POSTillAudit");
    }
}

// A close whose history row cannot be written keeps nothing of the close:
// the till stays as it was and the data module reports the failure.
TEST_F(BalanceRules, AFailedCloseLeavesTheTillAsItWas)
{
    // This row has the same till, date and cash-up number as the one the close will write, which
    // makes that insert fail. It is added before the snapshot so that it counts as part of the
    // starting state.
    env.company->exec("INSERT INTO POSTillHistory (CO, Branch, Tillno, CashUpdate, Cashupno) "
                      "VALUES ('C1', 'B2', '01', '2024/06/03', 2001)");
    const QString before = everything();
    const TBalanceOutcome out = tbl_BalanceTill("01", true);
    EXPECT_EQ(out.result, TBalanceResult::Failed);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error"))
        << env.dialogs.last().field("xMessage").toStdString();
}

// A pickup saved on another workstation while the balance waits for the
// till's row is in the figure and the pickups the balance stores.
TEST_F(BalanceRules, APickupCommittedWhileTheBalanceWaitsIsInTheStoredFigure)
{
    // A second connection is needed because a transaction does not wait for its own row locks.
    pqxx::connection other(env.company->conninfo().toStdString());
    pqxx::work tx(other);
    tx.exec("SELECT RecID FROM POSTillMaster WHERE CO = 'C1' AND Branch = 'B2' AND TillNo = '01' FOR UPDATE");
    tx.exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, Wallets) "
            "VALUES ('C1', 'B2', '01', 2001, '2024/06/03', '18:00:00', 900, 48)");
    tx.exec("UPDATE POSTillMaster SET PickUps = PickUps + 948 WHERE CO = 'C1' AND Branch = 'B2' AND TillNo = '01'");
    // The commit runs only once the balance is blocked by this connection, so the test must not
    // use tx itself after this point. Being declared after tx, the helper is also destroyed before
    // it.
    testdb::TActWhenBlocked commit(env.company->conninfo(), other.backendpid(), [&] { tx.commit(); });
    const TBalanceOutcome out = tbl_BalanceTill("01", false);
    EXPECT_TRUE(commit.join()) << "the balance did not wait for the row";
    EXPECT_EQ(out.result, TBalanceResult::Balanced);
    EXPECT_DOUBLE_EQ(out.pickups, 948);
    // The pickup is 900 + 48 = 948 and the till stood at -950, which leaves -2. A balance that
    // read the pickups before it had the row would miss them and store -950.
    EXPECT_EQ(master("01", "Status, UnderOver, Pickups"), "B|-2|948");
}

} // namespace
