// The report engine at volume: 25,000 detail rows in groups with group,
// page and report sums and a bar code on every page, read from the database
// as a report reads its dataset (a query object on the company connection,
// adapted by TRepQueryDataset), laid out and written to a PDF (about 500
// pages). Prints the read, layout, PDF and total times as the median
// (minimum, maximum) of the rounds, the read beside the same statement
// through raw libpq, and the peak memory. Uses the test cluster
// (CORVANE_TEST_PG*) or starts its own.
//
//   bench_report [ROWS [ROUNDS]]     (25000 and 3 by default)
// Target: 5 s or less for the whole run.
#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysReportData.h"
#include "SysReportDevice.h"
#include "SysReportEngine.h"
#include "SysReportTemplate.h"
#include "TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

static const char* const kTemplate = R"XML(<report version="1" name="BENCH">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <dataset name="SQL01"><sql>SELECT 1</sql></dataset>
  <band type="pageHeader" height="14">
    <text x="0" y="0" w="100" h="6" size="12" bold="true" text="Stock movement listing"/>
    <barcode x="120" y="0" w="70" h="12" type="CODE128" expr="'PG' + Page"/>
  </band>
  <group name="Dept" expr="Dept">
    <header height="6"><expr x="0" y="1" w="120" h="5" bold="true" expr="'Department ' + Dept"/></header>
    <footer height="6"><expr x="100" y="1" w="90" h="5" bold="true" align="right" mask=",0.00;-,0.00"
                              expr="Sum(Amount)"/></footer>
  </group>
  <band type="detail" height="5">
    <field x="0" y="0" w="20" h="5" field="Code"/>
    <field x="22" y="0" w="80" h="5" field="Description"/>
    <field x="104" y="0" w="20" h="5" align="right" mask="#,##0" field="Qty"/>
    <field x="126" y="0" w="30" h="5" align="right" mask=",0.00" field="Price"/>
    <field x="158" y="0" w="32" h="5" align="right" mask=",0.00;-,0.00" field="Amount"/>
  </band>
  <band type="summary" height="8"><expr x="100" y="1" w="90" h="6" bold="true" align="right" mask=",0.00"
                                         expr="Sum(Amount)"/></band>
  <band type="pageFooter" height="8">
    <expr x="0" y="2" w="90" h="5" size="8" mask=",0.00" expr="Sum(Amount, Page)"/>
    <expr x="100" y="2" w="90" h="5" size="8" align="right" expr="'Page ' + Page + ' of ' + PageCount"/>
  </band>
</report>)XML";

namespace {

// The rows of the listing: 120 to a department.
const char* const kSql =
    "SELECT 'D' || lpad((i / 120)::text, 3, '0') AS Dept,\n"
    "       'STK' || lpad(i::text, 6, '0') AS Code,\n"
    "       'Stock item number ' || i || ', assorted' AS Description,\n"
    "       (1 + i % 17)::float8 AS Qty,\n"
    "       (3.25 + (i % 101) * 1.5)::float8 AS Price,\n"
    "       ((1 + i % 17) * (3.25 + (i % 101) * 1.5))::float8 AS Amount\n"
    "  FROM generate_series(0, $1 - 1) AS i\n"
    " ORDER BY i";

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Spread {
    double lo = 0, mid = 0, hi = 0;
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

void printRow(const char* name, const std::vector<double>& ms, const QString& extra = QString())
{
    const Spread s = spreadOf(ms);
    std::printf("  %-22s: %7.0f ms (%.0f..%.0f) %s\n", name, s.mid, s.lo, s.hi, qPrintable(extra));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 25000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    const std::string param = std::to_string(rows);

    // The floor of the read: the same statement through raw libpq, run
    // before each round (and once as a warm-up), so both meet the same load.
    PGconn* raw = PQconnectdb(env.company->conninfo().toStdString().c_str());
    if (PQstatus(raw) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(raw));
    std::vector<double> floorMs;
    const auto floorRead = [&] {
        const char* values[] = {param.c_str()};
        QElapsedTimer t;
        t.start();
        PGresult* res = PQexecParams(raw, kSql, 1, nullptr, values, nullptr, nullptr, 0);
        const double ms = t.nsecsElapsed() / 1e6;
        if (PQresultStatus(res) != PGRES_TUPLES_OK)
            throw std::runtime_error(PQerrorMessage(raw));
        PQclear(res);
        return ms;
    };
    floorRead();

    const TRepTemplate t = TRepTemplate::load(kTemplate, "BENCH");
    std::vector<double> readMs, layoutMs, pdfMs, totalMs, totalCpuMs;
    int pages = 0;
    qint64 pdfKiB = 0;
    for (int r = 0; r < rounds; ++r) {
        floorMs.push_back(floorRead());
        QElapsedTimer total, step;
        const double cpu0 = cpuMs();
        total.start();
        step.start();
        TQuery q("SQL01", &env.qData.Corvane);
        q.SQL << QString::fromLatin1(kSql);
        q.Params << QString::fromStdString(param);
        q.Open();
        TRepQueryDataset data(q);
        readMs.push_back(step.nsecsElapsed() / 1e6);

        step.restart();
        TRepRunInput in;
        in.datasets.insert("SQL01", &data);
        const TRepDocument doc = rep_Layout(t, in);
        layoutMs.push_back(step.nsecsElapsed() / 1e6);

        step.restart();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("bench_report.pdf");
        QString error;
        if (!rep_WritePdf(doc, pdf, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        pdfMs.push_back(step.nsecsElapsed() / 1e6);
        totalMs.push_back(total.nsecsElapsed() / 1e6);
        totalCpuMs.push_back(cpuMs() - cpu0);
        pages = int(doc.pages.size());
        pdfKiB = QFileInfo(pdf).size() / 1024;
    }

    PQfinish(raw);

    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("rows %d, pages %d, median (min..max) of %d rounds\n", rows, pages, rounds);
    printRow("floor: raw libpq read", floorMs);
    printRow("read (query open)", readMs,
             QStringLiteral("%1 x the floor").arg(spreadOf(readMs).mid / spreadOf(floorMs).mid, 0, 'f', 2));
    printRow("layout", layoutMs);
    printRow("pdf", pdfMs);
    printRow("total", totalMs, QStringLiteral("(target 5000 ms)"));
    printRow("total, processor time", totalCpuMs, QStringLiteral("(this process)"));
    std::printf("pdf size %lld KiB, peak memory %ld MiB\n", static_cast<long long>(pdfKiB), ru.ru_maxrss / 1024);
    return 0;
}
