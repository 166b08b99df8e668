/*
 * Recomputes a till's takings and over/short for a date from its documents, payouts, pickups and
 * return vouchers, and writes them to the till's history. The readers fill a TTillActivity,
 * posctv_Values rounds it and works out the over/short, and the result is queued as one statement
 * and run. posctv_CalcTillValues takes its till, date and cash-up from the calc globals, so a
 * caller sets them first; posctv_WriteTillDate sets them itself when the date already has a row,
 * and otherwise builds a new one.
 */
#include "SysPOSCalcTillValues.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysTillFigure.h"

using namespace qor;

QString calcTillNo;
QString calcCashUpDate;
int calcCashUpNo = 0;
// Filled when the history row is missing and cleared at the start of both writing routines. After
// a failed read or update it stays empty, so a false answer with no text here means the failure
// was reported elsewhere.
QString calcErrorMsg;

// The position in this list is the index of the tenders arrays, and the names are used as column
// names in DOCHeader, POSTillPickUps and POSTillHistory alike. Cash must stay at 0 and CreditCards
// at 2, because Fold and Tender address them by number.
const char* const posctv_TenderColumns[10] = {"Cash",          "Cheques",       "CreditCards",  "Vouchers",
                                              "Transfers",     "Wallets",       "TenderAmount1", "TenderAmount2",
                                              "TenderAmount3", "TenderAmount4"};

namespace {

const QString kUnit = QStringLiteral("SysPOSCalcTillValues");

// How a document type folds into the activity.
enum class TTenders { None, Added, Subtracted, CashOnly, SassaMove };
enum class TRounding { None, Added, Subtracted };
struct TFold {
    const char* txTp;
    // Takes the document's total and count whatever the tenders rule says, so an account sale
    // shows in its line though it moves no tender.
    TActivityLine line;
    TTenders tenders;
    TRounding rounding;
};
// Fold stops at the first row that matches, so a type belongs here once; two types may share a
// line, as POSCSH and POSVSA do.
const TFold kFolding[] = {
    {"POSCSH", alCashSales, TTenders::Added, TRounding::Added},
    {"POSVSA", alCashSales, TTenders::Added, TRounding::Added},
    {"POSCSR", alCashReturns, TTenders::Subtracted, TRounding::Subtracted},
    {"DEBPMT", alAccountPayments, TTenders::Added, TRounding::None},
    {"DEBPMR", alPaymentReversals, TTenders::Subtracted, TRounding::None},
    {"POSLPM", alLaybyePayments, TTenders::Added, TRounding::None},
    {"POSLER", alLaybyeRefund, TTenders::Subtracted, TRounding::None},
    {"POSASL", alAccountSales, TTenders::None, TRounding::None},
    {"POSART", alAccountReturns, TTenders::None, TRounding::None},
    {"POSATM", alCashBacks, TTenders::None, TRounding::None},
    {"POSVCS", alCashedVouchers, TTenders::None, TRounding::None},
    {"POSCVN", alCoinage, TTenders::CashOnly, TRounding::None},
    {"POSCBK", alSassaPayouts, TTenders::SassaMove, TRounding::None},
};

// "cash-up 0: every one" on the placeholder's value.
QString cashupScope(const QString& column, int placeholder)
{
    // One bound value both switches the filter off and supplies it. For CashupNo and placeholder 5
    // the text is AND ($5::integer = 0 OR CashupNo = $5::integer): bound to 0 it keeps all rows,
    // bound to 2 those of cash-up 2. The parameters are passed as strings, hence the cast.
    const QString p = "$" + QString::number(placeholder) + "::integer";
    return " AND (" + p + " = 0 OR " + column + " = " + p + ")";
}

void report(const TReadError& err) { sg_ShowError(QStringLiteral("999999"), err.Text(), kUnit, err.routine); }

// Turns a raised EQorError into a false answer with err filled, so that the readers can be chained
// and their caller decides whether to report.
bool openRead(TQuery& q, const QString& table, const QString& routine, TReadError& err)
{
    try {
        q.Open();
        return true;
    } catch (const EQorError& e) {
        err = {table, routine, e.Message};
        return false;
    }
}

} // namespace

