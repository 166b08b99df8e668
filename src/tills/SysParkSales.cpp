/*
 * Builds the SQL texts and works out the display values for park sales, leaving it to the caller
 * to run the statements: the filters made by psl_SearchCondition go into psl_ListSQL, and both the
 * list and the status update are held to the session's xCO and xBranch.
 */
#include "SysParkSales.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"
#include "SysSession.h"

using namespace qor;

QString psl_ListSQL(const QStringList& searchConditions)
{
    // The conditions are joined with nothing between them, so each must bring its own leading "
    // AND ".
    return "SELECT T0.* FROM POSParkHeader T0 WHERE T0.CO = " + sql_Quote(xCO) +
           " AND T0.Branch = " + sql_Quote(xBranch) + searchConditions.join(QString()) +
           " ORDER BY T0.Status, T0.TranDate DESC, T0.RecID DESC LIMIT 500";
}

QString psl_SearchCondition(const QString& column, const QString& text)
{
    // The filter begins with " AND "; empty for a blank text.
    return sg_SearchFilter(text.trimmed(), column, QString());
}

QString psl_StatusText(const QString& status)
{
    if (status == QLatin1String("A"))
        return QStringLiteral("Open");
    if (status == QLatin1String("I"))
        return QStringLiteral("Closed");
    return status;
}

QString psl_StatusStatement(int recID, const QString& status)
{
    TUpdateSQL u(QStringLiteral("POSParkHeader"));
    u.Set(QStringLiteral("Status"), vt_Text(status));
    u.Where(QStringLiteral("RecID"), vt_Integer(recID));
    u.Where(QStringLiteral("CO"), vt_Text(xCO));
    u.Where(QStringLiteral("Branch"), vt_Text(xBranch));
    return u.Text();
}

TParkMargins psl_Margins(double profit, double rebates, double totalExcl)
{
    TParkMargins m;
    m.NetProfit = profit + rebates;
    // GP leaves the rebates out and NetGP counts them in: profit 20, rebates 5 and total 200 give
    // 10 and 12.5. The zero test on the total keeps the division defined.
    if (profit != 0 && totalExcl != 0)
        m.GP = profit / totalExcl * 100;
    if (m.NetProfit != 0 && totalExcl != 0)
        m.NetGP = m.NetProfit / totalExcl * 100;
    return m;
}

TParkMasking psl_Masking(const QString& allowViewCost, const QString& allowViewProfit)
{
    TParkMasking m;
    m.ShowCost = allowViewCost.trimmed() == QLatin1String("Y");
    m.ShowProfit = allowViewProfit.trimmed() == QLatin1String("Y");
    m.ShowGroup = m.ShowCost || m.ShowProfit;
    return m;
}
