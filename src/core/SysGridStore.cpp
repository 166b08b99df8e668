/*
 * Holds a grid's cells in arrays, column by column, and picks each column's form from the values
 * that arrive. SetFields makes the columns, the Append methods add cells top to bottom, and
 * Squeeze levels the columns and drops the lookup tables. A column starts Empty, becomes Number or
 * Text at its first value that is not NULL, and can later go from Number to Text through toText,
 * but not back. The cell arrays share one arena, whose blocks are freed together.
 */
#include "SysGridStore.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace {

constexpr quint64 kNullKey = ~0ull;
// After this many cells a column whose texts are mostly all different stops
// sharing them.
constexpr int kSharingSample = 4096;

// Blocks of this size and above are asked for in large pages.
constexpr size_t kLargePage = size_t(2) << 20;
constexpr size_t kSmallestBlock = 4096;

// The common case of the test below, without a conversion either way: at
// most 15 significant digits, an optional '-' and a '.' between digits, no
// zero in front of another digit and none at the end of the decimals. Such
// a text is the shortest form of the double nearest to it, and that double
// is the quotient of two exact ones. False when the text is not of that
// shape (which does not say it is no number).
bool plainNumber(QStringView text, double* out)
{
    // Powers of ten up to 1e22 are exact as doubles, and so is an integer of 15 digits, so the
    // division rounds just once. "-35.25" gives mantissa 3525 and 2 decimals: 3525 / 100, then
    // negated.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = n > 0 && p[0] == '-';
    if (negative)
        ++i;
    if (i == n || p[i] < '0' || p[i] > '9')
        return false;
    if (p[i] == '0' && i + 1 < n && p[i + 1] != '.')
        return false;   // "012", "00"
    quint64 mantissa = 0;
    int digits = 0;     // significant ones
    int decimals = -1;  // -1: no point yet
    for (; i < n; ++i) {
        const char16_t ch = p[i];
        if (ch == '.') {
            if (decimals >= 0 || i + 1 == n)
                return false;
            decimals = 0;
            continue;
        }
        if (ch < '0' || ch > '9')
            return false;
        mantissa = mantissa * 10 + (ch - '0');
        // Leading zeros are not counted: "0.00001" has one digit and five decimals. The limit on
        // decimals below also keeps the index inside kPowers.
        if (mantissa != 0 && ++digits > 15)
            return false;
        if (decimals >= 0 && ++decimals > 22)
            return false;
    }
    if (decimals > 0 && p[n - 1] == '0')
        return false;   // "12.50"
    const double d = decimals > 0 ? double(mantissa) / kPowers[decimals] : double(mantissa);
    *out = negative ? -d : d;
    return true;
}

// Whether a text is a finite number written the way it reads back: the
// shortest digits in plain notation ("12", "500000", "0.00001", "-35.25";
// not "12.50", "0012", "+5" or "1e+20").
bool roundTripNumber(QStringView text, double* out)
{
    if (plainNumber(text, out))
        return true;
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
    // The whole text must be used up. The finite test turns away "-inf", which passes the check of
    // the first character.
    if (parsed.ec != std::errc() || parsed.ptr != buf + n || !std::isfinite(d))
        return false;
    char back[32];
    // Writing the number back decides: "1e+20" parses but comes back as 21 plain digits, so it
    // stays a text. A result too long for the buffer counts as a mismatch.
    const auto written = std::to_chars(back, back + sizeof back, d, std::chars_format::fixed);
    if (written.ec != std::errc() || written.ptr - back != n || std::memcmp(back, buf, size_t(n)) != 0)
        return false;
    *out = d;
    return true;
}

} // namespace

