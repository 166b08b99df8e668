/*
 * Lays out the till receipt that splits the cash tendered by currency and can show a fiscal block.
 * The entry asks the common reader for payment rows as well, and the layout then works from TSlip1
 * alone. Combos are grouped first; heading, lines and totals follow in one writer, with the line
 * sums handed on to the totals. sps20_ReadCurrencyTenders turns the CY payment rows into amounts
 * per currency, while printTotals itself picks the signature and BPN from the RV rows.
 */
#include "SysPrtSlip20.h"

#include "SysFuncGlobal.h"
#include "SysPrtSlipParts.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

using namespace qor;

namespace {

const int k_width = 39;
using W = TSlipWriter;

bool on(const QString& value) { return value == QLatin1String("Y"); }
// The two sale codes; the credit-note codes POSCSR and POSART give false, so printLoyalty shows no
// earned points on a return.
bool saleType(const QString& txTp)
{
    const QString t = txTp.trimmed();
    return t == QLatin1String("POSCSH") || t == QLatin1String("POSASL");
}

QString voucherLabel(const QString& currency)
{
    return sg_PadRight(currency + " Change Voucher", QLatin1Char('.'), 20);
}

// The dots run to 22 and the colon makes 23, the length of the other tender labels in printTotals,
// so the amounts stay in one column.
QString currencyLabel(const QString& code, const QString& name)
{
    return sg_PadRight("[" + code + "] " + name, QLatin1Char('.'), 22) + ":";
}

void printHeading(W& w, const TSlip1& s)
{
    sp_PrintTitle(w, s);
    sp_PrintCompanyBlock(w, s, k_width);
    sp_PrintAccountHeading(w, s, true);
}

TSlipLineSums printLines(W& w, const TSlip1& s, const QList<TSlipCombo>& combos, const QList<TSlipComponent>& components)
{
    TSlipLineSums sums;
    if (!combos.isEmpty())
        sp_PrintCombos(w, combos, components);
    for (const TSlip1Line& l : s.Lines) {
        if (l.PromotionType == QLatin1String("G"))
            continue;
        sums.Add(l, l.Quantity);
        const QString qty = W::CentreIn("*" + W::General(l.Quantity, 7) + "*", 8);
        const QString vat = W::RightIn("[" + W::General(l.VATRate, 5) + "%]", 5);
        const QString price = W::LeftIn(W::FixedTrim(l.PriceIncl, 10, 2), 9);
        const QString total = W::RightIn(W::FixedTrim(l.LineTotalIncl, 11, 2), 11);
        const TSlipText marker = sp_VariablePriceMarker(l);
        const bool kit = l.StockType == QLatin1String("K");

        w.Line(W::Cut(l.Description1, 40));
        // A free line shows no price, even when it is a kit, though its quantity and base price
        // are in the sums by now.
        if (l.FreeLineInd == QLatin1String("Y"))
            w.Line("** PROMOTION FREE STOCK : " + W::FixedTrim(l.Quantity, 6, 3));
        else if (!kit)
            w.Line(TSlipText() << xPrtBoldOn + xPrtReverseBoldOn << qty << xPrtNormal
                               << " x " + price + " " + vat + " " + total << marker.Bytes());
        else
            w.Line(TSlipText() << "      " + W::FixedTrim(l.Quantity, 6, 3) + " x " + W::FixedTrim(l.PriceIncl, 12, 2) +
                                      "        " + W::Fixed(l.LineTotalIncl, 10, 2)
                               << marker.Bytes());
        sp_PrintDiscountLines(w, l.DiscountType, l.Quantity, l.DiscountValue, l.LineDiscount);
        if (l.StockType == QLatin1String("E"))
            w.Right(QStringLiteral("** RETURNED EMPTY ITEM **"), k_width);
        if (on(l.SizeItem))
            w.Line("Size: " + l.SizeCode);
        if (kit && l.KitPrint != QLatin1String("N"))
            sp_PrintKitPromotionList(w, l);
        w.Rule('-');
    }
    return sums;
}

void printLoyalty(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    // A member is dealt with completely in this branch. With the member part switched off nothing
    // is printed, and the non-member text below is not reached.
    if (s.MemberFlag == QLatin1String("Y")) {
        if (!on(s.VIPMemberPart))
            return;
        const QString pts = W::General(h.LoyaltyPnts, 15);
        QString message = saleType(h.TxTp) ? "You Earned: " + pts + " points on this Sale" : QString();
        // A stored text with the && marker replaces the built-in message: "Earned && today" and 25
        // points give "Earned 25 today". The text after the marker is cut at 50 characters.
        const int p = s.VIPEarned.indexOf(QLatin1String("&&"));
        if (!s.VIPEarned.trimmed().isEmpty() && p >= 0)
            message = s.VIPEarned.left(p) + pts + s.VIPEarned.mid(p + 2, 50);
        // The message is printed only for a sale by a member whose balance is not zero; on other
        // documents it is built and dropped.
        if (s.PointsBalance != 0 && saleType(h.TxTp)) {
            w.Centre("* " + s.VIPName.trimmed() + " Member *", k_width);
            w.Line(message);
            if (on(s.VIPShowBalance)) {
                w.Line("You NOW HAVE: " + W::General(s.PointsBalance, 15) + " Points.");
                w.Line("Your LEVEL IS: " + s.MemberLevel);
                w.Rule('-');
            }
        }
        return;
    }
    if (on(s.VIPNonMemberPart)) {
        w.Line(s.VIPLost);
        w.Rule('-');
    }
}

void printTotals(W& w, const TSlip1& s, const TSlipLineSums& sums, int comboCount)
{
    const TSlip1Header& h = s.Header;
    const TSlip20Tenders t = sps20_ReadCurrencyTenders(s);
    QString signature, bpn;
    // Both texts stay empty without an RV row; with several, the last one counts.
    for (const TSlipPayment& p : s.Payments)
        if (p.PayCode == QLatin1String("RV")) {
            signature = p.Signature;
            bpn = p.BPNumber;
        }
    const double rounded = h.RoundingUp > 0 ? h.TotalIncl + h.RoundingUp : h.TotalIncl - h.RoundingDown;
    // Judged to the cent: a saving of a few binary crumbs is no saving.
    const double saving = sg_RoundTo(2, sums.SavingsBase - h.TotalIncl);
    const double shown = h.RoundingDown > 0 ? rounded : h.TotalIncl;
    const QByteArray em = xPrtBoldOn + xPrtReverseBoldOn;

    sp_PrintSubTotalDiscountVAT(w, h);
    w.Line(TSlipText() << "        T O T A L.........: " << em << W::RightIn(W::FixedTrim(shown, 10, 2), 10)
                       << xPrtNormal);
    if (h.RoundingDown > 0) {
        w.Line("        Rounded Total.....: " + W::RightIn(W::FixedTrim(rounded, 10, 2), 10));
        w.Blank();
        w.Line("   Cents Rounded Down.....: " + W::Fixed(h.RoundingDown, 10, 2));
    }
    if (h.Tendered > 0) {
        w.Blank();
        w.Line(QStringLiteral("Tendered Values :"));
        // Cash plus change is the cash handed over; when it is zero the currency lines are left
        // out whatever the CY rows hold.
        if (h.Cash + h.TenderChange > 0) {
            if (t.Home > 0)
                w.Line(currencyLabel(s.CCYSymbol, s.CCYName) + W::Fixed(t.Home, 12, 2));
            for (int n = 0; n < 5; ++n)
                if (!sp_Blank(s.ForeignCCY[n]) && t.Foreign[n] > 0)
                    w.Line(currencyLabel(s.ForeignCCY[n].trimmed(), s.ForeignCCYName[n]) +
                           W::Fixed(t.Foreign[n], 12, 2));
        }
        // Cash has no entry here because the currency lines above deal with it; a tender of zero
        // gets no line.
        const std::pair<const char*, double> others[] = {
            {"Cheques..............: ", h.Cheques},       {"Credit Cards.........: ", h.CreditCards},
            {"Vouchers.............: ", h.Vouchers},      {"Transfers............: ", h.Transfers},
            {"Tender1..............: ", h.TenderAmount1}, {"Tender2..............: ", h.TenderAmount2},
            {"Tender3..............: ", h.TenderAmount3}, {"Tender4..............: ", h.TenderAmount4},
        };
        for (const auto& [label, amount] : others)
            if (amount > 0)
                w.Line(QString::fromLatin1(label) + W::Fixed(amount, 12, 2));
    }
    // Change in a foreign currency takes the place of the home change line and prints with
    // VoucherLabel, so only one of the two appears.
    if (h.TenderChange > 0) {
        if (t.Change > 0)
            w.Line(TSlipText() << xPrtBoldOn << t.VoucherLabel + W::Fixed(t.Change, 12, 2) << xPrtNormal);
        else
            w.Line(TSlipText() << xPrtBoldOn << "Change Given.......: " + W::Fixed(h.TenderChange, 12, 2)
                               << xPrtNormal);
    }
    w.Blank();
    w.Line(TSlipText() << "Total Items  : " << em << " " + W::CentreIn("*" + W::General(sums.Items, 8) + "*", 8) + " "
                       << xPrtNormal);
    if (sums.Weight != 0)
        w.Line("Total Weight : " + W::General(sums.Weight, 8));
    if (comboCount > 0)
        w.Line("Combo Packs  : " + QString::number(comboCount));
    w.Rule('-');
    if (on(s.RevmaxActive)) {
        w.Line(QStringLiteral("Revmax Information"));
        w.Rule('-');
        w.Line("Signature : " + signature);
        w.Line("BPN : " + bpn);
        w.Rule('-');
        w.Blank();
    }
    if (saving > 0)
        sp_PrintSaving(w, s, saving);
    if (on(s.Loyalty))
        printLoyalty(w, s);
    if (!sp_Blank(s.MessageText)) {
        w.Line(s.MessageText);
        w.Blank();
    }
    sp_PrintBarcodeCutAndKick(w, s, on(s.PrintBarcode));
}

} // namespace

