// Switching the working context: another database entry, another company
// and branch, another module. A refused switch leaves the session, the
// company connection and the menu rights exactly as they were.
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLogIn.h"
#include "SysMDI.h"
#include "SysMachine.h"
#include "SysSession.h"
#include "SysSwitch.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/CMN994.h"
#include "forms/CMN997.h"
#include "forms/CMN998.h"
#include "forms/MAIN000.h"
#include "platform/Launcher.h"
#include "platform/Platform.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;

namespace {

struct RecordingLauncher : plat::Launcher {
    RecordingLauncher() { plat::SetLauncher(this); }
    ~RecordingLauncher() override { plat::SetLauncher(nullptr); }
    bool Start(const QString& p, const QStringList& a) override
    {
        // Arguments are joined by single spaces, so one that itself contained a space would look
        // like two in the recorded text.
        calls << p + " " + a.join(' ');
        return true;
    }
    bool StartWithEnvironment(const QString& p, const QStringList& a, const QMap<QString, QString>& env) override
    {
        calls << p + " " + a.join(' ');
        // Only the latest start's environment is kept, and a plain Start leaves the earlier one in
        // place.
        environment = env;
        return true;
    }
    QStringList calls;
    QMap<QString, QString> environment;
};

// Every session value a switch may change, as one text.
QString sessionText()
{
    // The order is fixed, so two snapshots can be compared as plain text. A session value missing
    // from this list can change without the refusal tests noticing, so add new ones here.
    QStringList v{xCO, xBranch, xCOName, xBRName, xUserCode, xUserGroup, xDBDisplayName, xDBDBase, xDBHost,
                  QString::number(xDBRecID), xBranchCategory, xSHSTK, QString::number(xAP), xSessionName};
    // Entries follow in list order, for example "CO40=3" for parameter CO 40 with value 3. The
    // same rows loaded in another order therefore count as a change.
    for (const TParameter& p : xParameters)
        v << p.ParamCode + QString::number(p.ParamNo) + "=" + p.ParamValue;
    for (const TAccessRule& a : xAccessRules)
        v << a.ModCode + QString::number(a.AccessNo) + "=" + a.AccessValue;
    return v.join('|');
}

QString companyDatabase()
{
    // Asks the server over the live company connection instead of reading xDBDBase, so a
    // connection that moved while the globals stayed put is still caught.
    TQuery q("probe", &qData->Corvane);
    q.SQL << "SELECT current_database() AS db";
    q.Open();
    return q.FieldByName("db").AsString();
}

class Switching : public ::testing::Test {
protected:
    void SetUp() override
    {
        xSuite = "CORVANE";
        xModCode = "POS";
        env.loadDemo();
        env.cData.ConnectDB_Common();
        // Both branches exist and trade, but only 02 gets a share row and a SYSUserComp row for
        // DEMO. That makes 02 the allowed target and 03 the refused one.
        env.company->exec(
            "INSERT INTO SYSBranch (CO, Branch, BRName, ShortName, TradingBranch, BranchCategory, BranchType) VALUES "
            " ('01', '02', 'Second Branch', 'Second', 'Y', 'R', 'R'),"
            " ('01', '03', 'Closed Branch', 'Closed', 'Y', 'R', 'R');"
            "INSERT INTO SYSBRShare (CO, Branch, SHSTK, SHCRD, SHDEB, SHGLG, SHPUR, SHVIP) VALUES "
            " ('01', '02', '01', '02', '02', '01', '01', '02');"
            "INSERT INTO SYSUserComp (UserCode, CO, Branch, ModCode) VALUES ('DEMO', '01', '02', 'POS')");
        // Copies the working demo entry and changes only its name, sequence and database, so a
        // switch to it fails because the database does not exist, not because of a wrong host or
        // user. If the demo entry were renamed, the SELECT would find no row and nothing would be
        // inserted.
        env.common->exec(
            "INSERT INTO vcSettings (Suite, DisplayName, DisplaySeq, DBType, SvrCatCode, DBConnector, DBHost, DBDBase,"
            " DBUser, DBPswd, DBOnAzure, VReportPath, DefCO, DefBranch) "
            "SELECT Suite, 'Broken Entry', 2, DBType, SvrCatCode, DBConnector, DBHost, 'no_such_database', DBUser,"
            " DBPswd, DBOnAzure, VReportPath, DefCO, DefBranch FROM vcSettings WHERE DisplayName = 'Corvane Demo Trading'");
    }
    // Built anew for each test, as gtest creates a fresh fixture object every time. The lambda is
    // there to change one option before the environment is constructed.
    TestEnv env{[] { TestEnv::Options o; o.connect = false; return o; }()};
};

TEST_F(Switching, ARefusedBranchSwitchChangesNothing)
{
    ASSERT_TRUE(sli_SilentLogIn("DEMO", "DEMO1", 1, "", "")) << xErrMessage.toStdString();
    const QString before = sessionText();
    const QString database = companyDatabase();
    // The result is an error number as text, and an empty string means success, as the allowed
    // switch below shows.
    EXPECT_EQ(sli_SwitchBranch("01", "03"), "900001") << "the user may not use branch 03";
    EXPECT_EQ(sessionText(), before);
    EXPECT_EQ(companyDatabase(), database);

    // The same call with a permitted branch proves that the session is still usable after the
    // refusal.
    EXPECT_EQ(sli_SwitchBranch("01", "02"), "");
    EXPECT_EQ(xBranch, "02");
    EXPECT_EQ(xBRName, "Second Branch");
    // The value comes from the share row seeded for branch 02. It is not part of sessionText, so
    // it is checked on its own.
    EXPECT_EQ(xSHCRD, "02");
}

TEST_F(Switching, ARefusedDatabaseSwitchKeepsSessionConnectionAndMenuRights)
{
    TfrmMAIN000 main;
    // The form reaches log-in and switching through these hooks, so they are filled before
    // FormShow runs the log-in with Arguments.
    main.Hooks.SilentLogIn = sli_SilentLogIn;
    main.Hooks.SwitchDatabase = sli_SwitchDatabase;
    // The version is taken from the running program, so the row matches whatever build the test
    // runs in.
    env.common->exec("INSERT INTO vcVersions (Suite, PgmName, Version) VALUES ('CORVANE', 'qorPOS', '" +
                     smc_GetEXEVersion() + "')");
    // This setting is not tied to the form, so the end of the test puts it to 500 for whatever
    // runs next.
    smdi_SetClosePause(0);
    main.Arguments = QStringList{"DEMO", "DEMO1", "1"};
    ASSERT_TRUE(main.FormShow());
    // a right the session does not hold keeps its menu entry disabled
    ASSERT_FALSE(main.MenuAction("MNU000_Transactions1") == nullptr);
    // Each entry becomes its name plus "+" when enabled or "-" when disabled, so a single changed
    // right shows up in the comparison.
    QStringList menu;
    for (const char* item : {"MNU100_MasterFiles1", "MNU110_TillMaster1", "MNU210_OpenTills1", "MNU300_Utilities1"})
        menu << QString(item) + (main.MenuAction(item)->isEnabled() ? "+" : "-");
    const QString before = sessionText();
    const QString database = companyDatabase();

    // Picks "Broken Entry" when the database list is asked for and answers OK to everything else,
    // so no question can stop the switch before it reaches the missing database.
    struct Answer : TDialogHost {
        TDialogAnswer Show(const TDialogRequest& r) override
        {
            shown << r.Kind;
            TDialogAnswer a;
            a.Result = "OK";
            if (r.Kind == "CMN994")
                a.Fields.insert("xDBDisplayName", "Broken Entry");
            return a;
        }
        QStringList shown;
    } answer;
    // The host is replaced only around the switch. The fixture's own host goes back in before this
    // local object is destroyed.
    dlg_SetHost(&answer);
    main.SwopDatabase();
    dlg_SetHost(&env.dialogs);
    EXPECT_EQ(sessionText(), before);
    EXPECT_EQ(companyDatabase(), database) << "the company connection points where it did";
    QStringList after;
    for (const char* item : {"MNU100_MasterFiles1", "MNU110_TillMaster1", "MNU210_OpenTills1", "MNU300_Utilities1"})
        after << QString(item) + (main.MenuAction(item)->isEnabled() ? "+" : "-");
    EXPECT_EQ(after, menu);
    // The user must be told of the failure. Other dialogs may appear too, so only the presence of
    // the message box is required.
    EXPECT_TRUE(answer.shown.contains("MESSAGEBOX")) << answer.shown.join(',').toStdString();
    smdi_SetClosePause(500);
}

TEST_F(Switching, TheDatabaseListFollowsTheServerCategoryAndOpensItsSearchOnALetter)
{
    // The two matching entries are inserted in reverse of their expected order. The other two each
    // miss on one condition, server category or suite, so a dropped filter would change the row
    // count.
    env.common->exec("INSERT INTO vcSettings (Suite, DisplayName, DisplaySeq, SvrCatCode) VALUES "
                     " ('CORVANE', 'Kappa Stores', 9, 'NTH'), ('CORVANE', 'Alpha Stores', 8, 'NTH'),"
                     " ('CORVANE', 'South Stores', 1, 'STH'), ('OTHER', 'Other Suite', 1, 'NTH')");
    env.cData.ConnectDB_Common();
    xSuite = "CORVANE";
    xSvrCat = "NTH";
    TfrmCMN994 f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(f.grdDatabases->rowCount(), 2);
    EXPECT_EQ(f.grdDatabases->item(0, 0)->text(), "Alpha Stores");
    EXPECT_EQ(f.grdDatabases->item(1, 0)->text(), "Kappa Stores");
    // Neither key is a letter. The left bracket has the key code directly after Z, so it catches a
    // range check that reaches one too far.
    for (Qt::Key key : {Qt::Key_5, Qt::Key_BracketLeft}) {
        QTest::keyClick(f.grdDatabases, key);
        EXPECT_FALSE(f.edSearch->isVisible());
    }
    // The typed letter opens the search line and becomes its first character. The search ignores
    // case, as "k" moves to "Kappa Stores" in row 1.
    QTest::keyClick(f.grdDatabases, Qt::Key_K);
    ASSERT_TRUE(f.edSearch->isVisible());
    EXPECT_EQ(f.edSearch->text(), "k");
    // The cursor must stand behind the letter, otherwise the next one typed would land in front of
    // it or replace it.
    EXPECT_EQ(f.edSearch->cursorPosition(), 1);
    EXPECT_EQ(f.grdDatabases->currentRow(), 1);
    // Escape closes only the search line. The form stays open and the found row stays current, so
    // Return then picks "Kappa Stores".
    QTest::keyClick(f.edSearch, Qt::Key_Escape);
    EXPECT_FALSE(f.edSearch->isVisible());
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(f.grdDatabases, Qt::Key_Return);
    EXPECT_EQ(f.xReturn, "OK");
    EXPECT_EQ(f.xDBDisplayName, "Kappa Stores");
    // Pictures are saved only when the variable names a directory, so a normal run writes no
    // files.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        f.grab().save(QDir(dir).filePath("CMN994.png"));

    // With no category and no entries left, showing the form must report one error rather than
    // present an empty list in silence.
    xSvrCat.clear();
    env.common->exec("DELETE FROM vcSettings");
    TfrmCMN994 empty;
    empty.show();
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "900002");
}

