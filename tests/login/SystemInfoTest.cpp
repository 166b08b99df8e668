// The system information screen: what it shows of the session and the
// databases, reloading the parameters (checked before anything is replaced),
// the guarded till upgrade, and the parameter and access-code viewer.
#include "SysAdmin.h"
#include "TestSession.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadParams.h"
#include "SysLogIn.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TillProbe.h"
#include "forms/CMN902.h"
#include "forms/QOR710.h"
#include "forms/QOR950.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Exercises the system information screen, its parameter reload and till upgrade, and the
// parameter viewer. The fixture fills the session globals and seeds parameter defaults, which a
// reload turns into the parameter list and separate numeric globals. Tests click the form's
// buttons, and the environment's dialog host records each dialog and hands back prepared answers,
// so rights checks are judged by the kinds of dialog shown. Whether an upgrade ran is read from
// the till database itself by counting its tables. The globals outlive a test, so those that a
// reload or a rights case alters are reset in TearDown.
class SystemInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        xSuite = "CORVANE";
        // Sets the basic session first, and the lines after it add the remaining values the screen
        // displays.
        testSetSession({.co = "01", .branch = "01", .user = "ANN", .computer = "TILLPC"});
        xUserName = "Ann Smith";
        xUserGroup = "MGR";
        xMACAddress = "00-11-22-33-44-55";
        xIPAddress = "10.0.0.5";
        xWinUserName = "ann";
        xDBDBase = "corvane_co";
        xDBHost = "dbhost";
        xCommonHost = "cmnhost";
        xCommonDBName = "corvane_cmn";
        xConnectorCommon = xConnectorCO = xConnectorLocal = "QPSQL";
        xServiceUserCode.clear();
        // The reload reads DefaultValue. The row of type C with module SYS is the parameter the
        // program calls CO 40. The spaces around 15 and the empty GLG 29 are deliberate, to show
        // trimming and the fallback to 4.
        env.common->exec(
            "INSERT INTO vcSysParmControl (Suite, ParmType, ModCode, ParmNo, ParmName, DefaultValue) VALUES "
            "('CORVANE', 'C', 'SYS', 40, 'Quantity decimals', '3'),"
            "('CORVANE', 'M', 'GLG', 28, 'Ledger link', 'Y'),"
            "('CORVANE', 'M', 'GLG', 29, 'Ledger digits', ''),"
            "('CORVANE', 'M', 'GLG', 30, 'Ledger offset', '2'),"
            "('CORVANE', 'M', 'SYS', 184, 'Keep alive', 'Y'),"
            "('CORVANE', 'M', 'SYS', 185, 'Keep alive minutes', ' 15 '),"
            "('CORVANE', 'M', 'POS', 5, 'Print slips', 'N')");
        // The version and date in SYSDBConfig are what the screen shows as database version and
        // upgrade date.
        env.company->exec("INSERT INTO SYSTax (SeqNo, TaxCode, TaxDesc, TaxRate, FromDate, ToDate) VALUES "
                          "(1, 'S', 'Standard', 15, '', '');"
                          "INSERT INTO SYSDBConfig (DBVersion, DBUpdateDate) VALUES ('14.47.41', '2024/05/01')");
    }
    void TearDown() override
    {
        // These are process-wide, so values left here would leak into the next test. GLG 29 goes
        // back to 4, the same value an empty parameter gives.
        xParameters.clear();
        xAccessRules.clear();
        xServiceUserCode.clear();
        xCOParm40 = 0;
        xGLGParm28.clear();
        xGLGParm29 = 4;
        xGLGParm30 = 0;
    }
    void setParam(int type, const QString& mod, int no, const QString& value)
    {
        Q_UNUSED(type);
        // Matches on module and number alone, so CO 40 has to be addressed as SYS 40. A pair that
        // was not seeded updates no row and raises no error.
        env.common->exec("UPDATE vcSysParmControl SET DefaultValue = " + sql_Quote(value) +
                         " WHERE ModCode = " + sql_Quote(mod) + " AND ParmNo = " + QString::number(no));
    }
    TestEnv env;
};

