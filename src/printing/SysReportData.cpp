/*
 * Lets reports read rows and columns in the same way from JSON held in memory or from a query
 * result. Each source turns its cells into typed values, and lookups by name go through a column
 * index shared by both. An unknown column, a row out of range or an SQL null gives an empty value
 * instead of a failure, so callers need no checks of their own.
 */
#include "SysReportData.h"

#include "DataQuery.h"

#include <QJsonObject>

int TRepDataset::columnIndex(const QString& name) const
{
    // Built at the first lookup and then kept, so the columns must not change afterwards. Names
    // are compared in upper case; of two columns with the same name, the later one is found.
    if (!m_indexed) {
        for (int c = 0; c < columnCount(); ++c)
            m_index.insert(columnName(c).toUpper(), c);
        m_indexed = true;
    }
    return m_index.value(name.toUpper(), -1);
}

TRepValue TRepDataset::value(int row, const QString& column) const
{
    const int c = columnIndex(column);
    return c < 0 ? TRepValue() : value(row, c);
}

QList<int> TRepDataset::visibleRows() const
{
    QList<int> rows;
    const int n = rowCount();
    // The result holds row numbers of the full dataset in ascending order, so they can be passed
    // straight to value().
    rows.reserve(n);
    for (int r = 0; r < n; ++r)
        if (!m_filter || m_filter(*this, r))
            rows.append(r);
    return rows;
}

// ---- in memory

TRepMemoryDataset TRepMemoryDataset::fromJson(const QJsonArray& rows)
{
    TRepMemoryDataset d;
    // The columns are gathered from all rows before any row is filled, because a key may first
    // appear in a later one. Every row then has one value per column, in the same order.
    for (const QJsonValue& r : rows)
        for (const QString& k : r.toObject().keys())
            if (!d.m_columns.contains(k, Qt::CaseInsensitive))
                d.m_columns.append(k);
    for (const QJsonValue& r : rows) {
        const QJsonObject o = r.toObject();
        QList<TRepValue> row;
        for (const QString& c : d.m_columns) {
            // Text such as "base64:QUI=" loses its seven-character prefix and becomes the two
            // bytes AB. A missing key, a null, an array or an object becomes an empty value.
            const QJsonValue v = o.value(c);
            if (v.isDouble())
                row.append(TRepValue::number(v.toDouble()));
            else if (v.isBool())
                row.append(TRepValue::boolean(v.toBool()));
            else if (v.isString() && v.toString().startsWith(QLatin1String("base64:")))
                row.append(TRepValue::blob(QByteArray::fromBase64(v.toString().mid(7).toLatin1())));
            else if (v.isString())
                row.append(TRepValue::string(v.toString()));
            else
                row.append(TRepValue());
        }
        d.m_rows.append(row);
    }
    return d;
}

TRepValue TRepMemoryDataset::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return TRepValue();
    return m_rows.at(row).value(column);
}

// ---- over a query object

TRepQueryDataset::TRepQueryDataset(const TQuery& query) : m_query(query)
{
    // Types are settled once, by PostgreSQL type number, so the query must already have its fields
    // when this object is built. Types not listed, dates among them, are passed on as text.
    for (int c = 0; c < query.FieldCount(); ++c) {
        switch (query.FieldTypeOid(c)) {
        case 20: case 21: case 23: case 700: case 701: case 1700:   // int8/2/4, float4/8, numeric
            m_types.append(Number);
            break;
        case 16:   // bool
            m_types.append(Flag);
            break;
        case 17:   // bytea
            m_types.append(Binary);
            break;
        default:
            m_types.append(Text);
        }
    }
}

int TRepQueryDataset::rowCount() const { return m_query.RecordCount(); }
int TRepQueryDataset::columnCount() const { return m_query.FieldCount(); }
QString TRepQueryDataset::columnName(int column) const { return m_query.FieldName(column); }

TRepValue TRepQueryDataset::value(int row, int column) const
{
    // The range tests come before isNull, so the query is not asked about a cell outside its
    // result. A null stays empty and does not turn into 0 or false.
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_types.size() || m_query.isNull(row, column))
        return TRepValue();
    switch (m_types.at(column)) {
    case Number:
        // Going through double, a numeric with more than about 15 digits is rounded.
        return TRepValue::number(m_query.text(row, column).toDouble());
    case Flag: {
        const QString t = m_query.text(row, column);
        return TRepValue::boolean(t == QLatin1String("t") || t == QLatin1String("true"));
    }
    case Binary: {
        // The field reader decodes bytea for the row under the cursor.
        TQuery& q = const_cast<TQuery&>(m_query);
        // Reading moves the query's cursor, so its position is noted and put back for code that is
        // stepping through the same rows.
        const int keep = q.RecNo();
        q.MoveTo(row);
        const QByteArray b = q.Fields(column).AsBytes();
        q.MoveTo(keep);
        return TRepValue::blob(b);
    }
    default:
        return TRepValue::string(m_query.text(row, column));
    }
}
