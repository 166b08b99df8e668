// The bulk voucher generation on screen: what it shows when opened, the
// voucher type's expiry and page, the value against the maximum, the
// account's open-to-buy, and a generation with and without an SMS.
#include "VoucherSaleTestSupport.h"
#include "SysFuncCorvane.h"
#include "SysStatusBar.h"
#include "forms/POS930.h"
#include "forms/POS930B.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace qor;

namespace {

// Drives the generation screen as a user would, through its edits and buttons, and judges it by
// the status bar, the recorded dialogs and the rows written. The helpers cover the two things that
// a plain setText or setCurrentIndex would miss: finding a type by its code and telling the screen
// that an edit has been left.
class BulkVoucherScreen : public VoucherSaleFixture {
protected:
    void chooseType(TfrmPOS930B& f, const QString& code)
    {
        // The list shows entries such as "B - Tarvik Staff". Including the dash in the search
        // keeps a code from matching a longer one that starts with the same letter. An unknown
        // code gives index -1, which clears the selection.
        f.cmbVoucherType->setCurrentIndex(f.cmbVoucherType->findText(code + " - ", Qt::MatchStartsWith));
    }
    // In Qt setText does not emit editingFinished, so the signal is sent by hand. Without it the
    // checks and totals that run when an edit is left would not happen.
    void leave(QLineEdit* e, const QString& text)
    {
        e->setText(text);
        emit e->editingFinished();
    }
    // Completes the least a generation needs, for account D1001. The SMS fields are left alone, so
    // a test that wants a message fills them in afterwards.
    void fill(TfrmPOS930B& f, const QString& count, const QString& value)
    {
        chooseType(f, "G");
        leave(f.edCount, count);
        leave(f.edValue, value);
        leave(f.edAccount, "D1001");
    }
};

} // namespace

TEST_F(BulkVoucherScreen, OpensWithTheTypesTheTillAndTheMaximum)
{
    // The maximum is set before the screen is created, as its label is expected to be ready when
    // the screen opens.
    param("POS", 18, "1500");
    TfrmPOS930B f;
    f.show();
    EXPECT_EQ(f.cmbVoucherType->count(), 4);
    EXPECT_EQ(f.cmbVoucherType->itemText(0), "B - Tarvik Staff");
    EXPECT_EQ(f.edDateCreated->text(), "2026/03/14");
    EXPECT_EQ(f.edTillNo->text(), "03");
    EXPECT_EQ(f.edCashier->text(), "Thandi M");
    EXPECT_EQ(f.edCount->text(), "1");
    EXPECT_EQ(f.edValue->text(), "0.00");
    EXPECT_FALSE(f.lblMaximum->isHidden());
    EXPECT_EQ(f.lblMaximum->text(), "Maximum Voucher Value : R 1 500.00 per Voucher");
    EXPECT_FALSE(f.chkSendSMS->isHidden());
    EXPECT_FALSE(f.chkSendSMS->isChecked());
    EXPECT_TRUE(f.pgPayment->isTabVisible(0));
    EXPECT_FALSE(f.pgPayment->isTabVisible(1));

    // Without SMS (SYS 102) or a maximum, neither is offered.
    xParameters.removeIf([](const TParameter& p) {
        return (p.ParamCode == "SYS" && p.ParamNo == 102) || (p.ParamCode == "POS" && p.ParamNo == 18);
    });
    TfrmPOS930B g;
    g.show();
    EXPECT_TRUE(g.chkSendSMS->isHidden());
    EXPECT_TRUE(g.lblMaximum->isHidden());
}

// The expiry is the creation date plus the type's days: for S, 14 March plus 45 days is 17 days to
// the end of March and 28 in April. Only type B brings up the staff page.
TEST_F(BulkVoucherScreen, TheTypeSetsTheExpiryAndThePage)
{
    const struct {
        const char* type;
        const char* days;
        const char* expiry;
        bool staffPage;
    } cases[] = {
        {"S", "45", "2026/04/28", false},
        {"G", "0", "2026/03/14", false},   // a blank UserFld1 expires the same day
        {"B", "7", "2026/03/21", true},
        {"T", "0", "2026/03/14", false},
    };
    // One screen serves all the cases, so the step from B to T also shows that the staff page is
    // hidden again and the first page comes back to the front.
    TfrmPOS930B f;
    f.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        chooseType(f, c.type);
        EXPECT_EQ(f.sVoucherType, c.type);
        EXPECT_EQ(f.edValidDays->text(), c.days);
        EXPECT_EQ(f.edExpiry->text(), c.expiry);
        EXPECT_EQ(f.pgPayment->isTabVisible(1), c.staffPage);
        EXPECT_EQ(f.pgPayment->isTabVisible(0), !c.staffPage);
        EXPECT_EQ(f.pgPayment->currentIndex(), c.staffPage ? 1 : 0);
    }
}

