// Opening a till for a cashier: the till, its audit rows and the number
// drawn, the refusals, a failed batch, and two workstations opening one till
// at once.
#include "LockWait.h"
#include "SysGrid.h"
#include "SysSQLBuild.h"
#include "SysTillOpen.h"
#include "TillMasterTestSupport.h"
#include "forms/POS110.h"
#include "forms/POS110A.h"
#include "SysFormWidgets.h"

#include <QComboBox>
#include <QLineEdit>

#include <pqxx/pqxx>

using namespace qor;
using tilltest::keepShot;

namespace {

// Opens tills through the TfrmPOS110A screen on a test database, then compares the till's row, its
// audit rows, the POSCUP sequence and the messages with what the attempt should leave. A test
// writes its till first, shows the screen on that till's RecID, picks a cashier and calls
// OpenTill. The status text and the recorded dialogs are shared state that outlives a single
// attempt, so a test that repeats attempts has to clear them. The last test covers the till list
// and the audit grid instead.
class OpenTills : public tilltest::TillBranch {
protected:
    void SetUp() override
    {
        TillBranch::SetUp();
        // Three cashiers are active and E3 is held, so the screen's list should count 3. E4's name
        // has 38 characters, which makes its list item too long for the columns it is written to.
        env.company->exec("INSERT INTO POSCashiers (CO, Branch, EmplNo, Name, Status, DefUserGroup) VALUES "
                          " ('01', '01', 'E1', 'CASH ONE', 'A', 'CSH'), ('01', '01', 'E2', 'ANNA', 'A', 'CSH'),"
                          " ('01', '01', 'E3', 'HELD', 'H', 'CSH'),"
                          " ('01', '01', 'E4', 'A CASHIER WITH A VERY LONG NAME INDEED', 'A', 'CSH')");
    }
    // With the defaults this is a closed till without a cash-up number, lock or admin flag, so it
    // can be opened. OLDKEY and the float of 500 are there to show that opening clears the key and
    // keeps the float. The result is the RecID the screen needs.
    int till01(const QString& status = "C", int cashup = 0, const QString& lock = "N", const QString& admin = "N")
    {
        tillprog::TTillSetup t;
        t.tillNo = "01";
        t.name = "TILL ONE";
        t.defaultName = "TILL ONE";
        t.status = status;
        t.cashupNo = cashup;
        t.openFloat = 500;
        t.sysLock = lock;
        t.adminTill = admin;
        t.unlockKey = "OLDKEY";
        return tills.till(t);
    }
    std::unique_ptr<TfrmPOS110A> screen(int recID)
    {
        auto f = std::make_unique<TfrmPOS110A>();
        f->xRecID = recID;
        f->show();
        return f;
    }
    // Casts whole rows to text, so a before and after comparison notices a change in any column,
    // not just the ones a test names.
    QString master() { return env.company->scalar("SELECT string_agg(t::text, ';' ORDER BY RecID) FROM POSTillMaster t"); }
    // The sequence row holds the last number drawn: at 1000 the next opening gets 1001. Without a
    // row the result is empty, which the missing sequence case relies on.
    QString nextNumber() { return env.company->scalar("SELECT Number FROM SYSNumbers WHERE TxTp = 'POSCUP'"); }
};

TEST_F(OpenTills, OpeningGivesTheTillTheNextCashupNumberAndTheCashier)
{
    auto f = screen(till01());
    EXPECT_EQ(f->edTillNo->text(), "01");
    EXPECT_EQ(f->edStatus->text(), "Closed");
    EXPECT_EQ(f->edDate->text(), "2024/05/17");
    EXPECT_EQ(f->cbCashier->count(), 3) << "active cashiers only";
    f->cbCashier->setCurrentIndex(f->cbCashier->findText("CASH ONE - E1"));
    ASSERT_TRUE(f->OpenTill());
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "Till : 01 Opened\r\rCashup No.: 1001");
    // concat_ws skips nulls, and the brackets joined to a null key would be null as well. Seeing
    // [] therefore proves that the key was set to an empty string.
    EXPECT_EQ(env.company->scalar("SELECT concat_ws('|', CashupNo, Name, CashierID, Status, '[' || UnlockKey || ']', "
                                  "OpenFloat) FROM POSTillMaster"),
              "1001|CASH ONE - E1|E1|O|[]|500");
    EXPECT_EQ(audit("01"), (QStringList{"O|Opening Till & CashUpNo : 1001||SUPER", "N|Cashier : E1 - CASH ONE - E1||SUPER"}));
    EXPECT_EQ(env.company->scalar("SELECT DISTINCT DTODate || ' ' || DTOMacID FROM POSTillAudit"), "2024/05/17 BACKOFFICE-1");
}

