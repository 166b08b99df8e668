#include "SysFuncGlobal.h"

#include "DataSYS.h"
#include "DataUCMN.h"
#include "IniFile.h"
#include "SysMachine.h"
#include "SysMessages.h"
#include "SysCodePage.h"
#include "SysStatusBar.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <string>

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
QString xDefaultUserPswd, UtlAdminUsers, xServiceKey, xSMSRestURL;
QString xTillValuesMarker;
QString xBirthdaySMSSeconds;
QString xUserCode, xSPID, xLoginResult;
QString xBranchCategory;
QString xStatusText[7];
QString xStatusKind[7];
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

    xMACAddress = smc_GetMACAddress();
    xVolumeSerial = smc_GetVolumeSerial();
    xComputerName = smc_GetComputerName();
    xWinUserName = smc_GetWindowsUser();
    xIPAddress = smc_GetIPAddress();
    xEXEVersion = smc_GetEXEVersion();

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
        {"System", "ServiceKey", "", &xServiceKey},
        {"System", "SMSRestURL", "", &xSMSRestURL},
        {"System", "TillValuesMarker", "", &xTillValuesMarker},
        {"System", "BirthdaySMSSeconds", "5", &xBirthdaySMSSeconds},
        // The single-byte code page of slip printers and exports.
        {"System", "AnsiCodePage", "cp1252", &xAnsiCodePage},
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

TSideBatch::TSideBatch(TStart start) : m_saved(xSQLMemo1.Lines)
{
    if (start == Fresh)
        xSQLMemo1.Clear();
}

TSideBatch::~TSideBatch()
{
    if (!m_keep)
        xSQLMemo1.Lines = m_saved;
}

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
    // "host", "host,port", "host:port", "[v6]", "[v6]:port", "[v6],port",
    // a bare IPv6 address ("::1", "fe80::1"), or one with ",port".
    QString h = host.trimmed();
    QString port;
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

// ------------------------------------------------------------------ errors and standard dialogs

namespace {

bool answeredSilently(const TDialogAnswer& a) { return a.Fields.value(QStringLiteral("Silent")) == "Y"; }

void processPendingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

void sg_ShowError(const QString& errorNo, const QString& message, const QString& prgName, const QString& routine)
{
    sg_ClearReturnValues(QString());

    QString text = message;
    if (errorNo.startsWith('&')) {
        // The rest names a row of the error-message table. A rest that is no
        // number has no row: the caller's message stands.
        bool isNumber = false;
        const int number = errorNo.mid(1).trimmed().toInt(&isNumber);
        if (isNumber && sg_GetErrorMessage(number))
            text = xErrMessage;
    }

    TDialogRequest r;
    r.Kind = QStringLiteral("ERROR");
    r.Fields.insert("xErrorNo", errorNo);
    r.Fields.insert("xMessage", "\r" + text);
    r.Fields.insert("xComment", "\r" + xErrComment);
    r.Fields.insert("xPrgName", prgName);
    r.Fields.insert("xRoutine", routine);
    r.Fields.insert("xVersion", xEXEVersion);
    r.Fields.insert("xLogMsg", QString());
    if (!xLogMessage.trimmed().isEmpty()) {
        r.Fields.insert("xLogMsg", xLogMessage);
        xLogMessage.clear();
    }
    const TDialogAnswer a = dlg_Show(r);
    xErrComment.clear();
    // Nothing was shown on a silent run: the text stays for the caller.
    if (answeredSilently(a))
        xErrMessage = text;
    else
        xErrMessage.clear();
    processPendingMessages();
}

bool sg_GetErrorMessage(int errorNo)
{
    xErrMessage.clear();
    xErrComment.clear();
    // Before the common database is open (or after it closed) there is no
    // table to read: the number is not found, and the caller's report stands.
    if (!cData || !cData->CorvaneCommon.Connected())
        return false;
    TQuery q(QStringLiteral("vcErrorMessages"), &cData->CorvaneCommon);
    q.SQL << QStringLiteral("SELECT ErrorNo, Message, Comment ") << QStringLiteral(" FROM vcErrorMessages ")
          << " WHERE Suite = " + sql_Quote(xSuite) << " AND ErrorNo = " + sql_Quote(QString::number(errorNo));
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: vcErrorMessages :-\r" + e.Message,
                     QStringLiteral("SysFuncGlobal"), QString());
        throw;
    }
    if (q.Eof())
        return false;
    xErrMessage = q.FieldByName(QStringLiteral("Message")).AsString();
    xErrComment = q.FieldByName(QStringLiteral("Comment")).AsString();
    return true;
}

