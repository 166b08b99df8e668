// The raw printer channel: bytes as the printer receives them.
#include "SysCodePage.h"
#include "SysPrtCodes.h"
#include "SysMDI.h"
#include "SysRawPrint.h"
#include "SysSlipWriter.h"
#include "platform/RawPrinter.h"
#include "SysFuncGlobal.h"
#include "TestEnv.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// QByteArray::fromHex skips characters that aren't hex digits, so the blanks in the literals
// merely group bytes.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

QImage solid(int width, int height, QColor colour)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Only the start of a job is compared, so a large raster needn't be written out; the size covers
// the rest. Where the size equals the length of the start, as with "0d0a" and 2, the whole job is
// checked.
struct ChannelCase {
    const char* name;
    std::function<void(TRawPrint&)> write;
    QByteArray expectedStart;   // the job begins with these bytes
    qsizetype expectedSize;     // and has this length
};

} // namespace

TEST(RawPrint, JobBytesTable)
{
    // Eight bytes: the raster command, then the width in bytes and the height in dots, low byte
    // first. 440 dots are 55 bytes, 0x37, and 220 rows are 0xdc.
    const QByteArray raster440Header = hex("1d76300037 00dc00");
    // Centring is a tab stop in columns of 8 dots: (546 - 440) / 2 is 53, and 53 / 8 gives column
    // 6, hence 1b 44 06 00 and the tab 09. A picture as wide as the line gets no tab. Widths round
    // up to whole bytes, so 546 dots take 69 and 100 dots take 13, the last byte being f0 because
    // only four of its bits are used.
    const ChannelCase cases[] = {
        {"empty text line is CR LF", [](TRawPrint& p) { p.WriteString("", false); }, hex("0d0a"), 2},
        {"a NUL inside a control string passes",
         [](TRawPrint& p) { p.WriteString(QString::fromLatin1("\x1b\x61\x00", 3), true); }, hex("1b6100"), 3},
        {"control string gets no CR LF", [](TRawPrint& p) { p.WriteBytes(prtc::PartialCut); }, hex("1b6d"), 2},
        {"pulse takes the blank line as its timing bytes",
         [](TRawPrint& p) { p.WriteBytes(prtc::DrawerPulse); p.WriteString(" ", false); }, hex("1b7031200d0a"), 6},
        {"U+00FA in a control string is the one byte FA",
         [](TRawPrint& p) {
             // The literal is split before the 2 because a hex escape takes all the hex digits
             // that follow, and "\x1b2" would be read as one character. The size is four pulses of
             // 3 bytes, then three pairs: 12 + 6 = 18.
             p.WriteString(QString::fromLatin1("\x1bp1\x1bp1\x1bp0\x1bp0\x1bp\x1b" "2") + QChar(0xFA) + QChar(0x0F), true);
         },
         hex("1b7031 1b7031 1b7030 1b7030 1b70 1b32 fa0f"), 18},
        {"cp1252 letters", [](TRawPrint& p) { p.WriteString(QString::fromUtf8("é€"), false); }, hex("e9800d0a"), 4},
        {"a bold line is one write: codes, text, CR LF",
         [](TRawPrint& p) {
             // The writes join without anything between them: 3 + 2 + 6 bytes, then CR LF from the
             // empty last line, 13 in all.
             p.WriteBytes(prtc::BoldOn);
             p.WriteString("AB", true);
             p.WriteBytes(hex("1d42001b4500"));
             p.WriteString("", false);
         },
         hex("1b450141421d42001b45000d0a"), 13},
        {"440 x 220 logo",
         [](TRawPrint& p) { QImage img = solid(10, 10, Qt::black); p.PrintPicture(img, 440, 220, "N", 546); },
         raster440Header, 8 + 55 * 220},
        {"440 logo centred on 546 dots",
         [](TRawPrint& p) { QImage img = solid(440, 220, Qt::black); p.PrintPicture(img, 440, 220, "Y", 546); },
         hex("1b440600 09") + raster440Header, 5 + 8 + 55 * 220},
        {"546 dots wide: no tab",
         [](TRawPrint& p) { QImage img = solid(546, 1, Qt::black); p.PrintPicture(img, 546, 1, "Y", 546); },
         hex("1d763000 4500 0100"), 8 + 69},
        {"100 dots: 13 bytes a row, last 4 bits empty",
         [](TRawPrint& p) { QImage img = solid(100, 2, Qt::white); p.PrintPicture(img, 100, 2, "N", 546); },
         hex("1d763000 0d00 0200") + hex("ffffffffffffffffffffffff f0") + hex("ffffffffffffffffffffffff f0"), 8 + 26},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The code page is a global that other tests change, and the euro case depends on it: 80
        // is its byte in cp1252.
        qor::xAnsiCodePage = "cp1252";
        plat::CaptureRawPrinter capture;
        plat::ScopedRawPrinter installed(&capture);
        {
            // The inner block ends the channel before the capture is examined and before the
            // scoped printer is taken away.
            TRawPrint p;
            p.DeviceName = "SLIPS";
            ASSERT_TRUE(p.OpenDevice());
            c.write(p);
            EXPECT_TRUE(p.CloseDevice());
        }
        ASSERT_EQ(capture.Jobs.size(), 1);
        const QByteArray& job = capture.Jobs[0].Data;
        EXPECT_EQ(job.size(), c.expectedSize);
        // Both sides are turned into spaced hex so that a mismatch can be read in the failure
        // message.
        EXPECT_EQ(job.left(c.expectedStart.size()).toHex(' '), c.expectedStart.toHex(' '));
        EXPECT_EQ(capture.Jobs[0].Name, "RawPrint");
        EXPECT_EQ(capture.Jobs[0].Printer, "SLIPS");
    }
}

