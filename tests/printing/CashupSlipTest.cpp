// The cash-up summary slip: the till row of the date and the parts of its
// over/short figure; every line agrees with the verdict. Expected bytes
// under tests/printing/slips/cashup/ (UPDATE_GOLDEN=1 rewrites them).
#include "EscPos.h"
#include "SlipGolden.h"
#include "SysCodePage.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "platform/Platform.h"
#include "platform/RawPrinter.h"
#include "slips/SysPrtSlipCashup02.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace qor;

namespace {

// Changes the branch alone, to match the B01 of the rows the fixture inserts.
TestSessionValues branchB01()
{
    TestSessionValues v;
    v.branch = QStringLiteral("B01");
    return v;
}

QString goldenPath(const QString& name)
{
    return "tests/printing/slips/cashup/" + name + ".bin";
}

// The members are public because the cases' build functions are lambdas outside the class and call
// pickup(), wallets(), payout() and env. Their order counts too: session is built after env and
// destroyed before it.
class CashupSlipTest : public ::testing::Test {
public:
    TestEnv env;
    TestSession session{branchB01()};
    plat::CaptureRawPrinter capture;

    void SetUp() override
    {
        // Hands over a plain pointer to a member of this fixture. TearDown has to take it back
        // before capture is destroyed.
        plat::SetRawPrinter(&capture);
        env.common->pinBusinessDate("2026/03/14");
        xBRName = "Rondebosch Family Market Branch";
        xDefaultPrinter = "SLIPS";
        xAnsiCodePage = "cp1252";
        xPrtBoldOn = QByteArray::fromHex("1b4501");
        // fromHex() skips the space, so this is one run of six bytes. The expected texts below are
        // built from the same hex strings.
        xPrtReverseBoldOn = QByteArray::fromHex("1d4201 1b4501");
        xPrtNormal = QByteArray::fromHex("1d4200 1b4500");
        auto& db = *env.company;
        // The till row's TenderCode1 is ZP, and this row supplies the description for that code.
        db.exec("INSERT INTO SYSTender (CO, TenderType, TenderDesc) VALUES ('01','ZP','Zapper payments')");
        // The live till: cash-up 12, takings of 1 200 cash, 300 cards and
        // 50 Zapper; 20 cash left counted in the drawer.
        db.exec("INSERT INTO POSTillMaster (CO, Branch, TillNo, Name, CashupNo, OpenFloat, CloseFloat, Cash,"
                " CreditCards, TenderAmount1, TenderCode1, CashCount, RoundingDown) VALUES"
                " ('01','B01','03','Thandi Mokoena-Williamson',12,500,500,1200,300,50,'ZP',20,0.35)");
        // Yesterday's history row of the same till.
        db.exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, Name, CashUpDate, CashUpNo, OpenFloat, CloseFloat,"
                " Cash, Cheques) VALUES ('01','B01','03','Thandi M','2026/03/13',11,400,450,900,120)");
        // Belongs to the history row: cash-up 11 of the day before. The loop over the cases
        // deletes pickups dated 2026/03/14 only, so this one is still there when the history slip
        // is printed.
        db.exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, Cheques)"
                " VALUES ('01','B01','03',11,'2026/03/13','17:00:00',1000,120)");
        xParameters.clear();
    }
    // The scup2 variables are global and carry the request for a slip. They are reset so that the
    // next test does not print this one's till by accident.
    void TearDown() override
    {
        plat::SetRawPrinter(nullptr);
        scup2TillNo.clear();
        scup2CashupDate.clear();
        scup2CashupNo = 0;
    }

    void pickup(const QString& time, double cash, double cards, double zapper, int cashupNo = 12,
                const QString& date = "2026/03/14")
    {
        // Cash is written with three decimals because arg() by default keeps six significant
        // digits, which would turn 1180.004 into 1180 and defeat the case about a fraction of a
        // cent. The call with two texts fills %2 with the date and %3 with the time.
        env.company->exec(QStringLiteral("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate,"
                                         " PickUpTime, Cash, CreditCards, TenderAmount1) VALUES"
                                         " ('01','B01','03',%1,'%2','%3',%4,%5,%6)")
                              .arg(cashupNo)
                              .arg(date, time)
                              .arg(cash, 0, 'f', 3)
                              .arg(cards)
                              .arg(zapper));
    }
    // Call this after pickup(): the second UPDATE changes existing pickups of cash-up 12 and does
    // nothing when there are none. With several pickups each would get the full amount.
    void wallets(double taken, double pickedUp)
    {
        env.company->exec(QStringLiteral("UPDATE POSTillMaster SET Wallets = %1").arg(taken));
        env.company->exec(QStringLiteral("UPDATE POSTillPickUps SET Wallets = %1 WHERE CashupNo = 12").arg(pickedUp));
    }
    // Pass the amount as a positive number. The transaction type decides the sign on the slip:
    // POSDBP 50 with POSDSR 80 prints as 50 - 80 = -30.
    void payout(const QString& txTp, double amount)
    {
        env.company->exec(QStringLiteral("INSERT INTO POSPayOuts (CO, Branch, TillNo, CashupNo, TxTp, PayDate, Amount)"
                                         " VALUES ('01','B01','03',12,'%1','2026/03/14',%2)")
                              .arg(txTp)
                              .arg(amount));
    }
};

