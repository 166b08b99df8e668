// The dispatcher's roads as a spy runner sees them: for each print, which
// report runs under which module with which output, datasets and where texts,
// beside the audit rows the road writes. Also the serial sheet and the cage
// dispatching slips.
#include "DocPrintTestSupport.h"
#include "SysCagePrint.h"
#include "SysTempTables.h"

#include <functional>

using namespace qor;

namespace {

// The print code keeps its parameters in globals, so these tests check what those globals hold at
// the moment a report runs. SetUp installs a hook that turns them into one line of text, and a
// test compares the collected lines with literal strings. The using-declarations make the three
// helpers public because the arrange lambdas reach the fixture through a PrintRoads&, and a test
// body, being a class derived from PrintRoads, may not use protected members through such a
// reference.
class PrintRoads : public DocPrintFixture {
public:
    using DocPrintFixture::cashSale;
    using DocPrintFixture::form;
    using DocPrintFixture::row;

protected:
    // The hook appends to this on its own, so a test that prints more than once must clear it
    // between prints.
    QStringList runs;   // one line per report run

    // The base SetUp runs first because the inserts need the env.company it prepares. Stock is
    // stored under the shared branch B00, while the debtor belongs to B01, the branch the test
    // documents are written under. Only D200 is serial tracked.
    void SetUp() override
    {
        DocPrintFixture::SetUp();
        env.company->exec("INSERT INTO STKMaster (CO, Branch, StockCode, LinkCode, Description1, SerialTrack)"
                          " VALUES ('01','B00','1001','','White Bread 700g','N'), ('01','B00','1002','','Milk 2L','N'),"
                          " ('01','B00','D200','','Hammer Drill','Y')");
        row("DEBMaster", {{"Branch", "B01"}, {"Account", "D1001"}, {"Name", "Mbeki Builders"}});
        // The line is built inside the hook, while the report's parameters and work tables still
        // stand. After the print the tables are gone, as the tests check. A test may assign its
        // own hook, and then has to append run() itself if it wants the lines.
        onReport = [this] { runs << run(); };
    }

    // A work table's session name written back as its base name.
    QString named(QString text) const
    {
        // The real table name comes from sg_TempTableName and belongs to the session, so it can't
        // be written into an expected string. Swapping it for "#" plus the base name keeps the
        // expectations constant. A new work table has to be added to this list before its SQL can
        // be compared.
        for (const char* base : {"PRTINVHDR", "PRTINVDET", "PRTINVSER", "PRTINVKIT", "PRTCAGELINES"})
            text.replace(sg_TempTableName(QLatin1String(base)), "#" + QLatin1String(base));
        return text;
    }

    // "MOD/REP out=O cds=FFFF[: texts][ w1=...][ w2=...]"
    QString run() const
    {
        // Flags and datasets are paired by position, so both arrays must keep the same order. The
        // SQL is taken only where the flag is 1; text left in a dataset that is switched off
        // therefore doesn't show. Flags 1, 1, 0, 0 give "cds=1100" followed by two texts. The
        // fifth flag is not part of the line.
        const int flags[] = {srUseCDS1, srUseCDS2, srUseCDS3, srUseCDS4};
        const TQuery* cds[] = {&qData->cds01, &qData->cds02, &qData->cds03, &qData->cds04};
        QString f;
        QStringList texts;
        for (int i = 0; i < 4; ++i) {
            f += QString::number(flags[i]);
            if (flags[i] == 1)
                texts << named(cds[i]->SQL.join(' '));
        }
        // This relies on the report's name being in the reports list already when the hook fires.
        QString s = reports.last() + " out=" + srOutPutType + " cds=" + f;
        if (!texts.isEmpty())
            s += ": " + texts.join(" | ");
        // A where text appears only when it isn't empty, which makes leftovers visible: a road
        // that keeps the earlier parameters shows "w1=EARLIER", and one that clears them shows no
        // w1 at all. The text is copied as it is, so one that starts with a blank gives "w1=
        // WHERE".
        if (!srWhere01.isEmpty())
            s += " w1=" + srWhere01;
        if (!srWhere02.isEmpty())
            s += " w2=" + srWhere02;
        return s;
    }

