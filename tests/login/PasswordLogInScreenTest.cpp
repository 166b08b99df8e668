// The password log-in screen, driven offscreen against the demo databases:
// typing into its fields, pressing OK, and what it leaves in the session and
// the workstation's till database.
#include "SysFuncGlobal.h"
#include "TestSession.h"
#include "SysLogIn.h"
#include "SysLogInControl.h"
#include "SysLogInForms.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysGrid.h"
#include "TestEnv.h"
#include "TillProbe.h"
#include "forms/CMN999.h"

#include <QBuffer>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;

namespace {

class LogInScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.loadDemo();
        today = QDate::currentDate().toString("yyyy/MM/dd");
        env.common->pinBusinessDate(today);
        xModCode = "POS";
        xServiceKey.clear();
        xDefaultUserPswd.clear();
        testSetSession({.computer = "PSWD-PC"});
        xEXEDescription = "CORVANE : Point of Sale";
        xEXEVersion = "1.0.0";
        xSessionName = "01-01";
    }
    void TearDown() override
    {
        xDefaultUserPswd.clear();
        xComputerName.clear();
    }

    std::unique_ptr<TfrmCMN999> open()
    {
        auto f = std::make_unique<TfrmCMN999>();
        f->show();
        return f;
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The text the message panel shows, empty when it shows nothing.
    static QString status(TfrmCMN999& f)
    {
        return f.StatusBar->Panel(1).OwnerDraw ? xStatusText[1] : QString();
    }
    int tillTables()
    {
        return env.till->count("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'");
    }

    TestEnv env;
    QString today;
};

TEST_F(LogInScreen, LogsInAndBringsTheTillDatabaseUpToDate)
{
    auto f = open();
    EXPECT_EQ(f->xReturn, "START");
    EXPECT_EQ(f->windowTitle(), "CORVANE : Point of Sale");
    EXPECT_EQ(f->StatusBar->Panel(0).Text, "CMN999");
    EXPECT_EQ(f->StatusBar->Panel(3).Text, "Version : 1.0.0");
    EXPECT_EQ(f->cmbDatabase->currentText(), "Corvane Demo Trading");
    EXPECT_EQ(f->focusWidget(), f->edUserCode);

    type(f->edUserCode, "demo");
    EXPECT_EQ(f->edUserCode->text(), "DEMO") << "letters arrive as capitals";
    QTest::keyClick(f->edUserCode, Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->edUserPswd);
    type(f->edUserPswd, "demo1");
    EXPECT_EQ(f->edUserPswd->displayText(), "#####");
    QTest::mouseClick(f->btnOK, Qt::LeftButton);

    EXPECT_EQ(f->xReturn, "OK");
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->sDBDisplayName, "Corvane Demo Trading");
    EXPECT_EQ(xUserCode, "DEMO");
    EXPECT_EQ(xUserPswd, "DEMO1");
    EXPECT_EQ(xCO, "01");
    EXPECT_EQ(xBranch, "01");
    EXPECT_EQ(xDBDisplayName, "Corvane Demo Trading");
    EXPECT_EQ(xSessionName, "01-01-DEMO");
    EXPECT_TRUE(env.dialogs.shown.isEmpty()) << env.dialogs.shown.first().Kind.toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor is put back";

    // The till database was created and its version recorded for this
    // workstation; the upgrade's message has gone from the panel.
    EXPECT_GT(tillTables(), 100);
    EXPECT_EQ(env.till->scalar("SELECT dbversion || '|' || lastupgrade FROM systillcontrol WHERE pcname = 'PSWD-PC'"),
              "14.47.41|" + today);
    EXPECT_EQ(xLocalDBTarget, "14.47.41");
    EXPECT_EQ(xStatusText[1], "Local DB Upgrade in Progress.   Please wait.....");
    EXPECT_EQ(status(*f), "");

    // The next log-in finds the version and upgrades nothing.
    tillprobe::StatementLog log;
    auto g = open();
    type(g->edUserCode, "DEMO");
    type(g->edUserPswd, "DEMO1");
    QTest::keyClick(g->edUserPswd, Qt::Key_Return);
    EXPECT_EQ(g->xReturn, "OK");
    EXPECT_TRUE(log.sent.isEmpty());
}

