#pragma once
// Fake SMS gateways for tests: small HTTPS servers on 127.0.0.1, each on its
// own thread (the clients under test block the main thread while they
// wait), served with certificates of a test certificate authority made at
// test time with the openssl command. The clients trust that authority
// through THttpTransport::SetCAFile, so their certificate checks run for
// real.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class THttpTransport;

namespace fakegw {

// Made once per test process in a private temporary folder.
struct TestCertificates {
    QString caFile;                       // the authority's certificate (PEM)
    QString serverCert, serverKey;        // for 127.0.0.1 and localhost
    QString wrongNameCert, wrongNameKey;  // same authority, another host name
};
const TestCertificates& testCertificates();

// Makes the program's HTTPS client trust the test authority for as long as
// it lives. The client belongs to the vouchers library, which this one does
// not link: a test that uses this includes HttpTransport.h.
template <class Transport = THttpTransport>
class TTrustTestAuthority {
public:
    TTrustTestAuthority()
    {
        // Loopback requests never go through a proxy of the environment.
        qputenv("NO_PROXY", "127.0.0.1,localhost");
        qputenv("no_proxy", "127.0.0.1,localhost");
        Transport::SetCAFile(testCertificates().caFile);
    }
    ~TTrustTestAuthority() { Transport::SetCAFile(QString()); }
    TTrustTestAuthority(const TTrustTestAuthority&) = delete;
    TTrustTestAuthority& operator=(const TTrustTestAuthority&) = delete;
};
using TrustTestAuthority = TTrustTestAuthority<>;

struct HttpRequest {
    QByteArray method;
    QByteArray target;                    // path and query as sent
    QByteArray path;
    QByteArray query;                     // without the "?"
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    bool hasBasic = false;
    QString basicUser, basicPassword;     // from "Authorization: Basic"

    // A query item, percent-decoded (as UTF-8).
    QString queryItem(const QString& name) const;
    bool hasQueryItem(const QString& name) const;
};

struct HttpReply {
    int status = 200;
    QByteArray reason = "OK";
    QByteArray contentType = "application/json";
    QByteArray body;
    bool hold = false;                    // never answer (until the server stops)
};

class FakeHttpsServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    // The handler runs on the server's thread.
    explicit FakeHttpsServer(Handler handler, bool wrongNameCertificate = false);
    ~FakeHttpsServer();
    FakeHttpsServer(const FakeHttpsServer&) = delete;
    FakeHttpsServer& operator=(const FakeHttpsServer&) = delete;

    quint16 port() const;
    QList<HttpRequest> requests() const;

private:
    class Thread;
    std::unique_ptr<Thread> m_thread;
};

// The REST gateway: "Authentication" (POST with the login, GET with the API
// key), "v3/balance" and "v3/bulkmessages", under the base URL.
class FakeRestSmsGateway {
public:
    enum class Login { Token, EmptyToken, MissingToken, NotJson, Refuse };

    FakeRestSmsGateway(const QString& user, const QString& password, bool wrongNameCertificate = false);

    QString baseUrl() const;              // "https://127.0.0.1:<port>/rest", no final "/"
    static QString token() { return QStringLiteral("tok-5b1e7c0d2f9a4e68"); }

    struct Message {
        QString destination, content, messageId;
        bool hasMessageId = false;
    };
    QList<Message> messages() const;      // every message of accepted requests
    QList<HttpRequest> requests() const { return m_server->requests(); }
    int messageRequests() const;          // requests to v3/bulkmessages

    void setLogin(Login mode);
    void setSendStatus(int status, const QByteArray& reason);
    void setBalanceBody(const QByteArray& body);
    void setHold(bool hold);              // hold every reply

private:
    HttpReply handle(const HttpRequest& request);
    QString m_user, m_password;
    mutable QMutex m_mutex;
    Login m_login = Login::Token;
    int m_sendStatus = 200;
    QByteArray m_sendReason = "OK";
    QByteArray m_balanceBody = R"({"balance":"12.50"})";
    bool m_hold = false;
    QList<Message> m_messages;
    std::unique_ptr<FakeHttpsServer> m_server;
};

// The form-post gateway: POST to "/sms/send" with every parameter in the
// query; it answers a flat JSON object with "status", "message", "details".
class FakeFormPostSmsGateway {
public:
    enum class Answer { Sent, SentAsText, Refused, NotJson, EchoPassword };

    FakeFormPostSmsGateway(const QString& user, const QString& password);

    // The value for SYS 104: the URL up to and including the "?".
    QString url() const;

    struct Message {
        QString to, text, from;
    };
    QList<Message> messages() const;      // messages the gateway took
    QList<HttpRequest> requests() const { return m_server->requests(); }

    void setAnswer(Answer answer);
    // Messages to this number are refused, whatever the answer set.
    void setRefusedNumber(const QString& to);

private:
    HttpReply handle(const HttpRequest& request);
    QString m_user, m_password;
    QString m_refusedNumber;
    mutable QMutex m_mutex;
    Answer m_answer = Answer::Sent;
    QList<Message> m_messages;
    std::unique_ptr<FakeHttpsServer> m_server;
};

} // namespace fakegw
