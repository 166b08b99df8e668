/*
 * Shows one document line as a form of read-only edits built from tables. Each table entry gives a
 * label, a column name and a kind; the constructor makes an edit from it and files it in maps
 * keyed by the column. Register sets xRecID, and the first show runs FormShow, where ExtractData
 * fills the edits by column name and mask then overwrites those the user may not see. To show
 * another column it is enough to add a table entry, plus one in the cost or profit list if it
 * needs a right.
 */
#include "STK124B.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <iterator>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("STK124B");
constexpr int T = 0, I = 1, A = 2;

// A null label marks an unused slot. The column is written in upper case, because it becomes the
// map key and Field searches in upper case. Each column may appear once in all the tables: a
// second entry would replace the first in the maps and leave that edit unfilled.
struct TFieldDef {
    const char* label;
    const char* column;
    int kind;
};

// Header fields, then the three pages, each in its columns of fields.
const TFieldDef kHeader1[] = {{"Account No.", "ACCOUNT", T}, {"Debtors Name", "NAME", T}};
const TFieldDef kHeader2[] = {{"Document No.", "DOCNO", T},       {"Tran. Type", "TXTP", T},
                              {"Tran. Date", "TRANDATE", T},      {"Description #1", "DESCRIPTION1", T},
                              {"Stock Code", "STOCKCODE", T},     {"Link Code", "LINKCODE", T},
                              {"Description #2", "DESCRIPTION2", T}};
// Each inner row is one column of fields on the page. Rows shorter than the declared 8 are padded
// with zeroed entries: the last has 4 fields, so its other 4 slots have a null label and addField
// skips them. A ninth field in a row needs a larger bound.
const TFieldDef kPage1[][8] = {
    {{"VAT Code", "VATCODE", T}, {"VAT Rate", "VATRATE", A}, {"VAT Indicator", "VATINDICATOR", T},
     {"Cost Excl.", "COSTEXCL", A}, {"Cost Incl.", "COSTINCL", A}, {"Total Cost Excl.", "TOTALCOSTEXCL", A},
     {"Total Cost Incl.", "TOTALCOSTINCL", A}, {"Profit", "PROFIT", A}},
    {{"Till No.", "TILLNO", T}, {"Line No.", "LINENO", I}, {"Line Disc.", "LINEDISCOUNT", A},
     {"Link Qty", "LINKQTY", A}, {"Line VAT.", "LINEVAT", A}, {"Line Total", "LINETOTAL", A},
     {"Line Total Excl.", "LINETOTALEXCL", A}, {"Line Total Incl.", "LINETOTALINCL", A}},
    {{"Quantity", "QUANTITY", A}, {"Price", "PRICE", A}, {" Price Excl.", "PRICEEXCL", A},
     {"Price Incl.", "PRICEINCL", A}, {"Disc. Type", "DISCOUNTTYPE", T}, {"Disc. Value", "DISCOUNTVALUE", A}},
    {{"WH. Code", "WH", T}, {"Sales Rep.", "SALESREP", T}, {"Dept. Code", "DEPT", T}, {"Supp. Dept", "SUBDEPT", T}},
};
// The bound is set by the longest row, the second with 12 fields; the first has 10 and the third
// 9, and their spare slots are skipped.
const TFieldDef kPage2[][12] = {
    {{"AP", "AP", I}, {"Stock Type", "STOCKTYPE", T}, {"Text #1", "TEXT1", T}, {"Text #2", "TEXT2", T},
     {"Price Code", "PRICECODE", T}, {"Promotion", "PROMOTION", T}, {"Prom Type.", "PROMOTIONTYPE", T},
     {"Promo Code", "PROMOTIONCODE", T}, {"Autherise Code", "AUTHORISECODE", T}, {"Pack Size", "PACKSIZE", T}},
    {{"Serial Track", "SERIALTRACK", T}, {"Serial Count", "SERIALCOUNT", I}, {"Old Price", "OLDPRICE", A},
     {"SQM Box", "SQMBOX", A}, {"Tile Size", "TILESIZE", T}, {"Tile Grade", "TILEGRADE", T},
     {"No. Of Box", "NOOFBOX", I}, {"Cases", "CASES", A}, {"Pallettes", "PALETTES", A},
     {"Dispatch Qty", "DISPATCHQTY", A}, {"Dispatch RTN", "DISPATCHRETURNS", A},
     {"Dispatch Bal.", "DISPATCHBALANCE", A}},
    {{"Units", "UNITS", I}, {"Weight", "WEIGHT", A}, {"Status", "STATUS", T}, {"Base Type", "BASETYPE", T},
     {"Base Ref.", "BASEREF", T}, {"Base Line", "BASELINE", I}, {"Rebate Amnt.", "REBAMNT", A},
     {"Free Line Ind", "FREELINEIND", T}, {"CRD Note Reason", "CREDITNOTEREASON", T}},
};
// The first row uses all 13 slots and the second 12 of them.
const TFieldDef kPage3[][13] = {
    {{"Barcode", "BARCODE", T}, {"Qty Invoice", "QTYINVOICE", A}, {"Supervisor #1", "SUPERVISOR", T},
     {"SAP Doc No.", "SAPDOCNO", T}, {"EOD Date", "EODDATE", T}, {"Qty Returned", "QTYRETURNED", A},
     {"Qty Balance", "QTYBALANCE", A}, {"Base Pay Amt.", "BASEPAYAMNT", A}, {"Base Doc Amt.", "BASEDOCAMNT", A},
     {"Dimensions", "DIMENSIONS", T}, {"Base Pay Disc.", "BASEPAYDISC", A}, {"Base Doc Bal.", "BASEDOCBAL", A},
     {"DRCR", "DRCR", T}},
    {{"Total Disc.", "TOTALDISCOUNT", A}, {"Final Total", "FINALTOTAL", A}, {"AVG Week Sale", "AVGWEEKSALE", A},
     {"Onhand", "ONHAND", A}, {"MAN Profit", "MANPROFIT", A}, {"MAN Discount", "MANDISCOUNT", A},
     {"MAN VAT", "MANVAT", A}, {"MAN Total", "MANTOTAL", A}, {"Reb Avg Amt", "REBAVGAMNT", A},
     {"Avg Cost Excl", "AVGCOSTEXCL", A}, {"Avg Cost Incl", "AVGCOSTINCL", A}, {"Supervisor #2", "SUPERVISOR2", T}},
};

