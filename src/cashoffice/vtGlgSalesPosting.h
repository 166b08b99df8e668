#pragma once
// TGlgSalesPosting: the record class of one GLGSalesPosting journal line,
// the summed values of one day (and, for cash-office payouts, of one
// payout) that the point of sale hands to the general ledger. It only
// builds an INSERT; Posted, PostDate and GLTrace go in with their neutral
// values ("N", blank, 0) and belong to the ledger program afterwards.
//
// Every check runs and the last failing one is reported ("1" company, "2"
// branch, "4" date, "5" transaction type; an amount that is not a number
// "9"). Whatever the outcome, a blank source branch takes the branch and a
// blank stamp the workstation clock's date and time, "SYSTEM" and
// "99-99-99-99".
#include "vtColumns.h"

class TGlgSalesPosting {
public:
    TGlgSalesPosting() { ResetFields(); }

    // ---- result fields
    QString zErrorCode = QStringLiteral("0");
    QString zErrorMessage;
    QString zReturnSQL;
    int zFoundRecID = 0;

    // ---- record fields
    QString zCO, zBranch, zTranDate, zTxTp, zDetails, zReference, zCostCenter, zPosted, zPostDate, zDTODate,
        zDTOTime, zDTOUser, zDTOMacID, zRefNo1, zRefNo2, zRefNo3, zRefNo4, zRefNo5, zSourceBranch;
    int zAP = 0, zContraGL = 0, zGLTrace = 0;
    double zTotalExcl = 0, zTotalIncl = 0, zTotalVAT = 0, zTotalCost = 0, zTotalExempt = 0, zCash = 0,
           zCheques = 0, zCreditcards = 0, zVouchers = 0, zTransfers = 0, zTenderAmount1 = 0, zTenderAmount2 = 0,
           zTenderAmount3 = 0, zTenderAmount4 = 0, zRoundingUp = 0, zRoundingDown = 0, zFloatVariance = 0,
           zTillShortage = 0, zVouchersCommission = 0, zWallets = 0, zDocDiscount = 0, zDocDiscVAT = 0,
           zContraGLSubAcc = 0;

    void Prepare() { ResetFields(); }
    QString GenerateSQL();

    static std::span<const TRecordColumn<TGlgSalesPosting>> Columns();

private:
    void ResetFields();
    bool ValidateFields();
    QString BuildInsertSQL() const;
};
