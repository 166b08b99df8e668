// The release notes' refresh from a second database standing for the
// suite's cloud: only this suite's published releases, upserts on their
// keys (a release already here keeps its Suite and Download), pictures and
// documents only above 100 bytes, and every refused update counted.
#include "SysFuncGlobal.h"
#include "SysAdmin.h"
#include "SysReleaseNotes.h"
#include "IniFile.h"
#include "SysLogIn.h"
#include "SysGrid.h"
#include "forms/CMN100.h"
#include "forms/CMN100A.h"
#include "forms/QOR700.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QSlider>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QTest>
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Runs the release notes from a cloud database into the local one and on to the screens that show
// them. SetUp fills a second test database as the cloud and leaves older copies of one release and
// one ticket in the local database, so that inserts and updates both occur. Some tests call the
// refresh directly and compare the local rows; others go through the list, ticket and PDF screens,
// with env.dialogs answering the dialogs. Suite, customer number, access rules and the document
// passed to the viewer are globals, so tests that change the last three put them back at their
// end.
class ReleaseNotes : public ::testing::Test {
protected:
    // The cloud rows sit on both sides of the limits. decode(repeat('ab', 400), 'hex') gives 400
    // bytes, because two hex digits make one byte, and the same call with 100 gives a PDF of
    // exactly the size that is still left out. Release 42 also exists for the other suite, so a
    // refresh that matched on ReleaseID alone would mix the two.
    void SetUp() override
    {
        xSuite = "CORVANE";
        cloud = std::make_unique<testdb::TestDatabase>("cloud");
        const auto& s = testdb::server();
        settings.Connector = "PG";
        // Host carries the port after a comma, as in "localhost,5432".
        settings.Host = s.host + "," + s.port;
        settings.Database = cloud->name();
        settings.User = s.user;
        cloud->exec(
            "INSERT INTO vcSysUpgradeHdr (Suite, ReleaseID, Version, ReleaseDate, UploadDate, UploadTime, Download, "
            " PDFImage) VALUES "
            " ('CORVANE', 41, '14.47.41', '2024/04/01', '2024/04/02', '10:00:00', 'Y', decode(repeat('ab', 400), 'hex')),"
            " ('CORVANE', 42, '14.47.42', '2024/05/01', '2024/05/02', '11:00:00', 'Y', decode(repeat('ab', 100), 'hex')),"
            " ('CORVANE', 43, '14.47.43', '2024/06/01', '', '', 'N', NULL),"
            " ('OTHERSUITE', 42, '9.0.0', '2024/05/01', '', '', 'Y', NULL);"
            "INSERT INTO vcSysUpgradeDet (Suite, ReleaseID, ModCode, TaskID, TaskType, Title, CustID, Notes, Images) VALUES "
            " ('CORVANE', 42, 'POS', 'T-1', 'Fix', 'Till total', 7, 'notes 1', decode(repeat('cd', 5000), 'hex')),"
            " ('CORVANE', 42, 'POS', 'T-2', 'Fix', 'Picture of 100 bytes', 0, 'notes 2', decode(repeat('cd', 100), 'hex')),"
            " ('CORVANE', 42, 'COF', 'T-3', 'New', 'Cash office', 0, 'notes 3', NULL),"
            " ('OTHERSUITE', 42, 'XXX', 'T-1', 'Fix', 'Not ours', 0, '', NULL)");
        // a release already copied, kept under its own Suite and Download
        env.common->exec(
            "INSERT INTO vcSysUpgradeHdr (Suite, ReleaseID, Version, ReleaseDate, Download) VALUES "
            " ('CORVANE', 41, '14.47.40', '2024/03/31', 'N');"
            "INSERT INTO vcSysUpgradeDet (Suite, ReleaseID, ModCode, TaskID, TaskType, Title, CustID, Notes) VALUES "
            " ('CORVANE', 42, 'POS', 'T-1', 'Local type', 'Old title', 0, 'old')");
    }
    TestEnv env;
    // Created in SetUp and declared after env, so it is destroyed before env. GoogleTest builds a
    // new fixture for each test, so changes to the cloud do not reach the next one.
    std::unique_ptr<testdb::TestDatabase> cloud;
    TCloudSettings settings;
};

