// The trigger counts behind the main window's indicator, and the trigger
// monitor driven offscreen: what it lists and what its three actions change.
#include "SysFuncCorvane.h"
#include "TestSession.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysOTLTrigStats.h"
#include "SysStatusBar.h"
#include "TestEnv.h"
#include "forms/QOR800.h"

#include <QItemSelectionModel>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// The session is company "01", branch "02". Its offline tills are "001" and
// "003"; another branch of the company and another company have tills and
// triggers of their own that must not be counted or listed here.
class TriggerQueues : public ::testing::Test {
protected:
    // The work grids must exist before a refresh, which fills xGridTrigStats. The rows cover the
    // statuses that matter: 0 counts as new; 2, 5, E and X count as failed; 9 and P count as
    // neither. Till 003 is inserted before 001, so the expected order cannot come from insertion.
    // D1 and D2 carry till number 003 under company 02, so a count by till number alone would give
    // 003 two new triggers.
    void SetUp() override
    {
        testSetSession({.co = "01", .branch = "02", .user = "SUPER"});
        sfqor_CreateWorkGrids();
        env.company->exec(
            "INSERT INTO POSTillMaster (CO, Branch, TillNo, OffLineTill) VALUES "
            " ('01', '02', '003', 'Y'), ('01', '02', '001', 'Y'), ('01', '02', '002', 'N'),"
            " ('01', '03', '004', 'Y'), ('02', '02', '005', 'Y');"
            "INSERT INTO SVRTrig (CO, Branch, TxTp, SubAccount, Text3, TillNo, Status, CreateDate, DocNo) VALUES "
            " ('01', '02', 'OTLSVR', 'POSTIL', '001', '001', '0', '2024/03/01', 'A1'),"
            " ('01', '02', 'OTLSVR', 'POSCAS', '001', '001', '0', '2024/03/02', 'A2'),"
            " ('01', '02', 'OTLSVR', 'POSVCA', '001', '001', '2', '2024/03/03', 'A3'),"
            " ('01', '02', 'OTLSVR', 'POSVCA', '001', '001', '9', '2024/03/04', 'A4'),"
            " ('01', '02', 'OTLSVR', 'POSVCA', '001', '001', 'P', '2024/03/05', 'A5'),"
            " ('01', '02', 'OTLSVR', 'USRUSR', '003', '003', 'X', '2024/03/06', 'B1'),"
            " ('01', '02', 'POSVCS', 'POSVCS', '', '', '0', '2024/03/07', 'S1'),"
            " ('01', '02', 'POSCOF', 'POSCOF', '', '', '5', '2024/03/08', 'S2'),"
            " ('01', '02', 'POSDBP', 'POSDBP', '', '', 'E', '2024/03/09', 'S3'),"
            " ('01', '03', 'OTLSVR', 'POSTIL', '004', '004', '0', '2024/03/10', 'C1'),"
            " ('01', '03', 'POSVCS', 'POSVCS', '', '', '5', '2024/03/10', 'C2'),"
            " ('02', '02', 'OTLSVR', 'POSTIL', '003', '003', '0', '2024/03/11', 'D1'),"
            " ('02', '02', 'OTLSVR', 'POSTIL', '003', '003', '0', '2024/03/11', 'D2');"
            "INSERT INTO SVRHQTrig (CO, Branch, TxTp, SubAccount, Status, CreateDate, DocNo) VALUES "
            " ('01', '02', 'HQDOC', 'UPL', '0', '2024/03/12', 'H1'),"
            " ('01', '02', 'HQDOC', 'UPL', '2', '2024/03/13', 'H2'),"
            " ('01', '02', 'HQDOC', 'UPL', '9', '2024/03/14', 'H3'),"
            " ('02', '02', 'HQDOC', 'UPL', '0', '2024/03/14', 'H4'),"
            " ('01', '03', 'HQDOC', 'UPL', '2', '2024/03/14', 'H5')");
    }
    // These are globals and outlive the fixture, so they are emptied for the next test.
    void TearDown() override
    {
        xCO.clear();
        xBranch.clear();
        xUserCode.clear();
        xSQLMemo1.Clear();
    }

