#include "SysOverride.h"

#include "DataUQOR.h"
#include "SysFuncGlobal.h"

#include <optional>

using namespace qor;

namespace {

struct SupervisorRow {
    QString UserCode, UserPswd, Supervisor, UserGroup;
};

// The supervisor's row, or nothing when the code is unknown. Raises on a
// failed read.
std::optional<SupervisorRow> readSupervisor(const QString& code)
{
    TQuery q(QStringLiteral("Query1"), &qData->Corvane);
    q.SQL << "SELECT UserCode, UserPswd, Supervisor, UserGroup" << " FROM SysUser"
          << " WHERE UserCode = " + sql_Quote(code);
    q.Open();
    if (q.Eof())
        return std::nullopt;
    return SupervisorRow{q.FieldByName("UserCode").AsString(), q.FieldByName("UserPswd").AsString(),
                         q.FieldByName("Supervisor").AsString(), q.FieldByName("UserGroup").AsString()};
}

struct AccessErrors {
    QString groupNo, userNo, prgName, routine;
};

// The supervisor's own value for the right: the group's row, replaced by the
// user's own row. Nothing when a read failed (the error screen was shown).
std::optional<QString> superAccessValue(const SupervisorRow& s, const QString& modCode, int accessNo,
                                        const AccessErrors& errors)
{
    QString value = QStringLiteral("N");
    TQuery& q = qData->vQuery3;
    const QString filter = " AND ModCode = " + sql_Quote(modCode) + " AND AccessNo = " +
                           sql_Quote(QString::number(accessNo)) + "::integer";
    try {
        q.Close();
        q.Params.clear();
        q.SQL = QStringList{"SELECT Options FROM SYSGrpAccess", " WHERE CO = " + sql_Quote(xCO),
                            " AND UserGroup = " + sql_Quote(s.UserGroup) + filter};
        q.Open();
        if (!q.Eof())
            value = q.FieldByName("Options").AsString();
    } catch (const EQorError& e) {
        sg_ShowError(errors.groupNo, "SQL Error on Table: SYSGrpAccess\r" + e.Message, errors.prgName, errors.routine);
        return std::nullopt;
    }
    try {
        q.Close();
        q.SQL = QStringList{"SELECT Options FROM SYSUserAccess", " WHERE CO = " + sql_Quote(xCO),
                            " AND Branch = " + sql_Quote(xBranch),
                            " AND UserCode = " + sql_Quote(s.UserCode) + filter};
        q.Open();
        if (!q.Eof())
            value = q.FieldByName("Options").AsString();
        q.Close();
    } catch (const EQorError& e) {
        sg_ShowError(errors.userNo, "SQL Error on Table: SYSUSERACCESS\r" + e.Message, errors.prgName, errors.routine);
        return std::nullopt;
    }
    return value;
}

bool isLoggedInUser(const QString& code)
{
    return !xUserCode.trimmed().isEmpty() && code.trimmed().compare(xUserCode.trimmed(), Qt::CaseInsensitive) == 0;
}

TOverrideOutcome refused(const QString& status, const QString& focus)
{
    TOverrideOutcome o;
    o.kind = TOverrideOutcome::Refused;
    o.status = status;
    o.focus = focus;
    return o;
}

} // namespace

TOverrideOutcome ovr_SingleProceed(const QString& code, const QString& pswd, const QString& modCode, int accessNo)
{
    std::optional<SupervisorRow> s;
    try {
        s = readSupervisor(code);
    } catch (const EQorError& e) {
        sg_ShowError("100099", "Error Reading SYSUSER\r" + e.Message, "CMN900", "btnProceedClick");
        return TOverrideOutcome{TOverrideOutcome::ErrorShown, {}, "CODE"};
    }
    if (!s)
        return refused("The Supervisor Code entered is INVALID", "CODE");
    // A user cannot confirm their own request.
    if (isLoggedInUser(s->UserCode))
        return refused("The Supervisor Code cannot be your own User Code", "CODE");
    if (s->UserPswd.trimmed() != pswd.trimmed())
        return refused("The password entered is INVALID", "PSWD");
    if (s->Supervisor != "Y")
        return refused("The code entered is NOT a Supervisor", "CODE");
    const auto value = superAccessValue(*s, modCode, accessNo, {"100102", "100102", "CMN900", "LoadSuperAccess"});
    if (value && (*value == "Y" || *value == "G"))
        return TOverrideOutcome{TOverrideOutcome::Granted, {}, {}};
    xLogMessage = "Module [" + modCode + "] Access No. [" + QString::number(accessNo) + "]";
    sg_ShowError("100414",
                 "The Supervisor User Code DOES NOT have sufficient rights to grant access for this Security Request",
                 "CMN900", "btnProceed");
    return TOverrideOutcome{TOverrideOutcome::NoRights, {}, "CODE"};
}

TOverrideOutcome ovr_VerifyDouble(const QString& no, const QString& code, const QString& pswd,
                                  const QString& otherCode, const QString& modCode, int accessNo)
{
    if (no == "2" && code.trimmed() == otherCode.trimmed())
        return refused("Both Supervisor Codes cannot be the same", "CODE");
    std::optional<SupervisorRow> s;
    try {
        s = readSupervisor(code);
    } catch (const EQorError& e) {
        sg_ShowError("100411", "SQL Error on Table: SYSUSER\r" + e.Message, "CMN901", "btnOKClick");
        return TOverrideOutcome{TOverrideOutcome::ErrorShown, {}, "CODE"};
    }
    if (!s)
        return refused("Supervisor " + no + " Code entered is Invalid", "CODE");
    if (isLoggedInUser(s->UserCode))
        return refused("Supervisor " + no + " cannot be your own User Code", "CODE");
    // Passwords compare as on the single screen and at log-in: trimmed, case counting.
    if (s->UserPswd.trimmed() != pswd.trimmed())
        return refused("Password for Supervisor " + no + " is INVALID", "PSWD");
    const auto value = superAccessValue(*s, modCode, accessNo, {"100413", "100414", "CMN901", "Allowed_To_OverRide"});
    if (!value)
        return TOverrideOutcome{TOverrideOutcome::ErrorShown, {}, "CODE"};
    if (*value != "Y" && *value != "V")
        return refused("Supervisor " + no + " is NOT ALLOWED to Grant Access " + (no == "1" ? "here" : "Here"), "CODE");
    return TOverrideOutcome{TOverrideOutcome::Granted, {}, {}};
}
