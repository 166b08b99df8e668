// Filter criteria, sorting, grouping and filtering of the grid, and the
// "Data Grid Filters" screen with its saved filters.
#include "GridTestSupport.h"
#include "SysGridTools.h"
#include "SysStatusBar.h"
#include "forms/QOR150.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace qor;
using namespace gridtest;

namespace {

// ------------------------------------------------------------------ criteria

TEST(GridCriteria, ConditionsMatchCellValues)
{
    using namespace gflt;
    // The criterion's value is a text throughout, while the cell may be a text, a number or null.
    // The dates are written year first, so their order as texts is also their order in time.
    const struct {
        QString op, value;
        QVariant cell;
        bool expected;
    } cases[] = {
        {Equal, "north", "North ", true},       // texts trimmed, case not counted
        {Equal, "10", "10.00", true},           // numbers as numbers
        {NotEqual, "10", "9", true},
        {Less, "10", "9", true},                // 9 < 10 as numbers, not as texts
        {Greater, "10", "9", false},
        {GreaterEqual, "2024/05/01", "2024/05/01", true},
        {Less, "2024/05/01", "2024/04/30", true},
        {Less, "5", "", false},                 // a blank cell is below nothing
        {Greater, "5", QVariant(), false},
        {Contains, "till", "Front Till", true},
        {NotContains, "till", "Front Till", false},
        {BeginsWith, "fro", " Front", true},
        {EndsWith, "TILL", "Front Till", true},
        {Blank, "", "  ", true},
        {Blank, "", QVariant(), true},
        {NotBlank, "", "x", true},
        {Equal, "-35.5", -35.5, true},
    };
    // Matches gets the cell itself, so the field name "F" plays no part. The streamed operator,
    // value and cell tell which row of the table failed.
    for (const auto& c : cases)
        EXPECT_EQ((TGridCondition{"F", c.op, c.value}.Matches(c.cell)), c.expected)
            << c.op.toStdString() << " " << c.value.toStdString() << " " << c.cell.toString().toStdString();
}

TEST(GridCriteria, AllOrAnyAndFieldsTheGridLacks)
{
    TGridFilter f;
    // Two conditions that can hold separately: a North till with sales of 50 meets the first and
    // not the second, so AND refuses it and OR lets it through, while a South till with 50 meets
    // neither.
    f.Conditions << TGridCondition{"Region", gflt::Equal, "North"} << TGridCondition{"Sales", gflt::Greater, "100"};
    auto row = [](QString region, QString sales) {
        // The returned function outlives this call, so it must capture region and sales by copy.
        // An unknown field gives an invalid QVariant, which stands for a field the grid does not
        // have.
        return [=](const QString& field) -> QVariant {
            if (field == "Region")
                return region;
            if (field == "Sales")
                return sales;
            return {};
        };
    };
    EXPECT_TRUE(f.Matches(row("North", "150")));
    EXPECT_FALSE(f.Matches(row("North", "50")));
    f.Match = "OR";
    EXPECT_TRUE(f.Matches(row("North", "50")));
    EXPECT_FALSE(f.Matches(row("South", "50")));
    // a condition on a field the grid does not have is left out
    TGridFilter g;
    // Leaving out the only condition leaves nothing to check. OR is tried as well as AND because a
    // plain "at least one holds" over no conditions would be false and hide every row, whereas
    // here the row must pass either way.
    g.Match = "OR";
    g.Conditions << TGridCondition{"Dropped", gflt::Equal, "x"};
    EXPECT_TRUE(g.Matches(row("South", "1")));
    g.Match = "AND";
    EXPECT_TRUE(g.Matches(row("South", "1")));
}

TEST(GridCriteria, StoredCriteriaRoundTripAndForeignBytesAreRefused)
{
    TGridFilter f;
    f.Match = "OR";
    // An accented letter, quotes and an empty value are the parts most easily lost on the way to
    // bytes and back.
    f.Conditions << TGridCondition{"TillName", gflt::Contains, "Café 'x'"} << TGridCondition{"Sales", gflt::Blank, ""};
    TGridFilter back;
    ASSERT_TRUE(back.FromBytes(f.ToBytes()));
    EXPECT_EQ(back, f);
    // The callback translates field names into captions. It answers nothing for TillName, so the
    // field name itself is shown, and a blank test is written without a value.
    EXPECT_EQ(f.ToText([](const QString& field) { return field == "Sales" ? QString("Sales Amount") : QString(); }),
              "[TillName] contains 'Café 'x'' OR [Sales Amount] is blank");

    // In turn: no bytes at all, bytes that are not JSON, JSON without the GridFilter mark, an
    // unknown Match word and an unknown operator.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x01\x02\x03garbage"), QByteArray("{\"Match\":\"AND\"}"),
                                    QByteArray(R"({"GridFilter":1,"Match":"XOR","Conditions":[]})"),
                                    QByteArray(R"({"GridFilter":1,"Match":"AND","Conditions":[{"Field":"a","Operator":"~"}]})")}) {
        // Starts as a copy of a filled filter, so IsEmpty proves that a refused read also clears
        // the criteria that were there before.
        TGridFilter x = f;
        EXPECT_FALSE(x.FromBytes(bytes)) << bytes.toStdString();
        EXPECT_TRUE(x.IsEmpty());
    }
}

