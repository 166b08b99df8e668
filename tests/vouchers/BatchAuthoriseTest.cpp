// The authorisation of an SMS voucher batch: one account sale for the
// lines' count and total with one voucher per line, in one transaction that
// a second authorisation (here or on another workstation) cannot repeat;
// then the messages, each line stamped as it goes out.
#include "VoucherSaleTestSupport.h"
#include "LockWait.h"
#include "SysGrid.h"
#include "SysVoucherSale.h"
#include "forms/POS960.h"
#include "forms/POS965.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

#include <pqxx/pqxx>

using namespace qor;

namespace {

// Sets up batch 950 with three lines of 100, 50 and 25, so a correct authorisation comes to 3
// vouchers and 175. The record ids are kept so that a test can look up each line's stamp
// afterwards. The helpers read results back from the database, the screen's grid and the recorded
// dialogs, so the tests judge what was written and shown.
class BatchAuthorise : public VoucherSaleFixture {
protected:
    void SetUp() override
    {
        VoucherSaleFixture::SetUp();
        // The header still says 2 x 200: the lines decide.
        header(950, "O", "G", 200, 2);
        // The amounts add up to 175, while the header's 2 x 200 would give 400, so a figure taken
        // from the wrong place shows at once. The second line has no name, to exercise the text
        // used in place of a recipient's name.
        ann = line(950, "5555555540012", "0821234567", 100, "ANN DUBE");
        ben = line(950, "5555555540029", "0831234567", 50, "");
        cat = line(950, "5555555540036", "0841234567", 25, "CAT");
    }
    int ann = 0, ben = 0, cat = 0;

    // A line that has not been sent reads as empty text here, which the tests compare with to show
    // that no message went out for it.
    QString stamp(int recID)
    {
        return value("SELECT SMSDelivered FROM POSVouchBulkDetl WHERE RecID = " + QString::number(recID));
    }
    // The date and time are constants, so the comparison depends on the tests running with a fixed
    // clock. Only the user code comes from the session.
    QString expectedStamp() const { return "2026/03/14 - 10:16:05 - " + xUserCode; }
    // A cell without an item gives empty text and not a crash. A test that expects "" therefore
    // passes for a blank cell and for a missing one alike.
    QString gridText(const TfrmPOS965& f, int row, int col) const
    {
        const QTableWidgetItem* i = f.grdLines->item(row, col);
        return i ? i->text() : QString();
    }
    // The result points into the list of recorded dialogs, so use it before another dialog is
    // added. It is null when no dialog of that kind was shown, hence the ASSERT_NE before the
    // fields are read.
    const TDialogRequest* firstShown(const QString& kind) const
    {
        for (const TDialogRequest& r : env.dialogs.shown)
            if (r.Kind == kind)
                return &r;
        return nullptr;
    }
    // The data module's report of a failed batch.
    const TDialogRequest* firstError() const { return firstShown("MESSAGEBOX"); }
};

} // namespace

