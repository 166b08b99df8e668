#include "STK120.h"

#include "DataQuery.h"
#include "Launcher.h"
#include "Platform.h"
#include "SysAnaTable.h"
#include "SysCrd.h"
#include "SysFrozenTable.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSTK.h"
#include "SysSalesStats.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("STK120");

QLineEdit* roEdit(QWidget* parent, const char* name, int width = 0, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (width > 0)
        e->setFixedWidth(width);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLineEdit* costEdit(QWidget* parent, const char* name)
{
    auto* e = roEdit(parent, name, 100);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QString amount(double v) { return sg_FormatAmount(v, 2, true); }
QString count(double v) { return sg_FormatAmount(v, 0, true); }

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignCenter;

TSysGrid* dataGrid(QWidget* parent, const char* name)
{
    auto* g = new TSysGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->ScreenID = kScreen;
    g->ExportName = kScreen;
    g->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->SetGroupByBoxVisible(false);
    g->SetColumnFiltering(false);
    return g;
}

// The description of the goods-received types, each read once per screen.
class TTxTpDelegate : public QStyledItemDelegate {
public:
    TTxTpDelegate(TSkeTxTpCache* cache, QObject* parent) : QStyledItemDelegate(parent), m_cache(cache) {}
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString t = value.toString();
        if (t == QLatin1String("STKGRV") || t == QLatin1String("STKRTD"))
            return m_cache->Desc(t);
        return QStyledItemDelegate::displayText(value, locale);
    }

private:
    TSkeTxTpCache* m_cache;
};

// "Y" ticked, anything else clear.
class TCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString v = index.data().toString();
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = v == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked;
        option->text.clear();
    }
};

template <typename F>
void guarded(const char* routine, F&& f)
{
    sg_Guard(kScreen, routine, std::forward<F>(f));
}

} // namespace

