/*
 * Fills combo boxes from a table of lookup definitions and reads single rows of the common
 * database for program titles, control settings and the latest release. For a combo, the object
 * name selects a definition, sld_ComboStatement joins it with the caller's keys into SQL, and the
 * rows become items. The functions borrow the shared queries of cData, vcQuery1 for combos and
 * vcLoadQuery1 for the rest, so each one prepares, reads and closes before it returns. Database
 * errors are shown on the error screen and not passed on, leaving callers with an empty or false
 * result.
 */
#include "SysLoadCommon.h"

#include "DataUCMN.h"
#include "SysFuncGlobal.h"

#include <QComboBox>

using namespace qor;

namespace {

const QString kUnit = QStringLiteral("SysLoadCommon");

using S = TComboSource;

// Ties a statement to the current suite, with no key needed from the caller. Unlike given(), it
// leaves the when field at its default.
TComboCondition suite()
{
    TComboCondition c;
    c.column = "Suite";
    c.source = S::Suite;
    return c;
}

// The column is compared with the caller's key named here, and the condition is marked
// TComboWhen::Given.
TComboCondition given(const char* column, S key)
{
    TComboCondition c;
    c.column = column;
    c.source = key;
    c.when = TComboWhen::Given;
    return c;
}

TComboCondition fixed(const char* condition)
{
    TComboCondition c;
    c.fixed = condition;
    return c;
}

// Here the key is not compared with a column but selects a complete condition, so column stays
// unset. In VCMODULES a second key of "G" stands for ProcessGL = 'Y'.
TComboCondition choice(S key, std::vector<TComboChoice> choices)
{
    TComboCondition c;
    c.source = key;
    c.choices = std::move(choices);
    return c;
}

// Each statement must select the code first and its text second, because slc_LoadCombo reads the
// fields by position. Conditions belong in the list and not in the statement, which has no WHERE
// of its own.
std::vector<TComboObject> makeCommonObjects()
{
    const S K1 = S::Key1, K2 = S::Key2;
    return {
        {"VCSYSSUITE", false, "SELECT Suite, SuiteName FROM vcSysSuite", {}, "Suite"},
        {"VCSVRCATEGORY", false, "SELECT SvrCatCode, SvrCatDesc FROM vcSvrCategory", {suite()}, "SvrCatCode"},
        {"VCCOMPANY", false, "SELECT CO, COName FROM vcCompany", {given("CODBDBase", K1)}, "CO"},
        {"VCBRANCH", false, "SELECT Branch, BRName FROM vcBranch", {given("CO", K1)}, "Branch"},
        {"VCMODULES", false, "SELECT ModCode, ModName FROM vcModules",
         {suite(), choice(K2, {{"M", "MonthEnd = 'Y'"}, {"D", "Display = 'Y'"}, {"S", "Swop = 'Y'"},
                               {"G", "ProcessGL = 'Y'"}})},
         "ModCode"},
        {"VCSYSTXTP", false, "SELECT TxTp, TxTpDesc FROM vcSysTxTp",
         {suite(), given("ModCode", K1),
          choice(K2, {{"0", "TxTpType = 'N'"}, {"1", "TxTpType = 'S'"}, {"2", "TxTpType = 'X'"},
                      {"3", "AllowGL = 'Y'"}})},
         "TxTp"},
        {"VCSETTINGS", false, "SELECT DisplayName, DBType FROM vcSettings",
         {suite(), given("DBType", K1), given("SvrCatCode", K2)}, "DisplaySeq"},
        {"VCVATFORM", false, "SELECT VATBoxNo, Description FROM vcVATForm", {fixed("SectionTotal <> 'Y'")}, "VATBoxNo"},
        {"VCSYSSQLDRIVERS", false, "SELECT SQLDriver, Description FROM vcSysSQLDrivers", {}, "SQLDriver"},
        {"VCBANKMASTER", false, "SELECT BankCode, BankName FROM vcBankMaster", {}, "BankCode"},
        {"VCBANKSTMCATS", false, "SELECT CatCode, Description FROM vcBankSTMCats", {given("BankCode", K1)}, "CatCode"},
        {"VCBANKSTMSUBCATS", false, "SELECT SubCatCode, Description FROM vcBankSTMCats",
         {given("BankCode", K1), given("CatCode", K2)}, "SubCatCode"},
        {"VCBANKSTMSOURCE", false, "SELECT SourceCode, Description FROM vcBankSTMSource", {given("BankCode", K1)},
         "SourceCode"},
        {"VCCSVTEMPLATECODES", false, "SELECT TemplateCode, TemplateName FROM vcCSVTemplateCodes",
         {given("TemplateCode", K1)}, "TemplateCode"},
        {"VCCSVTEMPLATEFIELDS", false, "SELECT ColName, ColDesc FROM vcCSVTemplateFields",
         {given("TemplateCode", K1)}, "TemplateCode"},
        {"vcSysDevices", false, "SELECT DeviceCode, DeviceName FROM vcSysDevices", {given("DeviceCode", K1)},
         "DeviceCode, DeviceName"},
        {"vcSysCurrencyMst", true, "SELECT CCYCode, CCYName FROM vcSysCurrencyMst", {}, "CCYCode"},
        {"vcSysCountryMst", true, "SELECT Code2, CountryName FROM vcSysCountryMst", {}, "CountryName"},
        {"vcSysLanguageMst", true, "SELECT CultureCode, LanguageName FROM vcSysLanguageMst",
         {given("CountryCode", K1)}, "Code1"},
        {"vcSysPaymentMethods", true, "SELECT MethodID, Description FROM vcSysPaymentMethods", {}, "Description"},
    };
}

// Makes a shared query of the common data module ready for a new statement.
void prepare(TQuery& q, const QString& sql)
{
    // The query may still be open or hold parameters from its last user. Both are cleared because
    // the statements here carry their values in the text and bind none.
    q.Close();
    q.Params.clear();
    q.SQL = QStringList{sql};
}

} // namespace

