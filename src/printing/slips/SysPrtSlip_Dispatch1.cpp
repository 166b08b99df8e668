/*
 * Prints a dispatch note in three steps: read the header and detail rows into a TDispatchNote, lay
 * that out as printer bytes, and send the bytes as one job. The caller chooses the document
 * beforehand through the two global WHERE texts. The layout works from the filled note alone, so
 * it needs no database.
 */
#include "SysPrtSlip_Dispatch1.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysPrtCodes.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

using namespace qor;

// Appended directly to the table names, so a filter must begin with a space and the word WHERE.
// Both must be set before the read and pick the same document, because their rows end up in one
// note.
QString ssDisp1HdrWhere, ssDisp1DetWhere;

namespace {

const QString k_unit = QStringLiteral("SysPrtSlip_Dispatch1");

// A column the table lacks gives an empty string instead of an error, so the matching text prints
// blank.
QString text(const TQuery& q, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return q.FieldExists(n) ? q.FieldByName(n).AsString() : QString();
}

// Clears the SQL and parameters left by the previous use of the shared query. A failure is shown
// here and the query closed, so the caller only has to stop.
bool open(TQuery& q, const QString& sql, const char* table)
{
    q.Close();
    q.SQL = QStringList{sql};
    q.Params.clear();
    try {
        q.Open();
    } catch (const EQorError& e) {
        q.Close();
        sg_ShowError(QStringLiteral("999999"),
                     "SQL Error on Table: " + QLatin1String(table) + " :-\r" + e.Message, k_unit,
                     QStringLiteral("ss_Disp1_ReadDocument"));
        return false;
    }
    return true;
}

void heading(TSlipWriter& w, const TDispatchNote& n)
{
    // Title mode holds for the heading and the branch name, both fitted to 28 columns; the reset
    // after them returns to normal text for the full-width rows.
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode).Ctl(prtc::ReverseOn);
    w.Centre(QStringLiteral("DISPATCH NOTE"), 28);
    w.Ctl(prtc::ReverseOff);
    w.Line(TSlipWriter::Cut(n.BRShortName, 28));
    w.Ctl(prtc::Init);
    w.Rule('=');
    w.Line("Account     : " + n.Account);
    w.Line(TSlipText() << xPrtBoldOn << TSlipWriter::Cut(n.Name, 40) << xPrtNormal);
    w.Line("Dispatch No.: " + n.DispatchNo.trimmed());
    w.Line("Invoice No. : " + n.DocNo.trimmed());
    w.Line("Warehouse   : " + n.WH.trimmed() + " - " + TSlipWriter::Cut(n.WHName, 16));
    w.Line("Date        : " + n.DispDate + " " + n.DTOTime);
    if (!n.Address[0].trimmed().isEmpty()) {
        w.Rule('-');
        w.Line(QStringLiteral("Delivery Address:"));
        w.Line(n.Address[0]);
    }
    for (int i = 1; i < 4; ++i)
        if (!n.Address[i].trimmed().isEmpty())
            w.Line(n.Address[i]);
    w.Rule('=');
}

void lines(TSlipWriter& w, const TDispatchNote& n)
{
    int printed = 0;
    for (const TDispatchLine& l : n.Lines) {
        // Zero and negative quantities are neither printed nor counted. Quantities 5, 0 and 2 give
        // two blocks and "Lines Dispatched : 2".
        if (!(l.Quantity > 0))
            continue;
        w.Line(TSlipWriter::Cut(l.Description1, 40));
        // The link code wins when it is filled; the stock code stands in otherwise.
        w.Line("Item Code : " + (l.LinkCode.trimmed().isEmpty() ? l.StockCode : l.LinkCode).trimmed());
        w.Ctl(prtc::EmphasisedMode);
        w.Line(TSlipText() << "             DISPATCH NOW :      " << prtc::ReverseOn
                           << "  " + TSlipWriter::General(l.Quantity, 7) + "  "
                           << prtc::ReverseOff);
        w.Ctl(prtc::Init);
        w.Rule('-');
        ++printed;
    }
    w.Line(TSlipText() << "Lines Dispatched : " << xPrtReverseBoldOn << " " + QString::number(printed) + " "
                       << xPrtNormal);
}

void footer(TSlipWriter& w, const TDispatchNote& n)
{
    w.Ctl(prtc::Init);
    if (!n.Notes.trimmed().isEmpty()) {
        w.Line(QStringLiteral("NOTES: "));
        w.Line(n.Notes);
        w.Blank();
    }
    w.Blank(2);
    w.Line(QStringLiteral("Dispatched By:_____________________"));
    w.Blank(2);
    w.Line(QStringLiteral("Signature:_________________________"));
    w.Closing(5);
}

} // namespace

// False means either a query error, already shown by open, or no header row, which is silent. The
// note is emptied first, but a failed detail query leaves the header fields filled, so use it only
// after true.
bool ss_Disp1_ReadDocument(TDispatchNote& n)
{
    n = TDispatchNote();
    TQuery& h = qData->vQuery1;
    if (!open(h, "SELECT * FROM DEBDispHdr" + ssDisp1HdrWhere, "DEBDispHdr"))
        return false;
    if (h.Eof()) {
        h.Close();
        return false;
    }
    n.Account = text(h, "Account");
    n.Name = text(h, "Name");
    n.DocNo = text(h, "DocNo");
    n.DispatchNo = text(h, "DispatchNo");
    n.DispDate = text(h, "DispDate");
    n.DTOTime = text(h, "DTOTime");
    n.WH = text(h, "WH");
    n.Notes = text(h, "Notes");
    // Columns Address1 to Address4 go to indexes 0 to 3. The temporary byte array lives until the
    // call returns, which keeps the name pointer valid.
    for (int i = 0; i < 4; ++i)
        n.Address[i] = text(h, QStringLiteral("Address%1").arg(i + 1).toLatin1().constData());

    TQuery& d = qData->vQuery2;
    // The ORDER BY follows the caller's filter, so that text must not carry its own. No detail
    // rows is not an error: the note then prints with a count of 0.
    if (!open(d, "SELECT * FROM DEBDispDet" + ssDisp1DetWhere + " ORDER BY RecID", "DEBDispDet"))
        return false;
    for (d.First(); !d.Eof(); d.Next())
        n.Lines.append({text(d, "StockCode"), text(d, "LinkCode"), text(d, "Description1"),
                        d.FieldByName(QStringLiteral("Quantity")).AsFloat()});
    sld_GetWHName(n.WH.trimmed(), QString(), QString(), n.WHName);
    n.BRShortName = xBRShortName;
    return true;
}

QByteArray ss_Disp1_Layout(const TDispatchNote& n)
{
    TSlipWriter w;
    heading(w, n);
    lines(w, n);
    footer(w, n);
    return w.Bytes();
}

void ss_Disp1_PrintDispatchNote()
{
    TDispatchNote note;
    // Nothing to report here: the read has shown its own error, or there was no such document.
    if (!ss_Disp1_ReadDocument(note))
        return;
    QString reason;
    if (!sw_SendSlip(ss_Disp1_Layout(note), xDefaultPrinter, QStringLiteral("RawPrint"), &reason))
        sg_ShowError(QStringLiteral("999999"), sw_FailureText(xDefaultPrinter, reason), k_unit,
                     QStringLiteral("ss_Disp1_PrintDispatchNote"));
}
