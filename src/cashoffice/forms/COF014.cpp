/*
 * Runs the pickup of one till together with the list of vouchers that leaves with it. The tender
 * rows read by BuildGrid are the working state: a keyed draw, the notes and coins panel, the
 * currency capture and the voucher list each write into m_rows, and showRows rebuilds the grid
 * from them. xTillNo has to be set before FormShow, which clears the currency capture and reads
 * the till. A save hands over draws, vouchers and capture in one request, then fills the stpup
 * variables and prints the slip. The voucher dialog edits its own copy of the list, which the
 * capture screen takes back once the dialog ends.
 */
#include "COF014.h"

#include "CofGridParts.h"

#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysPrtTillPickups.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF014");
// The order has to match the header labels set in the constructor, as the cells are addressed by
// these numbers. ColCount is the number of columns and has to stay last.
enum { ColTender, ColTakings, ColPickups, ColBalance, ColDraw, ColTx, ColNotes, ColCoins, ColCount };

QString money(double v) { return sg_FormatAmount(v, 2, true); }

QToolButton* button(const QString& text, const QString& key, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text + "  [" + key + "]");
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Cells are locked unless editable is passed. grdValues keeps its default edit triggers, so this
// flag is what confines typing to DRAW NOW.
QTableWidgetItem* cell(const QString& text, bool right, bool editable = false)
{
    auto* i = new QTableWidgetItem(text);
    if (right)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!editable)
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

} // namespace

// ---------------------------------------------------------------- the capture

TfrmCOF014::TfrmCOF014(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmCOF014");
    setWindowTitle(QStringLiteral("Cash Office : Till Pickups"));
    dxSave = button(QStringLiteral("Save PickUp"), "F10", this);
    dxVouchers = button(QStringLiteral("Vouchers"), "F7", this);
    dxSplitCash = button(QStringLiteral("Split Cash"), "F9", this);
    dxCurrencySplit = button(QStringLiteral("Currency Split"), "F8", this);
    dxExit = button(QStringLiteral("Exit"), "Esc", this);
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {dxSave, dxVouchers, dxSplitCash, dxCurrencySplit, dxExit})
        bar->addWidget(b);
    bar->addStretch();

    auto* head = new QGridLayout;
    // Puts the caption in column c and its value in column c + 1, so a pair takes two columns: the
    // call with 1, 2 fills columns 2 and 3 of row 1.
    const auto field = [&](const QString& caption, int r, int c) {
        head->addWidget(new QLabel(caption, this), r, c);
        auto* l = new QLabel(this);
        l->setFrameShape(QFrame::StyledPanel);
        head->addWidget(l, r, c + 1);
        return l;
    };
    lblTillNo = field(QStringLiteral("Till No."), 0, 0);
    lblName = field(QString(), 0, 2);
    lblOpenFloat = field(QStringLiteral("Opening Float"), 1, 0);
    lblCloseFloat = field(QStringLiteral("Closing Float"), 1, 2);
    lblCashupNo = field(QStringLiteral("Cashup No."), 2, 0);
    lblStatus = field(QStringLiteral("Till Status"), 2, 2);

    grdValues = new QTableWidget(0, ColCount, this);
    grdValues->setObjectName("grdValues");
    grdValues->setHorizontalHeaderLabels({"Tender Type", "Till Takings", "Pickups", "Balance in Till", "DRAW NOW",
                                          "Tx", "Notes", "Coins"});
    grdValues->setColumnHidden(ColTx, true);
    grdValues->verticalHeader()->hide();
    // cellChanged also fires when the program sets a cell, not just when the user types; m_filling
    // tells the two apart.
    connect(grdValues, &QTableWidget::cellChanged, this, &TfrmCOF014::cellEdited);

    grdVouchers = new QTableWidget(0, 4, this);
    grdVouchers->setObjectName("grdVouchers");
    grdVouchers->setHorizontalHeaderLabels({"Voucher No.", "Status", "Name on Voucher", "Amount"});
    grdVouchers->setEditTriggers(QAbstractItemView::NoEditTriggers);

    pnlSplit = new QGroupBox(QStringLiteral("Split Cash & Notes"), this);
    edNotes = new QLineEdit(pnlSplit);
    edCoins = new QLineEdit(pnlSplit);
    auto* ps = new QHBoxLayout(pnlSplit);
    ps->addWidget(new QLabel(QStringLiteral("Notes"), pnlSplit));
    ps->addWidget(edNotes);
    ps->addWidget(new QLabel(QStringLiteral("Coins"), pnlSplit));
    ps->addWidget(edCoins);
    auto* psSave = new QToolButton(pnlSplit);
    psSave->setText(QStringLiteral("Save"));
    auto* psCancel = new QToolButton(pnlSplit);
    psCancel->setText(QStringLiteral("Cancel"));
    ps->addWidget(psSave);
    ps->addWidget(psCancel);
    pnlSplit->hide();
    const auto saveSplit = [this] { SplitCash(edNotes->text().toDouble(), edCoins->text().toDouble()); };
    connect(psSave, &QToolButton::clicked, this, saveSplit);
    connect(edCoins, &QLineEdit::returnPressed, this, saveSplit);
    connect(psCancel, &QToolButton::clicked, pnlSplit, &QWidget::hide);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(grdValues, QStringLiteral("Pickups"));
    tabs->addTab(grdVouchers, QStringLiteral("Vouchers"));

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 330);
    StatusBar->AddPanel(windowTitle(), 200);

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addLayout(head);
    v->addWidget(tabs);
    v->addWidget(pnlSplit);
    v->addWidget(StatusBar);
    resize(760, 480);

    connect(dxSave, &QToolButton::clicked, this, &TfrmCOF014::dxSaveClick);
    connect(dxVouchers, &QToolButton::clicked, this, &TfrmCOF014::dxVouchersClick);
    connect(dxSplitCash, &QToolButton::clicked, this, &TfrmCOF014::dxSplitCashClick);
    connect(dxCurrencySplit, &QToolButton::clicked, this, &TfrmCOF014::dxCurrencySplitClick);
    connect(dxExit, &QToolButton::clicked, this, &TfrmCOF014::btnCancelClick);
}

