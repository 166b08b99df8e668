/*
 * Talks to a WhatsApp gateway whose settings, next message and last reply are all held in the
 * shared wam variables. Loading the settings fills the values from which every later URL, bearer
 * token and redaction list is built, so it has to come before a request. Sending and the balance
 * query both build a URL, pass it through gatewayRequest and perform, and then read "CODE" from
 * the JSON reply. Failures of either end up in xErrMessage; a balance comes back in the xRetDbl
 * and xRetStr slots.
 */
#include "SysWhatsAppMessage.h"

#include "HttpTransport.h"
#include "IniFile.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSendSMS.h"
#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace qor {
QString wamURL, wamCompany, wamUser, wamToken, wamVersion, wamAction, wamAccount;
QString wamPhone, wamMessage, wamAttachment, wamReply, wamSettingsError;
}
using namespace qor;

namespace {

QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// Built afresh at each call, so it follows the settings loaded last.
QStringList secrets() { return {wamToken, wamAccount}; }

// The path must start with "/": version "v1" and "/GET_CMS/" give wamURL followed by
// "API/v1/GET_CMS/". Encoding the version keeps it a single segment even if it contains a slash.
QString base(const QString& path)
{
    return wamURL.trimmed() + "API/" + encoded(wamVersion.trimmed()) + path;
}

// The gateway's request: a multipart POST with the bearer token and the
// headers the gateway expects.
THttpRequest gatewayRequest(const QString& url)
{
    THttpRequest r;
    r.Method = QStringLiteral("POST");
    r.URL = url;
    r.Auth = THttpAuth::Bearer;
    r.BearerToken = wamToken;
    r.Secrets = secrets();
    r.UserAgent = "Mozilla/5.0 (compatible; MyApp/1.0";
    r.Headers = {{"Accept", "/"}, {"Connection", "keep-alive"}};
    r.Multipart = true;
    return r;
}

// The reply's body; an unanswered request or an error status is an error,
// whose text comes back in error.
bool perform(const THttpRequest& request, QByteArray& body, QString& error)
{
    const THttpResponse reply = THttpTransport::Perform(request);
    if (!reply.Replied) {
        error = reply.ErrorText;
        return false;
    }
    // An answered request can still have failed: status 404 ends here with a text such as "HTTP
    // 404 Not Found", and body stays as the caller passed it.
    if (reply.StatusCode >= 400) {
        error = THttpTransport::Redact(QStringLiteral("HTTP %1 %2").arg(reply.StatusCode).arg(reply.StatusText),
                                       request.Secrets);
        return false;
    }
    body = reply.Body;
    return true;
}

QString failed(const QString& message)
{
    return THttpTransport::Redact("WhatsApp Message Sending FAILED\r\r" + message, secrets());
}

} // namespace

// All values are replaced before the first check, so a refused load leaves the newly read settings
// in place, not the previous ones. A blank wamAccount is not refused.
bool swam_LoadSettings()
{
    wamSettingsError.clear();
    wamAction = QStringLiteral("SEND_PREPAID_PDF");
    wamURL = sfqor_GetParamValue(QStringLiteral("SYS"), 186);
    wamCompany = sfqor_GetParamValue(QStringLiteral("SYS"), 187);
    wamUser = sfqor_GetParamValue(QStringLiteral("SYS"), 188);
    wamToken = sfqor_GetParamValue(QStringLiteral("SYS"), 189);
    wamVersion = sfqor_GetParamValue(QStringLiteral("SYS"), 190);
    wamAccount = TIniFile(plat::SettingsFilePath())
                     .ReadString(QStringLiteral("System"), QStringLiteral("WhatsAppAccount"), QString());
    const struct {
        const QString& value;
        const char* message;
    } checks[] = {
        {wamURL, "URL is Blank \r\nSystem Parameter [186]"},
        {wamToken, "Token is Blank \r\nSystem Parameter [189]"},
        {wamUser, "qorChat USER is Blank \r\nSystem Parameter [188]"},
        {wamVersion, "qorChat Version is Blank \r\nSystem Parameter [190]"},
        {wamCompany, "qorChat Company Code is Blank \r\nSystem Parameter [187]"},
    };
    // The table's order decides which message is given when several settings are blank: with both
    // URL and user missing, only parameter 186 is reported.
    for (const auto& c : checks)
        if (c.value.trimmed().isEmpty()) {
            wamSettingsError = QString::fromLatin1(c.message);
            return false;
        }
    return true;
}

