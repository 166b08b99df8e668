// The till-programs fixture: a day written the way the tills and the
// cash-office till program write it, read back.
#include "TestEnv.h"
#include "TillPrograms.h"

#include <gtest/gtest.h>

namespace {

// Writes one trading day through the TillPrograms helpers and checks the rows with readTill and
// plain SQL. The till is created first with cash-up 21, since the documents and payouts that
// follow are looked up under that number. Sales, a refund, payouts and the closing float then
// build up the till's totals, while the cash-office rows, voucher, cheque and currency rates are
// read back from their own tables.
TEST(TillPrograms, ADayWrittenAndReadBack)
{
    testdb::TestDatabase db("company");
    tillprog::TillPrograms tp(db);
    const QString day = "2024/05/17";
    tp.till({"T01", "JANE - E1", "TILL ONE", "O", 21, 500, "N", "N", "", "C01"});
    // The second tender slot gets 45.5 and is read back below as tender[1], so a shifted index
    // would show.
    tp.sale("T01", day, "CS1", {.cash = 300, .cheques = 120, .tender = {0, 45.5, 0, 0}});
    tp.sale("T01", day, "CS2", {.cash = 99.99, .wallets = 10});
    tp.refund("T01", day, "CR1", {.cash = 49.99});
    tp.tillPayout("T01", day, "12:00:00", "POSDBP", "CASHOUT", 80);
    tp.tillPayout("T01", day, "13:00:00", "POSDSR", "CASHIN", 30);
    tp.closeFloat("T01", 450);
    // The apostrophe in the payee checks that the helper quotes text correctly for SQL.
    tp.cofPayout("C01", day, "14:00:00", "MP1", "MANPAY", "PETROL", 115, 15, "O'Hara Garage");
    tp.controlRow(day, 1000, 2000, 300, 115, 0);
    tp.cofPickup("C01", day, "15:00:00", {.cash = 250});
    const int voucher = tp.voucher("V100", "T01", "POSCSR", 49.99, day);
    const int cheque = tp.cheque("000123", "DEB01", day, 120);
    // Two rates on two dates for one currency must leave two rate rows but a single currency
    // master row.
    tp.currencyRate("USD", "US Dollar", "2024/05/16", 18.25);
    tp.currencyRate("USD", "US Dollar", day, 18.5);

    const tillprog::TTillState t = tp.readTill("T01");
    EXPECT_EQ(t.status, "O");
    EXPECT_EQ(t.cashupNo, 21);
    // Cash: two sales, less the return, less the payout, plus the money put back.
    EXPECT_DOUBLE_EQ(t.takings.cash, 300 + 99.99 - 49.99 - 80 + 30);
    EXPECT_DOUBLE_EQ(t.takings.cheques, 120);
    EXPECT_DOUBLE_EQ(t.takings.wallets, 10);
    EXPECT_DOUBLE_EQ(t.takings.tender[1], 45.5);
    // Payouts are net: 80 paid out less 30 put back.
    EXPECT_DOUBLE_EQ(t.payouts, 50);
    EXPECT_DOUBLE_EQ(t.closeFloat, 450);
    EXPECT_DOUBLE_EQ(t.openFloat, 500);

    // Every document carries the till's cash-up; a return is stored positive.
    EXPECT_EQ(db.count("SELECT count(*) FROM DOCHeader WHERE TillNo = 'T01' AND CashUpnumber = 21"), 3);
    EXPECT_EQ(db.scalar("SELECT TotalIncl FROM DOCHeader WHERE DocNo = 'CR1' AND TxTp = 'POSCSR'"), "49.99");
    // Both amounts are stored positive, so the type alone tells the direction. Paytime puts the
    // 12:00 payout first.
    EXPECT_EQ(db.scalar("SELECT string_agg(TxTp || ':' || Amount, ',' ORDER BY Paytime) FROM POSPayOuts "
                        "WHERE CashupNo = 21"),
              "POSDBP:80,POSDSR:30");
    EXPECT_EQ(db.scalar("SELECT Payee || '/' || GLAcNo || '/' || TxTp FROM POSCOFPayOuts"),
              "O'Hara Garage/MANPAY/POSCOP");
    EXPECT_EQ(db.scalar("SELECT Cash || '/' || PayOuts FROM POSCOFControl WHERE TranDate = '2024/05/17'"),
              "2000/115");
    EXPECT_EQ(db.scalar("SELECT Cash FROM POSCOFPickUps WHERE COFTillNo = 'C01'"), "250");
    EXPECT_EQ(db.scalar("SELECT Status || Amount FROM POSVouchers WHERE RecID = " + QString::number(voucher)), "U49.99");
    EXPECT_EQ(db.scalar("SELECT Status || Amount FROM POSCheqMst WHERE RecID = " + QString::number(cheque)), "O120");
    EXPECT_EQ(db.scalar("SELECT CCYRate FROM SYSCurrencyRates WHERE CCYCode = 'USD' ORDER BY CCYRateDate DESC "
                        "LIMIT 1"),
              "18.5");
    EXPECT_EQ(db.count("SELECT count(*) FROM SYSCurrencyMst WHERE CCYCode = 'USD'"), 1);
}

} // namespace
