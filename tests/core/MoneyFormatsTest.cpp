// The slips' number forms: fixed, trimmed fixed, general and printf-style.
#include "SysMoneyFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// Runs one table of expected texts through four number formatters: fixed with width and decimals,
// trimmed fixed, general with a number of significant digits, and a printf-style form. Each row
// holds a closure that makes its own call, so functions with different arguments share one loop.
// The rows pin ties rounded to even on the decimal value (2.675 gives 2.68, 1.005 gives 1.00) and
// a width that pads but never cuts.
TEST(MoneyFormats, FormsTable)
{
    struct Case {
        const char* what;
        std::function<QString()> format;
        const char* text;
    };
    // In the general form the second argument counts significant digits: 12345678 has eight digits
    // before the point, one more than the 7 allowed, so it turns to 1.234568E7, with neither a
    // plus sign nor a leading zero in the exponent. Rounding comes before trimming: 1.005 at 3
    // digits becomes 1.00 and then "1".
    const Case cases[] = {
        {"fixed 10.2", [] { return sg_FormatFixed(100.03, 10, 2); }, "    100.03"},
        {"fixed tie to even", [] { return sg_FormatFixed(0.125, 6, 2); }, "  0.12"},
        {"fixed tie 2.675", [] { return sg_FormatFixed(2.675, 0, 2); }, "2.68"},
        {"fixed tie 1.005", [] { return sg_FormatFixed(1.005, 0, 2); }, "1.00"},
        {"fixed -2.5 to 0 decimals", [] { return sg_FormatFixed(-2.5, 3, 0); }, " -2"},
        {"fixed never -0.00", [] { return sg_FormatFixed(-0.001, 5, 2); }, " 0.00"},
        {"fixed wider than its width", [] { return sg_FormatFixed(1234567.891, 2, 2); }, "1234567.89"},
        {"fixed 0.1 + 0.2", [] { return sg_FormatFixed(0.1 + 0.2, 0, 2); }, "0.30"},
        {"fixed not a number", [] { return sg_FormatFixed(std::nan(""), 6, 2); }, "   NAN"},
        {"trimmed fixed", [] { return sg_FormatFixedTrim(42.5, 11, 2); }, "42.50"},
        {"general whole", [] { return sg_FormatGeneral(2, 7); }, "2"},
        {"general fraction", [] { return sg_FormatGeneral(1.5, 7); }, "1.5"},
        {"general zero", [] { return sg_FormatGeneral(0, 8); }, "0"},
        {"general negative zero", [] { return sg_FormatGeneral(-0.0, 8); }, "0"},
        {"general sum", [] { return sg_FormatGeneral(0.1 + 0.2, 8); }, "0.3"},
        {"general rounds by the money rule", [] { return sg_FormatGeneral(2.675, 3); }, "2.68"},
        {"general drops trailing zeros", [] { return sg_FormatGeneral(1.005, 3); }, "1"},
        {"general exponent, large", [] { return sg_FormatGeneral(12345678, 7); }, "1.234568E7"},
        {"general exponent, small", [] { return sg_FormatGeneral(0.00005, 8); }, "5E-5"},
        {"general negative", [] { return sg_FormatGeneral(-12.25, 8); }, "-12.25"},
        {"printf width and decimals", [] { return sg_FormatPrintf("%10.2f", 5); }, "      5.00"},
        {"printf left-aligned", [] { return sg_FormatPrintf("%-8.2f", 5); }, "5.00    "},
        {"printf %f defaults to 2 decimals", [] { return sg_FormatPrintf("%f", 1); }, "1.00"},
        {"printf %g", [] { return sg_FormatPrintf("%g", 0.1 + 0.2); }, "0.3"},
        {"printf %.3g exponent", [] { return sg_FormatPrintf("%.3g", 1234); }, "1.23E3"},
        {"printf %8g", [] { return sg_FormatPrintf("%8g", 2.5); }, "     2.5"},
        {"printf other text unchanged", [] { return sg_FormatPrintf("%d", 5); }, "%d"},
    };
    for (const Case& c : cases) {
        // All rows share one EXPECT line, so the label is what tells which row failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.format(), QString::fromLatin1(c.text));
    }
}
