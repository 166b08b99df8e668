/*
 * Holds the parts the till slips share: blocks that write into the writer they are given, and
 * helpers for texts, combos and sums. They work from the gathered TSlip1 and keep no state of
 * their own between calls, so a layout shapes its slip by the order in which it calls them.
 * sp_BuildCombos has to come before sp_PrintCombos, and sp_PrintBarcodeCutAndKick closes the slip.
 * sp_PrintThroughReader stands around all this: it reads the document, calls the layout and sends
 * the bytes.
 */
#include "SysPrtSlipParts.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysPrtCodes.h"
#include "SysSession.h"

#include <algorithm>

using namespace qor;
using W = TSlipWriter;

namespace {
const int k_width = 39;
}

bool sp_Blank(const QString& text) { return text.trimmed().isEmpty(); }

QString sp_TypeDesc(const QString& desc)
{
    QString d = desc;
    while (d.endsWith(QLatin1Char(' ')))
        d.chop(1);
    return d;
}

// A cash sale or a cash return. The code is compared as stored, so one with blanks around it does
// not match.
bool sp_IsCashType(const QString& txTp)
{
    return txTp == QLatin1String("POSCSH") || txTp == QLatin1String("POSCSR");
}

bool sp_OpensDrawer(const TSlip1& s) { return s.OpenDrawer && sp_IsCashType(s.Header.TxTp); }

// Groups the G rows into combos and their components. The first pass finds each combo and its
// quantity, the second works out totals, the third collects components; both lists are emptied
// first and stay empty without G rows.
void sp_BuildCombos(const TSlip1& s, QList<TSlipCombo>& combos, QList<TSlipComponent>& components)
{
    combos.clear();
    components.clear();
    bool any = false;
    for (const TSlip1Line& l : s.Lines) {
        if (l.PromotionType != QLatin1String("G"))
            continue;
        any = true;
        auto it = std::find_if(combos.begin(), combos.end(),
                               [&](const TSlipCombo& c) { return c.ComboNo == l.Text1; });
        if (it == combos.end()) {
            combos.append({l.Text1, l.Text2, l.SplitPriceExcl, l.SplitPriceIncl, 0, 0, 0});
            it = combos.end() - 1;
        }
        // The largest value is the combo count, not the sum: two component rows with SplitUnits 2
        // mean 2 combos, not 4.
        if (l.SplitUnits > it->Quantity)
            it->Quantity = l.SplitUnits;
    }
    if (!any)
        return;
    for (TSlipCombo& c : combos) {
        c.TotalExcl = c.Quantity * c.SellExcl;
        c.TotalIncl = c.Quantity * c.SellIncl;
    }
    for (const TSlip1Line& l : s.Lines) {
        if (l.PromotionType != QLatin1String("G"))
            continue;
        const QString item = l.LinkCode.trimmed().isEmpty() ? l.StockCode : l.LinkCode;
        // One item on several rows of a combo becomes one component: quantities 1 and 2 print as
        // 3. The key holds the combo too, so an item in two combos stays apart.
        auto it = std::find_if(components.begin(), components.end(), [&](const TSlipComponent& c) {
            return c.ComboNo == l.Text1 && c.ItemCode == item;
        });
        if (it == components.end()) {
            components.append({l.Text1, item, l.Description1, 0});
            it = components.end() - 1;
        }
        it->Quantity += l.Quantity;
    }
}

void sp_PrintCombos(W& w, const QList<TSlipCombo>& combos, const QList<TSlipComponent>& components)
{
    for (const TSlipCombo& c : combos) {
        w.Line(c.Description);
        w.Line("Combo: " + c.ComboNo.trimmed() + " " + W::Fixed(c.Quantity, 3, 0) + " x " + W::Fixed(c.SellIncl, 6, 2) +
               "  " + W::Fixed(c.TotalIncl, 8, 2));
        w.Rule('.');
        for (const TSlipComponent& p : components) {
            if (p.ComboNo != c.ComboNo)
                continue;
            w.Line(p.Description);
            w.Line("Code: " + p.ItemCode.trimmed() + "         x   " + W::Fixed(p.Quantity, 5, 0));
        }
        w.Rule('-');
    }
}

