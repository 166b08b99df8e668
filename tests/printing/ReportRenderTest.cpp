// A whole report: the fixture invoice through report-render to a PDF whose
// text reads in order, the datasets that feed reports, and the preview.
#include "DataQuery.h"
#include "RepSys.h"
#include "SysReportData.h"
#include "SysReportDevice.h"
#include "SysReportEngine.h"
#include "SysReportPreview.h"
#include "SysReportTemplate.h"
#include "TestEnv.h"
#include "TestPaths.h"
#include "PdfText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks reports from the finished PDF down to their parts. The first test runs the renderer as a
// separate process and reads the text back from its PDF; the second lays out the same template and
// data in this process and inspects the drawing operations. The others cover the typing of query
// rows, the filter of in-memory rows, and the paging and zoom of the preview. This helper finds
// the fixture files in the source tree, and the query test needs a database to connect to.
QString fixture(const char* name) { return tst_SourcePath(QStringLiteral("tests/printing/reports/")) + QString::fromLatin1(name); }

// Each text appears after the one before it.
void expectInOrder(const QString& text, const QStringList& parts)
{
    // The search resumes behind the last hit, so a text that stands only before its predecessor
    // counts as not found.
    qsizetype at = 0;
    for (const QString& part : parts) {
        const qsizetype found = text.indexOf(part, at);
        EXPECT_GE(found, 0) << "\"" << part.toStdString() << "\" missing after offset " << at;
        // After a miss the offset stays where it was, so one gap is reported once and the later
        // texts are still checked.
        if (found >= 0)
            at = found + part.size();
    }
}

TEST(ReportRender, TheFixtureInvoiceReadsInOrder)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("INVOICE.pdf");
    QProcess p;
    p.start(tst_ReportRenderProgram(), {"--template", fixture("INVOICE.xml"), "--data", fixture("INVOICE.json"),
                                            "--out", pdf});
    // The exit code and output have a meaning only once the process has ended, so a timeout stops
    // the test here.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().contains("3 page(s)"));

    const QString text = tst_PdfText(pdf);
    // A form feed separates the pages in the extracted text; the empty piece after the last one is
    // dropped.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << text.toStdString();
    expectInOrder(pages[0], {"TAX INVOICE", "Invoice No: INV0004711", "Date: 2024/05/17", "Highveld Hardware",
                             "Code", "Description", "Qty", "Price", "Amount", "FASTENERS", "FAS001",
                             "Total FASTENERS (26 lines)", "16 407.41", "PAINT", "Page 1 of 3"});
    expectInOrder(pages[1], {"Code", "Description", "PAI036", "Total PAINT (22 lines)", "17 781.80", "PLUMBING",
                             "Total PLUMBING (24 lines)", "20 224.45", "TOOLS", "TOO073", "Page 2 of 3"});
    // The groups add up to the closing figures: 26 + 22 + 24 + 20 lines make 92, and 16 407.41 +
    // 17 781.80 + 20 224.45 + 13 721.04 make 68 134.70.
    expectInOrder(pages[2], {"Code", "TOO080", "Total TOOLS (20 lines)", "13 721.04", "INVOICE TOTAL", "68 134.70",
                             "8 887.13", "SIXTY EIGHT THOUSAND ONE HUNDRED THIRTY FOUR RANDS AND SEVENTY",
                             "Lines: 92", "Document", "INV0004711", "Printed 2024/05/17 10:30:00", "Page 3 of 3"});
    EXPECT_FALSE(pages[0].contains("INVOICE TOTAL"));
    EXPECT_EQ(text.count("TAX INVOICE"), 1) << "the title prints once";
}

