/*
 * Runs one dialog in two modes over the same fields and line grid. Register sets xFunction and
 * xRecID before exec, because the first show calls FormShow, which chooses the mode by them. Mode
 * 1 goes through Validation, a question, ProcessSales and SaveBatch, with m_out carrying the
 * result from step to step; after a successful save the dialog turns itself into mode 2. Mode 2
 * reads the batch row in ExtractData and the lines from the batch file in LoadBatchFile. In both
 * modes lockForView then closes the date range and takes Generate away.
 */
#include "POS330A.h"

#include "DataQuery.h"
#include "SysDocReads.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS330A");

// The 29 entries match the 29 columns the constructor gives grdLines. Blank entries hold the place
// of columns without a caption; dropping one would move the later captions over the wrong columns.
const QStringList& captions()
{
    static const QStringList c = {"Line Type", "Document No.", "Deleted", "Printed", "Account", "Period", "Date",
                                  "Order No.", "Inc/Exc", "Discount", "Invoice Message 13", "", "",
                                  "Delivery Address 15", "", "", "", "", "Sales Analysis Code", "Settlement Terms",
                                  "Document Date", "Telephone", "Fax No.", "Contact", "Exchange Rate",
                                  "Freight Method", "Ship/Deliver", "Additional Costs", "Email Status"};
    return c;
}

// A width of 0 leaves the size to the layout. Read-only fields take no focus, so Tab passes them
// by.
QLineEdit* field(QWidget* parent, const QString& name, bool readOnly, int width = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    if (readOnly)
        e->setFocusPolicy(Qt::NoFocus);
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

} // namespace