TEST_F(Switching, ChoosingTheCurrentBranchClosesWithoutReloading)
{
    ASSERT_TRUE(sli_SilentLogIn("DEMO", "DEMO1", 1, "", ""));
    xParameters.clear();   // a reload would fill it again
    TfrmCMN997 f;
    f.show();
    EXPECT_EQ(f.edCompany->text(), "01 - Corvane Demo Trading");
    EXPECT_EQ(f.cmbBranch->count(), 5);
    // The branch box is left untouched, so this confirms the branch the session is already in.
    // Rejected tells the caller that nothing was switched.
    f.Select();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(xParameters.isEmpty());
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        f.grab().save(QDir(dir).filePath("CMN997.png"));

    TfrmCMN997A shares;
    shares.show();
    EXPECT_EQ(shares.edShared[0]->text(), "01 - Main Branch");
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        shares.grab().save(QDir(dir).filePath("CMN997A.png"));
}

TEST_F(Switching, ModulesAreBroughtForwardOrStartedWithTheLogIn)
{
    env.cData.ConnectDB_Common();
    // PUR has Swop set to N and must not be listed, which leaves four of these five rows. GLG has
    // no program, and the vcMainMenu row ties qorSTK to its window title.
    env.common->exec("INSERT INTO vcModules (Suite, ModCode, ModName, EXEName, Swop) VALUES "
                     " ('CORVANE', 'STK', 'Stock Control', 'qorSTK', 'Y'),"
                     " ('CORVANE', 'DEB', 'Debtors', 'qorDEB', 'Y'),"
                     " ('CORVANE', 'GLG', 'General Ledger', '', 'Y'),"
                     " ('CORVANE', 'CRD', 'Creditors', 'qorCRD', 'Y'),"
                     " ('CORVANE', 'PUR', 'Purchasing', 'qorPUR', 'N');"
                     "INSERT INTO vcMainMenu (Suite, PgmName, DisplayName, MenuCode) VALUES "
                     " ('CORVANE', 'qorSTK', 'CORVANE : Stock Control Test Window', 'STK')");
    const TestSessionSwitch session({.co = "01", .branch = "01", .user = "DEMO"});
    // The password and record number are set by hand because they are handed on to the started
    // program.
    xUserPswd = "DEMO1";
    xDBRecID = 1;
    RecordingLauncher launcher;
    // Returns a shown form with the row of the given module code selected. Each choice needs a new
    // form, since Select closes it.
    const auto open = [](const QString& module) {
        auto f = std::make_unique<TfrmCMN998>();
        f->show();
        for (int r = 0; r < f->grdModules->rowCount(); ++r)
            if (f->grdModules->item(r, 0)->text() == module)
                f->grdModules->selectRow(r);
        return f;
    };
    auto f = open("DEB");
    EXPECT_EQ(f->grdModules->rowCount(), 4);
    EXPECT_EQ(f->height(), 225);
    EXPECT_TRUE(f->grdModules->isColumnHidden(2));
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        f->grab().save(QDir(dir).filePath("CMN998.png"));
    f->Select();
    // The arguments are user, password, database record, company and branch. Comparing the whole
    // list also rules out a second start.
    ASSERT_EQ(launcher.calls, QStringList{"qorDEB DEMO DEMO1 1 01 01"});
    // The same five values travel in one environment variable, separated by line breaks.
    EXPECT_EQ(launcher.environment.value(kLogInEnvironment), "DEMO\nDEMO1\n1\n01\n01");
    EXPECT_EQ(f->result(), QDialog::Accepted);

    open("GLG")->Select();
    EXPECT_EQ(launcher.calls.size(), 1) << "a module without a program only closes";

    // a module whose window is open is brought forward, not started again
    plat::AnnounceAppWindow("CORVANE : Stock Control Test Window");
    // The announced title must equal the DisplayName seeded for qorSTK, because that is how the
    // module's open window is found.
    open("STK")->Select();
    EXPECT_EQ(launcher.calls.size(), 1);
    EXPECT_TRUE(plat::TakeRaiseRequest()) << "this process announced the window, so it got the request";
    plat::AnnounceAppWindow(QString());
}

} // namespace
