/*
 * Shows a modal list of debtors read from DEBMaster and hands the chosen account, name and
 * DefBranch back to the caller. Register creates the dialog for a request, and its first show runs
 * FormShow, which makes the opening list. FormShow, Search and ShowAll pass condition text to
 * BuildGrid, which reads the rows into m_rows and updates the count. The output fields carry the
 * result: Choose fills them, FormShow and ExitClick blank them, and Register reads xAccount to
 * tell a choice from a cancel. The key handler and event filter decide whether Enter searches or
 * chooses.
 */
#include "QOR002.h"

#include "DataUQOR.h"
#include "ListSearchPanel.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("QOR002");
// These labels double as the search mode. OpenSearch gives one to the panel and Search compares
// the panel's label with them, so buttons and Search must share the same constants.
const QString kAccount = QStringLiteral("Account No.");
const QString kName = QStringLiteral("Debtors Name");
const QString kGeneric = QStringLiteral("*Name Generic*");
const QString kCRM = QStringLiteral("CRM Acc.No.");
} // namespace

// The query's connection may still be null here. BuildGrid sets it again before its read, so qData
// must exist by the time the dialog is shown.
TfrmQOR002::TfrmQOR002(QWidget* parent)
    : QDialog(parent), qryDebtors(QStringLiteral("qryDebtors"), qData ? &qData->Corvane : nullptr)
{
    setObjectName("frmQOR002");
    setWindowTitle(QStringLiteral("Select a Debtor"));

    auto* bar = new TGridSideBar(this, kScreen);
    bar->AddGroup(QStringLiteral("Options"));
    // Enter and Esc are captions here, given without a key sequence. keyPressEvent and eventFilter
    // act on them, because their effect depends on the focus and on the search panel.
    btnSelect = bar->AddButton(QStringLiteral("Select Debtor"), "btnSelect", "Enter", "dxSelectClick", [this] { Choose(); });
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { ExitClick(); });
    bar->AddSpacing(8);
    bar->AddGroup(QStringLiteral("Search"));
    btnAccount = bar->AddButton(QStringLiteral("Account No."), "btnAccount", "F2", "dxAccountClick",
                                [this] { OpenSearch(kAccount); }, QKeySequence(Qt::Key_F2));
    btnName = bar->AddButton(QStringLiteral("Debtors Name"), "btnName", "F3", "dxNameClick",
                             [this] { OpenSearch(kName); }, QKeySequence(Qt::Key_F3));
    btnGeneric = bar->AddButton(QStringLiteral("*Name Generic"), "btnGeneric", "F4", "dxGenericClick",
                                [this] { OpenSearch(kGeneric); }, QKeySequence(Qt::Key_F4));
    btnCRM = bar->AddButton(QStringLiteral("CRM Acc.No"), "btnCRM", "F5", "dxCRMClick", [this] { OpenSearch(kCRM); },
                            QKeySequence(Qt::Key_F5));
    btnShowAll = bar->AddButton(QStringLiteral("Show All"), "btnShowAll", "F11", "dxShowAllClick",
                                [this] { ShowAll(); }, QKeySequence(Qt::Key_F11));
    btnRestore = bar->AddButton(QStringLiteral("Restore Grid"), "btnRestore", "Ctrl+R", "dxRestoreClick",
                                [this] { RestoreGrid(); }, QKeySequence(Qt::CTRL | Qt::Key_R));
    bar->Finish();

    pnlSearch = new TListSearchPanel(QStringLiteral("Search Debtors Master"), this);
    // Both widgets are watched so that leaving either of them can start the search.
    pnlSearch->edtSearch->installEventFilter(this);
    pnlSearch->btnSearch->installEventFilter(this);

    grdDebtors = new TSysGrid(this);
    grdDebtors->setObjectName("grdDebtors");
    grdDebtors->ScreenID = kScreen;
    grdDebtors->AddColumn("StatusText", QStringLiteral("Status"), 70);
    grdDebtors->AddColumn("Account", QStringLiteral("Account"), 90);
    grdDebtors->AddColumn("Name", QStringLiteral("Debtors Name"), 220);
    grdDebtors->AddColumn("Telephone", QStringLiteral("Telephone"), 110);
    grdDebtors->AddColumn("CellPhone", QStringLiteral("Cell Phone"), 110);
    grdDebtors->AddColumn("CRMAccNo", QStringLiteral("CRM Account"), 100);
    grdDebtors->AddColumn("Contact", QStringLiteral("Contact"), 120);
    grdDebtors->AddColumn("TradeName", QStringLiteral("Trade Name"), 160);
    grdDebtors->AddColumn("LegalName", QStringLiteral("Legal Name"), 160);
    // With editing off, typed letters go to the view's keyboard search instead of opening a cell
    // editor.
    grdDebtors->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDebtors->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDebtors->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDebtors->View()->installEventFilter(this);
    grdDebtors->SetGroupByBoxVisible(false);
    grdDebtors->SetColumnFiltering(false);
    // Typing in a column moves to the first row whose cell there begins
    // with what was typed (the view's own keyboard search).
    grdDebtors->SetSourceModel(&m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(windowTitle(), 200);
    StatusBar->AddPanel(QString(), 300);

    auto* right = new QVBoxLayout;
    right->addWidget(pnlSearch);
    right->addWidget(grdDebtors, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(980, 560);

    const TSlotGuard guard(kScreen);
    connect(pnlSearch->btnSearch, &QPushButton::clicked, this, guard("btnSearchClick", [this] { Search(); }));
    connect(pnlSearch->btnExit, &QPushButton::clicked, this, guard("btnExitClick", [this] { pnlSearch->hide(); }));
    connect(grdDebtors, &TSysGrid::RowDoubleClicked, this, guard("grdDblClick", [this] { Choose(); }));
}

TfrmQOR002::~TfrmQOR002() = default;

void TfrmQOR002::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt can send a show event again, for instance when a minimised window is restored. The flag
    // keeps the list and the current row from being rebuilt then.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TfrmQOR002::FormShow()
{
    // Set here as well, so that calling FormShow before the dialog is shown does not list twice.
    m_shown = true;
    // Blanked before the read, so that a failed read or a closed window leaves no earlier choice
    // for Register to answer.
    xAccount.clear();
    xName.clear();
    xDefBranch.clear();
    try {
        const QString start = xStartSearch.trimmed();
        if (!start.isEmpty()) {
            // A start text of "ab" becomes the pattern "ab%" and finds accounts or names beginning
            // with it in either case. The brackets keep the OR from bypassing the company, branch
            // and status conditions.
            const QString t = sql_Quote(start + "%");
            BuildGrid(" AND (Account ILIKE " + t + " OR Name ILIKE " + t + ")", false);
        } else {
            BuildGrid(QString(), true);
        }
    } catch (const EQorError& e) {
        sg_ShowError("002-001", e.Message, kScreen, "FormShow");
        reject();
    }
}

void TfrmQOR002::BuildGrid(const QString& filter, bool limit)
{
    m_filter = filter;
    qryDebtors.Close();
    qryDebtors.Connection = &qData->Corvane;
    qryDebtors.Params.clear();
    // The filter is appended inside the WHERE clause, which is why it must begin with " AND".
    // COALESCE keeps debtors without a status, since NULL <> 'X' is not true in SQL. The sort
    // order also settles which 500 rows a limited list keeps.
    qryDebtors.SQL = QStringList{
        QStringLiteral("SELECT Status, CASE Status WHEN 'O' THEN 'Open' WHEN 'C' THEN 'Closed' "
                       "WHEN 'I' THEN 'Inactive' WHEN 'H' THEN 'On Hold' WHEN 'T' THEN 'Temp.Stop' "
                       "ELSE Status END AS StatusText, Account, Name, TradeName, LegalName, Telephone, CellPhone, "
                       "Contact, DefBranch, CRMAccNo FROM DEBMaster"),
        " WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xSHDEB) +
            " AND COALESCE(Status, '') <> 'X'" + filter,
        QStringLiteral(" ORDER BY Name, Account") + (limit ? QStringLiteral(" LIMIT 500") : QString())};
    try {
        qryDebtors.Open();
        m_rows.Load(qryDebtors);
    } catch (const EQorError& e) {
        // The old rows are dropped before the error goes on to the caller, so the grid and the
        // count do not show an earlier result.
        m_rows.Clear();
        showCount();
        throw EDatabaseError("[QOR002.BuildGrid] SQL Error reading object \"DEBMaster\".\r" + e.Message);
    }
    showCount();
    // The first row becomes current, so Enter can choose it at once. An empty list has no index to
    // set.
    if (grdDebtors->RecordCount() > 0)
        grdDebtors->View()->setCurrentIndex(grdDebtors->Model()->index(0, 1));
    grdDebtors->View()->setFocus();
}

void TfrmQOR002::showCount()
{
    const QString n = QString::number(grdDebtors->RecordCount());
    // Before a search the text is like "Records Displayed : 42". After searching account "12" with
    // 7 matches it is "Account No.  [12]  - Records = 7".
    sg_StatusMessage("Info", m_searched ? sSearchStatus + "  - Records = " + n : "Records Displayed : " + n,
                     StatusBar, 2);
}

int TfrmQOR002::RowCount() const { return grdDebtors->RecordCount(); }

void TfrmQOR002::Choose()
{
    // Without a current row, as in an empty list, the dialog stays open and the outputs are left
    // alone.
    const int row = grdDebtors->CurrentSourceRow();
    if (row < 0)
        return;
    xAccount = grdDebtors->SourceText(row, "Account");
    xName = grdDebtors->SourceText(row, "Name");
    // DefBranch has no grid column; it is read from the loaded row, so it must stay in BuildGrid's
    // SELECT.
    xDefBranch = grdDebtors->SourceText(row, "DefBranch");
    accept();
}

void TfrmQOR002::ExitClick()
{
    // Leaving takes two steps while the search panel is open: the first call closes the panel, the
    // next one cancels the dialog.
    if (pnlSearch->isVisible()) {
        pnlSearch->hide();
        grdDebtors->View()->setFocus();
        return;
    }
    xAccount.clear();
    xName.clear();
    xDefBranch.clear();
    reject();
}

void TfrmQOR002::OpenSearch(const QString& label) { pnlSearch->Open(label); }

void TfrmQOR002::Search()
{
    // One Enter can reach this method twice, by the edit losing focus and by the direct call in
    // eventFilter. The first run hides the panel, so the second stops here and the query runs
    // once.
    if (!pnlSearch->isVisible())
        return;
    const QString t = pnlSearch->Text();
    const QString label = pnlSearch->Label();
    pnlSearch->hide();
    if (t.isEmpty())
        return;
    sSearchStatus = label + "  [" + t + "]";
    m_searched = true;
    // For "12" these are the patterns "12%" and "%12%". Account and name searches match the start
    // of a field, the generic and CRM searches match anywhere in it, and CRM is the final branch
    // without a test of its own.
    const QString starts = sql_Quote(t + "%");
    const QString contains = sql_Quote("%" + t + "%");
    QString filter;
    if (label == kAccount)
        filter = " AND Account ILIKE " + starts;
    else if (label == kName)
        filter = " AND (Name ILIKE " + starts + " OR TradeName ILIKE " + starts + " OR LegalName ILIKE " + starts + ")";
    else if (label == kGeneric)
        filter = " AND (Name ILIKE " + contains + " OR TradeName ILIKE " + contains + " OR LegalName ILIKE " +
                 contains + ")";
    else
        filter = " AND CRMAccNo ILIKE " + contains;
    BuildGrid(filter, false);
}

// The condition leaves out debtors whose account is blank or null, and no row limit applies.
void TfrmQOR002::ShowAll() { BuildGrid(QStringLiteral(" AND Account > ''"), false); }

void TfrmQOR002::RestoreGrid()
{
    if (pnlSearch->isVisible()) {
        pnlSearch->hide();
        return;
    }
    ExitClick();
}

void TfrmQOR002::keyPressEvent(QKeyEvent* e)
{
    // QDialog would reject at once on Escape. Going through ExitClick closes an open search panel
    // first.
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "dxExitClick", [this] { ExitClick(); });
        return;
    }
    // While the panel is open Enter is swallowed here, so that it cannot choose a debtor behind
    // the search.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!pnlSearch->isVisible())
            sg_Guard(kScreen, "dxSelectClick", [this] { Choose(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmQOR002::eventFilter(QObject* o, QEvent* e)
{
    if (o == pnlSearch->edtSearch && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter moves on, and leaving the edit runs the search.
            pnlSearch->btnSearch->setFocus();
            // Moving the focus may already have run the search through FocusOut; Search then finds
            // the panel hidden and returns.
            sg_Guard(kScreen, "btnSearchClick", [this] { Search(); });
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            pnlSearch->hide();
            grdDebtors->View()->setFocus();
            return true;
        }
    }
    // Leaving the edit or the button, by Tab for instance, searches too. The visibility and text
    // tests keep a closed panel or a blank text from starting a query.
    if ((o == pnlSearch->edtSearch || o == pnlSearch->btnSearch) && e->type() == QEvent::FocusOut &&
        pnlSearch->isVisible() && !pnlSearch->Text().isEmpty()) {
        sg_Guard(kScreen, "btnSearchClick", [this] { Search(); });
    }
    // Enter is taken before the view handles it, and returning true keeps it from also reaching
    // keyPressEvent.
    if (o == grdDebtors->View() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            sg_Guard(kScreen, "dxSelectClick", [this] { Choose(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmQOR002::closeEvent(QCloseEvent* e)
{
    qryDebtors.Close();
    QDialog::closeEvent(e);
}

void TfrmQOR002::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmQOR002 f;
        f.xStartSearch = r.field("xStartSearch");
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        // The query is closed here too, whichever way the dialog ended.
        f.qryDebtors.Close();
        TDialogAnswer a;
        // The answer rests on xAccount, not on the result of exec, so Choose must fill it before
        // accepting.
        a.Result = f.xAccount.isEmpty() ? QStringLiteral("CANCEL") : QStringLiteral("OK");
        a.Fields.insert("xAccount", f.xAccount);
        a.Fields.insert("xName", f.xName);
        a.Fields.insert("xDefBranch", f.xDefBranch);
        return a;
    });
}
