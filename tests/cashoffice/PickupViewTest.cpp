// The till values and pickups views driven offscreen: what they list and
// total, the currency enquiries, the reprint, and the reversal of a pickup
// from the list with its question, its right and its audit row.
#include "CashOfficeTestSupport.h"
#include "SysCofScreens.h"
#include "SysMessages.h"
#include "SysPrtTillPickups.h"
#include "SysTillPickup.h"
#include "forms/COF010.h"
#include "forms/COF011.h"
#include "forms/COF012.h"
#include "platform/RawPrinter.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace qor;
using coftest::kToday;

namespace {

// Drives the forms against one till with known takings and one open cash-up. Dialogs are answered
// from env.dialogs.answers and recorded in env.dialogs.shown, and slips end up in capture, so a
// test presses keys on a form and then checks the dialogs, the jobs and the database rows.
class PickupView : public coftest::CashOfficeTest {
protected:
    PickupView() : printer(&capture)
    {
        env.company->exec("INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo, Name, VisUser) VALUES "
                          "('01', '01', 'C1', 'CASH OFFICE 1', 'USER')");
        tills.till({.tillNo = "03", .name = "CASHIER 03", .status = "O", .cashupNo = 3001, .openFloat = 100});
        tills.sale("03", kToday, "S1", {.cash = 2000, .vouchers = 75, .transfers = 40});
        tills.voucher("V1", "03", "POSCSH", 50, kToday, "P");
        // Every switch listed goes to N before three are turned on, so the rows and columns that
        // show don't depend on values left by another test.
        for (QString* a : {&xAllowCash, &xAllowCheques, &xAllowCreditCards, &xAllowVouchers, &xAllowTransfers,
                           &xAllowTenderType1, &xAllowTenderType2, &xAllowTenderType3, &xAllowTenderType4})
            *a = "N";
        xAllowCash = xAllowVouchers = xAllowTransfers = "Y";
        xDefaultPrinter = "SLIPS";
    }
    ~PickupView() override { xAllowCash = xAllowVouchers = xAllowTransfers = QString(); }

    TPickupResult pickup(const TPickupDraw& draw, const QList<TPickupVoucher>& vouchers = {})
    {
        TPickupRequest r;
        r.tillNo = "03";
        r.draw = draw;
        r.vouchers = vouchers;
        const TPickupResult out = tpu_SavePickup(r);
        EXPECT_TRUE(out.saved) << out.error.toStdString();
        return out;
    }
    // The till number has to be set before FormShow, which reads the pickups and fills the grid.
    std::unique_ptr<TfrmCOF012> openList()
    {
        auto f = std::make_unique<TfrmCOF012>();
        f->edTillNo->setText("03");
        f->edName->setText("CASHIER 03");
        f->FormShow();
        return f;
    }
    // A cell without an item reads as blank, so a missing cell fails a comparison instead of
    // crashing the test.
    static QString text(const QTableWidget* g, int row, int column)
    {
        const QTableWidgetItem* i = g->item(row, column);
        return i ? i->text() : QString();
    }
    // Finds a column by its caption, so the tests don't rest on the column order; gives -1 when no
    // caption matches.
    static int column(const QTableWidget* g, const QString& caption)
    {
        for (int c = 0; c < g->columnCount(); ++c)
            if (g->horizontalHeaderItem(c)->text() == caption)
                return c;
        return -1;
    }
    double num(const QString& sql) const { return env.company->scalar(sql).toDouble(); }

    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
};

TEST_F(PickupView, TillValuesShowTakingsPickupsOfTheCurrentCashupAndBalance)
{
    // cash and totals hold takings, pickups and balance in that order: 2000 - 300 = 1700 for cash,
    // and 2115 - 300 = 1815 for all tenders, where 2115 is the fixture's sale of 2000 + 75 + 40.
    struct Case {
        const char* name;
        double cashPicked;
        const char* cash[3];
        const char* totals[3];
    } cases[] = {
        {"no pickups yet", 0, {"2 000.00", "0.00", "2 000.00"}, {"2 115.00", "0.00", "2 115.00"}},
        {"cash picked up", 300, {"2 000.00", "300.00", "1 700.00"}, {"2 115.00", "300.00", "1 815.00"}},
    };
    // Both passes use the same database. The first makes no pickup of its own, and the second
    // repeats the insert of the cash-up 3000 row, which ON CONFLICT DO NOTHING lets pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cashPicked != 0)
            pickup({.cash = c.cashPicked});
        // A pickup of an earlier cash-up does not count.
        env.company->exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, "
                          "COFTillNo) VALUES ('01', '01', '03', 3000, '2024/06/13', '10:00:00', 999, 'C1') "
                          "ON CONFLICT DO NOTHING");
        TfrmCOF011 f;
        f.xTillNo = "03";
        f.FormShow();
        EXPECT_EQ(f.lblCashupNo->text(), "3001");
        EXPECT_EQ(f.lblOpenFloat->text(), "100.00");
        const QTableWidget* g = f.grdValues;
        // Rows are read by position below, Cash at 0 and the footer at 4, so allowing another
        // tender in the fixture would shift the footer.
        ASSERT_EQ(g->rowCount(), 5) << "Cash, Vouchers, Transfers, Wallets and the footer";
        EXPECT_EQ(text(g, 0, 0), "Cash");
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(text(g, 0, k + 1), c.cash[k]);
            EXPECT_EQ(text(g, 4, k + 1), c.totals[k]);
        }
        EXPECT_EQ(text(g, 4, 0), "Totals");
        coftest::screenshot(&f, QStringLiteral("COF011_") + (c.cashPicked != 0 ? "picked" : "none"));
    }
}

