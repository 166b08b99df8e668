// The day-end log: the list of runs of the session's branch up to today, the
// single-run screen, and deleting a run (confirmed, guarded by a right, never
// a running one).
#include "SysAdmin.h"
#include "TestSession.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "forms/QOR126.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Without the variable nothing is drawn. The result of save() is ignored, so a picture that cannot
// be written does not fail the test.
void keepShot(QWidget* w, const QString& name)
{
    // Set CORVANE_SCREENSHOTS to keep the picture.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + ".png"));
}

// Seven runs are seeded, but only four belong on the list of company 01, branch 02 on the pinned
// day, 2024/05/10. The other three are one of the next day, one of branch 03 and one of company
// 02.
class DayEndLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        testSetSession({.co = "01", .branch = "02", .user = "SUPER"});
        env.common->pinBusinessDate("2024/05/10");
        seed();
    }
    // The DELETE comes first so that the function can be called again within a test: each case of
    // the deletion test then starts from the same seven runs. The statuses cover completed,
    // running, blank, E and X.
    void seed()
    {
        env.company->exec(
            "DELETE FROM SYSEODLog;"
            "INSERT INTO SYSEODLog (CO, Branch, RunDate, MonthEnd, StartDate, StartTime, EndDate, EndTime, Status, "
            " LogData, DTODate, DTOTime, DTOUser, DTOMacID) VALUES "
            " ('01', '02', '2024/05/08', 'N', '2024/05/08', '20:00:00', '2024/05/08', '20:30:00', '9', 'all done',"
            "  '2024/05/08', '20:00:00', 'ANNA', 'PC-01'),"
            " ('01', '02', '2024/04/30', 'Y', '2024/04/30', '21:00:00', '', '', '1', 'busy', '', '', '', ''),"
            " ('01', '02', '2024/05/09', 'N', '', '', '', '', '', '', '', '', '', ''),"
            " ('01', '02', '2024/05/10', 'N', '', '', '', '', 'E', 'failed', '', '', '', ''),"
            " ('01', '02', '2024/05/11', 'N', '', '', '', '', 'X', '', '', '', '', ''),"
            " ('01', '03', '2024/05/07', 'N', '', '', '', '', '9', '', '', '', '', ''),"
            " ('02', '02', '2024/05/06', 'N', '', '', '', '', '9', '', '', '', '', '')");
    }
    // Session values, access rules and the SQL memo are globals, so they are emptied to keep one
    // test's rights or branch out of the next.
    void TearDown() override
    {
        xCO.clear();
        xBranch.clear();
        xUserCode.clear();
        xAccessRules.clear();
        xSQLMemo1.Clear();
    }
    // The list's rows as "run date|status text".
    static QStringList rows(const TfrmQOR126& f)
    {
        QStringList out;
        for (int r = 0; r < f.grdRuns->RecordCount(); ++r)
            out << f.grdRuns->SourceText(r, "RunDate") + "|" + f.grdRuns->SourceText(r, "StatusText");
        return out;
    }
    // Looks only in company 01. count() hands back the first value of the query, so here it yields
    // the record number and not a number of rows.
    int recID(const QString& runDate, const QString& branch = "02")
    {
        return env.company->count("SELECT RecID FROM SYSEODLog WHERE CO = '01' AND Branch = '" + branch +
                                  "' AND RunDate = '" + runDate + "'");
    }
    TestEnv env;
};

