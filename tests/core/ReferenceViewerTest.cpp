// The technical reference window of a screen: its notes, the access codes
// with the user's own setting, the parameters with the value in force, the
// shortcut keys, the search lines, and the launcher's system-menu action
// that opens it for every child window.
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysMDI.h"
#include "SysScreen.h"
#include "TestEnv.h"
#include "forms/QOR710.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Opens the technical reference window on seeded help rows and checks its contents, its search
// line, its error reports and the menu items that lead to it. The header and detail rows come from
// the common database by form code; the user's setting and the value in force come from the
// globals xAccessRules and xParameters, which SetUp fills. A test passes a code to open, which
// sets it before the window is shown, and then reads the grids. Dialogs are recorded by the
// environment, so failures and menu calls are checked there.
class ReferenceViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three screens differ in what they have: STK120 has rows for all three pages, STK130
        // a header only, and STK140 shortcut keys only. Of the nine details of STK120 eight are
        // shown, 4 + 3 + 1, as type Z belongs to no page.
        env.common->exec(
            "INSERT INTO vcHelpHdr (FormCode, Description, Notes) VALUES "
            " ('STK120', 'Stock Master', 'Maintains the stock items.'),"
            " ('STK130', 'Stock Enquiry', 'Read only.'),"
            " ('STK140', 'Price Changes', 'Keys only.');"
            "INSERT INTO vcHelpDetl (FormCode, Type, ParamModCode, Num, Shortcut, Notes) VALUES "
            " ('STK120', 'A', 'STK', 10, '', 'Change cost prices'),"
            " ('STK120', 'A', 'STK', 11, '', 'Delete items'),"
            " ('STK120', 'A', 'STK', 12, '', 'Change selling prices'),"
            " ('STK120', 'A', 'STK', 13, '', 'Double over-ride right'),"
            " ('STK120', 'P', 'CO', 40, '', 'Decimals on quantities'),"
            " ('STK120', 'P', 'BR', 7, '', 'Branch setting kept under BRANCH'),"
            " ('STK120', 'P', 'STK', 99, '', 'A parameter not loaded'),"
            " ('STK120', 'S', 'STK', 0, 'F5', 'Refresh'),"
            " ('STK120', 'Z', 'STK', 0, '', 'an unknown type is skipped'),"
            " ('STK140', 'S', 'STK', 0, 'F2', 'Change price'),"
            " ('STK140', 'S', 'STK', 0, 'Ctrl+Del', 'Remove line')");
        xAccessRules = {{"STK", 10, "Y", ""}, {"STK", 11, "N", ""}, {"STK", 12, "S", ""}, {"STK", 13, "D", ""}};
        xParameters = {{"CO", 40, "Quantity decimals", "3"}, {"BRANCH", 7, "", "Y"}};
    }
    void TearDown() override
    {
        // Both lists are global and outlive the fixture; left filled, they would reach the tests
        // that run next.
        xAccessRules.clear();
        xParameters.clear();
    }
    static QStringList row(QTableWidget* g, int r)
    {
        QStringList out;
        // A cell that was never filled has no item, and item() then returns null; it is read as an
        // empty text.
        for (int c = 0; c < g->columnCount(); ++c)
            out << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return out;
    }
    std::unique_ptr<TfrmQOR710> open(const QString& code)
    {
        auto f = std::make_unique<TfrmQOR710>();
        f->xFormCode = code;
        f->show();
        f->activateWindow();
        // Key presses are sent to the window later, so it has to be active first. This is an
        // EXPECT because the ASSERT macros return without a value and do not compile in a function
        // that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    TestEnv env;
};

