/*
 * Lists the till disbursements of one branch and date in a grid. Open leaves the date in
 * xRetStr[1] and the branch in openBranch; the first showing of the window runs FormShow, which
 * takes both, decides which buttons apply and calls BuildGrid to read the rows. Enter in the date
 * box and the grid restore command fill the list again through the same BuildGrid. The currency
 * views start from the list's branch and selection, while sending to head office reads the payouts
 * afresh from the database.
 */
#include "COF130.h"

#include "CofGridParts.h"

#include "CofListGrid.h"
#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCofPayouts.h"
#include "SysCurrencySplit.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF130");

// The branch Open hands to the next list shown, taken once: a list opened
// from the menu is the session branch's.
QString openBranch;

// One column of the list. The same table gives the grid its columns and BuildGrid its field names,
// so a column is added or moved in one place.
struct TColumn {
    const char* field;
    const char* caption;
    int width;
    TGridColumnKind kind;
};
// The order here is both the order on screen and the order in which the fields are filled. The
// field names are also used as keys by SourceText in Highlighted and ViewCurrencySplit, so a
// renamed field must be changed there too.
const TColumn kColumns[] = {
    {"TillNo", "Till No.", 60, TGridColumnKind::Text},
    {"DocNo", "Doc No.", 110, TGridColumnKind::Text},
    {"TxTp", "Type", 60, TGridColumnKind::Text},
    {"PayoutCode", "Payout Code", 90, TGridColumnKind::Text},
    {"Payee", "Pay To", 150, TGridColumnKind::Text},
    {"Details", "Payment Details", 160, TGridColumnKind::Text},
    {"Amount", "Amount Paid", 100, TGridColumnKind::Float},
    {"VATAmount", "VATAmount", 90, TGridColumnKind::Float},
    {"Reference", "Reference", 90, TGridColumnKind::Text},
    {"Paytime", "Paytime", 70, TGridColumnKind::Text},
    {"CashupNo", "CashupNo", 70, TGridColumnKind::Integer},
    {"PayDate", "PayDate", 80, TGridColumnKind::Text},
};


} // namespace

// Lays out the window and connects it, but reads no data; the branch and date are not known until
// FormShow.
TfrmCOF130::TfrmCOF130(QWidget* parent) : TQorScreen(kScreen, parent), m_rows(new QStandardItemModel(this))
{
    setObjectName("frmCOF130");
    setWindowTitle(QStringLiteral("View Till Disbursements"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    // Wraps the actions connected below, each under the name given with it. Exit is connected
    // plainly, as it only closes the window.
    const TSlotGuard guard(kScreen);
    btnCurrencyView = sg_SideBarButton(QStringLiteral("View Currency Split"), "btnCurrencyView", "F7", this);
    btnCurrencySummary = sg_SideBarButton(QStringLiteral("Currency Summary"), "btnCurrencySummary", "F8", this);
    btnRePrint = sg_SideBarButton(QStringLiteral("Re-Print Slip"), "btnRePrint", "F5", this);
    btnReTransmit = sg_SideBarButton(QStringLiteral("Re-Transmit All to HO"), "btnReTransmit", "F9", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Disbursements"), this));
    bar->addWidget(btnRePrint);
    bar->addWidget(btnReTransmit);
    sepCurrency = new QFrame(this);
    static_cast<QFrame*>(sepCurrency)->setFrameShape(QFrame::HLine);
    bar->addWidget(sepCurrency);
    bar->addWidget(btnCurrencyView);
    bar->addWidget(btnCurrencySummary);
    bar->addSpacing(8);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* legend = new QLabel(QStringLiteral("Replenishments"), this);
    legend->setStyleSheet(QStringLiteral("background: #ffff00; color: black; border: 1px solid #b0b0b0; padding: 2px;"));
    bar->addWidget(legend);
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(210);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    edPayDate = new QLineEdit(this);
    edPayDate->setObjectName("edPayDate");
    edPayDate->setFixedWidth(100);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Payout Date"), this));
    top->addWidget(edPayDate);
    top->addStretch();

    grdPayouts = new TSysGrid(this);
    grdPayouts->setObjectName("grdPayouts");
    grdPayouts->ScreenID = kScreen;
    grdPayouts->ExportName = kScreen;
    grdPayouts->PrintTitle = kScreen + " - " + windowTitle();
    // The last argument is false for CashupNo and PayDate alone. Both must stay in the table even
    // so, because ViewCurrencySplit reads them from the selected row.
    for (const TColumn& c : kColumns)
        grdPayouts->AddColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption), c.width, c.kind,
                              QByteArray(c.field) != "CashupNo" && QByteArray(c.field) != "PayDate");
    grdPayouts->SetSourceModel(m_rows);
    // The test is given a source row, the same numbering that SourceText expects, not a position
    // in the grid.
    cof_HighlightRows(grdPayouts, [this](int r) { return Highlighted(r); });

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 330);
    StatusBar->AddPanel(windowTitle(), 200);

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(grdPayouts, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1100, 500);

    connect(btnCurrencyView, &QToolButton::clicked, this, guard("acCCYViewExecute", [this] { ViewCurrencySplit(); }));
    connect(btnCurrencySummary, &QToolButton::clicked, this,
            guard("acCCYSummaryExecute", [this] { ViewCurrencySummary(); }));
    connect(btnReTransmit, &QToolButton::clicked, this, guard("btnReTransmit", [this] { btnReTransmitClick(); }));
    connect(btnExit, &QToolButton::clicked, this, [this] { close(); });
    connect(edPayDate, &QLineEdit::returnPressed, this, guard("edPayDateKeyPress", [this] { BuildGrid(); }));
}

