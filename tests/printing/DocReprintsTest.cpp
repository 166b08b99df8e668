// The document reprint list on a branch's documents: the list by date and
// branch, its five searches, the G.P.% column under the profit right, and
// the print commands: what each hands the dispatcher (a spy), what the real
// dispatcher prints and audits, and the I.O.U. through its work table and
// report.
#include "DocPrintTestSupport.h"
#include "REP000.h"
#include "RepSys.h"
#include "SysDocReprints.h"
#include "SysNumToWords.h"
#include "SysDocScreens.h"
#include "SysGrid.h"
#include "SysDataModel.h"
#include "SysMDI.h"
#include "SysReportEngine.h"
#include "SysStatusBar.h"
#include "forms/ListSearchPanel.h"
#include "forms/POS040.h"
#include "PdfText.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace qor;

namespace {

// Each test opens the reprint screen on the documents seeded here. They are chosen so that each
// list condition has a row it must leave out: another date, type, branch or company. Printing
// stops at a spy unless a test puts the real dispatcher back.
class DocReprints : public DocPrintFixture {
public:
    using DocPrintFixture::cashSale;
    using DocPrintFixture::form;
    using DocPrintFixture::param;
    using DocPrintFixture::row;

protected:
    // Holds xBranchCategory, xAllowViewProfit and xLookupCO in that order; TearDown restores them
    // by index, so both places must change together.
    QStringList saved;
    QList<TAccessRule> savedRules;
    QStringList printed;   // what the dispatcher was handed, one line per call

    void SetUp() override
    {
        // The base comes first because the seeding below needs its database, and because it
        // inserts the type descriptions that one row below repeats on purpose.
        DocPrintFixture::SetUp();
        saved = {xBranchCategory, xAllowViewProfit, xLookupCO};
        savedRules = xAccessRules;
        xBranchCategory = "R";
        xAllowViewProfit = "Y";
        xLookupCO = "01";
        // Starting from no rules makes the rights exact: POS 4 and 5 granted, 6 refused. Tests
        // withdraw 4 or 5 through access().
        xAccessRules.clear();
        access("POS", 4, "Y");
        access("POS", 5, "Y");
        access("POS", 6, "N");
        // View Document passes its keys to the next screen through these strings, so leftovers
        // from another test could pass for a result.
        for (QString& s : xRetStr)
            s.clear();
        // Stands in for the dispatcher and flattens the globals it would read into one line. A
        // test can then compare the whole hand-over as a string, including values that a command
        // should have left alone.
        drp_PrintControl = [this] {
            printed << sdpcTxTp + "|" + sdpcDocNo + "|" + sdpcAccount + "|" + sdpcSourceBranch +
                           " reprint=" + sdpcRePrint + " mark=" + QString::number(xPrtRePrintMark) +
                           " print=" + sdpcPrintTxTp + " pick=" + sdpcPickFormTxTp + " so=" + sdpcPickSOValue +
                           " prices=" + sdpcPrintPrices + " title=" + srRepTitle + " out=" + srOutPutType;
            return true;
        };

        // POSCSH gets a second description beside the "Cash Sale" of the base fixture. A plain
        // join on the type would now list each cash sale twice, which the list test rules out.
        env.company->exec("INSERT INTO SYSTxTp (TxTp, TxTpDesc) VALUES ('POSCSR', 'Cash Return'),"
                          " ('POSART', 'Account Return'), ('DEBPMT', 'Debtor Payment'), ('DEBINV', 'Invoice'),"
                          " ('POSCSH', 'Cash Sale (again)')");
        env.company->exec("INSERT INTO SYSBranch (CO, Branch, ShortName, BranchCategory, DisplaySeq) VALUES"
                          " ('01', 'B01', 'Rondebosch', 'R', 1), ('01', 'B02', 'Wynberg', 'R', 2),"
                          " ('01', 'H01', 'Head Office', 'H', 3)");
        env.company->exec("INSERT INTO SYSSalesReps (CO, Branch, RepCode, RepName) VALUES"
                          " ('01', 'B01', 'R1', 'Sipho Rep')");
        doc("POSCSH", "CSH001", "2026/03/14", {{"TillNo", "03"}, {"Account", "CASH"}, {"Name", "Cash Customer"},
                                                {"CellPhone", "0821234567"}, {"VATIndicator", "I"},
                                                {"TotalIncl", 76.5}, {"TotalExcl", 66.52}});
        // Profit 250 on 1000 exclusive gives a G.P. of 25%. Status W with a ManTotal of 1100
        // against a TotalIncl of 1150.25 tells apart the two totals a column or report could show.
        doc("POSASL", "ASL001", "2026/03/14",
            {{"TillNo", "03"}, {"Account", "D1001"}, {"Name", "Mbeki Builders"}, {"VATIndicator", "N"},
             {"TotalIncl", 1150.25}, {"TotalExcl", 1000}, {"Profit", 250}, {"Status", "W"}, {"ManTotal", 1100},
             {"SalesRep", "R1"}, {"Address1", "4 Long Street"}, {"Address2", "Cape Town"}, {"Address4", "8001"},
             {"Telephone", "021 555 0102"}, {"VATNumber", "4410112233"}, {"TranTime", "10:15:42"},
             {"PaymentDate", "2026/04/13"}});
        // Twelve days before the business date, with the account, name and cell number of other
        // rows, so it shows which searches keep the date range and which drop it.
        doc("POSASL", "ASL000", "2026/03/02", {{"TillNo", "04"}, {"Account", "D1001"}, {"Name", "Mbeki Builders"},
                                                {"CellPhone", "0821234567"}});
        // An older document keeps the cell number in Telephone.
        doc("POSCSR", "CSR001", "2026/03/14", {{"TillNo", "04"}, {"Account", "CASH"}, {"Name", "mbeki cash"},
                                                {"Telephone", "0821234567"}});
        // The apostrophe checks that a typed name is escaped before it reaches the SQL.
        doc("POSCSH", "CSH002", "2026/03/14", {{"TillNo", "03"}, {"Account", "CASH"}, {"Name", "O'Brien Traders"}});
        doc("DEBPMT", "PMT001", "2026/03/14", {{"Account", "D1001"}, {"Name", "Mbeki Builders"}});
        // An invoice of the right branch, date and account whose type does not belong in the list,
        // so it must stay out of the account search as well.
        doc("DEBINV", "INV001", "2026/03/14", {{"Account", "D1001"}, {"Name", "Mbeki Builders"}});
        doc("POSCSH", "CSH900", "2026/03/14", {{"TillNo", "01"}, {"Account", "CASH"}, {"Name", "Wynberg Cash"}},
            "B02");
        // Written as plain SQL because row() fixes the company to '01'.
        env.company->exec("INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, TranDate, Account)"
                          " VALUES ('02', 'B01', 'B01', 'POSCSH', 'OTHERCO', '2026/03/14', 'CASH')");
    }
    void TearDown() override
    {
        // The spies capture the fixture or a test's local variables, so both hooks go back to the
        // real functions before those are gone.
        drp_PrintControl = [] { return sdpc_PrintControl(); };
        drp_RunReport = [](const QString& mod, const QString& rep) { sr_RunReport(mod, rep); };
        xBranchCategory = saved[0];
        xAllowViewProfit = saved[1];
        xLookupCO = saved[2];
        xAccessRules = savedRules;
        for (QString& s : xRetStr)
            s.clear();
        // The base is torn down last, in the reverse order of SetUp.
        DocPrintFixture::TearDown();
    }