TfrmSTK120::TfrmSTK120(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmSTK120");
    setWindowTitle(QStringLiteral("Stock Item : Sales Stats"));
    ActiveMask = QStringLiteral("YYYNNNNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    // ---- header
    edStockCode = roEdit(this, "edStockCode", 180, 25);
    edDescription1 = roEdit(this, "edDescription1", 320, 50);
    edSuppCode = roEdit(this, "edSuppCode", 150);
    edBarcode = roEdit(this, "edBarcode", 150);
    edLinkCode = roEdit(this, "edLinkCode", 120);
    edUnits = roEdit(this, "edUnits", 60);
    edUnits->setText(QStringLiteral("1"));
    cmbLinkCode = new QComboBox(this);
    cmbLinkCode->setObjectName("cmbLinkCode");
    cmbLinkCode->setFixedWidth(150);
    lblLinkCode = new QLabel(QStringLiteral("Link Code"), this);
    lblUnits = new QLabel(QStringLiteral("Units/Pack"), this);
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Stock Code"), this), 0, 0);
    header->addWidget(edStockCode, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Description #1"), this), 0, 2);
    header->addWidget(edDescription1, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("Suppliers Code"), this), 1, 0);
    header->addWidget(edSuppCode, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("Barcode"), this), 1, 2);
    header->addWidget(edBarcode, 1, 3, Qt::AlignLeft);
    auto* link = new QHBoxLayout;
    link->addWidget(cmbLinkCode);
    link->addWidget(lblLinkCode);
    link->addWidget(edLinkCode);
    link->addWidget(lblUnits);
    link->addWidget(edUnits);
    link->addStretch();
    header->addLayout(link, 2, 1, 1, 3);
    header->setColumnStretch(4, 1);
    auto* headerBox = new QGroupBox(this);
    headerBox->setLayout(header);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");

    // ---- Sales Stats
    auto* pgSales = new QWidget(PageControl);
    grdSalesStats = ana_NewTable(pgSales, QStringLiteral("grdSalesStats"),
                                 {"Month", "Quantity", "Cost.Excl", "Sale.Excl", "Profit", "GP%", "Rebate Ex.",
                                  "Net Profit", "Net GP%"});
    sfz_FixColumns(grdSalesStats, 1);
    grdSalesSummary = ana_NewTable(pgSales, QStringLiteral("grdSalesSummary"),
                                   {"", "Quantity", "Cost Excl.", "Sales Excl.", "Profit", "GP%"});
    grdItemPrices = ana_NewTable(pgSales, QStringLiteral("grdItemPrices"),
                                 {"Code", "Description", "Excl.", "Incl", "Profit", "GP%", "Net.Prft", "Net.GP%"});
    edLastCostExcl = costEdit(pgSales, "edLastCostExcl");
    edLastCostIncl = costEdit(pgSales, "edLastCostIncl");
    edAvgCostExcl = costEdit(pgSales, "edAvgCostExcl");
    edAvgCostIncl = costEdit(pgSales, "edAvgCostIncl");
    edBuyCostExcl = costEdit(pgSales, "edBuyCostExcl");
    edBuyCostIncl = costEdit(pgSales, "edBuyCostIncl");
    edRebateLastExcl = costEdit(pgSales, "edRebateLastExcl");
    edRebateAvgExcl = costEdit(pgSales, "edRebateAvgExcl");
    auto* costs = new QGroupBox(QStringLiteral("[ Costs ]"), pgSales);
    auto* cl = new QGridLayout(costs);
    const std::pair<const char*, QLineEdit*> costEdits[] = {
        {"Last Cost Excl.", edLastCostExcl},   {"Last Cost Incl.", edLastCostIncl},
        {"Avg.Cost Excl.", edAvgCostExcl},     {"Avg.Cost Incl.", edAvgCostIncl},
        {"Buying Cost Excl.", edBuyCostExcl},  {"Buying Cost Incl.", edBuyCostIncl},
        {"Rebate Last.Excl", edRebateLastExcl}, {"Rebate Avg.Excl", edRebateAvgExcl}};
    int ci = 0;
    for (const auto& [caption, e] : costEdits) {
        cl->addWidget(new QLabel(QString::fromLatin1(caption), costs), ci / 2, (ci % 2) * 2);
        cl->addWidget(e, ci / 2, (ci % 2) * 2 + 1);
        ++ci;
    }
    auto* prices = new QGroupBox(QStringLiteral("[ Selling Prices ]"), pgSales);
    (new QVBoxLayout(prices))->addWidget(grdItemPrices);
    auto* salesRight = new QVBoxLayout;
    salesRight->addWidget(grdSalesSummary);
    salesRight->addWidget(costs);
    salesRight->addWidget(prices, 1);
    auto* salesLayout = new QHBoxLayout(pgSales);
    salesLayout->addWidget(grdSalesStats, 5);
    salesLayout->addLayout(salesRight, 4);
    auto widths = [](QTableWidget* t, std::initializer_list<int> w) {
        int c = 0;
        for (int width : w)
            t->horizontalHeader()->resizeSection(c++, width);
    };
    widths(grdSalesStats, {62, 62, 84, 84, 80, 56, 74, 80, 58});
    widths(grdSalesSummary, {84, 62, 82, 86, 80, 56});
    widths(grdItemPrices, {40, 96, 62, 62, 62, 52, 62, 56});
    grdSalesSummary->setFixedHeight(grdSalesSummary->verticalHeader()->defaultSectionSize() * 6 +
                                    grdSalesSummary->horizontalHeader()->sizeHint().height() + 4);
    grdSalesSummary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // ---- GRV History
    auto* pgGRVw = new QWidget(PageControl);
    grdGRV = dataGrid(pgGRVw, "grdGRV");
    using K = TGridColumnKind;
    grdGRV->AddColumn("GRVStatus", QStringLiteral("Status"), 110);
    grdGRV->AddColumn("Account", QStringLiteral("Account"), 80);
    grdGRV->AddColumn("Name", QStringLiteral("Supplier Name"), 180);
    grdGRV->AddColumn("TxTp", QStringLiteral("Transaction. Type"), 140);
    grdGRV->AddColumn("GRVNo", QStringLiteral("GRV No."), 80);
    grdGRV->AddColumn("GRVDate", QStringLiteral("GRV Date"), 85);
    grdGRV->AddColumn("LinkCode", QStringLiteral("Link Code"), 90);
    grdGRV->AddColumn("RecvQty", QStringLiteral("Quantity"), 80, K::Float);
    grdGRV->AddColumn("RecvFreeQty", QStringLiteral("Free Qty."), 80, K::Float);
    grdGRV->AddColumn("RecvPrice", QStringLiteral("Price"), 90, K::Float);
    grdGRV->AddColumn("RecvTotal", QStringLiteral("Total"), 100, K::Float);
    grdGRV->AddColumn("RecvDocCharges", QStringLiteral("Recv.Charges"), 90, K::Float);
    grdGRV->AddColumn("RecvDocDisc", QStringLiteral("Recv.Disc"), 90, K::Float);
    grdGRV->AddColumn("NettPrice", QStringLiteral("Nett.Price"), 90, K::Float);
    grdGRV->AddColumn("OrderNo", QStringLiteral("Order No."), 90);
    grdGRV->SetSourceModel(&m_grv);
    grdGRV->View()->setItemDelegateForColumn(grdGRV->ColumnIndex("TxTp"), new TTxTpDelegate(&TxTpCache, grdGRV));
    auto* grvLayout = new QVBoxLayout(pgGRVw);
    grvLayout->addWidget(new QLabel(QStringLiteral("Stock Receipts (GRVs)   /   Supplier Returns"), pgGRVw));
    grvLayout->addWidget(grdGRV, 1);

    // ---- IBT History
    auto* pgIBTw = new QWidget(PageControl);
    auto ibtGrid = [&](const char* name, const char* branchField, const QString& branchCaption, TQueryModel* model) {
        TSysGrid* g = dataGrid(pgIBTw, name);
        g->AddColumn(QString::fromLatin1(branchField), branchCaption, 160);
        g->AddColumn("DocNo", QStringLiteral("IBT No."), 90);
        g->AddColumn("TranDate", QStringLiteral("IBT Date"), 85);
        g->AddColumn("Quantity", QStringLiteral("Quantity"), 80, K::Float);
        g->AddColumn("TotalExcl", QStringLiteral("Total Excl."), 100, K::Float);
        g->AddColumn("LinkCode", QStringLiteral("Link Code"), 90);
        g->AddColumn("TxTp", QStringLiteral("Txan Type"), 70, K::Text, false);
        g->AddColumn("Name", QStringLiteral("Supplier Name"), 150, K::Text, false);
        g->SetSourceModel(model);
        return g;
    };
    grdIBTReceived = ibtGrid("grdIBTReceived", "FromBranchName", QStringLiteral("From Branch"), &m_ibtReceived);
    grdIBTSent = ibtGrid("grdIBTSent", "ToBranchName", QStringLiteral("To Branch"), &m_ibtSent);
    auto* ibtLayout = new QVBoxLayout(pgIBTw);
    ibtLayout->addWidget(new QLabel(QStringLiteral("Inter-Branch Transferes - RECEIVED"), pgIBTw));
    ibtLayout->addWidget(grdIBTReceived, 1);
    ibtLayout->addWidget(new QLabel(QStringLiteral("Inter-Branch Transferes - SENT"), pgIBTw));
    ibtLayout->addWidget(grdIBTSent, 1);

    // ---- Purchase Order History
    auto* pgOrdersw = new QWidget(PageControl);
    grdOrders = dataGrid(pgOrdersw, "grdOrders");
    grdOrders->AddColumn("Status", QStringLiteral("Status"), 70);
    grdOrders->AddColumn("OrderNo", QStringLiteral("Order No."), 90);
    grdOrders->AddColumn("OrderDate", QStringLiteral("Order Date"), 85);
    grdOrders->AddColumn("DeliveryDate", QStringLiteral("Delivery Date"), 85);
    grdOrders->AddColumn("Account", QStringLiteral("Account"), 80);
    grdOrders->AddColumn("Name", QStringLiteral("Suppliers Name"), 180);
    TGridColumn wholes;
    wholes.Kind = K::Float;
    wholes.Decimals = 0;
    wholes.Width = 80;
    wholes.FieldName = QStringLiteral("Quantity");
    wholes.Caption = QStringLiteral("Quantity");
    grdOrders->AddColumn(wholes);
    wholes.FieldName = QStringLiteral("RecvQty");
    wholes.Caption = QStringLiteral("Received Qty");
    wholes.Name.clear();
    grdOrders->AddColumn(wholes);
    grdOrders->AddColumn("PriceIncl", QStringLiteral("Price Incl"), 90, K::Float);
    grdOrders->AddColumn("TotalIncl", QStringLiteral("Total Incl"), 100, K::Float);
    grdOrders->AddColumn("PriceExcl", QStringLiteral("Price Excl"), 90, K::Float);
    grdOrders->AddColumn("FreeQty", QStringLiteral("Free Qty"), 80, K::Float);
    grdOrders->AddColumn("RecFreeQty", QStringLiteral("Recv.FreeQty"), 80, K::Float);
    grdOrders->SetSourceModel(&m_orders);
    auto* ordersLayout = new QVBoxLayout(pgOrdersw);
    ordersLayout->addWidget(new QLabel(QStringLiteral("Purchase Orders"), pgOrdersw));
    ordersLayout->addWidget(grdOrders, 1);

    // ---- Promotions
    auto* pgPromosw = new QWidget(PageControl);
    grdPromo = ana_NewTable(pgPromosw, QStringLiteral("grdPromo"),
                            {"Code", "Description", "From ", "To", "Excl.", "Incl.", "Free StockCode", "Free LinkCode",
                             "Free Description", "Free Qty", "Free Per"});
    (new QVBoxLayout(pgPromosw))->addWidget(grdPromo);

    // ---- Rebate Details
    auto* pgRebatesw = new QWidget(PageControl);
    edRebateNo = roEdit(pgRebatesw, "edRebateNo", 80);
    edRebateDesc = roEdit(pgRebatesw, "edRebateDesc", 260);
    edValidFrom = roEdit(pgRebatesw, "edValidFrom", 90);
    edValidTo = roEdit(pgRebatesw, "edValidTo", 90);
    edRebateName = roEdit(pgRebatesw, "edRebateName", 260);
    edRebateAccount = roEdit(pgRebatesw, "edRebateAccount", 90);
    auto* rebateBox = new QGroupBox(pgRebatesw);
    rebateBox->setEnabled(false);
    auto* rl = new QGridLayout(rebateBox);
    rl->addWidget(new QLabel(QStringLiteral("Rebate No."), rebateBox), 0, 0);
    rl->addWidget(edRebateNo, 0, 1);
    rl->addWidget(new QLabel(QStringLiteral("Description"), rebateBox), 0, 2);
    rl->addWidget(edRebateDesc, 0, 3);
    rl->addWidget(new QLabel(QStringLiteral("Valid From"), rebateBox), 1, 0);
    rl->addWidget(edValidFrom, 1, 1);
    rl->addWidget(new QLabel(QStringLiteral("Valid To"), rebateBox), 1, 2);
    rl->addWidget(edValidTo, 1, 3, Qt::AlignLeft);
    rl->addWidget(new QLabel(QStringLiteral("Account No."), rebateBox), 2, 0);
    rl->addWidget(edRebateAccount, 2, 1);
    rl->addWidget(new QLabel(QStringLiteral("Name"), rebateBox), 2, 2);
    rl->addWidget(edRebateName, 2, 3);
    rl->setColumnStretch(4, 1);
    grdRebates = dataGrid(pgRebatesw, "grdRebates");
    grdRebates->AddColumn("SeqNo", QStringLiteral("Seq.No."), 60);
    grdRebates->AddColumn("RebateCode", QStringLiteral("Code"), 70);
    grdRebates->AddColumn("Description", QStringLiteral("Description"), 200);
    grdRebates->AddColumn("RebatePerc", QStringLiteral("Rebate %"), 80, K::Float);
    for (const auto& [f, c, w] : {std::tuple{"Settlement", "Settlement", 80}, {"ClaimMethod", "Claim Mthd.", 90},
                                  {"ClaimFreq", "Claim Freq.", 90}, {"Product", "Product", 70}, {"Dept", "Dept.", 70}})
        grdRebates->AddColumn(QString::fromLatin1(f), QString::fromLatin1(c), w);
    for (const auto& [f, c] : {std::pair{"RecID", "RecID"}, {"CO", "Company"}, {"Account", "Account"},
                               {"SubAccount", "Sub-Account"}, {"RebateNo", "Rebate No."}, {"FromDate", "Valid From"},
                               {"ToDate", "To Date"}, {"RebateVlaue", "Value"}, {"ValueType", "Val.Type"},
                               {"RebateType", "Type"}, {"Costed", "Costed"}, {"ApplyDisc", "Apply Disc."},
                               {"ApplyProfit", "Apply Profit"}, {"DTODate", "TimeStamp: Date"},
                               {"DTOTime", "TimeStamp: Time"}, {"DTOUser", "TimeStamp: User"},
                               {"DTOMacID", "TimeStamp: Machine"}})
        grdRebates->AddColumn(QString::fromLatin1(f), QString::fromLatin1(c), 80, K::Text, false);
    for (const char* f : {"Settlement", "Product", "Dept"})
        grdRebates->View()->setItemDelegateForColumn(grdRebates->ColumnIndex(QString::fromLatin1(f)),
                                                     new TCheckDelegate(grdRebates));
    grdRebates->SetSourceModel(&m_rebates);
    lblRebateTotal = new QLabel(pgRebatesw);
    lblRebateTotal->setObjectName("lblRebateTotal");
    auto* rebLayout = new QVBoxLayout(pgRebatesw);
    rebLayout->addWidget(rebateBox);
    rebLayout->addWidget(grdRebates, 1);
    rebLayout->addWidget(lblRebateTotal);

    // ---- Daily Stats
    auto* pgDailyw = new QWidget(PageControl);
    grdDailyStats = ana_NewTable(pgDailyw, QStringLiteral("grdDailyStats"),
                                 {"Month", "Day No.", "Quantity", "Cost.Excl", "Sale.Excl", "Profit", "GP%",
                                  "Rebate Ex.", "Net Profit", "Net GP%"});
    sfz_FixColumns(grdDailyStats, 2);
    sfz_FixFooter(grdDailyStats);
    (new QVBoxLayout(pgDailyw))->addWidget(grdDailyStats);

    // ---- Alt.Suppliers
    auto* pgAltw = new QWidget(PageControl);
    grdAltSuppliers = ana_NewTable(pgAltw, QStringLiteral("grdAltSuppliers"),
                                   {"Account", "Supplier Name", "Acc.Status", "Status Reason", "Supplier Code",
                                    "Buy Cost Excl.", "Buy Cost Incl.", "CCY Code", "CCY Buy Cost", "RecID"});
    (new QVBoxLayout(pgAltw))->addWidget(grdAltSuppliers);

    // ---- OEM
    auto* pgOEMw = new QWidget(PageControl);
    grdOEM = dataGrid(pgOEMw, "grdOEM");
    grdOEM->AddColumn("ManufCode", QStringLiteral("Code"), 80);
    grdOEM->AddColumn("ManufName", QStringLiteral("Manufacturer Name"), 220);
    grdOEM->AddColumn("OEMNumber", QStringLiteral("OEM Number"), 150);
    grdOEM->AddColumn("OEMBrand", QStringLiteral("OEM Brand"), 180);
    grdOEM->AddColumn("EANNumber", QStringLiteral("EAN Number"), 150);
    grdOEM->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOEM->SetSourceModel(&m_oem);
    (new QVBoxLayout(pgOEMw))->addWidget(grdOEM);

    PageControl->addTab(pgSales, QStringLiteral("Sales Stats"));
    PageControl->addTab(pgGRVw, QStringLiteral("GRV History"));
    PageControl->addTab(pgIBTw, QStringLiteral("IBT History"));
    PageControl->addTab(pgOrdersw, QStringLiteral("Purchase Order History"));
    PageControl->addTab(pgPromosw, QStringLiteral("Promotions"));
    PageControl->addTab(pgRebatesw, QStringLiteral("Rebate Details"));
    PageControl->addTab(pgDailyw, QStringLiteral("Daily Stats"));
    PageControl->addTab(pgAltw, QStringLiteral("Alt.Suppliers"));
    PageControl->addTab(pgOEMw, QStringLiteral("OEM"));

    for (int p = 0; p < 6; ++p) {
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + p)), this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this, p] { SelectPage(p); });
        PageKeys << key;
    }

    auto* bar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut, 110);
    bar->AddGroup(QStringLiteral("Options"));
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { Exit(); },
                             QKeySequence(Qt::Key_Escape));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QStringLiteral("Item Statistics"), 400);
    StatusBar->AddPanel(QString(), 120);

    auto* main = new QVBoxLayout;
    main->addWidget(headerBox);
    main->addWidget(PageControl, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(main, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1350, 700);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { guarded("Timer1Timer", [this] { Build_ItemStats(); }); });
    Timer1->start();

    connect(cmbLinkCode, qOverload<int>(&QComboBox::activated), this,
            [this](int) { guarded("cmbLinkCodeChange", [this] { LinkCodeChange(); }); });
    connect(grdSalesStats, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { guarded("grdSalesStatsDblClick", [this, row] { SalesStatsDblClick(row); }); });
    connect(grdAltSuppliers, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { guarded("grdAltSuppliersDblClick", [this, row] { AltSuppliersDblClick(row); }); });
    connect(grdOEM, &TSysGrid::RowDoubleClicked, this,
            [this](int row) { guarded("grdOEMDblClick", [this, row] { OEMDblClick(row); }); });
}

