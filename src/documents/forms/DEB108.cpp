#include "DEB108.h"

#include "DataUQOR.h"
#include "SysAmendAudit.h"
#include "SysAudit.h"
#include "SysDeb.h"
#include "SysDebDocView.h"
#include "SysFormParts.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QRegularExpression>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("DEB108");
const QString kReadOnly = QStringLiteral("QLineEdit, QPlainTextEdit { background: #fdf8e4; }");
const QString kEditable = QStringLiteral("QLineEdit, QPlainTextEdit { background: white; }");

// Amount columns of the header, shown as ",0.00".
const QStringList kAmounts = {"TotalExcl", "TotalVAT", "TotalIncl", "TotalTaxable", "TotalExempt", "Paid", "Balance",
                              "DocDiscount", "TotalCostExcl", "TotalCostIncl", "Profit", "TotalRebAmnt", "Cash",
                              "Cheques", "CreditCards", "Vouchers", "Transfers", "Tendered", "TenderChange",
                              "RoundingUp", "RoundingDown", "TenderAmount1", "TenderAmount2", "TenderAmount3",
                              "TenderAmount4", "GPPerc", "NetGPPerc", "NetProfit"};

// The static details the update opens for editing (text fields).
const QStringList kStatic = {"Name", "Address1", "Address2", "Address3", "Address4", "DeliveryAddress1",
                             "DeliveryAddress2", "DeliveryAddress3", "DeliveryAddress4", "Contact", "Telephone",
                             "Fax", "VATNumber", "Reference", "Details"};

// The widths of those columns, so that what is typed fits.
int staticWidth(const QString& column)
{
    static const QHash<QString, int> w = {{"NAME", 50}, {"CONTACT", 20}, {"TELEPHONE", 40}, {"FAX", 20},
                                          {"VATNUMBER", 20}, {"REFERENCE", 20}, {"DETAILS", 250}};
    return w.value(column.toUpper(), 40);
}

// Lines whose stock type is "H" (headings) are drawn white on black.
class THeadingDelegate : public QStyledItemDelegate {
public:
    THeadingDelegate(TSysGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int source = m_grid->Model()->SourceRow(index.row());
        if (source >= 0 && m_grid->SourceText(source, "StockType").trimmed() == QLatin1String("H")) {
            option->backgroundBrush = QBrush(Qt::black);
            option->palette.setColor(QPalette::Text, Qt::white);
            option->palette.setColor(QPalette::HighlightedText, Qt::white);
        }
    }

private:
    TSysGrid* m_grid;
};

} // namespace

QLineEdit* TfrmDEB108::addField(const QString& column, int width)
{
    auto* e = new QLineEdit(this);
    e->setObjectName("edt" + column);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    if (width > 0)
        e->setFixedWidth(width);
    if (kAmounts.contains(column))
        e->setAlignment(Qt::AlignRight);
    m_fields.insert(column.toUpper(), e);
    return e;
}

