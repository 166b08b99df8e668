/*
 * Adds 1 to base(), giving 2; Base.h is included in three spellings.
 */
#include "Ledger.h"
#include "Base.h"
#include "base/Base.h"
#include <Base.h>
int ledger() { return base() + 1; }
