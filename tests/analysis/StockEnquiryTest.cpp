// The stock item enquiry's figures and page reads over two years of daily
// statistics: the period rows, the six summary lines around a new year, the
// day-and-period range, the drill-down, selling prices, and the history and
// supplier pages with their decodes and limits.
#include "DataQuery.h"
#include "DataUQOR.h"
#include "StockEnquiryTestSupport.h"
#include "SysSTKEnquiry.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace sketest;

namespace {

// Tests the reads and calculations directly, without a window. The functions get branch, item and
// units as arguments, so beyond the seed only the business date and the current period have to be
// set up.
class StockEnquiry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seeded days end on this date, so January 2025 holds five days of sales.
        env.common->pinBusinessDate("2025/01/05");
        seed(*env.company);
        savedAP = xAP;
        xAP = 202501;
    }
    void TearDown() override { xAP = savedAP; }

    // Expects an open query. It rewinds first and then moves the cursor, so a test that goes on to
    // read single fields must position the query again. The default limit lies above the 200 rows
    // of the longest page.
    static QStringList texts(TQuery& q, const char* field, int limit = 1000)
    {
        QStringList out;
        for (q.First(); !q.Eof() && out.size() < limit; q.Next())
            out << q.FieldByName(QString::fromLatin1(field)).AsString();
        return out;
    }

    TestEnv env;
    TestSession session;
    int savedAP = 0;
};

// Checks profit as sales less cost and net profit with the rebate added: 1798 - 1116 = 682, and
// 713 with a rebate of 31. The default of -1 means the rebate is not checked, as for the summary
// lines, whereas an explicit 0 is.
void expectFigures(const TSkeStatRow& r, double qty, double cost, double sales, double rebate = -1)
{
    EXPECT_DOUBLE_EQ(r.Qty, qty);
    EXPECT_DOUBLE_EQ(r.Cost, cost);
    EXPECT_DOUBLE_EQ(r.Sales, sales);
    EXPECT_DOUBLE_EQ(r.Profit, sales - cost);
    if (rebate >= 0) {
        EXPECT_DOUBLE_EQ(r.Rebate, rebate);
        EXPECT_DOUBLE_EQ(r.NetProfit, sales - cost + rebate);
    }
}

TEST_F(StockEnquiry, SummaryLinesAroundTheNewYearIgnoreTheLinkCode)
{
    // The number of seeded days each line must cover on 2025/01/05. "Last 7 Days" has 8 because
    // the range runs from 29 December to 5 January with both ends included; "Last Year" is the
    // leap year 2024.
    const struct {
        const char* label;
        int days;
    } lines[] = {
        {"Today", 1},       {"Last 7 Days", 8}, {"This Month", 5},
        {"Last Month", 31}, {"This Year", 5},   {"Last Year", 366},
    };
    // The unit count divides the quantity and nothing else: for December, 217 units become 36.17
    // packs of six, while cost and sales stay 1116 and 1798.
    for (const int units : {1, 6}) {
        const auto rows = ske_SalesSummary("01", "ENQ1", units, QDate(2025, 1, 5));
        ASSERT_EQ(rows.size(), 6);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(testing::Message() << lines[k].label << " units " << units);
            EXPECT_EQ(rows[k].Label, lines[k].label);
            const int n = lines[k].days;
            expectFigures(rows[k], n * kDayQty / units, n * kDayCost, n * kDaySales);
            EXPECT_DOUBLE_EQ(rows[k].GP, (n * kDaySales - n * kDayCost) / (n * kDaySales) * 100);   // not rounded
        }
    }
    // In March, "Last Month" is February and "Last 7 Days" stays in the year.
    const auto march = ske_SalesSummary("01", "ENQ1", 1, QDate(2024, 3, 3));
    // 25 February to 3 March 2024 is five days of February and three of March, 8 in all, because
    // of the leap day.
    expectFigures(march[1], 8 * kDayQty, 8 * kDayCost, 8 * kDaySales);
    expectFigures(march[3], 29 * kDayQty, 29 * kDayCost, 29 * kDaySales);
    // A day without sales gives zeros and a GP of 0.
    const auto empty = ske_SalesSummary("01", "ENQ1", 1, QDate(2027, 6, 1));
    // The date lies so far ahead that even "Last Year", 2026, falls after the last seeded day. All
    // the lines must still be there, with a GP of 0 instead of a division by zero.
    for (const auto& r : empty) {
        SCOPED_TRACE(r.Label.toStdString());
        expectFigures(r, 0, 0, 0);
        EXPECT_EQ(r.GP, 0);
    }
}

