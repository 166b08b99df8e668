/*
 * Shows the voucher list and runs the commands that act on its current row. BuildSearch is the
 * centre: it reads the list through vch_ListSQL, fills the grid and refreshes the hold caption,
 * and the searches, status changes and detail edits end by calling it. Commands that change or
 * print vouchers check a numbered user right, ask for confirmation where needed, and leave the
 * work to the vch_ functions or to the POS930A dialog. The search and print panels are hidden
 * frames above the grid that the commands show and hide. Register must have run before the dialogs
 * requested by name can open.
 */
#include "POS930.h"

#include "POS930A.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMDI.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QFormLayout>
#include <QInputDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

// One name serves as the screen's registration key, the grid's ScreenID and export name, and the
// screen label given to sg_Guard and the error messages.
const QString kScreen = QStringLiteral("POS930");
// First argument of the user right checks. The rights used here are 17 for a new voucher, 18 for
// hold, release and unpay, 19 for printing, 30 for update and 31 for delete.
const QString kPOS = QStringLiteral("POS");

// One grid column. The field must be a field name of the list query. Field and caption go through
// fromLatin1, so they must stay within Latin-1. The raw Status field has no column of its own, yet
// the commands read it by name from the row, so the query has to keep delivering it beside
// StatusLabel.
struct TColumn {
    const char* field;
    const char* caption;
    int width;
    TGridColumnKind kind;
};

// The grid's columns in their order; the status and type show their labels.
const TColumn kColumns[] = {
    {"RecID", "RecID", 50, TGridColumnKind::Integer},
    {"CO", "Company", 55, TGridColumnKind::Text},
    {"StatusLabel", "Status", 75, TGridColumnKind::Text},
    {"VoucherNo", "Voucher No.", 100, TGridColumnKind::Text},
    {"TypeLabel", "Type", 80, TGridColumnKind::Text},
    {"DateCreated", "Created", 85, TGridColumnKind::Text},
    {"VoucherExpDate", "Expires On", 85, TGridColumnKind::Text},
    {"Amount", "Amount", 80, TGridColumnKind::Float},
    {"VAT", "V.A.T", 70, TGridColumnKind::Float},
    {"VoucherTxTp", "Tx.Tp", 65, TGridColumnKind::Text},
    {"DocTxTp", "Doc.TxTp", 70, TGridColumnKind::Text},
    {"DocNo", "Doc.No", 80, TGridColumnKind::Text},
    {"TillNo", "Till.No", 50, TGridColumnKind::Text},
    {"Account", "Account", 70, TGridColumnKind::Text},
    {"Name", "Name", 150, TGridColumnKind::Text},
    {"Address1", "Address #1", 100, TGridColumnKind::Text},
    {"Address2", "Address #2", 100, TGridColumnKind::Text},
    {"Address3", "Address #3", 100, TGridColumnKind::Text},
    {"Address4", "Address #4", 100, TGridColumnKind::Text},
    {"Phone", "Telephone", 90, TGridColumnKind::Text},
    {"IDNo", "I.D. No.", 100, TGridColumnKind::Text},
    {"Description", "Description", 150, TGridColumnKind::Text},
    {"VoucherBranch", "Branch", 55, TGridColumnKind::Text},
    {"PaidDate", "Paid Date", 75, TGridColumnKind::Text},
    {"PaidTillNo", "Paid Till.No", 60, TGridColumnKind::Text},
    {"PaidTxTp", "Paid TxTp", 60, TGridColumnKind::Text},
    {"PaidDocNo", "Paid Doc.No", 80, TGridColumnKind::Text},
    {"Cashed", "Cashed", 50, TGridColumnKind::Text},
    {"BaseBranch", "Base Branch", 60, TGridColumnKind::Text},
    {"BaseVoucherNo", "Base Voucher No.", 100, TGridColumnKind::Text},
    {"BaseVoucherAmnt", "Base Amount", 80, TGridColumnKind::Float},
    {"TargetBranch", "Target Branch", 60, TGridColumnKind::Text},
    {"TargetVoucherNo", "Target Vouch.No", 100, TGridColumnKind::Text},
    {"TargetVoucherAmnt", "Target Amount", 80, TGridColumnKind::Float},
    {"DTODate", "TimeStamp : Date", 75, TGridColumnKind::Text},
    {"DTOTime", "Time", 60, TGridColumnKind::Text},
    {"DTOUser", "User", 60, TGridColumnKind::Text},
    {"DTOMacID", "Machine", 90, TGridColumnKind::Text},
    {"VoucherKey", "Voucher Key", 110, TGridColumnKind::Text},
    {"PensionNo", "Pension No.", 60, TGridColumnKind::Text},
    {"ExternalNo", "External No.", 60, TGridColumnKind::Text},
    {"HandlingFee", "Handling Fee", 80, TGridColumnKind::Float},
};