    // The rows of the hidden count grid after the header row, as
    // "label new failed" lines.
    QStringList countGrid()
    {
        // Row 0 of the grid holds headings, so reading starts at row 1. A cell without an item
        // gives an empty text, which is why an empty row reads as "||".
        QStringList out;
        for (int r = 1; r < xGridTrigStats->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c)
                cells << (xGridTrigStats->item(r, c) ? xGridTrigStats->item(r, c)->text() : QString());
            out << cells.join('|');
        }
        return out;
    }

    // Status of every trigger row of a queue, by document number.
    QString statuses(const QString& table = "SVRTrig")
    {
        // Takes in the rows of other branches and companies too, so a comparison with an earlier
        // result catches a change to a row that should have been left alone. Ordering by RecID
        // keeps the string comparable between calls.
        return env.company->scalar("SELECT string_agg(DocNo || '=' || Status, ',' ORDER BY RecID) FROM " + table);
    }

    TestEnv env;
};

TEST_F(TriggerQueues, CountsOfTheSessionsBranchOnlyAndTheTotalAddsEveryRow)
{
    otltrigStats_Refresh();
    EXPECT_EQ(countGrid(), QStringList({"001|2|1", "003|0|1", "||", "Store Triggers|1|2", "HQ Uploads|1|1"}));
    // The terms are the grid's non-zero counts from top to bottom: 2 + 1 for till 001, 1 for till
    // 003, 1 + 2 for the store and 1 + 1 for the uploads, 9 in total.
    EXPECT_EQ(otltrigStats_Total(), 2 + 1 + 1 + 1 + 2 + 1 + 1);
    EXPECT_EQ(xGridTrigStats->horizontalHeaderItem(1)->text(), "New");
    EXPECT_EQ(env.dialogs.shown.size(), 0);

    // a second refresh rebuilds rather than adds
    env.company->exec("UPDATE SVRTrig SET Status = '9' WHERE DocNo IN ('A1', 'S2')");
    // A1 leaves the new ones of till 001 (2 to 1) and S2 the failed ones of the store (2 to 1), so
    // the total falls from 9 to 7. Adding to the old counts would give more than 9.
    otltrigStats_Refresh();
    EXPECT_EQ(countGrid(), QStringList({"001|1|1", "003|0|1", "||", "Store Triggers|1|1", "HQ Uploads|1|1"}));
    EXPECT_EQ(otltrigStats_Total(), 7);
}

TEST_F(TriggerQueues, NothingWaitingOrFailedGivesATotalOfZero)
{
    // Uses both statuses that count as neither new nor failed: P for the store's queue and 9 for
    // the uploads. The rows of other branches keep theirs and must still not show up in the
    // counts.
    env.company->exec("UPDATE SVRTrig SET Status = 'P' WHERE CO = '01' AND Branch = '02';"
                      "UPDATE SVRHQTrig SET Status = '9' WHERE CO = '01' AND Branch = '02';"
                      "DELETE FROM POSTillMaster");
    otltrigStats_Refresh();
    EXPECT_EQ(countGrid(), QStringList({"||", "||", "Store Triggers|0|0", "HQ Uploads|0|0"}))
        << "no offline tills: the header, two empty rows and the two queue rows";
    EXPECT_EQ(otltrigStats_Total(), 0);
}

