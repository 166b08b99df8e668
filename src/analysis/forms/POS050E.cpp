#include "POS050E.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCashierComm.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridPrint.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMoney.h"
#include "SysReport.h"
#include "SysSalesStats.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysTempTables.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS050E");

QLineEdit* readOnlyEdit(QWidget* parent, const QString& name, int width = 110, bool right = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFixedWidth(width);
    if (right)
        e->setAlignment(Qt::AlignRight);
    return e;
}

QLayout* withSuffix(QWidget* parent, QLineEdit* e, const QString& suffix)
{
    auto* h = new QHBoxLayout;
    h->addWidget(e);
    h->addWidget(new QLabel(suffix, parent));
    h->addStretch();
    return h;
}

} // namespace

TfrmPOS050E::TfrmPOS050E(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmPOS050E");
    setWindowTitle(QStringLiteral("Cashier Commissions"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    edComNo = readOnlyEdit(this, "edComNo");
    edFromDate = readOnlyEdit(this, "edFromDate", 110, false);
    edToDate = readOnlyEdit(this, "edToDate", 110, false);
    edStockCode = readOnlyEdit(this, "edStockCode", 180, false);
    edDescription = readOnlyEdit(this, "edDescription", 300, false);
    edSalesExcl = readOnlyEdit(this, "edSalesExcl");
    edCostExcl = readOnlyEdit(this, "edCostExcl");
    edNetProfit = readOnlyEdit(this, "edNetProfit");
    edProfitLessCom = readOnlyEdit(this, "edProfitLessCom");
    edCom = readOnlyEdit(this, "edCom");
    edGPLessCom = readOnlyEdit(this, "edGPLessCom");
    edNetGP = readOnlyEdit(this, "edNetGP");
    edTotCashiers = readOnlyEdit(this, "edTotCashiers");
    edTotQty = readOnlyEdit(this, "edTotQty");

    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("Comm No."), edComNo);
    left->addRow(QStringLiteral("From Date"), edFromDate);
    left->addRow(QStringLiteral("To Date"), edToDate);
    left->addRow(QStringLiteral("Stock Code"), edStockCode);
    left->addRow(QStringLiteral("Description"), edDescription);
    auto* middle = new QFormLayout;
    middle->addRow(QStringLiteral("Total Sales Excl"), edSalesExcl);
    middle->addRow(QStringLiteral("Total Cost Excl"), edCostExcl);
    middle->addRow(QStringLiteral("Net Profit"), edNetProfit);
    middle->addRow(QStringLiteral(" Profit less Com"), edProfitLessCom);
    middle->addRow(QStringLiteral("Com."), edCom);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral(" GP% less Com"), withSuffix(this, edGPLessCom, QStringLiteral(" %")));
    right->addRow(QStringLiteral("Net GP%"), withSuffix(this, edNetGP, QStringLiteral(" %")));
    right->addRow(QStringLiteral("Tot Cashiers"), edTotCashiers);
    right->addRow(QStringLiteral("Tot Qty"), edTotQty);
    auto* header = new QHBoxLayout;
    header->addLayout(left);
    header->addSpacing(24);
    header->addLayout(middle);
    header->addSpacing(24);
    header->addLayout(right);
    header->addStretch();

    btnPrint = sg_SideBarButton(QStringLiteral("Print"), "btnPrint", "Ctrl+P", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnPrint);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(110);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    grdCashiers = new TSysGrid(this);
    grdCashiers->setObjectName("grdCashiers");
    grdCashiers->ScreenID = kScreen;
    grdCashiers->PrintTitle = QStringLiteral("POS050E - Cashier Commission Details");
    grdCashiers->ExportName = kScreen;
    grdCashiers->Printer()->Orientation = QPageLayout::Landscape;
    using K = TGridColumnKind;
    grdCashiers->AddColumn("CashierName", QStringLiteral("Cashier Name"), 180);
    grdCashiers->AddColumn("Quantity", QStringLiteral("Quantity"), 90, K::Float);
    grdCashiers->AddColumn("SalesExcl", QStringLiteral("Sales Excl"), 100, K::Float);
    grdCashiers->AddColumn("CostExcl", QStringLiteral("Cost Excl"), 100, K::Float);
    grdCashiers->AddColumn("NETPROFIT", QStringLiteral("Net Profit"), 100, K::Float);
    grdCashiers->AddColumn("Commission", QStringLiteral("Commission"), 100, K::Float);
    grdCashiers->AddColumn("TotalCommission", QStringLiteral("Total Commission"), 110, K::Float);
    grdCashiers->AddColumn("ComNo", QStringLiteral("ComNo"), 60, K::Integer, false);
    grdCashiers->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCashiers->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCashiers->SetGroupByBoxVisible(false);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QStringLiteral("Cashier Commission"), 300);

    auto* main = new QVBoxLayout;
    main->addLayout(header);
    main->addWidget(grdCashiers, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(main, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1080, 520);

    const auto print = [this] { sg_Guard(kScreen, "dxPrintClick", [this] { PrintReport(); }); };
    const auto exit = [this] { sg_Guard(kScreen, "dxExitClick", [this] { close(); }); };
    connect(btnPrint, &QToolButton::clicked, this, print);
    connect(btnExit, &QToolButton::clicked, this, exit);
    auto* printKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    printKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(printKey, &QShortcut::activated, this, print);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, exit);
}

