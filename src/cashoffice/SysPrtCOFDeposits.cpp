/*
 * Prints the deposit slip and the recon slip of one cash-office deposit. The deposit is chosen by
 * the shared sdDeposit variables, which must be set before either print routine is called. Each
 * print routine fills a slip structure from the database, passes it to a layout function that
 * turns it into printer bytes, and sends those to the default printer. Reading and layout are kept
 * apart, so the layout functions work from the structure they are given and query nothing.
 */
#include "SysPrtCOFDeposits.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCofCcyLines.h"
#include "SysCofDayLoads.h"
#include "SysCofDeposits.h"
#include "SysFuncGlobal.h"
#include "SysMoneyFormats.h"
#include "SysSession.h"
#include "SysSlipWriter.h"
#include "SysUnitOfWork.h"


using namespace qor;

// Slip number, date and time together identify the deposit, and all three are matched as text. A
// blank branch means the session's own.
QString sdDepositSlipNo, sdDepositDate, sdDepositTime, sdDepositBranch;

namespace {

const QString kUnit = QStringLiteral("SysPrtCOFDeposits");

QString depositBranch() { return sdDepositBranch.trimmed().isEmpty() ? xBranch : sdDepositBranch.trimmed(); }

// The short name printed in the heading: the session's for its own branch,
// else the deposit's branch's own.
QString shortNameOf(const QString& branch)
{
    QString error;
    const QString name = cdl_BranchShortName(branch, &error);
    // A failed lookup is shown but does not stop the slip, which goes on with whatever name came
    // back.
    if (!error.isEmpty())
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: SYSBranch :-\r" + error, kUnit,
                     QStringLiteral("sd_GetDeposits"));
    return name;
}

// Pads on the right to 12 characters: 1234.5 becomes 1234.50 and five blanks. Longer values are
// not cut. sd_LayoutRecon also compares amounts in this form.
QString left12(double v) { return sg_FormatPrintf(QStringLiteral("%-12.2f"), v); }

// The lengths are given explicitly and must match the number of bytes, counting the escape as one.
const QByteArray kInit("\x1b@", 2);
const QByteArray kLarge("\x1b!1", 3);

// Titles are centred in 25 columns because they print in the large type, while normal lines use
// 39. The second kInit ends the large type; without it the rule and the body would be printed
// large as well.
void heading(TSlipWriter& w, const QString& branch, const QString& title)
{
    w.Ctl(kInit).Ctl(kLarge);
    w.Line(TSlipWriter::CentreIn(branch.left(30), 25));
    w.Line(TSlipWriter::CentreIn(title, 25));
    w.Ctl(kInit);
    w.Rule(QLatin1Char('-'));
}

// Ends both slips. The blank lines come before the last control bytes, so the text is fed onward
// before those are sent.
void closing(TSlipWriter& w, const QString& end)
{
    w.Blank(2);
    w.Line(QStringLiteral("Signature :____________________________"));
    w.Blank();
    w.Line(TSlipWriter::CentreIn(end, 39));
    w.Blank(5);
    w.Ctl(QByteArray("\x1b\x50\x01", 3));
    w.Ctl(QByteArray("\x1bm", 2));
    w.Blank();
    w.Ctl(QByteArray("\x1bp1", 3));
}

void stamp(TSlipWriter& w, const QString& date, const QString& time, const QString& user, const QString& mac)
{
    w.Line(QStringLiteral("Process Time Stamp : "));
    w.Line("Date    : " + date + " - " + time);
    w.Line("User    : " + user);
    w.Line("Machine : " + mac);
    w.Rule(QLatin1Char('-'));
}

void notFound(const char* routine)
{
    sg_ShowError(QStringLiteral("999999"), QStringLiteral("System Error : The Deposit Record was NOT FOUND"), kUnit,
                 QString::fromLatin1(routine));
}

} // namespace

