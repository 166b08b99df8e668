/*
 * Prints a stored voucher on a receipt printer in three stages. spv_Read gathers the voucher row,
 * the sales rep of its document, the looked-up names, the branch data and, for type R, the
 * return's lines into a TVoucherSlip; spv_Layout turns that into printer bytes, one pass of copy
 * per printed copy; sw_SendSlip sends them as one job. The reads use the shared queries
 * vLoadQuery1 and vLoadQuery2, so whatever those held before is lost. spv_BranchBlock and
 * spv_BarcodeAndClose sit outside the anonymous namespace because the currency voucher prints the
 * same parts.
 */
#include "SysPrtVoucher.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysMoneyFormats.h"
#include "SysPrtCodes.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

#include <QDate>

using namespace qor;

namespace {

const char* const k_unit = "SysPrtVoucher";
const int k_width = 39;

// Takes a list of numbers, so a zero byte can be given like any other; a plain C string would end
// at it.
QByteArray ctl(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int c : bytes)
        b.append(char(c));
    return b;
}

// Asks FieldExists first, so a column that the SELECT * does not bring back gives an empty text;
// amount gives 0 in the same way.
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

// Opens q; false with the error screen on a read failure.
bool openShown(TQuery& q, const QString& errorNo, const QString& table, const QString& routine)
{
    try {
        q.Close();
        q.Open();
        return true;
    } catch (const EDatabaseError& e) {
        // Closed before the message is shown, so the shared query is not left half open for its
        // next user.
        q.Close();
        sg_ShowError(errorNo, "SQL Error on Table: " + table + "\r" + e.Message, QString::fromLatin1(k_unit),
                     routine);
        return false;
    }
}

// Needs DocTxTp and DocNo from the voucher row, so it can only run after that row is read. A
// failed read is shown but does not stop the voucher, which then prints without its items.
void readDocLines(TVoucherSlip& s)
{
    TQuery& q = qData->vLoadQuery2;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << "SELECT * FROM DocDetails" << " WHERE CO = " + sql_Quote(xCO) << " AND Branch = " + sql_Quote(xSHDEB)
          << " AND TxTp = " + sql_Quote(s.DocTxTp) << " AND DocNo = " + sql_Quote(s.DocNo) << " ORDER BY RecID";
    if (!openShown(q, QStringLiteral("100137"), QStringLiteral("DocDetails"), QStringLiteral("spv_GetDocDetails")))
        return;
    // Set as soon as the query opens: true with an empty DocLines means the document has no lines,
    // false means they were not read.
    s.DocLinesRead = true;
    for (q.First(); !q.Eof(); q.Next()) {
        TVoucherDocLine l;
        l.Description1 = text(q, "Description1");
        const QString link = text(q, "LinkCode");
        // The link code takes precedence; the stock code prints only when the link code is empty.
        l.ItemCode = link.isEmpty() ? text(q, "StockCode") : link;
        l.Quantity = amount(q, "Quantity");
        l.Price = amount(q, "Price");
        l.LineTotalIncl = amount(q, "LineTotalIncl");
        s.DocLines.append(l);
    }
    q.Close();
}

void docLines(TSlipWriter& w, const TVoucherSlip& s)
{
    if (s.DocLines.isEmpty())
        return;
    w.Ctl(ctl({0x1B, 0x45, 0x01}));
    w.Rule('-');
    for (const TVoucherDocLine& l : s.DocLines) {
        w.Line(TSlipWriter::Cut(l.Description1, k_width));
        w.Line("Item Code : " + l.ItemCode);
        // The formats pad to ten places and the padding is trimmed off again, as LeftIn and
        // RightIn do the placing: 27 columns for quantity and price plus 12 for the total make the
        // 39 of k_width. Quantity 2 at 10.50 gives "2   x  10.50" on the left and "21.00" at the
        // right edge.
        const QString left = sg_FormatGeneral(l.Quantity, 15).trimmed() + "   x  " +
                             sg_FormatNumber(QStringLiteral("%10.2f"), l.Price).trimmed();
        w.Line(TSlipWriter::LeftIn(left, 27) +
               TSlipWriter::RightIn(sg_FormatNumber(QStringLiteral("%10.2f"), l.LineTotalIncl).trimmed(), 12));
        w.Rule('-');
    }
    w.Centre(QStringLiteral("** END OF ITEMS LIST **"), k_width);
}

