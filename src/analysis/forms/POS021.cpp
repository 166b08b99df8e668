/*
 * Shows one branch's figures for one day in a modal dialog with three pages of read-only edits.
 * The constructor builds the pages and registers each edit by name through addField; Load then
 * fills them by those names through setFigure. The summary page comes from the row of cells handed
 * to the constructor, while the other two pages are read from the data for the row's branch and
 * date. The names are the only link between building and filling, so both sides have to use the
 * same ones.
 */
#include "POS021.h"

#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysSalesStats.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS021");

// The document types of the detail page, with their groups and the prefix
// of their fields' names.
struct TTypeGroup {
    // The key under which Load looks up this type's totals in the documents read for the day.
    const char* txTp;
    const char* caption;
    const char* prefix;
    // Changes the captions only, from Sales to Retn.; the figures of returns are shown as they are
    // read.
    bool returns;
};
// Drives both the building of the detail page and its filling in Load, so a new entry here gets
// its edits and its figures together. The order sets the position on the page.
const TTypeGroup kGroups[] = {
    {"POSCSH", "[ Cash Sales ]", "CSH", false},
    {"POSASL", "[ Account Sales ]", "ASL", false},
    {"POSART", "[ Account Returns ]", "ART", true},
    {"POSCSR", "[ Cash Returns ]", "CSR", true},
};

// Hands back the box for placing and, through form, the layout for its rows. The layout belongs to
// the box, so the caller must not delete it.
QGroupBox* group(QWidget* parent, const QString& caption, QFormLayout** form)
{
    auto* g = new QGroupBox(caption, parent);
    *form = new QFormLayout(g);
    return g;
}

} // namespace

