/*
 * Lists the print-audit rows of the current company and branch, newest first, filtered by
 * transaction type and searchable by user, module or date. Each change of the list goes through
 * BuildGrid, which combines the lasting type filter in sFilter with a search condition that holds
 * for that one call. On the first show, FormShow fills the type combo, picks the starting type and
 * loads the list; later the combo leads to FilterChanged and the search panel to btnSearchClick.
 * An event filter on the grid and the search field brings Escape and Enter to the dialog before
 * those widgets use them.
 */
#include "QOR034.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "forms/ListSearchPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("QOR034");
// The value of sFilter that means no type condition. FilterChanged gets it back from the text of
// the combo's first entry, so that entry must go on starting with exactly this text.
const QString kAll = QStringLiteral("*ALL*");
} // namespace

TfrmQOR034::TfrmQOR034(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmQOR034");
    setWindowTitle(QStringLiteral("Print Audit Enquiry"));

    grdAudit = new TSysGrid(this);
    grdAudit->SetIncrementalSearch(true);
    grdAudit->setObjectName("grdAudit");
    grdAudit->ScreenID = kScreen;
    grdAudit->PrintTitle = windowTitle();
    grdAudit->ExportName = kScreen;
    grdAudit->AddColumn("TXTPDESC", QStringLiteral("Transaction Type"), 150);
    grdAudit->AddColumn("DOCNO", QStringLiteral("Document No."), 110);
    grdAudit->AddColumn("COMMENT", QStringLiteral("Details"), 300);
    grdAudit->AddColumn("MODCODE", QStringLiteral("Module"), 60);
    grdAudit->AddColumn("DTOUSER", QStringLiteral("DTO:User"), 80);
    grdAudit->AddColumn("DTODATE", QStringLiteral("DTO:Date"), 85);
    grdAudit->AddColumn("DTOTIME", QStringLiteral("DTO:Time"), 75);
    grdAudit->AddColumn("DTOMACID", QStringLiteral("PC Name"), 120);
    grdAudit->AddColumn("PRTTXTP", QStringLiteral("Sub.Transaction Type"), 120);
    grdAudit->AddColumn("PRTDOCNO", QStringLiteral("Sub-Document No."), 110);
    grdAudit->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAudit->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Key presses go to the focused view first, so the filter is needed for Escape to be handled
    // by the dialog's own rule.
    grdAudit->View()->installEventFilter(this);
    grdAudit->SetGroupByBoxVisible(false);
    grdAudit->SetColumnFiltering(false);
    grdAudit->SetSourceModel(&m_rows);

    auto* bar = new TGridSideBar(this, kScreen);
    bar->AddGroup(QStringLiteral("Options"));
    // Unlike the buttons below, this one is given no key sequence: Escape is handled in
    // keyPressEvent and eventFilter.
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "acExitExecute", [this] { acExitExecute(); });
    bar->AddSpacing(8);
    bar->AddGroup(QStringLiteral("Search"));
    // The label does more than caption the panel: btnSearchClick compares it to choose the column.
    // A changed wording must be changed there too, or the search falls through to the date column.
    btnUser = bar->AddButton(QStringLiteral("User Code"), "btnUser", "F2", "dxSearchF2Click",
                             [this] { OpenSearch(QStringLiteral("User Code")); }, QKeySequence(Qt::Key_F2));
    btnModule = bar->AddButton(QStringLiteral("Module"), "btnModule", "F3", "dxSearchF3Click",
                               [this] { OpenSearch(QStringLiteral("Module")); }, QKeySequence(Qt::Key_F3));
    btnDate = bar->AddButton(QStringLiteral("Date"), "btnDate", "F4", "dxSearchF4Click",
                             [this] { OpenSearch(QStringLiteral("Date")); }, QKeySequence(Qt::Key_F4));
    bar->AddSpacing(8);
    bar->AddGroup(QStringLiteral("Excel "));
    btnExport = bar->AddButton(QStringLiteral("Export Grid"), "btnExport", "Ctrl+P", "dxExportGridClick",
                               [this] { ExportGrid(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    bar->Finish();

    auto* heading = new QLabel(QStringLiteral("P R I N T   A U D I T   E N Q U I R Y"), this);
    heading->setObjectName("lblHeading");
    heading->setAlignment(Qt::AlignCenter);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    cbxTxTp = new QComboBox(this);
    cbxTxTp->setObjectName("cbxTxTp");
    cbxTxTp->setMinimumWidth(280);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Filter on Transaction Type"), this));
    filterRow->addWidget(cbxTxTp);
    filterRow->addStretch();

    pnlSearch = new TListSearchPanel(QStringLiteral("S E A R C H"), this);
    pnlSearch->btnSearch->setText(QStringLiteral("&Search"));
    pnlSearch->btnExit->setText(QStringLiteral("&Cancel"));
    pnlSearch->edtSearch->installEventFilter(this);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->OnDrawPanel = [](TStatusBar* b, int panel, const QRect& rect) { sg_DrawStatusPanel(b, panel, rect); };

    auto* right = new QVBoxLayout;
    right->addWidget(heading);
    right->addLayout(filterRow);
    right->addWidget(pnlSearch);
    right->addWidget(grdAudit, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(right, 1);
    body->addWidget(bar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1100, 560);

    const TSlotGuard guard(kScreen);
    connect(pnlSearch->btnSearch, &QPushButton::clicked, this, guard("btnSearchClick", [this] { btnSearchClick(); }));
    // Cancel just hides the panel; the list stays as it was, including the result of an earlier
    // search.
    connect(pnlSearch->btnExit, &QPushButton::clicked, this, guard("btnCancelClick", [this] {
                pnlSearch->hide();
                grdAudit->View()->setFocus();
            }));
    // activated is sent for a choice by the user and not for setCurrentIndex, so FormShow can set
    // the combo without causing a second load. It is also sent when the current entry is picked
    // again, which reloads the list without the last search.
    connect(cbxTxTp, &QComboBox::activated, this, guard("cbxTxTpChange", [this] { FilterChanged(); }));
}

TfrmQOR034::~TfrmQOR034() = default;

// Loads on the first show event alone; m_shown is set before the load so that a later show does
// not repeat it.
void TfrmQOR034::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// The combo has to be filled before an entry can be chosen, and sFilter must be set before
// BuildGrid reads it. A blank xStartTxTp leaves the list on all types.
void TfrmQOR034::FormShow()
{
    Load_FilterTxTp();
    sFilter = kAll;
    // Index -1 means no current entry, for the case where the types could not be read and the
    // combo is empty.
    cbxTxTp->setCurrentIndex(cbxTxTp->count() > 0 ? 0 : -1);
    if (!xStartTxTp.trimmed().isEmpty()) {
        const int i = sg_ComboIndexOf(xStartTxTp.trimmed(), cbxTxTp, 1);
        if (i >= 0)
            cbxTxTp->setCurrentIndex(i);
        // The requested type filters the list whether or not the combo has an entry for it.
        sFilter = xStartTxTp.trimmed();
    }
    BuildGrid();
}

void TfrmQOR034::Load_FilterTxTp()
{
    // Every type ever printed, in every company and branch.
    TQuery q(QStringLiteral("qryLoad"), &qData->Corvane);
    // The inner select reduces the audit to one row per type, so the description is looked up once
    // for each type and not for each audit row. LIMIT 1 keeps the lookup to a single value.
    q.SQL << QStringLiteral("SELECT T0.TxTp, (SELECT S.TxTpDesc FROM SYSTxTp S WHERE S.TxTp = T0.TxTp"
                            " ORDER BY S.RecID LIMIT 1) AS TxTpDesc"
                            " FROM (SELECT DISTINCT TxTp FROM SYSPrintAudit) T0 ORDER BY T0.TxTp");
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: SysPrintAudit :-\r" + e.Message, kScreen, "Load_FilterTxTp");
        return;
    }
    // Reached after a successful read alone, so a failed one leaves the combo as it was. The
    // entries have the form code, dash, description, and FilterChanged relies on it: "AB - Text"
    // gives the type AB.
    cbxTxTp->clear();
    cbxTxTp->addItem(QStringLiteral("*ALL* - All Print Audits "));
    for (q.First(); !q.Eof(); q.Next())
        cbxTxTp->addItem(q.FieldByName("TxTp").AsString() + " - " + q.FieldByName("TxTpDesc").AsString());
}

// filter is raw SQL placed straight after the WHERE conditions, so it must be empty or begin with
// " AND", and the caller must quote its values. It is not kept: the next call without it shows the
// full list for the type again.
void TfrmQOR034::BuildGrid(const QString& filter)
{
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Extracting Data. Please Wait..."), StatusBar, 1);
    sg_SetCursor("BUSY");
    QString sql = QStringLiteral("SELECT T0.*, (SELECT S.TxTpDesc FROM SYSTxTp S WHERE S.TxTp = T0.TxTp"
                                 " ORDER BY S.RecID LIMIT 1) AS TxTpDesc FROM SYSPrintAudit T0"
                                 " WHERE T0.CO = ") +
                  sql_Quote(xCO) + " AND T0.Branch = " + sql_Quote(xBranch);
    if (sFilter != kAll)
        sql += " AND T0.TxTp = " + sql_Quote(sFilter);
    sql += filter + QStringLiteral(" ORDER BY T0.RecID DESC");
    // Only the unfiltered type list is capped, and LIMIT has to follow ORDER BY. As the search
    // condition is applied first, a search under *ALL* looks through all rows of the branch and
    // returns its 2000 newest matches, not the matches among the 2000 newest rows.
    if (sFilter == kAll)
        sql += QStringLiteral(" LIMIT 2000");
    // The query is local to this call; the grid goes on showing the rows that Load puts into
    // m_rows.
    TQuery q(QStringLiteral("qryAudit"), &qData->Corvane);
    q.SQL << sql;
    try {
        q.Open();
        m_rows.Load(q);
    } catch (const EQorError& e) {
        // Empties the list so that rows of the previous filter are not taken for the result of the
        // failed one.
        m_rows.Clear();
        sg_SetCursor("RESET");
        sg_ClearStatusMessage(StatusBar, 1);
        sg_ShowError("999999", "SQL Error on Table: SYSPrintAudit :-\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    sg_SetCursor("RESET");
    sg_ClearStatusMessage(StatusBar, 1);
    grdAudit->View()->setFocus();
}

int TfrmQOR034::RowCount() const { return grdAudit->RecordCount(); }

// Takes the type code from the part of the entry before the dash and reloads without a condition,
// which ends any search in force.
void TfrmQOR034::FilterChanged()
{
    sFilter = sg_TextBefore(cbxTxTp->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    BuildGrid();
}

void TfrmQOR034::OpenSearch(const QString& label) { pnlSearch->Open(label); }

// Runs the search for the column named by the panel's label. An empty text just closes the panel
// and leaves the list alone.
void TfrmQOR034::btnSearchClick()
{
    const QString text = pnlSearch->Text();
    pnlSearch->hide();
    if (text.isEmpty())
        return;
    const QString label = pnlSearch->Label();
    // Any label other than the first two means the date. The percent sign is added at the end
    // only, so the text must match the start of the value: "ab" under Module finds codes beginning
    // with ab, AB or Ab. The condition joins the current type filter and does not replace it.
    const QString column = label == QLatin1String("User Code") ? QStringLiteral("DTOUser")
                           : label == QLatin1String("Module")  ? QStringLiteral("ModCode")
                                                               : QStringLiteral("DTODate");
    // Codes are typed in capitals; stored ones keep their case.
    BuildGrid(" AND T0." + column + " ILIKE " + sql_Quote(text + "%"));
}

void TfrmQOR034::ExportGrid()
{
    if (sg_AskYesNo(QStringLiteral("Info"), QStringLiteral("Export Grid To Excel?")))
        sgrd_ExportToExcel(grdAudit, kScreen);
}

// Leaves in two steps: with the search panel open, the first call closes the panel and returns to
// the grid, and the next one closes the dialog. The Exit button and Escape both come here.
void TfrmQOR034::acExitExecute()
{
    if (pnlSearch->isVisible()) {
        pnlSearch->hide();
        grdAudit->View()->setFocus();
        return;
    }
    close();
}

// Escape is caught before QDialog sees it, since QDialog would reject the dialog at once and skip
// the step that closes the search panel.
void TfrmQOR034::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "acExitExecute", [this] { acExitExecute(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

// Sees the events of the grid's view and of the search field. Returning true stops the key there,
// so neither widget handles it as well.
bool TfrmQOR034::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
        // Enter in the search field acts as the Search button. With an empty text it does nothing,
        // but it is still consumed, as otherwise it could travel on to the dialog and press its
        // default button.
        if (o == pnlSearch->edtSearch && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (!pnlSearch->Text().isEmpty())
                pnlSearch->btnSearch->click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmQOR034::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmQOR034 f;
        // The one input, and optional. It must be set before exec(), because the first show event
        // runs FormShow, which reads it.
        f.xStartTxTp = r.field("xStartTxTp");
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}
