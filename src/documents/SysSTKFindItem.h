#pragma once
// Stock item find: turns one typed or scanned text into the record number of
// one STKMaster row of the company and the stock branch (xSHSTK). The text
// is tried, in this order, as a barcode, a link code, a stock code, an
// alternate barcode, a supplier's code and an alternate supplier's code; the
// first hit ends the search. A parent item ("P") can offer the choice of its
// linked items (the QOR012 dialog, through the dialog seam); leaving that
// choice counts as no hit and the search goes on. Only reads.
//
// The caller sets the three switches before each call; failed reads are
// reported (module "SysFindItem") and count as no hit.
#include <QString>

namespace qor {
extern QString sfiSearchValue;   // the text the current step compares with
extern QString sfiStockCode;     // stock and link code of the last alternate hit
extern QString sfiLinkCode;
extern QString sfiSupplier;      // narrows the supplier-code steps; blank for none
extern bool sfiAllowKits;        // false: the STKMaster steps leave out kits
extern bool sfiAllowStatusX;     // false: the STKMaster steps leave out status "X"
extern bool sfiChooseLinked;     // true: a parent item opens the linked-item choice
} // namespace qor

// RecID of the item found, 0 when none.
int sfi_FindStockItem(const QString& searchText, const QString& supplier);
// One STKMaster step: kind "BARCODE", "LINKCODE", "STOCKCODE" or "SUPPCODE".
int sfi_SearchStockCode(const QString& kind);
// Stock code of the STKAltBarCodes row for sfiSearchValue, empty when none;
// fills sfiStockCode and sfiLinkCode.
QString sfi_SearchAltBarcode();
// Stock code of an STKAltSuppliers hit (by stock code, link code, then the
// supplier's code), empty when none; fills sfiStockCode and sfiLinkCode.
QString sfi_SearchAltSupplier();
// Opens the linked-item choice for a parent item; its chosen RecID, 0 when
// the user left without a choice.
int sfi_ChooseLinkedItem(const QString& stockCode, const QString& description1);
