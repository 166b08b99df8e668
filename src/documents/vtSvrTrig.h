#pragma once
// TSvrTrig: the record class of server trigger rows (SVRTrig), each asking a
// server-side processor to act on something done here. It writes one row
// for zBranch, or with zAllBranches other than "N" one row for every trading
// branch of the company that is not the head office, less zExcludeBranch,
// the statements joined in one text. Every check runs and the last failing
// one is reported; a blank creation stamp takes the business date, the
// time, the user and the workstation, also on a refusal. Texts are written
// whole.
#include "DataQuery.h"
#include "vtColumns.h"

class TSvrTrig {
public:
    // The connection is the company database's and is not owned.
    explicit TSvrTrig(TDBConnection* xDatabase);

    TDBConnection* zDatabase;
    TQuery zQryBranch;   // the branch list of the all-branch mode

    // ---- result fields
    QString zErrorCode;
    QString zErrorMessage;
    QString zReturnSQL;

    int zFoundRecID = 0;   // set to 0 by Prepare; nothing else reads it

    // ---- steering fields
    QString zAllBranches;    // "N": one row for zBranch; else one per trading branch
    QString zExcludeBranch;  // branch left out in the all-branch mode

    // ---- record fields
    QString zStatus, zCO, zBranch, zTxTp, zStockCode, zLinkCode, zDescription1, zPriceCode, zAccount, zSubAccount,
        zTillNo, zDocNo, zText1, zText2, zText3, zCreateDate, zCreateTime, zCreateUser, zCreateMacID, zProcessDate,
        zProcessTime, zProcessUser, zProcessMacID, zReturnMsg, zAPIRequest, zAPIResponse;
    // integers
    int zRetryCnt = 0;
    int zPriority = 9;   // written to no column

    void Prepare();
    QString GenerateSQL();

    static std::span<const TRecordColumn<TSvrTrig>> Columns();

private:
    void ResetFields();
    bool ValidateFields();
    QString BuildInsertSQL(const QString& branch) const;
    bool BuildBranchesSQL();
    bool ReadBranches();
};
