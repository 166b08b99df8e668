#pragma once
// "CMN999C": the fingerprint log-in over the templates of
// SYSUserBiometrics, each naming its user; the matching is SysBiometrics'
// (sbVerifyID).
#include "BioLogIn.h"

class TfrmCMN999C : public TfrmBioLogIn {
    Q_OBJECT
public:
    explicit TfrmCMN999C(QWidget* parent = nullptr);

    // Registers the screen with the dialog seam under the kind "CMN999C".
    static void Register();

protected:
    bool LoadGallery() override;
    bool MatchedUser(int matched, QString& userCode, QString& userPswd) override;
    void ShowLogInRefusal() override;
};
