// The day's ledger posting run: the journal lines of whole scenario days
// (deferred, non-deferred, head office), what a repeated run writes, the
// period check, the payout and cash-office rules, and two runs of one day
// at the same moment.
#include "LedgerTestSupport.h"
#include "LockWait.h"

#include <pqxx/pqxx>

#include <functional>

using namespace qor;

namespace {

using ledgertest::LedgerTest;
using ledgertest::THist;
using ledgertest::kDay;

class LedgerRun : public LedgerTest {};

// ---------------------------------------------------------------- scenario days

TEST_F(LedgerRun, DeferredDayPostsEachLineOnce)
{
    deferredDay();
    env.common->exec("INSERT INTO vcSysTxTp (Suite, TxTp, TxTpDesc) VALUES ('CORVANE', 'POSCSH', 'CASH SALES')");

    ASSERT_TRUE(run("2024/05/02")) << glgspErrorMsg.toStdString();
    EXPECT_EQ(glgspExistsCount, 0);
    EXPECT_EQ(glgspAP, 5);
    EXPECT_EQ(journals(), QStringList({"POSCOG/B1", "POSCPC/B1", "POSCSH/B1", "POSCSR/B1"}));
    EXPECT_EQ(line("POSCSH", "Branch, Details, TotalExcl, TotalIncl, TotalVAT, TotalCost, Cash, CreditCards, AP, Posted"),
              "B1/CASH SALES/1304.35/1500/195.65/900/1200/300/5/N");
    EXPECT_EQ(line("POSCSR", "TotalExcl, TotalIncl, TotalVAT, TotalCost, Cash"), "86.96/100/13.04/60/100");
    EXPECT_EQ(line("POSCPC", "Details, TotalExcl, TotalIncl, TotalVAT, Cash, Reference, ContraGL, RefNo2, RefNo3, "
                             "RefNo4, AP"),
              "CLEANING/100/115/15/115/CLEAN/4100/CLEANER /P001/MANPAY/5");
    EXPECT_EQ(line("POSCOG", "Details, Cash, Cheques, CreditCards, Vouchers, TillShortage, TotalIncl, DTOUser, DTOMacID"),
              "CASHUP CLEARING ACC.POSTING/1095/0/300/0/-5/0/U1/TEST-PC");

    // A second run finds every line and writes nothing.
    EXPECT_FALSE(run("2024/05/02"));
    EXPECT_EQ(glgspErrorMsg, "Some Txan.Types were already posted ");
    EXPECT_EQ(glgspExistsCount, 4);
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 4);
}

TEST_F(LedgerRun, NonDeferredDayAddsWhatAnEarlierRunLeftOut)
{
    enter("non-deferred", "R");
    env.company->exec("UPDATE POSTillMaster SET Status = 'O', CashupNo = 2001 WHERE CO = 'C1' AND Branch = 'B2' AND "
                      "TillNo = '01'");
    tillprog::loadScenarioDay(*env.company, "non-deferred");
    scenarioTills().payoutCode("FUEL", "FUEL AND OIL", "N", 6100);
    hist({.branch = "B2", .open = 1000, .cash = 648, .cheques = 300, .deposits = 900, .close = 1048,
          .tillsOverUnder = -2});

    // At a branch that is not a trading branch the debtor payment stays out.
    ASSERT_TRUE(run("2024/06/03")) << glgspErrorMsg.toStdString();
    EXPECT_EQ(journals(), QStringList({"POSCOG/B2", "POSCPC/B2", "POSCSH/B2"}));
    EXPECT_EQ(line("POSCSH", "Cash, Cheques, TotalIncl"), "500/300/800");
    EXPECT_EQ(line("POSCPC", "Details, TotalIncl, Cash, Reference, ContraGL, RefNo4"), "FUEL AND OIL/50/50/FUEL/6100/6000");
    EXPECT_EQ(line("POSCOG", "Cash, Cheques, TillShortage"), "648/300/-2");

    // At a trading branch the next run adds it: partial success is success.
    xBranchCategory = "T";
    ASSERT_TRUE(run("2024/06/03")) << glgspErrorMsg.toStdString();
    EXPECT_EQ(glgspExistsCount, 3);
    EXPECT_TRUE(glgspErrorMsg.isEmpty());
    EXPECT_EQ(journals(), QStringList({"DEBPMT/B2", "POSCOG/B2", "POSCPC/B2", "POSCSH/B2"}));
    EXPECT_EQ(line("DEBPMT", "Cash, TotalIncl"), "200/200");
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting WHERE TxTp = 'POSCOU'"), 0);
}

