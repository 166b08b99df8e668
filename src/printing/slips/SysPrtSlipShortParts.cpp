/*
 * Appends the blocks that short till slips share to the writer the caller passes in, so the order
 * of the calls is the order on the paper. The blocks work from a TSlip1 that is already filled,
 * and the caller's flags choose the optional rows and printer codes. ssp_PrintThroughReader runs a
 * whole slip: it fills the TSlip1, lets the layout turn it into bytes, and only then sends them as
 * one job.
 */
#include "SysPrtSlipShortParts.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysPrtCodes.h"
#include "SysPrtSlipParts.h"
#include "SysSession.h"

using namespace qor;

namespace {
const int k_width = 39;
using W = TSlipWriter;
} // namespace

bool ssp_CustomerBlockApplies(const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    const bool account = h.TxTp == QLatin1String("POSASL") || h.TxTp == QLatin1String("POSART");
    // Both accounts are trimmed so that padding does not make them differ. A POSCSH sale on "C100
    // " with default account "C100" gives false; on "D200" it gives true.
    return account || (sp_IsCashType(h.TxTp) && h.Account.trimmed() != s.DefAccount.trimmed());
}

namespace {
void printReferenceLines(W& w, const TSlip1Header& h)
{
    if (!sp_Blank(h.Reference))
        w.Line("Our Reference : " + h.Reference.trimmed());
    // BaseType holds one value, so a slip shows a quote or an order, not both, and other base
    // types show neither.
    if (!sp_Blank(h.BaseType) && h.BaseType == QLatin1String("DEBQOT"))
        w.Line("Ref.Quote     : " + h.BaseRef.trimmed());
    if (!sp_Blank(h.BaseType) && h.BaseType == QLatin1String("DEBSOR"))
        w.Line("Ref.Order     : " + h.BaseRef.trimmed());
}
} // namespace

void ssp_PrintPassDocumentBlock(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    w.Line("Account : " + h.Account);
    w.Line("Date : " + h.TranDate + " " + h.TranTime + " [" + s.DayName.trimmed() + "]");
    w.Line("Till : [" + h.TillNo + "] - " + sp_TypeDesc(s.CashierName));
    w.Line(sp_TypeDesc(s.TxDesc) + " No. :  " + h.DocNo);
    printReferenceLines(w, h);
    w.Rule('=');
}

void ssp_PrintPassTotals(W& w, const TSlip1& s, int quantityDecimals)
{
    const TSlip1Header& h = s.Header;
    double quantity = 0;
    // Adds up quantities, not rows: lines of 2 and 3 print as 5 under Total Line Items.
    for (const TSlip1Line& l : s.Lines)
        quantity += l.Quantity;
    w.Line("        SubTotal..........: " + W::Fixed(h.TotalExcl, 10, 2));
    w.Line("        V.A.T.............: " + W::Fixed(h.TotalVAT, 10, 2));
    w.Line("        T O T A L.........: " + W::Fixed(h.TotalIncl, 10, 2));
    w.Blank();
    w.Line("Total Line Items  : " + W::FixedTrim(quantity, 8, quantityDecimals));
    w.Blank();
    // Only the heading depends on Tendered; the tender lines below test their own amounts.
    // Underline goes off before them, so it marks the heading alone.
    if (h.Tendered > 0) {
        w.Ctl(prtc::UnderlineOn);
        w.Line(QStringLiteral("Tendered Values :"));
        w.Ctl(prtc::UnderlineOff);
        w.Blank();
    }
    sp_PrintTenderLines(w, h, false);
    if (h.TenderChange > 0)
        w.Line("Change Given.......: " + W::Fixed(h.TenderChange, 12, 2));
    w.Blank();
}

void ssp_PrintLicenceLine(W& w, const TSlip1Header& h)
{
    if (!sp_Blank(h.LicenseNo))
        w.Line("License No.   : " + h.LicenseNo.trimmed() + "  [" + h.LicenseExpDate + "]");
}

