#pragma once
// The voucher master's rules: the list statement and its search filters,
// the number of rows to show, the status changes (hold, release from hold,
// mark unpaid), the reprint of a range of vouchers and the re-send of a
// voucher to the offline tills. No widget header; the screen TfrmPOS930
// asks these routines and shows their answers.
//
// A status change is one guarded statement ("... AND Status = <expected>"):
// when another workstation changed the voucher first, no row changes and
// nothing of the change (its audit row, its offline-till triggers) is
// stored.
#include <QString>
#include <QStringList>

#include <functional>

class TDBConnection;

// ---- labels of the master grid
QString vch_StatusLabel(const QString& status);   // "UnPaid", "Paid", "STOPPED", else the letter
QString vch_TypeLabel(const QString& type);       // "Gift", "Return", ..., else the letter

// ---- the list
// The list of the session's company, newest first, at most rows rows, with
// the labels as the columns StatusLabel and TypeLabel. filter is one of
// vch_SearchFilter's answers (or empty).
QString vch_ListSQL(int rows, const QString& filter);
// The condition of a search panel: label "Voucher No.", "Account No." or
// "Date Created", the entry (trimmed, "%" appended, quoted). Empty for a
// blank entry or an unknown label.
QString vch_SearchFilter(const QString& label, const QString& text);

// The answer to "Number of Display Rows": a whole number above 0 becomes
// the number of rows; 0 or below keeps current; text that is no whole
// number keeps current and leaves its conversion error in refusal.
int vch_DisplayRows(const QString& answer, int current, QString* refusal);

// ---- offline-till triggers
// The trigger queue lives in the log-in library, above this one; the
// program (main.cpp) fills these hooks at start-up. Add appends the "POSVCA"
// rows of a voucher to the shared SQL batch (false with the reason in
// xErrMessage); Create writes them in a transaction of their own.
struct TVoucherTriggerHooks {
    std::function<bool(const QString& voucherNo)> Add;
    std::function<bool(const QString& voucherNo)> Create;
};
TVoucherTriggerHooks& vch_TriggerHooks();
// Whether branch parameter 134 asks for offline-till triggers.
bool vch_OfflineTillsActive();
// Appends the voucher's "POSVCA" trigger rows to the batch when parameter
// 134 is "Y"; true when there was nothing to add. False with the reason in
// error.
bool vch_AddVoucherTriggers(const QString& voucherNo, QString& error);

// ---- writes that hold only while a voucher is as it was read
// The guard of such a write: the voucher's status is one of statuses.
QString vch_StatusGuard(const QStringList& statuses);
enum class TGuardedWrite { Written, Lost, Failed };
// Runs the SQL batch and then statement (an UPDATE or DELETE of POSVouchers
// carrying its guard) in one transaction. Lost, with nothing stored, when
// the statement found no row; Failed when the batch failed (reported by the
// data module).
TGuardedWrite vch_WriteIfUnchanged(const QString& statement);

// ---- status changes
enum class TVoucherAction { Hold, UnHold, UnPay };

struct TStatusChange {
    QString from, to;      // the status required and the one written
    QString question;      // asked before the change ("" when refused)
    QString refusal;       // "Cannot Update Voucher Status" when the status does not fit
    int right = 18;        // POS right of the action
};
// What an action does to a voucher of a status (as read into the grid).
TStatusChange vch_StatusChange(TVoucherAction action, const QString& status);

enum class TStatusResult { Changed, NotChanged, Failed };
// One unit of work: the guarded UPDATE of the row (Status, audit stamp),
// its SYSAUDIT row, and its offline-till triggers when parameter 134 is
// "Y". Un-pay also empties the paid document (date, till, type, number).
// NotChanged when no row had the required status any more (un-pay also
// requires that no cash pickup holds the voucher); nothing is then stored.
// Failed when the batch failed (reported by the data module) or the audit
// or trigger rows could not be built (reason in error).
TStatusResult vch_ChangeStatus(int recID, TVoucherAction action, QString& error);

// ---- reprint
// One voucher of a reprint range as the print roads see it.
struct TVoucherPrint {
    QString branch, voucherNo, type;
};
// Where a voucher of another type than "C" goes: the document dispatcher
// with the voucher's branch, "POSVCS", its number, a blank account,
// re-print "N", prices "N" and its type. Tests replace it with a spy.
using TVoucherDispatch = std::function<bool(const TVoucherPrint&)>;
TVoucherDispatch& vch_DispatchHook();
bool vch_DispatchVoucher(const TVoucherPrint& v);   // the default road

// Refusal of a range ("From Number Cannot be Greater than To Number") or "".
QString vch_RangeRefusal(const QString& from, const QString& to);
// The vouchers of the company from..to by number (text order, every branch);
// a blank from starts at the lowest. False with the server's text when the
// read failed.
bool vch_ReadRange(const QString& from, const QString& to, QList<TVoucherPrint>& out, QString& error);
// Prints each voucher of the list with its own branch: type "C" its coin
// exchange slip, every other type through the dispatch hook.
void vch_PrintVouchers(const QList<TVoucherPrint>& vouchers);

// ---- range to offline tills
// Writes the voucher's "POSVCA" triggers in a transaction of their own when
// parameter 134 is "Y". False with the reason in error (nothing was
// written, or writing failed).
bool vch_RangeToOfflineTills(const QString& voucherNo, QString& error);
