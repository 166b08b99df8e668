// Parameter loading, the arrays, the readers and the VAT rates.
#include "SysFuncCorvane.h"
#include "TestSession.h"
#include "SysFuncGlobal.h"
#include "SysLoadParams.h"
#include "SysSession.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Seeds parameter definitions in the common database and overrides, group values and VAT rows in
// the company database, then checks what par_LoadParameters makes of them. One load fills the
// global list xParameters and the xParm arrays and readies the VAT rates; the sfqor_ functions
// then read by code and number, or by code and date. SetUp sets the user group and the session
// before a test loads. Many seeded rows are decoys that a correct load passes over, such as those
// of another company, branch or suite.
class Parameters : public ::testing::Test {
protected:
    void SetUp() override
    {
        xUserGroup = "MGR";
        testSetSession({.user = "ANN"});
        // ParmType decides the code a value is read under: C gives CO, B gives BRANCH, U gives
        // USER, and M gives the row's own ModCode. Both B rows therefore get the key BRANCH 134
        // although their modules differ.
        env.common->exec(
            "INSERT INTO vcSysParmControl (Suite, ParmType, ModCode, ParmNo, ParmName, DefaultValue) VALUES "
            "('CORVANE', 'C', 'SYS', 40, 'Company forty', 'c40'),"
            "('CORVANE', 'B', 'SYS', 134, 'Offline tills', 'N'),"
            "('CORVANE', 'B', 'POS', 134, 'Duplicate of 134', 'dup'),"
            "('CORVANE', 'M', 'POS', 7, 'Pos seven', 'p7'),"
            "('CORVANE', 'M', 'GLG', 3, 'Ledger three', 'g3'),"
            "('CORVANE', 'M', 'STK', 301, 'Past the end', 'x'),"
            "('CORVANE', 'M', 'STK', 0, 'Number nought', 'z'),"
            "('CORVANE', 'U', 'POS', 5, 'Group five', 'u5'),"
            "('OTHER', 'C', 'SYS', 41, 'Other suite', 'o')");
        env.company->exec(
            "INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue) VALUES "
            "('01', '', '', '', 40, 'C40-01'),"           // company row
            "('01', '', '', '', 99, 'nodef'),"            // override without definition
            "('02', '', '', '', 40, 'other company'),"
            "('01', '01', '', '', 134, 'Y'),"             // branch row, read twice
            "('01', '02', '', '', 134, 'other branch'),"
            "('01', '01', 'POS', '', 7, 'P7-branch'),"     // branch-level module row
            "('01', '', 'POS', '', 7, 'P7-company'),"      // company-level: never read for POS
            "('01', '', 'GLG', '', 3, 'G3-company'),"      // company-level for GLG
            "('01', '01', 'GLG', '', 3, 'G3-branch'),"     // branch-level: never read for GLG
            "('01', '01', 'pos', '', 7, 'lower'),"         // module code in lower case
            "('01', '01', 'POS', 'ANN', 7, 'user row')");  // rows with a user code are never read
        // The group value G5 is stored under STK while its definition stands under POS, and it is
        // still read as USER 5: the module of a group row plays no part in the lookup.
        env.company->exec("INSERT INTO SYSGrpParam (CO, UserGroup, ModCode, ParamNo, ParamValue) VALUES "
                          "('01', 'MGR', 'STK', 5, 'G5'), ('02', 'MGR', 'POS', 5, 'other')");
        // An empty date leaves that end of the period open, and both ends are inclusive. Rows 1
        // and 4 cover the same days for code S; the lower SeqNo has to win, giving 15 and not 16.
        env.company->exec("INSERT INTO SYSTax (SeqNo, TaxCode, TaxDesc, TaxRate, FromDate, ToDate) VALUES "
                          "(1, 'S', 'Standard', 15, '2018/04/01', ''),"
                          "(2, 'S', 'Old standard', 14, '', '2018/03/31'),"
                          "(3, 'Z', 'Zero', 0, '', ''),"
                          "(4, 'S', 'Later duplicate', 16, '2018/04/01', '')");
    }
    TestEnv env{[] { TestEnv::Options o; o.till = false; return o; }()};
};