TfrmDEB108::TfrmDEB108(QWidget* parent)
    : TQorScreen(kScreen, parent), qryLines(QStringLiteral("qryLines"), qData ? &qData->Corvane : nullptr),
      qryAllocs(QStringLiteral("qryAllocs"), qData ? &qData->Corvane : nullptr)
{
    setObjectName("frmDEB108");
    setWindowTitle(QStringLiteral("Debtors : View Document"));
    HasCommands = true;
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    setStyleSheet(kReadOnly);

    // ---- side bar
    // (its keys are the screen's own: F10 and F5 act only while their
    // button is shown and enabled, Ctrl+X always)
    auto* bar = new TGridSideBar(this, kScreen);
    bar->AddGroup(QStringLiteral("Options"));
    btnSave = bar->AddButton(QStringLiteral("Save"), "btnSave", "F10", "dxSaveClick", [this] { SaveClick(); });
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { close(); });
    bar->AddSpacing(8);
    grpUtilities = bar->AddGroup(QStringLiteral("Utilities"));
    btnUpdate = bar->AddButton(QStringLiteral("Update Details"), "btnUpdate", "F5", "dxUpdateDetailsClick",
                               [this] { UpdateDetailsClick(); });
    btnAudit = bar->AddButton(QStringLiteral("Audit Trail"), "btnAudit", "Ctrl+X", "dxAuditTrailClick",
                              [this] { AuditTrailClick(); });
    bar->Finish();

    // ---- above the pages
    edtAccount = addField("Account", 100);
    edtName = new QLineEdit(this);
    edtName->setObjectName("edtDebtorName");
    edtName->setReadOnly(true);
    edtTxTp = new QLineEdit(this);
    edtTxTp->setObjectName("edtTxTp");
    edtTxTp->setReadOnly(true);
    edtDocNo = addField("DocNo", 120);
    edtMainAccount = new QLineEdit(this);
    edtMainAccount->setObjectName("edtMainAccount");
    edtMainAccount->setReadOnly(true);
    edtMainAccount->setFixedWidth(100);
    edtMainName = new QLineEdit(this);
    edtMainName->setObjectName("edtMainName");
    edtMainName->setReadOnly(true);
    lblMainAccount = new QLabel(QStringLiteral("Main Account"), this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Account"), this), 0, 0);
    top->addWidget(edtAccount, 0, 1);
    top->addWidget(edtName, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Document No."), this), 0, 3);
    top->addWidget(edtDocNo, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("Txn. Type"), this), 1, 0);
    top->addWidget(edtTxTp, 1, 1, 1, 2);
    top->addWidget(lblMainAccount, 1, 3);
    auto* mainBox = new QHBoxLayout;
    mainBox->addWidget(edtMainAccount);
    mainBox->addWidget(edtMainName, 1);
    top->addLayout(mainBox, 1, 4, 1, 2);
    top->setColumnStretch(2, 1);
    top->setColumnStretch(5, 1);

    // ---- page 1: header info
    auto* header = new QWidget(this);
    auto* hg = new QGridLayout(header);
    hg->setVerticalSpacing(2);
    int r = 0;
    const auto put = [&](QGridLayout* g, int row, int col, const QString& caption, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(caption, header), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    // left column: document details and addresses
    put(hg, r++, 0, "Till No.", addField("TillNo", 80));
    put(hg, r++, 0, "Reference", addField("Reference"));
    put(hg, r++, 0, "Time", addField("TranTime", 80));
    put(hg, r++, 0, "Delivery Method", addField("DeliveryMethod"));
    put(hg, r++, 0, "Supervisor", addField("Supervisor"));
    put(hg, r++, 0, "Details", addField("Details"));
    put(hg, r++, 0, "Payment Date", addField("PaymentDate", 90));
    put(hg, r++, 0, "Source Branch", addField("SourceBranchText"));
    put(hg, r++, 0, "Name", addField("Name"));
    for (int i = 1; i <= 4; ++i)
        put(hg, r++, 0, i == 1 ? QStringLiteral("Address") : QString(), addField("Address" + QString::number(i)));
    for (int i = 1; i <= 4; ++i)
        put(hg, r++, 0, i == 1 ? QStringLiteral("Delivery Address") : QString(),
            addField("DeliveryAddress" + QString::number(i)));
    put(hg, r++, 0, "Telephone", addField("Telephone"));
    put(hg, r++, 0, "Contact", addField("Contact"));
    put(hg, r++, 0, "Fax", addField("Fax"));
    put(hg, r++, 0, "V.A.T No.", addField("VATNumber"));
    // middle column: totals, costs
    r = 0;
    auto* totals = new QGroupBox(QStringLiteral("Totals"), header);
    auto* tg = new QFormLayout(totals);
    tg->setVerticalSpacing(2);
    const QList<QPair<QString, QString>> totalFields = {
        {"Total Excl.", "TotalExcl"},       {"Total VAT", "TotalVAT"},       {"Total Incl.", "TotalIncl"},
        {"Taxable Sales", "TotalTaxable"}, {"Exempt Sales", "TotalExempt"}, {"Paid Amount", "Paid"},
        {"Balance", "Balance"},             {"Doc.Discount", "DocDiscount"}};
    for (const auto& [caption, column] : totalFields)
        tg->addRow(caption, addField(column, 110));
    grpCosts = new QGroupBox(QStringLiteral("Costs"), header);
    grpCosts->setObjectName("grpCosts");
    auto* cg = new QFormLayout(grpCosts);
    cg->setVerticalSpacing(2);
    const QList<QPair<QString, QString>> costFields = {
        {"Total Cost Excl.", "TotalCostExcl"}, {"Total Cost Incl.", "TotalCostIncl"}, {"Profit", "Profit"},
        {"GP %", "GPPerc"},                    {"Rebates", "TotalRebAmnt"},          {"Net GP%", "NetGPPerc"},
        {"Net Profit", "NetProfit"}};
    for (const auto& [caption, column] : costFields)
        cg->addRow(caption, addField(column, 110));
    auto* mid = new QVBoxLayout;
    mid->addWidget(totals);
    mid->addWidget(grpCosts);
    mid->addStretch();
    hg->addLayout(mid, 0, 3, r + 24, 1);
    // right column: period, salesrep, dates, licence, VAT indicator, notes
    auto* other = new QGridLayout;
    other->setVerticalSpacing(2);
    int o = 0;
    const auto putO = [&](const QString& caption, QWidget* w) {
        other->addWidget(new QLabel(caption, header), o, 0);
        other->addWidget(w, o++, 1);
    };
    putO("Period(AP)", addField("AP", 60));
    cbxSalesRep = new QComboBox(header);
    cbxSalesRep->setObjectName("cbxSalesRep");
    cbxSalesRep->setMinimumWidth(180);
    putO("Salesrep", cbxSalesRep);
    edtTranDate = addField("TranDate", 90);
    putO("Document Date", edtTranDate);
    edtDeliveryDate = addField("DeliveryDate", 90);
    edtDeliveryDate->setInputMask(QStringLiteral("0000/00/00; "));
    putO("Delivery Date", edtDeliveryDate);
    putO("Licence No.", addField("LicenseNo"));
    putO("Licence Expiry", addField("LicenseExpDate", 90));
    putO("VAT Indicator", addField("VATIndText", 90));
    putO("Cust. Order No.", addField("PurchaseOrder"));
    putO("Registration No.", addField("RegNo"));
    edtNotes = new QPlainTextEdit(header);
    edtNotes->setObjectName("edtNotes");
    edtNotes->setReadOnly(true);
    edtNotes->setFixedHeight(70);
    other->addWidget(new QLabel(QStringLiteral("Notes"), header), o, 0, Qt::AlignTop);
    other->addWidget(edtNotes, o++, 1);
    lblRecID = new QLabel(QStringLiteral("Record ID: "), header);
    lblRecID->setObjectName("lblRecID");
    other->addWidget(lblRecID, o++, 0, 1, 2);
    other->setRowStretch(o, 1);
    hg->addLayout(other, 0, 4, r + 24, 1);
    hg->setColumnStretch(1, 1);
    hg->setColumnStretch(4, 1);
    for (const QString& s : kStatic)
        if (QLineEdit* e = Field(s))
            e->setMaxLength(staticWidth(s));

    // ---- page 2: lines
    grdLines = new TSysGrid(this);
    grdLines->setObjectName("grdLines");
    grdLines->ScreenID = kScreen;
    grdLines->ExportName = kScreen + "-DetailLines";
    grdLines->AddColumn("StockCode", QStringLiteral("Stock Code"), 110);
    grdLines->AddColumn("LinkCode", QStringLiteral("Link Code"), 80);
    grdLines->AddColumn("Description1", QStringLiteral("Description"), 220);
    grdLines->AddColumn("Quantity", QStringLiteral("Quantity"), 70, TGridColumnKind::Float);
    grdLines->AddColumn("PriceIncl", QStringLiteral("Price Incl."), 90, TGridColumnKind::Float);
    grdLines->AddColumn("PriceExcl", QStringLiteral("Price Excl."), 90, TGridColumnKind::Float);
    grdLines->AddColumn("LineDiscount", QStringLiteral("Discount"), 80, TGridColumnKind::Float);
    grdLines->AddColumn("LineTotalIncl", QStringLiteral("Total Incl."), 95, TGridColumnKind::Float);
    grdLines->AddColumn("LineTotalExcl", QStringLiteral("Total Excl."), 95, TGridColumnKind::Float);
    grdLines->AddColumn("GP", QStringLiteral("G.P.%"), 60, TGridColumnKind::Float);
    grdLines->AddColumn("Profit", QStringLiteral("Profit"), 80, TGridColumnKind::Float);
    grdLines->AddColumn("TotalCostExcl", QStringLiteral("Total Cost Excl."), 100, TGridColumnKind::Float);
    grdLines->AddColumn("LineVAT", QStringLiteral("V.A.T"), 80, TGridColumnKind::Float);
    grdLines->AddColumn("Salesrep", QStringLiteral("Sales Rep."), 70);
    grdLines->AddColumn("StockType", QStringLiteral("S/Type"), 50);
    grdLines->AddColumn("CostExcl", QStringLiteral("Cost Excl."), 90, TGridColumnKind::Float);
    grdLines->AddColumn("LineNo", QStringLiteral("Line"), 50, TGridColumnKind::Integer);
    grdLines->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLines->View()->setItemDelegate(new THeadingDelegate(grdLines));
    grdLines->SetGroupByBoxVisible(false);
    grdLines->SetColumnFiltering(false);
    grdLines->SetSourceModel(&m_lines);

    // ---- page 3: allocations
    grdAllocs = new TSysGrid(this);
    grdAllocs->setObjectName("grdAllocs");
    grdAllocs->ScreenID = kScreen;
    grdAllocs->PrintTitle = QStringLiteral("DEB108 - Document Details");
    grdAllocs->ExportName = kScreen + "-Allocations";
    grdAllocs->AddColumn("Description1", QStringLiteral("Description #1"), 220);
    grdAllocs->AddColumn("BaseType", QStringLiteral("TxTp"), 70);
    grdAllocs->AddColumn("Text1", QStringLiteral("Doc.Date"), 85);
    grdAllocs->AddColumn("BaseRef", QStringLiteral("Document No."), 110);
    grdAllocs->AddColumn("BaseDocAmnt", QStringLiteral("Amount"), 95, TGridColumnKind::Float);
    grdAllocs->AddColumn("BasePayAmnt", QStringLiteral("Allocated"), 95, TGridColumnKind::Float);
    grdAllocs->AddColumn("BasePayDisc", QStringLiteral("Discount"), 85, TGridColumnKind::Float);
    grdAllocs->AddColumn("BaseDocBal", QStringLiteral("Balance"), 95, TGridColumnKind::Float);
    grdAllocs->AddColumn("StockType", QStringLiteral("Stock Type"), 70);
    grdAllocs->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAllocs->SetGroupByBoxVisible(false);
    grdAllocs->SetColumnFiltering(false);
    grdAllocs->SetSourceModel(&m_allocs);

    // ---- page 4: tenders
    auto* tenders = new QWidget(this);
    auto* tl = new QGridLayout(tenders);
    tl->setVerticalSpacing(2);
    const QList<QPair<QString, QString>> tenderLeft = {
        {"Cash", "Cash"},           {"Cheques", "Cheques"},        {"Credit Cards", "CreditCards"},
        {"Vouchers", "Vouchers"},   {"Transfers", "Transfers"},    {"Tendered", "Tendered"},
        {"Change", "TenderChange"}, {"Round Up", "RoundingUp"},    {"Round Down", "RoundingDown"},
        {"Tender 1", "TenderAmount1"}, {"Tender 2", "TenderAmount2"}, {"Tender 3", "TenderAmount3"},
        {"Tender 4", "TenderAmount4"}};
    int t = 0;
    for (const auto& [caption, column] : tenderLeft) {
        tl->addWidget(new QLabel(caption, tenders), t, 0);
        tl->addWidget(addField(column, 110), t++, 1);
    }
    const QList<QPair<QString, QString>> tenderRight = {
        {"Scan Date", "ScanDate"}, {"Scan Time", "ScanTime"},   {"Scan User", "ScanUser"},
        {"Base Type", "BaseType"}, {"BaseRef", "BaseRef"},      {"Cash-up No.", "CashUpnumber"},
        {"User Field 1", "UField1"}, {"User Field 2", "UField2"}, {"User Field 3", "UField3"},
        {"User Field 4", "UField4"}, {"Created", "DTODate"},     {"Time", "DTOTime"},
        {"User", "DTOUser"},        {"Workstation", "DTOMacID"}};
    t = 0;
    for (const auto& [caption, column] : tenderRight) {
        tl->addWidget(new QLabel(caption, tenders), t, 3);
        tl->addWidget(addField(column, 180), t++, 4);
    }
    tl->setColumnMinimumWidth(2, 40);
    tl->setColumnStretch(5, 1);
    tl->setRowStretch(t, 1);

    // ---- page 5: foreign currency
    auto* currency = new QWidget(this);
    auto* fl = new QGridLayout(currency);
    fl->addWidget(new QLabel(QStringLiteral("<b>Rate</b>"), currency), 0, 0);
    fl->addWidget(new QLabel(QStringLiteral("<b>Currency</b>"), currency), 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("<b>Tendered</b>"), currency), 0, 2);
    fl->addWidget(new QLabel(QStringLiteral("<b>Change</b>"), currency), 0, 3);
    for (int i = 0; i < 5; ++i) {
        lblCCYRate[i] = new QLabel(currency);
        lblCCYRate[i]->setObjectName(QStringLiteral("lblCCYRate%1").arg(i + 1));
        lblCCYAmount[i] = new QLabel(currency);
        lblCCYAmount[i]->setObjectName(QStringLiteral("lblCCYAmount%1").arg(i + 1));
        edtCCYAmount[i] = new QLineEdit(currency);
        edtCCYAmount[i]->setObjectName(QStringLiteral("edtCCYAmount%1").arg(i + 1));
        edtCCYChange[i] = new QLineEdit(currency);
        edtCCYChange[i]->setObjectName(QStringLiteral("edtCCYChange%1").arg(i + 1));
        for (QLineEdit* e : {edtCCYAmount[i], edtCCYChange[i]}) {
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignRight);
            e->setFixedWidth(110);
            e->setText(sg_FormatAmount(0, 2, true));
        }
        fl->addWidget(lblCCYRate[i], i + 1, 0);
        fl->addWidget(lblCCYAmount[i], i + 1, 1);
        fl->addWidget(edtCCYAmount[i], i + 1, 2);
        fl->addWidget(edtCCYChange[i], i + 1, 3);
        for (QWidget* w : {static_cast<QWidget*>(lblCCYRate[i]), static_cast<QWidget*>(lblCCYAmount[i]),
                           static_cast<QWidget*>(edtCCYAmount[i]), static_cast<QWidget*>(edtCCYChange[i])})
            w->hide();
    }
    fl->setColumnStretch(4, 1);
    fl->setRowStretch(6, 1);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName("pcMain");
    pcMain->addTab(header, QStringLiteral("Header Info"));
    pcMain->addTab(grdLines, QStringLiteral("Detail Lines"));
    pcMain->addTab(grdAllocs, QStringLiteral("Allocations"));
    pcMain->addTab(tenders, QStringLiteral("Tender Details"));
    pcMain->addTab(currency, QStringLiteral("Foreign Currency"));

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->OnDrawPanel = [](TStatusBar* b, int panel, const QRect& rect) { sg_DrawStatusPanel(b, panel, rect); };

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(pcMain, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1180, 720);

    const auto key = [this](const QKeySequence& k, auto fn) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, fn);
        return s;
    };
    key(QKeySequence(Qt::Key_F10), [this] { if (btnSave->isVisible() && btnSave->isEnabled()) btnSave->click(); });
    key(QKeySequence(Qt::Key_F5), [this] { if (grpUtilities->isVisible() && btnUpdate->isEnabled()) btnUpdate->click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_X), [this] { btnAudit->click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_1), [this] { pcMain->setCurrentIndex(pgHeader); });
    key(QKeySequence(Qt::CTRL | Qt::Key_2), [this] { if (pcMain->isTabVisible(pgLines)) pcMain->setCurrentIndex(pgLines); });
    key(QKeySequence(Qt::CTRL | Qt::Key_3), [this] { if (pcMain->isTabVisible(pgAllocations)) pcMain->setCurrentIndex(pgAllocations); });
    key(QKeySequence(Qt::CTRL | Qt::Key_4), [this] { if (pcMain->isTabEnabled(pgCurrency)) pcMain->setCurrentIndex(pgCurrency); });
}

