// The record classes of documents, debtor postings, vouchers and server
// triggers: how they render values, which refusal wins, and the defaults
// they fill while checking.
#include "RecordTestSupport.h"
#include "vtDebBalance.h"
#include "vtDebTxan.h"
#include "vtDocDetails.h"
#include "vtDocHeader.h"
#include "vtDocPayments.h"
#include "vtPOSVouchers.h"
#include "vtSvrTrig.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace qor;
using rectest::insertTable;
using rectest::insertValues;

namespace {

// Fills the record classes with field values, calls GenerateSQL and compares the refusal, the
// defaulted fields and the literals of the resulting INSERT with expected values. The fixture
// starts a session for each test, and most tests walk a table of cases whose lambdas fill one
// record that is reused throughout. The order is Prepare, then the fill, then GenerateSQL, and
// only then are zReturnSQL and the fields read; Prepare is what separates one case from the next.
// insertTable and insertValues take a statement apart, so a test can name a column instead of
// comparing the whole text.
class Records : public ::testing::Test {
protected:
    void SetUp() override { rectest::startSession(env); }
    void TearDown() override
    {
        // The session names are not members of the fixture and would outlast it. Clearing them
        // keeps the user and workstation of one test out of the next, also where a test has
        // switched the session.
        xUserCode.clear();
        xComputerName.clear();
    }
    // Gives the address of a connection held inside qData, not a copy, so the connection has to
    // outlive the records built on it. Those records are locals of the test bodies.
    TDBConnection* company() { return &qData->Corvane; }
    TestEnv env;
};

// ------------------------------------------------------------------ rendering

TEST_F(Records, HeaderRendersEveryValueAsAQuotedLiteral)
{
    // Each case changes at most one field and looks at one column. For zWH the text ab'cdef has
    // seven characters: the cut leaves the five characters ab'cd, and doubling the quote then
    // gives 'ab''cd'. If the quote were doubled first, the same cut would leave ab''c and lose the
    // d.
    const struct {
        const char* what;
        std::function<void(TDocHeader&)> fill;
        const char* column;
        QString literal;
    } cases[] = {
        {"a quote is doubled", [](TDocHeader& h) { h.zName = "O'Neil"; }, "Name", "'O''Neil'"},
        {"an amount keeps its point", [](TDocHeader& h) { h.zTotalIncl = 1234.5; }, "TotalIncl", "'1234.5'"},
        {"a tiny amount in exponent form", [](TDocHeader& h) { h.zDocDiscount = 0.00005; }, "DocDiscount", "'5E-5'"},
        {"a long name is cut to 50", [](TDocHeader& h) { h.zName = QString(60, 'N'); }, "Name",
         "'" + QString(50, 'N') + "'"},
        {"the cut counts characters before quoting", [](TDocHeader& h) { h.zWH = "ab'cdef"; }, "WH", "'ab''cd'"},
        {"an integer is quoted", [](TDocHeader& h) { h.zAP = -3; }, "AP", "'-3'"},
        {"uncut texts are written whole", [](TDocHeader& h) { h.zCashierID = QString(40, 'C'); }, "CashierID",
         "'" + QString(40, 'C') + "'"},
        {"foreign-currency flag left blank", [](TDocHeader&) {}, "CCYSale", "''"},
        {"export flag defaults to N", [](TDocHeader&) {}, "ExportDoc", "'N'"},
        {"version defaults to 0.0.0.0", [](TDocHeader&) {}, "Version", "'0.0.0.0'"},
        {"untouched amount", [](TDocHeader&) {}, "Wallets", "'0'"},
    };
    TDocHeader h(company());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The header is shared by all cases, so without this reset the name or amount of one case
        // would still be there when a later case expects a default.
        h.Prepare();
        // Company and branch are mandatory: without them GenerateSQL answers with refusal 1 or 2
        // and the case has no statement to inspect. They are set before the fill, so a case could
        // still replace them.
        h.zCO = "01";
        h.zBranch = "01";
        c.fill(h);
        ASSERT_EQ(h.GenerateSQL(), "0");
        const auto values = insertValues(h.zReturnSQL);
        // The count is asserted before the lookup, because value() answers an absent column with
        // an empty string, which would hide that the statement was read wrongly. The number has to
        // follow the header's column list, here and in the column test below.
        ASSERT_EQ(values.size(), 134) << h.zReturnSQL.toStdString();
        EXPECT_EQ(values.value(c.column), c.literal);
        EXPECT_EQ(insertTable(h.zReturnSQL), "DOCHeader");
    }
}

