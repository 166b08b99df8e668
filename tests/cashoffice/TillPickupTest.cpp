// The pickup save on a test company database: what one save writes, what
// it refuses without writing anything, its stamp, and two cash-office
// users saving against one till at the same moment.
#include "CashOfficeTestSupport.h"
#include "LockWait.h"
#include "SysCofBoard.h"
#include "SysCurrencySplit.h"
#include "SysSQLBuild.h"
#include "SysTillPickup.h"

#include <pqxx/pqxx>

#include <memory>

using namespace qor;
using coftest::kToday;

namespace {

// Exercises saving and reversing a till pickup against real tables. A test lists vouchers through
// tpu_CheckVoucher, puts them with the drawn amounts into a request, calls tpu_SavePickup or
// tpu_ReversePickup, and compares the pickup row, the till's PickUps, the cash-office totals, the
// vouchers and the currency lines. These must move together or not at all. For the races a second
// database connection holds the till's row and commits once the call under test is waiting for it,
// so the overlap doesn't depend on timing.
class TillPickup : public coftest::CashOfficeTest {
protected:
    TillPickup()
    {
        env.company->exec("INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo, Name, VisUser) VALUES "
                          "('01', '01', 'C1', 'CASH OFFICE 1', 'USER')");
        // Till 03 is open on cash-up 3001, the number the saved pickups are expected to carry. Its
        // 75 in vouchers equals V1 and V2 together, 50 + 25.
        tills.till({.tillNo = "03", .name = "CASHIER 03", .status = "O", .cashupNo = 3001});
        tills.sale("03", kToday, "S1", {.cash = 2000, .vouchers = 75});
        v1 = tills.voucher("V1", "03", "POSCSH", 50, kToday, "P");
        v2 = tills.voucher("V2", "03", "POSCSH", 25, kToday, "P");
        // V2 can now be entered by its number or by its key, which the voucher tests use to reach
        // one voucher in two ways.
        env.company->exec("UPDATE POSVouchers SET VoucherKey = 'KEY2' WHERE VoucherNo = 'V2'");
        xAccessRules = {{"COF", kReverseRight, "Y", ""}};   // a reversal's right
    }

    double num(const QString& sql) const { return env.company->scalar(sql).toDouble(); }
    // The text is pasted into the SELECT, so a sum of columns works as well as a single one. The
    // row is looked up as C1, so a test that renames the till can't use this.
    double cof(const QString& column) const
    {
        return num("SELECT " + column + " FROM POSCOFTillMst WHERE COFTillNo = 'C1'");
    }
    double pickups() const { return num("SELECT PickUps FROM POSTillMaster WHERE TillNo = '03'"); }
    int pickupRows() const { return rows("SELECT count(*) FROM POSTillPickUps"); }

    // Checks an entry as the pickup screen would and returns the voucher as it stood then; a later
    // change in the table doesn't reach it. The list holds the vouchers already chosen, for the
    // duplicate check. EXPECT is used because ASSERT can't be used in a function that returns a
    // value.
    TPickupVoucher listed(const QString& entry, const QList<TPickupVoucher>& list = {})
    {
        const TVoucherCheck c = tpu_CheckVoucher(entry, list);
        EXPECT_TRUE(c.ok) << c.error.toStdString();
        return c.voucher;
    }