// Makes a line edit that turns typing into capitals. It listens to textEdited, which Qt emits for
// user input but not for setText, so the setText inside the handler does not call the handler
// again.
QLineEdit* upperEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        // setText moves the cursor to the end, so the position is kept and put back. Typing x
        // between AB and CD gives ABxCD with the cursor at 3; without the restore the next letter
        // would land after the D.
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

} // namespace

TfrmPOS930::TfrmPOS930(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setWindowTitle(QStringLiteral("Point of Sale : Voucher Master"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    grdVouchers = new TSysGrid(this);
    grdVouchers->setObjectName("grdVouchers");
    grdVouchers->ScreenID = kScreen;
    grdVouchers->ExportName = kScreen;
    grdVouchers->PrintTitle = QStringLiteral("POS930 - Vouchers List");
    for (const TColumn& c : kColumns)
        grdVouchers->AddColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption), c.width, c.kind);
    // The grid is read-only and selects one whole row, because the commands work on exactly one
    // current voucher.
    grdVouchers->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVouchers->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVouchers->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVouchers->SetGroupByBoxVisible(false);

    SideBar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut);
    SideBar->AddGroup(QStringLiteral("Options"));
    // The right is checked before the dialog. When POS930B is not registered the button does
    // nothing; otherwise the list is read again after the dialog, whatever its outcome.
    btnNew = SideBar->AddButton(QStringLiteral("New Voucher"), "btnNew", "Insert", "acNewExecute", [this] {
        if (!sfqor_CheckUserAccess(kPOS, 17, "Y"))
            return;
        // The bulk generator opens here once it is registered.
        if (dlg_CanShow(QStringLiteral("POS930B"))) {
            TDialogRequest r;
            r.Kind = QStringLiteral("POS930B");
            dlg_Show(r);
            BuildSearch();
        }
    }, QKeySequence(Qt::Key_Insert));
    // No key sequence is passed here although the button shows Enter. The key is bound further
    // down to the grid view alone, so Return in the search or print fields keeps its own meaning
    // there.
    btnUpdate = SideBar->AddButton(QStringLiteral("Update Voucher"), "btnUpdate", "Enter", "acUpdateExecute",
                                   [this] { OpenDetails(2); });
    btnDelete = SideBar->AddButton(QStringLiteral("Delete Voucher"), "btnDelete", QString(), "acDeleteExecute",
                                   [this] { OpenDetails(3); });
    btnExit = SideBar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "acExitExecute", [this] { ExitScreen(); },
                                 QKeySequence(Qt::Key_Escape));
    SideBar->AddGroup(QStringLiteral("Search"));
    btnSearchVoucher = SideBar->AddButton(QStringLiteral("Voucher No."), "btnSearchVoucher", "F2", "acSearchVoucher",
                                          [this] { ShowSearch(QStringLiteral("Voucher No.")); }, QKeySequence(Qt::Key_F2));
    btnSearchAccount = SideBar->AddButton(QStringLiteral("Account No."), "btnSearchAccount", "F3", "acSearchAccount",
                                          [this] { ShowSearch(QStringLiteral("Account No.")); }, QKeySequence(Qt::Key_F3));
    btnSearchDate = SideBar->AddButton(QStringLiteral("Date Created"), "btnSearchDate", "F4", "acSearchDate",
                                       [this] { ShowSearch(QStringLiteral("Date Created")); }, QKeySequence(Qt::Key_F4));
    btnDisplayRows = SideBar->AddButton(QStringLiteral("Display Rows"), "btnDisplayRows", "Ctrl+R", "acDisplayRows",
                                        [this] { AskDisplayRows(); }, QKeySequence(Qt::CTRL | Qt::Key_R));
    SideBar->AddGroup(QStringLiteral("Functions"));
    btnHold = SideBar->AddButton(QStringLiteral("Hold Voucher"), "btnHold", "F5", "acHoldExecute",
                                 [this] { HoldVoucher(); }, QKeySequence(Qt::Key_F5));
    btnRangeOTL = SideBar->AddButton(QStringLiteral("Range to Offline Tills"), "btnRangeOTL", "Ctrl+T", "acRangeOTL",
                                     [this] { RangeToOfflineTills(); }, QKeySequence(Qt::CTRL | Qt::Key_T));
    SideBar->AddGroup(QStringLiteral("Reports"));
    btnReprint = SideBar->AddButton(QStringLiteral("Re-Print Voucher"), "btnReprint", "Ctrl+P", "acReprintExecute",
                                    [this] { ShowPrintPanel(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    btnVoucherList = SideBar->AddButton(QStringLiteral("Voucher List"), "btnVoucherList", "Ctrl+L", "acVoucherList", [] {
        // The vouchers list, one at a time.
        smdi_OpenForm(QStringLiteral("RPS024"), false, QString());
    }, QKeySequence(Qt::CTRL | Qt::Key_L));
    SideBar->Finish();

    // Marking a voucher unpaid has no side bar button, only Ctrl+U. The context limits the key to
    // the time when the focus is on this screen or one of its children, so another open screen
    // does not react to it.
    auto* unpay = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_U), this);
    unpay->setContext(Qt::WidgetWithChildrenShortcut);
    connect(unpay, &QShortcut::activated, this, [this] { sg_Guard(kScreen, "acUnPaidExecute", [this] { UnPayVoucher(); }); });

    // search panel
    pnlSearch = new QFrame(this);
    pnlSearch->setObjectName("pnlSearch");
    pnlSearch->setFrameShape(QFrame::StyledPanel);
    lblSearch = new QLabel(QStringLiteral("Voucher No."), pnlSearch);
    lblSearch->setObjectName("lblSearch");
    edSearch = upperEdit(pnlSearch, "edSearch");
    btnSearch = new QPushButton(QStringLiteral("&Search"), pnlSearch);
    btnSearch->setObjectName("btnSearch");
    btnSearchCancel = new QPushButton(QStringLiteral("&Cancel"), pnlSearch);
    btnSearchCancel->setObjectName("btnSearchCancel");
    auto* sl = new QHBoxLayout(pnlSearch);
    sl->addWidget(lblSearch);
    sl->addWidget(edSearch, 1);
    sl->addWidget(btnSearch);
    sl->addWidget(btnSearchCancel);
    pnlSearch->setVisible(false);
    // Return on a blank field does nothing and leaves the panel open. The Search button has no
    // such test and relies on the empty filter check in RunSearch.
    connect(edSearch, &QLineEdit::returnPressed, this, [this] {
        sg_Guard(kScreen, "edSearchKeyPress", [this] {
            if (!edSearch->text().trimmed().isEmpty())
                RunSearch();
        });
    });
    connect(btnSearch, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "btnSearchClick", [this] { RunSearch(); }); });
    connect(btnSearchCancel, &QPushButton::clicked, this, [this] { pnlSearch->setVisible(false); });

    // print panel
    pnlPrint = new QFrame(this);
    pnlPrint->setObjectName("pnlPrint");
    pnlPrint->setFrameShape(QFrame::StyledPanel);
    auto* printTitle = new QLabel(QStringLiteral("Print Vouchers"), pnlPrint);
    edFromNo = upperEdit(pnlPrint, "edFromNo");
    edToNo = upperEdit(pnlPrint, "edToNo");
    btnPrint = new QPushButton(QStringLiteral("&Print"), pnlPrint);
    btnPrint->setObjectName("btnPrint");
    btnPrintCancel = new QPushButton(QStringLiteral("&Cancel"), pnlPrint);
    btnPrintCancel->setObjectName("btnPrintCancel");
    auto* pf = new QFormLayout;
    pf->addRow(QStringLiteral("From Number"), edFromNo);
    pf->addRow(QStringLiteral("To Number"), edToNo);
    auto* pb = new QHBoxLayout;
    pb->addStretch();
    pb->addWidget(btnPrint);
    pb->addWidget(btnPrintCancel);
    auto* pl = new QVBoxLayout(pnlPrint);
    pl->addWidget(printTitle);
    pl->addLayout(pf);
    pl->addLayout(pb);
    pnlPrint->setVisible(false);
    // Return in the second number presses the Print button, so both ways run through the same
    // guarded handler.
    connect(edToNo, &QLineEdit::returnPressed, btnPrint, &QPushButton::click);
    connect(btnPrint, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "PrintVouchers", [this] { PrintVouchers(); }); });
    connect(btnPrintCancel, &QPushButton::clicked, this, [this] { pnlPrint->setVisible(false); });

    // The order of the panels fixes their index: 0 holds the screen name, 1 takes the messages of
    // the commands, 2 shows the number of rows. A panel inserted in front would shift the messages
    // and the count.
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 330);
    StatusBar->AddPanel(QString(), 200);
    grdVouchers->ShowRowsDisplayed(StatusBar, 2);

    // Both panels sit above the grid in the same layout. A hidden widget takes no room, so the
    // grid gets the full height until a panel is shown.
    auto* right = new QVBoxLayout;
    right->addWidget(pnlPrint);
    right->addWidget(pnlSearch);
    right->addWidget(grdVouchers, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(SideBar);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(980, 560);

    connect(grdVouchers, &TSysGrid::CurrentRowChanged, this, [this](int) { rowChanged(); });
    // Qt treats the main Return key and the keypad Enter key as two keys, so each needs a
    // shortcut. WidgetShortcut makes them work only while the grid view itself has the focus.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* enter = new QShortcut(key, grdVouchers->View());
        enter->setContext(Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this,
                [this] { sg_Guard(kScreen, "grdVouchersKeyPress", [this] { OpenDetails(2); }); });
    }
    connect(grdVouchers, &TSysGrid::RowDoubleClicked, this, [this](int) {
        sg_Guard(kScreen, "grdVouchersDblClick", [this] { OpenDetails(2); });
    });
}

