// The fillers of the print work tables and the readers they use: a fixture
// account sale (a kit, a line of no quantity, a serial item, a text line,
// manual totals, a member code, a rewards text, fiscal tenders) read by the
// document reader and copied by filler A and filler B.
#include "DocPrintTestSupport.h"

#include "SysPrtWorkTables.h"
#include "SysTempTables.h"

using namespace qor;

namespace {

// One fixture sale, document 5000001 of debtor D1001, serves the tests here. SetUp stores it
// together with decoy rows that a wrong branch, warehouse, document or tender filter would pick
// up. fill() then reads the sale, creates the work tables and runs one filler, and rows() turns a
// work table into texts to compare. Many expected values are worked out from the SetUp figures, so
// changing a figure there changes results in several tests.
class DocPrintFill : public DocPrintFixture {
public:
    void SetUp() override
    {
        DocPrintFixture::SetUp();
        auto& db = *env.company;
        // Stock is kept under branch B00 while the sale is in B01. D200 exists in both with
        // opposite SerialTrack values, so a reader that looks in the document's branch gets N
        // instead of Y. The Food value comes back as Category0 on the print lines.
        db.exec("INSERT INTO STKMaster (CO, Branch, StockCode, LinkCode, Description1, SerialTrack, SugSell, Food,"
                " Category1) VALUES"
                " ('01','B00','K1','','Tool Kit','N',0,'HW','TOOLS'),"
                " ('01','B00','S1','','Screwdriver','N',0,'',''), ('01','B00','S2','','Pliers','N',0,'',''),"
                " ('01','B00','S3','','Spanner','N',0,'',''),"
                " ('01','B00','1001','','Bread','N',23,'FD','BAKERY'),"
                " ('01','B00','D200','','Hammer Drill','Y',0,'',''),"
                " ('01','B01','D200','','Hammer Drill','N',0,'','')");
        // KitQty is per kit. The sale has 2 kits, so the components print as 2, 4 and 6.
        db.exec("INSERT INTO STKKitMaster (CO, Branch, StockCode, KitStockCode, KitLinkCode, KitQty, KitPriceIncl,"
                " KitPriceExcl, KitPrintPrice) VALUES ('01','B00','K1','S1','',1,45.5,39.57,'Y'),"
                " ('01','B00','K1','S2','',2,30,26.09,'N'), ('01','B00','K1','S3','',3,10,8.7,'N')");
        // Two serials belong to the sale. HD-0009 has another document number and WRONG-BRANCH
        // lies under B01, so neither may appear on the print.
        db.exec("INSERT INTO STKSerialMst (CO, Branch, StockCode, LinkCode, SerialNo, DEBAccount, DEBDocNo, DocTxTp)"
                " VALUES ('01','B00','D200','','HD-0001','D1001','5000001','POSASL'),"
                " ('01','B00','D200','','HD-0002','D1001','5000001','POSASL'),"
                " ('01','B00','D200','','HD-0009','D1001','5099999','POSASL'),"
                " ('01','B01','D200','','WRONG-BRANCH','D1001','5000001','POSASL')");
        // W1 is the warehouse the fixture's BRANCH 1 parameter names. The large W2 figures make it
        // obvious when the warehouse filter is lost.
        db.exec("INSERT INTO STKBalance (CO, Branch, StockCode, LinkCode, WH, Onhand, SalesOrder) VALUES"
                " ('01','B00','1001','','W1',12,4), ('01','B00','1001','','W2',100,100)");
        // The member's total is debits less credits: 500 - 120 = 380, which falls in the 0 to 999
        // range of Silver.
        db.exec("INSERT INTO POSVIPTxan (CO, VIPNo, DrCr, Points) VALUES ('01', 1042, 'D', 500), ('01', 1042, 'C', 120)");
        db.exec("INSERT INTO POSVIPProgress (SeqNo, Description, Level, MaxLevel) VALUES (1,'Silver',0,999)");
        // This balance and the DEBBalance one below end on half a cent, and the header test
        // expects 650.12 and 1200.12, so a half is not rounded up there.
        db.exec("INSERT INTO DEBTxan (CO, Branch, Account, TxTp, DocNo, Amount, Balance, PaidAmount) VALUES"
                " ('01','B01','D1001','POSASL','5000001',1150,650.125,500)");
        db.exec("INSERT INTO DEBBalance (CO, Branch, Account, AP, DCurr) VALUES ('01','B01','D1001',202603,1200.125)");
        // The blank e-mail, cellphone and telephone make the reader fall through to the contacts'
        // addresses and to Telephone2. The single space in Telephone must count as blank.
        row("DEBMaster", {{"Branch", "B01"}, {"Account", "D1001"}, {"Name", "Mbeki Builders"},
                          {"TradeName", "Mbeki Hardware"}, {"EMail", ""}, {"Cellphone", ""}, {"Telephone", " "},
                          {"Telephone2", "021 555 0102"}, {"VATNumber", "4410112233"}, {"CORegNo", "2001/1"},
                          {"SaleType", "C"}, {"TermFromValue", 30}});
        for (const auto& [mail, inv] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"a@x.test", "Y"}, {"b@x.test", "Y"}, {"b@x", "Y"}, {"c@x.test", "N"}})
            row("DEBContacts", {{"Branch", "B01"}, {"Account", "D1001"}, {"EMail", mail}, {"MailInv", inv}});

