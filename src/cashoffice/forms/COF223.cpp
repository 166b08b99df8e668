/*
 * Takes one manual pickup from the look-up slots to a saved record. The first show event runs
 * FormShow, which copies the slots into the heading, lets GetTillMaster find out whether this is a
 * returns till, and then leaves either the ten amount boxes or the vouchers box alone open for
 * typing. Leaving a box or closing the currency capture runs SumPickUps to refresh the total.
 * dxSaveClick gathers heading, amounts and Capture into a TManualPickup, which must pass mpk_Check
 * and a yes/no question before mpk_Save gets it.
 */
#include "COF223.h"

#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysPickupCorrections.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF223");

} // namespace

TfrmCOF223::TfrmCOF223(QWidget* parent)
    : TQorScreen(kScreen, parent), Amounts(this, QStringLiteral("[ PickUp Values ]"), QStringLiteral("ed"), true, true)
{
    setObjectName("frmCOF223");
    setWindowTitle(QStringLiteral("Cash Office : Manual PickUp"));
    // The boxes keep the names of this screen.
    const char* names[10] = {"edCash",    "edCheques", "edCreditCards", "edVouchers", "edTransfers",
                             "edTender1", "edTender2", "edTender3",     "edTender4",  "edWallets"};
    // The position in names fixes what an index means in the rest of the class: box 0 is cash, box
    // 3 vouchers, box 9 wallets. Later methods use the bare numbers 0 and 3, so a change of order
    // here must be carried there.
    for (int i = 0; i < 10; ++i)
        Amounts.box[i]->setObjectName(names[i]);
    edTotalPickup = Amounts.total;
    edTotalPickup->setObjectName("edTotalPickup");

    edTillNo = cofpk_Heading(this, "edTillNo", 60);
    edName = cofpk_Heading(this, "edName", 220);
    edCashupNo = cofpk_Heading(this, "edCashupNo", 80);
    edPickupDate = cofpk_Heading(this, "edPickupDate", 90);
    edCOFTillNo = cofpk_Heading(this, "edCOFTillNo", 70);
    lblReturnTill = new QLabel(QStringLiteral("** Returns Till ***"), this);
    lblReturnTill->setObjectName("lblReturnTill");
    lblReturnTill->hide();
    lblDayStatus = new QLabel(this);
    lblDayStatus->setObjectName("lblDayStatus");
    StatusMessage = new QLabel(QStringLiteral("Till Replenishment"), this);
    StatusMessage->setObjectName("StatusMessage");
    StatusMessage->setStyleSheet(QStringLiteral("QLabel { background: rgb(255, 255, 0); font-weight: bold; }"));
    StatusMessage->hide();
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Till No."), edTillNo);
    head->addRow(QString(), edName);
    head->addRow(QStringLiteral("Cashup No."), edCashupNo);
    head->addRow(QStringLiteral("Pick Up Date"), edPickupDate);
    head->addRow(QStringLiteral("COF Till No."), edCOFTillNo);
    auto* flags = new QHBoxLayout;
    flags->addWidget(lblDayStatus);
    flags->addWidget(lblReturnTill);
    flags->addStretch();
    head->addRow(flags);

    dxSave = cofpk_Button(QStringLiteral("Save PickUp"), "F10", "dxSave", this);
    dxExit = cofpk_Button(QStringLiteral("Exit"), "Esc", "dxExit", this);
    grpFunctions = new QGroupBox(QStringLiteral("Functions"), this);
    dxCCYCash = cofpk_Button(QStringLiteral("Currency Split"), "F8", "dxCCYCash", grpFunctions);
    auto* fl = new QVBoxLayout(grpFunctions);
    fl->addWidget(dxCCYCash);
    auto* options = new QVBoxLayout;
    options->addWidget(dxExit);
    options->addWidget(dxSave);
    options->addWidget(grpFunctions);
    options->addStretch();

    auto* right = new QVBoxLayout;
    right->addLayout(head);
    right->addWidget(Amounts.group);
    auto* body = new QHBoxLayout;
    body->addLayout(options);
    body->addLayout(right, 1);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->AddPanel(kScreen, 70);
    StatusBar1->AddPanel(QString(), 380);
    auto* v = new QVBoxLayout(this);
    v->addWidget(StatusMessage);
    v->addLayout(body, 1);
    v->addWidget(StatusBar1);

    connect(dxSave, &QToolButton::clicked, this, [this] { sg_Guard(kScreen, "dxSaveClick", [this] { dxSaveClick(); }); });
    connect(dxCCYCash, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, "dxCCYCashClick", [this] { dxCCYCashClick(); }); });
    connect(dxExit, &QToolButton::clicked, this, [this] { close(); });
    for (TAmountBox* b : Amounts.box)
        b->installEventFilter(this);
}

