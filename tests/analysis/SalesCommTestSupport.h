#pragma once
// A branch's salesreps, head groups, stock items, sales and returns for the
// commission run's tests, kept as tables so that a test can both seed them
// and work a run out by hand over the same rows.
#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysSalesComm.h"
#include "TestDb.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace scmtest {

struct Rep {
    QString branch, code, name, earn, category;
};
struct Item {
    QString branch, stock, link, food;
};
struct Header {
    QString branch, source, txTp, docNo, date, rep;
};
struct Line {
    QString branch, txTp, docNo, stock, link;
    double total, cost, profit;
    QString rep;
};
struct Return {
    QString saleNo, retNo, retTxTp;
};

struct Fixture {
    QList<Rep> reps;
    QList<QPair<QString, QString>> headGroups;
    QList<Item> items;
    QList<Header> headers;
    QList<Line> lines;
    QList<Return> returns;
};

// Company "01", session branch "01" (branch "02" holds look-alikes that a
// run of branch "01" must leave alone).
inline Fixture standardFixture()
{
    Fixture f;
    f.reps = {
        {"01", "A01", "Anna", "Y", "A"},  {"01", "B01", "Ben", "Y", "A"},   {"01", "C01", "Cara", "Y", "FD"},
        {"01", "D01", "Dave", "N", "A"},  {"01", "H01", "Hugo", "Y", "HW"}, {"01", "Z01", "Zoe", "Y", "A"},
        {"02", "A01", "Anna Two", "Y", "A"},
    };
    f.headGroups = {{"FD", "Food"}, {"HW", "Hardware"}};
    f.items = {
        {"01", "ITEM1", "", "FD"}, {"01", "ITEM1", "6PK", "FD"},   // a pack size shares the stock code
        {"01", "ITEM2", "", "HW"}, {"01", "ITEM3", "", "FD"},
        {"02", "ITEM4", "", "FD"},                                  // known to branch 02 only
    };
    f.headers = {
        {"01", "01", "POSCSH", "S1", "2024/05/03", "A01"},
        {"01", "01", "POSASL", "S2", "2024/05/04", "B01"},
        {"01", "01", "POSCSH", "S3", "2024/05/05", "C01"},
        {"01", "01", "POSCSH", "S4", "2024/04/28", "B01"},   // before the period
        {"01", "01", "POSCSH", "S7", "2024/05/07", "A01"},   // items the branch does not know
        {"01", "01", "POSCSH", "S5", "2024/06/03", "A01"},   // after the period
        {"01", "01", "POSLAY", "L1", "2024/05/06", "A01"},   // not a sale or return type
        {"02", "02", "POSCSH", "S9", "2024/05/06", "A01"},   // another branch's sale
        {"01", "01", "POSCSR", "R1", "2024/05/10", "A01"},   // returns B's S2, rung up under A
        {"01", "01", "POSART", "R1", "2024/05/11", "C01"},   // same number, other type, no link
        {"02", "02", "POSCSR", "R1", "2024/05/10", "A01"},   // same number in another branch
        {"01", "01", "POSCSR", "R2", "2024/05/12", "B01"},   // returns A's S1, rung up under B
        {"01", "01", "POSART", "R4", "2024/06/02", "A01"},   // June return of B's S2
        {"01", "01", "POSCSR", "R5", "2024/05/15", "A01"},   // returns S4, a sale before the period
        {"01", "01", "POSCSR", "R6", "2024/05/20", ""},      // returns B's S2, rung up without a rep
    };
    f.lines = {
        {"01", "POSCSH", "S1", "ITEM1", "", 1000, 600, 400, "A01"},
        {"01", "POSCSH", "S1", "ITEM1", "", 1000, 600, 400, "A01"},   // scanned twice
        {"01", "POSCSH", "S1", "ITEM2", "", 500, 300, 200, "A01"},
        {"01", "POSASL", "S2", "ITEM3", "", 8000, 6000, 2000, "B01"},
        {"01", "POSASL", "S2", "ITEM2", "", 1200, 900, 300, "B01"},
        {"01", "POSCSH", "S3", "ITEM1", "", 700, 500, 200, "C01"},
        {"01", "POSCSH", "S3", "ITEM2", "", 300, 250, 50, "C01"},
        {"01", "POSCSH", "S4", "ITEM1", "", 300, 200, 100, "B01"},
        {"01", "POSCSH", "S7", "ITEM4", "", 100, 60, 40, "A01"},
        {"01", "POSCSH", "S7", "ITEM9", "", 100, 60, 40, "A01"},
        {"01", "POSCSH", "S5", "ITEM1", "", 600, 400, 200, "A01"},
        {"01", "POSLAY", "L1", "ITEM1", "", 100, 50, 50, "A01"},
        {"02", "POSCSH", "S9", "ITEM4", "", 100, 50, 50, "A01"},
        {"01", "POSCSR", "R1", "ITEM3", "", 400, 300, 100, "A01"},
        {"01", "POSART", "R1", "ITEM2", "", 50, 40, 10, "C01"},
        {"02", "POSCSR", "R1", "ITEM4", "", 99, 50, 49, "A01"},
        {"01", "POSCSR", "R2", "ITEM2", "", 250, 150, 100, "B01"},
        {"01", "POSART", "R4", "ITEM3", "", 800, 600, 200, "A01"},
        {"01", "POSCSR", "R5", "ITEM1", "", 150, 100, 50, "A01"},
        {"01", "POSCSR", "R6", "ITEM3", "", 100, 80, 20, ""},
    };
    // R2 returns items of two slips: A's S1 and C's S3; of two reps of a
    // run, the later one by code takes it.
    f.returns = {{"S2", "R1", "POSCSR"}, {"S1", "R2", "POSCSR"}, {"S3", "R2", "POSCSR"},
                 {"S2", "R4", "POSART"}, {"S4", "R5", "POSCSR"}, {"S2", "R6", "POSCSR"}};
    return f;
}

