// The common-database look-ups: the control-table combo loader, the
// program title, named control rows and the latest release notes.
#include "SysFuncGlobal.h"
#include "SysLoadCommon.h"
#include "TestEnv.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <set>

using namespace qor;

namespace {

// Runs the common-database look-ups against seeded control tables and compares what they leave in
// combos, output strings, xRetStr and the recorded dialogs. Each test gets its own fixture, fills
// or drops tables through env.common, calls the slc_ functions and then reads the results. The
// helper below turns a combo into a list, so both the texts and their order are compared. The
// global xRetStr carries results between a look-up and its caller, so tests plant stale values
// there to prove that they are cleared. Failures are seen only as dialogs, which makes an empty
// dialog list part of the expected result of a good read.
QStringList items(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

// TestEnv is a member, so it is built before SetUp runs and xSuite is set on top of whatever it
// prepared. The seeds use the same suite code, CORVANE; change one and the suite-filtered look-ups
// find nothing.
class CommonLookups : public ::testing::Test {
protected:
    void SetUp() override { xSuite = "CORVANE"; }
    // The lambda exists because the options must be changed before they reach the constructor.
    // Company and till are switched off, so these tests may use only env.common.
    TestEnv env{[] { TestEnv::Options o; o.company = false; o.till = false; return o; }()};
};

// Many tables hold rows that must not show up: ACC rows for the suite filter, bank B2 and template
// T2 for the key filters, and a VAT row with SectionTotal Y. Several rows are also inserted out of
// their expected order, so a look-up that returned them as stored would fail. Adding a row here
// can change the expected list of several cases.
const char* const kSeed = R"SQL(
INSERT INTO vcSysSuite (Suite, SuiteName) VALUES ('CORVANE', 'Point of Sale'), ('ACC', 'Accounts');
INSERT INTO vcSvrCategory (Suite, SvrCatCode, SvrCatDesc) VALUES ('CORVANE', 'LIVE', 'Live'), ('ACC', 'TEST', 'Other suite');
INSERT INTO vcCompany (CO, COName, CODBDBase) VALUES ('01', 'Main Co', 'corvane_a'), ('02', 'Second Co', 'corvane_b');
INSERT INTO vcBranch (CO, Branch, BRName) VALUES ('01', '01', 'Head'), ('02', '07', 'Far');
INSERT INTO vcModules (Suite, ModCode, ModName, MonthEnd, Display, Swop, ProcessGL) VALUES
  ('CORVANE', 'POS', 'Point of sale', 'Y', 'Y', 'Y', 'N'), ('CORVANE', 'DEB', 'Debtors', 'N', 'Y', 'N', 'Y'),
  ('CORVANE', 'UTL', 'Utilities', 'N', 'N', 'N', 'N'), ('ACC', 'GLG', 'Ledger', 'Y', 'Y', 'Y', 'Y');
INSERT INTO vcSysTxTp (Suite, ModCode, TxTp, TxTpDesc, TxTpType, AllowGL) VALUES
  ('CORVANE', 'POS', 'INV', 'Invoice', 'S', 'Y'), ('CORVANE', 'POS', 'CRN', 'Credit', 'N', 'N'),
  ('CORVANE', 'DEB', 'JNL', 'Journal', 'X', 'Y'), ('ACC', 'DEB', 'OTH', 'Other suite', 'S', 'Y');
INSERT INTO vcSettings (Suite, DisplayName, DisplaySeq, DBType, SvrCatCode) VALUES
  ('CORVANE', 'Live data', 2, 'PG', 'LIVE'), ('CORVANE', 'Test data', 1, 'PG', 'TEST'), ('ACC', 'Other', 0, 'PG', 'LIVE');
INSERT INTO vcVATForm (VATBoxNo, Description, SectionTotal) VALUES ('1', 'Sales', 'N'), ('2', 'Total', 'Y');
INSERT INTO vcSysSQLDrivers (SQLDriver, Description) VALUES ('PG', 'PostgreSQL');
INSERT INTO vcBankMaster (BankCode, BankName) VALUES ('B1', 'First Bank');
INSERT INTO vcBankSTMCats (BankCode, CatCode, SubCatCode, Description) VALUES
  ('B1', 'C1', 'S1', 'One one'), ('B1', 'C2', 'S2', 'One two'), ('B2', 'C1', 'S3', 'Two one');
INSERT INTO vcBankSTMSource (BankCode, SourceCode, Description) VALUES ('B1', 'SRC', 'Source'), ('B2', 'OTH', 'Other');
INSERT INTO vcCSVTemplateCodes (TemplateCode, TemplateName) VALUES ('T1', 'Template');
INSERT INTO vcCSVTemplateFields (TemplateCode, ColName, ColDesc) VALUES ('T1', 'Amount', 'The amount'), ('T2', 'X', 'Other');
INSERT INTO vcSysDevices (DeviceCode, DeviceName) VALUES ('D1', 'Scale');
INSERT INTO vcSysCurrencyMst (CCYCode, CCYName) VALUES ('USD', 'Dollar'), ('EUR', 'Euro');
INSERT INTO vcSysCountryMst (Code2, CountryName) VALUES ('ZA', 'South Africa'), ('BW', 'Botswana');
INSERT INTO vcSysLanguageMst (CultureCode, LanguageName, CountryCode, Code1) VALUES
  ('en-ZA', 'English', 'ZA', '2'), ('af-ZA', 'Afrikaans', 'ZA', '1'), ('en-BW', 'English', 'BW', '3');
INSERT INTO vcSysPaymentMethods (MethodID, Description) VALUES ('EFT', 'Transfer'), ('CASH', 'Cash');
)SQL";

// What key1 and key2 filter on depends on the object, and an empty key means no filter in the
// cases that leave it out. The expected list is in display order.
struct CommonCase {
    const char *object, *key1, *key2;
    QStringList expected;
};

} // namespace

