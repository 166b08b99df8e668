// The cashier commission screens offscreen: the run screen's item, base
// prices, checks and generation, the run list, deleting a run with its audit
// row, run views side by side with their figures and the masks of the
// user's rights, and the report of one run written to PDF.
#include "CashierCommTestSupport.h"
#include "DialogAnswerer.h"
#include "REP000.h"
#include "RepSys.h"
#include "SysAnaScreens.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysMoney.h"
#include "SysReport.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/POS050C.h"
#include "forms/POS050D.h"
#include "forms/POS050E.h"
#include "PdfText.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;
using namespace ccmtest;

namespace {

// The result of save is not checked, so a folder that cannot be written loses the picture without
// failing the test.
void keepShot(QWidget* w, const QString& name)
{
    // Set CORVANE_SCREENSHOTS to keep the picture.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + ".png"));
}

// Answers the stock item search with a chosen code.
class StockSearchAnswerer : public TDialogAnswerer {
public:
    // An empty value stands for a search closed without a choice.
    QString chosen;
    TDialogAnswer Show(const TDialogRequest& request) override
    {
        // The base class answers first, so the request still shows up in count() and last(). Only
        // the search's answer is then changed; other kinds of dialog keep the base answer.
        TDialogAnswer a = TDialogAnswerer::Show(request);
        if (request.Kind == QLatin1String("QOR010"))
            a.Fields.insert(QStringLiteral("xStockCode"), chosen);
        return a;
    }
};

// Gives each test a newly seeded company, one VAT rate and full viewing rights. The rights, rates
// and run number slot are globals that outlive the fixture, so what SetUp changes there TearDown
// puts back.
class CashierCommScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.common->pinBusinessDate("2024/06/10");
        seed(*env.company, standardFixture());
        // TearDown reads this list by position: cost first, then profit.
        saved = {xAllowViewCost, xAllowViewProfit};
        savedRates = xVatRates;
        TVatRate vat;
        // The only rate known to the tests. GAS9 carries code 01, so the expected base prices
        // further down rest on these 15 %.
        vat.TaxCode = "01";
        vat.TaxRate = 15;
        xVatRates = {vat};
        xAllowViewCost = "Y";
        xAllowViewProfit = "Y";
        // This slot carries a run number from the list to the view. Clearing it keeps a number
        // left by one test from opening a run in the next.
        xRetInt[1] = 0;
    }
    void TearDown() override
    {
        xAllowViewCost = saved[0];
        xAllowViewProfit = saved[1];
        xVatRates = savedRates;
        xRetInt[1] = 0;
        xSQLMemo1.Clear();
    }
    // Saves a May run (or one of the period given) and answers its number.
    int run(const QString& from = "2024/05/01", const QString& to = "2024/05/31")
    {
        // Goes through the real processing, which also numbers the runs: the first of a test gets
        // 1, the next 2. The check is an EXPECT because gtest's ASSERT macros need a function that
        // returns void.
        TCashierCommInput in = mayRun();
        in.FromDate = from;
        in.ToDate = to;
        const TCashierCommOutcome out = ccm_Process(in);
        EXPECT_TRUE(out.Saved);
        return out.ComNo;
    }
    // A run of the session's branch written directly.
    void insertRun(int comNo, const QStringList& detailValues)
    {
        // The header's count of 3 cashiers is fixed and need not agree with the detail rows, which
        // lets a test see whether the view counts for itself.
        env.company->exec("INSERT INTO PosCashierComHdr (CO, Branch, ComNo, FromDate, ToDate, StockCode, Description1,"
                          " TotalCashiers, Commission) VALUES ('01', '01', " +
                          QString::number(comNo) + ", '2024/05/01', '2024/05/31', 'GAS9', 'Gas refill 9kg', 3, 2)");
        // Each entry is pasted in as it stands, so the caller quotes the name and keeps the column
        // order: name, quantity, sales, cost, profit, rebate, commission, total commission.
        for (const QString& v : detailValues)
            env.company->exec("INSERT INTO PosCashierComDet (CO, Branch, ComNo, CashierName, Quantity, SalesExcl,"
                              " CostExcl, Profit, Rebate, Commission, TotalCommission) VALUES ('01', '01', " +
                              QString::number(comNo) + ", " + v + ")");
    }
    // Collects one field over the source rows from first to last, so comparing with a list checks
    // the order as well as the contents.
    static QStringList column(const TSysGrid* g, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < g->RecordCount(); ++r)
            out << g->SourceText(r, field);
        return out;
    }

    // Declared before the session, so it is constructed first and destroyed last; the session
    // lives entirely within it.
    TestEnv env;
    TestSession session{TestSessionValues{}};
    QStringList saved;
    QList<TVatRate> savedRates;
};