inline QString q(const QString& v) { return sql_Quote(v); }
inline QString n(double v) { return QString::number(v, 'g', 15); }
// A blank rep is stored as NULL.
inline QString rep(const QString& v) { return v.isEmpty() ? QStringLiteral("NULL") : q(v); }

// Replaces the company's reps, head groups, items, documents and links with
// the fixture's, and starts branch 01's run numbers afresh.
inline void seed(const testdb::TestDatabase& db, const Fixture& f)
{
    QStringList sql;
    sql << "DELETE FROM SYSSalesReps" << "DELETE FROM STKCATEGORY0" << "DELETE FROM STKMaster"
        << "DELETE FROM DOCHeader" << "DELETE FROM DOCDetails" << "DELETE FROM PosReturnsHDR"
        << "DELETE FROM PosCommissionHdr" << "DELETE FROM PosCommissionDet"
        << "DELETE FROM SYSNumbers WHERE TxTp = 'POSCOM'"
        << "INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number)"
           " VALUES ('01', '01', 'POS', 'POSCOM', 'NUMBER', 0)";
    for (const Rep& r : f.reps)
        sql << "INSERT INTO SYSSalesReps (CO, Branch, RepCode, RepName, EarnComm, SalesCategory) VALUES ('01', " +
                   q(r.branch) + ", " + q(r.code) + ", " + q(r.name) + ", " + q(r.earn) + ", " + q(r.category) + ")";
    for (const auto& g : f.headGroups)
        sql << "INSERT INTO STKCATEGORY0 (CO, Category0, Description) VALUES ('01', " + q(g.first) + ", " +
                   q(g.second) + ")";
    for (const Item& i : f.items)
        sql << "INSERT INTO STKMaster (CO, Branch, StockType, StockCode, LinkCode, Description1, Food) VALUES ('01', " +
                   q(i.branch) + ", " + q(i.link.isEmpty() ? "P" : "L") + ", " + q(i.stock) + ", " + q(i.link) +
                   ", " + q(i.stock + " " + i.link) + ", " + q(i.food) + ")";
    for (const Header& h : f.headers)
        sql << "INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, TranDate, SalesRep) VALUES ('01', " +
                   q(h.branch) + ", " + q(h.source) + ", " + q(h.txTp) + ", " + q(h.docNo) + ", " + q(h.date) +
                   ", " + rep(h.rep) + ")";
    int lineNo = 0;
    for (const Line& l : f.lines)
        sql << "INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, DocNo, LineNo, StockCode, LinkCode,"
               " Description1, LineTotalExcl, TotalCostExcl, Profit, SalesRep) VALUES ('01', " +
                   q(l.branch) + ", " + q(l.branch) + ", " + q(l.txTp) + ", " + q(l.docNo) + ", " +
                   QString::number(++lineNo) + ", " + q(l.stock) + ", " + q(l.link) + ", " + q(l.stock) + ", " +
                   n(l.total) + ", " + n(l.cost) + ", " + n(l.profit) + ", " + rep(l.rep) + ")";
    for (const Return& r : f.returns)
        sql << "INSERT INTO PosReturnsHDR (CO, Branch, DocNo, RetnDocNo, RetnTxTp) VALUES ('01', '01', " +
                   q(r.saleNo) + ", " + q(r.retNo) + ", " + q(r.retTxTp) + ")";
    db.exec(sql.join(";\n"));
}

// The detail rows of a saved run, by rep code.
inline QList<TSalesCommRep> savedReps(int comNo, const QString& branch = "01")
{
    QList<TSalesCommRep> out;
    TQuery qr("qryTestDet", &qor::qData->Corvane);
    qr.SQL << "SELECT * FROM PosCommissionDet WHERE CO = '01' AND Branch = $1 AND ComNo = $2 ORDER BY RepCode";
    qr.Params << branch << QString::number(comNo);
    qr.Open();
    for (qr.First(); !qr.Eof(); qr.Next()) {
        TSalesCommRep r;
        auto f = [&qr](const char* name) { return qr.FieldByName(name); };
        r.RepCode = f("RepCode").AsString();
        r.RepName = f("RepName").AsString();
        r.Invoices = f("Invoices").AsInteger();
        r.CrNotes = f("Crnotes").AsInteger();
        r.CashSaleCnt = f("Cashsalecnt").AsInteger();
        r.CashSales = f("CashSales").AsFloat();
        r.AccSaleCnt = f("Accsalecnt").AsInteger();
        r.AccountSales = f("AccountSales").AsFloat();
        r.CashRetnCnt = f("Cashretncnt").AsInteger();
        r.CashReturns = f("CashReturns").AsFloat();
        r.AccRetnCnt = f("Accretncnt").AsInteger();
        r.AccReturns = f("AccReturns").AsFloat();
        r.SalesExcl = f("SalesExcl").AsFloat();
        r.CostExcl = f("CostExcl").AsFloat();
        r.Profit = f("Profit").AsFloat();
        r.Commission = f("Commission").AsFloat();
        r.NetCommission = f("Netcommission").AsFloat();
        out << r;
    }
    return out;
}

// The standard inputs of a May run.
inline TSalesCommInput mayRun(const QString& headGroup = "*ALL*")
{
    TSalesCommInput in;
    in.FromDate = "2024/05/01";
    in.ToDate = "2024/05/31";
    in.BaseLimit = 5000;
    in.TargetComm = 5;
    in.BelowTargetComm = 2;
    in.BaseGP = 20;
    in.HeadGroup = headGroup;
    return in;
}

} // namespace scmtest
