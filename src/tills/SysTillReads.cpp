/*
 * Prepares the till, history, audit, parked-sale and day queries by setting the statement and its
 * parameters on a query the caller supplies. Nothing is opened here: the caller opens the query
 * and handles its errors. Both properties are assigned anew, so one query object can be prepared
 * again for another read. Apart from the read by RecID, the queries are bound to the session's
 * company and branch at the time of the call.
 */
#include "SysTillReads.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"

using namespace qor;

void til_PrepareRecord(TQuery& q, const QString& table, int recId)
{
    // The table name is joined into the text because a parameter can stand only for a value.
    q.SQL = QStringList{"SELECT * FROM " + table + " WHERE RecID = $1"};
    q.Params = {QString::number(recId)};
}

void til_PrepareTill(TQuery& q, const QString& tillNo)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM POSTillMaster WHERE CO = $1 AND Branch = $2 AND TillNo = $3")};
    q.Params = {xCO, xBranch, tillNo};
}

void til_PrepareTillHistory(TQuery& q, const QString& tillNo)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM POSTILLHISTORY WHERE CO = $1 AND Branch = $2 AND TillNo = $3"
                                       " ORDER BY CashUpDate DESC, CashupNo DESC")};
    q.Params = {xCO, xBranch, tillNo};
}

void til_PrepareTillAudit(TQuery& q, const QString& tillNo, int limit)
{
    // RecID settles ties in date and time: the two audit rows of one opening carry the same stamp.
    // A limit of 0 or less returns all rows.
    q.SQL = QStringList{QStringLiteral("SELECT * FROM POSTillAudit WHERE CO = $1 AND Branch = $2 AND TillNo = $3"
                                       " ORDER BY DTODate DESC, DTOTime DESC, RecID DESC")};
    if (limit > 0)
        q.SQL << QStringLiteral(" LIMIT %1").arg(limit);
    q.Params = {xCO, xBranch, tillNo};
}

void til_PrepareParkHeader(TQuery& q, const QString& txTp, const QString& docNo)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM POSPARKHEADER WHERE CO = $1 AND Branch = $2 AND TxTp = $3 AND DocNo = $4")};
    q.Params = {xCO, xBranch, txTp, docNo};
}

void til_PrepareParkLines(TQuery& q, const QString& txTp, const QString& docNo)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM POSPARKDETAILS WHERE CO = $1 AND Branch = $2 AND TxTp = $3 AND DocNo = $4"
                                       " ORDER BY LineNo, RecID")};
    q.Params = {xCO, xBranch, txTp, docNo};
}

void til_PrepareDayDocuments(TQuery& q, const QStringList& fields, const QString& date, const QString& tillNo)
{
    // The field names go into the statement as given, so {"TxTp", "DocNo"} becomes SELECT TxTp,
    // DocNo. The branch is matched on SourceBranch here.
    q.SQL = QStringList{"SELECT " + fields.join(", ") + " FROM DOCHeader" +
                        " WHERE CO = $1 AND SourceBranch = $2 AND TranDate = $3 AND TillNo = $4 ORDER BY TxTp, DocNo"};
    q.Params = {xCO, xBranch, date, tillNo};
}

void til_PrepareDayPayouts(TQuery& q, const QString& date, const QString& tillNo)
{
    q.SQL = QStringList{QStringLiteral("SELECT TxTp, DocNo, PayoutCode, PayDate, PayTime, Details, SuperVisor, Amount, CashUpNo"
                                       " FROM POSPayOuts WHERE CO = $1 AND Branch = $2 AND PayDate = $3 AND TillNo = $4"
                                       " ORDER BY TxTp, DocNo")};
    q.Params = {xCO, xBranch, date, tillNo};
}
