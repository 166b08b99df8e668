#pragma once
// One HTTPS request over libcurl, for the gateway clients (SMS, WhatsApp).
// Only https is spoken: the peer's certificate and host name are always
// checked, against the system's trusted certificates or the certificate
// file set with THttpTransport::SetCAFile. Redirects are not followed.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

enum class THttpAuth { None, Basic, Bearer };

// One part of a multipart form body: a field, or a file's content when
// FileName is set.
struct THttpFormPart {
    QByteArray Name;
    QByteArray FileName;       // sent as the part's file name; empty: a plain field
    QByteArray ContentType;    // empty: libcurl's default
    QByteArray Data;
};

struct THttpRequest {
    QString Method = QStringLiteral("GET");     // "GET" or "POST"
    QString URL;
    THttpAuth Auth = THttpAuth::None;
    QString UserName, Password;                  // Basic
    QString BearerToken;                         // Bearer
    QByteArray ContentType;                      // sent with a POST body
    QByteArray Body;                             // a POST may have none
    // A POST with a multipart form body (multipart/form-data, its boundary
    // chosen by libcurl) in place of Body and ContentType. A form without
    // parts sends only the closing boundary.
    bool Multipart = false;
    QList<THttpFormPart> Parts;
    QList<QPair<QByteArray, QByteArray>> Headers;
    // Further values that must never show in an error text (a password
    // carried in the URL, for instance).
    QStringList Secrets;
    QByteArray UserAgent = "CORVANE-POS/1.0";
    int ConnectTimeoutMs = 15000;
    // Time allowed for the request and its reply once connected.
    int ReadTimeoutMs = 30000;
};

struct THttpResponse {
    bool Replied = false;      // a reply with a status came back
    int StatusCode = 0;
    QString StatusText;        // the reason phrase of the status line
    QByteArray Body;
    bool TimedOut = false;
    QString ErrorText;         // why no reply came back (never holds a credential)
};

class THttpTransport {
public:
    static THttpResponse Perform(const THttpRequest& request);

    // A file of certificates trusted in place of the system's own; empty
    // restores the system's store. Tests trust their own authority here.
    static void SetCAFile(const QString& path);
    static QString CAFile();

    // A time limit over every request from now on, whatever its own
    // time-outs say: a request that would end after it is cut off there, one
    // started after it fails at once (TimedOut). Set by THttpTimeBudget.
    static QDeadlineTimer Deadline();
    static void SetDeadline(const QDeadlineTimer& deadline);

    // The text with every given secret (and its percent-encoded form)
    // replaced by asterisks. Empty secrets are ignored.
    static QString Redact(const QString& text, const QStringList& secrets);
};

// A time budget for the requests made while it lives (for instance the
// birthday messages of a log-in): every request ends within Ms of the
// budget's start. Budgets nest; the earlier end wins.
class THttpTimeBudget {
public:
    explicit THttpTimeBudget(qint64 ms);
    ~THttpTimeBudget();
    THttpTimeBudget(const THttpTimeBudget&) = delete;
    THttpTimeBudget& operator=(const THttpTimeBudget&) = delete;
    bool Expired() const { return THttpTransport::Deadline().hasExpired(); }

private:
    QDeadlineTimer m_previous;
};