namespace {
void showBox(const QString& kind, const QString& field, const QString& message, int timer)
{
    TDialogRequest r;
    r.Kind = kind;
    r.Fields.insert(field, message);
    r.Fields.insert(QStringLiteral("xTimer"), QString::number(timer));
    if (kind == "INFORMATION")
        r.Fields.insert(QStringLiteral("xVersion"), xEXEVersion);
    r.TimerMs = timer;
    dlg_Show(r);
    processPendingMessages();
}
} // namespace

void sg_ShowInformation(const QString& message, int timer)
{
    showBox(QStringLiteral("INFORMATION"), QStringLiteral("xMessage"), message, timer);
}

void sg_ShowMessage(const QString& message, int timer)
{
    showBox(QStringLiteral("MESSAGE"), QStringLiteral("xMessage"), message, timer);
}

void sg_ShowWarning(const QString& message, int timer)
{
    showBox(QStringLiteral("WARNING"), QStringLiteral("xWarning"), message, timer);
}

bool sg_AskYesNo(const QString& title, const QString& question)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("YESNO");
    r.Fields.insert(QStringLiteral("xTitle"), title);
    r.Fields.insert(QStringLiteral("xMessage"), "\r" + question);
    const bool yes = dlg_Show(r).Result == "YES";
    processPendingMessages();
    return yes;
}

bool sg_AskPrint(const QString& message)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("PRINT");
    r.Fields.insert(QStringLiteral("xMessage"), message);
    const bool yes = dlg_Show(r).Result == "YES";
    processPendingMessages();
    processPendingMessages();
    return yes;
}

void sg_ShowSecurityAccess(const QString& errorNo, const QString& prgName, const QString& routine, int level)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("SECURITY");
    r.Fields.insert(QStringLiteral("xErrorNo"), errorNo);
    r.Fields.insert(QStringLiteral("xPrgName"), prgName);
    r.Fields.insert(QStringLiteral("xRoutine"), routine);
    r.Fields.insert(QStringLiteral("Level"), QString::number(level));
    dlg_Show(r);
}

namespace {
QRect screenRect()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            return s->geometry();
    return QRect(0, 0, 1024, 768);
}
} // namespace

int sg_CentreTop(const QWidget* form, int level)
{
    int top = (screenRect().height() - form->height()) / 2;
    if (level >= 1)
        top += level * 10;
    return top;
}

int sg_CentreLeft(const QWidget* form, int level)
{
    int left = (screenRect().width() - form->width()) / 2;
    if (level >= 1)
        left += level * 10;
    return left;
}

// ------------------------------------------------------------------ dates and times

namespace {

QString dateText(const QDate& d)
{
    return QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10,
                                                                                                  QLatin1Char('0'));
}

QDate textDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,4})/(\\d{1,2})/(\\d{1,2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

} // namespace

QString sg_GetServerDate()
{
    try {
        if (!cData)
            throw EDatabaseError(QStringLiteral("The common database is not open"));
        TQuery q(QStringLiteral("ServerDate"), &cData->CorvaneCommon);
        q.SQL << QStringLiteral("SELECT corvane_server_date() AS SDate");
        q.Open();
        if (q.Eof())
            return QStringLiteral("Not Found");
        const QString value = q.FieldByName(QStringLiteral("SDate")).AsString().trimmed();
        const int blank = value.indexOf(' ');
        return blank < 0 ? value : value.left(blank);
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: XXXXX :-\r" + e.Message,
                     QStringLiteral("SysFuncGlobal"), QString());
        throw;
    }
}

QString sg_GetDate(int days)
{
    const QString server = sg_GetServerDate();
    const QDate d = textDate(server);
    if (!d.isValid())
        throw EConvertError(QStringLiteral("Server date unavailable: the common database answered \"%1\"").arg(server));
    return dateText(d.addDays(days));
}

QString sg_GetTime() { return plat::Now().time().toString(QStringLiteral("HH:mm:ss")); }

QString sg_DateToYMD(const QString& date)
{
    const QString d = date.isEmpty() ? sg_GetDate(0) : date;
    return d.mid(0, 4) + d.mid(5, 2) + d.right(2);
}