// Qt sends a show event each time the screen becomes visible; m_shown lets the first one alone
// load the list.
void TfrmPOS930::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Set before the loading, so that a load that fails is not started again by the next show
    // event.
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] {
        // The offline till setting is read once, at the first showing. The command tests it again
        // when it runs.
        btnRangeOTL->setVisible(vch_OfflineTillsActive());
        BuildSearch();
    });
}

// Adds nothing to the base class: returning to the screen does not make this class read the list
// again.
void TfrmPOS930::Activated() { TQorScreen::Activated(); }

// Reads at most DisplayRows vouchers, narrowed by the filter, and replaces the grid's rows. The
// default empty filter gives the general list, so a caller that passes none also ends an earlier
// search. Row numbers taken before the call are no longer valid after it; callers that want their
// voucher back must look it up by RecID.
void TfrmPOS930::BuildSearch(const QString& filter)
{
    sg_SetCursor("BUSY");
    TQuery q(QStringLiteral("qryVouchers"), &qData->Corvane);
    q.SQL << vch_ListSQL(DisplayRows.toInt(), filter);
    try {
        q.Open();
    } catch (const EQorError& e) {
        // The cursor is reset before the message appears, because this path returns early and
        // would otherwise leave it busy.
        sg_SetCursor("RESET");
        // A query that was never opened is handed to the grid to take away the old rows, so the
        // list does not keep showing vouchers from before the failed read.
        TQuery empty(QStringLiteral("qryVouchers"), &qData->Corvane);
        grdVouchers->SetQuery(empty);
        sg_ShowError("999999", "SQL Error on Table: POSVouchers\r" + e.Message, kScreen, "BuildSearch");
        return;
    }
    // The rows are handed to the grid while the query is still open; closing comes after.
    grdVouchers->SetQuery(q);
    q.Close();
    sg_SetCursor("RESET");
    grdVouchers->View()->setFocus();
    // The hold caption must follow the row that is current after the reload, even when its number
    // equals the former one.
    rowChanged();
}

