// Vouchers sold on account, the rules: one transaction holds the sale, its
// debtor postings, every voucher and every trigger row; a failure anywhere
// leaves nothing, not even the use of the pre-authorisation.
#include "VoucherSaleTestSupport.h"
#include "SysVoucherSale.h"
#include "SysVouchers.h"
#include "LockWait.h"

#include <pqxx/pqxx>

using namespace qor;

namespace {

// Runs voucher sales on account against a real test database and compares the rows left behind
// with the expected ones. Most tests start from the same valid input, change the data or one
// field, call Generate_Vouchers or Validate_Input, then read back the tables, the outcome and the
// dialogs. Number sequences, parameters and the branch category are shared state: the fixture sets
// them before each test, and loops inside a test must reset what the preceding round changed. The
// two ways to fail are kept apart: a refusal answers with a status text, an SQL error also raises
// a message box.
class VoucherSale : public VoucherSaleFixture {
protected:
    TBulkInput bulk(int count, double value)
    {
        TBulkInput in;
        in.VoucherType = "G";
        in.TypeDescription = "Gift";
        in.Description = "Year-end gifts";
        in.DateCreated = "2026/03/14";
        in.ExpiryDate = "2026/04/13";
        in.ReferenceNo = "PO-77";
        in.Account = "D1001";
        in.Name = "Mkhize Hardware";
        in.TillNo = "03";
        in.Count = count;
        in.Value = value;
        // The open-to-buy as the screen last showed it, equal to the full credit limit of D1001.
        // Generate_Vouchers does not rely on it, so a test can charge the debtor behind its back.
        in.OpenToBuy = 5000;
        return in;
    }
};

} // namespace

