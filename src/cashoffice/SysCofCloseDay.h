#pragma once
// The close of day of the cash office: the checks before it, the till
// statements it reads ahead, and the one unit of work that saves the day's
// values and moves the day into history. No widgets; the consolidation
// screen (forms/COF220Close.cpp) asks, confirms and shows.
//
// - A failed read (the closed-day check, the cash-office tills, the tills)
//   refuses the close before anything is written, and so does a setup the
//   day's ledger posting lacks (glgsp_MissingSetup: the period of the date,
//   GLG parameter 40, a payout code), each named with where it is set.
// - The unit of work locks the open day row first. A day another
//   workstation closed meanwhile is gone: "Day Already Closed", nothing
//   written. Under the lock it saves the values, copies the first control
//   row of the day (by RecID) to its history and deletes it, copies the day
//   row to its history and deletes it, and closes the tills. One failing
//   statement leaves everything as it was.
// - Closing the tills (deferred cash-up off): every till of the branch in
//   till-number order. A till at "C" without a cash-up number gets the
//   audit row only; every other till gets its history row (pickups and
//   over/under from the master row: the figure accepted at balancing),
//   its master reset (whatever its status) and the audit row.
#include "SysCofDay.h"
#include "SysTillClose.h"

#include <QString>
#include <QStringList>

struct TCloseDayInput {
    QString branch;      // the branch of the screen
    QString date;        // "yyyy/mm/dd"
    QString deferred;    // branch parameter 14 of that branch
    TCofDayValues values;   // the screen's values; closeFloat the screen's closing float
};

// A refusal: a dialog error (errorNo, error, routine) or a status-bar
// message (status).
struct TCloseDayRefusal {
    bool refused = false;
    QString errorNo, error, routine;
    QString status;
};

// The checks before the confirmation: the day not yet closed, the ledger
// posting's setup complete, and with deferred cash-up off no open cash-office till and no till
// (other than an administration or force-locked one) neither "B" nor "C".
TCloseDayRefusal ccd_Check(const TCloseDayInput& in);

struct TCloseDayPlan {
    TCloseDayRefusal refusal;
    QStringList tillStatements;   // in order; none with deferred cash-up on
};
// Reads the tills and builds their statements.
TCloseDayPlan ccd_Prepare(const TCloseDayInput& in);

// The statements closing the tills of a branch, from their rows in
// till-number order.
QStringList ccd_TillStatements(const QString& branch, const QString& date, const QList<TTillRow>& tills);

enum class TCloseDayOutcome {
    Closed,
    AlreadyClosed,   // the open row was gone at the lock: nothing written
    Failed,          // a statement failed: reported by the data module, nothing written
};
// The one unit of work.
TCloseDayOutcome ccd_Commit(const TCloseDayInput& in, const TCloseDayPlan& plan);

// The "POSCOF" server trigger of the closed day for the branch, written at
// once. False with the record class's refusal (refusal non-empty) or after
// a failed batch (reported by the data module).
bool ccd_WriteTrigger(const QString& branch, const QString& date, QString* refusal);
