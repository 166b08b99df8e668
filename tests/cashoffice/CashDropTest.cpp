// Cash-drop verification: who may open the screen and verify, the list's
// order, what a verification moves, and two users verifying one pickup.
#include "CashOfficeTestSupport.h"
#include "LockWait.h"
#include "SysCashDrop.h"
#include "SysCofScreens.h"
#include "SysMessages.h"
#include "forms/COF060.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <pqxx/pqxx>

using namespace qor;
using coftest::kToday;

namespace {

// The fixture builds on the base environment, where the user's own till is C1. It gives CD opening
// balances and four pickups, plus one pickup that already lies on C1 and must stay out of the
// list. Tests open the form or call cdv_Verify, then read the tables back, so the expected figures
// all start from the amounts seeded here.
class CashDrop : public coftest::CashOfficeTest {
protected:
    // The pickups go in out of list order (till 05, then 04, then 03 at 11:00 before 03 at 09:00),
    // so a list that came back in insertion order would fail the order test.
    CashDrop()
    {
        setParam("BRANCH", 17, "CD");
        // Opening balances: CD has cash 900, wallets 50 and tender 7, while C1 has cash 10 and
        // nothing else. Changing one shifts the figures expected after a verification.
        env.company->exec("INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo, Name, VisUser, Cash, Wallets, "
                          "TenderAmount1) VALUES ('01', '01', 'C1', 'CASH OFFICE 1', 'USER', 10, 0, 0), "
                          "('01', '01', 'CD', 'CASH DROP', 'USER', 900, 50, 7)");
        // Pickups dropped by the tills: two days, two tills.
        drop("05", "2024/06/13", "16:00:00", 100, 0, 0);
        drop("04", kToday, "12:00:00", 200, 0, 0);
        latest = drop("03", kToday, "11:00:00", 500, 20, 7);
        drop("03", kToday, "09:00:00", 50, 0, 0);
        env.company->exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, "
                          "COFTillNo, CashOfficeTill) VALUES ('01', '01', '06', 1, '2024/06/14', '13:00:00', 70, "
                          "'C1', 'C1')");
    }
    // Adds a pickup that lies on CD and returns its RecID. The id is read back as the highest in
    // the table, which holds as long as ids rise and nothing else inserts in between.
    int drop(const QString& till, const QString& date, const QString& time, double cash, double wallets,
             double tender1)
    {
        env.company->exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, "
                          "Wallets, TenderAmount1, COFTillNo, CashOfficeTill) VALUES ('01', '01', '" + till +
                          "', 7, '" + date + "', '" + time + "', " + QString::number(cash) + ", " +
                          QString::number(wallets) + ", " + QString::number(tender1) + ", 'CD', 'CD')");
        return rows("SELECT max(RecID) FROM POSTillPickUps");
    }
    // Reads a till's balance from the database on each call, so it shows what was committed and
    // not what a form holds. The column name is pasted into the SQL as it stands.
    double cof(const QString& till, const QString& column) const
    {
        return env.company->scalar("SELECT " + column + " FROM POSCOFTillMst WHERE COFTillNo = '" + till + "'")
            .toDouble();
    }
    // Runs FormShow without showing a window and drops its result, so a test that expects a
    // refusal has to call FormShow itself.
    std::unique_ptr<TfrmCOF060> open()
    {
        auto f = std::make_unique<TfrmCOF060>();
        f->FormShow();
        return f;
    }
    // RecID of the 11:00 pickup of till 03 (cash 500, wallets 20, tender 7), the one the
    // verification tests move. It stands at row 1 of the list.
    int latest = 0;
};

TEST_F(CashDrop, TheListIsTheCashDropTillsPickupsNewestDayFirst)
{
    auto f = open();
    QStringList order;
    for (const TPickupRow& r : f->Rows())
        order << r.pickupDate + " " + r.tillNo + " " + r.pickupTime;
    // Days run newest first, but inside a day the order rises by till and then by time: 03 at
    // 09:00 comes before 03 at 11:00, and both before 04.
    EXPECT_EQ(order, QStringList({"2024/06/14 03 09:00:00", "2024/06/14 03 11:00:00", "2024/06/14 04 12:00:00",
                                  "2024/06/13 05 16:00:00"}));
    // Four pickups fill rows 0 to 3, so row 4 is the footer: 50 + 500 + 200 + 100 = 850. The 70
    // lying on C1 would make it 920.
    EXPECT_EQ(f->grdPickups->item(4, 4)->text(), "850.00") << "the footer sums the cash";
    EXPECT_EQ(f->edCashDropTillNo->text(), "CD");
    EXPECT_TRUE(f->CanVerify());
    coftest::screenshot(f.get(), "COF060_list");
}

