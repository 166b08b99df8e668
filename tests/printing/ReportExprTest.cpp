// The report language and the display masks: precedence, If, texts and
// NULLs, compile errors with their place, masks with their sections, and
// aggregates that reset per group and per page once laid out.
#include "DataQuery.h"
#include "SysReportDevice.h"
#include "SysReportEngine.h"
#include "SysReportExpr.h"
#include "SysReportMask.h"
#include "SysReportTemplate.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// Feeds tables of small inputs to the expression compiler, the mask formatter, the template loader
// and the layout, and compares the text that comes out. Expressions are compiled with a scope and
// evaluated against this context, which answers fields and variables from memory. The layout tests
// load an XML template, bind in-memory datasets to it by name and flatten the resulting document
// with pageTexts. Datasets are bound by pointer, so they have to live until rep_Layout returns.
// The ReportExpr tests register the built-in functions before they compile.
class TFields : public TRepContext {
public:
    QHash<QString, TRepValue> values;   // "SQL01.NAME"
    // The key is the dataset name as given, a dot, and the column in upper case, so Qty and qty
    // find the same value. A key that was never set yields a default TRepValue, which is NULL;
    // that is how "Missing + 1" comes to 1. The cases name Qty without a dataset, so it has to
    // arrive here under SQL01.
    TRepValue field(const QString& ds, const QString& col) const override
    {
        return values.value(ds + '.' + col.toUpper());
    }
    // Compares case-sensitively with upper-case names, so the Page and Date written in the
    // expressions must arrive here already in upper case. PAGE is a number and DATE a text, which
    // lets one case join both kinds to a string.
    TRepValue variable(const QString& name) const override
    {
        if (name == QLatin1String("PAGE"))
            return TRepValue::number(2);
        if (name == QLatin1String("DATE"))
            return TRepValue::string(QStringLiteral("2024/05/17"));
        return TRepValue();
    }
    // Answers NULL for every index. None of the expressions evaluated against this context holds
    // an aggregate; those get their values in the layout tests.
    TRepValue aggregate(int) const override { return TRepValue(); }
};

TEST(ReportExpr, Evaluates)
{
    // Function names are resolved at compile, and an unknown one is an error there, so the
    // built-ins are registered before the first expression.
    rep_RegisterBuiltins();
    TFields ctx;
    ctx.values["SQL01.QTY"] = TRepValue::number(3);
    ctx.values["SQL01.NAME"] = TRepValue::string("Bolt");
    ctx.values["SQL01.CODE"] = TRepValue::string("10");
    ctx.values["SQL01.EMPTY"] = TRepValue();   // NULL
    ctx.values["SQL02.PRICE"] = TRepValue::number(2.5);
    // Operators of one rank group from the left: 'A' + 1 + 2 goes through A1 to A12, while 1 + 2 +
    // 'A' adds first and gives 3A. "and" binds tighter than "or", and "not" looser than "=". NULL
    // acts as an empty text beside text and as 0 beside numbers, and dividing by zero gives 0.
    // Code holds the text 10, yet Code < 9 is False because the comparison is numeric; as texts,
    // "10" would sort before "9". Copy counts from 1 and stops at the end of the text, so 'xyz'
    // from 2 for 5 gives yz.
    const struct { const char* expr; const char* result; } cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 - 4 - 3", "3"},
        {"8 / 4 / 2", "1"},
        {"-2 * 3 + 10", "4"},
        {"2 * -3", "-6"},
        {"7 / 0", "0"},
        {"1 + 2 = 3", "True"},
        {"not 1 = 2", "True"},
        {"1 = 1 or 1 = 1 and 1 = 2", "True"},
        {"(1 = 1 or 1 = 1) and 1 = 2", "False"},
        {"'A' + 1 + 2", "A12"},
        {"1 + 2 + 'A'", "3A"},
        {"'Qty: ' + Qty", "Qty: 3"},
        {"qty * SQL02.Price", "7.5"},
        {"'It''s ' + \"done\"", "It's done"},
        {"If(Qty > 2, 'many', 'few')", "many"},
        {"If(Qty > 5, 1 / 0, Name)", "Bolt"},
        {"Name + Empty + '|'", "Bolt|"},
        {"Empty + 4", "4"},
        {"Empty = ''", "True"},
        {"Empty = 0", "True"},
        {"Missing + 1", "1"},
        {"Code = 10", "True"},
        {"Code < 9", "False"},
        {"'abc' < 'abd'", "True"},
        {"Upper(Name) + Copy('xyz', 2, 5)", "BOLTyz"},
        {"Round(2.675, 2)", "2.68"},
        {"'Page ' + Page + ' on ' + Date", "Page 2 on 2024/05/17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        TRepExpr e;
        TRepExprError err;
        TRepCompileScope scope;
        // An assertion and not an expectation, because evaluating has a meaning only after a
        // successful compile. A refused row therefore ends the test, and its message and text show
        // which one it was.
        ASSERT_TRUE(e.compile(QString::fromUtf8(c.expr), scope, &err)) << err.message.toStdString();
        // Results are compared as text, so this also covers how a value prints: 7.5 without
        // padding zeros, and a comparison as True or False.
        EXPECT_EQ(e.eval(ctx).toText().toStdString(), c.result);
    }
}

