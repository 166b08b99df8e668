// The forced and the voluntary password change: their rules, what a saved
// change writes (the voluntary one with its audit row, in one transaction),
// and that the session follows the new password.
#include "SysAudit.h"
#include "TestSession.h"
#include "SysFuncGlobal.h"
#include "SysLogIn.h"
#include "SysLogInForms.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "TestEnv.h"
#include "forms/CMN999A.h"
#include "forms/CMN999B.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Exercises the two password screens against the demo database: TfrmCMN999A, the forced change,
// which updates the user's row alone, and TfrmCMN999B, the voluntary one, which asks for the
// current password first and adds an audit row. Tests start logged in as DEMO with password DEMO1
// dated 2020/01/01. The screen tests set the form's user before showing it, type into its fields,
// press OK, and compare the status bar, the dialogs, the stored row and the session globals. Those
// globals matter because the rules compare a new password with xUserPswd and a later login reuses
// it.
class PasswordChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        entry = env.loadDemo();
        // The old date goes in before the login, so the session picks it up and any saved change
        // shows as a move to today's date.
        env.company->exec("UPDATE SYSUser SET PswdDate = '2020/01/01'");
        today = QDate::currentDate().toString("yyyy/MM/dd");
        // The business date is pinned to the same string the tests compare with, so stored dates
        // and expectations agree.
        env.common->pinBusinessDate(today);
        xModCode = "POS";
        xServiceKey.clear();
        xDefaultUserPswd = "START1";
        testSetSession({.computer = "PSWD-PC"});
        // The login comes last because it runs with the globals set above; it fills xUserPswd and
        // xPswdDate, on which the rules and the later checks rest.
        ASSERT_TRUE(sli_SilentLogIn("DEMO", "DEMO1", entry, "", "")) << xErrMessage.toStdString();
        ASSERT_EQ(xPswdDate, "2020/01/01");
    }
    void TearDown() override
    {
        // These are globals and would carry over into the next test.
        xDefaultUserPswd.clear();
        xComputerName.clear();
    }

    // Clears what an earlier case left, then sends real key presses, so the field's own handling,
    // such as turning letters into capitals, takes part. An empty text just leaves the field
    // empty.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The message counts only while the panel is owner-drawn; otherwise the text in xStatusText is
    // ignored and a null string comes back, which compares equal to "".
    static QString status(TStatusBar* bar) { return bar->Panel(1).OwnerDraw ? xStatusText[1] : QString(); }
    // Password and date in one value, such as "DEMO1|2020/01/01", so one comparison covers both.
    QString stored() { return env.company->scalar("SELECT UserPswd || '|' || PswdDate FROM SYSUser WHERE UserCode = 'DEMO'"); }
    int audits() { return env.company->count("SELECT count(*) FROM SYSAudit"); }

    TestEnv env;
    int entry = 0;
    QString today;
};

TEST_F(PasswordChange, TheRulesOfANewPassword)
{
    const struct {
        const char *pswd1, *pswd2, *forced, *voluntary;
    } cases[] = {
        {"", "", "Passwords cannot be Blank", "NEW Passwords cannot be Blank"},
        {"NEW1", " ", "Passwords cannot be Blank", "NEW Passwords cannot be Blank"},
        {"NEW1", "NEW2", "The Two Passwords DONT Match", "The Two NEW Passwords DONT Match"},
        {"NEW1", "new1", "The Two Passwords DONT Match", "The Two NEW Passwords DONT Match"},
        {"START1", "START1 ", "Password cannot be the Default Password", "Password cannot be the Default Password"},
        {"DEMO1", "DEMO1", "New Password cannot be the same as the Current Password",
         "New Password cannot be the same as the Current Password"},
        {" NEW1", "NEW1 ", "", ""},
    };
    // Each pair is judged twice, as the last argument picks the forced or the voluntary wording.
    // Outer spaces are trimmed before comparing: "START1 " is still the default, and " NEW1"
    // matches "NEW1 ". Capitals count here, so "NEW1" and "new1" differ.
    for (const auto& c : cases) {
        EXPECT_EQ(slif_NewPasswordRefusal(c.pswd1, c.pswd2, false).toStdString(), c.forced) << c.pswd1 << "/" << c.pswd2;
        EXPECT_EQ(slif_NewPasswordRefusal(c.pswd1, c.pswd2, true).toStdString(), c.voluntary) << c.pswd1;
    }
    // No default password installed: nothing is refused for being one.
    xDefaultUserPswd.clear();
    // START1 differs from the session's DEMO1, so with an empty default no rule is left to refuse
    // it.
    EXPECT_EQ(slif_NewPasswordRefusal("START1", "START1", false), "");
}

