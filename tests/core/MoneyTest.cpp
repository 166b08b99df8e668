// The two rounding rules, the amount formatter, slip number formats and the
// amount comparison.
#include "SysMoney.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

// Checks the money functions on tables of values: two rounding rules, the amount and slip
// formatters, and the comparison of two amounts. Both rounding tables go through checkRounding,
// which takes the rule as a function pointer; the half-to-even table is then run through
// sg_FormatAmount as well, so that a printed amount cannot differ from a rounded one. Ties are
// judged on the decimal value a user sees, not on the binary double behind it.
struct RoundCase {
    int decimals;
    double value;
    double expected;
    const char* shown;   // sg_FormatAmount with the same decimals (half-to-even rule only)
};

// Rows shared by both rules: no tie, so both agree.
void checkRounding(double (*round)(int, double), const RoundCase* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const RoundCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.decimals << " decimals of " << c.value);
        const double r = round(c.decimals, c.value);
        // The comparison is exact on purpose: the result must be the very double that the decimal
        // literal gives. 0.1 + 0.2 is 0.30000000000000004 and has to come back as 0.3, without the
        // noise.
        EXPECT_EQ(r, c.expected);
        // -0.0 compares equal to 0.0, so the check above would let it pass; only the sign bit
        // shows it. The row -0.001 at 2 decimals depends on this.
        EXPECT_FALSE(std::signbit(r) && r == 0) << "no negative zero";
    }
}

TEST(Money, RoundToGoesHalfToEvenOnTheAmountsDecimalValue)
{
    // A tie keeps an even last digit and moves an odd one: 0.125 stays at 0.12, 0.375 goes up to
    // 0.38. In 99999999999.995 the last kept digit is 9, so the carry runs through the whole
    // number to 100000000000.00.
    const RoundCase cases[] = {
        // ties, judged on the decimal value the user sees
        {2, 0.125, 0.12, "0.12"},
        {2, 0.375, 0.38, "0.38"},
        {2, 2.675, 2.68, "2.68"},          // the nearest double is 2.67499999...
        {2, 1.005, 1.0, "1.00"},           // the nearest double is 1.00499999...
        {2, 2.665, 2.66, "2.66"},
        {0, -2.5, -2.0, "-2"},
        {0, -3.5, -4.0, "-4"},
        {0, 0.5, 0.0, "0"},
        {2, -0.125, -0.12, "-0.12"},
        {2, 9.995, 10.0, "10.00"},
        // sums carry noise beyond the 15th digit: rounded as the decimal sum
        {2, 0.1 + 0.2, 0.3, "0.30"},
        {2, 0.7 + 0.105, 0.8, "0.80"},     // 0.80499999999999994: the tie 0.805
        {2, 0.7 + 0.115, 0.82, "0.82"},    // the tie 0.815
        {2, 10.2 - 0.075, 10.12, "10.12"},
        {2, 1.1 * 3, 3.3, "3.30"},
        // large values
        {2, 123456789012.345, 123456789012.34, "123456789012.34"},
        {2, 99999999999.995, 100000000000.0, "100000000000.00"},
        {2, 1e20, 1e20, "100000000000000000000.00"},   // no decimals left to round
        {2, -7654321.125, -7654321.12, "-7654321.12"},
        // negative zero and values that round to zero
        {2, -0.0, 0.0, "0.00"},
        {2, -0.001, 0.0, "0.00"},
        {2, -0.005, 0.0, "0.00"},
        {2, 0.0051, 0.01, "0.01"},
        // no tie
        {2, 0.126, 0.13, "0.13"},
        {3, 1.0005, 1.0, "1.000"},
        {-2, 0.375, 0.38, "0.38"},         // the sign of Decimals is ignored
    };
    checkRounding(&sg_RoundTo, cases, std::size(cases));
    // The formatter is handed the unrounded value, so it has to apply the rule by itself. Mind the
    // argument order: the rounding functions take the decimals first, the formatter takes the
    // value first.
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.decimals << " decimals of " << c.value);
        EXPECT_EQ(sg_FormatAmount(c.value, c.decimals).toStdString(), c.shown) << "the formatter rounds the same way";
    }
}

TEST(Money, RoundAwayGoesHalfAwayFromZeroOnTheAmountsDecimalValue)
{
    // Mostly the same values as in the half-to-even table, to show where the rules part: 1.005
    // gives 1.01 instead of 1.00, and -0.005 gives -0.01 instead of 0. 2.675 gives 2.68 under
    // both, since 8 is even. 0.0049 is below the tie and still goes to 0.
    const RoundCase cases[] = {
        {2, 0.125, 0.13, ""},
        {2, 0.375, 0.38, ""},
        {2, 2.675, 2.68, ""},
        {2, 1.005, 1.01, ""},
        {2, 2.665, 2.67, ""},
        {0, -2.5, -3.0, ""},
        {0, 0.5, 1.0, ""},
        {2, -0.125, -0.13, ""},
        {2, 9.995, 10.0, ""},
        {2, 0.1 + 0.2, 0.3, ""},
        {2, 0.7 + 0.105, 0.81, ""},
        {2, 0.7 + 0.115, 0.82, ""},
        {2, 10.2 - 0.075, 10.13, ""},
        {2, 123456789012.345, 123456789012.35, ""},
        {2, 1e20, 1e20, ""},
        {2, -7654321.125, -7654321.13, ""},
        {2, -0.0, 0.0, ""},
        {2, -0.001, 0.0, ""},
        {2, -0.005, -0.01, ""},
        {2, 0.0049, 0.0, ""},
        {2, 0.126, 0.13, ""},
        {-2, 1.005, 1.01, ""},
    };
    checkRounding(&sg_RoundAway, cases, std::size(cases));
}

