// Debtor and creditor budgets: the rows, footers and percentages of the
// three budget grids, the reads over a fixture with another branch's and
// another year's rows, the debtor summary's grouped read against the sales
// and returns functions, and the screens offscreen.
#include "BudgetsTestSupport.h"
#include "FrozenTableTestSupport.h"
#include "Launcher.h"
#include "SysAnaTable.h"
#include "SysBudgets.h"
#include "SysFrozenTable.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/POS310.h"
#include "forms/POS311.h"
#include "forms/POS320.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;
using namespace budtest;

namespace {

// The background the grids give to cells listed in a row's Negative set.
const QColor kRed = ana_Colour(ana_NegativeColour);

// ------------------------------------------------------------ pure rules

TEST(BudgetRules, DebtorDetailRowBlanksAndNegatives)
{
    // Cells maps a column to its expected text, and columns not listed are not checked. The
    // figures come in three groups of four: budget, last year, this year. In the first case column
    // 5 is 1200 - 1000 = 200 and column 6 is 200 / 1000 = 20.00; column 10 is 400 / 800 = 50.00;
    // column 16 is (250 + 10) / 1000 = 26.00; column 22 is (300 + 12) / 1200 = 26.00. A percentage
    // with nothing to divide by is blank, and so is the growth in column 6 when sales are exactly
    // on budget.
    const struct {
        const char* what;
        TDebBudgetFigures r;
        QMap<int, QString> cells;
        QSet<int> negative;
    } cases[] = {
        {"ahead of budget and of last year",
         {"D1", "One", 1000, 700, 250, 10, 800, 600, 160, 8, 1200, 850, 300, 12},
         {{3, "1 000.00"}, {4, "1 200.00"}, {5, "200.00"}, {6, "20.00"}, {8, "800.00"}, {9, "400.00"}, {10, "50.00"},
          {13, "25.00"}, {15, "260.00"}, {16, "26.00"}, {19, "25.00"}, {21, "312.00"}, {22, "26.00"}, {23, ""},
          {24, ""}, {27, "20.00"}, {30, "21.00"}, {31, ""}, {32, ""}},
         {}},
        {"no actual sales",
         {"D2", "Two", 500, 0, 100, 0, 400, 0, 80, 0, 0, 0, 0, 0},
         {{5, "-500.00"}, {6, "-100.00"}, {10, "-100.00"}, {19, ""}, {22, ""}},
         {6, 10}},
        {"exactly on budget, nothing last year",
         {"D3", "Three", 600, 0, 150, 0, 0, 0, 0, 0, 600, 0, -30, 0},
         {{5, "0.00"}, {6, ""}, {9, "600.00"}, {10, ""}, {19, "-5.00"}, {22, "-5.00"}, {27, ""}},
         {22}},
        {"a growth percentage rounded to two decimals",
         {"D4", "Four", 300, 0, 0, 0, 0, 0, 0, 0, 301, 0, 0, 0},
         {{6, "0.33"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TBudgetCells got = sbud_DebtorDetailCells(c.r);
        ASSERT_EQ(got.Cells.size(), 33);
        for (auto it = c.cells.cbegin(); it != c.cells.cend(); ++it)
            EXPECT_EQ(got.Cells[it.key()], it.value()) << "column " << it.key();
        // The whole set is compared, so an extra mark fails too. Not every negative is marked:
        // -500.00 in column 5 and -5.00 in column 19 stay out of the set, while columns 6, 10 and
        // 22 go in.
        EXPECT_EQ(got.Negative, c.negative);
        for (int sep : sbud_DebtorSeparators)
            EXPECT_TRUE(got.Cells[sep].isEmpty());
    }
    // With no debtors the footer still has its count and amounts of 0.00, but its percentages are
    // blank because there is nothing to divide by.
    const TBudgetCells empty = sbud_DebtorDetailFooter({});
    EXPECT_EQ(empty.Cells[1], "Number of Customers : 0");
    EXPECT_EQ(empty.Cells[3], "0.00");
    EXPECT_EQ(empty.Cells[6], "");
}

TEST(BudgetRules, PeriodSplitAllocationAndFooter)
{
    // Four periods with a budget of 100 and a profit of 25 each. The last one has rebates of -25,
    // so its net is 25 - 25 = 0. The Account field carries the period code here, which the grid
    // shows in column 0.
    QList<TDebBudgetFigures> periods;
    for (int m = 1; m <= 4; ++m) {
        TDebBudgetFigures p;
        p.Account = QString("20240%1").arg(m);
        p.BDSales = 100;
        p.BDProfit = 25;
        p.BDRebates = m == 4 ? -25 : 0;   // a net of 0 in the last period
        p.PYSales = m * 10;               // 10 + 20 + 30 + 40 = 100
        p.PYProfit = m;
        periods << p;
    }
    const TBudgetGrid g = sbud_PeriodGrid(periods);
    ASSERT_EQ(g.Rows.size(), 4);
    EXPECT_EQ(g.Rows[0].Cells[0], "202401");
    EXPECT_EQ(g.Rows[0].Cells[4], "25.00");
    EXPECT_EQ(g.Rows[3].Cells[6], "0.00") << "a net of 0 shows 0";
    // Column 22 is the period's share of last year's sales: 30 of 100 in the third period. It
    // needs the total of all periods, so a row cannot be worked out alone.
    EXPECT_EQ(g.Rows[2].Cells[22], "30.00");
    EXPECT_EQ(g.Rows[0].Cells[18], "0.00") << "no current sales: 0 in a row";
    EXPECT_EQ(g.Footer.Cells[1], "400.00");
    EXPECT_EQ(g.Footer.Cells[4], "25.00");
    // The footer divides the summed figures and does not average the rows: (4 x 25 - 25) / 400 =
    // 18.75.
    EXPECT_EQ(g.Footer.Cells[6], "18.75");
    EXPECT_EQ(g.Footer.Cells[18], "") << "no current sales: blank in the footer";
    EXPECT_EQ(g.Footer.Cells[20], "");
    EXPECT_EQ(g.Footer.Cells[22], "");
    // last year without sales: every allocation is 0
    for (TDebBudgetFigures& p : periods)
        p.PYSales = 0;
    for (const TBudgetCells& r : sbud_PeriodGrid(periods).Rows)
        EXPECT_EQ(r.Cells[22], "0.00");
}

TEST(BudgetRules, SummaryRowsDaysAndDates)
{
    // Twelve months back keeps the day where it exists and otherwise takes the last day of the
    // month, so 29 February 2024 becomes 28 February 2023. A blank text and a month 13 both give a
    // blank result.
    const struct {
        const char* from;
        const char* lessTwelve;
    } dates[] = {{"2024/02/29", "2023/02/28"}, {"2024/03/31", "2023/03/31"}, {"2025/03/01", "2024/03/01"},
                 {"2024/01/01", "2023/01/01"}, {"", ""}, {"2024/13/01", ""}};
    for (const auto& d : dates) {
        SCOPED_TRACE(d.from);
        EXPECT_EQ(sbud_LessTwelveMonths(d.from), d.lessTwelve);
    }
    // The first date is not counted: 1 March to 1 September is 184 days, and 29 more reach 30
    // September, which makes 213. The same date twice therefore gives 0, and so does a blank date.
    EXPECT_EQ(sbud_DaysBetween("2023/03/01", "2023/09/30"), 213);
    EXPECT_EQ(sbud_DaysBetween("2023/03/01", "2023/03/01"), 0);
    EXPECT_EQ(sbud_DaysBetween("", "2023/03/01"), 0);

    // The budget to date is the year's budget times days / 365: 1200 x 213 / 365 = 700.27. Column
    // 11 is this year's sales against it, 1300 / 700.27 = 185.64%, and column 12 is the same sales
    // against last year's, 1300 / 350 = 371.43%. A budget of zero or below leaves the budget to
    // date blank, whereas 0 days with a real budget shows 0.00; in both cases column 11 is blank.
    const struct {
        const char* what;
        TBudgetSummaryRow r;
        int days;
        QMap<int, QString> cells;
        QSet<int> negative;
    } rows[] = {
        {"budget to date and both percentages", {"D1", "One", 1200, 1000, 350, 1300}, 213,
         {{3, "1 200.00"}, {4, "700.27"}, {7, "350.00"}, {9, "1 300.00"}, {11, "185.64%"}, {12, "371.43%"}}, {}},
        {"the first day of the year", {"D1", "One", 1200, 1000, 0, 1000}, 0, {{4, "0.00"}, {11, ""}, {12, ""}}, {}},
        {"no budget", {"D4", "Four", 0, 120, 10, 5}, 213, {{4, ""}, {11, ""}, {12, "50.00%"}}, {}},
        {"a negative budget", {"D6", "Six", -50, 0, 0, 5}, 213, {{4, ""}, {11, ""}}, {}},
        {"returns above sales", {"D2", "Two", 600, 480, 100, -200}, 100,
         {{4, "164.38"}, {9, "-200.00"}, {11, "-121.67%"}, {12, "-200.00%"}}, {11, 12}},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.what);
        const TBudgetCells got = sbud_SummaryCells(c.r, c.days);
        ASSERT_EQ(got.Cells.size(), 13);
        for (auto it = c.cells.cbegin(); it != c.cells.cend(); ++it)
            EXPECT_EQ(got.Cells[it.key()], it.value()) << "column " << it.key();
        // Only the two percentages are marked when negative; the -200.00 in column 9 of the last
        // case is not.
        EXPECT_EQ(got.Negative, c.negative);
    }
    // the footer sums what the rows show (a blank budget to date as 0)
    const TBudgetCells f = sbud_SummaryFooter({rows[0].r, rows[2].r}, 213);
    EXPECT_EQ(f.Cells[1], "Number of Customers : 2");
    EXPECT_EQ(f.Cells[4], "700.27");
    EXPECT_EQ(f.Cells[9], "1 305.00");
    EXPECT_EQ(f.Cells[11], "186.36%");
}

// ------------------------------------------------------------ on the database

class BudgetsDb : public ::testing::Test {
protected:
    // Runs before each test. The tests rename columns and delete rows without putting them back,
    // so they rely on every test starting from a newly seeded env.
    void SetUp() override { seed(*env.company); }
    TestEnv env;
    TestSession session{TestSessionValues{}};
};

// Reads the detail rows per manager, then one debtor's periods. Manager C2 gets nothing here,
// although the summary read further down does find debtor D003 for the same code.
TEST_F(BudgetsDb, DebtorBudgetsOfTheSharedBranchAndTheBranchsManagers)
{
    const struct {
        const char* crm;
        QStringList accounts;
    } cases[] = {{"*ALL*", {"D001", "D002", "D005"}}, {"C1", {"D001", "D002", "D005"}}, {"C2", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crm);
        QList<TDebBudgetFigures> rows;
        ASSERT_TRUE(sbud_ReadDebtorBudgets("2024", c.crm, &rows, "POS310"));
        QStringList accounts;
        for (const TDebBudgetFigures& r : rows)
            accounts << r.Account;
        EXPECT_EQ(accounts, c.accounts);
        if (!rows.isEmpty()) {
            EXPECT_EQ(rows[0].Name, "Alpha Traders");
            EXPECT_DOUBLE_EQ(rows[0].BDSales, 1200) << "branch 02's rows are not summed";
            EXPECT_DOUBLE_EQ(rows[0].CYSales, 1320);
        }
    }
    QList<TDebBudgetFigures> periods;
    // Budget year 2024 runs from March 2024 to February 2025, so its periods cross into the next
    // calendar year.
    ASSERT_TRUE(sbud_ReadDebtorPeriods("D001", "2024", &periods, "POS310"));
    ASSERT_EQ(periods.size(), 12);
    EXPECT_EQ(periods.first().Account, "202403");
    EXPECT_EQ(periods.last().Account, "202502");
    EXPECT_DOUBLE_EQ(periods[0].BDSales, 100);

    // Renaming a column makes both reads fail. Each must return false and report its own error
    // number, so that a message can be traced to the read it came from.
    env.company->exec("ALTER TABLE DEBBudgetDetl RENAME COLUMN BudYear TO BudYear_x");
    QList<TDebBudgetFigures> rows;
    EXPECT_FALSE(sbud_ReadDebtorBudgets("2024", "*ALL*", &rows, "POS310"));
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "100001");
    EXPECT_FALSE(sbud_ReadDebtorPeriods("D001", "2024", &periods, "POS310"));
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "100129");
}

// The summary gets its totals for all debtors in one grouped read. Each total is compared with
// byFunctions for the same debtor and dates, so the two ways of adding up cannot drift apart
// unnoticed.
TEST_F(BudgetsDb, SummaryGroupedReadEqualsFourFunctionCallsPerDebtor)
{
    // In order: budget year, manager, this year's first and last date, last year's first and last
    // date. The ranges are passed in ready-made, so the read does not work out last year's dates
    // itself.
    TBudgetSummaryInput in{"2024", "*ALL*", "2024/03/01", "2024/09/30", "2023/03/01", "2023/09/30"};
    QList<TBudgetSummaryRow> rows;
    ASSERT_TRUE(sbud_ReadBudgetSummary(in, &rows, "POS311"));
    QStringList accounts;
    for (const TBudgetSummaryRow& r : rows)
        accounts << r.Account;
    EXPECT_EQ(accounts, (QStringList{"D001", "D002", "D003", "D004", "D005"}));
    for (const TBudgetSummaryRow& r : rows) {
        SCOPED_TRACE(r.Account.toStdString());
        EXPECT_TRUE(sg_SameAmount(r.CYToDate, byFunctions(*env.company, r.Account, in.FromDate, in.ToDate)));
        EXPECT_TRUE(sg_SameAmount(r.LYToDate, byFunctions(*env.company, r.Account, in.LYFromDate, in.LYToDate)));
    }
    // worked by hand: both dates included, returns subtracted, other
    // branches, types and dates left out
    EXPECT_DOUBLE_EQ(rows[0].CYToDate, 1300);
    EXPECT_DOUBLE_EQ(rows[0].LYToDate, 350);
    EXPECT_DOUBLE_EQ(rows[0].BDSales, 1200);
    EXPECT_DOUBLE_EQ(rows[1].CYToDate, -200);
    EXPECT_DOUBLE_EQ(rows[2].CYToDate, 250.25);

    // The same input with one manager. Only D003 is left, which shows that rows is replaced by the
    // new read and not added to.
    in.CRMCode = "C2";
    ASSERT_TRUE(sbud_ReadBudgetSummary(in, &rows, "POS311"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Account, "D003");
}

TEST_F(BudgetsDb, CreditorBudgetsFullYearAndYearToDate)
{
    // The period is the calendar year and month of the date, not its place in the budget year: 15
    // January 2025 gives "202501", although it belongs to budget year 2024.
    const struct {
        const char* date;
        const char* period;
    } limits[] = {{"2025/01/15", "202501"}, {"2024/03/01", "202403"}, {"2025/02/28", "202502"},
                  {"2030/01/05", "203001"}};
    for (const auto& l : limits) {
        SCOPED_TRACE(l.date);
        EXPECT_EQ(sbud_PeriodOfDate(l.date), l.period);
    }

    // January 2025 lies in budget year 2024: eleven periods to date
    QList<TCrdBudgetRow> rows;
    // Starts as false so that the assertion below proves the read sets it.
    bool ytd = false;
    // The four inputs are budget year, buyer, branch and last period to include.
    ASSERT_TRUE(sbud_ReadCreditorBudgets({"2024", "*ALL*", "*ALL*", "202501"}, &rows, &ytd, "POS320"));
    ASSERT_TRUE(ytd);
    ASSERT_EQ(rows.size(), 3);
    const TCrdBudgetRow& s1 = rows[0];
    EXPECT_EQ(s1.Name, "Supplier One");
    EXPECT_DOUBLE_EQ(s1.BDSales, 1800) << "one master row per supplier, whatever branches it has";
    // Eleven of twelve equal months: 1800 / 12 x 11 = 1650. Last year's 1430 is 11 x 130 in the
    // same way.
    EXPECT_DOUBLE_EQ(s1.BDYTD, 1650);
    EXPECT_DOUBLE_EQ(s1.PYYTD, 1430);
    EXPECT_FALSE(rows[1].InYTD) << "S002 budgets only after the limit";
    const TBudgetCells c1 = sbud_CreditorCells(s1);
    ASSERT_EQ(c1.Cells.size(), 34);
    EXPECT_EQ(c1.Cells[8], "1 800.00");
    // Column 16 is the difference from the budget to date and column 17 its percentage: 150 / 1650
    // = 9.09.
    EXPECT_EQ(c1.Cells[16], "150.00");
    EXPECT_EQ(c1.Cells[17], "9.09");
    EXPECT_EQ(c1.Cells[14], sg_FormatAmount(12 * (30 + 5 + 2 + 10 + 1 + 1), 2, true));
    EXPECT_EQ(c1.Cells[11], "26.67") << "480 / 1800, rounded";
    // A supplier without budget up to the limit keeps its row: the budget to date shows 0.00, and
    // the columns that compare against it are blank.
    const TBudgetCells c2 = sbud_CreditorCells(rows[1]);
    EXPECT_EQ(c2.Cells[3], "0.00");
    EXPECT_EQ(c2.Cells[16], "");
    EXPECT_EQ(c2.Cells[26], "");
    const TBudgetCells c3 = sbud_CreditorCells(rows[2]);
    EXPECT_EQ(c3.Cells[29], "") << "no current sales";
    // With no sales the whole budget to date is the shortfall: 0 - 440. Unlike the debtor rows,
    // this grid does mark a negative amount in column 16.
    EXPECT_EQ(c3.Cells[16], "-440.00");
    EXPECT_EQ(c3.Negative, (QSet<int>{16, 25}));
    const TBudgetCells footer = sbud_CreditorFooter(rows);
    EXPECT_EQ(footer.Cells[1], "Number of Creditors : 3");
    // 1650 + 0 + 440 = 2090. The difference in column 16 adds up in the same way, 150 - 440 =
    // -290, with the blank cell of S002 counting as nothing.
    EXPECT_EQ(footer.Cells[3], "2 090.00");
    EXPECT_EQ(footer.Cells[16], "-290.00");

    // a store's own branch, one buyer
    ASSERT_TRUE(sbud_ReadCreditorBudgets({"2024", "*ALL*", "01", "202501"}, &rows, &ytd, "POS320"));
    ASSERT_EQ(rows.size(), 2);
    // Branch 01 holds 1200 of the 1800 seen with all branches, so the branch limit reaches the
    // amounts and not only the list of suppliers.
    EXPECT_DOUBLE_EQ(rows[0].BDSales, 1200);
    ASSERT_TRUE(sbud_ReadCreditorBudgets({"2024", "B2", "*ALL*", "202501"}, &rows, &ytd, "POS320"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Account, "S002");
}

// ------------------------------------------------------------ the screens

class BudgetScreens : public BudgetsDb {
protected:
    void SetUp() override
    {
        // The base class seeds the company first; the screens opened in the tests read that data.
        BudgetsDb::SetUp();
        env.common->pinBusinessDate("2024/09/30");
        // The rights and the branch category are globals that outlive the test. They are saved in
        // the order in which TearDown reads them back, which also happens after a failed
        // assertion.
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
    static void shot(QWidget* w, const QString& name)
    {
        // Pictures are written only when the environment variable names a folder, so a normal run
        // leaves no files behind.
        if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
            w->grab().save(QDir(dir).filePath(name + ".png"));
    }
    QStringList saved;
};

TEST_F(BudgetScreens, DebtorDetailGridMonthsAndExit)
{
    // Made on the heap because the screen deletes itself when it closes. The QPointer turns null
    // at that moment, which the last check uses; f must not be touched after that.
    QPointer<TfrmPOS310> p(new TfrmPOS310);
    TfrmPOS310& f = *p;
    f.show();
    EXPECT_EQ(f.cmbBudgetYear->currentText(), "2024 - 13 to 24");
    EXPECT_EQ(f.cmbCRM->currentText(), "*ALL* - All CRM Managers");
    EXPECT_EQ(f.cmbCRM->count(), 2) << "the managers of the log-in branch";
    QTableWidget* g = f.grdSummary;
    // Three debtors and the footer row, which is why the footer is read at row 3.
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(ana_Text(g, 0, 0), "D001");
    EXPECT_EQ(ana_Text(g, 0, 3), "1 200.00");
    EXPECT_EQ(ana_Text(g, 1, 6), "-100.00");
    EXPECT_EQ(ana_Background(g, 1, 6), kRed);
    EXPECT_NE(ana_Background(g, 0, 6), kRed);
    EXPECT_EQ(ana_Background(g, 0, 2), ana_Colour(15587527));
    EXPECT_EQ(ana_Text(g, 3, 1), "Number of Customers : 3");
    EXPECT_EQ(ana_Text(g, 3, 3), "2 520.00");
    // The months page stays hidden until a debtor has been opened.
    EXPECT_FALSE(f.pgPages->isTabVisible(1));
    shot(&f, "POS310");

    g->setCurrentCell(0, 0);
    // Enter on a debtor's row opens its months: twelve periods and a footer. The first period
    // holds a twelfth of last year's sales, 1 / 12 = 8.33%.
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(f.edDebtor->text(), "D001 - Alpha Traders");
    EXPECT_EQ(f.pgPages->currentIndex(), 1);
    ASSERT_EQ(f.grdMonths->rowCount(), 13);
    EXPECT_EQ(ana_Text(f.grdMonths, 0, 0), "202403");
    EXPECT_EQ(ana_Text(f.grdMonths, 0, 22), "8.33");
    EXPECT_EQ(ana_Text(f.grdMonths, 12, 1), "1 200.00");
    shot(&f, "POS310-months");
    // On the months page Exit only goes back to the debtors. The second Exit, at the end of the
    // test, closes the screen.
    f.Exit();
    EXPECT_EQ(f.pgPages->currentIndex(), 0);
    EXPECT_TRUE(f.isVisible());

    // a manager with no debtors of this branch: one empty row and the footer
    f.cmbCRM->setCurrentIndex(1);
    EXPECT_EQ(f.sCRMCode, "C1");
    // Moving the managers to branch 02 leaves C1 without debtors here. The grid keeps one empty
    // row above the footer, so it has two rows and not one.
    env.company->exec("UPDATE DEBCRMMaster SET DefBranch = '02'");
    f.BuildGrid();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(ana_Text(g, 1, 1), "Number of Customers : 0");
    f.Exit();
    // The deletion is only posted when the screen closes, and no event loop is running to deliver
    // it, so it is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
}

TEST_F(BudgetScreens, BudgetGridsKeepThePeriodAndTheFootersInSight)
{
    // a window too small for the rows: every grid scrolls both ways
    QPointer<TfrmPOS310> p(new TfrmPOS310);
    TfrmPOS310& f = *p;
    f.resize(640, 260);
    f.show();
    // Lets the layout and the scroll bars settle; positions read before this would belong to the
    // old size.
    QCoreApplication::processEvents();
    frztest::scrollToTheEnd(f.grdSummary);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frztest::footerSeen(f.grdSummary)) << "debtors";

    // the months grid was made on a hidden page
    f.grdSummary->setCurrentCell(0, 0);
    QTest::keyClick(f.grdSummary, Qt::Key_Return);
    QTableWidget* g = f.grdMonths;
    ASSERT_EQ(g->rowCount(), 13);
    QCoreApplication::processEvents();
    // If every row fitted, the footer would be visible anyway and the checks below would prove
    // nothing.
    ASSERT_GT(g->verticalScrollBar()->maximum(), 0) << "too few rows shown to scroll";
    EXPECT_TRUE(frztest::footerSeen(g)) << "months, at the start";
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    g->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    shot(&f, "POS310-months-scrolled");
    // The table's own first column has been scrolled out on the left. Finding "202403" at the left
    // edge therefore shows that a fixed copy of the column is drawn there.
    ASSERT_LT(g->columnViewportPosition(0), 0);
    EXPECT_EQ(frztest::seenAt(g, QPoint(3, 5)).Index.data().toString(), "202403");
    EXPECT_TRUE(frztest::footerSeen(g)) << "months, scrolled right";
    // The bottom left corner is where the fixed column and the fixed footer meet. Rows 0 to 11 are
    // the periods, so row 12 is the footer.
    const frztest::TSeen period = frztest::seenAt(g, QPoint(3, g->viewport()->height() - 3));
    EXPECT_EQ(period.Index.row(), 12) << "the fixed column's footer cell";
    f.Exit();
    f.Exit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TfrmPOS311 summary;
    // This screen lives on the stack, so closing it must not delete it.
    summary.setAttribute(Qt::WA_DeleteOnClose, false);
    summary.resize(700, 260);
    summary.show();
    summary.ExtractData();
    ASSERT_EQ(summary.grdSummary->rowCount(), 6);
    QCoreApplication::processEvents();
    ASSERT_GT(summary.grdSummary->verticalScrollBar()->maximum(), 0);
    frztest::scrollToTheEnd(summary.grdSummary);
    QCoreApplication::processEvents();
    shot(&summary, "POS311-scrolled");
    EXPECT_TRUE(frztest::footerSeen(summary.grdSummary)) << "debtor summary";
}

TEST_F(BudgetScreens, BudgetScreensCloseForAUserWithoutCostOrProfitRights)
{
    // One right is taken away at a time, which shows that either of them missing is enough to
    // close the screens.
    for (const char* right : {"cost", "profit"}) {
        SCOPED_TRACE(right);
        xAllowViewCost = QString(right) == "cost" ? "N" : "Y";
        xAllowViewProfit = QString(right) == "profit" ? "N" : "Y";
        QPointer<TQorScreen> screens[] = {new TfrmPOS310, new TfrmPOS311, new TfrmPOS320};
        for (auto& s : screens)
            s->show();
        // The first call lets the screens close. It does not carry out posted deletions without a
        // running event loop, so these are sent separately before the pointers are checked.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto& s : screens)
            EXPECT_TRUE(s.isNull());
    }
}

// Stands in for the program that opens files: it installs itself when made, notes each path and
// reports success, and takes itself out again when destroyed. It has to exist before an export
// starts, or the export would go to another launcher.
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

TEST_F(BudgetScreens, DebtorSummaryExtractDatesPrintAndExport)
{
    TfrmPOS311 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    EXPECT_EQ(f.SalesToDate(), "2024/09/30") << "from the budget header";
    EXPECT_EQ(f.sBudFromAPFromDate, "2024/03/01");
    EXPECT_EQ(f.sBudToAPToDate, "2025/02/28");
    EXPECT_EQ(f.grdSummary->rowCount(), 2) << "empty until extracted";
    // "All" and two managers. The detail screen offers just the managers of the log-in branch and
    // so has one fewer.
    EXPECT_EQ(f.cmbCRM->count(), 3) << "every manager of the company";

    f.ExtractData();
    EXPECT_EQ(f.edLYDate->text(), "2023/09/30");
    EXPECT_EQ(f.sBudDays, 213);
    EXPECT_EQ(f.edBudDays->text(), "213");
    QTableWidget* g = f.grdSummary;
    ASSERT_EQ(g->rowCount(), 6);
    EXPECT_EQ(ana_Text(g, 0, 4), "700.27");
    EXPECT_EQ(ana_Text(g, 0, 9), "1 300.00");
    EXPECT_EQ(ana_Text(g, 0, 11), "185.64%");
    EXPECT_EQ(ana_Text(g, 1, 9), "-200.00");
    EXPECT_EQ(ana_Background(g, 1, 11), kRed);
    EXPECT_EQ(ana_Text(g, 3, 4), "") << "no budget";
    EXPECT_EQ(ana_Text(g, 5, 1), "Number of Customers : 5");
    shot(&f, "POS311");

    // Enter in "Sales to Date" works the days out again: a leap day
    f.SetSalesToDate("2024/02/29");
    QTest::keyClick(f.edCYExtDate, Qt::Key_Return);
    EXPECT_EQ(f.edLYDate->text(), "2023/02/28");
    EXPECT_EQ(f.sBudDays, -1);
    // the first day of the year: no days, a budget to date of 0.00 and no percentage
    f.SetSalesToDate("2024/03/01");
    QTest::keyClick(f.edCYExtDate, Qt::Key_Return);
    EXPECT_EQ(f.sBudDays, 0);
    EXPECT_EQ(ana_Text(g, 0, 4), "0.00");
    EXPECT_EQ(ana_Text(g, 0, 11), "");
    EXPECT_EQ(ana_Text(g, 0, 9), "1 000.00");

    // a date missing: says which, reads nothing
    f.SetSalesToDate("");
    f.ExtractData();
    EXPECT_EQ(xStatusText[1], "Sales to Date Required");
    // The grid still shows the 1 000.00 of the previous read, which proves that the refused
    // extract left it alone.
    EXPECT_EQ(ana_Text(g, 0, 9), "1 000.00");
    f.cmbBudgetYear->setCurrentIndex(0);   // 2023: its periods 1 to 12 exist
    EXPECT_EQ(f.sBudFromAPFromDate, "2023/03/01");
    // Period 13 is the first one of budget year 2024, listed as "2024 - 13 to 24". Without it the
    // year has no first date, so picking the year reports the missing record and a later extract
    // refuses to run.
    env.company->exec("DELETE FROM SYSAP WHERE AP = 13");
    f.cmbBudgetYear->setCurrentIndex(1);
    EXPECT_EQ(xStatusText[1], "No Accounting Period Record Found for : 13");
    f.SetSalesToDate("2024/09/30");
    f.ExtractData();
    EXPECT_EQ(xStatusText[1], "No First Date of the Budget Year Found for : 2024");
    EXPECT_EQ(ana_Text(g, 0, 9), "1 000.00") << "nothing read";

    // print: the preview of the grid; export: asked first
    f.CommandKey(124);
    EXPECT_EQ(env.dialogs.count("GRIDPREVIEW"), 1);
    OpenRecorder launcher;
    // Answering no must give back an empty path and open nothing.
    env.dialogs.answers = {"NO"};
    EXPECT_TRUE(f.ExcelExport().isEmpty());
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("Export Grid to Excel?"));
    env.dialogs.answers = {"YES"};
    f.CommandKey(126);
    ASSERT_EQ(launcher.opened.size(), 1);
    // The name carries the pinned business date, 2024/09/30, and not the computer's own date.
    EXPECT_TRUE(QFileInfo(launcher.opened[0]).fileName().startsWith("POS311-20240930-"));
    EXPECT_TRUE(QFileInfo::exists(launcher.opened[0]));
    // The export writes a real file, so the test removes it.
    QFile::remove(launcher.opened[0]);
}

TEST_F(BudgetScreens, CreditorBudgetsAcrossTwoCalendarYearsAndAtAStore)
{
    env.common->pinBusinessDate("2025/01/15");
    {
        TfrmPOS320 f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.show();
        EXPECT_EQ(f.PeriodLimit, "202501");
        EXPECT_EQ(f.sBudYear, "2025") << "the business date's year, which has no budget";
        // No budget for 2025: one empty row and the footer.
        EXPECT_EQ(f.grdPerform->rowCount(), 2);
        // budget year 2024 runs to February 2025: January is within its year to date
        f.cmbBudYear->setCurrentIndex(sg_ComboIndexOf("2024", f.cmbBudYear, 1));
        EXPECT_EQ(f.sBudYear, "2024");
        EXPECT_TRUE(f.cmbBranch->isEnabled());
        EXPECT_EQ(f.cmbBuyers->count(), 3) << "all buyers and the two head-office buyers";
        QTableWidget* g = f.grdPerform;
        ASSERT_EQ(g->rowCount(), 4);
        EXPECT_EQ(ana_Text(g, 0, 3), "1 650.00");
        EXPECT_EQ(ana_Text(g, 0, 17), "9.09");
        EXPECT_EQ(ana_Text(g, 1, 3), "0.00");
        EXPECT_EQ(ana_Background(g, 2, 16), kRed);
        EXPECT_EQ(ana_Background(g, 0, 4), ana_Colour(16757606));
        EXPECT_EQ(ana_Text(g, 3, 1), "Number of Creditors : 3");
        shot(&f, "POS320");
        f.resize(640, 240);
        QCoreApplication::processEvents();
        frztest::scrollToTheEnd(g);
        QCoreApplication::processEvents();
        shot(&f, "POS320-scrolled");
        EXPECT_TRUE(frztest::footerSeen(g)) << "suppliers";
        EXPECT_EQ(frztest::seenAt(g, QPoint(3, 5)).Index.column(), 0) << "the account stays";
        f.cmbBuyers->setCurrentIndex(sg_ComboIndexOf("B2", f.cmbBuyers, 1));
        ASSERT_EQ(g->rowCount(), 2);
        EXPECT_EQ(ana_Text(g, 0, 0), "S002");
    }
    // Any category other than "H" would do for a store here only if the screen treats it so; the
    // test uses "C" and expects the branch box locked on 01. The grid then has two suppliers and
    // the footer.
    xBranchCategory = "C";
    TfrmPOS320 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    f.cmbBudYear->setCurrentIndex(sg_ComboIndexOf("2024", f.cmbBudYear, 1));
    EXPECT_FALSE(f.cmbBranch->isEnabled());
    EXPECT_EQ(f.sBranch, "01");
    ASSERT_EQ(f.grdPerform->rowCount(), 3);
    EXPECT_EQ(ana_Text(f.grdPerform, 0, 2), "1 200.00");
}

} // namespace

namespace {

// The demo company shows budget figures on the three screens and daily
// summary rows of its stores.
TEST(BudgetDemo, TheDemoSeedGivesTheBudgetScreensFigures)
{
    TestEnv env;
    env.loadDemo();
    TestSession session{TestSessionValues{}};
    // This is a plain test without the fixture's TearDown, so the globals are saved and put back
    // by hand. The checks use EXPECT and not ASSERT, because an ASSERT would leave the test before
    // they are restored.
    const QStringList saved = {xAllowViewCost, xAllowViewProfit, xBranchCategory};
    xAllowViewCost = "Y";
    xAllowViewProfit = "Y";
    xBranchCategory = "H";
    {
        TfrmPOS310 detail;
        detail.setAttribute(Qt::WA_DeleteOnClose, false);
        detail.show();
        // Two debtors and the footer; a grid without data would have two rows.
        EXPECT_EQ(detail.grdSummary->rowCount(), 3);
        EXPECT_EQ(ana_Text(detail.grdSummary, 0, 0), "ANV001");
        EXPECT_FALSE(ana_Text(detail.grdSummary, 0, 4).isEmpty());
        TfrmPOS311 summary;
        summary.setAttribute(Qt::WA_DeleteOnClose, false);
        summary.show();
        summary.ExtractData();
        EXPECT_EQ(summary.grdSummary->rowCount(), 3);
        EXPECT_NE(ana_Text(summary.grdSummary, 0, 9), "0.00");
        TfrmPOS320 creditors;
        creditors.setAttribute(Qt::WA_DeleteOnClose, false);
        creditors.show();
        EXPECT_EQ(creditors.grdPerform->rowCount(), 3);
        EXPECT_EQ(ana_Text(creditors.grdPerform, 0, 0), "CEM001");
    }
    // At least one daily summary row must exist for these two branches taken together.
    EXPECT_GT(env.company->count("SELECT COUNT(*) FROM POSDailySummary WHERE Branch IN ('21', '22')"), 0);
    xAllowViewCost = saved[0];
    xAllowViewProfit = saved[1];
    xBranchCategory = saved[2];
}

} // namespace
