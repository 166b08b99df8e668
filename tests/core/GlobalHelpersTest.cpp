// The global helpers: business date and time texts, audit stamps, SQL text
// helpers, number and text conversions, controls and status messages.
#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "SysStatusBar.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Checks the global helpers mostly through tables of input and expected result, and runs the SQL
// they build on a real database as well as comparing its text. The business date comes from a
// server function that the tests pin, replace or drop, while the time of day comes from the clock
// installed here. Helpers that read x-globals, such as the work-table name and the form placement,
// get them set just before the call and cleared afterwards. The status bar is checked by its
// painted pixels, because the colour of a message exists only in what is drawn.
class FixedClock : public plat::Clock {
public:
    // Installs itself as the clock on construction, so a test only needs to keep the object alive
    // while it calls the helpers.
    explicit FixedClock(const QDateTime& t) : m_t(t) { plat::SetClock(this); }
    // Without this the platform layer would go on reading the time from a destroyed object.
    ~FixedClock() override { plat::SetClock(nullptr); }
    QDateTime now() const override { return m_t; }

private:
    QDateTime m_t;
};

// Leaves out the company and till databases, which these tests do not touch.
TestEnv::Options commonOnly()
{
    TestEnv::Options o;
    o.company = false;
    o.till = false;
    return o;
}

} // namespace

// ------------------------------------------------------------------ business date