        // The manual totals differ from the document's own, so the header shows which set a filler
        // used. Telephone and VATNumber are blank to let filler B take them from the debtor.
        // UField4 carries the member number 1042, and UField3 the rewards text with #br between
        // its parts.
        row("DOCHeader", {{"Branch", "B01"}, {"SourceBranch", "B01"}, {"TxTp", "POSASL"}, {"DocNo", "5000001"},
                          {"Account", "D1001"}, {"Name", "Mbeki Builders"}, {"TranDate", "2026/03/14"},
                          {"TillNo", "03"}, {"Status", "M"}, {"TotalIncl", 100.0}, {"TotalVAT", 13.04},
                          {"TotalExcl", 86.96}, {"Cash", 100.0}, {"ManTotal", 115.0}, {"ManVAT", 15.0},
                          {"ManDiscount", 2.5}, {"ManProfit", 20.0}, {"FinalTotal", 120.0}, {"Telephone", ""},
                          {"VATNumber", ""}, {"LoyaltyPnts", 30},
                          {"UField4", "VIP-MemberNo-1042-CardNo-77"},
                          {"UField3", "Name:Thandi#brCardNumber:900042#brBalance:10.00#brDouble points Friday"}});
        // The discount is for the whole line: 10 on a quantity of 2 gives 5 per unit. The next
        // lines cover no quantity, a serial item and a text line, whose discount of 3 must not
        // reach the print.
        line(1, "K1", "K", 2, 10);
        line(2, "1001", "S", 0, 5);
        line(3, "D200", "S", 1, 0);
        line(4, "TXT", "H", 1, 3);
        // The CA tender between the two RV tenders must be passed over, and the later RV tender
        // replaces the earlier one's signature.
        row("DOCPayments", {{"Branch", "B01"}, {"TxTp", "POSASL"}, {"DocNo", "5000001"}, {"PayCode", "RV"},
                            {"Signature", "SIG-1"}, {"BPNumber", "BP-1"}});
        row("DOCPayments", {{"Branch", "B01"}, {"TxTp", "POSASL"}, {"DocNo", "5000001"}, {"PayCode", "CA"},
                            {"Signature", "NOT-RV"}, {"BPNumber", "NOT-RV"}});
        row("DOCPayments", {{"Branch", "B01"}, {"TxTp", "POSASL"}, {"DocNo", "5000001"}, {"PayCode", "RV"},
                            {"Signature", "SIG-2"}, {"BPNumber", "BP-2"}});
        param("BRANCH", 1, "W1");
    }

    // Prices are the same for each line, 100 without and 115 with 15% VAT. Only 1001 has Units, 6,
    // by which filler B divides its stock figures.
    void line(int no, const QString& code, const QString& type, double qty, double discount)
    {
        row("DOCDetails", {{"Branch", "B01"}, {"TxTp", "POSASL"}, {"DocNo", "5000001"}, {"LineNo", no},
                           {"StockCode", code}, {"LinkCode", ""}, {"StockType", type},
                           {"Description1", "Line " + code}, {"Quantity", qty}, {"Price", 100.0},
                           {"PriceExcl", 100.0}, {"PriceIncl", 115.0}, {"BasePrice", 100.0}, {"VATRate", 15.0},
                           {"LineDiscount", discount}, {"Units", code == "1001" ? 6 : 0}, {"Account", "D1001"}});
    }

    // Reads the sale as the dispatcher does and runs a filler.
    bool fill(bool fillerB, const QString& prtTxTp = "POSASL", const QString& ownTxTp = {})
    {
        setDocument("POSASL", "5000001", "D1001");
        // The table names must be set before sdpc_CreatePrintTables runs, and rows() later uses
        // the same members to find the tables.
        sdpcHdrTable = sg_TempTableName("PRTINVHDR");
        sdpcDetTable = sg_TempTableName("PRTINVDET");
        sdpcSerTable = sg_TempTableName("PRTINVSER");
        sdpcKitTable = sg_TempTableName("PRTINVKIT");
        srPrtTxTp = prtTxTp;
        srPrtBranch = "B01";
        srPrtDocNo = "5000001";
        srAccount = "D1001";
        srPrtReportName = "INVA4";
        sdpcOrderBy = sdpc_DetailOrder("8", true);
        if (!sdpc_Read_Document() || !sdpc_CreatePrintTables())
            return false;
        // Comes after the reading, so the sale is still found under POSASL and only the filler
        // sees the other type.
        if (!ownTxTp.isEmpty())
            sdpcTxTp = ownTxTp;   // as for an order document read under its own type
        return fillerB ? sdpc_FillDocPrintTables() : sdpc_FillOrderPrintTables();
    }

    // One text per work-table row: the named columns joined with "|".
    QStringList rows(const QString& table, const QString& columns)
    {
        QStringList cols = columns.split(' ');
        for (QString& c : cols)
            c = "COALESCE(" + c + "::text, 'NULL')";
        return column("SELECT " + cols.join(" || '|' || ") + " AS r FROM " + table + " ORDER BY RecID", "r");
    }
};

