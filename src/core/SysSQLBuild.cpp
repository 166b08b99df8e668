/*
 * Renders values as quoted literals and joins stored column and value lists into INSERT and UPDATE
 * texts. An INSERT keeps two parallel lists, so position alone pairs a column with its value, and
 * its text functions differ in what follows the column list. Table names, columns, conditions and
 * query parts enter the text exactly as the caller gave them.
 */
#include "SysSQLBuild.h"

#include "DataQuery.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

QString vt_Text(const QString& value, int cut)
{
    // The cut comes before the quoting, so it counts the value's own code units and cannot remove
    // the closing quote.
    return sql_Quote(cut > 0 ? value.left(cut) : value);
}

QString vt_AmountText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");   // also for -0
    // %.15g is the shortest text of at most 15 significant digits, in fixed
    // form from 1E-4 up to 15 integer digits and in exponent form outside.
    char buf[64];
    // Digits past the fifteenth are rounded away: 0.1 + 0.2 gives 0.3, and 1234567890123456 gives
    // 1.23456789012346e+15.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    const QString text = QString::fromLatin1(buf);
    const int e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    // "5e-05" -> "5E-5", "1.5e+16" -> "1.5E16"
    const QString mantissa = text.left(e);
    // toInt drops the plus sign and leading zeros that printf writes.
    const int exponent = text.mid(e + 1).toInt();
    return mantissa + QLatin1Char('E') + QString::number(exponent);
}

QString vt_Amount(double value)
{
    return sql_Quote(vt_AmountText(value));
}

QString vt_Integer(int value)
{
    return sql_Quote(QString::number(value));
}

QString TInsertSQL::Text() const
{
    return QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" ( ") + m_columns.join(m_columnSeparator) +
           QStringLiteral(" ) VALUES ( ") + m_values.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString TInsertSQL::SelectText(const QString& condition) const
{
    return QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" ( ") + m_columns.join(m_columnSeparator) +
           QStringLiteral(" ) SELECT ") + m_values.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") + condition;
}

QString TInsertSQL::QueryText(const QString& select) const
{
    return QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" ( ") + m_columns.join(m_columnSeparator) +
           QStringLiteral(" ) ") + select;
}

QString TInsertSQL::SelectFromText(const QString& from) const
{
    return QueryText(QStringLiteral("SELECT ") + m_values.join(QStringLiteral(", ")) + QLatin1Char(' ') + from);
}

QString TUpdateSQL::Text() const
{
    if (m_sets.isEmpty())
        throw std::logic_error("TUpdateSQL: no column to set in " + m_table.toStdString());
    if (m_conditions.isEmpty() && !m_allRows)
        throw std::logic_error("TUpdateSQL: no condition for " + m_table.toStdString());
    QString text = QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") + m_sets.join(QStringLiteral(", "));
    // AllRows only lifts the check above; conditions that were added still limit the update.
    if (!m_conditions.isEmpty())
        text += QStringLiteral(" WHERE ") + m_conditions.join(QStringLiteral(" AND "));
    return text;
}