TfrmSTK120::~TfrmSTK120() = default;

void TfrmSTK120::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    guarded("FormShow", [this] { FormShow(); });
}

void TfrmSTK120::FormShow()
{
    edStockCode->setText(xRetStr[1]);
    edDescription1->setText(xRetStr[2]);
    edLinkCode->clear();
    sStockType = sg_TextBefore(xRetStr[3], QStringLiteral("-"), QStringLiteral("Y"));
    sBranch = xRetStr[4].trimmed().isEmpty() ? xSHSTK : xRetStr[4].trimmed();
    sg_ClearReturnValues(QString());
    PageControl->setCurrentIndex(pgSalesStats);
    cmbLinkCode->hide();
    lblLinkCode->hide();
    edLinkCode->hide();
    lblUnits->hide();
    edUnits->hide();
    edUnits->setText(QStringLiteral("1"));
    ana_ResetTable(grdDailyStats, 31, true);
    if (sStockType == QLatin1String("P")) {
        sk_LoadLinkCodeCombo(edStockCode->text(), cmbLinkCode);
        cmbLinkCode->setCurrentIndex(0);
        cmbLinkCode->show();
        lblLinkCode->show();
        edLinkCode->show();
        lblUnits->show();
        edUnits->show();
    }
    if (xAllowViewCost != QLatin1String("Y") || xAllowViewProfit != QLatin1String("Y")) {
        PageControl->setTabVisible(pgSalesStats, false);
        PageControl->setTabVisible(pgRebates, false);
        PageControl->widget(pgSalesStats)->setVisible(false);
        PageControl->setCurrentIndex(pgGRV);
        return;
    }
    sg_StatusMessage(QStringLiteral("Warn"), QStringLiteral("Building Item Stats....."), StatusBar, 1);
    Read_Periods();
}

