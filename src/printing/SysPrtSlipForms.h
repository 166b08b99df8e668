#pragma once
// The slip layouts by form code ("SLIP1", ...), and the print-control values
// a layout reads for the copy it prints. The document print dispatcher sets
// them, reads the document into the company module's header and line data
// sets, and calls prt_PrintSlipForm once per copy.
#include <QString>

namespace qor {
extern int xPrtRePrintMark;        // 1: a re-print or a later copy
extern QString xPrtMessageText;    // the print form's trailer message
}

// Reads a document into the company module's header (vQuery1) and line
// (vQuery2) data sets as the slip layouts expect them: the DOCHeader row,
// and its DOCDetails rows in line order with the stock item's KitPrint and
// QtyDecimal of the shared-stock branch. False when there is no header row;
// a failed read raises.
bool prt_ReadDocument(const QString& branch, const QString& txTp, const QString& docNo);

// A layout's entry: prints one copy; false when the copy was not printed
// (the layout has told the user why, once).
using TSlipLayoutEntry = bool (*)();

// The entry of a form code (trimmed, without regard to case); nullptr when
// no layout has that code.
TSlipLayoutEntry prt_FindSlipForm(const QString& formCode);
// Prints one copy through the form's layout; false when the code names no
// layout or the copy was not printed.
bool prt_PrintSlipForm(const QString& formCode);
