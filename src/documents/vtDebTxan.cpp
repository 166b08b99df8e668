/*
 * Builds the INSERT for one debtor transaction without running it. A caller fills the fields after
 * Prepare and calls GenerateSQL, which resets the error pair, lets ValidateFields check and
 * complete the record, and stores the statement in zReturnSQL only when the checks pass. Reset,
 * amount check and insert all walk kColumns, so a new field needs an entry there to take part in
 * them.
 */
#include "vtDebTxan.h"

namespace {
// The type of the member pointer selects the vt_Col overload and so the kind: QString gives a
// text, double an amount, int an integer. Column and field names may differ in case, as DCurr and
// zDCURR do. The 0 before "N" means uncut and is needed only to reach the reset argument.
const TRecordColumn<TDebTxan> kColumns[] = {
    vt_Col("CO", &TDebTxan::zCO),
    vt_Col("Branch", &TDebTxan::zBranch),
    vt_Col("DebtorType", &TDebTxan::zDebtorType),
    vt_Col("Account", &TDebTxan::zAccount),
    vt_Col("SubAccount", &TDebTxan::zSubAccount),
    vt_Col("SourceBranch", &TDebTxan::zSourceBranch),
    vt_Col("TxNo", &TDebTxan::zTxNo),
    vt_Col("TranDate", &TDebTxan::zTranDate),
    vt_Col("AP", &TDebTxan::zAP),
    vt_Col("DocType", &TDebTxan::zDocType),
    vt_Col("DocNo", &TDebTxan::zDocNo),
    vt_Col("Reference", &TDebTxan::zReference),
    vt_Col("TxTp", &TDebTxan::zTxTp),
    vt_Col("Details", &TDebTxan::zDetails),
    vt_Col("Amount", &TDebTxan::zAmount),
    vt_Col("DrCr", &TDebTxan::zDrCr),
    vt_Col("VATAmount", &TDebTxan::zVATAmount),
    vt_Col("VATRate", &TDebTxan::zVATRate),
    vt_Col("VATCode", &TDebTxan::zVATCode),
    vt_Col("Balance", &TDebTxan::zBalance),
    vt_Col("DCurr", &TDebTxan::zDCURR),
    vt_Col("D030", &TDebTxan::zD030),
    vt_Col("D060", &TDebTxan::zD060),
    vt_Col("D090", &TDebTxan::zD090),
    vt_Col("D120", &TDebTxan::zD120),
    vt_Col("D150", &TDebTxan::zD150),
    vt_Col("D180", &TDebTxan::zD180),
    vt_Col("DOver", &TDebTxan::zDOver),
    vt_Col("DTODate", &TDebTxan::zDTODate),
    vt_Col("DTOTime", &TDebTxan::zDTOTime),
    vt_Col("DTOUser", &TDebTxan::zDTOUser),
    vt_Col("DTOMacID", &TDebTxan::zDTOMacID),
    vt_Col("BaseDocType", &TDebTxan::zBaseDocType),
    vt_Col("BaseDocNo", &TDebTxan::zBaseDocNo),
    vt_Col("BaseDocDate", &TDebTxan::zBaseDocDate),
    vt_Col("Discount", &TDebTxan::zDiscount),
    vt_Col("DiscVATRate", &TDebTxan::zDiscVATRate),
    vt_Col("DiscVATAmount", &TDebTxan::zDiscVATAmount),
    vt_Col("TermCode", &TDebTxan::zTermCode),
    vt_Col("PaymentDue", &TDebTxan::zPaymentDue),
    vt_Col("PaymentMethod", &TDebTxan::zPaymentMethod),
    vt_Col("PaymentRef", &TDebTxan::zPaymentRef),
    vt_Col("PaidAmount", &TDebTxan::zPaidAmount),
    vt_Col("PaymentStatus", &TDebTxan::zPaymentStatus),
    vt_Col("Previouspost", &TDebTxan::zPreviousPost, 0, "N"),
    vt_Col("Gltrace", &TDebTxan::zGLTrace),
    vt_Col("TargetdocType", &TDebTxan::zTargetDocType),
    vt_Col("TargetDocNo", &TDebTxan::zTargetDocNo),
    vt_Col("PaymentDate", &TDebTxan::zPaymentDate),
    vt_Col("Notepad", &TDebTxan::zNotePad),
    vt_Col("PaymentBank", &TDebTxan::zPaymentBank),
    vt_Col("GLAccNo", &TDebTxan::zGLAccNo),
    vt_Col("PostingDate", &TDebTxan::zPostingDate),
    vt_Col("ProductionDate", &TDebTxan::zProductionDate),
    vt_Col("ReasonCode", &TDebTxan::zReasonCode),
    vt_Col("DealRangeDays", &TDebTxan::zDealRangeDays),
    vt_Col("GLSubAccNo", &TDebTxan::zGLSubAccNo),
};
} // namespace

