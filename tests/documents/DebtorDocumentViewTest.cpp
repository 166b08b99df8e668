// The debtor document view on a fixture sale and a fixture payment: pages,
// hidden columns, currencies, the right to update, and the static-details
// update stored together with its amendment audit.
#include "DebtorTestSupport.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "platform/Launcher.h"
#include "forms/DEB108.h"

#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qor;

namespace {

// Stores a sale, a payment allocated to it and the matching debtor transaction, then opens the
// document view on them. A document is picked through the xRetStr globals, which must be filled
// before the view opens; rights, parameters and currencies also come from globals prepared in
// SetUp. Edits go from the form fields through a recorded yes/no question to the database, where
// header, debtor transaction and audit row are read back together. The later tests open the view
// inside a window area and drive it by launcher commands and the system menu instead of by keys.
class DebtorDocumentView : public ::testing::Test {
protected:
    void SetUp() override
    {
        debtest::startSession(env);
        xLookupCO = "01";
        xLookupBranch = "01";
        // Right 90 with the value "Y" is what allows the static details to be updated.
        debtest::setAccess("DEB", 90, "Y");
        debtest::setParam("CO", 30, "Y");
        // Names the currency for the first row of the currency page.
        debtest::setParam("CO", 80, "USD");
        debtest::addDebtor(env, "ACC001", "Anvil Hardware");
        // Linked to ACC001 as its main account, which the last part of the rights test relies on.
        debtest::addDebtor(env, "ACC002", "Anvil Branch Two", "O", "MainAccount = 'ACC001'");
        // With factor M and the rate of 18.5 below, the page must read "USD x 18.5".
        env.company->exec("INSERT INTO SYSCurrencyMst (CCYCode, CCYName, CCYFactor, CCYSymbol, CCYNumCode) "
                          "VALUES ('USD', 'US Dollar', 'M', '$', 840)");
        env.company->exec("INSERT INTO SYSCurrencyRates (CCYCode, CCYRateDate, CCYRate) VALUES "
                          "('USD', '2024/05/01', 18.5)");
        // a sale
        env.company->exec(
            "INSERT INTO DOCHeader (CO, Branch, TxTp, DocNo, Account, Name, Reference, VATIndicator, Status, "
            "TranDate, AP, Paid, Balance, TotalExcl, TotalIncl, TotalVAT, Profit, TotalRebAmnt, SalesRep, "
            "DTODate, DTOTime, DTOUser, ServerDate, PaymentDate, Address1) VALUES "
            "('01', '01', 'DEBI', 'I0001', 'ACC001', 'Anvil Hardware', 'A', 'I', 'W', '2024/05/10', 5, 0, 115, "
            "100, 115, 15, 25, 5, 'R1', '2024/05/10', '09:30:00', 'CLERK', '2024/05/10', '2024/06/09', "
            "'1 Forge Lane')");
        // One heading line and one stock line, so the view lists two records. The stock line
        // carries the whole value of the sale: 115 inclusive, 100 exclusive and 25 profit.
        env.company->exec(
            "INSERT INTO DOCDetails (CO, Branch, TxTp, DocNo, LineNo, StockType, StockCode, Description1, Quantity, "
            "PriceIncl, PriceExcl, LineTotalIncl, LineTotalExcl, Profit) VALUES "
            "('01', '01', 'DEBI', 'I0001', 1, 'H', '', 'Building materials', 0, 0, 0, 0, 0, 0), "
            "('01', '01', 'DEBI', 'I0001', 2, 'S', 'CEM50', 'Cement 50kg', 1, 115, 100, 115, 100, 25)");
        // The debtor transaction repeats the sale's reference, so an update has to change it in
        // both tables.
        env.company->exec("INSERT INTO DEBTxan (CO, Branch, Account, TxTp, DocNo, Reference, Balance, TranDate, AP) "
                          "VALUES ('01', '01', 'ACC001', 'DEBI', 'I0001', 'A', 115, '2024/05/10', 5)");
        env.company->exec("INSERT INTO DOCPayments (CO, Branch, TxTp, DocNo, PayCode, LineNo, CCYCode, CCYAmount, "
                          "CCYChange) VALUES ('01', '01', 'DEBI', 'I0001', 'CY', 1, 'USD', 10, 1.25)");
        // a payment allocated to the sale
        env.company->exec(
            "INSERT INTO DOCHeader (CO, Branch, TxTp, DocNo, Account, Name, Reference, VATIndicator, TranDate, "
            "Paid) VALUES ('01', '01', 'DEBP', 'P0001', 'ACC001', 'Anvil Hardware', 'EFT', 'N', '2024/05/12', 50)");
        // The payment covers 50 of the 115 due on the invoice, leaving the 65 that the allocations
        // grid must show.
        env.company->exec(
            "INSERT INTO DOCDetails (CO, Branch, TxTp, DocNo, LineNo, StockType, BaseType, BaseRef, Description1, "
            "BaseDocAmnt, BasePayAmnt, BaseDocBal, Text1) VALUES ('01', '01', 'DEBP', 'P0001', 1, 'A', 'DEBI', "
            "'I0001', 'Invoice I0001', 115, 50, 65, '2024/05/10')");
    }
    // The globals are in a different order from the parameters: the document number is in 3 and
    // the type in 4. The name is the same for any account, so a test should not take it as proof
    // of a lookup.
    std::unique_ptr<TfrmDEB108> open(const QString& account, const QString& txTp, const QString& docNo)
    {
        xRetStr[1] = account;
        xRetStr[2] = "Anvil Hardware";
        xRetStr[3] = docNo;
        xRetStr[4] = txTp;
        auto f = std::make_unique<TfrmDEB108>();
        // The returned unique_ptr owns the form, so closing it must not delete it as well.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // Finds the column by field name, so the checks do not depend on the order of the columns.
    static bool shown(const TSysGrid* g, const char* field) { return g->ColumnVisible(g->ColumnIndex(field)); }
    TestEnv env;
};

TEST_F(DebtorDocumentView, ASaleShowsItsLinesAndTheInclusiveColumns)
{
    auto f = open("ACC001", "DEBI", "I0001");
    // A sale opens on its lines; a payment, in the next test, opens on the header page.
    EXPECT_EQ(f->pcMain->currentIndex(), TfrmDEB108::pgLines);
    EXPECT_TRUE(f->pcMain->isTabVisible(TfrmDEB108::pgLines));
    EXPECT_FALSE(f->pcMain->isTabVisible(TfrmDEB108::pgAllocations));
    EXPECT_EQ(f->grdLines->RecordCount(), 2);
    // The header's VAT indicator "I" selects the inclusive price columns and hides the exclusive
    // ones.
    EXPECT_TRUE(shown(f->grdLines, "PriceIncl"));
    EXPECT_TRUE(shown(f->grdLines, "LineTotalIncl"));
    EXPECT_FALSE(shown(f->grdLines, "PriceExcl"));
    EXPECT_FALSE(shown(f->grdLines, "LineTotalExcl"));
    EXPECT_TRUE(shown(f->grdLines, "Profit"));

    EXPECT_EQ(f->Field("Reference")->text(), "A");
    EXPECT_EQ(f->Field("TotalIncl")->text(), "115.00");
    // Net profit adds the rebate to the profit: 25 + 5 = 30. The percentages are taken on the
    // exclusive total of 100, so 25 gives 25.00 and 30 gives 30.00.
    EXPECT_EQ(f->Field("NetProfit")->text(), "30.00");
    EXPECT_EQ(f->Field("GPPerc")->text(), "25.00");
    EXPECT_EQ(f->Field("NetGPPerc")->text(), "30.00");
    EXPECT_EQ(f->Field("VATIndText")->text(), "Inclusive");
    EXPECT_TRUE(f->edtDocNo->styleSheet().contains("yellow")) << "status W";
    EXPECT_FALSE(f->edtMainAccount->isVisible()) << "no main account";

    // currencies under company parameter 30
    EXPECT_TRUE(f->pcMain->isTabVisible(TfrmDEB108::pgCurrency));
    EXPECT_EQ(f->lblCCYRate[0]->text(), "USD x 18.5");
    EXPECT_EQ(f->lblCCYAmount[0]->text(), "US Dollar");
    // The tender of 10 and the change of 1.25 are shown with two decimals, in the foreign currency
    // and not converted.
    EXPECT_EQ(f->edtCCYAmount[0]->text(), "10.00");
    EXPECT_EQ(f->edtCCYChange[0]->text(), "1.25");
    EXPECT_FALSE(f->edtCCYAmount[1]->isVisibleTo(f.get()));
    debtest::screenshot(f.get(), "DEB108-lines");
    f->pcMain->setCurrentIndex(TfrmDEB108::pgHeader);
    debtest::screenshot(f.get(), "DEB108-header");
    f->pcMain->setCurrentIndex(TfrmDEB108::pgTenders);
    debtest::screenshot(f.get(), "DEB108-tenders");
    f->pcMain->setCurrentIndex(TfrmDEB108::pgCurrency);
    debtest::screenshot(f.get(), "DEB108-currency");
    // Opening the document and moving through its pages must not raise any message.
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST_F(DebtorDocumentView, APaymentShowsItsAllocationsOnTheHeaderPage)
{
    // Taken away before the view opens, as it decides which cost columns and boxes the view shows.
    xAllowViewCost = "N";
    qor::xParameters.clear();   // no currencies
    auto f = open("ACC001", "DEBP", "P0001");
    EXPECT_EQ(f->pcMain->currentIndex(), TfrmDEB108::pgHeader);
    EXPECT_FALSE(f->pcMain->isTabVisible(TfrmDEB108::pgLines));
    EXPECT_TRUE(f->pcMain->isTabVisible(TfrmDEB108::pgAllocations));
    EXPECT_FALSE(f->pcMain->isTabVisible(TfrmDEB108::pgCurrency));
    ASSERT_EQ(f->grdAllocs->RecordCount(), 1);
    EXPECT_EQ(f->grdAllocs->SourceText(0, "BaseRef"), "I0001");
    // Read from the source data, so it has no decimals, unlike the "115.00" style of the form
    // fields.
    EXPECT_EQ(f->grdAllocs->SourceText(0, "BaseDocBal"), "65");
    EXPECT_EQ(f->Field("VATIndText")->text(), "NO VAT");
    EXPECT_FALSE(shown(f->grdLines, "PriceIncl")) << "exclusive columns for a document that is not inclusive";
    EXPECT_TRUE(shown(f->grdLines, "PriceExcl"));
    EXPECT_FALSE(shown(f->grdLines, "Profit")) << "no cost right";
    EXPECT_FALSE(shown(f->grdLines, "CostExcl"));
    EXPECT_FALSE(f->grpCosts->isVisibleTo(f.get()));
    f->pcMain->setCurrentIndex(TfrmDEB108::pgAllocations);
    debtest::screenshot(f.get(), "DEB108-allocations");

    // several documents open at once
    auto g = open("ACC001", "DEBI", "I0001");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(g->grdLines->RecordCount(), 2);
    EXPECT_EQ(f->grdAllocs->RecordCount(), 1);
}

TEST_F(DebtorDocumentView, UpdatingTheReferenceStoresOneAuditRow)
{
    auto f = open("ACC001", "DEBI", "I0001");
    ASSERT_TRUE(f->btnUpdate->isVisible());
    // F5 is the shortcut for the update button, and opens the fields for editing.
    QTest::keyClick(f.get(), Qt::Key_F5);
    ASSERT_TRUE(f->Editing());
    EXPECT_TRUE(f->btnSave->isVisible());
    EXPECT_EQ(xStatusText[1], "* Update Static Details *");
    EXPECT_FALSE(f->Field("Reference")->isReadOnly());
    EXPECT_TRUE(f->Field("Paid")->isReadOnly()) << "the paid amount stays as posted";
    EXPECT_TRUE(f->Field("Balance")->isReadOnly());
    EXPECT_TRUE(f->edtTranDate->isReadOnly()) << "the document date stays as posted";
    debtest::screenshot(f.get(), "DEB108-editing");

    f->Field("Reference")->setText("B");
    f->Field("Paid")->setText("999.00");   // typed around the lock: never written
    // Queued before the key press, because the question is asked and answered while F10 is being
    // handled.
    env.dialogs.answers << "YES";
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_FALSE(f->Editing());
    EXPECT_EQ(env.dialogs.count("YESNO"), 1);
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);

    // Two fields were given new text, but just the reference may be amended, so a second audit row
    // would mean that the locked amount was taken along.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSAudit"), 1);
    // Joined into one string so that a single comparison covers the whole row. The document number
    // is stored in StockCode, and FormCode and ModCode are what the audit trail viewer filters on.
    EXPECT_EQ(env.company->scalar("SELECT FieldName || '|' || OldText || '|' || NewText || '|' || FieldDesc || '|' "
                                  "|| FormCode || '|' || ModCode || '|' || Account || '|' || StockCode FROM SYSAudit"),
              "Reference|A|B|Reference|DEB108|DEB|ACC001|I0001");
    EXPECT_EQ(env.company->scalar("SELECT Reference FROM DEBTxan WHERE DocNo = 'I0001'"), "B");
    // Apart from the reference the header is as SetUp stored it. Paid is still 0 and not 999, and
    // the date stamps and payment date have not moved.
    EXPECT_EQ(env.company->scalar("SELECT Reference || '|' || Paid || '|' || Balance || '|' || TranDate || '|' || AP "
                                  "|| '|' || DTODate || '|' || ServerDate || '|' || PaymentDate FROM DOCHeader "
                                  "WHERE DocNo = 'I0001'"),
              "B|0|115|2024/05/10|5|2024/05/10|2024/05/10|2024/06/09");
}

TEST_F(DebtorDocumentView, AnsweringNoWritesNothingAndTheAuditTrailOpensOnTheDocument)
{
    testSwitchSession({.branch = "02"});   // a branch that keeps its debtors under branch 01
    auto f = open("ACC001", "DEBI", "I0001");
    QTest::keyClick(f.get(), Qt::Key_F5);
    f->Field("Reference")->setText("B");
    env.dialogs.answers << "NO";
    QTest::keyClick(f.get(), Qt::Key_F10);
    // The field on screen already said "B" when the question was answered, so this shows that
    // nothing is written ahead of the answer.
    EXPECT_EQ(env.company->scalar("SELECT Reference FROM DOCHeader WHERE DocNo = 'I0001'"), "A");
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSAudit"), 0);
    // Answering No also ends editing: the save button goes and the sales rep is locked again.
    EXPECT_FALSE(f->btnSave->isVisible());
    EXPECT_FALSE(f->cbxSalesRep->isEnabled());

    // Ctrl+X opens the audit trail for this document's module, form and account.
    QTest::keyClick(f.get(), Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(env.dialogs.count("QOR021"), 1);
    const TDialogRequest& r = env.dialogs.last();
    EXPECT_EQ(r.field("xModCode"), "DEB");
    EXPECT_EQ(r.field("xFormCode"), "DEB108");
    EXPECT_EQ(r.field("xAccount"), "ACC001");
    // The session runs on branch 02, so the 01 cannot have been taken from it.
    EXPECT_EQ(r.field("xBranch"), "01") << "the shared debtor branch, where the update keeps its audit rows";
}

TEST_F(DebtorDocumentView, AFailedAuditInsertLeavesTheDocumentUnchanged)
{
    auto f = open("ACC001", "DEBI", "I0001");
    QTest::keyClick(f.get(), Qt::Key_F5);
    ASSERT_TRUE(f->Editing());
    // Breaks the audit table after the view has loaded, so the INSERT fails at the moment of
    // saving. The document and its audit row are stored together, which means the changes to the
    // document must be undone as well.
    env.company->exec("ALTER TABLE SYSAudit RENAME COLUMN OldText TO OldText_gone");
    f->Field("Reference")->setText("B");
    // A second changed field, so the check below also catches a save that keeps part of the
    // amendments.
    f->Field("Name")->setText("Anvil Hardware (Pty) Ltd");
    env.dialogs.answers << "YES";
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(env.company->scalar("SELECT Reference || '|' || Name FROM DOCHeader WHERE DocNo = 'I0001'"),
              "A|Anvil Hardware");
    EXPECT_EQ(env.company->scalar("SELECT Reference FROM DEBTxan WHERE DocNo = 'I0001'"), "A");
    bool reported = false;
    // Searches all recorded dialogs, as the failed statement may have been reported by another one
    // too.
    for (const TDialogRequest& r : env.dialogs.shown)
        reported = reported || (r.Kind == "ERROR" && r.field("xErrorNo") == "108-003");
    EXPECT_TRUE(reported) << "Error Writing Audit Changes";
}

TEST_F(DebtorDocumentView, RightsMainAccountAndMissingDocuments)
{
    struct Case {
        const char* what;
        QString access;
        bool update;
    };
    // The raw value has to be "Y". The "S" case shows that a value which is set, but different,
    // does not give the right to update.
    const Case cases[] = {{"raw Y", "Y", true}, {"supervisor value S", "S", false}, {"no right", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the rule of the previous round, so the value under test is the one in force.
        qor::xAccessRules.clear();
        debtest::setAccess("DEB", 90, c.access);
        auto f = open("ACC001", "DEBI", "I0001");
        EXPECT_EQ(f->btnUpdate->isVisible(), c.update);
        EXPECT_TRUE(f->btnAudit->isVisible()) << "the audit trail stays";
        // The shortcut must obey the right too; hiding the button alone would leave F5 open.
        QTest::keyClick(f.get(), Qt::Key_F5);
        EXPECT_EQ(f->Editing(), c.update);
    }

    // a debtor with a main account: its transaction lives under the main account
    qor::xAccessRules.clear();
    // The loop ended with an empty right, so it has to be granted again before the update below.
    debtest::setAccess("DEB", 90, "Y");
    env.company->exec("INSERT INTO DOCHeader (CO, Branch, TxTp, DocNo, Account, Name, Reference) VALUES "
                      "('01', '01', 'DEBI', 'I0002', 'ACC002', 'Anvil Branch Two', 'OLD')");
    // The header stands under ACC002 but its transaction under ACC001. An update that looked for
    // the transaction by the header's account would find no row and leave "OLD" behind.
    env.company->exec("INSERT INTO DEBTxan (CO, Branch, Account, TxTp, DocNo, Reference) VALUES "
                      "('01', '01', 'ACC001', 'DEBI', 'I0002', 'OLD')");
    auto f = open("ACC002", "DEBI", "I0002");
    EXPECT_TRUE(f->edtMainAccount->isVisible());
    EXPECT_EQ(f->edtMainAccount->text(), "ACC001");
    EXPECT_EQ(f->edtMainName->text(), "Anvil Hardware") << "the main account's own name";
    QTest::keyClick(f.get(), Qt::Key_F5);
    f->Field("Reference")->setText("NEW");
    env.dialogs.answers << "YES";
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(env.company->scalar("SELECT Reference FROM DEBTxan WHERE DocNo = 'I0002'"), "NEW");

    // The view still opens for an unknown document, and says so in the status line.
    auto missing = open("ACC001", "DEBI", "NOSUCH");
    EXPECT_EQ(xStatusText[1], "Document NOT Found");
}

// Opens files and programs in memory only.
struct NoLaunch : plat::Launcher {
    // Installs itself for as long as the object lives, and the destructor takes it out again. It
    // must therefore be declared before the first command that could start a program.
    NoLaunch() { plat::SetLauncher(this); }
    ~NoLaunch() override { plat::SetLauncher(nullptr); }
    // Reports success, so the calling code goes on as if the program had started.
    bool Start(const QString&, const QStringList&) override { return true; }
    bool StartWithEnvironment(const QString&, const QStringList&, const QMap<QString, QString>&) override
    {
        return true;
    }
};

// Lists the exported workbooks whose names begin with the prefix and a hyphen. The tests count
// them to see which grid was exported.
QStringList workbooks(const TestEnv& env, const QString& prefix)
{
    return QDir(QDir(env.programDir()).filePath("Temp")).entryList({prefix + "-*.xlsx"}, QDir::Files);
}

// The main window's command words reach the active document view through
// the launcher, as its tool buttons send them: print and customise work on
// the allocations from the header page, Excel on the grid whose page is
// shown, restore re-reads the lines, find does nothing here, navigation,
// grouping and column filtering act on the lines.
TEST_F(DebtorDocumentView, EveryCommandCharacterActsAsWired)
{
    NoLaunch launcher;
    QMdiArea area;
    smdi_SetArea(&area);
    area.show();
    smdi_SetClosePause(0);
    TfrmDEB108::Register();
    // Unlike open(), this goes through the window code, so the view becomes the active screen that
    // launcher commands are sent to. The result is null when no window is current or when it holds
    // another kind of screen.
    const auto openView = [&](const QString& txTp, const QString& docNo) {
        xRetStr[1] = "ACC001";
        xRetStr[2] = "Anvil Hardware";
        xRetStr[3] = docNo;
        xRetStr[4] = txTp;
        smdi_OpenForm("DEB108", true, "L");
        QMdiSubWindow* frame = area.currentSubWindow();
        return frame ? qobject_cast<TfrmDEB108*>(frame->widget()) : nullptr;
    };
    TfrmDEB108* f = openView("DEBI", "I0001");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->grdLines->RecordCount(), 2);
    EXPECT_TRUE(smdi_PrintEnabled() && smdi_GridEnabled() && smdi_ExcelEnabled());
    const auto currentLine = [&] { return f->grdLines->View()->currentIndex().row(); };
    const auto onLinesPage = [&] { f->pcMain->setCurrentIndex(TfrmDEB108::pgLines); };
    // Remembered because GRIDCOLSORT switches column filtering over, so the test compares with the
    // starting value and does not assume one.
    const bool filtering = f->grdLines->ColumnFiltering();

    // The order of the rows matters, since they all work on the same view. GRIDRESTORE brings in a
    // third line, and so LAST must end on row 2. FIRST comes before GRIDGROUP to put the cursor
    // back on row 0, which makes the move to row 2 that goes with grouping visible.
    const struct {
        const char* command;
        int character;
        // Prepares the view before the command is sent; null when the state left by the previous
        // row will do.
        std::function<void()> before;
        int dialogs;   // the dialogs the command shows
        int line;      // the current line after it; -2: not looked at
        std::function<void()> check;
    } commands[] = {
        {"PRINT", 124, onLinesPage, 1, -2,
         [&] {
             // The command was sent from the lines page, so ending up on the header page is the
             // view's own doing.
             EXPECT_EQ(f->pcMain->currentIndex(), TfrmDEB108::pgHeader);
             EXPECT_EQ(env.dialogs.last().Kind, "GRIDPREVIEW");
             EXPECT_EQ(env.dialogs.last().field("xTitle"), "DEB108 - Document Details");
         }},
        {"GRIDCUSTOM", 125, onLinesPage, 1, -2,
         [&] {
             EXPECT_EQ(f->pcMain->currentIndex(), TfrmDEB108::pgHeader);
             EXPECT_EQ(env.dialogs.last().Kind, "CMN005");
         }},
        {"GRIDEXCEL", 126, nullptr, 0, -2,
         [&] {   // a sale: its lines
             // The header page is still in front after the two commands before it, yet the lines
             // are exported: the type of document decides, not the page in front.
             EXPECT_EQ(workbooks(env, "DEB108-DetailLines").size(), 1);
             EXPECT_TRUE(workbooks(env, "DEB108-Allocations").isEmpty());
         }},
        {"GRIDRESTORE", 127,
         [&] {
             // Added directly in the database, behind the view's back, so the third record appears
             // only if the command reads the lines again.
             env.company->exec(
                 "INSERT INTO DOCDetails (CO, Branch, TxTp, DocNo, LineNo, StockType, StockCode, Description1, "
                 "Quantity, PriceIncl, PriceExcl, LineTotalIncl, LineTotalExcl, Profit) VALUES "
                 "('01', '01', 'DEBI', 'I0001', 3, 'S', 'SAND', 'Sand', 1, 23, 20, 23, 20, 3)");
         },
         0, -2, [&] { EXPECT_EQ(f->grdLines->RecordCount(), 3); }},
        {"FIRST", 129, nullptr, 0, 0, nullptr},
        {"NEXT", 131, nullptr, 0, 1, nullptr},
        {"PREVIOUS", 130, nullptr, 0, 0, nullptr},
        {"FIND", 128, onLinesPage, 0, 0, [&] { EXPECT_EQ(f->pcMain->currentIndex(), TfrmDEB108::pgLines); }},
        {"LAST", 132, nullptr, 0, 2, [&] { EXPECT_FALSE(f->grdLines->GroupByBoxVisible()); }},
        {"FIRST", 129, nullptr, 0, 0, nullptr},
        {"GRIDGROUP", 133, nullptr, 0, 2, [&] { EXPECT_TRUE(f->grdLines->GroupByBoxVisible()); }},
        {"GRIDCOLSORT", 134, nullptr, 0, -2, [&] { EXPECT_NE(f->grdLines->ColumnFiltering(), filtering); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(smdi_CommandCode(c.command), c.character);
        if (c.before)
            c.before();
        // The list of dialogs grows through the whole loop, so the increase is compared and not
        // the total.
        const int shown = int(env.dialogs.shown.size());
        SendToolbarCommand(c.command);
        EXPECT_EQ(int(env.dialogs.shown.size()) - shown, c.dialogs);
        // The marker is -2 because -1 is a real answer: it is the row of an invalid index, when no
        // line is current.
        if (c.line != -2)
            EXPECT_EQ(currentLine(), c.line);
        if (c.check)
            c.check();
    }
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);

    TfrmDEB108* p = openView("DEBP", "P0001");   // a payment: its allocations
    ASSERT_NE(p, nullptr);
    // The second document must get its own view, and not take over the one that is open.
    ASSERT_NE(p, f);
    // Goes to the payment, which is now the active view, so an allocations workbook appears and
    // the count of line workbooks stays at one.
    SendToolbarCommand("GRIDEXCEL");
    EXPECT_EQ(workbooks(env, "DEB108-Allocations").size(), 1);
    EXPECT_EQ(workbooks(env, "DEB108-DetailLines").size(), 1);

    // The screens are closed while the area still exists, and the global pointer is cleared before
    // the local area is destroyed.
    smdi_CloseAllForms();
    smdi_SetArea(nullptr);
    smdi_SetClosePause(500);
}

// The launcher's system-menu reference opens on the document view for its
// own screen code.
TEST_F(DebtorDocumentView, TheSystemMenuOpensTheTechnicalReferenceOfTheScreen)
{
    QMdiArea area;
    smdi_SetArea(&area);
    area.show();
    smdi_SetClosePause(0);
    TfrmDEB108::Register();
    xRetStr[1] = "ACC001";
    xRetStr[2] = "Anvil Hardware";
    xRetStr[3] = "I0001";
    xRetStr[4] = "DEBI";
    smdi_OpenForm("DEB108", true, "L");
    ASSERT_EQ(area.subWindowList().size(), 1);
    // The action is found by its object name, so renaming it would make this null, however the
    // menu text reads.
    QAction* reference = area.subWindowList().first()->systemMenu()->findChild<QAction*>("acParamMaintenance");
    ASSERT_NE(reference, nullptr);
    // Triggered directly, without opening the menu, which would wait for the user.
    reference->trigger();
    ASSERT_EQ(env.dialogs.count("QOR710"), 1);
    // The code must come from the screen the menu belongs to, as the test passes none with the
    // action.
    EXPECT_EQ(env.dialogs.last().field("xFormCode"), "DEB108");
    smdi_CloseAllForms();
    smdi_SetArea(nullptr);
    smdi_SetClosePause(500);
}

} // namespace
