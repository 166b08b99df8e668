/*
 * Loads air-time categories from the prepaid switch, turns an edited category into one SQL
 * statement, and lists update files on an FTP server. For categories, atc_LoadFromSwitch leaves
 * the reply in the switch client's shared saes variables, atc_ReadCatalogue picks the choices out
 * of the parsed XML, and atc_Prepare builds an outcome that atc_Save runs. For update files,
 * rcn_ServerSettings supplies the login, TReconFtpLister::List brings back text lines, and
 * rcn_ParseListingLine turns a line into a record whose version rcn_IsNewer compares. The database
 * is written in atc_Save alone.
 */
#include "SysAirtime.h"

#include "DataUQOR.h"
#include "HttpTransport.h"
#include "IniFile.h"
#include "SysAeonSwitch.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysMachine.h"
#include "SysSQLBuild.h"
#include "SysXmlPath.h"
#include "platform/Platform.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

using namespace qor;

// ---------------------------------------------------------------- categories

TAirtimeCatalogue atc_ReadCatalogue(const QDomDocument& doc)
{
    TAirtimeCatalogue out;
    for (const QDomElement& m : xml_Select(doc, QStringLiteral("//Manufacturer")))
        out.Manufacturers << m.attribute(QStringLiteral("name"));
    QSet<QString> ids;
    for (const QDomElement& p : xml_Select(doc, QStringLiteral("//Products/Product"))) {
        const QString id = p.attribute(QStringLiteral("categoryId")).trimmed();
        // The first product of a category adds the entry, so its description is the one shown: ids
        // 5, 5 and 7 give two entries.
        if (ids.contains(id))
            continue;
        ids.insert(id);
        out.Categories << id + QStringLiteral(" - ") + p.attribute(QStringLiteral("categoryDesc"));
    }
    return out;
}

bool atc_LoadFromSwitch()
{
    const auto param = [](int no) { return sfqor_GetParamValue(QStringLiteral("BRANCH"), no).trimmed(); };
    saesHost = param(102);
    saesUserPin = param(104);
    saesDeviceId = param(105);
    saesDeviceSer = param(106);
    bool ok = false;
    const uint port = param(103).toUInt(&ok);
    // The range is tested on the wide number before the cast to quint16, which would wrap: 65537
    // would become port 1.
    if (!ok || port == 0 || port > 65535) {
        // saes_Connect is not reached on this path, so the old port is cleared and the reason set
        // and logged here.
        saesPort = 0;
        saesStatus = QStringLiteral("saes_Connect Error\rThe switch's port is not a number: ") + param(103);
        saes_WriteLog(saesStatus);
        return false;
    }
    saesPort = quint16(port);
    // Each step needs the one before it. The && stops at the first failure, so no later step runs
    // over the reason in saesStatus.
    return saes_Connect() && saes_AuthenticationRequest(QStringLiteral("VASProducts")) &&
           saes_ProductList(QStringLiteral("ProductList"));
}

