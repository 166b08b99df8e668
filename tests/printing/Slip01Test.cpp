// The till slip SLIP1: each case's bytes against its expected file under
// tests/printing/slips/ (UPDATE_GOLDEN=1 rewrites them), and the failures
// that must print nothing.
#include "EscPos.h"
#include "SlipGolden.h"
#include "SlipTestSupport.h"
#include "TestSession.h"
#include "SysCodePage.h"
#include "SysFuncGlobal.h"
#include "SysPrtSlipForms.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "platform/Platform.h"
#include "platform/RawPrinter.h"
#include "slips/SysPrtSlip01.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

using namespace qor;

namespace {

using namespace slipfix;

// Builds sale documents as plain rows, prints them as SLIP1 into a capturing printer and compares
// the bytes. The row helpers give complete rows with neutral values, and each entry of k_cases
// changes them through a TSlipFixture. The fixture's load turns the result into the two queries
// the slip reads and sets the print globals; a second route stores the same rows in the document
// tables and reads them with prt_ReadDocument, and both must match the same expected files. Clock,
// business date and company data are fixed in SetUp, because a change in them could change the
// bytes. The last two tests call the text rules and the layout directly.
TSlipRow headerRow()
{
    TSlipRow h;
    const char* texts[][2] = {
        {"Branch", "B01"}, {"Account", "CASH"}, {"Name", "Cash Customer"}, {"DocNo", "3012345"},
        {"TranDate", "2026/03/14"}, {"TranTime", "10:15:42"}, {"TillNo", "03"}, {"TxTp", "POSCSH"},
        {"Salesrep", ""}, {"Supervisor", ""}, {"Reference", ""}, {"VATNumber", ""}, {"BaseType", ""},
        {"BaseRef", ""}, {"LicenseNo", ""}, {"LicenseExpDate", ""}, {"UField3", ""}, {"UField4", ""},
        {"Notes", ""}, {"DeliveryAddress1", ""}, {"DeliveryAddress2", ""}, {"DeliveryAddress3", ""},
        {"DeliveryAddress4", ""}, {"Status", ""},
    };
    for (const auto& t : texts)
        h.append({t[0], QString::fromUtf8(t[1])});
    // The amounts are added as the decimal 0.0 and the points below as the whole number 0, so a
    // value has its type from the start even when a case never sets it.
    for (const char* a : {"TotalExcl", "TotalVAT", "TotalIncl", "RoundingUp", "RoundingDown", "Tendered",
                          "TenderChange", "Cash", "Cheques", "CreditCards", "Vouchers", "Transfers", "Wallets",
                          "TenderAmount1", "TenderAmount2", "TenderAmount3", "TenderAmount4", "MANTotal", "MANVAT",
                          "FinalTotal"})
        h.append({a, 0.0});
    h.append({"LoyaltyPnts", 0});
    return h;
}

// The line total is plain quantity times price, so 2 x 16.99 gives 33.98. A case with a discount
// must set LineTotalIncl itself, as nothing is deducted here. BasePrice starts equal to the price,
// which means no saving.
TSlipRow lineRow(const QString& code, const QString& description, double qty, double price)
{
    TSlipRow l;
    const QString texts[][2] = {
        {"PromotionType", ""}, {"StockCode", code}, {"LinkCode", ""}, {"StockType", "S"},
        {"Description1", description}, {"DiscountType", ""}, {"PackSize", "EA"}, {"Barcode", ""},
        {"FreeLineInd", "N"}, {"Promotion", "N"}, {"PromotionCode", ""}, {"Status", ""}, {"Text1", ""}, {"Text2", ""},
        {"KitPrint", "1"},
    };
    for (const auto& t : texts)
        l.append({t[0], t[1]});
    l.append({"Quantity", qty});
    l.append({"Price", price});
    l.append({"LineTotalIncl", qty * price});
    l.append({"BasePrice", price});
    for (const char* a : {"DiscountValue", "LineDiscount", "Weight", "MANQty", "MANPrice", "MANDiscount", "MANTotal",
                          "MANVAT", "SplitPriceExcl", "SplitPriceIncl", "QtyDecimal"})
        l.append({a, 0.0});
    l.append({"NoOfBox", 0});
    l.append({"SplitUnits", 0});
    return l;
}

// The time is 23 seconds after the TranTime of headerRow, so the moment of printing and the moment
// of the sale can be told apart on a slip.
class FixedClock : public plat::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 14), QTime(10, 16, 5)); }
};

// Holds all that one case may vary: the two kinds of rows, the parameters and the print globals.
// Nothing takes effect until load hands it over.
struct TSlipFixture {
    TSlipRow header = headerRow();
    QList<TSlipRow> lines;
    QList<TParameter> params;
    int reprint = 0;
    QString message;

