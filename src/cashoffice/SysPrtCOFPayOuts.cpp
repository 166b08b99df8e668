/*
 * Prints the slip of one stored cash-office payout or refund, chosen by smpDocNo within the
 * session's company and branch. smp_PrintPayOutSlip runs the steps: smp_GetRecord fills the slip
 * from the row, smp_Read_POSCOFTillCCYTxans adds the currency amounts when the split is switched
 * on, and smp_Layout makes the bytes for the printer. The record must be read first, since the
 * currency query uses the account code found in it. A failure in either read means no slip.
 */
#include "SysPrtCOFPayOuts.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCofCcyLines.h"
#include "SysFuncGlobal.h"
#include "SysMoneyFormats.h"
#include "SysSession.h"
#include "SysSlipWriter.h"
#include "SysUnitOfWork.h"


using namespace qor;

// smpDocNo is the key of both queries and is also printed; smpTitle is just the heading text.
QString smpDocNo, smpTitle;

namespace {

const QString kUnit = QStringLiteral("SysPrtCOFPayOut");


// Resets the printer to its defaults, which is also how the layout ends large print.
const QByteArray kInit("\x1b@", 2);
const QByteArray kLarge("\x1b!1", 3);

} // namespace

QByteArray smp_Layout(const TCofPayoutSlip& s)
{
    TSlipWriter w(39);
    const auto dash = [&] { w.Rule(QLatin1Char('-')); };
    // One layout serves both documents: POSCOP gives the payout wording, any other type the refund
    // wording, in the number and payee labels.
    const bool payout = s.txTp.trimmed() == QLatin1String("POSCOP");
    // GS B with 1 turns on white-on-black print for the title, and the one with 0 turns it off
    // again before the branch name.
    w.Ctl(kInit).Ctl(kLarge).Ctl(QByteArray("\x1d\x42\x01", 3));
    w.Line(TSlipWriter::CentreIn(s.title, 28));
    // The explicit length of 3 matters: the last byte is zero, and without a length the text would
    // end before it.
    w.Ctl(QByteArray("\x1d\x42\x00", 3));
    w.Line(TSlipWriter::CentreIn(s.branchShortName.left(27), 28));
    w.Ctl(kInit);
    dash();
    w.Line("Date/Time   : " + s.payDate + " - " + s.payTime);
    w.Line((payout ? QStringLiteral("Payout No   : ") : QStringLiteral("Refund No   : ")) + s.docNo);
    dash();
    // The account line is left out when blank. The labels here are 12 characters long, so a value
    // cut to 26 makes 38 and stays within the 39 columns.
    if (!s.sapGLAcNo.trimmed().isEmpty())
        w.Line("Account   : " + s.sapGLAcNo.left(26));
    w.Line((payout ? QStringLiteral("Paid To   : ") : QStringLiteral("Refund Ref: ")) + s.payee.left(26));
    w.Line("Details   : " + s.details.left(26));
    w.Line("Reference : " + s.reference.left(26));
    w.Line("Manager   : " + s.supervisor);
    dash();
    w.Ctl(kLarge);
    w.Line("Paid : " + s.ccySymbol + " " + sg_FormatPrintf(QStringLiteral("%-10.2f"), s.amount));
    w.Ctl(kInit);
    dash();
    // Needs both the switch and a positive total. Slots without a positive amount are passed over,
    // so amounts of 100, 0 and 20 print two lines.
    if (s.split && s.ccyTotal > 0) {
        w.Line(QStringLiteral("SPLIT PAYOUT VALUES :"));
        for (int n = 0; n < 6; ++n)
            if (s.ccyAmount[n] > 0)
                w.Line(s.ccyCode[n] + sg_FormatPrintf(QStringLiteral("%12.2f"), s.ccyAmount[n]));
        dash();
    }
    w.Line(QStringLiteral("Process Time Stamp : "));
    w.Line("Date    : " + s.dtoDate + " - " + s.dtoTime);
    w.Line("User    : " + s.dtoUser);
    dash();
    w.Blank(2);
    w.Line(QStringLiteral("Signature :____________________________"));
    w.Blank(7);
    w.Ctl(QByteArray("\x1b\x50\x01", 3));
    w.Ctl(QByteArray("\x1bm", 2));
    w.Blank();
    w.Ctl(QByteArray("\x1bp1", 3));
    return w.Bytes();
}

