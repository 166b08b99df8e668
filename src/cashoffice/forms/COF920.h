#pragma once
// "Cash Office: Split Currency View": the cash-office currency split lines
// (POSCOFTillCCYTxans) of one transaction or of a day.
#include "CurrencyViewForm.h"

class TfrmCOF920 : public TCurrencyViewForm {
    Q_OBJECT
public:
    explicit TfrmCOF920(QWidget* parent = nullptr) : TCurrencyViewForm(TSplitView::COF920, parent) {}
    static void Register()
    {
        dlg_RegisterScreen(QStringLiteral("COF920"), [](const TDialogRequest& r) {
            TfrmCOF920 f;
            return Run(f, r);
        });
    }
};
