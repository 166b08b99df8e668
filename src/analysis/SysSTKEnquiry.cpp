/*
 * Builds the figures and statements of the stock item enquiry from bound SQL. The functions that
 * return rows or records run their query through openQuery and copy the result into plain structs;
 * those that take a TQuery only prepare it, and the caller opens it. Sales figures come from
 * STKDailyStats, keyed by a year and month number such as 202403 plus a day number. Status codes
 * are turned into text by shared tables, either in C++ or as a CASE expression inside the SQL.
 * Read errors pass to the caller, except in TSkeTxTpCache, which reports them itself.
 */
#include "SysSTKEnquiry.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSession.h"

#include <cstddef>
#include <utility>

using namespace qor;

namespace {

TDBConnection* company() { return qData ? &qData->Corvane : nullptr; }

// One code and its shown text. Each code set needs its own table because letters repeat with other
// meanings: "C" is "Authorised" for a GRV, "Closed" for an order and "by Claim" for a claim
// method.
struct TDecode {
    const char* code;
    const char* text;
};

// Used both by decodeText and by decodeSQL, so an entry added here changes the lookup function and
// the GRV page together.
constexpr TDecode kGRVStatus[] = {{"O", "GRV Open"},          {"W", "Waiting Pins"},     {"P", "Serial No. Pending"},
                                  {"R", "Ready.Auth"},        {"S", "Scanning"},         {"T", "Scan Done/Open"},
                                  {"X", "Parked"},            {"B", "Boxing/Binning"},   {"C", "Authorised"}};
constexpr TDecode kOrderStatus[] = {{"O", "Open"}, {"C", "Closed"}, {"P", "Partial"}, {"D", "Deleted"}};
constexpr TDecode kClaimMethod[] = {{"I", "On Invoice"}, {"C", "by Claim"}};
constexpr TDecode kClaimFreq[] = {
    {"I", "Invoice"}, {"M", "Monthly"}, {"Q", "Quarterly"}, {"B", "Bi-Annual"}, {"A", "Annual"}};
constexpr TDecode kAccStatus[] = {{"O", "Open"}, {"I", "Inactive"}, {"H", "On Hold"}, {"C", "Closed"}};

// N is taken from the array itself, so a table can grow without a count to maintain. The match is
// exact, including case and spaces; keepUnknown decides whether an unlisted code comes back as it
// is or as blank.
template <size_t N>
QString decodeText(const TDecode (&table)[N], const QString& code, bool keepUnknown)
{
    for (const TDecode& d : table)
        if (code == QLatin1String(d.code))
            return QString::fromLatin1(d.text);
    return keepUnknown ? code : QString();
}

// The same decode as an SQL expression over a column; a code not listed is
// shown as stored.
template <size_t N>
QString decodeSQL(const TDecode (&table)[N], const QString& column, const QString& alias)
{
    // For kOrderStatus on T1.Status this gives CASE T1.Status WHEN 'O' THEN 'Open' ... ELSE
    // T1.Status END AS Status. A NULL matches no WHEN and stays NULL through the ELSE.
    QString s = QStringLiteral("CASE ") + column;
    for (const TDecode& d : table)
        s += QStringLiteral(" WHEN ") + sql_Quote(QString::fromLatin1(d.code)) + QStringLiteral(" THEN ") +
             sql_Quote(QString::fromLatin1(d.text));
    return s + QStringLiteral(" ELSE ") + column + QStringLiteral(" END AS ") + alias;
}

// Connection, text and parameters are all set before Open. Parameters travel as text, which is why
// the statements cast numbers with ::integer. Errors are not caught here.
void openQuery(TQuery& q, const QString& sql, const QStringList& params)
{
    q.Connection = company();
    q.SQL = QStringList{sql};
    q.Params = params;
    q.Open();
}

double num(const TQuery& q, const char* field) { return q.FieldByName(QString::fromLatin1(field)).AsFloat(); }
QString text(const TQuery& q, const char* field) { return q.FieldByName(QString::fromLatin1(field)).AsString(); }

// Profit, net profit and the two ratios of a row whose sums are set.
void finish(TSkeStatRow& r, bool roundRatios)
{
    // Qty plays no part here; Cost, Sales and Rebate must be final before the call. With Sales
    // 200, Cost 150 and Rebate 10, Profit is 50 and NetProfit 60, so GP is 25 and NetGP 30.
    r.Profit = r.Sales - r.Cost;
    r.NetProfit = r.Profit + r.Rebate;
    // The test on Sales prevents a division by zero. A row with cost but no sales therefore shows
    // a loss in Profit but a ratio of 0.
    auto ratio = [&](double part) {
        if (part == 0 || r.Sales == 0)
            return 0.0;
        const double v = part / r.Sales * 100;
        return roundRatios ? sg_RoundTo(2, v) : v;
    };
    r.GP = ratio(r.Profit);
    r.NetGP = ratio(r.NetProfit);
}

// 15 March 2024 gives 202403. The numbers sort in date order, also over a year end (202312 before
// 202401), which the range conditions rely on.
int periodOf(const QDate& d) { return d.year() * 100 + d.month(); }

} // namespace