// Init clears earlier printer settings before the title mode. A document type outside the four
// codes prints no title text, and only a RePrintMark of 1 adds the reprint mark.
void sp_PrintTitle(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode).Ctl(prtc::ReverseOn);
    const QString mark = s.RePrintMark == 1 ? QStringLiteral("- Reprint") : QString();
    if (h.TxTp == QLatin1String("POSCSH") || h.TxTp == QLatin1String("POSASL"))
        w.Line(W::CentreIn("TAX INVOICE " + mark, 28));
    else if (h.TxTp == QLatin1String("POSCSR") || h.TxTp == QLatin1String("POSART"))
        w.Line(W::CentreIn(("*TAX CREDIT-NOTE* " + mark).trimmed(), 28));
    // The reset ends title mode and reverse print; it stands before the line spacing so that the
    // spacing stays in force.
    w.Ctl(prtc::Init).Ctl(prtc::LineSpacing8);
}

// Blank address and contact lines are left out, while the registration and VAT lines are printed
// in any case. The trading name needs SlipSource W and a name.
void sp_PrintCompanyBlock(W& w, const TSlip1& s, int nameWidth)
{
    w.Line(TSlipText() << xPrtBoldOn << W::Cut(s.SlipName, nameWidth) << xPrtNormal);
    if (s.SlipSource == QLatin1String("W") && !sp_Blank(s.SlipCOName))
        w.Line("t/a " + W::Cut(s.SlipCOName, k_width));
    for (const QString& a : {s.SlipAddress1, s.SlipAddress2, s.SlipAddress3, s.SlipAddress4})
        if (!sp_Blank(a))
            w.Line(W::Cut(a, k_width));
    if (!sp_Blank(s.SlipTel))
        w.Line("Tel  : " + s.SlipTel);
    if (!sp_Blank(s.SlipFax))
        w.Line("Fax  : " + s.SlipFax);
    if (!sp_Blank(s.SlipEMail))
        w.Line("EMail: " + s.SlipEMail);
    w.Line("Reg No.: " + s.CORegNo);
    w.Line("VAT No.: " + s.COVatNo);
    w.Rule('=');
}

void sp_PrintCustomerLine(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    const bool account = h.TxTp == QLatin1String("POSASL") || h.TxTp == QLatin1String("POSART");
    // An account document always names its customer; a cash one does so only when the account
    // differs from the default account, so an ordinary counter sale gets no line.
    if (account || (sp_IsCashType(h.TxTp) && h.Account.trimmed() != s.DefAccount.trimmed())) {
        w.Line(W::Cut(h.Account.trimmed() + "/" + h.Name.trimmed(), k_width));
        w.Rule('.');
    }
}

// The change is added back to the cash: 150 and 50 print as 200, the amount handed over. With
// wallets false that entry is 0 and so is not printed.
void sp_PrintTenderLines(W& w, const TSlip1Header& h, bool wallets)
{
    const std::pair<const char*, double> tenders[] = {
        {"Cash...............: ", h.Cash + h.TenderChange},
        {"Cheques............: ", h.Cheques},
        {"Credit Cards.......: ", h.CreditCards},
        {"Vouchers...........: ", h.Vouchers},
        {"Transfers..........: ", h.Transfers},
        {"Wallets............: ", wallets ? h.Wallets : 0.0},
        {"Tender1............: ", h.TenderAmount1},
        {"Tender2............: ", h.TenderAmount2},
        {"Tender3............: ", h.TenderAmount3},
        {"Tender4............: ", h.TenderAmount4},
    };
    for (const auto& [label, amount] : tenders)
        if (amount > 0)
            w.Line(QString::fromLatin1(label) + W::Fixed(amount, 12, 2));
}

QString sp_PointsFromTemplate(const QString& stored, int points, const QString& fallback)
{
    // The marker is found in the template as stored, so that blanks before
    // it cannot shift the pieces around it.
    const int p = stored.indexOf(QLatin1String("&&"));
    // Without a marker the stored text is not used at all. With one, "Earned && today" and 25
    // points give "Earned 25 today"; at most 50 characters follow the number.
    if (stored.trimmed().isEmpty() || p < 0)
        return fallback;
    return stored.left(p) + QString::number(points) + stored.mid(p + 2, 50);
}

