/*
 * Lets a user who knows the current password replace it, and records the change in the audit. The
 * first show loads the user's row and keeps the stored password in sCurrPswd. The typed current
 * password is compared with it twice: as an early warning when focus leaves the field, and again
 * on OK, where a mismatch stops the save. SavePassword first builds the audit SQL from the aud
 * values and then passes it along with the password update. The handler returns an empty answer,
 * so the caller is not told how the screen ended.
 */
#include "CMN999B.h"

#include "DataUQOR.h"
#include "SysAudit.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLogInForms.h"
#include "SysLoginReads.h"
#include "SysMessages.h"
#include "SysStatusBar.h"
#include "SysSQLBuild.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("CMN999B");
}

TfrmCMN999B::TfrmCMN999B(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName(QStringLiteral("frmCMN999B"));
    setWindowTitle(QStringLiteral("Password Change"));

    lblNote = new QLabel(QStringLiteral("Password Change"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    QFont nf = lblNote->font();
    nf.setBold(true);
    nf.setPointSize(nf.pointSize() + 2);
    lblNote->setFont(nf);
    edUser = new QLineEdit(this);
    edUser->setObjectName(QStringLiteral("edUser"));
    edUser->setReadOnly(true);
    edUser->setFocusPolicy(Qt::NoFocus);
    edCurrPswd = slif_CodeEdit(this, QStringLiteral("edCurrPswd"), true);
    edPswd1 = slif_CodeEdit(this, QStringLiteral("edPswd1"), true);
    edPswd2 = slif_CodeEdit(this, QStringLiteral("edPswd2"), true);
    btnShowPswd = new QPushButton(QStringLiteral("Show"), this);
    btnShowPswd->setObjectName(QStringLiteral("btnShowPswd"));
    btnShowPswd->setToolTip(QStringLiteral("Hold down to show the new password"));
    // Without focus of its own, the button can be held down while the cursor stays in the field
    // being typed in. It also keeps a press from setting off the check that runs when edCurrPswd
    // loses focus.
    btnShowPswd->setFocusPolicy(Qt::NoFocus);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Stops Return in a field from pressing a button as well as moving the focus.
    for (QPushButton* b : {btnShowPswd, btnOK, btnCancel})
        b->setAutoDefault(false);
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 330);

    auto* pswd1 = new QHBoxLayout;
    pswd1->addWidget(edPswd1, 1);
    pswd1->addWidget(btnShowPswd);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User"), edUser);
    form->addRow(QStringLiteral("Current Password"), edCurrPswd);
    form->addRow(QStringLiteral("New Password"), pswd1);
    form->addRow(QStringLiteral("Confirm Password"), edPswd2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblNote);
    v->addLayout(form);
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(420, 230);

    // The filter sees the FocusOut event itself and so can read the focus reason, which the
    // editingFinished signal does not carry.
    edCurrPswd->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "btnOKClick", [this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // The text is visible only between pressed and released. The current password field is left
    // masked throughout.
    connect(btnShowPswd, &QPushButton::pressed, this, [this] {
        slif_ShowPassword(edPswd1, true);
        slif_ShowPassword(edPswd2, true);
    });
    connect(btnShowPswd, &QPushButton::released, this, [this] {
        slif_ShowPassword(edPswd1, false);
        slif_ShowPassword(edPswd2, false);
    });
    connect(edCurrPswd, &QLineEdit::returnPressed, this, [this] { edPswd1->setFocus(); });
    connect(edPswd1, &QLineEdit::returnPressed, this, [this] { edPswd2->setFocus(); });
    // Return here only moves to OK and does not click it, so the save needs a separate action by
    // the user.
    connect(edPswd2, &QLineEdit::returnPressed, this, [this] { btnOK->setFocus(); });
}

void TfrmCMN999B::Register()
{
    dlg_RegisterScreen(QStringLiteral("CMN999B"), [](const TDialogRequest& r) {
        // Centred on the window it was opened from.
        TfrmCMN999B f(QApplication::activeWindow());
        // Has to be in place before exec(), since showEvent decides by it whether to read at all.
        f.xUserCode = r.field(QStringLiteral("xUserCode"));
        f.exec();
        return TDialogAnswer{};
    });
}

void TfrmCMN999B::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_ClearStatusMessage(StatusBar, 1);
    bool found = false;
    // A blank code, such as two spaces, skips the database read. found then stays false and the
    // screen closes, just as it does for an unknown user.
    if (!xUserCode.trimmed().isEmpty())
        sg_Guard(kScreen, "FormShow", [&] { found = Get_User(); });
    if (!found) {
        // Queued so that the dialog finishes being shown before it is closed.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    edCurrPswd->setFocus();
}

bool TfrmCMN999B::eventFilter(QObject* watched, QEvent* event)
{
    // Tab or a click on another field runs the check. Switching to another window gives
    // ActiveWindowFocusReason and skips it, so the user is not shown an error for looking
    // elsewhere.
    if (watched == edCurrPswd && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only when the user moves on inside the screen.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            sg_Guard(kScreen, "edCurrPswdExit", [this] { edCurrPswdExit(); });
    }
    // The event is passed on even after the check, because the line edit still has to handle its
    // own loss of focus.
    return QDialog::eventFilter(watched, event);
}

bool TfrmCMN999B::Get_User()
{
    TLoginUserRow user;
    try {
        user = lgn_ReadUser(xUserCode);
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: SysUser :-\r" + e.Message, kScreen,
                     QStringLiteral("Get_User"));
        return false;
    }
    if (!user.found)
        return false;
    // Taken from the row and not from xUserCode, so the heading, the audit account and the update
    // all use the code as it is stored.
    sUserCode = user.userCode;
    sUserName = user.userName;
    sCurrPswd = user.userPswd;
    edUser->setText(sUserCode + " - " + sUserName);
    return true;
}

void TfrmCMN999B::edCurrPswdExit()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const QString typed = edCurrPswd->text();
    // A blank field passes here, so the user can move through the screen without being pulled
    // back. ValidatePassword refuses the blank when OK is pressed.
    if (typed.trimmed().isEmpty() || typed == sCurrPswd)
        return;
    sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Current Password is INVALID"), StatusBar, 1);
    // Back to the field once the focus change under way is over.
    QTimer::singleShot(0, edCurrPswd, [e = edCurrPswd] { e->setFocus(); });
}