    // In SQL, joining a NULL to a text gives NULL, so the two columns that may be unset go through
    // coalesce. A row with neither type nor number reads "comment|||POS". RecID keeps the rows in
    // the order they were written.
    QStringList auditRows()
    {
        return column("SELECT Comment || '|' || coalesce(PrtTxTp, '') || '|' || coalesce(PrtDocNo, '') || '|' ||"
                      " ModCode AS v FROM SYSPrintAudit ORDER BY RecID",
                      "v");
    }

    // What an earlier print of the session left in the run parameters.
    void leftOver()
    {
        // The clearing comes first, because done last it would wipe the values set here. Those
        // values are chosen to be recognisable: output P and "EARLIER" show up in run(), and the
        // fifth dataset flag is caught by the flag sum in the cage test.
        sr_ClearReportParams();
        srOutPutType = "P";
        srWhere01 = "EARLIER";
        srUseCDS5 = 1;
    }
};

// One print and what it must leave behind. The arrange function adds rows, forms and settings
// after the tables are emptied and before the print. Runs and audits are compared in order; jobs
// counts what reached the raw printer. An empty error means that no error may be shown, otherwise
// it is the number in the last dialog.
struct TRoadCase {
    const char* name;
    std::function<void(PrintRoads&)> arrange;
    QString txTp, docNo, account;
    QStringList runs, audits;
    int jobs = 0;
    QString error;
};

// The separators must match what run() builds: a colon before the first text and " | " between the
// texts.
const QString k_docTables = ": SELECT * FROM #PRTINVHDR | SELECT * FROM #PRTINVDET | SELECT * FROM #PRTINVSER |"
                            " SELECT * FROM #PRTINVKIT";
// This must stay above k_dispatchSets, which is built from it: constants at namespace scope in one
// source file are initialised from top to bottom.
const QString k_dispatchWhere =
    " WHERE CO = '01' AND Branch = 'B01' AND Account = 'D1001' AND DispatchNo = 'DSP1'";
const QString k_dispatchSets = ": SELECT * FROM DEBDispHdr" + k_dispatchWhere + " | SELECT * FROM DEBDispDet" +
                               k_dispatchWhere + " ORDER BY RecID";

} // namespace

