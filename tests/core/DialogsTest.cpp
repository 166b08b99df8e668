// The error screen and the standard dialogs: what the showing routines hand
// to the dialog seam, and the real screens driven offscreen.
#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysStatusBar.h"
#include "TestEnv.h"
#include "forms/CMN001.h"
#include "forms/CMN002.h"
#include "forms/CMN003.h"
#include "forms/CMN004.h"
#include "forms/CMN006.h"
#include "forms/CMN007.h"
#include "forms/CMN008.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Only the company and till switches are turned off. The other options keep their defaults, so a
// caller can change more of them before building the environment, as the test that clears connect
// does.
TestEnv::Options commonOnly()
{
    TestEnv::Options o;
    o.company = false;
    o.till = false;
    return o;
}

// Shows dialogs with the real screens (the default host) while alive.
class RealScreens {
public:
    // The old host is read in the initialiser list, before the body replaces it with null; the
    // other order would save null and lose the host to restore.
    RealScreens() : m_previous(dlg_Host()) { dlg_SetHost(nullptr); }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~RealScreens() { dlg_SetHost(m_previous); }

private:
    TDialogHost* m_previous;
};

// Runs act on the modal dialog as soon as it is shown. A dialog still open
// after ten seconds is closed, so a failing test cannot hang the run.
class OnModal {
public:
    // Must be constructed before the call that shows the dialog, because that call does not return
    // until the dialog closes. The timers then fire inside the dialog's own event loop. Both
    // lambdas hold this, so the object has to stay in place and alive until the showing call is
    // back.
    explicit OnModal(std::function<void(QWidget*)> act) : m_act(std::move(act))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                // Polling stops before act runs, so one object acts on one dialog only. A test
                // that shows several dialogs needs a new OnModal for each.
                m_poll.stop();
                m_act(w);
            }
        });
        m_poll.start();
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            // The flag is set even when no modal widget is open by then. Acting on the dialog does
            // not stop the watchdog; it runs until it fires or the object is destroyed.
            timedOut = true;
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        m_watchdog.start(10000);
    }
    bool timedOut = false;

private:
    std::function<void(QWidget*)> m_act;
    QTimer m_poll, m_watchdog;
};

// Sends the key to the child that has the focus, as real typing would, and to the dialog itself
// when no child has it. A key the child ignores travels up to its parents, so shortcuts handled by
// the form still work.
void pressKey(QWidget* dialog, Qt::Key key)
{
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key);
}

} // namespace

// ------------------------------------------------------------------ real screens

TEST(RealDialogs, MessageBoxWithATimerClosesItself)
{
    RealScreens real;
    QString caption, text;
    bool isMessageBox = false;
    // This callback only reads the screen and leaves it open, so the dialog has to be closed by
    // its own 300 ms timer.
    OnModal watch([&](QWidget* w) {
        isMessageBox = qobject_cast<TfrmCMN003*>(w) != nullptr;
        caption = w->windowTitle();
        text = w->findChild<QLabel*>("memMessage")->text();
    });
    QElapsedTimer clock;
    clock.start();
    sg_ShowMessage("Saved", 300);
    EXPECT_FALSE(watch.timedOut);
    // The lower bound allows the timer to fire up to 50 ms early. The upper bound lies well under
    // the ten-second watchdog, so a box closed by the watchdog fails here too.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(isMessageBox);
    EXPECT_EQ(caption, "System Message");
    EXPECT_EQ(text, "\nSaved");
}

