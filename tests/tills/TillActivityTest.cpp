// The till activity of a date played on the branch days: what the screen
// shows before and after a till's close, the write-back of recomputed
// values (Ctrl+U), the cash office's recalculation and float correction on
// the "corrections" day.
#include "BalancingTestSupport.h"
#include "SysPOSCalcTillValues.h"
#include "SysStatusBar.h"
#include "SysTillBalance.h"
#include "cashoffice/forms/COF225.h"
#include "forms/POS100B.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using namespace qor;
using tilltest::keepShot;

namespace {

// Opens the till activity for one till and date of a played branch day and checks its boxes
// against the history and master rows in the company database. A test loads a scenario, plays
// pickups where it needs them, opens the screen through activity() and then reads boxes or asks
// for an update. The values travel to the screen through the xRetStr globals, and the answers to
// its questions have to be queued in env.dialogs before the step that asks.
class TillActivity : public baltest::BranchDay {
protected:
    // Till, name and date are handed over in xRetStr 1 to 3, so they must be set before the form
    // opens. The screen is then looked up by its type and the last match in smdi_Screens() wins,
    // which is why a test that opens it more than once gets the earlier one closed first. With no
    // match the failure is recorded and null returned, so callers assert before they use the
    // result.
    TfrmPOS100B* activity(const QString& tillNo, const QString& date, const QString& name = "CASH ONE - E1")
    {
        xRetStr[1] = tillNo;
        xRetStr[2] = name;
        xRetStr[3] = date;
        smdi_OpenForm("POS100B", true, QString());
        TfrmPOS100B* found = nullptr;
        for (TQorScreen* s : smdi_Screens())
            if (auto* b = qobject_cast<TfrmPOS100B*>(s))
                found = b;
        if (!found)
            ADD_FAILURE() << "the till activity did not open";
        return found;
    }
    static void shot(TfrmPOS100B* f, const QString& name)
    {
        if (QWidget* frame = f->parentWidget())
            frame->resize(1080, 600);
        keepShot(f, name);
    }
    // Appends to the global rule list, so the right counts from this call on; a test can check the
    // refusal first and grant afterwards.
    void grant(int accessNo)
    {
        TAccessRule r;
        r.ModCode = "POS";
        r.AccessNo = accessNo;
        r.AccessValue = "Y";
        xAccessRules << r;
    }
    // Ctrl+U on the screen; the screen closes itself when it wrote.
    void pressUpdate(TfrmPOS100B* f) { QTest::keyClick(f, Qt::Key_U, Qt::ControlModifier); }
};

TEST_F(TillActivity, DeferredTillAfterItsCloseReadsItsHistory)
{
    useScenario("deferred");
    openTill("01");
    tillprog::loadScenarioDay(*env.company, "deferred");
    tillprog::TTenders morning;
    morning.cash = 1000;
    // Both pickups together take 1000 + 95 + 300 = 1395 out of a till that took 1400, which leaves
    // it 5 short at the close.
    pickup("01", "11:00:00", morning);
    tillprog::TTenders evening;
    evening.cash = 95;
    evening.creditCards = 300;
    pickup("01", "17:00:00", evening);
    env.dialogs.answers = {"YES"};
    ASSERT_EQ(tbl_BalanceTill("01", true).result, TBalanceResult::Closed);

    TfrmPOS100B* f = activity("01", sc.date);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Till Activity for a Date");
    // Cash sales of 1500 less returns of 100 give the nett 1400, which the history row splits into
    // 1100 cash and 300 credit cards.
    EXPECT_DOUBLE_EQ(f->edActivity[alCashSales]->Amount(), 1500);
    EXPECT_EQ(f->edActivityCount[alCashSales]->value(), 2);
    EXPECT_DOUBLE_EQ(f->edActivity[alCashReturns]->Amount(), 100);
    EXPECT_EQ(f->edActivityCount[alCashReturns]->value(), 1);
    EXPECT_DOUBLE_EQ(f->edNettSales->Amount(), 1400);
    EXPECT_DOUBLE_EQ(f->edTotalActivity->Amount(), 1400);
    EXPECT_DOUBLE_EQ(f->edTillTotal->Amount(), 1400);
    EXPECT_DOUBLE_EQ(f->edPickups->Amount(), 1395);
    // The figure is pickups less till total, 1395 - 1400, so a negative amount goes with the
    // caption SHORT.
    EXPECT_DOUBLE_EQ(f->edOverUnder->Amount(), -5);
    EXPECT_EQ(f->lblOverUnder->text(), "SHORT");
    shot(f, "POS100B-deferred");

    // The recalculation takes its till, date and cash-up number from these globals, not from
    // arguments. On a day that was closed correctly it has to arrive at the figures the close
    // already stored.
    calcTillNo = "01";
    calcCashUpDate = sc.date;
    calcCashUpNo = 0;
    ASSERT_TRUE(posctv_CalcTillValues());
    EXPECT_EQ(history("01", "Cash, CreditCards, Pickups, Overunder"), "1100|300|1395|-5");
}

TEST_F(TillActivity, NonDeferredTillBeforeItsCloseReadsItsMasterAndIsNotWritten)
{
    useScenario("non-deferred");
    openTill("01");
    tillprog::loadScenarioDay(*env.company, "non-deferred");
    // The pickups come to 400 + 300 + 248 = 948, and the till is deliberately left trading, so no
    // history row exists when the screen opens.
    tillprog::TTenders two;
    two.cash = 400;
    two.cheques = 300;
    pickup("01", "14:00:00", two);
    tillprog::TTenders six;
    six.cash = 248;
    pickup("01", "18:00:00", six);

    TfrmPOS100B* f = activity("01", sc.date);
    ASSERT_NE(f, nullptr);
    // Cash sales of 800 plus account payments of 200 less payouts of 50 make the total activity of
    // 950. By tender that is 650 cash in slot 0 and 300 cheques in slot 1.
    EXPECT_DOUBLE_EQ(f->edActivity[alCashSales]->Amount(), 800);
    EXPECT_DOUBLE_EQ(f->edActivity[alAccountPayments]->Amount(), 200);
    EXPECT_DOUBLE_EQ(f->edPayOuts->Amount(), 50);
    EXPECT_DOUBLE_EQ(f->edTender[0]->Amount(), 650);
    EXPECT_DOUBLE_EQ(f->edTender[1]->Amount(), 300);
    EXPECT_DOUBLE_EQ(f->edTotalActivity->Amount(), 950);
    EXPECT_DOUBLE_EQ(f->edTillCash->Amount(), 650);
    EXPECT_DOUBLE_EQ(f->edPickups->Amount(), 948);
    EXPECT_DOUBLE_EQ(f->edOverUnder->Amount(), -2);
    EXPECT_EQ(f->lblOverUnder->text(), "SHORT");
    shot(f, "POS100B-non-deferred");

    // The right is granted first, so the refusal below comes from the till still trading and not
    // from missing access.
    grant(26);
    const int dialogs = env.dialogs.shown.size();
    EXPECT_FALSE(f->UpdateValues());
    EXPECT_EQ(xStatusText[1], "Till : 01 is still trading : its values stay on the Till Master");
    EXPECT_EQ(env.dialogs.shown.size(), dialogs) << "refused before any question";
    // The -2 on the screen is worked out for display: UnderOver on the master row is still 0 here,
    // and the refused update leaves it so.
    EXPECT_EQ(master("01", "Cash, UnderOver, Pickups"), "650|0|948");
    // An empty result means that the till has no history row, so the refusal did not create one
    // either.
    EXPECT_EQ(history("01", "Tillno"), "");
}

TEST_F(TillActivity, CorrectionsDayRecalculatedAndItsFloatsCorrected)
{
    useScenario("corrections");
    // No till is opened or closed in this test; the scenario itself brings the closed day, with
    // its history row under cash-up 2001.
    tillprog::loadScenarioDay(*env.company, "corrections");
    {
        TfrmPOS100B* f = activity("01", sc.date);
        ASSERT_NE(f, nullptr);
        EXPECT_DOUBLE_EQ(f->edOverUnder->Amount(), -2);
        EXPECT_DOUBLE_EQ(f->edTender[0]->Amount(), 650);
        f->close();
    }

    // Without right POS 26 nothing is asked or written.
    env.company->exec("UPDATE POSTillHistory SET Cash = 999, OverUnder = 7");
    {
        TfrmPOS100B* f = activity("01", sc.date);
        ASSERT_NE(f, nullptr);
        // UpdateValues() returns false when it wrote nothing. The planted 999 and 7 are unlike any
        // recomputed value, so a write would show in the row.
        EXPECT_FALSE(f->UpdateValues());
        EXPECT_EQ(env.dialogs.count("YESNO"), 0);
        EXPECT_EQ(history("01", "Cash, Overunder"), "999|7");
        f->close();
    }
    // With it and a No, still nothing.
    grant(26);
    {
        TfrmPOS100B* f = activity("01", sc.date);
        ASSERT_NE(f, nullptr);
        env.dialogs.answers = {"NO"};
        EXPECT_FALSE(f->UpdateValues());
        EXPECT_EQ(history("01", "Cash, Overunder"), "999|7");
        f->close();
    }
    // With a Yes the row holds the recomputed values and the screen closes.
    {
        TfrmPOS100B* f = activity("01", sc.date);
        ASSERT_NE(f, nullptr);
        env.dialogs.answers = {"YES"};
        // Cleared first, so that the check after the key press proves this write raised the flag.
        xDataChanged = false;
        pressUpdate(f);
        EXPECT_EQ(env.dialogs.last().field("xTitle"), "Update Till Values");
        EXPECT_TRUE(xDataChanged);
        // The planted values give way to those worked out from the day's records, while the row
        // keeps its cash-up number 2001.
        EXPECT_EQ(history("01", "Cashupno, Cash, Cheques, Payouts, Pickups, Overunder"), "2001|650|300|50|948|-2");
    }
    // Runs the events left over from the screen closing itself before activity() searches the open
    // screens again.
    QCoreApplication::processEvents();
    {
        TfrmPOS100B* f = activity("01", sc.date);
        ASSERT_NE(f, nullptr);
        EXPECT_DOUBLE_EQ(f->edOverUnder->Amount(), -2);
        shot(f, "POS100B-corrections");
        f->close();
    }

    // The cash office's float correction.
    TfrmCOF225 cof;
    // Till and date go in before show(), because the boxes read below are filled from them by
    // then.
    cof.xTillNo = "01";
    cof.xCashUpDate = sc.date;
    cof.show();
    EXPECT_EQ(cof.edCashupNo->text(), "2001");
    EXPECT_DOUBLE_EQ(cof.edTillTotal->Amount(), 950);
    EXPECT_DOUBLE_EQ(cof.edTillPickups->Amount(), 948);
    EXPECT_DOUBLE_EQ(cof.edTillPayouts->Amount(), 50);
    EXPECT_DOUBLE_EQ(cof.edNettInTill->Amount(), 950);
    EXPECT_DOUBLE_EQ(cof.edOverUnder->Amount(), -2);
    // The opening float is 300, so a closing float of 250 means that 50 more should have come out
    // of the till: 950 + 300 - 250 = 1000, and 948 - 1000 = -52.
    cof.edCloseFloat->SetAmount(250);
    QFocusEvent leave(QEvent::FocusOut);   // leaving the box recomputes
    // sendEvent() delivers at once and needs no real change of keyboard focus, so the recomputed
    // boxes can be read on the next line.
    QApplication::sendEvent(cof.edCloseFloat, &leave);
    EXPECT_DOUBLE_EQ(cof.edNettInTill->Amount(), 1000);
    EXPECT_DOUBLE_EQ(cof.edOverUnder->Amount(), -52);
    keepShot(&cof, "COF225-corrections");
    env.dialogs.answers = {"YES"};
    ASSERT_TRUE(cof.Save());
    EXPECT_EQ(env.dialogs.last().field("xMessage").trimmed(), "Save Data?");
    // The correction reaches the closing float and the over/under; pickups, cash and payouts keep
    // the values of the recalculation above.
    EXPECT_EQ(history("01", "Openfloat, Closefloat, Overunder, Pickups, Cash, Payouts, DTOUser"),
              "300|250|-52|948|650|50|U1");
}

TEST_F(TillActivity, ADateWithoutAHistoryRowGetsOneOnCashup0)
{
    useScenario("corrections");
    tillprog::loadScenarioDay(*env.company, "corrections");
    // Only the history goes. The day's documents and pickups stay, and the update further down
    // rebuilds its figures from them.
    env.company->exec("DELETE FROM POSTillHistory");
    grant(26);
    TfrmPOS100B* f = activity("01", sc.date);
    ASSERT_NE(f, nullptr);
    // The till total box reads 0 without a history row, although the day's records still hold
    // takings of 650 cash and 300 cheques.
    EXPECT_DOUBLE_EQ(f->edTillTotal->Amount(), 0);
    env.dialogs.answers = {"YES"};
    pressUpdate(f);
    // The new row gets cash-up 0, and its floats and cash count are 0. The over/under is still
    // worked out from the day: 948 - (650 + 300) = -2.
    EXPECT_EQ(history("01", "Cashupno, Name, Openfloat, Closefloat, Cash, Cheques, Cashcount, Payouts, Pickups, "
                            "Overunder, Tendercode1, DefaultName, DTOUser"),
              "0|CASH ONE - E1|0|0|650|300|0|50|948|-2| |TILL 01|U1");
}

// ---- the screen's boxes on small days of branch 01

class ActivityBoxes : public tilltest::TillBranch {
protected:
    static constexpr const char* kDay = "2024/05/16";
    // Returns null without recording a failure when no screen is found, so each caller asserts on
    // the result.
    TfrmPOS100B* activity(const QString& tillNo, const QString& date = kDay)
    {
        xRetStr[1] = tillNo;
        xRetStr[2] = "CASHIER";
        xRetStr[3] = date;
        smdi_OpenForm("POS100B", true, QString());
        TfrmPOS100B* found = nullptr;
        for (TQorScreen* s : smdi_Screens())
            if (auto* b = qobject_cast<TfrmPOS100B*>(s))
                found = b;
        return found;
    }
    // Writes a bare document header: type and total are the only amounts and kinds the screen can
    // go by, as no tender amounts are given.
    void document(const QString& tillNo, const QString& txTp, const QString& docNo, double total)
    {
        env.company->exec("INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, TranDate, TotalIncl) "
                          "VALUES ('01', '01', '01', '" + txTp + "', '" + tillNo + "', '" + docNo + "', '" + kDay +
                          "', " + QString::number(total) + ")");
    }
    // The cash-up number is fixed at 9, and columns not named here are left to the table's
    // defaults.
    void history(const QString& tillNo, double open, double close, double cash)
    {
        env.company->exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashUpNo, OpenFloat, "
                          "CloseFloat, Cash) VALUES ('01', '01', '" + tillNo + "', '" + kDay + "', 9, " +
                          QString::number(open) + ", " + QString::number(close) + ", " + QString::number(cash) + ")");
    }
};

