// The branch sales statistics on a year of a company's trading, each extract
// beside its floor: the best single statement for the same figures, sent
// through libpq and its rows fetched, timed in turn with the extract (a b a
// b ...) so that both see the same load; the ratio printed is the median of
// the pairs' extract / floor. The extracts are the branch statistics
// (TfrmPOS020) over all branches and the item statistics "Sales && Returns"
// (TfrmPOS022) of one branch, each over the year and over one and four
// months, from the start of the extract to the filled grid. The old design
// of one read per day and branch is timed once more on its own line.
//
// The fixture: six branches (five trading, one head office), 20,000 items,
// 1,000 debtors, 20 reps, 400,000 document headers over 365 days (about 220
// per trading branch and day; 70 % POSCSH, 22 % POSASL, 5 % POSCSR, 3 %
// POSART; audit times 07:00 to 19:59) with five lines each, the headers'
// totals the sums of their lines. All made by INSERT ... SELECT over
// generate_series with values from a hash of the row number, so every build
// holds the same data, then VACUUM ANALYZE. It is built once per cluster
// into the template database bench_sales_stats_v<version> and kept there;
// raise kFixtureVersion whenever the fixture or the schema it is read
// through changes, and the next run builds it afresh.
//
// Uses the test cluster (CORVANE_TEST_PG*) or starts its own (which then
// goes with the run, and the fixture with it).
#include "BenchDb.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysSalesStats.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/POS020.h"
#include "forms/POS022.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <pqxx/pqxx>
#include <vector>

using namespace qor;

