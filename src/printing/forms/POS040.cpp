/*
 * Lists documents for a branch and date range in a grid and reprints or opens the selected one.
 * BuildGrid is the one path that fills the grid: it gathers branch, dates and an optional search
 * into a TReprintQuery, runs the SQL from drp_ListSQL and loads the result into m_rows. The
 * actions on a document copy the selected row into a TReprintDoc through CurrentDoc, and the print
 * actions pass that to the drp_ functions. The constructor builds the widgets and connections,
 * while the first showEvent fills in the dates and branches and runs the first query.
 */
#include "POS040.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "forms/ListSearchPanel.h"
#include "vtSysPrintAudit.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS040");

// The editor belongs to parent, which deletes it. The object name is passed in so that each editor
// can be told apart by name.
QDateEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    e->setCalendarPopup(true);
    e->setFixedWidth(110);
    return e;
}

// Gives the query the same yyyy/MM/dd form as the editor shows, whatever the workstation's locale.
// In this form text order is also date order: 2024/02/01 sorts after 2024/01/31.
QString dateText(const QDateEdit* e) { return e->date().toString(QStringLiteral("yyyy/MM/dd")); }

} // namespace

TfrmPOS040::TfrmPOS040(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmPOS040");
    setWindowTitle(QStringLiteral("Document Reprints"));
    HasCommands = true;
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");

    // ---- grid
    grdDocs = new TSysGrid(this);
    grdDocs->setObjectName("grdDocs");
    grdDocs->ScreenID = kScreen;
    grdDocs->PrintTitle = QStringLiteral("POS040 - Document Reprints");
    grdDocs->ExportName = kScreen;
    using K = TGridColumnKind;
    // The first argument is the field name by which CurrentDoc and applyProfitRight find their
    // data, so renaming one here means renaming it in the query and in those methods as well.
    grdDocs->AddColumn("TXTPDESC", QStringLiteral("Txan.Type"), 110);
    grdDocs->AddColumn("TXTP", QStringLiteral("Tx.Type"), 60, K::Text, false);
    grdDocs->SetColumnAlignment(grdDocs->AddColumn("TILLNO", QStringLiteral("Till No."), 55), Qt::AlignHCenter);
    grdDocs->AddColumn("DOCNO", QStringLiteral("Document No."), 100);
    grdDocs->AddColumn("TRANDATE", QStringLiteral("Date"), 80);
    grdDocs->AddColumn("ACCOUNT", QStringLiteral("Account"), 80);
    grdDocs->AddColumn("TRANTIME", QStringLiteral("Time"), 65, K::Text, false);
    grdDocs->AddColumn("NAME", QStringLiteral("Debtors Name"), 170);
    grdDocs->AddColumn("CONTACT", QStringLiteral("Contact"), 100, K::Text, false);
    grdDocs->AddColumn("TOTALINCL", QStringLiteral("Total (Incl)"), 90, K::Float, false);
    grdDocs->AddColumn("TELEPHONE", QStringLiteral("Telephone"), 100, K::Text, false);
    grdDocs->AddColumn("SALESREPNAME", QStringLiteral("Sales Rep."), 110);
    grdDocs->AddColumn("SALESREP", QStringLiteral("Salesrep Code"), 70, K::Text, false);
    grdDocs->AddColumn("DOCTOTALINCL", QStringLiteral("Doc.Total (Incl)"), 100, K::Float);
    grdDocs->AddColumn("GP", QStringLiteral("G.P.%"), 60, K::Float);
    grdDocs->AddColumn("REFERENCE", QStringLiteral("Reference"), 100, K::Text, false);
    grdDocs->AddColumn("DOCDISCOUNT", QStringLiteral("Doc.Discount"), 80, K::Float, false);
    grdDocs->AddColumn("BASETYPE", QStringLiteral("Base Type"), 65);
    grdDocs->AddColumn("BASEREF", QStringLiteral("Base Ref."), 90);
    grdDocs->AddColumn("SOURCEBRANCH", QStringLiteral("S/Brch"), 50);
    grdDocs->AddColumn("AP", QStringLiteral("Period"), 50, K::Integer, false);
    grdDocs->AddColumn("CASH", QStringLiteral("Cash"), 80, K::Float, false);
    grdDocs->AddColumn("CHEQUES", QStringLiteral("Cheques"), 80, K::Float, false);
    grdDocs->AddColumn("CREDITCARDS", QStringLiteral("Credit Cards"), 80, K::Float, false);
    grdDocs->AddColumn("VOUCHERS", QStringLiteral("Vouchers"), 80, K::Float, false);
    grdDocs->AddColumn("TRANSFERS", QStringLiteral("Transfers"), 80, K::Float, false);
    grdDocs->AddColumn("SCANDATE", QStringLiteral("Scan Date"), 80);
    grdDocs->AddColumn("SCANTIME", QStringLiteral("Scan Time"), 65);
    grdDocs->AddColumn("SCANUSER", QStringLiteral("Scanned by"), 75);
    grdDocs->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDocs->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, because the actions work on a single document taken from the
    // current row.
    grdDocs->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter sees keys before the view does, so Escape in the grid follows the steps of
    // acExitExecute.
    grdDocs->View()->installEventFilter(this);
    grdDocs->SetGroupByBoxVisible(false);
    grdDocs->SetColumnFiltering(false);
    // The grid reads straight from m_rows, so BuildGrid only has to reload or clear that member to
    // change what is shown.
    grdDocs->SetSourceModel(&m_rows);

    // ---- side bar
    auto* bar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut);
    bar->AddGroup(QStringLiteral("Options"));
    // No key sequence is passed here, so "Ctrl+Enter" is only a caption. The key itself is bound
    // by the ctrlEnter shortcut at the end of the constructor.
    btnView = bar->AddButton(QStringLiteral("View Document"), "btnView", "Ctrl+Enter", "dxViewDocClick",
                             [this] { dxViewDocClick(); });
    // The button closes the screen at once. The Esc key does not come through here: it goes to
    // acExitExecute, which may first hide the search panel or move the focus.
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { close(); });
    btnCrossCompany = bar->AddButton(QStringLiteral("Cross Company"), "btnCrossCompany", QString(),
                                     "dxCrossCompanyClick", [] {});
    // F9 calls BuildGrid without search arguments, so a refresh after a search does not repeat
    // that search.
    btnRefresh = bar->AddButton(QStringLiteral("Refresh Grid"), "btnRefresh", "F9", "dxRefreshClick",
                                [this] { BuildGrid(); }, QKeySequence(Qt::Key_F9));
    bar->AddSpacing(8);
    bar->AddGroup(QStringLiteral("Printing"));
    btnPrintDoc = bar->AddButton(QStringLiteral("Print Document"), "btnPrintDoc", "Ctrl+P", "dxPrintDocClick",
                                 [this] { dxPrintDocClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    btnPickingSlip = bar->AddButton(QStringLiteral("Picking Slip"), "btnPickingSlip", "Ctrl+K",
                                    "dxPrintPickingSlipClick", [this] { dxPrintPickingSlipClick(); },
                                    QKeySequence(Qt::CTRL | Qt::Key_K));
    btnDelNote = bar->AddButton(QStringLiteral("Delivery Note"), "btnDelNote", QString(), "dxPrtDelNoteClick",
                                [this] { dxPrtDelNoteClick(); });
    btnPrintIOU = bar->AddButton(QStringLiteral("Print IOU"), "btnPrintIOU", "Ctrl+I", "dxPrintIOUClick",
                                 [this] { dxPrintIOUClick(); }, QKeySequence(Qt::CTRL | Qt::Key_I));
    btnExitDoor = bar->AddButton(QStringLiteral("Exit Door Stub"), "btnExitDoor", QString(), "dxPrintExitDoorClick",
                                 [this] { dxPrintExitDoorClick(); });
    btnSerialSheet = bar->AddButton(QStringLiteral("Print Serial Sheet"), "btnSerialSheet", "Ctrl+Y",
                                    "dxPrintSerialSheetClick", [this] { dxPrintSerialSheetClick(); },
                                    QKeySequence(Qt::CTRL | Qt::Key_Y));
    btnExportCSV = bar->AddButton(QStringLiteral("Export as CSV"), "btnExportCSV", "Ctrl+X", "dxExportCSVClick",
                                  [this] { dxExportCSVClick(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
    bar->AddSpacing(8);
    bar->AddGroup(QStringLiteral("Search"));
    // The text given to OpenSearch, not the button's caption, labels the panel, and btnSearchClick
    // turns the panel's label into a search kind through drp_SearchOfLabel. The two can differ, as
    // with "Cell No." and "Cell Number", so changing a label here needs a matching change there.
    btnAccount = bar->AddButton(QStringLiteral("Account No."), "btnAccount", "F2", "dxSearchF2Click",
                                [this] { OpenSearch(QStringLiteral("Account No.")); }, QKeySequence(Qt::Key_F2));
    btnDocNo = bar->AddButton(QStringLiteral("Document No."), "btnDocNo", "F3", "dxSearchF3Click",
                              [this] { OpenSearch(QStringLiteral("Document No.")); }, QKeySequence(Qt::Key_F3));
    btnTillNo = bar->AddButton(QStringLiteral("Till No."), "btnTillNo", "F4", "dxSearchF4Click",
                               [this] { OpenSearch(QStringLiteral("Till.No.")); }, QKeySequence(Qt::Key_F4));
    btnName = bar->AddButton(QStringLiteral("Debtor Name"), "btnName", "F5", "dxSearchF5Click",
                             [this] { OpenSearch(QStringLiteral("Debtor Name")); }, QKeySequence(Qt::Key_F5));
    btnCell = bar->AddButton(QStringLiteral("Cell No."), "btnCell", "F6", "dxSearchF6Click",
                             [this] { OpenSearch(QStringLiteral("Cell Number")); }, QKeySequence(Qt::Key_F6));
    bar->Finish();

    // ---- top: branch and dates
    cbxBranch = new QComboBox(this);
    cbxBranch->setObjectName("cbxBranch");
    cbxBranch->setMinimumWidth(240);
    edtFromDate = dateEdit(this, "edtFromDate");
    edtToDate = dateEdit(this, "edtToDate");
    // Both date editors are filtered so that Enter moves from From Date to To Date and then runs
    // the query. Changing a date does not reload the grid by itself.
    edtFromDate->installEventFilter(this);
    edtToDate->installEventFilter(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Select Branch"), this));
    top->addWidget(cbxBranch);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("From Date"), this));
    top->addWidget(edtFromDate);
    top->addSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("To Date"), this));
    top->addWidget(edtToDate);
    top->addStretch();

    // ---- search panel
    pnlSearch = new TListSearchPanel(QStringLiteral("Search"), this);
    pnlSearch->btnSearch->setText(QStringLiteral("&Search"));
    pnlSearch->btnExit->setText(QStringLiteral("&Cancel"));
    pnlSearch->edtSearch->installEventFilter(this);

    // ---- grid pop-up menu
    mnuGrid = new QMenu(this);
    QAction* acAudit = mnuGrid->addAction(QStringLiteral("&View Print Audit"));
    acAudit->setObjectName("MNU_ViewPrintAudit");
    acAudit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    acAudit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut works only for an action attached to a widget in the active window. Adding it to
    // the screen as well lets Ctrl+1 work while the pop-up menu is closed.
    addAction(acAudit);
    grdDocs->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the menu position in viewport coordinates, so the viewport does the
    // mapping. Mapping from the view itself would shift the menu by the height of the header.
    connect(grdDocs->View(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuGrid->popup(grdDocs->View()->viewport()->mapToGlobal(p)); });

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 350);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->OnDrawPanel = [](TStatusBar* b, int panel, const QRect& rect) { sg_DrawStatusPanel(b, panel, rect); };

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(pnlSearch);
    right->addWidget(grdDocs, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(right, 1);
    body->addWidget(bar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1180, 600);

    // Each slot is wrapped together with its own name, in the way the direct sg_Guard calls
    // elsewhere in this class pass the screen and a handler name.
    const TSlotGuard guard(kScreen);
    connect(pnlSearch->btnSearch, &QPushButton::clicked, this, guard("btnSearchClick", [this] { btnSearchClick(); }));
    connect(pnlSearch->btnExit, &QPushButton::clicked, this, guard("btnCancelClick", [this] {
                pnlSearch->hide();
                grdDocs->View()->setFocus();
            }));
    connect(grdDocs, &TSysGrid::RowDoubleClicked, this, guard("grdDblClick", [this] { dxViewDocClick(); }));
    connect(acAudit, &QAction::triggered, this, guard("MNU_ViewPrintAuditClick", [this] {
                MNU_ViewPrintAuditClick();
            }));
    // The activated signal comes only from a choice by the user, so filling the combo and setting
    // its index in showEvent does not start extra queries.
    connect(cbxBranch, &QComboBox::activated, this, guard("cbxBranchChange", [this] { BuildGrid(); }));
    // Key_Return is the main Enter key. The shortcut clicks the button instead of calling the
    // method, so it takes the same route as the mouse and does nothing while the button is
    // disabled.
    auto* ctrlEnter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    ctrlEnter->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ctrlEnter, &QShortcut::activated, btnView, &QToolButton::click);
    auto* ctrlQ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    ctrlQ->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ctrlQ, &QShortcut::activated, this, guard("acConvertDocExecute", [this] { acConvertDocExecute(); }));
}

