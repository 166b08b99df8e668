#pragma once
// What the two fingerprint log-in screens share (TfrmCMN999C, TfrmCMN999D):
// the company list, the reader, and the road from a finger to a log-in.
//
// A reader matches a finger against prints it is given before the finger
// arrives, so the screen makes the reader wait over the chosen company's
// templates as soon as it is shown, again whenever another company is
// chosen, and again after each finger that did not log in. A finger then
// runs the log-in steps: the company checked and connected, the match's
// user found, the log-in sequence with that user's code and stored
// password, and a forced password change where one is due.
#include "SysBiometrics.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class TStatusBar;
namespace plat {
class TFingerReader;
struct TFingerResult;
} // namespace plat

class TfrmBioLogIn : public QDialog {
    Q_OBJECT
public:
    QString xReturn;          // "START" while open, "OK" after a log-in, "CANCEL" after Cancel
    QString sDBDisplayName;   // the list's text when the last finger arrived

    QComboBox* cmbDatabase;
    QLabel* lblPlaceFinger;
    QLabel* lblOr;
    QLabel* lblCancelManual;
    QPushButton* btnAbort;
    QLabel* imgFinger;
    TStatusBar* StatusBar;
    plat::TFingerReader* Reader;

    void FormShow();
    void LoadSettings();
    // Opens the reader; false with "Initialializing Biometric Sensor
    // FAILED" in the message panel, and only Cancel helps.
    bool InitSensor();
    // Makes the reader wait for a finger over the chosen company's
    // templates; false when there is nothing to wait for (the reason shown).
    bool WaitForFinger();
    // The log-in steps for a finger the reader has matched (or not).
    void FingerRead(const plat::TFingerResult& result);
    void btnAbortClick();
    bool ForcePasswordChange(const QString& userCode);
    // The text the message panel shows.
    QString StatusText() const;

    ~TfrmBioLogIn() override;

protected:
    TfrmBioLogIn(const QString& screenCode, QWidget* parent);

    // Reads the templates into m_gallery; false when there is nothing to
    // match (having shown why, where the screen shows it).
    virtual bool LoadGallery() = 0;
    // The match's user: true with the code and stored password, else the
    // screen has shown its refusal.
    virtual bool MatchedUser(int matched, QString& userCode, QString& userPswd) = 0;
    // A log-in the sequence refused.
    virtual void ShowLogInRefusal() = 0;
    virtual void SensorStarted() {}

    void showMessage(const QString& kind, const QString& text);
    void showEvent(QShowEvent* e) override;
    void reject() override;

    QString m_code;
    TBioGallery m_gallery;

private:
    bool companyChosen();
    bool m_shown = false;
    bool m_loading = false;
};