// leadingRule draws a rule above the block, or a blank line when loyalty is off. A non-member is
// told of the points missed, a member of the balance; a non-member without points and a member
// with a zero balance get neither text.
void sp_PrintLoyalty(W& w, const TSlip1& s, bool leadingRule, const QString& programmeWord)
{
    const TSlip1Header& h = s.Header;
    if (s.Loyalty != QLatin1String("Y")) {
        if (leadingRule)
            w.Blank();
        return;
    }
    if (leadingRule)
        w.Rule('-');
    const bool member = s.MemberFlag == QLatin1String("Y");
    if (!member && h.LoyaltyPnts != 0) {
        w.Centre("By not being a " + s.VIPName.trimmed() + " Member", k_width);
        w.Blank();
        w.Line(s.PointsMessage);
        w.Blank();
        w.Line("JOIN THE " + s.VIPName.trimmed() + " " + programmeWord + " Now!");
        w.Rule('-');
    } else if (member && s.PointsBalance != 0) {
        w.Centre("* " + s.VIPName.trimmed() + " Member *", k_width);
        w.Line(s.PointsMessage);
        w.Line("You NOW HAVE: " + QString::number(s.PointsBalance) + " Points.");
        w.Line("Your LEVEL IS: " + s.MemberLevel);
        w.Rule('-');
    }
}

void sp_PrintRewards(W& w, const TSlip1& s)
{
    if (s.Rewards.trimmed() == QLatin1String("Y") &&
        s.Header.UField4.contains(QLatin1String("Lumora"), Qt::CaseInsensitive)) {
        w.Line(QStringLiteral("Lumora Rewards"));
        w.Blank();
        w.Line("Balance: " + s.RewardsBalance);
        w.Blank();
        w.Line(s.RewardsMessage1);
        w.Line(s.RewardsMessage2);
        w.Rule('-');
    }
}

// The paper is fed before the cut because the cutter sits beyond the print head; without the feed
// the last lines would stay inside the printer.
void sp_FeedAndCut(W& w, int feedLines)
{
    w.Ctl(prtc::Init);
    w.Blank(feedLines);
    w.Ctl(prtc::EscP1).Ctl(prtc::PartialCut);
}

// The whole slip is in memory before sending starts, so a failed read or layout prints nothing. A
// failure is shown once under the caller's unit and routine and gives false.
bool sp_PrintThroughReader(const TSlipReadOptions& options, QByteArray (*layout)(const TSlip1&),
                           const QString& routine)
{
    QByteArray bytes;
    try {
        bytes = layout(sps1_Read(qData->vQuery1, qData->vQuery2, options));
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), e.Message, options.Unit, routine);
        return false;
    } catch (const std::exception& e) {
        sg_ShowError(QStringLiteral("999999"), QString::fromLocal8Bit(e.what()), options.Unit, routine);
        return false;
    }
    QString reason;
    if (!sw_SendSlip(bytes, xDefaultPrinter, QStringLiteral("RawPrint"), &reason)) {
        sg_ShowError(QStringLiteral("999999"), sw_FailureText(xDefaultPrinter, reason), options.Unit, routine);
        return false;
    }
    return true;
}

void sp_PrintKitBreakdown(W& w, const TSlip1Line& l)
{
    if (l.Kit.isEmpty())
        return;
    // One row that asks for a price switches the whole kit to the priced form.
    bool prices = false;
    for (const TSlip1KitRow& k : l.Kit)
        prices = prices || k.KitPrintPrice == QLatin1String("Y");
    const QString dashes(24, QLatin1Char('-'));
    w.Line(W::CentreIn(dashes, k_width));
    w.Line(W::CentreIn(QStringLiteral("*> KIT ITEM BREAKDOWN <*"), k_width));
    w.Line(W::CentreIn(dashes, k_width));
    for (const TSlip1KitRow& k : l.Kit) {
        // Kit quantities are per kit: 3 in a kit sold twice print as 6.
        const double qty = k.KitQty * l.Quantity;
        const QString price = W::LeftIn(W::FixedTrim(k.KitPriceIncl, 10, 2), 9);
        if (prices) {
            w.Line(W::Cut(k.Description1, k_width));
            w.Line("         " + W::FixedTrim(qty, 6, 2) + " @ " + price);
        } else {
            w.Line(W::FixedTrim(qty, 6, 2) + " x " + W::Cut(k.Description1, 28));
        }
    }
}

