// The PDF viewer module (libcorvane_pdfview.so): see PdfViewer.h.
#include "PdfViewer.h"

#include <QPdfDocument>
#include <QPdfView>

namespace {

class TQtPdfViewer final : public plat::TPdfViewer {
public:
    // The document is made first: the parent deletes its children in the
    // order they were made, and a document deleted after its view would
    // tell the view, already gone, that it closed.
    explicit TQtPdfViewer(QWidget* parent) : m_document(new QPdfDocument(parent)), m_view(new QPdfView(parent))
    {
        m_view->setObjectName(QStringLiteral("pdfView"));
        m_view->setPageMode(QPdfView::PageMode::MultiPage);
        m_view->setZoomMode(QPdfView::ZoomMode::Custom);
        m_view->setDocument(m_document);
    }

    QWidget* Widget() const override { return m_view; }
    void Load(QIODevice* source) override { m_document->load(source); }
    bool Ready() const override { return m_document->status() == QPdfDocument::Status::Ready; }
    int PageCount() const override { return m_document->pageCount(); }
    double ZoomFactor() const override { return m_view->zoomFactor(); }
    void SetZoomFactor(double factor) override { m_view->setZoomFactor(factor); }

private:
    // Both belong to the parent widget.
    QPdfDocument* m_document;
    QPdfView* m_view;
};

} // namespace

extern "C" Q_DECL_EXPORT plat::TPdfViewer* corvane_pdfview_create(QWidget* parent)
{
    return new TQtPdfViewer(parent);
}
