/*
 * Lists one branch's payouts for one date and lets the user step through dates, open a payout,
 * print its slip again or see its currency split. Prepare, called directly or through Open, leaves
 * a date, branch and group in file-level strings, and FormShow of the next list moves them into
 * the date box, sBranch and sGLAcNo. From then on those three decide what BuildGrid reads. The row
 * actions take their values from the grid's current source row and do nothing when there is none.
 */
#include "COF120.h"

#include "CofGridParts.h"

#include "CofListGrid.h"
#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCofPayouts.h"
#include "SysCurrencySplit.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysPrtCOFPayOuts.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF120");

// The date, branch and group Open hands to the next list shown, taken once:
// a list opened from the menu is the session branch's on the business date.
QString openDate, openBranch, openGroup;

// One grid column. The field name does double duty: it is the column's name in the grid and the
// name BuildGrid asks the query for.
struct TColumn {
    const char* field;
    const char* caption;
    int width;
    TGridColumnKind kind;
};
// The order here is the order on screen. SourceText calls further down look up RECID, COFTILLNO,
// DOCNO, TXTP, GLACNO, PAYDATE and PAYTIME by these spellings, so a renamed field must be changed
// there too.
const TColumn kColumns[] = {
    {"RECID", "RecID", 60, TGridColumnKind::Integer},
    {"CO", "Comp", 40, TGridColumnKind::Text},
    {"BRANCH", "Branch", 50, TGridColumnKind::Text},
    {"COFTILLNO", "COF TillNo", 70, TGridColumnKind::Text},
    {"DOCNO", "Payout No.", 80, TGridColumnKind::Text},
    {"TXTP", "TxTp", 60, TGridColumnKind::Text},
    {"PAYOUTCODE", "Payout Code", 80, TGridColumnKind::Text},
    {"Description", "Payout Description", 150, TGridColumnKind::Text},
    {"PAYDATE", "Date", 80, TGridColumnKind::Text},
    {"PAYTIME", "Time", 65, TGridColumnKind::Text},
    {"PAYEE", "Payee", 140, TGridColumnKind::Text},
    {"DETAILS", "Details", 140, TGridColumnKind::Text},
    {"AMOUNT", "Amount", 90, TGridColumnKind::Float},
    {"REFERENCE", "Reference", 90, TGridColumnKind::Text},
    {"SUPERVISOR", "Manager", 90, TGridColumnKind::Text},
    {"VATAMOUNT", "VAT Amount", 80, TGridColumnKind::Float},
    {"GLACNO", "GLACNO", 70, TGridColumnKind::Text},
    {"SAPGLACNO", "SAPGLACNO", 90, TGridColumnKind::Text},
    {"DTODATE", "DTODATE", 80, TGridColumnKind::Text},
    {"DTOTIME", "DTOTIME", 70, TGridColumnKind::Text},
    {"DTOUSER", "DTOUSER", 70, TGridColumnKind::Text},
    {"DTOMACID", "DTOMACID", 90, TGridColumnKind::Text},
};


} // namespace

