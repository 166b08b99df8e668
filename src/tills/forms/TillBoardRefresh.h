#pragma once
// The auto-refresh of the till boards (the tills' and the cash office's):
// a check box that, while ticked, rebuilds the board's grid every five
// seconds through a single-shot timer.
#include <functional>

class QCheckBox;
class QTimer;
class QWidget;
class TStatusBar;

// The "Auto-Refresh Grid" check box (chkRefresh); it never takes the focus.
QCheckBox* til_RefreshCheckBox(QWidget* parent);

// The single-shot five-second timer (TimerRefresh).
QTimer* til_RefreshTimer(QWidget* parent);

// The box was clicked: starts or stops the timer and says so in the status
// bar's third panel.
void til_RefreshToggled(QCheckBox* box, QTimer* timer, TStatusBar* bar);

// The timer ran out: rebuilds the grid, then starts the timer again while
// the box is still ticked.
void til_RefreshTick(QCheckBox* box, QTimer* timer, const std::function<void()>& rebuild);
