#pragma once
// The local till database's schema upgrade (routines tb_): one fixed list of
// steps, each a call of the schema toolkit (SysDBGen) or of a routine made of
// such calls, so that the same run creates an empty till database, completes
// an older one and leaves a current one as it is.
#include "SysTillDBData.h"

#include <QString>
#include <QStringList>

// Creates the till database's schema or brings it up to date. Every step
// runs whatever became of the steps before it; the answer lists what failed
// (refused statements, failed look-ups, errors of a step), empty when every
// step succeeded. When something failed, xErrMessage holds a summary.
QStringList tb_Upgrade_LocalDB();

// ---- the steps, in the order of the upgrade
// Drops the work tables that the current schema no longer has, and the one
// that every run makes anew.
void tb_Drop_WorkTables();
// Creates the members of a table family ("header", "line", "payment",
// "serial", "voucher", "blu payment", "line dispatch") that are missing.
void tb_Create_Family(const QString& family);
// Creates one table from its own definition when it is missing.
void tb_Create_Table(const QString& table);
// Every family and table creation step, in the upgrade's order.
void tb_Create_Tables();
// Runs column step Number (1 to 61).
void tb_Run_ColumnStep(int number);
void tb_Run_ColumnSteps();
// Widens the company and branch code columns to nvarchar(10).
bool tb_Update_CodeColumns();
// The two description passes: every DESCRIPTION1 to DESCRIPTION3 text
// column shorter than 150 becomes nvarchar(150). The first raises an
// EQorError when anything fails; the second reports a failing catalogue read
// in a message box and answers false, and true when it found columns.
void tb_Update_STKDesc_ColLength();
bool tb_Update_DescColumns();
// Creates the indexes of the index list that are missing. A failing name
// look-up raises and ends the list.
bool tb_Create_Indexes();
// Drops and creates the stock-data function stkproc_STK_GetStockData.
void tb_Create_STKProc_GetStockData();

// The creation statement of a table: the identity column, then the columns
// in their order.
QString tb_CreateTableStatement(const QString& table, const tilldb::TColumnDef* columns, int count);