TEST_F(CashierCommScreens, RunScreenReadsTheItemWhateverWasTyped)
{
    // Takes the dialogs of this test in place of env.dialogs, which is why the counts below are
    // read from this object.
    StockSearchAnswerer dialogs;
    TfrmPOS050C f;
    f.show();
    // The screen's default range follows the machine's date and not the business date pinned in
    // SetUp, so the expected month is computed here. Going one month on and one day back finds its
    // last day, whatever its length.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    EXPECT_EQ(f.edFromDate->text(), first.toString("yyyy/MM/dd"));
    EXPECT_EQ(f.edToDate->text(), first.addMonths(1).addDays(-1).toString("yyyy/MM/dd"));
    EXPECT_EQ(f.edDesc->text(), "");
    EXPECT_EQ(f.focusWidget(), f.edFromDate);

    // a typed code is read on leaving the edit, in upper case
    f.edStockCode->setFocus();
    // Sent as key presses, since it is typing in lower case that must arrive as upper case.
    QTest::keyClicks(f.edStockCode, "gas9");
    EXPECT_EQ(f.edStockCode->text(), "GAS9");
    // Called directly to get its answer: true when the edit may be left, false when the focus has
    // to stay.
    EXPECT_TRUE(f.StockCodeExit());
    EXPECT_EQ(f.edDesc->text(), "Gas refill 9kg");
    EXPECT_EQ(f.sVatCode, "01");
    keepShot(&f, "POS050C");

    // a code that is not found is shown, keeps the focus and leaves no
    // description of another item beside it
    f.edStockCode->setText("NOSUCH");
    EXPECT_FALSE(f.StockCodeExit());
    ASSERT_EQ(dialogs.count("ERROR"), 1);
    EXPECT_TRUE(dialogs.last().field("xMessage").contains("Stock Code NOT Found"));
    EXPECT_EQ(f.edDesc->text(), "");
    // The stored description must go as well as the shown one, or a later step could still use
    // that of GAS9.
    EXPECT_EQ(f.sDesc, "");

    // "?" opens the search with a blank start text; its choice is read
    dialogs.chosen = "OTHER";
    f.edStockCode->setText("?");
    EXPECT_TRUE(f.StockCodeExit());
    EXPECT_EQ(dialogs.count("QOR010"), 1);
    EXPECT_EQ(dialogs.last().field("xStartText"), "");
    EXPECT_EQ(f.edStockCode->text(), "OTHER");
    EXPECT_EQ(f.edDesc->text(), "Something else");

    // nothing chosen: the status panel asks for a code
    dialogs.chosen = "";
    f.edStockCode->setText("?");
    EXPECT_FALSE(f.StockCodeExit());
    // The blank at the end belongs to the message; the comparison is exact.
    EXPECT_EQ(xStatusText[1], "Select Stock Code ");
    EXPECT_EQ(xStatusKind[1], "Error");
}

