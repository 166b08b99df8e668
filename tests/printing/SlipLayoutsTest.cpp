// The till slip layouts beside SLIP1 (SLIP2, SLIP3, ...): each case's bytes
// against its expected file under tests/printing/slips/<form>/
// (UPDATE_GOLDEN=1 rewrites them), and the rules of each layout on the pure
// layout, a table of cases per layout.
#include "EscPos.h"
#include "SlipGolden.h"
#include "SlipTestSupport.h"
#include "SysCodePage.h"
#include "SysFuncGlobal.h"
#include "SysPrtSlipForms.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "login/SysLogIn.h"
#include "platform/Platform.h"
#include "platform/RawPrinter.h"
#include "slips/SysPrtSlip01.h"
#include "slips/SysPrtSlip02.h"
#include "slips/SysPrtSlip03.h"
#include "slips/SysPrtSlip04.h"
#include "slips/SysPrtSlip05.h"
#include "slips/SysPrtSlip06.h"
#include "slips/SysPrtSlip07.h"
#include "slips/SysPrtSlip08.h"
#include "slips/SysPrtSlip09.h"
#include "slips/SysPrtSlip12.h"
#include "slips/SysPrtSlip20.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace qor;

namespace {

using namespace slipfix;

// Builds a complete header row: a cash sale by the cash customer, with empty texts and zero
// amounts. Cases change single columns with set(), and load() passes this row on as the column
// list too, so a header column that a layout comes to need has to be added here.
TSlipRow headerRow()
{
    TSlipRow h;
    // TillNo carries a trailing blank on purpose, as do several names inserted in SetUp, so that
    // padded values run through the layouts and not just tidy ones.
    const char* texts[][2] = {
        {"Branch", "B01"}, {"Account", "CASH"}, {"Name", "Cash Customer"}, {"DocNo", "3012345"},
        {"TranDate", "2026/03/14"}, {"TranTime", "10:15:42"}, {"TillNo", "03 "}, {"TxTp", "POSCSH"},
        {"Salesrep", ""}, {"Supervisor", ""}, {"Reference", ""}, {"VATNumber", ""}, {"BaseType", ""},
        {"BaseRef", ""}, {"LicenseNo", ""}, {"LicenseExpDate", ""}, {"UField3", ""}, {"UField4", ""},
        {"Notes", ""}, {"DeliveryAddress1", ""}, {"DeliveryAddress2", ""}, {"DeliveryAddress3", ""},
        {"DeliveryAddress4", ""}, {"Status", ""}, {"Address1", ""}, {"Address2", ""}, {"Address3", ""},
        {"Address4", ""}, {"CellPhone", ""},
    };
    for (const auto& t : texts)
        h.append({t[0], QString::fromUtf8(t[1])});
    // The amounts go in as 0.0 and the loyalty points below as an integer 0. Keep that difference
    // when adding columns, because the row also serves as the pattern for the header query.
    for (const char* a : {"TotalExcl", "TotalVAT", "TotalIncl", "RoundingUp", "RoundingDown", "Tendered",
                          "TenderChange", "Cash", "Cheques", "CreditCards", "Vouchers", "Transfers", "Wallets",
                          "TenderAmount1", "TenderAmount2", "TenderAmount3", "TenderAmount4", "MANTotal", "MANVAT",
                          "FinalTotal", "TotalLineDisc"})
        h.append({a, 0.0});
    h.append({"LoyaltyPnts", 0});
    return h;
}

// Builds one sale line with consistent prices at 15% VAT. For 2 x 16.99 the line total is 33.98,
// the exclusive total round(33.98 / 1.15) = 29.55 and the VAT 4.43. A case that later sets
// VATRate, LineTotalIncl or a discount changes that column alone; nothing is recalculated, so
// related columns must be set by the case as well.
TSlipRow lineRow(const QString& code, const QString& description, double qty, double price)
{
    TSlipRow l;
    const QString texts[][2] = {
        {"PromotionType", ""}, {"StockCode", code}, {"LinkCode", ""}, {"StockType", "S"},
        {"Description1", description}, {"DiscountType", ""}, {"PackSize", "EA"}, {"Barcode", ""},
        {"FreeLineInd", "N"}, {"Promotion", "N"}, {"PromotionCode", ""}, {"Status", ""}, {"Text1", ""},
        {"Text2", ""}, {"KitPrint", "1"}, {"Units", "1"}, {"Salesrep", ""}, {"SizeItem", "N"}, {"SizeCode", ""}, {"TileSize", ""},
    };
    for (const auto& t : texts)
        l.append({t[0], t[1]});
    l.append({"Quantity", qty});
    l.append({"Price", price});
    l.append({"PriceIncl", price});
    l.append({"PriceExcl", std::round(price / 1.15 * 100) / 100});
    l.append({"VATRate", 15.0});
    l.append({"LineTotalIncl", qty * price});
    l.append({"LineTotalExcl", std::round(qty * price / 1.15 * 100) / 100});
    // VAT is the difference between the two totals rather than a rounding of its own, so exclusive
    // plus VAT gives back the inclusive total to the cent.
    l.append({"LineVAT", qty * price - std::round(qty * price / 1.15 * 100) / 100});
    l.append({"BasePrice", price});
    for (const char* a : {"DiscountValue", "LineDiscount", "Weight", "MANQty", "MANPrice", "MANDiscount", "MANTotal",
                          "MANVAT", "SplitPriceExcl", "SplitPriceIncl"})
        l.append({a, 0.0});
    // Two decimals is the default for golden cases. The SLIP3 cases override it with 0 and 3 to
    // reach the other quantity formats.
    l.append({"QtyDecimal", 2});
    l.append({"NoOfBox", 0});
    l.append({"SplitUnits", 0});
    return l;
}

// Builds one payment row. Signature and BPNumber start as null strings because they matter on the
// "RV" rows, where the cases fill them in afterwards; "CY" rows carry a currency, an amount and a
// change.
TSlipRow paymentRow(const QString& payCode, const QString& ccy, double amount, double change, const QString& voucherType)
{
    return {{"PayCode", payCode}, {"CCYCode", ccy},         {"CCYAmount", amount}, {"CCYChange", change},
            {"VoucherType", voucherType}, {"Signature", QString()}, {"BPNumber", QString()}};
}

// Everything one golden print depends on. A case edits a fresh copy and load() then moves it into
// the queries and the x... globals. The defaults describe a first print of a cash sale without
// lines, payments, parameters or message, and with the fiscal block off.
struct TSlipFixture {
    TSlipRow header = headerRow();
    QList<TSlipRow> lines;
    QList<TSlipRow> payments;
    QList<TParameter> params;
    int reprint = 0;
    QString message;
    QString revmax = "N";

