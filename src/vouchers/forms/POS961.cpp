/*
 * Edits the header of one voucher batch in a modal dialog whose mode, xFunction, is 1 for new, 2
 * for update, 3 for delete and 4 for view. On first show the defaults are set, then a stored batch
 * is loaded over them, then the mode locks what may not be changed. Save collects the inputs, has
 * them validated, and writes through vb_SaveHeader; the dialog closes only when that succeeds or
 * there is nothing to delete. The Loaded member carries the stored header from loading to saving.
 */
#include "POS961.h"

#include "BatchEditorParts.h"
#include "DataQuery.h"
#include "SysDeb.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysStatusBar.h"
#include "SysTeardown.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS961");

// A maxLength of 0 means that no limit is set here. The object name matters beyond styling: Save
// finds the box to focus by this name when validation refuses the input.
QLineEdit* edit(QWidget* parent, const char* name, int maxLength = 0, bool upper = false, bool readOnly = false)
{
    auto* e = upper ? sg_CodeEdit(parent, QString::fromLatin1(name), false, maxLength) : new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

QString amountText(double v) { return sg_FormatAmount(v, 2); }

} // namespace

TfrmPOS961::TfrmPOS961(int function, int recID, QWidget* parent)
    : QDialog(parent), xFunction(function), xRecID(recID)
{
    setObjectName("frmPOS961");
    setWindowTitle(QStringLiteral("Bulk Voucher SMS Utility - Header"));

    pnlEdit = new QWidget(this);
    pnlEdit->setObjectName("pnlEdit");
    edDescription = edit(pnlEdit, "edDescription", 50);
    cmbVoucherType = new QComboBox(pnlEdit);
    cmbVoucherType->setObjectName("cmbVoucherType");
    edDateCreated = edit(pnlEdit, "edDateCreated", 10, false, true);
    edReference = edit(pnlEdit, "edReference", 30, true);
    edStatus = edit(pnlEdit, "edStatus", 0, false, true);
    edBatchNo = edit(pnlEdit, "edBatchNo", 0, false, true);
    edCount = edit(pnlEdit, "edCount", 6);
    // The validators only restrict typing and still allow an empty box, so Save passes count and
    // value on as text and leaves the final check to vb_ValidateHeader.
    edCount->setValidator(new QIntValidator(0, 999999, edCount));
    edValue = edit(pnlEdit, "edValue", 15);
    edValue->setValidator(new QDoubleValidator(0, 1e9, 2, edValue));
    rbSMS = new QRadioButton(QStringLiteral("SMS Vouchers"), pnlEdit);
    rbSMS->setObjectName("rbSMS");
    // Both radio buttons share the parent pnlEdit and so exclude each other. Save can therefore
    // derive the SMS and the print flag from this one alone.
    rbSMS->setChecked(true);
    rbPrint = new QRadioButton(QStringLiteral("Print Vouchers"), pnlEdit);
    rbPrint->setObjectName("rbPrint");
    edSMSText = edit(pnlEdit, "edSMSText", 160);
    edExpiry = edit(pnlEdit, "edExpiry", 10, false, true);

    grpAccount = new QGroupBox(QStringLiteral("[ Account Sale ]"), pnlEdit);
    edAccount = edit(grpAccount, "edAccount", 20, true);
    btnAccount = new QPushButton(QStringLiteral("..."), grpAccount);
    btnAccount->setObjectName("btnAccount");
    btnAccount->setAutoDefault(false);
    btnAccount->setFixedWidth(32);
    edAccount->setMinimumWidth(140);
    edName = edit(grpAccount, "edName", 0, false, true);
    edOpenToBuy = edit(grpAccount, "edOpenToBuy", 0, false, true);
    edTotal = edit(grpAccount, "edTotal", 0, false, true);
    auto* al = new QFormLayout(grpAccount);
    auto* acc = new QHBoxLayout;
    acc->addWidget(edAccount);
    acc->addWidget(btnAccount);
    al->addRow(QStringLiteral("Account"), acc);
    al->addRow(QString(), edName);
    al->addRow(QStringLiteral("Open to Buy"), edOpenToBuy);
    al->addRow(QStringLiteral("Total Amount (Incl)"), edTotal);

    grpTimeStamp = new QGroupBox(QStringLiteral("[ Time Stamp ]"), this);
    // Display only in every mode; ExtractData fills these boxes from the stored record, and a new
    // batch leaves them empty.
    grpTimeStamp->setEnabled(false);
    edDTODate = edit(grpTimeStamp, "edDTODate", 0, false, true);
    edDTOTime = edit(grpTimeStamp, "edDTOTime", 0, false, true);
    edDTOUser = edit(grpTimeStamp, "edDTOUser", 0, false, true);
    edDTOMacID = edit(grpTimeStamp, "edDTOMacID", 0, false, true);
    auto* tl = new QFormLayout(grpTimeStamp);
    tl->addRow(QStringLiteral("Date"), edDTODate);
    tl->addRow(QStringLiteral("Time"), edDTOTime);
    tl->addRow(QStringLiteral("User Code"), edDTOUser);
    tl->addRow(QStringLiteral("Machine ID"), edDTOMacID);

    auto* g = new QGridLayout(pnlEdit);
    int row = 0;
    // Places a label and its field in the next grid row and moves the shared row counter on, so
    // the order of the calls is the order on screen.
    const auto add = [&](const char* label, QWidget* w) {
        g->addWidget(new QLabel(QString::fromLatin1(label), pnlEdit), row, 0);
        g->addWidget(w, row++, 1);
    };
    add("Description", edDescription);
    add("Voucher Type", cmbVoucherType);
    add("Date Created", edDateCreated);
    add("Reference No.", edReference);
    add("Status", edStatus);
    add("Batch No.", edBatchNo);
    add("Voucher Count", edCount);
    add("Voucher Value", edValue);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rbSMS);
    radios->addWidget(rbPrint);
    g->addLayout(radios, row++, 1);
    add("Add to SMS Text", edSMSText);
    add("Expiry Date", edExpiry);
    // Must follow the last row, because the counter is used as the row span: ten labelled fields
    // and the line of radio buttons make 11, and the account box reaches down beside all of them.
    g->addWidget(grpAccount, 0, 2, row, 1);

    const TBatchEditorFoot foot = vch_BatchEditorFoot(this, kScreen, [this] { Save(); });
    btnSave = foot.btnSave;
    btnExit = foot.btnExit;
    StatusBar = foot.StatusBar;
    auto* v = new QVBoxLayout(this);
    v->addWidget(pnlEdit);
    v->addWidget(grpTimeStamp);
    v->addLayout(foot.buttons);
    v->addWidget(StatusBar);
    connect(edAccount, &QLineEdit::editingFinished, this,
            [this] { sg_Guard(kScreen, "edAccountExit", [this] { AccountExit(); }); });
    // The button takes the same path as a user who types a question mark and leaves the box, so
    // the search exists only once, in AccountExit.
    connect(btnAccount, &QPushButton::clicked, this, [this] {
        sg_Guard(kScreen, "btnAccountClick", [this] {
            edAccount->setText(QStringLiteral("?"));
            AccountExit();
        });
    });
}

