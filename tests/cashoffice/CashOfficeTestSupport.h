#pragma once
// What the cash-office screen tests share: a program environment with
// company 01, branch 01 and a pinned business date, parameters set in the
// session's list, and pictures of screens for a person to look at.
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestParams.h"
#include "TestSession.h"
#include "TillPrograms.h"

#include <QDir>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace coftest {

constexpr const char* kToday = "2024/06/14";

class CashOfficeTest : public ::testing::Test {
protected:
    CashOfficeTest() : tills(*env.company)
    {
        env.common->pinBusinessDate(kToday);
        qor::xParameters.clear();
        qor::xAccessRules.clear();
        qor::xCOFTillNo = "C1";
        for (QString& s : qor::xRetStr)
            s.clear();
        for (QString& s : qor::xStatusText)
            s.clear();
        for (QString& s : qor::xStatusKind)
            s.clear();
    }
    ~CashOfficeTest() override
    {
        qor::xParameters.clear();
        qor::xCOFTillNo.clear();
    }

    static void setParam(const QString& code, int no, const QString& value) { tst_SetParam(code, no, value); }

    // The split switched on with home currency "ZAR" captioned "Rand".
    static void splitOn()
    {
        setParam("CO", 30, "Y");
        setParam("CO", 32, "ZAR");
        setParam("CO", 29, "Rand");
    }

    int rows(const QString& sql) const { return env.company->count(sql); }

    TestEnv env;
    TestSession session;
    tillprog::TillPrograms tills;
};

// Saves a picture of a screen when CORVANE_SCREENSHOTS names a folder.
inline void screenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + "/" + name + ".png");
}

} // namespace coftest
