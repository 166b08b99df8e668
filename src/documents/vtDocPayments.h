#pragma once
// TDocPayments: the record class of one tender line of a document, written
// to DOCPayments or TempPayments as zDocTable says. It follows the contract
// of vtRecord.h; every check runs and the last failing one is reported, and
// a blank transaction date takes the business date, also on a refusal.
// There is no field for a card verification code: CardCVC is always
// written empty.
#include "vtColumns.h"

class TDocPayments {
public:
    TDocPayments();

    // ---- result fields
    QString zErrorCode;
    QString zErrorMessage;
    QString zReturnSQL;

    int zFoundRecID = 0;   // set to 0 by Prepare; nothing else reads it

    // ---- steering field
    QString zDocTable;   // "DOC" or "TMP"

    // ---- record fields
    QString zCO, zBranch, zTxTp, zTillNo, zDocNo, zPayCode, zCheqNo, zCheqDate, zCheqAccNo, zCheqName, zCheqBank,
        zCardNo, zCardType, zCardExpDate, zCardName, zPhone, zIDNo, zAuthCode, zBatchNo, zSupervisor, zStatus,
        zVoucherType, zVoucherNo, zVoucherBranch, zVoucherExpDate, zVouchDate, zVouchName, zCashUpNumber,
        zCashUpDate, zCashUpTime, zTranDate, zAccount, zSourceBranch, zCCTerminalID, zCCSessionID, zCCAcceptorID,
        zCCAuthID, zCCRRN, zCCMerchantID, zCCMerchantRef, zCCUUID, zCCPOSEntry, zCCPinStatement, zCCEMVAppLabel,
        zCCEMVAID, zCCEMVTVR, zCCEMVTSI, zCCEMVTC, zReconNo, zCCYCode, zCCYRateDate, zSignature, zResponse,
        zBPNumber;
    // amounts and quantities
    double zAmount = 0, zVouchAmount = 0, zCCYRate = 0, zCCYAmount = 0, zCCYChange = 0;
    // integers
    int zLineNo = 0, zCardBudget = 0, zCCTxanID = 0;

    void Prepare();
    QString GenerateSQL();

    static std::span<const TRecordColumn<TDocPayments>> Columns();
    // The table a table code writes, blank for a code it does not know.
    static QString TableName(const QString& docTable);

private:
    void ResetFields();
    bool ValidateFields();
    QString BuildInsertSQL() const;
};
