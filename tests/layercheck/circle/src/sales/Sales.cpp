/*
 * sales() calls base() directly, without going through ledger().
 */
#include "Base.h"
int sales() { return base(); }
