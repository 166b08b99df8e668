#pragma once
// What the till screens read: each function sets a query's SQL text and
// parameters for the screen to open and walk.
#include <QString>
#include <QStringList>

class TQuery;

// One row of a till table (POSTillMaster, POSTillHistory, POSCashiers,
// EMPMaster) by its RecID.
void til_PrepareRecord(TQuery& q, const QString& table, int recId);
// One till of the branch.
void til_PrepareTill(TQuery& q, const QString& tillNo);
// A till's cash-ups, newest first.
void til_PrepareTillHistory(TQuery& q, const QString& tillNo);
// A till's audit trail, newest first; limit 0 keeps every row.
void til_PrepareTillAudit(TQuery& q, const QString& tillNo, int limit = 0);
// A parked sale's header, and its lines in order.
void til_PrepareParkHeader(TQuery& q, const QString& txTp, const QString& docNo);
void til_PrepareParkLines(TQuery& q, const QString& txTp, const QString& docNo);
// A till's documents of one day (the fields named), and its payouts of one
// day.
void til_PrepareDayDocuments(TQuery& q, const QStringList& fields, const QString& date, const QString& tillNo);
void til_PrepareDayPayouts(TQuery& q, const QString& date, const QString& tillNo);
