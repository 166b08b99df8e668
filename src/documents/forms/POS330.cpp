/*
 * Lists the recorded export batches in a read-only grid and hands the work on them to others:
 * adding and viewing go to the POS330A dialog, deleting goes to sb_DeleteBatch. BuildGrid fills
 * m_rows, the model behind the grid, on the first show and again after a dialog or a delete, so
 * the list is reread from the database rather than patched. Buttons, the Insert shortcut, double
 * clicks and the keys caught by eventFilter all end in OpenBatch, dxDeleteClick or close. These
 * run inside a guard that is given the screen and routine name.
 */
#include "POS330.h"

#include "DataQuery.h"
#include "SysDocReads.h"
#include "DataUQOR.h"
#include "SysFormParts.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysSalesBatch.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("POS330");
} // namespace

TfrmPOS330::TfrmPOS330(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setWindowTitle(QStringLiteral("Point of Sale :  Export Customer Document Batches"));
    HasCommands = true;
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");

    btnAdd = sg_SideBarButton(QStringLiteral("Add"), "btnAdd", "Insert", this);
    btnView = sg_SideBarButton(QStringLiteral("View Batch"), "btnView", "Enter", this);
    btnDelete = sg_SideBarButton(QStringLiteral("Delete"), "btnDelete", "Del", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    // Without focus on the buttons, a click leaves the keyboard in the grid, so Enter, Delete and
    // Escape keep working afterwards.
    for (QToolButton* b : {btnAdd, btnView, btnDelete, btnExit}) {
        bar->addWidget(b);
        b->setFocusPolicy(Qt::NoFocus);
    }
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(150);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    grdBatches = new TSysGrid(this);
    grdBatches->setObjectName("grdBatches");
    grdBatches->ScreenID = kScreen;
    grdBatches->PrintTitle = kScreen + " - Customer Document Batches";
    // The first argument is the key by which SourceText finds a value. OpenBatch and dxDeleteClick
    // read "RecID", "BatchDate" and "FileName", so a change to one of these keys must be made
    // there too.
    grdBatches->AddColumn("RecID", QStringLiteral("RecID"), 60, TGridColumnKind::Integer);
    grdBatches->AddColumn("CO", QStringLiteral("CO"), 50);
    grdBatches->AddColumn("Branch", QStringLiteral("Branch"), 60);
    grdBatches->AddColumn("BatchDate", QStringLiteral("Batch Date"), 85);
    grdBatches->AddColumn("FromDate", QStringLiteral("From Date"), 85);
    grdBatches->AddColumn("ToDate", QStringLiteral("To Date"), 85);
    grdBatches->AddColumn("SalesDocs", QStringLiteral("Sales Docs."), 80, TGridColumnKind::Integer);
    grdBatches->AddColumn("SalesTotal", QStringLiteral("Sales Total"), 100, TGridColumnKind::Float);
    grdBatches->AddColumn("ReturnsDocs", QStringLiteral("Returns Docs."), 80, TGridColumnKind::Integer);
    grdBatches->AddColumn("ReturnsTotal", QStringLiteral("Returns Total"), 100, TGridColumnKind::Float);
    grdBatches->AddColumn("FileName", QStringLiteral("FileName"), 300);
    grdBatches->AddColumn("DTODate", QStringLiteral("TimeStamp: Date"), 85);
    grdBatches->AddColumn("DTOTime", QStringLiteral("DTOTime"), 70);
    grdBatches->AddColumn("DTOUser", QStringLiteral("TimeStamp: User"), 80);
    grdBatches->AddColumn("DTOMacID", QStringLiteral("DTOMacID"), 110);
    grdBatches->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBatches->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBatches->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view has the keyboard focus and would see key presses before the screen does;
    // eventFilter takes the action keys from it.
    grdBatches->View()->installEventFilter(this);
    grdBatches->SetGroupByBoxVisible(false);
    grdBatches->SetColumnFiltering(false);
    // The grid works on the screen's own model, so BuildGrid has to reload this same object and
    // does not set the model again.
    grdBatches->SetSourceModel(&m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->OnDrawPanel = [](TStatusBar* b, int panel, const QRect& rect) { sg_DrawStatusPanel(b, panel, rect); };

    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addWidget(grdBatches, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1100, 560);

    const TSlotGuard guard(kScreen);
    connect(btnAdd, &QToolButton::clicked, this, guard("dxAddClick", [this] { OpenBatch(1); }));
    connect(btnView, &QToolButton::clicked, this, guard("dxViewClick", [this] { OpenBatch(2); }));
    connect(btnDelete, &QToolButton::clicked, this, guard("dxDeleteClick", [this] { dxDeleteClick(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("dxExitClick", [this] { close(); }));
    connect(grdBatches, &TSysGrid::RowDoubleClicked, this, guard("grdDblClick", [this] { OpenBatch(2); }));
    // Insert has no case in keyPressEvent. The shortcut clicks the button, so it passes through
    // the same guarded slot, and its context limits it to times when the focus is inside this
    // screen.
    auto* ins = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    ins->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ins, &QShortcut::activated, btnAdd, &QToolButton::click);
}

TfrmPOS330::~TfrmPOS330() = default;

void TfrmPOS330::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    // A widget gets a show event each time it is shown again. The flag is set before the load, so
    // a repeated show does not reread the list or move the cursor.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { BuildGrid(); });
}

void TfrmPOS330::BuildGrid()
{
    TQuery q(QStringLiteral("qryBatches"), &qData->Corvane);
    doc_PrepareSalesBatches(q);
    try {
        q.Open();
    } catch (const EQorError& e) {
        // Leaving before Load keeps the rows of the last good read in the grid.
        sg_ShowError("999999", "SQL Error on Table: POSSalesBatch :-\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    m_rows.Load(q);
    // An empty list has no row 0 to go to. Otherwise the cursor goes to the first row, which is
    // why OpenBatch has to find its batch again afterwards.
    if (grdBatches->RecordCount() > 0)
        grdBatches->View()->setCurrentIndex(grdBatches->Model()->index(0, 0));
    grdBatches->View()->setFocus();
}

void TfrmPOS330::OpenBatch(int mode)
{
    int recID = 0;
    // A new batch has no record yet, so mode 1 goes on with RecID 0 and needs no current row.
    if (mode == 2) {
        const int row = grdBatches->CurrentSourceRow();
        if (row < 0)
            return;
        recID = grdBatches->SourceText(row, "RecID").toInt();
        // toInt gives 0 for blank or non-numeric text, so 0 is treated as no batch.
        if (recID == 0)
            return;
    }
    TDialogRequest r;
    r.Kind = QStringLiteral("POS330A");
    // The fields travel as text; the dialog turns them back into xFunction and xRecID with toInt.
    r.Fields = {{"xFunction", QString::number(mode)}, {"xRecID", QString::number(recID)}};
    dlg_Show(r);
    // The dialog's answer is not looked at; the list is simply read again, whether or not a batch
    // was made.
    BuildGrid();
    // The batch is found by RecID and not by its old row number, which the reload may have
    // changed: batch 57 seen at row 3 may now stand at row 4. After an add the cursor stays on the
    // first row.
    if (mode == 2)
        for (int i = 0; i < grdBatches->RecordCount(); ++i)
            if (grdBatches->SourceText(i, "RecID").toInt() == recID) {
                grdBatches->SetCurrentSourceRow(i);
                break;
            }
}

void TfrmPOS330::dxDeleteClick()
{
    const int row = grdBatches->CurrentSourceRow();
    if (row < 0)
        return;
    const QString batchDate = grdBatches->SourceText(row, "BatchDate");
    const QString fileName = grdBatches->SourceText(row, "FileName");
    if (!sg_AskYesNo(QStringLiteral("Document Export Utility"),
                     "Delete Generated Sales Batch : " + batchDate + " ?"))
        return;
    // The file name was stored when the batch was made, while the folder comes from the parameter
    // as it stands now. The two can differ, and FileKept reports that case.
    const TBatchDelete d = sb_DeleteBatch(grdBatches->SourceText(row, "RecID").toInt(), fileName,
                                          sb_ExportFolder(sfqor_GetParamValue("POS", 19)));
    if (d.Deleted) {
        QString text = "Sales Batch : " + batchDate + " has been Deleted";
        if (d.FileKept)
            text += "\rThe file " + fileName + " lies outside the export folder and was kept.";
        sg_ShowMessage(text, 0);
    }
    // This also runs when nothing was deleted, so the list shows what the database holds either
    // way.
    BuildGrid();
}

void TfrmPOS330::CommandKey(int character)
{
    sg_Guard(kScreen, "CommandKey", [this, character] {
        // BuildGrid is passed along as the callback with which the shared list command can refresh
        // this list.
        sgrd_ListCommand(grdBatches, kScreen, character, [this] { BuildGrid(); });
    });
}

void TfrmPOS330::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        sg_Guard(kScreen, "dxExitClick", [this] { close(); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sg_Guard(kScreen, "dxViewClick", [this] { OpenBatch(2); });
        return;
    case Qt::Key_Delete:
        sg_Guard(kScreen, "dxDeleteClick", [this] { dxDeleteClick(); });
        return;
    default:
        TQorScreen::keyPressEvent(e);
    }
}

bool TfrmPOS330::eventFilter(QObject* o, QEvent* e)
{
    if (o == grdBatches->View() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Delete ||
            k->key() == Qt::Key_Escape) {
            // These four keys each have their own case in keyPressEvent. Returning true ends the
            // event here, so the view does not act on it and it does not travel up to the screen a
            // second time.
            keyPressEvent(k);
            return true;
        }
    }
    return TQorScreen::eventFilter(o, e);
}

void TfrmPOS330::Register()
{
    // The factory makes a screen without a parent, so ownership goes to whoever calls it.
    scr_Register(kScreen, [] { return new TfrmPOS330; });
}
