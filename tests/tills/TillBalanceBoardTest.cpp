// The cash-up board: its rows, colours and legend, the auto-refresh, the
// balance and close from the keyboard, and the two branch days played
// through the screens from opening to the close.
#include "BalancingTestSupport.h"
#include "DataQuery.h"
#include "SysGrid.h"
#include "SysMoney.h"
#include "SysStatusBar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace qor;
using tilltest::keepShot;

namespace {

// Drives the cash-up board by keystrokes on its grid and compares what the grid displays with the
// master, history and audit rows. A test picks a scenario, opens tills and loads the day before
// board() builds the rows; changes made in the database afterwards appear only once the board
// rebuilds. Keys act on the selected till, so SelectTill() comes before them, and dialog answers
// are queued before the key that asks.
class Board : public baltest::BranchDay {
protected:
    // The key goes to the grid's view and not to the form, since that is where the user's
    // keystrokes land while working on the board.
    static void press(TfrmPOS100* f, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(f->grdTills->View(), Qt::Key(key), modifiers);
    }
    // The board's picture, its window wide enough for every column.
    static void shot(TfrmPOS100* f, const QString& name)
    {
        if (QWidget* frame = f->parentWidget())
            frame->resize(1160, 560);
        keepShot(f, name);
    }
    // Finds the till in Rows() and uses the same index in the grid's model, so it depends on both
    // having the same order. The result is the formatted text, such as "1 400.00", and a till that
    // is missing gives "<no row>", which makes the comparison fail readably.
    static QString shown(TfrmPOS100* f, const QString& tillNo, const QString& field)
    {
        for (int i = 0; i < f->Rows().size(); ++i)
            if (f->Rows().at(i).tillNo == tillNo) {
                const int column = f->grdTills->Model()->ColumnOf(field);
                return f->grdTills->Model()->DisplayText(i, column);
            }
        return "<no row>";
    }
    // Keys a cash count on the count screen and saves it. The assertion in here ends only this
    // helper, so the calling test goes on after a failed save.
    void countCash(const QString& tillNo, const QString& typed)
    {
        auto f = countScreen(tillNo);
        keepShot(f.get(), "POS100A-" + sc.name + "-" + tillNo);
        key(*f, "Cash", typed);
        env.dialogs.answers = {"YES"};
        ASSERT_TRUE(f->SaveCounts());
    }
};

TEST_F(Board, RowsShowTheFigureStatusAndColourOfEachTill)
{
    useScenario("non-deferred");
    openTill("01");
    tillprog::loadScenarioDay(*env.company, "non-deferred");
    // Till 02 is given status W directly in the database, before the board is built, so its row
    // reads "Counting".
    env.company->exec("UPDATE POSTillMaster SET Status = 'W' WHERE TillNo = '02'");
    TfrmPOS100* f = board();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Point of Sale Cashup : Balance-up Tills");
    EXPECT_EQ(f->btnBalance->text(), "Balance Till");
    struct Case {
        const char* till;
        const char* cashier;
        const char* openFloat;
        const char* takings;
        const char* difference;
        const char* comment;
        const char* status;
    };
    // Till 01 took 950 with nothing picked up or counted, so its difference is 0 - 950. The
    // opening float of 300 does not enter into it.
    const Case cases[] = {
        {"01", "CASH ONE - E1", "300.00", "950.00", "-950.00", "SHORT", "Open"},
        {"02", "TILL 02", "0.00", "0.00", "0.00", "Balanced", "Counting"},
        {"A1", "ADMIN TILL", "0.00", "0.00", "0.00", "Balanced", "Open"},
    };
    ASSERT_EQ(f->Rows().size(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.till);
        EXPECT_EQ(shown(f, c.till, "Name"), c.cashier);
        EXPECT_EQ(shown(f, c.till, "OpenFloat"), c.openFloat);
        EXPECT_EQ(shown(f, c.till, "Takings"), c.takings);
        EXPECT_EQ(shown(f, c.till, "Difference"), c.difference);
        EXPECT_EQ(shown(f, c.till, "Comment"), c.comment);
        EXPECT_EQ(shown(f, c.till, "Status"), c.status);
    }

    struct Colour {
        const char* status;
        unsigned rgb;
    };
    // X and W share one colour. O and the unknown status Z both give 0, so an unexpected status
    // falls back to the value of an open till.
    const Colour colours[] = {{"C", 0xE6E6E6}, {"X", 0xFFFFDE}, {"W", 0xFFFFDE}, {"B", 0xD5FFD5}, {"O", 0}, {"Z", 0}};
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(TfrmPOS100::StatusRgb(c.status), c.rgb);
    }
    QStringList legend;
    // The list is compared as a whole, so a legend entry that is added, renamed or put in another
    // place fails the test.
    for (const QLabel* l : f->pnlLegend->findChildren<QLabel*>())
        legend << l->text();
    EXPECT_EQ(legend, (QStringList{"Call Cashier (Cash Limit)", "Till Closed", "Till Locked", "Till Balanced",
                                   "Counting Float", "Cashier CALLED - Waiting"}));
    EXPECT_EQ(static_cast<QGroupBox*>(f->pnlLegend)->title(), "Grid Line Color");
}