// Fits the caption of the hold button to the current row: status H offers the release, every other
// status offers the hold. HoldVoucher makes the same test, so the two must be changed together.
void TfrmPOS930::rowChanged()
{
    const bool held = grdVouchers->FieldText(QStringLiteral("Status")).trimmed() == QLatin1String("H");
    btnHold->setText(held ? QStringLiteral("UnHold Voucher") : QStringLiteral("Hold Voucher"));
}

// The label is more than a caption. RunSearch reads it back and passes it to vch_SearchFilter to
// tell which field is searched, so changing the text of a search button here means checking that
// function too.
void TfrmPOS930::ShowSearch(const QString& label)
{
    lblSearch->setText(label);
    edSearch->clear();
    pnlSearch->setVisible(true);
    edSearch->setFocus();
}

// Builds the filter from the label and the typed text. The panel closes in either case; an empty
// filter leaves the list on the screen as it is.
void TfrmPOS930::RunSearch()
{
    const QString filter = vch_SearchFilter(lblSearch->text(), edSearch->text());
    pnlSearch->setVisible(false);
    if (filter.isEmpty())
        return;
    BuildSearch(filter);
}

// Asks for the row limit through the INPUTBOX dialog set up in Register. The answer is free text,
// so vch_DisplayRows turns it into a number or gives a refusal; a refusal is shown and the limit
// in force stays.
void TfrmPOS930::AskDisplayRows()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("INPUTBOX");
    r.Fields = {{"xCaption", QStringLiteral("Number of Display Rows")},
                {"xPrompt", QStringLiteral("Enter the number of Rows to Display")},
                {"xDefault", QStringLiteral("1000")}};
    const TDialogAnswer a = dlg_Show(r);
    QString refusal;
    const int rows = vch_DisplayRows(a.Result, DisplayRows.toInt(), &refusal);
    if (!refusal.isEmpty()) {
        sg_ShowError("999999", refusal, kScreen, "acDisplayRowsExecute");
        return;
    }
    // An unchanged limit saves the query. With 1000 in force, an answer that yields 1000 returns
    // here and the rows and any search result remain.
    if (QString::number(rows) == DisplayRows)
        return;
    DisplayRows = QString::number(rows);
    BuildSearch();
}

