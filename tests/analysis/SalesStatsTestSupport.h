#pragma once
// Three days of a company's branches for the sales statistics tests: four
// trading branches of categories C and E, a head office, a branch that does
// not trade, sales and returns, a day of returns only, documents outside
// the range, of another company and of other types, and the day figures of
// the branch day view. Headers are made from their lines, so the lines add
// up to the headers. Kept as tables so that a test can seed them and read
// the reference figures over the same rows.
#include "DataQuery.h"
#include "SysMoney.h"
#include "SysSalesStats.h"
#include "TestDb.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace ssttest {

struct Branch {
    QString code, name, trading, category;
};
struct Line {
    QString co, source, txTp, docNo, date, stock, link, desc;
    int units;
    double qty, price, cost, rebate;   // per unit
};
// Header figures the lines do not give.
struct HeaderExtra {
    QString docNo;
    double exempt, discount, roundUp, roundDown;
    QString storedBranch;   // Branch column when it differs from the source branch
};

inline QString q(const QString& v) { return sql_Quote(v); }
inline QString n(double v) { return QString::number(v, 'g', 15); }

inline QList<Branch> branches()
{
    return {
        {"HO", "Head Office", "Y", "H"}, {"01", "Alpha", "Y", "C"},  {"02", "Bravo", "Y", "C"},
        {"03", "Charlie", "Y", "E"},     {"04", "Delta", "Y", "E"},  {"09", "Closed", "N", "C"},
    };
}

inline QList<Line> lines()
{
    return {
        // branch 01: sales and a return on the first day, a sale on the third
        {"01", "01", "POSCSH", "S1", "2024/03/01", "ITEMA", "", "Item A", 1, 2, 10, 6, 0.5},
        {"01", "01", "POSCSH", "S1", "2024/03/01", "ITEMB", "", "Item B", 1, 1, 20.5, 15, 0},
        {"01", "01", "POSASL", "S2", "2024/03/01", "ITEMC", "", "Item C", 1, 3, 7.25, 4, 0},
        {"01", "01", "POSCSR", "R1", "2024/03/01", "ITEMA", "", "Item A", 1, 1, 10, 6, 0.5},
        {"01", "01", "POSCSH", "S3", "2024/03/03", "ITEMB", "", "Item B", 1, 2, 20.5, 15, 0},
        // branch 02: a sale, then a day of returns only
        {"01", "02", "POSCSH", "S4", "2024/03/01", "ITEMA", "", "Item A", 1, 5, 10, 6, 0.5},
        {"01", "02", "POSCSR", "R2", "2024/03/02", "ITEMA", "", "Item A", 1, 2, 10, 6, 0.5},
        {"01", "02", "POSART", "R3", "2024/03/02", "ITEMC", "", "Item C", 1, 1, 7.25, 4, 0},
        // branch 03: a sale stored under the head office but belonging to 03,
        // and a pack of six
        {"01", "03", "POSCSH", "S5", "2024/03/02", "ITEMD", "", "Item D", 1, 1, 99.99, 60, 0},
        {"01", "03", "POSASL", "S6", "2024/03/03", "ITEMA", "6PK", "Item A 6 pack", 6, 1, 55, 33, 3},
        // left out: head office, a branch that does not trade, outside the
        // range, another company
        {"01", "HO", "POSCSH", "S7", "2024/03/01", "ITEMA", "", "Item A", 1, 1, 10, 6, 0},
        {"01", "09", "POSCSH", "S8", "2024/03/01", "ITEMA", "", "Item A", 1, 1, 10, 6, 0},
        {"01", "01", "POSCSH", "S9", "2024/02/29", "ITEMA", "", "Item A", 1, 1, 10, 6, 0},
        {"01", "01", "POSCSH", "S10", "2024/03/04", "ITEMA", "", "Item A", 1, 1, 10, 6, 0},
        {"02", "01", "POSCSH", "S11", "2024/03/01", "ITEMA", "", "Item A", 1, 1, 10, 6, 0},
        // a quote of branch 01 on the first day: not a sale or return
        {"01", "01", "POSQTE", "Q1", "2024/03/01", "ITEMA", "", "Item A", 1, 9, 10, 6, 0},
    };
}