int TfrmSTK120::Units() const { return ske_Divisor(edUnits->text().trimmed().toInt()); }

void TfrmSTK120::setProgress(int percent)
{
    Progress = percent;
    StatusBar->SetPanelText(2, percent > 0 ? QString::number(percent) + QStringLiteral("%") : QString());
    // Pending window messages run between the steps, so the bar repaints
    // and the user can move between pages while the load goes on.
    QApplication::processEvents();
}

void TfrmSTK120::Build_ItemStats()
{
    Timer1->stop();
    sg_SetCursor("BUSY");
    struct TStep {
        int progress;
        void (TfrmSTK120::*run)();
    };
    const TStep steps[] = {{15, &TfrmSTK120::GetStockData},      {25, &TfrmSTK120::Build_SalesStats},
                           {30, &TfrmSTK120::Build_SalesSummary}, {35, &TfrmSTK120::LoadSellingPrices},
                           {40, &TfrmSTK120::BuildGrid_GRV},      {50, &TfrmSTK120::BuildGrid_IBT},
                           {60, &TfrmSTK120::BuildGrid_Orders},   {70, &TfrmSTK120::BuildGrid_Promos},
                           {80, &TfrmSTK120::BuildGrid_AltSuppliers}, {90, &TfrmSTK120::BuildGrid_OEM}};
    const bool costs = xAllowViewCost == QLatin1String("Y") && xAllowViewProfit == QLatin1String("Y");
    for (const TStep& s : steps) {
        setProgress(s.progress);
        // Figures a user may not see are not read for a page that is hidden.
        if (!costs && (s.run == &TfrmSTK120::Build_SalesStats || s.run == &TfrmSTK120::Build_SalesSummary ||
                       s.run == &TfrmSTK120::LoadSellingPrices))
            continue;
        (this->*s.run)();
    }
    setProgress(100);
    bool rebates = true;
    try {
        rebates = BuildGrid_Rebates();
    } catch (const EQorError& e) {
        // The creditor name of the rebate page failed: reported, and the
        // load finishes.
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: CRDMaster :-\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid_Rebates"));
    }
    if (!rebates) {
        sRebatesHidden = true;
        PageControl->setTabVisible(pgRebates, false);
        PageKeys[pgRebates]->setEnabled(false);
    }
    if (PageControl->currentIndex() == pgDailyStats) {
        const int row = grdSalesStats->currentRow();
        const QString month = row >= 0 ? ana_Text(grdSalesStats, row, 0) : QString();
        if (!month.trimmed().isEmpty())
            ShowDailyStats(month);
    }
    setProgress(0);
    sg_StatusMessage(QString(), QString(), StatusBar, 1);
    StatusBar->SetPanelText(1, QStringLiteral("Item Statistics"));
    sg_SetCursor("RESET");
}

