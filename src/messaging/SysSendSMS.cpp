/*
 * Two ways of sending one text message, both working on the shared sms variables of namespace qor
 * instead of on arguments. Each sender empties smsSendError and checks smsCellNo first, so a
 * malformed number is refused before a gateway is contacted. The form-post sender then puts
 * everything into one URL and judges the JSON reply itself, while the REST sender leaves login and
 * sending to a TSysMyMobileAPI client. The variables keep their values after a send until they are
 * cleared or set again.
 */
#include "SysSendSMS.h"

#include "HttpTransport.h"
#include "SysFuncCorvane.h"
#include "SysMyMobileAPI.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <memory>

namespace qor {
QString smsSender, smsCellNo, smsSendText, smsSendError;
bool smsSecretText = false;
}
using namespace qor;

namespace {

void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// Year, month, day, hour, minute, second and milliseconds: 17 digits.
QString timeStamp() { return plat::Now().toString(QStringLiteral("yyyyMMddHHmmsszzz")); }

const QString kInvalidNumber = QStringLiteral("CANNOT SEND SMS\rInvalid Cellphone Number Format");

} // namespace

void ssms_Clear_Send_Params()
{
    smsSender.clear();
    smsCellNo.clear();
    smsSendText.clear();
    smsSendError.clear();
    smsSecretText = false;
}

bool ssms_ValidCellNo(const QString& xCellNo)
{
    // The whole text, and nothing after it (a "$" alone would let a final
    // line feed through).
    static const QRegularExpression cellNo(QRegularExpression::anchoredPattern(
        QStringLiteral(u"\\(?([0-9]{3})\\)?[-.\u25CF]?([0-9]{3})[-.\u25CF]?([0-9]{4})")));
    // "(012)345-6789" and "0123456789" pass; "012 345 6789" fails on its spaces, and a leading "+"
    // fails too.
    return !xCellNo.isEmpty() && cellNo.match(xCellNo).hasMatch();
}

void ssms_ReadJSONValue(const QString& xResponse, const QString& xKey, QString& xValue)
{
    xValue.clear();
    QByteArray ascii;
    ascii.reserve(xResponse.size());
    for (const QChar c : xResponse)
        ascii.append(c.unicode() < 128 ? char(c.unicode()) : '?');
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(ascii, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject object = doc.object();
    const auto it = object.constFind(xKey);
    if (it == object.constEnd())
        return;
    const QJsonValue v = it.value();
    // Callers need not know the member's type: 1 and "1" both read as "1", but true reads as
    // "True", which the form-post sender does not take as sent. Null, arrays and objects leave
    // xValue empty.
    if (v.isBool())
        xValue = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    else if (v.isString())
        xValue = v.toString();
    else if (v.isDouble())
        xValue = v.toVariant().toString();
}

QString ssms_GatewayRefusal()
{
    if (!sfqor_GetParamValue("SYS", 104).trimmed().isEmpty())
        return {};
    return QStringLiteral("SMS Gateway NOT SET UP : enter its address in System Parameter SYS 104");
}

bool ssms_SendSMS_HTTP()
{
    smsSendError.clear();
    if (!ssms_ValidCellNo(smsCellNo)) {
        smsSendError = kInvalidNumber;
        return false;
    }
    smsSendError = ssms_GatewayRefusal();
    if (!smsSendError.isEmpty())
        return false;
    // The default is written into the shared smsSender, so a later send without a clear in between
    // uses it as if the caller had set it.
    const QString defaultSender = sfqor_GetParamValue("SYS", 99);
    if (smsSender.trimmed().isEmpty() && !defaultSender.trimmed().isEmpty())
        smsSender = defaultSender;
    processPendingEvents();

    const QString userName = sfqor_GetParamValue("SYS", 105);
    const QString password = sfqor_GetParamValue("SYS", 106);
    THttpRequest request;
    request.Method = QStringLiteral("POST");
    // SYS 104 is joined directly to "action=", so the stored address has to bring its own "?".
    // Encoding keeps a text such as "A&B" inside one parameter, as "A%26B".
    request.URL = sfqor_GetParamValue("SYS", 104) + "action=message_send&username=" + encoded(userName) +
                  "&password=" + encoded(password) + "&to=" + encoded(smsCellNo) + "&text=" + encoded(smsSendText) +
                  "&from=" + encoded(smsSender);
    const QStringList secrets = smsSecretText ? QStringList{password, smsSendText} : QStringList{password};
    request.Secrets = secrets;
    const THttpResponse reply = THttpTransport::Perform(request);
    if (!reply.Replied) {
        smsSendError = "Error Sending Text Message\r" + reply.ErrorText;
        return false;
    }
    processPendingEvents();

    const QString body = QString::fromUtf8(reply.Body);
    QString status, message, details;
    ssms_ReadJSONValue(body, "status", status);
    ssms_ReadJSONValue(body, "message", message);
    ssms_ReadJSONValue(body, "details", details);
    // The body alone decides: an empty or non-JSON reply leaves status empty and ends here as not
    // sent, whatever the HTTP status was.
    if (status != QLatin1String("1")) {
        smsSendError = THttpTransport::Redact("SMS Not Sent\r\rResponse Status = " + status + "\rMessage = " + message +
                                                  "\rDetail = " + details,
                                              secrets);
        return false;
    }
    return true;
}

bool ssms_SendSMS_API()
{
    smsSendError.clear();
    if (!ssms_ValidCellNo(smsCellNo)) {
        smsSendError = kInvalidNumber;
        return false;
    }
    const QString baseURL = sfqor_GetParamValue("SYS", 239);
    const QString userName = sfqor_GetParamValue("SYS", 240);
    const QString password = sfqor_GetParamValue("SYS", 241);
    const QString messageId = "single-id-" + timeStamp();

    // One client per message: every message authenticates anew.
    auto client = std::make_unique<TSysMyMobileAPI>();
    client->SetBaseURL(baseURL);
    client->SetUsername(userName);
    client->SetPassword(password);
    // The login must come first, as it obtains the API key that the message request needs.
    if (!client->Authenticate()) {
        smsSendError = "Authentication Failed:\r\n" + client->LastErrorMessage();
        return false;
    }
    if (!client->SendSingleMessage(smsCellNo, smsSendText, messageId)) {
        smsSendError = "SMS Not Sent\r\n" + client->LastErrorMessage();
        return false;
    }
    return true;
}
