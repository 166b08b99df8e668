/*
 * Lets the user pick one creditor and returns its details as named answer fields. BuildGrid is the
 * one place that queries: FormShow, Search and RestoreGrid each call it with their own extra
 * condition and pass a database error to failed, which ends the dialog. Choose copies the current
 * row into the x members and accepts, while ExitClick cancels; both deal with an open panel first.
 * xReturn tells the caller how it ended: OK, CANCEL, or START when neither a choice nor a cancel
 * took place.
 */
#include "QOR001.h"

#include "DataUQOR.h"
#include "ListSearchPanel.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridFind.h"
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
const QString kScreen = QStringLiteral("QOR001");
// These texts serve twice: as the label the search panel is opened with and as the value Search
// compares to choose the column. The buttons must therefore open the panel with these constants.
const QString kAccount = QStringLiteral("Account No.");
const QString kName = QStringLiteral("Creditor Name");
} // namespace

TfrmQOR001::TfrmQOR001(QWidget* parent)
    : QDialog(parent), qryCreditors(QStringLiteral("qryCreditors"), qData ? &qData->Corvane : nullptr)
{
    setObjectName("frmQOR001");
    setWindowTitle(QStringLiteral("Select a Creditor"));

    auto* bar = new TGridSideBar(this, kScreen);
    bar->AddGroup(QStringLiteral("Options"));
    // Enter and Escape are given as captions without a key sequence, unlike F2, F3 and Ctrl+R
    // below. They are handled in keyPressEvent and eventFilter, because their meaning depends on
    // which panel is open.
    btnSelect = bar->AddButton(QStringLiteral("Select Creditor"), "btnSelect", "Enter", "dxSelectClick", [this] { Choose(); });
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { ExitClick(); });
    bar->AddSpacing(8);
    bar->AddGroup(QStringLiteral("Search"));
    btnAccount = bar->AddButton(QStringLiteral("Account No."), "btnAccount", "F2", "dxAccountClick",
                                [this] { pnlSearch->Open(kAccount); }, QKeySequence(Qt::Key_F2));
    btnName = bar->AddButton(QStringLiteral("Creditor Name"), "btnName", "F3", "dxNameClick",
                             [this] { pnlSearch->Open(kName); }, QKeySequence(Qt::Key_F3));
    btnRestore = bar->AddButton(QStringLiteral("Restore Grid"), "btnRestore", "Ctrl+R", "dxRestoreClick",
                                [this] { RestoreGrid(); }, QKeySequence(Qt::CTRL | Qt::Key_R));
    bar->Finish();

    pnlSearch = new TListSearchPanel(QStringLiteral("Search Creditor Master"), this);
    pnlSearch->edtSearch->installEventFilter(this);

    grdCreditors = new TSysGrid(this);
    grdCreditors->setObjectName("grdCreditors");
    grdCreditors->ScreenID = kScreen;
    // Choose also reads RecID, HaldenAccNo, Status and GRVVATInd, which are not columns here. They
    // come from the loaded rows, so the query in BuildGrid must keep selecting them.
    grdCreditors->AddColumn("Account", QStringLiteral("Account No."), 90);
    grdCreditors->AddColumn("Name", QStringLiteral("Creditor Name"), 240);
    grdCreditors->AddColumn("Telephone", QStringLiteral("Telephone"), 110);
    grdCreditors->AddColumn("Fax", QStringLiteral("Fax No."), 110);
    grdCreditors->AddColumn("Contact", QStringLiteral("Contact Person"), 140);
    grdCreditors->AddColumn("StatusText", QStringLiteral("Status"), 80);
    grdCreditors->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCreditors->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCreditors->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCreditors->View()->installEventFilter(this);
    grdCreditors->SetGroupByBoxVisible(false);
    grdCreditors->SetColumnFiltering(false);
    grdCreditors->SetSourceModel(&m_rows);

    grdCreditors->SetFindPanel(true);
    // The pointer is kept because ExitClick and eventFilter need to know this panel.
    pnlFind = grdCreditors->FindPanel();
    pnlFind->edtFind->installEventFilter(this);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(windowTitle(), 200);
    // The third panel, index 2, takes the record count that BuildGrid writes.
    StatusBar->AddPanel(QString(), 300);

    auto* right = new QVBoxLayout;
    right->addWidget(pnlSearch);
    right->addWidget(grdCreditors, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(900, 520);

    const TSlotGuard guard(kScreen);
    connect(pnlSearch->btnSearch, &QPushButton::clicked, this, guard("btnSearchClick", [this] { Search(); }));
    // The panel's own exit button hides just the panel and leaves the dialog and its list alone.
    connect(pnlSearch->btnExit, &QPushButton::clicked, this, guard("btnExitClick", [this] { pnlSearch->hide(); }));
    connect(grdCreditors, &TSysGrid::RowDoubleClicked, this, guard("grdDblClick", [this] { Choose(); }));
}