void TfrmCOF014::FormShow()
{
    // The currency split and the notes and coins split exclude each other; this one answer decides
    // which button the user gets.
    const bool split = ccy_SplitActive();
    dxSplitCash->setVisible(!split);
    // Hiding alone would not do: F9 calls dxSplitCashClick directly, and that handler tests
    // isEnabled. The same holds for F8 and the currency split.
    dxSplitCash->setEnabled(!split);
    dxCurrencySplit->setVisible(split);
    dxCurrencySplit->setEnabled(split);
    Capture.Clear();
    BuildGrid();
}

// Reads the till again and replaces the rows, so draws keyed so far are lost. m_rows is the copy
// that gets edited; m_till keeps the rows as they were read.
void TfrmCOF014::BuildGrid()
{
    m_till = tpu_ReadTill(xTillNo);
    m_rows = m_till.rows;
    if (!m_till.found) {
        sg_ShowError(m_till.errorNo, m_till.error, kScreen, QStringLiteral("BuildGrid"));
        // Without a till the labels go blank and the grid shows just its totals line. A till that
        // was found but came with an error text keeps the rows it has.
        m_rows.clear();
    } else if (!m_till.error.isEmpty()) {
        sg_ShowError(m_till.errorNo, m_till.error, kScreen, QStringLiteral("GetPickups"));
    }
    lblTillNo->setText(m_till.found ? m_till.tillNo : QString());
    lblName->setText(m_till.name);
    lblOpenFloat->setText(m_till.found ? money(m_till.openFloat) : QString());
    lblCloseFloat->setText(m_till.found ? money(m_till.closeFloat) : QString());
    lblCashupNo->setText(m_till.found ? QString::number(m_till.cashupNo) : QString());
    lblStatus->setText(m_till.statusText);
    showRows();
    // With no tender rows, row 0 would be the totals line, so the cursor is placed only when there
    // is a tender to draw.
    if (!m_rows.isEmpty())
        grdValues->setCurrentCell(0, ColDraw);
}

