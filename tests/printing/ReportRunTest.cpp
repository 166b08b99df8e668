// The report runner and viewer on the test databases: where a definition is
// found, how its statements are completed and guarded, and what each output
// leaves behind (PDF files read back with pdftotext, a replaced print device,
// the preview's keys and boxes).
#include "REP000.h"
#include "TestSession.h"
#include "REP000A.h"
#include "REP999.h"
#include "platform/Launcher.h"
#include "RepSys.h"
#include "SysFuncGlobal.h"
#include "SysReport.h"
#include "SysReportEngine.h"
#include "SysGrid.h"
#include "SysGridFilter.h"
#include "SysReportPreview.h"
#include "SysSession.h"
#include "SysMDI.h"
#include "TestEnv.h"
#include "TestParams.h"
#include "PdfText.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Follows a report definition from its stored row to a PDF, a print queue, a preview, a grid or a
// mail. Two plain tests call the statement builder and the statement check as text functions; the
// fixtures ReportRun and ReportCloud fill test databases with definitions and start the whole
// runner through sr_RunReport. Inputs and results travel in globals such as srOutPutType and
// srPDFLocation, so a test sets them before the run and reads them after it. Printing, opening
// files, showing the viewer and downloading go through replaceable functions, which lets a test
// record or drive a step that would otherwise need a device or a user.
TEST(ReportStatement, WorkTablesClausesAndLiterals)
{
    // xSPID is a global and this test has no fixture to put it back. Its value becomes the suffix
    // of each work table, so #tmp_X and ##tmp_X both turn into tmp_X_77.
    const QString savedSpid = xSPID;
    xSPID = "77";
    // The where text carries its own leading AND, while group and order are bare lists to which
    // the builder adds the keywords. Clauses made of blanks add nothing. In the ##TMP_Lines row
    // only the prefix is put into lower case: the result is tmp_Lines_77.
    const struct { const char* sql; const char* where; const char* group; const char* order; const char* expected; }
    cases[] = {
        {"SELECT * FROM #tmp_X", "", "", "", "SELECT * FROM tmp_X_77"},
        {"SELECT * FROM ##tmp_X", "", "", "", "SELECT * FROM tmp_X_77"},
        {"SELECT a.* FROM ##TMP_Lines a JOIN #tmp_Hdr h ON h.k = a.k", "", "", "",
         "SELECT a.* FROM tmp_Lines_77 a JOIN tmp_Hdr_77 h ON h.k = a.k"},
        // Inside literals and quoted names nothing changes.
        {"SELECT '#tmp_X', 'it''s ##tmp_Y', \"#tmp_Z\" FROM ##tmp_X", "", "", "",
         "SELECT '#tmp_X', 'it''s ##tmp_Y', \"#tmp_Z\" FROM tmp_X_77"},
        {"SELECT 1 -- from #tmp_X\nFROM #tmp_X", "", "", "", "SELECT 1 -- from #tmp_X\nFROM tmp_X_77"},
        // The caller's where text as it stands, then group, then order.
        {"SELECT a, sum(b) FROM t WHERE c = 1", " AND d = 'x'", "a", "a DESC",
         "SELECT a, sum(b) FROM t WHERE c = 1 AND d = 'x' GROUP BY a ORDER BY a DESC"},
        {"SELECT a FROM t", "  ", " ", "", "SELECT a FROM t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(rep_BuildStatement(c.sql, c.where, c.group, c.order), QString::fromUtf8(c.expected));
    }
    // The loop uses EXPECT checks, which go on after a failure, so this line is still reached. An
    // ASSERT above it would return from the test and leave 77 behind for the tests that follow.
    xSPID = savedSpid;
}

// rep_CheckReadStatement answers with an empty text when it accepts a statement and with a reason
// when it refuses. Comparing isEmpty() with ok leaves the wording of the reasons free to change.
TEST(ReportStatement, OnlyOneSelectOrWith)
{
    // One closing semicolon is accepted, but not a statement after it, and a semicolon inside a
    // literal does not count. Leading comments are skipped before the first word is judged, so a
    // SELECT in a comment does not let an UPDATE through. Dollar quotes, an open literal and an
    // empty text are refused.
    const struct { const char* sql; bool ok; } cases[] = {
        {"SELECT 1", true},
        {"  select a FROM t;", true},
        {"WITH x AS (SELECT 1) SELECT * FROM x", true},
        {"-- note\n/* block */ SELECT ';' AS semi", true},
        {"(SELECT 1)", true},
        {"DELETE FROM SysReports", false},
        {"SELECT 1; DELETE FROM SysReports", false},
        {"/* SELECT */ UPDATE t SET a = 1", false},
        {"SELECT $$x$$", false},
        {"SELECT 'open", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(rep_CheckReadStatement(c.sql).isEmpty(), c.ok) << rep_CheckReadStatement(c.sql).toStdString();
    }
}

// The title goes into the XML as it stands, so it must not hold characters such as & or <. The
// page leaves 297 - 10 - 10 = 277 for bands and a detail row takes 6, so 200 rows need 1200, which
// is more than four pages. The dataset's own statement is a dummy, as the runs below take theirs
// from the SQL01 column.
QByteArray listTemplate(const QString& title)
{
    return QStringLiteral(
               "<report version=\"1\" name=\"T\">"
               "<page width=\"210\" height=\"297\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\"/>"
               "<dataset name=\"SQL01\"><sql>x</sql></dataset>"
               "<band type=\"title\" height=\"20\"><text x=\"0\" y=\"0\" w=\"150\" h=\"8\" size=\"14\" text=\"%1\"/>"
               "<expr x=\"0\" y=\"10\" w=\"180\" h=\"8\" wrap=\"true\" expr=\"SelectionCriteria()\"/></band>"
               "<band type=\"detail\" height=\"6\"><field x=\"0\" y=\"0\" w=\"60\" h=\"6\" field=\"Code\"/>"
               "<field x=\"70\" y=\"0\" w=\"60\" h=\"6\" field=\"Name\"/></band></report>")
        .arg(title)
        .toUtf8();
}

// A new object is made for each test, with its own temporary directory. The program and report
// paths point into that directory, so the PDF files a run writes go away with the fixture.
class ReportRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        rep_RegisterBuiltins();
        RepSys_Register();
        // The values are saved before the lines below overwrite them. TearDown unpacks the tuple
        // by position, so a value added here has to be added at the same place there.
        saved = std::make_tuple(xCO, xEXEPath, xReportPath, xDefaultPrinter);
        testSetSession({.co = "01"});
        // Both paths end in a slash because file names are joined on directly, as in xEXEPath +
        // "PDF/".
        xEXEPath = exe.path() + "/";
        xReportPath = exe.path() + "/reports/";
        QDir().mkpath(xReportPath);
        // The process number of this connection becomes the suffix that rep_BuildStatement puts on
        // work table names.
        xSPID = QString::number(env.qData.Corvane.BackendPid());
        // The refusal tests count these three rows to prove that a writing statement changed
        // nothing, so a row added here changes the number they expect.
        env.company->exec("CREATE TABLE RepItems (Code varchar(10), Name varchar(40));"
                          "INSERT INTO RepItems VALUES ('A1', 'Apples'), ('B2', 'Bread'), ('C3', 'Cheese');");
        // Criteria and title are globals that outlive a run, so what an earlier test left is
        // cleared before this one sets its own values.
        sr_ClearReportParams();
        srOutPutType = "P";
        savedPrint = rep_PrintDevice;
        // Instead of printing, the queue and the number of pages are noted: one page for
        // Office-Laser reads "Office-Laser:1". Returning true tells the runner that the queue took
        // the job.
        rep_PrintDevice = [this](const TRepDocument& doc, const QString& printer, QString*) {
            printed << printer + ":" + QString::number(doc.pages.size());
            return true;
        };
        // The path is only collected, so no outside program starts when the preview's PDF button
        // is tested.
        rep_OpenFile = [this](const QString& path) { opened << path; };
        // This fixture does not replace the download itself. It is saved here so that TearDown
        // also puts it back after ReportCloud has set its own.
        savedDownload = rep_CloudDownload;
    }
    void TearDown() override
    {
        // The order must match the make_tuple call in SetUp. All four values are strings, so two
        // of them swapped would still compile and would mix up the globals.
        std::tie(xCO, xEXEPath, xReportPath, xDefaultPrinter) = saved;
        // The tests set hooks that capture their local variables by reference. Clearing the hook
        // keeps a later report run from calling into variables that no longer exist.
        rep_ViewerHook = nullptr;
        rep_CloudDownload = savedDownload;
        rep_PrintDevice = savedPrint;
        sr_ClearReportParams();
    }

    // The blob travels as base64 text and is decoded by the server, so any bytes can be stored.
    // One arg() call fills all six places in a single pass, so a %1 inside a stored statement
    // would not be replaced again. The column order differs from the parameter order: templ comes
    // second in the values.
    void addCompanyRow(const QString& name, const QString& sql, const QByteArray& blob,
                       const QString& orderBy = {}, const QString& groupBy = {}, const QString& templ = {})
    {
        env.company->exec(QStringLiteral("INSERT INTO SysReports (CO, ModCode, RepName, Template, SQL01, OrderBy01,"
                                         " GroupBy01, ReportTemplate) VALUES ('01', 'SYS', %1, %2, %3, %4, %5,"
                                         " decode(%6, 'base64'))")
                              .arg(sql_Quote(name), sql_Quote(templ), sql_Quote(sql), sql_Quote(orderBy),
                                   sql_Quote(groupBy), sql_Quote(QString::fromLatin1(blob.toBase64()))));
    }
    // Rows of the common database carry a suite instead of a company number. This helper stores no
    // order, group or template file name, so the run depends on the blob.
    void addCommonRow(const QString& name, const QString& sql, const QByteArray& blob)
    {
        env.common->exec(QStringLiteral("INSERT INTO vcSysReports (Suite, ModCode, RepName, SQL01, ReportTemplate)"
                                        " VALUES ('CORVANE', 'SYS', %1, %2, decode(%3, 'base64'))")
                             .arg(sql_Quote(name), sql_Quote(sql), sql_Quote(QString::fromLatin1(blob.toBase64()))));
    }
    TestEnv env;
    QTemporaryDir exe;
    std::tuple<QString, QString, QString, QString> saved;
    QStringList printed, opened;
    std::function<bool(const QString&, const QString&)> savedDownload;
    std::function<bool(const TRepDocument&, const QString&, QString*)> savedPrint;
};

