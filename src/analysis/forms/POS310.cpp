/*
 * Shows one grid row per debtor for a chosen budget year and CRM, and swaps that grid for a period
 * split of a single debtor on request. The first show event runs FormShow, which fills the combos
 * and calls BuildGrid; after that a combo change stores its code in sBudgetYear or sCRMCode and
 * rebuilds. ViewMonths takes the account from the current row and reads its periods for the same
 * sBudgetYear. The two tabs work as alternating pages, with one hidden while the other shows, and
 * Exit steps back from the second page before it will close the window.
 */
#include "POS310.h"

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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS310");

// The position in this list is the column number, so the order has to match the cells that
// sbud_DebtorDetailCells and sbud_DebtorDetailFooter return. The empty captions at 2, 7, 11, 17
// and 25 head the gaps between blocks, and ViewMonths reads the account and name from columns 0
// and 1.
const QStringList kDebtorCaptions = {
    "Account",     "Debtors Name", "",          "Budget Sales", "Actual Sales", "Growth",       "Gr.%",
    "",            "LY/Sales",     "Growth on LY", "Gr.%",      "",             "Bud.Profit",   "Bud.GP%",
    "Bud.Rebate",  "Bud.Net.Prft", "Bud.Net.GP%", "",           "Curr.Profit",  "Curr.GP%",     "Curr.Rebate",
    "Curr.Net.Prft", "Curr.Net.GP%", "Curr.Growth", "Gr.%",     "",             "LY.Profit",    "LY.GP%",
    "LY.Rebate",   "LY.Net.Prft",  "LY.Net.GP%",  "Growth on LY", "Gr.%"};

const QStringList kPeriodCaptions = {
    "Period",      "Budget Sales", "Budget Cost", "Budget Profit", "Bud.GP%",     "Bud.Rebates", "Bud.Net.GP",
    "",            "L/Yr Sales",   "L/Yr Cost",   "L/Yr Profit",   "L/Yr GP%",    "L/Y Rebates", "L/Y Net GP%",
    "",            "T/Yr Sales",   "T/Yr Cost",   "T/Yr Profit",   "T/Yr GP%",    "T/Yr Rebates", "T/Yr Net GP%",
    "",            "Alloc %"};

} // namespace