QString sg_YMDToDate(const QString& ymd) { return ymd.mid(0, 4) + "/" + ymd.mid(4, 2) + "/" + ymd.right(2); }

QString sg_GetDateTimeStamp() { return sg_DateToYMD(QString()) + "-" + sg_GetTime().remove(':'); }

QString sg_TimeStamp()
{
    const QDateTime now = plat::Now();
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("%4d%2.2d%2.2d%2.2d%2.2d%2.2d%3.3d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second(), t.msec());
}

QString sg_DayName(int dayOfWeek)
{
    static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    return QString::fromLatin1(names[dayOfWeek - 1]);
}

QString sg_SecondsToTime(qint64 seconds)
{
    if (seconds <= 0)
        return QStringLiteral("00:00:00");
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - hours * 60;
    const qint64 secs = seconds % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

qint64 sg_TimeToSeconds(const QString& time)
{
    if (time.trimmed().isEmpty())
        return 0;
    const int colon = time.indexOf(':');
    const auto number = [&](const QString& part) {
        bool ok = false;
        const qint64 v = part.trimmed().toLongLong(&ok);
        if (!ok || part.trimmed().isEmpty())
            throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(time));
        return v;
    };
    const qint64 hours = number(colon < 0 ? time : time.left(colon));
    const qint64 minutes = number(colon < 0 ? QString() : time.mid(colon + 1, 2));
    const qint64 seconds = number(time.right(2));
    return hours * 3600 + minutes * 60 + seconds;
}

// ------------------------------------------------------------------ audit stamps and SQL text

QString sg_DTOValues()
{
    return sql_Quote(sg_GetDate(0)) + "," + sql_Quote(sg_GetTime()) + "," + sql_Quote(xUserCode) + "," +
           sql_Quote(xComputerName.left(20)) + ")";
}

QString sg_DTOUpdate()
{
    return "DTODate  = " + sql_Quote(sg_GetDate(0)) + "," + "DTOTime  = " + sql_Quote(sg_GetTime()) + "," +
           "DTOUser  = " + sql_Quote(xUserCode) + "," + "DTOMacID = " + sql_Quote(xComputerName.left(20));
}

QString sg_UserStamp() { return sg_GetDate(0) + " - " + sg_GetTime() + " - " + xUserCode; }

QString sg_QuotedList(const QStringList& values)
{
    QStringList quoted;
    for (const QString& v : values)
        quoted << sql_Quote(v);
    return quoted.join(QStringLiteral(", "));
}

namespace {
// Names the program builds into SQL text as identifiers.
void checkIdentifier(const QString& name, const char* what)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch())
        throw EQorError(QStringLiteral("Invalid %1 \"%2\"").arg(QLatin1String(what), name));
}
} // namespace

QString sg_TempTableName(const QString& name)
{
    const QString n = name.trimmed();
    checkIdentifier(n, "work table name");
    return "tmp_" + n + "_" + xSPID.trimmed();
}

QString sg_SearchFilter(const QString& searchText, const QString& column1, const QString& column2)
{
    const QStringList pieces = searchText.trimmed().split('+');
    QStringList words;
    for (int i = 0; i < pieces.size() && i < 5; ++i)
        if (!pieces[i].trimmed().isEmpty())
            words << pieces[i];
    if (words.isEmpty())
        return QString();

    const auto group = [&](const QString& column) {
        checkIdentifier(column, "search column");
        QString g = QStringLiteral("( ");
        for (int i = 0; i < words.size(); ++i) {
            // The user's own "%" and "_" keep their wildcard meaning; a
            // backslash is only a character, as the user typed it.
            QString pattern = words[i];
            pattern.replace('\\', QStringLiteral("\\\\"));
            if (i > 0)
                g += QStringLiteral(" AND ");
            g += "(T0." + column + " ILIKE " + sql_Quote("%" + pattern + "%") + ")";
        }
        return g + QStringLiteral(") ");
    };
    QString result = group(column1.trimmed());
    if (!column2.trimmed().isEmpty())
        result = "( " + result + " OR " + group(column2.trimmed()) + ") ";
    return " AND " + result;
}

// ------------------------------------------------------------------ text and numbers

QString sg_TextBefore(const QString& text, const QString& delimiter, const QString& trimFlag)
{
    const int at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter.at(0));
    QString out = at < 0 ? text : text.left(at);
    if (trimFlag == "N")
        out.remove(' ');
    return out.trimmed();
}

