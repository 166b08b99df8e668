// Hourly sales statistics: the hour rows and footer with the cost and
// profit masks, the grouped read by audit hour over the sales statistics
// fixture, and the screen's extract, day view, export and rebuild of the
// daily summary rows.
#include "FrozenTableTestSupport.h"
#include "Launcher.h"
#include "SalesStatsTestSupport.h"
#include "SysAnaTable.h"
#include "SysFuncGlobal.h"
#include "SysHourlyStats.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/POS023.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;
using namespace ssttest;

namespace {

// ------------------------------------------------------------ the layout

TEST(HourlyStatsLayout, RowsFooterAndMasks)
{
    QVector<THourFigures> hours(24);
    THourFigures& h7 = hours[7];
    h7.Any = true;
    h7.Slips = 3;
    h7.SalesExcl = 1000;
    h7.SalesIncl = 1150;
    h7.VAT = 150;
    h7.Exempt = 10;
    h7.CostExcl = 600;
    h7.CostIncl = 690;
    h7.Profit = 400;
    h7.Rebates = 20;
    h7.RoundUp = 0.05;
    h7.RoundDown = 0.03;
    THourFigures& h9 = hours[9];   // returns only
    h9.Any = true;
    h9.Slips = 1;
    h9.SalesExcl = -300;
    h9.Profit = -100.001;
    h9.CostExcl = -199.999;
    THourFigures& h10 = hours[10];   // documents without sales: no percentage
    h10.Any = true;
    h10.Slips = 1;
    h10.Profit = 5;

    const THourlyLayout all = shs_Layout(hours, true, true);
    ASSERT_EQ(all.Rows.size(), 24);
    EXPECT_EQ(all.Rows[0], (QStringList{"00:00", "0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                                        "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(all.Rows[7], (QStringList{"07:00", "3", "1 000.00", "1 150.00", "150.00", "10.00", "600.00", "690.00",
                                        "400.00", "40.00", "20.00", "420.00", "42.00", "0.00", "0.05", "0.03", "0.08"}));
    EXPECT_EQ(all.Rows[9][hcGP], "33.33");
    EXPECT_EQ(all.Rows[10][hcGP], "0.00");
    EXPECT_EQ(all.Rows[23][hcHour], "23:00");
    // the footer's percentages are worked out on its sums, rounded
    EXPECT_EQ(all.Footer[hcSlips], "5");
    EXPECT_EQ(all.Footer[hcSalesExcl], "700.00");
    EXPECT_EQ(all.Footer[hcProfit], "305.00");
    EXPECT_EQ(all.Footer[hcGP], sg_FormatAmount(sg_RoundTo(2, 304.999 / 700 * 100), 2, true));
    EXPECT_EQ(all.Footer[hcNettGP], "46.43");
    EXPECT_EQ(all.Footer[hcCharity], "0.08");

    const struct {
        bool cost, profit;
        // hour 07 (documents) and hour 00 (none), and the footer
        QStringList masked7, masked0, footerMasked;
    } cases[] = {
        {false, true, {"Exempt", "Cost Excl.", "Cost Incl."}, {}, {"Exempt", "Cost Excl.", "Cost Incl.", "Profit", "GP%",
                                                                  "Rebates", "Nett.Profit", "Nett.GP%"}},
        {true, false, {"Cost Incl.", "Profit", "GP%", "Rebates", "Nett.Profit", "Nett.GP%"},
         {"GP%", "Nett.Profit", "Nett.GP%"}, {}},
        {false, false, {"Exempt", "Cost Excl.", "Cost Incl.", "Profit", "GP%", "Rebates", "Nett.Profit", "Nett.GP%"},
         {"GP%", "Nett.Profit", "Nett.GP%"}, {"Exempt", "Cost Excl.", "Cost Incl.", "Profit", "GP%", "Rebates",
                                              "Nett.Profit", "Nett.GP%"}},
    };
    const QStringList captions = shs_Captions();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("cost ") + (c.cost ? "Y" : "N") + ", profit " + (c.profit ? "Y" : "N"));
        const THourlyLayout l = shs_Layout(hours, c.cost, c.profit);
        for (int col = 0; col < hcCount; ++col) {
            SCOPED_TRACE(captions[col].toStdString());
            EXPECT_EQ(l.Rows[7][col] == "**.**", c.masked7.contains(captions[col]));
            EXPECT_EQ(l.Rows[0][col] == "**.**", c.masked0.contains(captions[col]));
            EXPECT_EQ(l.Footer[col] == "**.**", c.footerMasked.contains(captions[col]));
        }
        EXPECT_EQ(l.Footer[hcSalesExcl], "700.00");
        if (c.cost && !c.profit)
            EXPECT_EQ(l.Footer[hcProfit], "0.00") << "a masked cell sums as 0";
    }
}

// ------------------------------------------------------------ on the database

// Audit times of the fixture's documents.
void setTimes(const testdb::TestDatabase& db)
{
    db.exec("UPDATE DOCHeader SET DTOTime = CASE DocNo"
            " WHEN 'S1' THEN '07:05:10' WHEN 'R1' THEN '07:59:59' WHEN 'S2' THEN '13:00:00' WHEN 'S3' THEN '13:30:00'"
            " WHEN 'S4' THEN '09:15:00' WHEN 'R2' THEN '10:00:00' WHEN 'R3' THEN '10:10:00' WHEN 'S5' THEN '23:59:00'"
            " WHEN 'S6' THEN '00:01:00' WHEN 'Q1' THEN '07:00:00' ELSE '07:30:00' END");
}

class HourlyStats : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.common->pinBusinessDate("2024/03/03");
        seed(*env.company);
        setTimes(*env.company);
        env.company->exec("DELETE FROM POSDailySummary; DELETE FROM SYSBRShare");
        saved = {xAllowViewCost, xAllowViewProfit, xBranchCategory};
        xAllowViewCost = "Y";
        xAllowViewProfit = "Y";
        xBranchCategory = "H";
    }
    void TearDown() override
    {
        xAllowViewCost = saved[0];
        xAllowViewProfit = saved[1];
        xBranchCategory = saved[2];
    }
    // An extract for a branch code ("*ALL*" for all branches).
    static void extract(TfrmPOS023& f, const QString& branch, const QString& from = "2024/03/01",
                        const QString& to = "2024/03/03")
    {
        f.edFromDate->setDate(QDate::fromString(from, "yyyy/MM/dd"));
        f.edToDate->setDate(QDate::fromString(to, "yyyy/MM/dd"));
        f.cmbBranch->setCurrentIndex(sg_ComboIndexOf(branch, f.cmbBranch, 1));
        f.Extract();
    }
    static QString cell(const TfrmPOS023& f, int row, int col) { return ana_Text(f.grdLines, row, col); }
    TestEnv env;
    TestSession session{TestSessionValues{}};
    QStringList saved;
};

