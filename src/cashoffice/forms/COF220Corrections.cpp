// The pickup corrections of the consolidation screen.
#include "COF220.h"

void TfrmCOF220::WireCorrections()
{
}
