// Branch sales statistics: the shared statistics rules, the SQL rounding
// function against the rounding routine, the grouped day-and-branch read
// against one read per day and branch, the branch day reads, and the daily
// statistics by item with their ratios.
#include "SalesStatsTestSupport.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSalesStats.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qor;
using namespace ssttest;

namespace {

// ------------------------------------------------------------ pure rules

TEST(SalesStatsRules, PercentIsNotWorkedOutWhenEitherSideIsZero)
{
    // A zero on either side gives no percentage: the function answers false, the number falls back
    // to 0 and the text is empty. A negative base is worked out as usual, so 10 on -50 is -20.
    const struct {
        double part, base;
        bool worked;
        double value;
        const char* text;
    } cases[] = {
        {25, 125, true, 20, "20.00"},
        {12.3456, 100, true, 12.3456, "12.35"},
        {1, 3, true, 100.0 / 3, "33.33"},
        {-10, 50, true, -20, "-20.00"},
        {10, -50, true, -20, "-20.00"},
        {123456, 10, true, 1234560, "1 234 560.00"},
        {0, 100, false, 0, ""},
        {10, 0, false, 0, ""},
        {0, 0, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << " / " << c.base);
        double v = -1;
        EXPECT_EQ(sst_Percent(c.part, c.base, &v), c.worked);
        // The number keeps its full precision and only the text is rounded: 12.3456 on 100 stays
        // 12.3456 here but reads "12.35".
        EXPECT_DOUBLE_EQ(sst_PercentOr0(c.part, c.base), c.value);
        EXPECT_EQ(sst_PercentText(c.part, c.base), c.text);
    }
}

TEST(SalesStatsRules, FiguresMasksCellsAndAverages)
{
    // Exact halves go to the even digit, so -1234567.125 ends in .12. 2.675 counts as a half as
    // well and gives 2.68, although its double lies slightly below. -0.001 shows no minus sign,
    // and a figure that is not allowed is masked even when it is zero.
    const struct {
        double value;
        bool allowed;
        const char* text;
    } figures[] = {
        {1234.5, true, "1 234.50"}, {-0.001, true, "0.00"}, {2.675, true, "2.68"},
        {-1234567.125, true, "-1 234 567.12"}, {1234.5, false, "**.**"}, {0, false, "**.**"},
    };
    for (const auto& c : figures) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(sst_Figure(c.value, c.allowed), c.text);
    }

    // Reads figures back from cell text, so the spaces between thousands must be dropped. Qt's own
    // conversion accepts "nan" and "inf" as numbers; they have to become 0 like any other text, or
    // one such cell would spoil every sum it enters.
    const struct {
        const char* text;
        double value;
    } cells[] = {
        {"1 234.50", 1234.5}, {"-1 234 567.12", -1234567.12}, {"", 0}, {"  ", 0}, {"abc", 0}, {"12", 12},
        {"0.1", 0.1}, {"nan", 0}, {"inf", 0},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(sst_CellNumber(c.text), c.value);
    }

    // The average is rounded to two decimals with halves to the even digit: 0.25 / 2 is 0.125 and
    // gives 0.12, while 0.75 / 2 is 0.375 and gives 0.38. No slips gives 0.
    const struct {
        double amount, slips, average;
    } averages[] = {
        {100, 3, 33.33}, {0.25, 2, 0.12}, {0.75, 2, 0.38}, {-100, 3, -33.33}, {0, 5, 0}, {5, 0, 0},
    };
    for (const auto& c : averages) {
        SCOPED_TRACE(testing::Message() << c.amount << " / " << c.slips);
        EXPECT_DOUBLE_EQ(sst_AveragePerSlip(c.amount, c.slips), c.average);
    }
}