// The maximum itself is allowed: 500.00 passes and 500.01 is refused. With a count of 3 the total
// is 1500.00, and taking in the refused value would make it 1500.03.
TEST_F(BulkVoucherScreen, TheValueIsCheckedAgainstTheMaximumWhenLeft)
{
    param("POS", 18, "500");
    TfrmPOS930B f;
    f.show();
    leave(f.edCount, "3");
    leave(f.edValue, "500.00");
    EXPECT_EQ(status1(), "");
    EXPECT_EQ(f.edTotal->text(), "1500.00");
    leave(f.edValue, "500.01");
    EXPECT_EQ(status1(), "Voucher Value Exceeds Maximum Allowed Parameter");
    EXPECT_EQ(f.edTotal->text(), "1500.00");   // the refused value is not taken into the total
}

// Each account gets its open-to-buy from a different source. D1001 has a pre-authorisation, so its
// 1200 counts; D2002 has none, so 800 less a balance of 150 leaves 650.
TEST_F(BulkVoucherScreen, TheAccountShowsItsOpenToBuy)
{
    env.company->exec("INSERT INTO DEBMaster (CO, Branch, Account, Name, CreditLimit)"
                      " VALUES ('01','B01','D2002','Dlamini Spares', 800)");
    env.company->exec("INSERT INTO DEBBalance (CO, Branch, Account, AP, DCurr) VALUES ('01','B01','D2002',202603,150)");
    const int otb = preAuth(1200);
    TfrmPOS930B f;
    f.show();
    leave(f.edAccount, "D1001");
    EXPECT_EQ(f.edName->text(), "Mkhize Hardware");
    EXPECT_EQ(f.edOpenToBuy->text(), "1200.00");   // the pre-authorisation of the day
    EXPECT_EQ(f.sOTBRecID, otb);
    leave(f.edAccount, "D2002");
    EXPECT_EQ(f.edOpenToBuy->text(), "650.00");    // credit limit less balance
    // The id of the pre-authorisation must not survive a change of account, or a sale to D2002
    // would be tied to the one that belongs to D1001.
    EXPECT_EQ(f.sOTBRecID, 0);
    leave(f.edAccount, "NOPE");
    EXPECT_EQ(status1(), "Account Number Entered is Invalid");
    EXPECT_EQ(f.sOTBRecID, 0);
}

TEST_F(BulkVoucherScreen, GeneratesOnConfirmationAndCloses)
{
    TfrmPOS930B f;
    f.show();
    fill(f, "2", "250");
    EXPECT_EQ(f.edTotal->text(), "500.00");

    // A NO writes nothing and leaves the screen open with its entries, so the second click can
    // generate from the same values without filling them in again.
    env.dialogs.answers = {"NO"};
    f.btnGenerate->click();
    EXPECT_EQ(env.dialogs.last().Kind, "YESNO");
    EXPECT_EQ(env.dialogs.last().field("xTitle"), "Bulk Voucher Generation");
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rGenerate Vouchers ?");
    EXPECT_EQ(rows("POSVouchers"), 0);
    EXPECT_TRUE(f.isVisible());

    env.dialogs.answers = {"YES"};
    f.btnGenerate->click();
    EXPECT_EQ(env.dialogs.last().Kind, "MESSAGE");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Type G has no validity days, so these vouchers expire on the day they are created. The
    // description comes from the type, as none was entered.
    EXPECT_EQ(rows("POSVouchers", "VoucherType = 'G' AND Amount = 250 AND Description = 'Gift'"
                                  " AND VoucherExpDate = '2026/03/14' AND Name = 'Mkhize Hardware'"),
              2);
    // Both vouchers are on one sale: 2 x 250 = 500.
    EXPECT_EQ(value("SELECT TotalIncl FROM DOCHeader"), "500");
    EXPECT_TRUE(gateway.messages().isEmpty());
}