// Lays out one copy. ESC @ resets the printer's styles and therefore follows the enlarged parts; a
// style code must come after the reset, or it is lost before its text prints. copyNo matters only
// for type R, where it selects the heading and whether the items are listed.
void copy(TSlipWriter& w, const TVoucherSlip& s, int copyNo)
{
    const QString& type = s.VoucherType;
    w.Blank();
    // ESC ! 0x31 adds up double width (0x20), double height (0x10) and the second font (0x01), and
    // GS B 1 prints white on black. Wide characters leave fewer columns, so the titles are centred
    // in 26 instead of k_width.
    w.Ctl(ctl({0x1B, 0x40})).Ctl(ctl({0x1B, 0x21, 0x31})).Ctl(ctl({0x1D, 0x42, 0x01}));
    const QString title = spv_TypeTitle(type);
    if (!title.isEmpty())
        w.Centre(title, 26);
    if (type == QLatin1String("R"))
        w.Centre(copyNo == 1 ? QStringLiteral("CUSTOMER COPY") : QStringLiteral("INTERNAL COPY"), 26);
    w.Ctl(ctl({0x1D, 0x42, 0x00})).Ctl(ctl({0x1B, 0x40})).Ctl(ctl({0x1B, 0x45, 0x01}));
    if (s.Duplicate == QLatin1String("Y"))
        w.Centre(QStringLiteral("* DUPLICATE COPY *"), 38);
    spv_BranchBlock(w, s);
    w.Ctl(ctl({0x1B, 0x21, 0x31}));
    w.Line("Voucher No...: " + s.VoucherNo);
    w.Ctl(ctl({0x1B, 0x40}));
    w.Line("Till No......: " + TSlipWriter::Cut(s.TillNo + "/" + s.CashierName, 23));
    if (!s.SalesRep.trimmed().isEmpty())
        w.Line("Salesrep.....: " + TSlipWriter::Cut(s.SalesRep + "/" + s.SalesRepName, 23));
    w.Line("Date Created.: " + s.DateCreated + "  -  " + s.PrintTime);
    if (!s.Account.trimmed().isEmpty())
        w.Line("Account No...: " + s.Account);
    w.Line("Name...: " + TSlipWriter::Cut(s.Name, 38));
    if (!s.ReferenceNo.trimmed().isEmpty()) {
        w.Ctl(ctl({0x1B, 0x45, 0x01}));
        w.Line("Voucher Reference: " + s.ReferenceNo);
        w.Ctl(ctl({0x1B, 0x40}));
    }
    if (type == QLatin1String("P"))
        w.Line(QStringLiteral("Pension Card...  :********** "));
    else if (type == QLatin1String("G"))
        w.Line(QStringLiteral("Issuer Name...  :********** "));
    else if (type == QLatin1String("A"))
        w.Line("Auth No...  : " + s.ExternalNo);
    w.Rule('-');
    w.Ctl(ctl({0x1B, 0x21, 0x31}));
    w.Line("Amount : " + s.CCYSymbol + " " + sg_FormatNumber(QStringLiteral("%-10.2f"), s.Amount));
    w.Ctl(ctl({0x1B, 0x40}));
    w.Rule('-');
    // A pension voucher goes straight from the amount to the bar code, with no reason, signature
    // or validity lines.
    if (type != QLatin1String("P")) {
        if (!s.Description.trimmed().isEmpty())
            w.Line("Reason : " + TSlipWriter::Cut(s.Description, 28));
        w.Blank(2);
        w.Line(QStringLiteral("Authorised by.: _______________________"));
        w.Blank(2);
        w.Line(QStringLiteral("Signature.....: _______________________"));
        w.Blank();
        w.Line("VOUCHER VALID FOR " + QString::number(s.ValidDays) + " DAYS ONLY");
        w.Blank();
    }
    if (type == QLatin1String("R") && copyNo == 2)
        docLines(w, s);
    w.Blank();
    // With company parameter 22 at "Y" the bar code carries the voucher key; any other value gives
    // the voucher number that is also printed in plain text above.
    spv_BarcodeAndClose(w, s.BarcodeSwitch == QLatin1String("Y") ? s.VoucherKey.trimmed() : s.VoucherNo,
                        s.OpenDrawer);
}

} // namespace

