/*
 * Lays out a plainer till slip from the gathered TSlip1, without VAT rates, stock codes or serial
 * numbers on the lines. The print entry switches off the look-ups this layout has no use for and
 * passes the layout to the shared print routine. Heading, lines and totals go into one writer in
 * that order, and the sums returned by the line pass feed the totals.
 */
#include "SysPrtSlip03.h"

#include "SysFuncGlobal.h"
#include "SysPrtSlipParts.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

using namespace qor;

namespace {

const int k_width = 39;
using W = TSlipWriter;

void printHeading(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    w.Blank();
    sp_PrintTitle(w, s);
    w.Line(TSlipText() << xPrtBoldOn << W::Cut(s.SlipName, k_width) << xPrtNormal);
    // The trading name appears only for source "W" and when there is one, so no bare "t/a" is
    // printed.
    if (s.SlipSource == QLatin1String("W") && !sp_Blank(s.SlipCOName))
        w.Line("t/a " + W::Cut(s.SlipCOName, k_width));
    w.Line("Reg No.: " + s.CORegNo);
    w.Line("VAT No.: " + s.COVatNo);
    w.Rule('=');
    w.Line(TSlipText() << "Date : " << xPrtReverseBoldOn << h.TranDate + " " + h.TranTime << xPrtNormal
                       << " [" + s.DayName.trimmed() + "]");
    w.Line("Till : " + h.TillNo + "/" + sp_TypeDesc(s.CashierName));
    w.Line(sp_TypeDesc(s.TxDesc) + " No. :  " + h.DocNo);
    w.Rule('=');
    sp_PrintCustomerLine(w, s);
}

struct TSums {
    double Items = 0, Weight = 0;
};

TSums printLines(W& w, const TSlip1& s)
{
    TSums sums;
    for (const TSlip1Line& l : s.Lines) {
        sums.Items += l.Quantity;
        sums.Weight += l.Weight;
        // The quantity uses the line's own number of decimals, held within 0 to 9: a QtyDecimal of
        // 12 counts as 9 and -1 as 0.
        const QString qty = W::CentreIn("*" + W::FixedTrim(l.Quantity, 10, qBound(0, l.QtyDecimal, 9)) + "*", 8);
        const QString price = W::LeftIn(W::FixedTrim(l.Price, 8, 2), 9);
        const QString total = W::RightIn(W::General(l.LineTotalIncl, 11), 11);
        w.Line(W::Cut(l.Description1, 40));
        w.Line(TSlipText() << xPrtBoldOn + xPrtReverseBoldOn << qty << xPrtNormal
                           << " x " + price + "       " + total);
        w.Rule('-');
    }
    return sums;
}

void printTotals(W& w, const TSlip1& s, const TSums& sums)
{
    const TSlip1Header& h = s.Header;
    const double rounded = h.RoundingUp > 0 ? h.TotalIncl + h.RoundingUp : h.TotalIncl - h.RoundingDown;
    w.Line("        SubTotal..........: " + W::Fixed(h.TotalExcl, 10, 2));
    w.Line("        V.A.T.............: " + W::Fixed(h.TotalVAT, 10, 2));
    // This line keeps the unrounded amount. TotalIncl 100.03 with RoundingDown 0.03 prints 100.03
    // here and 100.00 as the Rounded Total.
    w.Line("        T O T A L.........: " + W::Fixed(h.TotalIncl, 10, 2));
    if (h.RoundingDown > 0)
        w.Line("        Rounded Total.....: " + W::Fixed(rounded, 10, 2));
    if (h.Tendered > 0) {
        w.Line(QStringLiteral("Tendered Values :"));
        sp_PrintTenderLines(w, h, false);
        // Change is nested under the tendered values, so it appears only when Tendered is above
        // zero as well.
        if (h.TenderChange > 0)
            w.Line("Change Given.......: " + W::Fixed(h.TenderChange, 12, 2));
    }
    w.Blank();
    w.Line("Total Items  : " + W::Fixed(sums.Items, 8, 2));
    // Compared with zero rather than tested for above it, so a negative weight sum is printed too.
    if (sums.Weight != 0)
        w.Line("Total Weight : " + W::Fixed(sums.Weight, 8, 3));
    w.Blank();
    if (!sp_Blank(s.MessageText))
        w.Line(s.MessageText);
    sp_PrintLoyalty(w, s, true, QStringLiteral("Program"));
    sp_PrintRewards(w, s);
    sp_FeedAndCut(w, 5);
}

} // namespace

QByteArray sps3_Layout(const TSlip1& s)
{
    W w(k_width);
    // The drawer command goes in first, ahead of all the slip's text.
    if (sp_OpensDrawer(s))
        w.DrawerKick();
    printHeading(w, s);
    const TSums sums = printLines(w, s);
    printTotals(w, s, sums);
    return w.Bytes();
}

bool sps3_PrintSlip()
{
    TSlipReadOptions options;
    options.Unit = QStringLiteral("SysPrtSlip03");
    options.Prefix = QStringLiteral("sps3");
    // printLines never touches the serial numbers or kit rows, so both reads are turned off. A
    // layout change that prints either must turn its option back on.
    options.Serials = false;
    options.Kits = TSlipReadOptions::NoKits;
    return sp_PrintThroughReader(options, &sps3_Layout, QStringLiteral("sps3_PrintSlip"));
}
