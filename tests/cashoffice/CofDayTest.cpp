// The cash office's day: the day record (create, find, saves, the closed
// day), the day's loads, and the consolidation screen on whole scenario days
// (deferred, non-deferred, head office), with pictures of its six pages.
#include "CashOfficeTestSupport.h"
#include "ConsolidationTestSupport.h"
#include "DialogAnswerer.h"
#include "SysCofDay.h"
#include "SysCofDayLoads.h"
#include "SysFuncCorvane.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "forms/COF220.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace qor;
using coftest::kToday;

namespace {

// Fixture for the day record, the loads and the screen. Tests either fill the default branch
// through the inherited tills helper or call enter() to move to a scenario's branch, and both
// kinds open the form last, because opening it reads the day and may create its row.
class CofDay : public coftest::CashOfficeTest {
protected:
    // These lists and flags are globals that outlive the fixture. Without the reset, a right
    // granted in one test would still hold in the next one run by the same process.
    ~CofDay() override
    {
        xAccessRules.clear();
        xBranchCategory.clear();
        xCOParm30.clear();
    }
    // Appends to the global rules and replaces nothing, so a test that needs the right absent
    // after a grant has to clear xAccessRules first.
    void grantCloseRight() { xAccessRules << TAccessRule{"COF", 31, "Y", "Close of day"}; }
    // The column text goes into the SELECT as it is, so an expression such as "Cash + CloseFloat"
    // works as well as a name. Rows are picked by branch and date only, not by CO.
    double col(const QString& table, const QString& column, const QString& date, const QString& branch = "01")
    {
        return env.company
            ->scalar("SELECT " + column + " FROM " + table + " WHERE Branch = " + vt_Text(branch) +
                     " AND TranDate = " + vt_Text(date))
            .toDouble();
    }
    // A scenario's branch set up and the session moved onto it.
    void enter(const QString& name, const QString& sessionBranch = QString())
    {
        // Loads the scenario, pins its business date, switches the session and then sets BRANCH 14
        // from the scenario's deferred flag. An empty sessionBranch means the scenario's own
        // branch; the head office test passes another one, so that the session and the
        // consolidated branch differ.
        const tillprog::TScenario sc = tillprog::scenario(name);
        tillprog::loadScenario(*env.company, name);
        env.common->pinBusinessDate(sc.date);
        // Held in a member, not a local, so that the switch object lives on after enter() returns
        // and until the fixture is destroyed.
        sessionSwitch = std::make_unique<TestSessionSwitch>(TestSessionChange{
            .co = sc.co, .branch = sessionBranch.isEmpty() ? sc.branch : sessionBranch, .user = sc.cofUser});
        setParam("BRANCH", 14, sc.deferred);
    }
    static std::unique_ptr<TfrmCOF220> open() { return coftest::openConsolidation(); }
    // Reads the source row, not the displayed one, so grouping or sorting in the view does not
    // matter. Text that is no number reads as 0.
    static double cell(TSysGrid* g, int row, const char* field) { return g->SourceText(row, field).toDouble(); }
    // Searches the source rows and returns -1 when the till is absent; callers assert the result
    // is not negative before they pass it to cell().
    int tillRow(TSysGrid* g, const QString& tillNo)
    {
        for (int r = 0; r < g->Model()->SourceRowCount(); ++r)
            if (g->SourceText(r, "TillNo") == tillNo)
                return r;
        return -1;
    }
    void pressSpace(TfrmCOF220& f)
    {
        // The space fills in the balancing float only in this box, so the focus and the key both
        // have to go here.
        f.edCloseFloat->setFocus();
        QTest::keyClick(f.edCloseFloat, Qt::Key_Space);
    }

    // Answers the dialogs the code under test raises with defaultAnswer and keeps them in shown,
    // so a test can check both what was asked and that nothing was.
    TDialogAnswerer answerer;
    std::unique_ptr<TestSessionSwitch> sessionSwitch;
};

// ---------------------------------------------------------------- the day record

TEST_F(CofDay, CreateSharesOneRowAndLeavesAClosedDayClosed)
{
    // Two closed days, so that the opening float proves the latest one is used: 820 from the 13th,
    // not 750 from the 12th.
    tills.closedDay("2024/06/12", 750);
    tills.closedDay("2024/06/13", 820);
    const TCofDayResult first = cday_Create("01", kToday, cday_LastClosingFloat("01", kToday));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    // A second workstation opening the same new day shares the row.
    const TCofDayResult second = cday_Create("01", kToday, 999);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    // The same record ID together with the count of one shows that the second call found the first
    // row and did not insert its own.
    EXPECT_EQ(second.recID, first.recID);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 1);
    // Still the first caller's float: the 999 passed by the second call must not overwrite a day
    // that is already open.
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidate", "OpenFloat", kToday), 820);
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidate", "Cash + CloseFloat + Wallets + TillsOverUnder", kToday), 0);
    EXPECT_EQ(env.company->scalar("SELECT DTOUser || '/' || DTODate FROM POSCOFConsolidate"), "DEMO/2024/06/14");