TEST_F(CashierCommScreens, BasePricesFollowEachOtherAndRefuseZero)
{
    TfrmPOS050C f;
    f.show();
    f.edStockCode->setText("GAS9");
    // The item has to be read before the prices, because it gives the screen the VAT code that
    // links the two edits.
    ASSERT_TRUE(f.StockCodeExit());
    const struct {
        const char* name;
        bool excl;            // which edit is left
        const char* typed;
        // Whether the edit may be left. A refused price leaves the other edit as it was and puts a
        // message in the status panel.
        bool leaves;
        const char* other;    // the other edit afterwards
    } cases[] = {
        {"excl 10.00 at 15 %", true, "10", true, "11.50"},
        {"excl rounded to cents", true, "9.99", true, "11.49"},
        {"incl 23.00 at 15 %", false, "23", true, "20.00"},
        {"excl 0 keeps the focus", true, "0", false, "20.00"},
        {"incl blank keeps the focus", false, "", false, "23.00"},
    };
    // The amounts are rounded to cents: 9.99 x 1.15 = 11.4885 gives 11.49, and 23 / 1.15 gives
    // 20.00.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* left = c.excl ? f.edBPExcl : f.edBPIncl;
        QLineEdit* other = c.excl ? f.edBPIncl : f.edBPExcl;
        // An accepted price must replace the 0.00 put here, which proves that the other edit was
        // recalculated. For a refused one the other edit already holds the expected text, so any
        // change to it would show.
        if (c.leaves)
            other->setText("0.00");
        else
            other->setText(c.other);
        left->setText(c.typed);
        // Cleared for each case, so that a message from an earlier refusal cannot pass for one of
        // this case.
        xStatusText[1].clear();
        EXPECT_EQ(c.excl ? f.BasePriceExclExit() : f.BasePriceInclExit(), c.leaves);
        EXPECT_EQ(other->text(), c.other);
        EXPECT_EQ(xStatusText[1], c.leaves ? "" : "Enter Cost Excl ");
    }

    // Tab out of a 0 base price comes back to it
    f.activateWindow();
    // QApplication::focusWidget() answers only for an active window, unlike f.focusWidget() used
    // elsewhere, so the window must be active before the Tab is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.edBPExcl->setText("0.00");
    f.edBPExcl->setFocus();
    QTest::keyClick(f.edBPExcl, Qt::Key_Tab);
    // Lets a focus change that was queued during the Tab happen before the focus is checked.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.edBPExcl);
    EXPECT_EQ(xStatusText[1], "Enter Cost Excl ");
}

TEST_F(CashierCommScreens, RunScreenChecksAsksThenGeneratesAndCloses)
{
    TfrmPOS050C f;
    f.show();
    f.edFromDate->setText("2024/05/01");
    f.edToDate->setText("2024/05/31");
    // Enter in a date edit moves on and generates nothing
    f.edFromDate->setFocus();
    QTest::keyClick(f.edFromDate, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.edToDate);

    // Each row lets one check fail and names the edit that must then have the focus. The first has
    // a valid commission, so only the missing code can stop it.
    const struct {
        const char* stock;
        const char* com;
        const char* message;
        QLineEdit* focus;
    } checks[] = {
        {"", "2", "Select stock code ", f.edStockCode},
        {"GAS9", "0", "Enter Commission  ", f.edCom},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.message);
        f.edStockCode->setText(c.stock);
        f.edCom->setText(c.com);
        f.Generate();
        EXPECT_EQ(xStatusText[1], c.message);
        EXPECT_EQ(xStatusKind[1], "Error");
        EXPECT_EQ(f.focusWidget(), c.focus);
        EXPECT_EQ(env.dialogs.count("YESNO"), 0);
    }

    // a code typed without leaving the edit is read before the question
    f.edCom->setText("2");
    // Set without running the edit's exit code; the BasePrice of 10 in the saved header shows that
    // Generate takes it from the edit.
    f.edBPExcl->setText("10");
    f.edStockCode->setText("GAS9");
    env.dialogs.answers = {"NO"};
    f.Generate();
    EXPECT_EQ(f.edDesc->text(), "Gas refill 9kg");
    ASSERT_EQ(env.dialogs.count("YESNO"), 1);
    EXPECT_EQ(env.dialogs.last().field("xTitle"), "Commissions");
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rBegin Process ?");
    EXPECT_TRUE(f.isVisible());
    // Answering NO must leave both the screen open and the table empty.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCashierComHdr"), 0);

    // an unknown code stops before the question
    f.edStockCode->setText("NOSUCH");
    f.Generate();
    // Still 1, the question answered with NO above: the unknown code raised an error and no second
    // question.
    EXPECT_EQ(env.dialogs.count("YESNO"), 1);
    EXPECT_EQ(env.dialogs.count("ERROR"), 1);
    f.edStockCode->setText("GAS9");

    env.dialogs.answers = {"YES"};
    f.Generate();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The refused and stopped attempts before this used up no number.
    EXPECT_EQ(f.SavedComNo, 1);
    EXPECT_EQ(savedRows(1).size(), 3);
    EXPECT_EQ(env.company->scalar("SELECT Description1 || ' ' || BasePrice || ' ' || Commission FROM PosCashierComHdr"),
              "Gas refill 9kg 10 2");
}

