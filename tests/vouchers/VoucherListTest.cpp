// The vouchers list: the selection, the two work tables filled set-based
// (summary and detail), the screen's checks and branch choice, and both
// reports written to PDF.
#include "REP000.h"
#include "RepSys.h"
#include "SysReport.h"
#include "SysReportEngine.h"
#include "SysVchScreens.h"
#include "SysVoucherList.h"
#include "VoucherTestSupport.h"
#include "SysMDI.h"
#include "forms/POS930.h"
#include "forms/RPS024.h"
#include "PdfText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTest>

using namespace qor;

namespace {

// The result of save is ignored, so a folder that cannot be written costs the picture and not the
// test.
void keepShot(QWidget* w, const QString& name)
{
    // Set CORVANE_SCREENSHOTS to keep the picture.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + ".png"));
}

// Runs the selection straight into a pair of work tables and reads them back as text. The screen
// tests build on it and rely on the screen using the same two table names: they read the totals
// from inside its viewer hook and look for leftover tables by name.
class VoucherList : public VoucherFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the backend process id is read from its connection.
        // xSPID is set before the two names are requested.
        VoucherFixture::SetUp();
        xSPID = QString::number(env.qData.Corvane.BackendPid());
        lines = sg_TempTableName("RPS024HDR");
        totals = sg_TempTableName("RPS024TOT");
    }
    void TearDown() override
    {
        // The tables are dropped while the base fixture still holds the connection; its own
        // TearDown has to come last.
        vl_DropTables(lines, totals);
        sr_ClearReportParams();
        VoucherFixture::TearDown();
    }
    // A paid document: its header (taken at Branch, for the voucher's
    // branch as source branch) and its lines.
    void document(const QString& branch, const QString& source, const QString& txtp, const QString& docNo,
                  double total, double vat, const QList<QStringList>& docLines)
    {
        // The first arg call fills %1 to %4 in one pass, and the two that follow take the lowest
        // marker left, so total lands in %5 and vat in %6. The total is stored as given and not
        // added up from the lines, which lets a test tell the header's figure from the sum of the
        // lines.
        env.company->exec(QStringLiteral("INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, TotalIncl, "
                                         "TotalVAT) VALUES ('01', %1, %2, %3, %4, %5, %6)")
                              .arg(sql_Quote(branch), sql_Quote(source), sql_Quote(txtp), sql_Quote(docNo))
                              .arg(total)
                              .arg(vat));
        // A line needs seven cells: stock code, link code, description, quantity, price, line
        // total and VAT. The last four go into the SQL unquoted and must be plain numbers. Nine
        // values fill %1 to %9 in one call and the VAT takes %10. The source branch is stored on
        // the header alone, so a line is tied to it through branch, type and number.
        for (const QStringList& l : docLines)
            env.company->exec(QStringLiteral("INSERT INTO DOCDetails (CO, Branch, TxTp, DocNo, StockCode, LinkCode, "
                                             "Description1, Quantity, PriceIncl, LineTotalIncl, LineVAT) VALUES "
                                             "('01', %1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                                  .arg(sql_Quote(branch), sql_Quote(txtp), sql_Quote(docNo), sql_Quote(l[0]),
                                       sql_Quote(l[1]), sql_Quote(l[2]), l[3], l[4], l[5])
                                  .arg(l[6]));
    }
    // The widest selection for 2026, which the tests then narrow. Account, PaidDate and TillNo are
    // not touched and keep their defaults.
    TVoucherListInput all(bool detail = false) const
    {
        TVoucherListInput in;
        in.Branch = "*ALL*";
        in.FromDate = "2026/01/01";
        in.FromTime = "00:00:00";
        in.ToDate = "2026/12/31";
        // Midnight as the end time sets no upper limit: the March case below keeps this value and
        // still expects the voucher stamped 17:30:00.
        in.ToTime = "00:00:00";
        in.Status = in.VoucherType = in.Cashed = "A";
        in.Detail = detail;
        return in;
    }
    // Tests call this repeatedly with the same names and expect just the latest selection, so
    // creating the tables must also get rid of earlier rows. A failed create skips the fill.
    bool fill(const TVoucherListInput& in)
    {
        return vl_CreateTables(lines, totals) && vl_Fill(in, lines, totals);
    }
    // Both arguments are pasted into the query as SQL, so a caller may pass one concatenated
    // expression, which comes back as one string for a record, or several columns, which are
    // joined with '|'.
    QStringList rows(const QString& columns, const QString& order = "RecID")
    {
        TQuery q("qryRows", &env.qData.Corvane);
        q.SQL = QStringList{"SELECT " + columns + " FROM " + lines + " ORDER BY " + order};
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (int c = 0; c < q.FieldCount(); ++c)
                cells << q.Fields(c).AsString();
            out << cells.join('|');
        }
        return out;
    }
    // Six amounts followed by the number of rows in the totals table. The count belongs in the
    // string because the table must hold exactly one row: a second one would show as 2 in the last
    // cell.
    QString totalsRow()
    {
        return value("SELECT Gift || '|' || Charity || '|' || Change || '|' || Returns || '|' || Pension || '|' || "
                     "Empty || '|' || (SELECT count(*) FROM " + totals + ") FROM " + totals);
    }

    QString lines, totals;
};

