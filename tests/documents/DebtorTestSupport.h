#pragma once
// The session and the rows the debtor look-up, audit and document-view
// tests share: company 01, branch 01 whose debtors and creditors it keeps
// itself, a pinned business date, and small builders for debtors, creditors
// and documents.
#include "DataQuery.h"
#include "TestSession.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestParams.h"

#include <QDir>
#include <QString>
#include <QWidget>

namespace debtest {

inline void startSession(TestEnv& env)
{
    env.common->pinBusinessDate("2024/05/17");
    testSetSession({.co = "01",
                    .branch = "01",
                    .user = "DEMO",
                    .computer = "DEB-PC",
                    .shSTK = "01",
                    .shCRD = "01",
                    .shDEB = "01"});
    qor::xModCode = "POS";
    qor::xAllowViewCost = "Y";
    qor::xParameters.clear();
    qor::xAccessRules.clear();
    for (QString& s : qor::xRetStr)
        s.clear();
}

inline void setAccess(const QString& mod, int no, const QString& value)
{
    TAccessRule r;
    r.ModCode = mod;
    r.AccessNo = no;
    r.AccessValue = value;
    qor::xAccessRules << r;
}

inline void setParam(const QString& code, int no, const QString& value) { tst_SetParam(code, no, value); }

// A debtor of company 01, branch 01; more is "Column = value" pairs set
// after the insert, as SQL.
inline void addDebtor(TestEnv& env, const QString& account, const QString& name, const QString& status = "O",
                      const QString& more = QString())
{
    env.company->exec("INSERT INTO DEBMaster (CO, Branch, Account, Name, Status, DefBranch) VALUES ('01', '01', " +
                      sql_Quote(account) + ", " + sql_Quote(name) + ", " + sql_Quote(status) + ", '01')");
    if (!more.isEmpty())
        env.company->exec("UPDATE DEBMaster SET " + more + " WHERE Account = " + sql_Quote(account));
}

// Saves a picture of a screen when CORVANE_SCREENSHOTS names a folder, so
// that a person can look at the finished layout.
inline void screenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + "/" + name + ".png");
}

} // namespace debtest
