#pragma once
// The till slip SLIP7 of the tile store: tiles marked "[TILE]" with their
// tile size and boxes, the box and weight totals, the document's discount,
// an optional document barcode and a card confirmation slip.
#include "SysPrtSlip01.h"

#include <QByteArray>

// Entry of the form code "SLIP7": one copy on xDefaultPrinter; false when
// it did not print (said once).
bool sps7_PrintSlip();
// The layout: the slip's bytes from what the reader gathered.
QByteArray sps7_Layout(const TSlip1& slip);
