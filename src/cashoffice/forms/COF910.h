#pragma once
// "Cash Office: Split Currency Capture": the currency capture against a
// cash-office till (POSCOFTillCCYTxans lines).
#include "CurrencyCaptureForm.h"

class TfrmCOF910 : public TCurrencyCaptureForm {
    Q_OBJECT
public:
    explicit TfrmCOF910(QWidget* parent = nullptr);
    QString& xCOFTillNo() { return Capture.TillNo; }
    static void Register();
};
