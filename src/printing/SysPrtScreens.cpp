#include "SysPrtScreens.h"

#include "RepSys.h"

void prt_RegisterScreens()
{
    // The report language's own functions, before the main window.
    RepSys_Register();
}
