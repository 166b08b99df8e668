// The cashier commission run: the input checks, the view's figures, and
// whole runs on a branch's cash-ups and item lines compared with a
// cashier-by-cashier, day-by-day working of the same rows.
#include "CashierCommTestSupport.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "TestEnv.h"
#include "TestSession.h"

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <cmath>

using namespace qor;
using namespace ccmtest;

namespace {

// ------------------------------------------------------------ pure rules

TEST(CashierCommInput, TheFirstFailingCheckNamesItsEdit)
{
    // Each case starts from a valid input and changes it, and an empty message and focus mean the
    // input is accepted. The last two cases break two fields at once to pin the order of the
    // checks: dates, then stock code, then commission. A bad to-date also sends the focus to the
    // from-date edit.
    const struct {
        const char* name;
        void (*change)(TCashierCommInput&);
        const char* message;
        const char* focus;
    } cases[] = {
        {"all good", [](TCashierCommInput&) {}, "", ""},
        {"blank from-date", [](TCashierCommInput& i) { i.FromDate = "  "; }, "Enter Commission Dates", "edFromDate"},
        {"blank to-date", [](TCashierCommInput& i) { i.ToDate = ""; }, "Enter Commission Dates", "edFromDate"},
        {"a date that is no date", [](TCashierCommInput& i) { i.ToDate = "2024/02/30"; }, "Enter Commission Dates",
         "edFromDate"},
        {"a date without its zeros", [](TCashierCommInput& i) { i.FromDate = "2024/5/1"; }, "Enter Commission Dates",
         "edFromDate"},
        {"dates the wrong way round", [](TCashierCommInput& i) { i.FromDate = "2024/06/01"; },
         "From/To Date Range Invalid", "edFromDate"},
        {"one-day period", [](TCashierCommInput& i) { i.ToDate = i.FromDate; }, "", ""},
        {"no stock code", [](TCashierCommInput& i) { i.StockCode = " "; }, "Select stock code ", "edStockCode"},
        {"commission 0", [](TCashierCommInput& i) { i.Commission = 0; }, "Enter Commission  ", "edCom"},
        {"commission below a cent", [](TCashierCommInput& i) { i.Commission = 0.004; }, "Enter Commission  ", "edCom"},
        {"negative commission", [](TCashierCommInput& i) { i.Commission = -1.5; }, "", ""},
        {"base price 0 is allowed", [](TCashierCommInput& i) { i.BasePriceExcl = 0; }, "", ""},
        {"dates come first", [](TCashierCommInput& i) { i.FromDate.clear(); i.Commission = 0; },
         "Enter Commission Dates", "edFromDate"},
        {"stock code before commission", [](TCashierCommInput& i) { i.StockCode.clear(); i.Commission = 0; },
         "Select stock code ", "edStockCode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh input for each case keeps one case's change from leaking into the next, so a
        // refusal can only come from that case's own change.
        TCashierCommInput in = mayRun();
        c.change(in);
        const TSalesCommRefusal r = ccm_Validate(in);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_EQ(r.Focus, c.focus);
    }
}

// Net profit is profit plus rebate, and the commission comes off that: 300 + 20 = 320, less 50
// gives 270. Both percentages are taken on sales, so 270 and 320 on 1000 give 27 and 32.
TEST(CashierCommFigures, ProfitLessCommissionAndPercentages)
{
    // With no sales the percentages are 0 instead of a division by zero. The half-to-even case
    // turns on 1 / 800, which is 0.125 percent and must become 0.12, where rounding half up would
    // give 0.13. With negative sales and negative profit the signs cancel: -60 on -200 is 30.
    const struct {
        const char* name;
        double sales, profit, rebate, commission;
        double net, lessCom, gpLessCom, netGP;
    } cases[] = {
        {"the worked example", 1000, 300, 20, 50, 320, 270, 27, 32},
        {"no sales", 0, 300, 20, 50, 320, 270, 0, 0},
        {"commission above the profit", 1000, 30, 0, 50, 30, -20, -2, 3},
        {"rounded half to even", 800, 1, 0, 0.5, 1, 0.5, 0.06, 0.12},
        {"negative sales", -200, -50, 0, 10, -50, -60, 30, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCashierCommFigures f;
        f.Sales = c.sales;
        f.Profit = c.profit;
        f.Rebate = c.rebate;
        f.TotalCommission = c.commission;
        EXPECT_DOUBLE_EQ(f.NetProfit(), c.net);
        EXPECT_DOUBLE_EQ(f.ProfitLessCom(), c.lessCom);
        EXPECT_DOUBLE_EQ(f.GPLessCom(), c.gpLessCom);
        EXPECT_DOUBLE_EQ(f.NetGP(), c.netGP);
    }
}

// ------------------------------------------------------------ whole runs

double whole(double v) { return sg_RoundTo(0, v); }

// The run worked cashier by cashier and day by day over the fixture's rows,
// as the screen once did it: each day the cashier's tills, each till's lines
// of the item one by one. A cashier's tills of a day are all those the
// cashier cashed up in the session's branch; every line counts.
QList<TCashierCommRow> reference(const Fixture& f, const TCashierCommInput& in)
{
    // This has to be the branch the session runs in, because the rows built here are compared with
    // what ccm_Process returns for that session.
    const QString branch = "01";
    // Sale types add to a cashier's figures and return types subtract from them. A document of
    // another type is left out altogether.
    const QStringList saleTypes = {"POSCSH", "POSASL"}, returnTypes = {"POSCSR", "POSART"};
    // Cashiers come from the cash-ups and not from the sales, so someone who cashed up without
    // selling the item still gets a row. Comparing the dates as text works because yyyy/MM/dd with
    // its zeros sorts in calendar order.
    QStringList names;
    for (const CashUp& c : f.cashUps)
        if (c.branch == branch && c.date >= in.FromDate && c.date <= in.ToDate && !names.contains(c.name))
            names << c.name;
    // expectSameRows compares by position, so the order by name is part of what is checked.
    std::sort(names.begin(), names.end());

    QList<TCashierCommRow> rows;
    const QDate last = QDate::fromString(in.ToDate, "yyyy/MM/dd");
    for (const QString& name : names) {
        TCashierCommRow row;
        row.CashierName = name;
        // Both ends of the period are included, so a from-date equal to the to-date gives exactly
        // one day.
        for (QDate day = QDate::fromString(in.FromDate, "yyyy/MM/dd"); day <= last; day = day.addDays(1)) {
            const QString d = day.toString("yyyy/MM/dd");
            // Each till is listed once per day. Without the contains check, a till cashed up twice
            // on the same day would have its lines added twice.
            QStringList tills;
            for (const CashUp& c : f.cashUps)
                if (c.branch == branch && c.name == name && c.date == d && !tills.contains(c.till))
                    tills << c.till;
            for (const QString& till : tills) {
                for (const Line& l : f.lines) {
                    // A line finds its header by branch, type and number together. The pointer
                    // stays null when no header matches, and such a line is skipped.
                    const Doc* h = nullptr;
                    for (const Doc& x : f.docs)
                        if (x.branch == l.branch && x.txTp == l.txTp && x.docNo == l.docNo)
                            h = &x;
                    // The null test must stay first, as the other conditions read through the
                    // pointer. The session's branch is compared with the header's source, while
                    // the line was joined on the document's own branch, so the two fields are not
                    // interchangeable.
                    if (!h || h->source != branch || h->date != d || h->till != till || l.stock != in.StockCode)
                        continue;
                    if (!saleTypes.contains(h->txTp) && !returnTypes.contains(h->txTp))
                        continue;
                    const bool tillKnown = std::any_of(f.cashUps.begin(), f.cashUps.end(), [&](const CashUp& c) {
                        return c.branch == h->source && c.till == h->till && c.date == h->date;
                    });
                    // The price is measured against the base price times the units of the line. At
                    // base 10 and 2 units, 19.99 is dropped and 20 counts, because only a price
                    // strictly below the limit is refused. Returns pass through the same check as
                    // sales.
                    if (!tillKnown || l.priceExcl < in.BasePriceExcl * l.units)
                        continue;
                    const double sign = saleTypes.contains(h->txTp) ? 1 : -1;
                    // The two quantities are rounded to whole numbers before use, with halves
                    // going to the even number, so 2.5 counts as 2. The link quantity drives the
                    // quantity sold and the commission, the plain quantity only the rebate.
                    const double k = whole(l.linkQty), qty = whole(l.quantity);
                    row.Quantity += sign * k;
                    row.SalesExcl += sign * l.total;
                    row.CostExcl += sign * l.cost;
                    row.Profit += sign * l.profit;
                    row.Rebate += sign * qty * l.rebAmnt;
                    // The rate is set only once a line qualifies, so a cashier without such a line
                    // keeps the row's default here.
                    row.Commission = in.Commission;
                    // Commission is an amount per unit, not a percentage: at 2.00, a sale of 3 and
                    // a return of 1 give 6 - 2 = 4.
                    row.TotalCommission += sign * in.Commission * k;
                }
            }
        }
        // The row is added even if nothing was counted, since the run's number of cashiers
        // includes those without sales.
        rows << row;
    }
    return rows;
}

// Compares two row lists position by position, names exactly and amounts through sg_SameAmount,
// because sums added up in a different order can differ in their last binary digits.
void expectSameRows(const QList<TCashierCommRow>& got, const QList<TCashierCommRow>& want)
{
    // The sizes must agree before the loop indexes both lists. A failure here leaves only this
    // helper, and the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        const TCashierCommRow &g = got[i], &w = want[i];
        SCOPED_TRACE(w.CashierName.toStdString());
        EXPECT_EQ(g.CashierName, w.CashierName);
        const double amounts[][2] = {{g.Quantity, w.Quantity}, {g.SalesExcl, w.SalesExcl}, {g.CostExcl, w.CostExcl},
                                     {g.Profit, w.Profit},     {g.Rebate, w.Rebate},       {g.Commission, w.Commission},
                                     {g.TotalCommission, w.TotalCommission}};
        for (const auto& a : amounts)
            EXPECT_TRUE(sg_SameAmount(a[0], a[1], 6)) << a[0] << " vs " << a[1];
    }
}

// GoogleTest builds a new object of this class for each test, so the environment and the session
// are not carried over from one test to the next.
class CashierCommRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The business date is pinned so that a run does not depend on the day the tests are
        // executed. It lies after the May period used throughout.
        env.common->pinBusinessDate("2024/06/10");
        seed(*env.company, standardFixture());
    }
    // The memo is a global that outlives the test object, so it is emptied here to keep its text
    // out of the next test.
    void TearDown() override { xSQLMemo1.Clear(); }