TEST_F(PasswordChange, TheForcedChangeRefusesBrokenRulesAndWritesNothing)
{
    TfrmCMN999A f;
    // The form's own xUserCode, not the session global of that name; it must be set before show(),
    // which loads the user's name.
    f.xUserCode = "DEMO";
    f.show();
    // xReturn stays "START" until a change is saved or the screen is cancelled, so a caller can
    // tell a refusal from both.
    EXPECT_EQ(f.xReturn, "START");
    EXPECT_EQ(f.edUser->text(), "DEMO - Demo Manager");
    const struct {
        const char *pswd1, *pswd2, *text;
    } cases[] = {
        {"", "", "Passwords cannot be Blank"},
        {"abc", "abd", "The Two Passwords DONT Match"},
        // Typed in small letters, the default arrives in capitals.
        {"start1", "start1", "Password cannot be the Default Password"},
        {"demo1", "demo1", "New Password cannot be the same as the Current Password"},
    };
    // One form goes through all the cases, so a refusal must leave it usable for another try.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        type(f.edPswd1, c.pswd1);
        type(f.edPswd2, c.pswd2);
        // The focus is put on the second field first, so finding it on the first one afterwards is
        // the work of the refusal.
        f.edPswd2->setFocus();
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        EXPECT_EQ(status(f.StatusBar), c.text);
        EXPECT_EQ(f.focusWidget(), f.edPswd1);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.xReturn, "START");
    }
    EXPECT_EQ(stored(), "DEMO1|2020/01/01");
    // Broken rules are told in the status bar only, without a dialog.
    EXPECT_TRUE(env.dialogs.shown.isEmpty());

    // "#" for every character; the button switches both to clear text and back.
    type(f.edPswd1, "ab");
    type(f.edPswd2, "ab");
    EXPECT_EQ(f.edPswd1->displayText(), "##");
    QTest::mouseClick(f.btnShowPswd, Qt::LeftButton);
    EXPECT_EQ(f.edPswd1->displayText(), "AB");
    EXPECT_EQ(f.edPswd2->displayText(), "AB");
    QTest::mouseClick(f.btnShowPswd, Qt::LeftButton);
    EXPECT_EQ(f.edPswd2->displayText(), "##");

    QTest::mouseClick(f.btnCancel, Qt::LeftButton);
    EXPECT_EQ(f.xReturn, "CANCEL");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(PasswordChange, TheForcedChangeStoresTheTrimmedPasswordAndTheSessionFollows)
{
    TfrmCMN999A f;
    f.xUserCode = "DEMO";
    f.show();
    // The trailing space is typed in one field only; the two still match once trimmed, and "NEW1"
    // is what gets stored.
    type(f.edPswd1, "new1 ");
    QTest::keyClick(f.edPswd1, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.edPswd2);
    type(f.edPswd2, "new1");
    QTest::keyClick(f.edPswd2, Qt::Key_Return);   // Enter in the confirmation presses OK

    EXPECT_EQ(f.xReturn, "OK");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stored(), "NEW1|" + today);
    ASSERT_EQ(env.dialogs.count("MESSAGE"), 1);
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "New Password Updated");
    EXPECT_EQ(audits(), 0) << "the forced change writes no audit row";
    // The session takes over the new password and date. If it kept the old ones, the login below
    // would fail against the changed row.
    EXPECT_EQ(xUserPswd, "NEW1");
    EXPECT_EQ(xPswdDate, today);

    // A later switch of database logs in again with the session's password.
    EXPECT_TRUE(sli_SilentLogIn(xUserCode, xUserPswd, entry, "", "")) << xErrMessage.toStdString();
}

TEST_F(PasswordChange, TheForcedChangeOfAnUnknownUserClosesAtOnce)
{
    TfrmCMN999A f;
    f.xUserCode = "NOBODY";
    f.show();
    // Gives a close that waits in the event queue the chance to run before the form is looked at.
    QApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
    // Neither "OK" nor "CANCEL": nothing was saved and nobody cancelled.
    EXPECT_EQ(f.xReturn, "START");
}

