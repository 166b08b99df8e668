#pragma once
// Pieces shared by the short till slips: the exit-door pass and the bulk
// pickup slip (SLIP5, SLIP6), and the tile, account-sale and
// exclusive-price slips (SLIP7, SLIP8, SLIP9). Pure, as the other parts.
#include "SysPrtSlip01.h"
#include "SysSlipWriter.h"

#include <QString>
#include <functional>

// An account sale or return, or a cash sale or return to an account other
// than the user's cash account: the documents that print a customer block.
bool ssp_CustomerBlockApplies(const TSlip1& s);

// The document block of the pass: account, date with the day, "Till : [" till
// "] - " cashier, number, reference, quote or order, rule of "=".
void ssp_PrintPassDocumentBlock(TSlipWriter& w, const TSlip1& s);

// The pass's totals, quantity line and tender lines (the heading underlined);
// quantityDecimals is 2 on the pass and 0 on the bulk pickup.
void ssp_PrintPassTotals(TSlipWriter& w, const TSlip1& s, int quantityDecimals);

// The company block of the tile family: the bold slip name, trading-as, the
// addresses and numbers; escCodes puts ESC E 1 before the name and ESC @
// after the trading-as line; licence adds the licence line before the rule.
void ssp_PrintTileCompanyBlock(TSlipWriter& w, const TSlip1& s, bool escCodes, bool licence);

// Account, date, till, rep (when rep), number, reference, quote or order,
// rule of "="; emphasisedDate wraps the date in the bold and reverse codes.
void ssp_PrintTileDocumentBlock(TSlipWriter& w, const TSlip1& s, bool rep, bool emphasisedDate);

// "License No.   : " line when the header has a licence number.
void ssp_PrintLicenceLine(TSlipWriter& w, const TSlip1Header& h);

// The card confirmation slip, cut on its own; the value as the layout
// formats it.
void ssp_PrintCardConfirmation(TSlipWriter& w, const TSlip1& s, const QString& value);

// "6" + till + the document number's first 8 characters, "0"-padded on the
// left to 8.
QString ssp_TillDocBarcodeText(const QString& tillNo, const QString& docNo);

// ESC @; with the barcode on: GS h 80, GS w 3, ESC a 1, the graphic on a
// first print of a 12-digit text, ESC a 0 (no text line).
void ssp_PrintBarcodeWithoutText(TSlipWriter& w, const TSlip1& s, const QString& digits, bool barcode);

// Rounded total, charity or cents, tender heading, tender lines and change
// of the tile family; wallets on SLIP9 only.
void ssp_PrintTileRoundingAndTenders(TSlipWriter& w, const TSlip1& s, const QString& charityWord, bool wallets);

// One copy: the reader, an extra read of the layout's own (may raise
// EQorError), the layout, one job on xDefaultPrinter. As
// sp_PrintThroughReader otherwise.
bool ssp_PrintThroughReader(const TSlipReadOptions& options, const std::function<void(TSlip1&)>& extra,
                            QByteArray (*layout)(const TSlip1&), const QString& routine);