TEST_F(LedgerRun, HeadOfficePostsTheBranchWithTheScreensOverShort)
{
    headOfficeDay();
    // Another branch's lines of the day do not hide this branch's.
    env.company->exec("INSERT INTO GLGSalesPosting (CO, Branch, SourceBranch, TranDate, TxTp, Posted) VALUES "
                      "('C1', 'HO', 'B5', '2024/07/01', 'POSCOU', 'N'), ('C1', 'HO', 'B5', '2024/07/01', 'POSCOG', 'N')");

    ASSERT_TRUE(run("2024/07/01")) << glgspErrorMsg.toStdString();
    EXPECT_EQ(glgspExistsCount, 0);
    // The figure of the consolidation screen and the slip: the extra tender
    // of a blank form counts as cash, and debtor refunds as payouts.
    EXPECT_EQ(line("POSCOU", "Branch, SourceBranch, Details, TotalExcl, TotalIncl, Cash", "SourceBranch = 'B4'"),
              "HO/B4/Management TILL OVER/10/10/10");
    EXPECT_EQ(line("POSCPC", "TotalExcl, TotalVAT, TotalIncl, ContraGL, RefNo1, RefNo3, RefNo4", "RefNo3 = 'P401'"),
              "173.91/26.09/200/4200//P401/MANPAY");
    EXPECT_EQ(line("POSCOG", "Cash, CreditCards, TenderAmount1", "SourceBranch = 'B4'"), "2000/500/100");
    // Every other movement of the cash office has its own line too.
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting WHERE TxTp = 'POSCPC' AND SourceBranch = 'B4'"), 5);
}

// ---------------------------------------------------------------- refusals before anything is read

TEST_F(LedgerRun, ADateOutsideAnOpenPeriodWritesNothing)
{
    deferredDay();
    env.company->exec("INSERT INTO SYSAP (CO, AP, FromDate, ToDate, APActive, APOpen, GLYear) VALUES "
                      "('C1', 6, '2024/06/01', '2024/06/30', 'Y', 'N', 2024), "
                      "('C1', 7, '2024/07/01', '2024/07/31', 'N', 'Y', 2024)");
    const struct {
        const char* name;
        QString date, message;
    } cases[] = {
        {"no date", "  ", "No Transaction Date"},
        {"no period", "2024/08/02", "No Period Found"},
        {"a closed period", "2024/06/02",
         "[SysLoadData.sld_ValidAP] Accounting Period for : 2024/06/02 is NOT OPEN "},
        {"an inactive period", "2024/07/02",
         "[SysLoadData.sld_ValidAP] Accounting Period for : 2024/07/02 is NOT ACTIVE "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The day's rows moved to the date tried.
        for (const char* t : {"DOCHeader SET TranDate", "POSCOFPayOuts SET PayDate", "POSCOFConsolidateHist SET TranDate"})
            env.company->exec("UPDATE " + QString::fromLatin1(t) + " = " + vt_Text(c.date));
        EXPECT_FALSE(run(c.date));
        EXPECT_EQ(glgspErrorMsg, c.message);
        EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 0);
    }
}

// ---------------------------------------------------------------- payouts and the cash office's lines

