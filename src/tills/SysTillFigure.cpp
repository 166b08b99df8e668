/*
 * Works out a till's over/short from one row that already carries everything it needs.
 * tfg_TillsSQL builds a SELECT that adds the pickups and return vouchers to the master columns,
 * and tfg_FromRow turns each resulting row into a figure with its comment. A row read without
 * those two extra columns would count them as 0 without any error.
 */
#include "SysTillFigure.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysTenders.h"

using namespace qor;

// Zero is tested before the sign, so an amount that counts as equal to 0 is not called short or
// over.
QString tfg_Comment(double figure)
{
    if (sg_SameAmount(figure, 0))
        return QStringLiteral("Balanced");
    return figure < 0 ? QStringLiteral("SHORT") : QStringLiteral("Over");
}

// The sum is left unrounded, as the header asks for a single rounding of the final figure.
double tfg_Takings(const TTillRow& row)
{
    double sum = 0;
    for (const TTenderRow& t : tnd_AllRows())
        sum += row.Amount(t.amountColumn);
    return sum;
}

double tfg_Counted(const TTillRow& row)
{
    double sum = 0;
    for (const TTenderRow& t : tnd_AllRows())
        sum += row.Amount(t.countColumn);
    return sum;
}

// Tests tender by tender, not the sum: cash of 100 and cheques of -100 add up to 0, yet the till
// did take something.
bool tfg_TookNothing(const TTillRow& row)
{
    for (const TTenderRow& t : tnd_AllRows())
        if (!sg_SameAmount(row.Amount(t.amountColumn), 0))
            return false;
    return true;
}

QString tfg_TillsSQL(const QString& date, const QString& tillNo)
{
    const QString d = sql_Quote(date);
    QString sql = "SELECT m.*, " + tfg_PickupsExpr("m.CO", "m.Branch", "m.TillNo", "m.CashupNo", d) +
                  " AS fig_pickups, " + tfg_ReturnVouchersExpr("m.CO", "m.Branch", "m.TillNo", d) +
                  " AS fig_vouchers FROM POSTillMaster m WHERE m.CO = " + sql_Quote(xCO) +
                  " AND m.Branch = " + sql_Quote(xBranch);
    if (!tillNo.isEmpty())
        sql += " AND m.TillNo = " + sql_Quote(tillNo);
    return sql + " ORDER BY m.TillNo";
}

TTillFigure tfg_FromRow(const TTillRow& row)
{
    TTillFigure f;
    f.row = row;
    f.tillNo = row.Text("TillNo");
    f.name = row.Text("Name");
    f.status = row.Text("Status").trimmed();
    f.parts.openFloat = row.Amount("OpenFloat");
    f.parts.closeFloat = row.Amount("CloseFloat");
    f.parts.takings = tfg_Takings(row);
    f.parts.counted = tfg_Counted(row);
    f.parts.pickups = row.Amount("fig_pickups");
    f.parts.returnVouchers = row.Amount("fig_vouchers");
    // A closed till is set to 0 and so reads "Balanced", while its parts still show what the row
    // holds. The status was trimmed above, so a padded "C" is recognised too.
    f.figure = f.status == QLatin1String("C") ? 0.0 : tfg_OverShort(f.parts);
    f.comment = tfg_Comment(f.figure);
    return f;
}
