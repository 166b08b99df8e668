/*
 * Talks to a voucher switch over one TLS connection, sending a line of XML per request and reading
 * a line back. Callers fill in the host, port and device values, then call saes_Connect,
 * saes_AuthenticationRequest and saes_ProductList in that order, since the last sends the session
 * id the second stores. Each returns success and leaves its outcome in saesStatus; the requests
 * leave the reply in saesReply. A transport or XML failure drops the connection, so work resumes
 * with saes_Connect. Socket, unread bytes and log are shared, so exchanges must not overlap.
 */
#include "SysAeonSwitch.h"

#include "HttpTransport.h"
#include "SysXmlPath.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDomDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include <memory>

namespace qor {
QString saesHost;
quint16 saesPort = 0;
QString saesUserPin, saesDeviceId, saesDeviceSer;
// Written only by a successful logon; a refused one keeps the earlier value.
QString saesSessionId;
QString saesReply;
QString saesStatus;
// Both limits are raised to at least 1 ms where they are used, because Qt takes -1 as waiting
// without end.
int saesConnectTimeoutMs = 15000;
int saesReadTimeoutMs = 30000;
}

using namespace qor;

namespace {

std::unique_ptr<QSslSocket> g_client;
QByteArray g_pending;   // bytes read past the last reply line
QStringList g_log;

void dropClient()
{
    if (g_client) {
        g_client->abort();
        g_client.reset();
    }
    // Bytes left from the old connection would otherwise be read as the answer to the first
    // request on the next one.
    g_pending.clear();
}

// The socket's failure as one text, with the certificate problems found.
QString socketError(const QSslSocket& s)
{
    QString text = s.errorString();
    for (const QSslError& e : s.sslHandshakeErrors())
        if (!text.contains(e.errorString()))
            text += QStringLiteral("; ") + e.errorString();
    return text;
}

// Sends one line and reads one line back; false with the reason in error.
bool exchange(const QString& request, QByteArray& reply, QString& error)
{
    if (!g_client || g_client->state() != QAbstractSocket::ConnectedState) {
        error = QStringLiteral("Not connected to the switch");
        return false;
    }
    // One deadline covers the whole reply, so a switch that sends a few bytes at a time cannot
    // stretch the wait.
    const QDeadlineTimer deadline(qMax(1, saesReadTimeoutMs));
    g_client->write(request.toUtf8() + "\r\n");
    for (;;) {
        // Looks at the kept bytes before the socket, since an earlier read may already have
        // brought in a full line.
        const qsizetype end = g_pending.indexOf('\n');
        if (end >= 0) {
            if (end > saesMaxReplyBytes) {
                error = QStringLiteral("The reply is longer than %1 bytes").arg(saesMaxReplyBytes);
                return false;
            }
            reply = g_pending.left(end);
            if (reply.endsWith('\r'))
                reply.chop(1);
            // Removes the line with its newline and keeps what follows for the next call: "A\r\nB"
            // yields "A" and leaves "B".
            g_pending.remove(0, end + 1);
            return true;
        }
        if (g_pending.size() > saesMaxReplyBytes) {
            error = QStringLiteral("The reply is longer than %1 bytes").arg(saesMaxReplyBytes);
            return false;
        }
        if (deadline.hasExpired()) {
            error = QStringLiteral("No reply from the switch within %1 seconds").arg(saesReadTimeoutMs / 1000.0);
            return false;
        }
        // The second look at bytesAvailable matters when the wait fails because the peer closed
        // after sending: those last bytes are still read.
        if (g_client->bytesAvailable() == 0 &&
            !g_client->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))) &&
            g_client->bytesAvailable() == 0) {
            if (g_client->state() != QAbstractSocket::ConnectedState)
                error = QStringLiteral("The switch closed the connection: ") + socketError(*g_client);
            else if (deadline.hasExpired() || g_client->error() == QAbstractSocket::SocketTimeoutError)
                error = QStringLiteral("No reply from the switch within %1 seconds").arg(saesReadTimeoutMs / 1000.0);
            else
                error = socketError(*g_client);
            return false;
        }
        // Reads at most two bytes past the limit. With the buffer exactly at the limit this still
        // lets the newline in, and an endless line stops at the size check above instead of
        // filling memory.
        g_pending += g_client->read(saesMaxReplyBytes + 2 - g_pending.size());
    }
}

