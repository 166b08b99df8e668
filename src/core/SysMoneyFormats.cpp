/*
 * Writes numbers in fixed or general form, with optional padding. Fixed text comes straight from
 * sg_FormatAmount, while general text is first rounded by sg_RoundTo and then laid out by printf's
 * %g. sg_FormatPrintf reads a format with a regular expression and chooses between the two.
 */
#include "SysMoneyFormats.h"

#include "SysMoney.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace {
// Only for values already known not to be finite: any other positive number would also come out as
// "INF".
QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

// "1.5e+16" -> "1.5E16", "5e-05" -> "5E-5"; other texts unchanged.
QString exponentForm(const QString& text)
{
    const int e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    // toInt takes the "+" and the leading zeros off the exponent: "+16" becomes 16 and "-05"
    // becomes -5.
    return text.left(e) + QLatin1Char('E') + QString::number(text.mid(e + 1).toInt());
}

QString fixedText(double value, int decimals)
{
    // The money unit's formatter: its rounding, "." and never "-0.00".
    return sg_FormatAmount(value, qBound(0, decimals, 20));
}

QString generalText(double value, int digits)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (value == 0)
        return QStringLiteral("0");
    digits = qBound(1, digits, 17);
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    // Turns significant digits into decimals: 2.675 with 3 digits has exponent 0, so 2 decimals,
    // and rounds to 2.68. %g alone would see the double just below the tie and print 2.67. Outside
    // 0 to 20 decimals the rounding is left to %g.
    const int decimals = digits - 1 - exponent;
    double r = value;
    if (decimals >= 0 && decimals <= 20)
        r = sg_RoundTo(decimals, value);
    if (r == 0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, r);
    return exponentForm(QString::fromLatin1(buf));
}

QString aligned(const QString& text, int width, bool left)
{
    if (text.size() >= width)
        return text;
    return left ? text.leftJustified(width) : text.rightJustified(width);
}
} // namespace

QString sg_FormatFixed(double value, int width, int decimals)
{
    return aligned(fixedText(value, decimals), width, false);
}

QString sg_FormatFixedTrim(double value, int width, int decimals) { return fixedText(value, decimals); }

QString sg_FormatGeneral(double value, int digits) { return generalText(value, digits); }

QString sg_FormatPrintf(const QString& format, double value)
{
    // The pattern covers the whole text, so "%.f" or a format with words around it does not match
    // and comes back as it is.
    static const QRegularExpression re(QStringLiteral("^%(-?)(\\d*)(?:\\.(\\d+))?([fgFG])$"));
    const QRegularExpressionMatch m = re.match(format);
    if (!m.hasMatch())
        return format;
    const bool left = !m.captured(1).isEmpty();
    const int width = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const bool hasPrecision = !m.captured(3).isEmpty();
    const int precision = m.captured(3).toInt();
    const QChar kind = m.captured(4).at(0).toLower();
    const QString text = kind == QLatin1Char('f') ? fixedText(value, hasPrecision ? precision : 2)
                                                  : generalText(value, hasPrecision ? qMax(precision, 1) : 15);
    return aligned(text, width, left);
}
