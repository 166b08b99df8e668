// The debtor budget summary (TfrmPOS311) on the sales statistics fixture
// (bench_sales_stats' template database, built by that program when the
// cluster lacks it): a budget of twelve periods for each of its 1,000
// debtors at branch 01, budget year 2024, "Sales to Date" one, four and
// twelve months into the year. Each extract, from "Extract Data" to the
// filled grid, is timed in turn with its floor, the best single statement
// for the same figures sent through libpq (a b a b ...); the median of five
// pairs after a warm-up, and the ratio as the median of the pairs' extract /
// floor. The old way of four function calls per debtor follows on its own
// line. Target: 1 s, and the extract at most 1.2 x its floor.
//
// Uses the test cluster (CORVANE_TEST_PG*) or starts its own.
#include "BenchDb.h"
#include "SysBudgets.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestPaths.h"
#include "TestSession.h"
#include "forms/POS311.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <pqxx/pqxx>
#include <vector>

using namespace qor;

namespace {

const QString kFixture = QStringLiteral("bench_sales_stats_v3");
const QString kRun = QStringLiteral("bench_pos311_run");

// The budgets, periods and header of the run; the schema of the budget
// screens applied again in case the fixture was built before it.
void addBudgets()
{
    QFile schema(tst_SourcePath(QStringLiteral("db/company/440_budgets_summary.sql")));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("the budget schema file was not found");
    pqxx::connection c(bench::conninfo(kRun));
    pqxx::nontransaction tx(c);
    tx.exec(schema.readAll().toStdString());
    tx.exec("DELETE FROM SYSBudgetPeriods; DELETE FROM SYSAP; DELETE FROM DEBCRMMaster;"
            " INSERT INTO SYSBudgetPeriods (CO, ModCode, BudYear, FromAP, ToAP) VALUES ('01', 'DEB', '2024', '1', '12');"
            " INSERT INTO SYSAP (CO, AP, FromDate, ToDate)"
            "  SELECT '01', m, to_char(date '2024-01-01' + (m - 1) * interval '1 month', 'YYYY/MM/DD'),"
            "         to_char(date '2024-01-01' + m * interval '1 month' - interval '1 day', 'YYYY/MM/DD')"
            "    FROM generate_series(1, 12) m;"
            " INSERT INTO DEBBudgetHdr (CO, BudYear, CYExtDate) VALUES ('01', '2024', '2024/12/30');"
            " INSERT INTO DEBMaster (CO, Branch, Account, Name)"
            "  SELECT '01', '01', 'D' || lpad(i::text, 4, '0'), 'Debtor ' || i FROM generate_series(0, 999) i;"
            " INSERT INTO DEBBudgetDetl (CO, Branch, Account, BudYear, Period, BDSales, PYSales, CYSales)"
            "  SELECT '01', '01', 'D' || lpad(i::text, 4, '0'), '2024', '2024' || lpad(m::text, 2, '0'),"
            "         1000 + i, 900 + i, 1100 + i"
            "    FROM generate_series(0, 999) i, generate_series(1, 12) m");
    tx.exec("VACUUM ANALYZE");
}

// The floor: the summary rows with the sales less returns of both ranges
// ($1-$2 this year, $3-$4 the year before) in one statement.
const char* const kFloor =
    "SELECT b.Account, b.Name, b.PYSales, b.BDSales, t.CYToDate, t.LYToDate"
    "  FROM (SELECT T0.Account, T1.Name, SUM(T0.PYSales) AS PYSales, SUM(T0.BDSales) AS BDSales"
    "          FROM DEBBudgetDetl T0"
    "          LEFT JOIN DEBMaster T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch AND T1.Account = T0.Account"
    "         WHERE T0.CO = '01' AND T0.Branch = '01' AND T0.BudYear = '2024'"
    "         GROUP BY T0.Account, T1.Name) b"
    "  LEFT JOIN (SELECT Account,"
    "                    SUM(CASE WHEN TranDate BETWEEN $1 AND $2 THEN CASE WHEN TxTp IN ('POSCSH', 'POSASL')"
    "                             THEN TotalExcl ELSE -TotalExcl END ELSE 0 END) AS CYToDate,"
    "                    SUM(CASE WHEN TranDate BETWEEN $3 AND $4 THEN CASE WHEN TxTp IN ('POSCSH', 'POSASL')"
    "                             THEN TotalExcl ELSE -TotalExcl END ELSE 0 END) AS LYToDate"
    "               FROM DOCHeader"
    "              WHERE CO = '01' AND Branch = '01' AND TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')"
    "                AND Account IN (SELECT Account FROM DEBBudgetDetl"
    "                                 WHERE CO = '01' AND Branch = '01' AND BudYear = '2024')"
    "                AND (TranDate BETWEEN $1 AND $2 OR TranDate BETWEEN $3 AND $4)"
    "              GROUP BY Account) t ON t.Account = b.Account"
    " ORDER BY b.Account";

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    env.common->pinBusinessDate("2024/12/30");
    if (!bench::databaseExists(kFixture)) {
        // the sales fixture is built by its own benchmark, on this cluster
        std::printf("building the sales fixture through bench_sales_stats ...\n");
        std::fflush(stdout);
        // on this same cluster
        const testdb::Server& s = testdb::server();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("CORVANE_TEST_PGHOST"), s.host);
        e.insert(QStringLiteral("CORVANE_TEST_PGPORT"), s.port);
        e.insert(QStringLiteral("CORVANE_TEST_PGUSER"), s.user);
        QProcess p;
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_sales_stats"), {QStringLiteral("1")});
        p.waitForFinished(-1);
        if (!bench::databaseExists(kFixture)) {
            std::printf("the sales fixture %s could not be built\n", qPrintable(kFixture));
            return 2;
        }
    }
    if (bench::databaseExists(kRun))
        bench::adminExec("DROP DATABASE " + kRun + " WITH (FORCE)");
    bench::adminExec("CREATE DATABASE " + kRun + " TEMPLATE " + kFixture);
    addBudgets();
    const testdb::Server& s = testdb::server();
    env.qData.CloseDB_QOR();
    env.qData.ConnectDB_QOR("PG", s.host + "," + s.port, kRun, s.user, "", "N");
    TestSessionValues v;
    v.shDEB = "01";
    TestSession session(v);
    xAllowViewCost = "Y";
    xAllowViewProfit = "Y";

    std::printf("median of %d pairs, [min-max]\n", rounds);
    int rows = 0;
    double yearMs = 0;
    {
        bench::TRawConnection floor(kRun);
        TfrmPOS311 f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.show();
        const struct {
            const char* name;
            const char* to;
            const char* lyTo;
        } ranges[] = {{"1 month ", "2024/01/31", "2023/01/31"},
                      {"4 months", "2024/04/30", "2023/04/30"},
                      {"year    ", "2024/12/30", "2023/12/30"}};
        for (const auto& r : ranges) {
            f.SetSalesToDate(r.to);
            const bench::TPairTimes t = bench::timePair(
                rounds, [&] { f.ExtractData(); },
                [&] { floor.exec(kFloor, {"2024/01/01", r.to, "2023/01/01", r.lyTo}); });
            rows = f.grdSummary->rowCount() - 1;
            std::printf("POS311 %s %5d debtors  extract %5.0f ms [%s]  floor %5.0f ms [%s]  ratio %.2f\n", r.name,
                        rows, bench::median(t.a), bench::spread(t.a).c_str(), bench::median(t.b),
                        bench::spread(t.b).c_str(), t.ratio());
            yearMs = bench::median(t.a);
        }
        // the read alone, without the screen's grid
        const TBudgetSummaryInput in{"2024", "*ALL*", "2024/01/01", "2024/12/30", "2023/01/01", "2023/12/30"};
        QList<TBudgetSummaryRow> read;
        const bench::TPairTimes t = bench::timePair(
            rounds, [&] { sbud_ReadBudgetSummary(in, &read, "POS311"); },
            [&] { floor.exec(kFloor, {"2024/01/01", "2024/12/30", "2023/01/01", "2023/12/30"}); });
        std::printf("POS311 year, the read alone (no grid)  extract %5.0f ms [%s]  floor %5.0f ms [%s]  ratio %.2f\n",
                    bench::median(t.a), bench::spread(t.a).c_str(), bench::median(t.b), bench::spread(t.b).c_str(),
                    t.ratio());
    }

    // the old way: both functions for both ranges, per debtor
    pqxx::connection direct(bench::conninfo(kRun));
    const std::vector<double> perDebtor = bench::timeIt(rounds, [&] {
        pqxx::nontransaction tx(direct);
        for (int i = 0; i < 1000; ++i) {
            const std::string account = QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0')).toStdString();
            for (const char* fn : {"possalesbydate", "posreturnsbydate"})
                for (auto [from, to] : {std::pair{"2024/01/01", "2024/12/30"}, {"2023/01/01", "2023/12/30"}})
                    tx.exec_params(std::string("SELECT TotalExcl FROM ") + fn + "($1, $2, $3, $4, $5)", "01", "01",
                                   account, from, to);
        }
    });
    bench::adminExec("DROP DATABASE " + kRun + " WITH (FORCE)");

    std::printf("the old design, four function calls per debtor over the year: %.0f ms [%s]\n",
                bench::median(perDebtor), bench::spread(perDebtor).c_str());
    const bool ok = yearMs <= 1000;
    std::printf("%s (target: POS311 <= 1000 ms)\n", ok ? "within target" : "OVER TARGET");
    return ok ? 0 : 1;
}
