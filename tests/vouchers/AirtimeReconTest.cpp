// The reconciliation file check: the listing parser, the version and size
// texts, and the download screen against a fake FTP server with explicit
// TLS.
#include "FakeFtpsServer.h"
#include "SmsTestSupport.h"
#include "SysGrid.h"
#include "SysAirtime.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysVchScreens.h"
#include "forms/POS940.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// A line holds facts ending in semicolons, then a space and the name. The names of the facts and
// of the file are matched without regard to case, and a fact the parser has no use for, such as
// perm, is skipped.
TEST(ReconListing, LinesAreReadAsFactsAndAName)
{
    const struct {
        const char* line;
        // Valid needs both facts and a name. A Unix-style listing line has no facts, and
        // "type=file;size=5;" has no name, so both are rejected and their other fields stay unset.
        bool valid;
        // Stricter than valid: the whole name must fit, with a version of digits and dots, so
        // "10a" and a trailing ".bak" fail. A directory with a fitting name is refused, while a
        // line without a type is accepted.
        bool update;
        const char* version;
        // A size that is missing, negative or not a number reads as 0 and does not make the line
        // invalid.
        qint64 size;
        // Kept as the server sent it, with any fraction of a second; rcn_ModifyText turns it into
        // readable text.
        const char* modify;
        const char* type;
    } cases[] = {
        {"type=file;size=2048000;modify=20240105143000;perm=r; qorupd_105.rar", true, true, "105", 2048000,
         "20240105143000", "file"},
        {"type=file;modify=20240105143000; qorupd_7.rar", true, true, "7", 0, "20240105143000", "file"},
        {"type=file;size=10;modify=20240105143000.250; qorupd_1.5.10.rar\r\n", true, true, "1.5.10", 10,
         "20240105143000.250", "file"},
        {"Type=File;Size=12;Modify=20240101000000; QORUPD_3.RAR", true, true, "3", 12, "20240101000000", "file"},
        {"size=12; qorupd_4.rar", true, true, "4", 12, "", ""},
        {"type=file;size=abc; qorupd_8.rar", true, true, "8", 0, "", "file"},
        {"type=file;size=-5; qorupd_8.rar", true, true, "8", 0, "", "file"},
        {"type=dir;modify=20240105143000; qorupd_99.rar", true, false, "", 0, "20240105143000", "dir"},
        {"type=cdir;modify=20240105143000; .", true, false, "", 0, "20240105143000", "cdir"},
        {"type=file;size=5; qorupd_.rar", true, false, "", 5, "", "file"},
        {"type=file;size=5; qorupd_10a.rar", true, false, "", 5, "", "file"},
        {"type=file;size=5; qorupd_10.rar.bak", true, false, "", 5, "", "file"},
        {"type=file;size=5; notes.txt", true, false, "", 5, "", "file"},
        {"type=file;size=5; qorupd 2.rar", true, false, "", 5, "", "file"},
        {"-rw-r--r-- 1 ftp ftp 2048000 Jan 05 14:30 qorupd_105.rar", false, false, "", 0, "", ""},
        {"total 3", false, false, "", 0, "", ""},
        {"garbage", false, false, "", 0, "", ""},
        {"type=file;size=5;", false, false, "", 0, "", ""},
        {"", false, false, "", 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TReconListing l = rcn_ParseListingLine(QString::fromLatin1(c.line));
        EXPECT_EQ(l.Valid, c.valid);
        EXPECT_EQ(l.UpdateFile, c.update);
        EXPECT_EQ(l.Version, c.version);
        EXPECT_EQ(l.Size, c.size);
        EXPECT_EQ(l.Modify, c.modify);
        EXPECT_EQ(l.Type, c.type);
    }
}

TEST(ReconListing, VersionsCompareNumberByNumber)
{
    // Compared as text, "9" would come after "10" and "1.5.9" after "1.5.10", so the parts have to
    // be compared as numbers. A missing part counts as 0: "10.0" is not newer than "10", but
    // "2.0.1" is newer than "2".
    const struct {
        const char* version;
        const char* last;
        bool newer;
    } cases[] = {
        {"105", "10", true},     {"9", "10", false},       {"10", "9", true},       {"10", "10", false},
        {"1.5.10", "1.5.9", true}, {"1.5.9", "1.5.10", false}, {"10.0", "10", false}, {"1", "", true},
        {"2.0.1", "2", true},
    };
    for (const auto& c : cases) {
        // One operand has to be a std::string, because two C strings cannot be joined with +.
        SCOPED_TRACE(std::string(c.version) + " vs " + c.last);
        EXPECT_EQ(rcn_IsNewer(c.version, c.last), c.newer);
    }
}

TEST(ReconListing, SizeAndDateTexts)
{
    // The unit is 1024 times 1000 bytes, so 2048000 gives 2.00 and 1536000000 gives 1 500.00 with
    // a space between the thousands. A half goes to the even digit: 5120 bytes are 0.005 and show
    // 0.00, while 15360 are 0.015 and show 0.02.
    const struct {
        qint64 bytes;
        const char* text;
    } sizes[] = {{2048000, "2.00  M"}, {0, "0.00  M"}, {1023999, "1.00  M"}, {5120, "0.00  M"}, {15360, "0.02  M"},
                 {1536000000, "1 500.00  M"}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(rcn_SizeText(c.bytes), c.text);
    }
    // The fraction of a second is dropped. A stamp with too few digits, such as ten instead of
    // fourteen, gives no text rather than a partial date.
    const struct {
        const char* modify;
        const char* text;
    } dates[] = {{"20240105143000", "2024/01/05 [14:30:00]"},
                 {"20240105143000.123", "2024/01/05 [14:30:00]"},
                 {"2024010514", ""},
                 {"", ""}};
    for (const auto& c : dates) {
        SCOPED_TRACE(c.modify);
        EXPECT_EQ(rcn_ModifyText(c.modify), c.text);
    }
}

const QString kUser = QStringLiteral("recon");
// The semicolon and the hash sign can start a comment in an INI file, so reading this value back
// whole shows that the settings keep such characters.
const QString kPassword = QStringLiteral("Pa55;w0rd#Recon!");

// Serves a temporary folder through a local FTP server. The tests drive the form's handlers
// directly and look at its widgets and at the recorded dialogs.
class ReconDownload : public ::testing::Test {
protected:
    static void makeFile(const QString& path, qint64 size)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing an empty file gives it the wanted length without writing any content; the
        // checks need just the size, name and time.
        ASSERT_TRUE(f.resize(size));
        // The time is given in UTC, so the listing reads 20240105143000 whatever time zone the
        // machine is in. The file must still be open for this call.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 1, 5), QTime(14, 30, 0), Qt::UTC),
                                  QFileDevice::FileModificationTime));
    }
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The versions 9, 10 and 105 sort differently as text and as numbers, so a comparison by
        // text would offer the wrong files.
        makeFile(root.filePath("qorupd_9.rar"), 1000);
        makeFile(root.filePath("qorupd_10.rar"), 512000);
        makeFile(root.filePath("qorupd_105.rar"), 2048000);
        makeFile(root.filePath("readme.txt"), 10);
        ASSERT_TRUE(QDir(root.path()).mkdir("archive"));
        // Newer than the files in the root folder, so it would be offered there if the check went
        // down into subfolders.
        makeFile(root.filePath("archive/qorupd_200.rar"), 3072000);
        server = std::make_unique<fakegw::FakeFtpsServer>(root.path(), kUser, kPassword);
        // A server that did not start stops the set-up here with its own reason, instead of a
        // puzzling connection error later.
        ASSERT_TRUE(server->failure().isEmpty()) << server->failure().toStdString();
        // The settings hold no port, which is why open() has to enter the server's port on the
        // form.
        env.writeSettings(QString("[AirTimeRecon]\nFTPHost=127.0.0.1\nFTPUser=%1\nFTPPassword=%2\n").arg(kUser, kPassword));
    }
    // Opens the screen on the fake server's port with a last version.
    void open(TfrmPOS940A& f, const QString& lastVersion)
    {
        // FormShow fills the fields from the settings and defaults, so it must run before the port
        // and version are entered, or it would replace them.
        f.FormShow();
        f.edPort->setText(QString::number(server->port()));
        f.edLastVersion->setText(lastVersion);
    }
    // A cell without an item counts as empty text. The rows are sorted, because the order in which
    // the server lists files is not part of what is tested; as text, 10 comes before 105 and 105
    // before 9.
    static QStringList rows(const QTableWidget* g)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->columnCount(); ++c)
                cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
            out << cells.join('|');
        }
        out.sort();
        return out;
    }

    TestEnv env;
    TestSession session;
    smstest::TrustTestAuthority trust;
    // Declared before the server, so the server is destroyed first and never serves a folder that
    // has been removed.
    QTemporaryDir root;
    std::unique_ptr<fakegw::FakeFtpsServer> server;
};

