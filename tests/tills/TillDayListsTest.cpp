// The lists behind a till's figures for a date (its documents, its
// payouts) and its split-currency summary.
#include "SysGrid.h"
#include "SysLogIn.h"
#include "SysSession.h"
#include "TillMasterTestSupport.h"
#include "forms/POS100C.h"
#include "forms/POS100D.h"
#include "forms/POS100E.h"
#include "forms/TillDayList.h"
#include "SysFormWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace qor;
using tilltest::keepShot;

namespace {

// Seeds small till days and checks what the document list, the payout list and the split-currency
// summary read back from them. The two lists take till, name and date from the shared xRetStr
// slots, which are filled before the form is made; the currency summary takes them from its own
// edit fields, filled before it is shown. One fixture books sales, a refund and payouts around a
// single date, the other loads a currency scenario and then the session settings that go with it.
// Rows of a neighbouring till, date or currency are there to be left out.
class TillDayLists : public tilltest::TillBranch {
protected:
    static constexpr const char* kDay = "2024/05/16";
    void SetUp() override
    {
        TillBranch::SetUp();
        tillprog::TTenders paid;
        paid.cash = 60;
        paid.wallets = 40;
        // S2 is booked before S1, so a list in booking order would fail the test. S0 differs from
        // the wanted rows by its date and S9 by its till, which gives each filter a row to drop.
        tills.sale("07", kDay, "S2", paid);
        tillprog::TTenders cash;
        cash.cash = 25;
        tills.sale("07", kDay, "S1", cash);
        tills.refund("07", kDay, "R1", cash);
        tills.sale("07", "2024/05/15", "S0", cash);
        tills.sale("08", kDay, "S9", cash);
        tills.tillPayout("07", kDay, "10:00:00", "POSDBP", "FUEL", 30);
        tills.tillPayout("07", kDay, "11:00:00", "POSDSR", "CASHIN", 12.5);
    }
    // Opens the list through smdi_OpenForm and then looks it up among the open screens; the last
    // match wins, and null comes back when none is found, so callers assert on it first.
    TfrmPOS100C* documents(const QString& date = kDay)
    {
        xRetStr[1] = "07";
        xRetStr[2] = "CASHIER";
        xRetStr[3] = date;
        smdi_OpenForm("POS100C", true, QString());
        TfrmPOS100C* found = nullptr;
        for (TQorScreen* s : smdi_Screens())
            if (auto* c = qobject_cast<TfrmPOS100C*>(s))
                found = c;
        return found;
    }
    // Reads the model's source rows rather than what the grid displays, so grouping the view does
    // not change the result.
    static QStringList column(TTillDayList* list, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < list->grid->Model()->SourceRowCount(); ++r)
            out << list->grid->SourceText(r, field);
        return out;
    }
};

