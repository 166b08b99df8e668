// The creditor and debtor selection dialogs, driven offscreen: the 500-row
// first list, the search panels and their keys, choosing and leaving.
#include "DebtorTestSupport.h"
#include "forms/ListSearchPanel.h"
#include "SysGrid.h"
#include "SysGridFind.h"
#include "forms/QOR001.h"
#include "forms/QOR002.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Drives the creditor and debtor selection dialogs with simulated keys and clicks on seeded
// CRDMaster and DEBMaster tables, then compares the accounts in their grids and the fields a
// caller reads afterwards. A start filter has to be set on the dialog before open(), which shows
// it and waits until its window is active, as keys and focus depend on that. Rows are read either
// from the source model or, once the find panel filters them, as the grid shows them.
class SelectionDialogs : public ::testing::Test {
protected:
    // The counts used below follow from these rows. D0001 to D0520 with ABC01 and ZED01 make 522
    // debtors, enough to pass the limit of 500, and ABC99 with status X must never appear. Of the
    // four creditors C003 has status X, which leaves three, one of them with a blank account.
    void SetUp() override
    {
        debtest::startSession(env);
        // 520 ordinary debtors, two with mixed-case names, one closed for good
        env.company->exec("INSERT INTO DEBMaster (CO, Branch, Account, Name, Status, DefBranch) "
                          "SELECT '01', '01', 'D' || lpad(n::text, 4, '0'), 'Debtor ' || lpad(n::text, 4, '0'), "
                          "'O', '01' FROM generate_series(1, 520) n");
        debtest::addDebtor(env, "ABC01", "Abc Trading", "O", "TradeName = 'Abc Trade', CRMAccNo = 'CRM9'");
        debtest::addDebtor(env, "ZED01", "Zed Abcon Works", "H", "LegalName = 'Zed Legal'");
        debtest::addDebtor(env, "ABC99", "Abc Gone", "X");
        env.company->exec("INSERT INTO CRDMaster (CO, Branch, Account, Name, Status, Trade) VALUES "
                          "('01', '01', 'C001', 'Abc Cement', 'O', 'Y'), ('01', '01', 'C002', 'Brick Yard', 'O', 'N'), "
                          "('01', '01', 'C003', 'Old Abc Timber', 'X', 'Y'), ('01', '01', '', 'Abc Blank', 'O', 'Y')");
    }
    template <class F>
    void open(F& f)
    {
        f.show();
        f.activateWindow();
        // A failure here ends only open(); the calling test carries on with a window that may not
        // be active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // Reads every loaded row in source order and ignores the grid's own filter. Use
    // shownAccounts() for what is left after typing in the find panel.
    static QStringList accounts(const TSysGrid* g)
    {
        QStringList out;
        for (int r = 0; r < g->Model()->SourceRowCount(); ++r)
            out << g->SourceText(r, "Account");
        return out;
    }
    TestEnv env;
};

TEST_F(SelectionDialogs, DebtorListSearchesAndShowAll)
{
    TfrmQOR002 f;
    open(f);
    EXPECT_EQ(f.RowCount(), 500) << "without a filter only the first 500";
    EXPECT_EQ(xStatusText[2], "Records Displayed : 500");
    EXPECT_FALSE(accounts(f.grdDebtors).contains("ABC99"));

    QTest::keyClick(&f, Qt::Key_F11);
    EXPECT_EQ(f.RowCount(), 522) << "every debtor but the status X one";
    EXPECT_FALSE(accounts(f.grdDebtors).contains("ABC99"));

    // F3: name, trade name or legal name starting with the text
    QTest::keyClick(&f, Qt::Key_F3);
    ASSERT_TRUE(f.pnlSearch->isVisible());
    EXPECT_EQ(f.pnlSearch->Label(), "Debtors Name");
    // The space typed at the end stays in the field but is not part of the search: the status line
    // below shows [ABC].
    QTest::keyClicks(f.pnlSearch->edtSearch, "abc ");
    EXPECT_EQ(f.pnlSearch->edtSearch->text(), "ABC ") << "typed text turns into capitals";
    QTest::keyClick(f.pnlSearch->edtSearch, Qt::Key_Return);
    EXPECT_FALSE(f.pnlSearch->isVisible());
    EXPECT_EQ(accounts(f.grdDebtors), QStringList({"ABC01"})) << "stored names are mixed case";
    EXPECT_EQ(xStatusText[2], "Debtors Name  [ABC]  - Records = 1");
    QTest::keyClick(&f, Qt::Key_F11);
    QTest::keyClick(&f, Qt::Key_F4);
    debtest::screenshot(&f, "QOR002");

    struct Case {
        Qt::Key key;
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {Qt::Key_F4, "abcon", {"ZED01"}},       // a word anywhere in the names
        {Qt::Key_F4, "ABC", {"ABC01", "ZED01"}},
        {Qt::Key_F2, "abc", {"ABC01"}},         // account starting with
        {Qt::Key_F5, "rm9", {"ABC01"}},         // CRM number containing
        {Qt::Key_F3, "zed l", {"ZED01"}},       // legal name
        {Qt::Key_F3, "o'neil", {}},             // a quote is only text
    };
    // Each search starts again from the whole table and not from the rows on show: 'abcon' leaves
    // ZED01 alone, and the next case still finds ABC01.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QTest::keyClick(&f, c.key);
        QTest::keyClicks(f.pnlSearch->edtSearch, c.text);
        QTest::mouseClick(f.pnlSearch->btnSearch, Qt::LeftButton);
        QStringList got = accounts(f.grdDebtors);
        // Sorted because these cases check which rows are found, not their order.
        got.sort();
        EXPECT_EQ(got, c.expected);
    }
    // Covers the quote in o'neil as well: it must give an empty list and not an SQL error screen.
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST_F(SelectionDialogs, DebtorEnterChoosesAndEscClosesThePanelFirst)
{
    TfrmQOR002 f;
    // The spaces and small letters are deliberate: the text is trimmed and compared without regard
    // to case. It matches from the start only, or 'Zed Abcon Works' would be listed too.
    f.xStartSearch = " abc ";
    open(f);
    EXPECT_EQ(accounts(f.grdDebtors), QStringList({"ABC01"})) << "start text on account or name";

    QTest::keyClick(&f, Qt::Key_F3);
    ASSERT_TRUE(f.pnlSearch->isVisible());
    QTest::keyClick(f.pnlSearch->edtSearch, Qt::Key_Escape);
    EXPECT_FALSE(f.pnlSearch->isVisible());
    EXPECT_TRUE(f.isVisible()) << "Esc hid the panel only";

    // No row is picked first, so the dialog itself must have made the only row current for Enter
    // to choose it.
    QTest::keyClick(f.grdDebtors->View(), Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.xAccount, "ABC01");
    EXPECT_EQ(f.xName, "Abc Trading");
    EXPECT_EQ(f.xDefBranch, "01");

    TfrmQOR002 g;
    open(g);
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(g.result(), QDialog::Rejected);
    EXPECT_EQ(g.xAccount, "");
}

TEST_F(SelectionDialogs, CreditorStartFilterThenRestoreGrid)
{
    TfrmQOR001 f;
    // 'Abc Cement' and 'Abc Blank' match. 'Old Abc Timber' contains the text too and is kept out
    // by its status alone.
    f.xStart = "ABC";
    open(f);
    QStringList got = accounts(f.grdCreditors);
    got.sort();
    EXPECT_EQ(got, QStringList({"", "C001"})) << "names containing ABC, not status X";
    EXPECT_EQ(f.xReturn, "START");
    EXPECT_EQ(f.xStart, "") << "the start filter is used once";

    // Ctrl+R drops the start filter and brings back C002, while C003 stays out.
    QTest::keyClick(&f, Qt::Key_R, Qt::ControlModifier);
    got = accounts(f.grdCreditors);
    got.sort();
    EXPECT_EQ(got, QStringList({"", "C001", "C002"}));

    // a row with a blank account is not a choice
    ASSERT_TRUE(f.grdCreditors->SetCurrentSourceRow(accounts(f.grdCreditors).indexOf("")));
    // Enter is ignored on this row, so the dialog stays open and xReturn still holds the START set
    // on opening.
    QTest::keyClick(f.grdCreditors->View(), Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.xReturn, "START");

    // F2 search, Enter runs it while the panel is shown, then Enter chooses
    QTest::keyClick(&f, Qt::Key_F2);
    // Typed in small letters, yet it finds C001 and C002; the blank account drops out because this
    // search is on the account.
    QTest::keyClicks(f.pnlSearch->edtSearch, "c00");
    QTest::keyClick(f.pnlSearch->edtSearch, Qt::Key_Return);
    EXPECT_FALSE(f.pnlSearch->isVisible());
    EXPECT_EQ(accounts(f.grdCreditors), QStringList({"C001", "C002"}));
    QTest::keyClick(f.grdCreditors->View(), Qt::Key_Return);
    EXPECT_EQ(f.xReturn, "OK");
    EXPECT_EQ(f.xAccount, "C001");
    EXPECT_GT(f.xRecID, 0);

    TfrmQOR001 trade;
    trade.xTrade = "N";
    open(trade);
    EXPECT_EQ(accounts(trade.grdCreditors), QStringList({"C002"}));
    QTest::keyClick(&trade, Qt::Key_Escape);
    EXPECT_EQ(trade.xReturn, "CANCEL");
}

// The rows the grid shows (its filters applied), in their order.
QStringList shownAccounts(const TSysGrid* g)
{
    QStringList out;
    // Goes through the rows on show and maps each back to its source row, as the account is read
    // by source row. A negative answer means there is no source row behind it, and it is skipped.
    for (int r = 0; r < g->RowCount(); ++r)
        if (const int source = g->Model()->SourceRow(r); source >= 0)
            out << g->SourceText(source, "Account");
    return out;
}

// A key typed in the creditor grid opens the grid's find panel with it;
// the grid then shows the rows holding the text, Enter chooses among them
// and Esc closes the panel before it closes the dialog.
TEST_F(SelectionDialogs, CreditorTypingInTheGridOpensItsFindPanel)
{
    TfrmQOR001 f;
    open(f);
    ASSERT_EQ(shownAccounts(f.grdCreditors).size(), 3);
    f.grdCreditors->View()->setFocus();
    QTest::keyClick(f.grdCreditors->View(), Qt::Key_B);
    ASSERT_TRUE(f.pnlFind->isVisible());
    EXPECT_EQ(f.pnlFind->edtFind->text(), "b");
    EXPECT_TRUE(f.pnlFind->edtFind->hasFocus());
    // The key that opened the panel is already in the field, so the search text is now 'bRI',
    // which finds 'Brick Yard'.
    QTest::keyClicks(f.pnlFind->edtFind, "RI");
    EXPECT_EQ(shownAccounts(f.grdCreditors), QStringList({"C002"})) << "found without regard to case";
    QTest::keyClick(f.pnlFind->edtFind, Qt::Key_Return);
    EXPECT_EQ(f.xReturn, "OK");
    EXPECT_EQ(f.xAccount, "C002");

    TfrmQOR001 g;
    open(g);
    g.grdCreditors->View()->setFocus();
    // All six keys are sent to the grid, including those after the first has opened the panel, so
    // the grid has to pass them on.
    QTest::keyClicks(g.grdCreditors->View(), "cement");
    EXPECT_EQ(g.pnlFind->edtFind->text(), "cement") << "keys typed on in the grid add to the text";
    EXPECT_EQ(shownAccounts(g.grdCreditors), QStringList({"C001"}));
    QTest::keyClick(g.pnlFind->edtFind, Qt::Key_Escape);
    EXPECT_FALSE(g.pnlFind->isVisible());
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(shownAccounts(g.grdCreditors).size(), 3) << "closing the panel shows every row again";
    // keys with Ctrl stay short-cuts; Esc now leaves the dialog
    QTest::keyClick(g.grdCreditors->View(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(g.pnlFind->isVisible());
    QTest::keyClick(g.grdCreditors->View(), Qt::Key_Escape);
    EXPECT_EQ(g.xReturn, "CANCEL");
}

// Typing in a column of the debtor grid moves to the first row whose cell
// in that column begins with what was typed, without regard to case.
TEST_F(SelectionDialogs, DebtorGridSearchesAsYouTypeInAColumn)
{
    const struct {
        const char* column;
        const char* typed;
        const char* account;
    } cases[] = {
        {"Account", "d03", "D0300"},
        {"Account", "D0417", "D0417"},
        {"Name", "debtor 0123", "D0123"},
        {"Name", "ABC T", "ABC01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new dialog for each case, so that text typed for the case before can't run into this
        // one.
        TfrmQOR002 f;
        open(f);
        QTableView* view = f.grdDebtors->View();
        view->setFocus();
        // The column of the current cell decides which column is searched. From the top row 'd03'
        // stops at D0300, the first account that begins with it.
        view->setCurrentIndex(f.grdDebtors->Model()->index(0, f.grdDebtors->ColumnIndex(c.column)));
        QTest::keyClicks(view, c.typed);
        EXPECT_EQ(f.grdDebtors->FieldText("Account"), c.account);
        EXPECT_FALSE(f.pnlSearch->isVisible());
    }
}

TEST_F(SelectionDialogs, AFailedFirstReadIsReportedAndClosesTheDialog)
{
    // The first read names LegalName, so renaming the column makes it fail while the table itself
    // is still there.
    env.company->exec("ALTER TABLE DEBMaster RENAME COLUMN LegalName TO LegalName_gone");
    TfrmQOR002 f;
    open(f);
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "002-001");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("[QOR002.BuildGrid] SQL Error reading object \"DEBMaster\"."));
    // The dialog closes by itself and leaves the account empty, so a caller finds no choice made.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.xAccount, "");
}

} // namespace
