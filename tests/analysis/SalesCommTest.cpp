// The salesrep commission run: the commission figures, the input checks,
// and whole runs on a branch's documents compared with a rep-by-rep working
// of the same rows (returns moved onto the rep of the sale they return, then
// every line of the period summed per rep).
#include "SalesCommTestSupport.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "TestEnv.h"
#include "TestSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace qor;
using namespace scmtest;

namespace {

// ------------------------------------------------------------ pure rules

TEST(SalesCommFigures, GpRateAndCommission)
{
    // base limit 5,000.00, base GP 20, target 5 %, below target 2 %
    const TSalesCommInput in = mayRun();
    // Expected GP is profit / sales * 100, net sales is sales less 5000, and commission is the
    // chosen rate on net sales. For example 2500 / 10000 gives 25, which is not below 20, so 5 %
    // of 5000 gives 250, while 1999 gives 19.99 and 2 % gives 100. Net sales below zero give a
    // negative commission: 4000 leaves -1000, and 5 % of that is -50.
    const struct {
        const char* name;
        double sales, profit;
        double gp, netSales, commission;
    } cases[] = {
        {"GP 25 earns the target rate", 10000, 2500, 25, 5000, 250},
        {"GP 15 earns the below-target rate", 10000, 1500, 15, 5000, 100},
        {"GP equal to the base earns the target rate", 10000, 2000, 20, 5000, 250},
        {"just below the base GP", 10000, 1999, 19.99, 5000, 100},
        {"sales below the base limit", 4000, 1000, 25, -1000, -50},
        {"sales equal to the base limit", 5000, 1250, 25, 0, 0},
        {"a rep without lines", 0, 0, 0, -5000, -100},
        {"profit between -1 and 1", 10000, 0.99, 0, 5000, 100},
        {"profit just above -1", 10000, -0.99, 0, 5000, 100},
        {"sales between -1 and 1", 0.5, 400, 0, -4999.5, -99.99},
        {"negative profit", 10000, -1000, -10, 5000, 100},
        {"GP rounded to two decimals", 3000, 1000, 33.33, -2000, -100},
        {"commission rounded half to even", 5000.25, 2000, 40, 0.25, 0.01},
    };
    // The cases around -1 and 1 pin the guard against tiny amounts: when sales or profit truncates
    // to zero, GP is 0 and so the below-target rate applies. Sales of 0.5 with a profit of 400
    // therefore give GP 0 and 2 % of -4999.5, which is -99.99.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSalesCommFigures f = scm_Commission(c.sales, c.profit, in);
        EXPECT_DOUBLE_EQ(f.GP, c.gp);
        EXPECT_DOUBLE_EQ(f.NetSales, c.netSales);
        EXPECT_DOUBLE_EQ(f.Commission, c.commission);
    }
}

// Each case alters a valid May input and expects the message and the name of the edit to focus.
// Empty strings for both mean the input is accepted. The last two cases break two fields at once
// to fix the order in which the checks answer.
TEST(SalesCommInput, TheFirstFailingCheckNamesItsEdit)
{
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer. A case that
        // needs a captured value would require another member type.
        void (*change)(TSalesCommInput&);
        const char* message;
        const char* focus;
    } cases[] = {
        {"all good", [](TSalesCommInput&) {}, "", ""},
        {"blank from-date", [](TSalesCommInput& i) { i.FromDate = "  "; }, "Enter Commission Dates", "edFromDate"},
        {"blank to-date", [](TSalesCommInput& i) { i.ToDate = ""; }, "Enter Commission Dates", "edFromDate"},
        {"dates the wrong way round", [](TSalesCommInput& i) { i.FromDate = "2024/06/01"; },
         "From/To Date Range Invalid", "edFromDate"},
        {"one-day period", [](TSalesCommInput& i) { i.ToDate = i.FromDate; }, "", ""},
        {"base limit 0", [](TSalesCommInput& i) { i.BaseLimit = 0; }, "Base Limit Cannot be Zero", "edBaseLimit"},
        {"base limit negative", [](TSalesCommInput& i) { i.BaseLimit = -1; }, "Base Limit Cannot be Zero",
         "edBaseLimit"},
        {"target 0", [](TSalesCommInput& i) { i.TargetComm = 0; }, "Target Commission Percentage Cannot be Zero",
         "edTargetComm"},
        {"below target 0", [](TSalesCommInput& i) { i.BelowTargetComm = 0; },
         "Below Target Commission Percentage Cannot be Zero", "edBelowTargetComm"},
        {"base GP 0", [](TSalesCommInput& i) { i.BaseGP = 0; }, "Base GP% Cannot be Zero", "edBaseGP"},
        {"dates come first", [](TSalesCommInput& i) { i.FromDate.clear(); i.BaseGP = 0; }, "Enter Commission Dates",
         "edFromDate"},
        {"base limit before the rates", [](TSalesCommInput& i) { i.BaseLimit = 0; i.TargetComm = 0; },
         "Base Limit Cannot be Zero", "edBaseLimit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The input is built afresh for each case because the change alters it in place; a shared
        // one would carry an earlier case's bad field into the next.
        TSalesCommInput in = mayRun();
        c.change(in);
        const TSalesCommRefusal r = scm_Validate(in);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_EQ(r.Focus, c.focus);
    }
}

