#include "SysVchScreens.h"

void vch_RegisterScreens()
{
}