// Matches the CY rows by trimmed currency code against the home currency and the five foreign
// slots. A home row of 100 and a USD row of 20 with change 5, USD in the second slot, give Home
// 100, Foreign[1] 20 and Change 5.
TSlip20Tenders sps20_ReadCurrencyTenders(const TSlip1& s)
{
    TSlip20Tenders t;
    const QString home = s.CCYCode.trimmed();
    for (const TSlipPayment& p : s.Payments) {
        if (p.PayCode != QLatin1String("CY"))
            continue;
        const QString code = p.CCYCode.trimmed();
        // An empty code would equal every unused foreign slot, and an unset home code, and put its
        // amount there.
        if (code.isEmpty())
            continue;
        // The payment rows carry currency codes: the home row is the one
        // with the home currency's code (its label shows the symbol).
        if (code == home) {
            t.Home = p.CCYAmount;
            if (p.VoucherType == QLatin1String("D"))
                t.VoucherLabel = voucherLabel(s.CCYSymbol);
        }
        for (int n = 0; n < 5; ++n) {
            if (code != s.ForeignCCY[n].trimmed())
                continue;
            t.Foreign[n] = p.CCYAmount;
            // A row without change leaves the figure of an earlier row standing.
            if (p.CCYChange > 0)
                t.Change = p.CCYChange;
            if (p.VoucherType == QLatin1String("D"))
                t.VoucherLabel = voucherLabel(code);
        }
    }
    return t;
}

QByteArray sps20_Layout(const TSlip1& s)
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

bool sps20_PrintSlip()
{
    TSlipReadOptions options;
    options.Unit = QStringLiteral("SysPrtSlip20");
    options.Prefix = QStringLiteral("sps20");
    options.Serials = false;
    options.Kits = TSlipReadOptions::KitsUnlessKitPrintN;
    options.KitRoutine = QStringLiteral("sps20_PrintKits");
    // Both sps20_ReadCurrencyTenders and printTotals walk s.Payments, so the layout needs the
    // payment rows read.
    options.Payments = true;
    return sp_PrintThroughReader(options, &sps20_Layout, QStringLiteral("sps20_PrintSlip"));
}
