#pragma once
// "Salesrep Commissions": the commission runs of the session's company and
// branch (the list of CommRunList.h); a run starts in POS050A and shows in
// POS050B; Print Report prints the run's commission report.
#include "CommRunList.h"

class TfrmPOS050 : public TfrmCommRunList {
    Q_OBJECT
public:
    explicit TfrmPOS050(QWidget* parent = nullptr);
};
