// The end-of-day check, idle-lock timers and the shared business helpers.
#include "SysFuncCorvane.h"
#include "LockWait.h"
#include "TestSession.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestParams.h"
#include "platform/Launcher.h"

#include <QMutex>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <pqxx/pqxx>

using namespace qor;

namespace {

// Exercises the end-of-day check, the idle-lock look-up and the shared business helpers against a
// real company database, then reads the outcome back through SQL, return values and the x-globals.
// The fixtures pin the business date and session first, because the helpers take company, branch
// and workstation from there and not from arguments. Program starts go to the launcher registered
// here, so a test can see whether a run began without a process being created. Globals outlive a
// test, so set-up and tear-down give the ones in use a known value again.
struct RecordingLauncher : plat::Launcher {
    RecordingLauncher() { plat::SetLauncher(this); }
    // Unregisters first, so the platform layer does not keep a pointer to a destroyed object.
    ~RecordingLauncher() override { plat::SetLauncher(nullptr); }
    bool Start(const QString& program, const QStringList& arguments) override
    {
        calls << program + " " + arguments.join(' ');
        // Reports success although nothing runs, so the caller carries on as after a real start.
        return true;
    }
    QStringList calls;
};

class EndOfDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The check deals with the day before, 2024/02/29, which is also the ToDate of the period
        // inserted below.
        env.common->pinBusinessDate("2024/03/01");
        testSetSession({.co = "01", .branch = "01", .user = "ANN", .computer = "WS-07"});
        xModCode = "POS";
        env.company->exec("INSERT INTO SYSAP (CO, AP, FromDate, ToDate, APActive, APOpen) VALUES "
                          "('01', 2, '2024/02/01', '2024/02/29', 'Y', 'Y')");
    }
    // Runs after a failed assertion too, so a module code set inside a test does not leak into the
    // next one.
    void TearDown() override { xModCode = "POS"; }
    TestEnv env{[] { TestEnv::Options o; o.till = false; return o; }()};
    // Declared after env and therefore destroyed before it.
    RecordingLauncher launcher;
};

TEST_F(EndOfDay, WritesTheDaysRowOnceAndStartsTheProgram)
{
    EXPECT_TRUE(End_Of_Day_Check());
    EXPECT_EQ(xDayEndRunning, "Y");
    EXPECT_EQ(launcher.calls, QStringList{"qorEOD 01 01"});
    // In SQL one NULL makes the whole concatenation NULL, so this also shows that all five columns
    // were filled.
    EXPECT_EQ(env.company->scalar("SELECT RunDate || '|' || MonthEnd || '|' || Status || '|' || DTOMacID || '|' || DTODate "
                                  "FROM SYSEODLog"),
              "2024/02/29|Y|X|WS-07|2024/03/01")
        << "the last day of its period is a month end";
    EXPECT_FALSE(sfqor_Check_DayEnd_Progress()) << "\"X\" does not sort below \"9\"";
    env.company->exec("UPDATE SYSEODLog SET Status = '3'");   // the end-of-day program at work
    EXPECT_TRUE(sfqor_Check_DayEnd_Progress());

    // The row now exists with status 3. The answer is still true, so only xDayEndRunning and the
    // launcher tell this call from the one that started the run.
    EXPECT_TRUE(End_Of_Day_Check());
    EXPECT_EQ(launcher.calls.size(), 1) << "a row for the day, whatever its status, starts nothing";
    EXPECT_EQ(xDayEndRunning, "N");
    // The bound is exclusive: "3" counted as in progress, "9" itself does not.
    env.company->exec("UPDATE SYSEODLog SET Status = '9'");
    EXPECT_FALSE(sfqor_Check_DayEnd_Progress());
}

TEST_F(EndOfDay, ADayWithoutPeriodIsNoMonthEndAndSomeModulesNeverStart)
{
    // The day before is 2024/04/10, outside the only period in SYSAP, which ends on 2024/02/29.
    env.common->pinBusinessDate("2024/04/11");
    for (const char* mod : {"SEC", "RTN", "UTL"}) {
        xModCode = mod;
        EXPECT_TRUE(End_Of_Day_Check());
    }
    EXPECT_TRUE(launcher.calls.isEmpty());
    // No row is left behind either, so the POS call below can still create the day's row and start
    // the run.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSEODLog"), 0);
    xModCode = "POS";
    EXPECT_TRUE(End_Of_Day_Check());
    EXPECT_EQ(env.company->scalar("SELECT MonthEnd FROM SYSEODLog WHERE RunDate = '2024/04/10'"), "N");
}