TfrmPOS040::~TfrmPOS040() = default;

// Qt sends a show event each time the screen appears again, for example after it was hidden, but
// the set-up must run once. A second run would add another system menu entry and reset the dates
// and branch the user had chosen.
void TfrmPOS040::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Set before the work starts, so a failure or a nested show event does not run the set-up
    // again.
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] {
        // The MDI frame is looked up here and not in the constructor, because Register creates the
        // screen without a parent. When the screen is not inside a sub-window the menu entry is
        // left out.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && frame->systemMenu()) {
            frame->systemMenu()->addSeparator();
            QAction* a = frame->systemMenu()->addAction(QStringLiteral("View Print Audit Enquiry"));
            a->setObjectName("acPrintAuditEnquiry");
            // The entry is triggered long after this guard has ended, so the handler carries a
            // guard of its own.
            connect(a, &QAction::triggered, this,
                    [this] { sg_Guard(kScreen, "WMSysCommand", [this] { ViewPrintAuditEnquiry(); }); });
        }
        sgrd_LoadGrids(grdDocs, kScreen);
        // The text must be in exactly this form. Otherwise fromString returns an invalid date,
        // which a QDateEdit ignores, and the editors keep their earlier value.
        const QDate today = QDate::fromString(sg_GetDate(0), QStringLiteral("yyyy/MM/dd"));
        edtFromDate->setDate(today);
        edtToDate->setDate(today);
        sld_LoadCombo(QStringLiteral("SYSBRANCH"), cbxBranch, QStringLiteral("All Branches"), QString(), QString(),
                      QString());
        // Selects the user's own branch. A negative index means it is not in the list, and the
        // combo then keeps the selection it has.
        const int own = sg_ComboIndexOf(xBranch, cbxBranch, 1);
        if (own >= 0)
            cbxBranch->setCurrentIndex(own);
        // BuildGrid replaces this with the combo's choice whenever the combo has entries, so it
        // matters only when the list came back empty.
        sBranch = xBranch;
        // Only category "H" may change the branch. For the others the combo is disabled and stays
        // on the entry chosen above.
        cbxBranch->setEnabled(xBranchCategory.trimmed() == QLatin1String("H"));
        sTempFileName = drp_IouTableName();
        btnCrossCompany->setVisible(sfqor_GetParamValue(QStringLiteral("CO"), 75) == QLatin1String("Y"));
        // Runs last, because it reads the branch and both dates set above.
        BuildGrid();
    });
}

