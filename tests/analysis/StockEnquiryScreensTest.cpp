// The stock item enquiry offscreen: the load of its nine pages, the
// drill-down and Exit by page, packs, rights, the hidden rebate page, the
// maintenance screens opened from its supplier pages, and the export.
#include "FrozenTableTestSupport.h"
#include "Launcher.h"
#include "StockEnquiryTestSupport.h"
#include "SysAnaTable.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "SysGridTools.h"
#include "forms/STK120.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qor;
using namespace sketest;

namespace {

// Does nothing unless the variable names a folder, so normal runs write no files. The result of
// save() is not checked: a folder that does not exist loses the picture without failing the test.
void keepShot(QWidget* w, const QString& name)
{
    // Set CORVANE_SCREENSHOTS to keep the picture.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + ".png"));
}

// Stands in for the launcher while an export runs. The constructor registers the object and the
// destructor sets the launcher back to null, so it has to outlive each ExportExcel call whose file
// it should catch. Open notes the path and reports success without starting a program.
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

// Each test gets a fresh seeded environment, but the rights, the current period and the xRetStr
// slots are globals that outlive it. SetUp saves the first two and TearDown puts them back,
// otherwise one test's rights would decide which pages the next one sees.
class StockEnquiryScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected figures depend on this date: five days into January, "This Month" is 5 days
        // of 7 units, 35, and "Last Month" is the whole of December.
        env.common->pinBusinessDate("2025/01/05");
        seed(*env.company);
        // TearDown restores by position, cost right first and profit right second, so the order
        // here and there must stay the same.
        saved = {xAllowViewCost, xAllowViewProfit};
        savedAP = xAP;
        // The current period has to agree with the pinned date. It makes row 0 of the period grid
        // 202501 and row 1 202412, which the row numbers used in the tests rely on.
        xAP = 202501;
        xAllowViewCost = "Y";
        xAllowViewProfit = "Y";
    }
    void TearDown() override
    {
        xAllowViewCost = saved[0];
        xAllowViewProfit = saved[1];
        xAP = savedAP;
        // Slots that a form did not empty would otherwise be handed over to the form of the next
        // test.
        for (QString& s : xRetStr)
            s.clear();
    }
    // An enquiry of ENQ1, shown and loaded.
    std::unique_ptr<TfrmSTK120> open(const QString& type = "P - Parent Item", bool load = true)
    {
        // The slots are filled before the form is built, and again for each form, because slot 1
        // is empty once an enquiry has loaded.
        xRetStr[1] = "ENQ1";
        xRetStr[2] = "Handed over";
        xRetStr[3] = type;
        xRetStr[4] = "01";
        auto f = std::make_unique<TfrmSTK120>();
        f->show();
        // Calling the load directly saves waiting for Timer1, which would start it a second after
        // opening. Passing false for load lets a test look at the form as it stands before any
        // data is read.
        if (load)
            f->Build_ItemStats();
        return f;
    }
    static QStringList column(const QTableWidget* t, int c)
    {
        // Cells are compared as the text on screen, so expected values carry the display format: a
        // space between thousands and fixed decimals, as in "1 116.00".
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << ana_Text(t, r, c);
        return out;
    }
    static QStringList row(const QTableWidget* t, int r)
    {
        QStringList out;
        for (int c = 0; c < t->columnCount(); ++c)
            out << ana_Text(t, r, c);
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the environment exists before
    // the session and outlives it.
    TestEnv env;
    TestSession session;
    QStringList saved;
    int savedAP = 0;
};

