// The log-in sequence and the session it loads, against the demo databases.
#include "DataQuery.h"
#include "DbRoundTrips.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadParams.h"
#include "SysLogIn.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "../vouchers/SmsTestSupport.h"
#include "SysComms.h"
#include "SysOverride.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <cstdio>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Fixture for the log-in tests. The log-in's results land in global x variables, so SetUp puts
// back the ones that tests change. Tests prepare and inspect data through env.company and
// env.common, while the program's own common connection is opened by each test with
// ConnectDB_Common before it logs in.
class LogIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database entry the log-in is asked to open; a number without settings, such as 999,
        // is refused.
        entry = env.loadDemo();
        today = QDate::currentDate().toString("yyyy/MM/dd");
        // The server's business date and the dates the tests expect come from the same string, in
        // the form 2025/03/09. Several tests cut it by position, so the format must stay.
        env.common->pinBusinessDate(today);
        xModCode = "POS";
        xServiceKey.clear();
        // A value the log-in has to replace: the whole-session test expects 2 afterwards, which a
        // leftover from an earlier test could otherwise fake.
        xCOParm40 = -1;
        // Counted failures outlive a test, and enough of them lock an account; without this, one
        // test's wrong codes could refuse another test's log-in.
        ovr_ClearFailures();
    }
    // The utilities test changes the module, and the global outlives the fixture.
    void TearDown() override { xModCode = "POS"; }
    // Everything a refused log-in must leave untouched.
    QString companyState()
    {
        // One string with each period's number and flags, then the number of EMPTxans rows, for
        // example "202502YY,202503NN|0". The ORDER BY makes two reads of unchanged data compare
        // equal.
        return env.company->scalar("SELECT (SELECT string_agg(AP || APOpen || APActive, ',' ORDER BY AP) FROM SYSAP) || '|' ||"
                                   " (SELECT count(*) FROM EMPTxans)");
    }
    // The options must be ready before the member is constructed, hence the lambda called on the
    // spot. With connect off, a test decides itself when the common database is connected.
    TestEnv env{[] { TestEnv::Options o; o.connect = false; return o; }()};
    int entry = 0;
    QString today;
};

// Logs in with blank company and branch, so the user's own defaults, 01 and 01, decide the
// session.
TEST_F(LogIn, SilentLogInFillsTheWholeSession)
{
    env.cData.ConnectDB_Common();
    ASSERT_TRUE(sli_SilentLogIn("DEMO", "DEMO1", entry, "", "")) << xErrMessage.toStdString();
    EXPECT_EQ(xLoginResult, "0");
    EXPECT_EQ(env.dialogs.shown.size(), 0);
    // Pointers to the globals, read only in the loop below. The expected text doubles as the
    // failure message, since the variable's name is not at hand there.
    const struct {
        const QString* value;
        QString expected;
    } values[] = {
        {&xDBDisplayName, "Corvane Demo Trading"},
        {&xDBDBase, env.company->name()},
        {&xUserCode, "DEMO"},
        {&xRightsUserCode, "DEMO"},
        {&xUserName, "Demo Manager"},
        {&xUserPswd, "DEMO1"},
        {&xUserGroup, "ADM"},
        {&xAllowViewCost, "Y"},
        {&xSupervisor, "Y"},
        {&xDefTillNo, "999"},
        {&xDefaultPrinter, "Generic / Text Only"},
        {&xCOFTillNo, "C01"},
        {&xCOFTillName, "Cash Office 1"},
        {&xCO, "01"},
        {&xBranch, "01"},
        {&xLookupCO, "01"},
        {&xLookupBranch, "01"},
        {&xCOName, "Corvane Demo Trading"},
        {&xCOBusAddress1, "12 Market Street"},
        {&xCOVatNo, "4000000001"},
        {&xBRName, "Main Branch"},
        {&xBranchCategory, "H"},
        {&xBranchType, "R"},
        {&xSHSTK, "01"},
        {&xSHGLG, "01"},
        {&xCCYCode, "ZAR"},
        {&xCCYName, "South African Rand"},
        {&xCCYSymbol, "R"},
        {&xForeignCCY1, "USD"},
        {&xCOParm30, "N"},
        {&xGLGParm28, "N"},
        {&xSessionName, "01-01-DEMO"},
    };
    for (const auto& v : values)
        EXPECT_EQ(*v.value, v.expected) << v.expected.toStdString();
    // The period is the year and month as one number: a day in March 2025 gives 202503.
    EXPECT_EQ(xAP, QDate::currentDate().toString("yyyyMM").toInt());
    EXPECT_EQ(xCOParm40, 2);
    EXPECT_EQ(xGLGParm29, 4);
    EXPECT_FALSE(xSPID.isEmpty());
    EXPECT_EQ(sfqor_GetParamValue("BRANCH", 134), "N");
    EXPECT_EQ(sfqor_GetAccessValue("POS", 14), "Y");
    EXPECT_EQ(xVatRates.size(), 3);
    // The list is compared in order, not only by content.
    EXPECT_EQ(xVisProgs, (QStringList{"CORVANE : End of Day", "CORVANE : Point of Sale"}));
    EXPECT_TRUE(env.tData.CorvaneTILL.Connected());
    // The database used is remembered in the workstation's session file.
    xSessionName = "01-01";
    // Read with the session name put back to 01-01, without the user code that the log-in had
    // added to it.
    EXPECT_EQ(sg_ReadSession("DBDisplayName"), "Corvane Demo Trading");
}

