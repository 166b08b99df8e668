// The document report templates under reports/TIL and reports/DEB: each
// names only columns of the tables it reads, and each kind prints from a
// fixture document through the dispatcher on the real runner; the PDF's
// text is read back with pdftotext.
#include "DocPrintTestSupport.h"
#include "REP000.h"
#include "RepSys.h"
#include "SysPrtWorkTables.h"
#include "SysReportDevice.h"
#include "SysReportEngine.h"
#include "SysReportTemplate.h"
#include "SysTempTables.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace qor;

namespace {

QString reportsDir() { return QStringLiteral(CORVANE_SOURCE_DIR) + "/reports"; }

QStringList templateFiles()
{
    QStringList out;
    for (const char* mod : {"TIL", "DEB"}) {
        QDirIterator it(reportsDir() + "/" + mod, {"*.xml"}, QDir::Files);
        while (it.hasNext())
            out << it.next();
    }
    out.sort();
    return out;
}

// The names an attribute value reads: field names and the bare words of
// expressions (not in quotes, not a call, not a word of the language).
QSet<QString> namesRead(const QString& xml)
{
    static const QSet<QString> k_words{"AND", "OR", "NOT", "TRUE", "FALSE", "PAGE", "PAGECOUNT", "DATE", "TIME"};
    QSet<QString> out;
    static const QRegularExpression attr(QStringLiteral("\\b(field|expr|visible)=\"([^\"]*)\""));
    for (auto m = attr.globalMatch(xml); m.hasNext();) {
        const auto a = m.next();
        QString text = a.captured(2);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&apos;", "'").replace("&amp;", "&");
        if (a.captured(1) == QLatin1String("field")) {
            out << text.section('.', -1).toUpper();
            continue;
        }
        text.remove(QRegularExpression(QStringLiteral("'[^']*'")));
        static const QRegularExpression word(QStringLiteral("([A-Za-z_][A-Za-z0-9_.]*)\\s*(\\()?"));
        for (auto w = word.globalMatch(text); w.hasNext();) {
            const auto x = w.next();
            const QString name = x.captured(1).section('.', -1).toUpper();
            if (x.captured(2).isEmpty() && !k_words.contains(name))
                out << name;
        }
    }
    return out;
}

class DocumentTemplates : public DocPrintFixture {
protected:
    QTemporaryDir exe;
    QStringList pdfs;      // one per report run, in order
    QStringList devices;   // printer of each direct print

    void SetUp() override
    {
        DocPrintFixture::SetUp();
        rep_RegisterBuiltins();
        RepSys_Register();
        xEXEPath = exe.path() + "/";
        xReportPath = exe.path() + "/reports/";
        xCOName = "Corvane Family Market";
        xCOBusAddress1 = "12 Main Road";
        xCOBusAddress2 = "Rondebosch";
        xBRName = "Corvane Rondebosch";
        sdpc_RunReport = [this](const QString& mod, const QString& rep) {
            reports << mod + "/" + rep;
            sr_RunReport(mod, rep);
            pdfs << srPDFLocation;
        };
        m_savedPrint = rep_PrintDevice;
        rep_PrintDevice = [this](const TRepDocument& doc, const QString& printer, QString* error) {
            devices << printer;
            const QString path = exe.path() + QStringLiteral("/device-%1.pdf").arg(devices.size());
            pdfs << path;
            return rep_WritePdf(doc, path, error);
        };
        env.company->exec("INSERT INTO STKMaster (CO, Branch, StockCode, LinkCode, Description1, SerialTrack,"
                          " BinLocation) VALUES ('01','B00','1001','','White Bread 700g','N','A-01'),"
                          " ('01','B00','1002','','Milk 2L','N','C-07')");
        row("DEBMaster", {{"Branch", "B01"}, {"Account", "D1001"}, {"Name", "Mbeki Builders"},
                          {"TradeName", "Mbeki Hardware"}});
    }
    void TearDown() override
    {
        rep_PrintDevice = m_savedPrint;
        DocPrintFixture::TearDown();
    }

    QString pdfText(const QString& path)
    {
        QProcess p;
        p.start("pdftotext", {"-layout", path, "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    std::function<bool(const TRepDocument&, const QString&, QString*)> m_savedPrint;
};

} // namespace

TEST_F(DocumentTemplates, EachNamesOnlyColumnsOfItsTables)
{
    // The work tables of every layout, empty, under the session's names.
    const struct {
        const char* base;
        std::span<const TWorkColumn> columns;
    } layouts[] = {{"PRTINVHDR", prt_InvHdrColumns()}, {"PRTINVDET", prt_InvDetColumns()},
                   {"PRTINVSER", prt_InvSerColumns()}, {"PRTINVKIT", prt_InvKitColumns()},
                   {"PRTCAGELINES", prt_CageLineColumns()}};
    for (const auto& l : layouts)
        ASSERT_TRUE(prt_CreateWorkTable(sg_TempTableName(QLatin1String(l.base)), l.columns));
    const QStringList files = templateFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        TRepTemplate t;
        try {
            t = TRepTemplate::load(xml, QFileInfo(file).completeBaseName());
        } catch (const EQorError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_EQ(t.name, QFileInfo(file).completeBaseName());
        QSet<QString> columns;
        for (const TRepDatasetDef& d : t.datasets) {
            TQuery q("qryTemplate", &env.qData.Corvane);
            q.SQL = QStringList{rep_BuildStatement(d.sql, QString(), d.groupBy, d.orderBy)};
            try {
                q.Open();
            } catch (const EQorError& e) {
                ADD_FAILURE() << d.name.toStdString() << ": " << e.what();
                continue;
            }
            for (int i = 0; i < q.FieldCount(); ++i)
                columns << q.FieldName(i).toUpper();
            for (const auto& k : d.keys)
                EXPECT_TRUE(columns.contains(k.second.toUpper())) << k.second.toStdString();
        }
        for (const QString& name : namesRead(QString::fromUtf8(xml)))
            EXPECT_TRUE(columns.contains(name)) << "no column " << name.toStdString();
    }
}