TEST_F(TillDayLists, DocumentsOfTheTillAndDateWithTheirSums)
{
    TfrmPOS100C* f = documents();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Point of Sale : Till Document Activity");
    EXPECT_TRUE(xRetStr[1].isEmpty()) << "the result slots are cleared once taken";
    EXPECT_EQ(column(f->List, "DocNo"), (QStringList{"S1", "S2", "R1"}));
    EXPECT_EQ(column(f->List, "Wallets"), (QStringList{"0", "40", "0"}));
    EXPECT_DOUBLE_EQ(f->List->Sum("Wallets"), 40);
    // The refund counts as a positive amount here: 25 for S1, 100 for S2 (60 cash and 40 wallets)
    // and 25 for R1 make 150.
    EXPECT_DOUBLE_EQ(f->List->Sum("TotalIncl"), 150);
    EXPECT_TRUE(f->List->lblFooter->text().contains("Wallets 40.00"));
    EXPECT_EQ(f->List->grid->PrintTitle, "POS100C - Till Document Activity: 07 / 2024/05/16");
    if (QWidget* frame = f->parentWidget())
        frame->resize(1100, 400);
    keepShot(f, "POS100C");

    f->CommandKey(sgrd::cmdLAST);
    EXPECT_EQ(f->List->grid->FieldText("DocNo"), "R1");
    // The box's state is read first and only a change is expected, so the test does not depend on
    // whether the box starts out shown.
    const bool box = f->List->grid->GroupByBoxVisible();
    f->CommandKey(sgrd::cmdGRIDGROUP);
    EXPECT_NE(f->List->grid->GroupByBoxVisible(), box);
    EXPECT_EQ(column(f->List, "DocNo").size(), 3) << "the group-by box only shows";

    f->List->edProcessDate->setFocus();
    f->List->edProcessDate->setText("2024/05/15");
    // The new date is entered with Return, as a user would do it. The till stays 07, so 15 May
    // gives S0 alone, and a day without documents must bring the sum back to 0.
    QTest::keyClick(f->List->edProcessDate, Qt::Key_Return);
    EXPECT_EQ(column(f->List, "DocNo"), (QStringList{"S0"}));
    f->List->edProcessDate->setText("2024/05/01");
    QTest::keyClick(f->List->edProcessDate, Qt::Key_Return);
    EXPECT_TRUE(column(f->List, "DocNo").isEmpty());
    EXPECT_DOUBLE_EQ(f->List->Sum("TotalIncl"), 0);
}

TEST_F(TillDayLists, PayoutsOfTheTillAndDate)
{
    xRetStr[1] = "07";
    xRetStr[2] = "CASHIER";
    xRetStr[3] = kDay;
    TfrmPOS100E f;
    f.show();
    EXPECT_EQ(column(f.List, "PayoutCode"), (QStringList{"FUEL", "CASHIN"}));
    // Both kinds of payout add up in this list, 30 + 12.5, unlike the currency summary, where a
    // POSDSR amount is taken off the POSDBP ones.
    EXPECT_DOUBLE_EQ(f.List->Sum("Amount"), 42.5);
    EXPECT_EQ(f.List->grid->PrintTitle, "POS100E - Till Payouts: 07 / 2024/05/16");
    keepShot(&f, "POS100E");
}

TEST_F(TillDayLists, AFailedReadIsReportedAndLeavesTheListEmpty)
{
    // The column has to be gone before the form opens, because opening it already reads the list.
    // The form must still come up, only without rows.
    env.company->exec("ALTER TABLE DOCHeader RENAME COLUMN TenderChange TO TenderChangeGone");
    TfrmPOS100C* f = documents();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(column(f->List, "DocNo").isEmpty());
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "999999");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: DOCHeader :-\r"));
}

// ---- the split-currency summary on the "currency" day

class CurrencySummary : public tilltest::TillBranch {
protected:
    static constexpr const char* kToday = "2024/05/17";
    void SetUp() override
    {
        TillBranch::SetUp();
        tills.scenario("currency", kToday);
        ASSERT_TRUE(sli_LoadSessionParams()) << xErrMessage.toStdString();
    }
    void TearDown() override
    {
        // These settings are held outside the fixture, so they are emptied here to keep the
        // currencies from reaching the next test.
        xCOParm30 = xCCYCode = xCCYSymbol = QString();
        xForeignCCY1 = xForeignCCY3 = QString();
        TillBranch::TearDown();
    }
    void line(const QString& txTp, const QString& code, double amount)
    {
        // QString::number keeps six significant digits by default, so larger or finer amounts
        // would be stored rounded.
        env.company->exec("INSERT INTO POSTillCCYTxans (CO, Branch, TillNo, TxTp, DocNo, TranDate, CCYCode, CCYAmount) "
                          "VALUES ('01', '01', '03', '" + txTp + "', 'X', '" + kToday + "', '" + code + "', " +
                          QString::number(amount) + ")");
    }
    // No time is stored with the rate, so the order of the calls is what makes one payment of a
    // day the latest.
    void payment(const QString& code, double rate)
    {
        env.company->exec("INSERT INTO DOCPayments (CO, Branch, TillNo, TranDate, CCYCode, CCYRate) VALUES "
                          "('01', '01', '03', '" + QString(kToday) + "', '" + code + "', " + QString::number(rate) + ")");
    }
};