TEST_F(BatchAuthorise, BooksOneSaleForTheLinesAndAVoucherPerLine)
{
    TfrmPOS965 f(950);
    f.show();
    ASSERT_FALSE(f.ClosingAtOnce) << status1().toStdString();
    EXPECT_EQ(f.edExpiry->text(), "2026/04/13");   // CO parameter 14: 30 days from today
    EXPECT_FALSE(f.lblNote->isHidden());
    ASSERT_EQ(f.grdLines->rowCount(), 3);
    EXPECT_EQ(gridText(f, 0, TfrmPOS965::colCellNo), "0821234567");
    EXPECT_EQ(gridText(f, 2, TfrmPOS965::colAmount), "25.00");

    // The answer is queued before the click because the confirmation is asked and answered inside
    // it.
    env.dialogs.answers = {"YES"};
    f.btnAuthorise->click();
    ASSERT_TRUE(f.Authorised) << status1().toStdString();
    const QString docNo = f.Batch.DocNo;
    EXPECT_EQ(docNo, "03301");

    EXPECT_EQ(value("SELECT TxTp || '|' || TotalIncl || '|' || Balance || '|' || Details || '|' || TillNo FROM"
                    " DOCHeader"),
              "POSVSA|175|0|Bulk Buy Gift : 3 x 175|03");
    // The unit price is the total divided by the count and rounded: 175 / 3 gives 58.33. Three
    // times 58.33 is only 174.99, so the line total has to come from the lines' sum and not from
    // the price.
    EXPECT_EQ(value("SELECT Quantity || '|' || LineTotalIncl || '|' || Price || '|' || PriceIncl || '|' || LinkQty ||"
                    " '|' || CostExcl || '|' || OldPrice || '|' || COALESCE(SalesRep, '') FROM DOCDetails"),
              "3|175|58.33|58.33|3|175|175|");
    EXPECT_EQ(value("SELECT DCurr FROM DEBBalance"), "175");
    EXPECT_EQ(value("SELECT Amount || '|' || Reference FROM DEBTxan"), "175|BULK VOUCHER");
    // The key is the voucher number with dashes after the fourth and ninth digits: 5555555540012
    // becomes 5555-55554-0012. A named line carries the name in RetnCounterNo and in the
    // description; the line without one gets "Staff gifts" instead. The ORDER BY inside string_agg
    // keeps the text the same from run to run.
    EXPECT_EQ(value("SELECT string_agg(VoucherNo || ':' || Amount || ':' || VoucherKey || ':' || ExternalNo || ':' ||"
                    " COALESCE(RetnCounterNo, '') || ':' || Description || ':' || ReferenceNo, ',' ORDER BY"
                    " VoucherNo) FROM POSVouchers"),
              "5555555540012:100:5555-55554-0012:S:ANN DUBE:SMS Voucher to : ANN DUBE:0821234567,"
              "5555555540029:50:5555-55554-0029:S::Staff gifts:0831234567,"
              "5555555540036:25:5555-55554-0036:S:CAT:SMS Voucher to : CAT:0841234567");
    EXPECT_EQ(rows("POSVouchers", "DocTxTp = 'POSVSA' AND DocNo = '03301' AND Status = 'U' AND VoucherTxTp = 'POSVSA'"
                                  " AND DateCreated = '2026/03/14' AND VoucherExpDate = '2026/04/13'"),
              3);
    EXPECT_EQ(value("SELECT TxTp || '|' || DocNo || '|' || COALESCE(Text1, '') FROM SVRTrig"), "POSVSA|03301|");
    // One trigger row stands for the whole sale, not one for each of the three vouchers.
    EXPECT_EQ(rows("SVRTrig"), 1);
    EXPECT_EQ(value("SELECT Status FROM POSVouchBulkHdr WHERE BatchNo = 950"), "C");

    // Then the messages, each line stamped.
    ASSERT_EQ(gateway.messages().size(), 3);
    // The second message belongs to the line without a name, so the greeting falls back to
    // "Customer". The text carries the dashed key, not the plain number.
    EXPECT_EQ(gateway.messages()[1].text,
              "Hi  Customer , voucher  5555-55554-0029  of R 50.00  ends  2026/04/13  Enjoy!");
    for (const int id : {ann, ben, cat})
        EXPECT_EQ(stamp(id), expectedStamp());
    EXPECT_EQ(gridText(f, 2, TfrmPOS965::colStatus), "Sent");
    EXPECT_EQ(status1(), "SMS Sending Complete....");

    // Authorise is spent.
    EXPECT_FALSE(f.btnAuthorise->isEnabled());
    env.dialogs.answers = {"YES"};
    // Called directly, because a click on the disabled button would do nothing and prove nothing
    // about the method. A YES is waiting, so the unchanged counts cannot come from a declined
    // question.
    f.Authorise();
    EXPECT_EQ(rows("DOCHeader"), 1);
    EXPECT_EQ(gateway.messages().size(), 3);
}

