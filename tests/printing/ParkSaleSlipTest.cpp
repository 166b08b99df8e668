// Park-sale slips: the four layouts against their expected files under
// tests/printing/slips/ (UPDATE_GOLDEN=1 rewrites them), the barcode digits,
// and the reader, which finds a park sale by its number and type.
#include "DocPrintTestSupport.h"
#include "EscPos.h"
#include "SlipGolden.h"
#include "slips/SysPrtParkSale.h"

using namespace qor;

namespace {

// Callers give only the stem of the expected file: "park_sale_1" is compared with
// tests/printing/slips/park_sale_1.bin.
void expectGolden(const QString& name, const QByteArray& actual)
{
    tst_ExpectSlipGolden("tests/printing/slips/" + name + ".bin", actual);
}

// Counting these two bytes counts the slips in a job, because each slip ends with one cut.
const QByteArray kCut = QByteArray::fromHex("1b6d");
// Only the start of the barcode command. The checks append the twelve digits and a zero byte, so a
// match covers the digits and their end as well.
const QByteArray kBarcode = QByteArray::fromHex("1d6b02");

// The amounts agree with each other: 12 x 89.95 = 1079.40 and 2.5 x 62.04 = 155.10, together the
// total of 1234.50. The long texts overrun their columns so that the cutting shows, and only the
// second line has a link code. OpenDrawer is not set here, which the layout test relies on for its
// prints without a drawer pulse.
TParkSaleSlip sample()
{
    TParkSaleSlip s;
    s.COName = "Corvane Family Market (Pty) Ltd Holdings";   // cut to 28
    s.BRShortName = "RONDEBOSCH";
    s.CCYSymbol = "R";
    s.DocNo = "123";
    s.TranDate = "2026/03/14";
    s.TranTime = "10:15:42";
    s.Details = "Layby for Mrs Mkhize, collect on Friday";   // cut to 25
    s.Account = "D1001";
    s.Name = "Mkhize Hardware and Building Supplies (Pty) Ltd";
    s.TillNo = "03";
    s.TotalIncl = 1234.5;
    s.Barcode = true;
    s.Lines = {{"Cement 50kg General Purpose Portland Type II", "CEM50", "", 12, 89.95, 1079.4},
               {"Bolt M10 x 100mm zinc", "BOLT10", "BOLT10-BOX", 2.5, 62.04, 155.1}};
    return s;
}

TEST(ParkSaleSlip, LayoutsMatchTheirExpectedFiles)
{
    const TParkSaleSlip s = sample();
    const struct {
        const char* layout;
        const char* golden;
        // The number of slips in the layout. It also serves as the expected number of barcodes and
        // of drawer pulses, as each slip carries its own.
        int cuts;
    } cases[] = {{"1", "park_sale_1", 1}, {"2", "park_sale_2", 2}, {"3", "park_sale_3", 2}, {"4", "park_sale_4", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const QByteArray bytes = spss_Layout(s, c.layout);
        expectGolden(c.golden, bytes);
        EXPECT_EQ(bytes.count(kCut), c.cuts);
        // The zero byte is added as a one-byte array because a zero inside a string literal would
        // end the text there and drop out of the pattern.
        EXPECT_EQ(bytes.count(kBarcode + "610000000123" + QByteArray(1, '\0')), c.cuts);
        EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("1b50011b6d200d0a")));
        EXPECT_FALSE(bytes.contains(QByteArray::fromHex("1b70"))) << "a back-office print opens no drawer";
        // A copy, because the same sample serves the remaining layouts and must stay without the
        // drawer.
        TParkSaleSlip till = s;
        till.OpenDrawer = true;
        const QByteArray own = spss_Layout(till, c.layout);
        // The pattern joins the end of a slip to the pulse, so it proves the order and not just
        // the presence. Layouts 2 and 3 must match it twice, so one pulse at the end of the whole
        // job would fail.
        EXPECT_EQ(own.count(QByteArray::fromHex("1b50011b6d200d0a1b7031")), c.cuts) << "each slip pulses after its cut";
        EXPECT_TRUE(own.endsWith(QByteArray::fromHex("1b7031")));
    }
    // An unknown layout code gives no bytes at all and does not fall back to one of the four.
    EXPECT_TRUE(spss_Layout(s, "5").isEmpty());
    EXPECT_TRUE(spss_Layout(s, "").isEmpty());
}