// Names must be spelled as in the tables above, since mask silently passes over a name that has no
// edit. These depend on the cost right.
const char* const kCostColumns[] = {"COSTEXCL", "COSTINCL", "TOTALCOSTEXCL", "TOTALCOSTINCL", "AVGCOSTEXCL",
                                    "AVGCOSTINCL"};
// These depend on the profit right, including MANDISCOUNT, MANTOTAL and REBAVGAMNT, which do not
// have profit in their names.
const char* const kProfitColumns[] = {"PROFIT", "MANPROFIT", "MANDISCOUNT", "MANTOTAL", "REBAVGAMNT"};

} // namespace

TfrmSTK124B::TfrmSTK124B(QWidget* parent) : TModalScreen(kScreen, parent)
{
    setWindowTitle(QStringLiteral("Stocks : Debtors Item Purchased Details"));

    auto addField = [this](QFormLayout* form, const TFieldDef& d) {
        // Skips the padding of the page tables, which would otherwise make nameless edits.
        if (!d.label)
            return;
        auto* e = new QLineEdit(this);
        const QString column = QString::fromLatin1(d.column);
        e->setObjectName("ed" + column);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        if (d.kind != T)
            e->setAlignment(Qt::AlignRight);
        // The starting text is what stays on screen when the line is not found or the query lacks
        // the column: a formatted zero for amounts, 0 for whole numbers, blank for text.
        e->setText(d.kind == A ? sg_FormatAmount(0, 2) : d.kind == I ? QStringLiteral("0") : QString());
        form->addRow(QString::fromLatin1(d.label), e);
        // The three maps are filled together under the same key, so ExtractData and mask can go
        // from a column to its edit, kind or label.
        m_fields.insert(column, e);
        m_labels.insert(column, QString::fromLatin1(d.label));
        m_kinds.insert(column, d.kind);
    };
    auto group = [&](const TFieldDef* defs, int n) {
        auto* box = new QGroupBox(this);
        auto* form = new QFormLayout(box);
        for (int i = 0; i < n; ++i)
            addField(form, defs[i]);
        return box;
    };
    auto* header = new QHBoxLayout;
    header->addWidget(group(kHeader1, int(std::size(kHeader1))));
    header->addWidget(group(kHeader2, int(std::size(kHeader2))));

    pgDetails = new QTabWidget(this);
    pgDetails->setObjectName("pgDetails");
    // The table is taken by reference so that it keeps its array type: std::size(col) then gives
    // the declared row length, for example 8 on the first page, padding included. Passed as a
    // pointer, the size would be lost.
    auto page = [&](const QString& title, auto& columns) {
        auto* w = new QWidget(pgDetails);
        auto* h = new QHBoxLayout(w);
        for (auto& col : columns)
            h->addWidget(group(col, int(std::size(col))));
        pgDetails->addTab(w, title);
    };
    page(QStringLiteral("Details #1"), kPage1);
    page(QStringLiteral("Details #2"), kPage2);
    page(QStringLiteral("Details #3"), kPage3);

    auto* bar = new TGridSideBar(this, kScreen);
    bar->AddGroup(QStringLiteral("Options"));
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { close(); });
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* right = new QVBoxLayout;
    right->addLayout(header);
    right->addWidget(pgDetails, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1150, 560);
}

