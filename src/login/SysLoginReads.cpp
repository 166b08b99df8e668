/*
 * Holds the SQL that the log-in and its neighbouring screens read with, and one guarded delete.
 * lgn_ReadUser and lgn_ReadDBConfig open their own query on the company connection and hand back a
 * filled struct. The lgn_Prepare routines only replace the text of a query the caller owns, so
 * opening it and handling its errors stay with the caller. Several texts take suite, server
 * category, company or branch from the session at the moment of the call, so a query must be
 * prepared again after those change.
 */
#include "SysLoginReads.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"

using namespace qor;

TLoginUserRow lgn_ReadUser(const QString& userCode)
{
    TQuery q(QStringLiteral("GetUser"), &qData->Corvane);
    q.SQL << "SELECT * FROM SysUser WHERE UserCode = " + sql_Quote(userCode);
    q.Open();
    TLoginUserRow row;
    // Without a row the other fields keep their defaults, so a caller must test found before it
    // uses recId, which is then 0.
    if (q.Eof())
        return row;
    row.found = true;
    row.recId = q.FieldByName(QStringLiteral("RecID")).AsInteger();
    row.userCode = q.FieldByName(QStringLiteral("UserCode")).AsString();
    row.userName = q.FieldByName(QStringLiteral("UserName")).AsString();
    row.userPswd = q.FieldByName(QStringLiteral("UserPswd")).AsString();
    return row;
}