TEST_F(BatchAuthorise, ASecondAuthorisationAtTheSameMomentWritesNothing)
{
    // Two workstations have the batch open.
    TfrmPOS965 mine(950);
    mine.show();
    TfrmPOS965 other(950);
    other.show();
    QString refusal;
    // This only builds the other workstation's SQL in xSQLMemo1; nothing has run yet. The text is
    // copied and the memo cleared before the click below, which needs the same memo for its own
    // statements.
    ASSERT_TRUE(Queue_Authorisation(other.Batch, refusal)) << refusal.toStdString();
    const std::string otherBatch = xSQLMemo1.Text().toStdString();
    sg_ClearSQL();

    // The other one's transaction runs first and holds its changes until
    // this one's authorisation waits for them.
    pqxx::connection c(env.company->conninfo().toStdString());
    // The other workstation needs a connection of its own, so that its transaction is separate
    // from the one the screen uses and can hold locks against it.
    pqxx::work w(c);
    w.exec(otherBatch);
    // The click below runs in this thread and blocks on the open transaction, so the commit has to
    // come from the helper once it sees a session waiting for this backend. It must be in place
    // before the click, or the two would wait for each other for good.
    testdb::TActWhenBlocked commit(env.company->conninfo(), c.backendpid(), [&] { w.commit(); });
    env.dialogs.answers = {"YES"};
    mine.btnAuthorise->click();
    // Without this check the test could pass with the two authorisations running one after the
    // other, and would say nothing about simultaneous ones.
    EXPECT_TRUE(commit.join()) << "the authorisation did not wait for the other's";

    EXPECT_FALSE(mine.Authorised);
    const TDialogRequest* shown = firstError();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->field("xMessage").contains("no longer open")) << shown->field("xMessage").toStdString();
    // Only the other workstation's sale and vouchers.
    EXPECT_EQ(rows("DOCHeader"), 1);
    // The total of one sale is not enough: the document number shows that it is the other
    // workstation's sale that stands.
    EXPECT_EQ(rows("DOCHeader", "DocNo = " + sql_Quote(other.Batch.DocNo)), 1);
    EXPECT_EQ(rows("DEBTxan"), 1);
    EXPECT_EQ(value("SELECT DCurr FROM DEBBalance"), "175");
    EXPECT_EQ(rows("POSVouchers"), 3);
    EXPECT_TRUE(gateway.messages().isEmpty());

    // Later, too, the guard refuses the batch.
    TfrmPOS965 late(950);
    late.show();
    env.dialogs.answers = {"YES"};
    late.btnAuthorise->click();
    EXPECT_FALSE(late.Authorised);
    EXPECT_EQ(rows("DOCHeader"), 1);
}

// The screen has read 3 lines for 175, but by the time of the click the table holds 4 for 675.
// Booking either figure would be wrong for someone, so the authorisation must fail and leave the
// batch open.
TEST_F(BatchAuthorise, LinesChangedSinceTheyWereReadFailTheAuthorisation)
{
    TfrmPOS965 f(950);
    f.show();
    // Another workstation adds a recipient meanwhile.
    line(950, "5555555540043", "0851234567", 500, "DAN");
    env.dialogs.answers = {"YES"};
    f.btnAuthorise->click();
    EXPECT_FALSE(f.Authorised);
    ASSERT_NE(firstError(), nullptr);
    EXPECT_TRUE(firstError()->field("xMessage").contains("lines changed")) << firstError()->field("xMessage").toStdString();
    EXPECT_EQ(value("SELECT Status FROM POSVouchBulkHdr WHERE BatchNo = 950"), "O");
    // These are the tables a successful authorisation writes to. All of them being empty shows
    // that the refusal undid the whole transaction and not just its last statement.
    for (const char* table : {"DOCHeader", "DEBTxan", "DEBBalance", "POSVouchers", "SVRTrig"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rows(table), 0);
    }
}

