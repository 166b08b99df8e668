/*
 * Generates a key for the one supervisor handed over in the request and shows that user's latest
 * audit rows. Register's handler fills the boxes before it runs the dialog, because the first show
 * event already reads the audit by edUserCode. The read-only boxes and xUserGroup are the working
 * data: Generate builds its TSupervisor from them. It then passes the own-row check, the user
 * number and the key itself in that order, and a stop at any of these leaves the dialog open. Once
 * a key is stored, the remaining steps run through to accept.
 */
#include "COF070A.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysPrtTillSupervisorKey.h"
#include "SysStatusBar.h"
#include "SysSupervisorKeys.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("COF070A");
// One list for the model's headings and for the fields filled from the query, so it must agree
// with the SELECT in BuildAuditGrid.
const QStringList kAudit{"OldText", "DTODate", "DTOTime", "DTOUser"};

QLineEdit* readOnly(QWidget* parent, const QString& name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // The buttons and the audit view refuse focus in the same way, which leaves key presses to the
    // dialog's own keyPressEvent.
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(width);
    return e;
}
} // namespace

TfrmCOF070A::TfrmCOF070A(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCOF070A");
    setWindowTitle(QStringLiteral("Generate Supervisor KEY"));
    edUserCode = readOnly(this, "edUserCode", 90);
    edUserName = readOnly(this, "edUserName", 240);
    edTillNo = readOnly(this, "edTillNo", 60);
    edGroupDesc = readOnly(this, "edGroupDesc", 200);
    edUserID = readOnly(this, "edUserID", 70);
    auto* form = new QFormLayout;
    auto* user = new QHBoxLayout;
    user->addWidget(edUserCode);
    user->addWidget(edUserName);
    form->addRow(QStringLiteral("User"), user);
    form->addRow(QStringLiteral("Till No."), edTillNo);
    form->addRow(QStringLiteral("User Group"), edGroupDesc);
    form->addRow(QStringLiteral("User ID."), edUserID);
    auto* info = new QLabel(QStringLiteral("Generate a Supervisor KEY for the selected Supervisor\n"
                                           "This key is Valid for one 1 day ONLY."),
                            this);
    info->setObjectName("lblInfo");

    m_audit = new QStandardItemModel(this);
    m_audit->setHorizontalHeaderLabels(kAudit);
    grdAudit = new TSysGrid(this);
    grdAudit->setObjectName("grdAudit");
    grdAudit->ScreenID = kCode;
    grdAudit->AddColumn("OldText", QStringLiteral("Details"), 240);
    grdAudit->AddColumn("DTODate", QStringLiteral("Date"), 80);
    grdAudit->AddColumn("DTOTime", QStringLiteral("Time"), 70);
    grdAudit->AddColumn("DTOUser", QStringLiteral("User"), 80);
    grdAudit->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAudit->View()->setFocusPolicy(Qt::NoFocus);
    grdAudit->SetGroupByBoxVisible(false);
    grdAudit->SetSourceModel(m_audit);
    auto* auditBox = new QGroupBox(QStringLiteral("KEY Generation Activity Audit"), this);
    (new QVBoxLayout(auditBox))->addWidget(grdAudit);

    auto* btnGenerate = new QPushButton(QStringLiteral("Generate [F10]"), this);
    btnGenerate->setObjectName("btnGenerate");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // this one and generate a key unasked.
    btnGenerate->setAutoDefault(false);
    btnGenerate->setFocusPolicy(Qt::NoFocus);
    auto* btnExit = new QPushButton(QStringLiteral("Exit [Esc]"), this);
    btnExit->setObjectName("btnExit");
    btnExit->setAutoDefault(false);
    btnExit->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnGenerate);
    buttons->addWidget(btnExit);
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* top = new QHBoxLayout;
    top->addLayout(form);
    top->addWidget(info, 1, Qt::AlignTop);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(auditBox, 1);
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(720, 480);

    connect(btnGenerate, &QPushButton::clicked, this,
            [this] { sg_Guard(kCode, "dxGenerateClick", [this] { Generate(); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCOF070A::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        sg_Guard(kCode, "FormKeyDown", [this] { Generate(); });
        return;
    }
    // Swallowed so that Enter does nothing here; the list opens this dialog with Enter, and a
    // second press must not act on it. Esc goes on to QDialog, which rejects.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

void TfrmCOF070A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The audit is loaded on the first show only; after that Generate refreshes it.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] { BuildAuditGrid(); });
}