    // Parameters are addressed by a code and a number, so param("TIL", 68, "Y") is what the case
    // names call "TIL 68". A parameter that a case does not add is simply absent from xParameters.
    void param(const QString& code, int no, const QString& value) { params.append({code, no, QString(), value}); }
    // Derives VAT and the exclusive total from the inclusive one at a flat 15/115, whatever rates
    // the lines carry. For 81.23 the VAT is 10.60 and the exclusive total 70.63. The amount is
    // passed in by hand and must be kept equal to the sum of the line totals.
    void totals(double incl)
    {
        const double vat = std::round(incl * 15 / 115 * 100) / 100;
        set(header, "TotalIncl", incl);
        set(header, "TotalVAT", vat);
        set(header, "TotalExcl", incl - vat);
    }
    // Cash is what stays in the till, so cash(100, 18.77) stores 81.23, the sale's total. A case
    // with another tender sets its header column itself.
    void cash(double tendered, double change)
    {
        set(header, "Tendered", tendered);
        set(header, "TenderChange", change);
        set(header, "Cash", tendered - change);
    }
    // Turns the sale into an account sale for D1001, the account that has a balance row and a
    // serial number in SetUp. The name is long on purpose, to show how each layout copes with its
    // width. It sets TxTp, so a case that wants another type has to set it after this call.
    void account()
    {
        set(header, "TxTp", "POSASL");
        set(header, "Account", "D1001");
        set(header, "Name", "Mbeki Builders (Pty) Ltd and Sons Hardware");
    }
};

// One golden case. The form goes to prt_PrintSlipForm, and form and name together make the path of
// the expected file, so renaming a case means renaming its .bin file too.
struct TSlipCase {
    const char* form;
    const char* name;
    std::function<void(TSlipFixture&)> build;
};

// The basic sale: 2 x 16.99 = 33.98 and 1.5 x 31.50 = 47.25, together 81.23. The second line
// brings a broken quantity, a weight, a zero VAT rate and a letter outside ASCII, hence fromUtf8.
// Many cases then alter lines[0] and lines[1] by index, so the order of the two lines must stay.
void cashSale(TSlipFixture& f)
{
    f.lines << lineRow("1001", "White Bread 700g", 2, 16.99);
    TSlipRow milk = lineRow("1002", QString::fromUtf8("Crème Milk 2L"), 1.5, 31.5);
    set(milk, "LineTotalIncl", 47.25);
    set(milk, "Weight", 3.1);
    set(milk, "VATRate", 0.0);
    f.lines << milk;
    f.totals(81.23);
    f.cash(100, 18.77);
}

// Makes the customer a loyalty member. The member number 42 inside UField4 is the VIPNo of the
// POSVIPTxan rows in SetUp, whose 500 and 120 points differ by 380, the balance the layout rules
// below use. Further VIP parameters stay with each case, since they switch parts of the block on.
void member(TSlipFixture& f)
{
    set(f.header, "UField4", "VIP-MemberNo-42-CardNo-900042");
    set(f.header, "LoyaltyPnts", 76);
    f.param("CO", 73, "Y");
    f.param("VIP", 1, "Smart Shopper");
}

// All golden cases run in this order against one database, so a case that writes to it is seen by
// those after it. Rows are copied when appended to f.lines: change a row before the append, or
// afterwards through f.lines[i].
const TSlipCase k_cases[] = {
    // SLIP2
    {"SLIP2", "cash_sale", [](TSlipFixture& f) { cashSale(f); }},
    {"SLIP2", "cash_sale_reprint", [](TSlipFixture& f) { cashSale(f); f.reprint = 1; }},
    {"SLIP2", "account_sale",
     [](TSlipFixture& f) {
         f.account();
         set(f.header, "LicenseNo", "LIC-99");
         set(f.header, "LicenseExpDate", "2027/01/31");
         // Together with account() this line matches the serial number row of SetUp on account
         // D1001, document 3012345, type POSASL and stock code D200. Changing any of the four
         // breaks the match and so may change the expected bytes.
         TSlipRow drill = lineRow("D200", "Hammer Drill 750W Professional with Case and Bits", 1, 1499);
         f.lines << drill;
         // A rate of 15.5 is wider than the usual two digits, so it shows whether the VAT column
         // grows or cuts. The three lines add up to 1499 + 30 + 50 = 1579.
         TSlipRow tape = lineRow("T1", "Tape 15.5 rated", 3, 10);
         set(tape, "VATRate", 15.5);
         f.lines << tape;
         TSlipRow combo = lineRow("W1", "Boerewors 1kg", 1, 50);
         set(combo, "PromotionType", "G");
         set(combo, "Text1", "C1");
         f.lines << combo;
         f.totals(1579);
         f.message = "Goods remain our property until paid";
     }},
    {"SLIP2", "member",
     [](TSlipFixture& f) {
         cashSale(f);
         member(f);
         // Rule P shows the points as an amount of money. The next case leaves out this parameter
         // and VIP 23, so the two expected files differ in the wording and in the balance.
         f.param("VIP", 17, "P");
         f.param("VIP", 21, "Y");
         f.param("VIP", 23, "Y");
     }},
    {"SLIP2", "member_no_rule",
     [](TSlipFixture& f) {
         cashSale(f);
         member(f);
         f.param("VIP", 21, "Y");
     }},
    {"SLIP2", "non_member",
     [](TSlipFixture& f) {
         // UField4 stays blank, which is what makes this customer a non-member although the sale
         // has points. VIP 22 switches on the non-member part.
         cashSale(f);
         set(f.header, "LoyaltyPnts", 76);
         f.param("CO", 73, "Y");
         f.param("VIP", 1, "Smart Shopper");
         f.param("VIP", 6, "You missed && points today.");
         f.param("VIP", 22, "Y");
     }},
    // SLIP3
    {"SLIP3", "cash_sale",
     [](TSlipFixture& f) {
         // The two lines get 0 and 3 decimals, so one slip shows both a quantity of 2 without
         // decimals and 1.5 as 1.500.
         cashSale(f);
         set(f.lines[0], "QtyDecimal", 0);
         set(f.lines[1], "QtyDecimal", 3);
         set(f.header, "RoundingDown", 0.03);
     }},
    {"SLIP3", "three_items_reprint",
     [](TSlipFixture& f) {
         // The price 33.333... cannot be written in cents. The line total is therefore set to
         // exactly 100.0, so that the expected bytes do not hang on how 3 x 100/3 comes out in
         // floating point.
         TSlipRow l = lineRow("1005", "Coffee 250g", 3, 100.0 / 3);
         set(l, "QtyDecimal", 0);
         set(l, "LineTotalIncl", 100.0);
         f.lines << l;
         f.totals(100);
         f.cash(100, 0);
         f.reprint = 1;
     }},
    {"SLIP3", "account_member",
     [](TSlipFixture& f) {
         f.account();
         f.lines << lineRow("1005", "Coffee 250g", 1, 25.5);
         f.totals(25.5);
         member(f);
         // The blanks around the message are deliberate: they show what the layout does with a
         // padded parameter text.
         f.param("VIP", 5, " Well done! && points are yours ");
         f.message = "Thank you";
     }},
    // SLIP4
    {"SLIP4", "cash_sale",
     [](TSlipFixture& f) {
         cashSale(f);
         // Appended after cashSale, so the free line is lines[2] and the indexes below still mean
         // the two paid lines. Its price is 0, which leaves the total of 81.23 correct.
         TSlipRow free = lineRow("C11", "Free Gloves", 1, 0);
         set(free, "FreeLineInd", "Y");
         f.lines << free;
         set(f.lines[0], "Barcode", "6001234567890");
         set(f.lines[0], "BasePrice", 19.99);
         set(f.lines[1], "SizeItem", "Y");
         set(f.lines[1], "SizeCode", "2L");
         set(f.header, "Salesrep", "R7");
         set(f.header, "TotalLineDisc", 4.5);
         f.param("TIL", 68, "Y");
         f.param("TIL", 79, "Y");
     }},
    {"SLIP4", "cash_sale_reprint_til_off",
     [](TSlipFixture& f) {
         // The base price of 19.99 still lies above the 16.99 charged, but TIL 79 is not set. The
         // slip thus has a saving it could show, and its absence comes from the parameter rather
         // than from the data.
         cashSale(f);
         set(f.lines[0], "BasePrice", 19.99);
         set(f.header, "Salesrep", "R7");
         f.reprint = 1;
     }},
    {"SLIP4", "account_kits_reps",
     [](TSlipFixture& f) {
         f.account();
         set(f.header, "Salesrep", "R7");
         set(f.header, "DeliveryAddress1", "12 Long Street");
         // K1 has three component rows in SetUp. The quantity of 2 makes the multiplication
         // visible, and the second K1 line further down has KitPrint N, so one slip holds a kit
         // with its list and one without.
         TSlipRow kit = lineRow("K1", "Tool Kit", 2, 250);
         set(kit, "StockType", "K");
         set(kit, "Salesrep", "R8");
         f.lines << kit;
         TSlipRow plain = lineRow("K1", "Tool Kit (no list)", 1, 250);
         set(plain, "StockType", "K");
         set(plain, "KitPrint", "N");
         set(plain, "Salesrep", "R7");
         f.lines << plain;
         // This line has no rep of its own, beside lines for R8 and R7 under a heading with R7.
         // With TIL 15 on, the slip therefore covers another rep, the same rep and a blank one.
         // The total is 500 + 250 + 1499 = 2249.
         TSlipRow drill = lineRow("D200", "Hammer Drill", 1, 1499);
         f.lines << drill;
         f.totals(2249);
         f.param("TIL", 15, "Y");
         f.param("TIL", 68, "Y");
     }},
    // SLIP12
    {"SLIP12", "cash_sale",
     [](TSlipFixture& f) {
         cashSale(f);
         set(f.lines[0], "BasePrice", 19.99);
         set(f.lines[0], "Promotion", "Y");
         set(f.lines[0], "PromotionType", "V");
         set(f.lines[0], "PromotionCode", "VAR5");
         set(f.lines[1], "VATRate", 7.5);
         set(f.header, "Salesrep", "R7");
         set(f.header, "TotalLineDisc", 4.5);
         f.param("TIL", 68, "Y");
     }},
    {"SLIP12", "cash_sale_reprint", [](TSlipFixture& f) {
         // Same parameter as the first print above, so the difference between the two expected
         // files comes from the re-print mark and from the columns the first case changes.
         cashSale(f);
         f.reprint = 1;
         f.param("TIL", 68, "Y");
     }},
    {"SLIP12", "account_reps_kit",
     [](TSlipFixture& f) {
         f.account();
         set(f.header, "Salesrep", "R7");
         TSlipRow kit = lineRow("K1", "Tool Kit", 2, 250);
         set(kit, "StockType", "K");
         set(kit, "Salesrep", "R8");
         set(kit, "SizeItem", "Y");
         set(kit, "SizeCode", "XL");
         f.lines << kit;
         // A value discount: 2.50 on each of 4 gives the line discount of 10, and 100 - 10 = 90 is
         // the line total. With the kit's 500 this makes the 590 passed to totals().
         TSlipRow cable = lineRow("C10", "Cable Ties 100", 4, 25);
         set(cable, "DiscountType", "V");
         set(cable, "DiscountValue", 2.5);
         set(cable, "LineDiscount", 10.0);
         set(cable, "LineTotalIncl", 90.0);
         set(cable, "Salesrep", "R7");
         f.lines << cable;
         f.totals(590);
         f.param("TIL", 15, "Y");
         member(f);
     }},
    // SLIP20
    {"SLIP20", "home_cash_change",
     [](TSlipFixture& f) {
         f.lines << lineRow("1005", "Coffee 250g", 1, 185);
         f.totals(185);
         f.cash(200, 15);
         // The payment row holds the 200 handed over, while cash() leaves 185 in the header after
         // the 15 change. Keeping the two apart shows which of them the layout prints.
         f.payments << paymentRow("CY", "ZAR", 200, 0, "");
         // An RV row is present although the fixture's revmax stays "N", so this file proves that
         // the switch and not the row decides about the fiscal block.
         TSlipRow rv = paymentRow("RV", "", 0, 0, "");
         set(rv, "Signature", "A1B2-C3D4-E5F6");
         set(rv, "BPNumber", "BPN0042");
         f.payments << rv;
         f.param("TIL", 68, "Y");
     }},
    {"SLIP20", "foreign_voucher_revmax",
     [](TSlipFixture& f) {
         f.lines << lineRow("1005", "Coffee 250g", 1, 185);
         TSlipRow kit = lineRow("K1", "Tool Kit", 1, 250);
         set(kit, "StockType", "K");
         set(kit, "VATRate", 7.5);
         f.lines << kit;
         set(f.lines[0], "Weight", 2.5);
         f.totals(435);
         f.cash(440, 5);
         // Thirty US dollars with 5 change and voucher type D, which the layout turns into a
         // change voucher line. USD is matched through xForeignCCY1 from SetUp.
         f.payments << paymentRow("CY", "USD", 30, 5, "D");
         TSlipRow rv = paymentRow("RV", "", 0, 0, "");
         set(rv, "Signature", "A1B2-C3D4-E5F6");
         set(rv, "BPNumber", "BPN0042");
         f.payments << rv;
         f.revmax = "Y";
     }},
    {"SLIP20", "member_return",
     [](TSlipFixture& f) {
         set(f.header, "TxTp", "POSCSR");
         // No payment row is added although revmax is "Y", which covers the fiscal block without
         // an RV row. The member parameters are on as well, to show that a return leaves out the
         // member heading all the same.
         f.lines << lineRow("1005", "Coffee 250g", 1, 185);
         f.totals(185);
         member(f);
         f.param("VIP", 21, "Y");
         f.param("VIP", 23, "Y");
         f.revmax = "Y";
     }},
    // SLIP5
    {"SLIP5", "cash_sale_default_account",
     [](TSlipFixture& f) {
         // A three-digit document number shows the padding of the barcode, which comes out as
         // 610000000123. Address1 is filled so that a customer block printed by mistake for the
         // cash account would show up in the bytes.
         cashSale(f);
         set(f.header, "DocNo", "123");
         set(f.header, "Address1", "Not printed for the cash account");
     }},
    {"SLIP5", "other_account_card",
     [](TSlipFixture& f) {
         // Account D2002 is neither the default account nor one with a balance row. Address1 has
         // blanks around it and Address2 is empty, so the file covers both trimming and a gap in
         // the address. The card amount of 150 equals 6 x 25 and calls up the card slip.
         f.lines << lineRow("1005", "Coffee 250g", 6, 25);
         f.totals(150);
         set(f.header, "Account", "D2002");
         set(f.header, "Name", "Naidoo Family Trust");
         set(f.header, "Address1", "  14 Kloof Street  ");
         set(f.header, "Address3", "Gardens");
         set(f.header, "Address4", "8001");
         set(f.header, "VATNumber", "4550011122");
         set(f.header, "Reference", "PO 77");
         set(f.header, "BaseType", "DEBSOR");
         set(f.header, "BaseRef", "SO-1201");
         set(f.header, "CreditCards", 150.0);
     }},
    {"SLIP5", "other_type_reprint",
     [](TSlipFixture& f) {
         // The type has to be replaced after account(), which sets POSASL itself. DEBDNT then
         // keeps the account data but is no till sale, so the layout goes down another path.
         f.account();
         set(f.header, "TxTp", "DEBDNT");
         f.lines << lineRow("D200", "Hammer Drill", 1, 1499);
         f.totals(1499);
         f.reprint = 1;
     }},
    // SLIP6
    {"SLIP6", "cash_sale",
     [](TSlipFixture& f) {
         set(f.header, "DocNo", "3012346");
         // Each SLIP6 case has its own document number, because a pickup number is drawn once per
         // document. The counter in SYSNumbers runs on through the table, so inserting or moving a
         // SLIP6 case changes the number in the expected files of the later ones.
         TSlipRow bolts = lineRow("B12", "Cup Head Bolts M10 x 100 Galvanised Box", 12, 3.5);
         set(bolts, "LinkCode", "B12-GALV");
         set(bolts, "PackSize", "1");
         set(bolts, "Units", "EA");
         f.lines << bolts;
         TSlipRow free = lineRow("N1", "Washers (free)", 3, 0);
         set(free, "FreeLineInd", "Y");
         f.lines << free;
         f.totals(42);
         f.cash(50, 8);
     }},
    {"SLIP6", "account_licence",
     [](TSlipFixture& f) {
         f.account();
         set(f.header, "DocNo", "3012347");
         set(f.header, "Address1", "Unit 3, Montague Park");
         set(f.header, "LicenseNo", "LIC-99");
         set(f.header, "LicenseExpDate", "2027/01/31");
         f.lines << lineRow("D200", "Hammer Drill", 2, 1499) << lineRow("S1", "Screwdriver", 3, 45);
         f.totals(3133);
     }},
    // SLIP7
    {"SLIP7", "tiles_barcode",
     [](TSlipFixture& f) {
         set(f.header, "TillNo", "999");
         set(f.header, "DocNo", "1234");
         set(f.header, "Salesrep", "R7");
         set(f.header, "TotalLineDisc", 10.0);
         // 5.76 x 199.90 is 1151.42, less the discount of 10 gives 1141.42. With 25 for the loose
         // tiles and 89 for the grout the total is 1255.42. The tiles differ in having a size or
         // not, which decides about the size line.
         TSlipRow tile = lineRow("T600", "Porcelain Floor Tile Grey", 5.76, 199.9);
         set(tile, "StockType", "T");
         set(tile, "TileSize", "600x600");
         set(tile, "NoOfBox", 4);
         set(tile, "Weight", 1.5);
         set(tile, "DiscountType", "V");
         set(tile, "DiscountValue", 10.0);
         set(tile, "LineDiscount", 10.0);
         set(tile, "LineTotalIncl", 1141.42);
         f.lines << tile;
         TSlipRow loose = lineRow("T100", "Wall Tile White (loose)", 2, 12.5);
         set(loose, "StockType", "T");
         set(loose, "NoOfBox", 5);
         set(loose, "Weight", 2.25);
         f.lines << loose;
         TSlipRow grout = lineRow("G1", "Grout 5kg", 1, 89);
         set(grout, "Barcode", "6001234000018");
         f.lines << grout;
         f.totals(1255.42);
         f.cash(1300, 44.58);
         f.param("TIL", 68, "Y");
     }},
    {"SLIP7", "account_card_reprint",
     [](TSlipFixture& f) {
         // Paid by card in full: Tendered and CreditCards are set directly, because cash() would
         // also fill the Cash column.
         f.account();
         set(f.header, "Address1", "Unit 3, Montague Park");
         set(f.header, "LicenseNo", "LIC-99");
         set(f.header, "LicenseExpDate", "2027/01/31");
         f.lines << lineRow("G1", "Grout 5kg", 1, 99.5);
         f.totals(99.5);
         set(f.header, "Tendered", 99.5);
         set(f.header, "CreditCards", 99.5);
         f.reprint = 1;
         f.param("TIL", 68, "Y");
         f.message = "Tiles are not taken back once cut";
     }},
    // SLIP8
    {"SLIP8", "cash_sale",
     [](TSlipFixture& f) {
         cashSale(f);
         set(f.header, "RoundingDown", 0.03);
         f.param("TIL", 68, "Y");
     }},
    {"SLIP8", "account_sale_balance",
     [](TSlipFixture& f) {
         f.account();
         set(f.header, "LicenseNo", "LIC-99");
         set(f.header, "LicenseExpDate", "2027/01/31");
         f.lines << lineRow("D200", "Hammer Drill", 1, 1499);
         // A discount value without a discount type or a line discount: the three columns are
         // separate inputs, and the total of 1519 takes nothing off.
         TSlipRow tape = lineRow("T1", "Tape", 2, 10);
         set(tape, "DiscountValue", 5.0);
         f.lines << tape;
         f.totals(1519);
         set(f.header, "TillNo", "001");
         set(f.header, "DocNo", "55");
         f.param("TIL", 68, "Y");
     }},
    {"SLIP8", "account_return_balance",
     [](TSlipFixture& f) {
         f.account();
         set(f.header, "TxTp", "POSART");
         // For an account return the document is added back to the balance. By the rule in the
         // Slip8 cases a balance of 5000 after a return of 20 gives 5020 before it.
         f.lines << lineRow("T1", "Tape", 2, 10);
         f.totals(20);
     }},
    // SLIP9
    {"SLIP9", "cash_sale_blank_rep",
     [](TSlipFixture& f) {
         // The discount of 3.40 is 10% of 33.98, rounded, and is repeated in the header as the
         // total of line discounts. Salesrep stays blank while TIL 15 is off, so the heading
         // prints its rep line with nothing but the slash.
         cashSale(f);
         set(f.lines[0], "NoOfBox", 2);
         set(f.lines[0], "DiscountType", "P");
         set(f.lines[0], "DiscountValue", 10.0);
         set(f.lines[0], "LineDiscount", 3.4);
         set(f.header, "TotalLineDisc", 3.4);
         set(f.header, "Wallets", 5.0);
         set(f.header, "RoundingUp", 0.02);
         f.param("CO", 2, "Y");
     }},
    {"SLIP9", "account_reps_per_line",
     [](TSlipFixture& f) {
         // Both a postal and a delivery address are filled, since the layout is to take the
         // delivery one. DeliveryAddress2 is left empty between two used lines to show how the gap
         // is handled.
         f.account();
         set(f.header, "DocNo", "4711");
         set(f.header, "Salesrep", "R7");
         set(f.header, "CellPhone", " 082 555 0199 ");
         set(f.header, "Address1", "Postal address, not printed");
         set(f.header, "DeliveryAddress1", "Site 4, Harbour Road");
         set(f.header, "DeliveryAddress3", "Hout Bay");
         TSlipRow drill = lineRow("D200", "Hammer Drill", 1, 1499);
         set(drill, "Salesrep", "R8");
         f.lines << drill;
         // Has a discount type but a line discount of 0, which must not bring up a discount line.
         // Its rep equals the one in the header, while the drill's differs.
         TSlipRow tape = lineRow("T1", "Tape", 2, 10);
         set(tape, "Salesrep", "R7");
         set(tape, "DiscountType", "V");
         f.lines << tape;
         f.totals(1519);
         f.param("TIL", 15, "Y");
     }},
};

// For SLIP2 and cash_sale this gives tests/printing/slips/slip2/cash_sale.bin. The path is
// relative, and the directory is in lower case although the form codes are in upper case.
QString goldenPath(const QString& form, const QString& name)
{
    return "tests/printing/slips/" + form.toLower() + "/" + name + ".bin";
}

// Pins the print time at 10:16:05. That differs from the header's TranTime of 10:15:42, so the
// bytes tell the time of printing from the time of the sale.
class FixedClock : public plat::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 14), QTime(10, 16, 5)); }
};

