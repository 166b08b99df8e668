#pragma once
// The vouchers list: the selection of vouchers by branch, creation date and
// time, account, status, type, cashed flag, paid date and till, copied into
// two session work tables that the report "RPS024B" (summary) or "RPS024A"
// (detail, one row per line of the voucher's paid document) reads.
//
// Both tables are filled set-based, in one batch: one INSERT ... SELECT for
// the lines and one for the totals by type. No widget here.
#include <QString>
#include <QStringList>

struct TVoucherListInput {
    QString Branch;                 // a branch code; "*ALL*" for every branch
    QString FromDate, FromTime;     // "yyyy/mm/dd", "HH:mm:ss"
    QString ToDate, ToTime;
    QString Account;                // blank: any
    QString Status;                 // "A" any, else P, U, R, H
    QString VoucherType;            // "A" any, else the type
    QString Cashed;                 // "A" any, else Y, N
    QString PaidDate;               // blank: any
    QString TillNo;                 // blank: any
    bool Detail = false;            // line items of the paid document
};

// The six types with a total, in the totals table's column order.
struct TVoucherTotalColumn {
    const char* type;
    const char* column;
};
extern const TVoucherTotalColumn kVoucherTotals[6];

// "FROM POSVouchers T0 LEFT JOIN DOCHeader T1 ... WHERE T0.CO = ..." with
// every condition the input asks for, each value quoted. The times apply on
// every day of the range.
QString vl_FromWhere(const TVoucherListInput& in);

// Creates (after dropping) the lines and the totals tables; false when
// either failed (reported by the company data module).
bool vl_CreateTables(const QString& linesTable, const QString& totalsTable);
void vl_DropTables(const QString& linesTable, const QString& totalsTable);

// The two statements of the batch.
QString vl_LinesStatement(const TVoucherListInput& in, const QString& linesTable);
QString vl_TotalsStatement(const TVoucherListInput& in, const QString& totalsTable);

// How many voucher rows the selection reads; -1 when the read failed
// (reported: "SQL Error on Table: POSVOUCHERS :-").
int vl_CountVouchers(const TVoucherListInput& in);
// Queues both statements and runs them as one batch; false when it failed.
bool vl_Fill(const TVoucherListInput& in, const QString& linesTable, const QString& totalsTable);
