// The company combo loader with its object table, the VAT-rate combo and the
// duplicate check.
#include "SysFuncGlobal.h"
#include "TestSession.h"
#include "SysLoadData.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "LockWait.h"
#include "DataQuery.h"
#include "SysUnitOfWork.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <gtest/gtest.h>
#include <set>

using namespace qor;

namespace {

// Gives the item texts in list order, so one comparison checks the content, the count and the
// sorting together. An empty combo gives an empty list.
QStringList items(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

// Each test has its own env and a session at company 01, branch 01. The loader also works from two
// globals, xLookupCO and xLookupBranch, which it fills itself when they are blank. They would
// carry the lookup scope from one test into the next if the fixture did not empty them.
class ComboLoaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stock-sharing branch differs from the session branch so that the two cannot be mixed
        // up unnoticed: STKPRODGROWERS must list GR1 of branch 03 and not GR2 of branch 01.
        testSetSession({.co = "01", .branch = "01", .shSTK = "03"});
        // Blank means that the next load takes the session's company and branch. A company 02 left
        // here by an earlier test would make the same load list that company instead.
        xLookupCO.clear();
        xLookupBranch.clear();
    }
    void TearDown() override
    {
        // Clearing again afterwards keeps the last scope, which can be *ALL*, from reaching tests
        // of other fixtures that run in the same process.
        xLookupCO.clear();
        xLookupBranch.clear();
    }
    // As a member with an initialiser it exists before SetUp runs and lasts until after TearDown,
    // so SQL can be run at any point of a test.
    TestEnv env{[] { TestEnv::Options o; o.till = false; return o; }()};
};

// One row set per table: the session company and branch are "01", another
// company "02", another branch "02", and the stock-sharing branch "03".
const char* const kSeed = R"SQL(
INSERT INTO SysCompany (CO, COName) VALUES ('01', 'Main Co'), ('02', 'Second Co');
INSERT INTO SysBranch (CO, Branch, ShortName, TradingBranch, BranchCategory, DisplaySeq) VALUES
  ('01', '01', 'HQ', 'Y', 'H', 2), ('01', '02', 'Shop2', 'Y', 'R', 1), ('01', '03', 'Store3', 'N', 'R', 3),
  ('02', '09', 'Oth', 'Y', 'R', 0);
INSERT INTO SysWH (CO, Branch, WH, WHName, WHStatus) VALUES
  ('01', '01', 'W1', 'Main WH', 'A'), ('01', '01', 'W2', 'Old WH', 'C'), ('01', '02', 'W3', 'Shop WH', 'A'),
  ('02', '01', 'W9', 'Other', 'A');
INSERT INTO SYSSalesReps (CO, Branch, RepCode, RepName) VALUES ('01', '01', 'R1', 'Rep One'), ('01', '02', 'R2', 'Rep Two');
INSERT INTO SYSBank (CO, Code, Name) VALUES ('01', 'B1', 'Bank Z'), ('01', 'B2', 'Bank A'), ('02', 'B3', 'Other');
INSERT INTO SYSBuyer (CO, BuyerCode, BuyerName) VALUES ('01', 'BY1', 'Buyer');
INSERT INTO SYSBudgetPeriods (CO, ModCode, BudYear, FromAP, ToAP) VALUES
  ('01', 'DEB', '2024', '13', '24'), ('01', 'CRD', '2024', '1', '12');
INSERT INTO SysForms (FormCode, FormName) VALUES ('F1', 'Form One');
INSERT INTO SysPrices (CO, PriceCode, Description) VALUES ('01', 'P1', 'Retail'), ('02', 'P9', 'Other');
INSERT INTO SYSCurrencyMst (CCYCode, CCYName) VALUES ('USD', 'Dollar'), ('EUR', 'Euro');
INSERT INTO SYSMessage (CO, Branch, ModCode, MsgCode, MsgName) VALUES
  ('01', '01', 'POS', 'M1', 'Slip msg'), ('01', '02', 'POS', 'M2', 'Other'), ('01', '01', 'DEB', 'M3', 'Deb');
INSERT INTO SYSTender (CO, TenderType, TenderDesc) VALUES ('01', 'CA', 'Cash'), ('01', 'CC', 'Card');
INSERT INTO SYSUser (UserCode, UserName) VALUES ('ADMIN', 'Admin'), ('BOB', 'Bob');
INSERT INTO SYSCSVTemplateHdr (TemplateCode, Code, Description) VALUES ('T1', 'C1', 'Cols'), ('T2', 'C2', 'Other');
INSERT INTO SysTxTp (ModCode, TxTp, TxTpDesc, TxTpType, AllowGL) VALUES
  ('POS', 'INV', 'Invoice', 'S', 'Y'), ('POS', 'CRN', 'Credit', 'N', 'N'), ('DEB', 'JNL', 'Journal', 'X', 'Y');
INSERT INTO SYSUserGroup (CO, UserGroup, GroupDesc) VALUES ('01', 'G1', 'Group One'), ('02', 'G2', 'Other');
INSERT INTO SysTax (SeqNo, TaxCode, TaxDesc, TaxRate, Usage) VALUES
  (1, 'S', 'Standard', 15, 'B'), (2, 'Z', 'Zero', 0, 'O'), (3, 'I', 'Import', 15.5, 'I');
INSERT INTO SYSCodeMaster (CO, CodeType, Code, Description, UserFld3) VALUES
  ('01', 'POSCPC', 'P1', 'Payout', 'Y'), ('01', 'POSCPC', 'P2', 'Other', 'N'), ('02', 'POSCPC', 'P3', 'Other co', 'Y'),
  ('01', 'SVMBIL', 'BL1', 'Labour', ''), ('01', 'O''B', 'Q1', 'Quoted type', '');
INSERT INTO SYSRepImages (CO, ImageCode, ImageName) VALUES ('01', 'IMGLOGO', 'Logo');
INSERT INTO SysRepAccessLevel (AccessLevel, Description) VALUES (1, 'Basic'), (2, 'Full');
INSERT INTO SysTxanSMS (CO, Branch, TxTp, MsgType) VALUES ('01', '01', 'INV', 'U'), ('01', '01', 'CRN', 'C'), ('01', '01', 'JNL', 'O');
INSERT INTO SysAppSettings (RecID, StoreURL, AppActive, Platform) VALUES
  (1, 'https://a.example', 'Y', 'WOO'), (2, 'https://b.example', 'N', 'WOO'), (3, 'https://c.example', 'Y', 'SHOP');
INSERT INTO SysCountryMst (Code2, CountryName) VALUES ('ZA', 'South Africa'), ('BW', 'Botswana');
INSERT INTO SysLanguageMst (CultureCode, LanguageName, CountryCode, Code1) VALUES
  ('en-ZA', 'English', 'ZA', '2'), ('af-ZA', 'Afrikaans', 'ZA', '1'), ('en-BW', 'English', 'BW', '3');
INSERT INTO SysPaymentMethods (MethodID, Description) VALUES ('EFT', 'Transfer'), ('CASH', 'Cash');
INSERT INTO STKDept (CO, DeptCode, Description) VALUES ('01', 'D1', 'Dairy'), ('01', 'D2', 'Bakery'), ('02', 'D3', 'Other');
INSERT INTO STKSubDept (CO, DeptCode, SubDept, Description) VALUES ('01', 'D1', 'S1', 'Milk'), ('01', 'D2', 'S2', 'Bread');
INSERT INTO STKPack (CO, PackSize, Description) VALUES ('01', '6', 'Six pack');
INSERT INTO STKMstGLPostGroup (CO, GroupCode, Description) VALUES ('01', 'G1', 'Post group');
INSERT INTO STKMstSplitCodes (CO, Branch, StockCode, LinkCode, SplitCode, Description1) VALUES
  ('01', '01', 'ABC', 'L1', 2, 'Half'), ('01', '01', 'ABC', 'L1', 1, 'Whole'), ('02', '01', 'ABC', 'L1', 3, 'Other co'),
  ('01', '01', 'XYZ', 'L1', 1, 'Other item');