TfrmDEB108::~TfrmDEB108() = default;

void TfrmDEB108::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmDEB108::FormShow()
{
    m_shown = true;
    edtAccount->setText(xRetStr[1]);
    edtName->setText(xRetStr[2]);
    edtDocNo->setText(xRetStr[3]);
    sTxTp = xRetStr[4];
    sg_ClearReturnValues(QString());
    m_key = TDebDocKey{};
    m_key.Account = edtAccount->text();
    m_key.DebtorName = edtName->text();
    m_key.DocNo = edtDocNo->text();
    m_key.TxTp = sTxTp;

    sld_LoadCombo("SYSSALESREPS", cbxSalesRep, QStringLiteral("N"), QString(), QString(), QString());
    cbxSalesRep->setEnabled(false);
    btnSave->hide();
    btnSave->setEnabled(false);
    edtTranDate->setReadOnly(true);

    ExtractData();

    // price columns by the VAT indicator
    const bool inclusive = sVATIndicator.trimmed() == QLatin1String("I");
    grdLines->SetColumnVisible(grdLines->ColumnIndex("PriceExcl"), !inclusive);
    grdLines->SetColumnVisible(grdLines->ColumnIndex("LineTotalExcl"), !inclusive);
    grdLines->SetColumnVisible(grdLines->ColumnIndex("PriceIncl"), inclusive);
    grdLines->SetColumnVisible(grdLines->ColumnIndex("LineTotalIncl"), inclusive);
    // costs only for users with the cost right
    const bool costs = xAllowViewCost.trimmed() == QLatin1String("Y");
    for (const char* c : {"GP", "Profit", "CostExcl"})
        grdLines->SetColumnVisible(grdLines->ColumnIndex(c), costs);
    grpCosts->setVisible(costs);

    if (sTxTp.left(4).toUpper() != QLatin1String("DEBP")) {
        Build_DetailGrid();
        pcMain->setTabVisible(pgLines, true);
        pcMain->setTabVisible(pgAllocations, false);
        pcMain->setCurrentIndex(pgLines);
    } else {
        Build_Allocations();
        pcMain->setTabVisible(pgLines, false);
        pcMain->setTabVisible(pgAllocations, true);
        pcMain->setCurrentIndex(pgHeader);
    }

    const bool currencies = sfqor_GetParamValue("CO", 30).trimmed() == QLatin1String("Y");
    pcMain->setTabVisible(pgCurrency, currencies);
    pcMain->setTabEnabled(pgCurrency, currencies);
    if (currencies)
        Extract_CCYValues();

    // Only the raw right value "Y" opens the update; a supervisor over-ride
    // value does not.
    const bool mayEdit = sfqor_GetAccessValue("DEB", 90).trimmed() == QLatin1String("Y");
    grpUtilities->setVisible(true);
    btnUpdate->setVisible(mayEdit);
    btnUpdate->setEnabled(mayEdit);
}

