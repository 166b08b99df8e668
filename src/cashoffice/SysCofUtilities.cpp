/*
 * Reads and corrects the cash office's day records and pickups. Reads go through uow_Read, which
 * throws, so each function turns a server error into text in its result. Writes run in a
 * transaction that rolls back unless it is committed, or as a batch through qData. A forced
 * balance takes two calls: cofu_ForceBalancePlan gathers the sums and any refusal, then
 * cofu_ForceBalance writes from that plan without reading again. The tender columns and the fields
 * of TCofTenders are tied together by a shared index from 0 to 9.
 */
#include "SysCofUtilities.h"

#include "DataUQOR.h"
#include "SysAudit.h"
#include "SysCofCloseDay.h"
#include "SysCofDay.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysTempTables.h"
#include "SysUnitOfWork.h"


using namespace qor;

namespace {

// Decodes the exception text as UTF-8 and trims it, so that it can follow a heading and "\r"
// without stray line ends.
QString serverText(const std::exception& e) { return QString::fromUtf8(e.what()).trimmed(); }

// The order must match tenderSlot: index 5 is "TenderAmount1" here and t.tender[0] there, index 9
// is "Wallets" in both. Moving one entry alone would put amounts under the wrong tender.
const char* const kTenderColumns[10] = {"Cash",          "Cheques",       "CreditCards",   "Vouchers",
                                        "Transfers",     "TenderAmount1", "TenderAmount2", "TenderAmount3",
                                        "TenderAmount4", "Wallets"};

// The pointer goes into the caller's own struct, so it can be read or written but must not outlive
// it. The index is not checked and has to be 0 to 9.
double* tenderSlot(TCofTenders& t, int i)
{
    double* slot[10] = {&t.cash,      &t.cheques,   &t.creditCards, &t.vouchers,  &t.transfers,
                         &t.tender[0], &t.tender[1], &t.tender[2],   &t.tender[3], &t.wallets};
    return slot[i];
}

// Takes a copy because tenderSlot needs a struct it may write to. The sum is not rounded here.
double tenderTotal(TCofTenders t)
{
    double sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += *tenderSlot(t, i);
    return sum;
}

} // namespace

// ---------------------------------------------------------------- open days

TCofOpenDays cofu_BuildOpenDays(const QString& branch)
{
    // Works in two passes: the read sorts the rows into dated days and blank ones, then the blank
    // ones are deleted one by one. Two rows with the same date give that date twice in the list.
    TCofOpenDays out;
    QList<int> blank;
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT RecID, TranDate FROM POSCOFConsolidate WHERE CO = $1 AND Branch = $2 "
                           "ORDER BY TranDate, RecID"),
            {xCO, branch});
        for (const auto& row : r) {
            const QString date = row.Text(1).trimmed();
            if (date.isEmpty())
                blank << row.Integer(0);
            else
                out.days << date;
        }
    } catch (const std::exception& e) {
        // A list that broke off halfway could pass for the full set of open days, so it is
        // emptied. Returning here also means that nothing is deleted after a failed read.
        out.days.clear();
        out.error = "SQL Error on Table: POSCOFConsolidate :-\r" + serverText(e);
        return out;
    }
    // A day row without a date can never be opened or closed: it goes, and
    // the audit trail says which row it was.
    for (int recID : blank) {
        try {
            // One transaction per row, so a failure on one leaves the earlier removals in place.
            // The statement tests the date again: a row that was given a date since the read is
            // not deleted. NULL, empty and spaces count alike as blank.
            TUnitOfWork tx(qData->Corvane);
            const auto gone = tx.Exec("DELETE FROM POSCOFConsolidate WHERE RecID = $1 AND CO = $2 AND "
                                             "Branch = $3 AND COALESCE(trim(TranDate), '') = ''",
                                             {QString::number(recID), xCO, branch})
                                  .Affected();
            if (gone != 1)
                continue;   // another workstation was first
            // The audit values are globals, not arguments. They are reset first so that nothing
            // from an earlier audit carries over, then filled before sa_GenerateAuditSQL leaves
            // its statement in audReturnSQL.
            sa_InitAudit();
            audBranch = branch;
            audModCode = QStringLiteral("COF");
            audFormCode = QStringLiteral("COF220");
            audAccount = branch;
            audFieldName = QStringLiteral("TRANDATE");
            audFieldDesc = QStringLiteral("Open Day without a Date Removed");
            audDescription1 = "POSCOFConsolidate RecID " + QString::number(recID);
            if (!sa_GenerateAuditSQL()) {
                out.error = "Audit : " + audErrorMsg;
                continue;   // rolled back: the row stays until it can be audited
            }
            // The audit row goes into the same transaction as the delete, so neither can exist
            // without the other. The RecID is reported as removed after the commit, when it is
            // certain.
            tx.Exec(audReturnSQL);
            tx.Commit();
            out.removed << recID;
        } catch (const std::exception& e) {
            // The loop goes on with the next row, and a later failure overwrites this text. The
            // result can therefore hold a valid list of days together with an error.
            out.error = "SQL Error\r" + serverText(e);
        }
    }
    return out;
}

