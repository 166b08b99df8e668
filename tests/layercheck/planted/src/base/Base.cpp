/*
 * Defines base() as 1, the start of the chain of sums.
 */
#include "Base.h"
int base() { return 1; }