TfrmPOS021::TfrmPOS021(const QStringList& row, QWidget* parent) : QDialog(parent), m_row(row)
{
    setObjectName("frmPOS021");
    setWindowTitle(QStringLiteral("Point of Sale : Branch Sales Stats"));
    setModal(true);
    // Load indexes cells up to 18 directly, so a shorter row is filled up with empty strings to 19
    // cells first.
    while (m_row.size() < 19)
        m_row << QString();

    edBranch = new QLineEdit(this);
    edBranch->setObjectName("edBranch");
    edBranch->setReadOnly(true);
    edBranch->setMinimumWidth(240);
    edSelectedDate = new QLineEdit(this);
    edSelectedDate->setObjectName("edSelectedDate");
    edSelectedDate->setReadOnly(true);
    edSelectedDate->setFixedWidth(100);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Branch"), this));
    header->addWidget(edBranch);
    header->addSpacing(16);
    header->addWidget(new QLabel(QStringLiteral("Selected Date"), this));
    header->addWidget(edSelectedDate);
    header->addStretch();

    pgPages = new QTabWidget(this);
    pgPages->setObjectName("pgPages");

    // "Sales Summary": from the row
    auto* summary = new QWidget(pgPages);
    auto* sumGrid = new QGridLayout(summary);
    // One pointer serves for every group: each call of group() points it at the new box's form,
    // and the addField calls that follow go there until the next one.
    QFormLayout* f = nullptr;
    sumGrid->addWidget(group(summary, QStringLiteral("Sales"), &f), 0, 0);
    addField(f, "Sales Excl.", "edSalesExcl");
    addField(f, "Sales Incl.", "edSalesIncl");
    addField(f, "V.A.T", "edVAT");
    addField(f, "Exempt Sales", "edExempt");
    addField(f, "Taxable Sales", "edTaxable");
    addField(f, "Discount Allowed", "edDiscount");
    sumGrid->addWidget(group(summary, QStringLiteral("Cost and Profit"), &f), 0, 1);
    addField(f, "Cost Excl.", "edCostExcl");
    addField(f, "Cost Incl.", "edCostIncl");
    addField(f, "Rebates", "edRebates");
    addField(f, "Nett.Cost Excl.", "edNettCost");
    addField(f, "Profit", "edProfit");
    addField(f, "Net Profit", "edNetProfit");
    // The percentages have no caption of their own; each stands below the profits with its sign as
    // a suffix label.
    addField(f, QString(), "edGP", QStringLiteral("  GP%"));
    addField(f, QString(), "edNettGP", QStringLiteral("  GP%"));
    sumGrid->addWidget(group(summary, QStringLiteral("Slips"), &f), 1, 0);
    addField(f, "No.of Slips", "edSlips");
    addField(f, "Avg.Sale/Slip", "edAvgSale");
    addField(f, "Avg.Profit/Slip", "edAvgProfit");
    sumGrid->addWidget(group(summary, QStringLiteral("Rounding"), &f), 1, 1);
    addField(f, "Rounding UP", "edRoundUp");
    addField(f, "Rounding Down", "edRoundDown");
    addField(f, "Contribution to Charity", "edCharity");
    sumGrid->setRowStretch(2, 1);
    pgPages->addTab(summary, QStringLiteral("Sales Summary"));

    // "Sales Detail": one group per document type
    auto* detail = new QWidget(pgPages);
    auto* detGrid = new QGridLayout(detail);
    int at = 0;
    for (const TTypeGroup& g : kGroups) {
        // Two groups to a row: the third entry has at = 2, which gives row 1, column 0.
        detGrid->addWidget(group(detail, QString::fromLatin1(g.caption), &f), at / 2, at % 2);
        ++at;
        // Names are joined from parts, so "CSH" and "Excl" make edCSHExcl. Load builds them the
        // same way, and the two must match.
        const QString p = QStringLiteral("ed") + QString::fromLatin1(g.prefix);
        addField(f, g.returns ? "Retn.Excl" : "Sales Excl.", p + "Excl");
        addField(f, g.returns ? "Retn.Incl" : "Sales Incl.", p + "Incl");
        addField(f, "V.A.T", p + "VAT");
        addField(f, "Cost Excl.", p + "CostExcl");
        addField(f, "Cost Incl.", p + "CostIncl");
        addField(f, "Profit", p + "Profit");
        addField(f, "GP%", p + "GP");
        addField(f, "Rebates", p + "Rebates");
        addField(f, "Net Profit", p + "NetProfit");
        addField(f, "Nett.GP%", p + "NettGP");
    }
    // The groups fill rows 0 and 1; the empty row 2 takes the spare height and keeps them at the
    // top.
    detGrid->setRowStretch(2, 1);
    pgPages->addTab(detail, QStringLiteral("Sales Detail"));

    // "Daily Stats"
    auto* daily = new QWidget(pgPages);
    auto* dayGrid = new QGridLayout(daily);
    dayGrid->addWidget(group(daily, QStringLiteral("[ Debtor Balances ]"), &f), 0, 0);
    addField(f, "Account Payments", "edAccountPayments");
    dayGrid->addWidget(group(daily, QStringLiteral("[ Creditor Payments ]"), &f), 0, 1);
    addField(f, "Supplier PayOuts", "edSupplierPayOuts");
    dayGrid->addWidget(group(daily, QStringLiteral("[ Stock Statistics ]"), &f), 1, 0);
    addField(f, "Total Receipts (GRVs)", "edReceipts");
    addField(f, "Supplier Returns", "edSupplierReturns");
    addField(f, "Adjustments", "edAdjustments");
    dayGrid->addWidget(group(daily, QStringLiteral("[ Cash Office Floats ]"), &f), 1, 1);
    addField(f, "Closing Floats", "edClosingFloats");
    dayGrid->setRowStretch(2, 1);
    pgPages->addTab(daily, QStringLiteral("Daily Stats"));

    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(100);
    // The button ends the dialog through reject(), which is also what QDialog does for the Escape
    // key.
    connect(btnExit, &QToolButton::clicked, this, [this] { sg_Guard(kScreen, "dxExitClick", [this] { reject(); }); });

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 300);

    auto* main = new QVBoxLayout;
    main->addLayout(header);
    main->addWidget(pgPages, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(main, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(820, 520);
}

// Each edit starts at 0.00 and keeps that until Load sets it. With a suffix, the edit and its
// label share one form row; the stretch after them keeps both to the left.
QLineEdit* TfrmPOS021::addField(QFormLayout* form, const QString& caption, const QString& name, const QString& suffix)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    e->setText(QStringLiteral("0.00"));
    // Names have to be unique across the three pages: a second edit of the same name would take
    // the first one's place here, and the first would never be filled.
    m_fields.insert(name, e);
    if (suffix.isEmpty()) {
        form->addRow(caption, e);
    } else {
        auto* h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(new QLabel(suffix, this));
        h->addStretch();
        form->addRow(caption, h);
    }
    return e;
}

// Answers null for a name that was not added, so callers must check.
QLineEdit* TfrmPOS021::Field(const QString& name) const
{
    return m_fields.value(name);
}

// An unknown name is passed over without a message, so a misspelt one shows up only as an edit
// that stays at 0.00.
void TfrmPOS021::setFigure(const QString& name, double value, bool allowed)
{
    if (QLineEdit* e = m_fields.value(name))
        e->setText(sst_Figure(value, allowed));
}