// ------------------------------------------------------------------ grid

class GridRows : public GridFixture {};

TEST_F(GridRows, SortingByNumberAndTextAndThroughTheHeader)
{
    auto g = makeGrid();
    EXPECT_EQ(columnTexts(*g, "TillNo"),
              QStringList({"0012", "0003", "0007", "0010", "0001", "0020", "0005", "0008"}))
        << "unsorted, the query's order";
    g->SortBy(g->ColumnIndex("Sales"));
    // Compared as texts, 10.00 and 100.00 would come before 9.00; this order only results from
    // comparing the underlying numbers.
    EXPECT_EQ(columnTexts(*g, "Sales"),
              QStringList({"-35.50", "0.00", "9.00", "10.00", "100.00", "250.00", "1 500.50", "12 345.68"}));
    g->SortBy(g->ColumnIndex("TillName"), Qt::DescendingOrder);
    EXPECT_EQ(columnTexts(*g, "TillName").first(), "Main Till");
    // a click on the Region header sorts by it through the view
    const int region = g->ColumnIndex("Region");
    // The header must be laid out before its section positions can be used for a click.
    g->show();
    // The point lies some 14 pixels into the section, away from its edge, where a press would
    // start resizing the column instead of sorting.
    const QRect r(g->Header()->sectionViewportPosition(region) + 10, 2, 10, 10);
    QTest::mouseClick(g->Header()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(g->SortColumn(), region);
    EXPECT_EQ(columnTexts(*g, "Region"),
              QStringList({"East", "East", "North", "North", "North", "South", "South", "South"}));
    // Both tills are in the East, and 0010 comes before 0005 in the query, so equal keys fall back
    // to the query's order.
    EXPECT_EQ(columnTexts(*g, "TillNo").mid(0, 2), QStringList({"0010", "0005"})) << "a stable sort keeps the order";
    g->ClearSort();
    EXPECT_EQ(columnTexts(*g, "TillNo").first(), "0012");
}

TEST_F(GridRows, ColumnFiltersAndCriteriaTogether)
{
    auto g = makeGrid();
    g->SetColumnFiltering(true);
    EXPECT_TRUE(g->Header()->FilterButtonRect(0).isValid());
    // The condition's own field name is empty: the column index decides which field is tested, and
    // FilterText below names it as Region.
    g->SetColumnFilter(g->ColumnIndex("Region"), TGridCondition{"", gflt::Equal, "North"});
    EXPECT_EQ(g->RecordCount(), 3);
    TGridFilter f;
    f.Conditions << TGridCondition{"Sales", gflt::Greater, "0"};
    g->SetFilter(f);
    // North has three tills, but 0020 has sales of -35.50 and fails the criteria, so 0012 and 0007
    // remain.
    EXPECT_EQ(columnTexts(*g, "TillNo"), QStringList({"0012", "0007"}));
    EXPECT_EQ(g->FilterText(), "[Region] = 'North' AND [Sales] > '0'");
    // The choices come from all rows and not only from those that pass, otherwise only North would
    // be offered and the user could not switch to another region.
    EXPECT_EQ(g->Model()->DistinctValues(g->ColumnIndex("Region")), QStringList({"East", "North", "South"}));
    g->ClearColumnFilter(g->ColumnIndex("Region"));
    // The two kinds of filter are independent. With the column filter gone the criteria still drop
    // 0020 (-35.50) and 0008 (0.00), which leaves six of eight.
    EXPECT_EQ(g->RecordCount(), 6);
    g->ClearFilters();
    EXPECT_EQ(g->RecordCount(), 8);
    EXPECT_TRUE(g->FilterText().isEmpty());
    // the query is read again (as after a search): the filter stays in force
    g->SetFilter(f);
    TQuery q("again", &env.qData.Corvane);
    openTills(q, {"('0099', 'New Till', 'West', 5, 1, 80.0)"});
    g->SetQuery(q);
    // The second load brings nine tills. The new one has sales of 5 and passes "Sales > 0", so the
    // count is six plus one.
    EXPECT_EQ(g->RecordCount(), 7);
}

TEST_F(GridRows, RowsDisplayedCountsTheRowsThatPassTheFilters)
{
    auto g = makeGrid();
    TStatusBar bar;
    bar.AddPanel("GRID", 70);
    bar.AddPanel(QString(), 300);
    // The grid is tied to panel 1 once. None of the steps below calls this again, so the text has
    // to follow each change of the grid by itself.
    g->ShowRowsDisplayed(&bar, 1);
    EXPECT_EQ(xStatusText[1], "Rows Displayed : 8");
    // The steps build on each other, so their order matters: North leaves 3, the criteria also
    // drop 0020 and leave 2, grouping adds a group row to the view but not to the count, clearing
    // brings back 8 and the new load adds a ninth.
    const struct {
        const char* step;
        std::function<void()> act;
        int rows;
    } steps[] = {
        {"column filter", [&] { g->SetColumnFilter(g->ColumnIndex("Region"), TGridCondition{"", gflt::Equal, "North"}); }, 3},
        {"criteria on top", [&] {
             TGridFilter f;
             f.Conditions << TGridCondition{"Sales", gflt::Greater, "0"};
             g->SetFilter(f);
         }, 2},
        {"grouped: group rows are not counted", [&] { g->GroupBy(g->ColumnIndex("Region")); }, 2},
        {"filters cleared", [&] { g->ClearFilters(); }, 8},
        {"a new load", [&] {
             TQuery q("again", &env.qData.Corvane);
             openTills(q, {"('0099', 'New Till', 'West', 5, 1, 80.0)"});
             g->SetQuery(q);
         }, 9},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(xStatusText[1], QStringLiteral("Rows Displayed : %1").arg(s.rows));
    }
}

TEST_F(GridRows, GroupingCollapsingAndNavigation)
{
    auto g = makeGrid();
    // Sorting first and grouping afterwards shows that the two work together: the groups run by
    // region name, and the tills inside each one by falling sales, as in East with 0005 (100.00)
    // before 0010 (10.00).
    g->SortBy(g->ColumnIndex("Sales"), Qt::DescendingOrder);
    g->GroupBy(g->ColumnIndex("Region"));
    const TSysGridModel* m = g->Model();
    QStringList shown;
    // A view row is not a row of the query: group rows have no till behind them, so a till's text
    // is fetched through SourceRow.
    for (int r = 0; r < g->RowCount(); ++r)
        shown << (m->IsGroupRow(r) ? "# " + m->GroupText(r) : m->DisplayText(m->SourceRow(r), 0));
    EXPECT_EQ(shown, QStringList({"# Region : East (2)", "0005", "0010", "# Region : North (3)", "0012", "0007", "0020",
                                  "# Region : South (3)", "0001", "0003", "0008"}));
    m = g->Model();
    // Row 3 is North's group row, after East's group row and its two tills. Collapsing removes
    // three of the eleven rows and keeps the group row itself.
    g->Model()->ToggleGroup(3);   // collapse North
    EXPECT_EQ(g->RowCount(), 8);
    EXPECT_FALSE(g->Model()->GroupExpanded(3));
    // Both counts are 8 here for different reasons: the view has three group rows and five tills,
    // while the record count is all eight tills, hidden or not.
    EXPECT_EQ(g->RecordCount(), 8) << "collapsed rows still pass the filters";
    EXPECT_EQ(g->Model()->ExpandedRows().size(), 11) << "print and export show every group expanded";
    g->Model()->ExpandAll();
    EXPECT_EQ(g->RowCount(), 11);

    // the navigation commands move the current row
    g->show();
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdLAST));
    EXPECT_EQ(g->FieldText("TillNo"), "0008");
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdPREVIOUS));
    EXPECT_EQ(g->FieldText("TillNo"), "0003");
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdFIRST));
    // -1 means that the current row has no till behind it, so code that reads fields has to reckon
    // with it.
    EXPECT_EQ(g->CurrentSourceRow(), -1) << "a group row";
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdNEXT));
    EXPECT_EQ(g->FieldText("TillName"), "Garden Till");
    // the current row stays on its till when the rows are sorted again
    g->SortBy(g->ColumnIndex("Sales"), Qt::AscendingOrder);
    EXPECT_EQ(g->FieldText("TillName"), "Garden Till");

    // the group-by box and the column filter buttons switch on and off
    EXPECT_FALSE(g->GroupByBoxVisible());
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdGRIDGROUP));
    EXPECT_TRUE(g->GroupByBoxVisible());
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdGRIDCOLSORT));
    EXPECT_TRUE(g->ColumnFiltering());
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdGRIDCOLSORT));
    EXPECT_FALSE(g->ColumnFiltering());
    // False tells the caller that the grid did not handle the command.
    EXPECT_FALSE(g->ToolCommand(sgrd::cmdGRIDRESTORE)) << "the screen answers it";
    g->Ungroup(g->ColumnIndex("Region"));
    EXPECT_EQ(g->RowCount(), 8);
}

