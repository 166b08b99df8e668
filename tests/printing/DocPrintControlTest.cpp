// The document print dispatcher on the test databases: copies, re-print
// marker and audit rows, the form's transaction type, the detail order, the
// failures that print nothing, the routing table and the report road.
#include "DocPrintTestSupport.h"

#include "EscPos.h"
#include "SlipGolden.h"
#include "RepSys.h"
#include "SysReportEngine.h"
#include "SysTempTables.h"
#include "PdfText.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qor;

namespace {

// Puts documents, forms and parameters into the test databases, runs sdpc_PrintControl and
// examines the outcome: printer jobs, requested reports, audit rows, error dialogs and work
// tables. The dispatcher takes its input from globals, so a test sets the document and any
// re-print, type or sort values before the call. Loops that print the same sale again empty the
// tables and the captured jobs first, because rows or jobs of one round would otherwise count in
// the next. The report road is tested with a recording hook and then with the real runner, which
// writes a PDF.
void expectGolden(const QString& name, const QByteArray& actual)
{
    tst_ExpectSlipGolden("tests/printing/slips/" + name + ".bin", actual);
}

class DocPrintControl : public DocPrintFixture {
protected:
    // The argument goes into the SELECT as it is, so it may be an expression that joins several
    // columns into one text. The alias v gives the result a fixed name to read, and RecID keeps
    // the rows in the order of their record numbers.
    QStringList auditRows(const QString& columns = "Comment")
    {
        return column("SELECT " + columns + " AS v FROM SYSPrintAudit ORDER BY RecID", "v");
    }
};

TEST_F(DocPrintControl, TwoCopiesPrintTheSlipThenItsReprintAndAuditEach)
{
    cashSale();
    form("POSCSH", "SLIP1", 2, {}, {}, "FRONT");
    setDocument("POSCSH", "3012345");
    // With the mark at 0 the first copy is an original; the dispatcher itself must mark the
    // second.
    xPrtRePrintMark = 0;
    ASSERT_TRUE(sdpc_PrintControl());
    EXPECT_EQ(errors(), 0) << lastError().toStdString();
    ASSERT_EQ(capture.Jobs.size(), 2);
    for (const auto& job : capture.Jobs)
        EXPECT_EQ(job.Printer, "FRONT") << "the form's printer";
    EXPECT_EQ(xDefaultPrinter, "SLIPS") << "the session's printer is back after the print";
    EXPECT_FALSE(capture.Jobs[0].Data.contains("- Reprint"));
    EXPECT_TRUE(capture.Jobs[1].Data.contains("- Reprint"));
    expectGolden("dispatch_copy1", capture.Jobs[0].Data);
    expectGolden("dispatch_copy2", capture.Jobs[1].Data);
    // A list of two equal entries: the audit text says Re-Print for the original as well as for
    // its copy.
    EXPECT_EQ(auditRows(), QStringList(2, "[SysDocPrintControl] - Re-Print Cash Sale"));
    // Joining NULL to text gives NULL for the whole row in SQL, so COALESCE turns a missing
    // PrtTxTp into an empty field. That field is the gap between 3012345 and POS.
    EXPECT_EQ(auditRows("CO || '|' || Branch || '|' || TxTp || '|' || DocNo || '|' || COALESCE(PrtTxTp, '') || '|' ||"
                        " ModCode || '|' || DTODate || '|' || DTOUser || '|' || DTOMacID"),
              QStringList(2, "01|B01|POSCSH|3012345||POS|2026/03/14|DEMO|TEST-PC"));
}

TEST_F(DocPrintControl, CopiesAndTheirAuditRows)
{
    struct Case {
        const char* what;
        const char* formCode;
        int copies;
        const char* printerFailure;
        bool answer;
        int jobs;
        int audits;
    };
    // The answer and the audit do not follow each other. CASHREFUND has no layout, so it prints
    // nothing and answers false, yet leaves two audit rows; a slip refused by the printer answers
    // false and leaves none.
    const Case cases[] = {
        {"a re-print in one copy", "SLIP1", 1, "", true, 1, 1},
        {"no copy asked for", "SLIP1", 0, "", false, 0, 0},
        {"a slip the printer refuses is not audited", "SLIP1", 2, "paper out", false, 0, 0},
        {"a code without a layout still audits each copy", "CASHREFUND", 2, "", false, 0, 2},
        {"a code written in lower case finds its layout", "slip1", 1, "", true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // cashSale and form insert their rows again in each round, so the rows of the round before
        // have to go first.
        env.company->exec("DELETE FROM SYSPrintAudit; DELETE FROM SYSDefForms; DELETE FROM SYSForms;"
                          " DELETE FROM DOCHeader; DELETE FROM DOCDetails");
        capture.Jobs.clear();
        // An empty text lets the printer accept the job; any other makes it refuse with that
        // reason.
        capture.FailWith = QString::fromLatin1(c.printerFailure);
        cashSale();
        form("POSCSH", c.formCode, c.copies);
        setDocument("POSCSH", "3012345");
        sdpcRePrint = "Y";
        EXPECT_EQ(sdpc_PrintControl(), c.answer);
        EXPECT_EQ(capture.Jobs.size(), c.jobs);
        EXPECT_EQ(auditRows().size(), c.audits);
        if (c.jobs > 0)
            EXPECT_TRUE(capture.Jobs[0].Data.contains("- Reprint")) << "sdpcRePrint marks the first copy";
    }
}

TEST_F(DocPrintControl, EveryTillSlipLayoutPrintsItsCopiesThroughTheDispatcher)
{
    // SLIP5 and SLIP6 are left to a test of their own, because they print no title that could
    // carry the word Reprint.
    for (const char* code : {"SLIP2", "SLIP3", "SLIP4", "SLIP7", "SLIP8", "SLIP9", "SLIP12", "SLIP20"}) {
        SCOPED_TRACE(code);
        env.company->exec("DELETE FROM SYSPrintAudit; DELETE FROM SYSDefForms; DELETE FROM SYSForms;"
                          " DELETE FROM DOCHeader; DELETE FROM DOCDetails");
        capture.Jobs.clear();
        cashSale();
        form("POSCSH", code, 2);
        setDocument("POSCSH", "3012345");
        xPrtRePrintMark = 0;
        ASSERT_TRUE(sdpc_PrintControl()) << lastError().toStdString();
        ASSERT_EQ(capture.Jobs.size(), 2);
        EXPECT_TRUE(capture.Jobs[0].Data.contains("TAX INVOICE"));
        EXPECT_FALSE(capture.Jobs[0].Data.contains("- Reprint")) << "the first copy is the original";
        EXPECT_TRUE(capture.Jobs[1].Data.contains("- Reprint")) << "the second copy carries the re-print mark";
        EXPECT_EQ(auditRows(), QStringList(2, "[SysDocPrintControl] - Re-Print Cash Sale"));
    }
}

// Every print of the back office is a re-print or a copy: a cash sale or
// return on any slip layout never opens the cash drawer, and no stray byte
// of a drawer command is left to print on the next slip.
TEST_F(DocPrintControl, ABackOfficePrintNeverOpensTheDrawer)
{
    env.company->exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number) VALUES"
                      " ('01','B01','POS','POSPIK','',416)");
    // ESC p, the ESC/POS command that sends the pulse to a cash drawer.
    const QByteArray pulse = QByteArray::fromHex("1b70");
    // Two types with eleven layouts each make 22 prints, every one from freshly emptied tables.
    for (const char* txTp : {"POSCSH", "POSCSR"})
        for (const char* code :
             {"SLIP1", "SLIP2", "SLIP3", "SLIP4", "SLIP5", "SLIP6", "SLIP7", "SLIP8", "SLIP9", "SLIP12", "SLIP20"}) {
            SCOPED_TRACE(std::string(txTp) + " " + code);
            env.company->exec("DELETE FROM SYSPrintAudit; DELETE FROM SYSDefForms; DELETE FROM SYSForms;"
                              " DELETE FROM DOCHeader; DELETE FROM DOCDetails");
            capture.Jobs.clear();
            cashSale("3012345", txTp);
            form(txTp, code, 1);
            setDocument(txTp, "3012345");
            // Marks even the single copy as a re-print, as a back office print is.
            sdpcRePrint = "Y";
            ASSERT_TRUE(sdpc_PrintControl()) << lastError().toStdString();
            ASSERT_EQ(capture.Jobs.size(), 1);
            const QByteArray job = capture.Jobs[0].Data;
            EXPECT_FALSE(job.contains(pulse)) << escpos::Dump(job).join("\n").toStdString();
            // Looking for the command alone is not enough: if only its first bytes were left out,
            // its arguments would remain as loose bytes, and the parser reports those as Stray.
            for (const escpos::Item& i : escpos::Parse(job))
                EXPECT_NE(i.kind, escpos::Item::Stray) << i.bytes.toHex(' ').toStdString();
        }
}

