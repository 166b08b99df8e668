// The CSV export of one sale or return: records compared with expected
// files under csv/ (the line code chosen from barcode, link code and stock
// code; totals as shown; numbers in general form; fields with a comma or a
// quote quoted), and the export screen: its folder, its messages and a
// folder that is not there.
#include "DocPrintTestSupport.h"
#include "Golden.h"
#include "SysDocCsvExport.h"
#include "SysStatusBar.h"
#include "forms/POS041.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace qor;

namespace {

// Checks the CSV export twice over: first through dce_ReadDocument and dce_WriteFile, then through
// the TfrmPOS041 screen, both against the same expected INV001.CSV. The fixture stores a sale, a
// return and a header without lines before each test. The program's path points at a temporary
// folder, so the default PDF folder and the exports land there. The session value POS041 carries
// the chosen folder from one opening of the screen to the next, which is why the steps of the
// screen test must keep their order.
void expectFile(const QString& name, const QByteArray& actual)
{
    tst_ExpectGolden("tests/printing/csv/" + name, actual);
}

// A file that cannot be opened reads as empty, so a missing export shows up as a difference from
// the expected file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DocCsvExport : public DocPrintFixture {
public:
    using DocPrintFixture::row;

protected:
    // The program folder for one test; it is removed with the fixture object.
    QTemporaryDir exe;

    void SetUp() override
    {
        DocPrintFixture::SetUp();
        xEXEPath = exe.path() + "/";
        xSessionName = "CSVTEST";
        xModCode = "POS";
        // The export does not create a missing folder, as the screen test shows, so the default
        // one has to be there beforehand.
        QDir().mkpath(exe.path() + "/PDF");
        // Three lines: a barcode, a link code only, neither.
        header("POSCSH", " INV001 ", 1234.5, 99.999);
        line("POSCSH", " INV001 ", 1, "S100", "L-100", "6001234567890", 2, 15.5, 31, 4.04);
        // The barcode is three blanks, which counts as having none, so the link code L-77 is used.
        line("POSCSH", " INV001 ", 2, "S200", "L-77", "   ", 2.125, 100, 212.5, 27.72);
        line("POSCSH", " INV001 ", 3, "S300 ", "", "", 1, 1000, 1000, 130.43);
        // A code holding a comma, another a quote, a third an accented letter.
        header("POSCSR", "RET9", 57.5, 7.5);
        // Two lines come back and one goes out: -20 - 37.5 + 115 makes the header's 57.5, and
        // -2.61 - 4.89 + 15 makes its VAT of 7.5.
        line("POSCSR", "RET9", 1, "AB,12", "", "", -1, 20, -20, -2.61);
        line("POSCSR", "RET9", 2, "BOLT \"M8\"", "", "", -3, 12.5, -37.5, -4.89);
        line("POSCSR", "RET9", 3, QStringLiteral("CAF\u00C9"), "", "", 1, 115, 115, 15);
        // A header without lines.
        header("POSASL", "EMPTY1", 10, 1.3);
    }

    // The number is stored with whatever blanks it is given, and a look-up must pass the same
    // blanks. Both branch columns hold B01, so a look-up under B02 finds nothing.
    void header(const QString& txTp, const QString& docNo, double incl, double vat)
    {
        row("DOCHeader", {{"Branch", "B01"}, {"SourceBranch", "B01"}, {"TxTp", txTp}, {"DocNo", docNo},
                          {"TranDate", "2026/03/14"}, {"TotalIncl", incl}, {"TotalVAT", vat}});
    }
    void line(const QString& txTp, const QString& docNo, int no, const QString& stock, const QString& link,
              const QString& barcode, double qty, double price, double total, double vat)
    {
        row("DOCDetails", {{"Branch", "B01"}, {"SourceBranch", "B01"}, {"TxTp", txTp}, {"DocNo", docNo},
                           {"LineNo", no}, {"StockCode", stock}, {"LinkCode", link}, {"BarCode", barcode},
                           {"Quantity", qty}, {"PriceIncl", price}, {"LineTotalIncl", total}, {"LineVAT", vat}});
    }
};

} // namespace

TEST_F(DocCsvExport, RecordsMatchTheExpectedFiles)
{
    const struct {
        const char* name;
        const char* txTp;
        const char* docNo;
        const char* file;
    } cases[] = {
        {"barcode, link code or stock code; totals as shown", "POSCSH", " INV001 ", "INV001.CSV"},
        {"a comma or a quote in a code is quoted", "POSCSR", "RET9", "RET9.CSV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCsvDocument doc;
        QString error;
        ASSERT_TRUE(dce_ReadDocument("B01", c.txTp, c.docNo, &doc, &error)) << error.toStdString();
        const QString path = dce_FileName(exe.path() + "/PDF", doc.docNo);
        EXPECT_EQ(QFileInfo(path).fileName(), QLatin1String(c.file)) << "the number without its blanks";
        QList<int> steps;
        ASSERT_TRUE(dce_WriteFile(doc, path, [&](int p) { steps << p; }, &error)) << error.toStdString();
        EXPECT_EQ(steps, (QList<int>{0, 33, 66}));
        expectFile(QLatin1String(c.file), readFile(path));
    }
}

TEST_F(DocCsvExport, NumbersInGeneralForm)
{
    // The sum 0.1 + 0.2 is slightly more than 0.3 as a double and must still print as 0.3.
    // 123456789.125 needs twelve digits, more than the six that general form gives by default, and
    // a negative zero loses its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {{115, "115"}, {15.5, "15.5"}, {1234.5, "1234.5"}, {2.125, "2.125"}, {-37.5, "-37.5"},
                 {0.1 + 0.2, "0.3"}, {123456789.125, "123456789.125"}, {-0.0, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dce_Number(c.value), QLatin1String(c.text));
    }
}