// Each refusal is checked for its exact reason and for leaving companyState unchanged; the
// successful log-in at the end shows that the same date would have caused a write.
TEST_F(LogIn, RefusalsGiveTheirReasonAndWriteNothing)
{
    env.cData.ConnectDB_Common();
    // Next month has never been opened: a successful log-in would open it.
    const QDate next = QDate::currentDate().addMonths(1);
    // The digits 01 in the format are literal, so this is the first of next month: from
    // 2025/01/31, addMonths gives 2025/02/28 and the pinned date is 2025/02/01.
    env.common->pinBusinessDate(next.toString("yyyy/MM/01"));
    // Each user is stopped by a different check: OLD is inactive, NOCO has no SYSUserComp row, and
    // CLERK has one, but no SYSGrpAccess row is added for the group CLK.
    env.company->exec("INSERT INTO SYSUser (UserCode, UserPswd, UserName, Status, DefCO, DefBranch, UserGroup) VALUES "
                      "('OLD', 'PW', 'Old', 'I', '01', '01', 'ADM'), ('NOCO', 'PW', 'No company', 'A', '01', '01', 'ADM'),"
                      "('CLERK', 'PW', 'Clerk', 'A', '01', '01', 'CLK');"
                      "INSERT INTO SYSUserGroup (CO, UserGroup) VALUES ('01', 'CLK');"
                      "INSERT INTO SYSUserComp (UserCode, CO, Branch, ModCode) VALUES ('CLERK', '01', '01', 'POS')");
    // Taken after the inserts and the new date, so any later difference comes from a log-in.
    const QString before = companyState();
    const struct {
        const char *user, *pswd, *reason;
    } cases[] = {
        {"NOBODY", "X", "The User Code is INVALID"},
        {"DEMO", "WRONG", "Password is INVALID"},
        {"OLD", "PW", "The User as marked as INACTIVE"},
        {"NOCO", "PW", "This User is NOT Allowed Access to :-\rCompany : 01 - Branch : 01"},
        {"CLERK", "PW", "Access DENIED to this Module"},
    };
    // The state is compared after every refusal, so a failure names the user whose log-in wrote
    // something.
    for (const auto& c : cases) {
        EXPECT_FALSE(sli_SilentLogIn(c.user, c.pswd, entry, "", "")) << c.user;
        EXPECT_EQ(xLoginResult, "1");
        EXPECT_EQ(xErrMessage.toStdString(), std::string(c.reason)) << c.user;
        EXPECT_EQ(companyState(), before) << c.user;
    }
    EXPECT_EQ(env.dialogs.shown.size(), 0) << "a silent log-in shows nothing";
    env.common->pinBusinessDate("2099/06/15");   // no period defined for the day
    EXPECT_FALSE(sli_SilentLogIn("DEMO", "DEMO1", entry, "", ""));
    EXPECT_EQ(xErrMessage, "Accounting Period NOT Defined for Date : 2099/06/15");
    EXPECT_EQ(companyState(), before);
    // DEMO and the password are right here; only the database entry is unknown.
    EXPECT_FALSE(sli_SilentLogIn("DEMO", "DEMO1", 999, "", ""));
    EXPECT_TRUE(xErrMessage.startsWith("Database Settings NOT FOUND for : "));
    // Back from 2099 to the month that was never opened, which the last log-in needs.
    env.common->pinBusinessDate(next.toString("yyyy/MM/01"));

    // The same user with the right: the never-opened period is opened.
    ASSERT_TRUE(sli_SilentLogIn("DEMO", " DEMO1 ", entry, "", "")) << xErrMessage.toStdString();
    // Reads both flags as one string: the period is now open and active. The log-in above also
    // gave its password with blanks around it, and they did no harm.
    EXPECT_EQ(env.company->scalar(QString("SELECT APOpen || APActive FROM SYSAP WHERE AP = %1").arg(next.toString("yyyyMM"))), "YY");
}

