/*
 * Loads the workstation settings into the global variables, keeps per-session values in an ini
 * file, and builds libpq connection texts. Loading comes first: it derives xSessionName from
 * company and branch, and that name selects the file that sg_WriteSession and sg_ReadSession use.
 * The connection text is built purely from the arguments, so callers pass in the host, user and
 * password they want used.
 */
#include "SysFuncGlobal.h"

#include "IniFile.h"
#include "SysCodePage.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <QRegularExpression>

// The global unit's settings file, session file and connection strings.

using namespace qor;

// ------------------------------------------------------------------ settings file

bool sg_LoadWorkstationSettings()
{
    const QString path = plat::SettingsFilePath();
    // Without a settings file nothing is touched: the globals keep the values they had.
    if (!QFileInfo(path).isFile())
        return false;
    const TIniFile ini(path);

    // One row ties a section and key to its default and to the global variable that receives the
    // value.
    struct Key {
        const char* section;
        const char* key;
        const char* def;
        QString* target;
    };
    // A setting is added by adding a row here. Each load writes all the targets, so a value
    // changed in memory is replaced by the file's value or the default.
    const Key keys[] = {
        {"System", "Format", "A", &xSysFormat},
        {"Common", "Connector", "", &xConnectorCommon},
        {"Common", "Host", "", &xCommonHost},
        {"Common", "User", "", &xCommonUser},
        {"Common", "Pswd", "", &xCommonPswd},
        {"Common", "DBName", "", &xCommonDBName},
        {"Common", "OnAzure", "N", &xCommonOnAzure},
        {"Common", "SvrCat", "", &xSvrCat},
        {"Local", "Connector", "", &xConnectorLocal},
        {"Local", "Host", "", &xLocalHost},
        {"Local", "User", "", &xLocalUser},
        {"Local", "Pswd", "", &xLocalPswd},
        {"Local", "DBName", "", &xLocalDBName},
        {"Local", "StandAloneTill", "Y", &xStandAloneTill},
        {"Local", "OnAzure", "N", &xLocalOnAzure},
        {"Till", "Connector", "", &xConnectorTill},
        {"Till", "Host", "", &xTillHost},
        {"Till", "User", "", &xTillUser},
        {"Till", "Pswd", "", &xTillPswd},
        {"Till", "DBName", "", &xTillDBName},
        {"Till", "AllowDBConnect", "N", &xAllowDBConnect},
        {"Till", "OnAzure", "N", &xTillOnAzure},
        {"Till", "Company", "", &xCO},
        {"Till", "Branch", "", &xBranch},
        {"Till", "FixIP", "N", &xFixIP},
        {"Till", "Skerra", "", &xSkerra},
        {"Till", "ScaleAttached", "N", &xScaleAttached},
        {"Till", "ScalePort", "", &xScalePort},
        {"Till", "ScaleBaudRate", "9600", &xScaleBaudRate},
        {"Till", "ScaleDataBits", "8", &xScaleDataBits},
        {"Till", "ScaleStopBits", "1", &xScaleStopBits},
        {"Till", "ScaleParity", "None", &xScaleParity},
        {"Till", "ScaleMachine", "Others", &xScaleMachine},
        {"Till", "SignPad", "N", &xSignPad},
        {"Till", "SignPadType", "", &xSignPadType},
        {"Till", "TillLoginWH", "", &xTillLoginWH},
        {"Till", "CardDeviceType", "M", &xCardDeviceType},
        {"Till", "CardDeviceID", "", &xCardDeviceID},
        {"Till", "AltPrinter1", "", &xAltPrinter1},
        {"Till", "AltPrinter2", "", &xAltPrinter2},
        {"Till", "AltPrinter3", "", &xAltPrinter3},
        {"HelpDevice", "DeviceActive", "N", &xDeviceActive},
        {"HelpDevice", "DeviceIni", "", &xDeviceIni},
        {"HelpDevice", "DeviceUseCP", "", &xDeviceUseCP},
        {"HelpDevice", "DeviceCP", "", &xDeviceCP},
        {"HelpDevice", "DeviceUseIP", "", &xDeviceUseIP},
        {"HelpDevice", "DeviceIPAddr", "", &xDeviceIPAddr},
        {"HelpDevice", "DeviceIPPort", "", &xDeviceIPPort},
        {"HelpDevice", "RevmaxActive", "N", &xRevmaxActive},
        {"HelpDevice", "RevmaxURL", "", &xRevmaxURL},
        {"HelpDevice", "BDActive ", "N", &xBDActive},
        {"HelpDevice", "BDDeviceCode", "", &xBDDeviceCode},
        {"HelpDevice", "BDDeviceName", "", &xBDDeviceName},
        // Installation settings that have no built-in value.
        {"System", "DefaultUserPswd", "", &xDefaultUserPswd},
        {"System", "UtlAdminUsers", "", &UtlAdminUsers},
        {"System", "ServiceKey", "", &xServiceKey},
        {"System", "SMSRestURL", "", &xSMSRestURL},
        {"System", "TillValuesMarker", "", &xTillValuesMarker},
        {"System", "BirthdaySMSSeconds", "5", &xBirthdaySMSSeconds},
        {"System", "CommitRecoverySeconds", "30", &xCommitRecoverySeconds},
        // The single-byte code page of slip printers and exports.
        {"System", "AnsiCodePage", "cp1252", &xAnsiCodePage},
    };
    for (const Key& k : keys)
        *k.target = ini.ReadString(QString::fromLatin1(k.section), QString::fromLatin1(k.key),
                                   QString::fromLatin1(k.def));

    // Must follow the loop, which fills both parts: company "01" and branch "002" give "01-002".
    xSessionName = xCO.trimmed() + "-" + xBranch.trimmed();
    // "ALL" is stored as an empty text, the same as a category list that was never set. Only
    // capitals match.
    if (xSvrCat.trimmed() == "ALL")
        xSvrCat.clear();
    // xConnectorCO is not read from the file, so it has to be set before this call for the
    // fallback to have a value.
    for (QString* connector : {&xConnectorTill, &xConnectorLocal, &xConnectorCommon})
        if (connector->trimmed().isEmpty())
            *connector = xConnectorCO;
    return true;
}

