// The salesrep commission screens offscreen: the run screen's presets,
// checks and generation, the run list, run views side by side, the columns
// hidden by the user's rights, deleting a run with its audit row, and the
// commission report of one run written to PDF.
#include "REP000.h"
#include "RepSys.h"
#include "SalesCommTestSupport.h"
#include "SysAnaScreens.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysLoadParams.h"
#include "SysMDI.h"
#include "SysReport.h"
#include "SysReportEngine.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/POS050.h"
#include "forms/POS050A.h"
#include "forms/POS050B.h"
#include "PdfText.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;
using namespace scmtest;

namespace {

// The picture is an extra for people to look at: an unset or empty variable skips it, and a failed
// save does not fail the test.
void keepShot(QWidget* w, const QString& name)
{
    // Set CORVANE_SCREENSHOTS to keep the picture.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + ".png"));
}

// Works on globals: the POS parameters, the two viewing rights and the slot that passes a run
// number from the list to a view. SetUp puts them into a known state and TearDown restores or
// clears them, so the tests do not depend on their order.
class SalesCommScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pins the business date in the common database. The run screen's date presets do not
        // follow it; they are compared with the computer's own date.
        env.common->pinBusinessDate("2024/06/10");
        seed(*env.company, standardFixture());
        // TearDown reads this list back by position, so the order here and the indexes there must
        // change together.
        saved = {xParmPOS[1], xParmPOS[2], xParmPOS[3], xAllowViewCost, xAllowViewProfit};
        xAllowViewCost = "Y";
        xAllowViewProfit = "Y";
        // Slot 1 carries the run number from the list to a view. A number left over from another
        // test would make a view open on the wrong run.
        xRetInt[1] = 0;
    }
    void TearDown() override
    {
        xParmPOS[1] = saved[0];
        xParmPOS[2] = saved[1];
        xParmPOS[3] = saved[2];
        xAllowViewCost = saved[3];
        xAllowViewProfit = saved[4];
        xRetInt[1] = 0;
        xSQLMemo1.Clear();
    }
    // Saves a run over a period and answers its number.
    int run(const QString& from, const QString& to, const QString& headGroup = "*ALL*")
    {
        // Goes straight to the processing function, without the run screen or its question. The
        // inputs are those of mayRun, with just the period and the head group replaced.
        TSalesCommInput in = mayRun(headGroup);
        in.FromDate = from;
        in.ToDate = to;
        const TSalesCommOutcome out = scm_Process(in);
        // An EXPECT and not an ASSERT, since the function returns a value. A failed save is
        // recorded and the test goes on with the number it got.
        EXPECT_TRUE(out.Saved);
        return out.ComNo;
    }
    // Reads by field name and source row, so the result does not depend on how the columns are
    // arranged on the screen.
    static QStringList column(const TSysGrid* g, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < g->RecordCount(); ++r)
            out << g->SourceText(r, field);
        return out;
    }

    TestEnv env;
    TestSession session{TestSessionValues{}};
    QStringList saved;
};

TEST_F(SalesCommScreens, RunScreenPresetsItsInputsFromThePosParameters)
{
    // p1 to p3 go into POS parameters 1 to 3 and preset the base limit, the target rate and the
    // below-target rate. Text that is no plain number gives 0.00; this includes "1,000", whose
    // comma is not read as a thousands separator.
    const struct {
        const char* p1;
        const char* p2;
        const char* p3;
        const char* base;
        const char* target;
        const char* below;
    } cases[] = {
        {"5000", "5", "2.5", "5000.00", "5.00", "2.50"},
        {"", "abc", " ", "0.00", "0.00", "0.00"},
        {"1,000", "7", "", "0.00", "7.00", "0.00"},
    };
    const QDate today = QDate::currentDate();
    // The presets cover the whole current month. The last day is found as the first plus one month
    // less one day: 2024/02/01 becomes 2024/03/01 and then 2024/02/29, so leap years need no
    // special case.
    const QDate first(today.year(), today.month(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p1);
        xParmPOS[1] = c.p1;
        xParmPOS[2] = c.p2;
        xParmPOS[3] = c.p3;
        TfrmPOS050A f;
        f.show();
        EXPECT_EQ(f.edBaseLimit->text(), c.base);
        EXPECT_EQ(f.edTargetComm->text(), c.target);
        EXPECT_EQ(f.edBelowTargetComm->text(), c.below);
        // The base GP is expected at 0.00 in all three cases, whatever the parameters hold.
        EXPECT_EQ(f.edBaseGP->text(), "0.00");
        EXPECT_EQ(f.edFromDate->text(), first.toString("yyyy/MM/dd"));
        EXPECT_EQ(f.edToDate->text(), first.addMonths(1).addDays(-1).toString("yyyy/MM/dd"));
        EXPECT_EQ(f.focusWidget(), f.edFromDate);
    }
}