TEST(SalesCommInput, HeadGroupCodesAndPresetAmounts)
{
    // The expected code is the trimmed text before the separator, so the padding around HW is
    // dropped and the second hyphen in Hard-ware must not disturb the result. An empty item yields
    // an empty code.
    const struct {
        const char* item;
        const char* code;
    } groups[] = {{"*ALL* - All Head Groups", "*ALL*"}, {"FD - Food", "FD"}, {" HW  - Hard-ware", "HW"}, {"", ""}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.item);
        EXPECT_EQ(scm_HeadGroupCode(g.item), g.code);
    }
    // Text that is not a plain number gives 0 instead of an error, and that includes a thousands
    // separator: "1,000" is 0, not 1000. Surrounding blanks are accepted and a negative sign is
    // kept.
    const struct {
        const char* value;
        double amount;
    } presets[] = {{"5000", 5000}, {"12.5", 12.5}, {" 7 ", 7}, {"", 0}, {"  ", 0}, {"abc", 0}, {"1,000", 0},
                   {"-3", -3}};
    for (const auto& p : presets) {
        SCOPED_TRACE(p.value);
        EXPECT_DOUBLE_EQ(scm_PresetAmount(p.value), p.amount);
    }
}

// ------------------------------------------------------------ whole runs

// The run worked rep by rep over the fixture's rows, as the screen once did
// it: each rep's returns moved in turn, then each rep's lines summed one by
// one. Returns are found by their own type, the sale must be a cash or
// account sale, and the lines moved are the return document's own.
QList<TSalesCommRep> reference(Fixture& f, const TSalesCommInput& in)
{
    const QString branch = "01";
    const bool all = in.HeadGroup == "*ALL*";
    // Dates are compared as text. This gives calendar order because they are written year first
    // with zero-padded month and day. Both ends belong to the period.
    const auto inPeriod = [&](const QString& d) { return d >= in.FromDate && d <= in.ToDate; };
    const QStringList saleTypes = {"POSCSH", "POSASL"}, returnTypes = {"POSCSR", "POSART"};

    QList<TSalesCommRep> rows;
    QList<Rep> reps;
    // Category A reps take part in every run; a rep of another category joins only when the run is
    // for that head group. Thus Cara (FD) appears in the FD run but not under *ALL*, and Dave is
    // left out because he does not earn commission.
    for (const Rep& r : f.reps)
        if (r.branch == branch && r.earn == "Y" &&
            (all ? r.category == "A" : (r.category == "A" || r.category == in.HeadGroup)))
            reps << r;
    // The order decides who keeps a return linked to sales of two reps, since a later move
    // overwrites an earlier one. R2 is linked to Anna's S1 and Cara's S3: in the FD run C01 comes
    // after A01 and takes it, while under *ALL* Cara is absent and it ends with Anna.
    std::sort(reps.begin(), reps.end(), [](const Rep& a, const Rep& b) { return a.code < b.code; });

    // Every move has to be done before any summing starts. If Anna were summed before Ben's
    // returns had been moved, she would still be charged with R1, the 400 return of Ben's sale.
    for (const Rep& rep : reps) {
        for (const Header& sale : f.headers) {
            // The period is tested on the sale, not on the return. A May run therefore also moves
            // R4, a June return, because its sale S2 is dated in May.
            if (sale.source != branch || !inPeriod(sale.date) || sale.rep != rep.code || !saleTypes.contains(sale.txTp))
                continue;
            for (const Return& link : f.returns) {
                if (link.saleNo != sale.docNo || !returnTypes.contains(link.retTxTp))
                    continue;
                for (Header& h : f.headers) {
                    // Type, number and source branch must all match, since the number R1 is used
                    // three times. Without the type the unlinked POSART R1 would move as well, and
                    // without the branch so would the R1 of branch 02.
                    if (h.source != branch || h.txTp != link.retTxTp || h.docNo != link.retNo)
                        continue;
                    // This writes into the caller's fixture, which afterwards holds the reps
                    // expected in the database. Callers that need the original rows must pass a
                    // copy.
                    h.rep = rep.code;
                    for (Line& l : f.lines)
                        if (l.branch == h.branch && l.txTp == h.txTp && l.docNo == h.docNo)
                            l.rep = rep.code;
                }
            }
        }
    }

    for (const Rep& rep : reps) {
        TSalesCommRep row;
        row.RepCode = rep.code;
        row.RepName = rep.name;
        // Totals are built from lines, but the rep, the period and the type are taken from the
        // line's header. A line without a header is skipped.
        for (const Line& l : f.lines) {
            const Header* h = nullptr;
            for (const Header& x : f.headers)
                if (x.branch == l.branch && x.txTp == l.txTp && x.docNo == l.docNo)
                    h = &x;
            if (!h || h->source != branch || !inPeriod(h->date) || h->rep != rep.code)
                continue;
            if (!saleTypes.contains(h->txTp) && !returnTypes.contains(h->txTp))
                continue;
            // This asks whether the item exists and does not join to it, so a line counts once
            // even when several item rows share its stock code. ITEM1 has a plain row and a 6PK
            // row; counting matches would double its sales. In a head group run the item must also
            // belong to that group.
            const bool known = std::any_of(f.items.begin(), f.items.end(), [&](const Item& i) {
                return i.branch == h->source && i.stock == l.stock && (all || i.food == in.HeadGroup);
            });
            if (!known)
                continue;
            // Return lines are stored with positive amounts, so the sign turns them into
            // deductions from sales, cost and profit. The separate cash and account columns below
            // add the unsigned amount.
            const double sign = saleTypes.contains(h->txTp) ? 1 : -1;
            row.SalesExcl += sign * l.total;
            row.CostExcl += sign * l.cost;
            row.Profit += sign * l.profit;
            if (h->txTp == "POSCSH") {
                // The counters go up per line, not per document: slip S1 with its three lines adds
                // 3 to both Invoices and CashSaleCnt.
                ++row.Invoices, ++row.CashSaleCnt;
                row.CashSales += l.total;
            } else if (h->txTp == "POSASL") {
                ++row.Invoices, ++row.AccSaleCnt;
                row.AccountSales += l.total;
            } else if (h->txTp == "POSCSR") {
                ++row.CrNotes, ++row.CashRetnCnt;
                row.CashReturns += l.total;
            } else {
                ++row.CrNotes, ++row.AccRetnCnt;
                row.AccReturns += l.total;
            }
        }
        const double sales = row.SalesExcl, profit = row.Profit;
        // Truncation makes any amount strictly between -1 and 1 count as zero, which also keeps
        // the division away from zero sales. A rep without lines gets GP 0.
        const double gp = std::trunc(profit) != 0 && std::trunc(sales) != 0 ? sg_RoundTo(2, profit / sales * 100) : 0;
        const double net = sales - in.BaseLimit;
        // A GP equal to the base earns the target rate. The comparison uses the GP already rounded
        // to two decimals, so 19.996 would count as 20.
        const double rate = gp < in.BaseGP ? in.BelowTargetComm : in.TargetComm;
        row.Commission = row.NetCommission = sg_RoundTo(2, rate * net / 100);
        rows << row;
    }
    return rows;
}

