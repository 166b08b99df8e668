#pragma once
// Offline till control: the branch's offline tills with what their own
// service last recorded of them (POSOTLTillControl), and a till's log rows
// (POSOTLTillLogs). Both tables are written by the offline tills' service;
// this system only reads them.
#include <QString>

// The session branch's offline tills by till number, each with its
// registration record's columns (RegRecID 0 when it has none yet).
QString otc_ListSQL();
// The registration record.
QString otc_RecordSQL(int recID);
// The log rows of one till of the session branch, newest first.
QString otc_LogSQL(const QString& tillNo);