bool TTillActivity::Fold(const QString& txTp, double totalIncl, const double docTenders[10], double docRoundingUp,
                         double docRoundingDown)
{
    const QString type = txTp.trimmed().toUpper();
    for (const TFold& f : kFolding) {
        if (type != QLatin1String(f.txTp))
            continue;
        // Counted after the match, so documents equals the sum of the counts in lines.
        ++documents;
        lines[f.line].amount += totalIncl;
        lines[f.line].count += 1;
        switch (f.tenders) {
        case TTenders::None: break;
        case TTenders::Added:
            for (int i = 0; i < 10; ++i)
                tenders[i] += docTenders[i];
            break;
        case TTenders::Subtracted:
            for (int i = 0; i < 10; ++i)
                tenders[i] -= docTenders[i];
            break;
        // The document's own tender columns are ignored here; its whole total goes to cash.
        case TTenders::CashOnly: tenders[0] += totalIncl; break;
        case TTenders::SassaMove:
            // Cash leaves the till against a card amount. A total of 300 gives Cash -300 and
            // CreditCards +300, so the sum of the tenders does not change.
            tenders[0] -= totalIncl;
            tenders[2] += totalIncl;
            break;
        }
        switch (f.rounding) {
        case TRounding::None: break;
        case TRounding::Added:
            roundingUp += docRoundingUp;
            roundingDown += docRoundingDown;
            // Has no counterpart in the Subtracted case. A sale rounded down by 0.05 and a return
            // by 0.02 leave roundingDown at 0.03 and roundingDownShown at 0.05.
            roundingDownShown += docRoundingDown;
            break;
        case TRounding::Subtracted:
            roundingUp -= docRoundingUp;
            roundingDown -= docRoundingDown;
            break;
        }
        return true;
    }
    // An unknown type leaves the activity untouched; posctv_ReadDocuments does not look at this
    // answer and goes on with the next document.
    return false;
}

bool posctv_PayoutOut(const QString& txTp)
{
    const QString t = txTp.trimmed().toUpper();
    return t == QLatin1String("POSDBP") || t == QLatin1String("POSDSB") || t == QLatin1String("POSCOP") ||
           t == QLatin1String("DEBRFN");
}

void TTillActivity::AddPayout(const QString& txTp, const QString& payoutCode, double amount)
{
    const QString t = txTp.trimmed().toUpper();
    const QString code = payoutCode.trimmed().toUpper();
    // A POSDBP of 100 followed by a POSDSR of 30 leaves payouts at 70.
    payouts += posctv_PayoutOut(t) ? amount : -amount;
    // cashOut and cashIn are a breakdown of amounts already in payouts; adding them to it again
    // would count them twice.
    if (t == QLatin1String("POSDBP") && code == QLatin1String("CASHOUT")) {
        cashOut.amount += amount;
        cashOut.count += 1;
    } else if (t == QLatin1String("POSDSR") && code == QLatin1String("CASHIN")) {
        cashIn.amount += amount;
        cashIn.count += 1;
    }
}

// Payouts come off when the value is asked for, not when they are read, so documents and payouts
// may be read in either order. Code that reads tenders[0] directly gets the cash before payouts.
double TTillActivity::Tender(int i) const { return i == 0 ? tenders[0] - payouts : tenders[i]; }

double TTillActivity::TotalActivity() const
{
    // Summed through Tender, so the payouts are taken off once, with the cash.
    double sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += Tender(i);
    return sum;
}

double TTillActivity::NettSales() const
{
    // The return lines hold the totals as added by Fold and are subtracted here, unlike the
    // tenders, which Fold has already signed.
    return (lines[alAccountSales].amount + lines[alCashSales].amount) -
           (lines[alAccountReturns].amount + lines[alCashReturns].amount);
}

