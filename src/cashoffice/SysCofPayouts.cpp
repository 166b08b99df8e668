/*
 * Lists and corrects cash-office payouts, and lists the tills' own payouts and queues them for
 * sending again. For a cash-office payout, cpo_SavePayout reads the stored row, lets cpo_Check
 * validate the edit and work out the VAT, refuses a closed day, and then writes the row and its
 * currency lines in one transaction. The stored row supplies the date, document number and group,
 * which an edit cannot change. The till half reads rows with tdb_ReadPayouts and passes them to
 * tdb_Retransmit, which builds its statements before opening a transaction.
 */
#include "SysCofPayouts.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCurrencySplit.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "vtSvrTrig.h"
#include "SysUnitOfWork.h"


using namespace qor;

namespace {

QString serverText(const std::exception& e) { return QString::fromUtf8(e.what()).trimmed(); }

} // namespace

// ---------------------------------------------------------------- group codes

QStringList cpo_GroupCodes(const QString& group)
{
    const QString g = group.trimmed();
    // An empty list means no restriction: cpo_ListSQL then shows the payouts of every group.
    if (g.isEmpty())
        return {};
    // The management group also takes in supplier payouts and debtors refunds, so one list shows
    // the three together. Another code stands for itself, even if it is unknown.
    if (g == QLatin1String("MANPAY"))
        return {QStringLiteral("MANPAY"), QStringLiteral("SUPPAY"), QStringLiteral("DEBPAY")};
    return {g};
}

// Tells the two return codes from the payout codes. The match is exact apart from surrounding
// blanks.
bool cpo_IsReturn(const QString& glAcNo)
{
    const QString g = glAcNo.trimmed();
    return g == QLatin1String("MANRTN") || g == QLatin1String("ATMRTN");
}

QString cpo_SlipTitle(const QString& glAcNo)
{
    const QString g = glAcNo.trimmed();
    if (g == QLatin1String("MANPAY"))
        return QStringLiteral("MANAGEMENT PAYOUT");
    if (g == QLatin1String("SUPPAY"))
        return QStringLiteral("SUPPLIER PAYOUT");
    if (g == QLatin1String("DEBPAY"))
        return QStringLiteral("DEBTORS REFUND");
    if (g == QLatin1String("MANRTN"))
        return QStringLiteral("MANAGEMENT REPLENISHMENTS");
    if (g == QLatin1String("ATMPAY"))
        return QStringLiteral("ATM REPLENISHMENTS");
    if (g == QLatin1String("ATMRTN"))
        return QStringLiteral("ATM RETURNS");
    // A movement of no known group still prints under a title of its own.
    return QStringLiteral("CASH OFFICE PAYOUT");
}

// The left join keeps a payout whose code is absent from the code master, with a null Description.
// The code should occur once there per company, as a duplicate would list the payout twice.
QString cpo_ListSQL(const QString& branch, const QString& date, const QString& group)
{
    QString sql = "SELECT T0.*, T1.Description FROM POSCOFPayOuts T0 LEFT JOIN SysCodeMaster T1 ON T1.CO = T0.CO AND "
                  "T1.CodeType = 'POSCPC' AND T1.Code = T0.PayoutCode WHERE T0.CO = " +
                  vt_Text(xCO) + " AND T0.Branch = " + vt_Text(branch) + " AND T0.PayDate = " + vt_Text(date);
    const QStringList codes = cpo_GroupCodes(group);
    // The condition is left out when there are no codes, because an empty IN list is not valid
    // SQL. Group MANPAY gives IN ('MANPAY', 'SUPPAY', 'DEBPAY').
    if (!codes.isEmpty()) {
        QStringList quoted;
        for (const QString& c : codes)
            quoted << vt_Text(c);
        sql += " AND T0.GLAcNo IN (" + quoted.join(", ") + ")";
    }
    return sql + " ORDER BY T0.PayTime DESC, T0.RecID DESC";
}

// ---------------------------------------------------------------- VAT

QStringList cpo_PayoutCodes()
{
    QStringList out;
    // A failed read is not caught here and reaches the caller. The items take the form "code -
    // description", which cpo_CodeOf takes apart again.
    for (const auto& r : uow_Read(qData->Corvane, 
             QStringLiteral("SELECT Code, Description FROM SysCodeMaster WHERE CO = $1 AND CodeType = 'POSCPC' "
                            "ORDER BY Code"),
             {xCO}))
        out << r.Text(0).trimmed() + " - " + r.Text(1).trimmed();
    return out;
}

