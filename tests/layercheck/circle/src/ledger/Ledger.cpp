/*
 * ledger() passes on the result of base() unchanged.
 */
#include "Base.h"
int ledger() { return base(); }
