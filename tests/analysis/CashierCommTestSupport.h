#pragma once
// A branch's cash-ups, stock items and item lines for the cashier
// commission tests, kept as tables so that a test can both seed them and
// work a run out by hand over the same rows.
#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCashierComm.h"
#include "TestDb.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ccmtest {

struct CashUp {
    QString branch, till, date;
    int cashUpNo;
    QString name;
};
struct Doc {
    QString branch, source, txTp, docNo, date, till;
};
struct Line {
    QString branch, txTp, docNo, stock;
    double linkQty, quantity, units, priceExcl, total, cost, profit, rebAmnt;
};

struct Fixture {
    QList<CashUp> cashUps;
    QList<Doc> docs;
    QList<Line> lines;
};

// Company "01", session branch "01", item "GAS9" (its pack "GAS9" / "6PK"
// beside it). Branch "02" holds look-alikes a run of branch "01" leaves alone.
inline Fixture standardFixture()
{
    Fixture f;
    f.cashUps = {
        {"01", "T01", "2024/05/03", 1, "ANNA"},
        {"01", "T02", "2024/05/03", 1, "ANNA"},   // a second till on the same day
        {"01", "T01", "2024/05/04", 2, "BEN"},
        {"01", "T03", "2024/05/04", 1, "CARA"},   // sells only below the base price
        {"01", "T01", "2024/05/05", 3, "ANNA"},
        {"01", "T01", "2024/05/05", 4, "ANNA"},   // the same till cashed up twice
        {"01", "T04", "2024/05/06", 1, "DAVE"},
        {"02", "T04", "2024/05/06", 1, "ANNA"},   // Anna in another branch
        {"01", "T01", "2024/06/01", 5, "ANNA"},   // after the period
        {"01", "T09", "2024/05/08", 1, "EVE"},    // cashed up, no lines at all
    };
    f.docs = {
        {"01", "01", "POSCSH", "S1", "2024/05/03", "T01"},
        {"01", "01", "POSCSR", "R1", "2024/05/03", "T01"},
        {"01", "01", "POSCSH", "S2", "2024/05/03", "T02"},
        {"01", "01", "POSASL", "S3", "2024/05/04", "T01"},
        {"01", "01", "POSART", "R3", "2024/05/04", "T01"},
        {"01", "01", "POSCSH", "S4", "2024/05/04", "T03"},
        {"01", "01", "POSCSH", "S5", "2024/05/05", "T01"},
        {"01", "01", "POSCSH", "S6", "2024/05/06", "T04"},
        {"01", "01", "POSLAY", "L7", "2024/05/03", "T01"},   // not a sale or a return
        {"01", "01", "POSCSH", "S8", "2024/06/01", "T01"},   // after the period
        {"02", "02", "POSCSH", "S9", "2024/05/03", "T01"},   // another branch's sale
        {"01", "01", "POSCSH", "S10", "2024/05/07", "T01"},  // a day without a cash-up
    };
    f.lines = {
        // linkQty, quantity, units, priceExcl, total, cost, profit, rebAmnt
        {"01", "POSCSH", "S1", "GAS9", 3, 3, 1, 12, 36, 24, 12, 0.5},
        {"01", "POSCSH", "S1", "OTHER", 5, 5, 1, 12, 60, 40, 20, 0},
        {"01", "POSCSR", "R1", "GAS9", 1, 1, 1, 12, 12, 8, 4, 0.5},
        {"01", "POSCSH", "S2", "GAS9", 2, 2, 1, 11, 22, 14, 8, 0.25},
        {"01", "POSASL", "S3", "GAS9", 1, 1, 1, 10, 10, 7, 3, 0},
        {"01", "POSASL", "S3", "GAS9", 1, 1, 1, 10, 10, 7, 3, 0},   // the same line twice
        {"01", "POSASL", "S3", "GAS9", 1, 1, 1, 9.99, 9.99, 7, 2.99, 0},   // below the base price
        {"01", "POSART", "R3", "GAS9", 1, 1, 1, 10, 10, 7, 3, 0},
        {"01", "POSCSH", "S4", "GAS9", 1, 1, 2, 19, 19, 14, 5, 0},    // below 10.00 x 2 units
        {"01", "POSCSH", "S5", "GAS9", 1, 1, 1, 12, 12, 8, 4, 0},
        {"01", "POSCSH", "S6", "GAS9", 4, 4, 1, 10, 40, 28, 12, 1},
        {"01", "POSCSH", "S6", "GAS9", 2.5, 2.5, 1, 10, 25, 17, 8, 1},   // halves: to even
        {"01", "POSCSH", "S6", "GAS9", -1, -1, 1, -10, -10, -7, -3, 0},  // a negative price
        {"01", "POSLAY", "L7", "GAS9", 9, 9, 1, 12, 108, 72, 36, 0},
        {"01", "POSCSH", "S8", "GAS9", 9, 9, 1, 12, 108, 72, 36, 0},
        {"02", "POSCSH", "S9", "GAS9", 9, 9, 1, 12, 108, 72, 36, 0},
        {"01", "POSCSH", "S10", "GAS9", 9, 9, 1, 12, 108, 72, 36, 0},
    };
    return f;
}

