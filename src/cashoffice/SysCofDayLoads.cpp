/*
 * Turns grouped sums from the till, document and cash-office tables into plain values: the SQL
 * does the grouping, and the code after it decides which box a transaction type adds to or takes
 * from. The functions that read go through uow_Read on qData->Corvane for the session's company
 * xCO and pass a caught exception's text to the caller's error string. They keep no state between
 * calls and need no order of calls. Column positions tie a statement to the code that unpacks it,
 * so a column added to a SELECT shifts the indexes after it.
 */
#include "SysCofDayLoads.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysUnitOfWork.h"

#include <QMap>
#include <QSet>


using namespace qor;

namespace {

QString serverText(const std::exception& e) { return QString::fromUtf8(e.what()).trimmed(); }

// Accepts a null error, for callers that don't want the text. The loads write to error only on
// failure and don't clear it on success, so a caller that tests it must pass in an empty string.
void fail(QString* error, const std::exception& e)
{
    if (error)
        *error = serverText(e);
}

// The ten tender sums of a statement, in this order.
const char* kTenderSums =
    "COALESCE(SUM(Cash), 0), COALESCE(SUM(Cheques), 0), COALESCE(SUM(CreditCards), 0), COALESCE(SUM(Vouchers), 0), "
    "COALESCE(SUM(Transfers), 0), COALESCE(SUM(Wallets), 0), COALESCE(SUM(TenderAmount1), 0), "
    "COALESCE(SUM(TenderAmount2), 0), COALESCE(SUM(TenderAmount3), 0), COALESCE(SUM(TenderAmount4), 0)";

// Unpacks the ten columns of kTenderSums starting at column first; the order here must match that
// list. With first = 7, cash is column 7, wallets column 12, the four tenders columns 13 to 16,
// and the next free column is 17.
TCofTenders tenders(const TRow& r, int first)
{
    TCofTenders t;
    t.cash = r.Amount(first);
    t.cheques = r.Amount(first + 1);
    t.creditCards = r.Amount(first + 2);
    t.vouchers = r.Amount(first + 3);
    t.transfers = r.Amount(first + 4);
    t.wallets = r.Amount(first + 5);
    for (int n = 0; n < 4; ++n)
        t.tender[n] = r.Amount(first + 6 + n);
    return t;
}

// Exact, case-sensitive comparison, which is why the statements trim the type codes before they
// get here.
bool isOneOf(const QString& v, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (v == QLatin1String(c))
            return true;
    return false;
}

// The till rows (alias m) balanced up ("B") and not yet closed for the
// date $3: a till belongs to the day of its cash-up, the latest date its
// documents of that cash-up carry, else the date it was balanced on; one
// with neither counts on the business date $4.
const char* kBalancedForDate =
    "m.CO = $1 AND m.Branch = $2 AND m.Status = 'B' AND COALESCE((SELECT MAX(d.TranDate) FROM DOCHeader d "
    "WHERE d.CO = m.CO AND d.Branch = m.Branch AND d.TillNo = m.TillNo AND d.CashUpnumber = m.CashupNo AND "
    "m.CashupNo <> 0), NULLIF(TRIM(m.DTODate), ''), $4) = $3";

} // namespace

// An aggregate without GROUP BY answers one row even when nothing matches, and COALESCE turns its
// null sums into 0, so r[0] can be read without a test and a day without pickups gives zeros.
TCofTenders cdl_SumPickups(const QString& branch, const QString& date, QString* error)
{
    try {
        const TRows r = uow_Read(qData->Corvane, 
            "SELECT " + QString::fromLatin1(kTenderSums) +
                " FROM POSCOFPickUps WHERE CO = $1 AND Branch = $2 AND PickUpDate = $3",
            {xCO, branch, date});
        return tenders(r[0], 0);
    } catch (const std::exception& e) {
        fail(error, e);
    }
    return {};
}

double cdl_SumDeposits(const QString& branch, const QString& date, QString* error)
{
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT COALESCE(SUM(Cash + Cheques), 0) FROM POSCOFDeposits WHERE CO = $1 AND Branch = $2 "
                           "AND DepositDate = $3"),
            {xCO, branch, date});
        return r[0].Amount(0);
    } catch (const std::exception& e) {
        fail(error, e);
    }
    return 0;
}

