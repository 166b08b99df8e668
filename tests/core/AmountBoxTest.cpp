/*
 * Drives an amount box in both directions, from a number to its text and from typed keys to a
 * number, and reads the amount back each time.
 */
#include "SysFormWidgets.h"

#include <QTest>

#include <gtest/gtest.h>

// The amount box shows amounts as the grids do and reads back what it
// shows, whether the value was put in or typed.
TEST(AmountBox, ShowsAmountsAsTheGridsAndReadsThemBack)
{
    // Halves round away from zero, so 0.125 shows as 0.13, while 999.994 goes down to 999.99. The
    // third value is the rounded one, not the one put in.
    const struct { double put; const char* shown; double read; } cases[] = {
        {5511.0, "5 511.00", 5511.0},
        {1046.515, "1 046.52", 1046.52},
        {-1234567.891, "-1 234 567.89", -1234567.89},
        {999.994, "999.99", 999.99},
        {0.0, "0.00", 0.0},
        {0.125, "0.13", 0.13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TAmountBox box;
        box.SetAmount(c.put);
        EXPECT_EQ(box.text().toStdString(), c.shown);
        EXPECT_DOUBLE_EQ(box.Amount(), c.read);
    }
}

TEST(AmountBox, TypedAmountsWithOrWithoutBlanksAreRead)
{
    const struct { const char* typed; double read; const char* shown; } cases[] = {
        {"12345.6", 12345.6, "12 345.60"},
        {"12 345.60", 12345.6, "12 345.60"},
        {"-250", -250.0, "-250.00"},
        {"1 000 000", 1000000.0, "1 000 000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TAmountBox box;
        box.SetTyping(true);
        box.show();
        box.setFocus();
        // Selecting the whole text lets the first key replace what the box shows; otherwise the
        // typed digits would join it.
        box.selectAll();
        QTest::keyClicks(&box, QString::fromLatin1(c.typed));
        QTest::keyClick(&box, Qt::Key_Return);
        box.clearFocus();
        EXPECT_DOUBLE_EQ(box.Amount(), c.read);
        EXPECT_EQ(box.text().toStdString(), c.shown);
    }
}
