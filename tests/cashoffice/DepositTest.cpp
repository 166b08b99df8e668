// Bank deposit rules: the summary of what may be banked, the deposit and its
// deletion with the control row, the cheques and the currency lines, and
// the recon window between two deposits.
#include "CashOfficeTestSupport.h"
#include "SysCofDeposits.h"
#include "SysCurrencySplit.h"
#include "SysSQLBuild.h"

#include <functional>

using namespace qor;
using coftest::kToday;

namespace {

class Deposit : public coftest::CashOfficeTest {
protected:
    // Builds a deposit that would be accepted if the day has a control row. Tests change single
    // fields from there, so a refusal can be put down to the field that was changed.
    TDepositInput deposit(const QString& slip, double cash, const QString& date = kToday)
    {
        TDepositInput in;
        in.date = date;
        in.time = "11:00:00";
        in.slipNo = slip;
        in.reference = "R1";
        in.cash = cash;
        return in;
    }
    // The column name goes into the SQL as it stands, so it must be a literal column of the
    // control table. A date without a row reads as 0.
    double control(const QString& column, const QString& date = kToday)
    {
        return env.company->scalar("SELECT " + column + " FROM POSCOFControl WHERE TranDate = " + vt_Text(date))
            .toDouble();
    }
    // A deposit row as an earlier session wrote it, stamped at its moment.
    void storedDeposit(const QString& branch, const QString& slip, const QString& date, double cash,
                       const QString& stampDate, const QString& stampTime)
    {
        // Inserted directly and not through dep_SaveDeposit, so no control row is needed or
        // changed. The deposit date and the DTODate stamp can differ, which the recon tests rely
        // on; DepositTime and DTOTime are both set from stampTime.
        TInsertSQL s("POSCOFDeposits");
        s.Add("CO", vt_Text("01"));
        s.Add("Branch", vt_Text(branch));
        s.Add("DepositDate", vt_Text(date));
        s.Add("DepositTime", vt_Text(stampTime));
        s.Add("DepositSlipNo", vt_Text(slip));
        s.Add("Reference", vt_Text("REF-" + slip));
        s.Add("Cash", vt_Amount(cash));
        s.Add("DTODate", vt_Text(stampDate));
        s.Add("DTOTime", vt_Text(stampTime));
        s.Add("DTOUser", vt_Text("CLERK"));
        s.Add("DTOMacID", vt_Text("COF-PC"));
        env.company->exec(s.Text());
    }
};

TEST_F(Deposit, TheSummaryIsTheControlRowOfTheListsDay)
{
    tills.controlRow("2024/06/13", 0, 5000, 0, 0, 0);   // another day: not shown
    // The till total is 1000 cash + 250 cheques = 1250. Taking off the 50 and the 300 already
    // deposited leaves 900 available.
    tills.controlRow(kToday, 0, 1000, 250, 50, 300);
    TDepositSummary s = dep_ReadSummary(xBranch, kToday);
    ASSERT_TRUE(s.found);
    EXPECT_DOUBLE_EQ(s.tillTotal, 1250);
    EXPECT_DOUBLE_EQ(s.available, 900);

    ASSERT_TRUE(dep_SaveDeposit(deposit("D1", 100)).done);
    // The summary has to be read again after the save, since it is a copy. Deposits rise from 300
    // to 400, and what is available falls from 900 to 800.
    s = dep_ReadSummary(xBranch, kToday);
    EXPECT_DOUBLE_EQ(s.deposits, 400);
    EXPECT_DOUBLE_EQ(s.cash, 1000);   // the cash taken in stays as it was
    EXPECT_DOUBLE_EQ(s.available, 800);
    EXPECT_DOUBLE_EQ(control("Cash", "2024/06/13"), 5000);
    EXPECT_DOUBLE_EQ(control("Deposits", "2024/06/13"), 0);

    EXPECT_FALSE(dep_ReadSummary(xBranch, "2024/06/01").found);
}

TEST_F(Deposit, RefusedDepositsWriteNothing)
{
    tills.controlRow(kToday, 0, 1000, 0, 0, 0);
    // D1 exists before the cases run, both as the slip number that one of them collides with and
    // as the known state, one row and 100 deposited, that each refusal must leave behind.
    ASSERT_TRUE(dep_SaveDeposit(deposit("D1", 100)).done);
    struct Case {
        const char* name;
        std::function<void(TDepositInput&)> change;
        const char* error;
    };
    // Each case spoils one field of an otherwise good deposit D2 of 50. A slip of spaces counts as
    // blank, and zero cash is refused because no cheques are ticked either.
    const Case cases[] = {
        {"blank date", [](TDepositInput& d) { d.date.clear(); }, "Enter the Deposit Date"},
        {"blank slip", [](TDepositInput& d) { d.slipNo = "  "; }, "Enter the Deposit Slip Number"},
        {"blank reference", [](TDepositInput& d) { d.reference.clear(); }, "Enter the Deposit Reference Number"},
        {"nothing banked", [](TDepositInput& d) { d.cash = 0; }, "Deposit total CANNOT be Zero"},
        {"slip used on the date", [](TDepositInput& d) { d.slipNo = "D1"; },
         "Deposit Slip Number D1 is already used on 2024/06/14"},
        {"day without control row", [](TDepositInput& d) { d.date = "2024/06/15"; },
         "no cash-office control row for 2024/06/15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDepositInput in = deposit("D2", 50);
        c.change(in);
        const TDepositResult r = dep_SaveDeposit(in);
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(rows("SELECT count(*) FROM POSCOFDeposits"), 1);
        EXPECT_DOUBLE_EQ(control("Deposits"), 100);
    }
    // The same slip number on another day is another deposit.
    tills.controlRow("2024/06/15", 0, 100, 0, 0, 0);
    TDepositInput next = deposit("D1", 20, "2024/06/15");
    EXPECT_TRUE(dep_SaveDeposit(next).done);
}

TEST_F(Deposit, ChequesGoIntoTheDepositAndComeBackWhenItIsDeleted)
{
    tills.controlRow(kToday, 0, 1000, 150.5, 0, 0);
    tills.cheque("Q1", "ACC1", "2024/06/10", 100);
    tills.cheque("Q2", "ACC2", "2024/06/12", 50.5);
    tills.cheque("Q3", "ACC3", "2024/06/13", 75);
    TChequeList open = dep_OutstandingCheques(xBranch);
    ASSERT_EQ(open.cheques.size(), 3);
    EXPECT_EQ(open.cheques[0].cheqNo, "Q3");   // newest first

    TDepositInput in = deposit("D7", 200);
    // The whole list is handed over with Q3 left unticked. The deposit takes the ticked ones
    // alone, 100 + 50.5 = 150.5, and Q3 stays outstanding.
    in.cheques = open.cheques;
    for (TCofDepositCheque& c : in.cheques)
        c.ticked = c.cheqNo != "Q3";
    EXPECT_DOUBLE_EQ(dep_TickedTotal(in.cheques), 150.5);
    const TDepositResult saved = dep_SaveDeposit(in);
    ASSERT_TRUE(saved.done) << saved.error.toStdString();
    // The control row takes cash and cheques together: 200 + 150.5 = 350.5.
    EXPECT_DOUBLE_EQ(control("Deposits"), 350.5);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCheqMst WHERE Status = 'P' AND DepositSlipNo = 'D7' AND DepositDate = " +
                   vt_Text(kToday)),
              2);
    EXPECT_EQ(env.company->scalar("SELECT Cheques FROM POSCOFDeposits WHERE RecID = " + vt_Integer(saved.recID)),
              "150.5");
    ASSERT_EQ(dep_OutstandingCheques(xBranch).cheques.size(), 1);
    EXPECT_EQ(dep_DepositCheques(xBranch, kToday, "D7").cheques.size(), 2);

