/*
 * Prints two slips in one job, a pickup slip and a picking slip, under one number per document.
 * sps6_PrintSlip passes the reader a step that puts the number into the slip's PickupNo, which has
 * to happen before sps6_Layout, as both slips print it. The number comes from the POSBulkPickup
 * table when the document already has one there; else it is drawn, stored and read back, so that
 * the stored row decides what is printed.
 */
#include "SysPrtSlip06.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysPrtCodes.h"
#include "SysPrtSlipParts.h"
#include "SysPrtSlipShortParts.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

using namespace qor;

namespace {

const int k_width = 39;
using W = TSlipWriter;

void printBulkPickup(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    // Print the downloaded bit image; the blank line next gives its mode byte.
    w.Ctl(prtc::PrintDownloaded);
    w.Blank();
    // Title lines are centred in 28 columns, not in k_width. Reverse is switched on for the number
    // only and ended by the Init below.
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode).Ctl(prtc::ReverseOff);
    w.Line(W::CentreIn(QStringLiteral("B U L K     P I C K U P"), 28));
    w.Ctl(prtc::ReverseOn);
    w.Line(W::CentreIn("Number : " + s.PickupNo, 28));
    w.Ctl(prtc::Init).Ctl(prtc::LineSpacing8).Ctl(prtc::BoldOn);
    w.Line(TSlipText() << xPrtBoldOn << W::Cut(s.SlipName, k_width) << xPrtNormal);
    w.Ctl(prtc::Init);
    w.Rule('=');
    ssp_PrintPassDocumentBlock(w, s);
    // The closing rule belongs to the block, so a slip without customer details does not get two
    // rules in a row.
    if (ssp_CustomerBlockApplies(s)) {
        w.Line(W::Cut(h.Account.trimmed() + "/" + h.Name.trimmed(), k_width));
        for (const QString& a : {h.Address1, h.Address2, h.Address3, h.Address4})
            if (!sp_Blank(a))
                w.Line(W::Cut(a.trimmed(), k_width));
        if (!sp_Blank(h.VATNumber))
            w.Line("Customer VAT No.: " + h.VATNumber);
        ssp_PrintLicenceLine(w, h);
        w.Rule('=');
    }
    ssp_PrintPassTotals(w, s, 0);
    // Cuts the pickup slip off before the picking slip begins. The drawer is dealt with here only;
    // printPickingSlip ends with a plain closing.
    sp_PrintBarcodeCutAndKick(w, s, true);
}

void printPickingSlip(W& w, const TSlip1& s)
{
    w.Blank();
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode).Ctl(prtc::ReverseOff);
    w.Line(W::CentreIn(QStringLiteral("P I C K I N G   S L I P"), 28));
    w.Ctl(prtc::ReverseOn);
    w.Line(W::CentreIn("Number : " + s.PickupNo, 28));
    w.Ctl(prtc::ReverseOff).Ctl(prtc::Init);
    w.Rule('=');
    double quantity = 0;
    for (const TSlip1Line& l : s.Lines) {
        // Free stock is counted as well, since it has to be picked like the rest.
        quantity += l.Quantity;
        w.Line(W::Cut(l.Description1, 40));
        w.Line("Item Code : " + (sp_Blank(l.LinkCode) ? l.StockCode.trimmed() : l.LinkCode.trimmed()));
        // Bold holds for the quantity row alone; the Init after it keeps the rule and the next
        // description from being bold.
        w.Ctl(prtc::BoldOn31);
        if (l.FreeLineInd != QLatin1String("Y"))
            w.Line((l.PackSize + "-" + l.Units).trimmed() + "         Pick Qty :  " + W::FixedTrim(l.Quantity, 6, 0));
        else
            w.Line("** PROMOTION FREE STOCK : " + W::FixedTrim(l.Quantity, 6, 0));
        w.Ctl(prtc::Init);
        w.Rule('-');
    }
    w.Line("Total Items  : " + W::FixedTrim(quantity, 8, 0));
    w.Rule('-');
    w.Ctl(prtc::AlignLeft);
    w.Closing(7);
}