// Hides the profit column from users without the right. It only hides and does not show the column
// again, and it leaves the grid alone when there is no GP column.
void TfrmPOS040::applyProfitRight()
{
    const int gp = grdDocs->ColumnIndex("GP");
    if (gp >= 0 && xAllowViewProfit != QLatin1String("Y"))
        grdDocs->SetColumnVisible(gp, false);
}

// Reloads the grid. The search belongs to this one call and is not remembered, while the branch
// and dates are read afresh from the widgets each time.
void TfrmPOS040::BuildGrid(TReprintSearch search, const QString& text)
{
    sg_ClearStatusMessage(StatusBar, 1);
    sg_ClearStatusMessage(StatusBar, 2);
    if (cbxBranch->count() > 0)
        sBranch = sg_TextBefore(cbxBranch->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    // Each way out below must reset the cursor, or the screen would stay on the busy pointer.
    sg_SetCursor("BUSY");
    TReprintQuery q;
    q.co = xCO;
    q.branch = sBranch;
    q.fromDate = dateText(edtFromDate);
    q.toDate = dateText(edtToDate);
    q.search = search;
    q.text = text;
    TQuery qry(QStringLiteral("qryDocs"), &qData->Corvane);
    qry.SQL << drp_ListSQL(q);
    try {
        qry.Open();
    } catch (const EQorError& e) {
        // On a failed query the old rows are removed, so that no document from an earlier
        // selection can be printed under the new branch and dates. The cursor is reset before the
        // error is shown, and the status panels stay cleared.
        m_rows.Clear();
        sg_SetCursor("RESET");
        sg_ShowError("200006", "SQL Error on Table: DOCHeader\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    m_rows.Load(qry);
    // Repeated after each load, so the column is hidden again even if it was made visible in the
    // meantime.
    applyProfitRight();
    // Puts the current row on the first document, so the print keys work straight after a load.
    // With no rows there is no current row, and CurrentDoc answers false.
    if (grdDocs->RecordCount() > 0)
        grdDocs->View()->setCurrentIndex(grdDocs->Model()->index(0, 0));
    sg_StatusMessage(QStringLiteral("Info"), "Documents Found : " + QString::number(grdDocs->RecordCount()),
                     StatusBar, 2);
    sg_SetCursor("RESET");
    grdDocs->View()->setFocus();
}

int TfrmPOS040::RowCount() const { return grdDocs->RecordCount(); }

void TfrmPOS040::OpenSearch(const QString& label) { pnlSearch->Open(label); }

// Closes the panel before searching. With an empty text the rows already in the grid are kept and
// no query runs; otherwise the panel's label decides what the text is matched against.
void TfrmPOS040::btnSearchClick()
{
    const QString text = pnlSearch->Text();
    pnlSearch->hide();
    if (text.isEmpty()) {
        grdDocs->View()->setFocus();
        return;
    }
    BuildGrid(drp_SearchOfLabel(pnlSearch->Label()), text);
}

// Copies the selected row into doc. Without a row it answers false and leaves doc as it was, so
// callers must test the result before printing.
bool TfrmPOS040::CurrentDoc(TReprintDoc* doc) const
{
    // This is a row of the source data, not of the view, and the reads below use the same
    // numbering.
    const int row = grdDocs->CurrentSourceRow();
    if (row < 0)
        return false;
    const auto t = [&](const char* f) { return grdDocs->SourceText(row, QLatin1String(f)); };
    doc->sourceBranch = t("SOURCEBRANCH");
    doc->txTp = t("TXTP");
    doc->docNo = t("DOCNO");
    doc->account = t("ACCOUNT");
    // The VAT indicator, address lines, fax, VAT number and payment date have no column in the
    // grid, so the query must return them even though the user does not see them there.
    doc->vatIndicator = t("VATINDICATOR");
    doc->name = t("NAME");
    doc->tranDate = t("TRANDATE");
    doc->tranTime = t("TRANTIME");
    doc->address1 = t("ADDRESS1");
    doc->address2 = t("ADDRESS2");
    doc->address3 = t("ADDRESS3");
    doc->address4 = t("ADDRESS4");
    doc->telephone = t("TELEPHONE");
    doc->fax = t("FAX");
    doc->vatNumber = t("VATNUMBER");
    doc->paymentDate = t("PAYMENTDATE");
    doc->totalIncl = grdDocs->Model()->SourceValue(row, QStringLiteral("TOTALINCL")).toDouble();
    return true;
}

void TfrmPOS040::dxViewDocClick()
{
    TReprintDoc d;
    CurrentDoc(&d);   // an empty list opens the view with blank keys
    // The keys are handed over in the shared xRetStr slots 1 to 4 as account, name, document
    // number and type. They must be filled before the form is opened.
    xRetStr[1] = d.account;
    xRetStr[2] = d.name;
    xRetStr[3] = d.docNo;
    xRetStr[4] = d.txTp;
    smdi_OpenForm(QStringLiteral("DEB108"), true, QString());
}

// The print actions share one order: take the row, check the user's right, ask, then set up the
// job and print it. Any step that fails or is refused ends the action before a job is set up.
void TfrmPOS040::dxPrintDocClick()
{
    TReprintDoc d;
    if (!CurrentDoc(&d))
        return;
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), 4, QStringLiteral("Y")))
        return;
    if (!sg_AskYesNo(QStringLiteral("Document Re-Print"), " Print Document : [" + d.txTp + "] - " + d.docNo + " ?"))
        return;
    // Stores what is to be printed. drp_PrintControl takes no arguments, so this call has to come
    // first.
    drp_SetPrintDocument(d);
    drp_PrintControl();
}

