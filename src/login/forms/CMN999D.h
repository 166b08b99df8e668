#pragma once
// "CMN999D" "Fingerprint Log-In": the fingerprint log-in over the templates
// of SYSBiometricDetl, each holding a BioID; the user is the SysUser row
// with that BioID. Shows the reader's id and what it says about each scan.
#include "BioLogIn.h"

class TfrmCMN999D : public TfrmBioLogIn {
    Q_OBJECT
public:
    explicit TfrmCMN999D(QWidget* parent = nullptr);

    QString sUserCode;   // the last matched user, kept while the screen is open
    int sBioID = 0;      // the last matched template's BioID

    QLabel* lblTitle;
    QLabel* lblSensorSN;

    // The matched template's user; false having shown why.
    bool GetFPData(int matched);
    bool GetBioUser();

    // Registers the screen with the dialog seam under the kind "CMN999D".
    static void Register();

protected:
    bool LoadGallery() override;
    bool MatchedUser(int matched, QString& userCode, QString& userPswd) override;
    void ShowLogInRefusal() override;
    void SensorStarted() override;

private:
    QString m_userPswd;   // the matched user's stored password, only until the log-in has used it
};
