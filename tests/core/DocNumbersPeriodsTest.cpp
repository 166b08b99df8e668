// Document numbers from the numbering function and the accounting-period look-ups.
#include "SysFuncGlobal.h"
#include "TestSession.h"
#include "SysLoadData.h"
#include "TestEnv.h"

#include <QFile>
#include <algorithm>
#include <barrier>
#include <gtest/gtest.h>
#include <pqxx/pqxx>
#include <set>
#include <thread>

using namespace qor;

namespace {

// Gives each test two sequences for company 01, branch 01. POSCUP stands at 41, so its next number
// is 42. POSZER stands at -1, so its next number is 0, the value the numbering routines treat as a
// failure.
class DocNumbers : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.company->exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number) VALUES "
                          "('01', '01', 'POS', 'POSCUP', 'NUMBER', 41), ('01', '01', 'POS', 'POSZER', 'NUMBER', -1)");
    }
    TestEnv env{[] { TestEnv::Options o; o.till = false; return o; }()};
};

TEST_F(DocNumbers, ArgumentsAreCheckedInOrderOnTheirTrimmedValue)
{
    // Each row breaks one rule more deeply into the list: with all four values empty only CO is
    // reported, which fixes the order of the checks. The blank BRANCH and TXTP values show that
    // trimming comes before the test for empty.
    const struct {
        const char *co, *branch, *mod, *txtp, *message;
    } cases[] = {
        {"", "", "", "", "SysLoadData.sld_GenerateDocNo] Invalid CO parameter: empty or null."},
        {"01234567890", "", "", "", "SysLoadData.sld_GenerateDocNo] CO parameter exceeds 10 characters: \"01234567890\"."},
        {"01", "  ", "POS", "X", "SysLoadData.sld_GenerateDocNo] Invalid BRANCH parameter: empty or null."},
        {"01", "01", "POSX", "", "SysLoadData.sld_GenerateDocNo] MODCODE parameter exceeds 3 characters: \"POSX\"."},
        {"01", "01", "POS", " ", "SysLoadData.sld_GenerateDocNo] Invalid TXTP parameter: empty or null."},
        {"01", "01", "POS", "POSCUPX", "SysLoadData.sld_GenerateDocNo] TXTP parameter exceeds 6 characters: \"POSCUPX\"."},
    };
    for (const auto& c : cases) {
        // The planted value shows that a refused call sets the output to "0" instead of leaving it
        // alone.
        QString docNo = "x";
        try {
            sld_GenerateDocNo(c.co, c.branch, c.mod, c.txtp, docNo);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EQorError& e) {
            EXPECT_EQ(e.Message.toStdString(), std::string(c.message));
        }
        EXPECT_EQ(docNo, "0");
    }
}

TEST_F(DocNumbers, NumbersAdvanceAndAMissingSequenceGivesZero)
{
    QString docNo;
    sld_GenerateDocNo("01", "01", "POS", "POSCUP", docNo);
    EXPECT_EQ(docNo, "42");
    sld_GenerateDocNo("01 ", "01   ", "POS", "POSCUP", docNo);   // trailing blanks pass the length checks and do not count
    EXPECT_EQ(docNo, "43");
    // A sequence that has no row gives "0" without an exception, so callers have to check the
    // result.
    sld_GenerateDocNo("01", "01", "POS", "POSNON", docNo);
    EXPECT_EQ(docNo, "0");
    try {
        // Here the row exists, but -1 + 1 gives 0, and that raises an error. The message holds two
        // lines, the general SQL line first and the reason after it.
        sld_GenerateDocNo("01", "01", "POS", "POSZER", docNo);
        FAIL();
    } catch (const EQorError& e) {
        EXPECT_EQ(e.Message.toStdString(),
                  "SysLoadData.sld_GenerateDocNo] SQL Error executing CORVANE_GENERATE_NUMBER for \"POS\"/\"POSZER\".\r"
                  "SysLoadData.sld_GenerateDocNo] Failed to generate document number for \"POS\"/\"POSZER\".");
    }
    EXPECT_EQ(docNo, "0");
}