TEST_F(ReleaseNotes, RefreshCopiesThisSuitesPublishedReleases)
{
    const TReleaseRefresh r = rn_RefreshFromCloud(settings);
    ASSERT_TRUE(r.Connected) << r.Error.toStdString();
    EXPECT_EQ(r.Releases, 2) << "release 43 is not published, the other suite's is not read";
    EXPECT_EQ(r.Failed, 0);
    // headers: 2 upserts and one PDF; details: 3 upserts and one picture
    EXPECT_EQ(r.Statements, 7);
    EXPECT_EQ(rn_RefreshMessage(r), "Release Notes Refreshedfrom the Cloud");

    // In PostgreSQL, joining text with NULL gives NULL, and string_agg skips NULLs. Without
    // coalesce, release 42, which has no PDF here, would drop out of the result instead of showing
    // a length of 0.
    EXPECT_EQ(env.common->scalar("SELECT string_agg(Suite || ':' || ReleaseID || ':' || Version || ':' || "
                                 "coalesce(Download, '') || ':' || coalesce(length(PDFImage), 0), ',' ORDER BY ReleaseID) "
                                 "FROM vcSysUpgradeHdr"),
              "CORVANE:41:14.47.41:N:400,CORVANE:42:14.47.42:Y:0")
        << "41 keeps its Download and takes the new version; a 100-byte PDF is not copied";
    // T-1 was here before the refresh: its title and customer number (0 to 7) come from the cloud,
    // while its TaskType stays. T-2 and T-3 are new, so they take the cloud's type.
    EXPECT_EQ(env.common->scalar("SELECT string_agg(TaskID || ':' || TaskType || ':' || Title || ':' || CustID || ':' || "
                                 "coalesce(length(Images), 0), ',' ORDER BY TaskID) FROM vcSysUpgradeDet"),
              "T-1:Local type:Till total:7:5000,T-2:Fix:Picture of 100 bytes:0:0,T-3:New:Cash office:0:0")
        << "an update keeps the local type; a picture of 100 bytes is not copied";

    // a second refresh changes nothing and duplicates nothing
    const TReleaseRefresh again = rn_RefreshFromCloud(settings);
    EXPECT_EQ(again.Failed, 0);
    EXPECT_EQ(env.common->count("SELECT count(*) FROM vcSysUpgradeDet"), 3);
}

// The cloud's column has to be widened before it can hold 250 characters, since PostgreSQL refuses
// a value longer than its varchar. Only T-3 is changed, and it has no picture, so a single
// statement fails.
TEST_F(ReleaseNotes, FailedUpdatesAreCountedAndReported)
{
    // a ticket title too long for the local column is refused
    cloud->exec("UPDATE vcSysUpgradeDet SET Title = repeat('x', 200) WHERE TaskID = 'T-3';"
                "ALTER TABLE vcSysUpgradeDet ALTER COLUMN Title TYPE varchar(300);"
                "UPDATE vcSysUpgradeDet SET Title = repeat('x', 250) WHERE TaskID = 'T-3'");
    env.dialogs.defaultAnswer = "OK";
    const TReleaseRefresh r = rn_RefreshFromCloud(settings);
    ASSERT_TRUE(r.Connected);
    EXPECT_EQ(r.Failed, 1);
    // The refused upsert still counts as sent: 2 headers, 1 PDF, 3 tickets and 1 picture make 7.
    EXPECT_EQ(rn_RefreshMessage(r), "Release Notes Refreshed from the Cloud: 1 of 7 updates FAILED");
    // The two rows are T-1, present since SetUp, and T-2, newly copied. The refusal of T-3
    // therefore undoes nothing else.
    EXPECT_EQ(env.common->count("SELECT count(*) FROM vcSysUpgradeDet"), 2) << "the others are copied";
}