INSERT INTO STKProperty (CO, PropNo, PropCode, PropDescription) VALUES ('01', 1, 'RED', 'Red'), ('01', 2, 'BIG', 'Big');
INSERT INTO STKProdGrowers (CO, Branch, GrowerCode, GrowerName) VALUES ('01', '03', 'GR1', 'Grower'), ('01', '01', 'GR2', 'Own');
INSERT INTO STKProdSites (CO, Branch, SiteCode, SiteName) VALUES ('01', '03', 'S1', 'Site'), ('01', '01', 'S2', 'Own');
INSERT INTO STKVCATVechType (CO, Branch, VCTCode, VCTDesc) VALUES ('01', '03', 'V1', 'Truck'), ('01', '01', 'V2', 'Own');
INSERT INTO STKBrands (CO, BrandID, BrandName, ParentID) VALUES ('01', 'B1', 'Top', ''), ('01', 'B2', 'Sub', 'B1');
INSERT INTO STKUOMUnits (CO, UnitID, UnitName) VALUES ('01', 'KG', 'Kilogram');
INSERT INTO STKUOMConversion (CO, ConversionID, FromUnitID, ToUnitID) VALUES ('01', 'C1', 'KG', 'G');
INSERT INTO STKUOMContainer (CO, ContainerID, Name) VALUES ('01', 'BOX', 'Box');
INSERT INTO STKUOMPackage (CO, PackageID, Name) VALUES ('01', 'PK', 'Pack');
INSERT INTO STKManufacturers (CO, ManufCode, ManufName) VALUES ('01', 'M1', 'Maker');
INSERT INTO CRDGroups (CO, GroupCode, Description) VALUES ('01', 'G1', 'Group'), ('02', 'G2', 'Other');
INSERT INTO CRDClaimRsn (CO, ClaimCode, Description, UpdateStockValue, UpdateRebate) VALUES
  ('01', 'C1', 'Stock', 'Y', 'N'), ('01', 'C2', 'Rebate', 'N', 'Y');
INSERT INTO CRDRebateCode (CO, RebateCode, Description) VALUES ('01', 'R1', 'Rebate');
INSERT INTO CRDCategory (CO, Category, Description) VALUES ('01', 'C1', 'Category');
INSERT INTO CRDBuyers (CO, BuyerCode, BuyerName, BuyerType) VALUES ('01', 'B1', 'Head buyer', 'H'), ('01', 'B2', 'Local', 'B');
INSERT INTO CRDFileCats (CO, CatCode, Description) VALUES ('01', 'F1', 'Files');
INSERT INTO DEBProvinceMst (CO, ProvCode, Description) VALUES ('01', 'GP', 'Gauteng');
INSERT INTO DEBMunicipalMst (CO, MunCode, Description) VALUES ('01', 'JHB', 'Joburg');
INSERT INTO PURCardRule (CO, RuleCode, Description) VALUES ('01', 'A', 'Rule A');
INSERT INTO GLGBankMaster (CO, BankCode, BankName) VALUES ('01', 'B1', 'First Bank');
INSERT INTO GLGAccCategory (CO, GLCategory, Description) VALUES ('01', 'AS', 'Assets');
INSERT INTO GLGCBTxTp (TxTp, Description, DrCr) VALUES ('DEP', 'Deposit', 'D');
INSERT INTO GLGCostCenterMaster (CO, CostCenter, Description) VALUES ('01', 'CC1', 'Centre');
INSERT INTO GLGCalendar (CO, GLYear, FromAP, ToAP) VALUES ('01', 2023, 1, 12), ('01', 2024, 13, 24), ('02', 2025, 1, 1);
INSERT INTO DEBArea (CO, Area, Description) VALUES ('01', 'North', 'Northern area');
INSERT INTO DEBCategory1 (CO, CustGroup, Category1, Description) VALUES ('01', 'G1', 'C1', 'Cat one'), ('01', 'G2', 'C2', 'Cat two');
INSERT INTO DEBCategory2 (CO, Category, Category2, Description) VALUES ('01', 'C1', 'K1', 'Sub one'), ('01', 'C2', 'K2', 'Sub two');
INSERT INTO DEBGroup (CO, CustGroup, Description) VALUES ('01', 'G1', 'Group');
INSERT INTO DEBRegion (CO, Region, Description) VALUES ('01', 'R1', 'Region');
INSERT INTO DEBRoute (CO, Route, Description) VALUES ('01', 'RT1', 'Route');
INSERT INTO DEBCRMMaster (CO, CRMCode, CRMName, DefBranch) VALUES ('01', 'CRM1', 'Manager', '01'), ('01', 'CRM2', 'Other', '02');
INSERT INTO DEBCityMst (CO, CityCode, CityName) VALUES ('01', 'JHB', 'Johannesburg');
INSERT INTO POSTillMaster (CO, Branch, TillNo, Name) VALUES
  ('01', '01', '001', 'Ann'), ('01', '01', '002', 'Ben'), ('01', '02', '003', 'Cid'), ('02', '05', '009', 'Dan');
INSERT INTO POSCashiers (CO, Branch, EmplNo, Name, Status) VALUES
  ('01', '01', 'E1', 'Zed', 'A'), ('01', '01', 'E2', 'Amy', 'A'), ('01', '01', 'E3', 'Old', 'R'), ('01', '02', 'E4', 'Far', 'A');
INSERT INTO POSVIPCardTypes (CO, CardType, Description) VALUES ('01', 'GOLD', 'Gold card');
INSERT INTO POSVIPCategory (CO, VIPCatCode, Description) VALUES ('01', 'C1', 'Category');
INSERT INTO POSVIPContracts (CO, VIPContCode, Description) VALUES ('01', 'K1', 'Contract');
INSERT INTO POSVIPGrades (CO, VIPGradeCode, Description) VALUES ('01', 'G1', 'Grade');
INSERT INTO POSVIPPackage (CO, VIPPackCode, Description) VALUES ('01', 'P1', 'Package');
INSERT INTO POSVIPStores (CO, COName, Branch, BRName) VALUES ('01', 'Main Co', '01', 'Head'), ('01', 'Main Co', '02', 'Shop');
INSERT INTO POSVIPProgress (Code, Description) VALUES ('BR', 'Bronze'), ('BR', 'Bronze'), ('SI', 'Silver');
INSERT INTO FLTVehicles (CO, LicenseNo, Description) VALUES ('01', 'ABC123', 'Van');
INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo, Name) VALUES ('01', '01', 'C1', 'Cash office'), ('01', '02', 'C2', 'Far');
INSERT INTO SVMTechMaster (CO, Branch, TechCode, TechName) VALUES ('01', '01', 'T1', 'Tech');
INSERT INTO SVMProjectMst (CO, Branch, ProjCode, ProjName, Status) VALUES
  ('01', '01', 'P1', 'Open project', 'O'), ('01', '01', 'P2', 'Closed', 'C');