TEST_F(SalesCommScreens, RunScreenListsHeadGroupsWithNoneChosen)
{
    {
        TfrmPOS050A f;
        f.show();
        QStringList items;
        for (int i = 0; i < f.cmbCategory0->count(); ++i)
            items << f.cmbCategory0->itemText(i);
        EXPECT_EQ(items, (QStringList{"*ALL* - All Head Groups", "FD - Food", "HW - Hardware"}));
        // With nothing chosen, ReadInput gives an empty head group and not "*ALL*", so the user
        // has to choose before the two can be told apart.
        EXPECT_EQ(f.cmbCategory0->currentIndex(), -1);
        EXPECT_EQ(f.ReadInput().HeadGroup, "");
        // The list shows code and name together, but ReadInput returns just the code: "FD - Food"
        // gives "FD".
        f.cmbCategory0->setCurrentIndex(1);
        EXPECT_EQ(f.ReadInput().HeadGroup, "FD");
        f.cmbCategory0->setCurrentIndex(0);
        EXPECT_EQ(f.ReadInput().HeadGroup, "*ALL*");
        keepShot(&f, "POS050A");
    }
    // A company without head groups: an empty list, without "*ALL*".
    env.company->exec("DELETE FROM STKCATEGORY0");
    // A new screen is needed, as the first one had filled its list before the head groups were
    // deleted.
    TfrmPOS050A f;
    f.show();
    EXPECT_EQ(f.cmbCategory0->count(), 0);
    EXPECT_EQ(f.ReadInput().HeadGroup, "");
}

TEST_F(SalesCommScreens, RunScreenChecksAsksThenGeneratesAndCloses)
{
    xParmPOS[1] = "5000";
    xParmPOS[2] = "5";
    // Left empty on purpose: the below-target rate is then preset to 0.00, which is the check that
    // fails first further down.
    xParmPOS[3] = "";
    TfrmPOS050A f;
    f.show();
    f.edFromDate->setText("2024/05/01");
    f.edToDate->setText("2024/05/31");
    f.edBaseGP->setText("20");
    // Enter in a date edit moves on and generates nothing
    QTest::keyClick(f.edFromDate, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.edToDate);
    QTest::keyClick(f.edToDate, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.edBaseLimit);
    EXPECT_TRUE(f.isVisible());

    // the first failing check: the status panel and the focus
    f.Generate();
    // A failed check puts its text in the status panel and the focus in the edit at fault. The
    // Begin Process question must not come up until the checks pass.
    EXPECT_EQ(xStatusText[1], "Below Target Commission Percentage Cannot be Zero");
    EXPECT_EQ(xStatusKind[1], "Error");
    EXPECT_EQ(f.focusWidget(), f.edBelowTargetComm);
    EXPECT_EQ(env.dialogs.count("YESNO"), 0);

    f.edBelowTargetComm->setText("2");
    // A head group is chosen as well, since the screen opens with none, so that Generate can reach
    // its question.
    f.cmbCategory0->setCurrentIndex(0);
    env.dialogs.answers = {"NO"};
    f.Generate();
    ASSERT_EQ(env.dialogs.count("YESNO"), 1);
    EXPECT_EQ(env.dialogs.last().field("xTitle"), "Commissions");
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rBegin Process ?");
    EXPECT_TRUE(f.isVisible());
    // Answering NO leaves the screen open and writes no header, so the same screen can generate
    // later.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCommissionHdr"), 0);

    env.dialogs.answers = {"YES"};
    f.Generate();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The run number is available on the closed screen. It is 1 because this is the first run
    // saved in the fresh database.
    EXPECT_EQ(f.SavedComNo, 1);
    EXPECT_EQ(savedReps(1).size(), 3);
    // The header keeps the rates the run was made with, so later changes to the POS parameters do
    // not alter them.
    EXPECT_EQ(env.company->scalar("SELECT BaseLimit || ' ' || TargetComm || ' ' || BelowTargetComm || ' ' || BaseGP"
                                  " FROM PosCommissionHdr WHERE ComNo = 1"),
              "5000 5 2 20");
}