// Summed columns: a footer row closes every group with its sums, and the
// grid's footer line carries the sums of every row that passes the filters;
// both follow filters, collapsing and regrouping.
TEST_F(GridRows, ACountInTheFooterAndSumsInTheGroupRows)
{
    // the count under the till number; the sales summed in the footer and
    // in each group row but not in the group footers; the cost everywhere
    auto g = std::make_unique<TSysGrid>();
    TGridColumn till;
    till.FieldName = "TillNo";
    till.Caption = "Till No.";
    // The %1 is replaced by the number of tills that pass the filters, so the text drops from
    // "Tills : 8" to "Tills : 4" in the second step.
    till.CountText = "Tills : %1";
    g->AddColumn(till);
    g->AddColumn("Region", "Region", 90);
    TGridColumn sales;
    sales.FieldName = "Sales";
    sales.Caption = "Sales";
    sales.Kind = TGridColumnKind::Float;
    sales.Summed = true;
    // Switches off only the sums in the group footers, so the sales part after "=" is empty in the
    // expected rows while the grid's footer still shows a total.
    sales.SummedInGroups = false;
    // Affects the shown sum: 12 595.678 for the South appears as 12 595.7, while the cost column
    // keeps two decimals.
    sales.SumDecimals = 1;
    // This text is appended to the group row behind the region and the number of tills.
    sales.GroupRowSum = "Sales : %1";
    g->AddColumn(sales);
    g->AddColumn("CostPrice", "Cost Price", 90, TGridColumnKind::Float);
    g->SetColumnSummed(g->ColumnIndex("CostPrice"), true);
    TQuery q("tills", &env.qData.Corvane);
    openTills(q);
    g->SetQuery(q);
    // The grid has not been shown, so isVisible would be false in any case; isVisibleTo asks
    // whether the footer would appear together with its parent.
    EXPECT_TRUE(g->Footer()->isVisibleTo(g.get()));
    g->SortBy(2, Qt::DescendingOrder);
    g->GroupBy(1);
    const TSysGridModel* m = g->Model();
    // Collects only group rows and group footers and passes over the tills, since the sums are
    // what this test compares. It reads through the model on each call and so sees the state after
    // each step.
    auto rows = [&] {
        QStringList shown;
        for (int r = 0; r < g->RowCount(); ++r) {
            if (m->IsGroupRow(r))
                shown << "# " + m->GroupText(r);
            else if (m->IsGroupFooter(r))
                shown << "= " + m->data(m->index(r, 2)).toString() + " | " + m->data(m->index(r, 3)).toString();
        }
        return shown;
    };
    // North's sales are 1500.50 + 9.00 - 35.50 = 1474.00. Filtering to sales over 50 drops 0007,
    // 0010, 0008 and 0020, which together come to -16.50, so the total rises from 14 179.7 to 14
    // 196.2.
    const struct {
        const char* step;
        std::function<void()> act;
        QStringList rows;
        QString count, salesTotal, costTotal;
    } steps[] = {
        {"grouped by region", [] {},
         {"# Region : East (2)    Sales : 110.0", "=  | 83.00", "# Region : North (3)    Sales : 1 474.0", "=  | 904.75",
          "# Region : South (3)    Sales : 12 595.7", "=  | 10 200.00"},
         "Tills : 8", "14 179.7", "11 187.75"},
        {"filtered to sales over 50", [&] { g->SetColumnFilter(2, TGridCondition{"Sales", gflt::Greater, "50"}); },
         {"# Region : East (1)    Sales : 100.0", "=  | 75.00", "# Region : North (1)    Sales : 1 500.5", "=  | 900.25",
          "# Region : South (2)    Sales : 12 595.7", "=  | 10 200.00"},
         "Tills : 4", "14 196.2", "11 175.25"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(rows(), s.rows);
        EXPECT_EQ(g->Footer()->Text(0), s.count);
        EXPECT_EQ(g->Footer()->Text(1), "") << "neither summed nor counted";
        EXPECT_EQ(g->Footer()->Text(2), s.salesTotal);
        EXPECT_EQ(g->Footer()->Text(3), s.costTotal);
    }
}

TEST_F(GridRows, GroupFootersAndTheFooterCarryTheSums)
{
    auto g = makeGrid();
    const int sales = g->ColumnIndex("Sales"), cost = g->ColumnIndex("CostPrice");
    EXPECT_FALSE(g->Footer()->isVisibleTo(g.get())) << "no column summed, no footer";
    g->SetColumnSummed(sales, true);
    g->SetColumnSummed(cost, true);
    EXPECT_TRUE(g->Footer()->isVisibleTo(g.get()));
    g->SortBy(sales, Qt::DescendingOrder);
    g->GroupBy(g->ColumnIndex("Region"));
    const TSysGridModel* m = g->Model();
    // One text per view row: "#" for a group, "=" for a footer, otherwise the till number. A
    // footer that carried anything under the first, unsummed column would get an extra ending and
    // so fail the comparison.
    auto rows = [&] {
        QStringList shown;
        for (int r = 0; r < g->RowCount(); ++r) {
            if (m->IsGroupRow(r))
                shown << "# " + m->GroupText(r);
            else if (m->IsGroupFooter(r))
                shown << "= " + m->data(m->index(r, sales)).toString() + " | " + m->data(m->index(r, cost)).toString() +
                             (m->data(m->index(r, 0)).toString().isEmpty() ? "" : " | text column summed?");
            else
                shown << m->DisplayText(m->SourceRow(r), 0);
        }
        return shown;
    };
    // Each step starts from the state the one before it left. In the third step row 3 is North's
    // group row because, with the filter on, East takes only three rows: its group row, till 0005
    // and its footer. Collapsing leaves both totals alone, since they are taken over the rows that
    // pass the filters and not over those in view.
    const struct {
        const char* step;
        std::function<void()> act;
        QStringList rows;
        QString salesTotal, costTotal;
    } steps[] = {
        {"grouped by region", [] {},
         {"# Region : East (2)", "0005", "0010", "= 110.00 | 83.00", "# Region : North (3)", "0012", "0007", "0020",
          "= 1 474.00 | 904.75", "# Region : South (3)", "0001", "0003", "0008", "= 12 595.68 | 10 200.00"},
         "14 179.68", "11 187.75"},
        {"filtered to sales over 50",
         [&] { g->SetColumnFilter(sales, TGridCondition{"Sales", gflt::Greater, "50"}); },
         {"# Region : East (1)", "0005", "= 100.00 | 75.00", "# Region : North (1)", "0012", "= 1 500.50 | 900.25",
          "# Region : South (2)", "0001", "0003", "= 12 595.68 | 10 200.00"},
         "14 196.18", "11 175.25"},
        {"North collapsed: its rows and footer hidden, the sums kept",
         [&] { g->Model()->ToggleGroup(3); },
         {"# Region : East (1)", "0005", "= 100.00 | 75.00", "# Region : North (1)", "# Region : South (2)", "0001",
          "0003", "= 12 595.68 | 10 200.00"},
         "14 196.18", "11 175.25"},
        {"ungrouped and unfiltered",
         [&] {
             // Sorting is not touched by either call, so the last list still runs by falling
             // sales, from 0001 down to 0020.
             g->Ungroup(g->ColumnIndex("Region"));
             g->ClearFilters();
         },
         {"0001", "0012", "0003", "0005", "0010", "0007", "0008", "0020"}, "14 179.68", "11 187.75"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(rows(), s.rows);
        EXPECT_EQ(g->Footer()->Text(sales), s.salesTotal);
        EXPECT_EQ(g->Footer()->Text(cost), s.costTotal);
        EXPECT_EQ(g->Footer()->Text(0), "") << "a column not summed";
    }

    // the footer line stays below the rows while they scroll; navigation
    // passes over the group footers
    g->GroupBy(g->ColumnIndex("Region"));
    // At this height the fourteen rows (eight tills, three group rows, three footers) do not fit,
    // so scrolling to the bottom has something to move.
    g->resize(700, 150);
    g->show();
    const QRect before = g->Footer()->geometry();
    g->View()->scrollToBottom();
    EXPECT_EQ(g->Footer()->geometry(), before);
    // The footer is a separate widget beneath the view and not a row inside it, which is why its
    // geometry can be compared with the view's.
    EXPECT_GE(before.top(), g->View()->geometry().bottom());
    // The last view row is South's footer, so landing on 0008 shows that the command stops at the
    // last row before it.
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdLAST));
    EXPECT_EQ(g->FieldText("TillNo"), "0008");
    // From East's group row the three steps reach 0005, then 0010, and then jump over the footer
    // to North.
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdFIRST));
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdNEXT));
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdNEXT));
    ASSERT_TRUE(g->ToolCommand(sgrd::cmdNEXT));
    EXPECT_EQ(g->CurrentSourceRow(), -1) << "East's footer passed over to North's group row";
    // A source row of -1 alone does not tell what kind of row this is, so the row's kind is
    // checked as well.
    EXPECT_TRUE(g->Model()->IsGroupRow(g->View()->currentIndex().row()));
}

