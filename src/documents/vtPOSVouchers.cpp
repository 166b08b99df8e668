/*
 * Builds the INSERT for one voucher as text for the caller to run. Prepare clears the record, the
 * caller fills it, and GenerateSQL validates it, completes two blank fields and builds the
 * statement from the column table. The table name is fixed, so there is no table code to set or
 * check. Nothing here looks for a voucher number already stored.
 */
#include "vtPOSVouchers.h"

namespace {
// The number after a text member is the width its value is cut to, so it must agree with the
// database column: a Name of 60 characters is cut to 50. Amounts and integers carry no width.
const TRecordColumn<TPOSVouchers> kColumns[] = {
    vt_Col("CO", &TPOSVouchers::zCO, 10),
    vt_Col("VoucherBranch", &TPOSVouchers::zVoucherBranch, 10),
    vt_Col("VoucherNo", &TPOSVouchers::zVoucherNo, 20),
    vt_Col("VoucherType", &TPOSVouchers::zVoucherType, 5),
    vt_Col("DateCreated", &TPOSVouchers::zDateCreated, 10),
    vt_Col("VoucherExpDate", &TPOSVouchers::zVoucherExpDate, 10),
    vt_Col("Amount", &TPOSVouchers::zAmount),
    vt_Col("VAT", &TPOSVouchers::zVAT),
    vt_Col("VoucherTxTp", &TPOSVouchers::zVoucherTxTp, 6),
    vt_Col("Status", &TPOSVouchers::zStatus, 1),
    vt_Col("DocTxTp", &TPOSVouchers::zDocTxTp, 6),
    vt_Col("DocNo", &TPOSVouchers::zDocNo, 15),
    vt_Col("TillNo", &TPOSVouchers::zTillNo, 5),
    vt_Col("Account", &TPOSVouchers::zAccount, 10),
    vt_Col("Name", &TPOSVouchers::zName, 50),
    vt_Col("Address1", &TPOSVouchers::zAddress1, 40),
    vt_Col("Address2", &TPOSVouchers::zAddress2, 40),
    vt_Col("Address3", &TPOSVouchers::zAddress3, 40),
    vt_Col("Address4", &TPOSVouchers::zAddress4, 40),
    vt_Col("Phone", &TPOSVouchers::zPhone, 20),
    vt_Col("IDNo", &TPOSVouchers::zIDNo, 20),
    vt_Col("Description", &TPOSVouchers::zDescription, 50),
    vt_Col("PaidDate", &TPOSVouchers::zPaidDate, 10),
    vt_Col("PaidTillNo", &TPOSVouchers::zPaidTillNo, 5),
    vt_Col("PaidTxTp", &TPOSVouchers::zPaidTxTp, 6),
    vt_Col("PaidDocNo", &TPOSVouchers::zPaidDocNo, 15),
    vt_Col("Cashed", &TPOSVouchers::zCashed, 1),
    vt_Col("BaseBranch", &TPOSVouchers::zBaseBranch, 5),
    vt_Col("BaseVoucherNo", &TPOSVouchers::zBaseVoucherNo, 20),
    vt_Col("BaseVoucherAmnt", &TPOSVouchers::zBaseVoucherAmnt),
    vt_Col("TargetBranch", &TPOSVouchers::zTargetBranch, 5),
    vt_Col("TargetVoucherNo", &TPOSVouchers::zTargetVoucherNo, 20),
    vt_Col("TargetVoucherAmnt", &TPOSVouchers::zTargetVoucherAmnt),
    vt_Col("DTODate", &TPOSVouchers::zDTODate, 10),
    vt_Col("DTOTime", &TPOSVouchers::zDTOTime, 8),
    vt_Col("DTOUser", &TPOSVouchers::zDTOUser, 10),
    vt_Col("DTOMacID", &TPOSVouchers::zDTOMacID, 20),
    vt_Col("VoucherKey", &TPOSVouchers::zVoucherKey, 20),
    vt_Col("PensionNo", &TPOSVouchers::zPensionNo, 1),
    vt_Col("ExternalNo", &TPOSVouchers::zExternalNo, 1),
    vt_Col("HandlingFee", &TPOSVouchers::zHandlingFee),
    vt_Col("RetnCounterNo", &TPOSVouchers::zRetnCounterNo, 25),
    vt_Col("OrigInvoiceNo", &TPOSVouchers::zOrigInvoiceNo, 25),
    vt_Col("PickUpDate", &TPOSVouchers::zPickUpDate, 10),
    vt_Col("PickUpTime", &TPOSVouchers::zPickUpTime, 8),
    vt_Col("CashupNo", &TPOSVouchers::zCashupNo),
    vt_Col("PickupTill", &TPOSVouchers::zPickupTill, 10),
    vt_Col("EmptiesVerified", &TPOSVouchers::zEmptiesVerified, 30),
    vt_Col("ReferenceNo", &TPOSVouchers::zReferenceNo, 30),
    vt_Col("EMail", &TPOSVouchers::zEMail, 100),
    vt_Col("OrderNo", &TPOSVouchers::zOrderNo),
    vt_Col("BufferPeriod", &TPOSVouchers::zBufferPeriod),
    vt_Col("CCYCode", &TPOSVouchers::zCCYCode, 5),
    vt_Col("CCYRateDate", &TPOSVouchers::zCCYRateDate, 10),
    vt_Col("CCYRate", &TPOSVouchers::zCCYRate),
    vt_Col("CCYAmount", &TPOSVouchers::zCCYAmount),
};
} // namespace