TEST_F(CashierCommScreens, TheListShowsRunsWithCashierRowsNewestFirst)
{
    // With no row to act on, viewing and deleting must neither ask anything nor put a number in
    // the slot.
    TfrmPOS050D empty;
    empty.show();
    EXPECT_EQ(empty.grdRuns->RecordCount(), 0);
    empty.ViewRun();
    empty.DeleteRun();
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
    EXPECT_EQ(xRetInt[1], 0);

    run("2024/05/01", "2024/05/31");
    run("2024/05/04", "2024/05/04");
    run("2024/05/08", "2024/05/08");   // Eve sold nothing: a header without rows
    env.company->exec("INSERT INTO PosCashierComHdr (CO, Branch, ComNo) VALUES ('01', '01', 9)");   // no rows
    // A run of branch 02 that does have a detail row, so only its branch can keep it off the list.
    env.company->exec("INSERT INTO PosCashierComHdr (CO, Branch, ComNo) VALUES ('01', '02', 8);"
                      "INSERT INTO PosCashierComDet (CO, Branch, ComNo, Quantity) VALUES ('01', '02', 8, 1)");
    TfrmPOS050D f;
    f.show();
    EXPECT_EQ(column(f.grdRuns, "ComNo"), (QStringList{"2", "1"}));
    // These counts exceed the detail rows saved: the May run shows 5 cashiers but saves three
    // rows, and the run of 4 May shows 2 but saves one.
    EXPECT_EQ(column(f.grdRuns, "TotalCashiers"), (QStringList{"2", "5"}));
    QStringList shown;
    // Walks the columns as they are laid out on screen and skips the hidden ones, so the list
    // below fixes both the order and the choice of columns.
    for (int c : f.grdRuns->VisualOrder())
        if (f.grdRuns->ColumnVisible(c))
            shown << f.grdRuns->Column(c).Caption;
    EXPECT_EQ(shown, (QStringList{"Commission No.", "From Date", "To Date", "Quantity", "Cashiers", "Commission",
                                  "DTODate", "DTOUser"}));
    EXPECT_EQ(f.grdRuns->Model()->DisplayText(1, f.grdRuns->ColumnIndex("Quantity")), "12.00");
    keepShot(&f, "POS050D");

    // Add opens the run screen and reads the list again afterwards.
    run("2024/05/03", "2024/05/03");
    f.AddRun();
    EXPECT_EQ(env.dialogs.count("POS050C"), 1);
    EXPECT_EQ(column(f.grdRuns, "ComNo"), (QStringList{"4", "2", "1"}));
}