TEST_F(Records, EachClassWritesItsColumnsInOrderToItsTable)
{
    TDocHeader h(company());
    TDocDetails d;
    TDocPayments p;
    TDebBalance b;
    TDebTxan x(company());
    TPOSVouchers v;
    TSvrTrig t(company());
    // Each lambda fills the fields its class insists on, mostly with a plain X, since only the
    // shape of the statement matters here. The extra header, line and tender rows show that
    // zDocTable changes the target table and leaves the column count and the first and last column
    // as they are.
    const struct {
        const char* what;
        std::function<QString()> build;
        const char* table;
        int columns;
        const char* first;
        const char* last;
    } cases[] = {
        {"header", [&] { h.Prepare(); h.zCO = h.zBranch = "01"; h.GenerateSQL(); return h.zReturnSQL; }, "DOCHeader",
         134, "CO", "EMail"},
        {"header, order", [&] { h.Prepare(); h.zCO = h.zBranch = "01"; h.zDocTable = "ORD"; h.GenerateSQL();
             return h.zReturnSQL; }, "ORDHeader", 134, "CO", "EMail"},
        {"header, temporary", [&] { h.Prepare(); h.zCO = h.zBranch = "01"; h.zDocTable = "TMP"; h.GenerateSQL();
             return h.zReturnSQL; }, "TempHeader", 134, "CO", "EMail"},
        {"header, parked", [&] { h.Prepare(); h.zCO = h.zBranch = "01"; h.zDocTable = "PRK"; h.GenerateSQL();
             return h.zReturnSQL; }, "POSParkHeader", 134, "CO", "EMail"},
        {"line", [&] { d.Prepare(); d.zCO = d.zBranch = d.zTxTp = d.zDocNo = d.zAccount = "X"; d.GenerateSQL();
             return d.zReturnSQL; }, "DOCDetails", 135, "CO", "POReqQty"},
        {"line, lay-by", [&] { d.Prepare(); d.zCO = d.zBranch = d.zTxTp = d.zDocNo = d.zAccount = "X";
             d.zDocTable = "PLB"; d.GenerateSQL(); return d.zReturnSQL; }, "POSLBDetail", 135, "CO", "POReqQty"},
        {"tender", [&] { p.Prepare(); p.zCO = p.zBranch = p.zTxTp = p.zTillNo = p.zDocNo = p.zPayCode = "X";
             p.zAmount = 1; p.GenerateSQL(); return p.zReturnSQL; }, "DOCPayments", 63, "CO", "BPNumber"},
        {"tender, temporary", [&] { p.Prepare(); p.zCO = p.zBranch = p.zTxTp = p.zTillNo = p.zDocNo = p.zPayCode = "X";
             p.zAmount = 1; p.zDocTable = "TMP"; p.GenerateSQL(); return p.zReturnSQL; }, "TempPayments", 63, "CO",
         "BPNumber"},
        {"balance", [&] { b.Prepare(); b.zCO = b.zBranch = b.zAccount = "X"; b.zAP = 1; b.GenerateSQL();
             return b.zReturnSQL; }, "DEBBalance", 26, "CO", "DTOMacID"},
        {"debtor transaction", [&] { x.Prepare();
             x.zCO = x.zBranch = x.zAccount = x.zTranDate = x.zTxTp = x.zDrCr = "X";
             x.zAP = 1; x.zAmount = 1; x.GenerateSQL(); return x.zReturnSQL; }, "DEBTxan", 57, "CO", "GLSubAccNo"},
        {"voucher", [&] { v.Prepare(); v.zCO = v.zVoucherBranch = v.zVoucherNo = v.zVoucherType = v.zDateCreated =
             v.zVoucherTxTp = v.zDTODate = v.zDTOTime = v.zDTOUser = v.zDTOMacID = "X"; v.zAmount = 1; v.GenerateSQL();
             return v.zReturnSQL; }, "POSVouchers", 56, "CO", "CCYAmount"},
        {"trigger", [&] { t.Prepare(); t.zCO = t.zBranch = t.zTxTp = "X"; t.GenerateSQL(); return t.zReturnSQL; },
         "SVRTrig", 27, "Status", "APIResponse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambdas drop the result code of GenerateSQL. A refused record therefore shows up
        // only as a statement whose table and columns do not match, and the text printed by the
        // next check helps to tell the two apart.
        const QString sql = c.build();
        EXPECT_EQ(insertTable(sql), c.table) << sql.toStdString();
        // Takes the text between the first opening bracket and the VALUES part. In INSERT INTO
        // SYSAUDIT ( CO, OldValue ) VALUES ( the first marker is at 20 and the second at 35, so
        // the cut starts at 23 and runs for 35 - 20 - 3 = 12 characters, which is exactly CO,
        // OldValue.
        const QString columns = sql.mid(sql.indexOf(" ( ") + 3, sql.indexOf(" ) VALUES ( ") - sql.indexOf(" ( ") - 3);
        // Column names are separated by a comma and a blank; splitting at the comma alone would
        // leave a blank in front of every name but the first.
        const QStringList names = columns.split(", ");
        EXPECT_EQ(names.size(), c.columns);
        EXPECT_EQ(names.value(0), c.first);
        EXPECT_EQ(names.value(names.size() - 1), c.last);
        EXPECT_EQ(insertValues(sql).size(), c.columns) << "every column has one literal";
    }
}

// An amount that is not a finite number never reaches a statement: the
// class refuses it with code 90, naming the column.
TEST_F(Records, EveryClassRefusesAnAmountThatIsNotANumber)
{
    // NaN compares unequal to zero, so a check for a zero amount does not catch it, and infinity
    // passes such a check too. Both kinds are used, infinity with either sign, to show that the
    // refusal does not depend on one of them.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TDocHeader h(company());
    TDocDetails d;
    TDocPayments p;
    TDebBalance b;
    TDebTxan x(company());
    TPOSVouchers v;
    // The mandatory fields are filled in each case, so the bad number is the one thing left to
    // refuse. In the balance case it sits in a bucket that has no other check, which shows that
    // the test for finite numbers is not limited to the main amount.
    const struct {
        const char* what;
        std::function<QString(QString&)> build;   // result code; the statement left in the argument
        const char* refusal;
    } cases[] = {
        {"header", [&](QString& sql) { h.Prepare(); h.zCO = h.zBranch = "01"; h.zTotalIncl = nan;
             const QString r = h.GenerateSQL(); sql = h.zReturnSQL; return r; }, "90 - TotalIncl is not a number"},
        {"line", [&](QString& sql) { d.Prepare(); d.zCO = d.zBranch = d.zTxTp = d.zDocNo = d.zAccount = "X";
             d.zQuantity = -inf; const QString r = d.GenerateSQL(); sql = d.zReturnSQL; return r; },
         "90 - Quantity is not a number"},
        {"tender", [&](QString& sql) { p.Prepare(); p.zCO = p.zBranch = p.zTxTp = p.zTillNo = p.zDocNo = p.zPayCode = "X";
             p.zAmount = inf; const QString r = p.GenerateSQL(); sql = p.zReturnSQL; return r; },
         "90 - Amount is not a number"},
        {"balance", [&](QString& sql) { b.Prepare(); b.zCO = b.zBranch = b.zAccount = "X"; b.zAP = 1; b.zDCurr = nan;
             const QString r = b.GenerateSQL(); sql = b.zReturnSQL; return r; }, "90 - DCurr is not a number"},
        {"debtor transaction", [&](QString& sql) { x.Prepare();
             x.zCO = x.zBranch = x.zAccount = x.zTranDate = x.zTxTp = x.zDrCr = "X";
             x.zAP = 1; x.zAmount = nan; const QString r = x.GenerateSQL(); sql = x.zReturnSQL; return r; },
         "90 - Amount is not a number"},
        {"voucher", [&](QString& sql) { v.Prepare(); v.zCO = v.zVoucherBranch = v.zVoucherNo = v.zVoucherType =
             v.zDateCreated = v.zVoucherTxTp = v.zDTODate = v.zDTOTime = v.zDTOUser = v.zDTOMacID = "X";
             v.zAmount = nan; const QString r = v.GenerateSQL(); sql = v.zReturnSQL; return r; },
         "90 - Amount is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting text makes the emptiness check below mean something: it passes only if the
        // lambda has replaced it with an empty zReturnSQL.
        QString sql = QStringLiteral("stale");
        // The build has to run before sql is examined, because the lambda hands back the refusal
        // as its result and the statement through the argument.
        EXPECT_EQ(c.build(sql), c.refusal);
        EXPECT_TRUE(sql.isEmpty()) << sql.toStdString();
    }
}

// ------------------------------------------------------------------ header

TEST_F(Records, HeaderChecksStopAtTheFirstFailure)
{
    // The checks run in the order company, branch, table blank, table unknown, and the first
    // failure ends them. With company 01, no branch and table XYZ both 2 and 4 apply, and 2 is
    // reported. Table codes are compared with regard to case, so doc is as unknown as XYZ.
    const struct {
        const char* what;
        std::function<void(TDocHeader&)> fill;
        const char* result;
    } cases[] = {
        {"untouched: only the company", [](TDocHeader&) {}, "1 - Company Code is Blank"},
        {"blanks and control characters are blank", [](TDocHeader& h) { h.zCO = " \t"; },
         "1 - Company Code is Blank"},
        {"company only", [](TDocHeader& h) { h.zCO = "01"; }, "2 - Branch Code is Blank"},
        {"no table", [](TDocHeader& h) { h.zCO = h.zBranch = "01"; h.zDocTable = ""; },
         "3 - Document Table Code is Blank"},
        {"table code in lower case", [](TDocHeader& h) { h.zCO = h.zBranch = "01"; h.zDocTable = "doc"; },
         "4 - Document Table Code is Invalid"},
        {"unknown table code", [](TDocHeader& h) { h.zCO = h.zBranch = "01"; h.zDocTable = "XYZ"; },
         "4 - Document Table Code is Invalid"},
        {"blank branch wins over a bad table", [](TDocHeader& h) { h.zCO = "01"; h.zDocTable = "XYZ"; },
         "2 - Branch Code is Blank"},
    };
    TDocHeader h(company());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.Prepare();
        // Set after Prepare, which empties the statement. The text stands for the result of an
        // earlier call and must still be there after the refusal.
        h.zReturnSQL = "earlier";
        c.fill(h);
        EXPECT_EQ(h.GenerateSQL(), c.result);
        // The returned text is made of the two fields, for example 2 and Branch Code is Blank
        // joined by a dash, so a caller may use either form.
        EXPECT_EQ(h.zErrorCode + " - " + h.zErrorMessage, c.result);
        EXPECT_EQ(h.zReturnSQL, "earlier") << "a refusal leaves the statement as it was";
    }
}

TEST_F(Records, PrepareStartsAHeaderWithNothingOfTheLastOne)
{
    TDocHeader h(company());
    h.Prepare();
    h.zCO = h.zBranch = "01";
    h.zName = "First";
    h.zTotalIncl = 99;
    h.zAP = 5;
    // These three are switches and defaults rather than plain data: Prepare has to bring them back
    // to their own starting values, not to blank.
    h.zCheckDups = "N";
    h.zDocTable = "ORD";
    h.zVersion = "9.9";
    // A statement must really have been produced here, otherwise the check that Prepare empties
    // zReturnSQL would hold without Prepare doing anything.
    ASSERT_EQ(h.GenerateSQL(), "0");
    h.Prepare();
    EXPECT_EQ(h.zReturnSQL, "");
    EXPECT_EQ(h.zCheckDups, "Y");
    EXPECT_EQ(h.zDocTable, "DOC");
    // Only the mandatory fields are given this time, so whatever else appears in the second
    // statement is either a default or a leftover of the first header.
    h.zCO = h.zBranch = "02";
    ASSERT_EQ(h.GenerateSQL(), "0");
    const auto v = insertValues(h.zReturnSQL);
    EXPECT_EQ(v["Name"], "''");
    EXPECT_EQ(v["TotalIncl"], "'0'");
    EXPECT_EQ(v["AP"], "'0'");
    EXPECT_EQ(v["Version"], "'0.0.0.0'");
}

// ------------------------------------------------------------------ lines

TEST_F(Records, LineChecksStopAtTheFirstFailure)
{
    // Fills the five mandatory fields so that a case can blank a single one and be sure that its
    // refusal comes from that field. Quantity and value stay at zero, which a line accepts.
    const auto full = [](TDocDetails& d) {
        d.zCO = "01";
        d.zBranch = "01";
        d.zTxTp = "INV";
        d.zDocNo = "1001";
        d.zAccount = "ACC1";
    };
    // The blank table is checked ahead of the company although its code is 3, while an unknown
    // table is checked after the account. Code 3 also stands for a blank TxTp, so the code alone
    // does not identify the failure; the message is needed as well.
    const struct {
        const char* what;
        std::function<void(TDocDetails&)> fill;
        const char* result;
    } cases[] = {
        {"blank table wins over blank company", [](TDocDetails& d) { d.zDocTable = ""; },
         "3 - [vtDocDetails]-Document Table Code is Blank"},
        {"untouched", [](TDocDetails&) {}, "1 - [vtDocDetails]-Company Code is Blank"},
        {"no branch", [&](TDocDetails& d) { full(d); d.zBranch = ""; }, "2 - [vtDocDetails]-Branch Code is Blank"},
        {"no type", [&](TDocDetails& d) { full(d); d.zTxTp = " "; }, "3 - [vtDocDetails]-TxTp is Blank"},
        {"no number", [&](TDocDetails& d) { full(d); d.zDocNo = ""; },
         "4 - [vtDocDetails]-Document Number is Blank"},
        {"no account", [&](TDocDetails& d) { full(d); d.zAccount = ""; }, "5 - [vtDocDetails]-Account is Blank"},
        {"unknown table", [&](TDocDetails& d) { full(d); d.zDocTable = "XYZ"; },
         "6 - [vtDocDetails]-Document Table Code is Invalid"},
        {"zero quantity and value accepted", [&](TDocDetails& d) { full(d); }, "0"},
    };
    TDocDetails d;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Prepare must also restore the table code. The first case blanks it, and as that check
        // comes first, every later case would otherwise end with the same refusal.
        d.Prepare();
        c.fill(d);
        EXPECT_EQ(d.GenerateSQL(), c.result);
    }
}

