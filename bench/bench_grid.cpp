// The grid at scale: a list screen of 100,000 rows of 12 columns (texts
// with repeats, a unique document number, amounts, dates as "yyyy/mm/dd"
// texts, integers). What the user waits for is timed as the screen does it:
// the query's fetch (TQuery::Open) and the grid's fill (TSysGrid::SetQuery),
// each round on a new grid with the query closed before, as the median
// (minimum, maximum) of the rounds, wall and processor time; and the heap
// both hold once the screen shows the rows. The floor is the same statement
// through raw libpq (PQexecParams, the whole result held). Then, on the
// filled grid: refill, sort by an amount, a text and a date, group by one and
// two columns, filter. Uses the test cluster (CORVANE_TEST_PG*) or starts
// its own.
//
//   bench_grid [ROWS [ROUNDS]]       (100000 and 5 by default)
// Goal: fetch and fill 0.4 s or less, 60 MB or less held.
#include "DataQuery.h"
#include "DataUQOR.h"
#include "QueryModel.h"
#include "SysGrid.h"
#include "TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <vector>
#include <ctime>
#include <libpq-fe.h>
#include <malloc.h>
#include <memory>
#include <stdexcept>

namespace {

// Heap bytes in use (small blocks and mapped ones).
double heapMB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double rssMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Wall-clock seconds of a step; its processor seconds in cpu (the figure
// to trust on a busy machine).
double timed(const std::function<void()>& step, double* cpu)
{
    QElapsedTimer t;
    const double c0 = cpuSeconds();
    t.start();
    step();
    *cpu = cpuSeconds() - c0;
    return t.nsecsElapsed() / 1e9;
}

const char* const kSql =
    "SELECT 'INV' || lpad(i::text, 7, '0') AS DocNo,\n"
    "  'STK' || lpad(((i * 7919) % 2000)::text, 5, '0') AS StockCode,\n"
    "  'Item description ' || ((i * 7919) % 2000) AS Description,\n"
    "  (ARRAY['North','South','East','West','Central','Coast','Inland','Islands'])[i % 8 + 1] AS Region,\n"
    "  CASE WHEN i % 97 = 0 THEN NULL ELSE 'Cashier ' || (i % 50) END AS Cashier,\n"
    "  to_char(date '2024-01-01' + (i % 366), 'YYYY/MM/DD') AS DocDate,\n"
    "  to_char(date '2024-01-01' + (i % 366) + 30, 'YYYY/MM/DD') AS DueDate,\n"
    "  (i % 50) + 1 AS Qty,\n"
    "  i % 20 AS TillNo,\n"
    "  i AS LineNo,\n"
    "  round(((i * 37) % 100000) / 100.0, 2)::float8 AS Amount,\n"
    "  round(((i * 53) % 70000) / 100.0, 2)::float8 AS Cost\n"
    "FROM generate_series(1, $1) AS i";

void addColumns(TSysGrid& grid)
{
    grid.AddColumn("DocNo", "Doc No", 90);
    grid.AddColumn("StockCode", "Stock Code", 90);
    grid.AddColumn("Description", "Description", 200);
    grid.AddColumn("Region", "Region", 80);
    grid.AddColumn("Cashier", "Cashier", 100);
    grid.AddColumn("DocDate", "Date", 80);
    grid.AddColumn("DueDate", "Due", 80);
    grid.AddColumn("Qty", "Qty", 50, TGridColumnKind::Integer);
    grid.AddColumn("TillNo", "Till", 50, TGridColumnKind::Integer);
    grid.AddColumn("LineNo", "Line", 60, TGridColumnKind::Integer);
    grid.AddColumn("Amount", "Amount", 90, TGridColumnKind::Float);
    grid.AddColumn("Cost", "Cost", 90, TGridColumnKind::Float);
    grid.resize(1000, 600);
}

struct Spread {
    double lo = 0, mid = 0, hi = 0;
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

void printRow(const char* name, const std::vector<double>& wall, const std::vector<double>& cpu, const QString& extra)
{
    const Spread w = spreadOf(wall), c = spreadOf(cpu);
    std::printf("  %-26s: %7.3f s (%.3f..%.3f)  cpu %7.3f s (%.3f..%.3f)  %s\n", name, w.mid, w.lo, w.hi, c.mid,
                c.lo, c.hi, qPrintable(extra));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    const QString count = QString::number(rows);

    // The floor: the same statement through raw libpq, the result held; run
    // before each round (and once as a warm-up), so both meet the same load.
    std::vector<double> floorWall, floorCpu;
    double floorHeld = 0;
    PGconn* raw = PQconnectdb(env.company->conninfo().toStdString().c_str());
    if (PQstatus(raw) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(raw));
    const std::string param = count.toStdString();
    const auto floorFetch = [&] {
        const char* values[] = {param.c_str()};
        double cpu = 0;
        const double h0 = heapMB();
        PGresult* res = nullptr;
        const double wall = timed([&] { res = PQexecParams(raw, kSql, 1, nullptr, values, nullptr, nullptr, 0); }, &cpu);
        if (PQresultStatus(res) != PGRES_TUPLES_OK)
            throw std::runtime_error(PQerrorMessage(raw));
        floorWall.push_back(wall);
        floorCpu.push_back(cpu);
        floorHeld = heapMB() - h0;
        PQclear(res);
    };
    floorFetch();
    floorWall.clear();
    floorCpu.clear();

    // The list screen: the fetch, then the fill of a new grid, each round.
    std::vector<double> fetchWall, fetchCpu, fillWall, fillCpu, totalWall, totalCpu;
    double fetchHeld = 0, fillHeld = 0, rssHeld = 0;
    int shown = 0;
    TQuery q("bench", &env.qData.Corvane);
    q.SQL << QString::fromLatin1(kSql);
    q.Params << count;
    std::unique_ptr<TSysGrid> keep;
    for (int r = 0; r <= rounds; ++r) {
        q.Close();
        keep.reset();
        if (r > 0)
            floorFetch();
        auto grid = std::make_unique<TSysGrid>();
        addColumns(*grid);
        const double h0 = heapMB(), rss0 = rssMB();
        double c1 = 0, c2 = 0;
        const double w1 = timed([&] { q.Open(); }, &c1);
        const double h1 = heapMB();
        const double w2 = timed([&] { grid->SetQuery(q); }, &c2);
        const double h2 = heapMB();
        if (r == 0)
            continue;   // a warm-up
        fetchWall.push_back(w1);
        fetchCpu.push_back(c1);
        fillWall.push_back(w2);
        fillCpu.push_back(c2);
        totalWall.push_back(w1 + w2);
        totalCpu.push_back(c1 + c2);
        fetchHeld = h1 - h0;
        fillHeld = h2 - h1;
        rssHeld = rssMB() - rss0;
        shown = grid->RecordCount();
        keep = std::move(grid);
    }
    TSysGrid& grid = *keep;
    PQfinish(raw);

    const double floorMid = spreadOf(floorWall).mid;
    std::printf("%d rows x 12 columns, median (min..max) of %d rounds\n", shown, rounds);
    printRow("floor: raw libpq fetch", floorWall, floorCpu, QStringLiteral("held %1 MB").arg(floorHeld, 0, 'f', 1));
    printRow("fetch (query open)", fetchWall, fetchCpu,
             QStringLiteral("held %1 MB, %2 x the floor").arg(fetchHeld, 0, 'f', 1).arg(spreadOf(fetchWall).mid / floorMid, 0, 'f', 2));
    printRow("grid fill", fillWall, fillCpu, QStringLiteral("held %1 MB").arg(fillHeld, 0, 'f', 1));
    printRow("fetch + fill (user waits)", totalWall, totalCpu,
             QStringLiteral("held %1 MB (rss +%2 MB), %3 x the floor; goal 0.4 s, 60 MB")
                 .arg(fetchHeld + fillHeld, 0, 'f', 1)
                 .arg(rssHeld, 0, 'f', 1)
                 .arg(spreadOf(totalWall).mid / floorMid, 0, 'f', 2));

    double cpu = 0;
    const double heap0 = heapMB();
    std::printf("\n  %-23s  %7s   %7s   %s\n", "step on the filled grid", "wall", "cpu", "heap change");
    auto step = [&](const char* name, const std::function<void()>& f) {
        const double s = timed(f, &cpu);
        std::printf("  %-23s: %7.3f s %7.3f s   +%6.1f MB\n", name, s, cpu, heapMB() - heap0);
    };
    step("fill again (refresh)", [&] { grid.SetQuery(q); });
    {
        TQueryModel rowsOnly;
        step("query model alone", [&] { rowsOnly.Load(q); });
    }
    step("sort by amount, desc", [&] { grid.SortBy(grid.ColumnIndex("Amount"), Qt::DescendingOrder); });
    step("sort by description", [&] { grid.SortBy(grid.ColumnIndex("Description")); });
    step("sort by date", [&] { grid.SortBy(grid.ColumnIndex("DocDate")); });
    step("sort by doc no", [&] { grid.SortBy(grid.ColumnIndex("DocNo")); });
    step("group by region", [&] { grid.GroupBy(grid.ColumnIndex("Region")); });
    step("group by region, date", [&] { grid.GroupBy(grid.ColumnIndex("DocDate")); });
    step("group by amount", [&] { grid.SetGroupColumns({grid.ColumnIndex("Amount")}); });
    step("ungroup", [&] { grid.SetGroupColumns({}); });
    step("filter: contains", [&] {
        grid.SetColumnFilter(grid.ColumnIndex("Description"), TGridCondition{QString(), gflt::Contains, "19"});
    });
    step("filter: amount > 500", [&] {
        grid.SetColumnFilter(grid.ColumnIndex("Amount"), TGridCondition{QString(), gflt::Greater, "500"});
    });
    std::printf("  rows left by the filter: %d\n", grid.RecordCount());
    step("clear filters", [&] { grid.ClearFilters(); });
    return 0;
}
