#pragma once
// What one till did on one date, as the till activity screen shows it: the
// documents folded by type (SysPOSCalcTillValues), the day's pickups and
// payouts, and the values the till keeps: its master row for the business
// date while it trades, else the history rows of the date (summed when the
// till was reopened that day). The over/under shown is the till figure
// (SysTillFigure); payouts are already in the takings and do not enter it
// again.
#include "SysPOSCalcTillValues.h"

#include <QList>
#include <QString>

// The texts kept from the till's master row when the screen opens.
struct TTillMasterFlags {
    bool found = false;
    QString adminTill, returnTill, sysLock, defaultName, reliefTill, status;
};
bool tac_ReadMaster(const QString& tillNo, TTillMasterFlags& flags, TReadError& err);

struct TValuesInTill {
    bool found = false;
    bool fromMaster = false;
    double openFloat = 0, closeFloat = 0;
    double tenders[10] = {};
    double otherTenders = 0, tillTotal = 0, pickups = 0, nettInTill = 0, overUnder = 0;
};

struct TTillActivityView {
    TTillActivity act;
    double pickups[10] = {};
    double pickupsTotal = 0;
    TValuesInTill inTill;
    QList<TReadError> errors;   // each failed step, in order; the others still ran
};
// masterStatus: the till's status as read when the screen opened.
TTillActivityView tac_Read(const QString& tillNo, const QString& date, const QString& masterStatus);

// Whether the date reads the master row: the business date and a till not
// closed.
bool tac_FromMaster(const QString& date, const QString& masterStatus);

// "OVER", "SHORT" or "Balanced", and its colour (RGB).
QString tac_OverUnderCaption(double figure);
unsigned tac_OverUnderRgb(double figure);

// ---- the split-currency summary of a till and date
// The home currency (xCCYCode, captioned by company parameter 29) and the
// five foreign slots (xForeignCCY1 to 5); a slot without a code is unused.
// Sales: the till's currency takings, from the master row while the till
// trades on the business date, else from the history rows of the date.
// Pickups ("POSTPU") and payouts ("POSDBP", "ATMPAY", "DEBPAY", "SUPPAY"
// add; "POSDSR" takes off) from the till's currency lines of the date;
// lines of a currency not configured are left out. A slot's rate is the
// one of the till's latest payment in that currency that day (highest
// RecID), 0 when it took none.
struct TCcyColumn {
    QString code, name;
    bool used = false;
    double rate = 0;
    QString rateDate;
    double sales = 0, pickups = 0, payouts = 0;
};
struct TCcySummary {
    QString homeCaption;
    TCcyColumn home;       // rate 1
    TCcyColumn slot[5];
    QList<TReadError> errors;
};
TCcySummary tac_CurrencySummary(const QString& tillNo, const QString& date);
// "USD x 18.25": the code and the rate in the general number format.
QString tac_RateCaption(const QString& code, double rate);

// ---- the cash office's float correction of a till's history row
// The row of the date (the latest cash-up, as the recalculation addresses
// it) with its takings, counts, the day's pickups and payouts and the
// return vouchers; the over/under is the till figure with the floats typed.
struct TFloatCorrection {
    bool found = false;
    int recID = 0, cashupNo = 0;
    QString tillNo, name, cashupDate;
    double openFloat = 0, closeFloat = 0;
    double tenders[10] = {};
    double tillTotal = 0, counted = 0, pickups = 0, payouts = 0, returnVouchers = 0;
    QList<TReadError> errors;

    double NettInTill(double open, double close) const;
    double OverUnder(double open, double close) const;
};
TFloatCorrection tac_ReadFloatCorrection(const QString& tillNo, const QString& date);
// UPDATE POSTillHistory: the floats, the over/under and the pickups, with
// the audit stamp, WHERE RecID.
QString tac_FloatStatement(const TFloatCorrection& c, double open, double close);
