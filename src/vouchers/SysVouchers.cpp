/*
 * Backs the voucher list and the actions on its rows: it builds the list query, changes a
 * voucher's status, reprints a range of vouchers and hands vouchers to offline tills. A status
 * change first queues its audit row and trigger rows in the shared SQL batch, then runs an update
 * guarded by the expected old status, so the order of these steps matters. The print and trigger
 * steps go through replaceable hooks held in this unit. Audit, print-control and error values
 * travel through globals, which are reset before each use.
 */
#include "SysVouchers.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysAudit.h"
#include "SysDocPrintControl.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysPrtCoinage.h"
#include "SysSQLBuild.h"
#include "SysSession.h"

#include <QHash>

using namespace qor;

namespace {

// One code with its display text. The same tables feed the look-up in labelOf and the SQL built by
// caseOf, so an entry added here changes both alike.
struct TLabel {
    const char* code;
    const char* label;
};

const TLabel kStatusLabels[] = {{"U", "UnPaid"}, {"P", "Paid"}, {"S", "STOPPED"}};
const TLabel kTypeLabels[] = {{"G", "Gift"},        {"R", "Return"},       {"T", "Charity"},
                              {"C", "Coinage"},     {"E", "Empties"},      {"P", "Pension"},
                              {"A", "ATM Cash"},    {"B", "Tarvik Staff"}, {"S", "Stokvel"},
                              {"F", "Staff"},       {"V", "Loyalty"},      {"I", "Lumora Redeem"},
                              {"J", "Lumora Change"}, {"K", "Lumora Load Funds"}};

template <size_t N>
QString labelOf(const TLabel (&table)[N], const QString& code)
{
    // Codes are compared without surrounding blanks. A code that is not in the table comes back
    // trimmed as its own label, so "H " shows as "H".
    const QString c = code.trimmed();
    for (const TLabel& l : table)
        if (c == QLatin1String(l.code))
            return QString::fromLatin1(l.label);
    return c;
}

// CASE expression that gives a column's label in the list.
template <size_t N>
QString caseOf(const TLabel (&table)[N], const QString& column)
{
    // For T0.Status this yields CASE trim(T0.Status) WHEN 'U' THEN 'UnPaid' and so on, ending in
    // ELSE trim(T0.Status) END, the same fallback as labelOf. The column name goes in unquoted, so
    // it must come from code, not from input.
    QString s = "CASE trim(" + column + ")";
    for (const TLabel& l : table)
        s += " WHEN " + sql_Quote(QString::fromLatin1(l.code)) + " THEN " + sql_Quote(QString::fromLatin1(l.label));
    return s + " ELSE trim(" + column + ") END";
}

TVoucherTriggerHooks g_hooks;
// Reprints use vch_DispatchVoucher until another function is assigned through vch_DispatchHook.
TVoucherDispatch g_dispatch = vch_DispatchVoucher;

} // namespace

QString vch_StatusLabel(const QString& status) { return labelOf(kStatusLabels, status); }
QString vch_TypeLabel(const QString& type) { return labelOf(kTypeLabels, type); }

QString vch_ListSQL(int rows, const QString& filter)
{
    // The filter is pasted straight after the company condition, so it must be empty or start with
    // " AND " and name columns through T0, as vch_SearchFilter does. The voucher number settles
    // the order among vouchers of the same date. A row count of 0 or less becomes LIMIT 1.
    return "SELECT T0.*, " + caseOf(kStatusLabels, "T0.Status") + " AS StatusLabel, " +
           caseOf(kTypeLabels, "T0.VoucherType") + " AS TypeLabel FROM POSVouchers T0 WHERE T0.CO = " +
           sql_Quote(xCO) + filter + " ORDER BY T0.DateCreated DESC, T0.VoucherNo DESC LIMIT " +
           QString::number(qMax(rows, 1));
}

