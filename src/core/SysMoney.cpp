#include "SysMoney.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// The decimals a rounding or a format may ask for.
constexpr int kMaxDecimals = 20;
// The significant digits an amount is judged on.
constexpr int kDigits = 15;

// |value| = 0.<digits> x 10^point; no digits for zero. Digits carry no
// trailing zeros.
struct TDecimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// The value must be finite: an infinity prints without an 'e' to split at, so both callers turn
// such values away first. 1234.5 prints as "1.23450000000000e+03" and gives digits "12345" with
// point 4; 0.05 gives "5" with point -1.
TDecimal decimalForm(double value)
{
    TDecimal d;
    d.negative = value < 0;
    if (value == 0)
        return d;
    char buf[64];
    // "d.dddddddddddddde+XX": 15 significant digits
    std::snprintf(buf, sizeof buf, "%.*e", kDigits - 1, std::fabs(value));
    const std::string text(buf);
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits += text[i];
    // printf puts one digit before the decimal point and this form puts none, hence the extra 1 on
    // the exponent.
    d.point = std::atoi(text.c_str() + e + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Whether rounding to Decimals decimals has anything to do on this form:
// false when the last decimal lies beyond the significant digits.
bool withinDigits(const TDecimal& d, int decimals)
{
    // With 2 decimals 1234.5 gives 4 + 2 = 6 and is rounded; a number with 13 integer digits gives
    // 15 and is left alone.
    return d.digits.empty() || d.point + decimals < kDigits;
}

// Rounds the form to Decimals decimals; a tie goes to the even neighbour,
// or away from zero with Away.
TDecimal roundDecimal(TDecimal d, int decimals, bool away)
{
    const int keep = d.point + decimals;   // digits down to the 10^-decimals place
    // Without trailing zeros, a form no longer than keep has nothing to cut off.
    if (keep >= int(d.digits.size()))
        return d;
    // The value is then below a tenth of the last unit, so it cannot reach a tie. keep == 0 goes
    // on, because 0.005 at 2 decimals is still a tie.
    if (keep < 0)
        return TDecimal{};
    std::string kept = d.digits.substr(0, size_t(keep));
    const std::string rest = d.digits.substr(size_t(keep));
    // The first cut digit decides unless it is a 5, which is a tie only when nothing but zeros
    // follows. 2.675 at 2 decimals splits into "267" and "5"; the 7 is odd, so both rules go up to
    // 2.68.
    bool up;
    if (rest[0] != '5')
        up = rest[0] > '5';
    else if (rest.find_first_not_of('0', 1) != std::string::npos)
        up = true;
    else
        up = away || (!kept.empty() && (kept.back() - '0') % 2 == 1);
    if (up) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[size_t(i)] == '9')
            kept[size_t(i--)] = '0';
        // Every kept digit was a 9, or none was kept, so the carry needs a new leading digit and
        // the point moves: 9.995 at 2 decimals goes from "999" to "1000" with point 2, which is
        // 10.
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            ++d.point;
        } else {
            ++kept[size_t(i)];
        }
    }
    while (!kept.empty() && kept.back() == '0')
        kept.pop_back();
    // A fresh form also drops the sign, so a negative amount that rounds away does not become a
    // negative zero.
    if (kept.empty())
        return TDecimal{};
    d.digits = kept;
    return d;
}

double toDouble(const TDecimal& d)
{
    if (d.digits.empty())
        return 0.0;
    // Parsing the decimal text gives the same double as typing the rounded amount would; scaling
    // by powers of ten could miss it by a bit.
    const std::string text = "0." + d.digits + "e" + std::to_string(d.point);
    const double magnitude = std::strtod(text.c_str(), nullptr);
    return d.negative ? -magnitude : magnitude;
}

double roundBy(int decimals, double value, bool away)
{
    if (!std::isfinite(value))
        return value;
    // This also turns -0.0 into plain 0.0.
    if (value == 0)
        return 0.0;
    const int dec = std::min(std::abs(decimals), kMaxDecimals);
    const TDecimal d = decimalForm(value);
    // Going on would replace the value by its 15-digit form and lose what the double holds beyond
    // it.
    if (!withinDigits(d, dec))
        return value;
    return toDouble(roundDecimal(d, dec, away));
}

// The fixed text of a rounded form with Decimals decimals.
QString fixedText(const TDecimal& d, int decimals, bool thousands)
{
    // Positions outside the digits read as zero on both sides: 0.05 has point -1, so its two
    // decimals are positions -1 and 0, giving "05".
    auto digitAt = [&d](int i) { return i >= 0 && i < int(d.digits.size()) ? d.digits[size_t(i)] : '0'; };
    std::string whole;
    for (int i = 0; i < d.point; ++i)
        whole += digitAt(i);
    if (whole.empty())
        whole = "0";
    // Working from the right keeps the remaining positions valid: 1234567 gets blanks at 4 and
    // then at 1.
    if (thousands)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(size_t(i), 1, ' ');
    std::string out = (d.negative && !d.digits.empty()) ? "-" + whole : whole;
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i)
            out += digitAt(d.point + i);
    }
    return QString::fromLatin1(out.c_str());
}

} // namespace

