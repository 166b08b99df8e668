#pragma once
// "Double Supervisor Over-Ride Required": two different supervisors confirm
// a right for the logged-in user.
#include "SysFormParts.h"

class QLineEdit;
class QPushButton;
class TStatusBar;

class TfrmCMN901 : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCMN901(QWidget* parent = nullptr);

    QString xModCode;
    int xAccessNo = 0;
    QString xReturn;   // "START" while open, "OK" or "CANCEL"
    QString xAuthUser1, xAuthUser2;

    QLineEdit* edSuper1;
    QLineEdit* edPswd1;
    QLineEdit* edSuper2;
    QLineEdit* edPswd2;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TStatusBar* StatusBar;

    bool VerifySupervisor(const QString& no);
    void btnOKClick();
    void btnCancelClick() override;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void noteFailure();
    int m_failures = 0;
};