    void param(const QString& code, int no, const QString& value) { params.append({code, no, QString(), value}); }
    // The tax is taken out of the inclusive amount at 15/115 and rounded to cents, and the
    // exclusive amount is what is left, so the two add up again. For 76.50 this gives 9.98 and
    // 66.52.
    void totals(double incl)
    {
        set(header, "TotalIncl", incl);
        set(header, "TotalVAT", std::round(incl * 15 / 115 * 100) / 100);
        set(header, "TotalExcl", incl - std::round(incl * 15 / 115 * 100) / 100);
    }
    // Cash is the part that stays in the till: 100 tendered less 23.50 change is 76.50.
    void cash(double tendered, double change)
    {
        set(header, "Tendered", tendered);
        set(header, "TenderChange", change);
        set(header, "Cash", tendered - change);
    }
};

// The name serves both as the trace in a failure and as the name of the expected file. The
// function receives a newly made fixture.
struct TSlipCase {
    const char* name;
    std::function<void(TSlipFixture&)> build;
};

// The basic sale on which several cases build. Bread is 2 x 16.99 = 33.98; milk is 1.5 x 31.50 =
// 47.25 less 10 percent, 4.73, which leaves 42.52. Together they make the total of 76.50, so a
// change to one line has to be carried through to the totals.
void cashSale(TSlipFixture& f)
{
    f.lines << lineRow("1001", "White Bread 700g", 2, 16.99);
    // The accented letter makes the slip convert its text to the code page cp1252 that SetUp
    // chooses.
    TSlipRow milk = lineRow("1002", QString::fromUtf8("Crème Milk 2L"), 1.5, 31.5);
    set(milk, "BasePrice", 35.0);
    set(milk, "DiscountType", "P");
    set(milk, "DiscountValue", 10.0);
    set(milk, "LineDiscount", 4.73);
    set(milk, "LineTotalIncl", 42.52);
    set(milk, "Barcode", "6001234567890");
    set(milk, "Weight", 3.1);
    f.lines << milk;
    f.totals(76.50);
    f.cash(100, 23.50);
}

