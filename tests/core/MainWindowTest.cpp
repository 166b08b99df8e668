// The main window: start-up sequence, command line, launcher, open-screens
// list, tool buttons, menu rights, database switch and idle shutdown.
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLogIn.h"
#include "SysMDI.h"
#include "SysMachine.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include "TestEnv.h"
#include "forms/CMN012.h"
#include "forms/MAIN000.h"
#include "../../src/login/forms/CMN009.h"
#include "platform/Launcher.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// A screen that records the commands it receives.
class TestScreen : public TQorScreen {
public:
    // The mask's letters switch the main window's tool buttons: with this one the print and Excel
    // buttons are expected on and the custom grid button off. HasCommands decides whether
    // CommandKey is reached at all.
    explicit TestScreen(const QString& code, bool commands) : TQorScreen(code)
    {
        HasCommands = commands;
        ActiveMask = "YNYNNNNNNN";
        resize(300, 200);
    }
    // Codes are kept in order of arrival, so a test can compare the whole sequence.
    void CommandKey(int c) override { received << c; }
    QList<int> received;
};

// Takes the launcher's place for its lifetime and reports success without starting anything. A
// call is kept as one line, program first, such as "qorEOD 01 01".
struct NoLaunch : plat::Launcher {
    NoLaunch() { plat::SetLauncher(this); }
    ~NoLaunch() override { plat::SetLauncher(nullptr); }
    bool Start(const QString& p, const QStringList& a) override
    {
        calls << p + " " + a.join(' ');
        return true;
    }
    QStringList calls;
};

// Gives each test a demo database, a main window whose log-in hooks are counted, and a launcher
// that starts nothing. The tests normally reach a session through start(), which runs the window's
// own start-up.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.loadDemo();
        // The stored version is taken from the running build, so the two agree whatever its number
        // is.
        env.common->exec("INSERT INTO vcVersions (Suite, PgmName, Version) VALUES ('CORVANE', 'qorPOS', '" +
                         smc_GetEXEVersion() + "')");
        // The pause and the open-forms list are program-wide, so they outlast a test: the list is
        // emptied here and TearDown puts the pause back to 500.
        smdi_SetClosePause(0);
        xOpenForms.clear();
        // The lambda copies the pointer, which stays valid after the loop because it points to a
        // string literal. POS100 is the one screen that takes no commands.
        for (const char* code : {"POS010", "POS100", "POS020"})
            scr_Register(code, [code] { return new TestScreen(code, QString(code) != "POS100"); });
        scr_Register("POS930", [] { return new TestScreen("POS930", true); });
        // Notes the arguments joined by | and then runs the real silent log-in, so a refusal by
        // the database is a real one.
        main.Hooks.SilentLogIn = [this](const QString& u, const QString& p, int db, const QString& co, const QString& br) {
            silentCalls << QStringList{u, p, QString::number(db), co, br}.join('|');
            return sli_SilentLogIn(u, p, db, co, br);
        };
        main.Hooks.LogIn = sli_LogIn;
        main.Hooks.VerifyDatabase = VerifyDatabase;
        // The attempt is counted first. With interactiveAnswer false the && stops before
        // sli_LogIn, which acts as a user cancelling the log-in screen.
        main.Hooks.InteractiveLogIn = [this] {
            ++interactive;
            return interactiveAnswer && sli_LogIn("DEMO", "DEMO1", 1, "", "");
        };
    }
    void TearDown() override { smdi_SetClosePause(500); }
    // The window's menu item or tool button of that name. One the window
    // lacks fails the test (a stand-in answers) instead of crashing it.
    QAction* action(const char* name)
    {
        if (QAction* a = main.MenuAction(name))
            return a;
        ADD_FAILURE() << "the main window has no menu item " << name;
        // A reference to a member stays valid after the return, so the calling test can run on to
        // its end.
        return &missingAction;
    }
    QToolButton* button(const char* name)
    {
        if (QToolButton* b = main.Button(name))
            return b;
        ADD_FAILURE() << "the main window has no tool button " << name;
        return &missingButton;
    }
    // The most recent screen, or nullptr (and a failure) when none is open.
    static TestScreen* lastScreen()
    {
        if (smdi_Screens().isEmpty()) {
            ADD_FAILURE() << "no screen is open";
            return nullptr;
        }
        // A screen of another class gives nullptr without a recorded failure, so callers must
        // check the pointer themselves.
        return dynamic_cast<TestScreen*>(smdi_Screens().last());
    }
    // May be called again on the same window; several tests do so to run the start-up with changed
    // data.
    bool start(const QStringList& args)
    {
        main.Arguments = args;
        return main.FormShow();
    }
    // Declared first and so destroyed last: the window and the launcher go while the environment
    // still exists. The lambda is there to change one option in an initialiser.
    TestEnv env{[] { TestEnv::Options o; o.connect = false; return o; }()};
    TfrmMAIN000 main;
    NoLaunch launcher;
    QStringList silentCalls;
    int interactive = 0;
    bool interactiveAnswer = true;
    QAction missingAction;
    QToolButton missingButton;
};