TEST_F(SalesCommScreens, TheListShowsTheBranchsRunsNewestFirst)
{
    TfrmPOS050 empty;
    empty.show();
    EXPECT_EQ(empty.grdRuns->RecordCount(), 0);
    // An empty list: View/Update, Delete and Print Report do nothing.
    empty.ViewRun();
    empty.DeleteRun();
    empty.PrintReport();
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
    EXPECT_EQ(xRetInt[1], 0);

    run("2024/05/01", "2024/05/31");
    run("2024/06/01", "2024/06/30");
    // A run of branch 02 with a higher number. It would come first in the list if the branch were
    // left out of the read.
    env.company->exec("INSERT INTO PosCommissionHdr (CO, Branch, ComNo, FromDate) VALUES ('01', '02', 7, 'x')");
    TfrmPOS050 f;
    f.show();
    EXPECT_EQ(column(f.grdRuns, "ComNo"), (QStringList{"2", "1"}));
    EXPECT_EQ(column(f.grdRuns, "FromDate"), (QStringList{"2024/06/01", "2024/05/01"}));
    // Collects the captions from left to right as the user sees them and leaves hidden columns
    // out, so both order and visibility are checked.
    QStringList shown;
    for (int c : f.grdRuns->VisualOrder())
        if (f.grdRuns->ColumnVisible(c))
            shown << f.grdRuns->Column(c).Caption;
    EXPECT_EQ(shown, (QStringList{"Commission No.", "From Date", "To Date", "Base Limit", "SalesExcl", "DTODate",
                                  "DTOUser"}));
    keepShot(&f, "POS050");

    // Add opens the run screen and reads the list again afterwards.
    run("2024/04/01", "2024/04/30");
    // The dialog is just recorded here and generates nothing, so the run saved on the line above
    // stands in for its work. April gets number 3 and comes first: the list goes by run number,
    // not by period.
    f.AddRun();
    EXPECT_EQ(env.dialogs.count("POS050A"), 1);
    EXPECT_EQ(column(f.grdRuns, "ComNo"), (QStringList{"3", "2", "1"}));
}

TEST_F(SalesCommScreens, TheListAnswersItsKeys)
{
    run("2024/05/01", "2024/05/31");
    TfrmPOS050 f;
    f.show();
    f.activateWindow();
    // Qt fires shortcuts in the active window, so the keys are sent once activation has been
    // confirmed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(f.grdRuns->SetCurrentSourceRow(0));
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* kind;   // the dialog the key leads to
    } cases[] = {
        {"Ins adds", Qt::Key_Insert, Qt::NoModifier, "POS050A"},
        {"Del deletes", Qt::Key_Delete, Qt::NoModifier, "YESNO"},
        {"Ctrl+P prints", Qt::Key_P, Qt::ControlModifier, "PRINT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for every key, so that exactly one dialog can be tied to the key just pressed.
        env.dialogs.shown.clear();
        // NO keeps Del from removing the run. The Enter check after the loop still needs that row,
        // and the last line confirms it is there.
        env.dialogs.answers = {"NO"};
        QTest::keyClick(f.grdRuns->View(), Qt::Key(c.key), c.modifiers);
        ASSERT_EQ(env.dialogs.shown.size(), 1);
        EXPECT_EQ(env.dialogs.shown[0].Kind, c.kind);
    }
    // Enter hands the run number over for a view
    QTest::keyClick(f.grdRuns->View(), Qt::Key_Return);
    // The number stays in the slot here. A view that opens takes it and sets the slot back to 0,
    // as the test with two views checks.
    EXPECT_EQ(xRetInt[1], 1);
    EXPECT_EQ(f.grdRuns->RecordCount(), 1);
}

