// qordb: brings a common, company or cloud control database up to the
// schema in db/.
//   qordb <common|company|cloud> "<libpq connection text>" [schema folder]
// For the common database it then loads the report files of the reports
// folder beside the schema folder into vcSysReports (suite "CORVANE").
#include "DbMigrate.h"
#include "DataQuery.h"
#include "ReportLoad.h"

#include <QDir>

#include <QCoreApplication>
#include <cstdio>
#include <pqxx/pqxx>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: qordb <common|company|cloud> <connection> [schema folder]\n");
        return 2;
    }
    const QString kind = args[1];
    const QString dir = args.size() > 3 ? args[3] : dbm::SchemaDir();
    try {
        pqxx::connection conn(args[2].toStdString());
        const QStringList applied = dbm::Apply(conn, kind, dir);
        for (const QString& f : applied)
            std::printf("applied %s/%s\n", qPrintable(kind), qPrintable(f));
        if (applied.isEmpty())
            std::printf("%s: up to date\n", qPrintable(kind));
        if (kind == QLatin1String("common")) {
            const QString reports = QDir(dir).absoluteFilePath(QStringLiteral("../reports"));
            for (const QString& r : qordb_LoadReports(conn, QDir::cleanPath(reports), QStringLiteral("CORVANE")))
                std::printf("report %s\n", qPrintable(r));
        }
    } catch (const EQorError& e) {
        std::fprintf(stderr, "qordb: %s\n", qPrintable(e.Message));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qordb: %s\n", e.what());
        return 1;
    }
    return 0;
}