TEST_F(CommonLookups, EveryObjectReadsItsControlTable)
{
    env.common->exec(kSeed);
    // Some keys are less plain than they look. For VCCOMPANY key1 matches CODBDBase, not CO, so
    // corvane_b gives company 02. For VCMODULES key2 picks a flag column: M MonthEnd, D Display, S
    // Swop, G ProcessGL; D therefore drops only UTL. For VCSYSTXTP, 1 gives the row of type S, 2
    // that of type X, 3 both, and 0 the one of type N. VCSETTINGS follows DisplaySeq, which puts
    // Test data (1) before Live data (2), against the alphabet.
    const QList<CommonCase> cases = {
        {"VCSYSSUITE", "", "", {"ACC - Accounts", "CORVANE - Point of Sale"}},
        {"VCSVRCATEGORY", "", "", {"LIVE - Live"}},
        {"VCCOMPANY", "", "", {"01 - Main Co", "02 - Second Co"}},
        {"VCCOMPANY", "corvane_b", "", {"02 - Second Co"}},
        {"VCBRANCH", "", "", {"01 - Head", "07 - Far"}},
        {"VCBRANCH", "02", "", {"07 - Far"}},
        {"VCMODULES", "", "", {"DEB - Debtors", "POS - Point of sale", "UTL - Utilities"}},
        {"VCMODULES", "", "M", {"POS - Point of sale"}},
        {"VCMODULES", "", "D", {"DEB - Debtors", "POS - Point of sale"}},
        {"VCMODULES", "", "S", {"POS - Point of sale"}},
        {"VCMODULES", "", "G", {"DEB - Debtors"}},
        {"VCSYSTXTP", "", "", {"CRN - Credit", "INV - Invoice", "JNL - Journal"}},
        {"VCSYSTXTP", "POS", "", {"CRN - Credit", "INV - Invoice"}},
        {"VCSYSTXTP", "", "3", {"INV - Invoice", "JNL - Journal"}},
        {"VCSYSTXTP", "POS", "0", {"CRN - Credit"}},
        {"VCSYSTXTP", "", "1", {"INV - Invoice"}},
        {"VCSYSTXTP", "", "2", {"JNL - Journal"}},
        {"VCSETTINGS", "", "", {"Test data - PG", "Live data - PG"}},
        {"VCSETTINGS", "PG", "LIVE", {"Live data - PG"}},
        {"VCVATFORM", "", "", {"1 - Sales"}},
        {"VCSYSSQLDRIVERS", "", "", {"PG - PostgreSQL"}},
        {"VCBANKMASTER", "", "", {"B1 - First Bank"}},
        {"VCBANKSTMCATS", "B1", "", {"C1 - One one", "C2 - One two"}},
        {"VCBANKSTMSUBCATS", "", "", {"S1 - One one", "S2 - One two", "S3 - Two one"}},
        {"VCBANKSTMSUBCATS", "B1", "", {"S1 - One one", "S2 - One two"}},
        {"VCBANKSTMSUBCATS", "", "C1", {"S1 - One one", "S3 - Two one"}},
        {"VCBANKSTMSUBCATS", "B2", "C1", {"S3 - Two one"}},
        {"VCBANKSTMSOURCE", "B1", "", {"SRC - Source"}},
        {"VCCSVTEMPLATECODES", "", "", {"T1 - Template"}},
        {"VCCSVTEMPLATEFIELDS", "T1", "", {"Amount - The amount"}},
        {"vcSysDevices", "", "", {"D1 - Scale"}},
        {"vcSysCurrencyMst", "", "", {"EUR - Euro", "USD - Dollar"}},
        {"vcSysCountryMst", "", "", {"BW - Botswana", "ZA - South Africa"}},
        {"vcSysLanguageMst", "ZA", "", {"af-ZA - Afrikaans", "en-ZA - English"}},
        {"vcSysPaymentMethods", "", "", {"CASH - Cash", "EFT - Transfer"}},
    };
    // Holds the object names exactly as the cases spell them. QString compares with case, so a
    // case must use the spelling of slc_ComboObjects to count as covered.
    std::set<QString> covered;
    for (const CommonCase& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " / " + c.key1 + " / " + c.key2);
        QComboBox combo;
        // "N" asks for no extra first item, which is why the expected lists hold table rows only.
        slc_LoadCombo(c.object, &combo, "N", c.key1, c.key2);
        EXPECT_EQ(items(combo), c.expected);
        covered.insert(c.object);
    }
    // The streamed text is evaluated only when the check fails, so last() is not called on an
    // empty list.
    EXPECT_TRUE(env.dialogs.shown.isEmpty()) << env.dialogs.last().field("xMessage").toStdString();
    // A new entry in the loader's table fails here until a case is added for it above.
    for (const TComboObject& entry : slc_ComboObjects())
        EXPECT_TRUE(covered.count(entry.name)) << "no case for " << entry.name;
}

