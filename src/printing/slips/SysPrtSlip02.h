#pragma once
// The till slip SLIP2: every line with its VAT rate, the cash drawer opened
// before the heading (a print of the till's own), a loyalty block ruled by the programme's member and
// non-member switches. No logo, notes, delivery, combinations, kits,
// discounts, printed stamp, savings message or document barcode.
#include "SysPrtSlip01.h"

#include <QByteArray>

// Entry of the form code "SLIP2": one copy on xDefaultPrinter; false when
// it did not print (said once).
bool sps2_PrintSlip();
// The layout: the slip's bytes from what the SLIP1 reader gathered.
QByteArray sps2_Layout(const TSlip1& slip);
// The loyalty message of a member: "P" tells the points as an amount, "L"
// as points, any other rule nothing; a VIP 5 template replaces it.
QString sps2_MemberMessage(const TSlip1& slip);
