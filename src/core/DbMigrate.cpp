/*
 * Brings a database's schema up to date from numbered SQL files. Apply first makes sure the record
 * table exists, then walks the list from SchemaFiles and skips the names already recorded. Each
 * remaining file is run and recorded in one transaction, so a repeated call continues after the
 * last success.
 */
#include "DbMigrate.h"

#include "DataQuery.h"
#include "SysBuildPaths.h"

#include <QDir>
#include <QFile>
#include <pqxx/pqxx>

namespace dbm {

QString SchemaDir()
{
    const QString env = qEnvironmentVariable("CORVANE_DB_DIR");
    return env.isEmpty() ? bld_SourceDir() + QStringLiteral("/db") : env;
}

QStringList SchemaFiles(const QString& kind, const QString& dir)
{
    QDir d(dir + "/" + kind);
    // Exactly three digits are required, which makes name order the same as number order: 020
    // comes before 100, and a name starting 1000_ is not picked up.
    QStringList files = d.entryList({QStringLiteral("[0-9][0-9][0-9]_*.sql")}, QDir::Files, QDir::Name);
    return files;
}

QStringList Apply(pqxx::connection_base& conn, const QString& kind, const QString& dir)
{
    {
        pqxx::work tx(conn);
        tx.exec("CREATE TABLE IF NOT EXISTS corvane_schema_files ("
                " FileName varchar(200) PRIMARY KEY,"
                " AppliedAt timestamptz DEFAULT now() NOT NULL)");
        tx.commit();
    }
    QStringList applied;
    for (const QString& name : SchemaFiles(kind, dir)) {
        pqxx::work tx(conn);
        // The record holds the file name without its kind, so files of two kinds applied to one
        // database need different names.
        const auto done = tx.exec_params("SELECT 1 FROM corvane_schema_files WHERE FileName = $1",
                                         name.toStdString());
        if (!done.empty())
            continue;
        QFile f(dir + "/" + kind + "/" + name);
        if (!f.open(QIODevice::ReadOnly))
            throw EDatabaseError(QStringLiteral("Cannot read %1").arg(f.fileName()));
        try {
            // A script must not commit by itself, or its changes could stay without their record.
            tx.exec(f.readAll().toStdString());
            tx.exec_params("INSERT INTO corvane_schema_files (FileName) VALUES ($1)", name.toStdString());
            tx.commit();
        } catch (const std::exception& e) {
            throw EDatabaseError(QStringLiteral("%1/%2: %3").arg(kind, name, QString::fromUtf8(e.what()).trimmed()));
        }
        applied << name;
    }
    return applied;
}

} // namespace dbm
