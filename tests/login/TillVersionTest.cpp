// The till database's version record: a new workstation's till database
// (without its version table) counts as the oldest version and is upgraded;
// a workstation gets its own row; the version is recorded only after an
// upgrade without failures; the company database's version is read.
#include "SysDBGen.h"
#include "TestSession.h"
#include "SysFuncGlobal.h"
#include "SysLogInControl.h"
#include "SysTillDBMods.h"
#include "TestEnv.h"
#include "TillProbe.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace tillprobe;

namespace {

// The computer name holds an apostrophe on purpose: a statement that put it into SQL without
// quoting would fail in these tests. The pinned business date is what the tests look for in
// lastmaint and lastupgrade.
class TillVersion : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.common->pinBusinessDate("2024/05/17");
        testSetSession({.computer = QStringLiteral("TILL'PC01")});
    }
    // In PostgreSQL a NULL operand makes the whole || expression NULL. An expected
    // "14.47.41||2024/05/17" therefore also shows that lastmaint holds an empty string and not
    // NULL.
    QString rowOf(const QString& pc)
    {
        return scalar("SELECT dbversion || '|' || lastmaint || '|' || lastupgrade FROM systillcontrol WHERE pcname = " +
                      sql_Quote(pc));
    }
    TestEnv env;
};

TEST_F(TillVersion, ANewTillDatabaseIsUpgradedAndItsVersionRecorded)
{
    // Starts from a value other than the expected one, so the empty string below must have been
    // set by the read.
    xLocalDBVersion = QStringLiteral("0.0.0");
    EXPECT_FALSE(slic_ReadTillDBVersion());
    EXPECT_EQ(xLocalDBVersion, "") << "no version table: the oldest version";
    EXPECT_TRUE(env.dialogs.shown.isEmpty()) << "no error for a new database";

    QStringList failures;
    EXPECT_TRUE(slic_UpgradeTillDB("14.47.41", &failures));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM systillcontrol"), 1);
    EXPECT_EQ(rowOf("TILL'PC01"), "14.47.41||2024/05/17");

    // The next log-in finds the version and runs nothing.
    StatementLog log;
    EXPECT_TRUE(slic_UpgradeTillDB("14.47.41"));
    EXPECT_TRUE(log.sent.isEmpty());
    EXPECT_EQ(xLocalDBVersion, "14.47.41");
}

TEST_F(TillVersion, EachWorkstationGetsItsOwnRow)
{
    // The table exists here and holds another workstation's row, but none for TILL'PC01. The
    // read's result tells whether it inserted a row, not whether it succeeded: false comes back
    // both without a table and when the row is already there. xLocalDBVersion tells these apart,
    // being empty without a table.
    tb_Create_Table("SYSTillControl");
    env.till->exec("INSERT INTO systillcontrol (pcname, dbversion, lastmaint, lastupgrade) "
                   "VALUES ('OTHER', '14.47.41', '2020/01/01', '2020/01/01')");
    xLocalDBVersion = QStringLiteral("0.0.0");
    EXPECT_TRUE(slic_ReadTillDBVersion()) << "the row was created";
    EXPECT_EQ(rowOf("TILL'PC01"), "0.0.0|2024/05/17|2024/05/17");
    EXPECT_EQ(xLocalDBVersion, "0.0.0");
    EXPECT_FALSE(slic_ReadTillDBVersion()) << "now it exists";

    // Moving the date on a day shows which columns the write touches: lastupgrade becomes the
    // 18th, lastmaint stays on the 17th, and the row of OTHER keeps its dates.
    env.common->pinBusinessDate("2024/05/18");
    EXPECT_TRUE(slic_WriteTillDBVersion("14.47.41"));
    EXPECT_EQ(count("SELECT count(*) FROM systillcontrol"), 2);
    EXPECT_EQ(rowOf("TILL'PC01"), "14.47.41|2024/05/17|2024/05/18");
    EXPECT_EQ(rowOf("OTHER"), "14.47.41|2020/01/01|2020/01/01");
}

