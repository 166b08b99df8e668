/*
 * Shows one parked sale as a row of key fields, a grid of lines and a page of header boxes, with
 * nothing for the user to edit. The constructor builds the widgets and fills m_boxes, a hash from
 * field name to edit box that the other methods write through. The first showEvent then loads in a
 * fixed order: key values from xRetStr, ExtractData for the header, BuildGrid for the lines and
 * applyMasking last. sTxTp and the text of edDocNo select the sale in both queries, so both must
 * be set before either query is prepared.
 */
#include "POS060A.h"

#include "DataQuery.h"
#include "SysTillReads.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMoneyMasks.h"
#include "SysParkSales.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS060A");
const QString kMask = QStringLiteral(",0.00;-,0.00");
// Written over a figure that is already in its box, see applyMasking.
const QString kHidden = QStringLiteral("**.**");

// Checks the column before reading it. A column the result lacks gives an empty string, so one
// missing column leaves one blank box and the rest of the header still loads.
QString text(const TQuery& q, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return q.FieldExists(n) ? q.FieldByName(n).AsString() : QString();
}

// The counterpart of text() for figures. A missing column counts as 0.0, so its box shows a
// formatted zero and does not stay blank.
double amount(const TQuery& q, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return q.FieldExists(n) ? q.FieldByName(n).AsFloat() : 0.0;
}

QLineEdit* readOnly(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}
} // namespace

