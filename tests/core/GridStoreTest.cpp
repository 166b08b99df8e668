// The grids' column store: cells come back as they went in, and sorting,
// grouping and filtering read the numbers and shared texts right.
#include "GridTestSupport.h"
#include "QueryModel.h"
#include "SysGridStore.h"

#include <QRandomGenerator>
#include <QStandardItemModel>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>

using namespace gridtest;

namespace {

using Cell = std::optional<QString>;   // nullopt: NULL
// A Cell made from "" holds an empty text and is not equal to Null, so the tables below can list
// both and expect them to stay apart.
const Cell Null = std::nullopt;

// ------------------------------------------------------------------ store

TEST(GridStore, CellsComeBackAsTheyWentIn)
{
    using S = TGridStore::TStorage;
    // The storage is judged for the whole column: one cell that does not read back as written
    // makes it Text. "1500.50" reads as 1500.5 and would come back as "1500.5", and
    // "123456789012345678" would come back as 123456789012345680. NULLs do not count against
    // numbers, and a column of NULLs alone stays Empty.
    const struct {
        const char* what;
        QList<Cell> cells;
        S storage;
    } cases[] = {
        {"numbers written as they read back", {"12", "1500.5", "-35.25", "0", "-0", "500000", "0.00001"}, S::Number},
        {"NULLs around numbers", {Null, Null, "5", Null}, S::Number},
        {"a number with a scale stays text", {"1500.50", "12"}, S::Text},
        {"numbers, then one that does not read back", {"12", "7", "1500.50", "7", Null}, S::Text},
        {"numbers, then a date", {"3", Null, "2024/05/01", "3"}, S::Text},
        {"leading zeros, signs and blanks", {"0012", "12", "+5", " 5", "5 ", "1.0"}, S::Text},
        {"numbers, then an exponent", {"5", "1e+20", "5"}, S::Text},
        {"not finite", {"NaN", "Infinity", "-Infinity", "5"}, S::Text},
        {"beyond a double's digits", {"123456789012345678", "1"}, S::Text},
        {"NULL and an empty text apart", {Null, "", "Café", "", Null, "Café"}, S::Text},
        {"only NULLs", {Null, Null}, S::Empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGridStore store;
        store.SetFields({"A"}, int(c.cells.size()));
        for (const Cell& cell : c.cells)
            cell ? store.AppendText(0, *cell) : store.AppendNull(0);
        store.Squeeze();
        EXPECT_EQ(store.Storage(0), c.storage);
        // Stops the test here on a wrong count, because the loop below reads rows by the index of
        // the expected cells.
        ASSERT_EQ(store.RowCount(), c.cells.size());
        for (int r = 0; r < c.cells.size(); ++r) {
            const Cell& cell = c.cells[r];
            EXPECT_EQ(store.IsNull(0, r), !cell) << r;
            // QString treats a null and an empty text as equal, so this check alone cannot tell
            // NULL from "". The IsNull check above and the isValid check below do that.
            EXPECT_EQ(store.Text(0, r), cell.value_or(QString())) << r;
            const QVariant v = store.Value(0, r);
            EXPECT_EQ(v.isValid(), bool(cell)) << r;
            if (cell) {
                // Cells appended as text come back as QString even when the column is stored as
                // numbers. Only cells added with AppendNumber come back as Double, as the shared
                // text test shows.
                EXPECT_EQ(v.typeId(), QMetaType::QString) << r;
            }
            // equal keys for equal cells only
            for (int o = 0; o < c.cells.size(); ++o)
                EXPECT_EQ(store.Key(0, r) == store.Key(0, o), c.cells[r] == c.cells[o]) << r << " " << o;
        }
    }
}

TEST(GridStore, NumbersOfEveryShapeAreKeptOnlyWhenTheyReadBackAsWritten)
{
    // A text is a number cell exactly when the shortest digits of the double
    // it reads as, in plain notation, are the text itself; the double is the
    // one the text reads as. Texts of every shape: signs, leading zeros,
    // trailing decimal zeros, up to 18 digits and 22 decimals.
    QStringList texts = {"0",    "-0",   "0.1",   "-0.1",  "0.30000000000000004", "0.3", "9007199254740993",
                         "999999999999999", "9999999999999999", "0.0000000000000000000001",
                         "123456789012345.6", "12345678901234.56", "1.7976931348623157", "00", "0.", ".5", "-",
                         "--1", "1.2.3", "5e3"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(20261217);
    for (int i = 0; i < 20000; ++i) {
        QString t = random.bounded(4) == 0 ? "-" : "";
        // The upper bound of bounded is exclusive: whole is 1 to 18, and decimals is 0 in about a
        // quarter of the texts and otherwise 1 to 22.
        const int whole = random.bounded(1, 19), decimals = random.bounded(4) == 0 ? 0 : random.bounded(1, 23);
        // With more than one whole digit, the first is 1 to 9 in seven of eight texts. The eighth
        // may start with a zero, which makes a text such as "0012" that a number cannot give back.
        for (int d = 0; d < whole; ++d)
            t += QChar('0' + (d == 0 && whole > 1 && random.bounded(8) != 0 ? random.bounded(1, 10) : random.bounded(10)));
        if (decimals > 0) {
            t += '.';
            // Zeros are drawn more often than other digits, about four times in ten, so that many
            // texts end in a zero and must stay text.
            for (int d = 0; d < decimals; ++d)
                t += QChar('0' + (random.bounded(3) == 0 ? 0 : random.bounded(10)));
        }
        texts << t;
    }
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        const QByteArray bytes = t.toLatin1();
        double expected = 0;
        const auto parsed = std::from_chars(bytes.data(), bytes.data() + bytes.size(), expected);
        // Large enough for plain notation: the largest double has 309 digits before the point.
        // to_chars writes no closing zero byte, so the length is taken from written.ptr.
        char back[400];
        const auto written = std::to_chars(back, back + sizeof back, expected, std::chars_format::fixed);
        // The order matters little, but each condition shuts out a shape: the first character
        // refuses ".5", the end pointer refuses "1.2.3", where parsing stops after "1.2", and the
        // last comparison refuses "5e3", which is written back as "5000". "9007199254740993" fails
        // there too, as the nearest double is 9007199254740992.
        const bool number = !bytes.isEmpty() && (bytes[0] == '-' || (bytes[0] >= '0' && bytes[0] <= '9')) &&
                            parsed.ec == std::errc() && parsed.ptr == bytes.data() + bytes.size() &&
                            std::isfinite(expected) && QByteArray(back, written.ptr - back) == bytes;
        TGridStore store;
        store.SetFields({"A"}, 1);
        store.AppendText(0, t);
        store.Squeeze();
        ASSERT_EQ(store.Storage(0), number ? TGridStore::TStorage::Number : TGridStore::TStorage::Text);
        EXPECT_EQ(store.Text(0, 0), t);
        double kept = 0;
        if (number) {
            ASSERT_TRUE(store.Number(0, 0, &kept));
            // Compares the bits because == takes -0 and 0 as equal, and a lost sign would go
            // unseen.
            EXPECT_EQ(std::bit_cast<quint64>(kept), std::bit_cast<quint64>(expected));
        }
    }
}

TEST(GridStore, SharedTextsAreKeptOnceAndNumberTypesStayNumbers)
{
    TGridStore store;
    // No row count is given here, unlike in the tests above, so the store has to grow as cells
    // arrive.
    store.SetFields({"Region", "Qty"});
    const QStringList regions = {"North", "South", "North", "north", "South", "North"};
    for (const QString& r : regions)
        store.AppendText(0, r);
    // Row i holds i * 1.5, so row 3 is the 4.5 that is checked below, both before and after the
    // column turns to texts.
    for (int i = 0; i < regions.size(); ++i)
        store.AppendNumber(1, i * 1.5);
    store.Squeeze();
    // Six cells hold three different texts: North, South and north.
    EXPECT_EQ(store.DistinctCount(0), 3);
    EXPECT_EQ(store.Id(0, 0), store.Id(0, 5));
    EXPECT_NE(store.Id(0, 0), store.Id(0, 3)) << "case counts for a shared text";
    // Numbers appended as numbers are marked as typed, and Value gives them back as Double, not as
    // text.
    EXPECT_TRUE(store.TypedNumbers(1));
    EXPECT_EQ(store.Value(1, 3).typeId(), QMetaType::Double);
    EXPECT_EQ(store.Text(1, 3), "4.5");

    // appending after the store was squeezed still finds the shared texts
    store.AppendText(0, u"South");
    store.AppendText(0, u"East");
    // The new South is row 6 and must get the id of row 1. East is new, which brings the distinct
    // texts to four.
    EXPECT_EQ(store.Id(0, 6), store.Id(0, 1));
    EXPECT_EQ(store.DistinctCount(0), 4);
    // a text among number types turns the column to texts, keeping the cells
    store.AppendText(1, u"n/a");
    // The six numbers already in the column have to be turned into their texts; the new text then
    // follows as row 6.
    EXPECT_EQ(store.Storage(1), TGridStore::TStorage::Text);
    EXPECT_EQ(store.Text(1, 3), "4.5");
    EXPECT_EQ(store.Text(1, 6), "n/a");
}

// ------------------------------------------------------------------ grid

// Nine rows: a text column V that starts with numbers and turns to texts, a
// float column N, a text column Region with case variants and blanks, and
// an amount that groups on its shown text.
const QStringList kRows = {
    "(1, '10', 10::float8, 'North', 1.001::float8)",
    "(2, NULL, NULL, NULL, 2::float8)",
    "(3, '9', 9::float8, 'north', 1.004::float8)",
    "(4, 'abc', 100::float8, 'North', 1.006::float8)",
    "(5, '', -2.5::float8, '', 2::float8)",
    "(6, '-2.5', 0.5::float8, 'South', 1.001::float8)",
    "(7, 'Abc', '-0'::float8, 'South', 1.006::float8)",
    "(8, '9.0', 0::float8, 'North', 2::float8)",
    "(9, '100', 123456789012.5::float8, 'South', 1.004::float8)",
};

class GridStoreRows : public GridFixture {
protected:
    // Sorting by Id fixes the source order. The tests on ties rely on it, because equal cells are
    // expected in that order.
    void open(TQuery& q, const QStringList& rows = kRows)
    {
        q.SQL << "SELECT * FROM (VALUES " + rows.join(",") + ") AS t(Id, V, N, Region, Amount) ORDER BY Id";
        q.Open();
    }
    // Builds a loaded grid in which the kinds of V and N are chosen by the test. The query ends
    // with this function while the grid is sorted, grouped and filtered afterwards, so the grid
    // must not need the query after SetQuery.
    std::unique_ptr<TSysGrid> grid(TGridColumnKind vKind, TGridColumnKind nKind)
    {
        auto g = std::make_unique<TSysGrid>();
        g->AddColumn("Id", "Id", 40, TGridColumnKind::Integer);
        g->AddColumn("V", "V", 60, vKind);
        g->AddColumn("N", "N", 60, nKind);
        g->AddColumn("Region", "Region", 60);
        g->AddColumn("Amount", "Amount", 60, TGridColumnKind::Float);
        TQuery q("rows", &env.qData.Corvane);
        open(q);
        g->SetQuery(q);
        return g;
    }
    static QStringList ids(const TSysGrid& g) { return columnTexts(g, "Id"); }
    // Writes the shown rows as one list: a group row as "# " and its text, a record as its Id.
    // Shown positions differ from source rows once the grid is sorted or grouped, so SourceRow
    // translates them first.
    static QStringList shown(const TSysGrid& g)
    {
        QStringList out;
        const TSysGridModel* m = g.Model();
        for (int r = 0; r < g.RowCount(); ++r)
            out << (m->IsGroupRow(r) ? "# " + m->GroupText(r) : m->DisplayText(m->SourceRow(r), 0));
        return out;
    }
};

TEST_F(GridStoreRows, SortingTextsNumbersAndNulls)
{
    using K = TGridColumnKind;
    // In V sorted as numbers, rows 3 and 8 hold 9 and 9.0 and tie, and NULL ties with the empty
    // text. Descending turns the values round but not the ties, so "3 8" and "2 5" keep their
    // order and the result is not the ascending list reversed. As texts, "10" and "100" come
    // before "9". In Region, "north" follows "North" but comes before "South", which plain
    // character code order would not give.
    const struct {
        const char* what;
        QString column;
        K kind;
        // In N, -0 and 0 tie, so row 7 stays before row 8. The Integer kind still sorts 0.5 after
        // 0: were the fraction dropped, row 6 would tie with them and come first.
        Qt::SortOrder order;
        QString ids;
    } cases[] = {
        // blanks first, then numbers by value, then other texts; ties keep their order
        {"numbers among texts", "V", K::Float, Qt::AscendingOrder, "2 5 6 3 8 1 9 7 4"},
        {"numbers among texts, descending", "V", K::Float, Qt::DescendingOrder, "4 7 9 1 3 8 6 2 5"},
        {"numbers among texts, as texts", "V", K::Text, Qt::AscendingOrder, "2 5 6 1 9 3 8 7 4"},
        {"a number column", "N", K::Float, Qt::AscendingOrder, "2 5 7 8 6 3 1 4 9"},
        {"a number column, integers", "N", K::Integer, Qt::AscendingOrder, "2 5 7 8 6 3 1 4 9"},
        {"a number column, descending", "N", K::Float, Qt::DescendingOrder, "9 4 1 3 6 7 8 5 2"},
        {"a number column as texts", "N", K::Text, Qt::AscendingOrder, "2 7 5 8 6 1 4 9 3"},
        {"shared texts", "Region", K::Text, Qt::AscendingOrder, "2 5 1 4 8 3 6 7 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the column under test gets the kind of the case; the other keeps a fixed one.
        auto g = grid(c.column == "V" ? c.kind : K::Text, c.column == "N" ? c.kind : K::Float);
        g->SortBy(g->ColumnIndex(c.column), c.order);
        EXPECT_EQ(ids(*g).join(' '), c.ids);
    }
}

TEST_F(GridStoreRows, GroupingOnSharedTextsAndShownNumbers)
{
    auto g = grid(TGridColumnKind::Text, TGridColumnKind::Float);
    // The sort by Id stays in force inside the groups, which is why the blank group lists 5 before
    // 2 and North lists 8, 4, 1.
    g->SortBy(g->ColumnIndex("Id"), Qt::DescendingOrder);
    g->GroupBy(g->ColumnIndex("Region"));
    EXPECT_EQ(shown(*g), QStringList({"# Region : (blank) (2)", "5", "2", "# Region : North (3)", "8", "4", "1",
                                      "# Region : north (1)", "3", "# Region : South (3)", "9", "7", "6"}))
        << "NULL and an empty text show alike; a shared text differing in case is a group of its own";

    // amounts group on the text they show: 1.001 and 1.004 are both "1.00"
    g->SetGroupColumns({g->ColumnIndex("Amount"), g->ColumnIndex("Region")});
    EXPECT_EQ(shown(*g), QStringList({"# Amount : 1.00 (4)", "# Region : North (1)", "1", "# Region : north (1)", "3",
                                      "# Region : South (2)", "9", "6", "# Amount : 1.01 (2)",
                                      "# Region : North (1)", "4", "# Region : South (1)", "7", "# Amount : 2.00 (3)",
                                      "# Region : (blank) (2)", "5", "2", "# Region : North (1)", "8"}));
    // collapsing a nested group keys on the shared texts of both levels
    g->Model()->ToggleGroup(5);   // Amount 1.00, Region South
    // Fully open there are 19 rows: 9 records, 3 Amount groups and 7 Region groups. Closing this
    // group hides its two records, 9 and 6, and leaves 17, while ExpandedRows still gives all 19.
    EXPECT_EQ(g->RowCount(), 17);
    EXPECT_EQ(g->Model()->ExpandedRows().size(), 19);
}

TEST_F(GridStoreRows, FiltersAgreeWithTheConditionOnEveryCell)
{
    // Each condition, set as a column filter, keeps exactly the rows whose
    // cell text meets it.
    using namespace gflt;
    const struct {
        QString column, op, value;
    } cases[] = {
        {"V", Equal, "9"},        {"V", Equal, "ABC"},     {"V", Less, "10"},       {"V", GreaterEqual, "abc"},
        {"V", Blank, ""},         {"V", NotBlank, ""},     {"V", Contains, "0"},    {"V", NotEqual, "9"},
        {"N", Greater, "0"},      {"N", LessEqual, "-0"},  {"N", Equal, "0"},       {"N", Contains, ".5"},
        {"N", BeginsWith, "-"},   {"N", Less, "abc"},      {"N", Equal, ""},        {"N", NotEqual, "100.0"},
        {"Region", Equal, "north"}, {"Region", NotContains, "th"}, {"Region", EndsWith, "H "},
        {"Amount", Greater, "1.004"}, {"Amount", Equal, "2"},
    };
    auto g = grid(TGridColumnKind::Text, TGridColumnKind::Float);
    // A second, unsorted reading of the same rows supplies the expected Ids, independent of the
    // grid's store.
    TQuery q("raw", &env.qData.Corvane);
    open(q);
    for (const auto& c : cases) {
        SCOPED_TRACE((c.column + " " + c.op + " '" + c.value + "'").toStdString());
        const TGridCondition cond{QString(), c.op, c.value};
        // The expected rows come from calling Matches on the raw cells, so this test proves that
        // the grid agrees with Matches, not that Matches itself is right.
        QStringList expected;
        const int f = q.FieldIndex(c.column);
        // NULL is passed as an invalid QVariant and an empty text as a valid one, so the condition
        // can see the difference.
        for (int r = 0; r < q.RecordCount(); ++r)
            if (cond.Matches(q.isNull(r, f) ? QVariant() : QVariant(q.text(r, f))))
                expected << q.text(r, 0);
        g->SetColumnFilter(g->ColumnIndex(c.column), cond);
        EXPECT_EQ(ids(*g), expected);
        // Without this, the filters of earlier cases would stay on other columns and narrow the
        // later results.
        g->ClearFilters();
    }

    // criteria on a field the grid does not show are read from the rows; a
    // field the rows lack is left out
    g->ClearColumns();
    g->AddColumn("Id", "Id", 40, TGridColumnKind::Integer);
    // Region gives rows 6, 7 and 9, with field name and value matched regardless of case. N below
    // 0 adds row 5 with -2.5; the NULL in row 2 does not count as below 0. The unknown field
    // neither adds rows nor empties the result.
    TGridFilter any;
    any.Match = "OR";
    any.Conditions << TGridCondition{"region", gflt::Equal, "SOUTH"} << TGridCondition{"N", gflt::Less, "0"}
                   << TGridCondition{"Dropped", gflt::Equal, "x"};
    g->SetFilter(any);
    EXPECT_EQ(ids(*g), QStringList({"5", "6", "7", "9"}));
}

TEST_F(GridStoreRows, RefreshAndEditedSourcesAreReadAgain)
{
    // a query model read again with other rows: sorting and grouping stay,
    // nothing of the old rows is left
    TQueryModel rows;
    TSysGrid g;
    g.AddColumn("Id", "Id", 40, TGridColumnKind::Integer);
    g.AddColumn("Region", "Region", 60);
    // The model is attached while still empty, so the grid has to pick up the later Load and Clear
    // calls by itself.
    g.SetSourceModel(&rows);
    {
        TQuery q("all", &env.qData.Corvane);
        open(q);
        rows.Load(q);
    }
    g.SortBy(0, Qt::DescendingOrder);
    g.GroupBy(1);
    EXPECT_EQ(g.RecordCount(), 9);
    {
        TQuery q("few", &env.qData.Corvane);
        // These are the rows with Ids 1, 6 and 9: one in North and two in South.
        open(q, {kRows[0], kRows[5], kRows[8]});
        rows.Load(q);
    }
    // Descending Ids and the Region groups set before the second Load still apply, and no group of
    // the first nine rows remains.
    EXPECT_EQ(shown(g), QStringList({"# Region : North (1)", "1", "# Region : South (2)", "9", "6"}));
    rows.Clear();
    EXPECT_EQ(g.RowCount(), 0);

    // another item model: number types sort as numbers even in a text
    // column, and an edited cell is shown and sorted at once
    QStandardItemModel items(0, 2);
    items.setHorizontalHeaderLabels({"Code", "Qty"});
    for (int i : {10, 9, 100}) {
        auto* qty = new QStandardItem;
        // Stores an int and not a text. That decides the order below: as texts, 10 and 100 would
        // come before 9, although the column has the default kind.
        qty->setData(i, Qt::EditRole);
        items.appendRow({new QStandardItem(QString::number(i)), qty});
    }
    TSysGrid h;
    h.AddColumn("Code", "Code", 60);
    h.AddColumn("Qty", "Qty", 60);
    h.SetSourceModel(&items);
    h.SortBy(1);
    EXPECT_EQ(columnTexts(h, "Qty"), QStringList({"9", "10", "100"}));
    h.SortBy(0);
    EXPECT_EQ(columnTexts(h, "Code"), QStringList({"10", "100", "9"})) << "texts stay texts";
    // The grid is sorted by Code at this point, so the changed text has to move its row to the top
    // without another SortBy.
    items.item(2, 0)->setText("0100");
    // Source row 2 changes from 100 to 1, so the sort by Qty below starts with it. A value kept
    // from before the edit would leave it last.
    items.item(2, 1)->setData(1, Qt::EditRole);
    EXPECT_EQ(columnTexts(h, "Code"), QStringList({"0100", "10", "9"}));
    h.SortBy(1);
    EXPECT_EQ(columnTexts(h, "Qty"), QStringList({"1", "9", "10"}));
}

} // namespace