    // A closed date gets no open row, and says so.
    const TCofDayResult closed = cday_Create("01", "2024/06/13", 0);
    EXPECT_FALSE(closed.ok);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate WHERE TranDate = '2024/06/13'"), 0);
    // The lookup also covers the history: found is true while current is false, which is how a
    // caller tells a closed day from an open one.
    const TCofDayFind f = cday_Find("01", "2024/06/13");
    EXPECT_TRUE(f.row.found);
    EXPECT_FALSE(f.row.current);
    EXPECT_DOUBLE_EQ(f.row.closeFloat, 820);
}

TEST_F(CofDay, SavesChangeOneRowOrFail)
{
    tills.closedDay("2024/06/13", 820);
    ASSERT_TRUE(cday_Create("01", kToday, 820).ok);
    // One set of values serves all the cases, so the checks after the loop tell which saves
    // reached a table by the figures they find there.
    TCofDayValues v;
    v.openFloat = 820;
    v.cash = 100.10;
    v.closeFloat = 300;
    v.vouchersCommission = 4.5;
    v.tillsOverUnder = -2;

    // current says whether the caller takes the day to be the open one, right whether COF 31 is
    // granted, and ok what the save must report.
    struct Case {
        const char* name;
        QString date;
        bool current, right, ok;
    };
    // The fourth case has the right and fails all the same: the 13th lives in the history, so a
    // save aimed at the open day's table changes no row, and that has to come back as an error.
    const Case cases[] = {
        {"the open day", kToday, true, false, true},
        {"a date without a row", "2024/06/20", true, false, false},
        {"a closed day without COF 31", "2024/06/13", false, false, false},
        {"a closed day's row as the open one", "2024/06/13", true, true, false},
        {"a closed day with COF 31", "2024/06/13", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without rights; otherwise the grant of the fourth would carry over to
        // those added after it.
        xAccessRules.clear();
        if (c.right)
            grantCloseRight();
        const TCofDayResult r = cday_Save("01", c.date, c.current, v);
        EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
        // The error text must be empty exactly when the save succeeded, so a refusal can't pass
        // without a reason.
        EXPECT_EQ(r.error.isEmpty(), c.ok);
    }
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidate", "Cash", kToday), 100.10);
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidate", "TillsOverUnder", kToday), -2);
    // The failed saves for the 13th and the 20th must not have inserted a row of their own.
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 1);
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidateHist", "CloseFloat", "2024/06/13"), 300);
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidateHist", "VouchersCommission", "2024/06/13"), 4.5);
}

TEST_F(CofDay, HistorySaveNeedsTheRightAndWritesTheCapturedFloat)
{
    tills.closedDay("2024/06/13", 820);
    TCofDayValues v;
    v.closeFloat = 310;
    v.vouchersCommission = 9;
    EXPECT_FALSE(cday_SaveHist("01", "2024/06/13", v).ok);
    // A refusal has to leave the row untouched, so the figure is still the 820 the day was closed
    // with.
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidateHist", "CloseFloat", "2024/06/13"), 820);
    grantCloseRight();
    EXPECT_TRUE(cday_SaveHist("01", "2024/06/13", v).ok);
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidateHist", "CloseFloat", "2024/06/13"), 310);
    // This save writes the counted float to both columns, CloseFloat and CloseFloatCapture.
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidateHist", "CloseFloatCapture", "2024/06/13"), 310);
    // Unlike cday_Save on a closed day, which stores the commission, this save leaves it alone:
    // the 9 in v is not written.
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidateHist", "VouchersCommission", "2024/06/13"), 0);
    // The right is granted by now, so this refusal comes from the missing history row.
    EXPECT_FALSE(cday_SaveHist("01", "2024/06/20", v).ok);
}

// ---------------------------------------------------------------- the loads

