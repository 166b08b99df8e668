#pragma once
// "Supervisor Over-Ride Code Required": one supervisor confirms a right for
// the logged-in user.
#include "SysFormParts.h"

class QLineEdit;
class QPushButton;
class TStatusBar;

class TfrmCMN900 : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCMN900(QWidget* parent = nullptr);

    QString xModCode;
    int xAccessNo = 0;
    QString xReturn;   // "START" while open, "OK", "CANCEL" or "ERROR"

    QLineEdit* edSuperCode;
    QLineEdit* edSuperPswd;
    QPushButton* btnProceed;
    QPushButton* btnCancel;
    TStatusBar* StatusBar;

    void btnProceedClick();
    void btnCancelClick() override;

    // Registers the screen with the dialog seam under the kind "CMN900".
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    int m_failures = 0;
};
