#pragma once
// The till slip SLIP5: the exit-door security pass. The company's name, the
// document, the customer, the totals, the quantity of goods, the tenders
// and the document barcode, no item lines; a card payment adds a card
// confirmation slip, cut on its own before the drawer kick.
#include "SysPrtSlip01.h"

#include <QByteArray>

// Entry of the form code "SLIP5": one copy on xDefaultPrinter; false when
// it did not print (said once).
bool sps5_PrintSlip();
// The layout: the pass's bytes from what the reader gathered.
QByteArray sps5_Layout(const TSlip1& slip);
