/*
 * Reads one till's cash-up and prints it as a summary slip that ends in a verdict of over, short
 * or balanced. scup2_PrintCashupSlip takes the till, date and cash-up number from the three
 * globals, fills a TCashup2, lays it out and sends it. readCashup fetches the till row with its
 * pickups and return vouchers in one query, then the payouts of that row's cash-up number in a
 * second. The layout does no reading, so a failed read leaves no half slip on the printer.
 */
#include "SysPrtSlipCashup02.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysPrtCodes.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

using namespace qor;

// Inputs to set before each print. A number above 0 left over from an earlier call still narrows
// the history row, so scup2CashupNo needs setting too.
QString scup2TillNo;
QString scup2CashupDate;
int scup2CashupNo = 0;

namespace {

const int k_width = 39;
const char* const k_unit = "SysPrtSlipCashup02";
using W = TSlipWriter;

// A column missing from the result counts as 0, which lets one reading routine serve both the live
// and the history table.
double fieldFloat(const TQuery& q, const QString& n)
{
    return q.FieldExists(n) ? q.FieldByName(n).AsFloat() : 0.0;
}

QString fieldText(const TQuery& q, const QString& n)
{
    return q.FieldExists(n) ? q.FieldByName(n).AsString() : QString();
}

// A read that failed was shown; the slip is not printed.
struct TReadFailed {};

// Shows a failed read once and throws TReadFailed, which scup2_PrintCashupSlip turns into false
// without another message.
void open(TQuery& q, const QString& errorNo, const QString& table, const QString& routine)
{
    try {
        q.Close();
        // The query object is shared by the reads here; the values are already in the SQL text, so
        // parameters from an earlier use are dropped.
        q.Params.clear();
        q.Open();
    } catch (const EDatabaseError& e) {
        q.Close();
        sg_ShowError(errorNo, "SQL Error on Table: " + table + " :-\r" + e.Message, k_unit, routine);
        throw TReadFailed{};
    }
}

// The till's payouts as the till activity signs them: disbursements, cash
// office payouts and debtor refunds took money out of the till, every other
// type (a replenishment) put money in.
double sumPayouts(const QString& tillNo, const QString& date, int cashupNo)
{
    TQuery& q = qData->vLoadQuery1;
    q.SQL = QStringList{"SELECT o.TxTp, COALESCE(SUM(o.Amount), 0) AS Amount FROM POSPayOuts o WHERE ",
                        tfg_CashupRowsWhere(QStringLiteral("o"), QStringLiteral("PayDate"), sql_Quote(xCO),
                                            sql_Quote(xBranch), sql_Quote(tillNo), QString::number(cashupNo),
                                            sql_Quote(date)),
                        " GROUP BY o.TxTp"};
    open(q, QStringLiteral("010-06"), QStringLiteral("POSPayOuts"), QStringLiteral("SumPayOuts"));
    double payouts = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString txTp = q.FieldByName("TxTp").AsString().trimmed();
        const double amount = q.FieldByName("Amount").AsFloat();
        // A disbursement of 100 and a replenishment of 30 give payouts of 70.
        if (txTp == QLatin1String("POSDBP") || txTp == QLatin1String("POSCOP") || txTp == QLatin1String("DEBRFN"))
            payouts += amount;
        else
            payouts -= amount;
    }
    q.Close();
    return payouts;
}

// The till row of the date (the live row for the business date, else the
// history row: the cash-up named, or the first of the date), with the
// parts of the till figure for that row's cash-up number: its pickups per
// tender (pick_<column>) and the till's return vouchers (fig_vouchers).
QStringList cashupSQL(const QString& tillNo, const QString& date, bool live)
{
    // A sum without grouping yields one row even when nothing was picked up, so the cross join
    // keeps the till row and COALESCE makes its pickups 0. The pick_ prefix keeps them apart from
    // the till columns of the same names.
    QStringList pickups;
    for (const QString& c : tfg_TakingsColumns())
        pickups << "COALESCE(SUM(p." + c + "), 0) AS pick_" + c;
    const QString d = sql_Quote(date);
    QStringList sql{"SELECT m.*, pk.*, " + tfg_ReturnVouchersExpr("m.CO", "m.Branch", "m.TillNo", d) +
                        " AS fig_vouchers",
                    live ? QStringLiteral(" FROM POSTillMaster m") : QStringLiteral(" FROM POSTillHistory m"),
                    " CROSS JOIN LATERAL (SELECT " + pickups.join(", ") + " FROM POSTillPickUps p WHERE " +
                        tfg_PickupsWhere("m.CO", "m.Branch", "m.TillNo", "m.CashupNo", d) + ") pk",
                    " WHERE m.CO = " + sql_Quote(xCO), " AND m.Branch = " + sql_Quote(xBranch),
                    " AND m.TillNo = " + sql_Quote(tillNo)};
    // The live table is not filtered by date or cash-up number; the date still goes into the
    // conditions for pickups and return vouchers.
    if (!live) {
        sql << " AND m.CashupDate = " + d;
        if (scup2CashupNo > 0)
            sql << " AND m.CashupNo = " + sql_Quote(QString::number(scup2CashupNo));
    }
    sql << " ORDER BY m.RecID LIMIT 1";
    return sql;
}

