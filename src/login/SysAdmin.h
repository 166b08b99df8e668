#pragma once
// Rules of the administration screens: the rights that guard their side
// effects, the day-end run's status texts, and reloading the session's
// parameters and rights on request.
#include <QString>

// The access numbers (module "POS") that guard the side effects of the
// administration screens. A user whose group does not hold one needs a
// supervisor's over-ride (value "S") or is refused.
constexpr int kDayEndDeleteRight = 47;      // delete a run from the day-end log
constexpr int kReleaseRefreshRight = 48;    // refresh the release notes from the cloud
constexpr int kTillUpgradeRight = 49;       // upgrade the till database on request
constexpr int kParamReloadRight = 50;       // reload the session's parameters and rights

// The text a day-end run's status is shown as. The list shows any other
// code as stored; the single-run screen leaves it empty.
QString eod_StatusText(const QString& status, bool onList);

// Reloads the session's parameters and access rights and the company and
// ledger settings derived from them (CO 40, GLG 28 to 30). The new values
// are checked first: when one that must be a whole number is not, the old
// parameters, rights and settings stay and the answer names the parameter.
// Empty when the new values are in force.
QString sinf_RefreshSettings();
