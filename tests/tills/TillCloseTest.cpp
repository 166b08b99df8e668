// Closing tills: the close of day over a branch's tills and the balance-up
// board's close of one till, against the company database.
#include "DataUQOR.h"
#include "TestSession.h"
#include "SysFuncGlobal.h"
#include "SysTillClose.h"
#include "TestEnv.h"
#include "TillPrograms.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Serves both as the pinned business date and as the day of the seeded documents, so stamps made
// by TTillStamp::Now() carry a date the tests know.
constexpr const char* kToday = "2024/05/17";

// Seeds tills in the states that matter to a close, runs the close statements against the company
// database and compares master, history and audit rows. The statements are first built as text and
// then executed by run(), so one test can execute the same close twice. GoogleTest builds a new
// fixture, and with it a new env, for every test.
class TillClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.common->pinBusinessDate(kToday);
        testSetSession({.co = "01", .branch = "01", .user = "SUPER", .computer = "COF-PC"});
    }
    // User and computer name are globals that outlive the fixture, so they are emptied for the
    // tests that follow.
    void TearDown() override
    {
        xUserCode.clear();
        xComputerName.clear();
    }
    // Four tills of the kinds that close differently, and one already closed.
    void seedTills()
    {
        tillprog::TillPrograms tp(*env.company);
        // T01 is the till with figures. Its cash ends at 1000.5 - 20.25 - 100 = 880.25, and its
        // closing float of 450 differs from the opening 500, so a mix-up of the two would show.
        tp.till({"T01", "JANE - E1", "TILL ONE", "B", 12, 500, "N", "N", "KEY1", ""});
        tp.sale("T01", kToday, "D1", {.cash = 1000.5, .creditCards = 250});
        tp.refund("T01", kToday, "D2", {.cash = 20.25});
        tp.tillPayout("T01", kToday, "11:00:00", "POSDBP", "CASHOUT", 100);
        tp.closeFloat("T01", 450);
        // Sets values that the sale, refund and payout above do not supply, so that copying them
        // to the history and clearing or keeping them on the master can be checked.
        env.company->exec("UPDATE POSTillMaster SET Pickups = '600', UnderOver = '-2.5', VoidCount = '3', "
                          "CashCount = '280', ExpressCallTime = '3600', TenderCode1 = 'GC' WHERE TillNo = 'T01'");
        tp.till({"T02", "ADMIN", "ADMIN TILL", "O", 13, 200, "Y", "N", "KEY2", ""});
        tp.closeFloat("T02", 300);
        tp.till({"T03", "LOCKED", "LOCKED TILL", "X", 0, 100, "N", "Y", "KEY3", ""});
        tp.closeFloat("T03", 80);
        // The default name is two blanks and not an empty string, so the close has to trim it
        // before deciding whether there is a name to go back to.
        tp.till({"T04", "BOB - E4", "  ", "B", 14, 50, "N", "N", "", ""});
        tp.closeFloat("T04", 75);
        tp.till({"T05", "IDLE", "IDLE TILL", "C", 0, 60, "N", "N", "", ""});
        tp.closeFloat("T05", 60);
    }
    QString master(const QString& till, const QString& column)
    {
        return env.company->scalar("SELECT " + column + " FROM POSTillMaster WHERE TillNo = '" + till + "'");
    }
    QString history(const QString& till, const QString& column)
    {
        return env.company->scalar("SELECT " + column + " FROM POSTillHistory WHERE TillNo = '" + till + "'");
    }
    // Replaces whatever the shared statement list held and executes the new ones together. If one
    // of them fails, none takes effect, which the test of the repeated close relies on.
    bool run(const QStringList& statements)
    {
        sg_ClearSQL();
        for (const QString& s : statements)
            sg_AddSQL(s, "");
        return qData->qor_ExecSQL(1);
    }

    TestEnv env;
};

