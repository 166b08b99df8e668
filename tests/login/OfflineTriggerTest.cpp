// The offline-till trigger queue: one row per offline till of a branch, or of
// every branch that is not the head office, each branch's rows in one
// transaction; the checks; the caller's own batch; failures reported.
#include "SysFuncGlobal.h"
#include "TestSession.h"
#include "SysOTLTriggers.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Drives the trigger-queue routines against a seeded database and reads back the SVRTrig rows they
// leave. A test sets the otl globals and calls otltrig_Create_Triggers, which writes the rows
// itself, or otltrig_Add_Triggers, which only appends the inserts to the batch in xSQLMemo1 for
// the caller to run with qor_ExecSQL. The globals outlive a test, so SetUp resets them through
// otltrig_Initialise before filling in a valid request, and TearDown empties the session names and
// the batch.
class OfflineTriggers : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.company->loadSeed("company.sql");   // company "01" with its head office "01"
        env.common->pinBusinessDate("2024/03/15");
        // The tills go in out of order (005, 001, 003, 002) so that sorting shows. Till 003 is 'N'
        // and 004 is NULL, so neither counts as offline; 009 belongs to the head office and 006 to
        // another company with the same branch code. Company 01, branch 02 must therefore give
        // 001, 002, 005.
        env.company->exec(
            "INSERT INTO SYSBranch (CO, Branch, BRName, TradingBranch, BranchCategory, BranchType) VALUES "
            " ('01', '02', 'North', 'Y', 'R', 'R'), ('01', '03', 'Depot', 'N', 'T', 'R'),"
            " ('01', '04', 'South', 'N', 'R', 'R'), ('02', '02', 'Other Co', 'Y', 'R', 'R');"
            "INSERT INTO POSTillMaster (CO, Branch, TillNo, OffLineTill) VALUES "
            " ('01', '02', '005', 'Y'), ('01', '02', '001', 'Y'), ('01', '02', '003', 'N'), ('01', '02', '002', 'Y'),"
            " ('01', '02', '004', NULL), ('01', '01', '009', 'Y'), ('01', '04', '007', 'Y'), ('02', '02', '006', 'Y')");
        testSetSession({.user = "SUPER", .computer = "BACKOFFICE-1"});
        // The reset comes first, or it could undo the three values set after it. The transaction
        // type is left to it: no test assigns one, yet the rows carry OTLSVR.
        otltrig_Initialise();
        otlCO = "01";
        otlBranch = "02";
        otlSubAccount = "POSTIL";
    }
    void TearDown() override
    {
        xUserCode.clear();
        xComputerName.clear();
        xSQLMemo1.Clear();
    }
    // The rows written, in the order they were inserted.
    QString rows(const QString& columns = "Branch || ':' || TillNo")
    {
        // RecID gives the order of insertion. The columns argument is pasted in as an SQL
        // expression, and over an empty table string_agg yields NULL, which the tests compare as
        // "".
        return env.company->scalar("SELECT string_agg(" + columns + ", ',' ORDER BY RecID) FROM SVRTrig");
    }
    // How many transactions wrote the rows.
    int transactions() { return env.company->count("SELECT count(DISTINCT xmin::text) FROM SVRTrig"); }

    TestEnv env;
};

TEST_F(OfflineTriggers, OneRowPerOfflineTillOfTheBranchInTillOrderAndOneTransaction)
{
    otlStockCode = "002";
    // The apostrophe would end the literal if it were not doubled, and the semicolon in the next
    // value would cut the statement if a batch were split at semicolons.
    otlDescription1 = "O'Brien's till";
    otlText1 = "a;b";
    otlRetryCnt = 0;
    ASSERT_TRUE(otltrig_Create_Triggers()) << xErrMessage.toStdString();

    EXPECT_EQ(rows(), "02:001,02:002,02:005") << "offline tills only, of this company and branch, in till order";
    EXPECT_EQ(transactions(), 1);
    EXPECT_EQ(rows("Text3"), "001,002,005");
    // DISTINCT folds the three rows into one string only if they agree in all these columns.
    // concat_ws skips NULLs, so the three closing bars also prove that ProcessDate, ReturnMsg and
    // SAPKey are empty strings and not NULL.
    EXPECT_EQ(env.company->scalar(
                  "SELECT string_agg(DISTINCT concat_ws('|', Status, CO, TxTp, StockCode, Description1, SubAccount, "
                  "Text1, RetryCnt, CreateDate, CreateUser, CreateMacID, ProcessDate, ReturnMsg, SAPKey), ',') "
                  "FROM SVRTrig"),
              "0|01|OTLSVR|002|O'Brien's till|POSTIL|a;b|0|2024/03/15|SUPER|BACKOFFICE-1|||");
    // The time comes from the clock, so only its shape can be checked.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SVRTrig WHERE CreateTime ~ '^\\d\\d:\\d\\d:\\d\\d$'"), 3);
    EXPECT_EQ(env.dialogs.shown.size(), 0);
    EXPECT_EQ(xSQLMemo1.Count(), 0);
}