// The pass and the bulk pickup carry no title: a later copy shows itself
// by the missing barcode graphic; both copies of a bulk pickup carry one
// number.
TEST_F(DocPrintControl, ThePassAndTheBulkPickupPrintTheirCopiesThroughTheDispatcher)
{
    // The last number used is 416, so the bulk pickup must print 417. The pass comes first in the
    // loop and must not use up a number, or the pickup would show 418.
    env.company->exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number) VALUES"
                      " ('01','B01','POS','POSPIK','',416)");
    // GS k with type 2, the start of an ESC/POS barcode command.
    const QByteArray graphic = QByteArray::fromHex("1d6b02");
    for (const char* code : {"SLIP5", "SLIP6"}) {
        SCOPED_TRACE(code);
        env.company->exec("DELETE FROM SYSPrintAudit; DELETE FROM SYSDefForms; DELETE FROM SYSForms;"
                          " DELETE FROM DOCHeader; DELETE FROM DOCDetails");
        capture.Jobs.clear();
        cashSale();
        form("POSCSH", code, 2);
        setDocument("POSCSH", "3012345");
        xPrtRePrintMark = 0;
        ASSERT_TRUE(sdpc_PrintControl()) << lastError().toStdString();
        ASSERT_EQ(capture.Jobs.size(), 2);
        EXPECT_TRUE(capture.Jobs[0].Data.contains(graphic)) << "the first copy is the original";
        EXPECT_FALSE(capture.Jobs[1].Data.contains(graphic)) << "the second copy carries the re-print mark";
        EXPECT_EQ(auditRows(), QStringList(2, "[SysDocPrintControl] - Re-Print Cash Sale"));
    }
    // The jobs here are those of SLIP6, the last round, since the list is cleared only at the
    // start of a round. The number stands twice on one slip.
    EXPECT_EQ(capture.Jobs[0].Data.count("Number : "), 2);
    const qsizetype at = capture.Jobs[0].Data.indexOf("Number : ");
    // The label takes 9 characters, which leaves 5 for the number; only its end is compared, so
    // any filling in front of 417 does not matter.
    const QByteArray number = capture.Jobs[0].Data.mid(at, 14);
    EXPECT_TRUE(number.endsWith("417")) << number.toStdString();
    EXPECT_EQ(capture.Jobs[1].Data.count(number), 2) << "the second copy prints the same number";
}