TEST_F(LedgerRun, PayoutLines)
{
    smallBranch();
    tills.payoutCode("STAT", "STATIONERY", "Y", 4200);
    // Cash-office payouts: a purchase gets no line; two of one code without
    // a document number both get one.
    tills.cofPayout("C1", kDay, "09:00:00", "C-1", "MANPAY", "PURCH", 40, 0, "SHOP");
    tills.cofPayout("C1", kDay, "09:10:00", "", "MANPAY", "STAT", 20, 0, "PAPER");
    tills.cofPayout("C1", kDay, "09:20:00", "", "MANPAY", "STAT", 30, 0, "INK");
    tills.cofPayout("C1", kDay, "09:30:00", "C-4", "MANPAY", "NOCODE", 12.5, 0, "O'BRIEN");
    // Till payouts: a purchase does get a line; a debtor refund and a
    // creditor payment go into the clearing cash instead; cash-out takes
    // the account of GLG parameter 40 and its own details.
    tills.till({.tillNo = "05", .name = "TILL 05", .status = "O", .cashupNo = 501});
    tills.tillPayout("05", kDay, "10:00:00", "POSDBP", "PURCH", 60);
    tills.tillPayout("05", kDay, "10:10:00", "POSDBP", "DEBPAY", 100);
    tills.tillPayout("05", kDay, "10:20:00", "POSDBP", "CRDPMC", 25);
    env.company->exec("UPDATE POSPayOuts SET GLAcNo = 'SUPPAY' WHERE PayoutCode = 'CRDPMC'");
    tills.tillPayout("05", kDay, "10:30:00", "POSDBP", "CSH", 70);
    env.company->exec("UPDATE POSPayOuts SET GLAcNo = 'CASHOUT', Details = 'CASH BACK' WHERE PayoutCode = 'CSH'");
    setParam("GLG", 40, "7300");
    setParam("GLG", 39, "Y");
    hist({.branch = "01", .cash = 1000, .deposits = 1000});

    // Two payouts whose codes are not set up: no line without its ledger
    // account, so nothing at all.
    EXPECT_FALSE(run(kDay));
    EXPECT_EQ(glgspErrorMsg.split('\r'),
              QStringList({"Payout code 'NOCODE' (payout C-4 of branch 01) is not set up - payout codes are kept in "
                           "the code table under type POSCPC",
                           "Payout code 'PURCH' (payout 05-10:00:00 of branch 01) is not set up - payout codes are "
                           "kept in the code table under type POSCPC"}));
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 0);

    tills.payoutCode("NOCODE", "SUNDRY", "N", 4300);
    tills.payoutCode("PURCH", "PURCHASES", "N", 5000);
    ASSERT_TRUE(run(kDay)) << glgspErrorMsg.toStdString();
    EXPECT_EQ(env.company->scalar("SELECT string_agg(concat_ws('/', Reference, RefNo3, Details, ContraGL, Cash, RefNo2), "
                                  "';' ORDER BY RecID) FROM GLGSalesPosting WHERE TxTp = 'POSCPC'"),
              "STAT//STATIONERY/4200/20/PAPER ;STAT//STATIONERY/4200/30/INK ;NOCODE/C-4/SUNDRY/4300/12.5/O'BRIEN ;"
              "PURCH/05-10:00:00/PURCHASES/5000/60/ ;CSH/05-10:30:00/CASH BACK/7300/70/ CASH BACK");
    EXPECT_EQ(line("POSCOG", "Cash"), "1125");

    // A later run skips them all: a blank document number leaves that filter out.
    EXPECT_FALSE(run(kDay));
    EXPECT_EQ(glgspExistsCount, 6);
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 6);
}

TEST_F(LedgerRun, AnAccountThatIsNotANumberStopsTheRunBeforeAnyWrite)
{
    smallBranch();
    tills.till({.tillNo = "05", .name = "TILL 05", .status = "O", .cashupNo = 501});
    tills.tillPayout("05", kDay, "10:30:00", "POSDBP", "CSH", 70);
    env.company->exec("UPDATE POSPayOuts SET GLAcNo = 'CASHIN'");
    setParam("GLG", 40, "73A");
    EXPECT_FALSE(run(kDay));
    EXPECT_TRUE(glgspErrorMsg.contains("73A")) << glgspErrorMsg.toStdString();
    EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 0);
}