TEST_F(CofDay, DocumentsCountByTheirType)
{
    // One ordinary till, one admin till and one return till, because the till summary treats the
    // over or short figure of each differently.
    tills.till({.tillNo = "01", .name = "ONE", .status = "O", .cashupNo = 11});
    tills.till({.tillNo = "02", .name = "ADMIN", .status = "O", .cashupNo = 12, .adminTill = "Y"});
    tills.till({.tillNo = "R1", .name = "RETURNS", .status = "B", .cashupNo = 13});
    // A figure of -7 that must not surface: the summary is expected to show 0 for a return till.
    env.company->exec("UPDATE POSTillMaster SET ReturnTill = 'Y', UnderOver = -7 WHERE TillNo = 'R1'");
    // Status 'B' with no history row makes the summary take this till from its master record: 200
    // - 150 gives the float difference of 50.
    env.company->exec("UPDATE POSTillMaster SET UnderOver = -3, OpenFloat = 200, CloseFloat = 150, Status = 'B' "
                      "WHERE TillNo = '02'");
    tills.sale("01", kToday, "S1", {.cash = 500, .creditCards = 100});
    tills.refund("01", kToday, "R1", {.cash = 20});
    tills.sale("02", kToday, "S2", {.cash = 50});
    tills.sale("R1", kToday, "S3", {.cash = 1});
    // A cash back of 40 on till 01, a voucher cash sale of 30 and a coin
    // voucher with commission 2.
    env.company->exec("INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, TranDate, CreditCards) "
                      "VALUES ('01', '01', '01', 'POSCBK', '01', 'B1', '2024/06/14', 40)");
    env.company->exec("INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, TranDate, Cash) "
                      "VALUES ('01', '01', '01', 'POSVCS', '01', 'V1', '2024/06/14', 30)");
    env.company->exec("INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, TranDate, TotalExcl, "
                      "TotalIncl, TotalTaxable) VALUES ('01', '01', '01', 'POSCVN', '01', 'C1', '2024/06/14', 10, "
                      "12, 2)");
    // Two till payouts of till 01: out 25, back in 5.
    tills.tillPayout("01", kToday, "10:00:00", "POSDBP", "FUEL", 25);
    // The POSDSR amount comes back in and is netted off the POSDBP one, 25 - 5 = 20, both in the
    // day's till payouts and in the till's disbursements.
    tills.tillPayout("01", kToday, "11:00:00", "POSDSR", "FUEL", 5);
    // A history row of till 01 today (an earlier cash-up).
    env.company->exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashUpNo, OpenFloat, CloseFloat, "
                      "OverUnder) VALUES ('01', '01', '01', '2024/06/14', 10, 300, 250, 1.5)");

    QString error;
    const TCofDocuments d = cdl_ExtractTxans("01", kToday, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Comes to 513. The refund made on the return till is taken off, and the sales of the admin
    // and return tills count as well.
    EXPECT_DOUBLE_EQ(d.tenders.cash, 500 - 20 + 50 + 1 - 30 + 12);   // the POSVCS cash out, the POSCVN incl in
    EXPECT_DOUBLE_EQ(d.tenders.vouchers, 30);
    EXPECT_DOUBLE_EQ(d.tenders.creditCards, 100);   // cash back leaves the summary alone
    EXPECT_DOUBLE_EQ(d.vouchersGenerated, 10);
    EXPECT_DOUBLE_EQ(d.vouchersCommission, 2);
    EXPECT_DOUBLE_EQ(cdl_TillPayOuts("01", kToday, &error), 20);

    const TCofTillSummary s = cdl_TillTenderActivity("01", kToday, true, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(s.rows.size(), 3);
    const TCofTillRow& one = s.rows[0];
    EXPECT_EQ(one.tillNo, "01");
    // Comes to 410. Here the 12 of the coin voucher is not part of the cash, although the
    // documents' total above includes it.
    EXPECT_DOUBLE_EQ(one.cash, 500 - 20 - 40 - 30);   // the cash back moves to the cards; a voucher sale returns its cash
    // The 100 of the sale plus the 40 of cash back; the same cash back leaves the documents' card
    // total at 100.
    EXPECT_DOUBLE_EQ(one.creditCards, 140);
    EXPECT_DOUBLE_EQ(one.vouchers, 30);
    EXPECT_DOUBLE_EQ(one.coinage, 2);
    EXPECT_DOUBLE_EQ(one.disbursements, 20);
    // From the history row, 300 - 250, just as the 1.5 and the cash-up number 10 are, although the
    // till's master record carries number 11.
    EXPECT_DOUBLE_EQ(one.floatDiff, 50);
    EXPECT_DOUBLE_EQ(one.underOver, 1.5);
    EXPECT_EQ(one.cashupNo, 10);
    const TCofTillRow& admin = s.rows[1];
    EXPECT_EQ(admin.admin, "Y");
    EXPECT_DOUBLE_EQ(admin.underOver, -3);    // balanced, not yet closed: its master figure
    EXPECT_DOUBLE_EQ(admin.floatDiff, 50);
    EXPECT_DOUBLE_EQ(s.rows[2].underOver, 0);   // a return till
    // Till 01's 1.5 alone: the admin till's -3 is skipped and the return till adds 0.
    EXPECT_DOUBLE_EQ(s.tillsOverUnder, 1.5);    // the admin till left out
    // The float differences do include the admin till, 50 + 50, unlike the over or short total
    // above it.
    EXPECT_DOUBLE_EQ(s.floatVariance, 100);

    // A past date reads the cash-ups only.
    EXPECT_TRUE(cdl_TillTenderActivity("01", "2024/06/13", true, &error).rows.isEmpty());
}

TEST_F(CofDay, CashOfficeMovementsByGroup)
{
    // The amounts are chosen so that each sum shows which groups went into it: 10 + 20 + 30 makes
    // the 60 of payouts, MANRTN alone gives the 40 of replenishments, and the 70 of OTHER must
    // turn up nowhere.
    const struct {
        const char* group;
        double amount;
    } moves[] = {{"MANPAY", 10}, {"SUPPAY", 20}, {"DEBPAY", 30}, {"MANRTN", 40},
                 {"ATMPAY", 50}, {"ATMRTN", 60}, {"OTHER", 70}};
    // Numbers the payouts P1 to P7, so that each row has a document number of its own.
    int n = 0;
    for (const auto& m : moves)
        tills.cofPayout("C1", kToday, "10:00:00", QString("P%1").arg(++n), m.group, "X", m.amount, 0, "PAYEE");
    tills.cofPickup("C1", kToday, "09:00:00", {.cash = 1, .cheques = 2, .wallets = 3, .tender = {4, 5, 6, 7}});
    tills.cofDeposit("C1", kToday, "D1", 100, 25);
    QString error;
    const TCofMovements m = cdl_SumPayOuts("01", kToday, &error);
    EXPECT_DOUBLE_EQ(m.payOuts, 60);
    EXPECT_DOUBLE_EQ(m.replenishments, 40);
    EXPECT_DOUBLE_EQ(m.atmReplenish, 50);
    EXPECT_DOUBLE_EQ(m.atmReturn, 60);
    // Both amounts of the deposit count, 100 + 25.
    EXPECT_DOUBLE_EQ(cdl_SumDeposits("01", kToday, &error), 125);
    const TCofTenders p = cdl_SumPickups("01", kToday, &error);
    EXPECT_DOUBLE_EQ(p.wallets, 3);
    EXPECT_DOUBLE_EQ(p.tender[3], 7);
    EXPECT_TRUE(error.isEmpty());
    // A day without pickups reads 0.
    EXPECT_DOUBLE_EQ(cdl_SumPickups("01", "2024/06/13", &error).cash, 0);
}

// ---------------------------------------------------------------- the screen on scenario days

TEST_F(CofDay, DeferredDay)
{
    enter("deferred");
    const tillprog::TScenario sc = tillprog::scenario("deferred");
    tillprog::TillPrograms t(*env.company, sc.co, sc.branch);
    env.company->exec("UPDATE POSTillMaster SET Status = 'O', CashupNo = 1001, Name = 'CASH ONE - E1' WHERE CO = "
                      "'C1' AND TillNo = '01'");
    tillprog::loadScenarioDay(*env.company, "deferred");
    // The cash-up closed the till with its figure of -5.
    env.company->exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashUpNo, Name, OpenFloat, "
                      "CloseFloat, OverUnder, AdminTill, ReturnTill) VALUES ('C1', 'B1', '01', '2024/05/02', 1001, "
                      "'CASH ONE - E1', 500, 500, -5, 'N', 'N')");
    // The master record loses its cash-up number here, so the 1001 and the -5 expected in the grid
    // can only come from the history row just inserted.
    env.company->exec("UPDATE POSTillMaster SET Status = 'C', CashupNo = 0 WHERE CO = 'C1' AND TillNo = '01'");
    // The previous day's closing float, which the new day must take over as its opening float of
    // 2000.
    t.closedDay("2024/05/01", 2000);
    t.cofPickup("CO1", sc.date, "15:00:00", {.cash = 1095, .creditCards = 300});
    t.cofDeposit("CO1", sc.date, "D1", 900, 0);
    t.payoutCode("CLEAN", "CLEANING", "Y", 4100);
    t.cofPayout("CO1", sc.date, "12:00:00", "P001", "MANPAY", "CLEAN", 115, 15, "CLEANER");

    // Opening the form creates the day's row, so everything the day needs has to be in the
    // database by now.
    auto f = open();
    EXPECT_EQ(f->edStatus->text(), "Day is Open");
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate WHERE CO = 'C1' AND Branch = 'B1'"), 1);
    EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 2000);
    const int r = tillRow(f->grdTenders, "01");
    ASSERT_GE(r, 0);
    EXPECT_DOUBLE_EQ(cell(f->grdTenders, r, "Cash"), 1100);
    EXPECT_DOUBLE_EQ(cell(f->grdTenders, r, "CreditCards"), 300);
    EXPECT_DOUBLE_EQ(cell(f->grdTenders, r, "FloatDiff"), 0);
    EXPECT_DOUBLE_EQ(cell(f->grdTenders, r, "UnderOver"), -5);
    EXPECT_EQ(f->grdTenders->SourceText(r, "CashUpNo"), "1001");

    QTest::keyClick(f.get(), Qt::Key_F7);
    EXPECT_EQ(xStatusText[1], "Values Recalculated");
    EXPECT_DOUBLE_EQ(f->edTotalPickups->Amount(), 1395);
    EXPECT_DOUBLE_EQ(f->edTotalTendered->Amount(), 1400);
    // The till's shortage explains the gap: 1395 picked up plus 5 short is 1400, the amount
    // tendered.
    EXPECT_DOUBLE_EQ(f->edTenderDifference->Amount(), 0);
    // 2000 + 1395 - 900; the subtotal then drops the 300 of cards.
    EXPECT_DOUBLE_EQ(f->edTotalInTill->Amount(), 2495);
    EXPECT_DOUBLE_EQ(f->edSubTotal->Amount(), 2195);
    EXPECT_DOUBLE_EQ(f->edPayOuts->Amount(), 115);
    pressSpace(*f);
    // 2000 + 1095 - 900 - 115: cards are no cash and stay out of the closing float.
    EXPECT_DOUBLE_EQ(f->edCloseFloat->Amount(), 2080);
    QTest::keyClick(f.get(), Qt::Key_F7);
    EXPECT_DOUBLE_EQ(f->edOverUnder->Amount(), 0);
    EXPECT_EQ(f->lblOverUnder->text(), "BALANCED");

    answerer.defaultAnswer = "YES";
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(xStatusText[1], "** CONSOLIDATION DATA SAVED **");
    // The message starts with a carriage return, which is part of the text compared.
    EXPECT_EQ(answerer.last().Fields.value("xMessage"), "\rSAVE THE DATA?");
    // Joins the eight stored figures into one string, so a single comparison covers the whole row;
    // the -5 and the 0 at its end are the tills' figure and the float variance.
    EXPECT_EQ(env.company->scalar("SELECT OpenFloat || '/' || Cash || '/' || CreditCards || '/' || PayOuts || '/' "
                                  "|| Deposits || '/' || CloseFloat || '/' || TillsOverUnder || '/' || "
                                  "FloatVariance FROM POSCOFConsolidate WHERE CO = 'C1' AND Branch = 'B1'"),
              "2000/1095/300/115/900/2080/-5/0");
}

