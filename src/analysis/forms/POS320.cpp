/*
 * Builds a grid of supplier budgets against last year's and current sales for a chosen year, buyer
 * and branch. FormShow sets the starting criteria once, including PeriodLimit and a fixed branch
 * where xBranchCategory calls for it, then calls BuildGrid; each of the three combos afterwards
 * stores its code in sBudYear, sBuyerCode or sBranch and calls BuildGrid again. BuildGrid reads
 * those members and not the combos, so a member must be set before the call. Exit returns from the
 * monthly page to the supplier page and closes the window from there.
 */
#include "POS320.h"

#include "SysAnaTable.h"
#include "SysBudgets.h"
#include "SysFrozenTable.h"
#include "SysFuncGlobal.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS320");
const int kSeparatorColour = 16757606;

// The list order is the column order and must match the cells from sbud_CreditorCells and
// sbud_CreditorFooter. There are 34 columns, 0 to 33, with empty captions at 4, 7, 9, 18 and 27 as
// gaps between blocks.
const QStringList kCaptions = {
    "Account",    "Name",        "Bud.Sales F/Y", "Bud.Sales YTD", "",            "LY.Sales F/Y", "LY.Sales YTD",
    "",           "Curr.Sales YTD", "",           "Bud.Profit",    "Bud.GP",      "Bud.Income",   "Bud.Rebates",
    "Bud.Net.Prft", "Bud.Net.GP", "Growth",       "Growth %",      "",            "LY.Profit",    "LY.GP",
    "LY.Income",  "LY.Rebates",  "LY.Net.Prft",   "LY.Net.GP",     "Growth",      "Growth %",     "",
    "CY.Profit",  "CY.GP",       "CY.Income",     "CY.Rebates",    "CY.Net.Prft", "CY.Net.GP"};

const QStringList kPeriodCaptions = {
    "Period",     "Alloc %",     "Budget Sales", "Budget Cost", "Budget Profit", "Bud.GP%",    "Bud.Income",
    "Bud.Net.GP%", "",           "L/Yr Sales",   "L/Yr Cost",   "L/Yr Profit",   "L/Yr GP%",   "L/Y Income",
    "L/Y Net.GP%", "",           "T/Yr Sales",   "T/Yr Cost",   "T/Yr Profit",   "T/Yr GP%",   "T/Y Income",
    "T/Y Net.GP%"};

} // namespace

TfrmPOS320::TfrmPOS320(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmPOS320");
    setWindowTitle(QStringLiteral("Store Budgets : Creditors"));

    cmbBudYear = new QComboBox(this);
    cmbBudYear->setObjectName("cmbBudYear");
    cmbBuyers = new QComboBox(this);
    cmbBuyers->setObjectName("cmbBuyers");
    cmbBranch = new QComboBox(this);
    cmbBranch->setObjectName("cmbBranch");
    for (QComboBox* c : {cmbBudYear, cmbBuyers, cmbBranch})
        c->setMinimumWidth(230);
    auto* criteria = new QGridLayout;
    criteria->addWidget(new QLabel(QStringLiteral("Select Budget Year"), this), 0, 0);
    criteria->addWidget(cmbBudYear, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Select Buyer"), this), 1, 0);
    criteria->addWidget(cmbBuyers, 1, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Select Branch"), this), 0, 2);
    criteria->addWidget(cmbBranch, 0, 3);
    criteria->setColumnStretch(4, 1);

    grdPerform = ana_NewTable(this, "grdPerform", kCaptions);
    for (int c : sbud_CreditorSeparators)
        grdPerform->setColumnWidth(c, 8);
    grdPerform->setColumnWidth(1, 220);
    sfz_FixColumns(grdPerform, 1);
    sfz_FixFooter(grdPerform);
    edCreditor = new QLineEdit(this);
    edCreditor->setObjectName("edCreditor");
    edCreditor->setReadOnly(true);
    grdMonths = ana_NewTable(this, "grdMonths", kPeriodCaptions);
    sfz_FixColumns(grdMonths, 2);

    pgPages = new QTabWidget(this);
    pgPages->setObjectName("pgPages");
    pgPages->addTab(grdPerform, QStringLiteral("Suppliers"));
    auto* months = new QWidget(this);
    auto* mv = new QVBoxLayout(months);
    auto* creditor = new QHBoxLayout;
    creditor->addWidget(new QLabel(QStringLiteral("Creditor"), months));
    creditor->addWidget(edCreditor, 1);
    mv->addLayout(creditor);
    mv->addWidget(grdMonths, 1);
    pgPages->addTab(months, QStringLiteral("Monthly Split"));

    auto* bar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut, 130);
    bar->AddGroup(QStringLiteral("Options"));
    // "View Months" carries no action on this screen
    btnViewMonths = bar->AddButton(QStringLiteral("View Months"), "btnViewMonths", "Enter", "dxViewMonthsClick", [] {});
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { Exit(); },
                             QKeySequence(Qt::Key_Escape));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(QString(), 500);

    auto* main = new QVBoxLayout;
    main->addLayout(criteria);
    main->addWidget(pgPages, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(main, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1300, 650);

    // Ties a combo to the member that holds its code. The inner handler copies the two pointers,
    // so it keeps working after this local lambda is gone; the pointers refer to a child widget
    // and a member of the form, and the connection ends with the form.
    auto changed = [this](QComboBox* combo, QString* code) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, code](int) {
            if (m_loading)
                return;
            sg_Guard(kScreen, "cmbChange", [this, combo, code] {
                *code = sg_TextBefore(combo->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
                BuildGrid();
            });
        });
    };
    changed(cmbBudYear, &sBudYear);
    changed(cmbBuyers, &sBuyerCode);
    changed(cmbBranch, &sBranch);
}