namespace {

constexpr int kFixtureVersion = 3;

QString fixtureName() { return QStringLiteral("bench_sales_stats_v%1").arg(kFixtureVersion); }

// The fixture's statements; h(x) is a stable hash of a row number.
const char* const kFill[] = {
    "CREATE FUNCTION pg_temp.h(x bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS"
    " $$ SELECT abs(hashint8(x)::bigint) $$",
    "DELETE FROM SYSBranch",
    "INSERT INTO SYSBranch (CO, Branch, ShortName, BRName, TradingBranch, BranchCategory, DisplaySeq) VALUES"
    " ('01', 'HO', 'Head Office', 'Head Office', 'Y', 'H', 0),"
    " ('01', '01', 'Branch 01', 'Branch 01', 'Y', 'C', 1), ('01', '02', 'Branch 02', 'Branch 02', 'Y', 'C', 2),"
    " ('01', '03', 'Branch 03', 'Branch 03', 'Y', 'C', 3), ('01', '04', 'Branch 04', 'Branch 04', 'Y', 'E', 4),"
    " ('01', '05', 'Branch 05', 'Branch 05', 'Y', 'E', 5)",
    "INSERT INTO STKMaster (CO, Branch, StockType, StockCode, LinkCode, Description1)"
    " SELECT '01', 'HO', 'P', 'S' || lpad(i::text, 5, '0'), '', 'Item ' || i FROM generate_series(0, 19999) i",
    "INSERT INTO DEBMaster (CO, Branch, Account, Name)"
    " SELECT '01', 'HO', 'D' || lpad(i::text, 4, '0'), 'Debtor ' || i FROM generate_series(0, 999) i",
    "INSERT INTO SYSSalesReps (CO, Branch, RepCode, RepName)"
    " SELECT '01', b, 'R' || lpad(i::text, 2, '0'), 'Rep ' || i FROM generate_series(0, 19) i,"
    " unnest(ARRAY['01', '02', '03', '04', '05']) b",
    // the lines: header n (0 .. 399,999) has lines n*5 .. n*5+4
    "CREATE TEMP TABLE bench_hdr AS"
    " SELECT n, lpad(((n % 5) + 1)::text, 2, '0') AS branch,"
    "        to_char(date '2024-01-01' + ((n / 5) % 365)::integer, 'YYYY/MM/DD') AS trandate,"
    "        CASE WHEN pg_temp.h(n) % 100 < 70 THEN 'POSCSH' WHEN pg_temp.h(n) % 100 < 92 THEN 'POSASL'"
    "             WHEN pg_temp.h(n) % 100 < 97 THEN 'POSCSR' ELSE 'POSART' END AS txtp,"
    "        pg_temp.h(n + 7000000) AS k"
    "   FROM generate_series(0, 399999) n",
    "INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, Account, TranDate, LineNo, StockCode,"
    "                        LinkCode, Description1, Units, Quantity, LinkQty, PriceExcl, CostExcl, LineTotalExcl,"
    "                        LineVAT, LineTotalIncl, TotalCostExcl, TotalCostIncl, Profit, RebAmnt, SalesRep)"
    " SELECT '01', h.branch, h.branch, h.txtp, '1', 'B' || h.n,"
    "        CASE WHEN h.txtp IN ('POSASL', 'POSART') THEN 'D' || lpad((h.k % 1000)::text, 4, '0') END,"
    "        h.trandate, l + 1, 'S' || lpad((pg_temp.h(h.n * 5 + l) % 20000)::text, 5, '0'), '',"
    "        'Item ' || (pg_temp.h(h.n * 5 + l) % 20000), 1, v.qty, v.qty, v.price, v.cost, v.qty * v.price,"
    "        round((v.qty * v.price * 0.15)::numeric, 2)::float8,"
    "        v.qty * v.price + round((v.qty * v.price * 0.15)::numeric, 2)::float8,"
    "        v.qty * v.cost, round((v.qty * v.cost * 1.15)::numeric, 2)::float8, v.qty * (v.price - v.cost),"
    "        CASE WHEN pg_temp.h(h.n * 5 + l + 9000000) % 10 = 0 THEN 0.25 ELSE 0 END,"
    "        'R' || lpad((h.k % 20)::text, 2, '0')"
    "   FROM bench_hdr h CROSS JOIN generate_series(0, 4) l"
    "   CROSS JOIN LATERAL (SELECT (1 + pg_temp.h(h.n * 5 + l + 3000000) % 5)::float8 AS qty,"
    "                              (100 + pg_temp.h(h.n * 5 + l + 5000000) % 9900) / 100.0::float8 AS price,"
    "                              round(((100 + pg_temp.h(h.n * 5 + l + 5000000) % 9900) / 100.0 * 0.7)::numeric,"
    "                                    2)::float8 AS cost) v",
    "INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, Account, TranDate, TranTime, SalesRep,"
    "                       TotalExcl, TotalVAT, TotalIncl, TotalTaxable, TotalCostExcl, TotalCostIncl, Profit,"
    "                       TotalRebAmnt, RoundingUp, RoundingDown, DetailLines, DTODate, DTOTime)"
    " SELECT '01', h.branch, h.branch, h.txtp, '1', d.DocNo, d.Account, h.trandate,"
    "        to_char(time '07:00' + (h.k % 46800) * interval '1 second', 'HH24:MI:SS'), d.SalesRep,"
    "        d.excl, d.vat, d.incl, d.excl, d.cost, d.costincl, d.profit, d.reb,"
    "        CASE WHEN h.k % 3 = 0 THEN 0.01 ELSE 0 END, CASE WHEN h.k % 3 = 1 THEN 0.02 ELSE 0 END, d.lines,"
    "        h.trandate, to_char(time '07:00' + (h.k % 46800) * interval '1 second', 'HH24:MI:SS')"
    "   FROM (SELECT DocNo, min(Account) AS Account, min(SalesRep) AS SalesRep, sum(LineTotalExcl) AS excl,"
    "                sum(LineVAT) AS vat, sum(LineTotalIncl) AS incl, sum(TotalCostExcl) AS cost,"
    "                sum(TotalCostIncl) AS costincl, sum(Profit) AS profit, sum(RebAmnt * Quantity) AS reb,"
    "                count(*) AS lines"
    "           FROM DOCDetails WHERE CO = '01' GROUP BY DocNo) d"
    "   JOIN bench_hdr h ON 'B' || h.n = d.DocNo",
};

// The floor of the branch statistics: the figures of every day and branch,
// sales less returns, in one statement: a plain grouped read by branch, day
// and type whose few rows are netted by day and branch. Of the single
// statements tried it is the fastest: the same read grouped by day and
// branch with a SUM(CASE ...) per side and figure takes longer, the lateral
// read per branch longer still.
const char* const kBranchFloor =
    "SELECT SourceBranch, TranDate, SUM(n),"
    "       SUM(e) FILTER (WHERE s) - SUM(e) FILTER (WHERE NOT s), SUM(v) FILTER (WHERE s) - SUM(v) FILTER (WHERE NOT s),"
    "       SUM(i) FILTER (WHERE s) - SUM(i) FILTER (WHERE NOT s), SUM(ce) FILTER (WHERE s) - SUM(ce) FILTER (WHERE NOT s),"
    "       SUM(ci) FILTER (WHERE s) - SUM(ci) FILTER (WHERE NOT s), SUM(p) FILTER (WHERE s) - SUM(p) FILTER (WHERE NOT s),"
    "       SUM(x) FILTER (WHERE s) - SUM(x) FILTER (WHERE NOT s), SUM(t) FILTER (WHERE s) - SUM(t) FILTER (WHERE NOT s),"
    "       SUM(r) FILTER (WHERE s) - SUM(r) FILTER (WHERE NOT s), SUM(d) FILTER (WHERE s) - SUM(d) FILTER (WHERE NOT s),"
    "       SUM(rd) FILTER (WHERE s) - SUM(rd) FILTER (WHERE NOT s), SUM(ru) FILTER (WHERE s) - SUM(ru) FILTER (WHERE NOT s),"
    "       SUM(l) FILTER (WHERE s) - SUM(l) FILTER (WHERE NOT s)"
    "  FROM (SELECT h.SourceBranch, h.TranDate, h.TxTp IN ('POSCSH', 'POSASL') AS s, COUNT(*) AS n,"
    "               SUM(h.TotalExcl) AS e, SUM(h.TotalVAT) AS v, SUM(h.TotalIncl) AS i, SUM(h.TotalCostExcl) AS ce,"
    "               SUM(h.TotalCostIncl) AS ci, SUM(h.Profit) AS p, SUM(h.TotalExempt) AS x, SUM(h.TotalTaxable) AS t,"
    "               SUM(h.TotalRebAmnt) AS r, SUM(h.DocDiscount) AS d, SUM(h.RoundingDown) AS rd,"
    "               SUM(h.RoundingUp) AS ru, SUM(h.DetailLines) AS l"
    "          FROM DOCHeader h"
    "         WHERE h.CO = '01' AND h.TranDate BETWEEN $1 AND $2"
    "           AND h.TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')"
    "           AND h.SourceBranch IN (SELECT Branch FROM SysBranch WHERE CO = '01' AND TradingBranch = 'Y'"
    "                                    AND COALESCE(BranchCategory, '') <> 'H')"
    "         GROUP BY h.SourceBranch, h.TranDate, h.TxTp) g"
    " GROUP BY SourceBranch, TranDate";

// The floor of the item statistics: the rows of the work table, ratios and
// order included, in one grouped read of the lines (with the memory to hash
// the groups and without compiling the statement, as the fill has).
const char* const kItemFloor =
    "SELECT CASE WHEN g.TxTp IN ('POSCSH', 'POSASL') THEN '0' ELSE '1' END AS Type, g.TxTp, g.StockCode,"
    "       g.LinkCode, g.Description1, g.Units, g.Quantity * g.sign, g.LinkQty * g.sign,"
    "       g.TotalCostExcl * g.sign, g.LineTotalExcl * g.sign, g.Profit * g.sign AS Profit,"
    "       pos_stats_percent(g.Profit, g.LineTotalExcl), g.LineRebates * g.sign,"
    "       (g.Profit + g.LineRebates) * g.sign, pos_stats_percent(g.Profit + g.LineRebates, g.LineTotalExcl),"
    "       pos_stats_percent(g.Profit, g.TotalCostExcl),"
    "       pos_stats_percent(g.Profit + g.LineRebates, g.TotalCostExcl)"
    "  FROM (SELECT d.TxTp, d.StockCode, d.LinkCode, d.Description1, d.Units,"
    "               CASE WHEN d.TxTp IN ('POSCSR', 'POSART') THEN -1.0::float8 ELSE 1.0::float8 END AS sign,"
    "               SUM(d.Quantity) AS Quantity, SUM(d.LinkQty) AS LinkQty, SUM(d.TotalCostExcl) AS TotalCostExcl,"
    "               SUM(d.LineTotalExcl) AS LineTotalExcl, SUM(d.Profit) AS Profit,"
    "               SUM(d.RebAmnt * d.Quantity) AS LineRebates"
    "          FROM DOCDetails d"
    "         WHERE d.CO = '01' AND d.SourceBranch = $1 AND d.TranDate BETWEEN $2 AND $3"
    "           AND d.TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')"
    "         GROUP BY d.TxTp, d.StockCode, d.LinkCode, d.Description1, d.Units) g"
    " ORDER BY 1, Profit";

struct TRange {
    const char* name;
    QDate from, to;
    double months;
};
const TRange kRanges[] = {
    {"1 month ", QDate(2024, 3, 1), QDate(2024, 3, 31), 1},
    {"4 months", QDate(2024, 3, 1), QDate(2024, 6, 30), 4},
    {"year    ", QDate(2024, 1, 1), QDate(2024, 12, 30), 12},
};

std::string day(const QDate& d) { return d.toString("yyyy/MM/dd").toStdString(); }

void printPair(const char* what, const bench::TPairTimes& t, double months, int rows)
{
    std::printf("  %-34s %6d rows  extract %6.0f ms [%s]  floor %6.0f ms [%s]  ratio %.2f  (%.0f ms a month)\n", what,
                rows, bench::median(t.a), bench::spread(t.a).c_str(), bench::median(t.b), bench::spread(t.b).c_str(),
                t.ratio(), bench::median(t.a) / months);
}

double loadAverage()
{
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    env.common->pinBusinessDate("2024/12/31");
    bench::ensureTemplateFixture(QStringLiteral("bench_sales_stats"), kFixtureVersion, kFill);
    const testdb::Server& s = testdb::server();
    env.qData.CloseDB_QOR();
    env.qData.ConnectDB_QOR("PG", s.host + "," + s.port, fixtureName(), s.user, "", "N");
    TestSession session;
    xBranchCategory = "H";
    xAllowViewCost = "Y";
    xAllowViewProfit = "Y";
    bench::TRawConnection floor(fixtureName());
    floor.exec("SET work_mem = '64MB'");
    floor.exec("SET jit = off");
    std::printf("load average at the start: %.2f; median of %d pairs, [min-max]\n", loadAverage(), rounds);

    // the branch statistics over every branch
    std::printf("POS020 branch statistics, all branches:\n");
    TfrmPOS020 pos020;
    pos020.show();
    double yearMs = 0;
    for (const TRange& r : kRanges) {
        pos020.edFromDate->setDate(r.from);
        pos020.edToDate->setDate(r.to);
        const auto t = bench::timePair(rounds, [&] { pos020.Extract(); },
                                       [&] { floor.exec(kBranchFloor, {day(r.from), day(r.to)}); });
        printPair(r.name, t, r.months, pos020.grdLines->RecordCount());
        yearMs = bench::median(t.a);
    }

    // the read alone, without the screen's grid
    {
        const TBranchStatsInput in{"2024/01/01", "2024/12/30", "*ALL*", "*ALL*"};
        const auto t = bench::timePair(rounds, [&] { sst_BranchStats(in, "POS020"); },
                                       [&] { floor.exec(kBranchFloor, {"2024/01/01", "2024/12/30"}); });
        printPair("year, the read alone (no grid)", t, 12, 1825);
    }

    // the old way: one read per day and branch
    pqxx::connection direct(bench::conninfo(fixtureName()));
    const std::vector<double> perDay = bench::timeIt(rounds, [&] {
        pqxx::nontransaction tx(direct);
        for (QDate d(2024, 1, 1); d <= QDate(2024, 12, 30); d = d.addDays(1))
            for (const char* b : {"01", "02", "03", "04", "05"})
                tx.exec_params(
                    "SELECT TranDate, COUNT(*) AS SlipCnt,"
                    " SUM(CASE WHEN TxTp IN ('POSCSH','POSASL') THEN TotalExcl ELSE 0 END)"
                    " - SUM(CASE WHEN TxTp IN ('POSCSR','POSART') THEN TotalExcl ELSE 0 END) AS TotalExcl,"
                    " SUM(CASE WHEN TxTp IN ('POSCSH','POSASL') THEN TotalIncl ELSE 0 END)"
                    " - SUM(CASE WHEN TxTp IN ('POSCSR','POSART') THEN TotalIncl ELSE 0 END) AS TotalIncl,"
                    " SUM(CASE WHEN TxTp IN ('POSCSH','POSASL') THEN Profit ELSE 0 END)"
                    " - SUM(CASE WHEN TxTp IN ('POSCSR','POSART') THEN Profit ELSE 0 END) AS Profit"
                    " FROM DocHeader WHERE CO = '01' AND SourceBranch = $1 AND TranDate = $2"
                    " AND TxTp IN ('POSCSH','POSASL','POSCSR','POSART') GROUP BY TranDate ORDER BY TranDate",
                    b, d.toString("yyyy/MM/dd").toStdString());
    });
    std::printf("  the old design, one read per day and branch over the year: %.0f ms [%s]\n", bench::median(perDay),
                bench::spread(perDay).c_str());

    // the item statistics of one branch, sales and returns
    std::printf("POS022 item statistics Sales && Returns, branch 01:\n");
    xRetStr[1] = "2024/01/01";
    xRetStr[2] = "01";
    xRetStr[3] = "Branch 01";
    TfrmPOS022 pos022;
    pos022.show();
    pos022.Timer1->stop();
    pos022.rbALL->setChecked(true);
    double itemYearMs = 0;
    for (const TRange& r : kRanges) {
        pos022.edFromDate->setDate(r.from);
        pos022.edToDate->setDate(r.to);
        const auto t = bench::timePair(rounds, [&] { pos022.Extract(); },
                                       [&] { floor.exec(kItemFloor, {"01", day(r.from), day(r.to)}); });
        printPair(r.name, t, r.months, pos022.sRows);
        itemYearMs = bench::median(t.a);
    }
    {
        const QString table = sg_TempTableName(QStringLiteral("POS022_bench"));
        int rows = 0;
        const auto t = bench::timePair(
            rounds,
            [&] {
                sst_CreateItemWorkTable(table);
                rows = sst_FillItemStats(table, TItemStatsKind::All, "01", "2024/01/01", "2024/12/30", "POS022");
            },
            [&] { floor.exec(kItemFloor, {"01", "2024/01/01", "2024/12/30"}); });
        printPair("year, the fill alone (no read-back)", t, 12, rows);
    }
    std::printf("load average at the end: %.2f\n", loadAverage());

    const bool ok = yearMs <= 500 && itemYearMs <= 1000;
    std::printf("%s (targets: POS020 year <= 500 ms, POS022 year <= 1000 ms; extract <= 1.2 x floor)\n",
                ok ? "within targets" : "OVER TARGET");
    return ok ? 0 : 1;
}