TEST_F(CofDay, NonDeferredDayCountsABalancedTill)
{
    enter("non-deferred");
    const tillprog::TScenario sc = tillprog::scenario("non-deferred");
    tillprog::TillPrograms t(*env.company, sc.co, sc.branch);
    env.company->exec("UPDATE POSTillMaster SET Status = 'O', CashupNo = 2001 WHERE CO = 'C1' AND Branch = 'B2' AND "
                      "TillNo = '01'");
    tillprog::loadScenarioDay(*env.company, "non-deferred");
    // Balanced up with a figure of -2, not yet closed.
    env.company->exec("UPDATE POSTillMaster SET Status = 'B', UnderOver = -2 WHERE CO = 'C1' AND Branch = 'B2' AND "
                      "TillNo = '01'");
    t.closedDay("2024/06/02", 1000);
    // Cash and cheques both count towards the float: 648 + 300 = 948, and with the 2 the till is
    // short the nett pickups are 950.
    t.cofPickup("CO1", sc.date, "15:00:00", {.cash = 648, .cheques = 300});
    t.cofDeposit("CO1", sc.date, "D1", 600, 300);

    auto f = open();
    // A space typed anywhere else is only a space.
    QTest::keyClick(f->edTranDate, Qt::Key_Space);
    // The box still holds 0, so a space typed in the date field did not trigger the balancing
    // fill.
    EXPECT_DOUBLE_EQ(f->edCloseFloat->Amount(), 0);
    const int r = tillRow(f->grdTenders, "01");
    ASSERT_GE(r, 0);
    EXPECT_DOUBLE_EQ(cell(f->grdTenders, r, "Disbursements"), 50);
    EXPECT_EQ(f->grdTenders->SourceText(r, "CashUpNo"), "2001");
    // Taken from the master record: a till that is balanced but not closed has no history row yet
    // and must still be counted.
    EXPECT_DOUBLE_EQ(f->edTillsOverUnder->Amount(), -2);
    EXPECT_DOUBLE_EQ(f->edNettPickups->Amount(), 950);
    EXPECT_DOUBLE_EQ(f->edTillPayOuts->Amount(), 50);
    // The payout of 50 has to be allowed for: 1000 tendered less 950 nett pickups less 50 paid out
    // of the till.
    EXPECT_DOUBLE_EQ(f->edTenderDifference->Amount(), 0);
    pressSpace(*f);
    // 1000 + 948 - 900, the deposit being 600 + 300. No F7 follows here, and the over or short box
    // must read 0 all the same.
    EXPECT_DOUBLE_EQ(f->edCloseFloat->Amount(), 1048);
    EXPECT_DOUBLE_EQ(f->edOverUnder->Amount(), 0);
    EXPECT_EQ(f->lblOverUnder->text(), "BALANCED");
}