TEST_F(TriggerQueues, AFailedReadIsShownAndTheRefreshGoesOn)
{
    // This first refresh puts the till rows in the grid. Without it there would be none to keep
    // once the list of tills can no longer be read.
    otltrigStats_Refresh();
    env.company->exec("ALTER TABLE POSTillMaster RENAME COLUMN OffLineTill TO OffLine;"
                      "ALTER TABLE SVRHQTrig RENAME TO SVRHQTrigOld");
    // Changes a count after the first refresh, so that 001 going from 2 to 1 proves its row was
    // counted again and not merely left standing.
    env.company->exec("UPDATE SVRTrig SET Status = '9' WHERE DocNo = 'A1'");
    otltrigStats_Refresh();
    // the till rows stay with fresh counts; the upload counts could not be taken
    EXPECT_EQ(countGrid(), QStringList({"001|1|1", "003|0|1", "||", "Store Triggers|1|2", "HQ Uploads|0|0"}));
    // Till 001 gives 1 + 1, till 003 gives 1 and the store 1 + 2. The uploads add nothing, because
    // counts that could not be taken stand as 0.
    EXPECT_EQ(otltrigStats_Total(), 1 + 1 + 1 + 1 + 2);
    ASSERT_EQ(env.dialogs.count("ERROR"), 3);
    // The order of the dialogs matters here: the list of tills is read before the triggers are
    // counted.
    EXPECT_EQ(env.dialogs.shown[0].field("xRoutine"), "otltrigStats_LoadTills");
    EXPECT_TRUE(env.dialogs.shown[0].field("xMessage").startsWith("\rSQL Error on Table: POSTillMaster :-\r"));
    EXPECT_EQ(env.dialogs.shown[1].field("xRoutine"), "otltrigStats_ExecSQL");
    EXPECT_TRUE(env.dialogs.shown[1].field("xMessage").startsWith("\rSQL Error on Table: SVRTrig :-\r"));
}

// ---------------------------------------------------------------- the monitor