TEST_F(CashierCommScreens, DeletingARunRemovesItsRowsAndLeavesAnAuditRow)
{
    const int may = run();
    const int day = run("2024/05/04", "2024/05/04");
    // Read now because the header is gone by the time the audit row's old value is compared with
    // it.
    const QString total = env.company->scalar("SELECT TotalCommission FROM PosCashierComHdr WHERE Branch = '01'"
                                              " AND ComNo = " + QString::number(may));
    // Same run number in another branch: a delete that goes by number alone would take these rows
    // too.
    env.company->exec("INSERT INTO PosCashierComHdr (CO, Branch, ComNo) VALUES ('01', '02', " + QString::number(may) +
                      ");INSERT INTO PosCashierComDet (CO, Branch, ComNo, Quantity) VALUES ('01', '02', " +
                      QString::number(may) + ", 1)");
    const struct {
        const char* answer;
        bool deleted;
    } cases[] = {{"NO", false}, {"YES", true}};
    // NO has to come first, as YES removes the run that both cases select.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        TfrmPOS050D f;
        f.show();
        // Newest first puts the run of 4 May in row 0 and the May run in row 1.
        ASSERT_TRUE(f.grdRuns->SetCurrentSourceRow(1));   // the May run
        // Emptied so that the counts and shown[0] below belong to this case alone.
        env.dialogs.shown.clear();
        env.dialogs.answers = {c.answer};
        f.DeleteRun();
        ASSERT_GE(env.dialogs.shown.size(), 1);
        EXPECT_EQ(env.dialogs.shown[0].Kind, "YESNO");
        EXPECT_EQ(env.dialogs.shown[0].field("xTitle"), "Commissions Utility");
        EXPECT_EQ(env.dialogs.shown[0].field("xMessage"), "\rDelete Commission : " + QString::number(may) + " ?");
        const QString where = " WHERE Branch = '01' AND ComNo = " + QString::number(may);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCashierComHdr" + where), c.deleted ? 0 : 1);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCashierComDet" + where), c.deleted ? 0 : 3);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSAUDIT WHERE FormCode = 'POS050D'"), c.deleted ? 1 : 0);
        EXPECT_EQ(env.dialogs.count("MESSAGE"), c.deleted ? 1 : 0);
        EXPECT_EQ(f.grdRuns->RecordCount(), c.deleted ? 1 : 2) << "the list is read again";
    }
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "Commission : " + QString::number(may) + " has been Deleted");
    // In PostgreSQL || gives NULL as soon as one part is NULL, so this single comparison also
    // proves that all six columns were filled.
    EXPECT_EQ(env.company->scalar("SELECT ModCode || '|' || Branch || '|' || FieldName || '|' || Oldtext || '|' ||"
                                  " OldValue || '|' || DTOUser FROM SYSAUDIT WHERE FormCode = 'POS050D'"),
              "POS|01|COMNO|" + QString::number(may) + "|" + total + "|DEMO");
    // the other run and the other branch's run of the same number stay
    EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCashierComDet WHERE Branch = '01' AND ComNo = " +
                                 QString::number(day)),
              1);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCashierComHdr WHERE Branch = '02'"), 1);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM PosCashierComDet WHERE Branch = '02'"), 1);
}

