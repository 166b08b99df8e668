// The ledger buttons of the consolidation screen.
#include "COF220.h"

void TfrmCOF220::WireLedger()
{
}