TEST_F(Board, AutoRefreshRebuildsOnEachTickWhileTicked)
{
    useScenario("deferred");
    TfrmPOS100* f = board();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(xStatusText[2], "Auto-Refresh OFF");
    EXPECT_FALSE(f->TimerRefresh->isActive());
    // The interval is in milliseconds, and 5000 has to agree with the "5 seconds" of the status
    // text.
    EXPECT_EQ(f->TimerRefresh->interval(), 5000);
    f->chkRefresh->click();
    EXPECT_EQ(xStatusText[2], "Auto-Refresh On : 5 seconds");
    EXPECT_TRUE(f->TimerRefresh->isActive());
    const int builds = f->Builds();
    // The tick is called directly, so the test does not wait for the timer. The build counter
    // shows that one tick rebuilds the rows once.
    f->TimerRefreshTimer();
    EXPECT_EQ(f->Builds(), builds + 1);
    // The timer must still be running after a tick, or the board would refresh once and then stop.
    EXPECT_TRUE(f->TimerRefresh->isActive());
    f->chkRefresh->click();
    EXPECT_EQ(xStatusText[2], "Auto-Refresh OFF");
    EXPECT_FALSE(f->TimerRefresh->isActive());
    f->TimerRefreshTimer();
    EXPECT_FALSE(f->TimerRefresh->isActive()) << "a tick after unticking does not re-arm";
}

TEST_F(Board, CountsSavedElsewhereShowAtTheNextRebuild)
{
    useScenario("deferred");
    openTill("01");
    tillprog::loadScenarioDay(*env.company, "deferred");
    TfrmPOS100* f = board();
    ASSERT_NE(f, nullptr);
    // Written behind the board's back, as another workstation would do it: 1100 + 300 = 1400, the
    // whole of the day's takings.
    env.company->exec("UPDATE POSTillMaster SET CashCount = 1100, CreditCardsCount = 300");
    // The grid still shows the count it was built with; F12 is what makes it read the database
    // again.
    EXPECT_EQ(shown(f, "01", "Counted"), "0.00");
    press(f, Qt::Key_F12);
    EXPECT_EQ(shown(f, "01", "Counted"), "1 400.00");
    EXPECT_EQ(shown(f, "01", "Comment"), "Balanced");
}