TEST_F(VoucherList, SummaryTotalsOnlyTheSixTypes)
{
    // The counter is padded to three digits, giving V001 to V009, so ordering by number repeats
    // the order of this list.
    int n = 0;
    for (const auto& [type, amount] : QList<QPair<QString, double>>{{"G", 10}, {"G", 5.5}, {"T", 20}, {"C", 30},
                                                                     {"R", 40}, {"P", 50}, {"E", 60}, {"V", 70},
                                                                     {"W", 80}})
        voucher(QStringLiteral("V%1").arg(++n, 3, 10, QChar('0')), type, "U", {{"Amount", amount}});
    ASSERT_TRUE(fill(all()));
    // Every voucher is a line, the staff and VIP ones included; the line
    // columns are blank or zero in the summary.
    EXPECT_EQ(rows("VoucherType || VoucherNo || ':' || Amount || StockCode || PrintCode || Description1 || ':' || "
                   "Quantity || Price || LineTotal || LineVAT || DocTotalIncl || DocVAT",
                   "VoucherNo"),
              (QStringList{"GV001:10:000000", "GV002:5.5:000000", "TV003:20:000000", "CV004:30:000000",
                           "RV005:40:000000", "PV006:50:000000", "EV007:60:000000", "VV008:70:000000",
                           "WV009:80:000000"}));
    // The two gift vouchers add up to 10 + 5.5 = 15.5. The lines come to 365.5 and the six totals
    // to 215.5; the difference of 150 is the V and W vouchers, 70 and 80.
    EXPECT_EQ(totalsRow(), "15.5|20|30|40|50|60|1");
}

