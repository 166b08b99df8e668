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
// Every value in a generated statement is a quoted literal, numbers too:
// texts (optionally cut to their first N UTF-16 code units before quoting),
// amounts as their shortest decimal text of at most 15 significant digits
// with "." as separator, integers as their digits.
#include <QString>
#include <QStringList>

// A text as an SQL literal, cut to its first Cut code units when Cut > 0.
QString vt_Text(const QString& value, int cut = 0);
// An amount as an SQL literal: '12.5', '0', '-3.75', '5E-5', '1E16'.
QString vt_Amount(double value);
// An integer as an SQL literal: '3', '-12'.
QString vt_Integer(int value);

// The unquoted decimal text of an amount: the shortest text with at most 15
// significant digits; exponent form below 0.0001 (other than 0) and from 16
// integer digits on ("5E-5", "1.5E16").
QString vt_AmountText(double value);

// True when a text is empty after trimming blanks and control characters
// from both ends; the checks of every record class use this meaning.
bool vt_Blank(const QString& value);

// The result text of a refused GenerateSQL: code, " - " and message.
QString vt_Refusal(const QString& code, const QString& message);

// Builds an INSERT: "INSERT INTO <table> ( <columns> ) VALUES ( <values>)",
// columns separated by ", ", values (already rendered literals) by ",".
class TInsertSQL {
public:
    explicit TInsertSQL(const QString& table) : m_table(table) {}
    void Add(const QString& column, const QString& literal)
    {
        m_columns << column;
        m_values << literal;
    }
    QString Text() const;

private:
    QString m_table;
    QStringList m_columns;
    QStringList m_values;
};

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
    bool Passed() const { return !m_failed; }

private:
    QString& m_code;
    QString& m_message;
    Mode m_mode;
    bool m_failed = false;
};
