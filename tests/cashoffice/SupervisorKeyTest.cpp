// Supervisor keys: whom the list offers, a key made with its user number,
// audit row and slip, the refusals (one's own key, a user number that
// could not be stored), the offline-till triggers, the re-print and the
// key slip's bytes against tests/cashoffice/slips/supervisor_key.bin
// (UPDATE_GOLDEN=1 rewrites it).
#include "CashOfficeTestSupport.h"
#include "CofSlipGolden.h"
#include "DialogAnswerer.h"
#include "SysGrid.h"
#include "SysPrtTillSupervisorKey.h"
#include "SysSupervisorKeys.h"
#include "SysUnitOfWork.h"
#include "forms/COF070.h"
#include "forms/COF070A.h"
#include "platform/RawPrinter.h"

#include <QLineEdit>
#include <QRegularExpression>

using namespace qor;

namespace {

// Drives the supervisor-key screens on a company database and checks what they show, store and
// print. A test starts from the users, groups and tills seeded here, opens the list form or a key
// form filled for one user, and reads the outcome back from the tables, the status text and the
// captured print jobs. Scripted dialog answers have to be set before Generate() is called, because
// the question about printing comes up while it runs. The slip's layout is checked apart from the
// database, as plain bytes.
class SupervisorKeys : public coftest::CashOfficeTest {
protected:
    SupervisorKeys() : printer(&capture)
    {
        // GoogleTest builds a new fixture for each test, so the static flag keeps the form's
        // registration to once per process.
        static bool registered = false;
        if (!registered) {
            TfrmCOF070A::Register();
            registered = true;
        }
        // ANNA is in the plain supervisors' group; BEN is in the offline group and already has
        // number 4711 and a 12-digit key; CLERK has Supervisor 'N'; OTHER is linked to company 02.
        // Group SUP exists in both companies, so a description looked up without its company would
        // show up in the list. Tills 07 and 08 are offline, 09 is not.
        env.company->exec(
            "INSERT INTO SYSUserGroup (CO, UserGroup, GroupDesc) VALUES ('01', 'SUP', 'Supervisors'), "
            " ('01', 'OTL', 'Offline Supervisors'), ('02', 'SUP', 'Other company');"
            "INSERT INTO SYSUser (UserCode, UserName, Status, Supervisor, DefTillNo, UserGroup, UserID, SuperCardNo) "
            "VALUES ('ANNA', 'Anna Botha', 'A', 'Y', '03', 'SUP', 0, ''),"
            " ('BEN', 'Ben Nel', 'A', 'Y', '04', 'OTL', 4711, '612345678901'),"
            " ('CLERK', 'Clerk', 'A', 'N', '05', 'SUP', 0, ''),"
            " ('OTHER', 'Elsewhere', 'A', 'Y', '01', 'SUP', 0, ''),"
            " ('" + xUserCode + "', 'Me', 'A', 'Y', '01', 'SUP', 0, '123');"
            "INSERT INTO SYSUserComp (UserCode, CO, Branch, ModCode) VALUES ('ANNA', '01', '01', 'POS'),"
            " ('BEN', '01', '01', 'POS'), ('CLERK', '01', '01', 'POS'), ('OTHER', '02', '01', 'POS'),"
            " ('" + xUserCode + "', '01', '01', 'POS');"
            "INSERT INTO POSTillMaster (CO, Branch, TillNo, OffLineTill) VALUES ('01', '01', '07', 'Y'), "
            " ('01', '01', '08', 'Y'), ('01', '01', '09', 'N')");
        xDefaultPrinter = "SLIPS";
        xBRShortName = "RONDEBOSCH";
    }
    // Reads the user as stored at the moment of the call, so a second screen for the same user
    // carries the number the first key gave them.
    TSupervisor supervisor(const QString& user)
    {
        TSupervisor s;
        s.userCode = user;
        s.userName = env.company->scalar("SELECT UserName FROM SYSUser WHERE UserCode = '" + user + "'");
        s.userGroup = env.company->scalar("SELECT UserGroup FROM SYSUser WHERE UserCode = '" + user + "'");
        s.userID = env.company->count("SELECT UserID FROM SYSUser WHERE UserCode = '" + user + "'");
        return s;
    }
    // Fills the key form by hand where a user would come from the list. The till is 03 for
    // whichever user is passed, even BEN, whose DefTillNo is 04. The form is shown so that the
    // refusal tests can tell from isVisible() that it stayed open.
    std::unique_ptr<TfrmCOF070A> keyScreen(const QString& user)
    {
        const TSupervisor s = supervisor(user);
        auto f = std::make_unique<TfrmCOF070A>();
        f->edUserCode->setText(s.userCode);
        f->edUserName->setText(s.userName);
        f->edTillNo->setText("03");
        f->xUserGroup = s.userGroup;
        f->edUserID->setText(QString::number(s.userID));
        f->show();
        return f;
    }
    QString card(const QString& user)
    {
        return env.company->scalar("SELECT SuperCardNo FROM SYSUser WHERE UserCode = '" + user + "'");
    }
    // The rows are looked up under form code COF070, though the key is made on TfrmCOF070A.
    int audits(const QString& user)
    {
        return rows("SELECT count(*) FROM SysAudit WHERE ModCode = 'COF' AND FormCode = 'COF070' AND Account = '" +
                    user + "'");
    }

