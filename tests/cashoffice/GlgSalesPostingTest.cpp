// The ledger journal line record: its checks, the literals it writes and
// the row it leaves in the company database.
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "TestEnv.h"
#include "vtGlgSalesPosting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace qor;

namespace {

// The literal a statement gives a column ("'N'"), or "" when the column is
// not in it.
QString literalOf(const QString& sql, const QString& column)
{
    // The statement is expected as "... ( CO, Branch ) VALUES ( '01', 'HQ' )". The first " ( "
    // opens the column list and " ) VALUES ( " separates it from the values; 3 and 12 are the
    // lengths of those two markers. The column's position in the first list then selects the
    // literal in the second.
    const int open = sql.indexOf(" ( "), mid = sql.indexOf(" ) VALUES ( ");
    const QStringList columns = sql.mid(open + 3, mid - open - 3).split(", ");
    const int at = columns.indexOf(column);
    if (at < 0)
        return {};
    // The values cannot be split at ", " as the columns are, because a text may contain a comma.
    // They are scanned quote by quote instead. Text outside quotes is skipped, so positions match
    // just as long as every value is written as a quoted literal.
    QStringList values;
    QString current;
    bool inside = false;
    const QString body = sql.mid(mid + 12);
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == '\'') {
            // Inside a literal, two quotes in a row are an escaped apostrophe and do not end it.
            // Both are kept, so 'O''Brien Payee' comes back exactly as written. An empty '' is not
            // caught here, because its first quote is met while still outside.
            if (inside && i + 1 < body.size() && body[i + 1] == '\'') {
                current += "''";
                ++i;
                continue;
            }
            inside = !inside;
            current += c;
            if (!inside) {
                values << current;
                current.clear();
            }
        } else if (inside) {
            current += c;
        }
    }
    return at < values.size() ? values[at] : QString();
}

// Gives the record the four keys that GenerateSQL insists on. Prepare comes first so that nothing
// a previous case set carries over into the next.
void keys(TGlgSalesPosting& g)
{
    g.Prepare();
    g.zCO = "01";
    g.zBranch = "HQ";
    g.zTranDate = "2024/05/17";
    g.zTxTp = "POSCSH";
}

TEST(GlgSalesPosting, ChecksLiteralsAndDefaults)
{
    // One record serves all the cases, which is why keys() has to run before each fill.
    TGlgSalesPosting g;
    // A result of "0" means the statement was built, and column and literal then name one value to
    // look up in it. Refusals have a null column. The noise case matters because 0.1 + 0.2 is
    // 0.30000000000000004 in binary and must still be written as 0.3.
    const struct {
        const char* what;
        std::function<void(TGlgSalesPosting&)> fill;
        const char* result;
        const char* column;
        const char* literal;
    } cases[] = {
        {"only the keys set", [](TGlgSalesPosting&) {}, "0", "Posted", "'N'"},
        {"an untouched amount", [](TGlgSalesPosting&) {}, "0", "TotalIncl", "'0'"},
        {"an untouched integer", [](TGlgSalesPosting&) {}, "0", "GLTrace", "'0'"},
        {"an untouched text", [](TGlgSalesPosting&) {}, "0", "PostDate", "''"},
        {"an amount", [](TGlgSalesPosting& g) { g.zCash = 1234.5; }, "0", "Cash", "'1234.5'"},
        {"a sum with noise", [](TGlgSalesPosting& g) { g.zTotalVAT = 0.1 + 0.2; }, "0", "TotalVAT", "'0.3'"},
        {"an apostrophe", [](TGlgSalesPosting& g) { g.zRefNo2 = "O'Brien Payee"; }, "0", "RefNo2",
         "'O''Brien Payee'"},
        {"source branch left blank", [](TGlgSalesPosting&) {}, "0", "SourceBranch", "'HQ'"},
        {"source branch given", [](TGlgSalesPosting& g) { g.zSourceBranch = "01"; }, "0", "SourceBranch", "'01'"},
        {"stamp user left blank", [](TGlgSalesPosting&) {}, "0", "DTOUser", "'SYSTEM'"},
        {"stamp workstation left blank", [](TGlgSalesPosting&) {}, "0", "DTOMacID", "'99-99-99-99'"},
        {"company blank", [](TGlgSalesPosting& g) { g.zCO = " "; }, "1 - Company Code is Blank", nullptr, nullptr},
        {"branch blank", [](TGlgSalesPosting& g) { g.zBranch = ""; }, "2 - Branch Code is Blank", nullptr, nullptr},
        {"date only spaces", [](TGlgSalesPosting& g) { g.zTranDate = "   "; }, "4 - Transaction Date is Blank",
         nullptr, nullptr},
        {"all keys blank: the last check wins",
         [](TGlgSalesPosting& g) { g.zCO = g.zBranch = g.zTranDate = g.zTxTp = ""; },
         "5 - Transaction Type is Blank", nullptr, nullptr},
        {"an amount that is not a number", [](TGlgSalesPosting& g) { g.zWallets = std::nan(""); },
         "9 - Wallets is not a number", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keys(g);
        c.fill(g);
        EXPECT_EQ(g.GenerateSQL(), c.result);
        if (c.column) {
            EXPECT_EQ(literalOf(g.zReturnSQL, c.column), c.literal);
            EXPECT_FALSE(g.zReturnSQL.endsWith(";"));
        } else {
            EXPECT_EQ(g.zReturnSQL, "");   // nothing to queue after a refusal
        }
    }

    // A refusal still fills the defaults.
    g.Prepare();
    // After Prepare the keys are blank again, so several checks fail and the transaction type,
    // checked last, gives the message.
    EXPECT_EQ(g.GenerateSQL(), "5 - Transaction Type is Blank");
    EXPECT_EQ(g.zDTOUser, "SYSTEM");
    // Lengths are compared because the values come from the clock: 10 characters as in 2024/05/17,
    // and 8 as in 18:00:00.
    EXPECT_EQ(g.zDTODate.size(), 10);
    EXPECT_EQ(g.zDTOTime.size(), 8);
    EXPECT_EQ(TGlgSalesPosting::Columns().size(), 45u);
}

TEST(GlgSalesPosting, ItsRowLandsInTheCompanyDatabase)
{
    TestEnv env;
    TGlgSalesPosting g;
    keys(g);
    g.zSourceBranch = "01";
    g.zAP = 5;
    g.zContraGL = 4100;
    g.zTotalIncl = 1150.75;
    g.zDetails = "Cash Sales";
    g.zDTODate = "2024/05/17";
    g.zDTOTime = "18:00:00";
    g.zDTOUser = "SUPER";
    g.zDTOMacID = "COF-PC";
    // Stops the test here on a refusal, since zReturnSQL would then be empty and there would be
    // nothing to queue.
    ASSERT_EQ(g.GenerateSQL(), "0");
    // GenerateSQL only builds the text. The row is written when the queued statement is executed
    // on the next line.
    sg_AddSQL(g.zReturnSQL, "NEW");
    ASSERT_TRUE(qData->qor_ExecSQL(1));
    // The expected text reads 01, HQ, 01, POSCSH, N, 5, 4100, 1150.75, SUPER. Joining with ||
    // yields NULL if any part is NULL, so one column left unfilled fails the whole comparison.
    // Posted was not set by the test, so its N is the record's default.
    EXPECT_EQ(env.company->scalar("SELECT CO || Branch || SourceBranch || TxTp || Posted || AP || ContraGL || "
                                  "TotalIncl || DTOUser FROM GLGSalesPosting"),
              "01HQ01POSCSHN541001150.75SUPER");
}

} // namespace
