#pragma once
// What the database benchmarks share: connections to the test cluster,
// statements run outside a transaction, fixtures kept per cluster as template
// databases, and the timing of a step as the median of its runs.
#include "TestDb.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <pqxx/pqxx>
#include <stdexcept>
#include <string>
#include <utility>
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

// Milliseconds of `rounds` runs of a and of b taken in turn (a b a b ...),
// after one warm-up of each, so both see the same drift of a shared
// machine; ratio() is the median of the pairs' a / b.
struct TPairTimes {
    std::vector<double> a, b;
    double ratio() const
    {
        std::vector<double> r;
        for (size_t i = 0; i < a.size(); ++i)
            r.push_back(a[i] / b[i]);
        return median(r);
    }
};
template <typename A, typename B>
TPairTimes timePair(int rounds, A&& a, B&& b)
{
    a();
    b();
    TPairTimes t;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        a();
        t.a.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        b();
        t.b.push_back(clock.nsecsElapsed() / 1e6);
    }
    return t;
}

// The spread of a run's figures as "min-max".
inline std::string spread(const std::vector<double>& v)
{
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.0f-%.0f", *lo, *hi);
    return text;
}

// A plain libpq connection for the floor of a read: one statement sent as
// is with its parameters, every row fetched as text and dropped.
class TRawConnection {
public:
    explicit TRawConnection(const QString& db) : m_conn(PQconnectdb(conninfo(db).c_str()))
    {
        if (PQstatus(m_conn) != CONNECTION_OK) {
            const std::string e = PQerrorMessage(m_conn);
            PQfinish(m_conn);
            throw std::runtime_error(e);
        }
    }
    ~TRawConnection() { PQfinish(m_conn); }
    TRawConnection(const TRawConnection&) = delete;
    TRawConnection& operator=(const TRawConnection&) = delete;

    // Answers the rows read; raises on a failed statement.
    int exec(const std::string& sql, const std::vector<std::string>& params = {})
    {
        std::vector<const char*> values;
        for (const std::string& p : params)
            values.push_back(p.c_str());
        PGresult* r = PQexecParams(m_conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
            const std::string e = PQerrorMessage(m_conn);
            PQclear(r);
            throw std::runtime_error(e + " in: " + sql);
        }
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < PQnfields(r); ++col)
                m_bytes += PQgetlength(r, row, col);
        PQclear(r);
        return rows;
    }

private:
    PGconn* m_conn;
    size_t m_bytes = 0;
};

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
