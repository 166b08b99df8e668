// The pure rules of SMS voucher batches: the 13-digit number and key of a
// line, the amounts a user or a file may give, and the reading of CSV text.
#include "SysCodePage.h"
#include "SysFuncGlobal.h"
#include "SysVouchBatch.h"

#include <gtest/gtest.h>

// Tables of cases check the batch functions that need no screen or database, calling each one
// directly. Those for CSV fit together: vb_DecodeCsv turns bytes into text, vb_ParseCsv splits the
// text into records, vb_ColumnRefusal checks the chosen columns against them, and vb_PreviewRows
// marks each record as accepted or refused. The code page and the parameter list are globals, so
// the tests that change them save the old value and put it back.
TEST(VoucherBatchRules, NumberAndKeyOfALine)
{
    struct Case {
        const char* n;
        bool ok;
        const char* no;
        const char* key;
    };
    // The number is padded on the left with fives to twelve digits, and an EAN-13 check digit
    // follows. For 4711 that is 555555554711: weights 1 and 3 in turn sum to 109, and 1 more
    // reaches 110, so the result is 5555555547111. The key is the same number split 4-5-4 by
    // hyphens.
    const Case cases[] = {
        {"1", true, "5555555555512", "5555-55555-5512"},
        {"4711", true, "5555555547111", "5555-55554-7111"},
        {"1234567890", true, "5512345678905", "5512-34567-8905"},
        {" 42 ", true, "5555555555420", "5555-55555-5420"},
        {"0", false, "", ""},              // the sequence is not defined
        {"", false, "", ""},
        {"12345678901", false, "", ""},    // more than ten digits
        {"12a", false, "", ""},
        {"-5", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // A new value for each case, so a refused input is seen to leave both parts empty and
        // nothing carries over from the row before.
        TBatchVoucherNo v;
        EXPECT_EQ(vb_VoucherNoOf(c.n, v), c.ok);
        EXPECT_EQ(v.No, c.no);
        EXPECT_EQ(v.Key, c.key);
    }
}

TEST(VoucherBatchRules, AmountsArePositivePlainNumbers)
{
    struct Case {
        const char* text;
        bool ok;
        double amount;
    };
    // Amounts are rounded to cents, with halves going up, before zero is refused: 0.005 becomes
    // 0.01 and passes, while 0.004 becomes 0 and fails. 2.675 must give 2.68 although its binary
    // value lies slightly below the half. Exponents, currency letters and decimal commas are
    // refused.
    const Case cases[] = {
        {"50", true, 50},       {"50.5", true, 50.5},  {" 12.00 ", true, 12}, {".5", true, 0.5},
        {"0.005", true, 0.01},  {"2.675", true, 2.68}, {"0", false, 0},       {"0.00", false, 0},
        {"0.004", false, 0},    {"-5", false, 0},      {"R50", false, 0},     {"1.2.3", false, 0},
        {"", false, 0},         {".", false, 0},       {"1e5", false, 0},     {"50,00", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from -1 shows that a refused text sets the amount to 0 and does not leave it
        // untouched.
        double v = -1;
        EXPECT_EQ(vb_ParseAmount(c.text, v), c.ok);
        EXPECT_DOUBLE_EQ(v, c.amount);
    }
}

TEST(VoucherBatchRules, CsvFieldsFollowTheQuotingRules)
{
    struct Case {
        const char* name;
        QString text;
        QChar delimiter;
        QList<QStringList> records;
    };
    // A quote has a special meaning only at the start of a field; inside an unquoted one it is
    // plain text. Delimiters and line breaks within quotes belong to the field. A line end after
    // the last record adds no empty record, while ",," is one record of three empty fields.
    const Case cases[] = {
        {"plain, CRLF", "a,b,c\r\n1,2,3\r\n", ',', {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"LF and no line end at the end", "a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}},
        {"a lone CR ends a record", "a\rb", ',', {{"a"}, {"b"}}},
        {"quoted delimiter", "\"Dube, L\",2", ',', {{"Dube, L", "2"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x", ',', {{"say \"hi\"", "x"}}},
        {"line break inside quotes", "\"a\r\nb\",c\r\nd,e", ',', {{"a\r\nb", "c"}, {"d", "e"}}},
        {"empty fields", ",,\r\n", ',', {{"", "", ""}}},
        {"quoted empty field", "\"\",x", ',', {{"", "x"}}},
        {"quote inside an unquoted field stays", "ab\"c,d", ',', {{"ab\"c", "d"}}},
        {"semi-colon", "0821234567;Ann;50", ';', {{"0821234567", "Ann", "50"}}},
        {"colon", "0821234567:Ann:50", ':', {{"0821234567", "Ann", "50"}}},
        {"pipe", "0821234567|Ann, B|50", '|', {{"0821234567", "Ann, B", "50"}}},
        {"dot", "0821234567.Ann.\"50.5\"", '.', {{"0821234567", "Ann", "50.5"}}},
        {"blank file", "", ',', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error argument is left out here; it is optional.
        EXPECT_EQ(vb_ParseCsv(c.text, c.delimiter), c.records);
    }
}

TEST(VoucherBatchRules, CsvTextIsUtf8WhenValidElseTheWorkstationCodePage)
{
    const QString saved = qor::xAnsiCodePage;
    // Bytes that form valid UTF-8 are read as such whatever the code page. EB or 89 standing alone
    // is not valid, so the code page decides, and both give the same letter in their own page. In
    // the last case the mark is dropped although the rest is read as cp1252.
    const struct {
        const char* name;
        const char* codePage;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8 with a byte-order mark", "cp1252", QByteArray("\xEF\xBB\xBFZo\xC3\xAB,1"), QString::fromUtf8("Zo\u00EB,1")},
        {"UTF-8 without a mark", "cp1252", QByteArray("Jos\xC3\xA9,0821234567"), QString::fromUtf8("Jos\u00E9,0821234567")},
        {"UTF-8 without a mark, other code page", "cp850", QByteArray("Jos\xC3\xA9"), QString::fromUtf8("Jos\u00E9")},
        {"plain ASCII", "cp850", QByteArray("Ann,50"), QString("Ann,50")},
        {"cp1252", "cp1252", QByteArray("Zo\xEB,1"), QString::fromUtf8("Zo\u00EB,1")},
        {"cp850", "cp850", QByteArray("Zo\x89,1"), QString::fromUtf8("Zo\u00EB,1")},
        {"a mark before bytes that are no UTF-8", "cp1252", QByteArray("\xEF\xBB\xBFZo\xEB"),
         QString::fromUtf8("Zo\u00EB")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The decoder reads this global when it is called, so it must be set before the call.
        qor::xAnsiCodePage = c.codePage;
        EXPECT_EQ(vb_DecodeCsv(c.bytes), c.text);
    }
    qor::xAnsiCodePage = saved;
}

TEST(VoucherBatchRules, AQuoteLeftOpenIsReportedWithItsLine)
{
    const struct {
        const char* name;
        QString text;
        const char* error;
    } cases[] = {
        {"open on the second line", "a,b\r\n1,\"Dube, L\r\n2,3\r\n4,5\r\n", "Quote not Closed on Line 2 of the CSV File"},
        {"after a closed quote that spans lines", "\"x\r\ny\",1\r\n2,\"z\n3,4", "Quote not Closed on Line 3 of the CSV File"},
        {"LF and CR line ends count", "a\nb\rc\n\"d", "Quote not Closed on Line 4 of the CSV File"},
        {"all quotes closed", "\"a\r\nb\",c\r\nd,e", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content shows that a successful parse clears the error.
        QString error = "x";
        const QList<QStringList> records = vb_ParseCsv(c.text, ',', &error);
        EXPECT_EQ(error, c.error);
        // An open quote yields no records at all, so the rows before it cannot be imported by
        // mistake.
        EXPECT_EQ(records.isEmpty(), QString(c.error).size() > 0);
    }
}

TEST(VoucherBatchRules, AChosenColumnTheFileLacksIsRefused)
{
    // The widest record that will be read sets the number of columns. The title has four, so
    // skipping it leaves three, from Ann's record; Ben's two do not lower that.
    const QList<QStringList> records = {{"Cell", "Name", "Amount", "Address"}, {"0821234567", "Ann", "50"},
                                        {"0821234568", "Ben"}};
    const struct {
        const char* name;
        // The order is cell number, name, amount, address, and 0 means not chosen.
        TImportColumns cols;
        bool skipFirst;
        const char* refusal;
    } cases[] = {
        {"amount in column 5 of 3", {1, 2, 5, 0}, true, "The CSV File has no Column 5 for the Amount (it has 3)"},
        {"address in column 4 once the title line is skipped", {1, 2, 3, 4}, true,
         "The CSV File has no Column 4 for the Address (it has 3)"},
        {"the title line counts when it is read", {1, 2, 3, 4}, false, ""},
        {"a short record does not decide", {1, 2, 3, 0}, true, ""},
        {"0 is no column", {1, 0, 0, 0}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb_ColumnRefusal(records, c.cols, c.skipFirst), c.refusal);
    }
}

TEST(VoucherBatchRules, ACellNumberServesOneLineAndAmountsStayWithinTheMaximum)
{
    const QList<TParameter> savedParams = qor::xParameters;
    // Sets the maximum voucher value to 500 for the first preview.
    qor::xParameters = {{"POS", 18, QString(), "500"}};
    const QList<QStringList> records = {
        {"0821234567", "50"},   {"0821234567", "60"},   // the same number twice in the file
        {"0831111111", "70"},                          // already on a line of the batch
        {"0715550001", "500"},  {"0715550002", "500.01"}, {"0715550003", "100000000000000000000"},
        {"0715550004", ""},                            // the default, above the maximum
        {"0715550005", "40"},   {"0715550005", "R5"},   // a refused row takes no number from the next
        {"0715550006", "R5"},   {"0715550006", "45"},
    };
    TImportColumns cols;
    cols.CellNo = 1;
    cols.Amount = 2;
    int errors = 0;
    // The default of 650 is deliberately above the maximum, and the last argument lists the
    // numbers already on the batch.
    const QList<TImportRow> rows = vb_PreviewRows(records, cols, false, 650, false, errors, {}, {"0831111111"});
    QStringList statuses;
    for (const TImportRow& r : rows)
        statuses << r.Status;
    // The maximum itself is allowed: 500 passes and 500.01 does not. A default above it is refused
    // as well. The second row of 0715550005 has a bad amount too but reports the duplicate, so the
    // cell number is judged first. The refused first row of 0715550006 does not reserve the
    // number, so its second row passes.
    EXPECT_EQ(statuses, QStringList({"", "Cell.Duplicate", "Cell.Duplicate", "", "Amount.Error", "Amount.Error",
                                     "Amount.Error", "", "Cell.Duplicate", "Amount.Error", ""}));
    EXPECT_EQ(errors, 7);

    // Without the parameter there is no maximum.
    qor::xParameters.clear();
    // Uses amounts far above 500 with the parameter list emptied; the second row is the one
    // checked.
    const QList<TImportRow> free = vb_PreviewRows({{"0715550003", "1e3"}, {"0715550004", "99999999.99"}}, cols,
                                                  false, 650, false, errors);
    EXPECT_EQ(free[1].Status, "");
    qor::xParameters = savedParams;
}

TEST(VoucherBatchRules, PreviewMarksEveryRefusedRecord)
{
    // With the title skipped, row 0 of the preview is Ann's record, so each index below is one
    // less than the record's position here.
    const QList<QStringList> records = {
        {"Cell", "Name", "Amount", "Address"},
        {"0821234567", "Ann", "50", "1 Long St"},
        {"(060)555-1234", "Ben", "", ""},   // blank amount: the default
        {"0715550002", "Cat", "R50", ""},
        {"0715550003", "Dan", "1.2.3", ""},
        {"0715550004", "Eve", "0", ""},
        {"+27825551234", "Fay", "50", ""},
        {"", "Gus", "50", ""},
        {"0821234567", "Hal\x01", "75.5", "A\tB"},
        {"0835550005"},                    // a short record: missing cells are blank
    };
    TImportColumns cols;
    cols.CellNo = 1;
    cols.Name = 2;
    cols.Amount = 3;
    cols.Address = 4;
    int errors = 0;
    const QList<TImportRow> rows = vb_PreviewRows(records, cols, true, 100, false, errors);
    const QStringList statuses = [&] {
        QStringList s;
        for (const TImportRow& r : rows)
            s << r.Status;
        return s;
    }();
    EXPECT_EQ(statuses, QStringList({"", "", "Amount.Error", "Amount.Error", "Amount.Error", "Cell.Error",
                                     "Cell.Error", "Cell.Duplicate", ""}));
    // Counts the rows with a status: three for the amount, two for the cell number and one
    // duplicate. The accepted rows are Ann, Ben and the short record.
    EXPECT_EQ(errors, 6);
    EXPECT_DOUBLE_EQ(rows[1].Amount, 100);
    // Hal's row is refused as a duplicate, yet its texts are still cleaned for display.
    EXPECT_EQ(rows[7].Name, "Hal");       // control characters dropped
    EXPECT_EQ(rows[7].Address, "AB");
    EXPECT_DOUBLE_EQ(rows[8].Amount, 100);

    // Once the batch has lines, the header holds their total: no default.
    const QList<TImportRow> later = vb_PreviewRows(records, cols, true, 100, true, errors);
    EXPECT_EQ(later[1].Status, "Amount.Error");
    EXPECT_EQ(later[8].Status, "Amount.Error");
    // The six from before plus the two rows that relied on the default. The counter is set afresh
    // by each call; adding up would have given 14.
    EXPECT_EQ(errors, 8);

    // Without the title line skipped the title is a refused record.
    const QList<TImportRow> all = vb_PreviewRows(records, cols, false, 100, false, errors);
    // One preview row for each record, refused ones included.
    EXPECT_EQ(all.size(), records.size());
    EXPECT_EQ(all[0].Status, "Cell.Error");

    // Column numbers past the record's end or 0 read blank.
    TImportColumns only;
    // The other fields keep column 0, so the name and the amount present in the record are ignored
    // and the amount falls back to the default of 20.
    only.CellNo = 1;
    const QList<TImportRow> cellOnly = vb_PreviewRows({{"0821234567", "x", "5"}}, only, false, 20, false, errors);
    EXPECT_EQ(cellOnly[0].Status, "");
    EXPECT_DOUBLE_EQ(cellOnly[0].Amount, 20);
    EXPECT_EQ(cellOnly[0].Name, "");
}

TEST(VoucherBatchRules, TextsAreCutToTheirColumns)
{
    // The second argument is the greatest length in characters.
    EXPECT_EQ(vb_CleanText(QString(40, 'x'), 30).size(), 30);
    // A length of 0 means no limit. CR, LF and DEL are removed without a blank in their place, so
    // "a" and "b" end up joined.
    EXPECT_EQ(vb_CleanText("a\r\nb\x7f", 0), "ab");
    // Letters outside ASCII are not control characters and must survive the cleaning.
    EXPECT_EQ(vb_CleanText(QString::fromUtf8("Zo\u00EB"), 30), QString::fromUtf8("Zo\u00EB"));
}
