/*
 * Turns a sales document already gathered in TSlip1 into the bytes of one till slip. The print
 * entry sets what the reader has to look up and passes the layout on as a function pointer, so
 * reading and sending stay outside the layout. The layout fills a single writer in paper order:
 * heading, lines, totals. The line pass has to come before the totals, because it returns the
 * quantity and weight sums they print. No state outlives a call.
 */
#include "SysPrtSlip02.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysPrtCodes.h"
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
    sp_PrintTitle(w, s);
    sp_PrintCompanyBlock(w, s, k_width);
    w.Line(TSlipText() << "Date : " << xPrtReverseBoldOn << h.TranDate + " " + h.TranTime << xPrtNormal
                       << " [" + s.DayName.trimmed() + "]");
    w.Line("Till : " + h.TillNo + "/" + sp_TypeDesc(s.CashierName));
    w.Line(sp_TypeDesc(s.TxDesc) + " No. :  " + h.DocNo);
    if (!sp_Blank(h.LicenseNo))
        w.Line("License No.   : " + h.LicenseNo.trimmed() + "  [" + h.LicenseExpDate + "]");
    w.Rule('=');
    sp_PrintCustomerLine(w, s);
}

// Running sums over the lines, carried from printLines to printTotals. The unnamed namespace keeps
// this type and the helpers private to the unit, so another slip layout can use the same names.
struct TSums {
    double Items = 0, Weight = 0;
};

TSums printLines(W& w, const TSlip1& s)
{
    TSums sums;
    for (const TSlip1Line& l : s.Lines) {
        sums.Items += l.Quantity;
        sums.Weight += l.Weight;
        const QString qty = W::CentreIn("*" + W::General(l.Quantity, 7) + "*", 7);
        // A rate written as 15 gives "[15%]", which already fills the five characters asked for.
        const QString vat = W::RightIn("[" + W::General(l.VATRate, 5) + "%]", 5);
        const QString price = W::LeftIn(W::FixedTrim(l.Price, 10, 2), 9);
        const QString total = W::RightIn(W::FixedTrim(l.LineTotalIncl, 11, 2), 11);
        w.Line(W::Cut(l.Description1, 40));
        w.Line("Item Code : " + l.StockCode.trimmed() + "       Units: " + l.PackSize.trimmed());
        w.Line(TSlipText() << xPrtBoldOn + xPrtReverseBoldOn << qty << xPrtNormal
                           << " x " + price + " " + vat + " " + total);
        // Both conditions are needed: a serial-tracked line with no serials read would otherwise
        // print the heading with nothing under it.
        if (l.SerialFlag.trimmed() == QLatin1String("Y") && !l.Serials.isEmpty()) {
            w.Line(QStringLiteral("Serial Number:"));
            for (const QString& serial : l.Serials)
                w.Line(serial);
        }
        w.Rule('-');
    }
    return sums;
}

void printLoyalty(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    if (s.Loyalty != QLatin1String("Y"))
        return;
    // A member never falls through to the non-member text. The test is on the balance, not on this
    // sale's points, so a member with 12 points earned and a balance of 0 gets no block.
    if (s.MemberFlag == QLatin1String("Y")) {
        if (s.VIPMemberPart != QLatin1String("Y") || s.PointsBalance == 0)
            return;
        w.Centre("* " + s.VIPName.trimmed() + " Member *", k_width);
        w.Line(sps2_MemberMessage(s));
        if (s.VIPShowBalance == QLatin1String("Y")) {
            w.Line("You NOW HAVE: " + QString::number(s.PointsBalance) + " Points.");
            w.Line("Your LEVEL IS: " + s.MemberLevel);
        }
        w.Rule('-');
        return;
    }
    if (s.VIPNonMemberPart != QLatin1String("Y") || h.LoyaltyPnts == 0)
        return;
    w.Centre("By not being a " + s.VIPName.trimmed() + " Member", k_width);
    w.Blank();
    // The empty last argument means no built-in wording is supplied here, unlike the member
    // message.
    w.Line(sp_PointsFromTemplate(s.VIPLost, h.LoyaltyPnts, QString()));
    w.Blank();
    w.Line("JOIN THE " + s.VIPName.trimmed() + " Programme Now!");
    w.Rule('-');
}