// The day rows are built from the calendar and the branch list, and the totals are only looked up
// for each pair. A pair without totals still gets a row of zeros.
TEST(SalesStatsRules, DayRowsCoverEveryDayAndBranchWithZeroRows)
{
    const QList<TStatsBranch> b = {{"01", "Alpha"}, {"03", "Charlie"}};
    QHash<QString, TDayBranchTotals> totals;
    TDayBranchTotals t;
    t.SalesExcl = 10;
    t.Slips = 2;
    // The entry is found by its key alone. The value itself has no date, branch or name, so the
    // rows must take those from the day and the branch list.
    totals.insert(sst_DayBranchKey("2024/02/29", "03"), t);
    // The ranges cross the leap day of 2024 and the end of the year. A branch that is not in the
    // list and a reversed range both give no rows and no error.
    const struct {
        const char* from;
        const char* to;
        const char* branch;
        QStringList rows;
    } cases[] = {
        {"2024/02/28", "2024/03/01", "*ALL*",
         {"2024/02/28 01", "2024/02/28 03", "2024/02/29 01", "2024/02/29 03", "2024/03/01 01", "2024/03/01 03"}},
        {"2024/02/28", "2024/03/01", "03", {"2024/02/28 03", "2024/02/29 03", "2024/03/01 03"}},
        {"2024/02/28", "2024/03/01", "77", {}},
        {"2024/12/31", "2024/12/31", "*ALL*", {"2024/12/31 01", "2024/12/31 03"}},
        {"2024/03/02", "2024/03/01", "*ALL*", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.branch);
        const QList<TDayBranchTotals> rows = sst_DayRows({c.from, c.to, c.branch, "*ALL*"}, b, totals);
        QStringList got;
        for (const TDayBranchTotals& r : rows) {
            got << r.Date + " " + r.Branch;
            EXPECT_EQ(r.BranchName, r.Branch == "01" ? "Alpha" : "Charlie");
            // Just one pair has totals, so any other row with a figure would mean that a key
            // matched wrongly.
            const bool traded = r.Date == "2024/02/29" && r.Branch == "03";
            EXPECT_EQ(r.SalesExcl, traded ? 10 : 0);
            EXPECT_EQ(r.Slips, traded ? 2 : 0);
        }
        EXPECT_EQ(got, c.rows);
    }

    // totals: sums, one rounding figure (up plus down), averages on Sales Excl.
    QList<TDayBranchTotals> rows(2);
    rows[0].SalesExcl = 100;
    rows[0].Profit = 30;
    rows[0].Rebates = 5;
    rows[0].RoundUp = 0.02;
    rows[0].RoundDown = 0.03;
    rows[0].Slips = 2;
    rows[1].SalesExcl = -20;
    rows[1].Profit = -6;
    rows[1].RoundDown = 0.01;
    rows[1].Slips = 1;
    const TBranchStatsTotals tot = sst_Totals(rows);
    EXPECT_DOUBLE_EQ(tot.SalesExcl, 80);
    // Nett profit adds the rebates: 30 - 6 + 5 is 29.
    EXPECT_DOUBLE_EQ(tot.NetProfit(), 29);
    EXPECT_DOUBLE_EQ(tot.GP(), 30);
    // Both percentages come from the summed figures and are not averages of the rows: 24 / 80 is
    // 30, and with rebates 29 / 80 is 36.25.
    EXPECT_DOUBLE_EQ(tot.NettGP(), 36.25);
    // 0.02 up plus 0.03 and 0.01 down. Such decimal sums are not exact in binary, so the amounts
    // are compared with a tolerance.
    EXPECT_TRUE(sg_SameAmount(tot.Rounding, 0.06));
    EXPECT_EQ(tot.Slips, 3);
    // 80 over 3 slips, rounded to two decimals, unlike the percentages above.
    EXPECT_DOUBLE_EQ(tot.AvgSale(), 26.67);
}

// ------------------------------------------------------------ on the database

class SalesStatsDb : public ::testing::Test {
protected:
    // Seeds the company database before each test, so a test may rename columns, drop tables or
    // add lines as long as it does so after its own regular reads.
    void SetUp() override { seed(*env.company); }
    TestEnv env;
    TestSession session{TestSessionValues{}};
};

TEST_F(SalesStatsDb, SqlRoundingEqualsTheRoundingRoutine)
{
    // The values are chosen where two rounding routines tend to part: halves of both signs,
    // decimals that binary cannot hold exactly, results that round to zero, and very large and
    // very small numbers. A negative number of decimals is covered too.
    const struct {
        int decimals;
        double value;
    } cases[] = {
        {2, 0.125},      {2, 0.135},        {2, 2.675},        {2, 1.005},         {0, -2.5},
        {0, 2.5},        {0, 3.5},          {0, 0.5},          {0, -0.5},          {2, -0.125},
        {2, 0.7 + 0.105}, {2, 0.1 + 0.2},   {2, 12.3456},      {2, 100.0 / 3},     {2, -100.0 / 3},
        {2, -0.001},     {2, 0.004},        {2, -0.005},       {2, 123456789.125}, {2, 1234567890123.125},
        {3, 1e13 + 0.1234}, {2, 1e20},      {4, 5e-5},         {4, 0.00015},       {2, 1.0049999999999999},
        {2, 99.995},     {2, -99.995},      {2, 0.045},        {-2, 2.675},        {2, 20.0 / 3 * 3},
        {2, 1e-300},     {6, 0.1234565},    {2, 33.335},       {2, 1.115},         {2, 8.325},
    };
    for (const auto& c : cases) {
        // 17 significant digits bring a double back unchanged, so the server rounds the very value
        // that the C++ routine gets.
        const QString literal = QString::number(c.value, 'g', 17);
        SCOPED_TRACE(literal.toStdString() + " to " + std::to_string(c.decimals));
        const QString got = env.company->scalar("SELECT corvane_roundto(" + QString::number(c.decimals) + ", " +
                                                literal + "::float8)");
        const double want = sg_RoundTo(c.decimals, c.value);
        // Compared exactly on purpose: with a tolerance, a half rounded the other way on a large
        // number could slip through.
        EXPECT_EQ(got.toDouble(), want) << got.toStdString();
        // -0 equals 0 as a number, so the check above cannot see it. The text can: a result such
        // as "-0" would show a minus sign on a zero figure.
        EXPECT_FALSE(got.startsWith("-0") && got.toDouble() == 0) << "negative zero";
    }
}

