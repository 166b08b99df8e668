// The document report templates under reports/TIL and reports/DEB: each
// names only columns of the tables it reads, and each kind prints from a
// fixture document through the dispatcher on the real runner; the PDF's
// text is read back with pdftotext.
#include "DocPrintTestSupport.h"
#include "REP000.h"
#include "RepSys.h"
#include "SysDocReprints.h"
#include "SysNumToWords.h"
#include "SysPrtWorkTables.h"
#include "SysReportDevice.h"
#include "SysReportEngine.h"
#include "SysReportTemplate.h"
#include "SysTempTables.h"
#include "TestPaths.h"
#include "PdfText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace qor;

namespace {

QString reportsDir() { return tst_SourceDir() + "/reports"; }

// The iterator takes no subdirectory flag, so only the top level of each folder is read. Its order
// is unspecified, so the list is sorted. A folder that isn't there adds nothing and raises no
// error, so the caller has to check for an empty list.
QStringList templateFiles()
{
    QStringList out;
    for (const char* mod : {"TIL", "DEB"}) {
        QDirIterator it(reportsDir() + "/" + mod, {"*.xml"}, QDir::Files);
        while (it.hasNext())
            out << it.next();
    }
    out.sort();
    return out;
}

// The names an attribute value reads: field names and the bare words of
// expressions (not in quotes, not a call, not a word of the language).
QSet<QString> namesRead(const QString& xml)
{
    // Compared after upper-casing, so the entries must be upper case.
    static const QSet<QString> k_words{"AND", "OR", "NOT", "TRUE", "FALSE", "PAGE", "PAGECOUNT", "DATE", "TIME"};
    QSet<QString> out;
    static const QRegularExpression attr(QStringLiteral("\\b(field|expr|visible)=\"([^\"]*)\""));
    for (auto m = attr.globalMatch(xml); m.hasNext();) {
        const auto a = m.next();
        QString text = a.captured(2);
        // The ampersand goes last, so an escaped entity is decoded once: &amp;lt; ends as the text
        // &lt; and not as a bare <.
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&apos;", "'").replace("&amp;", "&");
        if (a.captured(1) == QLatin1String("field")) {
            // A dataset prefix is dropped, so Hdr.DocNo gives DOCNO, and a name without a dot
            // stays whole. The word list isn't applied to this attribute, so a column named DATE
            // would still be checked here.
            out << text.section('.', -1).toUpper();
            continue;
        }
        // Quoted literals go before the words are picked out. TxTp = 'POSASL' then yields TXTP
        // alone, and POSASL isn't taken for a column.
        text.remove(QRegularExpression(QStringLiteral("'[^']*'")));
        // The second group catches an opening bracket after the word, which marks a call. In
        // Fmt(Total) the word Fmt is passed over and TOTAL is kept.
        static const QRegularExpression word(QStringLiteral("([A-Za-z_][A-Za-z0-9_.]*)\\s*(\\()?"));
        for (auto w = word.globalMatch(text); w.hasNext();) {
            const auto x = w.next();
            const QString name = x.captured(1).section('.', -1).toUpper();
            if (x.captured(2).isEmpty() && !k_words.contains(name))
                out << name;
        }
    }
    return out;
}

// Puts the real report runner behind the dispatcher and keeps what it produced. Each run through
// sdpc_RunReport adds one entry to reports and one to pdfs, so the same index finds a run's name
// and its file. Tests that start a second print must clear both lists together.
class DocumentTemplates : public DocPrintFixture {
protected:
    // Holds the device PDFs and goes with the fixture object, so a test has to read them before it
    // ends.
    QTemporaryDir exe;
    QStringList pdfs;      // one per report run, in order
    QStringList devices;   // printer of each direct print

