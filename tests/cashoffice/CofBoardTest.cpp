// The till pickups board driven offscreen on seeded tills: its figures and
// colours, the pickup refusals and openings, the cashier call and the
// auto-refresh.
#include "CashOfficeTestSupport.h"
#include "SysCofBoard.h"
#include "SysCofScreens.h"
#include "SysMDI.h"
#include "SysScreen.h"
#include "SysGrid.h"
#include "forms/COF010.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace qor;
using coftest::kToday;

namespace {

// The fixture sets the cash limit to 5000 and offers helpers that write tills, sales and pickups
// straight into the tables. A test seeds first, then opens the board, so the first build already
// sees the data; later changes show after a refresh, a tick or an action that rebuilds.
class CofBoard : public coftest::CashOfficeTest {
protected:
    CofBoard() { setParam("POS", 14, "5000"); }

    // The cashier name is made from the till number, so T01 becomes "CASHIER T01", which the
    // activity test expects to be handed on.
    void till(const QString& tillNo, const QString& status, int cashupNo, double openFloat = 0)
    {
        tills.till({.tillNo = tillNo, .name = "CASHIER " + tillNo, .status = status, .cashupNo = cashupNo,
                    .openFloat = openFloat});
    }
    // The assignments are pasted into the SQL as they are, so the caller quotes its own text
    // values; the till number is quoted here.
    void set(const QString& tillNo, const QString& assignments)
    {
        env.company->exec("UPDATE POSTillMaster SET " + assignments + " WHERE TillNo = " + sql_Quote(tillNo));
    }
    // A pickup as the pickup capture leaves it.
    void pickup(const QString& tillNo, int cashupNo, const QString& date, const QString& time, double cash,
                double cards = 0, double wallets = 0)
    {
        env.company->exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, "
                          "CreditCards, Wallets) VALUES ('01', '01', " +
                          sql_Quote(tillNo) + ", " + QString::number(cashupNo) + ", " + sql_Quote(date) + ", " +
                          sql_Quote(time) + ", " + QString::number(cash) + ", " + QString::number(cards) + ", " +
                          QString::number(wallets) + ")");
    }

    // The branch's tills, one of each kind the board tells apart.
    void seedTills()
    {
        // T01 carries the arithmetic. Its current cash-up is 3, opened with a float of 200, and
        // the sale brings the takings to 200 + 1000 + 300 = 1500.
        till("T01", "O", 3, 200);
        tills.sale("T01", kToday, "S1", {.cash = 1000, .creditCards = 300});
        pickup("T01", 3, kToday, "10:00:00", 400);
        pickup("T01", 3, kToday, "11:00:00", 0, 0, 50);      // wallets
        // Two pickups of cash-up 2 that must not count. The second bears today's date, so choosing
        // pickups by date alone would wrongly take its 888.
        pickup("T01", 2, "2024/06/13", "15:00:00", 999);     // the earlier cash-up
        pickup("T01", 2, kToday, "07:00:00", 888);           // the earlier shift of today
        // The next four tills differ in their status letter alone: X shows as locked, B as
        // balanced, C as closed and W as counting.
        till("T02", "X", 1);
        till("T03", "B", 1);
        till("T04", "C", 1);
        till("T05", "W", 1);
        till("T06", "O", 1);
        set("T06", "TillMessage = 'CASH-OFFICE PICKUP REQUEST'");
        // T07 has a pending call like T06 but also 5200 in cash, above the 5000 limit, so two
        // colours compete for its row.
        till("T07", "O", 1);
        tills.sale("T07", kToday, "S7", {.cash = 5200});
        set("T07", "TillMessage = 'CASH-OFFICE PICKUP REQUEST'");
        // Z is a status the board has no text for, which leaves the status cell blank and the row
        // without a colour.
        till("T08", "Z", 1);
        till("T09", "O", 1);
        tills.sale("T09", kToday, "S9", {.cash = 5000});
        // T10 is an open till marked as a returns till, which makes a pickup open COF016 where the
        // other tills get COF014.
        till("T10", "O", 1);
        set("T10", "ReturnTill = 'Y'");
    }

    // Shows the board for real and waits until the window is exposed. Delete-on-close is turned
    // off because the unique_ptr owns the form; with it on, closing would delete the form a second
    // time.
    std::unique_ptr<TfrmCOF010> open()
    {
        auto f = std::make_unique<TfrmCOF010>();
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    }
    // Presses a key where the user presses it: on the grid.
    static void press(TfrmCOF010* f, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(f->grdTills->View(), Qt::Key(key), modifiers);
    }
};

