// The fingerprint log-in screens against libfprint's virtual readers: the
// test enrols prints through a virtual reader, stores them as the company
// database's templates, and puts a finger on the reader by writing the
// reader's commands to its socket.
#include "FingerReader.h"
#include "SysBiometrics.h"
#include "SysFuncGlobal.h"
#include "SysLogIn.h"
#include "SysLogInForms.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/CMN999C.h"
#include "forms/CMN999D.h"

#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocalSocket>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;

namespace {

const char* const kReaderVars[] = {"FP_VIRTUAL_DEVICE", "FP_VIRTUAL_DEVICE_STORAGE", "FP_VIRTUAL_IMAGE"};

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& done, int ms = 8000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

class FingerprintLogIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.loadDemo();
        env.common->pinBusinessDate(QDate::currentDate().toString("yyyy/MM/dd"));
        xModCode = "POS";
        xServiceKey.clear();
        xDefaultUserPswd.clear();
        xBDDeviceName.clear();
        testSwitchSession({.computer = "FINGER-PC"});
        xEXEDescription = "CORVANE : Point of Sale";
        xEXEVersion = "1.0.0";
        xSessionName = "01-01";
        // A second user of the demo company, with a BioID for the reader
        // whose templates hold BioIDs.
        env.company->exec(
            "INSERT INTO SYSUser (UserCode, UserPswd, UserName, Status, DefCO, DefBranch, PswdDate, UserGroup, BioID) "
            "VALUES ('CLERK', 'CLERK9', 'Counter Clerk', 'A', '01', '01', to_char(current_date, 'YYYY/MM/DD'), "
            "'ADM', 9)");
        env.company->exec("INSERT INTO SYSUserComp (UserCode, CO, Branch, ModCode) VALUES ('CLERK', '01', '01', 'POS')");
        env.company->exec("UPDATE SYSUser SET BioID = 7 WHERE UserCode = 'DEMO'");
        useReader("FP_VIRTUAL_DEVICE");
    }
    void TearDown() override
    {
        for (const char* v : kReaderVars)
            qunsetenv(v);
        xDefaultUserPswd.clear();
    }

    // Attaches a virtual reader of the kind (its environment variable)
    // listening on a socket of this test; every other kind is detached.
    void useReader(const char* kind)
    {
        for (const char* v : kReaderVars)
            qunsetenv(v);
        socket = dir.filePath(QString::fromLatin1(kind).toLower());
        qputenv(kind, socket.toUtf8());
    }

    // One command to the virtual reader ("SCAN <finger>", ...).
    void send(const QString& command)
    {
        QLocalSocket s;
        s.connectToServer(socket);
        ASSERT_TRUE(s.waitForConnected(3000)) << s.errorString().toStdString();
        s.write(command.toUtf8());
        s.flush();
        // The reader takes one command per connection and drops a waiting
        // connection when the next one arrives: each command is sent once
        // the reader has read the one before and closed its end.
        EXPECT_TRUE(waitFor([&] { return s.state() == QLocalSocket::UnconnectedState; }, 3000))
            << "the reader did not take " << command.toStdString();
    }

    // A print of the finger, enrolled through the virtual reader.
    QByteArray enrol(const QString& finger)
    {
        plat::TFingerReader r;
        EXPECT_TRUE(r.Open()) << r.ErrorText().toStdString();
        send("SET_ENROLL_STAGES 1");
        send("SCAN " + finger);
        const QByteArray print = r.Enrol();
        EXPECT_FALSE(print.isEmpty()) << r.ErrorText().toStdString();
        return print;
    }

    // Templates for the screen: (user code or BioID, finger); a finger
    // beginning with "!" stores those bytes as they are instead of a print.
    void storeTemplates(bool byBioID, const QList<QPair<QString, QString>>& rows)
    {
        for (const auto& [key, finger] : rows) {
            const QByteArray data = finger.startsWith('!') ? finger.mid(1).toUtf8() : enrol(finger);
            const bool ok = byBioID ? sb_StoreBioTemplate(key.toInt(), "Right index", 1, data)
                                    : sb_StoreUserTemplate(key, "Right index", 1, data);
            ASSERT_TRUE(ok) << xErrMessage.toStdString();
        }
    }

    std::unique_ptr<TfrmBioLogIn> open(bool bioID)
    {
        std::unique_ptr<TfrmBioLogIn> f;
        if (bioID)
            f = std::make_unique<TfrmCMN999D>();
        else
            f = std::make_unique<TfrmCMN999C>();
        f->show();
        return f;
    }

    TestEnv env;
    QTemporaryDir dir;
    QString socket;
};

