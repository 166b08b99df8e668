// The audit record and the audit posting: checks, the statement, and the
// rows it leaves in the company database's SYSAudit.
#include "SysAudit.h"
#include "TestSession.h"
#include "SysFuncGlobal.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <limits>

using namespace qor;

namespace {

// Covers two layers: TSysAudit, which checks and builds one INSERT, and the sa_ functions, which
// fill such a record from the global aud parameters and the session. Both only produce the
// statement; a test has to run it to get a row.
class Audit : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.common->pinBusinessDate("2024/05/17");
        testSetSession({.co = "01", .user = "DEMO", .computer = "AUDIT-PC"});
        // sa_InitAudit copies this global into audModCode, so the posting tests expect POS without
        // setting it.
        xModCode = "POS";
    }
    // The workstation name is a global that outlives the fixture, so it is cleared for the tests
    // that follow.
    void TearDown() override { xComputerName.clear(); }

    // Runs one statement alone in the company database.
    bool run(const QString& statement)
    {
        sg_AddSQL(statement, "NEW");
        return qData->qor_ExecSQL(1);
    }
    // Takes the highest RecID, the row inserted last. The argument may be any SQL expression, so
    // several columns can be joined into one text.
    QString row(const QString& columns)
    {
        return env.company->scalar("SELECT " + columns + " FROM SYSAudit ORDER BY RecID DESC LIMIT 1");
    }
    TestEnv env;
};

// The checks do not stop at the first failure; each one overwrites the code and message. An empty
// record therefore reports 7, the last of the blank checks, and not 1.
TEST_F(Audit, EveryCheckRunsAndTheLastFailureIsReported)
{
    TSysAudit a;
    a.Prepare();
    a.zReturnSQL = "earlier";
    EXPECT_EQ(a.GenerateSQL(), "7 - TimeStamp MacID is Blank");
    EXPECT_EQ(a.zErrorCode, "7");
    EXPECT_EQ(a.zReturnSQL, "earlier") << "a refusal leaves the statement as it was";

    // Company, branch, module and date given: the user and workstation left.
    a.zCO = "01";
    a.zBranch = "01";
    a.zMODCode = "POS";
    a.zDTODate = "2024/05/17";
    a.zDTOTime = "10:00:00";
    // A blank and a tab count as blank. Code 6 stays hidden behind 7 until the workstation is
    // filled in.
    a.zDTOUser = " \t";
    EXPECT_EQ(a.GenerateSQL(), "7 - TimeStamp MacID is Blank");
    a.zDTOMacID = "PC";
    EXPECT_EQ(a.GenerateSQL(), "6 - TimeStamp User is Blank");
    a.zDTOUser = "DEMO";
    a.zCO.clear();
    EXPECT_EQ(a.GenerateSQL(), "1 - Company Code is Blank");
    a.zCO = "01";
    EXPECT_EQ(a.GenerateSQL(), "0");
    EXPECT_EQ(a.zErrorCode, "0");
    EXPECT_EQ(a.zErrorMessage, "");
}

// The amount checks come after the blank ones and follow the same rule: with -inf and NaN
// together, 9 replaces 8. Negative zero and 1e300 are finite and pass.
TEST_F(Audit, AnAmountThatIsNotANumberIsRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double oldValue, newValue;
        const char* result;
    } cases[] = {
        {nan, 0, "8 - Old Value is not a number"},
        {0, inf, "9 - New Value is not a number"},
        {-inf, nan, "9 - New Value is not a number"},
        {-0.0, 1e300, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        TSysAudit a;
        a.Prepare();
        a.zCO = a.zBranch = "01";
        a.zMODCode = "POS";
        a.zDTODate = "2024/05/17";
        a.zDTOTime = "10:00:00";
        a.zDTOUser = "DEMO";
        a.zDTOMacID = "PC";
        a.zOldValue = c.oldValue;
        a.zNewValue = c.newValue;
        EXPECT_EQ(a.GenerateSQL(), c.result);
        // Prepare empties the statement, so it must still be empty after a refusal and filled
        // after a "0".
        EXPECT_EQ(a.zReturnSQL.isEmpty(), std::string(c.result) != "0");
    }
}