TEST_F(CofBoard, RowsCarryTheirFiguresAndColours)
{
    seedTills();
    auto f = open();
    // Ten tills are listed, while the table below checks nine of them; T10 counts here and is used
    // by the pickup test.
    ASSERT_EQ(f->Rows().size(), 10);
    // The figures hang together: value is takings less pickups, and cash is float plus cash sales
    // less cash pickups. For T01 that is 1500 - 450 = 1050 and 200 + 1000 - 400 = 600, with cards
    // and wallets left out of the cash.
    struct Case {
        const char* till;
        const char* status;
        double takings, pickups, value, cash;
        TBoardColour colour;
    };
    const Case cases[] = {
        // float 200 + cash 1000 + cards 300; the current cash-up's pickups only (cash 400, wallets 50)
        {"T01", "Open", 1500, 450, 1050, 600, TBoardColour::None},
        {"T02", "Locked", 0, 0, 0, 0, TBoardColour::Locked},
        {"T03", "Balanced", 0, 0, 0, 0, TBoardColour::Balanced},
        {"T04", "Closed", 0, 0, 0, 0, TBoardColour::Closed},
        {"T05", "Counting", 0, 0, 0, 0, TBoardColour::Counting},
        {"T06", "Open", 0, 0, 0, 0, TBoardColour::Called},
        // 5200 cash against a limit of 5000: the limit wins over the pending call
        {"T07", "Open", 5200, 0, 5200, 5200, TBoardColour::CashLimit},
        {"T08", "", 0, 0, 0, 0, TBoardColour::None},
        // exactly at the limit is not over it
        {"T09", "Open", 5000, 0, 5000, 5000, TBoardColour::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.till);
        const TBoardRow* r = f->RowOf(c.till);
        // RowOf can give a null pointer for a till that is not listed, so this must stop the test
        // before the row is read.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->statusText, c.status);
        EXPECT_DOUBLE_EQ(r->takings, c.takings);
        EXPECT_DOUBLE_EQ(r->pickups, c.pickups);
        EXPECT_DOUBLE_EQ(r->valueInTill, c.value);
        EXPECT_DOUBLE_EQ(r->cashInTill, c.cash);
        EXPECT_EQ(r->colour, c.colour);
    }
    // The grid shows the figures as amounts, in till-number order.
    EXPECT_EQ(f->grdTills->SourceText(0, "TillNo"), "T01");
    // The column is looked up by field name, so moving columns about does not break the checks on
    // its text and caption.
    const int value = f->grdTills->ColumnIndex("ValueInTill");
    EXPECT_EQ(f->grdTills->Model()->DisplayText(0, value), "1 050.00");
    EXPECT_EQ(f->grdTills->Column(value).Caption, "Value in Till");
    EXPECT_EQ(f->grdTills->ColumnCount(), 11);
    EXPECT_EQ(f->lblCOFTillNo->text(), "COF Till No.: C1");
    EXPECT_EQ(xStatusText[2], "Auto-Refresh OFF");
    coftest::screenshot(f.get(), "COF010");
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
}

