#pragma once
// The global unit: program-wide values and the helpers every screen uses.
#include "SysDataModel.h"
#include "SysMoney.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QRect;
class QTableWidget;
class QWidget;
class TStatusBar;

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
// The installation's key that service accounts' codes are signed with; no
// service account can log in while it is empty.
extern QString xServiceKey;
// The REST SMS gateway's address (empty until the installation sets one).
extern QString xSMSRestURL;
// The longest a log-in waits for its birthday messages, in seconds
// ([System] BirthdaySMSSeconds; 5 when not set).
extern QString xBirthdaySMSSeconds;
// How long a connection that lost the answer to COMMIT keeps trying to
// reach the server again before the batch is answered "unknown", in seconds
// ([System] CommitRecoverySeconds; 30 when not set).
extern QString xCommitRecoverySeconds;
// The supervisor card number that opens the till editor's update-values
// mode ([System] TillValuesMarker; empty by default, and an empty marker
// matches no one).
extern QString xTillValuesMarker;

// ---- session basics (the log-in fills the rest)
extern QString xUserCode;
extern QString xBranchCategory;   // category of the session's branch ("H" head office, "R", "T", ...)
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

// ---- status-message slots, numbered 1 to 6 (element 0 is unused): the text
// and its kind ("Msg", "Info", "Error", "Warn", "Alert"), shared by every
// status bar that shows status messages
extern QString xStatusText[7];
extern QString xStatusKind[7];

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
// xCommitRecoverySeconds as a number: 30 for a value that is not a whole
// number of seconds from 0 up.
int sg_CommitRecoverySeconds();

// ---- session file
QString sg_SessionFileName();
void sg_WriteSession(const QString& key, const QString& value);
QString sg_ReadSession(const QString& key);

// ---- the SQL batch
bool sg_AddSQL(const QString& statement, const QString& mode);
void sg_ClearSQL();
// The scope of a routine that runs a batch of its own while the caller's
// batch is pending: it keeps the caller's statements aside (Fresh also
// empties the batch for the routine; Append leaves them in place for the
// routine to add to) and puts them back when the scope ends, on every exit,
// exceptions included. Keep() instead leaves the batch as the routine made
// it, for a routine that added to the caller's batch and succeeded.
class TSideBatch {
public:
    enum TStart { Fresh, Append };
    explicit TSideBatch(TStart start = Fresh);
    ~TSideBatch();
    TSideBatch(const TSideBatch&) = delete;
    TSideBatch& operator=(const TSideBatch&) = delete;
    void Keep() { m_keep = true; }

private:
    QStringList m_saved;
    bool m_keep = false;
};

// ---- connections
// The libpq connection text for a database: every value quoted, so that a
// blank, quote or ";" in a password cannot change what is connected to. The
// host may carry a port as "host,port" or "host:port".
QString sg_ConnectString(const QString& host, const QString& database, const QString& user,
                         const QString& password, const QString& connector, const QString& onAzure);

// ---- error screen and the standard dialogs (all through the dialog seam)
// Shows the error screen. An error number "&" followed by a number is looked
// up in the common database's error-message table, whose text replaces the
// message; xLogMessage is shown once. Clears the look-up slots, and empties
// xErrMessage and xErrComment after the screen (a silent run leaves the
// message in xErrMessage instead).
void sg_ShowError(const QString& errorNo, const QString& message, const QString& prgName, const QString& routine);
// Looks an error number up in vcErrorMessages: xErrMessage and xErrComment.
bool sg_GetErrorMessage(int errorNo);
// Information, message and warning boxes; timer in milliseconds, 0 for no
// automatic close.
void sg_ShowInformation(const QString& message, int timer);
void sg_ShowMessage(const QString& message, int timer);
void sg_ShowWarning(const QString& message, int timer);
// True when the user answers Yes.
bool sg_AskYesNo(const QString& title, const QString& question);
bool sg_AskPrint(const QString& message);
// The access refusal screen, moved 10 pixels right per level.
void sg_ShowSecurityAccess(const QString& errorNo, const QString& prgName, const QString& routine, int level);
// The top and left that centre a form on the screen, moved down or right by
// 10 pixels per level (level 1 or more).
int sg_CentreTop(const QWidget* form, int level);
int sg_CentreLeft(const QWidget* form, int level);