// Cuts a piece off the last block, or opens a new block when too little is left; the old block's
// rest then stays unused. Rounding up to 64 bytes makes the next piece start on a 64-byte boundary
// too.
void* TGridArena::Take(size_t bytes)
{
    bytes = (bytes + 63) & ~size_t(63);
    if (m_blocks.empty() || m_blocks.back().Size - m_blocks.back().Used < bytes) {
        // blocks of a store filled without a count grow by doubling, up to
        // a large page
        const size_t grown = m_blocks.empty() ? 0 : std::min(2 * m_blocks.back().Size, kLargePage);
        // The largest need wins. 100000 rows of 10 fields expect 8000000 bytes, which the rounding
        // below turns into 8388608, four large pages. The expectation counts for one block only.
        size_t size = std::max({bytes, m_expect, kSmallestBlock, grown});
        m_expect = 0;
        void* base = nullptr;
        if (size >= kLargePage) {
            size = (size + kLargePage - 1) & ~(kLargePage - 1);
            base = std::aligned_alloc(kLargePage, size);
            if (base)
                madvise(base, size, MADV_HUGEPAGE);   // a hint only: small pages if refused
        } else {
            size = (size + 63) & ~size_t(63);
            base = std::aligned_alloc(64, size);
        }
        if (!base)
            throw std::bad_alloc();
        m_blocks.push_back({static_cast<char*>(base), size, 0});
    }
    TBlock& b = m_blocks.back();
    void* p = b.Base + b.Used;
    b.Used += bytes;
    return p;
}

// Memory handed out by Take is invalid after this, so no vector may still read its cells there.
void TGridArena::Release()
{
    for (const TBlock& b : m_blocks)
        std::free(b.Base);
    m_blocks.clear();
    m_expect = 0;
}

size_t TGridArena::Bytes() const
{
    size_t n = 0;
    for (const TBlock& b : m_blocks)
        n += b.Size;
    return n;
}

QString sgrd_NumberText(double value)
{
    // The plain notation of a very large or very small double can exceed 300 characters.
    char buf[400];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return written.ec == std::errc() ? QString::fromLatin1(buf, written.ptr - buf) : QString::number(value);
}

void TGridStore::Clear()
{
    m_fields.clear();
    m_columns.clear();
    m_arena.Release();
    m_rows = 0;
    m_expected = 0;
}

void TGridStore::SetFields(const QStringList& fields, int expectedRows)
{
    // Clear has to come first: releasing the arena also resets the expected size that is set
    // below.
    Clear();
    m_fields = fields;
    m_expected = qMax(0, expectedRows);
    // room for a number in every cell; text numbers take half of that, and
    // the rest holds the texts
    m_arena.Expect(size_t(m_expected) * size_t(fields.size()) * sizeof(double));
    m_columns.reserve(size_t(fields.size()));
    for (int i = 0; i < fields.size(); ++i)
        m_columns.emplace_back(&m_arena);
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
    // Row 70 is bit 6 of word 1. Words are added only as far as a NULL needs them, so readers take
    // a missing word as holding no NULL.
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
    // The first value fixes the storage. NULLs counted so far now get entries, so that the array
    // index stays equal to the row.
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
    // A text that does not read back, or any text in a typed column, turns the whole column into
    // texts: after "12", the value "12.50" makes "12" text 0 and becomes text 1 itself.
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
        // Decided at the 4096th cell, when more than 2048 entries exist. Texts stored so far keep
        // their numbers; intern now appends without a lookup.
        c.Shared = false;
        std::vector<quint32>().swap(c.Slots);
        std::vector<quint32>().swap(c.Hashes);
        // the rest of the rows take about as much text a row as these
        if (m_expected > kSharingSample) {
            // A growing vector leaves its old memory behind in the arena, so room is made at once.
            // If 4096 cells took 40960 characters and 100000 rows are expected, Pool gets room for
            // 1125000, an eighth above the estimate.
            c.Offsets.reserve(size_t(m_expected) + 1);
            c.Pool.reserve(c.Pool.size() * size_t(m_expected) / size_t(kSharingSample) * 9 / 8);
        }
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
    // Typed and parsed numbers do not share a column, because their texts are made in different
    // ways.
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
    // The locals are made with the column's allocator because swap exchanges allocators too;
    // otherwise the column's vectors would lose the arena.
    TCells<double> numbers(c.Numbers.get_allocator());
    numbers.swap(c.Numbers);
    TCells<quint64> nulls(c.NullBits.get_allocator());
    nulls.swap(c.NullBits);
    const bool typed = c.Typed;
    c.Storage = TStorage::Text;
    c.Typed = false;
    c.Ids.clear();
    c.Ids.reserve(qMax(numbers.capacity(), numbers.size() + 1));
    for (size_t r = 0; r < numbers.size(); ++r) {
        const bool null = r / 64 < nulls.size() && (nulls[r / 64] >> (r % 64)) & 1;
        // Each number gets the text that Text would have given for it, so the change of storage
        // does not show to a reader.
        if (null)
            c.Ids.push_back(NullId);
        else
            c.Ids.push_back(intern(c, typed ? QVariant(numbers[r]).toString() : sgrd_NumberText(numbers[r])));
    }
}

