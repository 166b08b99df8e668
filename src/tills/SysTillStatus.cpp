/*
 * Builds one SELECT that puts each till's master values beside the sums of its pickups, and
 * returns it as text for the caller to run.
 */
#include "SysTillStatus.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "SysTillFigure.h"

#include <QStringList>

using namespace qor;

QString tst_StatusSQL(const QString& branch, const QString& tillNo, const QString& cashUpDate)
{
    const QStringList master{"T0.DTODATE", "T0.BRANCH", "T0.TILLNO", "T0.NAME", "T0.OPENFLOAT", "T0.CLOSEFLOAT",
                             "T0.CASH", "T0.CHEQUES", "T0.CREDITCARDS", "T0.VOUCHERS", "T0.TRANSFERS",
                             "T0.TENDERAMOUNT1", "T0.TENDERAMOUNT2", "T0.TENDERAMOUNT3", "T0.TENDERAMOUNT4"};
    // mid(1) leaves out T0.DTODATE, already selected as CASHUPDATE; the GROUP BY uses the full
    // list.
    QString sql = " SELECT T0.DTODATE AS CASHUPDATE, " + QStringList(master.mid(1)).join(", ") + ", ";
    sql += " SUM(p.CASH) AS CASH1, SUM(p.CHEQUES) AS CHEQUES1, SUM(p.CREDITCARDS) AS CREDITCARDS1,"
           " SUM(p.VOUCHERS) AS VOUCHERS1, SUM(p.TRANSFERS) AS TRANSFERS1,"
           " SUM(p.TENDERAMOUNT1) AS TENDERAMOUNT11, SUM(p.TENDERAMOUNT2) AS TENDERAMOUNT21,"
           " SUM(p.TENDERAMOUNT3) AS TENDERAMOUNT31, SUM(p.TENDERAMOUNT4) AS TENDERAMOUNT41 ";
    // The pickup conditions sit in ON because in WHERE they would drop the tills without pickups.
    sql += " FROM POSTILLMASTER T0 LEFT JOIN POSTILLPICKUPS p ON " +
           tfg_PickupsWhere("T0.CO", "T0.BRANCH", "T0.TILLNO", "T0.CASHUPNO", sql_Quote(cashUpDate));
    sql += " WHERE T0.CO = " + sql_Quote(xCO);
    if (branch != QLatin1String("*ALL*"))
        sql += " AND T0.BRANCH = " + sql_Quote(branch);
    // With a till given, branch has to be *ALL* or the session branch; another branch would ask
    // for two BRANCH values at once and find no row.
    if (tillNo != QLatin1String("*ALL*"))
        sql += " AND T0.BRANCH = " + sql_Quote(xBranch) + " AND T0.TILLNO = " + sql_Quote(tillNo);
    // Grouped by the row itself too: two branches' tills may hold the same
    // values.
    sql += " GROUP BY T0.RECID, " + master.join(", ") + " ORDER BY T0.TILLNO, T0.BRANCH";
    return sql;
}