void TfrmDEB108::ExtractData()
{
    TQuery q(QStringLiteral("qryHeader"), &qData->Corvane);
    ddv_PrepareHeader(q, sTxTp, edtDocNo->text());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("108-001", "SQL Error on Table: DOCHeader :-\r" + e.Message, kScreen, "ExtractData");
        return;
    }
    if (q.Eof()) {
        sg_StatusMessage("Error", QStringLiteral("Document NOT Found"), StatusBar, 1);
        return;
    }
    for (int c = 0; c < q.FieldCount(); ++c) {
        QLineEdit* e = Field(q.FieldName(c));
        if (!e || e == edtAccount)
            continue;
        const QString column = q.FieldName(c);
        bool amount = false;
        for (const QString& a : kAmounts)
            amount = amount || a.compare(column, Qt::CaseInsensitive) == 0;
        e->setText(amount ? sg_FormatAmount(q.Fields(c).AsFloat(), 2, true) : q.Fields(c).AsString());
        e->setCursorPosition(0);
    }
    sHdrRecID = q.FieldByName("RecID").AsInteger();
    m_key.HdrRecID = sHdrRecID;
    sAuditSQL = ddv_AuditSQL(sHdrRecID);
    sSalesrep = q.FieldByName("SalesRep").AsString().trimmed();
    sSourceBranch = q.FieldByName("SourceBranch").AsString();
    sVATIndicator = q.FieldByName("VATIndicator").AsString();
    edtNotes->setPlainText(q.FieldByName("Notes").AsString());
    lblRecID->setText("Record ID: " + QString::number(sHdrRecID));

    if (q.FieldByName("Status").AsString().trimmed() == QLatin1String("W"))
        edtDocNo->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));

    const double totalExcl = q.FieldByName("TotalExcl").AsFloat();
    const double profit = q.FieldByName("Profit").AsFloat();
    const double netProfit = profit + q.FieldByName("TotalRebAmnt").AsFloat();
    Field("NetProfit")->setText(sg_FormatAmount(netProfit, 2, true));
    Field("GPPerc")->setText(sg_FormatAmount(profit != 0 && totalExcl != 0 ? profit / totalExcl * 100 : 0, 2, true));
    Field("NetGPPerc")->setText(
        sg_FormatAmount(netProfit != 0 && totalExcl != 0 ? netProfit / totalExcl * 100 : 0, 2, true));

    QString desc;
    sld_GetTxDesc(sTxTp, desc);
    edtTxTp->setText(desc.trimmed().isEmpty() ? sTxTp : sTxTp + " - " + desc);
    QString branchName;
    sld_GetBranchName(xCO, sSourceBranch, branchName);
    Field("SourceBranchText")->setText(sSourceBranch.trimmed().isEmpty() ? QString()
                                                                         : sSourceBranch + " - " + branchName);
    const QString ind = sVATIndicator.trimmed();
    Field("VATIndText")->setText(ind == QLatin1String("I")   ? QStringLiteral("Inclusive")
                                 : ind == QLatin1String("E") ? QStringLiteral("Exclusive")
                                 : ind == QLatin1String("N") ? QStringLiteral("NO VAT")
                                                             : ind);
    m_key.MainAccount = q.FieldByName("MainAccount").AsString().trimmed();
    const bool hasMain = !m_key.MainAccount.isEmpty();
    edtMainAccount->setText(m_key.MainAccount);
    edtMainName->setText(q.FieldByName("MainAccName").AsString());
    for (QWidget* w : {static_cast<QWidget*>(lblMainAccount), static_cast<QWidget*>(edtMainAccount),
                       static_cast<QWidget*>(edtMainName)})
        w->setVisible(hasMain);
    // The document's salesrep is selected; one no longer in the list is
    // added, so that saving the other details does not change it.
    int rep = -1;
    for (int i = 0; i < cbxSalesRep->count() && rep < 0; ++i)
        if (sg_TextBefore(cbxSalesRep->itemText(i), "-", "Y") == sSalesrep)
            rep = i;
    if (rep < 0) {
        cbxSalesRep->insertItem(0, sSalesrep.isEmpty() ? QStringLiteral(" ") : sSalesrep);
        rep = 0;
    }
    cbxSalesRep->setCurrentIndex(rep);
}

