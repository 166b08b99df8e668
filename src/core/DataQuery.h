#pragma once
// Connections and query objects over libpqxx: the small dataset classes that
// the data modules own and that screens and helpers fill, open and close.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace pqxx { class connection_base; class result; }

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
class TDBConnection {
public:
    explicit TDBConnection(const QString& name);
    ~TDBConnection();
    TDBConnection(const TDBConnection&) = delete;
    TDBConnection& operator=(const TDBConnection&) = delete;

    const QString& Name() const { return m_name; }

    QString ConnectString;
    // With local failover on, a read that finds the connection lost
    // reconnects and runs once more. A batch is never sent again: whether
    // it was committed cannot be known.
    bool LocalFailover = false;

    void Connect();       // raises EDatabaseError with the server's text
    void Disconnect();
    bool Connected() const;

    // A read in its own implicit unit of work; parameters bind as $1, $2, ...
    pqxx::result Read(const QString& sql, const QStringList& params = {});
    // A statement that returns nothing of interest, outside a transaction.
    void Execute(const QString& sql);
    // A batch of statements in one transaction: all or nothing.
    void ExecuteInTransaction(const QString& sql);

    pqxx::connection_base& Raw();

private:
    void ensureConnected();
    QString m_name;
    std::unique_ptr<pqxx::connection_base> m_conn;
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