    int v1 = 0, v2 = 0;
};

TEST_F(TillPickup, ASaveWritesThePickupTheTotalsTheVouchersAndTheCurrencyLines)
{
    splitOn();
    TCurrencyCapture capture;
    // The lines add up to the cash drawn: 500 x 1 + 20 x 18.25 + 10 x 20 = 500 + 365 + 200 = 1065.
    capture.Accept({{"ZAR", kToday, 1, 500}, {"USD", "2024/05/01", 18.25, 20}, {"EUR", kToday, 20, 10}}, 1065);
    TPickupRequest r;
    r.tillNo = "03";
    r.draw.cash = 1065;
    // Notes are a part of the cash, not a further tender: the till's total below is 1065 + 75 =
    // 1140, with the notes left out.
    r.draw.notes = 1065;
    r.draw.vouchers = 75;
    r.vouchers << listed("V1");
    r.vouchers << listed("KEY2", r.vouchers);
    EXPECT_EQ(r.vouchers[1].voucherNo, "V2") << "a voucher keyed by its key is listed by its number";
    r.capture = &capture;

    const TPickupResult out = tpu_SavePickup(r);
    ASSERT_TRUE(out.saved) << out.error.toStdString();
    EXPECT_EQ(out.cashupNo, 3001);
    EXPECT_EQ(out.pickupDate, kToday);

    // The lookup uses the date and time the save returned, so the checks below also prove that the
    // result names the stored row.
    const QString key = " WHERE TillNo = '03' AND CashupNo = 3001 AND PickUpDate = " + vt_Text(out.pickupDate) +
                        " AND PickUpTime = " + vt_Text(out.pickupTime);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillPickUps" + key), 1);
    EXPECT_EQ(num("SELECT Cash FROM POSTillPickUps" + key), 1065);
    EXPECT_EQ(num("SELECT Vouchers FROM POSTillPickUps" + key), 75);
    EXPECT_EQ(num("SELECT PickupNotes FROM POSTillPickUps" + key), 1065);
    EXPECT_EQ(env.company->scalar("SELECT CashOfficeTill || '/' || COFTillNo FROM POSTillPickUps" + key), "C1/C1");
    EXPECT_EQ(pickups(), 1140);
    EXPECT_EQ(cof("Cash"), 1065);
    EXPECT_EQ(cof("Vouchers"), 75);
    // Tenders that were not drawn must stay at zero; one sum covers them because nothing here is
    // negative.
    EXPECT_EQ(cof("Cheques + CreditCards + Transfers + Wallets + TenderAmount1 + TenderAmount2 + TenderAmount3 + "
                  "TenderAmount4"),
              0);
    // Both vouchers carry the pickup's own date and time, which is how they are tied to that one
    // row, and their status stays 'P'.
    EXPECT_EQ(rows("SELECT count(*) FROM POSVouchers WHERE PickupTill = '03' AND CashupNo = 3001 AND Status = 'P' "
                   "AND PickUpDate = " +
                   vt_Text(out.pickupDate) + " AND PickUpTime = " + vt_Text(out.pickupTime)),
              2);
    // Each line keeps the rate date it was captured with, so USD shows 2024/05/01 while the pickup
    // itself is dated 2024/06/14. RecID order shows that the lines are written in the order
    // captured.
    EXPECT_EQ(env.company->scalar("SELECT string_agg(CCYCode || ' ' || CCYAmount || ' @ ' || CCYRate || ' ' || "
                                  "CCYRateDate, ', ' ORDER BY RecID) FROM POSTillCCYTxans WHERE TxTp = 'POSTPU' "
                                  "AND TxNo = 3001 AND TillNo = '03' AND TranTime = " +
                                  vt_Text(out.pickupTime)),
              "ZAR 500 @ 1 2024/06/14, USD 20 @ 18.25 2024/05/01, EUR 10 @ 20 2024/06/14");
}

TEST_F(TillPickup, WithoutTheSplitOrWithoutACaptureNoCurrencyLineIsWritten)
{
    // The split-off case has to run first, because splitOn() is not undone between the rounds.
    for (bool split : {false, true}) {
        SCOPED_TRACE(split ? "split on, nothing captured" : "split off");
        if (split)
            splitOn();
        TCurrencyCapture capture;
        // Each round lacks one of the two conditions: the first has captured lines but no split,
        // the second has the split but an empty capture.
        if (!split)
            capture.Accept({{"ZAR", kToday, 1, 10}}, 10);
        TPickupRequest r;
        r.tillNo = "03";
        r.draw.cash = 10;
        r.capture = &capture;
        ASSERT_TRUE(tpu_SavePickup(r).saved);
        EXPECT_EQ(rows("SELECT count(*) FROM POSTillCCYTxans"), 0);
    }
}

TEST_F(TillPickup, OnlyTheCashOfficeTotalsOfDrawnTendersChange)
{
    // Starting figures other than zero tell an addition from an overwrite: Cheques must go from 7
    // to 10, while Cash and Wallets keep their 5 and 1.
    env.company->exec("UPDATE POSCOFTillMst SET Cash = 5, Cheques = 7, Wallets = 1");
    TPickupRequest r;
    r.tillNo = "03";
    r.draw.cheques = 3;
    // The array counts from 0 and the columns from 1, so tender[2] ends up in TenderAmount3.
    r.draw.tender[2] = 4;
    r.draw.transfers = 50;
    ASSERT_TRUE(tpu_SavePickup(r).saved);
    EXPECT_EQ(cof("Cash"), 5);
    EXPECT_EQ(cof("Cheques"), 10);
    EXPECT_EQ(cof("TenderAmount3"), 4);
    EXPECT_EQ(cof("Transfers"), 50);
    EXPECT_EQ(cof("Wallets"), 1);
    // The till's total takes in every drawn tender: 3 + 4 + 50 = 57.
    EXPECT_EQ(pickups(), 57);
}

TEST_F(TillPickup, ARefusedSaveStoresNothing)
{
    struct Case {
        const char* name;
        // Runs after the request is complete and its vouchers have been listed, so a change made
        // here stands for something that happened between listing and saving.
        std::function<void(TPickupRequest&)> arrange;
        const char* error;
    };
    const Case cases[] = {
        {"nothing drawn", [](TPickupRequest& r) { r.draw = {}; }, kZeroDrawing},
        {"no cash-office till", [](TPickupRequest&) { xCOFTillNo.clear(); }, kNoCofTillRefusal},
        {"cash-office till row gone",
         [this](TPickupRequest&) { env.company->exec("UPDATE POSCOFTillMst SET COFTillNo = 'C9'"); },
         "Cash Office Till : C1 NOT FOUND"},
        {"till balanced meanwhile",
         [this](TPickupRequest&) { env.company->exec("UPDATE POSTillMaster SET Status = 'B'"); },
         "Cannot Pickup - Till Already Balanced"},
        {"till closed meanwhile",
         [this](TPickupRequest&) { env.company->exec("UPDATE POSTillMaster SET Status = 'C'"); },
         "Cannot Pickup - Till is CLOSED"},
        {"till unknown", [](TPickupRequest& r) { r.tillNo = "99"; }, "Till : 99 NOT FOUND "},
        {"voucher taken by another pickup meanwhile",
         [this](TPickupRequest&) { env.company->exec("UPDATE POSVouchers SET PickupTill = '04' WHERE VoucherNo = 'V2'"); },
         "Voucher V2 was picked up by another user"},
        {"voucher reversed meanwhile",
         [this](TPickupRequest&) { env.company->exec("UPDATE POSVouchers SET Status = 'R' WHERE VoucherNo = 'V1'"); },
         "Voucher V1 was picked up by another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases leave their changes behind, so the cash-office till, the till's status and the
        // vouchers are put back before each one. Without this a later case could be refused for an
        // earlier case's reason.
        xCOFTillNo = "C1";
        env.company->exec("UPDATE POSCOFTillMst SET COFTillNo = 'C1'");
        env.company->exec("UPDATE POSTillMaster SET Status = 'O'");
        env.company->exec("UPDATE POSVouchers SET Status = 'P', PickupTill = NULL");
        TPickupRequest r;
        r.tillNo = "03";
        r.draw.cash = 100;
        r.draw.vouchers = 75;
        // Both vouchers pass the list check here, so a voucher refusal further down can come only
        // from the save checking them again.
        r.vouchers << listed("V1") << listed("V2");
        c.arrange(r);
        const TPickupResult out = tpu_SavePickup(r);
        EXPECT_FALSE(out.saved);
        EXPECT_EQ(out.error, c.error);
        // A voucher refusal must leave no trace of the pickup either, even though the till and the
        // amounts were in order.
        EXPECT_EQ(pickupRows(), 0);
        EXPECT_EQ(pickups(), 0);
        // Summed over the whole table, because one case renames C1 to C9 and a lookup by C1 would
        // then find nothing.
        EXPECT_EQ(num("SELECT sum(Cash + Vouchers) FROM POSCOFTillMst"), 0);
        // The case that takes V2 for till 04 sets PickupTill alone, so a pickup date found here
        // would have been written by the refused save.
        EXPECT_EQ(rows("SELECT count(*) FROM POSVouchers WHERE PickUpDate IS NOT NULL"), 0);
    }
}

TEST_F(TillPickup, TheVoucherListTakesOnlyRedeemedVouchersOfTheBranchNotYetPickedUp)
{
    tills.voucher("U1", "03", "POSCSH", 10, kToday, "U");
    tills.voucher("H1", "03", "POSCSH", 10, kToday, "H");
    tills.voucher("D1", "03", "POSCSH", 10, kToday, "P");
    // D1 has status 'P' just as V1 does; the till it was picked up on is what makes it refused,
    // and the message quotes that till and date.
    env.company->exec("UPDATE POSVouchers SET PickupTill = '05', PickUpDate = '2024/06/13' WHERE VoucherNo = 'D1'");
    // The same company's database seen from branch 02: its voucher exists but must be reported
    // like an unknown number.
    tillprog::TillPrograms other(*env.company, "01", "02");
    other.voucher("B2", "03", "POSCSH", 10, kToday, "P");
    const QList<TPickupVoucher> list{listed("V1")};
    struct Case {
        const char* entry;
        const char* error;
    };
    // Entries are compared with surrounding blanks removed, so ' V1 ' is found to be the voucher
    // already in the list.
    const Case cases[] = {
        {"NOPE", "Voucher Number Entered is Invalid"},
        {"B2", "Voucher Number Entered is Invalid"},   // another branch's
        {"U1", "Voucher NOT USED. CANNOT Pickup Unused Vouchers"},
        {"H1", "Voucher NOT REDEEMED. CANNOT Pickup"},
        {"D1", "Voucher Pickup Done\rTill.No : 05\rPickUp Date : 2024/06/13"},
        {"V1", "Voucher Already Selected"},
        {" V1 ", "Voucher Already Selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const TVoucherCheck out = tpu_CheckVoucher(c.entry, list);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.error, c.error);
    }
    const TVoucherCheck byKey = tpu_CheckVoucher("KEY2", list);
    ASSERT_TRUE(byKey.ok);
    EXPECT_EQ(byKey.voucher.recID, v2);
    EXPECT_EQ(byKey.voucher.amount, 25);
    // The duplicate check goes by the voucher and not by the text typed: V2 was listed through its
    // key and is still refused when entered by number.
    EXPECT_EQ(tpu_CheckVoucher("V2", {byKey.voucher}).error, "Voucher Already Selected");
}

TEST_F(TillPickup, APickupAtATakenSecondTakesTheNextFreeOne)
{
    // Every second of the next few is already taken on this cash-up.
    const QTime now = QTime::fromString(QTime::currentTime().toString("HH:mm:ss"), "HH:mm:ss");
    // Occupies seven seconds, from one before now to five after, so the first free one is now + 6.
    // With the new pickup that makes 8 rows.
    for (int s = -1; s < 6; ++s)
        env.company->exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime) "
                          "VALUES ('01', '01', '03', 3001, " +
                          vt_Text(kToday) + ", " + vt_Text(now.addSecs(s).toString("HH:mm:ss")) + ")");
    TPickupRequest r;
    r.tillNo = "03";
    r.draw.cash = 1;
    const TPickupResult out = tpu_SavePickup(r);
    ASSERT_TRUE(out.saved) << out.error.toStdString();
    // At least, not exactly, now + 6: the clock may have moved on before the save read it.
    EXPECT_GE(QTime::fromString(out.pickupTime, "HH:mm:ss"), now.addSecs(6));
    EXPECT_EQ(pickupRows(), 8);
}

// A second cash-office user on a connection of their own.
struct OtherUser {
    // Opens a connection and a transaction of its own, so its row locks hold back this
    // workstation's calls as another user's would.
    explicit OtherUser(const testdb::TestDatabase& db) : conn(db.conninfo().toStdString()), tx(conn) {}
    // Commits once this workstation's call waits for what the other holds.
    std::unique_ptr<testdb::TActWhenBlocked> commitWhenBlocked(const testdb::TestDatabase& db)
    {
        // The backend's process id tells the watcher whose locks to look for. The callback keeps a
        // pointer to this object, so the returned watcher must be destroyed first; the tests see
        // to that by declaring it after the user.
        return std::make_unique<testdb::TActWhenBlocked>(db.conninfo(), conn.backendpid(), [this] { tx.commit(); });
    }
    // Declared before the transaction that runs on it, so it is opened first and closed last. A
    // pqxx transaction destroyed without a commit is rolled back.
    pqxx::connection conn;
    pqxx::work tx;
};

TEST_F(TillPickup, TwoPickupsOfOneTillAtTheSameMomentAreBothStoredUnderTheirOwnTimes)
{
    // The other user's save holds the till while this one starts.
    OtherUser other(*env.company);
    // Locks the till's row until the commit; the save must ask for the same lock before it reads
    // or adds anything.
    other.tx.exec("SELECT RecID FROM POSTillMaster WHERE TillNo = '03' FOR UPDATE");
    // The other user takes this second and the next, in rows that are not visible until the
    // commit. A save that chose its time before waiting for the till could pick one of them.
    const std::string now = QTime::currentTime().toString("HH:mm:ss").toStdString();
    const std::string next = QTime::currentTime().addSecs(1).toString("HH:mm:ss").toStdString();
    for (const std::string& t : {now, next})
        other.tx.exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, "
                      "COFTillNo) VALUES ('01', '01', '03', 3001, '2024/06/14', '" + t + "', 200, 'C2')");
    other.tx.exec("UPDATE POSTillMaster SET PickUps = PickUps + 400 WHERE TillNo = '03'");
    // Set up before the save starts, because the save blocks this thread and the commit has to
    // come from elsewhere.
    auto commit = other.commitWhenBlocked(*env.company);
    TPickupRequest r;
    r.tillNo = "03";
    r.draw.cash = 300;
    const TPickupResult out = tpu_SavePickup(r);
    EXPECT_TRUE(commit->join()) << "the save did not wait for the till";
    ASSERT_TRUE(out.saved) << out.error.toStdString();
    EXPECT_NE(out.pickupTime.toStdString(), now);
    EXPECT_NE(out.pickupTime.toStdString(), next);
    EXPECT_EQ(pickupRows(), 3);
    // The till's total must equal its pickup rows: 2 x 200 from the other user and 300 from this
    // one make 700. A save that worked from a total read before the wait would lose the 400.
    EXPECT_EQ(pickups(), num("SELECT sum(Cash) FROM POSTillPickUps"));
    EXPECT_EQ(pickups(), 700);
    // The other pickups name cash-office till C2, so C1 gains just this user's 300.
    EXPECT_EQ(cof("Cash"), 300);
}

