/*
 * Shows a query or another item model as a table that can be sorted, grouped, filtered, summed and
 * searched. The model reads its source into a column store, maps the grid's columns to store
 * fields, and then builds one flat list of group, data and footer rows; a change of sort, group or
 * filter builds that list again. The view paints group rows itself, and the header and footer
 * follow the same columns. TSysGrid joins these parts, carries the current row across rebuilds and
 * turns clicks, keys and commands into model calls. The last functions save and restore the layout
 * as text.
 */
#include "SysGrid.h"

#include "QueryModel.h"
#include "SysGridFind.h"
#include "SysGridPrint.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysStatusBar.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <utility>
#include <bit>
#include <cmath>

namespace {

// Joins the texts of nested groups into one key. A control character keeps "A" + "BC" and "AB" +
// "C" apart, which plain joining would not.
const QChar kKeySeparator(0x1f);

// 1234567.5 with 2 decimals: "1 234 567.50", by the one amount formatter.
QString formatFloat(double value, int decimals)
{
    // Decimals outside 0 to 10 are drawn to the nearer end: -1 gives none and 12 gives 10.
    return sg_FormatAmount(value, qBound(0, decimals, 10), true);
}

// What compareKeys needs of one cell. D counts only when Number is set. S is a view that owns
// nothing, so the text behind it must live as long as the key.
struct SortKey {
    bool Number = false;
    double D = 0;
    QStringView S;
};

// Returns -1, 0 or 1. In a text column no key has Number set, so "10" comes before "9" there,
// while a numeric column puts 9 first.
int compareKeys(const SortKey& a, const SortKey& b)
{
    // NaN is neither less nor greater than a number, so without its own test it would tie with
    // each of them and std::sort would lose the consistent order it relies on.
    if (a.Number && b.Number) {
        // a value that is not a number (NaN) sorts after every number
        if (std::isnan(a.D) || std::isnan(b.D))
            return std::isnan(a.D) == std::isnan(b.D) ? 0 : (std::isnan(a.D) ? 1 : -1);
        return a.D < b.D ? -1 : (a.D > b.D ? 1 : 0);
    }
    if (a.Number != b.Number) {
        // blanks first, then numbers, then other texts
        if (a.S.trimmed().isEmpty() && !a.Number)
            return -1;
        if (b.S.trimmed().isEmpty() && !b.Number)
            return 1;
        return a.Number ? -1 : 1;
    }
    const int c = a.S.compare(b.S, Qt::CaseInsensitive);
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Case decides only between texts that are otherwise equal. "abc" and "ABC" end up side by
    // side but remain two different cells.
    const int d = a.S.compare(b.S, Qt::CaseSensitive);
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// How a column's cells are aligned: as designed, else text left and numbers right.
int cellAlignment(const TGridColumn& c)
{
    // Only the horizontal part of the designed alignment is used. Cells are centred vertically in
    // either case.
    if (c.Alignment & Qt::AlignHorizontal_Mask)
        return int((c.Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    return int(c.Kind == TGridColumnKind::Text ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
}

// A text as a number, as the grids read one: trimmed, C notation.
bool textNumber(const QString& text, double* out)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    // The target is written only on success, so a caller's earlier value survives a text that is
    // not a number.
    if (ok)
        *out = d;
    return ok;
}

} // namespace

// ================================================================== model

TSysGridModel::TSysGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Changes to the source, even of a single cell, lead to a full reload. The signals of the former
// source are cut first, so that it can no longer rebuild a grid that has moved on.
void TSysGridModel::SetSource(QAbstractItemModel* source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        // The order matters: the columns are mapped by the field names of the new store, and
        // Rebuild reads rows through that mapping.
        auto rebuild = [this] {
            loadSource();
            mapSourceColumns();
            Rebuild();
        };
        connect(m_source, &QAbstractItemModel::modelReset, this, rebuild);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, rebuild);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, rebuild);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, rebuild);
        connect(m_source, &QAbstractItemModel::columnsInserted, this, rebuild);
        connect(m_source, &QAbstractItemModel::columnsRemoved, this, rebuild);
        connect(m_source, &QAbstractItemModel::headerDataChanged, this, rebuild);
        connect(m_source, &QAbstractItemModel::dataChanged, this, rebuild);
        // The pointer is cleared before the reload, so that loadSource takes the branch without a
        // source and m_store stops pointing into the model that is going.
        connect(m_source, &QObject::destroyed, this, [this] {
            m_source = nullptr;
            loadSource();
            mapSourceColumns();
            Rebuild();
        });
    }
    loadSource();
    mapSourceColumns();
    Rebuild();
}

void TSysGridModel::loadSource()
{
    // Afterwards m_store points either to the query model's store, which is read in place, or to
    // m_own, which is empty without a source. The other methods therefore use m_store without
    // testing it.
    m_own.Clear();
    if (auto* q = qobject_cast<TQueryModel*>(m_source)) {
        m_store = &q->Store();
        return;
    }
    m_store = &m_own;
    if (!m_source)
        return;
    // Another item model: its rows are copied into the grid's own store.
    // A column whose values all hold number types keeps them as numbers.
    const int n = m_source->columnCount(), rows = m_source->rowCount();
    QStringList fields;
    for (int s = 0; s < n; ++s)
        fields << m_source->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
    // The fields come first, then the values column by column from the top. Each column gets
    // exactly one entry per source row, NULL included, which keeps the rows of different columns
    // in step.
    m_own.SetFields(fields, rows);
    for (int s = 0; s < n; ++s) {
        // One value that is no number makes the whole column text: 1, 2 and "n/a" are stored as
        // "1", "2" and "n/a". NULL does not count against numbers.
        bool numbers = true;
        for (int r = 0; r < rows && numbers; ++r) {
            const QVariant v = m_source->index(r, s).data(Qt::EditRole);
            if (v.isValid() && !v.isNull() && !sgrd_HoldsNumber(v))
                numbers = false;
        }
        for (int r = 0; r < rows; ++r) {
            const QVariant v = m_source->index(r, s).data(Qt::EditRole);
            if (!v.isValid() || v.isNull())
                m_own.AppendNull(s);
            else if (numbers)
                m_own.AppendNumber(s, v.toDouble());
            else
                m_own.AppendText(s, v.toString());
        }
    }
    m_own.Squeeze();
}

int TSysGridModel::SourceRowCount() const { return m_store->RowCount(); }

// Keeps the store field of each grid column, or -1 where the store has none. It must run after a
// change of the store or of the columns, since storeColumn hands out these positions without
// checking the names again.
void TSysGridModel::mapSourceColumns()
{
    m_sourceColumn.fill(-1, m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        m_sourceColumn[c] = m_store->FieldIndex(m_columns[c].FieldName);
}

// An invalid result means that the row or the field does not exist. A cell without a value comes
// back as an empty text, so a caller can tell the two apart.
QVariant TSysGridModel::SourceValue(int sourceRow, const QString& field) const
{
    if (sourceRow < 0 || sourceRow >= m_store->RowCount())
        return {};
    const int s = m_store->FieldIndex(field);
    if (s < 0)
        return {};
    const QVariant v = m_store->Value(s, sourceRow);
    return v.isValid() ? v : QVariant(QString());
}

void TSysGridModel::SetColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].Alignment = alignment;
    // Only the look changes, so the cells are repainted without a rebuild. Without rows there is
    // no last index to name.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

// Totals, group sums and group footers all come out of buildRows, so a change here needs a rebuild
// and not just a repaint.
void TSysGridModel::SetColumnSummed(int column, bool summed)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].Summed = summed;
    Rebuild();
}

// Sorting, grouping and column filters refer to columns by position and would point at the wrong
// ones, so they are dropped. The named filter goes by field name and stays. The model is reset
// because the number of columns may change, while Rebuild only exchanges rows.
void TSysGridModel::SetColumns(const QList<TGridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    m_groupColumns.clear();
    m_columnFilters.clear();
    m_collapsed.clear();
    mapSourceColumns();
    m_dataRows = buildRows(true, true, m_rows, m_groups, &m_totals);
    endResetModel();
    emit RowsRebuilt();
}