INSERT INTO SVMTimeSheetCats (CO, BusLineCode, CatCode, Description) VALUES ('01', 'BL1', 'C1', 'Cat'), ('01', 'BL2', 'C2', 'Cat2');
INSERT INTO SVMTechBillCodes (CO, Branch, TechCode, BillCode) VALUES ('01', '01', 'T1', 'BL1');
INSERT INTO SVMLineOfBusMst (CO, BusLineCode, Description) VALUES
  ('01', 'BL1', 'Line one'), ('01', 'BL1', 'Line one'), ('01', 'BL2', 'Line two');
INSERT INTO GSMCRDCategory (Category, Description) VALUES ('C1', 'Category');
INSERT INTO GSMCRDClaimRsn (ClaimCode, Description) VALUES ('C1', 'Claim');
INSERT INTO GSMCRDGroups (GroupCode, Description) VALUES ('G1', 'Group');
INSERT INTO GSMCRDRebateCode (RebateCode, Description) VALUES ('R1', 'Rebate');
INSERT INTO GSMVIPCardTypes (CardType, Description) VALUES ('GOLD', 'Gold card');
INSERT INTO GSMVIPCategory (VIPCatCode, Description) VALUES ('C1', 'Category');
INSERT INTO GSMVIPContracts (VIPContCode, Description) VALUES ('K1', 'Contract');
INSERT INTO GSMVIPGrades (VIPGradeCode, Description) VALUES ('G1', 'Grade');
INSERT INTO GSMVIPPackage (VIPPackCode, Description) VALUES ('P1', 'Package');
INSERT INTO GSMVIPProgress (Code, Description) VALUES ('BR', 'Bronze'), ('BR', 'Bronze');
INSERT INTO GSMVIPStores (CO, COName, Branch, BRName) VALUES ('01', 'Main Co', '01', 'Head'), ('01', 'Main Co', '02', 'Shop');
INSERT INTO GSMBrands (BrandID, BrandName, ParentID) VALUES ('B1', 'Top', ''), ('B2', 'Sub', 'B1');
INSERT INTO GSMUOMUnits (UnitID, UnitName) VALUES ('KG', 'Kilogram');
INSERT INTO GSMUOMConversion (ConversionID, FromUnitID, ToUnitID) VALUES ('C1', 'KG', 'G');
INSERT INTO GSMUOMContainer (ContainerID, Name) VALUES ('BOX', 'Box');
INSERT INTO GSMUOMPackage (PackageID, Name) VALUES ('PK', 'Pack');
INSERT INTO PUROCFormula (CO, FormulaCode, Description) VALUES ('01', 'F1', 'Formula');
INSERT INTO WKSLocation (CO, Branch, LocnCode, Description) VALUES ('01', '01', 'L1', 'Front');
INSERT INTO WKSCourierMst (CO, Branch, CourierCode, Name, LocnCode) VALUES
  ('01', '01', 'K1', 'Fast', 'L2'), ('01', '01', 'K2', 'Slow', 'L1');
INSERT INTO WKSNotesTemplates (CO, Branch, NoteType, Notes) VALUES ('01', '01', 'N1', 'Note text');
INSERT INTO WKSStatus (CO, Branch, Status, Description) VALUES ('01', '01', 'S1', 'Status');
INSERT INTO WKSTechnician (CO, Branch, TechCode, TechName, TechType) VALUES ('01', '01', 'T1', 'Tech', 'I'), ('01', '01', 'T2', 'Ext', 'E');
INSERT INTO WKSCheckListHdr (CO, Branch, CheckListCode, CheckListName) VALUES ('01', '01', 'CL1', 'Check');
INSERT INTO CROCodeMaster (CO, CodeType, Code, Description) VALUES
  ('01', 'T1', 'C1', 'Zeta'), ('01', 'T1', 'C2', 'Alpha'), ('01', 'T2', 'C3', 'Beta');
INSERT INTO CROTechMst (CO, TechCode, TechName) VALUES ('01', 'T1', 'Tech');
INSERT INTO CROProcessMst (CO, ProcessCode, Description, ProcessSeq) VALUES ('01', 'P1', 'First', 2), ('01', 'P2', 'Second', 1);
INSERT INTO SysMstMetaData (AppID, TxTp, FieldName, Description) VALUES
  (1, 'INV', 'F1', 'Field one'), (1, 'CRN', 'F2', 'Field two'), (2, 'INV', 'F3', 'Other app');
INSERT INTO WooAttributes (AppID, AttributeId, Name) VALUES (1, 10, 'Colour'), (2, 11, 'Other app');
INSERT INTO WooAttributeTerms (AppID, AttributeId, TermId, Name) VALUES (1, 10, 100, 'Red'), (1, 11, 101, 'Big');
INSERT INTO WooTags (AppID, TagId, Name) VALUES (1, 5, 'Sale'), (1, 6, 'New');
INSERT INTO WooCategories (AppID, CategoryId, Name, Parent) VALUES
  (1, 1, 'Clothing', 0), (1, 2, 'Shirts', 1), (1, 3, 'Food', 0), (2, 4, 'Foreign', 1), (2, 1, 'Top two', 0);
INSERT INTO WooShippingClasses (AppID, ShippingId, Name) VALUES (1, 7, 'Express');
)SQL";

// One call of sld_LoadCombo with the items it has to give. The keys are passed on in this order.
// An empty expected list is a real check too, because the combo must then stay without items.
struct ComboCase {
    // The name is also collected for the coverage check, which compares letter by letter, so it
    // must be spelled as in the loader's table: SYSCODEMASTER, but CROCodeMaster. With another
    // spelling an object may still load and yet be reported as having no case.
    const char* object;
    // What a key means depends on the object. For SYSBRANCH, Y with X leaves only branch 02, since
    // 03 is not a trading branch and 01 is of category H. The third key filters by status for
    // SYSWH, but is the caller's sort order for SYSCODEMASTER. A blank key often drops its filter,
    // though not everywhere: STKPROPERTY without its first key lists nothing, and STKBrands
    // without it lists only the brands that have no parent.
    const char *key1, *key2, *key3;
    // The order is part of the check and is often not that of the codes. SYSBRANCH goes by
    // DisplaySeq, so 02 with 1 comes before 01 with 2; CROProcessMst goes by ProcessSeq, so P2
    // leads; GLGCALENDAR begins with the latest year. The format varies as well: SYSBANK,
    // POSCASHIERS and DEBCITYMST put the name before the code.
    QStringList expected;
};

} // namespace