// Compares the whole code, case included, which is why spv_Read trims the stored type. Type D is
// not in the table, so copy would print it without a title line.
QString spv_TypeTitle(const QString& type)
{
    static const struct {
        const char* type;
        const char* title;
    } k_titles[] = {
        {"C", "CHANGE VOUCHER "},    {"E", "EMPTIES VOUCHER "},  {"G", "GIFT VOUCHER ISSUED"},
        {"P", "PENSION VOUCHER ISSUED"}, {"A", "ATM VOUCHER ISSUED"}, {"R", "RETURNS VOUCHER "},
        {"S", "STOKVEL VOUCHER"},    {"H", "STOKVEL DISCOUNT"},  {"T", "CORPORATE VOUCHER "},
    };
    for (const auto& t : k_titles)
        if (type == QLatin1String(t.type))
            return QString::fromLatin1(t.title);
    return {};
}

// Counts the days after the start date, so equal dates give 0. For example, 2024/01/31 to
// 2024/03/01 gives 30: one day to 1 February and 29 more in a leap year.
int spv_ValidDays(const QString& dateCreated, const QString& expDate)
{
    if (dateCreated.trimmed().isEmpty() || expDate.trimmed().isEmpty())
        return 0;
    const QDate from = QDate::fromString(dateCreated.trimmed(), QStringLiteral("yyyy/MM/dd"));
    const QDate to = QDate::fromString(expDate.trimmed(), QStringLiteral("yyyy/MM/dd"));
    if (!from.isValid() || !to.isValid())
        return 0;
    return int(from.daysTo(to));
}

// Reads only the branch and company fields of the slip, so a caller may pass one in which nothing
// else is filled. It starts with a reset, which ends any style the caller had switched on.
void spv_BranchBlock(TSlipWriter& w, const TVoucherSlip& s)
{
    w.Ctl(QByteArray("\x1B\x40", 2)).Ctl(QByteArray("\x1B\x45\x01", 3));
    w.Line(TSlipWriter::Cut(s.BRName, 50));
    w.Ctl(QByteArray("\x1B\x40", 2));
    sw_AddressBlock(w, s);
}

void spv_BarcodeAndClose(TSlipWriter& w, const QString& barcode, bool openDrawer)
{
    // The lengths are given explicitly because some of these codes end in a zero byte, which would
    // otherwise be dropped. They turn off the text under the bars, set the bar height to 80 dots
    // and the module width to 3, and centre the code.
    w.Ctl(QByteArray("\x1D\x48\x00", 3)).Ctl(QByteArray("\x1D\x66\x01", 3)).Ctl(QByteArray("\x1D\x68\x50", 3));
    w.Ctl(QByteArray("\x1D\x77\x03", 3)).Ctl(QByteArray("\x1B\x61\x01", 3));
    // This form of GS k has no length byte and reads up to the closing zero. A barcode of "V12" is
    // sent as 1D 6B 04 56 31 32 00; without the last byte the printer would take the lines that
    // follow as bar code data.
    w.Ctl(QByteArray("\x1D\x6B\x04", 3) + barcode.toLatin1() + QByteArray(1, '\0'));
    w.Ctl(QByteArray("\x1B\x61\x00", 3));
    // Feeds the printed end past the cutter before ESC m cuts the paper.
    w.Blank(7);
    w.Ctl(QByteArray("\x1B\x50\x01", 3)).Ctl(QByteArray("\x1B\x6D", 2));
    w.Blank();
    if (openDrawer)
        w.Ctl(prtc::DrawerPulse);
}

