/*
 * Prints a parked sale as a header slip, an item slip or both. spss_PrintParkSale has
 * spss_GetParkData fill a TParkSaleSlip from the header and detail tables, lets spss_Layout join
 * the slips the layout asks for, and sends the bytes as one job. The globals spssDocNo and
 * spssTxTp select the sale and must be set before the read, which also writes the stored number
 * back to spssDocNo. The slip builders use only the struct and share one heading and one ending.
 */
#include "SysPrtParkSale.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysPrtCodes.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

using namespace qor;

QString spssDocNo, spssTxTp;

namespace {

const QString kUnit = QStringLiteral("SysPrtParkSale");
constexpr int kTitle = 25;
constexpr int kBody = 39;
// GS B 2: reverse printing off (only the lowest bit of the value counts).
const QByteArray kReverseOff2 = prtc::bytes({0x1D, 0x42, 0x02});

// A column missing from the SELECT * result gives an empty text instead of stopping the slip.
QString text(const TQuery& q, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return q.FieldExists(n) ? q.FieldByName(n).AsString() : QString();
}

double amount(const TQuery& q, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return q.FieldExists(n) ? q.FieldByName(n).AsFloat() : 0.0;
}

// Accepts only the plain digits 0 to 9, not digits of other scripts. An empty text passes, but the
// barcode text has at least its "61" prefix.
bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The common ending of every slip.
void footer(TSlipWriter& w, const TParkSaleSlip& s)
{
    const QString code = spss_BarcodeText(s.DocNo);
    // An EAN-13 barcode holds digits only; a printer given anything else
    // would print the rest of the command as text.
    if (s.Barcode && allDigits(code)) {
        // The reset drops any mode left by the text above before the barcode's height, width and
        // centring are set.
        w.Ctl(prtc::Init).Ctl(prtc::BarcodeHeight80).Ctl(prtc::BarcodeWidth3).Ctl(prtc::AlignCentre);
        // The zero byte ends the barcode data; without it the printer would read on into the
        // commands that follow.
        w.Ctl(prtc::BarcodeEAN13 + code.toLatin1() + QByteArray(1, '\0'));
        // Undoes the centring, which would otherwise carry over to whatever prints next.
        w.Ctl(prtc::AlignLeft);
    }
    w.Closing(5);
    if (s.OpenDrawer)
        w.Ctl(prtc::DrawerPulse);
}

QString value(const TParkSaleSlip& s) { return s.CCYSymbol + " " + sg_FormatNumber(QStringLiteral("%-10.2f"), s.TotalIncl); }

// Lines 1 to 12 shared by the two item slips.
void itemHeading(TSlipWriter& w, const TParkSaleSlip& s)
{
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode).Ctl(prtc::ReverseOn);
    w.Line(sg_CentreText(QStringLiteral("* PARK SALE ITEMS *"), kTitle));
    w.Ctl(kReverseOff2);
    // Company and branch still print in title mode, hence the cut to 28 characters; the reset
    // below returns to body text.
    w.Line(s.COName.left(28));
    w.Line(s.BRShortName.left(28));
    w.Ctl(prtc::Init);
    w.Rule('=');
    w.Line("Park No.  : " + s.DocNo);
    w.Line("Park Date : " + s.TranDate);
    w.Line("Account   : " + s.Account);
    w.Line(s.Name.left(kBody));
    w.Line("Details   : " + s.Details.left(25));
    w.Line("Park Value: " + value(s));
    w.Rule('-');
    w.Line(sg_CentreText(QStringLiteral("I T E M   D E T A I L S"), kBody));
    w.Rule('-');
}

} // namespace

// Example: " 12345 " is trimmed and padded to "0000012345", giving "610000012345". A longer number
// keeps its first ten characters, not its last.
QString spss_BarcodeText(const QString& docNo)
{
    return QStringLiteral("61") + sg_PadLeft(docNo.trimmed().left(10), QLatin1Char('0'), 10);
}

QByteArray spss_PrintParkHeader(const TParkSaleSlip& s)
{
    TSlipWriter w(kBody);
    w.Blank();
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode).Ctl(prtc::ReverseOn);
    w.Line(sg_CentreText(QStringLiteral("*** PARK SALE ***"), kTitle));
    w.Ctl(prtc::ReverseOff);
    w.Line(s.COName.left(28));
    w.Line(s.BRShortName.left(28));
    w.Ctl(prtc::Init);
    w.Rule('=');
    w.Line("Park No.   : " + s.DocNo);
    w.Line("Park Date  : " + s.TranDate.trimmed() + "  -  " + s.TranTime.trimmed());
    w.Line("Till No.   : " + s.TillNo);
    w.Line("Reference  : " + s.Details.left(25).trimmed());
    w.Line("Account    : " + s.Account);
    w.Line(s.Name.left(kBody));
    w.Line("Park Value : " + value(s));
    w.Rule('-');
    w.Line(sg_CentreText(QStringLiteral("* END OF PARK SALE SLIP *"), kBody));
    footer(w, s);
    return w.Bytes();
}

QByteArray spss_PrintItemList(const TParkSaleSlip& s)
{
    TSlipWriter w(kBody);
    itemHeading(w, s);
    // Quantity in 7 places, " x " and up to 28 characters of description come to 38, within the 39
    // of the body.
    for (const TParkSaleLine& l : s.Lines)
        w.Line(sg_FormatNumber(QStringLiteral("%-7.2f"), l.Quantity) + " x " + l.Description1.left(28));
    w.Rule('-');
    w.Line(sg_CentreText(QStringLiteral("* END OF PARK ITEM DETAILS *"), kBody));
    footer(w, s);
    return w.Bytes();
}

