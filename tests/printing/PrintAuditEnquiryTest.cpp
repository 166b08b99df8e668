// The print-audit enquiry on a branch with more audit rows than the list
// shows at once: the 2000 newest under "*ALL*", every row of one type, the
// type drop-down over every company and branch, the user, module and date
// searches, Esc and a failed read.
#include "SysGrid.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/ListSearchPanel.h"
#include "forms/QOR034.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace qor;

namespace {

class PrintAuditEnquiry : public ::testing::Test {
protected:
    // Declared before the session, so it is built first and destroyed last.
    TestEnv env;
    TestSession session;   // company 01, branch 01

    void SetUp() override
    {
        // These descriptions make up the second half of the drop-down items, as in "POSASL -
        // Account Sale".
        env.company->exec("INSERT INTO SYSTxTp (TxTp, TxTpDesc) VALUES ('POSCSH', 'Cash Sale'),"
                          " ('POSASL', 'Account Sale'), ('DEBPMT', 'Debtor Payment')");
        // The oldest rows: five account sales of this branch.
        env.company->exec(
            "INSERT INTO SYSPrintAudit (CO, Branch, TxTp, DocNo, ModCode, Comment, DTODate, DTOTime, DTOUser,"
            " DTOMacID) VALUES"
            " ('01', '01', 'POSASL', 'A1', 'POS', 'Re-Print', '2026/02/03', '08:00:00', 'ABEL', 'PC1'),"
            " ('01', '01', 'POSASL', 'A2', 'TIL', 'Print', '2026/02/17', '08:00:00', 'ABBY', 'PC1'),"
            " ('01', '01', 'POSASL', 'A3', 'POS', 'Print', '2026/03/01', '08:00:00', 'ZOE', 'PC2'),"
            " ('01', '01', 'POSASL', 'A4', 'TIL', 'Print', '2026/03/02', '08:00:00', 'BABS', 'PC2'),"
            " ('01', '01', 'POSASL', 'A5', 'POS', 'O''Brien', '2026/03/03', '08:00:00', 'ABEL', 'PC2')");
        // Then 2100 cash sales, the newest last.
        env.company->exec("INSERT INTO SYSPrintAudit (CO, Branch, TxTp, DocNo, ModCode, DTODate, DTOUser)"
                          " SELECT '01', '01', 'POSCSH', 'C' || n, 'POS', '2026/03/14', 'CLERK'"
                          " FROM generate_series(1, 2100) n");
        // Other branches and companies.
        env.company->exec("INSERT INTO SYSPrintAudit (CO, Branch, TxTp, DocNo, DTOUser) VALUES"
                          " ('01', '02', 'DEBPMT', 'P1', 'ABEL'), ('02', '01', 'POSASL', 'X1', 'ABEL')");
    }

