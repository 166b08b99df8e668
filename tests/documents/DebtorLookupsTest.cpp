// The debtor and creditor look-ups against the company database: which row
// they find, which slots they fill, the due-date rule, the balance function
// and the texts of failed reads.
#include "DebtorTestSupport.h"
#include "SysCrd.h"
#include "SysDeb.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qor;

namespace {

class DebtorLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the text slots but leaves xRetInt and xRetDbl as they were, so a test of those
        // must set or fill them itself.
        debtest::startSession(env);
        // Both debtors have a term of 30 and differ in TermFromType, S here and D for ACC002, so
        // the two due-date cases differ through the type alone.
        debtest::addDebtor(env, "ACC001", "Anvil Hardware", "O",
                           "CRMAccNo = 'CRM-77', Telephone = '011 111', GroupType = 'G', Grading = 'A', "
                           "TermFromValue = 30, TermFromType = 'S', CreditLimit = 2500.5, PreAuthInd = 'Y'");
        debtest::addDebtor(env, "ACC002", "Bolt Builders", "O", "TermFromValue = 30, TermFromType = 'D'");
        env.company->exec("INSERT INTO CRDMaster (CO, Branch, Account, Name, Status, VATNumber, Trade, Transporter) "
                          "VALUES ('01', '01', 'SUP01', 'Cement Supplies', 'O', '4001', 'Y', 'N')");
    }
    TestEnv env;
};