TEST_F(PasswordChange, AFailedForcedChangeKeepsTheScreenAndTheSession)
{
    // The trigger refuses updates only, so the form can still read the user and open.
    env.company->exec("CREATE FUNCTION refuse_pswd() RETURNS trigger LANGUAGE plpgsql AS "
                      "$$ BEGIN RAISE EXCEPTION 'password store refused'; END $$;"
                      "CREATE TRIGGER refuse_pswd BEFORE UPDATE ON SYSUser FOR EACH ROW EXECUTE FUNCTION refuse_pswd()");
    TfrmCMN999A f;
    f.xUserCode = "DEMO";
    f.show();
    type(f.edPswd1, "NEW1");
    type(f.edPswd2, "NEW1");
    QTest::mouseClick(f.btnOK, Qt::LeftButton);
    ASSERT_EQ(env.dialogs.count("MESSAGEBOX"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").startsWith("SQL Error"));
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("password store refused"));
    // After a failed write the screen stays open with its result unchanged, so the user can try
    // again.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.xReturn, "START");
    // The session may change only after the write has succeeded; otherwise it would hold a
    // password the database does not know.
    EXPECT_EQ(xUserPswd, "DEMO1");
    EXPECT_EQ(xPswdDate, "2020/01/01");
    EXPECT_EQ(stored(), "DEMO1|2020/01/01");
}

TEST_F(PasswordChange, TheVoluntaryChangeRefusesBrokenRulesAndWritesNothing)
{
    TfrmCMN999B f;
    f.xUserCode = xUserCode;
    f.show();
    EXPECT_EQ(f.edUser->text(), "DEMO - Demo Manager");
    EXPECT_EQ(f.focusWidget(), f.edCurrPswd);
    const struct {
        const char *current, *pswd1, *pswd2, *text, *focus;
    } cases[] = {
        {" ", "NEW1", "NEW1", "Enter the Current Password", "edCurrPswd"},
        {"DEMO2", "NEW1", "NEW1", "Current Password is INVALID", "edCurrPswd"},
        {"DEMO1", "", "NEW1", "NEW Passwords cannot be Blank", "edPswd1"},
        {"DEMO1", "NEW1", "NEW2", "The Two NEW Passwords DONT Match", "edPswd1"},
        {"DEMO1", "START1", "START1", "Password cannot be the Default Password", "edPswd1"},
        {"DEMO1", "DEMO1", "DEMO1", "New Password cannot be the same as the Current Password", "edPswd1"},
    };
    // The current password is judged before the new ones, and the focus goes to the field to be
    // corrected: edCurrPswd for the first two cases, edPswd1 for the rest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        type(f.edCurrPswd, c.current);
        type(f.edPswd1, c.pswd1);
        type(f.edPswd2, c.pswd2);
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        EXPECT_EQ(status(f.StatusBar), c.text);
        EXPECT_EQ(f.focusWidget()->objectName(), c.focus);
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(stored(), "DEMO1|2020/01/01");
    EXPECT_EQ(audits(), 0);

    // The new passwords show in clear only while the button is held down.
    EXPECT_EQ(f.edPswd1->displayText(), "#####");
    QTest::mousePress(f.btnShowPswd, Qt::LeftButton);
    EXPECT_EQ(f.edPswd1->displayText(), "DEMO1");
    EXPECT_EQ(f.edCurrPswd->displayText(), "#####") << "the current one stays hidden";
    QTest::mouseRelease(f.btnShowPswd, Qt::LeftButton);
    EXPECT_EQ(f.edPswd1->displayText(), "#####");
}

TEST_F(PasswordChange, AWrongCurrentPasswordIsToldOnLeavingTheField)
{
    TfrmCMN999B f;
    f.xUserCode = xUserCode;
    f.show();
    f.activateWindow();
    // Focus events need an active window, and QApplication::focusWidget() below asks for the focus
    // of the whole application, not just the form's.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.edCurrPswd->setFocus();
    type(f.edCurrPswd, "wrong");
    QTest::keyClick(f.edCurrPswd, Qt::Key_Tab);
    // The message and the returning focus are checked only after pending events have run.
    QApplication::processEvents();
    EXPECT_EQ(status(f.StatusBar), "Current Password is INVALID");
    EXPECT_EQ(QApplication::focusWidget(), f.edCurrPswd) << "the focus comes back";

    // Small letters arrive as capitals and so match DEMO1; the old message goes and the focus may
    // move on.
    type(f.edCurrPswd, "demo1");
    QTest::keyClick(f.edCurrPswd, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(status(f.StatusBar), "");
    EXPECT_NE(QApplication::focusWidget(), f.edCurrPswd);
}

TEST_F(PasswordChange, TheVoluntaryChangeWritesThePasswordAndItsAuditRowTogether)
{
    TfrmCMN999B f;
    f.xUserCode = xUserCode;
    f.show();
    type(f.edCurrPswd, "DEMO1");
    type(f.edPswd1, "SECRET2 ");
    type(f.edPswd2, "SECRET2");
    QTest::mouseClick(f.btnOK, Qt::LeftButton);

    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stored(), "SECRET2|" + today);
    ASSERT_EQ(audits(), 1);
    // Columns joined with || give NULL as soon as one of them is NULL, so a match also proves that
    // all thirteen are filled or empty strings. NewText is the empty one, between the two bars
    // before the description.
    EXPECT_EQ(env.company->scalar("SELECT CO || '|' || Branch || '|' || ModCode || '|' || FormCode || '|' || Account || "
                                  "'|' || FieldName || '|' || FieldDesc || '|' || OldText || '|' || NewText || '|' || "
                                  "Description1 || '|' || DTODate || '|' || DTOUser || '|' || DTOMacID FROM SYSAudit"),
              "01|01|POS|UTL912|DEMO|USERPSWD|User - Update User Password|User - Update User Password||"
              "User Requested Password Change|" + today + "|DEMO|PSWD-PC");
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSAudit WHERE concat_ws('|', OldText, NewText, Description1,"
                                 " FieldDesc) LIKE '%SECRET2%'"),
              0)
        << "the password itself is never audited";
    EXPECT_EQ(xUserPswd, "SECRET2");
    EXPECT_EQ(xPswdDate, today);
    // Unlike the forced change, a successful voluntary one shows no message.
    EXPECT_TRUE(env.dialogs.shown.isEmpty());

    // The next change is compared with the new password.
    EXPECT_EQ(slif_NewPasswordRefusal("SECRET2", "SECRET2", true),
              "New Password cannot be the same as the Current Password");
    // Passes only if the session's copy and the stored password were both changed.
    EXPECT_TRUE(sli_SilentLogIn(xUserCode, xUserPswd, entry, "", "")) << xErrMessage.toStdString();
}