void TfrmPOS320::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmPOS320::FormShow()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (xAllowViewCost != QLatin1String("Y") || xAllowViewProfit != QLatin1String("Y")) {
        // close() is queued for the event loop, as the show event has not finished yet.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    m_loading = true;
    // The date is read once and used for both the year and the period, so the two cannot fall on
    // different sides of midnight. PeriodLimit is not recalculated when another budget year is
    // picked.
    const QString today = sg_GetDate(0);
    sBudYear = today.left(4);
    PeriodLimit = sbud_PeriodOfDate(today);
    sld_LoadCombo(QStringLiteral("SYSBUDGETPERIODS"), cmbBudYear, QStringLiteral("N"), QStringLiteral("CRD"),
                  QString(), QString());
    cmbBudYear->setCurrentIndex(sg_ComboIndexOf(sBudYear, cmbBudYear, 1));
    sld_LoadCombo(QStringLiteral("CRDBUYERS"), cmbBuyers, QStringLiteral("All Buyers"), QStringLiteral("H"),
                  QString(), QString());
    sld_LoadCombo(QStringLiteral("SYSBRANCH"), cmbBranch, QStringLiteral("All Branches"), QStringLiteral("Y"),
                  QStringLiteral("X"), QString());
    cmbBuyers->setCurrentIndex(0);
    cmbBranch->setCurrentIndex(0);
    // The combo signals were ignored while loading, so the codes of the first entries are taken
    // here by hand.
    sBuyerCode = sg_TextBefore(cmbBuyers->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    sBranch = sg_TextBefore(cmbBranch->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    // Must come after the lines above, which would otherwise replace the branch with the first
    // entry's code. sBranch is set from xBranch itself, so the criteria carry that branch even if
    // the list has no matching entry, and the disabled combo stops the user from choosing another.
    if (xBranchCategory != QLatin1String("H")) {
        cmbBranch->setCurrentIndex(sg_ComboIndexOf(xBranch, cmbBranch, 1));
        cmbBranch->setEnabled(false);
        sBranch = xBranch;
    }
    m_loading = false;
    BuildGrid();
    pgPages->setCurrentIndex(0);
    pgPages->setTabVisible(1, false);
    grdPerform->setFocus();
}

void TfrmPOS320::BuildGrid()
{
    sg_SetCursor(QStringLiteral("BUSY"));
    // Filled by position: the first three values are all strings, so a swapped buyer and branch
    // would compile and read the wrong figures.
    TCrdBudgetInput in{sBudYear, sBuyerCode, sBranch, PeriodLimit};
    QList<TCrdBudgetRow> rows;
    bool ytd = false;
    if (!sbud_ReadCreditorBudgets(in, &rows, &ytd, kScreen)) {
        sg_SetCursor(QStringLiteral("RESET"));
        return;   // reported; the grid keeps what it showed
    }
    // With no suppliers found, max(1, 0) asks for one row, which gets blank cells, and the footer
    // still goes to the last row.
    ana_ResetTable(grdPerform, std::max<int>(1, int(rows.size())), true);
    TAnaRowStyle style;
    style.Separators = sbud_CreditorSeparators;
    style.SeparatorColour = kSeparatorColour;
    for (int r = 0; r < rows.size(); ++r) {
        const TBudgetCells cells = sbud_CreditorCells(rows[r]);
        ana_PutRow(grdPerform, r, cells.Cells, cells.Negative, style);
    }
    if (rows.isEmpty())
        ana_PutRow(grdPerform, 0, QStringList(), {}, style);
    const TBudgetCells footer = sbud_CreditorFooter(rows);
    ana_PutRow(grdPerform, grdPerform->rowCount() - 1, footer.Cells, {}, style, true);
    sg_SetCursor(QStringLiteral("RESET"));
}

void TfrmPOS320::Exit()
{
    if (pgPages->currentIndex() == 1) {
        btnViewMonths->setVisible(true);
        // Tab 0 is shown again before it is made current, and tab 1 is hidden only after the
        // switch, so the current page is a visible one at each step.
        pgPages->setTabVisible(0, true);
        pgPages->setCurrentIndex(0);
        pgPages->setTabVisible(1, false);
        grdPerform->setFocus();
        return;
    }
    close();
}