// The server itself answers; only the database name does not exist. The one header left is release
// 41 from SetUp, so a failed connection changes no local release.
TEST_F(ReleaseNotes, AnUnreachableCloudIsReported)
{
    settings.Database = "no_such_cloud";
    const TReleaseRefresh r = rn_RefreshFromCloud(settings);
    EXPECT_FALSE(r.Connected);
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_EQ(env.common->count("SELECT count(*) FROM vcSysUpgradeHdr"), 1);
}

TEST_F(ReleaseNotes, TheScreenOffersTheRefreshOnlyWithACloudAndItsRight)
{
    xCustomerID = 0;
    {
        TfrmCMN100 f;
        f.show();
        EXPECT_FALSE(f.grpFunctions->isVisible()) << "no cloud control row";
        EXPECT_FALSE(f.btnRefresh->isEnabled());
        EXPECT_FALSE(f.grpFilters->isVisible()) << "customer number unknown";
        EXPECT_FALSE(f.lblCustomer->isVisible());
        // Called directly because the button is disabled: without a control row the method itself
        // has to stop before asking or reporting anything.
        f.RefreshFromCloud();
        EXPECT_EQ(env.dialogs.shown.size(), 0);
    }
    env.common->exec("INSERT INTO vcControl (Suite, Code, DBConnector, Details, DBUser, DBPswd) VALUES ('CORVANE', "
                     "'CLOUDSVR', 'PG', " + sql_Quote(settings.Host) + ", " + sql_Quote(settings.User) + ", '')");
    xCustomerID = 7;
    // The cases share one local database, so their order matters. The refused right and the answer
    // NO leave only T-1, and YES comes last because it copies the other tickets for good.
    const struct {
        const char* right;
        QStringList answers;
        QStringList kinds;
        int tickets;   // local tickets afterwards
    } cases[] = {{"N", {}, {"SECURITY"}, 1}, {"Y", {"NO"}, {"YESNO"}, 1}, {"Y", {"YES"}, {"YESNO"}, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.right + c.answers.join(QChar(44))).toStdString());
        xAccessRules = {{"POS", kReleaseRefreshRight, c.right, ""}};
        TfrmCMN100 f;
        f.sCloud.Database = cloud->name();   // the test's cloud database
        f.show();
        EXPECT_TRUE(f.grpFunctions->isVisible());
        EXPECT_TRUE(f.grpFilters->isVisible());
        EXPECT_EQ(f.lblCustomer->text(), "Customer ID : 7");
        // Set again after show, so that the click reaches the test's database whatever show has
        // put into sCloud. The control row inserted above names no database.
        f.sCloud.Database = cloud->name();
        env.dialogs.shown.clear();
        env.dialogs.answers = c.answers;
        f.btnRefresh->click();
        QStringList kinds;
        for (const auto& r : env.dialogs.shown)
            kinds << r.Kind;
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(env.common->count("SELECT count(*) FROM vcSysUpgradeDet"), c.tickets);
        // T-1 belongs to release 42, but only release 41 has a local header at first. The grid
        // thus stays empty in the first two cases although the table holds a ticket; the refresh
        // brings header 42 and all three appear.
        EXPECT_EQ(f.grdNotes->RecordCount(), c.tickets == 3 ? 3 : 0) << "a ticket without its release is not listed";
        if (c.tickets == 3) {
            QStringList images;
            // Joins the task and its picture flag, as in "T-1" and "Y". COF sorts before POS,
            // which puts T-3 first. T-2 shows N because its 100 bytes were never copied.
            for (int r = 0; r < 3; ++r)
                images << f.grdNotes->SourceText(r, "TaskID") + f.grdNotes->SourceText(r, "ImageLoaded");
            EXPECT_EQ(images, (QStringList{"T-3N", "T-1Y", "T-2N"})) << "by module; a picture of 100 bytes is not flagged";
            // Only T-1 carries customer 7, and only since the refresh replaced its local 0.
            f.btnMyNotes->click();
            EXPECT_EQ(f.grdNotes->RecordCount(), 1) << "the tickets of customer 7";
            f.btnRestore->click();
            EXPECT_EQ(f.grdNotes->RecordCount(), 3);
            if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
                f.grab().save(QDir(dir).filePath("CMN100.png"));
        }
    }
    // These globals outlive the fixture, and later tests would otherwise run with this customer
    // and these rights.
    xCustomerID = 0;
    xAccessRules.clear();
}