TEST_F(VoucherSale, GeneratesTheSaleAndEveryVoucherInOneTransaction)
{
    const struct {
        const char* category;
        bool offline;
        int serverTriggers;
        int offlineTriggers;
    } cases[] = {
        {"B", true, 3, 3},    // one server and one offline-till row per voucher (one offline till)
        {"B", false, 3, 0},   // BRANCH 134 not "Y": no offline-till rows
        {"H", true, 0, 3},    // head office and ...
        {"T", false, 0, 0},   // ... category "T" write no server triggers
    };
    // The voucher sequence is not reset between the cases, so the numbers run on: 4711 to 4713 in
    // the first case, 4714 to 4716 in the second.
    int firstNo = 4711;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category + std::string(c.offline ? " offline" : ""));
        // The counts and the unfiltered DEBTxan query further down need the rows of one sale only.
        // Without this the debtor's balance would also grow by 450 with each case.
        env.company->exec("TRUNCATE DOCHeader, DOCDetails, DEBBalance, DEBTxan, POSVouchers, SVRTrig");
        // Till 09 and BRANCH 134 would otherwise carry over from a case with offline tills, and
        // the next case without them would still write offline rows.
        env.company->exec("DELETE FROM POSTillMaster WHERE TillNo = '09'");
        xParameters.removeIf([](const TParameter& p) { return p.ParamCode == "BRANCH" && p.ParamNo == 134; });
        if (c.offline)
            offlineTills();
        xBranchCategory = c.category;

        const TBulkOutcome out = Generate_Vouchers(bulk(3, 150));
        ASSERT_TRUE(out.Generated) << out.Status.toStdString();
        const QStringList nos{QString::number(firstNo), QString::number(firstNo + 1), QString::number(firstNo + 2)};
        EXPECT_EQ(out.VoucherNos, nos);
        firstNo += 3;
        const QString docNo = out.DocNo;
        EXPECT_TRUE(docNo.startsWith("03")) << docNo.toStdString();

        // In PostgreSQL a NULL joined with || makes the whole text NULL, so this one comparison
        // also proves that none of these columns is NULL. Contact shows the cut to 20 characters:
        // "Sipho Mkhize, Mkhize Hardware" is kept as "Sipho Mkhize, Mkhize".
        EXPECT_EQ(value("SELECT Branch || '|' || TxTp || '|' || TillNo || '|' || Account || '|' || TotalIncl || '|' ||"
                        " Balance || '|' || DCurr || '|' || Reference || '|' || Details || '|' || WH || '|' ||"
                        " PaymentDate || '|' || Contact || '|' || SalesRep || '|' || SourceBranch || '|' || Status ||"
                        " '|' || DetailLines || '|' || DrCr || '|' || AP FROM DOCHeader WHERE DocNo = " +
                        sql_Quote(docNo)),
                  "B01|POSVSA|03|D1001|450|450|450|VOUCHER SALES|Bulk Buy Gift : 3 x 150|WH1|2026/04/13|"
                  "Sipho Mkhize, Mkhize|R7|B01|O|1|D|202603");
        // The sale has a single detail line with the count as its quantity, not a line per
        // voucher: 3 x 150 gives 450. Cost equals price, so the line carries no margin.
        EXPECT_EQ(value("SELECT StockCode || '|' || Quantity || '|' || Price || '|' || LineTotalIncl || '|' ||"
                        " LinkQty || '|' || CostExcl || '|' || OldPrice || '|' || VATCode || '|' || SalesRep || '|' ||"
                        " PriceCode || '|' || QtyBalance FROM DOCDetails WHERE DocNo = " + sql_Quote(docNo)),
                  "VOUCHER|3|150|450|1|150|150|Z|R7|A|3");
        // The charge lands in period 202603, which the fixture puts in xAP.
        EXPECT_EQ(value("SELECT DCurr FROM DEBBalance WHERE Account = 'D1001' AND AP = 202603"), "450");
        EXPECT_EQ(value("SELECT TxTp || '|' || DocType || '|' || Reference || '|' || Amount || '|' || PaidAmount ||"
                        " '|' || DocNo FROM DEBTxan"),
                  "POSVSA|I|BULK VOUCHER|450|450|" + docNo);
        EXPECT_EQ(rows("POSVouchers"), 3);
        // Together with the plain count above, this shows that all three vouchers meet the
        // conditions, not just some of them.
        EXPECT_EQ(rows("POSVouchers", "VoucherKey = VoucherNo AND DocTxTp = 'POSVSA' AND VoucherTxTp = 'POSVSA'"
                                      " AND Status = 'U' AND Amount = 150 AND ReferenceNo = 'PO-77' AND DocNo = " +
                                          sql_Quote(docNo)),
                  3);
        // Both kinds of trigger row share SVRTrig. Server rows are found by TxTp and the document
        // number, offline-till rows by SubAccount, so each count can be zero while the other is 3.
        EXPECT_EQ(rows("SVRTrig", "TxTp = 'POSVCA' AND Text1 = " + sql_Quote(docNo)), c.serverTriggers);
        EXPECT_EQ(rows("SVRTrig", "SubAccount = 'POSVCA'"), c.offlineTriggers);
        EXPECT_EQ(rows("DOCHeader"), 1);
        EXPECT_EQ(rows("DOCDetails"), 1);
        EXPECT_EQ(rows("DEBTxan"), 1);
    }
}

// The first two vouchers draw 4711 and 4712 and the third hits the number already taken, so the
// failure comes when most of the sale has been prepared. This is what shows that the earlier steps
// are undone as well.
TEST_F(VoucherSale, AFailureAtTheLastVoucherLeavesNothing)
{
    offlineTills();
    // 1000 covers the sale of 300, so the pre-authorisation is not what stops it and its use has
    // to be rolled back.
    const int otb = preAuth(1000);
    // The number the third voucher will draw is taken already.
    voucher("4713", "G", "U");
    // Counted after the clashing voucher is planted, because that row must survive: the table is
    // compared with this count, not with zero.
    const int before = rows("POSVouchers");

    const TBulkOutcome out = Generate_Vouchers(bulk(3, 150));
    EXPECT_FALSE(out.Generated);
    EXPECT_EQ(out.StatusKind, "Error");
    EXPECT_EQ(env.dialogs.count("MESSAGEBOX"), 1);   // the data module reported the SQL error
    EXPECT_EQ(rows("POSVouchers"), before);
    for (const char* table : {"DOCHeader", "DOCDetails", "DEBBalance", "DEBTxan", "SVRTrig"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rows(table), 0);
    }
    // Still open with nothing used. Had the update been kept, the debtor would have lost the
    // pre-authorisation without getting a voucher.
    EXPECT_EQ(value("SELECT Status || '|' || TotalUsed FROM DEBPreAuth WHERE RecID = " + QString::number(otb)), "O|0");
}

