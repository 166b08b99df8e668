#pragma once
// The rows a report reads: an abstract dataset (rows; columns by name,
// without regard to case; typed values; an optional row filter), one
// adapter over a query object and one that holds its rows in memory.
#include "SysReportExpr.h"

#include <QHash>
#include <QJsonArray>
#include <QStringList>

#include <functional>

class TQuery;

class TRepDataset {
public:
    virtual ~TRepDataset() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual TRepValue value(int row, int column) const = 0;

    // The column of a name without regard to case; -1 when there is none.
    int columnIndex(const QString& name) const;
    TRepValue value(int row, const QString& column) const;

    // Rows the report sees: every row, or those the filter keeps.
    using TRowFilter = std::function<bool(const TRepDataset&, int row)>;
    void setFilter(TRowFilter filter) { m_filter = std::move(filter); }
    QList<int> visibleRows() const;

private:
    mutable QHash<QString, int> m_index;
    mutable bool m_indexed = false;
    TRowFilter m_filter;
};

// Rows held in memory, for tests, fixtures and caller-built data.
class TRepMemoryDataset : public TRepDataset {
public:
    TRepMemoryDataset() = default;
    explicit TRepMemoryDataset(const QStringList& columns) : m_columns(columns) {}
    void addRow(const QList<TRepValue>& row) { m_rows.append(row); }
    // Rows from JSON objects: numbers, texts, booleans and nulls as they
    // are; a text "base64:..." is binary data. Columns in order of first use.
    static TRepMemoryDataset fromJson(const QJsonArray& rows);

    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns.value(column); }
    TRepValue value(int row, int column) const override;
    using TRepDataset::value;

private:
    QStringList m_columns;
    QList<QList<TRepValue>> m_rows;
};

// A query object's rows, typed by the server's column types: integers,
// floating and numeric columns read as numbers, booleans as flags, bytea as
// binary data, everything else as text. The query stays open and owned by
// its caller while the report reads it.
class TRepQueryDataset : public TRepDataset {
public:
    explicit TRepQueryDataset(const TQuery& query);
    int rowCount() const override;
    int columnCount() const override;
    QString columnName(int column) const override;
    TRepValue value(int row, int column) const override;
    using TRepDataset::value;

private:
    enum ColType { Text, Number, Flag, Binary };
    const TQuery& m_query;
    QList<ColType> m_types;
};