TEST_F(Board, ACountSavedFromTheBoardShowsAtOnce)
{
    useScenario("deferred");
    openTill("01");
    tillprog::loadScenarioDay(*env.company, "deferred");
    TfrmPOS100* f = board();
    ASSERT_NE(f, nullptr);
    // The count screen saves its count as it closes.
    struct Counting : TDialogHost {
        testdb::TestDatabase* company = nullptr;
        // Takes the place of the dialog host: a request for the count screen writes the counts for
        // the till named in the request, and every request is answered OK. The database has
        // therefore changed by the time Show() returns to the board.
        TDialogAnswer Show(const TDialogRequest& r) override
        {
            if (r.Kind == "POS100A")
                company->exec("UPDATE POSTillMaster SET CashCount = 1100, CreditCardsCount = 300 WHERE TillNo = " +
                              sql_Quote(r.Fields.value("xTillNo")));
            TDialogAnswer a;
            a.Result = "OK";
            return a;
        }
    } counting;
    counting.company = env.company.get();
    TDialogHost* previous = dlg_Host();
    dlg_SetHost(&counting);
    ASSERT_TRUE(f->SelectTill("01"));
    // Checked before the key press, so the 1 400.00 afterwards must come from the count made
    // through the dialog.
    EXPECT_EQ(shown(f, "01", "Counted"), "0.00");
    // Enter opens the count for the selected till. No F12 follows, so the board has to rebuild by
    // itself when the dialog returns.
    press(f, Qt::Key_Return);
    dlg_SetHost(previous);
    EXPECT_EQ(shown(f, "01", "Counted"), "1 400.00");
    EXPECT_EQ(shown(f, "01", "Comment"), "Balanced");
    EXPECT_EQ(f->grdTills->FieldText("TillNo"), "01") << "the board stays on the counted till";
}

TEST_F(Board, ABalancedTillIsRefusedWithoutAQuestion)
{
    useScenario("non-deferred");
    openTill("01");
    // Status B is set before the board opens, so the board knows the till as balanced from its
    // first build.
    env.company->exec("UPDATE POSTillMaster SET Status = 'B' WHERE TillNo = '01'");
    TfrmPOS100* f = board();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->SelectTill("01"));
    // The count is compared before and after F9, so questions asked earlier in the test do not
    // matter.
    const int asked = env.dialogs.count("YESNO");
    press(f, Qt::Key_F9);
    EXPECT_EQ(env.dialogs.count("YESNO"), asked);
    EXPECT_EQ(xStatusText[1], "Till : 01 is already BALANCED");
}

TEST_F(Board, CountDetailsNeedTheRightAndOpenForTheSelectedTill)
{
    useScenario("deferred");
    TfrmPOS100* f = board();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->SelectTill("01"));
    press(f, Qt::Key_Return);
    ASSERT_EQ(env.dialogs.count("POS100A"), 1);
    // The dialog request carries the till number in xTillNo, which is how the count screen learns
    // which till to count.
    EXPECT_EQ(env.dialogs.last().field("xTillNo"), "01");
    // With the rules gone the same key on the same till must do nothing, so the count of requests
    // stays at 1.
    qor::xAccessRules.clear();
    press(f, Qt::Key_Return);
    EXPECT_EQ(env.dialogs.count("POS100A"), 1) << "no right, no count";
}

