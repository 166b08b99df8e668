#pragma once
// "Password Change" (CMN999B): the logged-in user changes the password,
// giving the current one first. The change and its audit row are written in
// one transaction.
#include "SysFormParts.h"
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TStatusBar;

class TfrmCMN999B : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCMN999B(QWidget* parent = nullptr);

    QString xUserCode;   // input: the logged-in user
    QString sUserCode, sUserName;
    QString sCurrPswd;   // the stored current password

    QLabel* lblNote;
    QLineEdit* edUser;
    QLineEdit* edCurrPswd;
    QLineEdit* edPswd1;
    QLineEdit* edPswd2;
    QPushButton* btnShowPswd;   // shows the new passwords while held down
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TStatusBar* StatusBar;

    bool Get_User();
    bool ValidatePassword();
    // Writes the new password and its audit row; true when committed.
    bool SavePassword();
    void btnOKClick();
    void btnCancelClick() override;
    void edCurrPswdExit();

    // Registers the screen with the dialog seam under the kind "CMN999B".
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refuse(const QString& text, QLineEdit* focus);
    bool m_shown = false;
};