// Qt can send a show event more than once for a window, for instance when it is restored after
// being minimised. Only the first may run FormShow, or the date the user has typed since would be
// overwritten.
void TfrmCOF130::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmCOF130::FormShow()
{
    // Set before the rest, so a failure further down does not make the next show event start all
    // over again.
    m_shown = true;
    const bool split = ccy_SplitActive();
    // Without the currency split, both buttons and the line above them disappear together.
    for (QToolButton* b : {btnCurrencyView, btnCurrencySummary}) {
        b->setVisible(split);
        b->setEnabled(split);
    }
    sepCurrency->setVisible(split);
    // A blank date falls back to sg_GetDate(0), so the date box is never left empty by a list
    // opened without one.
    const QString date = xRetStr[1].trimmed();
    edPayDate->setText(date.isEmpty() ? sg_GetDate(0) : date);
    // A blank openBranch means the session's branch. With session branch "012", Open(date, " 014
    // ") lists "014", and Open(date) lists "012". The value is cleared right after, so it serves
    // one list only.
    sBranch = openBranch.trimmed().isEmpty() ? xBranch : openBranch.trimmed();
    openBranch.clear();
    // A trading branch sends its own disbursements to head office again.
    const bool trading = xBranchType.trimmed() == QLatin1String("S") && sBranch == xBranch;
    // Both conditions are needed: a branch of type "S" that looks at another branch's list does
    // not get the button. The test is repeated in btnReTransmitClick.
    btnReTransmit->setVisible(trading);
    btnReTransmit->setEnabled(trading);
    BuildGrid();
}

// Fills the list for sBranch and the date now in the box. The field names are taken from kColumns
// in order, so they match the columns the constructor added.
void TfrmCOF130::BuildGrid()
{
    QStringList fields;
    for (const TColumn& c : kColumns)
        fields << QString::fromLatin1(c.field);
    cof_RefillList(grdPayouts, m_rows, QStringLiteral("qryTillPayouts"), tdb_ListSQL(sBranch, edPayDate->text().trimmed()), fields, QStringLiteral("POSPayOuts"), kScreen);
}

// Decides by the row's transaction type, not by the sign of its amount.
bool TfrmCOF130::Highlighted(int sourceRow) const
{
    return tdb_IsReplenishment(grdPayouts->SourceText(sourceRow, "TxTp"));
}

