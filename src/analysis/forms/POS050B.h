#pragma once
// "Salesrep Commissions" for one run (the view of CommRunView.h): its header
// values and one row per salesrep. Cost, profit and GP% are shown only to
// users who may see them.
#include "CommRunView.h"

class TfrmPOS050B : public TfrmCommRunView {
    Q_OBJECT
public:
    explicit TfrmPOS050B(QWidget* parent = nullptr);

    QLineEdit* edFromDate;
    QLineEdit* edToDate;
    QLineEdit* edBaseLimit;
    QLineEdit* edTargetComm;
    QLineEdit* edBaseGP;
    QLineEdit* edBelowTargetComm;
    TSysGrid* grdReps;

    void GetHeaderData() override;
};