TEST_F(Records, LineTextsAreCutToTheirColumnsExceptTheNotes)
{
    TDocDetails d;
    d.Prepare();
    d.zCO = "01";
    d.zBranch = "01";
    d.zTxTp = "INV";
    d.zAccount = "ACC1";
    // The three long texts show the limits: 30 characters are cut to 25, 20 are cut to 15, and the
    // 300 of the notes are written whole. An overlong document number is thus shortened without a
    // refusal.
    d.zStockCode = QString(30, 'S');
    d.zDocNo = QString(20, '9');
    d.zLineNotes = QString(300, 'L');
    d.zVATRate = 15;
    ASSERT_EQ(d.GenerateSQL(), "0");
    const auto v = insertValues(d.zReturnSQL);
    EXPECT_EQ(v["StockCode"], "'" + QString(25, 'S') + "'");
    EXPECT_EQ(v["DocNo"], "'" + QString(15, '9') + "'");
    EXPECT_EQ(v["LineNotes"], "'" + QString(300, 'L') + "'");
    EXPECT_EQ(v["DispatchItem"], "'N'");
    EXPECT_EQ(v["VATRate"], "'15'");
}

// ------------------------------------------------------------------ tenders

TEST_F(Records, TenderChecksReportTheLastFailureAndFillTheDate)
{
    // Gives a tender that passes all checks. The amount must not be zero, but its sign is free, as
    // the refund case shows with -25.5.
    const auto full = [](TDocPayments& p) {
        p.zCO = p.zBranch = "01";
        p.zTxTp = "INV";
        p.zTillNo = "T1";
        p.zDocNo = "1001";
        p.zPayCode = "CA";
        p.zAmount = 10;
    };
    // Here all checks run and a later failure replaces an earlier one. An untouched tender fails
    // from the company on and ends with 7. The unknown table has the highest code, 8, yet is
    // checked before the amount: with table ORD and amount 0 the answer is 7. The codes do not
    // give the order of the checks.
    const struct {
        const char* what;
        std::function<void(TDocPayments&)> fill;
        const char* result;
    } cases[] = {
        {"zero amount wins over blank company", [](TDocPayments&) {}, "7 - The Transaction Amount is Zero"},
        {"blank pay code wins over blank company", [](TDocPayments& p) { p.zAmount = 1; },
         "6 - Payment Code is Blank"},
        {"no till", [&](TDocPayments& p) { full(p); p.zTillNo = ""; }, "4 - Till Number is Blank"},
        {"a refund tender", [&](TDocPayments& p) { full(p); p.zAmount = -25.5; }, "0"},
        {"unknown table", [&](TDocPayments& p) { full(p); p.zDocTable = "ORD"; }, "8 - Document Table Code is Invalid"},
        {"unknown table, later failure wins", [&](TDocPayments& p) { full(p); p.zDocTable = "ORD"; p.zAmount = 0; },
         "7 - The Transaction Amount is Zero"},
    };
    TDocPayments p;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        p.Prepare();
        c.fill(p);
        EXPECT_EQ(p.GenerateSQL(), c.result);
        // The date is filled even when the tender is refused, so a caller that corrects the record
        // and tries again finds it already set and, being a given date by then, it is kept.
        EXPECT_EQ(p.zTranDate, rectest::kBusinessDate) << "the business date, also on a refusal";
    }

    // A given date is kept; the verification code column is always empty.
    p.Prepare();
    full(p);
    p.zTranDate = "2024/01/02";
    p.zCardNo = "4111";
    ASSERT_EQ(p.GenerateSQL(), "0");
    const auto v = insertValues(p.zReturnSQL);
    EXPECT_EQ(v["TranDate"], "'2024/01/02'");
    EXPECT_EQ(v["CardCVC"], "''");
    EXPECT_EQ(v["Amount"], "'10'");
}

