/*
 * Lays out, paints and hit-tests a row of panels. PanelRect works out the geometry from the
 * current widths at each call, and both painting and clicks use it, so the drawn area and the
 * reacting area agree. The setters store the new state and request a repaint, and an owner-drawn
 * panel is handed to OnDrawPanel, which reaches the painter through Canvas.
 */
#include "SysStatusBar.h"

#include "SysFuncGlobal.h"
#include "SysGuard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    OnDrawPanel = [](TStatusBar* bar, int panel, const QRect& rect) { sg_DrawStatusPanel(bar, panel, rect); };
}

int TStatusBar::AddPanel(const QString& text, int width, bool button)
{
    TStatusPanel p;
    p.Text = text;
    p.Width = width;
    p.Button = button;
    m_panels << p;
    update();
    return int(m_panels.size()) - 1;
}

void TStatusBar::SetPanelText(int index, const QString& text)
{
    if (index < 0 || index >= m_panels.size())
        return;
    m_panels[index].Text = text;
    update();
}

void TStatusBar::SetOwnerDraw(int index, bool ownerDraw)
{
    if (index < 0 || index >= m_panels.size())
        return;
    m_panels[index].OwnerDraw = ownerDraw;
    update();
}

QRect TStatusBar::PanelRect(int index) const
{
    int left = 0;
    for (int i = 0; i < m_panels.size(); ++i) {
        const bool last = i == m_panels.size() - 1;
        // The last panel's own Width is ignored here: widths 100, 100 and 50 in a bar 500 wide
        // give 100, 100 and 300. If the earlier panels already fill the bar, it gets 0 rather than
        // a negative width.
        const int w = last ? qMax(0, width() - left) : m_panels[i].Width;
        if (i == index)
            return QRect(left, 0, w, height());
        left += w;
    }
    return QRect();
}

QSize TStatusBar::sizeHint() const
{
    int w = 0;
    for (const TStatusPanel& p : m_panels)
        w += p.Width;
    return QSize(w, qMax(22, fontMetrics().height() + 8));
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (int i = 0; i < m_panels.size(); ++i) {
        const TStatusPanel& p = m_panels[i];
        const QRect r = PanelRect(i);
        // Without a handler, an owner-drawn panel falls back to the plain drawing below.
        if (p.OwnerDraw && OnDrawPanel) {
            // The handler may change pen, brush or font; save and restore keep that from the
            // panels painted after it.
            painter.save();
            m_canvas = &painter;
            sg_Guard(QStringLiteral("SysStatusBar"), QStringLiteral("DrawPanel"), [&] { OnDrawPanel(this, i, r); });
            m_canvas = nullptr;
            painter.restore();
        } else {
            if (p.Button) {
                QStyleOptionButton opt;
                opt.initFrom(this);
                opt.rect = r.adjusted(1, 1, -1, -1);
                opt.state |= QStyle::State_Raised;
                style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &painter, this);
            }
            painter.setPen(palette().windowText().color());
            painter.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, p.Text);
        }
        if (i < m_panels.size() - 1) {
            painter.setPen(palette().mid().color());
            painter.drawLine(r.topRight(), r.bottomRight());
        }
    }
}

void TStatusBar::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    for (int i = 0; i < m_panels.size(); ++i)
        if (m_panels[i].Button && PanelRect(i).contains(e->position().toPoint())) {
            emit PanelClick(i);
            // Leaving the loop here also means m_panels is not read again after the handlers of
            // the signal, which may have changed it.
            break;
        }
}