// All names are tried before any field, so a column's own name wins over another column's equal
// field name. The first match counts, and upper and lower case are the same.
int TSysGridModel::ColumnOf(const QString& nameOrField) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].Name.compare(nameOrField, Qt::CaseInsensitive) == 0)
            return c;
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].FieldName.compare(nameOrField, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int TSysGridModel::storeColumn(int column) const
{
    return column >= 0 && column < m_sourceColumn.size() ? m_sourceColumn[column] : -1;
}

QVariant TSysGridModel::Value(int sourceRow, int column) const
{
    const int s = storeColumn(column);
    if (s < 0)
        return {};
    return m_store->Value(s, sourceRow);
}

// A numeric column shows the stored number or, failing that, a text that reads as one. With 2
// decimals "1234.5" appears as "1 234.50", while "n/a" appears as it is. Integer columns round
// halves away from zero: 2.5 becomes 3.
QString TSysGridModel::DisplayText(int sourceRow, int column) const
{
    const int s = storeColumn(column);
    if (s < 0 || m_store->IsNull(s, sourceRow))
        return {};
    const TGridColumn& c = m_columns[column];
    if (c.Kind == TGridColumnKind::Text)
        return m_store->Text(s, sourceRow);
    double d = 0;
    const bool number = m_store->Number(s, sourceRow, &d) || textNumber(m_store->Text(s, sourceRow), &d);
    if (c.Kind == TGridColumnKind::Float && number)
        return formatFloat(d, c.Decimals);
    if (c.Kind == TGridColumnKind::Integer && number)
        return QString::number(qint64(std::llround(d)));
    return m_store->Text(s, sourceRow);
}

// The order of the list is the nesting, outermost first. Unknown and repeated columns are left
// out. The collapsed keys are built from the values of the former levels, so they are forgotten.
void TSysGridModel::SetGroupColumns(const QList<int>& columns)
{
    QList<int> valid;
    for (int c : columns)
        if (c >= 0 && c < m_columns.size() && !valid.contains(c))
            valid << c;
    m_groupColumns = valid;
    m_collapsed.clear();
    Rebuild();
}

void TSysGridModel::SetFilter(const TGridFilter& filter)
{
    m_filter = filter;
    Rebuild();
}

void TSysGridModel::SetColumnFilter(int column, const TGridCondition& condition)
{
    if (column < 0 || column >= m_columns.size())
        return;
    TGridCondition c = condition;
    // The field always comes from the column, so callers may leave it empty, as the filter menu
    // does. Each column holds one condition, and a new one replaces it.
    c.Field = m_columns[column].FieldName;
    m_columnFilters.insert(column, c);
    Rebuild();
}

void TSysGridModel::ClearColumnFilter(int column)
{
    if (m_columnFilters.remove(column))
        Rebuild();
}

void TSysGridModel::ClearFilters()
{
    m_filter.Clear();
    m_columnFilters.clear();
    Rebuild();
}

// Goes through the source rows regardless of the filters, so values that are filtered out can
// still be chosen. The limit takes the first values in row order and the sorting comes after it,
// so a cut list need not hold the smallest values.
QStringList TSysGridModel::DistinctValues(int column, int limit) const
{
    QStringList out;
    QSet<QString> seen;
    const int s = storeColumn(column);
    if (s < 0)
        return out;
    const int n = SourceRowCount();
    const bool shared = m_store->Storage(s) == TGridStore::TStorage::Text;
    // Columns with shared texts are checked by id first, which saves building a text for repeated
    // cells. The set of texts is still needed, because "A" and "A " have different ids but are the
    // same once trimmed.
    std::vector<bool> idSeen(shared ? size_t(m_store->DistinctCount(s)) : 0);
    for (int r = 0; r < n && out.size() < limit; ++r) {
        if (m_store->IsNull(s, r))
            continue;
        if (shared) {
            const quint32 id = m_store->Id(s, r);
            if (idSeen[id])
                continue;
            idSeen[id] = true;
        }
        const QString t = m_store->Text(s, r).trimmed();
        if (t.isEmpty() || seen.contains(t))
            continue;
        seen.insert(t);
        out << t;
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        double x = 0, y = 0;
        if (sgrd_VariantNumber(a, &x) && sgrd_VariantNumber(b, &y))
            return x < y;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return out;
}

// A condition made ready for a pass over the store: its result for NULL
// (and for a column the store lacks), cached per shared text, and numbers
// compared as numbers without their texts.
struct TSysGridModel::TCondition {
    // Borrowed from the model's filters, which must stay unchanged while the prepared condition is
    // in use.
    const TGridCondition* Condition = nullptr;
    int Store = -1;
    bool Empty = false;                  // the condition's result on an empty cell
    bool NumberValue = false;            // a comparison with a value that reads as a number
    double Number = 0;
    // Mutable because matches takes the condition as const and still fills in answers as it meets
    // new texts.
    mutable std::vector<qint8> ById;     // -1 not yet known, else 0/1
};

// Works out once what would otherwise be repeated for each row. Numbers are compared as numbers
// only for the six comparing operators and only when the condition's value reads as one; "contains
// 5" remains a matter of text.
TSysGridModel::TCondition TSysGridModel::prepare(const TGridCondition& condition, int store) const
{
    TCondition c;
    c.Condition = &condition;
    c.Store = store;
    c.Empty = condition.MatchesText(QString());
    const QString& op = condition.Operator;
    if (op == gflt::Equal || op == gflt::NotEqual || op == gflt::Less || op == gflt::LessEqual ||
        op == gflt::Greater || op == gflt::GreaterEqual)
        c.NumberValue = textNumber(condition.Value, &c.Number);
    // The size tells matches which way to go: the cache stays empty for columns that are not
    // stored as shared texts.
    if (store >= 0 && m_store->Storage(store) == TGridStore::TStorage::Text)
        c.ById.assign(size_t(m_store->DistinctCount(store)), qint8(-1));
    return c;
}

// Takes the cheapest way that applies: the ready answer for an empty cell, then the answer kept
// for a shared text, then a comparison of numbers, and last the cell's text.
bool TSysGridModel::matches(const TCondition& c, int sourceRow) const
{
    if (c.Store < 0 || m_store->IsNull(c.Store, sourceRow))
        return c.Empty;
    if (!c.ById.empty()) {
        const quint32 id = m_store->Id(c.Store, sourceRow);
        qint8& known = c.ById[id];
        // The text is tested at its first appearance only. A column with five different texts in
        // 100000 rows costs at most five text comparisons.
        if (known < 0)
            known = c.Condition->MatchesText(m_store->DistinctText(c.Store, id)) ? 1 : 0;
        return known == 1;
    }
    double d = 0;
    // NaN is left to the text comparison, since the tests below would take it as equal to any
    // number.
    if (c.NumberValue && m_store->Number(c.Store, sourceRow, &d) && !std::isnan(d)) {
        const int r = d < c.Number ? -1 : (d > c.Number ? 1 : 0);
        const QString& op = c.Condition->Operator;
        if (op == gflt::Equal)
            return r == 0;
        if (op == gflt::NotEqual)
            return r != 0;
        if (op == gflt::Less)
            return r < 0;
        if (op == gflt::LessEqual)
            return r <= 0;
        if (op == gflt::Greater)
            return r > 0;
        // Only GreaterEqual is left here, because prepare sets NumberValue for just these six
        // operators.
        return r >= 0;
    }
    return c.Condition->MatchesText(m_store->Text(c.Store, sourceRow));
}

// Returns source rows in rising order, which the stable sort later relies on. A row must pass each
// column filter and then the named filter as a whole.
QVector<int> TSysGridModel::acceptedRows() const
{
    const int n = SourceRowCount();
    QVector<int> rows;
    rows.reserve(n);
    // Column filters test every row (a column the store lacks reads as
    // empty); a condition of the named filter on a field the store lacks
    // is left out.
    std::vector<TCondition> columnFilters;
    for (auto it = m_columnFilters.cbegin(); it != m_columnFilters.cend(); ++it)
        columnFilters.push_back(prepare(it.value(), storeColumn(it.key())));
    std::vector<TCondition> named;
    for (const TGridCondition& c : m_filter.Conditions) {
        const int s = m_store->FieldIndex(c.Field);
        if (s >= 0)
            named.push_back(prepare(c, s));
    }
    // Anything other than "OR" joins the conditions with AND.
    const bool any = m_filter.Match.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0;
    for (int r = 0; r < n; ++r) {
        bool ok = true;
        for (const TCondition& c : columnFilters)
            if (!matches(c, r)) {
                ok = false;
                break;
            }
        // When no named condition is left, the named filter lets rows through. Without this test
        // an OR over nothing would refuse them all.
        if (ok && !named.empty()) {
            if (any) {
                ok = false;
                for (const TCondition& c : named)
                    if (matches(c, r)) {
                        ok = true;
                        break;
                    }
            } else {
                for (const TCondition& c : named)
                    if (!matches(c, r)) {
                        ok = false;
                        break;
                    }
            }
        }
        if (ok)
            rows << r;
    }
    return rows;
}

// The result is indexed by source row, not by the place in rows. Rows outside rows keep 0, which
// says nothing about them. The cells b, NULL, a, b get the ranks 2, 0, 1, 2.
std::vector<quint32> TSysGridModel::sortRanks(int column, const QVector<int>& rows, bool byShownText) const
{
    // Each row gets the rank of its cell among the distinct cells of the
    // rows: equal ranks for cells that sort alike. The distinct cells are
    // ordered once; the rows are then sorted by their ranks. For grouping,
    // neighbouring cells that show the same text (1.001 and 1.004 both as
    // "1.00") rank alike too, so that they make one group.
    std::vector<quint32> ranks(size_t(SourceRowCount()), 0);
    const int s = storeColumn(column);
    if (s < 0 || m_store->Storage(s) == TGridStore::TStorage::Empty)
        return ranks;   // every cell empty
    // The column's kind decides here, not the storage: texts in a numeric column are still read as
    // numbers where that is possible.
    const bool numeric = m_columns[column].Kind != TGridColumnKind::Text;
    // Grouping a numeric column takes the longer way below, because it has to compare the shown
    // texts, which this shortcut does not look at.
    if (m_store->Storage(s) == TGridStore::TStorage::Number && (numeric || m_store->TypedNumbers(s)) &&
        !(byShownText && numeric)) {
        // Numbers that sort as numbers: the rank of a cell is the place of
        // its value among the distinct values in order, NULL before all and
        // a value that is not a number (NaN) after all. Each value becomes a
        // key that orders as the numbers do (-0 as 0, every NaN one key).
        const auto keyOf = [](double v) -> quint64 {
            if (std::isnan(v))
                return ~quint64(0);
            if (v == 0)
                v = 0;
            // The bits of positive doubles already rise with their value, but negative ones run
            // backwards and lie above them. Inverting the negative patterns and setting the top
            // bit of the others puts -2, -1, 0 and 1 in that order as unsigned numbers.
            const quint64 b = std::bit_cast<quint64>(v);
            return (b >> 63) ? ~b : b | (quint64(1) << 63);
        };
        std::vector<quint64> sorted;
        sorted.reserve(size_t(rows.size()));
        bool anyNull = false;
        double d = 0;
        for (int r : rows) {
            if (m_store->Number(s, r, &d))
                sorted.push_back(keyOf(d));
            else
                anyNull = true;
        }
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        // Rank 0 is kept for NULL only if there is one: 5, NULL, 3 give 2, 0, 1, while 5, 3 give
        // 1, 0.
        const quint32 first = anyNull ? 1 : 0;
        for (int r : rows)
            ranks[size_t(r)] = m_store->Number(s, r, &d)
                                   ? first + quint32(std::lower_bound(sorted.begin(), sorted.end(), keyOf(d)) -
                                                     sorted.begin())
                                   : 0;
        return ranks;
    }

    std::vector<quint32> code(ranks.size(), 0);   // per row: its distinct cell
    std::vector<SortKey> keys;                    // per distinct cell
    // In the numbers branch the keys are views into these texts, so the vector has to live until
    // the last compareKeys call in the ranking loop.
    std::vector<QString> texts;                   // texts the keys look at, when not the store's
    if (m_store->Storage(s) == TGridStore::TStorage::Text) {
        const int d = m_store->DistinctCount(s);
        if (numeric)
            texts.resize(size_t(d));
        keys.resize(size_t(d) + 1);   // the last one is NULL
        // Texts that occur only in rows filtered out are neither read nor sorted. They get no
        // sample row below and so never enter the order.
        std::vector<bool> used(size_t(d), false);
        for (int r : rows) {
            const quint32 id = m_store->Id(s, r);
            code[size_t(r)] = id == TGridStore::NullId ? quint32(d) : id;
            if (id != TGridStore::NullId)
                used[id] = true;
        }
        for (int id = 0; id < d; ++id) {
            if (!used[size_t(id)])
                continue;
            SortKey& k = keys[size_t(id)];
            k.S = m_store->DistinctView(s, quint32(id));
            if (numeric) {
                texts[size_t(id)] = k.S.toString();
                k.Number = textNumber(texts[size_t(id)], &k.D);
            }
        }
    } else {
        // numbers: the distinct values of the rows, by their bits
        const bool asNumbers = numeric || m_store->TypedNumbers(s);
        std::vector<quint64> bits;
        bits.reserve(size_t(rows.size()));
        for (int r : rows)
            if (!m_store->IsNull(s, r))
                bits.push_back(m_store->Key(s, r));
        // This order goes by bit pattern and serves only to find duplicates and to look cells up
        // by binary search. compareKeys sets the real order afterwards, and there 0 and -0 get the
        // same rank again.
        std::sort(bits.begin(), bits.end());
        bits.erase(std::unique(bits.begin(), bits.end()), bits.end());
        const quint32 nullCode = quint32(bits.size());
        keys.resize(bits.size() + 1);
        if (!asNumbers)
            texts.resize(bits.size());
        for (size_t i = 0; i < bits.size(); ++i) {
            const double v = std::bit_cast<double>(bits[i]);
            SortKey& k = keys[i];
            // Values that do not count as numbers in a text column are compared by their written
            // form, where "10" comes before "9".
            if (asNumbers) {
                k.Number = true;
                k.D = v;
            } else {
                texts[i] = sgrd_NumberText(v);
                k.S = texts[i];
            }
        }
        for (int r : rows)
            code[size_t(r)] = m_store->IsNull(s, r)
                                  ? nullCode
                                  : quint32(std::lower_bound(bits.begin(), bits.end(), m_store->Key(s, r)) -
                                            bits.begin());
    }

    // the distinct cells in order, then dense ranks
    std::vector<quint32> order;
    std::vector<int> sample(keys.size(), -1);   // a row of each distinct cell
    for (int r : rows)
        if (sample[code[size_t(r)]] < 0)
            sample[code[size_t(r)]] = r;
    // Only cells with a sample row take part, so the extra key for NULL is ranked only when one of
    // the rows holds NULL.
    for (quint32 i = 0; i < keys.size(); ++i)
        if (sample[i] >= 0)
            order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](quint32 a, quint32 b) { return compareKeys(keys[a], keys[b]) < 0; });
    const bool shownTies = byShownText && numeric;   // a text column shows its cells as they are
    std::vector<quint32> rankOf(keys.size(), 0);
    quint32 rank = 0;
    QString shown, previousShown;
    for (size_t i = 0; i < order.size(); ++i) {
        // One sample row is enough, since rows with the same distinct cell show the same text.
        if (shownTies)
            shown = DisplayText(sample[order[i]], column);
        // The rank rises only where a neighbour sorts differently and, for grouping, also shows
        // another text. With 2 decimals the cells 2.001, 2.004 and 2.05 show 2.00, 2.00 and 2.05
        // and rank 0, 0, 1.
        if (i > 0 && compareKeys(keys[order[i - 1]], keys[order[i]]) != 0 && !(shownTies && shown == previousShown))
            ++rank;
        rankOf[order[i]] = rank;
        previousShown = shown;
    }
    for (int r : rows)
        ranks[size_t(r)] = rankOf[code[size_t(r)]];
    return ranks;
}