void ssp_PrintTileCompanyBlock(W& w, const TSlip1& s, bool escCodes, bool licence)
{
    if (escCodes)
        w.Ctl(prtc::BoldOn);
    w.Line(TSlipText() << xPrtBoldOn << W::Cut(s.SlipName, k_width) << xPrtNormal);
    if (s.SlipSource == QLatin1String("W") && !sp_Blank(s.SlipCOName))
        w.Line("t/a " + W::Cut(s.SlipCOName, k_width));
    // The reset ends the bold mode sent above, so it has to come after both name lines and before
    // the addresses.
    if (escCodes)
        w.Ctl(prtc::Init);
    for (const QString& a : {s.SlipAddress1, s.SlipAddress2, s.SlipAddress3, s.SlipAddress4})
        if (!sp_Blank(a))
            w.Line(W::Cut(a, k_width));
    if (!sp_Blank(s.SlipTel))
        w.Line("Tel  : " + s.SlipTel);
    if (!sp_Blank(s.SlipFax))
        w.Line("Fax  : " + s.SlipFax);
    if (!sp_Blank(s.SlipEMail))
        w.Line("EMail: " + s.SlipEMail);
    // These two rows print even when their numbers are blank, unlike the contact rows above.
    w.Line("Reg No.: " + s.CORegNo);
    w.Line("VAT No.: " + s.COVatNo);
    if (licence)
        ssp_PrintLicenceLine(w, s.Header);
    w.Rule('=');
}

void ssp_PrintTileDocumentBlock(W& w, const TSlip1& s, bool rep, bool emphasisedDate)
{
    const TSlip1Header& h = s.Header;
    w.Line("Account : " + h.Account);
    const QString date = h.TranDate + " " + h.TranTime + " [" + s.DayName.trimmed() + "]";
    // The + binds before <<, so the two codes reach the line as one piece. They surround the value
    // only and leave the label plain.
    if (emphasisedDate)
        w.Line(TSlipText() << "Date : " << xPrtBoldOn + xPrtReverseBoldOn << date << xPrtNormal);
    else
        w.Line("Date : " + date);
    w.Line("Till : " + h.TillNo + "/" + sp_TypeDesc(s.CashierName));
    if (rep)
        w.Line("Rep  : " + h.Salesrep + "/" + s.RepName.trimmed());
    w.Line(sp_TypeDesc(s.TxDesc) + " No. :  " + h.DocNo);
    printReferenceLines(w, h);
    w.Rule('=');
}

void ssp_PrintCardConfirmation(W& w, const TSlip1& s, const QString& value)
{
    const TSlip1Header& h = s.Header;
    w.Blank();
    // The reset first drops modes left on by whatever was printed before. Title mode is on for the
    // heading, which is centred in 27 columns instead of k_width: its 24 characters leave three
    // over.
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode).Ctl(prtc::ReverseOn);
    w.Line(W::CentreIn(QStringLiteral("CREDIT CARD CONFIRMATION"), 27));
    w.Ctl(prtc::ReverseOff).Ctl(prtc::Init);
    w.Line("Date : " + h.TranDate + "  " + h.TranTime);
    w.Line("Till : " + h.TillNo + "/" + sp_TypeDesc(s.CashierName));
    w.Line(sp_TypeDesc(s.TxDesc) + " No. :  " + h.DocNo);
    // The cut falls on the joined text, so a long name loses its end: account "A1" leaves 36
    // characters for the name.
    w.Line(W::Cut(h.Account.trimmed() + "/" + h.Name.trimmed(), k_width));
    w.Rule('-');
    w.Blank();
    w.Ctl(prtc::TitleMode);
    w.Line("Card Value : " + value);
    w.Ctl(prtc::Init);
    w.Blank(2);
    w.Line(QStringLiteral("PLEASE ATTACH WITH SIGNED CREDIT CARD STUB"));
    w.Closing(7);
}

// The result has the 12 digits an EAN-13 graphic needs only with a three-digit till: till "001"
// and document "4711" give "600100004711". A longer document number keeps its first eight
// characters, so "1234567890" becomes "12345678".
QString ssp_TillDocBarcodeText(const QString& tillNo, const QString& docNo)
{
    return "6" + tillNo.trimmed() + sg_PadLeft(docNo.trimmed().left(8), QLatin1Char('0'), 8);
}