void TfrmDEB108::Build_DetailGrid()
{
    qryLines.Close();
    qryLines.Connection = &qData->Corvane;
    ddv_PrepareLines(qryLines, sTxTp, edtDocNo->text());
    try {
        qryLines.Open();
        m_lines.Load(qryLines);
    } catch (const EQorError& e) {
        m_lines.Clear();
        sg_ShowError("108-002", "SQL Error on Table: DOCDetails :-\r" + e.Message, kScreen, "Build_DetailGrid");
    }
}

void TfrmDEB108::Build_Allocations()
{
    qryAllocs.Close();
    qryAllocs.Connection = &qData->Corvane;
    ddv_PrepareAllocations(qryAllocs, sTxTp, edtDocNo->text());
    try {
        qryAllocs.Open();
        m_allocs.Load(qryAllocs);
    } catch (const EQorError& e) {
        m_allocs.Clear();
        sg_ShowError("108-002", "SQL Error on Table: DOCDetails :-\r" + e.Message, kScreen, "Build_DetailGrid");
    }
}

void TfrmDEB108::Extract_CCYValues()
{
    QString codes[5];
    for (int i = 0; i < 5; ++i) {
        codes[i] = sfqor_GetParamValue("CO", 80 + i).trimmed();
        const bool shown = !codes[i].isEmpty();
        if (shown) {
            const double rate = sld_GetCCYRate(codes[i]);
            QString name;
            sld_GetCCYName(codes[i], name);
            lblCCYRate[i]->setText(codes[i] + " x " + QString::number(rate));
            lblCCYAmount[i]->setText(name.trimmed().isEmpty() ? codes[i] : name);
        }
        for (QWidget* w : {static_cast<QWidget*>(lblCCYRate[i]), static_cast<QWidget*>(lblCCYAmount[i]),
                           static_cast<QWidget*>(edtCCYAmount[i]), static_cast<QWidget*>(edtCCYChange[i])})
            w->setVisible(shown);
    }
    TQuery q(QStringLiteral("qryCCY"), &qData->Corvane);
    ddv_PrepareForeignTenders(q, sTxTp, edtDocNo->text());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("108-001", e.Message, kScreen, "Extract_CCYValues");
        return;
    }
    if (q.Eof()) {
        sg_StatusMessage("Error", QStringLiteral("Document NOT Found"), StatusBar, 1);
        return;
    }
    for (; !q.Eof(); q.Next()) {
        const QString code = q.FieldByName("CCYCode").AsString().trimmed();
        for (int i = 0; i < 5; ++i) {
            if (codes[i].isEmpty() || codes[i] != code)
                continue;
            edtCCYAmount[i]->setText(sg_FormatAmount(q.FieldByName("CCYAmount").AsFloat(), 2, true));
            edtCCYChange[i]->setText(sg_FormatAmount(q.FieldByName("CCYChange").AsFloat(), 2, true));
        }
    }
}

