// The SQL batch and its runners on the common, company and till databases.
#include "DataModule.h"
#include "SysFuncGlobal.h"
#include "SysUnitOfWork.h"
#include "TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <pqxx/pqxx>

using namespace qor;

namespace {

// Drives the batch runners against live databases. sg_AddSQL queues statements in a global buffer,
// a runner sends them to the company, common or till database, and the tests then look at the rows
// stored, the buffer, the error file and the dialogs that TestEnv recorded. Further down, plain
// tests cover the masking of secrets, the connect string and lost connections.
class SqlBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // There is no IF NOT EXISTS, so every test counts on a company database that starts
        // without this table. The member env is built before SetUp runs.
        env.company->exec("CREATE TABLE t_batch (id integer PRIMARY KEY, txt varchar(20))");
        // The buffer is global, so statements left by an earlier test would run with this one's.
        sg_ClearSQL();
    }
    // A file that cannot be opened reads as empty text, which then fails the caller's check on the
    // content.
    QString readFile(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    TestEnv env;
};

TEST_F(SqlBatch, FailingStatementRollsBackTheWholeBatchAndSavesIt)
{
    sg_AddSQL("INSERT INTO t_batch VALUES (1, 'one')", "NEW");
    sg_AddSQL("INSERT INTO t_batch VALUES (2, 'two')", "");
    sg_AddSQL("INSERT INTO t_batch VALUES (1, 'again')", "");   // duplicate key
    // The argument picks the buffer: 1 runs xSQLMemo1 and 2 runs xSQLMemo2.
    EXPECT_FALSE(env.qData.qor_ExecSQL(1));

    // The first two inserts succeeded before the duplicate key, so a count of 0 shows that they
    // were rolled back.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM t_batch"), 0);
    EXPECT_EQ(xSQLMemo1.Count(), 0) << "a failed batch is not kept";

    const QString file = xEXEPath + "SQL/SQLError-Corvane.TXT";
    const QStringList lines = readFile(file).split("\r\n");
    // Statements are parted by CR LF with no break after the last one. A trailing break would give
    // a fourth, empty entry.
    ASSERT_EQ(lines.size(), 3);
    for (const QString& l : lines)
        EXPECT_TRUE(l.endsWith(" ;")) << l.toStdString();
    // The saved file holds statement text with its data, so neither the group nor others may read
    // it.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // This is an ASSERT because last() below needs a recorded dialog to look at.
    ASSERT_EQ(env.dialogs.count("MESSAGEBOX"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").startsWith("SQL Error\r"));
}

TEST_F(SqlBatch, CommitsAndEmptiesTheBuffer)
{
    // Two single quotes inside an SQL literal stand for one, so the stored text is it's.
    sg_AddSQL("INSERT INTO t_batch VALUES (1, 'it''s')", "NEW");
    sg_AddSQL("INSERT INTO t_batch VALUES (2, 'two')", "");
    EXPECT_TRUE(env.qData.qor_ExecSQL(1));
    EXPECT_EQ(env.company->scalar("SELECT txt FROM t_batch WHERE id = 1"), "it's");
    EXPECT_EQ(xSQLMemo1.Count(), 0);
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST_F(SqlBatch, ACheckedBatchIsStoredWithTheChecksWorkOrNotAtAll)
{
    // The check and the batch share one transaction. In the third row the check stores id 1, the
    // batch then fails on the same id, and both are undone. A refusal is a normal answer and shows
    // no box, while a database error shows one.
    const struct {
        const char* what;
        const char* checkStatement;   // run by the check in the unit of work
        bool answer;                  // the check's answer
        const char* batch;
        bool saved;
        int errors;                   // error boxes shown
    } cases[] = {
        {"the check passes: its statement and the batch are stored", "INSERT INTO t_batch VALUES (1, 'check')", true,
         "INSERT INTO t_batch VALUES (2, 'batch')", true, 0},
        {"the check refuses: nothing is stored, nothing is reported", "INSERT INTO t_batch VALUES (1, 'check')", false,
         "INSERT INTO t_batch VALUES (2, 'batch')", false, 0},
        {"the batch fails: the check's statement goes too", "INSERT INTO t_batch VALUES (1, 'check')", true,
         "INSERT INTO t_batch VALUES (1, 'again')", false, 1},
        {"the check's read fails: reported, nothing stored", "SELECT * FROM no_such_table", true,
         "INSERT INTO t_batch VALUES (2, 'batch')", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows, dialogs and batch are set up anew for each case. The batch has to be queued again
        // because the previous run took it, whatever its outcome.
        env.company->exec("DELETE FROM t_batch");
        env.dialogs.shown.clear();
        sg_AddSQL(c.batch, "NEW");
        // The check runs its statement through the unit of work it is handed, not through a
        // connection of its own. That is what lets a failing batch undo it.
        const bool ok = qor_ExecSQL_Checked(1, [&](TUnitOfWork& uow) {
            uow.Exec(c.checkStatement);
            return c.answer;
        });
        EXPECT_EQ(ok, c.saved);
        // Two rows are the check's and the batch's. One row would mean that half of the work was
        // stored.
        EXPECT_EQ(env.company->count("SELECT count(*) FROM t_batch"), c.saved ? 2 : 0);
        EXPECT_EQ(xSQLMemo1.Count(), 0) << "the batch is taken in every case";
        EXPECT_EQ(env.dialogs.count("MESSAGEBOX"), c.errors);
    }
}

TEST_F(SqlBatch, ModeNewInAnyCaseEmptiesTheBatch)
{
    for (const char* mode : {"NEW", "new", "New"}) {
        sg_AddSQL("SELECT 1", "");
        sg_AddSQL("SELECT 2", "");
        // The mode takes effect before the statement is added, so of the three statements just the
        // last remains.
        sg_AddSQL("SELECT 3", mode);
        EXPECT_EQ(xSQLMemo1.Lines, QStringList{"SELECT 3 ;"}) << mode;
    }
}

TEST_F(SqlBatch, EmptyBufferAnswersTrueWithoutSending)
{
    sg_AddSQL("INSERT INTO t_batch VALUES (1, 'one')", "NEW");
    // This run empties the buffer, and the two runs after the connection is closed find nothing to
    // send.
    EXPECT_TRUE(env.qData.qor_ExecSQL(1));
    // With the connection gone, anything sent would fail: nothing is sent.
    env.qData.CloseDB_QOR();
    EXPECT_TRUE(env.qData.qor_ExecSQL(1));
    EXPECT_TRUE(env.qData.rem_ExecSQL(1));
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST_F(SqlBatch, SecondBufferLeavesTheFirstAlone)
{
    sg_AddSQL("INSERT INTO t_batch VALUES (1, 'one')", "NEW");
    // The second buffer is empty here, so the run answers true and the insert waiting in the first
    // is neither sent nor dropped.
    EXPECT_TRUE(env.qData.qor_ExecSQL(2));
    EXPECT_EQ(xSQLMemo1.Count(), 1);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM t_batch"), 0);

    // The line goes in directly, not through sg_AddSQL, so it carries its own " ;".
    xSQLMemo2.Add("INSERT INTO t_batch VALUES (5, 'five') ;");
    EXPECT_TRUE(env.qData.qor_ExecSQL(2));
    EXPECT_EQ(env.company->count("SELECT count(*) FROM t_batch WHERE id = 5"), 1);
    EXPECT_EQ(xSQLMemo1.Count(), 1);
}

TEST_F(SqlBatch, NoTransactionRunKeepsStatementsBeforeTheFailure)
{
    sg_AddSQL("INSERT INTO t_batch VALUES (1, 'one')", "NEW");
    sg_AddSQL("INSERT INTO t_batch VALUES (1, 'dup')", "");
    EXPECT_FALSE(env.qData.qor_ExecSQL_NoTrans(1));
    // The first insert is stored by itself before the second fails on the same key. A caller of
    // this runner has to expect a half-done batch after false.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM t_batch"), 1);
    EXPECT_EQ(env.dialogs.count("MESSAGEBOX"), 1);
}

TEST_F(SqlBatch, CommonRunnerIsSilentAndSavesItsFile)
{
    env.common->exec("CREATE TABLE t_cmn (id integer PRIMARY KEY)");
    sg_AddSQL("INSERT INTO t_cmn VALUES (1)", "NEW");
    sg_AddSQL("INSERT INTO t_cmn VALUES (1)", "");
    // The duplicate key undoes the first insert as well. No dialog appears, so the answer and the
    // file directly under xEXEPath are the signs of failure.
    EXPECT_FALSE(env.cData.cmn_ExecSQL());
    EXPECT_EQ(env.common->count("SELECT count(*) FROM t_cmn"), 0);
    EXPECT_TRUE(QFileInfo::exists(xEXEPath + "CMNSQLError.TXT"));
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST_F(SqlBatch, TillRunnerLeavesItsTextForTheCaller)
{
    sg_AddSQL("CREATE TABLE t_till (id integer PRIMARY KEY)", "NEW");
    sg_AddSQL("INSERT INTO t_till VALUES (1)", "");
    EXPECT_TRUE(env.tData.til_ExecSQL(1)) << xErrMessage.toStdString();   // connects on demand
    EXPECT_TRUE(env.tData.CorvaneTILL.Connected());

    // The table and row 1 stay from the first batch, so the same insert now hits the primary key.
    sg_AddSQL("INSERT INTO t_till VALUES (1)", "NEW");
    EXPECT_FALSE(env.tData.til_ExecSQL(1));
    // The reason is left in xErrMessage instead of a dialog, and telling the user is up to the
    // caller.
    EXPECT_TRUE(xErrMessage.startsWith("DataUTIL.til_ExecSQL - Error Executing SQL Command. Reason: "))
        << xErrMessage.toStdString();
    EXPECT_TRUE(QFileInfo::exists(xSQLPath + "SQLError-TILL.log"));
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST_F(SqlBatch, TillRunnerRaisesTheConnectErrorWhenTheDatabaseIsDown)
{
    // The name has to change before the first run, because the till connection is opened by the
    // runner on demand and takes the name from this global.
    xLocalDBName = "no_such_till_db";
    sg_AddSQL("SELECT 1", "NEW");
    try {
        // A failed statement answers false, but a failed connect throws. A caller has to deal with
        // both.
        env.tData.til_ExecSQL(1);
        FAIL() << "expected the connect error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message.startsWith("DataUTIL.ConnectDB_TIL - Failed to connect to database [no_such_till_db].\r: "))
            << e.Message.toStdString();
    }
    EXPECT_EQ(xSQLMemo1.Count(), 1) << "the batch stays queued when the till cannot be reached";
}

TEST_F(SqlBatch, PasswordsAreMaskedInErrorFiles)
{
    env.company->exec("CREATE TABLE t_user (UserCode varchar(10) PRIMARY KEY, UserPswd varchar(50), UserName varchar(50))");
    // The semicolon inside the password must not be taken for the end of the statement, or the
    // rest of the password would stay readable.
    sg_AddSQL("UPDATE t_user SET UserPswd = 'N3W;PASS' WHERE UserCode = 'ANN'", "NEW");
    sg_AddSQL("INSERT INTO t_user (UserCode, UserPswd, UserName) VALUES ('BOB', 'S3CRET', 'Bob''s')", "");
    // The failing statement comes last, so the file must hold the two good ones before it too,
    // with their passwords masked.
    sg_AddSQL("INSERT INTO no_such_table VALUES (1)", "");
    EXPECT_FALSE(env.qData.qor_ExecSQL(1));
    const QString saved = readFile(xEXEPath + "SQL/SQLError-Corvane.TXT");
    EXPECT_FALSE(saved.contains("N3W;PASS")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("S3CRET")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("'Bob''s'")) << "other values stay for support staff";
    EXPECT_TRUE(saved.contains("UserCode = 'ANN'"));
}

TEST(SqlMask, MasksPasswordColumnsOnly)
{
    // In an INSERT the column list decides which value is masked, by position. Commas and brackets
    // inside a literal such as 'p,(q)' or inside func('z', 2) must not shift that count, and a
    // doubled quote does not end a literal. A column name inside a literal is data and masks
    // nothing, and SMSOTP keeps its 'Y' although its name ends in OTP.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"UPDATE SysUser SET UserPswd = 'abc' WHERE UserCode = 'X'",
         "UPDATE SysUser SET UserPswd = '*****' WHERE UserCode = 'X'"},
        {"UPDATE vcSettings SET [DBPswd]='a''b', DBUser = 'sa'", "UPDATE vcSettings SET [DBPswd]='*****', DBUser = 'sa'"},
        {"INSERT INTO x (a, Password, b) VALUES ('1', 'p,(q)', func('z', 2))",
         "INSERT INTO x (a, Password, b) VALUES ('1', '*****', func('z', 2))"},
        {"INSERT INTO x (a, b) VALUES ('pswd', 'UserPswd = ''t''')", "INSERT INTO x (a, b) VALUES ('pswd', 'UserPswd = ''t''')"},
        {"INSERT INTO SysTxanOTP (CellNo, OTP, SMSOTP) VALUES ('082', '4321', 'Y')",
         "INSERT INTO SysTxanOTP (CellNo, OTP, SMSOTP) VALUES ('082', '*****', 'Y')"},
        {"SELECT 1", "SELECT 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sg_MaskSecrets(c.in).toStdString(), std::string(c.out)) << c.in;
}

TEST(SqlMask, EveryStatementShapeAndEverySecretColumn)
{
    // The position found in the column list holds for each row of VALUES and each SELECT of a
    // UNION. In an expression every literal is masked by itself, while operators and function
    // names stay. Names are not matched by mere substring: Shipping contains "pin", and SubKey and
    // SortKey end in Key, yet all three keep their values. The mask is five stars whatever the
    // length of the value.
    struct Case {
        const char* shape;
        const char* in;
        const char* out;
    } cases[] = {
        {"multi-row VALUES",
         "INSERT INTO SysUser (UserCode, UserPswd) VALUES ('A', 'p1'), ('B', 'p2'),('C','p3')",
         "INSERT INTO SysUser (UserCode, UserPswd) VALUES ('A', '*****'), ('B', '*****'),('C','*****')"},
        {"INSERT ... SELECT",
         "INSERT INTO SysUser (UserCode, UserPswd, UserName) SELECT 'A', 'p1', UserName FROM SysUser WHERE UserCode = 'X'",
         "INSERT INTO SysUser (UserCode, UserPswd, UserName) SELECT 'A', '*****', UserName FROM SysUser WHERE UserCode = 'X'"},
        {"INSERT ... SELECT with UNION",
         "INSERT INTO t (Code, WalletPIN) SELECT 'a', '1111' UNION ALL SELECT 'b', '2222'",
         "INSERT INTO t (Code, WalletPIN) SELECT 'a', '*****' UNION ALL SELECT 'b', '*****'"},
        {"concatenated literals in SET",
         "UPDATE SysUser SET UserPswd = 'ab' || 'cd' || upper('ef'), UserName = 'N' WHERE UserCode = 'A'",
         "UPDATE SysUser SET UserPswd = '*****' || '*****' || upper('*****'), UserName = 'N' WHERE UserCode = 'A'"},
        {"concatenated literals in VALUES",
         "INSERT INTO SysUser (UserPswd, UserCode) VALUES ('ab' || 'cd', 'A')",
         "INSERT INTO SysUser (UserPswd, UserCode) VALUES ('*****' || '*****', 'A')"},
        {"row assignment",
         "UPDATE SysUser SET (UserName, UserPswd) = ('N', 'p') WHERE UserCode = 'A'",
         "UPDATE SysUser SET (UserName, UserPswd) = ('N', '*****') WHERE UserCode = 'A'"},
        {"upsert",
         "INSERT INTO t (Code, APIKey) VALUES ('a', 'k1') ON CONFLICT (Code) DO UPDATE SET APIKey = 'k1'",
         "INSERT INTO t (Code, APIKey) VALUES ('a', '*****') ON CONFLICT (Code) DO UPDATE SET APIKey = '*****'"},
        {"PIN, key and token columns",
         "UPDATE POSTillMaster SET WalletPIN = '1234', WalletKey = 'wk', UnlockKey = 'uk', AuthToken = 't', "
         "SubKey = 'sub', SortKey = 's', Shipping = 'x' WHERE Branch = '01'",
         "UPDATE POSTillMaster SET WalletPIN = '*****', WalletKey = '*****', UnlockKey = '*****', AuthToken = '*****', "
         "SubKey = 'sub', SortKey = 's', Shipping = 'x' WHERE Branch = '01'"},
        {"a comparison in WHERE",
         "DELETE FROM SysUser WHERE UserPswd <> 'old' AND UserCode = 'A'",
         "DELETE FROM SysUser WHERE UserPswd <> '*****' AND UserCode = 'A'"},
        {"statements of a batch",
         "INSERT INTO a (Code) VALUES ('x') ;\r\nINSERT INTO b (Code, Pswd) VALUES ('y', 'z') ;",
         "INSERT INTO a (Code) VALUES ('x') ;\r\nINSERT INTO b (Code, Pswd) VALUES ('y', '*****') ;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(sg_MaskSecrets(c.in).toStdString(), std::string(c.out));
    }
}

TEST(ConnectString, ValuesCannotChangeWhatIsConnectedTo)
{
    TestEnv::Options o;
    // The test needs just the company database and opens its own connections, so the environment
    // connects nothing.
    o.till = false;
    o.connect = false;
    TestEnv env(o);
    const auto& s = testdb::server();
    // The cluster trusts loopback connections, so a wrong password still
    // connects: what matters is that the password cannot name another database.
    for (const char* pswd : {"a;b", "x' dbname='postgres", "x dbname=postgres", "back\\slash'"}) {
        // Every password gets a connection of its own, so one case cannot answer for the next.
        TDBConnection c("probe");
        c.ConnectString = sg_ConnectString(s.host + "," + s.port, env.company->name(), s.user, pswd, "", "N");
        ASSERT_NO_THROW(c.Connect()) << pswd;
        TQuery q("q", &c);
        // The server itself is asked which database the session is in. A password that broke out
        // of its quotes would show up here as postgres.
        q.SQL << "SELECT current_database() AS db";
        q.Open();
        EXPECT_EQ(q.FieldByName("DB").AsString(), env.company->name()) << pswd;
    }
}

TEST(ConnectString, HostMayCarryAPort)
{
    // A comma always parts host and port. A colon does so when it is the single one or follows a
    // closing bracket, so ::1 is a host as a whole while [::1]:5432 has a port. Brackets and outer
    // blanks are dropped.
    const struct {
        const char* given;
        const char* host;
        const char* port;   // "" for none
    } cases[] = {
        {"db.example,5433", "db.example", "5433"},
        {"db.example:5433", "db.example", "5433"},
        {"db.example", "db.example", ""},
        {" 10.0.0.5 , 5433 ", "10.0.0.5", "5433"},
        {"::1", "::1", ""},
        {"fe80::1:2", "fe80::1:2", ""},
        {"2001:db8::5", "2001:db8::5", ""},
        {"[::1]", "::1", ""},
        {"[::1]:5432", "::1", "5432"},
        {"[2001:db8::5],5433", "2001:db8::5", "5433"},
        {"::1,5433", "::1", "5433"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const QString s = sg_ConnectString(c.given, "x", "u", "", "", "N");
        // The closing quote and blank belong to the pattern, so a host with part of the port still
        // attached would not match.
        EXPECT_TRUE(s.startsWith(QStringLiteral("host='%1' ").arg(c.host))) << s.toStdString();
        // An empty string starts with its terminating zero, so this tests whether a port is
        // expected. Without one the keyword must be left out altogether.
        if (*c.port)
            EXPECT_TRUE(s.contains(QStringLiteral(" port='%1' ").arg(c.port))) << s.toStdString();
        else
            EXPECT_FALSE(s.contains("port=")) << s.toStdString();
    }
}

TEST(Connections, CommonConnectFailureCarriesTheModuleText)
{
    TestEnv::Options o;
    o.company = false;
    o.till = false;
    o.connect = false;
    TestEnv env(o);
    // The environment was built without connecting, so the attempt below is the first and uses
    // this name.
    xCommonDBName = "no_such_common";
    try {
        env.cData.ConnectDB_Common();
        FAIL();
    } catch (const EDatabaseError& e) {
        // Just the start of the message is compared, since the reason after it comes from the
        // database side and can vary.
        EXPECT_TRUE(e.Message.startsWith("DataUCMN.CommonConnect - Failed to connect to database [no_such_common]. Reason: "))
            << e.Message.toStdString();
    }
}

TEST(Connections, LostConnectionRereadsOnlyWithFailover)
{
    TestEnv env;
    // Common: local failover on, a read reconnects and runs again.
    env.cData.vcQuery1.SQL = QStringList{"SELECT 1 AS one"};
    // The session is ended on the server, and the client finds out when it next uses the
    // connection, here in Open.
    testdb::killConnections(env.common->name());
    ASSERT_NO_THROW(env.cData.vcQuery1.Open());
    EXPECT_EQ(env.cData.vcQuery1.FieldByName("ONE").AsInteger(), 1);

    // Company: no failover, the caller hears of it.
    env.qData.vQuery1.SQL = QStringList{"SELECT 1 AS one"};
    testdb::killConnections(env.company->name());
    EXPECT_THROW(env.qData.vQuery1.Open(), EDatabaseError);

    // A batch is never sent twice: the runner reports the loss.
    env.connectCompany();
    env.company->exec("CREATE TABLE t_lost (id integer)");
    testdb::killConnections(env.company->name());
    sg_AddSQL("INSERT INTO t_lost VALUES (1)", "NEW");
    // When a connection drops, the sender cannot always tell whether the work was committed.
    // Sending an insert again could store it twice, so the runner answers false and leaves the
    // decision to the caller.
    EXPECT_FALSE(env.qData.qor_ExecSQL(1));
    EXPECT_EQ(env.company->count("SELECT count(*) FROM t_lost"), 0);
}

TEST(Connections, SpidIsTheCompanySessionsProcess)
{
    TestEnv env;
    // The query has to run on the same connection that QOR_GetSPID reports on, because
    // pg_backend_pid answers for the session that asks and another connection would have another
    // number.
    TQuery q("q", &env.qData.Corvane);
    q.SQL << "SELECT pg_backend_pid() AS pid";
    q.Open();
    EXPECT_EQ(env.qData.QOR_GetSPID(), q.FieldByName("pid").AsString());
}

} // namespace