TEST_F(ReconDownload, TheScreenOpensWithTheInstallationsSettings)
{
    TfrmPOS940A f;
    f.FormShow();
    EXPECT_EQ(f.edHost->text(), "127.0.0.1");
    EXPECT_EQ(f.edUser->text(), kUser);
    EXPECT_EQ(f.edPassword->text(), kPassword);
    EXPECT_EQ(f.edPassword->echoMode(), QLineEdit::Password);
    // The default port, as the settings give none. The folder checked next is a single backslash,
    // doubled here for C++.
    EXPECT_EQ(f.edPort->text(), "22");
    EXPECT_EQ(f.edFolder->text(), "\\");
    EXPECT_EQ(f.pgcMain->currentWidget(), f.tabSystem);
    // The form is never shown in this test, so isVisible would be false for all its widgets;
    // isHidden tells whether a widget was hidden explicitly.
    EXPECT_TRUE(f.lblUpToDate->isHidden());
    EXPECT_TRUE(f.btnBeginUpgrade->isHidden());
    EXPECT_TRUE(f.btnDisconnect->isHidden());
}

TEST_F(ReconDownload, OffersTheFilesNewerThanTheLastVersion)
{
    TfrmPOS940A f;
    open(f, "10");
    f.btnCheckClick();
    ASSERT_TRUE(env.dialogs.shown.isEmpty()) << env.dialogs.last().field("xMessage").toStdString();
    // Against version 10 just 105 is newer. The columns are name, size text, version and readable
    // date.
    EXPECT_EQ(rows(f.grdDownload), QStringList{"qorupd_105.rar|2.00  M|105|2024/01/05 [14:30:00]"});
    // This grid holds the update files whatever their version, with size and time as raw values;
    // the text file and the folder are left out.
    EXPECT_EQ(rows(f.grdFiles), (QStringList{"qorupd_10.rar|10|512000|20240105143000",
                                             "qorupd_105.rar|105|2048000|20240105143000",
                                             "qorupd_9.rar|9|1000|20240105143000"}));
    // Three archives, the text file and the folder make five. A server may list more entries, such
    // as the folder itself, so this is a lower limit.
    EXPECT_GE(f.lstListing->count(), 5);   // every listed line, the folder and the text file included
    EXPECT_EQ(f.pgcMain->currentWidget(), f.tabUpgrades);
    EXPECT_FALSE(f.btnBeginUpgrade->isHidden());
    EXPECT_FALSE(f.btnDisconnect->isHidden());
    EXPECT_TRUE(f.btnCheck->isHidden());
    // With files on offer the connection stays open, and the screen cannot be closed until the
    // user disconnects.
    EXPECT_FALSE(f.btnClose->isEnabled());
    EXPECT_TRUE(f.Ftp.Connected());

    f.btnDisconnectClick();
    EXPECT_FALSE(f.Ftp.Connected());
    EXPECT_TRUE(f.btnClose->isEnabled());
}

