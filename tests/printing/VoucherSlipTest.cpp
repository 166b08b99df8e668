// Voucher, currency voucher, payout and debtor refund slips: each case's
// bytes against its expected file under tests/printing/slips/
// (UPDATE_GOLDEN=1 rewrites them), the rules that decide what a slip shows,
// and the dispatcher roads that print them.
#include "DocPrintTestSupport.h"
#include "EscPos.h"
#include "SlipGolden.h"
#include "SysPrtCodes.h"
#include "login/SysLogIn.h"
#include "slips/SysPrtDisb.h"
#include "slips/SysPrtVoucher.h"
#include "slips/SysPrt_CCYVoucher.h"


#include <functional>

using namespace qor;

namespace {

// A case's name is also its file name: voucher_gift is compared with
// tests/printing/slips/voucher_gift.bin, so renaming a case means renaming its expected file too.
QString goldenPath(const QString& name)
{
    return "tests/printing/slips/" + name + ".bin";
}

// Tests store rows with voucher(), payout() and ccyRow(), run a print through printed(), and
// compare the captured bytes or the audit rows. The helpers the case tables call have to be
// public: a lambda in a TEST_F body belongs to a class derived from this one, which may not reach
// protected members through a plain VoucherSlip&.
class VoucherSlip : public DocPrintFixture {
public:
    // The cases' arrangers reach these through the fixture.
    using DocPrintFixture::form;
    using DocPrintFixture::param;
    using DocPrintFixture::row;

protected:
    void SetUp() override
    {
        // Runs before the assignments below so that they stand over anything the base fixture
        // sets. The expected files hold these texts, so changing one here changes the bytes of the
        // slips that show it.
        DocPrintFixture::SetUp();
        xBRName = "Corvane Rondebosch";
        xBRBusAddress1 = "Shop 4, Main Road Centre";
        xBRBusAddress2 = "Rondebosch";
        xBRBusAddress3.clear();
        xBRBusAddress4 = "7700";
        xBRTel = "021 555 0101";
        xBRFax.clear();
        xBREmail = "rondebosch@example.test";
        xCORegNo = "2001/012345/07";
        xCOVatNo = "4000111222";
        xCCYSymbol = "R";
        xCCYCode = "ZAR";
        xForeignCCY1 = "USD";
        xForeignCCY2 = "EUR";
        xForeignCCY3.clear();
        xForeignCCY4.clear();
        xForeignCCY5.clear();
        // "N" is the starting point for every test; cases that want the currency rows of a payout
        // set "Y" themselves.
        xCOParm30 = "N";
        // R7 is the sales rep on the sale behind the voucher_gift case, and D1001 below is the
        // account of the returns voucher and of the debtor refunds.
        env.company->exec("INSERT INTO SYSSalesReps (CO, Branch, RepCode, RepName) VALUES ('01','B01','R7','Pieter')");
        env.company->exec("INSERT INTO DEBMaster (CO, Branch, Account, Name) VALUES ('01','B01','D1001','Mkhize Hardware')");
    }
    void TearDown() override
    {
        // These are globals that outlive the fixture. The refund cases fill the two sdrf values,
        // and a leftover would reach the next test.
        xCOParm30.clear();
        sdrfDocNo.clear();
        sdrfTxTp.clear();
        DocPrintFixture::TearDown();
    }

public:
    // Stores one voucher from a full set of defaults, with extra replacing or adding columns. The
    // default dates, 2026/03/14 to 2026/04/13, are 30 days apart (17 days to the end of March and
    // 13 in April), which is the validity that the slip tests look for.
    void voucher(const QString& no, const QString& type, const QMap<QString, QVariant>& extra = {},
                 const QString& co = "01", const QString& branch = "B01")
    {
        QMap<QString, QVariant> v{{"VoucherBranch", branch}, {"VoucherNo", no},         {"VoucherType", type},
                                  {"DateCreated", "2026/03/14"}, {"VoucherExpDate", "2026/04/13"},
                                  {"Amount", 250.0},            {"TillNo", "03"},         {"Name", "Lindiwe Dube"},
                                  {"Account", ""},              {"DocTxTp", "POSCSH"},    {"DocNo", "3012345"},
                                  {"Description", "Birthday gift"}, {"VoucherKey", "K-7781"}, {"ReferenceNo", ""}};
        // Keys are matched with their case, so extra must spell a column exactly as the defaults
        // do. "amount" would not replace "Amount" but add a second column of the same name, and
        // the INSERT would fail.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        // CO opens the lists outside the map, so a test picks the company through the co argument
        // and not through extra.
        QStringList cols{"CO"}, vals{sql_Quote(co)};
        for (auto it = v.begin(); it != v.end(); ++it) {
            // Name and value are appended in the same pass, which keeps both lists in step.
            // Strings are quoted; numbers go in as plain text, so 1843.2 is written as 1843.2.
            cols << it.key();
            vals << (it.value().typeId() == QMetaType::QString ? sql_Quote(it.value().toString())
                                                                : it.value().toString());
        }
        env.company->exec("INSERT INTO POSVouchers (" + cols.join(", ") + ") VALUES (" + vals.join(", ") + ")");
    }