// ------------------------------------------------------------------ debtor balance and transaction

TEST_F(Records, BalanceChecksReportTheLastFailureAndStampTheRow)
{
    // The first pair is what the session holds, the second what the row must be stamped with.
    // Blank names are replaced by fixed texts. The workstation name of 30 characters is cut to 20,
    // and the cut is made in the field itself, not just in the literal.
    const struct {
        const char* what;
        const char *user, *computer;
        const char *stampUser, *stampMac;
    } sessions[] = {
        {"logged in", "DEMO", "REC-PC", "DEMO", "REC-PC"},
        {"nobody logged in", "", "", "SYSTEM", "0000000000"},
        {"long workstation name", "DEMO", "A-WORKSTATION-NAME-OF-30-CHARS", "DEMO", "A-WORKSTATION-NAME-O"},
    };
    TDebBalance b;
    for (const auto& s : sessions) {
        SCOPED_TRACE(s.what);
        // The session is switched before the record is used, because the stamp takes the names
        // that are current at that time.
        testSwitchSession({.user = s.user, .computer = s.computer});
        b.Prepare();
        b.zCO = b.zBranch = "01";
        // Account and period are both missing, which gives failures 3 and 4, and the later one is
        // reported. The fields below are filled all the same.
        EXPECT_EQ(b.GenerateSQL(), "4 - Accounting Period is Blank") << "the period wins over the account";
        EXPECT_EQ(b.zDebtorType, "D");
        EXPECT_EQ(b.zDTODate, rectest::kBusinessDate);
        // The time comes from the clock, so only its length can be checked: hours, minutes and
        // seconds with two separators make 8 characters.
        EXPECT_EQ(b.zDTOTime.size(), 8);
        EXPECT_EQ(b.zDTOUser, s.stampUser);
        EXPECT_EQ(b.zDTOMacID, s.stampMac);
    }
    b.Prepare();
    b.zCO = "01";
    b.zAP = 3;
    EXPECT_EQ(b.GenerateSQL(), "3 - Debtors Account Number is Blank");
    // The record is corrected and tried again without Prepare. The answer must change from 3 to 2,
    // which shows that a new call does not hold on to the failure of the one before.
    b.zAccount = "ACC1";
    b.zBranch = "";
    EXPECT_EQ(b.GenerateSQL(), "2 - Branch Code is Blank");

    // Given values are kept; negative buckets (a credit note) are not checked.
    b.Prepare();
    b.zCO = b.zBranch = "01";
    b.zAccount = "ACC1";
    b.zAP = 3;
    b.zDebtorType = "C";
    b.zDTOUser = "CLERK";
    // A time with milliseconds has 12 characters; the literal keeps the first 8, which drops the
    // fraction.
    b.zDTOTime = "10:11:12.345";
    b.zDCurr = -40;
    ASSERT_EQ(b.GenerateSQL(), "0");
    const auto v = insertValues(b.zReturnSQL);
    EXPECT_EQ(v["DebtorType"], "'C'");
    EXPECT_EQ(v["DTOUser"], "'CLERK'");
    EXPECT_EQ(v["DTOTime"], "'10:11:12'");
    EXPECT_EQ(v["DCurr"], "'-40'");
    // The balance is keyed by company, branch, account and period. A second write for the same key
    // updates the existing row instead of failing on the duplicate.
    EXPECT_TRUE(b.zReturnSQL.contains(" ON CONFLICT (CO, Branch, Account, AP) DO UPDATE SET "));
}

