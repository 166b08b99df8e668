/*
 * Lists one branch's bank deposits for one date beside the cash office summary, and starts the
 * editor, the slip prints and the currency views from that list. Open leaves a date and a branch
 * behind in shared variables; FormShow picks both up on the first show and fills the screen. From
 * then on sBranch and the text in the date box are the state by which the summary and the list are
 * both read. Deleting, printing and viewing a split work on the grid's current row, and the return
 * from the editor reads summary and list again.
 */
#include "COF200.h"

#include "CofListGrid.h"
#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCofDeposits.h"
#include "SysCurrencySplit.h"
#include "SysFormParts.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysPrtCOFDeposits.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF200");

// The branch Open hands to the next list shown, taken once: a list opened
// from the menu is the session branch's.
QString openBranch;

// One column of the deposit grid. The field name is used twice: AddColumn gets it when the grid is
// built, and BuildGrid passes it to the refill.
struct TColumn {
    const char* field;
    const char* caption;
    int width;
    TGridColumnKind kind;
};
// Drives both the grid and the refill, so a column is added or moved here alone. RECID,
// DEPOSITSLIPNO, DEPOSITDATE and DEPOSITTIME are also read back by name for deleting, printing and
// the currency split; renaming one of them here breaks those actions.
const TColumn kColumns[] = {
    {"RECID", "RecID", 60, TGridColumnKind::Integer},
    {"CO", "CO", 40, TGridColumnKind::Text},
    {"BRANCH", "BRANCH", 50, TGridColumnKind::Text},
    {"COFTILLNO", "COFTILLNO", 60, TGridColumnKind::Text},
    {"DEPOSITDATE", "DEPOSITDATE", 80, TGridColumnKind::Text},
    {"DEPOSITTIME", "Dep.Time", 70, TGridColumnKind::Text},
    {"DEPOSITSLIPNO", "Slip Number", 90, TGridColumnKind::Text},
    {"REFERENCE", "Reference", 100, TGridColumnKind::Text},
    {"CASH", "Cash", 90, TGridColumnKind::Float},
    {"CHEQUES", "Cheques", 90, TGridColumnKind::Float},
    {"TENDER1AMOUNT", "Tender 1", 80, TGridColumnKind::Float},
    {"TENDER2AMOUNT", "Tender 2", 80, TGridColumnKind::Float},
    {"TENDER3AMOUNT", "Tender 3", 80, TGridColumnKind::Float},
    {"TENDER4AMOUNT", "Tender 4", 80, TGridColumnKind::Float},
    {"GLTrace", "GL.Trace No", 80, TGridColumnKind::Integer},
    {"CBDepDate", "Cash Book Dep.Date", 110, TGridColumnKind::Text},
    {"CBTxRef", "CashBook Ref.", 90, TGridColumnKind::Text},
    {"DTODATE", "Timestamp: Date", 90, TGridColumnKind::Text},
    {"DTOTIME", "Timestamp: Time", 90, TGridColumnKind::Text},
    {"DTOUSER", "Timestamp: User", 90, TGridColumnKind::Text},
    {"DTOMACID", "Timestamp: Machine", 110, TGridColumnKind::Text},
};

} // namespace

