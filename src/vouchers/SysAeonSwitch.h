#pragma once
// The client of the AEON prepaid air-time switch: one XML request and one
// XML reply, each on one line, over a TLS connection (TLS from the first
// byte, TLS 1.2 or later, the switch's certificate and host name checked
// against the system's trusted certificates or the certificate file set with
// THttpTransport::SetCAFile). The calls block until the switch answers or a
// time-out passes.
//
// Calling order: set saesHost, saesPort, saesUserPin, saesDeviceId and
// saesDeviceSer; saes_Connect; saes_AuthenticationRequest("VASProducts");
// saes_ProductList("ProductList"); read saesReply. Every routine answers
// false on a failure and leaves the reason in saesStatus and in the log; it
// shows nothing. The log never holds the PIN.
#include <QString>
#include <QStringList>

namespace qor {
extern QString saesHost;
extern quint16 saesPort;
extern QString saesUserPin, saesDeviceId, saesDeviceSer;
extern QString saesSessionId;   // from the last successful authentication
extern QString saesReply;       // the last reply, as indented XML text
extern QString saesStatus;      // the last status or error text
// Time allowed to connect (TCP and TLS handshake) and to read one reply,
// in milliseconds: 15 and 30 seconds unless changed.
extern int saesConnectTimeoutMs, saesReadTimeoutMs;
}

// The longest reply line read: a longer one fails the request.
constexpr qint64 saesMaxReplyBytes = 16 * 1024 * 1024;

bool saes_Connect();
bool saes_AuthenticationRequest(const QString& transType);
bool saes_ProductList(const QString& eventType);
void saes_WriteLog(const QString& text);

// The log since the last connect, one entry per line written.
QStringList saes_Log();
// Whether a connection is held.
bool saes_Connected();
// Drops the connection (if any); the session id and the log stay.
void saes_Disconnect();

// A value escaped for an XML text node or attribute.
QString saes_XmlEscape(const QString& value);