// build adds the case's rows after the loop has removed those of the case before. date and
// cashupNo become the slip's request, and `present` is checked even when there is an expected
// file.
struct TCashupCase {
    const char* name;
    const char* golden;   // empty: no expected file
    std::function<void(CashupSlipTest&)> build;
    const char* date;
    int cashupNo;
    QList<QByteArray> present;   // each somewhere in the slip
};

} // namespace

TEST_F(CashupSlipTest, SlipsOfTheCases)
{
    // The verdict's words are printed in bold, so the commands sit in the middle of the line and
    // the expected text has to include them. In the balanced case the cash counted is 1180 picked
    // up + 20 in the drawer = 1200, and the total is 1200 + 300 + 50 = 1550 on both sides.
    const QByteArray bold = QByteArray::fromHex("1b4501"), normal = QByteArray::fromHex("1d4200 1b4500");
    // Till 03 took 1 200 cash (net of its payouts), 300 on cards and 50 on
    // Zapper; 20 cash is counted in the drawer.
    const TCashupCase cases[] = {
        {"balanced: the drawer's count and the pickups make the takings", "balanced",
         [](CashupSlipTest& t) { t.pickup("11:00:00", 1180, 300, 50); }, "2026/03/14", 12,
         {"CASH : Actual.....:   1200.00\r\n       Counted....:   1200.00\r\n"
          "       Rounding...:      0.35\r\n       Payouts....:      0.00\r\n"
          "       Variance...:                 0.00\r\n",
          "TOTAL: Actual.....:   1550.00\r\n       Counted....:   1550.00\r\n \r\n" + bold + "Till Balanced" +
              normal + ".....:                 0.00\r\n"}},
        {"ten over", "over", [](CashupSlipTest& t) { t.pickup("11:00:00", 1190, 300, 50); }, "2026/03/14", 12,
         {"       Variance...:                10.00\r\n",
          bold + "Till is  OVER" + normal + ".....:                10.00\r\n"}},
        {"ten short", "short", [](CashupSlipTest& t) { t.pickup("11:00:00", 1170, 300, 50); }, "2026/03/14", 12,
         {bold + "Till is SHORT" + normal + ".....:               -10.00\r\n"}},
        {"a fraction of a cent is balanced", "",
         [](CashupSlipTest& t) { t.pickup("11:00:00", 1180.004, 300, 50); }, "2026/03/14", 12,
         {"Till Balanced"}},
        {"wallets count in both totals", "wallets",
         [](CashupSlipTest& t) {
             // The pickup comes first, as wallets() needs a row to update. 1550 + 40 = 1590 is
             // then expected for both totals.
             t.pickup("11:00:00", 1180, 300, 50);
             t.wallets(40, 40);
         },
         "2026/03/14", 12,
         {"TOTAL: Actual.....:   1590.00\r\n       Counted....:   1590.00\r\n \r\n" + bold + "Till Balanced"}},
        {"another cash-up of the day does not count", "",
         [](CashupSlipTest& t) {
             // The second pickup has the same date but cash-up 11. Choosing pickups by date alone
             // would count 999 too much.
             t.pickup("11:00:00", 1180, 300, 50);
             t.pickup("08:00:00", 999, 0, 0, 11);
         },
         "2026/03/14", 12, {"CASH : Actual.....:   1200.00\r\n       Counted....:   1200.00\r\n"}},
        {"cash-up 0 asked: the sums are still those of the till row's cash-up", "",
         [](CashupSlipTest& t) {
             // The till row says cash-up 12, so 1180 + 20 = 1200 is counted. Taking the 0 to mean
             // every cash-up of the day would add the 10 and give 1210.
             t.pickup("11:00:00", 1180, 300, 50);
             t.pickup("08:00:00", 10, 0, 0, 11);
         },
         "2026/03/14", 0, {"       Counted....:   1200.00\r\n"}},
        {"a history date reads the history row", "history", [](CashupSlipTest&) {}, "2026/03/13", 0,
         {"Cashup Date.: 2026/03/13\r\n"}},
        {"payouts are shown but are already in the takings", "replenishment",
         [](CashupSlipTest& t) {
             // The payouts come to -30 and are printed, but the variance stays at 0.00. Applying
             // them to the takings again would make it 30 out.
             t.pickup("11:00:00", 1180, 300, 50);
             t.payout("POSDBP", 50);
             t.payout("POSDSR", 80);
         },
         "2026/03/14", 12, {"       Payouts....:    -30.00\r\n       Variance...:                 0.00\r\n"}},
        {"no pickups", "no_pickups", [](CashupSlipTest&) {}, "2026/03/14", 12,
         {"CASH : Actual.....:   1200.00\r\n       Counted....:     20.00\r\n"}},
        {"return vouchers of the till are deducted on a line of their own", "return_vouchers",
         [](CashupSlipTest& t) {
             // Of the three vouchers only the first counts: the 7 belongs to branch B02 and the 9
             // to the day before. The verdict is 1550 - 1550 - 25 = -25.
             t.pickup("11:00:00", 1180, 300, 50);
             t.env.company->exec("INSERT INTO POSVouchers (CO, VoucherBranch, TillNo, DocTxTp, DateCreated, Amount)"
                                 " VALUES ('01','B01','03','POSCSR','2026/03/14',25),"
                                 " ('01','B02','03','POSCSR','2026/03/14',7),"
                                 " ('01','B01','03','POSCSR','2026/03/13',9)");
         },
         "2026/03/14", 12,
         {"       Counted....:   1550.00\r\n       Rtn Vouch..:     25.00\r\n \r\n" + bold + "Till is SHORT" +
          normal + ".....:               -25.00\r\n"}},
    };
    for (const TCashupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what earlier cases added, and sets the wallets back to 0 because wallets()
        // changes the till row itself. The till row, the history row and yesterday's pickup stay.
        env.company->exec("DELETE FROM POSTillPickUps WHERE PickUpDate = '2026/03/14'; DELETE FROM POSPayOuts;"
                          " DELETE FROM POSVouchers; UPDATE POSTillMaster SET Wallets = 0");
        c.build(*this);
        // Makes the single job expected below the one of this case.
        capture.Jobs.clear();
        scup2TillNo = "03";
        scup2CashupDate = c.date;
        scup2CashupNo = c.cashupNo;
        EXPECT_TRUE(scup2_PrintCashupSlip());
        // Has to be an assertion that stops the test, since the next line reads the first job.
        ASSERT_EQ(capture.Jobs.size(), 1);
        const QByteArray actual = capture.Jobs[0].Data;
        for (const QByteArray& part : c.present)
            EXPECT_TRUE(actual.contains(part)) << escpos::Dump(actual).join("\n").toStdString();
        // With SLIP_PNG_DIR set, a picture of each slip that has an expected file is saved there,
        // for looking at the layout by eye.
        if (!qEnvironmentVariableIsEmpty("SLIP_PNG_DIR") && *c.golden)
            escpos::Render(actual).save(qEnvironmentVariable("SLIP_PNG_DIR") + "/cashup_" + c.golden + ".png");
        // Cases without an expected file have been checked by their parts alone.
        if (!*c.golden)
            continue;
        tst_ExpectSlipGolden(goldenPath(c.golden), actual);
    }
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
}

