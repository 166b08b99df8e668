/*
 * Keeps track of how far the company database and this workstation's till database have been
 * upgraded, and brings the till database up to a wanted version. slic_CheckDBVersions resets both
 * shared version texts and reads the company's, so it belongs before a read of the till's version.
 * slic_UpgradeTillDB reads the workstation's row, compares, runs the till upgrade and records the
 * new version last, so a failed upgrade is tried again next time. Writes are queued with sg_AddSQL
 * and run on the till database by til_ExecSQL.
 */
#include "SysLogInControl.h"

#include "DataUQOR.h"
#include "DataUTIL.h"
#include "SysDBGen.h"
#include "SysFuncGlobal.h"
#include "SysMachine.h"
#include "SysTillDBMods.h"
#include "SysSQLBuild.h"

namespace qor {
QString xCompanyDBVersion;
QString xLocalDBVersion;
} // namespace qor
using namespace qor;

namespace {

const QString kUnit = QStringLiteral("SysLogInControl");

void reportVersionError(const QString& serverText)
{
    sg_ShowError(QStringLiteral("900004"), "SQL Error on Table: vcVersions :-\r" + serverText, kUnit,
                 QStringLiteral("slic_CheckDBVersions"));
}

// The till database's version table is missing (and the catalogue says so).
bool versionTableMissing()
{
    // A catalogue query that fails proves nothing about the table, so the answer is then false and
    // the caller reports its own error.
    try {
        return !sdb_Local_Query(sdb_FindTableSQL(QStringLiteral("SYSTillControl")), QStringLiteral("N"));
    } catch (const EQorError&) {
        return false;
    }
}

} // namespace

bool slic_CheckDBVersions()
{
    // Both are reset before the query, so a failed read cannot leave the previous database's
    // versions in the session.
    xCompanyDBVersion = QStringLiteral("0.0.0");
    xLocalDBVersion = QStringLiteral("0.0.0");
    TQuery q(QStringLiteral("slicVersions"), qData ? &qData->Corvane : nullptr);
    q.SQL << QStringLiteral("SELECT dbversion FROM sysdbconfig ");
    try {
        q.Open();
    } catch (const EQorError& e) {
        reportVersionError(e.Message);
        throw;
    }
    if (!q.Eof())
        xCompanyDBVersion = q.FieldByName(QStringLiteral("DBVersion")).AsString();
    return true;
}

bool slic_ReadTillDBVersion()
{
    TQuery q(QStringLiteral("slicTillVersion"), tData ? &tData->CorvaneTILL : nullptr);
    q.SQL << QStringLiteral("SELECT * FROM systillcontrol ")
          << " WHERE upper(pcname) = upper(" + sql_Quote(xComputerName) + ")";
    try {
        if (tData && !tData->CorvaneTILL.Connected())
            tData->ConnectDB_TIL();
        q.Open();
    } catch (const EQorError& e) {
        // Only a live connection together with a missing table means a new till database; a failed
        // connection goes on to be reported and raised.
        if (tData && tData->CorvaneTILL.Connected() && versionTableMissing()) {
            // A new till database: the oldest version, so the upgrade runs
            // and creates the table; the version is recorded after it.
            xLocalDBVersion.clear();
            return false;
        }
        reportVersionError(e.Message);
        throw;
    }
    if (!q.Eof()) {
        xLocalDBVersion = q.FieldByName(QStringLiteral("DBVersion")).AsString();
        return false;
    }
    q.Close();
    const QString today = sg_GetDate(0);
    TInsertSQL s(QStringLiteral("systillcontrol"));
    s.Add("pcname", vt_Text(xComputerName));
    s.Add("macid", vt_Text(QString()));
    s.Add("key", vt_Text(QString()));
    s.Add("dbversion", vt_Text(xLocalDBVersion));
    s.Add("lastmaint", vt_Text(today));
    s.Add("lastupgrade", vt_Text(today));
    sg_AddSQL(s.Text(), QStringLiteral("NEW"));
    return tData->til_ExecSQL(1);
}

bool slic_WriteTillDBVersion(const QString& version)
{
    const QString today = sg_GetDate(0);
    const QString pc = sql_Quote(xComputerName);
    TUpdateSQL u(QStringLiteral("systillcontrol"));
    u.Set("dbversion", vt_Text(version));
    u.Set("lastupgrade", vt_Text(today));
    u.Where("upper(pcname)", "upper(" + pc + ")");
    TInsertSQL s(QStringLiteral("systillcontrol"));
    s.Add("pcname", pc);
    s.Add("macid", vt_Text(QString()));
    s.Add("key", vt_Text(QString()));
    s.Add("dbversion", vt_Text(version));
    s.Add("lastmaint", vt_Text(QString()));
    s.Add("lastupgrade", vt_Text(today));
    // One statement does both: the UPDATE returns the recid of a row it changed, and the INSERT
    // selects its values only when nothing came back, so a workstation that has a row does not get
    // a second one.
    sg_AddSQL("WITH upd AS (" + u.Text() + " RETURNING recid) " + s.SelectText("NOT EXISTS (SELECT 1 FROM upd)"),
              QStringLiteral("NEW"));
    return tData->til_ExecSQL(1);
}

bool slic_UpgradeTillDB(const QString& targetVersion, QStringList* failures)
{
    if (failures)
        failures->clear();
    // The answer only tells whether a row was created, so it is ignored; the comparison needs
    // xLocalDBVersion alone.
    slic_ReadTillDBVersion();
    if (sg_CompareVersions(targetVersion, xLocalDBVersion) <= 0)
        return true;
    const QStringList failed = tb_Upgrade_LocalDB();
    if (failures)
        *failures = failed;
    if (!failed.isEmpty())
        return false;
    return slic_WriteTillDBVersion(targetVersion);
}