// Supplies the session, the data and a printer that keeps its jobs in memory. googletest builds a
// new object for each TEST_F, so the pickup counter starts again at 416 in each test, but it is
// shared by all cases inside one test.
class SlipLayoutsTest : public ::testing::Test {
protected:
    TestEnv env;
    FixedClock clock;
    plat::CaptureRawPrinter capture;

    void SetUp() override
    {
        plat::SetClock(&clock);
        plat::SetRawPrinter(&capture);
        env.common->pinBusinessDate("2026/03/14");
        // The branch is B01, but stock is shared under B00. That is why the stock, kit and serial
        // rows below are inserted for B00 and the till, reps and balance for B01.
        testSwitchSession({.co = "01", .branch = "B01", .computer = "TILL03", .shSTK = "B00"});
        xSuite = "CORVANE";
        // Has to equal the Account in headerRow(). The layouts tell the cash customer from a real
        // account by this comparison.
        xDefAccount = "CASH";
        xCORegNo = "2001/012345/07";
        xCOVatNo = "4000111222";
        xCCYSymbol = "R";
        xCOName = "Corvane Family Market Rondebosch Branch";
        xBRBusAddress1 = "Shop 4, Main Road Centre";
        xBRBusAddress2 = "Rondebosch";
        // The third address line is empty between two filled ones, so the heading of the slip also
        // meets a gap.
        xBRBusAddress3.clear();
        xBRBusAddress4 = "7700";
        xBRTel = "021 555 0101";
        xBRFax.clear();
        xBREmail = "rondebosch@example.test";
        // The golden test expects each job under this printer name, so the two have to change
        // together.
        xDefaultPrinter = "SLIPS";
        xAnsiCodePage = "cp1252";
        // The home currency has code ZAR and symbol R, which differ on purpose: payment rows are
        // matched on the code, the label shows the symbol. USD is the foreign currency that the
        // SLIP20 cases pay with.
        xCCYCode = "ZAR";
        xCCYName = "Rand";
        xForeignCCY1 = "USD";
        xForeignCCY2 = "BWP";
        xForeignCCY3.clear();
        xForeignCCY4.clear();
        xForeignCCY5.clear();
        xRevmaxActive = "N";
        // Branch and period 3 form the key of the DEBBalance row inserted at the end. With other
        // values here the lookup would look for a row that does not exist.
        xSHDEB = "B01";
        xAP = 3;
        auto& db = *env.company;
        // The descriptions are found by suite as well as type, so the suite has to match xSuite.
        // The first one is padded with blanks, like a value from a fixed-width column.
        env.common->exec("INSERT INTO vcSysTxTp (Suite, TxTp, TxTpDesc) VALUES ('CORVANE','POSCSH','Cash Sale   '),"
                         " ('CORVANE','POSCSR','Cash Return'), ('CORVANE','POSASL','Account Sale'),"
                         " ('CORVANE','POSART','Account Return')");
        db.exec("INSERT INTO POSTillMaster (CO, Branch, TillNo, Name) VALUES ('01','B01','03','Thandi M ')");
        db.exec("INSERT INTO SYSSalesReps (CO, Branch, RepCode, RepName) VALUES ('01','B01','R7','Pieter '),"
                " ('01','B01','R8','Zanele ')");
        // D200 is the one item with serial tracking, K1 the kit and S1 to S3 its components.
        db.exec("INSERT INTO STKMaster (CO, Branch, StockCode, LinkCode, Description1, KitPrint, SerialTrack) VALUES"
                " ('01','B00','D200','','Hammer Drill','1','Y'),"
                " ('01','B00','K1','','Tool Kit','1','N'), ('01','B00','S1','','Screwdriver','1','N'),"
                " ('01','B00','S2','','Pliers','1','N'), ('01','B00','S3','','Spirit Level 600mm','1','N')");
        // One K1 needs 1 x S1, 2 x S2 and 1 x S3. The 2 makes it visible whether a component's
        // quantity is multiplied by that of the line.
        db.exec("INSERT INTO STKKitMaster (CO, Branch, StockCode, KitStockCode, KitLinkCode, KitQty, KitPriceIncl,"
                " KitPrintPrice) VALUES ('01','B00','K1','S1','',1,45.5,'N'), ('01','B00','K1','S2','',2,30,'N'),"
                " ('01','B00','K1','S3','',1,80,'N')");
        db.exec("INSERT INTO STKSerialMst (CO, Branch, StockCode, LinkCode, SerialNo, DEBAccount, DEBDocNo, DocTxTp)"
                " VALUES ('01','B00','D200','','HD-0001','D1001','3012345','POSASL')");
        db.exec("INSERT INTO POSVIPTxan (CO, VIPNo, DrCr, Points) VALUES ('01', 42, 'D', 500), ('01', 42, 'C', 120)");
        db.exec("INSERT INTO SYSCurrencyMst (CCYCode, CCYName, CCYSymbol) VALUES ('USD','US Dollar','$'),"
                " ('ZAR','Rand','R')");
        db.exec("INSERT INTO POSVIPProgress (SeqNo, Description, Level, MaxLevel) VALUES (1,'Silver',0,999)");
        // The last number given out, so the next pickup gets 417 and prints it as 03417.
        db.exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number) VALUES"
                " ('01','B01','POS','POSPIK','',416)");
        // The account's balance with the printed document already posted.
        db.exec("INSERT INTO DEBBalance (CO, Branch, Account, AP, DCurr, D030) VALUES ('01','B01','D1001',3,4000,1000)");
    }
    // Clock and printer go back to null because both pointers lead to members of this object,
    // which is about to be destroyed. The print globals that load() fills are reset too, since
    // globals outlive the fixture and would carry one test's settings into the next.
    void TearDown() override
    {
        plat::SetClock(nullptr);
        plat::SetRawPrinter(nullptr);
        xParameters.clear();
        xPrtRePrintMark = 0;
        xPrtMessageText.clear();
        xRevmaxActive.clear();
        qData->vQuery3.Close();
    }

    // Puts a fixture where the printing code looks for it: prt_PrintSlipForm gets nothing but a
    // form code, so the data has to stand in vQuery1 (header), vQuery2 (lines), vQuery3 (payments)
    // and the globals. Call it after the case has finished building and before each print, as it
    // replaces all that the previous case left.
    void load(const TSlipFixture& f)
    {
        xParameters = f.params;
        xPrtRePrintMark = f.reprint;
        xPrtMessageText = f.message;
        xRevmaxActive = f.revmax;
        TQuery& h = qData->vQuery1;
        h.Close();
        h.SQL = selectOf({f.header}, f.header);
        h.Open();
        TQuery& l = qData->vQuery2;
        l.Close();
        // The second argument is a row with the same columns, passed along because a list can be
        // empty and then has no row to take column names from. Payments are empty in all but a few
        // SLIP20 cases.
        l.SQL = selectOf(f.lines, lineRow("X", "X", 0, 0));
        l.Open();
        TQuery& p = qData->vQuery3;
        p.Close();
        p.SQL = selectOf(f.payments, paymentRow("X", "X", 0, 0, "X"));
        p.Open();
    }
};

} // namespace