void TfrmSTK120::GetStockData()
{
    TSkeItem it;
    try {
        it = ske_ReadItem(sBranch, edStockCode->text(), edLinkCode->text());
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("120001"), "SQL Error on Table: STKMASTER :-\r" + e.Message, kScreen,
                     QStringLiteral("GetStockData"));
        return;
    }
    if (!it.Found)
        return;
    edDescription1->setText(it.Description1);
    edSuppCode->setText(it.SuppCode);
    edBarcode->setText(it.Barcode);
    edLastCostExcl->setText(amount(it.LastCostExcl));
    edLastCostIncl->setText(amount(it.LastCostIncl));
    edAvgCostExcl->setText(amount(it.AvgCostExcl));
    edAvgCostIncl->setText(amount(it.AvgCostIncl));
    edBuyCostExcl->setText(amount(it.BuyCostExcl));
    edBuyCostIncl->setText(amount(it.BuyCostIncl));
    edRebateLastExcl->setText(amount(it.RebateLastExcl));
    edRebateAvgExcl->setText(amount(it.RebateAvgExcl));
    sSupplier = it.Supplier;
    sSuppName = it.SuppName;
    sSuppStatus = it.SuppStatus;
    sSuppStatusReason = it.SuppStatusReason;
    sForeignCCY = it.ForeignCCY;
    sForeignBuyCost = it.ForeignBuyCost;
}

void TfrmSTK120::putStatRow(QTableWidget* grid, int row, int firstValue, const TSkeStatRow& r, bool net)
{
    int c = firstValue;
    ana_SetText(grid, row, c++, count(r.Qty), kCentre);
    ana_SetText(grid, row, c++, amount(r.Cost));
    ana_SetText(grid, row, c++, amount(r.Sales));
    ana_SetText(grid, row, c++, amount(r.Profit));
    ana_SetText(grid, row, c++, amount(r.GP));
    if (!net)
        return;
    ana_SetText(grid, row, c++, amount(r.Rebate));
    ana_SetText(grid, row, c++, amount(r.NetProfit));
    ana_SetText(grid, row, c++, amount(r.NetGP));
}

void TfrmSTK120::Read_Periods()
{
    QList<int> periods;
    try {
        periods = ske_ReadPeriods(xAP);
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: SYSAP :-\r" + e.Message, kScreen,
                     QStringLiteral("Read_Periods"));
        return;
    }
    ana_ResetTable(grdSalesStats, qMax(1, int(periods.size())), false);
    for (int i = 0; i < periods.size(); ++i) {
        TSkeStatRow r;
        r.Label = QString::number(periods[i]);
        ana_SetText(grdSalesStats, i, 0, r.Label, kCentre);
        putStatRow(grdSalesStats, i, 1, r, true);
    }
}

