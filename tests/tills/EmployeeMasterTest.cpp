// The employee master: the status filter and the searches, the editor's
// checks and its three modes, and the birthday message of the list, which
// greets only on the day and logs only what the gateway took.
#include "SysEmployees.h"
#include "SysGrid.h"
#include "TillMasterTestSupport.h"
#include "../vouchers/SmsTestSupport.h"
#include "forms/POS130.h"
#include "forms/POS130A.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace qor;
using tilltest::keepShot;

namespace {

// Four employees of branch 01 and one of branch 02, chosen to collide: 100 and 102 have cellphones
// beginning with 082111, 100 and 200 share a birthday, and JOANNA BOTHA and ANNA JOOSTE both
// contain JO. BirthDate holds text, as 1990/02/29 is no real date: 1990 was not a leap year.
class Employees : public tilltest::TillBranch {
protected:
    void SetUp() override
    {
        TillBranch::SetUp();
        env.company->exec(
            "INSERT INTO EMPMaster (CO, Branch, EmplNo, EmplName, BirthDate, IDNo, Gender, Status, CellPhone) VALUES "
            " ('01', '01', '100', 'JOHN SMIT', '1988/05/17', 'ID-100', 'M', 'A', '0821110000'),"
            " ('01', '01', '101', 'JOANNA BOTHA', '1990/02/29', 'ID-101', 'F', 'A', '0832220000'),"
            " ('01', '01', '102', 'PIETER NEL', '1979/11/02', '', 'M', 'R', '0821113333'),"
            " ('01', '01', '103', 'ANNA JOOSTE', '1995/07/07', '', 'F', 'A', '0847770000'),"
            " ('01', '02', '200', 'ELSEWHERE', '1988/05/17', 'ID-200', 'M', 'A', '0829990000')");
    }
    int recID(const QString& emplNo)
    {
        return env.company->count("SELECT RecID FROM EMPMaster WHERE Branch = '01' AND EmplNo = '" + emplNo + "'");
    }
    // The branch is asked for because number 200 ends up in both. concat_ws leaves NULLs out and
    // keeps empty strings: a row the editor saved shows four bars where the dates and the
    // telephone are empty, while the untouched row of branch 02 has no places for them.
    QString row(const QString& branch, const QString& emplNo)
    {
        return env.company->scalar(
            "SELECT concat_ws('|', EmplNo, EmplName, BirthDate, IDNo, Gender, Status, DateEmployed, DateResigned, "
            "Telephone, CellPhone, Salary, DTOUser) FROM EMPMaster WHERE Branch = '" + branch + "' AND EmplNo = '" +
            emplNo + "'");
    }
    static QString listed(TfrmPOS130& f)
    {
        QStringList rows;
        for (int r = 0; r < f.grdEmployees->RecordCount(); ++r)
            rows << f.grdEmployees->SourceText(r, "EmplNo") + ":" + f.grdEmployees->SourceText(r, "Status");
        return rows.join(',');
    }
    // Function 1 adds, 2 changes and 3 deletes; an empty number stands for no row and gives record
    // ID 0.
    std::unique_ptr<TfrmPOS130A> editor(int function, const QString& emplNo = QString())
    {
        auto f = std::make_unique<TfrmPOS130A>();
        f->xFunction = function;
        f->xRecID = emplNo.isEmpty() ? 0 : recID(emplNo);
        f->show();
        return f;
    }
};

TEST_F(Employees, TheStatusFilterAndTheSearches)
{
    TfrmPOS130 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    EXPECT_EQ(f.cmbStatus->currentText(), "A - Active");
    // Row 0 is ANNA JOOSTE, stored with gender F: the list gives the word for it.
    EXPECT_EQ(f.grdEmployees->SourceText(0, "Gender"), "Female");
    // The active filter comes last, so that it is the one the screenshot and the searches start
    // from.
    const struct {
        const char* item;
        const char* rows;
    } statuses[] = {{"R - Resigned", "102:Resigned"},
                    {"L - ALL Employees", "103:Active,101:Active,100:Active,102:Resigned"},
                    {"A - Active", "103:Active,101:Active,100:Active"}};
    for (const auto& c : statuses) {
        SCOPED_TRACE(c.item);
        f.cmbStatus->setCurrentIndex(f.cmbStatus->findText(c.item));
        EXPECT_EQ(listed(f), c.rows);
    }
    keepShot(&f, "POS130");

    // A name or a cellphone is matched from its beginning, an employee number as a whole once
    // blanks are cut off: " 103 " finds 103 but "10" finds nothing. The quote in O'BRIEN must
    // reach the statement as text, not end a literal in it.
    const struct {
        const char* caption;
        const char* text;
        const char* rows;
    } searches[] = {
        {"Name", "JO", "101:Active,100:Active"},   // beginnings only: ANNA JOOSTE is not one
        {"Name", "jo", "101:Active,100:Active"},   // without regard to case
        {"Name", "Anna j", "103:Active"},
        {"Employee No.", " 103 ", "103:Active"},
        {"Employee No.", "10", ""},
        {"Cellphone", "082111", "100:Active"},     // active only: 102 has the same beginning
        {"Name", "O'BRIEN", ""},
    };
    for (const auto& c : searches) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.text);
        f.ShowSearch(c.caption);
        EXPECT_TRUE(f.pnlSearch->isVisible());
        EXPECT_EQ(f.pnlSearch->title(), c.caption);
        EXPECT_TRUE(f.edSearchText->text().isEmpty());
        f.edSearchText->setText(c.text);
        f.Search();
        EXPECT_FALSE(f.pnlSearch->isVisible());
        EXPECT_EQ(listed(f), c.rows);
    }

    // A blank search only hides the panel; the list stays as it is.
    f.ShowSearch("Name");
    f.edSearchText->setText("   ");
    f.Search();
    EXPECT_FALSE(f.pnlSearch->isVisible());
    // The list is empty since O'BRIEN found nobody; a blank search that ran as "begins with
    // nothing" would have filled it.
    EXPECT_EQ(listed(f), "");
    // Exit first hides the panel, then closes.
    f.ShowSearch("Name");
    f.Exit();
    EXPECT_FALSE(f.pnlSearch->isVisible());
    EXPECT_TRUE(f.isVisible());
    f.Exit();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Employees, TheEditorsChecksAndWhatEachModeWrites)
{
    // Each refused case is faulty in one point, so the text names the check that caught it.
    // Numbers and I.D.s are compared within the branch, which lets a second 200 with ID-200
    // through, and a changed employee is not compared with itself.
    const struct {
        const char* what;
        int function;
        const char* employee;   // the row edited
        const char* emplNo;
        const char* name;
        const char* id;
        const char* birth;
        const char* status;     // combo item
        const char* refusal;    // "" saved
    } cases[] = {
        {"no number", 1, "", "", "X", "", "", "A", "Enter the Employee Number/Employee No."},
        {"no name", 1, "", "300", " ", "", "", "A", "Enter the Employee Name"},
        {"no status", 1, "", "300", "X", "", "", "", "Select the Employee Status"},
        {"a birth date that is no date", 1, "", "300", "X", "", "1990/02/30", "A", "Enter the Date as yyyy/mm/dd"},
        {"a number the branch has", 1, "", "100", "X", "", "", "A", "Duplicate Cashier Number Entered"},
        {"an I.D. another employee has", 1, "", "300", "X", "ID-100", "", "A", "Duplicate Employee ID Number Entered"},
        {"a number and I.D. of another branch", 1, "", "200", "NEW ONE", "ID-200", "2001/01/31", "A", ""},
        {"a change keeps its own I.D.", 2, "100", "", "JOHN SMITH", "ID-100", "1988/05/17", "R", ""},
        {"a change to another's I.D.", 2, "103", "", "ANNA", "ID-101", "", "A", "Duplicate Employee ID Number Entered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = editor(c.function, c.employee);
        if (!f->edEmplNo->isReadOnly())
            f->edEmplNo->setText(c.emplNo);
        f->edEmplName->setText(c.name);
        f->edIDNo->setText(c.id);
        f->edBirthDate->setText(c.birth);
        f->cmbStatus->setCurrentIndex(QString(c.status).isEmpty() ? -1 : f->cmbStatus->findText(c.status, Qt::MatchStartsWith));
        f->edCellPhone->setText("0820000000");
        xStatusText[1].clear();
        f->Save();
        EXPECT_EQ(xStatusText[1], c.refusal);
        EXPECT_EQ(f->xReturn, QString(c.refusal).isEmpty() ? "OK" : "CANCEL");
    }
    // No gender was picked in the test, so M comes from the editor. SUPER and 0820000000 mark the
    // rows a save has written; the row of branch 02 has neither.
    EXPECT_EQ(row("01", "200"), "200|NEW ONE|2001/01/31|ID-200|M|A||||0820000000|0|SUPER");
    EXPECT_EQ(row("02", "200"), "200|ELSEWHERE|1988/05/17|ID-200|M|A|0829990000|0");
    EXPECT_EQ(row("01", "100"), "100|JOHN SMITH|1988/05/17|ID-100|M|R||||0820000000|0|SUPER");
    // Five rows of the fixture and the one added; changes and refusals add none.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM EMPMaster"), 6);

    // A change shows the stored row with the number locked.
    auto f = editor(2, "101");
    EXPECT_EQ(f->edEmplNo->text(), "101");
    EXPECT_TRUE(f->edEmplNo->isReadOnly());
    EXPECT_EQ(f->cmbGender->currentText(), "F - Female");
    EXPECT_EQ(f->edBirthDate->text(), "1990/02/29");
    keepShot(f.get(), "POS130A");
}

TEST_F(Employees, DeletingAsksFirstAndAFailedBatchKeepsTheEditorOpen)
{
    // NO comes first, as YES takes away the row that both rounds need.
    for (const char* answer : {"NO", "YES"}) {
        SCOPED_TRACE(answer);
        auto f = editor(3, "102");
        EXPECT_EQ(f->btnSave->text(), "DELETE [F10]");
        EXPECT_FALSE(f->pnlEntry->isEnabled());
        env.dialogs.shown.clear();
        env.dialogs.answers = {answer};
        f->Save();
        ASSERT_EQ(env.dialogs.shown.size(), 1);
        EXPECT_EQ(env.dialogs.last().field("xTitle"), "DELETE");
        EXPECT_EQ(row("01", "102").isEmpty(), QString(answer) == "YES");
    }

    // The rows already stored meet the constraint, so it can be added; the change to BAD then
    // passes the editor's checks and fails in the database.
    env.company->exec("ALTER TABLE EMPMaster ADD CONSTRAINT no_bad CHECK (EmplName <> 'BAD')");
    auto f = editor(2, "103");
    f->edEmplName->setText("BAD");
    f->Save();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->xReturn, "CANCEL");
    EXPECT_EQ(f->edEmplName->text(), "BAD");
    EXPECT_TRUE(row("01", "103").contains("ANNA JOOSTE"));
}

