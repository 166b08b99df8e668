#pragma once
// The till slip SLIP12: the 40-column till receipt. Inclusive prices with a
// VAT-rate column, names to 40 characters, the representative per line
// under TIL 15, sizes, a total-discount line, the document barcode only
// under TIL 68. No notes, supervisor, serials, box quantities, printed
// stamp, rewards, wallets or held-document totals.
#include "SysPrtSlip01.h"

#include <QByteArray>

// Entry of the form code "SLIP12": one copy on xDefaultPrinter; false when
// it did not print (said once).
bool sps12_PrintSlip();
// The layout: the slip's bytes from what the SLIP1 reader gathered.
QByteArray sps12_Layout(const TSlip1& slip);
