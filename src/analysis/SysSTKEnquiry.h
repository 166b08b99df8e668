#pragma once
// The stock item enquiry's reads and figures (no widgets): an item's sales
// by accounting period, the six-line summary, a month day by day, its costs
// and selling prices, and the statements of its history and supplier pages.
// Every read is bound and filters the session's company; a failed read
// raises EQorError with the server's text, and the screen reports it.
//
// Quantities are divided by the units per pack of the link code shown (U);
// a pack of 0 units counts as 1.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TQuery;

// One line of figures: a period, a day, a summary line or a total.
struct TSkeStatRow {
    QString Label;   // the period ("202403"), the summary line's label, or blank
    int Day = 0;     // the day of the month of a drill-down row, 0 for the totals
    double Qty = 0, Cost = 0, Sales = 0, Rebate = 0;
    double Profit = 0, GP = 0, NetProfit = 0, NetGP = 0;
};

// Units per pack as a divisor: 0 (or less) counts as 1.
int ske_Divisor(int units);

// The accounting periods up to and including AP, newest first, at most 24.
QList<int> ske_ReadPeriods(int ap);

// The sales of each period row (rows in the order given): sums of the
// item's daily rows of the branch up to AP, of the link code when not blank.
// GP% and Net GP% are rounded to two decimals and 0 when either part is 0.
QList<TSkeStatRow> ske_SalesStats(const QList<int>& periods, const QString& branch, const QString& stockCode,
                                  const QString& linkCode, int units, int ap);

// The condition on (Period, DayNo) that takes both dates and every day
// between; its four values are appended to Params as integers and the
// condition names them by number.
QString ske_PeriodDayRangeCondition(const QDate& from, const QDate& to, QStringList& params);

// The six summary lines ("Today", "Last 7 Days" (eight days, both ends
// included), "This Month", "Last Month", "This Year", "Last Year") of the
// business date, over every link code of the item, in one read. GP% is not
// rounded and 0 when the sales are 0.
QList<TSkeStatRow> ske_SalesSummary(const QString& branch, const QString& stockCode, int units, const QDate& business);

// A month day by day: 31 rows (days 1 to 31) and a totals row, in that
// order. GP% and Net GP% are not rounded and stay 0 where either part is 0.
QList<TSkeStatRow> ske_DailyStats(const QString& branch, const QString& stockCode, const QString& linkCode,
                                  int period, int units);

// The item's header, costs and main supplier.
struct TSkeItem {
    bool Found = false;
    QString Description1, Supplier, SuppCode, Barcode;
    double LastCostExcl = 0, LastCostIncl = 0, AvgCostExcl = 0, AvgCostIncl = 0;
    double BuyCostExcl = 0, BuyCostIncl = 0, RebateLastExcl = 0, RebateAvgExcl = 0;
    QString ForeignCCY;
    double ForeignBuyCost = 0;
    QString SuppName, SuppStatus, SuppStatusReason;
};
// The first row of the item (branch, stock code, link code) with its
// supplier; Found false when there is none.
TSkeItem ske_ReadItem(const QString& branch, const QString& stockCode, const QString& linkCode);

// A selling price with its profit on the average cost; the percentages are
// shown only where HasGP / HasNetGP (both parts non-zero).
struct TSkePrice {
    QString Code, Description;
    double Excl = 0, Incl = 0, Profit = 0, GP = 0, NetProfit = 0, NetGP = 0;
    bool HasGP = false, HasNetGP = false;
};
QList<TSkePrice> ske_SellingPrices(const QString& branch, const QString& stockCode, const QString& linkCode,
                                   double avgCostExcl, double rebateAvgExcl);

// ---- the history and supplier pages: statements set on a query object,
// opened by the caller.

// Goods received and supplier returns of the item (every link code), newest
// first, at most 200 lines; GRVStatus comes decoded.
void ske_GRVQuery(TQuery& q, const QString& branch, const QString& stockCode);
// Transfers of the item received ("STKIBI", the sending branch's short name
// as FromBranchName) or sent ("STKIBO", ToBranchName), newest first.
void ske_IBTQuery(TQuery& q, const QString& branch, const QString& stockCode, bool received);
// Purchase order lines of the item, newest first, at most 100; Status decoded.
void ske_OrdersQuery(TQuery& q, const QString& branch, const QString& stockCode);
// Promotion lines of the item and link code that end on the business date
// or later, by start date.
void ske_PromosQuery(TQuery& q, const QString& branch, const QString& stockCode, const QString& linkCode,
                     const QString& businessDate);
// Manufacturer items of the item and link code, by manufacturer code.
void ske_OEMQuery(TQuery& q, const QString& branch, const QString& stockCode, const QString& linkCode);

// The supplier's first active rebate.
struct TSkeRebate {
    bool Found = false;
    QString Account, Description, FromDate, ToDate;
    int RebateNo = 0;
};
TSkeRebate ske_ReadRebate(const QString& supplier);
// The rebate's lines by sequence, claim method and frequency decoded.
void ske_RebateLinesQuery(TQuery& q, const QString& account, int rebateNo);

// A row of the "Alt.Suppliers" page.
struct TSkeAltSupplier {
    QString Account, Name, AccStatus, StatusReason, SuppCode, CCYCode;
    double BuyCostExcl = 0, BuyCostIncl = 0, CCYBuyCost = 0;
    int RecID = 0;
};
// The main supplier as row 1 (RecID 0), then the item's alternate suppliers
// of the branch and link code; with a blank main supplier the first
// alternate supplier takes row 1.
QList<TSkeAltSupplier> ske_AltSuppliers(const TSkeAltSupplier& main, const QString& branch, const QString& stockCode,
                                        const QString& linkCode);

// The shown texts of the decoded codes; a code not listed comes back as
// stored, except the account status, which is then blank.
QString ske_GRVStatusText(const QString& code);
QString ske_OrderStatusText(const QString& code);
QString ske_ClaimMethodText(const QString& code);
QString ske_ClaimFreqText(const QString& code);
QString ske_AccStatusText(const QString& code);

// Transaction type descriptions, each type read once and kept; a failed
// read is reported and gives a blank text (read again next time).
class TSkeTxTpCache {
public:
    QString Desc(const QString& txTp);
    int Reads = 0;

private:
    QHash<QString, QString> m_desc;
};
