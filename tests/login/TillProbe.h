#pragma once
// Reads of the till test database through the program's own till
// connection (one connection for a whole test), and a log of the statements
// the schema toolkit sends.
#include "DataUTIL.h"
#include "SysDBGen.h"

#include <QMap>
#include <algorithm>
#include <QString>
#include <QStringList>

namespace tillprobe {

inline TQuery& open(TQuery& q, const QString& sql)
{
    if (!qor::tData->CorvaneTILL.Connected())
        qor::tData->ConnectDB_TIL();
    q.Connection = &qor::tData->CorvaneTILL;
    q.SQL = QStringList{sql};
    q.Open();
    return q;
}

inline QString scalar(const QString& sql)
{
    TQuery q(QStringLiteral("probe"));
    open(q, sql);
    return q.Eof() ? QString() : q.Fields(0).AsString();
}

inline int count(const QString& sql) { return scalar(sql).toInt(); }

// The column's type as the database writes it ("character varying(10)"),
// empty when the column is missing.
inline QString columnType(const QString& table, const QString& column)
{
    return scalar(QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                                 "JOIN pg_class c ON c.oid = a.attrelid "
                                 "WHERE c.relname = '%1' AND a.attname = '%2' AND a.attnum > 0 AND NOT a.attisdropped")
                      .arg(table.toLower(), column.toLower()));
}

inline bool hasColumn(const QString& table, const QString& column) { return !columnType(table, column).isEmpty(); }

// "NO" or "YES", then the default as the catalogue writes it.
inline QString nullAndDefault(const QString& table, const QString& column)
{
    return scalar(QStringLiteral("SELECT is_nullable || '|' || coalesce(column_default, '') FROM information_schema.columns "
                                 "WHERE table_name = '%1' AND column_name = '%2'")
                      .arg(table.toLower(), column.toLower()));
}

// Every base table of the database with its columns in their order.
inline QMap<QString, QStringList> columnsByTable()
{
    TQuery q(QStringLiteral("probeColumns"));
    open(q, QStringLiteral("SELECT c.relname, string_agg(a.attname, ',' ORDER BY a.attnum) FROM pg_class c "
                           "JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                           "WHERE n.nspname = current_schema() AND c.relkind = 'r' GROUP BY c.relname"));
    QMap<QString, QStringList> out;
    for (; !q.Eof(); q.Next())
        out.insert(q.Fields(0).AsString(), q.Fields(1).AsString().split(','));
    return out;
}

inline QString lastColumn(const QString& table)
{
    return scalar(QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                 "WHERE c.relname = '%1' AND a.attnum > 0 AND NOT a.attisdropped "
                                 "ORDER BY a.attnum DESC LIMIT 1")
                      .arg(table.toLower()));
}

inline int missingIndexes(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << "('" + n.toLower() + "')";
    return count("SELECT count(*) FROM (VALUES " + quoted.join(',') +
                 ") v(n) WHERE NOT EXISTS (SELECT 1 FROM pg_indexes WHERE indexname = v.n)");
}

// The whole schema as text, one line per relation, column (in its order,
// with type, collation, null rule and default), index, constraint and
// routine, sorted: two databases of the same shape give the same text.
inline QStringList catalogueDump()
{
    const QStringList queries = {
        "SELECT 'relation ' || c.relname || ' ' || c.relkind::text FROM pg_class c "
        "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
        "AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'i', 'I')",
        "SELECT 'column ' || c.relname || '.' || lpad(a.attnum::text, 4, '0') || ' ' || a.attname || ' ' || "
        "format_type(a.atttypid, a.atttypmod) || ' ' || coalesce(co.collname, '-') || ' ' || "
        "CASE WHEN a.attnotnull THEN 'NOT NULL' ELSE 'NULL' END || ' ' || "
        "coalesce(pg_get_expr(d.adbin, d.adrelid), '-') || ' ' || a.attidentity::text FROM pg_attribute a "
        "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "LEFT JOIN pg_collation co ON co.oid = a.attcollation "
        "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
        "AND a.attnum > 0 AND NOT a.attisdropped",
        "SELECT 'index ' || indexdef FROM pg_indexes WHERE schemaname = current_schema()",
        "SELECT 'constraint ' || t.relname || ' ' || c.conname || ' ' || pg_get_constraintdef(c.oid) "
        "FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
        "WHERE n.nspname = current_schema()",
        "SELECT 'routine ' || pg_get_functiondef(p.oid) FROM pg_proc p "
        "WHERE p.pronamespace = current_schema()::regnamespace"};
    QStringList out;
    for (const QString& sql : queries) {
        TQuery q(QStringLiteral("probeDump"));
        open(q, sql);
        for (; !q.Eof(); q.Next())
            out << q.Fields(0).AsString();
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Collects the statements the toolkit sends while it lives.
struct StatementLog {
    QStringList sent;
    StatementLog()
    {
        qor::sdbStatementHook = [this](const QString& s, bool) { sent << s.simplified(); };
    }
    ~StatementLog() { qor::sdbStatementHook = nullptr; }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;
};

} // namespace tillprobe