    void SetUp() override
    {
        DocPrintFixture::SetUp();
        rep_RegisterBuiltins();
        RepSys_Register();
        xEXEPath = exe.path() + "/";
        xReportPath = exe.path() + "/reports/";
        xCOName = "Corvane Family Market";
        xCOBusAddress1 = "12 Main Road";
        xCOBusAddress2 = "Rondebosch";
        xBRName = "Corvane Rondebosch";
        // Takes the place of the dispatcher's run hook: the name is noted, the report really runs,
        // and its PDF is looked up afterwards. The device path is cleared first so that a direct
        // print of an earlier run can't be credited to this one.
        sdpc_RunReport = [this](const QString& mod, const QString& rep) {
            reports << mod + "/" + rep;
            m_lastDevicePdf.clear();
            sr_RunReport(mod, rep);
            // A run that left no srPDFLocation is taken to have gone to a printer, and the device
            // PDF is used. If there is neither, an empty string is still added to keep pdfs in
            // step with reports.
            pdfs << (srPDFLocation.isEmpty() ? m_lastDevicePdf : srPDFLocation);
        };
        m_savedPrint = rep_PrintDevice;
        // Direct prints become PDFs too, so their text can be read back in the same way. The
        // printer name is added before the file is numbered, so the first is device-1.pdf and no
        // later print overwrites it.
        rep_PrintDevice = [this](const TRepDocument& doc, const QString& printer, QString* error) {
            devices << printer;
            m_lastDevicePdf = exe.path() + QStringLiteral("/device-%1.pdf").arg(devices.size());
            return rep_WritePdf(doc, m_lastDevicePdf, error);
        };
        // A report on cleared run parameters opens the viewer: its PDF button.
        rep_ViewerHook = [](TfrmREP000& viewer) { viewer.PrintToPDF(); };
        // Replaced by a call that does nothing, so a finished PDF isn't opened on the machine that
        // runs the tests.
        rep_OpenFile = [](const QString&) {};
        // The stock sits in branch B00 while the documents below are in B01. The picking slip test
        // looks for bin A-01 from these rows.
        env.company->exec("INSERT INTO STKMaster (CO, Branch, StockCode, LinkCode, Description1, SerialTrack,"
                          " BinLocation) VALUES ('01','B00','1001','','White Bread 700g','N','A-01'),"
                          " ('01','B00','1002','','Milk 2L','N','C-07')");
        // Name and TradeName differ on purpose of telling them apart: the refund expects D1001
        // Mbeki Builders, and its own payout row doesn't hold that name.
        row("DEBMaster", {{"Branch", "B01"}, {"Account", "D1001"}, {"Name", "Mbeki Builders"},
                          {"TradeName", "Mbeki Hardware"}});
    }
    void TearDown() override
    {
        // The replacement captures this fixture, so it must not stay in the global hook once the
        // fixture is gone.
        rep_PrintDevice = m_savedPrint;
        rep_ViewerHook = nullptr;
        rep_OpenFile = nullptr;
        DocPrintFixture::TearDown();
    }

public:
    using DocPrintFixture::cashSale;
    using DocPrintFixture::form;
    using DocPrintFixture::param;
    using DocPrintFixture::row;

private:
    std::function<bool(const TRepDocument&, const QString&, QString*)> m_savedPrint;
    QString m_lastDevicePdf;
};

} // namespace

// Opens every dataset of every template against empty tables: the result has no need of rows,
// because only its column names are compared with the names the XML reads.
TEST_F(DocumentTemplates, EachNamesOnlyColumnsOfItsTables)
{
    // The work tables of every layout, empty, under the session's names.
    const struct {
        const char* base;
        std::span<const TWorkColumn> columns;
    } layouts[] = {{"PRTINVHDR", prt_InvHdrColumns()}, {"PRTINVDET", prt_InvDetColumns()},
                   {"PRTINVSER", prt_InvSerColumns()}, {"PRTINVKIT", prt_InvKitColumns()},
                   {"PRTCAGELINES", prt_CageLineColumns()}};
    // Created under the names sg_TempTableName gives for the session. An assertion is used because
    // without these tables the templates that read them would each fail for the same reason.
    for (const auto& l : layouts)
        ASSERT_TRUE(prt_CreateWorkTable(sg_TempTableName(QLatin1String(l.base)), l.columns));
    ASSERT_TRUE(drp_CreateIouTable());
    const QStringList files = templateFiles();
    // Without this, a wrong folder would give no files and the loop would pass having checked
    // nothing.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        TRepTemplate t;
        try {
            t = TRepTemplate::load(xml, QFileInfo(file).completeBaseName());
        } catch (const EQorError& e) {
            // A template that fails to load is reported and skipped, so the remaining files are
            // still checked in the same run.
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_EQ(t.name, QFileInfo(file).completeBaseName());
        // One set for the whole template. Since namesRead drops the dataset prefix, a name passes
        // when any dataset of the template has that column.
        QSet<QString> columns;
        for (const TRepDatasetDef& d : t.datasets) {
            TQuery q("qryTemplate", &env.qData.Corvane);
            // Grouping and ordering are part of the statement, so a wrong column there fails when
            // the query opens, just as one in the select does.
            q.SQL = QStringList{rep_BuildStatement(d.sql, QString(), d.groupBy, d.orderBy)};
            try {
                q.Open();
            } catch (const EQorError& e) {
                // The columns of a dataset that failed to open are missing from the set, so "no
                // column" failures further down for the same file may come from this one error.
                ADD_FAILURE() << d.name.toStdString() << ": " << e.what();
                continue;
            }
            for (int i = 0; i < q.FieldCount(); ++i)
                columns << q.FieldName(i).toUpper();
            // The set holds the columns of this dataset and the ones before it, so a key column
            // found only in a later dataset fails here.
            for (const auto& k : d.keys)
                EXPECT_TRUE(columns.contains(k.second.toUpper())) << k.second.toStdString();
        }
        for (const QString& name : namesRead(QString::fromUtf8(xml)))
            EXPECT_TRUE(columns.contains(name)) << "no column " << name.toStdString();
    }
}