void TfrmPOS961::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// The order matters: the type list has to be filled before ExtractData can select an entry in it,
// and the defaults come first so that stored values replace them. A failed load of the types is
// reported but the dialog carries on.
void TfrmPOS961::FormShow()
{
    sg_ClearStatusMessage(StatusBar, 1);
    try {
        sld_LoadCombo(QStringLiteral("SYSCODEMASTER"), cmbVoucherType, QString(), QStringLiteral("POSVCT"), QString(),
                      QString());
    } catch (const EQorError& e) {
        sg_ShowError("999999", e.Message, kScreen, "FormShow");
    }
    // Clears the selection so that a new batch starts without a type; Save then sends an empty
    // type unless the user picks one.
    cmbVoucherType->setCurrentIndex(-1);
    edDateCreated->setText(sg_GetDate(0));
    if (xFunction != 1)
        ExtractData();
    if (xFunction == 3) {
        // Disabling the panel also disables the account box inside it. The save button lies
        // outside, so it remains usable for confirming the delete.
        pnlEdit->setEnabled(false);
        btnSave->setText(QStringLiteral("DELETE"));
        sg_StatusMessage("Error", QStringLiteral("Press [F10] to Delete"), StatusBar, 1);
    } else if (xFunction == 4) {
        pnlEdit->setEnabled(false);
        btnSave->setVisible(false);
        sg_StatusMessage("Warn", QStringLiteral("Batch Authorised. [View Only]"), StatusBar, 1);
    }
}