// Keeps the quantity divisions below from dividing by zero or turning the sign of a quantity.
int ske_Divisor(int units) { return units > 0 ? units : 1; }

// Taking the newest first before the limit is what keeps the latest 24 periods; ascending order
// would keep the oldest. The list can be passed straight to ske_SalesStats.
QList<int> ske_ReadPeriods(int ap)
{
    TQuery q(QStringLiteral("qrySYSAP"));
    openQuery(q,
         QStringLiteral("SELECT AP FROM SYSAP WHERE CO = $1 AND AP <= $2::integer ORDER BY AP DESC LIMIT 24"),
         {xCO, QString::number(ap)});
    QList<int> out;
    for (; !q.Eof(); q.Next())
        out << q.FieldByName(QStringLiteral("AP")).AsInteger();
    return out;
}

// The rows are made from the periods first and filled from the query afterwards, so a period
// without sales still has its row, with zeros.
QList<TSkeStatRow> ske_SalesStats(const QList<int>& periods, const QString& branch, const QString& stockCode,
                                  const QString& linkCode, int units, int ap)
{
    QList<TSkeStatRow> rows;
    for (int p : periods) {
        TSkeStatRow r;
        r.Label = QString::number(p);
        rows << r;
    }
    if (periods.isEmpty())
        return rows;
    QString sql = QStringLiteral(
        "SELECT Period, SUM(LinkQty) AS SaleQty, SUM(SaleCostEx) AS SaleCostEx, SUM(SaleExcl) AS SaleExcl,"
        " SUM(RebateExcl) AS RebateExcl FROM STKDailyStats"
        " WHERE CO = $1 AND Branch = $2 AND StockCode = $3 AND Period <= $4::integer");
    QStringList params{xCO, branch, stockCode, QString::number(ap)};
    // $5 exists only when a link code is given. Without it the sums run over all link codes of the
    // item, and the parameter list must then stop at four.
    if (!linkCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND LinkCode = $5");
        params << linkCode;
    }
    sql += QStringLiteral(" GROUP BY Period ORDER BY Period DESC");
    TQuery q(QStringLiteral("qryStats"));
    openQuery(q, sql, params);
    const int u = ske_Divisor(units);
    for (; !q.Eof(); q.Next()) {
        const QString period = text(q, "Period").trimmed();
        // Rows are found by label, not by position, because the query returns only periods that
        // have data. A period asked for twice is filled twice, and a period that was not asked for
        // is passed over.
        for (TSkeStatRow& r : rows) {
            if (r.Label.trimmed() != period)
                continue;
            r.Qty = num(q, "SaleQty") / u;
            r.Cost = num(q, "SaleCostEx");
            r.Sales = num(q, "SaleExcl");
            r.Rebate = num(q, "RebateExcl");
            // finish comes last, as it works from the Cost, Sales and Rebate just set.
            finish(r, true);
        }
    }
    return rows;
}

