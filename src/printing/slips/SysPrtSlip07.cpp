/*
 * Lays out a slip whose item rows differ for tiles and for other goods. sps7_Layout writes
 * heading, lines and totals into one TSlipWriter; the line loop adds up quantity, boxes and weight
 * as it prints and returns them for the totals. The barcode, the paper closing, a card
 * confirmation and the drawer kick follow in that order. sps7_PrintSlip sets the read options and
 * leaves reading and printing to the shared reader.
 */
#include "SysPrtSlip07.h"

#include "SysPrtCodes.h"
#include "SysPrtSlipParts.h"
#include "SysPrtSlipShortParts.h"
#include "SysSlipWriter.h"

namespace {

const int k_width = 39;
using W = TSlipWriter;

void printHeading(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    w.Blank();
    sp_PrintTitle(w, s);
    ssp_PrintTileCompanyBlock(w, s, true, false);
    ssp_PrintTileDocumentBlock(w, s, true, false);
    // The closing rule is printed inside the condition, so a slip without this block goes straight
    // on to its items.
    if (ssp_CustomerBlockApplies(s)) {
        w.Line(W::Cut(h.Account.trimmed() + "/" + h.Name.trimmed(), k_width));
        for (const QString& a : {h.Address1, h.Address2, h.Address3, h.Address4})
            if (!sp_Blank(a))
                w.Line(W::Cut(a.trimmed(), k_width));
        if (!sp_Blank(h.VATNumber))
            w.Line("Customer VAT No.: " + h.VATNumber);
        ssp_PrintLicenceLine(w, h);
        w.Rule('=');
    }
}

// Running sums of the item loop; they start at zero, so a slip without lines prints zero totals.
struct TSums {
    double Quantity = 0, Weight = 0;
    int Boxes = 0;
};

TSums printLines(W& w, const TSlip1& s)
{
    TSums sums;
    for (const TSlip1Line& l : s.Lines) {
        // Summed before the tile test, so both kinds of line count towards all three totals.
        sums.Quantity += l.Quantity;
        sums.Boxes += l.NoOfBox;
        sums.Weight += l.Weight;
        const QString vat = W::General(l.VATRate, 2).trimmed();
        const QString qty = W::FixedTrim(l.Quantity, 6, 2);
        const QString price = W::FixedTrim(l.Price, 12, 2);
        const QString total = W::Fixed(l.LineTotalIncl, 10, 2);
        // Built ahead of the branch because both kinds of line can print it; each does so only for
        // a discount value above zero.
        const QString discount = "DISCTYPE: " + l.DiscountType.trimmed() + "     " + W::FixedTrim(l.DiscountValue, 6, 2) +
                                 "      " + W::FixedTrim(l.LineDiscount, 6, 2);
        const QString code = "Item Code : " + l.StockCode.trimmed() + "       Units: " + l.PackSize.trimmed();
        // The stock type is trimmed first, so a "T" padded with blanks still counts as a tile.
        if (l.StockType.trimmed() != QLatin1String("T")) {
            w.Line(l.Description1);
            w.Line(code);
            // Example: rate 15, quantity 2 at 50.00 gives "15%  2.00 x 50.00", ten blanks and the
            // line total, padded to 10 characters.
            w.Line(vat + "%  " + qty + " x " + price + QString(10, QLatin1Char(' ')) + total);
            if (!sp_Blank(l.Barcode))
                w.Line("BARCODE: " + l.Barcode.trimmed());
            if (l.DiscountValue > 0)
                w.Line(discount);
        } else {
            w.Line(l.Description1 + "      [TILE]");
            w.Line(code);
            // A tile row leaves out the VAT rate and has a gap of eight blanks where the other
            // rows have ten.
            w.Line(qty + " x " + price + QString(8, QLatin1Char(' ')) + total);
            if (l.DiscountValue > 0)
                w.Line(discount);
            // The box count is printed with the tile size; without a size it shows only in the
            // total at the foot, to which it was added above.
            if (!sp_Blank(l.TileSize))
                w.Line("Tile Size : " + l.TileSize.trimmed() + "        Boxes : " + W::General(l.NoOfBox, 15));
        }
        w.Rule('-');
    }
    return sums;
}

void printTotals(W& w, const TSlip1& s, const TSums& sums)
{
    const TSlip1Header& h = s.Header;
    w.Line("        SubTotal..........: " + W::Fixed(h.TotalExcl, 10, 2));
    // The document's discount is the header's total of its line discounts.
    w.Line("        Discount..........: " + W::Fixed(h.TotalLineDisc, 10, 2));
    w.Line("        V.A.T.............: " + W::Fixed(h.TotalVAT, 10, 2));
    w.Line("        T O T A L.........: " + W::Fixed(h.TotalIncl, 10, 2));
    // Rounding and tenders are written by the routine shared with the other tile layouts; the text
    // passed is this slip's wording.
    ssp_PrintTileRoundingAndTenders(w, s, QStringLiteral("Contribution"), false);
    w.Blank();
    w.Line("Total Items  : " + W::Fixed(sums.Quantity, 8, 2));
    w.Line("Total Boxes  : " + QString::number(sums.Boxes));
    w.Line("Total Weight : " + W::Fixed(sums.Weight, 8, 3));
    w.Blank();
    // The blank line belongs to the message, so an empty message leaves no extra gap.
    if (!sp_Blank(s.MessageText)) {
        w.Line(s.MessageText);
        w.Blank();
    }
}

} // namespace

QByteArray sps7_Layout(const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    W w(k_width);
    printHeading(w, s);
    const TSums sums = printLines(w, s);
    printTotals(w, s, sums);
    // The document's own till, so that the barcode does not depend on who
    // prints the document.
    ssp_PrintBarcodeWithoutText(w, s, ssp_TillDocBarcodeText(h.TillNo, h.DocNo),
                                s.PrintBarcode == QLatin1String("Y"));
    // Closes the slip itself, so that a card confirmation starts on paper of its own.
    w.Closing(7);
    if (h.CreditCards > 0)
        ssp_PrintCardConfirmation(w, s, W::General(h.CreditCards, 15).trimmed());
    // Comes after the card confirmation, so the drawer opens once both are written.
    if (sp_OpensDrawer(s))
        w.DrawerKick();
    w.Blank();
    return w.Bytes();
}

bool sps7_PrintSlip()
{
    TSlipReadOptions options;
    options.Unit = QStringLiteral("SysPrtSlip07");
    options.Prefix = QStringLiteral("sps7");
    // The layout prints neither serial numbers nor kit contents, so the reader is told to skip
    // them.
    options.Serials = false;
    options.Kits = TSlipReadOptions::NoKits;
    return sp_PrintThroughReader(options, &sps7_Layout, QStringLiteral("sps7_PrintSlip"));
}