namespace {
// One document kind: how to set it up, what to ask the dispatcher for, and what the chosen PDF
// must and must not say.
struct TKindCase {
    const char* name;
    // Called once the tables are emptied and before the dispatcher runs. It is handed the fixture,
    // whose row, form, param and cashSale are made public for this use.
    std::function<void(DocumentTemplates&)> arrange;
    QString txTp, docNo, account;
    // Written as module/name, as the run hook records it. A case may cause several runs, and the
    // first with this name is read.
    QString report;   // the run whose PDF is read
    // Plain substrings, looked for anywhere in the text of the PDF.
    QStringList present, absent;
    QStringList rows;   // patterns each of which one text line of the PDF matches
};

// One dispatch of one line, used for both the dispatch note and the delivery order. The quantity
// 2.6 shows that a fraction isn't rounded away in print.
void dispatchRows(DocumentTemplates& f)
{
    f.row("DEBDispHdr", {{"Branch", "B01"}, {"Account", "D1001"}, {"DispatchNo", "DSP1"}, {"Name", "Mbeki Builders"},
                         {"DocNo", "5000001"}, {"DispDate", "2026/03/14"}, {"DTOTime", "10:02:55"}, {"WH", "W1"},
                         {"Address1", "14 Voortrekker Road"}, {"Notes", "Back gate"}});
    f.row("DEBDispDet", {{"Branch", "B01"}, {"Account", "D1001"}, {"DispatchNo", "DSP1"}, {"StockCode", "2040"},
                         {"LinkCode", ""}, {"Description1", "Garden Hose 30m"}, {"Quantity", 2.6}});
}

// The refund case hands the dispatcher no account, so the D1001 it expects in print has to come
// from this row.
void payoutRow(DocumentTemplates& f, const char* type)
{
    f.row("POSPayOuts", {{"Branch", "B01"}, {"TillNo", "03"}, {"DocNo", "P1"}, {"TxTp", type},
                         {"PayDate", "2026/03/14"}, {"Paytime", "09:41:10"}, {"Payee", "City Cleaners"},
                         {"Details", "Window cleaning"}, {"Amount", 180.5}, {"GLAcNo", "DEBPAY"},
                         {"SAPGLAcNo", "D1001"}});
}
} // namespace

