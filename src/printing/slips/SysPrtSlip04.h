#pragma once
// The till slip SLIP4: every item on an exclusive and an inclusive row
// aligned on the "x", the VAT per line, sizes, the representative per line
// under TIL 15, the kit promotion list, the savings message under TIL 79
// and the document barcode under TIL 68.
#include "SysPrtSlip01.h"

#include <QByteArray>

// Entry of the form code "SLIP4": one copy on xDefaultPrinter; false when
// it did not print (said once).
bool sps4_PrintSlip();
// The layout: the slip's bytes from what the SLIP1 reader gathered.
QByteArray sps4_Layout(const TSlip1& slip);