TEST_F(PickupView, AnUnknownTillShowsItsErrorAndAnEmptyGrid)
{
    TfrmCOF011 f;
    f.xTillNo = "77";
    f.FormShow();
    EXPECT_EQ(f.grdValues->rowCount(), 0);
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "011001");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("System Error : Till : 77 NOT FOUND"));
}

TEST_F(PickupView, TheListShowsTheDaysPickupsInTimeOrderWithTheirTotals)
{
    // The switch and the tender code are both set here, so the column of the second extra tender
    // shows while the first stays hidden by the fixture's N.
    xAllowTenderType2 = "Y";
    xTenderType2 = "GC";
    pickup({.cash = 100, .transfers = 40});
    pickup({.cash = 50, .wallets = 5});
    env.company->exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, "
                      "COFTillNo) VALUES ('01', '01', '03', 3000, '2024/06/13', '10:00:00', 999, 'C1')");
    auto f = openList();
    const QTableWidget* g = f->grdPickups;
    ASSERT_EQ(f->List().rows.size(), 2) << "another day is not listed";
    // Strictly less: two pickups of one till saved back to back must still get different times.
    EXPECT_LT(f->List().rows[0].pickupTime, f->List().rows[1].pickupTime);
    EXPECT_EQ(f->edPickupDate->text(), kToday);
    // 100 + 40 + 50 + 5 = 195 over both pickups; the 999 of the earlier day stays out.
    EXPECT_EQ(f->edTotal->text(), "195.00");
    const int transfer = column(g, "Transfer"), cash = column(g, "Cash");
    ASSERT_GE(transfer, 0);
    EXPECT_EQ(text(g, 0, transfer), "40.00");
    EXPECT_EQ(text(g, 2, transfer), "40.00") << "the footer";
    EXPECT_EQ(text(g, 2, cash), "150.00");
    EXPECT_TRUE(g->isColumnHidden(column(g, "Tender #1")));
    EXPECT_TRUE(g->isColumnHidden(column(g, "Record ID")));
    EXPECT_FALSE(g->isColumnHidden(column(g, "Tender #1") + 1)) << "the allowed extra tender shows";

    // Enter in the date box lists that day instead.
    f->edPickupDate->setText("2024/06/13");
    QTest::keyClick(f->edPickupDate, Qt::Key_Return);
    ASSERT_EQ(f->List().rows.size(), 1);
    EXPECT_EQ(f->edTotal->text(), "999.00");
    coftest::screenshot(f.get(), "COF012_list");
}

