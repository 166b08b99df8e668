#pragma once
// The preview of a laid-out report: pages one below the other on a grey
// ground, at a zoom of 50 to 300 %, painting only the pages in view.
#include "SysReportEngine.h"

#include <QAbstractScrollArea>

class TRepPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TRepPreview(QWidget* parent = nullptr);

    void setDocument(const TRepDocument& doc);
    const TRepDocument& document() const { return m_doc; }

    static constexpr int kMinZoom = 50;
    static constexpr int kMaxZoom = 300;
    int zoom() const { return m_zoom; }
    // Clamped to 50 .. 300; keeps the current page in view.
    void setZoom(int percent);
    // The zoom at which a page fills the width, or the whole page, of the view.
    int pageWidthZoom() const;
    int wholePageZoom() const;

    int pageCount() const { return int(m_doc.pages.size()); }
    int currentPage() const;                 // 1-based, the page at the top of the view
    void gotoPage(int page);                 // 1-based, clamped
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(currentPage() - 1); }
    void nextPage() { gotoPage(currentPage() + 1); }
    void lastPage() { gotoPage(pageCount()); }

    // Pages painted by the last paint, for checks of what is drawn.
    const QList<int>& paintedPages() const { return m_painted; }

signals:
    void zoomChanged(int percent);
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageSizePx() const;               // one page at the current zoom
    double pageTop(int index) const;         // 0-based, in content pixels
    void updateScrollBars();

    TRepDocument m_doc;
    int m_zoom = 100;
    int m_lastPage = 0;
    QList<int> m_painted;
    static constexpr int kGap = 12;
};
