/*
 * Lists, searches, checks and saves the employees of the logged-in branch, and sends birthday
 * messages. The editor's path is emp_Validate for the fields, then emp_Save, which queues
 * emp_Statement and runs it with the duplicate check in one unit of work. The birthday path is
 * separate: emp_ReadBirthday finds out whether today is the employee's birthday and fills the
 * record that emp_SendBirthdaySMS uses to send and log the message.
 */
#include "SysEmployees.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysComms.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysLogIn.h"
#include "SysSQLBuild.h"
#include "SysUnitOfWork.h"

#include <QDate>

using namespace qor;

namespace {

// Starts with a blank, so it can follow a table name directly, and further conditions are added
// with AND.
QString branchWhere()
{
    return " WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch);
}

// A date box holds "yyyy/mm/dd" or nothing.
bool isDateText(const QString& text)
{
    const QString t = text.trimmed();
    // The text must be a real calendar date, not just the right shape: 2024/02/30 is refused,
    // while an empty box passes.
    return t.isEmpty() || QDate::fromString(t, QStringLiteral("yyyy/MM/dd")).isValid();
}

// Stamps date, time, user and workstation on a new row. The overload for updates sets the same
// four columns, so a change to one belongs in both.
void setAudit(TInsertSQL& s)
{
    s.Add("DTODate", vt_Text(sg_GetDate(0)));
    s.Add("DTOTime", vt_Text(sg_GetTime()));
    s.Add("DTOUser", vt_Text(xUserCode, 10));
    s.Add("DTOMacID", vt_Text(xComputerName, 20));
}

void setAudit(TUpdateSQL& u)
{
    u.Set("DTODate", vt_Text(sg_GetDate(0)));
    u.Set("DTOTime", vt_Text(sg_GetTime()));
    u.Set("DTOUser", vt_Text(xUserCode, 10));
    u.Set("DTOMacID", vt_Text(xComputerName, 20));
}

} // namespace

QString emp_ListSQL(const QString& statusFilter, const QString& criterion)
{
    QString sql = "SELECT * FROM EMPMaster" + branchWhere();
    if (statusFilter != QLatin1String("L"))
        sql += " AND Status = " + sql_Quote(statusFilter);
    // The criterion goes into the SQL as it stands, so it must be a complete condition with its
    // values already quoted, as emp_SearchCriterion returns it.
    if (!criterion.trimmed().isEmpty())
        sql += " AND " + criterion;
    return sql + " ORDER BY EmplName ";
}

// The caption picks the column and the way of matching: the number must match exactly, names and
// cellphones by their beginning. "Name" with " sm " gives EmplName ILIKE 'sm%', which finds Smith
// as well as SMIT. A blank text or another caption gives an empty criterion, and the list is then
// not narrowed.
QString emp_SearchCriterion(const QString& caption, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (caption == QLatin1String("Employee No."))
        return "EmplNo = " + sql_Quote(t);
    if (caption == QLatin1String("Name"))
        return "EmplName ILIKE " + sql_Quote(t + "%");
    if (caption == QLatin1String("Cellphone"))
        return "CellPhone LIKE " + sql_Quote(t + "%");
    return {};
}

TEmployeeCheck emp_Validate(const TEmployeeEntry& e)
{
    if (e.function == 3)
        return {};
    if (e.emplNo.trimmed().isEmpty())
        return {QStringLiteral("Enter the Employee Number/Employee No."), QStringLiteral("EmplNo")};
    if (e.emplName.trimmed().isEmpty())
        return {QStringLiteral("Enter the Employee Name"), QStringLiteral("EmplName")};
    if (e.status.trimmed().isEmpty())
        return {QStringLiteral("Select the Employee Status"), QStringLiteral("Status")};
    // Holds references to the entry's texts, which outlive this table. The order of the rows
    // decides which wrong date is reported first.
    const struct {
        const QString& text;
        const char* focus;
    } dates[] = {{e.birthDate, "BirthDate"}, {e.dateEmployed, "DateEmployed"}, {e.dateResigned, "DateResigned"}};
    for (const auto& d : dates)
        if (!isDateText(d.text))
            return {QStringLiteral("Enter the Date as yyyy/mm/dd"), QString::fromLatin1(d.focus)};
    return {};
}

namespace {

// The duplicates of an add or change, checked in the save's unit of work:
// the check's lock holds until the save ends.
TEmployeeCheck duplicate(TUnitOfWork& uow, const TEmployeeEntry& e)
{
    if (e.function == 3)
        return {};
    // Leaves out rows with the entry's own number, so an employee can be saved again with an
    // unchanged I.D. The values are compared trimmed because emp_Statement stores them trimmed.
    if (!e.idNo.trimmed().isEmpty() &&
        sld_CheckDuplicates(uow,
                            "SELECT RecID FROM EMPMaster" + branchWhere() + " AND IDNo = " + sql_Quote(e.idNo.trimmed()) +
                                " AND EmplNo <> " + sql_Quote(e.emplNo.trimmed()),
                            QStringLiteral("EMPMaster")))
        return {QStringLiteral("Duplicate Employee ID Number Entered"), QStringLiteral("IDNo")};
    // Only an add can bring in a number that is already taken, as an update does not write EmplNo.
    if (e.function == 1 &&
        sld_CheckDuplicates(uow,
                            "SELECT RecID FROM EMPMaster" + branchWhere() + " AND EmplNo = " + sql_Quote(e.emplNo.trimmed()),
                            QStringLiteral("EMPMaster")))
        return {QStringLiteral("Duplicate Cashier Number Entered"), QStringLiteral("EmplNo")};
    return {};
}

} // namespace