TEST_F(GridRows, AGridWithoutDesignedColumnsShowsEveryField)
{
    TSysGrid g;
    TQuery q("tills", &env.qData.Corvane);
    openTills(q);
    g.SetQuery(q);
    // No column was added by hand, so SetQuery made one for each of the query's six fields, with
    // the field name as caption. The lookup by "TILLNAME" shows that letter case does not matter.
    ASSERT_EQ(g.ColumnCount(), 6);
    EXPECT_EQ(g.Column(0).Caption, "tillno");
    EXPECT_EQ(g.SourceText(0, "TILLNAME"), "Front Till");
    // Moving changes only where a column is drawn. It keeps index 2, so VisualOrder starts with 2
    // afterwards; had the second SetQuery rebuilt the columns, it would start with 0 again.
    g.MoveColumn(2, 0);
    g.SetQuery(q);   // the same fields again: the layout stays
    EXPECT_EQ(g.VisualOrder().first(), 2);
}

// ------------------------------------------------------------------ saved filters

class SavedFilters : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // New filters take their number from this row. It stands at 40, so the first saved filter
        // becomes 41 and the next 42; without the row nothing can be saved.
        env.company->exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number) "
                          "VALUES ('01', '01', 'UTL', 'UTLGRD', 'NUMBER', 40)");
        grid = makeGrid();
    }

    std::unique_ptr<TfrmQOR150> open(const QString& formCode = "POS010")
    {
        // The screen gets a plain pointer to the fixture's grid, so it must not outlive the
        // fixture; the tests hold it in a local variable. The form code and the grid are set
        // before show() because showing loads the header and the list from them.
        auto f = std::make_unique<TfrmQOR150>();
        f->xFormCode = formCode;
        f->xFormName = "Till Master List";
        f->xDBTableView = grid.get();
        f->show();   // shows the header, the criteria and the list
        return f;
    }

    static QStringList listed(const TfrmQOR150& f)
    {
        QStringList out;
        // Goes by view rows and maps each to its source row, so the answer has the order the user
        // sees and not the order of the query.
        for (int r = 0; r < f.grdFilters->RowCount(); ++r)
            out << f.grdFilters->SourceText(f.grdFilters->Model()->SourceRow(r), "FilterDesc");
        return out;
    }

    // Selects the listed filter with that description.
    static void pick(TfrmQOR150& f, const QString& desc)
    {
        for (int r = 0; r < f.grdFilters->Model()->SourceRowCount(); ++r)
            if (f.grdFilters->SourceText(r, "FilterDesc") == desc) {
                // A fatal assertion needs a function returning void and leaves only this function;
                // the calling test goes on with whatever row was current before.
                ASSERT_TRUE(f.grdFilters->SetCurrentSourceRow(r));
                return;
            }
        FAIL() << "not listed: " << desc.toStdString();
    }

    void insertFilter(const QString& co, int id, const QString& user, const QString& form, const QString& desc)
    {
        // The criteria column is not filled, so these rows serve the tests on listing and
        // ownership. Quotes are doubled for SQL ("Ann's own" becomes "Ann''s own"), and the last
        // three values are put in by one arg() call, so a percent sign in one of them cannot be
        // taken for a placeholder.
        env.company->exec(QString("INSERT INTO SysGridFilter (CO, GridID, UserCode, FormCode, SubKey, FilterDesc) "
                                  "VALUES ('%1', %2, '%3', '%4', '', '%5')")
                              .arg(co)
                              .arg(id)
                              .arg(user, form, QString(desc).replace("'", "''")));
    }

    QString row(const QString& what, const QString& where)
    {
        // Takes any SQL expression as what, so several columns can be joined into one text and
        // compared in a single check.
        return env.company->scalar("SELECT " + what + " FROM SysGridFilter WHERE " + where);
    }

    std::unique_ptr<TSysGrid> grid;
};