QVector<int> TSysGridModel::sortedSourceRows() const
{
    QVector<int> rows = acceptedRows();

    // The grouping columns, then the sort column, each by its ranks.
    if ((m_groupColumns.isEmpty() && (m_sortColumn < 0 || m_sortColumn >= m_columns.size())) || rows.isEmpty())
        return rows;
    // Group columns rank by the text they show, the sort column by its cells.
    QHash<int, std::vector<quint32>> groupRanks, sortRanksOf;
    // Group columns come first so that the rows of a group lie together. buildRows needs that, as
    // it opens a new group at each change of text.
    for (int c : m_groupColumns)
        if (!groupRanks.contains(c))
            groupRanks.insert(c, sortRanks(c, rows, true));
    if (m_sortColumn >= 0 && m_sortColumn < m_columns.size())
        sortRanksOf.insert(m_sortColumn, sortRanks(m_sortColumn, rows, false));
    struct TKey {
        const quint32* Rank;
        bool Descending;
    };
    // The keys are bare pointers into the rank vectors, so both hashes must stay alive and
    // unchanged until the sort is done.
    std::vector<TKey> keys;
    // A group column runs upwards unless it is the sort column too, in which case it follows the
    // chosen direction.
    for (int c : m_groupColumns)
        keys.push_back({groupRanks[c].data(), c == m_sortColumn && m_sortOrder == Qt::DescendingOrder});
    // Still of use when the sort column is also a group column: cells that share one shown text
    // get the order of their real values inside the group.
    if (m_sortColumn >= 0 && m_sortColumn < m_columns.size())
        keys.push_back({sortRanksOf[m_sortColumn].data(), m_sortOrder == Qt::DescendingOrder});
    // Rows that tie on each key keep their source order, because acceptedRows delivers them in
    // that order.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (const TKey& k : keys) {
            const quint32 x = k.Rank[a], y = k.Rank[b];
            if (x != y)
                return k.Descending ? x > y : x < y;
        }
        return false;
    });
    return rows;
}

// Only finite numbers count. A text such as "nan" reads as a number but would spoil the whole sum,
// so it is refused. The target may have been written even when the answer is false, so use it only
// after true.
bool TSysGridModel::numberAt(int sourceRow, int column, double* value) const
{
    const int s = storeColumn(column);
    if (s < 0 || m_store->IsNull(s, sourceRow))
        return false;
    return (m_store->Number(s, sourceRow, value) || textNumber(m_store->Text(s, sourceRow), value)) &&
           std::isfinite(*value);
}

// A column with a count text needs the footer just as a summed one does, so both make it visible.
bool TSysGridModel::HasSums() const
{
    for (const TGridColumn& c : m_columns)
        if (c.Summed || !c.CountText.isEmpty())
            return true;
    return false;
}

// The column's own SumDecimals wins when it is not negative. Otherwise an Integer column gives a
// whole number, a Float column uses its cell decimals, and a summed text column gets 2.
QString TSysGridModel::formatSum(double sum, int column) const
{
    const TGridColumn& c = m_columns[column];
    if (c.SumDecimals >= 0)
        return formatFloat(sum, c.SumDecimals);
    if (c.Kind == TGridColumnKind::Integer)
        return QString::number(qint64(std::llround(sum)));
    return formatFloat(sum, c.Kind == TGridColumnKind::Float ? c.Decimals : 2);
}

QString TSysGridModel::sumText(const QVector<double>& sums, int column) const
{
    // The list of sums is empty when nothing is summed, so its size is checked along with the
    // column count.
    if (column < 0 || column >= m_columns.size() || column >= sums.size() || !m_columns[column].Summed)
        return {};
    return formatSum(sums[column], column);
}

QString TSysGridModel::SumText(int column) const { return sumText(m_totals, column); }

// A sum has priority over a count text. The count covers the rows that pass the filters, also
// those inside collapsed groups: "%1 rows" with 12 such rows gives "12 rows".
QString TSysGridModel::FooterText(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    if (m_columns[column].Summed)
        return SumText(column);
    const QString& count = m_columns[column].CountText;
    return count.isEmpty() ? QString() : QString(count).replace(QStringLiteral("%1"), QString::number(m_dataRows));
}

bool TSysGridModel::IsGroupFooter(int row) const { return row >= 0 && row < m_rows.size() && m_rows[row].Footer; }

// Builds the flat list of rows to show without touching the model, so that the screen and
// ExpandedRows can both use it. A data row carries its source row, while a group row or footer
// carries -1 and a place in groups. The groups cover all accepted rows, collapsed or not, and the
// return value counts the accepted rows rather than those listed.
int TSysGridModel::buildRows(bool honourCollapse, bool footers, QVector<TShownRow>& rows, QVector<TGroup>& groups,
                             QVector<double>* totals) const
{
    rows.clear();
    groups.clear();
    const QVector<int> sorted = sortedSourceRows();
    const int levels = int(m_groupColumns.size());
    QList<int> summed, inGroups, inGroupRows;
    for (int c = 0; c < m_columns.size(); ++c) {
        const TGridColumn& column = m_columns[c];
        if (column.Summed)
            summed << c;
        // A column with a text for the group row is summed per group even when it is not summed in
        // the grid footer.
        if ((column.Summed && column.SummedInGroups) || !column.GroupRowSum.isEmpty())
            inGroups << c;
        if (!column.GroupRowSum.isEmpty())
            inGroupRows << c;
    }
    // One starting list for the totals and for each group. It stays empty when no column is
    // summed, so that plain grouping carries no sums.
    const QVector<double> zero(summed.isEmpty() && inGroups.isEmpty() ? 0 : int(m_columns.size()), 0.0);
    if (totals) {
        *totals = zero;
        // The totals run over the accepted rows, so collapsing a group does not change the grid
        // footer.
        for (int r : sorted)
            for (int c : summed) {
                double d = 0;
                if (numberAt(r, c, &d))
                    (*totals)[c] += d;
            }
    }
    // Without a column that is summed in groups, each group would end in an empty footer row, so
    // none are made.
    footers = footers && std::any_of(summed.begin(), summed.end(), [this](int c) { return m_columns[c].SummedInGroups; });
    if (levels == 0) {
        rows.reserve(sorted.size());
        for (int r : sorted)
            rows << TShownRow{r, -1};
        return int(sorted.size());
    }
    // Rows whose cells are the same need no new text: a level's text is
    // made again only where its cell changes.
    QStringList values(levels);
    QVector<quint64> keys(levels, 0);
    QVector<int> stores(levels, -1);
    for (int l = 0; l < levels; ++l)
        stores[l] = storeColumn(m_groupColumns[l]);
    // For each level, the place in groups of the group that is open now.
    QVector<int> current(levels, -1);
    QVector<bool> shown(levels + 1, true);   // shown[l]: rows at level l are shown
    QVector<int> counts;
    // A group's footer closes it, the innermost first, where its rows are shown.
    const auto close = [&](int from) {
        if (!footers)
            return;
        for (int l = levels - 1; l >= from; --l)
            if (shown[l + 1])
                rows << TShownRow{-1, current[l], true};
    };
    bool firstRow = true;
    for (int r : sorted) {
        // The outermost level at which this row leaves the previous row's group, or levels if it
        // stays. After North/A and North/B, the row South/B gives 0: both levels open again
        // although B has not changed.
        int first = firstRow ? 0 : levels;
        for (int l = 0; l < levels; ++l) {
            const quint64 key = stores[l] >= 0 ? m_store->Key(stores[l], r) : 0;
            if (!firstRow && key == keys[l])
                continue;
            keys[l] = key;
            QString text = DisplayText(r, m_groupColumns[l]);
            // Different cells can show the same text, as 2.001 and 2.004 do with 2 decimals. They
            // stay in one group, since the text decides.
            if (!firstRow && text == values[l])
                continue;
            values[l] = std::move(text);
            first = qMin(first, l);
        }
        // The footers must be added before the loop below replaces the open groups, because close
        // reads both current and shown. A row that stays in its groups gives first == levels and
        // closes nothing.
        if (!firstRow)
            close(first);
        firstRow = false;
        for (int l = first; l < levels; ++l) {
            TGroup g;
            g.Level = l;
            g.Column = m_groupColumns[l];
            // The key holds the texts of the outer levels too, so collapsing A under North leaves
            // A under South open.
            g.Key = values.mid(0, l + 1).join(kKeySeparator);
            const QString value = values[l].trimmed().isEmpty() ? QStringLiteral("(blank)") : values[l];
            g.Text = m_columns[g.Column].Caption + " : " + value;
            g.Sums = zero;
            groups << g;
            counts << 0;
            current[l] = int(groups.size()) - 1;
            // A group row is listed only if the groups around it are open. shown[0] is never
            // changed, so the outermost groups always appear.
            if (shown[l])
                rows << TShownRow{-1, current[l]};
            shown[l + 1] = shown[l] && (!honourCollapse || !m_collapsed.contains(g.Key));
        }
        // Counts and sums are taken before the test for shown rows, so a collapsed group still
        // reports all of its rows. An outer group counts the rows of its inner groups.
        for (int l = 0; l < levels; ++l)
            ++counts[current[l]];
        for (int c : inGroups) {
            double d = 0;
            if (numberAt(r, c, &d))
                for (int l = 0; l < levels; ++l)
                    groups[current[l]].Sums[c] += d;
        }
        if (shown[levels])
            rows << TShownRow{r, -1};
    }
    // The last groups have no following row to close them. With no rows at all nothing was opened,
    // and current still holds -1.
    if (!firstRow)
        close(0);
    // The counts and sums are complete only after the pass, so the captions are finished here, for
    // example "Region : North (12)".
    for (int i = 0; i < groups.size(); ++i) {
        groups[i].Text += QStringLiteral(" (%1)").arg(counts[i]);
        for (int c : inGroupRows)
            groups[i].Text += QStringLiteral("    ") +
                              QString(m_columns[c].GroupRowSum).replace(QStringLiteral("%1"), formatSum(groups[i].Sums[c], c));
    }
    return int(sorted.size());
}