TEST_F(VoucherList, TheSelectionHonoursEveryCriterion)
{
    // The times sit on the limits used below. A1 is one second before 08:00:00 and A2 exactly on
    // it, so the from time is inclusive; A4 at 09:00:00 shows the same for the end time. X1 is
    // dated the day before the March selection starts.
    voucher("A1", "G", "U", {{"DTOTime", "07:59:59"}, {"DateCreated", "2026/03/01"}});
    voucher("A2", "G", "P", {{"DTOTime", "08:00:00"}, {"DateCreated", "2026/03/02"}, {"Cashed", "Y"},
                             {"PaidDate", "2026/03/05"}});
    voucher("A3", "R", "U", {{"DTOTime", "17:30:00"}, {"DateCreated", "2026/03/03"}, {"Account", "D100"},
                             {"TillNo", "07"}});
    voucher("A4", "T", "H", {{"DTOTime", "09:00:00"}, {"DateCreated", "2026/03/04"}}, "B02");
    voucher("A5", "G", "U", {{"DTOTime", "06:00:00"}, {"DateCreated", "2026/03/05"}});
    voucher("X1", "G", "U", {{"DTOTime", "10:00:00"}, {"DateCreated", "2026/02/28"}});
    // This row has a date, type and status that the March selection accepts, so the company code
    // alone keeps it out.
    env.company->exec("INSERT INTO POSVouchers (CO, VoucherBranch, VoucherNo, VoucherType, DateCreated, Status) "
                      "VALUES ('02', 'B01', 'OTHERCO', 'G', '2026/03/02', 'U')");

    // The two time cases show that the time is tested within a day and not joined to the date. A5,
    // on 5 March at 06:00:00, drops out of "from 8 o'clock" although it is days after the from
    // date, and A3, on 3 March at 17:30:00, drops out of "up to 9 o'clock" although the to date is
    // in December.
    const struct {
        const char* name;
        std::function<void(TVoucherListInput&)> set;
        QStringList expected;
    } cases[] = {
        {"everything in March", [](TVoucherListInput&) {}, {"A1", "A2", "A3", "A4", "A5"}},
        {"one branch", [](TVoucherListInput& in) { in.Branch = "B02"; }, {"A4"}},
        {"from 8 o'clock on every day",
         [](TVoucherListInput& in) { in.FromTime = "08:00:00"; }, {"A2", "A3", "A4"}},
        {"up to 9 o'clock on every day",
         [](TVoucherListInput& in) { in.ToTime = "09:00:00"; }, {"A1", "A2", "A4", "A5"}},
        {"a date range", [](TVoucherListInput& in) { in.FromDate = "2026/03/02"; in.ToDate = "2026/03/03"; },
         {"A2", "A3"}},
        {"an account", [](TVoucherListInput& in) { in.Account = "D100"; }, {"A3"}},
        {"a status", [](TVoucherListInput& in) { in.Status = "U"; }, {"A1", "A3", "A5"}},
        {"a type", [](TVoucherListInput& in) { in.VoucherType = "G"; }, {"A1", "A2", "A5"}},
        {"cashed", [](TVoucherListInput& in) { in.Cashed = "Y"; }, {"A2"}},
        {"a paid date", [](TVoucherListInput& in) { in.PaidDate = "2026/03/05"; }, {"A2"}},
        {"a till", [](TVoucherListInput& in) { in.TillNo = "07"; }, {"A3"}},
        {"a quote in a typed value is data", [](TVoucherListInput& in) { in.Account = "D1' OR '1'='1"; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVoucherListInput in = all();
        // Set before the case's own change, so that the date range case can replace it with 2
        // March.
        in.FromDate = "2026/03/01";
        c.set(in);
        ASSERT_TRUE(fill(in));
        EXPECT_EQ(rows("VoucherNo", "VoucherNo"), c.expected);
        // The count works from the criteria without being given the work tables, so it has to
        // agree with the fill for the same input.
        EXPECT_EQ(vl_CountVouchers(in), int(c.expected.size()));
    }
}

TEST_F(VoucherList, DetailReadsThePaidDocumentsOwnLines)
{
    // Paid by a sale taken at branch B02 for voucher branch B01 (the
    // session's debtor branch is B01): its lines are read where the
    // document is, and the link code prints when it is set.
    voucher("P1", "G", "P", {{"PaidTxTp", "POSCSH"}, {"PaidDocNo", "3000104"}, {"Amount", 100.0}});
    // The header's figures match its two lines: 31 + 104.5 = 135.5 and 4.04 + 13.63 = 17.67.
    // MILK1L has a blank link code, so its print code falls back to the stock code.
    document("B02", "B01", "POSCSH", "3000104", 135.5, 17.67,
             {{"MILK1L", "", "Milk 1L", "2", "15.5", "31", "4.04"},
              {"BREAD", "6001234", "Brown bread", "1", "104.5", "104.5", "13.63"}});
    // Another document with the same type and number, at the debtor branch
    // but for another source branch: none of its lines belong here.
    document("B01", "B09", "POSCSH", "3000104", 999, 99, {{"DECOY", "", "Not this one", "1", "9", "9", "1"}});
    // Not paid: one row, blank line columns, zero document totals.
    voucher("U1", "R", "U", {{"Amount", 40.0}});
    // Paid by a document without lines.
    voucher("P2", "C", "P", {{"PaidTxTp", "POSCSH"}, {"PaidDocNo", "3000200"}, {"Amount", 12.0}});
    document("B02", "B01", "POSCSH", "3000200", 12, 0, {});

    ASSERT_TRUE(fill(all(true)));
    // RecID gives C, G, R by voucher type, although the vouchers were stored as G, R, C. P1 takes
    // two rows and both repeat the document's totals, so adding DocTotalIncl over the rows would
    // count 135.5 twice. P2 keeps one row with its document total of 12 even though there are no
    // lines to join.
    EXPECT_EQ(rows("VoucherNo || '|' || StockCode || '|' || LinkCode || '|' || PrintCode || '|' || Description1 || '|' "
                   "|| Quantity || '|' || Price || '|' || LineTotal || '|' || LineVAT || '|' || DocTotalIncl || '|' || "
                   "DocVAT"),
              (QStringList{"P2|||||0|0|0|0|12|0",
                           "P1|MILK1L||MILK1L|Milk 1L|2|15.5|31|4.04|135.5|17.67",
                           "P1|BREAD|6001234|6001234|Brown bread|1|104.5|104.5|13.63|135.5|17.67",
                           "U1|||||0|0|0|0|0|0"}));
    // The detail leaves the totals at zero.
    EXPECT_EQ(totalsRow(), "0|0|0|0|0|0|1");
}

TEST_F(VoucherList, ALongValueIsCutToItsColumn)
{
    voucher("L1", "G", "U", {{"Name", QString(50, 'N')}, {"Account", "ACC"}});
    // The voucher table accepts a type of two characters while the work table keeps one, so 'GX'
    // has to arrive as 'G' and must not make the insert fail. The name of 50 characters fits and
    // stays whole.
    env.company->exec("UPDATE POSVouchers SET VoucherType = 'GX' WHERE VoucherNo = 'L1'");
    ASSERT_TRUE(fill(all()));
    EXPECT_EQ(rows("VoucherType || '|' || length(Name)"), QStringList{"G|50"});
}

// ---- the screen

class VoucherListScreen : public VoucherList {
protected:
    void SetUp() override
    {
        VoucherList::SetUp();
        // The screen's two date fields start at the business date; pinning it makes them, and the
        // default selection, the same on any day the tests run.
        env.common->pinBusinessDate("2026/03/14");
        env.company->exec("INSERT INTO SYSBranch (CO, Branch, ShortName, TradingBranch, BranchCategory) VALUES "
                          "('01', 'B01', 'Rondebosch', 'Y', 'R'), ('01', 'B02', 'Claremont', 'Y', 'R'), "
                          "('01', 'HO', 'Head Office', 'Y', 'H')");
        // The branch category is a global that the tests overwrite, so the value found here is put
        // back in TearDown.
        savedCategory = xBranchCategory;
    }
    void TearDown() override
    {
        xBranchCategory = savedCategory;
        // The hooks set by the tests capture locals or the fixture by reference or pointer.
        // Leaving one in place would let a later report call into objects that are gone.
        rep_ViewerHook = nullptr;
        VoucherList::TearDown();
    }
    QString savedCategory;
};

TEST_F(VoucherListScreen, AHeadOfficeMayChooseAllABranchOnlyItself)
{
    // The category is set before the form is built, and the first form is gone before it changes.
    // The combo shows a code and a description, and ReadInput hands on just the code: "*ALL* - Y"
    // becomes "*ALL*".
    xBranchCategory = "H";
    {
        TfrmRPS024 f;
        f.show();
        EXPECT_EQ(f.cmbBranch->currentText(), "*ALL* - Y");
        EXPECT_TRUE(f.cmbBranch->isEnabled());
        EXPECT_EQ(f.ReadInput().Branch, "*ALL*");
        EXPECT_EQ(f.edFromDate->text(), "2026/03/14");
        EXPECT_EQ(f.edToDate->text(), "2026/03/14");
        EXPECT_EQ(f.cmbReportType->currentText(), "S - Summary");
    }
    xBranchCategory = "R";
    TfrmRPS024 f;
    f.show();
    EXPECT_FALSE(f.cmbBranch->isEnabled());
    EXPECT_EQ(f.ReadInput().Branch, "B01");
}

TEST_F(VoucherListScreen, DatesAreCheckedBeforeAnythingRuns)
{
    // One form takes the three cases in turn, so a message has to replace the one before it. The
    // dates fail ahead of the print question, which is why no PRINT dialog is counted, and the
    // criteria stay enabled for the user to correct.
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"", "2026/03/14", "Enter the Generated From Date"},
        {"2026/03/14", "", "Enter the TO Date"},
        {"2026/03/15", "2026/03/14", "From Date CANNOT BE AFTER the To Date"},
    };
    TfrmRPS024 f;
    f.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        f.edFromDate->setText(c.from);
        f.edToDate->setText(c.to);
        f.PrintReport();
        EXPECT_EQ(status1(), c.message);
    }
    EXPECT_EQ(env.dialogs.count("PRINT"), 0);
    EXPECT_TRUE(f.pnlCriteria->isEnabled());
}