TEST_F(SavedFilters, SaveChangeAndDeleteAFilter)
{
    auto f = open();
    EXPECT_EQ(f->xReturn, "START");
    EXPECT_EQ(f->edFormCode->text(), "POS010");
    EXPECT_TRUE(listed(*f).isEmpty());

    // build criteria and save them as a new filter
    const int c = f->grdFilter->AddCondition();
    ASSERT_EQ(c, 0);
    TGridFilter north;
    north.Conditions << TGridCondition{"Region", gflt::Equal, "North"};
    f->grdFilter->SetFilter(north);
    // Saving takes two steps: SaveFilter only opens the description panel, filled in if a filter
    // is selected, and SaveAs or UpdateFilter writes the row. CancelSave closes the panel without
    // writing.
    f->SaveFilter();
    EXPECT_TRUE(f->edFilterDesc->text().isEmpty());
    f->edFilterDesc->setText("North tills");
    f->SaveAs();
    EXPECT_TRUE(f->pnlFilters->isHidden());
    EXPECT_EQ(listed(*f), QStringList({"North tills"}));
    EXPECT_EQ(row("GridID", "FilterDesc = 'North tills'"), "41") << "numbered from UTL / UTLGRD";
    EXPECT_EQ(row("CO || '/' || UserCode || '/' || FormCode", "GridID = 41"), "01/ANN/POS010");

    // select it: the criteria come back into the filter control
    f->grdFilter->Clear();
    // Picking only moves the current row of the list; SelectFilter is what loads the criteria and
    // remembers the filter's number for a later update.
    pick(*f, "North tills");
    f->SelectFilter();
    EXPECT_EQ(f->SelectedGridID(), 41);
    EXPECT_EQ(f->lblGridID->text(), "ID : 41");
    EXPECT_EQ(f->edFilterDesc1->text(), "North tills");
    EXPECT_EQ(f->grdFilter->Filter(), north);

    // change it: the same row, new description and criteria
    TGridFilter big = north;
    big.Conditions << TGridCondition{"Sales", gflt::Greater, "100"};
    f->grdFilter->SetFilter(big);
    f->SaveFilter();
    EXPECT_EQ(f->edFilterDesc->text(), "North tills");
    f->edFilterDesc->setText("Big north tills");
    // F8 updates the selected filter: there is still one row, with number 41 and the new
    // description. The selection is then dropped, which the next save relies on.
    QTest::keyClick(f.get(), Qt::Key_F8);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SysGridFilter"), 1);
    EXPECT_EQ(listed(*f), QStringList({"Big north tills"}));
    EXPECT_EQ(f->SelectedGridID(), 0);
    TGridFilter stored;
    // The criteria are stored as bytes, so they are fetched as hex text and decoded. Comparing the
    // parsed filter keeps the check free of the exact byte layout.
    ASSERT_TRUE(stored.FromBytes(QByteArray::fromHex(row("encode(FilterText, 'hex')", "GridID = 41").toLatin1())));
    EXPECT_EQ(stored, big);

    // "Update " with nothing selected saves a new filter, like "Save As..."
    f->SaveFilter();
    f->edFilterDesc->setText("Another");
    f->UpdateFilter();
    // The list runs by description, so the newer filter, number 42, comes first.
    EXPECT_EQ(listed(*f), QStringList({"Another", "Big north tills"}));
    EXPECT_EQ(row("GridID", "FilterDesc = 'Another'"), "42");

    // a blank description saves nothing
    f->SaveFilter();
    f->edFilterDesc->setText("   ");
    f->SaveAs();
    EXPECT_EQ(xStatusText[1], "Enter the Filter Description");
    EXPECT_EQ(xStatusKind[1], "Error");
    EXPECT_FALSE(f->pnlFilters->isHidden());
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SysGridFilter"), 2);
    f->CancelSave();
    EXPECT_TRUE(f->pnlFilters->isHidden());

    // delete asks first; No keeps it, Yes deletes it
    pick(*f, "Big north tills");
    // The answers are used up in order, one for each question: the first DeleteFilter gets NO, the
    // second YES.
    env.dialogs.answers = {"NO", "YES"};
    f->DeleteFilter();
    EXPECT_EQ(env.dialogs.last().Kind, "YESNO");
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rDelete Filter ?\rBig north tills");
    EXPECT_EQ(listed(*f).size(), 2);
    pick(*f, "Big north tills");
    f->DeleteFilter();
    EXPECT_EQ(listed(*f), QStringList({"Another"}));
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SysGridFilter WHERE GridID = 41"), 0);

    // apply: the grid takes the criteria
    f->grdFilter->SetFilter(north);
    // F10 applies the criteria in the control without saving them, and xReturn changes from START
    // to OK.
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(f->xReturn, "OK");
    EXPECT_EQ(grid->RecordCount(), 3);
}