bool swam_SendMessage()
{
    const QString url = base("/Chat_PUT/") + "?action=" + encoded(wamAction) + "&co=" + encoded(wamCompany) +
                        "&usercode=" + encoded(wamUser) + "&messenger=" + "&account=" + encoded(wamAccount) +
                        "&phone=" + encoded(wamPhone.trimmed()) + "&message=" + encoded(wamMessage.trimmed()) +
                        "&deviceid&version";
    THttpRequest request = gatewayRequest(url);
    bool ok = true;
    const QString attachment = wamAttachment.trimmed();
    if (!attachment.isEmpty()) {
        QFile file(attachment);
        if (!file.open(QIODevice::ReadOnly)) {
            wamReply = "Cannot read the attachment " + attachment + ": " + file.errorString();
            ok = false;
        } else {
            // Only the file name is sent, not its folder, and the whole file is held in memory for
            // the request.
            request.Parts.append({"pdf", QFileInfo(attachment).fileName().toUtf8(), "application/pdf", file.readAll()});
        }
    }
    if (ok) {
        QByteArray body;
        QString error;
        ok = perform(request, body, error);
        wamReply = ok ? QString::fromUtf8(body) : error;
    }

    // The failure paths meet here: an error text such as "HTTP 404 Not Found" is not a JSON
    // object, so code stays empty and the test below fails. The detail of such an error remains in
    // wamReply.
    QString code, message;
    ssms_ReadJSONValue(wamReply, QStringLiteral("CODE"), code);
    ssms_ReadJSONValue(wamReply, QStringLiteral("MESSAGE"), message);
    xErrMessage.clear();
    if (code != QLatin1String("0")) {
        xErrMessage = failed(message);
        return false;
    }
    return ok;
}

bool swam_GetPrepaidBalance()
{
    const QString url = base("/GET_CMS/") + "?action=PREPAID_ACCOUNT" + "&co=" + encoded(wamCompany) +
                        "&usercode=" + encoded(wamUser) + "&currency=ZAR" + "&account=" + encoded(wamAccount) +
                        "&deviceid&version";
    QByteArray body;
    QString error;
    // Unlike in swam_SendMessage, a failed request leaves wamReply holding the reply before it.
    if (!perform(gatewayRequest(url), body, error)) {
        xErrMessage = THttpTransport::Redact("WhatsAPP Message Sending API Error\r" + error, secrets());
        return false;
    }
    wamReply = QString::fromUtf8(body);

    QString code, message;
    ssms_ReadJSONValue(wamReply, QStringLiteral("CODE"), code);
    ssms_ReadJSONValue(wamReply, QStringLiteral("MESSAGE"), message);
    if (code != QLatin1String("0")) {
        xErrMessage = failed(message);
        return false;
    }
    QString account, company, status, balance;
    ssms_ReadJSONValue(wamReply, QStringLiteral("ACCOUNT"), account);
    ssms_ReadJSONValue(wamReply, QStringLiteral("CO"), company);
    ssms_ReadJSONValue(wamReply, QStringLiteral("STATUS"), status);
    ssms_ReadJSONValue(wamReply, QStringLiteral("BALANCE"), balance);
    // The return slots are shared with other code, so they are emptied before this result is put
    // in.
    sg_ClearReturnValues(QString());
    bool number = false;
    const double value = balance.trimmed().toDouble(&number);
    // A balance that is not a number, such as "n/a" or an absent member, gives 0 while the call
    // still answers true.
    xRetDbl[1] = number && sg_IsAmount(value) ? sg_RoundTo(2, value) : 0;
    xRetStr[1] = company;
    xRetStr[2] = account;
    xRetStr[3] = status;
    return true;
}