TEST_F(ReportRun, PdfOutputShowsCriteriaAndData)
{
    addCompanyRow("ITEMS", "SELECT Code, Name FROM RepItems", listTemplate("Item List"), "Code");
    srRepTitle = "Items";
    // The blanks around the account must not reach the file name, which starts with "ACC1_" below.
    srAccount = " ACC1 ";
    srDocNo = "D42";
    sr_AddCriteria("Selected Dates", "2026/01/01 - 2026/01/31");
    sr_RunReport("SYS", "ITEMS");
    ASSERT_FALSE(srPDFLocation.isEmpty()) << env.dialogs.shown.size();
    const QString date = sg_DateToYMD(sg_GetDate(0));
    EXPECT_EQ(srPDFLocation, xEXEPath + "PDF/ACC1_Items_D42-" + date + ".PDF");
    const QString text = tst_PdfText(srPDFLocation);
    EXPECT_TRUE(text.contains("Item List"));
    EXPECT_TRUE(text.contains("Selected Dates")) << text.toStdString();
    EXPECT_TRUE(text.contains("2026/01/01 - 2026/01/31"));
    // The statement has no order of its own; Code comes from the row's OrderBy01 and puts A1
    // Apples before C3 Cheese.
    EXPECT_LT(text.indexOf("Apples"), text.indexOf("Cheese"));

    // A second run without a reset keeps the first run's criteria and title.
    QFile::remove(srPDFLocation);
    // The first file has been removed and the name stays the same, so what is read back next was
    // written by this run.
    sr_RunReport("SYS", "ITEMS");
    ASSERT_FALSE(srPDFLocation.isEmpty());
    EXPECT_TRUE(tst_PdfText(srPDFLocation).contains("Selected Dates"));
    EXPECT_TRUE(srPDFLocation.contains("_Items_"));

    // Title "ARP": no account part.
    srRepTitle = "ARP";
    sr_RunReport("SYS", "ITEMS");
    EXPECT_EQ(srPDFLocation, xEXEPath + "PDF/ARP_D42-" + date + ".PDF");
    EXPECT_TRUE(QFile::exists(srPDFLocation));
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(ReportRun, SchemaToolLoadsTheReportFilesIntoTheCommonDatabase)
{
    // Six columns are joined into one text, so a single comparison covers them all. A NULL in any
    // of them would make the whole text NULL and fail the test.
    EXPECT_EQ(env.common->scalar("SELECT Suite || '|' || ModCode || '|' || Template || '|' || SQL01 || '|' ||"
                                 " OrderBy01 || '|' || Description FROM vcSysReports WHERE RepName = 'SYS900'"),
              "CORVANE|SYS|SYS/SYS900.xml|SELECT RepName, ModCode, Description FROM SysReports|RepName|"
              "Company report definitions");
    // This definition is never run. It is data for SYS900, which lists the rows of SysReports, so
    // its name has to show up in that report.
    addCompanyRow("ITEMS", "SELECT 1", listTemplate("x"));
    sr_RunReport("SYS", "SYS900");
    ASSERT_FALSE(srPDFLocation.isEmpty());
    const QString text = tst_PdfText(srPDFLocation);
    EXPECT_TRUE(text.contains("Report Definitions"));
    EXPECT_TRUE(text.contains("ITEMS"));
}

TEST_F(ReportRun, OutputTypesIgnoreCaseAndPrintGoesToTheDefaultQueue)
{
    addCompanyRow("ITEMS", "SELECT Code, Name FROM RepItems", listTemplate("Item List"));
    xDefaultPrinter = "Office-Laser";
    const struct { const char* type; bool pdf; bool print; } cases[] = {
        {"p", true, false}, {"P", true, false}, {"d", false, true}, {"Y", false, true}, {"y", false, true},
    };
    QStringList notices;
    // The hook captures the local list by reference, so it is removed again below, before the test
    // ends.
    smdi_SetOutputNoticeHook([&](const QString& text) { notices << text; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        printed.clear();
        notices.clear();
        srOutPutType = c.type;
        srDirectPrint = "Y";   // never acted on
        sr_RunReport("SYS", "ITEMS");
        EXPECT_EQ(!srPDFLocation.isEmpty(), c.pdf);
        // The three rows of RepItems fit on one page, hence the 1 after the queue name. For the
        // PDF types the list must be empty, which shows that the print device was not touched.
        EXPECT_EQ(printed, c.print ? QStringList{"Office-Laser:1"} : QStringList{});
        // The status bar says once where the report went.
        EXPECT_EQ(notices, QStringList{c.print ? QStringLiteral("Report ITEMS sent to Office-Laser")
                                               : "Report ITEMS saved as " + srPDFLocation});
    }
    smdi_SetOutputNoticeHook(nullptr);
    // A queue that takes no pages: the report is kept as a PDF and the user told where.
    rep_PrintDevice = [](const TRepDocument&, const QString&, QString* error) {
        *error = "no such queue";
        // Returning false is what sends the runner to the PDF file instead; the text set above
        // gives the reason.
        return false;
    };
    srOutPutType = "D";
    sr_RunReport("SYS", "ITEMS");
    ASSERT_FALSE(srPDFLocation.isEmpty());
    EXPECT_TRUE(QFile::exists(srPDFLocation));
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains(srPDFLocation));
}

// Both databases hold ITEMS with different statements, so the text in sRunSQL shows which row was
// taken. The caller's "Name DESC" replaces the stored "Code", while the caller's group text leaves
// no GROUP BY behind.
TEST_F(ReportRun, CompanyRowBeatsCommonCallersOrderWinsGroupIgnored)
{
    addCompanyRow("ITEMS", "SELECT Code, Name FROM RepItems", listTemplate("Company"), "Code", "");
    addCommonRow("ITEMS", "SELECT 'X' AS Code, 'Common' AS Name", listTemplate("Common"));
    TfrmREP000 v;
    v.xRepName = "ITEMS";
    v.xOrderBy[0] = "Name DESC";
    v.xGroupBy[0] = "Code";
    // This call loads the company row into the form, and BuildSQL then works on what it loaded, so
    // the two cannot be swapped.
    ASSERT_TRUE(v.Get_Local_Report());
    EXPECT_EQ(v.sFoundLocalReport, "YES");
    ASSERT_TRUE(v.BuildSQL());
    EXPECT_EQ(v.sRunSQL[0], "SELECT Code, Name FROM RepItems ORDER BY Name DESC");

    // Only in the common database: found there.
    addCommonRow("ONLYCOMMON", "SELECT 'X' AS Code, 'Common' AS Name", listTemplate("Common"));
    TfrmREP000 c;
    c.xRepName = "ONLYCOMMON";
    EXPECT_FALSE(c.Get_Local_Report());
    EXPECT_TRUE(c.Read_Common_Report());

    // A common row with an empty template is not taken.
    env.common->exec("INSERT INTO vcSysReports (Suite, ModCode, RepName, SQL01) VALUES ('CORVANE', 'SYS', 'BLANK', 'SELECT 1')");
    TfrmREP000 b;
    b.xRepName = "BLANK";
    EXPECT_FALSE(b.Read_Common_Report());
    // Read_Common_Report leaves its reason in the global xErrMessage, so it can be checked here
    // without a dialog.
    EXPECT_EQ(xErrMessage, "Common Report Template is BLANK: BLANK");
}

// The Template column names a file under xReportPath, and a blob counts only from 51 bytes on.
// Both junk blobs are unreadable, so the outcome shows which source was chosen: "From File" on the
// PDF for 50 bytes, error REP000-06 for 51.
TEST_F(ReportRun, BlobOfMoreThanFiftyBytesElseTheFile)
{
    QFile f(xReportPath + "ITEMS.xml");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(listTemplate("From File"));
    f.close();
    // 50 bytes of junk: ignored, the file loads.
    addCompanyRow("R50", "SELECT Code, Name FROM RepItems", QByteArray(50, 'x'), {}, {}, "ITEMS.xml");
    sr_RunReport("SYS", "R50");
    ASSERT_FALSE(srPDFLocation.isEmpty());
    EXPECT_TRUE(tst_PdfText(srPDFLocation).contains("From File"));
    // 51 bytes: taken from the blob, which does not load; reported, no PDF.
    addCompanyRow("R51", "SELECT Code, Name FROM RepItems", QByteArray(51, 'x'), {}, {}, "ITEMS.xml");
    sr_RunReport("SYS", "R51");
    EXPECT_TRUE(srPDFLocation.isEmpty());
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "REP000-06");
}