// Reads one sum per group code and sorts the sums into four boxes. A code that matches no branch
// of the chain is dropped without an error.
TCofMovements cdl_SumPayOuts(const QString& branch, const QString& date, QString* error)
{
    TCofMovements m;
    try {
        for (const auto& r : uow_Read(qData->Corvane, 
                 QStringLiteral("SELECT TRIM(GLAcNo), COALESCE(SUM(Amount), 0) FROM POSCOFPayOuts WHERE CO = $1 AND "
                                "Branch = $2 AND PayDate = $3 GROUP BY TRIM(GLAcNo)"),
                 {xCO, branch, date})) {
            const QString kind = r.Text(0);
            const double sum = r.Amount(1);
            if (kind == QLatin1String("ATMPAY"))
                m.atmReplenish += sum;
            else if (kind == QLatin1String("ATMRTN"))
                m.atmReturn += sum;
            else if (isOneOf(kind, {"MANPAY", "SUPPAY", "DEBPAY"}))
                m.payOuts += sum;
            else if (kind == QLatin1String("MANRTN"))
                m.replenishments += sum;
        }
    } catch (const std::exception& e) {
        fail(error, e);
        // Drops whatever was summed before the failure, so a caller never gets half of the
        // movements.
        return {};
    }
    return m;
}

// Every transaction type found becomes a posting line, but only the types named below move the
// tender boxes. Columns: 0 the type, 1 to 6 the totals, 7 to 16 the tenders, 17 and 18 the
// roundings.
TCofDocuments cdl_ExtractTxans(const QString& branch, const QString& date, QString* error)
{
    TCofDocuments d;
    try {
        const TRows rows = uow_Read(qData->Corvane, 
            "SELECT TRIM(TxTp), COALESCE(SUM(TotalExcl), 0), COALESCE(SUM(TotalIncl), 0), "
            "COALESCE(SUM(TotalTaxable), 0), COALESCE(SUM(TotalVAT), 0), COALESCE(SUM(TotalExempt), 0), "
            "COALESCE(SUM(TotalCostExcl), 0), " +
                QString::fromLatin1(kTenderSums) +
                ", COALESCE(SUM(RoundingUp), 0), COALESCE(SUM(RoundingDown), 0) FROM DOCHeader WHERE CO = $1 AND "
                "SourceBranch = $2 AND TranDate = $3 GROUP BY TRIM(TxTp) ORDER BY TRIM(TxTp)",
            {xCO, branch, date});
        for (const auto& r : rows) {
            TCofPostingLine line;
            line.txTp = r.Text(0);
            sld_GetTxDesc(line.txTp, line.details);
            line.totalExcl = r.Amount(1);
            line.totalIncl = r.Amount(2);
            // Kept out of the posting line, which has no field for it; it serves only as the
            // commission of POSCVN below.
            const double taxable = r.Amount(3);
            line.totalVAT = r.Amount(4);
            line.totalExempt = r.Amount(5);
            line.totalCost = r.Amount(6);
            d.lines << line;
            const TCofTenders t = tenders(r, 7);
            const double up = r.Amount(17), down = r.Amount(18);
            TCofTenders& b = d.tenders;
            // These types bring tender in, so their amounts and roundings are added as they stand.
            if (isOneOf(line.txTp, {"POSCSH", "DEBPMT", "POSLPM", "POSVSA"})) {
                b.cash += t.cash;
                b.cheques += t.cheques;
                b.creditCards += t.creditCards;
                b.vouchers += t.vouchers;
                b.transfers += t.transfers;
                b.wallets += t.wallets;
                for (int n = 0; n < 4; ++n)
                    b.tender[n] += t.tender[n];
                d.roundingUp += up;
                d.roundingDown += down;
            }
            // Stands apart from the two lists because POSVCS also runs through the block below. A
            // POSVCS sum with cash 100 adds 100 to vouchers here and takes 100 off cash there, so
            // the value moves from one box to the other.
            if (line.txTp == QLatin1String("POSVCS"))
                b.vouchers += t.cash;
            // These types take tender out. Vouchers are the exception: they are not taken off the
            // voucher box but counted as vouchers generated, so a POSCSR sum with vouchers 30
            // leaves b.vouchers alone and adds 30 to vouchersGenerated.
            if (isOneOf(line.txTp, {"POSCSR", "DEBPMR", "POSLBR", "POSLER", "POSVCS", "POSCVN"})) {
                b.cash -= t.cash;
                b.cheques -= t.cheques;
                b.creditCards -= t.creditCards;
                // For POSCVN the voucher value comes from the exclusive total and the commission
                // from the taxable total. Cash gets the inclusive total on top of the subtraction
                // above: inclusive 100 with a cash tender of 95 changes the cash box by +5.
                if (line.txTp == QLatin1String("POSCVN")) {
                    d.vouchersGenerated += line.totalExcl;
                    d.vouchersCommission += taxable;
                    b.cash += line.totalIncl;
                } else {
                    d.vouchersGenerated += t.vouchers;
                }
                b.transfers -= t.transfers;
                b.wallets -= t.wallets;
                for (int n = 0; n < 4; ++n)
                    b.tender[n] -= t.tender[n];
                d.roundingUp -= up;
                d.roundingDown -= down;
            }
        }
    } catch (const std::exception& e) {
        fail(error, e);
    }
    return d;
}

