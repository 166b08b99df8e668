/*
 * Resets the process-wide state of the screens before each test and clears it again afterwards. A
 * test calls useScenario first: it fills sc, from which the session and the queries on the till
 * tables take their company and branch. After that openTill, pickup and the count screen move the
 * day on through the program's own code, and master, history and audit read the rows back as text.
 * Times come from the stopped clock, which pickup sets.
 */
#pragma once
// The branch days of the cash-up: a program environment on fresh
// databases with one of the till programs' scenario days loaded, its
// session and business date, its branch parameter 14, and the steps the
// cash office takes through the day (opening a till, a pickup at a given
// time, a count) with readers of the rows they leave.
#include "SysDataModel.h"
#include "SysFuncGlobal.h"
#include "SysLoadParams.h"
#include "SysMDI.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysTillOpen.h"
#include "SysTillScreens.h"
#include "BalancingPickups.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "TillMasterTestSupport.h"
#include "TillPrograms.h"
#include "forms/POS100.h"
#include "forms/POS100A.h"

#include "Platform.h"

#include <QDateTime>
#include <QMdiArea>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

namespace baltest {

// The workstation clock stopped at a time of the business day.
class StoppedClock : public plat::Clock {
public:
    // The object registers itself as the program's clock and takes itself out when destroyed, so
    // the program is not left pointing at a dead one.
    StoppedClock() { plat::SetClock(this); }
    ~StoppedClock() override { plat::SetClock(nullptr); }
    // The date is 1 January 2024 whatever the scenario's date; at("14:30:00") changes the time,
    // which then stands still until the next call.
    void at(const QString& time) { m_at = QDateTime(QDate(2024, 1, 1), QTime::fromString(time, "HH:mm:ss")); }
    QDateTime now() const override { return m_at; }

private:
    QDateTime m_at{QDate(2024, 1, 1), QTime(9, 0)};
};

inline TestSessionValues sessionOf(const QString& co, const QString& branch)
{
    TestSessionValues v;
    v.co = co;
    v.branch = branch;
    v.user = "U1";
    v.computer = "CASHUP-PC";
    return v;
}

class BranchDay : public ::testing::Test {
protected:
    BranchDay() : session(sessionOf("C1", "B1")) {}

    void SetUp() override
    {
        static bool registered = false;
        if (!registered) {
            til_RegisterScreens();
            registered = true;
        }
        smdi_SetArea(&area);
        smdi_SetClosePause(0);
        qor::xParameters.clear();
        qor::xAccessRules.clear();
        TAccessRule count;
        count.ModCode = "POS";
        count.AccessNo = 15;
        count.AccessValue = "Y";
        qor::xAccessRules << count;
        for (QString* flag : {&qor::xAllowCash, &qor::xAllowCheques, &qor::xAllowCreditCards, &qor::xAllowVouchers,
                              &qor::xAllowTransfers})
            *flag = "Y";
        area.resize(1200, 800);
        area.show();
        for (QString& t : qor::xStatusText)
            t.clear();
    }
    void TearDown() override
    {
        // Screens a test left open are closed while the area is still set; area itself is a member
        // and outlives this call.
        for (TQorScreen* s : smdi_Screens())
            s->close();
        smdi_SetArea(nullptr);
        qor::xParameters.clear();
        qor::xAccessRules.clear();
        qor::xCOFTillNo.clear();
        qor::xSQLMemo1.Clear();
        qor::xDataChanged = false;
    }

