/*
 * Builds the INSERT for one print audit row and opens the screen that shows a document's audit.
 * One column table drives both the reset in Prepare and the statement in GenerateSQL, so the two
 * stay in step.
 */
#include "vtSysPrintAudit.h"

#include "SysMessages.h"

namespace {
// Ties each column name to its member. A new field needs a row here, or it is neither reset nor
// stored.
const TRecordColumn<TSysPrintAudit> kColumns[] = {
    vt_Col("CO", &TSysPrintAudit::zCO),
    vt_Col("Branch", &TSysPrintAudit::zBranch),
    vt_Col("TxTp", &TSysPrintAudit::zTxTp),
    vt_Col("DocNo", &TSysPrintAudit::zDocNo),
    vt_Col("PrtTxTp", &TSysPrintAudit::zPrtTxTp),
    vt_Col("PrtDocNo", &TSysPrintAudit::zPrtDocNo),
    vt_Col("ModCode", &TSysPrintAudit::zModCode),
    vt_Col("Comment", &TSysPrintAudit::zComment),
    vt_Col("DTODate", &TSysPrintAudit::zDTODate),
    vt_Col("DTOTime", &TSysPrintAudit::zDTOTime),
    vt_Col("DTOUser", &TSysPrintAudit::zDTOUser),
    vt_Col("DTOMacID", &TSysPrintAudit::zDTOMacID),
};
} // namespace

std::span<const TRecordColumn<TSysPrintAudit>> TSysPrintAudit::Columns() { return kColumns; }

void TSysPrintAudit::Prepare()
{
    zReturnSQL.clear();
    vt_ResetColumns(Columns(), *this);
}

QString TSysPrintAudit::GenerateSQL()
{
    zErrorCode = QStringLiteral("0");
    zErrorMessage.clear();
    // With both the company and the module blank, the caller gets code "3", not "1".
    TRecordChecks c(zErrorCode, zErrorMessage, TRecordChecks::LastFailureWins);
    c.Blank(zCO, "1", "Company Code is Blank");
    c.Blank(zBranch, "2", "Branch Code is Blank");
    c.Blank(zModCode, "3", "Module Code is Blank");
    if (vt_Blank(zDTODate))
        zDTODate = vt_StampDate();
    if (vt_Blank(zDTOTime))
        zDTOTime = vt_StampTime();
    if (vt_Blank(zDTOUser))
        zDTOUser = vt_StampUser(QStringLiteral("SystemUser"));
    if (vt_Blank(zDTOMacID))
        zDTOMacID = vt_StampMacID(QStringLiteral("00-00-00-00"));
    // A refusal leaves zReturnSQL untouched, and only Prepare empties it, so test the result for
    // "0" before queuing the statement.
    if (!c.Passed())
        return vt_Refusal(zErrorCode, zErrorMessage);
    zReturnSQL = vt_InsertSQL(QStringLiteral("SYSPrintAudit"), Columns(), *this);
    return QStringLiteral("0");
}

void ShowPrintAudit(const QString& xTxTp, const QString& xDocNo)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR033");
    r.Fields.insert(QStringLiteral("xTxTp"), xTxTp);
    r.Fields.insert(QStringLiteral("xDocNo"), xDocNo);
    dlg_Show(r);
}
