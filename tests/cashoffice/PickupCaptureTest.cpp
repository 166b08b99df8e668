// The pickup capture screen driven offscreen: its tender rows, the DRAW NOW
// rules, the notes and coins split, the voucher screen, and a save from the
// screen down to the slip.
#include "CashOfficeTestSupport.h"
#include "SysCofScreens.h"
#include "SysMessages.h"
#include "SysPrtTillPickups.h"
#include "SysSQLBuild.h"
#include "forms/COF014.h"
#include "login/SysLogIn.h"
#include "platform/RawPrinter.h"

#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

using namespace qor;
using coftest::kToday;

namespace {

// Till 03 is open on cash-up 3001 with takings of 2000 in cash and 75 in vouchers. The two stored
// vouchers, 50 and 25, make up exactly that 75.
class PickupCapture : public coftest::CashOfficeTest {
protected:
    PickupCapture() : printer(&capture)
    {
        env.company->exec("INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo, Name, VisUser) VALUES "
                          "('01', '01', 'C1', 'CASH OFFICE 1', 'USER')");
        tills.till({.tillNo = "03", .name = "CASHIER 03", .status = "O", .cashupNo = 3001, .openFloat = 100});
        tills.sale("03", kToday, "S1", {.cash = 2000, .vouchers = 75});
        tills.voucher("V1", "03", "POSCSH", 50, kToday, "P");
        tills.voucher("V2", "03", "POSCSH", 25, kToday, "P");
        // V2 can now be entered by its number or by its key, which the voucher tests use to reach
        // one voucher in two ways.
        env.company->exec("UPDATE POSVouchers SET VoucherKey = 'KEY2' WHERE VoucherNo = 'V2'");
        // The allowed tenders are globals that decide which rows the screen builds. All are
        // switched off first so that just cash and vouchers remain, whatever an earlier test left.
        for (QString* a : {&xAllowCash, &xAllowCheques, &xAllowCreditCards, &xAllowVouchers, &xAllowTransfers,
                           &xAllowTenderType1, &xAllowTenderType2, &xAllowTenderType3, &xAllowTenderType4})
            *a = "N";
        xAllowCash = xAllowVouchers = "Y";
        xDefaultPrinter = "SLIPS";
        xCOParm30 = "N";
    }
    ~PickupCapture() override { xAllowCash = xAllowVouchers = xCOParm30 = QString(); }

    // FormShow is called directly, without showing the window, and the till number must be set
    // before it because the rows are loaded there.
    std::unique_ptr<TfrmCOF014> open(const QString& tillNo = "03")
    {
        auto f = std::make_unique<TfrmCOF014>();
        f->xTillNo = tillNo;
        f->FormShow();
        return f;
    }
    static QStringList codes(const TfrmCOF014& f)
    {
        QStringList out;
        for (const TPickupTenderRow& r : f.Rows())
            out << r.code;
        return out;
    }
    // Gives -1 for a tender that has no row; the callers index with the result unchecked, so they
    // ask for tenders the fixture allows.
    static int rowOf(const TfrmCOF014& f, const QString& code) { return int(codes(f).indexOf(code)); }

