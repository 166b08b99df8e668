#pragma once
// The one road for writes: a unit of work is one transaction on a data
// module's connection. Statements and the reads that must see them run
// inside it with bound parameters ($1, $2, ...); Commit settles a lost
// answer to COMMIT with the server, so a caller never reports as failed
// what was saved, and a retry never writes twice. Leaving the scope without
// Commit rolls the work back. A caller that finds mid-way that the work must
// not be done throws TRefusal, which rolls back like any other error.
//
//     TUnitOfWork uow(qData->Corvane);
//     const TRows till = uow.Exec("SELECT ... FOR UPDATE", {xCO, xBranch, tillNo});
//     if (till.Empty())
//         throw TRefusal{"014-001", "Till : " + tillNo + " NOT FOUND "};
//     uow.Exec(ins.Text());
//     uow.Commit();
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDBConnection;

// A refusal raised inside a unit of work: its number, its text, and the
// field a screen puts the cursor in (empty when none).
struct TRefusal {
    TRefusal(QString errorNo, QString text, QString focus = QString())
        : errorNo(std::move(errorNo)), text(std::move(text)), focus(std::move(focus)) {}
    QString errorNo;
    QString text;
    QString focus;
};

// One row of a TRows; fields by column name as the server names them
// (lower case for unquoted identifiers) or by position.
class TRow {
public:
    bool IsNull(const char* column) const;
    QString Text(const char* column) const;      // empty for NULL
    double Amount(const char* column) const;     // 0 for NULL
    int Integer(const char* column) const;       // 0 for NULL
    bool IsNull(int column) const;
    QString Text(int column) const;
    double Amount(int column) const;
    int Integer(int column) const;
    int Columns() const;
    QString Name(int column) const;

private:
    friend class TRows;
    TRow(const void* result, int row) : m_result(result), m_row(row) {}
    const void* m_result;
    int m_row;
};

// The rows a statement returned, and how many rows it changed.
class TRows {
public:
    TRows();
    int Size() const;
    bool Empty() const { return Size() == 0; }
    long long Affected() const;
    int Columns() const;
    QString Name(int column) const;
    // Whether a column holds numbers (integers, floats, numeric).
    bool Numeric(int column) const;
    TRow operator[](int row) const;

    class const_iterator {
    public:
        const_iterator(const TRows* rows, int row) : m_rows(rows), m_row(row) {}
        TRow operator*() const { return (*m_rows)[m_row]; }
        const_iterator& operator++() { ++m_row; return *this; }
        bool operator!=(const const_iterator& o) const { return m_row != o.m_row; }
    private:
        const TRows* m_rows;
        int m_row;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Size()}; }

    struct TData;
    explicit TRows(std::shared_ptr<const TData> data);

private:
    std::shared_ptr<const TData> m_data;
};

// A read outside a unit of work, as TDBConnection::Read, in rows of our own.
TRows uow_Read(TDBConnection& connection, const QString& sql, const QStringList& params = {});

// Keeps a read of statements it does not control from leaving a
// session-level advisory lock behind: such a lock outlives the read's
// transaction, and one left on the company session would stop other
// workstations for as long as the program runs. Made while no
// transaction is open, it notes the advisory locks the session holds;
// every advisory lock taken after it is released when Check() is called
// (which then refuses the read) or, silently, when the guard goes. A lock
// the session already held is its owner's and stays.
class TSessionLockGuard {
public:
    explicit TSessionLockGuard(TDBConnection& connection);
    ~TSessionLockGuard();
    TSessionLockGuard(const TSessionLockGuard&) = delete;
    TSessionLockGuard& operator=(const TSessionLockGuard&) = delete;
    // Called once no transaction is open: raises EDatabaseError when the
    // read took a session-level advisory lock (released by then).
    void Check();

private:
    // Released the locks taken since the guard was made; true when any was.
    bool release();
    TDBConnection& m_connection;
    quint64 m_generation;
    QStringList m_held;   // the session's advisory locks when the guard was made
    bool m_checked = false;
};

class TUnitOfWork {
public:
    explicit TUnitOfWork(TDBConnection& connection);
    ~TUnitOfWork();
    TUnitOfWork(const TUnitOfWork&) = delete;
    TUnitOfWork& operator=(const TUnitOfWork&) = delete;

    // A statement of the work; parameters bind as $1, $2, ...
    TRows Exec(const QString& sql, const QStringList& params = {});

    // Commits. Answers an empty text when saved on the session it began
    // on, and the restored connection's text with "Batch: saved" when the
    // answer to COMMIT was lost but the server says it committed (the
    // connection is made again as TDBConnection::ExecuteInTransaction does,
    // waiting while the server recovers). Raises EConnectionLost ending
    // "Batch: not saved", or "Batch: unknown: check before retrying" when
    // the server cannot be reached or cannot tell, and EDatabaseError with
    // the server's text when COMMIT itself failed.
    QString Commit();

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};

// One unit of work on the company database (qData->Corvane): check first,
// then the batch of buffer xMemoNo, committed together, so that what check
// found (a locked duplicate check, sld_CheckDuplicates(uow, ...)) still
// holds when the batch is stored; check may run statements of its own in
// the work. When check answers false nothing is stored and nothing is
// reported here. A failure stores nothing, saves the batch to the error
// file and is reported like qor_ExecSQL's; the answer is then false.
using TBatchCheck = std::function<bool(TUnitOfWork& uow)>;
bool qor_ExecSQL_Checked(int xMemoNo, const TBatchCheck& check);