TEST(RealDialogs, InformationBoxWithoutATimerWaitsForTheUser)
{
    RealScreens real;
    bool stillOpen = false;
    QString caption, text;
    OnModal watch([&](QWidget* w) {
        caption = w->windowTitle();
        text = w->findChild<QLabel*>("memMessage")->text();
        // The check waits 400 ms to show that a timer value of 0 does not close the box. The
        // pointer w is captured by copy because the callback's parameter is gone by the time this
        // runs, and passing w as context drops the call if the dialog is destroyed first.
        QTimer::singleShot(400, w, [&, w] {
            stillOpen = w->isVisible();
            w->findChild<QPushButton*>("btnClose")->click();
        });
    });
    sg_ShowInformation("Day-end complete", 0);
    EXPECT_FALSE(watch.timedOut);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(caption, "System  Information Message");
    // The information box puts two line breaks before the text, where the message box puts one.
    EXPECT_EQ(text, "\n\nDay-end complete");
}

TEST(RealDialogs, WarningBoxClosesWithEnter)
{
    RealScreens real;
    QString caption;
    OnModal watch([&](QWidget* w) {
        caption = w->windowTitle();
        pressKey(w, Qt::Key_Return);
    });
    sg_ShowWarning("Paper low", 0);
    EXPECT_FALSE(watch.timedOut);
    EXPECT_EQ(caption, "System Warning");
}

TEST(RealDialogs, YesNoBoxAnswers)
{
    RealScreens real;
    struct Case {
        const char* how;
        std::function<void(QWidget*)> act;
        bool expected;
    };
    // Closing the box or pressing Escape counts as No, so a true answer takes the Y key or the Yes
    // button.
    const Case cases[] = {
        {"close box", [](QWidget* w) { w->close(); }, false},
        {"Escape", [](QWidget* w) { pressKey(w, Qt::Key_Escape); }, false},
        {"key Y", [](QWidget* w) { pressKey(w, Qt::Key_Y); }, true},
        {"key N", [](QWidget* w) { pressKey(w, Qt::Key_N); }, false},
        {"Yes button", [](QWidget* w) { w->findChild<QPushButton*>("btnYes")->click(); }, true},
    };
    for (const Case& c : cases) {
        QString title, caption;
        OnModal watch([&](QWidget* w) {
            caption = w->windowTitle();
            title = w->findChild<QLabel*>("lblTitle")->text();
            c.act(w);
        });
        EXPECT_EQ(sg_AskYesNo("Delete Till", "Delete till 05?"), c.expected) << c.how;
        EXPECT_FALSE(watch.timedOut) << c.how;
        EXPECT_EQ(caption, "System Prompt");
        EXPECT_EQ(title, "Delete Till");
    }
}

TEST(RealDialogs, PrintRequestAnswersYesOnEnter)
{
    RealScreens real;
    QString heading;
    OnModal enter([&](QWidget* w) {
        heading = w->findChild<QLabel*>("lblTitle")->text();
        pressKey(w, Qt::Key_Return);
    });
    EXPECT_TRUE(sg_AskPrint("Print the slip?"));
    EXPECT_EQ(heading, "PRINT REQUEST");
    // The first watcher stopped polling when it acted, so it cannot answer this second prompt with
    // Enter.
    OnModal no([&](QWidget* w) { pressKey(w, Qt::Key_N); });
    EXPECT_FALSE(sg_AskPrint("Print the slip?"));
}