// Two tests walk through this table, one with prepared queries and one with stored documents. A
// case that is added or renamed needs an expected file of the same name.
const TSlipCase k_cases[] = {
    {"cash_sale", [](TSlipFixture& f) { cashSale(f); f.param("USER", 123, "Y"); }},
    {"cash_sale_reprint", [](TSlipFixture& f) { cashSale(f); f.reprint = 1; }},
    {"cash_return",
     [](TSlipFixture& f) {
         set(f.header, "TxTp", "POSCSR");
         f.lines << lineRow("1001", "White Bread 700g", 1, 16.99);
         // The deposit line has a stock type of its own and counts in the total: 16.99 + 12.00 =
         // 28.99.
         TSlipRow empty = lineRow("E20", "Crate Deposit", 1, 12.0);
         set(empty, "StockType", "E");
         f.lines << empty;
         f.totals(28.99);
     }},
    {"account_sale",
     [](TSlipFixture& f) {
         // The long name, the long notes and the empty second address line between two filled ones
         // bring the handling of long and missing text into the expected bytes.
         for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
                  {"TxTp", "POSASL"}, {"Account", "D1001"}, {"Name", "Mbeki Builders (Pty) Ltd and Sons Hardware"},
                  {"Salesrep", "R7"}, {"Supervisor", "SUP1 "}, {"Reference", "PO 7781"}, {"VATNumber", "4410112233"},
                  {"BaseType", "DEBSOR"}, {"BaseRef", "SO1200"}, {"LicenseNo", "LIC-99"}, {"LicenseExpDate", "2027/01/31"},
                  {"Notes", "Deliver after 14:00, ring the bell twice at the side gate please"},
                  {"DeliveryAddress1", "12 Long Street"}, {"DeliveryAddress2", ""}, {"DeliveryAddress3", "Cape Town"}})
             set(f.header, k, QString::fromUtf8(v));
         TSlipRow drill = lineRow("D200", "Hammer Drill 750W Professional with Case and Bits", 1, 1499);
         set(drill, "NoOfBox", 2);
         f.lines << drill;
         // The discount is a value per unit: 4 x 25 = 100 less 4 x 2.50 = 10 leaves 90. With the
         // drill at 1499 and the free gloves at 0 this gives the 1589 set below.
         TSlipRow cable = lineRow("C10", "Cable Ties 100", 4, 25);
         set(cable, "DiscountType", "V");
         set(cable, "DiscountValue", 2.5);
         set(cable, "LineDiscount", 10.0);
         set(cable, "LineTotalIncl", 90.0);
         set(cable, "Promotion", "Y");
         set(cable, "PromotionType", "V");
         set(cable, "PromotionCode", "VAR10");
         f.lines << cable;
         TSlipRow free = lineRow("C11", "Free Gloves", 1, 0);
         set(free, "FreeLineInd", "Y");
         f.lines << free;
         f.totals(1589);
         f.param("TIL", 15, "N");
     }},
    {"combos_kit",
     [](TSlipFixture& f) {
         // The parts of a combo have no price of their own. Text1 holds the combo number that ties
         // them together, and the split price of 100, or 86.96 without tax, is repeated on each
         // part.
         const auto combo = [&](const char* no, const char* code, const char* desc, double qty, int units) {
             TSlipRow l = lineRow(code, desc, qty, 0);
             set(l, "PromotionType", "G");
             set(l, "Text1", no);
             set(l, "Text2", QString("Braai Pack ") + no);
             set(l, "SplitUnits", units);
             set(l, "SplitPriceExcl", 86.96);
             set(l, "SplitPriceIncl", 100.0);
             return l;
         };
         // The last C1 line stands after a C2 line and repeats an item already sold, so the lines
         // of one combo are neither next to each other nor unique.
         f.lines << combo("C1", "W1", "Boerewors 1kg", 1, 2) << combo("C1", "C2", "Charcoal 4kg", 1, 1)
                 << combo("C2", "R9", "Rolls 6", 2, 1) << combo("C1", "W1", "Boerewors 1kg", 1, 2);
         TSlipRow kit = lineRow("K1", "Tool Kit", 2, 250);
         set(kit, "StockType", "K");
         f.lines << kit;
         TSlipRow kit2 = lineRow("K2", "Paint Kit", 1, 180);
         set(kit2, "StockType", "K");
         f.lines << kit2;
         f.totals(1010);
     }},
    {"status_w",
     [](TSlipFixture& f) {
         // The MAN values differ from the ordinary ones, so the bytes show which set was printed:
         // 3 x 12.50 = 37.50 against 2 x 16.99 = 33.98 on the first line, and 80.00 against 76.50
         // in the totals.
         cashSale(f);
         set(f.header, "Status", "W");
         set(f.header, "MANTotal", 80.0);
         set(f.header, "MANVAT", 10.43);
         set(f.header, "FinalTotal", 80.0);
         set(f.header, "RoundingDown", 0.02);
         set(f.lines[0], "Status", "W");
         set(f.lines[0], "MANQty", 3.0);
         set(f.lines[0], "MANPrice", 12.5);
         set(f.lines[0], "MANTotal", 37.5);
     }},
    {"rounding_down",
     [](TSlipFixture& f) {
         // The price of 100.03 is brought down by 0.03 to the 100 that is paid, so there is no
         // change.
         f.lines << lineRow("1005", "Coffee 250g", 1, 100.03);
         f.totals(100.03);
         set(f.header, "RoundingDown", 0.03);
         f.cash(100, 0);
     }},
    {"charity",
     [](TSlipFixture& f) {
         // The opposite of the case before: 99.95 is brought up by 0.05 to 100, with the CO
         // parameter switched on for it.
         f.lines << lineRow("1005", "Coffee 250g", 1, 99.95);
         f.totals(99.95);
         set(f.header, "RoundingUp", 0.05);
         f.cash(100, 0);
         f.param("CO", 2, "Y");
     }},
    {"member_points",
     [](TSlipFixture& f) {
         // Member 42 has point entries in the table that SetUp fills. The && in the message stands
         // for the points of this sale, here 76.
         cashSale(f);
         set(f.header, "UField4", "VIP-MemberNo-42-CardNo-900042");
         set(f.header, "LoyaltyPnts", 76);
         f.param("CO", 73, "Y");
         f.param("VIP", 1, "Smart Shopper");
         f.param("VIP", 5, " Well done! && points are yours ");
     }},
    {"non_member",
     [](TSlipFixture& f) {
         // The same 76 points as above but no member code in UField4, so the text for lost points
         // is used instead.
         cashSale(f);
         set(f.header, "LoyaltyPnts", 76);
         f.param("CO", 73, "Y");
         f.param("VIP", 1, "Smart Shopper");
         f.param("VIP", 6, "You missed && points today.");
     }},
    {"no_lines", [](TSlipFixture& f) { f.totals(0); }},
    {"rewards",
     [](TSlipFixture& f) {
         cashSale(f);
         set(f.header, "UField4", "LUMORA-REWARDS");
         set(f.header, "UField3", "Balance:R 120.50#brThank you for shopping#brDouble points on Fridays");
         f.param("CO", 93, "Y ");
         // The only case in the table with a message text; the others leave xPrtMessageText empty.
         f.message = "Goods remain our property until paid";
     }},
};