TEST_F(SavedFilters, ListedWithinTheCompanyAndChangedOnlyByTheirOwner)
{
    // Number 5 exists in two companies, so a number identifies a filter only together with its
    // company. Each of the other rows differs from Ann's own in one respect: company, user or
    // form.
    insertFilter("01", 5, "ANN", "POS010", "Ann's own");
    insertFilter("02", 5, "ANN", "POS010", "Ann's in company 02");
    insertFilter("01", 6, "BOB", "POS010", "Bob's");
    insertFilter("01", 7, "ANN", "POS020", "Another form");

    auto f = open();
    EXPECT_EQ(listed(*f), QStringList({"Ann's own"}));
    EXPECT_FALSE(f->grdFilters->ColumnVisible(f->grdFilters->ColumnIndex("UserCode")));
    // Works as a switch. It lifts only the limit to the current user; the filters of company 02
    // and of form POS020 stay out.
    f->ShowAllUsers();
    EXPECT_EQ(f->btnAllUsers->text(), "Show This User");
    EXPECT_EQ(listed(*f), QStringList({"Ann's own", "Bob's"}));
    EXPECT_TRUE(f->grdFilters->ColumnVisible(f->grdFilters->ColumnIndex("UserCode")));

    // Bob's filter may be picked and applied, but not changed or deleted
    pick(*f, "Bob's");
    f->SelectFilter();
    f->SaveFilter();
    f->edFilterDesc->setText("Taken over");
    f->UpdateFilter();
    EXPECT_EQ(xStatusKind[1], "Warn");
    // The message names the owner, and the row checked next is unchanged.
    EXPECT_TRUE(xStatusText[1].contains("BOB"));
    EXPECT_EQ(row("FilterDesc", "GridID = 6"), "Bob's");
    pick(*f, "Bob's");
    f->DeleteFilter();
    EXPECT_EQ(env.dialogs.count("YESNO"), 0) << "refused before the question";
    EXPECT_EQ(row("count(*)", "GridID = 6"), "1");

    // with the right for other users' filters the same works; the filter of
    // the same number in company 02 is not touched
    xAccessRules << TAccessRule{"UTL", accQOR150OtherUsers, "Y", "Other users' grid filters"};
    f->CancelSave();
    pick(*f, "Bob's");
    f->SelectFilter();
    f->SaveFilter();
    f->edFilterDesc->setText("Taken over");
    f->UpdateFilter();
    // The description changes but the owner stays BOB: updating someone else's filter does not
    // hand it over.
    EXPECT_EQ(row("FilterDesc || '/' || UserCode", "GridID = 6"), "Taken over/BOB");
    pick(*f, "Ann's own");
    env.dialogs.answers = {"YES"};
    f->DeleteFilter();
    // Two rows had number 5. The one that is left belongs to company 02, so the delete was limited
    // to the current company.
    EXPECT_EQ(row("count(*)", "GridID = 5"), "1");
    EXPECT_EQ(row("CO", "GridID = 5"), "02");
    f->ShowAllUsers();
    EXPECT_EQ(f->btnAllUsers->text(), "Show ALL Users");
    // Back to the current user only: Ann's filter is deleted and Bob's is no longer shown.
    EXPECT_TRUE(listed(*f).isEmpty());
}