void expectSameRows(const QList<TSalesCommRep>& got, const QList<TSalesCommRep>& want)
{
    // The sizes are asserted first because the loop indexes both lists by the same position. A
    // failed assertion leaves only this helper; the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        const TSalesCommRep &g = got[i], &w = want[i];
        SCOPED_TRACE(w.RepCode.toStdString());
        EXPECT_EQ(g.RepCode, w.RepCode);
        EXPECT_EQ(g.RepName, w.RepName);
        const int counts[][2] = {{g.Invoices, w.Invoices},       {g.CrNotes, w.CrNotes},
                                 {g.CashSaleCnt, w.CashSaleCnt}, {g.AccSaleCnt, w.AccSaleCnt},
                                 {g.CashRetnCnt, w.CashRetnCnt}, {g.AccRetnCnt, w.AccRetnCnt}};
        for (const auto& c : counts)
            EXPECT_EQ(c[0], c[1]);
        const double amounts[][2] = {{g.SalesExcl, w.SalesExcl},   {g.CostExcl, w.CostExcl},
                                     {g.Profit, w.Profit},         {g.Commission, w.Commission},
                                     {g.NetCommission, w.NetCommission}, {g.CashSales, w.CashSales},
                                     {g.AccountSales, w.AccountSales},   {g.CashReturns, w.CashReturns},
                                     {g.AccReturns, w.AccReturns}};
        // Sums of doubles can differ in their last digits when the same lines are added in another
        // order, so the amounts are compared through sg_SameAmount and not for exact equality.
        for (const auto& a : amounts)
            EXPECT_TRUE(sg_SameAmount(a[0], a[1], 6)) << a[0] << " vs " << a[1];
    }
}

