// The voucher details: a new voucher with its server trigger and slip, an
// update that keeps what the user cannot edit, a delete only of a voucher
// never redeemed, the checks of a save, and the re-send of the voucher SMS
// to its stored number under the re-print right.
#include "VoucherTestSupport.h"
#include "SmsTestSupport.h"
#include "SysVoucherDetails.h"
#include "forms/POS930A.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace qor;
using fakegw::FakeFormPostSmsGateway;

namespace {

// The re-send test gives this pair both to the fake gateway and to SYS parameters 105 and 106, so
// the posted credentials must match.
const QString kFormUser = QStringLiteral("corvane01");
const QString kFormPassword = QStringLiteral("F0rm-Pass");

// Adds voucher types, a voucher sequence at 5000, a VAT rate, a debtor and the branch and company
// rows to the shared voucher fixture. Each test then opens the details form by function code and
// RecID: 1 new, 2 update, 3 delete, 4 view.
class VoucherDetails : public VoucherFixture {
protected:
    void SetUp() override
    {
        VoucherFixture::SetUp();
        env.company->exec("INSERT INTO SYSCodeMaster (CO, CodeType, Code, Description) VALUES"
                          " ('01','POSVCT','G','Gift'), ('01','POSVCT','R','Return'), ('01','POSVCT','C','Cash')");
        env.company->exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, Number)"
                          " VALUES ('01','B01','POS','POSVNO', 5000)");
        // The rates live in a variable outside the fixture, so they would stay for later tests;
        // TearDown empties them again. The wide date range keeps 15% valid for every date used
        // here.
        xVatRates = {TVatRate{"S", "Standard", 15, "2000/01/01", "2099/12/31"}};
        env.company->exec("INSERT INTO DEBMaster (CO, Branch, Account, Name, BusAddress1, BusAddress2)"
                          " VALUES ('01','B01','D1001','Mkhize Hardware','12 Long Street','Cape Town')");
        env.company->exec("INSERT INTO SYSBranch (CO, Branch, BRName) VALUES ('01','B01','Corvane Rondebosch')");
        env.company->exec("INSERT INTO SYSCompany (CO, COName, CORegNo, COVATNo) VALUES ('01','Corvane','R1','V1')");
        // Thirty days fit the expiry expected of a new voucher: 2026/03/14 plus 30 is 2026/04/13.
        param("CO", 4, "30");
    }
    void TearDown() override
    {
        xVatRates.clear();
        VoucherFixture::TearDown();
    }

    // Fills a new voucher so that it passes every check of a save. Setting text from code does not
    // run the handlers a user would set off, so AmountChanged and AccountExit are called after
    // their fields are set.
    void fillNew(TfrmPOS930A& f)
    {
        f.cmbVoucherType->setCurrentIndex(f.cmbVoucherType->findText("G", Qt::MatchStartsWith));
        f.edDescription->setText("Staff prize");
        f.edAmount->setText("115");
        f.AmountChanged();
        f.edAccount->setText("D1001");
        f.AccountExit();
        f.edTelephone->setText("0825550000");
    }
};

} // namespace