TEST(BusinessDate, DaysAreAddedAcrossMonthYearAndLeapYearEnds)
{
    TestEnv env(commonOnly());
    struct Case {
        const char* serverDate;
        int days;
        const char* expected;
    };
    // Leap years are covered from both sides: 2000 has a 29 February, 1900 has none. 2024/01/31
    // plus 30 passes 29 days of February and lands on 1 March, and 366 days back from 2024/03/01
    // is a full year because of the leap day.
    const Case cases[] = {
        {"2024/03/01", -1, "2024/02/29"}, {"2024/03/01", 0, "2024/03/01"},   {"2023/03/01", -1, "2023/02/28"},
        {"2024/02/28", 1, "2024/02/29"},  {"2024/12/31", 1, "2025/01/01"},   {"2024/01/31", 30, "2024/03/01"},
        {"2024/03/01", -366, "2023/03/01"}, {"2000/02/28", 1, "2000/02/29"}, {"1900/02/28", 1, "1900/03/01"},
    };
    for (const Case& c : cases) {
        // Pinned anew for each case: a helper that kept the first date it read would fail at the
        // third case.
        env.common->pinBusinessDate(c.serverDate);
        EXPECT_EQ(sg_GetDate(c.days), c.expected) << c.serverDate << " + " << c.days;
    }
    env.common->pinBusinessDate("2024/03/01");
    EXPECT_EQ(sg_GetServerDate(), "2024/03/01");
    // An empty date stands for the server's date, a given one is only reformatted.
    EXPECT_EQ(sg_DateToYMD(QString()), "20240301");
    EXPECT_EQ(sg_DateToYMD("2023/12/05"), "20231205");
    EXPECT_EQ(sg_YMDToDate("20231205"), "2023/12/05");
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST(BusinessDate, MissingServerDateRaisesAClearError)
{
    TestEnv env(commonOnly());
    // The function answers no row: the server date is "Not Found".
    env.common->exec("DROP FUNCTION corvane_server_date()");
    // SETOF is what lets the function answer no row at all; a plain scalar function would answer
    // one row holding NULL.
    env.common->exec("CREATE FUNCTION corvane_server_date() RETURNS SETOF varchar LANGUAGE sql AS "
                     "$$ SELECT NULL::varchar WHERE false $$");
    EXPECT_EQ(sg_GetServerDate(), "Not Found");
    // A try block instead of EXPECT_THROW, because the message is checked too.
    try {
        sg_GetDate(0);
        FAIL() << "no error raised";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.Message.contains("Server date unavailable")) << qPrintable(e.Message);
    }
    // A NULL date is no date either.
    env.common->exec("DROP FUNCTION corvane_server_date()");
    // This time one row comes back, but its value is NULL.
    env.common->exec("CREATE FUNCTION corvane_server_date() RETURNS varchar LANGUAGE sql AS $$ SELECT NULL::varchar $$");
    EXPECT_THROW(sg_GetDate(0), EConvertError);
    // A missing date is raised to the caller without an error screen, unlike the failed read in
    // the next test.
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST(BusinessDate, FailedReadShowsTheErrorScreenAndPassesTheErrorOn)
{
    TestEnv env(commonOnly());
    // With the function gone the query itself fails, which gives a database error and not a
    // conversion error.
    env.common->exec("DROP FUNCTION corvane_server_date()");
    EXPECT_THROW(sg_GetDate(0), EDatabaseError);
    // Must hold before last() is used below.
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    const TDialogRequest& r = env.dialogs.last();
    EXPECT_EQ(r.field("xErrorNo"), "999999");
    // Only the start is compared, as the rest of the message is left open.
    EXPECT_TRUE(r.field("xMessage").startsWith("\rSQL Error on Table: XXXXX :-\r")) << qPrintable(r.field("xMessage"));
    EXPECT_EQ(r.field("xPrgName"), "SysFuncGlobal");
    EXPECT_EQ(r.field("xRoutine"), "");
}

// ------------------------------------------------------------------ audit stamps

TEST(AuditStamps, ValuesAndUpdateRunOnTheServerWithQuotedTexts)
{
    TestEnv env(commonOnly());
    env.common->pinBusinessDate("2024/03/01");
    // 42 milliseconds, so that the zero padding to 042 shows in sg_TimeStamp.
    FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(13, 45, 7, 42)));
    // The apostrophe shows which helpers produce SQL and which produce plain text.
    const TestSessionSwitch session({.user = "O'NEIL", .computer = "WS-01"});

    // The text ends with the closing bracket of a VALUES list, so the caller opens the bracket and
    // must not close it.
    EXPECT_EQ(sg_DTOValues(), "'2024/03/01','13:45:07','O''NEIL','WS-01')");
    EXPECT_EQ(sg_DTOUpdate(),
              "DTODate  = '2024/03/01',DTOTime  = '13:45:07',DTOUser  = 'O''NEIL',DTOMacID = 'WS-01'");
    // Meant for reading and not for SQL, so the apostrophe is not doubled.
    EXPECT_EQ(sg_UserStamp(), "2024/03/01 - 13:45:07 - O'NEIL");
    EXPECT_EQ(sg_GetTime(), "13:45:07");
    // Date, time and milliseconds run together in 17 digits.
    EXPECT_EQ(sg_TimeStamp(), "20240301134507042");
    EXPECT_EQ(sg_GetDateTimeStamp(), "20240301-134507");

    env.common->exec("CREATE TABLE stamped (Code varchar(10), DTODate varchar(10), DTOTime varchar(8), "
                     "DTOUser varchar(20), DTOMacID varchar(20))");
    // The audit columns have to come last and in this order, because sg_DTOValues supplies four
    // values and the closing bracket.
    env.common->exec("INSERT INTO stamped (Code, DTODate, DTOTime, DTOUser, DTOMacID) VALUES ('A'," + sg_DTOValues());
    // The doubled apostrophe is stored as a single one.
    EXPECT_EQ(env.common->scalar("SELECT DTODate || '|' || DTOTime || '|' || DTOUser || '|' || DTOMacID FROM stamped"),
              "2024/03/01|13:45:07|O'NEIL|WS-01");
    testSwitchSession({.user = "SUP"});
    // The fragment holds assignments only; SET and WHERE are the caller's.
    env.common->exec("UPDATE stamped SET " + sg_DTOUpdate() + " WHERE Code = 'A'");
    EXPECT_EQ(env.common->scalar("SELECT DTOUser FROM stamped"), "SUP");
}

// ------------------------------------------------------------------ time texts