TEST_F(StockEnquiryScreen, LoadFillsEveryPage)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "Stock Item : Sales Stats");
    EXPECT_EQ(f->edDescription1->text(), "Enquiry Item") << "the item master's description replaces the slot's";
    EXPECT_EQ(f->edSuppCode->text(), "S-ENQ1");
    EXPECT_EQ(f->edAvgCostExcl->text(), "5.50");
    EXPECT_TRUE(xRetStr[1].isEmpty());
    for (int p = 0; p < 9; ++p)
        EXPECT_TRUE(f->PageControl->isTabVisible(p)) << p;

    // periods: 24 rows from the current one back
    EXPECT_EQ(f->grdSalesStats->rowCount(), 24);
    // Each seeded day has 7 units, cost 36, sales 58 and rebate 1. December's 31 days give 217,
    // 1116, 1798 and 31. Profit is 1798 - 1116 = 682, or 37.93% of sales; with the rebate it is
    // 713, or 39.66%.
    EXPECT_EQ(row(f->grdSalesStats, 1),
              QStringList({"202412", "217", "1 116.00", "1 798.00", "682.00", "37.93", "31.00", "713.00", "39.66"}));
    // the summary around the new year
    EXPECT_EQ(column(f->grdSalesSummary, 0),
              QStringList({"Today", "Last 7 Days", "This Month", "Last Month", "This Year", "Last Year"}));
    // These are 1, 8, 5, 31, 5 and 366 days of 7 units. "Last 7 Days" counts both ends, 29
    // December to 5 January, and 2024 is a leap year.
    EXPECT_EQ(column(f->grdSalesSummary, 1), QStringList({"7", "56", "35", "217", "35", "2 562"}));
    EXPECT_EQ(ana_Text(f->grdSalesSummary, 5, 3), "21 228.00");
    // prices of the loose item; a GP% that is not worked out stays empty
    EXPECT_EQ(column(f->grdItemPrices, 0), QStringList({"01", "02", "03"}));
    // At an average cost of 5.50 the first price of 10.00 earns 4.50, hence 45%. The second equals
    // the cost and the third is zero, so neither has a GP% to show.
    EXPECT_EQ(column(f->grdItemPrices, 5), QStringList({"45.00", "", ""}));
    // The rebate adds 0.75 to the profit. That gives the second price a net GP of 0.75 / 5.50 =
    // 13.64%, while the third stays at a loss and its cell stays empty.
    EXPECT_EQ(column(f->grdItemPrices, 7), QStringList({"52.50", "13.64", ""}));
    // history pages
    EXPECT_EQ(f->grdGRV->RecordCount(), 200);
    // the type's description, read once for the window
    auto* txTp = static_cast<QStyledItemDelegate*>(
        f->grdGRV->View()->itemDelegateForColumn(f->grdGRV->ColumnIndex("TxTp")));
    ASSERT_NE(txTp, nullptr);
    EXPECT_EQ(txTp->displayText(QString("STKRTD"), QLocale()), "Returned to Supplier");
    EXPECT_EQ(txTp->displayText(QString("STKGRV"), QLocale()), "Goods Received");
    // A type for which no description is shown falls back to its own code, so the cell is not left
    // blank.
    EXPECT_EQ(txTp->displayText(QString("STKADJ"), QLocale()), "STKADJ");
    const int reads = f->TxTpCache.Reads;
    // Two reads cover the two types that have a description. Showing STKGRV once more must then
    // leave the counter where it is.
    EXPECT_LE(reads, 2);
    txTp->displayText(QString("STKGRV"), QLocale());
    EXPECT_EQ(f->TxTpCache.Reads, reads);
    EXPECT_EQ(f->grdGRV->Model()->DisplayText(0, f->grdGRV->ColumnIndex("GRVStatus")), "GRV Open");
    EXPECT_EQ(f->grdIBTReceived->RecordCount(), 2);
    EXPECT_EQ(f->grdIBTSent->SourceText(0, "ToBranchName"), "Charlie");
    EXPECT_EQ(f->grdOrders->RecordCount(), 100);
    EXPECT_EQ(column(f->grdPromo, 0), QStringList({"P1", "P3"}));
    EXPECT_EQ(f->edRebateNo->text(), "7");
    EXPECT_EQ(f->edRebateName->text(), "Main Supplier");
    EXPECT_EQ(f->grdRebates->RecordCount(), 2);
    EXPECT_EQ(f->lblRebateTotal->text(), "Total Rebate %   3.75");
    EXPECT_EQ(column(f->grdAltSuppliers, 0), QStringList({"SUP1", "SUP2", "SUP3"}));
    // The closing 0 is the record number. The main supplier comes from the item and not from the
    // alternate supplier table, and the 0 tells its row apart from the ones that can be edited.
    EXPECT_EQ(row(f->grdAltSuppliers, 0),
              QStringList({"SUP1", "Main Supplier", "Open", "R1", "S-ENQ1", "6.20", "7.13", "USD", "0.40", "0"}));
    EXPECT_EQ(f->grdOEM->RecordCount(), 2);
    // The progress value has to be back at 0 when the load ends, also after a read that failed.
    EXPECT_EQ(f->Progress, 0);
    keepShot(f.get(), "STK120-SalesStats");
    // Starts at 1 because the sales page was pictured just above. Spaces and dots in the tab text
    // become underscores to keep the file names simple.
    for (int p = 1; p < 9; ++p) {
        f->PageControl->setCurrentIndex(p);
        keepShot(f.get(), "STK120-" + f->PageControl->tabText(p).replace(' ', '_').replace('.', '_'));
    }
}

