/*
 * Turns a saved voucher into the bytes of a printed slip and sends them to the slip printer.
 * PrintVoucherSlip drives the run: vs_Read collects the voucher, its branch, the company and the
 * session's till into one TVoucherIssueSlip, vs_Layout turns that struct into text and printer
 * codes, and the result goes out in a single send. The session's company, branch, till, currency
 * and printer must be set beforehand, because the queries and the slip take them from globals. A
 * failed or empty read ends the run before anything reaches the printer.
 */
#include "SysVoucherSlip.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

#include <QDate>

using namespace qor;

namespace {
const QString kPrg = QStringLiteral("POS930A");
// The length is passed explicitly because some sequences contain a zero byte. Built from a plain C
// string, "\x1D\x42\x00" would stop after two bytes instead of three.
QByteArray codes(const char* bytes, int n) { return QByteArray(bytes, n); }

// Text that does not fit yyyy/MM/dd, blank included, gives an invalid QDate, which vs_Read tests
// for before it calculates with the date.
QDate dateOf(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("yyyy/MM/dd")); }
} // namespace

QString vs_Title(const QString& type)
{
    const QString t = type.trimmed();
    if (t == QLatin1String("R"))
        return sg_CentreText(QStringLiteral("RETURN VOUCHER "), 27);
    if (t == QLatin1String("G"))
        return sg_CentreText(QStringLiteral("GIFT VOUCHER"), 27);
    if (t == QLatin1String("T"))
        return sg_CentreText(QStringLiteral("CHARITY VOUCHER"), 27);
    if (t == QLatin1String("C"))
        return sg_CentreText(QStringLiteral("CASH VOUCHER"), 27);
    // An unlisted type gives an empty title, and vs_Layout then leaves the title line out
    // altogether.
    return {};
}

QString vs_BarcodeDigits(const QString& tillNo, const QString& voucherNo)
{
    // Till "012" and voucher "4711" give "6" + "012" + "00004711" = "601200004711". These are the
    // 12 data digits of an EAN-13, so the total fits only with a three-character till.
    return "6" + tillNo.trimmed() + sg_PadLeft(voucherNo.trimmed().left(8), '0', 8);
}

bool vs_Read(const QString& voucherNo, TVoucherIssueSlip& s)
{
    // Start from an empty slip so that nothing of an earlier voucher survives. After a false
    // return the struct may be partly filled and must not be printed.
    s = TVoucherIssueSlip{};
    TQuery q(QStringLiteral("vQuery4"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM POSVOUCHERS ") << QStringLiteral(" WHERE CO = $1")
          << QStringLiteral(" AND VOUCHERBRANCH = $2") << QStringLiteral(" AND VOUCHERNO = $3");
    q.Params = {xCO, xBranch, voucherNo};
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: POSVOUCHERS\r" + e.Message, kPrg,
                     QStringLiteral("GetVoucherDetails"));
        return false;
    }
    if (q.IsEmpty())
        return false;
    s.VoucherNo = q.FieldByName("VoucherNo").AsString().trimmed();
    s.VoucherType = q.FieldByName("VoucherType").AsString();
    s.Account = q.FieldByName("Account").AsString();
    s.Name = q.FieldByName("Name").AsString();
    s.Description = q.FieldByName("Description").AsString();
    s.Amount = q.FieldByName("Amount").AsFloat();
    // A missing or unreadable creation date is replaced by the date from sg_GetDate(0), since the
    // validity below is counted from it.
    QDate created = dateOf(q.FieldByName("DateCreated").AsString());
    if (!created.isValid())
        created = dateOf(sg_GetDate(0));
    // Without a usable expiry date the validity comes from CO parameter 4, counted from the
    // creation date. A parameter that is not a number counts as 0 days.
    QDate expires = dateOf(q.FieldByName("VoucherExpDate").AsString());
    if (q.FieldByName("VoucherExpDate").AsString().trimmed().isEmpty() || !expires.isValid())
        expires = created.addDays(sfqor_GetParamValue(QStringLiteral("CO"), 4).trimmed().toInt());
    // Whole days between the two dates: created 2024/03/01 and expiring 2024/03/31 prints as 30
    // days. The count starts at creation, not at the day of printing.
    s.ValidDays = int(created.daysTo(expires));
    q.Close();

    TQuery b(QStringLiteral("vQuery4"), &qData->Corvane);
    b.SQL << QStringLiteral("SELECT * FROM SYSBRANCH ") << QStringLiteral(" WHERE   CO = $1")
          << QStringLiteral(" AND BRANCH = $2");
    b.Params = {xCO, xBranch};
    try {
        b.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: SYSBRANCH\r" + e.Message, kPrg,
                     QStringLiteral("GetSysBranchDet"));
        return false;
    }
    if (b.IsEmpty())
        return false;
    sld_GetBranchName(xCO, b.FieldByName("Branch").AsString(), s.BRName);
    s.Address1 = b.FieldByName("BRBusAddress1").AsString();
    s.Address2 = b.FieldByName("BRBusAddress2").AsString();
    s.Address3 = b.FieldByName("BRBusAddress3").AsString();
    s.Address4 = b.FieldByName("BRBusAddress4").AsString();
    s.Tel = b.FieldByName("BRTel").AsString();
    s.Fax = b.FieldByName("BRFax").AsString();
    s.EMail = b.FieldByName("BREMail").AsString();
    b.Close();

    TQuery c(QStringLiteral("vQuery4"), &qData->Corvane);
    c.SQL << QStringLiteral("SELECT * FROM SYSCOMPANY ") << QStringLiteral(" WHERE CO = $1");
    c.Params = {xCO};
    try {
        c.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("9999999"), "SQL Error on Table: SYSCOMPANY :-\r" + e.Message, kPrg,
                     QStringLiteral("GetCompanyDetails"));
        return false;
    }
    if (c.IsEmpty())
        return false;
    // The slip's own copy: the session's numbers stay as the log-in read them.
    s.CORegNo = c.FieldByName("CORegNo").AsString();
    s.COVatNo = c.FieldByName("COVatNo").AsString();
    c.Close();

    // The till and cashier are those of the current session; they are not read from the voucher
    // row. The barcode is built from this same till number.
    s.TillNo = xDefTillNo.trimmed();
    sld_GetCashierName(xBranch, s.TillNo, QString(), s.CashierName);
    s.PrintDate = sg_GetDate(0);
    s.PrintTime = sg_GetTime();
    s.CCYSymbol = xCCYSymbol;
    return true;
}