// Every object of the table runs against the schema and gives its items in
// its format, filter and order; each variant of a filter appears once.
TEST_F(ComboLoaders, EveryObjectReadsItsTableInItsFormat)
{
    // The seed sets rows that must appear beside rows that must not, such as the closed project P2
    // or the cashier E3 with status R. The double rows in SVMLineOfBusMst and POSVIPProgress check
    // that equal items are listed once. Some items need two rows: the text Labour for bill code
    // BL1 comes from SYSCodeMaster, and category 2 finds its parent name Clothing within its own
    // AppID, not the Top two of the other. A row added to the seed can change the lists of several
    // cases.
    env.company->exec(kSeed);
    const QList<ComboCase> cases = {
        {"SYSCOMPANY", "", "", "", {"01 - Main Co", "02 - Second Co"}},
        {"SYSBRANCH", "", "", "", {"02 - Shop2", "01 - HQ", "03 - Store3"}},
        {"SYSBRANCH", "Y", "X", "", {"02 - Shop2"}},
        {"SYSBRANCH", "", "H", "", {"01 - HQ"}},
        {"SYSWH", "", "", "", {"W1 - Main WH", "W2 - Old WH"}},
        {"SYSWH", "", "02", "", {"W3 - Shop WH"}},
        {"SYSWH", "", "", "A", {"W1 - Main WH"}},
        {"SYSSALESREPS", "", "", "", {"R1 - Rep One"}},
        {"SYSBANK", "", "", "", {"Bank A - B2", "Bank Z - B1"}},
        {"SYSBUYER", "", "", "", {"BY1 - Buyer"}},
        {"SYSBUDGETPERIODS", "DEB", "", "", {"2024 - 13 to 24"}},
        {"SYSFORMS", "", "", "", {"F1 - Form One"}},
        {"SYSPRICES", "", "", "", {"P1 - Retail"}},
        {"SYSCURRENCYMST", "", "", "", {"EUR - Euro", "USD - Dollar"}},
        {"SYSMESSAGE", "", "", "", {"M1 - Slip msg", "M2 - Other", "M3 - Deb"}},
        {"SYSMESSAGE", "01", "POS", "", {"M1 - Slip msg"}},
        {"SYSTENDER", "", "", "", {"CA - Cash", "CC - Card"}},
        {"SYSUSER", "", "", "", {"ADMIN - Admin", "BOB - Bob"}},
        {"SYSCSVTEMPLATEHDR", "", "", "", {"C1 - Cols", "C2 - Other"}},
        {"SYSCSVTEMPLATEHDR", "T1", "", "", {"C1 - Cols"}},
        {"SYSTXTP", "", "", "", {"CRN - Credit", "INV - Invoice", "JNL - Journal"}},
        {"SYSTXTP", "POS", "1", "", {"INV - Invoice"}},
        {"SYSTXTP", "", "0", "", {"CRN - Credit"}},
        {"SYSTXTP", "", "2", "", {"JNL - Journal"}},
        {"SYSTXTP", "", "3", "", {"INV - Invoice", "JNL - Journal"}},
        {"SYSUSERGROUP", "", "", "", {"G1 - Group One"}},
        {"SYSTAX", "", "", "", {"S - Standard (15)", "Z - Zero (0)", "I - Import (15.5)"}},
        {"SYSTAX", "I", "", "", {"S - Standard (15)", "I - Import (15.5)", "C - Customs VAT Rate"}},
        {"SYSTAX", "O", "", "", {"S - Standard (15)", "Z - Zero (0)", "C - Customs VAT Rate"}},
        {"SYSTAX", "B", "", "", {"S - Standard (15)"}},
        {"SYSCODEMASTER", "POSCPC", "", "", {"P1 - Payout", "P2 - Other"}},
        {"SYSCODEMASTER", "POSCPC", "N", "", {"P1 - Payout"}},
        {"SYSCODEMASTER", "POSCPC", "", " order by [Description]", {"P2 - Other", "P1 - Payout"}},
        {"SYSCODEMASTER", "O'B", "", "", {"Q1 - Quoted type"}},
        {"SYSREPIMAGES", "", "", "", {"IMGLOGO - Logo"}},
        {"SYSREPACCESSLEVEL", "", "", "", {"1 - Basic", "2 - Full"}},
        {"SYSTXANSMS", "", "", "", {"CRN - Credit", "INV - Invoice", "JNL - Journal"}},
        {"SYSTXANSMS", "U", "", "", {"INV - Invoice", "JNL - Journal"}},
        {"SYSTXANSMS", "C", "", "", {"CRN - Credit"}},
        {"SysAppSettings", "", "", "", {"1 - https://a.example", "3 - https://c.example"}},
        {"SysAppSettings", "WOO", "", "", {"1 - https://a.example"}},
        {"SysCountryMst", "", "", "", {"BW - Botswana", "ZA - South Africa"}},
        {"SysLanguageMst", "ZA", "", "", {"af-ZA - Afrikaans", "en-ZA - English"}},
        {"SysPaymentMethods", "", "", "", {"CASH - Cash", "EFT - Transfer"}},
        {"STKDEPT", "", "", "", {"D2 - Bakery", "D1 - Dairy"}},
        {"STKSUBDEPT", "D1", "", "", {"S1 - Milk"}},
        {"PACKSIZES", "", "", "", {"6 - Six pack"}},
        {"STKMSTGLPOSTGROUP", "", "", "", {"G1 - Post group"}},
        {"STKMSTSPLITCODES", "ABC", "L1", "", {"1 - Whole", "2 - Half"}},
        {"STKPROPERTY", "1", "", "", {"RED - Red"}},
        {"STKPROPERTY", "", "", "", {}},
        {"STKPRODGROWERS", "", "", "", {"GR1 - Grower"}},
        {"STKPRODSITES", "", "", "", {"S1 - Site"}},
        {"STKVCATVECHTYPE", "", "", "", {"V1 - Truck"}},
        {"STKBrands", "", "", "", {"B1 - Top"}},
        {"STKBrands", "B1", "", "", {"B2 - Sub"}},
        {"STKUOMUnits", "", "", "", {"KG - Kilogram"}},
        {"STKUOMConversion", "", "", "", {"C1 - FROM KG TO G"}},
        {"STKUOMContainer", "", "", "", {"BOX - Box"}},
        {"STKUOMPackage", "", "", "", {"PK - Pack"}},
        {"STKManufacturers", "", "", "", {"M1 - Maker"}},
        {"CRDGROUPS", "", "", "", {"G1 - Group"}},
        {"CRDCLAIMRSN", "", "", "", {"C1 - Stock", "C2 - Rebate"}},
        {"CRDCLAIMRSN", "S", "", "", {"C1 - Stock"}},
        {"CRDCLAIMRSN", "R", "", "", {"C2 - Rebate"}},
        {"CRDCLAIMRSN", "P", "", "", {}},
        {"CRDCLAIMRSN", "O", "", "", {}},
        {"CRDCLAIMRSN", "D", "", "", {}},
        {"CRDCLAIMRSN", "T", "", "", {}},
        {"CRDREBATECODE", "", "", "", {"R1 - Rebate"}},
        {"CRDCATEGORY", "", "", "", {"C1 - Category"}},
        {"CRDBUYERS", "", "", "", {"B1 - Head buyer", "B2 - Local"}},
        {"CRDBUYERS", "H", "", "", {"B1 - Head buyer"}},
        {"CRDFILECATS", "", "", "", {"F1 - Files"}},
        {"DEBPROVINCEMST", "", "", "", {"GP - Gauteng"}},
        {"DEBMUNICIPALMST", "", "", "", {"JHB - Joburg"}},
        {"PURCARDRULE", "", "", "", {"A - Rule A"}},
        {"GLGBANKMASTER", "", "", "", {"B1 - First Bank"}},
        {"GLGACCCATEGORY", "", "", "", {"AS - Assets"}},
        {"GLGCBTXTP", "", "", "", {"DEP - Deposit (D)"}},
        {"GLGCOSTCENTERMASTER", "", "", "", {"CC1 - Centre"}},
        {"GLGCALENDAR", "", "", "", {"2024 - 13 - 24", "2023 - 1 - 12"}},
        {"DEBAREA", "", "", "", {"North - Northern area"}},
        {"DEBCATEGORY1", "", "", "", {"C1 - Cat one", "C2 - Cat two"}},
        {"DEBCATEGORY1", "G2", "", "", {"C2 - Cat two"}},
        {"DEBCATEGORY2", "C1", "", "", {"K1 - Sub one"}},
        {"DEBGROUP", "", "", "", {"G1 - Group"}},
        {"DEBREGION", "", "", "", {"R1 - Region"}},
        {"DEBROUTE", "", "", "", {"RT1 - Route"}},
        {"DEBCRMMASTER", "", "", "", {"CRM1 - Manager", "CRM2 - Other"}},
        {"DEBCRMMASTER", "01", "", "", {"CRM1 - Manager"}},
        {"DEBCITYMST", "", "", "", {"Johannesburg - JHB"}},
        {"POSTILLMASTER", "", "", "", {"001 - Ann", "002 - Ben"}},
        {"POSTILLMASTER", "", "02", "", {"003 - Cid"}},
        {"POSTILLMASTER", "02", "05", "", {"009 - Dan"}},
        {"POSCASHIERS", "", "", "", {"Amy - E2", "Zed - E1"}},
        {"POSVIPCARDTYPES", "", "", "", {"GOLD - Gold card"}},
        {"POSVIPCATEGORY", "", "", "", {"C1 - Category"}},
        {"POSVIPCONTRACTS", "", "", "", {"K1 - Contract"}},
        {"POSVIPGRADES", "", "", "", {"G1 - Grade"}},
        {"POSVIPPACKAGE", "", "", "", {"P1 - Package"}},
        {"POSVIPSTORES", "", "", "", {"01 - Main Co", "01 - Main Co"}},
        {"POSVIPSTORES", "01", "", "", {"01 - Head", "02 - Shop"}},
        {"POSVIPPROGRESS", "Y", "", "", {"BR - Bronze", "SI - Silver"}},
        {"FLTVEHICLES", "", "", "", {"ABC123 - Van"}},
        {"POSCOFTILLMST", "", "", "", {"C1 - Cash office"}},
        {"SVMTECHMASTER", "", "", "", {"T1 - Tech"}},
        {"SVMPROJECTMST", "", "", "", {"P1 - Open project"}},
        {"SVMTIMESHEETCATS", "", "", "", {"C1 - Cat", "C2 - Cat2"}},
        {"SVMTIMESHEETCATS", "BL1", "", "", {"C1 - Cat"}},
        {"SVMTECHBILLCODES", "T1", "", "", {"BL1 - Labour"}},
        {"SVMTECHBILLCODES", "T1", "", "ORDER BY T0.BillCode DESC", {"BL1 - Labour"}},
        {"SVMLINEOFBUSMST", "", "", "", {"BL1 - Line one", "BL2 - Line two"}},
        {"SVMLINEOFBUSMST", "BL2", "", "", {"BL2 - Line two"}},
        {"SVMLINEOFBUSMST", "", "", "ORDER BY BusLineCode DESC", {"BL2 - Line two", "BL1 - Line one"}},
        {"GSMCRDCATEGORY", "", "", "", {"C1 - Category"}},
        {"GSMCRDCLAIMRSN", "", "", "", {"C1 - Claim"}},
        {"GSMCRDGROUPS", "", "", "", {"G1 - Group"}},
        {"GSMCRDREBATECODE", "", "", "", {"R1 - Rebate"}},
        {"GSMVIPCARDTYPES", "", "", "", {"GOLD - Gold card"}},
        {"GSMVIPCATEGORY", "", "", "", {"C1 - Category"}},
        {"GSMVIPCONTRACTS", "", "", "", {"K1 - Contract"}},
        {"GSMVIPGRADES", "", "", "", {"G1 - Grade"}},
        {"GSMVIPPACKAGE", "", "", "", {"P1 - Package"}},
        {"GSMMSTSPLITCODES", "ABC", "L1", "", {"1 - Whole", "2 - Half", "3 - Other co"}},
        {"GSMVIPPROGRESS", "", "", "", {"BR - Bronze"}},
        {"GSMVIPSTORES", "", "", "", {"01 - Main Co"}},
        {"GSMVIPSTORES", "01", "", "", {"01 - Head", "02 - Shop"}},
        {"GSMBrands", "", "", "", {"B1 - Top"}},
        {"GSMBrands", "B1", "", "", {"B2 - Sub"}},
        {"GSMUOMUnits", "", "", "", {"KG - Kilogram"}},
        {"GSMUOMConversion", "", "", "", {"C1 - FROM KG TO G"}},
        {"GSMUOMContainer", "", "", "", {"BOX - Box"}},
        {"GSMUOMPackage", "", "", "", {"PK - Pack"}},
        {"PUROCFORMULA", "", "", "", {"F1 - Formula"}},
        {"WKSLOCATION", "", "", "", {"L1 - Front"}},
        {"WKSCOURIERMST", "", "", "", {"K2 - Slow", "K1 - Fast"}},
        {"WKSNOTESTEMPLATES", "", "", "", {"N1 - Note text"}},
        {"WKSSTATUS", "", "", "", {"S1 - Status"}},
        {"WKSTECHNICIAN", "", "", "", {"T1 - Tech", "T2 - Ext"}},
        {"WKSTECHNICIAN", "E", "", "", {"T2 - Ext"}},
        {"WKSCHECKLISTHDR", "", "", "", {"CL1 - Check"}},
        {"CROCodeMaster", "", "", "", {"C2 - Alpha", "C3 - Beta", "C1 - Zeta"}},
        {"CROCodeMaster", "T1", "", "", {"C2 - Alpha", "C1 - Zeta"}},
        {"CROTechMst", "", "", "", {"T1 - Tech"}},
        {"CROProcessMst", "", "", "", {"P2 - Second", "P1 - First"}},
        {"SysMstMetaData", "1", "", "", {"F1 - Field one", "F2 - Field two"}},
        {"SysMstMetaData", "1", "INV", "", {"F1 - Field one"}},
        {"WooAttributes", "1", "", "", {"10 - Colour"}},
        {"WooAttributeTerms", "1", "10", "", {"100 - Red"}},
        {"WooAttributeTerms", "1", "", "", {"101 - Big", "100 - Red"}},
        {"WooTags", "1", "", "", {"6 - New", "5 - Sale"}},
        {"WooTags", "1", "5", "", {"5 - Sale"}},
        {"WooCategories", "1", "", "", {"1 - Clothing", "2 - Clothing -> Shirts", "3 - Food"}},
        {"WooCategories", "1", "2", "", {"2 - Clothing -> Shirts"}},
        {"WooShippingClasses", "1", "", "", {"7 - Express"}},
    };

    // Holds the objects whose load came back without an error. A case with wrong items still
    // counts as covered, since its failure is reported on its own.
    std::set<QString> covered;
    for (const ComboCase& c : cases) {
        // Many cases share an object name, so the keys are needed to tell which one failed.
        SCOPED_TRACE(std::string(c.object) + " / " + c.key1 + " / " + c.key2 + " / " + c.key3);
        QComboBox combo;
        // Catching the error inside the loop turns a broken statement into one failure with the
        // server's text. Let through, it would end the test and leave the remaining objects
        // unchecked.
        try {
            // The N asks for no extra first item, so the expected lists contain only what the
            // object itself gives.
            sld_LoadCombo(c.object, &combo, "N", c.key1, c.key2, c.key3);
        } catch (const EQorError& e) {
            ADD_FAILURE() << e.Message.toStdString();
            continue;
        }
        EXPECT_EQ(items(combo), c.expected);
        covered.insert(c.object);
    }
    // This ties the cases to the loader's table: an object added there without a case fails here.
    // It asks for one case per object only, so a new key variant of a known object is not noticed.
    for (const TComboObject& entry : sld_ComboObjects())
        EXPECT_TRUE(covered.count(entry.name)) << "no case for " << entry.name;
}