TEST_F(TillPickup, AVoucherListedByTwoUsersIsTakenOnceAndTheLaterSaveRollsBackWhole)
{
    // Listed while V1 is still free, so the check at entry passes and the conflict can show only
    // during the save.
    const TPickupVoucher first = listed("V1");
    OtherUser other(*env.company);
    other.tx.exec("SELECT RecID FROM POSTillMaster WHERE TillNo = '03' FOR UPDATE");
    // Takes the voucher on the condition that it is still unclaimed; the save under test then
    // finds PickupTill filled once it gets the till.
    other.tx.exec("UPDATE POSVouchers SET PickupTill = '03', PickUpTime = '09:00:00' WHERE RecID = " +
                  std::to_string(first.recID) + " AND Status = 'P' AND PickupTill IS NULL");
    auto commit = other.commitWhenBlocked(*env.company);
    TPickupRequest r;
    r.tillNo = "03";
    r.draw.cash = 100;
    r.draw.vouchers = 50;
    r.vouchers << first;
    const TPickupResult out = tpu_SavePickup(r);
    EXPECT_TRUE(commit->join()) << "the save did not wait for the till";
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(out.error, "Voucher V1 was picked up by another user");
    // The 100 in cash was not in dispute, yet it must not be stored either: one lost voucher
    // undoes the whole pickup.
    EXPECT_EQ(pickupRows(), 0);
    EXPECT_EQ(pickups(), 0);
    EXPECT_EQ(cof("Cash"), 0);
    // The other user's time is still there, so the refused save did not write over the voucher.
    EXPECT_EQ(env.company->scalar("SELECT PickUpTime FROM POSVouchers WHERE VoucherNo = 'V1'"), "09:00:00");
}