// Each test starts with a freshly seeded branch. Tests that run several cases seed again
// themselves, because a run changes the reps on the return documents and stores its own rows.
class SalesCommRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.common->pinBusinessDate("2024/06/10");
        fixture = standardFixture();
        seed(*env.company, fixture);
    }
    void TearDown() override { xSQLMemo1.Clear(); }

    // "rep" of every return header and line, as "type docno branch=rep".
    QStringList returnReps() const
    {
        QStringList out;
        TQuery qr("qryTestReps", &qData->Corvane);
        // A blank rep is stored as NULL, and joining NULL to text gives NULL, so without COALESCE
        // the whole entry of such a document would be lost. UNION ALL keeps one entry per line
        // even where two lines of a document read the same.
        qr.SQL << "SELECT 'H ' || TxTp || ' ' || DocNo || ' ' || Branch || '=' || COALESCE(SalesRep, '') AS x"
                  " FROM DOCHeader WHERE TxTp IN ('POSCSR', 'POSART')"
                  " UNION ALL SELECT 'L ' || TxTp || ' ' || DocNo || ' ' || Branch || '=' || COALESCE(SalesRep, '')"
                  " FROM DOCDetails"
                  " WHERE TxTp IN ('POSCSR', 'POSART') ORDER BY 1";
        qr.Open();
        for (qr.First(); !qr.Eof(); qr.Next())
            out << qr.FieldByName("x").AsString();
        return out;
    }
    static QStringList expectedReturnReps(const Fixture& f)
    {
        QStringList out;
        for (const Header& h : f.headers)
            if (h.txTp == "POSCSR" || h.txTp == "POSART")
                out << "H " + h.txTp + " " + h.docNo + " " + h.branch + "=" + h.rep;
        for (const Line& l : f.lines)
            if (l.txTp == "POSCSR" || l.txTp == "POSART")
                out << "L " + l.txTp + " " + l.docNo + " " + l.branch + "=" + l.rep;
        // The lists are compared position by position, so this sort has to agree with the ORDER BY
        // in returnReps.
        out.sort();
        return out;
    }

    // Members are constructed in this order and destroyed in reverse, so the environment exists
    // before the session starts and outlives it.
    TestEnv env;
    TestSession session{TestSessionValues{}};
    Fixture fixture;
};

