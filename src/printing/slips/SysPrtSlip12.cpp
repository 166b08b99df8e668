/*
 * Lays out the 40-column till receipt from a gathered TSlip1 and sends it through the common
 * reader path. The entry only sets the reading options; sp_PrintThroughReader reads, calls the
 * layout and prints. The layout groups the combo rows first, then writes heading, lines and totals
 * into a single writer. The lines must come before the totals, because the sums gathered while
 * printing them give the item count, the weight and the saving.
 */
#include "SysPrtSlip12.h"

#include "SysFuncGlobal.h"
#include "SysPrtSlipParts.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

using namespace qor;

namespace {

const int k_width = 39;
using W = TSlipWriter;

bool on(const QString& value) { return value == QLatin1String("Y"); }

void printHeading(W& w, const TSlip1& s)
{
    sp_PrintLogo(w, s);
    sp_PrintTitle(w, s);
    sp_PrintCompanyBlock(w, s, k_width);
    sp_PrintAccountHeading(w, s, false);
}

// Writes the combo blocks, then one block per ordinary line, and adds up the lines on the way;
// printTotals relies on the returned sums.
TSlipLineSums printLines(W& w, const TSlip1& s, const QList<TSlipCombo>& combos, const QList<TSlipComponent>& components)
{
    TSlipLineSums sums;
    if (!combos.isEmpty())
        sp_PrintCombos(w, combos, components);
    for (const TSlip1Line& l : s.Lines) {
        // sp_PrintCombos has shown these rows already. Skipping them ahead of Add also keeps them
        // out of the sums: a G row of 3 and an ordinary row of 2 give 2 total items.
        if (l.PromotionType == QLatin1String("G"))
            continue;
        sums.Add(l, l.Quantity);
        const QString qty = W::CentreIn("*" + W::General(l.Quantity, 7) + "*", 8);
        const QString vat = W::RightIn("[" + W::General(l.VATRate, 5) + "%]", 5);
        const QString price = W::LeftIn(W::FixedTrim(l.PriceIncl, 10, 2), 9);
        const QString total = W::RightIn(W::FixedTrim(l.LineTotalIncl, 11, 2), 11);
        const TSlipText marker = sp_VariablePriceMarker(l);
        // A filled link code stands in for the stock code, the same choice sp_BuildCombos makes
        // for combo components.
        const QString code = sp_Blank(l.LinkCode) ? l.StockCode.trimmed() : l.LinkCode.trimmed();
        const bool kit = l.StockType == QLatin1String("K");

        w.Line(W::Cut(l.Description1, 40));
        w.Line("Item Code : " + code + "       " + (l.PackSize + "-" + l.Units).trimmed());
        // The free mark is tested before the kit mark, so a free kit shows its quantity and no
        // price. Its base price has already gone into SavingsBase.
        if (l.FreeLineInd == QLatin1String("Y"))
            w.Line("** PROMOTION FREE STOCK : " + W::FixedTrim(l.Quantity, 6, 3));
        else if (!kit)
            w.Line(TSlipText() << xPrtBoldOn << qty << xPrtNormal << " x " + price + " " + vat + " " + total
                               << marker.Bytes());
        else
            w.Line(TSlipText() << "      " + W::FixedTrim(l.Quantity, 6, 3) + " x " + W::FixedTrim(l.PriceIncl, 12, 2) +
                                      "        " + W::Fixed(l.LineTotalIncl, 10, 2)
                               << marker.Bytes());
        sp_PrintDiscountLines(w, l.DiscountType, l.Quantity, l.DiscountValue, l.LineDiscount);
        if (!sp_Blank(l.Barcode))
            w.Line("BARCODE: " + l.Barcode.trimmed());
        if (l.StockType == QLatin1String("E"))
            w.Right(QStringLiteral("** RETURNED EMPTY ITEM **"), k_width);
        // The same flag makes sp_PrintAccountHeading leave the rep out, so the rep stands either
        // in the heading or on the lines.
        if (on(s.NoRepLine))
            w.Line("Rep  : " + l.Salesrep + "/" + l.RepName.trimmed());
        if (on(l.SizeItem))
            w.Line("Size: " + l.SizeCode);
        if (kit && l.KitPrint != QLatin1String("N"))
            sp_PrintKitBreakdown(w, l);
        w.Rule('-');
    }
    return sums;
}

void printTotals(W& w, const TSlip1& s, const TSlipLineSums& sums, int comboCount)
{
    const TSlip1Header& h = s.Header;
    const double up = h.RoundingUp, down = h.RoundingDown;
    // Rounding up wins when both amounts are set: 99.98 with 0.02 up gives 100.00, and 100.03 with
    // 0.03 down also gives 100.00.
    const double rounded = up > 0 ? h.TotalIncl + up : h.TotalIncl - down;
    // Judged to the cent: a saving of a few binary crumbs is no saving.
    const double saving = sg_RoundTo(2, sums.SavingsBase - h.TotalIncl);
    // Rounding up alone leaves the printed total as it was; sp_PrintCharityOrCents shows that
    // amount when charity is on.
    const double shown = down > 0 ? rounded : h.TotalIncl;

    sp_PrintSubTotalDiscountVAT(w, h);
    w.Line(TSlipText() << "        T O T A L.........: " << xPrtBoldOn << W::RightIn(W::FixedTrim(shown, 10, 2), 10)
                       << xPrtNormal);
    if (down > 0)
        w.Line("        Rounded Total.....: " + W::RightIn(W::FixedTrim(rounded, 10, 2), 10));
    sp_PrintCharityOrCents(w, s, up, down);
    if (h.Tendered > 0) {
        w.Blank();
        w.Line(QStringLiteral("Tendered Values :"));
        sp_PrintTenderLines(w, h, false);
    }
    if (h.TenderChange > 0)
        w.Line(TSlipText() << xPrtBoldOn << "Change Given.......: " + W::Fixed(h.TenderChange, 12, 2) << xPrtNormal);
    w.Blank();
    w.Line(TSlipText() << "Total Items  : " << xPrtBoldOn
                       << " " + W::CentreIn("*" + W::General(sums.Items, 8) + "*", 8) + " " << xPrtNormal);
    if (sums.Weight != 0)
        w.Line("Total Weight : " + W::General(sums.Weight, 8));
    if (comboCount > 0)
        w.Line("Combo Packs  : " + QString::number(comboCount));
    w.Rule('-');
    if (saving > 0)
        sp_PrintSaving(w, s, saving);
    sp_PrintLoyalty(w, s, false, QStringLiteral("Programme"));
    if (!sp_Blank(s.MessageText)) {
        w.Line(s.MessageText);
        w.Blank();
    }
    sp_PrintBarcodeCutAndKick(w, s, on(s.PrintBarcode));
}

} // namespace

QByteArray sps12_Layout(const TSlip1& s)
{
    QList<TSlipCombo> combos;
    QList<TSlipComponent> components;
    sp_BuildCombos(s, combos, components);
    W w(k_width);
    printHeading(w, s);
    const TSlipLineSums sums = printLines(w, s, combos, components);
    printTotals(w, s, sums, int(combos.size()));
    return w.Bytes();
}

bool sps12_PrintSlip()
{
    TSlipReadOptions options;
    options.Unit = QStringLiteral("SysPrtSlip12");
    options.Prefix = QStringLiteral("sps12");
    options.Serials = false;
    options.Kits = TSlipReadOptions::KitsUnlessKitPrintN;
    options.KitRoutine = QStringLiteral("sps12_Slip12_PrintKits");
    // Matches printLines, which prints a rep code and name per line when NoRepLine is on.
    options.LineReps = true;
    return sp_PrintThroughReader(options, &sps12_Layout, QStringLiteral("sps12_PrintSlip"));
}
