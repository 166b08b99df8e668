#pragma once
// The till master: the branch's tills as the till list and the till editor
// keep them. The screens read their fields into a TTillRow and ask these
// routines for the checks, the statements and the save; nothing here
// touches a widget.
//
// The editor's update writes the till's settings only. The running values
// (cash-up number, floats, takings, counts, pickups, payouts, roundings,
// voids, currency amounts and the unlock key) belong to the tills, the
// opening and the close; the update-values mode writes the ones the
// supervisor changed, and only while the till still holds what the editor
// loaded.
#include "SysTillClose.h"

#include <QString>
#include <QStringList>

namespace qor {
// The till editor's mode (1 add, 2 update, 4 view a history row) and the
// row it loads (0 for add). The till list sets them before it opens the
// editor and re-positions on xTillRecID after a reload.
extern int xTillFunction;
extern int xTillRecID;
} // namespace qor

// ---- the list
// SELECT * over the session branch's tills in till-number order.
QString tm_ListSQL();

// ---- deleting or retiring a till
struct TTillDelete {
    QString refusal;      // shown as error "010-02"; nothing else happens
    QString readError;    // the server's text when the history could not be counted
    bool hasHistory = false;
    QString title, question;   // the confirmation asked before the batch
    QStringList statements;
};
// Checks the till as the list shows it and counts its history. A till that
// is open, holds a cash-up number, or is balanced or counting is refused
// (its pickups and takings would be orphaned). The statements delete the
// till (no history) or mark it "Z", each with a "Z" audit row that is
// written only when the change itself took place.
TTillDelete tm_PrepareDelete(const TTillRow& till);
// Queues and runs the statements in one batch.
bool tm_Delete(const TTillDelete& plan);

// ---- offline tills
// Branch parameter 134 "Y": the branch works with offline tills.
bool tm_OfflineTillsInUse();
// Queues one trigger row per offline till of the branch with the action
// code ("POSTIL" with the till number, "POSCAS" for the cashiers), in a
// transaction of its own, when the branch works with offline tills.
void tm_SendOfflineTriggers(const QString& actionCode, const QString& tillNo = QString());

// ---- the till editor
// The columns of the editor's fields, by kind.
QStringList tm_TextColumns();      // texts and flags
QStringList tm_AmountColumns();    // two-decimal amounts
QStringList tm_IntegerColumns();   // CashupNo, VoidCount, ExpressCallTime
// The running values (the update-values mode's columns).
QStringList tm_RunningColumns();

struct TTillEntry {
    int function = 1;      // 1 add, 2 update
    int recID = 0;
    bool valuesMode = false;
    TTillRow values;       // the fields, by column (amounts as read back from their boxes)
    TTillRow loaded;       // update: the row as the editor loaded it
};

struct TTillCheck {
    QString refusal;       // shown on the status bar as an error
    QString focus;         // the column whose field takes the focus
};
// The checks before a save, in order. "O" on a force-locked till becomes
// "X" in entry.values; "O" for another non-admin till needs a cash-up
// number; "C" and "B" cannot be set on a till that holds a cash-up number.
TTillCheck tm_ValidateTill(TTillEntry& entry);

QString tm_InsertTill(const TTillRow& values, const TTillStamp& stamp);
// The settings update. With closing true ("C" or "B" chosen) the row
// changes only while the till holds no cash-up number.
QString tm_UpdateTillSettings(const TTillRow& values, int recID, const TTillStamp& stamp);
// The running values that differ from the loaded row: the update of those
// columns, conditional on each still holding its loaded value; empty when
// none changed.
QStringList tm_ChangedRunningColumns(const TTillRow& values, const TTillRow& loaded);
QString tm_UpdateTillValues(const TTillRow& values, const TTillRow& loaded, int recID);

enum class TTillSaveResult { Saved, Refused, Failed };
struct TTillSave {
    TTillSaveResult result = TTillSaveResult::Failed;
    QString refusal;
    QString focus;         // the column whose field takes the focus; empty: reload the till
};
// Runs the insert or the update (and, in the update-values mode, the values
// update with one SYSAudit row per changed value, form "POS010A") in one
// transaction. Refused (nothing stored) when an added till number exists in
// the branch (checked in the insert's transaction, focus "TillNo"), or when
// the till changed under the editor: opened while "C" or "B" was being set,
// or a running value moved.
// Failed: the batch failed and was reported.
TTillSave tm_SaveTill(const TTillEntry& entry);