TEST_F(SalesCommScreens, TwoRunViewsShowTheirOwnRuns)
{
    // The screens have to be registered and the area set before ViewRun, which opens its views
    // inside that area.
    ana_RegisterScreens();
    QMdiArea area;
    area.resize(1300, 800);
    area.show();
    smdi_SetArea(&area);
    run("2024/05/01", "2024/05/31");
    // Run 2 covers June and the head group FD, so it differs from run 1 in period and in reps. A
    // view that showed the other run's data would be noticed.
    run("2024/06/01", "2024/06/30", "FD");

    TfrmPOS050 list;
    list.show();
    ASSERT_EQ(list.grdRuns->RecordCount(), 2);
    // Row 0 is the newest run, so the view of run 2 opens first. That is why the expected cases
    // below start with 2.
    for (int row : {0, 1}) {
        list.grdRuns->SetCurrentSourceRow(row);
        list.ViewRun();
        EXPECT_EQ(xRetInt[1], 0) << "the view takes the run number and clears the slot";
    }
    QList<TfrmPOS050B*> views;
    // The area may hold other kinds of screen, so the cast keeps just the run views, in the order
    // in which they were opened.
    for (TQorScreen* s : smdi_Screens())
        if (auto* v = qobject_cast<TfrmPOS050B*>(s))
            views << v;
    ASSERT_EQ(views.size(), 2);
    const struct {
        int comNo;
        const char* from;
        QStringList names;
    } cases[] = {
        {2, "2024/06/01", {"Anna", "Ben", "Cara", "Zoe"}},
        {1, "2024/05/01", {"Anna", "Ben", "Zoe"}},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].comNo);
        TfrmPOS050B* v = views[i];
        EXPECT_EQ(v->ComNo(), cases[i].comNo);
        EXPECT_EQ(v->edComNo->text(), QString::number(cases[i].comNo));
        EXPECT_EQ(v->edFromDate->text(), cases[i].from);
        EXPECT_EQ(v->edBaseLimit->text(), "5000.00");
        EXPECT_EQ(v->edBaseGP->text(), "20.00");
        EXPECT_EQ(column(v->grdReps, "RepName"), cases[i].names);
    }
    keepShot(views[1], "POS050B");
    // The area is a local object, so the global pointer to it must be cleared before the function
    // ends.
    smdi_SetArea(nullptr);
}

TEST_F(SalesCommScreens, TheViewHidesCostProfitAndGpFromUsersWithoutTheRights)
{
    // Written directly instead of generated, to control the figures: a very small sale, an
    // ordinary one, and a rep with no sales at all.
    env.company->exec("INSERT INTO PosCommissionHdr (CO, Branch, ComNo, FromDate, ToDate, BaseLimit, BaseGP)"
                      " VALUES ('01', '01', 9, '2024/05/01', '2024/05/31', 5000, 20);"
                      "INSERT INTO PosCommissionDet (CO, Branch, ComNo, RepCode, RepName, SalesExcl, CostExcl,"
                      " Profit, Commission) VALUES"
                      " ('01', '01', 9, 'A01', 'Anna', 10, 9.5, 0.5, -99.8),"
                      " ('01', '01', 9, 'B01', 'Ben', 8000, 6000, 2000, 150),"
                      " ('01', '01', 9, 'Z01', 'Zed', 0, 0, 0, -100)");
    // All four combinations of the two rights. Cost follows its own right, while Profit and GPPerc
    // go together under the profit right, because GP% would give the profit away.
    const struct {
        const char* cost;
        const char* profit;
        bool costShown, profitShown;
    } cases[] = {{"Y", "Y", true, true}, {"N", "Y", false, true}, {"Y", "N", true, false}, {"N", "N", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cost) + c.profit);
        xAllowViewCost = c.cost;
        xAllowViewProfit = c.profit;
        // Set again in each round, because a view clears the slot when it takes the number.
        xRetInt[1] = 9;
        TfrmPOS050B v;
        v.show();
        const TSysGrid* g = v.grdReps;
        EXPECT_EQ(g->ColumnVisible(g->ColumnIndex("CostExcl")), c.costShown);
        EXPECT_EQ(g->ColumnVisible(g->ColumnIndex("Profit")), c.profitShown);
        EXPECT_EQ(g->ColumnVisible(g->ColumnIndex("GPPerc")), c.profitShown);
        EXPECT_TRUE(g->ColumnVisible(g->ColumnIndex("SalesExcl")));
        // GP% of the read itself: 0.50 on 10.00 is 5.00, although the run
        // gave that rep no GP% when it chose the rate; a negative
        // commission keeps its minus; no sales give 0.
        const int gp = g->ColumnIndex("GPPerc"), comm = g->ColumnIndex("Commission");
        EXPECT_EQ(g->Model()->DisplayText(0, gp), "5.00");
        // Ben's 2000 profit on sales of 8000 gives 25.00. These texts are checked in all four
        // rounds, so hiding a column does not stop its value from being worked out.
        EXPECT_EQ(g->Model()->DisplayText(1, gp), "25.00");
        EXPECT_EQ(g->Model()->DisplayText(2, gp), "0.00");
        EXPECT_EQ(g->Model()->DisplayText(0, comm), "-99.80");
    }
    // A number without a header row leaves the header at its defaults.
    xRetInt[1] = 42;
    TfrmPOS050B none;
    none.show();
    EXPECT_EQ(none.edBaseLimit->text(), "0.00");
    EXPECT_EQ(none.edFromDate->text(), "");
    EXPECT_EQ(none.grdReps->RecordCount(), 0);
}

