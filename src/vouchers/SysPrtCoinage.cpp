/*
 * Reads one coin exchange voucher with its coin lines, lays it out as printer bytes and sends them
 * to the default slip printer. spcc_PrintCoinage drives the steps: spcc_Read fills a TCoinSlip
 * from two queries and the session's branch values, spcc_Layout turns it into bytes without
 * touching the database, and sw_SendSlip delivers them. A read that fails stops everything before
 * the printer is involved.
 */
#include "SysPrtCoinage.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

using namespace qor;

namespace {
const QString kUnit = QStringLiteral("SysPrtCoinage");
const QString kVoucherRoutine = QStringLiteral("spcc_PrintCoinageVoucher");

// The length is passed because some sequences end in a zero byte, at which a plain C string would
// stop.
QByteArray codes(const char* bytes, int n) { return QByteArray(bytes, n); }
} // namespace

bool spcc_Read(TDBConnection& connection, const QString& voucherNo, const QString& branch, TCoinSlip& s)
{
    const QString br = branch.trimmed().isEmpty() ? xBranch : branch.trimmed();
    // Starts from an empty slip, so no coin lines of an earlier voucher remain when the caller
    // reuses one.
    s = TCoinSlip{};
    s.VoucherNo = voucherNo;

    TQuery v(QStringLiteral("qryVoucher"), &connection);
    v.SQL << QStringLiteral("SELECT * FROM POSVouchers")
          << QStringLiteral(" WHERE CO = $1 AND VoucherBranch = $2 AND VoucherNo = $3 AND VoucherType = 'C'");
    v.Params = {xCO, br, voucherNo};
    try {
        v.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: POSVouchers :-\r" + e.Message, kVoucherRoutine,
                     kVoucherRoutine);
        return false;
    }
    // The query also filters on type C, so an existing voucher of another type ends here as not
    // found.
    if (v.IsEmpty()) {
        sg_ShowError(QStringLiteral("999999"), "System Error : POSVouchers Record NOT FOUND : " + voucherNo,
                     kVoucherRoutine, kVoucherRoutine);
        return false;
    }
    s.TillNo = v.FieldByName("TillNo").AsString().trimmed();
    s.DateCreated = v.FieldByName("DateCreated").AsString();
    s.DTOTime = v.FieldByName("DTOTime").AsString();
    s.Account = v.FieldByName("Account").AsString();
    s.Name = v.FieldByName("Name").AsString();
    s.HandlingFee = v.FieldByName("HandlingFee").AsFloat();
    s.Amount = v.FieldByName("Amount").AsFloat();

    TQuery c(QStringLiteral("qryCoins"), &connection);
    c.SQL << QStringLiteral("SELECT * FROM POSVouchCoins")
          << QStringLiteral(" WHERE CO = $1 AND VoucherBranch = $2 AND VoucherNo = $3")
          << QStringLiteral(" ORDER BY CoinValue ");
    c.Params = {xCO, br, voucherNo};
    try {
        c.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("100258"), "SQL Error on Table: POSVouchCoins :-\r" + e.Message, kUnit,
                     QStringLiteral("spcc_PrintCoinage"));
        return false;
    }
    // A voucher without coin lines is no failure: the slip then prints with a total counted of
    // zero.
    for (c.First(); !c.Eof(); c.Next())
        s.Coins << TCoinLine{c.FieldByName("Description").AsString(), c.FieldByName("CoinValue").AsFloat(),
                             c.FieldByName("CoinCount").AsFloat(), c.FieldByName("CoinTotal").AsFloat()};

    // The look-up comes after the queries because it needs the till number read above. An
    // EQorError from it is not caught here but in spcc_PrintCoinage.
    sld_GetCashierName(br, s.TillNo, QString(), s.CashierName);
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