TEST_F(TillPickup, AReversalRestoresEveryTotalOnceAndReleasesTheVouchers)
{
    splitOn();
    // An opening 40 shows that a reversal subtracts its own share: 40 + 100 - 100 = 40, where
    // resetting the column would give 0.
    env.company->exec("UPDATE POSCOFTillMst SET Cash = 40");
    TCurrencyCapture capture;
    capture.Accept({{"ZAR", kToday, 1, 100}}, 100);
    TPickupRequest r;
    r.tillNo = "03";
    r.draw.cash = 100;
    r.draw.wallets = 20;
    r.draw.vouchers = 75;
    r.vouchers << listed("V1") << listed("V2");
    r.capture = &capture;
    const TPickupResult saved = tpu_SavePickup(r);
    ASSERT_TRUE(saved.saved) << saved.error.toStdString();
    // 100 cash + 20 wallets + 75 vouchers = 195, the figure the reversal has to take off again.
    ASSERT_EQ(pickups(), 195);

    const TReverseResult first = tpu_ReversePickup(saved.recID);
    ASSERT_TRUE(first.reversed) << first.error.toStdString();
    EXPECT_EQ(pickups(), 0);
    EXPECT_EQ(cof("Cash"), 40);
    EXPECT_EQ(cof("Wallets + Vouchers"), 0);
    EXPECT_EQ(pickupRows(), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillCCYTxans"), 0);
    // Released vouchers keep status 'P' and get a blank till and cash-up 0, so they can be listed
    // for another pickup.
    EXPECT_EQ(rows("SELECT count(*) FROM POSVouchers WHERE Status = 'P' AND PickupTill = '' AND CashupNo = 0"), 2);

    // The pickup's row is gone, and that is what stops a second subtraction; without it the till
    // would fall to -195 and the cash to -60.
    const TReverseResult again = tpu_ReversePickup(saved.recID);
    EXPECT_FALSE(again.reversed);
    EXPECT_EQ(again.error, "Pickup already deleted");
    EXPECT_EQ(pickups(), 0);
    EXPECT_EQ(cof("Cash"), 40);
}

TEST_F(TillPickup, AReversalRacingAnotherReversesOnceAndAnOldCashupIsNotReversed)
{
    TPickupRequest r;
    r.tillNo = "03";
    r.draw.cash = 100;
    const TPickupResult saved = tpu_SavePickup(r);
    ASSERT_TRUE(saved.saved);

    // Another user reverses it at the same moment and holds the till.
    {
        // Does by hand the parts of a reversal that matter here, deleting the row and taking 100
        // off both totals, all under the till's lock.
        OtherUser other(*env.company);
        other.tx.exec("SELECT RecID FROM POSTillMaster WHERE TillNo = '03' FOR UPDATE");
        other.tx.exec("DELETE FROM POSTillPickUps WHERE RecID = " + std::to_string(saved.recID));
        other.tx.exec("UPDATE POSTillMaster SET PickUps = PickUps - 100 WHERE TillNo = '03'");
        other.tx.exec("UPDATE POSCOFTillMst SET Cash = Cash - 100");
        auto commit = other.commitWhenBlocked(*env.company);
        const TReverseResult out = tpu_ReversePickup(saved.recID);
        EXPECT_TRUE(commit->join()) << "the reversal did not wait for the till";
        EXPECT_FALSE(out.reversed);
        // The reversal must look for the pickup after it has the till. Had it relied on a row read
        // before the wait, both totals would end at -100.
        EXPECT_EQ(out.error, "Pickup already deleted");
    }
    EXPECT_EQ(pickups(), 0);
    EXPECT_EQ(cof("Cash"), 0);

    // Belongs to cash-up 3000 while the till is on 3001. It is inserted directly, without raising
    // PickUps, so the till's total is 0 before the refusal and must still be 0 after it.
    env.company->exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, "
                      "COFTillNo) VALUES ('01', '01', '03', 3000, '2024/06/13', '10:00:00', 30, 'C1')");
    // The row just inserted has the highest RecID, which gives its number without another lookup.
    const int old = rows("SELECT max(RecID) FROM POSTillPickUps");
    const TReverseResult out = tpu_ReversePickup(old);
    EXPECT_FALSE(out.reversed);
    EXPECT_EQ(out.error, "Only a pickup of the till's current cash-up can be reversed");
    EXPECT_EQ(pickupRows(), 1);
    EXPECT_EQ(pickups(), 0);
}