void TfrmCOF223::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    // Qt sends another show event when a hidden or minimised window comes back; a second load
    // would overwrite amounts already typed.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// Recalculates when the focus leaves one of the amount boxes. The event is only observed here and
// still goes on to the base class filter.
bool TfrmCOF223::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && Amounts.IndexOf(watched) >= 0)
        sg_Guard(kScreen, "SumPickUps", [this] { SumPickUps(); });
    return TQorScreen::eventFilter(watched, e);
}

void TfrmCOF223::FormShow()
{
    // Set here as well, so that a direct call before the window is shown keeps showEvent from
    // loading a second time.
    m_shown = true;
    edTillNo->setText(xRetStr[1]);
    edName->setText(xRetStr[2]);
    edPickupDate->setText(xRetStr[3]);
    sDayStatus = xRetStr[4].trimmed();
    edCOFTillNo->setText(xRetStr[5].trimmed());
    edCashupNo->setText(QString::number(xRetInt[1]));
    Amounts.SetTenderCaptions();
    // Any status but "O", a blank one included, reads as closed.
    lblDayStatus->setText(sDayStatus == QLatin1String("O") ? QStringLiteral("Day is Open")
                                                           : QStringLiteral("Day is Close"));
    // Needs the till, the date and sDayStatus set above, and has to run before the test below
    // because it fills sReturnTill.
    GetTillMaster();
    if (sReturnTill == QLatin1String("Y")) {
        // A returns till takes vouchers only, so boxes 0 to 2 and 4 to 9 are switched off.
        for (int i = 0; i < 10; ++i)
            if (i != 3)
                Amounts.box[i]->setEnabled(false);
        Amounts.box[3]->setFocus();
    } else {
        Amounts.box[0]->setFocus();
    }
    Capture.Clear();
    if (!ccy_SplitActive()) {
        grpFunctions->hide();
        dxCCYCash->setEnabled(false);
    }
    // Comes last because GetTillMaster may have put the returns amount into box 3.
    SumPickUps();
}

// Completes the heading from the till's record. After a read error, or when the till is not found,
// sReturnTill stays empty and FormShow goes on as for an ordinary till.
void TfrmCOF223::GetTillMaster()
{
    const bool open = sDayStatus == QLatin1String("O");
    const TManualPickupTill t = mpk_ReadTill(edTillNo->text().trimmed(), edPickupDate->text().trimmed(), open);
    if (!t.error.isEmpty()) {
        sg_ShowError("999999", "SQL Error on Table: " + t.errorTable + " :-\r" + t.error, kScreen, "GetTillMaster");
        return;
    }
    if (!t.found)
        return;
    sReturnTill = t.returnTill;
    // A cash-up number handed in by the caller wins; only a blank or 0 is replaced. With 0 in the
    // heading and 57 in the record the screen shows 57, while a heading of 41 stays 41.
    if (edCashupNo->text().trimmed().toInt() == 0)
        edCashupNo->setText(QString::number(t.cashupNo));
    if (sReturnTill != QLatin1String("Y"))
        return;
    lblReturnTill->show();
    // sReturnTill is already "Y" here, so after a failed read of the returns the screen still
    // takes vouchers only, but without a proposed amount.
    if (!t.returnsError.isEmpty()) {
        sg_ShowError("999999", "SQL Error on Table: DocHeader :-\r" + t.returnsError, kScreen, "GetTillMaster");
        return;
    }
    Amounts.box[3]->SetAmount(t.returns);
}

