// The empties till's voucher verification: which vouchers the list takes,
// what a save stamps and adds, a voucher verified by another user in the
// meantime, and the screen's keys.
#include "CashOfficeTestSupport.h"
#include "SysEmptiesTill.h"
#include "SysMessages.h"
#include "forms/COF016.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <pqxx/pqxx>

using namespace qor;
using coftest::kToday;

namespace {

// Seeds a returns till and a set of vouchers, then drives the voucher check both directly through
// etv_CheckVoucher and through the TfrmCOF016 screen. Entries typed on the screen build a list in
// memory. The save then stamps EmptiesVerified on the listed vouchers and adds their total to the
// till's Vouchers amount. The tests read both effects back from the company database, so they see
// what was committed rather than what the screen shows. Replies to the screen's questions are set
// in env.dialogs before the key or click that raises them.
class EmptiesTill : public coftest::CashOfficeTest {
protected:
    EmptiesTill()
    {
        tills.till({.tillNo = "R1", .name = "RETURNS", .status = "O", .cashupNo = 9});
        // The till starts at 5 rather than 0, so a save that overwrote the amount instead of
        // adding to it would show: 5 plus 60 must give 65.
        env.company->exec("UPDATE POSTillMaster SET ReturnTill = 'Y', Vouchers = 5 WHERE TillNo = 'R1'");
        tills.voucher("E1", "R1", "POSCSR", 10, kToday);
        tills.voucher("E2", "R1", "POSCSR", 20, kToday);
        tills.voucher("E3", "R1", "POSCSR", 30, kToday);
        tills.voucher("OLD", "R1", "POSCSR", 40, "2024/05/01");
        tills.voucher("DONE", "R1", "POSCSR", 50, kToday);
        // DONE carries a stamp from the start, in the same "date - time - user" form a save
        // writes, so it stands for a voucher dealt with earlier.
        env.company->exec("UPDATE POSVouchers SET EmptiesVerified = '2024/06/14 - 08:00:00 - X' "
                          "WHERE VoucherNo = 'DONE'");
        env.company->exec("UPDATE POSVouchers SET VoucherKey = 'KEY3' WHERE VoucherNo = 'E3'");
        // FAR has the day's date and no stamp, so its branch 02 is what must keep it out of the
        // list.
        env.company->exec("INSERT INTO POSVouchers (CO, VoucherBranch, VoucherNo, Status, Amount, DateCreated) "
                          "VALUES ('01', '02', 'FAR', 'U', 70, '2024/06/14')");
    }
    double tillVouchers() const
    {
        return env.company->scalar("SELECT Vouchers FROM POSTillMaster WHERE TillNo = 'R1'").toDouble();
    }
    // DONE is left out because the constructor stamps it. The count therefore starts at 0 and
    // shows just the stamps the test itself caused.
    int stamped() const
    {
        return rows("SELECT count(*) FROM POSVouchers WHERE COALESCE(EmptiesVerified, '') <> '' AND VoucherNo <> "
                    "'DONE'");
    }
    std::unique_ptr<TfrmCOF016> open()
    {
        // The till number has to be on the form before FormShow, which puts it on the screen.
        // Calling FormShow directly avoids a modal loop that would block the test.
        auto f = std::make_unique<TfrmCOF016>();
        f->xTillNo = "R1";
        f->FormShow();
        return f;
    }
    static void key(TfrmCOF016& f, const QString& entry)
    {
        // setText replaces whatever a refused entry may have left in the field, and Return is what
        // submits it.
        f.edVoucherNo->setText(entry);
        QTest::keyClick(f.edVoucherNo, Qt::Key_Return);
    }
};

TEST_F(EmptiesTill, TheListTakesOnlyTodaysUnverifiedVouchersOfTheBranch)
{
    // The list already holds E1, taken from a check against an empty list, so entering E1 again
    // must be refused as a duplicate while E2 is still accepted.
    const QList<TEmptiesVoucher> listed{etv_CheckVoucher("E1", {}).voucher};
    // Refusals come in two kinds. A number that cannot be found in the branch sets statusBar,
    // while a voucher that is found but not allowed gives an error with number 999999.
    struct Case {
        const char* entry;
        bool ok;
        bool statusBar;
        const char* error;
    } cases[] = {
        {"E2", true, false, ""},
        {"KEY3", true, false, ""},
        {"E1", false, false, "Voucher Already Selected"},
        {"OLD", false, false, "Voucher was NOT Generated TODAY\rGenerated on : 2024/05/01"},
        {"DONE", false, false, "Voucher Already Verified"},
        {"FAR", false, true, "Voucher Number Entered is Invalid"},
        {"NOPE", false, true, "Voucher Number Entered is Invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const TEmptiesCheck out = etv_CheckVoucher(c.entry, listed);
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(out.statusBar, c.statusBar);
        EXPECT_EQ(out.error, c.error);
        if (!c.ok && !c.statusBar)
            EXPECT_EQ(out.errorNo, "999999");
    }
    EXPECT_EQ(etv_CheckVoucher("KEY3", listed).voucher.voucherNo, "E3") << "a key lists the voucher's number";
}

TEST_F(EmptiesTill, ASaveStampsEveryListedVoucherAndAddsTheirTotalToTheTill)
{
    auto f = open();
    EXPECT_EQ(f->edTillNo->text(), "R1");
    // E3 is entered by its key, KEY3, so the save also has to reach a voucher that was not typed
    // by its number.
    for (const char* e : {"E1", "E2", "KEY3"})
        key(*f, e);
    ASSERT_EQ(f->List().size(), 3);
    // 10 + 20 + 30 for E1, E2 and E3.
    EXPECT_EQ(f->edTotal->text(), "60.00");
    EXPECT_TRUE(f->edVoucherNo->text().isEmpty());
    coftest::screenshot(f.get(), "COF016_list");

    env.dialogs.answers = {"YES"};
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(tillVouchers(), 65);
    EXPECT_EQ(stamped(), 3);
    // The pattern fixes the date and the user DEMO but leaves the time open, since the save takes
    // it from the clock.
    EXPECT_EQ(rows("SELECT count(*) FROM POSVouchers WHERE EmptiesVerified LIKE '2024/06/14 - %:%:% - DEMO'"), 3);

    // A later visit finds them verified.
    auto again = open();
    key(*again, "E1");
    EXPECT_TRUE(again->List().isEmpty());
    // The dialogs are recorded for the whole test, so a count of 1 also shows that the first visit
    // raised no error.
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("Voucher Already Verified"));

    // An empty list stamps nothing and adds nothing.
    env.dialogs.answers = {"YES"};
    again->dxSaveClick();
    EXPECT_EQ(tillVouchers(), 65);
    EXPECT_EQ(stamped(), 3);
}

TEST_F(EmptiesTill, AVoucherVerifiedMeanwhileByAnotherUserRollsTheSaveBackAndKeepsTheScreen)
{
    auto f = open();
    key(*f, "E1");
    key(*f, "E2");
    ASSERT_EQ(f->List().size(), 2);
    {
        // A second connection plays the other user. Its change must be committed before the save,
        // or the screen's session would not see it. The form's list was built earlier and still
        // holds E2 as unverified.
        pqxx::connection other(env.company->conninfo().toStdString());
        pqxx::work tx(other);
        tx.exec("UPDATE POSVouchers SET EmptiesVerified = 'someone else' WHERE VoucherNo = 'E2'");
        tx.commit();
    }
    env.dialogs.answers = {"YES"};
    f->dxSaveClick();
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(f->List().size(), 2) << "the list stays for another try";
    // Neither E1's 10 nor E2's 20 reaches the till. Together with the unstamped E1 below, this
    // shows that one refused voucher undoes the whole save, not just its own part.
    EXPECT_EQ(tillVouchers(), 5);
    EXPECT_EQ(rows("SELECT count(*) FROM POSVouchers WHERE VoucherNo = 'E1' AND COALESCE(EmptiesVerified, '') = ''"),
              1);
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("Voucher E2 Already Verified"));
}