// Two states of the current period: closed but once active, which must stay closed, and neither
// open nor active with no earlier period to go on from.
TEST_F(LogIn, AClosedPeriodIsNotReopenedAndAMissingEarlierOneRefuses)
{
    env.cData.ConnectDB_Common();
    const QString ap = QDate::currentDate().toString("yyyyMM");
    // Only APOpen changes. APActive stays as it was, which is what tells a closed period from one
    // that was never opened.
    env.company->exec("UPDATE SYSAP SET APOpen = 'N' WHERE AP = " + ap);
    EXPECT_FALSE(sli_SilentLogIn("DEMO", "DEMO1", entry, "", ""));
    EXPECT_EQ(xErrMessage, "Accounting Period for : " + today + " is NOT OPEN");
    EXPECT_EQ(env.company->scalar("SELECT APOpen FROM SYSAP WHERE AP = " + ap), "N");

    // Now the period could be opened as a new one, but every earlier period is gone, so the log-in
    // has nothing before it and its message names period 0.
    env.company->exec("UPDATE SYSAP SET APActive = 'N' WHERE AP = " + ap + "; DELETE FROM SYSAP WHERE AP < " + ap);
    // The log-in that is not silent, because the text about the missing periods appears in a
    // message box; xErrMessage carries the same reason as before.
    EXPECT_FALSE(sli_LogIn("DEMO", "DEMO1", entry, "", ""));
    EXPECT_EQ(xErrMessage, "Accounting Period for : " + today + " is NOT OPEN");
    ASSERT_EQ(env.dialogs.count("MESSAGEBOX"), 1);
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "Accounting Periods NOT Defined for : 0 and After");
}

TEST_F(LogIn, TheCallersCompanyDecidesCompanyBranchAndGroup)
{
    env.cData.ConnectDB_Common();
    // Company 02 gets its own row in each table the log-in checks. Its single period, number 1,
    // runs from 2000 to 2099 and so holds the pinned day. The group's AllowViewCost is N and the
    // user's is NULL, which lets the check below tell whose value the session ended up with.
    env.company->exec("INSERT INTO SYSCompany (CO, COName) VALUES ('02', 'Second Co');"
                      "INSERT INTO SYSBranch (CO, Branch, BRName) VALUES ('02', '05', 'Far Branch');"
                      "INSERT INTO SYSUserGroup (CO, UserGroup, AllowViewCost) VALUES ('02', 'ADM', 'N');"
                      "INSERT INTO SYSUserComp (UserCode, CO, Branch, ModCode) VALUES ('DEMO', '02', '05', 'POS');"
                      "INSERT INTO SYSAP (CO, AP, FromDate, ToDate, APActive, APOpen) VALUES ('02', 1, '2000/01/01', '2099/12/31', 'Y', 'Y');"
                      "INSERT INTO SYSGrpAccess (CO, UserGroup, ModCode, AccessNo, Options) VALUES ('02', 'ADM', 'POS', 1, 'Y');"
                      "UPDATE SYSUser SET AllowViewCost = NULL");
    // The company and branch given here win over DEMO's defaults, with which the other tests end
    // up in 01 and 01.
    ASSERT_TRUE(sli_SilentLogIn("DEMO", "DEMO1", entry, "02", "05")) << xErrMessage.toStdString();
    EXPECT_EQ(xCO, "02");
    EXPECT_EQ(xBRName, "Far Branch");
    EXPECT_EQ(xSessionName, "02-05-DEMO");
    // The group's row of the company logged into was read (the user's own
    // blank value then replaces it, as the session takes the user's).
    EXPECT_EQ(xAllowViewCost, "");
    // The group ADM of company 01 stays, so the refusal proves that the group is looked up for the
    // company logged into.
    env.company->exec("DELETE FROM SYSUserGroup WHERE CO = '02'");
    EXPECT_FALSE(sli_SilentLogIn("DEMO", "DEMO1", entry, "02", "05"));
    EXPECT_EQ(xErrMessage, "User Group : [02] ADM for User : DEMO WAS NOT FOUND");
}