void TfrmDEB108::setEditable(bool on)
{
    for (const QString& s : kStatic) {
        QLineEdit* e = Field(s);
        e->setReadOnly(!on);
        e->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
        e->setStyleSheet(on ? kEditable : QString());
    }
    edtNotes->setReadOnly(!on);
    edtNotes->setStyleSheet(on ? kEditable : QString());
    edtDeliveryDate->setReadOnly(!on);
    edtDeliveryDate->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    edtDeliveryDate->setStyleSheet(on ? kEditable : QString());
}

void TfrmDEB108::UpdateDetailsClick()
{
    if (m_editing || sHdrRecID <= 0)
        return;
    // The before image must be readable, else the change could not be
    // audited; the read reports its own failure.
    sAuditSQL = ddv_AuditSQL(sHdrRecID);
    if (!sau_ReadOldRecord(sAuditSQL))
        return;
    m_editing = true;
    pcMain->setCurrentIndex(pgHeader);
    setEditable(true);
    cbxSalesRep->setEnabled(true);
    grpUtilities->hide();
    btnUpdate->setEnabled(false);
    sg_StatusMessage("Warning", QStringLiteral("* Update Static Details *"), StatusBar, 1);
    btnSave->show();
    btnSave->setEnabled(true);
    Field("Reference")->setFocus();
}

