/*
 * Client for a messaging gateway that speaks JSON over HTTPS. Authenticate trades the user name
 * and password for an API key, and the other calls use that key, so it must succeed before them.
 * Each request is built afresh by ConfigureRequest in the shared member zHTTPClient and handed to
 * THttpTransport; the calls made with the key all go through DoRequest, which sorts out the reply.
 * Failures come back as false with the reason in zLastErrorMessage, and log lines pass through
 * Scrub, which masks the password and key.
 */
#include "SysMyMobileAPI.h"

#include "SysFuncGlobal.h"

#include "DataQuery.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

const char* const kUserAgent = "CORVANE-POS SMS client/1.0";
// Stands in for the password in the logged login payload.
const QString kMask = QStringLiteral("*****");

// Accepts only an object at the top level; an array or broken text gives false and leaves object
// unchanged.
bool parseObject(const QByteArray& body, QJsonObject& object)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    object = doc.object();
    return true;
}

} // namespace

// ------------------------------------------------------------------ life

TSysMyMobileAPI::TSysMyMobileAPI()
{
    zReponseTimeOut = 30000;
    // With no address configured zBaseURL stays empty, since SetBaseURL would turn an empty text
    // into "/". Requests are then refused by ConfigureRequest.
    const QString base = DefaultBaseURL();
    if (!base.isEmpty())
        SetBaseURL(base);
    zLogMessages = nullptr;
    zLastBalance = 0;
    zIsAuthenticated = false;
    zAPIKey.clear();
}

TSysMyMobileAPI::~TSysMyMobileAPI() = default;

QString TSysMyMobileAPI::DefaultBaseURL()
{
    // Read when a client is constructed; a later change of the setting reaches only new objects,
    // or those given the address through SetBaseURL.
    return qor::xSMSRestURL.trimmed();
}

// ------------------------------------------------------------------ properties

void TSysMyMobileAPI::SetBaseURL(const QString& Value)
{
    // Request paths are appended without a leading slash, so the base must end in one: a base
    // ending in "/api" becomes "/api/" and gives "/api/v3/balance".
    zBaseURL = Value.endsWith('/') ? Value : Value + '/';
}

void TSysMyMobileAPI::SetReponseTimeOut(int Value) { zReponseTimeOut = Value; }
void TSysMyMobileAPI::SetUsername(const QString& Value) { zUsername = Value; }
void TSysMyMobileAPI::SetPassword(const QString& Value) { zPassword = Value; }
// The list stays the caller's: it is never deleted here and must outlive this object or be
// replaced by null, which switches the log off.
void TSysMyMobileAPI::SetLogMessages(QStringList* Value) { zLogMessages = Value; }

// ------------------------------------------------------------------ helpers

QString TSysMyMobileAPI::Scrub(const QString& AText) const
{
    // Before a login zAPIKey is empty, which Redact ignores.
    return THttpTransport::Redact(AText, {zPassword, zAPIKey});
}

// Error texts can quote the server's reply, which may repeat a credential, so they are masked
// before being kept.
void TSysMyMobileAPI::SetError(const QString& AText) { zLastErrorMessage = Scrub(AText); }

bool TSysMyMobileAPI::IsSecureURL(const QString& AURL)
{
    // The scheme may be written in any case, but a leading blank makes the address fail.
    return AURL.toLower().startsWith(QLatin1String("https://"));
}

// AValue is written only when the answer is true, so a caller's default survives a missing field.
bool TSysMyMobileAPI::GetJSONStringValue(const QJsonObject* AObject, const QString& AName, QString& AValue)
{
    if (!AObject)
        return false;
    const auto it = AObject->constFind(AName);
    if (it == AObject->constEnd())
        return false;
    const QJsonValue v = it.value();
    if (v.isString()) {
        AValue = v.toString();
        return true;
    }
    // A number is taken as its text, so a token sent as 12345 reads as "12345". Null, true or
    // false, arrays and objects are refused.
    if (v.isDouble()) {
        AValue = v.toVariant().toString();
        return true;
    }
    return false;
}

