/*
 * Shows the history row of one till and date and lets only its two floats be changed. FormShow
 * reads the row into m_row, which stays the fixed base for every later calculation. CalcOverUnder
 * combines it with the floats typed, when a float box is left and again at the start of Save. Save
 * then turns the row and both floats into one SQL statement and runs it through qData. xTillNo and
 * xCashUpDate must be set before the dialog is shown.
 */
#include "COF225.h"

#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysStatusBar.h"
#include "SysTenders.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kCode = QStringLiteral("COF225");

// Makes an amount box that is either typed or for display. Display boxes take no focus, so Enter
// and Tab pass them by; typed ones get a minimum of 0, which suits a float but not a figure such
// as over/under that can be negative.
TAmountBox* amount(QWidget* parent, const QString& name, bool typing = false)
{
    auto* b = new TAmountBox(parent);
    b->setObjectName(name);
    b->SetTyping(typing);
    if (!typing)
        b->setFocusPolicy(Qt::NoFocus);
    else
        b->setMinimum(0);
    return b;
}

// Makes a heading field the user can neither edit nor reach with Tab; its text is set from code in
// FormShow.
QLineEdit* readOnly(QWidget* parent, const QString& name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(width);
    return e;
}

} // namespace

TfrmCOF225::TfrmCOF225(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCOF225");
    setWindowTitle(QStringLiteral("Cash Office : Update Till Float Values"));
    edTillNo = readOnly(this, "edTillNo", 60);
    edName = readOnly(this, "edName", 220);
    edCashupNo = readOnly(this, "edCashupNo", 80);
    edCashUpDate = readOnly(this, "edCashUpDate", 90);
    edOpenFloat = amount(this, "edOpenFloat", true);
    edCloseFloat = amount(this, "edCloseFloat", true);
    edCash = amount(this, "edCash");
    edCheques = amount(this, "edCheques");
    edCreditCards = amount(this, "edCreditCards");
    edVouchers = amount(this, "edVouchers");
    edTransfers = amount(this, "edTransfers");
    edWallets = amount(this, "edWallets");
    // Object names and captions count from 1 while the arrays count from 0, so edTenderAmount[0]
    // is named "edTenderAmount1". The captions are defaults that FormShow replaces where a tender
    // is configured.
    for (int n = 0; n < 4; ++n) {
        edTenderAmount[n] = amount(this, "edTenderAmount" + QString::number(n + 1));
        lblTender[n] = new QLabel("Tender #" + QString::number(n + 1), this);
    }
    edTillPickups = amount(this, "edTillPickups");
    edTillPayouts = amount(this, "edTillPayouts");
    edTillTotal = amount(this, "edTillTotal");
    edNettInTill = amount(this, "edNettInTill");
    edOverUnder = amount(this, "edOverUnder");

    auto* heading = new QFormLayout;
    heading->addRow(QStringLiteral("Till No."), edTillNo);
    heading->addRow(QString(), edName);
    heading->addRow(QStringLiteral("Cashup No."), edCashupNo);
    heading->addRow(QStringLiteral("CashUp Date"), edCashUpDate);
    auto* floats = new QFormLayout;
    floats->addRow(QStringLiteral("Opening Float"), edOpenFloat);
    floats->addRow(QStringLiteral("Closing Float"), edCloseFloat);
    auto* tenders = new QFormLayout;
    tenders->addRow(QStringLiteral("Cash"), edCash);
    tenders->addRow(QStringLiteral("Cheques"), edCheques);
    tenders->addRow(QStringLiteral("Credit Cards"), edCreditCards);
    tenders->addRow(QStringLiteral("Vouchers"), edVouchers);
    tenders->addRow(QStringLiteral("Transfers"), edTransfers);
    for (int n = 0; n < 4; ++n)
        tenders->addRow(lblTender[n], edTenderAmount[n]);
    tenders->addRow(QStringLiteral("Wallets"), edWallets);
    auto* totals = new QFormLayout;
    totals->addRow(QStringLiteral("Pickups"), edTillPickups);
    totals->addRow(QStringLiteral("PayOuts"), edTillPayouts);
    totals->addRow(QStringLiteral("Till Total"), edTillTotal);
    totals->addRow(QStringLiteral("Nett in Till"), edNettInTill);
    totals->addRow(QStringLiteral("Over/Under"), edOverUnder);
    auto* left = new QVBoxLayout;
    left->addLayout(heading);
    left->addLayout(floats);
    left->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(tenders);
    body->addLayout(totals);

    auto* btnSave = new QPushButton(QStringLiteral("Save [F10]"), this);
    btnSave->setObjectName("dxSave");
    auto* btnExit = new QPushButton(QStringLiteral("Exit [Esc]"), this);
    btnExit->setObjectName("dxExit");
    // Push buttons in a QDialog are auto-default, so Enter could otherwise trigger one of them.
    // Without focus of their own they also leave it in the float box when clicked.
    for (QPushButton* b : {btnSave, btnExit}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 330);

    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addLayout(buttons);
    v->addWidget(StatusBar);

    connect(btnSave, &QPushButton::clicked, this, [this] { sg_Guard(kCode, "dxSaveClick", [this] { Save(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    edOpenFloat->installEventFilter(this);
    edCloseFloat->installEventFilter(this);
}

// Refreshes the calculated figures when either float box loses the focus, and passes the event on
// to the base class.
bool TfrmCOF225::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == edOpenFloat || watched == edCloseFloat) && e->type() == QEvent::FocusOut)
        sg_Guard(kCode, "edFloatExit", [this] { CalcOverUnder(); });
    return QDialog::eventFilter(watched, e);
}

void TfrmCOF225::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Later show events, such as a return from minimised, must not reload the row over floats
    // already typed.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] { FormShow(); });
}

void TfrmCOF225::FormShow()
{
    // Also set here, so that calling FormShow directly before the dialog is shown does not lead to
    // a second load.
    m_shown = true;
    for (int n = 0; n < 4; ++n) {
        // Parameters 10 to 13 of BRANCH name the four extra tenders, so n = 2 reads parameter 12.
        // If that is blank, the label stays "Tender #3".
        const QString type = sfqor_GetParamValue(QStringLiteral("BRANCH"), 10 + n).trimmed();
        if (!type.isEmpty())
            lblTender[n]->setText(tnd_Describe(type).description);
    }
    m_row = tac_ReadFloatCorrection(xTillNo, xCashUpDate);
    // Errors are reported one by one, but filling the screen goes on with whatever m_row holds.
    for (const TReadError& e : m_row.errors)
        sg_ShowError(QStringLiteral("999999"), e.Text(), kCode, e.routine);
    // Without a row the requested till number is still shown and the cash-up number stays blank,
    // not 0.
    edTillNo->setText(m_row.found ? m_row.tillNo : xTillNo);
    edName->setText(m_row.name);
    edCashupNo->setText(m_row.found ? QString::number(m_row.cashupNo) : QString());
    edCashUpDate->setText(xCashUpDate);
    edOpenFloat->SetAmount(m_row.openFloat);
    edCloseFloat->SetAmount(m_row.closeFloat);
    // This order must match m_row.tenders. Wallets sit at index 5 here, ahead of the four extra
    // tenders, whereas the boxes of COF223 have them last at index 9.
    TAmountBox* boxes[10] = {edCash,    edCheques,         edCreditCards,     edVouchers,        edTransfers,
                             edWallets, edTenderAmount[0], edTenderAmount[1], edTenderAmount[2], edTenderAmount[3]};
    for (int i = 0; i < 10; ++i)
        boxes[i]->SetAmount(m_row.tenders[i]);
    edTillTotal->SetAmount(m_row.tillTotal);
    edTillPickups->SetAmount(m_row.pickups);
    edTillPayouts->SetAmount(m_row.payouts);
    // Needs both float boxes filled, since it reads them and not the row's stored floats.
    CalcOverUnder();
    edOpenFloat->setFocus();
}

// Works out both figures from m_row and the floats now in the boxes. m_row itself is not altered,
// so repeated calls do not add up and typing an old float again restores the old result.
void TfrmCOF225::CalcOverUnder()
{
    const double open = edOpenFloat->Amount();
    const double close = edCloseFloat->Amount();
    edNettInTill->SetAmount(m_row.NettInTill(open, close));
    edOverUnder->SetAmount(m_row.OverUnder(open, close));
}

bool TfrmCOF225::Save()
{
    // Neither F10 nor a click on Save takes the focus out of the float box, so the figures shown
    // are refreshed before the question.
    CalcOverUnder();
    if (!sg_AskYesNo(QStringLiteral("Update Floats"), QStringLiteral("Save Data?")))
        return false;
    // With no row read there is nothing to correct; the dialog stays open with the message in the
    // status bar.
    if (!m_row.found) {
        sg_StatusMessage(QStringLiteral("Error"), "Till History Data not found for Till : " + xTillNo, StatusBar, 1);
        return false;
    }
    // The statement is built from the row as it was read by FormShow together with the two floats
    // as they stand now.
    sg_AddSQL(tac_FloatStatement(m_row, edOpenFloat->Amount(), edCloseFloat->Amount()), QStringLiteral("NEW"));
    const bool ok = qData->qor_ExecSQL(1);
    // The flag is raised only when the statement succeeded, so a failed write does not report a
    // change.
    if (ok)
        xDataChanged = true;
    accept();
    return ok;
}

void TfrmCOF225::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F10: sg_Guard(kCode, "dxSaveClick", [this] { Save(); }); return;
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    // Moves on to the next field, and leaving a float box this way recalculates through
    // eventFilter. Returning here keeps the key from QDialog, which uses Enter for its default
    // button.
    case Qt::Key_Enter: focusNextChild(); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

void TfrmCOF225::Register()
{
    dlg_RegisterScreen(kCode, [](const TDialogRequest& r) {
        // Both inputs are set before exec, because showing the dialog is what runs FormShow. The
        // answer is always empty; a successful save shows only in xDataChanged.
        TfrmCOF225 f(QApplication::activeWindow());
        f.xTillNo = r.field("xTillNo");
        f.xCashUpDate = r.field("xCashUpDate");
        f.exec();
        return TDialogAnswer{};
    });
}