TEST(ReportExpr, CompileErrorsNameTheirPlace)
{
    rep_RegisterBuiltins();
    // Positions count characters from 0. In "1 +" the operand is wanted after three characters, so
    // the place is 3, the end of the text. In "2 + If(1, 2)" the wrong argument count is charged
    // to the function name at 4, not to the closing parenthesis. An open text is charged to its
    // opening quote.
    const struct { const char* expr; int position; const char* message; bool aggregates; } cases[] = {
        {"1 +", 3, "value expected at the end", false},
        {"1 2", 2, "unexpected \"2\"", false},
        {"(1 + 2", 6, "\")\" expected at the end", false},
        {"'abc", 0, "text not closed", false},
        {"Nosuch(1)", 0, "unknown function \"Nosuch\"", false},
        {"2 + If(1, 2)", 4, "If takes 3 argument(s), 2 given", false},
        {"Upper()", 0, "Upper takes 1 argument(s), 0 given", false},
        {"Sum(Qty)", 0, "Sum is not allowed here", false},
        {"Sum(Qty, 1)", 0, "the scope of Sum must be Page, Report, Group or a group name", true},
        {"1 # 2", 2, "unexpected character \"#\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        std::vector<TRepAggregateDef> aggs;
        TRepCompileScope scope;
        // A scope without a list for aggregates refuses them outright, as the Sum(Qty) row
        // expects. Sum(Qty, 1) needs the list, or it would stop at that refusal and never reach
        // the check of its second argument.
        if (c.aggregates)
            scope.aggregates = &aggs;
        TRepExpr e;
        TRepExprError err;
        EXPECT_FALSE(e.compile(QString::fromUtf8(c.expr), scope, &err));
        EXPECT_EQ(err.message.toStdString(), c.message);
        EXPECT_EQ(err.position, c.position);
    }
}

// Nesting is bounded where the text is compiled: past the limit the
// expression is refused at the operator that goes too deep, and nothing deep
// is ever built, evaluated or freed.
TEST(ReportExpr, NestingIsBoundedAtCompile)
{
    rep_RegisterBuiltins();
    const QString tooDeep = QStringLiteral("the expression is nested more than 200 levels deep");
    const auto repeat = [](const char* piece, int n) { return QString::fromLatin1(piece).repeated(n); };
    // For nested forms the 201st opening is refused. Parentheses take one character each, so that
    // one lies at 200; "not " takes four, giving 800. A call is charged to its parenthesis: Upper(
    // is six long, so 6 * 200 + 5 = 1205. In a chain the first operand already counts as a level,
    // so the 200th operator is refused: the plus signs lie at 1, 3, 5 and so on, and the 200th at
    // 2 * 199 + 1 = 399. In the last row the parentheses start at 4, and the sum in front of them
    // uses up no level.
    const struct { const char* name; QString expr; int position; } refused[] = {
        {"parentheses", repeat("(", 10000) + "1" + repeat(")", 10000), 200},
        {"minus signs", repeat("-", 10000) + "1", 200},
        {"plus signs", repeat("+", 10000) + "1", 200},
        {"not", repeat("not ", 10000) + "1", 4 * 200},
        {"function arguments", repeat("Upper(", 10000) + "'a'" + repeat(")", 10000), 6 * 200 + 5},
        {"If branches", repeat("If(1, 2, ", 10000) + "3" + repeat(")", 10000), 9 * 200 + 2},
        {"a chain of sums", "1" + repeat("+1", 10000), 2 * 199 + 1},
        {"a chain of and", "1" + repeat(" and 1", 10000), 6 * 199 + 2},
        {"deep on the right of a chain", "1 + " + repeat("(", 300) + "1" + repeat(")", 300), 4 + 200},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        TRepExpr e;
        TRepExprError err;
        TRepCompileScope scope;
        EXPECT_FALSE(e.compile(c.expr, scope, &err));
        EXPECT_EQ(err.message, tooDeep);
        EXPECT_EQ(err.position, c.position);
    }

    // Up to the limit the value is as ever.
    TFields ctx;
    // For the chain, 199 operators are the most that pass, as the 200th is refused above. The
    // values show that no level was dropped: an odd number of minus signs leaves -1, and 199
    // additions to 1 make 200.
    const struct { const char* name; QString expr; const char* result; } kept[] = {
        {"parentheses", repeat("(", 199) + "1" + repeat(")", 199), "1"},
        {"minus signs", repeat("-", 199) + "1", "-1"},
        {"a chain of sums", "1" + repeat("+1", 199), "200"},
        {"function arguments", repeat("Upper(", 199) + "'a'" + repeat(")", 199), "A"},
    };
    for (const auto& c : kept) {
        SCOPED_TRACE(c.name);
        TRepExpr e;
        TRepExprError err;
        TRepCompileScope scope;
        ASSERT_TRUE(e.compile(c.expr, scope, &err)) << err.message.toStdString() << " at " << err.position;
        EXPECT_EQ(e.eval(ctx).toText().toStdString(), c.result);
    }
}

TEST(ReportMask, Sections)
{
    // Exact halves go to the even digit, judged on the decimal as written: 0.125 gives 0.12, 2.675
    // gives 2.68 and 1.005 gives 1.00, although the binary values of the last two lie just under
    // the half. A comma anywhere in the mask turns on grouping, printed with a space; without one
    // even 1e12 stays in one piece. A value that rounds to zero loses its minus. Text that reads
    // as a number is formatted, other text passes unchanged, and NULL prints as zero.
    const struct { const char* mask; TRepValue value; const char* text; } cases[] = {
        {",0.00", TRepValue::number(1234.5), "1 234.50"},
        {",0.00", TRepValue::number(-1234.5), "-1 234.50"},
        {",0.00;-,0.00", TRepValue::number(-1234567.891), "-1 234 567.89"},
        {",0.00;(,0.00)", TRepValue::number(-5), "(5.00)"},
        {",0.00;-,0.00;-", TRepValue::number(0), "-"},
        {",0.00;-,0.00;-", TRepValue::number(0.004), "-"},
        {",0.00;-,0.00;-", TRepValue::number(-0.004), "-"},
        {",0.00;-,0.00;-", TRepValue::number(0.005), "-"},
        {",0.00;-,0.00;-", TRepValue::number(0.006), "0.01"},
        {",0.00;;nil", TRepValue::number(-2), "-2.00"},
        {"0.00", TRepValue::number(-0.004), "0.00"},
        {"0.00", TRepValue::number(0.125), "0.12"},
        {"0.00", TRepValue::number(2.675), "2.68"},
        {"0.00", TRepValue::number(1.005), "1.00"},
        {"0.00", TRepValue::number(0.1 + 0.2), "0.30"},
        {"#,##0", TRepValue::number(1234567.6), "1 234 568"},
        {"#,##0", TRepValue::number(999.5), "1 000"},
        {"#,##0", TRepValue::number(12), "12"},
        {"0.##", TRepValue::number(2.5), "2.5"},
        {"000", TRepValue::number(7), "007"},
        {"R ,0.00", TRepValue::number(5), "R 5.00"},
        {"0.00", TRepValue::string("12.5"), "12.50"},
        {"0.00", TRepValue::string("N/A"), "N/A"},
        {"0.00", TRepValue(), "0.00"},
        {"", TRepValue::number(12.5), "12.5"},
        {"0.00", TRepValue::number(1e12), "1000000000000.00"},
    };
    for (const auto& c : cases) {
        // Several rows share a mask, so the trace needs the value too.
        SCOPED_TRACE(std::string(c.mask) + " " + c.value.toText().toStdString());
        EXPECT_EQ(rep_FormatMask(QString::fromUtf8(c.mask), c.value).toStdString(), c.text);
    }
}

// The texts of a laid-out report, page by page.
QList<QStringList> pageTexts(const TRepDocument& doc)
{
    QList<QStringList> pages;
    for (const TRepPage& p : doc.pages) {
        QStringList t;
        // Boxes and images are skipped, so the expected lists below hold just the printed strings,
        // in the order in which the layout placed them.
        for (const TRepOp& op : p.ops)
            if (op.kind == TRepOp::Text)
                t << op.text;
        // A page without text still adds an empty list, which keeps list indexes equal to page
        // indexes.
        pages << t;
    }
    return pages;
}

TEST(ReportLayout, GroupSumsResetAndPageSumsFollowThePage)
{
    // An aggregate without a scope takes it from its band: the group in a group footer, the group
    // so far in the detail band, the whole report in the summary and the current page in the page
    // footer. Max and Min name the scope themselves, once as a bare word and once as a lower-case
    // text, and both are accepted.
    const QByteArray xml = R"XML(<report version="1" name="SUMS">
  <page width="100" height="50" left="5" top="5" right="5" bottom="5"/>
  <dataset name="SQL01"><sql>SELECT 1</sql></dataset>
  <group name="Cat" expr="Cat">
    <header height="5"><expr x="0" y="0" w="50" h="5" expr="'Cat ' + Cat"/></header>
    <footer height="5">
      <expr x="0" y="0" w="40" h="5" expr="'Total ' + Cat + ' ' + Format('0.00', Sum(Amount)) + ' rows ' + Count()"/>
    </footer>
  </group>
  <band type="detail" height="5">
    <field x="0" y="0" w="20" h="5" field="Item"/>
    <expr x="20" y="0" w="40" h="5" expr="'run ' + Sum(Amount)"/>
  </band>
  <band type="summary" height="5"><expr x="0" y="0" w="60" h="5" expr="'Grand ' + Sum(Amount) + ' max ' + Max(Amount, Report) + ' min ' + Min(SQL01.Amount, 'report')"/></band>
  <band type="pageFooter" height="5"><expr x="0" y="0" w="60" h="5" expr="'Page ' + Page + ' of ' + PageCount + ' sum ' + Sum(Amount)"/></band>
</report>)XML";
    const TRepTemplate t = TRepTemplate::load(xml, "SUMS");
    TRepMemoryDataset data({"Cat", "Item", "Amount"});
    // Amounts add up to 3 for A, 35 for B and 100 for C, 138 in all. Each subset has a different
    // sum, so a total taken over the wrong rows shows at once.
    const struct { const char* cat; const char* item; double amount; } rows[] = {
        {"A", "a1", 1}, {"A", "a2", 2}, {"B", "b1", 5}, {"B", "b2", 10}, {"B", "b3", 20}, {"C", "c1", 100},
    };
    for (const auto& r : rows)
        data.addRow({TRepValue::string(r.cat), TRepValue::string(r.item), TRepValue::number(r.amount)});
    TRepRunInput in;
    in.datasets.insert("SQL01", &data);
    const QList<QStringList> pages = pageTexts(rep_Layout(t, in));
    // A body of 35 mm takes seven bands of 5 mm: b3 moves on, out of page one's sum.
    ASSERT_EQ(pages.size(), 2);
    // Page one holds both headers, four detail rows and one group footer, which are the seven
    // bands. Its page sum is 1 + 2 + 5 + 10 = 18. It already prints "of 2", so the page count has
    // to be filled in after the last page is known.
    EXPECT_EQ(pages[0], QStringList({"Cat A", "a1", "run 1", "a2", "run 3", "Total A 3.00 rows 2", "Cat B", "b1",
                                     "run 5", "b2", "run 15", "Page 1 of 2 sum 18"}));
    // The break falls inside group B, and its running sum carries on: 5 + 10 + 20 = 35. The group
    // header is not printed again. Only the page sum starts afresh, at 20 + 100 = 120.
    EXPECT_EQ(pages[1], QStringList({"b3", "run 35", "Total B 35.00 rows 3", "Cat C", "c1", "run 100",
                                     "Total C 100.00 rows 1", "Grand 138 max 100 min 1", "Page 2 of 2 sum 120"}));
}

