#pragma once
// The till programs and the cash-office till program, which run outside
// this system, played against a test company database: they open tills,
// write documents and keep the tills' running takings (net of returns and
// till payouts), pay out of tills and out of the cash office, keep the
// cash office's control row of the day, take cash-office pickups, issue
// vouchers, take cheques and rate currencies. A scenario writes its day
// through one TillPrograms and then runs the screen or rule under test.
#include "TestDb.h"

#include <QHash>
#include <QString>

namespace tillprog {

// One amount per tender.
struct TTenders {
    double cash = 0, cheques = 0, creditCards = 0, vouchers = 0, transfers = 0, wallets = 0;
    double tender[4] = {0, 0, 0, 0};
    double total() const;
};

struct TTillSetup {
    QString tillNo{};
    QString name{};           // the cashier shown ("NAME - EMPLNO" while open)
    QString defaultName{};
    QString status = "O";
    int cashupNo = 0;
    double openFloat = 0;
    QString adminTill = "N";
    QString sysLock = "N";
    QString unlockKey{};
    QString cofTillNo{};
};

// A till's running values as the master row holds them.
struct TTillState {
    QString status;
    int cashupNo = 0;
    TTenders takings;
    double payouts = 0, pickups = 0, closeFloat = 0, openFloat = 0;
};

class TillPrograms {
public:
    explicit TillPrograms(const testdb::TestDatabase& db, QString co = "01", QString branch = "01");

    // A till row of the branch; answers its RecID.
    int till(const TTillSetup& setup);
    // A cash sale ("POSCSH") or cash return ("POSCSR") on a till's current
    // cash-up: the document row, and the till's takings moved by its tenders
    // (added for a sale, taken off for a return).
    void sale(const QString& tillNo, const QString& date, const QString& docNo, const TTenders& tenders);
    void refund(const QString& tillNo, const QString& date, const QString& docNo, const TTenders& tenders);
    // A till payout: "POSDBP" takes cash out of the till, "POSDSR" puts it
    // back; the till's Payouts and Cash move accordingly.
    void tillPayout(const QString& tillNo, const QString& date, const QString& time, const QString& txTp,
                    const QString& payoutCode, double amount, double vat = 0);
    // The float the cashier leaves in the till.
    void closeFloat(const QString& tillNo, double amount);

    // The cash-office till program's rows.
    void cofPayout(const QString& cofTillNo, const QString& date, const QString& time, const QString& docNo,
                   const QString& groupCode, const QString& payoutCode, double amount, double vat,
                   const QString& payee);
    void controlRow(const QString& date, double openFloat, double cash, double cheques, double payouts,
                    double deposits);
    void cofPickup(const QString& cofTillNo, const QString& date, const QString& time, const TTenders& tenders);
    // A bank deposit of the cash office (cash and cheques) under a slip
    // number.
    void cofDeposit(const QString& cofTillNo, const QString& date, const QString& slipNo, double cash,
                    double cheques);
    // A closed cash-office day with its closing float.
    void closedDay(const QString& date, double closeFloat);
    // A payout code of the cash office ("POSCPC"): VAT flag and ledger account.
    void payoutCode(const QString& code, const QString& description, const QString& allowVAT, int glAccNo);

    // A voucher issued on a till ("U" unused); answers its RecID.
    int voucher(const QString& voucherNo, const QString& tillNo, const QString& docTxTp, double amount,
                const QString& dateCreated, const QString& status = "U");
    // A debtor's cheque in the register ("O" outstanding); answers its RecID.
    int cheque(const QString& cheqNo, const QString& account, const QString& cheqDate, double amount,
               const QString& status = "O");
    // A currency and its rate on a date.
    void currencyRate(const QString& code, const QString& name, const QString& date, double rate);

    // A pickup that a till's own pickup program wrote (cash only), stamped
    // at its moment.
    void tillPickup(const QString& tillNo, const QString& date, const QString& time, double cash);

    // The master row of a till as it stands.
    TTillState readTill(const QString& tillNo) const;