// Fills the dialog from the stored header. On a read error or a missing record it returns early
// and the boxes keep their defaults; Save relies on Loaded.Found to recognise this when deleting.
void TfrmPOS961::ExtractData()
{
    QString error;
    if (!vb_LoadHeader(xRecID, Loaded, error)) {
        sg_ShowError("999999", "SQL Error on Table: POSVouchBulkHdr :-\r" + error, kScreen, "ExtractData");
        return;
    }
    if (!Loaded.Found)
        return;
    const TVoucherBatchHeader& h = Loaded;
    edBatchNo->setText(QString::number(h.BatchNo));
    edAccount->setText(h.Account);
    edName->setText(h.Name);
    edDateCreated->setText(h.TranDate);
    edCount->setText(QString::number(h.VoucherCount));
    edValue->setText(amountText(h.VoucherValue));
    edExpiry->setText(h.VoucherExpDate);
    edDescription->setText(h.Description);
    edReference->setText(h.Reference);
    edSMSText->setText(h.SMSAddText);
    edDTODate->setText(h.DTODate);
    edDTOTime->setText(h.DTOTime);
    edDTOUser->setText(h.DTOUser);
    edDTOMacID->setText(h.DTOMacID);
    sVoucherType = h.VoucherType;
    sSMSVouchers = h.SMSVouchers;
    sPrintVouchers = h.PrintVouchers;
    sStatus = h.Status;
    cmbVoucherType->setCurrentIndex(sg_ComboIndexOf(h.VoucherType.trimmed(), cmbVoucherType, 1));
    edStatus->setText(vb_StatusLabel(h.Status));
    (h.SMSVouchers.trimmed() == QLatin1String("Y") ? rbSMS : rbPrint)->setChecked(true);
    // Once the batch has lines, count and value are theirs: shown only.
    LineCount = vb_LineCount(h.BatchNo, error);
    // Any count other than 0 locks both boxes, a negative one included.
    const bool hasLines = LineCount != 0;
    edCount->setReadOnly(hasLines);
    edValue->setReadOnly(hasLines);
    // The stored value has two meanings. Without lines it is the value of one voucher, so 50.00
    // with a count of 20 shows a total of 1000.00. With lines it is already the sum and must not
    // be multiplied again.
    edTotal->setText(amountText(hasLines ? h.VoucherValue : h.VoucherValue * h.VoucherCount));
    if (!h.Account.trimmed().isEmpty()) {
        QString name;
        deb_GetDebtorName(h.Account.trimmed(), name);
        // The open-to-buy figure is filled only if the account still yields a name. The name box
        // keeps the one stored with the batch and is not replaced by the result of this lookup.
        if (!name.trimmed().isEmpty())
            showOpenToBuy(h.Account.trimmed(), xRetDbl[1]);
    }
}

// Subtracts the account's balance, for the period that sg_GetDate(0) falls in, from the credit
// limit: a limit of 5000 and a balance of 1250 show 3750.
void TfrmPOS961::showOpenToBuy(const QString& account, double creditLimit)
{
    sCreditLimit = creditLimit;
    // Shown only: the open-to-buy figure does not limit the batch.
    edOpenToBuy->setText(amountText(sCreditLimit - deb_GetDEBBalance(account, sld_GetPeriod(sg_GetDate(0)))));
}