    TDialogAnswerer dialogs;
    // Must stay declared ahead of the printer that points to it: members are built in this order
    // and destroyed in reverse, so the capture outlives the printer.
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
};

TEST_F(SupervisorKeys, TheListHoldsTheCompanysSupervisorsOnly)
{
    TfrmCOF070 f;
    // The form lives on the stack, and with delete-on-close set Qt would call delete on it when it
    // closes.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    QStringList users;
    for (int r = 0; r < f.grdUsers->RecordCount(); ++r)
        users << f.grdUsers->SourceText(r, "UserCode") + ":" + f.grdUsers->SourceText(r, "GroupDesc");
    // CLERK drops out for not being a supervisor and OTHER for belonging to company 02; the order
    // fixed here is what later tests rely on when they address rows by index.
    EXPECT_EQ(users.join(','), "ANNA:Supervisors,BEN:Offline Supervisors," + xUserCode + ":Supervisors");
    coftest::screenshot(&f, "COF070");
}

TEST_F(SupervisorKeys, AKeyGetsItsUserNumberAuditRowAndSlip)
{
    auto f = keyScreen("ANNA");
    dialogs.answers = {"YES"};   // print the key
    ASSERT_TRUE(f->Generate());

    const int id = env.company->count("SELECT UserID FROM SYSUser WHERE UserCode = 'ANNA'");
    // A drawn number lies from 4001 to 9997. BEN's 4711 is inside that range, so it has to be
    // avoided by looking at what is taken.
    EXPECT_GE(id, 4001);
    EXPECT_LE(id, 9997);
    EXPECT_NE(id, 4711);
    const QString key = card("ANNA");
    EXPECT_TRUE(QRegularExpression("^6\\d{11}$").match(key).hasMatch()) << key.toStdString();
    EXPECT_EQ(audits("ANNA"), 1);
    EXPECT_EQ(env.company->scalar("SELECT concat_ws('|', CO, Branch, FieldName, FieldDesc, OldText) FROM SysAudit"),
              "01|01|Anna Botha|Supervisor Key Generated|Supervisor Key Generated");
    ASSERT_EQ(capture.Jobs.size(), 1);
    EXPECT_EQ(capture.Jobs[0].Printer, "SLIPS");
    // The key is sent between a three-byte prefix and a closing zero byte; the check below rules
    // out the same digits ending a line of text.
    EXPECT_TRUE(capture.Jobs[0].Data.contains(QByteArray::fromHex("1d6b02") + key.toLatin1() + QByteArray(1, '\0')));
    EXPECT_FALSE(capture.Jobs[0].Data.contains(key.toLatin1() + "\r\n")) << "no readable copy of the key";
    EXPECT_TRUE(dialogs.last().Fields.values().join('|').contains("Key Generated for Till : 03"));
    EXPECT_EQ(rows("SELECT count(*) FROM SVRTrig"), 0) << "not an offline supervisor";

    // The list shows the new card number at once; another key keeps the
    // user number and adds an audit row.
    TfrmCOF070 list;
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    list.show();
    EXPECT_EQ(list.grdUsers->SourceText(0, "SuperCardNo"), key);
    auto again = keyScreen("ANNA");
    dialogs.answers = {"NO"};
    ASSERT_TRUE(again->Generate());
    EXPECT_EQ(env.company->count("SELECT UserID FROM SYSUser WHERE UserCode = 'ANNA'"), id);
    EXPECT_EQ(audits("ANNA"), 2);
    // Jobs add up over the whole test, so a count still at 1 shows that the NO answer printed
    // nothing.
    EXPECT_EQ(capture.Jobs.size(), 1);
}

TEST_F(SupervisorKeys, RefusalsStoreNothing)
{
    {
        SCOPED_TRACE("one's own key");
        auto f = keyScreen(xUserCode);
        EXPECT_FALSE(f->Generate());
        EXPECT_EQ(xStatusText[1].toStdString(), sk_OwnKeyRefusal().toStdString());
        EXPECT_EQ(card(xUserCode), "123");
        EXPECT_EQ(env.company->count("SELECT UserID FROM SYSUser WHERE UserCode = '" + xUserCode + "'"), 0);
        EXPECT_TRUE(f->isVisible());
    }
    {
        SCOPED_TRACE("a user number that could not be stored");
        // Makes the database itself reject ANNA's new number: drawn numbers start at 4001 and her
        // row now allows only those below 4000. BEN's 4711 passes through the second half of the
        // condition, so the constraint can be added to the existing rows.
        env.company->exec("ALTER TABLE SYSUser ADD CONSTRAINT no_number CHECK (UserID < 4000 OR UserCode <> 'ANNA')");
        auto f = keyScreen("ANNA");
        EXPECT_FALSE(f->Generate());
        EXPECT_EQ(card("ANNA"), "");
        EXPECT_EQ(audits("ANNA"), 0);
        EXPECT_TRUE(f->isVisible());
    }
    EXPECT_EQ(capture.Jobs.size(), 0);
}

TEST_F(SupervisorKeys, AUserNumberIsOneNoOtherUserHas)
{
    // Every number but 5000 taken.
    env.company->exec("INSERT INTO SYSUser (UserCode, Status, UserID) SELECT 'U' || n, 'A', n "
                      "FROM generate_series(4001, 9997) n WHERE n NOT IN (4711, 5000)");
    // With one number free out of 5997, a draw that overlooked taken numbers would have to hit
    // 5000 three times running to pass.
    for (int i = 0; i < 3; ++i) {
        TUnitOfWork uow(env.qData.Corvane);
        EXPECT_EQ(sk_DrawUserID(uow), 5000);
    }
    // Two users cannot share a number, whoever writes it.
    EXPECT_THROW(env.company->exec("UPDATE SYSUser SET UserID = 4711 WHERE UserCode = 'ANNA'"), std::exception);
}

TEST_F(SupervisorKeys, OfflineTillsHearOfOfflineSupervisorsOnly)
{
    const struct {
        const char* param134;
        const char* user;
        const char* triggers;
    } cases[] = {{"Y", "BEN", "07:USRUSR:BEN,08:USRUSR:BEN"}, {"Y", "ANNA", ""}, {"N", "BEN", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.param134) + " " + c.user);
        // Triggers of the case before would otherwise be counted again in the joined text.
        env.company->exec("DELETE FROM SVRTrig");
        setParam("BRANCH", 134, c.param134);
        auto f = keyScreen(c.user);
        dialogs.answers = {"NO"};
        ASSERT_TRUE(f->Generate());
        EXPECT_EQ(env.company->scalar("SELECT string_agg(TillNo || ':' || SubAccount || ':' || Account, ',' "
                                      "ORDER BY TillNo) FROM SVRTrig"),
                  c.triggers);
    }
}

