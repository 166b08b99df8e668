// The customer document batch export: the range checks, the period and
// date forms, the file against an expected file (UPDATE_GOLDEN=1 rewrites
// it), the view that reads it back, failures that must leave neither a
// file nor a row, and deleting a batch.
#include "DataQuery.h"
#include "Golden.h"
#include "SysCodePage.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysSalesBatch.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "TestParams.h"
#include "forms/POS330.h"
#include "forms/POS330A.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace qor;

namespace {

// Runs the customer document batch export through its screens and through the sb_ functions
// beneath them, each test on its own fixture with a database, scripted dialogs and a temporary
// export folder. Documents seeded in DOCHeader and DOCDetails go through the Generate button of
// TfrmPOS330A into a text file, one POSSalesBatch row and the line grid, and the tests compare all
// three. Opening that screen again with function 2 and a RecID reads the file back, while
// TfrmPOS330 deletes the row and, where allowed, the file. Answers must be queued in
// env.dialogs.answers before the click that raises the question.
const QString kGolden = QStringLiteral("tests/documents/batches/sales-batch.txt");

// Does nothing unless CORVANE_SCREENSHOTS names a directory, so an ordinary run writes no
// pictures. The result of saving is ignored: a picture that can't be written never fails a test.
void screenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + "/" + name + ".png");
}

