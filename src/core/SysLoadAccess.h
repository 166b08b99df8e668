#pragma once
// Access rights: every definition with "N", the user group's and then the
// user's own value laid over it at log-in, kept in xAccessRules; and the
// user's report access levels in xRepAccessRules.
#include <QHash>
#include <QString>

// Key "MODCODE_No" to the list position of the first entry with that key.
using TAccessIndex = QHash<QString, int>;

bool acc_LoadAccess(const QString& CO, const QString& Branch, const QString& UserCode);
bool acc_Load_AccessControl();
bool acc_LoadAllAccess_Overrides(TAccessIndex& index, const QString& CO, const QString& Branch,
                                 const QString& UserGroup, const QString& UserCode);
void acc_SetAccessOverride(TAccessIndex& index, const QString& modCode, int accessNo, const QString& options);
bool acc_Load_RepAccess(const QString& CO, const QString& Branch, const QString& UserCode);

// Whether a user code is on the installation's list of utility
// administrators (UtlAdminUsers: codes separated by commas, semicolons or
// blanks, compared trimmed and without regard to case).
bool acc_IsUtlAdmin(const QString& userCode);
