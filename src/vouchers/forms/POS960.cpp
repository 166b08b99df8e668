/*
 * Lists voucher batches and sends the selected one to the dialog for its header, its lines or its
 * authorisation. Each action reads what it needs from the current grid row, opens a dialog by its
 * registered kind with text fields, then reloads the list and selects the same batch again by
 * RecID. The status code of the row decides what is allowed: code C turns header changes into a
 * view and blocks authorisation.
 */
#include "POS960.h"

#include "POS961.h"
#include "POS962.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysVouchBatch.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS960");

struct TColumn {
    const char* field;
    const char* caption;
    int width;
    TGridColumnKind kind;
    bool visible;
};

// The field names must match the columns returned by vb_ListSQL. The last two are hidden from the
// user but needed by the code: RecID identifies the batch across reloads, and Status holds the raw
// code tested for C, while StatusLabel is only its display text.
const TColumn kColumns[] = {
    {"StatusLabel", "Status", 80, TGridColumnKind::Text, true},
    {"BatchNo", "BatchNo", 70, TGridColumnKind::Integer, true},
    {"Account", "Account", 80, TGridColumnKind::Text, true},
    {"Name", "Name", 180, TGridColumnKind::Text, true},
    {"TranDate", "Date Created", 85, TGridColumnKind::Text, true},
    {"TypeLabel", "VoucherType", 85, TGridColumnKind::Text, true},
    {"VoucherCount", "Count", 55, TGridColumnKind::Integer, true},
    {"VoucherValue", "Total", 90, TGridColumnKind::Float, true},
    {"SMSVouchers", "SMS", 45, TGridColumnKind::Text, true},
    {"PrintVouchers", "Printed", 50, TGridColumnKind::Text, true},
    {"RecID", "RecID", 50, TGridColumnKind::Integer, false},
    {"Status", "Status Code", 40, TGridColumnKind::Text, false},
};

} // namespace

TfrmPOS960::TfrmPOS960(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setWindowTitle(QStringLiteral("Bulk SMS Vouchers"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    grdBatches = new TSysGrid(this);
    grdBatches->setObjectName("grdBatches");
    grdBatches->ScreenID = kScreen;
    grdBatches->ExportName = kScreen;
    grdBatches->PrintTitle = QStringLiteral("POS960 - Bulk SMS Vouchers");
    for (const TColumn& c : kColumns)
        grdBatches->AddColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption), c.width, c.kind,
                              c.visible);
    grdBatches->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBatches->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBatches->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBatches->SetGroupByBoxVisible(false);

    SideBar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut);
    SideBar->AddGroup(QStringLiteral("Options"));
    btnNew = SideBar->AddButton(QStringLiteral("New Batch"), "btnNew", "Insert", "acNewExecute",
                                [this] { OpenHeader(1); }, QKeySequence(Qt::Key_Insert));
    btnUpdate = SideBar->AddButton(QStringLiteral("Update Header"), "btnUpdate", "Ctrl+Enter", "acUpdateExecute",
                                   [this] { OpenHeader(2); }, QKeySequence(Qt::CTRL | Qt::Key_Return));
    btnDelete = SideBar->AddButton(QStringLiteral("Delete Batch"), "btnDelete", "Delete", "acDeleteExecute",
                                   [this] { OpenHeader(3); }, QKeySequence(Qt::Key_Delete));
    // This button gets no key sequence, unlike the others. Enter is bound to the grid's view
    // further down, so it opens the lines only while the grid has the focus.
    btnLines = SideBar->AddButton(QStringLiteral("Batch Lines"), "btnLines", "Enter", "acLinesExecute",
                                  [this] { OpenLines(); });
    SideBar->AddGroup(QStringLiteral("Functions"));
    btnAuthorise = SideBar->AddButton(QStringLiteral("Authorise Batch"), "btnAuthorise", "F5", "acAuthoriseExecute",
                                      [this] { AuthoriseBatch(); }, QKeySequence(Qt::Key_F5));
    btnExit = SideBar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "acExitExecute", [this] { close(); },
                                 QKeySequence(Qt::Key_Escape));
    SideBar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* body = new QHBoxLayout;
    body->addWidget(SideBar);
    body->addWidget(grdBatches, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(980, 520);

    // Return on the main keyboard and Enter on the keypad are different keys in Qt, so each needs
    // its own shortcut.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* enter = new QShortcut(key, grdBatches->View());
        enter->setContext(Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this,
                [this] { sg_Guard(kScreen, "grdBatchesKeyPress", [this] { OpenLines(); }); });
    }
    connect(grdBatches, &TSysGrid::RowDoubleClicked, this,
            [this](int) { sg_Guard(kScreen, "grdBatchesDblClick", [this] { OpenLines(); }); });
}

void TfrmPOS960::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Set before loading, so that the list is read once on first show and a later show event
    // leaves the user's position alone.
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { BuildGrid(); });
}

