// The stock item search and the linked-item choice offscreen against the
// small stock file: the start list, each search mode, the cut at 1000 rows,
// prices, costs and on-hand texts, and what Select hands back.
#include "StockFindTestSupport.h"
#include "SysGrid.h"
#include "forms/QOR010.h"
#include "forms/QOR012.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace qor;
using namespace stkfind;

namespace {

// With the variable unset nothing is drawn or written. The result of save() is not looked at, so a
// picture that cannot be written never fails a test.
void keepShot(QWidget* w, const QString& name)
{
    // Set CORVANE_SCREENSHOTS to keep the picture.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + ".png"));
}

// Each test gets its own TestEnv. SetUp adds to the shared stock file the rows that only the
// search needs, so the counts and row orders below depend on both sets of rows.
class StockSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        seed(env);
        // The second row, price code 2 at 99, is there to be ignored: a join without the price
        // code would show 99 or list the bolt twice.
        env.company->exec("INSERT INTO STKPrice (CO, Branch, StockCode, LinkCode, PriceCode, Excl, Incl) VALUES"
                          " ('01', '01', 'BOLT10', '', '1', 10, 11.5), ('01', '01', 'BOLT10', '', '2', 99, 99)");
        // The quantities are chosen to expose wrong sums. BOLT10 has 7 + 5 = 12 over two stores
        // and 1000 in branch 02 that must not count. PAINT has 40 + 12 = 52 over two link codes.
        env.company->exec("INSERT INTO STKBalance (CO, Branch, StockCode, LinkCode, WH, Onhand) VALUES"
                          " ('01', '01', 'BOLT10', '', 'A', 7), ('01', '01', 'BOLT10', '', 'B', 5),"
                          " ('01', '01', 'PAINT', 'PAINT-5L', 'A', 40), ('01', '01', 'PAINT', 'PAINT', 'A', 12),"
                          " ('01', '01', 'FUNC3', '', 'A', 4), ('01', '02', 'BOLT10', '', 'A', 1000)");
        env.company->exec("UPDATE STKMaster SET QtyDecimal = 2 WHERE LinkCode = 'PAINT-20L'");
        // Zero units would make the on-hand division fail, so FUNC3, with 4 on hand, covers that
        // case.
        env.company->exec("UPDATE STKMaster SET Units = 0 WHERE StockCode = 'FUNC3'");
        env.company->exec("UPDATE STKMaster SET LastCostExcl = 6.25 WHERE StockCode = 'BOLT10'");
        // OEM-999 belongs to branch 02, so a search that forgot the branch would find BOLT10 by
        // it.
        env.company->exec("INSERT INTO STKMstManufItems (CO, Branch, StockCode, LinkCode, OEMNumber) VALUES"
                          " ('01', '01', 'WASH01', '', 'OEM-123'), ('01', '02', 'BOLT10', '', 'OEM-999')");
    }
    // Reads one field from the grid's source rows in row order, so comparing the list checks the
    // order as well as the content.
    static QStringList column(const TfrmQOR010& f, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < f.grdItems->RecordCount(); ++r)
            out << f.grdItems->SourceText(r, field);
        return out;
    }
    // Returns the first row with this link code, or -1. An empty link matches several items, and
    // the first of them in description order is Bolt 10mm; other unlinked items have to be looked
    // up by stock code.
    static int rowOf(const TfrmQOR010& f, const QString& link)
    {
        for (int r = 0; r < f.grdItems->RecordCount(); ++r)
            if (f.grdItems->SourceText(r, "LinkCode") == link)
                return r;
        return -1;
    }
    int id(const QString& stock, const QString& link = QString()) { return recId(env, "01", "01", stock, link); }
    TestEnv env;
};