TEST_F(SalesCommRun, EqualsTheRepByRepWorkingForEveryHeadGroup)
{
    // The empty head group still selects the category A reps, but no fixture item has an empty
    // group, so no line counts for them. Each of the three ends with zero sales and a commission
    // of 2 % of -5000, which is -100.
    const struct {
        const char* headGroup;
        QStringList reps;
    } cases[] = {
        {"*ALL*", {"A01", "B01", "Z01"}},
        {"FD", {"A01", "B01", "C01", "Z01"}},
        {"HW", {"A01", "B01", "H01", "Z01"}},
        {"", {"A01", "B01", "Z01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headGroup);
        // The previous case left its moved returns in the tables; without seeding again, this run
        // would start from reps that the untouched fixture does not describe.
        seed(*env.company, fixture);
        // The working alters its rows, so it gets a copy. The fixture stays as seeded for the next
        // case, and the copy is compared with the database after the run.
        Fixture worked = fixture;
        const TSalesCommInput in = mayRun(c.headGroup);
        const QList<TSalesCommRep> want = reference(worked, in);

        const TSalesCommOutcome out = scm_Process(in);
        ASSERT_TRUE(out.Saved);
        EXPECT_GT(out.ComNo, 0);
        EXPECT_EQ(env.dialogs.count("ERROR"), 0);
        const QList<TSalesCommRep> saved = savedReps(out.ComNo);
        QStringList codes;
        for (const TSalesCommRep& r : saved)
            codes << r.RepCode;
        EXPECT_EQ(codes, c.reps);
        expectSameRows(saved, want);
        EXPECT_EQ(returnReps(), expectedReturnReps(worked));

        // the header's totals are the sums of its rep rows
        const QString hdr = "FROM PosCommissionHdr WHERE CO = '01' AND Branch = '01' AND ComNo = " +
                            QString::number(out.ComNo);
        const QString det = "FROM PosCommissionDet WHERE CO = '01' AND Branch = '01' AND ComNo = " +
                            QString::number(out.ComNo);
        // Each pair names a header column and the detail column it sums; the two differ for the
        // commission amounts.
        for (const auto& [h, d] : {std::pair{"SalesExcl", "SalesExcl"}, {"CostExcl", "CostExcl"},
                                   {"Profit", "Profit"}, {"Commpaid", "Commission"},
                                   {"Netcommpaid", "Netcommission"}}) {
            SCOPED_TRACE(h);
            EXPECT_TRUE(sg_SameAmount(env.company->scalar(QString("SELECT %1 ").arg(h) + hdr).toDouble(),
                                      env.company->scalar(QString("SELECT sum(%1) ").arg(d) + det).toDouble(), 6));
        }
        // net sales: every rep's sales less the base limit
        EXPECT_TRUE(sg_SameAmount(env.company->scalar("SELECT NetSales " + hdr).toDouble(),
                                  env.company->scalar("SELECT sum(SalesExcl) - count(*) * 5000 " + det).toDouble(), 6));
        EXPECT_EQ(env.company->scalar("SELECT FromDate || '-' || ToDate || ' ' || BaseLimit || ' ' || TargetComm"
                                      " || ' ' || BelowTargetComm || ' ' || BaseGP || ' ' || DTOUser " + hdr),
                  "2024/05/01-2024/05/31 5000 5 2 20 DEMO");
    }
}

TEST_F(SalesCommRun, WorkedFiguresOfAMayRun)
{
    // Anna: S1's three lines (ITEM1 scanned twice) less the returns R2 (her
    // sale, rung up under Ben) and R5 (of an April sale, so it stays hers);
    // S7's items are unknown to the branch. Ben: S2 less R1 (his sale,
    // rung up under Anna). Zoe: nothing, so the below-target rate on minus
    // the base limit. Ben also bears R6, a return of his sale rung up
    // without a rep.
    const TSalesCommOutcome out = scm_Process(mayRun());
    ASSERT_TRUE(out.Saved);
    const QList<TSalesCommRep> saved = savedReps(out.ComNo);
    ASSERT_EQ(saved.size(), 3);
    // Anna: 2500 - 250 - 150 = 2100 in sales and 850 in profit, a GP of 40.48, so 5 % of -2900
    // gives -145. Ben: 9200 - 400 - 100 = 8700 in sales and 2180 in profit, a GP of 25.06, so 5 %
    // of 3700 gives 185.
    const struct {
        const char* rep;
        int invoices, crNotes, cashSaleCnt;
        double sales, cost, profit, commission;
    } cases[] = {
        {"A01", 3, 2, 3, 2100, 1250, 850, -145},
        {"B01", 2, 2, 0, 8700, 6520, 2180, 185},
        {"Z01", 0, 0, 0, 0, 0, 0, -100},
    };
    for (int i = 0; i < 3; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.rep);
        const TSalesCommRep& r = saved[i];
        EXPECT_EQ(r.RepCode, c.rep);
        EXPECT_EQ(r.Invoices, c.invoices);
        EXPECT_EQ(r.CrNotes, c.crNotes);
        EXPECT_EQ(r.CashSaleCnt, c.cashSaleCnt);
        EXPECT_DOUBLE_EQ(r.SalesExcl, c.sales);
        EXPECT_DOUBLE_EQ(r.CostExcl, c.cost);
        EXPECT_DOUBLE_EQ(r.Profit, c.profit);
        EXPECT_DOUBLE_EQ(r.Commission, c.commission);
        EXPECT_DOUBLE_EQ(r.NetCommission, c.commission);
    }
    // These columns hold gross amounts: Anna's cash sales stay at 2500 and her returns, 250 and
    // 150, are kept apart as a positive 400.
    EXPECT_DOUBLE_EQ(saved[0].CashSales, 2500);
    EXPECT_DOUBLE_EQ(saved[0].CashReturns, 400);
    EXPECT_DOUBLE_EQ(saved[1].AccountSales, 9200);
}

TEST_F(SalesCommRun, ReturnsFollowTheirSaleIntoLaterRuns)
{
    ASSERT_TRUE(scm_Process(mayRun()).Saved);
    const QStringList moved = returnReps();
    // The entries are in the sorted order returnReps delivers, headers before lines.
    const QStringList expected = {
        "H POSART R1 01=C01",   // same number, other type: not the linked return
        "H POSART R4 01=B01",   // June return of Ben's May sale
        "H POSCSR R1 01=B01",   // Ben's sale, rung up under Anna
        "H POSCSR R1 02=A01",   // same number in another branch
        "H POSCSR R2 01=A01",
        "H POSCSR R5 01=A01",
        "H POSCSR R6 01=B01",   // a return without a rep is moved too
        "L POSART R1 01=C01", "L POSART R4 01=B01", "L POSCSR R1 01=B01",
        "L POSCSR R1 02=A01", "L POSCSR R2 01=A01", "L POSCSR R5 01=A01",
        "L POSCSR R6 01=B01",
    };
    EXPECT_EQ(moved, expected);

    // The June run finds R4 already Ben's, although its sale lies outside
    // June; Anna's June sale counts for her.
    TSalesCommInput june = mayRun();
    june.FromDate = "2024/06/01";
    june.ToDate = "2024/06/30";
    const TSalesCommOutcome out = scm_Process(june);
    ASSERT_TRUE(out.Saved);
    const QList<TSalesCommRep> saved = savedReps(out.ComNo);
    // The rows come back by rep code, so index 0 is Anna, 1 is Ben and 2 is Zoe.
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[1].RepCode, "B01");
    EXPECT_EQ(saved[1].AccRetnCnt, 1);
    EXPECT_DOUBLE_EQ(saved[1].AccReturns, 800);
    EXPECT_DOUBLE_EQ(saved[1].SalesExcl, -800);
    EXPECT_EQ(saved[0].CashSaleCnt, 1);
    EXPECT_DOUBLE_EQ(saved[0].SalesExcl, 600);

    // A second May run moves nothing more and gives the same figures.
    const QList<TSalesCommRep> first = savedReps(out.ComNo - 1);
    const TSalesCommOutcome again = scm_Process(mayRun());
    ASSERT_TRUE(again.Saved);
    EXPECT_EQ(again.ComNo, out.ComNo + 1);
    EXPECT_EQ(returnReps(), expected);
    expectSameRows(savedReps(again.ComNo), first);
}