void TfrmPOS040::dxPrintPickingSlipClick()
{
    TReprintDoc d;
    if (!CurrentDoc(&d))
        return;
    // The same check as for printing a document or a delivery note, so these three actions are
    // allowed or refused together.
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), 4, QStringLiteral("Y")))
        return;
    if (!sg_AskYesNo(QStringLiteral("Picking Slips"), " Print Picking Slip: " + d.docNo + " ?"))
        return;
    // This answer only decides whether the order value is included. Answering No still prints the
    // slip.
    const bool soValue =
        sg_AskYesNo(QStringLiteral("Picking Slips"), QStringLiteral(" Include Sales Order Value on Picking Slip?:"));
    drp_SetPickingSlip(d, soValue);
    drp_PrintControl();
}

void TfrmPOS040::dxPrtDelNoteClick()
{
    TReprintDoc d;
    if (!CurrentDoc(&d))
        return;
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), 4, QStringLiteral("Y")))
        return;
    if (!sg_AskYesNo(QStringLiteral("Delivery Note"), "Print Delivery Note: " + d.docNo + " ?"))
        return;
    drp_SetDeliveryNote(d);
    drp_PrintControl();
}

void TfrmPOS040::dxPrintSerialSheetClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // Checked before the row is read, so at such a branch the message appears even when the list
    // is empty.
    if (sfqor_GetParamValue(QStringLiteral("POS"), 17).trimmed() == QLatin1String("Y")) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Branch Prints Serial Numbers on Invoice!"),
                         StatusBar, 1);
        return;
    }
    TReprintDoc d;
    if (!CurrentDoc(&d))
        return;
    if (!sg_AskYesNo(QStringLiteral("Info"), QStringLiteral("Print Serial Sheet?")))
        return;
    drp_SetSerialSheet(d);
    // The serial sheet has its own print call and does not go through drp_PrintControl, but it too
    // needs the set-up call first.
    drp_PrintSerialSheet();
}