// Cuts at the first hyphen, so hyphens in the description do no harm: "PET - Fuel - vans" gives
// "PET". An item without a hyphen comes back whole.
QString cpo_CodeOf(const QString& item) { return item.section(QLatin1Char('-'), 0, 0).trimmed(); }

// A blank or unknown code carries no VAT, while a known code with a blank flag does.
QString cpo_CodeVATFlag(const QString& payoutCode)
{
    const QString code = payoutCode.trimmed();
    if (code.isEmpty())
        return QStringLiteral("N");
    const TRows r = uow_Read(qData->Corvane, 
        QStringLiteral("SELECT AllowVAT FROM SysCodeMaster WHERE CO = $1 AND CodeType = 'POSCPC' AND Code = $2 "
                       "ORDER BY RecID LIMIT 1"),
        {xCO, code});
    if (r.Empty())
        return QStringLiteral("N");
    const QString flag = r[0].Text(0).trimmed();
    return flag.isEmpty() ? QStringLiteral("Y") : flag;
}

// Takes the date as an argument so that a payout corrected later is worked out for its own day;
// cpo_Check passes the stored payment date.
double cpo_VATRate(const QString& date)
{
    return sfqor_GetVATRate(sfqor_GetParamValue(QStringLiteral("CO"), 9).trimmed(), date);
}

// Takes the VAT out of an amount that already includes it: 115.00 at a rate of 15 gives 115 * 15 /
// 115 = 15.00. Any flag other than N, a blank one included, lets the VAT be worked out.
double cpo_VAT(double amount, double rate, const QString& vatFlag)
{
    if (vatFlag.trimmed() == QLatin1String("N") || rate == 0)
        return 0;
    return sg_RoundTo(2, amount * rate / (100 + rate));
}

// ---------------------------------------------------------------- one payout

TCofPayout cpo_ReadPayout(int recID)
{
    TCofPayout p;
    try {
        // The branch is not part of the condition but comes from the row, and cpo_SavePayout uses
        // that stored branch for its closed-day test.
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT * FROM POSCOFPayOuts WHERE RecID = $1::integer AND CO = $2"),
            {QString::number(recID), xCO});
        if (r.Empty())
            return p;
        const TRow row = r[0];
        p.found = true;
        p.recID = recID;
        p.branch = row.Text("Branch");
        p.cofTillNo = row.Text("COFTillNo");
        p.docNo = row.Text("DocNo");
        p.txTp = row.Text("TxTp");
        // Trimmed, like the group code further down, because these codes are compared with or used
        // as keys.
        p.payoutCode = row.Text("PayoutCode").trimmed();
        p.payDate = row.Text("PayDate");
        p.payTime = row.Text("PayTime");
        p.payee = row.Text("Payee");
        p.details = row.Text("Details");
        p.reference = row.Text("Reference");
        p.supervisor = row.Text("Supervisor");
        p.amount = row.Amount("Amount");
        p.vatAmount = row.Amount("VATAmount");
        p.glAcNo = row.Text("GLAcNo").trimmed();
        p.sapGLAcNo = row.Text("SAPGLAcNo");
        p.dtoDate = row.Text("DTODate");
        p.dtoTime = row.Text("DTOTime");
        p.dtoUser = row.Text("DTOUser");
        p.dtoMacID = row.Text("DTOMacID");
    } catch (const std::exception& e) {
        p.error = serverText(e);
    }
    return p;
}

bool cpo_DayClosed(const QString& branch, const QString& date)
{
    // One consolidation row is enough to close the day. A failed read is thrown rather than
    // answered, so it cannot pass for an open day.
    return !uow_Read(qData->Corvane,
                     QStringLiteral("SELECT 1 FROM POSCOFConsolidateHist WHERE CO = $1 AND Branch = $2 AND "
                                    "TranDate = $3 LIMIT 1"),
                     {xCO, branch, date})
                .Empty();
}

