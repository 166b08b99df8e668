#pragma once
// TPOSVouchers: the record class of one new voucher row (POSVouchers).
// Every check runs and the last failing one is reported; a blank status
// becomes "U" and a blank document type the voucher's transaction type.
// The stamp is not defaulted: the caller gives date, time, user and
// workstation. Every text is cut to its column.
#include "vtColumns.h"

class TPOSVouchers {
public:
    TPOSVouchers();

    // ---- result fields
    QString zErrorCode;
    QString zErrorMessage;
    QString zReturnSQL;

    int zFoundRecID = 0;   // set to 0 by Prepare; nothing else reads it

    // ---- record fields
    QString zCO, zVoucherBranch, zVoucherNo, zVoucherType, zDateCreated, zVoucherExpDate, zVoucherTxTp, zStatus,
        zDocTxTp, zDocNo, zTillNo, zAccount, zName, zAddress1, zAddress2, zAddress3, zAddress4, zPhone, zIDNo,
        zDescription, zPaidDate, zPaidTillNo, zPaidTxTp, zPaidDocNo, zCashed, zBaseBranch, zBaseVoucherNo,
        zTargetBranch, zTargetVoucherNo, zDTODate, zDTOTime, zDTOUser, zDTOMacID, zVoucherKey, zPensionNo,
        zExternalNo, zRetnCounterNo, zOrigInvoiceNo, zPickUpDate, zPickUpTime, zPickupTill, zEmptiesVerified,
        zReferenceNo, zEMail, zCCYCode, zCCYRateDate;
    // amounts and quantities
    double zAmount = 0, zVAT = 0, zBaseVoucherAmnt = 0, zTargetVoucherAmnt = 0, zHandlingFee = 0, zCCYRate = 0,
        zCCYAmount = 0;
    // integers
    int zCashupNo = 0, zOrderNo = 0, zBufferPeriod = 0;

    void Prepare();
    QString GenerateSQL();

    static std::span<const TRecordColumn<TPOSVouchers>> Columns();

private:
    void ResetFields();
    bool ValidateFields();
    QString BuildInsertSQL() const;
};