TfrmCOF120::TfrmCOF120(QWidget* parent) : TQorScreen(kScreen, parent), m_rows(new QStandardItemModel(this))
{
    setObjectName("frmCOF120");
    setWindowTitle(QStringLiteral("View Management Payments/Refunds"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    const TSlotGuard guard(kScreen);
    btnView = sg_SideBarButton(QStringLiteral("View/Update"), "btnView", "Enter", this);
    btnRePrint = sg_SideBarButton(QStringLiteral("Re-Print Slip"), "btnRePrint", "F5", this);
    btnNextDate = sg_SideBarButton(QStringLiteral("Next Date"), "btnNextDate", "F12", this);
    btnPrevDate = sg_SideBarButton(QStringLiteral("Prev.Date"), "btnPrevDate", "F11", this);
    btnCurrencyView = sg_SideBarButton(QStringLiteral("Split Currency View"), "btnCurrencyView", "F7", this);
    btnCurrencySummary = sg_SideBarButton(QStringLiteral("Split Currency Summary"), "btnCurrencySummary", "F8", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Payouts"), this));
    bar->addWidget(btnView);
    bar->addWidget(btnRePrint);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Date"), this));
    bar->addWidget(btnNextDate);
    bar->addWidget(btnPrevDate);
    // Kept as a member so that FormShow can hide the line together with the two currency buttons
    // below it.
    sepCurrency = new QFrame(this);
    static_cast<QFrame*>(sepCurrency)->setFrameShape(QFrame::HLine);
    bar->addWidget(sepCurrency);
    bar->addWidget(btnCurrencyView);
    bar->addWidget(btnCurrencySummary);
    bar->addSpacing(8);
    bar->addWidget(btnExit);
    bar->addStretch();
    lblLegend = new QLabel(QStringLiteral("Returns/Refunds"), this);
    lblLegend->setObjectName("lblLegend");
    lblLegend->setStyleSheet(QStringLiteral("background: #ffff00; color: black; border: 1px solid #b0b0b0; "
                                            "padding: 2px;"));
    bar->addWidget(lblLegend);
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(210);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    edPayoutDate = new QLineEdit(this);
    edPayoutDate->setObjectName("edPayoutDate");
    edPayoutDate->setFixedWidth(100);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Payout Date"), this));
    top->addWidget(edPayoutDate);
    top->addStretch();

    grdPayouts = new TSysGrid(this);
    grdPayouts->setObjectName("grdPayouts");
    grdPayouts->ScreenID = kScreen;
    grdPayouts->ExportName = kScreen;
    grdPayouts->PrintTitle = QStringLiteral("COF120 - Management Payouts");
    for (const TColumn& c : kColumns)
        grdPayouts->AddColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption), c.width, c.kind);
    grdPayouts->SetSourceModel(m_rows);
    // The predicate receives a source row number, the numbering SourceText expects, so it needs no
    // conversion.
    cof_HighlightRows(grdPayouts, [this](int r) { return Highlighted(r); });

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 330);
    StatusBar->AddPanel(windowTitle(), 250);

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(grdPayouts, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1150, 520);

    connect(btnView, &QToolButton::clicked, this, guard("acViewExecute", [this] { ViewUpdate(); }));
    connect(grdPayouts, &TSysGrid::RowDoubleClicked, this, guard("grdDblClick", [this] { ViewUpdate(); }));
    connect(btnRePrint, &QToolButton::clicked, this, guard("acRePrintExecute", [this] { RePrintSlip(); }));
    connect(btnNextDate, &QToolButton::clicked, this, guard("acNextDateExecute", [this] { StepDate(1); }));
    connect(btnPrevDate, &QToolButton::clicked, this, guard("acPrevDateExecute", [this] { StepDate(-1); }));
    connect(btnCurrencyView, &QToolButton::clicked, this, guard("acCCYViewExecute", [this] { ViewCurrencySplit(); }));
    connect(btnCurrencySummary, &QToolButton::clicked, this,
            guard("acCCYSummaryExecute", [this] { ViewCurrencySummary(); }));
    connect(btnExit, &QToolButton::clicked, this, [this] { close(); });
    // Typing a date loads nothing by itself; the list follows when Return is pressed in the box.
    connect(edPayoutDate, &QLineEdit::returnPressed, this, guard("edPayoutDateKeyPress", [this] { BuildGrid(); }));
    // Registered on the grid and not on the form, because Return in the date box has to reload the
    // list and not open a payout.
    til_Key(grdPayouts, kScreen, QKeySequence(Qt::Key_Return), "acViewExecute", [this] { ViewUpdate(); });
    til_Key(this, kScreen, QKeySequence(Qt::Key_F5), "acRePrintExecute", [this] { RePrintSlip(); });
    til_Key(this, kScreen, QKeySequence(Qt::Key_F11), "acPrevDateExecute", [this] { StepDate(-1); });
    til_Key(this, kScreen, QKeySequence(Qt::Key_F12), "acNextDateExecute", [this] { StepDate(1); });
}