TEST_F(StockEnquiry, PeriodDayRangeTakesBothEndsAcrossMonthsAndYears)
{
    // One loose-item row is seeded for each day, so counting the rows counts the days. The pair 9
    // and 10 January would find nothing if day numbers were compared as text, since "9" sorts
    // after "10". The last range begins the day after the seed ends.
    const struct {
        QDate from, to;
        int days;
    } cases[] = {
        {QDate(2024, 12, 29), QDate(2025, 1, 5), 8},
        {QDate(2024, 2, 28), QDate(2024, 3, 1), 3},   // leap day included
        {QDate(2024, 1, 9), QDate(2024, 1, 10), 2},   // single and double digit days
        {QDate(2024, 1, 31), QDate(2024, 1, 31), 1},
        {QDate(2025, 1, 6), QDate(2025, 2, 1), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString("yyyy/MM/dd").toStdString() + " " + c.to.toString("yyyy/MM/dd").toStdString());
        // The item code already takes $1. The function adds its own values to this list and
        // numbers its placeholders from there, so the condition and the list must be used
        // together.
        QStringList params{"ENQ1"};
        const QString cond = ske_PeriodDayRangeCondition(c.from, c.to, params);
        EXPECT_TRUE(cond.contains("$2")) << cond.toStdString();
        TQuery q("q", &env.qData.Corvane);
        q.SQL = QStringList{"SELECT count(*) AS n FROM STKDailyStats WHERE CO = '01' AND Branch = '01'"
                            " AND StockCode = $1 AND LinkCode = '' AND " + cond};
        q.Params = params;
        q.Open();
        EXPECT_EQ(q.FieldByName("n").AsInteger(), c.days);
    }
}

TEST_F(StockEnquiry, PeriodRowsFollowTheLinkCodeAndStopAtTheCurrentPeriod)
{
    const QList<int> periods = ske_ReadPeriods(xAP);
    ASSERT_EQ(periods.size(), 24);
    EXPECT_EQ(periods.first(), 202501);
    // 24 periods including the current one: 202501, the twelve of 2024 and eleven of 2023, down to
    // February.
    EXPECT_EQ(periods.last(), 202302);

    const auto all = ske_SalesStats(periods, "01", "ENQ1", "", 1, xAP);
    ASSERT_EQ(all.size(), 24);
    EXPECT_EQ(all[1].Label, "202412");
    // The figures of the loose item for December: 217 units, cost 1116, sales 1798 and rebate 31.
    expectFigures(all[1], 31 * kDayQty, 31 * kDayCost, 31 * kDaySales, 31 * kDayRebate);
    EXPECT_DOUBLE_EQ(all[1].GP, 37.93);      // 682 / 1798, rounded
    EXPECT_DOUBLE_EQ(all[1].NetGP, 39.66);   // 713 / 1798, rounded
    expectFigures(all[0], 5 * kDayQty, 5 * kDayCost, 5 * kDaySales, 5 * kDayRebate);
    // The oldest row shows that the period list reaches back to a full February 2023, 28 days.
    expectFigures(all[23], 28 * kDayQty, 28 * kDayCost, 28 * kDaySales, 28 * kDayRebate);   // 202302

    // The pack alone, counted in packs of six.
    const auto pack = ske_SalesStats(periods, "01", "ENQ1", "6PK", 6, xAP);
    // Six units a day over 31 days are 186, or 31 packs. Cost and sales are 30 and 48 a day and
    // are not divided; the pack has no rebate.
    expectFigures(pack[1], 31, 31 * 30, 31 * 48, 0);
    // A pack of 0 units divides by 1.
    const auto zero = ske_SalesStats(periods, "01", "ENQ1", "6PK", 0, xAP);
    // The same 186 units, this time undivided.
    EXPECT_DOUBLE_EQ(zero[1].Qty, 31 * 6);

    // A period with quantities but no sales value: the ratios stay 0.
    env.company->exec("INSERT INTO STKDailyStats (CO, Branch, StockCode, LinkCode, Period, DayNo, LinkQty, SaleCostEx,"
                      " SaleExcl, RebateExcl) VALUES ('01', '01', 'FREE', '', 202412, 3, 2, 5, 0, 1)");
    const auto free = ske_SalesStats(periods, "01", "FREE", "", 1, xAP);
    // Here cost exceeds sales: the profit is -5, and -4 with the rebate of 1. With sales of 0
    // there is nothing to divide by, so both ratios are 0.
    expectFigures(free[1], 2, 5, 0, 1);
    EXPECT_EQ(free[1].GP, 0);
    EXPECT_EQ(free[1].NetGP, 0);
    // A period without any statistics still gets its row, filled with zeros.
    expectFigures(free[0], 0, 0, 0, 0);
}

