/*
 * Turns a period's sale and return documents into a 24-hour table, and builds a single day's row
 * for another view. shs_ReadHours lets the database net and group the documents and puts each
 * group in the slot of its hour; shs_Layout then works on those slots alone, without the database,
 * and applies the user's rights while it makes the texts. shs_DayRowCells is a separate path that
 * relies on the branch statistics functions and returns unmasked numbers as text, with empty cells
 * for what is withheld.
 */
#include "SysHourlyStats.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysMoneyMasks.h"
#include "SysSalesStats.h"
#include "SysSession.h"

using namespace qor;

namespace {

// Builds one netted column: a sale of 100 and a return of 30 give 70. The ELSE subtracts whatever
// is not a sale, so the query's WHERE must let through only the four sale and return types.
QString netSum(const QString& column, const QString& name)
{
    return QStringLiteral("SUM(CASE WHEN TxTp IN ('POSCSH', 'POSASL') THEN %1 ELSE -%1 END) AS %2").arg(column, name);
}

QString amountText(double v) { return sg_FormatMask(QStringLiteral("%.2n"), v); }

} // namespace

// The order must follow THourlyColumn, since the cells of the rows and the footer are placed by
// that enum.
QStringList shs_Captions()
{
    return {"Hour",   "Slips",      "Sales Excl.", "Sales Incl.", "VAT",         "Exempt",
            "Cost Excl.", "Cost Incl.", "Profit",  "GP%",         "Rebates",     "Nett.Profit",
            "Nett.GP%", "Discount", "Round Up",    "Round Down",  "Total.Charity"};
}

// The caller's vector is reset to 24 zeroed hours before the query, so it has that size after a
// failed read too.
bool shs_ReadHours(const THourlyInput& in, QVector<THourFigures>* hours, const QString& screen)
{
    hours->fill(THourFigures{}, 24);
    TQuery q(QStringLiteral("qryHourly"), &qData->Corvane);
    // Slips counts documents and is not netted, so a sale and its return make 2. In the *ALL* case
    // COALESCE matters: a null BranchCategory compared with 'H' gives null, and that branch would
    // drop out.
    q.SQL << QStringLiteral("SELECT SUBSTRING(DTOTime, 1, 2) AS Hour, COUNT(DocNo) AS Slips,")
          << netSum("TotalExcl", "SalesExcl") + "," << netSum("TotalIncl", "SalesIncl") + ","
          << netSum("TotalVAT", "TotalVAT") + "," << netSum("TotalExempt", "Exempt") + ","
          << netSum("TotalCostExcl", "CostExcl") + "," << netSum("TotalCostIncl", "CostIncl") + ","
          << netSum("Profit", "Profit") + "," << netSum("TotalRebAmnt", "Rebate") + ","
          << netSum("DocDiscount", "Discount") + "," << netSum("RoundingUp", "RoundUp") + ","
          << netSum("RoundingDown", "RoundDown")
          << QStringLiteral("  FROM DOCHeader")
          << QStringLiteral(" WHERE CO = $1 AND TranDate >= $2 AND TranDate <= $3")
          << QStringLiteral("   AND TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')")
          << QStringLiteral("   AND (SourceBranch = $4 OR ($4 = '*ALL*' AND SourceBranch IN (")
          << QStringLiteral("        SELECT Branch FROM SysBranch WHERE CO = $1 AND TradingBranch = 'Y'")
          << QStringLiteral("           AND COALESCE(BranchCategory, '') <> 'H')))")
          << QStringLiteral(" GROUP BY SUBSTRING(DTOTime, 1, 2)")
          << QStringLiteral(" ORDER BY SUBSTRING(DTOTime, 1, 2)");
    q.Params << xCO << in.FromDate << in.ToDate << in.Branch.trimmed();
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("200004"), "SQL Error on Table: DOCHEADER :-\r" + e.Message, screen,
                     QStringLiteral("ProcessTxans"));
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const QString hour = q.FieldByName("Hour").AsString();
        bool ok = false;
        const int h = hour.toInt(&ok);
        // This guards the index into the 24 slots: "24" is out of range and "7:" is no number, so
        // both groups are skipped, and their documents appear in no row or total.
        if (hour.size() != 2 || !ok || h < 0 || h > 23)
            continue;
        auto f = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsFloat(); };
        THourFigures& t = (*hours)[h];
        // Lets the layout tell an hour without documents from one whose sales and returns cancel
        // out to zero.
        t.Any = true;
        t.Slips = q.FieldByName("Slips").AsInteger();
        t.SalesExcl = f("SalesExcl");
        t.SalesIncl = f("SalesIncl");
        t.VAT = f("TotalVAT");
        t.Exempt = f("Exempt");
        t.CostExcl = f("CostExcl");
        t.CostIncl = f("CostIncl");
        t.Profit = f("Profit");
        t.Rebates = f("Rebate");
        t.Discount = f("Discount");
        t.RoundUp = f("RoundUp");
        t.RoundDown = f("RoundDown");
    }
    return true;
}