TEST_F(CofBoard, APickupIsRefusedOnABalancedOrClosedTillAndOpensItsScreenOtherwise)
{
    seedTills();
    auto f = open();
    // Either refusal or screen is set in a case, never both, and the loop branches on refusal.
    // Open is not the one status that allows a pickup: counting and locked tills get the screen
    // too.
    struct Case {
        const char* till;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* refusal;   // the status-bar error, or null
        const char* screen;    // the screen opened, or null
    };
    const Case cases[] = {
        {"T03", Qt::Key_F5, Qt::NoModifier, "Cannot Pickup - Till Already Balanced", nullptr},
        {"T04", Qt::Key_F5, Qt::NoModifier, "Cannot Pickup - Till is CLOSED", nullptr},
        {"T04", Qt::Key_P, Qt::ControlModifier, "Cannot Pickup - Till is CLOSED", nullptr},
        {"T05", Qt::Key_F5, Qt::NoModifier, nullptr, "COF014"},    // counting
        {"T02", Qt::Key_P, Qt::ControlModifier, nullptr, "COF014"}, // locked
        {"T10", Qt::Key_F5, Qt::NoModifier, nullptr, "COF016"},    // a returns till
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.till) + (c.key == Qt::Key_P ? " Ctrl+P" : " F5"));
        // Dialogs and the status text are emptied before each case, or the count of one dialog and
        // the refusal text would carry over from the case before.
        env.dialogs.shown.clear();
        xStatusText[1].clear();
        ASSERT_TRUE(f->SelectTill(c.till));
        const int builds = f->Builds();
        press(f.get(), c.key, c.modifiers);
        if (c.refusal) {
            // A refusal goes to the status bar with the kind "Error" and opens no dialog. The case
            // ends here, as there is no screen to look for.
            EXPECT_EQ(xStatusText[1], c.refusal);
            EXPECT_EQ(xStatusKind[1], "Error");
            EXPECT_TRUE(env.dialogs.shown.isEmpty());
            continue;
        }
        // The opened screen is recorded in the same list as the dialogs, with its form name as the
        // kind, so exactly one entry means the key opened one screen and nothing else.
        ASSERT_EQ(env.dialogs.shown.size(), 1);
        EXPECT_EQ(env.dialogs.last().Kind, c.screen);
        EXPECT_EQ(env.dialogs.last().field("xTillNo"), c.till);
        // One key press must cause one rebuild, no more, and the rebuild must put the cursor back
        // on the till it left.
        EXPECT_EQ(f->Builds(), builds + 1) << "rebuilt after the pickup";
        EXPECT_EQ(f->grdTills->FieldText("TillNo"), c.till) << "back on the same row";
    }
}

TEST_F(CofBoard, AUserWithoutACashOfficeTillCannotStartAPickupByAnyKey)
{
    seedTills();
    // The base fixture gives the user till C1, so it is cleared here, before the board opens.
    xCOFTillNo.clear();
    auto f = open();
    // isVisibleTo asks whether the widget would show along with the form, so it tests the widget's
    // own hidden state.
    EXPECT_FALSE(f->btnPickUp->isVisibleTo(f.get()));
    EXPECT_FALSE(f->btnCallCashier->isVisibleTo(f.get()));
    EXPECT_FALSE(f->lblCOFTillNo->isVisibleTo(f.get()));
    // T01 is open and accepts pickups, so a refusal here can come from the user's missing till and
    // not from the till's status.
    ASSERT_TRUE(f->SelectTill("T01"));
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F5, Qt::NoModifier}, std::pair{Qt::Key_P, Qt::ControlModifier}}) {
        SCOPED_TRACE(key);
        xStatusText[1].clear();
        press(f.get(), key, modifiers);
        EXPECT_EQ(xStatusText[1], kNoCofTillRefusal);
        EXPECT_EQ(xStatusKind[1], "Error");
    }
    // F7 must not even ask its question: an empty list rules out the YESNO dialog as well as any
    // screen.
    press(f.get(), Qt::Key_F7);   // no cashier call either
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
}

TEST_F(CofBoard, CallCashierLeavesTheRequestOnTheTillAndColoursTheRow)
{
    seedTills();
    auto f = open();
    ASSERT_TRUE(f->SelectTill("T01"));
    env.dialogs.answers << "NO";
    press(f.get(), Qt::Key_F7);
    // COALESCE makes a null and an empty message read alike, since either one means no request was
    // left.
    EXPECT_EQ(env.company->scalar("SELECT COALESCE(TillMessage, '') FROM POSTillMaster WHERE TillNo = 'T01'"), "");

    env.dialogs.answers << "YES";
    press(f.get(), Qt::Key_F7);
    ASSERT_EQ(env.dialogs.count("YESNO"), 2);
    EXPECT_EQ(env.dialogs.last().field("xTitle"), "Till Message");
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rSend Pickup Request to....\r\r Till : T01 ?");
    EXPECT_EQ(env.company->scalar("SELECT TillMessage FROM POSTillMaster WHERE TillNo = 'T01'"),
              "CASH-OFFICE PICKUP REQUEST");
    // T06 and T07 are seeded with a request, so 3 means T01 was added and no other till was
    // touched.
    EXPECT_EQ(env.company->scalar("SELECT count(*) FROM POSTillMaster WHERE TillMessage IS NOT NULL "
                                  "AND TillMessage <> ''"),
              "3") << "only the called till besides the two already waiting";
    // The colour is read without a refresh, so the call itself has to update the row. T01 holds
    // 600 in cash, well under the limit, so the limit colour does not cover the call.
    EXPECT_EQ(f->RowOf("T01")->colour, TBoardColour::Called);
}