TEST_F(TillVersion, UpgradeIsDecidedNumberByNumber)
{
    // This first upgrade creates the table and the workstation's row, which the cases below then
    // overwrite with their stored versions.
    ASSERT_TRUE(slic_UpgradeTillDB("14.47.41"));
    const struct {
        const char* stored;
        bool upgrades;
    } cases[] = {
        {"9.50.00", true},     // older, though it sorts after as text
        {"14.5", true},        // older: 5 is below 47
        {"14.100.0", false},   // newer, though it sorts before as text: never overwritten
        {"14.47.41", false},
        {"14.047.41", false},  // the same version written otherwise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(slic_WriteTillDBVersion(c.stored));
        // Created after the stored version is written, so that this write is not taken for a
        // statement of the upgrade.
        StatementLog log;
        EXPECT_TRUE(slic_UpgradeTillDB("14.47.41"));
        EXPECT_EQ(!log.sent.isEmpty(), c.upgrades);
        // Section 0 of the joined row is dbversion. Where no upgrade runs, the stored spelling
        // must survive: "14.047.41" is not rewritten as "14.47.41".
        EXPECT_EQ(rowOf("TILL'PC01").section('|', 0, 0), c.upgrades ? "14.47.41" : c.stored);
    }
}

TEST_F(TillVersion, AnUpgradeWithFailuresRecordsNoVersion)
{
    // Tables and views share one set of names in PostgreSQL, and a plain view cannot be indexed,
    // so a view called sysaudit makes the index step fail.
    env.till->exec("CREATE VIEW sysaudit AS SELECT 'x'::varchar(10) AS co");
    QStringList failures;
    EXPECT_FALSE(slic_UpgradeTillDB("14.47.41", &failures));
    ASSERT_FALSE(failures.isEmpty());
    EXPECT_TRUE(failures.first().startsWith("Create indexes: ")) << failures.join('\n').toStdString();
    EXPECT_TRUE(failures.first().contains("relation \"sysaudit\"")) << failures.first().toStdString();
    EXPECT_TRUE(xErrMessage.startsWith("The till database upgrade is incomplete:"));
    // Asks the catalogue, because a SELECT from systillcontrol would itself fail when the table is
    // absent.
    EXPECT_EQ(count("SELECT count(*) FROM pg_class WHERE relname = 'systillcontrol'"), 0)
        << "nothing of the run was kept, so no version either";

    // Once the cause is gone, the next log-in upgrades and records.
    env.till->exec("DROP VIEW sysaudit");
    // The list still holds the failures of the first run, so finding it empty afterwards shows
    // that the upgrade clears it.
    EXPECT_TRUE(slic_UpgradeTillDB("14.47.41", &failures));
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(rowOf("TILL'PC01"), "14.47.41||2024/05/17") << "recorded as for a new database";
}

TEST_F(TillVersion, AnUnreadableVersionTableIsReportedAndRaised)
{
    // The table is there but has no pcname column. Unlike a missing table, which passes quietly as
    // a new database, this must show one error and throw.
    env.till->exec("CREATE TABLE systillcontrol (recid integer, dbversion varchar(20))");
    EXPECT_THROW(slic_ReadTillDBVersion(), EQorError);
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "900004");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").startsWith("\rSQL Error on Table: vcVersions :-\r"));
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "slic_CheckDBVersions");
}

TEST_F(TillVersion, CompanyVersionIsReadOrZero)
{
    // Leaves an existing but empty table, whatever the test database held before. No row reads as
    // "0.0.0", and the 9.9.9 set next shows that the local version is reset by the same call.
    env.company->exec("CREATE TABLE IF NOT EXISTS sysdbconfig (dbversion varchar(20)); DELETE FROM sysdbconfig");
    xLocalDBVersion = QStringLiteral("9.9.9");
    EXPECT_TRUE(slic_CheckDBVersions());
    EXPECT_EQ(xCompanyDBVersion, "0.0.0");
    EXPECT_EQ(xLocalDBVersion, "0.0.0");
    env.company->exec("INSERT INTO sysdbconfig (dbversion) VALUES ('5.1.2')");
    EXPECT_TRUE(slic_CheckDBVersions());
    EXPECT_EQ(xCompanyDBVersion, "5.1.2");

    env.company->exec("DROP TABLE sysdbconfig CASCADE");
    EXPECT_THROW(slic_CheckDBVersions(), EQorError);
    // A count of one also proves that the two successful reads above showed no error.
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "900004");
    EXPECT_EQ(env.dialogs.last().field("xPrgName"), "SysLogInControl");
}

} // namespace
