#pragma once
// A small stock file for the stock item find and search tests: items of the
// stock branch with barcodes, link codes, supplier codes, a parent with two
// linked packs, a kit, an item of status "X", alternate barcodes and
// suppliers, prices, balances and OEM numbers; rows of another branch and
// company that must never be found. Also a dialog host that answers the
// linked-item choice as the test asks.
#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"

#include <QList>
#include <QString>

namespace stkfind {

struct Item {
    QString co, branch, type, stock, link, desc, barcode, suppCode, supplier, kitFunction, status;
    int units;
};

inline QList<Item> items()
{
    return {
        // a barcode that is another item's stock code: the barcode wins
        {"01", "01", "N", "BOLT10", "", "Bolt 10mm", "6001", "SB-10", "SUP1", "", "A", 1},
        {"01", "01", "N", "6001", "", "Item coded like a barcode", "7001", "", "SUP2", "", "A", 1},
        {"01", "01", "N", "NUT05", "NUT05-B", "Nut 5mm", "6002", "SHARED", "SUP2", "", "A", 1},
        {"01", "01", "N", "WASH01", "", "Washer flat", "6003", "SHARED", "SUP1", "", "A", 1},
        // a parent with two linked packs
        {"01", "01", "P", "PAINT", "PAINT", "Paint white", "6100", "", "SUP1", "", "A", 1},
        {"01", "01", "C", "PAINT", "PAINT-5L", "Paint white 5L", "6105", "", "SUP1", "", "A", 5},
        {"01", "01", "C", "PAINT", "PAINT-20L", "Paint white 20L", "6120", "", "SUP1", "", "A", 20},
        // a kit and an item of status X
        {"01", "01", "K", "KIT01", "", "Tool kit", "6200", "", "SUP1", "", "A", 1},
        {"01", "01", "N", "OLD01", "", "Old hammer", "6300", "", "SUP1", "", "X", 1},
        {"01", "01", "N", "FUNC3", "", "Built kit item", "6400", "", "SUP1", "3", "A", 1},
        // another branch and company: never found
        {"01", "02", "N", "OTHER", "", "Branch two item", "9001", "", "SUP1", "", "A", 1},
        {"02", "01", "N", "OTHER", "", "Company two item", "9002", "", "SUP1", "", "A", 1},
    };
}

inline void seed(TestEnv& env)
{
    env.common->pinBusinessDate("2024/05/17");
    testSetSession({.co = "01", .branch = "01", .user = "DEMO", .computer = "STK-PC", .shSTK = "01",
                    .shCRD = "01", .shDEB = "01"});
    qor::xParameters.clear();
    qor::xParameters.append({"CO", 33, QString(), "1"});
    for (QString& s : qor::xRetStr)
        s.clear();
    for (const Item& i : items())
        env.company->exec(
            "INSERT INTO STKMaster (CO, Branch, StockType, StockCode, LinkCode, Description1, Barcode, SuppCode,"
            " Supplier, KitFunction, Status, Units) VALUES (" +
            QStringList{sql_Quote(i.co), sql_Quote(i.branch), sql_Quote(i.type), sql_Quote(i.stock),
                        sql_Quote(i.link), sql_Quote(i.desc), sql_Quote(i.barcode), sql_Quote(i.suppCode),
                        sql_Quote(i.supplier), sql_Quote(i.kitFunction), sql_Quote(i.status),
                        QString::number(i.units)}
                .join(',') +
            ")");
    env.company->exec("INSERT INTO STKAltBarCodes (CO, Branch, StockCode, LinkCode, Barcode) VALUES"
                      " ('01', '01', 'NUT05', 'NUT05-B', 'ALT-NUT'), ('01', '01', 'WASH01', '', 'ALT-WASH'),"
                      " ('01', '01', 'KIT01', '', 'ALT-KIT'), ('01', '01', 'OLD01', '', 'OLD-ALT'),"
                      " ('01', '02', 'OTHER', '', 'ALT-OTHER')");
    env.company->exec("INSERT INTO STKAltSuppliers (CO, Branch, StockCode, LinkCode, Account, SuppCode) VALUES"
                      " ('01', '01', 'ALTSTOCK', '', 'SUP9', 'X1'),"
                      " ('01', '01', 'WASH01', '', 'SUP7', 'ALTSUPP-W'),"
                      " ('01', '01', 'BOLT10', '', 'SUP8', 'ALTSUPP-W')");
}

// Answers the linked-item choice with the record numbers queued in picks
// (0 when they run out) and every other dialog with its default.
class LinkedChoiceHost : public TDialogHost {
public:
    LinkedChoiceHost() : m_previous(dlg_Host()) { dlg_SetHost(this); }
    ~LinkedChoiceHost() override { dlg_SetHost(m_previous); }
    QList<int> picks;
    QList<TDialogRequest> shown;
    TDialogAnswer Show(const TDialogRequest& r) override
    {
        shown << r;
        TDialogAnswer a;
        if (r.Kind == QLatin1String("QOR012"))
            a.Fields.insert("xReturnRecID", QString::number(picks.isEmpty() ? 0 : picks.takeFirst()));
        return a;
    }
    int count(const QString& kind) const
    {
        int n = 0;
        for (const auto& r : shown)
            n += r.Kind == kind;
        return n;
    }

private:
    TDialogHost* m_previous;
};

inline int recId(TestEnv& env, const QString& co, const QString& branch, const QString& stock, const QString& link)
{
    return env.company->count("SELECT RecID FROM STKMaster WHERE CO = " + sql_Quote(co) + " AND Branch = " +
                              sql_Quote(branch) + " AND StockCode = " + sql_Quote(stock) +
                              " AND COALESCE(LinkCode, '') = " + sql_Quote(link));
}

} // namespace stkfind
