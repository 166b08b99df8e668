#pragma once
// The company database module, with the suite's cloud control database.
#include "DataQuery.h"

#include <functional>
#include <vector>

// One row read inside a unit of work: its column names and the texts the
// server gave (empty for NULL), in the read's column order.
struct TRowImage {
    bool Found = false;   // false when the read gave no row
    QStringList Names;
    QStringList Texts;
    QList<bool> Nulls;
    QList<bool> Numeric;  // the column is of a number type
    int IndexOf(const QString& name) const;   // without regard to case; -1 when none
};

// What a caller of qor_ExecSQL_ReadExec builds from the row it read: the
// second batch's statements. Answering false abandons the whole unit of work.
// Reads the first row of a SELECT on a connection, outside a transaction.
// False with the server's text in error when the read fails.
bool qor_ReadRowImage(TDBConnection& connection, const QString& sql, TRowImage& row, QString& error);

using TReadThenBatch = std::function<bool(const TRowImage& row, QStringList& statements)>;

class TqData {
public:
    TqData();

    TDBConnection Corvane{QStringLiteral("Corvane")};
    TDBConnection RemoteDB{QStringLiteral("RemoteDB")};

    // Scratch query objects on the company connection.
    TQuery vUpdSQL{QStringLiteral("vUpdSQL"), &Corvane};
    TQuery vUpdTemplate{QStringLiteral("vUpdTemplate"), &Corvane};
    TQuery qryImages{QStringLiteral("qryImages"), &Corvane};
    TQuery qryDealStructHdr{QStringLiteral("qryDealStructHdr"), &Corvane};
    TQuery vLoadQuery1{QStringLiteral("vLoadQuery1"), &Corvane};
    TQuery vLoadQuery2{QStringLiteral("vLoadQuery2"), &Corvane};
    TQuery vQuery1{QStringLiteral("vQuery1"), &Corvane};
    TQuery cds01{QStringLiteral("cds01"), &Corvane};
    TQuery cds02{QStringLiteral("cds02"), &Corvane};
    TQuery cds03{QStringLiteral("cds03"), &Corvane};
    TQuery cds04{QStringLiteral("cds04"), &Corvane};
    TQuery cds05{QStringLiteral("cds05"), &Corvane};
    TQuery vQuery2{QStringLiteral("vQuery2"), &Corvane};
    TQuery vQuery3{QStringLiteral("vQuery3"), &Corvane};
    TQuery vQuery4{QStringLiteral("vQuery4"), &Corvane};
    TQuery vQuery5{QStringLiteral("vQuery5"), &Corvane};
    TQuery vQuery6{QStringLiteral("vQuery6"), &Corvane};
    TQuery vQuery7{QStringLiteral("vQuery7"), &Corvane};
    TQuery vQuery8{QStringLiteral("vQuery8"), &Corvane};
    TQuery vQuery9{QStringLiteral("vQuery9"), &Corvane};
    TQuery vQuery10{QStringLiteral("vQuery10"), &Corvane};
    TQuery vQuery11{QStringLiteral("vQuery11"), &Corvane};
    TQuery vQuery12{QStringLiteral("vQuery12"), &Corvane};
    TQuery vQuery13{QStringLiteral("vQuery13"), &Corvane};
    TQuery vQuery14{QStringLiteral("vQuery14"), &Corvane};
    TQuery vQuery15{QStringLiteral("vQuery15"), &Corvane};
    TQuery vMstQuery1{QStringLiteral("vMstQuery1"), &Corvane};
    TQuery vMstQuery2{QStringLiteral("vMstQuery2"), &Corvane};
    TQuery vDebMstQuery{QStringLiteral("vDebMstQuery"), &Corvane};
    TQuery vDebBalQuery{QStringLiteral("vDebBalQuery"), &Corvane};
    TQuery vQryTrig{QStringLiteral("vQryTrig"), &Corvane};
    TQuery vQrySerials{QStringLiteral("vQrySerials"), &Corvane};
    TQuery qryCO{QStringLiteral("qryCO"), &Corvane};
    TQuery qryBranch{QStringLiteral("qryBranch"), &Corvane};
    TQuery qryPostGL{QStringLiteral("qryPostGL"), &Corvane};
    TQuery qryBulk{QStringLiteral("qryBulk"), &Corvane};
    TQuery qryPreAudit{QStringLiteral("qryPreAudit"), &Corvane};
    TQuery qryPostAudit{QStringLiteral("qryPostAudit"), &Corvane};
    TQuery qryRebMst{QStringLiteral("qryRebMst"), &Corvane};
    TQuery qryRebDet{QStringLiteral("qryRebDet"), &Corvane};
    TQuery qryRebDept{QStringLiteral("qryRebDept"), &Corvane};
    TQuery qryRebProd{QStringLiteral("qryRebProd"), &Corvane};
    TQuery qryRebBrch{QStringLiteral("qryRebBrch"), &Corvane};
    TQuery qryRebVariant{QStringLiteral("qryRebVariant"), &Corvane};
    TQuery qryRebCategory{QStringLiteral("qryRebCategory"), &Corvane};
    TQuery qryDealFixedHdr{QStringLiteral("qryDealFixedHdr"), &Corvane};
    TQuery qryDealTallyHdr{QStringLiteral("qryDealTallyHdr"), &Corvane};
    TQuery qryDealProd{QStringLiteral("qryDealProd"), &Corvane};
    TQuery qryDealVariant{QStringLiteral("qryDealVariant"), &Corvane};
    TQuery qryDealTallyProd{QStringLiteral("qryDealTallyProd"), &Corvane};
    TQuery qryDealStructDet{QStringLiteral("qryDealStructDet"), &Corvane};
    TQuery qryDealFixedDet{QStringLiteral("qryDealFixedDet"), &Corvane};
    TQuery qryDealTallyDet{QStringLiteral("qryDealTallyDet"), &Corvane};
    TQuery qryDealDept{QStringLiteral("qryDealDept"), &Corvane};
    TQuery qryDealCategory{QStringLiteral("qryDealCategory"), &Corvane};
    TQuery qrySTKBalFix{QStringLiteral("qrySTKBalFix"), &Corvane};
    TQuery UniQuery3{QStringLiteral("UniQuery3"), &Corvane};
    TQuery qryLumora{QStringLiteral("qryLumora"), &Corvane};