TEST_F(SystemInfo, ShowsTheSessionAndTheDatabases)
{
    // Must come before the form is shown, because the keep-alive box takes its state and minutes
    // from the loaded parameters.
    par_LoadParameters(xCO, xBranch);
    for (bool service : {false, true}) {
        SCOPED_TRACE(service ? "service log-in" : "normal log-in");
        // The service user code alone decides between the two passes. When it is set, the
        // connections tab becomes visible.
        xServiceUserCode = service ? "SVC01" : "";
        TfrmCMN902 f;
        f.show();
        EXPECT_EQ(f.edUser->text(), "ANN - Ann Smith");
        EXPECT_EQ(f.edComputerName->text(), "TILLPC");
        EXPECT_EQ(f.edDBVersion->text(), "14.47.41");
        EXPECT_EQ(f.edUpgradeDate->text(), "2024/05/01");
        EXPECT_TRUE(f.chkKeepAlive->isChecked());
        // The minutes are stored as " 15 " and appear here without those spaces.
        EXPECT_EQ(f.chkKeepAlive->text(), "   Keep Alive ( 15 Minutes )");
        // The tab is hidden, not removed, and its fields are filled either way, so the checks
        // below hold in both passes.
        EXPECT_EQ(f.pgMain->isTabVisible(f.pgMain->indexOf(f.tsConnections)), service);
        EXPECT_EQ(f.edCmnHost->text(), "cmnhost");
        EXPECT_EQ(f.edCoDBName->text(), "corvane_co");
        // The test environment chooses the till connection, so these are compared with the globals
        // and not with fixed text.
        EXPECT_EQ(f.edTillHost->text(), xLocalHost);
        EXPECT_EQ(f.edTillDBName->text(), xLocalDBName);
        EXPECT_EQ(env.dialogs.shown.size(), 0);
        if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
            f.grab().save(QDir(dir).filePath(service ? "CMN902-service.png" : "CMN902.png"));
    }
}

TEST_F(SystemInfo, AnUnreadableVersionTableIsReportedAndTheScreenOpens)
{
    // Renaming the table makes the version query fail while the rest of the company database stays
    // readable.
    env.company->exec("ALTER TABLE SYSDBConfig RENAME TO SYSDBConfigGone");
    TfrmCMN902 f;
    f.show();
    // Exactly one error is expected. It names the table, the version field stays empty and the
    // screen still opens.
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: SYSDBConfig :-\r"));
    EXPECT_EQ(f.edDBVersion->text(), "");
    EXPECT_TRUE(f.isVisible());
}

