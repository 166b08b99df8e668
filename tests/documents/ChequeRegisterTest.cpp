// The debtors cheque register: the details checks, adding, changing and
// deleting a cheque on the details screen, the register's searches, and
// the deposit of ticked cheques.
#include "DataQuery.h"
#include "SysCheques.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/ListSearchPanel.h"
#include "forms/POS030.h"
#include "forms/POS030A.h"
#include "forms/POS030B.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace qor;

namespace {

// Runs the cheque screens against a real company database and then reads POSCheqMst back, so what
// counts is the stored row as well as what the screen shows. The path follows a cheque: the field
// checks, the details screen that adds, changes or deletes it, the register that lists and
// searches, and the deposit screen that marks ticked cheques as paid. This function supplies the
// computer name that the saved rows must carry as DTOMacID. Supervisor, status line and window
// area are globals shared between tests, so a test that changes the window area puts it back
// before it ends.
TestSessionValues chequeSession()
{
    TestSessionValues v;
    v.computer = QStringLiteral("CHQ-PC");
    return v;
}

// Does nothing unless CORVANE_SCREENSHOTS names a folder, so a normal run writes no pictures. The
// result of save() is not looked at: a picture that cannot be written does not fail a test.
void screenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + "/" + name + ".png");
}

class ChequeRegister : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the business date, from which the tests expect both the default dates on a new
        // cheque and the DTODate stamp.
        env.common->pinBusinessDate("2024/05/17");
        // A global that outlives the fixture, hence the clearing in TearDown.
        xSupervisor = "SUP1";
        env.company->exec("INSERT INTO DEBMaster (CO, Branch, Account, Name, Status, DefBranch) VALUES "
                          "('01', '01', 'ACC001', 'Anvil Hardware', 'O', '01')");
    }
    void TearDown() override { xSupervisor.clear(); }

    // A cheque row; more is "column = value" pairs set after the insert.
    int addCheque(const QString& co, const QString& branch, const QString& cheqNo, double amount,
                  const QString& status = "U", const QString& cheqDate = "2024/05/10", const QString& more = {})
    {
        // Defaults to an unpaid, post-dated cheque that is not deposited. DepositDate is stored as
        // an empty string and not as null. TranDate is fixed at 2024/05/10, so a test that needs
        // another one sets it through the extra pairs.
        env.company->exec("INSERT INTO POSCheqMst (CO, Branch, TranDate, Account, Name, CheqDate, CheqNo, Amount, "
                          "Status, DepositDate, PDCINDICATOR) VALUES (" +
                          sql_Quote(co) + ", " + sql_Quote(branch) + ", '2024/05/10', 'ACC001', 'Anvil Hardware', " +
                          sql_Quote(cheqDate) + ", " + sql_Quote(cheqNo) + ", " + QString::number(amount) + ", " +
                          sql_Quote(status) + ", '', 'Y')");
        // The highest RecID is the row just inserted as long as ids rise and nothing else inserts
        // in between.
        const int id = env.company->count("SELECT max(RecID) FROM POSCheqMst");
        // The pairs go into the SQL as they are, so callers must write the quotes around text
        // values themselves.
        if (!more.isEmpty())
            env.company->exec("UPDATE POSCheqMst SET " + more + " WHERE RecID = " + QString::number(id));
        return id;
    }
    // Returns the value as text, so amounts are compared as the database writes them, such as
    // "1250.5". The column name is put into the SQL unquoted.
    QString cell(int recID, const QString& column)
    {
        return env.company->scalar("SELECT " + column + " FROM POSCheqMst WHERE RecID = " + QString::number(recID));
    }

    // The function number picks the mode: the tests use 1 to add, 2 to change and 3 to delete. The
    // fields are set before show(), so the screen has its mode and its record when it appears.
    std::unique_ptr<TfrmPOS030A> openDetails(int function, int recID = 0, const QString& account = {},
                                             const QString& name = {})
    {
        auto f = std::make_unique<TfrmPOS030A>();
        f->xFunction = function;
        f->xRecID = recID;
        f->xAccount = account;
        f->xAccName = name;
        f->show();
        f->activateWindow();
        // Focus and key tests need an active window. EXPECT is used because the ASSERT macros
        // return without a value, which does not compile in a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }

    // Passes every check in chq_Validate, so a case that spoils one field can be refused for that
    // field alone. A new mandatory field needs a value here too, or the accepting cases fail.
    static TChequeInput validInput()
    {
        TChequeInput in;
        in.TranDate = "2024/05/17";
        in.CheqDate = "2024/05/20";
        in.CheqNo = "000123";
        in.AmountText = "150.00";
        in.Account = "ACC001";
        in.Phone = "011 555 0100";
        in.IDNo = "8001015009087";
        in.CheqAccNo = "62001234567";
        in.CheqName = "A. Smith";
        in.CheqBank = "First Bank";
        return in;
    }

    // Members are built in the order they are declared and destroyed in reverse, so the
    // environment exists before the session starts and is still there when the session ends.
    TestEnv env;
    TestSession session{chequeSession()};
};