TEST_F(OfflineTriggers, TheInsertQuotesEveryValue)
{
    otlDescription1 = "O'Brien";
    otlRetryCnt = 3;
    // Only the statement's text is built here; nothing is run. The retry count comes last and is
    // quoted like the texts.
    const QString sql = otltrig_InsertSQL("02", "001", "2024/03/15", "10:00:00");
    EXPECT_TRUE(sql.startsWith("INSERT INTO SVRTrig ( Status,CO,Branch,TxTp,")) << sql.toStdString();
    EXPECT_TRUE(sql.contains("'O''Brien'")) << sql.toStdString();
    EXPECT_TRUE(sql.endsWith(",'3')")) << sql.toStdString();
}

TEST_F(OfflineTriggers, AllBranchesSkipsTheHeadOfficeAndWritesEachBranchByItself)
{
    // A branch without a category is no head office: its tills hear too.
    env.company->exec("INSERT INTO SYSBranch (CO, Branch, BRName, TradingBranch, BranchCategory, BranchType) VALUES"
                      " ('01', '05', 'West', 'Y', NULL, 'R');"
                      "INSERT INTO POSTillMaster (CO, Branch, TillNo, OffLineTill) VALUES ('01', '05', '008', 'Y')");
    // With the all-branches flag a blank branch is accepted; without it the same blank is refused
    // as "Branch Code is Blank".
    otlBranch.clear();
    otlAllBranches = "Y";
    otlSubAccount = "POSCAS";
    ASSERT_TRUE(otltrig_Create_Triggers()) << xErrMessage.toStdString();
    // "01" is the head office; "03" has no offline till and is passed over.
    EXPECT_EQ(rows(), "02:001,02:002,02:005,04:007,05:008");
    // One transaction each for branches 02, 04 and 05. Branch 04 counts although its TradingBranch
    // is 'N'.
    EXPECT_EQ(transactions(), 3);
    EXPECT_EQ(env.dialogs.shown.size(), 0);

    // a company without branches other than the head office writes nothing and is no failure
    env.company->exec("DELETE FROM SVRTrig");
    otlCO = "09";
    EXPECT_TRUE(otltrig_Create_Triggers());
    EXPECT_EQ(otlErrorMsg, "NO Branch Records FOUND");
    EXPECT_EQ(rows(), "");
}

TEST_F(OfflineTriggers, AFailedCheckWritesNothing)
{
    const struct {
        const char* name;
        std::function<void()> change;
        const char* message;
    } cases[] = {
        {"blank company", [] { otlCO = "  "; }, "Company Code is Blank"},
        {"blank branch", [] { otlBranch = " "; }, "Branch Code is Blank"},
        {"blank transaction type", [] { otlTxTp.clear(); }, "Transaction Type is Blank"},
        {"blank action", [] { otlSubAccount = " "; }, "Sub-Account Transaction Action CANNOT be Blank"},
        {"blank company before blank action", [] { otlCO.clear(); otlSubAccount.clear(); }, "Company Code is Blank"},
    };
    // Each round starts from a valid request, so only the changed field can cause the refusal.
    // With two blanks the company is reported first. Both entry points must refuse alike and leave
    // neither a row nor a queued statement.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        otltrig_Initialise();
        otlCO = "01";
        otlBranch = "02";
        otlSubAccount = "POSVCA";
        c.change();
        xErrMessage.clear();
        EXPECT_FALSE(otltrig_Create_Triggers());
        EXPECT_EQ(xErrMessage, c.message);
        EXPECT_FALSE(otltrig_Add_Triggers());
        EXPECT_EQ(xErrMessage, c.message);
        EXPECT_EQ(rows(), "");
        EXPECT_EQ(xSQLMemo1.Count(), 0);
    }
}

