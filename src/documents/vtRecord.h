#pragma once
// What every record class shares. A record class (TDocHeader, TSysAudit,
// ...) turns one row into the text of one SQL statement; it checks the row,
// builds the statement and hands it back, and never writes anything itself.
//
// The contract each class keeps:
//   - fields are public; the record fields are the column names with a
//     leading "z"; the result fields are zErrorCode, zErrorMessage and
//     zReturnSQL;
//   - Prepare() clears the record fields to their defaults and zReturnSQL;
//   - GenerateSQL() answers "0" with the statement in zReturnSQL, or
//     zErrorCode + " - " + zErrorMessage, leaving zReturnSQL as it was. It
//     never runs a write and never touches the shared SQL batch.
//
// The caller clears the batch, and for each row calls Prepare, fills the
// fields and calls GenerateSQL; on "0" it appends zReturnSQL to the batch
// (sg_AddSQL), on anything else it reports the refusal and abandons the unit
// of work before anything runs. The company data module then runs the whole
// batch in one transaction.
//
// Every value in a generated statement is a quoted literal, numbers too
// (the literal helpers and TInsertSQL live in SysSQLBuild.h):
// texts (optionally cut to their first N UTF-16 code units before quoting),
// amounts as their shortest decimal text of at most 15 significant digits
// with "." as separator, integers as their digits. An amount field that is
// not a finite number is refused by the class's checks (TRecordChecks::Amount),
// so no NaN or infinity reaches a statement.
#include "SysMoney.h"
#include "SysSQLBuild.h"

#include <QString>
#include <QStringList>

// True when a text is empty after trimming blanks and control characters
// from both ends; the checks of every record class use this meaning.
bool vt_Blank(const QString& value);

// The result text of a refused GenerateSQL: code, " - " and message.
QString vt_Refusal(const QString& code, const QString& message);

// The checks of ValidateFields, in one of the two ways the record classes
// use: StopAtFirst keeps the first failing check and skips the rest;
// otherwise every check runs and the last failing one is kept.
class TRecordChecks {
public:
    enum Mode { StopAtFirst, LastFailureWins };
    TRecordChecks(QString& errorCode, QString& errorMessage, Mode mode)
        : m_code(errorCode), m_message(errorMessage), m_mode(mode) {}

    // Records a failing check (when Failed) as the mode says.
    void Check(bool failed, const QString& code, const QString& message);
    // Shorthand for the common check "field is blank".
    void Blank(const QString& value, const QString& code, const QString& message)
    {
        Check(vt_Blank(value), code, message);
    }
    // The check every record class makes of each amount field: an amount
    // that is not a finite number (NaN, infinity) is refused, never written.
    void Amount(double value, const QString& code, const QString& message)
    {
        Check(!sg_IsAmount(value), code, message);
    }
    bool Passed() const { return !m_failed; }

private:
    QString& m_code;
    QString& m_message;
    Mode m_mode;
    bool m_failed = false;
};