// Builds and wires the widgets but reads no data, since the branch and the date are not known
// before FormShow. m_rows is created in the initialiser list because the grid takes it as its
// source model further down.
TfrmCOF200::TfrmCOF200(QWidget* parent) : TQorScreen(kScreen, parent), m_rows(new QStandardItemModel(this))
{
    setObjectName("frmCOF200");
    setWindowTitle(QStringLiteral("Cash Office : Bank Deposits"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    // Pairs a routine name with each slot. The button and the function key of one action carry the
    // same name.
    const TSlotGuard guard(kScreen);
    btnNew = sg_SideBarButton(QStringLiteral("New Deposit"), "btnNew", "F2", this);
    btnDelete = sg_SideBarButton(QStringLiteral("Delete"), "btnDelete", "F3", this);
    btnPrintSlip = sg_SideBarButton(QStringLiteral("Print Slip"), "btnPrintSlip", "F5", this);
    btnPrintRecon = sg_SideBarButton(QStringLiteral("Print Recon"), "btnPrintRecon", "F6", this);
    btnCurrencyView = sg_SideBarButton(QStringLiteral("View Currency Split"), "btnCurrencyView", "F7", this);
    btnCurrencySummary = sg_SideBarButton(QStringLiteral("Currency Summary"), "btnCurrencySummary", "F8", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Deposits"), this));
    bar->addWidget(btnNew);
    bar->addWidget(btnDelete);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Slips"), this));
    bar->addWidget(btnPrintSlip);
    bar->addWidget(btnPrintRecon);
    // The header declares this as a plain QWidget, hence the cast back to QFrame to set the shape.
    // It is a member so that FormShow can hide it together with the two currency buttons.
    sepCurrency = new QFrame(this);
    static_cast<QFrame*>(sepCurrency)->setFrameShape(QFrame::HLine);
    bar->addWidget(sepCurrency);
    bar->addWidget(btnCurrencyView);
    bar->addWidget(btnCurrencySummary);
    bar->addSpacing(8);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(200);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    edDepositDate = new QLineEdit(this);
    edDepositDate->setObjectName("edDepositDate");
    edDepositDate->setFixedWidth(100);
    auto* summary = new QGroupBox(QStringLiteral("Cash Office"), this);
    auto* sg = new QGridLayout(summary);
    // Puts the caption in the given column and its box one to the right: edAvailable, at row 2 and
    // column 2, has its label in column 2 and its box in column 3. Typing is off because the
    // figures come from GetMasterTillValues.
    const auto box = [&](const QString& caption, const char* name, int row, int col) {
        sg->addWidget(new QLabel(caption, summary), row, col);
        auto* b = new TAmountBox(summary);
        b->setObjectName(name);
        b->SetTyping(false);
        sg->addWidget(b, row, col + 1);
        return b;
    };
    edCash = box(QStringLiteral("Cash"), "edCash", 0, 0);
    edCheques = box(QStringLiteral("Cheques"), "edCheques", 1, 0);
    edTillTotal = box(QStringLiteral("Till Total"), "edTillTotal", 2, 0);
    edDeposits = box(QStringLiteral("Less : Deposits"), "edDeposits", 0, 2);
    edPayOuts = box(QStringLiteral("Less : Payouts"), "edPayOuts", 1, 2);
    edAvailable = box(QStringLiteral("Available for Deposit"), "edAvailable", 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Deposit Date"), this));
    top->addWidget(edDepositDate);
    top->addWidget(summary);
    top->addStretch();

    grdDeposits = new TSysGrid(this);
    grdDeposits->setObjectName("grdDeposits");
    grdDeposits->ScreenID = kScreen;
    grdDeposits->ExportName = kScreen;
    grdDeposits->PrintTitle = QStringLiteral("COF200 - Bank Deposits");
    for (const TColumn& c : kColumns)
        grdDeposits->AddColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption), c.width, c.kind);
    grdDeposits->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 330);
    StatusBar->AddPanel(windowTitle(), 200);

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(grdDeposits, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1150, 520);

    connect(btnNew, &QToolButton::clicked, this, guard("acNewExecute", [this] { NewDeposit(); }));
    connect(btnDelete, &QToolButton::clicked, this, guard("acDeleteExecute", [this] { DeleteDeposit(); }));
    connect(btnPrintSlip, &QToolButton::clicked, this, guard("acPrintSlipExecute", [this] { PrintSlip(); }));
    connect(btnPrintRecon, &QToolButton::clicked, this, guard("acPrintReconExecute", [this] { PrintRecon(); }));
    connect(btnCurrencyView, &QToolButton::clicked, this, guard("acCCYViewExecute", [this] { ViewCurrencySplit(); }));
    connect(btnCurrencySummary, &QToolButton::clicked, this,
            guard("acCCYSummaryExecute", [this] { ViewCurrencySummary(); }));
    connect(btnExit, &QToolButton::clicked, this, [this] { close(); });
    // textEdited follows the user's typing and not setText, so filling the box in FormShow starts
    // no reload. Each keystroke does start one, which means both reads also run with a half-typed
    // date.
    connect(edDepositDate, &QLineEdit::textEdited, this, guard("edDepositDateKeyPress", [this] { Reload(); }));
    // Enter reads again even when the text has not changed.
    connect(edDepositDate, &QLineEdit::returnPressed, this, guard("edDepositDateKeyPress", [this] { Reload(); }));
    til_Key(this, kScreen, QKeySequence(Qt::Key_F2), "acNewExecute", [this] { NewDeposit(); });
    til_Key(this, kScreen, QKeySequence(Qt::Key_F3), "acDeleteExecute", [this] { DeleteDeposit(); });
    til_Key(this, kScreen, QKeySequence(Qt::Key_F5), "acPrintSlipExecute", [this] { PrintSlip(); });
    til_Key(this, kScreen, QKeySequence(Qt::Key_F6), "acPrintReconExecute", [this] { PrintRecon(); });
}

// Qt sends a show event each time the window is shown again. m_shown limits the fill to the first
// one, so later shows keep the date, the branch and the rows as they were.
void TfrmCOF200::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmCOF200::FormShow()
{
    // Set before the work starts, so a show event arriving in the middle, or a failure further
    // down, does not start the fill a second time.
    m_shown = true;
    const bool split = ccy_SplitActive();
    for (QWidget* w : {static_cast<QWidget*>(btnCurrencyView), static_cast<QWidget*>(btnCurrencySummary)}) {
        w->setVisible(split);
        w->setEnabled(split);
    }
    sepCurrency->setVisible(split);
    // Open leaves the date in this shared slot. It has to be read before the return values are
    // cleared below.
    const QString given = xRetStr[1].trimmed();
    edDepositDate->setText(given.isEmpty() ? sg_GetDate(0) : given);
    sBranch = openBranch.trimmed().isEmpty() ? xBranch : openBranch.trimmed();
    openBranch.clear();
    sg_ClearReturnValues(QString());
    // The setText above triggers neither of these, and both need sBranch and the date box in
    // place.
    GetMasterTillValues();
    BuildGrid();
}

void TfrmCOF200::GetMasterTillValues()
{
    // The six figures come from one read and are copied as they are, with no arithmetic here.
    // After a failed read the boxes keep their former figures, and the callers still go on to
    // BuildGrid.
    const TDepositSummary s = dep_ReadSummary(sBranch, edDepositDate->text().trimmed());
    if (!s.error.isEmpty()) {
        sg_ShowError("999999", "SQL Error on Table: PosCOFControl :-\r" + s.error, kScreen, "GetMasterTillValues");
        return;
    }
    // A day without a control row shows nothing held rather than another
    // day's figures.
    edCash->SetAmount(s.cash);
    edCheques->SetAmount(s.cheques);
    edDeposits->SetAmount(s.deposits);
    edPayOuts->SetAmount(s.payouts);
    edTillTotal->SetAmount(s.tillTotal);
    edAvailable->SetAmount(s.available);
}

void TfrmCOF200::BuildGrid()
{
    // The list takes the same branch and date text as the summary, so grid and boxes describe the
    // same day. The field names are gathered in kColumns order, the order in which the grid got
    // its columns.
    QStringList fields;
    for (const TColumn& c : kColumns)
        fields << QString::fromLatin1(c.field);
    cof_RefillList(grdDeposits, m_rows, QStringLiteral("qryDeposits"), dep_ListSQL(sBranch, edDepositDate->text().trimmed()), fields, QStringLiteral("POSCOFDeposits"), kScreen);
}

void TfrmCOF200::Reload()
{
    GetMasterTillValues();
    BuildGrid();
}

// Runs the deposit editor and refreshes once it closes. The function is 1 for a new deposit and 3
// for a deletion; recID is 0 when there is no record yet. Values travel as text: deleting record
// 57 sends "3" and "57", and TfrmCOF201::Register turns them back into integers.
void TfrmCOF200::openEditor(int function, int recID)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("COF201");
    r.Fields.insert("xFunction", QString::number(function));
    r.Fields.insert("xRecID", QString::number(recID));
    r.Fields.insert("xDepositDate", edDepositDate->text().trimmed());
    r.Fields.insert("xBranch", sBranch);
    // Comes back after the editor has closed, as its handler runs exec. The answer is not looked
    // at, so a cancelled edit refreshes as well.
    dlg_Show(r);
    // The summary follows every save and deletion.
    GetMasterTillValues();
    // The refill replaces the rows, so the deposit is sought afterwards by RECID and not by its
    // old row number. A new deposit passes 0 and skips the search.
    BuildGrid();
    if (recID > 0)
        til_SeekRow(grdDeposits, "RECID", QString::number(recID));
}

