/*
 * Lays out a slip that ends with a balance block for account sales and returns. sps8_PrintSlip
 * gives the reader a step that fetches the account's balance into the slip; sps8_Layout then
 * writes heading, lines and totals, and printTotals has sps8_Balance work out the figures from
 * that balance. The layout itself does not fetch the balance, so AccountBalance must be filled
 * before it runs.
 */
#include "SysPrtSlip08.h"

#include "SysDeb.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysPrtCodes.h"
#include "SysPrtSlipParts.h"
#include "SysPrtSlipShortParts.h"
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
    ssp_PrintTileCompanyBlock(w, s, true, true);
    ssp_PrintTileDocumentBlock(w, s, true, false);
    if (ssp_CustomerBlockApplies(s)) {
        // Trimmed as a whole, so blanks between the account and the slash are kept.
        w.Line(W::Cut((h.Account + "/" + h.Name.trimmed()).trimmed(), k_width));
        for (const QString& a : {h.Address1, h.Address2, h.Address3, h.Address4})
            if (!sp_Blank(a))
                w.Line(W::Cut(a.trimmed(), k_width));
        if (!sp_Blank(h.VATNumber))
            w.Line("Customer VAT No.: " + h.VATNumber);
        ssp_PrintLicenceLine(w, h);
        w.Rule('=');
    }
}

// Sums of the item loop, handed by value to printTotals; there is no box count on this slip.
struct TSums {
    double Quantity = 0, Weight = 0;
};

TSums printLines(W& w, const TSlip1& s)
{
    TSums sums;
    for (const TSlip1Line& l : s.Lines) {
        sums.Quantity += l.Quantity;
        sums.Weight += l.Weight;
        w.Line(l.Description1);
        w.Line("Item Code : " + l.StockCode.trimmed());
        // The row holds the VAT rate, quantity, price, discount value and inclusive total. The
        // discount is printed even when it is zero, so the row has the same parts on each line.
        w.Line(W::General(l.VATRate, 2).trimmed() + "%  " + W::FixedTrim(l.Quantity, 6, 2) + " x " +
               W::FixedTrim(l.Price, 12, 2) + "  " + W::General(l.DiscountValue, 2).trimmed() + "       " +
               W::FixedTrim(l.LineTotalIncl, 10, 2));
        if (!sp_Blank(l.Barcode))
            w.Line("BARCODE: " + l.Barcode.trimmed());
        w.Rule('-');
    }
    return sums;
}

void printTotals(W& w, const TSlip1& s, const TSums& sums)
{
    const TSlip1Header& h = s.Header;
    w.Line("        SubTotal..........: " + W::Fixed(h.TotalExcl, 10, 2));
    w.Line("        V.A.T.............: " + W::Fixed(h.TotalVAT, 10, 2));
    w.Line("        T O T A L.........: " + W::Fixed(h.TotalIncl, 10, 2));
    // Leaves room above the line for signing.
    w.Blank(2);
    w.Line(QStringLiteral("Cust Signiture________________________"));
    w.Blank();
    ssp_PrintTileRoundingAndTenders(w, s, QStringLiteral("contribution"), false);
    w.Blank();
    w.Line("Total Items  : " + W::Fixed(sums.Quantity, 8, 2));
    w.Line("Total Weight : " + W::Fixed(sums.Weight, 8, 3));
    w.Blank();
    // POSASL is the account sale and POSART the account return; other documents get no balance
    // block, and their AccountBalance is not looked at here.
    const bool sale = h.TxTp == QLatin1String("POSASL");
    if (sale || h.TxTp == QLatin1String("POSART")) {
        // Works on the header's TotalIncl, not on a rounded total, so the three balance rows agree
        // with the T O T A L row.
        const TSlip8Balance b = sps8_Balance(h.TxTp, s.AccountBalance, h.TotalIncl);
        w.Line("         Previous Balance : " + W::Fixed(b.Previous, 10, 2));
        w.Line((sale ? "         Current Purchase : " : "         Current Credit   : ") + W::Fixed(h.TotalIncl, 10, 2));
        w.Line("         New Balance      : " + W::Fixed(b.New, 10, 2));
        w.Line("         Installment      : " + W::Fixed(b.Instalment, 10, 2));
    }
    if (!sp_Blank(s.MessageText)) {
        w.Line(s.MessageText);
        w.Blank();
    }
}

} // namespace

// Example for a sale of 600.00 with a current balance of 1000.00: previous 400.00, new 1000.00,
// instalment 100.00. For a return of 200.00 with a current balance of 300.00: previous 500.00, new
// 300.00.
TSlip8Balance sps8_Balance(const QString& txTp, double currentBalance, double totalIncl)
{
    TSlip8Balance b;
    if (txTp == QLatin1String("POSASL")) {
        b.Previous = currentBalance - totalIncl;
        b.New = b.Previous + totalIncl;
        // 100.00 / 6 = 16.666... becomes 16.67. A return does not set it, so its instalment prints
        // as zero.
        b.Instalment = sg_RoundTo(2, totalIncl / 6);
    } else if (txTp == QLatin1String("POSART")) {
        b.Previous = currentBalance + totalIncl;
        b.New = b.Previous - totalIncl;
    }
    // Any other document type comes back with all three values at zero.
    return b;
}

QByteArray sps8_Layout(const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    W w(k_width);
    printHeading(w, s);
    const TSums sums = printLines(w, s);
    printTotals(w, s, sums);
    ssp_PrintBarcodeWithoutText(w, s, ssp_TillDocBarcodeText(h.TillNo, h.DocNo),
                                s.PrintBarcode == QLatin1String("Y"));
    // The slip is closed before the card confirmation is written, which gives that its own piece
    // of paper; the drawer kick follows both.
    w.Closing(7);
    if (h.CreditCards > 0)
        ssp_PrintCardConfirmation(w, s, W::General(h.CreditCards, 15).trimmed());
    if (sp_OpensDrawer(s))
        w.DrawerKick();
    w.Blank();
    return w.Bytes();
}

bool sps8_PrintSlip()
{
    TSlipReadOptions options;
    options.Unit = QStringLiteral("SysPrtSlip08");
    options.Prefix = QStringLiteral("sps8");
    options.Serials = false;
    options.Kits = TSlipReadOptions::NoKits;
    // Runs on the gathered slip before the layout. Only the two account types look up a balance;
    // the test must cover the same types as the one in printTotals, or the block would start from
    // a balance that was never fetched.
    const auto balance = [](TSlip1& s) {
        const QString& t = s.Header.TxTp;
        if (t == QLatin1String("POSASL") || t == QLatin1String("POSART"))
            s.AccountBalance = deb_GetDEBBalance(s.Header.Account, xAP);
    };
    return ssp_PrintThroughReader(options, balance, &sps8_Layout, QStringLiteral("sps8_PrintSlip"));
}