TEST_F(Board, ActivityAndStatusKeysHandTheSelectedTillOn)
{
    useScenario("deferred");
    openTill("01");
    TfrmPOS100* f = board();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->SelectTill("01"));
    // Taken before any key is pressed, as the base for showing that an unregistered screen opens
    // no window.
    const int windows = area.subWindowList().size();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* code;
        QStringList retStr;
    };
    // The activity and the status screen receive till, cashier and date, whereas the RPS035 call
    // passes the till number and leaves the other two slots empty.
    const Case cases[] = {
        {Qt::Key_T, Qt::ControlModifier, "POS100B", {"01", "CASH ONE - E1", "2024/05/02"}},
        {Qt::Key_F11, Qt::NoModifier, "POS100C", {"01", "CASH ONE - E1", "2024/05/02"}},
        {Qt::Key_P, Qt::ControlModifier, "RPS035", {"01", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        // The slots are emptied before each key, so values left by the previous case cannot
        // satisfy the check.
        for (int i = 1; i <= 3; ++i)
            xRetStr[i].clear();
        press(f, c.key, c.modifiers);
        // For a screen that is not registered the handed-over values can still be read from
        // xRetStr. For a registered one they are read from the opened screen's own boxes.
        if (!scr_Registered(c.code)) {
            EXPECT_EQ((QStringList{xRetStr[1], xRetStr[2], xRetStr[3]}), c.retStr);
            EXPECT_EQ(area.subWindowList().size(), windows) << "the screen it opens is not there yet";
            continue;
        }
        // The screen opened took the values into its header.
        TQorScreen* opened = nullptr;
        for (TQorScreen* s : smdi_Screens())
            if (s->ScreenCode() == QLatin1String(c.code))
                opened = s;
        ASSERT_NE(opened, nullptr);
        // For RPS035 the check ends with the screen being open; it is not searched for the header
        // boxes of the other two.
        if (QString(c.code) == "RPS035")
            continue;
        QStringList header;
        for (const char* box : {"edTillNo", "edName", "edProcessDate"}) {
            const auto* e = opened->findChild<QLineEdit*>(box);
            // A box that cannot be found adds "<no box>" to the list, so the comparison fails with
            // a readable text and no null pointer is used.
            header << (e ? e->text() : QString("<no box>"));
        }
        EXPECT_EQ(header, c.retStr);
        opened->close();
    }
}

TEST_F(Board, AFailedReadLeavesTheGridEmptyAndSaysWhy)
{
    useScenario("deferred");
    // Renaming a voucher column makes the board's own query fail in the database. The error still
    // names POSTillMaster, the table the board is reading for.
    env.company->exec("ALTER TABLE POSVouchers RENAME COLUMN DocTxTp TO DocTxTpGone");
    TfrmPOS100* f = board();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Rows().isEmpty());
    EXPECT_EQ(f->grdTills->Model()->rowCount(), 0);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "200008");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").startsWith("\rSQL Error reading : POSTillMaster\r"));
}

// The deferred branch closes its till from the board.
TEST_F(Board, DeferredDayFromOpeningToTheClose)
{
    // The day's takings are 1100 cash and 300 cards. The pickups below remove 1095 cash and the
    // 300 cards, so 5 in cash should be left in the till.
    useScenario("deferred");
    EXPECT_EQ(openTill("01"), "1001");
    tillprog::loadScenarioDay(*env.company, "deferred");
    tillprog::TTenders morning;
    morning.cash = 1000;
    pickup("01", "11:00:00", morning);
    tillprog::TTenders evening;
    evening.cash = 95;
    evening.creditCards = 300;
    pickup("01", "17:00:00", evening);

    {
        auto count = countScreen("01");
        // The count screen starts from what should be left, 1100 - 1095 = 5.00. Keying 0 over it
        // turns that into the difference of -5.00, while the cards, picked up in full, stay at
        // 0.00.
        EXPECT_EQ(cellOf(*count, "Cash", TfrmPOS100A::colCount), "5.00");
        key(*count, "Cash", "0");
        EXPECT_EQ(cellOf(*count, "Cash", TfrmPOS100A::colDifference), "-5.00");
        EXPECT_EQ(cellOf(*count, "Credit Cards", TfrmPOS100A::colDifference), "0.00");
        keepShot(count.get(), "POS100A-deferred");
        env.dialogs.answers = {"YES"};
        ASSERT_TRUE(count->SaveCounts());
    }

    TfrmPOS100* f = board();
    ASSERT_NE(f, nullptr);
    // The same button reads "Balance Till" in the non-deferred scenario; here F9 closes the till
    // at once.
    EXPECT_EQ(f->btnBalance->text(), "CLOSE Till");
    EXPECT_EQ(shown(f, "01", "Pickups"), "1 395.00");
    // Pickups of 1395 plus a count of 0 less takings of 1400 give -5.
    EXPECT_EQ(shown(f, "01", "Difference"), "-5.00");
    EXPECT_EQ(shown(f, "01", "Comment"), "SHORT");
    shot(f, "POS100-deferred");

    ASSERT_TRUE(f->SelectTill("01"));
    env.dialogs.answers = {"YES"};
    press(f, Qt::Key_F9);
    EXPECT_EQ(env.dialogs.last().field("xTitle"), "Till Balancing");
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\r\rCLOSE Till : 01 ?");
    // The history keeps the shift's cash-up number, floats and takings, because the master row
    // loses them in the same close.
    EXPECT_EQ(history("01", "CashUpdate, Cashupno, Openfloat, Closefloat, Cash, Creditcards, Pickups, Overunder"),
              "2024/05/02|1001|500|500|1100|300|1395|-5");
    // The closing float of 500 has become the opening float of the next shift, the name is back to
    // the till's own, and the figures and cash-up number are 0.
    EXPECT_EQ(master("01", "Status, Name, OpenFloat, CloseFloat, Cash, CreditCards, CashCount, Pickups, "
                           "UnderOver, CashupNo"),
              "C|TILL 01|500|0|0|0|0|0|0|0");
    EXPECT_TRUE(audit("01").endsWith("C EOD Close Tills"));
    // Read without pressing F12, so the close itself has to rebuild the board.
    EXPECT_EQ(shown(f, "01", "Status"), "Close");
    EXPECT_EQ(shown(f, "01", "Difference"), "0.00");
}