// The pair is compared as a row, period first and then day, so a range may cross a month end. 27
// February to 5 March 2024 becomes (202402, 27) to (202403, 5); testing DayNo alone between 27 and
// 5 would match nothing.
QString ske_PeriodDayRangeCondition(const QDate& from, const QDate& to, QStringList& params)
{
    // The count is taken before the four values are added, so numbering goes on from what the list
    // holds. With five values already there, the condition uses $6 to $9.
    const int n = int(params.size());
    params << QString::number(periodOf(from)) << QString::number(from.day()) << QString::number(periodOf(to))
           << QString::number(to.day());
    return QStringLiteral("(Period, DayNo) BETWEEN ($%1::integer, $%2::integer) AND ($%3::integer, $%4::integer)")
        .arg(n + 1)
        .arg(n + 2)
        .arg(n + 3)
        .arg(n + 4);
}

// Labels, conditions and result columns are tied together by position only: line k takes its
// figures from condition k through the column suffix _k. A line added or moved in one list has to
// be added or moved in the other.
QList<TSkeStatRow> ske_SalesSummary(const QString& branch, const QString& stockCode, int units, const QDate& business)
{
    static const char* const labels[] = {"Today", "Last 7 Days", "This Month", "Last Month", "This Year", "Last Year"};
    QList<TSkeStatRow> rows;
    for (const char* l : labels) {
        TSkeStatRow r;
        r.Label = QString::fromLatin1(l);
        rows << r;
    }
    // Without a valid date there are no periods to ask for, so the six labelled lines come back
    // with zeros and no query is run.
    if (!business.isValid())
        return rows;
    const int y = business.year();
    const int thisMonth = periodOf(business);
    // Going back a month from the first day handles the year end: for January 2024 it gives
    // 202312, where subtracting 1 from 202401 would give 202400.
    const int lastMonth = periodOf(QDate(y, business.month(), 1).addMonths(-1));
    QStringList params{xCO, branch, stockCode};
    // Adds a value and returns the placeholder of its own slot, the first one being $4 after the
    // three head values. Each number belongs to the value just added, so the text stays right
    // whichever operand of a + is evaluated first.
    auto value = [&params](int v) {
        params << QString::number(v);
        return QStringLiteral("$%1::integer").arg(params.size());
    };
    QStringList conditions;
    conditions << QStringLiteral("Period = ") + value(thisMonth) + QStringLiteral(" AND DayNo = ") +
                      value(business.day());
    // For 5 March 2024 this starts at 27 February. The function adds to the same params list, so
    // numbering stays continuous with value().
    conditions << ske_PeriodDayRangeCondition(business.addDays(-7), business, params);
    conditions << QStringLiteral("Period = ") + value(thisMonth);
    conditions << QStringLiteral("Period = ") + value(lastMonth);
    // The whole year's periods are taken, for 2024 from 202401 to 202412, not just those up to the
    // business month.
    conditions << QStringLiteral("Period BETWEEN ") + value(y * 100 + 1) + QStringLiteral(" AND ") +
                      value(y * 100 + 12);
    conditions << QStringLiteral("Period BETWEEN ") + value((y - 1) * 100 + 1) + QStringLiteral(" AND ") +
                      value((y - 1) * 100 + 12);
    // Every line lies within last year and this year.
    const QString outer = QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND StockCode = $3 AND Period BETWEEN ") +
                          value((y - 1) * 100 + 1) + QStringLiteral(" AND ") + value(y * 100 + 12);
    // FILTER gives each sum its own condition, so six lines of three sums become 18 columns of a
    // single row. SUM over no rows is NULL, which COALESCE turns into 0. The first arg call fills
    // %1 and %2 and leaves %3 for the line number, giving names such as LinkQty_0.
    QStringList sums;
    for (int k = 0; k < conditions.size(); ++k)
        for (const char* c : {"LinkQty", "SaleCostEx", "SaleExcl"})
            sums << QStringLiteral("COALESCE(SUM(%1) FILTER (WHERE %2), 0) AS %1_%3")
                        .arg(QString::fromLatin1(c), conditions[k])
                        .arg(k);
    // The aggregates have no GROUP BY, so the query returns exactly one row even for an item
    // without sales. That is why the fields are read without an Eof test.
    TQuery q(QStringLiteral("qrySummary"));
    openQuery(q, QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" FROM STKDailyStats") + outer,
         params);
    const int u = ske_Divisor(units);
    for (int k = 0; k < rows.size(); ++k) {
        TSkeStatRow& r = rows[k];
        r.Qty = q.FieldByName(QStringLiteral("LinkQty_%1").arg(k)).AsFloat() / u;
        r.Cost = q.FieldByName(QStringLiteral("SaleCostEx_%1").arg(k)).AsFloat();
        r.Sales = q.FieldByName(QStringLiteral("SaleExcl_%1").arg(k)).AsFloat();
        // finish is not used here: rebates are not summed for these lines, so Rebate, NetProfit
        // and NetGP keep their zeros.
        r.Profit = r.Sales - r.Cost;
        r.GP = r.Sales != 0 ? r.Profit / r.Sales * 100 : 0;
    }
    return rows;
}