TEST(ReportTemplate, AFaultNamesTheTemplateLineAndColumn)
{
    // The column counts from 1 and is the start of the attribute value plus the position inside
    // the expression. In the first row the value starts at 41 and Nosuch stands at 4, hence 45.
    // The position is taken in the decoded text: "Qty &gt; " counts as six characters, so a value
    // starting at 20 gives 26. The nested parentheses start at 46 and are refused at 200, giving
    // 246. The absent master dataset belongs to no element and is reported at the very start.
    const struct { std::string xml; const char* message; } cases[] = {
        {"<report version=\"1\">\n"
         "  <dataset name=\"SQL01\"><sql>SELECT 1</sql></dataset>\n"
         "  <band type=\"detail\" height=\"5\">\n"
         "    <expr x=\"0\" y=\"0\" w=\"9\" h=\"5\" expr=\"1 + Nosuch(2)\"/>\n"
         "  </band>\n"
         "</report>\n",
         "Report template BAD, line 4, column 45: unknown function \"Nosuch\""},
        {"<report version=\"1\">\n"
         "  <dataset name=\"SQL01\"><sql>SELECT 1</sql></dataset>\n"
         "  <band type=\"detail\" height=\"5\">\n"
         "    <text x=\"0\" y=\"0\" w=\"9\" h=\"5\"\n"
         "          visible=\"Qty &gt; \"/>\n"
         "  </band>\n"
         "</report>\n",
         "Report template BAD, line 5, column 26: value expected at the end"},
        {"<report version=\"1\">\n"
         "  <dataset name=\"SQL01\"><sql>SELECT 1</sql></dataset>\n"
         "  <band type=\"detail\" height=\"5\"><expr expr=\"Sum(Qty, 'Branch')\"/></band>\n"
         "</report>\n",
         "Report template BAD, line 3, column 46: SUM collects over the unknown group BRANCH"},
        {"<report version=\"1\">\n"
         "  <dataset name=\"SQL01\"><sql>SELECT 1</sql></dataset>\n"
         "  <band type=\"detail\" height=\"5\"><barcode type=\"PDF417\" expr=\"1\"/></band>\n"
         "</report>\n",
         "Report template BAD, line 3, column 49: unknown bar-code type \"PDF417\""},
        {"<report version=\"1\">\n"
         "  <dataset name=\"SQL01\"><sql>SELECT 1</sql></dataset>\n"
         "  <band type=\"detail\" height=\"5\"><expr expr=\"" + std::string(10000, '(') + "1" +
             std::string(10000, ')') + "\"/></band>\n"
         "</report>\n",
         "Report template BAD, line 3, column 246: the expression is nested more than 200 levels deep"},
        {"<report version=\"2\"/>", "Report template BAD, line 1, column 21: template version 2 is not known"},
        {"<report version=\"1\"><band type=\"detail\"/></report>",
         "Report template BAD, line 1, column 1: the master dataset SQL01 is missing"},
        {"<report version=\"1\">\n<dataset name=\"SQL01\"><sql>x</sql></dataset>\n<band type=\"detail\">",
         "Report template BAD, line 3, column 20: Premature end of document."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            TRepTemplate::load(QByteArray::fromStdString(c.xml), "BAD");
            // Reached only if load returns. The message is compared in the handler alone, so
            // without this line a template that loads would pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const EQorError& e) {
            EXPECT_EQ(e.Message.toStdString(), c.message);
        }
    }
}

} // namespace

