#pragma once
// The REST SMS gateway client: logs in with a user name and password for an
// API key, then sends messages singly or as a list, checks the key and reads
// the account balance, over HTTPS with JSON bodies. Each step can be written
// to a log list that the owner supplies; neither the password nor the API
// key ever reaches the log or an error text.
#include "HttpTransport.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

enum TLogMessageType { lmtInformation, lmtWarning, lmtError };
enum TLogDirection { ldNone, ldIn, ldOut };

// One queued message.
class TMyMobileMessage {
public:
    TMyMobileMessage(const QString& ATo, const QString& ABody, const QString& AMessageId)
        : zTo(ATo), zBody(ABody), zMessageId(AMessageId) {}
    const QString& ToMessage() const { return zTo; }
    const QString& Body() const { return zBody; }
    const QString& MessageId() const { return zMessageId; }

private:
    QString zTo;
    QString zBody;
    QString zMessageId;
};

class TSysMyMobileAPI {
public:
    TSysMyMobileAPI();
    virtual ~TSysMyMobileAPI();
    TSysMyMobileAPI(const TSysMyMobileAPI&) = delete;
    TSysMyMobileAPI& operator=(const TSysMyMobileAPI&) = delete;

    bool Authenticate();
    bool CheckAPIKeyValid();
    bool GetBalance();
    bool SendSingleMessage(const QString& xTo, const QString& xBody, const QString& xMessageId);
    bool SendBulkMessages();
    void WriteLog(const QString& xMessage, TLogMessageType LogMessageType, TLogDirection LogDirection);

    // Properties.
    const QString& BaseURL() const { return zBaseURL; }
    void SetBaseURL(const QString& Value);
    int ReponseTimeOut() const { return zReponseTimeOut; }
    void SetReponseTimeOut(int Value);
    const QString& Username() const { return zUsername; }
    void SetUsername(const QString& Value);
    void SetPassword(const QString& Value);
    QStringList* LogMessages() const { return zLogMessages; }
    void SetLogMessages(QStringList* Value);   // not owned

    QList<TMyMobileMessage>& BulkMessages() { return zBulkMessages; }
    bool IsAuthenticated() const { return zIsAuthenticated; }
    const QString& APIKey() const { return zAPIKey; }
    const QString& LastResponse() const { return zLastResponse; }
    const QString& LastErrorMessage() const { return zLastErrorMessage; }
    double LastBalance() const { return zLastBalance; }
    bool LastAuthCheck() const { return zLastAuthCheck; }

    // The base URL a new client starts with: the workstation settings'
    // "SMSRestURL" of section "System" (empty when not set). The REST sender
    // sets its own from the system parameters.
    static QString DefaultBaseURL();

    // Typed members of a parsed reply, with a default: false (leaving the
    // value as it was) when the object is missing, the member is absent or
    // null, or its value is not of that type. A number reads as text.
    static bool GetJSONStringValue(const QJsonObject* AObject, const QString& AName, QString& AValue);
    static bool GetJSONBoolValue(const QJsonObject* AObject, const QString& AName, bool& AValue);

    // A JSON object as the gateway receives it: compact, UTF-8, with every
    // character below 32 and above 127 written as \u and four hex digits.
    static QByteArray JsonBody(const QJsonObject& AObject);

protected:
    enum class TRequestMode { Login, APIKey };
    // Prepares the request; raises EQorError when it cannot be sent (no API
    // key yet in API-key mode, or an address that is not https).
    void ConfigureRequest(TRequestMode Mode);
    static bool IsSecureURL(const QString& AURL);
    bool DoRequest(const QString& AMethod, const QString& APath, const QByteArray& APayload, QByteArray& AResponse);

private:
    QString Scrub(const QString& AText) const;
    void SetError(const QString& AText);
    QByteArray MessagesBody(const QList<TMyMobileMessage>& AMessages) const;

    THttpRequest zHTTPClient;          // the prepared request
    QString zBaseURL;
    int zReponseTimeOut = 30000;
    QString zUsername;
    QString zPassword;
    QStringList* zLogMessages = nullptr;
    QString zLastResponse;
    QString zLastErrorMessage;
    QString zAPIKey;
    bool zIsAuthenticated = false;
    QList<TMyMobileMessage> zBulkMessages;
    double zLastBalance = 0;
    bool zLastAuthCheck = false;
};