TEST_F(CashupSlipTest, NothingIsPrintedWithoutATillRowOrAfterAFailedRead)
{
    scup2CashupDate = "2026/03/14";
    scup2CashupNo = 12;
    // No row exists for till 07. That is an ordinary "nothing to print": false comes back and no
    // error is shown, unlike the failed reads further down.
    scup2TillNo = "07";
    EXPECT_FALSE(scup2_PrintCashupSlip()) << "no till row";
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);

    scup2TillNo = "03";
    struct Case {
        const char* what;
        const char* table;
    };
    for (const Case c : {Case{"pickups", "POSTillPickUps"}, Case{"payouts", "POSPayOuts"}}) {
        SCOPED_TRACE(c.what);
        capture.Jobs.clear();
        // Errors add up over the two rounds, so each is measured against the count at its start.
        const int errors = env.dialogs.count("ERROR");
        // Renaming the table makes its read fail. It gets its name back straight after the print
        // and before the checks, so the second round breaks one table and not two.
        env.company->exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(c.table));
        EXPECT_FALSE(scup2_PrintCashupSlip());
        env.company->exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(c.table));
        EXPECT_TRUE(capture.Jobs.isEmpty()) << "no slip of zeros";
        EXPECT_EQ(env.dialogs.count("ERROR"), errors + 1);
    }
}

