/*
 * Lays out a slip that stresses quantities and the total in bold reverse print and gives the
 * delivery address. sps9_PrintSlip sets the read options, and the reader calls sps9_Layout, which
 * writes heading, lines and totals into one TSlipWriter, then the barcode, the closing and the
 * drawer kick. The line loop returns the quantity and weight for the totals. One setting, read
 * through repPerLine, steers both the document block and the item lines.
 */
#include "SysPrtSlip09.h"

#include "SysFuncGlobal.h"
#include "SysPrtCodes.h"
#include "SysPrtSlipParts.h"
#include "SysPrtSlipShortParts.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

using namespace qor;

namespace {

const int k_width = 39;
using W = TSlipWriter;

// "Y" means that the representative is printed under each item, whatever the name NoRepLine
// suggests.
bool repPerLine(const TSlip1& s) { return s.NoRepLine == QLatin1String("Y"); }

void printHeading(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    w.Blank();
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode);
    const QString mark = s.RePrintMark == 1 ? QStringLiteral("- Reprint") : QString();
    const QByteArray on = xPrtBoldOn + xPrtReverseBoldOn;
    // Sales and returns each have their title; any other document type prints none. The longest,
    // "*TAX CREDIT-NOTE* - Reprint", has 27 characters and just fits the 28 columns.
    if (h.TxTp == QLatin1String("POSCSH") || h.TxTp == QLatin1String("POSASL"))
        w.Line(TSlipText() << on << W::CentreIn("TAX INVOICE " + mark, 28) << xPrtNormal);
    else if (h.TxTp == QLatin1String("POSCSR") || h.TxTp == QLatin1String("POSART"))
        w.Line(TSlipText() << on << W::CentreIn(("*TAX CREDIT-NOTE* " + mark).trimmed(), 28) << xPrtNormal);
    // Leaves title mode before the company block, which is laid out for normal characters.
    w.Ctl(prtc::Init).Ctl(prtc::LineSpacing8);

    ssp_PrintTileCompanyBlock(w, s, false, true);
    // Gets the opposite of repPerLine, so the block and the item rows must keep following the same
    // setting.
    ssp_PrintTileDocumentBlock(w, s, !repPerLine(s), true);
    if (ssp_CustomerBlockApplies(s)) {
        w.Line(W::Cut(h.Account.trimmed() + "/" + h.Name.trimmed(), k_width));
        if (!sp_Blank(h.CellPhone))
            w.Line(W::Cut(h.CellPhone.trimmed(), k_width));
        // The delivery address is used here, not Address1 to Address4; empty parts are left out,
        // so no blank rows appear.
        for (const QString& a : {h.DeliveryAddress1, h.DeliveryAddress2, h.DeliveryAddress3, h.DeliveryAddress4})
            if (!sp_Blank(a))
                w.Line(W::Cut(a.trimmed(), k_width));
        if (!sp_Blank(h.VATNumber))
            w.Line("Customer VAT No.: " + h.VATNumber);
        ssp_PrintLicenceLine(w, h);
        w.Rule('=');
    }
}

struct TSums {
    double Quantity = 0, Weight = 0;
};