// The order of the calls is the order on paper. Large type is switched on just for the two amounts
// and reset by kInit, so anything added between those two calls prints large.
QByteArray sd_LayoutDeposit(const TDepositSlip& s)
{
    TSlipWriter w(39);
    const auto dash = [&] { w.Rule(QLatin1Char('-')); };
    heading(w, s.branchShortName, QStringLiteral("*** Deposit SLIP ***"));
    w.Line("Deposit Date : " + s.depositDate + "  -  " + s.depositTime);
    w.Line("Dep.Slip No. : " + s.slipNo);
    w.Line("Reference    : " + s.reference);
    dash();
    w.Line(TSlipWriter::CentreIn(QStringLiteral("Deposit Values"), 39));
    dash();
    w.Ctl(kLarge);
    w.Line("Cash    : " + s.ccySymbol + " " + left12(s.cash));
    w.Blank();
    w.Line("Cheques : " + s.ccySymbol + " " + left12(s.cheques));
    w.Ctl(kInit);
    dash();
    // Needs both the split setting and a positive currency total, so a deposit without currency
    // lines prints no empty section. Of the six slots only those above zero get a line.
    if (s.split && s.ccyTotal > 0) {
        w.Line(QStringLiteral("SPLIT DEPOSIT VALUES :"));
        for (int n = 0; n < 6; ++n)
            if (s.ccyAmount[n] > 0)
                w.Line(s.ccyCode[n] + sg_FormatPrintf(QStringLiteral("%12.2f"), s.ccyAmount[n]));
        dash();
    }
    stamp(w, s.dtoDate, s.dtoTime, s.dtoUser, s.dtoMacID);
    closing(w, QStringLiteral("* END OF DEPOSIT SLIP *"));
    return w.Bytes();
}

QByteArray sd_LayoutRecon(const TReconSlip& s)
{
    TSlipWriter w(39);
    const auto dash = [&] { w.Rule(QLatin1Char('-')); };
    heading(w, s.branchShortName, QStringLiteral("*** RECON SLIP ***"));
    w.Line(TSlipWriter::CentreIn(QStringLiteral("Last Deposit"), 39));
    dash();
    w.Line("Date        : " + s.prevDtoDate + " - " + s.prevDtoTime);
    w.Line("Dep Slip No : " + s.prevSlipNo);
    w.Line("Reference   : " + s.prevReference);
    w.Line("Cash        : " + left12(s.prevCash));
    dash();
    w.Line(TSlipWriter::CentreIn(QStringLiteral("Pickup Values"), 39));
    dash();
    // Added up as doubles, so tills of 0.10 and 0.20 come to slightly more than 0.30. Printed and
    // compared through left12 they still equal a deposit of 0.30.
    double put = 0;
    for (const TReconSlipTill& t : s.tills) {
        w.Line("Till No: " + t.tillNo + "     Amount: " + left12(t.cash));
        put += t.cash;
    }
    dash();
    w.Line(TSlipWriter::CentreIn(QStringLiteral("Recon"), 39));
    dash();
    w.Line("PUT Amount     : " + left12(put));
    // The difference line below appears only when the two printed amounts differ, and is the
    // deposit less the pickups: pickups of 500 and a deposit of 480 give -20.00.
    w.Line("DEPOSIT Amount : " + left12(s.cash));
    // Amounts to the cent: a difference that only lives in the binary
    // fractions is no difference.
    if (left12(put) != left12(s.cash))
        w.Line("Defference     : " + left12(s.cash - put));
    dash();
    stamp(w, s.dtoDate, s.dtoTime, s.dtoUser, s.dtoMacID);
    closing(w, QStringLiteral("* END OF RECON SLIP *"));
    return w.Bytes();
}

// False stands for a failed read, whose error is shown here, and for a deposit that does not
// exist. If several rows match, the one with the lowest RecID is printed.
bool sd_GetDeposits(TDepositSlip& s)
{
    TRows r;
    try {
        r = uow_Read(qData->Corvane, QStringLiteral("SELECT * FROM POSCOFDeposits WHERE CO = $1 AND Branch = $2 AND "
                                               "DepositDate = $3 AND DepositTime = $4 AND DepositSlipNo = $5 "
                                               "ORDER BY RecID LIMIT 1"),
                                {xCO, depositBranch(), sdDepositDate, sdDepositTime, sdDepositSlipNo});
    } catch (const std::exception& e) {
        sg_ShowError(QStringLiteral("000-001"),
                     QStringLiteral("SQL Error on Table: POSCOFDeposits\r") + QString::fromUtf8(e.what()).trimmed(),
                     kUnit, QStringLiteral("sd_GetDeposits"));
        return false;
    }
    if (r.Empty())
        return false;
    const TRow row = r[0];
    s.branchShortName = shortNameOf(depositBranch());
    s.ccySymbol = xCCYSymbol;
    s.depositDate = row.Text("DepositDate");
    s.depositTime = row.Text("DepositTime");
    s.slipNo = row.Text("DepositSlipNo");
    s.reference = row.Text("Reference");
    s.cash = row.Amount("Cash");
    s.cheques = row.Amount("Cheques");
    s.dtoDate = row.Text("DTODate");
    s.dtoTime = row.Text("DTOTime");
    s.dtoUser = row.Text("DTOUser");
    s.dtoMacID = row.Text("DTOMacID");
    return true;
}