TEST_F(SystemInfo, RefreshChecksTheNewValuesBeforeReplacingAnything)
{
    // Each row gives three raw parameter texts, the parameter a refusal must name, and the numbers
    // expected afterwards. In the first row, "3", "" and "2" give 3, 4 and 2, where 4 is the
    // fallback for an empty GLG 29.
    const struct {
        const char* name;
        const char* co40;
        const char* glg29;
        const char* glg30;
        const char* refusal;   // the parameter named, "" when accepted
        // The row with "12" for CO 40 is accepted, but two characters are not read, so the earlier
        // 7 stays. Refused rows expect 7, 9 and 9, even where the other two texts were valid.
        int coParm40, glgParm29, glgParm30;
    } cases[] = {
        {"one digit", "3", "", "2", "", 3, 4, 2},
        {"two characters are not read", "12", "6", "", "", 7, 6, 0},
        {"a letter in CO 40", "x", "6", "2", "CO 40", 7, 9, 9},
        {"a letter in GLG 29", "3", "six", "2", "GLG 29", 7, 9, 9},
        {"a decimal in GLG 30", "3", "6", "2.5", "GLG 30", 7, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setParam(0, "SYS", 40, c.co40);
        setParam(0, "GLG", 29, c.glg29);
        setParam(0, "GLG", 30, c.glg30);
        // None of the accepted texts or fallbacks gives these start values, so an unchanged number
        // cannot be mistaken for a loaded one.
        xCOParm40 = 7;
        xGLGParm29 = 9;
        xGLGParm30 = 9;
        // A single recognisable entry in each list shows whether the reload replaced the lists or
        // left them alone.
        xParameters = {{"CO", 40, "old", "old value"}};
        xAccessRules = {{"POS", kParamReloadRight, "Y", "kept"}};
        // Called directly, so the right that the Refresh button asks for plays no part here.
        const QString refusal = sinf_RefreshSettings();
        // True when the text is not empty, meaning that this row expects a refusal.
        if (*c.refusal) {
            EXPECT_TRUE(refusal.contains(QString("Parameter ") + c.refusal + " is not a whole number"))
                << refusal.toStdString();
            ASSERT_EQ(xParameters.size(), 1) << "the old parameters stay";
            EXPECT_EQ(xParameters[0].ParamValue, "old value");
            ASSERT_EQ(xAccessRules.size(), 1);
            EXPECT_EQ(xAccessRules[0].AccessName, "kept");
        } else {
            EXPECT_EQ(refusal, "");
            // The seeded rows number more than one, so a longer list proves that the old single
            // entry was replaced.
            EXPECT_GT(xParameters.size(), 1);
            EXPECT_EQ(xGLGParm28, "Y");
        }
        EXPECT_EQ(xCOParm40, c.coParm40);
        EXPECT_EQ(xGLGParm29, c.glgParm29);
        EXPECT_EQ(xGLGParm30, c.glgParm30);
    }
}

TEST_F(SystemInfo, TheSideEffectsNeedTheirRights)
{
    const struct {
        const char* name;
        // A pointer to member lets one loop click either button on a form that does not exist
        // until the loop body runs.
        QPushButton* TfrmCMN902::*button;
        int right;
        // Y lets the action go on and N refuses it with a SECURITY dialog. S first asks for an
        // over-ride through CMN900, and cancelling that also ends in SECURITY.
        const char* value;
        // Answers are listed in the order in which the dialogs ask for them.
        QStringList answers;
        QStringList kinds;   // dialogs shown, in order
    } cases[] = {
        {"refresh with the right", &TfrmCMN902::btnRefresh, kParamReloadRight, "Y", {}, {"MESSAGE"}},
        {"refresh refused", &TfrmCMN902::btnRefresh, kParamReloadRight, "N", {}, {"SECURITY"}},
        {"refresh after an over-ride", &TfrmCMN902::btnRefresh, kParamReloadRight, "S", {"OK"},
         {"CMN900", "MESSAGE"}},
        {"upgrade refused", &TfrmCMN902::btnUpgrade, kTillUpgradeRight, "N", {}, {"SECURITY"}},
        {"upgrade answered No", &TfrmCMN902::btnUpgrade, kTillUpgradeRight, "Y", {"NO"}, {"YESNO"}},
        {"over-ride refused", &TfrmCMN902::btnUpgrade, kTillUpgradeRight, "S", {"CANCEL"}, {"CMN900", "SECURITY"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        xAccessRules = {{"POS", c.right, c.value, ""}};
        TfrmCMN902 f;
        f.show();
        // Cleared after the form is shown, so only dialogs caused by the click are compared.
        env.dialogs.shown.clear();
        env.dialogs.answers = c.answers;
        (f.*c.button)->click();
        QStringList kinds;
        for (const auto& r : env.dialogs.shown)
            kinds << r.Kind;
        if (QString(c.name) == "refresh with the right" || QString(c.name) == "refresh after an over-ride")
            ASSERT_EQ(kinds.size(), c.kinds.size()) << kinds.join(',').toStdString();
        // Compares the kinds in order, so the over-ride must be asked for before the result is
        // reported.
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_TRUE(f.isVisible());
    }
    // No case both holds the upgrade right and answers yes, so the till schema must still be
    // without tables.
    EXPECT_FALSE(tillprobe::count("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()") > 0)
        << "no upgrade ran";
}

TEST_F(SystemInfo, TheUpgradeRunsAndClosesTheScreen)
{
    // The right alone is not enough, as the upgrade also asks a YESNO question, which the prepared
    // YES answers.
    xAccessRules = {{"POS", kTillUpgradeRight, "Y", ""}};
    TfrmCMN902 f;
    f.show();
    env.dialogs.answers = {"YES"};
    f.btnUpgrade->click();
    QStringList shown;
    for (const auto& r : env.dialogs.shown)
        shown << r.Kind + ":" + r.Fields.value("xMessage");
    // A loose lower bound, so adding tables to the till schema does not break the test. The
    // dialogs shown are printed on failure, as they carry the reason.
    EXPECT_GT(tillprobe::count("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()"), 50)
        << shown.join('\n').toStdString();
    ASSERT_FALSE(env.dialogs.shown.isEmpty());
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "Local Database Upgraded");
    EXPECT_FALSE(f.isVisible());
}

// A refused upgrade is told as a failure, not as done, and the screen stays.
TEST_F(SystemInfo, AFailedUpgradeIsToldAndTheScreenStays)
{
    // A view occupies the name sysaudit, so the upgrade cannot create its own relation of that
    // name and the server reports an error.
    env.till->exec("CREATE VIEW sysaudit AS SELECT 'x'::varchar(10) AS co");
    xAccessRules = {{"POS", kTillUpgradeRight, "Y", ""}};
    TfrmCMN902 f;
    f.show();
    env.dialogs.answers = {"YES"};
    f.btnUpgrade->click();
    ASSERT_EQ(env.dialogs.count("WARNING"), 1);
    // A failure arrives in the xWarning field of a WARNING, while success uses xMessage. The text
    // must include the server's own reason.
    const QString told = env.dialogs.last().field("xWarning");
    EXPECT_TRUE(told.startsWith("Local Database Upgrade FAILED")) << told.toStdString();
    EXPECT_TRUE(told.contains("relation \"sysaudit\"")) << told.toStdString();
    // Goes through all dialogs, not just the last, so a success message shown before the warning
    // would also fail the test.
    for (const auto& r : env.dialogs.shown)
        EXPECT_NE(r.Fields.value("xMessage"), "Local Database Upgraded");
    // Only base tables are counted, because information_schema.tables also lists the view created
    // above. Zero means the failed upgrade left no table behind.
    EXPECT_EQ(tillprobe::count("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                               "AND table_type = 'BASE TABLE'"),
              0);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(SystemInfo, PasswordAndViewerAreOpenedThroughTheSeam)
{
    TfrmCMN902 f;
    f.show();
    f.btnPassword->click();
    f.btnParams->click();
    // The dialog host records both requests in click order, so no real window opens. The password
    // dialog must be given the session's own user code.
    ASSERT_EQ(env.dialogs.shown.size(), 2);
    EXPECT_EQ(env.dialogs.shown[0].Kind, "CMN999B");
    EXPECT_EQ(env.dialogs.shown[0].field("xUserCode"), "ANN");
    EXPECT_EQ(env.dialogs.shown[1].Kind, "QOR950");
}

TEST_F(SystemInfo, TheViewerListsTheLoadedParametersAndRights)
{
    // The lists are filled by hand, so the viewer is tested on known rows without a reload.
    xParameters = {{"CO", 40, "Quantity decimals", "3"}, {"POS", 5, "Print slips", "N"}};
    xAccessRules = {{"POS", 46, "Y", "Trigger monitor"}, {"COF", 2, "S", "Cash office"}};
    TfrmQOR950 f;
    f.show();
    f.activateWindow();
    // Waits for the window to be active, because the key presses further down depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(f.grdOTParams->rowCount(), 2);
    EXPECT_EQ(f.grdOTParams->item(1, 0)->text(), "POS");
    // The grid shows the value before the name, whereas the parameter entries above hold the name
    // first. Rights hold the value first already.
    EXPECT_EQ(f.grdOTParams->item(1, 2)->text(), "N");
    EXPECT_EQ(f.grdOTParams->item(1, 3)->text(), "Print slips");
    EXPECT_EQ(f.grdOTParams->item(1, 4)->text(), "");
    EXPECT_EQ(f.grdOTParams->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    ASSERT_EQ(f.grdOTAccess->rowCount(), 2);
    EXPECT_EQ(f.grdOTAccess->item(1, 2)->text(), "S");
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        f.grab().save(QDir(dir).filePath("QOR950.png"));

    // F10 hides an open search line first, then closes
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S has opened the search line, so the first F10 has something to hide and leaves the
    // form open. Only the second one closes it.
    ASSERT_TRUE(f.barParams->isVisible());
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.barParams->isVisible());
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.isVisible());
}

} // namespace