    // Loads the scenario's masters and takes its branch, date and parameter.
    void useScenario(const QString& name)
    {
        sc = tillprog::scenario(name);
        tillprog::loadScenario(*env.company, name);
        env.common->pinBusinessDate(sc.date);
        // Replaces the constructor's session C1/B1. sc has to be filled by now, as its company and
        // branch are passed on.
        testSetSession(sessionOf(sc.co, sc.branch));
        tilltest::setParam("BRANCH", 14, sc.deferred);
        qor::xCOFTillNo = sc.cofTillNo;
    }
    // Opens a till for the scenario's cashier; answers the cash-up number.
    QString openTill(const QString& tillNo)
    {
        const TTillOpen out = to_OpenTill(tillNo, "CASH ONE - E1");
        EXPECT_EQ(out.result, TTillOpenResult::Opened) << out.refusal.toStdString();
        return out.cashupNo;
    }
    void pickup(const QString& tillNo, const QString& time, const tillprog::TTenders& draw)
    {
        // The clock moves before the save, which is stamped from it, and stays at that time for
        // what the test does next.
        clock.at(time);
        const TSavedPickup out = savePickup(tillNo, draw);
        EXPECT_TRUE(out.saved) << out.error.toStdString();
    }
    std::unique_ptr<TfrmPOS100A> countScreen(const QString& tillNo)
    {
        auto f = std::make_unique<TfrmPOS100A>();
        f->xTillNo = tillNo;
        f->show();
        return f;
    }
    static int rowOf(const TfrmPOS100A& f, const QString& label)
    {
        for (int r = 0; r < f.grdCount->rowCount(); ++r)
            if (f.grdCount->item(r, TfrmPOS100A::colDescription)->text() == label)
                return r;
        return -1;
    }
    static QString cellOf(const TfrmPOS100A& f, const QString& label, int column)
    {
        const int r = rowOf(f, label);
        // A missing row shows up as text in the failed comparison instead of a null item being
        // read.
        return r < 0 ? QString("<no row>") : f.grdCount->item(r, column)->text();
    }
    static void key(TfrmPOS100A& f, const QString& label, const QString& text)
    {
        const int r = rowOf(f, label);
        // ASSERT leaves just this method; the calling test runs on with nothing keyed.
        ASSERT_GE(r, 0) << label.toStdString();
        f.grdCount->item(r, TfrmPOS100A::colCount)->setText(text);
    }
    TfrmPOS100* board()
    {
        smdi_OpenForm("POS100", false, QString());
        // The board is found by its type among the open screens. A caller gets null when it is not
        // there and must check before using it.
        for (TQorScreen* s : smdi_Screens())
            if (auto* b = qobject_cast<TfrmPOS100*>(s))
                return b;
        ADD_FAILURE() << "the board did not open";
        return nullptr;
    }
    QString master(const QString& tillNo, const QString& columns)
    {
        // concat_ws leaves NULL columns out: 'O', NULL, '5' reads O|5, while an empty string would
        // keep its place as O||5.
        return env.company->scalar("SELECT concat_ws('|', " + columns + ") FROM POSTillMaster WHERE CO = '" + sc.co +
                                   "' AND Branch = '" + sc.branch + "' AND TillNo = '" + tillNo + "'");
    }
    QString history(const QString& tillNo, const QString& columns)
    {
        return env.company->scalar("SELECT string_agg(concat_ws('|', " + columns + "), ';' ORDER BY RecID) FROM "
                                   "POSTillHistory WHERE CO = '" + sc.co + "' AND Branch = '" + sc.branch +
                                   "' AND TillNo = '" + tillNo + "'");
    }
    QString audit(const QString& tillNo)
    {
        // A row whose FunctionCode or Details is NULL joins to NULL, and string_agg passes over
        // it.
        return env.company->scalar("SELECT string_agg(FunctionCode || ' ' || Details, ';' ORDER BY RecID) FROM "
                                   "POSTillAudit WHERE CO = '" + sc.co + "' AND Branch = '" + sc.branch +
                                   "' AND TillNo = '" + tillNo + "'");
    }

    // Members are built in this order and destroyed in reverse, so env outlives the session, the
    // clock and the window area.
    TestEnv env;
    TestSession session;
    StoppedClock clock;
    tillprog::TScenario sc;
    QMdiArea area;
};

} // namespace baltest