TEST_F(Employees, A29FebruaryBirthdayComesOnlyInLeapYears)
{
    // The day is taken from the pinned business date. Employee 101, born on 02/29, is greeted in
    // 2024 and 2028; in 2023 neither the day before nor the day after stands in for it.
    const struct {
        const char* businessDate;
        bool greeted;
    } cases[] = {{"2024/02/29", true}, {"2023/02/28", false}, {"2023/03/01", false}, {"2028/02/29", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.businessDate);
        env.common->pinBusinessDate(c.businessDate);
        // Made anew for each date, so a name from an earlier hit cannot satisfy the check.
        TEmployeeBirthday e;
        EXPECT_EQ(emp_ReadBirthday("101", &e), c.greeted);
        if (c.greeted)
            EXPECT_EQ(e.emplName, "JOANNA BOTHA");
    }
}

// The list's button on the fixture's business date (2024/05/17): employee
// 100's birthday.
class BirthdayButton : public Employees {
protected:
    // Parameters 105 and 106 carry the user and password that the test gives the fake gateway, so
    // the two must be changed together. The message text has the placeholder @AccName#, which a
    // sent message has to show replaced by the employee's name.
    void SetUp() override
    {
        Employees::SetUp();
        smstest::setParam("SYS", 238, "");
        smstest::setParam("SYS", 105, "formuser");
        smstest::setParam("SYS", 106, "formpass-1");
        env.company->exec("INSERT INTO SysTxanSMS (CO, Branch, TxTp, MsgType, TxtHeader, TxtTrailer) "
                          "VALUES ('01', '01', 'POSEMP', 'U', 'Happy birthday @AccName#', '');"
                          "INSERT INTO SYSUser (UserCode, UserName, Status, CellNo) VALUES ('HR', 'hr', 'A', "
                          "'0825550000');"
                          "INSERT INTO SYSUserSMS (CO, Branch, UserCode, TxTp, MsgType) VALUES ('01', '01', 'HR', "
                          "'POSEMP', 'U')");
    }
    // Presses the button on the employee's row with Yes to the question.
    void press(TfrmPOS130& f, const QString& emplNo)
    {
        // All employees are listed first, so that the one asked for can be found whatever filter
        // was set before.
        f.cmbStatus->setCurrentIndex(f.cmbStatus->findText("L - ALL Employees"));
        ASSERT_TRUE(tilltest_seek(f, emplNo));
        env.dialogs.shown.clear();
        env.dialogs.answers = {"YES"};
        f.SendBirthdaySMS();
    }
    static bool tilltest_seek(TfrmPOS130& f, const QString& emplNo)
    {
        for (int r = 0; r < f.grdEmployees->RecordCount(); ++r)
            if (f.grdEmployees->SourceText(r, "EmplNo") == emplNo) {
                // The button works on the current row, so finding the employee also selects it.
                f.grdEmployees->SetCurrentSourceRow(r);
                return true;
            }
        return false;
    }
    // The rows are joined in no set order, which is enough while at most one is logged when this
    // is read.
    QString logged() { return env.company->scalar("SELECT string_agg(concat_ws('|', EmplNo, TranDate, TxTp, Details, Reference), ';') FROM EMPTxans"); }
    smstest::TrustTestAuthority trust;
};

