/*
 * Runs the modal dialog that adds or changes one cash-office pickup row. Register builds the
 * dialog from a request, FormShow readies it for xFunction, and after exec the buttons, keys and
 * focus events drive the work. Typed, imported and split-currency amounts meet in Updated, which
 * dxSaveClick hands to cpk_Save, while Current keeps the amounts as read for comparison. Capture
 * carries the currency split from dxCurrencyClick to the save, and xRecID and xReturn carry the
 * outcome back to the caller.
 */
#include "COF226.h"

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
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF226");

} // namespace

TfrmCOF226::TfrmCOF226(QWidget* parent)
    : TEntryDialog(parent),
      Updated(this, QStringLiteral("[ Updated COF Values ]"), QStringLiteral("ed"), true, true),
      Current(this, QStringLiteral("[ Current COF Pickup Values ]"), QStringLiteral("edOld"), false, true)
{
    // The qualifier is needed because the member xBranch hides the global of the same name.
    // Register overrides this value only when the request names a branch.
    xBranch = qor::xBranch;
    setObjectName("frmCOF226");
    setWindowTitle(QStringLiteral("Cash Office : COF Till Pickup Maintenance"));
    edCOFTillNo = cofpk_Heading(this, "edCOFTillNo", 70);
    edName = cofpk_Heading(this, "edName", 220);
    edPickUpDate = cofpk_Heading(this, "edPickUpDate", 90);
    edPickUpTime = cofpk_Heading(this, "edPickUpTime", 80);
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("COF Till No."), edCOFTillNo);
    head->addRow(QString(), edName);
    head->addRow(QStringLiteral("Pick Up Date"), edPickUpDate);
    head->addRow(QStringLiteral("Pick Up Time"), edPickUpTime);

    dxSave = cofpk_Button(QStringLiteral("Save PickUp"), "F10", "dxSave", this);
    dxImport = cofpk_Button(QStringLiteral("Import Pickups"), "F5", "dxImport", this);
    dxExit = cofpk_Button(QStringLiteral("Exit"), "Esc", "dxExit", this);
    grpFunctions = new QGroupBox(QStringLiteral("Functions"), this);
    dxCurrency = cofpk_Button(QStringLiteral("Split Currency"), "F8", "dxCurrency", grpFunctions);
    auto* fl = new QVBoxLayout(grpFunctions);
    fl->addWidget(dxCurrency);
    auto* options = new QVBoxLayout;
    for (QToolButton* b : {dxSave, dxImport, dxExit})
        options->addWidget(b);
    options->addWidget(grpFunctions);
    options->addStretch();

    auto* groups = new QHBoxLayout;
    groups->addWidget(Updated.group);
    groups->addWidget(Current.group);
    auto* left = new QVBoxLayout;
    left->addLayout(head);
    left->addLayout(groups);
    auto* body = new QHBoxLayout;
    body->addLayout(options);
    body->addLayout(left, 1);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 380);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);

    connect(dxSave, &QToolButton::clicked, this, [this] { sg_Guard(kScreen, "dxSaveClick", [this] { dxSaveClick(); }); });
    connect(dxImport, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, "dxImportClick", [this] { ImportPickups(); }); });
    connect(dxCurrency, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, "dxCCYCashClick", [this] { dxCurrencyClick(); }); });
    connect(dxExit, &QToolButton::clicked, this, [this] { reject(); });
    // Only the till number and the Updated boxes are watched: leaving one of them makes
    // eventFilter check the till or renew the total.
    edCOFTillNo->installEventFilter(this);
    for (TAmountBox* b : Updated.box)
        b->installEventFilter(this);
}

// Acts when focus leaves a watched field, then passes the event to the base class so that normal
// focus handling still happens. The read-only test skips the till lookup while the till number
// can't be edited.
bool TfrmCOF226::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        if (watched == edCOFTillNo && !edCOFTillNo->isReadOnly())
            sg_Guard(kScreen, "edCOFTillNoExit", [this] { edCOFTillNoExit(); });
        else if (Updated.IndexOf(watched) >= 0)
            sg_Guard(kScreen, "SumValues", [this] { Updated.SumTotal(); });
    }
    return TEntryDialog::eventFilter(watched, e);
}

// Must run after xFunction, xRecID, xBranch and the date are set, and before exec. Function 1
// fills in the time and opens the till number for typing; function 2 fills the fields from the
// stored row instead.
void TfrmCOF226::FormShow()
{
    Updated.SetTenderCaptions();
    Current.SetTenderCaptions();
    if (xFunction == 1) {
        edPickUpTime->setText(sg_GetTime());
        edCOFTillNo->setReadOnly(false);
        edCOFTillNo->setStyleSheet(QString());
        edCOFTillNo->setFocusPolicy(Qt::StrongFocus);
        edCOFTillNo->setFocus();
    }
    if (ccy_SplitActive()) {
        Capture.Clear();
    } else {
        grpFunctions->hide();
        // Hiding the group does not disable the button, and keyPressEvent tests isEnabled, so this
        // line is what makes F8 do nothing without the currency split.
        dxCurrency->setEnabled(false);
    }
    if (xFunction == 2)
        ExtractData();
}

