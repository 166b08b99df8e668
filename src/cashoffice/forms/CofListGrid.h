#pragma once
// The refill shared by the cash office's list screens (payouts, till
// payouts, deposits): the list query's rows into the model, the first row
// current and the grid focused.
#include <QString>
#include <QStringList>

class QStandardItemModel;
class TSysGrid;

// Runs sql as the query queryName and shows its rows (fields) in rows and
// grid. A failed read empties the list and shows
// "SQL Error on Table: <table> :-\r<reason>" for screen's BuildGrid.
void cof_RefillList(TSysGrid* grid, QStandardItemModel* rows, const QString& queryName, const QString& sql,
                    const QStringList& fields, const QString& table, const QString& screen);
