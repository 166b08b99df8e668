// The cash-up summary slip: the till row of the date, the pickups and
// payouts of the cash-up, the till's over/short figure; expected bytes under
// tests/printing/slips/cashup/ (UPDATE_GOLDEN=1 rewrites them).
#include "EscPos.h"
#include "SlipTestSupport.h"
#include "SysCodePage.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "platform/Platform.h"
#include "platform/RawPrinter.h"
#include "slips/SysPrtSlipCashup02.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace qor;

namespace {

TestSessionValues branchB01()
{
    TestSessionValues v;
    v.branch = QStringLiteral("B01");
    return v;
}

QString goldenPath(const QString& name)
{
    return tst_SourceDir() + "/tests/printing/slips/cashup/" + name + ".bin";
}

class CashupSlipTest : public ::testing::Test {
public:
    TestEnv env;
    TestSession session{branchB01()};
    plat::CaptureRawPrinter capture;

    void SetUp() override
    {
        plat::SetRawPrinter(&capture);
        env.common->pinBusinessDate("2026/03/14");
        xBRName = "Rondebosch Family Market Branch";
        xDefaultPrinter = "SLIPS";
        xAnsiCodePage = "cp1252";
        xPrtBoldOn = QByteArray::fromHex("1b4501");
        xPrtReverseBoldOn = QByteArray::fromHex("1d4201 1b4501");
        xPrtNormal = QByteArray::fromHex("1d4200 1b4500");
        auto& db = *env.company;
        db.exec("INSERT INTO SYSTender (CO, TenderType, TenderDesc) VALUES ('01','ZP','Zapper payments')");
        // The live till: cash-up 12, takings of 1 200 cash, 300 cards and
        // 50 Zapper; 20 cash left counted in the drawer.
        db.exec("INSERT INTO POSTillMaster (CO, Branch, TillNo, Name, CashupNo, OpenFloat, CloseFloat, Cash,"
                " CreditCards, TenderAmount1, TenderCode1, CashCount, RoundingDown) VALUES"
                " ('01','B01','03','Thandi Mokoena-Williamson',12,500,500,1200,300,50,'ZP',20,0.35)");
        // Yesterday's history row of the same till.
        db.exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, Name, CashUpDate, CashUpNo, OpenFloat, CloseFloat,"
                " Cash, Cheques) VALUES ('01','B01','03','Thandi M','2026/03/13',11,400,450,900,120)");
        db.exec("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, Cheques)"
                " VALUES ('01','B01','03',11,'2026/03/13','17:00:00',1000,120)");
        xParameters.clear();
    }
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
        env.company->exec(QStringLiteral("INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate,"
                                         " PickUpTime, Cash, CreditCards, TenderAmount1) VALUES"
                                         " ('01','B01','03',%1,'%2','%3',%4,%5,%6)")
                              .arg(cashupNo)
                              .arg(date, time)
                              .arg(cash, 0, 'f', 3)
                              .arg(cards)
                              .arg(zapper));
    }
    void payout(const QString& txTp, double amount)
    {
        env.company->exec(QStringLiteral("INSERT INTO POSPayOuts (CO, Branch, TillNo, CashupNo, TxTp, PayDate, Amount)"
                                         " VALUES ('01','B01','03',12,'%1','2026/03/14',%2)")
                              .arg(txTp)
                              .arg(amount));
    }
};

struct TCashupCase {
    const char* name;
    const char* golden;   // empty: no expected file
    std::function<void(CashupSlipTest&)> build;
    const char* date;
    int cashupNo;
    QByteArray present;
};

} // namespace