void TfrmCOF120::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    // FormShow sets the flag as its first step, so calling it directly also counts as the first
    // showing.
    if (m_shown)
        return;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// Must run after the constructor and before any other action, since it gives sBranch, sGLAcNo and
// the date their starting values.
void TfrmCOF120::FormShow()
{
    m_shown = true;
    const QString date = openDate.trimmed();
    // Each value handed over has its own fallback. With only a branch given, the list shows that
    // branch on the date from sg_GetDate(0); with only a date, it shows the session's branch on
    // that date. A blank group stays blank.
    edPayoutDate->setText(date.isEmpty() ? sg_GetDate(0) : date);
    sBranch = openBranch.trimmed().isEmpty() ? xBranch : openBranch.trimmed();
    sGLAcNo = openGroup.trimmed();
    openDate.clear();
    openBranch.clear();
    openGroup.clear();
    if (!xOpenFormTitle.trimmed().isEmpty())
        setWindowTitle(xOpenFormTitle);
    // Without split currency the buttons and their separator disappear. The view methods test the
    // setting again, so they do not depend on the buttons being hidden.
    const bool split = ccy_SplitActive();
    for (QToolButton* b : {btnCurrencyView, btnCurrencySummary}) {
        b->setVisible(split);
        b->setEnabled(split);
    }
    sepCurrency->setVisible(split);
    // Comes last because the query is built from the date, branch and group set above.
    BuildGrid();
}

// Takes its field list from kColumns on each call, so a column added to that table is both shown
// and loaded. The date goes into the query trimmed but otherwise as typed.
void TfrmCOF120::BuildGrid()
{
    QStringList fields;
    for (const TColumn& c : kColumns)
        fields << QString::fromLatin1(c.field);
    cof_RefillList(grdPayouts, m_rows, QStringLiteral("qryPayouts"), cpo_ListSQL(sBranch, edPayoutDate->text().trimmed(), sGLAcNo), fields, QStringLiteral("POSCOFPAYOUTS"), kScreen);
}

// The group account alone decides: the amount and the transaction type play no part in whether a
// row counts as a return.
bool TfrmCOF120::Highlighted(int sourceRow) const
{
    return cpo_IsReturn(grdPayouts->SourceText(sourceRow, "GLACNO"));
}

// Opens the current payout in COF120A and reloads afterwards whatever the dialog answered, because
// the payout may have been updated there.
void TfrmCOF120::ViewUpdate()
{
    const int row = grdPayouts->CurrentSourceRow();
    if (row < 0)
        return;
    // Held by value for the seek at the end: the reload replaces the rows, and the payout may then
    // stand at another position.
    const QString recID = grdPayouts->SourceText(row, "RECID");
    TDialogRequest r;
    r.Kind = QStringLiteral("COF120A");
    r.Fields.insert("xRecID", recID);
    // The dialog gets by with the record number alone; the key of the currency split is added only
    // when splitting is in use.
    if (ccy_SplitActive()) {
        r.Fields.insert("xBranch", sBranch);
        r.Fields.insert("xCOFTillNo", grdPayouts->SourceText(row, "COFTILLNO"));
        r.Fields.insert("xDocNo", grdPayouts->SourceText(row, "DOCNO"));
        const QString txTp = grdPayouts->SourceText(row, "TXTP").trimmed();
        // Payouts of type POSCOP are passed under their group account, others under their own
        // type. A row with TXTP POSCOP and GLACNO 4100 sends 4100, while one with TXTP ABC sends
        // ABC. The trim above matters, as a padded type would miss the comparison.
        r.Fields.insert("xTxTp", txTp == "POSCOP" ? grdPayouts->SourceText(row, "GLACNO") : txTp);
    }
    dlg_Show(r);
    BuildGrid();
    til_SeekRow(grdPayouts, "RECID", recID);
}