TEST_F(ActivityBoxes, EachDayShowsItsActivityAndItsFigure)
{
    tillprog::TTenders c100, c20;
    c100.cash = 100;
    c20.cash = 20;
    // Till 11 shows cash nett of refund and payout: 100 - 20 - 30 = 50.
    tills.sale("11", kDay, "S1", c100);
    tills.refund("11", kDay, "R1", c20);
    tills.tillPayout("11", kDay, "12:00:00", "POSDBP", "FUEL", 30);
    // Till 12 has headers only. The 300 of K1 counts as cards and comes off the cash, and the 50
    // of V1 goes back on, so cash is -300 + 50 = -250.
    document("12", "POSCBK", "K1", 300);
    document("12", "POSCVN", "V1", 50);
    // A cash-in is booked as a negative payout, so till 13 shows payouts of -40 and cash of +40.
    tills.tillPayout("13", kDay, "12:00:00", "POSDSR", "CASHIN", 40);
    // Tills 14 and 15 have a history row but no documents. Their tender boxes therefore stay 0,
    // while the over/under compares the row's 1000 with the pickups: 1000 - 1000 = 0 and 990 -
    // 1000 = -10.
    history("14", 500, 500, 1000);
    tills.tillPickup("14", kDay, "17:00:00", 1000);
    history("15", 500, 500, 1000);
    tills.tillPickup("15", kDay, "17:00:00", 990);

    struct Case {
        const char* till;
        double cash, cards, payouts, cashIn;
        int cashInCount;
        double overUnder;
        const char* caption;
    };
    // The caption is empty for the tills without a history row, so an over/under of 0 reads
    // "Balanced" only where there is a cash-up to compare.
    const Case cases[] = {
        {"11", 50, 0, 30, 0, 0, 0, ""},
        {"12", -250, 300, 0, 0, 0, 0, ""},
        {"13", 40, 0, -40, 40, 1, 0, ""},   // no documents: the cash is still net of the payouts
        {"14", 0, 0, 0, 0, 0, 0, "Balanced"},
        {"15", 0, 0, 0, 0, 0, -10, "SHORT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.till);
        TfrmPOS100B* f = activity(c.till);
        ASSERT_NE(f, nullptr);
        EXPECT_DOUBLE_EQ(f->edTender[0]->Amount(), c.cash);
        EXPECT_DOUBLE_EQ(f->edTender[2]->Amount(), c.cards);
        EXPECT_DOUBLE_EQ(f->edPayOuts->Amount(), c.payouts);
        EXPECT_DOUBLE_EQ(f->edCashIN->Amount(), c.cashIn);
        EXPECT_EQ(f->edCashINCount->value(), c.cashInCount);
        EXPECT_DOUBLE_EQ(f->edOverUnder->Amount(), c.overUnder);
        EXPECT_EQ(f->lblOverUnder->text(), c.caption);
        // The screen is closed and its pending events run before the next till opens, because
        // activity() tells screens apart by type alone.
        f->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(ActivityBoxes, TheDateIsRecomputedFromZeroOnEnter)
{
    tillprog::TTenders c100;
    c100.cash = 100;
    tills.sale("11", kDay, "S1", c100);
    TfrmPOS100B* f = activity("11");
    ASSERT_NE(f, nullptr);
    EXPECT_DOUBLE_EQ(f->edActivity[alCashSales]->Amount(), 100);
    f->edProcessDate->setFocus();
    // The day before has no sales, so the 100 already shown must disappear; sums added onto the
    // old boxes would leave it standing.
    f->edProcessDate->setText("2024/05/15");
    QTest::keyClick(f->edProcessDate, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f->edActivity[alCashSales]->Amount(), 0);
    EXPECT_EQ(f->edActivityCount[alCashSales]->value(), 0);
    EXPECT_DOUBLE_EQ(f->edTotalActivity->Amount(), 0);
}

TEST_F(ActivityBoxes, TheUsersExtraTendersAreShownByTheirNames)
{
    env.company->exec("INSERT INTO SYSTender (CO, TenderType, TenderDesc) VALUES ('01', 'ZP', 'Zapper'), "
                      "('01', 'SN', 'SnapScan')");
    // The first and third of the user's extra tenders are set and the second and fourth left out,
    // to show that a gap does not move the later one up.
    xTenderType1 = "ZP";
    xTenderType3 = "SN";
    TfrmPOS100B* f = activity("11");
    // The globals are cleared straight after opening and before the assertion, so they do not leak
    // into other tests even if it fails. The screen has taken the names by then.
    xTenderType1.clear();
    xTenderType3.clear();
    ASSERT_NE(f, nullptr);
    const bool shown[4] = {true, false, true, false};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n + 1);
        // The extra tenders use box slots 6 to 9. isVisibleTo() looks at the box's own state below
        // f, whether or not f itself is on the screen.
        EXPECT_EQ(f->edTender[6 + n]->isVisibleTo(f), shown[n]);
    }
    EXPECT_EQ(f->lblTender[6]->text(), "Zapper");
    EXPECT_EQ(f->lblTender[8]->text(), "SnapScan");
}

} // namespace