// A cell's text; a missing cell fails the test instead of crashing it.
QString cellText(const QTableWidget* grid, int row, int column)
{
    // item() gives nullptr for a cell never filled as well as for one outside the grid.
    if (const QTableWidgetItem* item = grid->item(row, column))
        return item->text();
    ADD_FAILURE() << "no cell " << row << "," << column;
    return QString();
}

TEST_F(MainWindow, CommandLineChoosesTheLogIn)
{
    // Fewer than three words, or a third that is no number, lead straight to the interactive
    // log-in. DEMO DEMO1 1 goes to the silent one, with company and branch empty, hence the
    // trailing ||. A leading word that starts with % is taken off before the rest is read, and its
    // text is cut to ten characters: ABCDEFGHIJKL gives ABCDEFGHIJ.
    const struct {
        QStringList args;
        const char* silent;   // the silent log-in's arguments, "" when none
        int interactive;
        const char* svrCat;
    } cases[] = {
        {{}, "", 1, ""},
        {{"   "}, "", 1, ""},
        {{"DEMO", "DEMO1"}, "", 1, ""},
        {{"DEMO", "DEMO1", "x1"}, "", 1, ""},   // a database number that is no number
        {{"DEMO", "DEMO1", "1"}, "DEMO|DEMO1|1||", 0, ""},
        {{"DEMO", "WRONG", "1", "01", "01"}, "DEMO|WRONG|1|01|01", 1, ""},   // refused: the screen follows
        {{"%ABCDEFGHIJKL", "DEMO", "DEMO1", "1", "01", "01"}, "DEMO|DEMO1|1|01|01", 0, "ABCDEFGHIJ"},
    };
    for (const auto& c : cases) {
        // The same window serves all rows, so the records must be emptied before each start.
        silentCalls.clear();
        interactive = 0;
        EXPECT_TRUE(start(c.args)) << c.args.join(' ').toStdString();
        // value(0) gives an empty string when no silent log-in ran, which matches the "" in the
        // table.
        EXPECT_EQ(silentCalls.value(0), QString::fromLatin1(c.silent)) << c.args.join(' ').toStdString();
        EXPECT_EQ(interactive, c.interactive) << c.args.join(' ').toStdString();
        EXPECT_EQ(xSvrCat, QString::fromLatin1(c.svrCat));
        // True when the row expects no category: a start with a % word must leave module switching
        // disabled.
        EXPECT_EQ(action("acSwopModules")->isEnabled(), !*c.svrCat);
        // Put back by hand so that a row which disabled them does not colour the next one.
        action("acSwopModules")->setEnabled(true);
        button("btnSwopModules")->setEnabled(true);
    }
    // These texts come from the last row's session, a silent log-in to company 01, branch 01.
    EXPECT_EQ(main.CompanyStatusBar->Panel(2).Text, "Corvane Demo Trading");
    EXPECT_EQ(main.StatusBar1->Panel(1).Text, "User : DEMO");
    EXPECT_TRUE(main.StatusBar1->Panel(0).Text.startsWith(" Connected : "));
    EXPECT_FALSE(main.HeadOfficeBar->isHidden()) << "the demo branch is a head office";
    EXPECT_FALSE(main.sLogInDate.isEmpty());
}

