/*
 * Opens one till for a chosen cashier in a modal dialog and shows the cash-up number that results.
 * A dialog request supplies the till's record id; the first show then loads the cashier list, the
 * till record and the till's audit rows, in that order, because each step uses what the one before
 * it left in the controls. The F10 key and the button both run OpenTill, which hands the real work
 * to to_OpenTill and closes the dialog only on the Opened result. After a refusal or a failure the
 * dialog stays up, so the user can choose again or leave.
 */
#include "POS110A.h"

#include "DataQuery.h"
#include "SysTillReads.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysStatusBar.h"
#include "SysTillCodes.h"
#include "SysTillOpen.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS110A");
// These names serve both as the model's headers and as the fields til_FillModel reads. The grid
// columns added in the constructor repeat them, so a renamed or added field has to be changed in
// both places.
const QStringList kAudit{"FunctionCode", "Details", "DTODate", "DTOTime", "DTOUser"};

// Builds a display-only box. NoFocus keeps Tab and mouse clicks off it, which leaves the keyboard
// on the cashier list, the one input of this dialog.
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

TfrmPOS110A::TfrmPOS110A(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPOS110A");
    setWindowTitle(QStringLiteral("Open Till / Generate Key..."));
    edTillNo = readOnly(this, "edTillNo", 70);
    edDate = readOnly(this, "edDate", 90);
    edStatus = readOnly(this, "edStatus", 90);
    edOpenFloat = new TAmountBox(this);
    edOpenFloat->setObjectName("edOpenFloat");
    edOpenFloat->SetTyping(false);
    edOpenFloat->setFocusPolicy(Qt::NoFocus);
    edCashupNo = readOnly(this, "edCashupNo", 90);
    cbCashier = new QComboBox(this);
    cbCashier->setObjectName("cbCashier");
    cbCashier->setMinimumWidth(260);
    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName("memInfo");
    memInfo->setReadOnly(true);
    memInfo->setFocusPolicy(Qt::NoFocus);
    memInfo->setFixedHeight(96);
    memInfo->setPlainText(QStringLiteral(
        "The cashup number generated here will be used for all till activity of the day: sales, pickups, payouts "
        "and the cash-up itself.\nSelect the cashier assigned to this till and press [F10] to open it."));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Till No."), edTillNo);
    form->addRow(QStringLiteral("Date"), edDate);
    form->addRow(QStringLiteral("Current Till Status"), edStatus);
    form->addRow(QStringLiteral("Opening Float"), edOpenFloat);
    form->addRow(QStringLiteral("Cashup No."), edCashupNo);
    form->addRow(QStringLiteral("Cashiers Name"), cbCashier);

    m_audit = new QStandardItemModel(this);
    m_audit->setHorizontalHeaderLabels(kAudit);
    grdAudit = new TSysGrid(this);
    grdAudit->setObjectName("grdAudit");
    grdAudit->ScreenID = kCode;
    grdAudit->AddColumn("FunctionCode", QStringLiteral("Function"), 90);
    grdAudit->AddColumn("Details", QStringLiteral("Audit Activity"), 260);
    grdAudit->AddColumn("DTODate", QStringLiteral("Date"), 80);
    grdAudit->AddColumn("DTOTime", QStringLiteral("Time"), 70);
    grdAudit->AddColumn("DTOUser", QStringLiteral("Supervisor"), 80);
    grdAudit->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAudit->View()->setFocusPolicy(Qt::NoFocus);
    grdAudit->SetGroupByBoxVisible(false);
    grdAudit->SetSourceModel(m_audit);
    auto* auditBox = new QGroupBox(QStringLiteral("Till Activity Audit"), this);
    (new QVBoxLayout(auditBox))->addWidget(grdAudit);

    auto* btnOpen = new QPushButton(QStringLiteral("Open Till [F10]"), this);
    btnOpen->setObjectName("btnOpenTill");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them. Opening a till should take a deliberate F10 or click.
    btnOpen->setAutoDefault(false);
    btnOpen->setFocusPolicy(Qt::NoFocus);
    auto* btnExit = new QPushButton(QStringLiteral("Exit [Esc]"), this);
    btnExit->setObjectName("btnExit");
    btnExit->setAutoDefault(false);
    btnExit->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnExit);
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* top = new QHBoxLayout;
    top->addLayout(form);
    top->addWidget(memInfo, 1, Qt::AlignTop);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(auditBox, 1);
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(720, 520);

    connect(btnOpen, &QPushButton::clicked, this, [this] { sg_Guard(kCode, "dxOpenTillClick", [this] { OpenTill(); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPOS110A::keyPressEvent(QKeyEvent* e)
{
    // F10 ends here and is not passed on to QDialog. Only the event name given to sg_Guard differs
    // from the button's route.
    if (e->key() == Qt::Key_F10) {
        sg_Guard(kCode, "FormKeyDown", [this] { OpenTill(); });
        return;
    }
    // Swallows Enter from the main keys and the keypad, so QDialog cannot use it to press a
    // button. Other keys, Esc among them, go to QDialog, which rejects the dialog on Esc.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

void TfrmPOS110A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // Set before the loading starts, because a window can receive further show events, for example
    // after being minimised, and a reload would discard the cashier already picked.
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        sld_LoadCombo(QStringLiteral("POSCashiers"), cbCashier, QStringLiteral("N"), QString(), QString(), QString());
        // Starts with no cashier selected, so that a till without a matching cashier forces a
        // choice instead of offering the first name in the list.
        cbCashier->setCurrentIndex(-1);
        edDate->setText(sg_GetDate(0));
        // Must follow the combo load, since it searches the items for the till's cashier, and must
        // precede BuildAuditGrid, which takes the till number from edTillNo.
        GetTillMaster();
        BuildAuditGrid();
        cbCashier->setFocus();
    });
}

// Copies the till record into the boxes and preselects its cashier. After a read error or with no
// record found, the boxes stay blank and no cashier is selected.
void TfrmPOS110A::GetTillMaster()
{
    TQuery q(QStringLiteral("qryTill"), &qData->Corvane);
    til_PrepareRecord(q, QStringLiteral("POSTillMaster"), xRecID);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSTillMaster :-\r" + e.Message, kCode, "GetTillMaster");
        return;
    }
    if (q.IsEmpty())
        return;
    edTillNo->setText(q.FieldByName("TillNo").AsString());
    sCashier = q.FieldByName("Name").AsString();
    edOpenFloat->SetAmount(q.FieldByName("OpenFloat").AsFloat());
    sStatus = q.FieldByName("Status").AsString();
    edCashupNo->setText(q.FieldByName("CashupNo").AsString());
    sEmplNo = q.FieldByName("CashierID").AsString();
    edStatus->setText(tcd_StatusLabel(sStatus, TStatusWording::OpenTill));
    sName = sg_TextBefore(sCashier, "-", "Y");
    if (sName.isEmpty())
        return;
    // Compares only the part before the dash, so an item "Smith-104" matches the name "Smith" and
    // sEmplNo becomes "104", replacing the CashierID read above. The first match wins.
    for (int i = 0; i < cbCashier->count(); ++i)
        if (sg_TextBefore(cbCashier->itemText(i), "-", "Y") == sName) {
            cbCashier->setCurrentIndex(i);
            sEmplNo = sg_TextAfter(cbCashier->itemText(i), "-", "Y");
            break;
        }
}

// Refills the audit list for the till number on screen; called on first show and again after a
// successful opening.
void TfrmPOS110A::BuildAuditGrid()
{
    TQuery q(QStringLiteral("qryTillAudit"), &qData->Corvane);
    til_PrepareTillAudit(q, edTillNo->text(), 50);
    // Removing the rows keeps the model's header labels, which clear() would drop. As it happens
    // before the read, a failed query leaves an empty list, not old rows.
    m_audit->removeRows(0, m_audit->rowCount());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSTillAudit :-\r" + e.Message, kCode, "BuildAuditGrid");
        return;
    }
    // Only FunctionCode is turned into a label; the other fields are shown as read.
    til_FillModel(m_audit, q, kAudit, [](const QString& field, const QString& value) {
        return field == QLatin1String("FunctionCode") ? tcd_AuditLabel(value, TAuditWording::OpenTill) : value;
    });
}

