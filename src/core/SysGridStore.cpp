#include "SysGridStore.h"

#include <QHash>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr quint64 kNullKey = ~0ull;
// After this many cells a column whose texts are mostly all different stops
// sharing them.
constexpr int kSharingSample = 4096;

// Whether a text is a finite number written the way it reads back: the
// shortest digits in plain notation ("12", "500000", "0.00001", "-35.25";
// not "12.50", "0012", "+5" or "1e+20").
bool roundTripNumber(QStringView text, double* out)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 30)
        return false;
    const char16_t first = text[0].unicode();
    if (!(first == '-' || (first >= '0' && first <= '9')))
        return false;
    char buf[32];
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = text[i].unicode();
        if (ch >= 128)
            return false;
        buf[i] = char(ch);
    }
    double d = 0;
    const auto parsed = std::from_chars(buf, buf + n, d);
    if (parsed.ec != std::errc() || parsed.ptr != buf + n || !std::isfinite(d))
        return false;
    char back[32];
    const auto written = std::to_chars(back, back + sizeof back, d, std::chars_format::fixed);
    if (written.ec != std::errc() || written.ptr - back != n || std::memcmp(back, buf, size_t(n)) != 0)
        return false;
    *out = d;
    return true;
}

} // namespace

QString sgrd_NumberText(double value)
{
    char buf[400];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return written.ec == std::errc() ? QString::fromLatin1(buf, written.ptr - buf) : QString::number(value);
}

void TGridStore::Clear()
{
    m_fields.clear();
    m_columns.clear();
    m_rows = 0;
    m_expected = 0;
}

void TGridStore::SetFields(const QStringList& fields, int expectedRows)
{
    Clear();
    m_fields = fields;
    m_columns.resize(size_t(fields.size()));
    m_expected = qMax(0, expectedRows);
}

int TGridStore::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TGridStore::setNull(TColumn& c, int row)
{
    const size_t word = size_t(row) / 64;
    if (c.NullBits.size() <= word)
        c.NullBits.resize(word + 1, 0);
    c.NullBits[word] |= quint64(1) << (row % 64);
}

void TGridStore::AppendNull(int column)
{
    TColumn& c = m_columns[size_t(column)];
    switch (c.Storage) {
    case TStorage::Empty:
        break;
    case TStorage::Number:
        setNull(c, c.Count);
        c.Numbers.push_back(0);
        break;
    case TStorage::Text:
        c.Ids.push_back(NullId);
        break;
    }
    m_rows = qMax(m_rows, ++c.Count);
}

void TGridStore::AppendText(int column, QStringView text)
{
    TColumn& c = m_columns[size_t(column)];
    double d = 0;
    if (c.Storage == TStorage::Empty) {
        if (roundTripNumber(text, &d)) {
            c.Storage = TStorage::Number;
            c.Numbers.reserve(size_t(qMax(m_expected, c.Count + 1)));
            c.Numbers.assign(size_t(c.Count), 0.0);
            for (int r = 0; r < c.Count; ++r)
                setNull(c, r);
        } else {
            c.Storage = TStorage::Text;
            c.Ids.reserve(size_t(qMax(m_expected, c.Count + 1)));
            c.Ids.assign(size_t(c.Count), NullId);
        }
    }
    if (c.Storage == TStorage::Number) {
        if (!c.Typed && roundTripNumber(text, &d)) {
            c.Numbers.push_back(d);
            m_rows = qMax(m_rows, ++c.Count);
            return;
        }
        toText(c);
    }
    c.Ids.push_back(intern(c, text));
    // texts that hardly repeat (document numbers) are not worth looking up
    if (c.Shared && c.Count + 1 == kSharingSample && DistinctCount(column) > kSharingSample / 2) {
        c.Shared = false;
        std::vector<quint32>().swap(c.Slots);
        std::vector<quint32>().swap(c.Hashes);
    }
    m_rows = qMax(m_rows, ++c.Count);
}

void TGridStore::AppendNumber(int column, double value)
{
    TColumn& c = m_columns[size_t(column)];
    if (c.Storage == TStorage::Empty) {
        c.Storage = TStorage::Number;
        c.Typed = true;
        c.Numbers.reserve(size_t(qMax(m_expected, c.Count + 1)));
        c.Numbers.assign(size_t(c.Count), 0.0);
        for (int r = 0; r < c.Count; ++r)
            setNull(c, r);
    }
    if (c.Storage == TStorage::Number && c.Typed) {
        c.Numbers.push_back(value);
        m_rows = qMax(m_rows, ++c.Count);
        return;
    }
    // numbers among texts: kept as their texts
    if (c.Storage == TStorage::Number)
        toText(c);
    c.Ids.push_back(intern(c, QVariant(value).toString()));
    m_rows = qMax(m_rows, ++c.Count);
}

void TGridStore::toText(TColumn& c)
{
    std::vector<double> numbers;
    numbers.swap(c.Numbers);
    std::vector<quint64> nulls;
    nulls.swap(c.NullBits);
    const bool typed = c.Typed;
    c.Storage = TStorage::Text;
    c.Typed = false;
    c.Ids.clear();
    c.Ids.reserve(qMax(numbers.capacity(), numbers.size() + 1));
    for (size_t r = 0; r < numbers.size(); ++r) {
        const bool null = r / 64 < nulls.size() && (nulls[r / 64] >> (r % 64)) & 1;
        if (null)
            c.Ids.push_back(NullId);
        else
            c.Ids.push_back(intern(c, typed ? QVariant(numbers[r]).toString() : sgrd_NumberText(numbers[r])));
    }
}