    // Scratch query objects on the cloud control connection.
    TQuery remUpdSQL{QStringLiteral("remUpdSQL"), &RemoteDB};
    TQuery remQueryImages{QStringLiteral("remQueryImages"), &RemoteDB};
    TQuery remLoadQuery1{QStringLiteral("remLoadQuery1"), &RemoteDB};
    TQuery remQryTrig{QStringLiteral("remQryTrig"), &RemoteDB};
    TQuery remQuery1{QStringLiteral("remQuery1"), &RemoteDB};
    TQuery remQuery2{QStringLiteral("remQuery2"), &RemoteDB};
    TQuery remQuery3{QStringLiteral("remQuery3"), &RemoteDB};
    TQuery remQuery4{QStringLiteral("remQuery4"), &RemoteDB};
    TQuery remQuery5{QStringLiteral("remQuery5"), &RemoteDB};
    TQuery remQuery6{QStringLiteral("remQuery6"), &RemoteDB};
    TQuery remQuery7{QStringLiteral("remQuery7"), &RemoteDB};
    TQuery remQuery8{QStringLiteral("remQuery8"), &RemoteDB};
    TQuery remQuery9{QStringLiteral("remQuery9"), &RemoteDB};
    TQuery remQuery10{QStringLiteral("remQuery10"), &RemoteDB};
    TQuery remQuery11{QStringLiteral("remQuery11"), &RemoteDB};
    TQuery remQuery12{QStringLiteral("remQuery12"), &RemoteDB};

    bool ConnectDB_QOR(const QString& xDBConnector, const QString& xHost, const QString& xDBase,
                       const QString& xUser, const QString& xPswd, const QString& xAzure);
    bool ConnectDB_Remote(const QString& xDBConnector, const QString& xHost, const QString& xDBase,
                          const QString& xUser, const QString& xPswd, const QString& xAzure);
    void CloseDB_QOR();
    void Disconnect_QOR();
    void Close_Query_QOR();
    void CloseDB_Remote();
    void Close_Query_Remote();

    // The company connection's server process number, as text.
    QString QOR_GetSPID();

    // Batch runners: in one transaction, without one, and on the cloud
    // control database. Each reports a failure itself and answers false.
    bool qor_ExecSQL(int xMemoNo);
    bool qor_ExecSQL_NoTrans(int xMemoNo);
    bool rem_ExecSQL(int xMemoNo);
    // One unit of work on the company database: the batch of buffer xMemoNo,
    // then the read readSQL (its first row), then the statements that then
    // builds from that row, committed together. When a statement or the read
    // fails, nothing is stored: the batch is saved to the error file and
    // reported like qor_ExecSQL's, and the answer is false. When then answers
    // false nothing is stored either, and nothing is reported here.
    bool qor_ExecSQL_ReadExec(int xMemoNo, const QString& readSQL, const TReadThenBatch& then);

private:
    std::vector<TQuery*> companyQueries();
    std::vector<TQuery*> remoteQueries();
};

namespace qor {
extern TqData* qData;
}