// The fields are set before show(), which builds the start list from them.
TEST_F(StockSearch, TheOpenersFieldsNarrowTheStartList)
{
    // Twelve items are seeded. The two of another branch or company, OLD01 with status X and the
    // parent PAINT drop out, which leaves these eight. Kits stay in.
    const QStringList everything{"Bolt 10mm",       "Built kit item", "Item coded like a barcode", "Nut 5mm",
                                 "Paint white 20L", "Paint white 5L", "Tool kit",                  "Washer flat"};
    struct Case {
        const char *start, *supplier, *type;
        QStringList descriptions;
    };
    // The text "61" is also in the parent's barcode 6100, yet only the packs with 6105 and 6120
    // come back, because parents are listed only when type P is asked for.
    const Case cases[] = {
        {"", "", "", everything},                       // no parents, no status X, this branch only
        {" ? ", "", "", everything},                    // "?" is no start text
        {"nut", "", "", {"Nut 5mm"}},                   // contained in code or description, any case
        {"61", "", "", {"Paint white 20L", "Paint white 5L"}},    // in the barcode
        {"", "SUP2", "", {"Item coded like a barcode", "Nut 5mm"}},
        {"", "", "P", {"Paint white"}},
        {"B_LT", "", "", {"Bolt 10mm"}},                // the user's "_" stays a wildcard
        {"O'B", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "/" + c.supplier + "/" + c.type);
        TfrmQOR010 f;
        f.xStartText = c.start;
        f.xSupplier = c.supplier;
        f.xSpecialStkType = c.type;
        f.show();
        EXPECT_EQ(column(f, "Description1"), c.descriptions);
        // Opening the search chooses nothing: the record number stays 0 until Select.
        EXPECT_EQ(f.xRecID, 0);
    }
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
}

// On hand is the balance of the whole stock code divided by the units of the pack, rounded to a
// whole number and then written with the item's decimals.
TEST_F(StockSearch, PricesCostsAndOnhand)
{
    TfrmQOR010 f;
    f.show();
    // The empty link finds the bolt only because it sorts first among the unlinked items; the
    // stock code check below guards that assumption.
    const int bolt = rowOf(f, ""), paint5 = rowOf(f, "PAINT-5L"), paint20 = rowOf(f, "PAINT-20L");
    ASSERT_GE(bolt, 0);
    EXPECT_EQ(f.grdItems->SourceText(bolt, "StockCode"), "BOLT10");
    EXPECT_DOUBLE_EQ(f.grdItems->Model()->SourceValue(bolt, "Excl").toDouble(), 10);   // price code 1 only
    EXPECT_DOUBLE_EQ(f.grdItems->Model()->SourceValue(bolt, "Incl").toDouble(), 11.5);
    EXPECT_EQ(f.grdItems->SourceText(bolt, "Onhand"), "12");                         // two stores, this branch
    // 40 + 12 = 52, and 52 / 5 = 10.4, which shows as 10.
    EXPECT_EQ(f.grdItems->SourceText(paint5, "Onhand"), "10");      // 52 of the stock code in packs of 5
    // 52 / 20 = 2.6 rounds to 3 first; QtyDecimal = 2 only adds the decimals. Formatting without
    // the rounding would give 2.60.
    EXPECT_EQ(f.grdItems->SourceText(paint20, "Onhand"), "3.00");   // 2.6 packs rounded, two decimals
    const int func3 = column(f, "StockCode").indexOf("FUNC3");
    EXPECT_EQ(f.grdItems->SourceText(func3, "Onhand"), "");         // 0 units: blank, no failure
    EXPECT_EQ(f.grdItems->SourceText(column(f, "StockCode").indexOf("NUT05"), "Onhand"), "");   // no balance
    // An item without a price row is still listed and its price reads as 0, so the price must not
    // decide whether a row appears.
    EXPECT_DOUBLE_EQ(f.grdItems->Model()->SourceValue(column(f, "StockCode").indexOf("NUT05"), "Excl").toDouble(),
                     0);
    // Costs stay hidden unless the opener sets xShowCosts to "Y" before the form is shown, as the
    // second form does.
    for (const char* cost : {"LastCostExcl", "LastCostIncl", "AvgCostExcl", "AvgCostIncl"})
        EXPECT_FALSE(f.grdItems->ColumnVisible(f.grdItems->ColumnIndex(cost))) << cost;

    TfrmQOR010 g;
    g.xShowCosts = "Y";
    g.show();
    EXPECT_TRUE(g.grdItems->ColumnVisible(g.grdItems->ColumnIndex("LastCostExcl")));
    EXPECT_DOUBLE_EQ(g.grdItems->Model()->SourceValue(rowOf(g, ""), "LastCostExcl").toDouble(), 6.25);
    // Choosing a mode opens the search panel, so the picture includes it.
    g.SetMode("Generic Desc.");
    keepShot(&g, "QOR010");
}

