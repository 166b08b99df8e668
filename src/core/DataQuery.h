#pragma once
// Connections and query objects over libpqxx: the small dataset classes that
// the data modules own and that screens and helpers fill, open and close.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace pqxx {
class connection_base;
class result;
template <typename> class basic_connection_base;
class connect_direct;
using connection = basic_connection_base<connect_direct>;
} // namespace pqxx

// Every error the system raises itself carries a text for the error screen.
class EQorError : public std::runtime_error {
public:
    explicit EQorError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// A database error: the server's (or the client library's) text.
class EDatabaseError : public EQorError {
public:
    using EQorError::EQorError;
};

// A database error raised while the connection was lost.
class EConnectionLost : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// A conversion of a text that is not a number or date.
class EConvertError : public EQorError {
public:
    using EQorError::EQorError;
};

// One database connection. The connect text is a libpq key/value string made
// by sg_ConnectString; the connection itself is opened on request.
//
// A lost connection is noticed by the statement that finds it gone. The
// connection is then made again on a new server session (the library's own
// silent reconnection is switched off), Generation() grows by one and
// OnRestored is called, so that whoever keeps session state (the session
// number, work tables) can tell it is stale.
class TDBConnection {
public:
    explicit TDBConnection(const QString& name);
    ~TDBConnection();
    TDBConnection(const TDBConnection&) = delete;
    TDBConnection& operator=(const TDBConnection&) = delete;

    const QString& Name() const { return m_name; }

    QString ConnectString;
    // What the connection reaches, for the texts of a lost connection
    // ("company database"); the connection's name when empty.
    QString Description;
    // With local failover on, a read that finds the connection lost
    // reconnects and runs once more, and a batch of which nothing reached
    // the server is sent once more. Without it the statement that finds the
    // connection lost fails with a text that says so, and the next one runs
    // on the new session.
    bool LocalFailover = false;
    // Called after a lost connection was made again on a new session.
    std::function<void(TDBConnection&)> OnRestored;
    // How long, in seconds, a connection that lost the answer to COMMIT
    // keeps trying to reach the server again (a server restarting after a
    // crash refuses sessions until its recovery ends) before the batch is
    // answered "unknown"; 0 tries once. The data modules set it from the
    // workstation setting ([System] CommitRecoverySeconds).
    int RecoverySeconds = 30;

    void Connect();       // raises EDatabaseError with the server's text
    void Disconnect();
    bool Connected() const;
    // Grows by one with every new server session; callers that keep work
    // tables compare it with the number they saw when they made them.
    quint64 Generation() const { return m_generation; }
    // The server process of the current session; 0 when not connected.
    int BackendPid() const;

    // A read in its own implicit unit of work; parameters bind as $1, $2, ...
    pqxx::result Read(const QString& sql, const QStringList& params = {});
    // A read inside a read-only transaction that is always rolled back:
    // what it does to data, settings or session locks does not outlive it (a
    // session lock it took is released and the read refused), and a write
    // is refused. The text is sent as one statement: a second one is refused.
    pqxx::result ReadOnly(const QString& sql);
    // A statement that returns nothing of interest, outside a transaction.
    void Execute(const QString& sql);
    // A batch of statements in one transaction: all or nothing. When the
    // answer to COMMIT is lost, the connection is made again (retrying for
    // RecoverySeconds) and the server is asked whether the transaction
    // committed: committed answers a note that says so (empty otherwise);
    // aborted raises EConnectionLost ending "Batch: not saved", and a
    // server that cannot be reached or cannot tell "Batch: unknown: check
    // before retrying".
    QString ExecuteInTransaction(const QString& sql);

    // The text of the statement that restored a lost connection.
    QString RestoredText() const;