TDebDocStatic TfrmDEB108::readStatic() const
{
    TDebDocStatic s;
    s.Name = Field("Name")->text();
    for (int i = 0; i < 4; ++i) {
        s.Address[i] = Field("Address" + QString::number(i + 1))->text();
        s.DeliveryAddress[i] = Field("DeliveryAddress" + QString::number(i + 1))->text();
    }
    s.Contact = Field("Contact")->text();
    s.Telephone = Field("Telephone")->text();
    s.Fax = Field("Fax")->text();
    s.VATNumber = Field("VATNumber")->text();
    s.Reference = Field("Reference")->text();
    s.Details = Field("Details")->text();
    s.Notes = edtNotes->toPlainText();
    s.SalesRep = sg_TextBefore(cbxSalesRep->currentText(), "-", "Y");
    const QString delivery = edtDeliveryDate->text();
    s.DeliveryDate = delivery.contains(QRegularExpression("[0-9]")) ? delivery : QString();
    return s;
}

void TfrmDEB108::SaveClick()
{
    if (!m_editing)
        return;
    const TDebDocStatic values = readStatic();
    if (!values.DeliveryDate.isEmpty() &&
        !QDate::fromString(values.DeliveryDate, QStringLiteral("yyyy/MM/dd")).isValid()) {
        sg_ShowWarning(QStringLiteral("Invalid Delivery Date"), 0);
        edtDeliveryDate->setFocus();
        return;
    }
    const bool yes = sg_AskYesNo(QStringLiteral("Update Static Data"), QStringLiteral("Update Data?"));
    btnSave->hide();
    btnSave->setEnabled(false);
    cbxSalesRep->setEnabled(false);
    if (!yes)
        return;   // the fields stay editable; the update restarts by reopening the document
    m_key.DebtorName = edtName->text();
    QString refusal;
    if (!ddv_SaveStaticDetails(m_key, values, refusal))
        sg_ShowError("108-003", "Error Writing Audit Changes\r" + refusal, kScreen, "Update_StaticDetails");
    m_editing = false;
    setEditable(false);
    grpUtilities->show();
    btnUpdate->setEnabled(true);
    sg_ClearStatusMessage(StatusBar, 1);
}