// One test walks through a table of documents, so the database, the recorders and the global
// settings are put back by hand at the top of the loop. A new case that touches another table or
// setting needs it added there.
TEST_F(PrintRoads, EachRoadsReportsAndAuditRows)
{
    // Returns an arrange function for an order with a header and one line, both under Q7, plus its
    // form. The captured type is a pointer to a string literal, so it stays valid after this outer
    // lambda has returned.
    const auto order = [](const char* type) {
        return [type](PrintRoads& f) {
            f.row("ORDHeader", {{"Branch", "B01"}, {"TxTp", type}, {"DocNo", "Q7"}, {"Account", "D1001"},
                                {"Name", "Mbeki Builders"}, {"TranDate", "2026/03/14"}});
            f.row("ORDDetails", {{"Branch", "B01"}, {"TxTp", type}, {"DocNo", "Q7"}, {"LineNo", 1},
                                 {"StockCode", "1001"}, {"LinkCode", ""}, {"Account", "D1001"}, {"Quantity", 2}});
            f.form(type, "QUOTE", 1, "QUOTE");
        };
    };
    // A payment needs only a document header, without detail lines.
    const auto payment = [](const char* type) {
        return [type](PrintRoads& f) {
            f.row("DOCHeader", {{"Branch", "B01"}, {"SourceBranch", "B01"}, {"TxTp", type}, {"DocNo", "PM1"},
                                {"Account", "D1001"}, {"TranDate", "2026/03/14"}, {"TotalIncl", 500.0}});
            f.form(type, "PAYMENT", 1, "PAYMENT");
        };
    };
    // Form code and report name are separate arguments so that a case can vary one alone. With
    // report PAYOUTREP in both cases, code PAYOUTREP runs the report, while code SLIPDBP runs none
    // and sends one raw job.
    const auto payout = [](const char* type, const char* code, const char* report) {
        return [=](PrintRoads& f) {
            f.row("POSPayOuts", {{"Branch", "B01"}, {"TillNo", "03"}, {"DocNo", "P1"}, {"TxTp", type},
                                 {"PayDate", "2026/03/14"}, {"Paytime", "09:41:10"}, {"Payee", "City Cleaners"},
                                 {"Amount", 180.5}, {"GLAcNo", "DEBPAY"}, {"SAPGLAcNo", "D1001"}});
            f.form(type, code, 1, report);
        };
    };
    // The leading blank is part of the text the report receives, hence the double gap after "w1="
    // in the expected line.
    const QString sale = " WHERE CO = '01' AND Branch = 'B01' AND TxTp = 'POSDBP' AND DocNo = 'P1'";
    const TRoadCase cases[] = {
        {"quotation: the document tables, its own report", order("DEBQOT"), "DEBQOT", "Q7", "",
         {"TIL/QUOTE out=P cds=1111" + k_docTables + " w1=EARLIER"},
         {"[SysDocPrintControl] - Re-Print Quotation|||POS"}, 0, {}},
        {"pro-forma: no audit comment", order("DEBPRO"), "DEBPRO", "Q7", "",
         {"TIL/QUOTE out=P cds=1111" + k_docTables + " w1=EARLIER"}, {"|||POS"}, 0, {}},
        {"quotation without its order header", [](PrintRoads& f) { f.form("DEBQOT", "QUOTE", 1, "QUOTE"); },
         "DEBQOT", "Q8", "", {}, {}, 0, "900002"},
        {"payment: module DEB on reset parameters", payment("DEBPMT"), "DEBPMT", "PM1", "D1001",
         {"DEB/PAYMENT out=N cds=1111" + k_docTables}, {"[SysDocPrintControl] - Re-Print Debtor Payment|||POS"}, 0, {}},
        {"payment reversal", payment("DEBPMR"), "DEBPMR", "PM1", "D1001",
         {"DEB/PAYMENT out=N cds=1111" + k_docTables},
         {"[SysDocPrintControl] - Re-Print Debtor Payment Reversal|||POS"}, 0, {}},
        {"document report: once per copy",
         [](PrintRoads& f) {
             // The 2 is the number of copies, which is why two equal report lines and two equal
             // audit rows are expected.
             f.cashSale("5000001", "POSASL", "D1001");
             f.form("POSASL", "INVA4", 2, "INVA4");
         },
         "POSASL", "5000001", "D1001",
         {"TIL/INVA4 out=P cds=1111" + k_docTables + " w1=EARLIER",
          "TIL/INVA4 out=P cds=1111" + k_docTables + " w1=EARLIER"},
         {"[SysDocPrintControl] - Re-Print Account Sale|||POS", "[SysDocPrintControl] - Re-Print Account Sale|||POS"}, 0, {}},
        {"document report with sales-order values",
         [](PrintRoads& f) {
             f.cashSale("5000001", "POSASL", "D1001");
             f.form("POSASL", "INVA4", 1, "INVA4");
             // With this set, the report is DEBPIK3 and no longer the INVA4 named by the form.
             sdpcPickSOValue = "Y";
         },
         "POSASL", "5000001", "D1001", {"TIL/DEBPIK3 out=P cds=1111" + k_docTables + " w1=EARLIER"},
         {"[SysDocPrintControl] - Re-Print Account Sale|||POS"}, 0, {}},
        {"picking slip and delivery note after an invoice: cleared parameters but the output",
         [](PrintRoads& f) {
             f.cashSale("5000001", "POSASL", "D1001");
             f.form("POSASL", "INVA4", 1, "INVA4");
             // The extra documents print through forms of their own, so all three forms must
             // exist. Their lines show no w1 but still out=P: the parameters are cleared after the
             // invoice while the output type is carried over. Their audit rows name type and
             // number, which the invoice's row leaves empty.
             f.form("DEBPIK", "PICK", 1, "PICK");
             f.form("DEBDNT", "DELNOTE", 1, "DELNOTE");
             sdpcPickSlipOnInvoice = "Y";
             sdpcDelNoteOnInvoice = "Y";
         },
         "POSASL", "5000001", "D1001",
         {"TIL/INVA4 out=P cds=1111" + k_docTables + " w1=EARLIER", "TIL/PICK out=P cds=1111" + k_docTables,
          "TIL/DELNOTE out=P cds=1111" + k_docTables},
         {"[SysDocPrintControl] - Re-Print Account Sale|||POS",
          "[SysDocPrintControl] - Re-Print Picking Slip On Invoice|DEBPIK|5000001|POS",
          "[SysDocPrintControl] - Re-Print Delivery Note On Invoice|DEBDNT|5000001|POS"}, 0, {}},
        {"payout by report", payout("POSDBP", "PAYOUTREP", "PAYOUTREP"), "POSDBP", "P1", "",
         {"TIL/PAYOUTREP out=P cds=0000 w1=" + sale}, {"[SysDocPrintControl] - Print Till Disbursement|||POS"}, 0, {}},
        {"payout with a SLIP code prints the slip", payout("POSDBP", "SLIPDBP", "PAYOUTREP"), "POSDBP", "P1", "", {},
         {"[SysDocPrintControl] - Print Till Disbursement|||POS"}, 1, {}},
        {"refund by report", payout("DEBRFN", "REFUNDREP", "REFUNDREP"), "DEBRFN", "P1", "",
         {"TIL/REFUNDREP out=P cds=0000 w1= WHERE T0.CO = '01' AND T0.Branch = 'B01' AND T0.TxTp = 'DEBRFN'"
          " AND T0.DocNo = 'P1'"},
         {"[SysDocPrintControl] - Re-Print Debtors Refund|||POS"}, 0, {}},
        {"dispatch note by report: the dispatch's rows as datasets 1 and 2",
         [](PrintRoads& f) { f.form("DEBDSP", "DISPNOTE", 1, "DISPNOTE"); }, "DEBDSP", "DSP1", "D1001",
         {"TIL/DISPNOTE out=P cds=1100" + k_dispatchSets + " w1=EARLIER"},
         {"[SysDocPrintControl] - Re-Print Dispatch Note|||POS"}, 0, {}},
        {"dispatch note of a POSDN report form", [](PrintRoads& f) { f.form("POSDN2", "DISPNOTE", 1, "DISPNOTE"); },
         "POSDN2", "DSP1", "D1001", {"TIL/DISPNOTE out=P cds=1100" + k_dispatchSets + " w1=EARLIER"},
         {"[SysDocPrintControl] - Re-Print Dispatch Note|||POS"}, 0, {}},
        {"delivery order", [](PrintRoads& f) { f.form("DEBDEL", "DELORDER", 1, "DELORDER"); }, "DEBDEL", "DSP1",
         "D1001", {"TIL/DELORDER out=P cds=1100" + k_dispatchSets + " w1=EARLIER"},
         {"[SysDocPrintControl] - Re-Print Delivery Order|||POS"}, 0, {}},
    };
    for (const TRoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases reuse numbers such as 5000001, P1 and Q7, so rows left by one would feed or
        // collide with the next. The stock and debtor rows from SetUp are kept.
        for (const char* t : {"SYSPrintAudit", "SYSDefForms", "SYSForms", "DOCHeader", "DOCDetails", "ORDHeader",
                              "ORDDetails", "POSPayOuts"})
            env.company->exec(QStringLiteral("DELETE FROM ") + t);
        // The case without an order header shows an error on purpose; left in the list, it would
        // make the next case's check for zero errors fail.
        env.dialogs.shown.clear();
        reports.clear();
        runs.clear();
        capture.Jobs.clear();
        setDocument(c.txTp, c.docNo, c.account);
        // These are globals that outlive a case, so they are emptied before arrange, which
        // switches on what its own case needs.
        sdpcPickSOValue.clear();
        sdpcPickSlipOnInvoice.clear();
        c.arrange(*this);
        // This comes after arrange and directly before the print, so that what the road finds is
        // known for certain.
        leftOver();
        sdpc_PrintControl();
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(auditRows(), c.audits);
        EXPECT_EQ(capture.Jobs.size(), c.jobs);
        if (c.error.isEmpty())
            EXPECT_EQ(errors(), 0) << lastError().toStdString();
        else
            EXPECT_EQ(env.dialogs.last().field("xErrorNo"), c.error) << lastError().toStdString();
        // The work tables must be gone after failed prints too; the Q8 case goes through this
        // check as well.
        for (const char* base : {"PRTINVHDR", "PRTINVDET", "PRTINVSER", "PRTINVKIT"})
            EXPECT_FALSE(workTableExists(base)) << base;
    }
    // Globals outlive the fixture, so they are emptied for the tests that follow.
    sdpcPickSOValue.clear();
    sdpcDelNoteOnInvoice.clear();
}