// The new rows are worked out while the old ones still stand. Then the rows are announced, removed
// and inserted, so that the view follows each step. The first signal comes before the removal
// because the grid must read the current row while it still exists.
void TSysGridModel::Rebuild()
{
    QVector<TShownRow> rows;
    QVector<TGroup> groups;
    QVector<double> totals;
    const int accepted = buildRows(true, true, rows, groups, &totals);
    emit RowsAboutToBeRebuilt();
    if (!m_rows.isEmpty()) {
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    // Groups and totals are exchanged while the row list is empty, so that no row can point into
    // the wrong list of groups.
    m_groups = groups;
    m_totals = totals;
    if (!rows.isEmpty()) {
        beginInsertRows({}, 0, int(rows.size()) - 1);
        m_rows = rows;
        endInsertRows();
    }
    // Set before the signal, since listeners such as the rows-displayed message read the count at
    // once.
    m_dataRows = accepted;
    emit RowsRebuilt();
}

bool TSysGridModel::IsGroupRow(int row) const
{
    // A footer has no source row either, so the Footer mark is what tells the two apart.
    return row >= 0 && row < m_rows.size() && m_rows[row].Source < 0 && !m_rows[row].Footer;
}

int TSysGridModel::GroupLevel(int row) const { return IsGroupRow(row) ? m_groups[m_rows[row].Group].Level : 0; }

QString TSysGridModel::GroupText(int row) const
{
    return IsGroupRow(row) ? m_groups[m_rows[row].Group].Text : QString();
}

bool TSysGridModel::GroupExpanded(int row) const
{
    return IsGroupRow(row) && !m_collapsed.contains(m_groups[m_rows[row].Group].Key);
}

// The state is kept by key and not by row, so it survives a rebuild that moves or renumbers the
// groups. A key that was not there to remove is added.
void TSysGridModel::ToggleGroup(int row)
{
    if (!IsGroupRow(row))
        return;
    const QString key = m_groups[m_rows[row].Group].Key;
    if (!m_collapsed.remove(key))
        m_collapsed.insert(key);
    Rebuild();
}

void TSysGridModel::ExpandAll()
{
    m_collapsed.clear();
    Rebuild();
}

void TSysGridModel::CollapseAll()
{
    // The list includes groups hidden inside collapsed ones, so inner levels are closed as well.
    // Groups that appear later, for example when a filter is cleared, come up open.
    for (const TGroup& g : m_groups)
        m_collapsed.insert(g.Key);
    Rebuild();
}

int TSysGridModel::SourceRow(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].Source : -1; }

int TSysGridModel::RowOfSource(int sourceRow) const
{
    // Group rows and footers carry -1 as their source, so without this test a search for -1 would
    // find one of them.
    if (sourceRow < 0)
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].Source == sourceRow)
            return i;
    return -1;
}

// Lists the rows as if all groups were open and without group footers, whatever the screen shows
// at the moment. The collapsed state itself is not touched.
QList<TSysGridModel::TExpandedRow> TSysGridModel::ExpandedRows() const
{
    QVector<TShownRow> rows;
    QVector<TGroup> groups;
    buildRows(false, false, rows, groups);
    QList<TExpandedRow> out;
    out.reserve(rows.size());
    for (const TShownRow& r : rows) {
        TExpandedRow o;
        o.Source = r.Source;
        if (r.Source < 0) {
            o.Level = groups[r.Group].Level;
            o.Text = groups[r.Group].Text;
        }
        out << o;
    }
    return out;
}

int TSysGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TSysGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TSysGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const TShownRow& r = m_rows[index.row()];
    if (r.Footer) {
        switch (role) {
        case Qt::DisplayRole:
            return m_columns[index.column()].SummedInGroups ? sumText(m_groups[r.Group].Sums, index.column())
                                                           : QString();
        case Qt::FontRole: {
            QFont f;
            f.setBold(true);
            return f;
        }
        case Qt::BackgroundRole:
            return QColor(240, 242, 246);
        // Leaves this switch for the one below, so that a group sum gets the same alignment as the
        // cells above it.
        case Qt::TextAlignmentRole:
            break;
        default:
            return {};
        }
    } else if (r.Source < 0) {
        return {};   // group rows are painted by the view across the row
    }
    switch (role) {
    case Qt::DisplayRole:
        return DisplayText(r.Source, index.column());
    // Hands out the stored value, not the formatted text, so a reader gets 1234.5 where the screen
    // shows "1 234.50".
    case Qt::EditRole:
        return Value(r.Source, index.column());
    case Qt::TextAlignmentRole:
        return cellAlignment(m_columns[index.column()]);
    default:
        return {};
    }
}

QVariant TSysGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].Caption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TSysGridModel::flags(const QModelIndex& index) const
{
    // A group footer can be seen but not selected. An invalid index has row -1, for which
    // IsGroupFooter answers false, so the line below handles it.
    if (IsGroupFooter(index.row()))
        return Qt::ItemIsEnabled;
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TSysGridModel::sort(int column, Qt::SortOrder order)
{
    // A column out of range, such as the -1 of a cleared sort indicator, means unsorted: the rows
    // return to source order within their groups.
    m_sortColumn = column >= 0 && column < m_columns.size() ? column : -1;
    m_sortOrder = order;
    Rebuild();
}

// ================================================================== header

TGridHeader::TGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    // A further click on a sorted column can take the indicator away. The view then sorts by -1,
    // which the model treats as no sorting.
    setSortIndicatorClearable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMinimumSectionSize(8);
}

// The button is the last 16 pixels of its section: one at 100 with a width of 80 has it from 164
// to 179. With no button to offer the result is an empty rectangle, which contains no point.
QRect TGridHeader::FilterButtonRect(int logicalIndex) const
{
    if (!FilterButtons || logicalIndex < 0 || isSectionHidden(logicalIndex))
        return {};
    const int x = sectionViewportPosition(logicalIndex);
    const int w = sectionSize(logicalIndex);
    return QRect(x + w - 16, 0, 16, height());
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!FilterButtons || rect.width() < 24) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    // The section is painted 16 pixels narrower, so that its caption and sort arrow do not run
    // under the button.
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, -16, 0), logicalIndex);
    painter->restore();
    // QRect::right is the last pixel inside, hence 15 and not 16. For a section from 100 to 179
    // this gives 164, the place FilterButtonRect answers for clicks.
    const QRect button(rect.right() - 15, rect.top(), 16, rect.height());
    painter->save();
    painter->fillRect(button, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawRect(button.adjusted(0, 0, -1, -1));
    // a small funnel; filled while the column is filtered
    const QPoint c = button.center();
    const QPolygon funnel({QPoint(c.x() - 5, c.y() - 4), QPoint(c.x() + 5, c.y() - 4), QPoint(c.x() + 1, c.y() + 1),
                           QPoint(c.x() + 1, c.y() + 5), QPoint(c.x() - 1, c.y() + 5), QPoint(c.x() - 1, c.y() + 1)});
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->setBrush(FilteredSections.contains(logicalIndex) ? QBrush(QColor(30, 90, 200)) : Qt::NoBrush);
    painter->drawPolygon(funnel);
    painter->restore();
}

void TGridHeader::mousePressEvent(QMouseEvent* e)
{
    if (FilterButtons && e->button() == Qt::LeftButton) {
        const int logical = logicalIndexAt(e->position().toPoint());
        if (logical >= 0 && FilterButtonRect(logical).contains(e->position().toPoint())) {
            // The press is not passed on, so that the header neither sorts nor begins to move the
            // column.
            m_pressedButton = logical;
            e->accept();
            return;
        }
    }
    m_pressedSection = e->button() == Qt::LeftButton ? logicalIndexAt(e->position().toPoint()) : -1;
    // The order is noted before the base class sees the press, while no drag can have changed it
    // yet. RestoreOrderAtPress depends on this.
    m_orderAtPress.clear();
    for (int i = 0; i < count(); ++i)
        m_orderAtPress << logicalIndex(i);
    QHeaderView::mousePressEvent(e);
}

void TGridHeader::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_pressedButton >= 0) {
        const int logical = m_pressedButton;
        // Cleared before the signal, because the receiver opens a menu that runs its own event
        // loop, and a later release must not find the old button. The click counts only if the
        // mouse is let go over the same button.
        m_pressedButton = -1;
        if (FilterButtonRect(logical).contains(e->position().toPoint()))
            emit FilterButtonClicked(logical);
        e->accept();
        return;
    }
    const int pressed = std::exchange(m_pressedSection, -1);
    // The base class ends its own drag first. Only then is a drop outside the header announced, so
    // that the receiver can put the columns back without a move still running.
    QHeaderView::mouseReleaseEvent(e);
    if (pressed >= 0 && e->button() == Qt::LeftButton && !rect().contains(e->position().toPoint()))
        emit SectionDropped(pressed, e->globalPosition().toPoint());
}

