#pragma once
// What the database benchmarks share: connections to the test cluster,
// statements run outside a transaction, fixtures kept per cluster as template
// databases, and the timing of a step as the median of its runs.
#include "TestDb.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <pqxx/pqxx>
#include <string>
#include <vector>

namespace bench {

inline std::string conninfo(const QString& db)
{
    const testdb::Server& s = testdb::server();
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(s.host, s.port, s.user, db).toStdString();
}

// One statement on the cluster's maintenance database (CREATE/DROP DATABASE).
inline void adminExec(const QString& sql)
{
    pqxx::connection c(conninfo("postgres"));
    pqxx::nontransaction tx(c);
    tx.exec(sql.toStdString());
}

inline bool databaseExists(const QString& name)
{
    pqxx::connection c(conninfo("postgres"));
    pqxx::nontransaction tx(c);
    return !tx.exec_params("SELECT 1 FROM pg_database WHERE datname = $1", name.toStdString()).empty();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of each of `rounds` runs of f, after one warm-up run.
template <typename F>
std::vector<double> timeIt(int rounds, F&& f)
{
    f();   // warm-up
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return ms;
}

// Builds the fixture `prefix`_v<version> from the company template with the
// fill statements and VACUUM ANALYZE, and keeps it as a template database,
// unless the cluster holds it already; other versions of it are dropped.
template <typename Statements>
void ensureTemplateFixture(const QString& prefix, int version, const Statements& fill)
{
    const QString name = QStringLiteral("%1_v%2").arg(prefix).arg(version);
    if (databaseExists(name))
        return;
    {
        pqxx::connection c(conninfo("postgres"));
        pqxx::nontransaction tx(c);
        const std::string like = QString(prefix).replace(QLatin1Char('_'), QStringLiteral("\\_")).toStdString() + "\\_v%";
        for (const auto& row : tx.exec_params("SELECT datname FROM pg_database WHERE datname LIKE $1", like)) {
            adminExec(QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE false").arg(row[0].c_str()));
            adminExec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(row[0].c_str()));
        }
    }
    std::printf("building the fixture %s (once per cluster) ...\n", qPrintable(name));
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    const QString build = prefix + QStringLiteral("_build");
    adminExec("DROP DATABASE IF EXISTS " + build + " WITH (FORCE)");
    adminExec("CREATE DATABASE " + build + " TEMPLATE corvane_tmpl_company");
    {
        pqxx::connection c(conninfo(build));
        pqxx::nontransaction tx(c);
        for (const char* s : fill)
            tx.exec(s);
        tx.exec("VACUUM ANALYZE");
    }
    adminExec("ALTER DATABASE " + build + " RENAME TO " + name);
    adminExec("ALTER DATABASE " + name + " IS_TEMPLATE true");
    std::printf("built in %.1f s\n", t.elapsed() / 1000.0);
}

} // namespace bench