TEST_F(HourlyStats, GroupedReadByAuditHour)
{
    const struct {
        const char* branch;
        QMap<int, QPair<int, double>> hours;   // slips, sales excl.
    } cases[] = {
        {"01", {{7, {2, 30.5}}, {13, {2, 62.75}}}},
        {"02", {{9, {1, 50}}, {10, {2, -27.25}}}},
        {"*ALL*", {{0, {1, 55}}, {7, {2, 30.5}}, {9, {1, 50}}, {10, {2, -27.25}}, {13, {2, 62.75}}, {23, {1, 99.99}}}},
        {"04", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.branch);
        QVector<THourFigures> hours;
        ASSERT_TRUE(shs_ReadHours({"2024/03/01", "2024/03/03", c.branch}, &hours, "POS023"));
        ASSERT_EQ(hours.size(), 24);
        for (int h = 0; h < 24; ++h) {
            SCOPED_TRACE(h);
            EXPECT_EQ(hours[h].Any, c.hours.contains(h));
            EXPECT_EQ(hours[h].Slips, c.hours.value(h).first);
            EXPECT_TRUE(sg_SameAmount(hours[h].SalesExcl, c.hours.value(h).second));
        }
    }
    // the hour 07 of branch 01: the sale less the return, figure by figure
    QVector<THourFigures> hours;
    ASSERT_TRUE(shs_ReadHours({"2024/03/01", "2024/03/01", "01"}, &hours, "POS023"));
    const TDayBranchTotals s1 = referenceRead(*env.company, "2024/03/01", "01");
    EXPECT_TRUE(sg_SameAmount(hours[7].SalesExcl + hours[13].SalesExcl, s1.SalesExcl));
    EXPECT_TRUE(sg_SameAmount(hours[7].Profit + hours[13].Profit, s1.Profit));
    EXPECT_TRUE(sg_SameAmount(hours[7].RoundUp + hours[13].RoundUp, s1.RoundUp));
    EXPECT_TRUE(sg_SameAmount(hours[7].Discount + hours[13].Discount, s1.Discount));
    // a reversed range reads nothing
    ASSERT_TRUE(shs_ReadHours({"2024/03/03", "2024/03/01", "*ALL*"}, &hours, "POS023"));
    for (const THourFigures& h : hours)
        EXPECT_FALSE(h.Any);
    // a trading branch without a category is one of all branches
    env.company->exec("UPDATE SysBranch SET BranchCategory = NULL WHERE Branch = '02'");
    ASSERT_TRUE(shs_ReadHours({"2024/03/01", "2024/03/03", "*ALL*"}, &hours, "POS023"));
    EXPECT_EQ(hours[9].Slips, 1);
    EXPECT_EQ(hours[10].Slips, 2);
    // a failed read is reported
    env.company->exec("ALTER TABLE DOCHeader RENAME COLUMN DocDiscount TO DocDiscount_x");
    EXPECT_FALSE(shs_ReadHours({"2024/03/01", "2024/03/03", "01"}, &hours, "POS023"));
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "200004");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: DOCHEADER :-"));
}

