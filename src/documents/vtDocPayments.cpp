/*
 * Builds the INSERT for one payment line of a document and hands it back as text, with no look-up
 * for a row already stored. After Prepare the caller sets the fields and calls GenerateSQL, which
 * runs ValidateFields and, if nothing failed, passes the column table to the statement builder.
 * Validation may also change the record, so it has to run before the statement is built.
 */
#include "vtDocPayments.h"

namespace {
// A column is reset and written only through its entry here. The vt_FixedCol entry has no member
// pointer to take the class from, so the class is named in the angle brackets; no field a caller
// sets can reach that column.
const TRecordColumn<TDocPayments> kColumns[] = {
    vt_Col("CO", &TDocPayments::zCO),
    vt_Col("Branch", &TDocPayments::zBranch),
    vt_Col("TxTp", &TDocPayments::zTxTp),
    vt_Col("TillNo", &TDocPayments::zTillNo),
    vt_Col("DocNo", &TDocPayments::zDocNo),
    vt_Col("PayCode", &TDocPayments::zPayCode),
    vt_Col("LineNo", &TDocPayments::zLineNo),
    vt_Col("CheqNo", &TDocPayments::zCheqNo),
    vt_Col("CheqDate", &TDocPayments::zCheqDate),
    vt_Col("CheqAccNo", &TDocPayments::zCheqAccNo),
    vt_Col("CheqName", &TDocPayments::zCheqName),
    vt_Col("CheqBank", &TDocPayments::zCheqBank),
    vt_Col("CardNo", &TDocPayments::zCardNo),
    vt_Col("CardType", &TDocPayments::zCardType),
    vt_Col("CardExpDate", &TDocPayments::zCardExpDate),
    vt_FixedCol<TDocPayments>("CardCVC", ""),
    vt_Col("CardName", &TDocPayments::zCardName),
    vt_Col("CardBudget", &TDocPayments::zCardBudget),
    vt_Col("Phone", &TDocPayments::zPhone),
    vt_Col("IDNo", &TDocPayments::zIDNo),
    vt_Col("Amount", &TDocPayments::zAmount),
    vt_Col("AuthCode", &TDocPayments::zAuthCode),
    vt_Col("BatchNo", &TDocPayments::zBatchNo),
    vt_Col("Supervisor", &TDocPayments::zSupervisor),
    vt_Col("Status", &TDocPayments::zStatus),
    vt_Col("VoucherType", &TDocPayments::zVoucherType),
    vt_Col("VoucherNo", &TDocPayments::zVoucherNo),
    vt_Col("VoucherBranch", &TDocPayments::zVoucherBranch),
    vt_Col("VoucherExpDate", &TDocPayments::zVoucherExpDate),
    vt_Col("VouchDate", &TDocPayments::zVouchDate),
    vt_Col("VouchName", &TDocPayments::zVouchName),
    vt_Col("VouchAmount", &TDocPayments::zVouchAmount),
    vt_Col("CashUpNumber", &TDocPayments::zCashUpNumber),
    vt_Col("CashUpDate", &TDocPayments::zCashUpDate),
    vt_Col("CashUpTime", &TDocPayments::zCashUpTime),
    vt_Col("TranDate", &TDocPayments::zTranDate),
    vt_Col("Account", &TDocPayments::zAccount),
    vt_Col("SourceBranch", &TDocPayments::zSourceBranch),
    vt_Col("CCTerminalID", &TDocPayments::zCCTerminalID),
    vt_Col("CCSessionID", &TDocPayments::zCCSessionID),
    vt_Col("CCAcceptorID", &TDocPayments::zCCAcceptorID),
    vt_Col("CCAuthID", &TDocPayments::zCCAuthID),
    vt_Col("CCRRN", &TDocPayments::zCCRRN),
    vt_Col("CCTxanID", &TDocPayments::zCCTxanID),
    vt_Col("CCMerchantID", &TDocPayments::zCCMerchantID),
    vt_Col("CCMerchantRef", &TDocPayments::zCCMerchantRef),
    vt_Col("CCUUID", &TDocPayments::zCCUUID),
    vt_Col("CCPOSEntry", &TDocPayments::zCCPOSEntry),
    vt_Col("CCPinStatement", &TDocPayments::zCCPinStatement),
    vt_Col("CCEMVAppLabel", &TDocPayments::zCCEMVAppLabel),
    vt_Col("CCEMVAID", &TDocPayments::zCCEMVAID),
    vt_Col("CCEMVTVR", &TDocPayments::zCCEMVTVR),
    vt_Col("CCEMVTSI", &TDocPayments::zCCEMVTSI),
    vt_Col("CCEMVTC", &TDocPayments::zCCEMVTC),
    vt_Col("ReconNo", &TDocPayments::zReconNo),
    vt_Col("CCYCode", &TDocPayments::zCCYCode),
    vt_Col("CCYRate", &TDocPayments::zCCYRate),
    vt_Col("CCYRateDate", &TDocPayments::zCCYRateDate),
    vt_Col("CCYAmount", &TDocPayments::zCCYAmount),
    vt_Col("CCYChange", &TDocPayments::zCCYChange),
    vt_Col("Signature", &TDocPayments::zSignature),
    vt_Col("Response", &TDocPayments::zResponse),
    vt_Col("BPNumber", &TDocPayments::zBPNumber),
};
} // namespace