// Some names are matched in any letter case and others exactly. SYSCOMPANY also answers to
// sysCompany, while WooTags answers only to its own spelling. A name that does not match is not an
// error: the call returns before it clears the combo or changes its drop-down length.
TEST_F(ComboLoaders, UnknownNamesLeaveTheComboAsItWasAndExactCaseNamesMustMatch)
{
    env.company->exec("INSERT INTO SysCompany (CO, COName) VALUES ('01', 'Main Co');"
                      "INSERT INTO WooTags (AppID, TagId, Name) VALUES (1, 5, 'Sale')");
    QComboBox combo;
    combo.addItems({"keep", "these"});
    // Seven is neither the number of items, which the loader would set, nor Qt's default of ten,
    // so a change by either way would show.
    combo.setMaxVisibleItems(7);
    for (const char* name : {"NOSUCHOBJECT", "wootags", "WOOTAGS", ""}) {
        sld_LoadCombo(name, &combo, "", "1", "", "");
        EXPECT_EQ(items(combo), QStringList({"keep", "these"})) << name;
        EXPECT_EQ(combo.maxVisibleItems(), 7);
    }
    // The same key with the exact name does load, which shows that the wrong spellings failed by
    // their name and not for want of a row. The two old items are replaced, not added to.
    sld_LoadCombo("WooTags", &combo, "N", "1", "", "");
    EXPECT_EQ(items(combo), QStringList({"5 - Sale"}));

    QStringList lists[2];
    const char* names[2] = {"SYSCOMPANY", "sysCompany"};
    for (int i = 0; i < 2; ++i) {
        QComboBox c;
        sld_LoadCombo(names[i], &c, "N", "", "", "");
        lists[i] = items(c);
    }
    // The first list is compared with fixed text before the two are compared with each other;
    // otherwise two empty lists would pass as equal.
    EXPECT_EQ(lists[0], QStringList({"01 - Main Co"}));
    EXPECT_EQ(lists[1], lists[0]);
}

