/*
 * Lists the branch's tills for balancing and settles one of them, either by marking it balanced or
 * by closing it. tbl_BalanceTill puts a lock on the master row ahead of the read, asks tbl_Refusal
 * about the row that comes back, and adds the statements for the outcome from inside the read's
 * callback. tbl_Deferred reads the branch setting that matches the deferred argument of
 * tbl_Question and tbl_BalanceTill.
 */
#include "SysTillBalance.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"

using namespace qor;

namespace {

// Names and Texts are parallel lists, so a value belongs to the name at the same index.
TTillRow rowOf(const TRowImage& image)
{
    TTillRow row;
    for (int i = 0; i < image.Names.size(); ++i)
        row.Set(image.Names.at(i), image.Texts.at(i));
    return row;
}

} // namespace

bool tbl_Deferred() { return sfqor_GetParamValue(QStringLiteral("BRANCH"), 14).trimmed() == QLatin1String("Y"); }

QList<TTillFigure> tbl_ReadBoard()
{
    TQuery q(QStringLiteral("qryBalanceTills"), &qData->Corvane);
    q.SQL << tfg_TillsSQL(sg_GetDate(0));
    // A failed read is not caught here, so its exception reaches the caller.
    q.Open();
    QList<TTillFigure> out;
    for (q.First(); !q.Eof(); q.Next())
        out << tfg_FromRow(TTillRow::FromQuery(q));
    q.Close();
    return out;
}

// An empty result means the till may go ahead, and a null row means it was not found. Only the
// statuses C and B are refused; a blank or other status passes.
QString tbl_Refusal(const QString& tillNo, const TTillRow* row)
{
    if (!row)
        return "Till : " + tillNo + "NOT FOUND";
    const QString status = row->Text("Status").trimmed();
    if (status == QLatin1String("C"))
        return "Till : " + tillNo + " is already CLOSED";
    if (status == QLatin1String("B"))
        return "Till : " + tillNo + " is already BALANCED";
    return {};
}

QString tbl_Question(const QString& tillNo, bool deferred)
{
    return deferred ? "CLOSE Till : " + tillNo + " ?" : "Mark Till : " + tillNo + " as Balanced ?";
}

QString tbl_MarkStatement(const TTillRow& row, double figure, double pickups, const TTillStamp& stamp)
{
    TUpdateSQL u(QStringLiteral("POSTillMaster"));
    u.Set(QStringLiteral("Status"), vt_Text(QStringLiteral("B")));
    u.Set(QStringLiteral("UnderOver"), vt_Amount(figure));
    u.Set(QStringLiteral("Pickups"), vt_Amount(pickups));
    u.Set(QStringLiteral("DTODate"), vt_Text(stamp.date));
    u.Set(QStringLiteral("DTOTime"), vt_Text(stamp.time));
    u.Set(QStringLiteral("DTOUser"), vt_Text(stamp.user));
    u.Set(QStringLiteral("DTOMacID"), vt_Text(stamp.macID, 20));
    u.Where(QStringLiteral("RecID"), vt_Integer(row.Integer("RecID")));
    return u.Text();
}

TBalanceOutcome tbl_BalanceTill(const QString& tillNo, bool deferred)
{
    TBalanceOutcome out;
    const QString date = sg_GetDate(0);
    const TTillStamp stamp = TTillStamp::Now();
    TSideBatch side;
    // The lock first; the read that follows is a statement of its own, so
    // it sees what was committed while the lock was awaited.
    sg_AddSQL("SELECT RecID FROM POSTillMaster WHERE CO = " + sql_Quote(xCO) + " AND Branch = " +
                  sql_Quote(xBranch) + " AND TillNo = " + sql_Quote(tillNo) + " FOR UPDATE",
              QStringLiteral("NEW"));
    bool refused = false;
    const bool ok = qData->qor_ExecSQL_ReadExec(
        1, tfg_TillsSQL(date, tillNo), [&](const TRowImage& image, QStringList& statements) {
            const TTillRow row = rowOf(image);
            out.refusal = tbl_Refusal(tillNo, image.Found ? &row : nullptr);
            if (!out.refusal.isEmpty()) {
                refused = true;
                return false;
            }
            const TTillFigure f = tfg_FromRow(row);
            out.figure = f.figure;
            out.pickups = f.parts.pickups;
            // A deferred till, or one for which tfg_TookNothing holds, is closed at once;
            // otherwise it is only marked B. Both ways use the figure and pickups of the row just
            // read.
            if (deferred || tfg_TookNothing(row)) {
                statements << tcl_CloseStatements(row, {xBranch, date, out.pickups, out.figure}, stamp);
                out.result = TBalanceResult::Closed;
            } else {
                statements << tbl_MarkStatement(row, out.figure, out.pickups, stamp);
                out.result = TBalanceResult::Balanced;
            }
            return true;
        });
    // A refusal is tested before ok, so that a stop made by the callback is not reported as a
    // failure.
    if (refused) {
        out.result = TBalanceResult::Refused;
        return out;
    }
    // The callback sets Closed or Balanced before its statements have run, so a failure must
    // overwrite the result here.
    if (!ok)
        out.result = TBalanceResult::Failed;
    return out;
}