TEST_F(StockEnquiryScreen, DrillDownAndExitByPage)
{
    auto f = open();
    // Row 0 is 202501, so eleven rows further down lies 202402, a leap February.
    f->SalesStatsDblClick(11);   // 202402
    EXPECT_EQ(f->PageControl->currentIndex(), TfrmSTK120::pgDailyStats);
    // The grid has 31 day rows whatever the month, plus the total in row 31. February's days 30
    // and 31 therefore appear with zeros instead of being left out.
    ASSERT_EQ(f->grdDailyStats->rowCount(), 32);
    EXPECT_EQ(row(f->grdDailyStats, 28).mid(0, 5), QStringList({"202402", "29", "7", "36.00", "58.00"}));
    EXPECT_EQ(row(f->grdDailyStats, 30).mid(0, 5), QStringList({"202402", "31", "0", "0.00", "0.00"}));
    // 29 days of 7, 36 and 58 add up to 203, 1 044.00 and 1 682.00.
    EXPECT_EQ(row(f->grdDailyStats, 31).mid(1, 4), QStringList({"Total", "203", "1 044.00", "1 682.00"}));
    // the page was hidden until the drill-down: the totals stay below the days
    QCoreApplication::processEvents();
    // Without something to scroll, the footer checks below would pass whatever the grid does.
    ASSERT_GT(f->grdDailyStats->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(frztest::footerSeen(f->grdDailyStats)) << "at the first day";
    frztest::scrollToTheEnd(f->grdDailyStats);
    f->grdDailyStats->verticalScrollBar()->setValue(f->grdDailyStats->verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frztest::footerSeen(f->grdDailyStats)) << "half way down";
    // a reload while the day page is shown reads the chosen month again
    env.company->exec("UPDATE STKDailyStats SET SaleExcl = SaleExcl + 1 WHERE Period = 202402 AND DayNo = 1"
                      " AND LinkCode = ''");
    // The drill-down was called with a row number and not by a click, so the test itself makes
    // 202402 the current row before the reload.
    f->grdSalesStats->setCurrentCell(11, 0);
    f->Build_ItemStats();
    // Day 1 sold 58.00 and the update added 1, so 59.00 proves the days were read again.
    EXPECT_EQ(ana_Text(f->grdDailyStats, 0, 4), "59.00");
    keepShot(f.get(), "STK120-Daily_Stats");

    // Exit works in steps: from any of the pages tried here it returns to the sales page, hiding
    // the day page on the way, and from the sales page it closes the window.
    f->Exit();
    EXPECT_EQ(f->PageControl->currentIndex(), TfrmSTK120::pgSalesStats);
    EXPECT_FALSE(f->PageControl->isTabVisible(TfrmSTK120::pgDailyStats));
    f->SelectPage(TfrmSTK120::pgOrders);
    f->Exit();
    EXPECT_EQ(f->PageControl->currentIndex(), TfrmSTK120::pgSalesStats);
    EXPECT_TRUE(f->isVisible());
    // Ownership leaves the unique_ptr because closing may schedule the form's own deletion, and
    // the form must not be deleted twice. The QPointer turns null if that happens.
    QPointer<TfrmSTK120> closing(f.release());
    closing->Exit();
    EXPECT_FALSE(closing->isVisible());
    // Deferred deletions wait for an event loop, which does not run here, so they are carried out
    // by hand. If the form is gone by then, the delete below acts on a null pointer and does
    // nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete closing.data();

    // an empty period row opens nothing
    auto g = open();
    ana_ResetTable(g->grdSalesStats, 1, false);
    g->SalesStatsDblClick(0);
    EXPECT_EQ(g->PageControl->currentIndex(), TfrmSTK120::pgSalesStats);
}

TEST_F(StockEnquiryScreen, APackDividesByItsUnitsButTheSummaryCoversEveryPack)
{
    auto f = open();
    ASSERT_TRUE(f->cmbLinkCode->isVisibleTo(f.get()));
    ASSERT_EQ(f->cmbLinkCode->count(), 2);
    f->cmbLinkCode->setCurrentIndex(1);
    // The handler is called directly, so the result does not depend on which combo box signal a
    // change made from code would send.
    f->LinkCodeChange();
    EXPECT_EQ(f->edLinkCode->text(), "6PK");
    EXPECT_EQ(f->edUnits->text(), "6");
    EXPECT_TRUE(f->Timer1->isActive()) << "the load runs again a second later";
    f->Build_ItemStats();
    // The pack's own December is 186 units, shown as 186 / 6 = 31 packs. The amounts are not
    // divided: 31 days of 30.00 and 48.00 give 930.00 and 1 488.00.
    EXPECT_EQ(row(f->grdSalesStats, 1).mid(0, 4), QStringList({"202412", "31", "930.00", "1 488.00"}));
    // The summary starts from the same 217 units as for the loose item; only the divisor changes.
    // 217 / 6 is 36.17, shown without decimals.
    EXPECT_EQ(ana_Text(f->grdSalesSummary, 3, 1), "36") << "217 units of every pack over 6";
    EXPECT_EQ(column(f->grdItemPrices, 1), QStringList({"Pack"}));
    EXPECT_EQ(column(f->grdAltSuppliers, 4), QStringList({"S-ENQ1-6", "S3-ENQ1-6"}));
    EXPECT_EQ(f->grdOEM->SourceText(0, "OEMNumber"), "OEM-600");
    f->SalesStatsDblClick(1);
    // December has 31 days of one pack each. The total stands in row 31, below the day rows.
    EXPECT_EQ(ana_Text(f->grdDailyStats, 31, 2), "31");

    f->cmbLinkCode->setCurrentIndex(0);
    f->LinkCodeChange();
    // Index 0 is the loose item: an empty link code and a unit count of 1, which leaves quantities
    // undivided.
    EXPECT_EQ(f->edLinkCode->text(), "");
    EXPECT_EQ(f->edUnits->text(), "1");

    // a plain item has no pack selector
    auto plain = open("N - Normal Item");
    EXPECT_FALSE(plain->cmbLinkCode->isVisibleTo(plain.get()));
}

TEST_F(StockEnquiryScreen, WithoutCostRightsTheLoadStartsOnGRVHistory)
{
    // The right is withdrawn before the form is built, because the checks before the load already
    // expect the pages to be hidden.
    xAllowViewProfit = "N";
    auto f = open("P - Parent Item", false);
    EXPECT_FALSE(f->PageControl->isTabVisible(TfrmSTK120::pgSalesStats));
    EXPECT_FALSE(f->PageControl->isTabVisible(TfrmSTK120::pgRebates));
    EXPECT_EQ(f->PageControl->currentIndex(), TfrmSTK120::pgGRV);
    EXPECT_TRUE(f->Timer1->isActive()) << "the load still runs a second after opening";
    f->Build_ItemStats();
    EXPECT_EQ(f->grdGRV->RecordCount(), 200);
    EXPECT_EQ(f->grdSalesStats->rowCount(), 0) << "no period figures are read";
    // The seed has an active rebate for this supplier, so the load must not bring the page back
    // when it finds one.
    EXPECT_FALSE(f->PageControl->isTabVisible(TfrmSTK120::pgRebates));
    // Ctrl+1 leads to no hidden page; Exit goes back to the first page shown
    f->SelectPage(TfrmSTK120::pgOEM);
    // Selecting a hidden page is ignored and the current page stays.
    f->SelectPage(TfrmSTK120::pgSalesStats);
    EXPECT_EQ(f->PageControl->currentIndex(), TfrmSTK120::pgOEM);
    f->Exit();
    EXPECT_EQ(f->PageControl->currentIndex(), TfrmSTK120::pgGRV);
}

TEST_F(StockEnquiryScreen, RebatePageHiddenWithoutAnActiveRebate)
{
    // Runs before open() so that the load finds no active rebate and hides the page.
    env.company->exec("UPDATE CRDRebateMst SET Status = 'X'");
    auto f = open();
    EXPECT_FALSE(f->PageControl->isTabVisible(TfrmSTK120::pgRebates));
    // Hiding a tab does not by itself switch off its shortcut, so the key is checked separately,
    // along with a neighbour that must keep working.
    EXPECT_FALSE(f->PageKeys[TfrmSTK120::pgRebates]->isEnabled());
    EXPECT_TRUE(f->PageKeys[TfrmSTK120::pgPromos]->isEnabled());
    f->SelectPage(TfrmSTK120::pgRebates);
    EXPECT_EQ(f->PageControl->currentIndex(), TfrmSTK120::pgSalesStats);
}

TEST_F(StockEnquiryScreen, SupplierPagesOpenTheirMaintenanceScreens)
{
    auto f = open();
    // Dialogs recorded so far are dropped, so that the counts below start at zero.
    env.dialogs.shown.clear();
    f->AltSuppliersDblClick(0);   // the main supplier's row
    EXPECT_EQ(env.dialogs.count("STK119A"), 0);
    // Changed behind the grid's back: the new name can appear only if the list is read again after
    // the maintenance screen returns.
    env.company->exec("UPDATE STKAltSuppliers SET Name = 'Renamed' WHERE Account = 'SUP2'");
    f->AltSuppliersDblClick(1);
    ASSERT_EQ(env.dialogs.count("STK119A"), 1);
    // Everything wanted from this request is read before OEMDblClick records the next one.
    const TDialogRequest& r = env.dialogs.last();
    EXPECT_EQ(r.field("xFunction"), "2");
    EXPECT_EQ(r.field("xRecID"), ana_Text(f->grdAltSuppliers, 1, 9));
    EXPECT_EQ(r.field("xMstAccount"), "SUP1");
    EXPECT_EQ(r.field("xMstSuppCode"), "S-ENQ1");
    EXPECT_EQ(r.field("xStockCode"), "ENQ1");
    EXPECT_EQ(ana_Text(f->grdAltSuppliers, 1, 1), "Renamed") << "the list is read again afterwards";

    f->OEMDblClick(0);
    ASSERT_EQ(env.dialogs.count("STK156A"), 1);
    EXPECT_EQ(env.dialogs.last().field("xRecID"), f->grdOEM->SourceText(0, "RecID"));
    EXPECT_EQ(env.dialogs.last().field("xFunction"), "2");
}

TEST_F(StockEnquiryScreen, ExportByPage)
{
    // Declared ahead of the form and so destroyed after it; the recorder stays registered for as
    // long as the form exists.
    OpenRecorder launcher;
    auto f = open();
    // the sales page exports only the grid that has the focus
    f->grdSalesSummary->clearFocus();
    f->grdSalesStats->clearFocus();
    f->setFocus();
    EXPECT_EQ(f->ExportExcel(), "");
    f->PageControl->setCurrentIndex(TfrmSTK120::pgAltSuppliers);
    const QString path = f->ExportExcel();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("STK120-AltSuppliers-")) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
    // Exactly one path: the sales page export without focus, which returned an empty name, must
    // not have opened anything either.
    EXPECT_EQ(launcher.opened, QStringList({path}));
    f->PageControl->setCurrentIndex(TfrmSTK120::pgOEM);
    // The OEM page has no export and answers with an empty path.
    EXPECT_EQ(f->ExportExcel(), "");
    f->PageControl->setCurrentIndex(TfrmSTK120::pgGRV);
    EXPECT_TRUE(QFileInfo(f->ExportExcel()).fileName().startsWith("STK120-"));
    // the group-by box and column filtering of the GRV grid switch on and off
    f->CommandKey(sgrd::cmdGRIDGROUP);
    f->CommandKey(sgrd::cmdGRIDCOLSORT);
    EXPECT_TRUE(f->grdGRV->GroupByBoxVisible());
    EXPECT_TRUE(f->grdGRV->ColumnFiltering());
    // The second command switches the group-by box off again, so each command is a toggle. They
    // act on the GRV grid because its page is still the current one.
    f->CommandKey(sgrd::cmdGRIDGROUP);
    EXPECT_FALSE(f->grdGRV->GroupByBoxVisible());
}