TEST_F(TillClose, CloseOfDayLeavesEachKindOfTillAsItsRuleSays)
{
    seedTills();
    const TTillStamp stamp{kToday, "18:00:00", "SUPER", "COF-PC"};
    // The cash-up date is the day before the stamp's date, so the checks can tell them apart: the
    // history is filed under 05/16 and the audit row is dated 05/17.
    ASSERT_TRUE(run(tcl_CloseBranchTills("01", "2024/05/16", stamp)));

    const struct {
        const char* till;
        const char* status;
        const char* openFloat;
        const char* name;
    } tills[] = {
        {"T01", "C", "450", "TILL ONE"},  // closing float opens the next shift
        {"T02", "O", "0", "ADMIN TILL"},  // an admin till stays open, without float
        {"T03", "X", "0", "LOCKED TILL"}, // a force-locked till stays locked
        {"T04", "C", "75", "BOB - E4"},   // a blank default name keeps the name
        {"T05", "C", "60", "IDLE"},       // already closed: master row untouched
    };
    for (const auto& t : tills) {
        SCOPED_TRACE(t.till);
        EXPECT_EQ(master(t.till, "Status"), t.status);
        EXPECT_EQ(master(t.till, "OpenFloat"), t.openFloat);
        EXPECT_EQ(master(t.till, "Name"), t.name);
        // T05 was closed before the run, so its master row is not rewritten and need not carry the
        // new user stamp. It still gets its history and audit rows below.
        if (QString(t.till) != "T05") {
            EXPECT_EQ(master(t.till, "CashupNo"), "0");
            EXPECT_EQ(master(t.till, "CloseFloat"), "0");
            EXPECT_EQ(master(t.till, "UnlockKey"), "");
            EXPECT_EQ(master(t.till, "DTOUser"), "SUPER");
        }
        // Every till gets its history row and its audit row.
        EXPECT_EQ(env.company->count("SELECT count(*) FROM POSTillHistory WHERE TillNo = '" + QString(t.till) +
                                     "' AND CashUpDate = '2024/05/16' AND Branch = '01' AND CO = '01'"),
                  1);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM POSTillAudit WHERE TillNo = '" + QString(t.till) +
                                     "' AND FunctionCode = 'C' AND Details = 'EOD Close Tills'"
                                     " AND DTODate = '2024/05/17' AND DTOMacID = 'COF-PC'"),
                  1);
    }

    // The closed till's running values are cleared, its settings kept.
    for (const char* column : {"Cash", "CreditCards", "Payouts", "Pickups", "UnderOver", "VoidCount", "CashCount"})
        EXPECT_EQ(master("T01", column), "0") << column;
    // A tender code is a setting of the till and survives the close, whereas the last document
    // number belongs to the finished shift.
    EXPECT_EQ(master("T01", "TenderCode1"), "GC");
    EXPECT_EQ(master("T01", "LastDocNo"), "");

    // The history holds the cash-up as the till row had it, over/under and
    // pickups included.
    const struct {
        const char* column;
        const char* value;
    } hist[] = {
        {"CashUpNo", "12"},      {"Name", "JANE - E1"}, {"OpenFloat", "500"},   {"CloseFloat", "450"},
        {"Cash", "880.25"},      {"CreditCards", "250"}, {"Payouts", "100"},    {"Pickups", "600"},
        {"OverUnder", "-2.5"},   {"VoidCount", "3"},    {"CashCount", "280"},   {"ExpressCallTime", "3600"},
        {"TenderCode1", "GC"},   {"LastDocNo", "D2"},   {"DefaultName", "TILL ONE"}, {"TillMessage", ""},
        {"DepositSlipNo", ""},   {"AdminTill", "N"},    {"DTOUser", "SUPER"},
    };
    // OpenFloat is still 500 here although the master already opens at 450: the history has to
    // hold the row as it was before the reset.
    for (const auto& h : hist)
        EXPECT_EQ(history("T01", h.column), h.value) << h.column;
    // The master's unlock key is blank after the close, so the audit row is where KEY1 is kept.
    EXPECT_EQ(env.company->scalar("SELECT UnlockKey FROM POSTillAudit WHERE TillNo = 'T01'"), "KEY1");
}

TEST_F(TillClose, BoardClosesOneTillWithItsOwnFiguresAndOnlyOnce)
{
    seedTills();
    TQuery q("qryTill", &qData->Corvane);
    q.SQL << "SELECT * FROM POSTillMaster WHERE TillNo = 'T01'";
    q.Open();
    // The row is read once, before the close. Both runs below therefore repeat the same cash-up
    // 12, although the master has been reset in between.
    const TTillRow row = TTillRow::FromQuery(q);
    // Pickups of 650.75 and an over/under of 3.25 are passed in. The till row holds 600 and -2.5,
    // so the history shows which of the two sources was used.
    const TTillCloseArgs args{"01", kToday, 650.75, 3.25};
    const QStringList statements = tcl_CloseStatements(row, args, TTillStamp::Now());
    // One statement each for the history row, the audit row and the reset of the master.
    ASSERT_EQ(statements.size(), 3);
    ASSERT_TRUE(run(statements));
    EXPECT_EQ(history("T01", "Pickups"), "650.75");
    EXPECT_EQ(history("T01", "OverUnder"), "3.25");
    EXPECT_EQ(history("T01", "CashUpDate"), kToday);
    EXPECT_EQ(history("T01", "DTODate"), kToday);

    // The same cash-up closed a second time is refused as a whole: no second
    // history row, no second audit row.
    EXPECT_FALSE(run(statements));
    // The refusal is also shown to the user, not just returned as false.
    EXPECT_FALSE(env.dialogs.shown.isEmpty());
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSTillHistory"), 1);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSTillAudit"), 1);
}

