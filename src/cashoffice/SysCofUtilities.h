#pragma once
// The consolidation screen's utilities without widgets: the open days (a
// day row without a date is removed with an audit row), the closing float
// of the last closed day, the allocation correction, the forced balance of
// the cash-office pickups, the day's server trigger sent again, and the work
// table of the till tender summary report. The screen (forms/COF220, its
// utilities unit) asks, confirms and shows.
#include "SysCofDayLoads.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TCofUtilResult {
    bool ok = false;
    QString errorNo;   // the screen's error number, when it has one
    QString error;
};

// ---- open days
struct TCofOpenDays {
    QStringList days;      // oldest first
    QList<int> removed;    // RecIDs of day rows without a date, removed
    QString error;         // a failed read ("220-27") or removal
};
// The open days of the branch. A row whose date is blank is deleted, each
// in a transaction of its own with a SYSAUDIT row saying so.
TCofOpenDays cofu_BuildOpenDays(const QString& branch);

// ---- floats
// The closing float of the latest closed day of the branch before the date.
// False when there is none or the read failed (error then says why).
bool cofu_LastClosingFloat(const QString& branch, const QString& date, double& closeFloat, QString* error);

// ---- allocation correction
struct TCofAllocations {
    TCofTenders tenders;
    double roundingUp = 0, roundingDown = 0, floatVariance = 0, tillsOverUnder = 0, vouchersUnPaid = 0;
};
// Writes the allocations into the day's open row (current) or its history
// row; no audit columns. A closed day needs COF 31; a save that changes no
// row fails and says so.
TCofUtilResult cofu_SaveAllocations(const QString& branch, const QString& date, bool current,
                                    const TCofAllocations& a);

// ---- forced balance of the cash-office pickups
struct TCofForcePlan {
    QString cofTillNo;    // the lowest cash-office till of the branch
    int replacedRows = 0; // the day's cash-office pickups that go
    double replacedTotal = 0;
    TCofTenders sums;     // the day's till pickups per tender
    double newTotal = 0;
    QString refusal;      // why the balance may not run
    QString error;        // a failed read, "SQL Error on Table: ..."
};
// What a forced balance of the day would do. Refused for a closed day or
// without COF 31; no cash-office till leaves cofTillNo blank.
TCofForcePlan cofu_ForceBalancePlan(const QString& branch, const QString& date);
// Replaces the day's cash-office pickups by one row of the till pickups'
// sums at "00:00:00", cash-up 0, stamped with the business date; one
// transaction.
TCofUtilResult cofu_ForceBalance(const QString& branch, const QString& date, const TCofForcePlan& plan);

// ---- the day's server trigger
// Writes and runs the "POSCOF" trigger of the branch's day ("220-30" when
// the record refuses).
TCofUtilResult cofu_WriteDayTrigger(const QString& branch, const QString& date);

// ---- the till tender summary report
struct TCofSummaryLine {
    QString tillNo, cashier;
    double values[14] = {};   // Cash ... Wallets, Tender1 ... Tender4, RoundUp, RoundDown, FloatDiff, UnderOver
};
// The work table's columns in order (after RecID).
extern const char* const cofu_SummaryColumns[16];
// Creates the work table (dropped first when it exists); reported on failure.
bool cofu_CreateSummaryTable(const QString& table);
// One INSERT per line into the work table.
QStringList cofu_SummaryInserts(const QString& table, const QList<TCofSummaryLine>& lines);
// The statement of the pickups list of the day, by till and pickup time.
QString cofu_PickupsListSQL(const QString& branch, const QString& date);
