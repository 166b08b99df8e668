// The close of day of the consolidation screen.
#include "COF220.h"

void TfrmCOF220::WireCloseOfDay()
{
}