TEST_F(DocPrintControl, TheFormIsLookedUpUnderTheRulesOfItsType)
{
    struct Case {
        const char* txTp;
        const char* account;
        const char* branch63;
        const char* branch83;
        const char* printTxTp;
        const char* pickForm;
        const char* lookedUp;   // the default row whose form was found
    };
    // With parameter 63 at Y a cash sale uses POSPRC for the account CASH and POSPRD for D1001.
    // Parameter 83 gives quotations and orders of CASH a slip form, while D1001 keeps the ordinary
    // one. DEBPMC and POSVSA borrow the forms of DEBPMT and POSASL. A print type or a picking form
    // type, when filled, names the row itself.
    const Case cases[] = {
        {"POSCSH", "CASH", "Y", "", "", "", "POSPRC"},
        {"POSCSH", "D1001", "Y", "", "", "", "POSPRD"},
        {"POSCSH", "CASH", "N", "", "", "", "POSCSH"},
        {"DEBQOT", "CASH", "", "Y", "", "", "SLIPQUOTE"},
        {"DEBSOR", "CASH", "", "Y", "", "", "SLIPORDER"},
        {"DEBQOT", "D1001", "", "Y", "", "", "DEBQOT"},
        {"DEBPMC", "D1001", "", "", "", "", "DEBPMT"},
        {"POSVSA", "D1001", "", "", "", "", "POSASL"},
        {"POSCSH", "CASH", "", "", "DEBDNT", "", "DEBDNT"},
        {"POSASL", "D1001", "", "", "", "DEBPIK", "DEBPIK"},
    };
    // Each row's form code is made from its own type, such as F_POSPRC, so the code found tells
    // which row was used.
    for (const char* t : {"POSPRC", "POSPRD", "POSCSH", "SLIPQUOTE", "SLIPORDER", "DEBQOT", "DEBSOR", "DEBPMT",
                          "POSASL", "DEBDNT", "DEBPIK"})
        form(t, QString("F_") + t, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.txTp) + " " + c.account + " -> " + c.lookedUp);
        // A parameter left from the case before would still steer this look-up.
        xParameters.clear();
        param("BRANCH", 63, c.branch63);
        param("BRANCH", 83, c.branch83);
        // No document has this number, so nothing can be printed. The form is looked up before the
        // document is read, which is why srPrtFormCode is filled although the print fails; the
        // answer is not checked.
        setDocument(c.txTp, "NONE", c.account);
        sdpcPrintTxTp = c.printTxTp;
        sdpcPickFormTxTp = c.pickForm;
        sdpc_PrintControl();
        EXPECT_EQ(srPrtFormCode, QString("F_") + c.lookedUp);
    }
}

