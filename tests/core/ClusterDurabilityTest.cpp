// The private cluster script: a cluster that holds real data (the demo
// cluster of scripts/run) keeps fsync and synchronous commit on; only the
// throwaway test cluster may run without them.
#include "TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pqxx/pqxx>

namespace {

// Owns a cluster directory and the server running in it. The port is known only after start has
// succeeded, so show must come later.
struct Cluster {
    QString dir;
    QString port;

    bool run(const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(testdb::clusterScript(), args);
        // Gives false on a timeout of three minutes, a crash or a non-zero exit code alike.
        return p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    bool start(const QString& mode)
    {
        QStringList args{"start", dir};
        if (!mode.isEmpty())
            args << mode;
        if (!run(args))
            return false;
        QFile f(dir + "/port");
        if (!f.open(QIODevice::ReadOnly))
            return false;
        port = QString::fromLatin1(f.readAll()).trimmed();
        return true;
    }
    // Each call connects anew, so it reads the server as it runs after the latest restart. The
    // name goes into the statement as it is.
    QString show(const char* setting) const
    {
        pqxx::connection c(("host=127.0.0.1 user=postgres dbname=postgres port=" + port).toStdString());
        pqxx::nontransaction tx(c);
        return QString::fromStdString(tx.exec(std::string("SHOW ") + setting)[0][0].c_str());
    }
    ~Cluster()
    {
        // The server is stopped before its files are removed. This also happens when an assertion
        // ends the test early.
        run({"stop", dir});
        QDir(dir).removeRecursively();
    }
};

TEST(ClusterScript, OnlyTheThrowawayClusterRunsWithoutDurability)
{
    Cluster c;
    // The process number keeps test programs running at the same time apart.
    c.dir = QDir::tempPath() + QStringLiteral("/corvane-durability-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(c.dir);
    QFile::setPermissions(c.dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
    // The cases share one cluster and depend on their order: the third finds the throwaway server
    // still running, so start itself has to restart it.
    const struct {
        const char* mode;
        bool stopFirst;
        const char* expected;
    } cases[] = {
        {"", false, "on"},           // the demo cluster of scripts/run
        {"throwaway", true, "off"},  // the test run's own cluster
        {"", false, "on"},           // running without durability: restarted with it
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        if (k.stopFirst)
            ASSERT_TRUE(c.run({"stop", c.dir}));
        ASSERT_TRUE(c.start(QString::fromLatin1(k.mode)));
        EXPECT_EQ(c.show("fsync"), k.expected);
        EXPECT_EQ(c.show("synchronous_commit"), k.expected);
        EXPECT_EQ(c.show("full_page_writes"), k.expected);
    }
}

} // namespace