    void access(const QString& mod, int no, const QString& value)
    {
        // An existing rule is changed in place, so granting or refusing the same right again never
        // leaves two rules that contradict each other.
        for (TAccessRule& r : xAccessRules)
            if (r.ModCode == mod && r.AccessNo == no) {
                r.AccessValue = value;
                return;
            }
        TAccessRule r;
        r.ModCode = mod;
        r.AccessNo = no;
        r.AccessValue = value;
        xAccessRules << r;
    }

    void doc(const QString& txTp, const QString& docNo, const QString& date, QMap<QString, QVariant> values,
             const QString& branch = "B01")
    {
        // The map is a copy, and the arguments overwrite equal keys in it. SourceBranch always
        // follows Branch here.
        values.insert("Branch", branch);
        values.insert("SourceBranch", branch);
        values.insert("TxTp", txTp);
        values.insert("DocNo", docNo);
        values.insert("TranDate", date);
        row("DOCHeader", values);
    }

    std::unique_ptr<TfrmPOS040> open()
    {
        auto f = std::make_unique<TfrmPOS040>();
        // The unique_ptr owns the form. Were the form to delete itself on close, the pointer would
        // free it a second time.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }

    // Walks the rows in the order shown and maps each to its source row, so the result also tells
    // how the list is sorted.
    static QStringList docs(const TfrmPOS040& f)
    {
        QStringList out;
        TSysGridModel* m = f.grdDocs->Model();
        for (int i = 0; i < m->rowCount(); ++i)
            out << f.grdDocs->SourceText(m->SourceRow(i), "DOCNO");
        return out;
    }
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }
    // Searches the source rows, so the sort order does not matter. ASSERT_TRUE leaves just this
    // helper and not the test, so a failed selection is reported but the caller carries on.
    static void select(TfrmPOS040& f, const QString& docNo)
    {
        for (int i = 0; i < f.grdDocs->RecordCount(); ++i)
            if (f.grdDocs->SourceText(i, "DOCNO") == docNo) {
                ASSERT_TRUE(f.grdDocs->SetCurrentSourceRow(i));
                return;
            }
        ADD_FAILURE() << "no row " << docNo.toStdString();
    }
    static void search(TfrmPOS040& f, const QString& label, const QString& typed)
    {
        // Goes the way a user does, from opening the panel to typing and Enter, so the panel's own
        // key handling is tested along with the query.
        f.OpenSearch(label);
        QTest::keyClicks(f.pnlSearch->edtSearch, typed);
        QTest::keyClick(f.pnlSearch->edtSearch, Qt::Key_Return);
    }
    static void setDates(TfrmPOS040& f, const char* from, const char* to)
    {
        // Callers follow this with Enter in "To Date" or a click on Refresh to rebuild the list.
        f.edtFromDate->setDate(QDate::fromString(QLatin1String(from), "yyyy/MM/dd"));
        f.edtToDate->setDate(QDate::fromString(QLatin1String(to), "yyyy/MM/dd"));
    }
    // The message a status panel shows (panel 0 holds the screen code).
    static QString panel(const TfrmPOS040& f, int i)
    {
        // A panel that is not owner-drawn counts as showing no message, even if xStatusText still
        // holds an old text for it.
        return f.StatusBar->Panel(i).OwnerDraw ? xStatusText[i] : QString();
    }
};

// What B01 lists on the business date. ASL000 is too old, INV001 has another type, CSH900 is in
// B02 and OTHERCO belongs to company '02'.
const QStringList k_today{"CSH001", "ASL001", "CSR001", "CSH002", "PMT001"};

} // namespace

