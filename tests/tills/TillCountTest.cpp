// The count details of a till: the rows a user is shown, the preset count,
// the rounding and differences as counts are typed, and what a save stores
// (only the tenders shown, by the till's RecID) or refuses.
#include "BalancingTestSupport.h"
#include "LockWait.h"
#include "SysTillCount.h"

#include "SysFormWidgets.h"

#include <QLineEdit>

#include <pqxx/pqxx>

using namespace qor;

namespace {

class CountDetails : public baltest::BranchDay {
protected:
    void SetUp() override
    {
        BranchDay::SetUp();
        useScenario("deferred");
        openTill("01");
        tillprog::loadScenarioDay(*env.company, "deferred");
    }
    // Till 01 took 1,200 cash (1,100 after a return of 100) and 300 on cards.
    void cashPickups()
    {
        tillprog::TTenders d;
        d.cash = 1000;
        pickup("01", "11:00:00", d);
    }
};

TEST_F(CountDetails, RowsShowTakingsPickupsAndTheCountThatShouldBeInTheTill)
{
    cashPickups();
    // A pickup of yesterday, and one of an earlier cash-up today: not this
    // cash-up's.
    env.company->exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash) VALUES "
                      "('C1', 'B1', '01', 1001, '2024/05/01', '11:00:00', 50),"
                      "('C1', 'B1', '01', 990, '2024/05/02', '07:00:00', 60)");
    auto f = countScreen("01");
    EXPECT_EQ(f->edTillNo->text(), "01");
    EXPECT_EQ(f->edName->text(), "CASH ONE - E1");
    EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 500);
    struct Case {
        const char* label;
        const char* value;
        const char* pickups;
        const char* count;
        const char* difference;
    };
    const Case cases[] = {
        {"Cash", "1100.00", "1050.00", "50.00", "0.00"},
        {"Cheques", "0.00", "0.00", "0.00", "0.00"},
        {"Credit Cards", "300.00", "0.00", "300.00", "0.00"},
        {"Vouchers", "0.00", "0.00", "0.00", "0.00"},
        {"Transfers", "0.00", "0.00", "0.00", "0.00"},
        {"Wallets", "0.00", "0.00", "0.00", "0.00"},
    };
    ASSERT_EQ(f->grdCount->rowCount(), 6) << "the five tenders allowed and wallets";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(cellOf(*f, c.label, TfrmPOS100A::colTillValue), c.value);
        EXPECT_EQ(cellOf(*f, c.label, TfrmPOS100A::colPickups), c.pickups);
        EXPECT_EQ(cellOf(*f, c.label, TfrmPOS100A::colCount), c.count);
        EXPECT_EQ(cellOf(*f, c.label, TfrmPOS100A::colDifference), c.difference);
    }
}