// Shared path of hold, release and unpay. The current status decides first whether the action is
// allowed and which question is asked; only after a yes is the change made, by RecID. A refusal or
// a no leaves both the voucher and the list alone.
void TfrmPOS930::changeStatus(TVoucherAction action)
{
    const int row = grdVouchers->CurrentSourceRow();
    if (row < 0)
        return;
    const TStatusChange c = vch_StatusChange(action, grdVouchers->SourceText(row, QStringLiteral("Status")));
    if (!c.refusal.isEmpty()) {
        sg_StatusMessage("Warn", c.refusal, StatusBar, 1);
        return;
    }
    if (!sg_AskYesNo(QStringLiteral("Vouchers"), c.question))
        return;
    // The RecID is taken before the reload, since the row number may mean another voucher
    // afterwards.
    const int recID = grdVouchers->SourceText(row, QStringLiteral("RecID")).toInt();
    QString error;
    const TStatusResult result = vch_ChangeStatus(recID, action, error);
    if (result == TStatusResult::NotChanged)
        sg_StatusMessage("Warn", QStringLiteral("Cannot Update Voucher Status"), StatusBar, 1);
    else if (result == TStatusResult::Failed && !error.isEmpty())
        sg_ShowError("999999", error, kScreen, "acHoldExecute");
    // The list is read again after a failure as well, so the user sees the status now stored
    // rather than the one the decision was based on.
    BuildSearch();
    // Finds the voucher again by RecID. If it is not among the rows now read, for example because
    // of the row limit, the loop selects nothing.
    for (int r = 0; r < grdVouchers->Model()->SourceRowCount(); ++r)
        if (grdVouchers->SourceText(r, QStringLiteral("RecID")).toInt() == recID)
            grdVouchers->SetCurrentSourceRow(r);
}

// One command for both directions. With status H it asks for the release, otherwise for the hold;
// vch_StatusChange may still refuse the action for the status found.
void TfrmPOS930::HoldVoucher()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (!sfqor_CheckUserAccess(kPOS, 18, "Y"))
        return;
    const bool held = grdVouchers->FieldText(QStringLiteral("Status")).trimmed() == QLatin1String("H");
    changeStatus(held ? TVoucherAction::UnHold : TVoucherAction::Hold);
}

// Needs the same right as the hold and shares its whole path through changeStatus.
void TfrmPOS930::UnPayVoucher()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (!sfqor_CheckUserAccess(kPOS, 18, "Y"))
        return;
    changeStatus(TVoucherAction::UnPay);
}

// The print right is checked here, before the panel appears. Both ends start with the current
// voucher, so confirming without typing prints that single one.
void TfrmPOS930::ShowPrintPanel()
{
    if (!sfqor_CheckUserAccess(kPOS, 19, "Y"))
        return;
    const QString no = grdVouchers->FieldText(QStringLiteral("VoucherNo")).trimmed();
    edFromNo->setText(no);
    edToNo->setText(no);
    pnlPrint->setVisible(true);
    edFromNo->setFocus();
}