// Prints each case through the whole path, from the queries to the raw printer job, and compares
// the bytes. The EXPECT checks let the loop go on, but a failed ASSERT leaves the test, so the
// cases after it are not run.
TEST_F(SlipLayoutsTest, SlipsMatchTheirExpectedBytes)
{
    for (const TSlipCase& c : k_cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.name);
        TSlipFixture f;
        c.build(f);
        load(f);
        // The capture printer is shared by all cases. Without clearing it, the check for exactly
        // one job and the use of Jobs[0] would see earlier slips.
        capture.Jobs.clear();
        // The dialog log grows through the whole test, so the check compares with the count before
        // this print instead of with zero.
        const int errorsBefore = env.dialogs.count("ERROR");
        ASSERT_TRUE(prt_PrintSlipForm(QString::fromLatin1(c.form)));
        EXPECT_EQ(env.dialogs.count("ERROR"), errorsBefore);
        // Must be an ASSERT: the next lines read Jobs[0], which does not exist when nothing was
        // printed.
        ASSERT_EQ(capture.Jobs.size(), 1);
        EXPECT_EQ(capture.Jobs[0].Printer, "SLIPS");
        const QByteArray actual = capture.Jobs[0].Data;
        tst_ExpectSlipGolden(goldenPath(c.form, c.name), actual);
    }
}

TEST_F(SlipLayoutsTest, EveryFormCodeIsRegistered)
{
    // The last code, in lower case with blanks around it, shows that the lookup ignores case and
    // padding.
    for (const char* code :
         {"SLIP2", "SLIP3", "SLIP4", "SLIP5", "SLIP6", "SLIP7", "SLIP8", "SLIP9", "SLIP12", "SLIP20", " slip2 "}) {
        SCOPED_TRACE(code);
        EXPECT_NE(prt_FindSlipForm(QString::fromLatin1(code)), nullptr);
    }
    // Guards against a lookup that returns the same entry for each code, which the loop above
    // would accept.
    EXPECT_NE(prt_FindSlipForm("SLIP2"), prt_FindSlipForm("SLIP3"));
}