// Both tests that walk through the cases build the path here, which is what makes them compare
// against the same file.
QString goldenPath(const QString& name)
{
    return "tests/printing/slips/" + name + ".bin";
}

// The listing of both, line by line, marking the lines that differ.
QImage testLogo()
{
    // The logo is drawn in code, so the test needs no picture file. Its width of 88 fills 11 whole
    // bytes of 8 dots, while its height of 44 is no multiple of 8.
    QImage img(88, 44, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.fillRect(QRect(8, 8, 72, 28), Qt::white);
    p.fillRect(QRect(20, 16, 48, 12), Qt::black);
    return img;
}

class Slip01Test : public ::testing::Test {
protected:
    TestEnv env;
    FixedClock clock;
    // Carries the transaction type of the current case to the insert helper, because detail rows
    // need it and lineRow does not supply one.
    QString f_txTp;
    plat::CaptureRawPrinter capture;

    void SetUp() override
    {
        // The platform is handed the addresses of members of this fixture, so TearDown has to take
        // them back before the members are destroyed.
        plat::SetClock(&clock);
        plat::SetRawPrinter(&capture);
        env.common->pinBusinessDate("2026/03/14");
        // Stock is kept under branch B00 while the sale belongs to B01. Kit K1 is stored in both,
        // with KitPrint 2 in B00 and 1 in B01. A line with "1" prints no breakdown, so reading the
        // wrong branch would show up in the slip.
        testSetSession({.co = "01", .branch = "B01", .computer = "TILL03", .shSTK = "B00"});
        xSuite = "CORVANE";
        xDefAccount = "CASH";
        xCORegNo = "2001/012345/07";
        xCOVatNo = "4000111222";
        xCCYSymbol = "R";
        xCOName = "Corvane Family Market";
        xBRBusAddress1 = "Shop 4, Main Road Centre";
        xBRBusAddress2 = "Rondebosch";
        // With the third address line and the fax number empty, the expected files also fix how
        // the slip deals with gaps in the company data.
        xBRBusAddress3.clear();
        xBRBusAddress4 = "7700";
        xBRTel = "021 555 0101";
        xBRFax.clear();
        xBREmail = "rondebosch@example.test";
        xDefaultPrinter = "SLIPS";
        xAnsiCodePage = "cp1252";
        xPrtRePrintMark = 0;
        xPrtMessageText.clear();
        auto& db = *env.company;
        // The first description is stored with trailing blanks, as are the till and sales rep
        // names below, so the expected bytes settle what becomes of them.
        env.common->exec("INSERT INTO vcSysTxTp (Suite, TxTp, TxTpDesc) VALUES ('CORVANE','POSCSH','Cash Sale   '),"
                         " ('CORVANE','POSCSR','Cash Return'), ('CORVANE','POSASL','Account Sale'),"
                         " ('CORVANE','POSART','Account Return')");
        db.exec("INSERT INTO POSTillMaster (CO, Branch, TillNo, Name) VALUES ('01','B01','03','Thandi M ')");
        db.exec("INSERT INTO SYSSalesReps (CO, Branch, RepCode, RepName) VALUES ('01','B01','R7','Pieter ')");
        // Stock masters of the shared-stock branch B00.
        db.exec("INSERT INTO STKMaster (CO, Branch, StockCode, LinkCode, Description1, KitPrint, SerialTrack) VALUES"
                " ('01','B00','D200','','Hammer Drill','1','Y'),"
                " ('01','B00','K1','','Tool Kit','2','N'), ('01','B00','K2','','Paint Kit','2','N'),"
                " ('01','B00','S1','','Screwdriver','1','N'), ('01','B00','S2','','Pliers','1','N'),"
                " ('01','B00','P1','','Roller','1','N'), ('01','B00','P2','','Brush 50mm','1','N'),"
                " ('01','B01','K1','','Tool Kit','1','N')");
        // K1 has one part marked to print its price and one not, while K2 has none marked, so both
        // settings of KitPrintPrice appear in the combos_kit case.
        db.exec("INSERT INTO STKKitMaster (CO, Branch, StockCode, KitStockCode, KitLinkCode, KitQty, KitPriceIncl,"
                " KitPrintPrice) VALUES ('01','B00','K1','S1','',1,45.5,'Y'), ('01','B00','K1','S2','',2,30,'N'),"
                " ('01','B00','K2','P1','',1,60,'N'), ('01','B00','K2','P2','',3,40,'N')");
        // The first two serial numbers belong to the document of the test cases and HD-0009 to
        // another one. A look-up that ignored the document number would bring the third onto the
        // account sale's slip.
        db.exec("INSERT INTO STKSerialMst (CO, Branch, StockCode, LinkCode, SerialNo, DEBAccount, DEBDocNo, DocTxTp)"
                " VALUES ('01','B00','D200','','HD-0001','D1001','3012345','POSASL'),"
                " ('01','B00','D200','','HD-0002','D1001','3012345','POSASL'),"
                " ('01','B00','D200','','HD-0009','D1001','3099999','POSASL')");
        db.exec("INSERT INTO POSVIPTxan (CO, VIPNo, DrCr, Points) VALUES ('01', 42, 'D', 500), ('01', 42, 'C', 120)");
        db.exec("INSERT INTO POSVIPProgress (SeqNo, Description, Level, MaxLevel) VALUES (1,'Silver',0,999)");
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        testLogo().save(&buf, "PNG");
        // The picture is written as hex text inside the statement and turned back into bytes by
        // the server.
        db.exec("INSERT INTO SysRepImages (CO, ImageCode, ImageData) VALUES ('01','RAWIMAGE', decode('" +
                QString::fromLatin1(png.toHex()) + "','hex'))");
    }
    void TearDown() override
    {
        // The clock and the printer live in this fixture, so the platform must not keep their
        // addresses once the test is over.
        plat::SetClock(nullptr);
        plat::SetRawPrinter(nullptr);
        xParameters.clear();
        xPrtRePrintMark = 0;
        xPrtMessageText.clear();
    }

    // Opens the header and line data sets as the document reader leaves them.
    void load(const TSlipFixture& f)
    {
        xParameters = f.params;
        xPrtRePrintMark = f.reprint;
        xPrtMessageText = f.message;
        // The slip takes the document from these two shared queries, vQuery1 for the header and
        // vQuery2 for the lines. Each is closed before its statement is replaced, so rows of the
        // case before do not stay open.
        TQuery& h = qData->vQuery1;
        h.Close();
        h.SQL = selectOf({f.header}, f.header);
        h.Open();
        TQuery& l = qData->vQuery2;
        l.Close();
        // The sample row supplies the column names, which are needed even when a case has no lines
        // at all, as in no_lines.
        l.SQL = selectOf(f.lines, lineRow("X", "X", 0, 0));
        l.Open();
    }
};

} // namespace