    // Deletion goes by the RecID that the save returned. It takes the full 350.5 off the control
    // row and sets Q1 and Q2 back to status O with blank deposit date and slip, so all three
    // cheques look alike again.
    const TDepositResult gone = dep_DeleteDeposit(xBranch, saved.recID);
    ASSERT_TRUE(gone.done) << gone.error.toStdString();
    EXPECT_DOUBLE_EQ(control("Deposits"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCheqMst WHERE Status = 'O' AND DepositDate = '' AND DepositSlipNo = ''"),
              3);
    EXPECT_EQ(dep_OutstandingCheques(xBranch).cheques.size(), 3);
    // Deleting again changes nothing.
    EXPECT_EQ(dep_DeleteDeposit(xBranch, saved.recID).error, "Deposit already deleted");
    // Still 0 and not -350.5: the second deletion is refused before it can take the amount off
    // again.
    EXPECT_DOUBLE_EQ(control("Deposits"), 0);
}

TEST_F(Deposit, AChequeBankedMeanwhileStopsTheDeposit)
{
    tills.controlRow(kToday, 0, 1000, 100, 0, 0);
    tills.cheque("Q1", "ACC1", "2024/06/10", 100);
    TDepositInput first = deposit("D1", 0);
    first.cheques = dep_OutstandingCheques(xBranch).cheques;
    first.cheques[0].ticked = true;
    // The copy keeps Q1 ticked as it was read before the first save, like a second user's screen
    // that is out of date. It gets its own slip number so that the duplicate slip check does not
    // refuse it first.
    TDepositInput second = first;
    second.slipNo = "D2";
    ASSERT_TRUE(dep_SaveDeposit(first).done);
    const TDepositResult r = dep_SaveDeposit(second);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.error, "Cheque Q1 was banked by another user");
    // The refusal leaves neither a deposit row for D2 nor a second 100 on the control row.
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFDeposits"), 1);
    EXPECT_DOUBLE_EQ(control("Deposits"), 100);
}