TEST_F(VoucherListScreen, NoVoucherNoReport)
{
    // The voucher exists but is dated 1 January, while the form opens with both dates at 14 March.
    voucher("N1", "G", "U", {{"DateCreated", "2026/01/01"}});
    TfrmRPS024 f;
    f.show();
    bool ran = false;
    rep_ViewerHook = [&](TfrmREP000&) { ran = true; };
    // With YES waiting as the answer, a missing report is due to the empty selection and not to a
    // refusal by the user.
    env.dialogs.answers = {"YES"};
    f.PrintReport();
    EXPECT_EQ(status1(), "NO Data Found for Selected Date Range");
    EXPECT_FALSE(ran);
    EXPECT_TRUE(f.pnlCriteria->isEnabled());
    // The work tables are gone again.
    EXPECT_EQ(count("SELECT count(*) FROM pg_tables WHERE tablename IN ('" + lines.toLower() + "', '" +
                    totals.toLower() + "')"),
              0);
}

// Both reports written to PDF, read back as text.
class VoucherListReports : public VoucherListScreen {
protected:
    void SetUp() override
    {
        VoucherListScreen::SetUp();
        rep_RegisterBuiltins();
        RepSys_Register();
        savedExe = xEXEPath;
        savedReports = xReportPath;
        // Both paths lead into a temporary folder that is removed with the fixture, and both end
        // in a slash.
        xEXEPath = exe.path() + "/";
        xReportPath = exe.path() + "/reports/";
        savedOpen = rep_OpenFile;
        // Records the path that would have been opened, which is how pdfText finds the PDF. No
        // viewer is started.
        rep_OpenFile = [this](const QString& path) { opened << path; };
        rep_ViewerHook = [](TfrmREP000& v) { v.PrintToPDF(); };
        env.dialogs.defaultAnswer = "YES";
        // The amounts add up to 250 + 89.99 + 70 = 409.99, the sum the summary prints for its
        // lines.
        voucher("8100001", "G", "U", {{"DateCreated", "2026/03/14"}, {"Amount", 250.0}, {"Name", "Lindiwe Dube"}});
        voucher("8100002", "R", "P", {{"DateCreated", "2026/03/14"}, {"Amount", 89.99}, {"Name", "Pieter Botha"},
                                      {"PaidTxTp", "POSCSH"}, {"PaidDocNo", "3000104"}, {"PaidDate", "2026/03/14"}});
        voucher("8100003", "V", "U", {{"DateCreated", "2026/03/14"}, {"Amount", 70.0}, {"Name", "Staff Member"}});
        // The header total of 120 differs on purpose from the single line of 31, so the detail
        // report must print both figures from their own source.
        document("B01", "B01", "POSCSH", "3000104", 120, 15.65,
                 {{"MILK1L", "", "Fresh Milk 1L", "2", "15.5", "31", "4.04"}});
    }
    void TearDown() override
    {
        // The globals go back before the base TearDown, which clears the viewer hook itself.
        rep_OpenFile = savedOpen;
        xEXEPath = savedExe;
        xReportPath = savedReports;
        VoucherListScreen::TearDown();
    }
    // Gives an empty string when no PDF was opened. QFile::copy does not replace an existing file,
    // so a copy kept by an earlier run stays as it was.
    QString pdfText(const QString& keepAs)
    {
        if (opened.isEmpty())
            return QString();
        if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
            QFile::copy(opened.last(), QDir(dir).filePath(keepAs));
        return tst_PdfText(opened.last());
    }
    QTemporaryDir exe;
    QString savedExe, savedReports;
    std::function<void(const QString&)> savedOpen;
    QStringList opened;
};