void TfrmCOF223::SumPickUps()
{
    // Once shown, the replenishment bar stays for the screen's life.
    if (Amounts.SumTotal() < 0)
        StatusMessage->show();
}

void TfrmCOF223::dxCCYCashClick()
{
    if (!ccy_SplitActive())
        return;
    // The capture is described by the cash-office till and the current time, since this pickup has
    // no stored time yet. COF224 passes the stored pickup's own till and time instead.
    Capture.Preload = false;
    Capture.Branch = xBranch;
    Capture.TillNo = edCOFTillNo->text().trimmed();
    Capture.TxTp = QStringLiteral("COFTPU");
    Capture.TxNo = edCashupNo->text().toInt();
    Capture.TranDate = edPickupDate->text().trimmed();
    Capture.TranTime = sg_GetTime();
    Capture.HeadingTill = edCOFTillNo->text().trimmed();
    Capture.HeadingName = edName->text();
    Capture.HeadingCashupNo = edCashupNo->text().toInt();
    // An accepted capture overwrites the cash figure: 480 typed and 500 captured leaves 500.
    // Otherwise the typed figure stays.
    if (ccy_ShowCapture(Capture))
        Amounts.box[0]->SetAmount(Capture.HomeTotal());
    SumPickUps();
    Amounts.box[0]->setFocus();
}

bool TfrmCOF223::dxSaveClick()
{
    sg_ClearStatusMessage(StatusBar1, 1);
    // F10 can save while the focus is still in a box, before any FocusOut has refreshed the total.
    SumPickUps();
    TManualPickup p;
    p.tillNo = edTillNo->text().trimmed();
    p.cashupNo = edCashupNo->text().trimmed().toInt();
    p.pickupDate = edPickupDate->text().trimmed();
    p.cofTillNo = edCOFTillNo->text().trimmed();
    p.amounts = Amounts.Amounts();
    p.capture = &Capture;
    // Shared ending for a failed check and a failed save. The focus must go to an enabled box,
    // which on a returns till is box 3 alone; the false returned here becomes the result of
    // dxSaveClick.
    const auto refuse = [this](const TCorrectionResult& r) {
        sg_StatusMessage(QStringLiteral("Error"), r.error, StatusBar1, 1);
        Amounts.box[sReturnTill == QLatin1String("Y") ? 3 : 0]->setFocus();
        return false;
    };
    // Checked before the question, so that the user is not asked to confirm a pickup that is then
    // refused.
    const TCorrectionResult check = mpk_Check(p);
    if (!check.error.isEmpty())
        return refuse(check);
    if (!sg_AskYesNo(QStringLiteral("Manual PickUp"), QStringLiteral("Save PickUp ?")))
        return false;
    const TCorrectionResult r = mpk_Save(p);
    if (!r.saved)
        return refuse(r);   // the screen stays open with its values
    // A note comes with a save that succeeded, so it only warns and the screen still closes.
    if (!r.note.isEmpty())
        dlg_MessageBox(r.note, QStringLiteral("WARNING"));
    xDataChanged = true;
    close();
    return true;
}

void TfrmCOF223::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F10: sg_Guard(kScreen, "dxSaveClick", [this] { dxSaveClick(); }); return;
    case Qt::Key_Escape: close(); return;
    case Qt::Key_F8:
        // The key does not pass through the button, so the state set by FormShow is tested here.
        // With the split inactive F8 does nothing.
        if (dxCCYCash->isEnabled())
            sg_Guard(kScreen, "dxCCYCashClick", [this] { dxCCYCashClick(); });
        return;
    case Qt::Key_Return:
    // Enter works like Tab, and the box left behind triggers the recalculation through
    // eventFilter.
    case Qt::Key_Enter: focusNextChild(); return;
    default: TQorScreen::keyPressEvent(e);
    }
}

void TfrmCOF223::Register()
{
    scr_Register(kScreen, [] { return new TfrmCOF223; });
}