// False when the till has no row for the date.
bool readCashup(TCashup2& c)
{
    const QString till = scup2TillNo;
    const QString date = scup2CashupDate.trimmed();
    TQuery& q = qData->vLoadQuery1;
    // Both dates are trimmed before comparing, since a stray blank would send today's till to the
    // history table.
    q.SQL = cashupSQL(till, date, date == sg_GetDate(0).trimmed());
    open(q, QStringLiteral("999999"), QStringLiteral("POSTillMaster"), QStringLiteral("scup2_GetCashupData"));
    if (q.Eof()) {
        q.Close();
        return false;
    }
    const QStringList& takings = tfg_TakingsColumns();
    const QStringList& counts = tfg_CountColumns();
    c.BranchName = xBRName;
    c.TillNo = fieldText(q, "TillNo");
    c.Name = fieldText(q, "Name");
    c.CashupDate = scup2CashupDate;
    c.OpenFloat = fieldFloat(q, "OpenFloat");
    c.CloseFloat = fieldFloat(q, "CloseFloat");
    c.RoundingDown = fieldFloat(q, "RoundingDown");
    // One index means the same tender in all three arrays, following the order of the column
    // lists, which need at least ten names each.
    for (int i = 0; i < 10; ++i) {
        c.Till[i] = fieldFloat(q, takings[i]);
        c.Counts[i] = fieldFloat(q, counts[i]);
        c.Pickups[i] = fieldFloat(q, "pick_" + takings[i]);
    }
    c.ReturnVouchers = fieldFloat(q, "fig_vouchers");
    // Copied out while the row is open; sumPayouts further down reuses the same query object.
    QString codes[4];
    for (int i = 0; i < 4; ++i)
        codes[i] = fieldText(q, QStringLiteral("TenderCode%1").arg(i + 1));
    const int cashupNo = q.FieldExists(QStringLiteral("CashupNo")) ? q.FieldByName("CashupNo").AsInteger() : 0;
    q.Close();

    for (int i = 0; i < 4; ++i)
        if (!codes[i].trimmed().isEmpty()) {
            // An unused tender keeps an empty label; five characters match the width of the fixed
            // headings such as CHEQS.
            QString desc;
            sld_GetTenderDesc(codes[i], desc);
            c.TenderLabel[i] = desc.left(5);
        }

    // Whatever cash-up the caller named, the payouts are those of the row read.
    c.Payouts = sumPayouts(till, date, cashupNo);
    return true;
}

// Takings of 500 with 450 in the drawer and 40 picked up print Counted 490 and Variance -10.
void tenderBlock(W& w, const QString& heading, const TCashup2& c, int tender)
{
    w.Line(heading + ": Actual.....:" + W::Fixed(c.Till[tender], 10, 2));
    w.Line("       Counted....:" + W::Fixed(c.Counted(tender), 10, 2));
    w.Line("       Variance...:           " + W::Fixed(c.Counted(tender) - c.Till[tender], 10, 2));
    w.Blank();
}

} // namespace

// Adds the ten tenders together for tfg_OverShort. Payouts are not passed on, because the takings
// are already net of them and they would count twice.
TTillFigureParts TCashup2::Figure() const
{
    TTillFigureParts p;
    p.openFloat = OpenFloat;
    p.closeFloat = CloseFloat;
    for (int i = 0; i < 10; ++i) {
        p.takings += Till[i];
        p.counted += Counts[i];
        p.pickups += Pickups[i];
    }
    p.returnVouchers = ReturnVouchers;
    return p;
}