TEST_F(DocReprints, ListsTheBranchOfTheDatesAndOnlyHeadOfficeChoosesTheBranch)
{
    auto f = open();
    EXPECT_EQ(errors(), 0) << lastError().toStdString();
    EXPECT_EQ(f->windowTitle(), "Document Reprints");
    EXPECT_FALSE(f->cbxBranch->isEnabled()) << "a branch that is not head office keeps its own";
    EXPECT_EQ(f->cbxBranch->currentText(), "B01 - Rondebosch");
    EXPECT_EQ(f->cbxBranch->itemText(0), "*ALL* - All Branches");
    EXPECT_EQ(f->edtFromDate->date(), QDate(2026, 3, 14));
    // Both sides are sorted because these documents share one date, and the test makes no claim
    // about their order within it.
    EXPECT_EQ(sorted(docs(*f)), sorted(k_today))
        << "the business date's sales, returns and payments of B01; not another company, branch or type";
    EXPECT_EQ(panel(*f, 2), "Documents Found : 5");

    // Computed columns of one row.
    select(*f, "ASL001");
    EXPECT_EQ(f->grdDocs->FieldText("TXTPDESC"), "Account Sale");
    EXPECT_EQ(f->grdDocs->FieldText("SALESREPNAME"), "Sipho Rep");
    EXPECT_DOUBLE_EQ(f->grdDocs->Model()->SourceValue(f->grdDocs->CurrentSourceRow(), "GP").toDouble(), 25);
    EXPECT_DOUBLE_EQ(f->grdDocs->Model()->SourceValue(f->grdDocs->CurrentSourceRow(), "DOCTOTALINCL").toDouble(),
                     1100)
        << "a document in status W shows its manual total";
    select(*f, "CSH001");
    EXPECT_EQ(f->grdDocs->FieldText("TXTPDESC"), "Cash Sale") << "one row per document, the first description";
    EXPECT_EQ(f->grdDocs->Model()
                  ->index(0, f->grdDocs->ColumnIndex("TILLNO"))
                  .data(Qt::TextAlignmentRole)
                  .toInt(),
              int(Qt::AlignHCenter | Qt::AlignVCenter))
        << "the till number is centred";
    // CSH001 was stored without a profit, and the column still has to give a number.
    EXPECT_DOUBLE_EQ(f->grdDocs->Model()->SourceValue(f->grdDocs->CurrentSourceRow(), "GP").toDouble(), 0);

    // Enter in "To Date" rebuilds with the new range, newest first.
    setDates(*f, "2026/03/01", "2026/03/14");
    QTest::keyClick(f->edtToDate, Qt::Key_Return);
    // The wider range adds ASL000 to the five of the day. As the oldest it must come last, which
    // is the check on the sort order.
    const QStringList range = docs(*f);
    ASSERT_EQ(range.size(), 6);
    EXPECT_EQ(range.last(), "ASL000");

    // Head office chooses "*ALL*": every branch, no branch condition.
    xBranchCategory = "H";
    // The category is changed before a second screen is opened, and the new screen is the one
    // checked for a free branch choice.
    auto h = open();
    EXPECT_TRUE(h->cbxBranch->isEnabled());
    h->cbxBranch->setCurrentIndex(0);
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the test has
    // to emit it for the screen to react.
    emit h->cbxBranch->activated(0);
    EXPECT_EQ(h->sBranch, "*ALL*");
    // The new screen starts on the business date again, so all branches means the five of B01 plus
    // CSH900, without ASL000.
    EXPECT_EQ(sorted(docs(*h)), sorted(k_today + QStringList{"CSH900"}));
    h->cbxBranch->setCurrentIndex(h->cbxBranch->findText("B02 - Wynberg"));
    emit h->cbxBranch->activated(h->cbxBranch->currentIndex());
    EXPECT_EQ(docs(*h), QStringList{"CSH900"});
    EXPECT_EQ(errors(), 0) << lastError().toStdString();
}

