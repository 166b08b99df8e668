/*
 * Makes a user choose a new password without asking for the old one. The registered handler passes
 * the user code in, runs the dialog modally and hands xReturn back as the answer. The first show
 * reads the user's row, and its RecID is what the later save is keyed on, so GetUser has to
 * succeed before SavePassword can run. OK goes through validation, then the save, and a failure in
 * either leaves the screen open for another try.
 */
#include "CMN999A.h"

#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLogInForms.h"
#include "SysLoginReads.h"
#include "SysMessages.h"
#include "SysStatusBar.h"
#include "SysSQLBuild.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("CMN999A");
}

TfrmCMN999A::TfrmCMN999A(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName(QStringLiteral("frmCMN999A"));
    setWindowTitle(QStringLiteral("Change System Password"));
    // CustomizeWindowHint drops the default title bar buttons, and only the title is asked for
    // again. The window therefore offers no close button, and the user leaves by OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    lblNote = new QLabel(QStringLiteral("You password must be changed.\nPlease enter and Confirm your New Password"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    QFont nf = lblNote->font();
    nf.setBold(true);
    lblNote->setFont(nf);
    edUser = new QLineEdit(this);
    edUser->setObjectName(QStringLiteral("edUser"));
    edUser->setReadOnly(true);
    edUser->setFocusPolicy(Qt::NoFocus);
    edPswd1 = slif_CodeEdit(this, QStringLiteral("edPswd1"), true);
    edPswd2 = slif_CodeEdit(this, QStringLiteral("edPswd2"), true);
    btnShowPswd = new QPushButton(QStringLiteral("Show"), this);
    btnShowPswd->setObjectName(QStringLiteral("btnShowPswd"));
    btnShowPswd->setToolTip(QStringLiteral("Show or hide the new password"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Buttons in a QDialog are auto-default, so Return in a line edit would also press one of
    // them. Turning this off leaves Return to the returnPressed connections below.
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
    resize(420, 210);

    connect(btnOK, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "btnOKClick", [this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnShowPswd, &QPushButton::clicked, this, [this] { btnShowPswdClick(); });
    connect(edPswd1, &QLineEdit::returnPressed, this, [this] { edPswd2->setFocus(); });
    // Clicking the button, instead of calling btnOKClick directly, keeps Return on the same
    // guarded path as the mouse.
    connect(edPswd2, &QLineEdit::returnPressed, this, [this] { btnOK->click(); });
}

void TfrmCMN999A::Register()
{
    dlg_RegisterScreen(QStringLiteral("CMN999A"), [](const TDialogRequest& r) {
        TfrmCMN999A f;
        // Must be set before exec(), because showEvent reads the user by this code.
        f.xUserCode = r.field(QStringLiteral("xUserCode"));
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        return a;
    });
}

void TfrmCMN999A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can get more than one show event. Loading again would put xReturn back to "START".
    if (m_shown)
        return;
    m_shown = true;
    xReturn = QStringLiteral("START");
    bool found = false;
    sg_Guard(kScreen, "FormShow", [&] { found = GetUser(); });
    // found starts as false, so a GetUser call that does not complete counts as no user. The
    // reject is queued because the dialog is still in the middle of being shown.
    if (!found) {
        // Nothing to change: the caller sees "START", not a change.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    edPswd1->setFocus();
}

// Fills sRecID and sUserName from the row for xUserCode. A database error is reported here, while
// an unknown code just returns false and showEvent closes the screen.
bool TfrmCMN999A::GetUser()
{
    TLoginUserRow user;
    try {
        user = lgn_ReadUser(xUserCode);
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("900001"), "SQL Error on Table: SYSUSER :-\r" + e.Message, kScreen,
                     QStringLiteral("GetUser"));
        return false;
    }
    if (!user.found)
        return false;
    sRecID = user.recId;
    sUserName = user.userName;
    edUser->setText(xUserCode + " - " + sUserName);
    return true;
}

// Returns false whatever the text, so a check can show its reason and fail in one statement.
bool TfrmCMN999A::refuse(const QString& text)
{
    sg_StatusMessage(QStringLiteral("Error"), text, StatusBar, 1);
    edPswd1->setFocus();
    return false;
}

bool TfrmCMN999A::ValidatePassword()
{
    // An empty answer means the pair is acceptable; other text is the reason to show.
    const QString refusal = slif_NewPasswordRefusal(edPswd1->text(), edPswd2->text(), false);
    if (!refusal.isEmpty())
        return refuse(refusal);
    return true;
}

bool TfrmCMN999A::SavePassword()
{
    // Spaces around the entry are dropped: " abc1 " is stored as "abc1".
    const QString newPassword = edPswd1->text().trimmed();
    // Read once, so the stored row and slif_PasswordChanged get the same date even if midnight
    // passes in between.
    const QString today = sg_GetDate(0);
    if (!slif_StorePassword(QStringLiteral("RecID"), vt_Integer(sRecID), newPassword, today))
        return false;   // reported; the screen stays open
    slif_PasswordChanged(xUserCode, newPassword, today);
    return true;
}

void TfrmCMN999A::btnOKClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (!ValidatePassword())
        return;
    if (!SavePassword())
        return;
    sg_ShowMessage(QStringLiteral("New Password Updated"), 0);
    // Set only after the save has succeeded, so "OK" tells the caller that the new password is
    // stored.
    xReturn = QStringLiteral("OK");
    accept();
}

void TfrmCMN999A::btnCancelClick()
{
    // Lets the caller tell a deliberate cancel from a screen that closed itself and left "START".
    xReturn = QStringLiteral("CANCEL");
    reject();
}

void TfrmCMN999A::btnShowPswdClick()
{
    // One flag drives both fields, so they are shown or hidden together. The caption names what
    // the next click does: with the text visible it reads "Hide".
    m_clear = !m_clear;
    slif_ShowPassword(edPswd1, m_clear);
    slif_ShowPassword(edPswd2, m_clear);
    btnShowPswd->setText(m_clear ? QStringLiteral("Hide") : QStringLiteral("Show"));
}