// Each text here is either longer than its column or holds a quote, to show that neither breaks
// the INSERT.
TEST_F(Audit, TheStatementCarriesEveryColumnQuotedAndCutToItsColumn)
{
    TSysAudit a;
    a.Prepare();
    a.zCO = "01";
    a.zBranch = "01";
    a.zMODCode = "STK";
    a.zFormCode = "STK119A";
    a.zAccount = "SUP'1";
    a.zStockCode = "ITEM1";
    a.zLinkCode = "L1";
    a.zDescription1 = QString(70, 'D');
    a.zFieldName = QString(40, 'F');
    a.zFieldDesc = QString(80, 'E');
    a.zOldText = QString(80, 'O');
    a.zNewText = "It's new";
    a.zOldValue = 1234.5;
    // A small amount is written with an exponent, as -5E-5, and must come back from the database
    // as the same number.
    a.zNewValue = -0.00005;
    a.zDTODate = "2024/05/17";
    a.zDTOTime = "10:11:12";
    a.zDTOUser = "DEMO";
    a.zDTOMacID = "AUDIT-PC";
    ASSERT_EQ(a.GenerateSQL(), "0");
    EXPECT_TRUE(a.zReturnSQL.startsWith(
        "INSERT INTO SYSAUDIT ( CO, Branch, ModCode, FormCode, Account, StockCode, LinkCode, Description1, FieldName, "
        "Fielddesc, Oldtext, Newtext, OldValue, NewValue, DTODate, DTOTime, DTOUser, DTOMacID ) VALUES ( "
        "'01','01','STK','STK119A','SUP''1','ITEM1','L1','"))
        << a.zReturnSQL.toStdString();
    EXPECT_TRUE(a.zReturnSQL.endsWith("'It''s new','1234.5','-5E-5','2024/05/17','10:11:12','DEMO','AUDIT-PC')"));

    // Texts longer than their column are cut, never fail the batch.
    ASSERT_TRUE(run(a.zReturnSQL)) << xErrMessage.toStdString();
    // The 70, 40, 80 and 80 characters given arrive as 50, 30, 50 and 50.
    EXPECT_EQ(row("length(Description1) || '|' || length(FieldName) || '|' || length(FieldDesc) || '|' || "
                  "length(OldText) || '|' || NewText || '|' || OldValue || '|' || NewValue"),
              "50|30|50|50|It's new|1234.5|-5e-05");

    // Prepare starts a new row with nothing of the last one.
    a.Prepare();
    EXPECT_EQ(a.zReturnSQL, "");
    EXPECT_EQ(a.zAccount, "");
    EXPECT_EQ(a.zOldValue, 0);
    // Reporting 7 again shows that the stamps were cleared too, not just the account and the
    // amounts.
    EXPECT_EQ(a.GenerateSQL(), "7 - TimeStamp MacID is Blank");
}

// Unlike the record, the posting stops at its first failure: in the first case branch and form are
// both blank, and only the branch is named.
TEST_F(Audit, PostingRefusesBlankParametersFirstFailureOnly)
{
    const struct {
        const char *branch, *module, *form, *message;
    } cases[] = {
        {"", "POS", "", "Branch Code Blank"},
        {"01", " ", "", "Module Code Blank"},
        {"01", "POS", "", "Form Code Blank"},
    };
    // The statement is a global that survives refusals and sa_InitAudit, so a caller must look at
    // the return value and not at whether audReturnSQL is filled.
    audReturnSQL = "kept";
    for (const auto& c : cases) {
        sa_InitAudit();
        audBranch = c.branch;
        audModCode = c.module;
        audFormCode = c.form;
        EXPECT_FALSE(sa_GenerateAuditSQL());
        EXPECT_EQ(audErrorMsg.toStdString(), c.message);
        EXPECT_EQ(audReturnSQL, "kept");
    }
    // The record's own refusal arrives with its code.
    sa_InitAudit();
    EXPECT_EQ(audErrorMsg, "") << "a new row starts without the last refusal";
    EXPECT_EQ(audModCode, "POS") << "the module is this program's";
    audBranch = "01";
    audFormCode = "UTL912";
    // The three parameters are now valid, so the call gets as far as the record, which finds no
    // workstation in the session.
    testSwitchSession({.computer = QString()});
    EXPECT_FALSE(sa_GenerateAuditSQL());
    EXPECT_EQ(audErrorMsg, "7 - TimeStamp MacID is Blank");
    EXPECT_EQ(audReturnSQL, "kept");
}

// Company, user and workstation come from the session, the module from xModCode and the date from
// the pinned business date; the caller sets none of them.
TEST_F(Audit, PostingStampsTheRowWithTheSessionAndBusinessDate)
{
    sa_InitAudit();
    audBranch = "01";
    audFormCode = "COF070";
    audAccount = "SUPER1";
    audFieldName = QString(40, 'N');
    audFieldDesc = "Supervisor Key Generated";
    audOldText = QString(80, 'o');
    audStockCode = QString(30, 's');
    audNewValue = 7;
    ASSERT_TRUE(sa_GenerateAuditSQL()) << audErrorMsg.toStdString();
    ASSERT_TRUE(run(audReturnSQL)) << xErrMessage.toStdString();
    // The cuts show as lengths: 40 becomes 30, 80 becomes 50 and the stock code's 30 becomes 25.
    EXPECT_EQ(row("CO || '|' || Branch || '|' || ModCode || '|' || FormCode || '|' || Account || '|' || FieldDesc || "
                  "'|' || length(FieldName) || '|' || length(OldText) || '|' || length(StockCode) || '|' || NewValue "
                  "|| '|' || DTODate || '|' || DTOUser || '|' || DTOMacID"),
              "01|01|POS|COF070|SUPER1|Supervisor Key Generated|30|50|25|7|2024/05/17|DEMO|AUDIT-PC");
    // The time is not pinned, so only its length, as in 10:11:12, can be compared.
    EXPECT_EQ(row("DTOTime").size(), 8);

    // The parameters keep their values until the next sa_InitAudit, which
    // keeps only the last statement.
    const QString last = audReturnSQL;
    sa_InitAudit();
    EXPECT_EQ(audAccount, "");
    EXPECT_EQ(audNewValue, 0);
    EXPECT_EQ(audReturnSQL, last);
}

} // namespace