    pqxx::connection_base& Raw();

private:
    friend class TUnitOfWork;
    void ensureConnected();
    bool lostNow(const std::exception& e) const;
    // After a failure inside a transaction: raises what the caller is told.
    // committing says whether COMMIT had been sent; txid is the
    // transaction's id (-1 when not known) and pid the server process that
    // ran it (0 when not known). Answers the note of a batch the server
    // says was saved.
    QString settle(const std::exception& e, bool committing, long long txid, int pid = 0);
    // Makes a lost connection again on a new session; with a time limit it
    // keeps trying until then. False when the server cannot be reached.
    bool restore(int withinSeconds = 0);
    // Whether the transaction txid of the lost session committed (true) or
    // not (false); none when the server cannot say.
    std::optional<bool> committedOnServer(long long txid, int pid, int withinSeconds);
    void connectOnce(int timeoutSeconds);
    // "connection to the ... was lost"; a text the library gave on the loss
    // is not passed on.
    QString lostText(const QString& libraryText = QString()) const;
    QString what() const;
    QString m_name;
    std::unique_ptr<pqxx::connection> m_conn;
    quint64 m_generation = 0;
    bool m_lost = false;   // lost and not yet made again
};

class TQuery;

// A field of the current row of a query, read by type.
class TField {
public:
    TField(const TQuery* q, int column) : m_q(q), m_col(column) {}
    bool IsNull() const;
    QString AsString() const;     // empty for NULL
    int AsInteger() const;        // 0 for NULL; raises EConvertError on text
    qint64 AsLargeInt() const;
    double AsFloat() const;       // 0 for NULL; raises EConvertError on text
    bool AsBoolean() const;       // true for t, true, Y, 1
    QByteArray AsBytes() const;   // bytea decoded
    QVariant Value() const;
    QString FieldName() const;

private:
    const TQuery* m_q;
    int m_col;
};

// A query object: SQL text, open, rows, fields by name (without regard to
// case), end-of-data, close. Every row is fetched at open.
class TQuery {
public:
    TQuery(const QString& name, TDBConnection* connection = nullptr);
    ~TQuery();

    const QString& Name() const { return m_name; }
    TDBConnection* Connection = nullptr;

    // The statement text, one piece per line as callers build it.
    QStringList SQL;
    // Values bound to $1, $2, ... when the statement is sent.
    QStringList Params;
    // Open runs the statement in a read-only transaction (no parameters):
    // a statement that would write is refused by the server.
    bool ReadOnlyOpen = false;

    void Open();          // runs SQL and keeps its rows; raises on error
    void Close();
    void ExecSQL();       // runs SQL that returns no rows (outside a transaction)
    bool Active() const { return m_active; }

    bool Eof() const;
    bool Bof() const { return m_row == 0; }
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const;
    int RecNo() const { return m_row; }
    void First() { m_row = 0; }
    void Next();
    void Prior() { if (m_row > 0) --m_row; }
    void Last();
    void MoveTo(int row) { m_row = row; }

    int FieldCount() const;
    QString FieldName(int column) const;
    int FieldIndex(const QString& name) const;     // -1 when there is none
    TField FieldByName(const QString& name) const; // raises EQorError when there is none
    bool FieldExists(const QString& name) const { return FieldIndex(name) >= 0; }
    TField Fields(int column) const { return TField(this, column); }
    // The server's type number (pg_type oid) of a column, 0 when closed.
    unsigned FieldTypeOid(int column) const;

    // Raw access for table models.
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    // Every cell, row by row, as the server's UTF-8 bytes; a NULL cell
    // comes as a null view.
    void readCells(const std::function<void(int column, QByteArrayView cell)>& cell) const;

private:
    friend class TField;
    QString m_name;
    std::unique_ptr<pqxx::result> m_result;
    bool m_active = false;
    int m_row = 0;
};

// Quotes a text as an SQL literal: enclosed in single quotes, embedded
// quotes doubled. The server runs with standard_conforming_strings on, so
// backslashes carry no meaning. Every value that reaches SQL text goes
// through here (or is bound as a parameter).
QString sql_Quote(const QString& value);

// Encloses a text (the body of a DO block or a function) in dollar quotes
// whose tag does not occur in it, whatever values the body holds.
QString sql_DollarQuote(const QString& body);