QStringView TGridStore::distinct(const TColumn& c, quint32 id)
{
    return QStringView(c.Pool.data() + c.Offsets[id], qsizetype(c.Offsets[id + 1] - c.Offsets[id]));
}

// The capacity must be a power of two for the mask to work, and larger than the number of texts so
// that probing meets a free slot. Slots hold id + 1, which leaves 0 to mean free.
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

// Gives a text's number within its column, adding the text when it is new or the column no longer
// shares. Offsets has one entry more than there are texts: "ab" and "c" give 0, 2, 3.
quint32 TGridStore::intern(TColumn& c, QStringView text)
{
    if (c.Offsets.empty())
        c.Offsets.push_back(0);
    const quint32 count = quint32(c.Offsets.size() - 1);
    if (!c.Shared) {
        c.Pool.insert(c.Pool.end(), text.utf16(), text.utf16() + text.size());
        c.Offsets.push_back(quint32(c.Pool.size()));
        return count;
    }
    if (c.Hashes.size() != count) {   // squeezed: rebuild the table
        c.Hashes.resize(count);
        for (quint32 id = 0; id < count; ++id)
            c.Hashes[id] = quint32(qHash(distinct(c, id)));
        c.Slots.clear();
    }
    // Keeps the table at most half full, so probing stays short and ends. With 32 texts stored, 64
    // slots are fewer than the 66 wanted, and the table grows to 256.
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
        // Different texts can have the same hash, so the text itself decides.
        if (c.Hashes[id] == h && distinct(c, id) == text)
            return id;
        s = (s + 1) & mask;
    }
    c.Pool.insert(c.Pool.end(), text.utf16(), text.utf16() + text.size());
    c.Offsets.push_back(quint32(c.Pool.size()));
    c.Hashes.push_back(h);
    c.Slots[s] = count + 1;
    return count;
}

// Cells can still be appended afterwards, since intern rebuilds its tables when it needs them. The
// arena's blocks keep their size.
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
    }
    m_expected = 0;
}

// Tests the bounds and the short end of a column, so Text, Value, Number and Key may index the
// arrays once the answer is false.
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
    // Parsed numbers come back as text: "12" gives the string "12", not a double.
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
    // The bits are used rather than the value: "-0" and "0" are equal as doubles but different as
    // texts, and so get different keys.
    if (c.Storage == TStorage::Number)
        return std::bit_cast<quint64>(c.Numbers[size_t(row)]);
    // Text numbers are counted per column, so keys of two columns cannot be compared.
    return c.Ids[size_t(row)];
}

int TGridStore::DistinctCount(int column) const
{
    const TColumn& c = m_columns[size_t(column)];
    // Offsets starts with an extra 0, hence the minus one. Once sharing has stopped, repeated
    // texts are counted again each time.
    return c.Offsets.empty() ? 0 : int(c.Offsets.size()) - 1;
}

QString TGridStore::DistinctText(int column, quint32 id) const
{
    return distinct(m_columns[size_t(column)], id).toString();
}

size_t TGridStore::Bytes() const
{
    // Blocks count at full size, used or not; the lookup tables lie outside the arena and are
    // added separately.
    size_t n = m_arena.Bytes();
    for (const TColumn& c : m_columns)
        n += c.Hashes.capacity() * 4 + c.Slots.capacity() * 4;
    return n;
}
