// The cost of the till database upgrade: a full run on an empty till
// database, then a second run that finds almost everything done. Prints the
// wall time (minimum, median, maximum of the rounds), the statements and
// catalogue look-ups the schema toolkit sent, the messages that reached the
// server on the till connection and the write-ahead log flushes of the
// cluster (pg_stat_wal.wal_sync) during the run. Each round runs on a fresh
// database. The floor is the same statements, as the first full run sent
// them, through raw libpq in one transaction on a fresh database: what the
// server itself needs to make the schema, without the run's catalogue
// look-ups.
//
// A workstation's till database runs with fsync and synchronous commit on,
// so by default the benchmark starts a durable cluster of its own
// (scripts/pgcluster start DIR); with CORVANE_TEST_PG* set it uses that
// cluster instead, and prints whether it is durable.
//
//   bench_till_upgrade [ROUNDS]        (default 5)
#include "DataQuery.h"
#include "StatementTrace.h"
#include "SysDBGen.h"
#include "SysTillDBMods.h"
#include "SysUnitOfWork.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <stdexcept>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Measure {
    double ms = 0;
    double clientCpuMs = 0;   // this process
    double serverCpuMs = 0;   // the till session's server process
    int statements = 0;
    int lookups = 0;
    int server = 0;
    long long walFlushes = 0;
    int failures = 0;
};

// The cluster's write-ahead log flushes so far. The till session's own
// statistics are handed to the server first: pg_stat_force_next_flush makes
// the session report them before it answers.
long long walFlushes(TDBConnection& till, const testdb::TestDatabase& db)
{
    uow_Read(till, QStringLiteral("SELECT pg_stat_force_next_flush()"));
    return db.scalar(QStringLiteral("SELECT wal_sync FROM pg_stat_wal")).toLongLong();
}

double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// User and system time of a server process, from /proc (the server runs on
// this machine).
double serverCpuMs(int pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(')').value(1).trimmed().split(' ');
    // After the command: state is field 3, utime 14 and stime 15 of the whole line.
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1e3 / double(sysconf(_SC_CLK_TCK));
}

Measure run(TDBConnection& till, const testdb::TestDatabase& db)
{
    Measure m;
    const long long walBefore = walFlushes(till, db);
    qor::sdbStats = qor::TSchemaStats{};
    {
        StatementTrace trace(till);
        const int pid = till.BackendPid();
        const double client0 = processCpuMs(), server0 = serverCpuMs(pid);
        QElapsedTimer t;
        t.start();
        const QStringList failures = tb_Upgrade_LocalDB();
        m.ms = t.nsecsElapsed() / 1e6;
        m.clientCpuMs = processCpuMs() - client0;
        m.serverCpuMs = serverCpuMs(pid) - server0;
        m.server = trace.Count();
        m.failures = int(failures.size());
    }
    m.statements = qor::sdbStats.statements;
    m.lookups = qor::sdbStats.lookups;
    m.walFlushes = walFlushes(till, db) - walBefore;
    return m;
}

template <typename F>
void spread(std::vector<Measure> runs, F value, double& lo, double& mid, double& hi)
{
    std::sort(runs.begin(), runs.end(), [&](const Measure& a, const Measure& b) { return value(a) < value(b); });
    lo = value(runs.front());
    mid = value(runs[runs.size() / 2]);
    hi = value(runs.back());
}

void print(const char* label, const std::vector<Measure>& runs)
{
    double lo, mid, hi, wlo, wmid, whi, c, s, x;
    spread(runs, [](const Measure& m) { return m.ms; }, lo, mid, hi);
    spread(runs, [](const Measure& m) { return m.clientCpuMs; }, x, c, x);
    spread(runs, [](const Measure& m) { return m.serverCpuMs; }, x, s, x);
    spread(runs, [](const Measure& m) { return double(m.walFlushes); }, wlo, wmid, whi);
    const Measure& last = runs.back();
    std::printf("  %-22s: %8.1f ms (min %.1f, max %.1f)  %4d statements + %3d look-ups  %5d messages reached the "
                "server  %4.0f WAL flushes (min %.0f, max %.0f)  %d failures\n",
                label, mid, lo, hi, last.statements, last.lookups, last.server, wmid, wlo, whi, last.failures);
    std::printf("  %-22s  CPU: this process %.1f ms, the till session's server process %.1f ms (medians)\n", "", c,
                s);
}