TEST_F(StockEnquiry, DrillDownHas31DaysAndTotals)
{
    const auto rows = ske_DailyStats("01", "ENQ1", "", 202402, 1);
    // 31 day rows and the total, regardless of the length of the month.
    ASSERT_EQ(rows.size(), 32);
    for (int d = 1; d <= 31; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(rows[d - 1].Day, d);
        // February 2024 ends on day 29; days 30 and 31 are present but empty.
        const double n = d <= 29 ? 1 : 0;
        expectFigures(rows[d - 1], n * kDayQty, n * kDayCost, n * kDaySales, n * kDayRebate);
    }
    const TSkeStatRow& total = rows[31];
    expectFigures(total, 29 * kDayQty, 29 * kDayCost, 29 * kDaySales, 29 * kDayRebate);
    // The total's ratio is worked out from the summed amounts, 22 / 58 or about 37.93%, and not by
    // adding up the ratios of the days. It is not rounded, unlike the one in the period rows.
    EXPECT_DOUBLE_EQ(total.GP, (29 * 22.0) / (29 * 58.0) * 100);
    EXPECT_DOUBLE_EQ(total.NetGP, (29 * 23.0) / (29 * 58.0) * 100);
    EXPECT_EQ(rows[30].GP, 0);

    const auto pack = ske_DailyStats("01", "ENQ1", "6PK", 202402, 6);
    // Each day sells one pack, so the total row of this February shows 29.
    expectFigures(pack[0], 1, 30, 48, 0);
    expectFigures(pack[31], 29, 29 * 30, 29 * 48, 0);
}

TEST_F(StockEnquiry, ItemAndSellingPricesOnTheAverageCost)
{
    const TSkeItem it = ske_ReadItem("01", "ENQ1", "");
    ASSERT_TRUE(it.Found);
    EXPECT_EQ(it.Supplier, "SUP1");
    EXPECT_EQ(it.SuppName, "Main Supplier");
    EXPECT_EQ(it.SuppStatusReason, "R1");
    EXPECT_DOUBLE_EQ(it.AvgCostExcl, 5.5);
    // The link code is part of the key: a pack the item does not have is not found, even though
    // the item itself exists.
    EXPECT_FALSE(ske_ReadItem("01", "ENQ1", "12PK").Found);
    // The item row stays in place and only its supplier code is changed to one that does not
    // exist. The read then reports the whole item as not found.
    env.company->exec("UPDATE STKMaster SET Supplier = 'GONE' WHERE StockCode = 'ENQ1' AND LinkCode = ''");
    EXPECT_FALSE(ske_ReadItem("01", "ENQ1", "").Found);   // its supplier is missing

    // The last two arguments are the average cost and the rebate per unit. Profit is the price
    // less 5.5, and net profit adds 0.75.
    const auto prices = ske_SellingPrices("01", "ENQ1", "", 5.5, 0.75);
    ASSERT_EQ(prices.size(), 3);
    // The prices are 10, 5.5 and 0. The first earns 4.5 / 10 = 45%, and 5.25 / 10 = 52.5% with the
    // rebate. The second breaks even, so it has no GP, but its rebate gives 0.75 / 5.5 = 13.64%.
    // The third loses money both ways and gets neither ratio.
    const struct {
        const char* code;
        double profit;
        bool hasGP;
        double gp, net;
        bool hasNetGP;
        double netGP;
    } want[] = {
        {"01", 4.5, true, 45, 5.25, true, 52.5},
        {"02", 0, false, 0, 0.75, true, 13.64},
        {"03", -5.5, false, 0, -4.75, false, 0},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(want[i].code);
        EXPECT_EQ(prices[i].Code, want[i].code);
        EXPECT_DOUBLE_EQ(prices[i].Profit, want[i].profit);
        EXPECT_EQ(prices[i].HasGP, want[i].hasGP);
        // Also compared when HasGP is false: the value must then be 0, and the flag tells "not
        // worked out" from a real zero.
        EXPECT_DOUBLE_EQ(prices[i].GP, want[i].gp);
        EXPECT_DOUBLE_EQ(prices[i].NetProfit, want[i].net);
        EXPECT_EQ(prices[i].HasNetGP, want[i].hasNetGP);
        EXPECT_DOUBLE_EQ(prices[i].NetGP, want[i].netGP);
    }
}