// Adds up the rows and not the grid text, so the totals line and the zero test in dxSaveClick work
// from the same unrounded figures.
double TfrmCOF014::DrawTotal() const
{
    double t = 0;
    for (const TPickupTenderRow& r : m_rows)
        t += r.draw;
    return t;
}

void TfrmCOF014::showRows()
{
    // Each setItem below raises cellChanged. Without the flag cellEdited would call KeyDraw, which
    // calls showRows again in the middle of the fill.
    m_filling = true;
    // One line more than there are tenders: with 4 tenders, rows 0 to 3 are tenders and row 4
    // holds the totals.
    grdValues->setRowCount(int(m_rows.size()) + 1);
    double takings = 0, pickups = 0, balance = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const TPickupTenderRow& r = m_rows[i];
        grdValues->setItem(i, ColTender, cell(r.label, false));
        grdValues->setItem(i, ColTakings, cell(money(r.takings), true));
        grdValues->setItem(i, ColPickups, cell(money(r.pickups), true));
        grdValues->setItem(i, ColBalance, cell(money(r.balance()), true));
        // The one editable cell of the row. A draw of 0 is left unmarked even if the balance is
        // negative: 0 is more than -20.00, but nothing is being drawn.
        auto* draw = cell(money(r.draw), true, true);
        // Drawing more than the till holds is allowed, and shown.
        if (r.draw != 0 && r.draw > r.balance())
            draw->setBackground(QColor(0xFF, 0xFF, 0x00));
        grdValues->setItem(i, ColDraw, draw);
        grdValues->setItem(i, ColTx, cell(r.code, false));
        grdValues->setItem(i, ColNotes, cell(money(r.notes), true));
        grdValues->setItem(i, ColCoins, cell(money(r.coins), true));
        takings += r.takings;
        pickups += r.pickups;
        balance += r.balance();
    }
    const int f = int(m_rows.size());
    grdValues->setItem(f, ColTender, cell(QStringLiteral("Totals"), false));
    grdValues->setItem(f, ColTakings, cell(money(takings), true));
    grdValues->setItem(f, ColPickups, cell(money(pickups), true));
    grdValues->setItem(f, ColBalance, cell(money(balance), true));
    grdValues->setItem(f, ColDraw, cell(money(DrawTotal()), true));
    // A cell with no item can be typed into in a QTableWidget, so the unused cells of the totals
    // line get locked empty ones.
    for (int c : {ColTx, ColNotes, ColCoins})
        grdValues->setItem(f, c, cell(QString(), false));
    m_filling = false;
}

void TfrmCOF014::cellEdited(int row, int column)
{
    // Leaves out changes made by showRows, the other columns and the totals line, whose index
    // equals m_rows.size().
    if (m_filling || column != ColDraw || row < 0 || row >= m_rows.size())
        return;
    QString t = grdValues->item(row, column)->text();
    t.remove(QLatin1Char(' '));
    KeyDraw(row, t.toDouble());
}

void TfrmCOF014::KeyDraw(int row, double amount)
{
    if (row < 0 || row >= m_rows.size())
        return;
    TPickupTenderRow& r = m_rows[row];
    // A negative amount, or one sg_IsAmount turns down, is stored as 0 and not reported; the
    // redraw shows the user the 0.
    r.draw = amount < 0 || !sg_IsAmount(amount) ? 0 : amount;
    // A notes and coins split holds only as long as it adds up to the cash draw. With notes 200
    // and coins 50, keying 250 again keeps the split, while keying 300 sets both parts to 0.
    if (r.code == QLatin1String("CA") && !sg_SameAmount(r.draw, r.notes + r.coins)) {
        r.notes = 0;
        r.coins = 0;
    }
    showRows();
}

