/*
 * Builds a run list window from a shape and keeps its grid in step with the database. Buttons,
 * shortcuts and the double click lead to the same few handlers, wrapped by a guard that carries
 * the screen code and a routine name. The first showing fills the grid through BuildGrid, and
 * adding or deleting a run ends in BuildGrid again. Handlers that act on a run take the grid's
 * current row and do nothing without one. ViewRun hands its run number over in the shared
 * xRetInt[1], which the run view reads when it is first shown.
 */
#include "CommRunList.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGridPrint.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

TfrmCommRunList::TfrmCommRunList(const TCommRunListShape& shape, QWidget* parent)
    : TQorScreen(shape.code, parent), m_shape(shape)
{
    const QString& code = m_shape.code;
    setObjectName("frm" + code);
    setWindowTitle(m_shape.title);
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    btnAdd = sg_SideBarButton(QStringLiteral("Add"), "btnAdd", "Ins", this);
    btnView = sg_SideBarButton(QStringLiteral("View/Update"), "btnView", "Enter", this);
    btnDelete = sg_SideBarButton(QStringLiteral("Delete"), "btnDelete", "Del", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    // Without a report routine in the shape btnPrint stays null, and the later steps test the
    // button rather than the shape to leave out the heading, the click and Ctrl+P.
    if (m_shape.printReport)
        btnPrint = sg_SideBarButton(QStringLiteral("Print Report"), "btnPrint", "Ctrl+P", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnAdd);
    bar->addWidget(btnView);
    bar->addWidget(btnDelete);
    bar->addWidget(btnExit);
    if (btnPrint) {
        bar->addSpacing(12);
        bar->addWidget(sg_SideBarHeading(QStringLiteral("Print"), this));
        bar->addWidget(btnPrint);
    }
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(130);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    grdRuns = new TSysGrid(this);
    grdRuns->setObjectName("grdRuns");
    grdRuns->ScreenID = code;
    grdRuns->PrintTitle = m_shape.printTitle;
    grdRuns->ExportName = code;
    grdRuns->Printer()->Orientation = QPageLayout::Landscape;
    for (const auto& c : m_shape.columns)
        grdRuns->AddColumn(c.field, QString::fromUtf8(c.caption), c.width, c.kind, c.visible);
    // Single selection of whole rows gives View, Delete and Print one unambiguous run to work on.
    grdRuns->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRuns->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRuns->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRuns->SetGroupByBoxVisible(false);
    grdRuns->SetColumnFiltering(false);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(code, 70);
    StatusBar->AddPanel(QStringLiteral("Commission Utility"), 300);

    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addWidget(grdRuns, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(m_shape.width, 440);

    const TSlotGuard guard(code);
    connect(btnAdd, &QToolButton::clicked, this, guard("dxAddClick", [this] { AddRun(); }));
    connect(btnView, &QToolButton::clicked, this, guard("dxViewClick", [this] { ViewRun(); }));
    connect(btnDelete, &QToolButton::clicked, this, guard("dxDeleteClick", [this] { DeleteRun(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("dxExitClick", [this] { close(); }));
    if (btnPrint)
        connect(btnPrint, &QToolButton::clicked, this, guard("dxPrintClick", [this] { PrintReport(); }));
    connect(grdRuns->View(), &QAbstractItemView::doubleClicked, this, guard("grdRunsDblClick", [this] { ViewRun(); }));
    // Shortcuts report under the same routine names as their buttons. The context limits a key to
    // focus inside this screen, so that another open child window using Esc or Del does not
    // compete for it.
    const auto key = [this, guard](const QKeySequence& seq, const char* routine, std::function<void()> run) {
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, guard(routine, run));
    };
    key(QKeySequence(Qt::Key_Insert), "dxAddClick", [this] { AddRun(); });
    // Return is the main keyboard's key and Enter the keypad's; Qt tells them apart, so both are
    // bound.
    key(QKeySequence(Qt::Key_Return), "dxViewClick", [this] { ViewRun(); });
    key(QKeySequence(Qt::Key_Enter), "dxViewClick", [this] { ViewRun(); });
    key(QKeySequence(Qt::Key_Delete), "dxDeleteClick", [this] { DeleteRun(); });
    key(QKeySequence(Qt::Key_Escape), "dxExitClick", [this] { close(); });
    if (btnPrint)
        key(QKeySequence(Qt::CTRL | Qt::Key_P), "dxPrintClick", [this] { PrintReport(); });
}

// Qt sends a show event again when a hidden window comes back, so the flag keeps the opening read
// to the first one. It is set before the read: a read that fails is not repeated by the next
// showing.
void TfrmCommRunList::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(m_shape.code, "FormShow", [this] { BuildGrid(); });
}

// Reads the runs afresh. The shape must set the statement before Open; when Open fails the routine
// returns ahead of SetQuery, so the grid is not touched. The cursor is reset on both ways out, on
// failure before the message so that the user does not answer it under a busy cursor.
void TfrmCommRunList::BuildGrid()
{
    sg_SetCursor("BUSY");
    TQuery q(QStringLiteral("qryComm"), &qData->Corvane);
    m_shape.prepare(q);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_SetCursor("RESET");
        sg_ShowError("999999", "SQL Error on Table: " + m_shape.table + " :-\r" + e.Message, m_shape.code, "BuildGrid");
        return;
    }
    grdRuns->SetQuery(q);
    q.Close();
    // A refresh goes back to the first row, not to the run that was selected before. With no runs
    // there is no row to select, which is why the handlers test for a negative row.
    if (grdRuns->RecordCount() > 0)
        grdRuns->SetCurrentSourceRow(0);
    sg_SetCursor("RESET");
    grdRuns->View()->setFocus();
}

// The list is read again however the dialog ended, because its answer is not looked at here.
void TfrmCommRunList::AddRun()
{
    TDialogRequest r;
    r.Kind = m_shape.runScreen;
    dlg_Show(r);
    BuildGrid();
}

void TfrmCommRunList::ViewRun()
{
    const int row = grdRuns->CurrentSourceRow();
    if (row < 0)
        return;
    // The number must be in the slot before the form opens, since the view takes it from there on
    // its first showing and then sets the slot to 0.
    xRetInt[1] = grdRuns->SourceText(row, "ComNo").toInt();
    smdi_OpenForm(m_shape.viewScreen, true, QStringLiteral("L"));
}

void TfrmCommRunList::DeleteRun()
{
    const int row = grdRuns->CurrentSourceRow();
    if (row < 0)
        return;
    // The number is taken before the deletion, as the row may be gone or hold another run after
    // the refresh. Going through an integer drops leading zeros: "0042" is asked about as 42.
    const QString number = QString::number(grdRuns->SourceText(row, "ComNo").toInt());
    if (!sg_AskYesNo(QStringLiteral("Commissions Utility"), "Delete Commission : " + number + " ?"))
        return;
    // Only a successful deletion is confirmed. The list is read again either way, so that it shows
    // what the database now holds.
    if (m_shape.deleteRun(*grdRuns, row))
        sg_ShowMessage("Commission : " + number + " has been Deleted", 0);
    BuildGrid();
}

// The button and Ctrl+P exist only with a report routine, but the method is public, so the pointer
// is tested again before the call.
void TfrmCommRunList::PrintReport()
{
    const int row = grdRuns->CurrentSourceRow();
    if (row < 0 || !m_shape.printReport)
        return;
    m_shape.printReport(*grdRuns, row);
}

// Restoring the grid means a new read here, so that command is kept from the grid's own handling;
// commands without a case of their own go on to the grid.
void TfrmCommRunList::CommandKey(int character)
{
    sg_Guard(m_shape.code, "CommandKey", [this, character] {
        switch (character) {
        case sgrd::cmdGRIDRESTORE:
            BuildGrid();
            break;
        case sgrd::cmdGRIDCUSTOM:
            sgrd_CustomiseGrid(grdRuns, m_shape.code);
            break;
        default:
            grdRuns->ToolCommand(character);
            break;
        }
    });
}