TEST_F(DocNumbers, TwoConnectionsDrawDistinctConsecutiveNumbers)
{
    // Starting from 0 makes the expected result exact: two connections drawing 100 each must
    // produce 1 to 200.
    env.company->exec("UPDATE SYSNumbers SET Number = 0 WHERE TxTp = 'POSCUP'");
    std::vector<int> a, b;
    // Both connections are open before either draws, so their draws overlap.
    std::barrier start(2);
    auto draw = [&](std::vector<int>& out) {
        // Each thread opens its own connection, since a pqxx connection must not be used by two
        // threads at once.
        pqxx::connection c(env.company->conninfo().toStdString());
        start.arrive_and_wait();
        for (int i = 0; i < 100; ++i) {
            // A nontransaction commits each draw by itself, so the two loops can interleave
            // instead of one holding its draws open to the end.
            pqxx::nontransaction tx(c);
            out.push_back(tx.exec("SELECT number FROM corvane_generate_number('01','01','POS','POSCUP')")[0][0].as<int>());
        }
    };
    // std::thread copies its arguments, so std::ref is needed for each thread to fill its own
    // vector out here. The vectors are read only after both joins.
    std::thread t1(draw, std::ref(a)), t2(draw, std::ref(b));
    t1.join();
    t2.join();
    std::vector<int> all = a;
    all.insert(all.end(), b.begin(), b.end());
    std::sort(all.begin(), all.end());
    // The size is asserted first because the loop below indexes up to 199. After sorting, a
    // duplicate or a gap would put some entry off i + 1.
    ASSERT_EQ(all.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(all[i], i + 1);
}

TEST_F(DocNumbers, ABlockOfNumbersIsDrawnInOneCall)
{
    QString first;
    sld_GenerateDocNos("01", "01", "POS", "POSCUP", 5, first);
    EXPECT_EQ(first, "42");   // 42 to 46
    QString next;
    sld_GenerateDocNo("01", "01", "POS", "POSCUP", next);
    EXPECT_EQ(next, "47");
    sld_GenerateDocNos("01 ", "01", "POS", "POSCUP", 1, first);
    EXPECT_EQ(first, "48");
    // As with single numbers, a missing sequence gives "0" and no error.
    sld_GenerateDocNos("01", "01", "POS", "POSNON", 3, first);
    EXPECT_EQ(first, "0");

    const struct {
        const char* txtp;
        int count;
        const char* message;
    } refused[] = {
        {"POSCUP", 0, "SysLoadData.sld_GenerateDocNos] Invalid COUNT parameter: 0."},
        {"POSCUP", -4, "SysLoadData.sld_GenerateDocNos] Invalid COUNT parameter: -4."},
        {"", 2, "SysLoadData.sld_GenerateDocNos] Invalid TXTP parameter: empty or null."},
        {"POSZER", 1, "SysLoadData.sld_GenerateDocNos] Failed to generate document numbers for \"POS\"/\"POSZER\"."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        first = "x";
        try {
            sld_GenerateDocNos("01", "01", "POS", c.txtp, c.count, first);
            ADD_FAILURE() << "no error";
        } catch (const EQorError& e) {
            EXPECT_EQ(e.Message.toStdString(), std::string(c.message));
        }
        EXPECT_EQ(first, "0");
    }
    // The refused calls used up nothing: 41 plus the block of 5 and the two single draws is 48.
    EXPECT_EQ(env.company->count("SELECT Number FROM SYSNumbers WHERE TxTp = 'POSCUP'"), 48);
}

TEST_F(DocNumbers, BlocksAndSingleNumbersOfTwoConnectionsNeverOverlap)
{
    // The loops are sized to draw equally: 50 blocks of 3 and 150 single numbers, together 1 to
    // 300.
    env.company->exec("UPDATE SYSNumbers SET Number = 0 WHERE TxTp = 'POSCUP'");
    std::vector<int> a, b;
    // Both connections are open before either draws, so their draws overlap.
    std::barrier start(2);
    auto blocks = [&](std::vector<int>& out) {
        pqxx::connection c(env.company->conninfo().toStdString());
        start.arrive_and_wait();
        for (int i = 0; i < 50; ++i) {
            pqxx::nontransaction tx(c);
            const pqxx::row r =
                tx.exec("SELECT first_number, last_number FROM corvane_generate_numbers('01','01','POS','POSCUP',3)")[0];
            // The last number is included in the block, so three numbers differ by 2, as in 7 to
            // 9.
            EXPECT_EQ(r[1].as<int>() - r[0].as<int>(), 2);
            // The block is spread into its single numbers so that an overlap with the other thread
            // shows up as a duplicate.
            for (int n = r[0].as<int>(); n <= r[1].as<int>(); ++n)
                out.push_back(n);
        }
    };
    auto singles = [&](std::vector<int>& out) {
        pqxx::connection c(env.company->conninfo().toStdString());
        start.arrive_and_wait();
        for (int i = 0; i < 150; ++i) {
            pqxx::nontransaction tx(c);
            out.push_back(tx.exec("SELECT number FROM corvane_generate_number('01','01','POS','POSCUP')")[0][0].as<int>());
        }
    };
    std::thread t1(blocks, std::ref(a)), t2(singles, std::ref(b));
    t1.join();
    t2.join();
    std::vector<int> all = a;
    all.insert(all.end(), b.begin(), b.end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), 300u);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(all[i], i + 1);
}

class Periods : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The look-ups take no company argument and work on the session's company, so it has to be
        // set before any of them is called.
        testSetSession({.co = "01"});
        // Period 10 is open and active, 11 is neither, and 12 is open but not active. Company 01
        // has no period 13; that one belongs to company 02 and must stay out of sight.
        env.company->exec("INSERT INTO SYSAP (CO, AP, FromDate, ToDate, APActive, APOpen, GLYear) VALUES "
                          "('01', 10, '2024/01/01', '2024/01/31', 'Y', 'Y', 2024),"
                          "('01', 11, '2024/02/01', '2024/02/29', 'N', 'N', 2024),"
                          "('01', 12, '2024/03/01', '2024/03/31', 'N', 'Y', 2024),"
                          "('01', 14, '2024/05/01', '2024/05/31', 'Y', 'Y', 2024),"
                          "('02', 13, '2024/04/01', '2024/04/30', 'Y', 'Y', 2024)");
    }
    TestEnv env{[] { TestEnv::Options o; o.till = false; return o; }()};
};

