// The close of day: whole scenario days closed from the consolidation
// screen (history rows, no open rows, the tills closed and reset, the
// ledger run called, the trigger, the day-end slip), the refusals that
// leave every row as it was, and two workstations closing one day.
#include "CashOfficeTestSupport.h"
#include "CofSlipGolden.h"
#include "ConsolidationTestSupport.h"
#include "DialogAnswerer.h"
#include "LockWait.h"
#include "SysCofCloseDay.h"
#include "SysGLGSalesPosting.h"
#include "SysPrtCOFEndOfDay.h"
#include "SysTillBalance.h"
#include "SysSQLBuild.h"
#include "forms/COF220.h"
#include "platform/RawPrinter.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <pqxx/pqxx>

#include <functional>
#include <memory>

using namespace qor;

namespace {

// Closes whole scenario days against a real company database, with printing captured and dialogs
// answered by the fixture. A test first loads a day, mostly through deferredDay or nonDeferredDay,
// which go through enter; it then opens the consolidation form, balances it and presses F12, or
// calls ccd_Check, ccd_Prepare and ccd_Commit itself when something has to happen between those
// steps. Results are read back as joined text from the history, till, trigger and ledger tables.
// The session globals set here are shared by the whole process, so the constructor and destructor
// reset them around each test.
class CloseDay : public coftest::CashOfficeTest {
protected:
    // The printer member is given the address of capture, so slips end up in capture.Jobs. Branch
    // type "T" is the starting point that sends no trigger; the trigger test changes it to "S"
    // before closing.
    CloseDay() : printer(&capture)
    {
        xDefaultPrinter = "SLIPS";
        glgspTranDate.clear();
        glgspSkipCOFValues.clear();
        scofeodBranch.clear();
        xBranchType = "T";
    }
    // Access rules are appended, not assigned, so a right left behind here would carry over into
    // the next test and hide a missing grant.
    ~CloseDay() override
    {
        xAccessRules.clear();
        xBranchCategory.clear();
        xBranchType.clear();
        xBRShortName.clear();
        scofeodBranch.clear();
    }

    // A scenario's branch, the session moved onto it, its period open and
    // the close-of-day right granted.
    void enter(const QString& name)
    {
        // The scenario comes first because the later steps take their company, branch, user and
        // date from sc, and so does tillMaster. Parameter 14 carries the scenario's deferred flag,
        // which decides whether the close checks and closes the tills.
        sc = tillprog::scenario(name);
        tillprog::loadScenario(*env.company, name);
        env.common->pinBusinessDate(sc.date);
        sessionSwitch = std::make_unique<TestSessionSwitch>(
            TestSessionChange{.co = sc.co, .branch = sc.branch, .user = sc.cofUser, .shDEB = sc.branch,
                              .shGLG = sc.branch});
        setParam("BRANCH", 14, sc.deferred);
        // One active, open period spans the whole of 2024, so the scenario dates used here (2 May,
        // 3 June and 1 July) all fall inside it. The period refusals work by altering this one
        // row.
        env.company->exec("INSERT INTO SYSAP (CO, AP, FromDate, ToDate, YearEnd, APActive, APOpen, GLYear) VALUES (" +
                          vt_Text(sc.co) + ", 1, '2024/01/01', '2024/12/31', 'N', 'Y', 'Y', 2024)");
        // Without this rule F12 does nothing at all, not even ask; WithoutTheRightF12DoesNothing
        // clears it after the day is loaded.
        xAccessRules << TAccessRule{"COF", 31, "Y", "Close of day"};
    }

    // The "deferred" day of branch B1: till 01 cashed up with -5, the cash
    // office's pickups, deposit, payout and control row.
    void deferredDay()
    {
        enter("deferred");
        tillprog::TillPrograms t(*env.company, sc.co, sc.branch);
        // Till 01 trades under cash-up 1001 while the day's rows are loaded. It is closed again
        // below with number 0, so that afterwards the cash-up is found in the till history row and
        // no longer on the till itself.
        env.company->exec("UPDATE POSTillMaster SET Status = 'O', CashupNo = 1001, Name = 'CASH ONE - E1' WHERE CO = "
                          "'C1' AND TillNo = '01'");
        tillprog::loadScenarioDay(*env.company, "deferred");
        // The -5 here is the figure the close must carry on, first to TillsOverUnder in the day's
        // history and then to TillShortage on the ledger's clearing line.
        env.company->exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashUpNo, Name, OpenFloat, "
                          "CloseFloat, OverUnder, AdminTill, ReturnTill) VALUES ('C1', 'B1', '01', '2024/05/02', "
                          "1001, 'CASH ONE - E1', 500, 500, -5, 'N', 'N')");
        env.company->exec("UPDATE POSTillMaster SET Status = 'C', CashupNo = 0 WHERE CO = 'C1' AND TillNo = '01'");
        // The previous day is closed with 2000, which becomes the opening float that the closed
        // day and its control row are expected to show.
        t.closedDay("2024/05/01", 2000);
        t.cofPickup("CO1", sc.date, "15:00:00", {.cash = 1095, .creditCards = 300});
        t.cofDeposit("CO1", sc.date, "D1", 900, 0);
        t.payoutCode("CLEAN", "CLEANING", "Y", 4100);
        t.cofPayout("CO1", sc.date, "12:00:00", "P001", "MANPAY", "CLEAN", 115, 15, "CLEANER");
        // The control row repeats the figures entered above: opening float 2000, cash 1095,
        // payouts 115 and deposits 900. The close has to move it to the control history with these
        // values unchanged.
        t.controlRow(sc.date, 2000, 1095, 0, 115, 900);
        xBRShortName = "DEFERRED BRANCH";
    }