std::span<const TRecordColumn<TDebTxan>> TDebTxan::Columns() { return kColumns; }

TDebTxan::TDebTxan(TDBConnection* xDatabase)
    : zDatabase(xDatabase), zQuery(QStringLiteral("qryDebTxan"), xDatabase)
{
    // Leaves a new record as Prepare would, so the first use needs no Prepare call.
    ResetFields();
}

void TDebTxan::Prepare() { ResetFields(); }

void TDebTxan::ResetFields()
{
    zReturnSQL.clear();
    // This is not a column, so vt_ResetColumns does not touch it. A caller that wants a zero
    // posting must set it after Prepare, which puts the refusal back.
    zForceZeroPost = QStringLiteral("N");
    zFoundRecID = 0;
    vt_ResetColumns(Columns(), *this);
}

QString TDebTxan::GenerateSQL()
{
    zErrorCode = QStringLiteral("0");
    zErrorMessage.clear();
    if (!ValidateFields())
        return vt_Refusal(zErrorCode, zErrorMessage);
    zReturnSQL = BuildInsertSQL();
    return QStringLiteral("0");
}

bool TDebTxan::ValidateFields()
{
    TRecordChecks c(zErrorCode, zErrorMessage, TRecordChecks::LastFailureWins);
    vt_CheckAmounts(Columns(), *this, c);
    c.Blank(zCO, "1", "Company Code is Blank");
    c.Blank(zBranch, "2", "Branch Code is Blank");
    c.Blank(zAccount, "3", "Debtor Account Code is Blank");
    c.Blank(zTranDate, "4", "Transaction Date is Blank");
    c.Check(zAP == 0, "5", "Accounting Period is Blank");
    c.Blank(zTxTp, "6", "Transaction Type is Blank");
    // The comparison is exact, so 0.01 and negative amounts pass. A flag other than a capital N
    // lets zero through, an empty one included.
    c.Check(zAmount == 0 && zForceZeroPost == QLatin1String("N"), "7", "The Transaction Amount is Zero");
    c.Blank(zDrCr, "8", "Debit/Credit Indicator is Blank");
    // With a blank transaction date this stays blank too, but check 4 has then already refused the
    // record.
    if (vt_Blank(zPostingDate))
        zPostingDate = zTranDate;
    // A failed read of the business date raises out of GenerateSQL instead of coming back as a
    // refusal.
    if (vt_Blank(zDTODate))
        zDTODate = vt_StampDate();
    if (vt_Blank(zDTOTime))
        zDTOTime = vt_StampTime();
    if (vt_Blank(zDTOUser))
        zDTOUser = vt_StampUser(QStringLiteral("SYSTEM"));
    if (vt_Blank(zDTOMacID))
        zDTOMacID = vt_StampMacID(QStringLiteral("0000000000"));
    return c.Passed();
}

QString TDebTxan::BuildInsertSQL() const { return vt_InsertSQL(QStringLiteral("DEBTxan"), Columns(), *this); }
