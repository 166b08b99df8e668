#pragma once
// The count details of one till: for each tender the logged-in user
// handles (wallets always) what the till took, what was picked up in its
// current cash-up (the pickups the cash-up board counts), the count and the
// difference; the count goes into the till's count column of that tender.
#include "SysTenders.h"

#include <QList>
#include <QString>

struct TCountLine {
    TTenderRow tender;
    double tillValue = 0, pickups = 0, count = 0;
    double difference() const;   // count + pickups - till value, to the cent
};

struct TCountSheet {
    bool found = false;
    QString errorNo, error;   // the till or its pickups could not be read
    int recID = 0;
    QString tillNo, name;
    double openFloat = 0, closeFloat = 0, defaultFloat = 0;
    QList<TCountLine> lines;  // each count preset to till value - pickups
};
// Reads the till of the session's branch and the pickups of its current
// cash-up. "Closing Float" shows the default float when that is above 0.
TCountSheet tcn_Read(const QString& tillNo);

// A typed count: an empty cell counts 0; a number is rounded to the cent
// (half to even). False for a text that is not a number.
bool tcn_ParseCount(const QString& text, double& count);

// The statement that stores the counts of the lines shown (other tenders'
// counts are left as they are), by RecID.
QString tcn_SaveStatement(int recID, const QList<TCountLine>& lines);

// Stores the counts in one unit of work, under the till's row lock: the
// till must still be there and neither balanced ("B") nor closed ("C"),
// since its figure was taken from the counts it held. False with the
// reason in error; a failed statement, or a lost answer to COMMIT the
// server could not settle as saved, is reported by the data module and
// leaves error empty. Storing the same counts again writes the same row, so
// a retry after an unsettled answer is harmless.
bool tcn_Save(int recID, const QList<TCountLine>& lines, QString& error);

// Why counts are not stored on a till of this status; empty when they are.
QString tcn_Refusal(const QString& tillNo, const QString& status);