TEST(RealDialogs, ErrorScreenForATableErrorWithoutCommentIs320High)
{
    TestEnv env(commonOnly());
    // The two rows differ in whether they have a comment: 12 has an empty one and 13 has text,
    // which decides the layout tested below.
    env.common->exec("INSERT INTO vcErrorMessages (Suite, ErrorNo, Message, Comment) VALUES "
                     "('CORVANE', 12, 'The till is not open', ''), "
                     "('CORVANE', 13, 'The till is closed', 'Open the till first')");
    // Has to come after TestEnv, whose recorder would otherwise take the requests and no real
    // screen would appear. Reverse destruction order puts the recorder back before the environment
    // goes.
    RealScreens real;
    // The starting values cannot pass for a screen that was seen: a height of 0 fails both the
    // check for 320 and the check for more than 320.
    struct Seen {
        int height = 0;
        bool commentShown = true;
        QString number, message, comment, caption;
    };
    // The returned callback keeps a reference to s, so the Seen object must outlive the watcher;
    // that is why each one is declared outside the block.
    const auto look = [](Seen& s) {
        return [&s](QWidget* w) {
            auto* f = qobject_cast<TfrmCMN001*>(w);
            // A failed ASSERT here returns from the lambda only. The dialog then stays open until
            // the watchdog closes it.
            ASSERT_NE(f, nullptr);
            s.height = f->height();
            s.commentShown = f->pnlComment->isVisible();
            s.number = f->lblErrorNo->text();
            s.message = f->memMessage->toPlainText();
            s.comment = f->memComment->toPlainText();
            s.caption = f->windowTitle();
            pressKey(w, Qt::Key_Return);   // Close
        };
    };

    Seen noComment;
    {
        OnModal watch(look(noComment));
        sg_ShowError("&12", "caller text", "COF010", "Save");
        EXPECT_FALSE(watch.timedOut);
    }
    EXPECT_EQ(noComment.caption, "System Error");
    EXPECT_EQ(noComment.height, 320);
    EXPECT_FALSE(noComment.commentShown);
    EXPECT_EQ(noComment.number, "&12");
    // The table's message replaces the caller's text, and the carriage return put before it in the
    // request reads back from the edit box as a line feed.
    EXPECT_EQ(noComment.message, "\nThe till is not open");

    Seen withComment;
    {
        OnModal watch(look(withComment));
        sg_ShowError("&13", "caller text", "COF010", "Save");
    }
    EXPECT_GT(withComment.height, 320);
    EXPECT_TRUE(withComment.commentShown);
    EXPECT_EQ(withComment.message, "\nThe till is closed");
    EXPECT_EQ(withComment.comment, "\nOpen the till first");
    // Both globals are empty again once the error has been shown, so a later error cannot pick up
    // this text.
    EXPECT_TRUE(xErrMessage.isEmpty());
    EXPECT_TRUE(xErrComment.isEmpty());
}

TEST(RealDialogs, SecurityAccessStandsTenPixelsRightPerLevel)
{
    RealScreens real;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect where;
    QString number, notice;
    OnModal watch([&](QWidget* w) {
        where = QRect(w->pos(), w->size());   // position of the window, size of the form
        number = w->findChild<QLabel*>("lblErrorNo")->text();
        notice = w->findChild<QLabel*>("lblNotice")->text();
        pressKey(w, Qt::Key_Return);
    });
    sg_ShowSecurityAccess("POS [14]", "SysAccess", "CheckAccess", 2);
    EXPECT_FALSE(watch.timedOut);
    // Level 2 moves the window 2 x 10 = 20 pixels right of centre. With a screen 800 wide and a
    // form 400 wide, x would be 200 + 20 = 220. The vertical position stays centred whatever the
    // level adds sideways.
    EXPECT_EQ(where.x(), (screen.width() - where.width()) / 2 + 20);
    EXPECT_EQ(where.y(), (screen.height() - where.height()) / 2);
    EXPECT_EQ(number, "POS [14]");
    EXPECT_EQ(notice, "Contact the System Administrator for Access Rights");
}