// The sign comes from the SQL: the four listed types count as plus and any other type as minus. A
// POSDBP of 200 and a 50 of an unlisted type give 150.
double cdl_TillPayOuts(const QString& branch, const QString& date, QString* error)
{
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN TRIM(TxTp) IN ('POSDBP', 'POSDSB', 'POSCOP', 'DEBRFN') "
                           "THEN Amount ELSE -Amount END), 0) FROM POSPayOuts WHERE CO = $1 AND Branch = $2 AND "
                           "PayDate = $3"),
            {xCO, branch, date});
        return r[0].Amount(0);
    } catch (const std::exception& e) {
        fail(error, e);
    }
    return 0;
}

// Works in passes over one map keyed by till number. The documents of the day create the rows; the
// later reads only fill rows that exist, so a till without documents on the date doesn't appear
// even if it has a cash-up or payouts. The footer is summed last. Rows come out in the text order
// of the map's keys, so till "10" stands before till "2".
TCofTillSummary cdl_TillTenderActivity(const QString& branch, const QString& date, bool withDisbursements,
                                       QString* error)
{
    TCofTillSummary s;
    QMap<QString, TCofTillRow> tills;
    const QString businessDate = sg_GetDate(0);
    // A text comparison, so date must be in the same format that sg_GetDate(0) answers.
    const bool today = date == businessDate;
    const QStringList key{xCO, branch, date};
    // The order matters: kBalancedForDate takes the asked date as $3 and the business date as $4,
    // its last fallback.
    const QStringList dayKey{xCO, branch, date, businessDate};
    // Needs a statement that names POSTillMaster m. For example, a cash-up with documents dated
    // the 5th and the 6th counts on the 6th; with cash-up number 0 the documents are ignored and
    // DTODate decides.
    const QString balanced = QString::fromLatin1(kBalancedForDate);
    try {
        // The documents per till and type.
        for (const auto& r : uow_Read(qData->Corvane, 
                 "SELECT TRIM(TillNo), TRIM(TxTp), COALESCE(SUM(TotalTaxable), 0), " +
                     QString::fromLatin1(kTenderSums) +
                     ", COALESCE(SUM(RoundingUp), 0), COALESCE(SUM(RoundingDown), 0) FROM DOCHeader WHERE CO = $1 "
                     "AND SourceBranch = $2 AND TranDate = $3 GROUP BY TRIM(TillNo), TRIM(TxTp)",
                 key)) {
            const QString tillNo = r.Text(0), txTp = r.Text(1);
            // Creates the till's row on first sight. A till comes back once per transaction type,
            // so the amounts below build up over several passes of the loop.
            TCofTillRow& row = tills[tillNo];
            row.tillNo = tillNo;
            // Column 2 is the taxable sum, used for coinage; the tenders start at 3 and end at 12,
            // followed by the two roundings.
            const TCofTenders t = tenders(r, 3);
            const double up = r.Amount(13), down = r.Amount(14);
            // Adds or takes off all ten tenders and both roundings of this result row, depending
            // on the sign.
            const auto add = [&](double sign) {
                row.cash += sign * t.cash;
                row.cheques += sign * t.cheques;
                row.creditCards += sign * t.creditCards;
                row.vouchers += sign * t.vouchers;
                row.transfers += sign * t.transfers;
                row.wallets += sign * t.wallets;
                for (int n = 0; n < 4; ++n)
                    row.tender[n] += sign * t.tender[n];
                row.roundUp += sign * up;
                row.roundDown += sign * down;
            };
            if (isOneOf(txTp, {"POSCSH", "DEBPMT", "POSLPM"}))
                add(1);
            // POSVCS is also in the list for add(-1) below. With cash 100 and no other tender, the
            // till ends with vouchers +100 and cash -100.
            if (txTp == QLatin1String("POSVCS"))
                row.vouchers += t.cash;
            if (txTp == QLatin1String("POSCVN"))
                row.coinage += r.Amount(2);
            // Moves the card amount from cash to credit cards without changing the till's total: a
            // sum of 50 gives cash -50 and cards +50.
            if (txTp == QLatin1String("POSCBK")) {
                row.cash -= t.creditCards;
                row.creditCards += t.creditCards;
            }
            if (isOneOf(txTp, {"POSCSR", "POSVCS", "DEBPMR", "POSLBR", "POSLER"}))
                add(-1);
        }
        // Without documents there is no row to fill, so the remaining reads are skipped.
        if (!tills.isEmpty()) {
            // Cashier and admin flag: the till as it stands on the business
            // date; for a past day its cash-ups of the date, then a till
            // balanced for the date but not yet closed.
            const QString names =
                today ? QStringLiteral("SELECT TRIM(TillNo), Name, AdminTill FROM POSTillMaster WHERE CO = $1 AND "
                                       "Branch = $2 AND $3 <> '' AND $4 <> '' ORDER BY RecID")
                      : "SELECT TRIM(TillNo), Name, AdminTill FROM (SELECT TillNo, Name, AdminTill, 0 AS Src, RecID "
                        "FROM POSTillHistory WHERE CO = $1 AND Branch = $2 AND CashupDate = $3 UNION ALL SELECT "
                        "m.TillNo, m.Name, m.AdminTill, 1, m.RecID FROM POSTillMaster m WHERE " +
                            balanced + ") T ORDER BY Src, RecID";
            // The first row read for a till wins. For a past day the history rows (Src 0) sort
            // before a balanced master row (Src 1), and within each the lowest RecID comes first,
            // so a till with two cash-ups on the date shows the cashier of the one with the lower
            // RecID.
            QSet<QString> named;
            for (const auto& r : uow_Read(qData->Corvane, names, dayKey)) {
                const QString tillNo = r.Text(0);
                // Must test contains before using tills[tillNo], which would otherwise insert an
                // empty row for a till without documents.
                if (!tills.contains(tillNo) || named.contains(tillNo))
                    continue;
                named.insert(tillNo);
                tills[tillNo].cashier = r.Text(1);
                // Trimmed so that a padded "Y" still matches the admin test of the footer.
                tills[tillNo].admin = r.Text(2).trimmed();
            }
            // Float difference, over/under and cash-up number: the till's
            // cash-ups of the date as stored (their return vouchers are in
            // the figure), and a till balanced up for the date but not yet
            // closed with its master row, whatever the business date.
            for (const auto& r : uow_Read(qData->Corvane,
                     "SELECT TillNo, SUM(FloatDiff), SUM(OverUnder), MAX(CashUpNo) FROM ("
                     " SELECT TRIM(TillNo) AS TillNo, OpenFloat - CloseFloat AS FloatDiff,"
                     "  CASE WHEN COALESCE(ReturnTill, '') = 'Y' THEN 0 ELSE OverUnder END AS OverUnder,"
                     "  CashUpNo FROM POSTillHistory WHERE CO = $1 AND Branch = $2 AND CashUpDate = $3"
                     " UNION ALL"
                     " SELECT TRIM(m.TillNo), m.OpenFloat - m.CloseFloat,"
                     "  CASE WHEN COALESCE(m.ReturnTill, '') = 'Y' THEN 0 ELSE m.UnderOver END, m.CashupNo"
                     "  FROM POSTillMaster m WHERE " +
                         balanced + ") T GROUP BY TillNo",
                     dayKey)) {
                const QString tillNo = r.Text(0);
                if (!tills.contains(tillNo))
                    continue;
                TCofTillRow& row = tills[tillNo];
                // Assigned, not added, because the statement already groups to one row per till.
                // Two cash-ups with floats 500 to 450 and 450 to 400 arrive as a single difference
                // of 100; the cash-up number is the highest of them.
                row.floatDiff = r.Amount(1);
                row.underOver = r.Amount(2);
                row.cashupNo = r.Integer(3);
            }
            // Same sign rule as cdl_TillPayOuts, split by till. Without the flag the disbursements
            // stay 0 in the rows and the footer.
            if (withDisbursements)
                for (const auto& r : uow_Read(qData->Corvane, 
                         QStringLiteral("SELECT TRIM(TillNo), COALESCE(SUM(CASE WHEN TRIM(TxTp) IN ('POSDBP', "
                                        "'POSDSB', 'POSCOP', 'DEBRFN') THEN Amount ELSE -Amount END), 0) FROM "
                                        "POSPayOuts WHERE CO = $1 AND Branch = $2 AND PayDate = $3 GROUP BY "
                                        "TRIM(TillNo)"),
                         key)) {
                    const QString tillNo = r.Text(0);
                    // Payouts of a till that has no documents on the date are left out, so the
                    // footer's disbursements can differ from cdl_TillPayOuts for the same day.
                    if (tills.contains(tillNo))
                        tills[tillNo].disbursements = r.Amount(1);
                }
        }
    } catch (const std::exception& e) {
        fail(error, e);
        // A failure in any of the reads gives up the whole summary, because rows without their
        // float or over/under figures would look like real zeros.
        return {};
    }
    // Refers to the footer inside s, so the sums need no copying back; its till number and cashier
    // stay empty.
    TCofTillRow& f = s.footer;
    for (const TCofTillRow& row : tills) {
        s.rows << row;
        f.cash += row.cash;
        f.cheques += row.cheques;
        f.creditCards += row.creditCards;
        f.vouchers += row.vouchers;
        f.transfers += row.transfers;
        f.wallets += row.wallets;
        for (int n = 0; n < 4; ++n)
            f.tender[n] += row.tender[n];
        f.roundUp += row.roundUp;
        f.roundDown += row.roundDown;
        f.floatDiff += row.floatDiff;
        // An admin till keeps its figure in its own row but doesn't count in the total: a till at
        // -20 and an admin till at +5 give a footer of -20.
        if (row.admin != QLatin1String("Y"))
            f.underOver += row.underOver;
        f.coinage += row.coinage;
        f.disbursements += row.disbursements;
    }
    // Copied only after the loop, when the footer is complete; tillsOverUnder therefore excludes
    // the admin tills as well.
    s.floatVariance = f.floatDiff;
    s.tillsOverUnder = f.underOver;
    return s;
}

