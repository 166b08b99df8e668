#pragma once
// "Change System Password" (CMN999A): the change the log-in screens force
// on a user whose password is the installation's default password or has
// expired.
#include "SysFormParts.h"
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TStatusBar;

class TfrmCMN999A : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCMN999A(QWidget* parent = nullptr);

    QString xUserCode;   // input: whose password is changed
    QString xReturn;     // "START" while open, "OK" after a saved change, "CANCEL"
    QString sUserName;
    int sRecID = 0;      // SYSUser.RecID of the row read

    QLabel* lblNote;
    QLineEdit* edUser;
    QLineEdit* edPswd1;
    QLineEdit* edPswd2;
    QPushButton* btnShowPswd;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TStatusBar* StatusBar;

    bool GetUser();
    bool ValidatePassword();
    bool SavePassword();
    void btnOKClick();
    void btnCancelClick() override;
    void btnShowPswdClick();

    // Registers the screen with the dialog seam under the kind "CMN999A".
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool refuse(const QString& text);
    bool m_shown = false;
    bool m_clear = false;
};
