// The branch sales statistics screens offscreen: the day-and-branch grid
// with its totals, masks and export, the branch day view opened from a row,
// and the item statistics windows with their work tables, ratios, return
// rows and failures.
#include "Launcher.h"
#include "SalesStatsTestSupport.h"
#include "SysAnaScreens.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/POS020.h"
#include "forms/POS021.h"
#include "forms/POS022.h"
#include "forms/STK120.h"
#include "forms/STK124.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace qor;
using namespace ssttest;

namespace {

// The result of save is dropped, so a folder that is missing or cannot be written leaves no
// picture but never fails a test. A name used twice overwrites its earlier picture.
void keepShot(QWidget* w, const QString& name)
{
    // Set CORVANE_SCREENSHOTS to keep the picture.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + ".png"));
}

// Registers itself as the program's launcher for as long as it lives, so an export started
// meanwhile hands its path here and opens no outside program. The destructor sets the launcher to
// none, not back to an earlier one, so two recorders must not overlap.
class OpenRecorder : public plat::Launcher {
public:
    OpenRecorder() { plat::SetLauncher(this); }
    ~OpenRecorder() override { plat::SetLauncher(nullptr); }
    QStringList opened;
    bool Open(const QString& path) override
    {
        // Answering true tells the caller that the file was opened, so the export takes its
        // success path.
        opened << path;
        return true;
    }
};

// The first row of a workbook's first sheet and its row count.
QStringList workbookHeader(const QString& path, int* rows)
{
    // Runs the external unzip program, which with -p writes one part of the archive to standard
    // output. If the program or the part is missing the result is empty; the header then stays
    // empty and the row count 0, and the caller's expectations fail.
    auto unzip = [](const QString& path, const QString& part) {
        QProcess p;
        p.start("unzip", {"-p", path, part});
        p.waitForFinished(60000);
        return p.readAllStandardOutput();
    };
    // Text cells of a workbook hold an index into this shared table, so the strings must be
    // collected in file order before the sheet is read. The index fits as long as each entry has a
    // single t element.
    QStringList shared;
    {
        QXmlStreamReader x(unzip(path, "xl/sharedStrings.xml"));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"t")
                shared << x.readElementText();
    }
    QStringList header;
    QXmlStreamReader x(unzip(path, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    *rows = 0;
    // A row is counted at its start tag, so the cells of the first row are met while the count is
    // 1. Cells without a v element add nothing to the header.
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"row") {
            ++*rows;
        } else if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value("r").toString();
            // The type sits on the c element but the content in its v child, so it has to be
            // remembered until the v arrives.
            type = x.attributes().value("t").toString();
        } else if (x.isStartElement() && x.name() == u"v" && *rows == 1) {
            const QString v = x.readElementText();
            // Type "s" means the content is an index: "3" gives the fourth shared string. An index
            // past the table gives an empty string here and no crash.
            header << (type == "s" ? shared.value(v.toInt()) : v);
        }
    }
    return header;
}