TEST_F(CommonLookups, NamesMatchIgnoringCaseExceptTheExactOnesAndUnknownNamesAreReported)
{
    env.common->exec(kSeed);
    QComboBox a, b;
    slc_LoadCombo("vcModules", &a, "N", "", "S");
    slc_LoadCombo("VcMoDuLeS", &b, "N", "", "S");
    EXPECT_EQ(items(a), QStringList({"POS - Point of sale"}));
    EXPECT_EQ(items(b), items(a));
    EXPECT_TRUE(env.dialogs.shown.isEmpty());

    QComboBox combo;
    combo.addItems({"gone"});
    xRetStr[1] = "stale";
    // This object is listed as vcSysCurrencyMst and is one of those matched exactly, so the
    // upper-case spelling counts as unknown.
    slc_LoadCombo("VCSYSCURRENCYMST", &combo, "Any", "", "");
    EXPECT_EQ(items(combo), QStringList({"*ALL* - Any"}));   // the first item is still added
    // The drop-down height follows the item count, here the single first item.
    EXPECT_EQ(combo.maxVisibleItems(), 1);
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    const TDialogRequest& r = env.dialogs.last();
    EXPECT_EQ(r.field("xErrorNo"), "SLC-001");
    EXPECT_TRUE(r.field("xMessage").startsWith("\rSQL Error Reading VCSYSCURRENCYMST\r"));
    EXPECT_EQ(r.field("xPrgName"), "SysLoadCommon");
    EXPECT_EQ(r.field("xRoutine"), "slc_LoadCombo");
    EXPECT_EQ(xRetStr[1], "");
}

TEST_F(CommonLookups, AFailedComboReadIsReportedAndTheLoaderCarriesOn)
{
    // The table is missing but the object name is known, so the error comes from the read itself
    // and not from the name match.
    env.common->exec("DROP TABLE vcBankMaster");
    QComboBox combo;
    slc_LoadCombo("VCBANKMASTER", &combo, "*BLANK*", "", "");
    EXPECT_EQ(items(combo), QStringList({" "}));
    EXPECT_EQ(combo.maxVisibleItems(), 1);
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").startsWith("\rSQL Error Reading VCBANKMASTER\r"));
    // PostgreSQL folds unquoted names to lower case, so this spelling shows that the server's own
    // text follows the heading.
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("vcbankmaster"));
}