TEST_F(Records, DebtorTransactionChecksAndDefaults)
{
    // Leaves out the posting date and the stamp on purpose: GenerateSQL has to supply them, and
    // the loop checks that after every case.
    const auto full = [](TDebTxan& x) {
        x.zCO = x.zBranch = "01";
        x.zAccount = "ACC1";
        x.zTranDate = "2024/05/16";
        x.zAP = 5;
        x.zTxTp = "INV";
        x.zDrCr = "D";
        x.zAmount = 100;
    };
    // A zero amount is refused while zForceZeroPost is N, the value set by Prepare. Both Y and a
    // blank let it pass, so blanking the switch is not the same as leaving it alone. With account
    // and type both missing, 6 replaces 3.
    const struct {
        const char* what;
        std::function<void(TDebTxan&)> fill;
        const char* result;
    } cases[] = {
        {"untouched: the last check wins", [](TDebTxan&) {}, "8 - Debit/Credit Indicator is Blank"},
        {"zero amount refused", [&](TDebTxan& x) { full(x); x.zAmount = 0; }, "7 - The Transaction Amount is Zero"},
        {"zero amount forced", [&](TDebTxan& x) { full(x); x.zAmount = 0; x.zForceZeroPost = "Y"; }, "0"},
        {"zero amount, switch blank", [&](TDebTxan& x) { full(x); x.zAmount = 0; x.zForceZeroPost = ""; }, "0"},
        {"no period", [&](TDebTxan& x) { full(x); x.zAP = 0; }, "5 - Accounting Period is Blank"},
        {"no date", [&](TDebTxan& x) { full(x); x.zTranDate = ""; }, "4 - Transaction Date is Blank"},
        {"no account, no type", [&](TDebTxan& x) { full(x); x.zAccount = x.zTxTp = ""; },
         "6 - Transaction Type is Blank"},
    };
    TDebTxan x(company());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        x.Prepare();
        EXPECT_EQ(x.zForceZeroPost, "N");
        EXPECT_EQ(x.zPreviousPost, "N");
        c.fill(x);
        EXPECT_EQ(x.GenerateSQL(), c.result);
        // The posting date follows the transaction date whatever that is. In the case without a
        // date both end up empty, so the comparison also holds on a refusal.
        EXPECT_EQ(x.zPostingDate, x.zTranDate);
        EXPECT_EQ(x.zDTODate, rectest::kBusinessDate);
        EXPECT_EQ(x.zDTOUser, "DEMO");
        EXPECT_EQ(x.zDTOMacID, "REC-PC");
    }
    x.Prepare();
    full(x);
    // Differs from the transaction date set by full, so the literal shows that a given posting
    // date is kept and not overwritten by the default.
    x.zPostingDate = "2024/05/31";
    x.zDCURR = 100;
    ASSERT_EQ(x.GenerateSQL(), "0");
    const auto v = insertValues(x.zReturnSQL);
    EXPECT_EQ(v["PostingDate"], "'2024/05/31'");
    EXPECT_EQ(v["DCurr"], "'100'");
    // Columns are looked up with regard to case, and this one is spelled differently from the
    // field zPreviousPost, as DCurr is from zDCURR above. A key in the field's spelling would find
    // nothing.
    EXPECT_EQ(v["Previouspost"], "'N'");
}