void TfrmSTK120::Build_SalesStats()
{
    QList<int> periods;
    for (int r = 0; r < grdSalesStats->rowCount(); ++r) {
        const QString m = ana_Text(grdSalesStats, r, 0).trimmed();
        if (!m.isEmpty()) {
            periods << m.toInt();
            putStatRow(grdSalesStats, r, 1, TSkeStatRow{}, true);
        }
    }
    QList<TSkeStatRow> rows;
    try {
        rows = ske_SalesStats(periods, sBranch, edStockCode->text(), edLinkCode->text(), Units(), xAP);
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("120002"), "SQL Error on Table: STKDAILYSTATS :-\r" + e.Message, kScreen,
                     QStringLiteral("Build_SalesStats"));
        return;
    }
    for (int r = 0; r < rows.size() && r < grdSalesStats->rowCount(); ++r)
        putStatRow(grdSalesStats, r, 1, rows[r], true);
}

void TfrmSTK120::Build_SalesSummary()
{
    ana_ResetTable(grdSalesSummary, 6, false);
    const QDate business = QDate::fromString(sg_GetDate(0), QStringLiteral("yyyy/MM/dd"));
    QList<TSkeStatRow> rows = ske_SalesSummary(QString(), QString(), 1, QDate());   // the labels and zeros
    try {
        rows = ske_SalesSummary(sBranch, edStockCode->text(), Units(), business);
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("120003"), "SQL Error Reading : STKDAILYSTATS : \r" + e.Message, kScreen,
                     QStringLiteral("Build_SalesSummary"));
    }
    for (int r = 0; r < rows.size(); ++r) {
        ana_SetText(grdSalesSummary, r, 0, rows[r].Label, kCentre);
        putStatRow(grdSalesSummary, r, 1, rows[r], false);
    }
}

void TfrmSTK120::LoadSellingPrices()
{
    ana_ResetTable(grdItemPrices, 1, false);
    QList<TSkePrice> prices;
    try {
        prices = ske_SellingPrices(sBranch, edStockCode->text(), edLinkCode->text(),
                                   sst_CellNumber(edAvgCostExcl->text()), sst_CellNumber(edRebateAvgExcl->text()));
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("120004"), "SQL Error on Table: STKPRICE :-\r" + e.Message, kScreen,
                     QStringLiteral("LoadSellingPrices"));
        return;
    }
    if (!prices.isEmpty())
        ana_ResetTable(grdItemPrices, int(prices.size()), false);
    for (int r = 0; r < prices.size(); ++r) {
        const TSkePrice& p = prices[r];
        ana_SetText(grdItemPrices, r, 0, p.Code, Qt::AlignLeft | Qt::AlignVCenter);
        ana_SetText(grdItemPrices, r, 1, p.Description, Qt::AlignLeft | Qt::AlignVCenter);
        ana_SetText(grdItemPrices, r, 2, amount(p.Excl));
        ana_SetText(grdItemPrices, r, 3, amount(p.Incl));
        ana_SetText(grdItemPrices, r, 4, amount(p.Profit));
        ana_SetText(grdItemPrices, r, 5, p.HasGP ? amount(p.GP) : QString());
        ana_SetText(grdItemPrices, r, 6, amount(p.NetProfit));
        ana_SetText(grdItemPrices, r, 7, p.HasNetGP ? amount(p.NetGP) : QString());
    }
}

void TfrmSTK120::ShowDailyStats(const QString& month)
{
    ana_ResetTable(grdDailyStats, 31, true);
    QList<TSkeStatRow> rows;
    for (int d = 1; d <= 31; ++d) {
        TSkeStatRow r;
        r.Day = d;
        rows << r;
    }
    rows << TSkeStatRow{};
    try {
        rows = ske_DailyStats(sBranch, edStockCode->text(), edLinkCode->text(), month.trimmed().toInt(), Units());
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: STKDAILYSTATS :-\r" + e.Message, kScreen,
                     QStringLiteral("ShowDailyStats"));
    }
    for (int r = 0; r < rows.size(); ++r) {
        const bool total = r == 31;
        ana_SetText(grdDailyStats, r, 0, total ? QString() : month, kCentre);
        ana_SetText(grdDailyStats, r, 1, total ? QStringLiteral("Total") : QString::number(rows[r].Day), kCentre);
        putStatRow(grdDailyStats, r, 2, rows[r], true);
    }
    for (int c = 0; c < grdDailyStats->columnCount(); ++c)
        if (QTableWidgetItem* it = grdDailyStats->item(31, c)) {
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
        }
}

void TfrmSTK120::BuildGrid_GRV()
{
    TQuery q(QStringLiteral("qryGRV"));
    ske_GRVQuery(q, sBranch, edStockCode->text());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("120005"), "SQL Error on Table: STKGRVDETL :-\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid_GRV"));
        return;
    }
    m_grv.Load(q);
}

void TfrmSTK120::BuildGrid_IBT()
{
    for (const bool received : {true, false}) {
        TQuery q(QStringLiteral("qryIBT"));
        ske_IBTQuery(q, xSHSTK, edStockCode->text(), received);
        try {
            q.Open();
        } catch (const EQorError& e) {
            sg_ShowError(QStringLiteral("120006"), "SQL Error on Table: STKDocDet :-\r" + e.Message, kScreen,
                         QStringLiteral("BuildGrid_IBT"));
            return;
        }
        (received ? m_ibtReceived : m_ibtSent).Load(q);
    }
}