// The result has 24 rows whatever the vector's size, each with 17 cells like the footer. Rights
// are applied per cell in the rows but by column group in the footer.
THourlyLayout shs_Layout(const QVector<THourFigures>& hours, bool allowCost, bool allowProfit)
{
    THourlyLayout out;
    const QString mask = sst_HiddenFigure;
    // sums of what the rows show; a masked cell counts as 0
    double sum[hcCount] = {};
    int slips = 0;
    for (int h = 0; h < 24; ++h) {
        // A vector shorter than 24 is read as if its last hours were empty.
        const THourFigures t = h < hours.size() ? hours[h] : THourFigures{};
        double v[hcCount] = {};
        bool hidden[hcCount] = {};
        v[hcSalesExcl] = t.SalesExcl;
        v[hcSalesIncl] = t.SalesIncl;
        v[hcVAT] = t.VAT;
        v[hcDiscount] = t.Discount;
        v[hcRoundUp] = t.RoundUp;
        v[hcRoundDown] = t.RoundDown;
        // The sum of both roundings: 0.30 up and 0.20 down show as 0.50.
        v[hcCharity] = t.RoundUp + t.RoundDown;
        v[hcExempt] = t.Exempt;
        v[hcCostExcl] = t.CostExcl;
        v[hcCostIncl] = t.CostIncl;
        v[hcProfit] = t.Profit;
        v[hcRebates] = t.Rebates;
        // An hour without documents keeps these flags off, so its cost and profit cells show zero
        // amounts in place of the mask.
        if (t.Any) {
            // an hour with documents masks what the user may not see
            hidden[hcExempt] = hidden[hcCostExcl] = !allowCost;
            hidden[hcProfit] = hidden[hcRebates] = !allowProfit;
            hidden[hcCostIncl] = !(allowCost && allowProfit);
        }
        for (int c : {hcExempt, hcCostExcl, hcCostIncl, hcProfit, hcRebates})
            if (hidden[c])
                v[c] = 0;
        // Both percentages are taken on sales excluding VAT, whereas the daily summary takes them
        // on cost. Without the profit right the three derived columns are masked in each row, also
        // in hours without documents.
        if (allowProfit) {
            v[hcNettProfit] = v[hcRebates] + v[hcProfit];
            v[hcGP] = sst_PercentOr0(v[hcProfit], v[hcSalesExcl]);
            v[hcNettGP] = sst_PercentOr0(v[hcNettProfit], v[hcSalesExcl]);
        } else {
            hidden[hcGP] = hidden[hcNettProfit] = hidden[hcNettGP] = true;
        }
        QStringList row;
        // The hour is padded to two digits, so 7 becomes 07:00.
        row << QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'))
            << sg_FormatMask(QStringLiteral("%.0n"), t.Slips);
        for (int c = hcSalesExcl; c < hcCount; ++c)
            row << (hidden[c] ? mask : amountText(v[c]));
        out.Rows << row;
        slips += t.Slips;
        for (int c = hcSalesExcl; c < hcCount; ++c)
            if (!hidden[c])
                sum[c] += v[c];
    }
    QStringList footer;
    footer << QString() << sg_FormatMask(QStringLiteral("%.0n"), slips);
    for (int c = hcSalesExcl; c < hcCount; ++c) {
        // Relies on the enum order: the span from hcExempt to hcNettGP holds the exempt, cost,
        // profit and rebate columns with their percentages. A column inserted between them would
        // be masked with the group.
        const bool costGroup = c >= hcExempt && c <= hcNettGP;
        if (costGroup && !allowCost) {
            footer << mask;
            continue;
        }
        double v = sum[c];
        // Percentages cannot be added up, so the footer works them out from the totals: profits of
        // 10 and 30 on sales of 100 each give 40 / 200, which is 20, not 10 + 30.
        if (c == hcGP || c == hcNettGP) {
            const double part = c == hcGP ? sum[hcProfit] : sum[hcNettProfit];
            v = part != 0 && sum[hcSalesExcl] != 0 ? sg_RoundTo(2, part / sum[hcSalesExcl] * 100) : 0.0;
        }
        footer << amountText(v);
    }
    out.Footer = footer;
    return out;
}

