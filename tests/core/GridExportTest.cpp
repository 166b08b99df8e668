// The Excel export of a grid (read back from the workbook), opening it
// through the platform launcher, and the grid print with its page header.
#include "GridTestSupport.h"
#include "SysGridPrint.h"
#include "SysGridTools.h"
#include "PdfText.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QXmlStreamReader>

using namespace qor;
using namespace gridtest;

namespace {

// Runs a command and answers its standard output; empty when it failed.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished answers false on a timeout (60000 ms, one minute) and when the program could
    // not be started, so both count as failures beside a crash and a non-zero exit code.
    // ADD_FAILURE marks the test as failed without stopping it; callers go on with an empty array,
    // which the XML readers below take as a document with no elements.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// A cell of a worksheet as read back: its text, and whether it is a number.
struct Cell {
    // For a shared string this is the looked-up text, otherwise the raw content of the cell's
    // value element, so a number keeps its stored digits and not the grid's display format.
    QString Text;
    bool Number = false;
};
using Sheet = QMap<QString, Cell>;   // "A1" -> cell

// Reads the first worksheet of a workbook (an .xlsx is a zip of XML parts).
Sheet readWorkbook(const QString& path, QString* sheetName = nullptr)
{
    // The strings are kept in document order because text cells refer to them by position;
    // skipping an entry, even an empty one, would shift every later lookup.
    QStringList shared;
    {
        QXmlStreamReader x(run("unzip", {"-p", path, "xl/sharedStrings.xml"}));
        QString current;
        // Only t elements inside an si count. A string with mixed formatting is split into several
        // t runs, so they are joined until the si closes.
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == u"t" && inSi) {
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                shared << current;
                inSi = false;
            }
        }
    }
    // Asking for the sheet name costs another unzip process, so it is read only when the caller
    // passes a pointer.
    if (sheetName) {
        QXmlStreamReader x(run("unzip", {"-p", path, "xl/workbook.xml"}));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet")
                *sheetName = x.attributes().value("name").toString();
    }
    Sheet cells;
    QXmlStreamReader x(run("unzip", {"-p", path, "xl/worksheets/sheet1.xml"}));
    // Both are set at the start of a c element and used when its v child turns up, so they must
    // outlive one turn of the loop. A cell without a v gets no entry, which is why contains() can
    // tell that a row was not written.
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value("r").toString();
            type = x.attributes().value("t").toString();
        } else if (x.isStartElement() && x.name() == u"v") {
            const QString v = x.readElementText();
            // Type "s" makes the value an index: a cell B2 of type "s" with the value 3 becomes
            // the fourth shared string. No type, or "n", means a number. An index outside the list
            // gives an empty text instead of a crash, so the comparison in the test reports it.
            cells[ref] = type == "s" ? Cell{shared.value(v.toInt()), false} : Cell{v, type.isEmpty() || type == "n"};
        }
    }
    return cells;
}

class GridExport : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // The blanks around the name are deliberate input: the print header test expects the title
        // line to end right after "Branch", without the trailing blank.
        xBRName = "  Main Street Branch ";
        xEXEVersion = "1.2.3";
    }
    // GoogleTest builds a new fixture object for each test, so the calls recorded by one test are
    // not counted in the next.
    RecordingLauncher launcher;
};

