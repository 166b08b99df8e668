/*
 * Prints the slip of one till pickup, identified by company, branch, till, cash-up number, date
 * and time. stpup_PrintPickupSlip reads the stored pickup with its labels, cashier and vouchers,
 * adds the currency amounts if the split is on, lays the slip out and sends it. The caller sets
 * the stpup globals first, and they must stay unchanged until the reads are done, as each query
 * builds its key from them. Failures reach the caller through stpupMessage, except a failed
 * currency read, which shows its own message.
 */
#include "SysPrtTillPickups.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCofCcyLines.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysMoneyFormats.h"
#include "SysSession.h"
#include "SysSlipWriter.h"
#include "SysUnitOfWork.h"


using namespace qor;

// The first three, together with stpupCashUpNo, pick the pickup; stpupMessage goes the other way
// and carries the reason back to the caller.
QString stpupTillNo, stpupPickUpDate, stpupPickUpTime, stpupMessage;
int stpupCashUpNo = 0;

namespace {

const QString kUnit = QStringLiteral("SysPrtTillPickups");

// Right-aligns the amount in 12 characters so the columns line up: 45.5 becomes 45.50 with seven
// blanks before it.
QString f12(double v) { return sg_FormatPrintf(QStringLiteral("%12.2f"), v); }

const QByteArray kInit("\x1b@", 2);
const QByteArray kLarge("\x1b!1", 3);

// The order must match $1 to $6 in the three queries that share this list. The cash-up number
// travels as text, which is why the queries cast $4 to integer.
QStringList pickupKey()
{
    return {xCO, xBranch, stpupTillNo, QString::number(stpupCashUpNo), stpupPickUpDate, stpupPickUpTime};
}

} // namespace

// Notes and coins are left out because they are a breakdown of the cash and would count it twice.
// Cash 300, made of notes 280 and coins 20, plus cards 150 gives 450.
double TPickupSlip::total() const
{
    return cash + cheques + creditCards + vouchers + wallets + transfers + tender[0] + tender[1] + tender[2] +
           tender[3];
}

// Thirteen characters and the " :" make 15, the width of the fixed labels such as the one for
// cash, so a long description cannot push its amount out of line.
QString stpup_TenderLabel(const QString& description) { return description.trimmed().left(13) + " :"; }