TEST_F(CommonLookups, ProgramTitleControlRowsAndReleaseNotes)
{
    // The ACC rows are traps: control row OTHER exists only there, and its release 3 is later than
    // both CORVANE releases.
    env.common->exec("INSERT INTO vcMainMenu (Suite, PgmName, DisplayName) VALUES ('CORVANE', 'qorPOS', 'Corvane Point of Sale');"
                     "INSERT INTO vcControl (Suite, Code, Details, DBConnector, DBUser, DBPswd) VALUES "
                     "('CORVANE', 'CLOUDSVR', 'cloud.example', 'PG', 'cloudUser', 'secret'), "
                     "('ACC', 'OTHER', 'x', 'x', 'x', 'x');"
                     "INSERT INTO vcSysUpgradeHdr (Suite, ReleaseID, ReleaseDate) VALUES "
                     "('CORVANE', 1, '2024/01/10'), ('CORVANE', 2, '2024/03/05'), ('ACC', 3, '2025/01/01')");
    QString title = "old";
    slc_GetEXETitle("qorPOS.exe", title);
    EXPECT_EQ(title, "Corvane Point of Sale");
    slc_GetEXETitle("qorPOS", title);   // no point: no program name
    EXPECT_EQ(title, "");
    // The name ends at the first point, so this still looks up qorPOS.
    slc_GetEXETitle("qorPOS.old.exe", title);
    EXPECT_EQ(title, "Corvane Point of Sale");

    // The row fills elements 1 to 4 only; the stale fifth must come back empty.
    xRetStr[5] = "stale";
    EXPECT_TRUE(slc_GetControlSettings("CLOUDSVR"));
    EXPECT_EQ(QStringList({xRetStr[1], xRetStr[2], xRetStr[3], xRetStr[4], xRetStr[5]}),
              QStringList({"cloud.example", "PG", "cloudUser", "secret", ""}));
    // Element 1 still holds cloud.example from the call before, so a miss has to clear it.
    EXPECT_FALSE(slc_GetControlSettings("OTHER"));   // another suite's row
    EXPECT_EQ(xRetStr[1], "");

    QString date = "old";
    slc_CheckReleaseNotes(date);
    EXPECT_EQ(date, "2024/03/05");
    // The ACC release stays in the table. Finding none for the suite empties the date and, as the
    // last check shows, raises no dialog.
    env.common->exec("DELETE FROM vcSysUpgradeHdr WHERE Suite = 'CORVANE'");
    slc_CheckReleaseNotes(date);
    EXPECT_EQ(date, "");
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
}

TEST_F(CommonLookups, FailedReadsAreReportedWithTheirOwnNumbers)
{
    env.common->exec("DROP TABLE vcMainMenu; DROP TABLE vcControl; DROP TABLE vcSysUpgradeHdr");
    QString out = "old";
    slc_GetEXETitle("qorPOS.exe", out);
    EXPECT_EQ(out, "");
    xRetStr[1] = "stale";
    EXPECT_FALSE(slc_GetControlSettings("CLOUDSVR"));
    out = "old";
    slc_CheckReleaseNotes(out);
    EXPECT_EQ(out, "");

    // Stops the test here if a dialog is missing, since the loop indexes three of them. They are
    // matched by position, so the table below must keep the order of the calls above.
    ASSERT_EQ(env.dialogs.shown.size(), 3);
    const struct {
        const char *number, *message, *routine;
    } expected[] = {
        {"SLC-004", "\rSQL Error on : vcMainMenu", "slc_GetEXETitle"},
        {"SLC-007", "\rSQL Error on Table: vcControl :-\r", "slc_GetControlSettings"},
        {"SLC-009", "\rSQL Error on Table: vcSysUpgradeHdr :-\r", "slc_CheckReleaseNotes"},
    };
    for (int i = 0; i < 3; ++i) {
        const TDialogRequest& r = env.dialogs.shown[i];
        EXPECT_EQ(r.Kind, "ERROR");
        EXPECT_EQ(r.field("xErrorNo"), expected[i].number);
        EXPECT_TRUE(r.field("xMessage").startsWith(expected[i].message)) << r.field("xMessage").toStdString();
        EXPECT_EQ(r.field("xPrgName"), "SysLoadCommon");
        EXPECT_EQ(r.field("xRoutine"), expected[i].routine);
    }
    // The title look-up reports only this heading, hence the full comparison; for the other two
    // just the start is fixed.
    EXPECT_EQ(env.dialogs.shown[0].field("xMessage"), "\rSQL Error on : vcMainMenu");
    EXPECT_EQ(xRetStr[1], "");
}
