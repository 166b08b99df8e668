#include "POS050.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridPrint.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysReport.h"
#include "SysSalesComm.h"
#include "SysScreen.h"
#include "SysStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS050");

} // namespace

TfrmPOS050::TfrmPOS050(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmPOS050");
    setWindowTitle(QStringLiteral("Salesrep Commissions"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    btnAdd = sg_SideBarButton(QStringLiteral("Add"), "btnAdd", "Ins", this);
    btnView = sg_SideBarButton(QStringLiteral("View/Update"), "btnView", "Enter", this);
    btnDelete = sg_SideBarButton(QStringLiteral("Delete"), "btnDelete", "Del", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    btnPrint = sg_SideBarButton(QStringLiteral("Print Report"), "btnPrint", "Ctrl+P", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnAdd);
    bar->addWidget(btnView);
    bar->addWidget(btnDelete);
    bar->addWidget(btnExit);
    bar->addSpacing(12);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Print"), this));
    bar->addWidget(btnPrint);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(130);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    grdRuns = new TSysGrid(this);
    grdRuns->setObjectName("grdRuns");
    grdRuns->ScreenID = kScreen;
    grdRuns->PrintTitle = QStringLiteral("POS050 - Branch Commissions");
    grdRuns->ExportName = kScreen;
    grdRuns->Printer()->Orientation = QPageLayout::Landscape;
    grdRuns->AddColumn("ComNo", QStringLiteral("Commission No."), 100, TGridColumnKind::Integer);
    grdRuns->AddColumn("FromDate", QStringLiteral("From Date"), 80);
    grdRuns->AddColumn("ToDate", QStringLiteral("To Date"), 80);
    grdRuns->AddColumn("BaseLimit", QStringLiteral("Base Limit"), 90, TGridColumnKind::Float);
    grdRuns->AddColumn("SalesExcl", QStringLiteral("SalesExcl"), 100, TGridColumnKind::Float);
    grdRuns->AddColumn("DTODate", QStringLiteral("DTODate"), 80);
    grdRuns->AddColumn("DTOUser", QStringLiteral("DTOUser"), 80);
    grdRuns->AddColumn("RecID", QStringLiteral("RecID"), 50, TGridColumnKind::Integer, false);
    grdRuns->AddColumn("CO", QStringLiteral("CO"), 40, TGridColumnKind::Text, false);
    grdRuns->AddColumn("Branch", QStringLiteral("Branch"), 50, TGridColumnKind::Text, false);
    grdRuns->AddColumn("CostExcl", QStringLiteral("CostExcl"), 100, TGridColumnKind::Float, false);
    grdRuns->AddColumn("Profit", QStringLiteral("Profit"), 100, TGridColumnKind::Float, false);
    grdRuns->AddColumn("NetSales", QStringLiteral("NetSales"), 100, TGridColumnKind::Float, false);
    grdRuns->AddColumn("Commpaid", QStringLiteral("Commpaid"), 100, TGridColumnKind::Float, false);
    grdRuns->AddColumn("Netcommpaid", QStringLiteral("Netcommpaid"), 100, TGridColumnKind::Float, false);
    grdRuns->AddColumn("DTOTime", QStringLiteral("DTOTime"), 70, TGridColumnKind::Text, false);
    grdRuns->AddColumn("DTOMacID", QStringLiteral("DTOMacID"), 100, TGridColumnKind::Text, false);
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
    resize(820, 440);

    const TSlotGuard guard(kScreen);
    connect(btnAdd, &QToolButton::clicked, this, guard("dxAddClick", [this] { AddRun(); }));
    connect(btnView, &QToolButton::clicked, this, guard("dxViewClick", [this] { ViewRun(); }));
    connect(btnDelete, &QToolButton::clicked, this, guard("dxDeleteClick", [this] { DeleteRun(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("dxExitClick", [this] { close(); }));
    connect(btnPrint, &QToolButton::clicked, this, guard("dxPrintClick", [this] { PrintReport(); }));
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
    key(QKeySequence(Qt::CTRL | Qt::Key_P), "dxPrintClick", [this] { PrintReport(); });
}

void TfrmPOS050::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { BuildGrid(); });
}

void TfrmPOS050::BuildGrid()
{
    sg_SetCursor("BUSY");
    TQuery q(QStringLiteral("qryComm"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM PosCommissionHdr WHERE CO = $1 AND Branch = $2 ORDER BY ComNo DESC");
    q.Params << xCO << xBranch;
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_SetCursor("RESET");
        sg_ShowError("999999", "SQL Error on Table: POSCommissionHdr :-\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    grdRuns->SetQuery(q);
    q.Close();
    if (grdRuns->RecordCount() > 0)
        grdRuns->SetCurrentSourceRow(0);
    sg_SetCursor("RESET");
    grdRuns->View()->setFocus();
}

void TfrmPOS050::AddRun()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("POS050A");
    dlg_Show(r);
    BuildGrid();
}

void TfrmPOS050::ViewRun()
{
    const int row = grdRuns->CurrentSourceRow();
    if (row < 0)
        return;
    xRetInt[1] = grdRuns->SourceText(row, "ComNo").toInt();
    smdi_OpenForm(QStringLiteral("POS050B"), true, QStringLiteral("L"));
}

void TfrmPOS050::DeleteRun()
{
    const int row = grdRuns->CurrentSourceRow();
    if (row < 0)
        return;
    TSalesCommRun run;
    run.ComNo = grdRuns->SourceText(row, "ComNo").toInt();
    run.SalesExcl = grdRuns->SourceText(row, "SalesExcl").toDouble();
    run.Commpaid = grdRuns->SourceText(row, "Commpaid").toDouble();
    run.Netcommpaid = grdRuns->SourceText(row, "Netcommpaid").toDouble();
    const QString number = QString::number(run.ComNo);
    if (!sg_AskYesNo(QStringLiteral("Commissions Utility"), "Delete Commission : " + number + " ?"))
        return;
    if (scm_DeleteRun(run))
        sg_ShowMessage("Commission : " + number + " has been Deleted", 0);
    BuildGrid();
}

void TfrmPOS050::PrintReport()
{
    const int row = grdRuns->CurrentSourceRow();
    if (row < 0)
        return;
    if (!sg_AskPrint(QStringLiteral("Begin Printing Report ?")))
        return;
    const int comNo = grdRuns->SourceText(row, "ComNo").toInt();
    sr_ClearReportParams();
    const QString where = scm_ReportWhere(comNo);
    srWhere01 = where;
    srWhere02 = where;
    srOrderBy02 = QStringLiteral(" RepName ");
    sr_AddCriteria(QStringLiteral("Commission No."), QString::number(comNo));
    sr_AddCriteria(QStringLiteral("From Date"), grdRuns->SourceText(row, "FromDate"));
    sr_AddCriteria(QStringLiteral("To Date"), grdRuns->SourceText(row, "ToDate"));
    sr_AddCriteria(QStringLiteral("Base Limit"), sg_FormatAmount(grdRuns->SourceText(row, "BaseLimit").toDouble()));
    sr_AddCriteria(QStringLiteral("Target Commission %"),
                   sg_FormatAmount(grdRuns->SourceText(row, "TargetComm").toDouble()));
    sr_AddCriteria(QStringLiteral("Below Target Commission %"),
                   sg_FormatAmount(grdRuns->SourceText(row, "BelowTargetComm").toDouble()));
    sr_AddCriteria(QStringLiteral("Base GP%"), sg_FormatAmount(grdRuns->SourceText(row, "BaseGP").toDouble()));
    sr_RunReport(QStringLiteral("POS"), QStringLiteral("POS050"));
}

void TfrmPOS050::CommandKey(int character)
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
