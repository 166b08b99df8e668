/*
 * Prints the day-end slip of one branch and day, named by the two globals scofeodTranDate and
 * scofeodBranch. scofeod_PrintPayOutSlip drives it: SumPayOuts puts the ATM and management sums
 * into the slip, scofeod_GetDayRecord adds the history row's figures, scofeod_Layout turns the
 * slip into printer bytes and sw_SendSlip sends them. The first two must run in that order,
 * because the over/short worked out in the second uses the sums left by the first. A failed payout
 * read still lets the slip print with those sums at 0, while a failed or empty history read stops
 * it.
 */
#include "SysPrtCOFEndOfDay.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCOFCalc.h"
#include "SysCofDayLoads.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysMoneyMasks.h"
#include "SysSession.h"
#include "SysSlipWriter.h"
#include "SysUnitOfWork.h"


using namespace qor;

// Serves unchanged as the key of both day queries and as the date printed on the slip, so it must
// have the same form as the stored dates.
QString scofeodTranDate;
QString scofeodBranch;

namespace {

const QString kUnit = QStringLiteral("SysPrtCOFEndOfDay");


// "%10.2n" with the thousands blank; a minus sign prints as ",".
QString amountText(double v) { return sg_ReplaceNonDigits(sg_FormatMask(QStringLiteral("%10.2n"), v)); }
// Used for the over and short lines, where the sign is carried by the wording; the caller passes a
// positive number.
QString overText(double v) { return sg_ReplaceNonDigits(sg_FormatNumber(QStringLiteral("%10.2f"), v)); }

// Both reads take their branch from here, so the payout sums and the history row belong to the
// same branch. A branch of blanks counts as not set.
QString dayBranch() { return scofeodBranch.trimmed().isEmpty() ? xBranch : scofeodBranch.trimmed(); }

void readError(const QString& errorNo, const QString& table, const std::exception& e, const QString& routine)
{
    sg_ShowError(errorNo, "SQL Error on Table: " + table + " :-\r" + QString::fromUtf8(e.what()).trimmed(), kUnit,
                 routine);
}

// The short name printed in the heading: the session's for its own branch,
// else the consolidated branch's own.
QString shortNameOf(const QString& branch)
{
    QString error;
    const QString name = cdl_BranchShortName(branch, &error);
    // A failed lookup is reported but does not stop the slip; the heading takes whatever name came
    // back.
    if (!error.isEmpty())
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: SYSBranch :-\r" + error, kUnit,
                     QStringLiteral("scofeod_GetDayRecord"));
    return name;
}

// The tender forms of the extra tenders 1 to 4 of the branch (branch
// parameters 10 to 13); a tender without a code or a description has none.
void tenderForms(const QString& branch, QString forms[4])
{
    // Filled just for a branch other than the session's, whose own parameters come from
    // sfqor_GetParamValue. A number that is not in the hash gives an empty string, and that tender
    // is then skipped.
    QHash<int, QString> own;
    if (branch != xBranch) {
        QString error;
        own = cdl_BranchParameters(branch, &error);
    }
    for (int n = 0; n < 4; ++n) {
        forms[n].clear();
        const QString type =
            (branch == xBranch ? sfqor_GetParamValue(QStringLiteral("BRANCH"), 10 + n) : own.value(10 + n)).trimmed();
        if (type.isEmpty())
            continue;
        QString desc;
        sld_GetTenderDesc(type, desc);
        // The form comes from the global xRetStr[4], not from an argument, so it has to be read
        // right after sld_GetTenderDesc, before another call can change it.
        if (!desc.trimmed().isEmpty())
            forms[n] = xRetStr[4].trimmed();
    }
}

// The payout sums the figures need beside the slip's own lines.
struct TPayoutSums {
    double atmPay = 0, atmReturn = 0, manReturn = 0;
};