TEST_F(DocumentTemplates, EveryKindPrints)
{
    // The amounts of the sale: 2 x 16.99 = 33.98, and with 42.52 that makes 76.50. Slips that go
    // with the goods must show none of them.
    const QStringList prices{"16.99", "33.98", "42.52", "76.50"};
    const TKindCase cases[] = {
        {"account sale invoice",
         [](DocumentTemplates& f) {
             // The row patterns tie quantity, price and line total to one printed line. The last
             // three are the totals, where 66.52 + 9.98 = 76.50.
             f.cashSale("5000001", "POSASL", "D1001");
             f.form("POSASL", "INVA4", 1, "INVA4");
         },
         "POSASL", "5000001", "D1001", "TIL/INVA4",
         {"TAX INVOICE", "5000001", "Account: D1001", "Cash Customer", "1001", "White Bread 700g", "33.98", "76.50",
          "Page 1 of 1"},
         {"CREDIT NOTE"},
         {"White Bread 700g\\s+2\\s+16\\.99\\s+33\\.98$", "Milk 2L\\s+1\\s+42\\.52\\s+42\\.52$",
          "66\\.52$", "9\\.98$", "76\\.50$"}},
        {"account return credit note",
         [](DocumentTemplates& f) {
             // The same two lines as the account sale, under a return type, must change the
             // heading and leave the amounts as they were.
             f.cashSale("6000001", "POSART", "D1001");
             f.form("POSART", "INVA4", 1, "INVA4");
         },
         "POSART", "6000001", "D1001", "TIL/INVA4", {"CREDIT NOTE", "6000001", "Milk 2L", "76.50"}, {"TAX INVOICE"},
         {"White Bread 700g\\s+2\\s+16\\.99\\s+33\\.98$", "Milk 2L\\s+1\\s+42\\.52\\s+42\\.52$"}},
        {"quotation",
         [](DocumentTemplates& f) {
             // A quotation is stored in the order tables, not in the DOC tables. The totals agree
             // with the single line below: 104.78 + 15.72 = 120.50.
             f.row("ORDHeader", {{"Branch", "B01"}, {"TxTp", "DEBQOT"}, {"DocNo", "Q7"}, {"Account", "D1001"},
                                 {"Name", "Mbeki Builders"}, {"TranDate", "2026/03/14"}, {"VATIndicator", "I"},
                                 {"TotalExcl", 104.78}, {"TotalVAT", 15.72}, {"TotalIncl", 120.5}});
             // The price has more decimals than are printed. 7 x 17.2143 gives 120.50, whereas the
             // printed 17.21 times 7 would give 120.47, so the pattern shows that the total isn't
             // worked out again from the rounded price.
             f.row("ORDDetails", {{"Branch", "B01"}, {"TxTp", "DEBQOT"}, {"DocNo", "Q7"}, {"LineNo", 1},
                                  {"StockCode", "1001"}, {"LinkCode", ""}, {"Account", "D1001"},
                                  {"Description1", "White Bread 700g"}, {"Quantity", 7}, {"Units", 1},
                                  {"Price", 17.2143}, {"PriceIncl", 17.2143}, {"PriceExcl", 14.969},
                                  {"VATRate", 15.0}, {"VATIndicator", "I"}, {"LineTotal", 120.5},
                                  {"LineTotalExcl", 104.78}, {"LineVAT", 15.72}, {"LineTotalIncl", 120.5}});
             f.form("DEBQOT", "QUOTE", 1, "QUOTE");
         },
         "DEBQOT", "Q7", "", "TIL/QUOTE", {"QUOTATION", "Q7", "D1001", "1001", "White Bread 700g", "120.50"}, {},
         {"White Bread 700g\\s+7\\s+17\\.21\\s+120\\.50$"}},
        {"picking slip after an invoice",
         [](DocumentTemplates& f) {
             // The document is still an invoice. The slip is an extra run caused by the option set
             // below, and the case reads that run's PDF and not the invoice's.
             f.cashSale("5000001", "POSASL", "D1001");
             f.form("POSASL", "INVA4", 1, "INVA4");
             f.form("DEBPIK", "PICK", 1, "PICK");
             sdpcPickSlipOnInvoice = "Y";
         },
         "POSASL", "5000001", "D1001", "TIL/PICK", {"PICKING SLIP", "5000001", "D1001", "1001", "A-01", "Milk 2L"},
         prices},
        {"delivery note after an invoice",
         [](DocumentTemplates& f) {
             f.cashSale("5000001", "POSASL", "D1001");
             f.form("POSASL", "INVA4", 1, "INVA4");
             f.form("DEBDNT", "DELNOTE", 1, "DELNOTE");
             sdpcDelNoteOnInvoice = "Y";
         },
         "POSASL", "5000001", "D1001", "TIL/DELNOTE",
         {"DELIVERY NOTE", "5000001", "D1001", "1002", "Received in good order by:"}, prices},
        {"picking slip with sales-order values",
         [](DocumentTemplates& f) {
             // No form row is set up for the slip here: the option alone leads to DEBPIK3, with
             // its Ordered and Balance columns.
             f.cashSale("5000001", "POSASL", "D1001");
             f.form("POSASL", "INVA4", 1, "INVA4");
             sdpcPickSOValue = "Y";
         },
         "POSASL", "5000001", "D1001", "TIL/DEBPIK3", {"PICKING SLIP", "Ordered", "Balance", "1001"}, prices},
        {"dispatch note",
         [](DocumentTemplates& f) {
             dispatchRows(f);
             f.form("DEBDSP", "DISPNOTE", 1, "DISPNOTE");
         },
         "DEBDSP", "DSP1", "D1001", "TIL/DISPNOTE", {"DISPATCH NOTE", "DSP1", "5000001", "2040", "Garden Hose 30m", "2.6"},
         {}},
        {"delivery order",
         [](DocumentTemplates& f) {
             dispatchRows(f);
             f.form("DEBDEL", "DELORDER", 1, "DELORDER");
         },
         "DEBDEL", "DSP1", "D1001", "TIL/DELORDER", {"DELIVERY ORDER", "DSP1", "D1001", "2040", "2.6"}, {}},
        {"disbursement",
         [](DocumentTemplates& f) {
             payoutRow(f, "POSDBP");
             f.form("POSDBP", "PAYOUT", 1, "PAYOUT");
         },
         "POSDBP", "P1", "", "TIL/PAYOUT", {"DISBURSEMENT", "P1", "City Cleaners", "180.50"}, {}},
        {"debtor refund",
         [](DocumentTemplates& f) {
             payoutRow(f, "DEBRFN");
             f.form("DEBRFN", "REFUND", 1, "REFUND");
         },
         "DEBRFN", "P1", "", "TIL/REFUND", {"DEBTOR CASH REFUND", "P1", "D1001 Mbeki Builders", "180.50"}, {}},
        {"debtor payment",
         [](DocumentTemplates& f) {
             // A payment needs a header and no lines. Its template is the one in this table that
             // comes from DEB, and it prints the amount both as 500.00 and in words.
             f.row("DOCHeader", {{"Branch", "B01"}, {"SourceBranch", "B01"}, {"TxTp", "DEBPMT"}, {"DocNo", "PM1"},
                                 {"Account", "D1001"}, {"Name", "Mbeki Builders"}, {"TranDate", "2026/03/14"},
                                 {"TotalIncl", 500.0}, {"Cash", 500.0}});
             f.form("DEBPMT", "PAYMENT", 1, "PAYMENT");
         },
         "DEBPMT", "PM1", "D1001", "DEB/PAYMENT", {"PAYMENT RECEIPT", "PM1", "D1001", "500.00", "FIVE HUNDRED"}, {}},
    };
    for (const TKindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases reuse the numbers 5000001, DSP1 and P1, so rows left by the case before
        // would be duplicates or would send it to the wrong form. The stock and debtor rows come
        // from SetUp, which runs once per test, and are therefore kept.
        for (const char* t : {"SYSDefForms", "SYSForms", "DOCHeader", "DOCDetails", "ORDHeader", "ORDDetails",
                              "POSPayOuts", "DEBDispHdr", "DEBDispDet"})
            env.company->exec(QStringLiteral("DELETE FROM ") + t);
        reports.clear();
        pdfs.clear();
        setDocument(c.txTp, c.docNo, c.account);
        // Cleared before arrange, which turns on just the options its own case needs.
        sdpcPickSOValue.clear();
        sdpcPickSlipOnInvoice.clear();
        c.arrange(*this);
        sr_ClearReportParams();
        // Set after the parameters are cleared, so that the clearing can't undo it.
        srOutPutType = "P";
        sdpc_PrintControl();
        // Cleared before the assertions, since a failed one leaves the test at once and the option
        // would stay on for the next test.
        sdpcPickSOValue.clear();
        // indexOf gives -1 when the report didn't run. The assertion then stops before -1 is used
        // as an index into pdfs, and lists the runs there were.
        const int run = int(reports.indexOf(c.report));
        ASSERT_GE(run, 0) << reports.join(", ").toStdString() << " " << lastError().toStdString();
        ASSERT_FALSE(pdfs[run].isEmpty()) << lastError().toStdString();
        const QString text = tst_PdfText(pdfs[run]);
        for (const QString& p : c.present)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(text.contains(a)) << a.toStdString() << "\n" << text.toStdString();
        const QStringList lines = text.split('\n');
        // Lines are trimmed because the text may be padded to keep its layout, and the patterns
        // end in $. They don't start with ^, so a stock code may stand before the description.
        for (const QString& r : c.rows) {
            const QRegularExpression pattern(r);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const QString& l) { return pattern.match(l.trimmed()).hasMatch(); }))
                << r.toStdString() << "\n" << text.toStdString();
        }
        // For looking at the layouts by eye: with the variable set, page one is saved as a small
        // picture such as TIL_INVA4-POSASL.png. The exit code isn't checked, so a missing pdftoppm
        // fails nothing.
        if (qEnvironmentVariableIsSet("TEMPLATE_PNG_DIR"))
            QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", pdfs[run],
                                           qEnvironmentVariable("TEMPLATE_PNG_DIR") + "/" +
                                               QString(c.report).replace('/', '_') + "-" + c.txTp});
    }
}

