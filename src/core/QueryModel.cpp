#include "QueryModel.h"

#include "DataQuery.h"

TQueryModel::TQueryModel(QObject* parent) : QAbstractTableModel(parent) {}

void TQueryModel::Load(const TQuery& q)
{
    beginResetModel();
    m_fields.clear();
    m_rows.clear();
    for (int c = 0; c < q.FieldCount(); ++c)
        m_fields << q.FieldName(c);
    m_rows.reserve(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r) {
        QVector<QVariant> row;
        row.reserve(m_fields.size());
        for (int c = 0; c < m_fields.size(); ++c)
            row << (q.isNull(r, c) ? QVariant() : QVariant(q.text(r, c)));
        m_rows << row;
    }
    endResetModel();
}

void TQueryModel::Clear()
{
    beginResetModel();
    m_fields.clear();
    m_rows.clear();
    endResetModel();
}

int TQueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TQueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_fields.size()); }

QVariant TQueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.at(index.row()).at(index.column());
}

QVariant TQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_fields.value(section);
    return section + 1;
}

int TQueryModel::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TQueryModel::Text(int row, const QString& field) const
{
    const int c = FieldIndex(field);
    if (c < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row][c].toString();
}