TEST_F(LogIn, UtilitiesModuleSkipsTheCompanyCheckAndUsesTheCalendarMonth)
{
    env.cData.ConnectDB_Common();
    xModCode = "UTL";
    // Without SYSUserComp rows or periods a POS log-in would be refused; the module's access right
    // is still provided.
    env.company->exec("DELETE FROM SYSUserComp; DELETE FROM SYSAP;"
                      "INSERT INTO SYSGrpAccess (CO, UserGroup, ModCode, AccessNo, Options) VALUES ('01', 'ADM', 'UTL', 1, 'Y')");
    // A marker: a POS log-in overwrites xLookupCO with the company, while this module must leave
    // it alone.
    xLookupCO = "XX";
    ASSERT_TRUE(sli_SilentLogIn("DEMO", "DEMO1", entry, "", "")) << xErrMessage.toStdString();
    EXPECT_EQ(xCO, "01");
    EXPECT_EQ(xLookupCO, "XX");
    // The calendar month stands in for the deleted periods: "2025/03/09" gives 2025 * 100 + 3 =
    // 202503.
    EXPECT_EQ(xAP, today.left(4).toInt() * 100 + today.mid(5, 2).toInt());
}

// The same account is tried without a key and with one, to show that the key alone turns it into a
// service account.
TEST_F(LogIn, ServiceAccountsNeedTheInstallationsKey)
{
    env.cData.ConnectDB_Common();
    // The row marks DEMO as a service account. The user is stored in scrambled form, and owner_no
    // is the number that sli_ServiceCode builds the code from.
    env.company->exec("INSERT INTO SysConfigS (owner_sid, owner_no) VALUES ('" + sli_ScrambleUserCode("DEMO") + "', '77')");
    // Without a key the account is an ordinary user.
    EXPECT_TRUE(sli_SilentLogIn("DEMO", "DEMO1", entry, "", ""));
    EXPECT_EQ(xServiceUserCode, "");
    xServiceKey = "installation-secret";
    const QString code = sli_ServiceCode("77");
    // The code is a run of hexadecimal characters followed by the account's number: 12 + 2 = 14
    // characters for 77.
    EXPECT_EQ(code.size(), kServiceCodeChars + 2) << "too long to be guessed in a day";
    EXPECT_TRUE(code.endsWith("77"));
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{12}77$").match(code).hasMatch()) << code.toStdString();
    EXPECT_FALSE(sli_SilentLogIn("DEMO", "DEMO1", entry, "", "")) << "the stored password is refused";
    EXPECT_TRUE(sli_SilentLogIn("DEMO", code, entry, "", "")) << xErrMessage.toStdString();
    EXPECT_EQ(xServiceUserCode, "DEMO");
    // The number is unchanged, so a different code can only come from the key.
    xServiceKey = "another-site";
    EXPECT_NE(sli_ServiceCode("77"), code);
    xServiceKey.clear();
}

