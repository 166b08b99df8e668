/*
 * Builds the INSERT for one audit row from fields the caller has filled. Prepare empties the row,
 * GenerateSQL runs the checks and, when they pass, hands the fields to BuildInsertSQL. The object
 * needs no database connection, and the same instance can be used for row after row as long as
 * Prepare comes between them.
 */
#include "vtSysAudit.h"

#include "vtRecord.h"

void TSysAudit::Prepare()
{
    ResetFields();
}

void TSysAudit::ResetFields()
{
    zReturnSQL.clear();
    zFoundRecID = 0;
    // The two error fields are not in this list; GenerateSQL resets them itself.
    for (QString* f : {&zCO, &zBranch, &zMODCode, &zFormCode, &zAccount, &zStockCode, &zLinkCode, &zDescription1,
                       &zFieldName, &zFieldDesc, &zOldText, &zNewText, &zDTODate, &zDTOTime, &zDTOUser, &zDTOMacID})
        f->clear();
    zOldValue = 0;
    zNewValue = 0;
}

QString TSysAudit::GenerateSQL()
{
    zErrorCode = QStringLiteral("0");
    zErrorMessage.clear();
    // A refusal returns before the assignment below, so a statement built earlier stays in
    // zReturnSQL.
    if (!ValidateFields())
        return vt_Refusal(zErrorCode, zErrorMessage);
    zReturnSQL = BuildInsertSQL();
    return QStringLiteral("0");
}

bool TSysAudit::ValidateFields()
{
    // With zCO and zDTOUser both blank the answer is "6 - TimeStamp User is Blank", the later of
    // the two.
    TRecordChecks c(zErrorCode, zErrorMessage, TRecordChecks::LastFailureWins);
    c.Blank(zCO, "1", "Company Code is Blank");
    c.Blank(zBranch, "2", "Branch Code is Blank");
    c.Blank(zMODCode, "3", "Module Code is Blank");
    c.Blank(zDTODate, "4", "TimeStamp DATE is Blank");
    c.Blank(zDTOTime, "5", "TimeStamp TIME is Blank");
    c.Blank(zDTOUser, "6", "TimeStamp User is Blank");
    c.Blank(zDTOMacID, "7", "TimeStamp MacID is Blank");
    c.Amount(zOldValue, "8", "Old Value is not a number");
    c.Amount(zNewValue, "9", "New Value is not a number");
    return c.Passed();
}

QString TSysAudit::BuildInsertSQL() const
{
    // Texts are cut to what their columns hold, so a long description or
    // old text is shortened rather than failing the caller's whole batch.
    TInsertSQL s(QStringLiteral("SYSAUDIT"));
    s.Add("CO", vt_Text(zCO));
    s.Add("Branch", vt_Text(zBranch));
    s.Add("ModCode", vt_Text(zMODCode));
    s.Add("FormCode", vt_Text(zFormCode));
    s.Add("Account", vt_Text(zAccount));
    s.Add("StockCode", vt_Text(zStockCode));
    s.Add("LinkCode", vt_Text(zLinkCode));
    s.Add("Description1", vt_Text(zDescription1, 50));
    s.Add("FieldName", vt_Text(zFieldName, 30));
    s.Add("Fielddesc", vt_Text(zFieldDesc, 50));
    s.Add("Oldtext", vt_Text(zOldText, 50));
    s.Add("Newtext", vt_Text(zNewText, 50));
    s.Add("OldValue", vt_Amount(zOldValue));
    s.Add("NewValue", vt_Amount(zNewValue));
    s.Add("DTODate", vt_Text(zDTODate, 10));
    // Eight characters keep "23:59:59" of a time given as "23:59:59.123".
    s.Add("DTOTime", vt_Text(zDTOTime, 8));
    s.Add("DTOUser", vt_Text(zDTOUser));
    s.Add("DTOMacID", vt_Text(zDTOMacID));
    return s.Text();
}
