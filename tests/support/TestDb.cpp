#include "TestDb.h"
#include "TestPaths.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <poll.h>
#include <pqxx/pqxx>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testdb {

namespace {

QString script() { return tst_SourcePath(QStringLiteral("scripts/pgcluster")); }

void run(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(script(), args);
    if (!p.waitForFinished(180000) || p.exitCode() != 0)
        throw std::runtime_error(("pgcluster " + args.join(' ') + " failed").toStdString());
}

struct OwnCluster {
    QString dir;
    ~OwnCluster()
    {
        if (!dir.isEmpty()) {
            QProcess::execute(script(), {"stop", dir});
            QDir(dir).removeRecursively();
        }
    }
};

Server startOwnCluster()
{
    static OwnCluster own;
    own.dir = QDir::tempPath() + QStringLiteral("/corvane-test-own-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(own.dir);
    QFile::setPermissions(own.dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                       QFileDevice::ExeGroup);
    run({"start", own.dir, "throwaway"});
    run({"templates", own.dir, tst_QordbProgram()});
    QFile f(own.dir + "/port");
    f.open(QIODevice::ReadOnly);
    return Server{"127.0.0.1", QString::fromLatin1(f.readAll()).trimmed(), "postgres"};
}

QString adminConninfo(const QString& db)
{
    const Server& s = server();
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(s.host, s.port, s.user, db);
}

// Opening a session costs the server a process start, which on a busy
// machine outweighs the statements of most tests; so the sessions of
// exec() and scalar(), and of the pool, are kept for the next call. A kept
// session is reset after each use (DISCARD ALL, which also refuses an open
// transaction), so a call sees no settings, temporary tables, locks or
// transaction left by an earlier one; a session that failed is closed.
using Session = std::unique_ptr<pqxx::connection>;

std::mutex g_idleMutex;
std::map<QString, std::vector<Session>> g_idle; // by database

// True when the server has sent something to an idle session: it ended it
// (a test ends the sessions of a database) and the session is dead.
bool endedByServer(pqxx::connection& c)
{
    pollfd p{c.sock(), POLLIN, 0};
    return c.sock() < 0 || ::poll(&p, 1, 0) != 0;
}

Session takeSession(const QString& db)
{
    {
        std::lock_guard lock(g_idleMutex);
        auto& idle = g_idle[db];
        while (!idle.empty()) {
            Session c = std::move(idle.back());
            idle.pop_back();
            if (!endedByServer(*c))
                return c;
        }
    }
    return std::make_unique<pqxx::connection>(adminConninfo(db).toStdString());
}

void giveBack(const QString& db, Session c)
{
    try {
        pqxx::nontransaction(*c).exec("DISCARD ALL");
    } catch (const std::exception&) {
        return;
    }
    std::lock_guard lock(g_idleMutex);
    g_idle[db].push_back(std::move(c));
}

void closeSessions(const QString& db)
{
    std::vector<Session> gone;
    std::lock_guard lock(g_idleMutex);
    if (auto it = g_idle.find(db); it != g_idle.end()) {
        gone = std::move(it->second);
        g_idle.erase(it);
    }
}

// Runs a statement on a kept session of the database; answers the result.
pqxx::result runSql(const QString& db, const std::string& sql)
{
    Session c = takeSession(db);
    pqxx::result r;
    {
        pqxx::nontransaction tx(*c);
        r = tx.exec(sql);
    }
    giveBack(db, std::move(c));
    return r;
}

template <typename... Args>
pqxx::result runSqlParams(const QString& db, const std::string& sql, Args&&... args)
{
    Session c = takeSession(db);
    pqxx::result r;
    {
        pqxx::nontransaction tx(*c);
        r = tx.exec_params(sql, std::forward<Args>(args)...);
    }
    giveBack(db, std::move(c));
    return r;
}

void adminExec(const QString& sql) { runSql(QStringLiteral("postgres"), sql.toStdString()); }

QAtomicInt g_counter;

} // namespace

const Server& server()
{
    static const Server s = [] {
        const QString port = qEnvironmentVariable("CORVANE_TEST_PGPORT");
        if (!port.isEmpty())
            return Server{qEnvironmentVariable("CORVANE_TEST_PGHOST", "127.0.0.1"), port,
                          qEnvironmentVariable("CORVANE_TEST_PGUSER", "postgres")};
        return startOwnCluster();
    }();
    return s;
}

namespace {

// Under scripts/test a pool keeper (tests/support/dbpool) keeps ready
// copies of the templates and drops spent ones; a test takes a copy in one
// statement instead of waiting for CREATE and DROP DATABASE, which each
// wait for a checkpoint of the whole cluster. A test run by hand, or a
// pool that has no copy left, makes its own.
bool poolInUse() { return !qEnvironmentVariableIsEmpty("CORVANE_TEST_DBPOOL"); }

QString takeFromPool(const QString& kind)
{
    const auto r = runSqlParams(QStringLiteral("postgres"),
                             "WITH taken AS (UPDATE corvane_test_pool SET state = 'taken' WHERE id = "
                             "(SELECT id FROM corvane_test_pool WHERE kind = $1 AND state = 'ready' ORDER BY id LIMIT 1 "
                             "FOR UPDATE SKIP LOCKED) RETURNING name) "
                             "SELECT name, pg_notify('corvane_test_pool', '') FROM taken",
                             kind.toStdString());
    return r.empty() ? QString() : QString::fromStdString(r[0][0].as<std::string>());
}

} // namespace

TestDatabase::TestDatabase(const QString& kind)
{
    if (poolInUse()) {
        try {
            m_name = takeFromPool(kind);
        } catch (const std::exception&) {
        }
        if (!m_name.isEmpty())
            return;
    }
    m_name = QStringLiteral("t_%1_%2_%3").arg(kind).arg(QCoreApplication::applicationPid()).arg(g_counter.fetchAndAddRelaxed(1));
    // Copying the template's files is about twice as fast as writing its
    // pages through the write-ahead log on the throwaway cluster.
    const QString tmpl = kind == "till" ? QStringLiteral("template0") : QStringLiteral("corvane_tmpl_") + kind;
    adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(m_name, tmpl));
}