TEST_F(DocReprints, AccountAndDocumentSearchesIgnoreTheDatesTheOthersKeepThem)
{
    auto f = open();
    f->activateWindow();
    // A widget reports focus only in an active window, so without this wait the hasFocus check
    // below could fail on a slow desktop.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f->grdDocs->View(), Qt::Key_F3);
    EXPECT_TRUE(f->pnlSearch->isVisible());
    EXPECT_EQ(f->pnlSearch->Label(), "Document No.");
    EXPECT_TRUE(f->pnlSearch->edtSearch->hasFocus());
    // The cases tell the two kinds of search apart. "asl" and "d1001" also find ASL000 of 2 March,
    // while "mbeki" leaves it out although the name matches. Lower-case input must match too, and
    // "%" as a cell number must find nothing instead of acting as a wildcard.
    const struct {
        const char* label;
        const char* typed;
        QStringList found;
    } cases[] = {
        {"Account No.", "d1001", {"ASL001", "ASL000", "PMT001"}},
        {"Account No.", "cash", {"CSH001", "CSR001", "CSH002"}},   // not B02's CSH900
        {"Document No.", "asl", {"ASL001", "ASL000"}},
        {"Till.No.", "04", {"CSR001"}},
        {"Debtor Name", "mbeki", {"ASL001", "CSR001", "PMT001"}},
        {"Debtor Name", "o'brien", {"CSH002"}},
        {"Cell Number", "%", {}},
        {"Cell Number", "0821234567", {"CSH001", "CSR001"}},   // CellPhone, or Telephone on older documents
    };
    // One screen serves all cases, so each search must also replace the rows and the count of the
    // one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.typed);
        search(*f, c.label, c.typed);
        EXPECT_FALSE(f->pnlSearch->isVisible());
        EXPECT_EQ(sorted(docs(*f)), sorted(c.found));
        EXPECT_EQ(panel(*f, 2), "Documents Found : " + QString::number(c.found.size()));
    }
    EXPECT_EQ(errors(), 0) << lastError().toStdString();

    // The typed text comes in capitals; blank only hides the panel.
    f->OpenSearch("Debtor Name");
    QTest::keyClicks(f->pnlSearch->edtSearch, "abc");
    EXPECT_EQ(f->pnlSearch->edtSearch->text(), "ABC");
    f->pnlSearch->edtSearch->clear();
    f->pnlSearch->btnSearch->click();
    EXPECT_FALSE(f->pnlSearch->isVisible());
    // These are the rows of the table's last case, the search for 0821234567; a case added after
    // it changes what is expected here.
    EXPECT_EQ(sorted(docs(*f)), QStringList({"CSH001", "CSR001"})) << "the last search's rows stay";

    // Esc hides a visible panel, then moves to "From Date", then closes.
    f->OpenSearch("Account No.");
    QTest::keyClick(f->pnlSearch->edtSearch, Qt::Key_Escape);
    EXPECT_FALSE(f->pnlSearch->isVisible());
    EXPECT_TRUE(f->isVisible());
    // With the panel already hidden, this first exit must leave the screen open.
    f->acExitExecute();
    EXPECT_TRUE(f->isVisible());
    f->edtFromDate->setFocus();
    // The desktop may refuse the focus, and then exit would not be at its closing step, so the
    // close is checked only when the field really has it.
    if (f->edtFromDate->hasFocus()) {
        f->acExitExecute();
        EXPECT_FALSE(f->isVisible());
    }
}

// Uses two screens: f, opened without the profit right and later emptied, and g, opened with it
// and still on the documents of the day. The second half compares View Document on a list without
// rows and on one with a selected row.
TEST_F(DocReprints, EmptyListAndTheProfitRight)
{
    xAllowViewProfit = "N";
    auto f = open();
    const int gp = f->grdDocs->ColumnIndex("GP");
    EXPECT_FALSE(f->grdDocs->ColumnVisible(gp));
    // No document is seeded in January 2025, so the range is valid but empty.
    setDates(*f, "2025/01/01", "2025/01/31");
    f->btnRefresh->click();
    EXPECT_EQ(f->RowCount(), 0);
    EXPECT_EQ(panel(*f, 2), "Documents Found : 0");
    f->grdDocs->SetColumnVisible(gp, true);   // as a restored layout might
    search(*f, "Account No.", "D1001");
    // The dates still stand at January 2025. The account search finds its three documents all the
    // same, because it ignores the range.
    EXPECT_EQ(f->RowCount(), 3);
    EXPECT_FALSE(f->grdDocs->ColumnVisible(gp)) << "hidden again after every rebuild";

    xAllowViewProfit = "Y";
    auto g = open();
    EXPECT_TRUE(g->grdDocs->ColumnVisible(g->grdDocs->ColumnIndex("GP")));

    // Commands on an empty list do nothing; View Document opens the view
    // with blank keys, a new window each time.
    QMdiArea area;
    smdi_SetArea(&area);
    doc_RegisterScreens();
    // The search has just filled f with three rows, so it has to be emptied again before the
    // commands are tried without a current row.
    setDates(*f, "2025/01/01", "2025/01/31");
    f->btnRefresh->click();
    env.dialogs.shown.clear();
    f->btnPrintDoc->click();
    f->btnExportCSV->click();
    f->btnPrintIOU->click();
    EXPECT_TRUE(printed.isEmpty());
    f->dxViewDocClick();
    ASSERT_EQ(smdi_Screens().size(), 1);
    EXPECT_EQ(smdi_Screens()[0]->ScreenCode(), "DEB108");
    // Blank keys must be written too; otherwise the view could open on whatever document was
    // chosen before.
    EXPECT_EQ(xRetStr[3], "");
    select(*g, "ASL001");
    g->dxViewDocClick();
    EXPECT_EQ(smdi_Screens().size(), 2);
    // The order the view expects is account, name, document number, type, in elements 1 to 4.
    const QStringList keys{xRetStr[1], xRetStr[2], xRetStr[3], xRetStr[4]};
    EXPECT_EQ(keys, QStringList({"D1001", "Mbeki Builders", "ASL001", "POSASL"}));
    for (TQorScreen* s : smdi_Screens())
        s->close();
    area.closeAllSubWindows();
    // Closed windows are deleted through posted events, and no event loop runs here to deliver
    // them. They are sent by hand while the area still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The area is a local variable, so the global must not keep pointing at it after the test.
    smdi_SetArea(nullptr);
}