QString vch_SearchFilter(const QString& label, const QString& text)
{
    // The search matches the start of the column: "Account No." with "ab1" gives AND
    // upper(T0.Account) LIKE upper('ab1%'). Blank text or an unknown label gives no condition, so
    // the list stays unfiltered.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QString column;
    if (label == QLatin1String("Voucher No."))
        column = QStringLiteral("VoucherNo");
    else if (label == QLatin1String("Account No."))
        column = QStringLiteral("Account");
    else if (label == QLatin1String("Date Created"))
        column = QStringLiteral("DateCreated");
    else
        return {};
    // Codes are typed in capitals; stored ones may not be.
    return " AND upper(T0." + column + ") LIKE upper(" + sql_Quote(t + "%") + ")";
}

int vch_DisplayRows(const QString& answer, int current, QString* refusal)
{
    // "25" gives 25. "0" and "-3" are valid integers but keep the current count without a refusal,
    // while "abc" keeps it and fills the refusal. The refusal pointer may be null, and it is left
    // untouched when the answer is a number.
    bool ok = false;
    const int n = answer.trimmed().toInt(&ok);
    if (!ok) {
        if (refusal)
            *refusal = "'" + answer + "' is not a valid integer value";
        return current;
    }
    return n > 0 ? n : current;
}

// ------------------------------------------------------------------ triggers

TVoucherTriggerHooks& vch_TriggerHooks() { return g_hooks; }

bool vch_OfflineTillsActive() { return sfqor_GetParamValue(QStringLiteral("BRANCH"), 134).trimmed() == "Y"; }

bool vch_AddVoucherTriggers(const QString& voucherNo, QString& error)
{
    // With offline tills switched off there is nothing to queue, and that counts as success so the
    // caller's change can go on.
    if (!vch_OfflineTillsActive())
        return true;
    if (!g_hooks.Add) {
        error = QStringLiteral("Offline Till Triggers are not available");
        return false;
    }
    // Cleared first so that a message left by an earlier operation is not reported as the reason
    // for this failure.
    xErrMessage.clear();
    if (!g_hooks.Add(voucherNo)) {
        error = xErrMessage.isEmpty() ? QStringLiteral("Error Creating Offline Till Triggers") : xErrMessage;
        return false;
    }
    return true;
}

// ------------------------------------------------------------ status changes

TStatusChange vch_StatusChange(TVoucherAction action, const QString& status)
{
    TStatusChange c;
    const QString s = status.trimmed();
    switch (action) {
    case TVoucherAction::Hold:
        c.from = "U";
        c.to = "H";
        c.question = QStringLiteral("Place Item on HOLD ?");
        break;
    case TVoucherAction::UnHold:
        c.from = "H";
        c.to = "U";
        c.question = QStringLiteral("Release Item from HOLD ?");
        break;
    case TVoucherAction::UnPay:
        c.from = "P";
        c.to = "U";
        c.question = QStringLiteral("Mark as Un-Paid ?");
        break;
    }
    // A refusal clears only the question; from and to stay filled. vch_ChangeStatus depends on
    // this when it asks with an empty status just to learn the required old one.
    if (s != c.from) {
        c.question.clear();
        c.refusal = QStringLiteral("Cannot Update Voucher Status");
    }
    return c;
}

QString vch_StatusGuard(const QStringList& statuses)
{
    // {"P"} gives COALESCE(trim(Status), '') IN ('P'), so a null status is treated as blank. The
    // list needs at least one status, because an empty IN () is not valid SQL.
    QStringList quoted;
    for (const QString& st : statuses)
        quoted << vt_Text(st.trimmed());
    return "COALESCE(trim(Status), '') IN (" + quoted.join(QStringLiteral(", ")) + ")";
}

TGuardedWrite vch_WriteIfUnchanged(const QString& statement)
{
    // The statement must be a data change without its own RETURNING, since one is added here. If
    // its conditions match no row, no RecID comes back; the callback then notes the loss and
    // refuses. That separates a row changed by someone else (Lost) from an error elsewhere in the
    // run (Failed).
    bool lost = false;
    const bool ok = qData->qor_ExecSQL_ReadExec(
        1, "WITH w AS (" + statement + " RETURNING RecID) SELECT RecID FROM w",
        [&](const TRowImage& row, QStringList&) {
            lost = !row.Found;
            return row.Found;
        });
    if (ok)
        return TGuardedWrite::Written;
    return lost ? TGuardedWrite::Lost : TGuardedWrite::Failed;
}