TSums printLines(W& w, const TSlip1& s)
{
    TSums sums;
    // Both codes stay in force until xPrtNormal, so each use below has to end with it or the
    // following text would be highlighted too.
    const QByteArray on = xPrtBoldOn + xPrtReverseBoldOn;
    for (const TSlip1Line& l : s.Lines) {
        sums.Quantity += l.Quantity;
        sums.Weight += l.Weight;
        w.Line(l.Description1);
        w.Line("Item Code : " + l.StockCode.trimmed() + "       Units: " + l.PackSize.trimmed());
        // A quantity of 3 becomes "*3*", centred in 8 columns. Price and total are both exclusive
        // of VAT, with the rate between them.
        w.Line(TSlipText() << on << W::CentreIn("*" + W::General(l.Quantity, 7) + "*", 8) << xPrtNormal
                           << " x " + W::FixedTrim(l.PriceExcl, 12, 2) + QString(8, QLatin1Char(' ')) +
                                  W::General(l.VATRate, 2).trimmed() + "%  " + W::Fixed(l.LineTotalExcl, 10, 2));
        // Goods without boxes get no row.
        if (l.NoOfBox > 0)
            w.Line(TSlipText() << "Box Qty : " << on << "*" + QString::number(l.NoOfBox) + "*" << xPrtNormal);
        sp_PrintDiscountLines(w, l.DiscountType, l.Quantity, l.DiscountValue, l.LineDiscount);
        if (!sp_Blank(l.Barcode))
            w.Line("BARCODE: " + l.Barcode.trimmed());
        // The name comes from the line itself, which is why sps9_PrintSlip sets LineReps.
        if (repPerLine(s))
            w.Line("Rep  : " + l.Salesrep + "/" + l.RepName.trimmed());
        w.Rule('-');
    }
    return sums;
}

void printTotals(W& w, const TSlip1& s, const TSums& sums)
{
    const TSlip1Header& h = s.Header;
    const QByteArray on = xPrtBoldOn + xPrtReverseBoldOn;
    w.Line("        SubTotal..........: " + W::Fixed(h.TotalExcl, 10, 2));
    w.Line("        Total Discount....: " + W::Fixed(h.TotalLineDisc, 10, 2));
    w.Line("        V.A.T.............: " + W::Fixed(h.TotalVAT, 10, 2));
    w.Line(TSlipText() << "        T O T A L.........: " << on << W::Fixed(h.TotalIncl, 10, 2) << xPrtNormal);
    ssp_PrintTileRoundingAndTenders(w, s, QStringLiteral("contribution"), true);
    w.Blank();
    w.Line(TSlipText() << "Total Items  : " << on
                       << " " + W::CentreIn("*" + W::General(sums.Quantity, 8) + "*", 8) + " " << xPrtNormal);
    // A weight of zero or less is left out.
    if (sums.Weight > 0)
        w.Line("Total Weight : " + W::Fixed(sums.Weight, 8, 3));
    w.Rule('-');
    // Date and time of printing come with the slip; the layout does not read the clock.
    w.Line("Printed : " + s.PrintDate.trimmed() + " : " + s.PrintTime.trimmed());
    w.Rule('-');
    if (!sp_Blank(s.MessageText)) {
        w.Line(s.MessageText);
        w.Blank();
    }
}

} // namespace

QString sps9_BarcodeText(const QString& docNo)
{
    // Gives 12 characters: "12345" becomes "600000012345". A longer number is cut to its first 10
    // characters, so "1234567890" becomes "601234567890" and at least one zero follows the 6.
    return "6" + sg_PadLeft(docNo.trimmed().left(10), QLatin1Char('0'), 11);
}

QByteArray sps9_Layout(const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    W w(k_width);
    printHeading(w, s);
    const TSums sums = printLines(w, s);
    printTotals(w, s, sums);
    // The flag is true only for a slip that is not marked as a re-print.
    w.BarcodeBlock(sps9_BarcodeText(h.DocNo), s.RePrintMark == 0);
    w.Closing(7);
    // The kick comes after the closing; no card confirmation is written between them on this slip.
    if (sp_OpensDrawer(s))
        w.DrawerKick();
    w.Blank();
    return w.Bytes();
}

bool sps9_PrintSlip()
{
    TSlipReadOptions options;
    options.Unit = QStringLiteral("SysPrtSlip09");
    options.Prefix = QStringLiteral("sps9");
    options.Serials = false;
    options.Kits = TSlipReadOptions::NoKits;
    // Needed for the representative's row under each item; serial numbers and kits are not printed
    // and so are not asked for.
    options.LineReps = true;
    return sp_PrintThroughReader(options, &sps9_Layout, QStringLiteral("sps9_PrintSlip"));
}