std::span<const TRecordColumn<TPOSVouchers>> TPOSVouchers::Columns() { return kColumns; }

TPOSVouchers::TPOSVouchers() { ResetFields(); }

void TPOSVouchers::Prepare() { ResetFields(); }

// Fields are reset through the column table, so only members with an entry there are covered;
// zReturnSQL and zFoundRecID have none and are cleared by hand. The error fields wait for
// GenerateSQL.
void TPOSVouchers::ResetFields()
{
    zReturnSQL.clear();
    zFoundRecID = 0;
    vt_ResetColumns(Columns(), *this);
}

// ValidateFields must come before the build, as the status and document type it fills in have to
// reach the statement. On a refusal zReturnSQL keeps what it held, so the result must be "0"
// before it is used.
QString TPOSVouchers::GenerateSQL()
{
    zErrorCode = QStringLiteral("0");
    zErrorMessage.clear();
    if (!ValidateFields())
        return vt_Refusal(zErrorCode, zErrorMessage);
    zReturnSQL = BuildInsertSQL();
    return QStringLiteral("0");
}

// All checks run and a later failure replaces an earlier one, which puts the stamp fields at the
// end above the voucher's own. If both zCO and zDTOMacID are blank, the caller sees code 11 and
// not code 1.
bool TPOSVouchers::ValidateFields()
{
    TRecordChecks c(zErrorCode, zErrorMessage, TRecordChecks::LastFailureWins);
    vt_CheckAmounts(Columns(), *this, c);
    c.Blank(zCO, "1", "Company Code is Blank");
    c.Blank(zVoucherBranch, "2", "Voucher Branch Code is Blank");
    c.Blank(zVoucherNo, "3", "Voucher Number is Blank");
    c.Blank(zVoucherType, "4", "Voucher Type is Blank");
    c.Blank(zDateCreated, "5", "Date Created is Blank");
    // An exact comparison with zero, so a negative amount is not refused here.
    c.Check(zAmount == 0, "6", "Voucher Amoount is ZERO");
    c.Blank(zVoucherTxTp, "7", "Voucher Txan Type is Blank");
    // The default is stored in the field even if another check refuses the voucher, so it is still
    // there when the caller corrects the record and tries again.
    if (vt_Blank(zStatus))
        zStatus = QStringLiteral("U");
    // Copies the voucher's type only when the caller gave none. If zVoucherTxTp is blank as well
    // the field stays blank, but check 7 has then already failed and no statement is built.
    if (vt_Blank(zDocTxTp))
        zDocTxTp = zVoucherTxTp;
    c.Blank(zDTODate, "8", "TimeStamp : Date is Blank");
    c.Blank(zDTOTime, "9", "TimeStamp : Time is Blank");
    c.Blank(zDTOUser, "10", "TimeStamp : User Code is Blank");
    c.Blank(zDTOMacID, "11", "TimeStamp : MacAddress is Blank");
    return c.Passed();
}

QString TPOSVouchers::BuildInsertSQL() const { return vt_InsertSQL(QStringLiteral("POSVouchers"), Columns(), *this); }
