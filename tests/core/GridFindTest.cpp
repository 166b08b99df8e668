// Finding rows by typing in a grid: incremental search and the find panel.
#include "GridTestSupport.h"
#include "SysGridFind.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace gridtest;

namespace {

QString currentName(const TSysGrid& g) { return g.FieldText("TillName"); }

TEST_F(GridFixture, IncrementalSearchMovesToFirstRowStartingWithTyped)
{
    const struct {
        const char* typed;
        const char* row;    // till name of the row moved to
        const char* text;   // the search text kept
    } cases[] = {
        {"b", "Back Till", "b"},          // first of Back and Bakery in shown order
        {"bak", "Bakery Till", "bak"},    // more keys narrow
        {"BAK", "Bakery Till", "BAK"},    // case-blind
        {"bx", "Back Till", "b"},         // a key no row follows is left out
        {"kio", "Kiosk Till", "kio"},
        {"caf", "Caf\u00e9 Till", "caf"},
        {"z", "Front Till", ""},          // nothing found: stays on the row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto g = makeGrid();
        g->SetIncrementalSearch(true);
        g->View()->setCurrentIndex(g->Model()->index(0, g->ColumnIndex("TillName")));
        QTest::keyClicks(g->View(), QString::fromUtf8(c.typed));
        EXPECT_EQ(currentName(*g), QString::fromUtf8(c.row));
        EXPECT_EQ(g->IncrementalText(), QString::fromUtf8(c.text));
    }
}

TEST_F(GridFixture, IncrementalSearchStartsOverOnEscOrPauseAndFollowsFocusedColumn)
{
    auto g = makeGrid();
    g->SetIncrementalSearch(true);
    const int name = g->ColumnIndex("TillName");
    g->View()->setCurrentIndex(g->Model()->index(0, name));

    QTest::keyClicks(g->View(), "ba");
    QTest::keyClick(g->View(), Qt::Key_Escape);
    EXPECT_EQ(g->IncrementalText(), "");
    QTest::keyClicks(g->View(), "m");
    EXPECT_EQ(currentName(*g), "Main Till");

    // the pause: the timer that ends the search runs out
    auto* pause = g->findChild<QTimer*>("tmrIncrementalSearch");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isActive());
    pause->start(0);
    QTRY_COMPARE_WITH_TIMEOUT(g->IncrementalText(), QString(), 5000);
    QTest::keyClicks(g->View(), "g");
    EXPECT_EQ(currentName(*g), "Garden Till");

    // Backspace widens again
    QTest::keyClicks(g->View(), "ax");
    EXPECT_EQ(g->IncrementalText(), "ga");
    QTest::keyClick(g->View(), Qt::Key_Backspace);
    EXPECT_EQ(g->IncrementalText(), "g");

    // the focused column is searched: till codes
    g->ResetIncrementalSearch();
    g->View()->setCurrentIndex(g->Model()->index(0, g->ColumnIndex("TillNo")));
    QTest::keyClicks(g->View(), "0007");
    EXPECT_EQ(currentName(*g), "Deli Till");

    // switched off, typing leaves the grid's own search text alone
    g->SetIncrementalSearch(false);
    QTest::keyClicks(g->View(), "k");
    EXPECT_EQ(g->IncrementalText(), "");
}

} // namespace