void TfrmDEB108::AuditTrailClick()
{
    sa_InitAudit();
    audModCode = QStringLiteral("DEB");
    audFormCode = kScreen;
    audAccount = edtAccount->text();
    // The audit rows of the update are kept under the shared debtor branch.
    audBranch = xSHDEB;
    if (!sa_ShowAuditTrail())
        sg_ShowError("010000", "Error Showing Audit Form \r" + xErrMessage, kScreen, "dxAuditTrailClick");
}

void TfrmDEB108::CommandKey(int character)
{
    sg_Guard(kScreen, "CommandKey", [this, character] {
        switch (character) {
        case sgrd::cmdPRINT:
            pcMain->setCurrentIndex(pgHeader);
            grdAllocs->ToolCommand(sgrd::cmdPRINT);
            break;
        case sgrd::cmdGRIDCUSTOM:
            pcMain->setCurrentIndex(pgHeader);
            sgrd_CustomiseGrid(grdAllocs, kScreen);
            break;
        case sgrd::cmdGRIDEXCEL:
            if (pcMain->isTabVisible(pgLines))
                sgrd_ExportToExcel(grdLines, kScreen + "-DetailLines");
            else if (pcMain->isTabVisible(pgAllocations))
                sgrd_ExportToExcel(grdAllocs, kScreen + "-Allocations");
            break;
        case sgrd::cmdGRIDRESTORE:
            Build_DetailGrid();
            break;
        case sgrd::cmdFIRST:
        case sgrd::cmdPREVIOUS:
        case sgrd::cmdNEXT:
        case sgrd::cmdLAST:
        case sgrd::cmdGRIDCOLSORT:
            grdLines->ToolCommand(character);
            break;
        case sgrd::cmdGRIDGROUP:
            grdLines->ToolCommand(sgrd::cmdLAST);
            grdLines->ToolCommand(sgrd::cmdGRIDGROUP);
            break;
        default:
            break;
        }
    });
}

void TfrmDEB108::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "dxExitClick", [this] { close(); });
        return;
    }
    TQorScreen::keyPressEvent(e);
}

void TfrmDEB108::closeEvent(QCloseEvent* e)
{
    qryLines.Close();
    qryAllocs.Close();
    TQorScreen::closeEvent(e);
}

void TfrmDEB108::Register()
{
    scr_Register(kScreen, [] { return new TfrmDEB108; });
}