bool TfrmPOS110A::OpenTill()
{
    sg_ClearStatusMessage(StatusBar, 1);
    sCashier = cbCashier->currentIndex() < 0 ? QString() : cbCashier->currentText();
    sName = sg_TextBefore(sCashier, "-", "Y");
    sEmplNo = sg_TextAfter(sCashier, "-", "Y");
    if (sCashier.trimmed().isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Select a Cashier"), StatusBar, 1);
        cbCashier->setFocus();
        return false;
    }
    sKey.clear();
    sCashUpNo.clear();
    // Receives the whole combo text, not the split name and number.
    const TTillOpen out = to_OpenTill(edTillNo->text(), sCashier);
    sCashUpNo = out.cashupNo;
    switch (out.result) {
    // Refused covers two cases: a failed read, shown as an error box, and a broken rule, shown in
    // the status bar with the dialog still open.
    case TTillOpenResult::Refused:
        if (!out.readError.isEmpty())
            sg_ShowError("999999", "SQL Error on Table: POSTillMaster :-\r" + out.readError, kCode, "Validation");
        else
            sg_StatusMessage(QStringLiteral("Error"), out.refusal, StatusBar, 1);
        return false;
    case TTillOpenResult::NoSequence:
        sg_ShowError("999999", QStringLiteral("[POSCUP] Cashup Number Sequence Record Missing"), kCode, "GenerateKey");
        return false;
    case TTillOpenResult::Failed:
        return false;   // reported by the data module
    case TTillOpenResult::Opened:
        break;
    }
    BuildAuditGrid();
    sg_ShowMessage("Till : " + edTillNo->text() + " Opened\r\rCashup No.: " + sCashUpNo, 0);
    accept();
    return true;
}

void TfrmPOS110A::Register()
{
    dlg_RegisterScreen(kCode, [](const TDialogRequest& r) {
        TfrmPOS110A f(QApplication::activeWindow());
        // Has to be set before exec(), because the first show reads the till by this id. The same
        // empty answer goes back whether or not the till was opened.
        f.xRecID = r.field("xRecID").toInt();
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}
