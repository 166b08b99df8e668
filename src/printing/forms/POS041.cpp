/*
 * Shows the header figures of one document in a modal dialog and, on request, writes its lines to
 * a CSV file. The handler in Register copies the three inputs from the request, FormShow reads the
 * document into m_doc, and the dialog runs only when that read succeeded. dxExportClick writes the
 * same m_doc without reading it again, so the file matches the figures on the screen, even on a
 * second export. Reading, file naming and writing are left to the dce_ functions; the code here
 * handles the fields, progress and messages.
 */
#include "POS041.h"

#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("POS041");

// Display text for memNote and nothing more: the export does not read it. When the columns that
// dce_WriteFile produces change, this list has to be changed by hand to match.
const char* const k_note[] = {"The CSV File will contain the following 9 columns.",
                              "NOTE: If the line does not have a barcode, the Stock Code will be used.",
                              "",
                              " 1. Invoice No .",
                              " 2. Invoice Date",
                              " 3. Invoice Total (Incl)",
                              " 4. Invoice VAT ",
                              " 5. Line Barcode",
                              " 6. Line Quantity",
                              " 7. Line Price (Incl)",
                              " 8. Line Total (Incl)",
                              " 9. Line VAT",
                              "",
                              "The OUTPUT CSV file name will be the Document Number"};

// Makes a display field that can neither be edited nor take the focus, so the Tab key passes over
// it and edtFolder is the one field to type in. The parent owns the returned widget.
QLineEdit* shownField(QWidget* parent, const char* name, bool amount = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(140);
    if (amount)
        e->setAlignment(Qt::AlignRight);
    return e;
}
} // namespace

TfrmPOS041::TfrmPOS041(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPOS041");
    setWindowTitle(QStringLiteral("Export Document to CSV File"));

    btnExport = sg_SideBarButton(QStringLiteral("Export"), "btnExport", "F10", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnExport);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(130);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    edtDocNo = shownField(this, "edtDocNo");
    edtDocDate = shownField(this, "edtDocDate");
    edtTotalIncl = shownField(this, "edtTotalIncl", true);
    edtTotalVAT = shownField(this, "edtTotalVAT", true);
    edtLines = shownField(this, "edtLines", true);
    edtFolder = new QLineEdit(this);
    edtFolder->setObjectName("edtFolder");
    edtFolder->setMinimumWidth(360);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Document No."), edtDocNo);
    form->addRow(QStringLiteral("Document Date"), edtDocDate);
    form->addRow(QStringLiteral("Total Incl."), edtTotalIncl);
    form->addRow(QStringLiteral("Total VAT"), edtTotalVAT);
    form->addRow(QStringLiteral("No. of Lines"), edtLines);
    form->addRow(QStringLiteral("Export Folder"), edtFolder);

    memNote = new QPlainTextEdit(this);
    memNote->setObjectName("memNote");
    memNote->setReadOnly(true);
    memNote->setFocusPolicy(Qt::NoFocus);
    QStringList note;
    for (const char* line : k_note)
        note << QLatin1String(line);
    memNote->setPlainText(note.join(QLatin1Char('\n')));

    prgExport = new QProgressBar(this);
    prgExport->setObjectName("prgExport");
    // The range matches the percentage that dce_WriteFile reports, so a reported 50 fills half of
    // the bar.
    prgExport->setRange(0, 100);
    prgExport->setValue(0);
    prgExport->setTextVisible(false);
    prgExport->setFixedWidth(160);
    StatusBar = new TStatusBar(this);
    // Panel 0 carries the screen code. Panel 1 is the message area, which is why the status calls
    // in dxExportClick pass 1.
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->OnDrawPanel = [](TStatusBar* b, int panel, const QRect& rect) { sg_DrawStatusPanel(b, panel, rect); };

    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(memNote, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(StatusBar, 1);
    foot->addWidget(prgExport);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addLayout(foot);
    resize(640, 480);

    connect(btnExport, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, QStringLiteral("dxExportClick"), [this] { dxExportClick(); }); });
    connect(btnExit, &QToolButton::clicked, this, [this] { reject(); });
    // F10 clicks the button instead of calling the export directly, so key and mouse take the same
    // guarded path, and a disabled button would block both.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, btnExport, &QToolButton::click);
}

TfrmPOS041::~TfrmPOS041() = default;

// Needs xSourceBranch, xTxTp and xDocNo to be set first. On a failed read the error has already
// been shown when false comes back, so the caller just has to skip exec.
bool TfrmPOS041::FormShow()
{
    edtFolder->setText(dce_DefaultFolder());
    QString error;
    if (!dce_ReadDocument(xSourceBranch, xTxTp, xDocNo, &m_doc, &error)) {
        sg_ShowError(QStringLiteral("999999"), error, kScreen, QStringLiteral("Read_Document"));
        return false;
    }
    edtDocNo->setText(m_doc.docNo);
    edtDocDate->setText(m_doc.tranDate);
    edtTotalIncl->setText(sg_FormatAmount(m_doc.totalIncl, 2));
    edtTotalVAT->setText(sg_FormatAmount(m_doc.totalVAT, 2));
    edtLines->setText(QString::number(m_doc.lines.size()));
    return true;
}

// Exports m_doc to the folder now in edtFolder, which the user may have changed since FormShow
// filled it in.
void TfrmPOS041::dxExportClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // Comes before the question, so the folder is passed on even when the user then answers No.
    sg_WriteSession(kScreen, edtFolder->text());
    if (!sg_AskYesNo(QStringLiteral("Export to CSV"), QStringLiteral("Export to CSV File ?")))
        return;
    const QString path = dce_FileName(edtFolder->text(), m_doc.docNo);
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Extracting to CSV....."), StatusBar, 1);
    prgExport->setValue(0);
    prgExport->setTextVisible(true);
    QString error;
    // The write runs inside this click handler, which keeps control from the event loop until it
    // ends. repaint() therefore draws each step at once instead of leaving it queued.
    const bool ok = dce_WriteFile(m_doc, path, [this](int percent) {
        prgExport->setValue(percent);
        prgExport->repaint();
    }, &error);
    // The bar and the message are reset before the result is tested, so success and failure both
    // leave the screen ready for another try.
    prgExport->setValue(0);
    prgExport->setTextVisible(false);
    sg_ClearStatusMessage(StatusBar, 1);
    if (!ok) {
        sg_ShowError(QStringLiteral("999999"), error, kScreen, QStringLiteral("dxExportClick"));
        return;
    }
    // Set after a successful write alone: a cancelled or failed export leaves the path of the
    // previous one in ExportedFile().
    m_written = path;
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("CSV Extract Complete"), StatusBar, 1);
}

void TfrmPOS041::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmPOS041::Register()
{
    // The dialog lives on the stack and exec() blocks, so it is destroyed as soon as the user
    // closes it. The inputs must be in place before FormShow reads them.
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmPOS041 f;
        f.xSourceBranch = r.field("xSourceBranch");
        f.xTxTp = r.field("xTxTp");
        f.xDocNo = r.field("xDocNo");
        if (f.FormShow()) {
            f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
            f.exec();
        }
        // The answer is empty whether the document was unreadable, exported or left alone, so the
        // caller cannot tell these cases apart from it.
        return TDialogAnswer{};
    });
}