    // A debtor's payment taken at a till ("DEBPMT"): added to its takings.
    void payment(const QString& tillNo, const QString& date, const QString& docNo, const TTenders& tenders);
    // The document's amounts beside its tenders (the last document written
    // of that type and number): excluding VAT, VAT and cost.
    void documentTotals(const QString& txTp, const QString& docNo, double excl, double vat, double cost);
    // Documents follow the cash-up number the till now holds (after it was
    // opened by a screen).
    void followCashup(const QString& tillNo);

    // A named data set written in one call, with today the business date.
    // "currency": company parameters for the currency split (30 "Y", home
    // currency 32 "LOC" with symbol "L", slot 1 (80) "USD" rated 18.25 on
    // 2024/05/01, slot 3 (82) "EUR" rated 20.00 on 2024/06/01); the
    // cash-office till "C1"; till "03" open on cash-up 3001 with Cash 2000
    // and Vouchers 75 taken; vouchers V1 50.00 and V2 25.00 (key "V2KEY")
    // redeemed on it; returns till "R1" with vouchers E1 10, E2 20, E3 30
    // made today and E0 40 made 2024/05/01. Parameters reach a session
    // through the log-in's parameter load.
    void scenario(const QString& name, const QString& today);

private:
    void document(const QString& txTp, const QString& tillNo, const QString& date, const QString& docNo,
                  const TTenders& tenders, double sign);
    const testdb::TestDatabase& m_db;
    QString m_co, m_branch;
    QHash<QString, int> m_cashup;
};

// Scenario data sets of a whole branch day, by name:
// "deferred": company C1, branch B1 (category "T", branch parameter 14 "Y"),
//   business date 2024/05/02; till "01" closed, cash-up 0, float 500,
//   default name "TILL 01"; cashier "CASH ONE" (E1); cash-office till "CO1"
//   of user U1; next cash-up number 1001. Its day, once till 01 is open:
//   POSCSH 1200 cash, POSCSH 300 cards, POSCSR 100 cash; the till then holds
//   Cash 1100, CreditCards 300 and a closing float of 500.
// "non-deferred": company C1, branch B2 (parameter 14 "N"), 2024/06/03;
//   tills "01" (float 300), "02" and the open administration till "A1";
//   next cash-up number 2001. Its day, once 01 is open: POSCSH 800 (cash 500,
//   cheques 300), DEBPMT 200 cash and a "FUEL" till payout of 50 (ledger
//   account 6100, posted to 6000); till 01 then holds Cash 650, Cheques 300,
//   Payouts 50 and a closing float of 300.
// "corrections": the "non-deferred" day after till 01 was closed on
//   cash-up 2001: pickups of 700 (cash 400, cheques 300) and 248 cash; its
//   history row Cash 650, Cheques 300, OpenFloat 300, CloseFloat 300,
//   Pickups 948, Payouts 50, OverUnder -2; its master row "C", cash-up 0.

// "head office": company C1, head-office branch "HO" (category "H") and
//   branch B4 (category "T", parameter 14 "Y", extra tender 1 of type "T1"
//   "VOUCHER CARD" with a blank tender form), 2024/07/01; cash-office till
//   "CO4". Its day: yesterday (2024/06/30) closed with a closing float of
//   1500; cash-office pickups Cash 2000, CreditCards 500, tender 1 100;
//   cash-office payouts MANPAY 200 (code "STAT", VAT 26.09), DEBPAY 50,
//   ATMPAY 1000, ATMRTN 300, MANRTN 400; a deposit of 1200 cash.
struct TScenario {
    QString name, co, branch, date, deferred, cofTillNo, cofUser;
};
TScenario scenario(const QString& name);
// The branch, its parameter 14, tills, cashier, cash-office till, user and
// numbers. The business date is the caller's to pin.
void loadScenario(const testdb::TestDatabase& db, const QString& name);
// The day's documents and payouts on the opened tills.
void loadScenarioDay(const testdb::TestDatabase& db, const QString& name);

} // namespace tillprog
