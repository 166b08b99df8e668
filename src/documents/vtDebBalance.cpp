/*
 * Turns one record into an upsert statement for DEBBalance without running it. GenerateSQL clears
 * the last result, has ValidateFields check the fields and fill in blank ones, and only then lets
 * BuildUpsertSQL render zReturnSQL. kColumns drives the reset, the amount check and the insert,
 * while kBuckets and kStamp pick the columns an existing row changes.
 */
#include "vtDebBalance.h"

namespace {
// A new bucket needs an entry here and in kBuckets: listed here alone, it is written for a new row
// but not added to an existing one.
const TRecordColumn<TDebBalance> kColumns[] = {
    vt_Col("CO", &TDebBalance::zCO),
    vt_Col("Branch", &TDebBalance::zBranch),
    vt_Col("DebtorType", &TDebBalance::zDebtorType),
    vt_Col("Account", &TDebBalance::zAccount),
    vt_Col("AP", &TDebBalance::zAP),
    vt_Col("DCurr", &TDebBalance::zDCurr),
    vt_Col("D030", &TDebBalance::zD030),
    vt_Col("D060", &TDebBalance::zD060),
    vt_Col("D090", &TDebBalance::zD090),
    vt_Col("D120", &TDebBalance::zD120),
    vt_Col("D150", &TDebBalance::zD150),
    vt_Col("D180", &TDebBalance::zD180),
    vt_Col("DOver", &TDebBalance::zDOver),
    vt_Col("BCurr", &TDebBalance::zBCurr),
    vt_Col("B030", &TDebBalance::zB030),
    vt_Col("B060", &TDebBalance::zB060),
    vt_Col("B090", &TDebBalance::zB090),
    vt_Col("B120", &TDebBalance::zB120),
    vt_Col("B150", &TDebBalance::zB150),
    vt_Col("B180", &TDebBalance::zB180),
    vt_Col("BOver", &TDebBalance::zBOver),
    vt_Col("PDC", &TDebBalance::zPDC),
    vt_Col("DTODate", &TDebBalance::zDTODate, 10),
    vt_Col("DTOTime", &TDebBalance::zDTOTime, 8),
    vt_Col("DTOUser", &TDebBalance::zDTOUser),
    vt_Col("DTOMacID", &TDebBalance::zDTOMacID),
};

// The sixteen buckets an existing row adds to.
const char* const kBuckets[] = {"DCurr", "D030", "D060", "D090", "D120", "D150", "D180", "DOver",
                                "BCurr", "B030", "B060", "B090", "B120", "B150", "B180", "BOver"};
// The stamp an existing row takes over.
const char* const kStamp[] = {"DTODate", "DTOTime", "DTOUser", "DTOMacID"};
} // namespace

std::span<const TRecordColumn<TDebBalance>> TDebBalance::Columns() { return kColumns; }

TDebBalance::TDebBalance() { ResetFields(); }

void TDebBalance::Prepare() { ResetFields(); }

void TDebBalance::ResetFields()
{
    zReturnSQL.clear();
    zBalRecID = 0;
    vt_ResetColumns(Columns(), *this);
}

QString TDebBalance::GenerateSQL()
{
    zErrorCode = QStringLiteral("0");
    zErrorMessage.clear();
    if (!ValidateFields())
        return vt_Refusal(zErrorCode, zErrorMessage);
    zReturnSQL = BuildUpsertSQL();
    return QStringLiteral("0");
}

bool TDebBalance::ValidateFields()
{
    // Later lines outrank earlier ones: a NaN amount with a blank company and a zAP of 0 reports
    // 4, not 90 or 1.
    TRecordChecks c(zErrorCode, zErrorMessage, TRecordChecks::LastFailureWins);
    vt_CheckAmounts(Columns(), *this, c);
    c.Blank(zCO, "1", "Company Code is Blank");
    c.Blank(zBranch, "2", "Branch Code is Blank");
    c.Blank(zAccount, "3", "Debtors Account Number is Blank");
    c.Check(zAP == 0, "4", "Accounting Period is Blank");
    if (vt_Blank(zDebtorType))
        zDebtorType = QStringLiteral("D");
    // A filled stamp stays in the field, so a record used again without Prepare keeps its first
    // date and time.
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

QString TDebBalance::BuildUpsertSQL() const
{
    QStringList set;
    // EXCLUDED is the row the insert proposed: a stored DCurr of 100 and a zDCurr of -25 give 75,
    // and a bucket left at 0 changes nothing.
    for (const char* b : kBuckets)
        set << QStringLiteral("%1 = DEBBalance.%1 + EXCLUDED.%1").arg(QLatin1String(b));
    for (const char* s : kStamp)
        set << QStringLiteral("%1 = EXCLUDED.%1").arg(QLatin1String(s));
    // The conflict target needs a unique index on these four columns, or the database rejects the
    // statement.
    return vt_InsertSQL(QStringLiteral("DEBBalance"), Columns(), *this) +
           QStringLiteral(" ON CONFLICT (CO, Branch, Account, AP) DO UPDATE SET ") + set.join(QStringLiteral(", "));
}