TEST_F(PrintRoads, PickingSlipWithoutAFormSaysWhy)
{
    // Only the invoice's form is set up, and DEBPIK has none. The missing slip is reported in a
    // dialog, yet the dispatcher still answers true because its result stands for the invoice.
    cashSale("5000001", "POSASL", "D1001");
    form("POSASL", "INVA4", 1, "INVA4");
    setDocument("POSASL", "5000001", "D1001");
    sdpcPickSlipOnInvoice = "Y";
    EXPECT_TRUE(sdpc_PrintControl()) << "the invoice itself has printed";
    EXPECT_TRUE(lastError().endsWith("Error Reading Form Details\rNO Print Form Code was Found for : DEBPIK"))
        << lastError().toStdString();
    // The dialog must name the routine that failed, not the dispatcher that called it.
    EXPECT_EQ(env.dialogs.last().field("xPrgName"), "sp_Print_PickingSlip_OnInvoice");
}

TEST_F(PrintRoads, SerialSheet)
{
    // Serials are kept under the shared stock branch B00; B01's row is not
    // this branch's record.
    env.company->exec(
        "INSERT INTO STKSerialMst (CO, Branch, StockCode, LinkCode, SerialNo, DEBAccount, DEBName, DEBDocNo,"
        " DEBDocDate, DEBDocLineNo, DocTxTp, RetnDocNo, RetnDate, RetnAccount, RetnTxTp) VALUES"
        " ('01','B00','D200','','HD-0001','D1001','Mbeki Builders','5000001','2026/03/01',3,'POSASL',"
        "  'R77','2026/03/14','D3003','POSART'),"
        " ('01','B00','D200','','HD-0002','D1001','Mbeki Builders','5000001','2026/03/01',3,'POSASL','','','',''),"
        " ('01','B01','D200','','WRONG-BRANCH','D1001','Mbeki Builders','5000001','2026/03/01',3,'POSASL',"
        "  '','','','')");
    // The rows are the lines expected in the serial work table. An empty list also means that the
    // steps together answer false, with no report and no audit row.
    struct TCase {
        const char* name;
        QString txTp, docNo, account;
        QStringList rows;
    };
    const TCase cases[] = {
        {"a sale: the sale's number, date and account", "POSASL", "5000001", "D1001",
         {"5000001|3|D200|HD-0001|2026/03/01|D1001|Mbeki Builders",
          "5000001|3|D200|HD-0002|2026/03/01|D1001|Mbeki Builders"}},
        {"a return: the return's date and account, the sale's name", "POSART", "R77", "D3003",
         {"R77|3|D200|HD-0001|2026/03/14|D3003|Mbeki Builders"}},
        {"a sale without serials prints nothing", "POSASL", "5000002", "D1001", {}},
    };
    QStringList rows;
    // Replaces the fixture's hook, so it records the run line too. The table is read here because
    // it holds this print's rows while the report runs.
    onReport = [&] {
        runs << run();
        rows = column("SELECT DocNo || '|' || LineNo || '|' || PrintCode || '|' || SerialNo || '|' || TranDate ||"
                      " '|' || Account || '|' || Name AS v FROM " + sdpcSerTable + " ORDER BY RecID", "v");
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        env.company->exec("DELETE FROM SYSPrintAudit");
        runs.clear();
        rows.clear();
        reports.clear();
        // As the re-print screen calls the steps.
        sdpc_ResetParams();
        // The branch given is B01 although the expected serials are stored under B00, so the row
        // WRONG-BRANCH would appear if the lookup used this branch as it stands.
        sdpcSerialBranch = "B01";
        sdpcSourceBranch = "B01";
        sdpcTxTp = c.txTp;
        sdpcDocNo = c.docNo;
        sdpcAccount = c.account;
        leftOver();
        // The chain stops at the first step that answers false, so no step works on what an
        // earlier one failed to prepare.
        const bool printed = sp_ReadSerials() && sp_CreateSerialTable() && sp_WriteSerialLines() &&
                             sp_PrintSerialSheet();
        EXPECT_EQ(printed, !c.rows.isEmpty());
        EXPECT_EQ(rows, c.rows);
        if (c.rows.isEmpty()) {
            EXPECT_TRUE(runs.isEmpty());
            EXPECT_TRUE(auditRows().isEmpty());
        } else {
            // Only the first dataset is in use and no w1 appears, although leftOver() has just set
            // "EARLIER": the sheet clears the earlier where text and keeps output P.
            EXPECT_EQ(runs, QStringList{"TIL/INVSER out=P cds=1000: SELECT * FROM #PRTINVSER ORDER BY RecID"});
            EXPECT_EQ(auditRows(), QStringList{"[SysDocPrintControl] - Re-Print Serial Sheet|INVSER|" + c.docNo +
                                               "|POS"});
        }
        // Calling the steps one by one bypasses the dispatcher, so the table has to be dropped
        // here before the next case.
        stt_DropTable(sdpcSerTable);
    }
    EXPECT_EQ(errors(), 0) << lastError().toStdString();

    // After a sale's slip, the dispatcher prints the sheet and drops its table.
    env.company->exec("DELETE FROM SYSPrintAudit");
    runs.clear();
    cashSale("5000001", "POSASL", "D1001");
    form("POSASL", "SLIP1", 1);
    param("POS", 17, "N");
    setDocument("POSASL", "5000001", "D1001");
    sdpcPrintSerialSheet = "Y";
    capture.Jobs.clear();
    EXPECT_TRUE(sdpc_PrintControl());
    // The slip goes out as one raw job and the sheet as a report, so each is counted in its own
    // place. The two audit rows below are one for each of them.
    EXPECT_EQ(capture.Jobs.size(), 1);
    EXPECT_EQ(reports.last(), "TIL/INVSER");
    EXPECT_EQ(rows.size(), 2);
    EXPECT_EQ(auditRows().size(), 2);
    EXPECT_FALSE(workTableExists("PRTINVSER"));
}

