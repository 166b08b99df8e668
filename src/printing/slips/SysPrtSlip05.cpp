/*
 * Writes a pass without item lines: a title in two styles, the document and customer blocks, the
 * totals and a barcode. sps5_PrintSlip tells the reader what to gather, and the reader calls
 * sps5_Layout, which sends each block to one TSlipWriter in print order.
 */
#include "SysPrtSlip05.h"

#include "SysPrtCodes.h"
#include "SysPrtSlipParts.h"
#include "SysPrtSlipShortParts.h"
#include "SysSlipWriter.h"

namespace {

const int k_width = 39;
using W = TSlipWriter;

void printHeading(W& w, const TSlip1& s)
{
    w.Blank();
    // The title is centred in 28 columns, not in k_width: "E X I T   D O O R" has 17 characters,
    // which leaves 11 to share out.
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode).Ctl(prtc::ReverseOff);
    w.Line(W::CentreIn(QStringLiteral("E X I T   D O O R"), 28));
    w.Ctl(prtc::ReverseOn);
    w.Line(W::CentreIn(QStringLiteral("SECURITY PASS"), 28));
    // Ends the title and reverse modes; without it the company's name would be printed in them.
    w.Ctl(prtc::Init);
    w.Blank();
    w.Ctl(prtc::LineSpacing8).Ctl(prtc::BoldOn);
    w.Line(W::Cut(s.COName, k_width));
    w.Ctl(prtc::Init);
    w.Rule('=');
    ssp_PrintPassDocumentBlock(w, s);
}

void printCustomerBlock(W& w, const TSlip1& s)
{
    if (!ssp_CustomerBlockApplies(s))
        return;
    const TSlip1Header& h = s.Header;
    w.Line(W::Cut(h.Account.trimmed() + "/" + h.Name.trimmed(), k_width));
    for (const QString& a : {h.Address1, h.Address2, h.Address3, h.Address4})
        if (!sp_Blank(a))
            w.Line(W::Cut(a.trimmed(), k_width));
    if (!sp_Blank(h.VATNumber))
        w.Line("Customer VAT No.: " + h.VATNumber);
    w.Rule('=');
}

} // namespace

QByteArray sps5_Layout(const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    W w(k_width);
    printHeading(w, s);
    printCustomerBlock(w, s);
    ssp_PrintPassTotals(w, s, 2);
    // The flag is true only for a slip that is not marked as a re-print.
    w.BarcodeBlock(sp_TillBarcodeText(h.DocNo), s.RePrintMark == 0);
    w.Closing(7);
    if (h.CreditCards > 0)
        ssp_PrintCardConfirmation(w, s, W::Fixed(h.CreditCards, 10, 2));
    if (sp_OpensDrawer(s))
        w.DrawerKick();
    w.Blank();
    return w.Bytes();
}

bool sps5_PrintSlip()
{
    TSlipReadOptions options;
    options.Unit = QStringLiteral("SysPrtSlip05");
    options.Prefix = QStringLiteral("sps5");
    // No item lines are printed, so serial numbers and kits need not be read.
    options.Serials = false;
    options.Kits = TSlipReadOptions::NoKits;
    options.CashierOfDocumentBranch = true;
    return sp_PrintThroughReader(options, &sps5_Layout, QStringLiteral("sps5_PrintSlip"));
}