inline QString q(const QString& v) { return sql_Quote(v); }
inline QString n(double v) { return QString::number(v, 'g', 17); }

// Replaces the company's items, cash-ups, documents and runs with the
// fixture's, and starts branch 01's run numbers afresh.
inline void seed(const testdb::TestDatabase& db, const Fixture& f)
{
    QStringList sql;
    sql << "DELETE FROM STKMaster" << "DELETE FROM POSTillHistory" << "DELETE FROM DOCHeader"
        << "DELETE FROM DOCDetails" << "DELETE FROM PosCashierComHdr" << "DELETE FROM PosCashierComDet"
        << "DELETE FROM SYSNumbers WHERE TxTp = 'POSCOM'"
        << "INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number)"
           " VALUES ('01', '01', 'POS', 'POSCOM', 'NUMBER', 0)"
        << "INSERT INTO STKMaster (CO, Branch, StockType, StockCode, LinkCode, Description1, VatCode) VALUES"
           " ('01', '01', 'L', 'GAS9', '6PK', 'Gas refill 9kg x6', '01'),"
           " ('01', '01', 'P', 'GAS9', '', 'Gas refill 9kg', '01'),"
           " ('01', '02', 'P', 'GAS9', '', 'Gas in branch two', '01'),"
           " ('01', '01', 'P', 'OTHER', '', 'Something else', '01')";
    for (const CashUp& c : f.cashUps)
        sql << "INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashUpNo, Name) VALUES ('01', " +
                   q(c.branch) + ", " + q(c.till) + ", " + q(c.date) + ", " + QString::number(c.cashUpNo) + ", " +
                   q(c.name) + ")";
    for (const Doc& d : f.docs)
        sql << "INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, TranDate, TillNo) VALUES ('01', " +
                   q(d.branch) + ", " + q(d.source) + ", " + q(d.txTp) + ", " + q(d.docNo) + ", " + q(d.date) +
                   ", " + q(d.till) + ")";
    int lineNo = 0;
    for (const Line& l : f.lines) {
        const Doc* doc = nullptr;
        for (const Doc& d : f.docs)
            if (d.branch == l.branch && d.txTp == l.txTp && d.docNo == l.docNo)
                doc = &d;
        sql << "INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, DocNo, LineNo, TillNo, TranDate, StockCode,"
               " Description1, LinkQty, Quantity, Units, PriceExcl, LineTotalExcl, TotalCostExcl, Profit, RebAmnt)"
               " VALUES ('01', " +
                   q(l.branch) + ", " + q(doc->source) + ", " + q(l.txTp) + ", " + q(l.docNo) + ", " +
                   QString::number(++lineNo) + ", " + q(doc->till) + ", " + q(doc->date) + ", " + q(l.stock) + ", " +
                   q(l.stock) + ", " + n(l.linkQty) + ", " + n(l.quantity) + ", " + n(l.units) + ", " +
                   n(l.priceExcl) + ", " + n(l.total) + ", " + n(l.cost) + ", " + n(l.profit) + ", " +
                   n(l.rebAmnt) + ")";
    }
    db.exec(sql.join(";\n"));
}

// The cashier rows of a saved run, by name.
inline QList<TCashierCommRow> savedRows(int comNo, const QString& branch = "01")
{
    QList<TCashierCommRow> out;
    TQuery qr("qryTestDet", &qor::qData->Corvane);
    qr.SQL << "SELECT * FROM PosCashierComDet WHERE CO = '01' AND Branch = $1 AND ComNo = $2 ORDER BY CashierName";
    qr.Params << branch << QString::number(comNo);
    qr.Open();
    for (qr.First(); !qr.Eof(); qr.Next()) {
        TCashierCommRow r;
        auto f = [&qr](const char* name) { return qr.FieldByName(name).AsFloat(); };
        r.CashierName = qr.FieldByName("CashierName").AsString();
        r.Quantity = f("Quantity");
        r.SalesExcl = f("SalesExcl");
        r.CostExcl = f("CostExcl");
        r.Profit = f("Profit");
        r.Rebate = f("Rebate");
        r.Commission = f("Commission");
        r.TotalCommission = f("TotalCommission");
        out << r;
    }
    return out;
}

// The standard inputs of a May run.
inline TCashierCommInput mayRun(double commission = 2, double basePrice = 10)
{
    TCashierCommInput in;
    in.FromDate = "2024/05/01";
    in.ToDate = "2024/05/31";
    in.Commission = commission;
    in.StockCode = "GAS9";
    in.BasePriceExcl = basePrice;
    in.Description = "Gas refill 9kg";
    return in;
}

} // namespace ccmtest
