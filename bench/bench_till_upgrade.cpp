// The cost of the till database upgrade: a full run on an empty till
// database, then a second run that finds almost everything done. Prints the
// wall time, the statements and catalogue look-ups the schema toolkit sent,
// and the messages that reached the server on the till connection (each
// statement runs in a transaction of its own: BEGIN, the statement and
// COMMIT are three), as the median of a few rounds (each round on a fresh
// database). Uses the test cluster (CORVANE_TEST_PG*) or starts its own.
#include "StatementTrace.h"
#include "SysDBGen.h"
#include "SysTillDBMods.h"
#include "TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Measure {
    double ms = 0;
    int statements = 0;
    int lookups = 0;
    int server = 0;
    int failures = 0;
};

Measure run(TDBConnection& till)
{
    qor::sdbStats = qor::TSchemaStats{};
    StatementTrace trace(till);
    QElapsedTimer t;
    t.start();
    const QStringList failures = tb_Upgrade_LocalDB();
    Measure m;
    m.ms = t.nsecsElapsed() / 1e6;
    m.statements = qor::sdbStats.statements;
    m.lookups = qor::sdbStats.lookups;
    m.server = trace.Count();
    m.failures = int(failures.size());
    return m;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void print(const char* label, const std::vector<Measure>& runs)
{
    std::vector<double> ms;
    for (const Measure& m : runs)
        ms.push_back(m.ms);
    const Measure& last = runs.back();
    std::printf("  %-22s: %9.1f ms  %5d statements + %5d look-ups = %5d sent  %6d reached the server  %d failures\n",
                label, median(ms), last.statements, last.lookups, last.statements + last.lookups, last.server,
                last.failures);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    TestEnv::Options o;
    o.company = false;
    std::vector<Measure> full, again;
    for (int r = 0; r < rounds; ++r) {
        TestEnv env(o);
        env.tData.ConnectDB_TIL();
        full.push_back(run(env.tData.CorvaneTILL));
        again.push_back(run(env.tData.CorvaneTILL));
    }
    std::printf("Till database upgrade, median of %d rounds\n", rounds);
    print("empty database", full);
    print("second run (no change)", again);
    return 0;
}