// Loads row xRecID into both amount groups, so Updated starts out equal to Current. A failed read
// or a missing row returns early and leaves the fields and sCashupNo unchanged.
void TfrmCOF226::ExtractData()
{
    const TCofPickupRow r = cpk_Read(xBranch, xRecID);
    if (!r.error.isEmpty()) {
        sg_ShowError("999999", "SQL Error on Table: POSCOFPickUps :-\r" + r.error, kScreen, "ExtractData");
        return;
    }
    if (!r.found) {
        sg_StatusMessage(QStringLiteral("Error"), QString::fromLatin1(kPickupNotFound), StatusBar, 1);
        return;
    }
    edCOFTillNo->setText(r.cofTillNo);
    edPickUpDate->setText(r.pickupDate);
    edPickUpTime->setText(r.pickupTime);
    sCashupNo = r.cashupNo;
    edName->setText(cpk_CofTillName(xBranch, r.cofTillNo));
    Updated.SetAmounts(r.amounts);
    Current.SetAmounts(r.amounts);
    Updated.SumTotal();
    Current.SumTotal();
    Updated.box[0]->setFocus();
}

// Looks the till up by number; an empty name means it is unknown. The name box is set before the
// test, so a rejected number also clears the previous till's name.
bool TfrmCOF226::edCOFTillNoExit()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const QString name = cpk_CofTillName(xBranch, edCOFTillNo->text());
    edName->setText(name);
    if (!name.isEmpty())
        return true;
    sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("InValid Cash Office Till Entered"), StatusBar, 1);
    edCOFTillNo->setFocus();
    return false;
}

// Replaces the Updated amounts with the summed till pickups for the branch and the date in the
// heading. The row itself changes only through dxSaveClick, and a failed query leaves the amounts
// as they were.
void TfrmCOF226::ImportPickups()
{
    QString error;
    const TPickupDraw d = cpk_SumTillPickups(xBranch, edPickUpDate->text().trimmed(), &error);
    if (!error.isEmpty()) {
        sg_ShowError("220008", "SQL Error on Table: POSTillPickups :-\r" + error, "COF220", "BrowsePickups");
        return;
    }
    Updated.SetAmounts(d);
}

// Passes the heading and the transaction's keys to the capture dialog. If the capture succeeds,
// its home-currency total replaces the first Updated amount; otherwise the amounts stay.
void TfrmCOF226::dxCurrencyClick()
{
    if (!ccy_SplitActive())
        return;
    Capture.Preload = xFunction == 2;
    Capture.Branch = xBranch;
    Capture.TillNo = edCOFTillNo->text().trimmed();
    Capture.TxTp = QStringLiteral("COFTPU");
    // Only ExtractData sets sCashupNo, so it is 0 for a new row.
    Capture.TxNo = sCashupNo;
    Capture.TranDate = edPickUpDate->text();
    Capture.TranTime = edPickUpTime->text();
    Capture.HeadingTill = edCOFTillNo->text().trimmed();
    Capture.HeadingName = edName->text();
    if (ccy_ShowCapture(Capture))
        Updated.box[0]->SetAmount(Capture.HomeTotal());
    Updated.box[0]->setFocus();
}

// Returns true only once the row is saved and the dialog accepted. Answering No or a refused save
// returns false and leaves the dialog open.
bool TfrmCOF226::dxSaveClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // F10 does not move the focus, so a box still being edited has not renewed the total yet.
    Updated.SumTotal();
    if (!sg_AskYesNo(QStringLiteral("COF PickUp Maintenance"), QStringLiteral("Update Data?")))
        return false;
    TCofPickupEdit e;
    e.branch = xBranch;
    e.function = xFunction;
    e.recID = xRecID;
    e.cofTillNo = edCOFTillNo->text().trimmed();
    e.pickupDate = edPickUpDate->text().trimmed();
    e.pickupTime = edPickUpTime->text().trimmed();
    e.amounts = Updated.Amounts();
    e.capture = &Capture;
    const TCorrectionResult r = cpk_Save(e);
    if (!r.saved) {
        // The screen stays open with its values.
        sg_StatusMessage(QStringLiteral("Error"), r.error, StatusBar, 1);
        // FormShow opens the till number for editing only in function 1, so function 2 does not
        // send the focus there.
        if (r.focus == QLatin1String("till") && xFunction == 1)
            edCOFTillNo->setFocus();
        else if (r.focus == QLatin1String("cash"))
            Updated.box[0]->setFocus();
        return false;
    }
    if (!r.note.isEmpty())
        dlg_MessageBox(r.note, QStringLiteral("WARNING"));
    // Register puts xRecID in its answer, so the saved row's id is taken over before the dialog
    // closes.
    xRecID = r.recID;
    xReturn = QStringLiteral("OK");
    xDataChanged = true;
    accept();
    return true;
}

void TfrmCOF226::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F10: sg_Guard(kScreen, "dxSaveClick", [this] { dxSaveClick(); }); return;
    case Qt::Key_F5: sg_Guard(kScreen, "dxImportClick", [this] { ImportPickups(); }); return;
    case Qt::Key_F8:
        if (dxCurrency->isEnabled())
            sg_Guard(kScreen, "dxCCYCashClick", [this] { dxCurrencyClick(); });
        return;
    case Qt::Key_Return:
    // Enter moves on to the next field and does not reach the base class.
    case Qt::Key_Enter: focusNextChild(); return;
    default: TEntryDialog::keyPressEvent(e);
    }
}

void TfrmCOF226::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmCOF226 f;
        f.xFunction = r.field("xFunction").toInt();
        f.xRecID = r.field("xRecID").toInt();
        const QString branch = r.field("xBranch").trimmed();
        if (!branch.isEmpty())
            f.xBranch = branch;
        // Set before FormShow, because in function 2 the stored row's date has to replace it.
        f.edPickUpDate->setText(r.field("edPickUpDate"));
        f.FormShow();
        sg_PlaceForm(&f, 2, 0, 0);
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        a.Fields.insert("xRecID", QString::number(f.xRecID));
        return a;
    });
}