TEST_F(ReportRun, WritingStatementsAreRefusedAndChangeNothing)
{
    // The code tells at which stage a statement was stopped: REP000-04 comes from the check of its
    // text, REP000-05 from running it on the server. The WITH case starts with an allowed word and
    // hides its DELETE inside, so the text check lets it pass.
    const struct { const char* sql; const char* orderBy; const char* code; } cases[] = {
        {"DELETE FROM RepItems", "", "REP000-04"},
        {"SELECT 1; DELETE FROM RepItems", "", "REP000-04"},
        // Passes the shape check, stopped by the read-only transaction.
        {"WITH d AS (DELETE FROM RepItems RETURNING *) SELECT * FROM d", "", "REP000-05"},
        // A stored clause is added after the check: the server takes one
        // statement only.
        {"SELECT Code, Name FROM RepItems", "Code; DELETE FROM RepItems", "REP000-05"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " ORDER BY " + c.orderBy);
        // Each case gets its own definition, BAD1 to BAD4, so that no run finds the row of an
        // earlier case and the name in the message belongs to this one.
        const QString name = QStringLiteral("BAD%1").arg(++n);
        addCompanyRow(name, c.sql, listTemplate("Bad"), c.orderBy);
        sr_RunReport("SYS", name);
        EXPECT_TRUE(srPDFLocation.isEmpty());
        EXPECT_EQ(env.dialogs.last().field("xErrorNo"), c.code);
        EXPECT_TRUE(env.dialogs.last().field("xMessage").contains(name));
        EXPECT_EQ(env.company->count("SELECT count(*) FROM RepItems"), 3);
    }
}

