/*
 * Computes a till's over/short and builds the SQL text for the parts read from other tables. The
 * pickups sum takes its condition from tfg_PickupsWhere, which in turn fills in
 * tfg_CashupRowsWhere, so a change to that rule reaches all three. Arguments are pasted in as SQL
 * and must already be literals, parameters or column expressions.
 */
#include "SysTillFigureParts.h"

#include "DataQuery.h"
#include "SysMoney.h"

double tfg_OverShort(const TTillFigureParts& p)
{
    // Open float 500, takings 1200, close float 500, counted 1000 and pickups 190 give 1690 - 1700
    // = -10, a shortage.
    const double figure =
        sg_RoundTo(2, (p.closeFloat + p.counted + p.pickups) - (p.openFloat + p.takings) - p.returnVouchers);
    return figure == 0 ? 0.0 : figure;   // never -0
}

const QStringList& tfg_TakingsColumns()
{
    // Index 5 is Wallets here and WalletsCount in tfg_CountColumns; keep both lists in step. The
    // pickups sum also reads these names.
    static const QStringList columns{"Cash",    "Cheques",       "CreditCards",   "Vouchers",      "Transfers",
                                     "Wallets", "TenderAmount1", "TenderAmount2", "TenderAmount3", "TenderAmount4"};
    return columns;
}

const QStringList& tfg_CountColumns()
{
    static const QStringList columns{"CashCount",     "ChequesCount", "CreditCardsCount", "VouchersCount",
                                     "TransfersCount", "WalletsCount", "Tender1Count",     "Tender2Count",
                                     "Tender3Count",   "Tender4Count"};
    return columns;
}

QString tfg_CashupRowsWhere(const QString& alias, const QString& dateColumn, const QString& co,
                            const QString& branch, const QString& tillNo, const QString& cashupNo,
                            const QString& date)
{
    const QString a = alias + ".";
    // With cash-up 7 the bracket is true and the date does not matter; with 0 the date must match.
    // The brackets are needed because AND binds tighter than OR.
    return a + "CO = " + co + " AND " + a + "Branch = " + branch + " AND " + a + "TillNo = " + tillNo + " AND " + a +
           "CashupNo = " + cashupNo + " AND (" + cashupNo + " <> 0 OR " + a + dateColumn + " = " + date + ")";
}

QString tfg_PickupsWhere(const QString& co, const QString& branch, const QString& tillNo, const QString& cashupNo,
                         const QString& date)
{
    return tfg_CashupRowsWhere(QStringLiteral("p"), QStringLiteral("PickUpDate"), co, branch, tillNo, cashupNo,
                               date);
}

QString tfg_PickupsExpr(const QString& co, const QString& branch, const QString& tillNo, const QString& cashupNo,
                        const QString& date)
{
    QStringList tenders;
    for (const QString& c : tfg_TakingsColumns())
        tenders << "p." + c;
    // SUM over no rows is NULL, so COALESCE makes a till without pickups count as 0.
    return "(SELECT COALESCE(SUM(" + tenders.join(" + ") + "), 0) FROM POSTillPickUps p WHERE " +
           tfg_PickupsWhere(co, branch, tillNo, cashupNo, date) + ")";
}

QString tfg_ReturnVouchersExpr(const QString& co, const QString& branch, const QString& tillNo, const QString& date)
{
    return "(SELECT COALESCE(SUM(v.Amount), 0) FROM POSVouchers v WHERE v.CO = " + co +
           " AND v.VoucherBranch = " + branch + " AND v.TillNo = " + tillNo + " AND v.DocTxTp = " +
           sql_Quote(QStringLiteral("POSCSR")) + " AND v.DateCreated = " + date + ")";
}