// ---- dates and times: dates are "yyyy/mm/dd", times "hh:mm:ss"
// The business date: the common database server's date, "Not Found" when the
// server answers no row. A failed read shows the error screen and raises.
QString sg_GetServerDate();
// The business date plus Days days; raises EConvertError when the server
// has no date.
QString sg_GetDate(int days);
QString sg_GetTime();
QString sg_DateToYMD(const QString& date);    // "yyyymmdd"; empty: the business date
QString sg_YMDToDate(const QString& ymd);     // "yyyy/mm/dd"
QString sg_GetDateTimeStamp();                // "yyyymmdd-hhmmss" for file names
QString sg_TimeStamp();                       // 17 digits with milliseconds, local clock
QString sg_DayName(int dayOfWeek);            // 1 Sunday ... 7 Saturday
QString sg_SecondsToTime(qint64 seconds);     // "hh:mm:ss", hours may pass 24
qint64 sg_TimeToSeconds(const QString& time); // raises EConvertError on a text that is no time

// ---- audit stamps and SQL text
QString sg_DTOValues();                        // "'date','time','user','computer')"
QString sg_DTOUpdate();                        // the SET part for the audit columns
QString sg_UserStamp();                        // "date - time - user"
QString sg_QuotedList(const QStringList& values);
QString sg_TempTableName(const QString& name); // tmp_<name>_<spid>
// A condition to append to a WHERE clause over the alias T0: the words of
// SearchText (split on "+", at most five) must all occur in Column1, or all
// in Column2 when it is given.
QString sg_SearchFilter(const QString& searchText, const QString& column1, const QString& column2);

// ---- text and numbers
QString sg_TextBefore(const QString& text, const QString& delimiter, const QString& trimFlag);
QString sg_TextAfter(const QString& text, const QString& delimiter, const QString& trimFlag);
QString sg_FirstWord(const QString& text);
QString sg_ReplaceNonDigits(const QString& text);
QString sg_CentreText(const QString& text, int width);
QString sg_PadRight(const QString& text, QChar fill, int width);
QString sg_PadLeft(const QString& text, QChar fill, int width);
double sg_TextToFloat(const QString& text);   // 0 for a text that is no plain number
// sg_RoundTo and the other money helpers: SysMoney.h
bool sg_ValidCellNo(const QString& text);
// A delimited message text as a flat JSON object; keys and values escaped.
QString sg_TextToJSON(const QString& text, const QString& flag, const QString& separator, const QString& keyChar);

// ---- screen, controls and status messages
void sg_SetCursor(const QString& kind);      // "RESET", "BUSY", "HAND", "SQL"
void sg_PlaceForm(QWidget* form, int topOffset, int leftOffset, int stretch);
int sg_ComboIndexOf(const QString& code, const QComboBox* combo, int byCode);
QString sg_ColumnComboText(const QComboBox* combo, int column);
int sg_ColumnComboIndexOf(const QString& text, const QComboBox* combo, int column);
// Empties a string grid (row 0 is its header row) and, with Mode 0 or 1,
// cuts it to a header and one empty row (and a footer row).
void sg_ClearGrid(QTableWidget* grid, bool hasFooter, int mode);
void sg_StatusMessage(const QString& kind, const QString& text, TStatusBar* bar, int index);
void sg_ClearStatusMessage(TStatusBar* bar, int index);
void sg_DrawStatusPanel(TStatusBar* bar, int panel, const QRect& rect);

// ---- error files: sg_MaskSecrets and sg_SaveErrorFile live in DataModule.h
