#pragma once
// "Cash Office: Management Payouts Split Currency View": the cash-office
// currency split lines of management payouts, over the branch the payout
// list shows (every branch when it gives none).
#include "CurrencyViewForm.h"

class TfrmCOF120B : public TCurrencyViewForm {
    Q_OBJECT
public:
    explicit TfrmCOF120B(QWidget* parent = nullptr) : TCurrencyViewForm(TSplitView::COF120B, parent) {}
    static void Register()
    {
        dlg_RegisterScreen(QStringLiteral("COF120B"), [](const TDialogRequest& r) {
            TfrmCOF120B f;
            return Run(f, r);
        });
    }
};