QString TReadError::Text() const { return "SQL Error on Table: " + table + " :-\r" + message; }

// Adds to act without clearing it, as posctv_ReadPayouts does: start from a fresh TTillActivity,
// or a second read counts the same documents twice.
bool posctv_ReadDocuments(const QString& tillNo, const QString& date, int cashupNo, TTillActivity& act,
                          TReadError& err)
{
    TQuery q(QStringLiteral("qryTillDocuments"), &qData->Corvane);
    QStringList tenders;
    for (const char* c : posctv_TenderColumns)
        tenders << QString::fromLatin1(c);
    q.SQL << "SELECT TxTp, TotalIncl, " + tenders.join(", ") + ", RoundingDown, RoundingUp FROM DOCHeader"
          << " WHERE CO = $1 AND SourceBranch = $2 AND TranDate = $3 AND TillNo = $4"
          << cashupScope("CashUpnumber", 5) << " ORDER BY TxTp";
    // The order must follow $1 to $5 in the text, with the cash-up last for cashupScope.
    q.Params = QStringList{xCO, xBranch, date, tillNo, QString::number(cashupNo)};
    if (!openRead(q, QStringLiteral("DOCHeader"), QStringLiteral("ExtractData"), err))
        return false;
    for (q.First(); !q.Eof(); q.Next()) {
        double t[10];
        for (int i = 0; i < 10; ++i)
            t[i] = q.FieldByName(QString::fromLatin1(posctv_TenderColumns[i])).AsFloat();
        // Fold takes the rounding up before the rounding down, the reverse of the SELECT list;
        // both are doubles, so a swap would compile unnoticed.
        act.Fold(q.FieldByName("TxTp").AsString(), q.FieldByName("TotalIncl").AsFloat(), t,
                 q.FieldByName("RoundingUp").AsFloat(), q.FieldByName("RoundingDown").AsFloat());
    }
    return true;
}

bool posctv_ReadPayouts(const QString& tillNo, const QString& date, int cashupNo, TTillActivity& act,
                        TReadError& err)
{
    TQuery q(QStringLiteral("qryTillPayouts"), &qData->Corvane);
    q.SQL << "SELECT TxTp, PayOutCode, Amount FROM POSPayOuts"
          << " WHERE CO = $1 AND Branch = $2 AND PayDate = $3 AND TillNo = $4" << cashupScope("CashupNo", 5)
          << " ORDER BY TxTp, DocNo";
    q.Params = QStringList{xCO, xBranch, date, tillNo, QString::number(cashupNo)};
    if (!openRead(q, QStringLiteral("POSPayOuts"), QStringLiteral("SumPayOuts"), err))
        return false;
    for (q.First(); !q.Eof(); q.Next())
        act.AddPayout(q.FieldByName("TxTp").AsString(), q.FieldByName("PayOutCode").AsString(),
                      q.FieldByName("Amount").AsFloat());
    return true;
}

bool posctv_ReadPickups(const QString& tillNo, const QString& date, int cashupNo, double pickups[10],
                        TReadError& err)
{
    // Cleared before the read, so a failed one leaves zeros and not the caller's old or unset
    // values.
    for (int i = 0; i < 10; ++i)
        pickups[i] = 0;
    QStringList sums;
    // A sum over no rows is null, and COALESCE makes it 0; without a GROUP BY the query answers
    // one row even when the till had no pickups.
    for (const char* c : posctv_TenderColumns)
        sums << "COALESCE(SUM(" + QString::fromLatin1(c) + "), 0) AS " + QString::fromLatin1(c);
    TQuery q(QStringLiteral("qryTillPickups"), &qData->Corvane);
    q.SQL << "SELECT " + sums.join(", ") + " FROM POSTillPickUps"
          << " WHERE CO = $1 AND Branch = $2 AND PickUpDate = $3 AND TillNo = $4" << cashupScope("CashupNo", 5);
    q.Params = QStringList{xCO, xBranch, date, tillNo, QString::number(cashupNo)};
    if (!openRead(q, QStringLiteral("POSTillPickups"), QStringLiteral("SumPickups"), err))
        return false;
    if (!q.IsEmpty())
        for (int i = 0; i < 10; ++i)
            pickups[i] = q.FieldByName(QString::fromLatin1(posctv_TenderColumns[i])).AsFloat();
    return true;
}