// A line without its ledger account is a fault of the posting's plan: the
// day's run and the payouts button both refuse, naming what to set up, and
// write nothing.
TEST_F(LedgerRun, ALineWithoutItsLedgerAccountWritesNothingOnEitherRoad)
{
    smallBranch();
    tills.till({.tillNo = "05", .name = "TILL 05", .status = "O", .cashupNo = 501});
    hist({.branch = "01", .cash = 1000, .deposits = 1000});
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString fault;
        bool button;   // a management payout: its button refuses it too
    } cases[] = {
        {"a payout code whose ledger account is 0",
         [this] {
             tills.payoutCode("STAT", "STATIONERY", "Y", 0);
             tills.cofPayout("C1", kDay, "09:10:00", "C-2", "MANPAY", "STAT", 20, 0, "PAPER");
         },
         "Payout code 'STAT' has no ledger account - set its GL account in the code table under type POSCPC", true},
        {"a payout code not set up",
         [this] { tills.cofPayout("C1", kDay, "09:10:00", "C-3", "MANPAY", "GONE", 20, 0, "PAPER"); },
         "Payout code 'GONE' (payout C-3 of branch 01) is not set up - payout codes are kept in the code table "
         "under type POSCPC",
         true},
        {"a payout without a code",
         [this] { tills.cofPayout("C1", kDay, "09:10:00", "C-4", "MANPAY", "", 20, 0, "PAPER"); },
         "Management payout C-4 of branch 01 has no payout code - its ledger account comes from its payout code",
         true},
        {"a till's cash-out with GLG parameter 40 at 0",
         [this] {
             tills.tillPayout("05", kDay, "10:30:00", "POSDBP", "CSH", 70);
             env.company->exec("UPDATE POSPayOuts SET GLAcNo = 'CASHOUT'");
             setParam("GLG", 40, "0");
         },
         "GLG parameter 40 is '0', not an account number - the ledger account of the tills' cash-out and cash-in "
         "payouts is set in the ledger (GLG) parameters",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.company->exec("DELETE FROM POSCOFPayOuts");
        env.company->exec("DELETE FROM POSPayOuts");
        env.company->exec("DELETE FROM SYSCodeMaster WHERE CodeType = 'POSCPC'");
        c.arrange();
        EXPECT_FALSE(run(kDay));
        EXPECT_EQ(glgspErrorMsg, c.fault);
        EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 0);
        if (!c.button)
            continue;
        QString error;
        const QList<TGlgPayout> payouts = glgsp_ManagementPayouts("01", kDay, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(payouts.size(), 1);
        const TGlgButtonResult r = glgsp_PostPayouts("01", kDay, 6, payouts);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.errors.isEmpty());
        EXPECT_EQ(r.refusal, "Cannot Post the Payouts: " + c.fault);
        EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting"), 0);
    }
}

