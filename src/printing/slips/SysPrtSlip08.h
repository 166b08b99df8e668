#pragma once
// The till slip SLIP8 for account customers: VAT rate and discount on every
// line, a line for the customer's signature, and for an account sale or
// return a balance block with the previous balance, the document, the new
// balance and an instalment.
#include "SysPrtSlip01.h"

#include <QByteArray>

// Entry of the form code "SLIP8": one copy on xDefaultPrinter; false when
// it did not print (said once).
bool sps8_PrintSlip();
// The layout: the slip's bytes; the balance block starts from the slip's
// AccountBalance (the account's balance with this document posted).
QByteArray sps8_Layout(const TSlip1& slip);

struct TSlip8Balance {
    double Previous = 0, New = 0, Instalment = 0;
};
// The balance block's values of an account sale or return: the document is
// already in the account's current balance, so the previous balance takes
// it out again; an instalment is a sixth of a sale, to the cent.
TSlip8Balance sps8_Balance(const QString& txTp, double currentBalance, double totalIncl);