TEST_F(EmptiesTill, DelRemovesALineOrTheWholeListAndEscAsksBeforeLeaving)
{
    auto f = open();
    for (const char* e : {"E1", "E2", "E3"})
        key(*f, e);
    // Del acts on the grid's current line, so the grid gets the focus and a current cell before
    // the key is sent to the form.
    f->grdVouch->setFocus();
    f->grdVouch->setCurrentCell(1, 0);
    QTest::keyClick(f.get(), Qt::Key_Delete);
    ASSERT_EQ(f->List().size(), 2);
    EXPECT_EQ(f->List()[1].voucherNo, "E3");
    // Row 1 was E2, so 10 + 30 remain.
    EXPECT_EQ(f->edTotal->text(), "40.00");
    f->grdVouch->setCurrentCell(0, 0);
    QTest::keyClick(f.get(), Qt::Key_Delete);
    EXPECT_TRUE(f->List().isEmpty()) << "the first line clears the list";

    key(*f, "E1");
    // QDialog::Rejected is 0, which is also a dialog's initial result. Setting -1 first lets the
    // check after NO tell a screen that stayed open from one that was left.
    f->setResult(-1);
    env.dialogs.answers = {"NO"};
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(f->List().size(), 1);
    EXPECT_NE(f->result(), QDialog::Rejected);
    env.dialogs.answers = {"YES"};
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_TRUE(f->List().isEmpty());
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_EQ(stamped(), 0);
}

} // namespace