QByteArray spcc_Layout(const TCoinSlip& s)
{
    // The slip is 39 characters wide, and the columns below are worked out to fill exactly that.
    TSlipWriter w(39);
    w.Ctl(codes("\x1B\x40", 2)).Ctl(codes("\x1B\x21\x31", 3)).Ctl(codes("\x1D\x42\x01", 3));
    w.Line(sg_CentreText(QStringLiteral("COIN EXCHANGE VOUCHER"), 28));
    w.Ctl(codes("\x1D\x42\x00", 3));
    w.Blank();
    w.Line(TSlipWriter::Cut(s.BRName, 26));
    w.Ctl(codes("\x1B\x40", 2));
    sw_AddressBlock(w, s);
    w.Ctl(codes("\x1B\x21\x31", 3));
    w.Line("Voucher No...: " + s.VoucherNo);
    w.Ctl(codes("\x1B\x40", 2));
    // The label takes 15 characters, so cutting till and cashier to 23 keeps the line at 38 at
    // most.
    w.Line("Till No......: " + TSlipWriter::Cut(s.TillNo + "/" + s.CashierName, 23));
    w.Line("Date Created.: " + s.DateCreated + "  -  " + s.DTOTime);
    w.Line("Account No...: " + s.Account);
    w.Line(TSlipWriter::Cut(s.Name, 39));
    w.Rule('=');
    w.Ctl(codes("\x1B\x2D\x31", 3));
    // Summed from the coin lines for print only; Total Due further down is the voucher's stored
    // Amount, not worked out from this sum and the fee.
    double counted = 0;
    for (const TCoinLine& c : s.Coins) {
        counted += c.CoinTotal;
        // Coins with no value on this voucher get no line.
        if (sg_SameAmount(c.CoinTotal, 0))
            continue;
        // The widths add up to the full line: 17 + 3 + 5 + 4 + 10 = 39, with the total in the last
        // ten places.
        w.Line(sg_PadRight(c.Description.trimmed(), ' ', 17) + " x " + sg_FormatNumber("%5.0f", c.CoinCount) +
               "    " + sg_FormatNumber("%10.2f", c.CoinTotal));
    }
    w.Ctl(codes("\x1B\x2D\x30", 3));
    w.Blank(2);
    // 29 blanks and 10 dashes place the rule under the amount column; the labels of the two totals
    // are padded to 29 for the same reason.
    const QString rule = QString(29, ' ') + QString(10, '-');
    w.Line(rule);
    w.Line("Total Counted... :           " + sg_FormatNumber("%10.2f", counted));
    w.Line("Handling Fee ... :           " + sg_FormatNumber("%10.2f", s.HandlingFee));
    w.Line(rule);
    w.Blank();
    w.Ctl(codes("\x1B\x21\x31", 3));
    w.Line("Total Due... :   " + sg_FormatNumber("%10.2f", s.Amount));
    w.Ctl(codes("\x1B\x40", 2));
    w.Ctl(codes("\x1D\x48\x00", 3)).Ctl(codes("\x1D\x66\x01", 3)).Ctl(codes("\x1D\x68\x50", 3));
    w.Ctl(codes("\x1D\x77\x03", 3)).Ctl(codes("\x1B\x61\x01", 3));
    w.Blank();
    // The whole number: eight characters would let two vouchers share a code.
    w.Ctl(codes("\x1D\x6B\x04", 3) + s.VoucherNo.trimmed().toLatin1() + QByteArray(1, '\0'));
    w.Blank(7);
    w.Ctl(codes("\x1B\x50\x01", 3)).Ctl(codes("\x1B\x6D", 2));
    return w.Bytes();
}

void spcc_PrintCoinage(TDBConnection& connection, const QString& voucherNo, const QString& branch)
{
    TCoinSlip s;
    try {
        // spcc_Read has already shown its reason when it answers false, so nothing more is
        // reported here.
        if (!spcc_Read(connection, voucherNo, branch, s))
            return;
    } catch (const EQorError& e) {   // a look-up that failed: nothing prints
        sg_ShowError(QStringLiteral("999999"), e.Message, kUnit, QStringLiteral("spcc_PrintCoinage"));
        return;
    }
    QString reason;
    // The layout is complete before it is sent, so the printer gets the slip as one piece.
    if (!sw_SendSlip(spcc_Layout(s), xDefaultPrinter, QStringLiteral("RawPrint"), &reason))
        sg_ShowError(QStringLiteral("999999"), sw_FailureText(xDefaultPrinter, reason), kUnit,
                     QStringLiteral("spcc_PrintCoinage"));
}