TEST_F(DocPrintControl, DetailOrderCodes)
{
    struct Case {
        const char* code;
        bool fromOverride;
        const char* order;
    };
    // An unknown letter such as X means no order at all when it comes from the override, but falls
    // back to RecID when it comes from the parameter. An empty code gives no order from either.
    const Case cases[] = {
        {"0", true, " T0.RecID "},
        {"2", false, " T0.Description1 "},
        {"3", true, " T1.Food, T0.Description1 "},
        {"7", false, " T1.Category4, T0.Description1 "},
        {"8", true, " T0.LineNo "},
        {"9", true, " T0.RecID "},
        {"A", true, " T0.RecID "},
        {"X", true, ""},   // the lines as the server gives them
        {"X", false, " T0.RecID "},
        {"", true, ""},
        {"", false, ""},
        {"-", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.fromOverride ? " override" : " parameter"));
        EXPECT_EQ(sdpc_DetailOrder(c.code, c.fromOverride), QString::fromLatin1(c.order));
    }

    // The lines come in the chosen order: the caller's sort order first, POS
    // parameter 15 when it is empty.
    cashSale();
    // Added last, with line number 0 and a description starting with A. It therefore comes last by
    // RecID and first by LineNo, and by description it leads Milk and White Bread, so the three
    // orders give three different lists.
    row("DOCDetails", {{"Branch", "B01"}, {"TxTp", "POSCSH"}, {"DocNo", "3012345"}, {"LineNo", 0},
                       {"StockCode", "0999"}, {"LinkCode", ""}, {"Description1", "Apples"}, {"Quantity", 1}});
    param("POS", 15, "2");
    const struct {
        const char* sortOrder;
        QStringList stockCodes;
    } reads[] = {
        {"9", {"1001", "1002", "0999"}},
        {"A", {"1001", "1002", "0999"}},
        {"8", {"0999", "1001", "1002"}},
        {"", {"0999", "1002", "1001"}},   // by description, from the parameter
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.sortOrder);
        setDocument("POSCSH", "3012345");
        sdpcSortOrder = r.sortOrder;
        // A code without a layout and no copies: the dispatcher chooses the order but prints
        // nothing.
        form("POSCSH", "NOSLIP", 0);
        capture.Jobs.clear();
        onReport = nullptr;
        sdpc_PrintControl();   // chooses sdpcOrderBy
        // sdpc_Read_Document is called directly here, so the branch and number it reads by are set
        // by hand. It uses the sdpcOrderBy left by the call above.
        srPrtBranch = "B01";
        srPrtDocNo = "3012345";
        ASSERT_TRUE(sdpc_Read_Document());
        QStringList codes;
        for (qData->vQuery2.First(); !qData->vQuery2.Eof(); qData->vQuery2.Next())
            codes << qData->vQuery2.FieldByName("StockCode").AsString();
        EXPECT_EQ(codes, r.stockCodes);
        // The next round adds its form again, and two default rows for one type would leave it
        // open which is found.
        env.company->exec("DELETE FROM SYSDefForms");
    }
    setDocument("POSCSH", "3012345");
    // Parameter 15 still holds 2 from above. The caller's X wins all the same and leaves the order
    // empty, rather than falling back to the description.
    sdpcSortOrder = "X";
    form("POSCSH", "NOSLIP", 0);
    sdpc_PrintControl();
    EXPECT_EQ(sdpcOrderBy, "");
}