TEST_F(ReconDownload, WhatIsOfferedFollowsTheLastVersionAndTheFolder)
{
    // 105.0.1 counts as newer than 105, so nothing is offered for it. The archive folder is found
    // with the backslash in front as well as behind, and there 200 is newer than 105.
    const struct {
        const char* last;
        const char* folder;
        QStringList offered;   // versions
    } cases[] = {
        {"", "\\", {"10", "105", "9"}},
        {"9", "\\", {"10", "105"}},
        {"105", "\\", {}},
        {"105.0.1", "\\", {}},
        {"105", "\\archive", {"200"}},
        {"105", "archive\\", {"200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.last) + " in " + c.folder);
        TfrmPOS940A f;
        open(f, c.last);
        f.edFolder->setText(c.folder);
        f.btnCheckClick();
        ASSERT_TRUE(env.dialogs.shown.isEmpty()) << env.dialogs.last().field("xMessage").toStdString();
        QStringList versions;
        for (int r = 0; r < f.grdDownload->rowCount(); ++r)
            versions << f.grdDownload->item(r, 2)->text();
        // Sorted as text, so the expected lists must be written in that order: 10, 105, 9.
        versions.sort();
        EXPECT_EQ(versions, c.offered);
        // The up-to-date label shows exactly when nothing is offered. In that case the check also
        // disconnects by itself and leaves the Close button usable.
        EXPECT_EQ(f.lblUpToDate->isHidden(), !c.offered.isEmpty());
        if (c.offered.isEmpty()) {
            EXPECT_EQ(f.lblUpToDate->text(), "Your Software is Up To Date");
            EXPECT_FALSE(f.Ftp.Connected());
            EXPECT_TRUE(f.btnClose->isEnabled());
        }
    }
}

TEST_F(ReconDownload, AFailedCheckShowsTheClientsErrorAndLeavesTheScreen)
{
    const struct {
        const char* name;
        std::function<void(TfrmPOS940A&)> breakIt;
        const char* error;   // part of the text shown
    } cases[] = {
        {"wrong password", [](TfrmPOS940A& f) { f.edPassword->setText("wrong"); }, "530"},
        {"certificate of an authority not trusted",
         [](TfrmPOS940A&) { THttpTransport::SetCAFile(QString()); },
         "certificate"},
        {"no such folder", [](TfrmPOS940A& f) { f.edFolder->setText("\\missing"); }, ""},
        {"nothing listening", [](TfrmPOS940A& f) { f.edPort->setText("1"); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmPOS940A f;
        open(f, "10");
        // With one line in place beforehand, the count of 1 after the failure shows that the list
        // was neither emptied nor lengthened.
        f.lstListing->addItem("earlier line");
        // Runs after open(), which would otherwise overwrite the broken password or port with
        // working values.
        c.breakIt(f);
        // The environment is shared by all the cases, so earlier dialogs are dropped and the count
        // below covers this check alone.
        env.dialogs.shown.clear();
        f.btnCheckClick();
        // The certificate authority setting is static and one case clears it. It is restored
        // before the assertions, because a failing ASSERT leaves the test and would keep the
        // setting cleared for later ones.
        THttpTransport::SetCAFile(fakegw::testCertificates().caFile);
        ASSERT_EQ(env.dialogs.shown.size(), 1);
        // All fields of the dialog are joined, so the password is searched for in each of them and
        // not just in the message.
        const QString shown = env.dialogs.last().Fields.values().join('\n');
        EXPECT_TRUE(shown.contains(c.error)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(kPassword)) << shown.toStdString();
        EXPECT_FALSE(f.Ftp.Connected());
        EXPECT_EQ(f.lstListing->count(), 1);
        EXPECT_EQ(f.grdDownload->rowCount(), 0);
        EXPECT_EQ(f.pgcMain->currentWidget(), f.tabSystem);
        EXPECT_TRUE(f.btnClose->isEnabled());
    }
}

} // namespace

namespace {

TEST(ReconBatches, TheListShowsTheBranchsBatchesNewestFirstAndOpensTheCheck)
{
    TestEnv env;
    TestSession session;
    env.common->pinBusinessDate("2024/05/10");
    // The last two rows differ from the session in branch or in company, so the list has to filter
    // on both.
    env.company->exec("INSERT INTO POSAirtimeReconHdr (CO, Branch, Status, BatchNo, BatchDate, BatchValue, BatchLines, "
                      "FileName) VALUES "
                      " ('01', '01', 'C', 7, '2024/05/01', 1250.5, 12, 'recon_7.csv'),"
                      " ('01', '01', 'O', 12, '2024/05/09', 99, 1, 'recon_12.csv'),"
                      " ('01', '02', 'O', 30, '2024/05/09', 5, 1, 'other branch'),"
                      " ('02', '01', 'O', 40, '2024/05/09', 5, 1, 'other company')");
    TfrmPOS940 list;
    list.show();
    QStringList shown;
    for (int r = 0; r < list.grdBatches->RecordCount(); ++r)
        shown << list.grdBatches->SourceText(r, "BatchNo") + "|" + list.grdBatches->SourceText(r, "FileName");
    EXPECT_EQ(shown, (QStringList{"12|recon_12.csv", "7|recon_7.csv"}));

    // "New Voucher" opens the check and reads the batches again after it.
    env.company->exec("INSERT INTO POSAirtimeReconHdr (CO, Branch, BatchNo) VALUES ('01', '01', 13)");
    list.NewVoucher();
    // The check is recorded as a dialog and not run, so this test needs no FTP server.
    ASSERT_EQ(env.dialogs.count("POS940A"), 1);
    EXPECT_EQ(list.grdBatches->RecordCount(), 3);
    EXPECT_EQ(list.grdBatches->SourceText(0, "BatchNo"), "13");
}

TEST(AirtimeScreens, AreRegisteredWithTheLauncherAndTheDialogSeam)
{
    // Has to run before the queries below, which ask what has been registered.
    vch_RegisterScreens();
    for (const char* code : {"POS120", "POS940"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(scr_Registered(code));
    }
    // The list screens open these two by name through the dialog layer, so a missing registration
    // would leave their buttons without an editor or a check to show.
    for (const char* kind : {"POS120A", "POS940A"}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(dlg_CanShow(kind));
    }
}

} // namespace
