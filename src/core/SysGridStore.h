#pragma once
// The rows behind a grid, kept column by column: a column whose values are
// all numbers written the way they read back ("12", "1500.5", "-35.25") is
// an array of doubles; any other column is an array of text numbers, each
// distinct text kept once per column (a column of texts that hardly repeat,
// such as document numbers, keeps them one by one). A grid of a hundred thousand rows
// then costs a few bytes a cell instead of a QVariant and a QString each.
//
// Cells come back exactly as they went in: the text a number column gives
// is the text it was filled with, and NULL stays apart from an empty text.
// The sorting, grouping and filtering of the grids (SysGrid.h) read the
// arrays directly.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// The memory of a store's cell arrays, taken from a few large blocks and
// given back all at once. A block of a big grid is asked of the system in
// large pages, so that filling a hundred thousand rows does not stop at
// every fresh small page of its arrays.
class TGridArena {
public:
    TGridArena() = default;
    ~TGridArena() { Release(); }
    TGridArena(const TGridArena&) = delete;
    TGridArena& operator=(const TGridArena&) = delete;

    // The next block holds at least this many bytes.
    void Expect(size_t bytes) { m_expect = bytes; }
    void* Take(size_t bytes);
    void Release();
    size_t Bytes() const;

private:
    struct TBlock {
        char* Base;
        size_t Size, Used;
    };
    std::vector<TBlock> m_blocks;
    size_t m_expect = 0;
};

// Hands out an arena's memory to a vector; without an arena, the heap's.
// Memory given back to an arena is kept until the arena lets go of all.
template <class T>
class TArenaAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    TArenaAllocator() = default;
    explicit TArenaAllocator(TGridArena* arena) : Arena(arena) {}
    template <class U>
    TArenaAllocator(const TArenaAllocator<U>& other) : Arena(other.Arena)
    {
    }
    T* allocate(size_t n)
    {
        return static_cast<T*>(Arena ? Arena->Take(n * sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t)
    {
        if (!Arena)
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const TArenaAllocator<U>& other) const
    {
        return Arena == other.Arena;
    }

    TGridArena* Arena = nullptr;
};

class TGridStore {
public:
    enum class TStorage { Empty, Number, Text };   // Empty: nothing but NULLs so far
    static constexpr quint32 NullId = 0xffffffffu;

    // ---- filling: fields first, then each column's cells top to bottom
    void Clear();
    void SetFields(const QStringList& fields, int expectedRows = 0);
    void AppendNull(int column);
    // A cell as text (a query's value): kept as a number when it reads back
    // as the same text, else as shared text.
    void AppendText(int column, QStringView text);
    // A cell that holds a number type (another item model's value): the
    // column then compares as numbers whatever its grid kind.
    void AppendNumber(int column, double value);
    // Ends the filling and lets go of what only filling needs.
    void Squeeze();

    // ---- reading
    int RowCount() const { return m_rows; }
    int ColumnCount() const { return int(m_columns.size()); }
    const QStringList& Fields() const { return m_fields; }
    int FieldIndex(const QString& name) const;   // without regard to case; -1 when none

    TStorage Storage(int column) const { return m_columns[column].Storage; }
    // Whether the column's numbers came as number types.
    bool TypedNumbers(int column) const { return m_columns[column].Typed; }
    bool IsNull(int column, int row) const;
    // The cell's text; empty for NULL.
    QString Text(int column, int row) const;
    // The cell as a query model gives it: invalid for NULL, a double for
    // typed numbers, else its text.
    QVariant Value(int column, int row) const;
    // Number storage: the cell's number (false for NULL).
    bool Number(int column, int row, double* out) const;
    // Equal keys mean equal cells (same text); NULL has a key of its own.
    // Texts are shared unless a column's first few thousand hardly repeat,
    // so that two equal texts may have different keys.
    quint64 Key(int column, int row) const;

    // Text storage: the shared texts and each row's text number.
    int DistinctCount(int column) const;
    quint32 Id(int column, int row) const { return m_columns[column].Ids[size_t(row)]; }
    QString DistinctText(int column, quint32 id) const;
    // The same without a copy: valid until the store changes.
    QStringView DistinctView(int column, quint32 id) const { return distinct(m_columns[size_t(column)], id); }

    // Heap bytes the store holds (for benchmarks).
    size_t Bytes() const;

private:
    template <class T>
    using TCells = std::vector<T, TArenaAllocator<T>>;
    struct TColumn {
        explicit TColumn(TGridArena* arena)
            : Numbers(TArenaAllocator<double>(arena)), NullBits(TArenaAllocator<quint64>(arena)),
              Ids(TArenaAllocator<quint32>(arena)), Pool(TArenaAllocator<char16_t>(arena)),
              Offsets(TArenaAllocator<quint32>(arena))
        {
        }
        TStorage Storage = TStorage::Empty;
        bool Typed = false;
        bool Shared = true;              // Text storage: equal texts share one entry
        int Count = 0;
        TCells<double> Numbers;
        TCells<quint64> NullBits;        // Number storage: a set bit is a NULL (empty when none)
        TCells<quint32> Ids;             // Text storage: NullId for NULL
        TCells<char16_t> Pool;           // the distinct texts back to back
        TCells<quint32> Offsets;         // text i is Pool[Offsets[i], Offsets[i + 1])
        std::vector<quint32> Hashes;     // of each distinct text (filling)
        std::vector<quint32> Slots;      // open-addressing table of id + 1 (filling)
    };
    static quint32 intern(TColumn& c, QStringView text);
    static void rehash(TColumn& c, size_t capacity);
    static void toText(TColumn& c);
    static void setNull(TColumn& c, int row);
    static QStringView distinct(const TColumn& c, quint32 id);

    TGridArena m_arena;   // first: it outlives the columns
    QStringList m_fields;
    std::vector<TColumn> m_columns;
    int m_rows = 0;
    int m_expected = 0;
};

// A number's text as a number column gives it back: the shortest digits
// that read back as the same number, in plain notation ("12", "1500.5").
QString sgrd_NumberText(double value);
