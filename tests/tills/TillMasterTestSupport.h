#pragma once
// A branch with its tills and cashiers, for the till master, cashier and
// opening tests: a program environment on fresh databases, the session of
// company "01" branch "01" on a pinned business date, a frame for child
// screens, and helpers to read the rows the screens leave.
#include "SysFuncGlobal.h"
#include "SysLoadParams.h"
#include "SysMDI.h"
#include "SysScreen.h"
#include "SysTillScreens.h"
#include "TestEnv.h"
#include "TestParams.h"
#include "TestSession.h"
#include "TillPrograms.h"

#include <QDir>
#include <QMdiArea>
#include <QWidget>
#include <gtest/gtest.h>

// Texts print as text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tilltest {

// Keeps a picture of a screen when CORVANE_SCREENSHOTS names a folder.
inline void keepShot(QWidget* w, const QString& name)
{
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + ".png"));
}

inline void setParam(const QString& code, int no, const QString& value) { tst_SetParam(code, no, value); }

class TillBranch : public ::testing::Test {
protected:
    TillBranch()
        : session([] {
        TestSessionValues v;
        v.user = "SUPER";
        v.computer = "BACKOFFICE-1";
        return v;
    }())
    {
    }
    void SetUp() override
    {
        env.common->pinBusinessDate("2024/05/17");
        env.company->exec(
            "INSERT INTO SYSUserGroup (CO, UserGroup, GroupDesc) VALUES ('01', 'CSH', 'Cashiers'), ('01', 'SUP', "
            "'Supervisors');"
            "INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo, Name) VALUES ('01', '01', 'C01', 'Cash Office 1'),"
            " ('01', '01', 'C02', 'Cash Office 2');"
            "INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number) VALUES "
            " ('01', '01', 'POS', 'POSCUP', 'NUMBER', 1000)");
        static bool registered = false;
        if (!registered) {
            til_RegisterScreens();
            registered = true;
        }
        smdi_SetArea(&area);
        smdi_SetClosePause(0);
        qor::xDataChanged = false;
        qor::xParameters.clear();
        area.resize(1200, 800);
        area.show();
        for (QString& t : qor::xStatusText)
            t.clear();
    }
    void TearDown() override
    {
        for (TQorScreen* s : smdi_Screens())
            s->close();
        smdi_SetArea(nullptr);
        qor::xParameters.clear();
        qor::xSQLMemo1.Clear();
        qor::xDataChanged = false;
    }
    // One column of a till's master row as text.
    QString tillValue(const QString& tillNo, const QString& column)
    {
        return env.company->scalar("SELECT " + column + "::text FROM POSTillMaster WHERE CO = '01' AND Branch = '01' "
                                   "AND TillNo = '" + tillNo + "'");
    }
    // The till's audit rows, oldest first, as "code|details|key|user".
    QStringList audit(const QString& tillNo)
    {
        const QString rows = env.company->scalar(
            "SELECT string_agg(FunctionCode || '|' || Details || '|' || COALESCE(UnlockKey, '') || '|' || DTOUser, "
            "';' ORDER BY RecID) FROM POSTillAudit WHERE TillNo = '" + tillNo + "'");
        return rows.isEmpty() ? QStringList() : rows.split(';');
    }
    int triggers() { return env.company->count("SELECT count(*) FROM SVRTrig"); }

    TestEnv env;
    TestSession session;
    tillprog::TillPrograms tills{*env.company};
    QMdiArea area;
};

} // namespace tilltest
