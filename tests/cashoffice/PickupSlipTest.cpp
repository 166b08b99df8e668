// The pick-up slip: each layout case's bytes against its expected file
// under tests/cashoffice/slips/ (UPDATE_GOLDEN=1 rewrites them), then the
// slip of a saved pickup read back and sent, and the failures.
#include "CashOfficeTestSupport.h"
#include "CofSlipGolden.h"
#include "SysCurrencySplit.h"
#include "SysPrtTillPickups.h"
#include "SysSQLBuild.h"
#include "SysTillPickup.h"
#include "login/SysLogIn.h"
#include "platform/RawPrinter.h"


#include <functional>

using namespace qor;
using coftest::kToday;

namespace {

// A pickup as the reader gives it: cash office C1, till 03, cash-up 3001.
TPickupSlip baseSlip()
{
    TPickupSlip s;
    s.branchShortName = "HILLCREST";
    s.cofTillNo = "C1";
    s.cofTillName = "CASH OFFICE 1";
    s.tillNo = "03";
    s.cashier = "MARY - 1001";
    s.pickupDate = "2024/06/14";
    s.pickupTime = "10:15:00";
    s.cashupNo = 3001;
    s.ccySymbol = "L";
    for (int n = 0; n < 4; ++n)
        s.tenderLabel[n] = stpup_TenderLabel("Tender " + QString::number(n + 1));
    s.dtoDate = "2024/06/14";
    s.dtoTime = "10:15:00";
    s.dtoUser = "USER";
    s.dtoMacID = "WS01";
    return s;
}

TEST(PickupSlipLayout, SlipsMatchTheirExpectedBytes)
{
    // The name picks the expected file, so renaming a case means renaming its file too; build
    // changes just the fields the case is about.
    struct Case {
        const char* name;
        std::function<void(TPickupSlip&)> build;
    };
    const Case cases[] = {
        {"cash_only", [](TPickupSlip& s) { s.cash = 300; }},
        {"notes_and_coins",
         [](TPickupSlip& s) {
             s.cash = 107.5;
             s.notes = 100;
             s.coins = 7.5;
         }},
        {"coins_only",   // no notes line, still the blank line after the cash
         [](TPickupSlip& s) {
             s.cash = 7.5;
             s.coins = 7.5;
         }},
        {"every_tender",
         [](TPickupSlip& s) {
             // The amounts differ, 1 to 6, so two lines swapped in the layout change the bytes.
             // The last two labels differ in length and outer spaces, to cover trimming and
             // cutting.
             s.cash = 1;
             s.cheques = 2;
             s.creditCards = 3;
             s.wallets = 4;
             s.tender[2] = 5;
             s.tender[3] = 6;
             s.tenderLabel[2] = stpup_TenderLabel("  Loyalty points redeemed ");
             s.tenderLabel[3] = stpup_TenderLabel("Gift cards");
         }},
        {"transfers_only", [](TPickupSlip& s) { s.transfers = 50; }},
        {"split_with_vouchers",
         [](TPickupSlip& s) {
             // The currency amounts are face values: 500 + 20 + 10 gives the ccyTotal of 530, not
             // the cash of 1065. Slot 2 is left empty between USD and EUR, so the layout has to
             // step over a gap.
             s.cash = 1065;
             s.notes = 1065;
             s.vouchers = 75;
             s.voucherList = {{"V1", 50}, {"V2", 1025}};
             s.split = true;
             s.ccyTotal = 530;
             s.ccyCode[0] = "LOC";
             s.ccyAmount[0] = 500;
             s.ccyCode[1] = "USD";
             s.ccyAmount[1] = 20;
             s.ccyCode[3] = "EUR";
             s.ccyAmount[3] = 10;
         }},
        {"vouchers_zero_no_list",   // listed vouchers but no voucher amount
         [](TPickupSlip& s) {
             s.cash = 10;
             s.voucherList = {{"V1", 50}};
         }},
    };
    for (const Case& c : cases) {
        TPickupSlip s = baseSlip();
        c.build(s);
        cofslip::expectGolden(c.name, stpup_Layout(s));
    }
}

TEST(PickupSlipLayout, KeyLinesOfTheSlip)
{
    TPickupSlip s = baseSlip();
    s.transfers = 50;
    s.tender[2] = 5;
    s.tenderLabel[2] = stpup_TenderLabel("  Loyalty points redeemed ");
    const QByteArray b = stpup_Layout(s);
    // The heading adds the tenders up: transfers 50 + extra tender 5 = 55.00.
    EXPECT_TRUE(b.contains(QByteArray("\x1b!1Pickup : L 55.00     \r\n")));
    // The label loses its outer spaces and is cut to 13 characters, so "  Loyalty points redeemed
    // " becomes "Loyalty point".
    EXPECT_TRUE(b.contains("\r\nLoyalty point :        5.00\r\n"));
    EXPECT_FALSE(b.contains("Transfers"));
    // The length is given by hand and has to equal the bytes in the literal, 5 here and 11 in the
    // next check; change literal and length together.
    EXPECT_TRUE(b.startsWith(QByteArray("\x1b@\x1b!1", 5)));
    EXPECT_TRUE(b.endsWith(QByteArray("\x1b\x50\x01\x1bm \r\n\x1bp1", 11)));
}

// Takes a pickup from save to print against a seeded database, with the raw printer replaced by
// one that records its jobs. save() leaves the key of the stored pickup in the stpup globals, and
// the read and print functions find their pickup by it.
class PickupSlip : public coftest::CashOfficeTest {
protected:
    PickupSlip() : printer(&capture)
    {
        env.company->exec("INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo, Name, VisUser) VALUES "
                          "('01', '01', 'C1', 'CASH OFFICE 1', 'USER')");
        tills.till({.tillNo = "03", .name = "CASHIER 03", .status = "O", .cashupNo = 3001});
        tills.till({.tillNo = "04", .name = "CASHIER 04", .status = "O", .cashupNo = 12});
        tills.voucher("V1", "03", "POSCSH", 50, kToday, "P");
        tills.voucher("V2", "03", "POSCSH", 25, kToday, "P");
        xDefaultPrinter = "SLIPS";
        xCOParm30 = "N";
    }
    ~PickupSlip() override { xCOParm30.clear(); }

