#pragma once
// "View PDF Document": a release's PDF document, handed over in xMemStream,
// with a zoom track bar. An empty stream shows an empty viewer.
#include "PdfViewer.h"

#include <QDialog>
#include <memory>

class QBuffer;
class QPushButton;
class QSlider;

class TfrmQOR700 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR700(QWidget* parent = nullptr);
    ~TfrmQOR700() override;

    int sZoom = 100;   // the track bar's last position

    // The viewer of the PDF module; null when the module cannot be loaded,
    // and a note with the reason stands in its place.
    std::unique_ptr<plat::TPdfViewer> pdfViewer;
    QSlider* tbZoom;
    QPushButton* btnClose;

    void FormShow();
    // The track bar moved: one zoom step in when it moved up, one out when
    // it moved down.
    void tbZoomChange(int position);

    // The zoom factor of one step.
    static constexpr double kZoomStep = 1.25;

    // Registers the screen with the dialog seam under the kind "QOR700".
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QBuffer* m_buffer;
    bool m_shown = false;
};