void TfrmPOS040::dxPrintIOUClick()
{
    TReprintDoc d;
    // An IOU exists only for type POSASL. For any other type the key does nothing and shows no
    // message. The type is trimmed because it may carry padding blanks.
    if (!CurrentDoc(&d) || d.txTp.trimmed() != QLatin1String("POSASL"))
        return;
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), 5, QStringLiteral("Y")))
        return;
    if (!sg_AskYesNo(QStringLiteral("Document Print"), "Print I.O.U. for Document : " + d.docNo + " ?"))
        return;
    drp_PrintIOU(d);
}

void TfrmPOS040::dxPrintExitDoorClick()
{
    sfqor_CheckUserAccess(QStringLiteral("POS"), 6, QStringLiteral("Y"));
}

void TfrmPOS040::dxExportCSVClick()
{
    TReprintDoc d;
    if (!CurrentDoc(&d))
        return;
    sg_ClearStatusMessage(StatusBar, 1);
    // The four types the export accepts. The comparison uses the trimmed type, while the dialog
    // below receives it as it stands in the row.
    static const QStringList k_sales{"POSCSH", "POSASL", "POSCSR", "POSART"};
    if (!k_sales.contains(d.txTp.trimmed())) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("CSV Export can only be for SALE/Return Documents"),
                         StatusBar, 1);
        return;
    }
    TDialogRequest r;
    r.Kind = QStringLiteral("POS041");
    r.Fields = {{"xSourceBranch", d.sourceBranch}, {"xTxTp", d.txTp}, {"xDocNo", d.docNo}};
    dlg_Show(r);
}

