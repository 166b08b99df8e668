#include "SysFuncGlobal.h"

#include "IniFile.h"
#include "SysMessages.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qor {

QString xEXEPath, xEXEName, xEXEDescription;
QString xTempPath, xSQLPath, xLogsPath, xPDFPath;
QString xMACAddress, xVolumeSerial, xComputerName, xWinUserName, xIPAddress, xEXEVersion;
QString xSuite = QStringLiteral("CORVANE");
QString xModCode = QStringLiteral("POS");
int xModuleAccessNo = 1;
bool xDataChanged = false;
QString xConnectorCO, xConnectorTill, xConnectorCommon, xConnectorLocal;
QString xSysFormat, xSessionName, xSvrCat, xSvrCatList, xImagePath, xReportPath, xLogMessage;
QString xCommonHost, xCommonUser, xCommonPswd, xCommonDBName, xCommonOnAzure;
QString xLocalHost, xLocalUser, xLocalPswd, xLocalDBName, xStandAloneTill, xLocalOnAzure;
QString xTillHost, xTillUser, xTillPswd, xTillDBName, xAllowDBConnect, xTillOnAzure;
QString xCO, xBranch;
QString xFixIP, xSkerra, xScaleAttached, xScalePort, xScaleBaudRate, xScaleDataBits, xScaleStopBits, xScaleParity,
    xScaleMachine, xSignPad, xSignPadType, xTillLoginWH, xCardDeviceType, xCardDeviceID, xAltPrinter1, xAltPrinter2,
    xAltPrinter3;
QString xDeviceActive, xDeviceIni, xDeviceUseCP, xDeviceCP, xDeviceUseIP, xDeviceIPAddr, xDeviceIPPort,
    xRevmaxActive, xRevmaxURL, xBDActive, xBDDeviceCode, xBDDeviceName;
QString xDefaultUserPswd, UtlAdminUsers;
QString xUserCode, xSPID, xLoginResult;
QString xErrMessage, xErrComment;
int xErrCode = 0;
QString xRetStr[16];
int xRetInt[13];
double xRetDbl[13];
bool xRetBool[7];
QByteArray xPrtReverseBoldOn, xPrtBoldOn, xPrtNormal;
TMemo xGridMemo, xSQLMemo1, xSQLMemo2;
QStringList xWindowList, xVisProgs;
QByteArray xMemStream;
QList<TOpenForm> xOpenForms;
QList<TReportCriterion> xReportCriteria;
QList<TVatRate> xVatRates;
QList<TParameter> xParameters;
QList<TAccessRule> xAccessRules;
QList<TRepAccessRule> xRepAccessRules;
QList<TSelectionList> xSelectionList;

} // namespace qor

using namespace qor;

// ------------------------------------------------------------------ start-up

void sg_InitSystem()
{
    xEXEPath = plat::ProgramDir();
    xEXEName = QStringLiteral("qorPOS.exe");

    xComputerName = plat::HostName().left(20);
    xWinUserName = plat::LoginUserName();

    xConnectorCO = xConnectorTill = xConnectorCommon = xConnectorLocal = QStringLiteral("SQLOLEDB.1");
    xSysFormat = QStringLiteral("0");
    xSessionName = QStringLiteral("Default");
    xSvrCat.clear();
    xImagePath.clear();
    xReportPath.clear();
    xLogMessage.clear();
    xSvrCatList.clear();

    xTempPath = xEXEPath + "Temp/";
    xSQLPath = xEXEPath + "SQL/";
    xLogsPath = xEXEPath + "LOGS/";
    xPDFPath = xEXEPath + "PDF/";

    xPrtReverseBoldOn = QByteArray("\x1d\x42\x01\x1b\x45\x01", 6);
    xPrtBoldOn = QByteArray("\x1b\x45\x01", 3);
    xPrtNormal = QByteArray("\x1d\x42\x00\x1b\x45\x00", 6);
    xModuleAccessNo = 1;

    xGridMemo.Clear();
    xSQLMemo1.Clear();
    xSQLMemo2.Clear();
    xWindowList.clear();
    xVisProgs.clear();
    xMemStream.clear();
    xOpenForms.clear();
    xReportCriteria.clear();
    xVatRates.clear();
    xParameters.clear();
    xAccessRules.clear();
    xRepAccessRules.clear();
    xSelectionList.clear();

    // The work folders, named as the paths above name them. A folder that
    // cannot be made is not reported: the first write into it will be.
    plat::MakePrivateDir(xEXEPath);
    for (const char* folder : {"Temp", "SQL", "LOGS", "PDF", "Upgrades", "Session"})
        plat::MakePrivateDir(xEXEPath + QString::fromLatin1(folder).trimmed());
}

