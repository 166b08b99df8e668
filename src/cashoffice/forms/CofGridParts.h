#pragma once
// Parts that the cash office's grid screens build alike: a read-only grid
// cell, an amount as the grids show it, highlighted rows, a tool button
// captioned with its short-cut key, and the removal of a line from a list shown in a grid.
#include <QList>
#include <QString>

#include <functional>

class QTableWidgetItem;
class TSysGrid;
class QToolButton;
class QWidget;

// A cell the user cannot edit; right aligns it (for amounts).
QTableWidgetItem* cof_GridCell(const QString& text, bool right);

// An amount with two decimals and thousands separators.
QString cof_GridMoney(double v);

// Paints the rows for which lit(source row) holds yellow with black text,
// whatever the grid's sort or filter.
void cof_HighlightRows(TSysGrid* grid, std::function<bool(int)> lit);

// A text-only tool button captioned "text  [key]".
QToolButton* cof_KeyButton(const QString& text, const QString& key, QWidget* parent);

// Line 0 (the heading line) clears the whole list; any other line inside
// the list is removed; a line outside it changes nothing.
template <class T>
void cof_DeleteListLine(QList<T>& list, int line)
{
    if (line == 0)
        list.clear();
    else if (line > 0 && line < list.size())
        list.removeAt(line);
}
