/*
 * Calls the static Register of ten administration forms in the written order and checks no result;
 * a further form needs its include above and its own call here.
 */
#include "SysAdminScreens.h"

#include "forms/CMN009.h"
#include "forms/CMN100.h"
#include "forms/CMN100A.h"
#include "forms/CMN902.h"
#include "forms/CMN994.h"
#include "forms/CMN997.h"
#include "forms/CMN998.h"
#include "forms/QOR950.h"
#include "forms/QOR126.h"
#include "forms/QOR700.h"

void slo_RegisterAdminScreens()
{
    TfrmCMN009::Register();
    TfrmQOR126::Register();
    TfrmCMN902::Register();
    TfrmQOR950::Register();
    TfrmCMN994::Register();
    TfrmCMN997::Register();
    TfrmCMN998::Register();
    TfrmCMN100::Register();
    TfrmCMN100A::Register();
    TfrmQOR700::Register();
}