// Goes from left to right and fetches the section that belongs at each place, so the places
// already done are not disturbed. If 0, 1, 2 had become 1, 2, 0, moving section 0 to the front
// restores it in one step.
void TGridHeader::RestoreOrderAtPress()
{
    for (int i = 0; i < m_orderAtPress.size() && i < count(); ++i)
        if (logicalIndex(i) != m_orderAtPress.at(i))
            moveSection(visualIndex(m_orderAtPress.at(i)), i);
}

// ================================================================== view

TGridTableView::TGridTableView(QWidget* parent) : QTableView(parent) {}

void TGridTableView::paintEvent(QPaintEvent* e)
{
    // The normal painting comes first. The model gives no content for group rows, so their bands
    // are drawn over the empty cells afterwards.
    QTableView::paintEvent(e);
    auto* m = qobject_cast<TSysGridModel*>(model());
    if (!m || m->rowCount() == 0 || m->GroupColumns().isEmpty())
        return;
    int first = rowAt(0);
    int last = rowAt(viewport()->height() - 1);
    if (first < 0)
        return;
    // rowAt gives -1 below the last row, which happens when the rows do not fill the view.
    if (last < 0)
        last = m->rowCount() - 1;
    QPainter p(viewport());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    for (int r = first; r <= last; ++r) {
        if (!m->IsGroupRow(r))
            continue;
        // Starts at the viewport's left edge and spans its width, so the group text stays in place
        // when the columns are scrolled sideways.
        const QRect rc(0, rowViewportPosition(r), viewport()->width(), rowHeight(r));
        const bool selected = r == current;
        p.fillRect(rc, selected ? palette().color(QPalette::Highlight) : QColor(228, 232, 238));
        p.setPen(QColor(190, 190, 190));
        p.drawLine(rc.bottomLeft(), rc.bottomRight());
        p.setPen(selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text));
        const QString mark = m->GroupExpanded(r) ? QStringLiteral("[-] ") : QStringLiteral("[+] ");
        // Each level is set in by 18 pixels after a margin of 6, so level 2 starts at 42.
        p.drawText(rc.adjusted(6 + m->GroupLevel(r) * 18, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   mark + m->GroupText(r));
    }
}

// ================================================================== footer

TGridFooter::TGridFooter(TGridTableView* view, TSysGridModel* model, QWidget* parent)
    : QWidget(parent), m_view(view), m_model(model)
{
    setObjectName("pnlFooter");
    auto* header = m_view->horizontalHeader();
    // The footer keeps no texts or positions of its own. Each paint reads them from the model and
    // the header, so it only has to hear of changes to widths, order, scrolling and rows.
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(m_model, &TSysGridModel::RowsRebuilt, this, repaint);
    connect(m_model, &QAbstractItemModel::modelReset, this, repaint);
}

QSize TGridFooter::sizeHint() const { return {100, m_view->verticalHeader()->defaultSectionSize() + 2}; }

QString TGridFooter::Text(int column) const { return m_model->FooterText(column); }

void TGridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(228, 232, 238));
    p.setPen(QColor(160, 160, 160));
    p.drawLine(rect().topLeft(), rect().topRight());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::Text));
    auto* header = m_view->horizontalHeader();
    // The cells sit where the view's cells sit: after its frame, moved with
    // its horizontal scroll.
    const int origin = m_view->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    // Cells scrolled partly out of sight would otherwise be drawn over the view's frame and beside
    // it.
    p.setClipRect(QRect(origin, 0, m_view->viewport()->width(), height()));
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QString text = Text(c);
        if (text.isEmpty())
            continue;
        const QRect cell(origin + header->sectionViewportPosition(c), 1, header->sectionSize(c), height() - 1);
        p.drawText(cell.adjusted(4, 0, -4, 0), cellAlignment(m_model->Columns().at(c)), text);
    }
}

// ================================================================== grid

TSysGrid::TSysGrid(QWidget* parent) : QWidget(parent)
{
    m_model = new TSysGridModel(this);
    m_view = new TGridTableView(this);
    m_view->setObjectName("grdView");
    m_header = new TGridHeader(m_view);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_model);
    // Turning sorting on sorts at once by the section the indicator names, so the indicator is
    // cleared first and the grid starts in source order.
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(22);

    m_groupBox = new QFrame(this);
    m_groupBox->setObjectName("pnlGroupBox");
    m_groupBox->setFrameShape(QFrame::StyledPanel);
    m_groupBox->setStyleSheet(QStringLiteral("#pnlGroupBox { background: #dfe3ea; }"));
    m_groupBoxLayout = new QHBoxLayout(m_groupBox);
    m_groupBoxLayout->setContentsMargins(6, 4, 6, 4);
    m_groupHint = new QLabel(QStringLiteral("Drag a column header here to group by that column"),
                             m_groupBox);
    m_groupHint->setStyleSheet(QStringLiteral("color: #555;"));
    m_groupBoxLayout->addWidget(m_groupHint);
    m_groupBoxLayout->addStretch();
    m_groupBox->hide();

    m_filterBar = new QFrame(this);
    m_filterBar->setObjectName("pnlFilterBar");
    m_filterBar->setFrameShape(QFrame::StyledPanel);
    auto* fl = new QHBoxLayout(m_filterBar);
    fl->setContentsMargins(6, 2, 6, 2);
    m_filterText = new QLabel(m_filterBar);
    // A filter value may contain characters such as "<", which a label could otherwise take for
    // markup.
    m_filterText->setTextFormat(Qt::PlainText);
    auto* clear = new QToolButton(m_filterBar);
    clear->setText(QStringLiteral("Clear Filter"));
    fl->addWidget(new QLabel(QStringLiteral("Filter:"), m_filterBar));
    fl->addWidget(m_filterText, 1);
    fl->addWidget(clear);
    m_filterBar->hide();

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(m_groupBox);
    v->addWidget(m_view, 1);
    m_footer = new TGridFooter(m_view, m_model, this);
    m_footer->hide();
    v->addWidget(m_footer);
    v->addWidget(m_filterBar);

    connect(clear, &QToolButton::clicked, this, [this] { sg_Guard("SysGrid", "ClearFilter", [this] { ClearFilters(); }); });
    // A section that is being hidden reports size 0. Skipping it keeps the last real width for
    // when the column is shown again or saved.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (size > 0)
            m_widths[logical] = size;
    });
    connect(m_header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { sg_Guard("SysGrid", "HeaderMenu", [&] { showHeaderMenu(pos); }); });
    connect(m_header, &TGridHeader::FilterButtonClicked, this,
            [this](int logical) { sg_Guard("SysGrid", "FilterButton", [&] { showFilterMenu(logical); }); });
    // before the view's selection model lets go of the current row
    connect(m_model, &TSysGridModel::RowsAboutToBeRebuilt, this, [this] { rememberCurrent(); });
    connect(m_model, &TSysGridModel::RowsRebuilt, this, [this] { restoreCurrent(); });
    // Must come after setModel, which gives the view a new selection model. A connection made
    // earlier would listen to the old one.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { emit CurrentRowChanged(CurrentSourceRow()); });
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        sg_Guard("SysGrid", "GridClick", [&] {
            if (m_model->IsGroupRow(index.row())) {
                m_model->ToggleGroup(index.row());
            }
        });
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Group rows and footers have no source row, so a double click on them is not reported.
        const int source = m_model->SourceRow(index.row());
        if (source >= 0)
            emit RowDoubleClicked(source);
    });
    m_view->installEventFilter(this);
    connect(m_header, &TGridHeader::SectionDropped, this, [this](int logical, const QPoint& globalPos) {
        // A drop anywhere else, or while the box is hidden, keeps the result of the header's own
        // drag.
        if (!GroupByBoxVisible() || !m_groupBox->rect().contains(m_groupBox->mapFromGlobal(globalPos)))
            return;
        // a header dropped on the group-by box groups by its column and
        // leaves the columns where they were
        m_header->RestoreOrderAtPress();
        sg_Guard("SysGrid", "GroupDrop", [&] { GroupBy(logical); });
    });
}

TSysGrid::~TSysGrid()
{
    // Nothing is shown of a grid that goes: the rows-displayed message would
    // let pending events run while its screen is being deleted.
    disconnect(m_model, nullptr, this, nullptr);
    // the model must not outlive the query model it reads
    m_model->SetSource(nullptr);
}

// Made at the first request and then kept, so that settings made on it last as long as the grid.
TGridPrinter* TSysGrid::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<TGridPrinter>(this);
    return m_printer.get();
}

// ---- columns

int TSysGrid::AddColumn(const QString& field, const QString& caption, int width, TGridColumnKind kind, bool visible)
{
    TGridColumn c;
    c.FieldName = field;
    c.Caption = caption;
    c.Width = width;
    c.Kind = kind;
    c.Visible = visible;
    return AddColumn(c);
}

// The first designed column replaces the columns the grid made for itself. Each call sets the
// whole list again, which clears sorting, grouping, column filters and changed widths, so add the
// columns before restoring a layout. The result is the column's index, which moving it on screen
// does not change.
int TSysGrid::AddColumn(const TGridColumn& column)
{
    QList<TGridColumn> columns = m_autoColumns ? QList<TGridColumn>() : m_model->Columns();
    m_autoColumns = false;
    TGridColumn c = column;
    if (c.Name.isEmpty())
        c.Name = "col" + c.FieldName;
    columns << c;
    m_model->SetColumns(columns);
    applyDesignedColumns();
    return int(columns.size()) - 1;
}

// Leaves the grid without columns until some are added. The next query or source model finds the
// list empty and creates them from its fields.
void TSysGrid::ClearColumns()
{
    m_autoColumns = false;
    m_model->SetColumns({});
    applyDesignedColumns();
}

int TSysGrid::ColumnCount() const { return int(m_model->Columns().size()); }

const TGridColumn& TSysGrid::Column(int column) const { return m_model->Columns().at(column); }

int TSysGrid::ColumnIndex(const QString& nameOrField) const { return m_model->ColumnOf(nameOrField); }

// Brings the header, footer and bars in line with a new column list, so it has to follow each
// SetColumns call. Sorting and filter marks are cleared because the model has just dropped them.
void TSysGrid::applyDesignedColumns()
{
    m_widths.clear();
    const auto& columns = m_model->Columns();
    for (int i = 0; i < columns.size(); ++i) {
        m_header->resizeSection(i, columns[i].Width);
        // Written here as well, because the header does not report a size that stays the same and
        // the table has just been emptied.
        m_widths[i] = columns[i].Width;
        m_header->setSectionHidden(i, !columns[i].Visible);
    }
    m_header->FilteredSections.clear();
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    m_footer->setVisible(m_model->HasSums());
    refreshGroupBox();
    refreshFilterBar();
}

