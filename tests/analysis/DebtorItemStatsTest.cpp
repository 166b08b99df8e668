// The debtor and item sales statistics chain offscreen: the grouped read of
// an item's lines opened for one day, returns negated on yellow, the footer
// sums, the rights that hide profit, the criteria checks, the item sales
// summary of a debtor and day with its report, and one line in full with
// its masks.
#include "DataQuery.h"
#include "REP000.h"
#include "RepSys.h"
#include "SysAnaScreens.h"
#include "SysDocScreens.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysReport.h"
#include "SysReportEngine.h"
#include "SysSTKFindItem.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/POS022.h"
#include "forms/STK124.h"
#include "forms/STK124A.h"
#include "forms/STK124B.h"
#include "PdfText.h"

#include <QDateEdit>
#include <QLabel>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// The result of save() is not checked, so a picture that cannot be written does not fail a test.
void keepShot(QWidget* w, const QString& name)
{
    // Set CORVANE_SCREENSHOTS to keep the picture.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + ".png"));
}

// Quantities and amounts are positive for returns too; the sign is the screen's work. The price
// includes VAT, profit is for the whole line and rebate is per unit: A1 sells 5 at a rebate of 1,
// and the screen shows 5.00.
struct Line {
    const char *branch, *txTp, *docNo, *account, *date, *stock;
    double qty, price, profit, rebate;
};

