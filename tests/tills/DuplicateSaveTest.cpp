// Keys typed in the till, cashier and employee editors are checked for
// duplicates inside the save's own transaction: a duplicate is refused
// with its text and field and stores nothing, and of two workstations
// saving one key at once only one gets it.
#include "DataQuery.h"
#include "DataUQOR.h"
#include "LockWait.h"
#include "SysCashiers.h"
#include "SysEmployees.h"
#include "SysLoadData.h"
#include "SysTillMaster.h"
#include "SysUnitOfWork.h"
#include "TillMasterTestSupport.h"

#include <functional>

using namespace qor;

namespace {

// One shape for the answers of the three editors, so that a single table of cases can hold saves
// of each kind.
struct TRefused {
    bool saved = false;
    QString refusal, focus;
};

// Calls the editors' save functions directly, without a screen. One cashier, two employees and one
// till are stored beforehand; the second employee is there to be changed to the first one's I.D.
class DuplicateSaves : public tilltest::TillBranch {
protected:
    void SetUp() override
    {
        TillBranch::SetUp();
        env.company->exec(
            "INSERT INTO POSCashiers (CO, Branch, EmplNo, Name, Status, DefUserGroup, IDNumber) VALUES"
            " ('01', '01', 'E1', 'CASH ONE', 'A', 'CSH', 'ID-1');"
            "INSERT INTO EMPMaster (CO, Branch, EmplNo, EmplName, IDNo, Status) VALUES"
            " ('01', '01', '100', 'ANNA', 'ID-100', 'A'), ('01', '01', '101', 'BEN', 'ID-101', 'A');"
            "INSERT INTO POSTillMaster (CO, Branch, TillNo, Name, Status) VALUES ('01', '01', 'T01', 'TILL 1', 'C')");
    }

