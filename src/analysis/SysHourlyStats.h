#pragma once
// Hourly sales statistics: a branch's sales less returns over a range of
// dates by the hour in which each document was written (the first two
// characters of its audit time), one row per hour 00 to 23 and a totals
// row, laid out as the screen shows them with the cost and profit masks.
// No widgets.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

struct THourFigures {
    bool Any = false;   // the hour has sale or return documents
    int Slips = 0;      // sale and return documents
    double SalesExcl = 0, SalesIncl = 0, VAT = 0, Exempt = 0, CostExcl = 0, CostIncl = 0, Profit = 0, Rebates = 0,
           Discount = 0, RoundUp = 0, RoundDown = 0;
};

struct THourlyInput {
    QString FromDate, ToDate;   // "yyyy/mm/dd", both included
    QString Branch;             // a branch code, or "*ALL*": every trading branch but the head office
};

// The grid's 17 columns.
enum THourlyColumn {
    hcHour, hcSlips, hcSalesExcl, hcSalesIncl, hcVAT, hcExempt, hcCostExcl, hcCostIncl, hcProfit, hcGP,
    hcRebates, hcNettProfit, hcNettGP, hcDiscount, hcRoundUp, hcRoundDown, hcCharity, hcCount
};
QStringList shs_Captions();

// The 24 hours of the range in one grouped read; an hour text that is no
// hour 00 to 23 is dropped. False when the read failed (reported with
// "200004" for Screen, routine "ProcessTxans").
bool shs_ReadHours(const THourlyInput& in, QVector<THourFigures>* hours, const QString& screen);

// The 24 hour rows and the footer as texts.
struct THourlyLayout {
    QList<QStringList> Rows;
    QStringList Footer;
};
THourlyLayout shs_Layout(const QVector<THourFigures>& hours, bool allowCost, bool allowProfit);

// The day row of the branch statistics for one branch and day, as the
// branch day view takes it (19 cells: date, branch, name, the figures; a
// figure the user may not see left empty). False when the read failed
// (reported) or the branch is no trading branch.
bool shs_DayRowCells(const QString& branch, const QString& date, bool allowCost, bool allowProfit,
                     QStringList* cells, const QString& screen);
