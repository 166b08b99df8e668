#pragma once
// The daily sales summary: one row of POSDailySummary per company, branch
// and business date, with the day's cash and account sales and returns, the
// slip counts, the stock, debtor and creditor figures and the cash office's
// closing float. The row is built from the transaction tables as they are
// now; the suite's other programs read it.
//
// A rebuild reads everything first (the six document types in one grouped
// read, then the day's other figures) and then writes the whole row with one
// INSERT ... ON CONFLICT DO UPDATE in one transaction, so a reader sees the
// old row or the new one, never a zeroed or half-built row.
//
// The stock figures are read for the stock-sharing branch of the branch
// being rebuilt, the creditor payments and the closing float for its
// creditor-sharing branch (SYSBRShare; the branch itself where it has no
// share row), whatever the session's own branch is.
#include <QMap>
#include <QString>

// The key of the row to build; the caller sets all three before each call.
// The date is "yyyy/mm/dd".
extern QString seosCO, seosBranch, seosTranDate;

// The figures of one of the four sale and return types on the day, each
// rounded to two decimals as read. GP and NetGP are percentages on cost.
struct TSeosTypeTotals {
    int SlipCnt = 0;
    double Excl = 0, Incl = 0, VAT = 0, CostExcl = 0, CostIncl = 0, Profit = 0, Exempt = 0, Taxable = 0,
           Rebates = 0, RoundDown = 0, RoundUp = 0;
    double GP() const;      // Profit / CostExcl x 100, 0 when either is 0
    double NetGP() const;   // (Profit + Rebates) / CostExcl x 100, 0 when either is 0
};

// Everything the row is made of.
struct TSeosDay {
    QMap<QString, TSeosTypeTotals> Types;   // "POSCSH", "POSCSR", "POSASL", "POSART"
    int SlipLines = 0, SlipItemCnt = 0;
    double DEBPayments = 0, STKReceipts = 0, STKReturns = 0, STKAdjust = 0, CRDPayments = 0, CashOnHand = 0;
    QString StockBranch, CreditorBranch;   // the sharing branches read
};

// Reads the day of seosCO / seosBranch / seosTranDate. A failed read is
// reported (sg_ShowError, "999999", program "SysEODDailyStats") and
// answered false.
bool seos_ReadDay(TSeosDay* day);
// The upsert of the whole row, every column named, the reset columns 0.
QString seos_UpsertStatement(const TSeosDay& day, const QString& tranTime);
// Builds the row keyed by seosCO, seosBranch, seosTranDate. False when a
// read or the write failed, with xErrMessage saying which; the row then
// keeps what it held.
bool seos_UpdateDailyStats();
