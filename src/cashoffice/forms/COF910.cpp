/*
 * Supplies the cash-office table, screen code and captions to the shared currency capture dialog
 * and registers it, leaving all behaviour to TCurrencyCaptureForm.
 */
#include "COF910.h"

TfrmCOF910::TfrmCOF910(QWidget* parent)
    : TCurrencyCaptureForm(TSplitTable::CashOffice, QStringLiteral("COF910"),
                           QStringLiteral("Cash Office: Split Currency Capture"), QStringLiteral("COF. Till Number"),
                           parent)
{
}

void TfrmCOF910::Register()
{
    dlg_RegisterScreen(QStringLiteral("COF910"), [](const TDialogRequest& r) {
        TfrmCOF910 f;
        return Run(f, r);
    });
}