// Two results without matches differ: an item search that finds none empties the grid, while an
// OEM number without a match leaves the rows as they were.
TEST_F(StockSearch, SearchModes)
{
    struct Case {
        const char *mode, *text;
        QStringList descriptions;   // empty list with changed false: the grid as it was
        bool changed;
    };
    const QStringList start{"Bolt 10mm",       "Built kit item", "Item coded like a barcode", "Nut 5mm",
                            "Paint white 20L", "Paint white 5L", "Tool kit",                  "Washer flat"};
    // A "+" turns even the Description mode into a match on words anywhere and in any order:
    // "5L+WHITE" finds Paint white 5L, although "WHITE" alone finds nothing there.
    const Case cases[] = {
        {"Description", "PAINT", {"Paint white 20L", "Paint white 5L"}, true},   // starts with
        {"Description", "WHITE", {}, true},                                      // ... only
        {"Generic Desc.", "white", {"Paint white 20L", "Paint white 5L"}, true}, // anywhere
        {"Generic Desc.", "paint+20", {"Paint white 20L"}, true},                // every word
        {"Description", "5L+WHITE", {"Paint white 5L"}, true},
        {"Stock Code", "20L", {"Paint white 20L"}, true},                        // stock or link code
        {"Barcode", "612", {"Paint white 20L"}, true},
        {"Suppliers Code", "SB", {"Bolt 10mm"}, true},
        {"OEM Number", "OEM-1", {"Washer flat"}, true},                          // starts with, this branch
        {"OEM Number", "OEM-9", start, false},                                   // none: grid unchanged
        {"Department.", "ANY", start, false},                                    // builds no condition
        {"Generic Desc.", "   ", start, false},                                  // blank: only hides the panel
        {"Generic Desc.", "100%", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ": " + c.text);
        // A new form for each case keeps the grid of one search from standing in for the result of
        // the next.
        TfrmQOR010 f;
        f.show();
        f.SetMode(c.mode);
        EXPECT_TRUE(f.pnlSearch->isVisibleTo(&f));
        // The hint belongs to the two description modes. "Department." does not contain "Desc", so
        // it counts as a mode without the hint.
        EXPECT_EQ(f.lblHint->isVisibleTo(&f), QString(c.mode).contains("Desc"));
        f.edSearchText->setText(c.text);
        f.Search();
        // The panel closes after each search, also when the text was blank or nothing was found.
        EXPECT_FALSE(f.pnlSearch->isVisibleTo(&f));
        EXPECT_EQ(column(f, "Description1"), c.changed ? c.descriptions : start);
    }
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
}

// BOLT10 is not among the two paint rows, so the second search could not find it if it only
// filtered the result of the first.
TEST_F(StockSearch, SearchesStartAgainFromTheWholeList)
{
    TfrmQOR010 f;
    f.show();
    f.SetMode("Generic Desc.");
    f.edSearchText->setText("paint");
    f.Search();
    ASSERT_EQ(f.grdItems->RecordCount(), 2);
    f.SetMode("Suppliers Code");
    f.edSearchText->setText("SB");
    f.Search();
    EXPECT_EQ(column(f, "StockCode"), QStringList{"BOLT10"});
    f.BuildGrid();   // Restore Grid
    EXPECT_EQ(f.grdItems->RecordCount(), 8);
}

// The number is padded to four digits so that text order equals number order. Bolt 10mm and Built
// kit item sort before the bulk rows, so row 999, the thousandth, is bulk item 998.
TEST_F(StockSearch, MoreThanAThousandItemsAreCutInDescriptionOrder)
{
    env.company->exec("INSERT INTO STKMaster (CO, Branch, StockType, StockCode, LinkCode, Description1, Status,"
                      " Units) SELECT '01', '01', 'N', 'BULK' || g, '', 'Bulk ' || lpad(g::text, 4, '0'), 'A', 1"
                      " FROM generate_series(1, 1200) g");
    TfrmQOR010 f;
    f.show();
    ASSERT_EQ(f.grdItems->RecordCount(), 1000);
    EXPECT_EQ(f.grdItems->SourceText(0, "Description1"), "Bolt 10mm");
    EXPECT_EQ(f.grdItems->SourceText(999, "Description1"), "Bulk 0998");   // after two others
    // None of these hundred items is in the grid at this point, so finding them proves that a
    // search reads the table again and does not filter the rows already loaded.
    f.SetMode("Description");
    f.edSearchText->setText("BULK 11");
    f.Search();
    EXPECT_EQ(f.grdItems->RecordCount(), 100);   // 1100 to 1199, beyond the first cut
}

