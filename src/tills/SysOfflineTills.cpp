/*
 * Builds the query texts for the offline tills; nothing is run here, and company and branch are
 * read from the session when a text is built.
 */
#include "SysOfflineTills.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"

using namespace qor;

QString otc_ListSQL()
{
    // The left join keeps a till that has no control row: its T1 columns come back null, except
    // RecID, which COALESCE turns into 0.
    return "SELECT T0.TillNo, T1.CashierName, T1.LogInDate, T1.LogInTime, T1.LogInMacID, T1.OTSDate, T1.OTSTime,"
           " COALESCE(T1.RecID, 0) AS RegRecID FROM POSTillMaster T0 LEFT OUTER JOIN POSOTLTillControl T1"
           " ON T1.CO = T0.CO AND T1.Branch = T0.Branch AND T1.TillNo = T0.TillNo"
           " WHERE T0.CO = " + sql_Quote(xCO) + " AND T0.Branch = " + sql_Quote(xBranch) +
           " AND T0.OffLineTill = " + sql_Quote("Y") + " ORDER BY T0.TillNo ";
}

QString otc_RecordSQL(int recID)
{
    return "SELECT * FROM POSOTLTillControl WHERE RecID = " + sql_Quote(QString::number(recID));
}

QString otc_LogSQL(const QString& tillNo)
{
    return "SELECT * FROM POSOTLTillLogs WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) +
           " AND TillNo = " + sql_Quote(tillNo) + " ORDER BY TranDate DESC, TranTime DESC ";
}