const std::vector<TComboObject>& slc_ComboObjects()
{
    // Built on the first call and kept until the program ends, so pointers to its entries stay
    // valid.
    static const std::vector<TComboObject> objects = makeCommonObjects();
    return objects;
}

void slc_LoadCombo(const QString& object, QComboBox* combo, const QString& firstItem, const QString& key1,
                   const QString& key2)
{
    const TComboObject* entry = sld_FindComboObject(slc_ComboObjects(), object);
    // An unknown object name gives an empty statement instead of failing here; the check inside
    // the try block turns it into the same SLC-001 error as a failed read.
    const QString sql = entry ? sld_ComboStatement(*entry, TComboKeys{key1, key2, QString()}) : QString();
    // Added before the query runs, so it stands above the rows and is there even when the read
    // fails.
    sld_AddFirstItem(combo, firstItem);

    TQuery& q = cData->vcQuery1;
    prepare(q, sql);
    try {
        if (sql.isEmpty())
            throw EDatabaseError(QStringLiteral("No statement for the object name \"%1\".").arg(object));
        q.Open();
        // Code and text are joined into one item, such as "CODE - Text". No separate item data is
        // stored, so a caller that needs the code must take it from the front of the text.
        for (; !q.Eof(); q.Next())
            combo->addItem(q.Fields(0).AsString() + " - " + q.Fields(1).AsString());
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("SLC-001"), "SQL Error Reading " + object + "\r" + e.Message, kUnit,
                     QStringLiteral("slc_LoadCombo"));
    }
    // Placed after the handler so that the shared query is closed on success and failure alike.
    q.Close();
    // A list of 8 opens in full, while one of 300 shows 20 and scrolls.
    combo->setMaxVisibleItems(std::min(combo->count(), 20));
}

void slc_GetEXETitle(const QString& exeName, QString& title)
{
    // Cleared first, so a program without a menu row, or a failed read, leaves an empty title and
    // not the caller's old text.
    title.clear();
    // The program name ends at the first dot: "abc.def.exe" gives "abc". A name without a dot
    // gives an empty program name, not the whole name.
    const int dot = exeName.indexOf('.');
    const QString program = dot < 0 ? QString() : exeName.left(dot);
    TQuery& q = cData->vcLoadQuery1;
    prepare(q, "SELECT * FROM vcMainMenu WHERE upper(trim(PgmName)) = upper(trim(" + sql_Quote(program) + "))");
    try {
        q.Open();
        if (!q.Eof())
            title = q.FieldByName("DisplayName").AsString();
    } catch (const EQorError&) {
        sg_ShowError(QStringLiteral("SLC-004"), QStringLiteral("SQL Error on : vcMainMenu"), kUnit,
                     QStringLiteral("slc_GetEXETitle"));
    }
    q.Close();
}

bool slc_GetControlSettings(const QString& code)
{
    // The settings go back through the global xRetStr, slots 1 to 4, so the caller must copy them
    // before anything else uses those slots. Clearing first keeps an earlier code's connection
    // details from passing as this one's.
    sg_ClearReturnValues(QString());
    TQuery& q = cData->vcLoadQuery1;
    prepare(q, "SELECT * FROM vcControl WHERE Suite = " + sql_Quote(xSuite) +
                   " AND upper(trim(Code)) = upper(trim(" + sql_Quote(code) + "))");
    bool found = false;
    try {
        q.Open();
        if (!q.Eof()) {
            xRetStr[1] = q.FieldByName("Details").AsString();
            xRetStr[2] = q.FieldByName("DBConnector").AsString();
            xRetStr[3] = q.FieldByName("DBUser").AsString();
            xRetStr[4] = q.FieldByName("DBPswd").AsString();
            // Set only after the four slots are filled, so a true answer means a complete set.
            found = true;
        }
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("SLC-007"), "SQL Error on Table: vcControl :-\r" + e.Message, kUnit,
                     QStringLiteral("slc_GetControlSettings"));
        found = false;
    }
    q.Close();
    return found;
}

void slc_CheckReleaseNotes(QString& releaseDate)
{
    releaseDate.clear();
    TQuery& q = cData->vcLoadQuery1;
    // Sorting downwards and taking one row gives the latest release. The date stays empty both
    // when the suite has none and when the read fails.
    prepare(q, "SELECT * FROM vcSysUpgradeHdr WHERE Suite = " + sql_Quote(xSuite) +
                   " ORDER BY ReleaseDate DESC LIMIT 1");
    try {
        q.Open();
        if (!q.Eof())
            releaseDate = q.FieldByName("ReleaseDate").AsString();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("SLC-009"), "SQL Error on Table: vcSysUpgradeHdr :-\r" + e.Message, kUnit,
                     QStringLiteral("slc_CheckReleaseNotes"));
    }
    q.Close();
}
