/*
 * Drives a board's auto-refresh: the box decides whether the single-shot timer runs, and each tick
 * arms it again only after the rebuild. No signals are connected here, so the caller wires box and
 * timer to these functions.
 */
#include "TillBoardRefresh.h"

#include "SysFuncGlobal.h"

#include <QCheckBox>
#include <QTimer>

using namespace qor;

QCheckBox* til_RefreshCheckBox(QWidget* parent)
{
    auto* box = new QCheckBox(QStringLiteral("Auto-Refresh Grid"), parent);
    box->setObjectName("chkRefresh");
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QTimer* til_RefreshTimer(QWidget* parent)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName("TimerRefresh");
    timer->setSingleShot(true);
    timer->setInterval(5000);
    return timer;
}

void til_RefreshToggled(QCheckBox* box, QTimer* timer, TStatusBar* bar)
{
    if (box->isChecked()) {
        sg_StatusMessage("Info", QStringLiteral("Auto-Refresh On : 5 seconds"), bar, 2);
        timer->start();
    } else {
        sg_StatusMessage("Info", QStringLiteral("Auto-Refresh OFF"), bar, 2);
        timer->stop();
    }
}

void til_RefreshTick(QCheckBox* box, QTimer* timer, const std::function<void()>& rebuild)
{
    timer->stop();
    rebuild();
    // Read after the rebuild, so a box unticked meanwhile ends the cycle; a 3-second rebuild puts
    // 8 seconds between starts.
    if (box->isChecked())
        timer->start();
}