TEST_F(PickupView, TheEnquiriesFollowTheSplitSwitchAndNeedAPickup)
{
    {
        SCOPED_TRACE("split off");
        pickup({.cash = 100});
        auto f = openList();
        EXPECT_TRUE(f->grpEnquiries->isHidden());
        QTest::keyClick(f.get(), Qt::Key_F2);
        QTest::keyClick(f.get(), Qt::Key_F3);
        EXPECT_EQ(env.dialogs.count("POS920"), 0);
    }
    splitOn();
    {
        SCOPED_TRACE("split on, empty day");
        auto f = openList();
        f->edPickupDate->setText("2024/01/01");
        // Reloads for a day with no pickups. The split switch is on by now, so it is the missing
        // row that has to stop the enquiries.
        f->BuildGrid();
        QTest::keyClick(f.get(), Qt::Key_F2);
        QTest::keyClick(f.get(), Qt::Key_F3);
        EXPECT_EQ(env.dialogs.count("POS920"), 0);
    }
    {
        SCOPED_TRACE("split on");
        auto f = openList();
        EXPECT_FALSE(f->grpEnquiries->isHidden());
        const TPickupRow row = f->List().rows[0];
        QTest::keyClick(f.get(), Qt::Key_F2);
        ASSERT_EQ(env.dialogs.count("POS920"), 1);
        const TDialogRequest one = env.dialogs.last();
        EXPECT_EQ(one.field("xTillNo"), "03");
        EXPECT_EQ(one.field("xTxTp"), "POSTPU");
        EXPECT_EQ(one.field("xTxNo"), "3001");
        // F2 asks for one pickup, identified by its time and with xSummary N; F3 asks for the day
        // with xSummary Y.
        EXPECT_EQ(one.field("xTranTime"), row.pickupTime);
        EXPECT_EQ(one.field("xSummary"), "N");
        QTest::keyClick(f.get(), Qt::Key_F3);
        ASSERT_EQ(env.dialogs.count("POS920"), 2);
        EXPECT_EQ(env.dialogs.last().field("xTranDate"), kToday);
        EXPECT_EQ(env.dialogs.last().field("xSummary"), "Y");
    }
}

