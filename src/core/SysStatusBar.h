#pragma once
// The status bar of the screens: a row of numbered panels, each with its
// text and width; a panel may carry a button (it then reacts to clicks) and
// may be owner drawn, which is how the coloured status messages are shown.
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

struct TStatusPanel {
    QString Text;
    int Width = 100;          // the last panel takes what is left
    bool Button = false;      // drawn raised; a click raises PanelClick
    bool OwnerDraw = false;   // painted by the bar's drawing handler
};

class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    int AddPanel(const QString& text, int width = 100, bool button = false);
    int PanelCount() const { return int(m_panels.size()); }
    TStatusPanel& Panel(int index) { return m_panels[index]; }
    const TStatusPanel& Panel(int index) const { return m_panels[index]; }
    void SetPanelText(int index, const QString& text);
    void SetOwnerDraw(int index, bool ownerDraw);
    QRect PanelRect(int index) const;

    // The painter of the paint in progress, for the drawing handler; null
    // outside a paint.
    QPainter* Canvas() const { return m_canvas; }

    // Paints an owner-drawn panel; sg_DrawStatusPanel unless replaced.
    std::function<void(TStatusBar* bar, int panel, const QRect& rect)> OnDrawPanel;

    QSize sizeHint() const override;

signals:
    void PanelClick(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QList<TStatusPanel> m_panels;
    QPainter* m_canvas = nullptr;
};