TEST_F(SalesCommScreens, DeletingARunRemovesItsRowsAndLeavesAnAuditRow)
{
    const int may = run("2024/05/01", "2024/05/31");
    const int june = run("2024/06/01", "2024/06/30");
    // a run of another branch with the same number
    env.company->exec("INSERT INTO PosCommissionHdr (CO, Branch, ComNo) VALUES ('01', '02', " + QString::number(may) +
                      ");INSERT INTO PosCommissionDet (CO, Branch, ComNo, RepCode) VALUES ('01', '02', " +
                      QString::number(may) + ", 'A01')");
    // Read before the deletion, as the header row is gone by the time the audit row's OldValue is
    // compared with it.
    const QString commpaid =
        env.company->scalar("SELECT Commpaid FROM PosCommissionHdr WHERE Branch = '01' AND ComNo = " +
                            QString::number(may));
    // NO comes first because it must leave the run in place for YES to delete.
    const struct {
        const char* answer;
        bool deleted;
    } cases[] = {{"NO", false}, {"YES", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        TfrmPOS050 f;
        f.show();
        ASSERT_TRUE(f.grdRuns->SetCurrentSourceRow(1));   // the May run
        env.dialogs.shown.clear();
        env.dialogs.answers = {c.answer};
        f.DeleteRun();
        // NO shows one dialog and YES two, the question and then the message, so the question is
        // looked up at position 0.
        ASSERT_GE(env.dialogs.shown.size(), 1);
        EXPECT_EQ(env.dialogs.shown[0].Kind, "YESNO");
        EXPECT_EQ(env.dialogs.shown[0].field("xTitle"), "Commissions Utility");
        EXPECT_EQ(env.dialogs.shown[0].field("xMessage"), "\rDelete Commission : " + QString::number(may) + " ?");
        // The branch belongs in the condition, because branch 02 has a run with the same number
        // that must not be counted.
        const QString where = " WHERE Branch = '01' AND ComNo = " + QString::number(may);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCommissionHdr" + where), c.deleted ? 0 : 1);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCommissionDet" + where), c.deleted ? 0 : 3);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSAUDIT WHERE FormCode = 'POS050'"), c.deleted ? 1 : 0);
        EXPECT_EQ(env.dialogs.count("MESSAGE"), c.deleted ? 1 : 0);
        EXPECT_EQ(f.grdRuns->RecordCount(), c.deleted ? 1 : 2) << "the list is read again";
    }
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "Commission : " + QString::number(may) + " has been Deleted");
    // The audit row has to identify the deleted run by itself: Oldtext holds its number and
    // OldValue the commission paid.
    EXPECT_EQ(env.company->scalar("SELECT ModCode || '|' || Branch || '|' || Oldtext || '|' || OldValue || '|' ||"
                                  " DTOUser FROM SYSAUDIT WHERE FormCode = 'POS050'"),
              "POS|01|" + QString::number(may) + "|" + commpaid + "|DEMO");
    // the other run and the other branch's run of the same number stay
    EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCommissionDet WHERE Branch = '01' AND ComNo = " +
                                 QString::number(june)),
              3);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCommissionHdr WHERE Branch = '02'"), 1);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCommissionDet WHERE Branch = '02'"), 1);
}