// ---------------------------------------------------------------- floats

bool cofu_LastClosingFloat(const QString& branch, const QString& date, double& closeFloat, QString* error)
{
    // The date comparison is strict: with closed days on the 1st and the 4th, asking for the 4th
    // gives the float of the 1st. Blank dates have to be excluded because an empty text sorts
    // before any date. On false closeFloat is left as it was, and error is set just for a failed
    // read, so pass it in empty to tell the two cases apart.
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT CloseFloat FROM POSCOFConsolidateHist WHERE CO = $1 AND Branch = $2 AND "
                           "TranDate < $3 AND COALESCE(trim(TranDate), '') <> '' ORDER BY TranDate DESC, RecID DESC "
                           "LIMIT 1"),
            {xCO, branch, date});
        if (r.Empty())
            return false;
        closeFloat = r[0].Amount(0);
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = "SQL Error on Table: POSCOFConsolidateHist :-\r" + serverText(e);
        return false;
    }
}

// ---------------------------------------------------------------- allocations

TCofUtilResult cofu_SaveAllocations(const QString& branch, const QString& date, bool current,
                                    const TCofAllocations& a)
{
    TCofUtilResult out;
    // An open day skips this access check; it guards the history table alone.
    if (!current && !cday_MayChangeClosedDay()) {
        out.error = QStringLiteral("No access to change a closed day (COF 31)");
        return out;
    }
    TCofTenders t = a.tenders;
    const double rest[] = {a.roundingUp, a.roundingDown, a.floatVariance, a.tillsOverUnder, a.vouchersUnPaid};
    // All amounts are tested before the statement is built, so one bad value stops the whole save
    // instead of leaving a partly corrected day.
    for (int i = 0; i < 10; ++i)
        if (!sg_IsAmount(*tenderSlot(t, i))) {
            out.error = QStringLiteral("An allocation is not a number: nothing was saved");
            return out;
        }
    for (double v : rest)
        if (!sg_IsAmount(v)) {
            out.error = QStringLiteral("An amount of the day is not a number: nothing was saved");
            return out;
        }
    TUpdateSQL u(current ? QStringLiteral("POSCOFConsolidate") : QStringLiteral("POSCOFConsolidateHist"));
    u.Set("Cash", vt_Amount(t.cash));
    u.Set("Cheques", vt_Amount(t.cheques));
    u.Set("CreditCards", vt_Amount(t.creditCards));
    u.Set("Vouchers", vt_Amount(t.vouchers));
    u.Set("Transfers", vt_Amount(t.transfers));
    // The day tables call these Tender1Amount to Tender4Amount, while the pickup tables use
    // TenderAmount1 to TenderAmount4. That is why kTenderColumns cannot serve here.
    for (int n = 0; n < 4; ++n)
        u.Set(QStringLiteral("Tender%1Amount").arg(n + 1), vt_Amount(t.tender[n]));
    u.Set("Wallets", vt_Amount(t.wallets));
    u.Set("RoundingUp", vt_Amount(a.roundingUp));
    u.Set("RoundingDown", vt_Amount(a.roundingDown));
    u.Set("FloatVariance", vt_Amount(a.floatVariance));
    u.Set("TillsOverUnder", vt_Amount(a.tillsOverUnder));
    u.Set("VouchersUnPaid", vt_Amount(a.vouchersUnPaid));
    u.Where("CO", vt_Text(xCO));
    u.Where("Branch", vt_Text(branch));
    u.Where("TranDate", vt_Text(date));
    try {
        TUnitOfWork tx(qData->Corvane);
        // Any count other than one is refused, so two rows for the same date are rolled back as
        // well as none.
        if (tx.Exec(u.Text()).Affected() != 1) {
            out.error = "The day record of " + date + " was not found: the allocations were not saved";
            return out;   // rolled back
        }
        tx.Commit();
        out.ok = true;
    } catch (const std::exception& e) {
        out.error = "SQL Error\r" + serverText(e);
    }
    return out;
}

