/*
 * Adds, changes, deletes or shows one line of a voucher batch, depending on the mode given at
 * construction. On the first show, FormShow has ExtractData fill Loaded and the fields, then locks
 * them for a delete or a view. Save collects the field texts into one record, lets vb_ValidateLine
 * judge it and then calls vb_SaveLine. A refusal or a failed save leaves the dialog open with the
 * input intact. The requester gets an empty answer, so it has to read the lines again itself.
 */
#include "POS963.h"

#include "BatchEditorParts.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS963");

// A maxLength of 0 leaves the field's own limit in place. With upper set, the field comes from
// sg_CodeEdit instead of being a plain line edit.
QLineEdit* edit(QWidget* parent, const char* name, int maxLength = 0, bool upper = false, bool readOnly = false)
{
    auto* e = upper ? sg_CodeEdit(parent, QString::fromLatin1(name), false, maxLength) : new QLineEdit(parent);
    // The object name is also a key: Save looks up the field to focus by the name in a refusal, so
    // renaming one here breaks that jump.
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

} // namespace

TfrmPOS963::TfrmPOS963(int function, int recID, int batchNo, const QString& voucherType, QWidget* parent)
    : QDialog(parent), xFunction(function), xRecID(recID), xBatchNo(batchNo), xVoucherType(voucherType)
{
    setObjectName("frmPOS963");
    setWindowTitle(QStringLiteral("Bulk SMS Vouchers - CSV Import"));
    pnlEdit = new QWidget(this);
    pnlEdit->setObjectName("pnlEdit");
    edVoucherType = edit(pnlEdit, "edVoucherType", 0, false, true);
    edVoucherNo = edit(pnlEdit, "edVoucherNo", 0, false, true);
    edValue = edit(pnlEdit, "edValue", 15);
    edName = edit(pnlEdit, "edName", 30, true);
    edCellNo = edit(pnlEdit, "edCellNo", 30, true);
    edAddress = edit(pnlEdit, "edAddress", 30, true);
    edSMSText = edit(pnlEdit, "edSMSText", 160);
    // The delivery stamp is written by a send only.
    edDelivered = edit(pnlEdit, "edDelivered", 0, false, true);
    edKey = edit(pnlEdit, "edKey", 0, false, true);
    auto* f = new QFormLayout(pnlEdit);
    f->addRow(QStringLiteral("Voucher Type"), edVoucherType);
    f->addRow(QStringLiteral("Voucher No."), edVoucherNo);
    f->addRow(QStringLiteral("Voucher Value"), edValue);
    f->addRow(QStringLiteral("Recepient Name"), edName);
    f->addRow(QStringLiteral("Cell No."), edCellNo);
    f->addRow(QStringLiteral("Address"), edAddress);
    f->addRow(QStringLiteral("Add to SMS Text"), edSMSText);
    f->addRow(QStringLiteral("SMS Delivered"), edDelivered);
    f->addRow(QStringLiteral("Voucher Key"), edKey);

    // The save callback is the same in all modes, so Save has to test the mode itself.
    const TBatchEditorFoot foot = vch_BatchEditorFoot(this, kScreen, [this] { Save(); });
    btnSave = foot.btnSave;
    btnExit = foot.btnExit;
    StatusBar = foot.StatusBar;
    auto* v = new QVBoxLayout(this);
    v->addWidget(pnlEdit);
    v->addLayout(foot.buttons);
    v->addWidget(StatusBar);
}

