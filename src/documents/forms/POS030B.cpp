/*
 * Lists the cheques of one cheque date and deposits the ticked ones under one deposit date.
 * Leaving the cheque date field reloads the grid through edCheqDateExit. The grid itself holds the
 * working state: the check boxes are the selection, and the record ID column ties a row to its
 * cheque. dxExecuteClick gathers the ticked rows for chq_Deposit, then closes the screen if none
 * failed, or keeps the failed ones in the list for another try.
 */
#include "POS030B.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCheques.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("POS030B");
} // namespace

TfrmPOS030B::TfrmPOS030B(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setWindowTitle(QStringLiteral("Deposit Cheques"));
    ActiveMask = QStringLiteral("NNNNNNNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");

    btnDeposit = sg_SideBarButton(QStringLiteral("Deposit"), "btnDeposit", "F10", this);
    btnMarkAll = sg_SideBarButton(QStringLiteral("Mark ALL"), "btnMarkAll", "F5", this);
    btnClearAll = sg_SideBarButton(QStringLiteral("Clear ALL"), "btnClearAll", "F6", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    for (QToolButton* b : {btnDeposit, btnMarkAll, btnClearAll, btnExit}) {
        bar->addWidget(b);
        // Clicking a button leaves the cursor where it is. Otherwise a click on Deposit from the
        // cheque date field would reload the list and drop the ticks just before they are read.
        b->setFocusPolicy(Qt::NoFocus);
    }
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(130);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    edtCheqDate = new QLineEdit(this);
    edtCheqDate->setObjectName("edtCheqDate");
    edtCheqDate->setMaxLength(10);
    edtCheqDate->setFixedWidth(90);
    edtDepositDate = new QLineEdit(this);
    edtDepositDate->setObjectName("edtDepositDate");
    edtDepositDate->setMaxLength(10);
    edtDepositDate->setFixedWidth(90);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Select Cheque Date"), this), 0, 0);
    top->addWidget(edtCheqDate, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Mark with Deposit Date"), this), 1, 0);
    top->addWidget(edtDepositDate, 1, 1);
    top->setColumnStretch(2, 1);

    grdCheques = new QTableWidget(0, 8, this);
    grdCheques->setObjectName("grdCheques");
    // Labels, widths and the col constants describe the same eight columns; moving one means
    // moving the others, since ticks, cheque numbers and record IDs are read back by column.
    grdCheques->setHorizontalHeaderLabels(
        {"Select", "Status", "Cheq.Date", "Cheq.No", "AMOUNT", "Account", "Debtors Name", "Rec ID"});
    grdCheques->verticalHeader()->hide();
    grdCheques->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCheques->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {50, 50, 85, 100, 110, 90, 220, 60};
    for (int c = 0; c < 8; ++c)
        grdCheques->setColumnWidth(c, widths[c]);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);
    StatusBar->OnDrawPanel = [](TStatusBar* b, int panel, const QRect& rect) { sg_DrawStatusPanel(b, panel, rect); };

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(grdCheques, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(860, 520);

    const TSlotGuard guard(kScreen);
    connect(btnDeposit, &QToolButton::clicked, this, guard("dxExecuteClick", [this] { dxExecuteClick(); }));
    connect(btnMarkAll, &QToolButton::clicked, this, guard("dxMarkAllClick", [this] { MarkAll(true); }));
    connect(btnClearAll, &QToolButton::clicked, this, guard("dxClearAllClick", [this] { MarkAll(false); }));
    connect(btnExit, &QToolButton::clicked, this, guard("dxExitClick", [this] { close(); }));
    connect(edtCheqDate, &QLineEdit::editingFinished, this, guard("edtCheqDateExit", [this] { edCheqDateExit(); }));
    // Return moves on to the deposit date, and leaving the field is what loads the list.
    connect(edtCheqDate, &QLineEdit::returnPressed, this, [this] { edtDepositDate->setFocus(); });
    // A click in the Select column toggles the box.
    connect(grdCheques, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column != colSelect)
            return;
        QTableWidgetItem* it = grdCheques->item(row, colSelect);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    const auto key = [this](const QKeySequence& k, QToolButton* button) {
        auto* s = new QShortcut(k, this);
        // Limits the keys to times when the focus is inside this screen, so the same keys on
        // another screen in the same window do not become ambiguous.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, button, &QToolButton::click);
    };
    key(QKeySequence(Qt::Key_F10), btnDeposit);
    key(QKeySequence(Qt::Key_F5), btnMarkAll);
    key(QKeySequence(Qt::Key_F6), btnClearAll);
}

TfrmPOS030B::~TfrmPOS030B() = default;

void TfrmPOS030B::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // The dates are filled once; showing the screen again keeps what was typed. setText does not
    // emit editingFinished, so the list stays empty until the cheque date field is left.
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] {
        const QString today = sg_GetDate(0);
        edtCheqDate->setText(today);
        edtDepositDate->setText(today);
        edtCheqDate->setFocus();
    });
}

