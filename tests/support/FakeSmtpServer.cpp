/*
 * Speaks the server side of SMTP on a thread of its own, with blocking socket calls instead of an
 * event loop. Accepted connections wait as descriptors in a list and are served one after another,
 * each by a session that reads a command line, answers it and fills an SmtpMail. A finished mail
 * is copied under the mutex into the list that the test reads. The stop flag is checked between
 * the short waits, which is how the destructor ends the thread.
 */
#include "FakeSmtpServer.h"

#include "FakeSmsGateways.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

#include <atomic>

namespace fakegw {

namespace {

// Keeps the bare descriptor instead of letting QTcpServer build a QTcpSocket, because session()
// needs a QSslSocket to be able to switch to TLS.
class DescriptorServer : public QTcpServer {
public:
    QList<qintptr> pending;
protected:
    void incomingConnection(qintptr handle) override { pending << handle; }
};

} // namespace

class FakeSmtpServer::Thread : public QThread {
public:
    Thread(Mode mode, bool wrongName) : m_mode(mode), m_wrongName(wrongName) {}
    ~Thread() override
    {
        // The flag must be set before waiting, or run() would not end. This happens in the
        // destructor's body, while the members that run() uses still exist.
        m_stop = true;
        wait();
    }
    quint16 port = 0;
    QSemaphore ready;
    mutable QMutex mutex;
    QList<SmtpMail> mails;

protected:
    void run() override
    {
        const TestCertificates& c = testCertificates();
        QFile certFile(m_wrongName ? c.wrongNameCert : c.serverCert);
        QFile keyFile(m_wrongName ? c.wrongNameKey : c.serverKey);
        certFile.open(QIODevice::ReadOnly);
        keyFile.open(QIODevice::ReadOnly);
        m_conf = QSslConfiguration::defaultConfiguration();
        m_conf.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
        m_conf.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem));
        m_conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        DescriptorServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port = server.serverPort();
        // The port is set by now, and the constructor that waits for this can go on to hand it
        // out.
        ready.release();
        while (!m_stop) {
            // The limit of 100 ms is there so that m_stop is looked at regularly even when no
            // client comes.
            server.waitForNewConnection(100);
            while (!server.pending.isEmpty())
                session(server.pending.takeFirst());
        }
    }