double sg_RoundTo(int decimals, double value) { return roundBy(decimals, value, false); }

double sg_RoundAway(int decimals, double value) { return roundBy(decimals, value, true); }

QString sg_FormatAmount(double value, int decimals, bool thousands)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const int dec = std::min(std::abs(decimals), kMaxDecimals);
    // There is no withinDigits test here as in roundBy: the text is built from the 15 digits, and
    // places beyond them print as zeros.
    return fixedText(roundDecimal(decimalForm(value), dec, false), dec, thousands);
}

QString sg_FormatNumber(const QString& printfFormat, double value)
{
    QString out;
    bool converted = false;
    const int n = int(printfFormat.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = printfFormat[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        // "%%" does not count as the conversion, so a format holding nothing else still throws at
        // the end.
        if (i + 1 < n && printfFormat[i + 1] == QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        if (converted)
            throw std::invalid_argument("sg_FormatNumber: more than one conversion in \"" +
                                        printfFormat.toStdString() + "\"");
        bool left = false, zeros = false, plus = false, space = false, group = false;
        int j = i + 1;
        for (; j < n; ++j) {
            const QChar f = printfFormat[j];
            if (f == QLatin1Char('-'))
                left = true;
            else if (f == QLatin1Char('0'))
                zeros = true;
            else if (f == QLatin1Char('+'))
                plus = true;
            else if (f == QLatin1Char(' '))
                space = true;
            else if (f == QLatin1Char('\''))
                group = true;
            else
                break;
        }
        // The cap inside the loop keeps a long run of digits from overflowing the int; precision
        // is held to kMaxDecimals in the same way.
        int width = 0;
        for (; j < n && printfFormat[j].isDigit(); ++j)
            width = std::min(width * 10 + printfFormat[j].digitValue(), 1000);
        int precision = 6;
        // A "." without digits after it means precision 0, as in printf.
        if (j < n && printfFormat[j] == QLatin1Char('.')) {
            precision = 0;
            for (++j; j < n && printfFormat[j].isDigit(); ++j)
                precision = std::min(precision * 10 + printfFormat[j].digitValue(), kMaxDecimals);
        }
        if (j >= n || (printfFormat[j] != QLatin1Char('f') && printfFormat[j] != QLatin1Char('F')))
            throw std::invalid_argument("sg_FormatNumber: unsupported format \"" + printfFormat.toStdString() + "\"");
        QString body = sg_FormatAmount(value, precision, group);
        // The sign is taken off the body so that zeros can go between the two: -3.5 in "%08.2f"
        // has pad 3 and becomes "-0003.50".
        QString sign;
        if (body.startsWith(QLatin1Char('-'))) {
            sign = QStringLiteral("-");
            body.remove(0, 1);
        } else if (plus) {
            sign = QStringLiteral("+");
        } else if (space) {
            sign = QStringLiteral(" ");
        }
        const int pad = width - int(sign.size() + body.size());
        // Left alignment is tested before zeros and wins when both flags are given. NAN and INF
        // are padded with blanks even under the "0" flag.
        if (pad <= 0)
            out += sign + body;
        else if (left)
            out += sign + body + QString(pad, QLatin1Char(' '));
        else if (zeros && std::isfinite(value))
            out += sign + QString(pad, QLatin1Char('0')) + body;
        else
            out += QString(pad, QLatin1Char(' ')) + sign + body;
        converted = true;
        // j stands on the conversion letter, and the loop's own step moves past it.
        i = j;
    }
    if (!converted)
        throw std::invalid_argument("sg_FormatNumber: no conversion in \"" + printfFormat.toStdString() + "\"");
    return out;
}

bool sg_SameAmount(double a, double b, int decimals)
{
    // Equal infinities are settled here; a NaN equals nothing and ends in the next test.
    if (a == b)
        return true;
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    const int dec = std::min(std::abs(decimals), kMaxDecimals);
    const double half = 0.5 * std::pow(10.0, -dec);
    // The difference of two amounts carries the noise of the larger one;
    // a difference that is half a unit in decimals is not below half.
    const double noise = std::max(std::fabs(a), std::fabs(b)) * 8 * DBL_EPSILON;
    return std::fabs(a - b) < half - noise;
}

bool sg_IsAmount(double value) { return std::isfinite(value); }