// A reader kind: its screen and the templates it reads.
struct Kind {
    const char* name;
    bool bioID;   // SYSBiometricDetl by BioID (CMN999D), else SYSUserBiometrics by user (CMN999C)
};
const Kind kKinds[] = {{"CMN999C", false}, {"CMN999D", true}};

TEST_F(FingerprintLogIn, AFingerMatchingTheSecondTemplateLogsInAsItsUser)
{
    struct Case {
        const char* name;
        bool otherFormatFirst;   // a template the library cannot read heads the list
    };
    for (const Kind& k : kKinds)
        for (const Case& c : {Case{"two prints", false}, Case{"another maker's template first", true}}) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.name);
            env.company->exec("DELETE FROM SYSUserBiometrics; DELETE FROM SYSBiometricDetl");
            QList<QPair<QString, QString>> rows;
            if (c.otherFormatFirst)
                rows << qMakePair(QString(k.bioID ? "7" : "DEMO"), QString("!DPFP-TEMPLATE-0001"));
            rows << qMakePair(QString(k.bioID ? "7" : "DEMO"), QString("demo-finger"))
                 << qMakePair(QString(k.bioID ? "9" : "CLERK"), QString("clerk-finger"));
            storeTemplates(k.bioID, rows);
            testSwitchSession({.user = QString()});

            auto f = open(k.bioID);
            EXPECT_EQ(f->StatusBar->Panel(0).Text, k.name);
            EXPECT_EQ(f->windowTitle(), "CORVANE : Point of Sale");
            EXPECT_EQ(f->StatusBar->Panel(3).Text, "Version : 1.0.0");
            EXPECT_EQ(f->cmbDatabase->currentText(), "Corvane Demo Trading");
            ASSERT_TRUE(f->Reader->Busy()) << f->StatusText().toStdString();
            EXPECT_FALSE(f->Reader->CanIdentify()) << "the plain virtual reader verifies one print at a time";
            // One scan for each print tried, in the list's order.
            send("SCAN clerk-finger");
            send("SCAN clerk-finger");
            ASSERT_TRUE(waitFor([&] { return f->xReturn != "START"; })) << f->StatusText().toStdString();

            EXPECT_EQ(f->xReturn, "OK");
            EXPECT_EQ(f->result(), QDialog::Accepted);
            EXPECT_EQ(f->sDBDisplayName, "Corvane Demo Trading");
            EXPECT_EQ(xUserCode, "CLERK");
            EXPECT_EQ(xCO, "01");
            EXPECT_EQ(xSessionName, "01-01-CLERK");
            EXPECT_TRUE(sbUserPswd.isEmpty()) << "the stored password is not kept after the log-in";
            if (k.bioID) {
                auto* d = static_cast<TfrmCMN999D*>(f.get());
                EXPECT_EQ(d->sUserCode, "CLERK");
                EXPECT_EQ(d->sBioID, 9);
                EXPECT_EQ(d->lblSensorSN->text(), "Device Serial No: " + f->Reader->DeviceID());
            } else {
                EXPECT_EQ(sbResult, "OK");
            }
            EXPECT_TRUE(env.dialogs.shown.isEmpty()) << env.dialogs.shown.first().Kind.toStdString();
        }
}