// Takes no cash-up number: the amount is asked for by till and date, also when the other reads are
// narrowed to one cash-up.
bool posctv_ReadReturnVouchers(const QString& tillNo, const QString& date, double& amount, TReadError& err)
{
    amount = 0;
    TQuery q(QStringLiteral("qryTillReturnVouchers"), &qData->Corvane);
    q.SQL << "SELECT " + tfg_ReturnVouchersExpr("$1", "$2", "$3", "$4") + " AS Amount";
    // Till comes before date here, the other way round from the other readers, to match the order
    // of the arguments given to tfg_ReturnVouchersExpr.
    q.Params = QStringList{xCO, xBranch, tillNo, date};
    if (!openRead(q, QStringLiteral("POSVouchers"), QStringLiteral("SumReturnVouchers"), err))
        return false;
    if (!q.IsEmpty())
        amount = q.FieldByName("Amount").AsFloat();
    return true;
}

bool posctv_ReadHistory(const QString& tillNo, const QString& date, int cashupNo, TTillHistoryDay& day,
                        TReadError& err)
{
    day = TTillHistoryDay();
    TQuery q(QStringLiteral("qryTillHistoryDay"), &qData->Corvane);
    // Not filtered by cash-up, because the sums need all rows of the date; cashupNo only decides
    // which row becomes the target.
    q.SQL << "SELECT * FROM POSTillHistory WHERE CO = $1 AND Branch = $2 AND CashUpDate = $3 AND TillNo = $4"
          << " ORDER BY CashupNo, RecID";
    q.Params = QStringList{xCO, xBranch, date, tillNo};
    if (!openRead(q, QStringLiteral("POSTillHistory"), QStringLiteral("Read_TillData"), err))
        return false;
    // Becomes true once the caller's cash-up has been met, and from then on later rows no longer
    // replace the target.
    bool named = false;
    for (q.First(); !q.Eof(); q.Next()) {
        const TTillRow row = TTillRow::FromQuery(q);
        ++day.rows;
        day.openFloat += row.Amount("OpenFloat");
        day.closeFloat += row.Amount("CloseFloat");
        day.counted += tfg_Counted(row);
        day.payouts += row.Amount("Payouts");
        day.pickups += row.Amount("Pickups");
        day.overUnder += row.Amount("OverUnder");
        for (int i = 0; i < 10; ++i)
            day.tenders[i] += row.Amount(QString::fromLatin1(posctv_TenderColumns[i]));
        // Rows come in cash-up order: the last one is the latest, unless
        // the caller named one.
        const bool isNamed = cashupNo > 0 && row.Integer("CashupNo") == cashupNo;
        // With cash-ups 1, 2 and 3 and cashupNo 2, row 1 is taken, row 2 replaces it and row 3 is
        // passed over. With cashupNo 0, or a number the date does not have, each row replaces the
        // one before and row 3 remains.
        if (isNamed || !named) {
            day.target = row;
            day.recID = row.Integer("RecID");
            day.cashupNo = row.Integer("CashupNo");
            named = named || isNamed;
        }
    }
    return true;
}