TfrmQOR001::~TfrmQOR001() = default;

void TfrmQOR001::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TfrmQOR001::failed(const QString& errorNo, const QString& text, const QString& routine, const EQorError& e)
{
    // xReturn is not touched, so after a failed read the caller still finds START and can tell
    // this from a cancel.
    sg_ShowError(errorNo, text + "\r" + e.Message, kScreen, routine);
    reject();
}

void TfrmQOR001::FormShow()
{
    m_shown = true;
    xAccount.clear();
    xName.clear();
    xReturn = QStringLiteral("START");
    xRecID = 0;
    QString filter;
    if (!xStart.isEmpty()) {
        // The start text may stand anywhere in the name, in upper or lower case: " mill " becomes
        // '%mill%'. Text of blanks alone becomes '%%', which matches each name that is not null.
        filter = " AND Name ILIKE " + sql_Quote("%" + xStart.trimmed() + "%");
        xStart.clear();   // later rebuilds do not repeat it
    }
    try {
        BuildGrid(filter);
    } catch (const EQorError& e) {
        failed("001-001", QStringLiteral("ERROR Loading Creditors."), "FormShow", e);
    }
}

// The filter is appended to a WHERE that already has conditions, so it must be empty or begin with
// " AND ".
void TfrmQOR001::BuildGrid(const QString& filter)
{
    // COALESCE keeps creditors without a status in the list: NULL <> 'X' is not true in SQL, so a
    // plain comparison would drop them.
    QString where = " WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xSHCRD) +
                    " AND COALESCE(Status, '') <> 'X'";
    // With another value, or none, creditors of both kinds are listed.
    if (xTrade == QLatin1String("T"))
        where += " AND Trade = 'Y'";
    else if (xTrade == QLatin1String("N"))
        where += " AND Trade = 'N'";
    if (!xMainAccount.trimmed().isEmpty())
        where += " AND MainAccount = " + sql_Quote(xMainAccount);
    // The query is closed and its parameters are emptied first, so nothing of the previous search
    // carries over into the new text.
    qryCreditors.Close();
    qryCreditors.Connection = &qData->Corvane;
    qryCreditors.Params.clear();
    qryCreditors.SQL = QStringList{
        QStringLiteral("SELECT RecID, Account, Name, Telephone, Fax, Contact, Status, CASE Status WHEN 'O' THEN "
                       "'Open' WHEN 'H' THEN 'On Hold' WHEN 'I' THEN 'InActive' WHEN 'C' THEN 'CLOSED' ELSE Status "
                       "END AS StatusText, HaldenAccNo, GRVVATInd FROM CRDMaster"),
        where + filter, QStringLiteral(" ORDER BY Name, Account")};
    try {
        qryCreditors.Open();
        m_rows.Load(qryCreditors);
    } catch (const EQorError& e) {
        // The old rows are removed so that they cannot be taken for the result of the failed
        // query. The error then goes on to the caller with the routine and the table named.
        m_rows.Clear();
        throw EDatabaseError("[QOR001.BuildGrid] SQL Error reading object \"CRDMaster\".\r" + e.Message);
    }
    sg_StatusMessage("Info", "Records Displayed : " + QString::number(grdCreditors->RecordCount()), StatusBar, 2);
    // With the first row current and the focus in the grid, Enter can pick a single match at once.
    if (grdCreditors->RecordCount() > 0)
        grdCreditors->View()->setCurrentIndex(grdCreditors->Model()->index(0, 0));
    grdCreditors->View()->setFocus();
}

int TfrmQOR001::RowCount() const { return grdCreditors->RecordCount(); }