    // Stores one payout row; disbursements, replenishments and debtor refunds differ in TxTp. The
    // two account arguments matter to refunds: one under DEBPAY is printed, one under CASH is
    // reported as not found. The payee ends in two blanks, so the byte comparisons also cover
    // trailing blanks.
    void payout(const QString& txTp, const QString& docNo, const QString& glAcNo = "", const QString& sapAc = "")
    {
        row("POSPayOuts", {{"Branch", "B01"}, {"TillNo", "03"}, {"DocNo", docNo}, {"TxTp", txTp},
                           {"PayDate", "2026/03/14"}, {"Paytime", "09:41:10"}, {"Payee", "City Cleaners  "},
                           {"Details", "Window cleaning"}, {"Reference", "INV-552"}, {"Amount", 180.5},
                           {"GLAcNo", glAcNo}, {"SAPGLAcNo", sapAc}});
    }

    // Branch and till match those of payout(), so the same txTp and docNo tie the row to that
    // payout. Calling it twice with one code stores two rows, which the repeated currency cases
    // rely on.
    void ccyRow(const QString& txTp, const QString& docNo, const QString& code, double amount)
    {
        row("POSTillCCYTxans", {{"Branch", "B01"}, {"TillNo", "03"}, {"TxTp", txTp}, {"DocNo", docNo},
                                {"CCYCode", code}, {"CCYAmount", amount}});
    }

protected:
    // Returns the bytes of the one job that print sends, or an empty array if it sends none. Jobs
    // of earlier calls are dropped first, so after the call capture.Jobs holds this print's output
    // only.
    QByteArray printed(const std::function<void()>& print)
    {
        capture.Jobs.clear();
        print();
        // Has to be an EXPECT: the fatal ASSERT macros need a function returning void.
        EXPECT_LE(capture.Jobs.size(), 1);
        return capture.Jobs.isEmpty() ? QByteArray() : capture.Jobs[0].Data;
    }

    // Ordered by RecID, so a comparison with an expected list checks the order of the audit
    // entries as well as their text.
    QStringList auditRows()
    {
        return column("SELECT Comment AS v FROM SYSPrintAudit ORDER BY RecID", "v");
    }
};

// arrange runs first and stores the rows and switches, then print makes the slip. The name serves
// as trace text and as the name of the expected file.
struct TGoldenCase {
    const char* name;
    std::function<void(VoucherSlip&)> arrange;
    std::function<void()> print;
};

} // namespace

