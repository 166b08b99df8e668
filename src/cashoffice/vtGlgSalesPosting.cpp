/*
 * Turns the fields of one sales posting record into an INSERT statement, without running it. The
 * column table is the centre of it: the reset, the amount check and the INSERT all walk the same
 * list. A caller fills the fields after Prepare and calls GenerateSQL, which validates, fills in
 * blank defaults and then builds the SQL. That order matters, since the builder is const and takes
 * the fields as they stand.
 */
#include "vtGlgSalesPosting.h"

#include "Platform.h"
#include "SysFuncGlobal.h"

namespace {
using G = TGlgSalesPosting;
// A field that is not listed here is neither reset by the column walk nor written by the INSERT,
// so a new record field needs its line in this table. The text is the database column and may
// differ from the member, as CreditCards and zCreditcards do.
const TRecordColumn<G> kColumns[] = {
    vt_Col("CO", &G::zCO),
    vt_Col("Branch", &G::zBranch),
    vt_Col("TranDate", &G::zTranDate),
    vt_Col("TxTp", &G::zTxTp),
    vt_Col("Details", &G::zDetails),
    vt_Col("Reference", &G::zReference),
    vt_Col("CostCenter", &G::zCostCenter),
    vt_Col("AP", &G::zAP),
    vt_Col("ContraGL", &G::zContraGL),
    vt_Col("TotalExcl", &G::zTotalExcl),
    vt_Col("TotalIncl", &G::zTotalIncl),
    vt_Col("TotalVAT", &G::zTotalVAT),
    vt_Col("TotalCost", &G::zTotalCost),
    vt_Col("TotalExempt", &G::zTotalExempt),
    vt_Col("Cash", &G::zCash),
    vt_Col("Cheques", &G::zCheques),
    vt_Col("CreditCards", &G::zCreditcards),
    vt_Col("Vouchers", &G::zVouchers),
    vt_Col("Transfers", &G::zTransfers),
    vt_Col("TenderAmount1", &G::zTenderAmount1),
    vt_Col("TenderAmount2", &G::zTenderAmount2),
    vt_Col("TenderAmount3", &G::zTenderAmount3),
    vt_Col("TenderAmount4", &G::zTenderAmount4),
    vt_Col("RoundingUp", &G::zRoundingUp),
    vt_Col("RoundingDown", &G::zRoundingDown),
    vt_Col("Posted", &G::zPosted, 0, "N"),
    vt_Col("PostDate", &G::zPostDate),
    vt_Col("GLTrace", &G::zGLTrace),
    vt_Col("DTODate", &G::zDTODate),
    vt_Col("DTOTime", &G::zDTOTime),
    vt_Col("DTOUser", &G::zDTOUser),
    vt_Col("DTOMacID", &G::zDTOMacID),
    vt_Col("FloatVariance", &G::zFloatVariance),
    vt_Col("TillShortage", &G::zTillShortage),
    vt_Col("VouchersCommission", &G::zVouchersCommission),
    vt_Col("RefNo1", &G::zRefNo1),
    vt_Col("RefNo2", &G::zRefNo2),
    vt_Col("RefNo3", &G::zRefNo3),
    vt_Col("RefNo4", &G::zRefNo4),
    vt_Col("RefNo5", &G::zRefNo5),
    vt_Col("ContraGLSubAcc", &G::zContraGLSubAcc),
    vt_Col("Wallets", &G::zWallets),
    vt_Col("SourceBranch", &G::zSourceBranch),
    vt_Col("DocDiscount", &G::zDocDiscount),
    vt_Col("DocDiscVAT", &G::zDocDiscVAT),
};
} // namespace

std::span<const TRecordColumn<TGlgSalesPosting>> TGlgSalesPosting::Columns() { return kColumns; }

// The two result fields are cleared by hand because they are not in the column table. The error
// code and message are left alone here; GenerateSQL resets them at the start of each call.
void TGlgSalesPosting::ResetFields()
{
    zReturnSQL.clear();
    zFoundRecID = 0;
    vt_ResetColumns(Columns(), *this);
}

// Answers "0" when the SQL was built into zReturnSQL, otherwise the refusal made from the error
// code and message. The statement is built only after the checks pass.
QString TGlgSalesPosting::GenerateSQL()
{
    zErrorCode = QStringLiteral("0");
    zErrorMessage.clear();
    if (!ValidateFields())
        return vt_Refusal(zErrorCode, zErrorMessage);
    zReturnSQL = BuildInsertSQL();
    return QStringLiteral("0");
}

// Also changes the record, by filling blanks. The order of the checks decides the code reported:
// with both company and date blank the answer is "4", and with a bad amount as well it is "9".
bool TGlgSalesPosting::ValidateFields()
{
    TRecordChecks c(zErrorCode, zErrorMessage, TRecordChecks::LastFailureWins);
    c.Blank(zCO, "1", "Company Code is Blank");
    c.Blank(zBranch, "2", "Branch Code is Blank");
    c.Blank(zTranDate, "4", "Transaction Date is Blank");
    c.Blank(zTxTp, "5", "Transaction Type is Blank");
    vt_CheckAmounts(Columns(), *this, c, QStringLiteral("9"));
    // Filled after the branch check, so when the branch is blank too, the source branch stays
    // blank and the line is refused with the branch error or a later one.
    if (vt_Blank(zSourceBranch))
        zSourceBranch = zBranch;
    // The workstation clock, not the business date: a caller that leaves
    // the stamp blank gets the moment the line was built.
    if (vt_Blank(zDTODate))
        zDTODate = plat::Now().date().toString(QStringLiteral("yyyy/MM/dd"));
    if (vt_Blank(zDTOTime))
        zDTOTime = sg_GetTime();
    if (vt_Blank(zDTOUser))
        zDTOUser = QStringLiteral("SYSTEM");
    if (vt_Blank(zDTOMacID))
        zDTOMacID = QStringLiteral("99-99-99-99");
    return c.Passed();
}

QString TGlgSalesPosting::BuildInsertSQL() const
{
    return vt_InsertSQL(QStringLiteral("GLGSalesPosting"), Columns(), *this);
}
