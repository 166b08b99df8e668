/*
 * Turns a number into printed text through a mask of up to three sections split at semicolons:
 * positive, negative and zero. The public functions choose the section, parseSection breaks it
 * into literals and digit counts, and applySection builds the text from the size without its sign.
 * A minus therefore comes either from the negative section's own literals or from rep_FormatMask.
 */
#include "SysReportMask.h"

#include "SysMoney.h"

#include <QStringList>

#include <cmath>

namespace {

struct TSection {
    QString prefix, suffix;
    bool thousands = false;
    int minInt = 0, minDec = 0, maxDec = 0;
};

// The pattern runs from the first to the last of the characters # 0 , . and the text around it is
// literal. "#,##0.0#" gives thousands, minInt 1, minDec 1 and maxDec 2.
TSection parseSection(const QString& text)
{
    TSection s;
    auto isPattern = [](QChar c) { return c == '#' || c == '0' || c == ',' || c == '.'; };
    int first = -1, last = -1;
    for (int i = 0; i < text.size(); ++i)
        if (isPattern(text.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0) {
        s.prefix = text;   // a section of literals only
        return s;
    }
    s.prefix = text.left(first);
    s.suffix = text.mid(last + 1);
    const QString pattern = text.mid(first, last - first + 1);
    const int dot = int(pattern.indexOf('.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString decPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    s.thousands = intPart.contains(',');
    s.minInt = int(intPart.count('0'));
    s.minDec = int(decPart.count('0'));
    s.maxDec = s.minDec + int(decPart.count('#'));
    return s;
}

// The size of a value as digits, rounded by the money rule.
QString digitsOf(double size, int decimals)
{
    return sg_FormatAmount(size, decimals, false);
}

QString applySection(const TSection& s, double size)
{
    QString digits = digitsOf(size, s.maxDec);
    if (digits.startsWith('-'))
        digits.remove(0, 1);
    QString intPart = digits.section('.', 0, 0);
    QString decPart = digits.contains('.') ? digits.section('.', 1) : QString();
    // Digits were rounded to maxDec; zeros beyond minDec go again, so under "0.0#" 2.50 prints as
    // 2.5 and 2.00 as 2.0.
    while (decPart.size() > s.minDec && decPart.endsWith('0'))
        decPart.chop(1);
    while (intPart.size() < s.minInt)
        intPart.prepend('0');
    // Without a 0 in the integer part a lone zero is dropped: 0.5 under "#.##" prints ".5".
    if (s.minInt == 0 && intPart == QLatin1String("0"))
        intPart.clear();
    if (s.thousands) {
        // Working from the right keeps the positions still to come valid: 1234567 gets a blank at
        // 4, then at 1, giving 1 234 567.
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, ' ');   // the workstation's thousands separator
    }
    QString number = intPart;
    if (!decPart.isEmpty())
        number += '.' + decPart;
    return s.prefix + number + s.suffix;
}

} // namespace

QString rep_FormatMask(const QString& mask, double value)
{
    if (mask.isEmpty() || !std::isfinite(value))
        return TRepValue::number(value).toText();
    const QStringList sections = mask.split(';');
    const TSection pos = parseSection(sections.at(0));
    // Zero is judged on the value as the positive section shows it.
    const double shown = std::fabs(value);
    // -0.004 under "0.00" shows as 0.00, so it takes the zero path and prints no minus.
    const QString posDigits = digitsOf(shown, pos.maxDec);
    bool zero = true;
    for (QChar c : posDigits)
        if (c.isDigit() && c != '0')
            zero = false;
    if (zero) {
        if (sections.size() > 2 && !sections.at(2).isEmpty())
            return applySection(parseSection(sections.at(2)), 0.0);
        return applySection(pos, 0.0);
    }
    if (value < 0) {
        if (sections.size() > 1 && !sections.at(1).isEmpty())
            return applySection(parseSection(sections.at(1)), shown);
        return '-' + applySection(pos, shown);
    }
    return applySection(pos, shown);
}

QString rep_FormatMask(const QString& mask, const TRepValue& value)
{
    if (mask.isEmpty())
        return value.toText();
    // A null prints as zero does, through the zero section if there is one.
    if (value.isNull())
        return rep_FormatMask(mask, 0.0);
    if (!value.isNumeric())
        return value.toText();
    return rep_FormatMask(mask, value.toNumber());
}