// All cases share one database and its rows stay from case to case, so each uses a document number
// of its own.
TEST_F(VoucherSlip, SlipsMatchTheirExpectedBytes)
{
    const TGoldenCase cases[] = {
        {"voucher_gift",
         [](VoucherSlip& f) {
             f.row("DOCHeader", {{"Branch", "B01"}, {"TxTp", "POSCSH"}, {"DocNo", "3012345"}, {"Salesrep", "R7"}});
             f.voucher("GV1001", "G");
         },
         [] { spv_PrintVoucher("G", "GV1001", "N"); }},
        {"voucher_returns",
         [](VoucherSlip& f) {
             // The voucher points at return 5000123, whose two lines below add up to the default
             // voucher amount: 2 x 16.99 = 33.98, and 33.98 + 216.02 = 250.00.
             f.voucher("RV2001", "R",
                       {{"DocTxTp", "POSCSR"}, {"DocNo", "5000123"}, {"Account", "D1001"},
                        {"Description", "Wrong size returned"}, {"ReferenceNo", "RET-77"}});
             f.row("DOCDetails", {{"Branch", "B01"}, {"TxTp", "POSCSR"}, {"DocNo", "5000123"}, {"LineNo", 1},
                                  {"StockCode", "1001"}, {"LinkCode", ""}, {"Description1", "White Bread 700g"},
                                  {"Quantity", 2}, {"Price", 16.99}, {"LineTotalIncl", 33.98}});
             // The second line differs from the first in two ways that the layout has to cope
             // with: a link code unlike the stock code, and a description of 43 characters.
             f.row("DOCDetails", {{"Branch", "B01"}, {"TxTp", "POSCSR"}, {"DocNo", "5000123"}, {"LineNo", 2},
                                  {"StockCode", "2040"}, {"LinkCode", "2040-L"},
                                  {"Description1", "Garden Hose 30m Heavy Duty Reinforced Green"}, {"Quantity", 1},
                                  {"Price", 216.02}, {"LineTotalIncl", 216.02}});
         },
         [] { spv_PrintVoucher("G", "RV2001", "N"); }},
        {"voucher_pension",
         [](VoucherSlip& f) { f.voucher("PV3001", "P", {{"Description", "Monthly grant"}}); },
         [] { spv_PrintVoucher("G", "PV3001", "Y"); }},
        {"voucher_key_blank",
         [](VoucherSlip& f) {
             // Parameter CO 22 at "Y" asks for the voucher key in the barcode, and here the key is
             // nothing but blanks. The missing expiry date is covered by the same slip.
             f.param("CO", 22, "Y");
             f.voucher("CV4001", "C", {{"VoucherKey", "   "}, {"VoucherExpDate", ""}});
         },
         [] { spv_PrintVoucher("G", "CV4001", "N"); }},
        {"voucher_currency",
         [](VoucherSlip& f) {
             // The figures agree with each other: 100.00 USD at a rate of 18.432 is 1843.20 in
             // local currency.
             f.voucher("DV5001", "D",
                       {{"Name", "Tourist Exchange"}, {"Amount", 1843.2}, {"CCYCode", "USD"}, {"CCYRate", 18.432},
                        {"CCYAmount", 100.0}});
         },
         [] { spvccy_PrintVoucher("D", "DV5001", "N"); }},
        {"payout_disbursement", [](VoucherSlip& f) { f.payout("POSDBP", "DBP0042"); },
         [] { sdbp_PrintDisbursement("DBP0042", "POSDBP"); }},
        {"payout_replenishment", [](VoucherSlip& f) { f.payout("POSDSR", "DSR0007"); },
         [] { sdbp_PrintDisbursement("DSR0007", "POSDSR"); }},
        {"debtor_refund",
         [](VoucherSlip& f) {
             // Needed for the currency rows below to count. USD is stored twice and ZAR, the home
             // currency set in SetUp, once, so the expected file also pins how repeated and local
             // currency rows come out.
             xCOParm30 = "Y";
             f.payout("DEBRFN", "RFN0099", "DEBPAY", "D1001");
             f.ccyRow("DEBRFN", "RFN0099", "USD", 5);
             f.ccyRow("DEBRFN", "RFN0099", "USD", 7.25);
             f.ccyRow("DEBRFN", "RFN0099", "ZAR", 40);
         },
         [] {
             // sdrf_PrintRefund takes no arguments: it finds its document through these two
             // globals, so both have to be set before the call.
             sdrfDocNo = "RFN0099";
             sdrfTxTp = "DEBRFN";
             sdrf_PrintRefund();
         }},
    };
    for (const TGoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what earlier cases switched on, such as CO 22 in voucher_key_blank. Without the
        // reset a slip would depend on the order of the cases.
        xParameters.clear();
        xCOParm30 = "N";
        c.arrange(*this);
        // Counted after arrange, so the check below covers the print alone.
        const int errorsBefore = errors();
        const QByteArray actual = printed(c.print);
        EXPECT_EQ(errors(), errorsBefore) << lastError().toStdString();
        // Fatal because the next line reads capture.Jobs[0], which does not exist when nothing was
        // printed. It ends the whole test, so the cases after a failing one do not run.
        ASSERT_FALSE(actual.isEmpty());
        EXPECT_EQ(capture.Jobs[0].Printer, "SLIPS");
        tst_ExpectSlipGolden(goldenPath(c.name), actual);
    }
}

