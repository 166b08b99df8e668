#pragma once
// The till slip SLIP20: the till receipt with the cash tendered per
// currency, the change or the change voucher, the fiscal device block
// (signature and BPN of the document's "RV" payment row) when the device
// is active on this workstation, a VAT-rate mark on every item, the kit
// promotion list and its own loyalty block.
#include "SysPrtSlip01.h"

#include <QByteArray>

// Entry of the form code "SLIP20": one copy on xDefaultPrinter from the
// header, line and payments data sets; false when it did not print (said
// once).
bool sps20_PrintSlip();
// The layout: the slip's bytes from what the SLIP1 reader gathered.
QByteArray sps20_Layout(const TSlip1& slip);

// The cash per currency from the payment rows of PayCode "CY": the home
// currency's row is the one carrying the home currency code.
struct TSlip20Tenders {
    double Home = 0;
    double Foreign[5] = {0, 0, 0, 0, 0};
    double Change = 0;            // in the foreign currency
    QString VoucherLabel;         // "<currency> Change Voucher....."
};
TSlip20Tenders sps20_ReadCurrencyTenders(const TSlip1& slip);