void TfrmSTK120::BuildGrid_Orders()
{
    TQuery q(QStringLiteral("qryOrders"));
    ske_OrdersQuery(q, sBranch, edStockCode->text());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("120005"), "SQL Error on Table: PURORDDET :-\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid_Orders"));
        return;
    }
    m_orders.Load(q);
}

void TfrmSTK120::BuildGrid_Promos()
{
    TQuery q(QStringLiteral("qryPromos"));
    try {
        ske_PromosQuery(q, sBranch, edStockCode->text(), edLinkCode->text(), sg_GetDate(0));
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("120005"), "SQL Error on Table: STKCPRDET :-\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid_Promos"));
        return;
    }
    ana_ResetTable(grdPromo, qMax(1, q.RecordCount()), false);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int r = 0; !q.Eof(); q.Next(), ++r) {
        auto t = [&q](const char* f) { return q.FieldByName(QString::fromLatin1(f)).AsString(); };
        auto a = [&q](const char* f) { return amount(q.FieldByName(QString::fromLatin1(f)).AsFloat()); };
        ana_SetText(grdPromo, r, 0, t("CPRNo"), left);
        ana_SetText(grdPromo, r, 1, t("Description"), left);
        ana_SetText(grdPromo, r, 2, t("FromDate"), left);
        ana_SetText(grdPromo, r, 3, t("ToDate"), left);
        ana_SetText(grdPromo, r, 4, a("PriceExcl"));
        ana_SetText(grdPromo, r, 5, a("PriceIncl"));
        ana_SetText(grdPromo, r, 6, t("FreeStockCode"), left);
        ana_SetText(grdPromo, r, 7, t("FreeLinkCode"), left);
        ana_SetText(grdPromo, r, 8, t("FreeDescription1"), left);
        ana_SetText(grdPromo, r, 9, a("FreeQty"));
        ana_SetText(grdPromo, r, 10, a("FreePer"));
    }
}

bool TfrmSTK120::BuildGrid_Rebates()
{
    TSkeRebate rb;
    try {
        rb = ske_ReadRebate(sSupplier);
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: CRDREBATEMST :-\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid_Rebates"));
        return true;
    }
    if (!rb.Found)
        return false;
    edRebateAccount->setText(rb.Account);
    QString name;
    crd_GetCreditorName(rb.Account, name);
    edRebateName->setText(name);
    edRebateNo->setText(QString::number(rb.RebateNo));
    edValidFrom->setText(rb.FromDate);
    edValidTo->setText(rb.ToDate);
    edRebateDesc->setText(rb.Description);
    TQuery q(QStringLiteral("qryRebateLines"));
    ske_RebateLinesQuery(q, rb.Account, rb.RebateNo);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("100116"), "SQL Error Reading : CRDREBATEDET\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid_Rebates"));
        return true;
    }
    double total = 0;
    for (; !q.Eof(); q.Next())
        total += q.FieldByName(QStringLiteral("RebatePerc")).AsFloat();
    m_rebates.Load(q);
    lblRebateTotal->setText(QStringLiteral("Total Rebate %   ") + amount(total));
    return true;
}

void TfrmSTK120::BuildGrid_AltSuppliers()
{
    TSkeAltSupplier main;
    main.Account = sSupplier;
    main.Name = sSuppName;
    main.AccStatus = sSuppStatus;
    main.StatusReason = sSuppStatusReason;
    main.SuppCode = edSuppCode->text();
    main.BuyCostExcl = sst_CellNumber(edBuyCostExcl->text());
    main.BuyCostIncl = sst_CellNumber(edBuyCostIncl->text());
    main.CCYCode = sForeignCCY;
    main.CCYBuyCost = sForeignBuyCost;
    QList<TSkeAltSupplier> rows;
    try {
        rows = ske_AltSuppliers(main, sBranch, edStockCode->text(), edLinkCode->text());
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("120006"), "SQL Error on Table: STKAltSuppliers :-\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid_AltSuppliers"));
        return;
    }
    ana_ResetTable(grdAltSuppliers, int(rows.size()), false);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int r = 0; r < rows.size(); ++r) {
        const TSkeAltSupplier& a = rows[r];
        ana_SetText(grdAltSuppliers, r, 0, a.Account, left);
        ana_SetText(grdAltSuppliers, r, 1, a.Name, left);
        ana_SetText(grdAltSuppliers, r, 2, a.AccStatus, left);
        ana_SetText(grdAltSuppliers, r, 3, a.StatusReason, left);
        ana_SetText(grdAltSuppliers, r, 4, a.SuppCode, left);
        ana_SetText(grdAltSuppliers, r, 5, amount(a.BuyCostExcl));
        ana_SetText(grdAltSuppliers, r, 6, amount(a.BuyCostIncl));
        ana_SetText(grdAltSuppliers, r, 7, a.CCYCode, left);
        ana_SetText(grdAltSuppliers, r, 8, amount(a.CCYBuyCost));
        ana_SetText(grdAltSuppliers, r, 9, QString::number(a.RecID));
    }
}

void TfrmSTK120::BuildGrid_OEM()
{
    TQuery q(QStringLiteral("qryOEM"));
    ske_OEMQuery(q, xSHSTK, edStockCode->text(), edLinkCode->text());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("120007"), "SQL Error on Table: STKMstManufItems :-\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid_OEM"));
        return;
    }
    m_oem.Load(q);
}

void TfrmSTK120::SalesStatsDblClick(int row)
{
    const QString month = ana_Text(grdSalesStats, row, 0);
    if (month.trimmed().isEmpty())
        return;
    PageControl->setTabVisible(pgDailyStats, true);
    PageControl->setCurrentIndex(pgDailyStats);
    ShowDailyStats(month);
}

