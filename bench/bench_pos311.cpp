// The debtor budget summary (TfrmPOS311) on the sales statistics fixture
// (bench_sales_stats' template database, built by that program when the
// cluster lacks it): a budget of twelve periods for each of its 1,000
// debtors at branch 01, budget year 2024, "Sales to Date" 2024/12/30. The
// figure is the median of five extracts after a warm-up, from "Extract
// Data" to the filled grid, beside the old way of four function calls per
// debtor. Target: 1 s.
//
// Uses the test cluster (CORVANE_TEST_PG*) or starts its own.
#include "BenchDb.h"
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

const QString kFixture = QStringLiteral("bench_sales_stats_v2");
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

    int rows = 0;
    std::vector<double> grouped;
    {
        TfrmPOS311 f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.show();
        grouped = bench::timeIt(rounds, [&] { f.ExtractData(); });
        rows = f.grdSummary->rowCount() - 1;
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

    std::printf("POS311 extract, %d debtors with budgets: median %.0f ms  [four function calls per debtor: median %.0f ms]\n",
                rows, bench::median(grouped), bench::median(perDebtor));
    const bool ok = bench::median(grouped) <= 1000;
    std::printf("%s (target: POS311 <= 1000 ms)\n", ok ? "within target" : "OVER TARGET");
    return ok ? 0 : 1;
}