void TSysGrid::autoColumns()
{
    QAbstractItemModel* src = m_model->Source();
    if (!src)
        return;
    QStringList fields;
    for (int s = 0; s < src->columnCount(); ++s)
        fields << src->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
    QStringList current;
    for (const TGridColumn& c : m_model->Columns())
        current << c.FieldName;
    // The same fields again leave everything alone, so a reload keeps the user's widths, sorting
    // and grouping.
    if (m_autoColumns && current == fields)
        return;
    QList<TGridColumn> columns;
    for (const QString& f : fields) {
        TGridColumn c;
        c.FieldName = f;
        c.Caption = f;
        c.Name = "col" + f;
        columns << c;
    }
    m_model->SetColumns(columns);
    m_autoColumns = true;
    applyDesignedColumns();
}

// ---- data

void TSysGrid::SetQuery(const TQuery& query)
{
    if (!m_queryModel)
        m_queryModel = std::make_unique<TQueryModel>();
    m_keepSource = -1;
    m_queryModel->Load(query);
    // The first query attaches the model. Later ones find it attached, and only columns the grid
    // made itself need a check against the new fields.
    if (m_model->Source() != m_queryModel.get())
        SetSourceModel(m_queryModel.get());
    else if (m_model->Columns().isEmpty() || m_autoColumns)
        autoColumns();
}

void TSysGrid::SetSourceModel(QAbstractItemModel* model)
{
    m_keepSource = -1;
    m_model->SetSource(model);
    if (m_model->Columns().isEmpty() || m_autoColumns)
        autoColumns();
}

// ---- rows

int TSysGrid::RowCount() const { return m_model->rowCount(); }

// Counts the rows that pass the filters, also those in collapsed groups. RowCount counts the lines
// on show, group rows and footers included.
int TSysGrid::RecordCount() const { return m_model->DataRowCount(); }

QString TSysGrid::RowsDisplayedText() const { return QStringLiteral("Rows Displayed : %1").arg(RecordCount()); }

void TSysGrid::ShowRowsDisplayed(TStatusBar* bar, int index)
{
    // The bar may be deleted while the grid lives on. The guarded pointer then turns null and the
    // message is skipped.
    const QPointer<TStatusBar> target(bar);
    const auto show = [this, target, index] {
        if (target)
            sg_StatusMessage(QStringLiteral("Info"), RowsDisplayedText(), target, index);
    };
    connect(m_model, &TSysGridModel::RowsRebuilt, this, show);
    show();
}

int TSysGrid::CurrentSourceRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? m_model->SourceRow(i.row()) : -1;
}

// Fails when the row is filtered out or lies in a collapsed group. The cell chosen is in the
// leftmost visible column, since the current cell should not be in a hidden one.
bool TSysGrid::SetCurrentSourceRow(int sourceRow)
{
    const int row = m_model->RowOfSource(sourceRow);
    if (row < 0)
        return false;
    int column = 0;
    for (int v = 0; v < m_header->count(); ++v)
        if (!m_header->isSectionHidden(m_header->logicalIndex(v))) {
            column = m_header->logicalIndex(v);
            break;
        }
    m_view->setCurrentIndex(m_model->index(row, column));
    return true;
}

QString TSysGrid::FieldText(const QString& field) const { return SourceText(CurrentSourceRow(), field); }

QString TSysGrid::SourceText(int sourceRow, const QString& field) const
{
    if (sourceRow < 0)
        return {};
    return m_model->SourceValue(sourceRow, field).toString();
}

void TSysGrid::rememberCurrent()
{
    // A row that is already waiting to be restored is kept, so a second announcement cannot
    // overwrite it.
    if (m_keepSource < 0)
        m_keepSource = CurrentSourceRow();
}

void TSysGrid::restoreCurrent()
{
    // Taken out and cleared first, so that the next rebuild starts afresh. With no row to restore,
    // for example when a group row was current, the view is left without this step.
    const int keep = m_keepSource;
    m_keepSource = -1;
    if (keep >= 0)
        SetCurrentSourceRow(keep);
    // The header draws a filled funnel from its own copy of the filtered columns, which is
    // refreshed here after each rebuild.
    m_header->FilteredSections = QSet<int>(m_model->ColumnFilters().keyBegin(), m_model->ColumnFilters().keyEnd());
    m_header->viewport()->update();
    refreshFilterBar();
}

// ---- column layout

QList<int> TSysGrid::VisualOrder() const
{
    QList<int> order;
    for (int v = 0; v < m_header->count(); ++v)
        order << m_header->logicalIndex(v);
    return order;
}

// The column is the fixed index, the position its place on screen from the left. Values outside
// the grid are ignored.
void TSysGrid::MoveColumn(int column, int position)
{
    if (column < 0 || column >= ColumnCount() || position < 0 || position >= ColumnCount())
        return;
    m_header->moveSection(m_header->visualIndex(column), position);
}

bool TSysGrid::ColumnVisible(int column) const { return !m_header->isSectionHidden(column); }

void TSysGrid::SetColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= ColumnCount())
        return;
    m_header->setSectionHidden(column, !visible);
    // If the section comes back without a size, ColumnWidth falls through to the remembered width
    // or else the designed one.
    if (visible && m_header->sectionSize(column) <= 0)
        m_header->resizeSection(column, ColumnWidth(column));
}

// A hidden column answers with the width it had last, so a saved layout holds a usable width and
// not 0.
int TSysGrid::ColumnWidth(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return 0;
    if (!m_header->isSectionHidden(column) && m_header->sectionSize(column) > 0)
        return m_header->sectionSize(column);
    return m_widths.value(column, Column(column).Width);
}

void TSysGrid::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= ColumnCount() || width <= 0)
        return;
    m_widths[column] = width;
    m_header->resizeSection(column, width);
}

void TSysGrid::SetColumnAlignment(int column, Qt::Alignment alignment) { m_model->SetColumnAlignment(column, alignment); }

void TSysGrid::SetColumnSummed(int column, bool summed)
{
    // An unchanged setting would cost a full rebuild for nothing.
    if (column < 0 || column >= ColumnCount() || Column(column).Summed == summed)
        return;
    m_model->SetColumnSummed(column, summed);
    m_footer->setVisible(m_model->HasSums());
}

void TSysGrid::RestoreDesignedLayout()
{
    // Column c is moved to place c from left to right, so the places already set stay right and
    // the designed order results.
    for (int c = 0; c < ColumnCount(); ++c)
        MoveColumn(c, c);
    for (int c = 0; c < ColumnCount(); ++c) {
        SetColumnWidth(c, Column(c).Width);
        SetColumnVisible(c, Column(c).Visible);
    }
    ClearSort();
    SetGroupColumns({});
    SetGroupByBoxVisible(false);
    // Only hides the buttons. Filter conditions already set go on working.
    SetColumnFiltering(false);
}

// ---- sorting

void TSysGrid::SortBy(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount())
        return ClearSort();
    if (m_header->sortIndicatorSection() == column && m_header->sortIndicatorOrder() == order &&
        m_model->SortColumn() == column && m_model->SortOrder() == order)
        return;
    // Setting the indicator makes the view sort the model. The test below covers the case where
    // the header already showed this sorting and sent no signal, and it avoids sorting twice.
    m_header->setSortIndicator(column, order);
    if (m_model->SortColumn() != column || m_model->SortOrder() != order)
        m_model->sort(column, order);
}

void TSysGrid::ClearSort()
{
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    if (m_model->SortColumn() != -1)
        m_model->sort(-1, Qt::AscendingOrder);
}

int TSysGrid::SortColumn() const { return m_model->SortColumn(); }

Qt::SortOrder TSysGrid::SortOrder() const { return m_model->SortOrder(); }

// ---- grouping

void TSysGrid::SetGroupByBoxVisible(bool visible)
{
    m_groupBox->setVisible(visible);
    refreshGroupBox();
}

// Asks whether the box itself was hidden. isVisible would also say no while the grid's screen is
// not yet shown, and a saved layout would then lose the setting.
bool TSysGrid::GroupByBoxVisible() const { return !m_groupBox->isHidden(); }

// The new column becomes the innermost level. A column that already groups is not added again.
void TSysGrid::GroupBy(int column)
{
    QList<int> g = m_model->GroupColumns();
    if (column < 0 || column >= ColumnCount() || g.contains(column))
        return;
    g << column;
    SetGroupColumns(g);
}

void TSysGrid::Ungroup(int column)
{
    QList<int> g = m_model->GroupColumns();
    if (g.removeAll(column) > 0)
        SetGroupColumns(g);
}

void TSysGrid::SetGroupColumns(const QList<int>& columns)
{
    m_model->SetGroupColumns(columns);
    refreshGroupBox();
}

QList<int> TSysGrid::GroupColumns() const { return m_model->GroupColumns(); }

void TSysGrid::refreshGroupBox()
{
    // A chip may be the sender of the click that got here: take it out of
    // sight now and delete it later.
    for (QToolButton* b : m_groupChips) {
        m_groupBoxLayout->removeWidget(b);
        b->hide();
        b->deleteLater();
    }
    m_groupChips.clear();
    const QList<int>& groups = m_model->GroupColumns();
    m_groupHint->setVisible(groups.isEmpty());
    // Place 0 holds the hint and the stretch stays last, so the chips go in from 1 in the order of
    // the levels.
    int at = 1;
    for (int c : groups) {
        auto* chip = new QToolButton(m_groupBox);
        chip->setText(Column(c).Caption + QStringLiteral("  x"));
        chip->setToolTip(QStringLiteral("Remove from grouping"));
        // Read back by groupDrag when the chip is dragged out of the box.
        chip->setProperty("groupColumn", c);
        chip->installEventFilter(this);
        connect(chip, &QToolButton::clicked, this,
                [this, c] { sg_Guard("SysGrid", "Ungroup", [&] { Ungroup(c); }); });
        m_groupBoxLayout->insertWidget(at++, chip);
        m_groupChips << chip;
    }
}

// ---- filtering

void TSysGrid::SetColumnFiltering(bool on)
{
    m_header->FilterButtons = on;
    m_header->viewport()->update();
}

bool TSysGrid::ColumnFiltering() const { return m_header->FilterButtons; }

void TSysGrid::SetColumnFilter(int column, const TGridCondition& condition) { m_model->SetColumnFilter(column, condition); }

void TSysGrid::ClearColumnFilter(int column) { m_model->ClearColumnFilter(column); }

void TSysGrid::SetFilter(const TGridFilter& filter) { m_model->SetFilter(filter); }

TGridFilter TSysGrid::Filter() const { return m_model->Filter(); }

