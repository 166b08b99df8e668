/*
 * Connects to the common control database, runs its update batches and checks the installation's
 * time zone. ConnectDB_Common prepares CorvaneCommon, the one connection that the queries and
 * cmn_ExecSQL share. cmn_TimeZoneRefusal reaches it through cData, so that pointer must be set and
 * the connection made first.
 */
#include "DataUCMN.h"

#include "DataModule.h"
#include "SysFuncGlobal.h"

namespace qor {
TcData* cData = nullptr;
}
using namespace qor;

TcData::TcData()
{
    CorvaneCommon.LocalFailover = true;
    CorvaneCommon.Description = QStringLiteral("common database");
}

bool TcData::ConnectDB_Common()
{
    // The old session ends before its connect text is replaced, so a repeated call picks up
    // changed settings.
    if (CorvaneCommon.Connected())
        CorvaneCommon.Disconnect();
    try {
        CorvaneCommon.ConnectString = sg_ConnectString(xCommonHost, xCommonDBName, xCommonUser, xCommonPswd,
                                                       xConnectorCommon, xCommonOnAzure);
        CorvaneCommon.LocalFailover = true;
        CorvaneCommon.RecoverySeconds = sg_CommitRecoverySeconds();
        CorvaneCommon.Connect();
    } catch (const EQorError& e) {
        // Any EQorError from the steps above leaves as EDatabaseError, so callers need to catch
        // one type.
        throw EDatabaseError(QStringLiteral("%1.CommonConnect - Failed to connect to database [%2]. Reason: %3")
                                 .arg("DataUCMN", xCommonDBName, e.Message));
    }
    return CorvaneCommon.Connected();
}

void TcData::CloseDB_Common() { CorvaneCommon.Disconnect(); }

void TcData::Close_Query_Common()
{
    for (TQuery* q : {&vcUpdSQL, &vcLoadQuery1, &vcUpdTemplate, &qryServices, &vcQuery1, &vcQuery2, &vcQuery3, &vcImages})
        q->Close();
}

bool TcData::cmn_ExecSQL()
{
    // onError and onNotice stay unset, so the caller must act on the answer.
    datamodule::BatchRun run;
    run.connection = &CorvaneCommon;
    run.runner = &vcUpdSQL;
    run.memoNo = 1;
    run.emptyAnswersTrue = false;
    run.errorFile = xEXEPath + "CMNSQLError.TXT";
    return datamodule::RunBatch(run);
}

QString cmn_TimeZoneRefusal()
{
    try {
        // Thrown inside the try, so a missing module becomes a refusal through the handler below.
        if (!cData)
            throw EDatabaseError(QStringLiteral("The common database is not open"));
        TQuery q(QStringLiteral("ServerZone"), &cData->CorvaneCommon);
        q.SQL << QStringLiteral("SELECT corvane_unknown_time_zone() AS Zone");
        q.Open();
        // No row or NULL means nothing to refuse; a value such as Mars/Base would be named in the
        // text.
        if (q.Eof() || q.FieldByName(QStringLiteral("Zone")).IsNull())
            return {};
        return QStringLiteral("The Time Zone \"%1\" of the installation (vcInstallSettings \"TimeZone\") is not known "
                              "to the database server : correct the setting")
            .arg(q.FieldByName(QStringLiteral("Zone")).AsString());
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: vcInstallSettings :-\r" + e.Message,
                     QStringLiteral("DataUCMN"), QStringLiteral("cmn_TimeZoneRefusal"));
        return "SQL Error read table : vcInstallSettings\r" + e.Message;
    }
}