TEST_F(LedgerRun, CashOfficeLinesPerBranch)
{
    smallBranch();
    const struct {
        const char* name;
        THist day;
        const char* params;   // GLG 37, 38, 39; a fourth "*": the caller skips the cash office's lines
        QStringList lines;
        QString overUnder;
    } cases[] = {
        {"over", {.branch = "01", .open = 1000, .cash = 400, .cheques = 50, .deposits = 500, .close = 1000}, "NNN",
         {"POSCOG/01", "POSCOG/02", "POSCOU/01"}, "Management TILL OVER/50/50/50"},
        {"under", {.branch = "01", .open = 1000, .cash = 600, .cheques = 50, .deposits = 500, .close = 1000}, "NNN",
         {"POSCOG/01", "POSCOG/02", "POSCOU/01"}, "Management TILL UNDER/-150/-150/-150"},
        {"balanced, with transfers",
         {.branch = "01", .open = 1000, .cash = 450, .transfers = 80, .deposits = 450, .close = 1000}, "NNN",
         {"POSCOG/01", "POSCOG/02", "POSGTR/01"}, ""},
        {"nothing tendered: the next branch is still posted",
         {.branch = "01", .open = 1000, .transfers = 80, .close = 1200}, "NNN", {"POSCOG/02"}, ""},
        {"the three switches",
         {.branch = "01", .open = 1000, .cash = 400, .transfers = 80, .deposits = 500, .close = 1000}, "YYY", {}, ""},
        {"left out by the caller",
         {.branch = "01", .open = 1000, .cash = 400, .transfers = 80, .deposits = 500, .close = 1000}, "NNN*", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.company->exec("DELETE FROM GLGSalesPosting");
        env.company->exec("DELETE FROM POSCOFConsolidateHist");
        hist(c.day);
        // A balanced branch: only its clearing line.
        hist({.branch = "02", .cash = 10, .close = 10});
        for (int n = 0; n < 3; ++n)
            setParam("GLG", 37 + n, QString(QChar::fromLatin1(c.params[n])));
        EXPECT_TRUE(run(kDay, c.params[3] == '*' ? "Y" : "N")) << glgspErrorMsg.toStdString();
        EXPECT_EQ(journals(), c.lines);
        if (!c.overUnder.isEmpty())
            EXPECT_EQ(line("POSCOU", "Details, TotalExcl, TotalIncl, Cash"), c.overUnder);
        if (c.lines.contains("POSGTR/01"))
            EXPECT_EQ(line("POSGTR", "Details, TotalExcl, TotalIncl, Cash"), "TRANSFERS IN/80/80/0");
    }
}

TEST_F(LedgerRun, JournalsExistPerSourceBranchAndPayout)
{
    smallBranch();
    env.company->exec("INSERT INTO GLGSalesPosting (CO, Branch, SourceBranch, TranDate, TxTp, Reference, RefNo3, "
                      "Posted) VALUES ('01', 'HO', '01', '2024/06/14', 'POSCPC', 'STAT', 'P1', 'N'), "
                      "('01', 'HO', '02', '2024/06/14', 'POSCOU', '', '', 'N'), "
                      "('02', 'HO', '01', '2024/06/14', 'POSCOG', '', '', 'N')");
    glgspTranDate = kDay;
    const struct {
        const char *txTp, *reference, *refNo3, *source;
        bool exists;
    } cases[] = {
        {"POSCPC", "STAT", "P1", "01", true},
        {"POSCPC", "STAT", "", "01", true},
        {"POSCPC", " ", " ", "01", true},
        {"POSCPC", "STAT", "P2", "01", false},
        {"POSCPC", "FUEL", "P1", "01", false},
        {"POSCPC", "STAT", "P1", "02", false},
        {"POSCOU", "", "", "02", true},
        {"POSCOU", "", "", "01", false},   // the ledger branch is not the test
        {"POSCOG", "", "", "01", false},   // another company's
    };
    glgspExistsCount = 0;
    int found = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.txTp) + "/" + c.reference + "/" + c.refNo3 + "/" + c.source);
        EXPECT_EQ(glgsp_JournalsExists(c.txTp, c.reference, c.refNo3, c.source), c.exists);
        found += c.exists;
    }
    EXPECT_EQ(glgspExistsCount, found);
}

// ---------------------------------------------------------------- two workstations

// Another workstation's run holds the day while this one starts: this one
// waits, then finds the line the other wrote and posts only the rest.
TEST_F(LedgerRun, TwoRunsAtOnceWriteEachLineOnce)
{
    deferredDay();
    pqxx::connection other(env.company->conninfo().toStdString());
    pqxx::nontransaction(other).exec("SELECT pg_advisory_lock(hashtext('GLGSalesPosting'), hashtext('C1|2024/05/02'))");
    testdb::TActWhenBlocked workstation(env.company->conninfo(), other.backendpid(), [&] {
        pqxx::work tx(other);
        tx.exec("INSERT INTO GLGSalesPosting (CO, Branch, SourceBranch, TranDate, TxTp, Posted, AP) VALUES "
                "('C1', 'B1', 'B1', '2024/05/02', 'POSCSH', 'N', 5)");
        tx.commit();
        pqxx::nontransaction(other).exec(
            "SELECT pg_advisory_unlock(hashtext('GLGSalesPosting'), hashtext('C1|2024/05/02'))");
    });
    const bool posted = run("2024/05/02");
    EXPECT_TRUE(workstation.join()) << "the run did not wait for the other workstation";
    EXPECT_TRUE(posted) << glgspErrorMsg.toStdString();
    EXPECT_EQ(glgspExistsCount, 1);
    EXPECT_EQ(journals(), QStringList({"POSCOG/B1", "POSCPC/B1", "POSCSH/B1", "POSCSR/B1"}));
    // The lock is given back: another session takes it at once.
    EXPECT_TRUE(pqxx::nontransaction(other)
                    .exec("SELECT pg_try_advisory_lock(hashtext('GLGSalesPosting'), hashtext('C1|2024/05/02'))")[0][0]
                    .as<bool>());
}

} // namespace