TEST_F(ChequeRegister, TheDetailsAreCheckedInOrder)
{
    struct TCase {
        const char* what;
        std::function<void(TChequeInput&)> change;
        const char* message;
        const char* field;
    };
    // Each case spoils the valid input in one way and names the message and field expected back;
    // empty strings mean the input is accepted. The amount cases mark the limit: 0.004 counts as
    // zero, since it is less than half a cent, while 0.01 is accepted.
    const TCase cases[] = {
        {"transaction date", [](TChequeInput& i) { i.TranDate = "  "; }, "Transaction Date Cannot be Empty",
         "TranDate"},
        {"cheque date", [](TChequeInput& i) { i.CheqDate.clear(); }, "Cheque Date Cannot be Empty", "CheqDate"},
        {"cheque number", [](TChequeInput& i) { i.CheqNo = " "; }, "Cheque No Cannot be Empty", "CheqNo"},
        {"amount blank", [](TChequeInput& i) { i.AmountText.clear(); }, "Cheque Amount Cannot be Empty or Zero",
         "Amount"},
        {"amount zero", [](TChequeInput& i) { i.AmountText = "0.00"; }, "Cheque Amount Cannot be Empty or Zero",
         "Amount"},
        {"amount below a cent", [](TChequeInput& i) { i.AmountText = "0.004"; },
         "Cheque Amount Cannot be Empty or Zero", "Amount"},
        {"account", [](TChequeInput& i) { i.Account.clear(); }, "Account Cannot be Empty", "Account"},
        {"telephone", [](TChequeInput& i) { i.Phone.clear(); }, "Phone No Cannot be Empty", "Phone"},
        {"identity number", [](TChequeInput& i) { i.IDNo.clear(); }, "ID No Cannot be Empty", "IDNo"},
        {"drawer's account", [](TChequeInput& i) { i.CheqAccNo.clear(); }, "Check Account No. Cannot be Empty",
         "CheqAccNo"},
        {"name on cheque", [](TChequeInput& i) { i.CheqName.clear(); }, "Check Account Name. Cannot be Empty",
         "CheqName"},
        {"bank", [](TChequeInput& i) { i.CheqBank.clear(); }, "Check Bank Name. Cannot be Empty", "CheqBank"},
        {"the first failure wins",
         [](TChequeInput& i) {
             // The bank is cleared first in the code, yet the cheque number must be reported: the
             // order of the checks decides, not the order of the changes.
             i.CheqBank.clear();
             i.CheqNo.clear();
         },
         "Cheque No Cannot be Empty", "CheqNo"},
        {"whole amount", [](TChequeInput& i) { i.AmountText = "12"; }, "", ""},
        {"one cent", [](TChequeInput& i) { i.AmountText = "0.01"; }, "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so one case's damage does not carry over into the next.
        TChequeInput in = validInput();
        c.change(in);
        const TChequeRefusal r = chq_Validate(in);
        EXPECT_EQ(r.Message, QString::fromLatin1(c.message));
        EXPECT_EQ(r.Field, QString::fromLatin1(c.field));
    }
}

TEST_F(ChequeRegister, ARefusedSaveShowsTheMessageAndFocusesTheField)
{
    auto f = openDetails(1);
    f->edtAccount->setText("ACC001");
    f->edtCheqNo->setText("000123");
    // Phone, ID number and bank are not filled in either. The amount is checked ahead of them, so
    // its message is the one shown.
    f->edtAmount->clear();
    f->btnSave->click();
    EXPECT_EQ(xStatusText[1], "Cheque Amount Cannot be Empty or Zero");
    EXPECT_EQ(xStatusKind[1], "Error");
    EXPECT_EQ(QApplication::focusWidget(), f->edtAmount);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSCheqMst"), 0);
}

TEST_F(ChequeRegister, AddingAChequeStoresTheRowWithItsStamps)
{
    auto f = openDetails(1);
    // Both dates start as the pinned business date.
    EXPECT_EQ(f->edtTranDate->text(), "2024/05/17");
    EXPECT_EQ(f->edtCheqDate->text(), "2024/05/17");
    EXPECT_EQ(f->edtSupervisor->text(), "SUP1");
    EXPECT_EQ(f->cbxStatus->currentText(), "U - UnPaid");

    f->edtAccount->setFocus();
    // Typed in lower case on purpose: the field must hold "ACC001" afterwards. The name is looked
    // up when Tab leaves the field, so setText alone would not exercise that step.
    QTest::keyClicks(f->edtAccount, "acc001");
    QTest::keyClick(f->edtAccount, Qt::Key_Tab);
    EXPECT_EQ(f->edtAccount->text(), "ACC001");
    EXPECT_EQ(f->edtName->text(), "Anvil Hardware");
    f->edtCheqNo->setText("000123");
    f->edtCheqAccNo->setText("62001234567");
    // The apostrophe checks that text is quoted properly on its way into the INSERT; it must come
    // back unchanged below.
    f->edtCheqName->setText("A. O'Brien");
    f->edtCheqBank->setText("First Bank");
    // Differs from the default date, so the stored CheqDate has to come from the field.
    f->edtCheqDate->setText("2024/05/31");
    f->edtAmount->setText("1250.5");
    f->edtIDNo->setText("8001015009087");
    f->edtPhone->setText("011 555 0100");
    // Chosen by its caption, but just the leading letter is stored: "H - Hold Cheque" becomes "H".
    f->cbxStatus->setCurrentIndex(f->cbxStatus->findText("H - Hold Cheque"));
    f->chkPostDated->setChecked(true);
    f->edtComment->setText("Post-dated; hold until month end");
    screenshot(f.get(), "POS030A-add");
    f->btnSave->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(env.dialogs.shown.size(), 0);

    ASSERT_EQ(env.company->count("SELECT count(*) FROM POSCheqMst"), 1);
    const int id = env.company->count("SELECT RecID FROM POSCheqMst");
    // Compared as text. The amount typed as 1250.5 comes back in the same form, and DepositDate is
    // an empty string because the cheque has not been deposited.
    const QList<QPair<QString, QString>> expected = {
        {"CO", "01"},           {"Branch", "01"},          {"TranDate", "2024/05/17"}, {"Account", "ACC001"},
        {"Name", "Anvil Hardware"}, {"CheqDate", "2024/05/31"}, {"CheqNo", "000123"}, {"CheqName", "A. O'Brien"},
        {"Amount", "1250.5"},   {"Supervisor", "SUP1"},    {"Status", "H"},            {"PDCINDICATOR", "Y"},
        {"Comment", "Post-dated; hold until month end"},   {"DepositDate", ""},        {"DTODate", "2024/05/17"},
        {"DTOUser", "DEMO"},    {"DTOMacID", "CHQ-PC"}};
    for (const auto& [column, value] : expected) {
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(cell(id, column), value);
    }
    // The pinned date does not fix the time of day, so the length of a time such as "10:00:00" is
    // checked and not its value.
    EXPECT_EQ(cell(id, "DTOTime").size(), 8);
}

TEST_F(ChequeRegister, AnInvalidAccountIsRefusedOnLeavingTheField)
{
    auto f = openDetails(1);
    f->edtAccount->setFocus();
    QTest::keyClicks(f->edtAccount, "NOSUCH");
    // Leaving the field starts the lookup. With no such debtor the focus must return to the
    // account, and the name must stay empty so that no cheque is tied to a debtor who does not
    // exist.
    QTest::keyClick(f->edtAccount, Qt::Key_Tab);
    EXPECT_EQ(xStatusText[1], "Account Number Entered is INVALID");
    EXPECT_EQ(QApplication::focusWidget(), f->edtAccount);
    EXPECT_TRUE(f->edtName->text().isEmpty());
}

TEST_F(ChequeRegister, UpdatingAChequeKeepsAccountAndNameAndRestampsTheRow)
{
    // The old stamp values make the restamping visible, and the phone, ID and bank details fill
    // fields that chq_Validate does not accept blank. Status "O" has no caption in the status
    // list, which tests that an unlisted status survives a save.
    const int id = addCheque("01", "01", "000777", 300, "O", "2024/05/10",
                             "DTODate = '2024/01/01', DTOUser = 'OLD', Phone = '011', IDNo = 'ID1', "
                             "CheqAccNo = 'AC1', CheqName = 'N1', CheqBank = 'B1'");
    auto f = openDetails(2, id, "ACC001", "Anvil Hardware");
    EXPECT_TRUE(f->edtAccount->isReadOnly());
    EXPECT_EQ(f->edtCheqNo->text(), "000777");
    EXPECT_EQ(f->edtAmount->text(), "300.00");
    EXPECT_TRUE(f->chkPostDated->isChecked());
    EXPECT_EQ(f->cbxStatus->currentText(), "O") << "a status without a caption shows as stored";

    // The screen shows the amount with two decimals, so 300 reads "300.00" before this change.
    f->edtAmount->setText("325.75");
    f->chkPostDated->setChecked(false);
    f->btnSave->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(cell(id, "Amount"), "325.75");
    EXPECT_EQ(cell(id, "PDCINDICATOR"), "N");
    EXPECT_EQ(cell(id, "Status"), "O") << "kept as stored";
    EXPECT_EQ(cell(id, "Account"), "ACC001");
    EXPECT_EQ(cell(id, "Name"), "Anvil Hardware");
    EXPECT_EQ(cell(id, "DTODate"), "2024/05/17");
    EXPECT_EQ(cell(id, "DTOUser"), "DEMO");
    EXPECT_EQ(cell(id, "DTOMacID"), "CHQ-PC");
}

TEST_F(ChequeRegister, DeletingAChequeRemovesOnlyThatRow)
{
    // A second cheque of the same account and branch, so a delete that matched on anything wider
    // than RecID would take this one too.
    const int keep = addCheque("01", "01", "000001", 10);
    const int gone = addCheque("01", "01", "000002", 20);
    auto f = openDetails(3, gone, "ACC001", "Anvil Hardware");
    EXPECT_EQ(f->btnSave->text(), "Delete");
    // The entry fields are locked while deleting, since the screen is there to show what will go.
    EXPECT_FALSE(f->pnlEntry->isEnabled());
    EXPECT_EQ(xStatusText[1], "PRESS [F10] to DELETE");
    // F10 does the work of the button, which reads "Delete" in this mode.
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSCheqMst"), 1);
    EXPECT_EQ(env.company->count("SELECT RecID FROM POSCheqMst"), keep);
}

TEST_F(ChequeRegister, AFailedSaveKeepsTheScreenOpenWithWhatWasTyped)
{
    // A store that refuses every new cheque.
    env.company->exec("CREATE FUNCTION refuse_cheque() RETURNS trigger LANGUAGE plpgsql AS "
                      "$$ BEGIN RAISE EXCEPTION 'cheques are closed'; END $$");
    // The exception aborts the INSERT in the database itself. The fields entered below are
    // complete, so the refusal can come from the store and not from chq_Validate.
    env.company->exec("CREATE TRIGGER refuse_cheque BEFORE INSERT ON POSCheqMst FOR EACH ROW "
                      "EXECUTE FUNCTION refuse_cheque()");
    // In add mode the account and name can be handed over by the caller, and then need not be
    // typed.
    auto f = openDetails(1, 0, "ACC001", "Anvil Hardware");
    f->edtCheqNo->setText("000123");
    f->edtCheqAccNo->setText("62001234567");
    f->edtCheqName->setText("A. Smith");
    f->edtCheqBank->setText("First Bank");
    f->edtAmount->setText("99.99");
    f->edtIDNo->setText("8001015009087");
    f->edtPhone->setText("011 555 0100");
    f->btnSave->click();
    EXPECT_TRUE(f->isVisible());
    // An accepted result would tell the caller that the cheque had been stored.
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_GE(env.dialogs.shown.size(), 1) << "the data module reports the failure";
    EXPECT_EQ(f->edtCheqNo->text(), "000123");
    EXPECT_EQ(f->edtAmount->text(), "99.99");
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSCheqMst"), 0);
}

TEST_F(ChequeRegister, TheSearchesFilterTheBranchRegister)
{
    // The amounts are chosen around the search text "12": 12, 120 and 125.5 begin with it, 212
    // merely contains it, and 1.2 has the same digits with a point between them.
    addCheque("01", "01", "A12", 12);
    addCheque("01", "01", "A120", 120);
    addCheque("01", "01", "A125", 125.5);
    // The one row with its own transaction date and account, so the date and account searches have
    // a single right answer.
    addCheque("01", "01", "A212", 212, "U", "2024/04/02", "TranDate = '2024/04/02', Account = 'ZED9'");
    addCheque("01", "01", "A1", 1.2);
    addCheque("01", "02", "B12", 12);   // another branch
    TfrmPOS030 f;
    // The form lives on the stack. Deleting itself on close would free memory that was never
    // allocated with new.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    EXPECT_EQ(f.RowCount(), 5) << "the session branch only";
    screenshot(&f, "POS030-register");

    struct TCase {
        const char* label;
        const char* text;
        QStringList cheques;
    };
    // The amount is matched from its first character as text, so "12" finds three cheques and
    // leaves out 212. The account search ignores case: "zed" finds ZED9. The last case finds
    // nothing, as none of the seeded cheques has a deposit date.
    const TCase cases[] = {
        {"Amount", "12", {"A12", "A120", "A125"}},
        {"Amount", "125.5", {"A125"}},
        {"Account No.", "zed", {"A212"}},
        {"Date", "2024/04", {"A212"}},
        {"Deposit Date", "2024", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.text);
        // Each round opens a new search on the form left by the previous one, so a search must
        // replace the earlier result and not narrow it. Going from "Deposit Date" back to another
        // column would otherwise stay empty.
        f.OpenSearch(QString::fromLatin1(c.label));
        EXPECT_TRUE(f.pnlSearch->isVisible());
        QTest::keyClicks(f.pnlSearch->edtSearch, QString::fromLatin1(c.text));
        QTest::keyClick(f.pnlSearch->edtSearch, Qt::Key_Return);
        EXPECT_FALSE(f.pnlSearch->isVisible());
        QStringList found;
        for (int i = 0; i < f.grdCheques->RecordCount(); ++i)
            found << f.grdCheques->SourceText(i, "CheqNo");
        // Sorted because this test is about which cheques are found, not their order.
        found.sort();
        EXPECT_EQ(found, c.cheques);
    }
    // A blank search only hides the panel.
    f.OpenSearch("Amount");
    f.btnSearchClick();
    EXPECT_FALSE(f.pnlSearch->isVisible());
    // Zero rows are left over from the "Deposit Date" case. A reload without a filter would bring
    // back the five cheques of the branch.
    EXPECT_EQ(f.RowCount(), 0) << "the list was not reloaded";
}

TEST_F(ChequeRegister, UpdateOpensTheDetailsForTheCurrentCheque)
{
    addCheque("01", "01", "OLDER", 10);
    // The later transaction date puts this cheque on the first row, which is the current one when
    // the register opens.
    const int id = addCheque("01", "01", "NEWER", 20, "U", "2024/05/10", "TranDate = '2024/05/12'");
    TfrmPOS030 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    ASSERT_EQ(f.grdCheques->FieldText("CheqNo"), "NEWER") << "newest first";
    // The details screen is recorded as a dialog request, so the test can read the values the
    // register passes to it. Function 2 is the change mode used in openDetails.
    f.btnUpdate->click();
    ASSERT_EQ(env.dialogs.count("POS030A"), 1);
    const TDialogRequest& r = env.dialogs.last();
    EXPECT_EQ(r.field("xFunction"), "2");
    EXPECT_EQ(r.field("xRecID"), QString::number(id));
    EXPECT_EQ(r.field("xAccount"), "ACC001");
    EXPECT_EQ(r.field("xAccName"), "Anvil Hardware");
    // The register must find the same cheque again on return, or the next button would act on a
    // different row.
    EXPECT_EQ(f.grdCheques->FieldText("RecID"), QString::number(id)) << "back on the same row";
}

// Adds the deposit screen to the register's fixture, so both work on cheques made by the same
// addCheque. Its helpers read the list by cheque number and tick rows as a user would, and the
// results are then checked in the database.
class ChequeDeposit : public ChequeRegister {
protected:
    std::unique_ptr<TfrmPOS030B> openDeposit()
    {
        auto f = std::make_unique<TfrmPOS030B>();
        // The unique_ptr owns the screen. The tests close it by depositing and then still ask
        // whether it is visible, so closing must not delete it.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        // Calls the handler for leaving the cheque date field directly, which fills the list up to
        // that date.
        f->edCheqDateExit();
        return f;
    }
    static QStringList listed(const TfrmPOS030B& f)
    {
        QStringList l;
        for (int r = 0; r < f.grdCheques->rowCount(); ++r)
            l << f.grdCheques->item(r, TfrmPOS030B::colCheqNo)->text();
        // Sorted, so the tests compare which cheques are listed and do not depend on their order.
        l.sort();
        return l;
    }
    // Clicks the box with the mouse and does not set it in code, so the test covers the grid's own
    // click handling. A cheque number that is not listed is passed over without an error; the
    // check on the stored status would show it.
    void tick(TfrmPOS030B& f, const QString& cheqNo)
    {
        for (int r = 0; r < f.grdCheques->rowCount(); ++r)
            if (f.grdCheques->item(r, TfrmPOS030B::colCheqNo)->text() == cheqNo) {
                // visualItemRect is in viewport coordinates, which is why the click goes to the
                // viewport and not to the grid.
                const QRect cell = f.grdCheques->visualItemRect(f.grdCheques->item(r, TfrmPOS030B::colSelect));
                QTest::mouseClick(f.grdCheques->viewport(), Qt::LeftButton, {}, cell.center());
            }
    }
};

TEST_F(ChequeDeposit, TickedChequesOfTheBranchAreDepositedAndStamped)
{
    // Three cheques belong in the list, with status U, H and O. The other four each break one
    // condition: another branch, already paid, a cheque date after 2024/05/17, or a deposit date
    // already filled in.
    const int one = addCheque("01", "01", "U-ONE", 100);
    const int two = addCheque("01", "01", "H-TWO", 200, "H");
    const int open = addCheque("01", "01", "O-BACK", 50, "O");
    addCheque("01", "02", "OTHER-BRANCH", 300);
    addCheque("01", "01", "PAID", 400, "P");
    addCheque("01", "01", "LATER", 500, "U", "2024/05/30");
    addCheque("01", "01", "DEPOSITED", 600, "U", "2024/05/10", "DepositDate = '2024/05/11'");
    auto f = openDeposit();
    EXPECT_EQ(listed(*f), (QStringList{"H-TWO", "O-BACK", "U-ONE"}));
    screenshot(f.get(), "POS030B-deposit");

    // One day after the business date, so DepositDate and the DTODate stamp cannot be mixed up
    // unnoticed.
    f->edtDepositDate->setText("2024/05/18");
    tick(*f, "U-ONE");
    tick(*f, "H-TWO");
    // The alignment value also holds a vertical part, so the mask picks out the horizontal flag
    // before comparing.
    EXPECT_EQ(f->grdCheques->item(0, TfrmPOS030B::colAmount)->textAlignment() & Qt::AlignRight, Qt::AlignRight);
    f->btnDeposit->click();
    EXPECT_FALSE(f->isVisible()) << "closed after a deposit";
    EXPECT_EQ(env.dialogs.shown.size(), 0);
    for (int id : {one, two}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(cell(id, "Status"), "P");
        EXPECT_EQ(cell(id, "DepositDate"), "2024/05/18");
        EXPECT_EQ(cell(id, "DTODate"), "2024/05/17");
        EXPECT_EQ(cell(id, "DTOUser"), "DEMO");
        EXPECT_EQ(cell(id, "DTOMacID"), "CHQ-PC");
    }
    // Listed but not ticked, so it must stay as it was.
    EXPECT_EQ(cell(open, "Status"), "O");
    EXPECT_EQ(cell(open, "DepositDate"), "");
    // The two ticked cheques and the one stored as paid from the start.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSCheqMst WHERE Status = 'P'"), 3);
}

TEST_F(ChequeDeposit, MarkAllClearAllAndABlankDepositDate)
{
    addCheque("01", "01", "C1", 100);
    addCheque("01", "01", "C2", 200);
    auto f = openDeposit();
    f->btnMarkAll->click();
    EXPECT_TRUE(f->Ticked(0) && f->Ticked(1));
    f->btnClearAll->click();
    EXPECT_FALSE(f->Ticked(0) || f->Ticked(1));
    f->btnMarkAll->click();
    // Both cheques are ticked at this point, so the blank date is the reason nothing is written.
    // Spaces count as blank.
    f->edtDepositDate->setText("  ");
    f->btnDeposit->click();
    EXPECT_EQ(xStatusText[1], "Deposit Date Cannot be Empty");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSCheqMst WHERE Status = 'P'"), 0);
    // Nothing ticked: nothing written, the screen closes.
    f->btnClearAll->click();
    // With a valid date the refusal above no longer applies, and the empty selection alone decides
    // the outcome.
    f->edtDepositDate->setText("2024/05/18");
    f->btnDeposit->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSCheqMst WHERE Status = 'P'"), 0);
}

TEST_F(ChequeDeposit, ChequesThatFailStayTickedAndAreNamedInOneMessage)
{
    // Refuses updates for cheque numbers that start with BAD. RETURN NEW lets the others through:
    // a BEFORE row trigger that returned null would skip the update without an error.
    env.company->exec("CREATE FUNCTION refuse_bad() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "IF NEW.CheqNo LIKE 'BAD%' THEN RAISE EXCEPTION 'bank refused %', NEW.CheqNo; END IF; "
                      "RETURN NEW; END $$");
    env.company->exec("CREATE TRIGGER refuse_bad BEFORE UPDATE ON POSCheqMst FOR EACH ROW "
                      "EXECUTE FUNCTION refuse_bad()");
    const int good = addCheque("01", "01", "GOOD", 100);
    const int bad1 = addCheque("01", "01", "BAD1", 200);
    const int bad2 = addCheque("01", "01", "BAD2", 300);
    // One that another workstation deposits while the list is open.
    const int taken = addCheque("01", "01", "TAKEN", 400);
    auto f = openDeposit();
    f->btnMarkAll->click();
    // Changed after the list was loaded, so the screen still offers the cheque as open and ticked.
    // The deposit has to notice the change in the database.
    env.company->exec("UPDATE POSCheqMst SET Status = 'P', DepositDate = '2024/05/16' WHERE RecID = " +
                      QString::number(taken));
    f->edtDepositDate->setText("2024/05/18");
    f->btnDeposit->click();

    EXPECT_TRUE(f->isVisible());
    // The good cheque is stored although others in the same run fail, so one refusal does not undo
    // the rest.
    EXPECT_EQ(cell(good, "Status"), "P");
    EXPECT_EQ(cell(bad1, "Status"), "U");
    EXPECT_EQ(cell(bad2, "Status"), "U");
    // Overwriting would leave 2024/05/18 here.
    EXPECT_EQ(cell(taken, "DepositDate"), "2024/05/16") << "the other deposit stands";
    EXPECT_EQ(listed(*f), (QStringList{"BAD1", "BAD2", "TAKEN"}));
    // Still ticked, so the user can try again without searching for the cheques that failed.
    for (int r = 0; r < f->grdCheques->rowCount(); ++r)
        EXPECT_TRUE(f->Ticked(r));
    ASSERT_EQ(env.dialogs.shown.size(), 1) << "one message for all";
    EXPECT_EQ(env.dialogs.last().Kind, "WARNING");
    // The three names share one text, so a user with many failures has a single message to close.
    const QString text = env.dialogs.last().field("xWarning");
    for (const char* name : {"BAD1", "BAD2", "TAKEN"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << text.toStdString();
}

TEST_F(ChequeDeposit, TheRegisterShowsTheDepositOnceTheDepositScreenCloses)
{
    const int id = addCheque("01", "01", "C1", 100);
    QMdiArea area;
    smdi_SetArea(&area);
    area.show();
    // No pause on closing, to keep the test quick; the value is set to 500 again at the end.
    smdi_SetClosePause(0);
    // Makes the deposit screen known to the window code, so the register's button can open it
    // inside the area.
    TfrmPOS030B::Register();
    TfrmPOS030 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    ASSERT_EQ(f.grdCheques->FieldText("Status"), "U");
    f.btnDeposit->click();
    f.btnDeposit->click();   // the open deposit screen comes forward, no second one
    QList<TfrmPOS030B*> open;
    // Searches the open screens by class, and the count of one shows that the second click did not
    // open another.
    for (TQorScreen* s : smdi_Screens())
        if (auto* d = qobject_cast<TfrmPOS030B*>(s))
            open << d;
    ASSERT_EQ(open.size(), 1);
    TfrmPOS030B* d = open.first();
    d->edCheqDateExit();
    d->btnMarkAll->click();
    d->btnDeposit->click();
    // A closed screen is deleted through a deferred event, which processEvents alone does not
    // deliver when no event loop is running. Sending it explicitly makes sure the screen is gone
    // before the register is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(smdi_Screens().isEmpty());
    EXPECT_EQ(cell(id, "Status"), "P");
    EXPECT_EQ(f.grdCheques->FieldText("Status"), "P") << "reloaded";
    smdi_CloseAllForms();
    // The area is a local object, so the global pointer to it must be cleared before the test
    // returns.
    smdi_SetArea(nullptr);
    smdi_SetClosePause(500);
}

} // namespace