TEST_F(StockEnquiry, HistoryPagesKeepTheirLimitsOrderAndDecodes)
{
    TQuery grv("grv");
    ske_GRVQuery(grv, "01", "ENQ1");
    grv.Open();
    // The page is cut at 200 rows. G0 comes first and G199 last, so the limit is applied after
    // sorting.
    ASSERT_EQ(grv.RecordCount(), 200);
    EXPECT_EQ(texts(grv, "GRVNo", 6), QStringList({"G0", "G1", "G2", "G3", "G4", "G5"}));
    // Known status codes are turned into words by the query, while an unknown one, Q, comes
    // through unchanged.
    EXPECT_EQ(texts(grv, "GRVStatus", 4), QStringList({"GRV Open", "Authorised", "Parked", "Q"}));
    // The transaction type stays a code here; its description comes from TSkeTxTpCache when the
    // cell is shown.
    EXPECT_EQ(texts(grv, "TxTp", 6).last(), "STKRTD");
    // The calls to texts have moved the cursor, so it goes back to the first row before single
    // fields are read.
    grv.First();
    EXPECT_DOUBLE_EQ(grv.FieldByName("NettPrice").AsFloat(), 6.25);
    EXPECT_EQ(grv.FieldByName("Name").AsString(), "Main Supplier");
    grv.Last();
    EXPECT_EQ(grv.FieldByName("GRVNo").AsString(), "G199");

    TQuery in("in"), out("out");
    // The flag picks the direction: true reads transfers received by the branch, false those it
    // sent.
    ske_IBTQuery(in, "01", "ENQ1", true);
    ske_IBTQuery(out, "01", "ENQ1", false);
    in.Open();
    out.Open();
    EXPECT_EQ(texts(in, "DocNo"), QStringList({"I2", "I1"}));
    EXPECT_EQ(texts(in, "FromBranchName"), QStringList({"Bravo", "Bravo"}));
    EXPECT_EQ(texts(out, "ToBranchName"), QStringList({"Charlie"}));

    TQuery orders("orders");
    ske_OrdersQuery(orders, "01", "ENQ1");
    orders.Open();
    ASSERT_EQ(orders.RecordCount(), 100);
    // As with the GRV status, an unknown order status is passed on as it is.
    EXPECT_EQ(texts(orders, "Status", 5), QStringList({"Open", "Closed", "Partial", "Deleted", "Z"}));
    EXPECT_EQ(texts(orders, "OrderNo", 1), QStringList({"PO0"}));

    TQuery promos("promos");
    ske_PromosQuery(promos, "01", "ENQ1", "", "2025/01/05");
    promos.Open();
    EXPECT_EQ(texts(promos, "CPRNo"), QStringList({"P1", "P3"}));

    TQuery oem("oem");
    // An empty link code asks for the loose item's numbers, so the pack's OEM-600 must not appear.
    ske_OEMQuery(oem, "01", "ENQ1", "");
    oem.Open();
    EXPECT_EQ(texts(oem, "OEMNumber"), QStringList({"OEM-100", "OEM-200"}));
    EXPECT_EQ(texts(oem, "ManufName"), QStringList({"Maker One", "Second Maker"}));
}

