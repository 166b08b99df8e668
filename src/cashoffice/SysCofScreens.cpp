/*
 * Pulls in the header of each cash-office form and calls the static Register() of each form class
 * in turn, without looking at any result.
 */
#include "SysCofScreens.h"

#include "forms/COF010.h"
#include "forms/COF011.h"
#include "forms/COF012.h"
#include "forms/COF014.h"
#include "forms/COF016.h"
#include "forms/COF060.h"
#include "forms/COF070.h"
#include "forms/COF070A.h"
#include "forms/COF120.h"
#include "forms/COF120A.h"
#include "forms/COF120B.h"
#include "forms/COF130.h"
#include "forms/COF200.h"
#include "forms/COF201.h"
#include "forms/COF220.h"
#include "forms/COF223.h"
#include "forms/COF224.h"
#include "forms/COF225.h"
#include "forms/COF226.h"
#include "forms/COF910.h"
#include "forms/COF920.h"
#include "forms/POS910.h"
#include "forms/POS920.h"

// A new screen needs both its include above and a Register() call here. The list also covers
// POS910, COF910, POS920, COF920 and COF120B, whose names SysCurrencySplit.cpp passes as the
// dialog kind to dlg_Show.
void cof_RegisterScreens()
{
    TfrmCOF010::Register();
    TfrmCOF011::Register();
    TfrmCOF012::Register();
    TfrmCOF014::Register();
    TfrmCOF016::Register();
    TfrmCOF060::Register();
    TfrmCOF070::Register();
    TfrmCOF070A::Register();
    TfrmPOS910::Register();
    TfrmCOF910::Register();
    TfrmPOS920::Register();
    TfrmCOF920::Register();
    TfrmCOF120B::Register();
    TfrmCOF120::Register();
    TfrmCOF120A::Register();
    TfrmCOF130::Register();
    TfrmCOF200::Register();
    TfrmCOF201::Register();
    TfrmCOF220::Register();
    TfrmCOF225::Register();
    TfrmCOF223::Register();
    TfrmCOF224::Register();
    TfrmCOF226::Register();
}
