// The record classes against the company database: a whole sale written in
// one batch, refusals and duplicates that leave nothing behind, two sessions
// posting one balance at once, and every class's statement against the
// schema of every table it writes.
#include "LockWait.h"
#include "RecordTestSupport.h"
#include "vtDebBalance.h"
#include "vtDebTxan.h"
#include "vtDocDetails.h"
#include "vtDocHeader.h"
#include "vtDocPayments.h"
#include "vtPOSVouchers.h"
#include "vtSvrTrig.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <atomic>
#include <thread>

using namespace qor;

namespace {

// Builds SQL statements with the record classes, runs them as one batch through qData and checks
// the stored rows over the separate env.company connection. A record is prepared, filled and asked
// for its statement; GenerateSQL answers "0" and leaves the text in zReturnSQL, or answers a code
// with a message. The accepted texts collect in a batch shared by the whole program, so a test
// clears it with sg_ClearSQL before it builds one and then runs it with qor_ExecSQL. The
// concurrency test leaves that batch out and sends the texts over two connections of its own.
class Posting : public ::testing::Test {
protected:
    void SetUp() override
    {
        rectest::startSession(env);
        // Four branches that separate the cases of a trigger for all branches: 01 and 02 trade and
        // have category B, 00 trades but has category H, and 03 does not trade.
        env.company->exec("INSERT INTO SYSBranch (CO, Branch, TradingBranch, BranchCategory) VALUES "
                          "('01', '00', 'Y', 'H'), ('01', '01', 'Y', 'B'), ('01', '02', 'Y', 'B'), "
                          "('01', '03', 'N', 'B')");
    }
    void TearDown() override
    {
        // These globals outlive the fixture, and records are stamped from them, so a later test
        // must not inherit them.
        xUserCode.clear();
        xComputerName.clear();
    }
    // The program's own connection, which some record classes take in their constructor; the
    // checks read over env.company instead.
    TDBConnection* company() { return &qData->Corvane; }
    // Both arguments go into the SQL as they are, so where must be a complete condition; the
    // default counts the whole table.
    int rows(const QString& table, const QString& where = "true")
    {
        return env.company->count("SELECT count(*) FROM " + table + " WHERE " + where);
    }
    // Appends a record's statement to the batch, failing the test on a refusal.
    void add(const QString& result, const QString& sql)
    {
        // On a refusal this leaves the helper, so the text of a refused record never reaches the
        // batch.
        ASSERT_EQ(result, "0");
        // The text is a reference to the record's zReturnSQL and is read only here, after
        // GenerateSQL has run, so the open order in which C++ evaluates the caller's arguments
        // does no harm.
        sg_AddSQL(sql, "ADD");
    }