TEST_F(Slip01Test, SlipsMatchTheirExpectedBytes)
{
    for (const TSlipCase& c : k_cases) {
        SCOPED_TRACE(c.name);
        TSlipFixture f;
        c.build(f);
        load(f);
        capture.Jobs.clear();
        // The dialogs add up over all cases of the loop, so the count is compared with the one
        // taken just before printing.
        const int errorsBefore = env.dialogs.count("ERROR");
        ASSERT_TRUE(prt_PrintSlipForm("SLIP1"));
        EXPECT_EQ(env.dialogs.count("ERROR"), errorsBefore);
        ASSERT_EQ(capture.Jobs.size(), 1);
        EXPECT_EQ(capture.Jobs[0].Printer, "SLIPS");
        const QByteArray actual = capture.Jobs[0].Data;
        tst_ExpectSlipGolden(goldenPath(c.name), actual);
    }
}

TEST_F(Slip01Test, TheDocumentReaderGivesTheSameSlips)
{
    // The same documents stored in DOCHeader and DOCDetails, read by the
    // document reader's queries, print the expected bytes too.
    const auto insert = [&](const QString& table, const TSlipRow& row, int lineNo) {
        QStringList cols{"CO"}, values{"'01'"};
        for (const auto& p : row) {
            // KitPrint and QtyDecimal exist in the prepared rows only, because load bypasses the
            // stock tables.
            if (p.first == QLatin1String("KitPrint") || p.first == QLatin1String("QtyDecimal"))
                continue;   // the stock item's, joined by the reader
            cols << p.first;
            values << literal(p.second);
        }
        // A header row already holds its branch, type and number. A detail row does not, so the
        // key that ties it to the header is added here, with a line number counted from 1.
        if (table == QLatin1String("DOCDetails")) {
            cols << "Branch" << "TxTp" << "DocNo" << "LineNo";
            values << "'B01'" << sql_Quote(f_txTp) << "'3012345'" << QString::number(lineNo);
        }
        env.company->exec("INSERT INTO " + table + " (" + cols.join(", ") + ") VALUES (" + values.join(", ") + ")");
    };
    for (const TSlipCase& c : k_cases) {
        SCOPED_TRACE(c.name);
        TSlipFixture f;
        c.build(f);
        // All cases use the document number 3012345, so the rows of the previous case have to go
        // before the next one is stored.
        env.company->exec("DELETE FROM DOCHeader");
        env.company->exec("DELETE FROM DOCDetails");
        for (const auto& p : f.header)
            if (p.first == QLatin1String("TxTp"))
                f_txTp = p.second.toString();
        insert("DOCHeader", f.header, 0);
        int lineNo = 0;
        for (const TSlipRow& l : f.lines)
            insert("DOCDetails", l, ++lineNo);
        load(f);   // parameters and print-control values
        // This has to follow load, which also fills the two queries from the prepared rows. The
        // reader then replaces them with what it finds in the tables, and that is what gets
        // printed.
        ASSERT_TRUE(prt_ReadDocument("B01", f_txTp, "3012345"));
        capture.Jobs.clear();
        ASSERT_TRUE(prt_PrintSlipForm("SLIP1"));
        ASSERT_EQ(capture.Jobs.size(), 1);
        tst_ExpectSameAsGolden(goldenPath(c.name), capture.Jobs[0].Data, tst_SlipDiff);
    }
    EXPECT_FALSE(prt_ReadDocument("B01", "POSCSH", "no such"));
}