namespace {

// Just the beginning of the drawer command, without its parameters, so that looking for its
// absence catches a kick with whatever pulse.
const QByteArray k_kick = QByteArray::fromHex("1b70");

// One rule of a layout. The check asks whether bytes occur somewhere in the slip, not where, so a
// case that cares about position includes the neighbouring text or line ends in what it looks for.
struct TLayoutCase {
    const char* what;
    std::function<void(TSlip1&)> build;
    QByteArray present;   // must be in the slip (empty: nothing asked)
    QByteArray absent;    // must not be (empty: nothing asked)
};

// The slip that each rule case starts from: a cash sale to the default account, without lines. It
// also sets the three print-mode globals, because these tests run without the fixture and their
// expected strings contain exactly these bytes. fromHex skips the blanks between the groups.
// TillNo stays empty, which shows as 000 in barcodes that contain the till.
TSlip1 baseSlip()
{
    xPrtBoldOn = QByteArray::fromHex("1b4501");
    xPrtReverseBoldOn = QByteArray::fromHex("1d4201 1b4501");
    xPrtNormal = QByteArray::fromHex("1d4200 1b4500");
    TSlip1 s;
    s.DefAccount = "CASH";
    s.Header.TxTp = "POSCSH";
    s.Header.Account = "CASH";
    s.Header.DocNo = "3012345";
    s.OpenDrawer = true;   // as the till prints its own sale
    return s;
}

// Fills what a simple line needs and works out the inclusive total. PriceIncl, PriceExcl,
// LineTotalExcl and LineVAT keep their defaults, so a case for a layout that prints those has to
// set them itself.
TSlip1Line itemLine(double qty, double price, double vatRate)
{
    TSlip1Line l;
    l.Description1 = "Item";
    l.StockCode = "1";
    l.Quantity = qty;
    l.Price = price;
    l.LineTotalIncl = qty * price;
    l.VATRate = vatRate;
    return l;
}

// Runs a pure layout function, with no query or printer involved, on a new slip for each case, so
// that cases cannot influence each other. A failure prints a readable dump of the slip and the
// loop continues.
void runLayoutCases(QByteArray (*layout)(const TSlip1&), const std::vector<TLayoutCase>& cases)
{
    for (const TLayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        TSlip1 s = baseSlip();
        c.build(s);
        const QByteArray bytes = layout(s);
        // An empty value means that nothing is asked, and both guards are needed for that:
        // contains() finds an empty array in any slip, so without its guard the absence check
        // would fail each time.
        if (!c.present.isEmpty())
            EXPECT_TRUE(bytes.contains(c.present)) << escpos::Dump(bytes).join("\n").toStdString();
        if (!c.absent.isEmpty())
            EXPECT_FALSE(bytes.contains(c.absent)) << escpos::Dump(bytes).join("\n").toStdString();
    }
}

} // namespace

TEST(SlipLayoutRules, Slip2)
{
    const QByteArray normal = QByteArray::fromHex("1d4200 1b4500");
    // The VAT mark is right-aligned in five characters: "[15%]" fills them, "[0%]" gets one more
    // blank in front, and "[15.5%]" pushes the rest along instead of being cut. In the fourth case
    // the quantity comes after the bold bytes and then the reverse-bold bytes, which themselves
    // end in bold, hence the doubled code.
    runLayoutCases(&sps2_Layout, {
        {"VAT 15 fills the field", [](TSlip1& s) { s.Lines << itemLine(1, 10, 15); }, " x 10.00     [15%] ", {}},
        {"VAT 0 is right-aligned in 5", [](TSlip1& s) { s.Lines << itemLine(1, 10, 0); }, " x 10.00      [0%] ", {}},
        {"VAT 15.5 is not cut", [](TSlip1& s) { s.Lines << itemLine(1, 10, 15.5); }, " x 10.00     [15.5%] ", {}},
        {"quantity starred and centred in 7", [](TSlip1& s) { s.Lines << itemLine(2, 10, 15); },
         QByteArray::fromHex("1b4501 1d4201 1b4501") + "  *2*  " + normal + " x ", {}},
        {"cash sale: kick before anything else",
         [](TSlip1&) {}, QByteArray::fromHex("1b70") , {}},
        {"account sale: no kick",
         [](TSlip1& s) { s.Header.TxTp = "POSASL"; s.Header.Account = "D1"; s.Header.Name = "Builder"; },
         "D1/Builder\r\n.......................................\r\n", k_kick},
        {"cash sale to the cash account: no customer line", [](TSlip1&) {}, {}, "CASH/"},
        {"no tender, no change: no tender lines",
         [](TSlip1& s) { s.Header.TotalIncl = 10; }, {}, "Tendered Values"},
        {"wallets are never printed",
         [](TSlip1& s) { s.Header.Tendered = 10; s.Header.Wallets = 10; }, "Tendered Values :\r\n", "Wallets"},
        {"no trailing blank line after the cut", [](TSlip1&) {}, QByteArray::fromHex("1b5001 1b6d"), {}},
        {"member, VIP 21 off: no loyalty lines",
         [](TSlip1& s) {
             // All the member data is there and only VIPMemberPart is not set, so the missing
             // lines can be put down to VIP 21.
             s.Loyalty = "Y"; s.MemberFlag = "Y"; s.PointsBalance = 380; s.VIPName = "Club"; s.VIPPointsRule = "L";
         },
         {}, "Member"},
        {"member, VIP 21 on, VIP 23 off: message without balance",
         [](TSlip1& s) {
             // Adds VIPMemberPart but leaves the switch for the balance alone. The member heading
             // appears, and the 380 points stay off the slip.
             s.Loyalty = "Y"; s.MemberFlag = "Y"; s.PointsBalance = 380; s.VIPName = "Club"; s.VIPPointsRule = "L";
             s.VIPMemberPart = "Y"; s.Header.LoyaltyPnts = 7;
         },
         "* Club Member *", "NOW HAVE"},
        {"member with rule P: points as an amount",
         [](TSlip1& s) {
             // With rule P the 7 points are printed behind the currency symbol, as "R 7". The
             // symbol has to be set here because baseSlip() leaves it alone.
             s.Loyalty = "Y"; s.MemberFlag = "Y"; s.PointsBalance = 380; s.VIPName = "Club"; s.VIPPointsRule = "P";
             s.VIPMemberPart = "Y"; s.Header.LoyaltyPnts = 7; s.CCYSymbol = "R";
         },
         "You Earned: R 7 on this Sale\r\n", {}},
        {"non-member, VIP 22 off: no loyalty lines",
         [](TSlip1& s) { s.Loyalty = "Y"; s.VIPName = "Club"; s.Header.LoyaltyPnts = 7; }, {}, "JOIN THE"},
        {"non-member, VIP 22 on",
         [](TSlip1& s) { s.Loyalty = "Y"; s.VIPName = "Club"; s.Header.LoyaltyPnts = 7; s.VIPNonMemberPart = "Y"; },
         "JOIN THE Club Programme Now!\r\n---", {}},
    });
}

TEST(SlipLayoutRules, Slip3)
{
    const QByteArray on = QByteArray::fromHex("1b4501 1d4201 1b4501");
    // Here the decimals of a quantity follow QtyDecimal: 2 becomes "*2*" centred in seven
    // characters, or "*2.000*", which fills them. Line totals are not forced to two decimals, so 4
    // x 25 prints as 100 and 1 x 25.50 as 25.5, while the item count always has two in these cases
    // (3.00).
    runLayoutCases(&sps3_Layout, {
        {"leading blank line before the title",
         [](TSlip1& s) { s.Header.TxTp = "POSASL"; }, " \r\n" + QByteArray::fromHex("1b40 1b2131"), {}},
        {"quantity with QtyDecimal 0",
         [](TSlip1& s) { TSlip1Line l = itemLine(2, 10, 15); s.Lines << l; },
         on + "  *2*  " + QByteArray::fromHex("1d4200 1b4500") + " x 10.00 ", {}},
        {"quantity with QtyDecimal 3",
         [](TSlip1& s) { TSlip1Line l = itemLine(2, 10, 15); l.QtyDecimal = 3; s.Lines << l; }, on + "*2.000*" + QByteArray::fromHex("1d4200 1b4500"), {}},
        {"line total in general format",
         [](TSlip1& s) { s.Lines << itemLine(4, 25, 15); }, " x 25.00           " "        100\r\n", {}},
        {"line total keeps its half cent",
         [](TSlip1& s) { s.Lines << itemLine(1, 25.5, 15); }, "       25.5\r\n", {}},
        {"three items of QtyDecimal 0 count as 3.00",
         [](TSlip1& s) { for (int i = 0; i < 3; ++i) s.Lines << itemLine(1, 10, 15); },
         "Total Items  :     3.00\r\n", "Total Weight"},
        {"no addresses in the heading",
         [](TSlip1& s) { s.SlipAddress1 = "Shop 4"; s.SlipTel = "021"; }, {}, "Shop 4"},
        {"account sale: no kick", [](TSlip1& s) { s.Header.TxTp = "POSART"; }, {}, k_kick},
        {"change without tender is not printed",
         [](TSlip1& s) { s.Header.TenderChange = 5; }, {}, "Change Given"},
    });
}