TEST_F(GridExport, TheWorkbookHoldsTheGridsValuesAndOpens)
{
    auto g = makeGrid();
    // Moving, hiding, sorting and filtering are all applied before the export, so the workbook is
    // compared with the grid as the user sees it and not with the query's columns and rows.
    g->MoveColumn(g->ColumnIndex("Sales"), 0);
    g->SetColumnVisible(g->ColumnIndex("CostPrice"), false);
    g->SortBy(g->ColumnIndex("TillNo"));
    TGridFilter f;
    // This drops the two East tills, 0005 and 0010, and leaves six of the eight.
    f.Conditions << TGridCondition{"Region", gflt::NotEqual, "East"};
    g->SetFilter(f);

    const QString path = sgrd_ExportToExcel(g.get(), "POS010");
    const QString folder = QDir(env.programDir()).filePath("Temp");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    // Only the screen code and the date are fixed. The rest of the name varies from one export to
    // the next, which the second export at the end relies on.
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("POS010-20240501-")) << path.toStdString();
    EXPECT_TRUE(path.endsWith(".xlsx"));
    // A fatal check, because the next line indexes the list and must not run when nothing was
    // launched.
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0], QStringList({"xdg-open", QFileInfo(path).absoluteFilePath()}));

    QString sheet;
    const Sheet cells = readWorkbook(path, &sheet);
    EXPECT_EQ(sheet, "POS010");
    // the header: shown columns in their order, the hidden cost column left out
    QStringList head;
    // F1 lies one past the five shown columns; its empty text proves that the hidden column left
    // no heading behind.
    for (const char* col : {"A1", "B1", "C1", "D1", "E1", "F1"})
        head << cells.value(col).Text;
    EXPECT_EQ(head, QStringList({"Sales", "Till No.", "Till Name", "Region", "G.P.%", ""}));
    // six tills outside the East, by till number: codes stay texts, amounts are numbers
    const struct {
        const char* till;
        const char* name;
        double sales;
    } rows[] = {{"0001", "Main Till", 12345.678}, {"0003", "Back Till", 250},  {"0007", "Deli Till", 9},
                {"0008", "Café Till", 0},         {"0012", "Front Till", 1500.5}, {"0020", "Kiosk Till", -35.5}};
    for (int i = 0; i < 6; ++i) {
        // Row 1 holds the headings, so till 0 is in row 2 and till 5 in row 7. That makes A8 the
        // first cell that must not exist.
        const QString r = QString::number(i + 2);
        EXPECT_EQ(cells.value("B" + r).Text, rows[i].till) << i;
        // An absent cell would also answer false here; the text comparison before it is what
        // proves that the cell is there.
        EXPECT_FALSE(cells.value("B" + r).Number) << "a code keeps its leading zeros";
        EXPECT_EQ(cells.value("C" + r).Text, QString::fromUtf8(rows[i].name)) << i;
        EXPECT_TRUE(cells.value("A" + r).Number) << i;
        // The full stored value is expected: 12345.678, where the grid itself shows 12 345.68.
        EXPECT_DOUBLE_EQ(cells.value("A" + r).Text.toDouble(), rows[i].sales) << i;
    }
    EXPECT_FALSE(cells.contains("A8")) << "no row beyond the filtered ones";

    // a second export of the same grid makes a second file
    const QString second = sgrd_ExportToExcel(g.get(), "POS010");
    EXPECT_NE(second, path);
    EXPECT_TRUE(QFileInfo::exists(path) && QFileInfo::exists(second));
    EXPECT_EQ(launcher.calls.size(), 2);
}

TEST_F(GridExport, GroupsAreExportedExpandedAndNamesAreMadeSafe)
{
    auto g = makeGrid();
    g->GroupBy(g->ColumnIndex("Region"));
    // Collapsed on purpose: the export has to write the tills of every group although the view
    // shows only the three group rows.
    g->Model()->CollapseAll();
    const QString path = sgrd_ExportToExcel(g.get(), "../REP:1/x");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(QDir(env.programDir()).filePath("Temp")).absoluteFilePath())
        << "the name cannot lead out of the Temp folder";
    QString sheet;
    const Sheet cells = readWorkbook(path, &sheet);
    // The slashes and the colon each become an underscore while the dots stay, so "../REP:1/x"
    // turns into one plain file and sheet name.
    EXPECT_EQ(sheet, ".._REP_1_x");
    EXPECT_EQ(cells.value("A2").Text, "Region : East (2)");
    // Nothing is sorted here, so East keeps the query's order: 0010 in row 3, 0005 in row 4, and
    // North's group row follows in row 5.
    EXPECT_EQ(cells.value("A3").Text, "0010");
    EXPECT_EQ(cells.value("A5").Text, "Region : North (3)");
    int rowsWritten = 0;
    // The highest row number is searched for over all keys because the map orders them as texts,
    // where "A12" comes before "A9". Stripping the letters turns "B12" into 12; the key is copied
    // first since remove() changes the string in place.
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        rowsWritten = qMax(rowsWritten, QString(it.key()).remove(QRegularExpression("^[A-Z]+")).toInt());
    EXPECT_EQ(rowsWritten, 12) << "a header, three group rows and eight tills";
}