TEST_F(ReportRun, MissingDefinitionAndMissingMasterStatement)
{
    // Neither database holds this name, so the search goes on to the cloud step, whose failure
    // gives the last message.
    sr_RunReport("SYS", "NOWHERE");
    EXPECT_TRUE(srPDFLocation.isEmpty());
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "Load Cloud Report Failed: NOWHERE");
    addCompanyRow("NOSQL", "", listTemplate("x"));
    sr_RunReport("SYS", "NOSQL");
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "REP000-01");
    EXPECT_TRUE(srPDFLocation.isEmpty());
}

TEST_F(ReportRun, PdfButtonNamesAndPreviewKeys)
{
    addCompanyRow("LONG", "SELECT 'C' || g AS Code, 'Name ' || g AS Name FROM generate_series(1, 200) g",
                  listTemplate("Long List"));
    // Type "V" opens the viewer and also changes how its PDF button names the file: account,
    // document number and date, with the account's trailing blank dropped.
    srOutPutType = "V";
    srAccount = "ACC9 ";
    srDocNo = "77";
    // The checks sit inside the hook and would be skipped silently if the viewer never opened. The
    // counter proves that it did.
    int calls = 0;
    rep_ViewerHook = [&](TfrmREP000& v) {
        ++calls;
        // An ASSERT inside a lambda returns only from the lambda, and sr_RunReport carries on
        // afterwards.
        ASSERT_GE(v.preview()->pageCount(), 3);
        EXPECT_EQ(v.pageBox()->text(), "1");
        EXPECT_EQ(v.zoomBox()->text(), "100");
        // The sizes are fixed because the scroll range of the preview depends on them.
        v.resize(1000, 760);
        v.preview()->resize(980, 680);
        if (v.xOutPutType == "V") {
            EXPECT_EQ(v.PdfFileName("BUTTON"), "ACC9-77-" + sg_DateToYMD(sg_GetDate(0)) + ".PDF");
            // No check reads this picture; it is there to be looked at. Without CORVANE_SHOT_DIR
            // it goes into the temporary directory and is deleted with it.
            v.grab().save(QString::fromUtf8(qgetenv("CORVANE_SHOT_DIR")).isEmpty()
                              ? exe.path() + "/preview.png"
                              : QString::fromUtf8(qgetenv("CORVANE_SHOT_DIR")) + "/preview.png");
        } else {
            EXPECT_TRUE(v.PdfFileName("BUTTON").startsWith("LONG-"));
        }
        // sendEvent delivers the key to the form at once and needs no keyboard focus, so the
        // result can be checked on the next line.
        auto key = [&](int k) {
            QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
            QCoreApplication::sendEvent(&v, &e);
        };
        // The Down key changes its meaning between 54 and 55 percent. At 54 it turns to page 2; at
        // 55 it stays on page 1 and only moves the scroll bar.
        v.preview()->setZoom(54);
        key(Qt::Key_Down);
        EXPECT_EQ(v.preview()->currentPage(), 2);
        EXPECT_EQ(v.pageBox()->text(), "2");
        v.preview()->firstPage();
        v.preview()->setZoom(55);
        const int before = v.preview()->verticalScrollBar()->value();
        key(Qt::Key_Down);
        EXPECT_EQ(v.preview()->currentPage(), 1);
        EXPECT_GT(v.preview()->verticalScrollBar()->value(), before);
        // Starting one above the lower limit shows that a step is cut off at 50 instead of passing
        // it, and the second key press that it stays there. The same is done from 299 against the
        // upper limit of 300.
        v.preview()->setZoom(51);
        key(Qt::Key_Left);
        EXPECT_EQ(v.zoomBox()->text(), "50");
        key(Qt::Key_Left);
        EXPECT_EQ(v.zoomBox()->text(), "50");
        v.preview()->setZoom(299);
        key(Qt::Key_Right);
        EXPECT_EQ(v.zoomBox()->text(), "300");
        key(Qt::Key_Right);
        EXPECT_EQ(v.zoomBox()->text(), "300");
        key(Qt::Key_End);
        EXPECT_EQ(v.pageBox()->text(), QString::number(v.preview()->pageCount()));
        // This writes the file, sets srPDFLocation and hands the path to rep_OpenFile. The checks
        // after the run compare the two.
        v.PrintToPDF();
    };
    sr_RunReport("SYS", "LONG");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(srPDFLocation, opened[0]);
    EXPECT_TRUE(QFile::exists(srPDFLocation));
    // The "V" test is exact: "v" names the file by report name.
    srOutPutType = "v";
    opened.clear();
    sr_RunReport("SYS", "LONG");
    EXPECT_EQ(calls, 2);
    // A preview that wrote no PDF leaves the result empty.
    rep_ViewerHook = [](TfrmREP000&) {};
    sr_RunReport("SYS", "LONG");
    // The run before this one left a path here, so an empty value also proves that a new run
    // clears the old result.
    EXPECT_TRUE(srPDFLocation.isEmpty());
}