QString sg_TextAfter(const QString& text, const QString& delimiter, const QString& trimFlag)
{
    const int at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter.at(0));
    if (at < 0)
        return QString();
    QString out = text.mid(at + 1);
    if (trimFlag == "N")
        out.remove(' ');
    return out.trimmed();
}

QString sg_FirstWord(const QString& text)
{
    const int at = text.indexOf(' ');
    return at < 0 ? text : text.left(at);
}

QString sg_ReplaceNonDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (!((c >= '0' && c <= '9') || c == ' ' || c == '.'))
            c = ',';
    return out;
}

QString sg_CentreText(const QString& text, int width)
{
    const int d = width - int(text.size());
    if (d <= 0)
        return text;
    const QString pad(d / 2, ' ');
    return pad + text.trimmed() + pad;
}

QString sg_PadRight(const QString& text, QChar fill, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), fill);
}

QString sg_PadLeft(const QString& text, QChar fill, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), fill) + text;
}

double sg_TextToFloat(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    for (const QChar c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-'))
            return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok ? v : 0;
}

bool sg_ValidCellNo(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\(?([0]{1})\\)?([1-9]{2})\\)?[-.\u25CF]?([0-9]{3})[-.\u25CF]?([0-9]{4})$"));
    const auto m = re.match(text);
    // "$" would also accept a line break at the end: the whole text must match.
    return m.hasMatch() && m.capturedLength(0) == text.size();
}

namespace {
QString jsonText(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += '"';
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += '"';
    return out;
}
} // namespace

QString sg_TextToJSON(const QString& text, const QString& flag, const QString& separator, const QString& keyChar)
{
    const QStringList pieces = separator.isEmpty() ? QStringList{text} : text.split(separator);
    QString result = QStringLiteral("{");
    int n = flag == "Y" ? 1 : 0;
    for (const QString& piece : pieces) {
        const int at = keyChar.isEmpty() ? -1 : piece.indexOf(keyChar);
        if (at > 0) {
            result += jsonText(piece.left(at).trimmed()) + ": " + jsonText(piece.mid(at + keyChar.size()).trimmed()) +
                      ",";
        } else if (flag != "N" && !piece.trimmed().isEmpty()) {
            result += jsonText(QStringLiteral("Message%1").arg(n++)) + ": " + jsonText(piece) + ",";
        }
    }
    if (result.endsWith(','))
        result[result.size() - 1] = '}';
    else
        result += '}';   // no usable piece: an empty object
    return result;
}

// ------------------------------------------------------------------ screen, controls and status messages

void sg_SetCursor(const QString& kind)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    const QString k = kind.toUpper();
    const auto set = [](Qt::CursorShape shape) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(QCursor(shape));
        else
            QGuiApplication::setOverrideCursor(QCursor(shape));
    };
    if (k == "RESET") {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (k == "BUSY") {
        set(Qt::WaitCursor);
    } else if (k == "HAND") {
        set(Qt::PointingHandCursor);
    } else if (k == "SQL") {
        set(Qt::BusyCursor);
    }
    processPendingMessages();
}

void sg_PlaceForm(QWidget* form, int topOffset, int leftOffset, int stretch)
{
    const QRect screen = screenRect();
    int offset = topOffset;
    if (offset > 0) {
        if (xBranchCategory == "H" || xBranchCategory == "R")
            ++offset;
        offset *= 10;
    }
    const int top = (screen.height() - form->height()) / 2 + offset + 30;
    int left = (screen.width() - form->width()) / 2;
    left += leftOffset >= 1 ? leftOffset * 10 : leftOffset;
    form->move(left, top);
    if (stretch == 1)
        form->resize(form->width(), screen.height() - top - 30);
}

int sg_ComboIndexOf(const QString& code, const QComboBox* combo, int byCode)
{
    const QString wanted = code.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        const QString key = byCode == 1 ? sg_TextBefore(item, QStringLiteral("-"), QStringLiteral("Y")) : item.trimmed();
        if (key == wanted)
            return i;
    }
    return -1;
}

namespace {
QString columnText(const QComboBox* combo, int row, int column)
{
    const QAbstractItemModel* m = combo->model();
    return m->index(row, column, combo->rootModelIndex()).data(Qt::DisplayRole).toString().trimmed();
}
} // namespace