TEST_F(LogInScreen, RefusalsShowTheirTextAndLeaveTheTillDatabaseAlone)
{
    env.common->exec("INSERT INTO vcSettings (Suite, DisplayName, DisplaySeq) VALUES ('OTHER', 'Other Suite', 9)");
    struct Case {
        const char *user, *pswd;
        int database;   // -1: none selected; 1: a name without settings
        const char* text;
        const char* focus;
    };
    const Case cases[] = {
        {"", "DEMO1", 0, "User Code Cannot be Blank", "edUserCode"},
        {"  ", "DEMO1", 0, "User Code Cannot be Blank", "edUserCode"},
        {"DEMO", " ", 0, "Please enter your Password", "edUserPswd"},
        {"DEMO", "DEMO1", -1, "Select the Log-In Company", "cmbDatabase"},
        {"DEMO", "DEMO1", 1, "Selected Database has NOT Settings Defined", "cmbDatabase"},
        {"system", "X", 0, "The SYSTEM user code is RESERVED", "edUserCode"},
        {"SYSTEM2", "X", 0, "The SYSTEM user code is RESERVED", "edUserCode"},
        // Five letters of it are an ordinary (unknown) code.
        {"syste", "X", 0, "The User Code is INVALID", nullptr},
        {"DEMO", "WRONG", 0, "Password INVALID", nullptr},
    };
    auto f = open();
    f->cmbDatabase->addItem("No Such Company");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        type(f->edUserCode, c.user);
        type(f->edUserPswd, c.pswd);
        f->cmbDatabase->setCurrentIndex(c.database < 0 ? -1 : c.database);
        f->edUserPswd->setFocus();
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        EXPECT_EQ(status(*f), c.text);
        EXPECT_EQ(xStatusKind[1], "Error");
        if (c.focus) {
            EXPECT_EQ(f->focusWidget()->objectName(), c.focus);
        }
        EXPECT_EQ(f->xReturn, "START");
        EXPECT_TRUE(f->isVisible());
    }
    // The wrong password also had its message box, and nothing of the till
    // database was touched before the password was known to be right.
    ASSERT_EQ(env.dialogs.count("MESSAGEBOX"), 1);
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "Password is INVALID");
    EXPECT_EQ(tillTables(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(LogInScreen, TheDefaultPasswordMustBeChanged)
{
    xDefaultUserPswd = "DEMO1";   // the demo user still has the installation's default
    env.dialogs.answers = {"CANCEL"};
    auto f = open();
    type(f->edUserCode, "DEMO");
    type(f->edUserPswd, "DEMO1");
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    ASSERT_EQ(env.dialogs.count("CMN999A"), 1);
    EXPECT_EQ(env.dialogs.last().field("xUserCode"), "DEMO");
    // Cancelled: logged in, but the screen stays open for another try.
    EXPECT_EQ(f->xReturn, "START");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->focusWidget(), f->edUserCode);
    EXPECT_EQ(xUserCode, "DEMO");

    env.dialogs.answers = {"OK"};
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    EXPECT_EQ(env.dialogs.count("CMN999A"), 2);
    EXPECT_EQ(f->xReturn, "OK");
}

TEST_F(LogInScreen, AnExpiredPasswordMustBeChanged)
{
    env.company->exec("UPDATE SYSUserGroup SET PswdExp = 'Y', PswdExpDays = 30");
    const QDate d = QDate::currentDate();
    const struct {
        QString pswdDate;
        bool forced;
    } cases[] = {
        {d.addDays(-31).toString("yyyy/MM/dd"), true},
        {d.addDays(-30).toString("yyyy/MM/dd"), false},   // expires today: not yet
        {d.toString("yyyy/MM/dd"), false},
        {"", true},                                       // no date: the age is unknown
        {"31/12/2023", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pswdDate.toStdString());
        env.company->exec("UPDATE SYSUser SET PswdDate = " + sql_Quote(c.pswdDate));
        env.dialogs.shown.clear();
        env.dialogs.answers = {"CANCEL"};
        auto f = open();
        type(f->edUserCode, "DEMO");
        type(f->edUserPswd, "DEMO1");
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        EXPECT_EQ(env.dialogs.count("CMN999A"), c.forced ? 1 : 0);
        EXPECT_EQ(f->xReturn, c.forced ? "START" : "OK");
    }
    // A group whose passwords do not expire is never asked.
    env.company->exec("UPDATE SYSUserGroup SET PswdExp = 'N'");
    env.dialogs.shown.clear();
    auto f = open();
    type(f->edUserCode, "DEMO");
    type(f->edUserPswd, "DEMO1");
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    EXPECT_EQ(env.dialogs.count("CMN999A"), 0);
    EXPECT_EQ(f->xReturn, "OK");
}

TEST_F(LogInScreen, AFailedTillUpgradeIsToldAndRecordsNoVersion)
{
    // Something in the way of one step of the upgrade.
    env.till->exec("CREATE VIEW sysaudit AS SELECT 'x'::varchar(10) AS co");
    auto f = open();
    type(f->edUserCode, "DEMO");
    type(f->edUserPswd, "DEMO1");
    QTest::mouseClick(f->btnOK, Qt::LeftButton);

    ASSERT_EQ(env.dialogs.count("WARNING"), 1);
    const QString told = env.dialogs.last().field("xWarning");
    EXPECT_TRUE(told.startsWith("Local DB Upgrade FAILED")) << told.toStdString();
    EXPECT_TRUE(told.contains("relation \"sysaudit\"")) << told.toStdString();
    EXPECT_EQ(env.till->count("SELECT count(*) FROM pg_class WHERE relname = 'systillcontrol'"), 0)
        << "nothing of the failed run was kept";
    // The user is logged in all the same; the next log-in tries again.
    EXPECT_EQ(f->xReturn, "OK");

    env.till->exec("DROP VIEW sysaudit");
    env.dialogs.shown.clear();
    auto g = open();
    type(g->edUserCode, "DEMO");
    type(g->edUserPswd, "DEMO1");
    QTest::mouseClick(g->btnOK, Qt::LeftButton);
    EXPECT_EQ(env.dialogs.count("WARNING"), 0);
    EXPECT_EQ(env.till->scalar("SELECT dbversion FROM systillcontrol WHERE pcname = 'PSWD-PC'"), "14.47.41");
}

// Answers the database list with a chosen name; every other dialog goes to
// the environment's answerer.
class TListAnswer : public TDialogHost {
public:
    explicit TListAnswer(TDialogAnswerer& rest) : m_rest(rest), m_previous(dlg_Host()) { dlg_SetHost(this); }
    ~TListAnswer() override { dlg_SetHost(m_previous); }
    QString name;
    int lists = 0;
    TDialogAnswer Show(const TDialogRequest& r) override
    {
        if (r.Kind != "CMN999E")
            return m_rest.Show(r);
        ++lists;
        TDialogAnswer a;
        a.Fields.insert("xDBName", name);
        return a;
    }

private:
    TDialogAnswerer& m_rest;
    TDialogHost* m_previous;
};

TEST_F(LogInScreen, ASupportPersonTypesTheWholeServiceCode)
{
    env.company->exec("INSERT INTO SysConfigS (owner_sid, owner_no) VALUES ('" + sli_ScrambleUserCode("DEMO") + "', '77')");
    xServiceKey = "installation-secret";
    const QString code = sli_ServiceCode("77");
    ASSERT_GT(code.size(), 10);
    auto f = open();
    type(f->edUserCode, "demo");
    type(f->edUserPswd, code.toLower());   // the edit turns it into capitals
    EXPECT_EQ(f->edUserPswd->text(), code) << "the service code fits the password edit";
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    EXPECT_EQ(f->xReturn, "OK") << status(*f).toStdString();
    EXPECT_EQ(xServiceUserCode, "DEMO");
    xServiceKey.clear();
}

TEST_F(LogInScreen, TheLastDatabaseUsedAndItsPictureAreOffered)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImage(7, 5, QImage::Format_RGB32).save(&png, "PNG");
    env.common->exec("INSERT INTO vcSettings (Suite, DisplayName, DisplaySeq, DefCO, DefBranch, Img02) VALUES "
                     "('CORVANE', 'Second Co', 2, '01', '01', decode('" + QString::fromLatin1(png.data().toHex()) +
                     "', 'hex'))");
    // No database used yet on this workstation: the first of the list, and
    // the screen's own picture.
    auto f = open();
    EXPECT_EQ(f->cmbDatabase->count(), 2);
    EXPECT_EQ(f->cmbDatabase->currentText(), "Corvane Demo Trading");
    const QSize own = f->imgBackground->pixmap().size();

    sg_WriteSession("DBDisplayName", "Second Co");
    auto g = open();
    EXPECT_EQ(g->cmbDatabase->currentText(), "Second Co");
    EXPECT_EQ(g->imgBackground->pixmap().size(), QSize(7, 5));
    EXPECT_NE(own, QSize(7, 5));

    // The list dialog (F1 or a click on the label) picks another.
    TListAnswer list(env.dialogs);
    list.name = "Corvane Demo Trading";
    g->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    QTest::keyClick(g.get(), Qt::Key_F1);
    EXPECT_EQ(list.lists, 1);
    EXPECT_EQ(g->cmbDatabase->currentText(), "Corvane Demo Trading");
    EXPECT_EQ(g->focusWidget(), g->edUserCode);
    list.name = "Gone Company";
    g->cmbDatabase->setCurrentIndex(1);
    QTest::mouseClick(g->lblSelectDB, Qt::LeftButton);
    EXPECT_EQ(list.lists, 2);
    EXPECT_EQ(g->cmbDatabase->currentIndex(), 0) << "an unknown name selects the first";
    list.name = "";
    g->cmbDatabase->setCurrentIndex(1);
    QTest::keyClick(g.get(), Qt::Key_F1);
    EXPECT_EQ(g->cmbDatabase->currentIndex(), 1) << "nothing chosen changes nothing";
}

