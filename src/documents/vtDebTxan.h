#pragma once
// TDebTxan: the record class of one debtor transaction row (DEBTxan), the
// posting of a document to a debtor's account. Every check runs and the
// last failing one is reported; a blank posting date takes the transaction
// date and a blank stamp the business date, the time, the user and the
// workstation, also on a refusal. A zero amount is refused unless
// zForceZeroPost is anything but "N". Texts are written whole.
#include "DataQuery.h"
#include "vtColumns.h"

class TDebTxan {
public:
    // The connection is the company database's and is not owned.
    explicit TDebTxan(TDBConnection* xDatabase);

    TDBConnection* zDatabase;
    TQuery zQuery;   // kept for callers; the class reads nothing

    // ---- result fields
    QString zErrorCode;
    QString zErrorMessage;
    QString zReturnSQL;

    QString zForceZeroPost;   // "N": a zero amount is refused
    int zFoundRecID = 0;      // set to 0 by Prepare; nothing else reads it

    // ---- record fields
    QString zCO, zBranch, zDebtorType, zAccount, zSubAccount, zSourceBranch, zTranDate, zDocType, zDocNo,
        zReference, zTxTp, zDetails, zDrCr, zVATCode, zDTODate, zDTOTime, zDTOUser, zDTOMacID, zBaseDocType,
        zBaseDocNo, zBaseDocDate, zTermCode, zPaymentDue, zPaymentMethod, zPaymentRef, zPaymentStatus,
        zPreviousPost, zTargetDocType, zTargetDocNo, zNotePad, zPaymentBank, zPaymentDate, zPostingDate,
        zProductionDate, zReasonCode;
    // amounts and quantities
    double zAmount = 0, zVATAmount = 0, zVATRate = 0, zBalance = 0, zDCURR = 0, zD030 = 0, zD060 = 0, zD090 = 0,
        zD120 = 0, zD150 = 0, zD180 = 0, zDOver = 0, zDiscount = 0, zDiscVATRate = 0, zDiscVATAmount = 0,
        zPaidAmount = 0;
    // integers
    int zTxNo = 0, zAP = 0, zGLTrace = 0, zGLAccNo = 0, zDealRangeDays = 0, zGLSubAccNo = 0;

    void Prepare();
    QString GenerateSQL();

    static std::span<const TRecordColumn<TDebTxan>> Columns();

private:
    void ResetFields();
    bool ValidateFields();
    QString BuildInsertSQL() const;
};