namespace {

TEST(ReportLayout, SubDetailsFollowTheirMasterRow)
{
    // keys="OrderNo=Order" ties each SQL02 row to the master row whose OrderNo equals its Order.
    // Inside the subDetail band a bare Qty or Item means SQL02, while the master band and the
    // group footer have to write the dataset name.
    const QByteArray xml = R"XML(<report version="1" name="SUB">
  <page width="100" height="200" left="0" top="0" right="0" bottom="0"/>
  <dataset name="SQL01"><sql>x</sql></dataset>
  <dataset name="SQL02" keys="OrderNo=Order"><sql>y</sql></dataset>
  <group name="Ord" expr="OrderNo">
    <footer height="5"><expr x="0" y="0" w="90" h="5" expr="'lines ' + Sum(SQL02.Qty) + ' of ' + Count()"/></footer>
  </group>
  <band type="detail" height="5"><expr x="0" y="0" w="90" h="5" expr="'Order ' + OrderNo + ' first ' + SQL02.Item"/></band>
  <band type="subDetail" dataset="SQL02" height="5">
    <expr x="0" y="0" w="40" h="5" expr="Item + ' x' + Qty"/>
    <text x="50" y="0" w="40" h="5" text="bulk" visible="Qty > 5"/>
  </band>
</report>)XML";
    const TRepTemplate t = TRepTemplate::load(xml, "SUB");
    TRepMemoryDataset orders({"OrderNo"});
    // Order 3 gets no lines, which covers a master row without sub-rows.
    for (int i = 1; i <= 3; ++i)
        orders.addRow({TRepValue::number(i)});
    TRepMemoryDataset lines({"Order", "Item", "Qty"});
    // The key is the text " 1" and still matches the number 1. The lines of order 1 also stand on
    // both sides of the line of order 2, so matching cannot rely on the rows being sorted.
    lines.addRow({TRepValue::string(" 1"), TRepValue::string("A"), TRepValue::number(2)});
    lines.addRow({TRepValue::number(2), TRepValue::string("B"), TRepValue::number(7)});
    lines.addRow({TRepValue::number(1), TRepValue::string("C"), TRepValue::number(1)});
    TRepRunInput in;
    in.datasets.insert("SQL01", &orders);
    // Bound in lower case although the template says SQL02: dataset names match in any case.
    in.datasets.insert("sql02", &lines);
    const QList<QStringList> pages = pageTexts(rep_Layout(t, in));
    ASSERT_EQ(pages.size(), 1);
    // Order 1 sums its lines to 2 + 1 = 3, but Count() counts master rows and stays at 1.
    // SQL02.Item in the master band reads the first matching line, and with none it is empty and
    // the sum is 0. Only B passes Qty > 5, so "bulk" prints once.
    EXPECT_EQ(pages[0], QStringList({"Order 1 first A", "A x2", "C x1", "lines 3 of 1", "Order 2 first B", "B x7",
                                     "bulk", "lines 7 of 1", "Order 3 first ", "lines 0 of 1"}));
}