TEST_F(CashierCommScreens, TheViewShowsTheRunsFiguresAndMasksThemByRight)
{
    // sales 1,000.00, profit 300.00, rebate 20.00, commission 50.00 over
    // three rows, one of them without quantity
    insertRun(7, {"'ANNA', 10, 600, 420, 180, 12, 2, 20", "'BEN', 15, 400, 280, 120, 8, 2, 30",
                  "'ZED', 0, 0, 0, 0, 0, 2, 0"});
    // The two percentages divide by sales; with sales of 0 the view must show 0.00.
    insertRun(8, {"'CARA', 0, 0, 0, 0, 0, 2, 0"});   // no sales
    // For run 7 the net profit is 300 + 20 = 320 and, less the commission of 50, 270; over sales
    // of 1000 that is 32.00 and 27.00 percent. ZED has no quantity and is not counted, so the view
    // shows 2 cashiers although the header says 3.
    const struct {
        const char* name;
        int comNo;
        const char* cost;
        const char* profit;
        QStringList figures;   // sales, cost, net profit, profit less com, com, GP% less com, net GP%, cashiers, qty
    } cases[] = {
        {"all rights", 7, "Y", "Y", {"1 000.00", "700.00", "320.00", "270.00", "50.00", "27.00", "32.00", "2", "25"}},
        {"no cost", 7, "N", "Y", {"1 000.00", "**.**", "320.00", "270.00", "50.00", "27.00", "32.00", "2", "25"}},
        {"no profit", 7, "Y", "N", {"1 000.00", "700.00", "**.**", "**.**", "50.00", "**.**", "**.**", "2", "25"}},
        {"sales 0", 8, "Y", "Y", {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rights and the run number are globals and must be in place before the view is
        // created and shown.
        xAllowViewCost = c.cost;
        xAllowViewProfit = c.profit;
        xRetInt[1] = c.comNo;
        TfrmPOS050E v;
        v.show();
        EXPECT_EQ(xRetInt[1], 0);
        const QStringList figures = {v.edSalesExcl->text(),   v.edCostExcl->text(), v.edNetProfit->text(),
                                     v.edProfitLessCom->text(), v.edCom->text(),    v.edGPLessCom->text(),
                                     v.edNetGP->text(),       v.edTotCashiers->text(), v.edTotQty->text()};
        EXPECT_EQ(figures, c.figures);
        EXPECT_EQ(v.edStockCode->text(), "GAS9");
        EXPECT_EQ(v.edDescription->text(), "Gas refill 9kg");
        EXPECT_EQ(v.edFromDate->text(), "2024/05/01");
        const TSysGrid* g = v.grdCashiers;
        // The grid hides a column where the edits show a mask. The cost right governs cost alone,
        // while the profit right also governs both percentages; the commission stays visible in
        // every case.
        EXPECT_EQ(g->ColumnVisible(g->ColumnIndex("NETPROFIT")), QString(c.profit) == "Y");
        EXPECT_EQ(g->ColumnVisible(g->ColumnIndex("CostExcl")), QString(c.cost) == "Y");
        if (c.comNo == 7) {
            EXPECT_EQ(column(g, "CashierName"), (QStringList{"ANNA", "BEN", "ZED"}));
            // ANNA's profit of 180 plus her rebate of 12.
            EXPECT_EQ(g->Model()->DisplayText(0, g->ColumnIndex("NETPROFIT")), "192.00");
        }
        // Wrapped in a QString to compare the text; two const char pointers would be compared by
        // address.
        if (QString(c.name) == "all rights")
            keepShot(&v, "POS050E");
    }
}

TEST_F(CashierCommScreens, TwoViewsShowTheirOwnRuns)
{
    // Needed before ViewRun: the list opens the view as a registered screen inside the area set
    // below, not as a dialog of its own.
    ana_RegisterScreens();
    QMdiArea area;
    area.resize(1300, 800);
    area.show();
    smdi_SetArea(&area);
    run();
    run("2024/05/04", "2024/05/04");

    TfrmPOS050D list;
    list.show();
    ASSERT_EQ(list.grdRuns->RecordCount(), 2);
    // Opens run 2 and then run 1, since the list is newest first; the expected views below are in
    // that order.
    for (int row : {0, 1}) {
        list.grdRuns->SetCurrentSourceRow(row);
        list.ViewRun();
        EXPECT_EQ(xRetInt[1], 0) << "the view takes the run number and clears the slot";
    }
    QList<TfrmPOS050E*> views;
    for (TQorScreen* s : smdi_Screens())
        if (auto* v = qobject_cast<TfrmPOS050E*>(s))
            views << v;
    // An ASSERT, because the loop below indexes both views.
    ASSERT_EQ(views.size(), 2);
    const struct {
        int comNo;
        const char* from;
        QStringList names;
    } cases[] = {
        {2, "2024/05/04", {"BEN"}},
        {1, "2024/05/01", {"ANNA", "BEN", "DAVE"}},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].comNo);
        EXPECT_EQ(views[i]->ComNo(), cases[i].comNo);
        EXPECT_EQ(views[i]->edFromDate->text(), cases[i].from);
        EXPECT_EQ(column(views[i]->grdCashiers, "CashierName"), cases[i].names);
    }
    // The area is a local object, so the global pointer to it is cleared before it is destroyed.
    smdi_SetArea(nullptr);
}