TEST_F(DocPrintFill, FillerBLinesKitComponentsAndLineRules)
{
    param("POS", 17, "Y");
    ASSERT_TRUE(fill(true)) << lastError().toStdString();
    EXPECT_EQ(errors(), 0) << lastError().toStdString();
    // The kit line comes first with empty component columns, then one row per component under the
    // same LineNo. KITQuantity is KITQty times the line quantity, for example 3 * 2 = 6.
    EXPECT_EQ(rows(sdpcDetTable, "LineNo StockCode KitStockCode KITDescription1 KITQty KITQuantity KitPrintPrice"
                                 " KitPriceExcl"),
              QStringList({"1|K1|||0|0||0", "1|K1|S1|Screwdriver|1|2|Y|39.57", "1|K1|S2|Pliers|2|4|N|26.09",
                           "1|K1|S3|Spanner|3|6|N|8.7", "2|1001|||0|0||0", "3|D200|||0|0||0",
                           "4|TXT|||0|0||0"}));
    // The components repeat their line's own values.
    EXPECT_EQ(rows(sdpcDetTable, "Description1 Category0 Category1 Quantity DiscountExcl").mid(0, 4),
              QStringList(4, "Line K1|HW|TOOLS|2|5"));
    // mid(4) skips the four kit rows. For 1001 the stock of W1 is divided by Units: 12 / 6 = 2 on
    // hand and 4 / 6 = 0.67 on order. The selling price of 23 includes VAT, so 23 / 1.15 = 20
    // without it. The discount of 5 becomes 5.75 with VAT, which leaves 95 and 109.25.
    EXPECT_EQ(rows(sdpcDetTable, "StockCode Quantity DiscountExcl DiscountIncl NettPriceExcl NettPriceIncl Onhand"
                                 " SalesOrder SuggSellIncl SuggSellExcl BasePriceExcl BasePriceIncl PrintCode")
                  .mid(4),
              QStringList({// no quantity: written as 0, the whole discount per unit
                           "1001|0|5|5.75|95|109.25|2|0.6666666666666666|23|20|100|115|1001",
                           "D200|1|0|0|100|115|0|0|0|0|100|115|D200",
                           // a text line: no discount, no stock
                           "TXT|1|0|0|0|0|0|0|0|0|100|115|TXT"}));
    // Row 5 is the serial item. Filler B puts a carriage return before each serial number in
    // Descriptions and counts them in SerialCount.
    EXPECT_EQ(rows(sdpcDetTable, "StockCode SerialTrack replace(Descriptions,chr(13),'/') SerialCount ImageLine").mid(5, 1),
              QStringList{"D200|Y|/HD-0001/HD-0002|2|NULL"});
    EXPECT_EQ(rows(sdpcSerTable, "SerialNo").size(), 0) << "filler B writes no serial rows";
}

