/*
 * Ends the chain: till() adds 1 to sales() and returns 4.
 */
#include "Sales.h"
#include "sales/Sales.h"
int till() { return sales() + 1; }
