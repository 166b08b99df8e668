// The split views: one transaction's lines or a day's sums per currency,
// every foreign amount valued at today's latest rate of its currency.
#include "CashOfficeTestSupport.h"
#include "DataUQOR.h"
#include "SysCurrencySplit.h"
#include "SysSQLBuild.h"
#include "forms/COF120B.h"
#include "forms/COF920.h"
#include "forms/CurrencyAmountGroup.h"
#include "forms/POS910.h"
#include "forms/POS920.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace qor;
using coftest::kToday;

namespace {

void storeLine(const testdb::TestDatabase& db, const QString& table, const QString& branch, const QString& till,
               const QString& txTp, int txNo, const QString& docNo, const QString& date, const QString& time,
               const QString& code, double amount)
{
    // The two split tables name their till column differently; the rest of the column list is
    // shared.
    const QString tillColumn = table == "POSTillCCYTxans" ? "TillNo" : "COFTillNo";
    // The stored rate is a deliberate 1. A view that used it instead of today's latest rate would
    // show 2 USD as 2.00 rather than 36.50.
    db.exec("INSERT INTO " + table + " (CO, Branch, " + tillColumn +
            ", TxTp, TxNo, DocNo, TranDate, TranTime, CCYCode, CCYRateDate, CCYRate, CCYAmount) VALUES ('01', " +
            sql_Quote(branch) + ", " + sql_Quote(till) + ", " + sql_Quote(txTp) + ", " + QString::number(txNo) +
            ", " + sql_Quote(docNo) + ", " + sql_Quote(date) + ", " + sql_Quote(time) + ", " + sql_Quote(code) +
            ", '2024/06/01', 1, " + vt_AmountText(amount) + ")");
}

class CurrencyView : public coftest::CashOfficeTest {
protected:
    CurrencyView()
    {
        splitOn();
        setParam("CO", 80, "USD");
        setParam("CO", 81, "EUR");
        // Both rates are dated before the business date, so they remain the latest until a test
        // stores a newer one. USD fills the first foreign slot and EUR the second; other foreign
        // codes have none.
        tills.currencyRate("USD", "US Dollar", "2024/06/10", 18.25);
        tills.currencyRate("EUR", "Euro", "2024/06/10", 20);
        tills.till({.tillNo = "T1", .name = "MARY - 0007", .cashupNo = 7});
    }

    // Sends the input through the request and back, as a real call between screens would, then
    // loads and shows the form. The caller owns the form, which closes when the returned pointer
    // goes out of scope.
    template <class Form>
    std::unique_ptr<Form> open(const TSplitViewInput& in)
    {
        auto f = std::make_unique<Form>();
        // The view the form was constructed with is kept across the assignment, which replaces the
        // whole Input. The form is thus tested under its own view and not under the one named by
        // the caller.
        const TSplitView view = f->Input.view;
        f->Input = ccy_ViewInput(ccy_ViewRequest(in));
        f->Input.view = view;
        f->FormShow();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    }

