/*
 * Holds the storage for the values that the units share through namespace qor, and puts them in
 * their starting state. sg_InitSystem finds the program folder first, because the work paths and
 * folders are built from it, then reads the machine's identity and empties the shared lists. It
 * must therefore run before anything loads parameters, rights or VAT rates. sg_ClearReturnValues
 * empties the slots through which routines hand back extra results.
 */
#include "SysFuncGlobal.h"

#include "SysMachine.h"
#include "platform/Platform.h"

// The program-wide values and the start-up of the global unit. The global
// routines are kept by concern in the sibling files SysFuncGlobalSettings
// (settings file, session file, connection strings), SysFuncGlobalBatch (the
// SQL batch, audit stamps and SQL text), SysFuncGlobalDialogs (errors,
// standard dialogs, screen placing, status messages) and SysFuncGlobalText
// (dates, times, texts and numbers).

namespace qor {

QString xEXEPath, xEXEName, xEXEDescription;
QString xTempPath, xSQLPath, xLogsPath, xPDFPath;
QString xMACAddress, xVolumeSerial, xComputerName, xWinUserName, xIPAddress, xEXEVersion;
QString xSuite = QStringLiteral("CORVANE");
// End_Of_Day_Check reads this to decide whether a module takes part; sg_InitSystem leaves it as it
// is.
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
QString xCommitRecoverySeconds;
QString xUserCode, xSPID, xLoginResult;
QString xBranchCategory;
QString xStatusText[7];
QString xStatusKind[7];
QString xErrMessage, xErrComment;
int xErrCode = 0;
// Slots for results beyond a function's return value, such as the two names
// sfqor_ShowDoubleOverride leaves in 1 and 2. They are shared by all callers, so values last only
// until the next routine that writes them.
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
// sfqor_GetVATRate fills blank dates in these entries while searching, so the list is not
// read-only after loading.
QList<TVatRate> xVatRates;
// Parameters and access rules are searched from the front and the first match wins, so the order
// of loading matters for duplicates.
QList<TParameter> xParameters;
QList<TAccessRule> xAccessRules;
QList<TRepAccessRule> xRepAccessRules;
QList<TSelectionList> xSelectionList;

} // namespace qor

using namespace qor;

// ------------------------------------------------------------------ start-up

void sg_InitSystem()
{
    // Folder names are appended to this path without a separator, so it has to end in a slash.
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

    // The lengths are given because the data may hold zero bytes: without the 6, xPrtNormal would
    // end at its first zero and keep only two bytes.
    xPrtReverseBoldOn = QByteArray("\x1d\x42\x01\x1b\x45\x01", 6);
    xPrtBoldOn = QByteArray("\x1b\x45\x01", 3);
    xPrtNormal = QByteArray("\x1d\x42\x00\x1b\x45\x00", 6);
    xModuleAccessNo = 1;

    // A later call would throw away everything loaded so far, and look-ups such as
    // sfqor_GetParamValue would answer empty until the lists are filled again.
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
    // "Upgrades" and "Session" are made here too, although no path variable is set for them above.
    for (const char* folder : {"Temp", "SQL", "LOGS", "PDF", "Upgrades", "Session"})
        plat::MakePrivateDir(xEXEPath + QString::fromLatin1(folder).trimmed());
}

void sg_ClearReturnValues(const QString& kind)
{
    // Empty text clears all four kinds, and one of "S", "I", "D" or "B" clears just that array,
    // slot 0 included. Any other text, lower case too, clears nothing.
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