TEST_F(VoucherDetails, ANewVoucherIsWrittenWithItsTriggerAndPrintedOnYes)
{
    TfrmPOS930A f(1, 0);
    f.show();
    EXPECT_EQ(f.edVoucherNo->text(), "NEW VOUCHER");
    EXPECT_EQ(f.edDateCreated->text(), "2026/03/14");
    fillNew(f);
    EXPECT_EQ(f.edVAT->text(), "15.00");   // 15 / 115 of the amount
    EXPECT_EQ(f.edName->text(), "Mkhize Hardware");
    EXPECT_EQ(f.edAddress[0]->text(), "12 Long Street");
    // The answers are used in the order the questions come, so they must follow the save's own
    // sequence of dialogs.
    env.dialogs.answers = {"YES", "OK", "YES"};   // save, saved, print
    f.btnSave->click();
    EXPECT_EQ(errors(), 0) << env.dialogs.last().field("xMessage").toStdString();
    // The number is one past the seeded 5000. Amount and VAT are stored as numbers, so the
    // screen's 15.00 reads back as 15.
    EXPECT_EQ(value("SELECT VoucherNo || '|' || VoucherBranch || '|' || VoucherType || '|' || Status || '|' ||"
                    " VoucherExpDate || '|' || Amount || '|' || VAT || '|' || VoucherTxTp FROM POSVouchers"),
              "5001|B01|G|U|2026/04/13|115|15|POSVNO");
    // One trigger row goes with the new voucher and names it by branch and number.
    EXPECT_EQ(value("SELECT TxTp || '|' || Branch || '|' || DocNo FROM SVRTrig"), "POSVCS|B01|5001");
    ASSERT_EQ(capture.Jobs.size(), 1);
    EXPECT_TRUE(capture.Jobs[0].Data.contains("Voucher No...  : 5001"));
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(VoucherDetails, ANewVoucherWithoutASequenceWritesNothing)
{
    env.company->exec("DELETE FROM SYSNumbers");
    TfrmPOS930A f(1, 0);
    f.show();
    fillNew(f);
    // The question is answered, so the missing sequence is all that can stop this save.
    env.dialogs.answers = {"YES"};
    f.btnSave->click();
    EXPECT_EQ(status1(), "Error Generating Voucher No");
    EXPECT_EQ(count("SELECT count(*) FROM POSVouchers"), 0);
    // No trigger may be left behind for a voucher that was never written.
    EXPECT_EQ(count("SELECT count(*) FROM SVRTrig"), 0);
}

TEST_F(VoucherDetails, AFailedSaveLeavesTheScreenOpenWithTheInput)
{
    // The voucher number the sequence gives is taken already.
    voucher("5001", "G", "U");
    // The sequence stands at 5000 and gives 5001 next, so the insert collides with the voucher
    // seeded above.
    TfrmPOS930A f(1, 0);
    f.show();
    fillNew(f);
    env.dialogs.answers = {"YES"};
    f.btnSave->click();
    EXPECT_EQ(env.dialogs.last().Kind, "MESSAGEBOX");   // the data module's "SQL Error"
    // The one row is the seeded voucher; the failed insert added none.
    EXPECT_EQ(count("SELECT count(*) FROM POSVouchers"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM SVRTrig"), 0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.edDescription->text(), "Staff prize");
    // The slip is printed only after a successful save, so a failed one must leave the printer
    // idle.
    EXPECT_TRUE(capture.Jobs.isEmpty());
}

TEST_F(VoucherDetails, AnUpdateWritesOnlyWhatTheUserEdits)
{
    offlineTills();
    // On hold, cashed and tied to a till: none of this can be edited on the form, so all of it has
    // to come through the save unchanged.
    const int id = voucher("H100", "G", "H", {{"PaidDocNo", ""}, {"Cashed", "Y"}, {"TillNo", "07"}});
    TfrmPOS930A f(2, id);
    f.show();
    // With nothing selected, a save that took the status from the combo would blank it. The row
    // read back below must still say "H".
    EXPECT_EQ(f.cmbStatus->currentIndex(), -1);   // "H" is none of the combo's items
    EXPECT_EQ(f.edBaseNo->text(), "BV1");
    f.edDescription->setText("Corrected reason");
    f.edAmount->setText("230");
    // VAT is taken out of the amount, not added to it: 230 x 15 / 115 = 30.
    f.AmountChanged();
    f.edExpiryDate->setText("2026/05/01");
    env.dialogs.answers = {"YES", "OK"};
    f.btnSave->click();
    EXPECT_EQ(errors(), 0);
    // The base and target columns are joined without separators: B00BV175 is branch B00, voucher
    // BV1 and amount 75.
    EXPECT_EQ(value("SELECT Status || '|' || Description || '|' || Amount || '|' || VAT || '|' || VoucherExpDate ||"
                    " '|' || BaseBranch || BaseVoucherNo || BaseVoucherAmnt || '|' || TargetBranch ||"
                    " TargetVoucherNo || TargetVoucherAmnt || '|' || Cashed || '|' || TillNo || '|' || DateCreated"
                    " FROM POSVouchers WHERE RecID = " + QString::number(id)),
              "H|Corrected reason|230|30|2026/05/01|B00BV175|B02TV180|Y|07|2026/03/01");
    EXPECT_EQ(value("SELECT SubAccount || '|' || DocNo FROM SVRTrig"), "POSVCA|H100");
    // The last dialog is the saved message, so an update does not go on to offer a slip as a new
    // voucher does.
    EXPECT_EQ(env.dialogs.shown.at(env.dialogs.shown.size() - 1).Kind, "INFORMATION");
}

TEST_F(VoucherDetails, AnUpdateOfAVoucherWhoseStatusChangedMeanwhileWritesNothing)
{
    offlineTills();
    // An update counts only if the stored status is still the one that was loaded. The last case
    // goes from paid back to unpaid, so any change of status stops the save, not just a
    // redemption.
    const struct {
        const char* name;
        const char* loaded;
        const char* meanwhile;   // the status another workstation wrote after the load
    } cases[] = {
        {"redeemed at a till", "U", "P"},
        {"put on hold", "U", "H"},
        {"marked unpaid", "P", "U"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows stay in the table from one case to the next, so the row count gives each
        // voucher its own number: W0, W1, W2.
        const int id = voucher(QString("W%1").arg(count("SELECT count(*) FROM POSVouchers")), "G", c.loaded);
        TfrmPOS930A f(2, id);
        f.show();
        // This must come after the form has loaded the voucher and before the save; only then does
        // the form hold an outdated status.
        env.company->exec(QString("UPDATE POSVouchers SET Status = '%1', DTOUser = 'OTHER' WHERE RecID = %2")
                              .arg(c.meanwhile)
                              .arg(id));
        f.edDescription->setText("Edited here");
        env.dialogs.answers = {"YES", "OK"};
        f.btnSave->click();
        // The other user's status and DTOUser are still there and the description is the seeded
        // "Gift", so the refused save wrote no column at all.
        EXPECT_EQ(value("SELECT Status || '|' || Description || '|' || DTOUser FROM POSVouchers WHERE RecID = " +
                        QString::number(id)),
                  QString("%1|Gift|OTHER").arg(c.meanwhile));
        EXPECT_EQ(count("SELECT count(*) FROM SVRTrig"), 0);
        EXPECT_EQ(status1(), vchd_UpdateRefusal());
        EXPECT_EQ(errors(), 0);
        EXPECT_EQ(env.dialogs.count("INFORMATION"), 0);   // no "Saved Successfully"
        EXPECT_TRUE(f.isVisible());
    }
}

TEST_F(VoucherDetails, TheChecksOfASaveStopAtTheFirstFailure)
{
    // A valid unpaid voucher that most cases reuse. Since every save is refused, it is still
    // unchanged when the next case loads it.
    const int id = voucher("U100", "G", "U", {{"Account", "D1001"}});
    // Type "Q" is not in the code list, so the combo has nothing to select and the voucher is
    // treated as having no type.
    const int unknownType = voucher("U101", "Q", "U");
    struct TCase {
        const char* name;
        int recID;
        std::function<void(TfrmPOS930A&)> edit;
        const char* status;
    };
    const TCase cases[] = {
        {"zero amount", id, [](TfrmPOS930A& f) { f.edAmount->setText("0.00"); }, "Voucher Amount Cannot be Zero"},
        {"negative amount", id, [](TfrmPOS930A& f) { f.edAmount->setText("-5"); }, "Voucher Amount Cannot be Zero"},
        {"no description", id, [](TfrmPOS930A& f) { f.edDescription->clear(); }, "Voucher Description Cannot be Empty"},
        {"no name", id, [](TfrmPOS930A& f) { f.edName->clear(); }, "Voucher Account Name Cannot be Empty"},
        {"SMS ticked without a cell number", id,
         [](TfrmPOS930A& f) {
             // Ticking the group makes the cell number and the recipient compulsory. The next case
             // fills in the number so that only the recipient is missing.
             f.grpSMS->setChecked(true);
             f.edCellNo->clear();
         },
         "Enter the Cell Number for the SMS Message"},
        {"SMS ticked without a recipient", id,
         [](TfrmPOS930A& f) {
             f.grpSMS->setChecked(true);
             f.edCellNo->setText("0825550000");
             f.edRecipient->clear();
         },
         "Enter the Recipients Name for the SMS Message"},
        {"a type missing from the code list", unknownType, [](TfrmPOS930A&) {}, "Voucher Type Cannot be Empty"},
        {"a voucher that is gone", 99999, [](TfrmPOS930A&) {}, "Voucher Type Cannot be Empty"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmPOS930A f(2, c.recID);
        f.show();
        c.edit(f);
        // Dialogs add up over the loop, so the count is taken just before the click and compared
        // after it.
        const int asked = env.dialogs.count("YESNO");
        f.btnSave->click();
        EXPECT_EQ(status1(), c.status);
        EXPECT_EQ(env.dialogs.count("YESNO"), asked);   // nothing is asked, nothing written
    }
    // The seeded 150 is still stored after the edits to 0.00 and -5.
    EXPECT_EQ(value("SELECT Amount FROM POSVouchers WHERE RecID = " + QString::number(id)), "150");
}

TEST_F(VoucherDetails, OnlyAVoucherNeverRedeemedIsDeleted)
{
    offlineTills();
    // Status alone does not decide. D1 and D4 are both unpaid, but D4 has a paid document number
    // and stays; D5 stays because of its pickup till. D1 and D2, unpaid and on hold with both
    // fields blank, can go.
    const struct {
        const char* no;
        const char* status;
        const char* paidDocNo;
        const char* pickupTill;
        bool deleted;
    } cases[] = {
        {"D1", "U", "", "", true},        {"D2", "H", "", "", true},
        {"D3", "P", "3000001", "", false}, {"D4", "U", "3000002", "", false},
        {"D5", "U", "", "CO1", false},    {"D6", "S", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        const int id = voucher(c.no, "G", c.status, {{"PaidDocNo", c.paidDocNo}, {"PickupTill", c.pickupTill}});
        // Audit and trigger rows from earlier cases remain, so each case measures only what it
        // adds.
        const int audits = count("SELECT count(*) FROM SYSAudit");
        const int triggers = count("SELECT count(*) FROM SVRTrig");
        TfrmPOS930A f(3, id);
        f.show();
        EXPECT_EQ(f.btnSave->text(), "Delete");
        EXPECT_EQ(status1(), "PRESS [F10] to DELETE");
        env.dialogs.answers = {"YES"};
        f.btnSave->click();
        EXPECT_EQ(count("SELECT count(*) FROM POSVouchers WHERE RecID = " + QString::number(id)), c.deleted ? 0 : 1);
        // A delete leaves exactly one audit row and one trigger; a refusal leaves neither.
        EXPECT_EQ(count("SELECT count(*) FROM SYSAudit") - audits, c.deleted ? 1 : 0);
        EXPECT_EQ(count("SELECT count(*) FROM SVRTrig") - triggers, c.deleted ? 1 : 0);
        if (!c.deleted)
            EXPECT_EQ(status1(), vchd_DeleteRefusal());
    }
    // A RecID that is gone deletes nothing.
    TfrmPOS930A gone(3, 99999);
    gone.show();
    env.dialogs.answers = {"YES"};
    gone.btnSave->click();
    // Six vouchers were seeded and D1 and D2 were deleted, which leaves four.
    EXPECT_EQ(count("SELECT count(*) FROM POSVouchers"), 4);
}

TEST_F(VoucherDetails, ViewModeChangesNothing)
{
    const int id = voucher("V4", "G", "U");
    TfrmPOS930A f(4, id);
    f.show();
    EXPECT_EQ(status1(), "VIEW MODE ONLY");
    EXPECT_FALSE(f.btnSave->isEnabled());
    // The button is disabled, so Save is called directly; it must end before asking anything.
    f.Save();
    EXPECT_EQ(env.dialogs.count("YESNO"), 0);
}

TEST_F(VoucherDetails, ReSendGoesToTheStoredNumberUnderTheReprintRight)
{
    // Declared before the gateway so that the trust is set up first and is released last.
    smstest::TrustTestAuthority trust;
    FakeFormPostSmsGateway gateway{kFormUser, kFormPassword};
    param("SYS", 104, gateway.url());
    param("SYS", 105, kFormUser);
    param("SYS", 106, kFormPassword);
    param("SYS", 99, "CORVANE");
    env.company->exec("INSERT INTO SysTxanSMS (CO, Branch, TxTp, MsgType, TxtHeader, TxtTrailer) VALUES"
                      " ('01','B01','POSVNO','C','Hi @AccName#, your voucher @DocNo#',' of R@Amount# ends @TranDate#')");
    // The message takes the recipient from RetnCounterNo and the voucher from VoucherKey, not from
    // VoucherNo. The "&" in the name separates fields in a form post, so it must be encoded or the
    // text would be cut off at "JOHN".
    const int id = voucher("S100", "G", "P", {{"Phone", "0821234567"}, {"VoucherKey", "1234-56789-0123"},
                                              {"RetnCounterNo", "JOHN & MARY"}, {"ExternalNo", "S"}});
    TfrmPOS930A f(2, id);
    f.show();
    // The SMS fields are locked on a paid voucher, but the re-send button still works, since it
    // uses what is stored.
    EXPECT_FALSE(f.grpSMS->isEnabled());   // a paid voucher
    f.edCellNo->setText("0839999999");     // typed, never saved
    f.edTelephone->setText("0838888888");

    grant(19, "N");
    // The YES makes sure that the missing right, and not an unanswered question, is what stops the
    // send.
    env.dialogs.answers = {"YES"};
    f.btnResend->click();
    EXPECT_TRUE(gateway.messages().isEmpty());
    EXPECT_EQ(env.dialogs.last().Kind, "SECURITY");

    grant(19, "Y");
    env.dialogs.answers = {"YES"};
    f.btnResend->click();
    ASSERT_EQ(gateway.messages().size(), 1) << env.dialogs.last().field("xMessage").toStdString();
    EXPECT_EQ(gateway.messages()[0].to, "0821234567");
    // Amount and expiry are the seeded 150 and 2026/03/31, formatted for the message.
    EXPECT_EQ(gateway.messages()[0].text, "Hi  JOHN & MARY , your voucher  1234-56789-0123  of R 150.00  ends  2026/03/31 ");
    EXPECT_EQ(status1(), "SMS Sent to Recipient");

    // Without a template nothing is sent.
    env.company->exec("DELETE FROM SysTxanSMS");
    env.dialogs.answers = {"YES"};
    f.btnResend->click();
    // The one message is from the earlier send; this attempt added none and reports its reason in
    // the status line.
    EXPECT_EQ(gateway.messages().size(), 1);
    EXPECT_EQ(status1(), "Message NOT SET UP for Voucher SMS");
}