// The 31 rows exist before the read, so row index and day are tied (day 1 is rows[0]) and days
// without sales show zeros. Short months get 31 rows as well.
QList<TSkeStatRow> ske_DailyStats(const QString& branch, const QString& stockCode, const QString& linkCode,
                                  int period, int units)
{
    QList<TSkeStatRow> rows;
    for (int d = 1; d <= 31; ++d) {
        TSkeStatRow r;
        r.Label = QString::number(period);
        r.Day = d;
        rows << r;
    }
    QString sql = QStringLiteral("SELECT DayNo, LinkQty, SaleCostEx, SaleExcl, RebateExcl FROM STKDailyStats"
                                 " WHERE CO = $1 AND Branch = $2 AND StockCode = $3 AND Period = $4::integer");
    QStringList params{xCO, branch, stockCode, QString::number(period)};
    if (!linkCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND LinkCode = $5");
        params << linkCode;
    }
    sql += QStringLiteral(" ORDER BY DayNo");
    TQuery q(QStringLiteral("qryDaily"));
    openQuery(q, sql, params);
    const int u = ske_Divisor(units);
    for (; !q.Eof(); q.Next()) {
        const int day = q.FieldByName(QStringLiteral("DayNo")).AsInteger();
        // Guards the index below, since a day number outside 1 to 31 has no row. Such a line is
        // also missing from the total.
        if (day < 1 || day > 31)
            continue;
        TSkeStatRow& r = rows[day - 1];
        // Figures are added up, not assigned, because a day can have several lines, for instance
        // one per link code when no link code is given.
        r.Qty += num(q, "LinkQty") / u;
        r.Cost += num(q, "SaleCostEx");
        r.Sales += num(q, "SaleExcl");
        r.Rebate += num(q, "RebateExcl");
    }
    // The total gets its profit and ratios from its own sums by finish. Adding up or averaging the
    // daily percentages would give a wrong figure, as days with different sales weigh differently.
    TSkeStatRow total;
    total.Label = QString::number(period);
    for (TSkeStatRow& r : rows) {
        finish(r, false);
        total.Qty += r.Qty;
        total.Cost += r.Cost;
        total.Sales += r.Sales;
        total.Rebate += r.Rebate;
    }
    finish(total, false);
    // Appended only after the loop, so that the total is not counted in itself and the day rows
    // keep their positions.
    rows << total;
    return rows;
}