TEST_F(DocPrintFill, FillerBHeader)
{
    param("CO", 93, "Y");
    xRevmaxActive = "Y";
    // The doubled backslash reaches the database as a hex literal of two bytes, which the check
    // below reads back as 0102. The picture has to be stored before the filler runs.
    env.company->exec("INSERT INTO SYSRepImages (CO, ImageCode, ImageData) VALUES ('01', 'IMAGESMALL', '\\x0102')");
    ASSERT_TRUE(fill(true));
    EXPECT_EQ(errors(), 0) << lastError().toStdString();
    // Telephone and VATNumber are blank on the document, so these values come from the debtor.
    EXPECT_EQ(rows(sdpcHdrTable, "TxTp DocNo Account TradeName Telephone VATNumber Email CORegNo SaleType"
                                 " TermFromValue"),
              QStringList{"POSASL|5000001|D1001|Mbeki Hardware|021 555 0102|4410112233|a@x.test;b@x.test|2001/1|C|30"});
    EXPECT_EQ(xReportMailTo, "a@x.test;b@x.test");
    // Manual totals replace the document's.
    EXPECT_EQ(rows(sdpcHdrTable, "DOCDiscount TotalVAT TotalExcl TotalIncl Profit Cash"),
              QStringList{"2.5|15|100|115|20|120"});
    // The bar code is 61 followed by the document number filled with zeros to ten digits.
    EXPECT_EQ(rows(sdpcHdrTable, "DEBBalance DOCBalance DOCPaid AllocatedBal DocBarCode PrintPrices RePrint RPrt"),
              QStringList{"1200.12|650.12|500|0|610005000001|Y|N|N"});
    EXPECT_EQ(rows(sdpcHdrTable, "VIPPointsEarned VIPTotalPoints VIPLevel"), QStringList{"30|380|Silver"});
    EXPECT_EQ(rows(sdpcHdrTable, "replace(Lumora,chr(13),'/')"),
              QStringList{"Lumora Rewards /Card Number: 900042/Name: Thandi/Balance: 10.00//Double points Friday/"});
    EXPECT_EQ(rows(sdpcHdrTable, "Signature BPNumber encode(ImageSmall,'hex') ImageSign"),
              QStringList{"SIG-2|BP-2|0102|NULL"}) << "the last fiscal tender stays";
}