// Runs each command against the spy, with scripted dialog answers, and compares the full hand-over
// and the kinds of dialogs shown. The rights are tried last, since withdrawing POS 4 would stop
// the earlier cases.
TEST_F(DocReprints, PrintCommandsHandTheDispatcherTheirValues)
{
    auto f = open();
    struct TCase {
        const char* name;
        const char* docNo;
        std::function<void(TfrmPOS040&)> command;
        QStringList answers;
        QStringList handed;   // what the dispatcher got; empty: not called
        QStringList kinds;    // dialogs shown
    };
    const auto printDoc = [](TfrmPOS040& s) { s.btnPrintDoc->click(); };
    const auto pick = [](TfrmPOS040& s) { s.btnPickingSlip->click(); };
    const auto delNote = [](TfrmPOS040& s) { s.btnDelNote->click(); };
    // Print Document must set its own title and output V. The picking slip and delivery note must
    // leave both alone, so EARLIER and P come through unchanged. In these two, print and pick
    // carry the slip's type, while the first field keeps the type of the document itself.
    const TCase cases[] = {
        {"an inclusive document re-prints", "CSH001", printDoc, {"YES"},
         {"POSCSH|CSH001|CASH|B01 reprint=Y mark=1 print=POSCSH pick= so= prices=Y title=DocumentNo-CSH001 out=V"},
         {"YESNO"}},
        {"a no-VAT document re-prints too", "ASL001", printDoc, {"YES"},
         {"POSASL|ASL001|D1001|B01 reprint=Y mark=1 print=POSASL pick= so= prices=Y title=DocumentNo-ASL001 out=V"},
         {"YESNO"}},
        {"print document answered No", "CSH001", printDoc, {"NO"}, {}, {"YESNO"}},
        {"picking slip with the sales-order value", "ASL001", pick, {"YES", "YES"},
         {"POSASL|ASL001|D1001|B01 reprint=N mark=0 print=DEBPIK pick=DEBPIK so=Y prices=Y title=EARLIER out=P"},
         {"YESNO", "YESNO"}},
        {"picking slip without it", "CSH001", pick, {"YES", "NO"},
         {"POSCSH|CSH001|CASH|B01 reprint=Y mark=0 print=DEBPIK pick=DEBPIK so= prices=Y title=EARLIER out=P"},
         {"YESNO", "YESNO"}},
        {"picking slip answered No", "CSH001", pick, {"NO"}, {}, {"YESNO"}},
        {"delivery note", "ASL001", delNote, {"YES"},
         {"POSASL|ASL001|D1001|B01 reprint=N mark=0 print=DEBDNT pick=DEBDNT so= prices=Y title=EARLIER out=P"},
         {"YESNO"}},
        {"convert asks on a no-VAT document and does nothing", "ASL001",
         [](TfrmPOS040& s) { s.acConvertDocExecute(); }, {"YES"}, {}, {"YESNO"}},
        {"convert asks nothing on an inclusive one", "CSH001", [](TfrmPOS040& s) { s.acConvertDocExecute(); }, {},
         {}, {}},
        {"exit door stub only checks its right", "CSH001", [](TfrmPOS040& s) { s.btnExitDoor->click(); }, {}, {},
         {"SECURITY"}},
        {"print audit of the row", "ASL001", [](TfrmPOS040& s) { s.MNU_ViewPrintAuditClick(); }, {}, {}, {"QOR033"}},
        {"print audit enquiry", "ASL001", [](TfrmPOS040& s) { s.ViewPrintAuditEnquiry(); }, {}, {}, {"QOR034"}},
        {"CSV export of a sale", "CSH001", [](TfrmPOS040& s) { s.btnExportCSV->click(); }, {}, {}, {"POS041"}},
        {"no CSV export of a payment", "PMT001", [](TfrmPOS040& s) { s.btnExportCSV->click(); }, {}, {}, {}},
    };
    // The cases share one screen and the same globals, so dialogs, answers, spy lines and report
    // parameters are set afresh before each command.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.shown.clear();
        env.dialogs.answers = c.answers;
        printed.clear();
        xPrtRePrintMark = 0;
        // What an earlier print left in the report parameters.
        srRepTitle = "EARLIER";
        srOutPutType = "P";
        select(*f, c.docNo);
        c.command(*f);
        EXPECT_EQ(printed, c.handed);
        QStringList kinds;
        for (const auto& r : env.dialogs.shown)
            kinds << r.Kind;
        EXPECT_EQ(kinds, c.kinds);
    }
    // This message comes from the table's last case, the payment PMT001. A case added after it
    // could replace the text and fail this check.
    EXPECT_EQ(panel(*f, 1), "CSV Export can only be for SALE/Return Documents");
    env.dialogs.shown.clear();
    select(*f, "CSH002");
    f->btnExportCSV->click();
    ASSERT_EQ(env.dialogs.shown.size(), 1);
    EXPECT_EQ(env.dialogs.last().field("xSourceBranch") + "|" + env.dialogs.last().field("xTxTp") + "|" +
                  env.dialogs.last().field("xDocNo"),
              "B01|POSCSH|CSH002");
    // An export that goes through also clears the refusal left by the payment before it.
    EXPECT_EQ(panel(*f, 1), "");
    select(*f, "ASL001");
    f->MNU_ViewPrintAuditClick();
    EXPECT_EQ(env.dialogs.last().field("xTxTp") + "|" + env.dialogs.last().field("xDocNo"), "POSASL|ASL001");

    // The rights: POS 4 for the prints, refused without a question.
    access("POS", 4, "N");
    const std::function<void(TfrmPOS040&)> prints[] = {printDoc, pick, delNote};
    for (const auto& command : prints) {
        // No answers are scripted here. A single dialog of kind SECURITY proves that the right is
        // checked before the confirming question is asked.
        env.dialogs.shown.clear();
        printed.clear();
        command(*f);
        EXPECT_TRUE(printed.isEmpty());
        ASSERT_EQ(env.dialogs.shown.size(), 1);
        EXPECT_EQ(env.dialogs.last().Kind, "SECURITY");
    }
}