// The supplier is joined with an INNER JOIN, so an item whose supplier has no CRDMaster row also
// comes back with Found false. A NULL link code is treated as blank, so an empty linkCode finds
// it. With several matches the lowest RecID is taken.
TSkeItem ske_ReadItem(const QString& branch, const QString& stockCode, const QString& linkCode)
{
    TQuery q(QStringLiteral("qryItem"));
    openQuery(q,
         QStringLiteral(
             "SELECT T0.StockCode, T0.LinkCode, T0.Description1, T0.Supplier, T0.SuppCode, T0.Barcode,"
             " T0.LastCostExcl, T0.LastCostIncl, T0.AvgCostExcl, T0.AvgCostIncl, T0.BuyCostExcl, T0.BuyCostIncl,"
             " T0.RebateLastExcl, T0.RebateAvgExcl, T0.ForeignCCY, T0.ForeignBuyCost, T1.Name AS SuppName,"
             " T1.Status AS SuppStatus, T1.Reason AS SuppStatusReason"
             " FROM STKMaster T0 INNER JOIN CRDMaster T1 ON T0.CO = T1.CO AND T0.Supplier = T1.Account"
             " WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.StockCode = $3 AND COALESCE(T0.LinkCode, '') = $4"
             " ORDER BY T0.RecID, T1.RecID LIMIT 1"),
         {xCO, branch, stockCode, linkCode});
    TSkeItem it;
    if (q.Eof())
        return it;
    it.Found = true;
    it.Description1 = text(q, "Description1");
    it.Supplier = text(q, "Supplier");
    it.SuppCode = text(q, "SuppCode");
    it.Barcode = text(q, "Barcode");
    it.LastCostExcl = num(q, "LastCostExcl");
    it.LastCostIncl = num(q, "LastCostIncl");
    it.AvgCostExcl = num(q, "AvgCostExcl");
    it.AvgCostIncl = num(q, "AvgCostIncl");
    it.BuyCostExcl = num(q, "BuyCostExcl");
    it.BuyCostIncl = num(q, "BuyCostIncl");
    it.RebateLastExcl = num(q, "RebateLastExcl");
    it.RebateAvgExcl = num(q, "RebateAvgExcl");
    it.ForeignCCY = text(q, "ForeignCCY");
    it.ForeignBuyCost = num(q, "ForeignBuyCost");
    it.SuppName = text(q, "SuppName");
    // Kept as the stored code, which is the form ske_AltSuppliers expects in AccStatus.
    it.SuppStatus = text(q, "SuppStatus");
    it.SuppStatusReason = text(q, "SuppStatusReason");
    return it;
}

// The cost and rebate are the caller's, such as AvgCostExcl and RebateAvgExcl from ske_ReadItem,
// and apply to every price alike. With a price of 100, a cost of 80 and a rebate of 5, Profit is
// 20 with GP 20, and NetProfit is 25 with NetGP 25.
QList<TSkePrice> ske_SellingPrices(const QString& branch, const QString& stockCode, const QString& linkCode,
                                   double avgCostExcl, double rebateAvgExcl)
{
    TQuery q(QStringLiteral("qryPrices"));
    openQuery(q,
         QStringLiteral("SELECT PriceCode, Description, Excl, Incl FROM STKPrice WHERE CO = $1 AND Branch = $2"
                        " AND StockCode = $3 AND COALESCE(LinkCode, '') = $4 ORDER BY PriceCode"),
         {xCO, branch, stockCode, linkCode});
    QList<TSkePrice> out;
    for (; !q.Eof(); q.Next()) {
        TSkePrice p;
        p.Code = text(q, "PriceCode");
        p.Description = text(q, "Description");
        p.Excl = num(q, "Excl");
        p.Incl = num(q, "Incl");
        p.Profit = p.Excl - avgCostExcl;
        // A false flag means that GP was not worked out and still holds its default 0. Testing
        // Excl here also keeps the division below from running on a zero price.
        p.HasGP = p.Profit != 0 && p.Excl != 0;
        if (p.HasGP)
            p.GP = sg_RoundTo(2, p.Profit / p.Excl * 100);
        p.NetProfit = p.Profit + rebateAvgExcl;
        // Has its own flag because the rebate can make the difference: a price equal to the cost
        // has no GP, but with a rebate it does have a net GP.
        p.HasNetGP = p.NetProfit != 0 && p.Excl != 0;
        if (p.HasNetGP)
            p.NetGP = sg_RoundTo(2, p.NetProfit / p.Excl * 100);
        out << p;
    }
    return out;
}

