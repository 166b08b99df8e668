/*
 * Makes a throwaway certificate authority with the openssl command and plays two SMS gateways over
 * HTTPS, each on a thread of its own. The bytes from a socket are collected, cut into an
 * HttpRequest, recorded and given to a handler, whose HttpReply goes back before the connection
 * closes. Both gateways are such handlers: they check the credentials, keep the messages they
 * accept and answer as the test has set them. The server's mutex guards the request list, and each
 * gateway's own mutex guards its settings and messages, since the test reads and changes them from
 * another thread.
 */
#include "FakeSmsGateways.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
#include <QUrlQuery>

#include <stdexcept>

namespace fakegw {

// ------------------------------------------------------------------ certificates

namespace {

// Runs openssl in dir, so the arguments can use bare file names. Throws when the program does not
// start, takes longer than 60 seconds, crashes or returns a code other than 0; the merged output
// puts its error text into the exception.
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

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

// Makes name.key and name.pem, signed by the authority already in dir: ca.pem and ca.key must
// exist first. The host names go into the extension file because "x509 -req" takes the extensions
// from there.
void serverCertificate(const QString& dir, const QString& name, const QByteArray& altNames)
{
    // An EC key, which the servers must load as QSsl::Ec; "-nodes" leaves it without a passphrase,
    // so nothing has to be asked for when it is read.
    const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    openssl(dir, QStringList{"req", "-new"} + ec +
                     QStringList{"-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name});
    writeText(dir + "/" + name + ".ext", "subjectAltName=" + altNames +
                                             "\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                                             "extendedKeyUsage=serverAuth\n");
    openssl(dir, {"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                  "-out", name + ".pem", "-days", "3", "-sha256", "-extfile", name + ".ext"});
}

} // namespace

const TestCertificates& testCertificates()
{
    // Declared before certs because the lambda below writes into it. The folder lasts until the
    // process ends, so the paths handed out stay good for every server of the test run.
    static QTemporaryDir dir;
    // The initialisation of a static runs once even when several threads arrive together. If it
    // throws, the next call tries again.
    static const TestCertificates certs = [] {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder for the test certificates");
        const QString d = dir.path();
        openssl(d, {"req", "-x509", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", "ca.key", "-out", "ca.pem", "-days", "3", "-sha256", "-subj", "/CN=CORVANE Test CA",
                    "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                    "keyUsage=critical,keyCertSign,cRLSign"});
        serverCertificate(d, "server", "IP:127.0.0.1,DNS:localhost");
        serverCertificate(d, "wrongname", "DNS:gateway.invalid");
        TestCertificates c;
        c.caFile = d + "/ca.pem";
        c.serverCert = d + "/server.pem";
        c.serverKey = d + "/server.key";
        c.wrongNameCert = d + "/wrongname.pem";
        c.wrongNameKey = d + "/wrongname.key";
        return c;
    }();
    return certs;
}

// ------------------------------------------------------------------ requests

QString HttpRequest::queryItem(const QString& name) const
{
    // Latin-1 turns each byte into one character, and the percent escapes are then decoded as
    // UTF-8: "to=%2B49" gives "+49". A missing item gives an empty string, just like an empty one;
    // hasQueryItem tells them apart.
    return QUrlQuery(QString::fromLatin1(query)).queryItemValue(name, QUrl::FullyDecoded);
}

bool HttpRequest::hasQueryItem(const QString& name) const
{
    return QUrlQuery(QString::fromLatin1(query)).hasQueryItem(name);
}

namespace {

// Parses one request out of the buffer; false while it is incomplete.
bool parseRequest(QByteArray& buffer, HttpRequest& r)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    QMap<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // A line without a colon, or with nothing before it, is skipped. When a name comes twice,
        // the later value replaces the earlier one.
        if (colon > 0)
            headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const qsizetype length = headers.value("content-length", "0").toLongLong();
    // The 4 is the blank line's "\r\n\r\n". With the headers ending at 100 and a length of 20, 124
    // bytes are needed. Until then the buffer stays untouched, and the next call parses it again
    // from the start.
    if (buffer.size() < end + 4 + length)
        return false;

    // value() gives an empty array for a missing part, so a short request line does not index past
    // the end of the list.
    const QList<QByteArray> first = lines[0].trimmed().split(' ');
    r.method = first.value(0);
    r.target = first.value(1);
    // "/sms/send?to=1&text=a" becomes the path "/sms/send" and the query "to=1&text=a".
    const qsizetype q = r.target.indexOf('?');
    r.path = q < 0 ? r.target : r.target.left(q);
    r.query = q < 0 ? QByteArray() : r.target.mid(q + 1);
    r.headers = headers;
    r.body = buffer.mid(end + 4, length);
    const QByteArray auth = headers.value("authorization");
    if (auth.startsWith("Basic ")) {
        const QByteArray decoded = QByteArray::fromBase64(auth.mid(6));
        // Only the first colon separates, so a password may contain colons: "ann:x:y" is user
        // "ann" with password "x:y".
        const qsizetype colon = decoded.indexOf(':');
        r.hasBasic = true;
        r.basicUser = QString::fromUtf8(decoded.left(colon));
        r.basicPassword = colon < 0 ? QString() : QString::fromUtf8(decoded.mid(colon + 1));
    }
    // Takes out just this request; bytes that follow it stay for the next pass of the caller's
    // loop.
    buffer.remove(0, end + 4 + length);
    return true;
}

QByteArray replyBytes(const HttpReply& reply)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " " + reply.reason + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    // Counts the body's bytes, not its characters, so text outside ASCII is not cut short at the
    // client.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    return out;
}

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

} // namespace

// ------------------------------------------------------------------ server

class FakeHttpsServer::Thread : public QThread {
public:
    Thread(Handler handler, bool wrongName) : m_handler(std::move(handler)), m_wrongName(wrongName) {}

    // Released once port and failure have their final values. The constructor waits for it, which
    // is why those two are read without the mutex.
    QSemaphore ready;
    quint16 port = 0;
    QString failure;
    mutable QMutex mutex;
    QList<HttpRequest> requests;

protected:
    void run() override
    {
        const TestCertificates& c = testCertificates();
        QFile certFile(m_wrongName ? c.wrongNameCert : c.serverCert);
        QFile keyFile(m_wrongName ? c.wrongNameKey : c.serverKey);
        certFile.open(QIODevice::ReadOnly);
        keyFile.open(QIODevice::ReadOnly);
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
        conf.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem));
        // The server asks the client for no certificate; the client's own check of the server is
        // not affected.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);

        QHash<QTcpSocket*, QByteArray> buffers;   // outlives the server and its sockets
        // Created inside run() so that the server, its sockets and their slots belong to this
        // thread and are served by the exec() below.
        QSslServer server;
        server.setSslConfiguration(conf);
        if (conf.privateKey().isNull() || conf.localCertificate().isNull())
            failure = QStringLiteral("test certificate or key not readable");
        else if (!server.listen(QHostAddress::LocalHost, 0))
            failure = server.errorString();
        port = server.serverPort();
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (server.hasPendingConnections()) {
                QTcpSocket* socket = server.nextPendingConnection();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                    QByteArray& buffer = buffers[socket];
                    // A request can arrive in several pieces; they are joined here until
                    // parseRequest finds it complete.
                    buffer += socket->readAll();
                    HttpRequest request;
                    while (parseRequest(buffer, request)) {
                        {
                            // Recorded before the handler runs, so held and refused requests are
                            // listed too. The lock ends before the handler is called, which takes
                            // the gateway's own mutex.
                            QMutexLocker lock(&mutex);
                            requests << request;
                        }
                        const HttpReply reply = m_handler(request);
                        // Leaves the connection open without an answer, so the client waits until
                        // its own time limit or until the server ends.
                        if (reply.hold)
                            return;
                        socket->write(replyBytes(reply));
                        // Closes only after the pending bytes are written, and so keeps the
                        // "Connection: close" promised in the reply.
                        socket->disconnectFromHost();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [&, socket] {
                    buffers.remove(socket);
                    socket->deleteLater();
                });
            }
        });
        ready.release();
        // After a failure run() returns at once, which lets the constructor's wait() finish before
        // it throws.
        if (failure.isEmpty())
            exec();
    }

private:
    Handler m_handler;
    bool m_wrongName;
};

FakeHttpsServer::FakeHttpsServer(Handler handler, bool wrongNameCertificate)
    : m_thread(std::make_unique<Thread>(std::move(handler), wrongNameCertificate))
{
    // A failing openssl throws here, where the test can catch it; an exception leaving run() would
    // end the process.
    testCertificates();   // made before the thread needs them
    m_thread->start();
    m_thread->ready.acquire();
    if (!m_thread->failure.isEmpty()) {
        m_thread->wait();
        throw std::runtime_error(("fake gateway: " + m_thread->failure).toStdString());
    }
}

FakeHttpsServer::~FakeHttpsServer()
{
    // Ends the event loop, then waits until run() has destroyed its server and sockets, because
    // they use members of the Thread object.
    m_thread->quit();
    m_thread->wait();
}

quint16 FakeHttpsServer::port() const { return m_thread->port; }

QList<HttpRequest> FakeHttpsServer::requests() const
{
    QMutexLocker lock(&m_thread->mutex);
    return m_thread->requests;
}

// ------------------------------------------------------------------ REST gateway

FakeRestSmsGateway::FakeRestSmsGateway(const QString& user, const QString& password, bool wrongNameCertificate)
    : m_user(user), m_password(password)
{
    // The handler uses this object from the server's thread. m_server is the last member and so is
    // destroyed first, which stops that thread while the mutex and the messages still exist.
    m_server = std::make_unique<FakeHttpsServer>([this](const HttpRequest& r) { return handle(r); },
                                                 wrongNameCertificate);
}

QString FakeRestSmsGateway::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1/rest").arg(m_server->port());
}

QList<FakeRestSmsGateway::Message> FakeRestSmsGateway::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

int FakeRestSmsGateway::messageRequests() const
{
    // Counts by path alone, whatever the method, the key or the answer, so refused and held
    // attempts are included and the number can exceed that of the accepted requests.
    int n = 0;
    for (const HttpRequest& r : m_server->requests())
        n += r.path == "/rest/v3/bulkmessages";
    return n;
}

void FakeRestSmsGateway::setLogin(Login mode)
{
    QMutexLocker lock(&m_mutex);
    m_login = mode;
}

void FakeRestSmsGateway::setSendStatus(int status, const QByteArray& reason)
{
    QMutexLocker lock(&m_mutex);
    m_sendStatus = status;
    m_sendReason = reason;
}

void FakeRestSmsGateway::setBalanceBody(const QByteArray& body)
{
    QMutexLocker lock(&m_mutex);
    m_balanceBody = body;
}

void FakeRestSmsGateway::setHold(bool hold)
{
    QMutexLocker lock(&m_mutex);
    m_hold = hold;
}

// Runs on the server's thread and keeps the mutex throughout, so a setting changed by the test
// applies from the next request on, never halfway through one.
HttpReply FakeRestSmsGateway::handle(const HttpRequest& r)
{
    QMutexLocker lock(&m_mutex);
    HttpReply reply;
    if (m_hold) {
        reply.hold = true;
        return reply;
    }
    const auto unauthorised = [] {
        HttpReply u;
        u.status = 401;
        u.reason = "Unauthorized";
        u.body = R"({"errors":[{"errorCode":401,"errorMessage":"Invalid credentials"}]})";
        return u;
    };
    // The API key travels as the Basic user name with an empty password.
    const bool keyOk = r.hasBasic && r.basicUser == token() && r.basicPassword.isEmpty();

    if (r.path == "/rest/Authentication" && r.method == "POST") {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        // The log-in has to be given twice, in the Authorization header and in the JSON body, and
        // both must match.
        const bool loginOk = r.hasBasic && r.basicUser == m_user && r.basicPassword == m_password &&
                             body.value("username").toString() == m_user &&
                             body.value("password").toString() == m_password;
        if (!loginOk || m_login == Login::Refuse)
            return unauthorised();
        // Apart from Refuse, which was answered above, each mode replies with status 200. The
        // client must therefore notice from the body that the token is empty, absent or not JSON
        // at all.
        switch (m_login) {
        case Login::Token: reply.body = json({{"token", token()}, {"schema", "Basic"}, {"expiresInMinutes", 1440}}); break;
        case Login::EmptyToken: reply.body = json({{"token", ""}, {"schema", "Basic"}}); break;
        case Login::MissingToken: reply.body = json({{"schema", "Basic"}, {"expiresInMinutes", 1440}}); break;
        case Login::NotJson:
            reply.contentType = "text/html";
            reply.body = "<html><body>Service temporarily unavailable</body></html>";
            break;
        case Login::Refuse: break;
        }
        return reply;
    }
    // Stands before the general key check, because a wrong key is answered here with status 200
    // and "authenticated": false instead of 401.
    if (r.path == "/rest/Authentication" && r.method == "GET") {
        reply.body = json({{"authenticated", keyOk}});
        return reply;
    }
    if (!keyOk)
        return unauthorised();
    if (r.path == "/rest/v3/balance" && r.method == "GET") {
        // Sent exactly as set, without parsing, so a test can also supply a body that is not valid
        // JSON.
        reply.body = m_balanceBody;
        return reply;
    }
    if (r.path == "/rest/v3/bulkmessages" && r.method == "POST") {
        reply.status = m_sendStatus;
        reply.reason = m_sendReason;
        const QJsonArray list = QJsonDocument::fromJson(r.body).object().value("messages").toArray();
        // Messages are kept only for an accepting status. Each costs 1, so three messages answer
        // with cost 3; a body that is not JSON gives an empty list and cost 0.
        if (m_sendStatus == 200 || m_sendStatus == 202) {
            for (const QJsonValue& v : list) {
                const QJsonObject m = v.toObject();
                // The flag separates a message without "messageId" from one whose id is empty,
                // which look the same in the string.
                m_messages << Message{m.value("destination").toString(), m.value("content").toString(),
                                      m.value("messageId").toString(), m.contains("messageId")};
            }
            reply.body = json({{"cost", list.size()}, {"messages", list.size()}});
        } else {
            reply.body = json({{"errorCode", m_sendStatus}, {"errorMessage", "Message request not accepted"}});
        }
        return reply;
    }
    reply.status = 404;
    reply.reason = "Not Found";
    reply.body = json({{"errorMessage", "No such resource"}});
    return reply;
}

// ------------------------------------------------------------------ form-post gateway

FakeFormPostSmsGateway::FakeFormPostSmsGateway(const QString& user, const QString& password)
    : m_user(user), m_password(password)
{
    m_server = std::make_unique<FakeHttpsServer>([this](const HttpRequest& r) { return handle(r); });
}

QString FakeFormPostSmsGateway::url() const
{
    return QStringLiteral("https://127.0.0.1:%1/sms/send?").arg(m_server->port());
}

QList<FakeFormPostSmsGateway::Message> FakeFormPostSmsGateway::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

void FakeFormPostSmsGateway::setAnswer(Answer answer)
{
    QMutexLocker lock(&m_mutex);
    m_answer = answer;
}

void FakeFormPostSmsGateway::setRefusedNumber(const QString& to)
{
    QMutexLocker lock(&m_mutex);
    m_refusedNumber = to;
}

HttpReply FakeFormPostSmsGateway::handle(const HttpRequest& r)
{
    QMutexLocker lock(&m_mutex);
    HttpReply reply;
    // Failures come back with HTTP status 200 and "status": 0, so the client has to read the body.
    // The parameters are taken from the query; the request's body is not looked at.
    if (r.method != "POST" || r.path != "/sms/send" || r.queryItem("action") != QLatin1String("message_send")) {
        reply.body = json({{"status", 0}, {"message", "Unknown request"}, {"details", ""}});
        return reply;
    }
    if (r.queryItem("username") != m_user || r.queryItem("password") != m_password) {
        reply.body = json({{"status", 0}, {"message", "Authentication failed"}, {"details", "Check user name and password"}});
        return reply;
    }
    // Comes after the log-in check and before the set answer. An empty m_refusedNumber blocks
    // nobody.
    if (!m_refusedNumber.isEmpty() && r.queryItem("to") == m_refusedNumber) {
        reply.body = json({{"status", 0}, {"message", "Number blocked"}, {"details", "Recipient opted out"}});
        return reply;
    }
    switch (m_answer) {
    case Answer::Sent:
    // Differs from Sent only in the type of "status", the string "1" instead of the number 1. Both
    // keep the message; the other answers keep none.
    case Answer::SentAsText:
        m_messages << Message{r.queryItem("to"), r.queryItem("text"), r.queryItem("from")};
        reply.body = m_answer == Answer::Sent
                         ? json({{"status", 1}, {"message", "Message sent"}, {"details", "1 credit"}})
                         : json({{"status", "1"}, {"message", "Message sent"}, {"details", "1 credit"}});
        break;
    case Answer::Refused:
        reply.body = json({{"status", 0}, {"message", "Insufficient credits"}, {"details", "Balance 0"}});
        break;
    case Answer::EchoPassword:
        // The configured password stands in the details in plain text, so a client that passes
        // them on unchanged reveals it.
        reply.body = json({{"status", 0}, {"message", "Bad request"}, {"details", "password=" + m_password + " rejected"}});
        break;
    case Answer::NotJson:
        reply.status = 502;
        reply.reason = "Bad Gateway";
        reply.contentType = "text/html";
        reply.body = "<html><head><title>502 Bad Gateway</title></head><body>Bad Gateway</body></html>";
        break;
    }
    return reply;
}

} // namespace fakegw