TEST_F(LogInScreen, TheDatabaseListFindsAndReturnsAName)
{
    env.common->exec("INSERT INTO vcSettings (Suite, DisplayName, DisplaySeq) VALUES ('CORVANE', 'Second Co', 2),"
                     " ('CORVANE', 'Another Co', 0), ('OTHER', 'Not Ours', 1)");
    TfrmCMN999E d;
    d.show();
    ASSERT_EQ(d.RowCount(), 3);
    EXPECT_EQ(d.grdDatabases->View()->model()->index(0, 0).data().toString(), "Another Co") << "in display order";
    EXPECT_EQ(d.grdDatabases->View()->model()->headerData(0, Qt::Horizontal).toString(), "Company");
    EXPECT_TRUE(d.pnlFind->isVisible());

    QTest::keyClicks(d.edFind, "sec");
    EXPECT_EQ(d.RowCount(), 1);
    QTest::keyClick(d.edFind, Qt::Key_Return);
    EXPECT_EQ(d.xDBName, "Second Co");
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // Escape first closes the find panel, then the list, with nothing.
    TfrmCMN999E e;
    e.show();
    QTest::keyClick(e.edFind, Qt::Key_Escape);
    EXPECT_FALSE(e.pnlFind->isVisible());
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.RowCount(), 3);
    // A key typed in the grid opens the find panel with it; Esc in the grid
    // closes the panel before the dialog.
    QTest::keyClicks(e.grdDatabases->View(), "an");
    EXPECT_TRUE(e.pnlFind->isVisible());
    EXPECT_EQ(e.edFind->text(), "an");
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        e.grab().save(QDir(dir).filePath("CMN999E.png"));
    ASSERT_LT(e.RowCount(), 3);
    for (int r = 0; r < e.RowCount(); ++r)
        EXPECT_TRUE(e.grdDatabases->View()->model()->index(r, 0).data().toString().contains("an", Qt::CaseInsensitive));
    e.grdDatabases->View()->setFocus();
    QTest::keyClick(e.grdDatabases->View(), Qt::Key_Escape);
    EXPECT_FALSE(e.pnlFind->isVisible());
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.RowCount(), 3) << "every row back";
    QTest::keyClick(e.grdDatabases->View(), Qt::Key_Escape);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(e.xDBName, "");

    // An empty list for the suite stays empty.
    env.common->exec("DELETE FROM vcSettings WHERE Suite = 'CORVANE'");
    TfrmCMN999E empty;
    empty.show();
    EXPECT_EQ(empty.RowCount(), 0);
    EXPECT_FALSE(empty.pnlFind->isVisible());
}

