/*
 * Runs a local HTTPS server that the program under test can talk to, and keeps what arrived for
 * the test to inspect. For a request, handle has parseForm split the body, records the outcome in
 * m_seen and picks the reply from the refused numbers and the balance fields. Tests set those
 * fields and read the records through the public methods, which share m_mutex with handle. Passing
 * url() to setGatewaySettings points the program's parameters at this server, with the token that
 * handle expects.
 */
#pragma once
// A fake WhatsApp gateway over TLS (the test authority's certificates): it
// checks the bearer token, parses each multipart form body and answers the
// send and balance requests as the test sets it up.
#include "SmsTestSupport.h"

#include <QMutex>
#include <QUrlQuery>

namespace watest {

// Quotes are stripped from name and fileName, and data holds the bytes unchanged. A header the
// part lacks leaves its field empty.
struct FormPart {
    QByteArray name, fileName, contentType, data;
};

// The parts of a multipart/form-data body; false when the body is not one
// (why says what is wrong). A form without parts is the closing boundary
// alone.
inline bool parseForm(const fakegw::HttpRequest& r, QList<FormPart>& parts, QString& why)
{
    // A list used before must not keep its old parts. After a false return it may still hold the
    // parts read before the bad one.
    parts.clear();
    const QByteArray type = r.headers.value("content-type");
    const int at = int(type.indexOf("boundary="));
    if (!type.startsWith("multipart/form-data") || at < 0) {
        why = "content type " + QString::fromLatin1(type);
        return false;
    }
    // Everything after "boundary=" is taken, so it has to be the header's last parameter.
    // boundary="abc" and boundary=abc both give the delimiter --abc.
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    const QByteArray& body = r.body;
    if (!body.endsWith(delimiter + "--\r\n")) {
        why = "no closing boundary";
        return false;
    }
    qsizetype pos = body.indexOf(delimiter);
    if (pos != 0) {
        why = "text before the first boundary";
        return false;
    }
    while (true) {
        // Each round starts with pos on the delimiter's first dash. The two bytes behind it
        // decide: "--" ends the form, a line break opens another part.
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            return true;   // the closing boundary
        if (body.mid(pos, 2) != "\r\n") {
            why = "bad boundary line";
            return false;
        }
        pos += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        // The blank line must come before the next delimiter; otherwise it belongs to a later part
        // and this one has no end to its headers.
        if (headersEnd < 0 || next < 0 || headersEnd > next) {
            why = "bad part";
            return false;
        }
        FormPart p;
        for (const QByteArray& line : body.mid(pos, headersEnd - pos).split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-disposition:")) {
                for (const QByteArray& item : l.split(';')) {
                    const QByteArray t = item.trimmed();
                    if (t.startsWith("name="))
                        p.name = t.mid(5).replace("\"", "");
                    else if (t.startsWith("filename="))
                        p.fileName = t.mid(9).replace("\"", "");
                }
            } else if (l.toLower().startsWith("content-type:")) {
                p.contentType = l.mid(13).trimmed();
            }
        }
        // The 4 skips the blank line's "\r\n\r\n". The line break in front of the next delimiter
        // is not data, so content that ends in its own line break keeps it.
        p.data = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts << p;
        pos = next + 2;
    }
}

class FakeWhatsAppGateway {
public:
    static QString token() { return QStringLiteral("wa-token-5f3c9d"); }

    explicit FakeWhatsAppGateway(bool wrongNameCertificate = false)
        : m_server(std::make_unique<fakegw::FakeHttpsServer>(
              [this](const fakegw::HttpRequest& r) { return handle(r); }, wrongNameCertificate))
    {
    }
    // SYS 186: the base URL, ending in "/".
    QString url() const { return QStringLiteral("https://127.0.0.1:%1/").arg(m_server->port()); }

    struct Seen {
        fakegw::HttpRequest request;
        QList<FormPart> parts;
        bool formOk = false;
        QString formWhy;
    };
    QList<Seen> seen() const
    {
        QMutexLocker lock(&m_mutex);
        return m_seen;
    }
    // The numbers of the sends the gateway accepted, in order.
    QStringList sentTo() const
    {
        QMutexLocker lock(&m_mutex);
        return m_sentTo;
    }
    void refuse(const QString& phone)
    {
        QMutexLocker lock(&m_mutex);
        m_refused << phone;
    }
    void setBalance(int status, const QByteArray& contentType, const QByteArray& body)
    {
        QMutexLocker lock(&m_mutex);
        m_balanceStatus = status;
        m_balanceType = contentType;
        m_balanceBody = body;
    }

private:
    fakegw::HttpReply handle(const fakegw::HttpRequest& r)
    {
        Seen s;
        s.request = r;
        // A bad form does not change the reply; a test has to check formOk and formWhy itself.
        // Parsing touches only the local Seen, so it needs no lock.
        s.formOk = parseForm(r, s.parts, s.formWhy);
        QMutexLocker lock(&m_mutex);
        // Recorded before the token is checked, so seen() also lists requests answered with 401 or
        // 404.
        m_seen << s;
        fakegw::HttpReply reply;
        if (r.headers.value("authorization") != "Bearer " + token().toLatin1()) {
            reply.status = 401;
            reply.reason = "Unauthorized";
            reply.body = R"({"CODE":"401","MESSAGE":"Unauthorized"})";
            return reply;
        }
        if (r.path.endsWith("/Chat_PUT/")) {
            const QString phone = r.queryItem("phone");
            // A refused number shows only in the body's CODE; the HTTP status is left as it was,
            // and the number does not enter m_sentTo.
            if (m_refused.contains(phone)) {
                reply.body = R"({"CODE":"7","MESSAGE":"Number not on WhatsApp"})";
            } else {
                m_sentTo << phone;
                reply.body = R"({"CODE":"0","MESSAGE":"Queued"})";
            }
            return reply;
        }
        if (r.path.endsWith("/GET_CMS/")) {
            reply.status = m_balanceStatus;
            reply.reason = m_balanceStatus == 200 ? "OK" : "Internal Server Error";
            reply.contentType = m_balanceType;
            reply.body = m_balanceBody;
            return reply;
        }
        reply.status = 404;
        reply.reason = "Not Found";
        return reply;
    }

    mutable QMutex m_mutex;
    QList<Seen> m_seen;
    QStringList m_sentTo, m_refused;
    int m_balanceStatus = 200;
    QByteArray m_balanceType = "application/json";
    QByteArray m_balanceBody =
        R"({"CODE":"0","MESSAGE":"","CO":"QOR","ACCOUNT":"ACC-778","STATUS":"A","BALANCE":"1234.567"})";
    // Declared last on purpose of order: the mutex and lists exist before the server can call
    // handle, and the server is destroyed before them.
    std::unique_ptr<fakegw::FakeHttpsServer> m_server;
};

// The gateway's settings in the parameters and the account in the
// workstation settings file.
inline void setGatewaySettings(const QString& url, const QString& account = QStringLiteral("ACC-778"))
{
    smstest::setParam("SYS", 186, url);
    smstest::setParam("SYS", 187, "CORV01");
    smstest::setParam("SYS", 188, "USER7");
    // The same token that handle compares with; another value here would bring a 401 for every
    // request.
    smstest::setParam("SYS", 189, FakeWhatsAppGateway::token());
    smstest::setParam("SYS", 190, "v2");
    TIniFile(plat::SettingsFilePath()).WriteString("System", "WhatsAppAccount", account);
}

} // namespace watest