TEST_F(EndOfDay, TwoWorkstationsAtOnceStartOneRun)
{
    // Another workstation has inserted the day's row but not yet committed:
    // our read finds nothing, our insert waits for theirs and then yields.
    pqxx::connection other(env.company->conninfo().toStdString());
    // Opens a transaction. Until it commits, its row is invisible to our read but already holds
    // the key our insert needs.
    pqxx::work theirs(other);
    theirs.exec("INSERT INTO SYSEODLog (CO, Branch, RunDate, Status, DTOMacID) VALUES ('01', '01', '2024/02/29', 'X', 'WS-99')");
    // The commit has to fall while our insert waits on this backend. Any earlier and our read
    // would find the row; without it our insert would wait on.
    testdb::TActWhenBlocked commit(env.company->conninfo(), other.backendpid(), [&] { theirs.commit(); });
    EXPECT_TRUE(End_Of_Day_Check());
    EXPECT_TRUE(commit.join()) << "our insert did not wait for theirs";
    EXPECT_TRUE(launcher.calls.isEmpty()) << "only the workstation whose insert made the row starts the run";
    EXPECT_EQ(xDayEndRunning, "N");
    // Joining the ids of all rows proves two things at once: there is a single row, and it is
    // theirs.
    EXPECT_EQ(env.company->scalar("SELECT string_agg(DTOMacID, ',') FROM SYSEODLog"), "WS-99");
}

TEST_F(EndOfDay, LockTimerByProgramThenGroup)
{
    xUserGroup = "CLK";
    // The program's row is required: without it a group time of 30 still gives 0. With it the
    // group's time wins over the program's, so 30 and 998 give 998. A group time of 999 gives 0,
    // and 998 shows that this is one special value and not an upper limit.
    const struct {
        const char* programRow;   // LockTime of the program's row, "" for none
        const char* groupRow;     // LockTime of the group's row, "" for none
        int expected;
    } cases[] = {
        {"", "30", 0}, {"30", "", 30}, {"30", "999", 0}, {"30", "998", 998}, {"30", "0", 0},
    };
    for (const auto& c : cases) {
        // Rows of the previous case would otherwise decide this one.
        env.company->exec("DELETE FROM SYSLockAppTimers; DELETE FROM SYSGrpLockAppTimers");
        if (*c.programRow)
            env.company->exec(QString("INSERT INTO SYSLockAppTimers (CO, Branch, PgmName, LockTime) VALUES ('01', '01', 'qorPOS', %1)").arg(c.programRow));
        if (*c.groupRow)
            env.company->exec(QString("INSERT INTO SYSGrpLockAppTimers (CO, Branch, UserGroup, PgmName, LockTime) "
                                      "VALUES ('01', '01', 'CLK', 'qorPOS', %1)").arg(c.groupRow));
        // The rows are stored under "qorPOS", so the look-up has to drop ".exe" first.
        EXPECT_EQ(sfqor_Get_LockAppTimer("qorPOS.exe"), c.expected) << c.programRow << "/" << c.groupRow;
    }
    EXPECT_EQ(sfqor_Get_LockAppTimer("qorPOS.EXE"), 0) << "an extension in capitals stays in the look-up";
}

// Gives the helpers a branch with known titles and three warehouses to choose from.
class BusinessHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.common->pinBusinessDate("2024/03/01");
        testSetSession({.co = "01", .branch = "01"});
        xCOName = "Demo Trading";
        xBRBusAddress1 = "12 Market St";
        xBRTel = "011 555";
        xDefWH = "W2";
        xParameters.clear();
        // Each warehouse leads to another slip title: W2 has an address but no image, W3 an image
        // but no address, W4 both.
        env.company->exec("INSERT INTO SysWH (CO, WH, WHName, WHAddress1, WHTel, WHImageCode) VALUES "
                          "('01', 'W2', 'North Store', '1 North Rd', '012 333', ''),"
                          "('01', 'W3', 'Blank Store', '', '013', 'LOGO3'),"
                          "('01', 'W4', 'Logo Store', '4 Rd', '014', 'LOGO4')");
    }
    void param(int no, const QString& value) { tst_SetParam("BRANCH", no, value); }
    TestEnv env{[] { TestEnv::Options o; o.till = false; return o; }()};
};

TEST_F(BusinessHelpers, SlipTitlesFromBranchOrWarehouse)
{
    const struct {
        const char* p140;
        const char* p1;      // the branch's warehouse
        const char* p148;    // image parameter
        const char* defWH;
        const char* source;
        const char* name;
        const char* image;
    } cases[] = {
        {"N", "W1", "", "W2", "N", "Demo Trading", "IMAGESMALL"},
        {"Y", "W2", "", "W2", "N", "Demo Trading", "IMAGESMALL"},
        {"Y", "W1", "", "W2", "W", "North Store", "IMAGESMALL"},
        {"Y", "W1", "BRLOGO", "W2", "W", "North Store", "BRLOGO"},
        {"Y", "W1", "BRLOGO", "W3", "N", "Demo Trading", "BRLOGO"},
        {"Y", "W1", "", "W4", "W", "Logo Store", "LOGO4"},
        {"Y", "W1", "", "W9", "N", "Demo Trading", "IMAGESMALL"},
    };
    for (const auto& c : cases) {
        xParameters.clear();
        param(140, c.p140);
        param(1, c.p1);
        param(148, c.p148);
        xDefWH = c.defWH;
        su_Get_Slip_Titles();
        EXPECT_EQ(xSlipSource, c.source) << c.defWH << " " << c.p140;
        EXPECT_EQ(xSlipName, c.name) << c.defWH;
        EXPECT_EQ(xSlipImageCode, c.image) << c.defWH;
        // The company name moves here only when the warehouse's name has taken its place in
        // xSlipName.
        EXPECT_EQ(xSlipCOName, QString(c.source) == "W" ? "Demo Trading" : "");
    }
}