TEST_F(CofBoard, ATimerTickRebuildsTheGridWhileAutoRefreshIsOn)
{
    seedTills();
    auto f = open();
    EXPECT_FALSE(f->TimerRefresh->isActive());
    // A single-shot timer fires once and stops, so each tick has to start it again for the
    // refreshing to go on.
    EXPECT_TRUE(f->TimerRefresh->isSingleShot());
    EXPECT_EQ(f->TimerRefresh->interval(), 5000);
    f->chkRefresh->click();
    EXPECT_TRUE(f->TimerRefresh->isActive());
    EXPECT_EQ(xStatusText[2], "Auto-Refresh On : 5 seconds");

    // The till takes money and the cash office picks some up; the next tick shows both.
    tills.sale("T01", kToday, "S2", {.cash = 100});
    // The new pickup is 25 in cards, so T01's pickups become 450 + 25 = 475. With takings of 1500
    // + 100 = 1600 the value in the till is 1600 - 475 = 1125.
    pickup("T01", 3, kToday, "12:00:00", 0, 25);
    const int builds = f->Builds();
    // The tick handler is called directly, which spares the test the five seconds and makes the
    // build count exact.
    f->TimerRefreshTimer();
    EXPECT_EQ(f->Builds(), builds + 1);
    EXPECT_DOUBLE_EQ(f->RowOf("T01")->takings, 1600);
    EXPECT_DOUBLE_EQ(f->RowOf("T01")->valueInTill, 1125);
    EXPECT_TRUE(f->TimerRefresh->isActive()) << "armed again";

    f->chkRefresh->click();
    EXPECT_FALSE(f->TimerRefresh->isActive());
    EXPECT_EQ(xStatusText[2], "Auto-Refresh OFF");
    f->TimerRefreshTimer();   // a tick already under way
    EXPECT_FALSE(f->TimerRefresh->isActive()) << "not armed once the box is unticked";
}

TEST_F(CofBoard, ACashLimitThatIsNotAnAmountCountsAsNoLimitAndIsReportedOnce)
{
    seedTills();
    // This replaces the fixture's 5000 and has to come before the board opens, so that the first
    // build meets the bad text.
    setParam("POS", 14, "5k");
    auto f = open();
    // T07's 5200 would be over a limit of 5000; with the limit unusable its pending call shows
    // instead.
    EXPECT_EQ(f->RowOf("T07")->colour, TBoardColour::Called);
    EXPECT_EQ(xStatusKind[1], "Warn");
    EXPECT_TRUE(xStatusText[1].contains("\"5k\"")) << xStatusText[1].toStdString();
    // The warning is wiped and the board refreshed with the same bad value: the text staying empty
    // shows the warning is not given again.
    xStatusText[1].clear();
    f->RefreshClick();
    EXPECT_EQ(xStatusText[1], "");
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);

    // blank: no limit, nothing said
    struct Case {
        const char* text;
        bool set, invalid;
        double amount;
    };
    // Blank text sets neither flag. Blanks around a number are ignored, but one inside it makes it
    // invalid. "inf" is refused although number parsers commonly accept it, and -1 passes as a set
    // limit. An invalid text leaves the amount at 0.
    for (const Case& c : {Case{"", false, false, 0}, Case{" 5000 ", true, false, 5000}, Case{"5 000", false, true, 0},
                          Case{"inf", false, true, 0}, Case{"-1", true, false, -1}}) {
        SCOPED_TRACE(c.text);
        const TCashLimit l = cofb_CashLimit(c.text);
        EXPECT_EQ(l.set, c.set);
        EXPECT_EQ(l.invalid, c.invalid);
        EXPECT_DOUBLE_EQ(l.amount, c.amount);
    }
}

TEST_F(CofBoard, ReadFailuresKeepWhatTheGridShowed)
{
    seedTills();
    auto f = open();
    // Dropping the table makes the pickup read fail while the tills can still be read, so the rows
    // are listed and T01's pickups fall from 450 to 0.
    env.company->exec("DROP TABLE POSTillPickUps");
    f->RefreshClick();
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "014004");
    EXPECT_EQ(env.dialogs.last().field("xPrgName"), "COF014");
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "GetPickups");
    EXPECT_DOUBLE_EQ(f->RowOf("T01")->pickups, 0) << "listed with no pickups";

    // Here the query works but finds no tills. The board reports that and keeps its ten rows
    // instead of emptying the grid.
    env.company->exec("DELETE FROM POSTillMaster");
    f->RefreshClick();
    // The pickup table is still gone, yet the count rises by just one: with no tills found, the
    // pickup failure is not reported a second time.
    ASSERT_EQ(env.dialogs.count("ERROR"), 2);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "010001");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("There are no TILL listed for this branch"));
    EXPECT_EQ(f->Rows().size(), 10);
    EXPECT_EQ(f->grdTills->RecordCount(), 10);
}

