#include "SysPrtScreens.h"

#include "RepSys.h"
#include "forms/POS040.h"
#include "forms/POS041.h"
#include "forms/QOR033.h"
#include "forms/QOR034.h"

void prt_RegisterScreens()
{
    // The report language's own functions, before the main window.
    RepSys_Register();
    TfrmQOR033::Register();
    TfrmPOS040::Register();
    TfrmPOS041::Register();
    TfrmQOR034::Register();
}
