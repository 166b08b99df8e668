#pragma once
// The assembled program on a fresh copy of the demo databases as
// scripts/run loads them: the screens registered and the hooks filled once,
// as qorPOS does, this build's version recorded, and the business date
// pinned to the server's today, the date the demo seed gives its rows. The
// demo user logs in silently when a fixture asks; the session, the module
// and the printer the log-in fills are put back when the fixture ends.
#include "DataQuery.h"
#include "QorProgram.h"
#include "SysFuncGlobal.h"
#include "SysLogIn.h"
#include "SysMachine.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace demoprog {

class TDemoProgramTest : public ::testing::Test {
protected:
    explicit TDemoProgramTest(const TestSessionValues& values = TestSessionValues{}) : session(values)
    {
        static const bool registered = [] {
            prog_RegisterAll();
            return true;
        }();
        (void)registered;
        entry = env.loadDemo();
        env.common->exec("INSERT INTO vcVersions (Suite, PgmName, Version) VALUES ('CORVANE', 'qorPOS', '" +
                         smc_GetEXEVersion() + "')");
        todayText = env.company->scalar("SELECT to_char(current_date, 'YYYY/MM/DD')");
        today = QDate::fromString(todayText, "yyyy/MM/dd");
        env.common->pinBusinessDate(todayText);
    }

    // The demo user's log-in as the log-in screen makes it, without the
    // screen; xErrMessage says why it failed.
    bool logIn()
    {
        env.cData.ConnectDB_Common();
        return sli_SilentLogIn("DEMO", "DEMO1", entry, "", "");
    }

    // Makes a file the demo user's printer, as scripts/run does, in a
    // folder of fixed short name: the user's printer column holds 50
    // characters, whatever the temporary folder of the machine.
    QString printToFile()
    {
        if (!m_slipDir.isValid()) {
            ADD_FAILURE() << "cannot make " << m_slipDir.path().toStdString();
            return QString();
        }
        const QString file = m_slipDir.filePath("slips.prn");
        EXPECT_LE(file.size(), 50) << file.toStdString();
        env.company->exec("UPDATE SYSUser SET DefaultPrinter = " + sql_Quote(file) + " WHERE UserCode = 'DEMO'");
        return file;
    }

private:
    struct TSavedGlobals {
        QString modCode = qor::xModCode, printer = qor::xDefaultPrinter;
        ~TSavedGlobals()
        {
            qor::xModCode = modCode;
            qor::xDefaultPrinter = printer;
        }
    } m_saved;
    QTemporaryDir m_slipDir{QStringLiteral("/tmp/slpXXXXXX")};

protected:
    TestSession session;
    TestEnv env{[] {
        TestEnv::Options o;
        o.connect = false;
        return o;
    }()};
    int entry = 0;
    QDate today;
    QString todayText;   // yyyy/MM/dd
};

} // namespace demoprog