// Shared ground for the screen tests: a seeded company, a pinned business date, and the global
// rights and hand-over slots put into a known state. The env member is declared before session, so
// it is built first and destroyed last.
class SalesStatsScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The date fields of a new form open on this day, so a test that sets only the from date
        // gets a range that ends on 2024/03/03.
        env.common->pinBusinessDate("2024/03/03");
        seed(*env.company);
        // The order is cost, profit, category. TearDown puts the values back by index, so both
        // places must change together.
        saved = {xAllowViewCost, xAllowViewProfit, xBranchCategory};
        xAllowViewCost = "Y";
        xAllowViewProfit = "Y";
        // "H" is the head office view, with the branch box open to all branches.
        // CriteriaKeysAndExit switches to "C", where the box is locked to the log-in branch.
        xBranchCategory = "H";
        for (QString& s : xRetStr)
            s.clear();
    }
    void TearDown() override
    {
        // These globals outlive the fixture, so without the restore one test's rights would decide
        // what the next test's grids show.
        xAllowViewCost = saved[0];
        xAllowViewProfit = saved[1];
        xBranchCategory = saved[2];
        for (QString& s : xRetStr)
            s.clear();
    }
    // An extract of the three days over every branch.
    static void extract(TfrmPOS020& f, const QString& from = "2024/03/01", const QString& to = "2024/03/03")
    {
        f.edFromDate->setDate(QDate::fromString(from, "yyyy/MM/dd"));
        f.edToDate->setDate(QDate::fromString(to, "yyyy/MM/dd"));
        // Branch and category are left as they stand, so the extract covers every branch only on a
        // form whose two boxes were not touched.
        f.Extract();
    }
    // Gives the stored text of a column in extract order, such as "9.75" or "16.5", without the
    // display format that shown goes through.
    static QStringList column(const TSysGrid* g, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < g->RecordCount(); ++r)
            out << g->SourceText(r, field);
        return out;
    }
    // The row goes to the model as it is, without RowOfSource, so comparing it with SourceText of
    // the same number relies on the grid still showing its rows in extract order.
    static QString shown(const TSysGrid* g, int row, const QString& field)
    {
        return g->Model()->DisplayText(row, g->ColumnIndex(field));
    }
    // A window of the item statistics for branch and day, extracted at once.
    static std::unique_ptr<TfrmPOS022> itemStats(const QString& hint, const QString& branch, const QString& day)
    {
        // The window takes its day, branch and branch name from these slots and clears them, so
        // they must be filled before each window is built.
        xRetStr[1] = day;
        xRetStr[2] = branch;
        xRetStr[3] = "Name";
        auto f = std::make_unique<TfrmPOS022>();
        // The hint goes into the name of the window's work table: hint "41" gives the table for
        // "POS022_41". It is set before the window is shown and extracted.
        f->Hint = hint;
        f->show();
        // Showing the window only starts a timer for the first extract. Calling Extract directly
        // means the rows are there on return, with no event loop needed.
        f->Extract();
        return f;
    }

    // Closes a window, which frees itself once events run.
    static void closeWindow(std::unique_ptr<TfrmPOS022> w)
    {
        // The window deletes itself after closing, so the unique_ptr has to give up ownership
        // first or it would be deleted twice. The QPointer turns null once the window is gone.
        QPointer<TfrmPOS022> p(w.release());
        p->close();
        // No event loop runs in the test, so the deferred deletion is carried out here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Does nothing when the window has already freed itself, because the pointer is then null;
        // it only catches a window that survived its close.
        delete p.data();
    }

    TestEnv env;
    TestSession session{TestSessionValues{}};
    QStringList saved;
};