class DebtorItemStats : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pinned date is what the To field shows when a screen opens without inputs, so the
        // test of the defaults can expect a fixed day.
        env.common->pinBusinessDate("2024/05/17");
        testSetSession({.co = "01", .branch = "01", .user = "DEMO", .computer = "STK-PC", .shSTK = "01",
                        .shCRD = "01", .shDEB = "01"});
        // The two rights are globals that outlive a test. They are kept here and put back in
        // TearDown, because several tests switch them to "N".
        saved = {xAllowViewCost, xAllowViewProfit};
        xAllowViewCost = "Y";
        xAllowViewProfit = "Y";
        // Screens take their inputs from these shared slots, so a value left by an earlier test
        // would be read as an input of the next screen.
        for (QString& s : xRetStr)
            s.clear();
        xRetBool[1] = false;
        // Five lines belong to BOLT10 in branch 01 on 2024/05/10. S1 and S2 share type, account
        // and price and so become one row, which leaves four rows for that day. The last four
        // lines each differ in one respect that must keep them out.
        const Line lines[] = {
            {"01", "POSCSH", "S1", "CASH01", "2024/05/10", "BOLT10", 1, 11.5, 3, 0.5},
            {"01", "POSCSH", "S2", "CASH01", "2024/05/10", "BOLT10", 2, 11.5, 6, 0.5},
            {"01", "POSCSH", "S3", "CASH01", "2024/05/10", "BOLT10", 1, 12, 3.5, 0},
            {"01", "POSCSR", "R1", "CASH01", "2024/05/10", "BOLT10", 2, 10, 4, 0},
            {"01", "POSASL", "A1", "ACC001", "2024/05/10", "BOLT10", 5, 11.5, 15, 1},
            {"01", "POSCSH", "S4", "CASH01", "2024/05/11", "BOLT10", 1, 11.5, 3, 0},   // another day
            {"01", "POSCSH", "S5", "CASH01", "2024/05/10", "NUT05", 9, 1, 1, 0},       // another item
            {"01", "POSQTE", "Q1", "CASH01", "2024/05/10", "BOLT10", 7, 11.5, 1, 0},   // a quote
            {"02", "POSCSH", "S6", "CASH01", "2024/05/10", "BOLT10", 3, 11.5, 1, 0},   // another branch
        };
        QStringList sql;
        int lineNo = 0;
        for (const Line& l : lines) {
            const double total = l.qty * l.price;
            // The total already includes 15% VAT, so the VAT share is 15 / 115 of it: 57.50 holds
            // 7.50 and leaves 50.00 excluding VAT.
            const double vat = total * 15 / 115;
            sql << QString("INSERT INTO DOCDetails (CO, Branch, SourceBranch, Account, TxTp, DocNo, TranDate, LineNo,"
                           " StockCode, LinkCode, Description1, Quantity, LinkQty, PriceIncl, LineTotalIncl, LineVAT,"
                           " LineTotalExcl, Profit, RebAmnt, CostExcl, ManProfit, ManVAT, AvgCostIncl) VALUES ('01',"
                           " '%1', '%1', '%2', '%3', '%4', '%5', %6, '%7', '', '%8', %9, %9, %10, %11, %12, %13, %14,"
                           " %15, 4.25, 2.5, 1.75, 5.5)")
                       .arg(QString(l.branch), QString(l.account), QString(l.txTp), QString(l.docNo), QString(l.date))
                       .arg(++lineNo)
                       .arg(QString(l.stock), QString(QString(l.stock) == "BOLT10" ? "Bolt 10mm" : "Nut 5mm"))
                       .arg(l.qty)
                       .arg(l.price)
                       .arg(total)
                       .arg(vat, 0, 'f', 2)
                       .arg(total - vat, 0, 'f', 2)
                       .arg(l.profit)
                       .arg(l.rebate);
            // One header per line is enough because no two lines share a document. That is also
            // why lineRecId() can find a line by its document number alone.
            sql << QString("INSERT INTO DOCHeader (CO, Branch, SourceBranch, Account, Name, TxTp, DocNo, TranDate)"
                           " VALUES ('01', '%1', '%1', '%2', '%3', '%4', '%5', '%6')")
                       .arg(QString(l.branch), QString(l.account),
                            QString(QString(l.account) == "ACC001" ? "Anvil Hardware" : "Cash Customer"),
                            QString(l.txTp), QString(l.docNo), QString(l.date));
        }
        sql << "INSERT INTO DEBMaster (CO, Branch, Account, Name, Status) VALUES"
               " ('01', '01', 'ACC001', 'Anvil Hardware', 'O'), ('01', '01', 'CASH01', 'Cash Customer', 'O')"
            << "INSERT INTO STKMaster (CO, Branch, StockType, StockCode, LinkCode, Description1, Barcode, Status,"
               " Units) VALUES ('01', '01', 'N', 'BOLT10', '', 'Bolt 10mm', '6001', 'A', 1)";
        env.company->exec(sql.join(";\n"));
    }
    void TearDown() override
    {
        xAllowViewCost = saved[0];
        xAllowViewProfit = saved[1];
        for (QString& s : xRetStr)
            s.clear();
        xRetBool[1] = false;
    }
    // The statistics screen as the item statistics open it for a day.
    static void openForDay(TfrmSTK124& f, const QString& day)
    {
        // The slots must be filled before show(), since the screen takes them when it opens. The
        // order is item code, description, from date and to date, and the flag in xRetBool[1] says
        // that inputs are waiting.
        xRetStr[1] = "BOLT10";
        xRetStr[2] = "Bolt 10mm";
        xRetStr[3] = day;
        xRetStr[4] = day;
        xRetBool[1] = true;
        f.show();
    }
    // Gives one text per record, with the cells as the grid displays them, so the expectations
    // cover number formats as well as values. It goes by records, not by model rows, and so leaves
    // out group rows and group footers.
    static QStringList rows(const TSysGrid* g, const QStringList& fields)
    {
        QStringList out;
        for (int r = 0; r < g->RecordCount(); ++r) {
            QStringList cells;
            for (const QString& f : fields)
                cells << g->Model()->DisplayText(r, g->ColumnIndex(f));
            out << cells.join('|');
        }
        return out;
    }
    static int lineRecId(TestEnv& env, const QString& docNo)
    {
        // count() serves here to fetch a single integer, the record's id, and not a number of
        // rows.
        return env.company->count("SELECT RecID FROM DOCDetails WHERE DocNo = '" + docNo + "'");
    }
    TestEnv env;
    QStringList saved;
};