TTillValues posctv_Values(const TTillActivity& act, double pickups, double openFloat, double closeFloat,
                          double counted, double returnVouchers)
{
    TTillValues v;
    double takings = 0;
    for (int i = 0; i < 10; ++i) {
        // Each tender is rounded before it is summed, so the takings agree with the columns that
        // get stored: 10.004 and 5.004 give 10.00 + 5.00 = 15.00, where rounding the sum would
        // give 15.01.
        v.tenders[i] = sg_RoundTo(2, act.Tender(i));
        takings += v.tenders[i];
    }
    v.roundingUp = sg_RoundTo(2, act.roundingUp);
    v.roundingDown = sg_RoundTo(2, act.roundingDown);
    v.payouts = sg_RoundTo(2, act.payouts);
    v.pickups = sg_RoundTo(2, pickups);
    // Payouts are not passed as a part, because the takings are already net of them through
    // Tender; deducting them again would falsify the over/short.
    TTillFigureParts parts;
    parts.openFloat = openFloat;
    parts.closeFloat = closeFloat;
    parts.takings = takings;
    parts.counted = counted;
    parts.pickups = v.pickups;
    parts.returnVouchers = returnVouchers;
    v.overUnder = tfg_OverShort(parts);
    return v;
}

QString posctv_UpdateStatement(int recID, const TTillValues& v)
{
    // The floats are not among the columns set: they are inputs of the calculation and stay as the
    // row has them.
    TUpdateSQL u(QStringLiteral("POSTillHistory"));
    for (int i = 0; i < 10; ++i)
        u.Set(QString::fromLatin1(posctv_TenderColumns[i]), vt_Amount(v.tenders[i]));
    u.Set(QStringLiteral("RoundingUp"), vt_Amount(v.roundingUp));
    u.Set(QStringLiteral("RoundingDown"), vt_Amount(v.roundingDown));
    u.Set(QStringLiteral("OverUnder"), vt_Amount(v.overUnder));
    u.Set(QStringLiteral("Payouts"), vt_Amount(v.payouts));
    u.Set(QStringLiteral("PickUps"), vt_Amount(v.pickups));
    u.Where(QStringLiteral("RecID"), vt_Integer(recID));
    // Company and branch are tested besides RecID, so a RecID from another branch updates nothing.
    u.Where(QStringLiteral("CO"), vt_Text(xCO));
    u.Where(QStringLiteral("Branch"), vt_Text(xBranch));
    return u.Text();
}

namespace {

// The day's activity, pickups and return vouchers of a till; false after a
// reported failed read.
struct TDayReads {
    // Filled by two readers, documents and payouts, so that Tender can set one off against the
    // other.
    TTillActivity act;
    double pickups = 0;
    double vouchers = 0;
};
bool readDay(const QString& tillNo, const QString& date, int cashupNo, TDayReads& out)
{
    TReadError err;
    double pu[10];
    // The chain stops at the first failure, so err describes the read that failed. The caller must
    // then drop out, which may be partly filled.
    const bool ok = posctv_ReadDocuments(tillNo, date, cashupNo, out.act, err) &&
                    posctv_ReadPickups(tillNo, date, cashupNo, pu, err) &&
                    posctv_ReadPayouts(tillNo, date, cashupNo, out.act, err) &&
                    posctv_ReadReturnVouchers(tillNo, date, out.vouchers, err);
    if (!ok) {
        report(err);
        return false;
    }
    // The pickups are stored as one amount, so the ten tenders are added together.
    for (double p : pu)
        out.pickups += p;
    return true;
}

} // namespace

bool posctv_CalcTillValues()
{
    calcErrorMsg.clear();
    TTillHistoryDay day;
    TReadError err;
    if (!posctv_ReadHistory(calcTillNo, calcCashUpDate, calcCashUpNo, day, err)) {
        // Replaces the routine name set by the reader, so the report names this step of the
        // recalculation.
        err.routine = QStringLiteral("posctv_Get_CurrentTillData");
        report(err);
        return false;
    }
    if (day.rows == 0) {
        calcErrorMsg = "Till History Data not found for Till : " + calcTillNo + "\rCashup Date : " + calcCashUpDate +
                       "\rCashup No. : " + QString::number(calcCashUpNo);
        return false;
    }
    TDayReads reads;
    // Passing 0 turns off the cash-up filter for a date with a single row. Otherwise the number
    // comes from the row found, not from calcCashUpNo, which may be 0 or name a cash-up the date
    // does not have.
    if (!readDay(calcTillNo, calcCashUpDate, day.rows > 1 ? day.cashupNo : 0, reads))
        return false;
    // Floats and counts come from the addressed row and not from the sums in day, since the update
    // writes that one row; the sums would mix in the other cash-ups.
    const TTillValues v = posctv_Values(reads.act, reads.pickups, day.target.Amount("OpenFloat"),
                                        day.target.Amount("CloseFloat"), tfg_Counted(day.target), reads.vouchers);
    sg_AddSQL(posctv_UpdateStatement(day.recID, v), QStringLiteral("NEW"));
    return qData->qor_ExecSQL(1);
}