namespace {

// The slip's text lines, printer commands left out.
QStringList slipLines(const QByteArray& bytes)
{
    // Begins with one empty line, so that text before the first line feed has a line to go to.
    // Since commands are dropped, a verdict that starts with the bold command can be found by its
    // words at the start of a line.
    QStringList lines{QString()};
    for (const escpos::Item& i : escpos::Parse(bytes)) {
        if (i.kind == escpos::Item::Text)
            lines.last() += QString::fromLatin1(i.bytes);
        else if (i.kind == escpos::Item::LineFeed)
            lines << QString();
    }
    return lines;
}

// The amount at the end of the first line from `from` that starts with
// `label`; `from` moves past it. NaN when there is none.
double amountAfter(const QStringList& lines, const QString& label, qsizetype& from)
{
    // Labels such as "Counted" and "Variance" repeat for each tender, so the caller first finds
    // the tender's own line and goes on from there. When nothing matches, `from` ends at the last
    // position and later searches from it give NaN too.
    for (; from < lines.size(); ++from)
        if (lines[from].startsWith(label)) {
            bool ok = false;
            // The amount follows the last colon, as a label can hold one itself: "CASH :
            // Actual.....:   1200.00" gives 1200.
            const double v = lines[from].section(':', -1).trimmed().toDouble(&ok);
            ++from;
            // NaN makes EXPECT_NEAR fail whatever the tolerance, so a missing or unreadable amount
            // cannot pass for 0.
            return ok ? v : std::nan("");
        }
    return std::nan("");
}
double amountAfter(const QStringList& lines, const QString& label)
{
    // For a label that occurs once: searches from the top and drops the position.
    qsizetype from = 0;
    return amountAfter(lines, label, from);
}

} // namespace

