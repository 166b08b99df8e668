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
#include <pqxx/pqxx>
#include <stdexcept>
#include <thread>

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

void adminExec(const QString& sql)
{
    pqxx::connection c(adminConninfo("postgres").toStdString());
    pqxx::nontransaction tx(c);
    tx.exec(sql.toStdString());
}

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

TestDatabase::TestDatabase(const QString& kind)
{
    m_name = QStringLiteral("t_%1_%2_%3").arg(kind).arg(QCoreApplication::applicationPid()).arg(g_counter.fetchAndAddRelaxed(1));
    // Copying the template's files is about twice as fast as writing its
    // pages through the write-ahead log on the throwaway cluster.
    const QString tmpl = kind == "till" ? QStringLiteral("template0") : QStringLiteral("corvane_tmpl_") + kind;
    adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(m_name, tmpl));
}

TestDatabase::~TestDatabase()
{
    try {
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (...) {
    }
}

QString TestDatabase::conninfo() const { return adminConninfo(m_name); }

QString TestDatabase::settingsHost() const { return server().host + "," + server().port; }

void TestDatabase::exec(const QString& sql) const
{
    pqxx::connection c(conninfo().toStdString());
    pqxx::nontransaction tx(c);
    tx.exec(sql.toStdString());
}

QString TestDatabase::scalar(const QString& sql) const
{
    pqxx::connection c(conninfo().toStdString());
    pqxx::nontransaction tx(c);
    const auto r = tx.exec(sql.toStdString());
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