    // Status and user group get valid values, so that the number or the I.D. is what a save is
    // refused for. The name is built from the number as typed, and the clean-up of the
    // two-workstations test finds the rows by it.
    static TRefused cashier(int function, const QString& emplNo, const QString& id, int recID = 0)
    {
        TCashierEntry e;
        e.function = function;
        e.recID = recID;
        e.emplNo = emplNo;
        e.name = "NEW " + emplNo;
        e.idNumber = id;
        e.status = "A";
        e.userGroup = "CSH";
        TCashierCheck refused;
        const bool saved = cs_Save(e, refused);
        return {saved, refused.refusal, refused.focus};
    }
    static TRefused employee(int function, const QString& emplNo, const QString& id, int recID = 0)
    {
        TEmployeeEntry e;
        e.function = function;
        e.recID = recID;
        e.emplNo = emplNo;
        e.emplName = "NEW " + emplNo;
        e.idNo = id;
        e.status = "A";
        TEmployeeCheck refused;
        const bool saved = emp_Save(e, refused);
        return {saved, refused.refusal, refused.focus};
    }
    static TRefused till(const QString& tillNo)
    {
        // The till's values go into a record by column name, and a result other than Saved counts
        // as not saved.
        TTillEntry e;
        e.function = 1;
        e.values.Set("TillNo", tillNo);
        e.values.Set("Name", "TILL " + tillNo);
        e.values.Set("Status", "C");
        const TTillSave s = tm_SaveTill(e);
        return {s.result == TTillSaveResult::Saved, s.refusal, s.focus};
    }
    int rows(const char* table) { return env.company->count(QString("SELECT count(*) FROM ") + table); }
    int recID(const QString& emplNo)
    {
        return env.company->count("SELECT RecID FROM EMPMaster WHERE EmplNo = '" + emplNo + "'");
    }
};

TEST_F(DuplicateSaves, EachEditorsSaveRefusesItsDuplicateAndStoresNothing)
{
    // Neither the small letter nor the leading blank of " t01" may make a new key of T01. For the
    // changed employee the record ID is read when the case runs, not when the table is built.
    const struct {
        const char* what;
        std::function<TRefused()> save;
        const char* table;
        const char* refusal;
        const char* focus;
    } cases[] = {
        {"a cashier number the branch has, in other letters", [] { return cashier(1, "e1", ""); }, "POSCashiers",
         "Duplicate Cashier Number Entered", "EmplNo"},
        {"a cashier I.D. another cashier has", [] { return cashier(1, "E7", "id-1"); }, "POSCashiers",
         "Duplicate Cashier ID Number Entered", "IDNumber"},
        {"an employee number the branch has", [] { return employee(1, "100", ""); }, "EMPMaster",
         "Duplicate Cashier Number Entered", "EmplNo"},
        {"an employee changed to another's I.D.", [this] { return employee(2, "101", "ID-100", recID("101")); },
         "EMPMaster", "Duplicate Employee ID Number Entered", "IDNo"},
        {"a till number the branch has, in other letters", [] { return till(" t01"); }, "POSTillMaster",
         "Duplicate Till Number Entered", "TillNo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.dialogs.shown.clear();
        const int before = rows(c.table);
        // A hash of each whole row, joined in RecID order. The row count would miss an update of
        // an existing row; a change in any column alters this text.
        const QString stamps = env.company->scalar(QString("SELECT string_agg(md5(t::text), ',' ORDER BY RecID) FROM ") +
                                                   c.table + " t");
        const TRefused r = c.save();
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(rows(c.table), before);
        EXPECT_EQ(env.company->scalar(QString("SELECT string_agg(md5(t::text), ',' ORDER BY RecID) FROM ") + c.table +
                                      " t"),
                  stamps)
            << "no row changed";
        EXPECT_EQ(env.dialogs.shown.size(), 0) << "a refusal is the screen's to show";
    }
    // What is no duplicate still saves.
    EXPECT_TRUE(cashier(1, "E7", "ID-7").saved);
    EXPECT_TRUE(employee(2, "101", "ID-101", recID("101")).saved);
    EXPECT_TRUE(till("T02").saved);
}

// Two workstations save one key at once: the other workstation has checked
// the key and written its row in its open save; this save's check waits for
// that save to end, then sees what it stored.
TEST_F(DuplicateSaves, OfTwoSavesOfOneKeyAtOnceOneIsRefused)
{
    // Each kind of key is tried twice. If the other save commits, its row is seen and this one is
    // refused; if it gives up, the key is free and this save stores it.
    const struct {
        const char* what;
        const char* table;
        const char* otherRow;   // what the other workstation writes
        std::function<TRefused()> save;
        const char* refusal;
        bool otherCommits;
    } cases[] = {
        {"a cashier number, the other save commits", "POSCashiers",
         "INSERT INTO POSCashiers (CO, Branch, EmplNo, Name) VALUES ('01', '01', 'E8', 'OTHER')",
         [] { return cashier(1, "e8", ""); }, "Duplicate Cashier Number Entered", true},
        {"a cashier number, the other save gives up", "POSCashiers",
         "INSERT INTO POSCashiers (CO, Branch, EmplNo, Name) VALUES ('01', '01', 'E8', 'OTHER')",
         [] { return cashier(1, "e8", ""); }, "", false},
        {"a till number, the other save commits", "POSTillMaster",
         "INSERT INTO POSTillMaster (CO, Branch, TillNo, Name) VALUES ('01', '01', 'T08', 'OTHER')",
         [] { return till("t08"); }, "Duplicate Till Number Entered", true},
        {"a till number, the other save gives up", "POSTillMaster",
         "INSERT INTO POSTillMaster (CO, Branch, TillNo, Name) VALUES ('01', '01', 'T08', 'OTHER')",
         [] { return till("t08"); }, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes out what the case before stored, or the same key would be refused for the wrong
        // reason. The names are compared in capitals since this save writes them from the key as
        // typed, NEW e8 or TILL t08.
        env.company->exec(QString("DELETE FROM ") + c.table + " WHERE upper(Name) IN ('OTHER', 'NEW E8', 'TILL T08')");
        const int before = rows(c.table);
        TDBConnection other("other");
        other.ConnectString = env.qData.Corvane.ConnectString;
        other.Connect();
        // Held by pointer so that the lambda below can end it: reset() without a Commit before it
        // gives the save up.
        auto first = std::make_unique<TUnitOfWork>(other);
        // WHERE false finds no row, so the check passes; it is run for the table as a save does
        // it, ahead of writing the row.
        ASSERT_FALSE(sld_CheckDuplicates(*first, QString("SELECT 1 FROM ") + c.table + " WHERE false", c.table));
        first->Exec(c.otherRow);
        // c.save() holds this thread until the other save ends, so the ending is handed beforehand
        // to a helper, which is told the other session's backend process.
        testdb::TActWhenBlocked end(env.company->conninfo(), other.BackendPid(), [&] {
            if (c.otherCommits)
                first->Commit();
            first.reset();
        });
        const TRefused r = c.save();
        // Joined before the rows are read, as the other save must have ended by then.
        EXPECT_TRUE(end.join()) << "the save's check did not wait for the other save";
        EXPECT_EQ(r.saved, !c.otherCommits);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(rows(c.table), before + 1) << "one of the two saves stored the key";
        // The count above is the same in both outcomes; this one tells whose row it is.
        EXPECT_EQ(env.company->count(QString("SELECT count(*) FROM ") + c.table + " WHERE upper(Name) = 'OTHER'"),
                  c.otherCommits ? 1 : 0);
    }
}

} // namespace
