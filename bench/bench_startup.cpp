// The time from starting qorPOS to a logged-in main window: the program is
// started with the demo user on the command line (silent log-in) against
// fresh demo databases, and ends as soon as its start-up sequence has run.
// Prints the median and the spread over a number of runs, and the shared
// libraries the program loaded (one more run, not timed, with the dynamic
// loader's record).
#include "TestEnv.h"
#include "TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    TestEnv::Options o;
    o.connect = false;
    TestEnv env(o);
    const QString entry = QString::number(env.loadDemo());

    QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
    penv.insert("CORVANE_QUIT_AFTER_STARTUP", "1");
    penv.insert("QT_QPA_PLATFORM", "offscreen");

    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessEnvironment(penv);
        QElapsedTimer t;
        t.start();
        p.start(tst_QorPOSProgram(), {"DEMO", "DEMO1", entry});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "qorPOS did not log in (exit %d): %s\n", p.exitCode(),
                         p.readAllStandardError().constData());
            return 1;
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("qorPOS start to logged-in main window, %d runs\n", runs);
    std::printf("  median %8.1f ms   fastest %8.1f ms   slowest %8.1f ms\n", ms[ms.size() / 2], ms.front(), ms.back());

    QTemporaryDir ld;
    penv.insert("LD_DEBUG", "files");
    penv.insert("LD_DEBUG_OUTPUT", ld.filePath("ld"));
    QProcess p;
    p.setProcessEnvironment(penv);
    p.start(tst_QorPOSProgram(), {"DEMO", "DEMO1", entry});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return 1;
    QSet<QString> loaded;
    static const QRegularExpression fileLine(QStringLiteral("file=(\\S+)\\s+\\[\\d+\\];"));
    for (const QString& name : QDir(ld.path()).entryList(QDir::Files)) {
        QFile f(ld.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (auto it = fileLine.globalMatch(QString::fromLocal8Bit(f.readAll())); it.hasNext();)
            loaded << QFileInfo(it.next().captured(1)).fileName();
    }
    std::printf("  shared libraries loaded up to the logged-in main window: %d\n", int(loaded.size()));
    return 0;
}