class SalesBatch : public ::testing::Test {
protected:
    // Fixes what the output depends on: the business date becomes the batch date and the 20240517
    // of the file name, and the code page decides the bytes of the file. The old code page has to
    // be saved before it is overwritten, because TearDown puts it back.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        env.common->pinBusinessDate("2024/05/17");
        m_codePage = xAnsiCodePage;
        // With cp1252 the é of 'Café table' is the single byte E9, whatever the machine running
        // the test uses by default.
        xAnsiCodePage = "cp1252";
        xParameters.clear();
        // The folder as a Windows-style setting, with backslashes.
        setExportFolder(QString(folder.path()).replace('/', '\\'));
    }
    void TearDown() override
    {
        // The code page and the parameters are globals that outlive the fixture, so values left
        // here would reach the next test in the same process.
        xAnsiCodePage = m_codePage;
        xParameters.clear();
    }
    void setExportFolder(const QString& value)
    {
        // Emptied on each call so that nothing held for an earlier folder survives when a test
        // changes the setting midway, as the loop over failed generations does.
        xParameters.clear();
        tst_SetParam("POS", 19, value);
    }
    // Records a batch directly, without running an export: no file is made and the count and total
    // columns are not filled. The range checks need only the dates, and the delete test supplies a
    // file name of its own.
    void addBatch(const QString& branch, const QString& batchDate, const QString& from, const QString& to,
                  const QString& fileName = QString())
    {
        env.company->exec("INSERT INTO POSSalesBatch (CO, Branch, BatchDate, FromDate, ToDate, FileName) VALUES "
                          "('01', " +
                          sql_Quote(branch) + ", " + sql_Quote(batchDate) + ", " + sql_Quote(from) + ", " +
                          sql_Quote(to) + ", " + sql_Quote(fileName) + ")");
    }
    // Two sales, a return and their lines in branch 01, with documents
    // around them that a batch of 2024/03/01 to 2024/03/07 must leave out.
    void addDocuments()
    {
        // Each row below must give 23 values in exactly this order; the four address fields are
        // easy to miscount when a row is added.
        const QString hdr = "INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, Account, TranDate, AP, "
                            "BaseRef, TotalDiscount, Reference, Details, Address1, Address2, Address3, Address4, "
                            "TermDays, Telephone, Fax, Contact, DeliveryMethod, DeliveryDate, TotalExcl) VALUES ";
        // The first three rows belong to the batch: sales of 100.25 and 1000.1 make 1100.35, and
        // the return is -40.5. Each of the other three fails one condition only, namely the
        // branch, the date (one day late) or the type, and its 999 would stand out in a total.
        // Commas, double quotes and the spaces around ACC001 are there to test quoting and
        // trimming.
        env.company->exec(
            hdr +
            "('01', '01', '01', 'POSCSH', 'CS000000101', 'CASH', '2024/03/05', 1, 'ORD-1', 2.5, 'Till 3', "
            "'Bricks, sand and cement', '', '', '', '', 0, '', '', '', 'Collect', '', 100.25), "
            "('01', '01', '01', 'POSASL', 'AS0001', ' ACC001 ', '2024/03/06', 1, '', 0, 'PO 77', "
            "'The \"big\" order', '1 Forge Lane', 'Anvil', 'Steelton', '0001', 30, '011 555 0100', '011 555 0101', "
            "'M. Smith', 'Deliver', '2024/03/09', 1000.1), "
            "('01', '01', '01', 'POSCSR', 'CR0001', 'CASH', '2024/03/07', 1, 'CS000000101', 0, 'Return', "
            "'Broken bag', '', '', '', '', 0, '', '', '', '', '', -40.5), "
            "('01', '02', '02', 'POSCSH', 'CS9', 'CASH', '2024/03/05', 1, '', 0, '', 'other branch', '', '', '', "
            "'', 0, '', '', '', '', '', 999), "
            "('01', '01', '01', 'POSCSH', 'CS8', 'CASH', '2024/03/08', 1, '', 0, '', 'after the range', '', '', "
            "'', '', 0, '', '', '', '', '', 999), "
            "('01', '01', '01', 'DEBI', 'I1', 'ACC001', '2024/03/05', 1, '', 0, '', 'not a till type', '', '', "
            "'', '', 0, '', '', '', '', '', 999)");
        const QString det = "INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, DocNo, Account, TranDate, "
                            "LineNo, StockCode, Description1, Quantity, PriceExcl, PriceIncl, CostExcl, Units) VALUES ";
        env.company->exec(det +
                          "('01', '01', '01', 'POSCSH', 'CS000000101', 'CASH', '2024/03/05', 2, 'SAND', "
                          "'Sand 40kg', 2, 25, 28.75, 12.125, 1), "
                          "('01', '01', '01', 'POSCSH', 'CS000000101', 'CASH', '2024/03/05', 1, 'CAFE', "
                          "'Café table', 1, 50.25, 57.7875, 30, 1), "
                          "('01', '01', '01', 'POSASL', 'AS0001', ' ACC001 ', '2024/03/06', 1, 'STEEL', "
                          "'Steel beam', 10, 100.01, 115.0115, 80, 6), "
                          "('01', '01', '01', 'POSCSR', 'CR0001', 'CASH', '2024/03/07', 1, 'SAND', "
                          "'Sand 40kg', -1.5, 27, 31.05, 12.125, 1), "
                          "('01', '02', '02', 'POSCSH', 'CS9', 'CASH', '2024/03/05', 1, 'X', 'other', 1, 1, 1, 1, 1)");
    }
    // Function 1 opens the screen for a new batch, function 2 for viewing the batch with this
    // RecID. Both fields are set before show(), as the view test expects the file to be loaded by
    // the time this returns.
    std::unique_ptr<TfrmPOS330A> openBatch(int function, int recID = 0)
    {
        auto f = std::make_unique<TfrmPOS330A>();
        f->xFunction = function;
        f->xRecID = recID;
        f->show();
        f->activateWindow();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't
        // be used in a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // Generates a batch of the range through the screen, answering Yes.
    std::unique_ptr<TfrmPOS330A> generate(const QString& from, const QString& to)
    {
        auto f = openBatch(1);
        f->edtFromDate->setText(from);
        f->edtToDate->setText(to);
        // Queued before the click, since the question is raised and answered while click() is
        // still running. Use this helper only for ranges that get as far as the question; a
        // refused range would leave the answer in the queue.
        env.dialogs.answers << "YES";
        f->btnGenerate->click();
        return f;
    }
    // Hidden files are listed too, so a leftover working file whose name starts with a dot also
    // counts as something left behind.
    QStringList folderFiles() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
    int batchRows() const { return env.company->count("SELECT count(*) FROM POSSalesBatch"); }

    TestEnv env;
    TestSession session;
    // Deletes the directory with its contents when destroyed. As googletest builds a new fixture
    // for each test, every test starts with an empty folder.
    QTemporaryDir folder;

private:
    QString m_codePage;
};

