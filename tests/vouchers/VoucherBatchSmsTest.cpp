// The voucher SMS of an authorised batch sent again from the line list:
// through the form-post gateway, to the stored numbers only, under POS
// right 19, each line stamped right after its own send.
#include "SmsTestSupport.h"
#include "VoucherBatchTestSupport.h"
#include "SysGrid.h"
#include "forms/POS962.h"

#include <QToolButton>

using namespace qor;
using fakegw::FakeFormPostSmsGateway;

namespace {

// The fake gateway and SYS parameters 105 and 106 are given this same pair, so a send passes only
// when the program posts the credentials it read from the parameters.
const QString kFormUser = QStringLiteral("corvane01");
const QString kFormPassword = QStringLiteral("F0rm-Pass");

// Each test starts with authorised batch 950 of three lines: two with usable numbers and one with
// a five-digit number that is refused.
class VoucherBatchSms : public VoucherBatchFixture {
protected:
    // Declared before the gateway because members are built in declaration order and destroyed in
    // reverse, so the trust is in place for the gateway's whole life.
    smstest::TrustTestAuthority trust;
    FakeFormPostSmsGateway gateway{kFormUser, kFormPassword};
    int ann = 0, ben = 0, bad = 0;

    void SetUp() override
    {
        VoucherBatchFixture::SetUp();
        param("SYS", 104, gateway.url());
        param("SYS", 105, kFormUser);
        param("SYS", 106, kFormPassword);
        param("SYS", 99, "CORVANE");
        // Header and trailer are joined into one message. The expected texts show each filled
        // token with a space on either side, so "Hi @AccName#," becomes "Hi  ANN DUBE ,".
        env.company->exec("INSERT INTO SysTxanSMS (CO, Branch, TxTp, MsgType, TxtHeader, TxtTrailer) VALUES"
                          " ('01','B01','POSVNO','C','Hi @AccName#, voucher @DocNo#',' of R@Amount# ends @TranDate#')");
        // The header agrees with its lines: 3 vouchers and 50 + 75 + 75 = 200.
        header(950, "C", "G", 200, 3, "2026/04/13");
        // The voucher numbers rise in this order, and the grid sorts by voucher number, so ann,
        // ben and bad are source rows 0, 1 and 2.
        ann = line(950, "5555555540012", "0821234567", 50, "ANN DUBE");
        ben = line(950, "5555555540029", "(060)555-1234", 75, "", " Happy birthday!");
        bad = line(950, "5555555540036", "12345", 75, "CAT");
    }
    QString stamp(int recID)
    {
        return value("SELECT SMSDelivered FROM POSVouchBulkDetl WHERE RecID = " + QString::number(recID));
    }
    // The literal time holds only while the program's clock stands at this moment during a test.
    QString expectedStamp() const { return "2026/03/14 - 10:16:05 - " + qor::xUserCode; }
};

} // namespace

TEST_F(VoucherBatchSms, ResendAllSendsTheFilledMessagesAndStampsOnlyTheLinesSent)
{
    TfrmPOS962 f(950);
    f.show();
    // One YES is queued for the whole run over three lines.
    env.dialogs.answers = {"YES"};
    f.btnResendAll->click();
    ASSERT_EQ(gateway.messages().size(), 2) << status1().toStdString();
    EXPECT_EQ(gateway.messages()[0].to, "0821234567");
    EXPECT_EQ(gateway.messages()[0].text, "Hi  ANN DUBE , voucher  5555-55554-0012  of R 50.00  ends  2026/04/13 ");
    EXPECT_EQ(gateway.messages()[1].to, "(060)555-1234");   // as stored
    EXPECT_EQ(gateway.messages()[1].text,
              "Hi  Customer , voucher  5555-55554-0029  of R 75.00  ends  2026/04/13  Happy birthday!");
    EXPECT_EQ(stamp(ann), expectedStamp());
    EXPECT_EQ(stamp(ben), expectedStamp());
    EXPECT_EQ(stamp(bad), "");
    // The refused number is named, and its error shown without the key.
    EXPECT_EQ(status1(), "SMS NOT Sent to : 12345");
    EXPECT_EQ(errors(), 1);
    // All three keys begin 5555-55554, so this one search covers every line of the batch.
    for (const TDialogRequest& r : env.dialogs.shown)
        EXPECT_FALSE(r.field("xMessage").contains("5555-55554")) << r.field("xMessage").toStdString();
    // The grid shows the stamps at once.
    EXPECT_EQ(f.grdLines->SourceText(0, "SMSDelivered"), expectedStamp());
}