// The date matters only for the history. "C" is accepted in either case, and any other kind, even
// an empty one, reads the history.
TCofTillFloats cdl_SumTillFloats(const QString& kind, const QString& branch, const QString& date, QString* error)
{
    TCofTillFloats t;
    try {
        const bool current = kind.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
        const TRows r =
            current ? uow_Read(qData->Corvane, QStringLiteral("SELECT COALESCE(SUM(OpenFloat), 0), COALESCE(SUM(CloseFloat), "
                                                         "0) FROM POSTillMaster WHERE CO = $1 AND Branch = $2"),
                                          {xCO, branch})
                    : uow_Read(qData->Corvane, QStringLiteral("SELECT COALESCE(SUM(OpenFloat), 0), COALESCE(SUM(CloseFloat), "
                                                         "0) FROM POSTillHistory WHERE CO = $1 AND Branch = $2 AND "
                                                         "CashupDate = $3"),
                                          {xCO, branch, date});
        t.openFloat = r[0].Amount(0);
        t.closeFloat = r[0].Amount(1);
    } catch (const std::exception& e) {
        fail(error, e);
    }
    return t;
}

// Only builds the text and runs nothing. The statement carries no parameters, so its values are
// written in through vt_Text; a further condition on a value has to go the same way.
QString cdl_TillPickupsSQL(const QString& branch, const QString& date)
{
    return "SELECT * FROM POSTillPickUps WHERE CO = " + vt_Text(xCO) + " AND Branch = " + vt_Text(branch) +
           " AND PickUpDate = " + vt_Text(date) + " ORDER BY TillNo, PickUpTime, RecID";
}

