#include "SysAdminScreens.h"

#include "forms/CMN009.h"

void slo_RegisterAdminScreens() { TfrmCMN009::Register(); }
