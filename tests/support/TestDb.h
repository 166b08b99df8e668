#pragma once
// Test databases. One PostgreSQL cluster serves the whole test run
// (scripts/test starts it and names it in CORVANE_TEST_PG*); a test binary
// run by hand starts its own. The schema is loaded once into template
// databases; each test gets a fresh copy.
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace pqxx { class connection_base; }

namespace testdb {

struct Server {
    QString host;
    QString port;
    QString user;
};
const Server& server();

// A fresh database copied from the template of a kind ("common",
// "company", "cloud"), or an empty one for "till"; dropped when the object
// goes.
class TestDatabase {
public:
    explicit TestDatabase(const QString& kind);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return m_name; }
    // libpq connection text for this database.
    QString conninfo() const;
    // Host value as the settings file gives it: "127.0.0.1,<port>".
    QString settingsHost() const;

    // Runs SQL on a connection of its own.
    void exec(const QString& sql) const;
    // One value of a query, as text ("" for no row or NULL).
    QString scalar(const QString& sql) const;
    int count(const QString& sql) const { return scalar(sql).toInt(); }

    // Pins the business date that corvane_server_date() answers.
    void pinBusinessDate(const QString& yyyymmdd) const;

    // Loads a demo seed file of db/demo with psql-style :'name' variables
    // replaced by the values given.
    void loadSeed(const QString& file, const QList<QPair<QString, QString>>& vars = {}) const;

private:
    QString m_name;
};

// The project's cluster script (scripts/pgcluster).
QString clusterScript();

// Terminates every other session of a database and returns once they are
// gone (to test lost connections); throws when they outlive a generous bound.
void killConnections(const QString& database);

} // namespace testdb