    // The starting type is set between construction and show, so it is in place when the form
    // loads its list. The events are then processed before a test looks at the grid. The caller
    // owns the form.
    std::unique_ptr<TfrmQOR034> open(const QString& startTxTp = QString())
    {
        auto f = std::make_unique<TfrmQOR034>();
        f->xStartTxTp = startTxTp;
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    // Goes through the displayed rows and maps each one to its source row, because SourceText
    // counts in source rows. The result is therefore in the order the user sees.
    static QStringList docs(const TfrmQOR034& f)
    {
        QStringList out;
        TSysGridModel* m = f.grdAudit->Model();
        for (int i = 0; i < m->rowCount(); ++i)
            out << f.grdAudit->SourceText(m->SourceRow(i), "DOCNO");
        return out;
    }
    static void choose(TfrmQOR034& f, const QString& startOfItem)
    {
        for (int i = 0; i < f.cbxTxTp->count(); ++i)
            if (f.cbxTxTp->itemText(i).startsWith(startOfItem)) {
                f.cbxTxTp->setCurrentIndex(i);
                // Setting the index from code does not emit activated, which Qt keeps for a choice
                // made by the user, so the signal is sent by hand.
                emit f.cbxTxTp->activated(i);
                return;
            }
        // Reached only if no item begins with the text. It marks the test as failed but lets it
        // run on.
        ADD_FAILURE() << "no item " << startOfItem.toStdString();
    }
    // Works as a user would: opens the panel for the labelled column, types into its edit and
    // confirms with Return.
    static void search(TfrmQOR034& f, const QString& label, const QString& typed)
    {
        f.OpenSearch(label);
        QTest::keyClicks(f.pnlSearch->edtSearch, typed);
        QTest::keyClick(f.pnlSearch->edtSearch, Qt::Key_Return);
    }
};

} // namespace

TEST_F(PrintAuditEnquiry, AllShowsTheNewest2000AndOneTypeAllItsRows)
{
    auto f = open();
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
    const QStringList items = [&] {
        QStringList l;
        for (int i = 0; i < f->cbxTxTp->count(); ++i)
            l << f->cbxTxTp->itemText(i);
        return l;
    }();
    EXPECT_EQ(items, QStringList({"*ALL* - All Print Audits ", "DEBPMT - Debtor Payment", "POSASL - Account Sale",
                                  "POSCSH - Cash Sale"}))
        << "every type printed anywhere";
    EXPECT_EQ(f->sFilter, "*ALL*");
    const QStringList all = docs(*f);
    // An ASSERT, because first() and last() below need a list that is not empty. The last number
    // follows from the limit: 2100 - 2000 + 1 = 101.
    ASSERT_EQ(all.size(), 2000);
    EXPECT_EQ(all.first(), "C2100") << "newest first";
    EXPECT_EQ(all.last(), "C101");

    // None of these five rows is among the 2000 shown before, so the choice has to read the table
    // again and cannot just filter the loaded rows.
    choose(*f, "POSASL");
    EXPECT_EQ(f->sFilter, "POSASL");
    EXPECT_EQ(docs(*f), QStringList({"A5", "A4", "A3", "A2", "A1"})) << "every row of the type, however old";
    EXPECT_EQ(f->grdAudit->SourceText(0, "TXTPDESC"), "Account Sale");

    choose(*f, "DEBPMT");
    EXPECT_TRUE(docs(*f).isEmpty()) << "printed only in another branch";

    // A second form opened with a starting type must show the same five rows without a choice in
    // the drop-down.
    auto g = open("POSASL");
    EXPECT_EQ(g->cbxTxTp->currentText(), "POSASL - Account Sale");
    EXPECT_EQ(docs(*g).size(), 5);
}

TEST_F(PrintAuditEnquiry, SearchesKeepTheTypeFilter)
{
    auto f = open("POSASL");
    // The cases run on one form, and each search replaces the one before: "til" finds A4, which
    // "ab" had left out. The text is matched from the beginning and in either case. The "o'" case
    // finds nobody, but its quote must not break the statement, which the error count after the
    // loop confirms.
    const struct {
        const char* label;
        const char* typed;
        QStringList found;
    } cases[] = {
        {"User Code", "ab", {"A5", "A2", "A1"}},   // not BABS
        {"Module", "til", {"A4", "A2"}},
        {"Date", "2026/03", {"A5", "A4", "A3"}},
        {"User Code", "o'", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.typed);
        search(*f, c.label, c.typed);
        EXPECT_FALSE(f->pnlSearch->isVisible());
        EXPECT_EQ(docs(*f), c.found);
    }
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);

    // Under "*ALL*" the search runs over every type, still this branch only.
    choose(*f, "*ALL*");
    // P1 in branch 02 and X1 in company 02 were also printed by ABEL and must stay out of the
    // result.
    search(*f, "User Code", "ab");
    EXPECT_EQ(docs(*f), QStringList({"A5", "A2", "A1"}));
}

TEST_F(PrintAuditEnquiry, EscClosesThePanelFirstAndExportAsks)
{
    auto f = open("POSASL");
    f->OpenSearch("Module");
    ASSERT_TRUE(f->pnlSearch->isVisible());
    QTest::keyClick(f->pnlSearch->edtSearch, Qt::Key_Escape);
    EXPECT_FALSE(f->pnlSearch->isVisible());
    EXPECT_TRUE(f->isVisible());
    // The same key now goes to the grid, with the panel already closed, and closes the form
    // itself.
    QTest::keyClick(f->grdAudit->View(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());

    // Prepares the answer before the question is asked. After "NO" the question must remain the
    // only dialog.
    env.dialogs.answers = {"NO"};
    f->ExportGrid();
    ASSERT_EQ(env.dialogs.shown.size(), 1);
    EXPECT_EQ(env.dialogs.last().Kind, "YESNO");
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rExport Grid To Excel?");
}

// Typing in the list moves to the first row whose focused column begins
// with what was typed, whatever its case.
TEST_F(PrintAuditEnquiry, TypingInTheListFindsTheRow)
{
    auto f = open("POSASL");
    f->show();
    QTableView* view = f->grdAudit->View();
    view->setFocus();
    // Typing searches the focused column, so the cursor is put on DOCNO. It starts in the top row,
    // A5, and A3 is two rows further down.
    view->setCurrentIndex(f->grdAudit->Model()->index(0, f->grdAudit->ColumnIndex("DOCNO")));
    QTest::keyClicks(view, "a3");
    EXPECT_EQ(f->grdAudit->FieldText("DOCNO"), "A3");
}

TEST_F(PrintAuditEnquiry, AFailedListReadIsShownAndLeavesTheGridEmpty)
{
    // With the column renamed the list's statement really fails in the database, so the true error
    // path is tested.
    env.company->exec("ALTER TABLE SYSPrintAudit RENAME COLUMN Branch TO BranchGone");
    auto f = open();
    EXPECT_EQ(f->cbxTxTp->count(), 4) << "the drop-down reads no branch";
    // The failed read leaves an empty grid on an open form, and the count below allows one
    // message, not one for each step.
    EXPECT_EQ(f->RowCount(), 0);
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("SQL Error on Table: SYSPrintAudit :-\r"));
}
