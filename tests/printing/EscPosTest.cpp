// The ESC/POS reader behind escdump and escpos-render: commands take their
// argument bytes from whatever follows, as the printer does.
#include "EscPos.h"
#include "SysPrtCodes.h"

#include <gtest/gtest.h>

// Compares the whole listing of each byte string, so a command that takes one argument too many or
// too few shows up in the entries after it.
TEST(EscPos, ListingTable)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    };
    // ESC p takes three bytes whatever they are. In the first case the last pulse swallows the
    // space and the CR, which leaves a lone LF; in the second, 1B 70 become arguments and the 31
    // after them prints as "1".
    const Case cases[] = {
        {"kick string, pulse and a blank line: whole commands, nothing left to print",
         prtc::DrawerKick + prtc::DrawerPulse + QByteArray(" \r\n"),
         {"ESC p 31 1B 70", "ESC p 30 1B 70", "ESC p 1B 32 FA", "ESC p 31 20 0D", "LF"}},
        {"bytes between pulses print as text", QByteArray::fromHex("1b70311b7031 1b70301b7030"),
         {"ESC p 31 1B 70", "\"1\"", "ESC p 30 1B 70", "\"0\""}},
        {"GS / takes the next byte as its mode", prtc::PrintDownloaded + QByteArray(" \r\n"), {"GS / 20", "CR LF"}},
        {"unknown command", QByteArray::fromHex("1b7a41"), {"STRAY 1B 7A", "\"A\""}},
        {"command cut short by the end", QByteArray::fromHex("1b21"), {"STRAY 1B 21"}},
        {"bar code ended by NUL", prtc::BarcodeEAN13 + QByteArray("600003012345") + QByteArray(1, '\0'),
         {"GS k 02 \"600003012345\""}},
        {"tab stop and tab", QByteArray::fromHex("1b44060009"), {"ESC D 06 00", "HT"}},
        {"styled line", QByteArray("A") + prtc::BoldOn + QByteArray("B\r\n"), {"\"A\"", "ESC E 01", "\"B\" CR LF"}},
        {"code page text", QByteArray::fromHex("e9810d0a"), {QString::fromUtf8("\"é\\x81\" CR LF")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(escpos::Dump(c.bytes), c.lines);
    }
    // The sizes are low byte first: 01 00 is one byte across and 02 00 is two rows, so 1 x 2 = 2
    // data bytes follow, FF and 00.
    const QStringList raster = escpos::Dump(QByteArray::fromHex("1d76300001000200ff00"));
    ASSERT_EQ(raster.size(), 1);
    EXPECT_TRUE(raster[0].startsWith("GS v 0 00 01 00 02 00 (2 bytes")) << raster[0].toStdString();
}

TEST(EscPos, RenderShowsMarksAndText)
{
    const QImage img = escpos::Render(QByteArray("TOTAL\r\n") + prtc::EscP1 + prtc::PartialCut + prtc::DrawerKick +
                                      prtc::DrawerPulse + QByteArray(" \r\n"));
    // An empty image has width 0 and stops the test here.
    ASSERT_EQ(img.width(), 576);
    int red = 0, black = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // The limits are wide and can't both hold for one pixel, so softened edges of marks
            // and letters don't upset the counts.
            red += qRed(p) > 150 && qGreen(p) < 80;
            black += qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    EXPECT_GT(red, 100);    // cut, ESC P and pulse marks
    EXPECT_GT(black, 50);   // the text
}