TEST_F(BatchAuthorise, APrintBatchSendsNothingButStillNeedsTheMessage)
{
    env.company->exec("UPDATE POSVouchBulkHdr SET SMSVouchers = 'N', PrintVouchers = 'Y' WHERE BatchNo = 950");
    // The messages are saved before the delete so that the second half of the test can put them
    // back.
    env.company->exec("CREATE TABLE SavedSMS AS SELECT * FROM SysTxanSMS");
    env.company->exec("DELETE FROM SysTxanSMS");
    TfrmPOS965 f(950);
    f.show();
    EXPECT_TRUE(f.lblNote->isHidden());
    env.dialogs.answers = {"YES"};
    f.btnAuthorise->click();
    EXPECT_FALSE(f.Authorised);
    EXPECT_EQ(rows("POSVouchers"), 0);

    env.company->exec("INSERT INTO SysTxanSMS SELECT * FROM SavedSMS");
    // The same screen is used again: a refusal does not spend the button, and once the message is
    // back the authorisation goes through.
    env.dialogs.answers = {"YES"};
    f.btnAuthorise->click();
    ASSERT_TRUE(f.Authorised) << status1().toStdString();
    // In an SMS batch these columns hold "S" and the recipient's name. A printed batch leaves both
    // blank, whether as null or as empty text.
    EXPECT_EQ(rows("POSVouchers", "COALESCE(ExternalNo, '') = '' AND COALESCE(RetnCounterNo, '') = ''"), 3);
    EXPECT_TRUE(gateway.messages().isEmpty());
    EXPECT_EQ(stamp(ann), "");
}

TEST_F(BatchAuthorise, MissingMessageSetUpIsToldBeforeTheBatchIsBooked)
{
    // The gateway address is blank in all three cases, so the last one shows that a printed batch
    // does not look at it. An empty prepare runs no statement. The case that books must stay last,
    // because it closes batch 950 and the loop does not undo that.
    const struct {
        const char* name;
        const char* print;          // the batch's PrintVouchers; SMSVouchers is the other
        const char* prepare;
        const char* gateway;        // SYS 104
        const char* refusal;        // empty: the batch is booked
    } cases[] = {
        // (an SMS batch without the message closes the screen as it opens)
        {"an SMS batch without the gateway's address", "N", "", "",
         "SMS Gateway NOT SET UP : enter its address in System Parameter SYS 104"},
        {"a printed batch without the voucher message", "Y", "DELETE FROM SysTxanSMS", "",
         "Message NOT SET UP for Voucher SMS"},
        {"a printed batch sends nothing: no gateway needed", "Y", "", "", ""},
    };
    const QString url = gateway.url();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.company->exec("CREATE TABLE SavedSMS AS SELECT * FROM SysTxanSMS");
        // The two flags are set as opposites, so each case is either purely printed or purely SMS.
        env.company->exec(QString("UPDATE POSVouchBulkHdr SET PrintVouchers = '%1', SMSVouchers = '%2'")
                              .arg(c.print, QString(c.print) == "Y" ? "N" : "Y"));
        if (*c.prepare)
            env.company->exec(c.prepare);
        smstest::setParam("SYS", 104, c.gateway);
        TfrmPOS965 f(950);
        f.show();
        env.dialogs.answers = {"YES"};
        f.btnAuthorise->click();
        // These refusals belong on the status bar only; an error dialog as well would tell the
        // user twice.
        EXPECT_EQ(env.dialogs.count("ERROR"), 0);
        if (*c.refusal) {
            EXPECT_FALSE(f.Authorised);
            EXPECT_EQ(status1(), c.refusal);
            EXPECT_EQ(value("SELECT Status FROM POSVouchBulkHdr WHERE BatchNo = 950"), "O");
            for (const char* table : {"DOCHeader", "DEBTxan", "POSVouchers", "SVRTrig"}) {
                SCOPED_TRACE(table);
                EXPECT_EQ(rows(table), 0);
            }
        } else {
            EXPECT_TRUE(f.Authorised) << status1().toStdString();
            EXPECT_EQ(rows("POSVouchers"), 3);
        }
        EXPECT_TRUE(gateway.messages().isEmpty());
        // The messages and the gateway address are put back after each case, so the next one
        // starts from the same set-up.
        env.company->exec("DELETE FROM SysTxanSMS; INSERT INTO SysTxanSMS SELECT * FROM SavedSMS; DROP TABLE SavedSMS");
        smstest::setParam("SYS", 104, url);
    }
}