TEST_F(SalesCommScreens, TheReportOfARunShowsOnlyThatRunsReps)
{
    rep_RegisterBuiltins();
    RepSys_Register();
    QTemporaryDir exe;
    const QString savedExe = xEXEPath, savedReports = xReportPath;
    // Both paths point into a temporary folder that is removed at the end of the test. The
    // trailing slash is needed because the paths are used as prefixes, as the reports path shows.
    xEXEPath = exe.path() + "/";
    xReportPath = exe.path() + "/reports/";
    xSPID = QString::number(env.qData.Corvane.BackendPid());
    QStringList opened;
    const auto savedOpen = rep_OpenFile;
    // Catches the path of the finished report instead of opening it in a viewer program. The list
    // then shows how many files were made and where the PDF is.
    rep_OpenFile = [&](const QString& path) { opened << path; };
    // Prints to PDF as soon as the viewer comes up, so the test does not wait for a user to press
    // the button.
    rep_ViewerHook = [](TfrmREP000& v) { v.PrintToPDF(); };

    const int may = run("2024/05/01", "2024/05/31");   // Anna, Ben, Zoe
    run("2024/06/01", "2024/06/30", "FD");              // adds Cara
    {
        // branch 02's run with the same number
        TestSessionValues other;
        other.branch = "02";
        TestSession s(other);
        // Starts branch 02's own counter at 0, so its first run gets number 1, the same as the May
        // run of branch 01. Just the branch then tells the two apart.
        env.company->exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number)"
                          " VALUES ('01', '02', 'POS', 'POSCOM', 'NUMBER', 0)");
        EXPECT_EQ(run("2024/05/01", "2024/05/31"), may);   // Anna Two
    }
    TfrmPOS050 f;
    f.show();
    ASSERT_TRUE(f.grdRuns->SetCurrentSourceRow(1));
    env.dialogs.answers = {"YES"};
    f.PrintReport();
    EXPECT_EQ(env.dialogs.count("PRINT"), 1);
    // The condition names company, branch and run number. Header and details must share it, or the
    // report could mix the runs of both branches.
    EXPECT_EQ(srWhere01, " WHERE CO = '01' AND Branch = '01' AND ComNo = '" + QString::number(may) + "'");
    EXPECT_EQ(srWhere02, srWhere01);
    EXPECT_EQ(srOrderBy02, " RepName ");
    ASSERT_EQ(opened.size(), 1);
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        QFile::copy(opened[0], QDir(dir).filePath("POS050.pdf"));
    const QString text = tst_PdfText(opened[0]);
    EXPECT_TRUE(text.contains("Salesrep Commissions"));
    EXPECT_TRUE(text.contains("2024/05/31"));            // the run's values as criteria
    for (const char* name : {"Anna", "Ben", "Zoe"})
        EXPECT_TRUE(text.contains(name)) << name;
    EXPECT_FALSE(text.contains("Cara"));
    EXPECT_FALSE(text.contains("Anna Two"));
    EXPECT_TRUE(text.contains("-145.00"));               // Anna's shortfall keeps its minus
    // Zoe's -100 is part of this total. Cara or Anna Two slipping into the sums would be likely to
    // show here even if their names were not printed.
    EXPECT_TRUE(text.contains("-60.00")) << text.toStdString();   // the total: -145 + 185 - 100
    // The reps were asked for in RepName order, and the positions in the extracted text confirm
    // it: Anna, Ben, Zoe.
    EXPECT_LT(text.indexOf("Anna"), text.indexOf("Ben"));
    EXPECT_LT(text.indexOf("Ben"), text.indexOf("Zoe"));

    // The hooks are globals, and the one for opening files refers to the local list, so both must
    // be replaced before that list goes out of scope.
    rep_ViewerHook = nullptr;
    rep_OpenFile = savedOpen;
    xEXEPath = savedExe;
    xReportPath = savedReports;
    sr_ClearReportParams();
}

} // namespace