bool sd_Read_POSCOFTillCCYTxans(TDepositSlip& s)
{
    // Cleared before the read, so neither a failed read nor a reused slip can leave older currency
    // amounts in the slots.
    cof_ClearCcySlots(s.ccyCode, s.ccyAmount, s.ccyTotal);
    TRows r;
    try {
        // Searches with the slip number, date and time held in the slip, so sd_GetDeposits must
        // have filled it first. The branch still comes from the shared variable.
        r = uow_Read(qData->Corvane, QStringLiteral("SELECT * FROM POSCOFTillCCYTxans WHERE CO = $1 AND Branch = $2 AND "
                                               "TxTp = 'COFDEP' AND DocNo = $3 AND TranDate = $4 AND TranTime = $5 "
                                               "ORDER BY RecID"),
                                {xCO, depositBranch(), s.slipNo, s.depositDate, s.depositTime});
    } catch (const std::exception& e) {
        sg_ShowError(QStringLiteral("000-004"),
                     QStringLiteral("SQL Error on Table: POSCOFTillCCYTxans\r") + QString::fromUtf8(e.what()).trimmed(),
                     kUnit, QStringLiteral("sd_Read_POSCOFTillCCYTxans"));
        return false;
    }
    cof_FoldCcyLines(r, s.ccyCode, s.ccyAmount, s.ccyTotal);
    return true;
}

bool sd_GetRecon(TReconSlip& s)
{
    const TRecon r = dep_ReadRecon(depositBranch(), sdDepositSlipNo, sdDepositDate, sdDepositTime);
    // Tested before found, so that a database error is shown with its own number and is not taken
    // for a missing deposit only.
    if (!r.errorNo.isEmpty()) {
        sg_ShowError(r.errorNo, r.error, kUnit, QStringLiteral("sd_GetRecon"));
        return false;
    }
    if (!r.found)
        return false;
    s.branchShortName = shortNameOf(depositBranch());
    s.prevDtoDate = r.previous.dtoDate;
    s.prevDtoTime = r.previous.dtoTime;
    s.prevSlipNo = r.previous.slipNo;
    s.prevReference = r.previous.reference;
    s.prevCash = r.previous.cash;
    // Filling appends, so without this a slip used twice would list the earlier tills again and
    // add them to the PUT amount.
    s.tills.clear();
    for (const TReconTill& t : r.tills)
        s.tills << TReconSlipTill{t.tillNo, t.cash};
    s.cash = r.deposit.cash;
    s.dtoDate = r.deposit.dtoDate;
    s.dtoTime = r.deposit.dtoTime;
    s.dtoUser = r.deposit.dtoUser;
    s.dtoMacID = r.deposit.dtoMacID;
    return true;
}

void sd_PrintDepositslip()
{
    TDepositSlip slip;
    if (!sd_GetDeposits(slip)) {
        notFound("sd_PrintDepositslip");
        return;
    }
    // Set before the currency read, which is skipped when the setting is not Y. The layout reads
    // the same flag.
    slip.split = xCOParm30.trimmed() == QLatin1String("Y");
    // A failed currency read has already shown its error, and nothing is printed, so no slip goes
    // out without its currency section.
    if (slip.split && !sd_Read_POSCOFTillCCYTxans(slip))
        return;
    QString reason;
    sw_SendSlip(sd_LayoutDeposit(slip), xDefaultPrinter, QStringLiteral("Deposit Slip"), &reason);
}

void sd_PrintReconslip()
{
    TReconSlip slip;
    // Nothing is laid out or sent unless the deposit and its recon data were read in full.
    if (!sd_GetRecon(slip)) {
        notFound("sd_PrintReconslip");
        return;
    }
    QString reason;
    sw_SendSlip(sd_LayoutRecon(slip), xDefaultPrinter, QStringLiteral("Recon Slip"), &reason);
}
