/*
 * Counts the waiting and failed server triggers of the session's branch and writes them into the
 * shared grid xGridTrigStats. A refresh first rebuilds the rows with zero counts, then runs six
 * count queries, one per tag; the tag fixes both the SQL and the cells that receive the result.
 * The rows have to exist before the counts arrive, because a count is placed by matching the label
 * in column 0. Each query also adds to otlTrigTotal, which is complete only when the refresh has
 * ended.
 */
#include "SysOTLTrigStats.h"

#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "forms/QOR800.h"

#include <QTableWidget>

namespace qor {
int otlTrigTotal = 0;
}

using namespace qor;

namespace {

const QString kPrgName = QStringLiteral("SysOTLTrigStats");
const QString kStore = QStringLiteral("Store Triggers");
const QString kHQ = QStringLiteral("HQ Uploads");

// The grid is made on first use, so the routines here need no set-up call before them.
QTableWidget* grid()
{
    if (!xGridTrigStats)
        sfqor_CreateWorkGrids();
    return xGridTrigStats;
}

QString cellText(QTableWidget* g, int row, int column)
{
    const QTableWidgetItem* item = g->item(row, column);
    return item ? item->text() : QString();
}

// A cell has no item until one is set, so the first write creates it; the table then owns the item
// and deletes it.
void setCell(QTableWidget* g, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = g->item(row, column))
        item->setText(text);
    else
        g->setItem(row, column, new QTableWidgetItem(text));
}

// An empty label makes the spacer row, whose counts stay blank instead of "0".
void addRow(QTableWidget* g, const QString& label)
{
    const int row = g->rowCount();
    g->setRowCount(row + 1);
    setCell(g, row, 0, label);
    setCell(g, row, 1, label.isEmpty() ? QString() : QStringLiteral("0"));
    setCell(g, row, 2, label.isEmpty() ? QString() : QStringLiteral("0"));
}

// Within the session's company and branch: the monitor that a row of the
// grid opens lists that branch's rows only.
QString scope()
{
    return " WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch);
}

// Status "P" is in neither count: it is not "0", so not new, and it is excluded here, so not
// failed.
QString failedStatus()
{
    return " AND Status NOT IN ( " + sql_Quote("0") + "," + sql_Quote("9") + "," + sql_Quote("P") + ")";
}

} // namespace

// The till queries give one row per till, with NULL and empty Text3 joined in one group. The store
// and head-office queries have no GROUP BY, so count(*) alone would return a row even for zero;
// HAVING drops that row and the grid keeps its "0". An unknown tag gives an empty text.
QString otltrigStats_CountSQL(const QString& tag)
{
    const QString newStatus = " AND Status = " + sql_Quote("0");
    if (tag == QLatin1String("OTLNEW") || tag == QLatin1String("OTLFAIL"))
        return "SELECT COALESCE(Text3, '') AS TillNo, count(*) AS Records FROM SVRTrig" + scope() +
               (tag == QLatin1String("OTLNEW") ? newStatus : failedStatus()) + " AND TxTp = " + sql_Quote("OTLSVR") +
               " GROUP BY COALESCE(Text3, '') ORDER BY 1";
    if (tag == QLatin1String("STORENEW") || tag == QLatin1String("STOREFAIL"))
        return "SELECT count(*) AS Records FROM SVRTrig" + scope() +
               (tag == QLatin1String("STORENEW") ? newStatus : failedStatus()) + " AND TxTp <> " + sql_Quote("OTLSVR") +
               " HAVING count(*) > 0";
    if (tag == QLatin1String("HQNEW") || tag == QLatin1String("HQFAIL"))
        return "SELECT count(*) AS Records FROM SVRHQTrig" + scope() +
               (tag == QLatin1String("HQNEW") ? newStatus : failedStatus()) + " HAVING count(*) > 0";
    return QString();
}

