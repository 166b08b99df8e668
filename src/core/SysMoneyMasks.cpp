/*
 * Formats an amount by a display mask. A mask with a "%" is rewritten by printfFormat and handed
 * to sg_FormatNumber; any other is split at ";" and read by parseSection, and its literal text is
 * put around the digits from sg_FormatAmount. Which section applies is decided on the rounded
 * text, not on the raw value.
 */
#include "SysMoneyMasks.h"

#include "SysMoney.h"

#include <QStringList>

#include <stdexcept>

namespace {

[[noreturn]] void refuse(const QString& mask)
{
    throw std::invalid_argument("sg_FormatMask: unsupported mask \"" + mask.toStdString() + "\"");
}

// "%[flags][width][.precision]n" becomes the same conversion in "f" with the
// thousands flag, precision 2 when none is given; other formats pass as they
// are.
QString printfFormat(const QString& mask)
{
    const int n = int(mask.size());
    for (int i = 0; i < n; ++i) {
        if (mask[i] != QLatin1Char('%'))
            continue;
        if (i + 1 < n && mask[i + 1] == QLatin1Char('%')) {
            ++i;
            continue;
        }
        int j = i + 1;
        bool precision = false;
        // Flags, digits and "." are taken in any order here; sg_FormatNumber judges the rewritten
        // format.
        while (j < n && (mask[j].isDigit() || QStringLiteral("-0+ '.").contains(mask[j]))) {
            if (mask[j] == QLatin1Char('.'))
                precision = true;
            ++j;
        }
        if (j >= n || (mask[j] != QLatin1Char('n') && mask[j] != QLatin1Char('N')))
            return mask;
        QString width = mask.mid(i + 1, j - i - 1);
        if (!precision)
            width += QStringLiteral(".2");
        // The thousands flag goes first because flags come before the width: "%10.2n" becomes
        // "%'10.2f" and "%2n" becomes "%'2.2f".
        return mask.left(i) + QStringLiteral("%'") + width + QLatin1Char('f') + mask.mid(j + 1);
    }
    return mask;
}

// One section as read: ",0.00" gives thousands, 2 decimals and no literal text.
struct TSection {
    QString prefix, suffix;
    bool thousands = false;
    int decimals = 0;
};

TSection parseSection(const QString& text, const QString& mask)
{
    TSection s;
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i] != QLatin1Char('0') && text[i] != QLatin1Char('#') && text[i] != QLatin1Char(','))
        s.prefix += text[i++];
    bool digits = false;
    while (i < n && (text[i] == QLatin1Char('0') || text[i] == QLatin1Char('#') || text[i] == QLatin1Char(','))) {
        if (text[i] == QLatin1Char(','))
            s.thousands = true;
        else
            digits = true;
        ++i;
    }
    // A section needs at least one "0" or "#"; an empty one or a lone "," is refused. How many
    // integer places it has does not matter.
    if (!digits)
        refuse(mask);
    if (i < n && text[i] == QLatin1Char('.')) {
        for (++i; i < n && (text[i] == QLatin1Char('0') || text[i] == QLatin1Char('#')); ++i)
            ++s.decimals;
    }
    s.suffix = text.mid(i);
    // A placeholder after the number would be a second number in the section.
    if (s.suffix.contains(QLatin1Char('0')) || s.suffix.contains(QLatin1Char('#')))
        refuse(mask);
    return s;
}

} // namespace

QString sg_FormatMask(const QString& mask, double value)
{
    if (mask.contains(QLatin1Char('%')))
        return sg_FormatNumber(printfFormat(mask), value);
    const QStringList parts = mask.split(QLatin1Char(';'));
    if (parts.size() > 2)
        refuse(mask);
    const TSection first = parseSection(parts[0], mask);
    const QString shown = sg_FormatAmount(value, first.decimals, first.thousands);
    // The sign is read after rounding, so -0.001 at 2 decimals shows "0.00" and stays in the first
    // section. "-INF" also starts with "-", and the sg_IsAmount test keeps it there too.
    const bool negative = shown.startsWith(QLatin1Char('-'));
    if (!negative || !sg_IsAmount(value))
        return first.prefix + shown + first.suffix;
    if (parts.size() == 1)
        return QLatin1Char('-') + first.prefix + shown.mid(1) + first.suffix;
    // The section's own text shows that the amount is negative, so the positive amount is
    // formatted: -1234.5 with "-,0.00" is "-" and "1 234.50".
    const TSection second = parseSection(parts[1], mask);
    QString body = sg_FormatAmount(-value, second.decimals, second.thousands);
    // The second section may have fewer decimals than the first: with "0.00;(0)", -0.3 is negative
    // in the first but rounds to 0 in the second, and is shown as "0.00".
    if (!body.startsWith(QLatin1Char('-')) && sg_SameAmount(sg_RoundTo(second.decimals, -value), 0, second.decimals))
        return first.prefix + sg_FormatAmount(0, first.decimals, first.thousands) + first.suffix;
    return second.prefix + body + second.suffix;
}