TEST(SlipLayoutRules, Slip4)
{
    const QByteArray bold = QByteArray::fromHex("1b4501"), normal = QByteArray::fromHex("1d4200 1b4500");
    // One line worth 20.00 including VAT: 20 / 1.15 = 17.39 without it and 2.61 VAT. SLIP4 prints
    // an exclusive and an inclusive row, so both sets of figures are needed, and itemLine() does
    // not fill them.
    const auto twoAtTen = [](TSlip1& s) {
        TSlip1Line l = itemLine(2, 10, 15);
        l.PriceIncl = 10;
        l.PriceExcl = 8.7;
        l.LineTotalExcl = 17.39;
        l.LineVAT = 2.61;
        s.Lines << l;
    };
    const QByteArray cut = QByteArray::fromHex("1b5001 1b6d") + " \r\n";
    // The barcode cases end their pattern with a separate '\0', because a zero byte written inside
    // the literal would end the string there. A re-print still sends the setup bytes 1d6850 but
    // not the graphic 1d6b02, so the two are looked for separately.
    runLayoutCases(&sps4_Layout, {
        // The "x" of both rows stands in column 8.
        {"exclusive row with the whole VAT rate", twoAtTen, "\r\n       x 8.70      VAT.15%      17.39\r\n", {}},
        {"inclusive row aligned on the x", twoAtTen,
         bold + "2      " + normal + "x 10.00    2.61          20.00  \r\n", {}},
        {"a broken VAT rate keeps two decimals",
         [](TSlip1& s) { s.Lines << itemLine(1, 10, 7.5); }, " VAT.7.50% ", {}},
        {"free stock: three decimals, no price rows",
         [](TSlip1& s) { TSlip1Line l = itemLine(1.5, 0, 15); l.FreeLineInd = "Y"; s.Lines << l; },
         "** PROMOTION FREE STOCK : 1.500\r\n", "       x "},
        {"TIL 68 off: no barcode at all", [](TSlip1&) {}, {}, QByteArray::fromHex("1d6850")},
        {"TIL 68 on, first print: the graphic",
         [](TSlip1& s) { s.PrintBarcode = "Y"; }, QByteArray::fromHex("1d6b02") + "610003012345" + '\0', {}},
        {"TIL 68 on, re-print: no graphic",
         [](TSlip1& s) { s.PrintBarcode = "Y"; s.RePrintMark = 1; }, QByteArray::fromHex("1d6850"),
         QByteArray::fromHex("1d6b02")},
        {"TIL 68 on, a document number no barcode can carry: no graphic",
         [](TSlip1& s) { s.PrintBarcode = "Y"; s.Header.DocNo = "AB12"; }, {}, QByteArray::fromHex("1d6b02")},
        {"TIL 79 off: no saving",
         [](TSlip1& s) { TSlip1Line l = itemLine(1, 10, 15); l.BasePrice = 12; s.Lines << l; s.Header.TotalIncl = 10; },
         {}, "SAVED"},
        {"TIL 79 on: the saving",
         [](TSlip1& s) {
             // The saving is the base price of 12 against the total of 10, hence "R 2". Without
             // TIL 79 the same figures print nothing, as the case before this one shows.
             TSlip1Line l = itemLine(1, 10, 15);
             l.BasePrice = 12;
             s.Lines << l;
             s.Header.TotalIncl = 10;
             s.PrintSavings = "Y";
             s.CCYSymbol = "R";
         },
         "***  Today you have SAVED R 2  ***\r\n", {}},
        {"TIL 15 off: rep in the heading only",
         [](TSlip1& s) { s.Header.Salesrep = "R7"; s.RepName = "Pieter"; s.Lines << itemLine(1, 10, 15); },
         "Rep  : R7/Pieter\r\n", "Rep  : \r\n"},
        {"TIL 15 on: rep per line, none in the heading",
         [](TSlip1& s) {
             // NoRepLine "Y" stands for TIL 15 on and moves the rep to the lines, in spite of how
             // its name reads. The header keeps R7, so its absence from the heading is the work of
             // this flag.
             s.NoRepLine = "Y";
             s.Header.Salesrep = "R7";
             TSlip1Line l = itemLine(1, 10, 15);
             l.Salesrep = "R8";
             l.RepName = "Zanele ";
             s.Lines << l;
         },
         "Rep  : R8/Zanele\r\n", "Rep  : R7"},
        {"kit with KitPrint N: no list",
         [](TSlip1& s) {
             // The kit has a component to list, so it is KitPrint "N" alone that keeps the list
             // off the slip.
             TSlip1Line l = itemLine(1, 10, 15);
             l.StockType = "K";
             l.KitPrint = "N";
             l.Kit << TSlip1KitRow{"Pliers", 2, 30, "N"};
             s.Lines << l;
         },
         {}, "KIT PROMOTION"},
        {"kit listed without prices, quantities times the line's",
         [](TSlip1& s) {
             // The component quantity is multiplied by the line's, 2 x 2 = 4.00. The row has a
             // price of 30 and its price flag is "Y", yet SLIP4 is expected to list the name
             // alone.
             TSlip1Line l = itemLine(2, 10, 15);
             l.StockType = "K";
             l.Kit << TSlip1KitRow{"Pliers", 2, 30, "Y"};
             s.Lines << l;
         },
         "     **>> KIT PROMOTION ITEMS <<**     \r\n4.00 x Pliers\r\n", {}},
        {"cash sale: cut, blank line, kick, blank line", [](TSlip1&) {},
         cut + QByteArray::fromHex("1b70"), {}},
        {"account sale: cut and one blank line, no kick",
         [](TSlip1& s) { s.Header.TxTp = "POSASL"; }, cut, k_kick},
    });
}

TEST(SlipLayoutRules, Slip12)
{
    const QByteArray bold = QByteArray::fromHex("1b4501"), normal = QByteArray::fromHex("1d4200 1b4500");
    // SLIP12 prints the quantity in bold without the reverse code, unlike SLIP2 and SLIP3. Several
    // cases ask for the absence of a line that would otherwise show a zero, such as the discount,
    // the weight or a non-member's points.
    runLayoutCases(&sps12_Layout, {
        {"price row: bold starred quantity, no reverse",
         [](TSlip1& s) { TSlip1Line l = itemLine(2, 10, 15); l.PriceIncl = 10; s.Lines << l; },
         bold + "  *2*  " + normal + " x 10.00     [15%]       20.00  \r\n", {}},
        {"VAT 7.5 is six characters, not cut",
         [](TSlip1& s) { s.Lines << itemLine(1, 10, 7.5); }, " [7.5%] ", {}},
        {"kit row instead of the price row",
         [](TSlip1& s) {
             // A kit line has its own row with three decimals and no VAT mark. The line's rate is
             // still 15, so the missing "[15%]" comes from the stock type.
             TSlip1Line l = itemLine(2, 10, 15);
             l.PriceIncl = 10;
             l.StockType = "K";
             l.KitPrint = "N";
             s.Lines << l;
         },
         "      2.000 x 10.00             20.00  \r\n", "[15%]"},
        {"total discount between sub-total and VAT",
         [](TSlip1& s) { s.Header.TotalLineDisc = 4.5; },
         "SubTotal..........:       0.00\r\n        Total Discount....:       4.50\r\n        V.A.T", {}},
        {"no discount line without discounts", [](TSlip1&) {}, {}, "Total Discount"},
        {"TIL 68 off: no barcode on a first print", [](TSlip1&) {}, {}, QByteArray::fromHex("1d6850")},
        {"non-member with 0 points: nothing of the loyalty block",
         [](TSlip1& s) { s.Loyalty = "Y"; s.VIPName = "Club"; }, {}, "Club"},
        {"no weight line for a weight of 0", [](TSlip1& s) { s.Lines << itemLine(1, 10, 15); }, {}, "Total Weight"},
        {"no rewards block",
         [](TSlip1& s) { s.Rewards = "Y"; s.Header.UField4 = "LUMORA"; }, {}, "Lumora Rewards"},
        {"account sale: ends after the cut and one blank line",
         [](TSlip1& s) { s.Header.TxTp = "POSART"; }, {}, k_kick},
    });
}

TEST(SlipLayoutRules, Slip20)
{
    const QByteArray bold = QByteArray::fromHex("1b4501"), normal = QByteArray::fromHex("1d4200 1b4500");
    // Sets up the home currency, one foreign currency and a single "CY" payment, with the same
    // amount as the header's cash. Change in the header is left to the case. Where the first case
    // lowers Cash to 185 afterwards, the slip must still print 200.00, which shows that the figure
    // comes from the payment row.
    const auto paid = [](TSlip1& s, const QString& ccy, double amount, double change, const QString& voucher) {
        s.CCYSymbol = "R";
        s.CCYCode = "ZAR";
        s.CCYName = "Rand";
        s.ForeignCCY[0] = "USD";
        s.ForeignCCYName[0] = "US Dollar";
        s.Header.Tendered = amount;
        s.Header.Cash = amount;
        s.Payments << TSlipPayment{"CY", ccy, voucher, {}, {}, amount, change};
    };
    runLayoutCases(&sps20_Layout, {
        {"home currency matched on its code, labelled with its symbol",
         [&](TSlip1& s) { paid(s, "ZAR", 200, 0, ""); s.Header.TenderChange = 15; s.Header.Cash = 185; },
         "Tendered Values :\r\n[R] Rand..............:      200.00\r\n" + bold +
             "Change Given.......:        15.00" + normal,
         {}},
        {"a row carrying the symbol is not the home currency",
         [&](TSlip1& s) { paid(s, "R", 200, 0, ""); }, {}, "[R] Rand"},
        {"foreign change voucher",
         [&](TSlip1& s) { paid(s, "USD", 30, 5, "D"); s.Header.TenderChange = 5; },
         "[USD] US Dollar.......:       30.00\r\n" + bold + "USD Change Voucher..        5.00" + normal, "Change Given"},
        {"23-character tender labels",
         [](TSlip1& s) { s.Header.Tendered = 50; s.Header.CreditCards = 50; }, "Credit Cards.........:        50.00\r\n",
         {}},
        {"fiscal block off even with an RV row",
         [](TSlip1& s) { s.Payments << TSlipPayment{"RV", {}, {}, "SIG", "BPN1", 0, 0}; }, {}, "Revmax"},
        {"fiscal block on, the last RV row wins",
         [](TSlip1& s) {
             // With two RV rows the later one counts, so "SIG" and "BPN1" are printed and nothing
             // of the first row may remain.
             s.RevmaxActive = "Y";
             s.Payments << TSlipPayment{"RV", {}, {}, "OLD", "BPN0", 0, 0}
                        << TSlipPayment{"RV", {}, {}, "SIG", "BPN1", 0, 0};
         },
         "Revmax Information\r\n---------------------------------------\r\nSignature : SIG\r\nBPN : BPN1\r\n", "OLD"},
        {"fiscal block on without an RV row: empty values",
         [](TSlip1& s) { s.RevmaxActive = "Y"; }, "Signature : \r\nBPN : \r\n", {}},
        {"VAT mark 7.5", [](TSlip1& s) { s.Lines << itemLine(1, 10, 7.5); }, " [7.5%] ", {}},
        {"weight 2.5", [](TSlip1& s) { TSlip1Line l = itemLine(1, 10, 15); l.Weight = 2.5; s.Lines << l; },
         "Total Weight : 2.5\r\n", {}},
        {"kit with three components",
         [](TSlip1& s) {
             // The kit row comes first, then the heading of the list and the components in the
             // order they were added. The pattern runs to the following rule line, so a fourth row
             // or a stray price would break it.
             TSlip1Line l = itemLine(1, 250, 15);
             l.PriceIncl = 250;
             l.StockType = "K";
             l.Kit << TSlip1KitRow{"Pliers", 2, 0, "N"} << TSlip1KitRow{"Screwdriver", 1, 0, "N"}
                   << TSlip1KitRow{"Spirit Level 600mm", 1, 0, "N"};
             s.Lines << l;
         },
         "      1.000 x 250.00            250.00  \r\n \r\n     **>> KIT PROMOTION ITEMS <<**     \r\n2.00 x Pliers\r\n"
         "1.00 x Screwdriver\r\n1.00 x Spirit Level 600mm\r\n---",
         {}},
        {"non-member with VIP 22: VIP 6 as it stands",
         [](TSlip1& s) { s.Loyalty = "Y"; s.VIPNonMemberPart = "Y"; s.VIPLost = "Join && today"; },
         "Join && today\r\n---", {}},
        {"non-member without VIP 22: nothing",
         [](TSlip1& s) { s.Loyalty = "Y"; s.VIPLost = "Join && today"; }, {}, "Join"},
        {"member's return: no member heading",
         [](TSlip1& s) {
             // Each member switch needed for the heading is on, so it is the return type that
             // suppresses it.
             s.Header.TxTp = "POSCSR";
             s.Loyalty = "Y"; s.MemberFlag = "Y"; s.VIPMemberPart = "Y"; s.PointsBalance = 380; s.VIPName = "Club";
         },
         {}, "Member *"},
    });
}