TEST_F(BulkVoucherScreen, ARefusalStaysOnTheScreen)
{
    TfrmPOS930B f;
    f.show();
    fill(f, "2", "2500.01");   // 5000.02 against an open-to-buy of 5000
    f.btnGenerate->click();
    EXPECT_EQ(status1(), "NO Available Credit on Account");
    // The credit is checked before the question is asked, which is why no answer had to be queued
    // for the first click.
    EXPECT_EQ(env.dialogs.count("YESNO"), 0);
    // Two vouchers of 2500 use the 5000 exactly, and that is still allowed. Leaving the edit also
    // brings the total up to date before the second click.
    leave(f.edValue, "2500");
    env.dialogs.answers = {"YES"};
    f.btnGenerate->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(rows("POSVouchers"), 2);
}

TEST_F(BulkVoucherScreen, OneVoucherGoesToTheRecipientBySms)
{
    TfrmPOS930B f;
    f.show();
    fill(f, "1", "100");
    f.chkSendSMS->setChecked(true);
    f.edRecipient->setText("ANN DUBE");
    f.edCellNo->setText("12345");
    // No answer is queued here: the cell number is checked before the confirmation, so this click
    // must end with the message on the status bar.
    f.btnGenerate->click();
    EXPECT_EQ(status1(), "The Cell Number format is INVALID");
    f.edCellNo->setText("0821234567");
    env.dialogs.answers = {"YES"};
    f.btnGenerate->click();
    ASSERT_EQ(f.result(), QDialog::Accepted) << status1().toStdString();
    EXPECT_EQ(status1(), "SMS Sent to Recipient");
    ASSERT_EQ(gateway.messages().size(), 1);
    EXPECT_EQ(gateway.messages()[0].to, "0821234567");
    // The key of a generated voucher is its number.
    EXPECT_EQ(gateway.messages()[0].text, "Hi  ANN DUBE , voucher  4711  of R 100.00  ends  2026/03/14 ");
    // The voucher keeps where it was sent: the number in Phone, an "S" in ExternalNo and the
    // recipient's name in RetnCounterNo.
    EXPECT_EQ(value("SELECT VoucherNo || '|' || VoucherKey || '|' || Phone || '|' || ExternalNo || '|' ||"
                    " RetnCounterNo FROM POSVouchers"),
              "4711|4711|0821234567|S|ANN DUBE");
}

// The voucher message or the gateway missing refuses the generation once:
// a failed read on the error screen only, a missing set-up on the status
// bar only.
TEST_F(BulkVoucherScreen, AnSmsSetUpMissingRefusesWithOneMessage)
{
    // Renaming the table makes the read itself fail, while emptying it makes the read succeed
    // without a message; the two must be told apart. A gateway address of a single blank counts as
    // not set up, and is used because an empty one in this list means no change.
    const struct {
        const char* name;
        const char* prepare;
        const char* undo;
        const char* gateway;   // SYS 104; empty keeps the fake gateway's
        const char* status;
        int errors;
    } cases[] = {
        {"the message cannot be read", "ALTER TABLE SysTxanSMS RENAME TO SysTxanSMSGone",
         "ALTER TABLE SysTxanSMSGone RENAME TO SysTxanSMS", "", "", 1},
        {"no voucher message", "CREATE TABLE SavedSMS AS SELECT * FROM SysTxanSMS; DELETE FROM SysTxanSMS",
         "INSERT INTO SysTxanSMS SELECT * FROM SavedSMS; DROP TABLE SavedSMS", "", "Message NOT SET UP for Voucher SMS",
         0},
        {"no gateway address", "", "", " ", "SMS Gateway NOT SET UP : enter its address in System Parameter SYS 104", 0},
    };
    const QString url = sfqor_GetParamValue("SYS", 104);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.prepare)
            env.company->exec(c.prepare);
        if (*c.gateway)
            smstest::setParam("SYS", 104, c.gateway);
        // The recorded dialogs add up over the cases, so each case is judged by the difference.
        const int errorsBefore = env.dialogs.count("ERROR");
        // The status text outlives the screen that set it. The first case expects it to stay
        // empty, and the later ones must not pass on a text left by the case before.
        qor::xStatusText[1].clear();
        {
            // The inner block destroys the screen before the tables are put back, so each case
            // ends with its own screen gone.
            TfrmPOS930B f;
            f.show();
            fill(f, "1", "100");
            f.chkSendSMS->setChecked(true);
            f.edRecipient->setText("ANN DUBE");
            f.edCellNo->setText("0821234567");
            f.btnGenerate->click();
            EXPECT_EQ(status1(), c.status);
            EXPECT_EQ(env.dialogs.count("ERROR") - errorsBefore, c.errors);
            EXPECT_EQ(env.dialogs.count("YESNO"), 0);
        }
        EXPECT_EQ(rows("POSVouchers"), 0);
        // The undo has to run before the next case prepares: the second one copies SysTxanSMS,
        // which exists under that name only once the rename is reversed.
        if (*c.undo)
            env.company->exec(c.undo);
        smstest::setParam("SYS", 104, url);
    }
    EXPECT_TRUE(gateway.messages().isEmpty());
}