// Runs when the account box is left and after the search button. A question mark opens the debtor
// selection and the chosen account replaces it; an empty result ends the method before any lookup.
void TfrmPOS961::AccountExit()
{
    QString account = edAccount->text().trimmed();
    if (account == QLatin1String("?")) {
        QString chosen;
        deb_SelectDebtor(QStringLiteral("?"), chosen);
        edAccount->setText(chosen.trimmed());
        account = chosen.trimmed();
    }
    if (account.isEmpty())
        return;
    QString name;
    deb_GetDebtorName(account, name);
    // The limit is taken straight after the name lookup, before another call is made. Keep the two
    // lines together, as the value does not come back through the lookup's arguments.
    const double creditLimit = xRetDbl[1];
    edName->setText(name);
    // A blank name is the sign of an unknown account. The focus goes back to the account box and
    // no balance is read.
    if (name.trimmed().isEmpty()) {
        sg_StatusMessage("Error", QStringLiteral("Account Number Entered is Invalid"), StatusBar, 1);
        edAccount->setFocus();
        return;
    }
    showOpenToBuy(account, creditLimit);
}

void TfrmPOS961::Save()
{
    // The button is hidden in view mode, but this test also holds if Save is called in some other
    // way.
    if (xFunction == 4)
        return;
    TBatchHeaderInput in;
    // The combo shows the code and its description in one text, so the code is cut off in front of
    // the dash. With nothing selected the type stays empty and is left for validation to judge.
    in.VoucherType = cmbVoucherType->currentIndex() < 0
                         ? QString()
                         : sg_TextBefore(cmbVoucherType->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    in.Description = edDescription->text();
    in.Account = edAccount->text();
    in.Name = edName->text();
    in.DateCreated = edDateCreated->text();
    in.Reference = edReference->text();
    in.SMSAddText = edSMSText->text();
    in.CountText = edCount->text();
    in.ValueText = edValue->text();
    in.SMS = rbSMS->isChecked();
    sVoucherType = in.VoucherType;
    sSMSVouchers = in.SMS ? QStringLiteral("Y") : QStringLiteral("N");
    sPrintVouchers = in.SMS ? QStringLiteral("N") : QStringLiteral("Y");
    QString expiry;
    // An empty refusal text means the input is accepted. Otherwise the refusal brings the message,
    // its kind and the name of the box to correct; if no widget has that name, the focus stays
    // where it is. The expiry date also comes from this call, not from the read-only box.
    const TBatchRefusal r = vb_ValidateHeader(xFunction, in, expiry);
    if (!r.text.isEmpty()) {
        sg_StatusMessage(r.kind, r.text, StatusBar, 1);
        if (auto* w = findChild<QWidget*>(r.focus))
            w->setFocus();
        return;
    }
    if (xFunction != 3)
        edExpiry->setText(expiry);
    // The batch to delete was not found when the dialog loaded, so there is nothing to remove and
    // the dialog closes as if done.
    if (xFunction == 3 && !Loaded.Found) {
        accept();
        return;
    }
    int newBatchNo = 0;
    const TBatchSave s = vb_SaveHeader(xFunction, xRecID, Loaded.BatchNo, in, expiry, &newBatchNo);
    // No sequence number could be drawn for the batch. The dialog stays open with its input, so
    // the user can save again once the number is defined.
    if (s == TBatchSave::NoNumber) {
        sg_ShowError("999-99", QStringLiteral("Voucher BATCH Sequence Number NOT DEFINED"), kScreen,
                     QStringLiteral("RoutineName"));
        return;
    }
    if (s == TBatchSave::Failed)
        return;   // reported by the data module; the input stays for another try
    accept();
}

// The request carries its fields as text, so mode and record id are converted here; text that is
// not a number becomes 0. The answer is empty whether the user saved or left, so the caller has to
// read its data again to see a change.
void TfrmPOS961::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmPOS961 f(r.field("xFunction").toInt(), r.field("xRecID").toInt(), QApplication::activeWindow());
        f.exec();
        return TDialogAnswer{};
    });
}

TfrmPOS961::~TfrmPOS961()
{
    // The child widgets are deleted after this screen's own part is gone;
    // the signals they send while they go must not reach its handlers.
    sg_DisconnectFrom(this);
}
