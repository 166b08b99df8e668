// report-render: lays a report template out on its data and writes a PDF.
//
//   report-render --template T.xml --data fixture.json --out report.pdf
//   report-render --template T.xml --db "host=... dbname=..." --out report.pdf
//                 [--criteria "Label=Value"]... [--date yyyy/mm/dd] [--time HH:mm:ss]
//
// A JSON fixture holds {"datasets": {"SQL01": [{"Column": value, ...}, ...], ...},
// "criteria": [["Label", "Value"], ...], "date": "...", "time": "..."}; a text
// "base64:..." is binary data (a picture). With --db every dataset of the
// template runs its SQL (with its GROUP BY and ORDER BY) on that database.
#include "DataQuery.h"
#include "RepSys.h"
#include "SysFuncGlobal.h"
#include "SysReportData.h"
#include "SysReportDevice.h"
#include "SysReportEngine.h"
#include "SysReportTemplate.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <memory>

// Fills one TRepRunInput from either the fixture or the database, then lays it out and writes the
// PDF the same way for both. Exits with 0 on success, 1 when loading, querying or writing throws,
// and 2 when the options do not fit together.
int main(int argc, char** argv)
{
    // Has to come before QGuiApplication, which picks its platform plugin while being constructed.
    // Offscreen lets the tool run without a display; a value already set in the environment is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Lays a report template out on its data and writes a PDF."));
    cl.addHelpOption();
    cl.addOption({QStringLiteral("template"), QStringLiteral("The report template (XML)."), QStringLiteral("file")});
    cl.addOption({QStringLiteral("data"), QStringLiteral("A JSON fixture with the datasets."), QStringLiteral("file")});
    cl.addOption({QStringLiteral("db"), QStringLiteral("A libpq connection text."), QStringLiteral("conninfo")});
    cl.addOption({QStringLiteral("out"), QStringLiteral("The PDF file to write."), QStringLiteral("file")});
    cl.addOption({QStringLiteral("criteria"), QStringLiteral("A selection criterion, Label=Value."),
                  QStringLiteral("criterion")});
    cl.addOption({QStringLiteral("date"), QStringLiteral("The date the report prints."), QStringLiteral("yyyy/mm/dd")});
    cl.addOption({QStringLiteral("time"), QStringLiteral("The time the report prints."), QStringLiteral("HH:mm:ss")});
    // Ends the program itself on --help or an unknown option, so the checks below see only options
    // that parsed.
    cl.process(app);
    // The equality rejects both cases at once: --data and --db given together, and neither given.
    if (!cl.isSet("template") || !cl.isSet("out") || cl.isSet("data") == cl.isSet("db")) {
        std::fprintf(stderr, "report-render: --template, --out and one of --data or --db are needed\n");
        return 2;
    }
    RepSys_Register();
    try {
        // Loaded before the data because the --db branch takes its queries from the template's
        // datasets.
        const TRepTemplate t = TRepTemplate::loadFile(cl.value("template"));
        TRepRunInput in;
        in.date = cl.value("date");
        in.time = cl.value("time");
        // Owns the datasets; in.datasets gets only raw pointers to them, so this must live until
        // rep_Layout is done. Holding them by unique_ptr keeps those addresses valid while the
        // vector grows.
        std::vector<std::unique_ptr<TRepDataset>> owned;
        std::unique_ptr<TDBConnection> conn;
        // Declared after conn so that it is destroyed first: each query was built on that
        // connection's pointer.
        std::vector<std::unique_ptr<TQuery>> queries;
        if (cl.isSet("data")) {
            QFile f(cl.value("data"));
            if (!f.open(QIODevice::ReadOnly))
                throw EQorError("The fixture " + f.fileName() + " cannot be read");
            QJsonParseError perr;
            const QJsonObject root = QJsonDocument::fromJson(f.readAll(), &perr).object();
            // A failed parse yields an empty object rather than an exception, so without this test
            // a broken fixture would go on as a report with no data.
            if (perr.error != QJsonParseError::NoError)
                throw EQorError("The fixture is no JSON: " + perr.errorString());
            const QJsonObject sets = root.value("datasets").toObject();
            for (auto it = sets.begin(); it != sets.end(); ++it) {
                owned.push_back(std::make_unique<TRepMemoryDataset>(TRepMemoryDataset::fromJson(it.value().toArray())));
                // Keys are upper-cased, so a fixture's "sql01" is entered as "SQL01".
                in.datasets.insert(it.key().toUpper(), owned.back().get());
            }
            // Each entry is a [label, value] pair; a missing second element gives an empty value.
            for (const QJsonValue& c : root.value("criteria").toArray())
                qor::xReportCriteria.append({c.toArray().at(0).toString(), c.toArray().at(1).toString()});
            // The command line wins: the fixture's date and time fill in only what was not given
            // there.
            if (in.date.isEmpty())
                in.date = root.value("date").toString();
            if (in.time.isEmpty())
                in.time = root.value("time").toString();
        } else {
            conn = std::make_unique<TDBConnection>(QStringLiteral("Report"));
            conn->ConnectString = cl.value("db");
            conn->Connect();
            for (const TRepDatasetDef& d : t.datasets) {
                auto q = std::make_unique<TQuery>(d.name, conn.get());
                q->SQL << d.sql;
                // The template holds just the column list, so the keywords are added here, GROUP
                // BY before ORDER BY as SQL demands. A blank list adds nothing, since a bare
                // keyword would be a syntax error.
                if (!d.groupBy.trimmed().isEmpty())
                    q->SQL << " GROUP BY " + d.groupBy;
                if (!d.orderBy.trimmed().isEmpty())
                    q->SQL << " ORDER BY " + d.orderBy;
                q->Open();
                owned.push_back(std::make_unique<TRepQueryDataset>(*q));
                in.datasets.insert(d.name, owned.back().get());
                // Moved only after the dataset was built on *q. The move hands over the pointer
                // and leaves the query object at the same address.
                queries.push_back(std::move(q));
            }
        }
        // Runs for both sources, so with a fixture these follow its own criteria. Only the first
        // "=" splits: "Range=a=b" gives the label "Range" and the value "a=b", and text without
        // "=" becomes a label with an empty value.
        for (const QString& c : cl.values("criteria"))
            qor::xReportCriteria.append({c.section('=', 0, 0), c.section('=', 1)});
        // Started after the data is loaded, so the printed time covers layout and PDF writing but
        // not parsing the fixture or opening the queries.
        QElapsedTimer timer;
        timer.start();
        const TRepDocument doc = rep_Layout(t, in);
        QString error;
        // Failure comes back as false with a text; throwing it sends it through the same handler
        // and exit code as the other errors.
        if (!rep_WritePdf(doc, cl.value("out"), &error))
            throw EQorError(error);
        std::printf("%s: %d page(s) in %lld ms\n", qPrintable(cl.value("out")), int(doc.pages.size()),
                    static_cast<long long>(timer.elapsed()));
        return 0;
    } catch (const EQorError& e) {
        std::fprintf(stderr, "report-render: %s\n", qPrintable(e.Message));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "report-render: %s\n", e.what());
        return 1;
    }
}
