/*
 * Prepares a till's count sheet and stores the counts typed into it. tcn_Read takes the till row,
 * adds up the pickups of its cash-up for the user's tenders and presets each count to what should
 * be left in the till. tcn_ParseCount turns the typed cells into amounts, and tcn_Save writes them
 * by the RecID that tcn_Read returned. As the till may change between reading and saving, tcn_Save
 * checks its status again under a row lock before it writes.
 */
#include "SysTillCount.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysTillFigure.h"

using namespace qor;

// Below zero means money is missing: took 1250.00, picked up 1000.00, counted 245.50 gives -4.50.
// The last line turns a negative zero into a plain 0, so that no "-0.00" is shown.
double TCountLine::difference() const
{
    const double d = sg_RoundTo(2, count + pickups - tillValue);
    return d == 0 ? 0.0 : d;
}

// Callers must look at errorNo as well as found: a failed pickups read leaves found true and still
// fills the lines, with their pickups at 0.
TCountSheet tcn_Read(const QString& tillNo)
{
    TCountSheet out;
    TQuery m(QStringLiteral("qryCountTill"), &qData->Corvane);
    m.SQL << QStringLiteral("SELECT * FROM POSTillMaster WHERE CO = $1 AND Branch = $2 AND TillNo = $3");
    m.Params = QStringList{xCO, xBranch, tillNo};
    try {
        m.Open();
    } catch (const EQorError& e) {
        out.errorNo = QStringLiteral("200010");
        out.error = "SQL Error Reading POSTILLMASTER\r" + e.Message;
        return out;
    }
    if (m.IsEmpty()) {
        out.errorNo = QStringLiteral("200009");
        out.error = "Error Reading TILLMaster for Till " + tillNo;
        return out;
    }
    const TTillRow row = TTillRow::FromQuery(m);
    m.Close();
    out.found = true;
    out.recID = row.Integer("RecID");
    out.tillNo = row.Text("TillNo");
    out.name = row.Text("Name");
    out.openFloat = row.Amount("OpenFloat");
    out.defaultFloat = row.Amount("DefaultFloat");
    // A default float of 500 replaces a stored closing float of 350; with a default of 0 the 350
    // is shown.
    out.closeFloat = out.defaultFloat > 0 ? out.defaultFloat : row.Amount("CloseFloat");

    const QList<TTenderRow> tenders = tnd_UserRows();
    QStringList sums;
    // SUM over no rows gives NULL, which COALESCE makes 0 for a till without pickups. The alias is
    // the name by which the result is fetched below.
    for (const TTenderRow& t : tenders)
        sums << "COALESCE(SUM(p." + t.amountColumn + "), 0) AS " + t.amountColumn;
    QHash<QString, double> picked;
    // With no tenders the SELECT would have an empty column list, so the read is skipped and the
    // sheet has no lines.
    if (!sums.isEmpty()) {
        TQuery p(QStringLiteral("qryCountPickups"), &qData->Corvane);
        p.SQL << "SELECT " + sums.join(", ") + " FROM POSTillPickUps p WHERE " +
                     tfg_PickupsWhere("$1", "$2", "$3", "$4::integer", "$5");
        p.Params = QStringList{xCO, xBranch, out.tillNo, QString::number(row.Integer("CashupNo")), sg_GetDate(0)};
        try {
            p.Open();
            for (const TTenderRow& t : tenders)
                picked.insert(t.amountColumn, p.FieldByName(t.amountColumn).AsFloat());
        } catch (const EQorError& e) {
            out.errorNo = QStringLiteral("200011");
            out.error = "SQL Error on Table: POSTILLPICKUPS\r" + e.Message;
        }
    }
    for (const TTenderRow& t : tenders) {
        TCountLine l;
        l.tender = t;
        l.tillValue = row.Amount(t.amountColumn);
        l.pickups = picked.value(t.amountColumn);
        // Takings of 1250.00 with 1000.00 picked up preset the count to 250.00, so an untouched
        // line starts with a difference of 0.
        l.count = sg_RoundTo(2, l.tillValue - l.pickups);
        out.lines << l;
    }
    return out;
}

// On false the count is left as it was, so the caller must test the result before using it.
bool tcn_ParseCount(const QString& text, double& count)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        count = 0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !sg_IsAmount(v))
        return false;
    count = sg_RoundTo(2, v);
    if (count == 0)
        count = 0;   // no -0
    return true;
}

// Needs at least one line, as an UPDATE without a SET is not valid SQL; tcn_Save turns an empty
// list away beforehand.
QString tcn_SaveStatement(int recID, const QList<TCountLine>& lines)
{
    TUpdateSQL u(QStringLiteral("POSTillMaster"));
    for (const TCountLine& l : lines)
        u.Set(l.tender.countColumn, vt_Amount(l.count));
    u.Where(QStringLiteral("RecID"), vt_Integer(recID));
    return u.Text();
}

bool tcn_Save(int recID, const QList<TCountLine>& lines, QString& error)
{
    error.clear();
    if (recID <= 0 || lines.isEmpty()) {
        error = QStringLiteral("No till to save the counts of");
        return false;
    }
    TSideBatch side;
    // Under the till's row lock: a till balanced or closed meanwhile keeps
    // the counts its figure was taken from.
    const QString lock = "SELECT RecID, TillNo, Status FROM POSTillMaster WHERE RecID = " + vt_Integer(recID) +
                         " AND CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) + " FOR UPDATE";
    // The lock query also asks for company and branch, while the UPDATE goes by RecID alone; a
    // RecID of another branch therefore ends as not found. Returning false from the callback
    // leaves the reason in error and adds no statement.
    const bool ok = qData->qor_ExecSQL_ReadExec(1, lock, [&](const TRowImage& row, QStringList& statements) {
        if (!row.Found) {
            error = QStringLiteral("Till no longer on the Till Master : counts not saved");
            return false;
        }
        // Both columns are looked up by name in the locked row, so they must stay in the SELECT
        // list of the lock query.
        error = tcn_Refusal(row.Texts.at(row.IndexOf("TillNo")).trimmed(), row.Texts.at(row.IndexOf("Status")));
        if (!error.isEmpty())
            return false;
        statements << tcn_SaveStatement(recID, lines);
        return true;
    });
    return ok;
}

// Only "B" and "C" refuse. Any other status, an empty one included, returns an empty text, which
// tcn_Save takes as leave to write.
QString tcn_Refusal(const QString& tillNo, const QString& status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("B"))
        return "Till : " + tillNo + " is already BALANCED : counts not saved";
    if (s == QLatin1String("C"))
        return "Till : " + tillNo + " is already CLOSED : counts not saved";
    return {};
}