TEST_F(ReleaseNotes, TheCustomerNumberComesFromTheWorkstationSettings)
{
    const int entry = env.loadDemo();
    env.common->pinBusinessDate(QDate::currentDate().toString("yyyy/MM/dd"));
    xModCode = "POS";
    xServiceKey.clear();
    // The whole text has to be a number: "12abc" gives 0, not 12. Zero stands for an unknown
    // customer and hides the filters.
    const struct {
        const char* setting;   // null: no CustomerID key
        int id;
    } cases[] = {{nullptr, 0}, {"abc", 0}, {"12abc", 0}, {"1042", 1042}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "missing");
        env.writeSettings();
        if (c.setting)
            TIniFile(env.settingsPath()).WriteString("System", "CustomerID", c.setting);
        // No case expects -1, so reading 0 afterwards proves that the log-in set the number and
        // did not just leave it alone.
        xCustomerID = -1;
        ASSERT_TRUE(sli_LogIn("DEMO", "DEMO1", entry, "", "")) << xErrMessage.toStdString();
        EXPECT_EQ(xCustomerID, c.id);
        TfrmCMN100 f;
        f.show();
        EXPECT_EQ(f.btnMyNotes->isEnabled(), c.id != 0);
        EXPECT_EQ(f.grpFilters->isVisible(), c.id != 0);
        EXPECT_EQ(f.lblCustomer->text(), "Customer ID : " + QString::number(c.id));
    }
    xCustomerID = 0;
}

TEST_F(ReleaseNotes, ATicketShowsItsPictureOnlyWhenItHasOne)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Pictures of 100 bytes or less are treated as absent elsewhere, so the sample must be larger
    // to be a fair case.
    ASSERT_GT(png.size(), 100);
    env.common->exec("INSERT INTO vcModules (Suite, ModCode, ModName) VALUES ('CORVANE', 'POS', 'Point of Sale');"
                     "INSERT INTO vcSysUpgradeDet (Suite, ReleaseID, ModCode, TaskID, TaskType, Title, Notes, Images) "
                     "VALUES ('CORVANE', 42, 'POS', 'T-9', 'Fix', 'With picture', 'see the picture', decode('" +
                     QString::fromLatin1(png.toHex()) + "', 'hex'))");
    const struct {
        const char* task;
        bool picture;
    } cases[] = {{"T-9", true}, {"T-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        TfrmCMN100A f;
        // count returns the number a query yields; here that is the ticket's RecID, not a tally.
        // It has to be set before show, as the fields are checked straight after it.
        f.xRecID = env.common->count(QString("SELECT RecID FROM vcSysUpgradeDet WHERE TaskID = '") + c.task + "'");
        f.show();
        EXPECT_EQ(f.edTicket->text(), c.task);
        EXPECT_EQ(f.btnEnlarge->isVisible(), c.picture);
        if (c.picture) {
            EXPECT_EQ(f.memNotes->toPlainText(), "see the picture");
            EXPECT_EQ(f.cmbModule->currentText(), "POS - Point of Sale");
            TfrmCMN100B big;
            big.xRecID = f.xRecID;
            big.show();
            EXPECT_EQ(big.imgNote->pixmap().size(), QSize(40, 30));
        }
    }
}

