#pragma once
// Balancing up a till from the cash-up board. With deferred cash-up
// (branch parameter 14 "Y") a balanced till is closed at once into its
// history; otherwise it is marked "B" with its over/short and pickups and
// the close of day closes it later. A till that took nothing is closed in
// both modes, so that it can be opened again.
//
// The write is one unit of work: the till row is locked first, the till
// and its figure are read again under the lock, and what is written is
// that figure: a pickup saved while the board was showing, or while the
// balance waited for the lock, is in it.
#include "SysTillFigure.h"

#include <QList>
#include <QString>

// Branch parameter 14 is "Y".
bool tbl_Deferred();

// The board's rows for the business date; a failed read raises EQorError.
QList<TTillFigure> tbl_ReadBoard();

// Why a till cannot be balanced: "Till : 01NOT FOUND" (row null),
// " is already CLOSED", " is already BALANCED"; empty when it can.
QString tbl_Refusal(const QString& tillNo, const TTillRow* row);

// The question asked before the write.
QString tbl_Question(const QString& tillNo, bool deferred);

// UPDATE of a till marked balanced: "B", the figure, the pickups, stamped.
QString tbl_MarkStatement(const TTillRow& row, double figure, double pickups, const TTillStamp& stamp);

enum class TBalanceResult { Balanced, Closed, Refused, Failed };
struct TBalanceOutcome {
    TBalanceResult result = TBalanceResult::Failed;
    QString refusal;          // Refused: the status-bar text
    double figure = 0;        // what was written
    double pickups = 0;
};
// Balances (or closes) the till. A refusal writes nothing; a failed
// statement is rolled back and reported by the data module (Failed).
TBalanceOutcome tbl_BalanceTill(const QString& tillNo, bool deferred);