TEST_F(BirthdayButton, TheMessageGoesAndIsLoggedOnlyOnTheDayAndWhenTheGatewayTookIt)
{
    fakegw::FakeFormPostSmsGateway form{"formuser", "formpass-1"};
    smstest::setParam("SYS", 104, form.url());
    TfrmPOS130 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();

    // Not his birthday: nothing sent, nothing said.
    press(f, "103");
    EXPECT_EQ(env.dialogs.shown.size(), 1);   // the question only
    EXPECT_EQ(form.messages().size(), 0);

    // No to the question: nothing read.
    f.cmbStatus->setCurrentIndex(0);
    env.dialogs.shown.clear();
    env.dialogs.answers = {"NO"};
    f.SendBirthdaySMS();
    EXPECT_EQ(form.messages().size(), 0);

    press(f, "100");
    ASSERT_EQ(form.messages().size(), 1);
    EXPECT_TRUE(form.messages().first().text.contains("SMIT")) << form.messages().first().text.toStdString();
    // The log entry has the business date, the cellphone number as details and the I.D. number as
    // reference.
    EXPECT_EQ(logged(), "100|2024/05/17|POSEMP|0821110000|ID-100");
    EXPECT_TRUE(env.dialogs.last().Fields.values().join('|').contains("Employee Birthday Notification Successfully Sent!"));

    // The button sends again on the same day (the log-in's road is the one
    // that skips a greeted employee).
    press(f, "100");
    // The gateway keeps the first message as well, so two means one more was sent.
    EXPECT_EQ(form.messages().size(), 2);

    // A gateway that refuses: "130-03" with the service's reason, nothing logged.
    env.company->exec("DELETE FROM EMPTxans");
    // With the log emptied, an empty answer below shows that the refused send wrote nothing.
    form.setAnswer(fakegw::FakeFormPostSmsGateway::Answer::Refused);
    press(f, "100");
    EXPECT_EQ(logged(), "");
    const QString shown = env.dialogs.last().Fields.values().join('|');
    EXPECT_TRUE(shown.contains("130-03")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Successfully"));
}

} // namespace