TEST(Money, NotANumberPassesThroughRoundingAndShowsAsSuch)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN is not equal even to itself, so EXPECT_EQ could not pass here; infinity does compare
    // equal and is checked directly below.
    EXPECT_TRUE(std::isnan(sg_RoundTo(2, nan)));
    EXPECT_TRUE(std::isnan(sg_RoundAway(2, nan)));
    EXPECT_EQ(sg_RoundTo(2, -inf), -inf);
    EXPECT_EQ(sg_FormatAmount(nan), "NAN");
    EXPECT_EQ(sg_FormatAmount(-inf), "-INF");
    // An amount is a finite number: NaN and infinity are refused, while negative zero and a size
    // of 1e300 are accepted.
    EXPECT_FALSE(sg_IsAmount(nan));
    EXPECT_FALSE(sg_IsAmount(inf));
    EXPECT_TRUE(sg_IsAmount(-0.0));
    EXPECT_TRUE(sg_IsAmount(1e300));
}

TEST(Money, FormatAmountWithAndWithoutThousands)
{
    // Groups of three are cut after rounding. 1234.5 at 0 decimals is a tie and goes to the even
    // 1234, shown as "1 234". A negative count of decimals counts as positive, so 0.1 at -4 is
    // "0.1000".
    const struct {
        double value;
        int decimals;
        bool thousands;
        const char* text;
    } cases[] = {
        {1234567.5, 2, false, "1234567.50"},
        {1234567.5, 2, true, "1 234 567.50"},
        {-1234567.5, 2, true, "-1 234 567.50"},
        {123456.125, 2, true, "123 456.12"},
        {999.995, 2, true, "1 000.00"},     // the carry makes a new group
        {100, 2, true, "100.00"},
        {-0.004, 2, true, "0.00"},
        {1234.5, 0, true, "1 234"},
        {2.5, 0, false, "2"},
        {12.3456, 3, false, "12.346"},
        {0.1, -4, false, "0.1000"},
        {1e15, 2, true, "1 000 000 000 000 000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.decimals << " " << c.thousands);
        EXPECT_EQ(sg_FormatAmount(c.value, c.decimals, c.thousands).toStdString(), c.text);
    }
}

TEST(Money, SlipNumberFormats)
{
    // Flags work as in printf: zero padding goes between the sign and the digits ("-0001.50" is 8
    // wide), and the apostrophe groups thousands, here with spaces. A plain %f gives 6 decimals,
    // unlike sg_FormatPrintf, which gives 2. Text around the number is kept, and %% prints one
    // percent sign.
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"%12.2f", 1234.5, "     1234.50"},
        {"%12.2f", 0.125, "        0.12"},
        {"%12.2f", -0.001, "        0.00"},
        {"%12.2f", -12.345, "      -12.34"},
        {"%10.3f", 2.0005, "     2.000"},
        {"%-8.2f", 2.675, "2.68    "},
        {"%-8.2f|", -1.5, "-1.50   |"},
        {"%08.2f", -1.5, "-0001.50"},
        {"%+.1f", 0.25, "+0.2"},
        {"%'14.2f", 1234567.891, "  1 234 567.89"},
        {"%4.2f", 123456.789, "123456.79"},              // never cut
        {"%.0f", 0.5, "0"},
        {"%f", 1.0, "1.000000"},
        {"R %10.2f %%", 99.995, "R     100.00 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.value);
        EXPECT_EQ(sg_FormatNumber(c.format, c.value).toStdString(), c.text);
    }
    // The format must hold exactly one complete f conversion. None at all, a second one, another
    // letter or a missing letter throws, so a wrong slip layout does not print a wrong amount.
    for (const char* bad : {"12.2", "%d", "%12.2f %5.2f", "%12.2", "%s"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(sg_FormatNumber(bad, 1.0), std::invalid_argument);
    }
}

TEST(Money, SameAmountIsBelowHalfTheLastDecimal)
{
    // The limit is half a unit of the last decimal and is itself excluded: at 2 decimals it is
    // 0.005, so 1.0049 matches 1.0 and 1.005 does not. 2.675 and 2.68 are 0.005 apart, which
    // differs at 2 decimals but is far below the 0.05 allowed at 1 decimal.
    const struct {
        double a, b;
        int decimals;
        bool same;
    } cases[] = {
        {0.1 + 0.2, 0.3, 2, true},
        {1.005, 1.0, 2, false},      // exactly half a cent apart, as decimals
        {1.0049, 1.0, 2, true},
        {100.0, 100.01, 2, false},
        {-0.0, 0.0, 2, true},
        {2.675, 2.68, 2, false},
        {2.675, 2.68, 1, true},
        {12345678901.23, 12345678901.23 + 1e-6, 2, true},
        {1e15, 1e15 + 1, 0, false},
        {-5.0, 5.0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.decimals);
        EXPECT_EQ(sg_SameAmount(c.a, c.b, c.decimals), c.same);
        // The answer may not depend on which amount comes first.
        EXPECT_EQ(sg_SameAmount(c.b, c.a, c.decimals), c.same);
    }
    // NaN matches nothing, itself included, so a failed calculation is not taken for an agreed
    // amount.
    EXPECT_FALSE(sg_SameAmount(std::nan(""), std::nan("")));
}

} // namespace