TLoginDBConfig lgn_ReadDBConfig()
{
    TQuery q(QStringLiteral("qryDBConfig"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM SYSDBConfig");
    q.Open();
    TLoginDBConfig config;
    if (q.IsEmpty())
        return config;
    // No key picks the row: the first one the server returns is taken.
    config.found = true;
    config.dbVersion = q.FieldByName(QStringLiteral("DBVersion")).AsString();
    config.dbUpdateDate = q.FieldByName(QStringLiteral("DBUpdateDate")).AsString();
    return config;
}

// The conditions add up: a database must be of the suite, of the server category if one is set,
// and in the workstation's list if that is asked for.
void lgn_PrepareDatabaseChoices(TQuery& q, bool workstationList)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM vcSettings"), " WHERE Suite = " + sql_Quote(xSuite)};
    if (!xSvrCat.trimmed().isEmpty())
        q.SQL << " AND SvrCatCode = " + sql_Quote(xSvrCat);
    if (workstationList && !xSvrCatList.trimmed().isEmpty()) {
        // The workstation's list of categories, each one quoted here.
        QStringList cats;
        // A list entry may come bare or already quoted. "A1, 'O''K', ," splits into four parts: A1
        // stays, 'O''K' loses its outer quotes and becomes O'K, and the two blank parts are
        // dropped. sg_QuotedList quotes the plain codes again, so leaving the old quotes on would
        // make them part of the value. The split comes first, so a code cannot contain a comma.
        for (const QString& c : xSvrCatList.split(QLatin1Char(','))) {
            QString code = c.trimmed();
            if (code.size() >= 2 && code.startsWith(QLatin1Char('\'')) && code.endsWith(QLatin1Char('\'')))
                code = code.mid(1, code.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            if (!code.isEmpty())
                cats << code;
        }
        // A list of nothing but commas and blanks leaves no codes; the condition is then omitted,
        // since "IN ()" is not valid SQL.
        if (!cats.isEmpty())
            q.SQL << " AND SvrCatCode IN (" + sg_QuotedList(cats) + ")";
    }
    q.SQL << QStringLiteral(" ORDER BY DisplaySeq");
}

// Filters as lgn_PrepareDatabaseChoices does without the workstation's list; change both together,
// or the names and the full rows will no longer agree.
void lgn_PrepareDatabaseNames(TQuery& q)
{
    q.SQL = QStringList{QStringLiteral("SELECT DisplayName FROM vcSettings"), " WHERE Suite = " + sql_Quote(xSuite)};
    if (!xSvrCat.trimmed().isEmpty())
        q.SQL << " AND SvrCatCode = " + sql_Quote(xSvrCat);
    q.SQL << QStringLiteral(" ORDER BY DisplaySeq");
}

void lgn_PrepareLogInImages(TQuery& q, const QString& displayName)
{
    q.SQL = QStringList{"SELECT Img01, Img02 FROM vcSettings WHERE DisplayName = " + sql_Quote(displayName)};
}

void lgn_PrepareSwitchModules(TQuery& q)
{
    q.SQL = QStringList{"SELECT * FROM vcModules WHERE Swop = " + sql_Quote("Y") + " ORDER BY ModCode "};
}

void lgn_PrepareMenuEntry(TQuery& q, const QString& menuCode)
{
    q.SQL = QStringList{"SELECT * FROM vcMainMenu WHERE MenuCode = " + sql_Quote(menuCode)};
}

void lgn_PrepareDayEndRuns(TQuery& q)
{
    q.SQL = QStringList{"SELECT * FROM SysEODLog WHERE CO = " + sql_Quote(xCO), " AND Branch = " + sql_Quote(xBranch),
                        " AND RunDate <= " + sql_Quote(sg_GetDate(0)), QStringLiteral(" ORDER BY RunDate DESC ")};
}

void lgn_PrepareDayEndRun(TQuery& q, int recId)
{
    q.SQL = QStringList{"SELECT * FROM SysEODLog WHERE RecID = " + sql_Quote(QString::number(recId))};
}

void lgn_DeleteDayEndRun(const QString& recId)
{
    // The status is tested inside the DELETE, so it counts as it stands at that moment and not as
    // the list showed it. COALESCE is needed because NULL <> '1' is not true in SQL, and a run
    // without a status could otherwise not be deleted.
    sg_AddSQL("DELETE FROM SysEODLog  WHERE RecID = " + sql_Quote(recId) + " AND COALESCE(Status, '') <> " +
                  sql_Quote("1"),
              QStringLiteral("NEW"));
    qData->qor_ExecSQL(1);
}

void lgn_PrepareServerTriggers(TQuery& q, const QString& table, const QString& tillNo)
{
    // T.* still carries the stored Status beside StatusText, so a row with status "2" reads
    // "Failed" on screen while code can test the "2".
    q.SQL = QStringList{QStringLiteral("SELECT CASE WHEN Status = '0' THEN 'New' "
                                       "WHEN Status IN ('2', '5') THEN 'Failed' ELSE Status END AS StatusText, T.* ")};
    // The table is tested first, so tillNo plays no part for SvrHQTrig; for SvrTrig it chooses
    // between one till's OTLSVR rows and the rows of every other type.
    if (table == QLatin1String("SvrHQTrig")) {
        q.SQL << QStringLiteral(" FROM SvrHQTrig T ") << " WHERE CO = " + sql_Quote(xCO)
              << " AND Branch = " + sql_Quote(xBranch);
    } else if (tillNo != QLatin1String("Store Triggers")) {
        q.SQL << QStringLiteral(" FROM SvrTrig T ") << " WHERE CO = " + sql_Quote(xCO)
              << " AND Branch = " + sql_Quote(xBranch) << " AND TxTp = " + sql_Quote("OTLSVR")
              << " AND Text3 = " + sql_Quote(tillNo);
    } else {
        q.SQL << QStringLiteral(" FROM SvrTrig T ") << " WHERE CO = " + sql_Quote(xCO)
              << " AND Branch = " + sql_Quote(xBranch) << " AND TxTp <> " + sql_Quote("OTLSVR");
    }
    // RecID settles the order of rows that share a CreateDate.
    q.SQL << " AND Status <> " + sql_Quote("9") << QStringLiteral(" ORDER BY CreateDate DESC, RecID DESC ");
}

void lgn_PrepareReleaseNotes(TQuery& q, int custIdFilter)
{
    // The PDF and the pictures are reported as Y/N flags, so the list does not carry their
    // contents. A NULL length falls to ELSE and gives "N"; for Images a length of 100 gives "N"
    // and 101 gives "Y".
    q.SQL = QStringList{QStringLiteral("SELECT T1.RecID, T0.ReleaseID, T0.ReleaseDate, T0.Version, T1.ModCode, "
                                       " T1.CustID, T1.TaskID, T1.Title, T1.TaskType, "
                                       " CASE WHEN length(T0.PDFImage) > 0 THEN 'Y' ELSE 'N' END AS HasPDF, "
                                       " CASE WHEN length(T1.Images) > 100 THEN 'Y' ELSE 'N' END AS ImageLoaded "
                                       " FROM vcSysUpgradeHdr T0 INNER JOIN vcSysUpgradeDet T1 "
                                       " ON T0.Suite = T1.Suite AND T0.ReleaseID = T1.ReleaseID ")};
    // There is no WHERE, so this AND extends the ON condition of the join. With an INNER JOIN that
    // filters just as a WHERE would; with an outer join it would not.
    if (custIdFilter != 0)
        q.SQL << " AND T1.CustID = " + sql_Quote(QString::number(custIdFilter)) + "::integer";
    q.SQL << QStringLiteral(" ORDER BY T0.ReleaseID DESC, T1.ModCode, T1.TaskID ");
}

void lgn_PrepareReleasePdf(TQuery& q, const QString& releaseId)
{
    // The id arrives as text and is cast by the server, so a text that is not a whole number makes
    // the open fail instead of finding no row.
    q.SQL = QStringList{"SELECT PDFImage FROM vcSysUpgradeHdr WHERE ReleaseID = " + sql_Quote(releaseId) + "::integer"};
}

void lgn_PrepareModules(TQuery& q)
{
    q.SQL = QStringList{"SELECT ModCode, ModName FROM vcModules WHERE Suite = " + sql_Quote(xSuite) + " ORDER BY ModCode"};
}

void lgn_PrepareReleaseNote(TQuery& q, int recId)
{
    q.SQL = QStringList{"SELECT * FROM vcSysUpgradeDet WHERE RecID = " + sql_Quote(QString::number(recId)) + "::integer"};
}

void lgn_PrepareReleaseNoteImages(TQuery& q, int recId)
{
    q.SQL = QStringList{"SELECT Images FROM vcSysUpgradeDet WHERE RecID = " + sql_Quote(QString::number(recId)) +
                        "::integer"};
}

void lgn_PrepareTradingBranches(TQuery& q, const QString& co)
{
    q.SQL = QStringList{"SELECT Branch, ShortName  FROM SYSBranch  WHERE CO = " + sql_Quote(co) +
                        " AND TradingBranch = " + sql_Quote("Y") + " ORDER BY Branch "};
}

void lgn_PrepareBranchShares(TQuery& q, const QString& co, const QString& branch)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM SysBRShare "), " WHERE CO = " + sql_Quote(co),
                        " AND Branch = " + sql_Quote(branch)};
}
