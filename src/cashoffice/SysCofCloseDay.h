#pragma once
// The close of day of the cash office: the checks before it, the plan of
// its ledger posting, and the one unit of work that saves the day's values,
// moves the day into history, closes the tills and writes the ledger lines. No widgets; the consolidation
// screen (forms/COF220Close.cpp) asks, confirms and shows.
//
// - A failed read (the closed-day check, the cash-office tills, the tills)
//   refuses the close before anything is written, and so does a fault of
//   the day's ledger posting plan (glgsp_PlanDay: the period of the date,
//   GLG parameter 40, a payout code and its ledger account), each named
//   with where it is set.
// - The unit of work locks the open day row first. A day another
//   workstation closed meanwhile is gone: "Day Already Closed", nothing
//   written. Under the lock it reads the tills (each row locked, so a till
//   being cashed up is read as that cash-up leaves it) and, with deferred
//   cash-up off, refuses when one is no longer balanced or closed. Then it
//   saves the values, copies the first control row of the day (by RecID) to
//   its history and deletes it, copies the day row to its history and
//   deletes it, closes the tills and writes the day's ledger lines. One
//   failing statement leaves everything as it was: the day stays open and
//   no ledger line is written.
// - Closing the tills (deferred cash-up off): every till of the branch in
//   till-number order but a balanced one whose cash-up counts on another
//   day (cdl_CashUpDaySQL, as the day's figures take it) that is later or
//   still open: it stays balanced for that day's close. A till at "C" without a cash-up number gets the
//   audit row only; every other till gets its history row (pickups and
//   over/under from the master row: the figure accepted at balancing),
//   its master reset (whatever its status) and the audit row.
#include "SysCofDay.h"
#include "SysGLGSalesPosting.h"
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

// The checks before the confirmation: the day not yet closed, the day's
// ledger posting plan without fault, and with deferred cash-up off no open
// cash-office till and no till (other than an administration or
// force-locked one) neither "B" nor "C".
TCloseDayRefusal ccd_Check(const TCloseDayInput& in);

// The close planned before its unit of work: its ledger posting, built
// with the day's values as its history row will hold them. The plan holds
// the day's posting lock until ccd_Commit has run.
struct TCloseDayPlan {
    TCloseDayRefusal refusal;
    TGlgPlan ledger;
};
// Checks the values and plans the day's ledger posting; a setup fault, a
// failed read or a refused line refuses the close.
TCloseDayPlan ccd_Prepare(const TCloseDayInput& in);

// The statements closing the tills of a branch, from their rows in
// till-number order.
QStringList ccd_TillStatements(const QString& branch, const QString& date, const QList<TTillRow>& tills);

enum class TCloseDayOutcome {
    Closed,
    AlreadyClosed,   // the open row was gone at the lock: nothing written
    Refused,         // a refused plan, or a till found unbalanced under the lock: nothing written
    Failed,          // a statement failed: nothing written
};
// The one unit of work: the close and its ledger lines commit together or
// not at all. Refused and Failed leave their text in refusal. The plan is
// spent: its posting lock is given back.
TCloseDayOutcome ccd_Commit(const TCloseDayInput& in, TCloseDayPlan& plan, TCloseDayRefusal* refusal = nullptr);

// The "POSCOF" server trigger of the closed day for the branch, written at
// once. False with the record class's refusal (refusal non-empty) or after
// a failed batch (reported by the data module).
bool ccd_WriteTrigger(const QString& branch, const QString& date, QString* refusal);