TEST_F(Slip01Test, ReprintKeepsDigitsButNoBarcodeGraphicAndNoDrawerKick)
{
    TSlipFixture f;
    cashSale(f);
    // The same sale is printed as an original and as a reprint. The bar code graphic is expected
    // only with mark 0 and the word Reprint only with mark 1, while the digits below the code
    // appear on both.
    for (int mark : {0, 1}) {
        SCOPED_TRACE(mark);
        f.reprint = mark;
        load(f);
        capture.Jobs.clear();
        ASSERT_TRUE(sps1_PrintSlip());
        const QByteArray job = capture.Jobs.value(0).Data;
        // The length is given because the text is taken as raw bytes: 3 command bytes and 12
        // digits make 15, followed by a zero byte. The literal is split after \x02, since a hex
        // escape would otherwise swallow the digits that follow it.
        EXPECT_EQ(job.contains(QByteArray("\x1d\x6b\x02" "600003012345", 15) + QByteArray(1, '\0')), mark == 0);
        EXPECT_TRUE(job.contains("600003012345\r\n"));
        EXPECT_FALSE(job.contains(QByteArray::fromHex("1b70"))) << "a print of the back office";
        EXPECT_EQ(job.contains("- Reprint"), mark == 1);
    }
}

TEST_F(Slip01Test, FailuresPrintNothingAndSayItOnce)
{
    // The arrange function also receives the capturing printer, so a case can make the device fail
    // as well as spoil the document.
    struct FailCase {
        const char* name;
        std::function<void(TSlipFixture&, plat::CaptureRawPrinter&)> arrange;
        const char* message;   // part of the one error shown
    };
    const FailCase cases[] = {
        {"printer refuses the job", [](TSlipFixture& f, plat::CaptureRawPrinter& c) { cashSale(f); c.FailWith = "paper out"; },
         "Slip printer SLIPS : paper out"},
        {"member number is no whole number",
         [](TSlipFixture& f, plat::CaptureRawPrinter&) {
             cashSale(f);
             set(f.header, "UField4", "VIP-MemberNo-4X2-CardNo-1");
             f.param("CO", 73, "Y");
         },
         "4X2"},
        {"a look-up that raises (logo table gone)",
         [](TSlipFixture& f, plat::CaptureRawPrinter&) {
             cashSale(f);
             // Set as in cash_sale, so that the slip goes to look for its logo and meets the
             // renamed table.
             f.param("USER", 123, "Y");
         },
         "SysRepImages"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSlipFixture f;
        capture.Jobs.clear();
        // Without this reset the "paper out" of the first case would hide the failures that the
        // later ones are meant to cause.
        capture.FailWith.clear();
        c.arrange(f, capture);
        // The case is picked by the word "logo" in its name, here and again at the end of the loop
        // where the table gets its name back. A new name for that case has to keep the word.
        if (std::string(c.name).find("logo") != std::string::npos)
            env.company->exec("ALTER TABLE SysRepImages RENAME TO SysRepImagesGone");
        load(f);
        // Cleared after load, so that the dialogs counted below come from printing alone.
        env.dialogs.shown.clear();
        EXPECT_FALSE(sps1_PrintSlip());
        EXPECT_TRUE(capture.Jobs.isEmpty());
        ASSERT_GE(env.dialogs.count("ERROR"), 1);
        EXPECT_TRUE(env.dialogs.last().field("xMessage").contains(QString::fromLatin1(c.message)))
            << env.dialogs.last().field("xMessage").toStdString();
        if (std::string(c.name).find("logo") != std::string::npos)
            env.company->exec("ALTER TABLE SysRepImagesGone RENAME TO SysRepImages");
    }
    // The channel failure is shown exactly once.
    TSlipFixture f;
    cashSale(f);
    load(f);
    capture.FailWith = "paper out";
    env.dialogs.shown.clear();
    // Printed through the general entry this time, not through sps1_PrintSlip, to make sure that
    // the outer layer does not report the same failure a second time.
    EXPECT_FALSE(prt_PrintSlipForm("SLIP1"));
    EXPECT_EQ(env.dialogs.shown.size(), 1);
}

TEST_F(Slip01Test, FailedStockLookupIsShownAndTheSlipGoesOn)
{
    TSlipFixture f;
    f.lines << lineRow("K1", "Tool Kit", 1, 250);
    set(f.lines[0], "StockType", "K");
    load(f);
    // Renaming the column makes the stock look-up fail while the table itself stays. K1 has
    // KitPrint 2 there, which would give a breakdown; the line's own "1" is used instead.
    env.company->exec("ALTER TABLE STKMaster RENAME COLUMN KitPrint TO KitPrintGone");
    ASSERT_TRUE(sps1_PrintSlip());
    EXPECT_GE(env.dialogs.count("ERROR"), 1);
    ASSERT_EQ(capture.Jobs.size(), 1);
    EXPECT_FALSE(capture.Jobs[0].Data.contains("KIT ITEM BREAKDOWN"));   // printed with KitPrint "1"
}

TEST(Slip01Rules, MemberCodePointsAndBarcodeText)
{
    struct MemberCase {
        const char* code;
        const char* flag;
        const char* number;
    };
    // The number runs from "-MemberNo-" to the next dash or, as in the second row, to the end of
    // the text.
    const MemberCase members[] = {
        {"VIP-MemberNo-42-CardNo-900042", "Y", "42"},
        {"VIP-MemberNo-1234567", "Y", "1234567"},
        {"VIP-CardNo-900042", "", ""},   // no "-MemberNo-": no member
    };
    for (const MemberCase& m : members) {
        SCOPED_TRACE(m.code);
        QString flag, number;
        sps1_SplitMemberCode(m.code, flag, number);
        EXPECT_EQ(flag, m.flag);
        EXPECT_EQ(number, m.number);
    }

    struct PointsCase {
        bool member;
        const char* earned;
        const char* lost;
        const char* message;
    };
    // A custom text is used only if it holds the && marker; an empty text or one without the
    // marker falls back to the standard sentence. The earned text serves members and the lost text
    // everyone else.
    const PointsCase points[] = {
        {true, "", "", "You Earned: 76 points on this Sale"},
        {false, "", "", "You have LOST: 76 points on this Sale."},
        {true, "  Yay && pts", "", "  Yay 76 pts"},          // leading blanks kept, the marker replaced whole
        {true, "No marker here", "", "You Earned: 76 points on this Sale"},
        {false, "", "Lost &&!", "Lost 76!"},
    };
    for (const PointsCase& p : points) {
        SCOPED_TRACE(p.message);
        EXPECT_EQ(sps1_PointsMessage(p.member, 76, p.earned, p.lost), p.message);
    }

    struct BarcodeCase {
        const char* docNo;
        const char* text;
    };
    // The code is "60" followed by ten places for the document number. A short number is filled
    // with zeros on the left, so 3012345 becomes 0003012345; a long one is trimmed and cut to its
    // first ten characters, and an empty one gives ten zeros.
    const BarcodeCase codes[] = {{"3012345", "600003012345"}, {" 12345678901234 ", "601234567890"}, {"", "600000000000"}};
    for (const BarcodeCase& b : codes)
        EXPECT_EQ(sps1_BarcodeText(b.docNo), b.text) << b.docNo;

    // A form is found whatever the case of its name and the blanks around it. An unknown name
    // gives a null pointer, and printing it returns false.
    EXPECT_NE(prt_FindSlipForm(" slip1 "), nullptr);
    EXPECT_EQ(prt_FindSlipForm("SLIP99"), nullptr);
    EXPECT_FALSE(prt_PrintSlipForm("SLIP99"));
}

TEST(Slip01Layout, LayoutRulesTable)
{
    // The layout alone: a struct in, bytes out, no database. The printer
    // texts are set at start-up.
    xPrtBoldOn = QByteArray::fromHex("1b4501");
    // fromHex skips the blanks, which are there only to set the printer commands apart.
    xPrtReverseBoldOn = QByteArray::fromHex("1d4201 1b4501");
    xPrtNormal = QByteArray::fromHex("1d4200 1b4500");
    // The smallest cash sale, with the account equal to DefAccount. That match is what suppresses
    // the notes, so the cases about notes change the account or the type.
    const auto base = [] {
        TSlip1 s;
        s.DefAccount = "CASH";
        s.Header.TxTp = "POSCSH";
        s.Header.Account = "CASH";
        s.Header.DocNo = "3012345";
        s.PrintDate = "2026/03/14";
        s.PrintTime = "10:16:05";
        s.OpenDrawer = true;   // as the till prints its own sale
        return s;
    };
    const auto line = [](double qty) {
        TSlip1Line l;
        l.Description1 = "Item";
        l.StockCode = "1";
        l.Quantity = qty;
        return l;
    };
    struct Case {
        const char* what;
        std::function<void(TSlip1&)> build;
        QByteArray present;   // must be in the slip (empty: nothing asked)
        QByteArray absent;    // must not be (empty: nothing asked)
    };
    // Bold on followed by reverse bold on. The second text ends with bold on as well, which is why
    // those bytes appear twice.
    const QByteArray rev = QByteArray::fromHex("1b4501 1d4201 1b4501");
    const Case cases[] = {
        {"quantity of 8 characters or more is not padded", [&](TSlip1& s) { s.Lines << line(1234567.5); },
         rev + "*1234568*" + QByteArray::fromHex("1d4200 1b4500") + " x ", {}},
        {"cash sale to the cash account: no notes",
         [](TSlip1& s) { s.Header.Notes = "Leave at door"; s.Header.DeliveryAddress1 = "1 Main Rd"; }, {}, "Notes :"},
        {"cash sale to another account: notes and closing rule",
         [](TSlip1& s) { s.Header.Account = "D1"; s.Header.Notes = "Leave at door"; },
         "Notes : Leave at door\r\n=======================================\r\n", {}},
        {"account sale without notes: no closing rule",
         [](TSlip1& s) { s.Header.TxTp = "POSASL"; s.Header.Account = "D1"; },
         "=======================================\r\n        SubTotal", "Notes :"},
        {"account sale: no drawer kick, still a last blank line", [](TSlip1& s) { s.Header.TxTp = "POSASL"; },
         QByteArray::fromHex("1b5001 1b6d 200d0a 200d0a"), "\x1bp1"},
        {"cash sale printed by the till: the kick's whole pulses after the cut",
         [](TSlip1&) {},
         QByteArray::fromHex("1b5001 1b6d 200d0a 1b70311b70 1b70301b70 1b701b32fa 1b7031 200d0a"), {}},
        {"cash sale printed by the back office: no kick", [](TSlip1& s) { s.OpenDrawer = false; },
         QByteArray::fromHex("1b5001 1b6d 200d0a 200d0a"), "\x1bp"},
        {"non-member with 0 points: only the rule",
         [](TSlip1& s) { s.Loyalty = "Y"; s.VIPName = "Club"; },
         "---------------------------------------\r\n" + QByteArray::fromHex("1b40"), "JOIN THE"},
        {"document number that is no number: digits line, no bar code graphic",
         [](TSlip1& s) { s.Header.DocNo = "AB12"; }, "60000000AB12\r\n", QByteArray::fromHex("1d6b02")},
        {"saving of a few binary crumbs is no saving",
         [&](TSlip1& s) {
             // The two base prices add up to slightly more than the total of 0.3, so a bare test
             // for a difference above zero would print a saving. The lines keep a price of nothing
             // else that could count as one.
             for (double base : {0.1, 0.2}) {
                 TSlip1Line l = line(1);
                 l.BasePrice = base;
                 s.Lines << l;
             }
             s.Header.TotalIncl = 0.3;   // 0.1 + 0.2 is 0.30000000000000004
         },
         {}, "SAVED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new slip, so what one of them changes does not reach the next.
        TSlip1 s = base();
        c.build(s);
        const QByteArray bytes = sps1_Layout(s);
        if (!c.present.isEmpty())
            EXPECT_TRUE(bytes.contains(c.present)) << escpos::Dump(bytes).join("\n").toStdString();
        if (!c.absent.isEmpty())
            EXPECT_FALSE(bytes.contains(c.absent)) << escpos::Dump(bytes).join("\n").toStdString();
    }
}