void TfrmPOS040::acConvertDocExecute()
{
    TReprintDoc d;
    if (!CurrentDoc(&d))
        return;
    const QString vatInd = d.vatIndicator.trimmed();
    if (vatInd != QLatin1String("I") && vatInd != QLatin1String("E"))
        sg_AskYesNo(QStringLiteral("Document Conversion"), QStringLiteral("Convert to INCLUSIVE Document ?"));
}

void TfrmPOS040::MNU_ViewPrintAuditClick()
{
    TReprintDoc d;
    if (!CurrentDoc(&d))
        return;
    ShowPrintAudit(d.txTp, d.docNo);
}

// Opens the audit enquiry from the window's system menu. Unlike MNU_ViewPrintAuditClick it does
// not use the selected row and passes an empty start type, so it also works with an empty list.
void TfrmPOS040::ViewPrintAuditEnquiry()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR034");
    r.Fields = {{"xStartTxTp", QString()}};
    dlg_Show(r);
}

// Escape backs out one step at a time. With the search panel open, the first press hides it and
// goes to the grid, the second goes to From Date and the third closes the screen.
void TfrmPOS040::acExitExecute()
{
    if (pnlSearch->isVisible()) {
        pnlSearch->hide();
        grdDocs->View()->setFocus();
        return;
    }
    if (edtFromDate->hasFocus())
        close();
    else
        edtFromDate->setFocus();
}