TStatusResult vch_ChangeStatus(int recID, TVoucherAction action, QString& error)
{
    error.clear();
    // The inner call supplies the old status this action requires, and the outer call then accepts
    // it. The voucher's real status is tested later, by the condition in the update itself.
    const TStatusChange change = vch_StatusChange(action, vch_StatusChange(action, {}).from);

    // The voucher as it stands, for its audit row and its triggers.
    TRowImage row;
    QString readError;
    if (!qor_ReadRowImage(qData->Corvane,
                          "SELECT VoucherBranch, VoucherNo, PaidTxTp, PaidTillNo, PaidDocNo FROM POSVouchers"
                          " WHERE RecID = " + vt_Integer(recID),
                          row, readError)) {
        error = readError;
        return TStatusResult::Failed;
    }
    if (!row.Found)
        return TStatusResult::NotChanged;
    const auto text = [&](const char* name) { return row.Texts.value(row.IndexOf(QLatin1String(name))).trimmed(); };
    const QString voucherNo = text("VoucherNo");

    // The audit fields are globals, so they are reset before being filled; otherwise values of an
    // earlier audit could end up in this row.
    sa_InitAudit();
    audBranch = text("VoucherBranch");
    audFormCode = QStringLiteral("POS930");
    audAccount = voucherNo;
    audFieldName = QStringLiteral("STATUS");
    audFieldDesc = action == TVoucherAction::Hold     ? QStringLiteral("Voucher placed on Hold")
                   : action == TVoucherAction::UnHold ? QStringLiteral("Voucher released from Hold")
                                                      : QStringLiteral("Voucher marked Un-Paid");
    audOldText = change.from;
    audNewText = change.to;
    // Taken from the row image read above, because the update further down blanks these payment
    // columns.
    if (action == TVoucherAction::UnPay)
        audDescription1 = "Paid " + text("PaidTxTp") + " Till " + text("PaidTillNo") + " Doc " + text("PaidDocNo");
    if (!sa_GenerateAuditSQL()) {
        error = audErrorMsg;
        return TStatusResult::Failed;
    }
    // The audit row opens a new batch and the trigger rows follow, so this call has to come before
    // vch_AddVoucherTriggers.
    sg_AddSQL(audReturnSQL, QStringLiteral("NEW"));
    if (!vch_AddVoucherTriggers(voucherNo, error)) {
        // Drop the queued audit row as well, so that it cannot be run later for a status change
        // that never took place.
        sg_ClearSQL();
        return TStatusResult::Failed;
    }

    TUpdateSQL u(QStringLiteral("POSVouchers"));
    u.Set(QStringLiteral("Status"), vt_Text(change.to));
    u.Set(QStringLiteral("DTODate"), vt_Text(sg_GetDate(0)));
    u.Set(QStringLiteral("DTOTime"), vt_Text(sg_GetTime()));
    u.Set(QStringLiteral("DTOUser"), vt_Text(xUserCode, 10));
    u.Set(QStringLiteral("DTOMacID"), vt_Text(xComputerName, 20));
    // An un-paid voucher no longer names the document that redeemed it (the
    // audit row keeps it), so it reads as unredeemed and may be deleted.
    if (action == TVoucherAction::UnPay) {
        u.Set(QStringLiteral("PaidDate"), vt_Text(QString()));
        u.Set(QStringLiteral("PaidTillNo"), vt_Text(QString()));
        u.Set(QStringLiteral("PaidTxTp"), vt_Text(QString()));
        u.Set(QStringLiteral("PaidDocNo"), vt_Text(QString()));
    }
    u.Where(QStringLiteral("RecID"), vt_Integer(recID));
    // The old status is tested inside the update, not beforehand. If another user has changed the
    // voucher meanwhile, no row matches and the answer is NotChanged instead of an overwritten
    // status.
    u.WhereCondition(vch_StatusGuard({change.from}));
    // A voucher already collected by a cash pickup must not be spent again.
    if (action == TVoucherAction::UnPay)
        u.WhereCondition(QStringLiteral("COALESCE(PickupTill, '') = ''"));

    switch (vch_WriteIfUnchanged(u.Text())) {
    case TGuardedWrite::Written:
        return TStatusResult::Changed;
    case TGuardedWrite::Lost:
        return TStatusResult::NotChanged;
    default:
        return TStatusResult::Failed;
    }
}

