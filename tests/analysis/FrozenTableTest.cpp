// Fixed columns and the fixed footer row of a table: what the user sees at
// the left edge and along the bottom while the rows scroll either way, and
// the current cell kept out from under the fixed cells.
#include "FrozenTableTestSupport.h"
#include "SysAnaTable.h"
#include "SysFrozenTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace frztest;

namespace {

constexpr int kColumns = 14;
constexpr int kWidth = 80;
constexpr int kRowHeight = 20;

std::unique_ptr<QTableWidget> makeTable(int rows)
{
    auto t = std::make_unique<QTableWidget>(rows, kColumns);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    for (int c = 0; c < kColumns; ++c)
        t->setColumnWidth(c, kWidth);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c)
            t->setItem(r, c, new QTableWidgetItem(r == rows - 1 ? QStringLiteral("T%1").arg(c)
                                                                : QStringLiteral("%1/%2").arg(r).arg(c)));
    t->resize(520, 260);
    t->show();
    QApplication::processEvents();
    return t;
}

void settle() { QApplication::processEvents(); }

TEST(FrozenTable, FixedColumnsAndFooterStayWhileTheRowsScroll)
{
    const struct {
        const char* name;
        int columns;
        bool footer;
        int rows;
    } cases[] = {
        {"one fixed column", 1, false, 40},
        {"three fixed columns", 3, false, 40},
        {"footer only", 0, true, 40},
        {"two columns and the footer", 2, true, 40},
        {"footer of a short table", 0, true, 3},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto t = makeTable(tc.rows);
        sfz_FixColumns(t.get(), tc.columns);
        sfz_FixFooter(t.get(), tc.footer);
        settle();
        EXPECT_EQ(sfz_FixedColumns(t.get()), tc.columns);
        EXPECT_EQ(sfz_FooterFixed(t.get()), tc.footer);
        const int last = tc.rows - 1;
        const int vh = t->viewport()->height();
        QScrollBar* across = t->horizontalScrollBar();
        QScrollBar* down = t->verticalScrollBar();

        for (int step = 0; step < 3; ++step) {
            SCOPED_TRACE(step == 0 ? "at the start" : step == 1 ? "scrolled right and half down" : "scrolled to the end");
            across->setValue(step == 0 ? 0 : across->maximum());
            down->setValue(step == 0 ? 0 : step == 1 ? down->maximum() / 2 : down->maximum());
            settle();
            if (step > 0 && tc.columns > 0) {
                ASSERT_LT(t->columnViewportPosition(0), 0) << "the table scrolled sideways";
            }
            // the fixed columns at their own place, showing the rows the table shows
            const int y = kRowHeight / 2;
            const int row = t->rowAt(y);
            for (int c = 0; c < tc.columns; ++c) {
                const TSeen s = seenAt(t.get(), QPoint(c * kWidth + 3, y));
                EXPECT_EQ(s.Index, t->model()->index(row, c)) << "column " << c;
                EXPECT_EQ(s.View, sfz_ColumnsOverlay(t.get()));
            }
            if (tc.columns > 0) {
                EXPECT_EQ(sfz_ColumnsOverlay(t.get())->geometry().x(), t->viewport()->geometry().x());
                EXPECT_EQ(sfz_ColumnsOverlay(t.get())->horizontalHeader()->height(), t->horizontalHeader()->height());
                const TSeen right = seenAt(t.get(), QPoint(tc.columns * kWidth + 3, y));
                EXPECT_EQ(right.View, t.get());
                if (step > 0) {
                    EXPECT_GT(right.Index.column(), tc.columns) << "a scrolled column right of the fixed ones";
                }
            }
            if (!tc.footer)
                continue;
            // the footer along the bottom (or under the rows when they all fit)
            const int footY = tc.rows * kRowHeight < vh ? last * kRowHeight : vh - kRowHeight;
            for (int x : {3, 3 * kWidth + 3}) {
                const TSeen s = seenAt(t.get(), QPoint(x, footY + 3));
                EXPECT_EQ(s.Index.row(), last) << "x " << x;
                EXPECT_EQ(s.Index.data().toString(), QStringLiteral("T%1").arg(s.Index.column()));
                EXPECT_EQ(s.Index.column(), x < tc.columns * kWidth ? x / kWidth : t->columnAt(x))
                    << "the footer's cells under the table's columns";
            }
            if (step == 2) {
                EXPECT_EQ(seenAt(t.get(), QPoint(3 + tc.columns * kWidth, footY - 3)).Index.row(), last - 1)
                    << "the last data row right above the footer";
            }
        }
    }
}

// A table whose last row holds the sums of the rows above it, as the
// statistics and budget grids lay them out.
void fillWithSums(QTableWidget* t, int rows)
{
    ana_ResetTable(t, rows, true);
    for (int c = 0; c < kColumns; ++c) {
        int sum = 0;
        for (int r = 0; r < rows; ++r) {
            const int value = (r + 1) * (c + 1);
            sum += value;
            t->setItem(r, c, new QTableWidgetItem(QString::number(value)));
        }
        t->setItem(rows, c, new QTableWidgetItem(QStringLiteral("S%1").arg(sum)));
    }
}