    // The "non-deferred" day of branch B2: till 01 balanced ("B") with
    // pickups of 948 and a figure of -2, till 02 closed, the open
    // administration till A1.
    void nonDeferredDay()
    {
        enter("non-deferred");
        tillprog::TillPrograms t(*env.company, sc.co, sc.branch);
        env.company->exec("UPDATE POSTillMaster SET Status = 'O', CashupNo = 2001 WHERE CO = 'C1' AND Branch = 'B2' "
                          "AND TillNo = '01'");
        tillprog::loadScenarioDay(*env.company, "non-deferred");
        // The balanced state is written straight onto the till, without running the balancing
        // program. No till history row is made here: with non-deferred cash-up the close itself
        // writes it from these columns.
        env.company->exec("UPDATE POSTillMaster SET Status = 'B', UnderOver = -2, Pickups = 948 WHERE CO = 'C1' AND "
                          "Branch = 'B2' AND TillNo = '01'");
        // A single open cash-office till refuses a non-deferred close, so they are closed here to
        // leave the day ready to close.
        env.company->exec("UPDATE POSCOFTillMst SET Status = 'C' WHERE CO = 'C1'");
        t.closedDay("2024/06/02", 1000);
        // Account 6100 is what lets the FUEL payout be posted. Setting it to 0 makes the plan
        // refuse, which two tests rely on.
        t.payoutCode("FUEL", "FUEL AND OIL", "N", 6100);
        // Cash 648 and cheques 300 add up to the 948 of pickups on till 01, so the cash office and
        // the till agree on what was handed over.
        t.cofPickup("CO1", sc.date, "15:00:00", {.cash = 648, .cheques = 300});
        t.cofDeposit("CO1", sc.date, "D1", 600, 300);
    }

    static std::unique_ptr<TfrmCOF220> open() { return coftest::openConsolidation(); }
    // Presses Space in the closing-float field, after which the field holds the float that
    // balances the day; for the deferred day that is 2080. Tests that want an unbalanced day set
    // the amount themselves instead.
    void balance(TfrmCOF220& f)
    {
        f.edCloseFloat->setFocus();
        QTest::keyClick(f.edCloseFloat, Qt::Key_Space);
    }
    void pressClose(TfrmCOF220& f) { QTest::keyClick(&f, Qt::Key_F12); }

    QString one(const QString& sql) const { return env.company->scalar(sql); }
    // Every row the close may touch, as text.
    QString snapshot() const
    {
        // Whole rows are turned into text, so a change in any column shows, as does an added or
        // removed row. Ordering by RecID keeps the text stable between two calls, and COALESCE
        // gives an empty table an empty string instead of null. A table the close newly writes to
        // must be added to this list, or the refusal tests will not notice it.
        QStringList parts;
        for (const char* t : {"POSCOFConsolidate", "POSCOFConsolidateHist", "POSCOFControl", "POSCOFControlHist",
                              "POSTillMaster", "POSTillHistory", "POSTillAudit", "SVRTrig", "GLGSalesPosting"})
            parts << one(QString("SELECT COALESCE(string_agg(t::text, '|' ORDER BY RecID), '') FROM %1 t").arg(t));
        return parts.join("\n");
    }
    // Gives status, cash-up number, opening float, cash, pickups, over/under and name.
    // "B/2001/300/650/948/-2/TILL 01", for example, is a till balanced under cash-up 2001 and
    // short by 2. The branch comes from sc, so a scenario must be set before this is called.
    QString tillMaster(const QString& tillNo) const
    {
        return one("SELECT Status || '/' || CashupNo || '/' || OpenFloat || '/' || Cash || '/' || Pickups || '/' || "
                   "UnderOver || '/' || Name FROM POSTillMaster WHERE CO = 'C1' AND Branch = " +
                   vt_Text(sc.branch) + " AND TillNo = " + vt_Text(tillNo));
    }

    // The day's ledger lines as type/source branch, in order.
    QString journals()
    {
        // There is no filter on branch or date: a ledger line posted by mistake for another day or
        // branch would appear in the result too.
        return one("SELECT string_agg(TxTp || '/' || SourceBranch, ',' ORDER BY TxTp, SourceBranch) FROM "
                   "GLGSalesPosting");
    }

    tillprog::TScenario sc;
    // Answers queued in answers are used up first, then defaultAnswer applies. A default of "NO"
    // with one queued "YES" therefore agrees to the close and declines the slip. The requests stay
    // in shown for the test to inspect.
    TDialogAnswerer answerer;
    // Held by pointer because the switch needs the scenario's company, branch and user, which are
    // not known until the test body runs.
    std::unique_ptr<TestSessionSwitch> sessionSwitch;
    // Must stay declared before printer. Members are built in this order and destroyed in reverse,
    // so the capture exists before the scoped printer takes its address and outlives it.
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
};

