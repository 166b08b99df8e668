#pragma once
// The PDF viewer of the release notes, through QtPdf, in the module library
// libcorvane_pdfview.so: QtPdf and the libraries it brings are loaded when a
// document is first shown.
#include <QString>

class QIODevice;
class QWidget;

namespace plat {

class TPdfViewer {
public:
    virtual ~TPdfViewer() = default;
    // The viewer's widget, a child of the parent it was made for.
    virtual QWidget* Widget() const = 0;
    // Shows the document read from `source`, which must stay open while
    // the viewer is.
    virtual void Load(QIODevice* source) = 0;
    // The document is read and its pages can be shown.
    virtual bool Ready() const = 0;
    virtual int PageCount() const = 0;
    virtual double ZoomFactor() const = 0;
    virtual void SetZoomFactor(double factor) = 0;
};

// The module's entry point: a viewer of several pages at a time whose widget
// is a child of `parent`.
using TPdfViewerFactory = TPdfViewer*(QWidget* parent);
inline constexpr const char* kPdfViewerModule = "pdfview";
inline constexpr const char* kPdfViewerFactory = "corvane_pdfview_create";

} // namespace plat