TEST_F(MainWindow, StartUpEndsWhenTheLogInOrSettingsFail)
{
    // The hook now refuses, and with no arguments there is no silent log-in to try first.
    interactiveAnswer = false;
    main.show();
    EXPECT_FALSE(start({}));
    EXPECT_TRUE(main.Closing());

    // A fresh window without the fixture's hooks, since the first is already closing. The settings
    // file is removed before its start-up runs.
    TfrmMAIN000 other;
    QFile::remove(env.settingsPath());
    other.show();
    other.Arguments = {};
    EXPECT_FALSE(other.FormShow());
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains(env.settingsPath())) << "the message names the file";
    EXPECT_TRUE(other.Closing());
}

TEST_F(MainWindow, AnUnreachableCommonDatabaseEndsTheProgram)
{
    const auto& server = testdb::server();
    QFile f(env.settingsPath());
    // Truncate replaces the settings the environment wrote. The file must be closed before the
    // start so that the new text is on disk.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Port 1 on the loopback: nothing listens there.
    f.write(QStringLiteral("[System]\nFormat=A\n\n[Common]\nHost=127.0.0.1,1\nUser=%1\nPswd=\nDBName=%2\n\n"
                           "[Till]\nCompany=01\nBranch=01\n")
                .arg(server.user, env.common->name())
                .toUtf8());
    f.close();
    main.show();
    // Clears earlier dialogs, so whatever is found below was shown by this start.
    env.dialogs.shown.clear();
    EXPECT_FALSE(start({"DEMO", "DEMO1", "1"}));
    EXPECT_FALSE(env.dialogs.shown.isEmpty()) << "the connection error is shown first";
    EXPECT_TRUE(main.Closing()) << "no empty main window is left open";
    // The start-up gives up before the command line's log-in is tried, although its arguments are
    // complete.
    EXPECT_TRUE(silentCalls.isEmpty());
}

