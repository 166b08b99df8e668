#pragma once
// The amendment audit: what an edit changed in one row, field by field. The
// row is read before the change and again after it with the same SELECT;
// every column whose value differs gets one SYSAUDIT row, described by the
// column's comment in the database.
//
// The change and its audit rows belong together. sau_ExecWithAudit runs the
// caller's batch, re-reads the row and writes the audit rows in one unit of
// work on the company database, so that either both are stored or neither:
//
//   if (!sau_ReadOldRecord(select)) return;          // no before image: refuse
//   sg_AddSQL(update, "NEW");
//   sauTable = "DOCHeader"; sauModCode = "DEB"; ...
//   if (!sau_ExecWithAudit(select)) show sauResult;  // nothing stored
//
// NULL counts as an empty text (0 for a number), so a change from or to
// NULL is audited and NULL to '' is no change. Columns on the skip list
// (keys and stamps) are never compared.
#include "DataUQOR.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace qor {
extern QString sauTable;          // audited table, for the column descriptions only
extern QString sauCO;             // company; the session's when blank
extern QString sauBranch, sauModCode, sauFormCode, sauAccount, sauStockCode, sauLinkCode, sauDescription1;
extern QString sauResult;         // "OK" or the reason of the last refusal
// The audited table's column names as the system spells them; an audit row
// names its field so (the server gives names in small letters).
extern QStringList sauColumnNames;
extern TRowImage sauPreImage;     // the before image
extern TRowImage sauPostImage;    // the after image
} // namespace qor

// Reads the before (after) image with the row's SELECT. No row shows error
// 990001 "No Pre-Audit Record Found" (990003 "No POST-Audit Record Found"), a
// failed read 990002 (990004) with the server's text; both answer false. A
// blank text for the after image answers false and shows nothing.
bool sau_ReadOldRecord(const QString& selectSQL);
bool sau_ReadNewRecord(const QString& selectSQL);

// Whether a column is never compared (keys and stamps).
bool sau_SkipField(const QString& column);

// The audit rows for the two images, one per changed column, described from
// descriptions (column name in capitals -> comment). False with the reason
// in sauResult: "ModCode is Blank", "Form Code is Blank", "PRE-Audit Query
// is Empty", "POST-Audit Query is Empty", or a row's refusal.
bool sau_BuildAuditRows(const TRowImage& before, const TRowImage& after, const QHash<QString, QString>& descriptions,
                        QStringList& statements);

// The column comments of a table, by column name in capitals.
QHash<QString, QString> sau_ColumnDescriptions(const QString& table);

// Compares sauPreImage with sauPostImage and writes the rows in a batch of
// their own. True when written or none were needed.
bool sau_AmendAudit();

// Runs the shared SQL batch, re-reads the row with selectSQL as the after
// image and writes its audit rows, all in one unit of work. Refused (false,
// sauResult "PRE-Audit Query is Empty") without a before image. On any
// failure nothing is stored: sauResult holds the reason, and a database
// failure has been reported by the data module.
bool sau_ExecWithAudit(const QString& selectSQL);