TEST_F(DebtorItemStats, ADayFromTheItemStatisticsIsReadAtOnce)
{
    TfrmSTK124 f;
    openForDay(f, "2024/05/10");
    EXPECT_EQ(f.edFromDate->text(), "2024/05/10");
    EXPECT_EQ(f.edToDate->text(), "2024/05/10");
    EXPECT_EQ(f.edDescription1->text(), "Bolt 10mm");
    EXPECT_TRUE(xRetStr[1].isEmpty() && !xRetBool[1]) << "the screen takes its inputs and clears the slots";
    // two prices on one day give two rows; one price one row with two documents
    EXPECT_EQ(rows(f.cxGrid1, {"TranDate", "TxTp", "Account", "Name", "NumDocs", "Quantity", "PriceIncl",
                               "LineTotalIncl", "Profit", "RebAmnt", "NetProfit"}),
              (QStringList{"2024/05/10|POSASL|ACC001|Anvil Hardware|1|5.00|11.50|57.50|15.00|5.00|20.00",
                           "2024/05/10|POSCSH|CASH01|Cash Customer|2|3.00|11.50|34.50|9.00|1.50|10.50",
                           "2024/05/10|POSCSH|CASH01|Cash Customer|1|1.00|12.00|12.00|3.50|0.00|3.50",
                           "2024/05/10|POSCSR|CASH01|Cash Customer|1|-2.00|10.00|-20.00|-4.00|0.00|-4.00"}));
    // Only the last row is a return. Its quantity, total and profit were negated for display,
    // while its price stayed at 10.00.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(f.IsReturnRow(r), r == 3) << r;
    // the grid's footer: the count under the name, the sums under their columns
    const auto footer = [&f](const QString& field) { return f.cxGrid1->Footer()->Text(f.cxGrid1->ColumnIndex(field)); };
    EXPECT_TRUE(f.cxGrid1->Footer()->isVisibleTo(f.cxGrid1));
    const QStringList fields = {"Name", "NumDocs", "Quantity", "PriceIncl", "LineTotalIncl", "Profit", "LinkQty",
                                "RebAmnt", "NetProfit"};
    QStringList texts;
    for (const QString& field : fields)
        texts << footer(field);
    // The returns are taken off in the sums: 5 + 3 + 1 - 2 = 7 units and 57.50 + 34.50 + 12 - 20 =
    // 84.00. The count is of grid rows, the return included, and not of the five documents.
    // NumDocs and PriceIncl have no sum.
    EXPECT_EQ(texts, (QStringList{"Number of Sales : 4", "", "7", "", "84.00", "23.50", "7", "6.50", "30.00"}));

    // grouped by account: each group row carries its quantities, each group
    // footer its profits, and the grid's footer stays as it was
    f.cxGrid1->GroupBy(f.cxGrid1->ColumnIndex("Account"));
    const TSysGridModel* m = f.cxGrid1->Model();
    QStringList groupRows, groupFooters;
    // With grouping on, the model's rows also hold the group rows and group footers, so the loop
    // runs to rowCount() and not to RecordCount().
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->IsGroupRow(r))
            groupRows << m->GroupText(r);
        if (m->IsGroupFooter(r)) {
            QStringList cells;
            for (const QString& field : fields)
                cells << m->index(r, f.cxGrid1->ColumnIndex(field)).data().toString();
            groupFooters << cells.join('|');
        }
    }
    EXPECT_EQ(groupRows, (QStringList{"Account : ACC001 (1)    Quantity : 5    Unit Qty : 5",
                                      "Account : CASH01 (3)    Quantity : 2    Unit Qty : 2"}));
    // For CASH01 the profit is 9 + 3.50 - 4 = 8.50, and with the rebate of 1.50 the net profit is
    // 10.00. The quantities stay empty here because the group row above already carries them.
    EXPECT_EQ(groupFooters, (QStringList{"|||||15.00||5.00|20.00", "|||||8.50||1.50|10.00"}));
    EXPECT_EQ(footer("Name"), "Number of Sales : 4");
    EXPECT_EQ(footer("Profit"), "23.50");
    keepShot(&f, "STK124-grouped");
    // Without this the group rows would shift the model's rows, and index 3 below would no longer
    // be the return.
    f.cxGrid1->Ungroup(f.cxGrid1->ColumnIndex("Account"));

    // the return row is painted yellow
    f.resize(1400, 600);
    const QImage shot = f.cxGrid1->View()->viewport()->grab().toImage();
    // visualRect() answers in viewport coordinates, which is why the picture is taken of the
    // viewport and not of the whole grid. The pixel lies two in from the cell's corner, to miss
    // its border and text.
    const QRect cell = f.cxGrid1->View()->visualRect(f.cxGrid1->Model()->index(3, f.cxGrid1->ColumnIndex("NumDocs")));
    EXPECT_EQ(QColor(shot.pixel(cell.left() + 2, cell.top() + 2)), QColor(Qt::yellow));
    keepShot(&f, "STK124");

    // a blank account lists every debtor; an account narrows the list
    f.edAccount->setText("ACC001");
    f.AccountExit();
    EXPECT_EQ(f.edName->text(), "Anvil Hardware");
    EXPECT_EQ(f.cxGrid1->RecordCount(), 1);
    // An unknown account empties the name but leaves the list alone, so the one row still shown is
    // that of ACC001.
    f.edAccount->setText("NOSUCH");
    f.AccountExit();
    EXPECT_EQ(xStatusText[1], "Debtor Account Entered is INVALID");
    EXPECT_EQ(f.edName->text(), "");
    EXPECT_EQ(f.cxGrid1->RecordCount(), 1) << "no read for an invalid account";
}

