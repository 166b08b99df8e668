/*
 * Lists the tills that can be offered for opening and opens one for a cashier. The till is read
 * and checked first, then a cash-up number is drawn, and then a conditional update runs and its
 * row is read back in the same transaction. That read-back decides whether the two audit rows
 * follow or the batch is undone. When another workstation was faster, the same validation runs
 * again to find the reason to show.
 */
#include "SysTillOpen.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysSQLBuild.h"

using namespace qor;

namespace {

QString openAudit(const TTillRow& till, const QString& code, const QString& details, const TTillStamp& stamp)
{
    TInsertSQL s("POSTillAudit");
    s.Add("CO", vt_Text(xCO));
    s.Add("Branch", vt_Text(xBranch));
    s.Add("Tillno", vt_Text(till.Text("TillNo")));
    s.Add("FunctionCode", vt_Text(code));
    s.Add("Details", vt_Text(details, 50));
    s.Add("UnlockKey", vt_Text(QString()));
    s.Add("DTODate", vt_Text(stamp.date));
    s.Add("DTOTime", vt_Text(stamp.time));
    s.Add("DTOUser", vt_Text(stamp.user));
    s.Add("DTOMacID", vt_Text(stamp.macID));
    return s.Text();
}

} // namespace

QString to_ListSQL()
{
    // The COALESCE keeps tills whose AdminTill is NULL in the list; a bare <> would drop them.
    return "SELECT * FROM POSTillMaster  WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) +
           " AND COALESCE(AdminTill, '') <> " + sql_Quote("Y") + " ORDER BY TILLNO ";
}

QString to_Validation(const QString& tillNo, TTillRow& till, QString& readError)
{
    TQuery q(QStringLiteral("qryOpenTill"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM POSTillMaster") << " WHERE CO = $1" << " AND Branch = $2"
          << " AND TillNo = $3";
    q.Params = {xCO, xBranch, tillNo};
    try {
        q.Open();
    } catch (const EQorError& e) {
        readError = e.Message;
        return {};
    }
    if (q.IsEmpty())
        return QStringLiteral("System Error : Till Master NOT FOUND");
    // The row is handed over before the checks, so the caller has it even when the till is
    // refused. It stays untouched after a failed read or when no till is found.
    till = TTillRow::FromQuery(q);
    if (till.Text("Status").trimmed() == QLatin1String("O"))
        return QStringLiteral("Till Already Opened");
    if (till.Integer("CashupNo") >= 1)
        return QStringLiteral("Cashup Number Already Assigned to this Till");
    if (till.Text("SysLock").trimmed() == QLatin1String("Y"))
        return QStringLiteral("System Lock Till : Cannot Open");
    return {};
}

QStringList to_OpenStatements(const TTillRow& till, const QString& cashupNo, const QString& cashierItem,
                              const TTillStamp& stamp)
{
    // For "NAME - 1042" this takes the part after the dash as the employee number, while Name
    // keeps the whole item.
    const QString emplNo = sg_TextAfter(cashierItem, "-", "Y");
    TUpdateSQL u("POSTillMaster");
    u.Set("CashUpNo", vt_Integer(cashupNo.trimmed().toInt()));
    u.Set("Name", vt_Text(cashierItem, 30));
    u.Set("CashierID", vt_Text(emplNo, 20));
    u.Set("UnlockKey", vt_Text(QString()));
    u.Set("Status", vt_Text("O"));
    u.Where("RecID", vt_Integer(till.Integer("RecID")));
    // These conditions repeat the checks of to_Validation on the stored row, since the till can
    // change between that read and this update.
    u.WhereCondition("CashupNo = " + vt_Integer(0));
    u.WhereCondition("COALESCE(Status, '') <> " + vt_Text("O"));
    u.WhereCondition("COALESCE(SysLock, '') <> " + vt_Text("Y"));
    // to_OpenTill picks these by position: the update must stay first and the two audit rows after
    // it.
    return {u.Text(), openAudit(till, "O", "Opening Till & CashUpNo : " + cashupNo.trimmed(), stamp),
            openAudit(till, "N", "Cashier : " + emplNo + " - " + cashierItem, stamp)};
}

TTillOpen to_OpenTill(const QString& tillNo, const QString& cashierItem)
{
    TTillOpen out;
    TTillRow till;
    out.refusal = to_Validation(tillNo, till, out.readError);
    if (!out.refusal.isEmpty() || !out.readError.isEmpty()) {
        out.result = TTillOpenResult::Refused;
        return out;
    }
    QString number;
    sld_GenerateDocNo(xCO, xBranch, QStringLiteral("POS"), QStringLiteral("POSCUP"), number);
    out.cashupNo = number.trimmed();
    // A drawn "0" means there is no number to give. It must stop here, because 0 in CashupNo
    // stands for a till without a cash-up.
    if (out.cashupNo == QLatin1String("0")) {
        out.result = TTillOpenResult::NoSequence;
        return out;
    }

    const QStringList statements = to_OpenStatements(till, out.cashupNo, cashierItem, TTillStamp::Now());
    sg_AddSQL(statements.at(0), QStringLiteral("NEW"));
    bool lost = false;
    const QString read = "SELECT CashupNo FROM POSTillMaster WHERE RecID = " + vt_Integer(till.Integer("RecID"));
    const bool ok = qData->qor_ExecSQL_ReadExec(1, read, [&](const TRowImage& row, QStringList& after) {
        const int i = row.IndexOf(QStringLiteral("CashupNo"));
        // The row holds the drawn number only if this update took effect. If this workstation drew
        // 58 and the other had already stored 57, the row reads 57 and the batch is undone.
        if (!row.Found || i < 0 || row.Texts.at(i).trimmed() != out.cashupNo) {
            lost = true;   // another workstation opened the till first
            return false;
        }
        after << statements.at(1) << statements.at(2);
        return true;
    });
    if (ok) {
        out.result = TTillOpenResult::Opened;
        return out;
    }
    if (!lost)
        return out;   // the data module reported the failed batch
    out.result = TTillOpenResult::Refused;
    TTillRow again;
    out.refusal = to_Validation(tillNo, again, out.readError);
    // The till may be free again by the time of this second read, which leaves no reason to show,
    // so a text is supplied.
    if (out.refusal.isEmpty())
        out.refusal = QStringLiteral("Till Already Opened");
    return out;
}