    void fillHeader(TDocHeader& h, const QString& docNo)
    {
        // Prepare comes first because the tests reuse one record object; fields set for the
        // previous row would otherwise carry over.
        h.Prepare();
        h.zCO = h.zBranch = "01";
        h.zTxTp = "INV";
        h.zTillNo = "T1";
        h.zDocNo = docNo;
        h.zAccount = "ACC1";
        h.zTranDate = "2024/05/17";
        // The apostrophe checks that the text is quoted for SQL; it must come back unchanged from
        // the stored row.
        h.zName = "O'Neil Traders";
        h.zTotalIncl = 150;
        h.zAP = 5;
        h.zDTODate = "2024/05/17";
    }
    void fillLine(TDocDetails& d, const QString& docNo, int lineNo, double amount)
    {
        d.Prepare();
        d.zCO = d.zBranch = "01";
        d.zTxTp = "INV";
        d.zDocNo = docNo;
        d.zAccount = "ACC1";
        d.zLineNo = lineNo;
        d.zStockCode = "VOUCHER";
        d.zQuantity = 1;
        d.zLineTotalIncl = amount;
    }
    // Always fills the same key, company, branch, account and period 5, so repeated calls give
    // statements that meet in one DEBBalance row.
    void fillBalance(TDebBalance& b, double amount)
    {
        b.Prepare();
        b.zCO = b.zBranch = "01";
        b.zAccount = "ACC1";
        b.zAP = 5;
        b.zDCurr = amount;
    }
    TestEnv env;
};

TEST_F(Posting, AnAccountVoucherSaleIsWrittenInOneBatch)
{
    // A balance row of an earlier period keeps its own values.
    env.company->exec("INSERT INTO DEBBalance (CO, Branch, DebtorType, Account, AP, DCurr, PDC) "
                      "VALUES ('01', '01', 'X', 'ACC1', 4, 7, 3)");
    TDocHeader h(company());
    TDocDetails d;
    TDocPayments p;
    TDebTxan x(company());
    TDebBalance b;
    TPOSVouchers v;
    TSvrTrig t(company());

    // The batch is global, so statements left from earlier work would run along with this sale.
    sg_ClearSQL();
    fillHeader(h, "1001");
    add(h.GenerateSQL(), h.zReturnSQL);
    fillLine(d, "1001", 1, 100);
    add(d.GenerateSQL(), d.zReturnSQL);
    fillLine(d, "1001", 2, 50);
    add(d.GenerateSQL(), d.zReturnSQL);

    p.Prepare();
    p.zCO = p.zBranch = "01";
    p.zTxTp = "INV";
    p.zTillNo = "T1";
    p.zDocNo = "1001";
    p.zPayCode = "AC";
    p.zAmount = 150;
    add(p.GenerateSQL(), p.zReturnSQL);

    x.Prepare();
    x.zCO = x.zBranch = "01";
    x.zAccount = "ACC1";
    x.zTranDate = "2024/05/17";
    x.zAP = 5;
    x.zTxTp = "INV";
    x.zDocNo = "1001";
    x.zDrCr = "D";
    x.zAmount = 150;
    x.zDCURR = 150;
    add(x.GenerateSQL(), x.zReturnSQL);

    fillBalance(b, 100);
    b.zPDC = 2;
    add(b.GenerateSQL(), b.zReturnSQL);
    fillBalance(b, 50);
    // Only this second statement carries a D030 amount, which shows that each bucket is added on
    // its own: 0 + 1.25.
    b.zD030 = 1.25;
    // These differ from the first statement on purpose, to show which columns the second one may
    // change in an existing row.
    b.zPDC = 99;
    b.zDebtorType = "Z";
    b.zDTOUser = "LATER";
    add(b.GenerateSQL(), b.zReturnSQL);

    v.Prepare();
    v.zCO = v.zVoucherBranch = "01";
    v.zVoucherNo = "V1001";
    v.zVoucherType = "G";
    v.zDateCreated = "2024/05/17";
    v.zAmount = 150;
    v.zVoucherTxTp = "POSVCA";
    v.zDocNo = "1001";
    // The voucher's stamp is filled in by the caller here, whereas the debtor transaction above is
    // left to stamp itself.
    v.zDTODate = sg_GetDate(0);
    v.zDTOTime = sg_GetTime();
    v.zDTOUser = xUserCode;
    v.zDTOMacID = xComputerName;
    add(v.GenerateSQL(), v.zReturnSQL);

    t.Prepare();
    t.zCO = "01";
    t.zTxTp = "POSVCA";
    t.zDocNo = "1001";
    t.zAllBranches = "Y";
    add(t.GenerateSQL(), t.zReturnSQL);

    // Everything up to here was only text; the rows are written by this one call, so no check on
    // the tables may come before it.
    ASSERT_TRUE(qData->qor_ExecSQL(1)) << xErrMessage.toStdString();

    EXPECT_EQ(rows("DOCHeader"), 1);
    EXPECT_EQ(env.company->scalar(
                  "SELECT Name || '|' || TotalIncl || '|' || ExportDoc || '|' || Version FROM DOCHeader"),
              "O'Neil Traders|150|N|0.0.0.0");
    EXPECT_EQ(rows("DOCDetails", "DocNo = '1001'"), 2);
    EXPECT_EQ(rows("DOCPayments"), 1);
    // The payment was given no date, yet the row has one. Joining with a null gives null in SQL,
    // so the text ending in the bar also proves that CardCVC is empty and not null.
    EXPECT_EQ(env.company->scalar("SELECT TranDate || '|' || CardCVC FROM DOCPayments"), "2024/05/17|");
    EXPECT_EQ(rows("DEBTxan"), 1);
    // None of these four was set on the record; the user and computer are those of the session.
    EXPECT_EQ(env.company->scalar("SELECT PostingDate || '|' || DTODate || '|' || DTOUser || '|' || DTOMacID FROM "
                                  "DEBTxan"),
              "2024/05/17|2024/05/17|DEMO|REC-PC");
    EXPECT_EQ(rows("POSVouchers"), 1);
    EXPECT_EQ(env.company->scalar("SELECT Status || '|' || DocTxTp FROM POSVouchers"), "U|POSVCA");
    EXPECT_EQ(rows("SVRTrig"), 2);
    // One record with zAllBranches makes a row for each trading branch of category B, so 00 and 03
    // get none.
    EXPECT_EQ(env.company->scalar("SELECT string_agg(Branch, ',' ORDER BY Branch) FROM SVRTrig"), "01,02");

    // The two statements of period 5 make one row holding their sum; the
    // first one's type and PDC stay, the second one's stamp replaces.
    EXPECT_EQ(rows("DEBBalance"), 2);
    // DCurr is 100 + 50; PDC stays 2 and not 99, the type stays D and not Z, while the user
    // becomes LATER.
    EXPECT_EQ(env.company->scalar("SELECT DCurr || '|' || D030 || '|' || PDC || '|' || DebtorType || '|' || DTOUser "
                                  "|| '|' || DTODate FROM DEBBalance WHERE AP = 5"),
              "150|1.25|2|D|LATER|2024/05/17");
    EXPECT_EQ(env.company->scalar("SELECT DCurr || '|' || PDC || '|' || DebtorType FROM DEBBalance WHERE AP = 4"),
              "7|3|X");
}

TEST_F(Posting, RefusalsAndDuplicatesLeaveNothingBehind)
{
    TDocHeader h(company());
    TDocDetails d;

    // A refused row stops the unit of work before anything runs.
    sg_ClearSQL();
    fillHeader(h, "2001");
    h.zBranch = "";
    EXPECT_EQ(h.GenerateSQL(), "2 - Branch Code is Blank");
    // A refusal also leaves no statement behind, so a caller that ignored the code would have
    // nothing to run.
    EXPECT_EQ(h.zReturnSQL, "");
    EXPECT_EQ(xSQLMemo1.Text(), "");
    EXPECT_EQ(rows("DOCHeader"), 0);

    sg_ClearSQL();
    fillHeader(h, "2001");
    add(h.GenerateSQL(), h.zReturnSQL);
    fillLine(d, "2001", 1, 10);
    add(d.GenerateSQL(), d.zReturnSQL);
    ASSERT_TRUE(qData->qor_ExecSQL(1)) << xErrMessage.toStdString();

    // The look-up finds the stored number; a different type or branch is
    // another document; other tables and a switched-off check look nothing up.
    const struct {
        const char* what;
        const char *type, *branch, *table, *checkDups;
        const char* result;
    } cases[] = {
        {"same number", "INV", "01", "DOC", "Y", "98 - Duplicate Document Found. Doc.No : 2001  [INV]"},
        {"another type", "CRN", "01", "DOC", "Y", "0"},
        {"another branch", "INV", "02", "DOC", "Y", "0"},
        {"order table", "INV", "01", "ORD", "Y", "0"},
        {"check off", "INV", "01", "DOC", "N", "0"},
    };
    // The header is refilled for each case before its own values go in, and the statements are
    // never added to the batch, so document 2001 stays the only one stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fillHeader(h, "2001");
        h.zTxTp = c.type;
        h.zBranch = c.branch;
        h.zDocTable = c.table;
        h.zCheckDups = c.checkDups;
        EXPECT_EQ(h.GenerateSQL(), c.result);
    }
    EXPECT_EQ(h.zQuery.Active(), true) << "the look-up stays open until the next one";