TEST_F(HourlyStats, ScreenExtractsTwentyFourRowsAndTheFooter)
{
    TfrmPOS023 f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Point of Sale : Branch Hourly Sales Stats");
    EXPECT_EQ(f.edFromDate->text(), "2024/03/03");
    EXPECT_EQ(f.cmbBranch->currentText(), "*ALL* - All Branches");
    EXPECT_EQ(f.cmbBranch->count(), 5);
    extract(f, "*ALL*");
    ASSERT_EQ(f.grdLines->rowCount(), 25);
    EXPECT_EQ(cell(f, 0, hcHour), "00:00");
    EXPECT_EQ(cell(f, 23, hcSalesExcl), "99.99");
    EXPECT_EQ(cell(f, 10, hcSalesExcl), "-27.25");
    EXPECT_EQ(cell(f, 24, hcSalesExcl), "270.99");
    EXPECT_EQ(cell(f, 24, hcSlips), "9");
    QCoreApplication::processEvents();
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        f.grab().save(QDir(dir).filePath("POS023.png"));
    // the footer below the hours wherever they are scrolled
    EXPECT_TRUE(frztest::footerSeen(f.grdLines)) << "every hour in sight";
    f.resize(700, 380);
    QCoreApplication::processEvents();
    ASSERT_GT(f.grdLines->verticalScrollBar()->maximum(), 0) << "every hour fits";
    EXPECT_TRUE(frztest::footerSeen(f.grdLines)) << "at the first hour";
    frztest::scrollToTheEnd(f.grdLines);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frztest::footerSeen(f.grdLines)) << "scrolled to the end";
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        f.grab().save(QDir(dir).filePath("POS023-scrolled.png"));

    // no documents in the range: zeros, and the footer's percentages 0.00
    extract(f, "01", "2024/04/01", "2024/04/02");
    for (int r = 0; r < 24; ++r)
        EXPECT_EQ(cell(f, r, hcSalesExcl), "0.00");
    EXPECT_EQ(cell(f, 24, hcGP), "0.00");
    EXPECT_EQ(cell(f, 24, hcNettGP), "0.00");

    // Exit: first the grid is cleared, then the screen closes
    f.Exit();
    EXPECT_EQ(f.grdLines->rowCount(), 0);
    EXPECT_TRUE(f.isVisible());
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.Exit();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(HourlyStats, AStoreReadsItsOwnBranchAndMasksWhatTheUserMayNotSee)
{
    xBranchCategory = "C";
    xAllowViewCost = "N";
    TfrmPOS023 f;
    f.show();
    EXPECT_FALSE(f.cmbBranch->isEnabled());
    EXPECT_EQ(f.cmbBranch->currentText(), "01 - Alpha");
    f.edFromDate->setDate(QDate(2024, 3, 1));
    QTest::keyClick(f.edToDate, Qt::Key_Return);   // a store extracts on Enter in "To Date"
    ASSERT_EQ(f.grdLines->rowCount(), 25);
    EXPECT_EQ(cell(f, 24, hcSalesExcl), "93.25");
    EXPECT_EQ(cell(f, 7, hcCostExcl), "**.**");
    EXPECT_EQ(cell(f, 8, hcCostExcl), "0.00");
    EXPECT_EQ(cell(f, 7, hcProfit), "9.50") << "13.5 less 4: the profit right alone shows it";
    for (int c = hcExempt; c <= hcNettGP; ++c)
        EXPECT_EQ(cell(f, 24, c), "**.**") << c;
}

class OpenRecorder : public plat::Launcher {
public:
    OpenRecorder() { plat::SetLauncher(this); }
    ~OpenRecorder() override { plat::SetLauncher(nullptr); }
    QStringList opened;
    bool Open(const QString& path) override
    {
        opened << path;
        return true;
    }
};