bool shs_DayRowCells(const QString& branch, const QString& date, bool allowCost, bool allowProfit,
                     QStringList* cells, const QString& screen)
{
    // Emptied before any check, so each false answer leaves the caller with no cells.
    cells->clear();
    QList<TStatsBranch> branches;
    if (!sst_ReadBranches(QStringLiteral("*ALL*"), &branches, screen, QStringLiteral("grdLinesDblClick")))
        return false;
    QString name;
    bool found = false;
    for (const TStatsBranch& b : branches)
        if (b.Code.trimmed() == branch.trimmed()) {
            name = b.Name;
            found = true;
        }
    // This case returns without a message of its own, unlike a failed read, so the caller cannot
    // tell the two apart by the answer.
    if (!found)
        return false;
    QHash<QString, TDayBranchTotals> totals;
    // The same date at both ends limits the read to one day.
    const TBranchStatsInput in{date, date, branch.trimmed(), QStringLiteral("*ALL*")};
    if (!sst_ReadDayTotals(in, &totals, screen, QStringLiteral("grdLinesDblClick")))
        return false;
    // A day without an entry for the branch gives default totals, so the row is still built.
    const TDayBranchTotals t = totals.value(sst_DayBranchKey(date, branch));
    // Seventeen significant digits let a double be read back unchanged, at the price of texts such
    // as 0.10000000000000001; the cells are values to parse, not texts to show.
    auto num = [](double v, bool allowed = true) { return allowed ? QString::number(v, 'g', 17) : QString(); };
    // The cell is empty both when the figure is withheld and when sst_Percent answers false.
    auto pct = [](double part, double base, bool allowed) {
        double v = 0;
        return allowed && sst_Percent(part, base, &v) ? QString::number(v, 'g', 17) : QString();
    };
    *cells << date << branch.trimmed() << name << QString::number(t.Slips) << num(t.SalesExcl) << num(t.SalesIncl)
           << num(t.VAT) << num(t.Exempt) << num(t.CostExcl, allowCost) << num(t.CostIncl, allowCost)
           << num(t.Profit, allowProfit) << pct(t.Profit, t.SalesExcl, allowProfit) << num(t.Rebates, allowProfit)
           << num(t.NettProfit(), allowProfit) << pct(t.NettProfit(), t.SalesExcl, allowProfit) << num(t.Discount)
           << num(t.RoundUp) << num(t.RoundDown) << num(t.Rounding());
    return true;
}