TfrmPOS060A::TfrmPOS060A(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Park Sales Maintenance"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    auto* head = new QGridLayout;
    edAccount = readOnly(this, "edAccount");
    edName = readOnly(this, "edName");
    edTxDesc = readOnly(this, "edTxDesc");
    edDocNo = readOnly(this, "edDocNo");
    head->addWidget(new QLabel(QStringLiteral("Account No."), this), 0, 0);
    head->addWidget(edAccount, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Debtors Name"), this), 0, 2);
    head->addWidget(edName, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Transaction Type"), this), 1, 0);
    head->addWidget(edTxDesc, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Document No."), this), 1, 2);
    head->addWidget(edDocNo, 1, 3);
    head->setColumnStretch(3, 1);

    // The order of the tabs matters: the shortcuts, showEvent, BuildGrid and CommandKey address
    // the pages by index, 0 for the lines and 1 for the header.
    pages = new QTabWidget(this);

    // Detail lines.
    grdLines = new TSysGrid(this);
    grdLines->setObjectName("grdLines");
    grdLines->ScreenID = kCode;
    grdLines->ExportName = kCode;
    grdLines->PrintTitle = QStringLiteral("POS060A - Park Sales Details");
    using K = TGridColumnKind;
    grdLines->AddColumn("LineNo", QStringLiteral("Line"), 45, K::Integer);
    grdLines->AddColumn("StockCode", QStringLiteral("Stock Code"), 100);
    grdLines->AddColumn("LinkCode", QStringLiteral("Link Code"), 100);
    grdLines->AddColumn("Description1", QStringLiteral("Description #1"), 220);
    grdLines->AddColumn("Quantity", QStringLiteral("Quantity"), 70, K::Float);
    grdLines->AddColumn("Price", QStringLiteral("Price"), 80, K::Float);
    grdLines->AddColumn("LineVAT", QStringLiteral("V.A.T."), 70, K::Float);
    grdLines->AddColumn("LineTotal", QStringLiteral("Total"), 90, K::Float);
    grdLines->AddColumn("LinkQty", QStringLiteral("Link Qty."), 60, K::Float);
    // The table's other columns, for the user to add.
    const struct {
        const char* field;
        const char* caption;
        K kind;
    } hidden[] = {{"Description2", "Description #2", K::Text}, {"PriceExcl", "Price Excl.", K::Float},
                  {"PriceIncl", "Price Incl.", K::Float}, {"LineTotalExcl", "Total Excl.", K::Float},
                  {"LineTotalIncl", "Total Incl.", K::Float}, {"DiscountType", "Disc. Type", K::Text},
                  {"DiscountValue", "Disc. Value", K::Float}, {"LineDiscount", "Line Disc.", K::Float},
                  {"VATCode", "VAT Code", K::Text}, {"VATRate", "VAT Rate", K::Float},
                  {"CostExcl", "Cost Excl.", K::Float}, {"CostIncl", "Cost Incl.", K::Float},
                  {"TotalCostExcl", "Total Cost Excl.", K::Float}, {"TotalCostIncl", "Total Cost Incl.", K::Float},
                  {"Profit", "Profit", K::Float}, {"Units", "Units", K::Text}, {"Weight", "Weight", K::Float},
                  {"Promotion", "Promotion", K::Text}, {"PromotionCode", "Promo Code", K::Text},
                  {"DispatchItem", "Dispatch", K::Text}, {"DispatchQty", "Dispatch Qty.", K::Float},
                  {"BaseType", "Base Type", K::Text}, {"BaseRef", "Base Ref.", K::Text},
                  {"SalesRep", "Salesrep", K::Text}, {"Wh", "Warehouse", K::Text}};
    // The closing false is what sets these apart from the nine columns above, which leave that
    // argument at its default. They share one width of 80.
    for (const auto& h : hidden)
        grdLines->AddColumn(QString::fromLatin1(h.field), QString::fromLatin1(h.caption), 80, h.kind, false);
    grdLines->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLines->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLines->SetGroupByBoxVisible(false);
    pages->addTab(grdLines, QStringLiteral("Detail Lines"));

    // Header info.
    auto* info = new QWidget(this);
    auto* cols = new QHBoxLayout(info);
    auto* left = new QFormLayout;
    auto* middle = new QFormLayout;
    auto* right = new QVBoxLayout;
    // Each pair is a field name and its caption. ExtractData finds the box again by the same field
    // name, so the spelling must agree in both places. The empty captions let Address2 to Address4
    // run on below "Address". SourceBranch is filled apart from the others, since it shows a code
    // and a name together.
    for (const auto& f : std::initializer_list<std::pair<const char*, const char*>>{
             {"SourceBranch", "Source Branch"}, {"TillNo", "Till No."}, {"TranDate", "Doc. Date"},
             {"TranTime", "Doc.Time"}, {"AP", "Period(AP)"}, {"Address1", "Address"}, {"Address2", ""},
             {"Address3", ""}, {"Address4", ""}, {"Contact", "Contact"}, {"Telephone", "Telephone"}, {"Fax", "Fax"},
             {"VATNumber", "VAT Number"}, {"Reference", "Reference"}, {"Details", "Details"}})
        addBox(left, f.first, f.second);
    // Disabled because it only displays: ExtractData picks the item that belongs to the sale.
    cmbSalesrep = new QComboBox(info);
    cmbSalesrep->setObjectName("cmbSalesrep");
    cmbSalesrep->setEnabled(false);
    middle->addRow(QStringLiteral("Salesrep"), cmbSalesrep);
    for (const auto& f : std::initializer_list<std::pair<const char*, const char*>>{
             {"PaymentDate", "Payment Date"}, {"DeliveryMethod", "Delivery Method"}, {"DeliveryDate", "Delivery Date"},
             {"Supervisor", "Supervisor"}, {"DTODate", "Date Created"}, {"DTOTime", "Time Created"},
             {"DTOUser", "Created by"}, {"DTOMacID", "Machine ID"}})
        addBox(middle, f.first, f.second);
    chkDispatch = new QCheckBox(QStringLiteral("To Dispatch"), info);
    chkDispatch->setEnabled(false);
    middle->addRow(QString(), chkDispatch);

    auto* totals = new QFormLayout;
    // addBox returns the new box, which lets the alignment be set in the same statement.
    for (const auto& f : std::initializer_list<std::pair<const char*, const char*>>{
             {"TotalTaxable", "Taxable Sales"}, {"TotalExempt", "Exempt Sales"}, {"TotalExcl", "Total Excl."},
             {"TotalVAT", "Total V.A.T."}, {"TotalIncl", "Total Incl."}, {"Paid", "Paid Amount"},
             {"Balance", "Balance"}})
        addBox(totals, f.first, f.second)->setAlignment(Qt::AlignRight);
    // The seven cost and profit boxes sit in a group of their own, so applyMasking can hide them
    // with one call. NetProfit, GP and NetGP are worked out by psl_Margins and not read from the
    // header row.
    grpProfit = new QGroupBox(QStringLiteral("Profit"), info);
    auto* profit = new QFormLayout(grpProfit);
    for (const auto& f : std::initializer_list<std::pair<const char*, const char*>>{
             {"TotalCostExcl", "Cost Excl."}, {"TotalCostIncl", "Cost Incl."}, {"Profit", "Profit"},
             {"TotalRebAmnt", "Rebates"}, {"NetProfit", "Net Profit"}, {"GP", "GP %"}, {"NetGP", "Net GP%"}})
        addBox(profit, f.first, f.second)->setAlignment(Qt::AlignRight);
    right->addLayout(totals);
    right->addWidget(grpProfit);
    right->addStretch();
    // The stretch factors 3, 2 and 2 share out the width: of 700 pixels the left column gets about
    // 300 and the others about 200 each, as far as their minimum sizes allow.
    cols->addLayout(left, 3);
    cols->addLayout(middle, 2);
    cols->addLayout(right, 2);
    pages->addTab(info, QStringLiteral("Header Info"));

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    // Left empty for messages; ExtractData passes 1 to sg_StatusMessage to write here.
    StatusBar->AddPanel(QString(), 400);
    StatusBar->AddPanel(windowTitle(), 200);

    auto* v = new QVBoxLayout(this);
    v->addLayout(head);
    v->addWidget(pages, 1);
    v->addWidget(StatusBar);
    resize(980, 560);

    til_Key(this, kCode, QKeySequence(Qt::CTRL | Qt::Key_1), "acPage1Execute", [this] { pages->setCurrentIndex(0); });
    til_Key(this, kCode, QKeySequence(Qt::CTRL | Qt::Key_2), "acPage2Execute", [this] { pages->setCurrentIndex(1); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { close(); });
}

// Creates a box, puts it in the form and files it in m_boxes. The field "TillNo" gives the object
// name "edTillNo" and the key "TillNo". A field name must be used once, as a second insert under
// the same key would replace the first box in the hash.
QLineEdit* TfrmPOS060A::addBox(QFormLayout* form, const QString& field, const QString& caption)
{
    QLineEdit* e = readOnly(this, "ed" + field);
    form->addRow(caption, e);
    m_boxes.insert(field, e);
    return e;
}

// A field without a box is skipped, because the hash returns a null pointer for an unknown key.
void TfrmPOS060A::setAmount(const QString& field, double value)
{
    if (QLineEdit* e = m_boxes.value(field))
        e->setText(sg_FormatMask(kMask, value));
}

void TfrmPOS060A::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Qt sends a show event each time the form becomes visible, but the sale is loaded on the
    // first. The flag is set before the load, so a load that fails is not started again by the
    // next show event.
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        // Needs the columns from the constructor to be in place, and runs before BuildGrid brings
        // in the rows.
        sgrd_LoadGrids(grdLines, kCode);
        edAccount->setText(xRetStr[1]);
        edName->setText(xRetStr[2]);
        edDocNo->setText(xRetStr[3]);
        sTxTp = xRetStr[4];
        // The slots are emptied once their values are copied, so a later reader does not pick up
        // this sale by mistake.
        for (QString& s : xRetStr)
            s.clear();
        // The list must be filled before ExtractData, which searches its items for the sales rep.
        // Index -1 keeps the box blank when the sale has no rep or the rep is not in the list.
        sld_LoadCombo(QStringLiteral("SYSSALESREPS"), cmbSalesrep, QStringLiteral("N"), QString(), QString(), QString());
        cmbSalesrep->setCurrentIndex(-1);
        ExtractData();
        pages->setCurrentIndex(0);
        BuildGrid();
        // Must follow ExtractData, which writes the real figures into the boxes. In the other
        // order they would replace the masks.
        applyMasking();
    });
}

// Fills the header boxes from the one row found by type and document number. When the query fails
// or finds nothing it returns before changing a box, so the account, name and number from the
// slots stay visible. showEvent carries on with BuildGrid in both cases.
void TfrmPOS060A::ExtractData()
{
    TQuery q(QStringLiteral("qryParkHeader"), &qData->Corvane);
    til_PrepareParkHeader(q, sTxTp, edDocNo->text());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSPARKHEADER :-\r" + e.Message, kCode, "ExtractData");
        return;
    }
    if (q.Eof()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Park Sale NOT Found"), StatusBar, 1);
        return;
    }
    sHdrRecID = text(q, "RecID");
    // The pointer from the hash is used without a check, so a name may be added here only if the
    // constructor has also passed it to addBox.
    for (const char* f : {"TillNo", "TranDate", "TranTime", "Address1", "Address2", "Address3", "Address4",
                          "Contact", "Telephone", "Fax", "VATNumber", "Reference", "PaymentDate", "Details",
                          "DeliveryMethod", "DeliveryDate", "Supervisor", "DTODate", "DTOTime", "DTOUser",
                          "DTOMacID", "AP"})
        m_boxes.value(QString::fromLatin1(f))->setText(text(q, f));
    // The stored values replace those from the slots. BuildGrid reads edDocNo afterwards, so the
    // lines are looked up with the document number from the header row.
    edAccount->setText(text(q, "Account"));
    edName->setText(text(q, "Name"));
    edDocNo->setText(text(q, "DocNo"));
    for (const char* f : {"TotalVAT", "TotalExcl", "TotalIncl", "TotalTaxable", "TotalExempt", "TotalCostExcl",
                          "TotalCostIncl", "Profit", "TotalRebAmnt", "Paid", "Balance"})
        setAmount(QString::fromLatin1(f), amount(q, f));
    sDispatch = text(q, "Dispatch");
    // Trimmed so that a column of blanks counts as empty below and padding does not spoil the
    // comparison with the list.
    sSalesrep = text(q, "SalesRep").trimmed();
    sSourceBranch = text(q, "Branch").trimmed();

    QString desc;
    sld_GetTxDesc(sTxTp, desc);
    edTxDesc->setText(desc);

    const TParkMargins m = psl_Margins(amount(q, "Profit"), amount(q, "TotalRebAmnt"), amount(q, "TotalExcl"));
    setAmount(QStringLiteral("NetProfit"), m.NetProfit);
    setAmount(QStringLiteral("GP"), m.GP);
    setAmount(QStringLiteral("NetGP"), m.NetGP);

    // With branch "01" and the name "Main" the box reads "01 - Main". Without a branch it stays
    // empty.
    if (!sSourceBranch.isEmpty()) {
        QString name;
        sld_GetBranchName(xCO, sSourceBranch, name);
        m_boxes.value(QStringLiteral("SourceBranch"))->setText(sSourceBranch + " - " + name);
    }
    if (!sSalesrep.isEmpty()) {
        // The items start with the code, so the part before the hyphen is compared: "07 - Smith"
        // matches the rep "07". The first match ends the search, and without one the index stays
        // at -1.
        for (int i = 0; i < cmbSalesrep->count(); ++i)
            if (sg_TextBefore(cmbSalesrep->itemText(i), QStringLiteral("-"), QStringLiteral("Y")) == sSalesrep) {
                cmbSalesrep->setCurrentIndex(i);
                break;
            }
    }
}