TEST_F(CashDrop, WhoMayOpenAndWhoMayVerify)
{
    {
        SCOPED_TRACE("own till is the cash-drop till");
        // The leading blank must not hide the match with CD, so the till numbers have to be
        // compared without it.
        xCOFTillNo = " CD";
        TfrmCOF060 f;
        EXPECT_FALSE(f.FormShow());
        ASSERT_EQ(env.dialogs.count("ERROR"), 1);
        EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "220-01");
        EXPECT_TRUE(f.Rows().isEmpty());
    }
    {
        SCOPED_TRACE("no cash-office till");
        xCOFTillNo.clear();
        auto f = open();
        EXPECT_EQ(f->Rows().size(), 4) << "the list is there to view";
        EXPECT_FALSE(f->CanVerify());
        EXPECT_TRUE(f->dxVerify->isHidden());
        // Hiding the button is not enough: the F10 key must be dead too, so no question is asked
        // and all four pickups stay on CD.
        f->SelectRow(0);
        QTest::keyClick(f.get(), Qt::Key_F10);
        EXPECT_EQ(env.dialogs.count("YESNO"), 0);
        EXPECT_EQ(rows("SELECT count(*) FROM POSTillPickUps WHERE COFTillNo = 'CD'"), 4);
    }
}

TEST_F(CashDrop, VerifyingMovesThePickupAndEveryTenderToTheUsersTill)
{
    auto f = open();
    // Row and id are both checked first, because the amounts below belong to this one pickup.
    ASSERT_TRUE(f->SelectRow(1));
    ASSERT_EQ(f->Rows()[1].recID, latest);
    // Answering NO must leave the balances alone; the same key is then pressed again with YES on
    // the same row.
    env.dialogs.answers = {"NO"};
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(cof("CD", "Cash"), 900);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("Verify Cash-Drop from TILL : 03 ?"));

    env.dialogs.answers = {"YES"};
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(env.dialogs.last().Kind, "MESSAGE");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("Cash-Drop Verified"));
    struct Case {
        const char* till;
        const char* column;
        double value;
    } cases[] = {{"CD", "Cash", 400}, {"CD", "Wallets", 30}, {"CD", "TenderAmount1", 0},
                 {"C1", "Cash", 510}, {"C1", "Wallets", 20}, {"C1", "TenderAmount1", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.till) + " " + c.column);
        EXPECT_EQ(cof(c.till, c.column), c.value);
    }
    // COFTillNo follows the money to C1, while CashOfficeTill keeps CD as the till the pickup was
    // dropped to. The user is stamped on the pickup and on both till rows.
    const QString at = " WHERE RecID = " + QString::number(latest);
    EXPECT_EQ(env.company->scalar("SELECT COFTillNo || '/' || CashOfficeTill || '/' || DTOUser FROM POSTillPickUps" +
                                  at),
              "C1/CD/DEMO");
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFTillMst WHERE DTOUser = 'DEMO'"), 2);
    EXPECT_EQ(f->Rows().size(), 3) << "the verified pickup leaves the list";
}

TEST_F(CashDrop, APickupVerifiedByTwoUsersMovesOnce)
{
    // The other user is a second connection whose transaction stays open, so its changed rows are
    // locked while cdv_Verify runs.
    pqxx::connection conn(env.company->conninfo().toStdString());
    pqxx::work other(conn);
    const std::string id = std::to_string(latest);
    other.exec("UPDATE POSTillPickUps SET COFTillNo = 'C2' WHERE RecID = " + id);
    other.exec("UPDATE POSCOFTillMst SET Cash = Cash - 500 WHERE COFTillNo = 'CD'");
    // This has to be set up before cdv_Verify, which blocks the test's own thread: the commit must
    // come from elsewhere once the wait has begun, or neither side would move on.
    testdb::TActWhenBlocked commit(env.company->conninfo(), conn.backendpid(), [&] { other.commit(); });
    const TCashDropResult out = cdv_Verify(latest, "CD", "C1");
    EXPECT_TRUE(commit.join()) << "the verification did not wait for the other user's";
    EXPECT_FALSE(out.verified);
    EXPECT_EQ(out.error, kCashDropAlreadyVerified);
    // The 500 has left CD once (900 - 500 = 400, not -100), and C1 keeps its 10 because the losing
    // verification adds nothing.
    EXPECT_EQ(cof("CD", "Cash"), 400);
    EXPECT_EQ(cof("C1", "Cash"), 10);

    // A failed verification says so and does not claim success.
    auto f = open();
    env.dialogs.answers = {"YES"};
    // With the receiving till's row gone after the form was opened, the verification has nowhere
    // to put the money. Three pickups must still lie on CD: the four seeded less the one the other
    // user took.
    env.company->exec("DELETE FROM POSCOFTillMst WHERE COFTillNo = 'C1'");
    f->SelectRow(0);
    f->Verify();
    EXPECT_EQ(env.dialogs.count("MESSAGE"), 0);
    EXPECT_EQ(env.dialogs.last().Kind, "ERROR");
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillPickUps WHERE COFTillNo = 'CD'"), 3);
}

// The form is built but FormShow is not called, so the title and both masks have to be set by
// construction alone.
TEST_F(CashDrop, TheLauncherOpensTheScreenWithItsMasks)
{
    cof_RegisterScreens();
    EXPECT_TRUE(scr_Registered("COF060"));
    TfrmCOF060 f;
    EXPECT_EQ(f.windowTitle(), "Cash-Drop Verification");
    EXPECT_EQ(f.ActiveMask, "YYYYNYNNNN");
    EXPECT_EQ(f.InactiveMask, "NNNNNNNNNN");
}

} // namespace