TAirtimeCategoryOutcome atc_Prepare(const TAirtimeCategoryInput& in)
{
    TAirtimeCategoryOutcome out;
    // Answers a copy of the outcome with no statement in it, so the first check that fails decides
    // both the message and the field.
    const auto refuse = [&out](const char* text, const char* focus) {
        out.Refusal = QString::fromLatin1(text);
        out.Focus = QString::fromLatin1(focus);
        return out;
    };
    const QString table = QStringLiteral("POSAirtimeMaster");
    // Must stay ahead of the field checks, which would refuse a delete sent with blank fields.
    if (in.Function == 3) {
        // A delete needs none of the fields: the row goes even when the
        // switch is down or no longer offers its category.
        out.Statements << QStringLiteral("DELETE FROM POSAirtimeMaster WHERE RecID = ") + vt_Integer(in.RecID);
        return out;
    }
    if (in.Manufacturer.trimmed().isEmpty())
        return refuse("Select the Manufacturer", "cbManufacturer");
    if (in.CatCode.trimmed().isEmpty())
        return refuse("Select the Category", "cbCategory");
    if (in.DiscType.trimmed().isEmpty())
        return refuse("Select the Discount Type", "cbDiscType");
    // A discount of zero is refused just like a missing one.
    if (!sg_IsAmount(in.DiscValue) || sg_SameAmount(in.DiscValue, 0, 6))
        return refuse("Select the Discount Value", "edDiscValue");
    // The list shows the code's rate: a blank code would show a false 0%.
    if (in.VATCode.trimmed().isEmpty())
        return refuse("Select the VAT Code", "cbVATCode");

    // CO, Branch and Manufacturer are written by the insert only; the update leaves them as stored
    // and finds its row by RecID.
    if (in.Function == 1) {
        TInsertSQL ins(table);
        ins.Add(QStringLiteral("CO"), vt_Text(xCO));
        ins.Add(QStringLiteral("Branch"), vt_Text(xBranch));
        ins.Add(QStringLiteral("Manufacturer"), vt_Text(in.Manufacturer.trimmed(), 30));
        ins.Add(QStringLiteral("CatCode"), vt_Text(in.CatCode.trimmed()));
        ins.Add(QStringLiteral("CatDescription"), vt_Text(in.CatName.trimmed(), 50));
        ins.Add(QStringLiteral("VATCode"), vt_Text(in.VATCode.trimmed()));
        ins.Add(QStringLiteral("DiscType"), vt_Text(in.DiscType.trimmed()));
        ins.Add(QStringLiteral("DiscValue"), vt_Amount(in.DiscValue));
        out.Statements << ins.Text();
    } else if (in.Function == 2) {
        TUpdateSQL upd(table);
        upd.Set(QStringLiteral("CatCode"), vt_Text(in.CatCode.trimmed()));
        upd.Set(QStringLiteral("CatDescription"), vt_Text(in.CatName.trimmed(), 50));
        upd.Set(QStringLiteral("VATCode"), vt_Text(in.VATCode.trimmed()));
        upd.Set(QStringLiteral("DiscType"), vt_Text(in.DiscType.trimmed()));
        upd.Set(QStringLiteral("DiscValue"), vt_Amount(in.DiscValue));
        upd.Where(QStringLiteral("RecID"), vt_Integer(in.RecID));
        out.Statements << upd.Text();
    }
    return out;
}

bool atc_Save(const TAirtimeCategoryOutcome& out)
{
    // A refused outcome has no statements either and would answer true here, so the caller must
    // look at Refusal first.
    if (out.Statements.isEmpty())
        return true;
    sg_ClearSQL();
    for (qsizetype i = 0; i < out.Statements.size(); ++i)
        sg_AddSQL(out.Statements[i], i == 0 ? QStringLiteral("NEW") : QString());
    return qData->qor_ExecSQL(1);
}

QString atc_RateText(double rate)
{
    // Fifteen significant digits drop trailing zeros and binary noise: 15.0 gives "15%", 14.5
    // gives "14.5%" and 0.1 + 0.2 gives "0.3%".
    return QString::number(rate, 'g', 15) + QLatin1Char('%');
}

QString atc_DiscTypeText(const QString& discType)
{
    const QString t = discType.trimmed().toUpper();
    if (t == QLatin1String("P"))
        return QStringLiteral("Percentage");
    if (t == QLatin1String("V"))
        return QStringLiteral("Value");
    // A code other than P or V has no name and gives an empty text.
    return QString();
}

// ------------------------------------------------------ reconciliation files