// Cash is the one tender with a split, so its draw is set to the sum of the parts: notes 200 and
// coins 50.50 give a draw of 250.50. That keeps draw and split equal, as KeyDraw expects.
void TfrmCOF014::SplitCash(double notes, double coins)
{
    for (TPickupTenderRow& r : m_rows) {
        if (r.code == QLatin1String("CA")) {
            r.draw = notes + coins;
            r.notes = notes;
            r.coins = coins;
        } else {
            r.notes = 0;
            r.coins = 0;
        }
    }
    pnlSplit->hide();
    showRows();
}

// The whole local total is booked as notes and coins are set to 0 on each row. A total of 1250
// gives draw 1250, notes 1250, coins 0, so the parts still add up to the draw.
void TfrmCOF014::ApplyCurrencySplit(double localTotal)
{
    for (TPickupTenderRow& r : m_rows) {
        if (r.code == QLatin1String("CA")) {
            r.draw = localTotal;
            r.notes = localTotal;
        } else {
            r.notes = 0;
        }
        r.coins = 0;
    }
    showRows();
}

// Replaces the list, it does not add to it. The VC draw is overwritten with the new total:
// vouchers of 30.00 and 45.50 make it 75.50, and an empty list makes it 0, whatever was keyed
// there before.
void TfrmCOF014::SetVouchers(const QList<TPickupVoucher>& list)
{
    m_vouchers = list;
    double total = 0;
    grdVouchers->setRowCount(int(list.size()) + 1);
    for (int i = 0; i < list.size(); ++i) {
        grdVouchers->setItem(i, 0, cell(list[i].voucherNo, false));
        grdVouchers->setItem(i, 1, cell(list[i].status, false));
        grdVouchers->setItem(i, 2, cell(list[i].name, false));
        grdVouchers->setItem(i, 3, cell(money(list[i].amount), true));
        total += list[i].amount;
    }
    // The extra last row carries just the total; its other cells stay empty, which is harmless as
    // this grid has no edit triggers.
    grdVouchers->setItem(int(list.size()), 3, cell(money(total), true));
    for (TPickupTenderRow& r : m_rows)
        if (r.code == QLatin1String("VC"))
            r.draw = total;
    showRows();
}

void TfrmCOF014::dxSplitCashClick()
{
    // F9 arrives here even when the button is hidden, so the state FormShow set is tested again.
    if (!dxSplitCash->isEnabled())
        return;
    // The button works as a switch: a second press closes the panel and drops what was typed in
    // its boxes without touching the rows.
    if (pnlSplit->isVisible()) {
        pnlSplit->hide();
        return;
    }
    for (const TPickupTenderRow& r : m_rows)
        if (r.code == QLatin1String("CA")) {
            edNotes->setText(money(r.notes).remove(QLatin1Char(' ')));
            edCoins->setText(money(r.coins).remove(QLatin1Char(' ')));
        }
    pnlSplit->show();
    edNotes->setFocus();
}

void TfrmCOF014::dxCurrencySplitClick()
{
    if (!dxCurrencySplit->isEnabled() || !m_till.found)
        return;
    // Filled in afresh at each click from the till as last read; the cashup number serves both as
    // the transaction number and in the heading.
    Capture.TillNo = xTillNo;
    Capture.TxTp = QStringLiteral("POSTPU");
    Capture.TxNo = m_till.cashupNo;
    Capture.HeadingTill = xTillNo;
    Capture.HeadingName = m_till.name;
    Capture.HeadingCashupNo = m_till.cashupNo;
    // Qt does not support exceptions passing out of a slot. A failure is shown as an error here
    // and the rows keep the draws they had.
    try {
        if (ccy_ShowCapture(Capture))
            ApplyCurrencySplit(Capture.HomeTotal());
    } catch (const std::exception& e) {
        sg_ShowError(QStringLiteral("999999"), QString::fromUtf8(e.what()), kScreen,
                     QStringLiteral("dxCurrencySplitClick"));
    }
}

void TfrmCOF014::dxVouchersClick()
{
    TfrmCOF015 f(this);
    f.SetList(m_vouchers);
    f.exec();
    // The result of exec isn't looked at, because the list itself carries the answer: Save leaves
    // the edited list in xMS and a confirmed exit empties it, which also brings the VC draw down
    // to 0.
    SetVouchers(f.xMS);
}