// A bulk pickup number belongs to the document and not to the print. The first print draws it from
// SYSNumbers and stores it in POSBulkPickup; later prints of the same document have to show the
// stored number and leave the counter alone.
TEST_F(SlipLayoutsTest, BulkPickupNumberIsDrawnOncePerDocument)
{
    TSlipFixture f;
    set(f.header, "DocNo", "3019999");
    f.lines << lineRow("B12", "Bolts", 2, 3.5) << lineRow("B13", "Nuts", 3, 1);
    // Captures f by reference, so changing the header between calls changes the document being
    // printed. It returns empty bytes when no job arrived, so that the checks fail instead of
    // reading past the end of the list.
    const auto print = [&](int reprint) {
        f.reprint = reprint;
        load(f);
        capture.Jobs.clear();
        EXPECT_TRUE(prt_PrintSlipForm("SLIP6"));
        return capture.Jobs.isEmpty() ? QByteArray() : capture.Jobs[0].Data;
    };
    // The first print, a second copy and a later re-print.
    const QByteArray prints[] = {print(0), print(1), print(1)};
    // The number stands on two slips of the same job, hence the count of 2. Both also total the
    // quantities, 2 + 3 = 5, and not the number of lines.
    for (const QByteArray& p : prints) {
        EXPECT_EQ(p.count("Number : 03417"), 2) << "the bulk pickup and the picking slip";
        EXPECT_TRUE(p.contains("Total Line Items  : 5\r\n"));
        EXPECT_TRUE(p.contains("Total Items  : 5\r\n"));
    }
    // After three prints the counter has moved by one, from 416 to 417. The pickup row holds the
    // number as it is printed, padded to five digits.
    EXPECT_EQ(env.company->scalar("SELECT Number FROM SYSNumbers WHERE TxTp = 'POSPIK'"), "417");
    EXPECT_EQ(env.company->scalar("SELECT PickupNo FROM POSBulkPickup WHERE DocNo = '3019999'"), "03417");
    // Another document draws the next number.
    set(f.header, "DocNo", "3020000");
    EXPECT_TRUE(print(0).contains("Number : 03418"));
}

namespace {
// Shortens the many byte patterns below. It returns a QByteArray, so a text literal can be joined
// to it with +.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }
// The end of a slip in several layouts: seven blank lines to move the paper past the cutter, the
// cut, and one more blank line.
const QByteArray k_cutBytes = QByteArray(" \r\n").repeated(7) + QByteArray::fromHex("1b5001 1b6d") + " \r\n";
} // namespace

TEST(SlipLayoutRules, Slip5)
{
    // Line items are summed by quantity, 2 + 1.5 = 3.50. Tendered decides about the heading alone,
    // so a cheque is listed even without it. The barcode graphic is expected though no case sets
    // PrintBarcode. The card case runs from the card value to the kick in one pattern, which fixes
    // the order: card slip, cut, drawer.
    runLayoutCases(&sps5_Layout, {
        {"quantities 2 and 1.5 sum to 3.50",
         [](TSlip1& s) { s.Lines << itemLine(2, 10, 15) << itemLine(1.5, 10, 15); }, "Total Line Items  : 3.50\r\n", {}},
        {"no lines: 0.00", [](TSlip1&) {}, "Total Line Items  : 0.00\r\n", {}},
        {"Tendered 0: no heading, the tenders still",
         [](TSlip1& s) { s.Header.Cheques = 20; }, "Cheques............:        20.00\r\n", "Tendered"},
        {"tender heading underlined",
         [](TSlip1& s) { s.Header.Tendered = 20; s.Header.Cash = 20; },
         hex("1b2d31") + "Tendered Values :\r\n" + hex("1b2d30") + " \r\nCash", {}},
        {"wallets are no tender of the pass",
         [](TSlip1& s) { s.Header.Tendered = 20; s.Header.Wallets = 20; }, {}, "Wallets"},
        {"DocNo 123", [](TSlip1& s) { s.Header.DocNo = "123"; }, hex("1d6b02") + "610000000123" + '\0', {}},
        {"a re-print: the barcode text without the graphic",
         [](TSlip1& s) { s.RePrintMark = 1; }, "610003012345\r\n", hex("1d6b02")},
        {"card 150: its slip, cut before the kick",
         [](TSlip1& s) { s.Header.CreditCards = 150; },
         "Card Value :     150.00\r\n" + hex("1b40") + " \r\n \r\nPLEASE ATTACH WITH SIGNED CREDIT CARD STUB\r\n" +
             k_cutBytes + hex("1b70"),
         {}},
        {"cash account: no customer block", [](TSlip1& s) { s.Header.Address1 = "Street"; }, {}, "Street"},
        {"other account: customer, trimmed addresses, VAT",
         [](TSlip1& s) {
             // Address1 stays empty and Address2 is padded, so the expected text proves both that
             // empty lines are skipped and that blanks are removed.
             s.Header.Account = "D2"; s.Header.Name = "Naidoo"; s.Header.Address2 = " 14 Kloof "; s.Header.VATNumber = "455";
         },
         "D2/Naidoo\r\n14 Kloof\r\nCustomer VAT No.: 455\r\n=======", {}},
        {"a type that is no sale: no customer block",
         [](TSlip1& s) { s.Header.TxTp = "DEBDNT"; s.Header.Account = "D2"; s.Header.Name = "Naidoo"; }, {}, "D2/"},
        {"a type that is no sale: no kick", [](TSlip1& s) { s.Header.TxTp = "DEBDNT"; }, {}, k_kick},
        {"account sale: no kick", [](TSlip1& s) { s.Header.TxTp = "POSASL"; }, {}, k_kick},
    });
}

TEST(SlipLayoutRules, Slip6)
{
    // A line with a link code and a pickup number. itemLine() gives it stock code "1", so the case
    // that expects the link code can also check that the stock code is not printed in its place.
    const auto picked = [](TSlip1& s) {
        TSlip1Line l = itemLine(12, 3.5, 15);
        l.PackSize = "1";
        l.Units = "EA";
        l.LinkCode = "B12-GALV";
        s.Lines << l;
        s.PickupNo = "03417";
    };
    // SLIP6 prints a bulk pickup and a picking slip in one job, each with its own total label,
    // "Total Line Items" and "Total Items". The kick of a cash sale comes after the first cut,
    // between the two. A free line replaces the pick row, and the graphic depends on the re-print
    // mark without PrintBarcode being set.
    runLayoutCases(&sps6_Layout, {
        {"opens with GS / and the blank line as its mode byte", [](TSlip1&) {}, hex("1d2f") + " \r\n" + hex("1b40"), {}},
        {"pick row in bold", picked, hex("1b4531") + "1-EA         Pick Qty :  12\r\n" + hex("1b40"), {}},
        {"the link code before the stock code", picked, "Item Code : B12-GALV\r\n", "Item Code : 1\r\n"},
        {"the stock code without a link code", [](TSlip1& s) { s.Lines << itemLine(1, 1, 15); }, "Item Code : 1\r\n", {}},
        {"free stock instead of the pick row",
         [](TSlip1& s) { TSlip1Line l = itemLine(3, 0, 15); l.FreeLineInd = "Y"; s.Lines << l; },
         hex("1b4531") + "** PROMOTION FREE STOCK : 3\r\n", "Pick Qty"},
        {"quantities 2 and 3: 5 on the pickup and the picking slip",
         [](TSlip1& s) { s.Lines << itemLine(2, 1, 15) << itemLine(3, 1, 15); },
         "Total Line Items  : 5\r\n", {}},
        {"the picking slip's total",
         [](TSlip1& s) { s.Lines << itemLine(2, 1, 15) << itemLine(3, 1, 15); },
         "Total Items  : 5\r\n---------------------------------------\r\n" + hex("1b6100"), {}},
        {"the number on both slips, no barcode text line", picked,
         "Number : 03417       \r\n" + hex("1b40 1b30 1b4501"), "610003012345\r\n"},
        {"first print: the graphic", [](TSlip1&) {}, hex("1d6b02") + "610003012345" + '\0', {}},
        {"re-print: no graphic", [](TSlip1& s) { s.RePrintMark = 1; }, {}, hex("1d6b02")},
        {"cash sale: the kick between the slips",
         [](TSlip1&) {}, hex("1b5001 1b6d") + " \r\n" + hex("1b70"), {}},
        {"account sale with a licence: licence line, no kick",
         [](TSlip1& s) {
             s.Header.TxTp = "POSASL"; s.Header.Account = "D1"; s.Header.Name = "Builder";
             s.Header.LicenseNo = " L1 "; s.Header.LicenseExpDate = "2027/01/31";
         },
         "D1/Builder\r\nLicense No.   : L1  [2027/01/31]\r\n=====", k_kick},
    });
}

