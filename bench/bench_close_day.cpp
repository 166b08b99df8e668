// The close of day on a busy branch day: 30 tills balanced up, 20,000
// documents, 600 till pickups of branch 01 on 2024/06/14, with deferred
// cash-up off so that the close closes every till. Each round copies the
// fixture afresh (not timed), then times the consolidation screen's load,
// Re-Calculate and the close with its ledger run (the answer to the slip
// question is No). Beside it, the same reads and writes as hand-written SQL
// sent through libpq on another fresh copy, the ledger run's included. Prints the medians and their
// ratio. Targets: 2 s, and at most 1.5 times the hand-written SQL.
//
// The fixture is built once per cluster into the template database
// bench_close_day_v<version>; raise kFixtureVersion whenever it or the schema
// it is read through changes.
//
// Uses the test cluster (CORVANE_TEST_PG*) or starts its own.
#include "BenchDb.h"
#include "DialogAnswerer.h"
#include "SysCofDayLoads.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/COF220.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <pqxx/pqxx>
#include <stdexcept>
#include <vector>

using namespace qor;

namespace {

// ensureTemplateFixture looks for the database by name alone, so after an edit to kFill under the
// same number the old rows stay in use. Going from 1 to 2 builds bench_close_day_v2 and drops
// bench_close_day_v1.
constexpr int kFixtureVersion = 1;
// Bound as a parameter in the reads below, but the same day is also written out in kFill, in the
// ledger's lock key and line texts, and in the check after the close. A new date has to go into
// them together.
const char* kDate = "2024/06/14";
// The scratch copy both sides work on. Its name does not match the bench_close_day_v% pattern by
// which old fixture versions are dropped, so a rebuild of the fixture leaves it alone.
const QString kRun = QStringLiteral("bench_close_day_run");

// Must give the same name that ensureTemplateFixture puts together from its prefix and version,
// since freshRun copies the database of this name.
QString fixtureName() { return QStringLiteral("bench_close_day_v%1").arg(kFixtureVersion); }

// Run in this order, each statement committed by itself. Tills are T01 to T30 with cash-up numbers
// 1001 to 1030, and documents and pickups derive both from i % 30 + 1 so that they agree: document
// 20000 gives 20 + 1, so T21 and 1021. The times stay within the day: the last document falls
// 40,000 seconds after 08:00, at 19:06:40, and the last pickup at 18:59. Every 50th document is a
// POSCSR, which makes 400 of them and 19,600 POSCSH.
const char* const kFill[] = {
    "INSERT INTO SYSAP (CO, AP, FromDate, ToDate, YearEnd, APActive, APOpen, GLYear)"
    " VALUES ('01', 202406, '2024/06/01', '2024/06/30', 'N', 'Y', 'Y', 2024)",
    "INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue)"
    " VALUES ('01', '01', '', '', 14, 'N')",
    "INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo, Name, VisUser, Status)"
    " VALUES ('01', '01', 'C1', 'CASH OFFICE', 'DEMO', 'C')",
    // 30 tills balanced up, each with its takings, pickups and figure.
    "INSERT INTO POSTillMaster (CO, Branch, TillNo, CashupNo, Name, DefaultName, Status, OpenFloat, CloseFloat,"
    " DefaultFloat, Cash, Cheques, CreditCards, Pickups, UnderOver, AdminTill, SysLock, ReliefTill, ReturnTill,"
    " ReturnVouchers, TellerTill, ExpressTill, ParkSalesOnly, OffLineTill, COFTillNo, UnlockKey)"
    " SELECT '01', '01', 'T' || lpad(i::text, 2, '0'), 1000 + i, 'CASHIER ' || i, 'TILL ' || i, 'B', 500, 500, 500,"
    "        20000 + i, 1000, 5000, 24000 + i, (i % 5) - 2, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'C1', ''"
    "   FROM generate_series(1, 30) i",
    // 20,000 documents of the day on those tills.
    "INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, TranDate, TotalIncl, TotalExcl, TotalVAT,"
    " TotalCostExcl, Tendered, Cash, Cheques, CreditCards, CashUpnumber, DTODate, DTOTime, DTOUser, DTOMacID)"
    " SELECT '01', '01', '01', CASE WHEN i % 50 = 0 THEN 'POSCSR' ELSE 'POSCSH' END,"
    "        'T' || lpad((i % 30 + 1)::text, 2, '0'), 'D' || lpad(i::text, 6, '0'), '2024/06/14',"
    "        100 + i % 400, (100 + i % 400) / 1.15, (100 + i % 400) - (100 + i % 400) / 1.15, (100 + i % 400) * 0.6,"
    "        100 + i % 400, CASE WHEN i % 3 = 0 THEN 0 ELSE 100 + i % 400 END, 0,"
    "        CASE WHEN i % 3 = 0 THEN 100 + i % 400 ELSE 0 END, 1000 + i % 30 + 1, '2024/06/14',"
    "        to_char(time '08:00' + (i * interval '2 seconds'), 'HH24:MI:SS'), 'TILL', 'TILL-PC'"
    "   FROM generate_series(1, 20000) i",
    // 600 till pickups, 20 a till.
    "INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, CreditCards,"
    " CashOfficeTill, COFTillNo, DTODate, DTOTime, DTOUser, DTOMacID)"
    " SELECT '01', '01', 'T' || lpad((i % 30 + 1)::text, 2, '0'), 1000 + i % 30 + 1, '2024/06/14',"
    "        to_char(time '09:00' + (i * interval '1 minute'), 'HH24:MI:SS'), 1000 + i % 7, 200, 'C1', 'C1',"
    "        '2024/06/14', to_char(time '09:00' + (i * interval '1 minute'), 'HH24:MI:SS'), 'DEMO', 'COF-PC'"
    "   FROM generate_series(0, 599) i",
    // The cash office's side of the day.
    "INSERT INTO POSCOFPickUps (CO, Branch, COFTillNo, PickUpDate, PickUpTime, Cash, CreditCards, DTODate, DTOTime,"
    " DTOUser, DTOMacID) VALUES ('01', '01', 'C1', '2024/06/14', '18:00:00', 602100, 120000, '2024/06/14',"
    " '18:00:00', 'DEMO', 'COF-PC')",
    "INSERT INTO POSCOFDeposits (CO, Branch, COFTillNo, DepositSlipNo, DepositDate, DepositTime, Cash, Cheques,"
    " DTODate, DTOTime, DTOUser, DTOMacID) VALUES ('01', '01', 'C1', 'D1', '2024/06/14', '17:00:00', 500000, 0,"
    " '2024/06/14', '17:00:00', 'DEMO', 'COF-PC')",
    "INSERT INTO POSCOFPayOuts (CO, Branch, COFTillNo, DocNo, TxTp, PayoutCode, PayDate, PayTime, Payee, Amount,"
    " GLAcNo, DTODate, DTOTime, DTOUser, DTOMacID)"
    " SELECT '01', '01', 'C1', 'P' || i, 'POSCOP', '', '2024/06/14', '12:00:00', 'PAYEE', 100, "
    "        (ARRAY['MANPAY', 'ATMPAY', 'ATMRTN', 'MANRTN'])[i % 4 + 1], '2024/06/14', '12:00:00', 'DEMO', 'COF-PC'"
    "   FROM generate_series(1, 40) i",
    "INSERT INTO POSCOFControl (CO, Branch, TranDate, Openfloat, Cash, Payouts, Deposits, DTODate, DTOTime, DTOUser,"
    " DTOMacID) VALUES ('01', '01', '2024/06/14', 2000, 602100, 1000, 500000, '2024/06/14', '07:00:00', 'DEMO',"
    " 'COF-PC')",
    "INSERT INTO POSCOFConsolidateHist (CO, Branch, TranDate, Closefloat, Closefloatcapture)"
    " VALUES ('01', '01', '2024/06/13', 2000, 2000)",
    "INSERT INTO POSCOFConsolidate (CO, Branch, TranDate, Openfloat, DTODate, DTOTime, DTOUser, DTOMacID)"
    " VALUES ('01', '01', '2024/06/14', 2000, '2024/06/14', '07:00:00', 'DEMO', 'COF-PC')",
};

// Replaces the scratch database with a new copy of the fixture. Needed before either side runs,
// because a close moves the day's rows to history and resets the tills, which leaves nothing for a
// second close to do.
void freshRun()
{
    // FORCE ends sessions still open on the old copy. In main the check connection lives to the
    // end of the round, so it is still open when the second copy of that round is made.
    bench::adminExec("DROP DATABASE IF EXISTS " + kRun + " WITH (FORCE)");
    // PostgreSQL refuses to copy a template while another session is connected to it, so nothing
    // here connects to the fixture itself.
    bench::adminExec("CREATE DATABASE " + kRun + " TEMPLATE " + fixtureName());
}

// One statement through libpq; the rows are fetched and dropped.
using TRows = std::vector<std::vector<std::string>>;

// Sends one statement and returns its rows as text, in the order of the select list. A NULL comes
// back as an empty string, which is why handLedger turns empty amounts into 0. A failed statement
// raises with the server's message and the SQL.
TRows run(PGconn* c, const char* sql, std::initializer_list<const char*> params = {})
{
    // Holds the callers' pointers, not copies of the texts, so a string passed as till.c_str() has
    // to live until the call returns.
    std::vector<const char*> values(params);
    // With no parameter types given the server infers them from the statement, and the final 0
    // asks for text results, the form PQgetvalue is read in below.
    PGresult* r = PQexecParams(c, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
        const std::string e = PQerrorMessage(c);
        PQclear(r);
        throw std::runtime_error(e + " in: " + sql);
    }
    // A statement that returns no rows, such as an UPDATE or BEGIN, has a tuple count of 0 and
    // gives an empty table.
    TRows rows(PQntuples(r));
    for (int row = 0; row < PQntuples(r); ++row)
        for (int col = 0; col < PQnfields(r); ++col)
            rows[row].emplace_back(PQgetvalue(r, row, col));
    PQclear(r);
    return rows;
}

// Adds the quotes and escapes nothing, so the value must hold no single quote. Amounts may be
// quoted too: PostgreSQL converts the literal to the type of the column it is inserted into.
std::string quoted(const std::string& v) { return "'" + v + "'"; }

// The ledger run that follows the close, by hand: its reads, then the lines
// of the documents by type, the cash-office payouts and the cash-up clearing
// line in one transaction.
void handLedger(PGconn* c, const char* co, const char* br)
{
    // 34 columns, and each line built below must follow their order: 3 from head, then type,
    // details and period, 19 amounts from TotalExcl to DocDiscVAT, Posted with three references,
    // and 5 from stamp.
    const char* const columns = "CO, Branch, TranDate, TxTp, Details, AP, TotalExcl, TotalIncl, TotalVAT, TotalCost,"
                                " TotalExempt, Cash, Cheques, CreditCards, Vouchers, Transfers, TenderAmount1,"
                                " TenderAmount2, TenderAmount3, TenderAmount4, Wallets, RoundingUp, RoundingDown,"
                                " DocDiscount, DocDiscVAT, Posted, RefNo2, RefNo3, RefNo4, SourceBranch, DTODate,"
                                " DTOTime, DTOUser, DTOMacID";
    // A session lock, which waits until it is free and is not released by COMMIT. It is taken
    // before the reads so that another run using the same key cannot post the day between these
    // reads and the insert.
    run(c, "SELECT pg_advisory_lock(hashtext('GLGSalesPosting'), hashtext($1))", {"01|2024/06/14"});
    // $2 stands for both ends of the range, so one date is passed for two comparisons. The
    // fixture's period 202406 covers the day, and the lines below carry that number as a literal.
    run(c, "SELECT * FROM SysAP WHERE CO = $1 AND FromDate <= $2 AND ToDate >= $2", {co, kDate});
    run(c, "SELECT TxTp, Branch, Reference, RefNo3 FROM GLGSalesPosting WHERE CO = $1 AND TranDate = $2", {co, kDate});
    // One row per document type: the type in column 0 and 19 sums in columns 1 to 19, in the order
    // of the amounts in the insert's column list. A sum added here has to be added there in the
    // same place.
    const TRows docs =
        run(c, "SELECT TRIM(TxTp), SUM(TotalExcl), SUM(TotalIncl), SUM(TotalVAT), SUM(TotalCostExcl), SUM(TotalExempt),"
               " SUM(Cash), SUM(Cheques), SUM(CreditCards), SUM(Vouchers), SUM(Transfers), SUM(TenderAmount1),"
               " SUM(TenderAmount2), SUM(TenderAmount3), SUM(TenderAmount4), SUM(Wallets), SUM(RoundingUp),"
               " SUM(RoundingDown), SUM(DocDiscount), SUM(DocDiscVAT) FROM DOCHeader WHERE CO = $1 AND Branch = $2"
               " AND TranDate = $3 GROUP BY 1 ORDER BY 1",
            {co, br, kDate});
    const TRows payouts = run(c, "SELECT DocNo, Payee, GLAcNo, Amount, VATAmount FROM POSCOFPayOuts WHERE CO = $1"
                                 " AND PayDate = $2 ORDER BY RecID",
                              {co, kDate});
    // The result is dropped, as with several reads here: the statement is sent because its round
    // trip and fetch belong to the work being compared.
    run(c, "SELECT * FROM SYSCodeMaster WHERE CO = $1 AND CodeType = 'POSCPC' AND Code = ''", {co});
    run(c, "SELECT DocNo, Payee, GLAcNo, Amount, VATAmount FROM POSPayOuts WHERE CO = $1 AND PayDate = $2", {co, kDate});
    // Finds the row that the close has just copied to history, so it depends on handWritten having
    // committed first. The fixture's own history row is for the day before and does not match.
    const TRows day = run(c, "SELECT Cash, CreditCards FROM POSCOFConsolidateHist WHERE CO = $1 AND TranDate = $2",
                          {co, kDate});
    run(c, "SELECT GLAcNo, SUM(Amount) FROM POSCOFPayOuts WHERE CO = $1 AND Branch = $2 AND PayDate = $3"
           " GROUP BY GLAcNo",
        {co, br, kDate});
    run(c, "SELECT ParamNo, ParamValue FROM SYSParameter WHERE CO = $1 AND Branch = $2", {co, br});

    // The leading and trailing values shared by the lines. stamp also holds the closing bracket of
    // the row that add opens.
    const std::string head = std::string("'01', '01', '2024/06/14', ");
    const std::string stamp = ", '01', '2024/06/14', '20:00:00', 'DEMO', 'PC')";
    std::string insert = std::string("INSERT INTO GLGSalesPosting (") + columns + ") VALUES ";
    bool first = true;
    // Appends one row to the single multi-row INSERT; first decides whether a comma goes before
    // it. At least one row must be added, or the statement would end at VALUES and fail. The
    // fixture gives 2 document types, 40 payouts and 1 clearing line, so 43 rows in one round
    // trip.
    auto add = [&](const std::string& values) {
        insert += (first ? "(" : ", (") + head + values + stamp;
        first = false;
    };
    for (const auto& d : docs) {
        std::string v = quoted(d[0]) + ", '', '202406'";
        // Copies columns 1 to 19 as the 19 amounts. SUM over nothing but NULLs is NULL, which
        // arrives as an empty string and is written as 0.
        for (int k = 1; k < 20; ++k)
            v += ", " + quoted(d[k].empty() ? "0" : d[k]);
        add(v + ", 'N', '', '', ''");
    }
    // The amount goes in as the exclusive total, the inclusive total and the cash. Payout P1 of
    // the fixture, for instance, gives 100 in those three places, with PAYEE, P1 and ATMPAY as the
    // three references.
    for (const auto& p : payouts)
        add("'POSCPC', '', '202406', " + quoted(p[3]) + ", " + quoted(p[3]) + ", " + quoted(p[4].empty() ? "0" : p[4]) +
            ", 0, 0, " + quoted(p[3]) + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N', " + quoted(p[1]) + ", " +
            quoted(p[0]) + ", " + quoted(p[2]));
    // The clearing line carries the day's cash and card totals, which are 602100 and 120000 after
    // the save in handWritten, and zeros in the other amounts.
    if (!day.empty())
        add("'POSCOG', 'CASHUP CLEARING ACC.POSTING', '202406', 0, 0, 0, 0, 0, " + quoted(day[0][0]) + ", 0, " +
            quoted(day[0][1]) + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N', '', '', ''");
    run(c, "BEGIN");
    run(c, insert.c_str());
    run(c, "COMMIT");
    // Must name the same two keys as the lock. If a statement raises before this point, the lock
    // goes when the session ends.
    run(c, "SELECT pg_advisory_unlock(hashtext('GLGSalesPosting'), hashtext($1))", {"01|2024/06/14"});
}

// The load's reads, the checks, the close's transaction and its ledger run,
// written by hand: the same reads and writes the screen sends.
void handWritten(PGconn* c)
{
    const char* const co = "01";
    const char* const br = "01";
    // The ten tender sums, shared by the pickups, the documents by type and the documents by till,
    // so that the three read the same columns in the same order. COALESCE gives 0 where no row
    // matches.
    const char* const tenders = "COALESCE(SUM(Cash), 0), COALESCE(SUM(Cheques), 0), COALESCE(SUM(CreditCards), 0),"
                                " COALESCE(SUM(Vouchers), 0), COALESCE(SUM(Transfers), 0), COALESCE(SUM(Wallets), 0),"
                                " COALESCE(SUM(TenderAmount1), 0), COALESCE(SUM(TenderAmount2), 0),"
                                " COALESCE(SUM(TenderAmount3), 0), COALESCE(SUM(TenderAmount4), 0)";
    const std::string pickups = std::string("SELECT ") + tenders +
                                " FROM POSCOFPickUps WHERE CO = $1 AND Branch = $2 AND PickUpDate = $3";
    const std::string docs = std::string("SELECT TRIM(TxTp), SUM(TotalExcl), SUM(TotalIncl), SUM(TotalTaxable),"
                                         " SUM(TotalVAT), SUM(TotalExempt), SUM(TotalCostExcl), ") +
                             tenders +
                             ", SUM(RoundingUp), SUM(RoundingDown) FROM DOCHeader WHERE CO = $1 AND SourceBranch = $2"
                             " AND TranDate = $3 GROUP BY TRIM(TxTp) ORDER BY TRIM(TxTp)";
    // Selects by SourceBranch like the query above, while handLedger selects by Branch. The
    // fixture sets both to 01, so either way the 20,000 documents are read.
    const std::string perTill = std::string("SELECT TRIM(TillNo), TRIM(TxTp), SUM(TotalTaxable), ") + tenders +
                                ", SUM(RoundingUp), SUM(RoundingDown) FROM DOCHeader WHERE CO = $1 AND"
                                " SourceBranch = $2 AND TranDate = $3 GROUP BY TRIM(TillNo), TRIM(TxTp)";
    // The text of these two reads comes from the cdl_ functions instead of being written out here.
    // The byte arrays are kept as locals because run is given pointers into them.
    const QByteArray tillPickups = cdl_TillPickupsSQL("01", kDate).toUtf8();
    const QByteArray cofPickups = cdl_COFPickupsSQL("01", kDate).toUtf8();

    // The load (twice the pickups and the tender activity, as the screen's
    // opening and its Re-Calculate after the close's save read them).
    run(c, "SELECT DISTINCT TranDate FROM POSCOFConsolidate WHERE CO = $1 AND Branch = $2 ORDER BY TranDate", {co, br});
    run(c, "SELECT * FROM POSCOFConsolidate WHERE CO = $1 AND Branch = $2 AND TranDate = $3", {co, br, kDate});
    run(c, pickups.c_str(), {co, br, kDate});
    run(c, "SELECT COALESCE(SUM(Cash + Cheques), 0) FROM POSCOFDeposits WHERE CO = $1 AND Branch = $2 AND"
           " DepositDate = $3",
        {co, br, kDate});
    run(c, "SELECT TRIM(GLAcNo), SUM(Amount) FROM POSCOFPayOuts WHERE CO = $1 AND Branch = $2 AND PayDate = $3"
           " GROUP BY TRIM(GLAcNo)",
        {co, br, kDate});
    run(c, docs.c_str(), {co, br, kDate});
    run(c, "SELECT SUM(Amount) FROM POSPayOuts WHERE CO = $1 AND Branch = $2 AND PayDate = $3", {co, br, kDate});
    run(c, perTill.c_str(), {co, br, kDate});
    run(c, "SELECT TRIM(TillNo), Name, AdminTill FROM POSTillMaster WHERE CO = $1 AND Branch = $2", {co, br});
    run(c, "SELECT TillNo, SUM(OpenFloat - CloseFloat), SUM(UnderOver) FROM POSTillMaster WHERE CO = $1 AND"
           " Branch = $2 AND Status = 'B' GROUP BY TillNo",
        {co, br});
    run(c, "SELECT TRIM(TillNo), SUM(Amount) FROM POSPayOuts WHERE CO = $1 AND Branch = $2 AND PayDate = $3"
           " GROUP BY TRIM(TillNo)",
        {co, br, kDate});
    run(c, "SELECT SUM(OpenFloat), SUM(CloseFloat) FROM POSTillMaster WHERE CO = $1 AND Branch = $2", {co, br});
    // Sent without parameters: the branch and date were already passed to the function that built
    // the text.
    run(c, tillPickups.constData());
    run(c, cofPickups.constData());
    // The close's checks and its read of the tills.
    run(c, "SELECT RecID FROM POSCOFConsolidateHist WHERE CO = $1 AND Branch = $2 AND TranDate = $3", {co, br, kDate});
    run(c, "SELECT * FROM SysAP WHERE CO = $1 AND FromDate <= $2 AND ToDate >= $2", {co, kDate});
    run(c, "SELECT Status FROM POSCOFTillMst WHERE CO = $1 AND Branch = $2", {co, br});
    run(c, "SELECT Status, AdminTill, SysLock FROM POSTillMaster WHERE CO = $1 AND Branch = $2", {co, br});
    run(c, "SELECT * FROM POSTillMaster WHERE CO = $1 AND Branch = $2 ORDER BY TillNo", {co, br});
    // The transaction: locks, save, history copies, deletes, 30 tills.
    run(c, "BEGIN");
    // FOR UPDATE holds the day's row until COMMIT, so another session cannot change it between
    // this point and the copy and delete below.
    run(c, "SELECT RecID FROM POSCOFConsolidate WHERE CO = $1 AND Branch = $2 AND TranDate = $3 FOR UPDATE",
        {co, br, kDate});
    run(c, "SELECT RecID FROM POSCOFControl WHERE CO = $1 AND Branch = $2 AND TranDate = $3 FOR UPDATE",
        {co, br, kDate});
    // Comes before the copy to history, which takes its figures from this row. The clearing line
    // of the ledger in turn reads them from the history.
    run(c, "UPDATE POSCOFConsolidate SET Cash = 602100, CreditCards = 120000, Payouts = 1000, Deposits = 500000,"
           " CloseFloat = 2000, DTODate = $3, DTOTime = '18:30:00', DTOUser = 'DEMO', DTOMacID = 'PC'"
           " WHERE CO = $1 AND Branch = $2 AND TranDate = $3",
        {co, br, kDate});
    // The copy has to come before the delete that follows, as it selects from the very row being
    // removed.
    run(c, "INSERT INTO POSCOFControlHist (CO, Branch, TranDate, Openfloat, Cash, Payouts, Deposits, DTODate)"
           " SELECT CO, Branch, TranDate, Openfloat, Cash, Payouts, Deposits, DTODate FROM POSCOFControl"
           " WHERE CO = $1 AND Branch = $2 AND TranDate = $3",
        {co, br, kDate});
    run(c, "DELETE FROM POSCOFControl WHERE CO = $1 AND Branch = $2 AND TranDate = $3", {co, br, kDate});
    run(c, "INSERT INTO POSCOFConsolidateHist (CO, Branch, TranDate, Openfloat, Cash, CreditCards, Payouts,"
           " Deposits, Closefloat) SELECT CO, Branch, TranDate, Openfloat, Cash, CreditCards, Payouts, Deposits,"
           " Closefloat FROM POSCOFConsolidate WHERE CO = $1 AND Branch = $2 AND TranDate = $3",
        {co, br, kDate});
    run(c, "DELETE FROM POSCOFConsolidate WHERE CO = $1 AND Branch = $2 AND TranDate = $3", {co, br, kDate});
    // Three statements a till, so 90 round trips for the 30 tills.
    for (int i = 1; i <= 30; ++i) {
        // Pads the number to two digits to match the fixture's lpad: 5 gives T05 and 30 gives T30.
        const std::string till = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        // Keeps the till's figures before the UPDATE below sets them to zero. $3 serves as both
        // the cash-up date and DTODate.
        run(c, "INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashUpNo, Name, OpenFloat, CloseFloat,"
               " Cash, Cheques, CreditCards, Pickups, OverUnder, DefaultName, AdminTill, SysLock, DTODate)"
               " SELECT CO, Branch, TillNo, $3, CashupNo, Name, OpenFloat, CloseFloat, Cash, Cheques, CreditCards,"
               " Pickups, UnderOver, DefaultName, AdminTill, SysLock, $3 FROM POSTillMaster"
               " WHERE CO = $1 AND Branch = $2 AND TillNo = $4",
            {co, br, kDate, till.c_str()});
        // The right-hand sides of an UPDATE read the row as it was, so OpenFloat receives the old
        // CloseFloat of 500 although CloseFloat is set to 0 in the same statement. The name
        // likewise goes back from CASHIER 5 to TILL 5.
        run(c, "UPDATE POSTillMaster SET CashupNo = 0, Status = 'C', OpenFloat = CloseFloat, Cash = 0, Cheques = 0,"
               " CreditCards = 0, Pickups = 0, UnderOver = 0, CloseFloat = 0, Name = DefaultName"
               " WHERE CO = $1 AND Branch = $2 AND TillNo = $3",
            {co, br, till.c_str()});
        run(c, "INSERT INTO POSTillAudit (CO, Branch, TillNo, FunctionCode, Details, DTODate)"
               " VALUES ($1, $2, $3, 'C', 'EOD Close Tills', $4)",
            {co, br, till.c_str(), kDate});
    }
    run(c, "COMMIT");
    // After the COMMIT, since the ledger run opens a transaction of its own and reads the history
    // row written above.
    handLedger(c, co, br);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is made, because Qt picks its platform plugin in that
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so such an argument, like 0 or a negative one,
    // means one round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    env.common->pinBusinessDate(kDate);
    // Has to run before the first freshRun, which copies the database this leaves behind. On a
    // cluster that already holds the version it returns at once.
    bench::ensureTemplateFixture(QStringLiteral("bench_close_day"), kFixtureVersion, kFill);
    const testdb::Server& s = testdb::server();
    TestSession session;
    xParameters.clear();
    // The same number and value as the fixture's SYSParameter row: 14 with N.
    xParameters.append({"BRANCH", 14, QString(), "N"});
    xAccessRules << TAccessRule{"COF", 31, "Y", "Close of day"};
    // The cash-office till that the fixture's pickups, deposits, payouts and tills are booked on.
    xCOFTillNo = "C1";

    std::vector<double> screen, hand;
    // Counts the warm-up round too, so a full success is rounds + 1.
    int closed = 0;
    for (int i = 0; i <= rounds; ++i) {   // the first round warms up
        freshRun();
        // Moves the program's connection to the new copy; until then it is not on the database
        // this round closes.
        env.qData.CloseDB_QOR();
        env.qData.ConnectDB_QOR("PG", s.host + "," + s.port, kRun, s.user, "", "N");
        TDialogAnswerer answers;
        answers.defaultAnswer = "NO";
        answers.answers = {"YES"};   // close the day; no slip
        QElapsedTimer t;
        {
            // The widgets are made before the clock starts: the figure is
            // the opening's loads, Re-Calculate and the close.
            TfrmCOF220 f;
            // The form lives on the stack, so Qt must not delete it when it closes; its destructor
            // runs at the end of the block.
            f.setAttribute(Qt::WA_DeleteOnClose, false);
            t.start();
            f.show();
            const double shown = t.nsecsElapsed() / 1e6;
            f.ReCalculate();
            f.SpaceFill();
            const double recalc = t.nsecsElapsed() / 1e6;
            f.dxCloseOfDayClick();
            // Splits the running clock by subtraction: with readings of 200, 500 and 1300 ms it
            // prints load 200, Re-Calculate 300 and close 800.
            if (qEnvironmentVariableIsSet("BENCH_SPLIT"))
                std::printf("  load %.1f ms, Re-Calculate %.1f ms, close %.1f ms\n", shown, recalc - shown,
                            t.nsecsElapsed() / 1e6 - recalc);
        }
        // Read after the block has ended, so the destruction of the form is part of the figure.
        const double ms = t.nsecsElapsed() / 1e6;
        // A separate connection sees only what was committed. The day counts as closed when no
        // open consolidation row is left and the history holds 30 tills for the date.
        pqxx::connection check(bench::conninfo(kRun));
        pqxx::nontransaction q(check);
        const bool ok = q.exec("SELECT count(*) FROM POSCOFConsolidate")[0][0].as<int>() == 0 &&
                        q.exec("SELECT count(*) FROM POSTillHistory WHERE CashUpDate = '2024/06/14'")[0][0].as<int>() ==
                            30;
        closed += ok;
        // Leaves the scratch database before freshRun drops it, so that FORCE does not cut the
        // program's own connection.
        env.qData.CloseDB_QOR();

        freshRun();
        // Connecting is left outside the clock, as it is for the screen, whose connection is also
        // made before its timer starts.
        PGconn* c = PQconnectdb(bench::conninfo(kRun).c_str());
        if (PQstatus(c) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(c));
        QElapsedTimer h;
        h.start();
        handWritten(c);
        const double hms = h.nsecsElapsed() / 1e6;
        PQfinish(c);
        // Round 0 is run and checked like the others, but its times are not kept.
        if (i > 0) {
            screen.push_back(ms);
            hand.push_back(hms);
        }
    }
    bench::adminExec("DROP DATABASE IF EXISTS " + kRun + " WITH (FORCE)");

    // The middle of the sorted times: the fifth of 9 rounds. With an even number of rounds it is
    // the upper of the two middle values.
    const double m = bench::median(screen), hm = bench::median(hand);
    // The ratio of the two medians, not the median of the rounds' ratios. A hand-written median of
    // 0 gives 0 instead of a division by zero.
    const double ratio = hm > 0 ? m / hm : 0;
    std::printf("load, Re-Calculate and close (30 tills, 20,000 documents, 600 pickups): median %7.1f ms"
                "  (target <= 2000 ms)\n",
                m);
    std::printf("the same reads and writes as hand-written SQL through libpq:           median %7.1f ms\n", hm);
    std::printf("ratio %.2f  (target <= 1.5)\n", ratio);
    const bool allClosed = closed == rounds + 1;
    if (!allClosed)
        std::printf("the day did not close in %d of %d rounds\n", rounds + 1 - closed, rounds + 1);
    // A round that did not close fails the run however fast it was, because its time would not
    // stand for the whole work. The result is also the exit code, 0 or 1, for a calling script.
    const bool within = allClosed && m <= 2000 && ratio <= 1.5;
    std::printf("%s\n", within ? "within targets" : "OVER TARGET");
    return within ? 0 : 1;
}
