/*
 * till() adds the results of sales() and ledger().
 */
#include "Sales.h"
#include "Ledger.h"
int till() { return sales() + ledger(); }