// ---------------------------------------------------------------- forced balance

TCofForcePlan cofu_ForceBalancePlan(const QString& branch, const QString& date)
{
    // Reads and never writes. The first refusal or failed read ends the plan, and the fields
    // filled so far stay in it.
    TCofForcePlan p;
    if (sfqor_GetAccessValue(QStringLiteral("COF"), 31) != QLatin1String("Y")) {
        p.refusal = QStringLiteral("No access to force the cash-office pickups (COF 31)");
        return p;
    }
    const QStringList key{xCO, branch, date};
    try {
        if (uow_Read(qData->Corvane,
                     QStringLiteral("SELECT 1 FROM POSCOFConsolidate WHERE CO = $1 AND Branch = $2 AND TranDate = $3"),
                     key)
                .Empty()) {
            p.refusal = "The day " + date + " is not open: its cash-office pickups stay as they are";
            return p;
        }
    } catch (const std::exception& e) {
        p.error = "SQL Error on Table: POSCOFConsolidate :-\r" + serverText(e);
        return p;
    }
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT COFTillNo FROM POSCOFTillMst WHERE CO = $1 AND Branch = $2 AND "
                           "COALESCE(trim(COFTillNo), '') <> '' ORDER BY COFTillNo LIMIT 1"),
            {xCO, branch});
        // Without a till the plan ends with refusal and error both blank, so a caller has to look
        // at cofTillNo as well.
        if (r.Empty())
            return p;
        p.cofTillNo = r[0].Text(0).trimmed();
    } catch (const std::exception& e) {
        p.error = "SQL Error on Table: POSCOFTillMst :-\r" + serverText(e);
        return p;
    }
    // Builds "COALESCE(SUM(Cash), 0), COALESCE(SUM(Cheques), 0)" and so on. A sum without GROUP BY
    // returns one row even for a day without pickups, so r[0] exists, and COALESCE turns its NULLs
    // into 0.
    QString sums;
    for (int i = 0; i < 10; ++i)
        sums += QStringLiteral("%1COALESCE(SUM(%2), 0)").arg(i ? ", " : "", QString::fromLatin1(kTenderColumns[i]));
    try {
        const TRows r = uow_Read(qData->Corvane, 
            "SELECT " + sums + " FROM POSTillPickUps WHERE CO = $1 AND Branch = $2 AND PickUpDate = $3", key);
        for (int i = 0; i < 10; ++i)
            *tenderSlot(p.sums, i) = r[0].Amount(i);
        p.newTotal = tenderTotal(p.sums);
    } catch (const std::exception& e) {
        p.error = "SQL Error on Table: POSTillPickups :-\r" + serverText(e);
        return p;
    }
    try {
        QStringList columns;
        for (const char* n : kTenderColumns)
            columns << QString::fromLatin1(n);
        // The count and total of the rows that would go are information for whoever confirms;
        // cofu_ForceBalance does not use them. A failure here still sets error, which blocks the
        // balance.
        const TRows r = uow_Read(qData->Corvane, "SELECT count(*), COALESCE(SUM(" + columns.join(" + ") +
                                                       "), 0) FROM POSCOFPickUps WHERE CO = $1 AND Branch = $2 AND "
                                                       "PickUpDate = $3",
                                                   key);
        p.replacedRows = r[0].Integer(0);
        p.replacedTotal = r[0].Amount(1);
    } catch (const std::exception& e) {
        p.error = "SQL Error on Table: POSCOFPickups :-\r" + serverText(e);
    }
    return p;
}