// The voucher is booked before the message is tried. A refused message is reported, but the
// generation still counts as done: the screen closes as accepted and the voucher keeps its phone
// number.
TEST_F(BulkVoucherScreen, ARefusedSmsLeavesTheVoucher)
{
    gateway.setAnswer(fakegw::FakeFormPostSmsGateway::Answer::Refused);
    TfrmPOS930B f;
    f.show();
    fill(f, "1", "100");
    f.chkSendSMS->setChecked(true);
    f.edRecipient->setText("ANN DUBE");
    f.edCellNo->setText("0821234567");
    env.dialogs.answers = {"YES"};
    f.btnGenerate->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(rows("POSVouchers", "Phone = '0821234567'"), 1);
    // Exactly one error is required first, so the loop below cannot pass by finding nothing to
    // check.
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    for (const TDialogRequest& r : env.dialogs.shown)
        if (r.Kind == "ERROR") {
            // The gateway's answer, never the voucher's key.
            EXPECT_EQ(r.field("xRoutine"), "Send_SMS");
            EXPECT_TRUE(r.field("xMessage").contains("Insufficient credits")) << r.field("xMessage").toStdString();
            EXPECT_FALSE(r.field("xMessage").contains("4711"));
        }
}

TEST_F(BulkVoucherScreen, TheStaffPageStillSellsToTheFirstPagesAccount)
{
    // D2002 is a valid account, so D1001 staying in place below cannot be put down to a failed
    // look-up.
    env.company->exec("INSERT INTO DEBMaster (CO, Branch, Account, Name, CreditLimit)"
                      " VALUES ('01','B01','D2002','Dlamini Spares', 800)");
    TfrmPOS930B f;
    f.show();
    leave(f.edAccount, "D1001");
    chooseType(f, "B");
    ASSERT_TRUE(f.pgPayment->isTabVisible(1));
    // The staff page's account edit acts on the first page's account.
    leave(f.edStaffAccount, "D2002");
    EXPECT_EQ(f.edAccount->text(), "D1001");
    EXPECT_EQ(f.edStaffName->text(), "Mkhize Hardware");
    leave(f.edCount, "2");
    leave(f.edValue, "75");
    // The staff page has a total of its own, fed by the count and value edits that both pages
    // share: 2 x 75 = 150.
    EXPECT_EQ(f.edStaffTotal->text(), "150.00");
    env.dialogs.answers = {"YES"};
    f.btnGenerate->click();
    ASSERT_EQ(f.result(), QDialog::Accepted) << status1().toStdString();
    // The vouchers and the sale are checked separately, because both must go to D1001. The expiry
    // is the staff type's 7 days from 14 March.
    EXPECT_EQ(rows("POSVouchers", "Account = 'D1001' AND VoucherType = 'B' AND VoucherExpDate = '2026/03/21'"), 2);
    EXPECT_EQ(rows("DOCHeader", "Account = 'D1001'"), 1);
}

TEST_F(BulkVoucherScreen, TheVoucherMasterOpensItUnderRight17)
{
    TfrmPOS930 master;
    master.show();
    grant(17, "N");
    env.dialogs.shown.clear();
    master.btnNew->click();
    EXPECT_EQ(env.dialogs.last().Kind, "SECURITY");
    // The refusal is shown in place of the screen, not before it: no request for the generation
    // screen may be recorded while the right is "N".
    EXPECT_EQ(env.dialogs.count("POS930B"), 0);
    grant(17, "Y");
    master.btnNew->click();
    EXPECT_EQ(env.dialogs.last().Kind, "POS930B");
}

TEST_F(BulkVoucherScreen, AReferenceAlreadyUsedIsShown)
{
    voucher("V0099", "G", "U", {{"ReferenceNo", "PO-77"}, {"Description", "Earlier gifts"}});
    TfrmPOS930B f;
    f.show();
    // The reference was stored as "PO-77" and is entered in small letters, so the test also shows
    // that case makes no difference. The message comes when the edit is left, well before any
    // generation.
    leave(f.edReference, "po-77");
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xMessage"),
              "\rVoucher Reference Already on the system\rVoucher No.V0099   Date: 2026/03/01\rDetails: Earlier gifts");
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "Verify_ReferenceNo");
}
