#include "SysTillScreens.h"

void til_RegisterScreens()
{
}
