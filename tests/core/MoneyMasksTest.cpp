// The display masks of the till and cash-office screens and slips.
#include "SysMoneyMasks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

TEST(MoneyMasks, EveryMaskOfTheTillAndCashOfficeScreens)
{
    const struct {
        const char* mask;
        double value;
        const char* text;
    } cases[] = {
        // grid and box masks
        {",0.00;-,0.00", -1234.5, "-1 234.50"},
        {",0.00;-,0.00", 1234567.891, "1 234 567.89"},
        {",0.00;-,0.00", 0, "0.00"},
        {",0.00;-,0.00", -0.004, "0.00"},          // rounds to nothing: no sign
        {",0.00;-,0.00", 999.995, "1 000.00"},     // a tie carries into a new group
        {",0.00", -50, "-50.00"},                  // one section: leading minus
        {"0.00", 1234.5, "1234.50"},
        {"R ,0.00;(,0.00)", -12, "(12.00)"},       // literal text kept
        // printf-style number formats
        {"%.2f", 2.675, "2.68"},
        {"%10.2f", 1140, "   1140.00"},
        {"%12.2f", -195, "     -195.00"},
        {"%-10.2f", 1140, "1140.00   "},
        {"%-12.2f", -195, "-195.00     "},
        {"%2n", 1234.5, "1 234.50"},               // width smaller than the number
        {"%.2n", -1234567.125, "-1 234 567.12"},   // the formatter's tie to even
        {"%10.2n", 2000, "  2 000.00"},
        {"%10.2n", -2000, " -2 000.00"},
        {"Total %10.2n", 5, "Total       5.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.value));
        EXPECT_EQ(sg_FormatMask(c.mask, c.value).toStdString(), c.text);
    }
}

TEST(MoneyMasks, NotANumberShowsAsSuchAndAnUnknownMaskIsRefused)
{
    EXPECT_EQ(sg_FormatMask(",0.00;-,0.00", std::nan("")), "NAN");
    EXPECT_EQ(sg_FormatMask(",0.00;-,0.00", -INFINITY), "-INF");
    for (const char* mask : {"", "abc", "%d", "0.00;-0.00;0", "%.2x"}) {
        SCOPED_TRACE(mask);
        EXPECT_THROW(sg_FormatMask(mask, 1), std::invalid_argument);
    }
}

} // namespace