TEST_F(DocReprints, SerialSheetRunsItsStepsUnlessTheBranchPrintsSerialsOnTheInvoice)
{
    // The serial number is stored under B00, the session's shSTK value, while the sale it belongs
    // to is in B01. The sheet has to bring the two together through the document fields.
    env.company->exec(
        "INSERT INTO STKSerialMst (CO, Branch, StockCode, LinkCode, SerialNo, DEBAccount, DEBName, DEBDocNo,"
        " DEBDocDate, DEBDocLineNo, DocTxTp) VALUES"
        " ('01','B00','D200','','HD-0001','D1001','Mbeki Builders','ASL001','2026/03/14',1,'POSASL')");
    auto f = open();
    select(*f, "ASL001");
    // With the parameter at Y the command must stop before its question, so neither a dialog nor a
    // report may appear.
    param("POS", 17, "Y");
    f->btnSerialSheet->click();
    EXPECT_EQ(panel(*f, 1), "Branch Prints Serial Numbers on Invoice!");
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
    EXPECT_TRUE(reports.isEmpty());

    // Clearing first leaves N as the only value, so the outcome does not depend on how a second
    // setting of the same parameter is handled.
    xParameters.clear();
    param("POS", 17, "N");
    env.dialogs.answers = {"YES"};
    f->btnSerialSheet->click();
    EXPECT_EQ(panel(*f, 1), "");
    // The sheet bypasses the drp_PrintControl spy and ends in the sdpc_RunReport hook, which is
    // why the base fixture's list has it.
    EXPECT_EQ(reports, QStringList{"TIL/INVSER"});
    // The audit keeps the sale's own type in TxTp and names the sheet in PrtTxTp.
    EXPECT_EQ(column("SELECT Branch || '|' || TxTp || '|' || DocNo || '|' || PrtTxTp AS v FROM SYSPrintAudit", "v"),
              QStringList{"B01|POSASL|ASL001|INVSER"});
    // The work table lives as long as the connection, so it must be dropped by the command itself
    // and not left for the session's end.
    EXPECT_FALSE(workTableExists("PRTINVSER"));
    EXPECT_EQ(errors(), 0) << lastError().toStdString();
}