// The third argument chooses what stands before the rows: N nothing, *BLANK* a single blank, *NEW*
// a blank and the entry for adding, and other text an *ALL* item that carries it. An empty
// argument gives the *ALL* item with no text after the dash. The words are trimmed before they are
// compared.
TEST_F(ComboLoaders, FirstItemsAndTheDropDownOfAtMostTwentyLines)
{
    const struct {
        const char* firstItem;
        QStringList expected;
    } cases[] = {
        {"N", {}},
        {"", {"*ALL* - "}},
        {" *BLANK* ", {" "}},
        {"*NEW*", {" ", "<Add New>"}},
        {"All Branches", {"*ALL* - All Branches"}},
    };
    for (const auto& c : cases) {
        QComboBox combo;
        // The starting length of nine matches none of the expected counts, so the loader must have
        // set the new one itself.
        combo.setMaxVisibleItems(9);
        sld_LoadCombo("SYSBUYER", &combo, c.firstItem, "", "", "");   // an empty table
        EXPECT_EQ(items(combo), c.expected) << c.firstItem;
        // The drop-down gets as many lines as there are items, first items included: two for *NEW*
        // and none for N on the empty table.
        EXPECT_EQ(combo.maxVisibleItems(), c.expected.size()) << c.firstItem;
    }

    QString values;
    // Builds 35 value groups for a single INSERT, with a comma before each one but the first. The
    // numbers are padded to two digits so that sorting by text keeps B02 ahead of B10.
    for (int i = 1; i <= 35; ++i)
        values += QString("%1('01', 'B%2', 'Buyer %2')").arg(i == 1 ? "" : ",").arg(i, 2, 10, QChar('0'));
    env.company->exec("INSERT INTO SYSBuyer (CO, BuyerCode, BuyerName) VALUES " + values);
    QComboBox combo;
    sld_LoadCombo("SYSBUYER", &combo, "*NEW*", "", "", "");
    // Two first items and 35 rows make 37, so the rows stand at index 2 to 36. The drop-down stops
    // at twenty lines and the rest has to be scrolled to.
    EXPECT_EQ(combo.count(), 37);
    EXPECT_EQ(combo.itemText(2), "B01 - Buyer 01");
    EXPECT_EQ(combo.itemText(36), "B35 - Buyer 35");
    EXPECT_EQ(combo.maxVisibleItems(), 20);
}

// Follows one combo through three scopes. Every load replaces the items of the one before, so a
// list that still held old branches would fail the comparison.
TEST_F(ComboLoaders, LookupScopeDefaultsToTheSessionAndAllCompaniesListsTradingBranches)
{
    env.company->exec("INSERT INTO SysBranch (CO, Branch, ShortName, TradingBranch, BranchCategory, DisplaySeq) VALUES "
                      "('01', '01', 'HQ', 'Y', 'H', 1), ('01', '02', 'Shop', 'N', 'R', 2), "
                      "('02', '07', 'Far', 'Y', 'R', 0), ('03', '08', 'Farther', 'Y', 'H', 3)");
    QComboBox combo;
    sld_LoadCombo("SYSBRANCH", &combo, "N", "", "", "");
    // The load does not only use the session's company and branch, it also leaves them in the
    // globals. A later change of session would therefore not reach the next load unless they were
    // cleared.
    EXPECT_EQ(xLookupCO, "01");
    EXPECT_EQ(xLookupBranch, "01");
    EXPECT_EQ(items(combo), QStringList({"01 - HQ", "02 - Shop"}));

    // Only the company is changed here; the lookup branch still holds 01 from the first load.
    // SYSBRANCH does not filter by it, or branch 07 would be missing.
    xLookupCO = "02";
    sld_LoadCombo("SYSBRANCH", &combo, "N", "", "", "");
    EXPECT_EQ(items(combo), QStringList({"07 - Far"}));

    // The blanks around *ALL* are trimmed. In this scope branches of all companies are listed by
    // DisplaySeq, 0, 1 and 3, and branch 02 is left out because it does not trade. The keys N and
    // H would have changed the list had they been used.
    xLookupCO = " *ALL* ";
    sld_LoadCombo("SYSBRANCH", &combo, "All Branches", "N", "H", "");   // keys play no part
    EXPECT_EQ(items(combo), QStringList({"*ALL* - All Branches", "07 - Far", "01 - HQ", "08 - Farther"}));
}

TEST_F(ComboLoaders, AFailedReadRaisesWithTheObjectAsPassedAndKeepsTheFirstItem)
{
    // Without its table the statement fails at the server, after the loader has accepted the
    // object name.
    env.company->exec("DROP TABLE SYSBuyer");
    QComboBox combo;
    combo.setMaxVisibleItems(5);
    try {
        // The name is passed in mixed case because the message has to repeat it as the caller
        // wrote it, not as it stands in the loader's table.
        sld_LoadCombo("sysBuyer", &combo, "Everyone", "", "", "");
        FAIL() << "no error";
    } catch (const EQorError& e) {
        EXPECT_TRUE(e.Message.startsWith("[SysLoadData.sld_LoadCombo] SQL Error reading object \"sysBuyer\".\r"))
            << e.Message.toStdString();
        // PostgreSQL folds unquoted names to small letters. The search minds letter case, so it
        // cannot be met by the sysBuyer in the loader's own sentence and proves that the server's
        // text is there too.
        EXPECT_TRUE(e.Message.contains("sysbuyer")) << e.Message.toStdString();   // the server's text
    }
    // Shows the order of steps: the combo is cleared and given its first item, then the rows are
    // read, and only after that is the drop-down length set. A failed read therefore leaves the
    // first item and the old length of five.
    EXPECT_EQ(items(combo), QStringList({"*ALL* - Everyone"}));
    EXPECT_EQ(combo.maxVisibleItems(), 5);
}

