#pragma once
// The rules of the supervisor over-ride screens: who may confirm a right for
// the logged-in user. The screens only collect the codes and passwords and
// show what these routines answer.
#include <QString>

// A screen stops taking tries after this many failures in a row.
constexpr int kOverrideMaxFailures = 5;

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
