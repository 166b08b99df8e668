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
    QString tillNo;
    QString name;            // the cashier shown ("NAME - EMPLNO" while open)
    QString defaultName;
    QString status = "O";
    int cashupNo = 0;
    double openFloat = 0;
    QString adminTill = "N";
    QString sysLock = "N";
    QString unlockKey;
    QString cofTillNo;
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

private:
    void document(const QString& txTp, const QString& tillNo, const QString& date, const QString& docNo,
                  const TTenders& tenders, double sign);
    const testdb::TestDatabase& m_db;
    QString m_co, m_branch;
    QHash<QString, int> m_cashup;
};

} // namespace tillprog
