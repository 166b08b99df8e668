/*
 * Builds one SQL script that empties and refills the budget, debtor, supplier and document tables
 * of a test database, then runs it in a single exec. The debtor figures are a list of C++ rows, so
 * a test can work out its expected totals from the very numbers that were inserted. The seeding
 * code expands them over the twelve periods and derives the costs. A separate helper asks two
 * database functions for sales less returns, as a second way to reach the same figures; it finds
 * rows only after the seeding has run.
 */
#pragma once
// Debtor and creditor budgets of company 01 for the budget screens: budget
// year 2024 runs through accounting periods 13 to 24, March 2024 to
// February 2025, across two calendar years; periods are "yyyymm". Budget
// rows of another branch and another year lie beside them, and account
// sales and returns of the debtors in both years' first seven months.
#include "DataQuery.h"
#include "TestDb.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace budtest {

inline QString q(const QString& v) { return sql_Quote(v); }
// Up to 15 significant digits with a decimal point whatever the locale, so 250.25 goes into the
// SQL as 250.25 and 1000 as 1000, without an exponent.
inline QString n(double v) { return QString::number(v, 'g', 15); }

// The twelve periods of budget year 2024.
inline QStringList periods2024()
{
    QStringList out;
    // The end date is exclusive: the first entry is 202403 and the last 202502. Starting on the
    // 1st keeps addMonths from shortening a date at a month's end.
    for (QDate d(2024, 3, 1); d < QDate(2025, 3, 1); d = d.addMonths(1))
        out << d.toString("yyyyMM");
    return out;
}

// Holds no cost: seed() writes sales less profit, so D001 gets a budget cost of 100 - 25 = 75. The
// one rebates figure goes into the budget, last year's and this year's columns alike.
struct DebBudget {
    QString branch, account;
    // Written to BDSales, PYSales and CYSales. As they repeat in each period, a year's total is
    // twelve times the figure: 1200 budgeted for D001.
    double bd, pv, cy;           // sales per period
    double bdProfit, pyProfit, cyProfit, rebates;
};

inline QList<DebBudget> debtorBudgets()
{
    // Branch 01 adds up to 280 budgeted, 200 last year and 225 this year per period, or 3360, 2400
    // and 2700 for the year. The 9999 row shares account D001, so a query that forgets the branch
    // is far off.
    return {
        {"01", "D001", 100, 90, 110, 25, 20, 30, 5},
        {"01", "D002", 50, 40, 0, 10, 8, 0, 0},     // no actual sales
        {"01", "D003", 70, 60, 50, 10, 10, -20, 0}, // manager of branch 02; a loss this year
        {"01", "D004", 0, 10, 5, 0, 2, 1, 0},       // no budget, no manager
        {"01", "D005", 60, 0, 60, 15, 0, 15, 0},    // exactly on budget, nothing last year
        {"02", "D001", 9999, 9999, 9999, 1, 1, 1, 1},   // another branch's rows
    };
}