TEST_F(MainWindow, MenuRightsFollowEveryLogIn)
{
    // Till Master (item right 14), Master Files (group right 37), Cheque
    // Register (item right 22).
    const char* const items[] = {"MNU110_TillMaster1", "MNU100_MasterFiles1", "MNU140_ChequeRegister1"};
    // Y alone enables; S counts as a refusal just like N. Returning to Y after a refusal shows
    // that the items are switched back on, not merely switched off.
    const struct {
        const char* options;
        bool enabled;
    } cases[] = {{"N", false}, {"Y", true}, {"S", false}, {"Y", true}};
    ASSERT_TRUE(start({"DEMO", "DEMO1", "1"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // One letter is written for all three rights, so the three items must change together.
        env.company->exec(QStringLiteral("UPDATE SYSGrpAccess SET Options = '%1' WHERE ModCode = 'POS' AND "
                                         "AccessNo IN (14, 37, 22)")
                              .arg(QString::fromLatin1(c.options)));
        // A later log-in (as the database switch runs it) with other rights.
        ASSERT_TRUE(sli_LogIn("DEMO", "DEMO1", 1, "", ""));
        // The items are compared after this call, as the new rights reach the menu by way of the
        // refresh.
        main.RefreshStatusBars();
        for (const char* item : items)
            EXPECT_EQ(main.MenuAction(item)->isEnabled(), c.enabled) << item;
    }
}

TEST_F(MainWindow, TriggerTimerAndIdleLockFollowTheirSettings)
{
    // The parameter is a lower-case y, which must not count as Y. The lock time of 5 is in minutes
    // and comes back as 300 seconds.
    env.company->exec("INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue) VALUES ('01', '01', '', '', 134, 'y');"
                      "INSERT INTO SYSLockAppTimers (CO, Branch, PgmName, LockTime) VALUES ('01', '01', 'qorPOS', 5)");
    ASSERT_TRUE(start({"DEMO", "DEMO1", "1"}));
    EXPECT_FALSE(main.OTLStatsTimer->isActive()) << "the test of branch parameter 134 is exact";
    EXPECT_EQ(main.IdleSeconds(), 300);
    env.company->exec("UPDATE SYSParameter SET ParamValue = 'Y' WHERE ParamNo = 134");
    // The changed parameter is read at start-up, so a second start is needed before the timer
    // runs.
    ASSERT_TRUE(start({"DEMO", "DEMO1", "1"}));
    EXPECT_TRUE(main.OTLStatsTimer->isActive());
}

TEST_F(MainWindow, LauncherBringsForwardOrOpensAnotherWithCtrl)
{
    ASSERT_TRUE(start({"DEMO", "DEMO1", "1"}));
    main.show();
    // The result is not a success flag: true means an open screen was brought forward, while false
    // covers a newly opened screen as well as a refused or unknown one.
    EXPECT_FALSE(main.OpenChildForm("POS010", "Till Master Maintenance"));
    EXPECT_TRUE(main.OpenChildForm("POS010", "Till Master Maintenance")) << "an open screen is brought forward";
    ASSERT_EQ(smdi_Screens().size(), 1);
    // Acts as a held Ctrl key, so the launcher opens a second instance instead of going to the
    // first.
    main.ForceCtrl = true;
    EXPECT_FALSE(main.OpenChildForm("POS010", "Till Master Maintenance"));
    main.ForceCtrl = false;
    ASSERT_EQ(smdi_Screens().size(), 2);
    // Hint carries the screen's number as text. Numbers are compared with the first one, not with
    // a constant, so the test does not depend on where the counting begins.
    const int first = smdi_Screens()[0]->Hint.toInt();
    EXPECT_EQ(smdi_Screens()[1]->Hint.toInt(), first + 1);
    ASSERT_EQ(xOpenForms.size(), 2);
    EXPECT_EQ(xOpenForms[1].FormTitle, "Till Master Maintenance");
    EXPECT_EQ(xOpenForms[1].FormName, "POS010");

    smdi_Screens()[0]->close();
    QCoreApplication::processEvents();
    // Deferred deletes are not carried out by processEvents here, so they are sent explicitly; the
    // closed screen's list entry is checked after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(xOpenForms.size(), 1);
    EXPECT_EQ(xOpenForms[0].FormNumber, first + 1) << "the other instance keeps its number";

    // Neither code has been registered by this fixture, so no screen is made and the count stays
    // at one.
    EXPECT_FALSE(main.OpenChildForm("NOPE01", "x"));
    EXPECT_FALSE(main.OpenChildForm("POS040", "Document Reprints")) << "a screen not built opens nothing";
    EXPECT_EQ(smdi_Screens().size(), 1);
}

TEST_F(MainWindow, LauncherChecksItsRightAndTheDate)
{
    ASSERT_TRUE(start({"DEMO", "DEMO1", "1"}));
    main.show();
    env.company->exec("UPDATE SYSGrpAccess SET Options = 'N' WHERE ModCode = 'POS' AND AccessNo IN (14, 26, 22)");
    // The rights were changed after the first log-in, so the start-up runs again to load them.
    ASSERT_TRUE(start({"DEMO", "DEMO1", "1"}));
    env.dialogs.shown.clear();
    EXPECT_FALSE(main.OpenChildForm("POS010", "Till Master Maintenance"));
    EXPECT_EQ(smdi_Screens().size(), 0);
    ASSERT_EQ(env.dialogs.count("SECURITY"), 1);
    // The refusal names the module and the number of the missing right.
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "POS [14]");
    // Menu rights: Till Master's item is disabled, Close Tills (no menu
    // right) stays enabled though its launcher right is refused.
    EXPECT_FALSE(action("MNU110_TillMaster1")->isEnabled());
    EXPECT_TRUE(action("MNU230_CloseTills1")->isEnabled());
    EXPECT_FALSE(action("MNU140_ChequeRegister1")->isEnabled());
    EXPECT_FALSE(main.OpenChildForm("POS100", "Close Tills Utility"));
    // The count goes from one to two, so this refusal too showed its own message, even though the
    // menu item was enabled.
    EXPECT_EQ(env.dialogs.count("SECURITY"), 2);

    // The first launch after the date moved on runs the end-of-day check once.
    main.sLogInDate = "2000/01/01";
    EXPECT_FALSE(main.OpenChildForm("POS020", "Daily Sales Stats"));
    // The launch brings the stored date up to today, which is why the second launch adds no
    // further end-of-day call.
    EXPECT_EQ(main.sLogInDate, sg_GetDate(0));
    EXPECT_EQ(launcher.calls, QStringList{"qorEOD 01 01"});
    main.OpenChildForm("POS020", "Daily Sales Stats");
    EXPECT_EQ(launcher.calls.size(), 1);
}

TEST_F(MainWindow, ToolButtonsFollowTheActiveScreen)
{
    ASSERT_TRUE(start({"DEMO", "DEMO1", "1"}));
    main.show();
    main.OpenChildForm("POS930", "Voucher Maintenance");
    // Lets the window activation be handled, since the buttons take their state from the active
    // screen.
    QCoreApplication::processEvents();
    EXPECT_TRUE(button("btnMainPrint")->isEnabled());
    EXPECT_FALSE(button("btnMainGridCustom")->isEnabled());
    EXPECT_TRUE(button("btnMainGridExcel")->isEnabled());
    button("btnMainPrint")->click();
    button("btnMainGridExcel")->setEnabled(true);
    SendToolbarCommand("GRIDEXCEL");
    SendToolbarCommand("GRIDCOLSORT");
    TestScreen* screen = lastScreen();
    ASSERT_NE(screen, nullptr);
    // One code for each command in the order sent: print gives 124, the Excel export 126 and the
    // column sort 134. The click and SendToolbarCommand end in the same CommandKey.
    EXPECT_EQ(screen->received, (QList<int>{124, 126, 134}));

    main.OpenChildForm("POS100", "Close Tills Utility");   // takes no commands
    QCoreApplication::processEvents();
    // The command goes to the active screen alone and is dropped there because HasCommands is
    // false; it does not fall back to the earlier screen.
    SendToolbarCommand("PRINT");
    screen = lastScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->received.isEmpty());
    smdi_SetMainButtons("NNNNNNNNNN");
    EXPECT_FALSE(button("btnMainPrint")->isEnabled());
    // A mask may be shorter than ten letters; its second letter governs the grid restore button.
    smdi_SetMainButtons("NY");
    EXPECT_TRUE(button("btnMainGridRestore")->isEnabled());
}