TEST_F(DebtorItemStats, CriteriaChecksAndDefaults)
{
    TfrmSTK124 f;
    f.show();   // nothing handed over: no read, the default range
    EXPECT_EQ(f.cxGrid1->RecordCount(), 0);
    // The From default is the first day of the month that lay 30 days back, counted from the
    // machine's clock: on 17 May that is 17 April, so 1 April. The To default follows the pinned
    // business date instead.
    const QDate monthAgo = QDate::currentDate().addDays(-30);
    EXPECT_EQ(f.edFromDate->date(), QDate(monthAgo.year(), monthAgo.month(), 1));
    EXPECT_EQ(f.edToDate->text(), "2024/05/17");

    // reversed dates: a message and no read
    f.edStockCode->setText("BOLT10");
    f.edFromDate->setDate(QDate(2024, 5, 11));
    f.edToDate->setDate(QDate(2024, 5, 10));
    f.BuildGrid();
    EXPECT_EQ(xStatusText[1], "|Date to| cannot be less than |Date from|");
    EXPECT_EQ(f.cxGrid1->RecordCount(), 0);

    // a barcode is validated by the find and reads its item's lines
    f.edStockCode->setText("6001");
    // The range has to be put right before StockCodeEnter(), because a valid item is read at once
    // and the reversed dates above would stop that read.
    f.edFromDate->setDate(QDate(2024, 5, 1));
    f.edToDate->setDate(QDate(2024, 5, 31));
    f.StockCodeEnter();
    EXPECT_GT(f.sItemRecID, 0);
    EXPECT_EQ(f.edStockCode->text(), "BOLT10");
    // S4 has the same type, account and price as S1 and S2, but the date is part of the grouping,
    // so it gets its own row: 4 + 1 = 5.
    EXPECT_EQ(f.cxGrid1->RecordCount(), 5);   // the second day adds a row
    EXPECT_TRUE(sfiAllowKits);
    EXPECT_FALSE(sfiAllowStatusX);
    EXPECT_TRUE(sfiChooseLinked);

    // an unknown code opens the item search; leaving it stops
    TfrmSTK124 g;
    g.show();
    g.edStockCode->setText("UNKNOWN");
    g.StockCodeEnter();
    EXPECT_EQ(env.dialogs.count("QOR010"), 1);
    // A record id of 0 means that no item is chosen, and with none there is nothing to read.
    EXPECT_EQ(g.sItemRecID, 0);
    EXPECT_EQ(g.cxGrid1->RecordCount(), 0);

    // a user without the profit right sees no profit columns or sums
    xAllowViewProfit = "N";
    // A new screen is opened after the right is withdrawn. The sales total stays visible and
    // unchanged, as only the profit figures are withheld.
    TfrmSTK124 h;
    openForDay(h, "2024/05/10");
    for (const char* field : {"Profit", "RebAmnt", "NetProfit"})
        EXPECT_FALSE(h.cxGrid1->ColumnVisible(h.cxGrid1->ColumnIndex(field))) << field;
    EXPECT_EQ(h.cxGrid1->Footer()->Text(h.cxGrid1->ColumnIndex("LineTotalIncl")), "84.00");
}

