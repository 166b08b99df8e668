#pragma once
// "Point Of Sale: Split Currency Capture": the currency capture against a
// till (POSTillCCYTxans lines).
#include "CurrencyCaptureForm.h"

class TfrmPOS910 : public TCurrencyCaptureForm {
    Q_OBJECT
public:
    explicit TfrmPOS910(QWidget* parent = nullptr);
    QString& xTillNo() { return Capture.TillNo; }
    static void Register();
};
