/*
 * Loads one stored pickup into two groups of boxes, Updated for typing and Current as the
 * unchanged figures beside it, and saves what Updated then holds. The function given to
 * dlg_RegisterScreen drives it: it sets xRecID and xBranch, calls FormShow to read the record,
 * runs the dialog and hands xReturn back. Leaving an Updated box or accepting a currency capture
 * refreshes the Updated total. dxSaveClick sends the amounts and Capture to cpc_Save and closes
 * the dialog only when that succeeds.
 */
#include "COF224.h"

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
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF224");

} // namespace

TfrmCOF224::TfrmCOF224(QWidget* parent)
    : TEntryDialog(parent),
      Updated(this, QStringLiteral("[ Updated Values ]"), QStringLiteral("ed"), true, false),
      Current(this, QStringLiteral("[ Current Pickup Values ]"), QStringLiteral("edOld"), false, true)
{
    // The member hides the session variable of the same name, so the qor:: prefix is needed;
    // without it the member would be assigned to itself.
    xBranch = qor::xBranch;
    setObjectName("frmCOF224");
    setWindowTitle(QStringLiteral("Cash Office : Update Pick-up Details"));
    edTillNo = cofpk_Heading(this, "edTillNo", 60);
    edName = cofpk_Heading(this, "edName", 220);
    edCashupNo = cofpk_Heading(this, "edCashupNo", 80);
    edPickupDate = cofpk_Heading(this, "edPickupDate", 90);
    edCOFTillNo = cofpk_Heading(this, "edCOFTillNo", 70);
    edPickUpTime = cofpk_Heading(this, "edPickUpTime", 80);
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Till No."), edTillNo);
    head->addRow(QString(), edName);
    head->addRow(QStringLiteral("Cashup No."), edCashupNo);
    head->addRow(QStringLiteral("Pick Up Date"), edPickupDate);
    head->addRow(QStringLiteral("Pick Up Time"), edPickUpTime);
    head->addRow(QStringLiteral("COF Till No."), edCOFTillNo);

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

    auto* groups = new QHBoxLayout;
    groups->addWidget(Updated.group);
    groups->addWidget(Current.group);
    auto* right = new QVBoxLayout;
    right->addLayout(head);
    right->addLayout(groups);
    auto* body = new QHBoxLayout;
    body->addLayout(options);
    body->addLayout(right, 1);
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 380);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);

    connect(dxSave, &QToolButton::clicked, this, [this] { sg_Guard(kScreen, "dxSaveClick", [this] { dxSaveClick(); }); });
    connect(dxCCYCash, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, "dxCCYCashClick", [this] { dxCCYCashClick(); }); });
    connect(dxExit, &QToolButton::clicked, this, [this] { reject(); });
    // Only the Updated boxes are watched, because the Current figures do not change after loading.
    for (TAmountBox* b : Updated.box)
        b->installEventFilter(this);
}

bool TfrmCOF224::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && Updated.IndexOf(watched) >= 0)
        sg_Guard(kScreen, "SumValues", [this] { SumValues(); });
    return TEntryDialog::eventFilter(watched, e);
}

// Has to be called after xRecID and xBranch are set and before exec, since no show event triggers
// it here. Capture is cleared first, so a save without a capture does not carry old lines.
void TfrmCOF224::FormShow()
{
    Updated.SetTenderCaptions();
    Current.SetTenderCaptions();
    Capture.Clear();
    if (!ccy_SplitActive()) {
        grpFunctions->hide();
        dxCCYCash->setEnabled(false);
    }
    ExtractData();
    Updated.box[0]->setFocus();
}