    // The capture is declared before the printer that holds its address. Members are destroyed in
    // reverse order, so the printer goes first and does not outlive what it points to.
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
};

TEST_F(PickupCapture, TheRowsAreTheUsersTendersWithWalletsAlways)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList codes;
    };
    // Wallets have no switch among the flags and appear even when nothing is allowed. The extra
    // tender comes after them, so row numbers shift with the flags and the other tests look rows
    // up by code.
    const Case cases[] = {
        {"cash and vouchers", [] {}, {"CA", "VC", "WL"}},
        {"no cash", [] { xAllowCash = "N"; }, {"VC", "WL"}},
        {"nothing allowed", [] { xAllowCash = xAllowVouchers = "N"; }, {"WL"}},
        {"an extra tender", [] { xAllowTenderType3 = "Y"; }, {"CA", "VC", "WL", "T3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change globals, so the starting flags are put back before each one; otherwise
        // "no cash" would carry over into the next case.
        xAllowCash = xAllowVouchers = "Y";
        xAllowTenderType3 = "N";
        c.arrange();
        auto f = open();
        EXPECT_EQ(codes(*f), c.codes);
        EXPECT_EQ(f->grdValues->item(0, 5)->text(), c.codes[0]) << "the first tender fills the first line";
        EXPECT_EQ(f->grdValues->rowCount(), c.codes.size() + 1);
        EXPECT_EQ(f->grdValues->item(int(c.codes.size()), 0)->text(), "Totals");
    }
}

TEST_F(PickupCapture, TheGridShowsTakingsPickupsAndBalanceOfTheCurrentCashup)
{
    // The second pickup belongs to cash-up 3000 and must stay out: the cash balance is 2000 - 500
    // = 1500, and counting the 999 would spoil it.
    env.company->exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash) "
                      "VALUES ('01', '01', '03', 3001, '2024/06/14', '09:00:00', 500), "
                      "('01', '01', '03', 3000, '2024/06/13', '09:00:00', 999)");
    auto f = open();
    EXPECT_EQ(f->lblStatus->text(), "Open");
    EXPECT_EQ(f->lblCashupNo->text(), "3001");
    const int cash = rowOf(*f, "CA");
    EXPECT_EQ(f->grdValues->item(cash, 1)->text(), "2 000.00");
    EXPECT_EQ(f->grdValues->item(cash, 2)->text(), "500.00");
    EXPECT_EQ(f->grdValues->item(cash, 3)->text(), "1 500.00");
    // Row 3 is the totals line, straight after the three tenders: 1500 cash + 75 vouchers + 0
    // wallets = 1575.
    EXPECT_EQ(f->grdValues->item(3, 3)->text(), "1 575.00") << "footer of the balances";
}

TEST_F(PickupCapture, AnUnknownTillLeavesTheGridEmptyAndTheSaveStopsAtZero)
{
    auto f = open("99");
    EXPECT_TRUE(f->Rows().isEmpty());
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "014-001");
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rTill : 99 NOT FOUND ");
    // With no rows the drawn total is 0, so the save is refused by the zero check before it writes
    // a pickup.
    f->dxSaveClick();
    EXPECT_EQ(xStatusText[1], kZeroDrawing);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillPickUps"), 0);
}

TEST_F(PickupCapture, DrawNowRulesKeepTheFooterAndTheSplitTrue)
{
    auto f = open();
    const int cash = rowOf(*f, "CA"), wl = rowOf(*f, "WL");
    struct Step {
        const char* name;
        std::function<void()> act;
        double cashDraw, notes, coins, total;
    };
    // The steps build on each other and their order matters. The 20 in wallets stays in every
    // later total, so 107.50 in cash gives 127.50 and 1065 gives 1085. A currency split counts
    // wholly as notes. Typing the same cash again keeps the split, but a different amount clears
    // it because notes and coins would no longer add up to it.
    const Step steps[] = {
        {"cash 300", [&] { f->KeyDraw(cash, 300); }, 300, 0, 0, 300},
        {"wallets 20", [&] { f->KeyDraw(wl, 20); }, 300, 0, 0, 320},
        {"negative shows 0", [&] { f->KeyDraw(cash, -5); }, 0, 0, 0, 20},
        {"split 100 + 7.50", [&] { f->SplitCash(100, 7.5); }, 107.5, 100, 7.5, 127.5},
        {"same cash keeps the split", [&] { f->KeyDraw(cash, 107.5); }, 107.5, 100, 7.5, 127.5},
        {"other cash clears the split", [&] { f->KeyDraw(cash, 90); }, 90, 0, 0, 110},
        {"currency split", [&] { f->ApplyCurrencySplit(1065); }, 1065, 1065, 0, 1085},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        // The cash row is checked after every step, also after the one that changes wallets, to
        // show that one tender leaves another alone.
        const TPickupTenderRow& r = f->Rows()[cash];
        EXPECT_EQ(r.draw, s.cashDraw);
        EXPECT_EQ(r.notes, s.notes);
        EXPECT_EQ(r.coins, s.coins);
        EXPECT_EQ(f->DrawTotal(), s.total);
        EXPECT_EQ(f->grdValues->item(int(f->Rows().size()), 4)->text(), sg_FormatAmount(s.total, 2, true));
    }
    // Above the balance (2 000.00): painted yellow.
    f->KeyDraw(cash, 2500);
    EXPECT_EQ(f->grdValues->item(cash, 4)->background().color(), QColor(0xFF, 0xFF, 0x00));
    // An amount back under the balance must take the colour away again, so the cell is repainted
    // on each entry and not just marked once.
    f->KeyDraw(cash, 10);
    EXPECT_NE(f->grdValues->item(cash, 4)->background().color(), QColor(0xFF, 0xFF, 0x00));
}

