#pragma once
// What the log-in's screens read from the company database: the user row
// of a password change and the database's version record. Each read throws
// EQorError when the database refuses it; the screen reports it.
#include <QString>

class TQuery;

// The SysUser row of one user code (found false when there is none).
struct TLoginUserRow {
    bool found = false;
    int recId = 0;
    QString userCode;
    QString userName;
    QString userPswd;
};
TLoginUserRow lgn_ReadUser(const QString& userCode);

// The database's version and the date it was last upgraded (SYSDBConfig;
// found false when the table is empty).
struct TLoginDBConfig {
    bool found = false;
    QString dbVersion;
    QString dbUpdateDate;
};
TLoginDBConfig lgn_ReadDBConfig();

// Queries a screen opens and walks itself: each sets the query's SQL text
// (and nothing else) for the screen to open.
// The company databases a log-in may choose: vcSettings of the suite (and
// of the server category when one is set), in display order; with
// workstationList, only those of the workstation's list of categories.
void lgn_PrepareDatabaseChoices(TQuery& q, bool workstationList = false);
// The same databases' display names only (DisplayName, one column).
void lgn_PrepareDatabaseNames(TQuery& q);
// The log-in pictures of one database (Img01, Img02 of vcSettings).
void lgn_PrepareLogInImages(TQuery& q, const QString& displayName);
// The modules a log-in may switch to (vcModules with Swop "Y"), and the
// main-menu entry of one module code.
void lgn_PrepareSwitchModules(TQuery& q);
void lgn_PrepareMenuEntry(TQuery& q, const QString& menuCode);
// The branch's day-end runs up to today, newest first; one run by RecID.
void lgn_PrepareDayEndRuns(TQuery& q);
void lgn_PrepareDayEndRun(TQuery& q, int recId);
// Deletes a day-end run unless it is running now (a run may have started
// since the list was read).
void lgn_DeleteDayEndRun(const QString& recId);
// The server triggers of the monitor: the head-office table (SvrHQTrig) or
// the store's (SvrTrig) of one till or of the store itself ("Store
// Triggers"), newest first, with the status as the monitor shows it.
void lgn_PrepareServerTriggers(TQuery& q, const QString& table, const QString& tillNo);
// The release notes, newest release first; a customer id other than 0
// keeps that customer's notes only.
void lgn_PrepareReleaseNotes(TQuery& q, int custIdFilter);
// One release's PDF (PDFImage).
void lgn_PrepareReleasePdf(TQuery& q, const QString& releaseId);
// The suite's modules (ModCode, ModName).
void lgn_PrepareModules(TQuery& q);
// One release note (every column), or its pictures only (Images).
void lgn_PrepareReleaseNote(TQuery& q, int recId);
void lgn_PrepareReleaseNoteImages(TQuery& q, int recId);
// The trading branches of a company (Branch, ShortName).
void lgn_PrepareTradingBranches(TQuery& q, const QString& co);
// The shares of the session's branch (SysBRShare).
void lgn_PrepareBranchShares(TQuery& q, const QString& co, const QString& branch);