TEST_F(VoucherListReports, TwoRunsInOneWindowReportTheirOwnTotals)
{
    TfrmRPS024 f;
    f.show();
    QStringList seen, reports;
    // Replaces the hook that writes the PDF and reads the totals during the run, while the work
    // tables still exist.
    rep_ViewerHook = [&](TfrmREP000& v) {
        reports << v.xRepName;
        seen << totalsRow();
    };
    f.cmbVoucherType->setCurrentIndex(f.cmbVoucherType->findText("G - Gift Vouchers"));
    f.PrintReport();
    f.cmbVoucherType->setCurrentIndex(f.cmbVoucherType->findText("R - Return Vouchers"));
    f.PrintReport();
    f.cmbVoucherType->setCurrentIndex(0);
    f.cmbReportType->setCurrentIndex(1);
    f.PrintReport();
    // Totals carried over from the first run would put 250 in the first cell of the second. The
    // third run is the detail, which leaves the six amounts at zero but still has its one row.
    EXPECT_EQ(seen, (QStringList{"250|0|0|0|0|0|1", "0|0|0|89.99|0|0|1", "0|0|0|0|0|0|1"}));
    EXPECT_EQ(reports, (QStringList{"RPS024B", "RPS024B", "RPS024A"}));
    EXPECT_TRUE(f.pnlCriteria->isEnabled());
    // The criteria text and srUseCDS1 are globals shared with other reports, so a run has to leave
    // them cleared.
    EXPECT_TRUE(xReportCriteria.isEmpty());
    EXPECT_EQ(srUseCDS1, 0);
}