TEST_F(CloseDay, DeferredDayMovesToHistoryAndPrintsItsSlip)
{
    deferredDay();
    const QString tillsBefore = one("SELECT string_agg(t::text, '|') FROM POSTillMaster t");
    auto f = open();
    ASSERT_EQ(f->edStatus->text(), "Day is Open");
    balance(*f);
    // 2000 opening + 1095 cash - 115 payouts - 900 deposits = 2080. The 300 of credit cards is
    // taken in but is no part of the cash float.
    ASSERT_DOUBLE_EQ(f->edCloseFloat->Amount(), 2080);
    // The one default answers both questions, whether to close and whether to print the slip.
    answerer.defaultAnswer = "YES";
    pressClose(*f);

    // Read in column order: the opening float, cash, cards, payouts, deposits, the closing float
    // 2080, the tills' -5 and the user who closed. The two counts that follow show the day was
    // moved, not copied, since no open row remains.
    EXPECT_EQ(one("SELECT OpenFloat || '/' || Cash || '/' || CreditCards || '/' || Payouts || '/' || Deposits || "
                  "'/' || CloseFloat || '/' || TillsOverUnder || '/' || DTOUser FROM POSCOFConsolidateHist WHERE CO "
                  "= 'C1' AND Branch = 'B1' AND TranDate = '2024/05/02'"),
              "2000/1095/300/115/900/2080/-5/U1");
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFControl"), 0);
    EXPECT_EQ(one("SELECT Branch || '/' || TranDate || '/' || OpenFloat || '/' || Cash || '/' || Payouts || '/' || "
                  "Deposits FROM POSCOFControlHist"),
              "B1/2024/05/02/2000/1095/115/900");
    // Deferred cash-up: the tills are neither checked nor closed.
    EXPECT_EQ(one("SELECT string_agg(t::text, '|') FROM POSTillMaster t"), tillsBefore);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillAudit"), 0);
    // A branch of another type sends no trigger.
    EXPECT_EQ(rows("SELECT count(*) FROM SVRTrig"), 0);
    EXPECT_FALSE(f->isVisible());

    // The slip, asked for after the close: as its expected file, once the
    // time of the close is set aside.
    const TDialogRequest* asked = nullptr;
    // Searches the requests by their text, because the slip question is not the only dialog shown.
    // The pointer refers into answerer.shown and holds only until that list changes.
    for (const TDialogRequest& r : answerer.shown)
        if (r.Fields.value("xMessage").contains("Print Close-of-Day Confirmation ?"))
            asked = &r;
    ASSERT_NE(asked, nullptr);
    ASSERT_EQ(capture.Jobs.size(), 1);
    QByteArray slip = capture.Jobs[0].Data;
    // The time of the close differs on each run, so the stored DTOTime is looked up and swapped
    // for the fixed 18:30:00 in the expected file. The replacement includes the date in front of
    // it, so it hits just that stamp, and it also proves the slip prints the stored time.
    const QByteArray time = one("SELECT DTOTime FROM POSCOFConsolidateHist WHERE TranDate = '2024/05/02'").toLatin1();
    slip.replace("2024/05/02 - " + time, "2024/05/02 - 18:30:00");
    cofslip::expectGolden("eod_balanced", slip);

    // The close posted the day with it: the sales, the returns, the payout
    // and the clearing line with the tills' shortage.
    EXPECT_EQ(journals(), "POSCOG/B1,POSCPC/B1,POSCSH/B1,POSCSR/B1");
    // The exclusive amount and the VAT must add back to the inclusive one: 1304.35 + 195.65 =
    // 1500.
    EXPECT_EQ(one("SELECT TotalExcl || '/' || TotalIncl || '/' || TotalVAT FROM GLGSalesPosting WHERE TxTp = 'POSCSH'"),
              "1304.35/1500/195.65");
    EXPECT_EQ(one("SELECT Cash || '/' || CreditCards || '/' || TillShortage FROM GLGSalesPosting WHERE TxTp = "
                  "'POSCOG'"),
              "1095/300/-5");
}

TEST_F(CloseDay, NonDeferredDayClosesEveryTillInOrder)
{
    nonDeferredDay();
    auto f = open();
    balance(*f);
    ASSERT_DOUBLE_EQ(f->edTillsOverUnder->Amount(), -2);
    answerer.defaultAnswer = "NO";
    answerer.answers = {"YES"};   // close; no slip
    pressClose(*f);
    // A refused close leaves its reason in the status bar, so that text is printed on failure. The
    // test stops here, as the checks below make no sense on an open day.
    ASSERT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 0) << xStatusText[1].toStdString();

    EXPECT_DOUBLE_EQ(one("SELECT TillsOverUnder FROM POSCOFConsolidateHist WHERE Branch = 'B2' AND TranDate = "
                         "'2024/06/03'")
                         .toDouble(),
                     -2);
    // History in till-number order: 01 with its accepted figure, then A1;
    // 02 held only its carried float and gets no history row.
    EXPECT_EQ(one("SELECT string_agg(TillNo || ':' || CashUpDate || ':' || CashUpNo || ':' || Pickups || ':' || "
                  "OverUnder || ':' || Payouts, ',' ORDER BY RecID) FROM POSTillHistory WHERE Branch = 'B2'"),
              "01:2024/06/03:2001:948:-2:50,A1:2024/06/03:0:0:0:0");
    // Till 02 is audited although it gets no history row: an audit line is written for each till,
    // whatever it held. Ordering by RecID checks the order in which the lines were written.
    EXPECT_EQ(one("SELECT string_agg(TillNo || ':' || FunctionCode || ':' || Details, ',' ORDER BY RecID) FROM "
                  "POSTillAudit WHERE Branch = 'B2'"),
              "01:C:EOD Close Tills,02:C:EOD Close Tills,A1:C:EOD Close Tills");
    // The cash-up number, cash, pickups and over/under go back to zero, while 300 stays as the
    // opening float for the next cash-up. The administration till below is reset as well, but
    // stays open and starts from 0.
    EXPECT_EQ(tillMaster("01"), "C/0/300/0/0/0/TILL 01");
    EXPECT_EQ(tillMaster("02"), "C/0/0/0/0/0/TILL 02");
    EXPECT_EQ(tillMaster("A1"), "O/0/0/0/0/0/ADMIN TILL");
    EXPECT_TRUE(capture.Jobs.isEmpty());
    EXPECT_FALSE(f->isVisible());

    // The ledger: one till figure, -2, as the clearing line's shortage; a
    // balanced cash office has no over/under line.
    EXPECT_EQ(one("SELECT Cash || '/' || Cheques || '/' || TillShortage FROM GLGSalesPosting WHERE TxTp = 'POSCOG'"),
              "648/300/-2");
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting WHERE TxTp = 'POSCOU'"), 0);
    // The payout is posted once under its own code, next to the clearing line, and not folded into
    // it.
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting WHERE TxTp = 'POSCPC' AND Reference = 'FUEL'"), 1);
}