TEST(RawPrint, WhitePixelsAreDots)
{
    // A black square on white: the white border prints, the square does not.
    QImage img = solid(16, 1, Qt::white);
    // Pixels 4 to 11 turn black, leaving four white ones at each end, which gives the bits
    // 11110000 00001111.
    for (int x = 4; x < 12; ++x)
        img.setPixel(x, 0, qRgb(0, 0, 0));
    // The first 8 bytes are the raster header, so the dots start after them.
    EXPECT_EQ(prt_RasterBytes(img).mid(8).toHex(' '), QByteArray("f0 0f"));
}

TEST(RawPrint, PictureReplacesTheCallersImage)
{
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter installed(&capture);
    TRawPrint p;
    p.DeviceName = "SLIPS";
    p.OpenDevice();
    QImage img = solid(30, 20, Qt::white);
    // The picture is scaled in place: the 30 x 20 image comes back as 440 x 220. A caller that
    // still needs the original must pass a copy.
    p.PrintPicture(img, 440, 220, "N", 546);
    EXPECT_EQ(img.size(), QSize(440, 220));
}

TEST(RawPrint, LifecycleTable)
{
    // The job count is read after run has returned, when the channel local to it has been
    // destroyed. It therefore includes what the destructor sends.
    struct LifeCase {
        const char* name;
        std::function<void(plat::CaptureRawPrinter&)> run;
        int jobs;
    };
    const LifeCase cases[] = {
        {"close without open answers true and sends nothing",
         [](plat::CaptureRawPrinter&) { TRawPrint p; EXPECT_TRUE(p.CloseDevice()); }, 0},
        {"writing to a closed channel fails silently",
         [](plat::CaptureRawPrinter&) {
             TRawPrint p;
             int errors = 0;
             p.OnError = [&](TRawPrint*, QString&) { ++errors; };
             // Writing to a channel that was never opened is reported by the return value alone;
             // OnError is not called.
             EXPECT_FALSE(p.WriteString("x", false));
             EXPECT_EQ(errors, 0);
         },
         0},
        {"destroying an open channel ends its job",
         [](plat::CaptureRawPrinter&) {
             TRawPrint p;
             p.DeviceName = "SLIPS";
             p.OpenDevice();
             // There is no CloseDevice here on purpose: the destructor has to hand over the job.
             p.WriteString("A", false);
         },
         1},
        {"abort drops the job",
         [](plat::CaptureRawPrinter&) {
             TRawPrint p;
             p.DeviceName = "SLIPS";
             p.OpenDevice();
             p.WriteString("A", false);
             // The destructor still runs after this, and the count of 0 shows that it doesn't send
             // the dropped text.
             p.Abort();
         },
         0},
        {"a refused job reaches OnError and the caller",
         [](plat::CaptureRawPrinter& c) {
             // The refusal is seen at CloseDevice, which answers false. The same text then reaches
             // OnError and LastError, so a caller can use either.
             c.FailWith = "paper out";
             TRawPrint p;
             p.DeviceName = "SLIPS";
             QString seen;
             p.OnError = [&](TRawPrint* sender, QString& m) { EXPECT_EQ(sender, &p); seen = m; };
             p.OpenDevice();
             p.WriteString("A", false);
             EXPECT_FALSE(p.CloseDevice());
             EXPECT_EQ(seen, "paper out");
             EXPECT_EQ(p.LastError(), "paper out");
         },
         0},
        {"no printer named: open fails and says so",
         [](plat::CaptureRawPrinter&) {
             TRawPrint p;
             // A name of blanks only counts as no name.
             p.DeviceName = " ";
             EXPECT_FALSE(p.OpenDevice());
             EXPECT_FALSE(p.LastError().isEmpty());
             EXPECT_FALSE(p.WriteString("A", false));
         },
         0},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.name);
        plat::CaptureRawPrinter capture;
        plat::ScopedRawPrinter installed(&capture);
        c.run(capture);
        EXPECT_EQ(capture.Jobs.size(), c.jobs);
    }
}