// The cash office's counterpart of cdl_TillPickupsSQL, ordered by RecID alone.
QString cdl_COFPickupsSQL(const QString& branch, const QString& date)
{
    return "SELECT * FROM POSCOFPickUps WHERE CO = " + vt_Text(xCO) + " AND Branch = " + vt_Text(branch) +
           " AND PickUpDate = " + vt_Text(date) + " ORDER BY RecID";
}

// Fills the six blocks from three reads: the tills' currency transactions, the cash office's, and
// the amounts on the till master. The set decides which slot a currency code belongs to.
TCofCurrencyPage cdl_CurrencyPage(const TCurrencySet& set, const QString& branch, const QString& date,
                                  QString* error)
{
    TCofCurrencyPage p;
    const auto slotAdd = [&set](TCurrencyAmounts& a, const QString& code, double value) {
        if (set.isHome(code)) {
            a.home += value;
            return;
        }
        // A code that is neither the home currency nor in a slot has a negative slot number, and
        // its amount is left off the page.
        const int n = set.slotOf(code);
        if (n >= 0)
            a.foreign[n] += value;
    };
    try {
        for (const auto& r : uow_Read(qData->Corvane, 
                 QStringLiteral("SELECT TRIM(TxTp), TRIM(CCYCode), COALESCE(SUM(CCYAmount), 0) FROM POSTillCCYTxans "
                                "WHERE CO = $1 AND Branch = $2 AND TranDate = $3 AND TxTp IN ('POSTPU', 'POSDBP', "
                                "'POSDSR', 'ATMPAY', 'DEBPAY', 'SUPPAY') GROUP BY TRIM(TxTp), TRIM(CCYCode)"),
                 {xCO, branch, date})) {
            // POSTPU goes to the pickups and everything else the statement lets through to the
            // payouts, with POSDSR reversed: POSDBP 80 and POSDSR 30 in one currency net to 50.
            const QString txTp = r.Text(0);
            const double v = r.Amount(2);
            if (txTp == QLatin1String("POSTPU"))
                slotAdd(p.pickups, r.Text(1), v);
            else
                slotAdd(p.payouts, r.Text(1), txTp == QLatin1String("POSDSR") ? -v : v);
        }
        for (const auto& r : uow_Read(qData->Corvane, 
                 QStringLiteral("SELECT TRIM(TxTp), TRIM(CCYCode), COALESCE(SUM(CCYAmount), 0) FROM "
                                "POSCOFTillCCYTxans WHERE CO = $1 AND Branch = $2 AND TranDate = $3 AND TxTp IN "
                                "('COFTPU', 'MANRTN', 'MANPAY', 'ATMRTN', 'ATMPAY', 'DEBPAY', 'SUPPAY', 'COFDEP') "
                                "GROUP BY TRIM(TxTp), TRIM(CCYCode)"),
                 {xCO, branch, date})) {
            // Everything but COFTPU and COFDEP is a payout here, with the two return codes
            // reversed: MANPAY 100 and MANRTN 40 in one currency give 60.
            const QString txTp = r.Text(0);
            const double v = r.Amount(2);
            if (txTp == QLatin1String("COFTPU"))
                slotAdd(p.cofPickups, r.Text(1), v);
            else if (txTp == QLatin1String("COFDEP"))
                slotAdd(p.cofDeposits, r.Text(1), v);
            else
                slotAdd(p.cofPayouts, r.Text(1), isOneOf(txTp, {"MANRTN", "ATMRTN"}) ? -v : v);
        }
        // Has no date condition: the sales block shows what the till master holds at the time of
        // the read, whichever date was asked for.
        const TRows m = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT COALESCE(SUM(CCYAmount1), 0), COALESCE(SUM(CCYAmount2), 0), "
                           "COALESCE(SUM(CCYAmount3), 0), COALESCE(SUM(CCYAmount4), 0), COALESCE(SUM(CCYAmount5), 0) "
                           "FROM POSTillMaster WHERE CO = $1 AND Branch = $2"),
            {xCO, branch});
        // The loop index is also the column number, so the SELECT needs at least kCurrencySlots
        // columns. Only the foreign amounts are set here; the home amount of sales is not.
        for (int n = 0; n < kCurrencySlots; ++n)
            p.sales.foreign[n] = m[0].Amount(n);
    } catch (const std::exception& e) {
        // Blocks filled before the failure stay in the page, so the caller has to look at error to
        // tell a partial page from a complete one.
        fail(error, e);
    }
    return p;
}