// The caller's own ORDER BY reaches the statement only as a list of column
// names; anything else is refused before the combo is touched.
TEST_F(ComboLoaders, ACallersSortOrderIsCheckedBeforeItReachesTheStatement)
{
    // Code order and description order are opposite here, so the list tells which of the two was
    // used.
    env.company->exec("INSERT INTO SYSCodeMaster (CO, CodeType, Code, Description) VALUES "
                      "('01', 'GRVSTS', 'A', 'Zulu'), ('01', 'GRVSTS', 'B', 'Alpha')");
    QComboBox combo;
    // Covers what the check has to let through: several columns, a name in square brackets, and
    // ASC or DESC in either letter case.
    sld_LoadCombo("SYSCODEMASTER", &combo, "N", "GRVSTS", "", "ORDER BY Description ASC, [Code] desc");
    EXPECT_EQ(items(combo), QStringList({"B - Alpha", "A - Zulu"}));

    // Each text breaks the rule in its own way: a second statement, a subquery with a call, a
    // comment, a missing ORDER BY, a comma with nothing after it, and a column given by its
    // position.
    for (const char* order : {"ORDER BY Code; DROP TABLE SysCompany", "ORDER BY (SELECT pg_sleep(1))",
                              "ORDER BY Code -- x", "Description", "ORDER BY Code, ", "ORDER BY 1"}) {
        combo.clear();
        // The marker item shows whether the refusal came in time. If the loader cleared the combo
        // first and checked the order afterwards, the marker would be gone.
        combo.addItem("untouched");
        try {
            sld_LoadCombo("SYSCODEMASTER", &combo, "N", "GRVSTS", "", order);
            ADD_FAILURE() << "accepted " << order;
        } catch (const EQorError& e) {
            EXPECT_TRUE(e.Message.startsWith("[SysLoadData.sld_LoadCombo] Sort order refused for object "
                                             "\"SYSCODEMASTER\""))
                << e.Message.toStdString();
        }
        EXPECT_EQ(items(combo), QStringList({"untouched"})) << order;
    }
    // The first refused text would have dropped this table. The catalogue stores the name in small
    // letters, so that is how it must be asked for.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM information_schema.tables WHERE table_name = 'syscompany'"), 1);
}

TEST_F(ComboLoaders, VatRateComboListsTheRatesValidOnTheBusinessDate)
{
    // The rates are picked by the business date, so it is fixed here; with the real date the list
    // would depend on the day of the run.
    env.common->pinBusinessDate("2024/06/15");
    // The rows lie close around 15 June. X ended the day before and F starts the day after, so
    // both are out; T is valid on that single day, so both ends of a period count as inside it. E
    // has a blank start and a NULL end, and each of them means no limit.
    env.company->exec("INSERT INTO SysTax (SeqNo, TaxCode, TaxDesc, TaxRate, FromDate, ToDate, Usage) VALUES "
                      "(1, 'S', 'Standard', 15, '2024/01/01', '2024/12/31', 'B'),"
                      "(2, 'X', 'Expired', 14, '2020/01/01', '2024/06/14', 'B'),"
                      "(3, 'E', 'Open', 12.5, '', NULL, 'I'),"
                      "(4, 'F', 'Future', 16, '2024/06/16', '', 'B'),"
                      "(5, 'T', 'Today only', 10, '2024/06/15', '2024/06/15', 'O')");
    // A combo item shows one column only, so the three columns are read from the model and joined
    // into one text per row.
    const auto rows = [](const QComboBox& combo) {
        QStringList out;
        for (int r = 0; r < combo.count(); ++r) {
            QStringList cols;
            for (int c = 0; c < 3; ++c)
                cols << combo.model()->index(r, c).data().toString();
            out << cols.join('|');
        }
        return out;
    };
    QComboBox combo;
    sld_LoadVATColCombo(&combo, "N", "");
    // The three valid rates come with 10, 12.5 and 15 in rising order, and the custom row with
    // rate 0 is added after them.
    EXPECT_EQ(rows(combo), QStringList({"T|Today only|10", "E|Open|12.5", "S|Standard|15", "C|Custom VAT Rate|0"}));
    // Index 1 is the row of E. Columns count from 0, so column 2 is its rate.
    combo.setCurrentIndex(1);
    EXPECT_EQ(sg_ColumnComboText(&combo, 2), "12.5");

    sld_LoadVATColCombo(&combo, "Y", "I");   // refilled: the same model, rows replaced
    EXPECT_EQ(rows(combo), QStringList({" | | ", "E|Open|12.5", "S|Standard|15", "C|Custom VAT Rate|0"}));
    sld_LoadVATColCombo(&combo, "N", "B");
    EXPECT_EQ(rows(combo), QStringList({"S|Standard|15", "C|Custom VAT Rate|0"}));

    // Only X and F remain, and neither is valid on the pinned date. The read works but finds
    // nothing, and the custom row is still offered.
    env.company->exec("DELETE FROM SysTax WHERE TaxCode IN ('S', 'E', 'T')");
    sld_LoadVATColCombo(&combo, "Y", "");
    EXPECT_EQ(rows(combo), QStringList({" | | ", "C|Custom VAT Rate|0"}));

    // Now the read itself fails. The blank row was put in before the read and stays, while the
    // custom row is added only after a read that worked.
    env.company->exec("DROP TABLE SysTax CASCADE");
    try {
        sld_LoadVATColCombo(&combo, "Y", "");
        FAIL() << "no error";
    } catch (const EQorError& e) {
        EXPECT_TRUE(e.Message.startsWith("[SysLoadData.sld_LoadVATColCombo] SQL Error reading object \"SysTax\".\r"));
    }
    EXPECT_EQ(rows(combo), QStringList({" | | "}));   // no custom row after a failure
}

// The check runs a statement made by the caller, so the statement could have effects of its own.
// Each case tries one kind of effect and then compares the session settings and the row count with
// what they were before.
TEST_F(ComboLoaders, DuplicateCheckLeavesNothingBehind)
{
    // One cashier row is needed, because the functions in the select lists are called once per row
    // and would not run at all on an empty table.
    env.company->exec("INSERT INTO POSCashiers (CO, Branch, EmplNo, Name) VALUES ('01', '01', 'E1', 'Ann');"
                      "CREATE SEQUENCE t_dup_seq;"
                      "CREATE FUNCTION t_dup_write() RETURNS integer LANGUAGE sql VOLATILE AS "
                      "'DELETE FROM POSCashiers RETURNING 1';");
    // Reads both settings over env.qData.Corvane, since a session setting can be seen only by the
    // session that holds it. The second argument true makes an unknown setting NULL instead of an
    // error, and coalesce turns that into empty text.
    auto setting = [&] {
        TQuery q("q", &env.qData.Corvane);
        q.SQL << "SELECT coalesce(current_setting('corvane.dup_probe', true), '') AS v, "
                 "current_setting('search_path') AS p";
        q.Open();
        return q.FieldByName("v").AsString() + "|" + q.FieldByName("p").AsString();
    };
    const QString before = setting();
    // The false given to set_config asks for a setting that lasts beyond the transaction.
    // PostgreSQL still takes it back when the transaction is rolled back, so those two cases are
    // answered normally and leave no trace. The two writes are stopped with an error instead.
    const struct {
        const char* name;
        const char* sql;
        bool refused;   // the server refuses it as a write
    } cases[] = {
        {"a setting for the session", "SELECT set_config('corvane.dup_probe', 'x', false) FROM POSCashiers", false},
        {"the search path", "SELECT set_config('search_path', 'pg_temp', false) FROM POSCashiers", false},
        {"a function that deletes", "SELECT t_dup_write() FROM POSCashiers", true},
        {"a sequence", "SELECT nextval('t_dup_seq') FROM POSCashiers", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused)
            EXPECT_THROW(sld_CheckDuplicates(c.sql, "POSCashiers"), EQorError);
        else
            EXPECT_TRUE(sld_CheckDuplicates(c.sql, "POSCashiers"));
        // This is checked after a refusal too, since a failed check must leave the session as it
        // was for the next caller.
        EXPECT_EQ(setting(), before);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM POSCashiers"), 1);
    }
    // Numbers drawn from a sequence are not given back by a rollback. A value of 1 that is not yet
    // called therefore proves that the draw was refused and not merely undone.
    EXPECT_EQ(env.company->scalar("SELECT last_value || '/' || is_called FROM t_dup_seq"), "1/false");
}

