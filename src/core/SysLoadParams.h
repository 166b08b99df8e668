#pragma once
// System parameters: definitions with their defaults from the common
// database, the values a company, branch, module or user group chose laid
// over them at log-in, kept in xParameters and in arrays by number.
#include "SysDataModel.h"

#include <QHash>
#include <QString>

namespace qor {
// Values of parameters 1 to 300 of fifteen owner codes (element 0 unused).
extern QString xParmCO[301], xParmBranch[301], xParmCRD[301], xParmSTK[301], xParmDEB[301], xParmPOS[301],
    xParmPUR[301], xParmREP[301], xParmGSM[301], xParmUTL[301], xParmGLG[301], xParmCOF[301], xParmSYS[301],
    xParmTIL[301], xParmVIP[301];
} // namespace qor

// The key index used while loading: key "CODE_No" to the list position of
// the first entry with that key (compared exactly).
using TParamIndex = QHash<QString, int>;

bool par_LoadParameters(const QString& CO, const QString& Branch);
bool par_Load_ParamControl();
bool par_LoadAllParam_Overrides(TParamIndex& index, const QString& CO, const QString& Branch,
                                const QString& UserGroup, const QString& UserCode);
void par_SetParamOverride(TParamIndex& index, const QString& code, int no, const QString& value);
void par_FillParamArrays();
bool par_LoadVATRates();