// Select closes the form as accepted even without a row, so a caller has to test xRecID for 0 and
// cannot rely on the dialog result.
TEST_F(StockSearch, SelectHandsBackTheItem)
{
    {
        TfrmQOR010 f;
        f.show();
        ASSERT_TRUE(f.grdItems->SetCurrentSourceRow(rowOf(f, "PAINT-5L")));
        f.Select();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.xRecID, id("PAINT", "PAINT-5L"));
        EXPECT_EQ((QStringList{f.xStockCode, f.xLinkCode, f.xStockType, f.xDescription1}),
                  (QStringList{"PAINT", "PAINT-5L", "C", "Paint white 5L"}));
        EXPECT_EQ(f.xUnits, 5);
    }
    {
        // an empty grid answers 0 and blank codes
        TfrmQOR010 f;
        f.xStartText = "NO SUCH THING";
        f.show();
        // Set after show() so that only Select can clear it; otherwise an old code could be
        // returned together with record 0.
        f.xStockCode = "stale";
        f.Select();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.xRecID, 0);
        EXPECT_EQ(f.xStockCode, "");
    }
}

// A parent is not handed back itself. Select asks QOR012 for one of its packs, and the answer 0
// leaves the search open for another try.
TEST_F(StockSearch, AParentOpensTheLinkedChoice)
{
    TfrmQOR010 f;
    f.xSpecialStkType = "P";
    f.show();
    ASSERT_EQ(f.grdItems->RecordCount(), 1);
    {
        // The host takes over the dialogs for this block and puts the previous one back at its
        // end. With no picks queued it answers 0.
        LinkedChoiceHost host;   // left without a choice: the search stays open
        f.Select();
        ASSERT_EQ(host.count("QOR012"), 1);
        EXPECT_EQ(host.shown[0].field("xStockCode"), "PAINT");
        EXPECT_TRUE(f.isVisible());
    }
    LinkedChoiceHost host;
    host.picks = {id("PAINT", "PAINT-20L")};
    // The same form is used again, which shows that the abandoned choice left it ready for a
    // second Select.
    f.Select();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Record, link code and stock type now come from the chosen pack and no longer from the
    // focused parent row.
    EXPECT_EQ(f.xRecID, id("PAINT", "PAINT-20L"));
    EXPECT_EQ(f.xLinkCode, "PAINT-20L");
    EXPECT_EQ(f.xStockType, "C");
    EXPECT_EQ(f.xUnits, 1);   // the parent's
}

TEST_F(StockSearch, LinkedChoiceListsThePacks)
{
    TfrmQOR012 f;
    f.xStockCode = "PAINT";
    f.xDescription1 = "Paint white";
    // FormShow is called directly, so the list is filled without the window being shown.
    f.FormShow();
    EXPECT_EQ(f.edStockCode->text(), "PAINT");
    ASSERT_EQ(f.grdItems->RecordCount(), 2);   // no parent, largest pack first
    EXPECT_EQ(f.grdItems->SourceText(0, "LinkCode"), "PAINT-20L");
    // Source row 1 is the smaller pack, so the answer must come from the current row and not from
    // the first one.
    f.grdItems->SetCurrentSourceRow(1);
    f.SelectItem();
    EXPECT_EQ(f.xReturnRecID, id("PAINT", "PAINT-5L"));
    EXPECT_EQ(f.xReturnCode, "PAINT-5L");
    EXPECT_EQ(f.xReturnUnits, 5);
    // Exit after a selection takes it back: record 0, no code and units 1, so a caller never sees
    // a half-cancelled choice.
    f.Exit();
    EXPECT_EQ(f.xReturnRecID, 0);
    EXPECT_EQ(f.xReturnUnits, 1);
    EXPECT_EQ(f.xReturnCode, "");

    TfrmQOR012 none;
    none.xStockCode = "BOLT10";
    none.FormShow();
    ASSERT_EQ(none.grdItems->RecordCount(), 1);   // an item without packs lists itself
    TfrmQOR012 empty;
    empty.xStockCode = "NOTHING";
    empty.FormShow();
    // With no row to take, SelectItem must leave the record number at 0, which callers read as no
    // choice.
    empty.SelectItem();
    EXPECT_EQ(empty.xReturnRecID, 0);
}

} // namespace