// Both ends of a range belong to it, so two ranges meet when each starts no later than the other
// ends. Against the recorded 10 to 20 March, a new range ending on the 10th is refused and one
// ending on the 9th passes. An empty answer means the range is accepted.
TEST_F(SalesBatch, ANewRangeMustNotMeetARecordedRangeOfTheBranch)
{
    addBatch("01", "2024/03/21", "2024/03/10", "2024/03/20");
    addBatch("02", "2024/05/01", "2024/04/01", "2024/04/30");   // another branch
    const QString used = "Date within an already used slot : 2024/03/21 [2024/03/10-2024/03/20]";
    struct TCase {
        const char* what;
        const char* from;
        const char* to;
        QString refusal;
        // The flag expected back through the third argument: true when a date is missing or the
        // two are reversed, false for a range that is in use and for one that is accepted.
        bool focusFrom;
    };
    const TCase cases[] = {
        {"recorded range inside the new one", "2024/03/01", "2024/03/31", used, false},
        {"new range inside the recorded one", "2024/03/12", "2024/03/15", used, false},
        {"ends on the first recorded day", "2024/03/01", "2024/03/10", used, false},
        {"starts on the last recorded day", "2024/03/20", "2024/03/25", used, false},
        {"one day inside", "2024/03/15", "2024/03/15", used, false},
        {"ends the day before", "2024/03/01", "2024/03/09", "", false},
        {"starts the day after", "2024/03/21", "2024/03/25", "", false},
        {"one day of its own", "2024/03/25", "2024/03/25", "", false},
        {"another branch's range", "2024/04/05", "2024/04/10", "", false},
        {"from after to", "2024/03/25", "2024/03/21", "From/To Date Range Invalid", true},
        {"no from date", " ", "2024/03/21", "Please Enter Extract Dates", true},
        {"no to date", "2024/03/21", "", "Please Enter Extract Dates", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so the check fails if sb_CheckRange leaves
        // the flag unset on some path.
        bool focusFrom = !c.focusFrom;
        EXPECT_EQ(sb_CheckRange(c.from, c.to, &focusFrom), c.refusal);
        EXPECT_EQ(focusFrom, c.focusFrom);
    }
}

TEST_F(SalesBatch, ARefusedRangeIsShownAndLeavesTheScreenForAnotherTry)
{
    addBatch("01", "2024/03/21", "2024/03/10", "2024/03/20");
    // Documents exist inside the range, so the refusal can only come from the overlap and not from
    // having nothing to export.
    addDocuments();
    auto f = openBatch(1);
    f->edtFromDate->setText("2024/03/01");
    f->edtToDate->setText("2024/03/10");
    // No answer is queued here, because the refusal has to come before the question. The range
    // meets the recorded one on a single day, 10 March.
    f->btnGenerate->click();
    EXPECT_EQ(xStatusText[1], "Date within an already used slot : 2024/03/21 [2024/03/10-2024/03/20]");
    EXPECT_EQ(env.dialogs.count("YESNO"), 0) << "refused before the question";
    EXPECT_EQ(f->xFunction, 1);
    EXPECT_TRUE(f->btnGenerate->isVisible());
    EXPECT_TRUE(folderFiles().isEmpty());
}

// Periods count from March: March is 1, December 10, January 11 and February 12. The cases sit on
// both sides of the turn of that year and include a leap day.
TEST_F(SalesBatch, PeriodsAndDateForms)
{
    const struct {
        const char* date;
        int period;
        const char* docDate;
    } cases[] = {{"2024/01/15", 11, "15/01/2024"},
                 {"2024/02/29", 12, "29/02/2024"},
                 {"2024/03/01", 1, "01/03/2024"},
                 {"2024/12/31", 10, "31/12/2024"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(GetPeriodNo(c.date), c.period);
        EXPECT_EQ(FormatDocDate(c.date), c.docDate);
    }
}

TEST_F(SalesBatch, TheExportFolderAndFileName)
{
    // The folder setting is trimmed, its backslashes become slashes, and exactly one slash joins
    // it to the name whether or not it ended in one. The two leading backslashes of a server path
    // must both survive as slashes.
    const struct {
        const char* param;
        const char* name;
    } cases[] = {{"  /srv/export  ", "/srv/export/Pastel-20240517-3725.txt"},
                 {"/srv/export/", "/srv/export/Pastel-20240517-3725.txt"},
                 {"\\\\server\\export\\", "//server/export/Pastel-20240517-3725.txt"},
                 {"C:\\Pastel", "C:/Pastel/Pastel-20240517-3725.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        EXPECT_EQ(sb_FileName(c.param, "2024/05/17", 3725), c.name);
    }
}

TEST_F(SalesBatch, LinesAreSplitAsTheFileQuotesThem)
{
    // Inside quotes, commas and spaces are text and a doubled quote stands for one. Outside them a
    // space separates values just as a comma does, so 'a b,c' gives three, which is why text with
    // spaces has to be quoted. Two commas in a row, or one at the end, give an empty value.
    const struct {
        const char* line;
        QStringList values;
    } cases[] = {
        {"\"Header\",\"A1\",12.5", {"Header", "A1", "12.5"}},
        {"\"a, b\",\" \",\"\"", {"a, b", " ", ""}},
        {"\"The \"\"big\"\" order\",1", {"The \"big\" order", "1"}},
        {"1,,\"x\"", {"1", "", "x"}},
        {"\"x\",", {"x", ""}},
        {"a b,c", {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(sb_SplitLine(QString::fromUtf8(c.line)), c.values);
    }
    // What the writer quotes, the reader gives back.
    for (const QString& v : {QStringLiteral("Bricks, sand"), QStringLiteral("\"quoted\""), QStringLiteral("  ")})
        EXPECT_EQ(sb_SplitLine(sb_Quoted(v) + "," + sb_Quoted("next")), (QStringList{v, "next"}));
}

TEST_F(SalesBatch, TheBatchFileRowAndGridOfARange)
{
    addDocuments();
    auto f = generate("2024/03/01", "2024/03/07");
    // Fatal, because everything below reads the results of a generation that succeeded.
    ASSERT_EQ(f->xFunction, 2) << "locked for viewing after a generation";
    EXPECT_FALSE(f->btnGenerate->isVisible());
    EXPECT_TRUE(f->edtFromDate->isReadOnly());
    EXPECT_EQ(env.dialogs.count("YESNO"), 1);
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
    screenshot(f.get(), "POS330A-generated");

    // ---- the file, in its place and nothing else beside it
    const QString fileName = f->edtFileName->text();
    // The folder path is escaped, since it may hold characters with a meaning in a regular
    // expression. The number at the end of the name differs between runs and is matched only as
    // digits.
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(folder.path()) + "/Pastel-20240517-\\d+\\.txt$")
                    .match(fileName)
                    .hasMatch())
        << fileName.toStdString();
    // Compares the whole folder listing, so a working file left beside the export fails the test
    // as well.
    EXPECT_EQ(folderFiles(), QStringList{QFileInfo(fileName).fileName()});
    QFile written(fileName);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("Caf\xE9 table")) << "in the workstation's code page";
    tst_ExpectGolden(kGolden, bytes);

    // ---- the row
    EXPECT_EQ(batchRows(), 1);
    const QList<QPair<QString, QString>> row = {
        {"CO", "01"},           {"Branch", "01"},         {"BatchDate", "2024/05/17"}, {"FromDate", "2024/03/01"},
        {"ToDate", "2024/03/07"}, {"SalesDocs", "2"},     {"SalesTotal", "1100.35"},   {"ReturnsDocs", "1"},
        {"ReturnsTotal", "-40.5"}, {"FileName", fileName}, {"DTODate", "2024/05/17"},   {"DTOUser", "DEMO"},
        {"DTOMacID", "TEST-PC"}};
    // Each query has no WHERE clause and relies on the table holding a single row, as counted just
    // above. The table keeps -40.5 while the screen shows -40.50.
    for (const auto& [column, value] : row) {
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(env.company->scalar("SELECT " + column + " FROM POSSalesBatch"), value);
    }
    EXPECT_EQ(f->edtInvCount->text(), "2");
    EXPECT_EQ(f->edtInvTotal->text(), "1100.35");
    EXPECT_EQ(f->edtRetCount->text(), "1");
    EXPECT_EQ(f->edtRetTotal->text(), "-40.50");

    // ---- the grid: header rows as stored, detail rows in two decimals
    ASSERT_EQ(f->grdLines->rowCount(), 7);
    // Three headers and four lines make the seven rows: headers at 0, 3 and 5, each followed by
    // its own lines.
    const auto text = [&](int r, int c) { return f->grdLines->item(r, c)->text(); };
    EXPECT_EQ(text(0, 1), "00000101") << "the last eight characters";
    EXPECT_EQ(text(0, 5), "1") << "the stored period";
    EXPECT_EQ(text(0, 6), "2024/03/05");
    EXPECT_EQ(text(0, 9), "2.50");
    EXPECT_EQ(f->grdLines->item(0, 0)->background().color(), QColor(Qt::yellow));
    EXPECT_EQ(text(1, 0), "Detail");
    EXPECT_EQ(text(1, 10), "Café table") << "lines in line order";
    // 57.7875 rounded for display; the view test finds the same price unrounded, because it comes
    // from the file.
    EXPECT_EQ(text(1, 4), "57.79");
    EXPECT_EQ(f->grdLines->item(1, 0)->background().color(), QColor(Qt::white));
    EXPECT_EQ(text(3, 4), "ACC001") << "the account trimmed";
    EXPECT_EQ(text(3, 26), "2024/03/09") << "the delivery date";
}

TEST_F(SalesBatch, ViewingABatchReadsItsFileBack)
{
    addDocuments();
    // The screen returned by generate() lives until the end of this statement, so the name is
    // copied out first and the generating screen is gone before the viewing one opens.
    const QString fileName = generate("2024/03/01", "2024/03/07")->edtFileName->text();
    const int recID = env.company->count("SELECT RecID FROM POSSalesBatch");
    auto f = openBatch(2, recID);
    EXPECT_FALSE(f->btnGenerate->isVisible());
    EXPECT_TRUE(f->edtToDate->isReadOnly());
    EXPECT_EQ(f->edtFileName->text(), fileName);
    EXPECT_EQ(f->edtFromDate->text(), "2024/03/01");
    EXPECT_EQ(f->edtInvTotal->text(), "1100.35");
    screenshot(f.get(), "POS330A-view");
    ASSERT_EQ(f->grdLines->rowCount(), 7);
    const auto text = [&](int r, int c) { return f->grdLines->item(r, c)->text(); };
    // These values come from the file and not from the tables, so they differ from the grid after
    // a generation: the full document number instead of its last eight characters, the date as
    // 05/03/2024, prices unrounded and the account with its spaces.
    const struct {
        int row, column;
        const char* value;
    } cells[] = {{0, 1, "CS000000101"},  {0, 5, "1"},           {0, 6, "05/03/2024"},
                 {0, 11, "Bricks, sand and cement"},            {0, 12, "                              "},
                 {0, 18, "999  "},        {0, 27, ""},          {0, 28, " "},
                 {1, 10, "Café table"},   {1, 3, "50.25"},      {1, 4, "57.7875"},
                 {3, 11, "The \"big\" order"},                  {3, 4, " ACC001 "},
                 {3, 19, "30"},           {5, 0, "Header"},     {6, 2, "-1.5"}};
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(text(c.row, c.column), QString::fromUtf8(c.value));
    }
    // Header rows are a paler yellow here than the plain yellow they have straight after a
    // generation.
    EXPECT_EQ(f->grdLines->item(0, 0)->background().color(), QColor(0xFF, 0xFF, 0xBB));
    EXPECT_EQ(f->grdLines->item(1, 0)->background().color(), QColor(Qt::white));
}

TEST_F(SalesBatch, AFailedGenerationLeavesNeitherFileNorRow)
{
    addDocuments();
    struct TCase {
        const char* what;
        QString before, after;      // SQL that breaks and mends the store
        QString exportFolder;       // blank: the test folder
        QString from, to;
        const char* errorText;      // blank: no error screen
    };
    // Renaming a column makes the one statement that names it fail and keeps the data, so renaming
    // it back restores the store for the next case. The cases stop the export at different steps:
    // reading headers, reading lines, writing the file, writing the row, or finding nothing to
    // write.
    const TCase cases[] = {
        {"the batch row cannot be written", "ALTER TABLE POSSalesBatch RENAME COLUMN FileName TO FileName2",
         "ALTER TABLE POSSalesBatch RENAME COLUMN FileName2 TO FileName", {}, "2024/03/01", "2024/03/07", ""},
        {"the lines cannot be read", "ALTER TABLE DOCDetails RENAME COLUMN Units TO Units2",
         "ALTER TABLE DOCDetails RENAME COLUMN Units2 TO Units", {}, "2024/03/01", "2024/03/07",
         "SQL Error on Table: DocDetails :-"},
        {"the headers cannot be read", "ALTER TABLE DOCHeader RENAME COLUMN SourceBranch TO SourceBranch2",
         "ALTER TABLE DOCHeader RENAME COLUMN SourceBranch2 TO SourceBranch", {}, "2024/03/01", "2024/03/07",
         "SQL Error on Table: DocHeader :-"},
        {"the folder does not exist", {}, {}, folder.path() + "/missing", "2024/03/01", "2024/03/07",
         "Error writing file"},
        {"no documents in the range", {}, {}, {}, "2024/01/01", "2024/01/31", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialogs are shared by all turns of the loop, so an error screen from the case before
        // would otherwise be counted again.
        env.dialogs.shown.clear();
        setExportFolder(c.exportFolder.isEmpty() ? folder.path() : c.exportFolder);
        if (!c.before.isEmpty())
            env.company->exec(c.before);
        auto f = generate(c.from, c.to);
        // Mended before anything is checked, so the queries below and the next case work on an
        // intact schema.
        if (!c.after.isEmpty())
            env.company->exec(c.after);
        EXPECT_EQ(f->xFunction, 1) << "left for another try";
        EXPECT_TRUE(f->btnGenerate->isVisible());
        EXPECT_TRUE(folderFiles().isEmpty()) << folderFiles().join(' ').toStdString();
        EXPECT_EQ(batchRows(), 0);
        EXPECT_EQ(f->grdLines->rowCount(), 0);
        const QString error = QString::fromLatin1(c.errorText);
        if (!error.isEmpty()) {
            ASSERT_GE(env.dialogs.count("ERROR"), 1);
            // Looks at the last dialog only, so the error screen also has to be the final thing
            // shown.
            EXPECT_TRUE(env.dialogs.last().field("xMessage").contains(error))
                << env.dialogs.last().field("xMessage").toStdString();
        }
        if (QString(c.what) == "no documents in the range")
            EXPECT_EQ(env.dialogs.shown.size(), 1) << "only the question";
    }
}

TEST_F(SalesBatch, DeletingABatchRemovesOnlyAFileOfTheExportFolder)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString inside = folder.path() + "/Pastel-20240301-100.txt";
    const QString outside = elsewhere.path() + "/important.txt";
    // As text this path begins with the export folder, yet it leads out of it:
    // /tmp/a/../b/important.txt is /tmp/b/important.txt. A check that only compares the start of
    // the name would delete the file. It works because both temporary directories are created
    // under the same parent.
    const QString sneaky = folder.path() + "/../" + QFileInfo(elsewhere.path()).fileName() + "/important.txt";
    struct TCase {
        const char* what;
        QString fileName;
        bool removed;
    };
    const TCase cases[] = {{"a file of the export folder", inside, true},
                           {"a file elsewhere", outside, false},
                           {"a path that climbs out of the folder", sneaky, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written anew for each case, since the first case deletes the one inside
        // the folder.
        for (const QString& name : {inside, outside}) {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("\"Header\"\r\n");
        }
        addBatch("01", "2024/03/02", "2024/03/01", "2024/03/01", c.fileName);
        env.dialogs.shown.clear();
        env.dialogs.answers << "YES";
        TfrmPOS330 list;
        // The list is a local variable, so it must not delete itself when it closes.
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();
        ASSERT_EQ(list.grdBatches->RecordCount(), 1);
        list.btnDelete->click();
        EXPECT_EQ(batchRows(), 0) << "the row goes either way";
        // For the climbing path this tests the file in the other directory, as the system resolves
        // the '..' when it looks the name up.
        EXPECT_EQ(QFile::exists(c.fileName), !c.removed);
        EXPECT_TRUE(QFile::exists(c.removed ? outside : inside)) << "no other file is touched";
        ASSERT_EQ(env.dialogs.count("MESSAGE"), 1);
        const QString message = env.dialogs.last().field("xMessage");
        EXPECT_TRUE(message.startsWith("Sales Batch : 2024/03/02 has been Deleted")) << message.toStdString();
        EXPECT_EQ(message.contains("was kept"), !c.removed) << message.toStdString();
        EXPECT_EQ(list.grdBatches->RecordCount(), 0);
    }
}

} // namespace