void TfrmCOF014::dxSaveClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // Tested before the question is asked, so the user is never asked to confirm an empty pickup.
    if (DrawTotal() == 0) {
        sg_StatusMessage("Error", QString::fromLatin1(kZeroDrawing), StatusBar, 1);
        return;
    }
    if (!sg_AskYesNo(QStringLiteral("Till Pickups"), QStringLiteral("Save Pickup ?")))
        return;
    TPickupRequest r;
    r.tillNo = xTillNo;
    r.draw = tpu_DrawOf(m_rows);
    r.vouchers = m_vouchers;
    // Only a pointer is passed; Capture is a member, so it outlives the save call.
    r.capture = &Capture;
    const TPickupResult out = tpu_SavePickup(r);
    if (!out.saved) {
        // Everything keyed stays on the screen for another try.
        sg_ShowError(out.errorNo.isEmpty() ? QStringLiteral("999999") : out.errorNo, out.error, kScreen,
                     QStringLiteral("dxSaveClick"));
        return;
    }
    // Saved, though the answer to COMMIT was lost and the server was asked.
    if (!out.note.isEmpty())
        dlg_MessageBox(out.note, QStringLiteral("WARNING"));
    // stpup_PrintPickupSlip takes no arguments, so these variables have to be set before the call.
    // Cashup number, date and time come from the save's result and not from the screen, so they
    // match the pickup just stored.
    stpupTillNo = xTillNo;
    stpupCashUpNo = out.cashupNo;
    stpupPickUpDate = out.pickupDate;
    stpupPickUpTime = out.pickupTime;
    // The pickup is already stored by now. A failed print is reported, but the dialog still closes
    // as accepted, since staying open would invite a second save of the same draws.
    if (!stpup_PrintPickupSlip())
        sg_ShowError(QStringLiteral("999999"), stpupMessage, kScreen, QStringLiteral("dxSaveClick"));
    accept();
}

// With the split panel open, the first cancel closes just the panel and keeps the keyed draws; the
// next one leaves the screen.
void TfrmCOF014::btnCancelClick()
{
    if (pnlSplit->isVisible()) {
        pnlSplit->hide();
        return;
    }
    reject();
}

void TfrmCOF014::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F10: dxSaveClick(); return;
    case Qt::Key_F7: dxVouchersClick(); return;
    case Qt::Key_F9: dxSplitCashClick(); return;
    case Qt::Key_F8: dxCurrencySplitClick(); return;
    default: TEntryDialog::keyPressEvent(e);
    }
}

void TfrmCOF014::Register()
{
    // Each request gets a new form, so no draws or vouchers carry over from one till to the next.
    // xTillNo goes in before FormShow, which reads the till by it. The answer is empty whether or
    // not a pickup was saved.
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& request) {
        TfrmCOF014 f;
        f.xTillNo = request.field(QStringLiteral("xTillNo"));
        f.FormShow();
        sg_PlaceForm(&f, 2, 0, 0);
        f.exec();
        return TDialogAnswer{};
    });
}

// ---------------------------------------------------------------- the vouchers

