#pragma once
// The log-in screens' shared pieces: their registration with the dialog
// seam, the code and password edits they use, and the session update after
// a password change.
#include <QString>

class QLineEdit;
class QWidget;

// Registers the log-in screens with the dialog seam:
//   "CMN999"  the password log-in screen; answers "OK" after a log-in,
//             "CANCEL" after Cancel;
//   "CMN999A" the forced password change (field xUserCode); answers "OK"
//             after a saved change, "CANCEL", or "START" when the user could
//             not be read;
//   "CMN999B" the voluntary password change (field xUserCode);
//   "CMN999E" the database list; answers with the field xDBName, empty
//             when nothing was chosen;
//   "CMN999C", "CMN999D" the fingerprint log-in screens; answer "OK" after
//             a log-in, "CANCEL" after Cancel.
void sli_RegisterLogInScreens();

// An edit for codes and passwords: every typed letter becomes a capital, at
// most MaxLength characters; a password edit shows "#" for each character;
// light yellow while it has the focus.
QLineEdit* slif_CodeEdit(QWidget* parent, const QString& objectName, bool password, int maxLength = 10);
// Switches a password edit between "#" and clear text.
void slif_ShowPassword(QLineEdit* edit, bool show);

// The rules of a new password, typed twice, on the forced (Voluntary false)
// or the voluntary change: the text of the first rule broken, empty when the
// password may be stored. Comparisons are exact; both texts are trimmed
// first, as the password is stored trimmed.
QString slif_NewPasswordRefusal(const QString& pswd1, const QString& pswd2, bool voluntary);

// After a committed password change of UserCode: when that is the session's
// user, the session's password and password date follow the new ones, so a
// later database switch logs in with the password now stored.
void slif_PasswordChanged(const QString& userCode, const QString& newPassword, const QString& pswdDate);

// Stores a user's new password and its date in one statement, the password
// and the date bound as parameters: the password never stands in statement
// text, so neither the server's log of a failed statement nor the error
// file can hold it. KeyColumn = KeyLiteral picks the SysUser row (a rendered
// literal, never the password); AlsoSQL, when given (an INSERT, such as the audit row), is
// written by the same statement, so both are stored or neither. A failure is
// reported as the batch runner reports one ("SQL Error" and the server's
// text); the answer is then false.
bool slif_StorePassword(const QString& keyColumn, const QString& keyLiteral, const QString& newPassword, const QString& pswdDate,
                        const QString& alsoSQL = QString());
