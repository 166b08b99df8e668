// The cost of the till database upgrade: a full run on an empty till
// database, then a second run that finds almost everything done. Prints the
// wall time, the statements sent and the catalogue look-ups of each, as the
// median of a few rounds (each round on a fresh database). Uses the test
// cluster (CORVANE_TEST_PG*) or starts its own.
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
    int failures = 0;
};

Measure run()
{
    qor::sdbStats = qor::TSchemaStats{};
    QElapsedTimer t;
    t.start();
    const QStringList failures = tb_Upgrade_LocalDB();
    Measure m;
    m.ms = t.nsecsElapsed() / 1e6;
    m.statements = qor::sdbStats.statements;
    m.lookups = qor::sdbStats.lookups;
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
    std::printf("  %-22s: %9.1f ms  %5d statements  %5d look-ups  %d failures\n", label, median(ms), last.statements,
                last.lookups, last.failures);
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
        full.push_back(run());
        again.push_back(run());
    }
    std::printf("Till database upgrade, median of %d rounds\n", rounds);
    print("empty database", full);
    print("second run (no change)", again);
    return 0;
}