// The item is 43 characters long. Name keeps its first 30, while the audit text keeps 50 in all:
// 15 for "Cashier : E4 - " and 35 of the item.
TEST_F(OpenTills, LongCashierItemsAreCutToTheirColumns)
{
    auto f = screen(till01());
    f->cbCashier->setCurrentIndex(f->cbCashier->findText("A CASHIER WITH A VERY LONG NAME INDEED - E4"));
    ASSERT_TRUE(f->OpenTill());
    EXPECT_EQ(tillValue("01", "Name"), "A CASHIER WITH A VERY LONG NAM");
    EXPECT_EQ(audit("01").value(1), "N|Cashier : E4 - A CASHIER WITH A VERY LONG NAME IND||SUPER");
}

TEST_F(OpenTills, RefusalsLeaveNoRowChanged)
{
    // Status B appears twice: with cash-up number 7 it is refused, with 0 it opens, so there the
    // number decides and not the status.
    const struct {
        const char* what;
        const char* status;
        int cashup;
        const char* lock;
        bool sequence;
        const char* refusal;   // on the status bar; "" opened
        const char* error;     // on the error screen
    } cases[] = {
        {"an open till", "O", 0, "N", true, "Till Already Opened", ""},
        {"a till that still has its cash-up number", "B", 7, "N", true,
         "Cashup Number Already Assigned to this Till", ""},
        {"a force-locked till", "X", 0, "Y", true, "System Lock Till : Cannot Open", ""},
        {"no cash-up sequence", "C", 0, "N", false, "", "[POSCUP] Cashup Number Sequence Record Missing"},
        {"a balanced till whose number was reset opens", "B", 0, "N", true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty tables. The sequence goes too, because one case needs it to
        // be missing.
        env.company->exec("DELETE FROM POSTillMaster; DELETE FROM POSTillAudit; DELETE FROM SYSNumbers;");
        if (c.sequence)
            env.company->exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number) VALUES "
                              "('01', '01', 'POS', 'POSCUP', 'NUMBER', 1000)");
        auto f = screen(till01(c.status, c.cashup, c.lock));
        const QString before = master();
        // Cleared after the screen is shown and just before the attempt, so that text left by an
        // earlier case cannot pass for this one's refusal.
        xStatusText[1].clear();
        env.dialogs.shown.clear();
        // A cashier has to be selected, or the attempt would end at "Select a Cashier" and never
        // reach the refusal under test.
        f->cbCashier->setCurrentIndex(0);
        const bool opened = f->OpenTill();
        if (QString(c.refusal).isEmpty() && QString(c.error).isEmpty()) {
            EXPECT_TRUE(opened);
            EXPECT_EQ(tillValue("01", "Status"), "O");
            continue;
        }
        EXPECT_FALSE(opened);
        EXPECT_EQ(xStatusText[1], c.refusal);
        if (QString(c.error).isEmpty())
            EXPECT_EQ(env.dialogs.shown.size(), 0);
        else
            EXPECT_EQ(env.dialogs.last().Fields.values().join('|').contains(c.error), true);
        EXPECT_EQ(master(), before);
        EXPECT_EQ(audit("01").size(), 0);
        EXPECT_EQ(nextNumber(), c.sequence ? "1000" : "") << "refused before a number is drawn";
    }
}

TEST_F(OpenTills, AFailedBatchLeavesTheTillAsItWasAndTheNumberUsed)
{
    const int recID = till01();
    // The check rejects only the cashier's audit row. The O audit row and the till's update have
    // to disappear with it, which shows that the batch is one transaction.
    env.company->exec("ALTER TABLE POSTillAudit ADD CONSTRAINT no_names CHECK (FunctionCode <> 'N')");
    auto f = screen(recID);
    const QString before = master();
    f->cbCashier->setCurrentIndex(0);
    EXPECT_FALSE(f->OpenTill());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(env.dialogs.last().Fields.values().join('|').contains("SQL Error"));
    EXPECT_EQ(master(), before);
    EXPECT_EQ(audit("01").size(), 0);
    // The number is drawn outside the batch's transaction, so the rollback does not reach it and
    // the sequence stays at 1001.
    EXPECT_EQ(nextNumber(), "1001") << "the drawn number is not given back";
    EXPECT_EQ(f->sCashUpNo, "1001");
}