// Writes plan.sums as they were read, so till pickups added after the plan are not in the new row.
// Make the plan shortly before this call and for the same branch and date.
TCofUtilResult cofu_ForceBalance(const QString& branch, const QString& date, const TCofForcePlan& plan)
{
    TCofUtilResult out;
    // For a plan that lacks just the till, error comes back blank and ok alone shows that nothing
    // was written.
    if (!plan.refusal.isEmpty() || !plan.error.isEmpty() || plan.cofTillNo.isEmpty()) {
        out.error = plan.refusal.isEmpty() ? plan.error : plan.refusal;
        return out;
    }
    TCofTenders sums = plan.sums;
    TInsertSQL ins(QStringLiteral("POSCOFPickUps"));
    ins.Add("CO", vt_Text(xCO));
    ins.Add("Branch", vt_Text(branch));
    ins.Add("COFTillNo", vt_Text(plan.cofTillNo, 5));
    ins.Add("CashupNo", vt_Integer(0));
    ins.Add("PickUpDate", vt_Text(date));
    ins.Add("PickUpTime", vt_Text(QStringLiteral("00:00:00")));
    for (int i = 0; i < 10; ++i)
        ins.Add(QString::fromLatin1(kTenderColumns[i]), vt_Amount(*tenderSlot(sums, i)));
    ins.Add("Details", vt_Text(QString()));
    ins.Add("DTODate", vt_Text(sg_GetDate(0)));
    ins.Add("DTOTime", vt_Text(sg_GetTime()));
    ins.Add("DTOUser", vt_Text(xUserCode, 10));
    ins.Add("DTOMacID", vt_Text(xComputerName, 20));
    sg_ClearSQL();
    // The delete must come first in the batch: the new row has the same company, branch and date
    // and would otherwise be deleted too. The statement list is shared, so it is cleared before
    // and after to keep other statements out.
    sg_AddSQL("DELETE FROM POSCOFPickUps WHERE CO = " + vt_Text(xCO) + " AND Branch = " + vt_Text(branch) +
                  " AND PickUpDate = " + vt_Text(date),
              QStringLiteral("NEW"));
    sg_AddSQL(ins.Text(), QString());
    out.ok = qData->qor_ExecSQL(1);   // reported there on failure, rolled back
    sg_ClearSQL();
    return out;
}

// ---------------------------------------------------------------- trigger

TCofUtilResult cofu_WriteDayTrigger(const QString& branch, const QString& date)
{
    // Error number and text are set when ccd_WriteTrigger gives a reason. If it fails without one,
    // ok is false and both stay blank.
    TCofUtilResult out;
    QString refusal;
    out.ok = ccd_WriteTrigger(branch, date, &refusal);
    if (!out.ok && !refusal.isEmpty()) {
        out.errorNo = QStringLiteral("220-30");
        out.error = "Error Writing SvrTrig \r" + refusal;
    }
    return out;
}

// ---------------------------------------------------------------- reports

const char* const cofu_SummaryColumns[16] = {"TillNo",   "Cashier",    "Cash",         "Cheques",
                                             "CreditCards", "Vouchers", "Transfers",    "Wallets",
                                             "Tender1",  "Tender2",    "Tender3",      "Tender4",
                                             "RoundingUp", "RoundingDown", "FloatDiff", "OverUnder"};

// The stt_ calls build up one shared definition, so start, columns and execute must stay in this
// order. The first two names are repeated as literals and must agree with entries 0 and 1 of
// cofu_SummaryColumns, which the report relies on; the fourteen amounts follow from index 2.
bool cofu_CreateSummaryTable(const QString& table)
{
    stt_CreateTable_Start(table);
    stt_AddColumn(QStringLiteral("TillNo"), QStringLiteral("C"), 5);
    stt_AddColumn(QStringLiteral("Cashier"), QStringLiteral("C"), 30);
    for (int c = 2; c < 16; ++c)
        stt_AddColumn(QString::fromLatin1(cofu_SummaryColumns[c]), QStringLiteral("F"), 0);
    return stt_CreateTable_Execute();
}

// values[c] belongs to column c + 2: values[0] goes to "Cash", values[5] to "Wallets", values[6]
// to "Tender1" and values[13] to "OverUnder". Wallets comes before the numbered tenders here,
// unlike in kTenderColumns.
QStringList cofu_SummaryInserts(const QString& table, const QList<TCofSummaryLine>& lines)
{
    QStringList out;
    for (const TCofSummaryLine& l : lines) {
        TInsertSQL ins(table);
        ins.Add("TillNo", vt_Text(l.tillNo, 5));
        ins.Add("Cashier", vt_Text(l.cashier, 30));
        // A value that is not a number is written as 0, so one bad figure does not cost the report
        // its line. cofu_SaveAllocations refuses such a value instead.
        for (int c = 0; c < 14; ++c)
            ins.Add(QString::fromLatin1(cofu_SummaryColumns[c + 2]),
                    vt_Amount(sg_IsAmount(l.values[c]) ? l.values[c] : 0));
        out << ins.Text();
    }
    return out;
}

// The values are built into the text through vt_Text, since a plain string cannot carry bound
// parameters along.
QString cofu_PickupsListSQL(const QString& branch, const QString& date)
{
    return "SELECT * FROM POSTillPickUps WHERE CO = " + vt_Text(xCO) + " AND Branch = " + vt_Text(branch) +
           " AND PickUpDate = " + vt_Text(date) + " ORDER BY TillNo, PickUpTime";
}