TEST_F(VoucherSale, AFailedOfflineTriggerWriteIsReportedAndStopsTheSale)
{
    offlineTills();
    // The hook fails by leaving its reason in xErrMessage and answering false. The sale must pass
    // that text on to the user, not just stop.
    vch_TriggerHooks().Add = [](const QString&) {
        xErrMessage = "Offline till 09 has no trigger queue";
        return false;
    };
    const TBulkOutcome out = Generate_Vouchers(bulk(2, 150));
    EXPECT_FALSE(out.Generated);
    // An ASSERT, because the next line reads the last dialog and needs one to exist.
    ASSERT_EQ(errors(), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("Offline till 09 has no trigger queue"));
    for (const char* table : {"DOCHeader", "DEBTxan", "POSVouchers", "SVRTrig"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rows(table), 0);
    }
}

TEST_F(VoucherSale, TheOpenToBuyIsReadAgainAtGenerate)
{
    // The screen showed 5000; meanwhile the debtor was charged 4900.
    env.company->exec("INSERT INTO DEBBalance (CO, Branch, Account, AP, DCurr) VALUES ('01','B01','D1001',202603,4900)");
    // 5000 less 4900 leaves 100, so 2 x 100 is refused although the input still claims 5000.
    TBulkOutcome out = Generate_Vouchers(bulk(2, 100));
    EXPECT_FALSE(out.Generated);
    EXPECT_EQ(out.Status, "NO Available Credit on Account");
    EXPECT_EQ(rows("DOCHeader"), 0);
    EXPECT_EQ(rows("POSVouchers"), 0);

    // Exactly what is left passes.
    out = Generate_Vouchers(bulk(1, 100));
    EXPECT_TRUE(out.Generated) << out.Status.toStdString();
    EXPECT_EQ(value("SELECT DCurr FROM DEBBalance WHERE Account = 'D1001'"), "5000");
}

// Two generations on one account go one after the other: what another
// workstation books while this one waits for the account is in this one's
// open-to-buy, so the two cannot spend it twice.
TEST_F(VoucherSale, AGenerationWaitsForTheAccountAndReadsWhatTheOtherBooked)
{
    // A row lock belongs to a transaction, so the other workstation needs a connection of its own.
    pqxx::connection other(env.company->conninfo().toStdString());
    pqxx::work w(other);
    w.exec("SELECT Account FROM DEBMaster WHERE Account = 'D1001' FOR UPDATE");
    // Not visible to the generation until the commit. If it read the balance before waiting for
    // the lock, it would see the full 5000 and let the sale through.
    w.exec("INSERT INTO DEBBalance (CO, Branch, Account, AP, DCurr) VALUES ('01','B01','D1001',202603,4900)");
    // The commit has to come from this helper, since the call below does not return while it waits
    // for the account. It is tied to the other connection's backend, whose lock the generation
    // must be blocked on.
    testdb::TActWhenBlocked commit(env.company->conninfo(), other.backendpid(), [&] { w.commit(); });
    const TBulkOutcome out = Generate_Vouchers(bulk(2, 100));
    EXPECT_TRUE(commit.join()) << "the generation did not wait for the account";
    EXPECT_FALSE(out.Generated);
    EXPECT_EQ(out.Status, "NO Available Credit on Account");
    EXPECT_EQ(env.dialogs.count("MESSAGEBOX"), 0) << "a refusal, not a failure";
    for (const char* table : {"DOCHeader", "DEBTxan", "POSVouchers", "SVRTrig"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rows(table), 0);
    }
    // Only the other workstation's 4900; the refused 200 was not added.
    EXPECT_EQ(value("SELECT DCurr FROM DEBBalance WHERE Account = 'D1001'"), "4900");
}