TfrmPOS330A::TfrmPOS330A(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmPOS330A");
    setWindowTitle(QStringLiteral("Point of Sale :  Export Customer Document Batches"));

    btnGenerate = sg_SideBarButton(QStringLiteral("Generate"), "btnGenerate", "F10", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnGenerate);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(130);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));
    btnGenerate->setFocusPolicy(Qt::NoFocus);
    btnExit->setFocusPolicy(Qt::NoFocus);

    edtNote = field(this, "edtNote", true);
    edtNote->setText(QStringLiteral("PASTEL Export of Sales Documents"));
    edtNote->setStyleSheet(QStringLiteral("font-weight: bold;"));
    edtFromDate = field(this, "edtFromDate", false, 90);
    edtToDate = field(this, "edtToDate", false, 90);
    for (QLineEdit* e : {edtFromDate, edtToDate}) {
        // Ten characters are just enough for yyyy/mm/dd. This limits typing only; whether the
        // range is accepted is decided in Validation.
        e->setMaxLength(10);
        e->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
    }
    // Batch date and file name are more than display: ProcessSales and SaveBatch read them back
    // from these fields, so the fields hold the working values.
    edtBatchDate = field(this, "edtBatchDate", true, 90);
    edtFileName = field(this, "edtFileName", true);
    edtInvCount = field(this, "edtInvCount", true, 70);
    edtInvTotal = field(this, "edtInvTotal", true, 110);
    edtRetCount = field(this, "edtRetCount", true, 70);
    edtRetTotal = field(this, "edtRetTotal", true, 110);
    for (QLineEdit* e : {edtInvCount, edtInvTotal, edtRetCount, edtRetTotal})
        e->setAlignment(Qt::AlignRight);
    lblProgress = new QLabel(QStringLiteral("Processing : 0/0"), this);
    lblProgress->setObjectName("lblProgress");

    auto* top = new QGridLayout;
    top->addWidget(edtNote, 0, 0, 1, 6);
    top->addWidget(new QLabel(QStringLiteral("From Date"), this), 1, 0);
    top->addWidget(edtFromDate, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("To Date"), this), 1, 2);
    top->addWidget(edtToDate, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Batch Date"), this), 1, 4);
    top->addWidget(edtBatchDate, 1, 5);
    top->addWidget(new QLabel(QStringLiteral("Output File Name"), this), 2, 0);
    top->addWidget(edtFileName, 2, 1, 1, 5);
    top->addWidget(new QLabel(QStringLiteral("Invoice Count"), this), 3, 0);
    top->addWidget(edtInvCount, 3, 1);
    top->addWidget(new QLabel(QStringLiteral("Invoice Total"), this), 3, 2);
    top->addWidget(edtInvTotal, 3, 3);
    top->addWidget(new QLabel(QStringLiteral("Returns Count"), this), 4, 0);
    top->addWidget(edtRetCount, 4, 1);
    top->addWidget(new QLabel(QStringLiteral("Returns Total"), this), 4, 2);
    top->addWidget(edtRetTotal, 4, 3);
    top->addWidget(lblProgress, 4, 4, 1, 2);
    top->setColumnStretch(6, 1);

    grdLines = new QTableWidget(0, 29, this);
    grdLines->setObjectName("grdLines");
    grdLines->setHorizontalHeaderLabels(captions());
    grdLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLines->verticalHeader()->setDefaultSectionSize(20);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->OnDrawPanel = [](TStatusBar* b, int panel, const QRect& rect) { sg_DrawStatusPanel(b, panel, rect); };
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName("pbProgress");
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(true);
    pbProgress->setFixedWidth(220);
    // The bar stays hidden until the first progress report in ProcessSales.
    pbProgress->hide();
    auto* foot = new QHBoxLayout;
    foot->addWidget(StatusBar, 1);
    foot->addWidget(pbProgress);

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(grdLines, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addLayout(foot);
    resize(1100, 640);

    const TSlotGuard guard(kScreen);
    connect(btnGenerate, &QToolButton::clicked, this, guard("dxGenerateClick", [this] { dxGenerateClick(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("dxExitClick", [this] { btnCancelClick(); }));
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        // F10 goes through the button's click and so through its guarded slot. Once lockForView
        // has hidden and disabled the button, the key does nothing.
        if (btnGenerate->isVisible() && btnGenerate->isEnabled())
            btnGenerate->click();
    });
}

TfrmPOS330A::~TfrmPOS330A() = default;

void TfrmPOS330A::showEvent(QShowEvent* e)
{
    TEntryDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmPOS330A::FormShow()
{
    // Set here as well as in showEvent, so a direct call before the first show does not lead to a
    // second run.
    m_shown = true;
    const QString today = sg_GetDate(0);
    // Both ends start as today, which makes a one-day range the default.
    edtFromDate->setText(today);
    edtToDate->setText(today);
    edtBatchDate->setText(today);
    const QTime now = QTime::currentTime();
    // The name is built from the folder parameter, the date and the seconds since midnight. Opened
    // at 14:05:09 that is 50400 + 300 + 9 = 50709, so dialogs opened at different seconds of a day
    // pass different numbers. The time is that of opening, not of generating.
    edtFileName->setText(sb_FileName(sfqor_GetParamValue("POS", 19), today,
                                     now.hour() * 3600 + now.minute() * 60 + now.second()));
    for (QLineEdit* e : {edtInvCount, edtRetCount})
        e->setText(QStringLiteral("0"));
    // Zeros are set through the same formatter as the real totals. In mode 2 the batch row
    // replaces them; if it cannot be read, the values set here stay.
    for (QLineEdit* e : {edtInvTotal, edtRetTotal})
        e->setText(sg_FormatAmount(0, 2));
    // The lock follows even when ExtractData found nothing, so a dialog opened for viewing cannot
    // generate.
    if (xFunction == 2) {
        ExtractData();
        lockForView();
    } else {
        edtFromDate->setFocus();
    }
}

void TfrmPOS330A::lockForView()
{
    for (QLineEdit* e : {edtFromDate, edtToDate}) {
        e->setReadOnly(true);
        // Changing the focus policy does not take the focus away from a field that has it, so the
        // focus is moved to the grid below.
        e->setFocusPolicy(Qt::NoFocus);
    }
    btnGenerate->hide();
    btnGenerate->setEnabled(false);
    grdLines->setFocus();
}

bool TfrmPOS330A::Validation()
{
    bool focusFrom = false;
    QString refusal;
    try {
        // The check answers with the text of its refusal, and an empty text means the range is
        // accepted. A database error during the check counts as a refusal as well.
        refusal = sb_CheckRange(edtFromDate->text(), edtToDate->text(), &focusFrom);
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSSalesBatch :-\r" + e.Message, kScreen, "Validation");
        return false;
    }
    if (refusal.isEmpty())
        return true;
    sg_StatusMessage("Error", refusal, StatusBar, 1);
    // When the check does not point to the From date, the focus stays where it is.
    if (focusFrom)
        edtFromDate->setFocus();
    return false;
}

void TfrmPOS330A::showRows(const QList<TBatchRow>& rows, const QColor& headerColour)
{
    // Going down to no rows first discards the old items, so nothing of an earlier display is left
    // over.
    grdLines->setRowCount(0);
    grdLines->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TBatchRow& row = rows[r];
        // Columns grow and do not shrink: a row of 31 cells widens the 29-column grid to 31, and
        // the rows after it are filled up to 31.
        if (row.Cells.size() > grdLines->columnCount())
            grdLines->setColumnCount(int(row.Cells.size()));
        for (int c = 0; c < grdLines->columnCount(); ++c) {
            // A row with fewer cells gets empty items, so its colour runs across the whole width.
            // The table takes ownership of the items.
            auto* it = new QTableWidgetItem(c < row.Cells.size() ? row.Cells[c] : QString());
            it->setBackground(row.Header ? headerColour : QColor(Qt::white));
            grdLines->setItem(r, c, it);
        }
    }
}

void TfrmPOS330A::dxGenerateClick()
{
    // After a successful run xFunction is 2, which keeps the same dialog from generating twice.
    if (xFunction != 1 || !Validation())
        return;
    if (!sg_AskYesNo(QStringLiteral(" Export Sales Documents"), QStringLiteral("Begin Process ?")))
        return;
    // SaveBatch runs only after ProcessSales succeeded. If either fails, xFunction stays 1 and the
    // button stays usable, so the user can try again with the same file name.
    if (!ProcessSales() || !SaveBatch())
        return;
    // The lines come from m_out in memory; the file is not read back. Their header rows are a
    // stronger yellow than those of a batch opened from its file.
    showRows(m_out.Rows, QColor(Qt::yellow));
    xFunction = 2;
    lockForView();
}

bool TfrmPOS330A::ProcessSales()
{
    sg_ClearStatusMessage(StatusBar, 1);
    sg_StatusMessage("Warn", QStringLiteral("Processing Sales....."), StatusBar, 1);
    bool exporting = false;
    // The progress function holds references to locals of this method, so it may be called only
    // while sb_ProcessSales is running.
    m_out = sb_ProcessSales(edtFromDate->text().trimmed(), edtToDate->text().trimmed(), edtFileName->text(),
                            [&](int n, int count) {
                                // The first report marks the change from collecting to exporting:
                                // the message changes and the bar appears. Without a report the
                                // bar is not shown at all.
                                if (!exporting) {
                                    exporting = true;
                                    sg_StatusMessage("Warn", QStringLiteral("Exporting to CSV File"), StatusBar, 1);
                                    pbProgress->setValue(0);
                                    pbProgress->show();
                                }
                                lblProgress->setText("Processing : " + QString::number(n) + "/" +
                                                     QString::number(count));
                                // Dividing as double matters, since integer division would give 0
                                // until the last document. Document 37 of 120 gives 30.83, shown
                                // as 30.
                                pbProgress->setValue(int(double(n) / count * 100));
                                // The export runs inside one slot, so the label and the bar would
                                // not be redrawn before its end without this.
                                QApplication::processEvents();
                            });
    // The bar is cleared before the result is tested, so it disappears after a failure too.
    pbProgress->setValue(0);
    pbProgress->hide();
    if (!m_out.Ok)
        return false;
    sg_ClearStatusMessage(StatusBar, 1);
    edtInvCount->setText(QString::number(m_out.SalesDocs));
    edtInvTotal->setText(sg_FormatAmount(m_out.SalesTotal, 2));
    edtRetCount->setText(QString::number(m_out.ReturnsDocs));
    edtRetTotal->setText(sg_FormatAmount(m_out.ReturnsTotal, 2));
    return true;
}

// Stores the m_out that ProcessSales has just filled, so it must come after it. On failure m_out
// is emptied along with the fields, because ProcessSales has already shown its totals.
bool TfrmPOS330A::SaveBatch()
{
    if (sb_SaveBatch(edtBatchDate->text(), m_out))
        return true;
    // Nothing was kept: the counts go back to what a new batch shows.
    m_out = TBatchOutcome{};
    for (QLineEdit* e : {edtInvCount, edtRetCount})
        e->setText(QStringLiteral("0"));
    for (QLineEdit* e : {edtInvTotal, edtRetTotal})
        e->setText(sg_FormatAmount(0, 2));
    return false;
}

void TfrmPOS330A::ExtractData()
{
    TQuery q(QStringLiteral("qryBatch"), &qData->Corvane);
    doc_PrepareSalesBatch(q, xRecID);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSSalesBatch :-\r" + e.Message, kScreen, "ExtractData");
        return;
    }
    // Without a row the file is not looked for either.
    if (q.Eof())
        return;
    edtBatchDate->setText(q.FieldByName("BatchDate").AsString());
    edtFromDate->setText(q.FieldByName("FromDate").AsString());
    edtToDate->setText(q.FieldByName("ToDate").AsString());
    edtInvCount->setText(QString::number(q.FieldByName("SalesDocs").AsInteger()));
    edtInvTotal->setText(sg_FormatAmount(q.FieldByName("SalesTotal").AsFloat(), 2));
    edtRetCount->setText(QString::number(q.FieldByName("ReturnsDocs").AsInteger()));
    edtRetTotal->setText(sg_FormatAmount(q.FieldByName("ReturnsTotal").AsFloat(), 2));
    // Replaces the name FormShow made up for a new batch. It has to be set before LoadBatchFile,
    // which takes the path from this field.
    edtFileName->setText(q.FieldByName("FileName").AsString());
    LoadBatchFile();
}

void TfrmPOS330A::LoadBatchFile()
{
    QList<TBatchRow> rows;
    QString error;
    // When the file cannot be read, the totals from the batch row stay on screen and the line grid
    // is left as it was.
    if (!sb_LoadBatchFile(edtFileName->text(), rows, &error)) {
        sg_ShowError("999999", "Cannot read " + edtFileName->text() + " :-\r" + error, kScreen, "LoadBatchFile");
        return;
    }
    showRows(rows, QColor(0xFF, 0xFF, 0xBB));
}

void TfrmPOS330A::btnCancelClick() { reject(); }

void TfrmPOS330A::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmPOS330A f;
        // Both values must be in place before exec. Text that is not a number gives 0; FormShow
        // then leaves the range open, but dxGenerateClick does nothing because it asks for 1.
        f.xFunction = r.field("xFunction").toInt();
        f.xRecID = r.field("xRecID").toInt();
        f.move(sg_CentreLeft(&f, 1), sg_CentreTop(&f, 1));
        f.exec();
        // The answer is empty, so a caller has to reread its data to learn of a new batch.
        return TDialogAnswer{};
    });
}