TEST_F(VoucherBatchSms, SendSmsSendsTheCurrentLineOnly)
{
    TfrmPOS962 f(950);
    f.show();
    // Row 1 is ben, so a send that took the first line instead would show up in both the number
    // and the stamps.
    ASSERT_TRUE(f.grdLines->SetCurrentSourceRow(1));
    env.dialogs.answers = {"YES"};
    f.btnSendSMS->click();
    const TDialogRequest& asked = env.dialogs.shown.first();
    EXPECT_EQ(asked.Kind, "YESNO");
    ASSERT_EQ(gateway.messages().size(), 1);
    EXPECT_EQ(gateway.messages()[0].to, "(060)555-1234");
    EXPECT_EQ(status1(), "SMS Sent to : (060)555-1234 ...");
    EXPECT_EQ(stamp(ann), "");
    EXPECT_EQ(stamp(ben), expectedStamp());

    // A refused number shows the sender's error and leaves the line as it was.
    ASSERT_TRUE(f.grdLines->SetCurrentSourceRow(2));
    env.dialogs.answers = {"YES"};
    f.btnSendSMS->click();
    // The count is still the one message from the first send; the refused number added none.
    EXPECT_EQ(gateway.messages().size(), 1);
    EXPECT_EQ(env.dialogs.last().Kind, "ERROR");
    EXPECT_EQ(stamp(bad), "");
}

TEST_F(VoucherBatchSms, NothingIsSentWithoutTheRightOrTheMessage)
{
    TfrmPOS962 f(950);
    f.show();
    ASSERT_TRUE(f.grdLines->SetCurrentSourceRow(0));
    grant(19, "N");
    for (QToolButton* b : {f.btnSendSMS, f.btnResendAll}) {
        env.dialogs.shown.clear();
        // A YES is waiting, yet no question is counted below: the right is checked before the user
        // is asked.
        env.dialogs.answers = {"YES"};
        b->click();
        EXPECT_EQ(env.dialogs.last().Kind, "SECURITY");
        EXPECT_EQ(env.dialogs.count("YESNO"), 0);
    }
    EXPECT_TRUE(gateway.messages().isEmpty());

    // Without a message row, or on a line without a number, nothing is said.
    grant(19, "Y");
    env.company->exec("UPDATE POSVouchBulkDetl SET CellNo = '' WHERE RecID = " + QString::number(ann));
    // The number was cleared directly in the table, so the grid has to be read again before the
    // form can see it.
    f.BuildGrid();
    ASSERT_TRUE(f.grdLines->SetCurrentSourceRow(0));
    env.dialogs.shown.clear();
    f.btnSendSMS->click();
    env.company->exec("DELETE FROM SysTxanSMS");
    // Row 1 still has its number, which leaves the deleted message row as the only reason for
    // silence.
    ASSERT_TRUE(f.grdLines->SetCurrentSourceRow(1));
    f.btnSendSMS->click();
    f.btnResendAll->click();
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
    EXPECT_TRUE(gateway.messages().isEmpty());
    for (const int id : {ann, ben, bad})
        EXPECT_EQ(stamp(id), "");
}

TEST_F(VoucherBatchSms, AnOpenBatchSendsNothing)
{
    // The fixture's batch is authorised, so it is reopened before the form is constructed and
    // reads the status.
    env.company->exec("UPDATE POSVouchBulkHdr SET Status = 'O' WHERE BatchNo = 950");
    TfrmPOS962 f(950);
    f.show();
    ASSERT_TRUE(f.grdLines->SetCurrentSourceRow(0));
    env.dialogs.answers = {"YES", "YES"};
    // Both methods are called directly because the send button is disabled on an open batch; the
    // status must stop the send inside them as well.
    f.SendSMS();
    f.ResendAll();
    EXPECT_TRUE(gateway.messages().isEmpty());
}