TEST_F(VoucherSale, APreAuthorisationIsUsedUpOnceAndOnlyWhileOpen)
{
    const int otb = preAuth(300);
    // An open pre-authorisation takes the place of the credit limit: the answer is 300 with the
    // row's RecID, not 5000. A RecID of 0 means that none applies.
    TOpenToBuy o = GetAccountData("POS930B", "D1001", 5000, "Y", "2026/03/14");
    EXPECT_EQ(o.PreAuthRecID, otb);
    EXPECT_DOUBLE_EQ(o.Amount, 300);
    // CO parameter 21 "N" ignores pre-authorisations.
    param("CO", 21, "N");
    o = GetAccountData("POS930B", "D1001", 5000, "Y", "2026/03/14");
    EXPECT_EQ(o.PreAuthRecID, 0);
    EXPECT_DOUBLE_EQ(o.Amount, 5000);
    // The parameter must go again, or the sale below would ignore the pre-authorisation and leave
    // it open.
    xParameters.removeIf([](const TParameter& p) { return p.ParamCode == "CO" && p.ParamNo == 21; });

    TBulkOutcome out = Generate_Vouchers(bulk(2, 150));
    ASSERT_TRUE(out.Generated) << out.Status.toStdString();
    // 2 x 150 uses the 300 exactly. A row is closed by its sale even when something is left: the
    // demo sale takes 1200 of 1500 and also ends with "C".
    EXPECT_EQ(value("SELECT Status || '|' || TotalUsed FROM DEBPreAuth WHERE RecID = " + QString::number(otb)),
              "C|300");

    // A sale that still holds a row another sale closed is refused whole.
    TSaleDebtor d;
    TSaleStock k;
    ASSERT_TRUE(GetDebtorsData("POS930B", "D1001", d));
    ASSERT_TRUE(GetVoucherStockData("POS930B", k));
    TAccountSale s;
    s.Screen = "POS930B";
    s.Account = "D1001";
    s.TillNo = "03";
    s.Count = 1;
    s.Total = s.Price = s.Cost = s.HeaderBalance = 50;
    // The row is closed by now; this plays a sale that read it while it was still open.
    s.PreAuthRecID = otb;
    sg_ClearSQL();
    // Building the document succeeds even with the closed row, as it only prepares the statements.
    // The refusal comes when they are executed, so a caller must check that result too.
    ASSERT_TRUE(Create_SaleDocument(s, d, k));
    EXPECT_FALSE(qData->qor_ExecSQL(1));
    // The one header is that of the first sale.
    EXPECT_EQ(rows("DOCHeader"), 1);
    EXPECT_EQ(value("SELECT TotalUsed FROM DEBPreAuth WHERE RecID = " + QString::number(otb)), "300");
}