void TSysGrid::ClearFilters() { m_model->ClearFilters(); }

QString TSysGrid::FilterText() const
{
    auto caption = [this](const QString& field) {
        const int c = ColumnIndex(field);
        return c >= 0 ? Column(c).Caption : field;
    };
    QStringList parts;
    QList<int> columns = m_model->ColumnFilters().keys();
    // The filters are in a hash, whose order is not fixed. Sorting by column keeps the text the
    // same from one call to the next.
    std::sort(columns.begin(), columns.end());
    for (int c : columns) {
        TGridFilter one;
        one.Conditions << m_model->ColumnFilters().value(c);
        parts << one.ToText(caption);
    }
    const TGridFilter& f = m_model->Filter();
    if (!f.IsEmpty()) {
        const QString t = f.ToText(caption);
        // Brackets are needed only when column filters stand before several conditions: in a AND
        // (b OR c) they keep the OR together.
        parts << (parts.isEmpty() || f.Conditions.size() == 1 ? t : "(" + t + ")");
    }
    return parts.join(QStringLiteral(" AND "));
}

QList<QPair<QString, QString>> TSysGrid::FilterColumns() const
{
    QList<QPair<QString, QString>> out;
    for (const TGridColumn& c : m_model->Columns())
        out << qMakePair(c.FieldName, c.Caption);
    return out;
}

void TSysGrid::refreshFilterBar()
{
    const QString text = FilterText();
    m_filterText->setText(text);
    m_filterBar->setVisible(!text.isEmpty());
}

// ---- menus

void TSysGrid::showHeaderMenu(const QPoint& pos)
{
    // Gives -1 to the right of the last column. The entries about a single column are then left
    // out.
    const int column = m_header->logicalIndexAt(pos);
    QMenu menu(this);
    if (column >= 0) {
        menu.addAction(QStringLiteral("Sort Ascending"), this, [this, column] { SortBy(column, Qt::AscendingOrder); });
        menu.addAction(QStringLiteral("Sort Descending"), this, [this, column] { SortBy(column, Qt::DescendingOrder); });
    }
    menu.addAction(QStringLiteral("Clear Sorting"), this, [this] { ClearSort(); })->setEnabled(SortColumn() >= 0);
    menu.addSeparator();
    if (column >= 0) {
        if (GroupColumns().contains(column))
            menu.addAction(QStringLiteral("Remove from Grouping"), this, [this, column] { Ungroup(column); });
        else
            menu.addAction(QStringLiteral("Group By This Column"), this, [this, column] {
                // Grouping works without the box, but showing it gives the user the chip that
                // removes the level again.
                GroupBy(column);
                SetGroupByBoxVisible(true);
            });
    }
    menu.addAction(GroupByBoxVisible() ? QStringLiteral("Hide Group By Box") : QStringLiteral("Show Group By Box"), this,
                   [this] { SetGroupByBoxVisible(!GroupByBoxVisible()); });
    if (!GroupColumns().isEmpty()) {
        menu.addAction(QStringLiteral("Expand All"), this, [this] { m_model->ExpandAll(); });
        menu.addAction(QStringLiteral("Collapse All"), this, [this] { m_model->CollapseAll(); });
    }
    menu.addSeparator();
    menu.addAction(ColumnFiltering() ? QStringLiteral("Hide Column Filter Buttons")
                                     : QStringLiteral("Show Column Filter Buttons"),
                   this, [this] { SetColumnFiltering(!ColumnFiltering()); });
    menu.addAction(QStringLiteral("Clear Filter"), this, [this] { ClearFilters(); })
        ->setEnabled(m_model->Filtered());
    menu.exec(m_header->mapToGlobal(pos));
}

void TSysGrid::showFilterMenu(int column)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("(All)"), this, [this, column] { ClearColumnFilter(column); });
    menu.addAction(QStringLiteral("(Blanks)"), this,
                   [this, column] { SetColumnFilter(column, TGridCondition{QString(), gflt::Blank, QString()}); });
    menu.addAction(QStringLiteral("(Non blanks)"), this,
                   [this, column] { SetColumnFilter(column, TGridCondition{QString(), gflt::NotBlank, QString()}); });
    // a condition with a value of its own
    auto* box = new QFrame(&menu);
    box->setObjectName("pnlCondition");
    auto* bl = new QHBoxLayout(box);
    bl->setContentsMargins(6, 2, 6, 2);
    auto* op = new QComboBox(box);
    op->setObjectName("cbCondition");
    // The box shows a caption but carries the operator code as data, which is what the condition
    // gets.
    for (const QString& code : {gflt::Equal, gflt::BeginsWith, gflt::Contains, gflt::Greater, gflt::Less})
        op->addItem(gflt::OperatorCaption(code), code);
    auto* valueEdit = new QLineEdit(box);
    valueEdit->setObjectName("edtConditionValue");
    auto* apply = new QToolButton(box);
    apply->setObjectName("btnConditionApply");
    apply->setText(QStringLiteral("Apply"));
    bl->addWidget(op);
    bl->addWidget(valueEdit, 1);
    bl->addWidget(apply);
    // The menu is captured by reference. That holds because exec returns only after the menu has
    // closed, and the connections end with the menu.
    const auto applyCondition = [this, column, op, valueEdit, &menu] {
        sg_Guard("SysGrid", "FilterCondition", [&] {
            SetColumnFilter(column, TGridCondition{QString(), op->currentData().toString(), valueEdit->text()});
        });
        menu.close();
    };
    connect(apply, &QToolButton::clicked, &menu, applyCondition);
    connect(valueEdit, &QLineEdit::returnPressed, &menu, applyCondition);
    const auto it = m_model->ColumnFilters().constFind(column);
    // Shows the condition now in force. One the box does not offer, such as (Blanks), leaves the
    // fields at their defaults.
    if (it != m_model->ColumnFilters().constEnd() && op->findData(it->Operator) >= 0) {
        op->setCurrentIndex(op->findData(it->Operator));
        valueEdit->setText(it->Value);
    }
    auto* conditionAction = new QWidgetAction(&menu);
    conditionAction->setDefaultWidget(box);
    menu.addSeparator();
    menu.addAction(conditionAction);
    menu.addSeparator();
    for (const QString& value : m_model->DistinctValues(column))
        menu.addAction(value, this,
                       [this, column, value] { SetColumnFilter(column, TGridCondition{QString(), gflt::Equal, value}); });
    const QRect r = m_header->FilterButtonRect(column);
    menu.exec(m_header->mapToGlobal(r.bottomLeft()));
}

// ---- finding rows by typing

void TSysGrid::SetIncrementalSearch(bool on)
{
    // The timer is made once and stops after one run. When the user pauses, the typed text is
    // forgotten and the next key starts a new word. Switching either way also clears what was
    // typed.
    m_incremental = on;
    if (on && !m_incrementalPause) {
        m_incrementalPause = new QTimer(this);
        m_incrementalPause->setObjectName("tmrIncrementalSearch");
        m_incrementalPause->setSingleShot(true);
        connect(m_incrementalPause, &QTimer::timeout, this, [this] { ResetIncrementalSearch(); });
    }
    ResetIncrementalSearch();
}

void TSysGrid::ResetIncrementalSearch()
{
    m_incrementalText.clear();
    if (m_incrementalPause)
        m_incrementalPause->stop();
}

void TSysGrid::SetFindPanel(bool on)
{
    // Created at first use and placed above everything else in the grid. Switching off closes the
    // panel but keeps it for the next time.
    if (on && !m_find) {
        m_find = new TGridFindPanel(this, this);
        m_find->edtFind->installEventFilter(this);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_find);
    }
    if (!on && m_find)
        m_find->Close();
    m_findOn = on;
}

bool TSysGrid::FindPanelOpen() const { return m_findOn && m_find && !m_find->isHidden(); }

// Returns true when the key has been used up. The text typed so far grows only while some row
// matches, and each key restarts the pause timer.
bool TSysGrid::incrementalKey(const QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_Escape) {
        // With nothing typed, Esc and Backspace are left to their usual meaning.
        if (m_incrementalText.isEmpty())
            return false;
        ResetIncrementalSearch();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        if (m_incrementalText.isEmpty())
            return false;
        // Shortens the text without moving the current row. The next letter searches with the
        // shorter text.
        m_incrementalText.chop(1);
        m_incrementalPause->start(QApplication::keyboardInputInterval());
        return true;
    }
    // Shift is not in the list, since it only makes capitals, while the others belong to commands.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString typed = e->text();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    // Without a current cell the search uses the leftmost visible column.
    int column = m_view->currentIndex().column();
    for (int visual = 0; column < 0 && visual < m_header->count(); ++visual)
        if (!m_header->isSectionHidden(m_header->logicalIndex(visual)))
            column = m_header->logicalIndex(visual);
    if (column < 0)
        return false;
    const QString wanted = m_incrementalText + typed;
    m_incrementalPause->start(QApplication::keyboardInputInterval());
    // Starts at the top with each key and looks at the rows on show, so rows in collapsed groups
    // are not found. Group rows and footers are passed over. After "s", an "m" looks for "sm" and
    // finds "Smith".
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const int source = m_model->SourceRow(row);
        if (source >= 0 && m_model->DisplayText(source, column).startsWith(wanted, Qt::CaseInsensitive)) {
            m_incrementalText = wanted;
            m_view->setCurrentIndex(m_model->index(row, column));
            return true;
        }
    }
    // no row starts so: the key is left out and the text stays as it was
    return true;
}

bool TSysGrid::groupDrag(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto* m = static_cast<QMouseEvent*>(event);
    if (m->button() != Qt::LeftButton)
        return false;
    const auto overBox = [&] {
        return GroupByBoxVisible() &&
               m_groupBox->rect().contains(m_groupBox->mapFromGlobal(m->globalPosition().toPoint()));
    };
    auto* chip = qobject_cast<QToolButton*>(watched);
    // The pressed button keeps the mouse, so the release arrives here even when the pointer is far
    // outside the box.
    if (chip && m_groupChips.contains(chip) && type == QEvent::MouseButtonRelease && !overBox()) {
        // a chip dragged out of the box: that level of grouping goes
        const int column = chip->property("groupColumn").toInt();
        // The release is not passed on to the chip, which would otherwise stay drawn as pressed.
        chip->setDown(false);
        sg_Guard("SysGrid", "Ungroup", [&] { Ungroup(column); });
        return true;
    }
    return false;
}