TEST_F(Deposit, CurrencyLinesAreWrittenAndDeletedUnderTheirDepositsKey)
{
    splitOn();
    tills.controlRow(kToday, 0, 1000, 0, 0, 0);
    TCurrencyCapture c(TSplitTable::CashOffice);
    // The lines add up to the home total passed with them and to the deposit's cash: 300 + 10 x 18
    // = 480.
    c.Accept({{"ZAR", kToday, 1, 300}, {"USD", kToday, 18, 10}}, 480);
    TDepositInput a = deposit("D1", 480);
    // The input holds a pointer to the capture, so c must live until both deposits are saved. Both
    // use the same one.
    a.capture = &c;
    TDepositInput b = deposit("D2", 480);   // same date and time, another slip
    b.capture = &c;
    const TDepositResult ra = dep_SaveDeposit(a);
    ASSERT_TRUE(ra.done) << ra.error.toStdString();
    ASSERT_TRUE(dep_SaveDeposit(b).done);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFTillCCYTxans WHERE TxTp = 'COFDEP' AND COFTillNo = 'C1' AND "
                   "DocNo = 'D1' AND TranTime = '11:00:00'"),
              2);
    // Date, time, till and type are the same for both deposits, so the slip number in DocNo is
    // what keeps the lines of D2 from being deleted along with those of D1.
    ASSERT_TRUE(dep_DeleteDeposit(xBranch, ra.recID).done);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFTillCCYTxans WHERE DocNo = 'D1'"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFTillCCYTxans WHERE DocNo = 'D2'"), 2);
}