TEST_F(SalesStatsDb, SqlPercentEqualsTheRoundingFunctionOnTiesAndExtremes)
{
    // pos_stats_percent decides most values itself and hands the rest to
    // corvane_roundto: on every value its result is corvane_roundto's
    const QString differing = env.company->scalar(
        "WITH v(part, base) AS ("
        "  SELECT (i * 0.001)::float8, 100::float8 FROM generate_series(-30000, 30000) i"
        "  UNION ALL SELECT (i * 0.125)::float8, b::float8 FROM generate_series(-400, 400) i,"
        "                   (VALUES (1), (3), (7), (100), (0.5), (-8)) bb(b)"
        "  UNION ALL SELECT (i * 0.01)::float8, (j * 0.01)::float8 FROM generate_series(1, 120) i, generate_series(1, 120) j"
        "  UNION ALL SELECT (i * 1234567.891)::float8, 0.001::float8 FROM generate_series(1, 2000) i"
        "  UNION ALL SELECT (i * 1e-13)::float8, 7::float8 FROM generate_series(1, 2000) i"
        "  UNION ALL SELECT p, b FROM (VALUES ('NaN'::float8, 1::float8), (1, 'Infinity'), ('Infinity', 2),"
        "                                    ('-Infinity', 2), (NULL, 1), (1, NULL), (0, 5), ('-0', 3),"
        "                                    (1e300, 1e-5), (2.675, 100), (1.005, 100), (-99.995, 100)) x(p, b))"
        "SELECT count(*) FROM v WHERE (CASE WHEN coalesce(part, 0) = 0 OR coalesce(base, 0) = 0 THEN 0"
        "                                   ELSE corvane_roundto(2, part / base * 100) END)::text"
        "                             IS DISTINCT FROM pos_stats_percent(part, base)::text");
    EXPECT_EQ(differing, "0");
    // 1.125 on 10 is 11.25 without any rounding.
    EXPECT_EQ(env.company->scalar("SELECT pos_stats_percent(1.125, 10)"), "11.25");
    // The tiny negative result must come back as plain "0", without a sign.
    EXPECT_EQ(env.company->scalar("SELECT pos_stats_percent(-0.001, 100)"), "0");
}

// Checks the single grouped query against referenceRead, which reads one day and branch at a time.
// A fault in the grouping, such as a sale counted under the wrong day, shows up as a difference in
// one named row.
TEST_F(SalesStatsDb, GroupedReadGivesTheFiguresOfOneReadPerDayAndBranch)
{
    const TBranchStatsOutcome out = sst_BranchStats(threeDays(), "POS020");
    ASSERT_TRUE(out.Ok);
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
    // Day first, then branch, with the name filled in for pairs without documents too. The fixed
    // indexes used further down depend on this order.
    QStringList order;
    for (const TDayBranchTotals& r : out.Rows)
        order << r.Date + " " + r.Branch + " " + r.BranchName;
    EXPECT_EQ(order, (QStringList{"2024/03/01 01 Alpha", "2024/03/01 02 Bravo", "2024/03/01 03 Charlie",
                                  "2024/03/01 04 Delta", "2024/03/02 01 Alpha", "2024/03/02 02 Bravo",
                                  "2024/03/02 03 Charlie", "2024/03/02 04 Delta", "2024/03/03 01 Alpha",
                                  "2024/03/03 02 Bravo", "2024/03/03 03 Charlie", "2024/03/03 04 Delta"}));
    for (const TDayBranchTotals& r : out.Rows) {
        SCOPED_TRACE((r.Date + " " + r.Branch).toStdString());
        const TDayBranchTotals ref = referenceRead(*env.company, r.Date, r.Branch);
        // Slips are whole numbers and must match exactly, while the amounts are sums of doubles
        // taken in different orders and are compared with a tolerance.
        EXPECT_EQ(r.Slips, ref.Slips);
        for (auto [got, want] : {std::pair{r.SalesExcl, ref.SalesExcl}, {r.SalesIncl, ref.SalesIncl}, {r.VAT, ref.VAT},
                                 {r.Exempt, ref.Exempt}, {r.CostExcl, ref.CostExcl}, {r.CostIncl, ref.CostIncl},
                                 {r.Profit, ref.Profit}, {r.Rebates, ref.Rebates}, {r.Discount, ref.Discount},
                                 {r.RoundUp, ref.RoundUp}, {r.RoundDown, ref.RoundDown}})
            EXPECT_TRUE(sg_SameAmount(got, want, 10)) << got << " != " << want;
    }
    // worked by hand: branch 01's first day sells 40.5 + 21.75 and takes back 10 on three slips
    const TDayBranchTotals& d1 = out.Rows[0];
    EXPECT_EQ(d1.Slips, 3);
    EXPECT_DOUBLE_EQ(d1.SalesExcl, 52.25);
    // 52.25 of nett sales less 33 of nett cost is 19.25. The returned item lowers both sides: 10
    // off the sales and 6 off the cost.
    EXPECT_DOUBLE_EQ(d1.Profit, 40.5 + 21.75 - 10 - (27 + 12 - 6));
    EXPECT_DOUBLE_EQ(d1.Rebates, 0.5);
    EXPECT_TRUE(sg_SameAmount(d1.Rounding(), 0.02 + 0.03 + 0.04 - 0.01));
    // branch 02's returns-only day: negative figures, both returns counted as slips
    const TDayBranchTotals& d2 = out.Rows[5];
    EXPECT_EQ(d2.Slips, 2);
    EXPECT_DOUBLE_EQ(d2.SalesExcl, -27.25);
    // Two returns that cost 12 and 4, so cost turns negative together with sales, and the loss of
    // profit is the difference: -27.25 + 16 is -11.25.
    EXPECT_DOUBLE_EQ(d2.CostExcl, -16);
    EXPECT_DOUBLE_EQ(d2.Profit, -11.25);
    EXPECT_LT(d2.SalesIncl, 0);
    // the sale stored under the head office belongs to branch 03
    EXPECT_DOUBLE_EQ(out.Rows[6].SalesExcl, 99.99);
    // a branch without documents: zeros
    EXPECT_EQ(out.Rows[3].Slips, 0);
    // Compared exactly, since nothing was added up for this pair.
    EXPECT_EQ(out.Rows[3].SalesExcl, 0);

    const TBranchStatsTotals& t = out.Totals;
    // Four slips at branch 01, three at branch 02 and two at branch 03.
    EXPECT_EQ(t.Slips, 9);
    EXPECT_TRUE(sg_SameAmount(t.SalesExcl, 52.25 + 50 - 27.25 + 41 + 99.99 + 55));
}

