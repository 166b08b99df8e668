#pragma once
// Pieces the till slip layouts print alike: the combination tables and the
// combination packs block, the company block, the customer line of the
// short headings, the tender lines, the loyalty and rewards blocks and the
// template of the points message. Pure: a TSlip1 in, bytes on a writer.
#include "SysPrtSlip01.h"
#include "SysSlipWriter.h"

#include <QList>
#include <QString>

struct TSlipCombo {
    QString ComboNo, Description;
    double SellExcl = 0, SellIncl = 0, Quantity = 0, TotalExcl = 0, TotalIncl = 0;
};
struct TSlipComponent {
    QString ComboNo, ItemCode, Description;
    double Quantity = 0;
};

bool sp_Blank(const QString& text);
// The type description without its trailing blanks.
QString sp_TypeDesc(const QString& desc);
// POSCSH or POSCSR: the types that open the cash drawer.
bool sp_IsCashType(const QString& txTp);
// Whether this print opens the drawer: a cash type printed by the till.
bool sp_OpensDrawer(const TSlip1& s);

// One combination row per combination number in order of first appearance,
// one component row per combination number and item code.
void sp_BuildCombos(const TSlip1& s, QList<TSlipCombo>& combos, QList<TSlipComponent>& components);
void sp_PrintCombos(TSlipWriter& w, const QList<TSlipCombo>& combos, const QList<TSlipComponent>& components);

// The title between ESC @ ESC ! "1" GS B 1 and ESC @ ESC "0":
// "TAX INVOICE" or "*TAX CREDIT-NOTE*" with "- Reprint" on a re-print.
void sp_PrintTitle(TSlipWriter& w, const TSlip1& s);
// Slip name (cut to nameWidth, bold), trading-as, address, telephone, fax,
// e-mail, registration and VAT numbers, rule of "=".
void sp_PrintCompanyBlock(TSlipWriter& w, const TSlip1& s, int nameWidth);
// Account/name and a rule of "." for an account sale or return, and for a
// cash sale or return to any account but the cash account.
void sp_PrintCustomerLine(TSlipWriter& w, const TSlip1& s);

// Cash (with the change), cheques, cards, vouchers, transfers, [wallets,]
// tenders 1 to 4: one line each when above 0.
void sp_PrintTenderLines(TSlipWriter& w, const TSlip1Header& h, bool wallets);

// The points template: the stored text with "&&" replaced by the points and
// at most 50 characters after it; the fallback when the template is blank
// or has no "&&".
QString sp_PointsFromTemplate(const QString& stored, int points, const QString& fallback);

// The loyalty block of the full slip (a blank line when the programme is
// off); programmeWord is "Program" or "Programme".
void sp_PrintLoyalty(TSlipWriter& w, const TSlip1& s, bool leadingRule, const QString& programmeWord);
// The rewards block, when the programme is on and the document names it.
void sp_PrintRewards(TSlipWriter& w, const TSlip1& s);
// ESC @, feed lines of blanks, ESC P 1, ESC m (no blank line after).
void sp_FeedAndCut(TSlipWriter& w, int feedLines);

// One copy: the reader with these options, the layout, one job on
// xDefaultPrinter. A failure while reading or sending prints nothing and is
// shown once under the unit and routine; false then.
bool sp_PrintThroughReader(const TSlipReadOptions& options, QByteArray (*layout)(const TSlip1&),
                           const QString& routine);

// The logo when USER 123 is "Y": the picture and a blank line when found,
// one more blank line in either case.
void sp_PrintLogo(TSlipWriter& w, const TSlip1& s);
// The delivery lines without notes, for the same documents as the customer
// line; a rule of "=" when one was printed.
void sp_PrintDeliveryBlock(TSlipWriter& w, const TSlip1& s);
// "Discount Perc" or "Discount Value" when the line discount is above 0.
void sp_PrintDiscountLines(TSlipWriter& w, const QString& discountType, double qty, double discountValue,
                           double lineDiscount);
// The kit breakdown under a kit line, with prices when any row asks.
void sp_PrintKitBreakdown(TSlipWriter& w, const TSlip1Line& l);
// The kit promotion list under a kit line: quantities and names only.
void sp_PrintKitPromotionList(TSlipWriter& w, const TSlip1Line& l);
// Charity lines (CO 2 and rounding up) or the cents rounded down.
void sp_PrintCharityOrCents(TSlipWriter& w, const TSlip1& s, double up, double down);
// "***  Today you have SAVED ...", the deals line and a blank line.
void sp_PrintSaving(TSlipWriter& w, const TSlip1& s, double saving);
// The "61" document barcode text: "61" and the document number's first 10
// characters, "0"-padded on the left.
QString sp_TillBarcodeText(const QString& docNo);
// ESC @; with the barcode on, the barcode block without a text line (the
// graphic on a first print only, and only for 12 digits); five blank lines,
// ESC P 1, ESC m, a blank line; when it opens the drawer, the drawer kick
// and a blank line.
void sp_PrintBarcodeCutAndKick(TSlipWriter& w, const TSlip1& s, bool barcode);

// Our reference, the customer's VAT number, the quote or order the document
// came from and the licence: one line each when present.
void sp_PrintDocumentRefs(TSlipWriter& w, const TSlip1Header& h);
// The heading of the long layouts below the company block: account and name,
// the date line (reverse bold when asked), till, rep, document number, the
// references, a rule of "=" and the delivery block.
void sp_PrintAccountHeading(TSlipWriter& w, const TSlip1& s, bool reverseDate);
// The " *V" marker (bold) of a variable-price promotion line, else two blanks.
TSlipText sp_VariablePriceMarker(const TSlip1Line& l);

// Items, weight and the savings base (the base price of the quantity) of the
// printed lines.
struct TSlipLineSums {
    double Items = 0, Weight = 0, SavingsBase = 0;
    void Add(const TSlip1Line& l, double qty);
};
// SubTotal, Total Discount (when above 0) and V.A.T. of the document.
void sp_PrintSubTotalDiscountVAT(TSlipWriter& w, const TSlip1Header& h);
