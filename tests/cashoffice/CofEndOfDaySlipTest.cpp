// The cash office's day-end slip: layouts against their expected files,
// the over/short line, and the slip read from a closed day's rows.
#include "CashOfficeTestSupport.h"
#include "CofSlipGolden.h"
#include "DialogAnswerer.h"
#include "SysPrtCOFEndOfDay.h"
#include "SysSQLBuild.h"
#include "platform/RawPrinter.h"

using namespace qor;
using cofslip::expectGolden;
using coftest::kToday;

namespace {

// The "deferred" day as it closed: balanced.
TCofEndOfDaySlip balancedDay()
{
    // The figures agree with each other: 2000 + 1395 - 300 - 115 - 900 = 2080, the closing float.
    // The over/short, ATM and manager amounts are left at the struct's own defaults. Keep the sum
    // true when changing a figure, as the cases below start from this day.
    TCofEndOfDaySlip s;
    s.branchShortName = "DEFERRED BRANCH";
    s.tranDate = "2024/05/02";
    s.closeTime = "18:30:00";
    s.openFloat = 2000;
    s.totalPickups = 1395;
    s.cardsVouchers = 300;
    s.payouts = 115;
    s.deposits = 900;
    s.closeFloat = 2080;
    return s;
}

TEST(EndOfDaySlipLayout, SlipsMatchTheirExpectedBytes)
{
    expectGolden("eod_balanced", scofeod_Layout(balancedDay()));
    // The "head office" day closed 10.00 over, with every movement line.
    TCofEndOfDaySlip over;
    over.branchShortName = "BRANCH FOUR";
    over.tranDate = "2024/07/01";
    over.closeTime = "17:45:10";
    over.openFloat = 1500;
    over.totalPickups = 2600;
    over.atmReturn = 300;
    over.payouts = 250;
    over.deposits = 1200;
    over.atmReplenish = 1000;
    over.manReplenish = 400;
    over.cardsVouchers = 500;
    over.closeFloat = 1860;
    over.overShort = 10;
    expectGolden("eod_over_movements", scofeod_Layout(over));
    // A short day with a negative figure and a long branch name.
    TCofEndOfDaySlip shortDay = balancedDay();
    // The name, the negative deposit and a difference with seven whole digits and a third decimal
    // push the columns to their limits, so the expected file fixes how the layout fits, signs and
    // rounds them.
    shortDay.branchShortName = "A BRANCH NAME LONGER THAN THE SLIP";
    shortDay.deposits = -12345.5;
    shortDay.overShort = -1234567.891;
    expectGolden("eod_short_negative", scofeod_Layout(shortDay));
}

TEST(EndOfDaySlipLayout, OneOverShortLine)
{
    struct Case {
        double overShort;
        const char* line;
    };
    // A difference of 0.004 either way still counts as balanced, while one cent does not. The sign
    // goes into the wording and the amount is printed without it: -0.01 becomes SHORT with 0.01.
    const Case cases[] = {
        {0, "  CASH OFFICE TILL BALANCED\r\n"},
        {0.004, "  CASH OFFICE TILL BALANCED\r\n"},
        {-0.004, "  CASH OFFICE TILL BALANCED\r\n"},
        {-0.01, "Till is SHORT..:       0.01\r\n"},
        {10, "Till is OVER...:      10.00\r\n"},
        {2500.5, "Till is OVER...:    2500.50\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overShort);
        // The other figures stay those of a balanced day, so the line can follow only overShort.
        // The layout prints the difference it is given and does not work it out from the floats.
        TCofEndOfDaySlip s = balancedDay();
        s.overShort = c.overShort;
        const QByteArray b = scofeod_Layout(s);
        EXPECT_TRUE(b.contains(c.line)) << b.toStdString();
        // The search is case-sensitive, so "TILL BALANCED" does not also count as "Till is ". A
        // sum of 1 therefore means that one of the three wordings is printed, once.
        EXPECT_EQ(b.count("BALANCED") + b.count("Till is "), 1);
    }
}

TEST(EndOfDaySlipLayout, MovementLinesOnlyWhenThereAreMovements)
{
    const QByteArray b = scofeod_Layout(balancedDay());
    // Both ATM labels contain this text, so one check covers the returns and the replenishments.
    // It relies on the branch name not containing it.
    EXPECT_FALSE(b.contains("ATM"));
    EXPECT_FALSE(b.contains("MAN Replenishments"));
    // Figure lines group thousands with a space, unlike the over/short line, which prints 2500.50
    // ungrouped.
    EXPECT_TRUE(b.contains("Opening Float...........:   2 000.00\r\n"));
    // The slip must begin with exactly these 5 bytes and end with the 14 below, so anything
    // printed before or after them fails here.
    EXPECT_TRUE(b.startsWith(QByteArray("\x1b@\x1b!1", 5)));
    EXPECT_TRUE(b.endsWith(QByteArray(" \r\n\x1b\x50\x01\x1bm \r\n\x1bp1", 14)));
}

class StoredDaySlip : public coftest::CashOfficeTest {
protected:
    StoredDaySlip() : printer(&capture)
    {
        xDefaultPrinter = "SLIPS";
        xBRShortName = "HILLCREST";
        // The slip's branch and date are globals. The branch is cleared before and after a test so
        // that one left by another test cannot choose the wrong day.
        scofeodBranch.clear();
    }
    ~StoredDaySlip() override
    {
        xBRShortName.clear();
        scofeodBranch.clear();
    }
    // A closed day of a branch: the amounts by column.
    void closedDay(const QString& branch, const QString& date, const QList<QPair<QString, double>>& amounts)
    {
        // Columns not named in amounts are left out of the INSERT altogether, so a test also shows
        // how the slip reads unset figures: without floats they count as 0.
        TInsertSQL s("POSCOFConsolidateHist");
        s.Add("CO", vt_Text("01"));
        s.Add("Branch", vt_Text(branch));
        s.Add("TranDate", vt_Text(date));
        for (const auto& a : amounts)
            s.Add(a.first, vt_Amount(a.second));
        s.Add("DTOTime", vt_Text("18:30:00"));
        env.company->exec(s.Text());
    }
    QByteArray print(const QString& date)
    {
        // Clearing the jobs first means that the result belongs to this call. An empty result
        // means nothing was printed; otherwise it is the first job.
        capture.Jobs.clear();
        scofeodTranDate = date;
        scofeod_PrintPayOutSlip();
        return capture.Jobs.isEmpty() ? QByteArray() : capture.Jobs[0].Data;
    }
    // Declared before printer, which is given its address, so it is constructed first and
    // destroyed last.
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
    TDialogAnswerer answers;
};

TEST_F(StoredDaySlip, TheDayAsItClosedWithItsPayouts)
{
    // The pickups line adds cash, cards and the extra tender: 2000 + 500 + 100 = 2600.
    closedDay("01", kToday,
              {{"OpenFloat", 1500}, {"Cash", 2000}, {"CreditCards", 500}, {"Tender1Amount", 100}, {"Payouts", 250},
               {"Deposits", 1200}, {"CloseFloat", 1860}});
    // Two replenishments of the same type, to show that the slip adds them up: 600 + 400 = 1000.
    tills.cofPayout("C1", kToday, "11:20:00", "P403", "ATMPAY", "", 600, 0, "ATM");
    tills.cofPayout("C1", kToday, "11:21:00", "P404", "ATMPAY", "", 400, 0, "ATM");
    tills.cofPayout("C1", kToday, "11:30:00", "P405", "ATMRTN", "", 300, 0, "ATM");
    tills.cofPayout("C1", kToday, "11:40:00", "P406", "MANRTN", "", 400, 0, "MANAGER");
    // Another day's payout is not this day's.
    tills.cofPayout("C1", "2024/06/13", "11:40:00", "P300", "MANRTN", "", 999, 0, "MANAGER");
    const QByteArray b = print(kToday);
    ASSERT_FALSE(b.isEmpty());
    EXPECT_TRUE(answers.shown.isEmpty());
    EXPECT_TRUE(b.contains("HILLCREST"));
    EXPECT_TRUE(b.contains("Date/Time   : 2024/06/14 - 18:30:00\r\n"));
    EXPECT_TRUE(b.contains("Add: PickUps............:   2 600.00\r\n"));
    EXPECT_TRUE(b.contains("Add: ATM Returns........:     300.00\r\n"));
    EXPECT_TRUE(b.contains("Less: ATM Replenishments:   1 000.00\r\n"));
    EXPECT_TRUE(b.contains("Less: MAN Replenishments:     400.00\r\n"));
    EXPECT_TRUE(b.contains("Less: Cards/Vouchers....:     500.00\r\n"));
    EXPECT_TRUE(b.contains("Till is OVER...:      10.00\r\n")) << b.toStdString();
}

TEST_F(StoredDaySlip, ACardLikeExtraTenderIsNotCash)
{
    env.company->exec("INSERT INTO SYSTender (CO, TenderType, TenderDesc, TenderForm) VALUES "
                      "('01', 'T1', 'LOYALTY CARD', 'CR'), ('01', 'T2', 'STORE CARD', '')");
    // With no floats stored, the expected cash is the cash-like pickups less the 100 deposited.
    // Counting the tender gives 150 - 100 = 50 against a closing float of 0, so short by 50;
    // leaving it out gives 100 - 100 = 0, balanced.
    closedDay("01", kToday, {{"Cash", 100}, {"Tender1Amount", 50}, {"Deposits", 100}});
    struct Case {
        const char* type;
        const char* line;
    };
    const Case cases[] = {
        {"T1", "  CASH OFFICE TILL BALANCED\r\n"},   // card-like: not in the cash total
        {"T2", "Till is SHORT..:      50.00\r\n"},   // no form: cash-like
        {"ZZ", "Till is SHORT..:      50.00\r\n"},   // no description: cash-like
        {"", "Till is SHORT..:      50.00\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Only the parameter changes between cases; the stored day stays the same. The pickups
        // line therefore remains 150.00 while the over/short line moves.
        setParam("BRANCH", 10, c.type);
        const QByteArray b = print(kToday);
        EXPECT_TRUE(b.contains("Add: PickUps............:     150.00\r\n"));
        EXPECT_TRUE(b.contains(c.line)) << b.toStdString();
    }
}

TEST_F(StoredDaySlip, TheConsolidatedBranchNotTheSessions)
{
    env.company->exec("INSERT INTO SYSBranch (CO, Branch, BRName, ShortName) VALUES ('01', 'B4', 'BRANCH FOUR', "
                      "'FOUR')");
    // Both branches closed the same date with different floats, so the opening float on the slip
    // tells which row was read.
    closedDay("01", kToday, {{"OpenFloat", 100}, {"CloseFloat", 100}});
    closedDay("B4", kToday, {{"OpenFloat", 700}, {"CloseFloat", 700}});
    scofeodBranch = "B4";
    QByteArray b = print(kToday);
    EXPECT_TRUE(b.contains("Opening Float...........:     700.00\r\n")) << b.toStdString();
    EXPECT_TRUE(b.contains("FOUR"));
    EXPECT_FALSE(b.contains("HILLCREST"));
    // Blank: the session's own branch.
    scofeodBranch.clear();
    b = print(kToday);
    EXPECT_TRUE(b.contains("Opening Float...........:     100.00\r\n"));
    EXPECT_TRUE(b.contains("HILLCREST"));
}

TEST_F(StoredDaySlip, FailuresAndMissingDays)
{
    closedDay("01", kToday, {{"OpenFloat", 100}, {"CloseFloat", 100}});
    // No closed day: reported, nothing printed.
    EXPECT_TRUE(print("2024/06/13").isEmpty());
    // The count is of dialogs since the last clear, which is why the list is emptied before the
    // next two steps.
    ASSERT_EQ(answers.count("ERROR"), 1);
    EXPECT_EQ(answers.last().field("xErrorNo"), "99999");
    EXPECT_EQ(answers.last().field("xMessage"), "\rSystem Error : PayOut Record not Found");

    // The payouts cannot be read: reported, and the slip prints with sums of 0.
    answers.shown.clear();
    // Renaming a column makes the payouts query fail while the day's row can still be read. The
    // floats are equal, so with movement sums of 0 the slip comes out balanced.
    env.company->exec("ALTER TABLE POSCOFPayOuts RENAME COLUMN GLAcNo TO GLAcNoOld");
    QByteArray b = print(kToday);
    EXPECT_FALSE(b.isEmpty());
    ASSERT_EQ(answers.count("ERROR"), 1);
    EXPECT_EQ(answers.last().field("xErrorNo"), "220-10");
    EXPECT_TRUE(answers.last().field("xMessage").contains("SQL Error on Table: POSCOFPayOuts :-\r"));
    EXPECT_TRUE(b.contains("  CASH OFFICE TILL BALANCED"));

    // The day cannot be read: reported, nothing printed.
    answers.shown.clear();
    // The first renamed column is not put back, so both tables are now unreadable. This step has
    // to come last, because the one above needs a readable day.
    env.company->exec("ALTER TABLE POSCOFConsolidateHist RENAME COLUMN TranDate TO TranDateOld");
    EXPECT_TRUE(print(kToday).isEmpty());
    EXPECT_EQ(answers.count("ERROR"), 2);
    EXPECT_EQ(answers.last().field("xErrorNo"), "999999");
    EXPECT_TRUE(answers.last().field("xMessage").contains("POSCOFConsolidateHist"));
}

} // namespace
