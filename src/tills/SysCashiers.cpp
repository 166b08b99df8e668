/*
 * Holds the rules and SQL behind the cashier list and editor. An entry first goes through
 * cs_Validate, which looks at the fields or, for a delete, at the tills; cs_Save then queues the
 * statement from cs_Statement and runs it together with the duplicate check. The function number
 * in the entry (1, 2 or 3) selects the path in each of these steps.
 */
#include "SysCashiers.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysSQLBuild.h"
#include "SysUnitOfWork.h"

using namespace qor;

QString cs_ListSQL(const QString& statusFilter)
{
    QString sql = "SELECT * FROM POSCashiers WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch);
    // "L" is not a stored status but the request for all of them, so it adds no condition.
    if (statusFilter != QLatin1String("L"))
        sql += " AND Status = " + sql_Quote(statusFilter);
    return sql + " ORDER BY Name ";
}

TCashierCheck cs_Validate(const TCashierEntry& e)
{
    if (e.function == 3) {
        TQuery q(QStringLiteral("qryCashierTill"), &qData->Corvane);
        q.SQL << QStringLiteral("SELECT TillNo FROM POSTillMaster WHERE CO = $1 AND Branch = $2")
              << " AND upper(trim(CashierID)) = upper(trim($3)) AND CashupNo >= 1 ORDER BY TillNo";
        q.Params = {xCO, xBranch, e.emplNo};
        q.Open();   // a failed read raises to the screen's guard
        // A blank number could match tills that have no cashier, so a hit counts only when a
        // number was given. The first till by number is named in the message.
        if (!e.emplNo.trimmed().isEmpty() && !q.IsEmpty())
            return {"Cashier is on Till " + q.FieldByName("TillNo").AsString() + " : Cannot Delete",
                    QStringLiteral("EmplNo")};
        return {};
    }
    if (e.emplNo.trimmed().isEmpty())
        return {QStringLiteral("Enter the Cashier Number/Employee No."), QStringLiteral("EmplNo")};
    if (e.name.trimmed().isEmpty())
        return {QStringLiteral("Enter the Cashiers Name"), QStringLiteral("Name")};
    if (e.userGroup.trimmed().isEmpty())
        return {QStringLiteral("Select the Default User Group"), QStringLiteral("UserGroup")};
    if (e.status.trimmed().isEmpty())
        return {QStringLiteral("Select the Cashier Status"), QStringLiteral("Status")};
    return {};
}

namespace {

// The duplicates of an add or update, checked in the save's unit of work:
// the check's lock holds until the save ends.
TCashierCheck duplicate(TUnitOfWork& uow, const TCashierEntry& e)
{
    if (e.function == 3)
        return {};
    const QString branch = " WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch);
    // Rows with the entry's own number are left out, so an update does not collide with itself.
    // Adding C7 with the I.D. already held by C7 passes this check and is refused by the next one,
    // with the focus on the number.
    if (!e.idNumber.trimmed().isEmpty() &&
        sld_CheckDuplicates(uow,
                            "SELECT RecID FROM POSCashiers " + branch + " AND upper(trim(IDNumber)) = upper(trim(" +
                                sql_Quote(e.idNumber) + ")) AND upper(trim(EmplNo)) <> upper(trim(" +
                                sql_Quote(e.emplNo) + "))",
                            QStringLiteral("POSCashiers")))
        return {QStringLiteral("Duplicate Cashier ID Number Entered"), QStringLiteral("IDNumber")};
    // Needed for an add only, since an update never writes EmplNo.
    if (e.function == 1 && sld_CheckDuplicates(uow,
                                               "SELECT RecID FROM POSCashiers " + branch +
                                                   " AND upper(trim(EmplNo)) = upper(trim(" + sql_Quote(e.emplNo) +
                                                   "))",
                                               QStringLiteral("POSCashiers")))
        return {QStringLiteral("Duplicate Cashier Number Entered"), QStringLiteral("EmplNo")};
    return {};
}

} // namespace

QString cs_Statement(const TCashierEntry& e)
{
    if (e.function == 3)
        return "DELETE FROM POSCashiers WHERE RecID = " + vt_Integer(e.recID);
    if (e.function == 2) {
        // Company, branch and number are not among the set columns: an update cannot move or
        // renumber a cashier, and the row is found by RecID alone.
        TUpdateSQL u("POSCashiers");
        u.Set("Name", vt_Text(e.name, 50));
        u.Set("IDNumber", vt_Text(e.idNumber, 20));
        u.Set("Status", vt_Text(e.status, 1));
        u.Set("DefUserGroup", vt_Text(e.userGroup, 10));
        u.Where("RecID", vt_Integer(e.recID));
        return u.Text();
    }
    TInsertSQL s("POSCashiers");
    s.Add("CO", vt_Text(xCO));
    s.Add("Branch", vt_Text(xBranch));
    // Stored trimmed and in capitals, so " c7 " becomes "C7"; the look-ups still compare with
    // upper(trim()) on both sides.
    s.Add("EmplNo", vt_Text(e.emplNo.trimmed().toUpper(), 20));
    s.Add("Name", vt_Text(e.name, 50));
    s.Add("IDNumber", vt_Text(e.idNumber, 20));
    s.Add("Status", vt_Text(e.status, 1));
    s.Add("DefUserGroup", vt_Text(e.userGroup, 10));
    return s.Text();
}

bool cs_Save(const TCashierEntry& e, TCashierCheck& refused)
{
    // Emptied first, so a save that fails before the check runs does not show the refusal of an
    // earlier attempt.
    refused = {};
    sg_AddSQL(cs_Statement(e), QStringLiteral("NEW"));
    // The check runs inside the unit of work, and returning false from it stops the queued
    // statement from being stored.
    return qor_ExecSQL_Checked(1, [&](TUnitOfWork& uow) {
        refused = duplicate(uow, e);
        return refused.refusal.isEmpty();
    });
}
