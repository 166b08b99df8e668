/*
 * Registers the till area's screens by calling the static Register of one form class after
 * another. For POS010 and POS010A that call gives scr_Register the screen's code and a function
 * that creates the form, so neither form is built here.
 */
#include "SysTillScreens.h"

#include "forms/POS010.h"
#include "forms/POS010A.h"
#include "forms/POS010B.h"
#include "forms/POS010C.h"
#include "forms/POS070.h"
#include "forms/POS070A.h"
#include "forms/POS081.h"
#include "forms/POS081A.h"
#include "forms/POS100.h"
#include "forms/POS100A.h"
#include "forms/POS100B.h"
#include "forms/POS100C.h"
#include "forms/POS100D.h"
#include "forms/POS100E.h"
#include "forms/POS110.h"
#include "forms/POS110A.h"
#include "forms/POS130.h"
#include "forms/POS130A.h"
#include "forms/POS060.h"
#include "forms/POS060A.h"
#include "forms/RPS035.h"

// A form added to this group needs its include above and its Register call here.
void til_RegisterScreens()
{
    TfrmPOS010::Register();
    TfrmPOS010A::Register();
    TfrmPOS010B::Register();
    TfrmPOS010C::Register();
    TfrmPOS070::Register();
    TfrmPOS070A::Register();
    TfrmPOS081::Register();
    TfrmPOS081A::Register();
    TfrmPOS100::Register();
    TfrmPOS100A::Register();
    TfrmPOS100B::Register();
    TfrmPOS100C::Register();
    TfrmPOS100D::Register();
    TfrmPOS100E::Register();
    TfrmPOS110::Register();
    TfrmPOS110A::Register();
    TfrmPOS130::Register();
    TfrmPOS130A::Register();
    TfrmPOS060::Register();
    TfrmPOS060A::Register();
    TfrmRPS035::Register();
}
