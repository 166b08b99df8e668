// A slip through a real print server: a private cupsd (unprivileged, its own
// server root in a temporary folder, a loopback port, file devices allowed)
// with a raw queue that writes to a file. The file must hold the slip's
// exact bytes. Skipped, saying why, where cupsd is not installed.
#include "SysSlipWriter.h"
#include "slips/SysPrtSlip01.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Runs a real CUPS server as a child process under an ordinary user and checks that a slip given
// to sw_SendSlip comes out in a file unchanged. The helpers write the configuration, hand the
// folder to the server's user, pick a port and build a small sale. The order matters: folders,
// configuration, ownership, server start, wait for the port, send, wait for the output.
// CUPS_SERVER belongs to the whole process, so it points at the private server around a send and
// then gets its old value back.
const char* k_cupsd = "/usr/sbin/cupsd";

// The count is of encoded bytes, not characters: an accented letter is one QChar but two bytes in
// UTF-8.
bool writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
}

void chownTree(const QString& path, uid_t uid, gid_t gid)
{
    if (::chown(QFile::encodeName(path).constData(), uid, gid) != 0)
        return;
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink())
        return;
    for (const QFileInfo& e : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        chownTree(e.absoluteFilePath(), uid, gid);
}

// Port 0 lets the system choose an unused one. The socket closes when s goes out of scope, which
// leaves the number for cupsd to listen on; 0 means that none was had.
int freePort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

TSlip1 smallSlip()
{
    TSlip1 s;
    s.SlipName = "Corvane Family Market";
    s.CORegNo = "2001/012345/07";
    s.COVatNo = "4000111222";
    s.TxDesc = "Cash Sale";
    s.DefAccount = "CASH";
    s.Header.TxTp = "POSCSH";
    s.Header.Account = "CASH";
    s.Header.DocNo = "3012345";
    s.Header.TotalIncl = 33.98;
    TSlip1Line l;
    l.Description1 = QString::fromUtf8("Crème Bread");
    l.StockCode = "1001";
    l.Quantity = 2;
    l.Price = 16.99;
    l.LineTotalIncl = 33.98;
    s.Lines << l;
    s.PrintDate = "2026/03/14";
    s.PrintTime = "10:16:05";
    return s;
}

} // namespace

