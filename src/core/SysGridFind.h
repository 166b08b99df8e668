#pragma once
// The find panel of a grid: a box above the rows. While it holds text the
// grid shows only the rows that hold that text (without regard to case) in
// one of their shown columns; closing the panel brings back the filter that
// was in force when it opened.
#include "SysGridFilter.h"

#include <QFrame>

class QKeyEvent;
class QLineEdit;
class TSysGrid;

class TGridFindPanel : public QFrame {
    Q_OBJECT
public:
    TGridFindPanel(TSysGrid* grid, QWidget* parent);

    QLineEdit* edtFind;

    // Shows the panel with text in its box (the caret at the end) and finds.
    void Open(const QString& text = QString());
    // Hides the panel and brings back the grid's earlier filter.
    void Close();
    QString Text() const;
    // For a screen's key filter on the grid: a printable key without Ctrl or
    // Alt opens the panel with the typed text. Enter, Esc and the moving keys
    // are left to the screen. Answers whether the key was taken.
    bool OpenOnTyping(const QKeyEvent* e);

private:
    void apply();
    TSysGrid* m_grid;
    TGridFilter m_saved;   // the grid's filter when the panel opened
    bool m_open = false;
};