TfrmPOS310::TfrmPOS310(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmPOS310");
    setWindowTitle(QStringLiteral("Store Budget Performance : Debtors"));

    cmbBudgetYear = new QComboBox(this);
    cmbBudgetYear->setObjectName("cmbBudgetYear");
    cmbBudgetYear->setMinimumWidth(200);
    cmbCRM = new QComboBox(this);
    cmbCRM->setObjectName("cmbCRM");
    cmbCRM->setMinimumWidth(260);
    auto* criteria = new QGridLayout;
    criteria->addWidget(new QLabel(QStringLiteral("Select Budget Year"), this), 0, 0);
    criteria->addWidget(cmbBudgetYear, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Select CRM"), this), 1, 0);
    criteria->addWidget(cmbCRM, 1, 1);
    criteria->setColumnStretch(2, 1);

    grdSummary = ana_NewTable(this, "grdSummary", kDebtorCaptions);
    for (int c : sbud_DebtorSeparators)
        grdSummary->setColumnWidth(c, 8);
    grdSummary->setColumnWidth(1, 220);
    sfz_FixFooter(grdSummary);
    // Enter on a row is handled in eventFilter, because the View Months button below is added
    // without a key sequence.
    grdSummary->installEventFilter(this);
    connect(grdSummary, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { sg_Guard(kScreen, "grdSummaryDblClick", [this] { ViewMonths(); }); });
    edDebtor = new QLineEdit(this);
    edDebtor->setObjectName("edDebtor");
    edDebtor->setReadOnly(true);
    grdMonths = ana_NewTable(this, "grdMonths", kPeriodCaptions);
    for (int c : sbud_PeriodSeparators)
        grdMonths->setColumnWidth(c, 8);
    sfz_FixColumns(grdMonths, 1);
    sfz_FixFooter(grdMonths);
    grdMonths->installEventFilter(this);

    // ViewMonths and Exit address the pages by number, so the debtor grid must be added first as 0
    // and the split second as 1.
    pgPages = new QTabWidget(this);
    pgPages->setObjectName("pgPages");
    pgPages->addTab(grdSummary, QStringLiteral("Debtors"));
    auto* months = new QWidget(this);
    auto* mv = new QVBoxLayout(months);
    auto* debtor = new QHBoxLayout;
    debtor->addWidget(new QLabel(QStringLiteral("Debtor"), months));
    debtor->addWidget(edDebtor, 1);
    mv->addLayout(debtor);
    mv->addWidget(grdMonths, 1);
    pgPages->addTab(months, QStringLiteral("Monthly Split"));

    auto* bar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut, 130);
    bar->AddGroup(QStringLiteral("Options"));
    btnViewMonths = bar->AddButton(QStringLiteral("View Months"), "btnViewMonths", "Enter", "dxViewMonthsClick",
                                   [this] { ViewMonths(); });
    // Escape goes through Exit() and not straight to close(), so on the monthly page it returns to
    // the debtors.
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

    connect(cmbBudgetYear, &QComboBox::currentIndexChanged, this, [this](int) {
        // Filling the combo in FormShow also emits this signal; m_loading drops those changes so
        // that no half-set criteria reach BuildGrid.
        if (m_loading)
            return;
        sg_Guard(kScreen, "cmbBudgetYearChange", [this] {
            sBudgetYear = sg_TextBefore(cmbBudgetYear->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
            BuildGrid();
        });
    });
    connect(cmbCRM, &QComboBox::currentIndexChanged, this, [this](int) {
        if (m_loading)
            return;
        sg_Guard(kScreen, "cmbCRMChange", [this] {
            sCRMCode = sg_TextBefore(cmbCRM->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
            BuildGrid();
        });
    });
}

void TfrmPOS310::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Set before FormShow runs, so a later show event, such as after the window was hidden, does
    // not reload the combos and lose the selection.
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmPOS310::FormShow()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (xAllowViewCost != QLatin1String("Y") || xAllowViewProfit != QLatin1String("Y")) {
        // The zero timer puts close() off until control is back in the event loop, since the
        // window is still inside its own show event here. Nothing has been loaded at this point.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    m_loading = true;
    sBudgetYear = sg_GetDate(0).left(4);
    sld_LoadCombo(QStringLiteral("SYSBUDGETPERIODS"), cmbBudgetYear, QStringLiteral("N"), QStringLiteral("DEB"),
                  QString(), QString());
    // With the signals ignored, this only positions the combo; sBudgetYear keeps the four
    // characters taken from the date above.
    cmbBudgetYear->setCurrentIndex(sg_ComboIndexOf(sBudgetYear, cmbBudgetYear, 1));
    sld_LoadCombo(QStringLiteral("DEBCRMMASTER"), cmbCRM, QStringLiteral("All CRM Managers"), xBranch, QString(),
                  QString());
    cmbCRM->setCurrentIndex(0);
    sCRMCode = sg_TextBefore(cmbCRM->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    m_loading = false;
    BuildGrid();
    pgPages->setCurrentIndex(0);
    pgPages->setTabVisible(1, false);
    grdSummary->setFocus();
}

void TfrmPOS310::BuildGrid()
{
    QList<TDebBudgetFigures> rows;
    if (!sbud_ReadDebtorBudgets(sBudgetYear, sCRMCode, &rows, kScreen))
        return;   // reported; the grid keeps what it showed
    // An empty result still asks for one body row, max(1, 0) = 1, which is then filled with blank
    // cells, so the grid keeps a line above the footer.
    ana_ResetTable(grdSummary, std::max<int>(1, int(rows.size())), true);
    TAnaRowStyle style;
    style.Separators = sbud_DebtorSeparators;
    for (int r = 0; r < rows.size(); ++r) {
        const TBudgetCells cells = sbud_DebtorDetailCells(rows[r]);
        ana_PutRow(grdSummary, r, cells.Cells, cells.Negative, style);
    }
    if (rows.isEmpty())
        ana_PutRow(grdSummary, 0, QStringList(), {}, style);
    const TBudgetCells footer = sbud_DebtorDetailFooter(rows);
    ana_PutRow(grdSummary, grdSummary->rowCount() - 1, footer.Cells, {}, style, true);
}

void TfrmPOS310::ViewMonths()
{
    const int row = grdSummary->currentRow();
    // currentRow() is -1 when no cell is current, and the last row is the footer: with six rows, 0
    // to 4 are accepted and 5 is refused.
    if (row < 0 || row >= grdSummary->rowCount() - 1)
        return;
    sAccount = ana_Text(grdSummary, row, 0);
    sName = ana_Text(grdSummary, row, 1);
    // The blank line shown for an empty result has no account, so it stops here before the page
    // changes.
    if (sAccount.trimmed().isEmpty())
        return;
    edDebtor->setText(sAccount + " - " + sName);
    btnViewMonths->setVisible(false);
    btnViewMonths->setEnabled(false);
    pgPages->setTabVisible(1, true);
    pgPages->setTabVisible(0, false);
    pgPages->setCurrentIndex(1);
    QList<TDebBudgetFigures> periods;
    if (sbud_ReadDebtorPeriods(sAccount, sBudgetYear, &periods, kScreen)) {
        const TBudgetGrid grid = sbud_PeriodGrid(periods);
        ana_ResetTable(grdMonths, std::max<int>(1, int(grid.Rows.size())), true);
        TAnaRowStyle style;
        style.Separators = sbud_PeriodSeparators;
        style.RightFrom = 1;
        for (int r = 0; r < grid.Rows.size(); ++r)
            ana_PutRow(grdMonths, r, grid.Rows[r].Cells, {}, style);
        ana_PutRow(grdMonths, grdMonths->rowCount() - 1, grid.Footer.Cells, {}, style, true);
    }
    grdMonths->setFocus();
}

void TfrmPOS310::Exit()
{
    if (pgPages->currentIndex() == 1) {
        btnViewMonths->setVisible(true);
        btnViewMonths->setEnabled(true);
        // Tab 0 has to be visible again before it is made current, and tab 1 is hidden only once
        // it is no longer the current one.
        pgPages->setTabVisible(0, true);
        pgPages->setCurrentIndex(0);
        pgPages->setTabVisible(1, false);
        grdSummary->setFocus();
        return;
    }
    close();
}

bool TfrmPOS310::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == grdSummary) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true consumes
        // the press, so the table does not handle it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sg_Guard(kScreen, "grdSummaryKeyPress", [this] { ViewMonths(); });
            return true;
        }
    }
    return TQorScreen::eventFilter(watched, event);
}