void TfrmCOF070A::BuildAuditGrid()
{
    TQuery q(QStringLiteral("qryKeyAudit"), &qData->Corvane);
    // The rows are looked up under COF070, the list's code, and not under this dialog's own kCode.
    // RecID settles the order of rows with the same date and time, and the limit applies after
    // sorting, so the newest 50 remain.
    q.SQL << QStringLiteral("SELECT OldText, DTODate, DTOTime, DTOUser FROM SysAudit")
          << " WHERE CO = $1 AND Branch = $2 AND ModCode = 'COF' AND FormCode = 'COF070' AND Account = $3"
          << " ORDER BY DTODate DESC, DTOTime DESC, RecID DESC LIMIT 50";
    q.Params = {xCO, xBranch, edUserCode->text()};
    // Emptied before the query is opened, so after an error no earlier rows are left on show.
    m_audit->removeRows(0, m_audit->rowCount());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: SysAudit :-\r" + e.Message, kCode, "BuildAuditGrid");
        return;
    }
    til_FillModel(m_audit, q, kAudit);
}

// Returns true only once a key is stored. Declining the slip or failing to print it does not
// change that, since both come after the storing.
bool TfrmCOF070A::Generate()
{
    sg_ClearStatusMessage(StatusBar, 1);
    TSupervisor s;
    s.userCode = edUserCode->text();
    s.userName = edUserName->text();
    s.tillNo = edTillNo->text();
    // The group code comes from the member filled by the request; the box on screen holds only the
    // group's description.
    s.userGroup = xUserGroup;
    // toInt gives 0 for an empty or non-numeric box, so a user without a number reaches
    // sk_EnsureUserID with 0.
    s.userID = edUserID->text().toInt();
    // Tested ahead of sk_EnsureUserID, so a refused supervisor goes no further than this.
    if (sk_IsOwnRow(s)) {
        sg_StatusMessage(QStringLiteral("Error"), sk_OwnKeyRefusal(), StatusBar, 1);
        return false;
    }
    if (!sk_EnsureUserID(s))
        return false;   // reported by the data module: no key without a user number
    // Written back from s, so the box shows the number that sk_EnsureUserID left there.
    edUserID->setText(QString::number(s.userID));
    const TKeyOutcome out = sk_GenerateKey(s);
    if (out.result == TKeyResult::Refused)
        sg_StatusMessage(QStringLiteral("Error"), out.refusal, StatusBar, 1);
    // Refused has had its text shown just above. Every result other than Stored ends here, with
    // nothing printed and no triggers sent.
    if (out.result != TKeyResult::Stored)
        return false;
    if (sg_AskPrint(QStringLiteral("Key Generated\rPrint Key ?"))) {
        stskUserCode = s.userCode;
        stskUserName = s.userName;
        // The new key is taken from the outcome, because the row in the list behind still holds
        // the earlier one.
        stskKey = out.key;
        if (!stsk_PrintSupervisorKey())
            sg_StatusMessage(QStringLiteral("Error"), stskMessage, StatusBar, 1);
    }
    // Sent whether or not the slip was printed, as the key is already in force in the database.
    sk_SendOfflineTriggers(s);
    // Refreshed before the message box, so the new audit row can be seen behind it until accept
    // closes the dialog.
    BuildAuditGrid();
    sg_ShowMessage("Key Generated for Till : " + edTillNo->text(), 0);
    accept();
    return true;
}

void TfrmCOF070A::Register()
{
    dlg_RegisterScreen(kCode, [](const TDialogRequest& r) {
        // The dialog lives on the stack and is gone when the handler returns. The answer is empty
        // in every case, so the list learns of a new key only by reading its rows again.
        TfrmCOF070A f(QApplication::activeWindow());
        f.edUserCode->setText(r.field("edUserCode"));
        f.edUserName->setText(r.field("edUserName"));
        f.edTillNo->setText(r.field("edTillNo"));
        f.xUserGroup = r.field("xUserGroup");
        f.edGroupDesc->setText(r.field("edGroupDesc"));
        f.edUserID->setText(r.field("edUserID"));
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}