// Replaces the rows with a fresh read, which also loses the caller's row position; callers that
// want it back use reselect afterwards. The grid gets the focus at the end so that its Enter
// shortcuts work straight away.
void TfrmPOS960::BuildGrid()
{
    sg_SetCursor("BUSY");
    TQuery q(QStringLiteral("qryBatches"), &qData->Corvane);
    q.SQL << vb_ListSQL();
    q.Params = {xCO, xBranch};
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_SetCursor("RESET");
        // The list stays as it was.
        sg_ShowError("999999", "SQL Error on Table: POSVouchBulkHdr :-\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    grdBatches->SetQuery(q);
    q.Close();
    sg_SetCursor("RESET");
    grdBatches->View()->setFocus();
}

// Looks the batch up by RecID because its row number may differ after a reload. If the batch is
// gone, for example after a delete, no row is chosen here.
void TfrmPOS960::reselect(int recID)
{
    for (int i = 0; i < grdBatches->Model()->SourceRowCount(); ++i)
        if (grdBatches->SourceText(i, QStringLiteral("RecID")).toInt() == recID)
            grdBatches->SetCurrentSourceRow(i);
}

// A new batch needs no current row and goes out with RecID 0. For the other modes the method does
// nothing without a row. Mode 4, view only, is not passed in by the buttons but derived here:
// Delete on a batch with RecID 57 and status C sends xFunction 4 and xRecID 57.
void TfrmPOS960::OpenHeader(int mode)
{
    int recID = 0;
    if (mode != 1) {
        const int row = grdBatches->CurrentSourceRow();
        if (row < 0)
            return;
        recID = grdBatches->SourceText(row, QStringLiteral("RecID")).toInt();
        if (grdBatches->SourceText(row, QStringLiteral("Status")).trimmed() == QLatin1String("C"))
            mode = 4;
    }
    TDialogRequest r;
    r.Kind = QStringLiteral("POS961");
    r.Fields = {{"xFunction", QString::number(mode)}, {"xRecID", QString::number(recID)}};
    dlg_Show(r);
    BuildGrid();
    reselect(recID);
}

// The lines dialog is keyed by BatchNo, whereas the reselection needs RecID. RecID is therefore
// read before the dialog opens, while the row is still the one the user chose.
void TfrmPOS960::OpenLines()
{
    const int row = grdBatches->CurrentSourceRow();
    if (row < 0)
        return;
    const int recID = grdBatches->SourceText(row, QStringLiteral("RecID")).toInt();
    TDialogRequest r;
    r.Kind = QStringLiteral("POS962");
    r.Fields = {{"xBatchNo", grdBatches->SourceText(row, QStringLiteral("BatchNo")).trimmed()}};
    dlg_Show(r);
    BuildGrid();
    reselect(recID);
}

void TfrmPOS960::AuthoriseBatch()
{
    const int row = grdBatches->CurrentSourceRow();
    // The tests run in a fixed order: row and status, then whether the dialog is registered, then
    // the user's right. The access check is thus not made when there is nothing that could be
    // authorised.
    if (row < 0 || grdBatches->SourceText(row, QStringLiteral("Status")).trimmed() == QLatin1String("C"))
        return;
    // The authorisation opens here once it is registered.
    if (!dlg_CanShow(QStringLiteral("POS965")))
        return;
    // It books an account sale and issues vouchers: the right of the bulk
    // generation.
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), 17, QStringLiteral("Y")))
        return;
    const int recID = grdBatches->SourceText(row, QStringLiteral("RecID")).toInt();
    TDialogRequest r;
    r.Kind = QStringLiteral("POS965");
    r.Fields = {{"xBatchNo", grdBatches->SourceText(row, QStringLiteral("BatchNo")).trimmed()}};
    dlg_Show(r);
    // Authorising can change the status, and the row's code steers OpenHeader and this method, so
    // the list has to be read again before the next action.
    BuildGrid();
    reselect(recID);
}

void TfrmPOS960::CommandKey(int character)
{
    sg_Guard(kScreen, "FormKeyPress", [&] {
        if (character == sgrd::cmdGRIDRESTORE) {
            // The grid data stored for this screen is deleted before the reload, so BuildGrid runs
            // after the removal. Other commands go straight to the grid.
            sgrd_DeleteGrids(kScreen);
            BuildGrid();
        } else {
            grdBatches->ToolCommand(character);
        }
    });
}

// Also registers the two dialogs that OpenHeader and OpenLines ask for by name, so registering
// this screen is enough for both. POS965 is not registered here, which is why AuthoriseBatch asks
// dlg_CanShow first.
void TfrmPOS960::Register()
{
    scr_Register(kScreen, [] { return new TfrmPOS960; });
    TfrmPOS961::Register();
    TfrmPOS962::Register();
}