// Opens the split of the selected payout. Every key but the branch comes from the row itself, the
// date too, so the view fits the row even if the date box has been changed since the list was
// filled.
void TfrmCOF130::ViewCurrencySplit()
{
    const int row = grdPayouts->CurrentSourceRow();
    // CurrentSourceRow is negative when no row is selected, as in an empty list.
    if (row < 0 || !ccy_SplitActive())
        return;
    TSplitViewInput in;
    in.view = TSplitView::POS920;
    in.branch = sBranch;
    in.tillNo = grdPayouts->SourceText(row, "TillNo");
    in.txTp = grdPayouts->SourceText(row, "TxTp");
    // A blank or non-numeric cash-up number becomes 0, as toInt gives for such text.
    in.txNo = grdPayouts->SourceText(row, "CashupNo").toInt();
    in.docNo = grdPayouts->SourceText(row, "DocNo");
    in.tranDate = grdPayouts->SourceText(row, "PayDate");
    in.tranTime = grdPayouts->SourceText(row, "Paytime");
    ccy_ShowView(in);
}

// Opens the summary for the whole branch and day instead of one payout. The selected row supplies
// no value; it is only required so that nothing opens over an empty list. The date is the one in
// the box, unlike in ViewCurrencySplit.
void TfrmCOF130::ViewCurrencySummary()
{
    if (grdPayouts->CurrentSourceRow() < 0 || !ccy_SplitActive())
        return;
    TSplitViewInput in;
    in.view = TSplitView::POS920;
    in.branch = sBranch;
    in.txTp = QStringLiteral("POSDBPPOSDSR");
    in.tranDate = edPayDate->text().trimmed();
    in.summary = true;
    ccy_ShowView(in);
}

// Sends the day's disbursements again after a question. The branch test of FormShow is made here
// too, so the method does nothing for another branch's list, however it is called.
void TfrmCOF130::btnReTransmitClick()
{
    if (xBranchType.trimmed() != QLatin1String("S") || sBranch != xBranch)
        return;
    QString error;
    // Reads from the database and not from the grid, so any filter or sorting in the list has no
    // effect on what is sent. The date box is read at this moment.
    const QList<TTillPayout> rows = tdb_ReadPayouts(sBranch, edPayDate->text().trimmed(), &error);
    if (!error.isEmpty()) {
        sg_ShowError("999999", "SQL Error on Table: POSPayOuts :-\r" + error, kScreen, "btnReTransmit");
        return;
    }
    // With nothing to send, the user is not asked at all.
    if (rows.isEmpty())
        return;
    // The question gives the number of rows just read, and those same rows are then sent; nothing
    // is read again after the answer.
    if (!sg_AskYesNo(windowTitle(), "Re-Transmit All " + QString::number(rows.size()) +
                                        " Till Disbursements to HO ?"))
        return;
    QString errorNo;
    if (!tdb_Retransmit(rows, &errorNo, &error))
        sg_ShowError(errorNo, error, kScreen, "btnReTransmit");
}

// Restoring the grid deletes the stored grids of this screen and then fills the list again. Other
// commands are passed on to the shared grid handling.
void TfrmCOF130::CommandKey(int character)
{
    if (character == sgrd::cmdGRIDRESTORE) {
        sgrd_DeleteGrids(kScreen);
        BuildGrid();
        return;
    }
    til_GridCommand(grdPayouts, character);
}

// The order matters: the return values are cleared first, then the date is put in, and both date
// and branch must be in place before the form opens, since FormShow takes them on the first
// showing.
void TfrmCOF130::Open(const QString& date, const QString& branch)
{
    sg_ClearReturnValues(QString());
    xRetStr[1] = date;
    openBranch = branch;
    smdi_OpenForm(kScreen, true, QString());
}

// The factory makes a new list without a parent on each call, so m_shown starts false and FormShow
// runs once for every list created.
void TfrmCOF130::Register()
{
    scr_Register(kScreen, [] { return new TfrmCOF130; });
}