TEST_F(GridExport, OpenDocumentStartsTheDesktopOpenerForFilesOnly)
{
    QTemporaryDir dir;
    // A path that does not exist, a folder and an empty name are refused before anything is
    // launched, as the empty call list shows.
    EXPECT_FALSE(plat::OpenDocument(dir.filePath("missing.xlsx")));
    EXPECT_FALSE(plat::OpenDocument(dir.path()));
    EXPECT_FALSE(plat::OpenDocument(""));
    EXPECT_TRUE(launcher.calls.isEmpty());
    QFile f(dir.filePath("-x.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The relative name only resolves from inside the temporary folder. The old working directory
    // is restored before the fatal check, so a failure cannot leave later tests in a folder that
    // is deleted with dir.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(plat::OpenDocument("-x.xlsx"));
    QDir::setCurrent(cwd);
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0], QStringList({"xdg-open", QFileInfo(f).absoluteFilePath()}))
        << "an absolute path, never taken for an option";
}

TEST_F(GridExport, PrintedGridShowsTheHeaderTextsAndPageNumbers)
{
    // Seventy tills beside the usual eight make the list run over more than one page. Their codes
    // run from 0100 to 0169, so sorted by till number they follow the usual ones and "Till 69"
    // ends the last page.
    QStringList extra;
    for (int i = 0; i < 70; ++i)
        extra << QString("('%1', 'Till %2', '%3', %4, %5, 12.5)")
                     .arg(100 + i, 4, 10, QChar('0'))
                     .arg(i)
                     .arg(i % 2 ? "West" : "Central")
                     .arg(i * 10.25)
                     .arg(i * 5);
    auto g = makeGrid(extra);
    g->SetColumnVisible(g->ColumnIndex("GPPerc"), false);
    g->SortBy(g->ColumnIndex("TillNo"));
    TGridPrinter* printer = g->Printer();
    sgrd_SetPrintHeader(printer, "POS010 - Till Master List", "");
    EXPECT_EQ(printer->MarginLeft, 10000);
    EXPECT_EQ(printer->MarginTop, 20000);
    EXPECT_EQ(printer->MarginRight, 10000);
    EXPECT_EQ(printer->MarginBottom, 10000);
    EXPECT_EQ(printer->HeaderHeight, 5000);
    EXPECT_EQ(printer->HeaderFontName, "Lucida Console");
    EXPECT_EQ(printer->LeftTitle, " Company : [01]  Main Street Branch\r Program : [Version: 1.2.3] POS010 - Till "
                                  "Master List\r User    : ANN\r ");
    // The clock time differs between runs, so only the text around it is compared. [Page #] is
    // still a placeholder here; the printed pages must show the real number in its place.
    EXPECT_TRUE(printer->RightTitle.startsWith("Date : 2024/05/01   \rTime : "));
    EXPECT_TRUE(printer->RightTitle.endsWith("\rPage : [Page #]           \r "));

    // With the variable set, the PDF and the image are written to that folder and stay there for
    // inspection; otherwise they vanish with the temporary folder.
    const QString keep = qEnvironmentVariable("CORVANE_TEST_KEEP_DIR");
    QTemporaryDir dir;
    const QString pdf = (keep.isEmpty() ? dir.path() : keep) + "/grid-print.pdf";
    ASSERT_TRUE(printer->PrintToPdf(pdf));

    const QString text = tst_PdfText(pdf);
    // pdftotext ends each page with a form feed, so the empty piece after the last one has to be
    // skipped or it would count as a page.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    for (int i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        // (pdftotext gives the two blanks after the company code as one)
        EXPECT_TRUE(page.contains(QRegularExpression("Company : \\[01\\] +Main Street Branch"))) << i;
        EXPECT_TRUE(page.contains("Program : [Version: 1.2.3] POS010 - Till Master List")) << i;
        EXPECT_TRUE(page.contains("User    : ANN")) << i;
        EXPECT_TRUE(page.contains("Date : 2024/05/01")) << i;
        EXPECT_TRUE(page.contains(QRegularExpression("Time : \\d\\d:\\d\\d:\\d\\d"))) << i;
        // The word boundary keeps "Page : 1" from being satisfied by page 10 or later.
        EXPECT_TRUE(page.contains(QRegularExpression(QString("Page : %1\\b").arg(i + 1)))) << i;
        EXPECT_TRUE(page.contains("Till No.") && page.contains("Cost Price")) << "column heads on every page";
        EXPECT_FALSE(page.contains("G.P.%")) << "a hidden column is not printed";
    }
    EXPECT_TRUE(pages[0].contains("0001") && pages[0].contains("Main Till") && pages[0].contains("12 345.68"));
    EXPECT_TRUE(pages.last().contains("Till 69"));
    EXPECT_TRUE(text.contains("Café Till"));

    // the first page as an image: the header at the top left, the grid below it
    const QString prefix = QFileInfo(pdf).absolutePath() + "/grid-print";
    // With -singlefile the output is named exactly prefix plus ".png", without a page number,
    // which is the name loaded next.
    run("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
    QImage png(prefix + ".png");
    ASSERT_FALSE(png.isNull());
    // Counts the pixels darker than middle grey. The area is clipped to the image first, so
    // rounding in the callers cannot lead to a pixel outside it.
    auto inked = [&](QRect area) {
        int n = 0;
        area = area.intersected(png.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += qGray(png.pixel(x, y)) < 128;
        return n;
    };
    // The page is taken as 210 mm wide (A4). At 60 dots per inch that is about 496 pixels, or 2.36
    // per millimetre, so the 20 mm header band is 47 pixels high and the 9 mm strip 21 wide.
    const double pxPerMm = png.width() / 210.0;
    EXPECT_GT(inked(QRect(0, 0, png.width() / 2, int(20 * pxPerMm))), 50) << "the left title";
    EXPECT_GT(inked(QRect(png.width() / 2, 0, png.width() / 2, int(20 * pxPerMm))), 50) << "the right title";
    EXPECT_EQ(inked(QRect(0, 0, int(9 * pxPerMm), png.height())), 0) << "nothing in the left margin";
    EXPECT_GT(inked(QRect(0, int(25 * pxPerMm), png.width(), int(100 * pxPerMm))), 500) << "the grid";
}

TEST_F(GridExport, ToolCommandsOfTheMainWindow)
{
    // the grid of a screen that is a child window of the main window
    QMdiArea main;
    main.setWindowTitle("CORVANE : Point of Sale");
    auto* screen = new QWidget;
    screen->setWindowTitle("Till Master Maintenance");
    auto* layout = new QVBoxLayout(screen);
    // The pointer is released because the widget tree takes over: the layout makes the grid a
    // child of screen, and screen goes into a subwindow that is destroyed with main.
    TSysGrid* g = makeGrid().release();
    layout->addWidget(g);
    main.addSubWindow(screen);
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdPRINT));
    ASSERT_EQ(env.dialogs.count("GRIDPREVIEW"), 1) << "the preview goes through the dialog seam";
    // The title is taken from the child window that holds the grid, not from the main window's
    // "CORVANE : Point of Sale".
    EXPECT_EQ(env.dialogs.last().field("xTitle"), "POS010 - Till Master Maintenance");
    EXPECT_TRUE(g->Printer()->LeftTitle.contains("POS010 - Till Master Maintenance"));

    ASSERT_TRUE(g->ToolCommand(sgrd::cmdGRIDEXCEL));
    ASSERT_EQ(launcher.calls.size(), 1);
    // Entry 0 of a recorded call is the program and entry 1 the file; value() gives an empty text
    // if there is no second entry.
    EXPECT_TRUE(QFileInfo(launcher.calls[0].value(1)).fileName().startsWith("POS010-"));

    ASSERT_TRUE(g->ToolCommand(sgrd::cmdGRIDCUSTOM));
    ASSERT_EQ(env.dialogs.count("CMN005"), 1);
    // One letter for each of the grid's six columns, all of them visible here.
    EXPECT_EQ(env.dialogs.last().field("Checked"), "YYYYYY");
}

} // namespace