TEST_F(PasswordChange, AVoluntaryChangeThatFailsWritesNeitherPasswordNorAudit)
{
    // The audit row is refused by the database: the whole batch goes.
    env.company->exec("CREATE FUNCTION refuse_audit() RETURNS trigger LANGUAGE plpgsql AS "
                      "$$ BEGIN RAISE EXCEPTION 'audit refused'; END $$;"
                      "CREATE TRIGGER refuse_audit BEFORE INSERT ON SYSAudit FOR EACH ROW EXECUTE FUNCTION refuse_audit()");
    {
        TfrmCMN999B f;
        f.xUserCode = xUserCode;
        f.show();
        type(f.edCurrPswd, "DEMO1");
        type(f.edPswd1, "NEW1");
        type(f.edPswd2, "NEW1");
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        // The voluntary screen closes even when the write fails, whereas the forced one stays
        // open.
        EXPECT_FALSE(f.isVisible());
    }
    ASSERT_EQ(env.dialogs.count("MESSAGEBOX"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("audit refused"));
    // The password update was in the same batch as the refused audit row and is rolled back with
    // it.
    EXPECT_EQ(stored(), "DEMO1|2020/01/01");
    EXPECT_EQ(xUserPswd, "DEMO1");
    EXPECT_EQ(xPswdDate, "2020/01/01");
    // Removed so that the second half can fail only for its own reason.
    env.company->exec("DROP TRIGGER refuse_audit ON SYSAudit");

    // An audit row that cannot be built (no workstation name) stops the
    // change before anything runs.
    env.dialogs.shown.clear();
    testSwitchSession({.computer = QString()});
    {
        TfrmCMN999B f;
        f.xUserCode = xUserCode;
        f.show();
        type(f.edCurrPswd, "DEMO1");
        type(f.edPswd1, "NEW1");
        type(f.edPswd2, "NEW1");
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
    }
    // This failure comes from building the audit row and is shown as an ERROR, not as the
    // MESSAGEBOX of a failed batch.
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("TimeStamp MacID is Blank"));
    EXPECT_EQ(stored(), "DEMO1|2020/01/01");
    EXPECT_EQ(audits(), 0);
    EXPECT_EQ(xUserPswd, "DEMO1");
}

