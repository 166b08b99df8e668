// The libraries of one screen or one device are not loaded when the program
// starts: qorPOS is started with the demo user on the command line, logs in,
// and ends once its start-up has run; the dynamic loader's own record of that
// process names every library it loaded.
#include "TestEnv.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(StartupLibraries, TheLoggedInMainWindowLoadsNoLibraryOfTheModules)
{
    TestEnv::Options o;
    o.connect = false;
    TestEnv env(o);
    const QString entry = QString::number(env.loadDemo());
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());

    QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
    penv.insert("CORVANE_QUIT_AFTER_STARTUP", "1");
    penv.insert("QT_QPA_PLATFORM", "offscreen");
    penv.insert("LD_DEBUG", "files");
    penv.insert("LD_DEBUG_OUTPUT", out.filePath("ld"));
    QProcess p;
    p.setProcessEnvironment(penv);
    p.start(tst_QorPOSProgram(), {"DEMO", "DEMO1", entry});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << "qorPOS did not log in: " << p.readAllStandardError().toStdString();

    // One record per process: "file=<library> [0];  needed by ..." and
    // "file=<library> [0];  dynamically loaded by ...".
    QSet<QString> loaded;
    static const QRegularExpression fileLine(QStringLiteral("file=(\\S+)\\s+\\[\\d+\\];"));
    for (const QString& name : QDir(out.path()).entryList(QDir::Files)) {
        QFile f(out.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLocal8Bit(f.readAll());
        for (auto it = fileLine.globalMatch(text); it.hasNext();)
            loaded << QFileInfo(it.next().captured(1)).fileName();
    }
    ASSERT_TRUE(loaded.contains("libQt6Widgets.so.6")) << "the loader's record was read";
    ASSERT_TRUE(loaded.contains("libpq.so.5"));
    for (const char* lib : {"libfprint-2.so.2", "libgusb.so.2", "libcups.so.2", "libQt6Pdf.so.6",
                            "libQt6PdfWidgets.so.6", "libcorvane_fprint.so", "libcorvane_cups.so",
                            "libcorvane_pdfview.so"}) {
        SCOPED_TRACE(lib);
        EXPECT_FALSE(loaded.contains(QString::fromLatin1(lib)));
    }
}

} // namespace