// Loading is tied to the first show; running it again on a later show event would overwrite typed
// input with the stored values.
void TfrmPOS963::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmPOS963::FormShow()
{
    sg_ClearStatusMessage(StatusBar, 1);
    edVoucherType->setText(xVoucherType);
    // A new line has nothing to read, so Loaded keeps its initial state in mode 1.
    if (xFunction != 1)
        ExtractData();
    if (xFunction == 3) {
        // Locking the panel keeps the fields as loaded. The buttons stand outside pnlEdit, so the
        // delete can still be confirmed.
        pnlEdit->setEnabled(false);
        btnSave->setText(QStringLiteral("DELETE"));
        sg_StatusMessage("Error", QStringLiteral("Press [F10] to Delete"), StatusBar, 1);
    } else if (xFunction == 4) {
        pnlEdit->setEnabled(false);
        btnSave->setVisible(false);
        btnSave->setEnabled(false);
        sg_StatusMessage("Warn", QStringLiteral("Batch Authorised. VIEW Details Only"), StatusBar, 1);
    }
}

// Separates a failed read, which is reported, from a line that no longer exists, which leaves the
// fields blank without a message and is dealt with in Save through Loaded.Found.
void TfrmPOS963::ExtractData()
{
    QString error;
    if (!vb_LoadLine(xRecID, Loaded, error)) {
        sg_ShowError("999999", "SQL Error on Table: POSVouchBulkDetl :-\r" + error, kScreen, "ExtractData");
        return;
    }
    if (!Loaded.Found)
        return;
    edVoucherNo->setText(Loaded.VoucherNo);
    edKey->setText(Loaded.VoucherKey);
    // This formatted text is what Save passes on as ValueText, so the code that parses the amount
    // must accept the same format.
    edValue->setText(sg_FormatAmount(Loaded.VoucherValue, 2));
    edName->setText(Loaded.VouchName);
    edCellNo->setText(Loaded.CellNo);
    edAddress->setText(Loaded.VouchAddr);
    edDelivered->setText(Loaded.SMSDelivered);
    edSMSText->setText(Loaded.SMSText);
}

// Validates first and writes second; the dialog closes after a write that succeeded or when there
// is no line left to write to.
void TfrmPOS963::Save()
{
    if (xFunction == 4)
        return;
    TBatchLineInput in;
    // The texts go over as they stand in the fields; no trimming or number check happens here.
    in.ValueText = edValue->text();
    in.Name = edName->text();
    in.CellNo = edCellNo->text();
    in.Address = edAddress->text();
    in.SMSDelivered = edDelivered->text();
    in.SMSText = edSMSText->text();
    const TBatchRefusal r = vb_ValidateLine(xFunction, xBatchNo, in);
    // An empty text means the input was accepted. Otherwise the refusal brings the message kind,
    // the message and the name of the field to focus.
    if (!r.text.isEmpty()) {
        sg_StatusMessage(r.kind, r.text, StatusBar, 1);
        if (auto* w = findChild<QWidget*>(r.focus))
            w->setFocus();
        return;
    }
    // The line was not found when the dialog loaded, so there is nothing to change or delete and
    // the dialog closes without a write.
    if (xFunction != 1 && !Loaded.Found) {
        accept();
        return;
    }
    const TBatchSave s = vb_SaveLine(xFunction, xBatchNo, xRecID, in);
    if (s == TBatchSave::NoNumber) {
        sg_StatusMessage("Error", QStringLiteral("Error Generating Voucher No"), StatusBar, 1);
        return;
    }
    // A cell number already used in the batch is reported by the save and not by the validation
    // above, so it needs its own message and focus.
    if (s == TBatchSave::CellTaken) {
        sg_StatusMessage("Error", QStringLiteral("Cell Number Already Entered on a Previous Line"), StatusBar, 1);
        edCellNo->setFocus();
        return;
    }
    if (s == TBatchSave::Failed)
        return;   // reported by the data module; the input stays for another try
    accept();
}

void TfrmPOS963::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        // The field names must stay equal to those OpenEditor in POS962 puts into its request.
        // Numbers travel as text, and toInt turns unreadable text into 0.
        TfrmPOS963 f(r.field("xFunction").toInt(), r.field("xRecID").toInt(), r.field("xBatchNo").toInt(),
                     r.field("xVoucherType"), QApplication::activeWindow());
        f.exec();
        return TDialogAnswer{};
    });
}