TEST_F(CloseDay, YesterdayConsolidatedNextMorningKeepsItsBalancedTills)
{
    // Till 01 balanced up on its day (short by 2), the day consolidated and
    // closed only the next morning.
    nonDeferredDay();
    // Takes back the balanced figures that nonDeferredDay wrote by hand, so that the -2 checked
    // below is worked out by the balancing program from the till's trading and its pickup.
    env.company->exec("UPDATE POSTillMaster SET Status = 'O', UnderOver = 0, Pickups = 0 WHERE CO = 'C1' AND "
                      "Branch = 'B2' AND TillNo = '01'");
    tillprog::TillPrograms t(*env.company, sc.co, sc.branch);
    t.followCashup("01");
    t.tillPickup("01", sc.date, "14:00:00", 948);
    // A shortage does not stop a till from balancing: the result is Balanced and the -2 is kept on
    // the till, where the consolidation later reads it.
    ASSERT_EQ(tbl_BalanceTill("01", false).result, TBalanceResult::Balanced);
    ASSERT_EQ(tillMaster("01"), "B/2001/300/650/948/-2/TILL 01");

    // The figures the day shows on its own date.
    double overUnder = 0, difference = 0;
    {
        // The form lives only inside this block, so it is gone before the business date moves on;
        // the two figures are declared outside to be compared with the next morning's screen.
        auto f = open();
        ASSERT_EQ(f->edTranDate->text(), sc.date);
        overUnder = f->edTillsOverUnder->Amount();
        difference = f->edTenderDifference->Amount();
        ASSERT_DOUBLE_EQ(overUnder, -2);
    }

    env.common->pinBusinessDate("2024/06/04");
    auto f = open();
    ASSERT_EQ(f->edTranDate->text(), "2024/06/04");
    // The screen opens on the business date, 4 June, and Ctrl+Left steps back one day to 3 June,
    // which is still open.
    QTest::keyClick(f.get(), Qt::Key_Left, Qt::ControlModifier);
    ASSERT_EQ(f->edTranDate->text(), sc.date);
    ASSERT_EQ(f->edStatus->text(), "Day is Open");
    // The tills have not been reset yet, so looking back from the next day must give the same
    // figures as on the day itself. A difference here would mean the screen reads the tills by
    // today's date.
    EXPECT_DOUBLE_EQ(f->edTillsOverUnder->Amount(), overUnder);
    EXPECT_DOUBLE_EQ(f->edTenderDifference->Amount(), difference);
    coftest::screenshot(f.get(), "COF220_next_morning");

    balance(*f);
    answerer.defaultAnswer = "NO";
    answerer.answers = {"YES"};   // close; no slip
    pressClose(*f);
    // Limited to 3 June because the screen was also opened on 4 June, and that date is not the one
    // being closed.
    ASSERT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate WHERE TranDate = '2024/06/03'"), 0)
        << xStatusText[1].toStdString();

    // The day's history, the tills' history and the ledger tell one figure.
    const QString tillHistory = one("SELECT SUM(OverUnder) FROM POSTillHistory WHERE CO = 'C1' AND Branch = 'B2' AND "
                                    "CashUpDate = '2024/06/03'");
    // The sum covers both till rows of the day, -2 for till 01 and 0 for the administration till.
    EXPECT_DOUBLE_EQ(tillHistory.toDouble(), -2);
    EXPECT_DOUBLE_EQ(one("SELECT TillsOverUnder FROM POSCOFConsolidateHist WHERE Branch = 'B2' AND TranDate = "
                         "'2024/06/03'")
                         .toDouble(),
                     -2);
    EXPECT_EQ(one("SELECT TillShortage FROM GLGSalesPosting WHERE TxTp = 'POSCOG' AND TranDate = '2024/06/03'"),
              "-2");
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting WHERE TxTp = 'POSCOU'"), 0);
}

