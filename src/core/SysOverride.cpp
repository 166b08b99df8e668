/*
 * Decides whether a supervisor's code and password may grant a right to the logged-in user. Both
 * entry points test the lock, read the supervisor's row, check it, and then ask superAccessValue
 * for the supervisor's own right. A grant clears the code's failure count; a refused check goes
 * through failedTry, which counts it and writes it to SYSAudit. The counts live in one in-memory
 * hash shared by all screens, so they end with the program. Company, branch and user come from
 * globals that must be set beforehand.
 */
#include "SysOverride.h"

#include "DataUQOR.h"
#include "SysFuncGlobal.h"

#include <QDeadlineTimer>
#include <QHash>

#include <optional>

using namespace qor;

namespace {

// UserCode is kept because the own-code check and the SYSUserAccess read use the stored code, not
// the typed one.
struct SupervisorRow {
    QString UserCode, UserPswd, Supervisor, UserGroup;
};

// The supervisor's row, or nothing when the code is unknown. Raises on a
// failed read.
std::optional<SupervisorRow> readSupervisor(const QString& code)
{
    // Codes that differ only in case or blanks can match several rows. The ORDER BY puts the row
    // stored exactly as typed first, then the lowest RecID, and LIMIT 1 keeps that one.
    TQuery q(QStringLiteral("Query1"), &qData->Corvane);
    // Typed codes compare trimmed and in capitals on both sides.
    q.SQL << "SELECT UserCode, UserPswd, Supervisor, UserGroup" << " FROM SysUser"
          << " WHERE upper(trim(UserCode)) = upper(trim(" + sql_Quote(code) + "))"
          << " ORDER BY (UserCode = " + sql_Quote(code.trimmed()) + ") DESC, RecID LIMIT 1";
    q.Open();
    if (q.Eof())
        return std::nullopt;
    return SupervisorRow{q.FieldByName("UserCode").AsString(), q.FieldByName("UserPswd").AsString(),
                         q.FieldByName("Supervisor").AsString(), q.FieldByName("UserGroup").AsString()};
}

// The numbers and names handed to sg_ShowError, which differ between the two screens: groupNo for
// a failed group read, userNo for a failed user read.
struct AccessErrors {
    QString groupNo, userNo, prgName, routine;
};

// The supervisor's own value for the right: the group's row, replaced by the
// user's own row. Nothing when a read failed (the error screen was shown).
std::optional<QString> superAccessValue(const SupervisorRow& s, const QString& modCode, int accessNo,
                                        const AccessErrors& errors)
{
    // The answer when neither table has a row for this right.
    QString value = QStringLiteral("N");
    // A reference to a query object shared through qData, so an earlier statement and its
    // parameters must be cleared before the first use.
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
    // This read must come second, because a user row overwrites the group's value: group "Y" with
    // user "N" gives "N".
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

struct TTries {
    int failures = 0;
    // Means nothing until locked is set; ovr_NoteFailure then gives it a real deadline.
    QDeadlineTimer lockedUntil{QDeadlineTimer::Forever};
    bool locked = false;
};

// The hash is created on the first call and kept for the whole run. It has no mutex, so its users
// must stay on one thread.
QHash<QString, TTries>& tries()
{
    static QHash<QString, TTries> t;
    return t;
}

// Folds a code as readSupervisor does, so " ab1 " and "AB1" share the key "SUPERVISOR|AB1" and
// changing case does not start a new count.
QString tryKey(const QString& kind, const QString& code) { return kind + '|' + code.trimmed().toUpper(); }

const QString kSupervisor = QStringLiteral("SUPERVISOR");

QString requestText(const QString& modCode, int accessNo)
{
    return "Module [" + modCode + "] Access No. [" + QString::number(accessNo) + "]";
}

// A refused try of a supervisor's code: counted and audited.
TOverrideOutcome failedTry(TOverrideOutcome o, const QString& formCode, const QString& code, const QString& modCode,
                           int accessNo)
{
    // Counting comes before the audit, so the count stands even if the audit row cannot be
    // written.
    ovr_NoteFailure(kSupervisor, code);
    // A NoRights outcome has no status text, since the error screen has spoken already, so the
    // audit row gets its own wording.
    const QString what = o.status.isEmpty() ? QStringLiteral("No rights to grant the request") : o.status;
    ovr_AuditFailure(xCO, xBranch, formCode, code, what, requestText(modCode, accessNo));
    return o;
}

bool isLoggedInUser(const QString& code)
{
    // With no user logged in the answer is false; otherwise a blank code would match a blank user.
    return !xUserCode.trimmed().isEmpty() && code.trimmed().compare(xUserCode.trimmed(), Qt::CaseInsensitive) == 0;
}

QString lockedText()
{
    return QStringLiteral("This Code is LOCKED after %1 failed attempts - try again in %2 minutes")
        .arg(kOverrideMaxFailures)
        .arg(kCodeLockMinutes);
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
    const QString form = QStringLiteral("CMN900");
    // Tested before the row is read, so a locked code gets the same answer whatever the password.
    // The try is audited but not counted.
    if (ovr_CodeLocked(kSupervisor, code)) {
        ovr_AuditFailure(xCO, xBranch, form, code, QStringLiteral("Code locked"), requestText(modCode, accessNo));
        return refused(lockedText(), "CODE");
    }
    std::optional<SupervisorRow> s;
    try {
        s = readSupervisor(code);
    } catch (const EQorError& e) {
        // A failed SysUser read says nothing about the code, so it is neither counted nor audited
        // as a failed try.
        sg_ShowError("100099", "Error Reading SYSUSER\r" + e.Message, "CMN900", "btnProceedClick");
        return TOverrideOutcome{TOverrideOutcome::ErrorShown, {}, "CODE"};
    }
    // Sends every refusal below through failedTry, so none can miss the count or the audit.
    auto fail = [&](const QString& status, const QString& focus) {
        return failedTry(refused(status, focus), form, code, modCode, accessNo);
    };
    if (!s)
        return fail("The Supervisor Code entered is INVALID", "CODE");
    // A user cannot confirm their own request.
    if (isLoggedInUser(s->UserCode))
        return fail("The Supervisor Code cannot be your own User Code", "CODE");
    if (s->UserPswd.trimmed() != pswd.trimmed())
        return fail("The password entered is INVALID", "PSWD");
    if (s->Supervisor != "Y")
        return fail("The code entered is NOT a Supervisor", "CODE");
    const auto value = superAccessValue(*s, modCode, accessNo, {"100102", "100102", "CMN900", "LoadSuperAccess"});
    if (value && (*value == "Y" || *value == "G")) {
        ovr_NoteSuccess(kSupervisor, code);
        return TOverrideOutcome{TOverrideOutcome::Granted, {}, {}};
    }
    // Set before sg_ShowError, so the request is in place while the error screen runs.
    xLogMessage = requestText(modCode, accessNo);
    sg_ShowError("100414",
                 "The Supervisor User Code DOES NOT have sufficient rights to grant access for this Security Request",
                 "CMN900", "btnProceed");
    return failedTry(TOverrideOutcome{TOverrideOutcome::NoRights, {}, "CODE"}, form, code, modCode, accessNo);
}

// Checks one supervisor per call and remembers nothing of the other, so the caller must have
// Granted for both before giving the right.
TOverrideOutcome ovr_VerifyDouble(const QString& no, const QString& code, const QString& pswd,
                                  const QString& otherCode, const QString& modCode, int accessNo)
{
    const QString form = QStringLiteral("CMN901");
    auto fail = [&](const QString& status, const QString& focus) {
        return failedTry(refused(status, focus), form, code, modCode, accessNo);
    };
    // Compared trimmed and without case, as the codes are looked up, so "ab1" and "AB1 " are one
    // supervisor. This comes before the lock test and counts as a failed try of the second code.
    if (no == "2" && code.trimmed().compare(otherCode.trimmed(), Qt::CaseInsensitive) == 0)
        return fail("Both Supervisor Codes cannot be the same", "CODE");
    if (ovr_CodeLocked(kSupervisor, code)) {
        ovr_AuditFailure(xCO, xBranch, form, code, QStringLiteral("Code locked"), requestText(modCode, accessNo));
        return refused(lockedText(), "CODE");
    }
    std::optional<SupervisorRow> s;
    try {
        s = readSupervisor(code);
    } catch (const EQorError& e) {
        sg_ShowError("100411", "SQL Error on Table: SYSUSER\r" + e.Message, "CMN901", "btnOKClick");
        return TOverrideOutcome{TOverrideOutcome::ErrorShown, {}, "CODE"};
    }
    if (!s)
        return fail("Supervisor " + no + " Code entered is Invalid", "CODE");
    if (isLoggedInUser(s->UserCode))
        return fail("Supervisor " + no + " cannot be your own User Code", "CODE");
    // Passwords compare as on the single screen and at log-in: trimmed, case counting.
    if (s->UserPswd.trimmed() != pswd.trimmed())
        return fail("Password for Supervisor " + no + " is INVALID", "PSWD");
    const auto value = superAccessValue(*s, modCode, accessNo, {"100413", "100414", "CMN901", "Allowed_To_OverRide"});
    // superAccessValue has already shown the error, so the try ends here without being counted.
    if (!value)
        return TOverrideOutcome{TOverrideOutcome::ErrorShown, {}, "CODE"};
    if (*value != "Y" && *value != "V")
        return fail("Supervisor " + no + " is NOT ALLOWED to Grant Access " + (no == "1" ? "here" : "Here"), "CODE");
    // Clears this code's count at once, whatever becomes of the other supervisor.
    ovr_NoteSuccess(kSupervisor, code);
    return TOverrideOutcome{TOverrideOutcome::Granted, {}, {}};
}

// ------------------------------------------------------------------ tries per code

bool ovr_CodeLocked(const QString& kind, const QString& code)
{
    // More than a query: a lock that has run out is removed here, and only here by time. Ask this
    // before noting a failure, since ovr_NoteFailure ignores a code still marked as locked.
    auto it = tries().find(tryKey(kind, code));
    if (it == tries().end() || !it->locked)
        return false;
    if (!it->lockedUntil.hasExpired())
        return true;
    tries().erase(it);   // the lock has run out: a fresh count
    return false;
}

void ovr_NoteFailure(const QString& kind, const QString& code)
{
    // The first failure of a code creates its entry with a count of 0.
    TTries& t = tries()[tryKey(kind, code)];
    // Further failures do not extend a running lock.
    if (t.locked)
        return;
    // The count is raised before the test, so the fifth failure itself sets the lock, for 15 * 60
    // * 1000 = 900000 ms.
    if (++t.failures >= kOverrideMaxFailures) {
        t.locked = true;
        t.lockedUntil = QDeadlineTimer(qint64(kCodeLockMinutes) * 60 * 1000);
    }
}

// Removes the whole entry, so a lock would go with the count.
void ovr_NoteSuccess(const QString& kind, const QString& code) { tries().remove(tryKey(kind, code)); }

void ovr_ClearFailures() { tries().clear(); }

void ovr_AuditFailure(const QString& co, const QString& branch, const QString& formCode, const QString& code,
                      const QString& what, const QString& detail)
{
    // Without the data module there is no connection to write through, and the caller goes on.
    if (!qData)
        return;
    try {
        QString day;
        // A failed date read has its own catch, so the row is still written, with an empty
        // DTODate.
        try {
            day = sg_GetDate(0);
        } catch (const EQorError&) {
        }
        TQuery q(QStringLiteral("AuditFailure"), &qData->Corvane);
        q.SQL << "INSERT INTO SYSAudit (CO, Branch, ModCode, FormCode, Account, FieldName, FieldDesc, Description1,"
              << " DTODate, DTOTime, DTOUser, DTOMacID)"
              << " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)";
        // The order must match $1 to $12 and the column list above. Each value is cut to a fixed
        // length, and the code is folded like the key of its count.
        q.Params = QStringList{co.left(10),
                               branch.left(10),
                               xModCode.left(5),
                               formCode.left(10),
                               code.trimmed().toUpper().left(10),
                               QStringLiteral("FAILEDTRY"),
                               what.left(50),
                               detail.left(150),
                               day.left(10),
                               sg_GetTime().left(8),
                               xUserCode.left(10),
                               xComputerName.left(20)};
        q.ExecSQL();
    } catch (const EQorError&) {
        // The try was refused either way.
    }
}