// Fills the pages in order: summary from the row, detail from the documents, then the day's
// figures. The result starts as false and turns true only at the very last step, so leaving early
// counts as not loaded.
bool TfrmPOS021::Load()
{
    bool loaded = false;
    sg_Guard(kScreen, "FormShow", [this, &loaded] {
        const bool cost = xAllowViewCost == QLatin1String("Y");
        const bool profit = xAllowViewProfit == QLatin1String("Y");
        // Trimmed copies are kept as the keys for the two reads below; the header shows the cells
        // as they came.
        sDate = m_row[0].trimmed();
        sBranch = m_row[1].trimmed();
        edBranch->setText(m_row[1] + " - " + m_row[2]);
        edSelectedDate->setText(m_row[0]);

        // the summary, from the row
        auto cell = [this](int c) { return sst_CellNumber(m_row[c]); };
        // The cell numbers are those of the grid's columns in TfrmPOS020: 3 slips, 4 sales
        // excluding VAT, 8 cost excluding VAT, 10 profit, 12 rebates.
        const double slips = cell(3), salesExcl = cell(4), costExcl = cell(8), rebates = cell(12),
                     profitAmt = cell(10);
        m_fields["edSlips"]->setText(QString::number(qint64(slips)));
        setFigure("edSalesExcl", salesExcl);
        setFigure("edSalesIncl", cell(5));
        setFigure("edVAT", cell(6));
        setFigure("edExempt", cell(7));
        // Taxable sales are not in the row and are worked out: sales of 1000 with 200 exempt give
        // 800.
        setFigure("edTaxable", salesExcl - cell(7));
        setFigure("edDiscount", cell(15));
        setFigure("edCostExcl", costExcl, cost);
        setFigure("edCostIncl", cell(9), cost);
        setFigure("edRebates", rebates, profit);
        // Needs both rights, because the figure combines a cost with a rebate and the grid
        // withholds rebates from users without the profit right. Showing it on the cost right
        // alone would pass off the plain cost as the nett cost.
        setFigure("edNettCost", costExcl - rebates, cost && profit);
        setFigure("edProfit", profitAmt, profit);
        setFigure("edNetProfit", cell(13), profit);
        // The percentages are taken over from the row rather than worked out again, so they agree
        // with the grid.
        setFigure("edGP", cell(11), profit);
        setFigure("edNettGP", cell(14), profit);
        setFigure("edAvgSale", sst_AveragePerSlip(salesExcl, slips));
        // A day without slips gives 0.0 instead of a division by zero; a profit of 500 over 20
        // slips gives 25.
        setFigure("edAvgProfit", profitAmt != 0 && slips != 0 ? profitAmt / slips : 0.0, profit);
        setFigure("edRoundUp", cell(16));
        setFigure("edRoundDown", cell(17));
        // Cell 18 is the total rounding, the column the grid keeps hidden.
        setFigure("edCharity", cell(18));

        // the detail, from the documents
        QMap<QString, TTypeTotals> docs;
        // Without the documents the load counts as failed, although the summary is already filled
        // by then. The day's figures are not read in that case.
        if (!sst_ReadDayDocuments(sBranch, sDate, &docs, kScreen))
            return;
        for (const TTypeGroup& g : kGroups) {
            // A type with no documents that day is missing from the map; value() then supplies a
            // default TTypeTotals instead of failing.
            const TTypeTotals t = docs.value(QString::fromLatin1(g.txTp));
            const QString p = QStringLiteral("ed") + QString::fromLatin1(g.prefix);
            setFigure(p + "Excl", t.Excl);
            setFigure(p + "Incl", t.Incl);
            setFigure(p + "VAT", t.VAT);
            setFigure(p + "CostExcl", t.CostExcl, cost);
            setFigure(p + "CostIncl", t.CostIncl, cost);
            setFigure(p + "Profit", t.Profit, profit);
            setFigure(p + "GP", t.GP(), profit);
            setFigure(p + "Rebates", t.Rebates, profit);
            setFigure(p + "NetProfit", t.NetProfit(), profit);
            setFigure(p + "NettGP", t.NettGP(), profit);
        }

        // the day's figures: a failed read shows 0.00 and the screen goes on
        TDayFigures d;
        sst_ReadDayFigures(sBranch, sDate, &d, kScreen);
        setFigure("edReceipts", d.Receipts);
        setFigure("edSupplierReturns", d.SupplierReturns);
        setFigure("edAccountPayments", d.AccountPayments);
        setFigure("edAdjustments", d.Adjustments);
        setFigure("edClosingFloats", d.ClosingFloats);
        setFigure("edSupplierPayOuts", d.SupplierPayOuts);
        // The summary page is brought to the front whatever page was open before.
        pgPages->setCurrentIndex(0);
        loaded = true;
    });
    return loaded;
}
