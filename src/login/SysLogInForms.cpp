/*
 * Builds the code and password edits of the log-in screens, and checks, stores and takes over a
 * new password. A change goes through slif_NewPasswordRefusal, then slif_StorePassword, and after
 * a successful store slif_PasswordChanged brings the session into line. The refusal compares with
 * the session's xUserPswd, so the session has to be updated after the store and not before the
 * check.
 */
#include "SysLogInForms.h"
#include "SysSQLBuild.h"

#include "SysFormParts.h"

#include "DataModule.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "forms/CMN999.h"
#include "forms/CMN999A.h"
#include "forms/CMN999B.h"
#include "forms/CMN999C.h"
#include "forms/CMN999D.h"

#include <QLineEdit>

using namespace qor;

namespace {
// The focus colour of the log-in edits: light yellow (red 255, green 236,
// blue 168).
const char* const kFocus = "QLineEdit:focus { background-color: rgb(255, 236, 168); }";
const char* const kHashes = "QLineEdit { lineedit-password-character: 35; }";   // '#'
} // namespace

void sli_RegisterLogInScreens()
{
    TfrmCMN999::Register();
    TfrmCMN999E::Register();
    TfrmCMN999A::Register();
    TfrmCMN999B::Register();
    TfrmCMN999C::Register();
    TfrmCMN999D::Register();
}

QLineEdit* slif_CodeEdit(QWidget* parent, const QString& objectName, bool password, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    sg_UpperCaseInput(e);
    // Light yellow while the edit has the focus.
    if (password)
        slif_ShowPassword(e, false);
    else
        e->setStyleSheet(QString::fromLatin1(kFocus));
    return e;
}

void slif_ShowPassword(QLineEdit* edit, bool show)
{
    edit->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    // setStyleSheet replaces the whole sheet, so the focus colour is added again on each switch;
    // without it the edit would lose its yellow.
    edit->setStyleSheet(QString::fromLatin1(show ? "" : kHashes) + QString::fromLatin1(kFocus));
}

// The order decides which text the user sees: blank, mismatch, default password, unchanged
// password. " AB1 " and "AB1" both trim to "AB1" and match, while "AB1" and "ab1" are refused as
// different.
QString slif_NewPasswordRefusal(const QString& pswd1, const QString& pswd2, bool voluntary)
{
    const QString p1 = pswd1.trimmed(), p2 = pswd2.trimmed();
    if (p1.isEmpty() || p2.isEmpty())
        return voluntary ? QStringLiteral("NEW Passwords cannot be Blank") : QStringLiteral("Passwords cannot be Blank");
    if (p1 != p2)
        return voluntary ? QStringLiteral("The Two NEW Passwords DONT Match")
                         : QStringLiteral("The Two Passwords DONT Match");
    if (!xDefaultUserPswd.trimmed().isEmpty() && p1 == xDefaultUserPswd.trimmed())
        return QStringLiteral("Password cannot be the Default Password");
    // The session's password as the log-in compared it.
    if (p1 == xUserPswd.trimmed())
        return QStringLiteral("New Password cannot be the same as the Current Password");
    return QString();
}

void slif_PasswordChanged(const QString& userCode, const QString& newPassword, const QString& pswdDate)
{
    // A change made for another user must leave this session's password alone.
    if (userCode.trimmed().compare(xUserCode.trimmed(), Qt::CaseInsensitive) != 0)
        return;
    xUserPswd = newPassword;
    xPswdDate = pswdDate;
}

bool slif_StorePassword(const QString& keyColumn, const QString& keyLiteral, const QString& newPassword, const QString& pswdDate,
                        const QString& alsoSQL)
{
    xErrMessage.clear();
    TUpdateSQL u(QStringLiteral("SysUser"));
    u.Set(QStringLiteral("UserPswd"), QStringLiteral("$1"));
    u.Set(QStringLiteral("PswdDate"), QStringLiteral("$2"));
    u.Where(keyColumn, keyLiteral);
    const QString update = u.Text();
    QString also = alsoSQL.trimmed();
    // Trailing semicolons and blanks go, however many there are: "INSERT ...; ;" becomes "INSERT
    // ...", one plain statement to follow the WITH clause.
    while (also.endsWith(QLatin1Char(';')))
        also = also.chopped(1).trimmed();
    // The UPDATE stands in the WITH clause and the extra statement is the main one; PostgreSQL
    // carries out a data-changing WITH part even when the main statement does not read from it.
    const QString sql = also.isEmpty() ? update : "WITH pswd AS (" + update + " RETURNING 1) " + also;
    TQuery q(QStringLiteral("StorePassword"), &qData->Corvane);
    q.SQL << sql;
    q.Params = QStringList{newPassword, pswdDate};
    try {
        q.ExecSQL();
    } catch (const EQorError& e) {
        sg_SaveErrorFile(xEXEPath + "SQL/SQLError-Corvane.TXT", sql);
        dlg_MessageBox("SQL Error\r" + e.Message, "ERROR");
        return false;
    }
    return true;
}