bool TSysGrid::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Mouse events come first. The code below treats the event as a key event, which the type test
    // makes certain.
    if (groupDrag(watched, event))
        return true;
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool esc = k->key() == Qt::Key_Escape && !(k->modifiers() & ~Qt::KeypadModifier);
    // While the find panel is in use it has the keys to itself: each way through this block
    // returns, so the search by typing below is not reached.
    if (m_findOn && m_find && (watched == m_view || watched == m_find->edtFind)) {
        if (esc && FindPanelOpen()) {
            // Esc closes the panel before any Esc shortcut of the screen
            if (type == QEvent::ShortcutOverride) {
                // Accepting the override makes Qt send Esc as an ordinary key press instead of
                // starting a shortcut. That key press then closes the panel.
                event->accept();
                return true;
            }
            m_find->Close();
            return true;
        }
        if (watched == m_view && type == QEvent::KeyPress && m_find->OpenOnTyping(k))
            return true;
        return QWidget::eventFilter(watched, event);
    }
    if (m_incremental && watched == m_view) {
        if (type == QEvent::ShortcutOverride) {
            // Esc is claimed only while there is typed text to clear. Otherwise the screen's own
            // Esc shortcut gets it.
            if (esc && !m_incrementalText.isEmpty()) {
                event->accept();
                return true;
            }
            return false;
        }
        if (incrementalKey(k))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- tool commands

bool TSysGrid::ToolCommand(int command)
{
    using namespace sgrd;
    // A group footer is passed over in the direction of the move.
    auto moveTo = [this](int row, int step) {
        while (row >= 0 && row < RowCount() && m_model->IsGroupFooter(row))
            row += step;
        // A target past either end leaves the current row where it is, which also covers an empty
        // grid.
        if (row < 0 || row >= RowCount())
            return;
        const QModelIndex cur = m_view->currentIndex();
        int column = cur.isValid() ? cur.column() : m_header->logicalIndex(0);
        m_view->setCurrentIndex(m_model->index(row, column));
    };
    const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    switch (command) {
    case cmdPRINT: {
        // the screen's caption: the widget a child window holds, or the window
        QWidget* screen = this;
        while (screen->parentWidget() && !screen->isWindow() &&
               !qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
            screen = screen->parentWidget();
        const QString title =
            !PrintTitle.isEmpty() ? PrintTitle : ScreenID + QStringLiteral(" - ") + screen->windowTitle();
        sgrd_SetPrintHeader(Printer(), title, PrintSubtitle);
        Printer()->Preview();
        return true;
    }
    case cmdGRIDCUSTOM:
        sgrd_CustomiseGrid(this, ScreenID);
        return true;
    case cmdGRIDEXCEL:
        sgrd_ExportToExcel(this, ExportName.isEmpty() ? ScreenID : ExportName);
        return true;
    case cmdGRIDGROUP:
        SetGroupByBoxVisible(!GroupByBoxVisible());
        return true;
    case cmdGRIDCOLSORT:
        SetColumnFiltering(!ColumnFiltering());
        return true;
    case cmdFIRST:
        moveTo(0, 1);
        return true;
    case cmdPREVIOUS:
        // On the first row, or with no current row, this goes to row 0. A footer above the current
        // row is skipped upwards.
        moveTo(current <= 0 ? 0 : current - 1, -1);
        return true;
    case cmdNEXT:
        moveTo(current < 0 ? 0 : current + 1, 1);
        return true;
    case cmdLAST:
        // With group footers the last line is a footer, so the step of -1 looks upwards for the
        // last row that can be selected.
        moveTo(RowCount() - 1, -1);
        return true;
    default:
        // Tells the caller that the command does not belong to the grid.
        return false;
    }
}

// ================================================================== layout text

namespace {

// Sections and keys are stored in lower case and looked up the same way, so their spelling in the
// text does not matter. The found flag tells a key with an empty value, such as "SortColumn=",
// from one that is absent.
struct IniText {
    // section (lower case) -> key (lower case) -> value
    QHash<QString, QHash<QString, QString>> Sections;
    bool has(const QString& section) const { return Sections.contains(section.toLower()); }
    QString value(const QString& section, const QString& key, bool* found = nullptr) const
    {
        const auto s = Sections.constFind(section.toLower());
        const bool ok = s != Sections.cend() && s->contains(key.toLower());
        if (found)
            *found = ok;
        return ok ? s->value(key.toLower()) : QString();
    }
};

// Stops at the first line it cannot place: a section without its closing bracket, a line without a
// key, or a key before any section. Text without a section fails as well. What was read before the
// failure remains in out, so use it only after true.
bool parseIni(const QString& text, IniText& out)
{
    QString section;
    bool any = false;
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                return false;
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            // Enters the section even if no key follows, so that has finds it.
            out.Sections[section];
            any = true;
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq <= 0 || section.isEmpty())
            return false;
        // Only the first equals sign divides the line, so a value may contain more of them. A
        // repeated key keeps its last value.
        out.Sections[section].insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return any;
}

// A missing key, a text that is no whole number and a value outside lo to hi are all refused, and
// the target is then left as it was.
bool readInt(const IniText& ini, const QString& section, const QString& key, int lo, int hi, int* out)
{
    bool found = false, ok = false;
    const int v = ini.value(section, key, &found).toInt(&ok);
    if (!found || !ok || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

bool readFlag(const IniText& ini, const QString& section, const QString& key, bool* out)
{
    bool found = false;
    const QString v = ini.value(section, key, &found).toUpper();
    if (!found || (v != "Y" && v != "N"))
        return false;
    *out = v == "Y";
    return true;
}

} // namespace

// Columns are written in their order on screen, as sections numbered from 1 with positions from 0.
// They are named rather than numbered, so the text still fits after the grid's design has changed.
// Filter conditions are not written, only whether the filter buttons show.
QString StoreViewToTextStream(const TSysGrid* view, const QString& storageName)
{
    QStringList lines;
    const QString s = storageName;
    lines << "[" + s + "]" << "Version=1";
    const QList<int> order = view->VisualOrder();
    lines << "Columns=" + QString::number(order.size());
    const int sort = view->SortColumn();
    lines << "SortColumn=" + (sort >= 0 ? view->Column(sort).Name : QString());
    lines << "SortOrder=" + QString(view->SortOrder() == Qt::DescendingOrder ? "DESC" : "ASC");
    const QList<int> groups = view->GroupColumns();
    lines << "GroupCount=" + QString::number(groups.size());
    for (int i = 0; i < groups.size(); ++i)
        lines << QStringLiteral("GroupBy%1=").arg(i + 1) + view->Column(groups[i]).Name;
    lines << "GroupByBox=" + QString(view->GroupByBoxVisible() ? "Y" : "N");
    lines << "ColumnFiltering=" + QString(view->ColumnFiltering() ? "Y" : "N");
    for (int p = 0; p < order.size(); ++p) {
        const int c = order[p];
        lines << QString() << QStringLiteral("[%1.Column%2]").arg(s).arg(p + 1);
        lines << "Name=" + view->Column(c).Name;
        lines << "Position=" + QString::number(p);
        lines << "Width=" + QString::number(view->ColumnWidth(c));
        lines << "Visible=" + QString(view->ColumnVisible(c) ? "Y" : "N");
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Reads and checks the whole text before changing anything, so a refused text leaves the grid as
// it was.
bool RestoreViewFromTextStream(TSysGrid* view, const QString& text, const QString& storageName)
{
    IniText ini;
    if (text.trimmed().isEmpty() || !parseIni(text, ini) || !ini.has(storageName))
        return false;
    const QString s = storageName;
    int version = 0, count = 0, groupCount = 0;
    if (!readInt(ini, s, "Version", 1, 1, &version) || !readInt(ini, s, "Columns", 0, 10000, &count) ||
        !readInt(ini, s, "GroupCount", 0, 100, &groupCount))
        return false;
    bool groupBox = false, filtering = false;
    if (!readFlag(ini, s, "GroupByBox", &groupBox) || !readFlag(ini, s, "ColumnFiltering", &filtering))
        return false;
    const QString sortName = ini.value(s, "SortColumn");
    const QString sortOrder = ini.value(s, "SortOrder").toUpper();
    // The direction matters only when a sort column is named.
    if (!sortName.isEmpty() && sortOrder != "ASC" && sortOrder != "DESC")
        return false;

    struct Col {
        int Column;
        int Position;
        int Width;
        bool Visible;
    };
    QList<Col> listed;
    QSet<int> seen;
    for (int i = 1; i <= count; ++i) {
        const QString sec = QStringLiteral("%1.Column%2").arg(s).arg(i);
        if (!ini.has(sec))
            return false;
        const QString name = ini.value(sec, "Name");
        Col c{};
        if (name.isEmpty() || !readInt(ini, sec, "Position", 0, 10000, &c.Position) ||
            !readInt(ini, sec, "Width", 1, 10000, &c.Width) || !readFlag(ini, sec, "Visible", &c.Visible))
            return false;
        c.Column = view->ColumnIndex(name);
        // ColumnIndex also finds a column by its field, so the name is compared again to make sure
        // that the very column is meant. A second entry for the same column is ignored.
        if (c.Column < 0 || view->Column(c.Column).Name.compare(name, Qt::CaseInsensitive) != 0 ||
            seen.contains(c.Column))
            continue;   // a column the grid no longer has
        seen.insert(c.Column);
        listed << c;
    }
    QList<int> groups;
    for (int i = 1; i <= groupCount; ++i) {
        bool found = false;
        const QString name = ini.value(s, QStringLiteral("GroupBy%1").arg(i), &found);
        if (!found)
            return false;
        // A grouping column the grid does not know is dropped, and the other levels close up.
        const int c = view->ColumnIndex(name);
        if (c >= 0)
            groups << c;
    }

    // Everything read: apply. Listed columns take the first places in their
    // saved order, the others follow in their present order.
    std::stable_sort(listed.begin(), listed.end(), [](const Col& a, const Col& b) { return a.Position < b.Position; });
    // If C and A were saved and the grid now shows A, B, C, D, the result is C, A, B, D.
    QList<int> order;
    for (const Col& c : listed)
        order << c.Column;
    for (int c : view->VisualOrder())
        if (!seen.contains(c))
            order << c;
    // Filled from left to right, so that each move leaves the places before it alone.
    for (int p = 0; p < order.size(); ++p)
        view->MoveColumn(order[p], p);
    for (const Col& c : listed) {
        view->SetColumnWidth(c.Column, c.Width);
        view->SetColumnVisible(c.Column, c.Visible);
    }
    // An unknown sort column counts as none, so the grid is left unsorted instead of keeping its
    // present sorting.
    const int sort = sortName.isEmpty() ? -1 : view->ColumnIndex(sortName);
    if (sort >= 0)
        view->SortBy(sort, sortOrder == "DESC" ? Qt::DescendingOrder : Qt::AscendingOrder);
    else
        view->ClearSort();
    view->SetGroupColumns(groups);
    view->SetGroupByBoxVisible(groupBox);
    view->SetColumnFiltering(filtering);
    return true;
}