class TriggerMonitor : public TriggerQueues {
protected:
    // The base class comes first: it sets the session and adds the trigger rows that the monitor
    // lists.
    void SetUp() override
    {
        TriggerQueues::SetUp();
        // The user may change trigger statuses.
        xAccessRules = {{"POS", kOTLTrigStatusRight, "Y", ""}};
    }
    void TearDown() override
    {
        // The access rules are global as well. They are cleared here because the base class's
        // TearDown does not do it.
        xAccessRules.clear();
        TriggerQueues::TearDown();
    }
    std::unique_ptr<TfrmQOR800> open(const QString& tillNo)
    {
        auto f = std::make_unique<TfrmQOR800>();
        // The till number has to be set before show(), since the list is built for it as the form
        // opens. Pending events are then processed, so that the form is ready when the caller
        // looks at it. The caller owns the form, which closes with the pointer.
        f->xTillNo = tillNo;
        f->show();
        QApplication::processEvents();
        return f;
    }
    // The document numbers listed, in the grid's order.
    static QStringList listed(TfrmQOR800& f, const QString& field = "DocNo")
    {
        QStringList out;
        TSysGrid* g = f.grdTriggers;
        // RowCount() counts the rows as displayed, and SourceRow() turns such a row into the data
        // row that SourceText() expects. Reading data rows directly would lose the order on
        // screen.
        for (int r = 0; r < g->RowCount(); ++r)
            out << g->SourceText(g->Model()->SourceRow(r), field);
        return out;
    }
    // Selects the rows of these documents with Ctrl held, as a user would.
    static void select(TfrmQOR800& f, const QStringList& docNos)
    {
        TSysGrid* g = f.grdTriggers;
        // A click with Ctrl held toggles a row, so one still selected from before would be
        // switched off. Clearing first makes the result the same however often this is called.
        g->View()->clearSelection();
        for (const QString& doc : docNos)
            for (int r = 0; r < g->RowCount(); ++r)
                if (g->SourceText(g->Model()->SourceRow(r), "DocNo") == doc) {
                    // visualRect() answers in coordinates of the viewport, so the click goes to
                    // the viewport and not to the view itself.
                    const QRect cell = g->View()->visualRect(g->Model()->index(r, 1));
                    QTest::mouseClick(g->View()->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
                }
    }
};

TEST_F(TriggerMonitor, ListsTheUnfinishedRowsOfATillOfTheStoreOrOfTheUploads)
{
    // Rows come newest first. A4 and H3 have status 9 and are left out, whereas A5 with status P
    // is listed although the indicator does not count it. The names "Store Triggers" and "HQ
    // Uploads" are passed in place of a till number, and an empty one lists nothing.
    const struct {
        const char* tillNo;
        QStringList docs;
        bool txtpShown;   // "Txan.Type" instead of the action's "TxTp"
    } cases[] = {
        {"001", {"A5", "A3", "A2", "A1"}, false},
        {"003", {"B1"}, false},
        {"Store Triggers", {"S3", "S2", "S1"}, false},
        {"HQ Uploads", {"H2", "H1"}, true},
        {"", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tillNo);
        auto f = open(c.tillNo);
        EXPECT_EQ(listed(*f), c.docs);
        EXPECT_EQ(f->sTable, c.txtpShown ? "SvrHQTrig" : "SvrTrig");
        TSysGrid* g = f->grdTriggers;
        // One of the two columns is shown and the other hidden: TxTp for the uploads, SubAccount
        // for the triggers of tills and store.
        EXPECT_EQ(g->ColumnVisible(g->ColumnIndex("TxTp")), c.txtpShown);
        EXPECT_EQ(g->ColumnVisible(g->ColumnIndex("SubAccount")), !c.txtpShown);
        EXPECT_FALSE(g->ColumnVisible(g->ColumnIndex("RecID")));
        EXPECT_FALSE(g->GroupByBoxVisible());
        EXPECT_FALSE(g->ColumnFiltering());
    }
    auto f = open("001");
    // In the order A5, A3, A2, A1: status 2 reads "Failed" and 0 reads "New", while P has no
    // wording of its own and is shown as it is.
    EXPECT_EQ(listed(*f, "StatusText"), QStringList({"P", "Failed", "New", "New"}));
    EXPECT_EQ(f->windowTitle(), "Offline Tills - Trigger Monitor");
    EXPECT_EQ(f->StatusBar->Panel(0).Text, "QOR800");
    EXPECT_EQ(xStatusText[2], "Press [Shift]+[LeftClick] for Multi-Line Select");
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST_F(TriggerMonitor, EachActionChangesExactlyTheChosenRowsAfterConfirmation)
{
    // The starting point for all three actions. Comparing the complete queue with it shows both
    // that the chosen rows changed and that the others did not.
    const QString before = statuses();
    const struct {
        const char* action;
        // A pointer to member lets one loop press a different button of each newly opened form.
        QToolButton* TfrmQOR800::*button;
        const char* status;
    } actions[] = {
        {"resend", &TfrmQOR800::btnResend, "0"},
        {"mark as error", &TfrmQOR800::btnMarkError, "X"},
        {"successful", &TfrmQOR800::btnSuccessful, "9"},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.action);
        // Undoes what the previous action did to A3 and A5. ELSE Status leaves the remaining rows
        // alone, and the assertion after it stops the test if the queue is not back at its start.
        env.company->exec("UPDATE SVRTrig SET Status = CASE DocNo WHEN 'A1' THEN '0' WHEN 'A2' THEN '0' "
                          "WHEN 'A3' THEN '2' WHEN 'A5' THEN 'P' ELSE Status END");
        ASSERT_EQ(statuses(), before);
        auto f = open("001");
        select(*f, {"A3", "A5"});
        ASSERT_EQ(f->SelectedRecIDs().size(), 2);

        // answered No: nothing changes
        env.dialogs.shown.clear();
        // The dialogs were cleared just before this and are not cleared again before the Yes
        // round. That is why one question is expected after No and two after Yes.
        env.dialogs.answers = {"NO"};
        QTest::mouseClick(f.get()->*a.button, Qt::LeftButton);
        ASSERT_EQ(env.dialogs.count("YESNO"), 1);
        EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("2 Selected")) << env.dialogs.last().field("xMessage").toStdString();
        EXPECT_EQ(statuses(), before);

        // answered Yes: the two chosen rows, and nothing else
        env.dialogs.answers = {"YES"};
        // Selects again so that the Yes round does not depend on what the refused one left
        // selected.
        select(*f, {"A3", "A5"});
        QTest::mouseClick(f.get()->*a.button, Qt::LeftButton);
        EXPECT_EQ(env.dialogs.count("YESNO"), 2);
        QString expected = before;
        // For the resend, "A3=2,A4=9,A5=P" becomes "A3=0,A4=9,A5=0". A4 lies between the two
        // chosen rows and must keep its 9.
        expected.replace("A3=2", QString("A3=") + a.status).replace("A5=P", QString("A5=") + a.status);
        EXPECT_EQ(statuses(), expected);
        EXPECT_EQ(statuses("SVRHQTrig"), "H1=0,H2=2,H3=9,H4=0,H5=2");
        // the list is read again: rows made successful leave it
        EXPECT_EQ(listed(*f).contains("A3"), QString(a.status) != "9");
        EXPECT_EQ(env.dialogs.count("MESSAGEBOX") + env.dialogs.count("ERROR"), 0);
    }