TEST_F(SalesStatsScreens, ThreeDaysOfFourBranchesWithTotals)
{
    // The form may live on the stack because this test never closes it. CriteriaKeysAndExit does
    // close one and therefore creates it on the heap.
    TfrmPOS020 f;
    f.show();
    EXPECT_EQ(f.edFromDate->text(), "2024/03/03");
    EXPECT_EQ(f.edToDate->text(), "2024/03/03");
    EXPECT_TRUE(f.cmbBranch->isEnabled());
    EXPECT_EQ(f.cmbBranch->currentText(), "*ALL* - All Branches");
    EXPECT_EQ(f.cmbBranch->count(), 5) << "all branches and the four trading branches but the head office";
    EXPECT_EQ(f.cmbBranchCat->currentText(), "*ALL* - ALL Category");

    extract(f);
    const TSysGrid* g = f.grdLines;
    // Three days by four branches give 12 rows, a row for every pair even without sales, ordered
    // by day and then branch.
    ASSERT_EQ(g->RecordCount(), 12);
    EXPECT_EQ(column(g, "Date"), (QStringList{"2024/03/01", "2024/03/01", "2024/03/01", "2024/03/01", "2024/03/02",
                                              "2024/03/02", "2024/03/02", "2024/03/02", "2024/03/03", "2024/03/03",
                                              "2024/03/03", "2024/03/03"}));
    EXPECT_EQ(column(g, "Branch"), (QStringList{"01", "02", "03", "04", "01", "02", "03", "04", "01", "02", "03", "04"}));
    // each row shows the figures of one read of its day and branch
    for (int r = 0; r < 12; ++r) {
        const TDayBranchTotals ref = referenceRead(*env.company, g->SourceText(r, "Date"), g->SourceText(r, "Branch"));
        SCOPED_TRACE((ref.Date + " " + ref.Branch).toStdString());
        EXPECT_EQ(shown(g, r, "Slips"), QString::number(ref.Slips));
        EXPECT_EQ(shown(g, r, "SalesExcl"), sg_FormatAmount(ref.SalesExcl, 2, true));
        EXPECT_EQ(shown(g, r, "CostIncl"), sg_FormatAmount(ref.CostIncl, 2, true));
        EXPECT_EQ(shown(g, r, "Profit"), sg_FormatAmount(ref.Profit, 2, true));
        // The percentage is empty text when profit or sales is zero, so rows without sales compare
        // as empty on both sides.
        EXPECT_EQ(shown(g, r, "GP"), sst_PercentText(ref.Profit, ref.SalesExcl));
        EXPECT_EQ(shown(g, r, "RoundDown"), sg_FormatAmount(ref.RoundDown, 2, true));
    }
    // the returns-only day of branch 02: negative, its two returns counted
    EXPECT_EQ(shown(g, 5, "SalesExcl"), "-27.25");
    // Rows count from 0 with four to a day, so row 5 is the second day of branch 02. Sales of
    // -27.25 less a cost of -16.00 leave -11.25.
    EXPECT_EQ(shown(g, 5, "Profit"), "-11.25");
    EXPECT_EQ(shown(g, 5, "Slips"), "2");
    EXPECT_EQ(shown(g, 3, "GP"), "") << "no sales: GP% is not worked out";
    // the hidden column holds rounding up plus down, sales less returns
    EXPECT_TRUE(sg_SameAmount(f.RowCells(0).value(TfrmPOS020::colRounding).toDouble(), (0.02 - 0.01) + (0.03 + 0.04)));
    // The column is hidden but RowCells still carries its value: 0.01 up plus 0.07 down is 0.08,
    // the figure the day view is expected to show in edCharity.
    EXPECT_FALSE(g->ColumnVisible(TfrmPOS020::colRounding));

    EXPECT_EQ(f.edSlips->text(), "9");
    EXPECT_EQ(f.edSalesExcl->text(), "270.99");
    EXPECT_EQ(f.edCostExcl->text(), sg_FormatAmount(12 + 15 + 12 - 6 + 30 + 30 - 12 - 4 + 60 + 33, 2, true));
    // 270.99 over 9 slips is exactly 30.11. Slips count returns too, so the average is nett sales
    // per document.
    EXPECT_EQ(f.edAvgSale->text(), "30.11");
    EXPECT_EQ(f.edGP->text(), sg_FormatAmount((270.99 - 170) / 270.99 * 100, 2, true));
    keepShot(&f, "POS020");

    // a later extract over days without sales starts the totals afresh
    extract(f, "2024/04/01", "2024/04/02");
    // Two days by four branches still give eight rows, all zero. The ratios must then show 0.00,
    // although there are neither sales nor slips to divide by.
    EXPECT_EQ(f.grdLines->RecordCount(), 8);
    for (QLineEdit* e : {f.edGP, f.edNettGP, f.edAvgSale, f.edSalesExcl})
        EXPECT_EQ(e->text(), "0.00") << e->objectName().toStdString();
    EXPECT_EQ(f.edSlips->text(), "0");
}

