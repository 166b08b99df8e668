#include "SysAnaScreens.h"

void ana_RegisterScreens()
{
}
