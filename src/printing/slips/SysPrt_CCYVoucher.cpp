/*
 * Prints a currency change voucher along the same road as the ordinary voucher: spvccy_Read fills
 * a TCCYVoucherSlip, spvccy_Layout turns it into printer bytes, and spvccy_PrintVoucher joins the
 * two and sends the result. The branch block and the bar code ending come from SysPrtVoucher, so a
 * change to those two routines changes this slip as well. The voucher row is read through the
 * shared vLoadQuery1, whose earlier contents are lost.
 */
#include "SysPrt_CCYVoucher.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysPrtVoucher.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

using namespace qor;

namespace {

const char* const k_unit = "SysPrtVoucher";

// A column absent from the result gives an empty text, and amount gives 0, so the slip still
// prints with that value blank.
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

} // namespace

bool spvccy_Read(const QString& voucherNo, TCCYVoucherSlip& s)
{
    // Starts from an empty slip, which also puts OpenDrawer back to false; set it after the read,
    // not before.
    s = TCCYVoucherSlip();
    s.VoucherNo = voucherNo;
    s.PrintTime = sg_GetTime();
    TQuery& q = qData->vLoadQuery1;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    // By company and voucher branch as well as number: a number alone could
    // find another company's voucher.
    q.SQL << "SELECT * FROM POSVouchers" << " WHERE CO = " + sql_Quote(xCO)
          << " AND VoucherBranch = " + sql_Quote(xBranch) << " AND VoucherNo = " + sql_Quote(voucherNo);
    try {
        q.Open();
    } catch (const EDatabaseError& e) {
        q.Close();
        sg_ShowError(QStringLiteral("100136"), "SQL Error on Table: POSVOUCHERS\r" + e.Message,
                     QString::fromLatin1(k_unit), QStringLiteral("spvccy_GetVoucherDetails"));
        return false;
    }
    // Not found returns false without a message, unlike the failed read above, which has shown
    // one.
    if (q.Eof()) {
        q.Close();
        return false;
    }
    s.Account = text(q, "Account");
    s.Name = text(q, "Name");
    s.DateCreated = text(q, "DateCreated");
    s.TillNo = text(q, "TillNo");
    s.Amount = amount(q, "Amount");
    s.CCYCode = text(q, "CCYCode");
    s.CCYRate = amount(q, "CCYRate");
    s.CCYAmount = amount(q, "CCYAmount");
    q.Close();
    // Runs after the row is read because it needs the till number; a look-up failure raised here
    // is caught in spvccy_PrintVoucher.
    sld_GetCashierName(xBranch, s.TillNo, QString(), s.CashierName);
    s.HomeCCYCode = xCCYCode;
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
    return true;
}

QByteArray spvccy_Layout(const TCCYVoucherSlip& s)
{
    TSlipWriter w(39);
    w.Blank();
    w.Ctl(QByteArray("\x1B\x40", 2)).Ctl(QByteArray("\x1B\x21\x31", 3)).Ctl(QByteArray("\x1D\x42\x01", 3));
    w.Centre(QStringLiteral("CHANGE VOUCHER "), 26);
    w.Ctl(QByteArray("\x1D\x42\x00", 3)).Ctl(QByteArray("\x1B\x40", 2)).Ctl(QByteArray("\x1B\x45\x01", 3));
    // spv_BranchBlock takes the ordinary voucher's slip, so the branch and company fields are
    // copied into a temporary one. A field newly used by that block must be copied here too, or it
    // prints blank.
    TVoucherSlip b;
    b.BRName = s.BRName;
    b.Address1 = s.Address1;
    b.Address2 = s.Address2;
    b.Address3 = s.Address3;
    b.Address4 = s.Address4;
    b.Tel = s.Tel;
    b.Fax = s.Fax;
    b.EMail = s.EMail;
    b.CORegNo = s.CORegNo;
    b.COVatNo = s.COVatNo;
    spv_BranchBlock(w, b);
    w.Ctl(QByteArray("\x1B\x21\x31", 3));
    w.Line("Voucher No...: " + s.VoucherNo);
    w.Ctl(QByteArray("\x1B\x40", 2));
    w.Line("Till No......: " + TSlipWriter::Cut(s.TillNo + "/" + s.CashierName, 23));
    w.Line("Date Created.: " + s.DateCreated + "  -  " + s.PrintTime);
    if (!s.Account.trimmed().isEmpty())
        w.Line("Account No...: " + s.Account);
    w.Line("Name...: " + TSlipWriter::Cut(s.Name, 38));
    w.Rule('-');
    w.Ctl(QByteArray("\x1B\x21\x31", 3));
    // The foreign amount in enlarged print, for example the holder's name followed by "[USD]
    // 10.00".
    w.Line(s.Name.trimmed() + " [" + s.CCYCode + "] " + sg_FormatNumber(QStringLiteral("%-10.2f"), s.CCYAmount));
    w.Ctl(QByteArray("\x1B\x40", 2));
    w.Rule('-');
    // The minus sign in the formats pads on the right, which keeps the rate in its column: 185
    // fills ten places as "185.00" and four blanks, then come five blanks and the rate with four
    // decimals, such as 18.5000.
    w.Line(s.HomeCCYCode + " : " + sg_FormatNumber(QStringLiteral("%-10.2f"), s.Amount) + "     Rate: " +
           sg_FormatNumber(QStringLiteral("%-10.4f"), s.CCYRate));
    w.Blank(2);
    spv_BarcodeAndClose(w, s.VoucherNo, s.OpenDrawer);
    if (s.OpenDrawer)
        w.DrawerKick();
    w.Blank();
    return w.Bytes();
}

void spvccy_PrintVoucher(const QString& voucherType, const QString& voucherNo, const QString& duplicate)
{
    Q_UNUSED(voucherType);
    Q_UNUSED(duplicate);
    TCCYVoucherSlip s;
    try {
        // Both kinds of false end here without printing, as spvccy_Read has shown any database
        // error itself.
        if (!spvccy_Read(voucherNo, s))
            return;
    } catch (const EQorError& e) {   // a look-up that failed: nothing prints
        sg_ShowError(QStringLiteral("999999"), e.Message, QString::fromLatin1(k_unit),
                     QStringLiteral("spvccy_PrintVoucher"));
        return;
    }
    QString reason;
    // sw_SendSlip hands back the cause in reason, and sw_FailureText combines it with the printer
    // name for the message.
    if (!sw_SendSlip(spvccy_Layout(s), xDefaultPrinter, QStringLiteral("RawPrint"), &reason))
        sg_ShowError(QStringLiteral("999999"), sw_FailureText(xDefaultPrinter, reason), QString::fromLatin1(k_unit),
                     QStringLiteral("spvccy_PrintVoucher"));
}
