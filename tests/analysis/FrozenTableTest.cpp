// Fixed columns and the fixed footer row of a table: what the user sees at
// the left edge and along the bottom while the rows scroll either way, and
// the current cell kept out from under the fixed cells.
#include "FrozenTableTestSupport.h"
#include "SysFrozenTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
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