TEST_F(SalesStatsDb, BranchAndCategoryChooseTheRows)
{
    // Row counts are days times branches. All categories leave the head office out, while asking
    // for "H" gives its three rows. An empty category is taken literally and matches nothing, and
    // a branch outside the chosen category gives no rows.
    const struct {
        const char* branch;
        const char* category;
        int rows;
        QStringList branches;
    } cases[] = {
        {"*ALL*", "*ALL*", 12, {"01", "02", "03", "04"}},
        {"*ALL*", "E", 6, {"03", "04"}},
        {"*ALL*", "C", 6, {"01", "02"}},
        {"*ALL*", "H", 3, {"HO"}},
        {"*ALL*", "", 0, {}},
        {"02", "*ALL*", 3, {"02"}},
        {"02", "E", 0, {}},
        {"09", "*ALL*", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.branch) + " / " + c.category);
        const TBranchStatsOutcome out = sst_BranchStats(threeDays(c.branch, c.category), "POS020");
        ASSERT_TRUE(out.Ok);
        EXPECT_EQ(out.Rows.size(), c.rows);
        QStringList seen;
        // Collects the branches in order of first appearance. The rows run through all branches of
        // the first day before the second, so this is also the branch order.
        for (const TDayBranchTotals& r : out.Rows)
            if (!seen.contains(r.Branch))
                seen << r.Branch;
        EXPECT_EQ(seen, c.branches);
        double sales = 0;
        // Adding up the reads of just the rows returned checks the totals against the chosen
        // branches, whichever those are.
        for (const TDayBranchTotals& r : out.Rows)
            sales += referenceRead(*env.company, r.Date, r.Branch).SalesExcl;
        EXPECT_TRUE(sg_SameAmount(out.Totals.SalesExcl, sales));
    }
}

// In SQL a comparison with NULL is not true, so a plain test for a category other than "H" would
// drop such a branch without any error. Both the NULL and the blank must count as not being the
// head office.
TEST_F(SalesStatsDb, AllCategoriesIncludeATradingBranchWithoutACategory)
{
    const struct {
        const char* name;
        const char* category;   // branch 02's, as SQL
    } cases[] = {{"no category", "NULL"}, {"a blank category", "''"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the category left by the one before, so the order of the cases does
        // not matter.
        env.company->exec(QString("UPDATE SYSBranch SET BranchCategory = %1 WHERE Branch = '02'").arg(c.category));
        QList<TStatsBranch> branches;
        // The branch list is read on its own first, which shows whether a lost branch goes missing
        // there or later in the figures.
        ASSERT_TRUE(sst_ReadBranches("*ALL*", &branches, "POS020", "BuildGrid"));
        QStringList codes;
        for (const TStatsBranch& b : branches)
            codes << b.Code;
        EXPECT_EQ(codes, QStringList({"01", "02", "03", "04"}));

        const TBranchStatsOutcome out = sst_BranchStats(threeDays("*ALL*", "*ALL*"), "POS020");
        ASSERT_TRUE(out.Ok);
        EXPECT_EQ(out.Rows.size(), 12);
        double sales = 0, branch02 = 0;
        int slips02 = 0;
        for (const TDayBranchTotals& r : out.Rows) {
            const TDayBranchTotals ref = referenceRead(*env.company, r.Date, r.Branch);
            sales += ref.SalesExcl;
            if (r.Branch == "02") {
                branch02 += r.SalesExcl;
                slips02 += r.Slips;
                EXPECT_TRUE(sg_SameAmount(r.SalesExcl, ref.SalesExcl)) << r.Date.toStdString();
            }
        }
        // Guards against an empty success: if branch 02 had no slips or its sales came to zero,
        // the total would match even with the branch left out. Its three days come to 50 - 27.25,
        // or 22.75.
        EXPECT_GT(slips02, 0);
        EXPECT_FALSE(sg_SameAmount(branch02, 0));
        EXPECT_TRUE(sg_SameAmount(out.Totals.SalesExcl, sales));
    }
}

TEST_F(SalesStatsDb, AFailedReadIsReportedAndGivesNoRows)
{
    env.company->exec("ALTER TABLE DOCHeader RENAME COLUMN TotalRebAmnt TO TotalRebAmnt_x");
    const TBranchStatsOutcome out = sst_BranchStats(threeDays(), "POS020");
    EXPECT_FALSE(out.Ok);
    // A failed read gives an empty list and not rows of zeros, so the caller cannot take it for
    // days without sales.
    EXPECT_TRUE(out.Rows.isEmpty());
    // One message for the whole read. The program name given to the call is what the message
    // reports.
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "999999");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: DocHeader :-"));
    EXPECT_EQ(env.dialogs.last().field("xPrgName"), "POS020");
}