TEST_F(DebtorItemStats, TheDebtorSalesOfTheItemStatisticsOpenTheScreen)
{
    // The screens have to be registered before DebtorSales() can open one by way of the screen
    // registry.
    ana_RegisterScreens();
    QMdiArea area;
    area.resize(1600, 900);
    area.show();
    smdi_SetArea(&area);
    // This screen reads the same slots in another order than the debtor statistics: the date comes
    // first, then the branch.
    xRetStr[1] = "2024/05/10";
    xRetStr[2] = "01";
    xRetStr[3] = "Alpha";
    auto* item = new TfrmPOS022;
    item->show();
    // The timer is stopped and Extract() called directly, so the rows are there now and the test
    // does not depend on when the timer fires.
    item->Timer1->stop();
    item->Extract();
    ASSERT_GT(item->cxGrid1->RecordCount(), 0);
    // The cursor must stand on a cash sale of BOLT10, since DebtorSales() works from the current
    // row. If several rows match, the last one is taken.
    for (int r = 0; r < item->cxGrid1->RecordCount(); ++r)
        if (item->cxGrid1->SourceText(r, "StockCode") == "BOLT10" && item->cxGrid1->SourceText(r, "TxTp") == "POSCSH")
            item->cxGrid1->SetCurrentSourceRow(r);
    item->DebtorSales();
    TfrmSTK124* stats = nullptr;
    // DebtorSales() hands nothing back, so the new screen is looked up among the open ones by its
    // type.
    for (TQorScreen* s : smdi_Screens())
        if (auto* w = qobject_cast<TfrmSTK124*>(s))
            stats = w;
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->edStockCode->text(), "BOLT10");
    EXPECT_EQ(stats->edFromDate->text(), "2024/05/10");
    // The statistics cover the item's whole day: the account sale and the return are listed too,
    // although the cursor was on a cash sale.
    EXPECT_EQ(stats->cxGrid1->RecordCount(), 4);
    smdi_CloseAllForms();
    // The area is a local of this test, so the global pointer to it is cleared before it goes out
    // of scope, and after the screens in it were closed.
    smdi_SetArea(nullptr);
    delete item;
}

TEST_F(DebtorItemStats, ARowOpensTheSummaryOfItsDebtorAndDay)
{
    TfrmSTK124 f;
    openForDay(f, "2024/05/10");
    // Row 1 is the cash sale at 11.50, which stands for two documents. The dialog is therefore
    // asked for by account, day and item and not by a document number.
    f.cxGrid1->SetCurrentSourceRow(1);
    f.ShowItemSummary();
    ASSERT_EQ(env.dialogs.count("STK124A"), 1);
    const TDialogRequest& r = env.dialogs.last();
    EXPECT_EQ((QStringList{r.field("xAccount"), r.field("xName"), r.field("xTranDate"), r.field("xBranch"),
                           r.field("xStockCode"), r.field("xDesc")}),
              (QStringList{"CASH01", "Cash Customer", "2024/05/10", "01", "BOLT10", "Bolt 10mm"}));
}

// The summary gets its inputs through its own x fields and not through the shared slots. They have
// to be set before show(), which reads the lines.
class ItemSummary : public DebtorItemStats {
protected:
    void open(TfrmSTK124A& f)
    {
        f.xAccount = "CASH01";
        f.xName = "Cash Customer";
        f.xStockCode = "BOLT10";
        f.xDesc = "Bolt 10mm";
        f.xTranDate = "2024/05/10";
        f.show();
    }
};