// The two forms of the text differ only for a status without a text of its own: for "E" the list
// shows the raw code, the single run shows nothing.
TEST(DayEndStatus, TextsOfTheListAndTheSingleRun)
{
    const struct {
        const char* status;
        const char* list;
        const char* single;
    } cases[] = {{"X", "Pending Start", "Pending Start"}, {"", "Pending Start", "Pending Start"},
                 {"0", "Pending Start", "Pending Start"}, {"1", "Running...", "Running..."},
                 {"9", "Completed", "Completed"},         {"E", "E", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(eod_StatusText(c.status, true), c.list);
        EXPECT_EQ(eod_StatusText(c.status, false), c.single);
    }
}

// The run of 2024/05/11 is missing because it lies after the pinned day. The E run of that day
// itself is kept, so the limit includes today.
TEST_F(DayEndLog, ListsTheBranchsRunsUpToTodayNewestFirst)
{
    TfrmQOR126 f;
    f.show();
    EXPECT_EQ(rows(f), (QStringList{"2024/05/10|E", "2024/05/09|Pending Start", "2024/05/08|Completed",
                                    "2024/04/30|Running..."}));
    EXPECT_EQ(env.dialogs.shown.size(), 0);
    keepShot(&f, "QOR126");

    // after a switch to another branch, the list opened again shows that branch
    testSwitchSession({.branch = "03"});
    TfrmQOR126 other;
    other.show();
    EXPECT_EQ(rows(other), QStringList{"2024/05/07|Completed"});
}

// The failed run has an empty status here, while its log text still shows. Opening by record
// number also works for a run without start or end times.
TEST_F(DayEndLog, TheSingleRunShowsItsFieldsAndLog)
{
    const struct {
        const char* runDate;
        const char* status;
        bool monthEnd;
        const char* log;
    } cases[] = {{"2024/05/08", "Completed", false, "all done"},
                 {"2024/04/30", "Running...", true, "busy"},
                 {"2024/05/09", "Pending Start", false, ""},
                 {"2024/05/10", "", false, "failed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runDate);
        TfrmQOR126A f;
        f.xRecID = recID(c.runDate);
        f.show();
        EXPECT_EQ(f.edRunDate->text(), c.runDate);
        EXPECT_EQ(f.edStatus->text(), c.status);
        EXPECT_EQ(f.chkMonthEnd->isChecked(), c.monthEnd);
        EXPECT_EQ(f.memLog->toPlainText(), c.log);
        if (QString(c.runDate) == "2024/05/08") {
            EXPECT_EQ(f.edStartTime->text(), "20:00:00");
            EXPECT_EQ(f.edEndTime->text(), "20:30:00");
            EXPECT_EQ(f.edDTOUser->text(), "ANNA");
            EXPECT_EQ(f.edDTOMacID->text(), "PC-01");
            keepShot(&f, "QOR126A");
        }
    }
}

// Row 2 of the list, counted from 0, is 2024/05/08. The test dialog host records the request in
// place of opening the screen, so the record number passed on can be checked.
TEST_F(DayEndLog, ViewLogsOpensTheFocusedRun)
{
    TfrmQOR126 f;
    f.show();
    f.activateWindow();
    // The key has to reach the grid of an active window, so the test waits for activation and
    // stops here if it does not come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(f.grdRuns->SetCurrentSourceRow(2));
    QTest::keyClick(f.grdRuns->View(), Qt::Key_F2);
    ASSERT_EQ(env.dialogs.count("QOR126A"), 1);
    EXPECT_EQ(env.dialogs.last().field("xRecID").toInt(), recID("2024/05/08"));
}

// The right is checked before the confirmation. "Y" goes straight on, "S" asks for a supervisor
// through CMN900 first, and "N" ends with a SECURITY message. A running run is refused with a
// message box and no question.
TEST_F(DayEndLog, DeletingARunNeedsTheRightAConfirmationAndANonRunningRun)
{
    const struct {
        const char* name;
        const char* right;        // the user's value of the delete right
        const char* runDate;      // the focused run
        // Answers are used in the order the dialogs appear: for "S" the first goes to the
        // supervisor dialog and the second to the confirmation. The YES queued for the running run
        // must stay unused.
        QStringList answers;      // over-ride, confirmation
        const char* asked;        // the dialog shown first
        int questions;            // confirmations asked
        bool deleted;
    } cases[] = {
        {"with the right and Yes", "Y", "2024/05/09", {"YES"}, "YESNO", 1, true},
        {"with the right and No", "Y", "2024/05/09", {"NO"}, "YESNO", 1, false},
        {"supervisor grants", "S", "2024/05/10", {"OK", "YES"}, "CMN900", 1, true},
        {"supervisor refuses", "S", "2024/05/10", {"CANCEL"}, "CMN900", 0, false},
        {"no right", "N", "2024/05/09", {}, "SECURITY", 0, false},
        {"a running run", "Y", "2024/04/30", {"YES"}, "MESSAGEBOX", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        xAccessRules = {{"POS", kDayEndDeleteRight, c.right, ""}};
        // The case before may have deleted a run, so the table is filled again before the counts
        // and the record number are taken.
        seed();
        const int before = env.company->count("SELECT count(*) FROM SYSEODLog");
        // Read before the key press, because a deleted run can no longer be looked up by its date.
        const int id = recID(c.runDate);
        TfrmQOR126 f;
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        for (int r = 0; r < f.grdRuns->RecordCount(); ++r)
            if (f.grdRuns->SourceText(r, "RunDate") == c.runDate)
                f.grdRuns->SetCurrentSourceRow(r);
        // Clears what was recorded so far, so that shown[0] is the first dialog caused by this key
        // press.
        env.dialogs.shown.clear();
        env.dialogs.answers = c.answers;
        QTest::keyClick(f.grdRuns->View(), Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_FALSE(env.dialogs.shown.isEmpty());
        EXPECT_EQ(env.dialogs.shown[0].Kind, c.asked);
        EXPECT_EQ(env.dialogs.count("YESNO"), c.questions);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSEODLog WHERE RecID = " + QString::number(id)),
                  c.deleted ? 0 : 1);
        // Together with the check by record number this shows that exactly the focused run went: 7
        // runs become 6, and no other row is touched.
        EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSEODLog"), before - (c.deleted ? 1 : 0));
        EXPECT_EQ(f.grdRuns->RecordCount(), 4 - (c.deleted ? 1 : 0)) << "the list is read again";
    }
}

// The user holds the delete right, so the silence comes from the missing row and not from a
// refusal. All seven runs of the other branches and companies stay.
TEST_F(DayEndLog, CtrlDelOnAnEmptyListDoesNothing)
{
    testSwitchSession({.branch = "09"});
    xAccessRules = {{"POS", kDayEndDeleteRight, "Y", ""}};
    TfrmQOR126 f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(f.grdRuns->RecordCount(), 0);
    QTest::keyClick(f.grdRuns->View(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(env.dialogs.shown.size(), 0);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSEODLog"), 7);
}

// Each form reports its own failed read once and names its own routine; the number of errors adds
// up over both forms.
TEST_F(DayEndLog, FailedReadsAreReportedWithTheirRoutine)
{
    env.company->exec("ALTER TABLE SYSEODLog RENAME COLUMN RunDate TO RunDay");
    TfrmQOR126 f;
    f.show();
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "BuildGrid");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: SysEODLog :-\r"));
    // Renaming the whole table makes the read by record number fail as well, whichever columns it
    // uses.
    env.company->exec("ALTER TABLE SYSEODLog RENAME TO SYSEODLogGone");
    TfrmQOR126A run;
    run.xRecID = 1;
    run.show();
    ASSERT_EQ(env.dialogs.count("ERROR"), 2);
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "ExtractData");
    // A failed read does not close the single-run screen; it stays open after the error.
    EXPECT_TRUE(run.isVisible());
}

} // namespace