// The name falls back from ShortName to BRName only when ShortName is null; an empty short name is
// kept and gives just the code and the dash.
QStringList cdl_Branches(QString* error)
{
    QStringList out;
    try {
        for (const auto& r : uow_Read(qData->Corvane, 
                 QStringLiteral("SELECT TRIM(Branch), COALESCE(ShortName, BRName, '') FROM SYSBranch WHERE CO = $1 "
                                "ORDER BY DisplaySeq, Branch"),
                 {xCO}))
            out << r.Text(0) + " - " + r.Text(1).trimmed();
    } catch (const std::exception& e) {
        fail(error, e);
    }
    return out;
}

// Answers the session's own branch from memory without a read. For another branch a missing row, a
// blank short name or a failed read all give the branch code, so the result can always be printed.
QString cdl_BranchShortName(const QString& branch, QString* error)
{
    if (branch == xBranch)
        return xBRShortName;
    try {
        const TRows r = uow_Read(qData->Corvane,
            QStringLiteral("SELECT ShortName FROM SYSBranch WHERE CO = $1 AND Branch = $2"), {xCO, branch});
        return r.Empty() || r[0].Text(0).trimmed().isEmpty() ? branch : r[0].Text(0);
    } catch (const std::exception& e) {
        fail(error, e);
    }
    return branch;
}

