/*
 * Manages two connections, Corvane for the company database and RemoteDB for the cloud control
 * database, and runs SQL batches on them. Both connect through connectCompanyStyle, and their
 * batches differ in connection, runner, error file and transaction use. The batch methods share
 * xErrMessage, while xSPID follows the Corvane session. A connection must be made before its
 * queries or batches are used.
 */
#include "DataUQOR.h"

#include "DataModule.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"

namespace qor {
TqData* qData = nullptr;
}
using namespace qor;

#include "DataUQOR_queries.inc"

// Only Corvane gets an OnRestored handler here, so a restored RemoteDB session leaves xSPID alone.
TqData::TqData()
{
    Corvane.Description = QStringLiteral("company database");
    RemoteDB.Description = QStringLiteral("cloud control database");
    // A new session has a new process number: the work tables are named
    // after it from now on.
    Corvane.OnRestored = [](TDBConnection& c) { xSPID = QString::number(c.BackendPid()); };
}

namespace {

bool connectCompanyStyle(TDBConnection& c, const QString& host, const QString& db, const QString& user,
                         const QString& pswd, const QString& connector, const QString& azure)
{
    if (c.Connected())
        c.Disconnect();
    try {
        c.ConnectString = sg_ConnectString(host, db, user, pswd, connector, azure);
        // Unlike the common database, a read that finds the session lost must fail instead of
        // running again: the new session has another process number, so work tables named after
        // the old one no longer match.
        c.LocalFailover = false;
        c.RecoverySeconds = sg_CommitRecoverySeconds();
        c.Connect();
    } catch (const EQorError& e) {
        // Both connections use this text, so the bracketed database name tells which one failed.
        // The arguments are filled in one pass, so a %1 inside the reason stays as it is.
        throw EDatabaseError(QStringLiteral("%1.CorvaneConnect - Failed to connect to database [%2]. Reason: %3")
                                 .arg("DataUQOR", db, e.Message));
    }
    return c.Connected();
}

void reportSqlError(const QString& serverText) { dlg_MessageBox("SQL Error\r" + serverText, "ERROR"); }

void reportNotice(const QString& note) { dlg_MessageBox(note, "WARNING"); }

} // namespace

bool TqData::ConnectDB_QOR(const QString& xDBConnector, const QString& xHost, const QString& xDBase,
                           const QString& xUser, const QString& xPswd, const QString& xAzure)
{
    return connectCompanyStyle(Corvane, xHost, xDBase, xUser, xPswd, xDBConnector, xAzure);
}

bool TqData::ConnectDB_Remote(const QString& xDBConnector, const QString& xHost, const QString& xDBase,
                              const QString& xUser, const QString& xPswd, const QString& xAzure)
{
    return connectCompanyStyle(RemoteDB, xHost, xDBase, xUser, xPswd, xDBConnector, xAzure);
}

// Neither this nor Disconnect_QOR closes the query objects itself; Close_Query_QOR does that.
void TqData::CloseDB_QOR() { Corvane.Disconnect(); }
void TqData::Disconnect_QOR() { Corvane.Disconnect(); }
void TqData::CloseDB_Remote() { RemoteDB.Disconnect(); }

void TqData::Close_Query_QOR()
{
    for (TQuery* q : companyQueries())
        q->Close();
}

void TqData::Close_Query_Remote()
{
    for (TQuery* q : remoteQueries())
        q->Close();
}

QString TqData::QOR_GetSPID()
{
    TQuery q(QStringLiteral("SPID"), &Corvane);
    // PostgreSQL folds the unquoted alias to spid; the lookup below still finds it because field
    // names ignore case.
    q.SQL << QStringLiteral("SELECT pg_backend_pid() AS SPID");
    try {
        q.Open();
        return q.FieldByName("SPID").AsString();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: SPID :-\r" + e.Message, "DataUQOR", "QOR_GetSPID");
        // The caller gets the same error after the screen was shown, so it should not report it
        // again.
        throw;
    }
}

bool TqData::qor_ExecSQL(int xMemoNo)
{
    // Drops the text of an earlier batch, on either connection, so it cannot be taken for this
    // one's.
    xErrMessage.clear();
    datamodule::BatchRun run;
    run.connection = &Corvane;
    run.runner = &vUpdSQL;
    run.memoNo = xMemoNo;
    run.errorFile = xEXEPath + "SQL/SQLError-Corvane.TXT";
    run.onError = reportSqlError;
    run.onNotice = reportNotice;
    return datamodule::RunBatch(run);
}

bool TqData::qor_ExecSQL_NoTrans(int xMemoNo)
{
    xErrMessage.clear();
    datamodule::BatchRun run;
    run.connection = &Corvane;
    run.runner = &vUpdSQL;
    run.memoNo = xMemoNo;
    // Without the surrounding transaction, callers cannot count on the all-or-nothing result that
    // qor_ExecSQL asks for.
    run.transaction = false;
    run.errorFile = xEXEPath + "SQL/SQLError-Corvane.TXT";
    run.onError = reportSqlError;
    run.onNotice = reportNotice;
    return datamodule::RunBatch(run);
}

bool TqData::rem_ExecSQL(int xMemoNo)
{
    xErrMessage.clear();
    datamodule::BatchRun run;
    run.connection = &RemoteDB;
    run.runner = &remUpdSQL;
    run.memoNo = xMemoNo;
    run.errorFile = xEXEPath + "SQL/SQLError-RemoteDB.TXT";
    run.onError = reportSqlError;
    run.onNotice = reportNotice;
    return datamodule::RunBatch(run);
}