// ------------------------------------------------------------------- reprint

TVoucherDispatch& vch_DispatchHook() { return g_dispatch; }

bool vch_DispatchVoucher(const TVoucherPrint& v)
{
    // Print control takes its input from globals. Resetting them first keeps settings of the
    // previous document out of this one.
    sdpc_ResetParams();
    // The voucher's own branch is used, not the session's, since a range can hold vouchers of
    // several branches.
    sdpcSourceBranch = v.branch;
    sdpcTxTp = QStringLiteral("POSVCS");
    sdpcDocNo = v.voucherNo;
    sdpcAccount.clear();
    sdpcRePrint = QStringLiteral("N");
    sdpcPrintPrices = QStringLiteral("N");
    sdpcVoucherType = v.type;
    return sdpc_PrintControl();
}

QString vch_RangeRefusal(const QString& from, const QString& to)
{
    // The numbers are compared as text: "0009" to "0010" passes, but "9" to "10" is refused. If
    // either end is blank there is no refusal.
    const QString f = from.trimmed(), t = to.trimmed();
    if (!f.isEmpty() && !t.isEmpty() && f > t)
        return QStringLiteral("From Number Cannot be Greater than To Number");
    return {};
}

bool vch_ReadRange(const QString& from, const QString& to, QList<TVoucherPrint>& out, QString& error)
{
    // Emptied before the query, so a failed read leaves no vouchers of an earlier range behind.
    out.clear();
    TQuery q(QStringLiteral("qryPrint"), &qData->Corvane);
    // Both ends belong to the range. Only the company is fixed, so a number that exists in two
    // branches gives two entries, ordered by branch.
    q.SQL << QStringLiteral("SELECT VoucherBranch, VoucherNo, VoucherType FROM POSVouchers ")
          << QStringLiteral(" WHERE CO = $1 AND VoucherNo >= $2 AND VoucherNo <= $3")
          << QStringLiteral(" ORDER BY VoucherNo, VoucherBranch");
    q.Params = {xCO, from.trimmed(), to.trimmed()};
    try {
        q.Open();
    } catch (const EQorError& e) {
        error = e.Message;
        return false;
    }
    for (q.First(); !q.Eof(); q.Next())
        out << TVoucherPrint{q.FieldByName("VoucherBranch").AsString().trimmed(),
                             q.FieldByName("VoucherNo").AsString().trimmed(),
                             q.FieldByName("VoucherType").AsString().trimmed()};
    q.Close();
    return true;
}

void vch_PrintVouchers(const QList<TVoucherPrint>& vouchers)
{
    // Type "C" goes to the coinage print; other types go to the dispatch hook and are skipped if
    // it is empty. The hook's result is not examined, so the loop carries on with the next
    // voucher.
    for (const TVoucherPrint& v : vouchers) {
        if (v.type == QLatin1String("C"))
            spcc_PrintCoinage(qData->Corvane, v.voucherNo, v.branch);
        else if (g_dispatch)
            g_dispatch(v);
    }
}

// ----------------------------------------------------- range to offline tills

bool vch_RangeToOfflineTills(const QString& voucherNo, QString& error)
{
    error.clear();
    // Unlike vch_AddVoucherTriggers, this returns false when offline tills are switched off. The
    // error stays empty in that case, which lets a caller tell it from a real failure.
    if (!vch_OfflineTillsActive())
        return false;
    if (!g_hooks.Create) {
        error = QStringLiteral("Offline Till Triggers are not available");
        return false;
    }
    xErrMessage.clear();
    if (!g_hooks.Create(voucherNo)) {
        error = xErrMessage.isEmpty() ? QStringLiteral("Error Creating Offline Till Triggers") : xErrMessage;
        return false;
    }
    return true;
}
