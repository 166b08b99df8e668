#include "POS050B.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridPrint.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS050B");

QLineEdit* readOnlyEdit(QWidget* parent, const QString& name, bool amount)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFixedWidth(110);
    if (amount) {
        e->setAlignment(Qt::AlignRight);
        e->setText(QStringLiteral("0.00"));
    }
    return e;
}

} // namespace

TfrmPOS050B::TfrmPOS050B(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmPOS050B");
    setWindowTitle(QStringLiteral("Salesrep Commissions"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    edComNo = readOnlyEdit(this, "edComNo", false);
    edFromDate = readOnlyEdit(this, "edFromDate", false);
    edToDate = readOnlyEdit(this, "edToDate", false);
    edBaseLimit = readOnlyEdit(this, "edBaseLimit", true);
    edTargetComm = readOnlyEdit(this, "edTargetComm", true);
    edBaseGP = readOnlyEdit(this, "edBaseGP", true);
    edBelowTargetComm = readOnlyEdit(this, "edBelowTargetComm", true);
    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("Commission No."), edComNo);
    left->addRow(QStringLiteral("From Date"), edFromDate);
    left->addRow(QStringLiteral("To Date"), edToDate);
    left->addRow(QStringLiteral("Base Limit"), edBaseLimit);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("Target Commission %"), edTargetComm);
    auto* gp = new QHBoxLayout;
    gp->addWidget(edBaseGP);
    gp->addWidget(new QLabel(QStringLiteral(" %"), this));
    gp->addStretch();
    right->addRow(QStringLiteral("Base GP%"), gp);
    right->addRow(QStringLiteral("Below Target Commission %"), edBelowTargetComm);
    auto* header = new QHBoxLayout;
    header->addLayout(left);
    header->addSpacing(24);
    header->addLayout(right);
    header->addStretch();

    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(110);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    grdReps = new TSysGrid(this);
    grdReps->setObjectName("grdReps");
    grdReps->ScreenID = kScreen;
    grdReps->PrintTitle = QStringLiteral("POS050B - Branch Commission Details");
    grdReps->ExportName = kScreen;
    grdReps->Printer()->Orientation = QPageLayout::Landscape;
    using K = TGridColumnKind;
    grdReps->AddColumn("RepCode", QStringLiteral("Rep Code"), 70);
    grdReps->AddColumn("RepName", QStringLiteral("Salesrep Name"), 160);
    grdReps->AddColumn("SalesExcl", QStringLiteral("Sales Excl"), 100, K::Float);
    grdReps->AddColumn("CostExcl", QStringLiteral("Cost Excl"), 100, K::Float);
    grdReps->AddColumn("Profit", QStringLiteral("Profit"), 100, K::Float);
    grdReps->AddColumn("GPPerc", QStringLiteral("G.P %"), 70, K::Float);
    grdReps->AddColumn("Commission", QStringLiteral("Commission"), 100, K::Float);
    grdReps->AddColumn("Netcommission", QStringLiteral("Net Commission"), 100, K::Float);
    grdReps->AddColumn("Invoices", QStringLiteral("Invoices"), 70, K::Integer);
    grdReps->AddColumn("Crnotes", QStringLiteral("CRNotes"), 70, K::Integer);
    grdReps->AddColumn("Cashsalecnt", QStringLiteral("CashSaleCnt"), 80, K::Integer);
    grdReps->AddColumn("CashSales", QStringLiteral("CashSales"), 100, K::Float);
    grdReps->AddColumn("Accsalecnt", QStringLiteral("AccSaleCnt"), 80, K::Integer);
    grdReps->AddColumn("AccountSales", QStringLiteral("AccountSales"), 100, K::Float);
    grdReps->AddColumn("Cashretncnt", QStringLiteral("CashRetnCnt"), 80, K::Integer);
    grdReps->AddColumn("CashReturns", QStringLiteral("CashReturns"), 100, K::Float);
    grdReps->AddColumn("Accretncnt", QStringLiteral("AccRetnCnt"), 80, K::Integer);
    grdReps->AddColumn("AccReturns", QStringLiteral("AccReturns"), 100, K::Float);
    grdReps->AddColumn("RecID", QStringLiteral("RecID"), 50, K::Integer, false);
    grdReps->AddColumn("CO", QStringLiteral("CO"), 40, K::Text, false);
    grdReps->AddColumn("Branch", QStringLiteral("Branch"), 50, K::Text, false);
    grdReps->AddColumn("ComNo", QStringLiteral("ComNo"), 60, K::Integer, false);
    grdReps->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdReps->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdReps->SetGroupByBoxVisible(false);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 300);

    auto* main = new QVBoxLayout;
    main->addLayout(header);
    main->addWidget(grdReps, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(main, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(980, 480);

    connect(btnExit, &QToolButton::clicked, this, [this] { sg_Guard(kScreen, "dxExitClick", [this] { close(); }); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { sg_Guard(kScreen, "dxExitClick", [this] { close(); }); });
}

void TfrmPOS050B::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] {
        m_comNo = xRetInt[1];
        xRetInt[1] = 0;
        edComNo->setText(QString::number(m_comNo));
        GetHeaderData();
        if (ExtractData())
            grdReps->View()->setFocus();
    });
}