TEST_F(CashierCommScreens, TheReportOfARunShowsOnlyThatRunsCashiers)
{
    rep_RegisterBuiltins();
    RepSys_Register();
    QTemporaryDir exe;
    // The program and report paths are moved into a temporary folder that vanishes with this test,
    // so the old values are kept to be put back at the end.
    const QString savedExe = xEXEPath, savedReports = xReportPath;
    xEXEPath = exe.path() + "/";
    xReportPath = exe.path() + "/reports/";
    xSPID = QString::number(env.qData.Corvane.BackendPid());
    QStringList opened;
    const auto savedOpen = rep_OpenFile;
    // Notes the path instead of opening the finished file in a viewer. The lambda refers to a
    // local list, so the old function must be back before the test returns.
    rep_OpenFile = [&](const QString& path) { opened << path; };
    const int may = run();                              // ANNA, BEN, DAVE
    run("2024/05/04", "2024/05/04");                    // BEN only
    // BEN is in both runs, so his row in run 2 gets another name; without that, a row leaking into
    // the May report could not be told from his own.
    env.company->exec("UPDATE PosCashierComDet SET CashierName = 'OTHER BEN' WHERE ComNo = 2");
    {
        // branch 02's run with the same number
        env.company->exec("INSERT INTO PosCashierComHdr (CO, Branch, ComNo) VALUES ('01', '02', 1);"
                          "INSERT INTO PosCashierComDet (CO, Branch, ComNo, CashierName, Quantity)"
                          " VALUES ('01', '02', 1, 'BRANCH TWO', 1)");
    }
    xRetInt[1] = may;
    TfrmPOS050E v;
    v.show();
    const auto workTables = [&] {
        // Asking the catalogue gives 0 for a table that does not exist, where a select from it
        // would fail. The name is lowered because PostgreSQL stores unquoted names in lower case.
        return env.company->count("SELECT count(*) FROM pg_class WHERE relname = lower('" + v.sTempTable + "')");
    };
    // -1 tells a hook that never ran from a work table that was empty.
    int rowsWhilePrinting = -1, tablesWhilePrinting = -1;
    // Runs while the report's viewer is open, the moment at which the work table must exist. It
    // counts the rows first and then has the viewer write the PDF, whose path ends up in the list
    // of opened files.
    rep_ViewerHook = [&](TfrmREP000& viewer) {
        TQuery q("qryTestWork", &qData->Corvane);
        q.SQL << "SELECT count(*) AS n FROM " + v.sTempTable;
        q.Open();
        rowsWhilePrinting = q.FieldByName("n").AsInteger();
        tablesWhilePrinting = workTables();
        viewer.PrintToPDF();
    };
    env.dialogs.shown.clear();
    v.PrintReport();
    EXPECT_TRUE(env.dialogs.shown.isEmpty()) << "no question before printing";
    // Must hold before opened[0] is read.
    ASSERT_EQ(opened.size(), 1);
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        QFile::copy(opened[0], QDir(dir).filePath("POS050E.pdf"));
    const QString text = tst_PdfText(opened[0]);
    EXPECT_TRUE(text.contains("Cashier Commissions"));
    EXPECT_TRUE(text.contains("GAS9 - Gas re"));
    EXPECT_TRUE(text.contains("2024/05/31"));
    for (const char* name : {"ANNA", "BEN", "DAVE"})
        EXPECT_TRUE(text.contains(name)) << name;
    EXPECT_FALSE(text.contains("OTHER BEN"));
    EXPECT_FALSE(text.contains("BRANCH TWO"));
    EXPECT_TRUE(text.contains("Totals (3 cashiers)")) << text.toStdString();
    EXPECT_TRUE(text.contains("24.00"));                 // the run's total commission
    EXPECT_LT(text.indexOf("ANNA"), text.indexOf("DAVE"));
    // the work table holds the run's rows while the report runs, and is
    // dropped after
    EXPECT_EQ(rowsWhilePrinting, 3);
    EXPECT_EQ(tablesWhilePrinting, 1);
    // Counted again after PrintReport has returned: the table seen from inside the hook is gone.
    EXPECT_EQ(workTables(), 0);

    // The hook refers to locals of this test, so it must not stay set once they are gone.
    rep_ViewerHook = nullptr;
    rep_OpenFile = savedOpen;
    xEXEPath = savedExe;
    xReportPath = savedReports;
    sr_ClearReportParams();
}

} // namespace