void ssp_PrintBarcodeWithoutText(W& w, const TSlip1& s, const QString& digits, bool barcode)
{
    // Sent even with the barcode off, so what follows starts from the default modes either way.
    w.Ctl(prtc::Init);
    if (!barcode)
        return;
    // Alignment is put back at the end even when a re-print or an unsuitable text leaves the
    // graphic out. The barcode data ends with a zero byte, built as QByteArray(1, '\0') because a
    // "\0" literal would count as an empty string and add nothing.
    w.Ctl(prtc::BarcodeHeight80).Ctl(prtc::BarcodeWidth3).Ctl(prtc::AlignCentre);
    // A printer given anything but 12 digits prints garbage or nothing.
    if (s.RePrintMark == 0 && W::IsEan13Text(digits))
        w.Ctl(prtc::BarcodeEAN13 + digits.toLatin1() + QByteArray(1, '\0'));
    w.Ctl(prtc::AlignLeft);
}

void ssp_PrintTileRoundingAndTenders(W& w, const TSlip1& s, const QString& charityWord, bool wallets)
{
    const TSlip1Header& h = s.Header;
    // Rounding up takes precedence when set; otherwise the cents come off. A total of 10.03 with
    // 0.03 rounded down gives 10.00.
    const double rounded = h.RoundingUp > 0 ? h.TotalIncl + h.RoundingUp : h.TotalIncl - h.RoundingDown;
    if (h.RoundingDown > 0)
        w.Line("        Rounded Total.....: " + W::Fixed(rounded, 10, 2));
    const bool charity = s.Charity == QLatin1String("Y") && h.RoundingUp > 0;
    if (charity) {
        w.Blank();
        w.Line("Customer " + charityWord + " to Charity.: " + W::Fixed(h.RoundingUp, 2, 2));
        w.Line("Company  " + charityWord + " to Charity.: " + W::Fixed(h.RoundingDown, 2, 2));
    }
    // The exact opposite case to the charity pair, so the two never print together. With charity
    // "Y", nothing rounded up and 0.03 rounded down, this line prints.
    if (h.RoundingDown > 0 && (s.Charity != QLatin1String("Y") || h.RoundingUp == 0)) {
        w.Blank();
        w.Line("   Cents Rounded Down.....: " + W::Fixed(h.RoundingDown, 10, 2));
    }
    if (h.Tendered > 0) {
        w.Blank();
        w.Line(QStringLiteral("Tendered Values :"));
        w.Blank();
    }
    sp_PrintTenderLines(w, h, wallets);
    if (h.TenderChange > 0)
        w.Line("Change Given.......: " + W::Fixed(h.TenderChange, 12, 2));
}

bool ssp_PrintThroughReader(const TSlipReadOptions& options, const std::function<void(TSlip1&)>& extra,
                            QByteArray (*layout)(const TSlip1&), const QString& routine)
{
    QByteArray bytes;
    try {
        TSlip1 s = sps1_Read(qData->vQuery1, qData->vQuery2, options);
        // An empty function means the layout needs no further data. Otherwise it runs after the
        // main read and before the layout, so it can add to or change what the layout sees.
        if (extra)
            extra(s);
        bytes = layout(s);
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), e.Message, options.Unit, routine);
        return false;
    } catch (const std::exception& e) {
        sg_ShowError(QStringLiteral("999999"), QString::fromLocal8Bit(e.what()), options.Unit, routine);
        return false;
    }
    // Reached only with the complete bytes in hand, so a failed read or layout sends nothing. A
    // failed send comes back as false with a reason, not through the handlers above.
    QString reason;
    if (!sw_SendSlip(bytes, xDefaultPrinter, QStringLiteral("RawPrint"), &reason)) {
        sg_ShowError(QStringLiteral("999999"), sw_FailureText(xDefaultPrinter, reason), options.Unit, routine);
        return false;
    }
    return true;
}