// Every case asks for type "G" while the stored voucher carries its own type, so the titles found
// in the output show that the stored type decides.
TEST_F(VoucherSlip, WhatAVoucherSlipShows)
{
    // An empty co22 leaves the parameter unset. barcodes is how often the barcode prefix 1D 6B 04
    // has to occur in the whole output.
    struct TCase {
        const char* name;
        QString type;
        QMap<QString, QVariant> extra;
        QString co22;
        QStringList present, absent;
        int barcodes;
    };
    const QByteArray noKeyBarcode("\x1D\x6B\x04\x00", 4);
    // In the last case the key is stored as " K-7781 " and has to appear without its blanks: three
    // prefix bytes and six characters make the length of 9. The absent text is the same prefix
    // followed by V1, the start of each voucher number here, so it shows that the key replaces the
    // number.
    const TCase cases[] = {
        {"stored type replaces the requested one", "C", {}, "", {"CHANGE VOUCHER", "VOUCHER VALID FOR 30 DAYS ONLY"},
         {"GIFT VOUCHER"}, 1},
        {"no expiry date gives 0 days", "G", {{"VoucherExpDate", ""}}, "", {"VOUCHER VALID FOR 0 DAYS ONLY"}, {}, 1},
        {"pension: no reason, signature or validity", "P", {}, "", {"Pension Card...  :**********"},
         {"Reason :", "Authorised by", "Signature.....", "VALID FOR"}, 1},
        {"ATM voucher shows the authorisation", "A", {{"ExternalNo", "9"}}, "", {"Auth No...  : 9"}, {}, 1},
        {"returns voucher: two copies, the lines on the second", "R", {}, "",
         {"CUSTOMER COPY", "INTERNAL COPY"}, {}, 2},
        {"other types print no title", "X", {}, "", {"VOUCHER VALID"}, {"VOUCHER ISSUED", "CHANGE VOUCHER"}, 1},
        {"CO 22 prints the voucher key", "G", {{"VoucherKey", " K-7781 "}}, "Y",
         {QString::fromLatin1("\x1D\x6B\x04K-7781", 9)}, {QString::fromLatin1("\x1D\x6B\x04V1", 5)}, 1},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        xParameters.clear();
        if (!c.co22.isEmpty())
            param("CO", 22, c.co22);
        // Gives V11, V12 and so on, a fresh number for each case, because the vouchers of earlier
        // cases are still stored.
        const QString no = "V1" + QString::number(++n);
        voucher(no, c.type, c.extra);
        // Latin-1 maps each byte to one character, so control bytes can be searched for and
        // counted like text.
        const QString out = QString::fromLatin1(printed([&] { spv_PrintVoucher("G", no, "N"); }));
        for (const QString& p : c.present)
            EXPECT_TRUE(out.contains(p)) << p.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(out.contains(a)) << a.toStdString();
        // A returns voucher prints two copies with a barcode on each, hence 2 there and 1 for the
        // other types.
        EXPECT_EQ(out.count(QString::fromLatin1("\x1D\x6B\x04", 3)), c.barcodes);
        EXPECT_TRUE(out.endsWith(QString::fromLatin1("\x1B\x50\x01\x1B\x6D \r\n")));
        EXPECT_FALSE(out.contains(QString::fromLatin1("\x1B\x70"))) << "a back-office print opens no drawer";
    }
}

TEST_F(VoucherSlip, VouchersThatArePrintedNothing)
{
    // Another company's or branch's voucher of the same number is not this
    // branch's voucher: neither slip prints it.
    voucher("X900", "G", {}, "02", "B01");
    // X901 is wrong by company and X902 by branch, so each half of the currency voucher's lookup
    // is tested alone. NOPE below is stored nowhere.
    voucher("X901", "D", {{"CCYCode", "USD"}}, "02", "B01");
    voucher("X902", "D", {{"CCYCode", "USD"}}, "01", "B09");
    const int errorsBefore = errors();
    // The element type is spelled out because each lambda has a type of its own and the list needs
    // a common one.
    for (const auto& print : std::initializer_list<std::function<void()>>{
             [] { spv_PrintVoucher("G", "X900", "N"); }, [] { spv_PrintVoucher("G", "NOPE", "N"); },
             [] { spvccy_PrintVoucher("D", "X901", "N"); }, [] { spvccy_PrintVoucher("D", "X902", "N"); }}) {
        capture.Jobs.clear();
        print();
        EXPECT_TRUE(capture.Jobs.isEmpty());
    }
    // A voucher that is not found is passed over silently, unlike a payout, which reports an error
    // (see PayoutSlipRules).
    EXPECT_EQ(errors(), errorsBefore);
}