TEST_F(CofBoard, ActivityItemsHandTheTillOn)
{
    seedTills();
    auto f = open();
    // T08 has no status text, and Ctrl+T must then hand nothing on. The base fixture emptied
    // xRetStr, so an empty slot 1 proves the key wrote nothing there.
    ASSERT_TRUE(f->SelectTill("T08"));   // no status text
    press(f.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(xRetStr[1], "");
    press(f.get(), Qt::Key_F11);         // document activity has no status test
    EXPECT_EQ(xRetStr[1], "T08");
    ASSERT_TRUE(f->SelectTill("T01"));
    press(f.get(), Qt::Key_T, Qt::ControlModifier);
    // Ctrl+T fills three slots in a fixed order: till number, cashier name, business date.
    EXPECT_EQ(QStringList({xRetStr[1], xRetStr[2], xRetStr[3]}), QStringList({"T01", "CASHIER T01", kToday}));
    press(f.get(), Qt::Key_Return);
    press(f.get(), Qt::Key_F2);
    // Two entries for the whole test: Return and F2 open recorded screens, while Ctrl+T and F11
    // pass their values through xRetStr and add nothing to this list.
    ASSERT_EQ(env.dialogs.shown.size(), 2);
    EXPECT_EQ(env.dialogs.shown[0].Kind, "COF011");
    EXPECT_EQ(env.dialogs.shown[0].field("xTillNo"), "T01");
    EXPECT_EQ(env.dialogs.shown[1].Kind, "COF012");
    EXPECT_EQ(env.dialogs.shown[1].field("edName"), "CASHIER T01");
}

// A tick while the user works in another child window leaves the user
// there: the rebuild does not pull the board in front.
TEST_F(CofBoard, ATickDoesNotTakeTheFocusFromAnotherChildWindow)
{
    seedTills();
    QMdiArea area;
    area.resize(1400, 800);
    // Built with plain new because the MDI area takes ownership through its child window; open()
    // would give the form a second owner.
    auto* board = new TfrmCOF010;
    area.addSubWindow(board);
    auto* other = new QLineEdit;
    QMdiSubWindow* otherWindow = area.addSubWindow(other);
    area.show();
    area.activateWindow();
    // Focus is tracked within the active window, so without this wait focusWidget() could be null
    // and the checks on it would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    board->show();
    other->show();
    area.setActiveSubWindow(otherWindow);
    other->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), other);
    board->chkRefresh->click();
    board->TimerRefreshTimer();
    // The tick accounts for one of the two builds, so showing the board and ticking the box made
    // one between them. The count proves a rebuild really ran before the focus is checked.
    EXPECT_EQ(board->Builds(), 2);
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(area.activeSubWindow(), otherWindow);
}

// The menu's "Till Pickups" opens the board through the launcher, as a
// child window that lists the branch's tills.
TEST_F(CofBoard, TheLauncherOpensTheBoardAsAChildWindow)
{
    seedTills();
    QMdiArea area;
    // The launcher keeps a pointer to this local area, so it has to be set back to null before the
    // area goes out of scope.
    smdi_SetArea(&area);
    area.show();
    smdi_SetClosePause(0);
    cof_RegisterScreens();
    smdi_OpenForm("COF010", false, "L");
    ASSERT_EQ(area.subWindowList().size(), 1);
    // The cast gives null if the child window holds some other form, so it is checked before the
    // board is used.
    auto* board = qobject_cast<TfrmCOF010*>(area.subWindowList().first()->widget());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->windowTitle(), "Cash Office : Till Pickups");
    EXPECT_EQ(board->Rows().size(), 10);
    EXPECT_EQ(board->ActiveMask, "NNNNNNNNNN");
    // The order matters: the forms are closed while the launcher still knows the area, then the
    // area is taken away, and the close pause set to 0 above goes to 500 for whatever runs next.
    smdi_CloseAllForms();
    smdi_SetArea(nullptr);
    smdi_SetClosePause(500);
}

} // namespace