// The reply as a document and as indented text; false when it is no XML.
bool readReply(const QByteArray& line, QDomDocument& doc, QString& error)
{
    QString message;
    int row = 0, column = 0;
    if (!doc.setContent(line, &message, &row, &column)) {
        error = QStringLiteral("The reply is not an XML document: %1 (column %2)").arg(message).arg(column);
        return false;
    }
    // Reached only for valid XML; the callers empty saesReply beforehand, so after a failure it
    // stays empty.
    saesReply = doc.toString(2);
    return true;
}

// A missing element and an empty one both give an empty text; found tells them apart.
QString elementText(const QDomDocument& doc, const QString& path, bool* found = nullptr)
{
    const QDomElement e = xml_SelectFirst(doc, path);
    if (found)
        *found = !e.isNull();
    return e.isNull() ? QString() : e.text();
}

// The error text must be complete before this call, because the socket it is read from is
// destroyed here.
void fail(const QString& status)
{
    saesStatus = status;
    saes_WriteLog(saesStatus);
    dropClient();
}

} // namespace

QString saes_XmlEscape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    // Each source character is looked at once, so the ampersand of an inserted entity is not
    // escaped again: "A&B" becomes "A&amp;B".
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

void saes_WriteLog(const QString& text)
{
    // Keeps the log bounded: once it holds 1001 entries, the next write empties it and starts
    // again with one.
    if (g_log.size() > 1000)
        g_log.clear();
    // The last five characters of the date are month and day, so an entry starts
    // "[MM/dd-HH:mm:ss]".
    const QDateTime now = plat::Now();
    QString line = QLatin1Char('[') + now.toString(QStringLiteral("yyyy/MM/dd")).right(5) + QLatin1Char('-') +
                   now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("]  ") + text;
    // The PIN never reaches the log, in whatever text it turns up.
    if (!saesUserPin.isEmpty()) {
        line.replace(saesUserPin, QStringLiteral("*****"));
        // A PIN with a character such as & looks different inside XML, so its escaped form is
        // masked as well.
        const QString escaped = saes_XmlEscape(saesUserPin);
        if (escaped != saesUserPin)
            line.replace(escaped, QStringLiteral("*****"));
    }
    g_log << line;
    // Lets windows repaint between the blocking network steps; other event handlers can run here
    // too.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QStringList saes_Log() { return g_log; }

// Tells only that the socket is connected, not that a logon succeeded.
bool saes_Connected() { return g_client && g_client->state() == QAbstractSocket::ConnectedState; }

void saes_Disconnect() { dropClient(); }

bool saes_Connect()
{
    g_log.clear();
    dropClient();
    const QString target = saesHost + QLatin1Char(':') + QString::number(saesPort);
    saes_WriteLog(QStringLiteral("Connecting to - ") + target);

    g_client = std::make_unique<QSslSocket>();
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // A configured CA file replaces the default list of authorities and does not add to it.
    if (!THttpTransport::CAFile().isEmpty())
        conf.setCaCertificates(QSslCertificate::fromPath(THttpTransport::CAFile(), QSsl::Pem));
    g_client->setSslConfiguration(conf);
    g_client->setPeerVerifyName(saesHost);

    QString error;
    // Checked before any network call, so a missing host or port is reported at once and not after
    // the timeout.
    if (saesHost.trimmed().isEmpty() || saesPort == 0) {
        error = QStringLiteral("No host or port given for the switch");
    } else {
        g_client->connectToHostEncrypted(saesHost, saesPort);
        if (!g_client->waitForEncrypted(qMax(1, saesConnectTimeoutMs)))
            error = g_client->error() == QAbstractSocket::SocketTimeoutError
                        ? QStringLiteral("No connection within %1 seconds").arg(saesConnectTimeoutMs / 1000.0)
                        : socketError(*g_client);
    }
    if (!error.isEmpty()) {
        fail(QStringLiteral("saes_Connect Error\r") + error);
        return false;
    }
    saesStatus = QStringLiteral("Connected to - ") + target;
    saes_WriteLog(saesStatus);
    return true;
}

bool saes_AuthenticationRequest(const QString& transType)
{
    // Built by a function of the PIN, so the logged text and the sent text share one layout: the
    // log gets asterisks, the switch the real value.
    const auto request = [&](const QString& pin) {
        return QStringLiteral("<request> <EventType>Authentication</EventType> <event> <UserPin>") +
               saes_XmlEscape(pin) + QStringLiteral("</UserPin> <DeviceId>") + saes_XmlEscape(saesDeviceId) +
               QStringLiteral("</DeviceId> <DeviceSer>") + saes_XmlEscape(saesDeviceSer) +
               QStringLiteral("</DeviceSer> <TransType>") + saes_XmlEscape(transType) +
               QStringLiteral("</TransType> </event> </request>");
    };
    saesReply.clear();
    saes_WriteLog(QStringLiteral("saes_AuthenticationRequest - Request\r") + request(QStringLiteral("*****")));
    QByteArray line;
    QString error;
    QDomDocument doc;
    // The reply is parsed only if the exchange worked; whichever step fails has filled error.
    if (!exchange(request(saesUserPin), line, error) || !readReply(line, doc, error)) {
        fail(QStringLiteral("saes_AuthenticationRequest Error\r") + error);
        return false;
    }
    saes_WriteLog(QStringLiteral("saes_AuthenticationRequest - Response\r") + saesReply);
    // Only a reply that says 0 and gives a session logs on; anything else
    // leaves the session as it was.
    bool hasCode = false;
    const QString code = elementText(doc, QStringLiteral("//response/event/EventCode"), &hasCode);
    bool hasSession = false;
    const QString session = elementText(doc, QStringLiteral("//response/SessionId"), &hasSession).trimmed();
    // The first matching reason wins: a code of 5 reports "Transaction Error Code: 5" even when
    // the session id is missing too.
    if (hasCode && code.trimmed() != QLatin1String("0"))
        saesStatus = QStringLiteral("Transaction Error Code: ") + code;
    else if (!hasCode)
        saesStatus = QStringLiteral("Authentication Failed: the reply carries no event code");
    else if (session.isEmpty())
        saesStatus = QStringLiteral("Authentication Failed: the reply carries no session id");
    // A refusal is logged without dropping the connection, so another logon can be tried on the
    // same socket.
    if (!hasCode || code.trimmed() != QLatin1String("0") || session.isEmpty()) {
        saes_WriteLog(QStringLiteral("saes_AuthenticationRequest\r") + saesStatus);
        return false;
    }
    saesSessionId = session;
    saesStatus = QStringLiteral("Authentication Successful");
    saes_WriteLog(saesStatus);
    return true;
}

bool saes_ProductList(const QString& eventType)
{
    const QString request = QStringLiteral("<request> <SessionId>") + saes_XmlEscape(saesSessionId) +
                            QStringLiteral("</SessionId> <EventType>") + saes_XmlEscape(eventType) +
                            QStringLiteral("</EventType> <event/> </request>");
    saesReply.clear();
    QByteArray line;
    QString error;
    QDomDocument doc;
    if (!exchange(request, line, error) || !readReply(line, doc, error)) {
        fail(QStringLiteral("Error on saes_ProductList\r") + error);
        return false;
    }
    bool hasCode = false;
    const QString code = elementText(doc, QStringLiteral("//response/event/EventCode"), &hasCode);
    // Unlike a refused logon, an error code here goes through fail and closes the connection, so a
    // retry has to connect again.
    if (hasCode && code != QLatin1String("0")) {
        bool hasText = false;
        const QString text = elementText(doc, QStringLiteral("//response/data/ErrorText"), &hasText);
        // Without an error text the code itself is the reason.
        fail(hasText ? QStringLiteral("Transaction Error Code\r") + text
                     : QStringLiteral("Transaction Error Code: ") + code);
        return false;
    }
    saesStatus = QStringLiteral("Voucher List Request Successful");
    saes_WriteLog(saesStatus);
    return true;
}