// The INNER JOINs drop lines without a header or a supplier account. NettPrice is price plus
// charges less discount, so 50, 3 and 2 give 51. RecID settles the order of lines with the same
// date, which also decides which lines fall within the limit.
void ske_GRVQuery(TQuery& q, const QString& branch, const QString& stockCode)
{
    q.Connection = company();
    q.SQL = QStringList{
        QStringLiteral("SELECT ") + decodeSQL(kGRVStatus, QStringLiteral("T1.GRVStatus"), QStringLiteral("GRVStatus")) +
        QStringLiteral(
            ", T0.Account, T2.Name, T1.TxTp, T0.GRVNo, T1.GRVDate, T0.LinkCode, T0.RecvQty, T0.RecvFreeQty,"
            " T0.RecvPrice, T0.RecvTotal, T0.RecvDocCharges, T0.RecvDocDisc,"
            " ((T0.RecvPrice + T0.RecvDocCharges) - T0.RecvDocDisc) AS NettPrice, T1.OrderNo"
            " FROM STKGRVDetl T0"
            " INNER JOIN STKGRVHead T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch AND T1.GRVNo = T0.GRVNo"
            " INNER JOIN CRDMaster T2 ON T2.CO = T0.CO AND T2.Account = T0.Account"
            " WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.StockCode = $3 AND T0.TxTp IN ('STKGRV', 'STKRTD')"
            " ORDER BY T0.GRVDate DESC, T0.RecID DESC LIMIT 200")};
    q.Params = {xCO, branch, stockCode};
}

void ske_IBTQuery(TQuery& q, const QString& branch, const QString& stockCode, bool received)
{
    // The branch shown is the other end of the transfer. This name goes into the text twice, as
    // the start of the alias (FromBranchName) and as the join column (T1.FromBranch), so both
    // follow the direction. It is one of two fixed names; the item's values are bound.
    const QString other = received ? QStringLiteral("FromBranch") : QStringLiteral("ToBranch");
    q.Connection = company();
    q.SQL = QStringList{QStringLiteral(
                            "SELECT T2.ShortName AS %1Name, T0.DocNo, T1.TranDate, T0.Quantity, T0.TotalExcl,"
                            " T0.LinkCode, T0.TxTp, T0.CO, T0.StockCode, T1.FromBranch, T1.ToBranch, '' AS Name"
                            " FROM STKDocDet T0"
                            " INNER JOIN STKDocHdr T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch AND T1.TxTp = T0.TxTp"
                            " AND T1.DocNo = T0.DocNo"
                            " INNER JOIN SYSBranch T2 ON T2.CO = T1.CO AND T2.Branch = T1.%1"
                            " WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.StockCode = $3 AND T0.TxTp = $4"
                            " ORDER BY T1.TranDate DESC, T0.RecID DESC")
                            .arg(other)};
    q.Params = {xCO, branch, stockCode, received ? QStringLiteral("STKIBI") : QStringLiteral("STKIBO")};
}

// The supplier and dates come from the order header, the quantities and prices from the line.
// Closed and deleted orders are listed too, as there is no filter on Status.
void ske_OrdersQuery(TQuery& q, const QString& branch, const QString& stockCode)
{
    q.Connection = company();
    q.SQL = QStringList{
        QStringLiteral("SELECT ") + decodeSQL(kOrderStatus, QStringLiteral("T1.Status"), QStringLiteral("Status")) +
        QStringLiteral(
            ", T1.OrderNo, T1.OrderDate, T1.DeliveryDate, T1.Account, T2.Name, T0.Quantity, T0.FreeQty,"
            " T0.RecvQty, T0.RecFreeQty, T0.PriceExcl, T0.PriceIncl, T0.TotalIncl"
            " FROM PUROrdDet T0"
            " INNER JOIN PUROrdHdr T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch AND T1.OrderNo = T0.OrderNo"
            " INNER JOIN CRDMaster T2 ON T2.CO = T0.CO AND T2.Account = T1.Account"
            " WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.StockCode = $3"
            " ORDER BY T1.OrderDate DESC, T0.RecID DESC LIMIT 100")};
    q.Params = {xCO, branch, stockCode};
}