QByteArray scup2_Layout(const TCashup2& c)
{
    W w(k_width);
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode).Ctl(prtc::ReverseOn);
    w.Line(W::CentreIn(QStringLiteral("CASHUP SUMMARY"), 27));
    w.Ctl(prtc::ReverseOff);
    w.Line(W::Cut(c.BranchName, 26));
    w.Ctl(prtc::Init);
    w.Rule('=');
    w.Line("Till Number.: " + c.TillNo);
    w.Line("Cashier.....: " + W::Cut(c.Name, 24));
    w.Line("Cashup Date.: " + c.CashupDate);
    w.Rule('=');
    w.Line("Opening Float :              " + W::Fixed(c.OpenFloat, 10, 2));
    w.Line("Closing Float :              " + W::Fixed(c.CloseFloat, 10, 2));
    w.Line("Variance      :              " + W::Fixed(c.CloseFloat - c.OpenFloat, 10, 2));
    w.Blank();
    w.Line(TSlipText() << xPrtBoldOn + xPrtReverseBoldOn << W::CentreIn(QStringLiteral("COUNTED VALUES"), 40)
                       << xPrtNormal);

    // Cash is written out separately for its rounding and payout lines. Both are for information;
    // the variance is counted less actual only.
    w.Line("CASH : Actual.....:" + W::Fixed(c.Till[0], 10, 2));
    w.Line("       Counted....:" + W::Fixed(c.Counted(0), 10, 2));
    w.Line("       Rounding...:" + W::Fixed(c.RoundingDown, 10, 2));
    w.Line("       Payouts....:" + W::Fixed(c.Payouts, 10, 2));
    w.Line("       Variance...:           " + W::Fixed(c.Counted(0) - c.Till[0], 10, 2));
    w.Blank();
    const char* const headings[4] = {"CHEQS", "CARDS", "VOUCH", "TRNFS"};
    // Headings start at cheques, hence i - 1; a tender without takings gets no block.
    for (int i = 1; i <= 4; ++i)
        if (c.Till[i] != 0)
            tenderBlock(w, QString::fromLatin1(headings[i - 1]), c, i);
    for (int i = 0; i < 4; ++i)
        if (c.Till[6 + i] != 0)
            tenderBlock(w, c.TenderLabel[i], c, 6 + i);

    const TTillFigureParts parts = c.Figure();
    w.Line("TOTAL: Actual.....:" + W::Fixed(parts.takings, 10, 2));
    // Pickups are added so that this line is the sum of Counted over the ten tenders.
    w.Line("       Counted....:" + W::Fixed(parts.counted + parts.pickups, 10, 2));
    if (!sg_SameAmount(parts.returnVouchers, 0))
        w.Line("       Rtn Vouch..:" + W::Fixed(parts.returnVouchers, 10, 2));
    w.Blank();
    // The verdict also takes in the float variance: 5 over on the float, 10 over on the count and
    // 10 in return vouchers leave 5, so the till is OVER.
    const double figure = tfg_OverShort(parts);
    const QString result = figure > 0   ? QStringLiteral("Till is  OVER")
                           : figure < 0 ? QStringLiteral("Till is SHORT")
                                        : QStringLiteral("Till Balanced");
    w.Line(TSlipText() << xPrtBoldOn << result << xPrtNormal << ".....:           " + W::Fixed(figure, 10, 2));
    w.Blank();
    w.Rule('-');
    w.Blank(5);
    w.Ctl(prtc::EscP1).Ctl(prtc::PartialCut);
    w.Blank();
    return w.Bytes();
}

bool scup2_PrintCashupSlip()
{
    TCashup2 c;
    try {
        // A till without a row is not an error and gives false in silence.
        if (!readCashup(c))
            return false;
    } catch (const TReadFailed&) {
        return false;
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), e.Message, k_unit, QStringLiteral("scup2_GetCashupData"));
        return false;
    }
    QString reason;
    if (!sw_SendSlip(scup2_Layout(c), xDefaultPrinter, QStringLiteral("RawPrint"), &reason)) {
        sg_ShowError(QStringLiteral("999999"), sw_FailureText(xDefaultPrinter, reason), k_unit,
                     QStringLiteral("scup2_PrintCashupSlip"));
        return false;
    }
    return true;
}