TEST_F(OpenTills, TwoWorkstationsOpeningOneTillGiveItOneNumber)
{
    const int recID = till01();
    TTillRow row;
    row.Set("RecID", QString::number(recID));
    row.Set("TillNo", "01");
    // The other workstation draws 1001 and holds its opening's transaction.
    pqxx::connection other(env.company->conninfo().toStdString());
    // The statements below run in this transaction and are not committed yet. Their changes are
    // invisible to the screen, but the till's row stays locked.
    pqxx::work tx(other);
    for (const QString& s : to_OpenStatements(row, "1001", "ANNA - E2", TTillStamp{"2024/05/17", "08:00:00", "B", "PC2"}))
        tx.exec(s.toStdString());
    // Moves the sequence on the fixture's own connection, outside the open transaction, so the
    // screen can draw 1002 without waiting there and meets the lock at the till's row.
    env.company->exec("UPDATE SYSNumbers SET Number = 1001 WHERE TxTp = 'POSCUP'");
    auto f = screen(recID);
    f->cbCashier->setCurrentIndex(f->cbCashier->findText("CASH ONE - E1"));
    // This one reads the till closed, draws 1002 and waits for the till's
    // row; the other commits only then.
    testdb::TActWhenBlocked commit(env.company->conninfo(), other.backendpid(), [&] { tx.commit(); });
    const bool opened = f->OpenTill();
    EXPECT_TRUE(commit.join()) << "the opening did not wait for the other's row";
    EXPECT_FALSE(opened);
    // The till was still closed when the screen read it, so this refusal can only come from a
    // second look at the till after the wait.
    EXPECT_EQ(xStatusText[1], "Till Already Opened");
    EXPECT_EQ(env.company->scalar("SELECT CashupNo || '|' || Name || '|' || CashierID FROM POSTillMaster"),
              "1001|ANNA - E2|E2");
    EXPECT_EQ(audit("01"), (QStringList{"O|Opening Till & CashUpNo : 1001||B", "N|Cashier : E2 - ANNA - E2||B"}));
    EXPECT_EQ(f->sCashUpNo, "1002") << "the loser's number stays used";
}

TEST_F(OpenTills, TheListLeavesAdminTillsOutAndTheAuditShowsTheLast50)
{
    till01();
    tillprog::TTillSetup t;
    t.tillNo = "02";
    t.name = "BACK OFFICE";
    t.status = "O";
    t.adminTill = "Y";
    tills.till(t);
    t.tillNo = "03";
    t.status = "W";
    t.adminTill = "N";
    tills.till(t);
    TfrmPOS110 list;
    // The list lives on the stack, so Qt must not delete it when it closes.
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    list.show();
    QStringList rows;
    for (int r = 0; r < list.grdTills->RecordCount(); ++r)
        rows << list.grdTills->SourceText(r, "TillNo") + ":" + list.grdTills->SourceText(r, "Status");
    EXPECT_EQ(rows, (QStringList{"01:Closed", "03:Counting"}));
    keepShot(&list, "POS110");

    // Writes events 0 to 59 in rising time order, ten to a day from 2024/05/10. Event 59 falls on
    // 2024/05/15 at 10:00:09 and, being odd, has code C. The newest 50 are events 10 to 59.
    for (int i = 0; i < 60; ++i)
        env.company->exec(QString("INSERT INTO POSTillAudit (CO, Branch, TillNo, FunctionCode, Details, DTODate, "
                                  "DTOTime, DTOUser) VALUES ('01', '01', '01', '%1', 'event %2', '2024/05/%3', "
                                  "'10:00:%4', 'SUP')")
                              .arg(i % 2 ? "C" : "P")
                              .arg(i)
                              .arg(10 + i / 10)
                              .arg(i % 10, 2, 10, QChar('0')));
    // Puts the grid on till 01, because FieldText below reads the RecID of the current row.
    ASSERT_TRUE(til_SeekRow(list.grdTills, "TillNo", "01"));
    auto f = screen(list.grdTills->FieldText("RecID").toInt());
    EXPECT_EQ(f->grdAudit->RecordCount(), 50);
    EXPECT_EQ(f->grdAudit->SourceText(0, "Details"), "event 59");
    EXPECT_EQ(f->grdAudit->SourceText(0, "FunctionCode"), "Closed");
    EXPECT_EQ(f->grdAudit->SourceText(1, "FunctionCode"), "Re-Print Key");
    f->cbCashier->setCurrentIndex(f->cbCashier->findText("ANNA - E2"));
    keepShot(f.get(), "POS110A");
    f->cbCashier->setCurrentIndex(-1);
    EXPECT_FALSE(f->OpenTill());
    EXPECT_EQ(xStatusText[1], "Select a Cashier");
}

} // namespace