QString sg_ColumnComboText(const QComboBox* combo, int column)
{
    if (combo->currentIndex() < 0)
        return QString();
    return columnText(combo, combo->currentIndex(), column);
}

int sg_ColumnComboIndexOf(const QString& text, const QComboBox* combo, int column)
{
    const QString wanted = text.trimmed();
    int found = 0;
    for (int i = 0; i < combo->count(); ++i)
        if (columnText(combo, i, column) == wanted)
            found = i;
    return found;
}

void sg_ClearGrid(QTableWidget* grid, bool hasFooter, int mode)
{
    const int fixedRows = grid->property("FixedRows").isValid() ? grid->property("FixedRows").toInt() : 1;
    const auto emptyRow = [grid](int row, bool resetColour) {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (QTableWidgetItem* item = grid->item(row, c)) {
                if (resetColour)
                    item->setBackground(QBrush());
                item->setText(QString());
            }
    };
    const int last = grid->rowCount() - 1 - (hasFooter ? 1 : 0);
    for (int row = 1; row <= last; ++row)
        emptyRow(row, row >= fixedRows);
    if (mode == 0 || mode == 1) {
        grid->setRowCount(hasFooter ? 3 : 2);
        if (hasFooter)
            emptyRow(2, false);
    }
}

namespace {
// The first panel that shows status messages: panel 1, or panel 2 when
// panel 1 carries a button.
int firstMessagePanel(const TStatusBar* bar)
{
    return bar->PanelCount() > 1 && bar->Panel(1).Button ? 2 : 1;
}
} // namespace

void sg_StatusMessage(const QString& kind, const QString& text, TStatusBar* bar, int index)
{
    if (!bar)
        return;
    const int panel = index + firstMessagePanel(bar) - 1;
    if (panel >= 0 && panel < bar->PanelCount())
        bar->SetOwnerDraw(panel, false);
    if (index >= 1 && index <= 6) {
        xStatusText[index] = text;
        xStatusKind[index] = kind;
    }
    if (panel >= 0 && panel < bar->PanelCount())
        bar->SetOwnerDraw(panel, true);
    processPendingMessages();
}

void sg_ClearStatusMessage(TStatusBar* bar, int index)
{
    if (!bar)
        return;
    const int panel = index + firstMessagePanel(bar) - 1;
    if (panel >= 0 && panel < bar->PanelCount())
        bar->SetOwnerDraw(panel, false);
}

void sg_DrawStatusPanel(TStatusBar* bar, int panel, const QRect& rect)
{
    QPainter* canvas = bar ? bar->Canvas() : nullptr;
    if (!canvas)
        return;
    QFont font = canvas->font();
    font.setPointSize(8);
    canvas->setFont(font);

    int icon = 49;
    QStyle::StandardPixmap fallback = QStyle::SP_MessageBoxQuestion;
    const int k = panel - firstMessagePanel(bar) + 1;
    if (k >= 1 && k <= 6) {
        struct Look {
            const char* kind;
            QColor background;
            QColor text;
            int icon;
            QStyle::StandardPixmap fallback;
        };
        static const Look looks[] = {
            {"Msg", QColor(213, 255, 213), Qt::black, 29, QStyle::SP_MessageBoxInformation},
            {"Info", QColor(255, 243, 159), Qt::black, 28, QStyle::SP_MessageBoxInformation},
            {"Error", Qt::red, Qt::white, 72, QStyle::SP_MessageBoxCritical},
            {"Warn", Qt::yellow, Qt::black, 50, QStyle::SP_MessageBoxWarning},
            {"Alert", QColor(255, 166, 166), Qt::black, 101, QStyle::SP_MessageBoxWarning},
        };
        for (const Look& l : looks)
            if (xStatusKind[k] == QLatin1String(l.kind)) {
                canvas->fillRect(rect, l.background);
                canvas->setPen(l.text);
                icon = l.icon;
                fallback = l.fallback;
                break;
            }
        const QRect textRect(rect.left() + 30, rect.top() + 2, qMax(0, rect.width() - 30), qMax(0, rect.height() - 2));
        canvas->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, xStatusText[k]);
    }
    QIcon image = sData ? sData->Image(QStringLiteral("MainImages"), icon) : QIcon();
    if (image.isNull())
        image = bar->style()->standardIcon(fallback);
    image.paint(canvas, QRect(rect.left() + 6, rect.top() + 2, 16, 16));
}

