#pragma once
// The till slip SLIP9: every item with its price and total exclusive of VAT
// and its VAT rate; an account customer's cellphone and delivery address;
// the rep in the heading or, under TIL 15, on every line; the total
// discount, wallets, a printed stamp and the document barcode.
#include "SysPrtSlip01.h"

#include <QByteArray>
#include <QString>

// Entry of the form code "SLIP9": one copy on xDefaultPrinter; false when
// it did not print (said once).
bool sps9_PrintSlip();
// The layout: the slip's bytes from what the reader gathered.
QByteArray sps9_Layout(const TSlip1& slip);
// "6" and the document number's first 10 characters, "0"-padded on the
// left to 11: 4711 and 47110 stay two barcodes.
QString sps9_BarcodeText(const QString& docNo);
