#pragma once
// "Point of Sale: Split Currency View": the till-side currency split lines
// (POSTillCCYTxans) of one transaction or of a day.
#include "CurrencyViewForm.h"

class TfrmPOS920 : public TCurrencyViewForm {
    Q_OBJECT
public:
    explicit TfrmPOS920(QWidget* parent = nullptr) : TCurrencyViewForm(TSplitView::POS920, parent) {}
    static void Register()
    {
        dlg_RegisterScreen(QStringLiteral("POS920"), [](const TDialogRequest& r) {
            TfrmPOS920 f;
            return Run(f, r);
        });
    }
};