TEST_F(DocPrintFill, FillerADiffersFromB)
{
    param("POS", 17, "Y");
    // Set as in the filler B header test, so the N in Lumora below does not come from this
    // parameter.
    param("CO", 93, "Y");
    ASSERT_TRUE(fill(false));
    EXPECT_EQ(errors(), 0) << lastError().toStdString();
    // Header totals stand, no allocation, prices always, no rewards text, no logo.
    EXPECT_EQ(rows(sdpcHdrTable, "TotalExcl Cash AllocatedBal PrintPrices Lumora Telephone VATNumber ImageSmall"),
              QStringList{"86.96|100|0|Y|N|||NULL"});
    // A kit line whose serial writer found nothing gets no component rows.
    EXPECT_EQ(rows(sdpcDetTable, "StockCode replace(Descriptions,chr(32),'_') SerialCount SalesOrder KitPrintPrice"),
              QStringList({"K1||0|0|N", "1001||0|0|N", "D200|_____HD-0001_____HD-0002|0|0|N", "TXT||0|0|N"}));
    // With serial numbers on the document, the serial writer fills PRTINVSER.
    EXPECT_EQ(rows(sdpcSerTable, "DocNo LineNo PrintCode SerialNo"),
              QStringList({"5000001|3|D200|HD-0001", "5000001|3|D200|HD-0002"}));
}