void otltrigStats_LoadTills()
{
    QTableWidget* g = grid();
    TQuery& q = qData->vLoadQuery1;
    // The query object belongs to qData and may be reused, so text and parameters left from an
    // earlier use are cleared first.
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << QStringLiteral("SELECT TillNo FROM POSTillMaster ") << " WHERE CO = " + sql_Quote(xCO)
          << " AND Branch = " + sql_Quote(xBranch) << " AND OffLineTill = " + sql_Quote("Y")
          << QStringLiteral(" ORDER BY TillNo ");
    try {
        q.Open();
    } catch (const EQorError& e) {
        // The rows stay; their counts of before would mislead.
        for (int row = 1; row < g->rowCount(); ++row)
            if (!cellText(g, row, 0).isEmpty()) {
                setCell(g, row, 1, QStringLiteral("0"));
                setCell(g, row, 2, QStringLiteral("0"));
            }
        sg_ShowError("999999", "SQL Error on Table: POSTillMaster :-\r" + e.Message, kPrgName,
                     "otltrigStats_LoadTills");
        return;
    }
    sg_ClearGrid(g, false, 0);
    for (; !q.Eof(); q.Next()) {
        // The first till goes into the blank row 1 of the cleared grid, and each later one gets a
        // new row. With tills 01 and 02, row 1 is blank and takes 01; then row 1 is filled, a row
        // is added and takes 02.
        if (!cellText(g, 1, 0).trimmed().isEmpty())
            g->setRowCount(g->rowCount() + 1);
        const int last = g->rowCount() - 1;
        setCell(g, last, 0, q.FieldByName("TillNo").AsString());
        setCell(g, last, 1, QStringLiteral("0"));
        setCell(g, last, 2, QStringLiteral("0"));
    }
    q.Close();
    addRow(g, QString());
    addRow(g, kStore);
    addRow(g, kHQ);
}

void otltrigStats_ExecSQL(const QString& sql, const QString& tag)
{
    QTableWidget* g = grid();
    TQuery& q = qData->vLoadQuery2;
    q.Close();
    q.SQL = QStringList{sql};
    q.Params.clear();
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: SVRTrig :-\r" + e.Message, kPrgName, "otltrigStats_ExecSQL");
        return;
    }
    // The tag is read from both ends: "OTLFAIL" means rows matched by till number and column 2,
    // "HQNEW" means the row "HQ Uploads" and column 1. For till tags the label is set but not
    // used.
    const bool tills = tag.left(3) == QLatin1String("OTL");
    const int column = tag.endsWith(QLatin1String("NEW")) ? 1 : 2;
    const QString label = tag.startsWith(QLatin1String("STORE")) ? kStore : kHQ;
    for (; !q.Eof(); q.Next()) {
        const int records = q.FieldByName("Records").AsInteger();
        // Added before a row is looked for: 3 records of a till that is not in the grid raise the
        // total by 3 and change no cell.
        otlTrigTotal += records;
        const QString till = tills ? q.FieldByName("TillNo").AsString() : QString();
        for (int row = 1; row < g->rowCount(); ++row) {
            const QString first = cellText(g, row, 0);
            if (tills ? first == till : first == label)
                setCell(g, row, column, QString::number(records));
        }
    }
    q.Close();
}

void otltrigStats_Refresh()
{
    // If the tills cannot be read, the counts below still run and fill the rows kept from before.
    // A count query that fails leaves its cells at "0" and adds nothing to the total.
    otltrigStats_LoadTills();
    otlTrigTotal = 0;
    for (const char* tag : {"OTLNEW", "OTLFAIL", "STORENEW", "STOREFAIL", "HQFAIL", "HQNEW"})
        otltrigStats_ExecSQL(otltrigStats_CountSQL(QString::fromLatin1(tag)), QString::fromLatin1(tag));
}

int otltrigStats_Total() { return otlTrigTotal; }

void otl_RegisterTriggerScreens() { TfrmQOR800::Register(); }
