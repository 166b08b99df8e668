#pragma once
// The till slip SLIP3: the compact member. The cash drawer opens before the
// heading on a print of the till's own; a short heading without addresses; two lines per item; plain
// totals. No stock, serial or kit look-ups.
#include "SysPrtSlip01.h"

#include <QByteArray>

// Entry of the form code "SLIP3": one copy on xDefaultPrinter; false when
// it did not print (said once).
bool sps3_PrintSlip();
// The layout: the slip's bytes from what the SLIP1 reader gathered.
QByteArray sps3_Layout(const TSlip1& slip);
