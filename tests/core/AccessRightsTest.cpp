// Access rights, report access levels, the access check and the supervisor
// over-ride rules and screens.
#include "SysFuncCorvane.h"
#include "TestSession.h"
#include "SysFuncGlobal.h"
#include "SysLoadAccess.h"
#include "SysOverride.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "TestEnv.h"
#include "forms/CMN900.h"
#include "forms/CMN901.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Each test starts from the same state: session user ANN of company 01, branch 01, in group CLK,
// with one set of rights, users and report levels. Rows of another suite, company or branch are
// mixed in, so a missing filter changes a value that some test expects.
class AccessRights : public ::testing::Test {
protected:
    void SetUp() override
    {
        testSetSession({.co = "01", .branch = "01", .user = "ANN"});
        xUserGroup = "CLK";
        UtlAdminUsers.clear();
        // Failure counts outlive a screen, so wrong passwords tried for CAT in one test would
        // otherwise still count against CAT in the next.
        ovr_ClearFailures();
        // Right 18 is defined only for the suite OTHER and right 99 not at all, though both appear
        // in rows below.
        env.common->exec("INSERT INTO vcSysAccess (Suite, ModCode, AccessNo, AccessName) VALUES "
                         "('CORVANE', 'POS', 14, 'Till master'), ('CORVANE', 'POS', 16, 'Vouchers'),"
                         "('CORVANE', 'POS', 17, 'Add voucher'), ('CORVANE', 'UTL', 1, 'Utilities'),"
                         "('CORVANE', 'UTL', 2, 'Users'), ('OTHER', 'POS', 18, 'x')");
        env.company->exec(
            "INSERT INTO SYSGrpAccess (CO, UserGroup, ModCode, AccessNo, Options) VALUES "
            "('01', 'CLK', 'POS', 14, 'Y'), ('01', 'CLK', 'POS', 16, 'Y'), ('01', 'CLK', 'POS', 99, 'S'),"
            "('01', 'CLK', 'UTL', 2, 'N'), ('02', 'CLK', 'POS', 17, 'Y'),"
            "('01', 'SUP', 'POS', 17, 'G'), ('01', 'SUP', 'POS', 18, 'V'), ('01', 'SUP', 'POS', 19, 'S')");
        // ANN's blank value for right 16 replaces the Y of the group, and the row of branch 02
        // must not reach a load for branch 01.
        env.company->exec("INSERT INTO SYSUserAccess (CO, Branch, UserCode, ModCode, AccessNo, Options) VALUES "
                          "('01', '01', 'ANN', 'POS', 14, 'N'), ('01', '01', 'ANN', 'POS', 16, ''),"
                          "('01', '02', 'ANN', 'POS', 17, 'Y'),"
                          "('01', '01', 'BOB', 'POS', 18, 'Y')");   // BOB's own value replaces his group's
        // ANN's record says group SUP while xUserGroup says CLK; the values expected after a load
        // are those of CLK, so the global decides.
        env.company->exec("INSERT INTO SYSUser (UserCode, UserPswd, UserName, Supervisor, UserGroup) VALUES "
                          "('ANN', 'ANNPW', 'Ann', 'Y', 'SUP'), ('BOB', ' BOBPW ', 'Bob', 'Y', 'SUP'),"
                          "('CAT', 'CATPW', 'Cat', 'Y', 'SUP'), ('DAN', 'DANPW', 'Dan', 'N', 'SUP')");
        // Level 9 has no description row and gives no entry, and the row of company 02 must not
        // take level 1 away from ANN.
        env.company->exec("INSERT INTO SysRepAccessLevel (AccessLevel, Description) VALUES (1, 'Sales'), (2, 'Margins'), (3, 'Payroll');"
                          "INSERT INTO SYSGrpRepAccess (UserGroup, AccessLevel) VALUES ('CLK', 1), ('CLK', 2), ('CLK', 9);"
                          "INSERT INTO SYSUserRepAccess (CO, Branch, UserCode, AccessLevel, AllowAccess) VALUES "
                          "('01', '01', 'ANN', 2, 0), ('01', '01', 'ANN', 3, 1), ('02', '01', 'ANN', 1, 0)");
    }
    TestEnv env{[] { TestEnv::Options o; o.till = false; return o; }()};
};

