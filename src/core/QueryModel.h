#pragma once
// Adapts the rows of an open query object to Qt's item views. The model
// takes a snapshot of the rows when it is (re)loaded, so the query may be
// closed or reused afterwards. The rows are kept column by column
// (SysGridStore.h).
#include "SysGridStore.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class TQuery;

class TQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TQueryModel(QObject* parent = nullptr);

    void Load(const TQuery& query);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString FieldName(int column) const { return m_store.Fields().value(column); }
    int FieldIndex(const QString& name) const;
    QString Text(int row, const QString& field) const;
    const TGridStore& Store() const { return m_store; }

private:
    TGridStore m_store;
};