TEST_F(CofDay, HeadOfficeConsolidatesAnotherBranch)
{
    enter("head office", "HO");
    // Set before the form opens, which then shows the branch box; in CloseOfDayOnlyWithTheRight,
    // without a category, that box stays hidden.
    xBranchCategory = "H";
    tillprog::loadScenarioDay(*env.company, "head office");
    setParam("BRANCH", 10, "");   // the session branch's own list knows no extra tender

    auto f = open();
    EXPECT_TRUE(f->cmbBranch->isVisible());
    EXPECT_EQ(f->sBranch, "B4");
    // The session's own list was blanked above, so this name can only have come from the settings
    // of branch B4.
    EXPECT_EQ(f->lblTenderAmount[0]->text(), "VOUCHER CARD");
    // A blank form makes this tender cash-like, which is why the cash below is 2000 + 100 = 2100.
    EXPECT_EQ(f->sTenderForm[0], "");
    // The session's parameter list stays the session branch's.
    EXPECT_EQ(sfqor_GetParamValue("BRANCH", 10), "");
    EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 1500);
    EXPECT_DOUBLE_EQ(f->edPayOuts->Amount(), 250);
    EXPECT_DOUBLE_EQ(f->edReplenishments->Amount(), 400);
    EXPECT_DOUBLE_EQ(f->edATMReplenish->Amount(), 1000);
    EXPECT_DOUBLE_EQ(f->edATMReturn->Amount(), 300);
    // Takes the day back out of the form, so the arithmetic runs on what the screen loaded and not
    // on figures typed into the test.
    const TCofDayFigures fig = f->Figures();
    EXPECT_DOUBLE_EQ(cof_Movements(fig), 550);
    EXPECT_DOUBLE_EQ(cof_CashLike(fig), 2100);
    EXPECT_DOUBLE_EQ(cof_BalancingCloseFloat(fig), 1850);
    // Ten above the balancing 1850, to bring out an OVER figure.
    f->edCloseFloat->SetAmount(1860);
    f->ReCalculate();
    EXPECT_DOUBLE_EQ(f->edOverUnder->Amount(), 10);
    EXPECT_EQ(f->lblOverUnder->text(), "OVER");
    // The row belongs to the branch being consolidated; one under HO would mean the session's
    // branch had been used by mistake.
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate WHERE CO = 'C1' AND Branch = 'B4'"), 1);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate WHERE CO = 'C1' AND Branch = 'HO'"), 0);
}

