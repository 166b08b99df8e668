#pragma once
// Parts that the cash office's grid screens build alike: a read-only grid
// cell, an amount as the grids show it, and a tool button captioned with
// its short-cut key.
#include <QString>

class QTableWidgetItem;
class QToolButton;
class QWidget;

// A cell the user cannot edit; right aligns it (for amounts).
QTableWidgetItem* cof_GridCell(const QString& text, bool right);

// An amount with two decimals and thousands separators.
QString cof_GridMoney(double v);

// A text-only tool button captioned "text  [key]".
QToolButton* cof_KeyButton(const QString& text, const QString& key, QWidget* parent);

