/*
 * Shows the pages of a laid-out report in one scrolled column and reports the page in view.
 * Millimetres become pixels in pageSizePx, through the screen's resolution and m_zoom, and scroll
 * ranges, page positions and painting all derive from that size. A new document, zoom or view size
 * therefore needs updateScrollBars before a position is set. Scrolling and gotoPage share
 * m_lastPage, so that one change of page is not reported twice.
 */
#include "SysReportPreview.h"

#include "SysReportDevice.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <cmath>

TRepPreview::TRepPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    viewport()->setPalette(pal);
    verticalScrollBar()->setSingleStep(20);
}

void TRepPreview::setDocument(const TRepDocument& doc)
{
    m_doc = doc;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    // Reported even when the number is the same as before, since the pages behind it are new; an
    // empty document reports 0.
    m_lastPage = currentPage();
    emit pageChanged(m_lastPage);
}

QSizeF TRepPreview::pageSizePx() const
{
    const double perMM = logicalDpiX() / 25.4 * m_zoom / 100.0;
    return QSizeF(m_doc.widthMM * perMM, m_doc.heightMM * logicalDpiY() / 25.4 * m_zoom / 100.0);
}

// One gap lies above the first page and one after each page: with pages 1000 px high, index 2
// starts at 12 + 2 * 1012 = 2036.
double TRepPreview::pageTop(int index) const { return kGap + index * (pageSizePx().height() + kGap); }

void TRepPreview::updateScrollBars()
{
    const QSizeF page = pageSizePx();
    const int contentH = int(std::ceil(kGap + pageCount() * (page.height() + kGap)));
    const int contentW = int(std::ceil(page.width() + 2 * kGap));
    verticalScrollBar()->setRange(0, std::max(0, contentH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, contentW - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

int TRepPreview::pageWidthZoom() const
{
    if (m_doc.widthMM <= 0)
        return 100;
    // At 96 dpi a 210 mm page is about 794 px wide, so a view of 824 px gives 800 * 100 / 794, cut
    // down to 100. Rounding up could make the page wider than the view.
    const double full = m_doc.widthMM * logicalDpiX() / 25.4;
    return std::clamp(int((viewport()->width() - 2 * kGap) * 100.0 / full), kMinZoom, kMaxZoom);
}

int TRepPreview::wholePageZoom() const
{
    if (m_doc.heightMM <= 0)
        return 100;
    const double fullH = m_doc.heightMM * logicalDpiY() / 25.4;
    return std::clamp(std::min(int((viewport()->height() - 2 * kGap) * 100.0 / fullH), pageWidthZoom()), kMinZoom,
                      kMaxZoom);
}

void TRepPreview::setZoom(int percent)
{
    const int z = std::clamp(percent, kMinZoom, kMaxZoom);
    // Read before m_zoom changes, because currentPage divides the scroll position by the page
    // height at the current zoom. The new range must then be set before gotoPage, or the scroll
    // bar would clamp the position to the old one.
    const int page = currentPage();
    if (z != m_zoom) {
        m_zoom = z;
        updateScrollBars();
        gotoPage(page);
        viewport()->update();
    }
    emit zoomChanged(m_zoom);
}

int TRepPreview::currentPage() const
{
    if (pageCount() == 0)
        return 0;
    const double step = pageSizePx().height() + kGap;
    // The page that holds the middle of the top tenth of the view.
    const double y = verticalScrollBar()->value() + viewport()->height() * 0.1;
    return std::clamp(int(std::floor((y - kGap / 2.0) / step)) + 1, 1, pageCount());
}

void TRepPreview::gotoPage(int page)
{
    if (pageCount() == 0)
        return;
    const int p = std::clamp(page, 1, pageCount());
    // Stops half a gap above the page. setValue may already report a page through
    // scrollContentsBy; the test below then avoids a repeat, and still reports p when the scroll
    // range ends before that page reaches the top.
    verticalScrollBar()->setValue(int(pageTop(p - 1) - kGap / 2.0));
    if (p != m_lastPage) {
        m_lastPage = p;
        emit pageChanged(p);
    }
}

void TRepPreview::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    m_painted.clear();
    if (pageCount() == 0)
        return;
    const QSizeF page = pageSizePx();
    const double scrollY = verticalScrollBar()->value();
    const double contentW = page.width() + 2 * kGap;
    const double left = contentW < viewport()->width() ? (viewport()->width() - page.width()) / 2.0
                                                       : kGap - horizontalScrollBar()->value();
    const QRect dirty = event->rect();
    const double step = page.height() + kGap;
    // Only pages that can touch the area to repaint are visited, so the cost does not grow with
    // the length of the report. The intersects test drops a page of which only the gap lies in
    // that area.
    const int first = std::max(0, int(std::floor((scrollY + dirty.top() - kGap) / step)));
    const int last = std::min(pageCount() - 1, int(std::floor((scrollY + dirty.bottom()) / step)));
    for (int i = first; i <= last; ++i) {
        const QRectF r(left, pageTop(i) - scrollY, page.width(), page.height());
        if (!r.intersects(dirty))
            continue;
        painter.fillRect(r.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.fillRect(r, Qt::white);
        painter.save();
        // Set after the shadow, which lies partly outside the page. The clip keeps items that
        // reach over the edge off the gap and the next page.
        painter.setClipRect(r);
        painter.translate(r.topLeft());
        rep_PaintPage(painter, m_doc, i, m_zoom / 100.0);
        painter.restore();
        m_painted.append(i + 1);
    }
}

void TRepPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TRepPreview::scrollContentsBy(int, int)
{
    viewport()->update();
    const int p = currentPage();
    if (p != m_lastPage) {
        m_lastPage = p;
        emit pageChanged(p);
    }
}