// Rebuilds the list for the typed cheque date. The new rows start unticked, so ticks set before a
// reload are gone.
void TfrmPOS030B::edCheqDateExit()
{
    TQuery q(QStringLiteral("qryCheques"), &qData->Corvane);
    q.SQL << chq_DepositListSQL();
    // These values follow the order of the parameters in chq_DepositListSQL and must change
    // together with it.
    q.Params = {xCO, xBranch, edtCheqDate->text().trimmed()};
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCHEQMST\r" + e.Message, kScreen, "edCheqDateChange");
        return;
    }
    // Cleared after the query has opened, so a failed read leaves the earlier list and its ticks
    // in place.
    grdCheques->setRowCount(0);
    for (; !q.Eof(); q.Next()) {
        const int row = grdCheques->rowCount();
        grdCheques->insertRow(row);
        auto* box = new QTableWidgetItem;
        box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The state must be set even for an empty box: a table item without one shows no check
        // box.
        box->setCheckState(Qt::Unchecked);
        grdCheques->setItem(row, colSelect, box);
        // Makes a cell that can be selected but not edited, which matters because dxExecuteClick
        // reads cheque number and record ID back from the cells. setItem passes ownership to the
        // table.
        const auto put = [&](int column, const QString& text, Qt::Alignment align = Qt::AlignLeft) {
            auto* it = new QTableWidgetItem(text);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            it->setTextAlignment(align | Qt::AlignVCenter);
            grdCheques->setItem(row, column, it);
        };
        put(colStatus, q.FieldByName("Status").AsString());
        put(colCheqDate, q.FieldByName("CheqDate").AsString());
        put(colCheqNo, q.FieldByName("CheqNo").AsString());
        put(colAmount, sg_FormatAmount(q.FieldByName("Amount").AsFloat(), 2, true), Qt::AlignRight);
        put(colAccount, q.FieldByName("Account").AsString());
        put(colName, q.FieldByName("Name").AsString());
        put(colRecID, q.FieldByName("RecID").AsString());
    }
}

// A row without an item in the Select column counts as not ticked.
bool TfrmPOS030B::Ticked(int row) const
{
    const QTableWidgetItem* it = grdCheques->item(row, colSelect);
    return it && it->checkState() == Qt::Checked;
}

// Needs a row filled by edCheqDateExit, as the cell is used without a null test; text that is not
// a number gives 0.
int TfrmPOS030B::RecIDOf(int row) const { return grdCheques->item(row, colRecID)->text().toInt(); }

void TfrmPOS030B::MarkAll(bool ticked)
{
    for (int r = 0; r < grdCheques->rowCount(); ++r)
        grdCheques->item(r, colSelect)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TfrmPOS030B::dxExecuteClick()
{
    const QString date = edtDepositDate->text().trimmed();
    if (date.isEmpty()) {
        sg_StatusMessage("Error", QStringLiteral("Deposit Date Cannot be Empty"), StatusBar, 1);
        edtDepositDate->setFocus();
        return;
    }
    // The record ID identifies the cheque to deposit; the number goes along so that a failure can
    // be named in terms the user knows.
    QList<TChequeForDeposit> chosen;
    for (int r = 0; r < grdCheques->rowCount(); ++r)
        if (Ticked(r))
            chosen << TChequeForDeposit{RecIDOf(r), grdCheques->item(r, colCheqNo)->text()};
    QString detail;
    const QList<TChequeForDeposit> failed = chq_Deposit(chosen, date, &detail);
    if (failed.isEmpty()) {
        close();
        return;
    }
    // The deposited cheques leave the list; those that failed stay ticked.
    QSet<int> left;
    QStringList names;
    for (const TChequeForDeposit& c : failed) {
        // Matched by record ID rather than cheque number, since cheques from different accounts
        // may carry the same number.
        left.insert(c.RecID);
        names << c.CheqNo.trimmed();
    }
    // Goes from the bottom up because removeRow shifts the rows below. Going down with rows 1 and
    // 2 both to remove, taking out 1 would move 2 into its place and the loop would step past it.
    // Unticked rows were not sent and stay.
    for (int r = grdCheques->rowCount() - 1; r >= 0; --r)
        if (Ticked(r) && !left.contains(RecIDOf(r)))
            grdCheques->removeRow(r);
    // With cheques 101 and 205 failing, the message ends in "101, 205", followed by the detail on
    // a new line if there is one.
    QString text = "These cheques were NOT deposited : " + names.join(", ");
    if (!detail.trimmed().isEmpty())
        text += "\r" + detail.trimmed();
    sg_ShowWarning(text, 0);
}

void TfrmPOS030B::keyPressEvent(QKeyEvent* e)
{
    // Esc has no shortcut in the constructor and is handled here; returning keeps the base class
    // from acting on the same key as well.
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "dxExitClick", [this] { close(); });
        return;
    }
    TQorScreen::keyPressEvent(e);
}

void TfrmPOS030B::Register()
{
    // The factory makes a new screen per call, so a reopened one starts with the current date and
    // an empty list.
    scr_Register(kScreen, [] { return new TfrmPOS030B; });
}