// ------------------------------------------------------------------ vouchers

TEST_F(Records, VoucherChecksReportTheLastFailureAndFillStatusAndType)
{
    // Unlike the balance and the debtor transaction, a voucher does not take its stamp from the
    // session. Date, time, user and workstation are mandatory and the caller has to give them.
    const auto full = [](TPOSVouchers& v) {
        v.zCO = v.zVoucherBranch = "01";
        v.zVoucherNo = "V0001";
        v.zVoucherType = "G";
        v.zDateCreated = "2024/05/17";
        v.zAmount = 50;
        v.zVoucherTxTp = "POSVCS";
        v.zDTODate = "2024/05/17";
        v.zDTOTime = "10:00:00";
        v.zDTOUser = "DEMO";
        v.zDTOMacID = "REC-PC";
    };
    // The last failure is kept: a zero value alone gives 6, and together with a blank time it
    // gives 9. An untouched voucher fails up to the workstation and ends with 11.
    const struct {
        const char* what;
        std::function<void(TPOSVouchers&)> fill;
        const char* result;
    } cases[] = {
        {"zero value", [&](TPOSVouchers& v) { full(v); v.zAmount = 0; }, "6 - Voucher Amoount is ZERO"},
        {"zero value, later failure wins", [&](TPOSVouchers& v) { full(v); v.zAmount = 0; v.zDTOTime = ""; },
         "9 - TimeStamp : Time is Blank"},
        {"no workstation", [&](TPOSVouchers& v) { full(v); v.zDTOMacID = ""; }, "11 - TimeStamp : MacAddress is Blank"},
        {"untouched", [](TPOSVouchers&) {}, "11 - TimeStamp : MacAddress is Blank"},
        {"no transaction type", [&](TPOSVouchers& v) { full(v); v.zVoucherTxTp = ""; },
         "7 - Voucher Txan Type is Blank"},
    };
    TPOSVouchers v;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        v.Prepare();
        c.fill(v);
        EXPECT_EQ(v.GenerateSQL(), c.result);
        EXPECT_EQ(v.zStatus, "U");
        // The document type is copied from the voucher's transaction type, also when that is blank
        // and the voucher is refused for it.
        EXPECT_EQ(v.zDocTxTp, v.zVoucherTxTp);
        // The label is compared as a std::string, since comparing two character pointers would
        // compare addresses. Only the untouched case gives no date.
        EXPECT_EQ(v.zDTODate, c.what == std::string("untouched") ? "" : "2024/05/17") << "the stamp is not defaulted";
    }
    v.Prepare();
    full(v);
    v.zVoucherNo = QString(25, '7');
    // Status and document type have defaults, U and the voucher's own type. Other values are given
    // here to show that the defaults fill blanks only.
    v.zStatus = "R";
    v.zDocTxTp = "INV";
    ASSERT_EQ(v.GenerateSQL(), "0");
    const auto row = insertValues(v.zReturnSQL);
    EXPECT_EQ(row["VoucherNo"], "'" + QString(20, '7') + "'");
    EXPECT_EQ(row["Status"], "'R'");
    EXPECT_EQ(row["DocTxTp"], "'INV'");
}

