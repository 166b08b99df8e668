/*
 * Manages the workstation's till connection and runs batches on it. Connecting builds the connect
 * string from the local settings, drops an open connection first and tells OnConnectionResult of
 * success. A batch connects on demand and is then handed to datamodule::RunBatch, with callbacks
 * that put failures and notices into xErrMessage.
 */
#include "DataUTIL.h"

#include "DataModule.h"
#include "SysFuncGlobal.h"

namespace qor {
TtData* tData = nullptr;
}
using namespace qor;

TtData::TtData()
{
    CorvaneTILL.LocalFailover = true;
    CorvaneTILL.Description = QStringLiteral("till database");
}

bool TtData::ConnectDB_TIL()
{
    if (CorvaneTILL.Connected())
        CorvaneTILL.Disconnect();
    try {
        CorvaneTILL.ConnectString =
            sg_ConnectString(xLocalHost, xLocalDBName, xLocalUser, xLocalPswd, xConnectorCO, xLocalOnAzure);
        CorvaneTILL.LocalFailover = true;
        CorvaneTILL.RecoverySeconds = sg_CommitRecoverySeconds();
        CorvaneTILL.Connect();
    } catch (const EQorError& e) {
        throw EDatabaseError(QStringLiteral("%1.ConnectDB_TIL - Failed to connect to database [%2].\r: %3")
                                 .arg("DataUTIL", xLocalDBName, e.Message));
    }
    if (CorvaneTILL.Connected() && OnConnectionResult)
        OnConnectionResult(this);
    // Asked again after the handler has run, so the answer is the state the handler left.
    return CorvaneTILL.Connected();
}

void TtData::Disconnect_TIL() { CorvaneTILL.Disconnect(); }

void TtData::Close_Query_TIL()
{
    for (TQuery* q : queries())
        q->Close();
}

void TtData::CloseDB_TIL()
{
    if (CorvaneTILL.Connected()) {
        // Queries are closed while their connection is still open; without a connection neither
        // step runs.
        Close_Query_TIL();
        Disconnect_TIL();
    }
}

bool TtData::til_ExecSQL(int xMemoNo)
{
    xErrMessage.clear();
    // An empty batch counts as done and doesn't open a connection.
    if (datamodule::Buffer(xMemoNo).Count() == 0)
        return true;
    if (!CorvaneTILL.Connected())
        ConnectDB_TIL();
    if (!CorvaneTILL.Connected()) {
        xErrMessage = QStringLiteral("DataUTIL.til_ExecSQL - Not connected to the TILL database.");
        return false;
    }
    datamodule::BatchRun run;
    run.connection = &CorvaneTILL;
    run.runner = &tUpdSQL;
    run.memoNo = xMemoNo;
    run.errorFile = xSQLPath + "SQLError-TILL.log";
    // In an error run the first refused batch finds m_errorRunRefused false and replaces the file;
    // onError then sets the flag, so the second is appended. Outside a run the flag stays false
    // and each refusal replaces the file.
    run.appendErrorFile = m_errorRun && m_errorRunRefused;
    run.onError = [this](const QString& serverText) {
        xErrMessage = "DataUTIL.til_ExecSQL - Error Executing SQL Command. Reason: " + serverText;
        m_errorRunRefused = m_errorRun;
    };
    run.onNotice = [](const QString& note) { xErrMessage = "DataUTIL.til_ExecSQL - " + note; };
    return datamodule::RunBatch(run);
}
