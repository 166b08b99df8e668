/*
 * Runs a Python server script as a child process for the lifetime of the object and learns its
 * port from what the script prints. A failed start does not throw: it leaves its reason in
 * m_failure, and the destructor copes with a child that never ran.
 */
#include "FakeFtpsServer.h"

#include "FakeSmsGateways.h"
#include "TestPaths.h"

#include <QDeadlineTimer>

namespace fakegw {

namespace {
// Debian's interpreter: the first python3 on the path may be another one,
// without the Debian packages.
const QString kPython = QStringLiteral("/usr/bin/python3");
}

FakeFtpsServer::FakeFtpsServer(const QString& root, const QString& user, const QString& password)
{
    const TestCertificates& c = testCertificates();
    // Kept apart so that error output cannot mix with the port number.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(kPython, {tst_SourcePath(QStringLiteral("tests/support/fake_ftps_server.py")), c.serverCert,
                              c.serverKey, root, user, password});
    if (!m_process.waitForStarted(10000)) {
        m_failure = kPython + QStringLiteral(": ") + m_process.errorString();
        return;
    }
    // The port may arrive in pieces, so output is gathered until a newline, the deadline or the
    // child's end; "40021\n" is trimmed and gives 40021.
    const QDeadlineTimer deadline(20000);
    QByteArray out;
    while (!out.contains('\n') && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        out += m_process.readAllStandardOutput();
    }
    bool ok = false;
    m_port = quint16(out.trimmed().toUInt(&ok));
    if (!ok || m_port == 0)
        m_failure = QStringLiteral("the fake FTP server gave no port: ") + QString::fromLocal8Bit(out) +
                    QString::fromLocal8Bit(m_process.readAllStandardError());
}

FakeFtpsServer::~FakeFtpsServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();   // by its process id
        // A child that ignores the polite request for 5 seconds is killed, so none outlives the
        // test.
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

} // namespace fakegw
