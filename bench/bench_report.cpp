// The report engine at volume: 25,000 detail rows in groups with group,
// page and report sums and a bar code on every page, laid out and written
// to a PDF (about 500 pages). Prints the times and the peak memory.
// Target: 5 s or less for the whole run.
#include "SysReportData.h"
#include "SysReportDevice.h"
#include "SysReportEngine.h"
#include "SysReportTemplate.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

static const char* const kTemplate = R"XML(<report version="1" name="BENCH">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <dataset name="SQL01"><sql>SELECT 1</sql></dataset>
  <band type="pageHeader" height="14">
    <text x="0" y="0" w="100" h="6" size="12" bold="true" text="Stock movement listing"/>
    <barcode x="120" y="0" w="70" h="12" type="CODE128" expr="'PG' + Page"/>
  </band>
  <group name="Dept" expr="Dept">
    <header height="6"><expr x="0" y="1" w="120" h="5" bold="true" expr="'Department ' + Dept"/></header>
    <footer height="6"><expr x="100" y="1" w="90" h="5" bold="true" align="right" mask=",0.00;-,0.00"
                              expr="Sum(Amount)"/></footer>
  </group>
  <band type="detail" height="5">
    <field x="0" y="0" w="20" h="5" field="Code"/>
    <field x="22" y="0" w="80" h="5" field="Description"/>
    <field x="104" y="0" w="20" h="5" align="right" mask="#,##0" field="Qty"/>
    <field x="126" y="0" w="30" h="5" align="right" mask=",0.00" field="Price"/>
    <field x="158" y="0" w="32" h="5" align="right" mask=",0.00;-,0.00" field="Amount"/>
  </band>
  <band type="summary" height="8"><expr x="100" y="1" w="90" h="6" bold="true" align="right" mask=",0.00"
                                         expr="Sum(Amount)"/></band>
  <band type="pageFooter" height="8">
    <expr x="0" y="2" w="90" h="5" size="8" mask=",0.00" expr="Sum(Amount, Page)"/>
    <expr x="100" y="2" w="90" h="5" size="8" align="right" expr="'Page ' + Page + ' of ' + PageCount"/>
  </band>
</report>)XML";

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 25000;

    QElapsedTimer total;
    total.start();
    TRepMemoryDataset data({"Dept", "Code", "Description", "Qty", "Price", "Amount"});
    for (int i = 0; i < rows; ++i) {
        const double qty = 1 + i % 17, price = 3.25 + (i % 101) * 1.5;
        data.addRow({TRepValue::string(QStringLiteral("D%1").arg(i / 120, 3, 10, QLatin1Char('0'))),
                     TRepValue::string(QStringLiteral("STK%1").arg(i, 6, 10, QLatin1Char('0'))),
                     TRepValue::string(QStringLiteral("Stock item number %1, assorted").arg(i)),
                     TRepValue::number(qty), TRepValue::number(price), TRepValue::number(qty * price)});
    }
    const qint64 dataMs = total.elapsed();

    QElapsedTimer step;
    step.start();
    const TRepTemplate t = TRepTemplate::load(kTemplate, "BENCH");
    TRepRunInput in;
    in.datasets.insert("SQL01", &data);
    const TRepDocument doc = rep_Layout(t, in);
    const qint64 layoutMs = step.restart();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("bench_report.pdf");
    QString error;
    if (!rep_WritePdf(doc, pdf, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 pdfMs = step.elapsed();

    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("rows %d, pages %d\n", rows, int(doc.pages.size()));
    std::printf("data %lld ms, layout %lld ms, pdf %lld ms, total %lld ms (target 5000 ms)\n",
                static_cast<long long>(dataMs), static_cast<long long>(layoutMs), static_cast<long long>(pdfMs),
                static_cast<long long>(total.elapsed()));
    std::printf("pdf size %lld KiB, peak memory %ld MiB\n", static_cast<long long>(QFileInfo(pdf).size() / 1024),
                ru.ru_maxrss / 1024);
    return 0;
}
