/*
 * Sets the shared currency capture form up for the till table and registers a handler that runs a
 * fresh form per request.
 */
#include "POS910.h"

TfrmPOS910::TfrmPOS910(QWidget* parent)
    : TCurrencyCaptureForm(TSplitTable::Till, QStringLiteral("POS910"),
                           QStringLiteral("Point Of Sale: Split Currency Capture"), QStringLiteral("Till Number"),
                           parent)
{
}

void TfrmPOS910::Register()
{
    dlg_RegisterScreen(QStringLiteral("POS910"), [](const TDialogRequest& r) {
        TfrmPOS910 f;
        return Run(f, r);
    });
}
