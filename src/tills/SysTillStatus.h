#pragma once
// The current till status report's data: each till's master values and the
// sums per tender of the pickups of its current cash-up (as the cash-up
// and pickups boards count them; a till without a cash-up number counts
// the pickups of the day). A till without pickups is listed with empty
// sums. No widgets here.
#include <QString>

// branch: a branch code or "*ALL*"; tillNo: a till of the session branch
// or "*ALL*" (a chosen till is the session branch's till, also when every
// branch is chosen); cashUpDate: the business date, "yyyy/mm/dd".
QString tst_StatusSQL(const QString& branch, const QString& tillNo, const QString& cashUpDate);