// Sums the day's payouts per account code and picks out three codes. A code without payouts keeps
// 0, and other codes are ignored here because the slip's payout total comes from the history row.
TPayoutSums readPayoutSums(const QString& branch)
{
    TPayoutSums s;
    try {
        // The columns are read by position below, so the code must stay first and the sum second
        // in the SELECT.
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT GLAcNo, SUM(Amount) AS Amount FROM POSCOFPayOuts WHERE CO = $1 AND Branch = $2 "
                           "AND PayDate = $3 GROUP BY GLAcNo"),
            {xCO, branch, scofeodTranDate});
        for (const auto& row : r) {
            const QString code = row.Text(0).trimmed();
            if (code == QLatin1String("ATMPAY"))
                s.atmPay = row.Amount(1);
            else if (code == QLatin1String("ATMRTN"))
                s.atmReturn = row.Amount(1);
            else if (code == QLatin1String("MANRTN"))
                s.manReturn = row.Amount(1);
        }
    } catch (const std::exception& e) {
        readError(QStringLiteral("220-10"), QStringLiteral("POSCOFPayOuts"), e, QStringLiteral("SumPayOuts"));
        // An error can come after some sums were already set; resetting them all avoids a slip
        // with a partial set.
        s = TPayoutSums{};
    }
    return s;
}

} // namespace

QByteArray scofeod_Layout(const TCofEndOfDaySlip& s)
{
    TSlipWriter w(39);
    const auto dash = [&] { w.Rule(QLatin1Char('-')); };
    const auto line = [&](const char* label, double v) { w.Line(QString::fromLatin1(label) + amountText(v)); };
    w.Ctl(QByteArray("\x1b@", 2)).Ctl(QByteArray("\x1b!1", 3));
    // The heading is in large print, where fewer characters fit on a line, so it is centred in 29
    // columns instead of 39. The ESC @ after it brings back normal print for the rest.
    w.Line(TSlipWriter::CentreIn(QStringLiteral("* CASH OFFICE DAY END *"), 29));
    w.Line(TSlipWriter::CentreIn(s.branchShortName.left(29), 29));
    w.Ctl(QByteArray("\x1b@", 2));
    dash();
    w.Line("Date/Time   : " + s.tranDate + " - " + s.closeTime);
    dash();
    line("Opening Float...........: ", s.openFloat);
    w.Blank();
    line("Add: PickUps............: ", s.totalPickups);
    // The ATM and management lines appear just when their sum is not zero; the other amounts print
    // even at 0.00.
    if (!sg_SameAmount(s.atmReturn, 0))
        line("Add: ATM Returns........: ", s.atmReturn);
    w.Blank();
    line("Less: Payouts...........: ", s.payouts);
    line("Less: Deposits..........: ", s.deposits);
    if (!sg_SameAmount(s.atmReplenish, 0))
        line("Less: ATM Replenishments: ", s.atmReplenish);
    if (!sg_SameAmount(s.manReplenish, 0))
        line("Less: MAN Replenishments: ", s.manReplenish);
    w.Blank();
    line("Less: Cards/Vouchers....: ", s.cardsVouchers);
    w.Blank();
    line("Closing Float...........: ", s.closeFloat);
    w.Blank();
    // Rounding to cents first keeps a floating-point remainder from showing as a difference: 0.001
    // becomes 0 and prints as balanced. With -12.5 the last branch runs and prints SHORT with
    // 12.50, the sign turned.
    const double r = sg_RoundTo(2, s.overShort);
    if (sg_SameAmount(r, 0))
        w.Line(QStringLiteral("  CASH OFFICE TILL BALANCED"));
    else if (r > 0)
        w.Line("Till is OVER...: " + overText(r));
    else
        w.Line("Till is SHORT..: " + overText(-r));
    dash();
    w.Blank();
    w.Line(TSlipWriter::CentreIn(QStringLiteral("* CLOSE OF DAY *"), 39));
    w.Blank(7);
    w.Ctl(QByteArray("\x1b\x50\x01", 3));
    w.Ctl(QByteArray("\x1bm", 2));
    w.Blank();
    w.Ctl(QByteArray("\x1bp1", 3));
    return w.Bytes();
}