void sp_PrintKitPromotionList(W& w, const TSlip1Line& l)
{
    if (l.Kit.isEmpty())
        return;
    w.Blank();
    w.Centre(QStringLiteral("**>> KIT PROMOTION ITEMS <<**"), k_width);
    for (const TSlip1KitRow& k : l.Kit)
        w.Line(W::FixedTrim(k.KitQty * l.Quantity, 6, 2) + " x " + W::Cut(k.Description1, 30));
}

// With the logo switched on but no picture found, one blank line is still fed; switched off,
// nothing is written.
void sp_PrintLogo(W& w, const TSlip1& s)
{
    if (s.PrintLogo != QLatin1String("Y"))
        return;
    if (s.LogoFound) {
        w.Picture(s.Logo, 440, 220, QStringLiteral("N"), 546);
        w.Blank();
    }
    w.Blank();
}

void sp_PrintDeliveryBlock(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    const bool account = h.TxTp == QLatin1String("POSASL") || h.TxTp == QLatin1String("POSART");
    if (!account && !(sp_IsCashType(h.TxTp) && h.Account.trimmed() != s.DefAccount.trimmed()))
        return;
    bool printed = false;
    for (const QString& a : {h.DeliveryAddress1, h.DeliveryAddress2, h.DeliveryAddress3, h.DeliveryAddress4})
        if (!sp_Blank(a)) {
            w.Line(W::Cut(a.trimmed(), k_width));
            printed = true;
        }
    if (printed)
        w.Rule('=');
}

// Type P shows the percentage, V the value per unit beside the quantity. The amount is the
// discount passed in, not worked out here; any other type or a discount of 0 prints nothing.
void sp_PrintDiscountLines(W& w, const QString& discountType, double qty, double discountValue, double lineDiscount)
{
    if (lineDiscount > 0 && discountType == QLatin1String("P"))
        w.Line("Discount Perc    " + W::FixedTrim(discountValue, 6, 2) + "%  " + W::FixedTrim(lineDiscount, 6, 2));
    if (lineDiscount > 0 && discountType == QLatin1String("V"))
        w.Line("Discount Value    " + W::FixedTrim(qty, 6, 2) + " x " + W::FixedTrim(discountValue, 6, 2) + "  " +
               W::FixedTrim(lineDiscount, 6, 2));
}

void sp_PrintCharityOrCents(W& w, const TSlip1& s, double up, double down)
{
    // Customer and company shares appear together when charity is on and there is rounding up.
    // With charity off, or no rounding up, only a rounding down is shown, so the two blocks never
    // both print.
    const bool charity = s.Charity == QLatin1String("Y") && up > 0;
    if (charity) {
        w.Blank();
        w.Line("Customer contribution to Charity.: " + W::Fixed(up, 2, 2));
        w.Line("Company  contribution to Charity.: " + W::Fixed(down, 2, 2));
    }
    if (down > 0 && (s.Charity != QLatin1String("Y") || up == 0)) {
        w.Blank();
        w.Line("   Cents Rounded Down.....: " + W::Fixed(down, 10, 2));
    }
}

void sp_PrintSaving(W& w, const TSlip1& s, double saving)
{
    w.Line("***  Today you have SAVED " + s.CCYSymbol + " " + W::General(saving, 8) + "  ***");
    w.Centre(QStringLiteral("on our GREAT In-Store DEALS"), k_width);
    w.Blank();
}

// The first ten characters are padded with zeros to ten, behind the fixed 61: 4711 becomes
// 610000004711, the 12 digits sp_PrintBarcodeCutAndKick needs.
QString sp_TillBarcodeText(const QString& docNo)
{
    return "61" + sg_PadLeft(docNo.trimmed().left(10), QLatin1Char('0'), 10);
}