TEST_F(SupervisorKeys, TheAuditGridShowsTheNewest50)
{
    // Day n is 2024-01-01 plus n, so 55 rows run from 2024/01/02 to 2024/02/25. The newest 50 are
    // n = 55 down to 6, which puts 2024/01/07 in the last grid row. The row of branch 02 is dated
    // later than them all and would take row 0 if the branch were not filtered.
    env.company->exec("INSERT INTO SysAudit (CO, Branch, ModCode, FormCode, Account, OldText, DTODate, DTOTime, "
                      "DTOUser) SELECT '01', '01', 'COF', 'COF070', 'BEN', 'Supervisor Key Generated', "
                      "to_char(date '2024-01-01' + n, 'YYYY/MM/DD'), '08:00:00', 'SUPER' FROM generate_series(1, 55) n;"
                      "INSERT INTO SysAudit (CO, Branch, ModCode, FormCode, Account, OldText, DTODate, DTOTime) "
                      "VALUES ('01', '02', 'COF', 'COF070', 'BEN', 'other branch', '2025/01/01', '08:00:00')");
    auto f = keyScreen("BEN");
    ASSERT_EQ(f->grdAudit->RecordCount(), 50);
    EXPECT_EQ(f->grdAudit->SourceText(0, "DTODate"), "2024/02/25");
    EXPECT_EQ(f->grdAudit->SourceText(49, "DTODate"), "2024/01/07");
    coftest::screenshot(f.get(), "COF070A");
}