bool TSysMyMobileAPI::GetJSONBoolValue(const QJsonObject* AObject, const QString& AName, bool& AValue)
{
    if (!AObject)
        return false;
    const auto it = AObject->constFind(AName);
    // Only a real JSON true or false counts; the text "true" or the number 1 gives false and
    // leaves AValue as it was.
    if (it == AObject->constEnd() || !it.value().isBool())
        return false;
    AValue = it.value().toBool();
    return true;
}

QByteArray TSysMyMobileAPI::JsonBody(const QJsonObject& AObject)
{
    // Qt writes UTF-8 and short escapes (\n, \t, ...); the gateway is sent
    // plain ASCII with \uXXXX escapes. Outside strings the compact text is
    // ASCII already, so every character met here that needs it lies inside
    // a string.
    const QString text = QString::fromUtf8(QJsonDocument(AObject).toJson(QJsonDocument::Compact));
    QString out;
    out.reserve(text.size() + 16);
    auto hex4 = [](ushort u) { return QStringLiteral("\\u") + QString::number(u, 16).rightJustified(4, '0').toUpper(); };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            ushort code = 0;
            switch (n.unicode()) {
            case 'n': code = 0x0A; break;
            case 'r': code = 0x0D; break;
            case 't': code = 0x09; break;
            case 'b': code = 0x08; break;
            case 'f': code = 0x0C; break;
            default: break;
            }
            if (code) {
                out += hex4(code);
            } else {
                out += c;
                out += n;
            }
            // Skips the second character of the pair. Without this, an escaped backslash followed
            // by the letter n would be misread as a line feed.
            ++i;
            continue;
        }
        if (c.unicode() < 32 || c.unicode() > 127)
            out += hex4(c.unicode());
        else
            out += c;
    }
    // Loses nothing, as only ASCII characters are left by now.
    return out.toLatin1();
}

QByteArray TSysMyMobileAPI::MessagesBody(const QList<TMyMobileMessage>& AMessages) const
{
    QJsonArray messages;
    for (const TMyMobileMessage& m : AMessages) {
        QJsonObject o;
        o.insert("destination", m.ToMessage());
        o.insert("content", m.Body());
        // Left out rather than sent empty when the caller gave no id.
        if (!m.MessageId().isEmpty())
            o.insert("messageId", m.MessageId());
        messages.append(o);
    }
    QJsonObject body;
    body.insert("messages", messages);
    return JsonBody(body);
}

// ------------------------------------------------------------------ log

