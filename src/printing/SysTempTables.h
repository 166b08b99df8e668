#pragma once
// Session work tables: TEMP tables of the company connection, named by
// sg_TempTableName (tmp_<name>_<spid>), built column by column from a
// one-letter type code, filled by their caller and dropped when done.
//
//   stt_CreateTable_Start(sg_TempTableName("PRTINVHDR"));   // drops it first
//   stt_AddColumn("Account", "C", 20);
//   stt_AddColumn("Amount", "F", 0);
//   if (!stt_CreateTable_Execute()) ...                       // reported already
//   ...
//   stt_DropTable(sg_TempTableName("PRTINVHDR"));
//
// Type codes: "C" varchar(n) NOT NULL, "X" text NOT NULL, "F" double
// precision DEFAULT 0 NOT NULL, "M" numeric(19,4) DEFAULT 0 NOT NULL, "I"
// integer DEFAULT 0 NOT NULL, "P" bytea (NULL allowed). Every table begins
// with the identity column RecID. Any other code adds the column without a
// type, so the table fails to create.
//
// The statements run on their own, never through the caller's SQL batch:
// statements the caller has queued stay queued. A failure is reported by the
// company data module (error file, error screen) and answered false.
#include <QString>

// The CREATE TABLE text being built; one table at a time.
extern QString stt_CreateSQL;
// "Y": run without a transaction; anything else: in one.
extern QString stt_NoTrans;

void stt_CreateTable_Start(const QString& name);
void stt_AddColumn(const QString& column, const QString& typeCode, int length);
bool stt_CreateTable_Execute();
// Drops the work table when it exists; true also when there was none.
bool stt_DropTable(const QString& name);