TEST_F(OfflineTriggers, TheCallersQueuedStatementsAreKept)
{
    sg_AddSQL("UPDATE POSTillMaster SET Name = 'Front' WHERE TillNo = '001'", "NEW");
    // The copy is taken before the call, because creating triggers has to put the shared batch
    // back as it was.
    const QStringList queued = xSQLMemo1.Lines;
    ASSERT_TRUE(otltrig_Create_Triggers());
    EXPECT_EQ(rows(), "02:001,02:002,02:005");
    EXPECT_EQ(xSQLMemo1.Lines, queued) << "put back, not run and not dropped";
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSTillMaster WHERE Name = 'Front'"), 0);
}

TEST_F(OfflineTriggers, TheCallersChangeAndItsTriggersCommitTogether)
{
    sg_AddSQL("UPDATE POSTillMaster SET Name = 'Front' WHERE CO = '01' AND Branch = '02' AND TillNo = '001'", "NEW");
    otlStockCode = "001";
    ASSERT_TRUE(otltrig_Add_Triggers());
    EXPECT_EQ(rows(), "") << "nothing runs until the caller runs its batch";
    // The caller's update plus one insert each for tills 001, 002 and 005.
    EXPECT_EQ(xSQLMemo1.Count(), 4);
    ASSERT_TRUE(env.qData.qor_ExecSQL(1));
    EXPECT_EQ(rows(), "02:001,02:002,02:005");
    // The ids of the queue rows and of the changed till are pooled; a single distinct value means
    // one commit covered both tables.
    EXPECT_EQ(env.company->count("SELECT count(DISTINCT t.xmin::text) FROM (SELECT xmin FROM SVRTrig UNION ALL "
                                 "SELECT xmin FROM POSTillMaster WHERE Name = 'Front') t"),
              1);

    // when the caller's change fails, its triggers are not left behind
    env.company->exec("DELETE FROM SVRTrig");
    // The refused update stands ahead of the inserts in the batch, so an empty queue shows that
    // the inserts did not go through without it.
    sg_AddSQL("UPDATE POSTillMaster SET CashupNo = 'x' WHERE TillNo = '001'", "NEW");
    ASSERT_TRUE(otltrig_Add_Triggers());
    EXPECT_FALSE(env.qData.qor_ExecSQL(1));
    EXPECT_EQ(rows(), "");
    EXPECT_EQ(env.dialogs.count("MESSAGEBOX"), 1);
}

TEST_F(OfflineTriggers, AFailedWriteIsReportedAndTheOtherBranchesAreStillWritten)
{
    env.company->exec("CREATE FUNCTION refuse_north() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      " IF NEW.Branch = '02' THEN RAISE EXCEPTION 'queue of branch 02 is full'; END IF; "
                      " RETURN NEW; END $$;"
                      "CREATE TRIGGER refuse_north BEFORE INSERT ON SVRTrig FOR EACH ROW EXECUTE FUNCTION refuse_north()");
    // otlBranch still holds "02" from SetUp; the flag overrides it, since branch 04 is reached
    // too.
    otlAllBranches = "Y";
    xErrMessage.clear();
    // False here does not mean that nothing was written: branches committed on their own stay.
    EXPECT_FALSE(otltrig_Create_Triggers());
    EXPECT_EQ(rows(), "04:007") << "branch 02's batch rolled back whole; branch 04 written";
    EXPECT_TRUE(xErrMessage.contains("Branch 02")) << xErrMessage.toStdString();
    ASSERT_EQ(env.dialogs.count("MESSAGEBOX"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("queue of branch 02 is full"));

    // in the caller's batch a failed read leaves the caller's statements alone
    env.dialogs.shown.clear();
    // Renaming the column makes the read of the tills fail, before any insert is built.
    env.company->exec("ALTER TABLE POSTillMaster RENAME COLUMN OffLineTill TO OffLine");
    otlAllBranches = "N";
    sg_AddSQL("UPDATE POSTillMaster SET Name = 'Front' WHERE TillNo = '001'", "NEW");
    const QStringList queued = xSQLMemo1.Lines;
    EXPECT_FALSE(otltrig_Add_Triggers());
    EXPECT_EQ(xSQLMemo1.Lines, queued);
    EXPECT_TRUE(xErrMessage.startsWith("SQL Error on Table: POSTillMaster :-")) << xErrMessage.toStdString();
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "otltrig_Read_Offline_Tills");
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "999999");

    // Creating must also restore the caller's batch when it stops at the failed read.
    EXPECT_FALSE(otltrig_Create_Triggers()) << "a read that failed is no success either";
    EXPECT_EQ(xSQLMemo1.Lines, queued);
}

} // namespace
