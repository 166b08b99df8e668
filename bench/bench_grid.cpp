// The grid at scale: 100,000 rows of 12 columns (texts with repeats, a
// unique document number, amounts, dates as "yyyy/mm/dd" texts, integers)
// read by one query, then shown in a TSysGrid: fill, refill, sort by an
// amount, a text and a date, group by one and two columns, filter. Prints
// the time of each step and the heap the grid holds above the raw data (the
// open query's rows). Uses the test cluster (CORVANE_TEST_PG*) or starts its
// own.
#include "DataQuery.h"
#include "DataUQOR.h"
#include "QueryModel.h"
#include "SysGrid.h"
#include "TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <functional>
#include <ctime>
#include <malloc.h>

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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;

    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);

    TQuery q("bench", &env.qData.Corvane);
    q.SQL << "SELECT 'INV' || lpad(i::text, 7, '0') AS DocNo,"
          << "  'STK' || lpad(((i * 7919) % 2000)::text, 5, '0') AS StockCode,"
          << "  'Item description ' || ((i * 7919) % 2000) AS Description,"
          << "  (ARRAY['North','South','East','West','Central','Coast','Inland','Islands'])[i % 8 + 1] AS Region,"
          << "  CASE WHEN i % 97 = 0 THEN NULL ELSE 'Cashier ' || (i % 50) END AS Cashier,"
          << "  to_char(date '2024-01-01' + (i % 366), 'YYYY/MM/DD') AS DocDate,"
          << "  to_char(date '2024-01-01' + (i % 366) + 30, 'YYYY/MM/DD') AS DueDate,"
          << "  (i % 50) + 1 AS Qty,"
          << "  i % 20 AS TillNo,"
          << "  i AS LineNo,"
          << "  round(((i * 37) % 100000) / 100.0, 2)::float8 AS Amount,"
          << "  round(((i * 53) % 70000) / 100.0, 2)::float8 AS Cost"
          << "FROM generate_series(1, $1) AS i";
    q.Params << QString::number(rows);
    q.Open();

    TSysGrid grid;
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

    double cpu = 0;
    const double heap0 = heapMB(), rss0 = rssMB();
    const double fill = timed([&] { grid.SetQuery(q); }, &cpu);
    const double heap1 = heapMB(), rss1 = rssMB();
    std::printf("%d rows x 12 columns (raw data: the open query's rows)\n", grid.RecordCount());
    std::printf("  %-23s  %7s   %7s   %s\n", "step", "wall", "cpu", "heap above the raw data");
    std::printf("  %-23s: %7.3f s %7.3f s   +%6.1f MB (rss +%.1f MB)\n", "fill", fill, cpu, heap1 - heap0,
                rss1 - rss0);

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
