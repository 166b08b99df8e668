#pragma once
// The global unit: program-wide values and the helpers every screen uses.
#include "SysDataModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

// ---- program files and folders (each path ends in "/")
extern QString xEXEPath;          // the program folder
extern QString xEXEName;          // logical program file name, "qorPOS.exe"
extern QString xEXEDescription;   // display title from the common database
extern QString xTempPath, xSQLPath, xLogsPath, xPDFPath;

// ---- workstation identity
extern QString xMACAddress, xVolumeSerial, xComputerName, xWinUserName, xIPAddress, xEXEVersion;

// ---- suite and module
extern QString xSuite;            // "CORVANE"
extern QString xModCode;          // "POS"
extern int xModuleAccessNo;       // 1
extern bool xDataChanged;

// ---- database connectors and the workstation settings file
extern QString xConnectorCO, xConnectorTill, xConnectorCommon, xConnectorLocal;
extern QString xSysFormat, xSessionName, xSvrCat, xSvrCatList, xImagePath, xReportPath, xLogMessage;
extern QString xCommonHost, xCommonUser, xCommonPswd, xCommonDBName, xCommonOnAzure;
extern QString xLocalHost, xLocalUser, xLocalPswd, xLocalDBName, xStandAloneTill, xLocalOnAzure;
extern QString xTillHost, xTillUser, xTillPswd, xTillDBName, xAllowDBConnect, xTillOnAzure;
extern QString xCO, xBranch;
extern QString xFixIP, xSkerra, xScaleAttached, xScalePort, xScaleBaudRate, xScaleDataBits, xScaleStopBits,
    xScaleParity, xScaleMachine, xSignPad, xSignPadType, xTillLoginWH, xCardDeviceType, xCardDeviceID,
    xAltPrinter1, xAltPrinter2, xAltPrinter3;
extern QString xDeviceActive, xDeviceIni, xDeviceUseCP, xDeviceCP, xDeviceUseIP, xDeviceIPAddr, xDeviceIPPort,
    xRevmaxActive, xRevmaxURL, xBDActive, xBDDeviceCode, xBDDeviceName;
// Installation settings kept in the workstation settings file (section
// "System"): the password new users receive and the users who hold every
// right of the utilities module. Neither has a built-in value.
extern QString xDefaultUserPswd, UtlAdminUsers;

// ---- session basics (the log-in fills the rest)
extern QString xUserCode;
extern QString xSPID;             // server process number of the company connection
extern QString xLoginResult;

// ---- failure texts
extern QString xErrMessage, xErrComment;
extern int xErrCode;              // 0 reset, 1 refusal or missing row, 2 failed period read, 99 error

// ---- look-up result slots, numbered from 1 (element 0 is unused)
extern QString xRetStr[16];
extern int xRetInt[13];
extern double xRetDbl[13];
extern bool xRetBool[7];

// ---- slip printer control texts
extern QByteArray xPrtReverseBoldOn, xPrtBoldOn, xPrtNormal;

// ---- hidden buffers, streams and lists
extern TMemo xGridMemo, xSQLMemo1, xSQLMemo2;
extern QStringList xWindowList, xVisProgs;
extern QByteArray xMemStream;     // pictures and documents read from blob columns
extern QList<TOpenForm> xOpenForms;
extern QList<TReportCriterion> xReportCriteria;
extern QList<TVatRate> xVatRates;
extern QList<TParameter> xParameters;
extern QList<TAccessRule> xAccessRules;
extern QList<TRepAccessRule> xRepAccessRules;
extern QList<TSelectionList> xSelectionList;

} // namespace qor

// ---- start-up
void sg_InitSystem();

// ---- look-up slots: "S" texts, "I" integers, "D" amounts, "B" flags, "" all
void sg_ClearReturnValues(const QString& kind);
bool sg_LoadWorkstationSettings();

// ---- session file
QString sg_SessionFileName();
void sg_WriteSession(const QString& key, const QString& value);
QString sg_ReadSession(const QString& key);

// ---- the SQL batch
bool sg_AddSQL(const QString& statement, const QString& mode);
void sg_ClearSQL();

// ---- connections
// The libpq connection text for a database: every value quoted, so that a
// blank, quote or ";" in a password cannot change what is connected to. The
// host may carry a port as "host,port" or "host:port".
QString sg_ConnectString(const QString& host, const QString& database, const QString& user,
                         const QString& password, const QString& connector, const QString& onAzure);

// ---- error screen
void sg_ShowError(const QString& errorNo, const QString& message, const QString& prgName, const QString& routine);

// ---- error files: sg_MaskSecrets and sg_SaveErrorFile live in DataModule.h