// The slip adds up: each tender's variance is its counted less its actual,
// and the float variance with the totals, less the return vouchers, is the
// verdict, which is the till's one figure.
TEST(CashupSlipRules, EveryLineAddsUpToTheVerdict)
{
    // The first four numbers are what the slip should print, and figure is the amount beside the
    // verdict. build changes a TCashup2 that already holds the common amounts, so a case names
    // just what differs.
    struct Case {
        const char* what;
        std::function<void(TCashup2&)> build;
        double cashVariance, totalActual, totalCounted, figure;
        const char* verdict;
    };
    // Floats of 500; 1 200 cash and 300 on cards taken; cards picked up.
    // The amounts expected are those printed, to the cent.
    const Case cases[] = {
        {"balanced: 1 180 picked up, 20 in the drawer",
         [](TCashup2& c) {
             // 1180 + 20 = 1200, the cash taken.
             c.Pickups[0] = 1180;
             c.Counts[0] = 20;
         },
         0, 1500, 1500, 0, "Till Balanced"},
        {"ten over", [](TCashup2& c) { c.Pickups[0] = 1210; }, 10, 1500, 1510, 10, "Till is  OVER"},
        {"everything counted in the drawer", [](TCashup2& c) { c.Counts[0] = 1200; }, 0, 1500, 1500, 0,
         "Till Balanced"},
        {"payouts are already in the takings",
         [](TCashup2& c) {
             // The till's 1100 is already net of the 100 paid out, so 1100 picked up balances.
             // Counting the payouts again would show the till 100 out.
             c.Till[0] = 1100;
             c.Payouts = 100;
             c.Pickups[0] = 1100;
         },
         0, 1400, 1400, 0, "Till Balanced"},
        {"wallets taken and picked up",
         [](TCashup2& c) {
             // Wallets use index 5 in both arrays: 1200 + 300 + 40 = 1540 on either side.
             c.Pickups[0] = 1200;
             c.Till[5] = 40;
             c.Pickups[5] = 40;
         },
         0, 1540, 1540, 0, "Till Balanced"},
        {"a larger closing float holds cash not counted",
         [](TCashup2& c) {
             // The closing float is 100 above the opening one. Cash is 1100 - 1200 = -100, the
             // float variance makes up for it with +100, and the verdict is 0.
             c.CloseFloat = 600;
             c.Pickups[0] = 1100;
         },
         -100, 1500, 1400, 0, "Till Balanced"},
        {"return vouchers are owed",
         [](TCashup2& c) {
             // Takings and count agree at 1500, yet the 25 owed makes the till 25 short. The
             // totals themselves do not change.
             c.Pickups[0] = 1200;
             c.ReturnVouchers = 25;
         },
         0, 1500, 1500, -25, "Till is SHORT"},
        {"a fraction of a cent",
         [](TCashup2& c) {
             // 1199.996 is printed as 1200.00, so the variance must be 0 too and not -0.004.
             c.Pickups[0] = 1199.996;
         },
         0, 1500, 1500, 0, "Till Balanced"},
        {"half a cent short rounds to the even cent",
         [](TCashup2& c) {
             // 1199.985 lies halfway between two cents and is expected as 1199.98, not 1199.99.
             // That gives 1499.98 for the total and -0.02 for the verdict.
             c.Pickups[0] = 1199.985;
         },
         -0.02, 1500, 1499.98, -0.02, "Till is SHORT"},
    };
    // This test has no fixture and uses no database, so it sets the printer commands and the code
    // page itself.
    xPrtBoldOn = QByteArray::fromHex("1b4501");
    xPrtReverseBoldOn = QByteArray::fromHex("1d4201 1b4501");
    xPrtNormal = QByteArray::fromHex("1d4200 1b4500");
    xAnsiCodePage = "cp1252";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TCashup2 c;
        c.TillNo = "03";
        c.OpenFloat = c.CloseFloat = 500;
        // Index 0 is cash and index 2 cards. The cards are balanced from the start but no cash is
        // counted yet, so a case has to account for the 1200 itself.
        c.Till[0] = 1200;
        c.Till[2] = 300;
        c.Pickups[2] = 300;
        // Runs after the common amounts, so that a case can replace them, as the one with payouts
        // does with Till[0].
        k.build(c);
        const QStringList lines = slipLines(scup2_Layout(c));
        SCOPED_TRACE(lines.join("\n").toStdString());

        // The searches share this position and must follow the slip's order: the CASH line, then
        // the Counted and Variance lines that belong to it.
        qsizetype at = 0;
        const double cashActual = amountAfter(lines, "CASH : Actual", at);
        const double cashCounted = amountAfter(lines, "       Counted", at);
        // Works from the printed amounts, so a variance rounded differently from the two lines
        // above it would be noticed.
        EXPECT_NEAR(amountAfter(lines, "       Variance", at), cashCounted - cashActual, 0.001);
        EXPECT_NEAR(cashCounted - cashActual, k.cashVariance, 0.001);
        // Back to the top, so that finding the cards does not depend on where the cash lines
        // ended.
        at = 0;
        const double cardsActual = amountAfter(lines, "CARDS: Actual", at);
        const double cardsCounted = amountAfter(lines, "       Counted", at);
        EXPECT_NEAR(amountAfter(lines, "       Variance", at), cardsCounted - cardsActual, 0.001);

        at = 0;
        // This label has no indent, which keeps it apart from the tenders' "       Variance"
        // lines. The totals are searched for after it, so the float lines must come before them on
        // the slip.
        const double floatVariance = amountAfter(lines, "Variance      :", at);
        const double totalActual = amountAfter(lines, "TOTAL: Actual", at);
        const double totalCounted = amountAfter(lines, "       Counted", at);
        // The line may be left out when no vouchers are owed. That counts as 0 here, where a plain
        // search would give NaN; if vouchers are owed and the line is missing, the comparison with
        // c.ReturnVouchers fails.
        const double vouchers = lines.filter("Rtn Vouch").isEmpty() ? 0 : amountAfter(lines, "       Rtn Vouch");
        EXPECT_NEAR(totalActual, k.totalActual, 0.001);
        EXPECT_NEAR(totalCounted, k.totalCounted, 0.001);
        EXPECT_NEAR(vouchers, c.ReturnVouchers, 0.001);
        // The pattern is tied to the start of the line and to the two wordings, so other lines
        // that begin with "Till" are not taken for the verdict. Exactly one must be found.
        const QStringList verdict = lines.filter(QRegularExpression("^Till (Balanced|is)"));
        ASSERT_EQ(verdict.size(), 1);
        EXPECT_TRUE(verdict[0].startsWith(k.verdict)) << verdict[0].toStdString();
        const double figure = verdict[0].section(':', -1).trimmed().toDouble();
        EXPECT_DOUBLE_EQ(figure, k.figure);
        // The printed figure must be the very amount tfg_OverShort() gives for the same cash-up,
        // so the slip cannot round it in a way of its own.
        EXPECT_DOUBLE_EQ(figure, tfg_OverShort(c.Figure()));
        // With vouchers of 25 this reads 0 + 1500 - 1500 - 25 = -25; with the larger closing
        // float, 100 + 1400 - 1500 - 0 = 0.
        EXPECT_NEAR(floatVariance + totalCounted - totalActual - vouchers, figure, 0.001);
    }
}