// Returns the first failure with the field to focus, or a blank error with the VAT filled in. The
// VAT step reads the database and may throw, so callers need a handler; cpo_SavePayout calls it
// inside its try block.
TPayoutSave cpo_Check(const TPayoutEdit& edit, const TCofPayout& stored)
{
    TPayoutSave out;
    if (edit.payoutCode.trimmed().isEmpty())
        return {false, QStringLiteral("Please Select the Payout Code"), QStringLiteral("code")};
    if (edit.supervisor.trimmed().isEmpty())
        return {false, QStringLiteral("Please enter the Managers Name"), QStringLiteral("supervisor")};
    if (edit.payee.trimmed().isEmpty())
        return {false, QStringLiteral("Please enter the PAYEE Name"), QStringLiteral("payee")};
    // A payout of nothing (or less) is no payout.
    if (!sg_IsAmount(edit.amount) || edit.amount <= 0 || sg_SameAmount(edit.amount, 0))
        return {false, QStringLiteral("Please enter the Payment Amount"), QStringLiteral("amount")};
    // Rounds the amount first, so the VAT belongs to the figure that cpo_SavePayout stores. An
    // amount of 230.00 at a rate of 15 holds 30.00 of VAT.
    out.vatAmount = cpo_VAT(sg_RoundTo(2, edit.amount), cpo_VATRate(stored.payDate), cpo_CodeVATFlag(edit.payoutCode));
    return out;
}

TPayoutSave cpo_SavePayout(const TPayoutEdit& edit)
{
    TPayoutSave out;
    try {
        const TCofPayout stored = cpo_ReadPayout(edit.recID);
        // A failed read also leaves found false, so the error has to be tested first or it would
        // be reported as a missing payout.
        if (!stored.error.isEmpty())
            throw TRefusal{QString(), "SQL Error on Table: POSCOFPayOuts :-\r" + stored.error};
        if (!stored.found)
            throw TRefusal{QString(), QStringLiteral("Payout record not found")};
        out = cpo_Check(edit, stored);
        // Returned as it is, not thrown, so that the message keeps the focus field chosen by
        // cpo_Check.
        if (!out.error.isEmpty())
            return out;
        // Tested with the stored branch and date before the transaction opens, so a closed day
        // causes no write.
        if (cpo_DayClosed(stored.branch, stored.payDate))
            throw TRefusal{QString(), "The cash-office day " + stored.payDate + " is closed: its payouts cannot be changed"};

        TUnitOfWork tx(qData->Corvane);
        TUpdateSQL u(QStringLiteral("POSCOFPAYOUTS"));
        u.Set("PayoutCode", vt_Text(edit.payoutCode.trimmed(), 10));
        u.Set("Payee", vt_Text(edit.payee, 50));
        u.Set("Details", vt_Text(edit.details, 50));
        u.Set("Reference", vt_Text(edit.reference, 20));
        u.Set("Supervisor", vt_Text(edit.supervisor, 50));
        u.Set("Amount", vt_Amount(sg_RoundTo(2, edit.amount)));
        u.Set("VATAmount", vt_Amount(out.vatAmount));
        u.Set("DTODate", vt_Text(sg_GetDate(0)));
        u.Set("DTOTime", vt_Text(sg_GetTime()));
        u.Set("DTOUser", vt_Text(xUserCode));
        u.Set("DTOMacID", vt_Text(xComputerName, 20));
        u.Where("RecID", vt_Integer(edit.recID));
        // No row matches if the payout was deleted after it was read above. The throw then also
        // keeps its currency lines from being written.
        if (tx.Exec(u.Text()).Affected() != 1)
            throw TRefusal{QString(), QStringLiteral("Payout record not found")};
        // Without a capture the existing currency lines stay as they are. With one they are
        // replaced, and the key finds them because the update above leaves the till, group,
        // document number, date and time untouched.
        if (edit.capture) {
            // The lines are keyed by the payout's group code, as the
            // payout slip and the split views read them.
            const TSplitTransaction key{stored.cofTillNo, stored.glAcNo, 0, stored.docNo, stored.payDate,
                                        stored.payTime};
            for (const QString& s : ccy_SaveStatements(*edit.capture, key, TSplitSave::ReplaceExisting))
                tx.Exec(s);
        }
        tx.Commit();
        out.saved = true;
    } catch (const TRefusal& r) {
        // Drops the VAT that cpo_Check may already have put in the result, so a failed save
        // returns no figure.
        out = TPayoutSave{};
        out.error = r.text;
        out.focus = r.focus;
    } catch (const std::exception& e) {
        out = TPayoutSave{};
        out.error = QStringLiteral("SQL Error\r") + serverText(e);
    }
    return out;
}

// ---------------------------------------------------------------- till payouts

double tdb_Signed(const QString& txTp, double value)
{
    // These types keep their sign and others are turned round: 50.00 stays 50.00 for POSDSB and
    // becomes -50.00 for POSDSR. The CASE in tdb_ListSQL repeats the four types, so a change here
    // must be made there too.
    static const QStringList out{"POSDBP", "POSDSB", "POSCOP", "DEBRFN"};
    return out.contains(txTp.trimmed()) ? value : -value;
}