TEST_F(ReferenceViewer, ShowsTheUsersSettingsAndTheValuesInForce)
{
    auto f = open("STK120");
    EXPECT_EQ(f->edFormCode->text(), "STK120");
    EXPECT_EQ(f->edDescription->text(), "Stock Master");
    EXPECT_EQ(f->memNotes->toPlainText(), "Maintains the stock items.");
    EXPECT_EQ(f->pgMain->currentIndex(), 0) << "the access page has rows";
    ASSERT_EQ(f->grdAccess->rowCount(), 4);
    // The third column is the note from the help row. The last one is the user's rule for STK 10,
    // with its Y spelled out as Yes.
    EXPECT_EQ(row(f->grdAccess, 0), (QStringList{"STK", "10", "Change cost prices", "", "Yes"}));
    EXPECT_EQ(row(f->grdAccess, 1).last(), "No");
    EXPECT_EQ(row(f->grdAccess, 2).last(), "Supervisor Required");
    EXPECT_EQ(row(f->grdAccess, 3).last(), "") << "any other value leaves the cell empty";
    ASSERT_EQ(f->grdParams->rowCount(), 3);
    // Rows are joined with a bar so that empty cells stay visible: two bars at the end mean that
    // the fourth and fifth columns are both blank. CO is shown as COMPANY, and its text is the
    // help note, not the parameter's own name.
    QStringList params;
    for (int r = 0; r < 3; ++r)
        params << row(f->grdParams, r).join('|');
    // ordered by owner code: "BR" finds no value, since branch values are kept under "BRANCH"
    EXPECT_EQ(params, (QStringList{"BRANCH|7|Branch setting kept under BRANCH||", "COMPANY|40|Decimals on quantities||3",
                                   "STK|99|A parameter not loaded||"}));
    ASSERT_EQ(f->grdShortcut->rowCount(), 1);
    EXPECT_EQ(row(f->grdShortcut, 0), (QStringList{"STK", "F5", "Refresh"}));
    // The counts are checked apart from rowCount, because an empty grid still has one blank row
    // and its row count cannot tell one entry from none.
    EXPECT_EQ(f->AccessCount(), 4);
    EXPECT_EQ(f->ParamCount(), 3);
    EXPECT_EQ(f->KeysCount(), 1);
    EXPECT_EQ(env.dialogs.shown.size(), 0);
    // A picture is saved only when the variable names a folder; a normal run skips this.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        f->grab().save(QDir(dir).filePath("QOR710.png"));
}

TEST_F(ReferenceViewer, TheFirstPageWithRowsIsActive)
{
    // STK130 has no details, so the first page stays in front. STK140 has rows only on the third
    // page, index 2, and opens there.
    const struct {
        const char* code;
        int page;
        int rows;   // rows of each grid
    } cases[] = {{"STK130", 0, 1}, {"STK140", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto f = open(c.code);
        EXPECT_TRUE(f->pgMain->isVisible());
        EXPECT_EQ(f->pgMain->currentIndex(), c.page);
        EXPECT_EQ(f->grdAccess->rowCount(), 1) << "an empty grid keeps its one empty row";
        EXPECT_EQ(f->grdParams->rowCount(), 1);
    }
    // Real entries replace the blank row instead of following it, so two keys make two rows.
    EXPECT_EQ(open("STK140")->grdShortcut->rowCount(), 2);
}

TEST_F(ReferenceViewer, AScreenWithoutNotesShowsTheNoticeOnly)
{
    auto f = open("XYZ999");
    EXPECT_EQ(f->edDescription->text(), "** There are NO Technical Reference Notes for this Form **");
    EXPECT_EQ(f->memNotes->toPlainText(),
              "\n" + QString(20, ' ') + "** There are NO Technical Reference Notes for this Form **");
    // With no header found the pages and the search button are hidden, and the window shrinks to a
    // fixed height that fits the notice.
    EXPECT_FALSE(f->pgMain->isVisible());
    EXPECT_FALSE(f->btnSearch->isVisible());
    EXPECT_EQ(f->height(), 220);
    // Hiding the button does not by itself disable its key: Ctrl+S opens a search line on a screen
    // with rows, so it is tried here as well.
    QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(f->barAccess->isVisibleTo(f.get())) << "the search key is off";
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        f->grab().save(QDir(dir).filePath("QOR710-empty.png"));
}

TEST_F(ReferenceViewer, EscapeHidesAnOpenSearchLineBeforeItCloses)
{
    auto f = open("STK120");
    // Ctrl+S opens the search line of the page in front, so with page 1 chosen it must be the
    // parameters' line and not the one for access.
    f->pgMain->setCurrentIndex(1);
    QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(f->barParams->isVisible());
    EXPECT_FALSE(f->barAccess->isVisible());
    // The odd spelling matches COMPANY in row 1 while case is ignored, and matches nothing once
    // the box is ticked.
    f->barParams->edFind->setText("cOMPANY");
    EXPECT_TRUE(f->barParams->Find(true));
    EXPECT_EQ(f->grdParams->currentRow(), 1);
    f->barParams->chkMatchCase->setChecked(true);
    EXPECT_FALSE(f->barParams->Find(true)) << "match case";

    // The first Escape only closes the search line; with none open, the second one closes the
    // window.
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->barParams->isVisible());
    EXPECT_TRUE(f->isVisible());
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(ReferenceViewer, FailedReadsAreReported)
{
    // Only the detail query uses this column, so the header is still read and one error is
    // reported.
    env.common->exec("ALTER TABLE vcHelpDetl RENAME COLUMN Type TO Kind");
    auto f = open("STK120");
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: vcHelpHdrvcHelpDetl :-\r"));
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "ExtractData");
    EXPECT_EQ(f->edDescription->text(), "Stock Master") << "the header stays shown";

    env.common->exec("ALTER TABLE vcHelpHdr RENAME TO vcHelpHdrGone");
    auto g = open("STK120");
    // The renamed column would make the detail read fail again. A total of 2 and not 3 shows that
    // the window stops once the header read has failed.
    ASSERT_EQ(env.dialogs.count("ERROR"), 2);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: vcHelpHdr :-\r"));
    EXPECT_EQ(g->edDescription->text(), "");
}