TEST_F(PickupCapture, TheVoucherScreenListsChecksAndDeletes)
{
    TfrmCOF015 v;
    v.EnterVoucher("V1");
    // KEY2 resolves to voucher V2, so entering V2 afterwards is a duplicate. The check compares
    // the voucher found, not the text typed.
    v.EnterVoucher("KEY2");
    v.EnterVoucher("V2");
    EXPECT_EQ(xStatusText[1], "Voucher Already Selected");
    ASSERT_EQ(v.xMS.size(), 2);
    EXPECT_EQ(v.xMS[1].voucherNo, "V2");
    EXPECT_EQ(v.xVoucherDraws, 75);
    EXPECT_EQ(v.lblTotal->text(), "75.00");
    v.DeleteVoucher(1);
    EXPECT_EQ(v.xVoucherDraws, 50);
    v.EnterVoucher("V2");
    v.DeleteVoucher(0);
    EXPECT_TRUE(v.xMS.isEmpty()) << "deleting the first line clears the list";

    // Exit asks; No stays with the list, Yes clears it.
    v.EnterVoucher("V1");
    env.dialogs.answers = {"NO"};
    v.dxExitClick();
    EXPECT_EQ(v.xMS.size(), 1);
    env.dialogs.answers = {"YES"};
    v.dxExitClick();
    EXPECT_TRUE(v.xMS.isEmpty());

    auto f = open();
    f->SetVouchers({tpu_CheckVoucher("V1", {}).voucher, tpu_CheckVoucher("V2", {}).voucher});
    EXPECT_EQ(f->Rows()[rowOf(*f, "VC")].draw, 75);
    EXPECT_EQ(f->DrawTotal(), 75);
}

TEST_F(PickupCapture, ASaveFromTheScreenStoresThePickupAndPrintsItsSlip)
{
    splitOn();
    xCOParm30 = "Y";
    auto f = open();
    EXPECT_FALSE(f->dxSplitCash->isEnabled());
    EXPECT_TRUE(f->dxCurrencySplit->isEnabled());
    // The accepted total is the sum of the lines at their own rates: 500 * 1 + 20 * 18.25 + 10 *
    // 20 = 500 + 365 + 200 = 1065.
    f->Capture.Accept({{"ZAR", kToday, 1, 500}, {"USD", "2024/05/01", 18.25, 20}, {"EUR", kToday, 20, 10}}, 1065);
    f->ApplyCurrencySplit(1065);
    f->SetVouchers({tpu_CheckVoucher("V1", {}).voucher, tpu_CheckVoucher("KEY2", {}).voucher});

    env.dialogs.answers = {"NO"};
    f->dxSaveClick();
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillPickUps"), 0) << "No to the question saves nothing";

    env.dialogs.answers = {"YES"};
    f->dxSaveClick();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // The whole currency split is stored as notes, so PickupNotes equals Cash.
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillPickUps WHERE Cash = 1065 AND Vouchers = 75 AND PickupNotes = 1065"),
              1);
    // One row is kept for each of the three currencies, numbered with the till's cash-up.
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillCCYTxans WHERE TxTp = 'POSTPU' AND TxNo = 3001"), 3);
    // The till's running total takes every tender of the pickup, 1065 + 75 = 1140.
    EXPECT_EQ(env.company->scalar("SELECT PickUps FROM POSTillMaster WHERE TillNo = '03'").toDouble(), 1140);
    // One job shows that the refused attempt printed nothing. The slip names V2 by its number
    // although it was entered by key.
    ASSERT_EQ(capture.Jobs.size(), 1);
    EXPECT_TRUE(capture.Jobs[0].Data.contains("V2..........................:      25.00"));
}

TEST_F(PickupCapture, APrinterThatCannotPrintLeavesThePickupSavedAndSaysSo)
{
    // The failure is set before the save. The pickup is stored and the screen still closes as
    // accepted, so the user is not led to capture it a second time; the error dialog is the sign
    // that no slip came out.
    capture.FailWith = "cannot open";
    auto f = open();
    f->KeyDraw(rowOf(*f, "CA"), 100);
    env.dialogs.answers = {"YES"};
    f->dxSaveClick();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillPickUps"), 1);
    EXPECT_GE(env.dialogs.count("ERROR"), 1);
}

TEST_F(PickupCapture, TheBoardOpensTheCaptureThroughTheSeam)
{
    cof_RegisterScreens();
    EXPECT_TRUE(dlg_CanShow("COF014"));
}

} // namespace