// The branch that defers nothing marks its trading till balanced and closes
// the till that took nothing, which then opens again.
TEST_F(Board, NonDeferredDayBalancesOneTillAndClosesTheIdleOne)
{
    useScenario("non-deferred");
    // Opening a till gives it the next cash-up number of the branch, 2001 and 2002 here.
    EXPECT_EQ(openTill("01"), "2001");
    EXPECT_EQ(openTill("02"), "2002");
    tillprog::loadScenarioDay(*env.company, "non-deferred");
    tillprog::TTenders two;
    two.cash = 400;
    two.cheques = 300;
    pickup("01", "14:00:00", two);
    tillprog::TTenders six;
    six.cash = 248;
    pickup("01", "18:00:00", six);
    // Nothing is left to count, since 400 + 300 + 248 = 948 was picked up. Against takings of 950
    // the till is 2 short.
    countCash("01", "0");

    TfrmPOS100* f = board();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(shown(f, "01", "Difference"), "-2.00");
    shot(f, "POS100-non-deferred");

    ASSERT_TRUE(f->SelectTill("01"));
    env.dialogs.answers = {"YES"};
    press(f, Qt::Key_F9);
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\r\rMark Till : 01 as Balanced ?");
    // Balancing stores the -2 on the master row and keeps cash-up number 2001.
    EXPECT_EQ(master("01", "Status, UnderOver, Pickups, CashupNo"), "B|-2|948|2001");
    // No history row yet: in this scenario the trading till is only marked, and its figures stay
    // on the master.
    EXPECT_EQ(history("01", "Tillno"), "");
    EXPECT_EQ(shown(f, "01", "Status"), "Balanced");

    ASSERT_TRUE(f->SelectTill("02"));
    env.dialogs.answers = {"YES"};
    press(f, Qt::Key_F9);
    // Till 02 took nothing, so the same key closes it: a history row with zero figures is written
    // under 2002 and the master's number goes back to 0.
    EXPECT_EQ(history("02", "Cashupno, Overunder, Pickups"), "2002|0|0");
    EXPECT_EQ(master("02", "Status, CashupNo, Name"), "C|0|TILL 02");
    // A reopened till gets a fresh number and does not take up 2002 again, so two shifts of one
    // day stay apart in the history.
    EXPECT_EQ(openTill("02"), "2003");
}

} // namespace

namespace {

// The demo branch's board: its trading till counted and short, ready to
// balance.
TEST(BalanceDemo, TheDemoBranchShowsATillToBalance)
{
    TestEnv env;
    env.loadDemo();
    TestSession session;
    til_RegisterScreens();
    TfrmPOS100 f;
    // The form lives on the stack, so Qt must not delete it when it closes.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    QStringList rows;
    // Each row is folded into till:status:figure:comment, so one comparison covers the order of
    // the tills as well as their values.
    for (const TTillFigure& r : f.Rows())
        rows << r.tillNo + ":" + r.status + ":" + sg_FormatAmount(r.figure) + ":" + r.comment;
    EXPECT_EQ(rows, (QStringList{"T01:O:-2.00:SHORT", "T02:C:0.00:Balanced", "T03:O:-37.50:SHORT"}));   // T03 issued two returns vouchers today
}

} // namespace
