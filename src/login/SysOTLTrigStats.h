#pragma once
// Counts of the server trigger rows that wait ("0") or failed (any status
// other than "0", "9" and "P") for the session's branch: per offline till,
// for the store's other triggers and for the head-office uploads. The main
// window's timer refreshes them and blinks its indicator while the total is
// at least 1; its "View Alerts" panel shows a copy of the hidden grid
// xGridTrigStats, whose rows are
//
//   row 0                the grid's fixed header row (kept empty; the column
//                        headers " ", "New", "Failed" are its header labels)
//   rows 1 ...           one per offline till of the branch: till, new, failed
//   one empty row
//   "Store Triggers"     every transaction type other than "OTLSVR"
//   "HQ Uploads"         the head-office upload queue SVRHQTrig
#include <QString>

// The right ("POS" access number) to resend triggers or mark them as
// successful or failed on the trigger monitor.
constexpr int kOTLTrigStatusRight = 46;

namespace qor {
// The number of waiting and failed rows found by the last refresh: every
// count query's every row added.
extern int otlTrigTotal;
} // namespace qor

// Rebuilds xGridTrigStats and otlTrigTotal. A failed read is shown on the
// error screen and the refresh goes on with the next count.
void otltrigStats_Refresh();
// otlTrigTotal, for the main window's hook.
int otltrigStats_Total();

// ---- the steps of the refresh
// The grid's rows with zero counts; on a failed read of the tills the rows
// stay and their counts are zeroed.
void otltrigStats_LoadTills();
// Runs one count query and writes its counts into the grid. Tag: "OTLNEW",
// "OTLFAIL", "STORENEW", "STOREFAIL", "HQNEW" or "HQFAIL".
void otltrigStats_ExecSQL(const QString& sql, const QString& tag);
// The count query of a tag, within the session's company and branch.
QString otltrigStats_CountSQL(const QString& tag);

// Registers the trigger monitor TfrmQOR800 with the dialog seam as the kind
// "QOR800" (field xTillNo: a till number, "Store Triggers" or "HQ Uploads").
void otl_RegisterTriggerScreens();