bool SumPayOuts(TCofEndOfDaySlip& s)
{
    // ATMPAY money becomes the ATM replenishment, ATMRTN the ATM return and MANRTN the management
    // replenishment of the slip.
    const TPayoutSums p = readPayoutSums(dayBranch());
    s.atmReplenish = p.atmPay;
    s.atmReturn = p.atmReturn;
    s.manReplenish = p.manReturn;
    return true;
}

// Expects the three sums of SumPayOuts in the slip already. Nothing in the slip is changed before
// the row is found, so a false return leaves it as it was.
bool scofeod_GetDayRecord(TCofEndOfDaySlip& s)
{
    const QString branch = dayBranch();
    TRows r;
    try {
        r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT * FROM POSCOFConsolidateHist WHERE CO = $1 AND Branch = $2 AND TranDate = $3"),
            {xCO, branch, scofeodTranDate});
    } catch (const std::exception& e) {
        readError(QStringLiteral("999999"), QStringLiteral("POSCOFConsolidateHist"), e,
                  QStringLiteral("scofeod_GetDayRecord"));
        return false;
    }
    if (r.Empty()) {
        sg_ShowError(QStringLiteral("99999"), QStringLiteral("System Error : PayOut Record not Found"), kUnit,
                     QStringLiteral("scofeod_PrintPayOutSlip"));
        return false;
    }
    const TRow row = r[0];
    // Collects the inputs of cof_OverShort, which works from this struct and not from the printed
    // lines. A new figure that affects the balance has to be set here too.
    TCofDayFigures f;
    tenderForms(branch, f.tenderForm);
    f.openFloat = row.Amount("openfloat");
    f.closeFloat = row.Amount("closefloat");
    f.cash = row.Amount("cash");
    f.cheques = row.Amount("cheques");
    f.creditCards = row.Amount("creditcards");
    f.vouchers = row.Amount("vouchers");
    f.transfers = row.Amount("transfers");
    f.wallets = row.Amount("wallets");
    // Builds the column names tender1amount to tender4amount. The temporary text behind
    // constData() lives until the end of the statement, long enough for the call.
    for (int n = 0; n < 4; ++n)
        f.tender[n] = row.Amount(QStringLiteral("tender%1amount").arg(n + 1).toUtf8().constData());
    f.payOuts = row.Amount("payouts");
    f.deposits = row.Amount("deposits");
    f.atmReplenish = s.atmReplenish;
    f.atmReturn = s.atmReturn;
    f.replenishments = s.manReplenish;

    s.branchShortName = shortNameOf(branch);
    s.tranDate = scofeodTranDate;
    s.closeTime = row.Text("dtotime");
    s.openFloat = f.openFloat;
    s.closeFloat = f.closeFloat;
    // Adds every kind of tender: cash 500, cheques 100, cards 200 and vouchers 50 with the rest 0
    // give 850. The cards and vouchers line below then shows 250 of that same money.
    s.totalPickups = f.cash + f.cheques + f.creditCards + f.vouchers + f.transfers + f.wallets + f.tender[0] +
                     f.tender[1] + f.tender[2] + f.tender[3];
    s.cardsVouchers = f.creditCards + f.vouchers;
    s.payouts = f.payOuts;
    s.deposits = f.deposits;
    s.overShort = cof_OverShort(f);
    return true;
}

void scofeod_PrintPayOutSlip()
{
    TCofEndOfDaySlip slip;
    // Must come before scofeod_GetDayRecord, which copies these sums into the over/short figures.
    // Its result is not tested because it is true even after a failed read.
    SumPayOuts(slip);
    if (!scofeod_GetDayRecord(slip))
        return;
    QString reason;
    sw_SendSlip(scofeod_Layout(slip), xDefaultPrinter, QStringLiteral("Cash Office Day End"), &reason);
}