namespace {

TEST_F(GridFixture, FindPanelOpensOnFirstPrintableKeyAndEscClosesItFirst)
{
    auto g = makeGrid();
    EXPECT_EQ(g->FindPanel(), nullptr);   // off unless a screen asks
    g->SetFindPanel(true);
    TGridFindPanel* find = g->FindPanel();
    ASSERT_NE(find, nullptr);
    EXPECT_FALSE(g->FindPanelOpen());

    // keys that are not printable leave the panel shut
    QTest::keyClick(g->View(), Qt::Key_Down);
    QTest::keyClick(g->View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(g->FindPanelOpen());

    QTest::keyClick(g->View(), Qt::Key_K);
    EXPECT_TRUE(g->FindPanelOpen());
    EXPECT_EQ(find->edtFind->text(), "k");   // the key is typed into the box
    QTest::keyClicks(find->edtFind, "iosk");
    EXPECT_EQ(g->RecordCount(), 1);
    EXPECT_EQ(currentName(*g), "Kiosk Till");

    // Esc in the box closes the panel and brings every row back; the key goes
    // no further, so a dialog holding the grid stays open
    bool escReachedParent = false;
    struct TEscWatch : QObject {
        bool* seen;
        explicit TEscWatch(bool* s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                *seen = true;
            return false;
        }
    } watch(&escReachedParent);
    g->installEventFilter(&watch);
    QTest::keyClick(find->edtFind, Qt::Key_Escape);
    EXPECT_FALSE(g->FindPanelOpen());
    EXPECT_EQ(g->RecordCount(), 8);
    EXPECT_FALSE(escReachedParent);

    // with the panel shut, Esc is the screen's
    QTest::keyClick(g->View(), Qt::Key_Escape);
    EXPECT_TRUE(escReachedParent);
}

} // namespace

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace {

// Opens the filter button's menu of a column and, while it is up, sets a
// condition and applies it.
void applyCondition(TSysGrid& g, int column, const QString& op, const QString& value)
{
    QTimer::singleShot(0, &g, [op, value] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        auto* cb = menu->findChild<QComboBox*>("cbCondition");
        ASSERT_NE(cb, nullptr);
        cb->setCurrentIndex(cb->findData(op));
        menu->findChild<QLineEdit*>("edtConditionValue")->setText(value);
        menu->findChild<QToolButton*>("btnConditionApply")->click();
    });
    emit g.Header()->FilterButtonClicked(column);
}

TEST_F(GridFixture, HeaderFilterButtonAppliesConditionWithValue)
{
    using namespace gflt;
    const struct {
        const char* column;
        QString op;
        const char* value;
        int rows;
    } cases[] = {
        {"TillName", Equal, "kiosk till", 1},
        {"TillName", BeginsWith, "b", 2},
        {"TillName", Contains, "A", 5},       // Back, Bakery, Main, Garden, Café
        {"Sales", Greater, "100", 3},         // as numbers: 1500.5, 250, 12345.678
        {"Sales", Less, "10", 3},             // 9, -35.5, 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.op.toStdString() + " " + c.value);
        auto g = makeGrid();
        g->SetColumnFiltering(true);
        const int column = g->ColumnIndex(c.column);
        applyCondition(*g, column, c.op, c.value);
        EXPECT_EQ(g->RecordCount(), c.rows);
        const TGridCondition applied = g->Model()->ColumnFilters().value(column);
        EXPECT_EQ(applied.Operator, c.op);
        EXPECT_EQ(applied.Value, c.value);
    }
}

} // namespace

#include "SysGridTools.h"

namespace {

// A left-button press at one place and a release at another, the moves
// between them included, as a drag with the mouse sends them.
void drag(QWidget* from, QPoint at, QWidget* to, QPoint dropAt)
{
    const QPoint toLocal = from->mapFromGlobal(to->mapToGlobal(dropAt));
    QTest::mousePress(from, Qt::LeftButton, {}, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(20, 0)), QPointF(from->mapToGlobal(at + QPoint(20, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(from, &move);
    QMouseEvent move2(QEvent::MouseMove, QPointF(toLocal), QPointF(to->mapToGlobal(dropAt)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(from, &move2);
    QTest::mouseRelease(from, Qt::LeftButton, {}, toLocal);
}

TEST_F(GridFixture, HeaderDraggedIntoGroupByBoxGroupsAndChipDraggedOutUngroups)
{
    auto g = makeGrid();
    g->SetGroupByBoxVisible(true);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    auto* box = g->findChild<QFrame*>("pnlGroupBox");
    ASSERT_NE(box, nullptr);
    const QList<int> order = g->VisualOrder();

    const int region = g->ColumnIndex("Region");
    QWidget* headerPort = g->Header()->viewport();
    const QPoint regionAt(g->Header()->sectionViewportPosition(region) + 10, g->Header()->height() / 2);
    drag(headerPort, regionAt, box, box->rect().center());
    EXPECT_EQ(g->GroupColumns(), QList<int>{region});
    EXPECT_EQ(g->VisualOrder(), order);   // the columns stay where they were

    // the layout keeps the grouping
    const QString saved = StoreViewToTextStream(g.get(), "POS010");
    auto again = makeGrid();
    ASSERT_TRUE(RestoreViewFromTextStream(again.get(), saved, "POS010"));
    EXPECT_EQ(again->GroupColumns(), QList<int>{region});

    // a header let go over the rows does not group
    const int name = g->ColumnIndex("TillName");
    drag(headerPort, QPoint(g->Header()->sectionViewportPosition(name) + 10, g->Header()->height() / 2),
         g->View()->viewport(), QPoint(30, 60));
    EXPECT_EQ(g->GroupColumns(), QList<int>{region});

    // the chip dragged out of the box ungroups
    QCoreApplication::processEvents();   // the new chip is shown
    QToolButton* chip = nullptr;
    for (auto* b : box->findChildren<QToolButton*>())
        if (b->isVisible() && b->text().startsWith("Region"))
            chip = b;
    ASSERT_NE(chip, nullptr);
    QTest::mousePress(chip, Qt::LeftButton, {}, chip->rect().center());
    QTest::mouseRelease(chip, Qt::LeftButton, {}, chip->mapFromGlobal(g->View()->viewport()->mapToGlobal(QPoint(30, 60))));
    EXPECT_TRUE(g->GroupColumns().isEmpty());
}

} // namespace