// Goes from counted failures to the lock, then to the audit rows, and last to the release; the
// order matters because each step needs the count left by the one before.
TEST_F(LogIn, WrongServiceCodesLockTheAccountAndAreAudited)
{
    env.cData.ConnectDB_Common();
    env.company->exec("INSERT INTO SysConfigS (owner_sid, owner_no) VALUES ('" + sli_ScrambleUserCode("DEMO") + "', '77')");
    xServiceKey = "installation-secret";
    const QString code = sli_ServiceCode("77");
    QString wrong = code;
    // Changes one character and keeps the code's length and alphabet: a leading 0 becomes 1,
    // anything else becomes 0, so the result always differs from the right code.
    wrong[0] = wrong[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    // Even the last of these tries gets the ordinary message; the lock is first reported at the
    // next attempt.
    for (int i = 0; i < kOverrideMaxFailures; ++i) {
        EXPECT_FALSE(sli_SilentLogIn("DEMO", wrong, entry, "", ""));
        EXPECT_EQ(xErrMessage, "Password is INVALID");
    }
    EXPECT_FALSE(sli_SilentLogIn("DEMO", code, entry, "", "")) << "locked: the right code is refused too";
    EXPECT_TRUE(xErrMessage.contains("LOCKED"));
    // One row for each wrong code and one more for the right code refused during the lock.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSAudit WHERE FieldName = 'FAILEDTRY' AND Account = 'DEMO'"),
              kOverrideMaxFailures + 1);
    // Casting the whole row to text searches every column at once, and eight characters are enough
    // to find a code that was stored cut short.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSAudit WHERE strpos(SYSAudit::text, '" + code.left(8) + "') > 0"),
              0)
        << "no code in the audit trail";
    // The lock rests on the counted failures alone: once they are cleared, the same code logs in
    // without any change to the database.
    ovr_ClearFailures();
    EXPECT_TRUE(sli_SilentLogIn("DEMO", code, entry, "", "")) << xErrMessage.toStdString();
    xServiceKey.clear();
}

TEST_F(LogIn, TypedUserCodesAreTrimmedAndInCapitals)
{
    env.cData.ConnectDB_Common();
    // The last entry starts with a no-break space in UTF-8. Its literal is split because a
    // hexadecimal escape takes in every hexadecimal digit that follows, and the D and E of DEMO
    // would be read as part of it.
    for (const char* typed : {"demo", "DEMO ", " Demo", "DEMO", "\tDEMO", "demo\t", "DEMO\r\n", " \t Demo \v\f",
                              "\xC2\xA0" "DEMO"}) {
        SCOPED_TRACE(typed);
        // fromUtf8 turns the two bytes of the no-break space into one character, which is then
        // trimmed like the other blanks.
        ASSERT_TRUE(sli_SilentLogIn(QString::fromUtf8(typed), "DEMO1", entry, "", "")) << xErrMessage.toStdString();
        EXPECT_EQ(xUserCode, "DEMO") << "the code as stored";
        EXPECT_EQ(xSessionName, "01-01-DEMO");
    }
    // Only the ends are trimmed; a blank inside the code makes it another, unknown code.
    EXPECT_FALSE(sli_SilentLogIn("DEM O", "DEMO1", entry, "", ""));
    EXPECT_EQ(xErrMessage, "The User Code is INVALID");
}