// Passes a command character to the shared list handler, together with a callback that reloads
// this screen's grid without a search.
void TfrmPOS040::CommandKey(int character)
{
    sg_Guard(kScreen, "FormKeyPress", [this, character] {
        sgrd_ListCommand(grdDocs, kScreen, character, [this] { BuildGrid(); });
    });
}

void TfrmPOS040::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "acExitExecute", [this] { acExitExecute(); });
        return;
    }
    TQorScreen::keyPressEvent(e);
}

// Handles Escape and plain Enter for the grid, the two dates and the search box before those
// widgets see the key. Returning true stops the key there.
bool TfrmPOS040::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (k->key() == Qt::Key_Escape) {
            // Without the return after this call the same Escape could travel on to the screen and
            // take a second step of acExitExecute.
            keyPressEvent(k);
            return true;
        }
        // Enter with a modifier is let through, which keeps Ctrl+Enter free for viewing the
        // document.
        if (enter && k->modifiers() == Qt::NoModifier) {
            if (o == pnlSearch->edtSearch) {
                // With an empty box Enter is swallowed and the panel stays open, whereas a mouse
                // click on the Search button would close it.
                if (!pnlSearch->Text().isEmpty())
                    pnlSearch->btnSearch->click();
                return true;
            }
            if (o == edtToDate) {
                // BuildGrid moves the focus to the grid, so Enter in From Date and again in To
                // Date leads from the dates to the list.
                sg_Guard(kScreen, "edtToDateKeyPress", [this] { BuildGrid(); });
                return true;
            }
            if (o == edtFromDate) {
                edtToDate->setFocus();
                return true;
            }
        }
    }
    return TQorScreen::eventFilter(o, e);
}

// Registers a factory under the screen's code. Each call of the factory creates a new screen, so
// no state is carried over from one that was closed.
void TfrmPOS040::Register()
{
    scr_Register(kScreen, [] { return new TfrmPOS040; });
}