TEST(TillCloseStatements, HistoryNamesItsSeventyOneColumnsAndQuotesEveryValue)
{
    const TestSessionSwitch session({.co = "01"});
    // The row is filled by hand and most fields are left unset; the insert must name its full set
    // of columns all the same.
    TTillRow row;
    row.Set("TillNo", "T'1");
    row.Set("Name", "O'Neil");
    row.Set("DefaultName", "");
    row.Set("Status", "B");
    row.Set("RecID", "9");
    const QString sql = tcl_HistoryInsert(row, {"01", kToday, 0, 0}, {kToday, "10:00:00", "U", "PC"});
    // Cuts out the column list between the opening bracket and VALUES. The 3 is the length of " (
    // ", and splitting at ", " then counts the names.
    const int open = sql.indexOf(" ( "), mid = sql.indexOf(" ) VALUES ( ");
    EXPECT_EQ(sql.mid(open + 3, mid - open - 3).split(", ").size(), 71);
    // An apostrophe has to be doubled inside an SQL literal, or the text would end at T or O.
    EXPECT_TRUE(sql.contains("'T''1'"));
    EXPECT_TRUE(sql.contains("'O''Neil'"));
    const QString reset = tcl_MasterReset(row, tcl_NextState(row), {kToday, "10:00:00", "U", "PC"});
    EXPECT_TRUE(reset.contains("Name = 'O''Neil'"));   // blank default name: the name stays
    // The reset finds its row by RecID and not by till number.
    EXPECT_TRUE(reset.endsWith("WHERE RecID = '9'"));
}

TEST(TillValuesMarker, OnlyTheConfiguredCardNumberMatches)
{
    const struct {
        const char* marker;
        const char* card;
        bool matches;
    } cases[] = {
        {"", "", false},             // no marker set: nobody
        {"", "123456", false},
        {"  ", "  ", false},
        {"SUP-77", "SUP-77", true},
        {"SUP-77", "SUP-78", false},
        {"SUP-77", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + "/" + c.card);
        // The marker is a global that the comparison reads, so it is set anew for each case and
        // emptied after the loop.
        xTillValuesMarker = c.marker;
        EXPECT_EQ(tcl_ValuesMarkerMatches(c.card), c.matches);
    }
    xTillValuesMarker.clear();
}

TEST(TillValuesMarker, ComesFromTheSystemSectionOfTheSettingsFileAndIsEmptyWithoutIt)
{
    QTemporaryDir home, common;
    // The two variables decide where the settings are looked for, so their values are kept and put
    // back at the end of the test.
    const QByteArray oldHome = qgetenv("CORVANE_HOME"), oldCommon = qgetenv("CORVANE_COMMON_FILES");
    qputenv("CORVANE_HOME", home.path().toUtf8());
    qputenv("CORVANE_COMMON_FILES", common.path().toUtf8());
    // QFile::open() creates the file but not its folder, so the folder has to exist first.
    QDir().mkpath(common.path() + "/MSHelp16");
    auto load = [&](const QString& text) {
        QFile f(common.path() + "/MSHelp16/MSHelp16.cnf");
        // Truncating makes the second load start from an empty file, without the [system] section
        // of the first.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        // Closed before loading, so the buffered text is in the file when the settings are read.
        f.close();
        EXPECT_TRUE(sg_LoadWorkstationSettings());
    };
    load("[system]\ntillvaluesmarker=SUP-77\n[Till]\nCompany=01\n");
    EXPECT_EQ(xTillValuesMarker, "SUP-77");
    EXPECT_TRUE(tcl_ValuesMarkerMatches("SUP-77"));
    // The marker from the first load is still in the global here, so a settings file without the
    // key has to empty it and not merely skip it.
    load("[Till]\nCompany=01\n");
    EXPECT_EQ(xTillValuesMarker, "");
    EXPECT_FALSE(tcl_ValuesMarkerMatches(""));
    qputenv("CORVANE_HOME", oldHome);
    qputenv("CORVANE_COMMON_FILES", oldCommon);
}

} // namespace
