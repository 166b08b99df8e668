#pragma once
// The system's own report-language functions: company, branch and user
// details of the session, logos, a debtor's balance, warehouse and branch
// names, messages, tender names, an amount in words and the report's
// selection criteria. Registered once at start-up, before the main window,
// under the category "Corvane Functions".
#include "SysReportExpr.h"

#include <QList>
#include <QString>

namespace qor {
// The definition the report viewer read last (for ReportName).
extern QString xCurrentRepName, xCurrentRepDesc;
} // namespace qor

// One registration: the function's name, its class name, the declaration
// text templates compile against, and whether it takes parameters.
struct TSysRepsEntry {
    QString name;
    QString className;
    QString signature;
    bool hasParams = true;
    TRepFn fn;
};

extern const QString kRepSysCategory;   // "Corvane Functions"

// The registrations in their order (58 entries; CompanyAddress twice).
QList<TSysRepsEntry> RepSys_Entries();
// Registers every entry in order; a second registration of a name replaces
// the first.
void RepSys_Register();
