// How record classes render values and run their checks.
#include "vtRecord.h"

#include <gtest/gtest.h>

namespace {

// Checks the shared parts the record classes are built from, without a session or a database. Free
// functions turn numbers and texts into quoted literals, TRecordChecks runs blank checks and
// leaves one failure in the caller's variables, and TInsertSQL joins columns and ready-made
// literals into a statement.
TEST(RecordValues, AmountsAreShortestDecimalTextsWithAPoint)
{
    // Negative zero must lose its sign, so that a zero amount has one spelling. The sum of 0.1 and
    // 0.2 is slightly above 0.3 in binary, and rounding to 15 digits removes the excess.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.5, "12.5"},
        {0, "0"},
        {-0.0, "0"},
        {-3.75, "-3.75"},
        {1234.5, "1234.5"},
        {0.1 + 0.2, "0.3"},                         // 15 significant digits at most
        {1.0 / 3.0, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00005, "5E-5"},                          // below 0.0001: exponent form
        {-1.5e-7, "-1.5E-7"},
        {999999999999999.0, "999999999999999"},     // 15 integer digits: still plain
        {1e16, "1E16"},
        {1.5e16, "1.5E16"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vt_AmountText(c.value).toStdString(), c.text) << c.value;
        EXPECT_EQ(vt_Amount(c.value).toStdString(), std::string("'") + c.text + "'");
    }
    EXPECT_EQ(vt_Integer(3), "'3'");
    EXPECT_EQ(vt_Integer(-12), "'-12'");
}

TEST(RecordValues, TextsAreCutBeforeTheyAreQuoted)
{
    EXPECT_EQ(vt_Text("O'Neil"), "'O''Neil'");
    // The cut counts characters of the text, not of the literal: a quote at
    // the cut is doubled and the literal still closes.
    EXPECT_EQ(vt_Text("abc'def", 4), "'abc'''");
    // A limit longer than the text changes nothing; the literal is not padded.
    EXPECT_EQ(vt_Text("abc", 10), "'abc'");
    EXPECT_EQ(vt_Text("", 5), "''");
    EXPECT_EQ(vt_Text(QString(60, QChar('x')), 50), "'" + QString(50, QChar('x')) + "'");
}

TEST(RecordValues, BlankMeansNothingButBlanksAndControlCharacters)
{
    EXPECT_TRUE(vt_Blank(""));
    EXPECT_TRUE(vt_Blank(" \t\r\n\x01"));
    EXPECT_FALSE(vt_Blank(" A "));
    EXPECT_FALSE(vt_Blank("0"));
}

TEST(RecordChecks, StopAtFirstKeepsTheFirstFailureAndTheOtherModeTheLast)
{
    // The code has to start at 0, the value that stands for no failure.
    QString code = "0", message;
    TRecordChecks first(code, message, TRecordChecks::StopAtFirst);
    first.Blank("01", "1", "Company Code is Blank");
    first.Blank("", "2", "Branch Code is Blank");
    first.Blank(" ", "3", "Document Table Code is Blank");
    EXPECT_FALSE(first.Passed());
    EXPECT_EQ(vt_Refusal(code, message), "2 - Branch Code is Blank");

    code = "0";
    message.clear();
    TRecordChecks last(code, message, TRecordChecks::LastFailureWins);
    last.Blank("", "1", "Company Code is Blank");
    last.Blank("", "2", "Branch Code is Blank");
    // A check that passes leaves the recorded failure alone, so 2 remains and is not cleared by
    // the good third value.
    last.Blank("X", "3", "Module Code is Blank");
    EXPECT_FALSE(last.Passed());
    EXPECT_EQ(vt_Refusal(code, message), "2 - Branch Code is Blank");

    code = "0";
    TRecordChecks none(code, message, TRecordChecks::LastFailureWins);
    none.Blank("X", "1", "Company Code is Blank");
    EXPECT_TRUE(none.Passed());
    EXPECT_EQ(code, "0");
}

TEST(RecordInsert, HasTheStatementShapeOfEveryRecordClass)
{
    // Names are joined by a comma and a blank, literals by a comma alone, and both keep the order
    // of the Add calls.
    TInsertSQL s("SYSAUDIT");
    s.Add("CO", vt_Text("01"));
    s.Add("OldValue", vt_Amount(12.5));
    EXPECT_EQ(s.Text(), "INSERT INTO SYSAUDIT ( CO, OldValue ) VALUES ( '01','12.5')");
}

} // namespace