TfrmSTK124B::~TfrmSTK124B() = default;

// The keys are upper case, so the argument is raised first: "Profit" finds PROFIT.
QLineEdit* TfrmSTK124B::Field(const QString& column) const { return m_fields.value(column.toUpper()); }

QStringList TfrmSTK124B::MaskedLabels() const { return m_masked; }

void TfrmSTK124B::showEvent(QShowEvent* e)
{
    TModalScreen::showEvent(e);
    // Later show events, such as after hiding the window, must not read and mask a second time,
    // which would add the masked labels to m_masked again.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmSTK124B::FormShow()
{
    m_shown = true;
    // Reading has to come before masking, because ExtractData writes the real values into the same
    // edits. Masking also runs when the read failed or found nothing, so the protected fields show
    // stars in every case.
    ExtractData();
    if (xAllowViewCost != QLatin1String("Y"))
        mask(kCostColumns, int(std::size(kCostColumns)));
    if (xAllowViewProfit != QLatin1String("Y"))
        mask(kProfitColumns, int(std::size(kProfitColumns)));
    pgDetails->setCurrentIndex(0);
}

// Replaces the text of the listed edits and notes their labels for MaskedLabels. The status
// message is set once per call; a user lacking both rights gets the same text twice, which looks
// like one message.
void TfrmSTK124B::mask(const char* const* columns, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString column = QString::fromLatin1(columns[i]);
        if (QLineEdit* e = m_fields.value(column)) {
            e->setText(QStringLiteral("***.**"));
            m_masked << m_labels.value(column);
        }
    }
    sg_StatusMessage(QStringLiteral("Warn"), QStringLiteral("User NOT Allowed to view Item Costs AND/OR Profits"),
                     StatusBar, 1);
}

// Finds the line by RecID and takes the debtor's name from the document header, matched on
// company, branch, type and document number. The inner join means that a line without its header
// returns no row, and the edits then keep their starting text.
void TfrmSTK124B::ExtractData()
{
    TQuery q(QStringLiteral("qryLine"), qData ? &qData->Corvane : nullptr);
    q.SQL = QStringList{QStringLiteral("SELECT T0.*, T1.Name FROM DOCDetails T0"
                                       " INNER JOIN DOCHeader T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch"
                                       " AND T1.TxTp = T0.TxTp AND T1.DocNo = T0.DocNo"
                                       " WHERE T0.RecID = $1 LIMIT 1")};
    // The id is sent as text, as the parameter list holds strings.
    q.Params = {QString::number(xRecID)};
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("300052"), "SQL Error on Table: DOCDetails :-\r" + e.Message, kScreen,
                     QStringLiteral("ExtractData"));
        return;
    }
    if (q.Eof())
        return;
    // Walks the edits and not the result columns, so columns of the table that have no edit are
    // ignored, and an edit whose column is not in the result is skipped.
    for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it) {
        const int column = q.FieldIndex(it.key());
        if (column < 0)
            continue;
        const TField f = q.Fields(column);
        switch (m_kinds.value(it.key())) {
        case I:
            it.value()->setText(QString::number(f.AsLargeInt()));
            break;
        case A:
            it.value()->setText(sg_FormatAmount(f.AsFloat(), 2, true));
            break;
        default:
            it.value()->setText(f.AsString());
            break;
        }
    }
}

void TfrmSTK124B::keyPressEvent(QKeyEvent* e)
{
    // Esc closes through the same guard name as the Exit button; other keys go on to the base
    // class.
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "dxExitClick", [this] { close(); });
        return;
    }
    TModalScreen::keyPressEvent(e);
}

void TfrmSTK124B::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmSTK124B f(QApplication::activeWindow());
        // A missing or non-numeric id becomes 0. It has to be set before exec, since the first
        // show already reads the line.
        f.xRecID = r.field(QStringLiteral("xRecID")).toInt();
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}
