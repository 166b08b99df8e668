// The stock item search (TfrmQOR010) on 200,000 stock items of one branch:
// the blank start list, a start text, and each "contains" search (generic
// description, stock code, barcode, supplier's code), each the median of
// five runs after a warm-up, from the start of the read to the filled grid.
//
// The fixture: 200,000 items of branch 01 (a tenth of them packs of a
// parent), with descriptions made of words from a small vocabulary, codes,
// barcodes and supplier codes from a hash of the row number, a price per
// item and two store balances per stock code, then VACUUM ANALYZE. It is
// built once per cluster into the template database bench_qor010_v<version>
// and kept there; raise kFixtureVersion whenever the fixture or the schema it
// is read through changes.
//
// Uses the test cluster (CORVANE_TEST_PG*) or starts its own.
#include "BenchDb.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/QOR010.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <pqxx/pqxx>
#include <vector>

using namespace qor;

namespace {

constexpr int kFixtureVersion = 1;

QString fixtureName() { return QStringLiteral("bench_qor010_v%1").arg(kFixtureVersion); }

const char* const kFill[] = {
    "CREATE FUNCTION pg_temp.h(x bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS"
    " $$ SELECT abs(hashint8(x)::bigint) $$",
    "CREATE TEMP TABLE words (n int, w text)",
    "INSERT INTO words SELECT row_number() OVER () - 1, w FROM unnest(ARRAY['BOLT', 'NUT', 'WASHER', 'SCREW',"
    " 'PAINT', 'BRUSH', 'ROLLER', 'HAMMER', 'DRILL', 'BIT', 'PIPE', 'ELBOW', 'TAP', 'VALVE', 'CABLE', 'PLUG',"
    " 'SWITCH', 'GLOBE', 'TAPE', 'GLUE', 'SEALANT', 'TILE', 'GROUT', 'CEMENT', 'SAND', 'TIMBER', 'BOARD', 'NAIL',"
    " 'HINGE', 'LOCK', 'CHAIN', 'ROPE']) w",
    "INSERT INTO STKMaster (CO, Branch, StockType, StockCode, LinkCode, Description1, Description2, Barcode,"
    " SuppCode, Supplier, DeptCode, Status, Units, QtyDecimal, LastCostExcl, AvgCostExcl)"
    " SELECT '01', '01', CASE WHEN i % 10 = 1 THEN 'C' ELSE 'N' END,"
    "        'SK' || lpad((CASE WHEN i % 10 = 1 THEN i - 1 ELSE i END)::text, 6, '0'),"
    "        CASE WHEN i % 10 = 1 THEN 'SK' || lpad(i::text, 6, '0') || '-6' ELSE '' END,"
    "        w1.w || ' ' || w2.w || ' ' || (pg_temp.h(i) % 500) || 'MM ' || w3.w, 'Item ' || i,"
    "        lpad((600000000000 + pg_temp.h(i + 1000000) % 99999999999)::text, 13, '0'),"
    "        'SUP-' || (pg_temp.h(i + 2000000) % 1000000), 'CR' || lpad((i % 200)::text, 4, '0'),"
    "        'D' || (i % 40), 'A', CASE WHEN i % 10 = 1 THEN 6 ELSE 1 END, 0, (i % 1000) / 10.0, (i % 1000) / 10.0"
    "   FROM generate_series(0, 199999) i"
    "   JOIN words w1 ON w1.n = pg_temp.h(i + 3000000) % 32"
    "   JOIN words w2 ON w2.n = pg_temp.h(i + 4000000) % 32"
    "   JOIN words w3 ON w3.n = pg_temp.h(i + 5000000) % 32",
    "INSERT INTO STKPrice (CO, Branch, StockCode, LinkCode, PriceCode, Excl, Incl)"
    " SELECT CO, Branch, StockCode, LinkCode, '1', 10 + RecID % 90, (10 + RecID % 90) * 1.15 FROM STKMaster",
    "INSERT INTO STKBalance (CO, Branch, StockCode, LinkCode, WH, Onhand)"
    " SELECT DISTINCT '01', '01', StockCode, '', w, 5 + length(StockCode) FROM STKMaster,"
    " unnest(ARRAY['A', 'B']) w",
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    bench::ensureTemplateFixture(QStringLiteral("bench_qor010"), kFixtureVersion, kFill);
    const testdb::Server& s = testdb::server();
    env.qData.CloseDB_QOR();
    env.qData.ConnectDB_QOR("PG", s.host + "," + s.port, fixtureName(), s.user, "", "N");
    TestSession session;
    xParameters.clear();
    xParameters.append({"CO", 33, QString(), "1"});

    bool ok = true;
    auto report = [&](const char* what, const std::vector<double>& ms, int rows, double target) {
        const double m = bench::median(ms);
        std::printf("%-44s %5d rows  median %6.1f ms  (target <= %.0f ms)\n", what, rows, m, target);
        ok = ok && m <= target;
    };

    {
        TfrmQOR010 f;
        f.show();
        const std::vector<double> blank = bench::timeIt(rounds, [&] { f.BuildGrid(); });
        report("blank start text (first 1000 by description)", blank, f.grdItems->RecordCount(), 500);
        struct Mode {
            const char *what, *mode, *text;
        } modes[] = {
            {"contains: generic description \"HINGE\"", "Generic Desc.", "HINGE"},
            {"contains: generic description \"lock+250\"", "Generic Desc.", "lock+250MM"},
            {"contains: stock code \"12345\"", "Stock Code", "12345"},
            {"contains: barcode \"777\"", "Barcode", "6000777"},
            {"contains: supplier's code \"SUP-4242\"", "Suppliers Code", "SUP-4242"},
            {"starts with: description \"ROPE TAPE\"", "Description", "ROPE TAPE"},
        };
        for (const Mode& m : modes) {
            f.SetMode(m.mode);
            f.edSearchText->setText(m.text);
            const TStockCondition c = f.SearchCondition();
            const std::vector<double> ms = bench::timeIt(rounds, [&] { f.BuildGrid(c); });
            report(m.what, ms, f.grdItems->RecordCount(), 500);
        }
    }
    {
        TfrmQOR010 f;
        f.xStartText = "WASHER";
        f.show();
        const std::vector<double> ms = bench::timeIt(rounds, [&] { f.BuildGrid(); });
        report("start text \"WASHER\"", ms, f.grdItems->RecordCount(), 500);
    }
    std::printf("%s\n", ok ? "within targets" : "OVER TARGET");
    return ok ? 0 : 1;
}