void TfrmPOS050B::GetHeaderData()
{
    TQuery q(QStringLiteral("qryCommHdr"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM PosCommissionHdr WHERE CO = $1 AND Branch = $2 AND ComNo = $3");
    q.Params << xCO << xBranch << QString::number(m_comNo);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCommissionHdr :-\r" + e.Message, kScreen, "GetHeaderData");
        return;
    }
    if (!q.IsEmpty()) {
        const auto amount = [&q](const char* f) { return sg_FormatAmount(q.FieldByName(QString::fromLatin1(f)).AsFloat()); };
        edFromDate->setText(q.FieldByName("FromDate").AsString());
        edToDate->setText(q.FieldByName("ToDate").AsString());
        edBaseLimit->setText(amount("BaseLimit"));
        edTargetComm->setText(amount("TargetComm"));
        edBaseGP->setText(amount("BaseGP"));
        edBelowTargetComm->setText(amount("BelowTargetComm"));
    }
    q.Close();
}

bool TfrmPOS050B::ExtractData()
{
    TQuery q(QStringLiteral("qryCommDet"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT d.*, CASE WHEN d.SalesExcl <> 0 AND d.Profit <> 0")
          << QStringLiteral("            THEN d.Profit / d.SalesExcl * 100 ELSE 0 END AS GPPerc")
          << QStringLiteral("  FROM PosCommissionDet d WHERE d.CO = $1 AND d.Branch = $2 AND d.ComNo = $3")
          << QStringLiteral(" ORDER BY d.RepName");
    q.Params << xCO << xBranch << QString::number(m_comNo);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCommissionDet :-\r" + e.Message, kScreen, "ExtractData");
        return false;
    }
    grdReps->SetQuery(q);
    q.Close();
    if (grdReps->RecordCount() > 0)
        grdReps->SetCurrentSourceRow(0);
    // Cost, profit and GP% only for users who may see them.
    grdReps->SetColumnVisible(grdReps->ColumnIndex("CostExcl"), xAllowViewCost == QLatin1String("Y"));
    const bool profit = xAllowViewProfit == QLatin1String("Y");
    grdReps->SetColumnVisible(grdReps->ColumnIndex("Profit"), profit);
    grdReps->SetColumnVisible(grdReps->ColumnIndex("GPPerc"), profit);
    return true;
}

void TfrmPOS050B::CommandKey(int character)
{
    sg_Guard(kScreen, "CommandKey", [this, character] {
        switch (character) {
        case sgrd::cmdGRIDRESTORE:
            ExtractData();
            break;
        case sgrd::cmdGRIDCUSTOM:
            sgrd_CustomiseGrid(grdReps, kScreen);
            break;
        default:
            grdReps->ToolCommand(character);
            break;
        }
    });
}