TEST_F(SalesStatsScreens, RightsHideColumnsFromGridTotalsAndExport)
{
    OpenRecorder launcher;
    // Each case lists the exported header in exact order. Losing the cost right removes two of the
    // 18 columns, losing the profit right removes five, and losing both leaves 11.
    const struct {
        const char* cost;
        const char* profit;
        QStringList header;
        const char* costText;
        const char* profitText;
    } cases[] = {
        {"Y", "Y",
         {"Date", "Branch", "Branch Name", "Slips", "Sales Excl.", "Sales Incl.", "VAT", "Exempt", "Cost Excl.",
          "Cost Incl.", "Profit", "GP%", "Rebates", "Nett.Profit", "Nett.GP%", "Discount", "Round Up", "Round Down"},
         "170.00", "100.99"},
        {"N", "Y",
         {"Date", "Branch", "Branch Name", "Slips", "Sales Excl.", "Sales Incl.", "VAT", "Exempt", "Profit", "GP%",
          "Rebates", "Nett.Profit", "Nett.GP%", "Discount", "Round Up", "Round Down"},
         "**.**", "100.99"},
        {"Y", "N",
         {"Date", "Branch", "Branch Name", "Slips", "Sales Excl.", "Sales Incl.", "VAT", "Exempt", "Cost Excl.",
          "Cost Incl.", "Discount", "Round Up", "Round Down"},
         "170.00", "**.**"},
        {"N", "N",
         {"Date", "Branch", "Branch Name", "Slips", "Sales Excl.", "Sales Incl.", "VAT", "Exempt", "Discount",
          "Round Up", "Round Down"},
         "**.**", "**.**"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("cost ") + c.cost + ", profit " + c.profit);
        xAllowViewCost = c.cost;
        xAllowViewProfit = c.profit;
        // The rights are set before the form is built, and each case gets a new form, so no column
        // state carries over.
        TfrmPOS020 f;
        f.show();
        extract(f);
        EXPECT_EQ(f.edCostExcl->text(), c.costText);
        EXPECT_EQ(f.edCostIncl->text().startsWith("**"), QString(c.cost) == "N");
        EXPECT_EQ(f.edProfit->text(), c.profitText);
        // Comparing two truth values checks both directions: masked when the right is missing, and
        // not masked when it is there.
        for (QLineEdit* e : {f.edRebates, f.edNetProfit, f.edGP, f.edNettGP})
            EXPECT_EQ(e->text() == "**.**", QString(c.profit) == "N") << e->objectName().toStdString();
        EXPECT_EQ(f.edSalesExcl->text(), "270.99");
        // a figure the user may not see does not reach the row either
        EXPECT_EQ(f.RowCells(0).value(TfrmPOS020::colProfit).isEmpty(), QString(c.profit) == "N");
        EXPECT_EQ(f.RowCells(0).value(TfrmPOS020::colCostExcl).isEmpty(), QString(c.cost) == "N");

        // Emptied so that the size check below counts this case's export alone.
        launcher.opened.clear();
        f.CommandKey(126);
        ASSERT_EQ(launcher.opened.size(), 1);
        const QString path = launcher.opened[0];
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("POS020-"));
        EXPECT_TRUE(path.startsWith(xEXEPath + "Temp/"));
        int rows = 0;
        EXPECT_EQ(workbookHeader(path, &rows), c.header);
        // One header row and the 12 day rows; the totals under the grid are not exported as a row.
        EXPECT_EQ(rows, 13);
        QProcess p;
        p.start("unzip", {"-p", path, "xl/workbook.xml"});
        p.waitForFinished(60000);
        EXPECT_TRUE(p.readAllStandardOutput().contains("name=\"SalesStats\""));
        QFile::remove(path);
    }
}

