// Saved grid layouts (per company, user and screen), the layout text, and
// the column chooser with its cost and profit rule.
#include "GridTestSupport.h"
#include "SysGridTools.h"

#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

using namespace qor;
using namespace gridtest;

namespace {

// These tests save a grid's layout, read it back, and work the column chooser that edits it.
// StoreViewToTextStream turns a grid into text and sgrd_SaveGrids stores it under the current
// company, user and a screen code. sgrd_LoadGrids reads it from there, while
// RestoreViewFromTextStream takes the text directly. The session is part of the key, so
// testSwitchSession has to come before the save or load it is meant for. Chooser tests set up a
// ChooserHost before sgrd_CustomiseGrid, because its callback works the screen while that call
// runs.
class GridLayout : public GridFixture {
protected:
    // Counts the whole table, whatever the company, user or screen, so a delete that takes too
    // many rows shows up as well as one that takes none.
    int savedRows() { return env.company->count("SELECT count(*) FROM SysSaveGrids"); }
};

// Two users save different layouts under one screen code, and each is then loaded into a newly
// made grid, so whatever shows there came from the database. The first block relies on the fixture
// starting as ANN.
TEST_F(GridLayout, RoundTripPerCompanyUserAndScreen)
{
    // ANN moves Sales to the front, hides Region, widens Till Name and sorts
    // by Sales descending.
    {
        auto g = makeGrid();
        // Moving changes only the shown place: the visual order becomes 3,0,1,2,4,5 while Sales
        // keeps column index 3. That is why later lines can still look columns up with
        // ColumnIndex.
        g->MoveColumn(g->ColumnIndex("Sales"), 0);
        g->SetColumnVisible(g->ColumnIndex("Region"), false);
        g->SetColumnWidth(g->ColumnIndex("TillName"), 222);
        g->SortBy(g->ColumnIndex("Sales"), Qt::DescendingOrder);
        // sgrd_LoadGrids is given no storage name, so the text has to be written under the name it
        // looks for, "Grid".
        sgrd_SaveGrids("POS040", StoreViewToTextStream(g.get(), "Grid"));
    }
    // BOB of the same company groups by Region and hides Till No.
    testSwitchSession({.user = "BOB"});
    {
        auto g = makeGrid();
        g->SetColumnVisible(g->ColumnIndex("TillNo"), false);
        g->GroupBy(g->ColumnIndex("Region"));
        g->SetGroupByBoxVisible(true);
        sgrd_SaveGrids("POS040", StoreViewToTextStream(g.get(), "Grid"));
    }
    ASSERT_EQ(savedRows(), 2);

    testSwitchSession({.user = "ANN"});
    auto ann = makeGrid();
    ASSERT_TRUE(sgrd_LoadGrids(ann.get(), "POS040"));
    // Sales was moved from place 3 to 0, which pushes the others one to the right, and the hidden
    // Region drops out between Till Name and Cost Price.
    EXPECT_EQ(shownCaptions(*ann), QStringList({"Sales", "Till No.", "Till Name", "Cost Price", "G.P.%"}));
    EXPECT_EQ(ann->ColumnWidth(ann->ColumnIndex("TillName")), 222);
    EXPECT_EQ(ann->ColumnWidth(ann->ColumnIndex("Region")), 90) << "a hidden column keeps its width";
    EXPECT_EQ(ann->SortColumn(), ann->ColumnIndex("Sales"));
    EXPECT_EQ(ann->SortOrder(), Qt::DescendingOrder);
    // Checks the rows themselves, since a restored sort column alone would not prove that the data
    // was sorted again.
    EXPECT_EQ(columnTexts(*ann, "TillNo").first(), "0001") << "the largest sales first";
    // BOB's grouping was saved after ANN's layout and for the same screen, so it would show here
    // if the user were not part of the key.
    EXPECT_TRUE(ann->GroupColumns().isEmpty());

    testSwitchSession({.user = "BOB"});
    auto bob = makeGrid();
    ASSERT_TRUE(sgrd_LoadGrids(bob.get(), "POS040"));
    EXPECT_EQ(shownCaptions(*bob), QStringList({"Till Name", "Region", "Sales", "Cost Price", "G.P.%"}));
    EXPECT_EQ(bob->GroupColumns(), QList<int>{bob->ColumnIndex("Region")});
    EXPECT_TRUE(bob->GroupByBoxVisible());
    // -1 stands for no sort column; ANN's sort by Sales must not turn up in BOB's layout.
    EXPECT_EQ(bob->SortColumn(), -1);

    // another company, another screen: nothing saved, the designed layout
    const QStringList designed{"Till No.", "Till Name", "Region", "Sales", "Cost Price", "G.P.%"};
    testSwitchSession({.co = "02"});
    auto other = makeGrid();
    EXPECT_FALSE(sgrd_LoadGrids(other.get(), "POS040"));
    EXPECT_EQ(shownCaptions(*other), designed);
    testSwitchSession({.co = "01"});
    // The same grid serves for both failed loads, because the first one has just been shown to
    // leave it as designed.
    EXPECT_FALSE(sgrd_LoadGrids(other.get(), "POS041"));
    EXPECT_EQ(shownCaptions(*other), designed);

    // saving again updates BOB's one row; deleting it brings back the design
    {
        auto g = makeGrid();
        g->SetColumnVisible(g->ColumnIndex("GPPerc"), false);
        sgrd_SaveGrids("POS040", StoreViewToTextStream(g.get(), "Grid"));
    }
    EXPECT_EQ(savedRows(), 2);
    auto again = makeGrid();
    ASSERT_TRUE(sgrd_LoadGrids(again.get(), "POS040"));
    // Only G.P.%, the last of the six captions, is missing. Changes from the earlier save are gone
    // too: a save replaces the whole text and does not merge into it.
    EXPECT_EQ(shownCaptions(*again), designed.mid(0, 5));
    ASSERT_TRUE(sgrd_DeleteGrids("POS040"));
    EXPECT_EQ(savedRows(), 1) << "only BOB's own layout goes";
    auto fresh = makeGrid();
    EXPECT_FALSE(sgrd_LoadGrids(fresh.get(), "POS040"));
    EXPECT_EQ(shownCaptions(*fresh), designed);
}

// The user code and the screen code both hold an apostrophe, which would end an SQL string early
// if pasted in as it is. Save, load and delete must all arrive at the same stored key, so each is
// run once.
TEST_F(GridLayout, ValuesReachTheDatabaseOnlyAsQuotedOrBoundValues)
{
    testSwitchSession({.user = "O'NEIL"});
    auto g = makeGrid();
    // Gives the layout a difference from the design, so that the load can be seen to have taken
    // effect.
    g->SetColumnVisible(0, false);
    sgrd_SaveGrids("POS'040", StoreViewToTextStream(g.get(), "Grid"));
    auto back = makeGrid();
    ASSERT_TRUE(sgrd_LoadGrids(back.get(), "POS'040"));
    EXPECT_FALSE(back->ColumnVisible(0));
    ASSERT_TRUE(sgrd_DeleteGrids("POS'040"));
    EXPECT_EQ(savedRows(), 0);

    // a screen code longer than the column takes is a failure, reported
    EXPECT_THROW(sgrd_SaveGrids(QString(30, 'X'), "x"), EQorError);
}

// Every unreadable text is tried on a grid with a sort of its own, so a restore that applies part
// of the text before giving up is caught as well as one that wrongly succeeds.
TEST_F(GridLayout, ATextItCannotReadCountsAsNoLayout)
{
    auto source = makeGrid();
    // The good text has Sales in front, so applying it would change the visual order that the loop
    // checks.
    source->MoveColumn(3, 0);
    const QString good = StoreViewToTextStream(source.get(), "Grid");
    // Replaces every occurrence of the given piece. "[Grid]" with its closing bracket does not
    // touch headings such as "[Grid.Column6]". The check that the text changed guards against a
    // pattern that no longer occurs, which would leave a readable layout in the list.
    auto broken = [&](const QString& from, const QString& to) {
        QString t = good;
        t.replace(from, to);
        EXPECT_NE(t, good) << from.toStdString();
        return t;
    };
    const QStringList texts{
        "",
        "   \r\n",
        "not a layout at all",
        "[Grid]\r\nVersion=1",                       // no column count
        broken("[Grid]", "[Other]"),                 // another storage name
        broken("Version=1", "Version=2"),            // another version
        broken("Width=100", "Width=wide"),           // not a number
        broken("Width=100", "Width=0"),              // out of range
        broken("Visible=Y", "Visible=maybe"),        // not a flag
        broken("[Grid.Column6]", "[Grid.ColumnX]"),  // a column section missing
        broken("SortOrder=ASC", "SortOrder=UP"),     // with a sort column given below
        broken("Name=colSales", "Name="),            // a column without a name
        broken("Version=1", "Version=1\r\nno equals sign here"),
    };
    for (int i = 0; i < texts.size(); ++i) {
        QString t = texts[i];
        // Entry 10, counted from 0, is the one with SortOrder=UP. The source grid was never
        // sorted, so a sort column is filled in here to make the order matter. Adding or removing
        // a text above that entry means changing this number.
        if (i == 10)
            t.replace("SortColumn=", "SortColumn=colSales");
        auto g = makeGrid();
        // Neither the unsorted state nor the Sales column named in entry 10, so any change to the
        // sort is noticed.
        g->SortBy(1, Qt::AscendingOrder);
        EXPECT_FALSE(RestoreViewFromTextStream(g.get(), t, "Grid")) << i;
        EXPECT_EQ(g->VisualOrder(), QList<int>({0, 1, 2, 3, 4, 5})) << i;
        EXPECT_EQ(g->SortColumn(), 1) << "the grid is left as it was, " << i;
    }

    // the same from the database: a stored text it cannot read is no layout
    env.company->exec("INSERT INTO SysSaveGrids (CO, UserCode, ScreenID, GridSettings) "
                      "VALUES ('01', 'ANN', 'POS010', '<xml>from another program</xml>')");
    // The row was inserted by hand for company 01, user ANN and screen POS010, so the load only
    // finds it while the fixture's own session is in force.
    auto g = makeGrid();
    EXPECT_FALSE(sgrd_LoadGrids(g.get(), "POS010"));
    EXPECT_EQ(g->VisualOrder(), QList<int>({0, 1, 2, 3, 4, 5}));

    // a layout saved before a column was added or dropped: the columns it
    // knows take their places, the new one follows, the dropped one is passed over
    QString older = good;
    // One rename covers both cases: the text now names a column the grid lacks, and the grid has a
    // Region the text does not know. Region therefore leaves its place after Till Name and goes to
    // the end.
    older.replace("Name=colRegion", "Name=colDroppedColumn");
    auto h = makeGrid();
    ASSERT_TRUE(RestoreViewFromTextStream(h.get(), older, "Grid"));
    EXPECT_EQ(shownCaptions(*h), QStringList({"Sales", "Till No.", "Till Name", "Cost Price", "G.P.%", "Region"}));
}

// ------------------------------------------------------------------ chooser

TEST_F(GridLayout, ChooserMovesAndHidesColumnsAndSavesTheLayout)
{
    auto g = makeGrid();
    // The callback runs inside sgrd_CustomiseGrid below. The selection travels with the moved
    // entry, so three calls take Sales from row 3 to row 0; Till No. is then at row 1 and Till
    // Name at row 2.
    ChooserHost host([](TfrmCMN005& f) {
        f.clGridColumns->setCurrentRow(3);   // Sales
        f.MoveUp();
        f.MoveUp();
        f.MoveUp();
        f.clGridColumns->item(2)->setCheckState(Qt::Unchecked);   // Till Name, now third
        f.SaveSettings();
    });
    sgrd_CustomiseGrid(g.get(), "POS010");
    // The offered list is the one the screen was opened with, before the callback moved anything.
    EXPECT_EQ(host.offered, QStringList({"Till No.", "Till Name", "Region", "Sales", "Cost Price", "G.P.%"}));
    EXPECT_EQ(shownCaptions(*g), QStringList({"Sales", "Till No.", "Region", "Cost Price", "G.P.%"}));
    ASSERT_EQ(env.company->count("SELECT count(*) FROM SysSaveGrids WHERE CO = '01' AND UserCode = 'ANN' "
                                 "AND ScreenID = 'POS010'"),
              1);
    auto reopened = makeGrid();
    ASSERT_TRUE(sgrd_LoadGrids(reopened.get(), "POS010"));
    EXPECT_EQ(shownCaptions(*reopened), shownCaptions(*g));
}

// The cost right governs both columns, and G.P.% needs the profit right as well: cost N leaves
// four columns on offer, cost Y with profit N leaves five.
TEST_F(GridLayout, ChooserLeavesOutCostAndProfitColumnsTheUserMayNotSee)
{
    const struct {
        const char* cost;
        const char* profit;
        QStringList offered;
    } cases[] = {
        {"Y", "Y", {"Till No.", "Till Name", "Region", "Sales", "Cost Price", "G.P.%"}},
        {"N", "Y", {"Till No.", "Till Name", "Region", "Sales"}},
        {"N", "N", {"Till No.", "Till Name", "Region", "Sales"}},
        // profit columns need the profit right too
        {"Y", "N", {"Till No.", "Till Name", "Region", "Sales", "Cost Price"}},
    };
    for (const auto& c : cases) {
        xAllowViewCost = c.cost;
        xAllowViewProfit = c.profit;
        auto g = makeGrid();
        g->SetColumnVisible(g->ColumnIndex("GPPerc"), false);   // as a screen hides it
        // Puts Cost Price in front of the offered columns, so the cases without the cost right
        // must move it behind them.
        g->MoveColumn(g->ColumnIndex("CostPrice"), 0);
        ChooserHost host([](TfrmCMN005& f) {
            // With cost N the last offered entry is Sales. Moved up once, it gives Till No., Till
            // Name, Sales, Region, and the two columns left out follow.
            f.clGridColumns->setCurrentRow(f.clGridColumns->count() - 1);
            f.MoveUp();   // the last offered column one place up
            f.SaveSettings();
        });
        sgrd_CustomiseGrid(g.get(), "POS010");
        QStringList expectedOffer = c.offered;
        // The chooser lists columns in their shown order, and Cost Price was moved to the front
        // above; the table holds the designed order.
        if (expectedOffer.contains("Cost Price")) {
            expectedOffer.removeAll("Cost Price");
            expectedOffer.prepend("Cost Price");
        }
        EXPECT_EQ(host.offered, expectedOffer) << c.cost << c.profit;
        // the offered columns take the first places, the others follow and
        // keep their visibility
        const QList<int> order = g->VisualOrder();
        for (int i = 0; i < host.offered.size(); ++i)
            EXPECT_TRUE(host.offered.contains(g->Column(order[i]).Caption)) << c.cost << c.profit << i;
        EXPECT_EQ(g->ColumnVisible(g->ColumnIndex("CostPrice")), true) << c.cost << c.profit;
        EXPECT_EQ(g->ColumnVisible(g->ColumnIndex("GPPerc")), false) << c.cost << c.profit;
        if (QString(c.cost) == "N") {
            // Columns left out keep their order among themselves, so Cost Price comes before
            // G.P.%.
            EXPECT_EQ(g->Column(order.last()).Caption, "G.P.%");
        }
    }
}

TEST_F(GridLayout, ChooserExitCloseBoxAndRestoreDefaults)
{
    auto g = makeGrid();
    // A layout must already be stored, or the later counts could not tell a kept row from a
    // deleted one.
    sgrd_SaveGrids("POS010", StoreViewToTextStream(g.get(), "Grid"));
    const QList<int> before = g->VisualOrder();

    // Exit and the close box leave the grid and the saved layout as they were
    for (auto close : std::vector<std::function<void(TfrmCMN005&)>>{
             [](TfrmCMN005& f) { f.ExitScreen(); },
             [](TfrmCMN005& f) { f.close(); },
         }) {
        // Moves an entry and clears every check before leaving, so there are real edits to throw
        // away. The flags are checked in here, while the screen still exists.
        ChooserHost host([&](TfrmCMN005& f) {
            f.clGridColumns->setCurrentRow(0);
            f.MoveDown();
            f.CheckAll(false);
            close(f);
            EXPECT_FALSE(f.xApply || f.xSave || f.xDelete);
        });
        sgrd_CustomiseGrid(g.get(), "POS010");
        EXPECT_EQ(g->VisualOrder(), before);
        EXPECT_EQ(shownCaptions(*g).size(), 6);
        EXPECT_EQ(savedRows(), 1);
    }

    // Restore Defaults drops the saved layout
    ChooserHost host([](TfrmCMN005& f) { f.RestoreDefaults(); });
    sgrd_CustomiseGrid(g.get(), "POS010");
    EXPECT_EQ(savedRows(), 0);

    // an answer that is not a reordering of the offered columns is not applied
    class BadAnswer : public TDialogHost {
    public:
        TDialogAnswer Show(const TDialogRequest&) override
        {
            TDialogAnswer a;
            // Order has the right length and only valid numbers, but 0 comes twice and 5 is
            // missing, so checking the count or the range alone would let it pass. Were the answer
            // applied, Checked would hide all six columns.
            a.Fields = {{"xApply", "Y"}, {"xSave", "N"}, {"xDelete", "N"}, {"Order", "0,0,1,2,3,4"},
                        {"Checked", "NNNNNN"}};
            return a;
        }
    } bad;
    TDialogHost* previous = dlg_Host();
    dlg_SetHost(&bad);
    sgrd_CustomiseGrid(g.get(), "POS010");
    // The bad host is a local object, so the earlier host has to be put back before the test ends.
    dlg_SetHost(previous);
    EXPECT_EQ(shownCaptions(*g).size(), 6);
}

// Works the chooser screen directly, without a grid or a dialog host: FromRequest fills it and
// Answer reads the result.
TEST_F(GridLayout, ChooserScreenKeysAndMoveButtons)
{
    TfrmCMN005 f;
    // One flag for each entry: A and C start checked, B does not.
    f.FromRequest(TfrmCMN005::MakeRequest({"A", "B", "C"}, "YNY"));
    f.show();
    auto texts = [&] {
        QStringList t;
        for (int i = 0; i < f.clGridColumns->count(); ++i)
            t << f.clGridColumns->item(i)->text();
        return t;
    };
    EXPECT_EQ(f.clGridColumns->currentRow(), 0) << "the first entry is selected";
    EXPECT_TRUE(f.btnMoveUp->isEnabled()) << "both move buttons start enabled";
    EXPECT_TRUE(f.btnMoveDown->isEnabled());

    // The button is still enabled here, so MoveUp itself has to cope with row 0.
    f.MoveUp();   // the first entry cannot go up
    EXPECT_EQ(texts(), QStringList({"A", "B", "C"}));
    // The first press swaps A with B and the second swaps it with C, which works only if the
    // selection stays on A.
    QTest::keyClick(f.clGridColumns, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(texts(), QStringList({"B", "A", "C"}));
    QTest::keyClick(f.clGridColumns, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(texts(), QStringList({"B", "C", "A"}));
    EXPECT_FALSE(f.btnMoveDown->isEnabled());
    EXPECT_TRUE(f.btnMoveUp->isEnabled());
    f.MoveDown();   // the last entry cannot go down
    EXPECT_EQ(texts(), QStringList({"B", "C", "A"}));
    QTest::keyClick(f.clGridColumns, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(f.clGridColumns, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(texts(), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(f.btnMoveUp->isEnabled()) << "at the top";
    EXPECT_TRUE(f.btnMoveDown->isEnabled());

    QTest::keyClick(f.clGridColumns, Qt::Key_F2);
    // Answer can be read while the screen is still open; F2 has checked B along with the other
    // two.
    EXPECT_EQ(f.Answer().Fields.value("Checked"), "YYY");
    QTest::keyClick(f.clGridColumns, Qt::Key_F3);
    EXPECT_EQ(f.Answer().Fields.value("Checked"), "NNN");
    f.clGridColumns->item(1)->setCheckState(Qt::Checked);
    QTest::keyClick(f.clGridColumns, Qt::Key_F10);
    const TDialogAnswer a = f.Answer();
    EXPECT_EQ(a.Fields.value("xApply"), "Y");
    EXPECT_EQ(a.Fields.value("xSave"), "Y");
    EXPECT_EQ(a.Fields.value("xDelete"), "N");
    // Two moves down were undone by two moves up, so the order is the requested one again. Only B
    // was checked after F3, hence NYN below.
    EXPECT_EQ(a.Fields.value("Order"), "0,1,2");
    EXPECT_EQ(a.Fields.value("Checked"), "NYN");
    EXPECT_TRUE(f.isHidden());

    // "Select ALL" on a list of one entry; F9 restores the defaults
    TfrmCMN005 one;
    one.FromRequest(TfrmCMN005::MakeRequest({"Only"}, "N"));
    one.show();
    one.btnSelectAll->click();
    EXPECT_EQ(one.clGridColumns->item(0)->checkState(), Qt::Checked);
    QTest::keyClick(one.clGridColumns, Qt::Key_F9);
    // Restoring defaults asks for the delete alone; applying or saving as well would bring a
    // layout back.
    EXPECT_TRUE(!one.xApply && !one.xSave && one.xDelete);
}

} // namespace

// ------------------------------------------------------------------ alignment

TEST_F(GridLayout, AColumnSetToCentreStaysCentredWhereverItIsMoved)
{
    auto g = makeGrid();
    g->SetColumnAlignment(g->ColumnIndex("TillNo"), Qt::AlignHCenter);
    // From place 0 to place 4, so alignment tied to the place instead of the column would now fall
    // on another column.
    g->MoveColumn(g->ColumnIndex("TillNo"), 4);
    const auto alignment = [&](const char* field) {
        // ColumnIndex gives the column's own number, not its shown place, so the lookup still
        // finds Till No. after the move.
        return g->Model()->index(0, g->ColumnIndex(field)).data(Qt::TextAlignmentRole).toInt();
    };
    // Only the horizontal part was set; the vertical centring is added by the grid.
    EXPECT_EQ(alignment("TillNo"), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_EQ(alignment("TillName"), int(Qt::AlignLeft | Qt::AlignVCenter)) << "text keeps the left";
    EXPECT_EQ(alignment("Sales"), int(Qt::AlignRight | Qt::AlignVCenter)) << "numbers keep the right";
}