TEST_F(Periods, ValidAPChecksOpenBeforeActive)
{
    // Both end dates belong to the period. Period 11 fails both tests yet reports NOT OPEN, which
    // shows that the open flag is looked at first.
    const struct {
        const char* date;
        bool valid;
        int ap;
        const char* message;
    } cases[] = {
        {"2024/01/01", true, 10, ""},
        {"2024/01/31", true, 10, ""},
        {"2024/02/29", false, 11, "[SysLoadData.sld_ValidAP] Accounting Period for : 2024/02/29 is NOT OPEN "},
        {"2024/03/15", false, 12, "[SysLoadData.sld_ValidAP] Accounting Period for : 2024/03/15 is NOT ACTIVE "},
        {"2024/04/10", false, 0, "[SysLoadData.sld_ValidAP] NO Corresponding Period Found for Date : 2024/04/10"},
    };
    for (const auto& c : cases) {
        // The error globals are reset on each pass so that a message left by an earlier case
        // cannot satisfy a later check.
        xErrMessage.clear();
        xErrCode = 0;
        EXPECT_EQ(sld_ValidAP(c.date), c.valid) << c.date;
        // The period number is returned even for a refused date; 0 means that no period covers it.
        EXPECT_EQ(xRetInt[1], c.ap) << c.date;
        if (!c.valid) {
            EXPECT_EQ(xErrMessage.toStdString(), std::string(c.message));
            EXPECT_EQ(xErrCode, 1);
        }
    }
    EXPECT_EQ(sld_ValidAP("2024/02/10"), false);
    EXPECT_EQ(xRetStr[3], "2024/02/01 - 2024/02/29") << "slots hold the period even when refused";
}

TEST_F(Periods, PeriodByDateByNumberAndSteppingBack)
{
    EXPECT_EQ(sld_GetPeriod("2024/03/31"), 12);
    // After sld_GetPeriod slot 3 holds the active flag and slot 4 the open flag. After sld_GetAP
    // slot 3 holds the date range, so the slots can be read only in the light of the last routine
    // called.
    EXPECT_EQ(xRetStr[3], "N");
    EXPECT_EQ(xRetStr[4], "Y");
    EXPECT_EQ(sld_GetPeriod("2024/04/15"), 0) << "another company's period";
    EXPECT_EQ(xRetStr[1], "") << "a resetting look-up that finds nothing leaves empty slots";

    EXPECT_TRUE(sld_GetAP(11));
    EXPECT_EQ(xRetInt[2], 2024);
    EXPECT_EQ(xRetStr[3], "2024/02/01 - 2024/02/29");
    // Period 13 exists for company 02 only, so for this session it is not found.
    EXPECT_FALSE(sld_GetAP(13));
    EXPECT_EQ(xErrCode, 1);
    EXPECT_EQ(xErrMessage, "[SysLoadData.sld_GetAP] NO Corresponding Period Found for \"AP\" : 13");
    EXPECT_TRUE(QFile::exists(xSQLPath + "sld_GetAP.log"));

    // The results fit the highest period of the company that is not above the first argument less
    // the second. For 14 and 1 that limit is 13, which is missing, so 12 is returned; for 10 and 1
    // it is 9, and with nothing that low the result is 0.
    EXPECT_EQ(sld_GetPrevAP(12, 0), 12);
    EXPECT_EQ(sld_GetPrevAP(13, 0), 12) << "the latest period below a missing one";
    EXPECT_EQ(sld_GetPrevAP(14, 1), 12);
    EXPECT_EQ(sld_GetPrevAP(11, 1), 10);
    EXPECT_EQ(sld_GetPrevAP(10, 1), 0);
}

TEST_F(Periods, FailedReadsRecordOrRaiseAsEachRoutineDoes)
{
    // Renaming the table makes every read of it fail. The two routines that return true or false
    // record the error in the globals, and the two that return a period number raise it, since 0
    // already stands for no period.
    env.company->exec("ALTER TABLE SYSAP RENAME TO SYSAP_gone");
    EXPECT_FALSE(sld_ValidAP("2024/01/01"));
    EXPECT_EQ(xErrCode, 1);
    EXPECT_TRUE(xErrMessage.startsWith("[SysLoadData.sld_ValidAP] SQL Error reading object \"SysAP\".\r"));
    EXPECT_FALSE(sld_GetAP(10));
    // Code 2 separates a failed read from code 1, a period not found. sld_ValidAP gives 1 for
    // both, so there only the message tells them apart.
    EXPECT_EQ(xErrCode, 2);
    EXPECT_THROW(sld_GetPeriod("2024/01/01"), EQorError);
    EXPECT_THROW(sld_GetPrevAP(10, 0), EQorError);
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

} // namespace