TEST_F(ReportRun, GridOutputShowsTheDataWithoutTheReport)
{
    addCompanyRow("ITEMS", "SELECT Code, Name FROM RepItems", listTemplate("Items"), "Code");
    srGridOutPut = "Y";
    srOutPutType = "N";
    bool shown = false;
    rep_ViewerHook = [&](TfrmREP000& v) {
        shown = true;
        EXPECT_TRUE(v.gridMode());
        EXPECT_EQ(v.preview()->pageCount(), 0);   // the report did not run
        v.resize(900, 500);
        const QString dir = QString::fromUtf8(qgetenv("CORVANE_SHOT_DIR"));
        v.grab().save((dir.isEmpty() ? exe.path() : dir) + "/grid.png");
    };
    sr_RunReport("SYS", "ITEMS");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(srPDFLocation.isEmpty());
}

// The cloud download: the harness's cloud database stands for the cloud
// control database; the screen runs its steps without a modal loop.
class ReportCloud : public ReportRun {
protected:
    void SetUp() override
    {
        // The base part comes first, as it saves the real download function before it is replaced
        // below and creates the session that the cloud settings belong to.
        ReportRun::SetUp();
        cloud = std::make_unique<testdb::TestDatabase>("cloud");
        savedCloud = xCloudDatabase;
        xCloudDatabase = cloud->name();
        // The download screen takes host and user from this control row. The failure test changes
        // and then deletes the row to make the connection fail.
        env.common->exec(QStringLiteral("INSERT INTO vcControl (Suite, Code, Details, DBConnector, DBUser, DBPswd)"
                                        " VALUES ('CORVANE', 'CLOUDSVR', %1, 'PG', %2, '')")
                             .arg(sql_Quote(cloud->settingsHost()), sql_Quote(testdb::server().user)));
        rep_CloudDownload = [this](const QString& name, const QString& mod) {
            TfrmREP999 f;
            f.xRepName = name;
            f.xModCode = mod;
            // Counted before FormShow, so a download that fails to connect is counted as well.
            ++downloads;
            if (!f.FormShow())
                return false;
            EXPECT_TRUE(f.timer()->isActive());
            EXPECT_EQ(f.timer()->interval(), 1000);
            // The timer's interval is only checked and its step is called by hand, so the test
            // does not wait for the second to pass.
            f.TimerFired();
            EXPECT_TRUE(f.messageText().contains("Downloading Report Template : " + name));
            return f.xReturn;
        };
    }
    void TearDown() override
    {
        xCloudDatabase = savedCloud;
        // The remote connection is closed while the cloud database object still exists, since the
        // members are destroyed only after TearDown. The base part follows last and puts the
        // download function back.
        env.qData.CloseDB_Remote();
        ReportRun::TearDown();
    }
    // The design text, version and user have fixed values of their own, so a test can see in the
    // common row that each of these columns was copied.
    void addCloudRow(const QString& name, const QString& sql, const QByteArray& blob, const QString& desc = {})
    {
        cloud->exec(QStringLiteral("INSERT INTO vcSysReports (Suite, ModCode, RepName, Description, SQL01,"
                                   " DesignSQL03, SysVersion, DTOUser, ReportTemplate) VALUES ('CORVANE', 'STK',"
                                   " %1, %2, %3, 'design', '7.1', 'cloud', decode(%4, 'base64'))")
                        .arg(sql_Quote(name), sql_Quote(desc), sql_Quote(sql),
                             sql_Quote(QString::fromLatin1(blob.toBase64()))));
    }
    std::unique_ptr<testdb::TestDatabase> cloud;
    QString savedCloud;
    int downloads = 0;
};