TEST(TimeTexts, SecondsAndTimeTextsBothWays)
{
    struct Case {
        qint64 seconds;
        const char* text;
    };
    // Hours do not wrap at a day: 90061 = 25 * 3600 + 61 gives 25:01:01, and 360000 gives three
    // digits of hours.
    const Case cases[] = {{3725, "01:02:05"},  {360000, "100:00:00"}, {59, "00:00:59"},
                          {86399, "23:59:59"}, {90061, "25:01:01"},   {86400, "24:00:00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(sg_SecondsToTime(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(sg_TimeToSeconds(c.text), c.seconds) << c.text;
    }
    EXPECT_EQ(sg_SecondsToTime(0), "00:00:00");
    // Negative seconds become zero, so they cannot make the round trip tested above.
    EXPECT_EQ(sg_SecondsToTime(-5), "00:00:00");
    EXPECT_EQ(sg_TimeToSeconds("1:02:05"), 3725);
    // Empty or blank text counts as no time and gives 0, while text that is not a time raises an
    // error.
    EXPECT_EQ(sg_TimeToSeconds(""), 0);
    EXPECT_EQ(sg_TimeToSeconds("   "), 0);
    EXPECT_THROW(sg_TimeToSeconds("ab:cd:ef"), EConvertError);
    EXPECT_THROW(sg_TimeToSeconds("12:3x:00"), EConvertError);

    EXPECT_EQ(sg_DayName(1), "Sunday");
    EXPECT_EQ(sg_DayName(7), "Saturday");
    // Days run from 1 to 7 starting on Sunday; numbers outside give an empty text and no error.
    EXPECT_EQ(sg_DayName(0), "");
    EXPECT_EQ(sg_DayName(8), "");
}

// ------------------------------------------------------------------ numbers

TEST(Numbers, RoundToGoesHalfToEvenOnTheDecimalValue)
{
    struct Case {
        int decimals;
        double value;
        double expected;
    };
    // Ties are judged on the number as written, not on its binary value: 2.675 is stored slightly
    // below the half, yet it goes to the even 2.68, while 1.005 goes to the even 1.00. The sign of
    // the number of decimals does not matter, so -2 rounds 0.375 just as 2 does.
    const Case cases[] = {
        {2, 0.125, 0.12},  {2, 0.375, 0.38},  {-2, 0.375, 0.38}, {2, -0.125, -0.12}, {2, 0.126, 0.13},
        {2, 2.675, 2.68},  {2, 1.005, 1.0},   {2, 9.995, 10.0},  {0, 2.5, 2.0},      {0, 3.5, 4.0},
        {0, -2.5, -2.0},   {0, 0.5, 0.0},     {0, 0.51, 1.0},    {1, 0.04, 0.0},     {1, 0.05, 0.0},
        {1, 0.15, 0.2},    {2, 1234.5, 1234.5}, {3, 1.0005, 1.0}, {2, 1e20, 1e20},   {2, 0.0, 0.0},
        {2, 0.004, 0.0},   {2, 0.005, 0.0},   {2, 0.0051, 0.01}, {2, 99.999, 100.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(sg_RoundTo(c.decimals, c.value), c.expected) << c.decimals << " " << c.value;
    // At most 20 decimals.
    EXPECT_DOUBLE_EQ(sg_RoundTo(25, 1.23456789), 1.23456789);
    // A small negative that rounds to zero must lose its sign, or it could be printed as "-0".
    EXPECT_FALSE(std::signbit(sg_RoundTo(2, -0.001)));
}

TEST(Numbers, TextToFloatAcceptsPlainNumbersOnly)
{
    struct Case {
        const char* text;
        double expected;
    };
    // One optional minus, digits and one point are accepted; anything else gives 0 without an
    // error. Blanks around the number and exponents are refused too, and "12,50" becomes 0, not
    // 1250. A caller cannot tell bad text from a real zero.
    const Case cases[] = {{"12.50", 12.5}, {"-12.5", -12.5}, {"5", 5},       {".5", 0.5},     {"12,50", 0},
                          {" 5", 0},       {"5 ", 0},        {"12 50", 0},   {"", 0},         {"1.2.3", 0},
                          {"1e5", 0},      {"--1", 0},       {"R12.00", 0},  {"0001.250", 1.25}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(sg_TextToFloat(c.text), c.expected) << c.text;
}

TEST(Texts, CellNumbers)
{
    struct Case {
        QString text;
        bool valid;
    };
    // Hyphens, points, brackets and the U+25CF dot are skipped before the digits are judged, but a
    // blank or a trailing line feed makes the number invalid. A pattern ending in "$" could let
    // that line feed through.
    const Case cases[] = {
        {"082 555 1234", false}, {"082-555-1234", true},   {"(0)82.555.1234", true},
        {"0825551234", true},    {QString::fromUtf8("082\u25CF555\u25CF1234"), true}, {"0825551234\n", false},
        {"1825551234", false},   {"082555123", false},     {"002-555-1234", false},
        {"+27825551234", false}, {"08255512345", false},   {"", false},
        // "0", a digit 1 to 9, eight more digits: the second digit may be 0
        {"0605551234", true},    {"(060)555-1234", true},  {"0105551234", true},
        {"0005551234", false},   {"825551234", false},     {"27825551234", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sg_ValidCellNo(c.text), c.valid) << qPrintable(c.text);
}

TEST(Texts, CodesPaddingAndCentring)
{
    // "Y" trims the ends only, "N" removes the blanks inside as well, which turns "0 1" into "01".
    EXPECT_EQ(sg_TextBefore(" 01 - Main Branch", "-", "Y"), "01");
    EXPECT_EQ(sg_TextBefore("0 1 - Main", "-", "N"), "01");
    // Without a delimiter the text before it is the whole text, while the text after it, tested
    // below, is empty.
    EXPECT_EQ(sg_TextBefore(" no delimiter ", "-", "Y"), "no delimiter");
    // The cut is at the first delimiter; a later one stays in the result.
    EXPECT_EQ(sg_TextAfter("01 - Main - East", "-", "Y"), "Main - East");
    EXPECT_EQ(sg_TextAfter("01 - Main East", "-", "N"), "MainEast");
    EXPECT_EQ(sg_TextAfter("no delimiter", "-", "Y"), "");
    EXPECT_EQ(sg_FirstWord("hello big world"), "hello");
    EXPECT_EQ(sg_FirstWord("single"), "single");
    // Points and blanks survive along with the digits; each letter becomes a comma.
    EXPECT_EQ(sg_ReplaceNonDigits("12a.5 b"), "12,.5 ,");
    // (7 - 2) / 2 = 2 blanks go on both sides, so an odd remainder is dropped and the result is 6
    // long, not 7.
    EXPECT_EQ(sg_CentreText("AB", 7), "  AB  ");
    EXPECT_EQ(sg_CentreText("ABCDEFG", 7), "ABCDEFG");
    EXPECT_EQ(sg_PadLeft("7", '0', 3), "007");
    // Padding never shortens: a text already longer than the width comes back whole.
    EXPECT_EQ(sg_PadLeft("1234", '0', 3), "1234");
    EXPECT_EQ(sg_PadRight("AB", '.', 5), "AB...");
}

// ------------------------------------------------------------------ SQL text

TEST(SqlText, QuotedListsAndWorkTableNames)
{
    EXPECT_EQ(sg_QuotedList({"A", "B'C"}), "'A', 'B''C'");
    // An empty list gives empty text, and "IN ()" is not valid in PostgreSQL, so a caller has to
    // handle that case itself.
    EXPECT_EQ(sg_QuotedList({}), "");
    // The suffix of the work-table name comes from this global.
    xSPID = "4711";
    EXPECT_EQ(sg_TempTableName(" Sales "), "tmp_Sales_4711");
    // A table name cannot be passed as a bound value, so a name with other characters is refused
    // outright.
    EXPECT_THROW(sg_TempTableName("x; DROP TABLE y"), EQorError);
    xSPID.clear();
}

TEST(SqlText, SearchFilterText)
{
    // Words are split at "+" and must all occur, in whatever order. With a second column, as
    // below, the whole group is repeated for it and joined by OR.
    EXPECT_EQ(sg_SearchFilter("red+shoe", "Description1", ""),
              " AND ( (T0.Description1 ILIKE '%red%') AND (T0.Description1 ILIKE '%shoe%')) ");
    EXPECT_EQ(sg_SearchFilter("red", "Description1", "Code"),
              " AND ( ( (T0.Description1 ILIKE '%red%'))  OR ( (T0.Code ILIKE '%red%')) ) ");
    // Nothing to search for adds no condition, so the query returns its rows unfiltered.
    EXPECT_EQ(sg_SearchFilter("   ", "Description1", ""), "");
    EXPECT_EQ(sg_SearchFilter("+ +", "Description1", ""), "");
    // Five words at most. The sixth is dropped silently, which can only widen the result.
    const QString six = sg_SearchFilter("a+b+c+d+e+f", "D", "");
    for (const char* w : {"'%a%'", "'%b%'", "'%c%'", "'%d%'", "'%e%'"})
        EXPECT_TRUE(six.contains(QLatin1String(w))) << w;
    EXPECT_FALSE(six.contains("'%f%'"));
    // Words keep their blanks.
    EXPECT_TRUE(sg_SearchFilter("red + big shoe", "D", "").contains("'%red %'"));
    // Column names go into the SQL unquoted, so they are checked like the table name above.
    EXPECT_THROW(sg_SearchFilter("x", "Code; DROP TABLE t", ""), EQorError);
}

TEST(SqlText, SearchFilterFindsWhatTheUserTypedAndNothingMore)
{
    TestEnv env(commonOnly());
    env.common->exec("CREATE TABLE items (Code varchar(10), Description1 varchar(50))");
    env.common->exec("INSERT INTO items VALUES ('A1', 'Red Shoe'), ('A2', 'O''Brien hat'), ('A3', '100% cotton'), "
                     "('A4', '100 cotton'), ('A5', 'back\\slash'), ('A6', 'Blue shoe')");
    struct Case {
        const char* search;
        const char* column2;
        int rows;
    };
    // "SHOE" finds two rows because ILIKE ignores case. Input with apostrophes matches nothing,
    // since they are doubled and stay inside the pattern. An empty search leaves all six rows.
    const Case cases[] = {
        {"red+shoe", "", 1},   {"SHOE", "", 2},       {"shoe+red", "", 1},          {"red++shoe", "", 1},
        {"o'brien", "", 1},    {"x' OR '1'='1", "", 0}, {"'); DROP TABLE items; --", "", 0},
        {"100%", "", 2},       {"100%cotton", "", 2},   // the user's own "%" is a wildcard       {"back\\", "", 1},            {"a4", "Code", 1},
        {"", "", 6},
    };
    for (const Case& c : cases) {
        // The filter starts with AND and names its columns through T0, so the query needs a
        // condition before it and that alias.
        const QString sql = "SELECT count(*) FROM items T0 WHERE 1 = 1" +
                            sg_SearchFilter(c.search, "Description1", c.column2);
        EXPECT_EQ(env.common->count(sql), c.rows) << c.search << " -> " << qPrintable(sql);
    }
    EXPECT_EQ(env.common->count("SELECT count(*) FROM items"), 6);
}

// ------------------------------------------------------------------ JSON

TEST(Texts, TextToJsonEscapesWhatItInserts)
{
    // In mode "Y" a line without a key becomes Message with a number counted from 1. Mode "X"
    // below counts from 0, and "N" drops such lines.
    EXPECT_EQ(sg_TextToJSON("Name: Ann#brhello#br", "Y", "#br", ":"), "{\"Name\": \"Ann\",\"Message1\": \"hello\"}");
    EXPECT_EQ(sg_TextToJSON("hello#brworld", "X", "#br", ":"), "{\"Message0\": \"hello\",\"Message1\": \"world\"}");
    EXPECT_EQ(sg_TextToJSON("hello#brKey: v", "N", "#br", ":"), "{\"Key\": \"v\"}");
    // A leading key character makes no key.
    EXPECT_EQ(sg_TextToJSON(":x", "Y", "#br", ":"), "{\"Message1\": \":x\"}");

    // Quote, backslash, line feed, tab and a control character all have to be escaped in JSON, and
    // the quote in the last line sits in a key.
    const QString tricky = "Note: say \"hi\" \\ now#brline1\nline2\t\x01#brQuote\": x";
    const QString json = sg_TextToJSON(tricky, "Y", "#br", ":");
    QJsonParseError err;
    // Parsed instead of compared as text, so each valid way of escaping passes.
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &err);
    ASSERT_EQ(err.error, QJsonParseError::NoError) << qPrintable(json);
    const QJsonObject o = doc.object();
    EXPECT_EQ(o.value("Note").toString(), "say \"hi\" \\ now");
    EXPECT_EQ(o.value("Message1").toString(), "line1\nline2\t\x01");
    EXPECT_EQ(o.value("Quote\"").toString(), "x");

    // Nothing usable: an empty object, still valid JSON.
    EXPECT_EQ(sg_TextToJSON("", "Y", "#br", ":"), "{}");
    // Blank lines are skipped, so they make no empty messages.
    EXPECT_EQ(sg_TextToJSON(" #br ", "Y", "#br", ":"), "{}");
}

// ------------------------------------------------------------------ controls

TEST(Controls, CombosAndGrids)
{
    QComboBox combo;
    combo.addItems({"01 - Main", "02 - East ", " 02 - Copy"});
    EXPECT_EQ(sg_ComboIndexOf("", &combo, 1), -1);
    // Mode 1 compares the trimmed code before the hyphen. Both 02 entries match and the first one
    // wins.
    EXPECT_EQ(sg_ComboIndexOf(" 02", &combo, 1), 1);
    // Mode 0 compares the whole trimmed text, which is why the code alone is not found below.
    EXPECT_EQ(sg_ComboIndexOf("02 - East", &combo, 0), 1);
    EXPECT_EQ(sg_ComboIndexOf("02", &combo, 0), -1);

    QComboBox multi;
    // The combo is made the parent because setModel does not take ownership of the model.
    auto* model = new QStandardItemModel(0, 2, &multi);
    using Row = std::pair<const char*, const char*>;
    for (const auto& [code, name] : std::initializer_list<Row>{{"A", "Alpha"}, {"B", "Beta"}, {"A", "Again"}})
        model->appendRow({new QStandardItem(code), new QStandardItem(QString(" %1 ").arg(name))});
    multi.setModel(model);
    multi.setCurrentIndex(1);
    EXPECT_EQ(sg_ColumnComboText(&multi, 1), "Beta");
    EXPECT_EQ(sg_ColumnComboIndexOf("A", &multi, 0), 2);   // the last match
    // No match gives 0, not the -1 of sg_ComboIndexOf, so a missing code looks the same as a match
    // in the first row.
    EXPECT_EQ(sg_ColumnComboIndexOf("Z", &multi, 0), 0);

    const auto fill = [](QTableWidget& g) {
        g.setColumnCount(2);
        g.setRowCount(5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 2; ++c) {
                // Each text names its row and column, so the checks show which cells were kept.
                auto* item = new QTableWidgetItem(QString("r%1c%2").arg(r).arg(c));
                item->setBackground(Qt::yellow);
                g.setItem(r, c, item);
            }
    };
    QTableWidget grid;
    fill(grid);
    sg_ClearGrid(&grid, true, 2);   // emptied, rows kept, header and footer untouched
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.item(0, 0)->text(), "r0c0");
    EXPECT_EQ(grid.item(3, 1)->text(), "");
    // Emptying a cell also removes its colour, not only its text.
    EXPECT_EQ(grid.item(3, 1)->background().style(), Qt::NoBrush);
    EXPECT_EQ(grid.item(4, 1)->text(), "r4c1");
    sg_ClearGrid(&grid, true, 0);   // cut to header, one row and footer
    EXPECT_EQ(grid.rowCount(), 3);
    // The last row left is one emptied before; the old footer text r4c0 is not carried up.
    EXPECT_EQ(grid.item(2, 0)->text(), "");
    EXPECT_EQ(grid.item(0, 1)->text(), "r0c1");

    QTableWidget plain;
    fill(plain);
    sg_ClearGrid(&plain, false, 1);
    // Without a footer, the header and one emptied row remain.
    EXPECT_EQ(plain.rowCount(), 2);
    EXPECT_EQ(plain.item(1, 0)->text(), "");
    EXPECT_EQ(plain.item(0, 0)->text(), "r0c0");
}

TEST(Controls, Cursor)
{
    sg_SetCursor("busy");
    // Must not be null, as the next line dereferences it.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    sg_SetCursor("HAND");
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    // An unknown name leaves the cursor as it was.
    sg_SetCursor("nonsense");
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    sg_SetCursor("SQL");
    sg_SetCursor("BUSY");
    // Qt keeps override cursors on a stack, with one restore needed for each one set. A single
    // reset has to bring back the normal cursor however many calls came before.
    sg_SetCursor("Reset");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Controls, FormPlacement)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget form;
    form.resize(200, 100);
    EXPECT_EQ(sg_CentreTop(&form, 0), (screen.height() - 100) / 2);
    // Each step is 10 pixels, so 2 moves the form 20 to the right; a negative step, as below, is
    // ignored here.
    EXPECT_EQ(sg_CentreLeft(&form, 2), (screen.width() - 200) / 2 + 20);
    EXPECT_EQ(sg_CentreLeft(&form, -3), (screen.width() - 200) / 2);

    xBranchCategory = "H";
    // The left step 3 gives 30 pixels, whereas -4 in the second call is taken as 4 single pixels
    // to the left. This call also stretches the form until 30 pixels above the bottom of the
    // screen.
    sg_PlaceForm(&form, 2, 3, 1);
    const int top = (screen.height() - 100) / 2 + 30 + 30;
    EXPECT_EQ(form.pos(), QPoint((screen.width() - 200) / 2 + 30, top));
    EXPECT_EQ(form.height(), screen.height() - top - 30);
    xBranchCategory = "S";
    // The first call changed the height, and centring depends on it.
    form.resize(200, 100);
    sg_PlaceForm(&form, 2, -4, 0);
    EXPECT_EQ(form.pos(), QPoint((screen.width() - 200) / 2 - 4, (screen.height() - 100) / 2 + 20 + 30));
    EXPECT_EQ(form.height(), 100);
    xBranchCategory.clear();
}

// ------------------------------------------------------------------ status messages

namespace {
// Reads the colour near the right edge of a panel at half height, away from the start of its text.
// grab() paints the bar into an image, so it need not be on the screen.
QColor pixelAt(TStatusBar& bar, int panel, int fromRight)
{
    const QImage img = bar.grab().toImage();
    const QRect r = bar.PanelRect(panel);
    return img.pixelColor(r.right() - fromRight, r.center().y());
}

bool hasColour(TStatusBar& bar, int panel, const QColor& colour)
{
    const QImage img = bar.grab().toImage();
    // Leaves out the first 30 pixels of the panel. The loops include right() and bottom(), which
    // in a QRect still lie inside.
    const QRect r = bar.PanelRect(panel).adjusted(30, 0, 0, 0);
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (img.pixelColor(x, y) == colour)
                return true;
    return false;
}
} // namespace

TEST(StatusMessages, ErrorOnABarWithAButtonPaintsTheNextPanelRed)
{
    TStatusBar bar;
    bar.AddPanel("code", 60);
    bar.AddPanel("*View", 80, true);
    bar.AddPanel("", 160);
    bar.AddPanel("", 160);
    bar.resize(500, 22);

    // Message 1 goes to panel 2 because panel 1 holds the button, but the globals keep it under
    // its own number 1.
    sg_StatusMessage("Error", "Something failed", &bar, 1);
    EXPECT_EQ(xStatusText[1], "Something failed");
    EXPECT_EQ(xStatusKind[1], "Error");
    EXPECT_TRUE(bar.Panel(2).OwnerDraw);
    EXPECT_FALSE(bar.Panel(1).OwnerDraw);
    EXPECT_EQ(pixelAt(bar, 2, 3), QColor(Qt::red));
    EXPECT_TRUE(hasColour(bar, 2, Qt::white));   // the text

    sg_StatusMessage("Msg", "Day-End Running", &bar, 2);
    EXPECT_EQ(pixelAt(bar, 3, 3), QColor(213, 255, 213));

    // Clearing takes the message number and not the panel number, with the same shift past the
    // button.
    sg_ClearStatusMessage(&bar, 1);
    EXPECT_FALSE(bar.Panel(2).OwnerDraw);
    EXPECT_NE(pixelAt(bar, 2, 3), QColor(Qt::red));
}

TEST(StatusMessages, WithoutAButtonMessageOneIsPanelOne)
{
    TStatusBar bar;
    bar.AddPanel("code", 60);
    bar.AddPanel("", 200);
    bar.AddPanel("", 200);
    bar.resize(460, 22);
    // With no button there is no shift, so message and panel numbers agree.
    sg_StatusMessage("Warn", "Careful", &bar, 1);
    EXPECT_TRUE(bar.Panel(1).OwnerDraw);
    EXPECT_EQ(pixelAt(bar, 1, 3), QColor(Qt::yellow));
    // A later message in the same slot replaces the earlier one.
    sg_StatusMessage("Alert", "Check", &bar, 1);
    EXPECT_EQ(pixelAt(bar, 1, 3), QColor(255, 166, 166));
    // An index beyond the bar's panels changes nothing and does not fail.
    sg_StatusMessage("Info", "x", &bar, 6);
    // The message is recorded in the globals even though the bar has no panel to show it.
    EXPECT_EQ(xStatusKind[6], "Info");
}
