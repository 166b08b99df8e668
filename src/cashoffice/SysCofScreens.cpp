#include "SysCofScreens.h"

void cof_RegisterScreens()
{
}
