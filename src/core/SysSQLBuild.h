#pragma once
// The SQL builders: every value of a written row becomes a quoted literal
// through the literal helpers, and an INSERT or UPDATE text is put together
// by TInsertSQL or TUpdateSQL, never joined by hand. The record classes
// (vtRecord.h) and the screens' own statements use the same helpers.
//
//   TUpdateSQL u("SYSUser");
//   u.Set("UserPswd", vt_Text(password));
//   u.Where("UserCode", vt_Text(userCode));
//   sg_AddSQL(u.Text(), "NEW");   // UPDATE SYSUser SET UserPswd = '...' WHERE UserCode = '...'
//
// Literals: texts (optionally cut to their first N UTF-16 code units
// before quoting), amounts as their shortest decimal text of at most 15
// significant digits with "." as separator, integers as their digits, all
// quoted. A literal may also be an SQL expression built from literals
// (decode('ab12', 'hex'), '3'::integer).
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
// integer digits on ("5E-5", "1.5E16"). Not a number: "NAN", "INF", "-INF"
// (the record classes refuse such amounts before they reach a statement).
QString vt_AmountText(double value);

// Builds an INSERT: "INSERT INTO <table> ( <columns> ) VALUES ( <values>)",
// columns separated by ", " (or the separator given), values (already
// rendered literals) by ",".
class TInsertSQL {
public:
    explicit TInsertSQL(const QString& table, const QString& columnSeparator = QStringLiteral(", "))
        : m_table(table), m_columnSeparator(columnSeparator) {}
    void Add(const QString& column, const QString& literal)
    {
        m_columns << column;
        m_values << literal;
    }
    QString Text() const;
    // The same row inserted only when a condition holds:
    // "INSERT INTO <table> ( <columns> ) SELECT <values> WHERE <condition>".
    QString SelectText(const QString& condition) const;
    // The rows of a query: "INSERT INTO <table> ( <columns> ) <select>";
    // the query gives one value per column, in order (Add's literals are
    // not used).
    QString QueryText(const QString& select) const;
    // Rows copied from a query, set-based: each value is then an expression
    // over the tables of From (a literal, a column, COALESCE(...)), and From
    // the rest of the SELECT ("FROM ... WHERE ... ORDER BY ..."):
    // "INSERT INTO <table> ( <columns> ) SELECT <values> <from>".
    QString SelectFromText(const QString& from) const;

private:
    QString m_table;
    QString m_columnSeparator;
    QStringList m_columns;
    QStringList m_values;
};

// Builds an UPDATE: "UPDATE <table> SET <column> = <literal>, ... WHERE
// <column> = <literal> AND ...". A condition's column may be an expression
// (upper(pcname)). Without any condition Text() throws std::logic_error,
// unless AllRows() says that every row is meant.
class TUpdateSQL {
public:
    explicit TUpdateSQL(const QString& table) : m_table(table) {}
    void Set(const QString& column, const QString& literal) { m_sets << column + QStringLiteral(" = ") + literal; }
    void Where(const QString& column, const QString& literal)
    {
        m_conditions << column + QStringLiteral(" = ") + literal;
    }
    // A further condition of any form, built from literals by the caller
    // ("CashupNo = '0'", "COALESCE(Status, '') <> 'O'").
    void WhereCondition(const QString& condition) { m_conditions << condition; }
    void AllRows() { m_allRows = true; }
    QString Text() const;

private:
    QString m_table;
    QStringList m_sets;
    QStringList m_conditions;
    bool m_allRows = false;
};