// Like a failed check, this returns false every time; the caller names the field that needs
// correcting.
bool TfrmCMN999B::refuse(const QString& text, QLineEdit* focus)
{
    sg_StatusMessage(QStringLiteral("Error"), text, StatusBar, 1);
    focus->setFocus();
    return false;
}

// Checks the current password before the new pair, so the first message concerns the first field.
// The comparison is repeated because edCurrPswdExit only warns and does not run on every loss of
// focus.
bool TfrmCMN999B::ValidatePassword()
{
    if (edCurrPswd->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Enter the Current Password"), edCurrPswd);
    // Compared exactly, without trimming or ignoring case: an extra space at the end is refused.
    if (edCurrPswd->text() != sCurrPswd)
        return refuse(QStringLiteral("Current Password is INVALID"), edCurrPswd);
    const QString refusal = slif_NewPasswordRefusal(edPswd1->text(), edPswd2->text(), true);
    if (!refusal.isEmpty())
        return refuse(refusal, edPswd1);
    return true;
}

bool TfrmCMN999B::SavePassword()
{
    const QString newPassword = edPswd1->text().trimmed();
    const QString today = sg_GetDate(0);

    // The audit row tells who changed the password, never the password.
    sa_InitAudit();
    // These values are the input of sa_GenerateAuditSQL, which takes no arguments. They have to be
    // set after sa_InitAudit and before that call.
    audBranch = xBranch;
    // Differs from this screen's own code, so a search of the audit for this change must use
    // UTL912 and not CMN999B.
    audFormCode = QStringLiteral("UTL912");
    audAccount = sUserCode;
    audFieldName = QStringLiteral("USERPSWD");
    audFieldDesc = QStringLiteral("User - Update User Password");
    audOldText = QStringLiteral("User - Update User Password");
    audDescription1 = QStringLiteral("User Requested Password Change");

    // Comes before the password is stored because audReturnSQL, used in the next step, is the
    // product of this call.
    if (!sa_GenerateAuditSQL()) {
        // Without its audit row the change is not written at all.
        sg_ShowError(QStringLiteral("999999"), "Error Generating Audit : \r" + audErrorMsg, kScreen,
                     QStringLiteral("SavePassword"));
        return false;
    }
    // The password and its audit row in one statement: both or neither.
    if (!slif_StorePassword(QStringLiteral("UserCode"), vt_Text(sUserCode), newPassword, today, audReturnSQL))
        return false;   // reported; nothing was written
    // Reached only after the store has succeeded, so it is not told of a password that the
    // database refused.
    slif_PasswordChanged(sUserCode, newPassword, today);
    return true;
}

void TfrmCMN999B::btnOKClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (!ValidatePassword())
        return;
    SavePassword();
    accept();
}

void TfrmCMN999B::btnCancelClick()
{
    reject();
}