    // A header that passes the look-up but loses the race to the unique key
    // fails its batch, and nothing of the batch is stored.
    sg_ClearSQL();
    fillHeader(h, "2001");
    // With the look-up off the duplicate is accepted here and first meets the unique key in the
    // database, as it would if another till had stored it in between.
    h.zCheckDups = "N";
    add(h.GenerateSQL(), h.zReturnSQL);
    fillLine(d, "2001", 2, 20);
    add(d.GenerateSQL(), d.zReturnSQL);
    EXPECT_FALSE(qData->qor_ExecSQL(1));
    EXPECT_EQ(rows("DOCHeader"), 1);
    EXPECT_EQ(rows("DOCDetails"), 1);

    // A failed look-up is code 99 with the server's text.
    env.company->exec("ALTER TABLE DOCHeader RENAME COLUMN DocNo TO DocNumber");
    // The check was switched off on this object a moment ago. Code 99 can only come from a look-up
    // that ran, so Prepare has switched it on again.
    fillHeader(h, "2002");
    const QString result = h.GenerateSQL();
    EXPECT_TRUE(result.startsWith("99 - SQL Error Reading DOCHEADER. - ")) << result.toStdString();
    EXPECT_TRUE(result.contains("docno")) << result.toStdString();
}

TEST_F(Posting, TwoSessionsPostingOneBalanceAtOnceBothLand)
{
    TDebBalance b;
    fillBalance(b, 100);
    ASSERT_EQ(b.GenerateSQL(), "0");
    // Copied out now, because the next fillBalance and GenerateSQL replace the text in the same
    // object.
    const std::string firstSQL = b.zReturnSQL.toStdString();
    fillBalance(b, 25.5);
    ASSERT_EQ(b.GenerateSQL(), "0");
    const std::string secondSQL = b.zReturnSQL.toStdString();

    // The first session inserts the row and holds its transaction open; the
    // second posts the same key meanwhile and must wait for it, then add.
    pqxx::connection a(env.company->conninfo().toStdString());
    // Direct connections, not the program's shared one, since two transactions must be open at the
    // same time.
    pqxx::work first(a);
    first.exec(firstSQL);
    std::atomic<bool> secondDone{false};
    // A plain string is enough: the second thread writes it and this one reads it only after the
    // join.
    std::string error;
    std::thread second([&] {
        // An exception that left the thread function would end the whole test program, so it is
        // kept as text and checked later.
        try {
            pqxx::connection c(env.company->conninfo().toStdString());
            pqxx::work w(c);
            w.exec(secondSQL);
            w.commit();
        } catch (const std::exception& e) {
            error = e.what();
        }
        // Set after success and failure alike, so the wait below can also learn that the second
        // posting ended without blocking.
        secondDone = true;
    });
    const bool waited = testdb::waitUntilBlocked(env.company->conninfo(), a.backendpid(), secondDone);
    // Must come before the join: the second session waits for this transaction, and joining first
    // would hang for good.
    first.commit();
    second.join();
    // Checked only after the join, because leaving the test with a running thread would end the
    // program.
    EXPECT_TRUE(waited) << "the second posting did not wait for the first";
    EXPECT_EQ(error, "");
    EXPECT_EQ(rows("DEBBalance"), 1);
    // 100 + 25.5; an overwrite would leave 25.5 and a lost second posting 100.
    EXPECT_EQ(env.company->scalar("SELECT DCurr FROM DEBBalance"), "125.5");
}