TReconListing rcn_ParseListingLine(const QString& raw)
{
    // For example "type=file;size=2048000; qorupd_3.1.rar" gives Type "file", Size 2048000, Name
    // "qorupd_3.1.rar", UpdateFile true and Version "3.1". A line that does not fit comes back
    // with Valid false.
    TReconListing out;
    QString line = raw;
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    // Refuses a line with no blank, with a leading blank (no facts) or with nothing after the
    // blank (no name). Later blanks belong to the name.
    if (blank <= 0 || blank + 1 >= line.size())
        return out;
    const QStringList facts = line.left(blank).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& fact : facts) {
        const qsizetype eq = fact.indexOf(QLatin1Char('='));
        // A fresh record is returned so that facts already read from the line are not handed back
        // with it.
        if (eq <= 0)
            return TReconListing{};   // not a machine listing line
        const QString name = fact.left(eq).toLower();
        const QString value = fact.mid(eq + 1);
        if (name == QLatin1String("type")) {
            out.Type = value.toLower();
        } else if (name == QLatin1String("modify")) {
            out.Modify = value;
        } else if (name == QLatin1String("size")) {
            bool ok = false;
            const qint64 size = value.toLongLong(&ok);
            out.Size = ok && size > 0 ? size : 0;
        }
    }
    // A line such as "; name" passes the loop without a single fact, because empty parts are
    // skipped.
    if (facts.isEmpty())
        return TReconListing{};
    out.Name = line.mid(blank + 1);
    out.Valid = true;
    // Number groups are separated by single dots: "qorupd_3.10.rar" matches, "qorupd_3..1.rar" and
    // "qorupd_3.1b.rar" do not.
    static const QRegularExpression update(QStringLiteral("^qorupd_([0-9]+(?:\\.[0-9]+)*)\\.rar$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = update.match(out.Name);
    // A missing type is accepted as a file; a folder that carries an update's name is not an
    // update.
    if (m.hasMatch() && (out.Type.isEmpty() || out.Type == QLatin1String("file"))) {
        out.UpdateFile = true;
        out.Version = m.captured(1);
    }
    return out;
}

QString rcn_ModifyText(const QString& modify)
{
    // Anchored at the start only, so a fraction of a second is ignored: "20240105143000.123" gives
    // "2024/01/05 [14:30:00]". The parts are not checked as a real date.
    static const QRegularExpression stamp(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(\\d{2})(\\d{2})(\\d{2})"));
    const QRegularExpressionMatch m = stamp.match(modify.trimmed());
    if (!m.hasMatch())
        return QString();
    return m.captured(1) + QLatin1Char('/') + m.captured(2) + QLatin1Char('/') + m.captured(3) + QStringLiteral(" [") +
           m.captured(4) + QLatin1Char(':') + m.captured(5) + QLatin1Char(':') + m.captured(6) + QLatin1Char(']');
}

QString rcn_SizeText(qint64 bytes)
{
    // 5,120,000 bytes divided by 1,024,000 shows as 5.00.
    return sg_FormatAmount(double(bytes) / 1024000.0, 2, true) + QStringLiteral("  M");
}

bool rcn_IsNewer(const QString& version, const QString& lastVersion)
{
    return sg_CompareVersions(version, lastVersion) > 0;
}

TReconServerSettings rcn_ServerSettings()
{
    const TIniFile ini(plat::SettingsFilePath());
    const QString section = QStringLiteral("AirTimeRecon");
    TReconServerSettings s;
    s.Host = ini.ReadString(section, QStringLiteral("FTPHost"), QString()).trimmed();
    s.User = ini.ReadString(section, QStringLiteral("FTPUser"), QString()).trimmed();
    // Unlike host and user, the password is not trimmed, since a blank can be part of it.
    s.Password = ini.ReadString(section, QStringLiteral("FTPPassword"), QString());
    return s;
}

namespace {

// libcurl needs its global set-up once per process before a handle is made; call_once holds to
// that however many listers or threads there are.
void curlInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl may call this several times for one listing, so it appends. Answering any other number
// than the bytes received would make the transfer fail.
size_t collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// "\" and "a\b" as "/" and "/a/b/", each name percent-encoded; false for a
// folder holding a control character.
bool folderPath(const QString& folder, QString& path)
{
    // Looks at the folder before it is trimmed; trimming first would quietly drop a tab or line
    // end at either edge.
    for (const QChar c : folder)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    QString p = folder.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path = QStringLiteral("/");
    // "a b\c" becomes "/a%20b/c/" and "\" stays "/". Encoding keeps "#", "?" and "%" in a name
    // from being read as URL syntax, and the closing slash makes libcurl list the last name as a
    // folder.
    for (const QString& name : p.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1Char('/');
    return true;
}

} // namespace

TReconFtpLister::TReconFtpLister() { curlInit(); }

TReconFtpLister::~TReconFtpLister() { Disconnect(); }

void TReconFtpLister::Disconnect()
{
    // Can be called repeatedly: without a handle it only resets the state, and the next List makes
    // a new handle.
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
    m_curl = nullptr;
    m_connected = false;
}

bool TReconFtpLister::List(const QString& host, int port, const QString& user, const QString& password,
                           const QString& folder, QStringList& lines)
{
    // The results of an earlier call are cleared first, so a refusal below leaves no old lines
    // behind.
    ErrorText.clear();
    lines.clear();
    QString path;
    if (!folderPath(folder, path)) {
        ErrorText = QStringLiteral("The folder name holds a control character");
        return false;
    }
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(host.trimmed(), QUrl::StrictMode);
    url.setPort(port);
    // StrictMode leaves the host empty when it is not a valid host name, which the url.host() test
    // catches.
    if (host.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty() || port <= 0 || port > 65535) {
        ErrorText = QStringLiteral("The FTP host address or port is not valid");
        return false;
    }
    // The path is joined on as text because folderPath has already encoded it; passing it through
    // QUrl could encode it again.
    const QByteArray target = url.toString(QUrl::FullyEncoded).toLatin1() + path.toLatin1();

    // A reset clears every option, so all of them are set again below on each call.
    if (!m_curl)
        m_curl = curl_easy_init();
    else
        curl_easy_reset(static_cast<CURL*>(m_curl));   // keeps the open connection
    CURL* curl = static_cast<CURL*>(m_curl);
    if (!curl) {
        ErrorText = QStringLiteral("The FTP client could not be started");
        return false;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    QByteArray body;
    const QByteArray userText = user.toUtf8();
    const QByteArray passwordText = password.toUtf8();
    const QByteArray caFile = THttpTransport::CAFile().toLocal8Bit();
    curl_easy_setopt(curl, CURLOPT_URL, target.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its time-outs, which do not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Explicit TLS on the control and the data connection, before the
    // user code and password are sent.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names this host.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    // Passive mode (PASV), the data connection to the control connection's
    // address whatever the server names.
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    // Replaces libcurl's default LIST command, whose layout differs between servers, with the form
    // rcn_ParseListingLine reads.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(curl, CURLOPT_USERNAME, userText.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, passwordText.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, ConnectTimeoutMs)));
    // This limit covers the whole call, so it is the sum of both: 15000 + 30000 = 45000 ms by
    // default. The qMax keeps out 0, which libcurl takes as no limit.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(qMax(1, ConnectTimeoutMs)) + long(qMax(1, ReadTimeoutMs)));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

    const CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) {
        // libcurl does not fill the buffer for every error; its general text for the code stands
        // in then.
        const QString detail = QString::fromLocal8Bit(errorBuffer).trimmed();
        ErrorText = THttpTransport::Redact(detail.isEmpty() ? QString::fromLatin1(curl_easy_strerror(rc)) : detail,
                                           {password});
        // Drops the handle with its connection, so the next List starts afresh and Connected
        // answers false.
        Disconnect();
        return false;
    }
    m_connected = true;
    // Splitting at the line feed leaves the carriage return of a CR LF pair and an empty last
    // piece; both are removed here.
    for (QByteArray line : body.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines << QString::fromUtf8(line);
    }
    return true;
}