QByteArray stpup_Layout(const TPickupSlip& s)
{
    TSlipWriter w(39);
    const auto dash = [&] { w.Rule(QLatin1Char('-')); };
    w.Ctl(kInit).Ctl(kLarge);
    // Large print fits fewer characters on a line, so these two headings are centred in 25
    // columns.
    w.Line(TSlipWriter::CentreIn(s.branchShortName.left(30), 25));
    w.Line(TSlipWriter::CentreIn(QStringLiteral("*** Till PICK-UP ***"), 25));
    w.Ctl(kInit);
    dash();
    w.Line("Cash Office Till : " + s.cofTillNo);
    w.Line(s.cofTillName);
    dash();
    w.Line("Till No.    : " + s.tillNo);
    w.Line("Cashier     : " + s.cashier);
    w.Line("Date/Time   : " + s.pickupDate + " - " + s.pickupTime);
    w.Line("Cashup No.. : " + QString::number(s.cashupNo));
    dash();
    w.Ctl(kLarge);
    // The total is worked out from the slip's own tender fields and not read from the row, so it
    // follows whatever stpup_ReadPickup stored in them.
    w.Line("Pickup : " + s.ccySymbol + " " + sg_FormatPrintf(QStringLiteral("%-10.2f"), s.total()));
    w.Ctl(kInit);
    dash();
    w.Line(QStringLiteral("Pick-Up Values :-"));
    if (s.cash > 0) {
        w.Line("Cash.........: " + f12(s.cash));
        // Notes and coins are shown beneath the cash they belong to, so they appear only when
        // there is cash.
        if (s.notes > 0)
            w.Line("    >> Notes: " + f12(s.notes) + "  Coins: " + f12(s.coins));
        if (s.notes > 0 || s.coins > 0)
            w.Blank();
    }
    if (s.cheques > 0)
        w.Line("Cheques......: " + f12(s.cheques));
    if (s.creditCards > 0)
        w.Line("Credit Cards.: " + f12(s.creditCards));
    if (s.vouchers > 0)
        w.Line("Vouchers.....: " + f12(s.vouchers));
    if (s.wallets > 0)
        w.Line("e-Wallets....: " + f12(s.wallets));
    for (int n = 0; n < 4; ++n)
        if (s.tender[n] > 0)
            w.Line(s.tenderLabel[n] + f12(s.tender[n]));
    // The heading and rules are skipped when the list is empty, for example after a failed voucher
    // read; the voucher amount above still prints.
    if (s.vouchers != 0 && !s.voucherList.isEmpty()) {
        dash();
        w.Line(QStringLiteral("Voucher No.                      Amount"));
        dash();
        for (const TPickupSlipVoucher& v : s.voucherList)
            w.Line(v.voucherNo.trimmed().leftJustified(28, QLatin1Char('.')) + ": " +
                   sg_FormatAmount(v.amount, 2, true).rightJustified(10));
    }
    dash();
    // The switch alone is not enough: with no positive currency total the whole section is left
    // out, heading included.
    if (s.split && s.ccyTotal > 0) {
        w.Line(QStringLiteral("SPLIT PICKUP VALUES :"));
        for (int n = 0; n < 6; ++n)
            if (s.ccyAmount[n] > 0)
                w.Line(s.ccyCode[n] + f12(s.ccyAmount[n]));
        dash();
    }
    w.Line(QStringLiteral("Process Time Stamp : "));
    w.Line("Date    : " + s.dtoDate + " - " + s.dtoTime);
    w.Line("User    : " + s.dtoUser);
    w.Line("Machine : " + s.dtoMacID);
    dash();
    w.Blank(3);
    w.Line(QStringLiteral("Signature :____________________________"));
    w.Blank();
    w.Line(TSlipWriter::CentreIn(QStringLiteral("* END OF PICK-UP SLIP *"), 39));
    w.Blank(5);
    w.Ctl(QByteArray("\x1b\x50\x01", 3));
    w.Ctl(QByteArray("\x1bm", 2));
    w.Blank();
    w.Ctl(QByteArray("\x1bp1", 3));
    return w.Bytes();
}

