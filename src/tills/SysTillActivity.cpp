/*
 * Gathers what one till did on one date for three uses: the activity view, the split-currency
 * summary and the float correction. tac_FromMaster decides whether the first two take their sales
 * from POSTillMaster or POSTillHistory; the correction works on history alone. A reader returns
 * false and fills a TReadError when its query fails, and the function that builds the whole result
 * collects the error and carries on with the next step. tac_FloatStatement takes the result of
 * tac_ReadFloatCorrection and returns the update as text without running it.
 */
#include "SysTillActivity.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysTillFigure.h"

using namespace qor;

// A till without a master row is no error: the result is true with flags.found false. False means
// the query raised, and err then says where. The flags are cleared first, so nothing of an earlier
// till stays behind.
bool tac_ReadMaster(const QString& tillNo, TTillMasterFlags& flags, TReadError& err)
{
    flags = TTillMasterFlags();
    TQuery q(QStringLiteral("qryActivityTill"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM POSTillMaster WHERE CO = $1 AND Branch = $2 AND TillNo = $3");
    q.Params = QStringList{xCO, xBranch, tillNo};
    try {
        q.Open();
    } catch (const EQorError& e) {
        err = {QStringLiteral("POSTillMaster"), QStringLiteral("Read_TillMaster"), e.Message};
        return false;
    }
    if (q.IsEmpty())
        return true;
    const TTillRow row = TTillRow::FromQuery(q);
    flags.found = true;
    flags.adminTill = row.Text("AdminTill");
    flags.returnTill = row.Text("ReturnTill");
    flags.sysLock = row.Text("SysLock");
    flags.defaultName = row.Text("DefaultName");
    flags.reliefTill = row.Text("ReliefTill");
    flags.status = row.Text("Status").trimmed();
    return true;
}

bool tac_FromMaster(const QString& date, const QString& masterStatus)
{
    // Both dates are compared as text, so the date must be written the way sg_GetDate writes it.
    return date == sg_GetDate(0) && masterStatus.trimmed() != QLatin1String("C");
}

namespace {

// Works out the totals from what the caller has already put into v, so the floats and all ten
// tenders must be filled in first. With an opening float of 100, takings of 500 and a closing
// float of 80, nettInTill is 520.
void finish(TValuesInTill& v, double pickups, double counted, double returnVouchers)
{
    v.otherTenders = v.tenders[6] + v.tenders[7] + v.tenders[8] + v.tenders[9];
    v.tillTotal = 0;
    for (double t : v.tenders)
        v.tillTotal += t;
    v.pickups = pickups;
    v.nettInTill = sg_RoundTo(2, v.openFloat + v.tillTotal - v.closeFloat);
    TTillFigureParts parts;
    parts.openFloat = v.openFloat;
    parts.closeFloat = v.closeFloat;
    parts.takings = v.tillTotal;
    parts.counted = counted;
    parts.pickups = pickups;
    parts.returnVouchers = returnVouchers;
    v.overUnder = tfg_OverShort(parts);
}

// Fills v from the master row or from the date's history rows, as tac_FromMaster decides. Finding
// no row is not an error: the result is true, found stays false and the amounts stay 0.
bool readInTill(const QString& tillNo, const QString& date, const QString& status, double pickups,
                TValuesInTill& v, TReadError& err)
{
    v = TValuesInTill();
    if (tac_FromMaster(date, status)) {
        v.fromMaster = true;
        TQuery q(QStringLiteral("qryActivityValues"), &qData->Corvane);
        q.SQL << tfg_TillsSQL(date, tillNo);
        try {
            q.Open();
        } catch (const EQorError& e) {
            err = {QStringLiteral("POSTillMaster/History"), QStringLiteral("Read_TillData"), e.Message};
            return false;
        }
        if (q.IsEmpty())
            return true;
        const TTillFigure f = tfg_FromRow(TTillRow::FromQuery(q));
        v.found = true;
        v.openFloat = f.parts.openFloat;
        v.closeFloat = f.parts.closeFloat;
        for (int i = 0; i < 10; ++i)
            v.tenders[i] = f.row.Amount(QString::fromLatin1(posctv_TenderColumns[i]));
        // The zeros for counts and vouchers matter only to overUnder, which the next line
        // replaces; the other totals do not use them.
        finish(v, pickups, 0, 0);
        v.overUnder = f.figure;   // the board's own figure, pickups of the current cash-up
        return true;
    }
    TTillHistoryDay day;
    if (!posctv_ReadHistory(tillNo, date, 0, day, err)) {
        err.table = QStringLiteral("POSTillMaster/History");
        return false;
    }
    if (day.rows == 0)
        return true;
    double vouchers = 0;
    if (!posctv_ReadReturnVouchers(tillNo, date, vouchers, err)) {
        err.routine = QStringLiteral("Read_TillData");
        return false;
    }
    v.found = true;
    v.openFloat = day.openFloat;
    v.closeFloat = day.closeFloat;
    for (int i = 0; i < 10; ++i)
        v.tenders[i] = day.tenders[i];
    finish(v, pickups, day.counted, vouchers);
    return true;
}

} // namespace

TTillActivityView tac_Read(const QString& tillNo, const QString& date, const QString& masterStatus)
{
    TTillActivityView out;
    TReadError err;
    // The pickups come first because their rounded total is handed to readInTill further down.
    if (!posctv_ReadPickups(tillNo, date, 0, out.pickups, err))
        out.errors << err;
    for (double p : out.pickups)
        out.pickupsTotal += p;
    out.pickupsTotal = sg_RoundTo(2, out.pickupsTotal);
    if (!posctv_ReadPayouts(tillNo, date, 0, out.act, err))
        out.errors << err;
    if (!posctv_ReadDocuments(tillNo, date, 0, out.act, err))
        out.errors << err;
    if (!readInTill(tillNo, date, masterStatus, out.pickupsTotal, out.inTill, err))
        out.errors << err;
    return out;
}

QString tac_OverUnderCaption(double figure)
{
    // The sign is looked at only after sg_SameAmount, so a figure it counts as equal to 0 shows
    // neither OVER nor SHORT.
    if (sg_SameAmount(figure, 0))
        return QStringLiteral("Balanced");
    return figure > 0 ? QStringLiteral("OVER") : QStringLiteral("SHORT");
}

unsigned tac_OverUnderRgb(double figure)
{
    // The same tests in the same order as tac_OverUnderCaption, so text and colour agree: light
    // green for balanced, yellow for over, red for short.
    if (sg_SameAmount(figure, 0))
        return 0xD2FFD2;
    return figure > 0 ? 0xFFFF9B : 0xFF8484;
}

namespace {

QString upperTrim(const QString& s) { return s.trimmed().toUpper(); }

bool readSales(const QString& tillNo, const QString& date, TCcySummary& out, TReadError& err)
{
    // The till's status is read afresh here, whereas tac_Read is given it by its caller.
    TTillMasterFlags flags;
    if (!tac_ReadMaster(tillNo, flags, err)) {
        err.routine = QStringLiteral("Load_POSTillMaster");
        return false;
    }
    TQuery q(QStringLiteral("qryCcySales"), &qData->Corvane);
    const bool master = tac_FromMaster(date, flags.status);
    // The sums have no GROUP BY, so one row comes back even when no till row matches, and COALESCE
    // turns its nulls into 0. Several history rows of the date are added up.
    q.SQL << "SELECT COALESCE(SUM(Cash), 0) AS Cash, COALESCE(SUM(CCYAmount1), 0) AS CCYAmount1,"
          << " COALESCE(SUM(CCYAmount2), 0) AS CCYAmount2, COALESCE(SUM(CCYAmount3), 0) AS CCYAmount3,"
          << " COALESCE(SUM(CCYAmount4), 0) AS CCYAmount4, COALESCE(SUM(CCYAmount5), 0) AS CCYAmount5"
          << (master ? QStringLiteral(" FROM POSTillMaster WHERE CO = $1 AND Branch = $2 AND TillNo = $3")
                     : QStringLiteral(" FROM POSTillHistory WHERE CO = $1 AND Branch = $2 AND TillNo = $3"
                                      " AND CashUpDate = $4"));
    q.Params = master ? QStringList{xCO, xBranch, tillNo} : QStringList{xCO, xBranch, tillNo, date};
    try {
        q.Open();
    } catch (const EQorError& e) {
        err = {master ? QStringLiteral("POSTillMaster") : QStringLiteral("POSTillHistory"),
               QStringLiteral("Load_POSTillMaster"), e.Message};
        return false;
    }
    if (q.IsEmpty())
        return true;
    out.home.sales = q.FieldByName("Cash").AsFloat();
    for (int n = 0; n < 5; ++n)
        out.slot[n].sales = q.FieldByName("CCYAmount" + QString::number(n + 1)).AsFloat();
    return true;
}

bool readRates(const QString& tillNo, const QString& date, TCcySummary& out, TReadError& err)
{
    QStringList codes;
    for (const TCcyColumn& s : out.slot)
        if (s.used)
            codes << upperTrim(s.code);
    if (codes.isEmpty())
        return true;
    TQuery q(QStringLiteral("qryCcyRates"), &qData->Corvane);
    // DISTINCT ON keeps the first row of each code, and the descending RecID makes that the latest
    // payment; the ORDER BY must begin with the same expression. The codes travel as one
    // comma-separated parameter, so USD and EUR go as "USD,EUR".
    q.SQL << "SELECT DISTINCT ON (upper(trim(p.CCYCode))) upper(trim(p.CCYCode)) AS Code, p.CCYRate, p.TranDate,"
          << " m.CCYName FROM DOCPayments p LEFT JOIN SysCurrencyMst m ON m.CCYCode = p.CCYCode"
          << " WHERE p.CO = $1 AND p.Branch = $2 AND p.TranDate = $3 AND p.TillNo = $4"
          << " AND upper(trim(p.CCYCode)) = ANY (string_to_array($5, ','))"
          << " ORDER BY upper(trim(p.CCYCode)), p.RecID DESC";
    q.Params = QStringList{xCO, xBranch, date, tillNo, codes.join(',')};
    try {
        q.Open();
    } catch (const EQorError& e) {
        err = {QStringLiteral("DOCPayments"), QStringLiteral("get_CCYRate"), e.Message};
        return false;
    }
    for (q.First(); !q.Eof(); q.Next())
        for (TCcyColumn& s : out.slot)
            if (s.used && upperTrim(s.code) == q.FieldByName("Code").AsString()) {
                s.rate = q.FieldByName("CCYRate").AsFloat();
                s.rateDate = q.FieldByName("TranDate").AsString();
            }
    return true;
}

bool readNames(TCcySummary& out, TReadError& err)
{
    TQuery q(QStringLiteral("qryCcyNames"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT upper(trim(CCYCode)) AS Code, CCYName FROM SysCurrencyMst ORDER BY RecID");
    try {
        q.Open();
    } catch (const EQorError& e) {
        err = {QStringLiteral("SysCurrencyMst"), QStringLiteral("get_CCYName"), e.Message};
        return false;
    }
    // A name still equal to its code marks a slot as not yet named, so the first row that gives a
    // different name wins, in RecID order. A code missing from the table keeps the code as its
    // name.
    for (q.First(); !q.Eof(); q.Next())
        for (TCcyColumn& s : out.slot)
            if (s.used && s.name == s.code && upperTrim(s.code) == q.FieldByName("Code").AsString())
                s.name = q.FieldByName("CCYName").AsString();
    return true;
}

bool readLines(const QString& tillNo, const QString& date, TCcySummary& out, TReadError& err)
{
    TQuery q(QStringLiteral("qryCcyTillLines"), &qData->Corvane);
    q.SQL << "SELECT TxTp, CCYCode, CCYAmount FROM POSTillCCYTxans"
          << " WHERE CO = $1 AND Branch = $2 AND TillNo = $3 AND TranDate = $4"
          << " AND TxTp IN ('POSTPU', 'POSDBP', 'POSDSR', 'ATMPAY', 'DEBPAY', 'SUPPAY') ORDER BY RecID";
    q.Params = QStringList{xCO, xBranch, tillNo, date};
    try {
        q.Open();
    } catch (const EQorError& e) {
        err = {QStringLiteral("POSTillCCYTxans"), QStringLiteral("Load_CCYTillPickups"), e.Message};
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const QString code = upperTrim(q.FieldByName("CCYCode").AsString());
        // The home currency is tried first, then the slots in order. The null test in the loop
        // keeps the first match, so a line is counted in one column only.
        TCcyColumn* column = nullptr;
        if (out.home.used && code == upperTrim(out.home.code))
            column = &out.home;
        for (TCcyColumn& s : out.slot)
            if (!column && s.used && code == upperTrim(s.code))
                column = &s;
        if (!column)
            continue;
        const QString txTp = upperTrim(q.FieldByName("TxTp").AsString());
        const double amount = q.FieldByName("CCYAmount").AsFloat();
        // POSTPU is a pickup, POSDSR lowers the payouts, and the other four types the query lets
        // through raise them. A POSDBP line of 50 and a POSDSR line of 20 leave payouts at 30.
        // Rounding at each step keeps binary remainders from building up.
        if (txTp == QLatin1String("POSTPU"))
            column->pickups = sg_RoundTo(2, column->pickups + amount);
        else if (txTp == QLatin1String("POSDSR"))
            column->payouts = sg_RoundTo(2, column->payouts - amount);
        else
            column->payouts = sg_RoundTo(2, column->payouts + amount);
    }
    return true;
}

} // namespace

TCcySummary tac_CurrencySummary(const QString& tillNo, const QString& date)
{
    TCcySummary out;
    out.homeCaption = sfqor_GetParamValue(QStringLiteral("CO"), 29);
    out.home.code = xCCYCode.trimmed();
    out.home.name = out.homeCaption;
    out.home.used = !out.home.code.isEmpty();
    out.home.rate = 1;
    const QString codes[5] = {xForeignCCY1, xForeignCCY2, xForeignCCY3, xForeignCCY4, xForeignCCY5};
    for (int n = 0; n < 5; ++n) {
        out.slot[n].code = codes[n].trimmed();
        // The code stands in as the name until readNames replaces it, which is why this loop must
        // run before the reads.
        out.slot[n].name = out.slot[n].code;
        out.slot[n].used = !out.slot[n].code.isEmpty();
    }
    TReadError err;
    if (!readNames(out, err))
        out.errors << err;
    if (!readRates(tillNo, date, out, err))
        out.errors << err;
    if (!readSales(tillNo, date, out, err))
        out.errors << err;
    if (!readLines(tillNo, date, out, err))
        out.errors << err;
    return out;
}

QString tac_RateCaption(const QString& code, double rate)
{
    return code + " x " + QString::number(rate, 'g', 15);
}

double TFloatCorrection::NettInTill(double open, double close) const
{
    return sg_RoundTo(2, tillTotal + open - close);
}

// Uses the floats passed in, not the stored openFloat and closeFloat, so the effect of a change
// can be worked out before it is saved.
double TFloatCorrection::OverUnder(double open, double close) const
{
    TTillFigureParts parts;
    parts.openFloat = open;
    parts.closeFloat = close;
    parts.takings = tillTotal;
    parts.counted = counted;
    parts.pickups = pickups;
    parts.returnVouchers = returnVouchers;
    return tfg_OverShort(parts);
}

TFloatCorrection tac_ReadFloatCorrection(const QString& tillNo, const QString& date)
{
    TFloatCorrection c;
    c.tillNo = tillNo;
    c.cashupDate = date;
    TReadError err;
    TTillHistoryDay day;
    if (!posctv_ReadHistory(tillNo, date, 0, day, err)) {
        err.routine = QStringLiteral("ExtractData");
        c.errors << err;
    } else if (day.rows > 0) {
        // The figures come from day.target, the single row to be corrected, and not from the day's
        // sums, because the update addresses that row by its RecID.
        c.found = true;
        c.recID = day.recID;
        c.cashupNo = day.cashupNo;
        c.name = day.target.Text("Name");
        c.openFloat = day.target.Amount("OpenFloat");
        c.closeFloat = day.target.Amount("CloseFloat");
        for (int i = 0; i < 10; ++i) {
            c.tenders[i] = day.target.Amount(QString::fromLatin1(posctv_TenderColumns[i]));
            c.tillTotal += c.tenders[i];
        }
        c.tillTotal = sg_RoundTo(2, c.tillTotal);
        c.counted = tfg_Counted(day.target);
    }
    // With several cash-ups on the date, only the pickups and payouts of the target's cash-up are
    // asked for: two rows and cashupNo 7 give scope 7. With one row or none the scope is 0, as
    // tac_Read passes for the whole day.
    const int scope = day.rows > 1 ? day.cashupNo : 0;
    double pu[10];
    if (posctv_ReadPickups(tillNo, date, scope, pu, err)) {
        for (double p : pu)
            c.pickups += p;
        c.pickups = sg_RoundTo(2, c.pickups);
    } else {
        c.errors << err;
    }
    TTillActivity act;
    if (posctv_ReadPayouts(tillNo, date, scope, act, err))
        c.payouts = sg_RoundTo(2, act.payouts);
    else
        c.errors << err;
    if (!posctv_ReadReturnVouchers(tillNo, date, c.returnVouchers, err))
        c.errors << err;
    return c;
}

// Needs a correction that was found, since c.recID is the only key of the update. The over/under
// is worked out again from the same two floats that are written, so the three columns agree in the
// stored row.
QString tac_FloatStatement(const TFloatCorrection& c, double open, double close)
{
    const TTillStamp stamp = TTillStamp::Now();
    TUpdateSQL u(QStringLiteral("POSTillHistory"));
    u.Set(QStringLiteral("OpenFloat"), vt_Amount(open));
    u.Set(QStringLiteral("CloseFloat"), vt_Amount(close));
    u.Set(QStringLiteral("OverUnder"), vt_Amount(c.OverUnder(open, close)));
    u.Set(QStringLiteral("PickUps"), vt_Amount(c.pickups));
    u.Set(QStringLiteral("DTODate"), vt_Text(stamp.date));
    u.Set(QStringLiteral("DTOTime"), vt_Text(stamp.time));
    u.Set(QStringLiteral("DTOUser"), vt_Text(stamp.user));
    u.Set(QStringLiteral("DTOMacID"), vt_Text(stamp.macID));
    u.Where(QStringLiteral("RecID"), vt_Integer(c.recID));
    return u.Text();
}
