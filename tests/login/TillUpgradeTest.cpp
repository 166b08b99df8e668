// The till database upgrade: an empty database gets every table, index and
// the stock-data function in one run; a second run repeats only what every
// run repeats; an older database is brought to the current shape; failures
// are collected, kept in the till error file and stop the version record.
#include "DataUTIL.h"
#include "SysDBGen.h"
#include "SysFuncGlobal.h"
#include "SysLogInControl.h"
#include "SysTillDBData.h"
#include "SysTillDBMods.h"
#include "TestEnv.h"
#include "TillProbe.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

using namespace qor;
using namespace tillprobe;

namespace {

// Each test environment in these tests starts from these options, with the company part switched
// off.
TestEnv::Options tillOnly()
{
    TestEnv::Options o;
    o.company = false;
    return o;
}

// Views are not counted, which the failure test relies on when a view takes the place of a table.
int countTables()
{
    return tillprobe::count("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                            "AND table_type = 'BASE TABLE'");
}

// Leaves out the primary key indexes, whose names end in _idx00, so that the result can be
// compared with the 210 entries of tilldb::Indexes().
int countListedIndexes()
{
    return tillprobe::count("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() "
                            "AND indexname NOT LIKE '%\\_idx00'");
}

QStringList listedIndexNames()
{
    QStringList names;
    for (const auto& ix : tilldb::Indexes())
        names << QString::fromLatin1(ix.name);
    return names;
}

// Collects family members and single tables in one lower-case set, because the import tables are
// in both lists: 22 members and 139 single tables give 159 names, not 161.
int distinctTableCount()
{
    QSet<QString> names;
    for (const auto& f : tilldb::Families())
        for (int i = 0; i < f.memberCount; ++i)
            names << QString::fromLatin1(f.members[i]).toLower();
    for (const auto& t : tilldb::Tables())
        names << QString::fromLatin1(t.name).toLower();
    return int(names.size());
}

// One upgrade of an empty database, shared by the tests that look at it.
class UpgradedTill : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, as a full upgrade is too much to repeat for
    // each test. The log is local, so its destructor clears the statement hook on return and a
    // later test can install its own. What the log holds must be copied out before that.
    static void SetUpTestSuite()
    {
        env = std::make_unique<TestEnv>(tillOnly());
        StatementLog log;
        first = tb_Upgrade_LocalDB();
        firstSent = log.sent;
    }
    // Releases the environment when the suite ends and not at program exit, when other static
    // objects it may need could already be gone.
    static void TearDownTestSuite() { env.reset(); }

    // These are static because googletest makes a new fixture object for each test, while the
    // upgraded database and its results have to outlast them.
    static std::unique_ptr<TestEnv> env;
    static QStringList first;
    static QStringList firstSent;
};
std::unique_ptr<TestEnv> UpgradedTill::env;
QStringList UpgradedTill::first;
QStringList UpgradedTill::firstSent;

TEST_F(UpgradedTill, CreatesEveryTableIndexAndTheFunction)
{
    // An empty list means no step failed; otherwise the message prints the failures one per line.
    EXPECT_TRUE(first.isEmpty()) << first.join('\n').toStdString();
    EXPECT_EQ(countTables(), distinctTableCount());
    EXPECT_EQ(distinctTableCount(), 159);
    EXPECT_EQ(count("SELECT count(*) FROM pg_constraint WHERE contype = 'p' AND conname LIKE '%\\_idx00'"), 159);
    EXPECT_EQ(missingIndexes(listedIndexNames()), 0);
    // The check above shows that no listed index is missing; this count shows that there are no
    // others beside them.
    EXPECT_EQ(countListedIndexes(), 210);
    EXPECT_EQ(scalar("SELECT indexdef FROM pg_indexes WHERE indexname = 'debmaster_idx03'"),
              "CREATE INDEX debmaster_idx03 ON public.debmaster USING btree (co, branch, cellphone)");
    // Functions with the same name but other parameters can stand side by side in PostgreSQL, so a
    // count of 1 also rules out a second overload.
    EXPECT_EQ(count("SELECT count(*) FROM pg_proc WHERE proname = 'stkproc_stk_getstockdata'"), 1);
}

// Looks at what the column and width steps leave behind on tables that the same run has just
// created. Most checks name the column a step adds last, or the width a widening pass should
// reach.
TEST_F(UpgradedTill, ColumnAndWidthStepsCompleteTheNewTables)
{
    EXPECT_TRUE(hasColumn("DEBMaster", "ContraCRDAccount"));
    EXPECT_TRUE(hasColumn("DEBMaster", "InterCO"));
    // The upgraded table has ContraCRDAccount but must not have ContraDEBAccount, which the
    // upgrade also removes from older databases.
    EXPECT_FALSE(hasColumn("DEBMaster", "ContraDEBAccount"));
    EXPECT_EQ(lastColumn("POSTillHistory"), "bioid");
    for (const char* t : {"DOCHeader", "POSParkHeader", "TempHeader", "ImportHeader"})
        EXPECT_EQ(columnType(t, "OnlineAccount"), "character varying(50)") << t;
    for (const char* t : {"DOCDetails", "POSParkDetails", "TempDetails", "TempDetailsParked", "TempComboDetails", "ImportDetails"}) {
        EXPECT_EQ(columnType(t, "PembaDiscExcl"), "double precision") << t;
        // An added column goes to the end of a table, so the last column shows both that the
        // addition happened and that nothing was added after it.
        EXPECT_EQ(lastColumn(t), "pembadiscincl") << t;
    }
    EXPECT_EQ(lastColumn("TempGRVDSer"), "dispatchno");
    EXPECT_EQ(lastColumn("TempPurOrdHdrRule"), "salesorder");
    EXPECT_EQ(lastColumn("TempGLGSplits"), "branch");
    EXPECT_EQ(lastColumn("TempDocDet"), "ibtreqno");
    EXPECT_EQ(columnType("TempDocDet", "NoOfBox"), "double precision") << "the definition holds on a new database";
    EXPECT_EQ(columnType("POSTillMaster", "CashierID"), "character varying(20)");
    EXPECT_EQ(columnType("SYSUser", "DefCO"), "character varying(10)");
    EXPECT_EQ(columnType("SYSUser", "DefBranch"), "character varying(10)");
    EXPECT_EQ(columnType("SYSSettings", "DefCO"), "character varying(10)");
    EXPECT_EQ(columnType("STKMaster", "Description3"), "character varying(150)");
    EXPECT_EQ(columnType("SvrTrig", "Description1"), "character varying(200)");
    EXPECT_EQ(columnType("TempPURXPOHdrRule", "CO"), "character varying(5)");
    // A varchar without a length is written without a number, so this means unlimited text and not
    // a missing width.
    EXPECT_EQ(columnType("SysParameter", "ParamValue"), "character varying");
    // The catalogue writes an empty-string default with its cast. This column is NOT NULL with an
    // empty default, unlike "NO|", which would mean no default at all.
    EXPECT_EQ(nullAndDefault("TempGRVDBoxes", "BoxLabel"), "NO|''::character varying");
}

// Needs the database the suite has already upgraded. It fixes the exact statements of a repeated
// run and their order, so a step that forgets to check whether its work is done shows up here as
// an extra statement.
TEST_F(UpgradedTill, SecondRunRepeatsOnlyWhatEveryRunRepeats)
{
    StatementLog log;
    // The counter keeps running across upgrades, so only the difference belongs to this run.
    const int lookupsBefore = sdbStats.lookups;
    const QStringList again = tb_Upgrade_LocalDB();
    EXPECT_TRUE(again.isEmpty()) << again.join('\n').toStdString();
    // A lower bound, not an exact figure: it shows that the run really examined the schema and did
    // not stay quiet because it skipped its steps.
    EXPECT_GT(sdbStats.lookups - lookupsBefore, 1000);

    // There are 13 statements. The work table temppurxpodetprice is dropped and made anew, so its
    // key and two indexes follow again; six columns are set to unlimited varchar each time; the
    // function is created again after a DO block. The entries are only the beginnings of the
    // statements, with whitespace already reduced to single spaces by StatementLog.
    const QStringList expected = {
        "DROP TABLE temppurxpodetprice",
        "CREATE TABLE temppurxpodetprice (",
        "ALTER TABLE temppurxpodetprice ADD CONSTRAINT temppurxpodetprice_idx00 PRIMARY KEY (recid)",
        "ALTER TABLE syscarddevices ALTER COLUMN hostaddress TYPE varchar",
        "ALTER TABLE svrtrig ALTER COLUMN returnmsg TYPE varchar",
        "ALTER TABLE sysparameter ALTER COLUMN paramvalue TYPE varchar",
        "ALTER TABLE stkmaster ALTER COLUMN onlineurl TYPE varchar",
        "ALTER TABLE sysuserparam ALTER COLUMN paramvalue TYPE varchar",
        "ALTER TABLE sysgrpparam ALTER COLUMN paramvalue TYPE varchar",
        "CREATE INDEX temppurxpodetprice_idx01 ON temppurxpodetprice (",
        "CREATE INDEX temppurxpodetprice_idx02 ON temppurxpodetprice (",
        "DO $sdb$",
        "CREATE FUNCTION stkproc_stk_getstockdata(",
    };
    // This has to stop the test on a mismatch, because the loop below indexes log.sent by the
    // length of the expected list.
    ASSERT_EQ(log.sent.size(), expected.size()) << log.sent.join('\n').toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(log.sent[i].startsWith(expected[i])) << log.sent[i].toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM pg_proc WHERE proname = 'stkproc_stk_getstockdata'"), 1);
}

// Calls the function with one filter at a time on known rows, so each expected count can be worked
// out from the data inserted here.
TEST_F(UpgradedTill, StockDataFunctionPagesFiltersAndOrders)
{
    // Item g gets the code S plus g and a description numbered 1101 - g, so the two orders run
    // opposite ways: S0001 is "Item 1100" and S1100 is "Item 0001". Each even item has property
    // RV. Except for NOPRICE under P1, the stock rows have prices under both P1 and P2, so a
    // missing item points to the filter and not to the data.
    const auto& db = *env->till;
    // 1,100 items of branch B1 with price code P1; some that must never show.
    db.exec("INSERT INTO stkmaster (co, branch, stockcode, linkcode, stocktype, status, description1, barcode, suppcode, "
            "packsize, costdecimal, selldecimal, lastcostexcl, lastcostincl, avgcostexcl, avgcostincl, property10) "
            "SELECT 'C1', 'B1', 'S' || lpad(g::text, 4, '0'), '', 'S', 'A', 'Item ' || lpad((1101 - g)::text, 4, '0'), "
            "'BC' || lpad(g::text, 4, '0'), 'SUP' || g, 'EA', 2, 2, 10, 11.5, 8, 9.2, "
            "CASE WHEN g % 2 = 0 THEN 'RV' ELSE '' END "
            "FROM generate_series(1, 1100) g;"
            "INSERT INTO stkmaster (co, branch, stockcode, linkcode, stocktype, status, description1, barcode) VALUES "
            "('C1', 'B1', 'PARENT', '', 'P', 'A', 'Item parent', '1'), ('C1', 'B1', 'GONE', '', 'S', 'X', 'Item gone', '2'), "
            "('C1', 'B1', 'EMPTY1', '', 'E', 'A', 'Zz crate empty', '3'), "
            "('C1', 'B1', 'NOPRICE', '', 'S', 'A', 'Item no price', '4'), "
            "('C1', 'B2', 'OTHER', '', 'S', 'A', 'Item other branch', '5');"
            "INSERT INTO stkprice (co, branch, stockcode, linkcode, pricecode, excl, incl) "
            "SELECT co, branch, stockcode, linkcode, 'P1', 100, 115 FROM stkmaster WHERE stockcode <> 'NOPRICE';"
            "INSERT INTO stkprice (co, branch, stockcode, linkcode, pricecode, excl, incl) "
            "SELECT co, branch, stockcode, linkcode, 'P2', 200, 230 FROM stkmaster");

    // Counts the rows for fixed required arguments. Optional ones are appended by name, so the
    // string must be empty or start with a comma.
    const auto rows = [&](const QString& args) {
        return count("SELECT count(*) FROM stkproc_stk_getstockdata('C1', 'B1', 'P1', 'A'" + args + ")");
    };
    // 1,101 rows qualify, the 1,100 items and EMPTY1, so 1000 here is the page limit at work.
    EXPECT_EQ(rows(""), 1000) << "the required arguments alone give one page";
    // The inner query has no ORDER BY, so the three rows come in the order the function returns
    // them. S1100 comes first because its description is "Item 0001".
    EXPECT_EQ(scalar("SELECT string_agg(stockcode, ',') FROM (SELECT stockcode FROM "
                        "stkproc_stk_getstockdata('C1', 'B1', 'P1', 'A') LIMIT 3) x"),
              "S1100,S1099,S1098")
        << "ordered by description";
    EXPECT_EQ(rows(", p_retnrows => 5"), 5);
    EXPECT_EQ(rows(", p_start => 'item'"), 1100) << "contains, in any case; no page limit";
    // The codes are padded to four digits, so bc000 fits BC0001 to BC0009, nine rows. Both the
    // field name and the text are matched without regard to case.
    EXPECT_EQ(rows(", p_searchfield => 'Barcode', p_searchtext => 'bc000'"), 9);
    // The supplier codes are not padded: SUP109 itself and SUP1090 to SUP1099 make 11.
    EXPECT_EQ(rows(", p_searchfield => 'suppcode', p_searchtext => 'SUP109'"), 11);
    EXPECT_EQ(rows(", p_searchfield => 'Name', p_searchtext => 'x'"), 0) << "an unknown field matches nothing";
    // The 1,100 items plus EMPTY1 make 1101. The search text has no effect without a field, yet
    // giving it still lifts the page limit.
    EXPECT_EQ(rows(", p_searchtext => 'zzz'"), 1101) << "no field: no search filter, and no page limit";
    EXPECT_EQ(rows(", p_stockcode => 's000'"), 9);
    EXPECT_EQ(rows(", p_emptiestill => true"), 1);
    // Half of the 1,100 items, those with an even number, carry RV.
    EXPECT_EQ(rows(", p_returnsvoucher => true, p_propcode => 'RV'"), 550);
    // Counts cannot be negative, so a sum of 0 means that each of the four searches found nothing.
    EXPECT_EQ(rows(", p_start => 'parent'") + rows(", p_start => 'gone'") + rows(", p_start => 'no price'") +
                  rows(", p_start => 'other branch'"),
              0)
        << "parents, cancelled items, items without the price and other branches never show";
    // With 'L' the cost columns come from the last cost, 10 and 11.5, and the price from P1, 100.
    EXPECT_EQ(scalar("SELECT costexcl || '/' || costincl || '/' || excl FROM "
                        "stkproc_stk_getstockdata('C1', 'B1', 'P1', 'L', p_stockcode => 'S0001')"),
              "10/11.5/100");
    // With an empty cost argument the same item shows the average cost, 8 and 9.2; price code P2
    // gives 200.
    EXPECT_EQ(scalar("SELECT costexcl || '/' || costincl || '/' || excl FROM "
                        "stkproc_stk_getstockdata('C1', 'B1', 'P2', '', p_stockcode => 'S0001')"),
              "8/9.2/200");
}

// ---------------------------------------------------------------- older database

TEST(TillUpgrade, BringsAnOlderDatabaseToTheCurrentShape)
{
    // Uses an environment of its own, because the old tables must be in place before the upgrade
    // runs.
    TestEnv env(tillOnly());
    const auto& db = *env.till;
    // Tables as an earlier version made them: fewer columns, narrower codes
    // and descriptions, rows and indexes already there.
    tb_Create_Table("STKMaster");
    // These two families bring DOCHeader and DOCDetails, which the statements below alter into an
    // older shape.
    tb_Create_Family("header");
    tb_Create_Family("line");
    // Each change prepares a check further down: narrow columns to widen, dropped ones to restore,
    // surplus ones to remove, and rows to show that data survives. The work tables
    // temppurordhdrclm and temppurxpodetprice are there to be dropped.
    db.exec("CREATE TABLE debmaster (recid integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, co varchar(5), "
            "branch varchar(5), account varchar(10), name varchar(50), cellphone varchar(20), contact varchar(20), "
            "area varchar(20), contradebaccount varchar(10) DEFAULT 'X');"
            "INSERT INTO debmaster (co, branch, account, name) VALUES ('01', '01', 'ACC1', 'First');"
            "CREATE INDEX debmaster_idx01 ON debmaster (co, branch, account);"
            "ALTER TABLE stkmaster DROP COLUMN integrationflags, DROP COLUMN defaultlanguage, "
            "ALTER COLUMN co TYPE varchar(5), ALTER COLUMN description1 TYPE varchar(40), "
            "ALTER COLUMN description2 TYPE varchar(60) COLLATE \"C\";"
            "INSERT INTO stkmaster (co, branch, stockcode, linkcode, description1) VALUES ('01', '01', 'A1', '', 'Apple');"
            "CREATE INDEX stkmaster_idx06 ON stkmaster (co, branch, description1);"
            "ALTER TABLE docdetails ADD COLUMN licenseno varchar(20), ADD COLUMN cashierid varchar(20);"
            "ALTER TABLE docheader DROP COLUMN licenseno, ALTER COLUMN ufield1 TYPE varchar(50);"
            "CREATE TABLE sysuser (recid integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, usercode varchar(10), "
            "defco varchar(5), defbranch varchar(5));"
            "CREATE TABLE temppurordhdrclm (recid integer);"
            "CREATE TABLE temppurxpodetprice (recid integer, co varchar(10));"
            "INSERT INTO temppurxpodetprice VALUES (1, 'old')");

    const QStringList failures = tb_Upgrade_LocalDB();
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

    // Joining with NULL gives NULL in SQL, and scalar() would then return something other than
    // "ANN". So the one check covers the defaults of three columns on the row inserted before they
    // existed.
    EXPECT_EQ(scalar("SELECT costpluscode || pickupallowed || licensedescription FROM debmaster"), "ANN")
        << "existing rows read the defaults of the added columns";
    EXPECT_EQ(columnType("DEBMaster", "CO"), "character varying(10)");
    EXPECT_EQ(columnType("DEBMaster", "Contact"), "character varying(30)");
    EXPECT_EQ(columnType("DEBMaster", "Area"), "character varying(50)");
    EXPECT_FALSE(hasColumn("DEBMaster", "ContraDEBAccount"));
    EXPECT_TRUE(hasColumn("DEBMaster", "Corvane_API_Branch"));
    EXPECT_FALSE(hasColumn("DEBMaster", "Telephone")) << "a creation step never touches an existing table";

    // The setup dropped this column while a row was to come, so the value can only be the default
    // the upgrade gave it.
    EXPECT_EQ(scalar("SELECT integrationflags FROM stkmaster"), "NNNNNNNNNNNNNNN");
    EXPECT_EQ(columnType("STKMaster", "CO"), "character varying(10)");
    EXPECT_EQ(columnType("STKMaster", "Description1"), "character varying(150)");
    EXPECT_EQ(columnType("STKMaster", "Description3"), "character varying(150)");
    // Description2 was set to 60 with collation "C" above, while Description1 had 40 without one.
    // The widening pass raises the latter to 150 and leaves the former as it was.
    EXPECT_EQ(columnType("STKMaster", "Description2"), "character varying(60)") << "single-byte text keeps its width";
    EXPECT_EQ(columnType("STKMaster", "DefaultLanguage"), "character varying(50)") << "the step's type holds";
    EXPECT_EQ(scalar("SELECT indexdef FROM pg_indexes WHERE indexname = 'stkmaster_idx06'"),
              "CREATE INDEX stkmaster_idx06 ON public.stkmaster USING btree (co, branch, description1)")
        << "an index on a widened column stays, with its columns";
    EXPECT_EQ(scalar("SELECT description1 FROM stkmaster"), "Apple");

    // The setup added these two columns to DOCDetails and took LicenseNo from DOCHeader; the
    // upgrade has to undo both.
    EXPECT_FALSE(hasColumn("DOCDetails", "LicenseNo"));
    EXPECT_FALSE(hasColumn("DOCDetails", "CashierID"));
    EXPECT_TRUE(hasColumn("DOCHeader", "LicenseNo"));
    EXPECT_EQ(columnType("DOCHeader", "UField1"), "character varying(250)");
    EXPECT_EQ(columnType("DOCHeader", "OnlineAccount"), "character varying(50)");
    EXPECT_EQ(columnType("SYSUser", "DefCO"), "character varying(10)");
    EXPECT_EQ(columnType("SYSUser", "EMail"), "character varying(100)");
    EXPECT_EQ(columnType("SYSUser", "CellNo"), "character varying(20)");

    // This work table is dropped and not created again, unlike temppurxpodetprice below, which
    // comes back without its old row and with its full set of columns.
    EXPECT_EQ(count("SELECT count(*) FROM pg_class WHERE relname = 'temppurordhdrclm'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM temppurxpodetprice"), 0) << "made anew, empty";
    EXPECT_EQ(lastColumn("TempPURXPODetPrice"), "oldgp");

    // The run ends with every listed index, whatever the tables held.
    EXPECT_EQ(missingIndexes(listedIndexNames()), 0);
    EXPECT_EQ(scalar("SELECT indexdef FROM pg_indexes WHERE indexname = 'debmaster_idx01'"),
              "CREATE INDEX debmaster_idx01 ON public.debmaster USING btree (co, branch, account)");
}

// ---------------------------------------------------------------- failures

TEST(TillUpgrade, CollectsFailuresKeepsEveryRefusalAndGoesOn)
{
    // The obstacles are put in before the upgrade. A view takes the name syscompany, so no table
    // of that name can be created, and PostgreSQL refuses to change the type of a column that
    // another view uses.
    TestEnv env(tillOnly());
    const auto& db = *env.till;
    // A view where a table is expected: its column steps, code widths and
    // index are refused. A view over STKMaster's Description3 makes the first
    // description pass fail.
    tb_Create_Table("STKMaster");
    db.exec("CREATE VIEW syscompany AS SELECT 'x'::varchar(5) AS co;"
            "CREATE VIEW stkdesc AS SELECT description3 FROM stkmaster");
    const QString errorFile = xSQLPath + "SQLError-TILL.log";
    // Removes what an earlier run may have left, so that the text found later comes from this one.
    QFile::remove(errorFile);

    const QStringList failures = tb_Upgrade_LocalDB();
    ASSERT_FALSE(failures.isEmpty());
    const QString all = failures.join('\n');
    // Each failure starts with the name of its step, followed by the refused statement or the
    // error. The view on syscompany shows up in three separate steps, which proves that one
    // refusal does not end the run.
    EXPECT_TRUE(all.contains("Column step 23: ALTER TABLE syscompany ADD COLUMN shortname")) << all.toStdString();
    EXPECT_TRUE(all.contains("Widen code columns: ALTER TABLE syscompany ALTER COLUMN co TYPE varchar(10)"));
    EXPECT_TRUE(all.contains("Create indexes: CREATE INDEX syscompany_idx01"));
    EXPECT_TRUE(all.contains("Widen description columns: [SysTillDBMods.tb_Update_STKDesc_ColLength] SQL Error reading object"));
    // The number in the message must agree with the returned list, so it is taken from the list
    // and not fixed here.
    EXPECT_TRUE(xErrMessage.startsWith(QStringLiteral("The till database upgrade is incomplete: %1 failure(s).").arg(failures.size())));

    // Everything else was done: the other tables and indexes, the function.
    EXPECT_EQ(countTables(), distinctTableCount() - 1);
    // Only syscompany_idx01 is missing, which leaves 209 of 210.
    EXPECT_EQ(countListedIndexes(), 210 - 1);
    EXPECT_EQ(count("SELECT count(*) FROM pg_proc WHERE proname = 'stkproc_stk_getstockdata'"), 1);

    // The error file holds every refused statement of the run.
    QFile f(errorFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(f.readAll());
    // These three statements come from different steps, so finding them together shows that a
    // later refusal in the run does not overwrite an earlier one.
    EXPECT_TRUE(saved.contains("ADD COLUMN shortname"));
    EXPECT_TRUE(saved.contains("CREATE INDEX syscompany_idx01"));
    EXPECT_TRUE(saved.contains("ALTER COLUMN description3 TYPE varchar(150)"));
    // Closed here so that the same QFile can be opened again and read the file as the next refusal
    // leaves it.
    f.close();

    // Outside an upgrade run a refusal replaces the file as before.
    sg_AddSQL("ALTER TABLE nothing_here ADD COLUMN x integer", "NEW");
    // The table does not exist, so the statement queued above is refused and the call returns
    // false. The old text is then gone from the file, which shows that collecting refusals ended
    // with the upgrade.
    EXPECT_FALSE(env.tData.til_ExecSQL(1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains("shortname"));
}

TEST(TillUpgrade, StopsWhenTheTillDatabaseCannotBeReached)
{
    TestEnv env(tillOnly());
    // The connection is closed before the name changes, since an open one would go on serving the
    // old database whatever the name says.
    env.tData.CloseDB_TIL();
    xLocalDBName = QStringLiteral("t_no_such_till_database");
    const QStringList failures = tb_Upgrade_LocalDB();
    ASSERT_FALSE(failures.isEmpty());
    // The bound is loose on purpose: going on without a connection would add failures from step
    // after step and soon pass it.
    EXPECT_LT(failures.size(), 10) << "the run stops at the first step";
    // The spelling in this text is that of the message itself; the two have to change together.
    EXPECT_TRUE(failures.first().startsWith("Drop work tables: [SysDEBGen.sdb_FindTable] Falied to open SQL query"))
        << failures.first().toStdString();
    // The closing entry tells a run that was cut short from one that went through all steps and
    // only collected refusals.
    EXPECT_TRUE(failures.last().endsWith("the till database cannot be reached; the upgrade stopped here."));
}

} // namespace