inline QList<HeaderExtra> extras()
{
    return {
        {"S1", 0, 1.5, 0.02, 0.03, ""}, {"S2", 5, 0, 0, 0.04, ""},   {"R1", 0, 0, 0.01, 0, ""},
        {"S4", 0, 2, 0.05, 0, ""},      {"R2", 0, 0, 0, 0.02, ""},   {"S5", 0, 0, 0.01, 0, "HO"},
    };
}

// Replaces company 01's branches and documents with the fixture's, and adds
// branch 01's day figures of the first day.
inline void seed(const testdb::TestDatabase& db)
{
    QStringList sql;
    sql << "DELETE FROM SYSBranch" << "DELETE FROM DOCHeader" << "DELETE FROM DOCDetails"
        << "DELETE FROM STKGRVHead" << "DELETE FROM STKDocHdr" << "DELETE FROM POSCOFConsolidateHist"
        << "DELETE FROM CRDTxans";
    int seq = 0;
    for (const Branch& b : branches())
        sql << "INSERT INTO SYSBranch (CO, Branch, ShortName, BRName, TradingBranch, BranchCategory, DisplaySeq)"
               " VALUES ('01', " + q(b.code) + ", " + q(b.name) + ", " + q(b.name) + ", " + q(b.trading) + ", " +
                   q(b.category) + ", " + QString::number(10 - ++seq) + ")";
    struct H {
        QString co, source, txTp, date;
        double excl = 0, cost = 0, reb = 0;
        int lines = 0;
    };
    QMap<QString, H> headers;
    int lineNo = 0;
    for (const Line& l : lines()) {
        const double sales = l.qty * l.price, cost = l.qty * l.cost;
        sql << "INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, DocNo, TranDate, LineNo, StockCode, LinkCode,"
               " Description1, Units, Quantity, LinkQty, PriceExcl, LineTotalExcl, CostExcl, TotalCostExcl, Profit,"
               " RebAmnt) VALUES (" + q(l.co) + ", " + q(l.source) + ", " + q(l.source) + ", " + q(l.txTp) + ", " +
                   q(l.docNo) + ", " + q(l.date) + ", " + QString::number(++lineNo) + ", " + q(l.stock) + ", " +
                   q(l.link) + ", " + q(l.desc) + ", " + QString::number(l.units) + ", " + n(l.qty) + ", " +
                   n(l.qty * l.units) + ", " + n(l.price) + ", " + n(sales) + ", " + n(l.cost) + ", " + n(cost) +
                   ", " + n(sales - cost) + ", " + n(l.rebate) + ")";
        H& h = headers[l.co + "|" + l.txTp + "|" + l.docNo];
        h.co = l.co;
        h.source = l.source;
        h.txTp = l.txTp;
        h.date = l.date;
        h.excl += sales;
        h.cost += cost;
        h.reb += l.rebate * l.qty;
        ++h.lines;
    }
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const H& h = it.value();
        const QString docNo = it.key().section('|', 2);
        HeaderExtra x{docNo, 0, 0, 0, 0, ""};
        for (const HeaderExtra& e : extras())
            if (e.docNo == docNo && h.co == "01")
                x = e;
        const double vat = sg_RoundTo(2, (h.excl - x.exempt) * 0.15);
        sql << "INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, TranDate, TotalExcl, TotalVAT, TotalIncl,"
               " TotalCostExcl, TotalCostIncl, Profit, TotalExempt, TotalTaxable, TotalRebAmnt, DocDiscount,"
               " RoundingUp, RoundingDown, DetailLines) VALUES (" + q(h.co) + ", " +
                   q(x.storedBranch.isEmpty() ? h.source : x.storedBranch) + ", " + q(h.source) + ", " + q(h.txTp) +
                   ", " + q(docNo) + ", " + q(h.date) + ", " + n(h.excl) + ", " + n(vat) + ", " + n(h.excl + vat) +
                   ", " + n(h.cost) + ", " + n(sg_RoundTo(2, h.cost * 1.15)) + ", " + n(h.excl - h.cost) + ", " +
                   n(x.exempt) + ", " + n(h.excl - x.exempt) + ", " + n(h.reb) + ", " + n(x.discount) + ", " +
                   n(x.roundUp) + ", " + n(x.roundDown) + ", " + QString::number(h.lines) + ")";
    }
    // Branch 01's first day: an account payment, goods received and
    // returned, an adjustment, the consolidation and
    // creditor payments beside an invoice.
    sql << "INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, TranDate, TotalIncl) VALUES"
           " ('01', '01', '01', 'DEBPMT', 'P1', '2024/03/01', 500), ('01', '01', '01', 'DEBPMX', 'P2', '2024/03/01', 25.5)"
        << "INSERT INTO STKGRVHead (CO, Branch, TxTp, GRVNo, GRVDate, GRVTotalIncl) VALUES"
           " ('01', '01', 'STKGRV', 'G1', '2024/03/01', 1000), ('01', '01', 'STKGRV', 'G2', '2024/03/01', 150.5),"
           " ('01', '01', 'STKRTD', 'G3', '2024/03/01', 75), ('01', '02', 'STKGRV', 'G4', '2024/03/01', 9999)"
        << "INSERT INTO STKDocHdr (CO, Branch, TxTp, DocNo, TranDate, TotalIncl) VALUES"
           " ('01', '01', 'STKADJ', 'A1', '2024/03/01', -12.5)"
        << "INSERT INTO POSCOFConsolidateHist (CO, Branch, TranDate, CloseFloat) VALUES"
           " ('01', '01', '2024/03/01', 500), ('01', '02', '2024/03/01', 600)"
        << "INSERT INTO CRDTxans (CO, Branch, TxTp, DocNo, TranDate, Amount) VALUES"
           " ('01', '01', 'CRDPMT', 'C1', '2024/03/01', 300), ('01', '01', 'CRDPMX', 'C2', '2024/03/01', 20),"
           " ('01', '01', 'CRDINV', 'C3', '2024/03/01', 999)";
    db.exec(sql.join(";\n"));
}

