// The program version check against the common database and its screen.
#include "SysFuncGlobal.h"
#include "TestSession.h"
#include "TestEnv.h"
#include "forms/CMN010.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Sets a fixed business date, program name, version and computer, so the values that end up in
// vcVersions are known in advance.
class VersionCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.common->pinBusinessDate("2024/03/01");
        xEXEName = "qorPOS.exe";
        xEXEVersion = "14.50.41";
        xEXEDescription = "Point of Sale";
        testSetSession({.computer = "WS-07"});
    }
    // The key is the program name without its ending: xEXEName is qorPOS.exe, the row is stored
    // under qorPOS.
    QString stored(const char* column)
    {
        return env.common->scalar(QString("SELECT %1 FROM vcVersions WHERE Suite = 'CORVANE' AND PgmName = 'qorPOS'").arg(column));
    }
    // The old date and the computer name OLD are there to be told apart from what SetUp supplies.
    // A row that still carries them was not written by the program.
    void registered(const char* version)
    {
        env.common->exec(QString("INSERT INTO vcVersions (Suite, PgmName, Description, Version, LastUpd, LastPCName) "
                                 "VALUES ('CORVANE', 'qorPOS', 'POS', '%1', '2020/01/01', 'OLD')").arg(version));
    }
    // The lambda is called on the spot, only to switch two options off before the environment is
    // built. As a member, env is constructed before SetUp uses it.
    TestEnv env{[] { TestEnv::Options o; o.till = false; o.company = false; return o; }()};
};