QStringView TGridStore::distinct(const TColumn& c, quint32 id)
{
    return QStringView(c.Pool).mid(c.Offsets[id], c.Offsets[id + 1] - c.Offsets[id]);
}

void TGridStore::rehash(TColumn& c, size_t capacity)
{
    c.Slots.assign(capacity, 0);
    const size_t mask = capacity - 1;
    for (quint32 id = 0; id < c.Hashes.size(); ++id) {
        size_t s = c.Hashes[id] & mask;
        while (c.Slots[s] != 0)
            s = (s + 1) & mask;
        c.Slots[s] = id + 1;
    }
}

quint32 TGridStore::intern(TColumn& c, QStringView text)
{
    if (c.Offsets.empty())
        c.Offsets.push_back(0);
    const quint32 count = quint32(c.Offsets.size() - 1);
    if (!c.Shared) {
        c.Pool.append(text);
        c.Offsets.push_back(quint32(c.Pool.size()));
        return count;
    }
    if (c.Hashes.size() != count) {   // squeezed: rebuild the table
        c.Hashes.resize(count);
        for (quint32 id = 0; id < count; ++id)
            c.Hashes[id] = quint32(qHash(distinct(c, id)));
        c.Slots.clear();
    }
    if (c.Slots.size() < 2 * (size_t(count) + 1)) {
        size_t capacity = 64;
        while (capacity < 4 * (size_t(count) + 1))
            capacity *= 2;
        rehash(c, capacity);
    }
    const quint32 h = quint32(qHash(text));
    const size_t mask = c.Slots.size() - 1;
    size_t s = h & mask;
    while (c.Slots[s] != 0) {
        const quint32 id = c.Slots[s] - 1;
        if (c.Hashes[id] == h && distinct(c, id) == text)
            return id;
        s = (s + 1) & mask;
    }
    c.Pool.append(text);
    c.Offsets.push_back(quint32(c.Pool.size()));
    c.Hashes.push_back(h);
    c.Slots[s] = count + 1;
    return count;
}

void TGridStore::Squeeze()
{
    for (TColumn& c : m_columns) {
        // columns left short (a model that answered fewer cells) end in NULLs
        while (c.Count < m_rows) {
            if (c.Storage == TStorage::Number)
                setNull(c, c.Count), c.Numbers.push_back(0);
            else if (c.Storage == TStorage::Text)
                c.Ids.push_back(NullId);
            ++c.Count;
        }
        std::vector<quint32>().swap(c.Slots);
        std::vector<quint32>().swap(c.Hashes);
        c.Numbers.shrink_to_fit();
        c.Ids.shrink_to_fit();
        c.Offsets.shrink_to_fit();
        c.Pool.squeeze();
    }
    m_expected = 0;
}

bool TGridStore::IsNull(int column, int row) const
{
    if (column < 0 || column >= ColumnCount() || row < 0 || row >= m_rows)
        return true;
    const TColumn& c = m_columns[size_t(column)];
    if (row >= c.Count)
        return true;
    switch (c.Storage) {
    case TStorage::Empty:
        return true;
    case TStorage::Number: {
        const size_t word = size_t(row) / 64;
        return word < c.NullBits.size() && (c.NullBits[word] >> (row % 64)) & 1;
    }
    case TStorage::Text:
        return c.Ids[size_t(row)] == NullId;
    }
    return true;
}

QString TGridStore::Text(int column, int row) const
{
    if (IsNull(column, row))
        return {};
    const TColumn& c = m_columns[size_t(column)];
    if (c.Storage == TStorage::Number)
        return c.Typed ? QVariant(c.Numbers[size_t(row)]).toString() : sgrd_NumberText(c.Numbers[size_t(row)]);
    return distinct(c, c.Ids[size_t(row)]).toString();
}

QVariant TGridStore::Value(int column, int row) const
{
    if (IsNull(column, row))
        return {};
    const TColumn& c = m_columns[size_t(column)];
    if (c.Storage == TStorage::Number && c.Typed)
        return QVariant(c.Numbers[size_t(row)]);
    return QVariant(Text(column, row));
}

bool TGridStore::Number(int column, int row, double* out) const
{
    if (IsNull(column, row) || m_columns[size_t(column)].Storage != TStorage::Number)
        return false;
    *out = m_columns[size_t(column)].Numbers[size_t(row)];
    return true;
}

quint64 TGridStore::Key(int column, int row) const
{
    if (IsNull(column, row))
        return kNullKey;
    const TColumn& c = m_columns[size_t(column)];
    if (c.Storage == TStorage::Number)
        return std::bit_cast<quint64>(c.Numbers[size_t(row)]);
    return c.Ids[size_t(row)];
}

int TGridStore::DistinctCount(int column) const
{
    const TColumn& c = m_columns[size_t(column)];
    return c.Offsets.empty() ? 0 : int(c.Offsets.size()) - 1;
}

QString TGridStore::DistinctText(int column, quint32 id) const
{
    return distinct(m_columns[size_t(column)], id).toString();
}

size_t TGridStore::Bytes() const
{
    size_t n = 0;
    for (const TColumn& c : m_columns)
        n += c.Numbers.capacity() * sizeof(double) + c.NullBits.capacity() * 8 + c.Ids.capacity() * 4 +
             size_t(c.Pool.capacity()) * 2 + c.Offsets.capacity() * 4 + c.Hashes.capacity() * 4 +
             c.Slots.capacity() * 4;
    return n;
}