QString emp_Statement(const TEmployeeEntry& e)
{
    if (e.function == 3)
        return "DELETE FROM EMPMaster WHERE RecID = " + vt_Integer(e.recID);
    // The columns that add and update share, listed once. The caller passes in how a value is put,
    // with Set or with Add, so a field added here reaches both statements.
    auto fields = [&e](auto&& put) {
        put("EmplName", vt_Text(e.emplName.trimmed(), 50));
        put("BirthDate", vt_Text(e.birthDate.trimmed(), 10));
        put("IDNo", vt_Text(e.idNo.trimmed(), 20));
        put("Gender", vt_Text(e.gender, 1));
        put("Status", vt_Text(e.status, 1));
        put("DateEmployed", vt_Text(e.dateEmployed.trimmed(), 10));
        put("DateResigned", vt_Text(e.dateResigned.trimmed(), 10));
        put("Telephone", vt_Text(e.telephone.trimmed(), 20));
        put("CellPhone", vt_Text(e.cellPhone.trimmed(), 20));
    };
    if (e.function == 2) {
        TUpdateSQL u("EMPMaster");
        fields([&u](const char* c, const QString& v) { u.Set(QString::fromLatin1(c), v); });
        setAudit(u);
        u.Where("RecID", vt_Integer(e.recID));
        return u.Text();
    }
    TInsertSQL s("EMPMaster");
    s.Add("CO", vt_Text(xCO));
    s.Add("Branch", vt_Text(xBranch));
    s.Add("EmplNo", vt_Text(e.emplNo.trimmed(), 10));
    fields([&s](const char* c, const QString& v) { s.Add(QString::fromLatin1(c), v); });
    // Only a new row gets the zero salary; an update does not touch the stored one.
    s.Add("Salary", vt_Amount(0));
    setAudit(s);
    return s.Text();
}

bool emp_Save(const TEmployeeEntry& e, TEmployeeCheck& refused)
{
    // Cleared so that false with an empty refusal can only mean that the save itself failed, not
    // that a duplicate was found.
    refused = {};
    sg_AddSQL(emp_Statement(e), QStringLiteral("NEW"));
    return qor_ExecSQL_Checked(1, [&](TUnitOfWork& uow) {
        refused = duplicate(uow, e);
        return refused.refusal.isEmpty();
    });
}

// Compares month and day only: SUBSTRING from position 6 for 5 characters takes "05/17" out of
// both 1990/05/17 and 2024/05/17. It returns false and leaves out untouched when today is not the
// birthday or the number is unknown; a failed read raises to the caller. out must not be null.
bool emp_ReadBirthday(const QString& emplNo, TEmployeeBirthday* out)
{
    TQuery q(QStringLiteral("qryBirthday"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT T0.EmplNo, T0.EmplName, T0.BirthDate, T0.IDNo, T0.Telephone, T0.CellPhone")
          << " FROM EMPMaster T0 WHERE T0.CO = $1 AND T0.Branch = $2"
          << " AND SUBSTRING(T0.BirthDate, 6, 5) = SUBSTRING($3, 6, 5) AND T0.EmplNo = $4";
    q.Params = {xCO, xBranch, sg_GetDate(0), emplNo};
    q.Open();
    if (q.IsEmpty())
        return false;
    out->emplNo = q.FieldByName("EmplNo").AsString();
    out->emplName = q.FieldByName("EmplName").AsString();
    out->birthDate = q.FieldByName("BirthDate").AsString();
    out->idNo = q.FieldByName("IDNo").AsString();
    out->telephone = q.FieldByName("Telephone").AsString();
    out->cellPhone = q.FieldByName("CellPhone").AsString();
    return true;
}

TBirthdaySend emp_SendBirthdaySMS(const TEmployeeBirthday& employee, QString* error)
{
    // The message is described through shared sms variables, so they are cleared first, or values
    // from an earlier message could slip into this one.
    syssms_Clear_SMS_Params();
    smsTxTp = QStringLiteral("POSEMP");
    smsAccount = employee.emplNo;
    smsAccName = employee.emplName;
    smsTranDate = employee.birthDate;
    if (!syssms_Process_TxTp_SMS()) {
        if (error)
            *error = smsErrorText;
        return TBirthdaySend::NotSent;
    }
    // Logged only after the message has gone. NotLogged therefore means that the employee did get
    // the message but the log row was not stored; error is filled only for NotSent.
    sg_AddSQL(sli_BirthdayLogSQL(employee.emplNo, employee.cellPhone, employee.idNo), QStringLiteral("NEW"));
    return qData->qor_ExecSQL(1) ? TBirthdaySend::Sent : TBirthdaySend::NotLogged;
}
