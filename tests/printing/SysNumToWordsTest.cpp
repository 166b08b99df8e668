// Amounts and whole numbers in words, byte for byte: every blank counts,
// since printed cheques and payment documents carry the text as it is.
#include "SysNumToWords.h"

#include <gtest/gtest.h>

namespace {

TEST(NumToWords, WholeNumbers)
{
    const struct { qint64 number; const char* words; } cases[] = {
        {0, "ZERO "},
        {15, " FIFTEEN "},
        {110, "ONE HUNDRED  TEN "},
        {123, "ONE HUNDRED TWENTY THREE "},
        {1015, "ONE THOUSAND  FIFTEEN "},
        {100000, "ONE HUNDRED THOUSAND "},
        {1001000, "ONE MILLION ONE THOUSAND "},
        {2147483647, "TWO BILLION ONE HUNDRED FORTY SEVEN MILLION FOUR HUNDRED EIGHTY THREE THOUSAND "
                     "SIX HUNDRED FORTY SEVEN "},
        {5000000000000, "FIVE TRILLION "},
        {-5, ""},
        {1000000000000000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(sntw_NumberToWords(c.number).toStdString(), c.words);
    }
}

TEST(NumToWords, Amounts)
{
    const struct { double amount; const char* words; } cases[] = {
        {5, "FIVE RANDS ONLY "},
        {12.10, " TWELVE RANDS AND  TEN  CENTS "},
        {1000000, "ONE MILLION RANDS ONLY "},
        {0.99, "ZERO RANDS AND NINETY NINE  CENTS "},
        {0.05, "ZERO RANDS AND FIVE  CENTS "},
        {1234.56, "ONE THOUSAND TWO HUNDRED THIRTY FOUR RANDS AND FIFTY SIX  CENTS "},
        {2147483647, "TWO BILLION ONE HUNDRED FORTY SEVEN MILLION FOUR HUNDRED EIGHTY THREE THOUSAND "
                     "SIX HUNDRED FORTY SEVEN RANDS ONLY "},
        // A third decimal is rounded to cents by the money rule (a tie goes
        // to the even cent), where it used to stop the report.
        {1.005, "ONE RANDS ONLY "},
        {1.006, "ONE RANDS AND ONE  CENTS "},
        {19.999, "TWENTY RANDS ONLY "},
        // A negative amount keeps its rands.
        {-5.25, "MINUS FIVE RANDS AND TWENTY FIVE  CENTS "},
        {-0.001, "ZERO RANDS ONLY "},
        // Past the 32-bit range.
        {3000000000.0, "THREE BILLION RANDS ONLY "},
        {3000000000000.5, "THREE TRILLION RANDS AND FIFTY  CENTS "},
        {1e15, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(sntw_AmountInWords(c.amount).toStdString(), c.words);
    }
}

} // namespace