TEST_F(HourlyStats, ExportWritesTheWholeGridToAWorkbook)
{
    OpenRecorder launcher;
    TfrmPOS023 f;
    f.show();
    extract(f, "*ALL*");
    const QString path = f.ExportExcel();
    ASSERT_EQ(launcher.opened, QStringList{path});
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("POS023-HourlyStats-"));
    EXPECT_TRUE(path.endsWith(".xlsx"));
    EXPECT_TRUE(path.startsWith(xEXEPath + "Temp/"));
    auto unzip = [&](const QString& part) {
        QProcess p;
        p.start("unzip", {"-p", path, part});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    EXPECT_TRUE(unzip("xl/workbook.xml").contains("name=\"HourlyStats\""));
    const QString sheet = unzip("xl/worksheets/sheet1.xml");
    EXPECT_EQ(sheet.count("<row "), 26) << "the header, 24 hours and the footer";
    EXPECT_TRUE(unzip("xl/sharedStrings.xml").contains("270.99"));
    QFile::remove(path);
}

TEST_F(HourlyStats, DoubleClickShowsTheDayOfTheExtractsBranch)
{
    TfrmPOS023 f;
    f.show();
    extract(f, "*ALL*");
    f.ViewDay();
    EXPECT_EQ(env.dialogs.count("POS021"), 0) << "nothing for all branches";
    extract(f, "01", "2024/02/01", "2024/03/01");   // branch 01, "To Date" the first day
    emit f.grdLines->cellDoubleClicked(3, 0);
    ASSERT_EQ(env.dialogs.count("POS021"), 1);
    const TDialogRequest& r = env.dialogs.last();
    const TDayBranchTotals ref = referenceRead(*env.company, "2024/03/01", "01");
    EXPECT_EQ(r.field("xCell0"), "2024/03/01");
    EXPECT_EQ(r.field("xCell1"), "01");
    EXPECT_EQ(r.field("xCell2"), "Alpha");
    EXPECT_EQ(r.field("xCell3"), QString::number(ref.Slips));
    EXPECT_TRUE(sg_SameAmount(r.field("xCell4").toDouble(), ref.SalesExcl));
    EXPECT_TRUE(sg_SameAmount(r.field("xCell10").toDouble(), ref.Profit));
    EXPECT_TRUE(sg_SameAmount(r.field("xCell18").toDouble(), ref.RoundUp + ref.RoundDown));

    xAllowViewProfit = "N";
    f.ViewDay();
    EXPECT_TRUE(env.dialogs.last().field("xCell10").isEmpty()) << "a hidden figure is not handed over";
}

TEST_F(HourlyStats, UpdateRebuildsEveryDateOfTheRangeAndStopsAtTheFirstFailure)
{
    TfrmPOS023 f;
    f.show();
    extract(f, "01");   // branch 01
    env.dialogs.answers = {"NO"};
    EXPECT_EQ(f.UpdateDailyStats(), 0);
    EXPECT_EQ(env.company->count("SELECT COUNT(*) FROM POSDailySummary"), 0);

    env.dialogs.defaultAnswer = "YES";
    EXPECT_EQ(f.UpdateDailyStats(), 3);
    EXPECT_EQ(env.company->scalar("SELECT string_agg(Branch || ' ' || TranDate, ',' ORDER BY TranDate)"
                                  " FROM POSDailySummary"),
              "01 2024/03/01,01 2024/03/02,01 2024/03/03");
    EXPECT_EQ(xStatusText[1], "** Daily Sales Stats Updated **");
    EXPECT_EQ(f.pbProgress->value(), 0);

    // every trading branch but the head office; a refused row ends the run
    env.company->exec("DELETE FROM POSDailySummary;"
                      "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                      " IF NEW.Branch = '03' AND NEW.TranDate = '2024/03/02' THEN RAISE EXCEPTION 'refused'; END IF;"
                      " RETURN NEW; END $$;"
                      "CREATE TRIGGER refuse BEFORE INSERT ON POSDailySummary FOR EACH ROW EXECUTE FUNCTION refuse()");
    extract(f, "*ALL*");
    EXPECT_EQ(f.UpdateDailyStats(), 6) << "the first day's four branches and 01, 02 of the second";
    EXPECT_EQ(env.company->count("SELECT COUNT(*) FROM POSDailySummary"), 6);
    EXPECT_EQ(env.company->count("SELECT COUNT(*) FROM POSDailySummary WHERE Branch = 'HO'"), 0);
    EXPECT_EQ(xStatusKind[1], "Error");
}

} // namespace
