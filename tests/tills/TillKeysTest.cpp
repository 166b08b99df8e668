// The keys of the till and cash-office tables: each refuses the second row
// of what must exist once, and lets through what differs in a key column.
#include "SysSQLBuild.h"
#include "TestDb.h"

#include <gtest/gtest.h>

namespace {

// Turns column and value pairs into the text of one INSERT. Every value goes through vt_Text,
// numbers and dates included, and only the listed columns are named, so a row in this test is
// little more than its key.
QString insert(const QString& table, const QList<QPair<QString, QString>>& values)
{
    TInsertSQL s(table);
    for (const auto& v : values)
        s.Add(v.first, vt_Text(v.second));
    return s.Text();
}

TEST(TillKeys, EachKeyRefusesItsDuplicate)
{
    testdb::TestDatabase db("company");
    using V = QList<QPair<QString, QString>>;
    const V till{{"CO", "01"}, {"Branch", "01"}, {"TillNo", "T01"}};
    const V history{{"CO", "01"}, {"Branch", "01"}, {"TillNo", "T01"}, {"CashUpDate", "2024/05/17"}, {"CashUpNo", "7"}};
    const V cashier{{"CO", "01"}, {"Branch", "01"}, {"EmplNo", "E1"}};
    const V pickup{{"CO", "01"},         {"Branch", "01"},         {"TillNo", "T01"},
                   {"CashupNo", "7"},    {"PickUpDate", "2024/05/17"}, {"PickUpTime", "10:00:00"}};
    const V day{{"CO", "01"}, {"Branch", "01"}, {"TranDate", "2024/05/17"}};
    const V deposit{{"CO", "01"}, {"Branch", "01"}, {"DepositDate", "2024/05/17"}, {"DepositSlipNo", "DS1"}};
    // Branch is the ledger branch and SourceBranch the branch the posting came from. The cases
    // vary each in turn: another Branch is still refused, another SourceBranch is let through.
    const V journal{{"CO", "01"}, {"Branch", "HQ"}, {"SourceBranch", "01"}, {"TranDate", "2024/05/17"}, {"TxTp", "POSCSH"}, {"RefNo3", ""}};
    const V payout{{"CO", "01"}, {"Branch", "HQ"}, {"SourceBranch", "01"}, {"TranDate", "2024/05/17"},
                   {"TxTp", "POSCPC"}, {"Reference", "PETROL"}, {"RefNo3", "P100"}};
    // Takes the row by value, so the shared base row stays as it is for later cases. A column the
    // row does not hold changes nothing, which would leave the second row equal to the first.
    auto with = [](V v, const QString& column, const QString& value) {
        for (auto& p : v)
            if (p.first == column)
                p.second = value;
        return v;
    };

    const struct {
        const char* what;
        QString table;
        V first, second;
        bool refused;
    } cases[] = {
        {"a till twice", "POSTillMaster", till, till, true},
        {"the same till number at another branch", "POSTillMaster", till, with(till, "Branch", "02"), false},
        {"a cash-up closed twice", "POSTillHistory", history, history, true},
        {"the next cash-up on the same day", "POSTillHistory", history, with(history, "CashUpNo", "8"), false},
        {"a cashier number twice", "POSCashiers", cashier, cashier, true},
        {"a pickup twice", "POSTillPickUps", pickup, pickup, true},
        {"a later pickup", "POSTillPickUps", pickup, with(pickup, "PickUpTime", "10:00:01"), false},
        {"an open day twice", "POSCOFConsolidate", day, day, true},
        {"a closed day twice", "POSCOFConsolidateHist", day, day, true},
        {"a deposit slip twice on its date", "POSCOFDeposits", deposit, deposit, true},
        {"a day's journal again from another ledger branch", "GLGSalesPosting", journal, with(journal, "Branch", "01"),
         true},
        {"the same journal for another source branch", "GLGSalesPosting", journal,
         with(journal, "SourceBranch", "02"), false},
        {"a payout posted twice", "GLGSalesPosting", payout, with(payout, "Branch", "01"), true},
        {"a second payout with the same code", "GLGSalesPosting", payout, with(payout, "RefNo3", "P101"), false},
        {"payout lines without a document number", "GLGSalesPosting", with(payout, "RefNo3", ""),
         with(payout, "RefNo3", ""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases share a table and a base row. Without emptying it, the T01 row left by the
        // first till case would make the first insert of the next one fail.
        db.exec("TRUNCATE " + c.table);
        // The first row must go in. In the refused cases the second row names the same columns, so
        // once this insert has passed, a throw from the second comes from the values it repeats
        // and not from a misspelled column or table.
        db.exec(insert(c.table, c.first));
        if (c.refused)
            EXPECT_ANY_THROW(db.exec(insert(c.table, c.second)));
        else
            EXPECT_NO_THROW(db.exec(insert(c.table, c.second)));
    }
}

} // namespace