// The reference: one read per day and branch, as the statistics were first
// read (the sums of the sale types less those of the return types; the
// count over every selected header). A day without documents gives zeros.
inline TDayBranchTotals referenceRead(const testdb::TestDatabase& db, const QString& date, const QString& branch)
{
    auto net = [](const QString& c) {
        return "SUM(CASE WHEN TXTP IN ('POSCSH','POSASL') THEN " + c + " ELSE 0 END) - SUM(CASE WHEN TXTP IN"
               " ('POSCSR','POSART') THEN " + c + " ELSE 0 END)";
    };
    const QString where = " FROM DocHeader WHERE CO = '01' AND SourceBranch = " + q(branch) + " AND TranDate = " +
                          q(date) + " AND TxTp IN ('POSCSH','POSASL','POSCSR','POSART') GROUP BY TranDate";
    auto value = [&](const QString& expr) { return db.scalar("SELECT " + expr + where).toDouble(); };
    TDayBranchTotals t;
    t.Date = date;
    t.Branch = branch;
    t.Slips = int(value("COUNT(*)"));
    t.SalesExcl = value(net("TotalExcl"));
    t.SalesIncl = value(net("TotalIncl"));
    t.VAT = value(net("TOTALVAT"));
    t.Exempt = value(net("TotalExempt"));
    t.CostExcl = value(net("TotalCostExcl"));
    t.CostIncl = value(net("TotalCostIncl"));
    t.Profit = value(net("Profit"));
    t.Rebates = value(net("TotalRebAmnt"));
    t.Discount = value(net("DocDiscount"));
    t.RoundDown = value(net("RoundingDown"));
    t.RoundUp = value(net("RoundingUp"));
    return t;
}

inline TBranchStatsInput threeDays(const QString& branch = "*ALL*", const QString& category = "*ALL*")
{
    return {"2024/03/01", "2024/03/03", branch, category};
}

} // namespace ssttest