TEST_F(CofDay, SaveRefusals)
{
    tills.closedDay("2024/06/13", 820);
    auto f = open();
    answerer.defaultAnswer = "YES";
    // An allocation changed after Re-Calculate.
    f->edCash->SetAmount(5);
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(xStatusText[1], "Cannot Save. Allocations Differ to Total Pickups");
    EXPECT_TRUE(f->edAllocDiff->isVisible());
    // Total pickups is still 0 from the last calculation while the allocations now hold 5, so the
    // difference is 0 - 5.
    EXPECT_DOUBLE_EQ(f->edAllocDiff->Amount(), -5);
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidate", "Cash", kToday), 0);

    // The closed day before: shown closed, its save refused without COF 31.
    QTest::keyClick(f.get(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(f->edTranDate->text(), "2024/06/13");
    EXPECT_EQ(f->edStatus->text(), "Day is Closed");
    EXPECT_FALSE(f->btnCloseOfDay->isVisible());
    // An amount that differs from the stored 820, so that a refused save and an accepted one can
    // be told apart in the history.
    f->edCloseFloat->SetAmount(1);
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_TRUE(xStatusText[1].contains("closed")) << xStatusText[1].toStdString();
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidateHist", "CloseFloat", "2024/06/13"), 820);
    // With the right the user confirms a question that names the day closed.
    grantCloseRight();
    // Drops the earlier dialogs, so that last() can't return a question from a previous save.
    answerer.shown.clear();
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_TRUE(answerer.last().Fields.value("xMessage").contains("2024/06/13 is CLOSED"));
    EXPECT_DOUBLE_EQ(col("POSCOFConsolidateHist", "CloseFloat", "2024/06/13"), 1);
    // Saving a closed day must change its history row and not reopen the day by adding an open
    // one.
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate WHERE TranDate = '2024/06/13'"), 0);

    // Two days back: no row, and nothing to save.
    QTest::keyClick(f.get(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(f->edStatus->text(), "No Data Found");
    // Recalculation runs even for a day without data, so the boxes don't keep the amounts of the
    // day shown before.
    EXPECT_EQ(xStatusText[1], "Values Recalculated");
    EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 0);
}

TEST_F(CofDay, OpeningOnAClosedDayCreatesNothing)
{
    // With the right granted, the hidden close button checked below can only be due to the day
    // being closed.
    grantCloseRight();
    tills.closedDay(kToday, 640);
    auto f = open();
    EXPECT_EQ(f->edStatus->text(), "Day is Closed");
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 0);
    EXPECT_FALSE(f->btnCloseOfDay->isVisible());
    // isVisibleTo asks whether the button would show within the form, whatever the state of the
    // form's own window.
    EXPECT_TRUE(f->btnPrintEODSlip->isVisibleTo(f.get()));
}

TEST_F(CofDay, AFailedCreateShowsNoDay)
{
    // The server refuses the new day's row.
    env.company->exec("ALTER TABLE POSCOFConsolidate ADD CONSTRAINT no_new_day CHECK (TranDate <> '2024/06/14')");
    // The failed insert raises a dialog while the form is opening, so the answer has to be set
    // before open().
    answerer.defaultAnswer = "YES";
    auto f = open();
    EXPECT_EQ(f->edStatus->text(), "No Data Found");
    // A record ID of 0 marks a form without a day, the state in which the save below has to stop.
    EXPECT_EQ(f->sConsRecID, 0);
    EXPECT_GE(answerer.shown.size(), 1);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 0);
    // Nothing to save.
    answerer.shown.clear();
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(xStatusText[1], "No Data found for Selected Date");
    // The save must give up before it asks for confirmation, since there is nothing to confirm.
    EXPECT_TRUE(answerer.shown.isEmpty());
}

TEST_F(CofDay, CloseOfDayOnlyWithTheRight)
{
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        xAccessRules.clear();
        if (right)
            grantCloseRight();
        // Opened anew in each pass so that it sees the current rights. The second pass finds the
        // row the first one created, and the day has to show as open again.
        auto f = open();
        EXPECT_EQ(f->edStatus->text(), "Day is Open");
        EXPECT_EQ(f->btnCloseOfDay->isVisible(), right);
        EXPECT_EQ(f->lblUtilities->isVisible(), right);
        EXPECT_FALSE(f->cmbBranch->isVisible());
        // No foreign currency is set up here, so the currency page must stay out of sight.
        EXPECT_FALSE(f->pgMain->isTabVisible(5));
    }
}