void TfrmQOR001::Choose()
{
    // While the search panel is open, Enter means run the search and not take the current row.
    if (pnlSearch->isVisible()) {
        Search();
        return;
    }
    const int row = grdCreditors->CurrentSourceRow();
    if (row < 0)
        return;
    xRecID = grdCreditors->SourceText(row, "RecID").toInt();
    xAccount = grdCreditors->SourceText(row, "Account");
    xName = grdCreditors->SourceText(row, "Name");
    xHaldenAccNo = grdCreditors->SourceText(row, "HaldenAccNo");
    // This is the stored code, such as H, and not the text "On Hold" that the grid shows.
    xStatus = grdCreditors->SourceText(row, "Status");
    xVATInd = grdCreditors->SourceText(row, "GRVVATInd");
    // A row with a blank account is no valid choice: the dialog stays open and xReturn does not
    // become OK.
    if (!xAccount.trimmed().isEmpty()) {
        xReturn = QStringLiteral("OK");
        accept();
    }
}

void TfrmQOR001::ExitClick()
{
    // Leaving works from the inside out. With both panels showing, the first Escape hides the
    // search panel, the next closes the find panel, and a further one cancels the dialog.
    if (pnlSearch->isVisible()) {
        pnlSearch->hide();
        grdCreditors->View()->setFocus();
        return;
    }
    if (pnlFind->isVisible()) {
        pnlFind->Close();
        return;
    }
    xAccount.clear();
    xName.clear();
    xReturn = QStringLiteral("CANCEL");
    reject();
}

void TfrmQOR001::Search()
{
    const QString t = pnlSearch->Text();
    const QString label = pnlSearch->Label();
    pnlSearch->hide();
    // An empty search leaves the list and its present filter unchanged.
    if (t.isEmpty())
        return;
    // An account is matched from its start and a name anywhere: "12" finds account 1200 but not
    // 3120, and a name with 12 in the middle. The new condition replaces the previous search and
    // does not narrow it.
    const QString filter = label == kAccount ? " AND Account ILIKE " + sql_Quote(t + "%")
                                             : " AND Name ILIKE " + sql_Quote("%" + t + "%");
    try {
        BuildGrid(filter);
    } catch (const EQorError& e) {
        failed("001-002", QStringLiteral("ERROR Searching Creditors."), "btnSearchClick", e);
    }
}

void TfrmQOR001::RestoreGrid()
{
    try {
        // An empty filter drops the search or start text; the conditions on company, branch,
        // trade, main account and status still apply.
        BuildGrid(QString());
    } catch (const EQorError& e) {
        failed("001-003", QStringLiteral("ERROR Restoring Creditors."), "dxRestoreClick", e);
    }
}

void TfrmQOR001::keyPressEvent(QKeyEvent* e)
{
    // QDialog would itself reject on Escape, even with a panel open and without setting xReturn to
    // CANCEL, so the key is taken before it gets there.
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "dxExitClick", [this] { ExitClick(); });
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        sg_Guard(kScreen, "dxSelectClick", [this] { Choose(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmQOR001::eventFilter(QObject* o, QEvent* e)
{
    if ((o == pnlSearch->edtSearch || o == pnlFind->edtFind || o == grdCreditors->View()) &&
        e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            sg_Guard(kScreen, "dxSelectClick", [this] { Choose(); });
            // Ending the event here matters most in the search field. If the same press went on to
            // keyPressEvent, Search would already have hidden the panel, and a second Choose would
            // take the first row found.
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            sg_Guard(kScreen, "dxExitClick", [this] { ExitClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmQOR001::closeEvent(QCloseEvent* e)
{
    qryCreditors.Close();
    QDialog::closeEvent(e);
}

void TfrmQOR001::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmQOR001 f;
        // The inputs must be set before exec, since the first show builds the list from them.
        f.xTrade = r.field("xTrade");
        f.xMainAccount = r.field("xMainAccount");
        f.xStart = r.field("xStart");
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        // Closed here as well as in closeEvent, so the query is closed however the dialog ended.
        f.qryCreditors.Close();
        TDialogAnswer a;
        a.Result = f.xReturn;
        // The values are copied into the answer before the dialog goes out of scope. The first
        // entry spells out the pair type so that the compiler can work out the type of the list.
        for (const auto& [k, v] : {std::pair<QString, QString>{"xReturn", f.xReturn}, {"xRecID", QString::number(f.xRecID)},
                                   {"xAccount", f.xAccount}, {"xName", f.xName}, {"xHaldenAccNo", f.xHaldenAccNo},
                                   {"xStatus", f.xStatus}, {"xVATInd", f.xVATInd}})
            a.Fields.insert(k, v);
        return a;
    });
}