// The back office prints vouchers without opening the drawer; the till's
// own print opens it after the cut, with whole drawer commands only.
TEST_F(VoucherSlip, OnlyTheTillsOwnVoucherPrintOpensTheDrawer)
{
    // The amounts belong together: 50.00 EUR at 19.5 is 975.00, the figure checked at the end of
    // this test.
    voucher("DV1", "D", {{"CCYCode", "EUR"}, {"CCYAmount", 50.0}, {"CCYRate", 19.5}, {"Amount", 975.0}});
    voucher("GV1", "G", {});
    // fromHex skips the blanks, which only group the bytes here. These are the closing bytes of a
    // slip that opens no drawer.
    const QByteArray cut = QByteArray::fromHex("1b5001 1b6d 200d0a");
    const QByteArray pulse = QByteArray::fromHex("1b7031");
    // bytes delivers a finished slip by either road: the back-office cases print and take the
    // captured job, the till cases read the voucher and lay it out directly, without a print job.
    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
        QByteArray ending;
    };
    // The endings differ by slip. The currency voucher adds a blank line after the cut or the
    // drawer commands and sends prtc::DrawerKick between two pulses; the gift voucher stops at the
    // cut, or after one pulse.
    const Case cases[] = {
        {"currency voucher from the back office",
         [this] { return printed([] { spvccy_PrintVoucher("D", "DV1", "Y"); }); }, cut + " \r\n"},
        {"gift voucher from the back office",
         [this] { return printed([] { spv_PrintVoucher("G", "GV1", "N"); }); }, cut},
        {"currency voucher printed by the till",
         [] {
             TCCYVoucherSlip s;
             EXPECT_TRUE(spvccy_Read("DV1", s));
             // Set between the read and the layout, since the layout decides from this field
             // whether the drawer commands follow the cut.
             s.OpenDrawer = true;
             return spvccy_Layout(s);
         },
         cut + pulse + prtc::DrawerKick + pulse + " \r\n"},
        {"gift voucher printed by the till",
         [] {
             TVoucherSlip s;
             EXPECT_TRUE(spv_Read("GV1", "N", s));
             s.OpenDrawer = true;
             return spv_Layout(s);
         },
         cut + pulse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray out = c.bytes();
        EXPECT_TRUE(out.endsWith(c.ending)) << escpos::Dump(out).join("\n").toStdString();
        // The ending alone would not reveal a drawer command earlier in the slip. Equal counts
        // over the whole output and the ending prove there is none: 0 for the back office, 1 for
        // the till's gift voucher.
        EXPECT_EQ(out.count(QByteArray::fromHex("1b70")), c.ending.count(QByteArray::fromHex("1b70")));
    }
    const QByteArray out = printed([] { spvccy_PrintVoucher("D", "DV1", "Y"); });
    EXPECT_FALSE(out.contains("DUPLICATE"));
    EXPECT_FALSE(out.contains("Signature"));
    EXPECT_TRUE(out.contains("ZAR : 975.00         Rate: 19.5000"));
}