TEST_F(PrintRoads, CageSlips)
{
    // The cages sit under B00 like the stock. B01 has a cage B with another printer, so picking
    // the wrong branch would show as WRONG-PRN.
    env.company->exec("INSERT INTO STKCageMst (CO, Branch, CageCode, Description, NetPrinter) VALUES"
                      " ('01','B00','B','Cage B - Liquor','CAGE-B-PRN'), ('01','B00','A','Cage A - Tools','CAGE-A-PRN'),"
                      " ('01','B01','B','Not this branch','WRONG-PRN')");
    // The item with link code "X" does not match the sale's line of 1002
    // with an empty link code.
    env.company->exec("INSERT INTO STKCageItems (CO, Branch, CageCode, StockCode, LinkCode) VALUES"
                      " ('01','B00','A','1001',''), ('01','B00','B','1002',''), ('01','B00','B','1002','X')");
    // With these two settings the expected print is a single slip, for cage B; cage A and its item
    // 1001 must not produce one.
    param("TIL", 92, "Y");
    param("TIL", 93, "B");
    struct TPrint {
        QString printer, output, cds;
        QStringList lines;
    };
    QList<TPrint> prints;
    // The invoice's report fires this hook too and is skipped. For the cage slip, printer, output
    // and table lines are copied at once, because the printer is switched back and the table
    // dropped before the dispatcher returns.
    onReport = [&] {
        if (reports.last() != "TIL/U_SLIP_CAGE01")
            return;
        prints.append({xDefaultPrinter, srOutPutType, named(qData->cds01.SQL.join(' ')),
                       column("SELECT CageName || '|' || StockCode || '|' || PrintCode || '|' || Quantity || '|' ||"
                              " LineTotalIncl || '|' || Account || '|' || TillNo AS v FROM " +
                                  sg_TempTableName("PRTCAGELINES") + " ORDER BY RecID",
                              "v")});
        // leftOver() had set the fifth flag. If it survived beside the first dataset, the sum
        // would be 2, so 1 shows that it was cleared.
        EXPECT_EQ(srUseCDS1 + srUseCDS2 + srUseCDS3 + srUseCDS4 + srUseCDS5, 1);
        EXPECT_TRUE(srWhere01.isEmpty());
    };
    cashSale("3012345", "POSCSH", "CASH");
    form("POSCSH", "INVA4", 1, "INVA4");
    setDocument("POSCSH", "3012345");
    leftOver();
    EXPECT_TRUE(sdpc_PrintControl());
    EXPECT_EQ(reports, QStringList({"TIL/INVA4", "TIL/U_SLIP_CAGE01"}));
    // An assert, not an expectation, because the lines below read prints[0].
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints[0].printer, "CAGE-B-PRN");
    EXPECT_EQ(prints[0].output, "D");
    EXPECT_EQ(prints[0].cds, "SELECT * FROM #PRTCAGELINES ORDER BY RecID");
    // Exactly one line: if the item with link code "X" matched as well, 1002 would be listed
    // twice.
    EXPECT_EQ(prints[0].lines, QStringList{"Cage B - Liquor|1002|1002|1|42.52|CASH|03"});
    EXPECT_EQ(column("SELECT Comment || '|' || Branch || '|' || TxTp || '|' || DocNo AS v FROM SYSPrintAudit"
                     " WHERE Comment LIKE '%Cage%'",
                     "v"),
              QStringList{"[SysDocPrintControl] - Print Cage Dispatching Slip|B01|POSCSH|3012345"});
    EXPECT_EQ(xDefaultPrinter, "SLIPS");
    EXPECT_FALSE(workTableExists("PRTCAGELINES"));
    EXPECT_EQ(errors(), 0) << lastError().toStdString();

    // Called on its own, the cage print puts the session's printer back too.
    prints.clear();
    // The dispatcher normally hands these over; a direct call needs them set first.
    srPrtBranch = "B01";
    srPrtTxTp = "POSCSH";
    srDocNo = "3012345";
    srPrtDocNo = "3012345";
    // A name other than the "SLIPS" seen above shows that the printer in force before the call is
    // restored, not a fixed one.
    xDefaultPrinter = "FRONT";
    EXPECT_TRUE(scage_PrintCageSlips());
    EXPECT_EQ(prints.size(), 1);
    EXPECT_EQ(xDefaultPrinter, "FRONT");

    // A sale with no cage item prints no cage slip and writes no cage row.
    env.company->exec("DELETE FROM SYSPrintAudit");
    prints.clear();
    reports.clear();
    // Item 7777 is in no cage. The INVA4 form from the first sale is still there, so the invoice
    // prints and only the cage slip is absent.
    row("DOCHeader", {{"Branch", "B01"}, {"SourceBranch", "B01"}, {"TxTp", "POSCSH"}, {"DocNo", "3012399"},
                      {"Account", "CASH"}, {"TranDate", "2026/03/14"}});
    row("DOCDetails", {{"Branch", "B01"}, {"TxTp", "POSCSH"}, {"DocNo", "3012399"}, {"LineNo", 1},
                       {"StockCode", "7777"}, {"LinkCode", ""}, {"Quantity", 1}});
    setDocument("POSCSH", "3012399");
    EXPECT_TRUE(sdpc_PrintControl());
    EXPECT_EQ(reports, QStringList{"TIL/INVA4"});
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSPrintAudit WHERE Comment LIKE '%Cage%'"), 0);
}