TEST_F(DocPrintControl, FailuresBeforeThePrintAnswerFalse)
{
    // A work table left from an earlier print shows which exits drop them.
    const auto leaveTable = [&] {
        // The table only needs to exist under the name the dispatcher uses; its single column is
        // there because a table needs one.
        stt_CreateTable_Start(sg_TempTableName("PRTINVHDR"));
        stt_AddColumn("Account", "C", 10);
        ASSERT_TRUE(stt_CreateTable_Execute());
    };

    leaveTable();
    // There is no form yet, and the form is looked up first, so the missing document is not
    // noticed. The dispatcher returns before it reaches the step that drops the work tables.
    setDocument("POSCSH", "3012345");
    EXPECT_FALSE(sdpc_PrintControl()) << "no form for the type";
    ASSERT_EQ(errors(), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "900001");
    EXPECT_TRUE(lastError().contains("NO Print Form Code was Found for : POSCSH"));
    EXPECT_TRUE(workTableExists("PRTINVHDR")) << "a failed look-up drops nothing";

    // With a form in place the run gets one step further, to the document. This failure comes
    // after the work tables are dropped, so the leftover table is gone.
    form("POSCSH", "SLIP1", 1);
    env.dialogs.shown.clear();
    setDocument("POSCSH", "NOSUCH");
    EXPECT_FALSE(sdpc_PrintControl()) << "no such document";
    ASSERT_EQ(errors(), 1) << "the six drops are harmless";
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "900002");
    EXPECT_TRUE(lastError().contains("Document NOT FOUND : [POSCSH] : NOSUCH"));
    EXPECT_EQ(env.dialogs.last().field("xLogMsg"), "[01] B01");
    EXPECT_FALSE(workTableExists("PRTINVHDR"));
    EXPECT_TRUE(capture.Jobs.isEmpty());
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSPrintAudit"), 0);

    // A header read that fails prints nothing.
    cashSale();
    // The table stays and only a column is missing, so the query itself fails. That must be told
    // apart from a document that is not found.
    env.company->exec("ALTER TABLE DOCHeader RENAME COLUMN SourceBranch TO SourceBranchGone");
    env.dialogs.shown.clear();
    setDocument("POSCSH", "3012345");
    EXPECT_FALSE(sdpc_PrintControl());
    EXPECT_TRUE(lastError().contains("SQL Error on Table: DOCHEADER"));
    EXPECT_TRUE(capture.Jobs.isEmpty());
    env.company->exec("ALTER TABLE DOCHeader RENAME COLUMN SourceBranchGone TO SourceBranch");
}