// With no row for the program the check inserts one and lets it start, without asking.
TEST_F(VersionCheck, FirstRunRegistersTheProgram)
{
    EXPECT_TRUE(sg_CheckEXEVersion());
    EXPECT_EQ(stored("Version"), "14.50.41");
    EXPECT_EQ(stored("LastUpd"), "2024/03/01");
    EXPECT_EQ(stored("LastPCName"), "WS-07");
    EXPECT_EQ(stored("Description"), "Point of Sale");
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST_F(VersionCheck, SameVersionShowsNoScreenAndDifferentOneAsks)
{
    registered("14.50.41");
    EXPECT_TRUE(sg_CheckEXEVersion());
    EXPECT_EQ(env.dialogs.shown.size(), 0);

    // No WHERE is needed, the row inserted above is the only one.
    env.common->exec("UPDATE vcVersions SET Version = '14.50.40'");
    env.dialogs.defaultAnswer = "START";
    EXPECT_FALSE(sg_CheckEXEVersion());
    // An assertion that stops the test, since last() below relies on a screen having been shown.
    ASSERT_EQ(env.dialogs.count("CMN010"), 1);
    EXPECT_EQ(env.dialogs.last().field("xSystemVersion"), "14.50.40");
    env.dialogs.defaultAnswer = "OK";
    EXPECT_TRUE(sg_CheckEXEVersion());
}

// The parts are compared as numbers: 041 and 41 are both 41, so no screen appears. As texts the
// two versions would differ.
TEST_F(VersionCheck, StartUpComparesNumberByNumber)
{
    const struct {
        const char* registered;
        const char* program;
        bool asks;
    } cases[] = {
        {"1.0.0", "1.00.00", false},   // the same version written otherwise
        {"14.50.041", "14.50.41", false},
        {"14.50.40", "14.50.41", true},
        {"9.50.00", "14.50.41", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.registered);
        // Each case starts from an empty table, otherwise the row of the case before would still
        // be there.
        env.common->exec("DELETE FROM vcVersions");
        registered(c.registered);
        xEXEVersion = c.program;
        // Emptied so that the count below belongs to this case alone.
        env.dialogs.shown.clear();
        env.dialogs.defaultAnswer = "START";   // the screen, when shown, ends the program
        EXPECT_EQ(sg_CheckEXEVersion(), !c.asks);
        EXPECT_EQ(env.dialogs.count("CMN010"), c.asks ? 1 : 0);
    }
}

// Works on the screen directly, without sg_CheckEXEVersion. Closing it writes the program's
// version only when that is the higher one. From 14.6.0 to 14.50.1 counts as newer because 6 is
// less than 50, although as text "6" sorts after "5".
TEST_F(VersionCheck, ScreenRecordsOnlyANewerProgram)
{
    const struct {
        const char* registered;
        const char* program;
        bool goesOn;
    } cases[] = {
        {"14.50.40", "14.50.41", true},
        {"14.50.41", "14.50.40", false},
        {"14.50.99", "14.50.100", true},   // compared number by number, not as one number
        {"14.6.0", "14.50.1", true},
        {"14.50.1", "14.6.0", false},
    };
    for (const auto& c : cases) {
        env.common->exec("DELETE FROM vcVersions");
        registered(c.registered);
        TfrmCMN010 f;
        // Both versions have to be set before the screen is shown, as the test stands in for the
        // caller here.
        f.xEXEVersion = xEXEVersion = c.program;
        f.xSystemVersion = c.registered;
        f.show();
        f.btnClose->click();
        EXPECT_EQ(f.xReturn == "OK", c.goesOn) << c.registered << " -> " << c.program;
        // A refused program must leave the row as it was, so the registered version is expected
        // back.
        EXPECT_EQ(stored("Version"), QString::fromLatin1(c.goesOn ? c.program : c.registered));
        if (c.goesOn)
            EXPECT_EQ(stored("LastUpd"), "2024/03/01");
    }
}

// The names hold dollar tags, a quote and a semicolon, which would end a quoted text early if they
// were put into the SQL unprotected. Each must come back from the table unchanged.
TEST_F(VersionCheck, AnyComputerNameIsRecordedAsItIs)
{
    for (const char* name : {"$qor$", "W$qor$'; DROP x;--", "$qor1$", "$$", "it's"}) {
        SCOPED_TRACE(name);
        env.common->exec("DELETE FROM vcVersions");
        registered("14.50.40");
        testSwitchSession({.computer = QString::fromUtf8(name)});
        TfrmCMN010 f;
        f.xEXEVersion = xEXEVersion;
        f.xSystemVersion = "14.50.40";
        f.show();
        f.btnClose->click();
        EXPECT_EQ(f.xReturn, "OK");
        EXPECT_EQ(stored("LastPCName"), QString::fromUtf8(name));
        EXPECT_EQ(stored("Version"), "14.50.41");
    }
}

// A dollar-quoted text ends at the first repeat of its tag, so the tag must not occur in the body.
// The body with both $qor$ and $qor1$ forces a choice beyond those two.
TEST(SqlText, DollarQuotingPicksATagTheBodyLacks)
{
    for (const char* body : {"", "x", "$qor$", "a $qor$ b $qor1$ c", "$$"}) {
        SCOPED_TRACE(body);
        const QString q = sql_DollarQuote(QString::fromUtf8(body));
        // The tag runs from the first dollar to the second, the search starting behind the first.
        // For $qor$x$qor$ the second is at 4, so close is 5 and the tag $qor$. The body is the 11
        // - 2 * 5 = 1 character between the tags.
        const int close = int(q.indexOf('$', 1)) + 1;
        const QString tag = q.left(close);
        EXPECT_TRUE(tag.startsWith("$qor") && tag.endsWith('$'));
        EXPECT_TRUE(q.endsWith(tag));
        EXPECT_EQ(q.mid(tag.size(), q.size() - 2 * tag.size()), QString::fromUtf8(body));
        EXPECT_FALSE(QString::fromUtf8(body).contains(tag));
    }
}

// The program is older than the registered version here, a case in which the close button does not
// answer OK. The key lets it go on, and OLD in the row proves that nothing was written.
TEST_F(VersionCheck, CtrlF12GoesOnWithoutChange)
{
    registered("14.50.42");
    TfrmCMN010 f;
    f.xEXEVersion = "14.50.41";
    f.xSystemVersion = "14.50.42";
    f.show();
    QTest::keyClick(&f, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(f.xReturn, "OK");
    EXPECT_EQ(stored("Version"), "14.50.42");
    EXPECT_EQ(stored("LastPCName"), "OLD");
}

// The program is newer, so the screen tries to record it, but there is no row to change. That must
// not pass as success, hence START instead of OK.
TEST_F(VersionCheck, AnUpdateThatFindsNoRowIsAFailure)
{
    TfrmCMN010 f;   // no row registered at all
    f.xEXEVersion = "14.50.41";
    f.xSystemVersion = "14.50.40";
    f.show();
    f.btnClose->click();
    EXPECT_EQ(f.xReturn, "START");
}

TEST(Versions, ProgramNameAndComparison)
{
    xEXEName = "qorPOS.exe";
    EXPECT_EQ(sg_VersionProgramName(), "qorPOS");
    xEXEName = "qorPOS";
    EXPECT_EQ(sg_VersionProgramName(), "qorPOS");
    // Puts back the name with its ending, as xEXEName is a global that outlives this test.
    xEXEName = "qorPOS.exe";
    // Only the sign of the result is promised. 2 is less than 10 although "2" sorts after "1" as
    // text, and a missing part counts as zero, so 1.2 equals 1.2.0.
    EXPECT_LT(sg_CompareVersions("1.2.3", "1.10.0"), 0);
    EXPECT_EQ(sg_CompareVersions("1.2", "1.2.0"), 0);
    EXPECT_GT(sg_CompareVersions("2.0.0", "1.99.99"), 0);
}

} // namespace