TEST_F(Deposit, TheReconCountsThePickupsAfterThePreviousDepositUpToThisOne)
{
    tills.till({.tillNo = "01", .name = "ONE", .cashupNo = 11});
    tills.till({.tillNo = "02", .name = "TWO", .cashupNo = 22});
    const QString day = "2024/05/02";
    // P1 opens the window at 10:00:00. The previous deposit is chosen by its stamp and not by its
    // deposit date: LATE bears an earlier date but was stamped at 16:00, after the deposit being
    // reconciled.
    storedDeposit("01", "P1", day, 500, day, "10:00:00");
    storedDeposit("02", "X1", day, 999, day, "12:00:00");        // another branch's: never the previous
    storedDeposit("01", "LATE", "2024/05/01", 7, day, "16:00:00"); // stamped after: never the previous
    // The window leaves out its start and includes its end. From 10:00:00 to 15:30:00 that leaves
    // 700 of till 01 and 550.5 of till 02, 1250.5 in all; the other amounts would change the sum
    // visibly if an edge were read wrongly.
    tills.tillPickup("01", day, "09:59:59", 1000);   // before the window
    tills.tillPickup("01", day, "10:00:00", 800);    // on the previous stamp: counted there, not here
    tills.tillPickup("01", day, "15:30:00", 700);    // on this stamp: counted
    tills.tillPickup("02", day, "15:30:00", 550.5);
    tills.tillPickup("02", day, "15:30:01", 3000);   // after: the next recon's

    struct Case {
        const char* name;
        double cash;
        double difference;
    };
    // The difference is the deposit's cash less the pickups, so it is negative when too little was
    // banked: 1000 - 1250.5 = -250.5.
    const Case cases[] = {
        {"cash equals the pickups", 1250.5, 0},
        {"cash above the pickups", 1300, 49.5},
        {"cash below the pickups", 1000, -250.5},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString slip = "D" + QString::number(++n);
        storedDeposit("01", slip, day, c.cash, day, "15:30:00");
        const TRecon r = dep_ReadRecon(xBranch, slip, day, "15:30:00");
        // Removed as soon as the recon is read, so that the next case starts from the same stored
        // deposits and finds P1 before it again.
        env.company->exec("DELETE FROM POSCOFDeposits WHERE DepositSlipNo = " + vt_Text(slip));
        ASSERT_TRUE(r.found) << r.error.toStdString();
        EXPECT_EQ(r.previous.slipNo, "P1");
        ASSERT_EQ(r.tills.size(), 2);
        EXPECT_EQ(r.tills[0].tillNo, "01");
        EXPECT_DOUBLE_EQ(r.tills[0].cash, 700);
        EXPECT_DOUBLE_EQ(r.tills[1].cash, 550.5);
        EXPECT_DOUBLE_EQ(r.put, 1250.5);
        EXPECT_DOUBLE_EQ(r.difference, c.difference);
    }
}

TEST_F(Deposit, AReconNeedsItsDepositAndAnEarlierOne)
{
    storedDeposit("01", "FIRST", "2024/05/01", 100, "2024/05/01", "09:00:00");
    EXPECT_FALSE(dep_ReadRecon(xBranch, "FIRST", "2024/05/01", "09:00:00").found);   // nothing before it
    EXPECT_FALSE(dep_ReadRecon(xBranch, "NONE", "2024/05/01", "09:00:00").found);
    // With FIRST now before it, the recon of NEXT is found although no pickups lie between the
    // two. An empty window is a valid result, and the whole 40 is the difference.
    storedDeposit("01", "NEXT", "2024/05/01", 40, "2024/05/01", "17:00:00");
    const TRecon r = dep_ReadRecon(xBranch, "NEXT", "2024/05/01", "17:00:00");
    ASSERT_TRUE(r.found);
    EXPECT_TRUE(r.tills.isEmpty());
    EXPECT_DOUBLE_EQ(r.put, 0);
    EXPECT_DOUBLE_EQ(r.difference, 40);
}

TEST_F(Deposit, AFailedPickupReadIsReportedAsSuch)
{
    storedDeposit("01", "A", "2024/05/01", 1, "2024/05/01", "09:00:00");
    // Two deposits are needed so that the recon gets past finding the previous one and reaches the
    // pickups. Renaming the Cash column then makes that read fail, and it must be reported as an
    // error and not as a recon without pickups.
    storedDeposit("01", "B", "2024/05/01", 1, "2024/05/01", "10:00:00");
    env.company->exec("ALTER TABLE POSTillPickUps RENAME COLUMN Cash TO CashGone");
    const TRecon r = dep_ReadRecon(xBranch, "B", "2024/05/01", "10:00:00");
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.errorNo, "000-003");
    EXPECT_TRUE(r.error.startsWith("SQL Error on Table: POSTillPickups :-\r"));
}

} // namespace

namespace {

TEST_F(Deposit, TheDemoDayHasSomethingToShow)
{
    env.loadDemo();
    // The demo rows are looked up by the database's own current date and not by kToday, written in
    // the same YYYY/MM/DD text form that the date columns hold.
    const QString today = env.company->scalar("SELECT to_char(current_date, 'YYYY/MM/DD')");
    const TDepositSummary s = dep_ReadSummary(xBranch, today);
    ASSERT_TRUE(s.found);
    EXPECT_DOUBLE_EQ(s.available, 12386.25);
    EXPECT_EQ(dep_OutstandingCheques(xBranch).cheques.size(), 3);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFPayOuts WHERE PayDate = " + vt_Text(today)), 4);
}

} // namespace