    // nothing selected: no question and no change
    auto f = open("001");
    // Makes sure that no row is selected, whatever the form selects when it opens.
    f->grdTriggers->View()->clearSelection();
    env.dialogs.shown.clear();
    QTest::mouseClick(f->btnResend, Qt::LeftButton);
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST_F(TriggerMonitor, ChangingAStatusNeedsTheRightOrAnOverride)
{
    const QString before = statuses();
    // N and an empty value are refused outright. S asks for an over-ride on CMN900 and D on
    // CMN901, and Y goes straight to the confirmation. The answers are given in the order in which
    // the screens appear, so the cancelled over-ride needs no second one.
    const struct {
        const char* value;      // the user's value of the right
        QStringList answers;    // over-ride screen, then the confirmation
        bool changes;
        const char* shown;      // the screen shown before the question, if any
    } cases[] = {
        {"N", {}, false, "SECURITY"},
        {"", {}, false, "SECURITY"},
        {"S", {"CANCEL"}, false, "CMN900"},
        {"S", {"OK", "YES"}, true, "CMN900"},
        {"D", {"OK", "YES"}, true, "CMN901"},
        {"Y", {"YES"}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // An earlier case may have resent A3. It is set back to 2 so that each case has a change
        // to make or to refuse.
        env.company->exec("UPDATE SVRTrig SET Status = '2' WHERE DocNo = 'A3'");
        xAccessRules = {{"POS", kOTLTrigStatusRight, c.value, ""}};
        auto f = open("001");
        select(*f, {"A3"});
        env.dialogs.shown.clear();
        env.dialogs.answers = c.answers;
        QTest::mouseClick(f->btnResend, Qt::LeftButton);
        if (*c.shown)
            EXPECT_EQ(env.dialogs.count(c.shown), 1);
        EXPECT_EQ(env.dialogs.count("YESNO"), c.changes ? 1 : 0) << "no question without the right";
        // replace() changes the string it is called on, so it works on a copy and leaves `before`
        // intact for the next case.
        EXPECT_EQ(statuses(), c.changes ? QString(before).replace("A3=2", "A3=0") : before);
    }
}

TEST_F(TriggerMonitor, TheUploadsMonitorChangesTheUploadQueueOnly)
{
    // the same record number in both queues
    env.company->exec("UPDATE SVRTrig SET Status = 'E' WHERE RecID = (SELECT RecID FROM SVRHQTrig WHERE DocNo = 'H2')");
    // Taken after the row above was changed, so that a difference later can come only from the
    // monitor.
    const QString trig = statuses();
    auto f = open("HQ Uploads");
    select(*f, {"H2"});
    env.dialogs.answers = {"YES"};
    QTest::mouseClick(f->btnResend, Qt::LeftButton);
    EXPECT_EQ(statuses("SVRHQTrig"), "H1=0,H2=0,H3=9,H4=0,H5=2");
    EXPECT_EQ(statuses(), trig);
    EXPECT_EQ(listed(*f, "StatusText"), QStringList({"New", "New"}));
}

TEST_F(TriggerMonitor, AFailedListIsShownAndLeavesTheGridEmpty)
{
    // The list for a till needs Text3, so renaming the column makes its query fail. The form must
    // still open, show one error and have no rows.
    env.company->exec("ALTER TABLE SVRTrig RENAME COLUMN Text3 TO TextThree");
    auto f = open("001");
    EXPECT_EQ(f->grdTriggers->RowCount(), 0);
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "BuildGrid");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").startsWith("\rSQL Error on Table: SvrTrig :-\r"));
}

} // namespace