TEST_F(LogInScreen, LooksLikeALogInDialog)
{
    auto f = open();
    type(f->edUserCode, "DEMO");
    QTest::mouseClick(f->btnOK, Qt::LeftButton);   // a message in the status bar
    ASSERT_EQ(status(*f), "Please enter your Password");
    const QImage shot = f->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), f->size());
    for (QWidget* w : std::initializer_list<QWidget*>{f->ImgLogInLogo, f->edUserCode, f->edUserPswd, f->cmbDatabase,
                                                      f->btnOK, f->btnCancel, f->StatusBar}) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_TRUE(f->rect().contains(QRect(w->mapTo(f.get(), QPoint(0, 0)), w->size())))
            << w->objectName().toStdString() << " lies inside the screen";
    }
    // Set CORVANE_SCREENSHOTS to keep the picture.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        shot.save(QDir(dir).filePath("CMN999.png"));

    // Cancel ends with "CANCEL".
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    EXPECT_EQ(f->xReturn, "CANCEL");
    EXPECT_FALSE(f->isVisible());
}

TEST_F(LogInScreen, TheScreensAreThereForTheInteractiveLogIn)
{
    // With the program's own dialog host (no answerer) a kind can be shown
    // only when a screen is registered for it.
    dlg_SetHost(nullptr);
    sli_RegisterLogInScreens();
    for (const char* kind : {"CMN999", "CMN999A", "CMN999B", "CMN999E"})
        EXPECT_TRUE(dlg_CanShow(kind)) << kind;
    dlg_SetHost(&env.dialogs);
}

} // namespace