// ------------------------------------------------------------------ triggers

TEST_F(Records, TriggerChecksAndCreationStamp)
{
    // The branch is mandatory in one-branch mode. An untouched trigger lacks company, branch and
    // type, and the last of these, 3, is reported.
    const struct {
        const char* what;
        std::function<void(TSvrTrig&)> fill;
        const char* result;
    } cases[] = {
        {"one branch, none given", [](TSvrTrig& t) { t.zCO = "01"; t.zTxTp = "POSVCS"; }, "2 - Branch Code is Blank"},
        {"untouched", [](TSvrTrig&) {}, "3 - Transaction Type is Blank"},
        {"one branch", [](TSvrTrig& t) { t.zCO = t.zBranch = "01"; t.zTxTp = "POSVCS"; t.zExcludeBranch = "01"; },
         "0"},
    };
    TSvrTrig t(company());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.Prepare();
        c.fill(t);
        EXPECT_EQ(t.GenerateSQL(), c.result);
        EXPECT_EQ(t.zExcludeBranch, "") << "one-branch mode clears the exclusion";
        EXPECT_EQ(t.zCreateDate, rectest::kBusinessDate);
        EXPECT_EQ(t.zCreateUser, "DEMO");
        EXPECT_EQ(t.zCreateMacID, "REC-PC");
    }
    // Reads the statement left by the last case of the loop, so the accepted case has to stay at
    // the end of the table; after a refused one there would be no row to look at.
    const auto row = insertValues(t.zReturnSQL);
    EXPECT_EQ(row["Status"], "'0'");
    EXPECT_EQ(row["Branch"], "'01'");
    EXPECT_EQ(row["RetryCnt"], "'0'");

    // Nobody logged in: the fixed texts. The priority changes nothing.
    testSwitchSession({.user = QString(), .computer = QString()});
    const QString before = t.zReturnSQL;
    t.Prepare();
    EXPECT_EQ(t.zPriority, 9);
    t.zCO = t.zBranch = "01";
    t.zTxTp = "POSVCS";
    t.zCreateTime = "10:00:00";
    t.zPriority = 1;
    ASSERT_EQ(t.GenerateSQL(), "0");
    // The fixed texts for a missing session differ from those of the balance row, which uses
    // SYSTEM and ten zeros.
    EXPECT_EQ(t.zCreateUser, "GSMUSER");
    EXPECT_EQ(t.zCreateMacID, "00-00-00-00");
    EXPECT_FALSE(t.zReturnSQL.contains("Priority"));
}