TEST_F(DocPrintFill, PrintTypesThatChangeTheLines)
{
    // An empty ownTxTp leaves the type as it was read. The stockCodes repeat K1 once for the kit
    // line and once for each of its three components.
    struct Case {
        const char* what;
        const char* prtTxTp;
        const char* reportName;
        const char* til96;
        QStringList stockCodes;
        const char* til97 = "";
        const char* ownTxTp = "";
    };
    // Only 1001 has stock in W1, so with TIL 96 on, K1 and D200 drop out, the kit with its
    // components, while the text line stays. TIL 97 takes effect only when the document's own type
    // is DEBSOR; the last two cases differ in nothing else that is passed in.
    const Case cases[] = {
        {"a debtor payment has no lines", "DEBPMT", "PAY", "", {}},
        {"a reversal shown as DEBPMX neither", "DEBPMX", "PAY", "", {}},
        {"DEBPMC copies the lines but no kit components", "DEBPMC", "PAY", "", {"K1", "1001", "D200", "TXT"}},
        {"a picking slip leaves out lines without stock", "DEBPIK", "PIK", "Y", {"1001", "TXT"}},
        {"a picking slip without the parameter keeps them", "DEBPIK", "PIK", "N",
         {"K1", "K1", "K1", "K1", "1001", "D200", "TXT"}},
        {"a sales order's picking slip leaves out lines with nothing to deliver", "DEBPIK", "PIK", "N", {"TXT"},
         "Y", "DEBSOR"},
        {"an invoice's picking slip does not", "DEBPIK", "PIK", "N", {"K1", "K1", "K1", "K1", "1001", "D200", "TXT"},
         "Y", "POSASL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing keeps one case's settings out of the next, but it also removes the warehouse
        // set in SetUp, which must be put back.
        xParameters.clear();
        param("BRANCH", 1, "W1");
        param("TIL", 96, c.til96);
        param("TIL", 97, c.til97);
        ASSERT_TRUE(fill(true, c.prtTxTp, c.ownTxTp));
        srPrtReportName = c.reportName;
        // The header row is written for these print types even when no lines are.
        EXPECT_EQ(rows(sdpcHdrTable, "DocNo"), QStringList{"5000001"});
        EXPECT_EQ(rows(sdpcDetTable, "StockCode"), c.stockCodes);
    }
}

TEST_F(DocPrintFill, RewardsTextAndCardNumberKeys)
{
    struct Case {
        const char* uField3;
        const char* text;   // CR shown as "/"
    };
    // The text has a fixed layout: title, card number, name, balance, an empty line and two free
    // lines. A label without a value is still printed and an unused free line stays empty, so each
    // result has six carriage returns. The card number is recognised with or without a space in
    // its key.
    const Case cases[] = {
        {"Name:Thandi#brCardNumber:900042#brBalance:10.00#brOne#brTwo",
         "Lumora Rewards /Card Number: 900042/Name: Thandi/Balance: 10.00//One/Two"},
        {"Card Number:77#brBalance:5", "Lumora Rewards /Card Number: 77/Name: /Balance: 5///"},
        {"just a note", "Lumora Rewards /Card Number: /Name: /Balance: //just a note/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uField3);
        EXPECT_EQ(sdpc_RewardsText(c.uField3).replace('\r', '/'), QString::fromLatin1(c.text));
    }
    // Picking Slip gives K, since P already stands for Pro-Forma Invoice. An empty or unlisted
    // title such as Invoice gives no letter.
    const struct {
        const char* title;
        const char* letter;
    } titles[] = {{"Pro-Forma Invoice", "P"}, {"Picking Slip", "K"}, {"Quotation", "Q"}, {"Sales Order", "S"},
                  {"Receipt", "R"}, {"", ""}, {"Invoice", ""}};
    for (const auto& t : titles)
        EXPECT_EQ(sdpc_DocTypeLetter(t.title), QString::fromLatin1(t.letter)) << t.title;
    // Spaces around the number are trimmed before the zeros are added. A number longer than ten
    // digits keeps its first ten, so the code is twelve characters long in both cases.
    EXPECT_EQ(sdpc_DocBarCode(" 12345 "), "610000012345");
    EXPECT_EQ(sdpc_DocBarCode("123456789012345"), "611234567890");
}

TEST_F(DocPrintFill, AFailedFillingIsShownAndLeavesNoTables)
{
    env.company->exec("UPDATE DOCHeader SET UField4 = 'VIP-CardNo-77'");   // no member number
    EXPECT_FALSE(fill(true));
    // One failure must give one dialog, naming the filler. The work tables are dropped and the
    // query is closed, so nothing half filled is left to print from.
    ASSERT_EQ(errors(), 1);
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "sdpc_FillDocPrintTables");
    EXPECT_FALSE(workTableExists("PRTINVHDR"));
    EXPECT_FALSE(workTableExists("PRTINVDET"));
    EXPECT_FALSE(qData->vQuery1.Active());

    // Through the dispatcher: no report runs, no copy is audited.
    form("POSASL", "INVA4", 1, "INVA4");
    setDocument("POSASL", "5000001", "D1001");
    EXPECT_FALSE(sdpc_PrintControl());
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSPrintAudit"), 0);
}

TEST_F(DocPrintFill, LongTextsAreCutToTheirColumns)
{
    // Each address is 68 or 69 characters long, so the forty together pass 2000. The leading
    // number keeps them different; equal addresses would be listed once.
    env.company->exec("INSERT INTO DEBContacts (CO, Branch, Account, EMail, MailInv)"
                      " SELECT '01', 'B01', 'D1001', n || repeat('m', 60) || '@x.test', 'Y'"
                      " FROM generate_series(1, 40) n");
    ASSERT_TRUE(fill(false));
    // Filler A's Email column holds 2000 characters and filler B's 1000. The text has to be cut
    // before the insert, as PostgreSQL refuses a value that is too long for its column.
    EXPECT_EQ(rows(sdpcHdrTable, "length(Email)"), QStringList{"2000"});
    ASSERT_TRUE(fill(true));
    EXPECT_EQ(rows(sdpcHdrTable, "length(Email)"), QStringList{"1000"});
    EXPECT_EQ(errors(), 0);
}

TEST_F(DocPrintFill, DebtorDetailsAndStockReaders)
{
    sdpc_ClearDebtorDetails();
    sdpcAccount = "D1001";
    EXPECT_TRUE(sdpc_Get_DEBMaster());
    EXPECT_EQ(sdpcDebEMail, "a@x.test;b@x.test") << "b@x is in the list already; c@x.test takes no invoices";
    EXPECT_EQ(sdpcDebPhone, "021 555 0102") << "no cellphone, a blank telephone: the second telephone";
    // With both filled in, the debtor's own address goes ahead of the contacts' and Telephone is
    // taken before Telephone2. sdpcAccount is not set again, so the clearing has to leave it
    // alone.
    env.company->exec("UPDATE DEBMaster SET EMail = 'own@x.test', Telephone = '021 1'");
    sdpc_ClearDebtorDetails();
    sdpc_Get_DEBMaster();
    EXPECT_EQ(sdpcDebEMail, "own@x.test;a@x.test;b@x.test");
    EXPECT_EQ(sdpcDebPhone, "021 1");

    // These readers return the stock as stored, 12 here; the division by Units seen on the print
    // lines is not part of them.
    EXPECT_EQ(sp_GetOnhandStock("1001", "W1"), 12);
    EXPECT_EQ(sp_GetOnhandStock("1001", " "), 112) << "a blank warehouse sums them all";
    EXPECT_EQ(sdpc_GetSalesOrder("1001", ""), 104);
    EXPECT_EQ(sp_GetOnhandStock("NONE", ""), 0);
    // The starting x shows that the flag is really written. An unknown item must empty it, or the
    // Y of the item before would carry over.
    QString flag = "x";
    sdpc_Verify_SerialItem("D200", "", flag);
    EXPECT_EQ(flag, "Y") << "the shared stock branch's item";
    sdpc_Verify_SerialItem("NONE", "", flag);
    EXPECT_EQ(flag, "");
    EXPECT_EQ(errors(), 0);
}

TEST_F(DocPrintFill, VoucherAndOrderReaders)
{
    row("POSVouchers", {{"VoucherBranch", "B01"}, {"VoucherNo", "V100"}, {"VoucherType", "G"},
                        {"DateCreated", "2026/03/01"}, {"Amount", 250.5}, {"Name", "Gift for Thandi"}});
    setDocument("POSVCS", "V100", "");
    sdpcVoucherTable = sg_TempTableName("PRTVOUCHERS");
    srPrtBranch = "B01";
    srPrtDocNo = "V100";
    param("BRANCH", 148, "NOSUCHPIC");
    // The table has to exist before the voucher is read, because the reading writes the voucher's
    // row into it.
    ASSERT_TRUE(sdpc_CreateVoucherTable());
    ASSERT_TRUE(sdpc_Read_Voucher());
    EXPECT_EQ(sdpcVoucherType, "G");
    EXPECT_EQ(xSlipImageCode, "NOSUCHPIC");
    EXPECT_EQ(rows(sdpcVoucherTable, "VoucherNo Amount Name ImageSmall"),
              QStringList{"V100|250.5|Gift for Thandi|NULL"}) << "a picture that does not exist is NULL";
    srPrtDocNo = "V999";
    EXPECT_FALSE(sdpc_Read_Voucher());

    // Order documents are read under the shared debtor branch.
    row("ORDHeader", {{"Branch", "B01"}, {"TxTp", "DEBQOT"}, {"DocNo", "Q7"}, {"Account", "D1001"}});
    row("ORDDetails", {{"Branch", "B01"}, {"TxTp", "DEBQOT"}, {"DocNo", "Q7"}, {"LineNo", 1}, {"StockCode", "1001"},
                       {"LinkCode", ""}, {"Account", "D1001"}});
    // No account is given, so the D1001 expected below must come from the order itself.
    setDocument("DEBQOT", "Q7", "");
    EXPECT_TRUE(sp_Read_OrderDocument());
    EXPECT_EQ(sdpcAccount, "D1001");
    ASSERT_EQ(qData->vQuery2.RecordCount(), 1);
    // The order line holds no category; BAKERY comes from the stock item under B00.
    EXPECT_EQ(qData->vQuery2.FieldByName("Category1").AsString(), "BAKERY");
    // Emptied so that the dialog checked below can only be the one for Q8.
    env.dialogs.shown.clear();
    setDocument("DEBQOT", "Q8", "");
    srPrtDocNo = "Q8";
    EXPECT_FALSE(sp_Read_OrderDocument());
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "900002");
    EXPECT_TRUE(lastError().contains("Document NOT FOUND : [DEBQOT] : Q8"));
}

} // namespace