TEST_F(Parameters, ValuesComeFromTheirOneSourceByKind)
{
    ASSERT_TRUE(par_LoadParameters("01", "01")) << xErrMessage.toStdString();
    // Codes match in either case, and a parameter that was not loaded reads as an empty text, not
    // as an error. The empty code finds Y because the branch row with a blank module is also taken
    // in as a module row, which is the second of its two reads.
    const struct {
        const char* code;
        int no;
        const char* value;
    } cases[] = {
        {"CO", 40, "C40-01"},    {"co", 40, "C40-01"},   {"BRANCH", 134, "Y"},  {"POS", 7, "P7-branch"},
        {"GLG", 3, "G3-company"}, {"USER", 5, "G5"},      {"CO", 99, "nodef"},   {"STK", 301, "x"},
        {"STK", 0, "z"},         {"CO", 41, ""},          {"POS", 134, ""},      {"", 134, "Y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sfqor_GetParamValue(c.code, c.no), QString::fromLatin1(c.value)) << c.code << " " << c.no;
}

TEST_F(Parameters, ArraysAgreeWithTheReader)
{
    ASSERT_TRUE(par_LoadParameters("01", "01"));
    EXPECT_EQ(xParmCO[40], "C40-01");
    EXPECT_EQ(xParmCO[99], "nodef") << "an override without definition reaches the array";
    // Two definitions share the key BRANCH_134: the override, the reader and
    // the array all take the first.
    EXPECT_EQ(xParmBranch[134], "Y");
    EXPECT_EQ(xParmBranch[134], sfqor_GetParamValue("BRANCH", 134));
    // An override stored as "pos" is an entry of its own; reader and array
    // still give the same value.
    EXPECT_EQ(xParmPOS[7], sfqor_GetParamValue("POS", 7));
    EXPECT_EQ(xParmGLG[3], "G3-company");
    // The reader does return "z" for STK 0, so this value is in the list and only the array leaves
    // it out.
    EXPECT_EQ(xParmSTK[0], "") << "number 0 reaches no array";
    // The definitions come first, in the order of the definitions query.
    ASSERT_FALSE(xParameters.isEmpty());
    EXPECT_EQ(xParameters.first().ParamCode, "BRANCH");
    int noName = 0;
    // An override that matches no definition is added as an entry without a name, so counting the
    // empty names counts those additions.
    for (const TParameter& p : xParameters)
        noName += p.ParamName.isEmpty();
    EXPECT_EQ(noName, 3) << "CO 99, the branch's blank-module row and the lower-case module row";
}

TEST_F(Parameters, VatRatesByCodeAndDate)
{
    ASSERT_TRUE(par_LoadParameters("01", "01"));
    env.common->pinBusinessDate("2024/06/30");
    // 2018/03/31 is the last day of the 14 percent row and 2018/04/01 the first of the 15 percent
    // one. An empty date gives the rate valid on the pinned business date. An unknown code gives
    // 0, the same as the true zero rate of Z, so the result alone cannot tell them apart.
    const struct {
        const char* code;
        const char* date;
        double rate;
    } cases[] = {
        {"S", "2018/03/31", 14}, {"S", "2018/04/01", 15}, {"s", "2030/01/01", 15}, {"S", "", 15},
        {"Z", "1990/01/01", 0},  {"X", "2024/01/01", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(sfqor_GetVATRate(c.code, c.date), c.rate) << c.code << " " << c.date;
    EXPECT_DOUBLE_EQ(sfqor_CalcVATAmount("I", 15, 100), 115);
    EXPECT_DOUBLE_EQ(sfqor_CalcVATAmount("E", 15, 115), 100);
    EXPECT_DOUBLE_EQ(sfqor_CalcVATAmount("e", 15, 115), 0);
}

TEST_F(Parameters, FailuresAreReportedInTheErrorText)
{
    // With no VAT rows the load returns false, yet the parameters read before that step remain
    // usable.
    env.company->exec("DELETE FROM SYSTax");
    EXPECT_FALSE(par_LoadParameters("01", "01"));
    EXPECT_EQ(xErrMessage, "NO VAT Rates Found.");
    EXPECT_EQ(sfqor_GetParamValue("CO", 40), "C40-01") << "what was loaded stays";

    // SYSTax is still empty here, so the message also shows that the failed overrides are reported
    // ahead of the missing rates.
    env.company->exec("ALTER TABLE SYSGrpParam RENAME TO SYSGrpParam_gone");
    EXPECT_FALSE(par_LoadParameters("01", "01"));
    EXPECT_TRUE(xErrMessage.startsWith("[SysLoadParams.par_LoadAllParam_Overrides] SQL Error loading parameter overrides. \""))
        << xErrMessage.toStdString();
    // The loader opens no dialog of its own; the caller learns of a failure from the false result
    // and xErrMessage.
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

} // namespace
