#pragma once
// Opening a till for a cashier: the till gets the next cash-up number of
// the branch ("POS" "POSCUP"), the cashier's name and number and the status
// "O", and two audit rows ("O" and "N") record it.
//
// Two workstations may open the same till at once. The number is drawn in
// a transaction of its own before the batch; the batch's update changes the
// till only while it holds no cash-up number, is not open and is not
// force-locked, and the audit rows follow only when that update took
// place. The loser's batch rolls back, its drawn number stays used, and it
// is told why from a fresh read of the till.
#include "SysTillClose.h"

#include <QString>
#include <QStringList>

// The open-till list: the branch's tills, administration tills left out.
QString to_ListSQL();

// Why a till cannot be opened, from a fresh read by company, branch and
// till number: "System Error : Till Master NOT FOUND", "Till Already
// Opened", "Cashup Number Already Assigned to this Till", "System Lock Till
// : Cannot Open"; empty when it can. A failed read leaves the server's
// text in readError (and an empty refusal). The row read goes to till.
QString to_Validation(const QString& tillNo, TTillRow& till, QString& readError);

// The three statements of one opening: the conditional master update and
// the "O" and "N" audit rows. The cashier item is "NAME - EMPLNO".
QStringList to_OpenStatements(const TTillRow& till, const QString& cashupNo, const QString& cashierItem,
                              const TTillStamp& stamp);

enum class TTillOpenResult { Opened, Refused, NoSequence, Failed };
struct TTillOpen {
    TTillOpenResult result = TTillOpenResult::Failed;
    QString refusal;     // Refused: the text for the status bar
    QString readError;   // a failed read of the till (Refused with no text)
    QString cashupNo;    // the number drawn (also when the batch failed)
};
// Opens the till for the cashier item. A failure of the numbering service
// itself raises (EQorError); a failed batch is reported by the data module.
TTillOpen to_OpenTill(const QString& tillNo, const QString& cashierItem);