TEST_F(SalesStatsDb, BranchDayReadsDocumentsByTypeAndTheDayFigures)
{
    QMap<QString, TTypeTotals> docs;
    ASSERT_TRUE(sst_ReadDayDocuments("01", "2024/03/01", &docs, "POS021"));
    // A QMap hands out its keys sorted, hence this order. All four types are present, including
    // the one without documents, so the screen can show zeros for it.
    EXPECT_EQ(docs.keys(), (QStringList{"POSART", "POSASL", "POSCSH", "POSCSR"}));
    EXPECT_DOUBLE_EQ(docs["POSCSH"].Excl, 40.5);
    EXPECT_DOUBLE_EQ(docs["POSCSH"].CostExcl, 27);
    EXPECT_DOUBLE_EQ(docs["POSCSH"].Rebates, 1);
    // Profit 40.5 - 27 is 13.5, and the percentage is left unrounded here; rounding is up to the
    // screen.
    EXPECT_DOUBLE_EQ(docs["POSCSH"].GP(), 13.5 / 40.5 * 100);
    EXPECT_DOUBLE_EQ(docs["POSASL"].Excl, 21.75);
    EXPECT_DOUBLE_EQ(docs["POSCSR"].Excl, 10);   // a return's own figures, as stored
    EXPECT_DOUBLE_EQ(docs["POSART"].Excl, 0);    // no documents of the type
    EXPECT_DOUBLE_EQ(docs["POSART"].GP(), 0);

    TDayFigures f;
    // These figures come from other documents than the sales. The stock adjustments keep their
    // sign, so -12.5 is a decrease.
    ASSERT_TRUE(sst_ReadDayFigures("01", "2024/03/01", &f, "POS021"));
    EXPECT_DOUBLE_EQ(f.Receipts, 1150.5);
    EXPECT_DOUBLE_EQ(f.SupplierReturns, 75);
    EXPECT_DOUBLE_EQ(f.AccountPayments, 525.5);
    EXPECT_DOUBLE_EQ(f.Adjustments, -12.5);
    EXPECT_DOUBLE_EQ(f.ClosingFloats, 500);
    EXPECT_DOUBLE_EQ(f.SupplierPayOuts, 320);
    // The same variable is used again on purpose: a day without such documents has to overwrite
    // the earlier figures with zeros.
    ASSERT_TRUE(sst_ReadDayFigures("02", "2024/03/02", &f, "POS021"));
    EXPECT_DOUBLE_EQ(f.Receipts + f.SupplierReturns + f.AccountPayments + f.Adjustments + f.ClosingFloats, 0);
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);

    env.company->exec("DROP TABLE STKDocHdr");
    // Given a value first, so that the 0 after the failed read shows that the function clears its
    // output and leaves no figure from before.
    f.Receipts = 1;
    EXPECT_FALSE(sst_ReadDayFigures("01", "2024/03/01", &f, "POS021"));
    EXPECT_EQ(f.Receipts, 0);
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error :-"));
}