// Checks the range, asks, reads the whole range and only then prints, so a failed read prints
// nothing. The panel stays open after a refusal, a no or an error, which keeps the numbers for
// another try.
void TfrmPOS930::PrintVouchers()
{
    const QString refusal = vch_RangeRefusal(edFromNo->text(), edToNo->text());
    if (!refusal.isEmpty()) {
        sg_StatusMessage("Error", refusal, StatusBar, 1);
        return;
    }
    if (!sg_AskYesNo(QStringLiteral("Voucher Printing"), QStringLiteral("Print Selected Vouchers ?")))
        return;
    QList<TVoucherPrint> vouchers;
    QString error;
    if (!vch_ReadRange(edFromNo->text(), edToNo->text(), vouchers, error)) {
        sg_ShowError("999999", "SQL Error on Table: POSVOUCHERS :-\r" + error, kScreen, "PrintVouchers");
        return;
    }
    vch_PrintVouchers(vouchers);
    pnlPrint->setVisible(false);
}

// Sends the current voucher again after a confirmation. The setting is tested here too, because
// the button was shown or hidden only once at the start. A false result without an error text ends
// without a message.
void TfrmPOS930::RangeToOfflineTills()
{
    if (!vch_OfflineTillsActive())
        return;
    const QString no = grdVouchers->FieldText(QStringLiteral("VoucherNo")).trimmed();
    if (no.isEmpty())
        return;
    if (!sg_AskYesNo(QStringLiteral("Range Voucher to Offline Tills"), "Re-Range Voucher : " + no))
        return;
    QString error;
    if (!vch_RangeToOfflineTills(no, error)) {
        if (!error.isEmpty())
            sg_ShowError("999999", error, kScreen, "acRangeOTLExecute");
        return;
    }
    sg_StatusMessage("Msg", QStringLiteral("Voucher Ranged"), StatusBar, 1);
}

// Opens the details for update (mode 2, right 30) or delete (mode 3, right 31). The dialog gives
// back an empty answer, so this method cannot tell whether something was saved and always reads
// the list again.
void TfrmPOS930::OpenDetails(int mode)
{
    const int row = grdVouchers->CurrentSourceRow();
    if (row < 0)
        return;
    if (!sfqor_CheckUserAccess(kPOS, mode == 2 ? 30 : 31, "Y"))
        return;
    const int recID = grdVouchers->SourceText(row, QStringLiteral("RecID")).toInt();
    TDialogRequest r;
    r.Kind = QStringLiteral("POS930A");
    r.Fields = {{"xFunction", QString::number(mode)}, {"xRecID", QString::number(recID)}};
    dlg_Show(r);
    BuildSearch();
    // Returns to the same voucher after the reload. A deleted one is no longer found, and the loop
    // then leaves the selection as the grid set it.
    for (int i = 0; i < grdVouchers->Model()->SourceRowCount(); ++i)
        if (grdVouchers->SourceText(i, QStringLiteral("RecID")).toInt() == recID)
            grdVouchers->SetCurrentSourceRow(i);
}

// Closes one layer per call: the print panel first, then the search panel, then the screen. With
// both panels open it takes three presses of Esc to leave.
void TfrmPOS930::ExitScreen()
{
    if (pnlPrint->isVisible())
        pnlPrint->setVisible(false);
    else if (pnlSearch->isVisible())
        pnlSearch->setVisible(false);
    else
        close();
}

// The restore command also puts the row limit back to 1000 and drops the filter by reading the
// list again. Other commands go on to the grid.
void TfrmPOS930::CommandKey(int character)
{
    sg_Guard(kScreen, "FormKeyPress", [&] {
        if (character == sgrd::cmdGRIDRESTORE) {
            DisplayRows = QStringLiteral("1000");
            BuildSearch();
        } else {
            grdVouchers->ToolCommand(character);
        }
    });
}

// Makes the screen and the two dialogs it requests known by name. The POS930A kind and the
// INPUTBOX fields must match the names used in OpenDetails and AskDisplayRows.
void TfrmPOS930::Register()
{
    scr_Register(kScreen, [] { return new TfrmPOS930; });
    TfrmPOS930A::Register();
    // A one-line input box: answers the text typed, or the proposed text
    // when the user cancels.
    dlg_RegisterScreen(QStringLiteral("INPUTBOX"), [](const TDialogRequest& r) {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), r.field("xCaption"),
                                                   r.field("xPrompt"), QLineEdit::Normal, r.field("xDefault"), &ok);
        TDialogAnswer a;
        a.Result = ok ? text : r.field("xDefault");
        return a;
    });
}