TEST_F(MainWindow, ToolButtonsWaitForTheLogIn)
{
    const char* const sessionButtons[] = {"btnSwopDatabase", "btnSwopModules", "btnMainForms", "btnMainTile",
                                          "btnMainCascade", "btnSystemInfo", "btnTeamViewer", "btnRelease",
                                          "btnInsights", "btnMainPrint", "btnMainGridCustom", "btnMainGridExcel"};
    // No screen is opened in this test, so the print and grid buttons must stay off in both phases
    // while the others follow the log-in.
    const auto expectButtons = [&](bool enabled) {
        for (const char* name : sessionButtons)
            if (QString(name).startsWith("btnMainGrid") || QString(name) == "btnMainPrint")
                EXPECT_FALSE(button(name)->isEnabled()) << name << ": follows the active screen only";
            else
                EXPECT_EQ(button(name)->isEnabled(), enabled) << name;
        EXPECT_EQ(action("acSwopDatabase")->isEnabled(), enabled);
        EXPECT_TRUE(button("btnMainClose")->isEnabled()) << "Exit works without a session";
    };
    {
        SCOPED_TRACE("before the log-in");
        expectButtons(false);
    }
    {
        SCOPED_TRACE("after the log-in");
        ASSERT_TRUE(start({"DEMO", "DEMO1", "1"}));
        expectButtons(true);
    }
}

TEST_F(MainWindow, TheMessageBarSaysWhereASlipOrReportWentAndCarriesTheIcon)
{
    // No log-in has taken place: the notice reaches the message bar without a session, and a
    // second one replaces the first.
    smdi_OutputNotice("Till Pick-Up sent to /dev/usb/lp0");
    EXPECT_EQ(main.MessageStatusBar->Panel(4).Text, "Till Pick-Up sent to /dev/usb/lp0");
    smdi_OutputNotice("Report POS050 saved as /tmp/POS050.PDF");
    EXPECT_EQ(main.MessageStatusBar->Panel(4).Text, "Report POS050 saved as /tmp/POS050.PDF");
    EXPECT_FALSE(main_ProgramIcon().isNull());
    // QIcon has no comparison of its own, so both icons are drawn at the same size and compared as
    // images.
    EXPECT_EQ(QApplication::windowIcon().pixmap(32).toImage(), main_ProgramIcon().pixmap(32).toImage());
}