void sg_ClearReturnValues(const QString& kind)
{
    const bool all = kind.isEmpty();
    if (all || kind == "S")
        for (QString& s : xRetStr)
            s.clear();
    if (all || kind == "I")
        for (int& i : xRetInt)
            i = 0;
    if (all || kind == "D")
        for (double& d : xRetDbl)
            d = 0;
    if (all || kind == "B")
        for (bool& b : xRetBool)
            b = false;
}

bool sg_LoadWorkstationSettings()
{
    const QString path = plat::SettingsFilePath();
    if (!QFileInfo(path).isFile())
        return false;
    const TIniFile ini(path);

    struct Key {
        const char* section;
        const char* key;
        const char* def;
        QString* target;
    };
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
    };
    for (const Key& k : keys)
        *k.target = ini.ReadString(QString::fromLatin1(k.section), QString::fromLatin1(k.key),
                                   QString::fromLatin1(k.def));

    xSessionName = xCO.trimmed() + "-" + xBranch.trimmed();
    if (xSvrCat.trimmed() == "ALL")
        xSvrCat.clear();
    for (QString* connector : {&xConnectorTill, &xConnectorLocal, &xConnectorCommon})
        if (connector->trimmed().isEmpty())
            *connector = xConnectorCO;
    return true;
}

// ------------------------------------------------------------------ session file

QString sg_SessionFileName()
{
    return xEXEPath + "Session/qorSSN-" + xSessionName.trimmed() + ".ini";
}

void sg_WriteSession(const QString& key, const QString& value)
{
    plat::MakePrivateDir(xEXEPath + "Session");
    TIniFile(sg_SessionFileName()).WriteString("qor" + xModCode.trimmed(), key, value);
}

QString sg_ReadSession(const QString& key)
{
    return TIniFile(sg_SessionFileName()).ReadString("qor" + xModCode.trimmed(), key, QString());
}

// ------------------------------------------------------------------ SQL batch

bool sg_AddSQL(const QString& statement, const QString& mode)
{
    if (mode.compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0)
        xSQLMemo1.Clear();
    xSQLMemo1.Add(statement + " ;");
    return true;
}

void sg_ClearSQL() { xSQLMemo1.Clear(); }

// ------------------------------------------------------------------ connections

namespace {
QString libpqValue(const QString& v)
{
    QString out = v;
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
    QString h = host.trimmed();
    QString port;
    static const QRegularExpression hostPort(QStringLiteral("^(.*)[,:](\\d+)$"));
    if (const auto m = hostPort.match(h); m.hasMatch()) {
        h = m.captured(1).trimmed();
        port = m.captured(2);
    }
    QStringList parts;
    if (!h.isEmpty())
        parts << "host=" + libpqValue(h);
    if (!port.isEmpty())
        parts << "port=" + libpqValue(port);
    parts << "dbname=" + libpqValue(database);
    if (!user.isEmpty())
        parts << "user=" + libpqValue(user);
    if (!password.isEmpty())
        parts << "password=" + libpqValue(password);
    parts << QStringLiteral("connect_timeout='15'") << QStringLiteral("application_name='qorPOS'");
    return parts.join(' ');
}

// ------------------------------------------------------------------ errors

void sg_ShowError(const QString& errorNo, const QString& message, const QString& prgName, const QString& routine)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("ERROR");
    r.Fields.insert("xErrorNo", errorNo);
    r.Fields.insert("xMessage", "\r" + message);
    r.Fields.insert("xComment", "\r" + xErrComment);
    r.Fields.insert("xPrgName", prgName);
    r.Fields.insert("xRoutine", routine);
    r.Fields.insert("xVersion", xEXEVersion);
    if (!xLogMessage.trimmed().isEmpty()) {
        r.Fields.insert("xLogMsg", xLogMessage);
        xLogMessage.clear();
    }
    dlg_Show(r);
    xErrMessage.clear();
    xErrComment.clear();
}