void TfrmCOF200::NewDeposit() { openEditor(1, 0); }

// Ends quietly without a current row (a negative number) or when the check of right COF 31 against
// "Y" fails. Nothing is deleted here: the editor opens in function 3 and asks its own question
// first.
void TfrmCOF200::DeleteDeposit()
{
    const int row = grdDeposits->CurrentSourceRow();
    if (row < 0)
        return;
    if (!sfqor_CheckUserAccess(QStringLiteral("COF"), 31, QStringLiteral("Y")))
        return;
    openEditor(3, grdDeposits->SourceText(row, "RECID").toInt());
}

void TfrmCOF200::PrintSlip()
{
    const int row = grdDeposits->CurrentSourceRow();
    if (row < 0)
        return;
    if (!sg_AskYesNo(QStringLiteral("Bank Deposits"), QStringLiteral("Print Deposit Slip ?")))
        return;
    // The print routine takes no arguments, so slip number, date, time and branch are handed over
    // in these four shared variables. Set all four before each call; one left out would still hold
    // the value of an earlier print.
    sdDepositSlipNo = grdDeposits->SourceText(row, "DEPOSITSLIPNO");
    sdDepositDate = grdDeposits->SourceText(row, "DEPOSITDATE");
    sdDepositTime = grdDeposits->SourceText(row, "DEPOSITTIME");
    sdDepositBranch = sBranch;
    sd_PrintDepositslip();
}