// QHash::insert replaces an earlier value, so the last row read for a number wins. The descending
// sort puts "BR" before the empty module code: if parameter 7 has "N" under "BR" and "Y" under no
// module, the result is "Y". Within the same module code the highest RecID wins. Rows that carry a
// user code are left out.
QHash<int, QString> cdl_BranchParameters(const QString& branch, QString* error)
{
    QHash<int, QString> out;
    try {
        // A branch row of no module wins over one filed under "BR".
        for (const auto& r : uow_Read(qData->Corvane, 
                 QStringLiteral("SELECT ParamNo, ParamValue FROM SYSParameter WHERE CO = $1 AND Branch = $2 AND "
                                "COALESCE(ModCode, '') IN ('', 'BR') AND COALESCE(UserCode, '') = '' "
                                "ORDER BY COALESCE(ModCode, '') DESC, RecID"),
                 {xCO, branch}))
            out.insert(r.Integer(0), r.Text(1));
    } catch (const std::exception& e) {
        fail(error, e);
    }
    return out;
}

// The dates are compared as stored text, so oldest first holds as long as they are written year
// first. Rows without a date are skipped, and DISTINCT lists a date once.
QStringList cdl_OpenDays(const QString& branch, QString* error)
{
    QStringList out;
    try {
        for (const auto& r : uow_Read(qData->Corvane, 
                 QStringLiteral("SELECT DISTINCT TranDate FROM POSCOFConsolidate WHERE CO = $1 AND Branch = $2 AND "
                                "COALESCE(TranDate, '') <> '' ORDER BY TranDate"),
                 {xCO, branch}))
            out << r.Text(0);
    } catch (const std::exception& e) {
        fail(error, e);
    }
    return out;
}