private:
    // Waits for a whole line. Lines already received are still delivered after the client has
    // gone; false means that none is left and the connection is lost, or that the server is
    // stopping.
    bool readLine(QSslSocket& s, QByteArray& line)
    {
        while (!s.canReadLine()) {
            if (m_stop || s.state() != QAbstractSocket::ConnectedState)
                return false;
            // A wait that merely timed out goes round again, which also checks m_stop every 200
            // ms.
            if (!s.waitForReadyRead(200) && s.state() != QAbstractSocket::ConnectedState)
                return false;
        }
        line = s.readLine();
        return true;
    }
    void send(QSslSocket& s, const QByteArray& text)
    {
        s.write(text);
        // Without an event loop nothing writes the buffer later, so it is pushed out here.
        s.flush();
        s.waitForBytesWritten(2000);
    }
    bool startTls(QSslSocket& s)
    {
        s.setSslConfiguration(m_conf);
        s.startServerEncryption();
        return s.waitForEncrypted(5000);
    }

    void session(qintptr handle)
    {
        // Lives on the stack, so every return below also closes the connection.
        QSslSocket s;
        s.setSocketDescriptor(handle);
        // With implicit TLS the handshake comes before the greeting; with STARTTLS the greeting is
        // sent in the clear.
        if (m_mode == Mode::ImplicitTls && !startTls(s))
            return;
        send(s, "220 fake.smtp ESMTP\r\n");
        SmtpMail mail;
        QByteArray line;
        while (readLine(s, line)) {
            const QByteArray cmd = line.trimmed();
            const QByteArray verb = cmd.split(' ').value(0).toUpper();
            const bool secure = s.isEncrypted();
            if (verb == "EHLO" || verb == "HELO") {
                QByteArray r = "250-fake.smtp\r\n";
                // Offered only while the connection is plain, so the EHLO repeated after the
                // handshake no longer lists it. "250-" means more lines follow, "250 " marks the
                // last.
                if (!secure)
                    r += "250-STARTTLS\r\n";
                r += "250 AUTH PLAIN\r\n";
                send(s, r);
            } else if (verb == "STARTTLS") {
                // Has to go out unencrypted before the handshake, as the client starts TLS only
                // after reading it.
                send(s, "220 Ready to start TLS\r\n");
                if (!startTls(s))
                    return;
            } else if (verb == "AUTH") {
                if (!secure) { send(s, "530 Must issue a STARTTLS command first\r\n"); continue; }
                QByteArray b64 = cmd.split(' ').value(2);
                // The credentials may follow on the AUTH line itself or, after an empty 334
                // challenge, on a line of their own.
                if (b64.isEmpty()) {
                    send(s, "334 \r\n");
                    if (!readLine(s, line)) return;
                    b64 = line.trimmed();
                }
                // The decoded text is identity, NUL, user, NUL, password: "\0ann\0pw" splits into
                // "", "ann" and "pw", hence parts 1 and 2.
                const QList<QByteArray> parts = QByteArray::fromBase64(b64).split('\0');
                mail.authUser = QString::fromUtf8(parts.value(1));
                mail.authPassword = QString::fromUtf8(parts.value(2));
                send(s, "235 2.7.0 Authentication successful\r\n");
            } else if (verb == "MAIL") {
                if (!secure) { send(s, "530 Must issue a STARTTLS command first\r\n"); continue; }
                // Keeps everything after the colon, angle brackets included: "MAIL FROM:<x>" is
                // stored as "<x>".
                mail.from = QString::fromUtf8(cmd.mid(cmd.indexOf(':') + 1).trimmed());
                send(s, "250 OK\r\n");
            } else if (verb == "RCPT") {
                mail.recipients << QString::fromUtf8(cmd.mid(cmd.indexOf(':') + 1).trimmed());
                send(s, "250 OK\r\n");
            } else if (verb == "DATA") {
                send(s, "354 End data with <CR><LF>.<CR><LF>\r\n");
                QByteArray data;
                while (readLine(s, line)) {
                    if (line == ".\r\n")
                        break;
                    // The client doubles a dot at the start of a line so that it is not taken for
                    // the end mark; "..a" becomes ".a" again.
                    data += line.startsWith("..") ? line.mid(1) : line;
                }
                mail.data = data;
                mail.tls = s.isEncrypted();
                {
                    // Stored before the reply is sent, so a client that has seen the 250 finds its
                    // mail in mails().
                    QMutexLocker lock(&mutex);
                    mails << mail;
                }
                send(s, "250 OK queued\r\n");
            } else if (verb == "QUIT") {
                send(s, "221 Bye\r\n");
                s.disconnectFromHost();
                return;
            } else if (verb == "RSET" || verb == "NOOP") {
                send(s, "250 OK\r\n");
            } else {
                send(s, "502 Command not implemented\r\n");
            }
        }
    }

    Mode m_mode;
    bool m_wrongName;
    QSslConfiguration m_conf;
    std::atomic<bool> m_stop{false};
};

FakeSmtpServer::FakeSmtpServer(Mode mode, bool wrongNameCertificate)
    : m_thread(std::make_unique<Thread>(mode, wrongNameCertificate))
{
    testCertificates();   // made on this thread, before the server needs them
    m_thread->start();
    m_thread->ready.acquire();
}

// Defined here, where Thread is a complete type, as unique_ptr needs for deleting it; Thread's own
// destructor stops the server.
FakeSmtpServer::~FakeSmtpServer() = default;

quint16 FakeSmtpServer::port() const { return m_thread->port; }

QList<SmtpMail> FakeSmtpServer::mails() const
{
    QMutexLocker lock(&m_thread->mutex);
    return m_thread->mails;
}

} // namespace fakegw