// Fills the heading and both groups from the record. A read error opens a message and a missing
// record is reported in the status bar; in both cases the method returns before touching any box.
void TfrmCOF224::ExtractData()
{
    const TTillPickupRead r = cpc_Read(xBranch, xRecID);
    if (!r.error.isEmpty()) {
        sg_ShowError("999999", "SQL Error on Table: POSTillPickUps :-\r" + r.error, kScreen, "ExtractData");
        return;
    }
    if (!r.found) {
        sg_StatusMessage(QStringLiteral("Error"), QString::fromLatin1(kPickupNotFound), StatusBar, 1);
        return;
    }
    edTillNo->setText(r.row.tillNo);
    edCashupNo->setText(QString::number(r.row.cashupNo));
    edPickupDate->setText(r.row.pickupDate);
    edPickUpTime->setText(r.row.pickupTime);
    edCOFTillNo->setText(r.row.cofTillNo);
    // Both groups start from the same stored amounts, so any later difference between them comes
    // from typing or from a capture.
    Updated.SetAmounts(r.row.draw);
    Current.SetAmounts(r.row.draw);
    Current.SumTotal();
    Updated.SumTotal();
}

void TfrmCOF224::SumValues() { Updated.SumTotal(); }

void TfrmCOF224::dxCCYCashClick()
{
    if (!ccy_SplitActive())
        return;
    // Describes the pickup by its own till, date and stored time, with Preload on, because it
    // already exists. COF223 turns Preload off and uses the current time for a new one.
    Capture.Preload = true;
    Capture.Branch = xBranch;
    Capture.TillNo = edTillNo->text().trimmed();
    Capture.TxTp = QStringLiteral("POSTPU");
    Capture.TxNo = edCashupNo->text().toInt();
    Capture.TranDate = edPickupDate->text().trimmed();
    Capture.TranTime = edPickUpTime->text().trimmed();
    Capture.HeadingTill = edTillNo->text().trimmed();
    Capture.HeadingName = edName->text();
    Capture.HeadingCashupNo = edCashupNo->text().toInt();
    // Only an accepted capture changes the cash box, and the total is refreshed by hand because
    // setting an amount from code causes no FocusOut. With 300 in cash and 50 in cheques, a
    // capture of 320 gives a total of 370.
    if (ccy_ShowCapture(Capture)) {
        Updated.box[0]->SetAmount(Capture.HomeTotal());
        SumValues();
    }
    Updated.box[0]->setFocus();
}

bool TfrmCOF224::dxSaveClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // Pressing F10 leaves the focus in the box being typed, so the total is brought up to date
    // here.
    SumValues();
    if (!sg_AskYesNo(QStringLiteral("PickUps"), QStringLiteral("Update PickUp ?")))
        return false;
    const TCorrectionResult r = cpc_Save(xBranch, xRecID, Updated.Amounts(), &Capture);
    if (!r.saved) {
        // The screen stays open with its values.
        sg_StatusMessage(QStringLiteral("Error"), r.error, StatusBar, 1);
        Updated.box[0]->setFocus();
        return false;
    }
    if (!r.note.isEmpty())
        dlg_MessageBox(r.note, QStringLiteral("WARNING"));
    // Must be set before the dialog ends, because Register reads it as soon as exec returns. Every
    // other way out leaves it at "CANCEL".
    xReturn = QStringLiteral("OK");
    xDataChanged = true;
    accept();
    return true;
}

void TfrmCOF224::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F10: sg_Guard(kScreen, "dxSaveClick", [this] { dxSaveClick(); }); return;
    case Qt::Key_F8:
        // FormShow disables the button when the currency split is inactive; the shortcut has to
        // respect that itself.
        if (dxCCYCash->isEnabled())
            sg_Guard(kScreen, "dxCCYCashClick", [this] { dxCCYCashClick(); });
        return;
    case Qt::Key_Return:
    // Handled here so that Enter moves to the next field and never reaches the base class. Escape
    // has no case and is left to the base class.
    case Qt::Key_Enter: focusNextChild(); return;
    default: TEntryDialog::keyPressEvent(e);
    }
}

void TfrmCOF224::Register()
{
    // The dialog lives on the stack for one call, so its result is copied into the answer before
    // it is destroyed. A record id that is blank or not a number becomes 0, and a blank branch
    // keeps the session's branch set by the constructor.
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmCOF224 f;
        f.xRecID = r.field("xRecID").toInt();
        const QString branch = r.field("xBranch").trimmed();
        if (!branch.isEmpty())
            f.xBranch = branch;
        f.FormShow();
        sg_PlaceForm(&f, 2, 0, 0);
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        return a;
    });
}