TEST(RealDialogs, BatchSqlErrorIsAnErrorMessageBox)
{
    RealScreens real;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption, text;
    OnModal watch([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        caption = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // The kind "ERROR" selects the critical icon and the caption "Error", and the carriage return
    // in the text becomes a line feed.
    dlg_MessageBox("SQL Error\rduplicate key value", "ERROR");
    EXPECT_FALSE(watch.timedOut);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text, "SQL Error\nduplicate key value");
}

// ------------------------------------------------------------------ through the seam

TEST(ErrorReporting, TableNumbersCallerTextAndLogMessage)
{
    TestEnv env(commonOnly());
    // Row 14 belongs to another suite, so the case "&14" shows that the look-up matches on the
    // suite as well as the number.
    env.common->exec("INSERT INTO vcErrorMessages (Suite, ErrorNo, Message, Comment) VALUES "
                     "('CORVANE', 12, 'The till is not open', 'Open it'), ('OTHER', 14, 'not ours', '')");
    struct Case {
        const char* errorNo;
        const char* message;
        const char* comment;
    };
    const Case cases[] = {
        {"&12", "\rThe till is not open", "\rOpen it"},
        {"& 12", "\rThe till is not open", "\rOpen it"},
        {"&99", "\rcaller text", "\r"},     // no row: the caller's text
        {"&14", "\rcaller text", "\r"},     // another suite's row
        {"&abc", "\rcaller text", "\r"},    // no number: the caller's text
        {"&", "\rcaller text", "\r"},
        {"100099", "\rcaller text", "\r"},
    };
    for (const Case& c : cases) {
        // Old values are planted in both shared arrays to show that sg_ShowError empties them,
        // also in the cases where no row is found.
        xRetStr[3] = "stale";
        xRetInt[2] = 7;
        sg_ShowError(c.errorNo, "caller text", "COF010", "Save");
        ASSERT_EQ(env.dialogs.count("ERROR"), 1) << c.errorNo;
        // Taking the request out of the list lets the count of 1 hold again on the next pass.
        const TDialogRequest r = env.dialogs.shown.takeFirst();
        // The number is handed on as the caller wrote it, so "& 12" keeps its blank although it
        // finds row 12.
        EXPECT_EQ(r.field("xErrorNo"), c.errorNo);
        EXPECT_EQ(r.field("xMessage"), c.message) << c.errorNo;
        EXPECT_EQ(r.field("xComment"), c.comment) << c.errorNo;
        EXPECT_EQ(r.field("xPrgName"), "COF010");
        EXPECT_EQ(r.field("xRoutine"), "Save");
        EXPECT_EQ(r.field("xVersion"), xEXEVersion);
        EXPECT_TRUE(xErrMessage.isEmpty());
        EXPECT_TRUE(xErrComment.isEmpty());
        EXPECT_TRUE(xRetStr[3].isEmpty());
        EXPECT_EQ(xRetInt[2], 0);
    }

    // The log message goes out with the first error and is then cleared, so the second error
    // carries an empty one.
    xLogMessage = "Batch 17 of 20";
    sg_ShowError("999999", "first", "QOR100", "");
    sg_ShowError("999999", "second", "QOR100", "");
    ASSERT_EQ(env.dialogs.shown.size(), 2);
    EXPECT_EQ(env.dialogs.shown[0].field("xLogMsg"), "Batch 17 of 20");
    EXPECT_EQ(env.dialogs.shown[1].field("xLogMsg"), "");
    EXPECT_TRUE(xLogMessage.isEmpty());
}

TEST(ErrorReporting, FailedLookUpReportsItselfAndPassesTheErrorOn)
{
    TestEnv env(commonOnly());
    // Without the table the look-up itself fails. That failure is reported under 999999 and the
    // exception goes on to the caller; the count of one request shows that the caller's own &12
    // error is not shown as well.
    env.common->exec("DROP TABLE vcErrorMessages");
    EXPECT_THROW(sg_ShowError("&12", "caller text", "COF010", "Save"), EDatabaseError);
    ASSERT_EQ(env.dialogs.shown.size(), 1);
    const TDialogRequest& r = env.dialogs.last();
    EXPECT_EQ(r.field("xErrorNo"), "999999");
    EXPECT_TRUE(r.field("xMessage").startsWith("\rSQL Error on Table: vcErrorMessages :-\r"));
    EXPECT_EQ(r.field("xPrgName"), "SysFuncGlobal");
}

TEST(ErrorReporting, BeforeTheCommonDatabaseIsOpenTheCallersTextStands)
{
    TestEnv::Options o = commonOnly();
    o.connect = false;
    TestEnv env(o);
    // With no connection the look-up failure of the previous test does not arise: nothing is
    // thrown and the number stays "&12" beside the caller's text.
    EXPECT_NO_THROW(sg_ShowError("&12", "Cannot connect", "MAIN000", "FormShow"));
    ASSERT_EQ(env.dialogs.shown.size(), 1);
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rCannot connect");
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "&12");
}