TEST_F(SalesStatsDb, DailyStatsByItemAddUpToTheBranchRows)
{
    // rows of a function as "type stock link units: qty sales cost profit rebates"
    auto rows = [this](const QString& fn, const QString& branch, const QString& from, const QString& to) {
        // An item without a link code leaves two spaces in the text, as in "ITEMC  1". Without any
        // rows string_agg gives NULL, which the cases expect to arrive as an empty text.
        return env.company
            ->scalar("SELECT string_agg(TxTp || ' ' || StockCode || ' ' || LinkCode || ' ' || Units || ': ' || Quantity"
                     " || ' ' || LineTotalExcl || ' ' || TotalCostExcl || ' ' || Profit || ' ' || LineRebates, '; '"
                     " ORDER BY TxTp, StockCode, LinkCode) FROM " + fn + "('01', " + q(branch) + ", " + q(from) +
                     ", " + q(to) + ")");
    };
    // Returns come out negative in every figure. A rebate of zero on a return even reads "-0",
    // because zero times a negative number keeps the sign in floating point. The rebate is the
    // amount per unit times the quantity, so two returned units at 0.5 give -1.
    const struct {
        const char* fn;
        const char* branch;
        const char* from;
        const char* to;
        const char* rows;
    } cases[] = {
        {"pos_dailystats_sales", "01", "2024/03/01", "2024/03/03",
         "POSASL ITEMC  1: 3 21.75 12 9.75 0; POSCSH ITEMA  1: 2 20 12 8 1; POSCSH ITEMB  1: 3 61.5 45 16.5 0"},
        {"pos_dailystats_returns", "01", "2024/03/01", "2024/03/03", "POSCSR ITEMA  1: -1 -10 -6 -4 -0.5"},
        {"pos_dailystats_all", "02", "2024/03/02", "2024/03/02",
         "POSART ITEMC  1: -1 -7.25 -4 -3.25 -0; POSCSR ITEMA  1: -2 -20 -12 -8 -1"},
        {"pos_dailystats_all", "03", "2024/03/01", "2024/03/03",
         "POSASL ITEMA 6PK 6: 1 55 33 22 3; POSCSH ITEMD  1: 1 99.99 60 39.99 0"},
        {"pos_dailystats_sales", "02", "2024/03/02", "2024/03/02", ""},
        {"pos_dailystats_all", "04", "2024/03/01", "2024/03/03", ""},
        {"pos_dailystats_all", "01", "2024/03/03", "2024/03/03", "POSCSH ITEMB  1: 2 41 30 11 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fn) + " " + c.branch + " " + c.from);
        EXPECT_EQ(rows(c.fn, c.branch, c.from, c.to), c.rows);
    }
    // "Sales && Returns" of a day and branch adds up to its branch row
    const TBranchStatsOutcome stats = sst_BranchStats(threeDays(), "POS020");
    ASSERT_TRUE(stats.Ok);
    for (const TDayBranchTotals& r : stats.Rows) {
        SCOPED_TRACE((r.Date + " " + r.Branch).toStdString());
        const auto sum = [&](const char* col) {
            // The day fills both ends of the range. The coalesce turns the NULL sum of a day
            // without lines into 0.
            return env.company
                ->scalar(QString("SELECT coalesce(SUM(%1), 0) FROM pos_dailystats_all('01', %2, %3, %3)")
                             .arg(col, q(r.Branch), q(r.Date)))
                .toDouble();
        };
        EXPECT_TRUE(sg_SameAmount(sum("LineTotalExcl"), r.SalesExcl));
        EXPECT_TRUE(sg_SameAmount(sum("TotalCostExcl"), r.CostExcl));
        EXPECT_TRUE(sg_SameAmount(sum("Profit"), r.Profit));
        EXPECT_TRUE(sg_SameAmount(sum("LineRebates"), r.Rebates));
    }
}

// The seed has one sale the day before the three days and one the day after, so a range that is
// one day too wide at either end changes the slip count.
TEST_F(SalesStatsDb, RangeEdgesTakeTheirOwnDaysOnly)
{
    // every row against the reference read of its day and branch, and the
    // slips against a plain count of the range's documents
    const struct {
        const char* from;
        const char* to;
        const char* branch;
        const char* category;
        // Rows are days times branches: 2024 has 366 days, so the full year gives 366 * 4 = 1464.
        // Its 11 slips are the nine of the three days and one on each side.
        int rows, slips;
    } cases[] = {
        {"2024/02/29", "2024/02/29", "*ALL*", "*ALL*", 4, 1},   // only the sale before the three days
        {"2024/02/29", "2024/03/01", "*ALL*", "*ALL*", 8, 5},
        {"2024/03/02", "2024/03/02", "*ALL*", "*ALL*", 4, 3},   // returns only, and a sale stored under HO
        {"2024/03/03", "2024/03/04", "*ALL*", "*ALL*", 8, 3},
        {"2024/03/04", "2024/03/04", "01", "*ALL*", 1, 1},
        {"2024/03/01", "2024/03/03", "*ALL*", "C", 6, 7},
        {"2024/03/01", "2024/03/03", "03", "E", 3, 2},
        {"2024/01/01", "2024/12/31", "*ALL*", "*ALL*", 1464, 11},
        {"2024/03/05", "2024/03/31", "*ALL*", "*ALL*", 108, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to + " " + c.branch + " " + c.category);
        const TBranchStatsOutcome out = sst_BranchStats({c.from, c.to, c.branch, c.category}, "POS020");
        ASSERT_TRUE(out.Ok);
        EXPECT_EQ(out.Rows.size(), c.rows);
        EXPECT_EQ(out.Totals.Slips, c.slips);
        // A document counts for its source branch, not for the branch it is stored under, so the
        // filter is on SourceBranch.
        const QString branches = QString(c.branch) == "*ALL*" ? QString() : " AND h.SourceBranch = " + q(c.branch);
        // Mirrors the rule for all categories: everything but the head office, with a missing
        // category read as blank so that the comparison does not turn NULL.
        const QString category = QString(c.category) == "*ALL*" ? QString("COALESCE(b.BranchCategory, '') <> 'H'")
                                                                : "b.BranchCategory = " + q(c.category);
        // The join to the branches leaves out documents whose source is not a trading branch, as
        // the statistics must.
        EXPECT_EQ(out.Totals.Slips,
                  env.company->count("SELECT count(*) FROM DOCHeader h JOIN SYSBranch b ON b.CO = h.CO AND b.Branch ="
                                     " h.SourceBranch AND b.TradingBranch = 'Y' AND " + category +
                                     " WHERE h.CO = '01' AND h.TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')"
                                     " AND h.TranDate BETWEEN " + q(c.from) + " AND " + q(c.to) + branches));
        for (const TDayBranchTotals& r : out.Rows) {
            // Rows without slips need no reference read. In the full-year case this leaves at most
            // 11 reads out of 1464 rows.
            if (r.Slips == 0) {
                EXPECT_EQ(r.SalesExcl, 0);
                continue;
            }
            SCOPED_TRACE((r.Date + " " + r.Branch).toStdString());
            const TDayBranchTotals ref = referenceRead(*env.company, r.Date, r.Branch);
            EXPECT_EQ(r.Slips, ref.Slips);
            for (auto [got, want] :
                 {std::pair{r.SalesExcl, ref.SalesExcl}, {r.SalesIncl, ref.SalesIncl}, {r.VAT, ref.VAT},
                  {r.Exempt, ref.Exempt}, {r.CostExcl, ref.CostExcl}, {r.CostIncl, ref.CostIncl},
                  {r.Profit, ref.Profit}, {r.Rebates, ref.Rebates}, {r.Discount, ref.Discount},
                  {r.RoundUp, ref.RoundUp}, {r.RoundDown, ref.RoundDown}})
                EXPECT_TRUE(sg_SameAmount(got, want, 10)) << got << " != " << want;
        }
    }
}

// The three functions are checked against one simple query that signs each line and groups it.
// Both sides are turned into a single text in the same layout and order, so one comparison covers
// every row and figure.
TEST_F(SalesStatsDb, DailyStatsByItemEqualAPlainGroupingOfTheLines)
{
    // the reference: every line signed by its type, grouped per type and item
    auto reference = [this](bool sales, bool returns, const QString& branch, const QString& from, const QString& to) {
        // The types are joined into the IN list below, so they already carry their SQL quotes.
        // Every kind in the test asks for at least one side, which keeps that list from being
        // empty.
        QStringList types;
        if (sales)
            types << "'POSCSH'" << "'POSASL'";
        if (returns)
            types << "'POSCSR'" << "'POSART'";
        // Rounding to six places as numeric removes the noise of floating sums and also the
        // negative zero, which numeric does not have. The rebate is multiplied by the quantity
        // line by line before summing, as lines of one item may carry different rebates.
        return env.company->scalar(
            "SELECT string_agg(concat_ws(' ', TxTp, StockCode, LinkCode, Description1, Units, q, l, c, s, p, r), '; '"
            "                  ORDER BY TxTp, StockCode, LinkCode, Description1, Units)"
            "  FROM (SELECT TxTp, StockCode, LinkCode, Description1, Units,"
            "               round(SUM(Quantity * g)::numeric, 6) AS q, round(SUM(LinkQty * g)::numeric, 6) AS l,"
            "               round(SUM(TotalCostExcl * g)::numeric, 6) AS c, round(SUM(LineTotalExcl * g)::numeric, 6) AS s,"
            "               round(SUM(Profit * g)::numeric, 6) AS p, round(SUM(RebAmnt * Quantity * g)::numeric, 6) AS r"
            "          FROM (SELECT *, CASE WHEN TxTp IN ('POSCSR', 'POSART') THEN -1 ELSE 1 END AS g FROM DOCDetails) d"
            "         WHERE CO = '01' AND SourceBranch = " + q(branch) + " AND TranDate >= " + q(from) +
            "           AND TranDate <= " + q(to) + " AND TxTp IN (" + types.join(", ") + ")"
            "         GROUP BY TxTp, StockCode, LinkCode, Description1, Units) x");
    };
    // Lists the same columns in the same order as the reference; a column added to one has to be
    // added to the other.
    auto extract = [this](const QString& fn, const QString& branch, const QString& from, const QString& to) {
        return env.company->scalar(
            "SELECT string_agg(concat_ws(' ', TxTp, StockCode, LinkCode, Description1, Units,"
            "                            round(Quantity::numeric, 6), round(LinkQty::numeric, 6),"
            "                            round(TotalCostExcl::numeric, 6), round(LineTotalExcl::numeric, 6),"
            "                            round(Profit::numeric, 6), round(LineRebates::numeric, 6)), '; '"
            "                  ORDER BY TxTp, StockCode, LinkCode, Description1, Units)"
            "  FROM " + fn + "('01', " + q(branch) + ", " + q(from) + ", " + q(to) + ")");
    };
    // a second description of item A at branch 01, so one item gives two rows
    env.company->exec("INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, DocNo, TranDate, StockCode, LinkCode,"
                      " Description1, Units, Quantity, LinkQty, LineTotalExcl, TotalCostExcl, Profit, RebAmnt) VALUES"
                      " ('01', '01', '01', 'POSCSH', 'S12', '2024/03/03', 'ITEMA', '', 'Item A (old)', 1, 4, 4, 40,"
                      " 24, 16, 0.25)");
    // The line added above has no document header, which is enough here because both sides read
    // item lines. The ranges take single days, the edges around the three days, and a branch
    // without any lines, where both sides come back empty.
    const struct {
        const char* branch;
        const char* from;
        const char* to;
    } ranges[] = {
        {"01", "2024/02/29", "2024/02/29"}, {"01", "2024/02/29", "2024/03/01"}, {"01", "2024/03/01", "2024/03/04"},
        {"01", "2024/03/04", "2024/03/04"}, {"02", "2024/03/01", "2024/03/03"}, {"03", "2024/03/01", "2024/03/03"},
        {"HO", "2024/03/01", "2024/03/01"}, {"04", "2024/01/01", "2024/12/31"}, {"01", "2024/01/01", "2024/12/31"},
    };
    const struct {
        const char* fn;
        bool sales, returns;
    } kinds[] = {{"pos_dailystats_sales", true, false},
                 {"pos_dailystats_returns", false, true},
                 {"pos_dailystats_all", true, true}};
    for (const auto& r : ranges)
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.fn) + " " + r.branch + " " + r.from + ".." + r.to);
            // Two empty texts also count as equal, so ranges without lines check only that the
            // function invents no rows.
            EXPECT_EQ(extract(k.fn, r.branch, r.from, r.to), reference(k.sales, k.returns, r.branch, r.from, r.to));
        }
    // Makes sure that the second description really arrives as its own row, and was not lost on
    // both sides alike.
    EXPECT_TRUE(extract("pos_dailystats_all", "01", "2024/03/03", "2024/03/03").contains("Item A (old)"));
}