TEST_F(SalesStatsScreens, CriteriaKeysAndExit)
{
    {
        // outside the head office the branch is the log-in branch, and Enter
        // in "To Date" extracts at once
        xBranchCategory = "C";
        // The form has its own block so that it is gone before the category changes back and the
        // head office form is built.
        TfrmPOS020 f;
        f.show();
        EXPECT_FALSE(f.cmbBranch->isEnabled());
        EXPECT_EQ(f.cmbBranch->currentText(), "01 - Alpha");
        f.edFromDate->setDate(QDate(2024, 3, 1));
        QTest::keyClick(f.edToDate, Qt::Key_Return);
        EXPECT_EQ(column(f.grdLines, "Branch"), (QStringList{"01", "01", "01"}));
    }
    xBranchCategory = "H";
    QPointer<TfrmPOS020> p(new TfrmPOS020);   // frees itself when closed
    // The reference is good only until the deferred deletion near the end of the test; after that
    // just the QPointer may be asked.
    TfrmPOS020& f = *p;
    f.show();
    // View Details before any extract does nothing
    f.ViewDetails();
    EXPECT_EQ(env.dialogs.count("POS021"), 0);
    // head office: Enter in "To Date" moves on to the branch
    f.edFromDate->setDate(QDate(2024, 3, 1));
    f.edToDate->setFocus();
    QTest::keyClick(f.edToDate, Qt::Key_Return);
    // Still no rows: at the head office this key press must not extract, because branch and
    // category are yet to be chosen.
    EXPECT_EQ(f.grdLines->RecordCount(), 0);
    // category "E" with all branches: the express stores only
    f.cmbBranchCat->setCurrentIndex(3);
    // Enter in the category box does extract. Two express stores over three days give six rows.
    QTest::keyClick(f.cmbBranchCat, Qt::Key_Return);
    EXPECT_EQ(column(f.grdLines, "Branch"), (QStringList{"03", "04", "03", "04", "03", "04"}));
    // a reversed range: the status message only
    f.edFromDate->setDate(QDate(2024, 3, 4));
    f.Extract();
    EXPECT_EQ(xStatusText[1], "To Date CANNOT be before From Date");
    EXPECT_EQ(xStatusKind[1], "Error");
    // The refused extract leaves the six rows of the previous one in place.
    EXPECT_EQ(f.grdLines->RecordCount(), 6);
    // Exit: first back to the criteria with the grid cleared, then closed
    f.edFromDate->setDate(QDate(2024, 3, 1));
    f.Extract();
    // The flag tells the two stages of Exit apart. An extract leaves it false, so the next Exit
    // only returns to the criteria and sets it; an Exit with it set closes the form.
    EXPECT_FALSE(f.sDoExit);
    f.Exit();
    EXPECT_TRUE(f.sDoExit);
    EXPECT_EQ(f.grdLines->RecordCount(), 0);
    EXPECT_TRUE(f.isVisible());
    f.Exit();
    EXPECT_FALSE(f.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
}

TEST_F(SalesStatsScreens, ViewDetailsShowsTheRowAndTheDayReads)
{
    TfrmPOS020 f;
    f.show();
    extract(f);
    f.grdLines->SetCurrentSourceRow(0);   // branch 01 on the first day
    env.dialogs.defaultAnswer = "OK";
    f.ViewDetails();
    ASSERT_EQ(env.dialogs.count("POS021"), 1);
    // Kept as a copy, because later dialogs change what last() returns and the cells and VAT of
    // this request are needed further down.
    const TDialogRequest r = env.dialogs.last();
    QStringList cells;
    // The 19 cells are the 18 exported columns and the hidden rounding column, in grid order.
    for (int c = 0; c < 19; ++c)
        cells << r.field(QString("xCell%1").arg(c));
    EXPECT_EQ(cells, f.RowCells(0));

    const struct {
        const char* cost;
        const char* profit;
    } rights[] = {{"Y", "Y"}, {"Y", "N"}, {"N", "Y"}};
    for (const auto& rt : rights) {
        SCOPED_TRACE(std::string("cost ") + rt.cost + ", profit " + rt.profit);
        xAllowViewCost = rt.cost;
        xAllowViewProfit = rt.profit;
        const bool cost = QString(rt.cost) == "Y", profit = QString(rt.profit) == "Y";
        // The cells were taken while both rights were "Y", so they do hold cost and profit. Any
        // mask seen below is therefore the work of this screen.
        TfrmPOS021 v(cells);
        ASSERT_TRUE(v.Load());
        v.show();
        EXPECT_EQ(v.edBranch->text(), "01 - Alpha");
        EXPECT_EQ(v.edSelectedDate->text(), "2024/03/01");
        // Worked from the row: 52.25 / 3 slips is 17.42 and 19.25 / 3 is 6.42. Nett cost is 33.00
        // less 0.50 rebates, which mixes a cost and a profit figure, so it needs both rights.
        const struct {
            const char* field;
            QString text;
            bool shown;
        } fields[] = {
            {"edSlips", "3", true},
            {"edSalesExcl", "52.25", true},
            {"edTaxable", "47.25", true},
            {"edVAT", sg_FormatAmount(r.field("xCell6").toDouble(), 2, true), true},
            {"edCostExcl", "33.00", cost},
            {"edNettCost", "32.50", cost && profit},
            {"edProfit", "19.25", profit},
            {"edRebates", "0.50", profit},
            {"edNetProfit", "19.75", profit},
            {"edGP", sg_FormatAmount(19.25 / 52.25 * 100), profit},
            {"edAvgSale", "17.42", true},
            {"edAvgProfit", "6.42", profit},
            {"edCharity", "0.08", true},
            {"edDiscount", "1.50", true},
            {"edCSHExcl", "40.50", true},
            {"edCSHProfit", "13.50", profit},
            {"edCSHNettGP", sg_FormatAmount(14.5 / 40.5 * 100), profit},
            {"edCSRExcl", "10.00", true},
            {"edCSRCostExcl", "6.00", cost},
            {"edASLExcl", "21.75", true},
            {"edARTExcl", "0.00", true},
            {"edARTGP", "0.00", profit},
            {"edAccountPayments", "525.50", true},
            {"edReceipts", "1 150.50", true},
            {"edSupplierReturns", "75.00", true},
            {"edAdjustments", "-12.50", true},
            {"edClosingFloats", "500.00", true},
            {"edSupplierPayOuts", "320.00", true},
        };
        for (const auto& fd : fields) {
            SCOPED_TRACE(fd.field);
            ASSERT_NE(v.Field(fd.field), nullptr);
            EXPECT_EQ(v.Field(fd.field)->text(), fd.shown ? fd.text : QString("**.**"));
        }
        EXPECT_EQ(v.pgPages->currentIndex(), 0);
        if (cost && profit) {
            keepShot(&v, "POS021");
            v.pgPages->setCurrentIndex(1);
            keepShot(&v, "POS021-detail");
        }
    }

    // a row without slips: no averages
    QStringList empty = cells;
    // Cell 3 is the slip count. With zero slips the averages must come out as 0.00 and not as a
    // division by zero.
    empty[3] = "0";
    TfrmPOS021 v(empty);
    ASSERT_TRUE(v.Load());
    EXPECT_EQ(v.Field("edAvgSale")->text(), "0.00");
    EXPECT_EQ(v.Field("edAvgProfit")->text(), "0.00");

    // the documents cannot be read: reported, and the screen does not open
    env.company->exec("ALTER TABLE DOCHeader RENAME COLUMN TotalRebAmnt TO TotalRebAmnt_x");
    // The renamed column makes the real SQL fail from here on, so this case has to stay the last
    // in the test.
    TfrmPOS021 failed(cells);
    EXPECT_FALSE(failed.Load());
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: DocHeader :-"));
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "seos_SumDocuments");
}