TestDatabase::~TestDatabase()
{
    closeSessions(m_name);
    try {
        if (poolInUse()) {
            // The keeper drops it, ending whatever sessions are still on it;
            // while it is behind by many copies, the test drops its own, so
            // the copies waiting to go stay few.
            const auto r = runSqlParams(
                QStringLiteral("postgres"),
                "WITH behind AS (SELECT count(*) AS n FROM corvane_test_pool WHERE state IN ('spent', 'dropping')), "
                "spent AS (INSERT INTO corvane_test_pool (name, kind, state) SELECT $1, '', 'spent' FROM behind "
                "WHERE n < 16 ON CONFLICT (name) DO UPDATE SET state = 'spent' RETURNING name) "
                "SELECT pg_notify('corvane_test_pool', '') FROM spent",
                m_name.toStdString());
            if (!r.empty())
                return;
        }
    } catch (...) {
    }
    try {
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        if (poolInUse())
            runSqlParams(QStringLiteral("postgres"), "DELETE FROM corvane_test_pool WHERE name = $1", m_name.toStdString());
    } catch (...) {
    }
}

QString TestDatabase::conninfo() const { return adminConninfo(m_name); }

QString TestDatabase::settingsHost() const { return server().host + "," + server().port; }

void TestDatabase::exec(const QString& sql) const { runSql(m_name, sql.toStdString()); }

QString TestDatabase::scalar(const QString& sql) const
{
    const auto r = runSql(m_name, sql.toStdString());
    if (r.empty() || r[0][0].is_null())
        return QString();
    return QString::fromUtf8(r[0][0].c_str());
}

void TestDatabase::pinBusinessDate(const QString& yyyymmdd) const
{
    exec(QStringLiteral("CREATE OR REPLACE FUNCTION corvane_server_date() RETURNS varchar "
                        "LANGUAGE sql STABLE AS $$ SELECT '%1'::varchar $$")
             .arg(yyyymmdd));
}

void TestDatabase::loadSeed(const QString& file, const QList<QPair<QString, QString>>& vars) const
{
    QFile f(tst_SourcePath(QStringLiteral("db/demo/")) + file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read seed " + file).toStdString());
    QString sql = QString::fromUtf8(f.readAll());
    for (const auto& [name, value] : vars) {
        QString v = value;
        v.replace('\'', "''");
        sql.replace(":'" + name + "'", "'" + v + "'");
    }
    exec(sql);
}

QString clusterScript() { return script(); }

void killConnections(const QString& database)
{
    pqxx::connection c(adminConninfo("postgres").toStdString());
    pqxx::nontransaction tx(c);
    const std::string pids =
        tx.exec_params("SELECT COALESCE(array_agg(pid), '{}')::text FROM pg_stat_activity "
                       "WHERE datname = $1 AND pid <> pg_backend_pid()",
                       database.toStdString())[0][0]
            .as<std::string>();
    tx.exec_params("SELECT pg_terminate_backend(p) FROM unnest($1::int[]) AS p", pids);
    // Until they are gone: a statement sent after this fails for certain.
    // The bound only keeps a server that never ends them from holding the
    // test until its time-out.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (tx.exec_params("SELECT count(*) FROM pg_stat_activity WHERE pid = ANY ($1::int[])", pids)[0][0].as<int>() > 0) {
        if (std::chrono::steady_clock::now() > giveUp)
            throw std::runtime_error(("sessions of " + database + " still there two minutes after they were ended")
                                         .toStdString());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace testdb