TEST_F(SalesStatsDb, WorkTableRatios)
{
    // lines of branch 07 on one day, one item each: profit, sales, cost, rebate
    const struct {
        // Profit on sales gives GP and profit on cost gives MUP; the nett figures use profit plus
        // rebate. GP2DEC: 12.3456 / 87.6544 is 14.08. REBATEONLY: no profit, but 4 / 80 gives a
        // nett GP of 5. SALES0: 5 on a cost of -5 is -100. COST0 has no base for a mark-up and
        // stays at 0.
        const char* item;
        double profit, sales, cost, rebate;
        double gp, netProfit, netGP, mup, netMUP;
    } cases[] = {
        {"MUP25", 25, 125, 100, 0, 20, 25, 20, 25, 25},
        {"PROFIT0", 0, 100, 100, 0, 0, 0, 0, 0, 0},
        {"COST0", 10, 50, 0, 0, 20, 10, 20, 0, 0},
        {"REBATEOFF", 10, 50, 40, -10, 20, 0, 0, 25, 0},
        {"GP2DEC", 12.3456, 100, 87.6544, 0, 12.35, 12.3456, 12.35, 14.08, 14.08},
        {"MUPTHIRD", 1, 4, 3, 0, 25, 1, 25, 33.33, 33.33},
        {"REBATEONLY", 0, 80, 80, 4, 0, 4, 5, 0, 5},
        {"SALES0", 5, 0, -5, 0, 0, 5, 0, -100, -100},
        {"TIE", 1.125, 10, 8.875, 0, 11.25, 1.125, 11.25, 12.68, 12.68},
    };
    // One line per item with a quantity of 1, so nothing is summed, and the rebate per unit is
    // also the rebate of the line.
    QStringList sql;
    for (const auto& c : cases)
        sql << "INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, DocNo, TranDate, StockCode, LinkCode,"
               " Description1, Units, Quantity, LinkQty, LineTotalExcl, TotalCostExcl, Profit, RebAmnt) VALUES"
               " ('01', '07', '07', 'POSCSH', 'X1', '2024/03/05', " + q(c.item) + ", '', " + q(c.item) + ", 1, 1, 1, " +
                   n(c.sales) + ", " + n(c.cost) + ", " + n(c.profit) + ", " + n(c.rebate) + ")";
    env.company->exec(sql.join(";\n"));
    const QString table = sg_TempTableName("POS022_1");
    // The table has to exist before the fill, which writes into it and does not create it.
    ASSERT_TRUE(sst_CreateItemWorkTable(table));
    // The answer is the number of rows written, here one per item. Branch and day are used by no
    // other case, so the lines of the seed stay out.
    EXPECT_EQ(sst_FillItemStats(table, TItemStatsKind::Sales, "07", "2024/03/05", "2024/03/05", "POS022"),
              int(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TQuery qr("qryTestWork", &qData->Corvane);
        // A table name cannot be passed as a parameter, so it is joined into the text, while the
        // item goes in as $1.
        qr.SQL << "SELECT * FROM " + table + " WHERE StockCode = $1";
        qr.Params << c.item;
        qr.Open();
        // The fields are read from the current row, so the test stops for this item when the row
        // is missing or doubled.
        ASSERT_EQ(qr.RecordCount(), 1);
        auto f = [&qr](const char* name) { return qr.FieldByName(name).AsFloat(); };
        EXPECT_EQ(qr.FieldByName("Type").AsString(), "0");
        EXPECT_DOUBLE_EQ(f("Profit"), c.profit);
        EXPECT_DOUBLE_EQ(f("SalesExcl"), c.sales);
        EXPECT_DOUBLE_EQ(f("CostExcl"), c.cost);
        EXPECT_DOUBLE_EQ(f("Rebates"), c.rebate);
        EXPECT_DOUBLE_EQ(f("GP"), c.gp);
        // Nett profit is stored unrounded, as 12.3456 shows, and is a sum of doubles, hence the
        // tolerance. The ratios are rounded to two decimals.
        EXPECT_TRUE(sg_SameAmount(f("NetProfit"), c.netProfit, 6));
        EXPECT_DOUBLE_EQ(f("NetGP"), c.netGP);
        EXPECT_DOUBLE_EQ(f("MUP"), c.mup);
        EXPECT_DOUBLE_EQ(f("NetMUP"), c.netMUP);
        // the server's ratio is the rounding routine's
        EXPECT_EQ(f("GP"), sg_RoundTo(2, sst_PercentOr0(c.profit, c.sales)));
        // Exact equality on purpose: a ratio worked out on the server and one worked out in the
        // program must never differ in the last digit.
        EXPECT_EQ(f("MUP"), sg_RoundTo(2, sst_PercentOr0(c.profit, c.cost)));
    }
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
}

// A fill has to answer -1 when it fails, because 0 is the honest answer for a range without lines
// and the caller must be able to tell the two apart.
TEST_F(SalesStatsDb, AFailedFillIsReportedAndAnsweredAsFailure)
{
    const struct {
        const char* name;
        const char* table;
        bool create;
    } cases[] = {
        {"no such work table", "tmp_missing_1", false},
        {"not a work table", "DOCHeader", false},
        {"a name that is SQL", "tmp_x; DROP TABLE DOCHeader", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count grows from case to case, so each case checks that it added exactly one
        // message.
        const int before = env.dialogs.count("ERROR");
        EXPECT_EQ(sst_FillItemStats(c.table, TItemStatsKind::All, "01", "2024/03/01", "2024/03/03", "POS022"), -1);
        ASSERT_EQ(env.dialogs.count("ERROR"), before + 1);
        EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: Proc: DailySalesStats :-"));
        EXPECT_EQ(env.dialogs.last().field("xRoutine"), "ExtractData");
    }
    // The document table still stands with its rows: the second name did not get it emptied, and
    // the statement inside the third name was not carried out.
    EXPECT_GT(env.company->count("SELECT count(*) FROM DOCHeader"), 0);
}

} // namespace