TEST_F(CountDetails, TypedCountsAreRoundedToTheCentAndGiveTheDifference)
{
    env.company->exec("UPDATE POSTillMaster SET Cash = 1200");
    cashPickups();
    auto f = countScreen("01");
    EXPECT_EQ(cellOf(*f, "Cash", TfrmPOS100A::colCount), "200.00");
    EXPECT_EQ(cellOf(*f, "Cash", TfrmPOS100A::colDifference), "0.00");
    struct Case {
        const char* typed;
        const char* count;
        const char* difference;
    };
    const Case cases[] = {
        {"190", "190.00", "-10.00"},
        {"10.126", "10.13", "-189.87"},
        {"10.125", "10.12", "-189.88"},
        {"", "0.00", "-200.00"},
        {"-0.001", "0.00", "-200.00"},
        {" 205.5 ", "205.50", "5.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        key(*f, "Cash", c.typed);
        EXPECT_EQ(cellOf(*f, "Cash", TfrmPOS100A::colCount), c.count);
        EXPECT_EQ(cellOf(*f, "Cash", TfrmPOS100A::colDifference), c.difference);
    }
    key(*f, "Cash", "10.126");
    env.dialogs.answers = {"YES"};
    ASSERT_TRUE(f->SaveCounts());
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rSave Data ?");
    EXPECT_EQ(master("01", "CashCount, CreditCardsCount, WalletsCount"), "10.13|300|0");
}

TEST_F(CountDetails, ACountThatIsNotANumberIsRefusedAndNothingIsStored)
{
    auto f = countScreen("01");
    key(*f, "Cash", "12.3.4");
    EXPECT_EQ(xStatusText[1], "Count of Cash is not a number : 12.3.4");
    EXPECT_EQ(f->grdCount->currentRow(), rowOf(*f, "Cash"));
    env.dialogs.answers = {"YES"};
    EXPECT_FALSE(f->SaveCounts());
    EXPECT_EQ(env.dialogs.count("YESNO"), 0) << "nothing asked";
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(master("01", "CashCount"), "0");
}

// Only the tenders the user was shown are stored: another user's count of
// cheques stays.
TEST_F(CountDetails, AUserWithoutChequesLeavesTheChequesCountAsItWas)
{
    env.company->exec("UPDATE POSTillMaster SET ChequesCount = 77, TransfersCount = 5");
    qor::xAllowCheques = "N";
    auto f = countScreen("01");
    EXPECT_EQ(rowOf(*f, "Cheques"), -1);
    key(*f, "Credit Cards", "290");
    key(*f, "Wallets", "12");
    env.dialogs.answers = {"YES"};
    ASSERT_TRUE(f->SaveCounts());
    EXPECT_EQ(master("01", "CashCount, ChequesCount, CreditCardsCount, TransfersCount, WalletsCount, CloseFloat"),
              "1100|77|290|0|12|500");
}

TEST_F(CountDetails, ASaveThatFindsNoTillStaysOpenWithTheCounts)
{
    auto f = countScreen("01");
    key(*f, "Cash", "5");
    env.company->exec("UPDATE POSTillMaster SET Branch = 'ZZ' WHERE TillNo = '01'");
    env.dialogs.answers = {"YES"};
    EXPECT_FALSE(f->SaveCounts());
    EXPECT_EQ(xStatusText[1], "Till no longer on the Till Master : counts not saved");
    EXPECT_EQ(cellOf(*f, "Cash", TfrmPOS100A::colCount), "5.00");
    EXPECT_EQ(env.company->scalar("SELECT CashCount FROM POSTillMaster WHERE TillNo = '01'"), "0");
}

// The screen was opened on an open till; another workstation holds the
// till's row while it balances, closes or sells on it, and commits only
// once the save waits for that row. A till balanced or closed meanwhile
// keeps the counts its figure was taken from.
TEST_F(CountDetails, ACountSavedAfterTheTillWasBalancedOrClosedIsRefused)
{
    struct Case {
        const char* name;
        const char* change;   // what the other workstation does to till 01
        bool saved;
        const char* status;   // the status-bar text of a refusal
        const char* after;    // Status, CashCount after the save
    };
    const Case cases[] = {
        {"balanced meanwhile", "Status = 'B', CashCount = 60", false,
         "Till : 01 is already BALANCED : counts not saved", "B|60"},
        {"closed meanwhile", "Status = 'C', CashCount = 0", false, "Till : 01 is already CLOSED : counts not saved",
         "C|0"},
        {"a sale meanwhile", "Cash = Cash + 10", true, "", "O|45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.company->exec("UPDATE POSTillMaster SET Status = 'O', CashCount = 0 WHERE TillNo = '01'");
        xStatusText[1].clear();
        auto f = countScreen("01");
        key(*f, "Cash", "45");
        pqxx::connection other(env.company->conninfo().toStdString());
        pqxx::work tx(other);
        tx.exec("SELECT RecID FROM POSTillMaster WHERE TillNo = '01' FOR UPDATE");
        tx.exec(std::string("UPDATE POSTillMaster SET ") + c.change + " WHERE TillNo = '01'");
        testdb::TActWhenBlocked commit(env.company->conninfo(), other.backendpid(), [&] { tx.commit(); });
        env.dialogs.answers = {"YES"};
        const bool saved = f->SaveCounts();
        EXPECT_TRUE(commit.join()) << "the save did not wait for the till";
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(xStatusText[1], c.status);
        EXPECT_EQ(master("01", "Status, CashCount"), c.after);
        EXPECT_EQ(env.dialogs.count("MESSAGEBOX"), 0) << "a refusal is no failure";
    }
}

TEST_F(CountDetails, AMissingTillShowsAnEmptyGridAndSavesNothing)
{
    auto f = countScreen("77");
    EXPECT_EQ(f->grdCount->rowCount(), 0);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "200009");
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rError Reading TILLMaster for Till 77");
    EXPECT_FALSE(f->SaveCounts());
}

} // namespace
