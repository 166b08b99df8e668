#pragma once
// The schema versions the log-in looks at: the company database's, and the
// one recorded per workstation in the till database's SYSTillControl, which
// says how far the till database was last upgraded (routines slic_).
#include <QString>
#include <QStringList>

namespace qor {
// The company database's schema version; "0.0.0" when SYSDBConfig has no row.
extern QString xCompanyDBVersion;
// The till schema version recorded for this workstation: empty until first
// read, "0.0.0" after each log-in until read again, empty when the till
// database has no version table yet (the oldest version of all).
extern QString xLocalDBVersion;
} // namespace qor

// Resets both versions and reads the company database's. Always true; a
// database error is reported and raised.
bool slic_CheckDBVersions();
// Reads this workstation's recorded version into xLocalDBVersion. True only
// when the row was missing and has been created (with the version the
// session held). A till database without its version table counts as the
// oldest version: nothing is created and the answer is false.
bool slic_ReadTillDBVersion();
// Records Version as this workstation's till schema version (updating its
// row or creating it). The batch runner's answer.
bool slic_WriteTillDBVersion(const QString& version);

// The log-in's upgrade: reads the recorded version, and when TargetVersion
// is newer (number by number, sg_CompareVersions) runs the till database
// upgrade and records TargetVersion, only when no step of the upgrade
// failed. False when the upgrade had failures (listed in Failures, summary
// in xErrMessage) or the version could not be recorded; true otherwise.
bool slic_UpgradeTillDB(const QString& targetVersion, QStringList* failures = nullptr);