TEST(ErrorReporting, SilentRunShowsNothingAndKeepsTheText)
{
    // The answerer is installed outside the silent block, so a request that got past the silence
    // would be counted in its list.
    TDialogAnswerer answerer;
    {
        TSilentDialogs silent;
        sg_ShowError("999999", "Invalid user", "LOGIN", "sli_LogIn");
        // In a silent run the text stays in the global, without the leading carriage return, for
        // the caller to read; a shown error clears it.
        EXPECT_EQ(xErrMessage, "Invalid user");
        // With nobody to ask, both kinds of question come back as No.
        EXPECT_FALSE(sg_AskYesNo("Continue", "Go on?"));
        EXPECT_FALSE(sg_AskPrint("Print?"));
        sg_ShowMessage("hello", 0);
    }
    EXPECT_EQ(answerer.shown.size(), 0);
    // The text was kept on purpose, so it is cleared here to stop this shared global reaching
    // later tests.
    xErrMessage.clear();
}

TEST(StandardDialogs, RequestsCarryTheirFieldsAndAnswers)
{
    TDialogAnswerer answerer;
    // Answers are used up in the order of the calls, one for each request, including those that
    // ask nothing. Adding or moving a call below shifts the rest: the fourth entry, "YES", has to
    // meet the first sg_AskYesNo.
    answerer.answers = {"OK", "OK", "OK", "YES", "NO", "YES", "OK"};
    sg_ShowInformation("Info text", 0);
    sg_ShowMessage("Message text", 2000);
    sg_ShowWarning("Warning text", 1500);
    EXPECT_TRUE(sg_AskYesNo("Delete", "Delete the till?"));
    EXPECT_FALSE(sg_AskYesNo("Delete", "Delete the till?"));
    EXPECT_TRUE(sg_AskPrint("Print the slip?"));
    sg_ShowSecurityAccess("POS [14]", "SysAccess", "CheckAccess", 1);

    ASSERT_EQ(answerer.shown.size(), 7);
    const auto& s = answerer.shown;
    EXPECT_EQ(s[0].Kind, "INFORMATION");
    // The request holds the plain text; the line breaks before it on the real screen are not part
    // of it.
    EXPECT_EQ(s[0].field("xMessage"), "Info text");
    EXPECT_EQ(s[0].TimerMs, 0);
    EXPECT_EQ(s[1].Kind, "MESSAGE");
    EXPECT_EQ(s[1].TimerMs, 2000);
    EXPECT_EQ(s[2].Kind, "WARNING");
    EXPECT_EQ(s[2].field("xWarning"), "Warning text");
    EXPECT_EQ(s[2].TimerMs, 1500);
    EXPECT_EQ(s[3].Kind, "YESNO");
    EXPECT_EQ(s[3].field("xTitle"), "Delete");
    // A yes/no request already has the carriage return in front of its text, while the print
    // request below passes its text unchanged.
    EXPECT_EQ(s[3].field("xMessage"), "\rDelete the till?");
    EXPECT_EQ(s[5].Kind, "PRINT");
    EXPECT_EQ(s[5].field("xMessage"), "Print the slip?");
    EXPECT_EQ(s[6].Kind, "SECURITY");
    EXPECT_EQ(s[6].field("xErrorNo"), "POS [14]");
    EXPECT_EQ(s[6].field("xPrgName"), "SysAccess");
    EXPECT_EQ(s[6].field("xRoutine"), "CheckAccess");
    EXPECT_EQ(s[6].field("Level"), "1");
}