// Can be called again on the same database, because the deletes come first in the script. They
// have no WHERE: rows a test added to these tables beforehand are lost.
inline void seed(const testdb::TestDatabase& db)
{
    QStringList sql;
    sql << "DELETE FROM SYSBudgetPeriods" << "DELETE FROM SYSAP" << "DELETE FROM DEBCRMMaster"
        << "DELETE FROM DEBMaster" << "DELETE FROM DEBBudgetDetl" << "DELETE FROM DEBBudgetHdr"
        << "DELETE FROM CRDBudgetDetl" << "DELETE FROM CRDMaster" << "DELETE FROM CRDBuyers"
        << "DELETE FROM DOCHeader" << "DELETE FROM SYSBranch";
    sql << "INSERT INTO SYSBranch (CO, Branch, ShortName, BRName, TradingBranch, BranchCategory, DisplaySeq) VALUES"
           " ('01', 'HO', 'Head Office', 'Head Office', 'Y', 'H', 1), ('01', '01', 'Alpha', 'Alpha', 'Y', 'C', 2),"
           " ('01', '02', 'Bravo', 'Bravo', 'Y', 'C', 3)";
    // FromAP and ToAP must match the numbers the SYSAP loop below hands out: 1 is March 2023, 13
    // is March 2024 and 24 is February 2025.
    sql << "INSERT INTO SYSBudgetPeriods (CO, ModCode, BudYear, FromAP, ToAP) VALUES"
           " ('01', 'DEB', '2023', '1', '12'), ('01', 'DEB', '2024', '13', '24'),"
           " ('01', 'CRD', '2023', '1', '12'), ('01', 'CRD', '2024', '13', '24')";
    int ap = 0;
    for (QDate d(2023, 3, 1); d < QDate(2025, 3, 1); d = d.addMonths(1))
        sql << "INSERT INTO SYSAP (CO, AP, FromDate, ToDate) VALUES ('01', " + QString::number(++ap) + ", " +
                   q(d.toString("yyyy/MM/dd")) + ", " + q(d.addMonths(1).addDays(-1).toString("yyyy/MM/dd")) + ")";
    sql << "INSERT INTO DEBCRMMaster (CO, CRMCode, CRMName, DefBranch) VALUES ('01', 'C1', 'Carol', '01'),"
           " ('01', 'C2', 'Dave', '02')";
    // D001 exists in two branches under different names, so account alone does not identify a
    // debtor. D003 belongs to branch 01 while its manager's default branch is 02.
    sql << "INSERT INTO DEBMaster (CO, Branch, Account, Name, CRMCode) VALUES"
           " ('01', '01', 'D001', 'Alpha Traders', 'C1'), ('01', '01', 'D002', 'Beta Stores', 'C1'),"
           " ('01', '01', 'D003', 'Gamma', 'C2'), ('01', '01', 'D004', 'Delta', NULL),"
           " ('01', '01', 'D005', 'Echo', 'C1'), ('01', '02', 'D001', 'Alpha Elsewhere', 'C1')";
    for (const DebBudget& b : debtorBudgets())
        for (const QString& p : periods2024())
            sql << "INSERT INTO DEBBudgetDetl (CO, Branch, Account, BudYear, Period, BDSales, BDCost, BDProfit,"
                   " BDRebates, PYSales, PYCost, PYProfit, PYRebates, CYSales, CYCost, CYProfit, CYRebates) VALUES"
                   " ('01', " + q(b.branch) + ", " + q(b.account) + ", '2024', " + q(p) + ", " + n(b.bd) + ", " +
                       n(b.bd - b.bdProfit) + ", " + n(b.bdProfit) + ", " + n(b.rebates) + ", " + n(b.pv) + ", " +
                       n(b.pv - b.pyProfit) + ", " + n(b.pyProfit) + ", " + n(b.rebates) + ", " + n(b.cy) + ", " +
                       n(b.cy - b.cyProfit) + ", " + n(b.cyProfit) + ", " + n(b.rebates) + ")";
    // last year's budget of D001: not read for 2024
    sql << "INSERT INTO DEBBudgetDetl (CO, Branch, Account, BudYear, Period, BDSales) VALUES"
           " ('01', '01', 'D001', '2023', '202303', 5)";
    // The documents below include one on this date (500) and one on the day after (777), so an
    // error of one day at the boundary shows.
    sql << "INSERT INTO DEBBudgetHdr (CO, BudYear, CYExtDate) VALUES ('01', '2024', '2024/09/30')";

    // account documents of branch 01 (and one of branch 02)
    struct Doc {
        const char* branch;
        const char* txTp;
        const char* account;
        const char* date;
        double excl;
    };
    // With POSCSR and POSART as returns, D001 has 1000 + 500 - 200 = 1300 from 2024/03/01 to
    // 2024/09/30, and 400 - 50 = 350 for the same months of 2023. Returns are stored as positive
    // amounts. D002 ends at 100 - 300 = -200, and D009 has neither a master row nor a budget.
    const Doc docs[] = {
        {"01", "POSCSH", "D001", "2024/03/01", 1000}, {"01", "POSASL", "D001", "2024/09/30", 500},
        {"01", "POSCSR", "D001", "2024/05/05", 200},  {"01", "POSCSH", "D001", "2024/10/01", 777},
        {"01", "POSCSH", "D001", "2024/02/29", 333},  {"01", "POSCSH", "D001", "2023/03/01", 400},
        {"01", "POSART", "D001", "2023/09/30", 50},   {"01", "POSCSH", "D001", "2023/10/01", 999},
        {"01", "POSCSH", "D002", "2024/04/01", 100},  {"01", "POSCSR", "D002", "2024/04/02", 300},
        {"02", "POSCSH", "D001", "2024/04/01", 5000}, {"01", "POSQTE", "D001", "2024/04/01", 4000},
        {"01", "POSASL", "D003", "2024/06/15", 250.25}, {"01", "POSCSH", "D009", "2024/06/15", 10},
    };
    int no = 0;
    for (const Doc& d : docs)
        sql << "INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, Account, TranDate, TotalExcl) VALUES"
               " ('01', " + q(d.branch) + ", " + q(d.branch) + ", " + q(d.txTp) + ", 'B" + QString::number(++no) +
                   "', " + q(d.account) + ", " + q(d.date) + ", " + n(d.excl) + ")";

    // creditor budgets
    sql << "INSERT INTO CRDBuyers (CO, BuyerCode, BuyerName, BuyerType) VALUES ('01', 'B1', 'Buyer One', 'H'),"
           " ('01', 'B2', 'Buyer Two', 'H'), ('01', 'B3', 'Shop Buyer', 'S')";
    // S001 has a master row at two branches
    sql << "INSERT INTO CRDMaster (CO, Branch, Account, Name, Buyer) VALUES ('01', '01', 'S001', 'Supplier One', 'B1'),"
           " ('01', '02', 'S001', 'Supplier One', 'B1'), ('01', '01', 'S002', 'Supplier Two', 'B2'),"
           " ('01', '01', 'S003', 'Supplier Three', 'B1')";
    struct Crd {
        const char* branch;
        const char* account;
        double bd, py, cy, profit, income, rebates;
        bool lastPeriodOnly;
    };
    // S003 has its budget at branch 02 but its master row at branch 01. S002 has a row in 202502
    // alone, so its budget for the year is 80 and not 960.
    const Crd crd[] = {
        {"01", "S001", 100, 90, 120, 30, 5, 2, false}, {"02", "S001", 50, 40, 30, 10, 1, 1, false},
        {"01", "S002", 80, 70, 75, 20, 0, 0, true},    {"02", "S003", 40, 30, 0, 10, 0, 0, false},
    };
    for (const Crd& c : crd)
        for (const QString& p : periods2024()) {
            if (c.lastPeriodOnly && p != "202502")
                continue;
            // Without sales this year the profit is 0 too; otherwise S003 would get a cost of 0 -
            // 10 = -10.
            const double cyProfit = c.cy == 0 ? 0 : c.profit;
            sql << "INSERT INTO CRDBudgetDetl (CO, Branch, Account, BudYear, Period, BDSales, BDCost, BDProfit,"
                   " BDIncome, BDRebates, PYSales, PYCost, PYProfit, PYIncome, PYRebates, CYSales, CYCost, CYProfit,"
                   " CYIncome, CYRebates) VALUES ('01', " + q(c.branch) + ", " + q(c.account) + ", '2024', " + q(p) +
                       ", " + n(c.bd) + ", " + n(c.bd - c.profit) + ", " + n(c.profit) + ", " + n(c.income) + ", " +
                       n(c.rebates) + ", " + n(c.py) + ", " + n(c.py - c.profit) + ", " + n(c.profit) + ", " +
                       n(c.income) + ", " + n(c.rebates) + ", " + n(c.cy) + ", " + n(c.cy - cyProfit) + ", " +
                       n(cyProfit) + ", " + n(c.cy == 0 ? 0 : c.income) + ", " + n(c.cy == 0 ? 0 : c.rebates) + ")";
        }
    db.exec(sql.join(";\n"));
}

// Sales less returns of a debtor through the two functions, as a debtor's
// figures were first read: one call of each per range.
inline double byFunctions(const testdb::TestDatabase& db, const QString& account, const QString& from,
                          const QString& to)
{
    const QString args = "('01', '01', " + q(account) + ", " + q(from) + ", " + q(to) + ")";
    // SUM over no rows is NULL, and NULL in a subtraction makes the whole result NULL. The
    // COALESCE around each part keeps the sales of a debtor that has no returns.
    return db.scalar("SELECT COALESCE((SELECT SUM(TotalExcl) FROM possalesbydate" + args + "), 0)"
                     " - COALESCE((SELECT SUM(TotalExcl) FROM posreturnsbydate" + args + "), 0)")
        .toDouble();
}

} // namespace budtest
