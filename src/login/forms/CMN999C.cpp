/*
 * Fingerprint log-in whose templates lead straight to a user. These overrides give TfrmBioLogIn
 * the gallery to match against and turn a match into the user code and password.
 */
#include "CMN999C.h"

#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysSession.h"

using namespace qor;

TfrmCMN999C::TfrmCMN999C(QWidget* parent) : TfrmBioLogIn(QStringLiteral("CMN999C"), parent) {}

void TfrmCMN999C::Register()
{
    dlg_RegisterScreen(QStringLiteral("CMN999C"), [](const TDialogRequest&) {
        TfrmCMN999C f;
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        return a;
    });
}

bool TfrmCMN999C::LoadGallery()
{
    if (sb_PrepareMatch(sb_UserTemplates(), m_gallery))
        return true;
    showMessage(QStringLiteral("Error"), sbResult);
    return false;
}

bool TfrmCMN999C::MatchedUser(int matched, QString& userCode, QString& userPswd)
{
    if (!sbVerifyID(m_gallery, matched)) {
        showMessage(QStringLiteral("Error"), sbResult);
        return false;
    }
    // These two are read only after sbVerifyID has succeeded, as it is the call that identifies
    // the user.
    userCode = sbUserCode;
    userPswd = sbUserPswd;
    return true;
}

void TfrmCMN999C::ShowLogInRefusal()
{
    // A blank reason opens no message box.
    if (!xErrMessage.trimmed().isEmpty())
        dlg_MessageBox("System Log-In ERROR\r\r" + xErrMessage, QStringLiteral("ERROR"));
}