TEST_F(SalesStatsScreens, LineStatsOpensAnItemWindowPerRow)
{
    ana_RegisterScreens();
    // The area is a local object that the screen registry points to, so the registry must let go
    // of it before the test returns.
    QMdiArea area;
    area.resize(1600, 900);
    area.show();
    smdi_SetArea(&area);
    TfrmPOS020 f;
    f.show();
    extract(f);
    // Row 0 is branch 01 on the first day and row 5 is branch 02 on the second, so the two windows
    // differ in both inputs.
    for (int row : {0, 5}) {
        f.grdLines->SetCurrentSourceRow(row);
        f.ViewLineStats();
    }
    QList<TfrmPOS022*> windows;
    for (TQorScreen* s : smdi_Screens())
        if (auto* w = qobject_cast<TfrmPOS022*>(s))
            windows << w;
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->edDate->text(), "2024/03/01");
    EXPECT_EQ(windows[0]->edBranchName->text(), "01 - Alpha");
    EXPECT_EQ(windows[1]->edBranchName->text(), "02 - Bravo");
    EXPECT_EQ(windows[1]->edFromDate->text(), "2024/03/02");
    EXPECT_NE(windows[0]->sTempFileName, windows[1]->sTempFileName);
    EXPECT_TRUE(xRetStr[1].isEmpty()) << "the window takes its inputs and clears the slots";
    EXPECT_TRUE(windows[0]->Timer1->isActive()) << "the first extract starts by itself";
    for (TfrmPOS022* w : windows)
        w->Extract();
    // Sales come before returns, each by rising profit: ITEMB 5.50, ITEMA 8.00, ITEMC 9.75, then
    // the returned ITEMA at -4.00.
    EXPECT_EQ(column(windows[0]->cxGrid1, "StockCode"), (QStringList{"ITEMB", "ITEMA", "ITEMC", "ITEMA"}));
    EXPECT_EQ(column(windows[1]->cxGrid1, "TxTp"), (QStringList{"POSCSR", "POSART"}));
    // The status line is shared, so it shows the window extracted last, which has two rows.
    EXPECT_EQ(xStatusText[1], "Extract Complete - Rows Displayed : 2");
    keepShot(windows[0], "POS022");

    // the enquiries hand the row over: the item enquiry takes the item,
    // its type and the branch, the debtor sales take the row and the day
    windows[0]->cxGrid1->SetCurrentSourceRow(1);
    windows[0]->ItemStats();
    TfrmSTK120* item = nullptr;
    for (TQorScreen* s : smdi_Screens())
        if (auto* w = qobject_cast<TfrmSTK120*>(s))
            item = w;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ((QStringList{item->edStockCode->text(), item->edDescription1->text(), item->sStockType, item->sBranch}),
              (QStringList{"ITEMA", "Item A", "N", "01"}));
    EXPECT_TRUE(xRetStr[1].isEmpty()) << "the enquiry takes its inputs and clears the slots";
    // The two item windows and the enquiry; the statistics form was shown on its own and is not
    // counted.
    EXPECT_EQ(smdi_Screens().size(), 3);
    windows[0]->DebtorSales();
    TfrmSTK124* debtors = nullptr;
    for (TQorScreen* s : smdi_Screens())
        if (auto* w = qobject_cast<TfrmSTK124*>(s))
            debtors = w;
    ASSERT_NE(debtors, nullptr);
    EXPECT_EQ((QStringList{debtors->edStockCode->text(), debtors->edDescription1->text(),
                           debtors->edFromDate->text(), debtors->edToDate->text()}),
              (QStringList{"ITEMA", "Item A", "2024/03/01", "2024/03/01"}));
    EXPECT_TRUE(debtors->sAutoStart);
    EXPECT_FALSE(xRetBool[1]) << "the screen takes its inputs and clears the slots";
    EXPECT_EQ(smdi_Screens().size(), 4);
    // The fixture clears the text slots only, so this flag is reset here in case the expectation
    // above failed and left it set.
    xRetBool[1] = false;
    // The screens are closed while the area is still registered, and only then is the area
    // withdrawn.
    smdi_CloseAllForms();
    smdi_SetArea(nullptr);
}