int sg_CommitRecoverySeconds()
{
    bool ok = false;
    // " 45 " gives 45 and "0" gives 0, while "", "-5", "2.5" and a number too large for an int all
    // give 30.
    const int seconds = xCommitRecoverySeconds.trimmed().toInt(&ok);
    return ok && seconds >= 0 ? seconds : 30;
}

// ------------------------------------------------------------------ session file

QString sg_SessionFileName()
{
    // The session name comes from the settings file and the log-in: it names
    // one file in the session folder, never a path.
    QString name = xSessionName.trimmed();
    // Control characters and those with a meaning in paths become "_": "01-A/B" gives
    // "qorSSN-01-A_B.ini". Names that differ only in such characters share one file.
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return xEXEPath + "Session/qorSSN-" + name + ".ini";
}

void sg_WriteSession(const QString& key, const QString& value)
{
    // The folder is made before the file, so that the first write of a new installation has
    // somewhere to go.
    plat::MakePrivateDir(xEXEPath + "Session");
    TIniFile(sg_SessionFileName()).WriteString("qor" + xModCode.trimmed(), key, value);
}

QString sg_ReadSession(const QString& key)
{
    // The section must be formed exactly as in sg_WriteSession, or stored values are not found. A
    // missing key reads as an empty text, just like a stored empty value.
    return TIniFile(sg_SessionFileName()).ReadString("qor" + xModCode.trimmed(), key, QString());
}

// ------------------------------------------------------------------ connections

namespace {
QString libpqValue(const QString& v)
{
    QString out = v;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash added
    // for a quote would be doubled too and the quote would end the value early. The value it's
    // becomes 'it\'s'.
    out.replace('\\', QStringLiteral("\\\\"));
    out.replace('\'', QStringLiteral("\\'"));
    return '\'' + out + '\'';
}
} // namespace

QString sg_ConnectString(const QString& host, const QString& database, const QString& user,
                         const QString& password, const QString& connector, const QString& onAzure)
{
    Q_UNUSED(connector);
    Q_UNUSED(onAzure);
    // "host", "host,port", "host:port", "[v6]", "[v6]:port", "[v6],port",
    // a bare IPv6 address ("::1", "fe80::1"), or one with ",port".
    QString h = host.trimmed();
    QString port;
    // The bracketed form is tried first because its address holds colons of its own: "[::1]:5433"
    // gives host ::1 and port 5433.
    static const QRegularExpression bracketed(QStringLiteral("^\\[([^\\]]*)\\]\\s*(?:[,:]\\s*(\\d+))?$"));
    static const QRegularExpression commaPort(QStringLiteral("^(.*),\\s*(\\d+)$"));
    static const QRegularExpression colonPort(QStringLiteral("^([^:]*):(\\d+)$"));
    if (const auto m = bracketed.match(h); m.hasMatch()) {
        h = m.captured(1).trimmed();
        port = m.captured(2);
    } else if (const auto c = commaPort.match(h); c.hasMatch()) {
        h = c.captured(1).trimmed();
        port = c.captured(2);
    } else if (const auto p = colonPort.match(h); p.hasMatch()) {
        // One colon only: more than one is an IPv6 address without a port.
        h = p.captured(1).trimmed();
        port = p.captured(2);
    }
    QStringList parts;
    // A part left out makes libpq use its own default, such as an environment variable or the
    // standard port. The database name is written even when it is empty.
    if (!h.isEmpty())
        parts << "host=" + libpqValue(h);
    if (!port.isEmpty())
        parts << "port=" + libpqValue(port);
    parts << "dbname=" + libpqValue(database);
    if (!user.isEmpty())
        parts << "user=" + libpqValue(user);
    if (!password.isEmpty())
        parts << "password=" + libpqValue(password);
    // The timeout is in seconds: a server that does not answer fails the attempt instead of
    // holding the program for as long as the system's own network timeout.
    parts << QStringLiteral("connect_timeout='15'") << QStringLiteral("application_name='qorPOS'");
    return parts.join(' ');
}