TEST_F(SavedFilters, AnUpdateThatFindsNoFilterIsAFailure)
{
    const struct {
        const char* name;
        const char* meanwhile;   // what another workstation did after the filter was picked
    } cases[] = {
        {"deleted", "DELETE FROM SysGridFilter WHERE GridID = 5"},
        {"moved to another company", "UPDATE SysGridFilter SET CO = '02' WHERE GridID = 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case needs a clean table and an empty dialog record, as the dialogs of the
        // first case would otherwise be counted again.
        env.company->exec("DELETE FROM SysGridFilter");
        insertFilter("01", 5, "ANN", "POS010", "Mine");
        env.dialogs.shown.clear();
        auto f = open();
        pick(*f, "Mine");
        f->SelectFilter();
        f->SaveFilter();
        f->edFilterDesc->setText("Renamed");
        // Runs after the filter was selected and before it is updated, so the screen still holds
        // number 5 while no such row is left in its company.
        env.company->exec(c.meanwhile);
        f->UpdateFilter();
        ASSERT_EQ(env.dialogs.count("MESSAGEBOX"), 1) << "the runner reports the failure";
        EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("The filter was deleted or changed meanwhile"));
        EXPECT_FALSE(f->pnlFilters->isHidden()) << "the screen stays as it was";
        EXPECT_EQ(f->SelectedGridID(), 5);
        // This covers the moved filter as well: its row still exists in company 02 and must not
        // have been renamed there.
        EXPECT_EQ(env.company->count("SELECT count(*) FROM SysGridFilter WHERE FilterDesc = 'Renamed'"), 0);
    }
}