QByteArray vs_Layout(const TVoucherIssueSlip& s)
{
    TSlipWriter w(39);
    w.Blank();
    w.Ctl(codes("\x1B\x40", 2)).Ctl(codes("\x1B\x21\x31", 3)).Ctl(codes("\x1D\x42\x01", 3));
    // The title is set between two mode switches. The second one, after the title, must stay even
    // when there is no title, because the first is sent regardless.
    const QString title = vs_Title(s.VoucherType);
    if (!title.isEmpty())
        w.Line(title);
    w.Ctl(codes("\x1D\x42\x00", 3));
    w.Blank();
    w.Line(TSlipWriter::Cut(s.BRName, 30));
    w.Ctl(codes("\x1B\x40", 2));
    sw_AddressBlock(w, s);
    w.Line("Voucher No...  : " + s.VoucherNo);
    w.Line("Account No...  : " + s.Account);
    w.Line(TSlipWriter::Cut(s.Name, 38));
    // The label takes 9 characters, so with the cut at 28 the line comes to 37 at most, inside the
    // 39 given to the writer.
    w.Line("Reason : " + TSlipWriter::Cut(s.Description, 28));
    w.Blank();
    w.Line("Cashed at Till.: " + TSlipWriter::Cut(s.TillNo + "/" + s.CashierName, 20));
    w.Line("Date Cashed..  : " + s.PrintDate + "  -  " + s.PrintTime);
    w.Rule('-');
    w.Ctl(codes("\x1B\x21\x31", 3));
    // The format is left-aligned with two decimals in a field of 10, so 50 prints as "50.00"
    // followed by five blanks.
    w.Line("VOUCHER VALUE : " + s.CCYSymbol + " " + sg_FormatNumber("%-10.2f", s.Amount));
    w.Ctl(codes("\x1B\x40", 2));
    w.Rule('-');
    w.Blank(2);
    w.Line(QStringLiteral("Authorised by.: _______________________"));
    w.Blank(2);
    w.Line(QStringLiteral("Signature.....: _______________________"));
    w.Blank(2);
    w.Line(" Valid for " + QString::number(s.ValidDays) + " Days Only");
    w.Blank(4);
    w.Ctl(codes("\x1B\x40", 2)).Ctl(codes("\x1D\x68\x50", 3)).Ctl(codes("\x1D\x77\x03", 3));
    w.Ctl(codes("\x1B\x61\x01", 3));
    // The barcode command, its digits and a closing zero byte have to go out as one unbroken
    // sequence. The zero byte marks the end of the digits, so it cannot be dropped.
    w.Ctl(codes("\x1D\x6B\x02", 3) + vs_BarcodeDigits(s.TillNo, s.VoucherNo).toLatin1() + QByteArray(1, '\0'));
    w.Blank(6);
    w.Ctl(codes("\x1B\x50\x01", 3)).Ctl(codes("\x1B\x6D", 2));
    // The drawer kick as the slip printers of the branches expect it.
    w.Ctl(codes("\x1B\x70\x31\x1B\x70\x31\x1B\x70\x30\x1B\x70\x30\x1B\x70\x1B\x32\xFA\x0F", 18));
    w.Ctl(codes("\x1B\x70\x31", 3));
    return w.Bytes();
}

bool PrintVoucherSlip(const QString& voucherNo)
{
    TVoucherIssueSlip s;
    // vs_Read handles errors of its three queries itself. This catch covers the parameter and name
    // look-ups that it calls outside those try blocks.
    try {
        if (!vs_Read(voucherNo, s))
            return false;
    } catch (const EQorError& e) {   // a look-up that failed: nothing prints
        sg_ShowError(QStringLiteral("999999"), e.Message, kPrg, QStringLiteral("PrintVoucherSlip"));
        return false;
    }
    QString reason;
    // The layout is complete before the send starts, so the printer never receives a slip whose
    // data is still being read.
    if (!sw_SendSlip(vs_Layout(s), xDefaultPrinter, QStringLiteral("RawPrint"), &reason)) {
        sg_ShowError(QStringLiteral("999999"), sw_FailureText(xDefaultPrinter, reason), kPrg,
                     QStringLiteral("PrintVoucherSlip"));
        return false;
    }
    return true;
}
