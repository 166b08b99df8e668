#include "POS050D.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCashierComm.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridPrint.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS050D");

} // namespace

TfrmPOS050D::TfrmPOS050D(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmPOS050D");
    setWindowTitle(QStringLiteral("Cashier Commissions"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    btnAdd = sg_SideBarButton(QStringLiteral("Add"), "btnAdd", "Ins", this);
    btnView = sg_SideBarButton(QStringLiteral("View/Update"), "btnView", "Enter", this);
    btnDelete = sg_SideBarButton(QStringLiteral("Delete"), "btnDelete", "Del", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnAdd);
    bar->addWidget(btnView);
    bar->addWidget(btnDelete);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(130);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    grdRuns = new TSysGrid(this);
    grdRuns->setObjectName("grdRuns");
    grdRuns->ScreenID = kScreen;
    grdRuns->PrintTitle = QStringLiteral("POS050D - Branch Cashier Commissions");
    grdRuns->ExportName = kScreen;
    grdRuns->Printer()->Orientation = QPageLayout::Landscape;
    using K = TGridColumnKind;
    grdRuns->AddColumn("ComNo", QStringLiteral("Commission No."), 100, K::Integer);
    grdRuns->AddColumn("FromDate", QStringLiteral("From Date"), 80);
    grdRuns->AddColumn("ToDate", QStringLiteral("To Date"), 80);
    grdRuns->AddColumn("Quantity", QStringLiteral("Quantity"), 90, K::Float);
    grdRuns->AddColumn("TotalCashiers", QStringLiteral("Cashiers"), 80, K::Float);
    grdRuns->AddColumn("Commission", QStringLiteral("Commission"), 90, K::Float);
    grdRuns->AddColumn("DTODate", QStringLiteral("DTODate"), 80);
    grdRuns->AddColumn("DTOUser", QStringLiteral("DTOUser"), 80);
    grdRuns->AddColumn("TotalCommission", QStringLiteral("Total Commission"), 100, K::Float, false);
    grdRuns->AddColumn("StockCode", QStringLiteral("Stock Code"), 100, K::Text, false);
    grdRuns->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRuns->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRuns->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRuns->SetGroupByBoxVisible(false);
    grdRuns->SetColumnFiltering(false);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QStringLiteral("Commission Utility"), 300);

    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addWidget(grdRuns, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(880, 440);

    const TSlotGuard guard(kScreen);
    connect(btnAdd, &QToolButton::clicked, this, guard("dxAddClick", [this] { AddRun(); }));
    connect(btnView, &QToolButton::clicked, this, guard("dxViewClick", [this] { ViewRun(); }));
    connect(btnDelete, &QToolButton::clicked, this, guard("dxDeleteClick", [this] { DeleteRun(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("dxExitClick", [this] { close(); }));
    connect(grdRuns->View(), &QAbstractItemView::doubleClicked, this, guard("grdRunsDblClick", [this] { ViewRun(); }));
    const auto key = [this, guard](const QKeySequence& seq, const char* routine, std::function<void()> run) {
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, guard(routine, run));
    };
    key(QKeySequence(Qt::Key_Insert), "dxAddClick", [this] { AddRun(); });
    key(QKeySequence(Qt::Key_Return), "dxViewClick", [this] { ViewRun(); });
    key(QKeySequence(Qt::Key_Enter), "dxViewClick", [this] { ViewRun(); });
    key(QKeySequence(Qt::Key_Delete), "dxDeleteClick", [this] { DeleteRun(); });
    key(QKeySequence(Qt::Key_Escape), "dxExitClick", [this] { close(); });
}

void TfrmPOS050D::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { BuildGrid(); });
}

void TfrmPOS050D::BuildGrid()
{
    sg_SetCursor("BUSY");
    // Only runs with at least one cashier row.
    TQuery q(QStringLiteral("qryComm"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT h.ComNo, h.FromDate, h.ToDate, h.TotalCommission, h.Quantity, h.DTOUser,")
          << QStringLiteral("       h.TotalCashiers, h.Commission, h.DTODate, h.StockCode")
          << QStringLiteral("  FROM PosCashierComHdr h")
          << QStringLiteral(" WHERE h.CO = $1 AND h.Branch = $2")
          << QStringLiteral("   AND EXISTS (SELECT 1 FROM PosCashierComDet d WHERE d.CO = h.CO AND d.Branch = h.Branch")
          << QStringLiteral("               AND d.ComNo = h.ComNo)")
          << QStringLiteral(" ORDER BY h.ComNo DESC");
    q.Params << xCO << xBranch;
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_SetCursor("RESET");
        sg_ShowError("999999", "SQL Error on Table: POSCashierComHdr :-\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    grdRuns->SetQuery(q);
    q.Close();
    if (grdRuns->RecordCount() > 0)
        grdRuns->SetCurrentSourceRow(0);
    sg_SetCursor("RESET");
    grdRuns->View()->setFocus();
}

void TfrmPOS050D::AddRun()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("POS050C");
    dlg_Show(r);
    BuildGrid();
}

void TfrmPOS050D::ViewRun()
{
    const int row = grdRuns->CurrentSourceRow();
    if (row < 0)
        return;
    xRetInt[1] = grdRuns->SourceText(row, "ComNo").toInt();
    smdi_OpenForm(QStringLiteral("POS050E"), true, QStringLiteral("L"));
}

void TfrmPOS050D::DeleteRun()
{
    const int row = grdRuns->CurrentSourceRow();
    if (row < 0)
        return;
    TCashierCommRun run;
    run.ComNo = grdRuns->SourceText(row, "ComNo").toInt();
    run.StockCode = grdRuns->SourceText(row, "StockCode");
    run.Quantity = grdRuns->SourceText(row, "Quantity").toDouble();
    run.TotalCommission = grdRuns->SourceText(row, "TotalCommission").toDouble();
    const QString number = QString::number(run.ComNo);
    if (!sg_AskYesNo(QStringLiteral("Commissions Utility"), "Delete Commission : " + number + " ?"))
        return;
    if (ccm_DeleteRun(run))
        sg_ShowMessage("Commission : " + number + " has been Deleted", 0);
    BuildGrid();
}

void TfrmPOS050D::CommandKey(int character)
{
    sg_Guard(kScreen, "CommandKey", [this, character] {
        switch (character) {
        case sgrd::cmdGRIDRESTORE:
            BuildGrid();
            break;
        case sgrd::cmdGRIDCUSTOM:
            sgrd_CustomiseGrid(grdRuns, kScreen);
            break;
        default:
            grdRuns->ToolCommand(character);
            break;
        }
    });
}
