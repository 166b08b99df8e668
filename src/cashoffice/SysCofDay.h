#pragma once
// The cash office's day record: one row per company, branch and business
// date, in POSCOFConsolidate while the day is open and in
// POSCOFConsolidateHist once the close of day has moved it. Find, create,
// save and history save, without widgets; the consolidation screen
// (forms/COF220) shows and edits the row.
//
// - Create inserts the open row only when the key is in neither table
//   (INSERT ... ON CONFLICT DO NOTHING), then finds it: two workstations
//   opening a new day share one row, and a closed date gets no open row.
// - A save or create that leaves no row changed (or found) fails.
// - Changing a closed day needs the access right COF 31.
#include <QString>

// The stored values of a day that the screen shows.
struct TCofDayRow {
    bool found = false;
    bool current = false;   // in POSCOFConsolidate
    int recID = 0;
    double openFloat = 0, closeFloat = 0;
    double cash = 0, cheques = 0, creditCards = 0, vouchers = 0, transfers = 0, wallets = 0;
    double tender[4] = {0, 0, 0, 0};
    double roundingUp = 0, roundingDown = 0, payOuts = 0, deposits = 0;
    double floatVariance = 0, tillsOverUnder = 0, vouchersUnPaid = 0, vouchersCommission = 0;
    double closeFloatCapture = 0;   // history rows only
};

struct TCofDayFind {
    TCofDayRow row;
    QString error;     // the server's text of a failed read
    QString errorNo;   // "220-01" open table, "220-02" history table
};
// Finds the day in the open table, else in the history table.
TCofDayFind cday_Find(const QString& branch, const QString& date);

// The closing float of the latest closed day of the branch before the date
// (0 when there is none).
double cday_LastClosingFloat(const QString& branch, const QString& date);

struct TCofDayResult {
    bool ok = false;
    QString error;
    int recID = 0;
};
// Creates the open row of a day with its opening float and every other
// amount 0, stamped. Succeeds when the open row exists afterwards (made
// here or by another workstation); a closed day gets none.
TCofDayResult cday_Create(const QString& branch, const QString& date, double openFloat);

// What the saves write, each value as its box holds it.
struct TCofDayValues {
    double openFloat = 0, closeFloat = 0;
    double cash = 0, cheques = 0, creditCards = 0, vouchers = 0, transfers = 0, wallets = 0;
    double tender[4] = {0, 0, 0, 0};
    double roundingUp = 0, roundingDown = 0, payOuts = 0, deposits = 0;
    double floatVariance = 0, tillsOverUnder = 0, vouchersUnPaid = 0, vouchersCommission = 0;
};

// Whether the user may change a closed day (access right COF 31 "Y").
bool cday_MayChangeClosedDay();
// Saves the day into the open row (current) or the history row. Fails
// when no row was changed, and for a closed day without the right.
TCofDayResult cday_Save(const QString& branch, const QString& date, bool current, const TCofDayValues& v);
// The statement of that save (no checks), for a caller that runs it in a
// batch of its own.
QString cday_SaveStatement(const QString& branch, const QString& date, bool current, const TCofDayValues& v);
// Whether every amount of the values is a number.
bool cday_Finite(const TCofDayValues& v);
// Saves the day into its history row, the closing float also as the
// captured closing float; the voucher commission is not written.
TCofDayResult cday_SaveHist(const QString& branch, const QString& date, const TCofDayValues& v);
