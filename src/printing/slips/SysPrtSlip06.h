#pragma once
// The till slip SLIP6: a bulk pickup slip and a picking slip in one job,
// both under the document's bulk pickup number. The number is drawn from the
// "POSPIK" series on the document's first print and kept with the
// document, so copies and re-prints carry the same number.
#include "SysPrtSlip01.h"

#include <QByteArray>
#include <QString>

// Entry of the form code "SLIP6": one copy on xDefaultPrinter; false when
// it did not print (said once).
bool sps6_PrintSlip();
// The layout: both slips' bytes; the number is the slip's PickupNo.
QByteArray sps6_Layout(const TSlip1& slip);
// The bulk pickup number of a document: the one kept for it, or the till
// number and a new number of the "POSPIK" series of the log-in branch,
// then kept. Raises EQorError when no number can be drawn or kept.
QString sps6_BulkPickupNo(const TSlip1Header& header);