// Every child window the launcher opens offers the reference in its system
// menu, for its own screen code.
TEST_F(ReferenceViewer, EveryChildWindowOffersItInItsSystemMenu)
{
    QMdiArea area;
    smdi_SetArea(&area);
    area.show();
    // No pause is needed between closing windows in a test; the value is global and goes back to
    // 500 at the end.
    smdi_SetClosePause(0);
    // The screen has to be registered under its code before smdi_OpenForm can create it from that
    // code.
    scr_Register("TST001", [] { return new TQorScreen("TST001"); });
    smdi_OpenForm("TST001", true, "L");
    ASSERT_EQ(area.subWindowList().size(), 1);
    QMenu* menu = area.subWindowList().first()->systemMenu();
    // The search goes by object name among the menu's children, so the action must be owned by the
    // menu and keep this name, whatever its caption.
    QAction* action = menu->findChild<QAction*>("acParamMaintenance");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Technical Reference");
    action->trigger();
    // The call is recorded as a dialog named QOR710, and its xFormCode must be the code of the
    // window whose menu was used.
    ASSERT_EQ(env.dialogs.count("QOR710"), 1);
    EXPECT_EQ(env.dialogs.last().field("xFormCode"), "TST001");
    // The windows are closed while the area is still set. The pointer is then cleared, because the
    // area is a local object and is gone when the test ends.
    smdi_CloseAllForms();
    smdi_SetArea(nullptr);
    smdi_SetClosePause(500);
}

// A modal screen carries the same item on its own window menu, which its
// context menu opens.
TEST_F(ReferenceViewer, AModalScreenOffersItOnItsWindowMenu)
{
    TModalScreen editor("TST002");
    EXPECT_EQ(editor.objectName(), "frmTST002");
    QMenu* menu = editor.SystemMenu();
    ASSERT_NE(menu, nullptr);
    // The two actions are the separator and the reference item, in that order.
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions().first()->isSeparator());
    QAction* action = menu->findChild<QAction*>("acParamMaintenance");
    // Comparing with the last action also rules out a null result before the pointer is used on
    // the next line.
    ASSERT_EQ(action, menu->actions().last());
    EXPECT_EQ(action->text(), "Technical Reference");

    editor.show();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), editor.mapToGlobal(QPoint(5, 5)));
    // sendEvent handles the event before it returns, so the menu can be checked at once. It also
    // means that the menu may not block while it is open, or the test would never reach the check.
    QApplication::sendEvent(&editor, &click);
    EXPECT_TRUE(menu->isVisible()) << "the context menu opens the window menu";
    // An open popup takes the mouse and keyboard, so it is closed before the action is triggered
    // directly.
    menu->hide();

    action->trigger();
    ASSERT_EQ(env.dialogs.count("QOR710"), 1);
    EXPECT_EQ(env.dialogs.last().field("xFormCode"), "TST002");
}

} // namespace
