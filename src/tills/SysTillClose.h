#pragma once
// Closing a till: the three statements that move a till's cash-up into its
// history, reset its master row for the next opening and log the close.
// The balance-up board closes one till with the figures it shows; the cash
// office's close of day closes every till of a branch with the figures the
// till rows hold. Both build the same statements here; the caller queues
// them into one batch and runs it.
//
// The next state of a closed till: "C" with its closing float as the next
// opening float; an administration till stays "O" and a force-locked till
// becomes "X", both with a float of 0 (force-lock wins when a till is both).
// A till already "C" keeps its master row and still gets the history and
// audit rows. The name goes back to the default name, or stays when that is
// blank.
#include "DataQuery.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One POSTillMaster row as read: every column's text by its name in lower
// case.
class TTillRow {
public:
    TTillRow() = default;
    // The current row of an open query.
    static TTillRow FromQuery(const TQuery& q);

    void Set(const QString& column, const QString& value) { m_values.insert(column.toLower(), value); }
    QString Text(const QString& column) const { return m_values.value(column.toLower()); }
    double Amount(const QString& column) const { return m_values.value(column.toLower()).toDouble(); }
    int Integer(const QString& column) const { return m_values.value(column.toLower()).toInt(); }

private:
    QHash<QString, QString> m_values;
};

// The audit stamp of the rows written: business date, local time, user and
// workstation.
struct TTillStamp {
    QString date, time, user, macID;
    static TTillStamp Now();   // sg_GetDate(0), sg_GetTime(), xUserCode, xComputerName
};

// What the caller decides: the branch written into the history and audit
// rows, the history row's cash-up date, and its pickups and over/under.
struct TTillCloseArgs {
    QString branch;
    QString cashupDate;
    double pickups = 0;
    double overUnder = 0;
};

struct TTillNextState {
    QString status;
    double openFloat = 0;
};
TTillNextState tcl_NextState(const TTillRow& row);

// INSERT INTO POSTillHistory with its 71 columns, company xCO.
QString tcl_HistoryInsert(const TTillRow& row, const TTillCloseArgs& args, const TTillStamp& stamp);
// UPDATE POSTillMaster ... WHERE RecID = the row's RecID.
QString tcl_MasterReset(const TTillRow& row, const TTillNextState& next, const TTillStamp& stamp);
// INSERT INTO POSTillAudit: function "C", "EOD Close Tills", the unlock key
// from before the reset.
QString tcl_CloseAudit(const TTillRow& row, const QString& branch, const TTillStamp& stamp);

// The statements of closing one till, in order: history, reset (not for a
// till already "C"), audit.
QStringList tcl_CloseStatements(const TTillRow& row, const TTillCloseArgs& args, const TTillStamp& stamp);

// The close of day: every till of xCO and Branch in till-number order,
// each with its own Pickups and UnderOver, the history dated CashupDate.
// Reads the tills on the company connection (a failed read raises).
QStringList tcl_CloseBranchTills(const QString& branch, const QString& cashupDate, const TTillStamp& stamp);

// True when a supervisor card number opens the till editor's update-values
// mode: it equals the [System] TillValuesMarker setting, which must not be
// blank.
bool tcl_ValuesMarkerMatches(const QString& superCardNo);