TEST_F(VoucherListReports, TheSummaryPrintsCriteriaLinesAndTypeTotals)
{
    // A head office gets the choice of all branches, which the criteria must print as "*ALL* - Y".
    xBranchCategory = "H";
    TfrmRPS024 f;
    f.show();
    f.edAccount->clear();
    f.PrintReport();
    ASSERT_EQ(opened.size(), 1);
    const QString text = pdfText("RPS024B.pdf");
    for (const char* s : {"Vouchers List", "Voucher Branch", "*ALL* - Y", "Generated From", "2026/03/14 - 00:00:00",
                          "8100001", "Lindiwe Dube", "8100002", "8100003", "Staff Member", "3000104", "Gift",
                          "Charity", "Returns", "Empties", "250.00", "89.99", "409.99"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    // The staff voucher counts in the sum of the lines, in none of the types.
    EXPECT_TRUE(text.simplified().contains("Empties 250.00 0.00 0.00 89.99 0.00 0.00")) << text.toStdString();
    // indexOf gives -1 for missing text, which would also pass this comparison; the loop above has
    // already shown that both numbers are present.
    EXPECT_LT(text.indexOf("8100001"), text.indexOf("8100002"));
}

TEST_F(VoucherListReports, TheDetailPrintsThePaidDocumentsLines)
{
    TfrmRPS024 f;
    f.show();
    f.cmbReportType->setCurrentIndex(1);
    f.PrintReport();
    ASSERT_EQ(opened.size(), 1);
    const QString text = pdfText("RPS024A.pdf");
    // The paid voucher prints its line of 31.00 next to its document total of 120.00. "Not paid"
    // and "No line items" come from the other two vouchers, which have no paid document.
    for (const char* s : {"Vouchers List - Line Items", "Generated TO", "Voucher 8100002", "Fresh Milk 1L", "MILK1L",
                          "31.00", "Document total 120.00", "Not paid", "No line items"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
}

TEST_F(VoucherListScreen, TheVoucherMasterOpensTheListOneAtATime)
{
    // The screens are registered before the button is clicked, and the area is set before any form
    // is shown.
    vch_RegisterScreens();
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    smdi_SetArea(&area);
    {
        TfrmPOS930 master;
        master.show();
        // The second click must find the list already open and not add another; the loop below
        // counts the open screens of that type.
        for (int i = 0; i < 2; ++i)
            master.btnVoucherList->click();
        int lists = 0;
        for (TQorScreen* s : smdi_Screens())
            lists += qobject_cast<TfrmRPS024*>(s) != nullptr;
        EXPECT_EQ(lists, 1);
        for (TQorScreen* s : smdi_Screens())
            if (auto* list = qobject_cast<TfrmRPS024*>(s))
                keepShot(list, "RPS024");
    }
    // The forms are closed while the area still exists, and the area is then detached because it
    // is a local that ends with this test.
    smdi_CloseAllForms();
    smdi_SetArea(nullptr);
}

} // namespace