TEST_F(DocCsvExport, ReadFailuresNameWhatIsMissing)
{
    TCsvDocument doc;
    QString error;
    EXPECT_FALSE(dce_ReadDocument("B01", "POSCSH", "NOPE", &doc, &error));
    EXPECT_EQ(error, "System ERROR : Document NOT FOUND");
    EXPECT_FALSE(dce_ReadDocument("B02", "POSCSH", " INV001 ", &doc, &error)) << "another source branch";
    // This header exists but has no lines, which has a message of its own.
    EXPECT_FALSE(dce_ReadDocument("B01", "POSASL", "EMPTY1", &doc, &error));
    EXPECT_EQ(error, "System ERROR : Document DETAIL LINES NOT FOUND");
    // With only a detail column renamed the header can still be read, so the failure must name
    // DOCDetails.
    env.company->exec("ALTER TABLE DOCDetails RENAME COLUMN LineVAT TO LineVATGone");
    EXPECT_FALSE(dce_ReadDocument("B01", "POSCSH", " INV001 ", &doc, &error));
    EXPECT_TRUE(error.startsWith("SQL Error on Table: DOCDetails :-\r")) << error.toStdString();
}

TEST_F(DocCsvExport, ScreenExportsToItsFolderAndSaysWhenTheFolderIsMissing)
{
    // Each call makes a new screen, so the folder it shows comes from the session and not from an
    // earlier screen.
    const auto open = [](const QString& txTp, const QString& docNo) {
        auto f = std::make_unique<TfrmPOS041>();
        f->xSourceBranch = "B01";
        f->xTxTp = txTp;
        f->xDocNo = docNo;
        return f;
    };
    // No folder stored yet: the program's PDF folder.
    auto f = open("POSCSH", " INV001 ");
    ASSERT_TRUE(f->FormShow());
    EXPECT_EQ(f->edtFolder->text(), exe.path() + "/PDF");
    EXPECT_EQ(f->edtDocNo->text(), " INV001 ");
    // The stored 1234.5 gains its second decimal, and the VAT of 99.999 is rounded up to 100.00.
    EXPECT_EQ(f->edtTotalIncl->text(), "1234.50");
    EXPECT_EQ(f->edtTotalVAT->text(), "100.00");
    EXPECT_EQ(f->edtLines->text(), "3");

    // Answered No: the folder is kept, nothing is written.
    env.dialogs.answers = {"NO"};
    // click runs the handler before it returns, so the outcome can be checked on the next line.
    // The answer to the question has to be in place beforehand.
    f->btnExport->click();
    EXPECT_FALSE(QFile::exists(exe.path() + "/PDF/INV001.CSV"));
    EXPECT_EQ(sg_ReadSession("POS041"), exe.path() + "/PDF");

    // A folder stored with backslashes; exporting twice overwrites.
    QDir().mkpath(exe.path() + "/out");
    sg_WriteSession("POS041", QString(exe.path() + "/out").replace('/', '\\'));
    f = open("POSCSH", " INV001 ");
    ASSERT_TRUE(f->FormShow());
    EXPECT_EQ(f->edtFolder->text(), exe.path() + "/out");
    // The old file is longer than the new export, so any part of it left behind would show in the
    // comparison.
    QFile stale(exe.path() + "/out/INV001.CSV");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("an older export that is longer than the new one,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n"
                "and has more lines\r\nthan it\r\nwill\r\nhave\r\n");
    stale.close();
    env.dialogs.answers = {"YES"};
    f->btnExport->click();
    EXPECT_EQ(errors(), 0) << lastError().toStdString();
    EXPECT_EQ(xStatusText[1], "CSV Extract Complete");
    EXPECT_EQ(f->ExportedFile(), exe.path() + "/out/INV001.CSV");
    expectFile("INV001.CSV", readFile(exe.path() + "/out/INV001.CSV"));
    EXPECT_EQ(QDir(exe.path() + "/out").entryList(QDir::Files), QStringList{"INV001.CSV"}) << "no temporary file";

    // A folder that is not there: a message naming it, no file, no
    // completion message.
    env.dialogs.shown.clear();
    // The status still holds the completion text of the export before; left there, it would fail
    // the check below even if this export wrote no message.
    xStatusText[1].clear();
    f->edtFolder->setText(exe.path() + "/missing");
    env.dialogs.answers = {"YES"};
    f->btnExport->click();
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(lastError().contains(exe.path() + "/missing")) << lastError().toStdString();
    EXPECT_NE(xStatusText[1], "CSV Extract Complete");
    EXPECT_FALSE(QFileInfo::exists(exe.path() + "/missing"));
    EXPECT_EQ(sg_ReadSession("POS041"), exe.path() + "/missing") << "the folder is kept whatever happens";

    // A document that is not there: shown, and the screen does not open.
    env.dialogs.shown.clear();
    f = open("POSCSH", "NOPE");
    EXPECT_FALSE(f->FormShow());
    EXPECT_TRUE(lastError().endsWith("System ERROR : Document NOT FOUND")) << lastError().toStdString();
    EXPECT_EQ(env.dialogs.last().field("xPrgName"), "POS041");
}
