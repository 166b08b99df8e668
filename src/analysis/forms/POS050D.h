#pragma once
// "Cashier Commissions": the cashier commission runs of the session's
// company and branch that have cashier rows (the list of CommRunList.h); a
// run starts in POS050C and shows in POS050E.
#include "CommRunList.h"

class TfrmPOS050D : public TfrmCommRunList {
    Q_OBJECT
public:
    explicit TfrmPOS050D(QWidget* parent = nullptr);
};