std::span<const TRecordColumn<TDocPayments>> TDocPayments::Columns() { return kColumns; }

// Fewer codes are known here than in TDocHeader: "ORD" and "PRK" give a blank name and so end in
// refusal code 8.
QString TDocPayments::TableName(const QString& docTable)
{
    if (docTable == QLatin1String("DOC"))
        return QStringLiteral("DOCPayments");
    if (docTable == QLatin1String("TMP"))
        return QStringLiteral("TempPayments");
    return QString();
}

TDocPayments::TDocPayments() { ResetFields(); }

void TDocPayments::Prepare() { ResetFields(); }

// The table code returns to "DOC", so a line for TempPayments needs zDocTable set to "TMP" after
// each Prepare.
void TDocPayments::ResetFields()
{
    zReturnSQL.clear();
    zFoundRecID = 0;
    zDocTable = QStringLiteral("DOC");
    vt_ResetColumns(Columns(), *this);
}

// The error fields start afresh on each call, so an earlier refusal does not carry over once the
// field is corrected. zReturnSQL is replaced only on success and is to be read only when the
// result is "0".
QString TDocPayments::GenerateSQL()
{
    zErrorCode = QStringLiteral("0");
    zErrorMessage.clear();
    if (!ValidateFields())
        return vt_Refusal(zErrorCode, zErrorMessage);
    zReturnSQL = BuildInsertSQL();
    return QStringLiteral("0");
}

bool TDocPayments::ValidateFields()
{
    // Each later failure replaces the one before, so the checks run from least to most important.
    // With a blank company and an amount of 0 both 1 and 7 fail, and the caller gets "7 - The
    // Transaction Amount is Zero".
    TRecordChecks c(zErrorCode, zErrorMessage, TRecordChecks::LastFailureWins);
    // Standing first, a failed amount check is reported only when none of the checks below fails.
    vt_CheckAmounts(Columns(), *this, c);
    // A code the class does not know has no table to write to. Checked
    // first, so that any of the checks below that also fails is the one
    // reported.
    c.Check(TableName(zDocTable).isEmpty(), "8", "Document Table Code is Invalid");
    c.Blank(zCO, "1", "Company Code is Blank");
    c.Blank(zBranch, "2", "Branch Code is Blank");
    c.Blank(zTxTp, "3", "Transaction Type is Blank");
    c.Blank(zTillNo, "4", "Till Number is Blank");
    c.Blank(zDocNo, "5", "Document Number is Blank");
    c.Blank(zPayCode, "6", "Payment Code is Blank");
    // Only zero is refused; a negative amount passes this check.
    c.Check(zAmount == 0, "7", "The Transaction Amount is Zero");
    // The date is written into the record itself, so a second GenerateSQL without a Prepare keeps
    // it. It is no failure and leaves the result of the checks as it is.
    if (vt_Blank(zTranDate))
        zTranDate = vt_StampDate();
    return c.Passed();
}

// Relies on ValidateFields having refused an unknown table code; the table name would otherwise be
// blank.
QString TDocPayments::BuildInsertSQL() const { return vt_InsertSQL(TableName(zDocTable), Columns(), *this); }
