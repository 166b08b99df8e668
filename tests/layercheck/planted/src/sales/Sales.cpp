/*
 * Adds 1 to ledger(), giving 3, and names Ledger.h two ways.
 */
#include "Sales.h"
#include "Ledger.h"
#include "ledger/Ledger.h"
int sales() { return ledger() + 1; }
