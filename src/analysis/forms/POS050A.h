#pragma once
// "Salesrep Commission Utility": generates one salesrep commission run (the
// screen of CommRunStart.h; rules in SysSalesComm), kind "POS050A".
#include "CommRunStart.h"

class QComboBox;
struct TSalesCommInput;

class TfrmPOS050A : public TfrmCommRunStart {
    Q_OBJECT
public:
    explicit TfrmPOS050A(QWidget* parent = nullptr);

    QLineEdit* edBaseLimit;
    QLineEdit* edTargetComm;
    QLineEdit* edBelowTargetComm;
    QLineEdit* edBaseGP;
    QComboBox* cmbCategory0;

    void LoadHeadGroup();
    TSalesCommInput ReadInput() const;

protected:
    TSalesCommRefusal Validate() const override;
    int Run(const TSalesCommProgress& progress) override;
    void Preset() override;
};