TEST_F(BatchAuthorise, TheSendRunStopsAtTheLineTheGatewayRefuses)
{
    const int dan = line(950, "5555555540043", "0851234567", 10, "DAN");
    const int eve = line(950, "5555555540050", "0861234567", 10, "EVE");
    const int blank = line(950, "5555555540067", "", 10, "NO PHONE");   // sorts first: no message, no stamp
    gateway.setRefusedNumber("0831234567");   // the second of the five with a number

    TfrmPOS965 f(950);
    f.show();
    env.dialogs.answers = {"YES"};
    f.btnAuthorise->click();
    ASSERT_TRUE(f.Authorised);
    // The sale with its vouchers is complete before the first message goes out, so a refusal by
    // the gateway cannot take any voucher back.
    EXPECT_EQ(rows("POSVouchers"), 6);   // every voucher stays
    ASSERT_EQ(gateway.messages().size(), 1);
    EXPECT_EQ(gateway.messages()[0].to, "0821234567");
    EXPECT_EQ(stamp(ann), expectedStamp());
    for (const int id : {blank, ben, cat, dan, eve})
        EXPECT_EQ(stamp(id), "");
    // The rows follow the run: row 0 has no number and is passed over, row 1 is sent, row 2 is
    // refused and keeps "Sending...", and row 3 is never reached.
    EXPECT_EQ(gridText(f, 0, TfrmPOS965::colStatus), "");
    EXPECT_EQ(gridText(f, 1, TfrmPOS965::colStatus), "Sent");
    EXPECT_EQ(gridText(f, 2, TfrmPOS965::colStatus), "Sending...");
    EXPECT_EQ(gridText(f, 3, TfrmPOS965::colStatus), "");
    // The sender's error, not a completion.
    EXPECT_NE(status1(), "SMS Sending Complete....");
    const TDialogRequest* shown = firstShown("ERROR");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->field("xRoutine"), "Send_Batch_SMS");
    EXPECT_TRUE(shown->field("xMessage").contains("Number blocked")) << shown->field("xMessage").toStdString();
    // The error may name the gateway's reason, but not the voucher's key, which is as good as the
    // voucher itself.
    EXPECT_FALSE(shown->field("xMessage").contains("5555-55554"));
}

TEST_F(BatchAuthorise, TheScreenClosesAtOnceWithoutWhatItNeeds)
{
    // Nothing is restored between the cases, so the second runs with the message and the stock
    // item both missing and still reports the stock item. Swapping the cases would change what
    // they test.
    const struct {
        const char* what;
        const char* sql;
        const char* status;
    } cases[] = {
        {"no voucher message", "DELETE FROM SysTxanSMS", "Message NOT Set-Up to SMS Vouchers to Recipients"},
        {"no voucher stock item", "DELETE FROM STKMaster", "No Voucher Stock Item Listed. POS-Param[11]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.company->exec(c.sql);
        TfrmPOS965 f(950);
        f.show();
        EXPECT_TRUE(f.ClosingAtOnce);
        EXPECT_EQ(status1(), c.status);
        env.dialogs.answers = {"YES"};
        // Authorising a screen that is closing must stop before the confirmation. The queued YES
        // would let it go on if it did ask.
        f.Authorise();
        EXPECT_EQ(env.dialogs.count("YESNO"), 0);
    }
}

TEST_F(BatchAuthorise, TheBatchListOpensItUnderRight17)
{
    TfrmPOS960 list;
    list.show();
    ASSERT_TRUE(list.grdBatches->SetCurrentSourceRow(0));
    grant(17, "N");
    // The recorded dialogs are cleared so that the last one can only come from the click that
    // follows.
    env.dialogs.shown.clear();
    list.btnAuthorise->click();
    EXPECT_EQ(env.dialogs.last().Kind, "SECURITY");
    grant(17, "Y");
    list.btnAuthorise->click();
    EXPECT_EQ(env.dialogs.last().Kind, "POS965");
    EXPECT_EQ(env.dialogs.last().field("xBatchNo"), "950");
}