bool posctv_WriteTillDate(const TTillDateWrite& in, const QString& masterStatus, QString& refusal)
{
    refusal.clear();
    calcErrorMsg.clear();
    // Both conditions are needed to refuse: an earlier date is written whatever the master status,
    // and the business date once the status is "C".
    if (in.date == sg_GetDate(0) && masterStatus.trimmed() != QLatin1String("C")) {
        refusal = "Till : " + in.tillNo + " is still trading : its values stay on the Till Master";
        return false;
    }
    TTillHistoryDay day;
    TReadError err;
    if (!posctv_ReadHistory(in.tillNo, in.date, 0, day, err)) {
        report(err);
        // refusal stays empty here, which lets the caller tell a reported failure from a till that
        // is still trading.
        return false;
    }
    // An existing row is recomputed from its own floats and counts, so those in the argument are
    // not used. The globals keep these values after the call.
    if (day.rows > 0) {
        calcTillNo = in.tillNo;
        calcCashUpDate = in.date;
        calcCashUpNo = 0;
        return posctv_CalcTillValues();
    }
    TDayReads reads;
    if (!readDay(in.tillNo, in.date, 0, reads))
        return false;
    // No history row means no counts to read, so counted is 0 and the over/short is worked out on
    // that basis.
    const TTillValues v = posctv_Values(reads.act, reads.pickups, in.openFloat, in.closeFloat, 0, reads.vouchers);
    TTillRow row;
    row.Set("Tillno", in.tillNo);
    row.Set("Cashupno", "0");
    row.Set("Name", in.name);
    // The row is filled with text, so amounts go through vt_AmountText, whereas the UPDATE uses
    // vt_Amount.
    row.Set("Openfloat", vt_AmountText(in.openFloat));
    row.Set("Closefloat", vt_AmountText(in.closeFloat));
    for (int i = 0; i < 10; ++i)
        row.Set(QString::fromLatin1(posctv_TenderColumns[i]), vt_AmountText(v.tenders[i]));
    for (const char* code : {"TenderCode1", "TenderCode2", "TenderCode3", "TenderCode4", "LastcashUpdate",
                             "Lastcashuptime", "LastTxTp", "LastDocNo", "Sealno", "Sealsecurity", "Tenderform1",
                             "Tenderform2", "Tenderform3", "Tenderform4", "Returnvouchers"})
        row.Set(QString::fromLatin1(code), QStringLiteral(" "));
    row.Set("Payouts", vt_AmountText(v.payouts));
    row.Set("Roundingup", vt_AmountText(v.roundingUp));
    row.Set("Roundingdown", vt_AmountText(v.roundingDown));
    row.Set("Returntill", in.returnTill);
    row.Set("Relieftill", in.reliefTill);
    row.Set("Admintill", in.adminTill);
    row.Set("Syslock", in.sysLock);
    row.Set("DefaultName", in.defaultName);
    // Pickups and over/under travel in the arguments and not in the row, together with the branch
    // and the date of the cash-up.
    TTillCloseArgs args;
    args.branch = xBranch;
    args.cashupDate = in.date;
    args.pickups = v.pickups;
    args.overUnder = v.overUnder;
    sg_AddSQL(tcl_HistoryInsert(row, args, TTillStamp::Now()), QStringLiteral("NEW"));
    return qData->qor_ExecSQL(1);
}