bool stpup_ReadPickup(TPickupSlip& s)
{
    // Clears the reason of an earlier print, so text found here afterwards belongs to this pickup.
    stpupMessage.clear();
    TRows r;
    try {
        r = uow_Read(qData->Corvane, QStringLiteral("SELECT * FROM POSTillPickups WHERE CO = $1 AND Branch = $2 AND "
                                               "TillNo = $3 AND CashupNo = $4::integer AND PickupDate = $5 AND "
                                               "PickupTime = $6"),
                                pickupKey());
    } catch (const std::exception& e) {
        stpupMessage = QStringLiteral("SQL Error on Table: POSTillPickups\r") + QString::fromUtf8(e.what()).trimmed();
        return false;
    }
    if (r.Empty()) {
        stpupMessage = QStringLiteral("System Error : Pickup Record not Found");
        return false;
    }
    const TRow row = r[0];
    s.branchShortName = xBRShortName;
    // The cash-office till, like the branch name and currency symbol, comes from the current
    // session and not from the stored pickup.
    s.cofTillNo = xCOFTillNo;
    s.cofTillName = xCOFTillName;
    s.tillNo = stpupTillNo;
    s.cashupNo = stpupCashUpNo;
    s.pickupDate = stpupPickUpDate;
    s.pickupTime = stpupPickUpTime;
    s.ccySymbol = xCCYSymbol;
    s.cash = row.Amount("Cash");
    s.cheques = row.Amount("Cheques");
    s.creditCards = row.Amount("CreditCards");
    s.vouchers = row.Amount("Vouchers");
    s.transfers = row.Amount("Transfers");
    s.wallets = row.Amount("Wallets");
    s.tender[0] = row.Amount("TenderAmount1");
    s.tender[1] = row.Amount("TenderAmount2");
    s.tender[2] = row.Amount("TenderAmount3");
    s.tender[3] = row.Amount("TenderAmount4");
    s.notes = row.Amount("PickupNotes");
    s.coins = row.Amount("PickupCoins");
    s.dtoDate = row.Text("DTODate");
    s.dtoTime = row.Text("DTOTime");
    s.dtoUser = row.Text("DTOUser");
    s.dtoMacID = row.Text("DTOMacID");
    // The order has to follow TenderAmount1 to 4, because label and amount are paired by index in
    // the layout.
    const QString types[4] = {xTenderType1, xTenderType2, xTenderType3, xTenderType4};
    for (int n = 0; n < 4; ++n) {
        // Declared inside the loop so that one tender's description cannot carry over to the next.
        QString desc;
        sld_GetTenderDesc(types[n], desc);
        s.tenderLabel[n] = stpup_TenderLabel(desc);
    }
    sld_GetCashierName(xBranch, stpupTillNo, QString(), s.cashier);

    // The vouchers of exactly this pickup.
    s.voucherList.clear();
    // A pickup without a voucher amount needs no query and keeps the empty list.
    if (s.vouchers != 0) {
        try {
            const TRows v = uow_Read(qData->Corvane, 
                QStringLiteral("SELECT VoucherNo, VoucherKey, Amount FROM POSVouchers WHERE CO = $1 AND "
                               "VoucherBranch = $2 AND PickupTill = $3 AND CashupNo = $4::integer AND PickupDate = $5 "
                               "AND PickupTime = $6 ORDER BY VoucherNo"),
                pickupKey());
            for (const auto& line : v)
                s.voucherList << TPickupSlipVoucher{line.Text("VoucherNo"), line.Amount("Amount")};
        } catch (const std::exception& e) {
            // The pickup itself was read, so the function still returns true. A caller who wants
            // to know that vouchers are missing has to look at stpupMessage as well as the result.
            stpupMessage = QStringLiteral("SQL Error on Table: POSVouchers\r") + QString::fromUtf8(e.what()).trimmed();
        }
    }
    return true;
}

bool stpup_Read_POSTillCCYTxans(TPickupSlip& s)
{
    // Done before the query so that a failed read, or one without lines, leaves no earlier
    // currency amounts in the slip.
    cof_ClearCcySlots(s.ccyCode, s.ccyAmount, s.ccyTotal);
    TRows r;
    try {
        // Currency lines have no pickup number of their own here: type POSTPU, the cash-up number
        // as TxNo and the pickup's date and time tie them to it.
        r = uow_Read(qData->Corvane, QStringLiteral("SELECT * FROM POSTillCCYTxans WHERE CO = $1 AND Branch = $2 AND "
                                               "TillNo = $3 AND TxTp = 'POSTPU' AND TxNo = $4::integer AND "
                                               "TranDate = $5 AND TranTime = $6 ORDER BY RecID"),
                                pickupKey());
    } catch (const std::exception& e) {
        sg_ShowError(QStringLiteral("999999"),
                     QStringLiteral("SQL Error on Table: POSTillCCYTxans\r") + QString::fromUtf8(e.what()).trimmed(),
                     kUnit, QStringLiteral("stpup_Read_POSTillCCYTxans"));
        return false;
    }
    cof_FoldCcyLines(r, s.ccyCode, s.ccyAmount, s.ccyTotal);
    return true;
}

bool stpup_PrintPickupSlip()
{
    TPickupSlip slip;
    if (!stpup_ReadPickup(slip))
        return false;
    slip.split = xCOParm30.trimmed() == QLatin1String("Y");
    // Returns true although nothing was printed, because the error has already been shown and
    // false would tell the caller to look for a reason in stpupMessage.
    if (slip.split && !stpup_Read_POSTillCCYTxans(slip))
        return true;
    QString reason;
    if (!sw_SendSlip(stpup_Layout(slip), xDefaultPrinter, QStringLiteral("Till Pick-Up"), &reason)) {
        // Replaces a voucher-read message left by stpup_ReadPickup, so the printer failure is the
        // reason the caller sees. After a successful send that earlier message stays in place.
        stpupMessage = sw_FailureText(xDefaultPrinter, reason);
        return false;
    }
    return true;
}
