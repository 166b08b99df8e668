/*
 * Holds a snapshot of a query's rows and serves it to Qt's views. Load copies field names and
 * cells into the column store, and the view methods afterwards read only that store, never the
 * query. Load and Clear wrap their changes in a model reset, so attached views drop their old
 * indexes.
 */
#include "QueryModel.h"

#include "DataQuery.h"

#include <QVarLengthArray>

TQueryModel::TQueryModel(QObject* parent) : QAbstractTableModel(parent) {}

void TQueryModel::Load(const TQuery& q)
{
    beginResetModel();
    QStringList fields;
    for (int c = 0; c < q.FieldCount(); ++c)
        fields << q.FieldName(c);
    const int rows = q.RecordCount();
    m_store.SetFields(fields, rows);
    // Straight from the server's bytes: a plain ASCII text is widened in
    // place, anything else decoded.
    QVarLengthArray<char16_t, 256> wide;
    q.readCells([&](int c, QByteArrayView cell) {
        // NULL is stored apart from an empty text, which goes on to AppendText with length zero.
        // Each cell is appended exactly once on every path, which keeps the columns equally long.
        if (cell.isNull())
            return m_store.AppendNull(c);
        wide.resize(cell.size());
        for (qsizetype i = 0; i < cell.size(); ++i) {
            const uchar ch = uchar(cell[i]);
            // One byte outside ASCII drops what was widened so far, and the whole cell is decoded
            // as UTF-8.
            if (ch >= 0x80)
                return m_store.AppendText(c, QString::fromUtf8(cell));
            wide[i] = char16_t(ch);
        }
        m_store.AppendText(c, QStringView(wide.constData(), wide.size()));
    });
    m_store.Squeeze();
    endResetModel();
}

void TQueryModel::Clear()
{
    beginResetModel();
    m_store.Clear();
    endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no children, hence 0.
int TQueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_store.RowCount(); }

int TQueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_store.ColumnCount();
}

QVariant TQueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_store.Value(index.column(), index.row());
}

QVariant TQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_store.Fields().value(section);
    // Row headers count from 1, so section 0 shows 1.
    return section + 1;
}

int TQueryModel::FieldIndex(const QString& name) const { return m_store.FieldIndex(name); }

QString TQueryModel::Text(int row, const QString& field) const
{
    const int c = FieldIndex(field);
    // An unknown field or a row out of range gives an empty text.
    if (c < 0 || row < 0 || row >= m_store.RowCount())
        return {};
    return m_store.Text(c, row);
}
