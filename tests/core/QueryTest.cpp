// Query objects: fields by name, typed reads, end of data, and the grid model.
#include "QueryModel.h"
#include "SysFuncGlobal.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Runs TQuery on a test database and checks the whole path of a read: SQL lines are set, Open
// fetches, FieldByName reads the current row, and Next moves on until Eof. It also covers values
// passed by quoting and by parameter, the copy of the rows that TQueryModel shows, and the limits
// of a read-only open. That last part checks the database after each kind of attempt, because a
// refusal alone would not prove that nothing had changed.
TEST(Query, ReadsRowsAndFieldsByName)
{
    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    // The picture starts with a zero byte, which a read as C text would take for its end. Row B
    // holds the NULLs.
    env.company->exec("CREATE TABLE t_q (Code varchar(10), Amount double precision, Qty integer, Pic bytea, Flag varchar(1));"
                      "INSERT INTO t_q VALUES ('A', 12.5, 3, '\\x00ff10', 'Y'), ('B', NULL, NULL, NULL, 'N')");
    TQuery& q = env.qData.vQuery2;
    q.SQL = QStringList{"SELECT Code, Amount, Qty, Pic, Flag", "FROM t_q", "ORDER BY Code"};
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_TRUE(q.FieldExists("CODE"));
    EXPECT_EQ(q.FieldByName("code").AsString(), "A");
    EXPECT_DOUBLE_EQ(q.FieldByName("AMOUNT").AsFloat(), 12.5);
    EXPECT_EQ(q.FieldByName("Qty").AsInteger(), 3);
    EXPECT_EQ(q.FieldByName("pic").AsBytes(), QByteArray::fromHex("00ff10"));
    EXPECT_TRUE(q.FieldByName("flag").AsBoolean());
    q.Next();
    EXPECT_FALSE(q.Eof());
    EXPECT_TRUE(q.FieldByName("Amount").IsNull());
    // A NULL reads as 0 through the typed reads, so only IsNull tells it from a stored zero. Text
    // that is no number does throw.
    EXPECT_DOUBLE_EQ(q.FieldByName("Amount").AsFloat(), 0);
    EXPECT_EQ(q.FieldByName("Qty").AsInteger(), 0);
    EXPECT_THROW(q.FieldByName("Code").AsInteger(), EConvertError);
    EXPECT_THROW(q.FieldByName("nothing"), EQorError);
    q.Next();
    // Eof turns true only on stepping past the last row, not on reaching it.
    EXPECT_TRUE(q.Eof());

    TQueryModel model;
    // The query already stands at its end and is closed right after, so the model must collect the
    // rows from the start and keep its own copy.
    model.Load(q);
    q.Close();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.Text(0, "CODE"), "A");
    EXPECT_FALSE(model.data(model.index(1, 1)).isValid()) << "NULL stays empty";
}

TEST(Query, ParametersAndQuotingKeepValuesAsData)
{
    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    env.company->exec("CREATE TABLE t_p (Name varchar(40))");
    // If the inner quote were not doubled, the literal would end after O'Brien's O and the rest of
    // the name would be run as SQL.
    const QString nasty = "O'Brien'); DROP TABLE t_p; --";
    sg_AddSQL("INSERT INTO t_p VALUES (" + sql_Quote(nasty) + ")", "NEW");
    ASSERT_TRUE(env.qData.qor_ExecSQL(1));

    TQuery q("q", &env.qData.Corvane);
    q.SQL << "SELECT count(*) AS n FROM t_p WHERE Name = $1";
    q.Params << nasty;
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 1);
    // A backslash is left single, because PostgreSQL with its default standard_conforming_strings
    // takes it as an ordinary character in a plain literal.
    EXPECT_EQ(sql_Quote(QString("a\\b")), "'a\\b'");
}

// A read-only open sends its text as one statement in a transaction that is
// rolled back: a second statement, a write and a setting never take effect.
TEST(Query, ReadOnlyOpenRunsOneStatementAndChangesNothing)
{
    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    env.company->exec("CREATE TABLE t_ro (Name varchar(40)); INSERT INTO t_ro VALUES ('a;b'), ('c')");
    const auto open = [&](const QString& sql) {
        TQuery q("q", &env.qData.Corvane);
        q.ReadOnlyOpen = true;
        q.SQL << sql;
        q.Open();
        return q.RecordCount();
    };
    // The semicolon inside the literal and the closing one are both allowed, as is the one in the
    // comment below, so the rule counts statements and not characters.
    EXPECT_EQ(open("SELECT Name FROM t_ro WHERE Name = 'a;b';"), 1);
    EXPECT_EQ(open("SELECT Name FROM t_ro -- ; DELETE FROM t_ro"), 2);
    // The harmless pair of SELECTs is refused too, since one statement is the limit. The last row
    // starts like a read and deletes inside its WITH clause.
    const char* refused[] = {
        "SELECT 1; DELETE FROM t_ro",
        "SELECT 1; SELECT 2",
        "SELECT 1;\nSELECT set_config('search_path', 'nowhere', false)",
        "DELETE FROM t_ro",
        "WITH d AS (DELETE FROM t_ro RETURNING *) SELECT * FROM d",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(open(sql), EDatabaseError);
    }
    // The false asks for a setting that lasts for the session; being a single SELECT it runs, and
    // the rollback takes it back. Had it stayed, the unqualified t_ro below would no longer be
    // found.
    EXPECT_EQ(open("SELECT set_config('search_path', 'nowhere', false)"), 1);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM t_ro"), 2);
    EXPECT_EQ(open("SELECT Name FROM t_ro"), 2) << "the setting did not outlive its read";
}

// A read-only open cannot leave a session-level advisory lock behind: the
// lock is released and the read refused. A lock the session held before
// the read is its owner's and stays; a transaction-level lock ends with the
// read's transaction and is no reason to refuse.
TEST(Query, AReadOnlyOpenKeepsNoSessionLock)
{
    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    TDBConnection& c = env.qData.Corvane;
    // Limiting the count to this backend's pid keeps the advisory locks of other sessions out of
    // it.
    const QString locks = "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = " +
                          QString::number(c.BackendPid());
    c.Execute("SELECT pg_advisory_lock(7)");
    const struct {
        const char* sql;
        bool refused;
    } cases[] = {
        {"SELECT pg_advisory_lock(42)", true},
        {"SELECT pg_advisory_lock(42), pg_advisory_lock(42)", true},
        {"SELECT pg_advisory_lock_shared(-5, 7)", true},
        {"SELECT pg_advisory_lock(-9000000000)", true},
        {"SELECT pg_try_advisory_lock(1, -2) FROM generate_series(1, 3)", true},
        {"SELECT pg_advisory_xact_lock(42)", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sql);
        TQuery q("q", &c);
        q.ReadOnlyOpen = true;
        q.SQL << k.sql;
        if (k.refused)
            EXPECT_THROW(q.Open(), EDatabaseError);
        else
            EXPECT_NO_THROW(q.Open());
        EXPECT_EQ(env.company->count(locks), 1) << "only the session's own lock is held";
        // PostgreSQL lists a single 64-bit key with objsubid 1 and a pair with objsubid 2, so the
        // pair (-5, 7), which also has objid 7, cannot be mistaken for the session's own lock.
        EXPECT_EQ(env.company->count(locks + " AND objid = 7 AND objsubid = 1"), 1);
    }
    // The session works on after a refusal.
    TQuery q("q", &c);
    q.ReadOnlyOpen = true;
    q.SQL << "SELECT 1";
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
}

} // namespace