TEST_F(BusinessHelpers, MemberPointsAndLevelWithinTheCompany)
{
    env.company->exec("INSERT INTO POSVIPTxan (CO, VIPNo, DrCr, Points) VALUES "
                      "('01', 7, 'D', 120), ('01', 7, 'C', 20), ('01', 7, 'X', 5), ('02', 7, 'D', 1000);"
                      "INSERT INTO POSVIPProgress (SeqNo, Description, Level, MaxLevel) VALUES "
                      "(1, 'Bronze', 0, 99), (2, 'Silver', 100, 499)");
    // 120 - 20 - 5 = 95: D adds, and both C and the unknown X subtract. The 1000 points belong to
    // company 02 and stay out.
    EXPECT_EQ(su_SumMemberPoints(7), 95);
    // 95 lies within 0 to 99, so Bronze.
    EXPECT_EQ(sfqor_Get_VIPMember_Level(7), "Bronze");
    EXPECT_EQ(su_SumMemberPoints(8), 0);
    // A marker value, to show below which slots the level look-up writes.
    xRetInt[5] = 55;
    env.company->exec("INSERT INTO POSVIPTxan (CO, VIPNo, DrCr, Points) VALUES ('01', 9, 'C', 10)");
    // A balance of -10 lies below the lowest level, so there is no description, but the balance
    // itself is still returned in slot 4.
    EXPECT_EQ(sfqor_Get_VIPMember_Level(9), "");
    EXPECT_EQ(xRetInt[1], 0);
    EXPECT_EQ(xRetInt[3], 0);
    EXPECT_EQ(xRetInt[4], -10);
    EXPECT_EQ(xRetInt[5], 55) << "slots past 4 are left alone";
}

TEST_F(BusinessHelpers, OfflineGroupUniqueCodeAndColumnDescriptions)
{
    EXPECT_FALSE(sfqor_Check_OTL_Group());
    env.company->exec("INSERT INTO SYSUserGroup (CO, UserGroup) VALUES ('01', 'OTL')");
    EXPECT_TRUE(sfqor_Check_OTL_Group());

    // With 2024/03/01 the code is 6105621234 plus two random digits: the text's characters, the
    // day of the year (31 + 29 + 1 = 61) and the year are interleaved.
    const QString code = sfqor_MakeUniqueCode("12345");
    EXPECT_EQ(code.size(), 12);
    EXPECT_TRUE(code.startsWith("6"));
    // day 061 of 2024, the text's first, last, second and third characters
    EXPECT_EQ(QString(code[1]) + code[3] + code[5] + code[8], "1523");
    EXPECT_EQ(QString(code[2]) + code[4] + code[6], "061");
    EXPECT_EQ(QString(code[7]) + code[9], "24");
    const int rnd = code.right(2).toInt();
    // From 11 to 98 the random part has two digits, which keeps the length fixed.
    EXPECT_TRUE(rnd >= 11 && rnd <= 98);
    // "7" is both first and last character; the second and third are missing, so 12 - 2 = 10.
    EXPECT_EQ(sfqor_MakeUniqueCode("7").size(), 10) << "missing characters are simply absent";

    env.company->exec("COMMENT ON COLUMN SysWH.WHName IS 'Warehouse name'");
    // PostgreSQL stores unquoted names in lower case, so the look-up has to bridge the difference
    // from "SysWH".
    EXPECT_EQ(sfqor_GetColDesc("SysWH", "WHName"), "Warehouse name");
    EXPECT_EQ(sfqor_GetColDesc("SysWH", "WHTel"), "");
    // The quote must stay part of the name looked for; the count below shows that the table and
    // its three rows are still there.
    EXPECT_EQ(sfqor_GetColDesc("NoSuchTable'; DROP TABLE SysWH; --", "x"), "");
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SysWH"), 3);
}

TEST(WorkGrids, TwoHiddenGridsWithTheirHeaders)
{
    sfqor_CreateWorkGrids();
    // Stops the test on null, since the next lines dereference the grid.
    ASSERT_NE(xGridCCY, nullptr);
    EXPECT_EQ(xGridCCY->columnCount(), 10);
    EXPECT_EQ(xGridCCY->horizontalHeaderItem(8)->text(), "CCYRate");
    EXPECT_EQ(xGridTrigStats->columnCount(), 3);
    EXPECT_EQ(xGridTrigStats->horizontalHeaderItem(2)->text(), "Failed");
    EXPECT_FALSE(xGridCCY->isVisible());
}

} // namespace