TEST(RawPrint, PathPrinterAppendsEachJob)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lp0");
    // No capture printer is installed here: the device name is a path, so the job ends up in that
    // file. The second job must add to the first and not replace it.
    for (int copy = 0; copy < 2; ++copy) {
        TRawPrint p;
        p.DeviceName = path;
        p.OpenDevice();
        p.WriteString("A", false);
        EXPECT_TRUE(p.CloseDevice());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A\r\nA\r\n"));

    TRawPrint bad;
    bad.DeviceName = dir.filePath("no/such/folder/lp0");
    bad.OpenDevice();
    bad.WriteString("A", false);
    // The missing folder shows when the job is closed, so the result of CloseDevice must be
    // checked even after the writes.
    EXPECT_FALSE(bad.CloseDevice());
    EXPECT_FALSE(bad.LastError().isEmpty());
}

// The status bar is told once where a slip went, and nothing when it did not go.
TEST(RawPrint, TheMainWindowIsToldWhereASlipWent)
{
    QStringList notices;
    // The hook holds a reference to the local list, so it must be removed before this test
    // returns, as the last line does.
    smdi_SetOutputNoticeHook([&](const QString& text) { notices << text; });
    QTemporaryDir dir;
    const struct {
        const char* name;
        QString printer;
        QStringList expected;
    } cases[] = {
        {"a file printer", dir.filePath("lp0"), {"Till Pick-Up sent to " + dir.filePath("lp0")}},
        {"a path that cannot be written", dir.filePath("no/such/folder/lp0"), {}},
        {"no printer", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before each send, so a repeated notice would show as a second entry and a notice
        // for a failed send as an unexpected one.
        notices.clear();
        QString reason;
        sw_SendSlip("A\r\n", c.printer, "Till Pick-Up", &reason);
        EXPECT_EQ(notices, c.expected);
    }
    smdi_SetOutputNoticeHook(nullptr);
}

TEST(RawPrint, QRCodeIsAMatrixWithQuietZone)
{
    const QImage qr = prt_QRImage("HELLO");
    // Colours are reversed against a QR code on screen, because white pixels are the ones that
    // print. The quiet zone is black here and the finder corner at (4, 4) is white.
    ASSERT_FALSE(qr.isNull());
    EXPECT_EQ(qr.width(), 21 + 8);   // version 1 symbol and 4 modules each side
    EXPECT_EQ(qr.pixel(0, 0), qRgb(0, 0, 0));            // quiet zone: no dot
    EXPECT_EQ(qr.pixel(4, 4), qRgb(255, 255, 255));      // finder corner: a dot
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter installed(&capture);
    TRawPrint p;
    p.DeviceName = "SLIPS";
    p.OpenDevice();
    EXPECT_TRUE(p.PrintQRCode("HELLO", 200, 200, "Y", 546));
    p.CloseDevice();
    EXPECT_EQ(capture.Jobs[0].Data.left(5).toHex(' '), QByteArray("1b 44 15 00 09"));   // (346/2)/8 = 21
}

TEST(CodePage, EncodingTable)
{
    struct Case {
        const char* codePage;
        const char* text;   // UTF-8
        const char* bytes;  // hex
    };
    // Characters a page lacks become one "?" (3f), even one that takes two UTF-16 units. The same
    // sign can have different bytes: the euro is 80 in cp1252, d5 in cp858 and missing from cp437.
    const Case cases[] = {
        {"cp1252", "é€", "e980"},
        {"cp1252", "Aa 1", "41612031"},
        {"cp1252", "Ω", "3f"},          // not in the code page
        {"cp1252", "😀", "3f"},         // one character outside the plane: one "?"
        {"cp437", "é£", "829c"},
        {"cp437", "€", "3f"},
        {"cp850", "éÿ", "8298"},
        {"cp858", "€", "d5"},
        {"CP1252 ", "é", "e9"},         // names are read loosely
        {"latin9", "é", "e9"},          // an unknown name encodes as cp1252
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codePage) + " " + c.text);
        const QByteArray out = cp_Encode(QString::fromUtf8(c.text), QString::fromLatin1(c.codePage));
        EXPECT_EQ(out.toHex(), QByteArray(c.bytes));
    }
    // Every defined byte of every page comes back as itself.
    for (const QString& page : cp_KnownCodePages()) {
        SCOPED_TRACE(page.toStdString());
        // The counter is an int because an unsigned char could never reach 0x100 and the loop
        // would not end. Control bytes below 0x20 are left out.
        for (int b = 0x20; b < 0x100; ++b) {
            const QByteArray one(1, char(b));
            const QString decoded = cp_Decode(one, page);
            // A byte the page doesn't define decodes to "?" and is skipped. The real question
            // mark, 0x3f, decodes to the same text and must still be tested.
            if (decoded == "?" && b != '?')
                continue;
            EXPECT_EQ(cp_Encode(decoded, page), one) << b;
        }
    }
}

