#include "SysVchScreens.h"

#include "forms/POS120.h"
#include "forms/POS930.h"
#include "forms/POS940.h"
#include "forms/POS960.h"

void vch_RegisterScreens()
{
    TfrmPOS120::Register();
    TfrmPOS940::Register();
    TfrmPOS930::Register();
    TfrmPOS960::Register();
}