TEST_F(MainWindow, OpenScreensListAndClosingAll)
{
    ASSERT_TRUE(start({"DEMO", "DEMO1", "1"}));
    main.show();
    main.OpenChildForm("POS010", "Till Master Maintenance");
    main.OpenChildForm("POS020", "Daily Sales Stats");
    // Without this the second request for POS020 would bring the first one forward and the list
    // would have two rows.
    main.ForceCtrl = true;
    main.OpenChildForm("POS020", "Daily Sales Stats");
    main.ForceCtrl = false;

    TfrmCMN009 list;
    list.show();
    // The rows follow xOpenForms in order, with the title in column 0 and the screen's number in
    // column 2.
    ASSERT_EQ(list.Grid->rowCount(), 3);
    ASSERT_EQ(xOpenForms.size(), 3);
    EXPECT_EQ(cellText(list.Grid, 0, 0), "Till Master Maintenance");
    EXPECT_EQ(cellText(list.Grid, 2, 2), QString::number(xOpenForms[2].FormNumber));
    list.Grid->selectRow(1);
    // Return takes the selected row's number as the result; Escape, tried on a second list, leaves
    // it empty.
    QTest::keyClick(list.Grid, Qt::Key_Return);
    EXPECT_EQ(list.xFormNo, QString::number(xOpenForms[1].FormNumber));
    TfrmCMN009 escaped;
    escaped.show();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.xFormNo, "");

    env.dialogs.answers = {"OK"};
    env.dialogs.shown.clear();
    main.ShowOpenForms();   // the answerer returns no number: nothing changes
    EXPECT_EQ(smdi_Screens().size(), 3);

    // The pause is taken once per screen, so three screens at 500 ms must need at least 1500 ms.
    smdi_SetClosePause(500);
    QElapsedTimer t;
    t.start();
    smdi_CloseAllForms();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_GE(t.elapsed(), 1500);
    EXPECT_TRUE(xOpenForms.isEmpty());
}

TEST_F(MainWindow, DatabaseSwitchKeepsTheSessionOnAnUnknownEntry)
{
    ASSERT_TRUE(start({"DEMO", "DEMO1", "1"}));
    main.show();
    main.OpenChildForm("POS010", "Till Master Maintenance");
    env.dialogs.shown.clear();
    // Answers OK to every dialog but fills in a database name just for CMN994, so the switch can
    // be steered by changing the name.
    struct Answer : TDialogHost {
        QString name;
        TDialogAnswer Show(const TDialogRequest& r) override
        {
            TDialogAnswer a;
            a.Result = "OK";
            if (r.Kind == "CMN994")
                a.Fields.insert("xDBDisplayName", name);
            return a;
        }
    } answer;
    answer.name = "No Such Database";
    dlg_SetHost(&answer);
    // The name is looked up before anything is closed, so an unknown one leaves a message and the
    // open screen in place.
    main.SwopDatabase();
    EXPECT_EQ(xStatusText[2], "Invalid Database Selected");
    EXPECT_EQ(smdi_Screens().size(), 1) << "the old session and screens stay";
    answer.name = "Corvane Demo Trading";
    main.SwopDatabase();
    // The host was set by pointer to a local object, so the fixture's own host must be back before
    // that object goes out of scope.
    dlg_SetHost(&env.dialogs);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(smdi_Screens().size(), 0) << "a switch closes every screen";
    EXPECT_EQ(xUserCode, "DEMO");
}

TEST(IdleShutdown, CountsDownFromTenAndEndsTheProgram)
{
    TfrmCMN012 f;
    f.show();
    EXPECT_EQ(f.Count, 10);
    // Tick is called directly instead of waiting for the timer. Nine calls bring 10 down to 1, and
    // the tenth ends the program.
    for (int i = 0; i < 9; ++i)
        f.Tick();
    EXPECT_FALSE(f.Terminated);
    EXPECT_EQ(f.Gauge->value(), 1);
    f.Tick();
    EXPECT_TRUE(f.Terminated);

    TfrmCMN012 back;
    back.show();
    back.Tick();
    // Returning in mid-countdown stops the timer as well, so no later tick can finish the count.
    back.btnReturn->click();
    EXPECT_FALSE(back.Terminated);
    EXPECT_FALSE(back.Timer->isActive());
}

} // namespace
