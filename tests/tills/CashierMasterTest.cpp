// The cashier master: the list's status filter, the editor's checks in
// each mode, deleting, a failed batch, and the cashier triggers when the
// list closes.
#include "SysCashiers.h"
#include "SysGrid.h"
#include "TillMasterTestSupport.h"
#include "forms/POS070.h"
#include "forms/POS070A.h"
#include "SysFormWidgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace qor;
using tilltest::keepShot;
using tilltest::setParam;

namespace {

// Four cashiers of branch 01 in the three statuses, and E9 of branch 02, who must stay out of the
// lists and of the duplicate checks. E3 has no user group, which an entry check would refuse and a
// delete has to let through.
class Cashiers : public tilltest::TillBranch {
protected:
    void SetUp() override
    {
        TillBranch::SetUp();
        env.company->exec("INSERT INTO POSCashiers (CO, Branch, EmplNo, Name, Status, DefUserGroup, IDNumber) VALUES "
                          " ('01', '01', 'E1', 'CASH ONE', 'A', 'CSH', 'ID-1'),"
                          " ('01', '01', 'E2', 'ANNA', 'H', 'CSH', ''),"
                          " ('01', '01', 'E3', 'RITA', 'R', '', ''),"
                          " ('01', '01', 'E4', 'BEN', 'A', 'SUP', ''),"
                          " ('01', '02', 'E9', 'ELSEWHERE', 'A', 'CSH', 'ID-2')");
    }
    int recID(const QString& emplNo)
    {
        return env.company->count("SELECT RecID FROM POSCashiers WHERE Branch = '01' AND EmplNo = '" + emplNo + "'");
    }
    // Function 1 adds, 2 updates and 3 deletes. Without a number the record ID is 0, as there is
    // no row to edit; otherwise the number is looked up in branch 01.
    std::unique_ptr<TfrmPOS070A> editor(int function, const QString& emplNo = QString())
    {
        auto f = std::make_unique<TfrmPOS070A>();
        f->xFunction = function;
        f->xRecID = emplNo.isEmpty() ? 0 : recID(emplNo);
        f->show();
        return f;
    }
    static void fill(TfrmPOS070A& f, const QString& emplNo, const QString& name, const QString& id,
                     const QString& status, const QString& group)
    {
        // In an update the number is locked, so the field is left as loaded.
        if (!f.edEmplNo->isReadOnly())
            f.edEmplNo->setText(emplNo);
        f.edName->setText(name);
        f.edIDNumber->setText(id);
        // The value is matched with the start of the item, "A" finding "A - Active". Index -1
        // leaves the combo with nothing chosen, which is how the cases omit a status or a group.
        f.cbStatus->setCurrentIndex(status.isEmpty() ? -1 : f.cbStatus->findText(status, Qt::MatchStartsWith));
        f.cbUserGroup->setCurrentIndex(group.isEmpty() ? -1 : f.cbUserGroup->findText(group, Qt::MatchStartsWith));
    }
    QString row(const QString& emplNo)
    {
        // An empty I.D. keeps its place between the bars and a NULL one would vanish, so
        // E8|EIGHT||H|SUP also tells that the I.D. was stored as an empty string.
        return env.company->scalar("SELECT concat_ws('|', EmplNo, Name, IDNumber, Status, DefUserGroup) FROM "
                                   "POSCashiers WHERE Branch = '01' AND EmplNo = '" + emplNo + "'");
    }
};

TEST_F(Cashiers, TheStatusFilterAndAllCashiers)
{
    TfrmPOS070 f;
    // The form lives on the stack, so it must not delete itself when closed.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    const struct {
        const char* item;
        const char* rows;
    } cases[] = {{"A - Active", "E4:Active,E1:Active"},
                 {"H - On Hold", "E2:Hold"},
                 {"R - Resigned", "E3:Resigned"},
                 {"L - ALL Cashiers", "E2:Hold,E4:Active,E1:Active,E3:Resigned"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        f.cbStatus->setCurrentIndex(f.cbStatus->findText(c.item));
        // Rows are compared in the list's order, which is by name: ANNA (E2), BEN (E4), CASH ONE
        // (E1), RITA (E3).
        QStringList rows;
        for (int r = 0; r < f.grdCashiers->RecordCount(); ++r)
            rows << f.grdCashiers->SourceText(r, "EmplNo") + ":" + f.grdCashiers->SourceText(r, "Status");
        EXPECT_EQ(rows.join(','), c.rows);
    }
    keepShot(&f, "POS070");
}

TEST_F(Cashiers, TheEditorsChecksInOrder)
{
    // The cases share one database and build on each other. E7 is refused several times before it
    // is saved, so a refusal that stored a row would turn the later save into a duplicate. E1
    // keeps ID-1 when it becomes resigned, so E4 is still refused that I.D. in the last case.
    const struct {
        const char* what;
        int function;
        const char* cashier;   // the row edited
        const char* emplNo;
        const char* name;
        const char* id;
        const char* status;
        const char* group;
        const char* refusal;   // "" saved
    } cases[] = {
        {"no number", 1, "", "", "X", "", "A", "CSH", "Enter the Cashier Number/Employee No."},
        {"no name", 1, "", "E7", "", "", "A", "CSH", "Enter the Cashiers Name"},
        {"no user group", 1, "", "E7", "X", "", "A", "", "Select the Default User Group"},
        {"no status", 1, "", "E7", "X", "", "", "CSH", "Select the Cashier Status"},
        {"a number the branch has", 1, "", "e1", "X", "", "A", "CSH", "Duplicate Cashier Number Entered"},
        {"an I.D. another cashier has", 1, "", "E7", "X", "id-1", "A", "CSH", "Duplicate Cashier ID Number Entered"},
        {"an I.D. of another branch", 1, "", "E7", "SEVEN", "ID-2", "A", "CSH", ""},
        {"empty I.D.s are not compared", 1, "", "E8", "EIGHT", "", "H", "SUP", ""},
        {"an update keeps its own I.D.", 2, "E1", "", "CASH ONE B", "ID-1", "R", "SUP", ""},
        {"an update to another's I.D.", 2, "E4", "", "BEN", "ID-1", "A", "SUP", "Duplicate Cashier ID Number Entered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = editor(c.function, c.cashier);
        fill(*f, c.emplNo, c.name, c.id, c.status, c.group);
        // A save that passes is expected to leave this text empty, so the refusal of the case
        // before has to go first.
        xStatusText[1].clear();
        f->Save();
        EXPECT_EQ(xStatusText[1], c.refusal);
        EXPECT_EQ(f->xReturn, QString(c.refusal).isEmpty() ? "OK" : "CANCEL");
    }
    EXPECT_EQ(row("E7"), "E7|SEVEN|ID-2|A|CSH");
    EXPECT_EQ(row("E8"), "E8|EIGHT||H|SUP");
    EXPECT_EQ(row("E1"), "E1|CASH ONE B|ID-1|R|SUP");
    EXPECT_EQ(row("E4"), "E4|BEN||A|SUP");
    // Five rows of the fixture plus E7 and E8; the refused cases added none.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSCashiers"), 7);
}

TEST_F(Cashiers, AnUpdateCannotChangeTheNumber)
{
    auto f = editor(2, "E2");
    EXPECT_EQ(f->edEmplNo->text(), "E2");
    EXPECT_TRUE(f->edEmplNo->isReadOnly());
    EXPECT_EQ(f->cbStatus->currentText(), "H - On Hold");
    EXPECT_EQ(f->cbUserGroup->currentText(), "CSH - Cashiers");
    keepShot(f.get(), "POS070A");
}

TEST_F(Cashiers, DeletingAsksIsRefusedOnAnOpenTillAndSkipsTheEntryChecks)
{
    tillprog::TTillSetup t;
    t.tillNo = "01";
    t.name = "BEN - E4";
    t.status = "O";
    t.cashupNo = 1001;
    tills.till(t);
    // There is no WHERE, so each till row gets E4 as its cashier.
    env.company->exec("UPDATE POSTillMaster SET CashierID = 'E4'");
    // Each case works on another cashier, so one delete does not affect the next. E4 is refused
    // before the question is asked, which is why no dialog is counted there; E1 is asked and the
    // answer is NO.
    const struct {
        const char* what;
        const char* cashier;
        const char* answer;
        const char* refusal;
        bool gone;
    } cases[] = {
        {"No keeps the cashier", "E1", "NO", "", false},
        {"a cashier on a till with a cash-up number", "E4", "YES", "Cashier is on Till 01 : Cannot Delete", false},
        {"a cashier without a user group", "E3", "YES", "", true},
        {"a cashier confirmed", "E2", "YES", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = editor(3, c.cashier);
        EXPECT_EQ(f->btnSave->text(), "DELETE [F10]");
        EXPECT_FALSE(f->pnlEntry->isEnabled());
        // Dialogs pile up over the cases; cleared here, the list holds what this save showed.
        env.dialogs.shown.clear();
        env.dialogs.answers = {c.answer};
        xStatusText[1].clear();
        f->Save();
        if (QString(c.refusal).isEmpty()) {
            ASSERT_EQ(env.dialogs.shown.size(), 1);
            EXPECT_EQ(env.dialogs.last().field("xTitle"), "DELETE");
        } else {
            EXPECT_EQ(xStatusText[1], c.refusal);
            EXPECT_EQ(env.dialogs.shown.size(), 0);
        }
        EXPECT_EQ(row(c.cashier).isEmpty(), c.gone);
        EXPECT_EQ(f->xReturn, c.gone ? "OK" : "CANCEL");
    }
}

TEST_F(Cashiers, AFailedBatchKeepsTheEditorOpenWithItsValues)
{
    // The name passes the editor's own checks, so the failure comes from the database during the
    // save.
    env.company->exec("ALTER TABLE POSCashiers ADD CONSTRAINT no_bad CHECK (Name <> 'BAD')");
    auto f = editor(1);
    fill(*f, "E7", "BAD", "", "A", "CSH");
    f->Save();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->xReturn, "CANCEL");
    EXPECT_EQ(f->edName->text(), "BAD");
    EXPECT_TRUE(row("E7").isEmpty());
    EXPECT_TRUE(env.dialogs.last().Fields.values().join('|').contains("SQL Error"));
}

TEST_F(Cashiers, ClosingTheListQueuesCashierTriggersWhenTheBranchUsesOfflineTills)
{
    env.company->exec("INSERT INTO POSTillMaster (CO, Branch, TillNo, OffLineTill) VALUES ('01', '01', '07', 'Y'), "
                      "('01', '01', '08', 'Y'), ('01', '01', '09', 'N')");
    // N runs first because nothing clears SVRTrig between the rounds, and the rows Y queues would
    // spoil its empty result. Till 09 is not an offline till and gets no row in either round.
    for (const char* param : {"N", "Y"}) {
        SCOPED_TRACE(param);
        setParam("BRANCH", 134, param);
        // Made with new and not touched after close(), since the form may delete itself then.
        auto* f = new TfrmPOS070;
        f->show();
        f->close();   // nothing changed
        EXPECT_EQ(env.company->scalar("SELECT string_agg(TillNo || ':' || SubAccount, ',' ORDER BY TillNo) FROM SVRTrig"),
                  QString(param) == "Y" ? "07:POSCAS,08:POSCAS" : "");
    }
}

} // namespace