TEST_F(SalesStatsScreens, ItemWindowsRowsKindsAndRights)
{
    // The pointer to member lets a table row name the radio button to press. The 16.5 of ITEMB is
    // its 5.50 on the first day plus 11.00 on the third.
    const struct {
        const char* name;
        QRadioButton* TfrmPOS022::*button;
        QStringList types;
        QStringList profits;
    } cases[] = {
        {"sales and returns", &TfrmPOS022::rbALL, {"0", "0", "0", "1"}, {"8", "9.75", "16.5", "-4"}},
        {"sales only", &TfrmPOS022::rbSales, {"0", "0", "0"}, {"8", "9.75", "16.5"}},
        {"returns only", &TfrmPOS022::rbReturns, {"1"}, {"-4"}},
    };
    auto f = itemStats("", "01", "2024/03/01");
    f->edToDate->setDate(QDate(2024, 3, 3));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (f.get()->*c.button)->setChecked(true);
        f->Extract();
        EXPECT_EQ(column(f->cxGrid1, "Type"), c.types);
        EXPECT_EQ(column(f->cxGrid1, "Profit"), c.profits);
        EXPECT_EQ(f->sRows, c.types.size());
        for (int r = 0; r < f->cxGrid1->RecordCount(); ++r)
            EXPECT_EQ(f->IsReturnRow(r), c.types[r] == "1");
    }
    // a return row is painted light yellow
    f->rbALL->setChecked(true);
    f->Extract();
    f->resize(1400, 500);
    // Lets the resize and its layout take effect before cell positions are read and the picture is
    // taken.
    QTest::qWait(10);
    QTableView* view = f->cxGrid1->View();
    // Source row 3 is the return. The view may place it elsewhere, so its shown row is looked up
    // first.
    const int shownRow = f->cxGrid1->Model()->RowOfSource(3);
    const QRect cell = view->visualRect(f->cxGrid1->Model()->index(shownRow, f->cxGrid1->ColumnIndex("Quantity")));
    const QImage img = view->viewport()->grab().toImage();
    // Sampled just inside the left edge at half height to hit the background. The cell rectangle
    // is in viewport coordinates, which is why the viewport was grabbed and not the whole table.
    EXPECT_EQ(QColor(img.pixel(cell.left() + 3, cell.center().y())), QColor(0xFF, 0xFF, 0xA8));
    const int saleRow = f->cxGrid1->Model()->RowOfSource(0);
    const QRect saleCell = view->visualRect(f->cxGrid1->Model()->index(saleRow, f->cxGrid1->ColumnIndex("Quantity")));
    EXPECT_NE(QColor(img.pixel(saleCell.left() + 3, saleCell.center().y())), QColor(0xFF, 0xFF, 0xA8));

    // rights
    const struct {
        const char* cost;
        const char* profit;
    } rights[] = {{"N", "Y"}, {"Y", "N"}};
    for (const auto& r : rights) {
        SCOPED_TRACE(std::string("cost ") + r.cost + ", profit " + r.profit);
        xAllowViewCost = r.cost;
        xAllowViewProfit = r.profit;
        // The window stays open while the rights change, so column visibility has to be worked out
        // anew by each extract.
        f->Extract();
        const TSysGrid* g = f->cxGrid1;
        EXPECT_EQ(g->ColumnVisible(g->ColumnIndex("CostExcl")), QString(r.cost) == "Y");
        for (const char* c : {"Profit", "NetProfit", "GP", "NetGP", "Rebates", "MUP", "NetMUP"})
            EXPECT_EQ(g->ColumnVisible(g->ColumnIndex(c)), QString(r.profit) == "Y") << c;
        EXPECT_TRUE(g->ColumnVisible(g->ColumnIndex("SalesExcl")));
    }

    // Enter in "To Date" before the from date starts nothing
    f->Timer1->stop();
    f->edToDate->setDate(QDate(2024, 2, 1));
    QTest::keyClick(f->edToDate, Qt::Key_Return);
    EXPECT_FALSE(f->Timer1->isActive());
    f->edToDate->setDate(QDate(2024, 3, 1));
    QTest::keyClick(f->edToDate, Qt::Key_Return);
    EXPECT_TRUE(f->Timer1->isActive());
    f->Timer1->stop();
}

