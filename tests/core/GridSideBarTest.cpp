// The side bar of the grid screens: groups, buttons and their keys, and the
// grid options that work on the screen's grid.
#include "SysFormParts.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"

#include <QDialog>
#include <QImage>
#include <QShortcut>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Searches the screen's whole tree of children, so a shortcut is found whether its parent is the
// screen or the bar. A key without a shortcut gives nullptr, which callers must rule out before
// they use the result.
QShortcut* shortcutFor(QWidget* screen, const QKeySequence& key)
{
    for (QShortcut* s : screen->findChildren<QShortcut*>())
        if (s->key() == key)
            return s;
    return nullptr;
}

// A button's key acts only while the button is shown and enabled; the button
// itself always runs its action once per click.
TEST(GridSideBar, AKeyClicksItsButtonOnlyWhileItIsShownAndEnabled)
{
    const struct {
        const char* name;
        bool groupShown, enabled;
        int runs;
    } cases[] = {
        {"shown and enabled", true, true, 1},
        {"group hidden", false, true, 0},
        {"button disabled", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog screen;
        int runs = 0;
        auto* bar = new TGridSideBar(&screen, "TST001");
        QWidget* group = bar->AddGroup("Utilities");
        // The action holds a reference to runs, a local of this loop pass, so it must not be
        // called after the pass ends.
        QToolButton* b = bar->AddButton("Update", "btnUpdate", "F5", "dxUpdateClick", [&runs] { ++runs; },
                                        QKeySequence(Qt::Key_F5));
        bar->Finish();
        group->setVisible(c.groupShown);
        b->setEnabled(c.enabled);
        QShortcut* s = shortcutFor(&screen, QKeySequence(Qt::Key_F5));
        ASSERT_NE(s, nullptr);
        // Emitting the signal runs the connected handler directly, past Qt's own key dispatch, so
        // the check for a hidden group or disabled button has to hold behind the signal. The
        // dialog is never shown, so isVisible() would be false in all three cases and cannot tell
        // them apart.
        emit s->activated();
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(b->toolTip(), "Update [F5]");
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    }
}

// The key is painted on the button, at its right, beside the caption.
TEST(GridSideBar, AButtonShowsItsKey)
{
    QDialog screen;
    auto* withKey = sg_SideBarButton("Extract Data", "btnExtract", "F10", &screen);
    auto* without = sg_SideBarButton("Extract Data", "btnPlain", "", &screen);
    EXPECT_EQ(withKey->text(), "Extract Data") << "the caption itself stays as it is";
    EXPECT_EQ(withKey->toolTip(), "Extract Data [F10]");
    EXPECT_GT(withKey->sizeHint().width(), without->sizeHint().width()) << "room is made for the key";
    // Both buttons get the size of the wider one, since the two pictures can be compared pixel by
    // pixel only when their sizes match.
    for (QToolButton* b : {withKey, without})
        b->resize(withKey->sizeHint());
    const QImage a = withKey->grab().toImage(), b = without->grab().toImage();
    // Compares the left half and the last quarter. With a width of 120 that is pixels 0 to 59 and
    // 90 to 119; the strip between them is left out.
    const QRect captionPart(0, 0, a.width() / 2, a.height()), keyPart(a.width() * 3 / 4, 0, a.width() / 4, a.height());
    EXPECT_EQ(a.copy(captionPart), b.copy(captionPart)) << "the caption is drawn alike";
    EXPECT_NE(a.copy(keyPart), b.copy(keyPart)) << "the key is drawn at the right";
}

TEST(GridSideBar, AKeyShownOnlyMakesNoShortcut)
{
    QDialog screen;
    auto* bar = new TGridSideBar(&screen, "TST001");
    bar->AddGroup("Options");
    // The key is given only as text here, without the QKeySequence that the first test passes as a
    // last argument.
    bar->AddButton("Exit", "btnExit", "Esc", "dxExitClick", [] {});
    EXPECT_TRUE(screen.findChildren<QShortcut*>().isEmpty());
}

TEST(GridSideBar, GridOptionsHaveTheirCaptionsKeysAndToggleTheGrid)
{
    QDialog screen;
    auto* grid = new TSysGrid(&screen);
    grid->AddColumn("Code", "Code", 80);
    // Both options start switched off, so the first click or key press has a change to show.
    grid->SetGroupByBoxVisible(false);
    grid->SetColumnFiltering(false);
    auto* bar = new TGridSideBar(&screen, "TST001", Qt::WidgetWithChildrenShortcut);
    bar->AddGroup("Grid Options");
    QToolButton* grouping = bar->AddGridOption(TGridOption::Grouping, grid, QKeySequence(Qt::CTRL | Qt::Key_2));
    QToolButton* sorting = bar->AddGridOption(TGridOption::SortFilter, grid, QKeySequence(Qt::CTRL | Qt::Key_3));
    // The last argument replaces the option's own caption, and the tooltip is built from the
    // replacement.
    QToolButton* custom = bar->AddGridOption(TGridOption::Customise, grid, QKeySequence(Qt::Key_F2), "Customise");

    EXPECT_EQ(grouping->text(), "Column Grouping");
    EXPECT_EQ(grouping->objectName(), "btnGrouping");
    EXPECT_EQ(grouping->toolTip(), "Column Grouping [Ctrl+2]");
    EXPECT_EQ(sorting->text(), "Sort Grid");
    EXPECT_EQ(custom->text(), "Customise");
    EXPECT_EQ(custom->toolTip(), "Customise [F2]");
    // The context given to the bar's constructor must reach the shortcuts it makes.
    EXPECT_EQ(shortcutFor(&screen, QKeySequence(Qt::CTRL | Qt::Key_2))->context(), Qt::WidgetWithChildrenShortcut);

    grouping->click();
    EXPECT_TRUE(grid->GroupByBoxVisible());
    grouping->click();
    EXPECT_FALSE(grid->GroupByBoxVisible());
    // Sorting is switched through its key and grouping through clicks, so both ways into an option
    // are covered.
    emit shortcutFor(&screen, QKeySequence(Qt::CTRL | Qt::Key_3))->activated();
    EXPECT_TRUE(grid->ColumnFiltering());
}

} // namespace