// A durable cluster of the benchmark's own, with the template databases,
// named to the test harness through CORVANE_TEST_PG*; stopped and removed
// at exit.
struct OwnDurableCluster {
    QString dir;
    bool start()
    {
        dir = QDir::tempPath() + QStringLiteral("/corvane-bench-till-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                       QFileDevice::ExeOther);
        if (!script({"start", dir, "durable"}) || !script({"templates", dir, tst_QordbProgram()}))
            return false;
        QFile f(dir + "/port");
        if (!f.open(QIODevice::ReadOnly))
            return false;
        qputenv("CORVANE_TEST_PGHOST", "127.0.0.1");
        qputenv("CORVANE_TEST_PGPORT", f.readAll().trimmed());
        qputenv("CORVANE_TEST_PGUSER", "postgres");
        return true;
    }
    static bool script(const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(testdb::clusterScript(), args);
        return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    ~OwnDurableCluster()
    {
        if (dir.isEmpty())
            return;
        script({"stop", dir});
        QDir(dir).removeRecursively();
    }
};

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QStringLiteral("?");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    OwnDurableCluster own;
    if (qEnvironmentVariable("CORVANE_TEST_PGPORT").isEmpty() && !own.start()) {
        std::fprintf(stderr, "cannot start a durable cluster\n");
        return 1;
    }

    TestEnv::Options o;
    o.company = false;
    std::vector<Measure> full, again;
    QString durability;
    QStringList sent;
    for (int r = 0; r < rounds; ++r) {
        if (r == 0)
            qor::sdbStatementHook = [&](const QString& statement, bool) { sent << statement; };
        TestEnv env(o);
        env.tData.ConnectDB_TIL();
        if (durability.isEmpty())
            durability = "fsync " + env.till->scalar(QStringLiteral("SHOW fsync")) + ", synchronous_commit " +
                         env.till->scalar(QStringLiteral("SHOW synchronous_commit"));
        full.push_back(run(env.tData.CorvaneTILL, *env.till));
        qor::sdbStatementHook = nullptr;
        again.push_back(run(env.tData.CorvaneTILL, *env.till));
    }

    // The floor: the first full run's statements in one transaction.
    const std::string script = ("BEGIN;\n" + sent.join(QStringLiteral(";\n")) + ";\nCOMMIT").toStdString();
    std::vector<double> floorMs;
    for (int r = 0; r < rounds; ++r) {
        TestEnv env(o);
        PGconn* c = PQconnectdb(env.till->conninfo().toStdString().c_str());
        if (PQstatus(c) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(c));
        QElapsedTimer t;
        t.start();
        PGresult* res = PQexec(c, script.c_str());
        floorMs.push_back(t.nsecsElapsed() / 1e6);
        if (PQresultStatus(res) != PGRES_COMMAND_OK)
            throw std::runtime_error(PQerrorMessage(c));
        PQclear(res);
        PQfinish(c);
    }
    std::sort(floorMs.begin(), floorMs.end());
    std::printf("Till database upgrade, median of %d rounds (%s; load average %s)\n", rounds, qPrintable(durability),
                qPrintable(loadAverage()));
    std::printf("  %-22s: %8.1f ms (min %.1f, max %.1f)  the %d statements of the first full run, one transaction\n",
                "floor: raw libpq", floorMs[floorMs.size() / 2], floorMs.front(), floorMs.back(), int(sent.size()));
    print("empty database", full);
    {
        std::vector<double> ms;
        for (const Measure& m : full)
            ms.push_back(m.ms);
        std::sort(ms.begin(), ms.end());
        std::printf("  %-22s  %.2f x the floor (medians)\n", "", ms[ms.size() / 2] / floorMs[floorMs.size() / 2]);
    }
    print("second run (no change)", again);
    return 0;
}