    // Puts the group on one line as home amount, foreign>home for two slots, then total, for
    // example "500.00 20.00>380.00 10.00>200.00 1080.00". The table of cases below builds its text
    // in the same shape, so both can share expected values.
    static QString shown(const TCurrencyAmountGroup* g)
    {
        QStringList s{g->edLOCAmount->text()};
        for (int n = 0; n < 2; ++n)
            s << g->edCCYAmountN[n]->text() + ">" + g->edLOCAmountN[n]->text();
        s << g->edLOCTotal->text();
        return s.join(" ");
    }
};

TEST_F(CurrencyView, APickupCapturedEarlierIsValuedAtTodaysLatestRate)
{
    // The pickup's capture at today's rates: LOC 500.00, USD 20.00 at 18.25
    // and EUR 10.00 at 20.00, TOTAL 1065.00.
    TCurrencyCapture capture(TSplitTable::Till);
    {
        TfrmPOS910 dialog;
        // These inputs name the same till, type and number that the lines are saved under and the
        // view later asks for.
        TCurrencyCapture inputs(TSplitTable::Till);
        inputs.TillNo = "T1";
        inputs.TxTp = "POSTPU";
        inputs.TxNo = 7;
        dialog.SetInputs(ccy_CaptureRequest(inputs));
        dialog.FormShow();
        dialog.grpAmounts->edLOCAmount->setText("500");
        dialog.grpAmounts->edCCYAmountN[0]->setText("20");
        dialog.grpAmounts->edCCYAmountN[1]->setText("10");
        dialog.dxAccept->click();
        EXPECT_EQ(dialog.grpAmounts->edLOCTotal->text(), "1065.00");
        // The lines and home total are taken over while the dialog still exists; it is destroyed
        // at the end of this block.
        capture.Accept(dialog.Capture.Lines(), dialog.Capture.HomeTotal());
    }
    // The statements are only queued here and run together by qor_ExecSQL. The queue is cleared
    // afterwards so that they cannot run a second time with a later batch.
    for (const QString& s :
         ccy_SaveStatements(capture, {"T1", "POSTPU", 7, "", kToday, "10:30:00"}, TSplitSave::NewTransaction))
        sg_AddSQL(s, "");
    ASSERT_TRUE(qData->qor_ExecSQL(1));
    sg_ClearSQL();
    // Stored after the capture was saved at 18.25, so the two rates tell apart a view that
    // revalues from one that repeats the saved figures: 20 x 19 = 380, and with 500 home and 200
    // for EUR the total is 1080 instead of 1065.
    tills.currencyRate("USD", "US Dollar", kToday, 19);

    // A detail view finds its lines by the key they were saved under, down to the time 10:30:00;
    // the closing false asks for detail and not for a summary.
    auto f = open<TfrmPOS920>({TSplitView::POS920, "", "T1", "POSTPU", 7, "", kToday, "10:30:00", false});
    EXPECT_EQ(shown(f->grpAmounts), "500.00 20.00>380.00 10.00>200.00 1080.00");
    EXPECT_EQ(f->grpAmounts->edCCYAmount->text(), "1080.00");
    EXPECT_EQ(f->grpAmounts->lblCCYRate[0]->text(), " x 19");
    EXPECT_EQ(f->edTill->text(), "T1");
    EXPECT_EQ(f->edName->text(), "MARY - 0007");
    EXPECT_EQ(f->edTxTp->text(), "POSTPU - POINT OF SALE TILL PICKUPS");
    EXPECT_EQ(f->edTxNo->text(), "7");
    EXPECT_FALSE(f->lblSummary->isVisibleTo(f.get()));
    EXPECT_TRUE(f->grpAmounts->edLOCAmount->isReadOnly()) << "a view takes no typing";
    EXPECT_TRUE(f->grpAmounts->edCCYAmountN[0]->isReadOnly());
    coftest::screenshot(f.get(), "POS920-pickup");
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
}

TEST_F(CurrencyView, DetailAndSummaryReadTheirLines)
{
    const QString pos = "POSTillCCYTxans", cof = "POSCOFTillCCYTxans";
    // till payouts of today on two tills, one of yesterday, one of another branch
    storeLine(*env.company, pos, "01", "T1", "POSDBP", 7, "D1", kToday, "09:00:00", "ZAR", 100);
    storeLine(*env.company, pos, "01", "T1", "POSDBP", 7, "D1", kToday, "09:00:00", "GBP", 5);   // no slot
    storeLine(*env.company, pos, "01", "T2", "POSDSR", 3, "D2", kToday, "10:00:00", "ZAR", 50);
    storeLine(*env.company, pos, "01", "T2", "POSDSR", 3, "D2", kToday, "10:00:00", "USD", 2);
    // The amounts 999 and 777 are unlike the rest, so a missing date or branch filter shows up
    // plainly in the sums.
    storeLine(*env.company, pos, "01", "T1", "POSDBP", 6, "D0", "2024/06/13", "09:00:00", "ZAR", 999);
    storeLine(*env.company, pos, "02", "T1", "POSDBP", 7, "D1", kToday, "09:00:00", "ZAR", 777);
    storeLine(*env.company, pos, "01", "T1", "POSTPU", 7, "", kToday, "11:00:00", "ZAR", 1000);
    // management payouts in two branches and a deposit
    storeLine(*env.company, cof, "01", "C1", "MANPAY", 0, "M1", kToday, "09:00:00", "ZAR", 300);
    storeLine(*env.company, cof, "01", "C1", "SUPPAY", 0, "M2", kToday, "09:30:00", "ZAR", 40);
    storeLine(*env.company, cof, "02", "C1", "MANPAY", 0, "M3", kToday, "09:00:00", "ZAR", 60);
    storeLine(*env.company, cof, "01", "C1", "COFDEP", 0, "DEP1", kToday, "12:00:00", "ZAR", 200);
    storeLine(*env.company, cof, "01", "C1", "COFDEP", 0, "DEP1", kToday, "12:00:00", "USD", 10);

    // Loaded once, after the fixture has stored the slots and rates; all the cases are valued with
    // this one set.
    const TCurrencySet set = ccy_LoadCurrencySet();
    struct Case {
        const char* what;
        TSplitViewInput in;
        QString expected;   // home, USD foreign > home, EUR ..., total
    };
    // In the first case home is 100 + 50 = 150 and USD is 2 x 18.25 = 36.50, together 186.50. A
    // blank till sums over the tills. A blank branch means every branch for COF120B (300 + 40 + 60
    // = 400), while POS920 and COF920 then stay within the session's branch.
    const Case cases[] = {
        {"till payout summary: both payout types of every till, today, this branch",
         {TSplitView::POS920, "", "", "POSDBPPOSDSR", 0, "", kToday, "", true},
         "150.00 2.00>36.50 0.00>0.00 186.50"},
        {"till payout detail under the combined type; a currency without a slot left out",
         {TSplitView::POS920, "", "T1", "POSDBPPOSDSR", 7, "D1", kToday, "09:00:00", false},
         "100.00 0.00>0.00 0.00>0.00 100.00"},
        {"pickup summary of one till", {TSplitView::POS920, "", "T1", "POSTPU", 0, "", kToday, "", true},
         "1000.00 0.00>0.00 0.00>0.00 1000.00"},
        {"management payouts summary: MANPAY takes SUPPAY along",
         {TSplitView::COF120B, "01", "", "MANPAY", 0, "", kToday, "", true}, "340.00 0.00>0.00 0.00>0.00 340.00"},
        {"management payouts summary over every branch",
         {TSplitView::COF120B, "", "", "MANPAY", 0, "", kToday, "", true}, "400.00 0.00>0.00 0.00>0.00 400.00"},
        {"management payout detail: MANPAY alone",
         {TSplitView::COF120B, "01", "C1", "MANPAY", 0, "", kToday, "", false}, "300.00 0.00>0.00 0.00>0.00 300.00"},
        {"the cash-office view does not combine types",
         {TSplitView::COF920, "", "", "MANPAY", 0, "", kToday, "", true}, "300.00 0.00>0.00 0.00>0.00 300.00"},
        {"deposit detail", {TSplitView::COF920, "", "C1", "COFDEP", 0, "DEP1", kToday, "12:00:00", false},
         "200.00 10.00>182.50 0.00>0.00 382.50"},
        {"nothing found shows zeros", {TSplitView::COF920, "", "C9", "COFDEP", 0, "", kToday, "", true},
         "0.00 0.00>0.00 0.00>0.00 0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading and valuing are separate steps: ccy_ReadView collects the amounts per slot, and
        // ccy_Value turns them into home equivalents and a total. The cases therefore need no
        // form.
        const TCurrencyValues v = ccy_Value(set, ccy_ReadView(c.in, set));
        QStringList s{sg_FormatAmount(v.home)};
        for (int n = 0; n < 2; ++n)
            s << sg_FormatAmount(v.foreign[n]) + ">" + sg_FormatAmount(v.homeEquivalent[n]);
        s << sg_FormatAmount(v.total);
        EXPECT_EQ(s.join(" "), c.expected);
    }

    // The screens: the deposit view's type box is empty, the summary says so.
    auto deposit = open<TfrmCOF920>({TSplitView::COF920, "", "C1", "COFDEP", 0, "DEP1", kToday, "12:00:00", false});
    EXPECT_EQ(deposit->edTxTp->text(), "");
    EXPECT_EQ(shown(deposit->grpAmounts), "200.00 10.00>182.50 0.00>0.00 382.50");
    auto summary = open<TfrmPOS920>({TSplitView::POS920, "", "", "POSDBPPOSDSR", 0, "", kToday, "", true});
    EXPECT_TRUE(summary->lblSummary->isVisibleTo(summary.get()));
    EXPECT_EQ(summary->edTxTp->text(), "");
    EXPECT_EQ(shown(summary->grpAmounts), "150.00 2.00>36.50 0.00>0.00 186.50");
    coftest::screenshot(summary.get(), "POS920-summary");
    // Whether a type gets a description depends on the view as well as on the type: COFTPU has
    // none under COF120B but has one under COF920.
    EXPECT_EQ(ccy_ViewTypeText(TSplitView::COF120B, "COFTPU"), "");
    EXPECT_EQ(ccy_ViewTypeText(TSplitView::COF920, "COFTPU"), "COFTPU - CASH OFFICE TILL PICKUPS");
}

TEST_F(CurrencyView, AFailedReadIsReportedAndShowsZeros)
{
    // Dropping the table makes the view's read fail while the rest of the database still works, so
    // the form opens normally and then meets the error.
    env.company->exec("DROP TABLE POSCOFTillCCYTxans");
    auto f = open<TfrmCOF920>({TSplitView::COF920, "", "C1", "COFDEP", 0, "DEP1", kToday, "", false});
    // Exactly one report is required, and the assertion also guards the calls to last() that
    // follow.
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "999999");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: POSCOFTillCCYTxans :-\r"));
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "ExtractData");
    // After a failed read the boxes hold formatted zeros, the same picture as a view that found no
    // lines.
    EXPECT_EQ(shown(f->grpAmounts), "0.00 0.00>0.00 0.00>0.00 0.00");
}

} // namespace
