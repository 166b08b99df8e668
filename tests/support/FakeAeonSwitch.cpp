/*
 * Answers TLS clients line by line from a worker thread and records what they sent. The
 * constructor makes the certificates, starts the thread and waits on a semaphore until run() has a
 * port or a failure; the destructor ends the event loop and joins. The request list and connection
 * count are shared under one mutex, while port and failure are set before the semaphore is
 * released.
 */
#include "FakeAeonSwitch.h"

#include "FakeSmsGateways.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>

#include <stdexcept>

namespace fakegw {

namespace {

// Throws with the tool's merged output when openssl cannot be started, crashes, takes over 60
// seconds or returns non-zero, so no later step runs on missing files.
void openssl(const QString& dir, const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("openssl " + args.join(' ') + " failed: " + QString::fromLocal8Bit(p.readAll()))
                                     .toStdString());
}

// A server certificate for 127.0.0.1 and localhost from an authority the
// clients do not trust.
struct OtherAuthority {
    QString cert, key;
};

// Made once per process, on the first call. The static folder keeps the files until the program
// ends; when a step throws, the result stays unset and the next call tries again.
const OtherAuthority& otherAuthority()
{
    static QTemporaryDir dir;
    static const OtherAuthority made = [] {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder for the other authority");
        const QString d = dir.path();
        const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
        openssl(d, QStringList{"req", "-x509", "-new"} + ec +
                       QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "3", "-sha256", "-subj",
                                   "/CN=Another Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                   "keyUsage=critical,keyCertSign,cRLSign"});
        openssl(d, QStringList{"req", "-new"} + ec +
                       QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=server"});
        // The request carries only a subject; the host names a client checks come in at signing,
        // from this file.
        QFile ext(d + "/server.ext");
        if (!ext.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the certificate extensions");
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
        ext.close();
        openssl(d, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                    "-out", "server.pem", "-days", "3", "-sha256", "-extfile", "server.ext"});
        return OtherAuthority{d + "/server.pem", d + "/server.key"};
    }();
    return made;
}

// A file that cannot be opened gives an empty array, hence a null certificate or key, which run()
// reports as a failure.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class FakeAeonSwitch::Thread : public QThread {
public:
    Thread(Handler handler, bool other) : m_handler(std::move(handler)), m_other(other) {}

    QSemaphore ready;
    quint16 port = 0;
    QString failure;
    mutable QMutex mutex;
    QList<QByteArray> requests;
    int connections = 0;

protected:
    void run() override
    {
        const QString certPath = m_other ? otherAuthority().cert : testCertificates().serverCert;
        const QString keyPath = m_other ? otherAuthority().key : testCertificates().serverKey;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(QSslCertificate(readAll(certPath), QSsl::Pem));
        conf.setPrivateKey(QSslKey(readAll(keyPath), QSsl::Ec, QSsl::Pem));
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);

        QHash<QTcpSocket*, QByteArray> buffers;   // outlives the server and its sockets
        QSslServer server;
        server.setSslConfiguration(conf);
        if (conf.privateKey().isNull() || conf.localCertificate().isNull())
            failure = QStringLiteral("test certificate or key not readable");
        else if (!server.listen(QHostAddress::LocalHost, 0))
            failure = server.errorString();
        port = server.serverPort();
        // The server is the context object because it lives in this thread; the Thread object
        // itself lives in the one that created it.
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&] {
            while (server.hasPendingConnections()) {
                QTcpSocket* socket = server.nextPendingConnection();
                {
                    QMutexLocker lock(&mutex);
                    ++connections;
                }
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                    QByteArray& buffer = buffers[socket];
                    buffer += socket->readAll();
                    // One read may hold several lines or part of one: from "AB\r\nCD" the handler
                    // gets "AB", and "CD" stays in the buffer until its line end arrives.
                    for (qsizetype end = buffer.indexOf('\n'); end >= 0; end = buffer.indexOf('\n')) {
                        QByteArray line = buffer.left(end);
                        buffer.remove(0, end + 1);
                        if (line.endsWith('\r'))
                            line.chop(1);
                        {
                            // Recorded before the reply, so a client that has its answer finds the
                            // request in requests(). The lock ends before the handler runs, which
                            // may take long or call requests() itself.
                            QMutexLocker lock(&mutex);
                            requests << line;
                        }
                        const AeonReply reply = m_handler(line);
                        if (!reply.hold)
                            socket->write(reply.line + "\n");
                    }
                });
                // The socket is still emitting this signal, so it is deleted later, from the event
                // loop. An unfinished line is dropped with its buffer.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [&, socket] {
                    buffers.remove(socket);
                    socket->deleteLater();
                });
            }
        });
        // Released on failure too, or the constructor would wait for ever. A client may connect
        // before exec() runs, as the socket is already listening.
        ready.release();
        if (failure.isEmpty())
            exec();
    }

private:
    Handler m_handler;
    bool m_other;
};

FakeAeonSwitch::FakeAeonSwitch(Handler handler, bool otherAuthorityCertificate)
    : m_thread(std::make_unique<Thread>(std::move(handler), otherAuthorityCertificate))
{
    testCertificates();   // made before the thread needs them
    // A throw here reaches the test; out of run() it would end the program.
    if (otherAuthorityCertificate)
        otherAuthority();
    m_thread->start();
    m_thread->ready.acquire();
    if (!m_thread->failure.isEmpty()) {
        // The destructor does not run after a throwing constructor, and destroying a QThread that
        // still runs aborts the program.
        m_thread->wait();
        throw std::runtime_error(("fake switch: " + m_thread->failure).toStdString());
    }
}

FakeAeonSwitch::~FakeAeonSwitch()
{
    // A handler in progress finishes first, so one that never returns would block the wait below.
    m_thread->quit();
    m_thread->wait();
}

quint16 FakeAeonSwitch::port() const { return m_thread->port; }

QList<QByteArray> FakeAeonSwitch::requests() const
{
    QMutexLocker lock(&m_thread->mutex);
    return m_thread->requests;
}

int FakeAeonSwitch::connections() const
{
    QMutexLocker lock(&m_thread->mutex);
    return m_thread->connections;
}

} // namespace fakegw