TEST_F(DocumentTemplates, SerialSheetAndCageSlipPrint)
{
    // Both serial numbers carry the account, number, line and type of the sale made below, which
    // is how they belong to its first line.
    env.company->exec(
        "INSERT INTO STKSerialMst (CO, Branch, StockCode, LinkCode, SerialNo, DEBAccount, DEBName, DEBDocNo,"
        " DEBDocDate, DEBDocLineNo, DocTxTp) VALUES"
        " ('01','B00','1001','','HD-0001','D1001','Mbeki Builders','5000001','2026/03/14',1,'POSASL'),"
        " ('01','B00','1001','','HD-0002','D1001','Mbeki Builders','5000001','2026/03/14',1,'POSASL')");
    env.company->exec("INSERT INTO STKCageMst (CO, Branch, CageCode, Description, NetPrinter) VALUES"
                      " ('01','B00','B','Cage B - Dairy','CAGE-B-PRN')");
    // Only stock 1002 is in the cage, so the slip must list the milk and leave out the bread of
    // the same invoice.
    env.company->exec("INSERT INTO STKCageItems (CO, Branch, CageCode, StockCode, LinkCode) VALUES"
                      " ('01','B00','B','1002','')");
    param("TIL", 92, "Y");
    param("TIL", 93, "B");
    param("POS", 17, "N");
    cashSale("5000001", "POSASL", "D1001");
    form("POSASL", "INVA4", 1, "INVA4");
    setDocument("POSASL", "5000001", "D1001");
    sdpcPrintSerialSheet = "Y";
    sr_ClearReportParams();
    srOutPutType = "P";
    EXPECT_TRUE(sdpc_PrintControl());
    // The order matters as well as the names: the indexes 1 and 2 into pdfs below rely on it.
    ASSERT_EQ(reports, QStringList({"TIL/INVA4", "TIL/INVSER", "TIL/U_SLIP_CAGE01"})) << lastError().toStdString();
    // One entry means that the cage slip alone went straight to a printer, the one named in its
    // cage row.
    EXPECT_EQ(devices, QStringList{"CAGE-B-PRN"});
    const QString serials = tst_PdfText(pdfs[1]);
    for (const char* p : {"SERIAL NUMBERS", "5000001", "D1001", "HD-0001", "HD-0002", "White Bread 700g"})
        EXPECT_TRUE(serials.contains(p)) << p << "\n" << serials.toStdString();
    const QString cage = tst_PdfText(pdfs[2]);
    for (const char* p : {"Cage B - Dairy", "CAGE DISPATCH", "5000001", "1002", "Milk 2L"})
        EXPECT_TRUE(cage.contains(p)) << p << "\n" << cage.toStdString();
    EXPECT_FALSE(cage.contains("White Bread"));
    if (qEnvironmentVariableIsSet("TEMPLATE_PNG_DIR"))
        for (int i : {1, 2})
            QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", pdfs[i],
                                           qEnvironmentVariable("TEMPLATE_PNG_DIR") + "/" +
                                               QString(reports[i]).replace('/', '_')});
}