void sp_PrintBarcodeCutAndKick(W& w, const TSlip1& s, bool barcode)
{
    w.Ctl(prtc::Init);
    if (barcode) {
        w.Ctl(prtc::BarcodeHeight80).Ctl(prtc::BarcodeWidth3).Ctl(prtc::AlignCentre);
        // A printer given anything but 12 digits prints garbage or nothing.
        const QString digits = sp_TillBarcodeText(s.Header.DocNo);
        // A reprint gets no barcode, nor does a number with letters in it. The printer works out
        // the thirteenth digit itself, and the zero byte marks the end of the data.
        if (s.RePrintMark == 0 && W::IsEan13Text(digits))
            w.Ctl(prtc::BarcodeEAN13 + digits.toLatin1() + QByteArray(1, '\0'));
        w.Ctl(prtc::AlignLeft);
    }
    w.Closing(5);
    if (sp_OpensDrawer(s)) {
        w.DrawerKick();
        w.Blank();
    }
}

void sp_PrintDocumentRefs(TSlipWriter& w, const TSlip1Header& h)
{
    if (!sp_Blank(h.Reference))
        w.Line("Our Reference : " + h.Reference.trimmed());
    if (!sp_Blank(h.VATNumber))
        w.Line("Cust.VAT.No.  : " + h.VATNumber.trimmed());
    if (h.BaseType == QLatin1String("DEBQOT"))
        w.Line("Ref.Quote     : " + h.BaseRef.trimmed());
    if (h.BaseType == QLatin1String("DEBSOR"))
        w.Line("Ref.Order     : " + h.BaseRef.trimmed());
    if (!sp_Blank(h.LicenseNo))
        w.Line("License No.   : " + h.LicenseNo.trimmed() + "  [" + h.LicenseExpDate + "]");
}

void sp_PrintAccountHeading(TSlipWriter& w, const TSlip1& s, bool reverseDate)
{
    const TSlip1Header& h = s.Header;
    w.Line("Account : " + h.Account);
    w.Line(TSlipWriter::Cut(h.Name, 40));
    if (reverseDate)
        w.Line(TSlipText() << "Date : " << xPrtReverseBoldOn << h.TranDate + " " + h.TranTime << xPrtNormal
                           << " [" + s.DayName.trimmed() + "]");
    else
        w.Line("Date : " + h.TranDate + " " + h.TranTime + " [" + s.DayName.trimmed() + "]");
    w.Line("Till : " + h.TillNo + "/" + sp_TypeDesc(s.CashierName));
    // NoRepLine Y keeps the rep out of the heading; SLIP12 then prints it on the lines.
    if (s.NoRepLine != QLatin1String("Y") && !sp_Blank(h.Salesrep))
        w.Line("Rep  : " + h.Salesrep + "/" + s.RepName.trimmed());
    w.Line(sp_TypeDesc(s.TxDesc) + " No.: " + h.DocNo);
    sp_PrintDocumentRefs(w, h);
    w.Rule('=');
    sp_PrintDeliveryBlock(w, s);
}

TSlipText sp_VariablePriceMarker(const TSlip1Line& l)
{
    TSlipText marker;
    if (l.Promotion == QLatin1String("Y") && l.PromotionType == QLatin1String("V") &&
        l.PromotionCode.startsWith(QLatin1String("VAR")))
        marker << xPrtBoldOn << " *V" << xPrtNormal;
    else
        marker << "  ";
    return marker;
}

// Each line's base amount is rounded to the cent before adding: 3 at 1.333 adds 4.00, not 3.999.
// The layouts compare the sum with the document total to find the saving.
void TSlipLineSums::Add(const TSlip1Line& l, double qty)
{
    Items += qty;
    Weight += l.Weight;
    SavingsBase += sg_RoundTo(2, l.BasePrice * qty);
}

void sp_PrintSubTotalDiscountVAT(TSlipWriter& w, const TSlip1Header& h)
{
    w.Line("        SubTotal..........: " + TSlipWriter::Fixed(h.TotalExcl, 10, 2));
    if (h.TotalLineDisc > 0)
        w.Line("        Total Discount....: " + TSlipWriter::Fixed(h.TotalLineDisc, 10, 2));
    w.Line("        V.A.T.............: " + TSlipWriter::Fixed(h.TotalVAT, 10, 2));
}
