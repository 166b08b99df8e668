/*
 * Reloads a list screen's model from a query, then selects the first row and focuses the grid.
 */
#include "CofListGrid.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysFormWidgets.h"

#include <QStandardItemModel>

using namespace qor;

void cof_RefillList(TSysGrid* grid, QStandardItemModel* rows, const QString& queryName, const QString& sql,
                    const QStringList& fields, const QString& table, const QString& screen)
{
    TQuery q(queryName, &qData->Corvane);
    q.SQL << sql;
    // Cleared before the query opens, so a failed read shows an empty list rather than old rows.
    // The error path also skips the focus change.
    rows->removeRows(0, rows->rowCount());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: " + table + " :-\r" + e.Message, screen, "BuildGrid");
        return;
    }
    til_FillModel(rows, q, fields);
    grid->SetSourceModel(rows);
    if (rows->rowCount() > 0)
        grid->SetCurrentSourceRow(0);
    grid->View()->setFocus();
}