// The other workstation holds till 03 while it balances, closes or sells on
// it, and commits once the reversal waits for the till. A till balanced or
// closed meanwhile keeps the pickup its figure was taken with.
TEST_F(TillPickup, AReversalIsRefusedOnceTheTillIsBalancedOrClosedMeanwhile)
{
    struct Case {
        const char* name;
        // Pasted into the UPDATE as its SET part, so it must be a list of column assignments.
        const char* change;   // what the other workstation does to till 03
        const char* error;    // blank: reversed
    };
    // The sale changes the till's row just as the other two do but leaves it open, so it shows
    // that the refusal depends on the till's status and not on the row having changed.
    const Case cases[] = {
        {"balanced meanwhile", "Status = 'B', UnderOver = -5", kReverseBalanced},
        {"closed meanwhile", "Status = 'C'", kReverseClosed},
        {"a sale meanwhile", "Cash = Cash + 10", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused reversal leaves its pickup and totals in place, so the till, the cash-office
        // totals and the pickup rows are cleared before the next case saves its own 100 + 50.
        env.company->exec("UPDATE POSTillMaster SET Status = 'O', UnderOver = 0 WHERE TillNo = '03'");
        env.company->exec("UPDATE POSCOFTillMst SET Cash = 0, Vouchers = 0");
        env.company->exec("DELETE FROM POSTillPickUps");
        env.company->exec("UPDATE POSTillMaster SET PickUps = 0 WHERE TillNo = '03'");
        TPickupRequest r;
        r.tillNo = "03";
        r.draw.cash = 100;
        r.vouchers << listed("V1");
        r.draw.vouchers = 50;
        const TPickupResult saved = tpu_SavePickup(r);
        ASSERT_TRUE(saved.saved) << saved.error.toStdString();
        // Audit rows are not cleared between the cases, so the count is taken before the reversal
        // and the difference is compared.
        const int audits = rows("SELECT count(*) FROM SysAudit WHERE FormCode = 'COF012'");

        TReverseResult out;
        {
            OtherUser other(*env.company);
            other.tx.exec("SELECT RecID FROM POSTillMaster WHERE TillNo = '03' FOR UPDATE");
            other.tx.exec(std::string("UPDATE POSTillMaster SET ") + c.change + " WHERE TillNo = '03'");
            // The change is still uncommitted when the reversal starts, so a status read before
            // the wait would show the till open and let the reversal through.
            auto commit = other.commitWhenBlocked(*env.company);
            out = tpu_ReversePickup(saved.recID);
            EXPECT_TRUE(commit->join()) << "the reversal did not wait for the till";
        }
        const bool allowed = !*c.error;
        EXPECT_EQ(out.reversed, allowed);
        EXPECT_EQ(out.error, c.error);
        // A refusal keeps the pickup whole, with its row, the 150 on the till, 100 and 50 at the
        // cash office and V1 still on till 03. A reversal clears them together and adds one audit
        // row.
        EXPECT_EQ(pickupRows(), allowed ? 0 : 1);
        EXPECT_EQ(pickups(), allowed ? 0 : 150);
        EXPECT_EQ(cof("Cash"), allowed ? 0 : 100);
        EXPECT_EQ(cof("Vouchers"), allowed ? 0 : 50);
        EXPECT_EQ(env.company->scalar("SELECT PickupTill FROM POSVouchers WHERE VoucherNo = 'V1'"),
                  allowed ? "" : "03");
        EXPECT_EQ(rows("SELECT count(*) FROM SysAudit WHERE FormCode = 'COF012'") - audits, allowed ? 1 : 0);
        // After a refusal V1 still belongs to the pickup, and listed("V1") would fail in the next
        // case; here it is released by hand with the same blank till and cash-up 0 that a reversal
        // leaves.
        env.company->exec("UPDATE POSVouchers SET PickupTill = '', PickUpDate = '', PickUpTime = '', CashupNo = 0 "
                          "WHERE VoucherNo = 'V1'");
    }
}

} // namespace