bool smp_GetRecord(TCofPayoutSlip& s)
{
    TRows r;
    try {
        // If several rows share the document number, the one with the lowest RecID is printed.
        r = uow_Read(qData->Corvane, QStringLiteral("SELECT * FROM POSCOFPayOuts WHERE CO = $1 AND Branch = $2 AND "
                                               "DocNo = $3 ORDER BY RecID LIMIT 1"),
                                {xCO, xBranch, smpDocNo});
    } catch (const std::exception& e) {
        sg_ShowError(QStringLiteral("999999"),
                     QStringLiteral("SQL Error on Table: POSCOFPayOuts\r") + QString::fromUtf8(e.what()).trimmed(),
                     kUnit, QStringLiteral("smp_GetRecord"));
        return false;
    }
    // Not reported here; smp_PrintPayOutSlip shows the message for a missing record.
    if (r.Empty())
        return false;
    const TRow row = r[0];
    s.title = smpTitle;
    s.branchShortName = xBRShortName;
    s.docNo = smpDocNo;
    s.ccySymbol = xCCYSymbol;
    s.txTp = row.Text("TxTp");
    s.payDate = row.Text("PayDate");
    s.payTime = row.Text("PayTime");
    s.sapGLAcNo = row.Text("SAPGLAcNo");
    s.payee = row.Text("Payee");
    s.details = row.Text("Details");
    s.reference = row.Text("Reference");
    s.supervisor = row.Text("Supervisor");
    s.amount = row.Amount("Amount");
    // Trimmed because it is more than slip data: the currency query compares it with TxTp.
    s.glAcNo = row.Text("GLAcNo").trimmed();
    s.dtoDate = row.Text("DTODate");
    s.dtoTime = row.Text("DTOTime");
    s.dtoUser = row.Text("DTOUser");
    s.dtoMacID = row.Text("DTOMacID");
    return true;
}

bool smp_Read_POSCOFTillCCYTxans(TCofPayoutSlip& s)
{
    // Clearing before the query keeps amounts from an earlier use of the slip out of this one,
    // even when the read fails or finds no lines.
    cof_ClearCcySlots(s.ccyCode, s.ccyAmount, s.ccyTotal);
    TRows r;
    try {
        r = uow_Read(qData->Corvane, QStringLiteral("SELECT * FROM POSCOFTillCCYTxans WHERE CO = $1 AND Branch = $2 AND "
                                               "TxTp = $3 AND DocNo = $4 ORDER BY RecID"),
                                {xCO, xBranch, s.glAcNo, smpDocNo});
    } catch (const std::exception& e) {
        sg_ShowError(QStringLiteral("999999"),
                     QStringLiteral("SQL Error on Table: POSCOFTillCCYTxans\r") + QString::fromUtf8(e.what()).trimmed(),
                     kUnit, QStringLiteral("smp_Read_POSCOFTillCCYTxans"));
        return false;
    }
    cof_FoldCcyLines(r, s.ccyCode, s.ccyAmount, s.ccyTotal);
    return true;
}

void smp_PrintPayOutSlip()
{
    TCofPayoutSlip slip;
    if (!smp_GetRecord(slip)) {
        sg_ShowError(QStringLiteral("99999"), QStringLiteral("System Error : PayOut Record not Found"), kUnit,
                     QStringLiteral("smp_PrintPayOutSlip"));
        return;
    }
    slip.split = xCOParm30.trimmed() == QLatin1String("Y");
    // Without its currency lines the slip is given up rather than printed incomplete; the read has
    // already shown the error.
    if (slip.split && !smp_Read_POSCOFTillCCYTxans(slip))
        return;
    QString reason;
    sw_SendSlip(smp_Layout(slip), xDefaultPrinter, QStringLiteral("Cash Office Payout"), &reason);
}