void TfrmCOF200::PrintRecon()
{
    const int row = grdDeposits->CurrentSourceRow();
    if (row < 0)
        return;
    if (!sg_AskYesNo(QStringLiteral("Bank Deposits"), QStringLiteral("Print Recon Slip ?")))
        return;
    // The recon finds the branch's previous deposit by its stamp.
    sdDepositSlipNo = grdDeposits->SourceText(row, "DEPOSITSLIPNO");
    sdDepositDate = grdDeposits->SourceText(row, "DEPOSITDATE");
    sdDepositTime = grdDeposits->SourceText(row, "DEPOSITTIME");
    // The branch is the screen's and not the row's BRANCH column. The list was read for sBranch,
    // so the two belong together.
    sdDepositBranch = sBranch;
    sd_PrintReconslip();
}

// Shows the split of one deposit, identified by slip number, date and time under the type COFDEP.
// The split setting is tested here as well as in FormShow, so the method does not depend on its
// button being hidden.
void TfrmCOF200::ViewCurrencySplit()
{
    const int row = grdDeposits->CurrentSourceRow();
    if (row < 0 || !ccy_SplitActive())
        return;
    TSplitViewInput in;
    in.view = TSplitView::COF920;
    in.branch = sBranch;
    in.txTp = QStringLiteral("COFDEP");
    in.docNo = grdDeposits->SourceText(row, "DEPOSITSLIPNO");
    in.tranDate = grdDeposits->SourceText(row, "DEPOSITDATE");
    in.tranTime = grdDeposits->SourceText(row, "DEPOSITTIME");
    ccy_ShowView(in);
}

// Opens the same view for a whole day: the date comes from the date box, summary is set, and docNo
// and tranTime keep their defaults. A current row is required although its values are not used, so
// an empty list opens nothing.
void TfrmCOF200::ViewCurrencySummary()
{
    if (grdDeposits->CurrentSourceRow() < 0 || !ccy_SplitActive())
        return;
    TSplitViewInput in;
    in.view = TSplitView::COF920;
    in.branch = sBranch;
    in.txTp = QStringLiteral("COFDEP");
    in.tranDate = edDepositDate->text().trimmed();
    in.summary = true;
    ccy_ShowView(in);
}

void TfrmCOF200::CommandKey(int character)
{
    // Reload is handed over as the refresh, so that the summary is renewed along with the rows.
    til_GridCommand(grdDeposits, character, [this] { Reload(); });
}

// The date is stored after the clearing call, and both values must be in place before the form is
// opened, because FormShow takes them on the first show.
void TfrmCOF200::Open(const QString& date, const QString& branch)
{
    sg_ClearReturnValues(QString());
    xRetStr[1] = date;
    openBranch = branch;
    smdi_OpenForm(kScreen, true, QString());
}

void TfrmCOF200::Register()
{
    scr_Register(kScreen, [] { return new TfrmCOF200; });
}