TEST_F(DocReprints, RealDispatcherPrintsAndAuditsEachCommand)
{
    // Puts the real dispatcher in place of the spy. Raw jobs still end in the capture printer and
    // report names in the base fixture's list.
    drp_PrintControl = [] { return sdpc_PrintControl(); };
    // A no-VAT sale with its lines, printed from the list.
    cashSale("3012345");
    // cashSale writes an inclusive document. Changing the header to N makes it the no-VAT kind,
    // whose print must be marked as a reprint too.
    env.company->exec("UPDATE DOCHeader SET SourceBranch = 'B01', VATIndicator = 'N' WHERE DocNo = '3012345'");
    // SLIP1 has no report name and comes out as a raw printer job, while PICK and DELNOTE name a
    // report and are run as one. That is why the cases below expect either a job or a report.
    form("POSCSH", "SLIP1", 1);
    form("DEBPIK", "PICK", 1, "PICK");
    form("DEBDNT", "DELNOTE", 1, "DELNOTE");
    // Opened after the sale is written, so the first load of the list already contains it.
    auto f = open();
    select(*f, "3012345");
    // Answering Yes to the second picking slip question runs DEBPIK3 instead of the report named
    // on the PICK form. The audit line is the same for all four, because it describes the document
    // and not the slip.
    const struct {
        const char* name;
        QToolButton* button;
        QStringList answers;
        int jobs;
        QStringList reports;
        QString audit;
    } cases[] = {
        {"the document, as a reprint", f->btnPrintDoc, {"YES"}, 1, {},
         "B01|POSCSH|3012345||[SysDocPrintControl] - Re-Print Cash Sale"},
        {"picking slip", f->btnPickingSlip, {"YES", "NO"}, 0, {"TIL/PICK"},
         "B01|POSCSH|3012345||[SysDocPrintControl] - Re-Print Cash Sale"},
        {"picking slip with the sales-order value", f->btnPickingSlip, {"YES", "YES"}, 0, {"TIL/DEBPIK3"},
         "B01|POSCSH|3012345||[SysDocPrintControl] - Re-Print Cash Sale"},
        {"delivery note", f->btnDelNote, {"YES"}, 0, {"TIL/DELNOTE"},
         "B01|POSCSH|3012345||[SysDocPrintControl] - Re-Print Cash Sale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the single row expected below must come from this command.
        env.company->exec("DELETE FROM SYSPrintAudit");
        capture.Jobs.clear();
        reports.clear();
        env.dialogs.answers = c.answers;
        c.button->click();
        EXPECT_EQ(errors(), 0) << lastError().toStdString();
        ASSERT_EQ(capture.Jobs.size(), c.jobs);
        if (c.jobs > 0) {
            EXPECT_TRUE(capture.Jobs[0].Data.contains("- Reprint")) << "no second original of a no-VAT sale";
        }
        EXPECT_EQ(reports, c.reports);
        // PrtTxTp may be NULL, and in SQL that would turn the whole joined text into NULL;
        // COALESCE keeps the other fields readable.
        EXPECT_EQ(column("SELECT Branch || '|' || TxTp || '|' || DocNo || '|' || COALESCE(PrtTxTp, '') || '|' ||"
                         " Comment AS v FROM SYSPrintAudit",
                         "v"),
                  QStringList{c.audit});
        // Checked after each command, because a work table left over from one print would be in
        // the way of the next on the same connection.
        EXPECT_FALSE(workTableExists("PRTINVHDR"));
    }
}

TEST_F(DocReprints, IouOnlyForAnAccountSaleFromClearedReportParameters)
{
    auto f = open();
    QStringList rows;
    QString params;
    // The spy looks while the report would be running, because the work table is gone once the
    // command returns. It captures local variables, so it is valid in this test alone, until
    // TearDown replaces it.
    drp_RunReport = [&](const QString& mod, const QString& rep) {
        reports << mod + "/" + rep;
        params = "title=" + srRepTitle + " doc=" + srDocNo + " acc=" + srAccount + " out=" + srOutPutType +
                 " where=" + srWhere01;
        // A NULL in any column would blank the whole joined line, so the comparison also proves
        // that missing values such as ADDRESS3 and FAX are written as empty text.
        rows = column("SELECT ACCOUNT || '|' || NAME || '|' || TRANDATE || '|' || TRANTIME || '|' || DOCNO || '|' ||"
                      " ADDRESS1 || '|' || ADDRESS2 || '|' || ADDRESS3 || '|' || ADDRESS4 || '|' || TELEPHONE ||"
                      " '|' || FAX || '|' || VATNUMBER || '|' || TOTALINCL || '|' || PAYMENTDATE || '|' ||"
                      " NUMTOWORDS AS v FROM " + drp_IouTableName(),
                      "v");
    };

    // A cash sale: nothing asked, nothing run.
    select(*f, "CSH001");
    f->btnPrintIOU->click();
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
    EXPECT_TRUE(reports.isEmpty());

    // Refused right, or No: nothing runs.
    select(*f, "ASL001");
    // The right is withdrawn and given back around one click, so the next click reaches the
    // question and tests the answer No by itself.
    access("POS", 5, "N");
    f->btnPrintIOU->click();
    EXPECT_EQ(env.dialogs.last().Kind, "SECURITY");
    access("POS", 5, "Y");
    env.dialogs.answers = {"NO"};
    f->btnPrintIOU->click();
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rPrint I.O.U. for Document : ASL001 ?");
    EXPECT_TRUE(reports.isEmpty());

    // After a Print Document left its title and where text behind.
    srRepTitle = "DocumentNo-CSH001";
    srWhere01 = "EARLIER";
    env.dialogs.answers = {"YES"};
    f->btnPrintIOU->click();
    EXPECT_EQ(errors(), 0) << lastError().toStdString();
    EXPECT_EQ(reports, QStringList{"TIL/IOU001"});
    EXPECT_EQ(params, "title= doc=ASL001 acc=D1001 out=V where=");
    // The amount is the document's TotalIncl of 1150.25, although the list shows the manual total
    // of 1100 for this status W document.
    EXPECT_EQ(rows, QStringList{"D1001|Mbeki Builders|2026/03/14|10:15:42|ASL001|4 Long Street|Cape Town||8001|"
                                "021 555 0102||4410112233|1150.25|2026/04/13|" +
                                sntw_AmountInWords(1150.25)});
    EXPECT_FALSE(workTableExists("POS040IOU")) << "dropped after the report";

    // An account longer than ten characters is written whole.
    reports.clear();
    env.company->exec("UPDATE DOCHeader SET Account = 'D1001-LONG-ACCOUNT' WHERE DocNo = 'ASL001'");
    // The list is loaded again so that the selected row carries the new account of 18 characters
    // before the command reads it.
    f->btnRefresh->click();
    select(*f, "ASL001");
    env.dialogs.answers = {"YES"};
    f->btnPrintIOU->click();
    EXPECT_EQ(reports, QStringList{"TIL/IOU001"}) << "a long account fits the table";
    // value(0) gives an empty string when no row was read, so a failed insert shows as a failed
    // check and not as a crash.
    EXPECT_TRUE(rows.value(0).startsWith("D1001-LONG-ACCOUNT|"));
}

// Runs the real report, since drp_RunReport is not replaced here, and reads the finished PDF. This
// shows that the values reach the page and not just the work table.
TEST_F(DocReprints, IouPreviewsTheAmountInWords)
{
    // A temporary folder takes whatever is written under the program and report paths, and is
    // deleted when the test ends.
    QTemporaryDir exe;
    xEXEPath = exe.path() + "/";
    xReportPath = exe.path() + "/reports/";
    rep_RegisterBuiltins();
    RepSys_Register();
    QString opened;
    // Nobody is there to press a button in the preview, so the hook has the viewer write the PDF
    // itself.
    rep_ViewerHook = [](TfrmREP000& viewer) { viewer.PrintToPDF(); };   // the viewer's PDF button
    // Keeps the path instead of starting a PDF program, and gives the test the file to read.
    rep_OpenFile = [&](const QString& path) { opened = path; };
    auto f = open();
    select(*f, "ASL001");
    env.dialogs.answers = {"YES"};
    f->btnPrintIOU->click();
    // Both hooks are cleared as soon as the print is done, since one of them refers to the local
    // variable opened.
    rep_ViewerHook = nullptr;
    rep_OpenFile = nullptr;
    EXPECT_EQ(errors(), 0) << lastError().toStdString();
    ASSERT_FALSE(opened.isEmpty());
    // Runs of white space become single blanks in the page text and in the expected words, so an
    // amount that wraps over two lines still matches.
    const QString text = tst_PdfText(opened).simplified();
    const QString words = sntw_AmountInWords(1150.25).simplified();
    // Checks the words before they are searched for: an empty string is contained in any text and
    // would let the loop below pass.
    EXPECT_TRUE(words.startsWith("ONE THOUSAND ONE HUNDRED")) << words.toStdString();
    for (const QString& s : {QStringLiteral("I.O.U."), QStringLiteral("ASL001"), QStringLiteral("D1001"),
                             QStringLiteral("Mbeki Builders"), QStringLiteral("1 150.25"), words})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(workTableExists("POS040IOU"));
}

// The demo company alone, as scripts/run shows it.
TEST(DocReprintsDemo, DemoBranchShowsItsDocumentsOfTheDay)
{
    // Works without the fixture, so there is no fixed clock and no seeded document; what the list
    // shows comes from the demo data alone.
    TestEnv env;
    env.loadDemo();
    // The screen opens on the business date, so that is pinned to the real current day, where the
    // demo documents of the day are expected.
    env.common->pinBusinessDate(QDate::currentDate().toString("yyyy/MM/dd"));
    TestSession demo{TestSessionValues{}};   // the demo company's branch 01
    // No TearDown restores these globals here, so the test saves them itself and puts them back by
    // index at its end.
    const QStringList saved{xLookupCO, xAllowViewProfit};
    xLookupCO = "01";
    xAllowViewProfit = "Y";
    auto f = std::make_unique<TfrmPOS040>();
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->resize(1280, 640);
    f->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
    QStringList types;
    // Compares the kinds and not the number of documents, so that further demo rows of a known
    // kind do not break the test.
    for (int i = 0; i < f->grdDocs->RecordCount(); ++i)
        types << f->grdDocs->SourceText(i, "TXTPDESC");
    // Other areas' demo rows add documents of the day too: each kind is there.
    types.removeDuplicates();
    types.sort();
    EXPECT_EQ(types, QStringList({"Account Sale", "Cash Return", "Cash Sale", "Debtor Payment"}));
    // Without this variable the string is empty and no picture is written, so a normal run leaves
    // no files behind.
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        f->grab().save(dir + "/POS040.png");
    }
    xLookupCO = saved[0];
    xAllowViewProfit = saved[1];
}