TEST_F(DocPrintControl, EachTypeAndFormFindsItsRoad)
{
    struct Case {
        const char* txTp;
        bool report;
        const char* road;
        const char* title;
    };
    // The road depends on the type together with the kind of form. DEBSOR has its own road as a
    // report but falls to the general one, document, as a slip; POSVCS has one for each kind. An
    // empty title means that only the look-up is checked.
    const Case cases[] = {
        {"DEBSOR", true, "order document", "Sales Order : D1"},
        {"DEBQOT", true, "order document", "Quotation : D1"},
        {"DEBPMT", true, "debtor payment", "Payment : D1"},
        {"POSDN1", true, "dispatch note", ""},
        {"POSVCS", true, "voucher, report form", ""},
        {"POSVCS", false, "voucher, slip", ""},
        {"DEBRFN", true, "debtor refund", ""},
        {"POSDSR", false, "till payout", ""},
        {"DEBDSP", false, "dispatch note", "Dispatch Note: D1"},
        {"DEBDEL", false, "delivery order", "Delivery Order: D1"},
        {"DEBSOR", false, "document", ""},
        {"POSCSH", true, "document", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.txTp) + (c.report ? " report" : " slip"));
        EXPECT_EQ(QString::fromLatin1(sdpc_FindRoute(c.txTp, c.report).name), QString::fromLatin1(c.road));
        // The roads' own prints are shown by their tests; here only that the
        // road names the print.
        if (!*c.title)
            continue;
        env.company->exec("DELETE FROM SYSDefForms; DELETE FROM SYSForms");
        // A report name makes the form a report form; an empty one makes it a slip.
        form(c.txTp, "F1", 1, c.report ? "REP1" : "");
        env.dialogs.shown.clear();
        setDocument(c.txTp, "D1", "D1001");
        // Cleared so that the title of the case before cannot pass for this one's. No document D1
        // is stored, and the dispatcher's answer is ignored: only the title counts.
        xPrtDocTitle.clear();
        sdpc_PrintControl();
        EXPECT_EQ(xPrtDocTitle, QString::fromLatin1(c.title));
    }
}

TEST_F(DocPrintControl, ReportFormCopiesRunOnFreshWorkTables)
{
    cashSale("5000001", "POSASL", "D1001");
    form("POSASL", "INVA4", 2, "INVA4");
    QList<int> headerRows;
    // The hook runs while a report is being made, the only moment to look into the work tables, as
    // they are dropped by the time the dispatcher returns. A header table kept from the first copy
    // would show two rows in the second.
    onReport = [&] {
        headerRows << column("SELECT count(*) AS n FROM " + sdpcHdrTable, "n").value(0).toInt();
        // Four flags of 1 add up to 4, so one data set left off fails the check.
        EXPECT_EQ(srUseCDS1 + srUseCDS2 + srUseCDS3 + srUseCDS4, 4);
        EXPECT_EQ(qData->cds02.SQL.join(' '), "SELECT * FROM " + sdpcDetTable);
    };
    setDocument("POSASL", "5000001", "D1001");
    EXPECT_TRUE(sdpc_PrintControl());
    EXPECT_EQ(reports, QStringList({"TIL/INVA4", "TIL/INVA4"}));
    EXPECT_EQ(headerRows, QList<int>({1, 1})) << "each copy sees only its own rows";
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSPrintAudit WHERE Comment LIKE '%Re-Print Account Sale'"), 2);
    EXPECT_FALSE(workTableExists("PRTINVHDR"));

    // The picking slip with sales-order values runs its own report.
    reports.clear();
    setDocument("POSASL", "5000001", "D1001");
    // The form still names INVA4; this value alone makes the dispatcher run DEBPIK3 in its place.
    sdpcPickSOValue = "Y";
    EXPECT_TRUE(sdpc_PrintControl());
    EXPECT_EQ(reports, QStringList({"TIL/DEBPIK3", "TIL/DEBPIK3"}));
    // A global like the others: left at Y it would change the report of a later print.
    sdpcPickSOValue.clear();
}