TEST_F(SavedFilters, NoNumberSequenceSavesNothing)
{
    // Takes away the counter the fixture created, so SaveAs has no number to give the filter and
    // must stop before inserting a row.
    env.company->exec("DELETE FROM SYSNumbers");
    auto f = open();
    f->SaveFilter();
    f->edFilterDesc->setText("Nowhere");
    f->SaveAs();
    EXPECT_EQ(xStatusKind[1], "Error");
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SysGridFilter"), 0);
}

TEST_F(SavedFilters, ShowGridFilterAppliesWhatTheScreenAnswers)
{
    // Takes the place of the dialog: it keeps the request for the checks below and answers at once
    // with the result and criteria the test has set. The criteria travel as base64 because the
    // fields of an answer are texts.
    class Host : public TDialogHost {
    public:
        QString result;
        TGridFilter answer;
        TDialogRequest request;
        TDialogAnswer Show(const TDialogRequest& r) override
        {
            request = r;
            TDialogAnswer a;
            a.Result = result;
            a.Fields.insert("FilterText", QString::fromLatin1(answer.ToBytes().toBase64()));
            return a;
        }
    } host;
    // The host is a local object, so the previous one has to be put back before the test ends, or
    // the program would keep a pointer to a destroyed object. All checks in between are non-fatal,
    // so the restoring line is reached even when one fails.
    TDialogHost* previous = dlg_Host();
    dlg_SetHost(&host);
    host.answer.Conditions << TGridCondition{"Region", gflt::Equal, "South"};

    // The answer carries the South criteria in this case too; all eight rows staying shows that
    // they are ignored unless the result is OK.
    host.result = "CANCEL";
    EXPECT_FALSE(sfqor_ShowGridFilter("REP100", "Sales Report", "", grid.get()));
    EXPECT_EQ(grid->RecordCount(), 8);
    EXPECT_EQ(host.request.Kind, "QOR150");
    EXPECT_EQ(host.request.field("xFormCode"), "REP100");
    EXPECT_TRUE(host.request.field("Captions").contains("Till Name"));

    host.result = "OK";
    EXPECT_TRUE(sfqor_ShowGridFilter("REP100", "Sales Report", "", grid.get()));
    // The South has three tills: 0001, 0003 and 0008.
    EXPECT_EQ(grid->RecordCount(), 3);
    dlg_SetHost(previous);
}

} // namespace
