/*
 * Words an amount by splitting it into whole rands and cents and wording both as integers. The
 * words grow from the last digit leftwards in groups of three, each new piece put in front of the
 * rest. Input that cannot be worded gives an empty string, not an error.
 */
#include "SysNumToWords.h"

#include "SysMoney.h"

#include <cmath>

namespace {

const char* const kUnits[10] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
const char* const kTeens[10] = {"TEN", "ELEVEN", "TWELVE", "THIRTEEN", "FOURTEEN",
                                "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
const char* const kTens[10] = {"", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};
const char* const kScales[5] = {"", "THOUSAND", "MILLION", "BILLION", "TRILLION"};

} // namespace

QString sntw_NumberToWords(qint64 number)
{
    if (number < 0)
        return QString();
    const QString s = QString::number(number);
    const int n = int(s.size());
    if (n > 15)
        return QString();
    QString d;
    // Digits from right to left; h is the place counted from the right.
    for (int i = n; i >= 1; --i) {
        const int digit = s.at(i - 1).digitValue();
        const int h = n - i + 1;
        // Remainder 1 is the units place of a group, 2 the tens, 0 the hundreds. 1234 adds FOUR,
        // THIRTY, TWO HUNDRED and then ONE THOUSAND, each in front.
        switch (h % 3) {
        case 1: {
            QString c;
            bool empty = false;
            // The leading digit has no left neighbour to look at. This is also the branch that
            // words a lone 0 as ZERO.
            if (i == 1)
                c = QString::fromLatin1(kUnits[digit]) + ' ';
            else if (s.at(i - 2) == '1')
                c = QString::fromLatin1(kTeens[digit]) + ' ';
            else if (digit == 0)
                empty = s.at(i - 2) == '0' && (i <= 2 || s.at(i - 3) == '0');
            else
                c = QString::fromLatin1(kUnits[digit]) + ' ';
            if (!empty && h > 1)
                c += QString::fromLatin1(kScales[h / 3]) + ' ';
            d = c + d;
            break;
        }
        case 2:
            if (digit > 0)
                d = QString::fromLatin1(kTens[digit]) + ' ' + d;
            break;
        default:
            if (digit > 0)
                d = QString::fromLatin1(kUnits[digit]) + " HUNDRED " + d;
            break;
        }
    }
    return d;
}

QString sntw_AmountInWords(double amount)
{
    if (!std::isfinite(amount))
        return QString();
    // Rounded to cents first, so that an amount with a third decimal is an
    // amount of whole cents like any other.
    const double rounded = sg_RoundTo(2, amount);
    const double size = std::fabs(rounded);
    if (size >= 1e15)
        return QString();
    // Rounded, not truncated, because the product can land just below the whole number of cents.
    const qint64 hundredfold = std::llround(size * 100.0);
    const qint64 rands = hundredfold / 100;
    const qint64 cents = hundredfold % 100;
    const QString randWords = sntw_NumberToWords(rands);
    const QString centWords = sntw_NumberToWords(cents);
    const QString sign = (hundredfold != 0 && rounded < 0) ? QStringLiteral("MINUS ") : QString();
    if (centWords.trimmed() == QLatin1String("ZERO"))
        return sign + randWords + QStringLiteral("RANDS ONLY ");
    return sign + randWords + QStringLiteral("RANDS AND ") + centWords + QStringLiteral(" CENTS ");
}