TEST_F(CofDay, PicturesOfTheSixPages)
{
    // The settings, the rate and the pickups all come before open(); with them in place the
    // currency page shows, which the plain day above keeps hidden.
    splitOn();
    xCOParm30 = "Y";
    setParam("CO", 80, "USD");
    tills.currencyRate("USD", "US Dollar", "2024/05/01", 18.25);
    tills.till({.tillNo = "01", .name = "ONE", .status = "O", .cashupNo = 11});
    tills.sale("01", kToday, "S1", {.cash = 500, .creditCards = 100});
    tills.tillPickup("01", kToday, "10:00:00", 300);
    tills.cofPickup("C1", kToday, "11:00:00", {.cash = 300, .creditCards = 100});
    auto f = open();
    ASSERT_TRUE(f->pgMain->isTabVisible(5));
    const char* names[] = {"summary", "posting", "tenders", "till-pickups", "cof-pickups", "currency"};
    for (int p = 0; p < 6; ++p) {
        f->pgMain->setCurrentIndex(p);
        // Lets the new page lay itself out and paint before the picture is taken.
        QApplication::processEvents();
        coftest::screenshot(f.get(), QString("COF220-%1-%2").arg(p).arg(names[p]));
    }
    // Page items follow the page.
    f->pgMain->setCurrentIndex(2);
    EXPECT_TRUE(f->btnTillActivity->isEnabled());
    f->pgMain->setCurrentIndex(3);
    EXPECT_FALSE(f->btnTillActivity->isEnabled());
    EXPECT_TRUE(f->btnUpdatePickup->isEnabled());
    EXPECT_EQ(f->grdPickUps->RecordCount(), 1);
    EXPECT_EQ(f->grdCOFPickUps->RecordCount(), 1);
    EXPECT_EQ(f->grdPosting->RecordCount(), 1);
    // isHidden rather than isVisible: the currency page is not the current one, so neither box is
    // visible at this point. With a single currency set up, only its own box is left unhidden.
    EXPECT_FALSE(f->edCCY[0][1]->isHidden());
    EXPECT_TRUE(f->edCCY[0][2]->isHidden());
    EXPECT_EQ(f->lblRate[0][1]->text(), "USD x 18.25");
}

// The full-screen button takes the child window between its working size
// and the screen's whole width, within the main window's free area.
TEST_F(CofDay, TheFullScreenButtonStaysWithinTheMainWindow)
{
    QMdiArea area;
    area.resize(700, 500);
    // The library keeps a pointer to this local area, which is why it is set back to nullptr at
    // the end of the test.
    smdi_SetArea(&area);
    area.show();
    // No unique_ptr here: addSubWindow hands the form to the area, which deletes it along with its
    // frame.
    auto* f = new TfrmCOF220;
    QMdiSubWindow* frame = area.addSubWindow(f);
    frame->show();
    // A size that is neither of the two, so the first click has to go to the full one.
    frame->setGeometry(0, 0, 400, 300);
    const QRect s = f->screen()->availableGeometry();
    const QSize free = area.viewport()->size();
    // Left 5 and top 20; each extent is the smaller of what the screen and the area's free space
    // allow.
    const QRect full(5, 20, qMin(s.width() - 20, free.width() - 5), qMin(s.height() - 200, free.height() - 20));
    // Centres a width of 1010 on the screen and never starts left of 0. A 1920 wide screen gives
    // 455, and of a free width of 700 only 245 is then left; an 800 wide one gives -105, which
    // becomes 0.
    const int smallLeft = qMax(0, (s.width() - 1010) / 2);
    const QRect small(smallLeft, 20, qMin((s.width() - 1010) / 2 + 1010 - smallLeft, free.width() - smallLeft),
                      qMin(600, free.height() - 20));
    // If both sizes came out the same, the clicks below would prove nothing.
    ASSERT_NE(full, small);
    f->btnFullScreen->click();
    EXPECT_EQ(frame->geometry(), full);
    f->btnFullScreen->click();
    EXPECT_EQ(frame->geometry(), small) << "full already: back to the working size";
    f->btnFullScreen->click();
    EXPECT_EQ(frame->geometry(), full);
    smdi_SetArea(nullptr);
}