TEST_F(CloseDay, TillsClosedByWhatTheyHold)
{
    // Each till's statements by its state: history, reset, audit.
    struct Case {
        const char* name;
        QString status, adminTill, sysLock;
        int cashupNo;
        // Three statements are history, reset and audit, in that order; one is the audit line
        // alone, for a closed till with no cash-up left to record.
        int statements;
        // The quotes are part of the value because it is matched against the SQL text, as in
        // "Status = 'C'".
        const char* resetTo;   // the status of the reset, null when none
    };
    // The lock outranks the administration flag, which outranks the plain close: a force-locked
    // administration till is reset to 'X', not 'O'. For a closed till the cash-up number decides,
    // so number 12 still gets its history and reset, while 0 gets neither.
    const Case cases[] = {
        {"balanced", "B", "N", "N", 11, 3, "'C'"},
        {"closed, no cash-up", "C", "N", "N", 0, 1, nullptr},
        {"closed, still holding a cash-up", "C", "N", "N", 12, 3, "'C'"},
        {"administration till", "O", "Y", "N", 0, 3, "'O'"},
        {"force-locked till", "O", "N", "Y", 13, 3, "'X'"},
        {"force-locked administration till", "O", "Y", "Y", 14, 3, "'X'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is filled by hand and the statements are only inspected, never run, so till
        // states that no scenario holds can be tried.
        TTillRow row;
        row.Set("RecID", "7");
        row.Set("TillNo", "05");
        row.Set("Status", c.status);
        row.Set("AdminTill", c.adminTill);
        row.Set("SysLock", c.sysLock);
        row.Set("CashupNo", QString::number(c.cashupNo));
        row.Set("CloseFloat", "250");
        const QStringList s = ccd_TillStatements("B9", "2024/06/03", {row});
        // Stops the test on a wrong count, before s[0] and s[1] are read by position.
        ASSERT_EQ(s.size(), c.statements);
        EXPECT_TRUE(s.last().contains("POSTillAudit"));
        if (c.resetTo) {
            EXPECT_TRUE(s[0].contains("POSTillHistory"));
            EXPECT_TRUE(s[1].contains("Status = " + QString(c.resetTo))) << s[1].toStdString();
            // Only the reset to 'C' carries the closing float of 250 forward as the next opening
            // float. Tills left open or locked start again from 0, which is why tillMaster shows
            // an opening float of 0 for A1 after a real close.
            EXPECT_TRUE(s[1].contains(QString("OpenFloat = ") + (QString(c.resetTo) == "'C'" ? "'250'" : "'0'")));
        }
    }
}

TEST_F(CloseDay, RefusalsLeaveEveryRowAsItWas)
{
    nonDeferredDay();
    struct Case {
        const char* name;
        std::function<void(TfrmCOF220&)> arrange;
        // Must put back exactly what arrange changed. The cases share one database and one open
        // form, and the day has to close normally after the last of them.
        std::function<void(TfrmCOF220&)> undo;
        const char* status;    // the status-bar message, or
        const char* errorNo;   // the error shown
    };
    // Each case sets either status or errorNo. The first group is turned down by checks that
    // report in the status bar or by an error number; the renamed columns make a read or a write
    // fail on the server without touching a row's contents.
    const Case cases[] = {
        {"closed meanwhile on another workstation",
         [this](TfrmCOF220&) {
             env.company->exec("INSERT INTO POSCOFConsolidateHist (CO, Branch, TranDate) VALUES ('C1', 'B2', "
                               "'2024/06/03')");
         },
         [this](TfrmCOF220&) { env.company->exec("DELETE FROM POSCOFConsolidateHist WHERE TranDate = '2024/06/03'"); }, nullptr,
         "220-16"},
        {"period closed", [this](TfrmCOF220&) { env.company->exec("UPDATE SYSAP SET APOpen = 'N'"); },
         [this](TfrmCOF220&) { env.company->exec("UPDATE SYSAP SET APOpen = 'Y'"); }, "is NOT OPEN", nullptr},
        {"period not active", [this](TfrmCOF220&) { env.company->exec("UPDATE SYSAP SET APActive = 'N'"); },
         [this](TfrmCOF220&) { env.company->exec("UPDATE SYSAP SET APActive = 'Y'"); }, "is NOT ACTIVE", nullptr},
        {"no period", [this](TfrmCOF220&) { env.company->exec("UPDATE SYSAP SET CO = 'XX'"); },
         [this](TfrmCOF220&) { env.company->exec("UPDATE SYSAP SET CO = 'C1'"); }, "NO Corresponding Period", nullptr},
        {"an open cash-office till",
         [this](TfrmCOF220&) { env.company->exec("UPDATE POSCOFTillMst SET Status = 'O'"); },
         [this](TfrmCOF220&) { env.company->exec("UPDATE POSCOFTillMst SET Status = 'C'"); },
         "CASH OFFICE TILLS NOT BALANCED [Deferred Cashup switched Off]", nullptr},
        {"a till still open",
         [this](TfrmCOF220&) { env.company->exec("UPDATE POSTillMaster SET Status = 'O' WHERE TillNo = '01'"); },
         [this](TfrmCOF220&) { env.company->exec("UPDATE POSTillMaster SET Status = 'B' WHERE TillNo = '01'"); },
         "Some Tills are not Balanced [Deferred Cashup switched Off]", nullptr},
        {"the cash-office tills cannot be read",
         [this](TfrmCOF220&) { env.company->exec("ALTER TABLE POSCOFTillMst RENAME COLUMN Status TO StatusOld"); },
         [this](TfrmCOF220&) { env.company->exec("ALTER TABLE POSCOFTillMst RENAME COLUMN StatusOld TO Status"); }, nullptr,
         "220-11"},
        {"the tills cannot be read",
         [this](TfrmCOF220&) { env.company->exec("ALTER TABLE POSTillMaster RENAME COLUMN SysLock TO SysLockOld"); },
         [this](TfrmCOF220&) { env.company->exec("ALTER TABLE POSTillMaster RENAME COLUMN SysLockOld TO SysLock"); }, nullptr,
         "220-12"},
        {"a payout code without its ledger account",
         [this](TfrmCOF220&) { env.company->exec("UPDATE SYSCodeMaster SET GLAccNo = 0 WHERE Code = 'FUEL'"); },
         [this](TfrmCOF220&) { env.company->exec("UPDATE SYSCodeMaster SET GLAccNo = 6100 WHERE Code = 'FUEL'"); },
         "Cannot Close the Day: Payout code 'FUEL' has no ledger account", nullptr},
        {"a statement of the close fails",   // till 01's cash-up is already in the history
         [this](TfrmCOF220&) {
             // This row is the one the close would write for till 01 and cash-up 2001, so the
             // close's own insert is rejected by the server partway through, and what it had
             // already done must be undone.
             env.company->exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashUpNo) VALUES ('C1', "
                               "'B2', '01', '2024/06/03', 2001)");
         },
         [this](TfrmCOF220&) { env.company->exec("DELETE FROM POSTillHistory"); }, nullptr, "999999"},
        {"its ledger lines fail to write",
         [this](TfrmCOF220&) { env.company->exec("ALTER TABLE GLGSalesPosting RENAME COLUMN DocDiscVAT TO Gone"); },
         [this](TfrmCOF220&) { env.company->exec("ALTER TABLE GLGSalesPosting RENAME COLUMN Gone TO DocDiscVAT"); },
         nullptr, "999999"},
    };
    // One form serves all the cases, which also shows that a refusal leaves the screen usable for
    // another attempt.
    auto f = open();
    balance(*f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialogs and the status text are cleared per case, so a message left by the previous
        // refusal cannot satisfy this one.
        answerer.shown.clear();
        answerer.defaultAnswer = "YES";
        xStatusText[1].clear();
        c.arrange(*f);
        // Taken after arrange, since some cases add or change rows in these very tables; only what
        // the close itself does is compared.
        const QString before = snapshot();
        pressClose(*f);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(glgspTranDate.isEmpty());
        EXPECT_TRUE(capture.Jobs.isEmpty());
        if (c.status) {
            EXPECT_TRUE(xStatusText[1].contains(c.status)) << xStatusText[1].toStdString();
            // A refusal told in the status bar must not raise an error dialog as well.
            EXPECT_EQ(answerer.count("ERROR"), 0);
        }
        if (c.errorNo) {
            // Must hold before last() is read. The error then has to be the final dialog, so no
            // slip question may follow a failed close.
            ASSERT_EQ(answerer.count("ERROR"), 1);
            EXPECT_EQ(answerer.last().field("xErrorNo"), c.errorNo);
            if (QString(c.errorNo) == "999999") {   // the server's refusal, in the unit of work
                EXPECT_TRUE(answerer.last().Fields.value("xMessage").contains("SQL Error"));
            }
        }
        c.undo(*f);
    }
    // Saying No to the question leaves it too.
    answerer.shown.clear();
    answerer.defaultAnswer = "NO";
    const QString before = snapshot();
    pressClose(*f);
    // Just the closing question: after a No there is nothing to print, so the slip question does
    // not come up.
    EXPECT_EQ(answerer.shown.size(), 1);
    EXPECT_EQ(snapshot(), before);
    // And then the day closes.
    answerer.defaultAnswer = "YES";
    // The same form now closes the day, which shows both that the undo steps restored the data and
    // that the refusals left no state behind in the screen.
    pressClose(*f);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidateHist WHERE TranDate = '2024/06/03'"), 1);
}