TEST(CupsRaw, SlipReachesAPrivateServersFileQueueByteForByte)
{
    if (!QFileInfo(QString::fromLatin1(k_cupsd)).isExecutable())
        GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon): no private print server to send to";

    // Declared before the server process and its stopper: locals are destroyed in reverse order,
    // so the folder goes only after the server has been stopped.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd", "ssl", "bin/filter"})
        ASSERT_TRUE(QDir(root).mkpath(sub));
    // The server's programs: its own helpers and backends, and one filter
    // that copies the job unchanged. A queue without any filter sends a raw
    // job to a file device without starting a process, and so writes nothing.
    for (const char* sub : {"daemon", "backend"})
        ASSERT_TRUE(QFile::link(QStringLiteral("/usr/lib/cups/") + sub, root + "/bin/" + sub));
    const QString filter = root + "/bin/filter/slipcopy";
    // A CUPS filter gets the job's file name as its sixth argument, or the job on standard input
    // when there is none; the script handles both. With exec, cat's exit status is the filter's.
    ASSERT_TRUE(writeFile(filter, "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n"));
    QFile::setPermissions(filter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString out = root + "/slips.out";

    // The server runs as an unprivileged user: ourselves, or nobody when the
    // tests run as root.
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    if (uid == 0) {
        const passwd* pw = ::getpwnam("nobody");
        ASSERT_NE(pw, nullptr);
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    const passwd* pw = ::getpwuid(uid);
    const group* gr = ::getgrgid(gid);
    ASSERT_NE(pw, nullptr);
    ASSERT_NE(gr, nullptr);
    // Copied into QStrings at once, because the records belong to the C library and a later
    // look-up may overwrite them.
    const QString user = QString::fromLocal8Bit(pw->pw_name), grp = QString::fromLocal8Bit(gr->gr_name);

    const int port = freePort();
    ASSERT_GT(port, 0);
    // CUPS refuses file: devices unless FileDevice is on. The three-argument arg fills every %1,
    // %2 and %3 in one pass, so a percent sign inside the path is not taken for a placeholder.
    ASSERT_TRUE(writeFile(root + "/cups-files.conf",
                          QStringLiteral("FileDevice Yes\nServerRoot %1\nServerBin %1/bin\nDataDir /usr/share/cups\n"
                                         "RequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                                         "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\nServerKeychain %1/ssl\n"
                                         "User %2\nGroup %3\nSystemGroup %3\n")
                              .arg(root, user, grp)));
    ASSERT_TRUE(writeFile(root + "/cupsd.conf",
                          QStringLiteral("Listen 127.0.0.1:%1\nLogLevel info\nBrowsing No\nWebInterface No\n"
                                         "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
                                         "  </Limit>\n</Policy>\n")
                              .arg(port)));
    // A raw queue: no driver, the bytes go to the file unchanged.
    ASSERT_TRUE(writeFile(root + "/printers.conf",
                          QStringLiteral("<DefaultPrinter slips>\nInfo Slip printer\nDeviceURI file://%1\nState Idle\n"
                                         "Accepting Yes\nShared No\n</DefaultPrinter>\n")
                              .arg(out)));
    // cupsd finds a queue's PPD by name, so slips.ppd belongs to the queue slips. Its cupsFilter
    // line sends raw jobs through slipcopy; the page entries complete the description and do not
    // touch the job's bytes.
    ASSERT_TRUE(writeFile(root + "/ppd/slips.ppd",
                          "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                          "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"SLIPS.PPD\"\n"
                          "*Manufacturer: \"Test\"\n*Product: \"(Slip)\"\n*ModelName: \"Slip copy\"\n"
                          "*ShortNickName: \"Slip copy\"\n*NickName: \"Slip copy\"\n*PSVersion: \"(3010.000) 0\"\n"
                          "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n"
                          "*Throughput: \"1\"\n*cupsFilter: \"application/vnd.cups-raw 0 slipcopy\"\n"
                          "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Slip\n*PageSize Slip: \"\"\n"
                          "*CloseUI: *PageSize\n*DefaultImageableArea: Slip\n*ImageableArea Slip: \"0 0 204 800\"\n"
                          "*DefaultPaperDimension: Slip\n*PaperDimension Slip: \"204 800\"\n"));
    // Done once all the files are written, since a file made later would keep its first owner. The
    // server must be able to write its spool, cache, state and log folders.
    chownTree(root, uid, gid);

    QProcess cupsd;
    QStringList args{"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"};
    if (::getuid() == 0) {
        // cupsd's path goes in front of its own arguments, then setpriv's options in front of
        // that. setpriv changes the ids and executes cupsd in the same process, so stopping the
        // QProcess stops the server itself.
        args.prepend(QString::fromLatin1(k_cupsd));
        args = QStringList{"--reuid=" + QString::number(uid), "--regid=" + QString::number(gid), "--clear-groups"} + args;
        cupsd.start("setpriv", args);
    } else {
        cupsd.start(QString::fromLatin1(k_cupsd), args);
    }
    ASSERT_TRUE(cupsd.waitForStarted(5000));
    // Ends the server on every way out of the test, including the return of a failed ASSERT. It
    // asks first and kills only after five seconds without an exit.
    struct Stop {
        QProcess& p;
        ~Stop()
        {
            p.terminate();
            if (!p.waitForFinished(5000)) {
                p.kill();
                p.waitForFinished(2000);
            }
        }
    } stop{cupsd};

    // Bounded wait for the server to listen.
    QElapsedTimer t;
    t.start();
    bool listening = false;
    // A started process is not yet a listening one. The loop also ends when cupsd has exited, so a
    // bad configuration fails without using up the ten seconds.
    while (!listening && t.elapsed() < 10000 && cupsd.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        listening = probe.waitForConnected(200);
        if (!listening)
            QThread::msleep(100);
    }
    QFile log(root + "/log/error_log");
    const auto serverLog = [&] { return log.open(QIODevice::ReadOnly) ? log.readAll().right(8000).toStdString() : std::string(); };
    ASSERT_TRUE(listening) << "cupsd did not start: " << serverLog();

    const QByteArray previous = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(port));
    const QByteArray slip = sps1_Layout(smallSlip());
    QString reason;
    const bool sent = sw_SendSlip(slip, "slips", "RawPrint", &reason);
    // A null array means the variable was not set, an empty one that it was set to nothing; each
    // state is restored. This comes before the ASSERT, which would leave the test with the private
    // address still in place.
    if (previous.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", previous);
    ASSERT_TRUE(sent) << reason.toStdString() << "\n" << serverLog();

    QByteArray printed;
    t.restart();
    // A successful send only queues the job; the server writes the file later. The whole file is
    // read afresh each round, and >= lets surplus bytes end the wait too, so that the size check
    // then reports them.
    while (t.elapsed() < 20000) {
        QFile f(out);
        if (f.open(QIODevice::ReadOnly))
            printed = f.readAll();
        if (printed.size() >= slip.size())
            break;
        QThread::msleep(100);
    }
    EXPECT_EQ(printed.size(), slip.size()) << serverLog();
    EXPECT_TRUE(printed == slip);

    // A queue the server does not have: the reason comes back.
    qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(port));
    EXPECT_FALSE(sw_SendSlip(slip, "no-such-queue", "RawPrint", &reason));
    EXPECT_FALSE(reason.isEmpty());
    if (previous.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", previous);
}