// A check inside a save holds the table's checks until that save ends: the
// other workstation's check runs into it, and answers by what was saved.
TEST_F(ComboLoaders, TwoSavesOfOneKeyCannotBothPassTheDuplicateCheck)
{
    // Both sides use the same statement, so they compete for the same key E7.
    const QString sql = "SELECT RecID FROM POSCashiers WHERE CO = '01' AND Branch = '01' AND EmplNo = 'E7'";
    const struct {
        const char* name;
        bool saved;        // the first save commits (else it gives up)
        bool insideSave;   // the second check runs inside a save too
    } cases[] = {
        {"the first save commits", true, true},
        {"the first save gives up", false, true},
        {"a check outside a save waits as well", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row saved by the case before would make the first check find a duplicate at once.
        env.company->exec("DELETE FROM POSCashiers");
        // A connection of its own plays the other workstation. Over a shared connection the two
        // saves would belong to one session and could not wait for each other.
        TDBConnection other("other");
        other.ConnectString = env.qData.Corvane.ConnectString;
        other.Connect();
        // Held by pointer so that the callback below can end the save at a moment of its choosing,
        // by reset.
        auto first = std::make_unique<TUnitOfWork>(other);
        // Finds no row, but from here on the save holds back other checks of this table. It has to
        // come before the insert, as it would in a real save.
        ASSERT_FALSE(sld_CheckDuplicates(*first, sql, "POSCashiers"));
        first->Exec("INSERT INTO POSCashiers (CO, Branch, EmplNo, Name) VALUES ('01', '01', 'E7', 'Ann')");
        // Must be set up before the second check, because that call does not return until the
        // first save has ended. The callback ends it once a session is seen waiting for the
        // backend of the other connection.
        testdb::TActWhenBlocked end(env.company->conninfo(), other.BackendPid(), [&] {
            if (c.saved)
                first->Commit();
            // Without a commit before it, dropping the unit of work gives up the insert, and the
            // last line of the loop then expects no rows.
            first.reset();
        });
        bool found = false;
        if (c.insideSave) {
            // The second save is neither used further nor committed; it leaves scope at the end of
            // this block and ends there.
            TUnitOfWork second(env.qData.Corvane);
            found = sld_CheckDuplicates(second, sql, "POSCashiers");
        } else {
            found = sld_CheckDuplicates(sql, "POSCashiers");
        }
        EXPECT_TRUE(end.join()) << "the second check did not wait";
        // The waiting check must look at the table after the wait, not before. When the first save
        // commits it finds E7 and answers true; when that save gives up it answers false.
        EXPECT_EQ(found, c.saved);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM POSCashiers"), c.saved ? 1 : 0);
    }
}

// Two kinds of refusal meet here. Text that is not a single plain SELECT is turned away with one
// fixed message, and what passes that test can still be refused when it runs.
TEST_F(ComboLoaders, DuplicateCheckAnswersForASelectAndRefusesAnythingElse)
{
    // The name is NULL so that the first check selects a row whose only column has no value. It
    // must still count as a duplicate: the row decides, not its content.
    env.company->exec("INSERT INTO POSCashiers (CO, Branch, EmplNo, Name) VALUES ('01', '01', 'E1', NULL)");
    EXPECT_TRUE(sld_CheckDuplicates("SELECT Name FROM POSCashiers WHERE CO = '01' AND EmplNo = 'E1'", "POSCashiers"));
    EXPECT_FALSE(sld_CheckDuplicates("SELECT * FROM POSCashiers WHERE CO = '01' AND EmplNo = 'E2'", "POSCashiers"));
    // Separators and comment marks inside literals are data.
    EXPECT_FALSE(sld_CheckDuplicates("SELECT * FROM POSCashiers WHERE Name = 'a;b -- c /* d'' $x'", "POSCashiers"));

    // Most of these would slip past a simple search for the word SELECT at the start. In the one
    // with E'\'' the server sees a finished literal and then a real DELETE, while a scan that
    // ignores the backslash takes the two quotes as a pair and believes the rest is text. The one
    // with AS x closes a bracket it did not open and would break out of a query put around it.
    for (const char* sql : {
             "SELECT 1; DELETE FROM POSCashiers",
             "SELECT 1 FROM POSCashiers -- trailing",
             "SELECT 1 FROM POSCashiers /* c */",
             "DELETE FROM POSCashiers",
             "WITH d AS (DELETE FROM POSCashiers RETURNING 1) SELECT 1",
             "SELECT 1 FROM POSCashiers WHERE Name = E'\\'' ; DELETE FROM POSCashiers; SELECT '",
             "SELECT 1 FROM POSCashiers) AS x, (SELECT 1",
             "SELECT 'unterminated",
             "SELECT $$x$$",
         }) {
        try {
            sld_CheckDuplicates(sql, "POSCashiers");
            ADD_FAILURE() << "accepted " << sql;
        } catch (const EQorError& e) {
            // The whole message is compared, so all nine texts have to be refused for the same
            // reason and not by an error from the server.
            EXPECT_EQ(e.Message.toStdString(), "SysLoadData.sld_CheckDuplicates] Statement for object \"POSCashiers\" "
                                               "refused: only a single SELECT statement is accepted.");
        }
    }
    // Several of the texts contain a DELETE; the one row still being there shows that none was
    // run.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSCashiers"), 1);

    // A data-changing statement inside a query is refused by the server.
    EXPECT_THROW(sld_CheckDuplicates("SELECT * FROM (DELETE FROM POSCashiers RETURNING 1) AS x", "POSCashiers"),
                 EQorError);
    // This statement begins with SELECT, so the refusal comes only when it is run, and the row
    // must have survived that as well.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSCashiers"), 1);

    // Nor can a check keep a session lock: it is released and the check
    // refused.
    EXPECT_THROW(sld_CheckDuplicates("SELECT pg_advisory_lock(42) FROM POSCashiers", "POSCashiers"), EQorError);
    // A session's advisory lock is not released by a rollback, so it has to be let go on purpose.
    // The locks are looked up by the process number of the connection that ran the check, which
    // leaves out those of other sessions.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = " +
                                 QString::number(env.qData.Corvane.BackendPid())),
              0);

    try {
        // The statement is a proper SELECT, so it passes the text check and fails at the server.
        // The message then speaks of reading the object instead of a refusal, and its first line
        // ends with a carriage return.
        sld_CheckDuplicates("SELECT 1 FROM NoSuchTable", "NoSuchTable");
        FAIL() << "no error";
    } catch (const EQorError& e) {
        EXPECT_TRUE(e.Message.startsWith("SysLoadData.sld_CheckDuplicates] SQL Error reading object \"NoSuchTable\".\r"));
    }
}
