/*
 * Turns a gathered TSlip1 into the bytes of a till slip and hands that layout to the shared reader
 * for printing. sps4_PrintSlip only chooses what is to be read; sps4_Layout then builds the combo
 * lists and writes heading, item lines and totals, in that order, into one TSlipWriter. The item
 * loop also adds up the sums that the totals print, so it has to run first.
 */
#include "SysPrtSlip04.h"

#include "SysFuncGlobal.h"
#include "SysPrtSlipParts.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

#include <cmath>

using namespace qor;

namespace {

const int k_width = 39;
using W = TSlipWriter;

bool on(const QString& value) { return value == QLatin1String("Y"); }

// A number with 2 decimals and at most `digits` significant digits, as the
// amounts of this slip are written before they are padded.
QString twoDecimals(double value, int digits)
{
    // Only digits are counted, not the point or a sign. 1234567.89 has nine digits: it keeps its
    // two decimals when 9 or 10 are allowed, but goes through General when only 8 are.
    const QString fixed = W::FixedTrim(value, 1, 2);
    int significant = 0;
    for (const QChar c : fixed)
        if (c.isDigit())
            ++significant;
    // Integer digits beyond the precision leave the decimals out.
    return significant <= digits ? fixed : W::General(value, digits);
}

// "VAT.15%", "VAT.7.50%": no decimals for a whole rate, else two.
QString vatField(double rate)
{
    // The tolerance absorbs binary noise in the rate: 14.9999999999 still counts as whole and
    // prints as 15, while 7.5 is half a point away and gets two decimals.
    const bool whole = std::fabs(rate - std::round(rate)) < 1e-9;
    return W::RightIn("VAT." + W::FixedTrim(rate, 1, whole ? 0 : 2) + "%", 5);
}

void printHeading(W& w, const TSlip1& s)
{
    sp_PrintTitle(w, s);
    sp_PrintCompanyBlock(w, s, k_width);
    sp_PrintAccountHeading(w, s, false);
}

TSlipLineSums printLines(W& w, const TSlip1& s, const QList<TSlipCombo>& combos, const QList<TSlipComponent>& components)
{
    TSlipLineSums sums;
    if (!combos.isEmpty())
        sp_PrintCombos(w, combos, components);
    // Lines of promotion type G are passed over before sums.Add, so they neither print here nor
    // count in the sums of this loop. The combos were printed from their own lists just above.
    for (const TSlip1Line& l : s.Lines) {
        if (l.PromotionType == QLatin1String("G"))
            continue;
        sums.Add(l, l.Quantity);
        const TSlipText marker = sp_VariablePriceMarker(l);
        // A filled link code takes the place of the stock code on the slip.
        const QString code = sp_Blank(l.LinkCode) ? l.StockCode.trimmed() : l.LinkCode.trimmed();

        w.Line(W::Cut(l.Description1, 40));
        w.Line("Item Code : " + code + "       " + (l.PackSize + "-" + l.Units).trimmed());
        if (l.FreeLineInd != QLatin1String("Y")) {
            // Seven blanks stand where the next row has its quantity, which puts both "x" in one
            // column. With a rate such as "VAT.15%" (7 characters) the total starts after
            // 7+2+9+1+7+1 = 27 characters, and in the row below after 7+2+9+8+1 = 27 as well.
            w.Line("       x " + W::LeftIn(twoDecimals(l.PriceExcl, 9), 9) + " " + vatField(l.VATRate) + " " +
                   W::RightIn(twoDecimals(l.LineTotalExcl, 10), 10));
            w.Line(TSlipText() << xPrtBoldOn << W::LeftIn(W::General(l.Quantity, 7), 7) << xPrtNormal
                               << "x " + W::LeftIn(twoDecimals(l.PriceIncl, 9), 9) +
                                      W::LeftIn(twoDecimals(l.LineVAT, 8), 8) + " " +
                                      W::RightIn(twoDecimals(l.LineTotalIncl, 10), 10)
                               << marker.Bytes());
        } else {
            // A free line shows its quantity only; no price, VAT or line total is printed for it.
            w.Line("** PROMOTION FREE STOCK : " + W::FixedTrim(l.Quantity, 6, 3));
        }
        // From here on the details are printed for free and for charged lines alike.
        sp_PrintDiscountLines(w, l.DiscountType, l.Quantity, l.DiscountValue, l.LineDiscount);
        if (!sp_Blank(l.Barcode))
            w.Line("         BARCODE: " + l.Barcode.trimmed());
        if (l.StockType == QLatin1String("E"))
            w.Right(QStringLiteral("** RETURNED EMPTY ITEM **"), k_width);
        // Despite its name, "Y" in NoRepLine turns the representative's row on. The LineReps
        // option set in sps4_PrintSlip belongs to this row.
        if (on(s.NoRepLine))
            w.Line("Rep  : " + l.Salesrep + "/" + l.RepName.trimmed());
        if (on(l.SizeItem))
            w.Line("Size: " + l.SizeCode);
        // The same condition as the KitsUnlessKitPrintN option of the reader; change both
        // together.
        if (l.StockType == QLatin1String("K") && l.KitPrint != QLatin1String("N"))
            sp_PrintKitPromotionList(w, l);
        if (l.SerialFlag.trimmed() == QLatin1String("Y") && !l.Serials.isEmpty()) {
            w.Line(QStringLiteral("Serial Number:"));
            for (const QString& serial : l.Serials)
                w.Line(serial);
        }
        w.Rule('-');
    }
    return sums;
}

void printTotals(W& w, const TSlip1& s, const TSlipLineSums& sums, int comboCount)
{
    const TSlip1Header& h = s.Header;
    const double up = h.RoundingUp, down = h.RoundingDown;
    // Rounding up is looked at first. 99.98 with 0.02 up gives 100.00; 100.03 with 0.03 down gives
    // 100.00.
    const double rounded = up > 0 ? h.TotalIncl + up : h.TotalIncl - down;
    // Judged to the cent: a saving of a few binary crumbs is no saving.
    const double saving = sg_RoundTo(2, sums.SavingsBase - h.TotalIncl);
    // Only a rounding down changes the total shown: 100.03 less 0.03 shows 100.00, while 99.98
    // with 0.02 up still shows 99.98.
    const double shown = down > 0 ? rounded : h.TotalIncl;

    sp_PrintSubTotalDiscountVAT(w, h);
    w.Line(TSlipText() << "        T O T A L.........: " << xPrtBoldOn << W::RightIn(twoDecimals(shown, 10), 10)
                       << xPrtNormal);
    if (down > 0)
        w.Line("        Rounded Total.....: " + W::RightIn(twoDecimals(rounded, 10), 10));
    sp_PrintCharityOrCents(w, s, up, down);
    if (h.Tendered > 0) {
        w.Blank();
        w.Line(QStringLiteral("Tendered Values :"));
        sp_PrintTenderLines(w, h, false);
    }
    if (h.TenderChange > 0)
        w.Line(TSlipText() << xPrtBoldOn << "Change Given.......: " + W::Fixed(h.TenderChange, 12, 2) << xPrtNormal);
    w.Blank();
    w.Line(TSlipText() << "Total Items  : " << xPrtBoldOn << " " + W::General(sums.Items, 8) + " " << xPrtNormal);
    // Tested against zero and not for being positive, so a negative weight is printed too.
    if (sums.Weight != 0)
        w.Line("Total Weight : " + W::General(sums.Weight, 8));
    if (comboCount > 0)
        w.Line("Combo Packs  : " + QString::number(comboCount));
    w.Rule('-');
    if (on(s.PrintSavings) && saving > 0)
        sp_PrintSaving(w, s, saving);
    sp_PrintLoyalty(w, s, false, QStringLiteral("Programme"));
    sp_PrintRewards(w, s);
    if (!sp_Blank(s.MessageText)) {
        w.Line(s.MessageText);
        w.Blank();
    }
    // Has to stay last, since it cuts the paper: anything written after it would land on the next
    // slip.
    sp_PrintBarcodeCutAndKick(w, s, on(s.PrintBarcode));
}

} // namespace

QByteArray sps4_Layout(const TSlip1& s)
{
    QList<TSlipCombo> combos;
    QList<TSlipComponent> components;
    // Fills both lists, which are empty until then; the lines need them for the combo block and
    // the totals need their count.
    sp_BuildCombos(s, combos, components);
    W w(k_width);
    printHeading(w, s);
    const TSlipLineSums sums = printLines(w, s, combos, components);
    printTotals(w, s, sums, int(combos.size()));
    return w.Bytes();
}

bool sps4_PrintSlip()
{
    TSlipReadOptions options;
    options.Unit = QStringLiteral("SysPrtSlip04");
    options.Prefix = QStringLiteral("sps4");
    options.Kits = TSlipReadOptions::KitsUnlessKitPrintN;
    options.KitRoutine = QStringLiteral("sps4_PrintKits");
    options.LineReps = true;
    return sp_PrintThroughReader(options, &sps4_Layout, QStringLiteral("sps4_PrintSlip"));
}