bool spv_Read(const QString& voucherNo, const QString& duplicate, TVoucherSlip& s)
{
    // Clears what an earlier read left, OpenDrawer included, so a caller that wants the drawer
    // opened must set it after this call.
    s = TVoucherSlip();
    s.VoucherNo = voucherNo;
    s.Duplicate = duplicate;
    s.PrintTime = sg_GetTime();
    TQuery& q = qData->vLoadQuery1;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << "SELECT * FROM POSVouchers" << " WHERE CO = " + sql_Quote(xCO)
          << " AND VoucherBranch = " + sql_Quote(xBranch) << " AND VoucherNo = " + sql_Quote(voucherNo);
    if (!openShown(q, QStringLiteral("100136"), QStringLiteral("POSVouchers"), QStringLiteral("spv_GetVoucherDetails")))
        return false;
    if (q.Eof()) {
        q.Close();
        return false;
    }
    // The stored type steers the title, the extra lines, the number of copies and the reading of
    // the return's lines, so padding blanks must go here.
    s.VoucherType = text(q, "VoucherType").trimmed();
    s.Account = text(q, "Account");
    s.Name = text(q, "Name");
    s.DateCreated = text(q, "DateCreated");
    s.TillNo = text(q, "TillNo");
    s.VoucherExpDate = text(q, "VoucherExpDate");
    s.Amount = amount(q, "Amount");
    s.DocNo = text(q, "DocNo");
    s.DocTxTp = text(q, "DocTxTp");
    s.Description = text(q, "Description");
    s.VoucherKey = text(q, "VoucherKey");
    s.ExternalNo = text(q, "ExternalNo");
    s.ReferenceNo = text(q, "ReferenceNo");
    q.Close();

    // The same query is used again, which is why the voucher's fields were copied out and the
    // query closed first. The document is looked up under xSHDEB, not under the voucher's xBranch.
    q.SQL.clear();
    q.SQL << "SELECT * FROM DOCHEADER" << " WHERE CO = " + sql_Quote(xCO) << " AND BRANCH = " + sql_Quote(xSHDEB)
          << " AND TXTP = " + sql_Quote(s.DocTxTp) << " AND DOCNO = " + sql_Quote(s.DocNo);
    // The sales rep is optional: a missing header leaves it blank, a failed read is shown, and in
    // both cases the voucher still prints without the Salesrep line.
    if (openShown(q, QStringLiteral("100136"), QStringLiteral("DOCHEADER"), QStringLiteral("spv_GetVoucherDetails"))) {
        if (!q.Eof())
            s.SalesRep = text(q, "SALESREP");
        q.Close();
    }

    s.ValidDays = spv_ValidDays(s.DateCreated, s.VoucherExpDate);
    sld_GetCashierName(xBranch, s.TillNo, QString(), s.CashierName);
    if (!s.SalesRep.trimmed().isEmpty())
        sld_GetSalesRep(xBranch, s.SalesRep, s.SalesRepName);
    s.BRName = xBRName;
    s.Address1 = xBRBusAddress1;
    s.Address2 = xBRBusAddress2;
    s.Address3 = xBRBusAddress3;
    s.Address4 = xBRBusAddress4;
    s.Tel = xBRTel;
    s.Fax = xBRFax;
    s.EMail = xBREmail;
    s.CORegNo = xCORegNo;
    s.COVatNo = xCOVatNo;
    s.CCYSymbol = xCCYSymbol;
    s.BarcodeSwitch = sfqor_GetParamValue(QStringLiteral("CO"), 22).trimmed();
    if (s.VoucherType == QLatin1String("R"))
        readDocLines(s);
    return true;
}

QByteArray spv_Layout(const TVoucherSlip& s)
{
    // Both copies go into one writer, so they leave as a single run of bytes, each with its own
    // bar code and cut.
    TSlipWriter w(k_width);
    copy(w, s, 1);
    if (s.VoucherType == QLatin1String("R"))
        copy(w, s, 2);
    return w.Bytes();
}

void spv_PrintVoucher(const QString& voucherType, const QString& voucherNo, const QString& duplicate)
{
    Q_UNUSED(voucherType);   // the stored type decides
    TVoucherSlip s;
    try {
        // False needs no message here: a failed read has already been shown, and a voucher that is
        // not found ends quietly.
        if (!spv_Read(voucherNo, duplicate, s))
            return;
    } catch (const EQorError& e) {   // a look-up that failed: nothing prints
        sg_ShowError(QStringLiteral("999999"), e.Message, QString::fromLatin1(k_unit), QStringLiteral("spv_PrintVoucher"));
        return;
    }
    QString reason;
    if (!sw_SendSlip(spv_Layout(s), xDefaultPrinter, QStringLiteral("RawPrint"), &reason))
        sg_ShowError(QStringLiteral("999999"), sw_FailureText(xDefaultPrinter, reason), QString::fromLatin1(k_unit),
                     QStringLiteral("spv_PrintVoucher"));
}