void TfrmSTK120::AltSuppliersDblClick(int row)
{
    const int recId = ana_Text(grdAltSuppliers, row, 9).trimmed().toInt();
    if (recId == 0)
        return;
    TDialogRequest r;
    r.Kind = QStringLiteral("STK119A");
    r.Fields.insert(QStringLiteral("xFunction"), QStringLiteral("2"));
    r.Fields.insert(QStringLiteral("xRecID"), QString::number(recId));
    r.Fields.insert(QStringLiteral("xStockCode"), edStockCode->text());
    r.Fields.insert(QStringLiteral("xLinkCode"), edLinkCode->text());
    r.Fields.insert(QStringLiteral("xDescription1"), edDescription1->text());
    r.Fields.insert(QStringLiteral("xMstAccount"), sSupplier);
    r.Fields.insert(QStringLiteral("xMstSuppCode"), edSuppCode->text());
    dlg_Show(r);
    BuildGrid_AltSuppliers();
}

void TfrmSTK120::OEMDblClick(int sourceRow)
{
    if (sourceRow < 0)
        return;
    TDialogRequest r;
    r.Kind = QStringLiteral("STK156A");
    r.Fields.insert(QStringLiteral("xFunction"), QStringLiteral("2"));
    r.Fields.insert(QStringLiteral("xRecID"), grdOEM->SourceText(sourceRow, QStringLiteral("RecID")));
    r.Fields.insert(QStringLiteral("xStockCode"), edStockCode->text());
    r.Fields.insert(QStringLiteral("xLinkCode"), edLinkCode->text());
    dlg_Show(r);
    BuildGrid_OEM();
}

void TfrmSTK120::LinkCodeChange()
{
    const QString code = sg_ColumnComboText(cmbLinkCode, 0).trimmed();
    if (code == QLatin1String("*ALL*") || code.isEmpty()) {
        edUnits->setText(QStringLiteral("1"));
        edLinkCode->clear();
    } else {
        edLinkCode->setText(code);
        edUnits->setText(QString::number(sg_ColumnComboText(cmbLinkCode, 1).trimmed().toInt()));
    }
    Timer1->start();
}

void TfrmSTK120::SelectPage(int position)
{
    if (position < 0 || position >= PageControl->count() || !PageControl->isTabVisible(position))
        return;
    PageControl->setCurrentIndex(position);
}

int TfrmSTK120::firstShownPage() const
{
    for (int p = 0; p < PageControl->count(); ++p)
        if (PageControl->isTabVisible(p))
            return p;
    return 0;
}

void TfrmSTK120::Exit()
{
    const int page = PageControl->currentIndex();
    if (page == pgDailyStats) {
        PageControl->setCurrentIndex(firstShownPage());
        PageControl->setTabVisible(pgDailyStats, false);
        return;
    }
    if (page != firstShownPage()) {
        PageControl->setCurrentIndex(firstShownPage());
        return;
    }
    close();
}

QString TfrmSTK120::ExportExcel()
{
    const int page = PageControl->currentIndex();
    QWidget* focus = QApplication::focusWidget();
    auto has = [focus](QWidget* w) { return focus && (focus == w || w->isAncestorOf(focus)); };
    switch (page) {
    case pgGRV:
        return sgrd_ExportToExcel(grdGRV, kScreen);
    case pgIBT:
        if (has(grdIBTReceived))
            return sgrd_ExportToExcel(grdIBTReceived, kScreen);
        if (has(grdIBTSent))
            return sgrd_ExportToExcel(grdIBTSent, kScreen);
        return QString();
    case pgOrders:
        return sgrd_ExportToExcel(grdOrders, kScreen);
    default:
        break;
    }
    QTableWidget* grid = nullptr;
    QString name;
    if (page == pgSalesStats && has(grdSalesStats)) {
        grid = grdSalesStats;
        name = QStringLiteral("STK120-SalesStats");
    } else if (page == pgSalesStats && has(grdSalesSummary)) {
        grid = grdSalesSummary;
        name = QStringLiteral("STK120-SalesSummary");
    } else if (page == pgPromos && has(grdPromo)) {
        grid = grdPromo;
        name = QStringLiteral("STK120-Promotions");
    } else if (page == pgDailyStats && has(grdDailyStats)) {
        grid = grdDailyStats;
        name = QStringLiteral("STK120-DailyStats");
    } else if (page == pgAltSuppliers) {
        grid = grdAltSuppliers;
        name = QStringLiteral("STK120-AltSuppliers");
    }
    if (!grid)
        return QString();
    const QString folder = xEXEPath + QStringLiteral("Temp/");
    plat::MakePrivateDir(folder);
    const QString path = folder + name + "-" + sg_GetDateTimeStamp() + ".xlsx";
    QString error;
    if (!ana_WriteTableWorkbook(grid, path, edStockCode->text().trimmed(), &error))
        throw EQorError(QStringLiteral("STK120 - Failed to export the grid to \"%1\". Reason: %2").arg(path, error));
    if (QFileInfo::exists(path))
        plat::OpenDocument(path);
    return path;
}

void TfrmSTK120::CommandKey(int character)
{
    guarded("FormKeyPress", [this, character] {
        switch (character) {
        case sgrd::cmdGRIDEXCEL:
            ExportExcel();
            break;
        case sgrd::cmdGRIDGROUP:
            grdGRV->SetGroupByBoxVisible(!grdGRV->GroupByBoxVisible());
            break;
        case sgrd::cmdGRIDCOLSORT:
            grdGRV->SetColumnFiltering(!grdGRV->ColumnFiltering());
            break;
        default:
            break;
        }
    });
}

void TfrmSTK120::closeEvent(QCloseEvent* e)
{
    Timer1->stop();
    m_grv.Clear();
    m_ibtReceived.Clear();
    m_ibtSent.Clear();
    m_orders.Clear();
    m_rebates.Clear();
    m_oem.Clear();
    TQorScreen::closeEvent(e);
}