// The I.O.U. as the re-print screen prints it: its work table, its row and
// the amount in words are the program's own.
TEST_F(DocumentTemplates, IouPrintsTheAmountInWords)
{
    // Filled in by hand, with no document rows in the database: drp_PrintIOU is given its values
    // in this structure.
    TReprintDoc doc;
    doc.sourceBranch = "B01";
    doc.txTp = "POSASL";
    doc.docNo = "5000001";
    doc.account = "D1001";
    doc.name = "Mbeki Builders";
    doc.tranDate = "2026/03/14";
    doc.tranTime = "10:15:42";
    doc.address1 = "4 Long Street";
    doc.address2 = "Cape Town";
    doc.address4 = "8001";
    doc.telephone = "021 555 0102";
    doc.vatNumber = "4410112233";
    doc.paymentDate = "2026/04/13";
    doc.totalIncl = 1150.25;
    const auto savedRun = drp_RunReport;
    // Passes the run on to the fixture's hook, so it is recorded like the others. The output type
    // is set right before the run, so nothing drp_PrintIOU does earlier can change it.
    drp_RunReport = [](const QString& mod, const QString& rep) {
        srOutPutType = "P";
        sdpc_RunReport(mod, rep);
    };
    const bool printed = drp_PrintIOU(doc);
    // Put back before any assertion, so that a failure can't leave the replacement in place for
    // other tests.
    drp_RunReport = savedRun;
    ASSERT_TRUE(printed) << lastError().toStdString();
    ASSERT_EQ(reports, QStringList{"TIL/IOU001"});
    ASSERT_FALSE(pdfs.value(0).isEmpty()) << lastError().toStdString();
    // The amount in words may wrap on the page. Reducing each break and run of spaces to one
    // space, here and in words, lets them be compared.
    const QString text = tst_PdfText(pdfs[0]).simplified();
    const QString words = sntw_AmountInWords(1150.25).simplified();
    // Checked against a fixed text as well, because otherwise the same wrong wording in the
    // function and on the page would pass.
    EXPECT_EQ(words, "ONE THOUSAND ONE HUNDRED FIFTY RANDS AND TWENTY FIVE CENTS");
    for (const QString& p : {QStringLiteral("I.O.U."), QStringLiteral("5000001"), QStringLiteral("D1001"),
                             QStringLiteral("Mbeki Builders"), QStringLiteral("1 150.25"), words,
                             QStringLiteral("2026/04/13")})
        EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
    if (qEnvironmentVariableIsSet("TEMPLATE_PNG_DIR"))
        QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", pdfs[0],
                                       qEnvironmentVariable("TEMPLATE_PNG_DIR") + "/TIL_IOU001"});
}