TEST_F(ItemSummary, TheLinesOfTheDebtorsDay)
{
    TfrmSTK124A f;
    open(f);
    EXPECT_EQ(rows(f.cxGrid1, {"TxTpName", "DocNo", "Quantity", "LineTotalIncl", "Profit"}),
              (QStringList{"Cash Return|R1|2.00|20.00|4.00", "Cash Sale|S1|1.00|11.50|3.00",
                           "Cash Sale|S2|2.00|23.00|6.00", "Cash Sale|S3|1.00|12.00|3.50"}));
    // Unlike the debtor statistics, this list shows a return with its stored positive amounts, so
    // IsReturnRow() is what sets the row apart.
    EXPECT_TRUE(f.IsReturnRow(0));
    EXPECT_FALSE(f.IsReturnRow(1));
    keepShot(&f, "STK124A");

    // the line details re-read the grid and keep the cursor on the line
    f.cxGrid1->SetCurrentSourceRow(2);
    f.ShowLineDetails();
    ASSERT_EQ(env.dialogs.count("STK124B"), 1);
    EXPECT_EQ(env.dialogs.last().field("xRecID").toInt(), lineRecId(env, "S2"));
    EXPECT_EQ(f.cxGrid1->CurrentSourceRow(), 2);

    xAllowViewProfit = "N";
    TfrmSTK124A g;
    g.xAccount = "ACC001";
    g.xStockCode = "BOLT10";
    g.xTranDate = "2024/05/10";
    g.show();
    EXPECT_EQ(rows(g.cxGrid1, {"TxTpName", "DocNo"}), QStringList{"Acc.Sale|A1"});
    EXPECT_FALSE(g.cxGrid1->ColumnVisible(g.cxGrid1->ColumnIndex("Profit")));
}

TEST_F(ItemSummary, TheReportPrintsTheLinesAndItsCriteria)
{
    rep_RegisterBuiltins();
    RepSys_Register();
    QTemporaryDir exe;
    // The paths, the open function and the viewer hook are globals. They are changed for this test
    // and put back at its end, since the temporary folder and the captured locals are gone by
    // then.
    const QString savedExe = xEXEPath, savedReports = xReportPath;
    xEXEPath = exe.path() + "/";
    xReportPath = exe.path() + "/reports/";
    xSPID = QString::number(env.qData.Corvane.BackendPid());
    QStringList opened;
    const auto savedOpen = rep_OpenFile;
    // The finished PDF's path is only noted instead of the file being opened. The hook on the next
    // line prints as soon as the viewer comes up, so nothing waits for a user.
    rep_OpenFile = [&](const QString& path) { opened << path; };
    rep_ViewerHook = [](TfrmREP000& v) { v.PrintToPDF(); };
    const QString table = sg_TempTableName("STK316R");
    auto tableExists = [&] {
        TQuery q("qryExists", &env.qData.Corvane);
        // to_regclass() gives NULL for a name it cannot find instead of raising an error, so the
        // question can be asked after the table was dropped.
        q.SQL = QStringList{"SELECT to_regclass($1) IS NOT NULL AS Found"};
        q.Params = {table};
        q.Open();
        return q.FieldByName("Found").AsBoolean();
    };

    TfrmSTK124A f;
    open(f);
    // Answering NO first shows that the question is put and that refusing it produces no file. The
    // count of one file after YES relies on this.
    env.dialogs.answers = {"NO"};
    f.PrintPreview();
    EXPECT_EQ(env.dialogs.count("PRINT"), 1);
    EXPECT_TRUE(opened.isEmpty());

    env.dialogs.answers = {"YES"};
    f.PrintPreview();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_FALSE(tableExists()) << "the work table is dropped after the report";
    // The copy has to be made during the test, because the temporary folder is deleted with its
    // contents when exe goes out of scope.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        QFile::copy(opened[0], QDir(dir).filePath("STK316.pdf"));
    const QString text = tst_PdfText(opened[0]);
    EXPECT_TRUE(text.contains("Item Sales Summary by Debtor"));
    EXPECT_TRUE(text.contains("BOLT10 / Bolt 10mm")) << text.toStdString();
    EXPECT_TRUE(text.contains("CASH01 - Cash Customer"));
    EXPECT_TRUE(text.contains("2024/05/10"));
    for (const char* doc : {"R1", "S1", "S2", "S3"})
        EXPECT_TRUE(text.contains(doc)) << doc;
    EXPECT_LT(text.indexOf("R1"), text.indexOf("S3"));
    // The return adds to this total and is not taken off it; a net total would be 46.50 - 20 =
    // 26.50.
    EXPECT_TRUE(text.contains("66.50")) << "the total as stored: 20 + 11.50 + 23 + 12";

    // a work table that cannot be filled shows its error and prints nothing
    env.company->exec("ALTER TABLE DOCDetails RENAME COLUMN LineVAT TO LineVATGone");
    env.dialogs.answers = {"YES"};
    f.PrintPreview();
    // The count stays at the one file of the successful run, so the failed run opened nothing. The
    // work table must be gone after a failure as well.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(env.dialogs.last().Kind, "ERROR");
    EXPECT_FALSE(tableExists());

    rep_ViewerHook = nullptr;
    rep_OpenFile = savedOpen;
    xEXEPath = savedExe;
    xReportPath = savedReports;
    sr_ClearReportParams();
}