TEST_F(CloseDay, WithoutTheRightF12DoesNothing)
{
    deferredDay();
    xAccessRules.clear();
    auto f = open();
    answerer.defaultAnswer = "YES";
    pressClose(*f);
    // F12 is ignored before the question is even asked, so a Yes waiting in the answerer has no
    // effect.
    EXPECT_TRUE(answerer.shown.isEmpty());
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 1);
}

TEST_F(CloseDay, ATradingBranchOfTypeSSendsOneTrigger)
{
    deferredDay();
    // Replaces the "T" set by the constructor; apart from this the day is the one the first test
    // closes without a trigger.
    xBranchType = "S";
    auto f = open();
    balance(*f);
    answerer.defaultAnswer = "NO";
    answerer.answers = {"YES"};
    pressClose(*f);
    // The rows are joined with commas, so a second trigger would lengthen the text and fail the
    // comparison. The first date is the closed day, carried in StockCode; the second is the
    // creation date, equal to it because the business date is pinned to that day.
    EXPECT_EQ(one("SELECT string_agg(CO || '/' || Branch || '/' || TxTp || '/' || StockCode || '/' || CreateDate || "
                  "'/' || CreateUser, ',') FROM SVRTrig"),
              "C1/B1/POSCOF/2024/05/02/2024/05/02/U1");
}

