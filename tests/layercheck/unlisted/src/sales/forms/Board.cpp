/*
 * board() returns ledger(), with Ledger.h included by name and by relative path.
 */
#include <Ledger.h>
#include "../../ledger/Ledger.h"
int board() { return ledger(); }