TEST_F(DebtorItemStats, OneLineInFullWithItsMasks)
{
    {
        TfrmSTK124B f;
        // The record id must be set before show(), which loads the line.
        f.xRecID = lineRecId(env, "S2");
        f.show();
        EXPECT_EQ(f.Field("Account")->text(), "CASH01");
        EXPECT_EQ(f.Field("name")->text(), "Cash Customer");
        EXPECT_EQ(f.Field("DOCNO")->text(), "S2");
        EXPECT_EQ(f.Field("LINENO")->text(), "2");
        EXPECT_EQ(f.Field("LINETOTALINCL")->text(), "23.00");
        EXPECT_EQ(f.Field("COSTEXCL")->text(), "4.25");
        EXPECT_EQ(f.Field("PROFIT")->text(), "6.00");
        EXPECT_TRUE(f.MaskedLabels().isEmpty());
        keepShot(&f, "STK124B");
    }
    struct Case {
        const char *cost, *profit;
        int masked;
    };
    // Six labels depend on the cost right and five on the profit right. No label belongs to both,
    // so without either right 6 + 5 = 11 are masked.
    for (const Case c : {Case{"N", "Y", 6}, Case{"Y", "N", 5}, Case{"N", "N", 11}}) {
        SCOPED_TRACE(std::string(c.cost) + c.profit);
        xAllowViewCost = c.cost;
        xAllowViewProfit = c.profit;
        // Clearing the status text makes each pass prove that its own screen wrote the message,
        // and not the pass before it.
        xStatusText[1].clear();
        TfrmSTK124B f;
        f.xRecID = lineRecId(env, "S2");
        f.show();
        EXPECT_EQ(f.MaskedLabels().size(), c.masked);
        for (const char* column : {"COSTEXCL", "AVGCOSTINCL", "PROFIT", "MANPROFIT", "REBAVGAMNT"}) {
            // For the five columns checked, COST in the name marks those under the cost right; the
            // others, REBAVGAMNT among them, fall under the profit right. The comparison also
            // fails if a field is masked although its right is there.
            const bool costField = QString(column).contains("COST");
            const bool hidden = costField ? QString(c.cost) == "N" : QString(c.profit) == "N";
            EXPECT_EQ(f.Field(column)->text() == "***.**", hidden) << column;
        }
        EXPECT_EQ(f.Field("MANVAT")->text(), "1.75") << "MAN VAT stays visible";
        EXPECT_EQ(xStatusText[1], "User NOT Allowed to view Item Costs AND/OR Profits");
    }
    // no such line: empty fields, the masks still apply
    TfrmSTK124B none;
    // Both rights are still "N" from the last pass of the loop, which is why the cost field shows
    // its mask here although no line was found.
    none.xRecID = 999999;
    none.show();
    EXPECT_EQ(none.Field("DOCNO")->text(), "");
    EXPECT_EQ(none.Field("COSTINCL")->text(), "***.**");
}

} // namespace