TEST(SlipLayoutRules, Slip7)
{
    // A tile with a size and boxes. It has a VAT rate of 15 so that the first case can show that
    // tiles print no VAT text.
    const auto tile = [](TSlip1& s) {
        TSlip1Line l = itemLine(4, 10, 15);
        l.Description1 = "Tile";
        l.StockType = "T";
        l.TileSize = "600x600";
        l.NoOfBox = 4;
        s.Lines << l;
    };
    // The VAT text has two significant digits: 7.5 stays "7.5%", while 14.25 becomes "14%". The
    // barcode is a 6, the till in three digits and the document in eight, so till 999 and document
    // 1234 give 699900001234. Its absent pattern ends in a line end and so means the text line, as
    // the graphic ends in a zero byte.
    runLayoutCases(&sps7_Layout, {
        {"a tile: marked, no VAT text, its size and boxes", tile,
         "Tile      [TILE]\r\nItem Code : 1       Units: \r\n4.00 x 10.00             40.00\r\n"
         "Tile Size : 600x600        Boxes : 4\r\n---",
         "15%"},
        {"a tile without a size: no size line",
         [&](TSlip1& s) { tile(s); s.Lines.last().TileSize = " "; }, {}, "Tile Size"},
        {"an item: VAT text and price row",
         [](TSlip1& s) { s.Lines << itemLine(1, 10, 7.5); }, "7.5%  1.00 x 10.00               10.00\r\n", {}},
        {"a VAT rate of 14.25 in two digits", [](TSlip1& s) { s.Lines << itemLine(1, 10, 14.25); }, "\r\n14%  1.00", {}},
        {"discount 0: no discount line", [](TSlip1& s) { s.Lines << itemLine(1, 10, 15); }, {}, "DISCTYPE"},
        {"discount 10",
         [](TSlip1& s) {
             TSlip1Line l = itemLine(1, 100, 15); l.DiscountType = "P"; l.DiscountValue = 10; l.LineDiscount = 10;
             s.Lines << l;
         },
         "DISCTYPE: P     10.00      10.00\r\n", {}},
        {"boxes 3 and 5, weights 1.5 and 2.25",
         [](TSlip1& s) {
             // Boxes and weights are summed over the lines: 3 + 5 = 8 boxes and 1.5 + 2.25 =
             // 3.750. Both lines have quantity 1, which gives the 2.00 items.
             TSlip1Line a = itemLine(1, 1, 15), b = itemLine(1, 1, 15);
             a.NoOfBox = 3; a.Weight = 1.5; b.NoOfBox = 5; b.Weight = 2.25;
             s.Lines << a << b;
         },
         "Total Items  :     2.00\r\nTotal Boxes  : 8\r\nTotal Weight :    3.750\r\n", {}},
        {"the document's discount is the header's line discounts",
         [](TSlip1& s) { s.Header.TotalLineDisc = 10; }, "        Discount..........:      10.00\r\n", {}},
        {"TIL 68 off: no barcode", [](TSlip1&) {}, {}, hex("1d6850")},
        {"the document's till 999 and number 1234",
         [](TSlip1& s) { s.PrintBarcode = "Y"; s.Header.TillNo = "999"; s.Header.DocNo = "1234"; },
         hex("1d6b02") + "699900001234" + '\0', "699900001234\r\n"},
        {"card 99.5: general form, before the kick",
         [](TSlip1& s) { s.Header.CreditCards = 99.5; }, "Card Value : 99.5\r\n", {}},
        {"charity spelled with a capital C",
         [](TSlip1& s) { s.Charity = "Y"; s.Header.RoundingUp = 0.2; }, "Customer Contribution to Charity.: 0.20\r\n", {}},
        {"a type that is no sale: no title",
         [](TSlip1& s) { s.Header.TxTp = "DEBDNT"; }, {}, "TAX"},
    });
}

TEST(SlipLayoutRules, Slip8)
{
    // Prepares an account document of 1519 against a balance of 5000. The balance is the one after
    // posting, so the layout has to work back to the previous one.
    const auto account = [](TSlip1& s, const char* txTp) {
        s.Header.TxTp = txTp;
        s.Header.Account = "D1001";
        s.Header.Name = "Builder";
        s.Header.TotalIncl = 1519;
        s.AccountBalance = 5000;
    };
    // For a sale the previous balance is 5000 - 1519 = 3481; for a return it is 3481 + 1519 =
    // 5000. The instalment is a sixth of the sale, 1519 / 6 = 253.17, and 0.00 for a return. Till
    // 001 and document 55 are padded to 600100000055.
    runLayoutCases(&sps8_Layout, {
        {"cash sale: signature, no balance block",
         [](TSlip1&) {}, "       0.00\r\n \r\n \r\nCust Signiture________________________\r\n \r\n", "Balance"},
        {"account sale: the document taken out of the current balance",
         [&](TSlip1& s) { account(s, "POSASL"); },
         "         Previous Balance :    3481.00\r\n         Current Purchase :    1519.00\r\n"
         "         New Balance      :    5000.00\r\n         Installment      :     253.17\r\n",
         {}},
        {"account return: the document put back, no instalment",
         [&](TSlip1& s) { account(s, "POSART"); s.AccountBalance = 3481; },
         "         Previous Balance :    5000.00\r\n         Current Credit   :    1519.00\r\n"
         "         New Balance      :    3481.00\r\n         Installment      :       0.00\r\n",
         {}},
        {"price row: VAT, quantity, price, discount, total",
         [](TSlip1& s) { s.Lines << itemLine(2, 10, 15); }, "\r\n15%  2.00 x 10.00  0       20.00\r\n", {}},
        {"the document's till and number in the barcode",
         [](TSlip1& s) { s.PrintBarcode = "Y"; s.Header.TillNo = "001"; s.Header.DocNo = "55"; },
         hex("1d6b02") + "600100000055" + '\0', {}},
        {"TIL 68 off: the cut after seven blank lines",
         [](TSlip1&) {}, hex("1b40") + k_cutBytes, hex("1d6850")},
    });
    // Checked outside the table because contains() cannot tell one occurrence from two. No expiry
    // date is set, so the brackets stay empty.
    TSlip1 s = baseSlip();
    account(s, "POSASL");
    s.Header.LicenseNo = "L1";
    EXPECT_EQ(sps8_Layout(s).count("License No.   : L1  []\r\n"), 2) << "in the company block and the customer block";
}

TEST(SlipLayoutRules, Slip9)
{
    // Gives the heading rep R7 and the line rep R8, so that each case can tell which of the two
    // was printed. The line's name ends in a blank that must not reach the slip.
    const auto repLine = [](TSlip1& s) {
        s.Header.Salesrep = "R7";
        s.RepName = "Pieter";
        TSlip1Line l = itemLine(1, 10, 15);
        l.Salesrep = "R8";
        l.RepName = "Zanele ";
        s.Lines << l;
    };
    // The document number is padded with zeros on the left, so 4711 and 47110 stay different:
    // 600000004711 and 600000047110. As in SLIP5 the graphic does not wait for PrintBarcode, and a
    // second copy keeps the text beneath it.
    runLayoutCases(&sps9_Layout, {
        {"TIL 15 on: the rep on every line",
         [&](TSlip1& s) { repLine(s); s.NoRepLine = "Y"; }, "Rep  : R8/Zanele\r\n---", "Rep  : R7"},
        {"TIL 15 off: the rep in the heading only", repLine, "Rep  : R7/Pieter\r\n", "Rep  : R8"},
        {"TIL 15 off, a blank rep", [](TSlip1&) {}, "Rep  : /\r\n", {}},
        {"account sale: cellphone and delivery address, not the postal one",
         [](TSlip1& s) {
             s.Header.TxTp = "POSASL"; s.Header.Account = "D1"; s.Header.Name = "Builder";
             s.Header.CellPhone = " 082 "; s.Header.Address1 = "Postal"; s.Header.DeliveryAddress2 = "Site 4";
         },
         "D1/Builder\r\n082\r\nSite 4\r\n=====", "Postal"},
        {"line discount 0 with a type: no discount line",
         [](TSlip1& s) { TSlip1Line l = itemLine(1, 10, 15); l.DiscountType = "P"; l.DiscountValue = 5; s.Lines << l; },
         {}, "Discount Perc"},
        {"weight 0: no weight line", [](TSlip1& s) { s.Lines << itemLine(1, 10, 15); }, {}, "Total Weight"},
        {"DocNo 4711", [](TSlip1& s) { s.Header.DocNo = "4711"; }, hex("1d6b02") + "600000004711" + '\0', {}},
        {"DocNo 47110 stays another barcode",
         [](TSlip1& s) { s.Header.DocNo = "47110"; }, hex("1d6b02") + "600000047110" + '\0', {}},
        {"a second copy: the barcode text, no graphic",
         [](TSlip1& s) { s.RePrintMark = 1; }, "600003012345\r\n", hex("1d6b02")},
        {"exclusive price row",
         [](TSlip1& s) {
             // This layout prices without VAT: 11.50 / 1.15 = 10.00 each and 20.00 for two.
             // itemLine() has set the inclusive total to 23, so a row taken from the wrong columns
             // would fail.
             TSlip1Line l = itemLine(2, 11.5, 15); l.PriceExcl = 10; l.LineTotalExcl = 20; s.Lines << l;
         },
         " x 10.00        15%       20.00\r\n", {}},
    });
}