TEST_F(SalesCommRun, StopsWithoutSavingWhenThereIsNoRepOrNoRunNumber)
{
    const struct {
        const char* name;
        const char* prepare;
        const char* errorNo;
        const char* message;
        // False expects R1 to be still under Anna, as seeded: a run that stops must leave the
        // return documents as they were.
        bool returnsMoved;
    } cases[] = {
        {"no commission-earning rep", "UPDATE SYSSalesReps SET EarnComm = 'N'", "050A02",
         "No Salesreps Found for this Branch", false},
        {"no run-number sequence", "DELETE FROM SYSNumbers WHERE TxTp = 'POSCOM'", "999999",
         "Error Generating Commission Number\rThe number sequence POS / POSCOM of branch 01 is not set up", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seed(*env.company, fixture);
        env.company->exec(c.prepare);
        // Clearing the recorded dialogs makes the count of exactly one error apply to this case
        // alone.
        env.dialogs.shown.clear();
        const TSalesCommOutcome out = scm_Process(mayRun());
        EXPECT_FALSE(out.Saved);
        EXPECT_EQ(out.ComNo, 0);
        ASSERT_EQ(env.dialogs.count("ERROR"), 1);
        EXPECT_EQ(env.dialogs.last().field("xErrorNo"), c.errorNo);
        EXPECT_TRUE(env.dialogs.last().field("xMessage").contains(c.message));
        EXPECT_EQ(env.dialogs.last().field("xPrgName"), "POS050A");
        EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCommissionHdr"), 0);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCommissionDet"), 0);
        EXPECT_EQ(env.company->scalar("SELECT SalesRep FROM DOCHeader WHERE TxTp = 'POSCSR' AND DocNo = 'R1'"
                                      " AND Branch = '01'"),
                  c.returnsMoved ? "B01" : "A01");
    }
}