TEST_F(StockEnquiry, RebateOfTheMainSupplierWithItsLines)
{
    const TSkeRebate r = ske_ReadRebate("SUP1");
    ASSERT_TRUE(r.Found);
    EXPECT_EQ(r.RebateNo, 7);
    EXPECT_EQ(r.Description, "Year rebate");
    EXPECT_FALSE(ske_ReadRebate("SUP2").Found);   // not active
    EXPECT_FALSE(ske_ReadRebate("").Found);

    TQuery lines("lines");
    // Takes both supplier and rebate number, so ske_ReadRebate has to find the header first.
    ske_RebateLinesQuery(lines, "SUP1", 7);
    lines.Open();
    EXPECT_EQ(texts(lines, "RebateCode"), QStringList({"SET", "VOL"}));
    EXPECT_EQ(texts(lines, "ClaimMethod"), QStringList({"On Invoice", "by Claim"}));
    EXPECT_EQ(texts(lines, "ClaimFreq"), QStringList({"Monthly", "Quarterly"}));
}

TEST_F(StockEnquiry, AlternateSuppliersStartWithTheMainSupplier)
{
    // The caller supplies the main supplier, here with the raw status O; ske_AltSuppliers puts it
    // in front and decodes it along with the rest.
    TSkeAltSupplier main;
    main.Account = "SUP1";
    main.Name = "Main Supplier";
    main.AccStatus = "O";
    main.SuppCode = "S-ENQ1";
    const auto rows = ske_AltSuppliers(main, "01", "ENQ1", "");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].Account, "SUP1");
    EXPECT_EQ(rows[0].AccStatus, "Open");
    // 0 marks a row that has no record in STKAltSuppliers, while stored rows have a number above
    // 0. The screen uses this number to open a supplier for editing.
    EXPECT_EQ(rows[0].RecID, 0);
    EXPECT_EQ(rows[1].Account, "SUP2");
    EXPECT_EQ(rows[1].AccStatus, "On Hold");
    EXPECT_EQ(rows[2].AccStatus, "");   // a status not listed is left blank
    EXPECT_GT(rows[1].RecID, 0);

    // Without a main supplier the first alternate supplier takes row 1.
    const auto noMain = ske_AltSuppliers(TSkeAltSupplier{}, "01", "ENQ1", "");
    ASSERT_EQ(noMain.size(), 2);
    EXPECT_EQ(noMain[0].Account, "SUP2");
    // The same stored record as before, moved up one row.
    EXPECT_EQ(noMain[0].RecID, rows[1].RecID);
}

TEST_F(StockEnquiry, TransactionTypeDescriptionsAreReadOncePerScreen)
{
    TSkeTxTpCache cache;
    EXPECT_EQ(cache.Desc("STKGRV"), "Goods Received");
    EXPECT_EQ(cache.Desc("STKGRV"), "Goods Received");
    EXPECT_EQ(cache.Desc("STKRTD"), "Returned to Supplier");
    EXPECT_EQ(cache.Desc("STKRTD"), "Returned to Supplier");
    EXPECT_EQ(cache.Desc("NOPE"), "");
    // Five calls cost three reads: the two repeats are answered from memory, and the unknown code
    // costs one read and returns an empty text.
    EXPECT_EQ(cache.Reads, 3);
}

TEST(StockEnquiryRules, DecodesAndDivisor)
{
    EXPECT_EQ(ske_GRVStatusText("S"), "Scanning");
    EXPECT_EQ(ske_GRVStatusText("Z"), "Z");
    EXPECT_EQ(ske_AccStatusText("C"), "Closed");
    // Unknown codes are treated differently by design of the two decodes: a GRV status is shown as
    // its code, an account status as blank.
    EXPECT_EQ(ske_AccStatusText("Z"), "");
    EXPECT_EQ(ske_ClaimFreqText("B"), "Bi-Annual");
    // Units of 0 or below count as 1, so that quantities can be divided without a check at each
    // place.
    EXPECT_EQ(ske_Divisor(0), 1);
    EXPECT_EQ(ske_Divisor(-2), 1);
    EXPECT_EQ(ske_Divisor(12), 12);
}

} // namespace
