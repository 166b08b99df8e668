#pragma once
// Shared by the till slip tests: document rows written as literal SELECTs
// (the slip reader opens them as its queries).
#include "DataQuery.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace slipfix {

using TSlipRow = QList<QPair<QString, QVariant>>;

inline void set(TSlipRow& row, const QString& name, const QVariant& value)
{
    for (auto& p : row)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    row.append({name, value});
}

inline QString literal(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17) + "::double precision";
    case QMetaType::Int:
        return QString::number(v.toInt()) + "::integer";
    default:
        return sql_Quote(v.toString()) + "::varchar";
    }
}

// Rows as a literal SELECT, in order; no rows: the columns of the template.
inline QStringList selectOf(const QList<TSlipRow>& rows, const TSlipRow& columns)
{
    QStringList parts;
    const QList<TSlipRow> use = rows.isEmpty() ? QList<TSlipRow>{columns} : rows;
    int n = 0;
    for (const TSlipRow& row : use) {
        QStringList cols;
        for (const auto& p : row)
            cols << literal(p.second) + " AS " + p.first;
        cols << QString::number(n++) + " AS SlipOrder";
        parts << "SELECT " + cols.join(", ") + (rows.isEmpty() ? " WHERE false" : "");
    }
    return {"SELECT * FROM (" + parts.join(" UNION ALL ") + ") T ORDER BY SlipOrder"};
}

} // namespace slipfix