TEST_F(SalesStatsScreens, TwoItemWindowsKeepTheirOwnWorkTables)
{
    auto a = itemStats("41", "01", "2024/03/01");
    auto b = itemStats("42", "02", "2024/03/02");
    EXPECT_EQ(a->sTempFileName, sg_TempTableName("POS022_41"));
    EXPECT_EQ(b->sTempFileName, sg_TempTableName("POS022_42"));
    // Counts the tables of that name, so 1 means it exists and 0 that it was dropped. PostgreSQL
    // folds unquoted names to lower case, hence toLower.
    auto rowsOf = [](const QString& table) {
        TQuery q("qryTestCount", &qData->Corvane);
        q.SQL << "SELECT count(*) AS n FROM pg_tables WHERE tablename = $1";
        q.Params << table.toLower();
        q.Open();
        return q.FieldByName("n").AsInteger();
    };
    // an extract in one window leaves the other's rows alone
    a->Extract();
    EXPECT_EQ(a->sRows, 4);
    EXPECT_EQ(b->sRows, 2);
    // The names are copied because they are still needed after the windows holding them are gone.
    const QString tableA = a->sTempFileName, tableB = b->sTempFileName;
    closeWindow(std::move(b));
    EXPECT_EQ(rowsOf(tableB), 0) << "closing drops the window's own table";
    EXPECT_EQ(rowsOf(tableA), 1);
    a->Extract();
    EXPECT_EQ(a->sRows, 4);
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
    closeWindow(std::move(a));
    EXPECT_EQ(rowsOf(tableA), 0);
}

TEST_F(SalesStatsScreens, AFailedExtractShowsItsErrorAndNoCompletion)
{
    auto f = itemStats("", "01", "2024/03/01");
    // The window must start with rows, or the empty grid at the end would prove nothing.
    ASSERT_EQ(f->sRows, 4);
    env.company->exec("ALTER TABLE DOCDetails RENAME COLUMN RebAmnt TO RebAmnt_x");
    f->Extract();
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "999999");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: Proc: DailySalesStats :-"));
    EXPECT_EQ(env.dialogs.last().field("xPrgName"), "POS022");
    // The first extract succeeded, so a completion message may be left from it; the failed one
    // must not leave that standing.
    EXPECT_FALSE(xStatusText[1].startsWith("Extract Complete"));
    EXPECT_EQ(f->cxGrid1->RecordCount(), 0) << "the rows of the earlier extract are not shown as this one's";
}

} // namespace