TEST_F(VoucherSlip, PayoutSlipRules)
{
    // errorsAdded is the number of errors the print itself has to raise. A case with errors
    // expects no output, so its present and absent lists stay empty.
    struct TCase {
        const char* name;
        std::function<void(VoucherSlip&)> arrange;
        std::function<void()> print;
        int errorsAdded;
        QStringList present, absent;
    };
    const TCase cases[] = {
        {"replenishment: one copy",
         [](VoucherSlip& f) { f.payout("POSDSR", "D1"); },
         [] { sdbp_PrintDisbursement("D1", "POSDSR"); }, 0,
         {"TILL REPLENISHMENT", "Recipient Signature:_________________", "Payee  : City Cleaners"},
         {"CASHIERS COPY", "Supervisor", "PAYOUT VALUES"}},
        {"CO 30 N: currency rows not read",
         [](VoucherSlip& f) {
             // The currency row is really stored, so the missing PAYOUT VALUES block comes from
             // the "N" switch and not from missing data.
             f.payout("POSDBP", "D2");
             f.ccyRow("POSDBP", "D2", "USD", 10);
         },
         [] { sdbp_PrintDisbursement("D2", "POSDBP"); }, 0, {"CASHIERS COPY", "RECEIPIENT COPY"}, {"PAYOUT VALUES"}},
        {"CO 30 Y without currency rows: no block",
         [](VoucherSlip& f) {
             xCOParm30 = "Y";
             f.payout("POSDBP", "D3");
         },
         [] { sdbp_PrintDisbursement("D3", "POSDBP"); }, 0, {"PAYOUT AMOUNT"}, {"PAYOUT VALUES"}},
        {"CO 30 Y: later row of a currency wins",
         [](VoucherSlip& f) {
             xCOParm30 = "Y";
             f.payout("POSDBP", "D4");
             // Rows of one currency are not added up: 3 followed by 4 has to print 4.00, not 7.00.
             f.ccyRow("POSDBP", "D4", "USD", 3);
             f.ccyRow("POSDBP", "D4", "USD", 4);
         },
         [] { sdbp_PrintDisbursement("D4", "POSDBP"); }, 0, {"PAYOUT VALUES :", "USD        4.00"},
         {"USD        3.00"}},
        {"refund under another ledger code is not found",
         [](VoucherSlip& f) { f.payout("DEBRFN", "R1", "CASH", "D1001"); },
         [] {
             sdrfDocNo = "R1";
             sdrfTxTp = "DEBRFN";
             sdrf_PrintRefund();
         },
         1, {}, {}},
        {"payout of another branch is not found",
         [](VoucherSlip& f) { f.row("POSPayOuts", {{"Branch", "B09"}, {"DocNo", "D5"}, {"TxTp", "POSDBP"}}); },
         [] { sdbp_PrintDisbursement("D5", "POSDBP"); }, 1, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before arrange, because arrange may set it to "Y" for its own case.
        xCOParm30 = "N";
        c.arrange(*this);
        const int errorsBefore = errors();
        const QString out = QString::fromLatin1(printed(c.print));
        EXPECT_EQ(errors() - errorsBefore, c.errorsAdded);
        // A document that is not found leaves no partial slip. Refunds share the disbursement's
        // message, so one text serves both cases.
        if (c.errorsAdded) {
            EXPECT_TRUE(out.isEmpty());
            EXPECT_TRUE(lastError().contains("No Disbursement Found for : ")) << lastError().toStdString();
            continue;
        }
        for (const QString& p : c.present)
            EXPECT_TRUE(out.contains(p)) << p.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(out.contains(a)) << a.toStdString();
    }
}

TEST_F(VoucherSlip, DispatcherRoadsPrintTheSlips)
{
    // jobs counts the slips sent to the printer, reports lists the report names run, and audits
    // lists the comments without their common prefix. jobText is looked for in the first job;
    // empty means no text is checked.
    struct TCase {
        const char* name;
        std::function<void(VoucherSlip&)> arrange;
        QString txTp, docNo;
        int jobs;
        QStringList reports, audits;
        QString jobText;
    };
    // The form's copies count differently by road: a slip form asking for 3 copies prints one job,
    // while a form with a report name asking for 2 gives two jobs and two audit rows.
    const TCase cases[] = {
        {"voucher with a slip form: once whatever the copies",
         [](VoucherSlip& f) {
             f.form("POSVCS", "VOUCHERSLIP", 3);
             f.voucher("V100", "G");
         },
         "POSVCS", "V100", 1, {}, {"Re-Print Voucher"}, "GIFT VOUCHER ISSUED"},
        {"currency voucher with a slip form",
         [](VoucherSlip& f) {
             f.form("POSVCS", "VOUCHERSLIP", 1);
             f.voucher("V101", "D", {{"CCYCode", "USD"}, {"CCYAmount", 20.0}});
         },
         "POSVCS", "V101", 1, {}, {"Re-Print Voucher"}, "[USD] 20.00"},
        {"voucher with a report form: the slip once per copy, no report",
         [](VoucherSlip& f) {
             f.form("POSVCS", "VOUCHERREP", 2, "U_VOUCHER");
             f.voucher("V102", "P");
         },
         "POSVCS", "V102", 2, {}, {"Re-Print Voucher", "Re-Print Voucher"}, "PENSION VOUCHER ISSUED"},
        {"payout with a SLIP code and a report name prints the slip",
         [](VoucherSlip& f) {
             f.form("POSDBP", "SLIPDBP", 1, "U_PAYOUT");
             f.payout("POSDBP", "P1");
         },
         "POSDBP", "P1", 1, {}, {"Print Till Disbursement"}, "DISBURSEMENT"},
        {"replenishment by report",
         [](VoucherSlip& f) {
             f.form("POSDSR", "PAYOUTREP", 1, "U_PAYOUT");
             f.payout("POSDSR", "P2");
         },
         "POSDSR", "P2", 0, {"TIL/PAYOUTREP"}, {"Print Till Replenishment"}, ""},
        {"debtor refund with a slip form",
         [](VoucherSlip& f) {
             f.form("DEBRFN", "CASHREFUND", 1);
             f.payout("DEBRFN", "R9", "DEBPAY", "D1001");
         },
         "DEBRFN", "R9", 1, {}, {"Re-Print Debtors Refund"}, "Mkhize Hardware"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Audit rows and form definitions would otherwise pile up: three cases define a form for
        // POSVCS, and the audit comparison below expects this case's rows alone.
        env.company->exec("DELETE FROM SYSPrintAudit");
        env.company->exec("DELETE FROM SYSDefForms");
        reports.clear();
        c.arrange(*this);
        setDocument(c.txTp, c.docNo);
        capture.Jobs.clear();
        const int errorsBefore = errors();
        EXPECT_TRUE(sdpc_PrintControl());
        EXPECT_EQ(errors(), errorsBefore) << lastError().toStdString();
        EXPECT_EQ(capture.Jobs.size(), c.jobs);
        EXPECT_EQ(reports, c.reports);
        QStringList expected;
        for (const QString& a : c.audits)
            expected << "[SysDocPrintControl] - " + a;
        EXPECT_EQ(auditRows(), expected);
        if (!c.jobText.isEmpty() && !capture.Jobs.isEmpty())
            EXPECT_TRUE(capture.Jobs[0].Data.contains(c.jobText.toLatin1()));
        // Whichever road was taken, the voucher work table must not be left behind after the
        // print.
        EXPECT_FALSE(workTableExists("PRTVOUCHERS"));
    }
}

// No payout row is stored here, so the condition has to come from the document's type and number
// together with the current company and branch.
TEST_F(VoucherSlip, PayoutAndRefundReportsGetTheirWhereText)
{
    struct TCase {
        const char* name;
        QString txTp, docNo, where;
    };
    // The refund's condition qualifies its columns with T0 and the disbursement's does not, so the
    // two texts cannot be swapped.
    const TCase cases[] = {
        {"disbursement", "POSDBP", "P7", " WHERE CO = '01' AND Branch = 'B01' AND TxTp = 'POSDBP' AND DocNo = 'P7'"},
        {"refund", "DEBRFN", "R7",
         " WHERE T0.CO = '01' AND T0.Branch = 'B01' AND T0.TxTp = 'DEBRFN' AND T0.DocNo = 'R7'"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        env.company->exec("DELETE FROM SYSDefForms");
        form(c.txTp, "REPFORM", 1, "U_PAYOUT");
        QStringList wheres;
        // srWhere01 is a global, so it is copied at the moment the report runs. The hook holds a
        // reference to the local list and is therefore removed before the list goes out of scope.
        onReport = [&] { wheres << srWhere01; };
        reports.clear();
        setDocument(c.txTp, c.docNo);
        capture.Jobs.clear();
        EXPECT_TRUE(sdpc_PrintControl());
        EXPECT_EQ(reports, QStringList{"TIL/REPFORM"});
        EXPECT_EQ(wheres, QStringList{c.where});
        EXPECT_TRUE(capture.Jobs.isEmpty());
        onReport = nullptr;
    }
}

TEST_F(VoucherSlip, AVoucherNotFoundByItsRoadPrintsNothing)
{
    // Covers both roads of a voucher: without a report name the slip form, with U_VOUCHER the
    // report form. Neither may leave a job, a report, an audit row or a work table.
    for (const QString& reportName : {QString(), QStringLiteral("U_VOUCHER")}) {
        SCOPED_TRACE(reportName.toStdString());
        env.company->exec("DELETE FROM SYSDefForms; DELETE FROM SYSForms");
        form("POSVCS", "VOUCHERFORM", 2, reportName);
        setDocument("POSVCS", "NOSUCH");
        capture.Jobs.clear();
        reports.clear();
        sdpc_PrintControl();
        EXPECT_TRUE(capture.Jobs.isEmpty());
        EXPECT_TRUE(reports.isEmpty());
        EXPECT_TRUE(auditRows().isEmpty());
        EXPECT_FALSE(workTableExists("PRTVOUCHERS"));
    }
}
