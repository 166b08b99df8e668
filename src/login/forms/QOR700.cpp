/*
 * Shows the PDF document held in xMemStream in a modal dialog with a zoom slider. The constructor
 * asks the PDF module for a viewer and puts a label with the reason in its place when there is
 * none, so later code tests pdfViewer before using it. The first showEvent runs FormShow, which
 * fills m_buffer and loads it. Slider moves then go to tbZoomChange, which compares them with
 * sZoom.
 */
#include "QOR700.h"

#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"

#include "Module.h"

#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("QOR700");
}

TfrmQOR700::TfrmQOR700(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQOR700"));
    setWindowTitle(QStringLiteral("View PDF Document"));
    resize(820, 760);

    m_buffer = new QBuffer(this);
    QString why;
    if (auto* create = plat::ModuleFunction<plat::TPdfViewerFactory>(plat::kPdfViewerModule,
                                                                      plat::kPdfViewerFactory, &why))
        pdfViewer.reset(create(this));
    QWidget* view = pdfViewer ? pdfViewer->Widget() : new QLabel(why, this);

    tbZoom = new QSlider(Qt::Horizontal, this);
    tbZoom->setObjectName(QStringLiteral("tbZoom"));
    // The position only gives a direction: tbZoomChange does not turn it into a percentage.
    tbZoom->setRange(1, 200);
    tbZoom->setValue(100);
    tbZoom->setToolTip(QStringLiteral("Zoom"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Zoom"), this));
    bar->addWidget(tbZoom, 1);
    bar->addStretch();
    bar->addWidget(btnClose);
    auto* v = new QVBoxLayout(this);
    v->addWidget(view, 1);
    v->addLayout(bar);

    connect(tbZoom, &QSlider::valueChanged, this,
            [this](int position) { sg_Guard(kScreen, "tbZoomChange", [this, position] { tbZoomChange(position); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);
}

// The viewer goes before its widget, which the dialog deletes with its
// other children.
TfrmQOR700::~TfrmQOR700() = default;

void TfrmQOR700::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest&) {
        TfrmQOR700 f(QApplication::activeWindow());
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}

void TfrmQOR700::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmQOR700::FormShow()
{
    // The document is read from a copy of the stream: the viewer keeps
    // reading pages from it while it is open.
    m_buffer->close();
    // QBuffer ignores setData while it is open, so the close has to come first.
    m_buffer->setData(xMemStream);
    m_buffer->open(QIODevice::ReadOnly);
    if (!pdfViewer)
        return;
    if (!xMemStream.isEmpty())
        pdfViewer->Load(m_buffer);
    pdfViewer->SetZoomFactor(1.0);
    sZoom = 100;
    // The reset is silent, so it does not reach tbZoomChange.
    tbZoom->blockSignals(true);
    tbZoom->setValue(100);
    tbZoom->blockSignals(false);
}

void TfrmQOR700::tbZoomChange(int position)
{
    // One signal is one step, whatever the distance: from 100 to 150 the factor goes from 1.0 to
    // 1.25, and back at 101 it returns to 1.0. An equal position changes nothing.
    if (pdfViewer && position > sZoom)
        pdfViewer->SetZoomFactor(pdfViewer->ZoomFactor() * kZoomStep);
    else if (pdfViewer && position < sZoom)
        pdfViewer->SetZoomFactor(pdfViewer->ZoomFactor() / kZoomStep);
    sZoom = position;
}
