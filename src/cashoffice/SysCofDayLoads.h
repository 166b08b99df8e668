#pragma once
// The figures of a cash-office day, read for the consolidation screen
// (forms/COF220) from the tables the tills, the cash-office till program and
// the other cash-office screens write. Each load is one set-based read for
// a branch and date and answers plain values; none writes. A failed read
// leaves its text in error (the screen reports it under its own number).
#include "SysCurrencySplit.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>

struct TCofTenders {
    double cash = 0, cheques = 0, creditCards = 0, vouchers = 0, transfers = 0, wallets = 0;
    double tender[4] = {0, 0, 0, 0};
};

// The cash office's pickups of the day per tender (POSCOFPickUps).
TCofTenders cdl_SumPickups(const QString& branch, const QString& date, QString* error);
// Cash plus cheques banked on the day (POSCOFDeposits).
double cdl_SumDeposits(const QString& branch, const QString& date, QString* error);

// The cash-office movements of the day by group code (POSCOFPayOuts):
// MANPAY, SUPPAY and DEBPAY are management payouts; MANRTN management
// replenishments; ATMPAY, ATMRTN the ATM movements. Other kinds count
// nowhere.
struct TCofMovements {
    double payOuts = 0, replenishments = 0, atmReplenish = 0, atmReturn = 0;
};
TCofMovements cdl_SumPayOuts(const QString& branch, const QString& date, QString* error);

// Documents of the day by transaction type: the posting split and the
// document tender summary.
struct TCofPostingLine {
    QString txTp, details;
    double totalExcl = 0, totalIncl = 0, totalVAT = 0, totalCost = 0, totalExempt = 0;
};
struct TCofDocuments {
    QList<TCofPostingLine> lines;
    TCofTenders tenders;   // the document tender boxes
    double roundingUp = 0, roundingDown = 0;
    double vouchersGenerated = 0, vouchersCommission = 0;
};
TCofDocuments cdl_ExtractTxans(const QString& branch, const QString& date, QString* error);

// The tills' payouts of the day, signed as everywhere: money out of a till
// ("POSDBP", "POSDSB", "POSCOP", "DEBRFN") adds, money into it takes off.
double cdl_TillPayOuts(const QString& branch, const QString& date, QString* error);

// One row of the till tender summary.
struct TCofTillRow {
    QString tillNo, cashier, admin;
    double cash = 0, cheques = 0, creditCards = 0, vouchers = 0, transfers = 0, wallets = 0;
    double tender[4] = {0, 0, 0, 0};
    double roundUp = 0, roundDown = 0;
    double floatDiff = 0, underOver = 0, coinage = 0, disbursements = 0;
    int cashupNo = 0;
};
struct TCofTillSummary {
    QList<TCofTillRow> rows;   // in till order
    TCofTillRow footer;        // sums; Under/Over without the admin tills
    double floatVariance = 0, tillsOverUnder = 0;
};
// The documents of the day per till with each till's cashier, float
// difference and over/under (its history rows of the date as stored, and a
// till balanced up for the date but not yet closed with its master row's
// figure and float difference, whatever the business date), and each
// till's disbursements. A balanced till belongs to the day of its cash-up:
// the latest date of that cash-up's documents, else the date it was
// balanced on. A return till's over/under is 0.
TCofTillSummary cdl_TillTenderActivity(const QString& branch, const QString& date, bool withDisbursements,
                                       QString* error);

// The tills' open and closing floats: "C" every till as it stands now, "H"
// the cash-ups of the date.
struct TCofTillFloats {
    double openFloat = 0, closeFloat = 0;
};
TCofTillFloats cdl_SumTillFloats(const QString& kind, const QString& branch, const QString& date, QString* error);

// The statements of the two pickup views.
QString cdl_TillPickupsSQL(const QString& branch, const QString& date);
QString cdl_COFPickupsSQL(const QString& branch, const QString& date);

// The currency page: six blocks of the home currency and the five slots.
struct TCofCurrencyPage {
    TCurrencyAmounts pickups, payouts, sales, cofPickups, cofPayouts, cofDeposits;
};
TCofCurrencyPage cdl_CurrencyPage(const TCurrencySet& set, const QString& branch, const QString& date,
                                  QString* error);

// The company's branches for the head office's choice: "code - short name",
// in display order.
QStringList cdl_Branches(QString* error);
// The short name slips print for a branch: the session's own for its
// branch, else the branch's (its code when it has none).
QString cdl_BranchShortName(const QString& branch, QString* error);
// The branch parameters of one branch as stored for it (number to value).
QHash<int, QString> cdl_BranchParameters(const QString& branch, QString* error);
// The open days of a branch, oldest first.
QStringList cdl_OpenDays(const QString& branch, QString* error);