void printTotals(W& w, const TSlip1& s, const TSums& sums)
{
    const TSlip1Header& h = s.Header;
    const double rounded = h.RoundingUp > 0 ? h.TotalIncl + h.RoundingUp : h.TotalIncl - h.RoundingDown;
    const QByteArray on = xPrtBoldOn + xPrtReverseBoldOn;
    // With TotalIncl 100.03 and RoundingDown 0.03, rounded is 100.00 and both the T O T A L line
    // and the Rounded Total line show it. With RoundingDown 0 the total line shows TotalIncl and
    // the second line is left out.
    const double shown = h.RoundingDown > 0 ? rounded : h.TotalIncl;
    w.Line("        SubTotal..........: " + W::Fixed(h.TotalExcl, 10, 2));
    w.Line("        V.A.T.............: " + W::Fixed(h.TotalVAT, 10, 2));
    w.Line(TSlipText() << "        T O T A L.........: " << on << W::RightIn(W::FixedTrim(shown, 10, 2), 10)
                       << xPrtNormal);
    if (h.RoundingDown > 0)
        w.Line("        Rounded Total.....: " + W::RightIn(W::FixedTrim(rounded, 10, 2), 10));
    if (h.Tendered > 0) {
        w.Line(QStringLiteral("Tendered Values :"));
        sp_PrintTenderLines(w, h, false);
    }
    if (h.TenderChange > 0)
        w.Line(TSlipText() << xPrtBoldOn << "Change Given.......: " + W::Fixed(h.TenderChange, 12, 2) << xPrtNormal);
    w.Blank();
    w.Line(TSlipText() << "Total Items  : " << on << " " + W::CentreIn("*" + W::General(sums.Items, 8) + "*", 8) + " "
                       << xPrtNormal);
    if (sums.Weight != 0)
        w.Line("Total Weight : " + W::General(sums.Weight, 8));
    w.Blank();
    printLoyalty(w, s);
    sp_PrintRewards(w, s);
    if (!sp_Blank(s.MessageText))
        w.Line(s.MessageText);
    // The cut ends the slip, so new content has to be written above this call.
    sp_FeedAndCut(w, 5);
}

} // namespace

// Builds the default wording from the points rule, then hands it over together with the template.
// Under "P", 12 points and the symbol "R" give "You Earned: R 12 on this Sale"; under "L" they
// give "You Earned: 12 points on this Sale".
QString sps2_MemberMessage(const TSlip1& s)
{
    const QString pts = QString::number(s.Header.LoyaltyPnts);
    QString message;
    if (s.VIPPointsRule == QLatin1String("P"))
        message = "You Earned: " + s.CCYSymbol + " " + pts + " on this Sale";
    else if (s.VIPPointsRule == QLatin1String("L"))
        message = "You Earned: " + pts + " points on this Sale";
    return sp_PointsFromTemplate(s.VIPEarned, s.Header.LoyaltyPnts, message);
}

QByteArray sps2_Layout(const TSlip1& s)
{
    W w(k_width);
    if (sp_OpensDrawer(s))
        w.DrawerKick();
    printHeading(w, s);
    const TSums sums = printLines(w, s);
    printTotals(w, s, sums);
    return w.Bytes();
}

bool sps2_PrintSlip()
{
    TSlipReadOptions options;
    options.Unit = QStringLiteral("SysPrtSlip02");
    options.Prefix = QStringLiteral("sps2");
    // The layout prints no kit rows, so none are read. Serials keeps its default of true because
    // printLines lists them.
    options.Kits = TSlipReadOptions::NoKits;
    return sp_PrintThroughReader(options, &sps2_Layout, QStringLiteral("sps2_PrintSlip"));
}