TEST_F(DebtorLookups, EdgeCases)
{
    // The checks capture nothing and reach the results through the global slots. They run in table
    // order in one session, so a case starts with the slots the previous one left.
    struct Case {
        const char* what;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a CRM account number finds its debtor and puts the account in S[6]",
         [] {
             QString name;
             // The text passed is the CRMAccNo, not the account, which is why the caller needs
             // S[6] to learn the real account.
             deb_GetDebtorName("CRM-77", name);
             EXPECT_EQ(name, "Anvil Hardware");
             EXPECT_EQ(xRetStr[6], "ACC001");
             EXPECT_EQ(xRetStr[7], "CRM-77");
             EXPECT_EQ(xRetStr[12], "G");
             EXPECT_EQ(xRetInt[1], 30);
             EXPECT_DOUBLE_EQ(xRetDbl[1], 2500.5);
         }},
        {"an unknown account blanks the name and every slot",
         [] {
             // Planted values prove that the call itself blanks the slots, since some of them
             // could already be empty.
             xRetStr[3] = "stale";
             xRetStr[15] = "stale";
             xRetInt[2] = 9;
             xRetDbl[4] = 1.5;
             QString name = "stale";
             deb_GetDebtorName("NOSUCH", name);
             EXPECT_EQ(name, "");
             for (const QString& s : xRetStr)
                 EXPECT_EQ(s, "");
             EXPECT_EQ(xRetInt[2], 0);
             EXPECT_EQ(xRetDbl[4], 0.0);
         }},
        {"due date from the month's end for type S",
         [] {
             QString due;
             deb_GetPayDueDate("ACC001", "2024/02/10", due);
             // February 2024 ends on the 29th, and 30 days after that is 30 March.
             EXPECT_EQ(due, "2024/03/30");
         }},
        {"due date from the document date for other types",
         [] {
             QString due;
             deb_GetPayDueDate("ACC002", "2024/02/10", due);
             // Here the 30 days start at 10 February: 19 of them reach the 29th and the other 11
             // end on 11 March.
             EXPECT_EQ(due, "2024/03/11");
         }},
        {"due date of an unknown debtor is the date itself",
         [] {
             QString due;
             deb_GetPayDueDate("NOSUCH", "2024/02/10", due);
             EXPECT_EQ(due, "2024/02/10");
         }},
        {"a document without allocation lines gives 0",
         [] { EXPECT_EQ(deb_Get_AllocBalance("ACC001", "DEBP", "P0001"), 0.0); }},
        {"a creditor fills its slots",
         [] {
             QString name;
             crd_GetCreditorName("SUP01", name);
             EXPECT_EQ(name, "Cement Supplies");
             // The slot numbers have another meaning than after a debtor look-up: S[7] is the
             // Trade flag here but the CRM number there.
             EXPECT_EQ(xRetStr[1], "4001");
             EXPECT_EQ(xRetStr[7], "Y");
             EXPECT_EQ(xRetStr[10], "N");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

TEST_F(DebtorLookups, BalancesOfTransactionsAllocationsAndPeriods)
{
    // The buckets add up to 100.10 + 20 + 3 + 0.4 + 50 = 173.5, so leaving out any filled one
    // changes the balance.
    env.company->exec("INSERT INTO DEBBalance (CO, Branch, Account, AP, DCurr, D030, D060, D090, D120, D150, D180, "
                      "DOver) VALUES ('01', '01', 'ACC001', 5, 100.10, 20, 3, 0.4, 0, 0, 0, 50)");
    env.company->exec("INSERT INTO DEBTxan (CO, Branch, Account, TxTp, DocNo, Balance, PaidAmount) VALUES "
                      "('01', '01', 'ACC001', 'DEBI', 'I0001', 80, 20), ('01', '01', 'ACC001', 'DEBI', 'I0002', "
                      "45.5, 0)");
    // Payment P0001 is allocated to two invoices and has no DEBTxan row of its own, so its balance
    // can only come from theirs.
    env.company->exec("INSERT INTO DEBTxanDetail (CO, Branch, Account, TxTp, DocNo, SourceTxTp, SourceDocNo) VALUES "
                      "('01', '01', 'ACC001', 'DEBP', 'P0001', 'DEBI', 'I0001'), "
                      "('01', '01', 'ACC001', 'DEBP', 'P0001', 'DEBI', 'I0002')");

    // The sum is of binary fractions such as 100.10, hence the tolerance.
    EXPECT_NEAR(deb_GetDEBBalance("ACC001", 5), 173.5, 1e-9);
    EXPECT_EQ(deb_GetDEBBalance("ACC001", 6), 0.0) << "no balance row for the period";
    EXPECT_EQ(env.company->scalar("SELECT openingbalance FROM deb_get_currentbalance('01', '01', 'ACC001', 5)"),
              "173.5");
    // An account without balance rows still yields one row, so a query that joins to the function
    // does not lose its line.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM deb_get_currentbalance('01', '01', 'NONE', 5)"), 1);

    EXPECT_EQ(deb_Get_TxanBalance("ACC001", "DEBI", "I0001"), 80.0);
    // The balance is returned and also put in D[1], with the paid amount in D[2].
    EXPECT_EQ(xRetDbl[1], 80.0);
    EXPECT_EQ(xRetDbl[2], 20.0);
    EXPECT_EQ(deb_Get_TxanBalance("ACC001", "DEBI", "NOSUCH"), 0.0);
    EXPECT_EQ(xRetDbl[1], 0.0) << "the slots were cleared";

    // Adds the open balances of the invoices, 80 + 45.5, and leaves out the 20 already paid on
    // I0001.
    EXPECT_NEAR(deb_Get_AllocBalance("ACC001", "DEBP", "P0001"), 125.5, 1e-9);
}

TEST_F(DebtorLookups, AFailedReadRaisesTheUnitRoutineAndTableText)
{
    // Renaming a column makes the server refuse the read while the table itself stays in place.
    env.company->exec("ALTER TABLE DEBMaster RENAME COLUMN Grading TO Grading_gone");
    env.company->exec("ALTER TABLE CRDMaster RENAME COLUMN Transporter TO Transporter_gone");
    QString name;
    try {
        deb_GetDebtorName("ACC001", name);
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "no error raised";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message.startsWith("[SysDeb.deb_GetDebtorName] SQL Error reading object \"DEBMaster\".\r"))
            << e.Message.toStdString();
        // PostgreSQL folds unquoted names to lower case, so its message says grading.
        EXPECT_TRUE(e.Message.contains("grading")) << "the server's text follows";
    }
    try {
        crd_GetCreditorName("SUP01", name);
        FAIL() << "no error raised";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message.startsWith("[SysCrd.crd_GetCreditorName] SQL Error reading object \"CRDMaster\".\r"))
            << e.Message.toStdString();
    }
    QString due;
    EXPECT_THROW(deb_GetPayDueDate("ACC001", "2024/02/30", due), EQorError);
    // The variable began empty, so the date was stored in it before the error was raised.
    EXPECT_EQ(due, "2024/02/30") << "the due date keeps the date";
}

TEST_F(DebtorLookups, SelectingADebtorGoesThroughTheSelectionDialog)
{
    env.dialogs.defaultAnswer = "OK";
    QString account = "stale";
    deb_SelectDebtor(" ? ", account);
    // Must stop the test on failure, because the next line reads the last recorded dialog.
    ASSERT_EQ(env.dialogs.count("QOR002"), 1);
    EXPECT_EQ(env.dialogs.last().field("xStartSearch"), "") << "\"?\" counts as no text";
    EXPECT_EQ(account, "") << "left without choosing";
}

} // namespace
