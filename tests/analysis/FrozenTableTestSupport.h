#pragma once
// What the user sees at a point of a table's viewport: the cell of whichever
// view lies on top there, the table itself or one of its fixed overlays.
#include <QAbstractItemView>
#include <QModelIndex>
#include <QPoint>
#include <QTableView>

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

} // namespace frztest