TEST_F(PasswordChange, AFailedChangeLeavesNoPasswordInTheServerLog)
{
    // Values of this run only, so other tests writing to the same log
    // cannot be mistaken for it.
    const QString password = "Q" + QString::number(QRandomGenerator::global()->bounded(100000000, 999999999));
    // This text marks the run's two failures in the log. The password begins with a capital and
    // goes on in digits, so the fields' change to capitals leaves it alone and the search below
    // looks for exactly what was typed.
    const QString refusal = "store refused " + QString::number(QRandomGenerator::global()->bounded(100000, 999999));
    env.company->exec("CREATE FUNCTION refuse_pswd() RETURNS trigger LANGUAGE plpgsql AS "
                      "$$ BEGIN RAISE EXCEPTION '" + refusal + "'; END $$;"
                      "CREATE TRIGGER refuse_pswd BEFORE UPDATE ON SYSUser FOR EACH ROW EXECUTE FUNCTION refuse_pswd()");
    {
        TfrmCMN999A forced;
        forced.xUserCode = "DEMO";
        forced.show();
        type(forced.edPswd1, password);
        type(forced.edPswd2, password);
        QTest::mouseClick(forced.btnOK, Qt::LeftButton);
        EXPECT_EQ(forced.xReturn, "START");
    }
    {
        TfrmCMN999B voluntary;
        voluntary.xUserCode = xUserCode;
        voluntary.show();
        // The forced attempt failed, so DEMO1 is still the current password and this form gets as
        // far as the database.
        type(voluntary.edCurrPswd, "DEMO1");
        type(voluntary.edPswd1, password);
        type(voluntary.edPswd2, password);
        QTest::mouseClick(voluntary.btnOK, Qt::LeftButton);
    }
    // Two boxes mean that both changes reached the server and were refused there, not stopped by a
    // rule.
    ASSERT_EQ(env.dialogs.count("MESSAGEBOX"), 2);
    EXPECT_EQ(stored(), "DEMO1|2020/01/01");

    // The test cluster writes its server log beside its data folder; the
    // server logs every failed statement (log_min_error_statement).
    const QString dataDir = env.company->scalar("SHOW data_directory");
    // The server reads the file itself, so the path is the server's and the database user needs
    // the right to read server files.
    const QString log = env.company->scalar("SELECT pg_read_file(" + sql_Quote(dataDir + "/../server.log") + ")");
    // Guards the search for the password: in a log without these failures, finding no password
    // would prove nothing.
    ASSERT_GE(log.count(refusal), 2) << "both failed changes are in the log";
    // PostgreSQL logs the statement after its error, so the text from the first refusal onwards
    // holds the failed update. The "$1" there shows that the password travelled as a parameter,
    // outside the SQL text. The password itself is searched for in the whole log.
    const QString ours = log.mid(log.indexOf(refusal));
    EXPECT_TRUE(ours.contains("UserPswd = $1")) << "the failed statement was logged, with its placeholder";
    EXPECT_FALSE(log.contains(password)) << "the password never reaches the server log";

    // Nor the error file kept for support staff.
    QFile errors(xEXEPath + "SQL/SQLError-Corvane.TXT");
    // The file need not exist; the check applies only when it can be opened.
    if (errors.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(QString::fromUtf8(errors.readAll()).contains(password));
    }
}

TEST_F(PasswordChange, TheVoluntaryChangeClosesWithoutAUser)
{
    // An empty code and an unknown one must end alike, each with a fresh form.
    for (const char* user : {"", "NOBODY"}) {
        TfrmCMN999B f;
        f.xUserCode = user;
        f.show();
        QApplication::processEvents();
        EXPECT_FALSE(f.isVisible()) << user;
    }
}

} // namespace