TEST_F(CurrencySummary, PickupsPayoutsAndTheDaysRatePerCurrency)
{
    // The pickup of the day in three currencies, a payout in dollars and a
    // replenishment larger than it, a currency not configured.
    line("POSTPU", "LOC", 500);
    // The two dollar pickups must add up to 20. For payouts the replenishment is subtracted, 5 - 7
    // = -2, and the 99 in GBP must appear in none of the fields.
    line("POSTPU", "USD", 12);
    line("POSTPU", "USD", 8);
    line("POSTPU", "EUR", 10);
    line("POSDBP", "USD", 5);
    line("POSDSR", "USD", 7);
    line("POSTPU", "GBP", 99);
    payment("USD", 18.10);
    payment("USD", 18.40);   // the latest payment's rate
    env.company->exec("UPDATE POSTillMaster SET CCYAmount1 = 30, CCYAmount3 = 15 WHERE TillNo = '03'");

    TfrmPOS100D f;
    f.edTillNo->setText("03");
    f.edName->setText("CASHIER 03");
    f.edTranDate->setText(kToday);
    f.show();
    EXPECT_EQ(f.windowTitle(), "Point of Sale: Split Currency Summary View");
    EXPECT_DOUBLE_EQ(f.edTPULOCAmount->Amount(), 500);
    EXPECT_DOUBLE_EQ(f.edTPUCCYAmount[0]->Amount(), 20);
    EXPECT_DOUBLE_EQ(f.edTPUCCYAmount[2]->Amount(), 10);
    EXPECT_DOUBLE_EQ(f.edTPOCCYAmount[0]->Amount(), -2);
    EXPECT_DOUBLE_EQ(f.edLOCAmount->Amount(), 2000);
    EXPECT_DOUBLE_EQ(f.edCCYAmount[0]->Amount(), 30);
    EXPECT_DOUBLE_EQ(f.edCCYAmount[2]->Amount(), 15);
    EXPECT_EQ(f.lblCCYRate->text(), "Local x 1");
    EXPECT_EQ(f.lblCCYRate_[0]->text(), "USD x 18.4");
    EXPECT_EQ(f.lblCCYRate_[2]->text(), "EUR x 0") << "no payment in euros that day";
    EXPECT_EQ(f.lblCCY[1][0]->text(), "US Dollar");
    // Array indexes start at 0 while the currency settings start at 1, so these are slots 2, 4 and
    // 5, which have no currency and stay hidden.
    for (int n : {1, 3, 4}) {
        SCOPED_TRACE(n + 1);
        EXPECT_FALSE(f.edTPUCCYAmount[n]->isVisibleTo(&f));
        EXPECT_FALSE(f.lblCCYRate_[n]->isVisibleTo(&f));
    }
    keepShot(&f, "POS100D-currency");
}

TEST_F(CurrencySummary, AnEarlierDateTakesTheSalesFromTheHistory)
{
    // The amounts differ from those on the till master, whose cash is 2000 in this scenario, so
    // 640 can only have come from the history row.
    env.company->exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashUpNo, Cash, CCYAmount1) "
                      "VALUES ('01', '01', '03', '2024/05/16', 2999, 640, 11)");
    TfrmPOS100D f;
    f.edTillNo->setText("03");
    f.edTranDate->setText("2024/05/16");
    f.show();
    EXPECT_DOUBLE_EQ(f.edLOCAmount->Amount(), 640);
    EXPECT_DOUBLE_EQ(f.edCCYAmount[0]->Amount(), 11);
    EXPECT_DOUBLE_EQ(f.edTPULOCAmount->Amount(), 0);
}

} // namespace