TEST_F(ReportCloud, OnlyInTheCloudDownloadsAndRunsAtOnce)
{
    // The apostrophe in the description must survive being read from one database and written to
    // the other.
    addCloudRow("CLOUDREP", "SELECT Code, Name FROM RepItems", listTemplate("From the Cloud"), "It's the cloud");
    sr_RunReport("STK", "CLOUDREP");
    EXPECT_EQ(downloads, 1);
    ASSERT_FALSE(srPDFLocation.isEmpty()) << env.dialogs.shown.size();
    EXPECT_TRUE(tst_PdfText(srPDFLocation).contains("From the Cloud"));
    EXPECT_EQ(env.common->scalar("SELECT ModCode || '|' || Description || '|' || DesignSQL03 || '|' || SysVersion"
                                 " || '|' || DTOUser FROM vcSysReports WHERE RepName = 'CLOUDREP'"),
              "STK|It's the cloud|design|7.1|cloud");
    // The second run finds it in the common database.
    sr_RunReport("STK", "CLOUDREP");
    EXPECT_EQ(downloads, 1);
}

TEST_F(ReportCloud, CommonRowOfAnotherModuleIsReplacedInOneRow)
{
    // A common row with an empty template does not count: the download runs
    // and replaces it, module code included.
    env.common->exec("INSERT INTO vcSysReports (Suite, ModCode, RepName, SQL01) VALUES ('CORVANE', 'OLD', 'SHARED', 'SELECT 1')");
    addCloudRow("SHARED", "SELECT Code, Name FROM RepItems", listTemplate("Shared"));
    sr_RunReport("STK", "SHARED");
    ASSERT_FALSE(srPDFLocation.isEmpty());
    // "1STK" is the row count followed by the module code: one row, now under STK and no longer
    // under OLD.
    EXPECT_EQ(env.common->scalar("SELECT count(*) || ModCode FROM vcSysReports WHERE RepName = 'SHARED' GROUP BY ModCode"),
              "1STK");
    // The length is counted in bytes, so it matches the template's size only if the blob arrived
    // whole.
    EXPECT_EQ(env.common->scalar("SELECT length(ReportTemplate) FROM vcSysReports WHERE RepName = 'SHARED'"),
              QString::number(listTemplate("Shared").size()));
}

