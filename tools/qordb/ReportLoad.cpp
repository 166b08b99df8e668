/*
 * Turns a folder tree of report XML files into database rows. The loader walks the module folders
 * in name order, has each file parsed into a small definition of five dataset slots, and upserts
 * one row per file from that definition plus the file's raw bytes. All the upserts share one
 * transaction, so a file that fails to open or parse throws past the commit and leaves the table
 * as it was.
 */
#include "ReportLoad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <pqxx/pqxx>
#include <stdexcept>

namespace {

// Slot i of the three arrays belongs to dataset SQL0(i+1). A dataset the file lacks leaves its
// slot empty.
struct TRepFileDef {
    QString description;
    QString sql[5], groupBy[5], orderBy[5];
};

TRepFileDef readDefinition(const QByteArray& xml, const QString& path)
{
    TRepFileDef def;
    QXmlStreamReader r(xml);
    // Index of the open dataset's slot, or -1 outside a dataset or in one whose name is not SQL01
    // to SQL05; while it is -1, sql elements are skipped.
    int current = -1;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            if (r.name() == QLatin1String("report")) {
                def.description = a.value(QLatin1String("description")).toString();
            } else if (r.name() == QLatin1String("dataset")) {
                const QString name = a.value(QLatin1String("name")).toString().toUpper();
                current = -1;
                // The name is already upper-cased, so "sql03" passes, its fifth character gives n
                // = 3 and the slot is 2. "SQL06" fails the range test, and "SQL0X" does too
                // because toInt gives 0.
                if (name.size() == 5 && name.startsWith(QLatin1String("SQL0"))) {
                    const int n = name.mid(4).toInt();
                    if (n >= 1 && n <= 5)
                        current = n - 1;
                }
                if (current >= 0) {
                    def.groupBy[current] = a.value(QLatin1String("groupBy")).toString();
                    def.orderBy[current] = a.value(QLatin1String("orderBy")).toString();
                }
            } else if (r.name() == QLatin1String("sql") && current >= 0) {
                // Reads up to the closing sql tag and no further, so the loop still meets the
                // dataset's end tag. A child element inside sql is a reader error.
                def.sql[current] = r.readElementText().trimmed();
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("dataset")) {
            current = -1;
        }
    }
    // An error also ends the loop above, so a half-read definition must be caught here before it
    // is returned.
    if (r.hasError())
        throw std::runtime_error(QStringLiteral("%1: line %2: %3").arg(path).arg(r.lineNumber())
                                     .arg(r.errorString()).toStdString());
    return def;
}

} // namespace

QStringList qordb_LoadReports(pqxx::connection_base& conn, const QString& reportsDir, const QString& suite)
{
    QStringList loaded;
    const QDir root(reportsDir);
    // A missing folder is no error: the result is empty and no transaction starts.
    if (!root.exists())
        return loaded;
    // Destroyed without commit, this rolls back, which is what undoes the earlier files when a
    // later one throws.
    pqxx::work tx(conn);
    for (const QString& mod : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir modDir(root.filePath(mod));
        for (const QFileInfo& fi : modDir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            QFile f(fi.filePath());
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error(QStringLiteral("%1: cannot be read").arg(fi.filePath()).toStdString());
            const QByteArray xml = f.readAll();
            const TRepFileDef def = readDefinition(xml, fi.filePath());
            // Strips only the last suffix: "Sales.Year.xml" gives "Sales.Year".
            const QString repName = fi.completeBaseName();
            // An unset QString becomes an empty string here, so absent SQL or lists are stored as
            // '' and not as NULL.
            auto t = [](const QString& v) { return v.toStdString(); };
            // Passes the bytes with their length as binary data, so the template is stored exactly
            // as it is on disk.
            const pqxx::binarystring blob(xml.constData(), size_t(xml.size()));
            // The arguments must follow the column list's order, $1 to $21. The conflict target
            // needs a unique index on (Suite, RepName); ModCode is outside that key, so a report
            // name found in two module folders ends as one row, from the later folder.
            tx.exec_params(
                "INSERT INTO vcSysReports (Suite, ModCode, RepName, Template, Description,"
                " SQL01, SQL02, SQL03, SQL04, SQL05,"
                " GroupBy01, GroupBy02, GroupBy03, GroupBy04, GroupBy05,"
                " OrderBy01, OrderBy02, OrderBy03, OrderBy04, OrderBy05, ReportTemplate)"
                " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15,"
                " $16, $17, $18, $19, $20, $21)"
                " ON CONFLICT (Suite, RepName) DO UPDATE SET ModCode = EXCLUDED.ModCode,"
                " Template = EXCLUDED.Template, Description = EXCLUDED.Description,"
                " SQL01 = EXCLUDED.SQL01, SQL02 = EXCLUDED.SQL02, SQL03 = EXCLUDED.SQL03,"
                " SQL04 = EXCLUDED.SQL04, SQL05 = EXCLUDED.SQL05,"
                " GroupBy01 = EXCLUDED.GroupBy01, GroupBy02 = EXCLUDED.GroupBy02,"
                " GroupBy03 = EXCLUDED.GroupBy03, GroupBy04 = EXCLUDED.GroupBy04,"
                " GroupBy05 = EXCLUDED.GroupBy05,"
                " OrderBy01 = EXCLUDED.OrderBy01, OrderBy02 = EXCLUDED.OrderBy02,"
                " OrderBy03 = EXCLUDED.OrderBy03, OrderBy04 = EXCLUDED.OrderBy04,"
                " OrderBy05 = EXCLUDED.OrderBy05, ReportTemplate = EXCLUDED.ReportTemplate",
                t(suite), t(mod), t(repName), t(mod + QLatin1Char('/') + fi.fileName()), t(def.description),
                t(def.sql[0]), t(def.sql[1]), t(def.sql[2]), t(def.sql[3]), t(def.sql[4]),
                t(def.groupBy[0]), t(def.groupBy[1]), t(def.groupBy[2]), t(def.groupBy[3]), t(def.groupBy[4]),
                t(def.orderBy[0]), t(def.orderBy[1]), t(def.orderBy[2]), t(def.orderBy[3]), t(def.orderBy[4]),
                blob);
            loaded << mod + QLatin1Char('/') + repName;
        }
    }
    tx.commit();
    return loaded;
}