TEST_F(DocPrintControl, AccountSaleReportThroughTheRealRunner)
{
    QTemporaryDir exe;
    xEXEPath = exe.path() + "/";
    xReportPath = exe.path() + "/reports/";
    rep_RegisterBuiltins();
    // Puts the real runner in place of the recording hook, so the report is laid out and written
    // in full.
    sdpc_RunReport = [](const QString& mod, const QString& rep) { sr_RunReport(mod, rep); };
    // The detail band prints once for the header row. SQL02 is tied to it by DocNo, so the
    // subDetail band lists that invoice's lines under it.
    const QByteArray templ =
        "<report version=\"1\" name=\"INVA4\">"
        "<page width=\"210\" height=\"297\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\"/>"
        "<dataset name=\"SQL01\"><sql>SELECT * FROM ##tmp_PRTINVHDR</sql></dataset>"
        "<dataset name=\"SQL02\" keys=\"DocNo=DocNo\"><sql>SELECT * FROM ##tmp_PRTINVDET</sql></dataset>"
        "<band type=\"detail\" height=\"12\">"
        "<expr x=\"0\" y=\"0\" w=\"120\" h=\"6\" expr=\"'Account: ' + Account + ' ' + TradeName\"/>"
        "<expr x=\"0\" y=\"6\" w=\"120\" h=\"6\" expr=\"'Invoice: ' + DocNo\"/>"
        "<text x=\"130\" y=\"0\" w=\"20\" h=\"6\" text=\"Total\"/>"
        "<field x=\"150\" y=\"0\" w=\"30\" h=\"6\" align=\"right\" mask=\",0.00\" field=\"TotalIncl\"/></band>"
        "<band type=\"subDetail\" dataset=\"SQL02\" height=\"6\">"
        "<field x=\"0\" y=\"0\" w=\"80\" h=\"6\" field=\"Description1\"/>"
        "<field x=\"100\" y=\"0\" w=\"30\" h=\"6\" align=\"right\" mask=\",0.00\" field=\"LineTotalIncl\"/></band>"
        "</report>";
    // The template is full of single quotes, which would end the SQL text early. Base64 has none,
    // and decode turns it back into bytes in the database.
    env.company->exec("INSERT INTO SysReports (CO, ModCode, RepName, SQL01, ReportTemplate) VALUES ('01', 'TIL',"
                      " 'INVA4', 'SELECT * FROM ##tmp_PRTINVHDR', decode('" +
                      QString::fromLatin1(templ.toBase64()) + "', 'base64'))");
    // Name and TradeName differ, so the PDF shows which of them reached the work table: it must be
    // Mbeki Hardware.
    row("DEBMaster", {{"Branch", "B01"}, {"Account", "D1001"}, {"Name", "Mbeki Builders"},
                      {"TradeName", "Mbeki Hardware"}});
    cashSale("5000001", "POSASL", "D1001");
    form("POSASL", "INVA4", 1, "INVA4");
    setDocument("POSASL", "5000001", "D1001");
    sr_ClearReportParams();
    srOutPutType = "P";
    srRepTitle = "DocumentNo-5000001";
    EXPECT_TRUE(sdpc_PrintControl());
    // An empty location means that no PDF was made, so the test stops here and shows the last
    // error instead of reading a file that is not there.
    ASSERT_FALSE(srPDFLocation.isEmpty()) << lastError().toStdString();
    const QString text = tst_PdfText(srPDFLocation);
    EXPECT_TRUE(text.contains("Account: D1001 Mbeki Hardware")) << text.toStdString();
    EXPECT_TRUE(text.contains("White Bread 700g"));
    EXPECT_TRUE(text.contains("Milk 2L"));
    EXPECT_TRUE(text.contains("42.52"));
    // The label and the amount are separate items on the page, so the space between them in the
    // extracted text can vary; the pattern accepts any amount of it.
    EXPECT_TRUE(text.contains(QRegularExpression("Total\\s+76.50"))) << text.toStdString();
}

} // namespace
