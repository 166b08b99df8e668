// The consolidation screen's utilities.
#include "COF220.h"

void TfrmCOF220::WireUtilities()
{
}