// Every column a class writes exists in each of its tables with a type of
// the field's kind, and is wide enough for what the class cuts it to; one
// statement of each class and table code then runs.
template <class R>
void expectColumnsFit(TestEnv& env, const QString& table)
{
    // name:type:width of every column, read at once.
    const QStringList catalogue =
        env.company
            ->scalar("SELECT string_agg(column_name || ':' || data_type || ':' || "
                     "coalesce(character_maximum_length::text, ''), ';') FROM information_schema.columns "
                     "WHERE table_name = lower('" + table + "')")
            .split(';');
    QMap<QString, QStringList> columns;
    // Keyed by the name as PostgreSQL stores it, in lower case, which is why the class's own name
    // is lowered before it is looked up.
    for (const QString& c : catalogue)
        columns.insert(c.section(':', 0, 0), c.split(':'));
    for (const auto& c : R::Columns()) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE((table + "." + name).toStdString());
        const QStringList found = columns.value(name.toLower());
        // A missing name gives an empty list, and stopping here keeps the reads of found[1] and
        // found[2] within bounds. The remaining columns of the table are then not checked.
        ASSERT_EQ(found.size(), 3) << "no such column";
        const QString kind = found[1];
        // A type without a length has an empty width, which becomes 0 and switches off the
        // comparison below.
        const int width = found[2].toInt();
        switch (c.kind) {
        case TRecordColumn<R>::Amount: EXPECT_EQ(kind, "double precision"); break;
        case TRecordColumn<R>::Integer: EXPECT_EQ(kind, "integer"); break;
        default:
            EXPECT_TRUE(kind == "character varying" || kind == "text") << kind.toStdString();
            // A cut of 20 passes on a column of 20 and fails on one of 10; columns without a cut
            // or a limit have nothing to compare.
            if (c.cut > 0 && width > 0)
                EXPECT_LE(c.cut, width) << "a cut text longer than its column fails the batch";
        }
    }
}