TEST_F(ReportCloud, FailuresAreReportedAndTheViewerCloses)
{
    // Not in the cloud.
    sr_RunReport("STK", "NOPE");
    EXPECT_TRUE(srPDFLocation.isEmpty());
    ASSERT_GE(env.dialogs.shown.size(), 2);
    // Two dialogs come up for one failure: the download screen gives its own reason first, and
    // then the runner reports that the load failed. The size is asserted above because this index
    // counts back from the end.
    EXPECT_EQ(env.dialogs.shown[env.dialogs.shown.size() - 2].field("xMessage"), "\rReport Template: NOPE NOT ON Cloud");
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "Load Cloud Report Failed: NOPE");

    // A DELETE downloaded in SQL01 is refused and changes nothing.
    addCloudRow("EVIL", "DELETE FROM RepItems", listTemplate("Evil"));
    sr_RunReport("STK", "EVIL");
    EXPECT_TRUE(srPDFLocation.isEmpty());
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "REP000-04");
    EXPECT_EQ(env.company->count("SELECT count(*) FROM RepItems"), 3);

    // An unreachable cloud: reported with the host, never the password.
    env.common->exec("UPDATE vcControl SET Details = '127.0.0.1,1', DBPswd = 'S3cret!' WHERE Code = 'CLOUDSVR'");
    sr_RunReport("STK", "OTHER");
    bool sawHost = false;
    // Every dialog of this test is searched for the password, whereas one dialog with the host is
    // enough.
    for (const auto& r : env.dialogs.shown) {
        for (const QString& v : r.Fields)
            EXPECT_FALSE(v.contains("S3cret!"));
        sawHost |= r.field("xMessage").contains("Error Connecting to Cloud\rHost : 127.0.0.1,1");
    }
    EXPECT_TRUE(sawHost);
    EXPECT_TRUE(srPDFLocation.isEmpty());

    // No settings row.
    env.common->exec("DELETE FROM vcControl WHERE Code = 'CLOUDSVR'");
    sr_RunReport("STK", "OTHER");
    EXPECT_EQ(env.dialogs.shown[env.dialogs.shown.size() - 2].field("xErrorNo"), "999-01");
}

} // namespace