// Definitions put N first, group rows go over them and the user's own rows come last. Right 14
// goes N, Y, N; right 16 ends blank; right 17 stays N because its other rows belong to company 02,
// branch 02 or group SUP; right 99 gets its S from the group alone. The code pos does not match
// POS, and an unmatched right reads as blank.
TEST_F(AccessRights, GroupThenUserValuesOverTheDefinitions)
{
    ASSERT_TRUE(acc_LoadAccess("01", "01", "ANN")) << xErrMessage.toStdString();
    const struct {
        const char* mod;
        int no;
        const char* value;
    } cases[] = {
        {"POS", 14, "N"}, {"POS", 16, ""}, {"POS", 17, "N"}, {"POS", 99, "S"},
        {"UTL", 1, "N"},  {"pos", 14, ""}, {"POS", 18, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sfqor_GetAccessValue(c.mod, c.no), QString::fromLatin1(c.value)) << c.mod << " " << c.no;
    // report levels: group grants 1 and 2, the user's rows take 2 away and add 3
    ASSERT_EQ(xRepAccessRules.size(), 3);
    EXPECT_TRUE(xRepAccessRules[0].AllowAccess);
    EXPECT_FALSE(xRepAccessRules[1].AllowAccess);
    EXPECT_TRUE(xRepAccessRules[2].AllowAccess);
}

TEST_F(AccessRights, UtilityAdministratorsStartWithEveryUtilityRight)
{
    // The list mixes a comma, a semicolon, blanks and letter case, and ANN has to be found in it
    // as ann. It must be set before the load, which gives the starting values.
    UtlAdminUsers = "zed, ann;  BOB";
    ASSERT_TRUE(acc_LoadAccess("01", "01", "ANN"));
    EXPECT_EQ(sfqor_GetAccessValue("UTL", 1), "Y");
    EXPECT_EQ(sfqor_GetAccessValue("UTL", 2), "N") << "a group row still overrides";
    EXPECT_EQ(sfqor_GetAccessValue("POS", 16), "") << "other modules are untouched";
}

TEST_F(AccessRights, NoDefinitionsRefuseEverything)
{
    // With no definitions, group rows or user rows the load still succeeds but leaves no rules. A
    // right without a rule is then refused with one message.
    env.common->exec("DELETE FROM vcSysAccess");
    env.company->exec("DELETE FROM SYSGrpAccess; DELETE FROM SYSUserAccess");
    ASSERT_TRUE(acc_LoadAccess("01", "01", "ANN"));
    EXPECT_TRUE(xAccessRules.isEmpty());
    EXPECT_FALSE(sfqor_CheckUserAccess("POS", 14, "Y"));
    ASSERT_EQ(env.dialogs.count("SECURITY"), 1);
}

TEST_F(AccessRights, CheckPassesRefusesOrAsksForOverride)
{
    // The rules are put in directly, so the outcome depends on the value alone: Y passes, S, F and
    // G ask for CMN900, D, W and V ask for CMN901, and N, X and blank are refused at once.
    xAccessRules = {{"POS", 1, "Y", ""}, {"POS", 2, "N", ""}, {"POS", 3, "S", ""}, {"POS", 4, "F", ""},
                    {"POS", 5, "G", ""}, {"POS", 6, "D", ""}, {"POS", 7, "W", ""}, {"POS", 8, "V", ""},
                    {"POS", 9, "X", ""}, {"POS", 10, "", ""}};
    const struct {
        int no;
        const char* screen;   // the over-ride screen asked for, if any
    } cases[] = {{1, ""},       {2, ""},       {3, "CMN900"}, {4, "CMN900"}, {5, "CMN900"},
                 {6, "CMN901"}, {7, "CMN901"}, {8, "CMN901"}, {9, ""},       {10, ""}};
    for (const auto& c : cases) {
        for (const char* answer : {"OK", "CANCEL"}) {
            env.dialogs.shown.clear();
            env.dialogs.defaultAnswer = answer;
            const bool passed = sfqor_CheckUserAccess("POS", c.no, "Y");
            // Rule 3 with OK gives true, because its screen name is not empty, and with CANCEL
            // gives false. Rule 2 has no screen and stays refused even when dialogs answer OK.
            const bool expected = c.no == 1 || (*c.screen && QString(answer) == "OK");
            EXPECT_EQ(passed, expected) << c.no << " " << answer;
            if (*c.screen)
                EXPECT_EQ(env.dialogs.count(c.screen), 1) << c.no;
            EXPECT_EQ(env.dialogs.count("SECURITY"), expected ? 0 : 1) << c.no;
            // A cancelled over-ride shows two dialogs, the screen and then the refusal, which is
            // why the refusal is read as the last one.
            if (!expected)
                EXPECT_EQ(env.dialogs.last().field("xErrorNo"), QString("POS [%1]").arg(c.no));
        }
    }
    env.dialogs.shown.clear();
    EXPECT_FALSE(sfqor_CheckUserAccess("POS", 2, "N"));
    EXPECT_EQ(env.dialogs.shown.size(), 0) << "a silent check shows nothing";
}

TEST_F(AccessRights, SingleOverrideRules)
{
    // ZOE is none of the supervisors below, since a request confirmed by its own user is refused
    // even with the right password.
    testSwitchSession({.user = "ZOE"});   // the requesting user
    const struct {
        const char *code, *pswd;
        int accessNo;
        TOverrideOutcome::Kind kind;
        const char* status;
    } cases[] = {
        {"NOBODY", "X", 17, TOverrideOutcome::Refused, "The Supervisor Code entered is INVALID"},
        {"CAT", "WRONG", 17, TOverrideOutcome::Refused, "The password entered is INVALID"},
        {"BOB", "BOBPW", 17, TOverrideOutcome::Granted, ""},   // passwords compare trimmed
        {" bob", "BOBPW", 17, TOverrideOutcome::Granted, ""},  // typed codes: trimmed, any case
        {"DAN", "DANPW", 17, TOverrideOutcome::Refused, "The code entered is NOT a Supervisor"},
        {"CAT", "CATPW", 17, TOverrideOutcome::Granted, ""},   // group value G
        {"CAT", "CATPW", 19, TOverrideOutcome::NoRights, ""},  // group value S cannot grant
        {"CAT", "CATPW", 18, TOverrideOutcome::NoRights, ""},  // V is for the double screen
    };
    for (const auto& c : cases) {
        const TOverrideOutcome o = ovr_SingleProceed(c.code, c.pswd, "POS", c.accessNo);
        EXPECT_EQ(o.kind, c.kind) << c.code << " " << c.accessNo;
        EXPECT_EQ(o.status, QString::fromLatin1(c.status)) << c.code;
    }
    // The two NoRights cases are reported by a dialog and have a blank status; the three Refused
    // ones give their reason in the status.
    EXPECT_EQ(env.dialogs.count("ERROR"), 2);
    // Code, password and right are those granted to ZOE above; only the session user differs.
    testSwitchSession({.user = "CAT"});
    EXPECT_EQ(ovr_SingleProceed("CAT", "CATPW", "POS", 17).kind, TOverrideOutcome::Refused)
        << "a user cannot confirm their own request";
}

TEST_F(AccessRights, DoubleOverrideRules)
{
    testSwitchSession({.user = "ZOE"});
    // The first argument says which supervisor is being checked and picks the wording of the
    // messages; the next two are that supervisor's code and password, and the fourth is the other
    // one's code. The two codes are compared trimmed and in any letter case.
    EXPECT_EQ(ovr_VerifyDouble("2", "CAT", "CATPW", "CAT ", "POS", 18).status, "Both Supervisor Codes cannot be the same");
    EXPECT_EQ(ovr_VerifyDouble("2", "cat", "CATPW", "CAT", "POS", 18).status, "Both Supervisor Codes cannot be the same");
    EXPECT_EQ(ovr_VerifyDouble("1", "Cat ", "CATPW", "BOB", "POS", 18).kind, TOverrideOutcome::Granted);
    EXPECT_EQ(ovr_VerifyDouble("1", "CAT", "CATPW", "BOB", "POS", 18).kind, TOverrideOutcome::Granted);   // group V
    // BOB's own Y takes the place of the group's V, and both values can grant here. The G that CAT
    // has for right 17 grants on the single screen only.
    EXPECT_EQ(ovr_VerifyDouble("2", "BOB", " BOBPW", "CAT", "POS", 18).kind, TOverrideOutcome::Granted);  // own Y
    EXPECT_EQ(ovr_VerifyDouble("2", "DAN", "DANPW", "CAT", "POS", 18).kind, TOverrideOutcome::Granted)
        << "the double screen does not ask for the supervisor flag";
    EXPECT_EQ(ovr_VerifyDouble("1", "CAT", "CATPW", "BOB", "POS", 17).status, "Supervisor 1 is NOT ALLOWED to Grant Access here");
    EXPECT_EQ(ovr_VerifyDouble("2", "CAT", "CATPW", "BOB", "POS", 17).status, "Supervisor 2 is NOT ALLOWED to Grant Access Here");
    EXPECT_EQ(ovr_VerifyDouble("1", "CAT", "X", "BOB", "POS", 18).status, "Password for Supervisor 1 is INVALID");
    EXPECT_EQ(ovr_VerifyDouble("2", "NOBODY", "X", "BOB", "POS", 18).status, "Supervisor 2 Code entered is Invalid");
    testSwitchSession({.user = "CAT"});
    EXPECT_EQ(ovr_VerifyDouble("1", "CAT", "CATPW", "BOB", "POS", 18).kind, TOverrideOutcome::Refused);
}

TEST_F(AccessRights, SingleScreenGrantsAndStopsAfterFiveFailures)
{
    testSwitchSession({.user = "ZOE"});
    {
        TfrmCMN900 f;
        f.xModCode = "POS";
        f.xAccessNo = 17;
        f.show();
        EXPECT_EQ(f.xReturn, "START");
        // Real key clicks are needed here, because setText puts in the text without any typing.
        // The password typed in small letters has to match the stored CATPW as well.
        QTest::keyClicks(f.edSuperCode, "cat");
        EXPECT_EQ(f.edSuperCode->text(), "CAT") << "typing turns into capitals";
        QTest::keyClicks(f.edSuperPswd, "catpw");
        f.btnProceed->click();
        EXPECT_EQ(f.xReturn, "OK");
        EXPECT_FALSE(f.isVisible());
    }
    {
        // A supervisor whose own value for the right is only "S" may not grant it.
        TfrmCMN900 wrongLevel;
        wrongLevel.xModCode = "POS";
        wrongLevel.xAccessNo = 19;
        wrongLevel.show();
        wrongLevel.edSuperCode->setText("CAT");
        wrongLevel.edSuperPswd->setText("CATPW");
        wrongLevel.btnProceed->click();
        EXPECT_EQ(wrongLevel.xReturn, "ERROR");
        EXPECT_TRUE(wrongLevel.isVisible()) << "another supervisor may try";
        EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "100414");
    }
    TfrmCMN900 f;
    f.xModCode = "POS";
    f.xAccessNo = 17;
    f.show();
    f.edSuperCode->setText("CAT");
    for (int i = 0; i < 5; ++i) {
        f.edSuperPswd->setText("WRONG");
        f.btnProceed->click();
    }
    EXPECT_FALSE(f.btnProceed->isEnabled());
    f.edSuperPswd->setText("CATPW");
    // Clicking a disabled button does nothing in Qt, so even the right password is not looked at
    // and xReturn keeps its starting value. Escape remains as the way out.
    f.btnProceed->click();
    EXPECT_EQ(f.xReturn, "START") << "no further tries are taken";
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.xReturn, "CANCEL");
}