// Replaces box texts according to the user's rights. Cost and profit are decided separately, so
// one can be masked while the other stays readable. The texts are replaced even when the whole
// group is hidden, because Box() still gives access to the boxes.
void TfrmPOS060A::applyMasking()
{
    const TParkMasking m = psl_Masking(xAllowViewCost, xAllowViewProfit);
    if (!m.ShowCost)
        for (const char* f : {"TotalCostExcl", "TotalCostIncl"})
            m_boxes.value(QString::fromLatin1(f))->setText(kHidden);
    if (!m.ShowProfit)
        for (const char* f : {"Profit", "TotalRebAmnt", "NetProfit", "GP", "NetGP"})
            m_boxes.value(QString::fromLatin1(f))->setText(kHidden);
    grpProfit->setVisible(m.ShowGroup);
}

// Loads the lines, on first show and again when til_GridCommand calls back for a reload. If the
// query fails, it returns before SetQuery and the grid is left as it was.
void TfrmPOS060A::BuildGrid()
{
    TQuery q(QStringLiteral("qryParkLines"), &qData->Corvane);
    til_PrepareParkLines(q, sTxTp, edDocNo->text());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSPARKDETAILS :-\r" + e.Message, kCode, "BuildGrid");
        return;
    }
    grdLines->SetQuery(q);
    // The grid is on page 0, which has to be in front before the grid can take the focus.
    pages->setCurrentIndex(0);
    grdLines->View()->setFocus();
}

void TfrmPOS060A::CommandKey(int character)
{
    // These commands work on the grid, so its page is brought forward first in case the user is on
    // the header page.
    if (character == sgrd::cmdPRINT || character == sgrd::cmdGRIDCUSTOM || character == sgrd::cmdGRIDEXCEL)
        pages->setCurrentIndex(0);
    til_GridCommand(grdLines, character, [this] { BuildGrid(); });
}

void TfrmPOS060A::Register()
{
    // Hands over a function that creates the form, so registering does not build one yet.
    scr_Register(kCode, [] { return new TfrmPOS060A; });
}