TEST(ReportRender, TheInvoiceDrawsItsLogoAndBarCodeOnPageOne)
{
    // Comes before loadFile, because loading a template compiles its expressions and refuses a
    // function it does not know.
    RepSys_Register();
    const TRepTemplate t = TRepTemplate::loadFile(fixture("INVOICE.xml"));
    QFile f(fixture("INVOICE.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    const TRepMemoryDataset data =
        TRepMemoryDataset::fromJson(root.value("datasets").toObject().value("SQL01").toArray());
    TRepRunInput in;
    in.datasets.insert("SQL01", &data);
    const TRepDocument doc = rep_Layout(t, in);
    ASSERT_EQ(doc.pages.size(), 3);
    int images = 0, bars = 0;
    // Gathers the digits in drawing order, since they may come as several texts. The check digit
    // weighs the first twelve by 1 and 3 in turn: 26 + 3 * 25 = 101, and 9 more reach the next
    // multiple of ten.
    QStringList digits;
    for (const TRepOp& op : doc.pages[0].ops) {
        if (op.kind == TRepOp::Image) {
            ++images;
            EXPECT_EQ(op.image.width(), 160);
        }
        if (op.kind == TRepOp::Box && op.fill == "black")
            ++bars;
        // The bar code's box: x 132 mm, y 23 mm in the title, page margins 12 mm.
        const double anchor = (op.flags & Qt::AlignRight)  ? op.rect.right()
                              : (op.flags & Qt::AlignLeft) ? op.rect.left()
                                                           : op.rect.center().x();
        // With the margins the code starts at 132 + 12 = 144 mm across and 23 + 12 = 35 mm down.
        // The window opens slightly left of that and keeps out the other texts of the page.
        if (op.kind == TRepOp::Text && anchor > 140 * kRepUnitsPerMM &&
            op.rect.center().y() > 35 * kRepUnitsPerMM && op.rect.center().y() < 64 * kRepUnitsPerMM)
            digits << op.text;
    }
    EXPECT_EQ(images, 1);
    // An EAN-13 has 30 dark bars, two in each of three guards and two in each of twelve drawn
    // digits, so 25 is a floor with some slack.
    EXPECT_GE(bars, 25);
    // The human-readable digits of the EAN-13, check digit added.
    EXPECT_EQ(digits.join(""), "6001234567899");
    for (int i = 1; i < 3; ++i)
        for (const TRepOp& op : doc.pages[i].ops)
            EXPECT_NE(op.kind, TRepOp::Image) << "page " << i + 1;
}

TEST(ReportData, QueryRowsAreTyped)
{
    TestEnv env;
    TQuery q("Typed", &env.qData.Corvane);
    q.SQL << "SELECT 42::integer AS Qty, 12.50::numeric(12,2) AS Price, '01'::varchar AS Branch,"
             " decode('89504e47', 'hex') AS Logo, true AS Flag, NULL::double precision AS Missing";
    q.Open();
    TRepQueryDataset d(q);
    ASSERT_EQ(d.rowCount(), 1);
    // Integer and numeric columns both become numbers, and 12.50 prints as 12.5. The varchar 01
    // stays text and keeps its zero. Bytes have no text form, so they are compared on their own
    // below. Column names match in any case, and an unknown column reads as NULL instead of
    // raising an error.
    const struct { const char* column; TRepValue::Kind kind; const char* text; } cases[] = {
        {"QTY", TRepValue::Number, "42"},     {"price", TRepValue::Number, "12.5"},
        {"Branch", TRepValue::Text, "01"},    {"Logo", TRepValue::Bytes, ""},
        {"FLAG", TRepValue::Bool, "True"},    {"Missing", TRepValue::Null, ""},
        {"NoSuchColumn", TRepValue::Null, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const TRepValue v = d.value(0, QString::fromLatin1(c.column));
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.toText().toStdString(), c.text);
    }
    EXPECT_EQ(d.value(0, "Logo").bytes, QByteArray::fromHex("89504e47"));

    TRepMemoryDataset m({"Code", "Amount"});
    for (int i = 1; i <= 5; ++i)
        m.addRow({TRepValue::string(QString::number(i)), TRepValue::number(i * 10)});
    // Amounts run from 10 to 50, so 30, 40 and 50 pass. The result lists row numbers counted from
    // 0 in the unfiltered data, hence 2, 3 and 4.
    m.setFilter([](const TRepDataset& ds, int row) { return ds.value(row, "AMOUNT").toNumber() > 20; });
    EXPECT_EQ(m.visibleRows(), QList<int>({2, 3, 4}));
}

TEST(ReportPreview, PaintsOnlyTheVisiblePagesWithinTheZoomLimits)
{
    TRepDocument doc;
    doc.widthMM = 210;
    doc.heightMM = 297;
    for (int i = 1; i <= 5; ++i) {
        TRepPage p;
        TRepOp op;
        op.text = QStringLiteral("Page %1").arg(i);
        op.rect = QRectF(500, 500, 3000, 400);
        p.ops << op;
        doc.pages << p;
    }
    TRepPreview preview;
    preview.resize(900, 700);
    preview.setDocument(doc);
    preview.show();
    // Values outside 50 to 300 are pulled to the nearer limit. The list ends at 100, which is the
    // zoom the painting checks below rely on.
    const struct { int asked, zoom; } zooms[] = {{100, 100}, {49, 50}, {301, 300}, {175, 175}, {100, 100}};
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.asked);
        preview.setZoom(z.asked);
        EXPECT_EQ(preview.zoom(), z.zoom);
    }
    // Forces a paint, which fills the list of painted pages; showing the widget alone does not
    // guarantee one at this point.
    preview.grab();
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_FALSE(preview.paintedPages().isEmpty());
    EXPECT_LE(preview.paintedPages().size(), 2);
    EXPECT_EQ(preview.paintedPages().first(), 1);

    preview.lastPage();
    preview.grab();
    EXPECT_EQ(preview.currentPage(), 5);
    EXPECT_TRUE(preview.paintedPages().contains(5));
    // The list describes the latest paint only, so page 1 from the first grab is gone.
    EXPECT_FALSE(preview.paintedPages().contains(1));
    preview.priorPage();
    // No paint comes between, so the current page follows the scroll position directly.
    EXPECT_EQ(preview.currentPage(), 4);
    // Zooming keeps the page in view.
    preview.setZoom(250);
    EXPECT_EQ(preview.currentPage(), 4);
    preview.firstPage();
    EXPECT_EQ(preview.currentPage(), 1);
}

} // namespace