TfrmCOF015::TfrmCOF015(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmCOF015");
    setWindowTitle(QStringLiteral("Cash Office : Till Pickups - Vouchers"));
    dxSave = button(QStringLiteral("Save"), "F10", this);
    dxDelete = button(QStringLiteral("Delete Voucher"), "Del", this);
    dxExit = button(QStringLiteral("Exit"), "Esc", this);
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {dxSave, dxDelete, dxExit})
        bar->addWidget(b);
    bar->addStretch();
    edVoucherNo = new QLineEdit(this);
    edVoucherNo->setObjectName("edVoucherNo");
    grdVouchers = new QTableWidget(0, 4, this);
    grdVouchers->setObjectName("grdVouchers");
    grdVouchers->setHorizontalHeaderLabels({"Voucher No.", "Status", "Name on Voucher", "Amount"});
    grdVouchers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVouchers->setSelectionBehavior(QAbstractItemView::SelectRows);
    lblTotal = new QLabel(this);
    lblBalance = new QLabel(this);
    lblCoinage = new QLabel(QStringLiteral("0.00"), this);
    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("Enter/Scan Voucher No."), this), 0, 0);
    totals->addWidget(edVoucherNo, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total to Pick-Up"), this), 1, 0);
    totals->addWidget(lblTotal, 1, 1);
    totals->addWidget(new QLabel(QStringLiteral("Coinage Voucher Verification"), this), 2, 0);
    totals->addWidget(lblCoinage, 2, 1);
    totals->addWidget(new QLabel(QStringLiteral("Balance to Pick-Up"), this), 3, 0);
    totals->addWidget(lblBalance, 3, 1);
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(QStringLiteral("COF015"), 70);
    StatusBar->AddPanel(QString(), 400);
    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addLayout(totals);
    v->addWidget(grdVouchers);
    v->addWidget(StatusBar);
    resize(600, 420);
    connect(edVoucherNo, &QLineEdit::returnPressed, this, [this] { EnterVoucher(edVoucherNo->text()); });
    connect(dxSave, &QToolButton::clicked, this, &TfrmCOF015::dxSaveClick);
    connect(dxDelete, &QToolButton::clicked, this, [this] { DeleteVoucher(grdVouchers->currentRow()); });
    connect(dxExit, &QToolButton::clicked, this, &TfrmCOF015::dxExitClick);
    // Shows the totals as zero amounts before a list has been set.
    showList();
}

// Works on a copy, so the caller's list stays as it is until the caller takes xMS back.
void TfrmCOF015::SetList(const QList<TPickupVoucher>& list)
{
    xMS = list;
    showList();
}

void TfrmCOF015::showList()
{
    double total = 0;
    // This grid has no totals line, unlike the one on the capture screen, so a grid row number is
    // also the index into xMS. DeleteVoucher relies on that.
    grdVouchers->setRowCount(int(xMS.size()));
    for (int i = 0; i < xMS.size(); ++i) {
        grdVouchers->setItem(i, 0, cell(xMS[i].voucherNo, false));
        grdVouchers->setItem(i, 1, cell(xMS[i].status, false));
        grdVouchers->setItem(i, 2, cell(xMS[i].name, false));
        grdVouchers->setItem(i, 3, cell(money(xMS[i].amount), true));
        total += xMS[i].amount;
    }
    xVoucherDraws = total;
    lblTotal->setText(money(total));
    lblBalance->setText(money(total));
}

void TfrmCOF015::EnterVoucher(const QString& entry)
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (entry.trimmed().isEmpty())
        return;
    // The vouchers listed so far go into the check along with the entry. On a refusal the entry
    // stays in the box to be corrected and the list is unchanged.
    const TVoucherCheck c = tpu_CheckVoucher(entry, xMS);
    if (!c.ok) {
        sg_StatusMessage("Error", c.error, StatusBar, 1);
        edVoucherNo->setFocus();
        return;
    }
    xMS << c.voucher;
    showList();
    // Emptied and focused again, so vouchers can be scanned one after the other without touching
    // the mouse.
    edVoucherNo->clear();
    edVoucherNo->setFocus();
}

void TfrmCOF015::DeleteVoucher(int line)
{
    cof_DeleteListLine(xMS, line);
    // The redraw also works out the total again, so xVoucherDraws and the labels follow the list.
    showList();
}

void TfrmCOF015::dxSaveClick() { accept(); }

void TfrmCOF015::dxExitClick()
{
    if (!sg_AskYesNo(QStringLiteral("Voucher Pickup"), QStringLiteral("ABORT & Clear Voucher Pickup ?")))
        return;
    // The capture screen reads xMS after the dialog ends whatever the result, so reject alone
    // would not drop the vouchers.
    xMS.clear();
    showList();
    reject();
}

void TfrmCOF015::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F10: dxSaveClick(); return;
    case Qt::Key_Delete: DeleteVoucher(grdVouchers->currentRow()); return;
    default: TEntryDialog::keyPressEvent(e);
    }
}