TEST(ReportLayout, BandsGrowKeepTogetherAndBreak)
{
    // Without keepTogether the header of group B and b1, 5 mm each, would just fill the 10 mm left
    // on page one. The field is 30 mm wide with wrap on, so the long item needs more height than
    // its band declares.
    const QByteArray xml = R"XML(<report version="1" name="FLOW">
  <page width="100" height="40" left="0" top="5" right="0" bottom="5"/>
  <dataset name="SQL01"><sql>x</sql></dataset>
  <group name="Cat" expr="Cat" keepTogether="true">
    <header height="5"><expr x="0" y="0" w="50" h="5" expr="'Cat ' + Cat"/></header>
    <footer height="5"><text x="0" y="0" w="50" h="5" text="end"/></footer>
  </group>
  <band type="detail" height="5"><field x="0" y="0" w="30" h="5" wrap="true" field="Item"/></band>
  <band type="summary" height="5" pageBreakBefore="true"><text x="0" y="0" w="50" h="5" text="summary"/></band>
</report>)XML";
    const TRepTemplate t = TRepTemplate::load(xml, "FLOW");
    TRepMemoryDataset data({"Cat", "Item"});
    data.addRow({TRepValue::string("A"), TRepValue::string("a1")});
    data.addRow({TRepValue::string("A"), TRepValue::string("a2")});
    data.addRow({TRepValue::string("B"), TRepValue::string("b1")});
    data.addRow({TRepValue::string("B"), TRepValue::string("b2 wraps over two lines")});
    TRepRunInput in;
    in.datasets.insert("SQL01", &data);
    const TRepDocument doc = rep_Layout(t, in);
    const QList<QStringList> pages = pageTexts(doc);
    // A body of 30 mm: group A takes 20 mm; group B does not fit in the
    // 10 mm left and starts a page of its own; the summary breaks before.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0], QStringList({"Cat A", "a1", "a2", "end"}));
    EXPECT_EQ(pages[1].first(), "Cat B");
    EXPECT_EQ(pages[1].last(), "end");
    EXPECT_EQ(pages[2], QStringList({"summary"}));
    // The wrapped text makes its band taller, and the footer moves down.
    const QList<TRepOp>& ops = doc.pages[1].ops;
    // Header, b1, the wrapped row and the footer: a wrapped text stays one op, and the indexes 2
    // and 3 below depend on that.
    ASSERT_EQ(ops.size(), 4);
    EXPECT_GT(ops[2].rect.height(), 5 * kRepUnitsPerMM);
    // The footer starts where the grown band ends, give or take one unit.
    EXPECT_NEAR(ops[3].rect.top(), ops[2].rect.bottom(), 1.0);
}

TEST(ReportDevice, AnUnknownPrinterIsRefused)
{
    TRepDocument doc;
    // One blank page, so that the refusal comes from the printer name and not from an empty
    // document.
    doc.pages << TRepPage{};
    QString error;
    EXPECT_FALSE(rep_Print(doc, "no-such-queue-anywhere", &error));
    EXPECT_EQ(error, "There is no printer named no-such-queue-anywhere");
}

} // namespace