TEST_F(Posting, EveryClassFitsTheSchemaOfEveryTableItWrites)
{
    for (const char* t : {"DOCHeader", "ORDHeader", "TempHeader", "POSParkHeader"})
        expectColumnsFit<TDocHeader>(env, t);
    for (const char* t : {"DOCDetails", "ORDDetails", "TempDetails", "POSParkDetails", "POSLBDetail"})
        expectColumnsFit<TDocDetails>(env, t);
    for (const char* t : {"DOCPayments", "TempPayments"})
        expectColumnsFit<TDocPayments>(env, t);
    expectColumnsFit<TDebBalance>(env, "DEBBalance");
    expectColumnsFit<TDebTxan>(env, "DEBTxan");
    expectColumnsFit<TPOSVouchers>(env, "POSVouchers");
    expectColumnsFit<TSvrTrig>(env, "SVRTrig");

    TDocHeader h(company());
    TDocDetails d;
    TDocPayments p;
    sg_ClearSQL();
    for (const char* code : {"DOC", "ORD", "TMP", "PRK"}) {
        // The table code becomes part of the number, as in 30DOC, so the four headers have
        // different document numbers.
        fillHeader(h, QString("30") + code);
        h.zDocTable = code;
        add(h.GenerateSQL(), h.zReturnSQL);
    }
    // PLB occurs only here, as the class for lines has a fifth table, POSLBDetail, that headers
    // and payments lack.
    for (const char* code : {"DOC", "ORD", "TMP", "PRK", "PLB"}) {
        fillLine(d, "3001", 1, 10);
        d.zDocTable = code;
        add(d.GenerateSQL(), d.zReturnSQL);
    }
    for (const char* code : {"DOC", "TMP"}) {
        p.Prepare();
        p.zCO = p.zBranch = "01";
        p.zTxTp = "INV";
        p.zTillNo = "T1";
        p.zDocNo = "3001";
        p.zPayCode = "CA";
        p.zAmount = 10;
        p.zDocTable = code;
        add(p.GenerateSQL(), p.zReturnSQL);
    }
    // Eleven statements in one batch, one for each table listed below; a single one that does not
    // suit its table fails them all.
    ASSERT_TRUE(qData->qor_ExecSQL(1)) << xErrMessage.toStdString();
    for (const char* t : {"DOCHeader", "ORDHeader", "TempHeader", "POSParkHeader", "DOCDetails", "ORDDetails",
                          "TempDetails", "POSParkDetails", "POSLBDetail", "DOCPayments", "TempPayments"}) {
        SCOPED_TRACE(t);
        // Exactly one row each also proves the choice of table: a code sent to the wrong one would
        // leave counts of 2 and 0.
        EXPECT_EQ(rows(t), 1);
    }
    // The descriptions the amendment audit shows.
    EXPECT_EQ(env.company->scalar("SELECT col_description('docheader'::regclass, ordinal_position) FROM "
                                  "information_schema.columns WHERE table_name = 'docheader' AND column_name = "
                                  "'reference'"),
              "Reference");
    // Counts the columns without a description, so a column added to DOCHeader needs one too; only
    // recid is exempt.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM information_schema.columns WHERE table_name = 'docheader' "
                                 "AND column_name <> 'recid' AND col_description('docheader'::regclass, "
                                 "ordinal_position) IS NULL"),
              0);
}

} // namespace
