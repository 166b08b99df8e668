#pragma once
// Cage dispatching slips. A branch may keep stock in picking cages, each
// with its own item list and network printer. After a cash or account sale
// prints (TIL parameter 92 "Y"), the sale's lines that belong to a cage are
// written to the PRTCAGELINES work table and, for the one cage named by TIL
// parameter 93, printed directly on that cage's printer as the report
// "U_SLIP_CAGE01" (dataset 1: the cage's lines). The cage's printer serves
// that print only; the session's printer is put back afterwards.
//
// Inputs are the dispatcher's form fields: srPrtBranch (the document's
// branch), srPrtTxTp and srPrtDocNo. The number is not taken from the run
// parameter srDocNo: a follow-up report before the cage slips (the serial
// sheet) starts from cleared run parameters, which empties it.
#include <QList>
#include <QString>

extern QString scageTable, scageCageCode, scageCageName, scagePrinter;
extern int scageCageCount;

// The entry, after the document's own print; always true.
bool scage_PrintCageSlips();
// The sale's lines with their header's account, name, date, time and till.
bool scage_Read_Document();
// The cages of the shared stock branch, in cage-code order.
bool scage_Read_CageCodes();
// The items of one cage; false when it has none.
bool scage_Read_CageItems(const QString& cageCode);
bool scage_CreateCageTable();
// Fills the work table with the current cage's lines and prints it when it
// is the branch's cage; false when its audit row was refused.
bool scage_PrintCage();
// Clears the dispatcher's print-control texts; copies 1.
void scage_ClearPrintControl();