TEST_F(PickupView, ReprintAsksThenPrintsAndReportsAPrinterFailure)
{
    pickup({.cash = 100});
    auto f = openList();
    env.dialogs.answers = {"NO"};
    QTest::keyClick(f.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(capture.Jobs.size(), 0);
    env.dialogs.answers = {"YES"};
    QTest::keyClick(f.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(capture.Jobs.size(), 1);
    EXPECT_TRUE(capture.Jobs[0].Data.contains("Pickup"));

    capture.FailWith = "cannot open";
    env.dialogs.answers = {"YES"};
    QTest::keyClick(f.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "012-003");
}

// The question comes first; the reversal itself checks the right, a
// supervisor's over-ride included, and a refusal is shown as an error.
TEST_F(PickupView, DeletingAPickupNeedsAYesAndTheRightThenReversesItWithAnAuditRow)
{
    // The voucher is checked before the pickup takes it; the end of the test expects it to be
    // released again.
    const TPickupVoucher v1 = tpu_CheckVoucher("V1", {}).voucher;
    pickup({.cash = 100, .vouchers = 50, .wallets = 20}, {v1});
    // 100 + 50 + 20 = 170, the figure the reversal must take off again and the audit row keeps as
    // the old value.
    ASSERT_EQ(num("SELECT PickUps FROM POSTillMaster WHERE TillNo = '03'"), 170);
    const auto stored = [&] { return rows("SELECT count(*) FROM POSTillPickUps"); };
    const auto audits = [&] { return rows("SELECT count(*) FROM SysAudit WHERE FormCode = 'COF012'"); };

    // The cases share one pickup, so the case that reverses it has to stay last; those before it
    // must leave it in place, or the ASSERT on one listed row ends the test.
    struct Case {
        const char* name;
        const char* right;   // the COF 31 value, blank for none
        // The first answer is for the question, the second, where given, for the supervisor's
        // prompt.
        QStringList answers;
        bool refused;        // by the right
        bool reversed;
    } cases[] = {
        {"no right", "", {"YES"}, true, false},
        {"right refused", "N", {"YES"}, true, false},
        {"supervisor declines", "S", {"YES", "CANCEL"}, true, false},
        {"right, answered No", "Y", {"NO"}, false, false},
        {"right, answered Yes", "Y", {"YES"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rules set by the case before would otherwise still count; a blank right means there is
        // no rule at all.
        xAccessRules.clear();
        if (*c.right)
            xAccessRules = {{"COF", kReverseRight, c.right, ""}};
        env.dialogs.shown.clear();
        env.dialogs.answers = c.answers;
        auto f = openList();
        ASSERT_EQ(f->List().rows.size(), 1);
        QTest::keyClick(f.get(), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(stored(), c.reversed ? 0 : 1);
        EXPECT_EQ(audits(), c.reversed ? 1 : 0);
        // One question in each case, the refused ones too, as the right is checked after the Yes.
        EXPECT_EQ(env.dialogs.count("YESNO"), 1);
        EXPECT_EQ(env.dialogs.count("ERROR"), c.refused ? 1 : 0);
        if (c.refused)
            EXPECT_EQ(env.dialogs.last().field("xMessage").trimmed(), kReverseRightRefusal);
        if (c.reversed) {
            EXPECT_TRUE(f->List().rows.isEmpty()) << "the reversed pickup leaves the list";
            EXPECT_EQ(f->edTotal->text(), "0.00");
        }
    }
    // 170 - 170 = 0 on the till, and the same 100 + 50 + 20 has to be off cash office till C1 as
    // well.
    EXPECT_EQ(num("SELECT PickUps FROM POSTillMaster WHERE TillNo = '03'"), 0);
    EXPECT_EQ(num("SELECT Cash + Vouchers + Wallets FROM POSCOFTillMst WHERE COFTillNo = 'C1'"), 0);
    // V1 is released: it keeps status P but is no longer tied to a till or a cash-up.
    EXPECT_EQ(rows("SELECT count(*) FROM POSVouchers WHERE VoucherNo = 'V1' AND Status = 'P' AND PickupTill = '' "
                   "AND CashupNo = 0"),
              1);
    EXPECT_EQ(env.company->scalar("SELECT Account || '/' || OldValue FROM SysAudit WHERE FormCode = 'COF012'"),
              "03/170");
}

TEST_F(PickupView, TheBoardOpensTheViewsOfTheSelectedTill)
{
    cof_RegisterScreens();
    for (const char* code : {"COF011", "COF012", "COF016"})
        EXPECT_TRUE(dlg_CanShow(code)) << code;
    EXPECT_TRUE(scr_Registered("COF060"));
    TfrmCOF010 board;
    board.FormShow();
    ASSERT_TRUE(board.SelectTill("03"));
    board.ViewTillValues();
    EXPECT_EQ(env.dialogs.last().Kind, "COF011");
    EXPECT_EQ(env.dialogs.last().field("xTillNo"), "03");
    board.ViewPickups();
    EXPECT_EQ(env.dialogs.last().Kind, "COF012");
    // COF012 is handed the till through its own edit boxes, as openList() fills them, while COF011
    // takes xTillNo.
    EXPECT_EQ(env.dialogs.last().field("edName"), "CASHIER 03");
}

} // namespace

namespace {

TEST_F(PickupView, AFailedReadOfThePickupsLeavesTheListEmptyAndSaysWhich)
{
    pickup({.cash = 100});
    // Opening the list runs two reads, the sums and then the rows. Renaming Wallets breaks the
    // first, so the total stays blank; renaming PickupCoins breaks just the second, so the total
    // of 100.00 is already shown when the rows fail.
    struct Case {
        const char* name;
        const char* column;   // renamed while the list is read
        const char* errorNo;
        const char* total;
    } cases[] = {
        {"the sums", "Wallets", "012-001", ""},
        {"the list", "PickupCoins", "012-002", "100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString column = c.column;
        // The renamed column makes the read fail with a real SQL error; the pickup had to be saved
        // before this, while the table was whole.
        env.company->exec("ALTER TABLE POSTillPickUps RENAME COLUMN " + column + " TO " + column + "_");
        env.dialogs.shown.clear();
        auto f = openList();
        EXPECT_TRUE(f->List().rows.isEmpty());
        EXPECT_EQ(f->grdPickups->rowCount(), 0);
        EXPECT_EQ(f->edTotal->text(), c.total);
        ASSERT_EQ(env.dialogs.count("ERROR"), 1);
        EXPECT_EQ(env.dialogs.last().field("xErrorNo"), c.errorNo);
        EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: POSTillPickups :-"));
        // Put back so that the second case fails on its own column and not on this one.
        env.company->exec("ALTER TABLE POSTillPickUps RENAME COLUMN " + column + "_ TO " + column);
    }
}

} // namespace
