#pragma once
// A till's values for one date recomputed from what it really did: the
// tenders of its documents, its pickups and its payouts, and from them its
// over/short (the till figure of SysTillFigure). The till activity screen
// shows them; the cash office recomputes a closed till's history row with
// posctv_CalcTillValues.
//
// One folding table serves both: every document type the activity screen
// shows, with its rounding columns. Till payouts are signed as the
// consolidation signs them (out: "POSDBP", "POSDSB", "POSCOP", "DEBRFN";
// any other type puts money back) and are taken off the cash, so the
// recomputed takings are net like the ones the tills keep.
//
// A date may hold several history rows of one till (a till reopened the
// same day). The readers sum them; the writer addresses one row by RecID:
// the cash-up named by the caller, else the latest cash-up of the date.
// With one row, every document, pickup and payout of the till on that date
// counts, whatever cash-up number it carries; with several, only those of
// the chosen cash-up.
#include "SysTillClose.h"

#include <QString>
#include <QStringList>

// ---- the folding table
enum TActivityLine {
    alCashSales,         // "POSCSH", "POSVSA"
    alAccountReturns,    // "POSART"
    alCashReturns,       // "POSCSR"
    alAccountPayments,   // "DEBPMT"
    alCashBacks,         // "POSATM"
    alAccountSales,      // "POSASL"
    alSassaPayouts,      // "POSCBK"
    alCoinage,           // "POSCVN"
    alCashedVouchers,    // "POSVCS"
    alLaybyePayments,    // "POSLPM"
    alPaymentReversals,  // "DEBPMR"
    alLaybyeRefund,      // "POSLER"
    alLineCount
};

struct TActivityValue {
    double amount = 0;
    int count = 0;
};

// The ten tenders in the till's column order: Cash, Cheques, CreditCards,
// Vouchers, Transfers, Wallets, TenderAmount1 to TenderAmount4.
extern const char* const posctv_TenderColumns[10];

struct TTillActivity {
    TActivityValue lines[alLineCount];
    double tenders[10] = {};       // the documents' tenders, before payouts
    double roundingUp = 0, roundingDown = 0;   // net of returns
    double roundingDownShown = 0;  // the cash sales' rounding down alone
    double payouts = 0;            // out positive, money put back negative
    TActivityValue cashOut, cashIn;   // "POSDBP" "CASHOUT", "POSDSR" "CASHIN": one count per payout
    int documents = 0;

    // One document by its type; a type the table does not know is not
    // counted. False when it was not counted.
    bool Fold(const QString& txTp, double totalIncl, const double docTenders[10], double docRoundingUp,
              double docRoundingDown);
    void AddPayout(const QString& txTp, const QString& payoutCode, double amount);

    // The takings per tender: the documents' tenders with the payouts taken
    // off the cash (also on a date without documents).
    double Tender(int i) const;
    double Cash() const { return Tender(0); }
    double TotalActivity() const;   // the ten takings
    double NettSales() const;       // (account + cash sales) - (account + cash returns)
};

// Whether a payout type takes money out of the till.
bool posctv_PayoutOut(const QString& txTp);

// ---- reads (session company and branch). Each answers false on a failed
// read with the error filled; what was read before the failure stays.
struct TReadError {
    QString table, routine, message;
    QString Text() const;   // "SQL Error on Table: <table> :-\r<server text>"
};
// cashupNo 0: every row of the till on the date.
bool posctv_ReadDocuments(const QString& tillNo, const QString& date, int cashupNo, TTillActivity& act,
                          TReadError& err);
bool posctv_ReadPayouts(const QString& tillNo, const QString& date, int cashupNo, TTillActivity& act,
                        TReadError& err);
bool posctv_ReadPickups(const QString& tillNo, const QString& date, int cashupNo, double pickups[10],
                        TReadError& err);
bool posctv_ReadReturnVouchers(const QString& tillNo, const QString& date, double& amount, TReadError& err);

// The history rows of a till and date: their sums, and the row a writer
// addresses.
struct TTillHistoryDay {
    int rows = 0;
    int recID = 0, cashupNo = 0;   // the addressed row
    TTillRow target;               // the addressed row as read
    double openFloat = 0, closeFloat = 0, counted = 0, payouts = 0, pickups = 0, overUnder = 0;
    double tenders[10] = {};
};
// cashupNo above 0 addresses that cash-up's row when the date has one.
bool posctv_ReadHistory(const QString& tillNo, const QString& date, int cashupNo, TTillHistoryDay& day,
                        TReadError& err);

// ---- what is written
struct TTillValues {
    double tenders[10] = {};
    double roundingUp = 0, roundingDown = 0, overUnder = 0, payouts = 0, pickups = 0;
};
// The values of a till from its activity, pickups, floats, counts and
// return vouchers; the over/under is the till figure.
TTillValues posctv_Values(const TTillActivity& act, double pickups, double openFloat, double closeFloat,
                          double counted, double returnVouchers);
// UPDATE POSTillHistory ... WHERE RecID = recID, no audit stamp.
QString posctv_UpdateStatement(int recID, const TTillValues& v);

// ---- the entry of the cash office
extern QString calcTillNo;       // the till
extern QString calcCashUpDate;   // "yyyy/mm/dd"
extern int calcCashUpNo;         // above 0: that cash-up's row; else the latest of the date
extern QString calcErrorMsg;     // why a call refused

// Recomputes and writes the history row. False when the row is missing
// (calcErrorMsg says so), a read failed (reported, nothing written) or the
// update failed (rolled back and reported by the data module).
bool posctv_CalcTillValues();

// ---- the till activity screen's write
struct TTillDateWrite {
    QString tillNo, name, date;
    double openFloat = 0, closeFloat = 0;
    // From the till's master row, for a history row that has to be made.
    QString returnTill, reliefTill, adminTill, sysLock, defaultName;
};
// Writes the recomputed values of a till and date into its history: the
// row of the date through posctv_CalcTillValues when there is one, else a
// new row with cash-up number 0, counts 0 and blank codes. refusal is set
// when the date is the business date and the till is still trading on its
// master row (status not "C"), and nothing is written.
bool posctv_WriteTillDate(const TTillDateWrite& in, const QString& masterStatus, QString& refusal);
