#pragma once
// The rules of the supervisor over-ride screens: who may confirm a right for
// the logged-in user. The screens only collect the codes and passwords and
// show what these routines answer.
#include <QString>

// A screen stops taking tries after this many failures in a row.
constexpr int kOverrideMaxFailures = 5;

// Failed tries of a typed code (a supervisor's code on the over-ride
// screens, a service account at log-in) are counted per code for the whole
// run, whatever screen they were made on: after kOverrideMaxFailures
// failures in a row the code is locked for kCodeLockMinutes and refused
// without its password being looked at. A success clears the count. Codes
// count trimmed and in capitals; Kind keeps supervisors and service
// accounts apart.
constexpr int kCodeLockMinutes = 15;
bool ovr_CodeLocked(const QString& kind, const QString& code);
void ovr_NoteFailure(const QString& kind, const QString& code);
void ovr_NoteSuccess(const QString& kind, const QString& code);
// Forgets every count and lock.
void ovr_ClearFailures();

// Writes one failed try to the company database's SYSAudit: the code typed
// (Account), what failed (FieldDesc) and of which request (Description1),
// with the workstation and time; the code trimmed and in capitals. Never
// the password. A failed write is not
// reported: the try was refused either way.
void ovr_AuditFailure(const QString& co, const QString& branch, const QString& formCode, const QString& code,
                      const QString& what, const QString& detail);

struct TOverrideOutcome {
    enum Kind {
        Granted,     // the supervisor may grant the right
        Refused,     // shown on the screen's status bar; another try may follow
        ErrorShown,  // the error screen was shown (a failed read)
        NoRights     // the supervisor lacks the right to grant; error screen shown
    } kind = Refused;
    QString status;  // the status-bar text of a refusal
    QString focus;   // "CODE" or "PSWD": the field that takes the focus
};

// The single over-ride: one supervisor whose own value for the right is
// "Y" or "G".
TOverrideOutcome ovr_SingleProceed(const QString& code, const QString& pswd, const QString& modCode, int accessNo);

// One supervisor ("1" or "2") of the double over-ride, whose own value for
// the right is "Y" or "V"; otherCode is the other supervisor's code field.
TOverrideOutcome ovr_VerifyDouble(const QString& no, const QString& code, const QString& pswd,
                                  const QString& otherCode, const QString& modCode, int accessNo);