TEST_F(SalesCommRun, AFailedStepIsReportedAndTheRunGoesOn)
{
    const struct {
        const char* name;
        const char* breakIt;
        const char* mendIt;
        int errors;
        // With the returns step failing, Ben has his 9200 less the 250 of R2, which gives 8950
        // instead of the usual 8700.
        double benSales;   // Ben's May sales as saved
    } cases[] = {
        // the returns stay where they are: R1 and R6 do not reach Ben, and R2
        // (Anna's sale, rung up under Ben) stays his
        {"returns step fails", "ALTER TABLE PosReturnsHDR RENAME TO PosReturnsGone",
         "ALTER TABLE PosReturnsGone RENAME TO PosReturnsHDR", 1, 8950},
        // neither step can read the lines: every rep keeps zeros
        {"lines cannot be read", "ALTER TABLE DOCDetails RENAME TO DOCDetailsGone",
         "ALTER TABLE DOCDetailsGone RENAME TO DOCDetails", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seed(*env.company, fixture);
        env.company->exec(c.breakIt);
        env.dialogs.shown.clear();
        const TSalesCommOutcome out = scm_Process(mayRun());
        // The table gets its name back before any assertion can leave the test, and the next
        // case's seeding needs it under that name.
        env.company->exec(c.mendIt);
        EXPECT_EQ(env.dialogs.shown.size(), c.errors);
        ASSERT_TRUE(out.Saved);
        const QList<TSalesCommRep> saved = savedReps(out.ComNo);
        ASSERT_EQ(saved.size(), 3);
        EXPECT_EQ(saved[1].RepCode, "B01");
        EXPECT_DOUBLE_EQ(saved[1].SalesExcl, c.benSales);
        // R1 must stay with Anna in both cases. When only the lines table is missing, its header
        // must not move on its own, or header and lines would name different reps.
        EXPECT_EQ(env.company->scalar("SELECT SalesRep FROM DOCHeader WHERE TxTp = 'POSCSR' AND DocNo = 'R1'"
                                      " AND Branch = '01'"),
                  "A01");
    }
}

TEST_F(SalesCommRun, RunNumbersAreKeptPerBranch)
{
    // Branch 02 has its own sequence and its own run 1; a run of branch 01
    // takes its number from branch 01's sequence.
    env.company->exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number)"
                      " VALUES ('01', '02', 'POS', 'POSCOM', 'NUMBER', 0)");
    // Seeding sets branch 01's sequence to 0, so this first run must receive number 1.
    const TSalesCommOutcome first = scm_Process(mayRun());
    {
        // The session for branch 02 lives only inside this block. Both branches end up with a run
        // 1, so a saved run is identified by branch and number together, and savedReps is given
        // both.
        TestSessionValues other;
        other.branch = "02";
        TestSession s(other);
        const TSalesCommOutcome branch2 = scm_Process(mayRun());
        ASSERT_TRUE(branch2.Saved);
        EXPECT_EQ(branch2.ComNo, 1);
        EXPECT_EQ(savedReps(1, "02").size(), 1);   // Anna Two
    }
    ASSERT_TRUE(first.Saved);
    EXPECT_EQ(first.ComNo, 1);
    EXPECT_EQ(savedReps(1, "01").size(), 3);
}

} // namespace