bool tdb_IsReplenishment(const QString& txTp) { return txTp.trimmed() == QLatin1String("POSDSR"); }

QString tdb_ListSQL(const QString& branch, const QString& date)
{
    // The sign is applied in the query, so Amount and VATAmount arrive already signed and must not
    // go through tdb_Signed again. A null type falls to the ELSE branch and counts as -1.
    const QString sign = QStringLiteral(
        "CASE WHEN TRIM(TxTp) IN ('POSDBP', 'POSDSB', 'POSCOP', 'DEBRFN') THEN 1 ELSE -1 END");
    return "SELECT RecID, TillNo, CashupNo, DocNo, TxTp, PayoutCode, PayDate, Payee, Details, Amount * " + sign +
           " AS Amount, VATAmount * " + sign + " AS VATAmount, Reference, Paytime FROM POSPayOuts WHERE CO = " +
           vt_Text(xCO) + " AND Branch = " + vt_Text(branch) + " AND PayDate = " + vt_Text(date) +
           " ORDER BY TillNo, Paytime, RecID";
}

QList<TTillPayout> tdb_ReadPayouts(const QString& branch, const QString& date, QString* error)
{
    QList<TTillPayout> out;
    try {
        // Uses the statement behind the till list, so the rows come in the same order, by till,
        // time and RecID.
        for (const auto& r : uow_Read(qData->Corvane, tdb_ListSQL(branch, date))) {
            TTillPayout p;
            p.tillNo = r.Text("TillNo");
            p.docNo = r.Text("DocNo");
            p.txTp = r.Text("TxTp").trimmed();
            p.payoutCode = r.Text("PayoutCode");
            p.payDate = r.Text("PayDate");
            // A payout without a cash-up number gets 0, which tdb_Retransmit then sends as the
            // text "0".
            p.cashupNo = r.IsNull("CashupNo") ? 0 : r.Integer("CashupNo");
            out << p;
        }
    } catch (const std::exception& e) {
        // The pointer may be null. It is written on failure alone, so the caller must clear the
        // text beforehand to tell an empty day from a failed read.
        if (error)
            *error = serverText(e);
    }
    return out;
}

// Queues the rows as a whole: one that cannot be generated, or one statement that fails, means
// that none is committed. An empty selection counts as success.
bool tdb_Retransmit(const QList<TTillPayout>& rows, QString* errorNo, QString* error)
{
    if (rows.isEmpty())
        return true;
    TSvrTrig trig(&qData->Corvane);
    QStringList statements;
    for (const TTillPayout& p : rows) {
        // One object serves all rows, so it is prepared anew before the next payout's values go
        // in.
        trig.Prepare();
        trig.zCO = xCO;
        trig.zBranch = xBranch;
        trig.zAllBranches = QStringLiteral("N");
        trig.zTxTp = p.txTp;
        trig.zLinkCode = p.txTp;
        trig.zDocNo = p.docNo;
        // The general-purpose fields carry payout values from here: the stock code holds the
        // payout code, the first description the payment date, the account the cash-up number and
        // the sub-account the till.
        trig.zStockCode = p.payoutCode;
        trig.zDescription1 = p.payDate;
        trig.zAccount = QString::number(p.cashupNo);
        trig.zSubAccount = p.tillNo;
        trig.zCreateDate = sg_GetDate(0);
        trig.zCreateTime = sg_GetTime();
        trig.zCreateUser = xUserCode;
        trig.zCreateMacID = xComputerName;
        const QString result = trig.GenerateSQL();
        // The text "0" means success; another result is passed on as the message. Nothing has been
        // written at this point, as the transaction opens after the loop.
        if (result != QLatin1String("0")) {
            if (errorNo)
                *errorNo = QStringLiteral("130-01300013");
            if (error)
                *error = "Error Writing SvrTrig : " + result;
            return false;
        }
        // Collected before the next round uses trig for another payout.
        statements << trig.zReturnSQL;
    }
    try {
        TUnitOfWork tx(qData->Corvane);
        for (const QString& s : statements)
            tx.Exec(s);
        tx.Commit();
    } catch (const std::exception& e) {
        // A different number from the one above, so the caller can tell a database failure from a
        // statement that could not be generated.
        if (errorNo)
            *errorNo = QStringLiteral("999999");
        if (error)
            *error = QStringLiteral("SQL Error\r") + serverText(e);
        return false;
    }
    return true;
}