    // Saves for till 03 unless the request names another, then copies till, cash-up, date and time
    // into the stpup globals. Each call overwrites them, so the pickup saved last is the one that
    // gets printed.
    TPickupResult save(TPickupRequest r)
    {
        r.tillNo = r.tillNo.isEmpty() ? QString("03") : r.tillNo;
        const TPickupResult out = tpu_SavePickup(r);
        EXPECT_TRUE(out.saved) << out.error.toStdString();
        stpupTillNo = r.tillNo;
        stpupCashUpNo = out.cashupNo;
        stpupPickUpDate = out.pickupDate;
        stpupPickUpTime = out.pickupTime;
        return out;
    }
    TPickupVoucher voucher(const QString& no)
    {
        return tpu_CheckVoucher(no, {}).voucher;
    }

    // capture is declared before printer because printer is built with its address; members are
    // destroyed in reverse order, so capture outlives it.
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
};

TEST_F(PickupSlip, TheSlipShowsTheStoredPickupWithExactlyItsVouchers)
{
    // Another till's pickup at the same second takes its own voucher.
    TPickupRequest other;
    other.tillNo = "04";
    other.draw.vouchers = 25;
    other.vouchers << voucher("V2");
    // This save has to come first, since the one below must leave till 03's key in the globals.
    save(other);

    TPickupRequest r;
    r.draw.cash = 100;
    r.draw.vouchers = 50;
    r.vouchers << voucher("V1");
    save(r);
    // Gives V2 the time of till 03's pickup, so the time cannot tell the two apart and the read
    // has to go by more than that.
    env.company->exec("UPDATE POSVouchers SET PickUpTime = " + vt_Text(stpupPickUpTime) + " WHERE VoucherNo = 'V2'");

    TPickupSlip slip;
    ASSERT_TRUE(stpup_ReadPickup(slip));
    EXPECT_EQ(slip.cash, 100);
    EXPECT_EQ(slip.vouchers, 50);
    ASSERT_EQ(slip.voucherList.size(), 1);
    EXPECT_EQ(slip.voucherList[0].voucherNo, "V1");
    EXPECT_EQ(slip.cofTillNo, "C1");

    ASSERT_TRUE(stpup_PrintPickupSlip());
    ASSERT_EQ(capture.Jobs.size(), 1);
    EXPECT_EQ(capture.Jobs[0].Printer, "SLIPS");
    EXPECT_TRUE(capture.Jobs[0].Data.contains("V1..........................:      50.00"));
    EXPECT_FALSE(capture.Jobs[0].Data.contains("V2."));
}

TEST_F(PickupSlip, TheCurrencySectionComesFromThePickupsLines)
{
    splitOn();
    xCOParm30 = "Y";
    xCCYCode = "ZAR";
    xForeignCCY1 = "USD";
    xForeignCCY3 = "EUR";
    TCurrencyCapture c;
    // Each line is code, date, rate and amount, and together they make up the cash drawn: 500 x 1
    // + 20 x 18.25 + 10 x 20 = 500 + 365 + 200 = 1065.
    c.Accept({{"ZAR", kToday, 1, 500}, {"USD", "2024/05/01", 18.25, 20}, {"EUR", kToday, 20, 10}}, 1065);
    TPickupRequest r;
    r.draw.cash = 1065;
    r.draw.notes = 1065;
    r.capture = &c;
    save(r);
    TPickupSlip slip;
    ASSERT_TRUE(stpup_Read_POSTillCCYTxans(slip));
    EXPECT_EQ(slip.ccyTotal, 530);
    EXPECT_EQ(slip.ccyCode[0], "ZAR");
    EXPECT_EQ(slip.ccyAmount[0], 500);
    EXPECT_EQ(slip.ccyAmount[1], 20);
    // Slots follow the currency settings: xForeignCCY2 is not set here, so slot 2 stays at zero
    // and EUR keeps slot 3.
    EXPECT_EQ(slip.ccyAmount[2], 0);
    EXPECT_EQ(slip.ccyAmount[3], 10);
    ASSERT_TRUE(stpup_PrintPickupSlip());
    ASSERT_EQ(capture.Jobs.size(), 1);
    EXPECT_TRUE(capture.Jobs[0].Data.contains("SPLIT PICKUP VALUES :\r\nZAR      500.00\r\nUSD       20.00\r\n"
                                              "EUR       10.00\r\n"));
    xCCYCode.clear();
    xForeignCCY1.clear();
    xForeignCCY3.clear();
}

TEST_F(PickupSlip, FailuresAreReportedAndTheDataStaySaved)
{
    TPickupRequest r;
    r.draw.cash = 100;
    save(r);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"printer refuses", [this] { capture.FailWith = "offline"; }, "Slip printer SLIPS : offline"},
        {"no such pickup", [] { stpupPickUpTime = "00:00:00"; }, "System Error : Pickup Record not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time is part of the key and the second case overwrites it; it is put back after the
        // checks so each pass starts from a key that finds the pickup.
        const QString time = stpupPickUpTime;
        // Without this the printer failure of the first case would still be set in the second.
        capture.FailWith.clear();
        c.arrange();
        EXPECT_FALSE(stpup_PrintPickupSlip());
        EXPECT_EQ(stpupMessage, c.message);
        stpupPickUpTime = time;
        EXPECT_EQ(rows("SELECT count(*) FROM POSTillPickUps"), 1);
    }
}

} // namespace