TEST_F(ReleaseNotes, TheReleasePdfOpensInTheViewerWithItsZoomTrackBar)
{
    // A document of two pages, kept with release 50; release 41 has none.
    QByteArray pdf;
    {
        // The inner block matters: at its end the painter, the writer and the buffer are destroyed
        // in that order, which finishes the document. Only then does pdf hold the complete file.
        QBuffer out(&pdf);
        out.open(QIODevice::WriteOnly);
        QPdfWriter w(&out);
        QPainter p(&w);
        p.drawText(100, 100, "Release 50");
        w.newPage();
        p.drawText(100, 100, "Page two");
    }
    ASSERT_GT(pdf.size(), 100);
    env.common->exec("INSERT INTO vcSysUpgradeHdr (Suite, ReleaseID, Version, ReleaseDate, Download, PDFImage) VALUES "
                     " ('CORVANE', 50, '14.47.50', '2024/07/01', 'Y', decode('" + QString::fromLatin1(pdf.toHex()) +
                     "', 'hex'));"
                     "INSERT INTO vcSysUpgradeDet (Suite, ReleaseID, ModCode, TaskID, TaskType, Title, Notes) VALUES "
                     " ('CORVANE', 50, 'POS', 'T-50', 'New', 'With document', ''),"
                     " ('CORVANE', 41, 'POS', 'T-41', 'Fix', 'Without document', '')");
    TfrmCMN100 list;
    list.show();
    // T-50 and T-41 are listed, release 50 first. T-1 is not, because its release 42 has no local
    // header in this test.
    ASSERT_EQ(list.grdNotes->RecordCount(), 2);
    const struct {
        int row;
        const char* release;
        int pages;
    } cases[] = {{0, "50", 2}, {1, "41", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        list.grdNotes->SetCurrentSourceRow(c.row);
        ASSERT_EQ(list.grdNotes->SourceText(c.row, "ReleaseID"), c.release);
        // A stale value shows that the click replaces the stream even when the release has no PDF;
        // otherwise the viewer would open the previous document.
        xMemStream = "left over";
        env.dialogs.shown.clear();
        list.btnViewPDF->click();
        ASSERT_EQ(env.dialogs.count("QOR700"), 1) << "the viewer opens, also without a document";
        EXPECT_EQ(xMemStream, c.pages ? pdf : QByteArray());

        // The click's dialog was only answered by env.dialogs, so the test builds the viewer
        // itself. It picks up the document that the click left in xMemStream.
        TfrmQOR700 v;
        v.show();
        EXPECT_EQ(v.windowTitle(), "View PDF Document");
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(v.pdfViewer) << "the viewer comes from the PDF module";
        // Loading may finish after show, so qWait keeps events running until the viewer is ready,
        // for at most about five seconds. Without a document there is nothing to wait for.
        while (c.pages && !v.pdfViewer->Ready() && t.elapsed() < 5000)
            QTest::qWait(10);
        EXPECT_EQ(v.pdfViewer->PageCount(), c.pages);
        EXPECT_EQ(v.sZoom, 100);
        // One step in or out per move of the track bar, whatever its size.
        const struct {
            int position;
            double factor;
        } moves[] = {{120, 1.25}, {130, 1.5625}, {90, 1.25}, {90, 1.25}, {40, 1.0}};
        // The new position is compared with the last one kept in sZoom, starting at 100. 120 is
        // higher, so 1.0 becomes 1.25; 130 gives 1.5625; 90 is lower and divides back to 1.25. The
        // second 90 changes nothing, as a Qt slider does not signal an unchanged value, and 40
        // returns to 1.0.
        for (const auto& m : moves) {
            SCOPED_TRACE(m.position);
            v.tbZoom->setValue(m.position);
            EXPECT_DOUBLE_EQ(v.pdfViewer->ZoomFactor(), m.factor);
            EXPECT_EQ(v.sZoom, m.position);
        }
    }
    xMemStream.clear();
}

} // namespace