TEST_F(LogIn, AnInstallationTimeZoneTheServerDoesNotKnowStopsTheLogInOnce)
{
    env.cData.ConnectDB_Common();
    // The business date function as installed, from a fresh common database.
    const QString installedDate = testdb::TestDatabase("common").scalar(
        "SELECT pg_get_functiondef('corvane_server_date'::regproc)");
    // A blank setting counts as no zone and logs in. The zone with an apostrophe checks that the
    // value reaches the server as data and comes back whole in the message.
    const struct {
        const char* zone;
        bool loggedIn;
    } cases[] = {
        {"Mars/Olympus", false}, {"Africa/Johannesburg", true}, {"", true}, {"it's no zone", false}, {"UTC", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // The quoting is needed for the zone that contains an apostrophe, which would otherwise
        // end the SQL string early.
        env.common->exec("UPDATE vcInstallSettings SET SetValue = " + sql_Quote(c.zone) + " WHERE SetKey = 'TimeZone'");
        // A refused zone with the business date as installed (read in that
        // zone); a known one with the date pinned, so the day has its period.
        if (c.loggedIn)
            env.common->pinBusinessDate(today);
        else
            env.common->exec(installedDate);
        // Dialogs add up over the cases, and the count of errors below is meant for this zone
        // alone.
        env.dialogs.shown.clear();
        bool ok = false;
        // An exception is recorded as a failure of this zone, and the remaining zones are still
        // tried.
        try {
            ok = sli_LogIn("DEMO", "DEMO1", entry, "", "");
        } catch (const EQorError& e) {
            ADD_FAILURE() << "raised: " << e.Message.toStdString();
        }
        EXPECT_EQ(ok, c.loggedIn) << xErrMessage.toStdString();
        if (!c.loggedIn) {
            EXPECT_EQ(xErrMessage, QString("The Time Zone \"%1\" of the installation (vcInstallSettings \"TimeZone\") is"
                                           " not known to the database server : correct the setting")
                                       .arg(c.zone));
            EXPECT_EQ(xLoginResult, "1");
            EXPECT_EQ(env.dialogs.count("ERROR"), 0) << "no raw error of a date read";
        }
    }
}

// A zone that cannot be read at all is a refusal as well: the error screen
// shows the failure once, the log-in answers it, nothing is raised.
TEST_F(LogIn, AFailedTimeZoneReadRefusesTheLogInWithoutRaising)
{
    env.cData.ConnectDB_Common();
    // The time zone check calls this function, so renaming it makes the read itself fail while the
    // setting stays as it was.
    env.common->exec("ALTER FUNCTION corvane_unknown_time_zone() RENAME TO corvane_zone_gone");
    // Starts as true, so a log-in that raises before it answers fails the check below as well.
    bool ok = true;
    try {
        ok = sli_LogIn("DEMO", "DEMO1", entry, "", "");
    } catch (const EQorError& e) {
        ADD_FAILURE() << "raised: " << e.Message.toStdString();
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(xLoginResult, "1");
    EXPECT_TRUE(xErrMessage.startsWith("SQL Error read table : vcInstallSettings")) << xErrMessage.toStdString();
    EXPECT_EQ(env.dialogs.count("ERROR"), 1);
}

// Start-up waits on every round trip of the log-in: a change that adds one
// to it shows here. The common database is connected before the log-in, as
// at start-up; the log-in connects the company and the till databases.
TEST_F(LogIn, ALogInKeepsItsRoundTripsToTheServersFew)
{
    // Must come before the counters are read; birthday messages would add round trips that depend
    // on the day.
    env.company->exec("UPDATE EMPMaster SET BirthDate = NULL");   // no messages to send today
    env.cData.ConnectDB_Common();
    // The counters are running totals, so only differences count. Reading them after
    // ConnectDB_Common keeps that connection out of the figures.
    const quint64 sessions = db_Sessions(), trips = db_RoundTrips();
    ASSERT_TRUE(sli_SilentLogIn("DEMO", "DEMO1", entry, "", "")) << xErrMessage.toStdString();
    const quint64 newSessions = db_Sessions() - sessions, newTrips = db_RoundTrips() - trips;
    // Printed on every run, so a change in the number can be seen even while it stays within the
    // limit.
    std::printf("log-in: %llu new sessions, %llu round trips\n", (unsigned long long)newSessions,
                (unsigned long long)newTrips);
    EXPECT_EQ(newSessions, 2u) << "the company and the till database";
    // An upper limit, where the sessions are an exact number: 27 or fewer trips pass, 28 fail.
    EXPECT_LE(newTrips, 27u);
}

TEST_F(LogIn, BirthdayMessagesGoOutOncePerEmployeeAndDay)
{
    env.cData.ConnectDB_Common();
    // The birthday run works for the session's company and branch, which this log-in sets to 01
    // and 01.
    ASSERT_TRUE(sli_SilentLogIn("DEMO", "DEMO1", entry, "", "")) << xErrMessage.toStdString();
    smstest::TrustTestAuthority trust;
    fakegw::FakeFormPostSmsGateway form{"formuser", "formpass-1"};
    smstest::setParam("SYS", 238, "");
    smstest::setParam("SYS", 104, form.url());
    smstest::setParam("SYS", 105, "formuser");
    smstest::setParam("SYS", 106, "formpass-1");
    // Keeps the month and day of today behind another year: "2025/03/09" gives "1990/03/09".
    const QString birthday = "1990" + today.mid(4);
    // The message goes to DEMO, the user listed for the type, and names the employee in place of
    // @AccName#. E3 has the same birthday but belongs to branch 02, so a message for E3 would mean
    // that the branch was ignored.
    env.company->exec("UPDATE SYSUser SET CellNo = '0821234567' WHERE UserCode = 'DEMO';"
                      "INSERT INTO SYSUserSMS (CO, Branch, UserCode, TxTp, MsgType) VALUES ('01', '01', 'DEMO', 'POSEMP', 'U');"
                      "INSERT INTO SysTxanSMS (CO, Branch, TxTp, MsgType, TxtHeader, TxtTrailer) "
                      "VALUES ('01', '01', 'POSEMP', 'U', 'Happy birthday @AccName#', '');"
                      "INSERT INTO EMPMaster (CO, Branch, EmplNo, EmplName, BirthDate, IDNo, CellPhone) VALUES "
                      "('01', '01', 'E1', 'Thandi', '" + birthday + "', 'ID1', '0831111111'),"
                      "('01', '01', 'E2', 'Pieter', '1985/01/01', 'ID2', '0832222222'),"
                      "('01', '02', 'E3', 'Elsewhere', '" + birthday + "', 'ID3', '0833333333')");
    EXPECT_TRUE(sli_Process_Birthday_SMSs());
    // The second run finds the EMPTxans row written by the first and sends nothing, yet still
    // reports success.
    EXPECT_TRUE(sli_Process_Birthday_SMSs());
    ASSERT_EQ(form.messages().size(), 1);
    EXPECT_TRUE(form.messages().first().text.contains("Thandi"));
    // Details holds the employee's own number, not the number of the user who received the
    // message.
    EXPECT_EQ(env.company->scalar("SELECT EmplNo || '|' || TranDate || '|' || Details || '|' || Reference FROM EMPTxans"),
              "E1|" + today + "|0831111111|ID1");

    // Without a rule for the type nothing is sent and nothing logged: the
    // message is tried again at the next log-in.
    env.company->exec("DELETE FROM EMPTxans; DELETE FROM SysTxanSMS");
    EXPECT_TRUE(sli_Process_Birthday_SMSs());
    // Still the one message from before, as the gateway keeps what it has received.
    EXPECT_EQ(form.messages().size(), 1);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM EMPTxans"), 0);
}

// A birthday of today for employee E1 of the session's branch, with a rule
// that sends to the users listed for it.
class Birthdays : public LogIn {
protected:
    void SetUp() override
    {
        // Must run first: it loads the databases and sets entry and today, which the lines below
        // use.
        LogIn::SetUp();
        env.cData.ConnectDB_Common();
        // E1 is inserted only after this log-in, so nothing has been sent or logged for E1 when a
        // test begins.
        ASSERT_TRUE(sli_SilentLogIn("DEMO", "DEMO1", entry, "", "")) << xErrMessage.toStdString();
        // These settings are the same for every test. The gateway's address, parameter 104, is set
        // by each test once its own server is running.
        smstest::setParam("SYS", 238, "");
        smstest::setParam("SYS", 105, "formuser");
        smstest::setParam("SYS", 106, "formpass-1");
        env.company->exec("INSERT INTO SysTxanSMS (CO, Branch, TxTp, MsgType, TxtHeader, TxtTrailer) "
                          "VALUES ('01', '01', 'POSEMP', 'U', 'Happy birthday @AccName#', '');"
                          "INSERT INTO EMPMaster (CO, Branch, EmplNo, EmplName, BirthDate, IDNo, CellPhone) VALUES "
                          "('01', '01', 'E1', 'Thandi', '1990" + today.mid(4) + "', 'ID1', '0831111111')");
        xBirthdaySMSSeconds = "5";
    }
    void TearDown() override
    {
        // The budget is a global, and the last test leaves it at a value that is not valid.
        xBirthdaySMSSeconds = "5";
        LogIn::TearDown();
    }
    // Users to notify, each with this cell number.
    void recipients(const QStringList& cells)
    {
        // Replaces the list from an earlier call. The users themselves stay, which is why m_users
        // keeps counting: two numbers give N0 and N1, and the next two give N2 and N3 instead of
        // codes already taken.
        env.company->exec("DELETE FROM SYSUserSMS");
        for (int i = 0; i < cells.size(); ++i) {
            const QString code = QStringLiteral("N%1").arg(m_users++);
            env.company->exec("INSERT INTO SYSUser (UserCode, UserName, Status, CellNo) VALUES ('" + code + "', 'n', 'A', '" +
                              cells[i] + "');"
                              "INSERT INTO SYSUserSMS (CO, Branch, UserCode, TxTp, MsgType) VALUES ('01', '01', '" +
                              code + "', 'POSEMP', 'U')");
        }
    }
    int logged() { return env.company->count("SELECT count(*) FROM EMPTxans WHERE EmplNo = 'E1'"); }
    smstest::TrustTestAuthority trust;
    int m_users = 0;
};

TEST_F(Birthdays, AMessageIsLoggedOnceAndFailedNumbersAreReported)
{
    fakegw::FakeFormPostSmsGateway form{"formuser", "formpass-1"};
    smstest::setParam("SYS", 104, form.url());
    const struct {
        QStringList cells;
        int reached;
    } cases[] = {
        {{"0821234567", "12345"}, 1},   // one unusable number: the others still count
        {{"12345", "0000"}, 0},         // every number unusable: tried once that day all the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells.join(',').toStdString());
        // Without its log row the employee is due again on the same day, so the second case starts
        // afresh.
        env.company->exec("DELETE FROM EMPTxans");
        recipients(c.cells);
        // The gateway lives through both cases, so each one counts only what was added.
        const int sentBefore = int(form.messages().size());
        env.dialogs.shown.clear();
        // Succeeds even when no number could be reached; failed numbers show up in the warning,
        // not in the result.
        EXPECT_TRUE(sli_Process_Birthday_SMSs());
        EXPECT_EQ(form.messages().size() - sentBefore, c.reached);
        EXPECT_EQ(logged(), 1);
        // One warning covers the whole run, also in the second case, where two numbers fail.
        ASSERT_EQ(env.dialogs.count("WARNING"), 1) << "the failed numbers are reported";
        EXPECT_TRUE(env.dialogs.last().field("xWarning").contains("12345"));
        EXPECT_TRUE(env.dialogs.last().field("xWarning").contains("Thandi"));

        // Later log-ins of the day send nothing more and report nothing.
        env.dialogs.shown.clear();
        EXPECT_TRUE(sli_Process_Birthday_SMSs());
        EXPECT_EQ(form.messages().size() - sentBefore, c.reached);
        EXPECT_EQ(logged(), 1);
        EXPECT_EQ(env.dialogs.shown.size(), 0);
    }
}

TEST_F(Birthdays, ASilentGatewayHoldsTheLogInUpForTheBudgetOnly)
{
    // The server accepts the request and then holds its reply, so the sender is left waiting,
    // unlike with a refused connection.
    fakegw::FakeHttpsServer silent([](const fakegw::HttpRequest&) {
        fakegw::HttpReply r;
        r.hold = true;   // never answers
        return r;
    });
    smstest::setParam("SYS", 104, QStringLiteral("https://127.0.0.1:%1/sms/send?").arg(silent.port()));
    // Three recipients and, with E2 below, two employees make up to six messages, so the budget
    // has to end the run with messages still unsent.
    recipients({"0821234567", "0827654321", "0821112222"});
    env.company->exec("INSERT INTO EMPMaster (CO, Branch, EmplNo, EmplName, BirthDate, IDNo, CellPhone) VALUES "
                      "('01', '01', 'E2', 'Pieter', '1991" + today.mid(4) + "', 'ID2', '0832222222')");
    xBirthdaySMSSeconds = "1";
    QElapsedTimer t;
    t.start();
    // Running out of time is not a failure of the run, so the log-in can go on.
    EXPECT_TRUE(sli_Process_Birthday_SMSs());
    // One gateway time-out alone is 45 seconds; the budget is one second.
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM EMPTxans"), 0) << "not reached: tried at the next log-in";
    // At least one request arrived, so the empty log means unanswered messages and not a run that
    // never tried.
    EXPECT_GE(silent.requests().size(), 1);

    // The budget is a setting; nonsense falls back to five seconds.
    for (const auto& [setting, ms] : {std::pair{"2.5", 2500}, {"0", 0}, {"", 5000}, {"x", 5000}, {"-3", 5000}}) {
        // Fractions are kept, so "2.5" gives 2500 ms. Zero is a valid budget of 0 ms, unlike a
        // blank, a text or a negative number.
        xBirthdaySMSSeconds = setting;
        EXPECT_EQ(sli_BirthdayBudgetMs(), ms) << setting;
    }
}

} // namespace
