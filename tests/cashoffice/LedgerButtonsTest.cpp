// The ledger buttons of the consolidation screen and its posting on demand
// (Ctrl+S): each saves the day, posts the lines the day's run would write,
// and the run of the close of day then leaves them as they are.
#include "ConsolidationTestSupport.h"
#include "LedgerTestSupport.h"
#include "forms/COF220.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace qor;

namespace {

using ledgertest::LedgerTest;

// Presses the consolidation screen's ledger buttons and Ctrl+S on prepared days, then checks the
// lines in GLGSalesPosting and the messages shown. A press that goes through asks for
// confirmation, saves the day and posts its lines. Several tests then move the day to the history
// with closeTheDay and start the posting run, which must skip what the buttons wrote and add the
// rest. glgspExistsCount tells how many lines that run found already there. Dialogs collect in
// env.dialogs.shown, so tests clear it when they need to count from a certain press.
class LedgerButtons : public LedgerTest {
protected:
    static std::unique_ptr<TfrmCOF220> open() { return coftest::openConsolidation(); }
    // The close of day as far as the ledger sees it: the open day moved to
    // the history.
    void closeTheDay()
    {
        // The same list serves as insert target and select source, which keeps the two in step. A
        // column added to one table alone would break the copy if it were put here.
        const QString columns = "CO, Branch, TranDate, OpenFloat, Cash, Cheques, CreditCards, Vouchers, Transfers, "
                                "Tender1Amount, Tender2Amount, Tender3Amount, Tender4Amount, Wallets, Payouts, "
                                "Deposits, CloseFloat, RoundingUp, RoundingDown, FloatVariance, TillsOverUnder, "
                                "VouchersUnPaid, VouchersCommission";
        env.company->exec("INSERT INTO POSCOFConsolidateHist (" + columns + ") SELECT " + columns +
                          " FROM POSCOFConsolidate");
        // The delete has to follow the copy, because the open day's rows are the source of the
        // history rows.
        env.company->exec("DELETE FROM POSCOFConsolidate");
    }
    // Counts the plain messages containing the text since the dialogs were last cleared; errors
    // and questions are not counted.
    int messages(const QString& text) const
    {
        int n = 0;
        for (const TDialogRequest& r : env.dialogs.shown)
            n += r.Kind == "MESSAGE" && r.Fields.value("xMessage").contains(text);
        return n;
    }
    // Searches from the newest dialog backwards and gives null when there was no error. The
    // pointer leads into env.dialogs.shown, so it must not be used after that list is cleared or
    // grows.
    const TDialogRequest* lastError() const
    {
        for (auto it = env.dialogs.shown.crbegin(); it != env.dialogs.shown.crend(); ++it)
            if (it->Kind == "ERROR")
                return &*it;
        return nullptr;
    }
    // The head office's open day of branch B4, 10.00 over once the
    // closing float is 1860.
    std::unique_ptr<TfrmCOF220> headOfficeScreen()
    {
        headOfficeDay(false);
        setParam("BRANCH", 10, "");
        auto f = open();
        EXPECT_EQ(f->sBranch, "B4");
        f->edCloseFloat->SetAmount(1860);
        // The form is not run as a user would run it, so the recalculation is called by hand to
        // bring the over/under label in line with the amount just set.
        f->ReCalculate();
        EXPECT_EQ(f->lblOverUnder->text(), "OVER");
        return f;
    }
};

TEST_F(LedgerButtons, OverUnderPostsOnceAndTheCloseLeavesIt)
{
    auto f = headOfficeScreen();
    // Another branch's over/under of the day does not stand in the way.
    env.company->exec("INSERT INTO GLGSalesPosting (CO, Branch, SourceBranch, TranDate, TxTp, Posted) VALUES "
                      "('C1', 'HO', 'B5', '2024/07/01', 'POSCOU', 'N')");
    env.dialogs.defaultAnswer = "YES";
    f->btnPOSCOU->click();
    // The filter on SourceBranch is needed because branch B5's line has the same type and ledger
    // branch. The line is booked at HO for B4, with the surplus of 10 as exclusive, inclusive and
    // cash amount, in period 7.
    EXPECT_EQ(line("POSCOU", "Branch, SourceBranch, Details, TotalExcl, TotalIncl, Cash, AP", "SourceBranch = 'B4'"),
              "HO/B4/Management TILL OVER/10/10/10/7");
    EXPECT_EQ(messages("Ledger Entry Posted"), 1);
    // It saved the day first.
    EXPECT_EQ(env.company->scalar("SELECT CloseFloat FROM POSCOFConsolidate WHERE Branch = 'B4'"), "1860");

    // A second press is refused.
    env.dialogs.shown.clear();
    f->btnPOSCOU->click();
    EXPECT_EQ(xStatusText[1], "Till Over/Under Entry Already Posted");
    // The refusal comes before the question, so the user is not asked to confirm something that
    // cannot be posted.
    EXPECT_EQ(env.dialogs.count("YESNO"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting WHERE TxTp = 'POSCOU' AND SourceBranch = 'B4'"), 1);

    // The close's run finds it and posts the rest of the day.
    closeTheDay();
    ASSERT_TRUE(run("2024/07/01")) << glgspErrorMsg.toStdString();
    // Just the button's over/under line counts as found. B5's line of the same day and type does
    // not.
    EXPECT_EQ(glgspExistsCount, 1);
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting WHERE TxTp = 'POSCOU' AND SourceBranch = 'B4'"), 1);
    // The cash on hand had not been posted from the screen, so this line comes from the run and
    // shows that an existing line does not stop the others.
    EXPECT_EQ(line("POSCOG", "Cash, CreditCards, TenderAmount1", "SourceBranch = 'B4'"), "2000/500/100");
}

TEST_F(LedgerButtons, OverUnderRefusalsLeaveNoLine)
{
    // The same screen goes through all the cases, so a press that posts nothing must also leave it
    // ready for another try.
    auto f = headOfficeScreen();
    // breakIt damages the database for one press and mendIt restores it. An empty errorNo means
    // that no error dialog is expected from the screen.
    const struct {
        const char* name;
        const char* answer;
        const char* breakIt;
        const char* mendIt;
        const char* errorNo;
        const char* error;
    } cases[] = {
        {"answered No", "NO", "", "", "", ""},
        {"a closed period", "YES", "UPDATE SYSAP SET APOpen = 'N'", "UPDATE SYSAP SET APOpen = 'Y'", "220-24",
         "[SysLoadData.sld_ValidAP] Accounting Period for : 2024/07/01 is NOT OPEN "},
        {"no period", "YES", "UPDATE SYSAP SET CO = 'XX'", "UPDATE SYSAP SET CO = 'C1'", "220-24",
         "No GL Period Found"},
        // The data module reports it; the screen claims nothing.
        {"a failed batch", "YES", "ALTER TABLE GLGSalesPosting RENAME COLUMN RefNo5 TO RefNo5Gone",
         "ALTER TABLE GLGSalesPosting RENAME COLUMN RefNo5Gone TO RefNo5", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.shown.clear();
        env.dialogs.defaultAnswer = c.answer;
        if (*c.breakIt)
            env.company->exec(c.breakIt);
        f->btnPOSCOU->click();
        // The repair comes before the checks, so that they and the next case work on an intact
        // table and an open period.
        if (*c.mendIt)
            env.company->exec(c.mendIt);
        EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 0);
        EXPECT_EQ(messages("Ledger Entry Posted"), 0);
        const TDialogRequest* e = lastError();
        EXPECT_EQ(e != nullptr, *c.errorNo != 0);
        // A failed batch shows up as a message box and not as the screen's own error dialog, so it
        // is counted separately.
        if (std::string(c.name) == "a failed batch")
            EXPECT_EQ(env.dialogs.count("MESSAGEBOX"), 1);
        // The pointer is tested as well, so a missing dialog fails the expectation above instead
        // of crashing here. The closing float of 0 also covers the earlier case on this screen:
        // answering No did not save the day either.
        if (e && *c.error) {
            EXPECT_EQ(e->Fields.value("xErrorNo"), c.errorNo);
            EXPECT_EQ(e->Fields.value("xMessage"), QString("\r") + c.error);
            // Refused before the day was saved.
            EXPECT_EQ(env.company->scalar("SELECT CloseFloat FROM POSCOFConsolidate WHERE Branch = 'B4'"), "0");
        }
    }
}

TEST_F(LedgerButtons, CashOnHandAndPayoutsAreTheRunsLines)
{
    deferredDocuments();
    tillprog::TillPrograms t = scenarioTills();
    // Till 01 was cashed up on the day with 5 short. That -5 is what the cash on hand line later
    // carries as TillShortage.
    env.company->exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashUpNo, Name, OpenFloat, "
                      "CloseFloat, OverUnder, AdminTill, ReturnTill) VALUES ('C1', 'B1', '01', '2024/05/02', 1001, "
                      "'CASH ONE - E1', 500, 500, -5, 'N', 'N')");
    env.company->exec("UPDATE POSTillMaster SET Status = 'C', CashupNo = 0 WHERE CO = 'C1' AND TillNo = '01'");
    t.closedDay("2024/05/01", 2000);
    t.cofPickup("CO1", "2024/05/02", "15:00:00", {.cash = 1095, .creditCards = 300});
    t.cofDeposit("CO1", "2024/05/02", "D1", 900, 0);
    auto f = open();
    f->edCloseFloat->setFocus();
    // Space in the closing float field brings the day into balance. The float comes to 2000 from
    // the day before + 1095 cash - 900 deposited - 115 paid out = 2080, the figure checked after
    // the save.
    QTest::keyClick(f->edCloseFloat, Qt::Key_Space);
    ASSERT_EQ(f->lblOverUnder->text(), "BALANCED");

    env.dialogs.defaultAnswer = "YES";
    f->btnPOSCOG->click();
    EXPECT_EQ(line("POSCOG", "Branch, SourceBranch, Details, Cash, CreditCards, Vouchers, TillShortage, TotalIncl"),
              "B1/B1/CASHUP CLEARING ACC.POSTING/1095/300/0/-5/0");
    EXPECT_EQ(messages("Ledger Entry Posted"), 1);
    EXPECT_EQ(env.company->scalar("SELECT CloseFloat FROM POSCOFConsolidate WHERE Branch = 'B1'"), "2080");
    f->btnPOSCOG->click();
    EXPECT_EQ(xStatusText[1], "Cash Onhand Entry Already Posted");

    // Either payouts button posts the management payouts; a second press
    // finds them posted and writes nothing more.
    f->btnPOSCPR->click();
    // The button pressed is btnPOSCPR, yet the line has type POSCPC: 100 exclusive + 15 VAT = 115.
    EXPECT_EQ(line("POSCPC", "Branch, SourceBranch, Details, TotalExcl, TotalIncl, TotalVAT, Reference, ContraGL, "
                             "RefNo2, RefNo3, RefNo4"),
              "B1/B1/CLEANING/100/115/15/CLEAN/4100/CLEANER /P001/MANPAY");
    f->btnPOSCPC->click();
    // One message for the cash on hand and one for each payouts button. The last press reports
    // success although it adds no row, which is why the row count below is 2 and not 3.
    EXPECT_EQ(messages("Ledger Entry Posted"), 3);
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 2);
    // The day balances: the over/under button does nothing.
    env.dialogs.shown.clear();
    f->btnPOSCOU->click();
    // A balanced day brings neither a question nor a message.
    EXPECT_TRUE(env.dialogs.shown.isEmpty());

    // The close's run posts only the documents.
    closeTheDay();
    ASSERT_TRUE(run("2024/05/02")) << glgspErrorMsg.toStdString();
    // The two lines found are the buttons' POSCOG and POSCPC. POSCSH and POSCSR come from the
    // day's documents and are new.
    EXPECT_EQ(glgspExistsCount, 2);
    EXPECT_EQ(journals(), QStringList({"POSCOG/B1", "POSCPC/B1", "POSCSH/B1", "POSCSR/B1"}));
}

TEST_F(LedgerButtons, TransfersGoOnTheirOwnLineOnce)
{
    smallBranch();
    // One pickup holds both kinds of money, so a single press later has to split it into 300 cash
    // and 80 transfers.
    tills.cofPickup("C1", ledgertest::kDay, "10:00:00", {.cash = 300, .transfers = 80});
    auto f = open();
    env.dialogs.defaultAnswer = "YES";
    // Transfers alone are no cash on hand: nothing happens.
    f->edCash->SetAmount(0);
    f->btnPOSCOG->click();
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 0);
    // Putting the cash back makes the same button post, which shows that the missing cash was what
    // held it back.
    f->edCash->SetAmount(300);
    f->btnPOSCOG->click();
    EXPECT_EQ(journals(), QStringList({"POSCOG/01", "POSGTR/01"}));
    EXPECT_EQ(line("POSGTR", "Details, TotalExcl, TotalIncl"), "TRANSFERS IN/80/80");
    // Transfers is 0 here because the 80 already stands on the POSGTR line; carrying it on both
    // would count it twice.
    EXPECT_EQ(line("POSCOG", "Cash, Transfers"), "300/0");
    // No management payouts: nothing to post.
    f->btnPOSCPC->click();
    EXPECT_EQ(xStatusText[1], "NO Manual Management Payouts Found");
}

TEST_F(LedgerButtons, SalesPostingOnDemand)
{
    deferredDay();
    auto f = open();
    env.dialogs.defaultAnswer = "YES";
    QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messages("Sales Journal Values Created"), 1);
    // The shortcut posts the whole day in one go, unlike the buttons, which write their own kinds
    // of line.
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 4);
    QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
    const TDialogRequest* e = lastError();
    // The test must stop here if no error was shown, since the next lines read through the
    // pointer.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Fields.value("xErrorNo"), "220-13");
    EXPECT_EQ(e->Fields.value("xMessage"), "\rSome Txan.Types were already posted ");
    // The second press finds the lines of the first and adds none, so the count stays at 4.
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 4);
}

} // namespace
