// The payout, deposit and recon slips: each layout case's bytes against its
// expected file, then the slips read from stored rows and sent, and the
// rows that cannot be found.
#include "CashOfficeTestSupport.h"
#include "CofSlipGolden.h"
#include "DialogAnswerer.h"
#include "SysPrtCOFDeposits.h"
#include "SysPrtCOFPayOuts.h"
#include "SysSQLBuild.h"
#include "platform/RawPrinter.h"

#include <functional>

using namespace qor;
using cofslip::expectGolden;
using coftest::kToday;

namespace {

// A complete slip that the cases alter one feature at a time. The stamps are fixed values, not the
// clock, so the bytes can be compared. sapGLAcNo and the currency slots are left unset on purpose.
TCofPayoutSlip basePayout()
{
    TCofPayoutSlip s;
    s.title = "MANAGEMENT PAYOUT";
    s.branchShortName = "HILLCREST";
    s.docNo = "P100";
    s.txTp = "POSCOP";
    s.payDate = "2024/06/14";
    s.payTime = "09:00:00";
    s.payee = "Joe's Plumbing";
    s.details = "Burst pipe";
    s.reference = "INV-778";
    s.supervisor = "MANAGER";
    s.ccySymbol = "R";
    s.amount = 115;
    s.glAcNo = "MANPAY";
    s.dtoDate = "2024/06/14";
    s.dtoTime = "09:01:02";
    s.dtoUser = "CLERK";
    s.dtoMacID = "COF-PC";
    return s;
}

TEST(PayoutSlipLayout, SlipsMatchTheirExpectedBytes)
{
    // The name also selects the expected file, so renaming a case means renaming its file.
    struct Case {
        const char* name;
        std::function<void(TCofPayoutSlip&)> build;
    };
    const Case cases[] = {
        {"payout_poscop", [](TCofPayoutSlip&) {}},
        {"payout_refund",
         [](TCofPayoutSlip& s) {
             s.title = "DEBTORS REFUND";
             s.txTp = "DEBRFN";
             s.glAcNo = "DEBPAY";
             s.sapGLAcNo = "DEBTOR-000123";
         }},
        {"payout_long_payee",   // 40 characters: the first 26 print
         [](TCofPayoutSlip& s) {
             s.title = "SUPPLIER PAYOUT";
             s.payee = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ";
             s.sapGLAcNo = "SUPPLIER-ACCOUNT-NUMBER-0042";
         }},
        {"payout_split",
         [](TCofPayoutSlip& s) {
             s.title = "ATM RETURNS";
             s.split = true;
             // The total is the plain sum of the slots, 100 + 30, whatever their currencies. Slot
             // 1 is left empty between two filled ones, to fix how a gap prints.
             s.ccyTotal = 130;
             s.ccyCode[0] = "ZAR";
             s.ccyAmount[0] = 100;
             s.ccyCode[2] = "USD";
             s.ccyAmount[2] = 30;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from a new copy, so no change carries over to the next.
        TCofPayoutSlip s = basePayout();
        c.build(s);
        expectGolden(c.name, smp_Layout(s));
    }
}

TEST(PayoutSlipLayout, KeyLines)
{
    TCofPayoutSlip s = basePayout();
    QByteArray b = smp_Layout(s);
    // The byte count is given by hand and must change along with the literal, here and at the end
    // of the slip.
    EXPECT_TRUE(b.startsWith(QByteArray("\x1b@\x1b!1\x1d\x42\x01", 8)));
    EXPECT_TRUE(b.contains("Payout No   : P100\r\n"));
    EXPECT_TRUE(b.contains("Paid To   : Joe's Plumbing\r\n"));
    // The amount is left-aligned in ten characters: "115.00" and four spaces.
    EXPECT_TRUE(b.contains("Paid : R 115.00    \r\n"));
    // glAcNo is filled with MANPAY, and that alone does not bring an account line.
    EXPECT_FALSE(b.contains("Account"));
    EXPECT_TRUE(b.endsWith(QByteArray("\x1b\x50\x01\x1bm \r\n\x1bp1", 11)));
    // The type alone switches the wording to that of a refund; the title is still the management
    // one.
    s.txTp = "DEBRFN";
    s.payee = QString(40, 'X');
    b = smp_Layout(s);
    EXPECT_TRUE(b.contains("Refund No   : P100\r\n"));
    EXPECT_TRUE(b.contains("Refund Ref: " + QByteArray(26, 'X') + "\r\n"));
}

// The same values that the deferred day in the screen tests saves as D100. Both are compared with
// deposit_cash, so they have to change together.
TDepositSlip baseDeposit()
{
    TDepositSlip s;
    s.branchShortName = "HILLCREST";
    s.ccySymbol = "R";
    s.depositDate = "2024/05/02";
    s.depositTime = "17:30:00";
    s.slipNo = "D100";
    s.reference = "R1";
    s.cash = 900;
    s.dtoDate = "2024/05/02";
    s.dtoTime = "17:30:00";
    s.dtoUser = "DEMO";
    s.dtoMacID = "TEST-PC";
    return s;
}

// Pickups of 1000 and 95 against 900 banked leave a difference of -195, the figures of the same
// deferred day. The prev fields describe the deposit before it, D099.
TReconSlip baseRecon()
{
    TReconSlip s;
    s.branchShortName = "HILLCREST";
    s.prevDtoDate = "2024/05/01";
    s.prevDtoTime = "16:00:00";
    s.prevSlipNo = "D099";
    s.prevReference = "R0";
    s.prevCash = 1500;
    s.tills = {{"01", 1000}, {"02", 95}};
    s.cash = 900;
    s.dtoDate = "2024/05/02";
    s.dtoTime = "17:30:00";
    s.dtoUser = "DEMO";
    s.dtoMacID = "TEST-PC";
    return s;
}

TEST(DepositSlipLayout, SlipsMatchTheirExpectedBytes)
{
    expectGolden("deposit_cash", sd_LayoutDeposit(baseDeposit()));
    TDepositSlip split = baseDeposit();
    split.cheques = 300;
    split.split = true;
    // 600 + 10 from the two slots; the 300 in cheques is not part of this total.
    split.ccyTotal = 610;
    split.ccyCode[0] = "ZAR";
    split.ccyAmount[0] = 600;
    split.ccyCode[1] = "USD";
    split.ccyAmount[1] = 10;
    expectGolden("deposit_split_cheques", sd_LayoutDeposit(split));
    expectGolden("recon_difference", sd_LayoutRecon(baseRecon()));
    TReconSlip even = baseRecon();
    // 800 + 450.5 equals the cash of 1250.5, so this slip has no difference line.
    even.tills = {{"01", 800}, {"02", 450.5}};
    even.cash = 1250.5;
    expectGolden("recon_even", sd_LayoutRecon(even));
}

TEST(DepositSlipLayout, TheDifferenceLine)
{
    struct Case {
        const char* name;
        QList<TReconSlipTill> tills;
        double cash;
        const char* line;   // null: no difference line
    };
    // The difference is the cash less the sum of the pickups: 1300 - 1250.5 = 49.50. In doubles
    // 0.1 + 0.2 is not exactly 0.3, so the second case fails if the sums are compared without
    // rounding to cents. The amount fills twelve characters, and the label is matched letter for
    // letter as printed.
    const Case cases[] = {
        {"even", {{"01", 800}, {"02", 450.5}}, 1250.5, nullptr},
        {"even in cents only", {{"01", 0.1}, {"02", 0.2}}, 0.3, nullptr},
        {"above", {{"01", 800}, {"02", 450.5}}, 1300, "Defference     : 49.50       \r\n"},
        {"below", {{"01", 1000}, {"02", 95}}, 900, "Defference     : -195.00     \r\n"},
        {"no pickups", {}, 40, "Defference     : 40.00       \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TReconSlip s = baseRecon();
        s.tills = c.tills;
        s.cash = c.cash;
        const QByteArray b = sd_LayoutRecon(s);
        if (c.line)
            EXPECT_TRUE(b.contains(c.line)) << b.toStdString();
        else
            EXPECT_FALSE(b.contains("Defference"));
    }
}

// Slips printed from rows in the database, with the printer captured and every dialog recorded, so
// a test can tell a printed slip from a reported error.
class StoredSlips : public coftest::CashOfficeTest {
protected:
    StoredSlips() : printer(&capture)
    {
        xDefaultPrinter = "SLIPS";
        xBRShortName = "HILLCREST";
        xCCYSymbol = "R";
        xCOParm30 = "N";
    }
    ~StoredSlips() override
    {
        xCOParm30.clear();
        xBRShortName.clear();
        xCCYSymbol.clear();
    }
    // Has to stand before printer, which is given its address in the constructor.
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
    TDialogAnswerer answers;
};

TEST_F(StoredSlips, APayoutSlipShowsTheStoredRowAndItsCurrencyLines)
{
    tills.cofPayout("C1", kToday, "09:00:00", "P100", "ATMRTN", "HO", 130, 0, "ATM 1");
    env.company->exec("INSERT INTO POSCOFTillCCYTxans (CO, Branch, COFTillNo, TxTp, DocNo, TranDate, TranTime, "
                      "CCYCode, CCYAmount) VALUES ('01', '01', 'C1', 'ATMRTN', 'P100', '2024/06/14', '09:00:00', "
                      "'USD', 5), ('01', '01', 'C1', 'ATMRTN', 'P100', '2024/06/14', '09:00:00', 'USD', 30)");
    // Turns on the currency section, which the fixture leaves off with "N". The lines are placed
    // by matching their code to the session's currencies, hence the USD below.
    xCOParm30 = "Y";
    xForeignCCY2 = "USD";
    // The print routine takes no arguments: the document number and title are globals and must be
    // set before the call.
    smpDocNo = "P100";
    smpTitle = "ATM RETURNS";
    smp_PrintPayOutSlip();
    // Cleared before the first assertion, because a failed ASSERT leaves the test at once and the
    // destructor does not reset this one.
    xForeignCCY2.clear();
    ASSERT_EQ(capture.Jobs.size(), 1);
    const QByteArray b = capture.Jobs[0].Data;
    EXPECT_TRUE(b.contains("ATM RETURNS"));
    // The section is there for the total of both lines; the slot shows the later one.
    EXPECT_TRUE(b.contains("SPLIT PAYOUT VALUES :\r\nUSD       30.00\r\n---"));
    // The amount paid is the payout row's own 130, not the sum of the currency lines.
    EXPECT_TRUE(b.contains("Paid : R 130.00    \r\n"));
    EXPECT_TRUE(answers.shown.isEmpty());
}

TEST_F(StoredSlips, RowsThatCannotBeFoundPrintNothing)
{
    // Error numbers are compared as text, since the payout routine reports five nines and the
    // deposit routines six.
    struct Case {
        const char* name;
        std::function<void()> print;
        const char* errorNo;
        const char* message;
        const char* routine;
    };
    const Case cases[] = {
        {"payout",
         [] {
             smpDocNo = "NONE";
             smp_PrintPayOutSlip();
         },
         "99999", "System Error : PayOut Record not Found", "smp_PrintPayOutSlip"},
        {"deposit",
         [] {
             // The deposit slip and the recon share this global, so each case sets it for itself.
             sdDepositSlipNo = "NONE";
             sd_PrintDepositslip();
         },
         "999999", "System Error : The Deposit Record was NOT FOUND", "sd_PrintDepositslip"},
        {"recon",
         [] {
             sdDepositSlipNo = "NONE";
             sd_PrintReconslip();
         },
         "999999", "System Error : The Deposit Record was NOT FOUND", "sd_PrintReconslip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the count again, so that exactly one error is expected from each case.
        answers.shown.clear();
        c.print();
        // The capture is not emptied between cases, so this also covers the ones before.
        EXPECT_TRUE(capture.Jobs.isEmpty());
        ASSERT_EQ(answers.count("ERROR"), 1);
        EXPECT_EQ(answers.last().field("xErrorNo"), c.errorNo);
        EXPECT_EQ(answers.last().field("xMessage"), QString("\r") + c.message);
        EXPECT_EQ(answers.last().field("xRoutine"), c.routine);
    }
}

} // namespace