TEST_F(VoucherSale, TheChecksBeforeAGeneration)
{
    param("POS", 18, "500");
    // An empty refusal and an empty focus mean that the input is accepted. Otherwise focus names
    // the field of the screen that the user is sent back to.
    const struct {
        const char* what;
        std::function<void(TBulkInput&)> change;
        const char* refusal;
        const char* focus;
    } cases[] = {
        {"no voucher", [](TBulkInput& in) { in.Count = 0; }, "Enter the Number of Vouchers", "edCount"},
        {"no value", [](TBulkInput& in) { in.Value = 0; }, "Enter the Voucher Value", "edValue"},
        {"the maximum", [](TBulkInput& in) { in.Value = 500; }, "", ""},
        {"a cent above the maximum", [](TBulkInput& in) { in.Value = 500.01; },
         "Voucher Value Exceeds Maximum Allowed Parameter", "edValue"},
        {"no type", [](TBulkInput& in) { in.VoucherType.clear(); }, "Select the Type of Voucher ", "cmbVoucherType"},
        {"no account", [](TBulkInput& in) { in.Account.clear(); }, "Select the Account", "edAccount"},
        {"open to buy equal to the total", [](TBulkInput& in) { in.OpenToBuy = 300; }, "", ""},
        {"open to buy a cent under", [](TBulkInput& in) { in.OpenToBuy = 299.99; }, "NO Available Credit on Account",
         "edAccount"},
        {"SMS without a number", [](TBulkInput& in) { in.SendSMS = true; in.Count = 1; },
         "Enter the Cell Number of the Recipient", "edCellNo"},
        {"SMS to a bad number", [](TBulkInput& in) { in.SendSMS = true; in.Count = 1; in.CellNo = "12345"; },
         "The Cell Number format is INVALID", "edCellNo"},
        {"SMS to a name longer than the voucher keeps",
         [](TBulkInput& in) {
             in.SendSMS = true;
             in.Count = 1;
             in.CellNo = "0821234567";
             // One character over the limit of 25; number and count are valid, so only the name
             // can be refused.
             in.RecipientName = QString(26, 'N');
         },
         "The Recipients Name is too long : at most 25 characters", "edRecipient"},
        {"SMS without a name", [](TBulkInput& in) { in.SendSMS = true; in.Count = 1; in.CellNo = "0821234567"; },
         "Enter the Recipients Name", "edRecipient"},
        {"SMS for two", [](TBulkInput& in) {
             in.SendSMS = true;
             in.CellNo = "0821234567";
             in.RecipientName = "ANN";
         }, "CANNOT Generate Multiple Vouchers to a SMS Recipient", "edCount"},
        {"SMS for one", [](TBulkInput& in) {
             in.SendSMS = true;
             in.Count = 1;
             in.CellNo = "0821234567";
             in.RecipientName = "ANN";
         }, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh 2 x 150 = 300, which is why an open-to-buy of 300 passes
        // and 299.99 does not. The SMS cases set the count to 1, except the one that tests the
        // refusal of two.
        TBulkInput in = bulk(2, 150);
        in.Description.clear();
        c.change(in);
        // Validate_Input also writes to its argument: it fills in the description checked below.
        const TBulkRefusal r = Validate_Input(in);
        EXPECT_EQ(r.text, c.refusal);
        EXPECT_EQ(r.focus, c.focus);
        if (r.text.isEmpty())
            EXPECT_EQ(in.Description, "Gift");   // an empty description takes the type's
    }

    // The voucher message must be set up before an SMS voucher.
    env.company->exec("DELETE FROM SysTxanSMS");
    TBulkInput in = bulk(1, 150);
    in.SendSMS = true;
    in.CellNo = "0821234567";
    // The recipient's name is blank here too, yet the missing message is what gets reported, so
    // that check comes before the one on the name.
    EXPECT_EQ(Validate_Input(in).text, "Message NOT SET UP for Voucher SMS");
    // Without the stock item nothing can be sold.
    env.company->exec("DELETE FROM STKMaster");
    in = bulk(1, 150);
    // The fresh input has no SMS, so the message deleted above cannot be the reason for this
    // refusal.
    EXPECT_EQ(Validate_Input(in).text, "No Voucher Stock Item Listed. POS-Param[11]");
}

// The parameter is free text, and 0 stands for no limit. Text that is no number and negative
// values both end as 0, so a typing error lifts the limit and does not block sales.
TEST_F(VoucherSale, ABlankOrBadMaximumMeansNoMaximum)
{
    const struct {
        const char* param;
        double max;
    } cases[] = {{"", 0}, {"abc", 0}, {"250.50", 250.5}, {"-5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        // Removes the preceding case's value first, so that it cannot be the one read.
        xParameters.removeIf([](const TParameter& p) { return p.ParamCode == "POS" && p.ParamNo == 18; });
        param("POS", 18, c.param);
        EXPECT_DOUBLE_EQ(vb_MaxVoucherAmount(), c.max);
    }
}