namespace {

// Keeps each start as one list with the program first and its arguments after it, so a whole
// command can be compared at once. Returning true lets the caller believe that the program
// started.
class RecordingLauncher : public plat::Launcher {
public:
    QList<QStringList> calls;
    bool Start(const QString& program, const QStringList& arguments) override
    {
        calls << (QStringList{program} + arguments);
        return true;
    }
};

TEST_F(ReportRun, MailWhatsAppAndFolderRoads)
{
    addCompanyRow("PUR010", "SELECT Code, Name FROM RepItems", listTemplate("Order"));
    RecordingLauncher launcher;
    // The launcher is a local object, so the pointer is taken back at the end of the test before
    // the object goes.
    plat::SetLauncher(&launcher);
    const auto savedParams = xParameters;
    srOutPutType = "N";
    srDocNo = "PO7";
    srAccount = "ACC1";
    srShortTitle = "Order PO7";
    xReportMailTo = "buyer@x.test; boss@x.test";
    QString mailAttachment, mailTo;
    rep_MailScreenHook = [&](TfrmREP000A& m) {
        mailAttachment = m.edAttachment->text();
        mailTo = m.edToAddress->text();
    };
    // The parameter list is emptied first, so a URL or token from the previous step cannot linger.
    // This is why the test saves xParameters and puts it back.
    auto setSys = [](const QString& url, const QString& token) {
        xParameters.clear();
        tst_SetParam("SYS", 186, url);
        tst_SetParam("SYS", 189, token);
    };
    rep_ViewerHook = [&](TfrmREP000& v) {
        // Desktop mail: the PDF and an argument list for xdg-email.
        v.useDesktopMail()->setChecked(true);
        v.MailReport();
        ASSERT_EQ(launcher.calls.size(), 1);
        const QString desktopPdf = xEXEPath + "PDF/Purchase-Order-PO7.PDF";
        // The recipients are split at the semicolon, trimmed and passed as separate arguments. The
        // subject is the file name without its extension.
        EXPECT_EQ(launcher.calls[0], (QStringList{"xdg-email", "--subject", "Purchase-Order-PO7", "--attach",
                                                  desktopPdf, "buyer@x.test", "boss@x.test"}));
        EXPECT_TRUE(QFile::exists(desktopPdf));
        // The mail screen: the PDF in its attachment box, the recipients prefilled.
        v.useDesktopMail()->setChecked(false);
        v.MailReport();
        EXPECT_EQ(mailAttachment, xEXEPath + "PDF/Purchase-Order-PO7.PDF");
        EXPECT_EQ(mailTo, "buyer@x.test; boss@x.test");
        // Mail roads leave no result; the folder opens on the PDF folder.
        v.OpenPdfFolder();
        EXPECT_EQ(launcher.calls.last(), (QStringList{"xdg-open", QFileInfo(xEXEPath + "PDF").absoluteFilePath()}));

        // WhatsApp: URL set shows the message screen with the PDF.
        setSys("https://wa.test/api", "");
        env.dialogs.shown.clear();
        v.WhatsApp();
        ASSERT_EQ(env.dialogs.count("QOR930"), 1);
        const TDialogRequest& r = env.dialogs.last();
        EXPECT_EQ(r.field("xAccount"), "ACC1");
        EXPECT_EQ(r.field("xCellNo"), "");
        EXPECT_EQ(r.field("memTitle"), "Order PO7");
        EXPECT_TRUE(r.field("xAttachment").startsWith(xEXEPath + "PDF/PUR010-"));
        EXPECT_TRUE(QFile::exists(r.field("xAttachment")));
        // URL and token blank: the notice; URL blank, token set: nothing.
        setSys("", "");
        v.WhatsApp();
        EXPECT_EQ(env.dialogs.count("QOR930A"), 1);
        setSys("", "tok");
        // The count is taken just before the call, so "nothing" means that no dialog of any kind
        // was added.
        const int shown = int(env.dialogs.shown.size());
        v.WhatsApp();
        EXPECT_EQ(env.dialogs.shown.size(), shown);
    };
    sr_RunReport("PUR", "PUR010");
    EXPECT_TRUE(srPDFLocation.contains("PUR010-"));   // the WhatsApp PDF is the result
    plat::SetLauncher(nullptr);
    xParameters = savedParams;
    rep_MailScreenHook = nullptr;
}

} // namespace

namespace {

TEST_F(ReportRun, GridFilterRegeneratesThePreviewFromPageOne)
{
    addCompanyRow("LONG", "SELECT 'C' || g AS Code, 'Name ' || g AS Name FROM generate_series(1, 200) g",
                  listTemplate("Long List"), "g");
    srOutPutType = "N";
    rep_ViewerHook = [&](TfrmREP000& v) {
        ASSERT_GE(v.preview()->pageCount(), 3);
        // Leaving page one first makes the later check of the page box meaningful: the filter has
        // to bring the preview back to page 1.
        v.preview()->lastPage();
        // Preview with grids: the toggle fills all five grids.
        QKeyEvent g(QEvent::KeyPress, Qt::Key_G, Qt::ControlModifier);
        QCoreApplication::sendEvent(&v, &g);
        ASSERT_TRUE(v.gridMode());
        EXPECT_EQ(v.grid(1)->RecordCount(), 200);
        TGridCondition c;
        // PostgreSQL puts unquoted names into lower case, so the column that the statement calls
        // Code arrives as code.
        c.Field = "code";
        c.Operator = gflt::Equal;
        c.Value = "C7";
        v.grid(1)->SetColumnFilter(v.grid(1)->ColumnIndex("code"), c);
        ASSERT_EQ(v.grid(1)->RecordCount(), 1);
        // SetColumnFilter narrows the grid alone. This call carries the remaining row over to the
        // report and lays it out again, from several pages down to one.
        v.ApplyGridFilter(1);
        EXPECT_EQ(v.preview()->pageCount(), 1);
        EXPECT_EQ(v.pageBox()->text(), "1");
        QStringList texts;
        for (const TRepOp& op : v.preview()->document().pages[0].ops)
            texts << op.text;
        // The list is searched for whole entries, so "Name 70" would not pass for "Name 7".
        EXPECT_TRUE(texts.contains("Name 7"));
        EXPECT_FALSE(texts.contains("Name 8"));
    };
    sr_RunReport("SYS", "LONG");
}

} // namespace
