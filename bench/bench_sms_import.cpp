// The CSV import of SMS voucher batch lines (TfrmPOS964): a file of 10,000
// recipients chosen, previewed ("&Import") and written as batch lines
// ("Generate Vouchers"), each run into a batch of its own. The figure is the
// median of five runs after a warm-up, from the click on "&Import" to the
// committed lines. Besides: the largest file the import reads (its preview
// and the growth of the process's peak memory), and the refusal of a file
// of 1,000,000 lines.
//
// Uses the test cluster (CORVANE_TEST_PG*) or starts its own.
#include "BenchDb.h"
#include "SysCodePage.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "SysVouchBatch.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/POS964.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

using namespace qor;

namespace {

constexpr int kLines = 10000;

// count recipients "cell,name,amount,address" with distinct cell numbers.
QByteArray recipients(int count)
{
    QByteArray out = "Cell,Name,Amount,Address\r\n";
    out.reserve(count * 48);
    for (int i = 0; i < count; ++i)
        out += QStringLiteral("08%1,Recipient %2,%3.50,%4 Long Street\r\n")
                   .arg(i, 8, 10, QLatin1Char('0'))
                   .arg(i)
                   .arg(10 + i % 90)
                   .arg(i % 500)
                   .toLatin1();
    return out;
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
    return f.fileName();
}

long peakKB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void choose(TfrmPOS964& f)
{
    const int numbers[] = {1, 2, 3, 4};
    for (int r = 0; r < 4; ++r)
        f.grdColumns->item(r, 1)->setText(QString::number(numbers[r]));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    env.common->pinBusinessDate("2026/03/14");
    TestSession session;
    // The numbers of the runs (600001 on) never meet a number that the
    // padding with "5" turns into the same 13 digits (n and 5n).
    xAnsiCodePage = "cp1252";
    env.company->exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, Number) VALUES ('01','01','POS','POSVNO', 600000)");

    QTemporaryDir dir;
    const QString file = write(dir, "recipients.csv", recipients(kLines));
    int batchNo = 100;
    int written = 0;
    const std::vector<double> ms = bench::timeIt(rounds, [&] {
        ++batchNo;
        env.company->exec(QStringLiteral("INSERT INTO POSVouchBulkHdr (CO, Branch, BatchNo, Account, VoucherType,"
                                         " VoucherValue, Status, SMSAddText) VALUES ('01','01',%1,'D1','G',0,'O','')")
                              .arg(batchNo));
        TfrmPOS964 f(batchNo);
        f.show();
        choose(f);
        f.chkIgnoreFirst->setChecked(true);
        f.edFileName->setText(file);
        f.btnImport->click();
        env.dialogs.answers = {"YES"};
        f.btnGenerate->click();
        if (f.result() != QDialog::Accepted)
            std::printf("not written: \"%s\" %s\n", qPrintable(xStatusText[1]),
                        env.dialogs.shown.isEmpty() ? "" : qPrintable(env.dialogs.last().field("xMessage")));
        written = env.company->count(
            QStringLiteral("SELECT count(*) FROM POSVouchBulkDetl WHERE BatchNo = %1").arg(batchNo));
    });
    std::printf("import of %d lines (preview and write, %d written): median %.0f ms, runs:", kLines, written,
                bench::median(ms));
    for (double m : ms)
        std::printf(" %.0f", m);
    std::printf("\n");

    // The largest file read: its preview and what it adds to the peak memory.
    int largest = kLines;
    while (recipients(largest * 2).size() <= kMaxCsvBytes)
        largest *= 2;
    while (recipients(largest + 10000).size() <= kMaxCsvBytes)
        largest += 10000;
    const QString big = write(dir, "largest.csv", recipients(largest));
    const long before = peakKB();
    {
        TfrmPOS964 f(batchNo);
        f.show();
        choose(f);
        f.edFileName->setText(big);
        QElapsedTimer t;
        t.start();
        f.btnImport->click();
        std::printf("preview of the largest file read (%d lines, %lld KB): %lld ms, %d rows, peak memory +%ld MB\n",
                    largest, QFileInfo(big).size() / 1024, t.elapsed(), f.grdPreview->rowCount(),
                    (peakKB() - before) / 1024);
    }
    const QString huge = write(dir, "huge.csv", recipients(1000000));
    {
        TfrmPOS964 f(batchNo);
        f.show();
        choose(f);
        f.edFileName->setText(huge);
        f.btnImport->click();
        std::printf("1,000,000 lines (%lld KB): \"%s\", %d rows\n", QFileInfo(huge).size() / 1024,
                    qPrintable(xStatusText[1]), f.grdPreview->rowCount());
    }
    const bool ok = bench::median(ms) <= 2000 && written == kLines;
    std::printf("%s (target: %d lines <= 2000 ms)\n", ok ? "within target" : "OVER TARGET", kLines);
    return ok ? 0 : 1;
}
