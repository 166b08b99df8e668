#pragma once
// What the user sees at a point of a table's viewport: the cell of whichever
// view lies on top there, the table itself or one of its fixed overlays.
#include <QAbstractItemView>
#include <QModelIndex>
#include <QPoint>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>

namespace frztest {

struct TSeen {
    const QTableView* View = nullptr;   // the view that shows the point
    QModelIndex Index;
};

inline TSeen seenAt(const QTableView* table, QPoint viewportPoint)
{
    const QPoint p = table->viewport()->geometry().topLeft() + viewportPoint;
    QWidget* w = table->childAt(p);
    while (w && w != table && !qobject_cast<QTableView*>(w))
        w = w->parentWidget();
    const auto* view = w ? qobject_cast<const QTableView*>(w) : nullptr;
    if (!view)
        return {};
    const QPoint local = view->viewport()->mapFrom(table, p);
    return {view, view->indexAt(local)};
}

// Whether the user sees the table's last row (its footer of sums) along the
// bottom of the rows, or right under them when they all fit, across every
// column in sight, and at least one of its texts.
inline ::testing::AssertionResult footerSeen(const QTableView* table)
{
    const int last = table->model()->rowCount() - 1;
    if (last < 0)
        return ::testing::AssertionFailure() << "no rows";
    const int y = std::min(table->viewport()->height(), table->rowViewportPosition(last) + table->rowHeight(last)) - 3;
    int texts = 0;
    for (int x = 3; x < table->viewport()->width() && table->columnAt(x) >= 0; x += 23) {
        const TSeen s = seenAt(table, QPoint(x, y));
        if (s.Index.row() != last)
            return ::testing::AssertionFailure() << "at x " << x << " y " << y << " row " << s.Index.row()
                                                 << " is seen, not the footer row " << last;
        if (!s.Index.data().toString().isEmpty())
            ++texts;
    }
    if (texts == 0)
        return ::testing::AssertionFailure() << "no footer text in sight";
    return ::testing::AssertionSuccess();
}

// Scrolls the table to its far right and its last row.
inline void scrollToTheEnd(QTableView* table)
{
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
}

} // namespace frztest