TEST_F(CloseDay, TwoWorkstationsCloseOneDay)
{
    nonDeferredDay();
    answerer.defaultAnswer = "YES";
    // Both screens are opened and balanced before either closes, so the second one works from a
    // day that has since gone.
    auto first = open();
    auto second = open();
    balance(*first);
    balance(*second);
    // Each workstation's own screen: the buttons, as the keys go to the
    // active window.
    first->btnCloseOfDay->click();
    ASSERT_FALSE(first->isVisible());
    // The second screen still shows the day open: its close is refused.
    answerer.shown.clear();
    const QString before = snapshot();
    second->btnCloseOfDay->click();
    ASSERT_GE(answerer.shown.size(), 1);
    // The refusal is the very first dialog, so the check for a closed day runs before the operator
    // is asked to confirm.
    EXPECT_EQ(answerer.shown[0].field("xErrorNo"), "220-16");
    EXPECT_EQ(answerer.shown[0].Fields.value("xMessage"), "\rDay Already Closed");
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(CloseDay, TheLaterOfTwoClosesAtOnceFindsTheDayGone)
{
    nonDeferredDay();
    auto f = open();
    balance(*f);
    // The input is built by hand and the three steps are called directly, because the other
    // workstation has to act between the plan and the commit, which a key press on the form would
    // not allow.
    TCloseDayInput in;
    in.branch = "B2";
    in.date = "2024/06/03";
    in.deferred = "N";
    in.values.closeFloat = f->edCloseFloat->Amount();
    in.values.tillsOverUnder = -2;
    // Both workstations pass their checks and read the tills.
    ASSERT_FALSE(ccd_Check(in).refused);
    TCloseDayPlan plan = ccd_Prepare(in);
    ASSERT_FALSE(plan.refusal.refused);

    // The other workstation holds the day while it closes it, and commits
    // while this one waits on the lock.
    pqxx::connection other(env.company->conninfo().toStdString());
    pqxx::work tx(other);
    tx.exec("SELECT RecID FROM POSCOFConsolidate WHERE Branch = 'B2' FOR UPDATE");
    // The action runs once a session is found waiting on this connection. It cannot be written
    // after ccd_Commit, because that call does not return until the lock is released. The
    // transaction is left alone here until join has returned.
    testdb::TActWhenBlocked closer(env.company->conninfo(), other.backendpid(), [&] {
        tx.exec("INSERT INTO POSCOFConsolidateHist (CO, Branch, TranDate) VALUES ('C1', 'B2', '2024/06/03')");
        tx.exec("DELETE FROM POSCOFConsolidate WHERE Branch = 'B2'");
        tx.commit();
    });
    // Once the other side commits, the awaited open row no longer exists. The close must take that
    // as AlreadyClosed and write nothing, although its check and its plan were both good when
    // made.
    const TCloseDayOutcome outcome = ccd_Commit(in, plan);
    EXPECT_TRUE(closer.join()) << "the close did not wait for the other's";
    EXPECT_EQ(outcome, TCloseDayOutcome::AlreadyClosed);
    // The single history row is the other workstation's. The till checks below show that this
    // close did not write history, audit or resets for a day it no longer held.
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidateHist WHERE TranDate = '2024/06/03'"), 1);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillHistory WHERE Branch = 'B2'"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillAudit"), 0);
    EXPECT_EQ(tillMaster("01"), "B/2001/300/650/948/-2/TILL 01");
}

// A plan with a setup fault closes nothing, even when its caller goes on to
// the unit of work.
TEST_F(CloseDay, ARefusedPlanClosesNothing)
{
    nonDeferredDay();
    auto f = open();
    balance(*f);
    // Changed before ccd_Prepare, as it is the plan that looks up the payout accounts and records
    // the refusal.
    env.company->exec("UPDATE SYSCodeMaster SET GLAccNo = 0 WHERE Code = 'FUEL'");
    TCloseDayInput in;
    in.branch = "B2";
    in.date = "2024/06/03";
    in.deferred = "N";
    in.values = f->DayValues();
    TCloseDayPlan plan = ccd_Prepare(in);
    EXPECT_TRUE(plan.refusal.status.startsWith("Cannot Close the Day: Payout code 'FUEL' has no ledger account"))
        << plan.refusal.status.toStdString();
    // A refused plan holds no ledger statements, so there is no partial posting that a caller
    // could run by mistake.
    EXPECT_TRUE(plan.ledger.statements.isEmpty());
    const QString before = snapshot();
    TCloseDayRefusal refused;
    // ccd_Commit honours the refusal already in the plan and hands the same text back through its
    // third argument, so a caller that skipped the plan's own refusal still gets the reason.
    EXPECT_EQ(ccd_Commit(in, plan, &refused), TCloseDayOutcome::Refused);
    EXPECT_EQ(refused.status, plan.refusal.status);
    EXPECT_EQ(snapshot(), before);
}

// The close reads the tills once it holds the day, each till row locked: a
// till another workstation is changing is waited for, then either refuses
// the close (no longer balanced) or is closed as that workstation left it.
TEST_F(CloseDay, TheTillsAreReadUnderTheLock)
{
    nonDeferredDay();
    auto f = open();
    balance(*f);
    TCloseDayInput in;
    in.branch = "B2";
    in.date = "2024/06/03";
    in.deferred = "N";
    in.values = f->DayValues();
    // Checked and planned; then another workstation changes till 01 and
    // commits only once the close waits for that till.
    const auto closeWhileTill01Changes = [&](const std::string& change, TCloseDayRefusal* refusal) {
        // The check and the plan both see till 01 still balanced, since the other workstation has
        // not started its change. What the commit does differently must therefore come from
        // reading the tills again.
        EXPECT_FALSE(ccd_Check(in).refused);
        TCloseDayPlan plan = ccd_Prepare(in);
        EXPECT_FALSE(plan.refusal.refused);
        pqxx::connection other(env.company->conninfo().toStdString());
        pqxx::work tx(other);
        // The uncommitted update locks the till row. The commit is held back until the close is
        // waiting on it, which fixes the order of events without any timed pause.
        tx.exec("UPDATE POSTillMaster SET " + change + " WHERE CO = 'C1' AND Branch = 'B2' AND TillNo = '01'");
        testdb::TActWhenBlocked cashUp(env.company->conninfo(), other.backendpid(), [&] { tx.commit(); });
        const TCloseDayOutcome outcome = ccd_Commit(in, plan, refusal);
        EXPECT_TRUE(cashUp.join()) << "the close did not wait for the till";
        return outcome;
    };

    // Till 01 opened again for a cash-up: the close is refused, nothing
    // written, the day still open.
    TCloseDayRefusal refusal;
    // The plan was made with the till at "B", and the close finds "O" once the lock is free. It
    // must refuse with the same message the check before the close gives.
    EXPECT_EQ(closeWhileTill01Changes("Status = 'O'", &refusal), TCloseDayOutcome::Refused);
    EXPECT_EQ(refusal.status, "Some Tills are not Balanced [Deferred Cashup switched Off]");
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate WHERE Branch = 'B2'"), 1);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidateHist WHERE TranDate = '2024/06/03'"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillHistory WHERE Branch = 'B2'"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillAudit"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 0);
    EXPECT_EQ(tillMaster("02"), "C/0/0/0/0/0/TILL 02");
    // Puts back just the status, since the refused close changed nothing else, so the second round
    // starts from the same balanced till.
    env.company->exec("UPDATE POSTillMaster SET Status = 'B' WHERE CO = 'C1' AND Branch = 'B2' AND TillNo = '01'");

    // Till 01's pickups corrected: its history row holds the new figures.
    EXPECT_EQ(closeWhileTill01Changes("Pickups = 950, UnderOver = 0", &refusal), TCloseDayOutcome::Closed);
    EXPECT_EQ(one("SELECT string_agg(TillNo || ':' || Pickups || ':' || OverUnder, ',' ORDER BY RecID) FROM "
                  "POSTillHistory WHERE Branch = 'B2'"),
              "01:950:0,A1:0:0");
    EXPECT_EQ(tillMaster("01"), "C/0/300/0/0/0/TILL 01");
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting WHERE TxTp = 'POSCOG' AND SourceBranch = 'B2'"), 1);
}