void TfrmCOF120::RePrintSlip()
{
    // Checked before the question, so an empty list does not ask about a slip it cannot name.
    const int row = grdPayouts->CurrentSourceRow();
    if (row < 0)
        return;
    if (!sg_AskYesNo(QStringLiteral("Management Payouts"), QStringLiteral("Print Payout Slip?")))
        return;
    // The print routine takes no arguments, so the document number and the title must be in these
    // variables before it is called. The title depends on the row's group account.
    smpDocNo = grdPayouts->SourceText(row, "DOCNO");
    smpTitle = cpo_SlipTitle(grdPayouts->SourceText(row, "GLACNO"));
    smp_PrintPayOutSlip();
}

// Moves the date box by the given number of days, 1 for next and -1 for previous, and reloads.
void TfrmCOF120::StepDate(int days)
{
    QDate d = QDate::fromString(edPayoutDate->text().trimmed(), QStringLiteral("yyyy/MM/dd"));
    // Text that is not a date in this exact format is replaced by the date from sg_GetDate(0)
    // before stepping, so Next Date on an empty box gives the day after that one.
    if (!d.isValid())
        d = QDate::fromString(sg_GetDate(0), QStringLiteral("yyyy/MM/dd"));
    // addDays carries over month and year ends: one day after the last of December is the first of
    // January. The result is written in the format parsed above, so the next step can read it.
    edPayoutDate->setText(d.addDays(days).toString(QStringLiteral("yyyy/MM/dd")));
    BuildGrid();
}

// Shows the split of the current payout alone. The till, document number, date and time come from
// the row, the branch from the list.
void TfrmCOF120::ViewCurrencySplit()
{
    const int row = grdPayouts->CurrentSourceRow();
    if (row < 0 || !ccy_SplitActive())
        return;
    TSplitViewInput in;
    in.view = TSplitView::COF120B;
    in.branch = sBranch;
    in.tillNo = grdPayouts->SourceText(row, "COFTILLNO");
    in.txTp = grdPayouts->SourceText(row, "GLACNO");
    in.docNo = grdPayouts->SourceText(row, "DOCNO");
    in.tranDate = grdPayouts->SourceText(row, "PAYDATE");
    in.tranTime = grdPayouts->SourceText(row, "PAYTIME");
    ccy_ShowView(in);
}

// Totals for what the list covers, so branch, group and date come from the list's own settings.
// The current row only has to exist, as a sign that there is something to add up; none of its
// values are used.
void TfrmCOF120::ViewCurrencySummary()
{
    if (grdPayouts->CurrentSourceRow() < 0 || !ccy_SplitActive())
        return;
    TSplitViewInput in;
    in.view = TSplitView::COF120B;
    in.branch = sBranch;
    in.txTp = sGLAcNo;
    in.tranDate = edPayoutDate->text().trimmed();
    // This flag sets the totals apart from the single-payout view, which uses the same TSplitView
    // value.
    in.summary = true;
    ccy_ShowView(in);
}

void TfrmCOF120::CommandKey(int character)
{
    // The grid commands get BuildGrid as their way to reload, so a refresh from there keeps the
    // chosen date, branch and group.
    til_GridCommand(grdPayouts, character, [this] { BuildGrid(); });
}

// Opens the list for a given date, branch and group under its own title. The form is opened last,
// because FormShow reads the handed-over values and the title during the first showing.
void TfrmCOF120::Open(const QString& date, const QString& branch, const QString& group, const QString& title)
{
    sg_ClearReturnValues(QString());
    Prepare(date, branch, group);
    xOpenFormTitle = title;
    smdi_OpenForm(kScreen, true, QStringLiteral("L"));
}

// Only stores the values; nothing is shown or read yet. A second call before a list is shown
// replaces all three, and a blank one selects FormShow's fallback.
void TfrmCOF120::Prepare(const QString& date, const QString& branch, const QString& group)
{
    openDate = date;
    openBranch = branch;
    openGroup = group;
}

void TfrmCOF120::Register()
{
    // The factory makes a new list for each call, with its own model and its own date, branch and
    // group.
    scr_Register(kScreen, [] { return new TfrmCOF120; });
}