namespace {

// The demo company's cashier commission run, as scripts/run shows it.
TEST(CashierCommDemo, TheListShowsTheDemoRunAndANewRunGivesItsFigures)
{
    // Its own environment instead of the fixture's, because it needs the demo data and not the
    // seeded company.
    TestEnv env;
    env.loadDemo();
    TestSession session{TestSessionValues{}};
    TfrmPOS050D f;
    f.show();
    ASSERT_EQ(f.grdRuns->RecordCount(), 1);
    EXPECT_EQ(f.grdRuns->SourceText(0, "ComNo"), "1");

    // The input that must lead to the same figures as the demo's stored run 1, so a change in the
    // calculation or in the demo data shows up as a difference between the two.
    TCashierCommInput in;
    in.FromDate = "2024/05/01";
    in.ToDate = "2024/05/31";
    in.Commission = 2;
    in.StockCode = "CEM50";
    in.BasePriceExcl = 70;
    in.Description = "Cement 50kg";
    const TCashierCommOutcome out = ccm_Process(in);
    ASSERT_TRUE(out.Saved);
    EXPECT_EQ(out.ComNo, 3);   // after the cashier run 1 and the salesrep run 2
    for (const char* column : {"SalesExcl", "CostExcl", "Profit", "Quantity", "TotalCashiers", "TotalCommission"}) {
        SCOPED_TRACE(column);
        const QString pick = QString("SELECT %1 FROM PosCashierComHdr WHERE ComNo = ").arg(column);
        // Both amounts are read as doubles, so they are compared as amounts and not bit by bit.
        EXPECT_TRUE(sg_SameAmount(env.company->scalar(pick + "1").toDouble(),
                                  env.company->scalar(pick + QString::number(out.ComNo)).toDouble()));
    }
    // The rows are paired by position; the name check in the loop catches a different order before
    // the amounts could mislead.
    const QList<TCashierCommRow> demo = savedRows(1), fresh = savedRows(out.ComNo);
    ASSERT_EQ(demo.size(), 2);
    ASSERT_EQ(fresh.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(demo[i].CashierName.toStdString());
        EXPECT_EQ(fresh[i].CashierName, demo[i].CashierName);
        EXPECT_TRUE(sg_SameAmount(fresh[i].SalesExcl, demo[i].SalesExcl));
        EXPECT_TRUE(sg_SameAmount(fresh[i].Profit, demo[i].Profit));
        EXPECT_TRUE(sg_SameAmount(fresh[i].TotalCommission, demo[i].TotalCommission));
    }
    // the administrators may open the list: the menu's right and the launcher's
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSGrpAccess WHERE CO = '01' AND UserGroup = 'ADM'"
                                 " AND ModCode = 'POS' AND AccessNo IN (11, 36) AND Options = 'Y'"),
              2);
}

} // namespace