TEST_F(CofDay, TheDemoHasADayToConsolidate)
{
    env.loadDemo();
    // Today comes from the database server and the business date is pinned to it, so the form
    // opens on the day the demo has figures for, not on kToday.
    const QString today = env.company->scalar("SELECT to_char(current_date, 'YYYY/MM/DD')");
    env.common->pinBusinessDate(today);
    auto f = open();
    EXPECT_EQ(f->edStatus->text(), "Day is Open");
    EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 2000);
    EXPECT_DOUBLE_EQ(f->edCash->Amount(), 5150.50);
    EXPECT_DOUBLE_EQ(f->edPayOuts->Amount(), 635);
    EXPECT_DOUBLE_EQ(f->edATMReturn->Amount(), 1200);
    EXPECT_DOUBLE_EQ(f->edTillPayOuts->Amount(), 300);
    EXPECT_GE(f->grdPickUps->RecordCount(), 2);
    // The cash office took in what the tills gave up, and its counted
    // closing float is what the day's movements leave.
    EXPECT_DOUBLE_EQ(f->edTotalPickups->Amount(),
                     env.company->scalar("SELECT SUM(Cash + Cheques + CreditCards + Vouchers + Transfers + Wallets + "
                                         "TenderAmount1 + TenderAmount2 + TenderAmount3 + TenderAmount4) FROM "
                                         "POSTillPickUps WHERE PickUpDate = " + vt_Text(today))
                         .toDouble());
    EXPECT_DOUBLE_EQ(f->edCloseFloat->Amount(), 7735.50);
    // Compares the displayed text, so a "-0.00" would fail here where a numeric check would pass
    // it.
    EXPECT_EQ(f->edOverUnder->text(), "0.00");
    EXPECT_EQ(f->lblOverUnder->text(), "BALANCED");
    // The day's documents account for what the tills gave up and paid out:
    // the difference is the 2.00 till T01 is short.
    EXPECT_DOUBLE_EQ(f->edTillPayOuts->Amount(), 300);
    EXPECT_DOUBLE_EQ(f->edTotalTendered->Amount(), 6392.75);
    EXPECT_EQ(f->edTenderDifference->text(), "2.00");

    // The till pickups page: a group per till closed by its sums, and the
    // day's sums in the footer.
    const TSysGrid* g = f->grdPickUps;
    const int cash = g->ColumnIndex("CASH");
    // The sums below are compared till by till, which only makes sense if the grid groups by the
    // till number and nothing else.
    ASSERT_EQ(g->GroupColumns(), QList<int>{g->ColumnIndex("TILLNO")});
    QStringList groupSums, tillSums;
    // Walks the displayed rows, since group footers exist only there and not among the source
    // rows.
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->Model()->IsGroupFooter(r))
            groupSums << g->Model()->data(g->Model()->index(r, cash)).toString();
    // Fetches the sums of all the tills in one string, ordered by till number so that they line up
    // with the order of the groups in the grid.
    const QStringList perTill =
        env.company
            ->scalar("SELECT string_agg(s::text, '|' ORDER BY t) FROM (SELECT TillNo t, SUM(Cash) s FROM "
                     "POSTillPickUps WHERE PickUpDate = " + vt_Text(today) + " GROUP BY TillNo) x")
            .split('|');
    // Formats the database sums with the grid's kind of amount text, so both lists hold the same
    // decimals and separators.
    for (const QString& sum : perTill)
        tillSums << sg_FormatAmount(sum.toDouble(), 2, true);
    EXPECT_EQ(groupSums, tillSums);
    EXPECT_EQ(g->Footer()->Text(cash),
              sg_FormatAmount(env.company->scalar("SELECT SUM(Cash) FROM POSTillPickUps WHERE PickUpDate = " +
                                                  vt_Text(today)).toDouble(), 2, true));
    f->pgMain->setCurrentIndex(3);
    QApplication::processEvents();
    coftest::screenshot(f.get(), "COF220-demo-till-pickups");
    f->pgMain->setCurrentIndex(0);
    QApplication::processEvents();
    coftest::screenshot(f.get(), "COF220-demo-summary");
}

} // namespace