TEST(FrozenTable, TheFooterShowsTheSumsBelowTheRowsWhereverTheyScroll)
{
    enum class TBuilt { Shown, OnAHiddenTab, OnAHiddenTabFixedWhenEmpty, FilledAsItsTabIsShown };
    const struct {
        const char* name;
        TBuilt built;
        int columns;
        int rows;           // data rows, the sums row comes after them
        QList<int> hidden;  // data rows a filter takes away
    } cases[] = {
        {"shown", TBuilt::Shown, 0, 30, {}},
        {"shown, a fixed column", TBuilt::Shown, 1, 30, {}},
        {"built on a hidden tab, then shown", TBuilt::OnAHiddenTab, 1, 30, {}},
        {"fixed while empty on a hidden tab, filled, then shown", TBuilt::OnAHiddenTabFixedWhenEmpty, 2, 12, {}},
        {"filled as its hidden tab is shown", TBuilt::FilledAsItsTabIsShown, 1, 12, {}},
        {"a filter took rows away, the last one too", TBuilt::Shown, 1, 30, {3, 4, 5, 28, 29}},
        {"a filter left fewer rows than fit", TBuilt::OnAHiddenTab, 0, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        QTabWidget tabs;
        tabs.resize(560, 300);
        tabs.addTab(new QWidget, QStringLiteral("Other"));
        QStringList captions;
        for (int c = 0; c < kColumns; ++c)
            captions << QStringLiteral("C%1").arg(c);
        QTableWidget* t = ana_NewTable(nullptr, QStringLiteral("grdTable"), captions);
        for (int c = 0; c < kColumns; ++c)
            t->setColumnWidth(c, kWidth);
        if (tc.built == TBuilt::FilledAsItsTabIsShown) {
            sfz_FixColumns(t, tc.columns);
            sfz_FixFooter(t);
        }
        tabs.addTab(t, QStringLiteral("Table"));
        tabs.setCurrentIndex(tc.built == TBuilt::Shown ? 1 : 0);
        tabs.show();
        settle();
        if (tc.built == TBuilt::FilledAsItsTabIsShown) {
            tabs.setTabVisible(1, false);
            settle();
            tabs.setTabVisible(1, true);
            tabs.setTabVisible(0, false);
            tabs.setCurrentIndex(1);
        }
        if (tc.built == TBuilt::OnAHiddenTabFixedWhenEmpty) {
            sfz_FixColumns(t, tc.columns);
            sfz_FixFooter(t);
            settle();
        }
        fillWithSums(t, tc.rows);
        for (int r : tc.hidden)
            t->setRowHidden(r, true);
        sfz_FixColumns(t, tc.columns);
        sfz_FixFooter(t);
        t->setCurrentCell(tc.hidden.contains(0) ? tc.hidden.size() : 0, 0);
        settle();
        tabs.setCurrentIndex(1);
        settle();

        const int sums = tc.rows;
        int lastShown = tc.rows - 1;
        while (tc.hidden.contains(lastShown))
            --lastShown;
        const int shownRows = tc.rows - int(tc.hidden.size()) + 1;
        const int vh = t->viewport()->height();
        const int footY = shownRows * kRowHeight < vh ? (shownRows - 1) * kRowHeight : vh - kRowHeight;
        for (int step = 0; step < 3; ++step) {
            SCOPED_TRACE(step == 0 ? "at the start" : step == 1 ? "scrolled right and half down" : "scrolled to the end");
            QScrollBar* across = t->horizontalScrollBar();
            QScrollBar* down = t->verticalScrollBar();
            across->setValue(step == 0 ? 0 : across->maximum());
            down->setValue(step == 0 ? 0 : step == 1 ? down->maximum() / 2 : down->maximum());
            settle();
            for (int x : {3, kWidth + kWidth / 2, 5 * kWidth + 3}) {
                const TSeen s = seenAt(t, QPoint(x, footY + kRowHeight / 2));
                EXPECT_EQ(s.Index.row(), sums) << "x " << x;
                const int column = x < tc.columns * kWidth ? x / kWidth : t->columnAt(x);
                EXPECT_EQ(s.Index.column(), column) << "the sums under their columns, x " << x;
                EXPECT_EQ(s.Index.data().toString(), QStringLiteral("S%1").arg((column + 1) * tc.rows * (tc.rows + 1) / 2));
            }
            if (step == 2 || shownRows * kRowHeight < vh) {
                EXPECT_EQ(seenAt(t, QPoint(tc.columns * kWidth + 3, footY - 3)).Index.row(), lastShown)
                    << "the last row the filter left right above the sums";
            }
        }
    }
}

TEST(FrozenTable, TheCurrentCellIsNotLeftUnderTheFixedCells)
{
    auto t = makeTable(40);
    sfz_FixColumns(t.get(), 2);
    sfz_FixFooter(t.get());
    settle();
    t->horizontalScrollBar()->setValue(t->horizontalScrollBar()->maximum());
    settle();
    // a column scrolled in under the fixed ones, and a row under the footer
    const int hidden = t->columnAt(kWidth + 3);
    ASSERT_GE(hidden, 2);
    const int under = t->rowAt(t->viewport()->height() - 3);
    ASSERT_LT(under, 39);
    t->setCurrentCell(under, hidden);
    settle();
    const QRect r = t->visualRect(t->model()->index(under, hidden));
    EXPECT_EQ(seenAt(t.get(), r.center()).Index, t->model()->index(under, hidden));
    EXPECT_EQ(seenAt(t.get(), r.center()).View, t.get());

    // taking the fixing away leaves the table alone
    sfz_FixColumns(t.get(), 0);
    sfz_FixFooter(t.get(), false);
    settle();
    EXPECT_EQ(sfz_ColumnsOverlay(t.get()), nullptr);
    EXPECT_EQ(sfz_FooterOverlay(t.get()), nullptr);
    EXPECT_EQ(seenAt(t.get(), QPoint(3, 3)).View, t.get());
}

} // namespace