TEST_F(FingerprintLogIn, FingersThatDoNotLogInLeaveTheScreenWaitingWithTheReason)
{
    struct Case {
        const char* name;
        bool bioID;
        QList<QPair<QString, QString>> rows;
        QStringList scans;
        QString text;            // the message panel afterwards
        QString messageBox;      // a message box shown, if any
        QString clerkPswd = "CLERK9";
    };
    const QList<Case> cases = {
        {"no match", false, {{"DEMO", "demo-finger"}, {"CLERK", "clerk-finger"}}, {"stranger", "stranger"},
         "No biometric information found on Database", ""},
        {"no match", true, {{"7", "demo-finger"}, {"9", "clerk-finger"}}, {"stranger", "stranger"},
         "No biometric information found on Database", ""},
        {"template without user", false, {{"GHOST", "ghost-finger"}, {"DEMO", "demo-finger"}}, {"ghost-finger"},
         "User Code NOT FOUND on Database (GHOST)", ""},
        // Nobody matched before on this screen, so no code is named.
        {"template without user", true, {{"42", "ghost-finger"}, {"7", "demo-finger"}}, {"ghost-finger"},
         "User Code NOT FOUND on Database ()", ""},
        // The log-in sequence compares the stored password with itself
        // trimmed: one with a blank at its end cannot log in by finger.
        {"stored password with a trailing blank", false, {{"CLERK", "clerk-finger"}}, {"clerk-finger"}, "",
         "System Log-In ERROR\r\rPassword INVALID", "CLERK9 "},
        {"stored password with a trailing blank", true, {{"9", "clerk-finger"}}, {"clerk-finger"},
         "Password INVALID", "", "CLERK9 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bioID ? "CMN999D: " : "CMN999C: ") + c.name);
        env.company->exec("DELETE FROM SYSUserBiometrics; DELETE FROM SYSBiometricDetl");
        env.company->exec("UPDATE SYSUser SET UserPswd = '" + c.clerkPswd + "' WHERE UserCode = 'CLERK'");
        storeTemplates(c.bioID, c.rows);
        env.dialogs.shown.clear();
        testSwitchSession({.user = QString()});

        auto f = open(c.bioID);
        ASSERT_TRUE(f->Reader->Busy()) << f->StatusText().toStdString();
        for (const QString& s : c.scans)
            send("SCAN " + s);
        if (!c.text.isEmpty()) {
            EXPECT_TRUE(waitFor([&] { return f->StatusText() == c.text; })) << f->StatusText().toStdString();
        } else {
            EXPECT_TRUE(waitFor([&] { return env.dialogs.count("MESSAGEBOX") >= 2; }));
        }
        if (!c.messageBox.isEmpty()) {
            ASSERT_FALSE(env.dialogs.shown.isEmpty());
            EXPECT_EQ(env.dialogs.last().field("xMessage"), c.messageBox);
        }
        EXPECT_EQ(f->xReturn, "START");
        EXPECT_TRUE(f->isVisible()) << "the screen stays for the next finger";
        EXPECT_TRUE(waitFor([&] { return f->Reader->Busy(); })) << "and waits for it";
        EXPECT_TRUE(xUserCode.isEmpty());
    }
}

TEST_F(FingerprintLogIn, NothingToMatchIsSaidWhenTheScreenOpens)
{
    // The user-named templates: no rows at all, or only rows that hold no
    // print the library can read.
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> rows;
        QString text;
        int informationBoxes;
    };
    const QList<Case> cases = {
        {"no rows", {}, "NO Biometric Data FOUND", 0},
        {"unreadable rows only", {{"DEMO", "!"}, {"CLERK", "!DPFP-TEMPLATE"}}, "Empty Featureset or Template!", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.company->exec("DELETE FROM SYSUserBiometrics");
        storeTemplates(false, c.rows);
        env.dialogs.shown.clear();
        auto f = open(false);
        EXPECT_EQ(f->StatusText(), c.text);
        EXPECT_FALSE(f->Reader->Busy());
        EXPECT_EQ(env.dialogs.count("INFORMATION"), c.informationBoxes);
    }

    // Templates that cannot be read are reported for each screen's table;
    // the screen stays open without waiting for a finger.
    env.company->exec("ALTER TABLE SYSUserBiometrics RENAME TO SYSUserBiometricsGone;"
                      "ALTER TABLE SYSBiometricDetl RENAME TO SYSBiometricDetlGone");
    struct Failure {
        bool bioID;
        const char *errorNo, *routine;
    };
    for (const Failure& c : {Failure{false, "SBM-001", "sbVerifyID"}, Failure{true, "912M-004", "GetFPData"}}) {
        SCOPED_TRACE(c.errorNo);
        env.dialogs.shown.clear();
        auto f = open(c.bioID);
        EXPECT_FALSE(f->Reader->Busy());
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(env.dialogs.count("ERROR"), 1);
        EXPECT_EQ(env.dialogs.last().field("xErrorNo"), c.errorNo);
        EXPECT_EQ(env.dialogs.last().field("xRoutine"), c.routine);
    }
}

TEST_F(FingerprintLogIn, TheReadersIdentifyTakesTheWholeList)
{
    // A reader with its own store identifies against the whole list with
    // one scan; it knows the fingers enrolled in it.
    useReader("FP_VIRTUAL_DEVICE_STORAGE");
    storeTemplates(false, {{"DEMO", "demo-finger"}, {"CLERK", "clerk-finger"}});
    auto f = open(false);
    ASSERT_TRUE(f->Reader->Busy()) << f->StatusText().toStdString();
    EXPECT_TRUE(f->Reader->CanIdentify());
    send("INSERT demo-finger");
    send("INSERT clerk-finger");
    send("SCAN clerk-finger");
    ASSERT_TRUE(waitFor([&] { return f->xReturn != "START"; })) << f->StatusText().toStdString();
    EXPECT_EQ(f->xReturn, "OK");
    EXPECT_EQ(xUserCode, "CLERK");
}

TEST_F(FingerprintLogIn, ADuePasswordChangeMustBeMadeBeforeTheScreenCloses)
{
    storeTemplates(false, {{"CLERK", "clerk-finger"}});
    struct Case {
        const char* answer;
        const char* xReturn;
    };
    for (const Case& c : {Case{"CANCEL", "START"}, Case{"OK", "OK"}}) {
        SCOPED_TRACE(c.answer);
        xDefaultUserPswd = "CLERK9";
        env.dialogs.shown.clear();
        env.dialogs.answers = QStringList{c.answer};
        testSwitchSession({.user = QString()});
        auto f = open(false);
        send("SCAN clerk-finger");
        ASSERT_TRUE(waitFor([&] { return env.dialogs.count("CMN999A") == 1; }));
        EXPECT_EQ(env.dialogs.last().field("xUserCode"), "CLERK");
        EXPECT_TRUE(waitFor([&] { return f->xReturn == c.xReturn && f->Reader->Busy() == (c.xReturn[0] == 'S'); }));
        // Cancelled: logged in all the same, and the screen stays open.
        EXPECT_EQ(xUserCode, "CLERK");
        EXPECT_EQ(f->isVisible(), c.xReturn[0] == 'S');
    }
}

// Shows the real fingerprint screens and records every other dialog.
class TFingerHost : public TDialogHost {
public:
    explicit TFingerHost(TDialogAnswerer& answerer) : m_answerer(answerer), m_previous(dlg_Host())
    {
        dlg_SetHost(this);
    }
    ~TFingerHost() override { dlg_SetHost(m_previous); }

    QString sensorMessage;

    TDialogAnswer Show(const TDialogRequest& r) override
    {
        if (r.Kind != "CMN999C" && r.Kind != "CMN999D")
            return m_answerer.Show(r);
        m_answerer.shown << r;
        std::unique_ptr<TfrmBioLogIn> f;
        if (r.Kind == "CMN999C")
            f = std::make_unique<TfrmCMN999C>();
        else
            f = std::make_unique<TfrmCMN999D>();
        f->show();
        sensorMessage = f->StatusText();
        QTest::mouseClick(f->btnAbort, Qt::LeftButton);
        TDialogAnswer a;
        a.Result = f->xReturn;
        return a;
    }

private:
    TDialogAnswerer& m_answerer;
    TDialogHost* m_previous;
};

TEST_F(FingerprintLogIn, WithoutAReaderCancelLeadsToThePasswordScreen)
{
    for (const char* v : kReaderVars)
        qunsetenv(v);
    for (const char* code : {"01", "02"}) {
        SCOPED_TRACE(code);
        xBDActive = "Y";
        xBDDeviceCode = code;
        env.dialogs.shown.clear();
        env.dialogs.answers = QStringList{"CANCEL"};   // the password screen, cancelled too
        TFingerHost host(env.dialogs);
        EXPECT_FALSE(slif_LogIn());
        EXPECT_EQ(host.sensorMessage, "Initialializing Biometric Sensor FAILED");
        ASSERT_EQ(env.dialogs.shown.size(), 2);
        EXPECT_EQ(env.dialogs.shown[0].Kind, QString(code) == "01" ? "CMN999C" : "CMN999D");
        EXPECT_EQ(env.dialogs.shown[1].Kind, "CMN999");
    }
    xBDActive = "N";
    xBDDeviceCode.clear();
}

} // namespace