void TSysMyMobileAPI::WriteLog(const QString& xMessage, TLogMessageType LogMessageType, TLogDirection LogDirection)
{
    QString line;
    switch (LogMessageType) {
    case lmtInformation: line = QStringLiteral(" "); break;
    case lmtWarning: line = QStringLiteral("? "); break;
    case lmtError: line = QStringLiteral("! "); break;
    }
    switch (LogDirection) {
    case ldNone: line += QStringLiteral(" "); break;
    case ldIn: line += QStringLiteral("<- "); break;
    case ldOut: line += QStringLiteral("-> "); break;
    }
    const QDateTime now = plat::Now();
    // right(5) cuts the date to month and day. An incoming error line thus begins "! <- [",
    // followed by month/day, a dash and the time.
    line += "[" + now.toString("yyyy/MM/dd").right(5) + "-" + now.toString("HH:mm:ss") + "]  " + Scrub(xMessage);
    if (zLogMessages)
        zLogMessages->append(line);
    // Handlers of other events can run here, even in the middle of a request. They must not start
    // another one on this object, since zHTTPClient is shared by its requests.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// ------------------------------------------------------------------ requests

void TSysMyMobileAPI::ConfigureRequest(TRequestMode Mode)
{
    WriteLog("ConfigureRequest: Starting HTTP request configuration", lmtInformation, ldNone);
    // Starts from the defaults, so that no body, header or login of the previous request is
    // carried into this one.
    zHTTPClient = THttpRequest();
    WriteLog("HTTPClient.Request cleared", lmtInformation, ldNone);
    WriteLog("IOHandler set to nil", lmtInformation, ldNone);
    if (IsSecureURL(zBaseURL)) {
        // TLS 1.2 or later, the server's certificate and name checked by
        // the transport against the trusted certificates.
        WriteLog("ConfigureRequest: Setting up SSL", lmtInformation, ldNone);
    } else {
        WriteLog("ConfigureRequest: Non-SSL connection", lmtInformation, ldNone);
        // Credentials travel with every request: never without TLS.
        const QString text = QStringLiteral("Secure connection required: the gateway address must begin with https://");
        WriteLog(text, lmtError, ldNone);
        // Thrown before any credential is put into the request. Authenticate and DoRequest catch
        // it and answer false.
        throw EQorError(text);
    }
    zHTTPClient.Auth = THttpAuth::Basic;
    if (Mode == TRequestMode::Login) {
        zHTTPClient.UserName = zUsername;
        zHTTPClient.Password = zPassword;
        WriteLog("ConfigureRequest: Auth mode: Basic Auth (Login Credentials)", lmtInformation, ldNone);
    } else {
        // Both are required; Authenticate sets them together and drops them together.
        if (!zIsAuthenticated || zAPIKey.isEmpty()) {
            zLastErrorMessage = QStringLiteral("Not authenticated. Please call Authenticate first.");
            WriteLog(zLastErrorMessage, lmtError, ldNone);
            throw EQorError(zLastErrorMessage);
        }
        // The key travels as the Basic user name, with an empty password.
        zHTTPClient.UserName = zAPIKey;
        zHTTPClient.Password.clear();
        WriteLog("ConfigureRequest: Auth mode: Basic Auth (API Key)", lmtInformation, ldNone);
    }
    // Lets the transport mask the same values in its own error texts.
    zHTTPClient.Secrets = QStringList{zPassword, zAPIKey};
    zHTTPClient.UserAgent = kUserAgent;
    zHTTPClient.Headers = {{"Accept", "application/json"}, {"Connection", "keep-alive"}};
    zHTTPClient.ContentType = "application/json; charset=utf-8";
    // The same limit is used twice: with the default of 30000, up to 30 seconds to connect and
    // then up to 30 for the request and its reply.
    zHTTPClient.ReadTimeoutMs = zReponseTimeOut;
    zHTTPClient.ConnectTimeoutMs = zReponseTimeOut;
}

bool TSysMyMobileAPI::Authenticate()
{
    // The old key is dropped first, so after a failed login the other calls are refused until a
    // new one succeeds.
    zIsAuthenticated = false;
    zAPIKey.clear();
    zLastResponse.clear();
    zLastErrorMessage.clear();
    WriteLog("Authenticate: Attempting to get API Key...", lmtInformation, ldOut);
    try {
        // The login data goes out twice: as Basic authentication set here, and as user name and
        // password in the JSON body.
        ConfigureRequest(TRequestMode::Login);
        QJsonObject payload;
        payload.insert("username", zUsername);
        payload.insert("password", zPassword);
        // The mask is put in before the JSON is made because escaping can change the password: one
        // holding a quote gains a backslash, and Scrub would no longer find it.
        QJsonObject shown = payload;
        shown.insert("password", kMask);
        WriteLog("Payload: " + QString::fromLatin1(JsonBody(shown)), lmtInformation, ldOut);

        zHTTPClient.Method = QStringLiteral("POST");
        zHTTPClient.URL = zBaseURL + "Authentication";
        zHTTPClient.Body = JsonBody(payload);
        const THttpResponse reply = THttpTransport::Perform(zHTTPClient);
        // The body holds the password in plain text, so it is emptied before any of the returns
        // below.
        zHTTPClient.Body.clear();
        if (!reply.Replied) {
            SetError("HTTP Exception: " + reply.ErrorText);
            WriteLog("Authenticate: HTTP library error - " + zLastErrorMessage, lmtError, ldIn);
            return false;
        }
        // Only 200 counts as a login, whereas DoRequest also takes 202.
        if (reply.StatusCode != 200) {
            // The last two values go into a single arg call, so a "%3" inside the status text or
            // the server's reply is not taken for a placeholder.
            SetError(QStringLiteral("HTTP Error: %1 - %2. Server Response: %3")
                         .arg(reply.StatusCode)
                         .arg(reply.StatusText, QString::fromUtf8(reply.Body)));
            WriteLog("Authenticate: Error - " + zLastErrorMessage, lmtError, ldIn);
            return false;
        }

        QJsonObject object;
        const bool isObject = parseObject(reply.Body, object);
        QString token;
        const bool hasToken = isObject && GetJSONStringValue(&object, "token", token);
        WriteLog("Authenticate: Success (200)", lmtInformation, ldIn);
        // The token is picked out before this line so that it can be masked: zAPIKey is still
        // empty, and Scrub alone would let it through.
        WriteLog("Response: " + THttpTransport::Redact(QString::fromUtf8(reply.Body), {token}), lmtInformation, ldIn);
        if (!isObject) {
            SetError("Failed to parse JSON response from server.");
        } else if (!hasToken) {
            SetError("Failed to parse \"token\" from JSON response.");
        } else if (token.isEmpty()) {
            SetError("Authentication successful, but no API key was returned.");
        } else {
            zAPIKey = token;
            zIsAuthenticated = true;
            WriteLog("Authenticate: API Key stored successfully!", lmtInformation, ldNone);
            return true;
        }
        WriteLog(zLastErrorMessage, lmtError, ldIn);
        return false;
    } catch (const std::exception& e) {
        // An EQorError carries its text in Message; for other exceptions what() is read in the
        // local 8-bit encoding.
        const QString text = dynamic_cast<const EQorError*>(&e) ? static_cast<const EQorError&>(e).Message
                                                                 : QString::fromLocal8Bit(e.what());
        SetError("Request failed. General Exception: " + text);
        WriteLog("Authenticate: General exception - " + zLastErrorMessage, lmtError, ldNone);
        return false;
    }
}

bool TSysMyMobileAPI::DoRequest(const QString& AMethod, const QString& APath, const QByteArray& APayload,
                                QByteArray& AResponse)
{
    zLastResponse.clear();
    zLastErrorMessage.clear();
    // Emptied first and filled only on success, so a caller never sees an earlier reply.
    AResponse.clear();
    try {
        ConfigureRequest(TRequestMode::APIKey);
    } catch (const EQorError& e) {
        SetError("Failed during request setup: " + e.Message);
        WriteLog("DoRequest: Critical setup error - " + zLastErrorMessage, lmtError, ldNone);
        return false;
    }
    const QString url = zBaseURL + APath;
    WriteLog("DoRequest: " + AMethod + " to " + url, lmtInformation, ldOut);
    if (!APayload.isEmpty())
        WriteLog("Payload: " + QString::fromUtf8(APayload), lmtInformation, ldOut);

    if (AMethod == QLatin1String("GET")) {
        zHTTPClient.Method = QStringLiteral("GET");
        zHTTPClient.Body.clear();
    } else if (AMethod == QLatin1String("POST")) {
        zHTTPClient.Method = QStringLiteral("POST");
        zHTTPClient.Body = APayload;
    } else {
        // Method names are matched exactly, so "get" in lower case ends here and nothing is sent.
        SetError(QStringLiteral("Request failed. General Exception: Unsupported HTTP method: %1").arg(AMethod));
        WriteLog("DoRequest: General exception - " + zLastErrorMessage, lmtError, ldNone);
        return false;
    }
    zHTTPClient.URL = url;
    const THttpResponse reply = THttpTransport::Perform(zHTTPClient);
    zHTTPClient.Body.clear();
    if (!reply.Replied) {
        SetError("HTTP Exception: " + reply.ErrorText);
        WriteLog("DoRequest: HTTP library error - " + zLastErrorMessage, lmtError, ldIn);
        return false;
    }
    // 202 means the gateway has accepted the request but may not have finished it, so true does
    // not say that a message was delivered.
    if (reply.StatusCode == 200 || reply.StatusCode == 202) {
        // The caller gets the reply unmasked for parsing; zLastResponse keeps the masked text.
        AResponse = reply.Body;
        zLastResponse = Scrub(QString::fromUtf8(reply.Body));
        WriteLog(QStringLiteral("DoRequest: Success response (%1)").arg(reply.StatusCode), lmtInformation, ldIn);
        WriteLog("Response: " + zLastResponse, lmtInformation, ldIn);
        return true;
    }
    // Any other status is a failure, redirects included, since the transport does not follow them.
    // The stored key is kept even after a 401; only Authenticate replaces it.
    SetError(QStringLiteral("HTTP Error: %1 - %2. Server Response: %3")
                 .arg(reply.StatusCode)
                 .arg(reply.StatusText, QString::fromUtf8(reply.Body)));
    WriteLog("DoRequest: Error in response - " + zLastErrorMessage, lmtError, ldIn);
    return false;
}

bool TSysMyMobileAPI::CheckAPIKeyValid()
{
    zLastAuthCheck = false;
    QByteArray reply;
    if (!DoRequest("GET", "Authentication", QByteArray(), reply))
        return false;
    QJsonObject object;
    if (parseObject(reply, object)) {
        // Starts as false, so a missing "authenticated" field, or one that is not a boolean,
        // counts as an invalid key.
        bool value = false;
        GetJSONBoolValue(&object, "authenticated", value);
        zLastAuthCheck = value;
        if (!zLastAuthCheck)
            SetError("Authentication check returned false.");
    } else {
        SetError("Failed to parse JSON response for CheckAPIKeyValid.");
        WriteLog(zLastErrorMessage, lmtError, ldIn);
    }
    return zLastAuthCheck;
}

bool TSysMyMobileAPI::GetBalance()
{
    // Zeroed first, so a failed call does not leave an earlier balance standing.
    zLastBalance = 0;
    QByteArray reply;
    if (!DoRequest("GET", "v3/balance", QByteArray(), reply))
        return false;
    QJsonObject object;
    if (!parseObject(reply, object)) {
        SetError("Failed to parse JSON response for GetBalance.");
        WriteLog(zLastErrorMessage, lmtError, ldIn);
        return false;
    }
    const auto it = object.constFind("balance");
    if (it == object.constEnd()) {
        SetError("Balance field not found in response.");
        WriteLog(zLastErrorMessage, lmtError, ldIn);
        return false;
    }
    // The balance may come as a number or as text: 12.5 and "12.50" both give 12.5.
    if (it.value().isDouble()) {
        zLastBalance = it.value().toDouble();
    } else if (it.value().isString()) {
        bool ok = false;
        const double v = it.value().toString().trimmed().toDouble(&ok);   // "." as decimal separator
        if (ok)
            zLastBalance = v;
    }
    return true;
}

bool TSysMyMobileAPI::SendSingleMessage(const QString& xTo, const QString& xBody, const QString& xMessageId)
{
    QByteArray reply;
    // Sent as a list of one through the same path as a bulk send. The local reply is not used
    // further; its masked text stays in zLastResponse.
    return DoRequest("POST", "v3/bulkmessages", MessagesBody({TMyMobileMessage(xTo, xBody, xMessageId)}), reply);
}

bool TSysMyMobileAPI::SendBulkMessages()
{
    // An empty list is refused here, without a request, and logged as a warning rather than an
    // error.
    if (zBulkMessages.isEmpty()) {
        zLastErrorMessage = QStringLiteral("No messages in BulkMessages list to send.");
        WriteLog(zLastErrorMessage, lmtWarning, ldNone);
        return false;
    }
    QByteArray reply;
    // zBulkMessages is not emptied after a send, so calling again sends the same messages again
    // unless the caller clears the list.
    return DoRequest("POST", "v3/bulkmessages", MessagesBody(zBulkMessages), reply);
}