void TfrmPOS050E::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] {
        sTempTable = sg_TempTableName(kScreen);
        m_comNo = xRetInt[1];
        xRetInt[1] = 0;
        edComNo->setText(QString::number(m_comNo));
        GetHeaderData();
        ExtractData();
        if (xAllowViewCost != QLatin1String("Y"))
            edCostExcl->setText(sst_HiddenFigure);
        if (xAllowViewProfit != QLatin1String("Y"))
            for (QLineEdit* e : {edProfitLessCom, edNetProfit, edGPLessCom, edNetGP})
                e->setText(sst_HiddenFigure);
    });
}

void TfrmPOS050E::closeEvent(QCloseEvent* e)
{
    if (!sTempTable.isEmpty() && qData)
        stt_DropTable(sTempTable);
    TQorScreen::closeEvent(e);
}

void TfrmPOS050E::GetHeaderData()
{
    TCashierCommFigures f;
    if (!ccm_LoadFigures(m_comNo, f))
        return;
    edSalesExcl->setText(sg_FormatAmount(f.Sales, 2, true));
    edCostExcl->setText(sg_FormatAmount(f.Cost, 2, true));
    edProfitLessCom->setText(sg_FormatAmount(f.ProfitLessCom(), 2, true));
    edNetProfit->setText(sg_FormatAmount(f.NetProfit(), 2, true));
    edCom->setText(sg_FormatAmount(f.TotalCommission, 2, true));
    edGPLessCom->setText(sg_FormatAmount(f.GPLessCom()));
    edNetGP->setText(sg_FormatAmount(f.NetGP()));
    edTotCashiers->setText(QString::number(f.Cashiers));
    edTotQty->setText(sg_FormatAmount(f.Quantity, 0, true));

    TQuery q(QStringLiteral("qryComHdr"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT FromDate, ToDate, StockCode, Description1 FROM PosCashierComHdr")
          << QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND ComNo = $3");
    q.Params << xCO << xBranch << QString::number(m_comNo);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCashierComHdr :-\r" + e.Message, kScreen, "GetHeaderData");
        return;
    }
    if (!q.IsEmpty()) {
        edFromDate->setText(q.FieldByName("FromDate").AsString());
        edToDate->setText(q.FieldByName("ToDate").AsString());
        edStockCode->setText(q.FieldByName("StockCode").AsString());
        edDescription->setText(q.FieldByName("Description1").AsString());
    }
    q.Close();
}

bool TfrmPOS050E::ExtractData()
{
    TQuery q(QStringLiteral("qryComDet"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT ComNo, CashierName, Quantity, SalesExcl, CostExcl, Profit + Rebate AS NETPROFIT,")
          << QStringLiteral("       Commission, TotalCommission")
          << QStringLiteral("  FROM PosCashierComDet WHERE CO = $1 AND Branch = $2 AND ComNo = $3")
          << QStringLiteral(" ORDER BY CashierName");
    q.Params << xCO << xBranch << QString::number(m_comNo);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCashierComDet :-\r" + e.Message, kScreen, "ExtractData");
        return false;
    }
    grdCashiers->SetQuery(q);
    q.Close();
    if (grdCashiers->RecordCount() > 0)
        grdCashiers->SetCurrentSourceRow(0);
    grdCashiers->SetColumnVisible(grdCashiers->ColumnIndex("NETPROFIT"), xAllowViewProfit == QLatin1String("Y"));
    grdCashiers->SetColumnVisible(grdCashiers->ColumnIndex("CostExcl"), xAllowViewCost == QLatin1String("Y"));
    grdCashiers->View()->setFocus();
    return true;
}

void TfrmPOS050E::PrintReport()
{
    if (sTempTable.isEmpty())
        sTempTable = sg_TempTableName(kScreen);
    // The work table holds this run's cashier rows only, while the report
    // runs.
    if (!ccm_FillReportTable(sTempTable, m_comNo)) {
        stt_DropTable(sTempTable);
        return;
    }
    sr_ClearReportParams();
    sr_AddCriteria(QStringLiteral("Commission No."), QString::number(m_comNo));
    sr_AddCriteria(QStringLiteral("Stock Code"), edStockCode->text() + " - " + edDescription->text());
    sr_AddCriteria(QStringLiteral("From Date"), edFromDate->text());
    sr_AddCriteria(QStringLiteral("To Date"), edToDate->text());
    srUseCDS1 = 1;
    qData->cds01.Close();
    qData->cds01.SQL = QStringList{"SELECT * FROM " + sTempTable + " ORDER BY RecID"};
    qData->cds01.Params.clear();
    sr_RunReport(QStringLiteral("POS"), QStringLiteral("POS050E"));
    qData->cds01.Close();
    stt_DropTable(sTempTable);
}

void TfrmPOS050E::CommandKey(int character)
{
    sg_Guard(kScreen, "CommandKey", [this, character] {
        switch (character) {
        case sgrd::cmdGRIDRESTORE:
            ExtractData();
            break;
        case sgrd::cmdGRIDCUSTOM:
            sgrd_CustomiseGrid(grdCashiers, kScreen);
            break;
        default:
            grdCashiers->ToolCommand(character);
            break;
        }
    });
}