    // Reads one value from the header of a run. The text passed in goes into the SELECT as it
    // stands, so it may be a column name or a whole expression joining several columns.
    QString header(int comNo, const QString& what)
    {
        return env.company->scalar("SELECT " + what + " FROM PosCashierComHdr WHERE CO = '01' AND Branch = '01'"
                                   " AND ComNo = " + QString::number(comNo));
    }

    // Declared before the session, so it is constructed first and destroyed last.
    TestEnv env;
    TestSession session{TestSessionValues{}};
};

TEST_F(CashierCommRun, EqualsTheDayByDayWorking)
{
    // The same fixture object is seeded into the database and handed to the reference working, so
    // both sides start from identical rows.
    const Fixture f = standardFixture();
    // The base price decides who appears: at 0 Cara's cheap lines qualify and she gains a row, at
    // 11.5 only Anna is left. The one-day case narrows the period to a date on which only Ben has
    // a saved row.
    const struct {
        const char* name;
        double commission, basePrice;
        const char* from;
        const char* to;
        QStringList saved;   // cashiers with a row
    } cases[] = {
        {"May, base 10.00", 2, 10, "2024/05/01", "2024/05/31", {"ANNA", "BEN", "DAVE"}},
        {"base 0 counts every line at a price of 0 or more", 2, 0, "2024/05/01", "2024/05/31",
         {"ANNA", "BEN", "CARA", "DAVE"}},
        {"a high base price", 2, 11.5, "2024/05/01", "2024/05/31", {"ANNA"}},
        {"a negative amount", -1.25, 10, "2024/05/01", "2024/05/31", {"ANNA", "BEN", "DAVE"}},
        {"one day", 0.3, 10, "2024/05/04", "2024/05/04", {"BEN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding again for each case starts the numbering afresh, which is why run number 1 is
        // expected every time.
        seed(*env.company, f);
        TCashierCommInput in = mayRun(c.commission, c.basePrice);
        in.FromDate = c.from;
        in.ToDate = c.to;
        const QList<TCashierCommRow> want = reference(f, in);

        const TCashierCommOutcome out = ccm_Process(in);
        ASSERT_TRUE(out.Saved);
        EXPECT_EQ(out.ComNo, 1);
        EXPECT_EQ(env.dialogs.count("ERROR"), 0);
        expectSameRows(out.Rows, want);

        // The outcome holds all cashiers, but only those with a quantity above 0 are saved as
        // detail rows. A net return or a zero is therefore missing from the details while still
        // counting in the header.
        QList<TCashierCommRow> sold;
        for (const TCashierCommRow& r : want)
            if (r.Quantity > 0)
                sold << r;
        const QList<TCashierCommRow> saved = savedRows(out.ComNo);
        QStringList names;
        for (const TCashierCommRow& r : saved)
            names << r.CashierName;
        EXPECT_EQ(names, c.saved);
        expectSameRows(saved, sold);

        // the header's totals cover every cashier of the period
        const TCashierCommTotals t = ccm_Totals(want);
        // The count is of all cashiers in the period, not of the saved rows: a May run at base 10
        // saves three rows but counts five cashiers.
        EXPECT_EQ(header(out.ComNo, "TotalCashiers").toInt(), want.size());
        // The first entry is spelled out as std::pair because it gives the list its element type;
        // the bare braces after it could not be deduced on their own.
        for (const auto& [column, value] : {std::pair{"Quantity", t.Quantity}, {"SalesExcl", t.SalesExcl},
                                            {"CostExcl", t.CostExcl}, {"Profit", t.Profit},
                                            {"TotalCommission", t.TotalCommission}}) {
            SCOPED_TRACE(column);
            EXPECT_TRUE(sg_SameAmount(header(out.ComNo, column).toDouble(), value, 6));
        }
    }
}

TEST_F(CashierCommRun, WorkedFiguresOfAMayRun)
{
    // Anna: two tills on 05/03 (3 sold, 1 back, 2 sold), 05/05 once
    // although that till was cashed up twice, not her branch-02 till.
    // Ben: the same line twice, one below the base price, one returned.
    // Cara sold below the base price only, Eve nothing: counted, no row.
    // Dave: 2.5 counts as 2, a negative price is below the base.
    const TCashierCommOutcome out = ccm_Process(mayRun());
    ASSERT_TRUE(out.Saved);
    // These figures are worked by hand, so they hold independently of the reference function. Each
    // total is the quantity times the 2.00 rate, as in Anna's 5 giving 10.
    const struct {
        const char* name;
        double qty, sales, cost, profit, rebate, total;
    } want[] = {
        {"ANNA", 5, 58, 38, 20, 1.5, 10},
        {"BEN", 1, 10, 7, 3, 0, 2},
        {"DAVE", 6, 65, 45, 20, 6, 12},
    };
    const QList<TCashierCommRow> saved = savedRows(out.ComNo);
    ASSERT_EQ(saved.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(saved[i].CashierName, want[i].name);
        EXPECT_DOUBLE_EQ(saved[i].Quantity, want[i].qty);
        EXPECT_DOUBLE_EQ(saved[i].SalesExcl, want[i].sales);
        EXPECT_DOUBLE_EQ(saved[i].CostExcl, want[i].cost);
        EXPECT_DOUBLE_EQ(saved[i].Profit, want[i].profit);
        EXPECT_DOUBLE_EQ(saved[i].Rebate, want[i].rebate);
        EXPECT_DOUBLE_EQ(saved[i].Commission, 2);
        EXPECT_DOUBLE_EQ(saved[i].TotalCommission, want[i].total);
    }
    // The header adds up the three rows: 5 + 1 + 6 = 12 sold, 58 + 10 + 65 = 133 in sales and 10 +
    // 2 + 12 = 24 in commission. The leading 5 also counts Cara and Eve.
    EXPECT_EQ(header(out.ComNo, "TotalCashiers || ' ' || Quantity || ' ' || SalesExcl || ' ' || TotalCommission"
                                " || ' ' || Commission || ' ' || BasePrice || ' ' || FromDate || ' ' || ToDate"
                                " || ' ' || StockCode || ' ' || Description1 || ' ' || DTOUser"),
              "5 12 133 24 2 10 2024/05/01 2024/05/31 GAS9 Gas refill 9kg DEMO");
    // DISTINCT folds equal values into one, so a single entry proves that all detail rows carry
    // the same item, period and base price. A row that differed would add a second entry after a
    // comma.
    EXPECT_EQ(env.company->scalar("SELECT string_agg(DISTINCT StockCode || ' ' || FromDate || ' ' || ToDate || ' ' ||"
                                  " BasePrice || ' ' || Description1, ',') FROM PosCashierComDet"),
              "GAS9 2024/05/01 2024/05/31 10 Gas refill 9kg");
}

TEST_F(CashierCommRun, TheExamplesOfOneCashier)
{
    // One cashier (or two) on till T01 (and T02) on 2024/05/03; the amount
    // is 2.00 and the base price 10.00 unless a case says otherwise.
    const struct {
        const char* name;
        QList<CashUp> cashUps;
        // The number just before the price is the units, which matter only for the price check. In
        // the base price 0 case the second line has 6 units but adds just its quantity of 1,
        // giving 3 + 1 = 4.
        QList<Line> lines;   // on S1 (sale, T01), R1 (return, T01), S2 (sale, T02)
        double commission, basePrice;
        int cashiers;
        // An empty list means the run is still saved and its cashiers counted, but no detail row
        // is written.
        QStringList rows;    // "name qty total"
    } cases[] = {
        {"a sale of 3 and a return of 1",
         {{"01", "T01", "2024/05/03", 1, "ANNA"}},
         {{"01", "POSCSH", "S1", "GAS9", 3, 3, 1, 12, 36, 24, 12, 0}, {"01", "POSCSR", "R1", "GAS9", 1, 1, 1, 12, 12, 8, 4, 0}},
         2, 10, 1, {"ANNA 2 4"}},
        {"below base price x units counts nothing",
         {{"01", "T01", "2024/05/03", 1, "ANNA"}},
         {{"01", "POSCSH", "S1", "GAS9", 3, 3, 2, 19.99, 36, 24, 12, 0}},
         2, 10, 1, {}},
        {"exactly base price x units counts",
         {{"01", "T01", "2024/05/03", 1, "ANNA"}},
         {{"01", "POSCSH", "S1", "GAS9", 3, 3, 2, 20, 36, 24, 12, 0}},
         2, 10, 1, {"ANNA 3 6"}},
        {"base price 0 counts every line",
         {{"01", "T01", "2024/05/03", 1, "ANNA"}},
         {{"01", "POSCSH", "S1", "GAS9", 3, 3, 1, 0, 0, 0, 0, 0}, {"01", "POSCSH", "S1", "GAS9", 1, 1, 6, 0.01, 1, 1, 0, 0}},
         2, 0, 1, {"ANNA 4 8"}},
        {"a negative amount gives negative commissions",
         {{"01", "T01", "2024/05/03", 1, "ANNA"}},
         {{"01", "POSCSH", "S1", "GAS9", 3, 3, 1, 12, 36, 24, 12, 0}},
         -1.5, 10, 1, {"ANNA 3 -4.5"}},
        {"a cashier without a qualifying line is counted",
         {{"01", "T01", "2024/05/03", 1, "ANNA"}, {"01", "T02", "2024/05/03", 1, "BEN"}},
         {{"01", "POSCSH", "S1", "GAS9", 3, 3, 1, 12, 36, 24, 12, 0}, {"01", "POSCSH", "S2", "GAS9", 1, 1, 1, 5, 5, 4, 1, 0}},
         2, 10, 2, {"ANNA 3 6"}},
        {"two tills on one day both count",
         {{"01", "T01", "2024/05/03", 1, "ANNA"}, {"01", "T02", "2024/05/03", 1, "ANNA"}},
         {{"01", "POSCSH", "S1", "GAS9", 3, 3, 1, 12, 36, 24, 12, 0}, {"01", "POSCSH", "S2", "GAS9", 2, 2, 1, 12, 24, 16, 8, 0}},
         2, 10, 1, {"ANNA 5 10"}},
        {"two identical lines both count",
         {{"01", "T01", "2024/05/03", 1, "ANNA"}},
         {{"01", "POSCSH", "S1", "GAS9", 3, 3, 1, 12, 36, 24, 12, 0}, {"01", "POSCSH", "S1", "GAS9", 3, 3, 1, 12, 36, 24, 12, 0}},
         2, 10, 1, {"ANNA 6 12"}},
        {"more returned than sold: no row",
         {{"01", "T01", "2024/05/03", 1, "ANNA"}},
         {{"01", "POSCSH", "S1", "GAS9", 1, 1, 1, 12, 12, 8, 4, 0}, {"01", "POSCSR", "R1", "GAS9", 2, 2, 1, 12, 24, 16, 8, 0}},
         2, 10, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.cashUps = c.cashUps;
        // The three documents are the same in all cases; a case picks among them through its
        // lines, and a document without lines adds nothing.
        f.docs = {{"01", "01", "POSCSH", "S1", "2024/05/03", "T01"},
                  {"01", "01", "POSCSR", "R1", "2024/05/03", "T01"},
                  {"01", "01", "POSCSH", "S2", "2024/05/03", "T02"}};
        f.lines = c.lines;
        seed(*env.company, f);
        const TCashierCommOutcome out = ccm_Process(mayRun(c.commission, c.basePrice));
        ASSERT_TRUE(out.Saved);
        QStringList rows;
        for (const TCashierCommRow& r : savedRows(out.ComNo))
            rows << r.CashierName + " " + QString::number(r.Quantity) + " " + QString::number(r.TotalCommission);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(header(out.ComNo, "TotalCashiers").toInt(), c.cashiers);
        // Checking the reference against the same small cases ties it to the hand-worked figures,
        // so the larger comparisons that rely on it rest on more than its own logic.
        expectSameRows(out.Rows, reference(f, mayRun(c.commission, c.basePrice)));
    }
}

TEST_F(CashierCommRun, StopsWithoutSavingWhenThereIsNoCashierOrNoRunNumber)
{
    // The two cases stop the run at different stages: the first while collecting cashiers, the
    // second when saving asks for its number. The routine name in the dialog tells them apart.
    const struct {
        const char* name;
        const char* prepare;
        const char* errorNo;
        const char* message;
        const char* routine;
    } cases[] = {
        {"no cash-up in the period", "DELETE FROM POSTillHistory WHERE Branch = '01'", "050A02",
         "No Cashiers Found for this Branch", "CashierInfo"},
        {"no run-number sequence", "DELETE FROM SYSNumbers WHERE TxTp = 'POSCOM'", "999999",
         "Error Generating Commission Number", "SaveData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seed(*env.company, standardFixture());
        // This has to follow the seeding, which would otherwise put the deleted rows back.
        env.company->exec(c.prepare);
        // Dialogs pile up across the cases, so the list is emptied to let the count of 1 below
        // refer to this case alone.
        env.dialogs.shown.clear();
        const TCashierCommOutcome out = ccm_Process(mayRun());
        EXPECT_FALSE(out.Saved);
        EXPECT_EQ(out.ComNo, 0);
        ASSERT_EQ(env.dialogs.count("ERROR"), 1);
        EXPECT_EQ(env.dialogs.last().field("xErrorNo"), c.errorNo);
        EXPECT_TRUE(env.dialogs.last().field("xMessage").contains(c.message));
        EXPECT_EQ(env.dialogs.last().field("xPrgName"), "POS050C");
        EXPECT_EQ(env.dialogs.last().field("xRoutine"), c.routine);
        // Both tables must be empty, as a stopped run may not leave a header without details or
        // the reverse.
        EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCashierComHdr"), 0);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCashierComDet"), 0);
    }
}

TEST_F(CashierCommRun, AFailedSalesReadIsReportedAndTheRunSavesZeros)
{
    // Renaming the table makes the read of the sales lines fail while the cash-ups and the run
    // number stay available, so the run can go on to save.
    env.company->exec("ALTER TABLE DOCDetails RENAME TO DOCDetailsGone");
    const TCashierCommOutcome out = ccm_Process(mayRun());
    // The name is restored before the first assertion, since a failing ASSERT leaves the test at
    // once and would skip it.
    env.company->exec("ALTER TABLE DOCDetailsGone RENAME TO DOCDetails");
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "999999");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: DOCHEADER :-\r"));
    ASSERT_TRUE(out.Saved);
    // The five cashiers come from the cash-ups, which could still be read. With no sales their
    // quantities are 0, so no detail row follows.
    EXPECT_EQ(header(out.ComNo, "TotalCashiers || ' ' || Quantity"), "5 0");
    EXPECT_TRUE(savedRows(out.ComNo).isEmpty());
}

TEST_F(CashierCommRun, SalesrepAndCashierRunsShareOneNumberSequence)
{
    const TCashierCommOutcome first = ccm_Process(mayRun());
    ASSERT_TRUE(first.Saved);
    // The call itself uses up number 2, which is why the next cashier run must get 3. The order of
    // these three steps matters.
    EXPECT_EQ(scm_NextRunNumber("POS050A"), 2);   // a salesrep run takes the next one
    const TCashierCommOutcome third = ccm_Process(mayRun());
    ASSERT_TRUE(third.Saved);
    EXPECT_EQ(third.ComNo, 3);
}

TEST_F(CashierCommRun, TheItemIsReadFromTheSessionsBranch)
{
    TCashierCommItem item;
    ASSERT_TRUE(ccm_LoadStockItem("GAS9", item));
    EXPECT_EQ(item.Description, "Gas refill 9kg");   // the item's own row, not its pack
    EXPECT_EQ(item.VatCode, "01");
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);

    TCashierCommItem missing;
    // The marker text shows that a failed lookup leaves the caller's item as it was, so a screen
    // can keep what it already displays.
    missing.Description = "kept";
    EXPECT_FALSE(ccm_LoadStockItem("NOSUCH", missing));
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "050A02");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("Stock Code NOT Found"));
    EXPECT_EQ(missing.Description, "kept");
}

} // namespace