// Prints two sales of the demo data with the forms that data brings along; no form rows are added
// here.
TEST_F(DocumentTemplates, DemoSalesPrintOnTheirDemoForms)
{
    env.loadDemo();
    TestSession demo{TestSessionValues{}};   // the demo company's branch 01
    const struct {
        const char* txTp;
        const char* docNo;
        const char* account;
        // Captured print jobs expected, as opposed to report runs. The cash sale gives one job and
        // no report, the account sale one report and no job.
        int jobs;
        QStringList reports;
    } cases[] = {
        {"POSCSH", "CSH000201", "CASH", 1, {}},
        {"POSASL", "ASL000301", "ANV001", 0, {"TIL/INVA4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.txTp);
        reports.clear();
        pdfs.clear();
        // Emptied for each case, because the job count is compared exactly.
        capture.Jobs.clear();
        sdpc_ResetParams();
        // The demo documents belong to branch 01, not to the B01 of the other tests, so the
        // dispatcher's parameters are filled in one by one.
        sdpcSourceBranch = "01";
        sdpcTxTp = c.txTp;
        sdpcDocNo = c.docNo;
        sdpcAccount = c.account;
        sdpcRePrint = "N";
        sr_ClearReportParams();
        srOutPutType = "P";
        EXPECT_TRUE(sdpc_PrintControl()) << lastError().toStdString();
        EXPECT_EQ(capture.Jobs.size(), c.jobs);
        EXPECT_EQ(reports, c.reports);
        if (!c.reports.isEmpty() && !pdfs.value(0).isEmpty()) {
            const QString text = tst_PdfText(pdfs[0]);
            for (const char* p : {"TAX INVOICE", "ASL000301", "ANV001", "Anvil Hardware", "Cement 50kg", "211.60"})
                EXPECT_TRUE(text.contains(p)) << p << "\n" << text.toStdString();
        }
    }
}

// The invoice's optional blocks: the fiscal number and signature, the VIP
// points, the rewards text, the balances and the indented kit components show
// when the document has them, and a plain invoice leaves them out.
TEST_F(DocumentTemplates, InvoiceShowsItsOptionalSectionsOnlyWhenFilled)
{
    // Each text must be present in the filled pass and absent in the plain one, so none of them
    // may be something a plain invoice prints anyway.
    const QStringList sections{"BP No: BP-1", "Fiscal signature: SIG-1", "VIP points earned: 30", "Level: Silver",
                               "Lumora Rewards", "Card Number: 900042", "Tool Kit", "Screwdriver", "Pliers",
                               "Serial No: HD-0001", "HD-0002"};
    // The filled pass comes first, so the plain one also shows that nothing is carried over from
    // it.
    const struct {
        const char* name;
        bool filled;
    } cases[] = {{"with every section", true}, {"plain invoice", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"SYSDefForms", "SYSForms", "DOCHeader", "DOCDetails", "DOCPayments", "DEBTxan",
                              "DEBBalance", "POSVIPTxan", "POSVIPProgress", "STKKitMaster", "STKSerialMst"})
            env.company->exec(QStringLiteral("DELETE FROM ") + t);
        // Only the items added by the filled pass are removed; 1001 and 1002 come from SetUp and
        // are needed by both passes.
        env.company->exec("DELETE FROM STKMaster WHERE StockCode IN ('K1', 'S1', 'S2', 'D200')");
        reports.clear();
        pdfs.clear();
        xParameters.clear();
        xRevmaxActive = c.filled ? "Y" : "N";
        cashSale("5000001", "POSASL", "D1001");
        form("POSASL", "INVA4", 1, "INVA4");
        if (c.filled) {
            param("CO", 93, "Y");
            param("POS", 17, "Y");
            // The member number 1042 in UField4 matches VIPNo in the points rows below. UField3
            // separates its parts with #br, and its CardNumber:900042 is expected in print as Card
            // Number: 900042.
            env.company->exec("UPDATE DOCHeader SET LoyaltyPnts = 30, UField4 = 'VIP-MemberNo-1042-CardNo-77',"
                              " UField3 = 'Name:Thandi#brCardNumber:900042#brBalance:10.00#brDouble points Friday'");
            // 500 less 120 leaves 380, which lies within 0 to 999, the range of the one level set
            // up next.
            env.company->exec("INSERT INTO POSVIPTxan (CO, VIPNo, DrCr, Points) VALUES ('01', 1042, 'D', 500),"
                              " ('01', 1042, 'C', 120)");
            env.company->exec("INSERT INTO POSVIPProgress (SeqNo, Description, Level, MaxLevel) VALUES"
                              " (1, 'Silver', 0, 999)");
            // Paid 50 and open 26.5 add up to the invoice's 76.5.
            env.company->exec("INSERT INTO DEBTxan (CO, Branch, Account, TxTp, DocNo, Amount, Balance, PaidAmount)"
                              " VALUES ('01', 'B01', 'D1001', 'POSASL', '5000001', 76.5, 26.5, 50)");
            env.company->exec("INSERT INTO DEBBalance (CO, Branch, Account, AP, DCurr) VALUES"
                              " ('01', 'B01', 'D1001', 202603, 1200.5)");
            env.company->exec("INSERT INTO STKMaster (CO, Branch, StockCode, LinkCode, Description1, SerialTrack)"
                              " VALUES ('01','B00','K1','','Tool Kit','N'), ('01','B00','S1','','Screwdriver','N'),"
                              " ('01','B00','S2','','Pliers','N'), ('01','B00','D200','','Hammer Drill','Y')");
            // Two serial numbers on one line: the label is expected before the first, while the
            // second is looked for by its number alone.
            env.company->exec("INSERT INTO STKSerialMst (CO, Branch, StockCode, LinkCode, SerialNo, DEBAccount,"
                              " DEBDocNo, DocTxTp) VALUES ('01','B00','D200','','HD-0001','D1001','5000001','POSASL'),"
                              " ('01','B00','D200','','HD-0002','D1001','5000001','POSASL')");
            // Two components of K1, one with KitPrintPrice on and one with it off. Both names must
            // print either way.
            env.company->exec("INSERT INTO STKKitMaster (CO, Branch, StockCode, KitStockCode, KitLinkCode, KitQty,"
                              " KitPriceIncl, KitPriceExcl, KitPrintPrice) VALUES"
                              " ('01','B00','K1','S1','',1,45.5,39.57,'Y'), ('01','B00','K1','S2','',2,30,26.09,'N')");
            // Priced at zero, like the line after it, so the added lines leave the sale's total at
            // 76.50.
            row("DOCDetails", {{"Branch", "B01"}, {"TxTp", "POSASL"}, {"DocNo", "5000001"}, {"LineNo", 3},
                               {"StockCode", "K1"}, {"LinkCode", ""}, {"StockType", "K"},
                               {"Description1", "Tool Kit"}, {"Quantity", 1}, {"Price", 0.0}, {"BasePrice", 0.0},
                               {"LineTotalIncl", 0.0}});
            row("DOCDetails", {{"Branch", "B01"}, {"TxTp", "POSASL"}, {"DocNo", "5000001"}, {"LineNo", 4},
                               {"StockCode", "D200"}, {"LinkCode", ""}, {"StockType", "S"},
                               {"Description1", "Hammer Drill"}, {"Quantity", 1}, {"Price", 0.0}, {"BasePrice", 0.0},
                               {"LineTotalIncl", 0.0}});
            row("DOCPayments", {{"Branch", "B01"}, {"TxTp", "POSASL"}, {"DocNo", "5000001"}, {"PayCode", "RV"},
                                {"Signature", "SIG-1"}, {"BPNumber", "BP-1"}});
        }
        setDocument("POSASL", "5000001", "D1001");
        sr_ClearReportParams();
        srOutPutType = "P";
        EXPECT_TRUE(sdpc_PrintControl()) << lastError().toStdString();
        // A global, so it is switched off before the assertions that can end the test.
        xRevmaxActive = "N";
        ASSERT_EQ(reports, QStringList{"TIL/INVA4"}) << lastError().toStdString();
        ASSERT_FALSE(pdfs.value(0).isEmpty()) << lastError().toStdString();
        const QString text = tst_PdfText(pdfs[0]);
        for (const QString& s : sections)
            EXPECT_EQ(text.contains(s), c.filled) << s.toStdString() << "\n" << text.toStdString();
        // Neither figure occurs among the plain invoice's amounts, so finding one there would mean
        // that the balance block was printed.
        const QStringList balances{"26.50", "50.00"};
        for (const QString& b : balances)
            EXPECT_EQ(text.contains(b), c.filled) << b.toStdString() << "\n" << text.toStdString();
        if (qEnvironmentVariableIsSet("TEMPLATE_PNG_DIR"))
            QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", pdfs[0],
                                           qEnvironmentVariable("TEMPLATE_PNG_DIR") + "/TIL_INVA4-sections-" +
                                               QString::number(c.filled)});
    }
}
