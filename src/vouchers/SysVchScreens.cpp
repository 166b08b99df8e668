/*
 * Registers eight screen classes from one call; a new screen needs both its include and its
 * Register line here.
 */
#include "SysVchScreens.h"

#include "forms/POS120.h"
#include "forms/POS930.h"
#include "forms/POS930B.h"
#include "forms/POS940.h"
#include "forms/POS960.h"
#include "forms/POS965.h"
#include "forms/QOR930.h"
#include "forms/RPS024.h"

void vch_RegisterScreens()
{
    TfrmPOS120::Register();
    TfrmPOS940::Register();
    TfrmPOS930::Register();
    TfrmRPS024::Register();
    TfrmQOR930::Register();
    TfrmPOS960::Register();
    TfrmPOS930B::Register();
    TfrmPOS965::Register();
}