TEST_F(CashupSlipTest, SlipsOfTheCases)
{
    const bool update = qEnvironmentVariable("UPDATE_GOLDEN") == QLatin1String("1");
    const QByteArray bold = QByteArray::fromHex("1b4501"), normal = QByteArray::fromHex("1d4200 1b4500");
    const TCashupCase cases[] = {
        {"balanced", "balanced", [](CashupSlipTest& t) { t.pickup("11:00:00", 1180, 300, 50); }, "2026/03/14", 12,
         bold + "Till Balanced" + normal + ".....:                 0.00\r\n"},
        {"over", "over", [](CashupSlipTest& t) { t.pickup("11:00:00", 1190, 300, 50); }, "2026/03/14", 12,
         bold + "Till is  OVER" + normal + ".....:                10.00\r\n"},
        {"short", "short", [](CashupSlipTest& t) { t.pickup("11:00:00", 1170, 300, 50); }, "2026/03/14", 12,
         bold + "Till is SHORT" + normal + ".....:               -10.00\r\n"},
        {"a fraction of a cent is balanced", "",
         [](CashupSlipTest& t) { t.pickup("11:00:00", 1180.004, 300, 50); }, "2026/03/14", 12,
         "Till Balanced"},
        {"another cash-up of the day does not count", "",
         [](CashupSlipTest& t) {
             t.pickup("11:00:00", 1180, 300, 50);
             t.pickup("08:00:00", 999, 0, 0, 11);
         },
         "2026/03/14", 12, "       Counted....:   1180.00\r\n"},
        {"cash-up 0 sums the whole date", "",
         [](CashupSlipTest& t) {
             t.pickup("11:00:00", 1180, 300, 50);
             t.pickup("08:00:00", 10, 0, 0, 11);
         },
         "2026/03/14", 0, "       Counted....:   1190.00\r\n"},
        {"a history date reads the history row", "history", [](CashupSlipTest&) {}, "2026/03/13", 0,
         "Cashup Date.: 2026/03/13\r\n"},
        {"a replenishment is money into the till", "replenishment",
         [](CashupSlipTest& t) {
             t.pickup("11:00:00", 1180, 300, 50);
             t.payout("POSDBP", 50);
             t.payout("POSDSR", 80);
         },
         "2026/03/14", 12, "       Payouts....:    -30.00\r\n       Variance...:               -50.00\r\n"},
        {"no pickups", "no_pickups", [](CashupSlipTest&) {}, "2026/03/14", 12,
         "CASH : Actual.....:   1200.00\r\n       Counted....:      0.00\r\n"},
        {"return vouchers of the till are deducted", "",
         [](CashupSlipTest& t) {
             t.pickup("11:00:00", 1180, 300, 50);
             t.env.company->exec("INSERT INTO POSVouchers (CO, VoucherBranch, TillNo, DocTxTp, DateCreated, Amount)"
                                 " VALUES ('01','B01','03','POSCSR','2026/03/14',25),"
                                 " ('01','B02','03','POSCSR','2026/03/14',7),"
                                 " ('01','B01','03','POSCSR','2026/03/13',9)");
         },
         "2026/03/14", 12, "Till is SHORT" + normal + ".....:               -25.00\r\n"},
    };
    for (const TCashupCase& c : cases) {
        SCOPED_TRACE(c.name);
        env.company->exec("DELETE FROM POSTillPickUps WHERE PickUpDate = '2026/03/14'; DELETE FROM POSPayOuts;"
                          " DELETE FROM POSVouchers");
        c.build(*this);
        capture.Jobs.clear();
        scup2TillNo = "03";
        scup2CashupDate = c.date;
        scup2CashupNo = c.cashupNo;
        EXPECT_TRUE(scup2_PrintCashupSlip());
        ASSERT_EQ(capture.Jobs.size(), 1);
        const QByteArray actual = capture.Jobs[0].Data;
        EXPECT_TRUE(actual.contains(c.present)) << escpos::Dump(actual).join("\n").toStdString();
        if (!*c.golden)
            continue;
        QFile golden(goldenPath(c.golden));
        if (update) {
            QDir().mkpath(QFileInfo(golden).path());
            ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
            golden.write(actual);
            continue;
        }
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "no expected file; run with UPDATE_GOLDEN=1";
        const QByteArray expected = golden.readAll();
        EXPECT_TRUE(expected == actual) << slipfix::listingDiff(expected, actual).toStdString();
    }
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
}

TEST_F(CashupSlipTest, NothingIsPrintedWithoutATillRowOrAfterAFailedRead)
{
    scup2CashupDate = "2026/03/14";
    scup2CashupNo = 12;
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
        const int errors = env.dialogs.count("ERROR");
        env.company->exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(c.table));
        EXPECT_FALSE(scup2_PrintCashupSlip());
        env.company->exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(c.table));
        EXPECT_TRUE(capture.Jobs.isEmpty()) << "no slip of zeros";
        EXPECT_EQ(env.dialogs.count("ERROR"), errors + 1);
    }
}

TEST(CashupSlipRules, OverShortIsOneFigureToTheCent)
{
    struct Case {
        const char* what;
        double open, close, takings, counted, pickups, vouchers, expected;
    };
    const Case cases[] = {
        {"balanced", 500, 500, 1000, 300, 700, 0, 0},
        {"counted short", 500, 500, 1000, 280, 700, 0, -20},
        {"over", 500, 500, 1000, 300, 710, 0, 10},
        {"a fraction of a cent", 500, 500, 1000, 300, 700.004, 0, 0},
        {"half a cent rounds to even", 0, 0, 0, 0, 0.125, 0, 0.12},
        {"return vouchers", 500, 500, 1000, 300, 700, 25, -25},
        {"a larger closing float", 500, 600, 1000, 200, 700, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(scup2_OverShort(c.open, c.close, c.takings, c.counted, c.pickups, c.vouchers), c.expected);
    }
}