TEST(CodePage, SlipTextFollowsTheSetting)
{
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter installed(&capture);
    qor::xAnsiCodePage = "cp858";
    {
        // The block destroys the channel, which ends its job, so the capture holds it by the time
        // it is checked.
        TRawPrint p;
        p.DeviceName = "SLIPS";
        p.OpenDevice();
        p.WriteString(QString::fromUtf8("€"), false);
    }
    // Put back before the assert, which would leave the test at once and let cp858 leak into later
    // tests.
    qor::xAnsiCodePage = "cp1252";
    ASSERT_EQ(capture.Jobs.size(), 1);
    EXPECT_EQ(capture.Jobs[0].Data.toHex(), QByteArray("d50d0a"));
}

TEST(CodePage, ReadFromTheWorkstationSettings)
{
    TestEnv env{TestEnv::Options{false, false, false}};
    // The order matters: the second text has no AnsiCodePage and is loaded while cp858 is in
    // force, so it shows that a missing entry sets cp1252 and doesn't keep the earlier value.
    for (const auto& [text, expected] : {std::pair<const char*, const char*>{"[System]\nAnsiCodePage=cp858\n", "cp858"},
                                         {"[System]\nFormat=A\n", "cp1252"}}) {
        SCOPED_TRACE(text);
        // The settings folder may not exist yet, and opening a file for writing doesn't create
        // folders.
        QDir().mkpath(QFileInfo(env.settingsPath()).path());
        QFile f(env.settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // Closing writes out the buffered text, which the load on the next line has to find on
        // disk.
        f.close();
        ASSERT_TRUE(sg_LoadWorkstationSettings());
        EXPECT_EQ(qor::xAnsiCodePage, expected);
    }
    qor::xAnsiCodePage = "cp1252";
}