TEST_F(StockEnquiryScreen, AFailedReadIsReportedAndTheLoadGoesOn)
{
    // Each statement renames one column, which makes the reads that use it fail. SaleExcl feeds
    // both the period rows and the summary, so that case expects two errors, in load order.
    const struct {
        const char* sql;
        QStringList errors;      // error numbers shown, in order
        QStringList routines;
    } cases[] = {
        {"ALTER TABLE STKDailyStats RENAME COLUMN SaleExcl TO SaleGone", {"120002", "120003"},
         {"Build_SalesStats", "Build_SalesSummary"}},
        {"ALTER TABLE STKGRVDetl RENAME COLUMN RecvQty TO RecvGone", {"120005"}, {"BuildGrid_GRV"}},
        {"ALTER TABLE STKAltSuppliers RENAME COLUMN SuppCode TO SuppGone", {"120006"}, {"BuildGrid_AltSuppliers"}},
        {"ALTER TABLE STKPrice RENAME COLUMN Excl TO ExclGone", {"120004"}, {"LoadSellingPrices"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        env.company->exec(c.sql);
        // Cleared after the column is renamed and before the form opens, so that the errors
        // collected belong to this case alone.
        env.dialogs.shown.clear();
        auto f = open();
        QStringList errors, routines;
        for (const TDialogRequest& r : env.dialogs.shown)
            if (r.Kind == "ERROR") {
                errors << r.field("xErrorNo");
                routines << r.field("xRoutine");
            }
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(routines, c.routines);
        EXPECT_EQ(f->grdOEM->RecordCount(), 2) << "the later pages still load";
        EXPECT_EQ(f->Progress, 0);
        // put the column back for the next case
        const QString sql = QString::fromLatin1(c.sql);
        // Split at single spaces, word 2 is the table, word 5 the old column and word 7 the new
        // one. A case worded differently would break the statement that renames the column back.
        const QStringList w = sql.split(' ');
        env.company->exec("ALTER TABLE " + w[2] + " RENAME COLUMN " + w[7] + " TO " + w[5]);
    }
}

TEST_F(StockEnquiryScreen, AnItemWithoutAMasterRowKeepsWhatWasHandedOver)
{
    // With no master row the load has nothing to replace the description from slot 2 with, and no
    // supplier whose rebate could be looked up.
    env.company->exec("DELETE FROM STKMaster");
    auto f = open("N - Normal Item");
    EXPECT_EQ(f->edDescription1->text(), "Handed over");
    EXPECT_EQ(f->edAvgCostExcl->text(), "");
    EXPECT_EQ(f->grdGRV->RecordCount(), 200) << "the other pages still load";
    EXPECT_FALSE(f->PageControl->isTabVisible(TfrmSTK120::pgRebates)) << "no supplier, no rebate";
}

// Runs outside the fixture on the demo data, so it saves and restores the globals itself.
TEST(StockEnquiryDemo, CementShowsHistoryOnEveryPage)
{
    TestEnv env;
    env.loadDemo();
    TestSession session;
    const int savedAP = xAP;
    const QStringList saved{xAllowViewCost, xAllowViewProfit};
    // The demo test follows the real calendar instead of a pinned date; March 2025, for example,
    // gives 202503. Sales figures therefore vary with the day of the run, and the test only asks
    // that they are not zero.
    xAP = QDate::currentDate().year() * 100 + QDate::currentDate().month();
    xAllowViewCost = xAllowViewProfit = "Y";
    xRetStr[1] = "CEM50";
    xRetStr[2] = "Cement 50kg";
    xRetStr[3] = "N - Normal Item";
    xRetStr[4] = "01";
    {
        TfrmSTK120 f;
        // The form lives on the stack here, so closing it must not delete it. The inner block
        // destroys it before the globals are restored.
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.show();
        f.Build_ItemStats();
        EXPECT_EQ(f.grdSalesStats->rowCount(), 24);
        EXPECT_NE(ana_Text(f.grdSalesStats, 0, 1), "0");
        EXPECT_NE(ana_Text(f.grdSalesSummary, 5, 1), "0") << "last year sold";
        EXPECT_EQ(f.grdGRV->RecordCount(), 12);
        EXPECT_EQ(f.grdIBTReceived->RecordCount(), 1);
        EXPECT_EQ(f.grdIBTSent->RecordCount(), 1);
        EXPECT_EQ(f.grdOrders->RecordCount(), 12);
        EXPECT_EQ(f.grdPromo->rowCount(), 2);
        EXPECT_TRUE(f.PageControl->isTabVisible(TfrmSTK120::pgRebates));
        EXPECT_EQ(f.grdRebates->RecordCount(), 2);
        EXPECT_EQ(f.grdAltSuppliers->rowCount(), 2);
        EXPECT_EQ(f.grdOEM->RecordCount(), 1);
        keepShot(&f, "STK120-demo");
    }
    xAP = savedAP;
    xAllowViewCost = saved[0];
    xAllowViewProfit = saved[1];
}

} // namespace