TEST_F(AccessRights, FailuresCountPerCodeForTheWholeRunAndAreAudited)
{
    testSwitchSession({.user = "ZOE"});
    // The screen is gone when the lambda returns, so whatever carries over from one try to the
    // next is held outside it.
    auto tryOnNewScreen = [](const char* code, const char* pswd) {
        TfrmCMN900 f;   // every try on a screen of its own
        f.xModCode = "POS";
        f.xAccessNo = 17;
        f.show();
        f.edSuperCode->setText(code);
        f.edSuperPswd->setText(pswd);
        f.btnProceed->click();
        return f.xReturn;
    };
    for (int i = 0; i < kOverrideMaxFailures; ++i)
        EXPECT_NE(tryOnNewScreen("CAT", i % 2 ? "GUESS" : "WRONG"), "OK");
    EXPECT_EQ(tryOnNewScreen("CAT", "CATPW"), "START") << "the code stays locked on a new screen";
    EXPECT_TRUE(xStatusText[1].contains("LOCKED")) << xStatusText[1].toStdString();
    // The small letters of cat must reach the same count as CAT. This try and the one before it
    // are audited too, which makes the two rows on top of kOverrideMaxFailures expected below.
    const TOverrideOutcome locked = ovr_VerifyDouble("1", "cat", "CATPW", "BOB", "POS", 18);
    EXPECT_EQ(locked.kind, TOverrideOutcome::Refused) << "and on the double screen";
    EXPECT_TRUE(locked.status.contains("LOCKED"));
    EXPECT_EQ(tryOnNewScreen("BOB", "BOBPW"), "OK") << "other codes are not locked";

    // Every failed try is in the audit trail, with the code, never a password.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSAudit WHERE FieldName = 'FAILEDTRY' AND Account = 'CAT'"),
              kOverrideMaxFailures + 2);
    // The oldest row belongs to the first wrong password. DTOUser holds the requesting ZOE, while
    // the code tried is in Account.
    EXPECT_EQ(env.company->scalar("SELECT FormCode || '|' || FieldDesc || '|' || Description1 || '|' || DTOUser "
                                  "FROM SYSAudit ORDER BY RecID LIMIT 1"),
              "CMN900|The password entered is INVALID|Module [POS] Access No. [17]|ZOE");
    // Casting the whole row to text searches all its columns at once.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSAudit WHERE SYSAudit::text ~ '(WRONG|GUESS|CATPW)'"), 0);

    ovr_ClearFailures();
    EXPECT_EQ(tryOnNewScreen("CAT", "CATPW"), "OK") << "once the lock is over the code works again";
}

TEST_F(AccessRights, DoubleScreenHandsBackBothSupervisors)
{
    testSwitchSession({.user = "ZOE"});
    TfrmCMN901 f;
    f.xModCode = "POS";
    f.xAccessNo = 18;
    f.show();
    f.edSuper1->setText("CAT");
    f.edPswd1->setText("CATPW");
    f.edSuper2->setText("CAT");
    f.edPswd2->setText("CATPW");
    f.btnOK->click();
    // A refusal leaves xReturn unchanged and the screen usable, so the second supervisor can be
    // corrected and OK pressed again without entering the first one anew.
    EXPECT_EQ(f.xReturn, "START");
    EXPECT_EQ(xStatusText[1], "Both Supervisor Codes cannot be the same");
    EXPECT_TRUE(f.StatusBar->Panel(1).OwnerDraw);
    f.edSuper2->setText("BOB");
    f.edPswd2->setText("BOBPW");
    f.btnOK->click();
    EXPECT_EQ(f.xReturn, "OK");
    EXPECT_EQ(f.xAuthUser1, "CAT");
    EXPECT_EQ(xRetStr[2], "BOB");
}

} // namespace