TEST_F(CloseDay, HeadOfficeSlipOfTheConsolidatedBranch)
{
    // The steps of enter are repeated here because the session belongs to HO while the scenario's
    // branch is B4; enter would have moved the session onto the scenario's branch.
    sc = tillprog::scenario("head office");
    tillprog::loadScenario(*env.company, "head office");
    env.common->pinBusinessDate(sc.date);
    sessionSwitch = std::make_unique<TestSessionSwitch>(TestSessionChange{.co = sc.co, .branch = "HO", .user = sc.cofUser, .shDEB = "HO", .shGLG = "HO"});
    env.company->exec("INSERT INTO SYSAP (CO, AP, FromDate, ToDate, YearEnd, APActive, APOpen, GLYear) VALUES ('C1', "
                      "1, '2024/01/01', '2024/12/31', 'N', 'Y', 'Y', 2024)");
    xAccessRules << TAccessRule{"COF", 31, "Y", "Close of day"};
    xBranchCategory = "H";
    xBRShortName = "HEAD OFFICE";
    tillprog::loadScenarioDay(*env.company, "head office");
    setParam("BRANCH", 10, "");

    auto f = open();
    // The form works on the consolidated branch and not the session's own. The close, the history
    // and the slip must follow this one.
    ASSERT_EQ(f->sBranch, "B4");
    // Set by hand in place of balance to leave the day out by a known amount: the slip reports
    // 10.00 over, so 1850 would have balanced. ReCalculate then brings the over/under label into
    // line with the amount.
    f->edCloseFloat->SetAmount(1860);
    f->ReCalculate();
    ASSERT_EQ(f->lblOverUnder->text(), "OVER");
    answerer.defaultAnswer = "YES";
    pressClose(*f);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidateHist WHERE Branch = 'B4' AND TranDate = '2024/07/01'"), 1);
    // Guards against the day being filed under the session's branch, HO, instead of B4.
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidateHist WHERE Branch = 'HO'"), 0);
    ASSERT_EQ(capture.Jobs.size(), 1);
    const QByteArray slip = capture.Jobs[0].Data;
    EXPECT_TRUE(slip.contains("BRANCH FOUR")) << slip.toStdString();
    EXPECT_TRUE(slip.contains("Opening Float...........:   1 500.00\r\n"));
    EXPECT_TRUE(slip.contains("Add: ATM Returns........:     300.00\r\n"));
    EXPECT_TRUE(slip.contains("Till is OVER...:      10.00\r\n"));
    // The ledger's over/under line carries the slip's figure.
    EXPECT_EQ(one("SELECT Branch || '/' || Details || '/' || TotalIncl || '/' || Cash FROM GLGSalesPosting WHERE "
                  "TxTp = 'POSCOU' AND SourceBranch = 'B4'"),
              "HO/Management TILL OVER/10/10");

    // The re-print button of the closed day prints the same slip.
    auto again = open();
    ASSERT_EQ(again->edStatus->text(), "Day is Closed");
    // Emptied so that the re-print is job 0. The slip variable is a copy of the first print and
    // stays valid for the comparison.
    capture.Jobs.clear();
    answerer.shown.clear();
    again->btnPrintEODSlip->click();
    ASSERT_EQ(capture.Jobs.size(), 1);
    // Byte for byte the same, the close's time included, so a re-print has to work from what was
    // stored at the close.
    EXPECT_EQ(capture.Jobs[0].Data, slip);
    // Ctrl+E re-prints it too; each asks first, and a No prints nothing.
    QTest::keyClick(again->edTranDate, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(capture.Jobs.size(), 2);
    EXPECT_EQ(capture.Jobs[1].Data, slip);
    answerer.defaultAnswer = "NO";
    again->btnPrintEODSlip->click();
    QTest::keyClick(again->edTranDate, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(capture.Jobs.size(), 2);
    QStringList asked;
    for (const TDialogRequest& r : answerer.shown)
        asked << r.field("xMessage").trimmed();
    // The button and Ctrl+E ask with different words, so the list shows the two pairs in order:
    // first answered Yes, then No. The messages are trimmed because they may carry control
    // characters around the text, like the leading "\r" of "Day Already Closed".
    EXPECT_EQ(asked, (QStringList{"Print Close-of-Day for : 2024/07/01 ?", "Re-Print Slip?",
                                  "Print Close-of-Day for : 2024/07/01 ?", "Re-Print Slip?"}));
}

TEST_F(CloseDay, TheDemoDayCloses)
{
    env.loadDemo();
    // The date is taken from the database server, so it agrees with the demo rows even if the test
    // machine's clock is on another day.
    const QString today = one("SELECT to_char(current_date, 'YYYY/MM/DD')");
    env.common->pinBusinessDate(today);
    // The demo branch cashes up deferred, as the log-in loads it.
    const QString deferred =
        one("SELECT ParamValue FROM SYSParameter WHERE CO = '01' AND Branch = '01' AND ParamNo = 14");
    ASSERT_EQ(deferred, "Y");
    // The session does not pick up the branch's parameters by itself here, so the values are read
    // from the demo company's own rows and set, rather than written out as constants.
    setParam("BRANCH", 14, deferred);
    // and the ledger account of the tills' cash out and in that its ledger
    // posting needs.
    setParam("GLG", 40,
             one("SELECT ParamValue FROM SYSParameter WHERE CO = '01' AND ModCode = 'GLG' AND ParamNo = 40"));
    xAccessRules << TAccessRule{"COF", 31, "Y", "Close of day"};
    auto f = open();
    ASSERT_EQ(f->edStatus->text(), "Day is Open");
    balance(*f);
    answerer.defaultAnswer = "YES";
    pressClose(*f);
    EXPECT_EQ(answerer.count("ERROR"), 0) << xStatusText[1].toStdString();
    // Only the presence of ledger lines is checked, not their amounts, so the demo data can change
    // without breaking this test.
    EXPECT_GT(rows("SELECT count(*) FROM GLGSalesPosting"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidateHist WHERE TranDate = " + vt_Text(today)), 1);
    ASSERT_EQ(capture.Jobs.size(), 1);
    // Balancing filled in the matching closing float, so the slip must report the cash office as
    // balanced and not as over or short.
    EXPECT_TRUE(capture.Jobs[0].Data.contains("  CASH OFFICE TILL BALANCED"));
}

} // namespace