// Only the end date is tested, so promotions that have yet to start are listed along with the
// running ones. The business date is bound as the text given.
void ske_PromosQuery(TQuery& q, const QString& branch, const QString& stockCode, const QString& linkCode,
                     const QString& businessDate)
{
    q.Connection = company();
    q.SQL = QStringList{QStringLiteral(
        "SELECT T1.CPRNo, T1.Description, T1.FromDate, T1.ToDate, T1.CPRType, T0.PriceExcl, T0.PriceIncl,"
        " T0.FreeStockCode, T0.FreeLinkCode, T0.FreeDescription1, T0.FreeQty, T0.FreePer"
        " FROM STKCPRDet T0"
        " INNER JOIN STKCPRHdr T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch AND T1.CPRNo = T0.CPRNo"
        " WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.StockCode = $3 AND COALESCE(T0.LinkCode, '') = $4"
        " AND T1.ToDate >= $5 ORDER BY T1.FromDate, T1.CPRNo")};
    q.Params = {xCO, branch, stockCode, linkCode, businessDate};
}

// The INNER JOIN leaves out rows whose manufacturer code is not in STKManufacturers for the
// company. RecID is the key by which mfi_ReadRow reads a row and mfi_Statement changes or deletes
// it.
void ske_OEMQuery(TQuery& q, const QString& branch, const QString& stockCode, const QString& linkCode)
{
    q.Connection = company();
    q.SQL = QStringList{QStringLiteral(
        "SELECT T0.RecID, T0.ManufCode, T1.ManufName, T0.OEMNumber, T0.OEMBrand, T0.EANNumber"
        " FROM STKMstManufItems T0"
        " INNER JOIN STKManufacturers T1 ON T1.CO = T0.CO AND T1.ManufCode = T0.ManufCode"
        " WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.StockCode = $3 AND COALESCE(T0.LinkCode, '') = $4"
        " ORDER BY T0.ManufCode, T0.RecID")};
    q.Params = {xCO, branch, stockCode, linkCode};
}

// With several rebates in status 'A' the lowest RecID is taken. FromDate and ToDate are handed
// back as text but do not filter. Account and RebateNo are what ske_RebateLinesQuery needs next,
// and they mean something only when Found is true.
TSkeRebate ske_ReadRebate(const QString& supplier)
{
    TQuery q(QStringLiteral("qryRebate"));
    openQuery(q,
         QStringLiteral("SELECT Account, RebateNo, Description, FromDate, ToDate FROM CRDRebateMst"
                        " WHERE CO = $1 AND Account = $2 AND Status = 'A' ORDER BY RecID LIMIT 1"),
         {xCO, supplier});
    TSkeRebate r;
    if (q.Eof())
        return r;
    r.Found = true;
    r.Account = text(q, "Account");
    r.RebateNo = q.FieldByName(QStringLiteral("RebateNo")).AsInteger();
    r.Description = text(q, "Description");
    r.FromDate = text(q, "FromDate");
    r.ToDate = text(q, "ToDate");
    return r;
}

// The decoded columns keep their own names as aliases, so a reader of ClaimMethod or ClaimFreq
// gets the shown text instead of the stored code.
void ske_RebateLinesQuery(TQuery& q, const QString& account, int rebateNo)
{
    q.Connection = company();
    q.SQL = QStringList{
        QStringLiteral("SELECT SeqNo, RebateCode, Description, RebatePerc, Settlement, ") +
        decodeSQL(kClaimMethod, QStringLiteral("ClaimMethod"), QStringLiteral("ClaimMethod")) + QStringLiteral(", ") +
        decodeSQL(kClaimFreq, QStringLiteral("ClaimFreq"), QStringLiteral("ClaimFreq")) +
        QStringLiteral(", Product, Dept, RecID, CO, Account, SubAccount, RebateNo, FromDate, ToDate, RebateVlaue,"
                       " ValueType, RebateType, Costed, ApplyDisc, ApplyProfit, DTODate, DTOTime, DTOUser, DTOMacID"
                       " FROM CRDRebateDet WHERE CO = $1 AND Account = $2 AND RebateNo = $3::integer"
                       " ORDER BY SeqNo")};
    q.Params = {xCO, account, QString::number(rebateNo)};
}

