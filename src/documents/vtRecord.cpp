#include "vtRecord.h"

#include "DataQuery.h"

#include <cmath>
#include <cstdio>

QString vt_Text(const QString& value, int cut)
{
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
    std::snprintf(buf, sizeof buf, "%.15g", value);
    const QString text = QString::fromLatin1(buf);
    const int e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    // "5e-05" -> "5E-5", "1.5e+16" -> "1.5E16"
    const QString mantissa = text.left(e);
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

namespace {
bool trimmable(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}
} // namespace

bool vt_Blank(const QString& value)
{
    for (const QChar c : value)
        if (!trimmable(c))
            return false;
    return true;
}

QString vt_Refusal(const QString& code, const QString& message)
{
    return code + QStringLiteral(" - ") + message;
}

QString TInsertSQL::Text() const
{
    return QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" ( ") + m_columns.join(QStringLiteral(", ")) +
           QStringLiteral(" ) VALUES ( ") + m_values.join(QLatin1Char(',')) + QLatin1Char(')');
}

void TRecordChecks::Check(bool failed, const QString& code, const QString& message)
{
    if (!failed)
        return;
    if (m_failed && m_mode == StopAtFirst)
        return;
    m_failed = true;
    m_code = code;
    m_message = message;
}