// The kept number of a document; empty when there is none.
QString keptNumber(const QString& branch, const QString& txTp, const QString& docNo)
{
    // This query object lives in qData and may still hold an earlier statement, so it is closed
    // and its parameters are cleared before the new text goes in.
    TQuery& q = qData->vLoadQuery1;
    q.Close();
    q.Params.clear();
    q.SQL = QStringList{"SELECT PickupNo FROM POSBulkPickup", " WHERE CO = " + sql_Quote(xCO),
                        "   AND Branch = " + sql_Quote(branch), "   AND TxTp = " + sql_Quote(txTp),
                        "   AND DocNo = " + sql_Quote(docNo)};
    q.Open();
    // The text is taken out before the query is closed; no row gives an empty string, which the
    // callers read as "no number yet".
    const QString number = q.Eof() ? QString() : q.FieldByName("PickupNo").AsString().trimmed();
    q.Close();
    return number;
}

} // namespace

QString sps6_BulkPickupNo(const TSlip1Header& h)
{
    // A kept number returns from here before the series is touched, so a re-print uses up no new
    // number.
    try {
        const QString kept = keptNumber(h.Branch, h.TxTp, h.DocNo);
        if (!kept.isEmpty())
            return kept;
    } catch (const EDatabaseError& e) {
        throw EQorError("SQL Error on Table: POSBulkPickup :-\r" + e.Message);
    }
    QString number;
    // The series is that of the log-in branch, but the row below is stored under the document's
    // own branch, because that is what keptNumber searches by.
    sld_GenerateDocNo(xCO, xBranch, QStringLiteral("POS"), QStringLiteral("POSPIK"), number);
    // Till "03" and number "000123" give "03000123".
    const QString pickupNo = h.TillNo.trimmed() + number.trimmed();
    // No series defined: the number is not kept, so that a series set up
    // later gives the document a real one.
    if (number.trimmed() == QLatin1String("0"))
        return pickupNo;
    // CO, Branch, TxTp and DocNo identify the document and must match the conditions in
    // keptNumber, or the row would not be found again.
    TInsertSQL row(QStringLiteral("POSBulkPickup"));
    row.Add(QStringLiteral("CO"), vt_Text(xCO));
    row.Add(QStringLiteral("Branch"), vt_Text(h.Branch));
    row.Add(QStringLiteral("TxTp"), vt_Text(h.TxTp));
    row.Add(QStringLiteral("DocNo"), vt_Text(h.DocNo));
    row.Add(QStringLiteral("PickupNo"), vt_Text(pickupNo));
    row.Add(QStringLiteral("DTODate"), vt_Text(sg_GetDate(0)));
    row.Add(QStringLiteral("DTOTime"), vt_Text(sg_GetTime()));
    row.Add(QStringLiteral("DTOUser"), vt_Text(xUserCode));
    TQuery& q = qData->vUpdSQL;
    q.Close();
    q.Params.clear();
    try {
        // Two workstations printing the same document at once: the one whose
        // row is kept wins, the other prints that number.
        q.SQL = QStringList{row.SelectText("NOT EXISTS (SELECT 1 FROM POSBulkPickup WHERE CO = " + vt_Text(xCO) +
                                           " AND Branch = " + vt_Text(h.Branch) + " AND TxTp = " + vt_Text(h.TxTp) +
                                           " AND DocNo = " + vt_Text(h.DocNo) + ")") +
                            " ON CONFLICT DO NOTHING"};
        // The insert may add no row without raising an error, so its success says nothing about
        // whose number was stored.
        q.ExecSQL();
        // Reading back settles it: if another workstation stored "03000124" first, that is
        // returned here and the number drawn above goes unused.
        const QString kept = keptNumber(h.Branch, h.TxTp, h.DocNo);
        if (kept.isEmpty())
            throw EQorError(QStringLiteral("The bulk pickup number was not kept"));
        return kept;
    } catch (const EDatabaseError& e) {
        throw EQorError("SQL Error on Table: POSBulkPickup :-\r" + e.Message);
    }
}

QByteArray sps6_Layout(const TSlip1& s)
{
    W w(k_width);
    printBulkPickup(w, s);
    printPickingSlip(w, s);
    return w.Bytes();
}

bool sps6_PrintSlip()
{
    TSlipReadOptions options;
    options.Unit = QStringLiteral("SysPrtSlip06");
    options.Prefix = QStringLiteral("sps6");
    options.Serials = false;
    options.Kits = TSlipReadOptions::NoKits;
    // The number is fetched in the step before the layout, which keeps sps6_Layout free of
    // database work: it prints whatever PickupNo holds.
    return ssp_PrintThroughReader(
        options, [](TSlip1& s) { s.PickupNo = sps6_BulkPickupNo(s.Header); }, &sps6_Layout,
        QStringLiteral("sps6_PrintSlip"));
}