TEST_F(Records, AllBranchTriggerWritesOneRowPerTradingBranch)
{
    // Two of the five rows qualify for company 01. Branch 00 trades but has category H, 03 does
    // not trade, and 05 belongs to company 02, which leaves 01 and 02.
    env.company->exec("INSERT INTO SYSBranch (CO, Branch, TradingBranch, BranchCategory) VALUES "
                      "('01', '00', 'Y', 'H'), ('01', '01', 'Y', 'B'), ('01', '02', 'Y', 'B'), "
                      "('01', '03', 'N', 'B'), ('02', '05', 'Y', 'B')");
    // The exclusion is compared as a whole text: 02 removes that branch, while 2 matches neither
    // 01 nor 02 and both rows are written.
    const struct {
        const char* what;
        const char* exclude;
        QStringList branches;
    } cases[] = {
        {"second trading branch left out", "02", {"'01'"}},
        {"nothing left out", "", {"'01'", "'02'"}},
        {"the exclusion is exact", "2", {"'01'", "'02'"}},
    };
    TSvrTrig t(company());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.Prepare();
        t.zCO = "01";
        t.zTxTp = "POSVCA";
        t.zAllBranches = "Y";
        t.zExcludeBranch = c.exclude;
        ASSERT_EQ(t.GenerateSQL(), "0") << "a blank branch passes in all-branch mode";
        // Splitting at the terminator leaves one empty part after the last statement. Two branches
        // give two statements and three parts, hence the size plus one. The size is asserted
        // because the loop below indexes the parts by the expected branches.
        const QStringList parts = t.zReturnSQL.split(" ;");
        ASSERT_EQ(parts.size(), c.branches.size() + 1) << t.zReturnSQL.toStdString();
        EXPECT_EQ(parts.last(), "") << "each statement is followed by \" ;\"";
        for (int i = 0; i < c.branches.size(); ++i)
            EXPECT_EQ(insertValues(parts[i])["Branch"], c.branches[i]);
    }

    // No branch qualifies: accepted, nothing to write.
    t.Prepare();
    // This company has no branch rows at all, so the read succeeds with an empty result, which is
    // different from the failed read below.
    t.zCO = "09";
    t.zTxTp = "POSVCA";
    t.zAllBranches = "Y";
    EXPECT_EQ(t.GenerateSQL(), "0");
    EXPECT_EQ(t.zReturnSQL, "");

    // A failed branch read is refused with the server's text.
    env.company->exec("ALTER TABLE SYSBranch RENAME COLUMN TradingBranch TO TradingFlag");
    t.Prepare();
    t.zCO = "01";
    t.zTxTp = "POSVCA";
    t.zAllBranches = "Y";
    const QString result = t.GenerateSQL();
    EXPECT_TRUE(result.startsWith("9 - SQL Error on Table: SYSBranch:-\r")) << result.toStdString();
    // The column name is expected in lower case, as the server's message has it, so the refusal
    // must carry that message and not just the fixed opening.
    EXPECT_TRUE(result.contains("tradingbranch")) << result.toStdString();
    EXPECT_EQ(t.zReturnSQL, "");
}

} // namespace