QList<TSkeAltSupplier> ske_AltSuppliers(const TSkeAltSupplier& main, const QString& branch, const QString& stockCode,
                                        const QString& linkCode)
{
    TQuery q(QStringLiteral("qryAltSupp"));
    openQuery(q,
         QStringLiteral("SELECT RecID, Account, Name, SupplierStatus, StatusReason, SuppCode, BuyCostExcl,"
                        " BuyCostIncl, CCYCode, CCYBuyCost FROM STKAltSuppliers WHERE CO = $1 AND Branch = $2"
                        " AND StockCode = $3 AND COALESCE(LinkCode, '') = $4 ORDER BY RecID"),
         {xCO, branch, stockCode, linkCode});
    QList<TSkeAltSupplier> out;
    TSkeAltSupplier first = main;
    // main must hold the stored code. Decoding an already decoded text would blank it, since
    // "Open" is not a code in the table and unknown account codes are not kept.
    first.AccStatus = ske_AccStatusText(main.AccStatus);
    // RecID 0 marks the main supplier's row, which does not come from STKAltSuppliers; the test in
    // the loop depends on it.
    first.RecID = 0;
    out << first;
    for (; !q.Eof(); q.Next()) {
        TSkeAltSupplier a;
        a.Account = text(q, "Account");
        a.Name = text(q, "Name");
        a.AccStatus = ske_AccStatusText(text(q, "SupplierStatus"));
        a.StatusReason = text(q, "StatusReason");
        a.SuppCode = text(q, "SuppCode");
        a.BuyCostExcl = num(q, "BuyCostExcl");
        a.BuyCostIncl = num(q, "BuyCostIncl");
        a.CCYCode = text(q, "CCYCode");
        a.CCYBuyCost = num(q, "CCYBuyCost");
        a.RecID = q.FieldByName(QStringLiteral("RecID")).AsInteger();
        // The list holds row 1 from the start, so first() is valid. After the replacement RecID is
        // that of the alternate, so the next supplier is appended even if this one's account is
        // blank too. With no alternates the blank row remains.
        if (out.first().Account.trimmed().isEmpty() && out.size() == 1 && out.first().RecID == 0)
            out.first() = a;   // no main supplier: the first alternate takes row 1
        else
            out << a;
    }
    return out;
}

QString ske_GRVStatusText(const QString& code) { return decodeText(kGRVStatus, code, true); }
QString ske_OrderStatusText(const QString& code) { return decodeText(kOrderStatus, code, true); }
QString ske_ClaimMethodText(const QString& code) { return decodeText(kClaimMethod, code, true); }
QString ske_ClaimFreqText(const QString& code) { return decodeText(kClaimFreq, code, true); }
// The one lookup that does not keep unknown codes; ske_AltSuppliers uses it for all its rows.
QString ske_AccStatusText(const QString& code) { return decodeText(kAccStatus, code, false); }

// Looks in the cache first and reads only on a miss. The key is the type exactly as passed, so a
// differing case or trailing space is another entry.
QString TSkeTxTpCache::Desc(const QString& txTp)
{
    if (auto it = m_desc.constFind(txTp); it != m_desc.cend())
        return it.value();
    // Counted before the read, so failed reads are included and hits in the cache are not.
    ++Reads;
    TQuery q(QStringLiteral("qryTxTp"));
    try {
        openQuery(q, QStringLiteral("SELECT TxTpDesc FROM SysTxTp WHERE TxTp = $1 ORDER BY RecID LIMIT 1"), {txTp});
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("800016"), "SQL Error on Table: SysTxTp :-\r" + e.Message, QStringLiteral("STK120"),
                     QStringLiteral("GetTxTpDesc"));
        // Returns before the insert below, so the failure is not remembered and the next call
        // tries again.
        return QString();
    }
    const QString desc = q.Eof() ? QString() : q.FieldByName(QStringLiteral("TxTpDesc")).AsString();
    // A type without a row is kept as well, with a blank text, so it is not looked up again during
    // the life of this object.
    m_desc.insert(txTp, desc);
    return desc;
}