TEST_F(SupervisorKeys, RePrintNeedsAStoredKey)
{
    env.company->exec("UPDATE SYSUser SET SuperCardNo = '123456789' WHERE UserCode = 'ANNA'");
    TfrmCOF070 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // The two refusals come first so that the job count stays 0 until BEN's key of 12 characters
    // is printed.
    const struct {
        int row;
        const char* message;
        int jobs;
    } cases[] = {{0, "NO KEY WAS GENERATED FOR THIS USER", 0},   // ANNA: 9 characters
                 {2, "NO KEY WAS GENERATED FOR THIS USER", 0},   // the session's user: 3
                 {1, "", 1}};                                    // BEN
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // BEN's case expects a blank text, which the refusal before it would otherwise have left
        // filled.
        xStatusText[1].clear();
        f.grdUsers->SetCurrentSourceRow(c.row);
        f.RePrintKey();
        EXPECT_EQ(xStatusText[1].toStdString(), c.message);
        EXPECT_EQ(capture.Jobs.size(), c.jobs);
    }
    EXPECT_TRUE(capture.Jobs[0].Data.contains(QByteArray::fromHex("1d6b02") + "612345678901" + QByteArray(1, '\0')));
    EXPECT_TRUE(capture.Jobs[0].Data.contains("Supervisor : BEN  (Ben Nel)\r\n"));
}

// Needs no database: the layout is built from this struct alone, and its fixed date and time keep
// the bytes the same on every run.
TEST(SupervisorKeySlip, BytesMatchTheExpectedFile)
{
    TSupervisorKeySlip s;
    s.branchShortName = "RONDEBOSCH BRANCH";
    s.date = "2024/06/14";
    s.time = "09:41:05";
    s.userCode = "BEN";
    s.userName = "Ben Nel";
    s.key = "612345678901";
    cofslip::expectGolden("supervisor_key", stsk_Layout(s));
}

} // namespace
