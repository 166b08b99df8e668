/*
 * Registers the administration, log-in and trigger screens in one call.
 */
#include "SysLoginScreens.h"

#include "SysAdminScreens.h"
#include "SysLogInForms.h"
#include "SysOTLTrigStats.h"

void lgn_RegisterScreens()
{
    slo_RegisterAdminScreens();
    sli_RegisterLogInScreens();
    otl_RegisterTriggerScreens();
}