// Calls the three slip builders directly instead of a whole layout, so a failure names the slip
// and the line that differ.
TEST(ParkSaleSlip, WhatTheLinesSay)
{
    TParkSaleSlip s = sample();
    const QByteArray header = spss_PrintParkHeader(s);
    const QByteArray list = spss_PrintItemList(s);
    const QByteArray details = spss_PrintItemDetails(s);
    const struct {
        const QByteArray* slip;
        // Padding and line end are part of the match. An amount after the currency symbol fills
        // ten characters, "1234.50" plus three blanks, and a quantity on the item list fills
        // eight, "12.00" plus three. The shop name cut to 28 keeps its last blank.
        const char* line;
    } cases[] = {
        {&header, "Corvane Family Market (Pty) \r\n"},
        {&header, "Park Date  : 2026/03/14  -  10:15:42\r\n"},
        {&header, "Reference  : Layby for Mrs Mkhize, col\r\n"},
        {&header, "Park Value : R 1234.50   \r\n"},
        {&header, "Mkhize Hardware and Building Supplies (\r\n"},
        {&list, "12.00   x Cement 50kg General Purpose \r\n"},   // 28 characters
        {&list, "2.50    x Bolt M10 x 100mm zinc\r\n"},
        {&list, "Park Value: R 1234.50   \r\n"},
        {&details, "Stock Code : CEM50\r\n"},        // no link code: the stock code
        {&details, "Stock Code : BOLT10-BOX\r\n"},   // the link code when there is one
        {&details, "12.00      x 89.95          1079.40     \r\n"},
        {&details, "2.50       x 62.04          155.10      \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Looks for each line anywhere in the slip, so the order of the lines is left to the
        // expected files. A failure prints the slip as a readable dump.
        EXPECT_TRUE(c.slip->contains(c.line)) << escpos::Dump(*c.slip).join('\n').toStdString();
    }
}

// The text is "61" followed by the trimmed number, filled up with zeros on the left to ten digits:
// "123" becomes 0000000123 and so 610000000123. The result is twelve characters for a short, a
// long and an empty number alike.
TEST(ParkSaleSlip, BarcodeDigits)
{
    const struct {
        const char* docNo;
        const char* digits;
    } cases[] = {{"123", "610000000123"},
                 {"  4567  ", "610000004567"},
                 {"12345678901234", "611234567890"},   // the first ten characters
                 {"0000000001", "610000000001"},
                 {"", "610000000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.docNo);
        EXPECT_EQ(spss_BarcodeText(c.docNo), c.digits);
    }
}

TEST(ParkSaleSlip, TheBarcodeIsLeftOutWithoutTheUserParameterOrDigits)
{
    TParkSaleSlip with = sample();
    TParkSaleSlip without = with;
    without.Barcode = false;
    // The whole barcode block, with the bytes that go before and after the command. Removing only
    // the command would leave those bytes in the expected slip and the comparison would fail.
    const QByteArray block = QByteArray::fromHex("1b401d68501d77031b6101") + kBarcode + "610000000123" +
                             QByteArray(1, '\0') + QByteArray::fromHex("1b6100");
    for (const char* layout : {"1", "2", "3", "4"}) {
        SCOPED_TRACE(layout);
        QByteArray expected = spss_Layout(with, layout);
        // Replaces every occurrence, so both slips of layouts 2 and 3 lose their block. If the
        // block were built differently nothing would be removed, and the comparison below would
        // fail.
        expected.replace(block, QByteArray());
        EXPECT_EQ(spss_Layout(without, layout), expected);   // the rest of the ending unchanged
    }
    // A park number with letters makes no EAN-13: the printer would print the
    // command's remainder as text.
    with.DocNo = "P-123";
    // Barcode is still true in this sample, so only the letters in the number can have kept the
    // command out.
    EXPECT_FALSE(spss_Layout(with, "1").contains(kBarcode));
}

// The title, one rule and the end line are matched as one unbroken piece, so a stray blank line or
// a second rule between them would fail.
TEST(ParkSaleSlip, NoItemLinesGoesStraightToTheEnd)
{
    TParkSaleSlip s = sample();
    s.Lines.clear();
    const QByteArray bytes = spss_Layout(s, "4");
    const QByteArray rule = QByteArray(39, '-') + "\r\n";
    EXPECT_TRUE(bytes.contains("        I T E M   D E T A I L S        \r\n" + rule +
                               "     * END OF PARK ITEM DETAILS *     \r\n"))
        << escpos::Dump(bytes).join('\n').toStdString();
}

class ParkSalePrint : public DocPrintFixture {
protected:
    void SetUp() override
    {
        DocPrintFixture::SetUp();
        xBRShortName = "RONDEBOSCH";
        xCCYSymbol = "R";
        env.company->exec(
            "INSERT INTO POSParkHeader (CO, Branch, TxTp, TillNo, DocNo, Account, Name, TranDate, TranTime, Details,"
            " TotalIncl, Status) VALUES"
            " ('01', 'B01', 'POSPRK', '03', '123', 'D1001', 'Mkhize Hardware', '2026/03/14', '10:15:42', 'Layby', 150, 'A'),"
            " ('01', 'B01', 'POSPRQ', '04', '123', 'CASH', 'Quote of the same number', '2026/03/13', '09:00:00', '', 9, 'A'),"
            " ('01', 'B02', 'POSPRK', '05', '123', 'OTHER', 'Other branch', '2026/03/14', '11:00:00', '', 7, 'A');"
            "INSERT INTO POSParkDetails (CO, Branch, TxTp, DocNo, LineNo, StockCode, LinkCode, Description1, Quantity,"
            " Price, LineTotalIncl) VALUES"
            " ('01', 'B01', 'POSPRK', '123', 2, 'BOLT10', '', 'Bolts', 2, 50, 100),"
            " ('01', 'B01', 'POSPRK', '123', 1, 'CEM50', '', 'Cement', 1, 50, 50),"
            " ('01', 'B01', 'POSPRQ', '123', 1, 'QUOTED', '', 'Quoted item', 1, 9, 9)");
    }
    void TearDown() override
    {
        // The tests pass the number and type to spss_PrintParkSale through these two variables, so
        // they are emptied to keep one test's choice from reaching the next.
        spssDocNo.clear();
        spssTxTp.clear();
        DocPrintFixture::TearDown();
    }
};

TEST_F(ParkSalePrint, ReadsTheSaleByNumberAndType)
{
    // User parameter 26 decides about the barcode: "Y" prints it here, and "N" further down leaves
    // it out.
    param("USER", 26, "Y");
    spssDocNo = "123";
    spssTxTp = "POSPRK";
    spss_PrintParkSale("3");
    ASSERT_EQ(capture.Jobs.size(), 1);
    const QByteArray job = capture.Jobs[0].Data;
    EXPECT_EQ(capture.Jobs[0].Printer, "SLIPS");
    EXPECT_TRUE(job.contains("Account    : D1001\r\n"));
    EXPECT_TRUE(job.contains("Till No.   : 03\r\n"));
    EXPECT_TRUE(job.contains("Park Value : R 150.00    \r\n"));
    EXPECT_TRUE(job.contains("Corvane Family Market\r\nRONDEBOSCH\r\n"));
    EXPECT_FALSE(job.contains("Quoted item"));
    EXPECT_FALSE(job.contains("Other branch"));
    EXPECT_LT(job.indexOf("Cement"), job.indexOf("Bolts"));   // in line order
    // Layout 3 consists of two slips, hence two barcodes in the one job.
    EXPECT_EQ(job.count(kBarcode + "610000000123"), 2);
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);

    spssTxTp = "POSPRQ";
    // Removes the "Y" from above, so that the "N" is the only value left for the parameter.
    xParameters.clear();
    param("USER", 26, "N");
    spss_PrintParkSale("1");
    // The first job stays in the capture, so the quote is the second one, at index 1.
    ASSERT_EQ(capture.Jobs.size(), 2);
    EXPECT_TRUE(capture.Jobs[1].Data.contains("Quote of the same number"));
    EXPECT_FALSE(capture.Jobs[1].Data.contains(kBarcode));
}

TEST_F(ParkSalePrint, AMissingSaleOrLayoutPrintsNothing)
{
    const struct {
        const char* docNo;
        const char* txTp;
        const char* layout;
        const char* error;   // shown error number, empty for none
    } cases[] = {{"", "POSPRK", "4", "100132"},     // an empty list's blank number
                 {"999", "POSPRK", "1", "100132"},
                 {"123", "POSCSH", "1", "100132"},  // the number under another type
                 {"123", "POSPRK", "9", ""}};       // a layout that does not exist
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.docNo) + "/" + c.txTp + "/" + c.layout);
        // Emptied for each case so that the counts below are its own. The captured jobs are not
        // emptied, as none may appear in the whole test.
        env.dialogs.shown.clear();
        spssDocNo = c.docNo;
        spssTxTp = c.txTp;
        spss_PrintParkSale(c.layout);
        EXPECT_EQ(capture.Jobs.size(), 0);
        // The last case finds its sale, but layout "9" yields no bytes, so there is neither a job
        // nor a message.
        if (*c.error) {
            ASSERT_EQ(env.dialogs.count("ERROR"), 1);
            EXPECT_EQ(env.dialogs.last().field("xErrorNo"), c.error);
            EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rSYSTEM ERROR : Park Sale Header Data NOT FOUND");
        } else {
            EXPECT_EQ(env.dialogs.count("ERROR"), 0);
        }
    }
}

} // namespace