QByteArray spss_PrintItemDetails(const TParkSaleSlip& s)
{
    TSlipWriter w(kBody);
    itemHeading(w, s);
    // Formats, trims and pads on the right, so the columns are left-aligned: 2.5 in a width of 10
    // becomes "2.50" and six blanks.
    const auto cell = [](const char* format, double v, int width) {
        return sg_PadRight(sg_FormatNumber(QString::fromLatin1(format), v).trimmed(), QLatin1Char(' '), width);
    };
    for (const TParkSaleLine& l : s.Lines) {
        w.Line(l.Description1.left(kBody));
        // The link code, when there is one, is printed in place of the stock code.
        w.Line("Stock Code : " + (l.LinkCode.trimmed().isEmpty() ? l.StockCode.trimmed() : l.LinkCode.trimmed()));
        w.Line(cell("%8.2f", l.Quantity, 10) + " x " + cell("%10.2f", l.Price, 10) + "     " +
               cell("%10.2f", l.LineTotalIncl, 12));
        w.Rule('-');
    }
    w.Line(sg_CentreText(QStringLiteral("* END OF PARK ITEM DETAILS *"), kBody));
    footer(w, s);
    return w.Bytes();
}

// Layouts "2" and "3" are two complete slips end to end, each with its own ending. The empty
// result for an unknown layout makes spss_PrintParkSale stop without a message.
QByteArray spss_Layout(const TParkSaleSlip& s, const QString& layout)
{
    if (layout == QLatin1String("1"))
        return spss_PrintParkHeader(s);
    if (layout == QLatin1String("2"))
        return spss_PrintParkHeader(s) + spss_PrintItemList(s);
    if (layout == QLatin1String("3"))
        return spss_PrintParkHeader(s) + spss_PrintItemDetails(s);
    if (layout == QLatin1String("4"))
        return spss_PrintItemDetails(s);
    return QByteArray();
}

bool spss_GetParkData(TParkSaleSlip& s)
{
    // The reset also leaves OpenDrawer false, and nothing below sets it, so a slip read here sends
    // no drawer pulse.
    s = TParkSaleSlip();
    const QString routine = QStringLiteral("spss_GetParkData");
    // The order must match $1 to $4 in the condition, which the header and detail queries share.
    const QStringList keys{xCO, xBranch, spssTxTp, spssDocNo};
    const QString where = QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND TxTp = $3 AND DocNo = $4");

    TQuery h(QStringLiteral("qryParkHeader"), &qData->Corvane);
    h.SQL << QStringLiteral("SELECT * FROM POSParkHeader") << where;
    h.Params = keys;
    try {
        h.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("100133"), "SQL Error on Table: POSPARKHEADER\r" + e.Message, kUnit, routine);
        return false;
    }
    if (h.Eof()) {
        sg_ShowError(QStringLiteral("100132"), QStringLiteral("SYSTEM ERROR : Park Sale Header Data NOT FOUND"), kUnit,
                     routine);
        return false;
    }

    TQuery d(QStringLiteral("qryParkDetails"), &qData->Corvane);
    // RecID settles the order of rows with the same LineNo. A sale without rows is no error and
    // prints with no items.
    d.SQL << QStringLiteral("SELECT * FROM POSParkDetails") << where << QStringLiteral(" ORDER BY LineNo, RecID");
    d.Params = keys;
    try {
        d.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("100134"), "SQL Error on Table: POSParkDetails\r" + e.Message, kUnit, routine);
        return false;
    }
    for (d.First(); !d.Eof(); d.Next()) {
        TParkSaleLine l;
        l.Description1 = text(d, "Description1");
        l.StockCode = text(d, "StockCode");
        l.LinkCode = text(d, "LinkCode");
        l.Quantity = amount(d, "Quantity");
        l.Price = amount(d, "Price");
        l.LineTotalIncl = amount(d, "LineTotalIncl");
        s.Lines << l;
    }

    // The global changes only once both reads have succeeded; a failed read leaves the caller's
    // number as it was.
    spssDocNo = text(h, "DocNo");
    s.DocNo = spssDocNo;
    s.TranDate = text(h, "TranDate");
    s.TranTime = text(h, "TranTime");
    s.Details = text(h, "Details");
    s.Account = text(h, "Account");
    s.Name = text(h, "Name");
    s.TillNo = text(h, "TillNo");
    s.TotalIncl = amount(h, "TotalIncl");
    s.COName = xCOName;
    s.BRShortName = xBRShortName;
    s.CCYSymbol = xCCYSymbol;
    s.Barcode = sfqor_GetParamValue(QStringLiteral("USER"), 26).trimmed() == QLatin1String("Y");
    return true;
}

void spss_PrintParkSale(const QString& layout)
{
    TParkSaleSlip s;
    if (!spss_GetParkData(s))
        return;
    const QByteArray bytes = spss_Layout(s, layout);
    if (bytes.isEmpty())
        return;
    QString reason;
    if (!sw_SendSlip(bytes, xDefaultPrinter, QStringLiteral("RawPrint"), &reason))
        sg_ShowError(QStringLiteral("999999"), sw_FailureText(xDefaultPrinter, reason), kUnit,
                     QStringLiteral("spss_PrintParkSale"));
}
