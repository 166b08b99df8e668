#pragma once
// The cash office's corrections of the day's pickups, from the close of
// day: a cash-office pickup row kept by hand (forms/COF226), a manual pickup
// taken from a till (forms/COF223) and the tender split of a stored till
// pickup corrected (forms/COF224).
//
// Every correction keeps the totals true in one transaction:
// - a manual pickup is money found in (or, negative, put back into) a till:
//   the till's cash-up gets it in its pickups (the live till row while the
//   pickup's cash-up is the till's current one, else the till's history row
//   of that cash-up, whose over/under rises by it as the till figure does),
//   and the user's cash-office till is credited per tender as a capture
//   credits it;
// - a corrected till pickup carries each tender's change to the same
//   places, and to the pickup's own cash-office till;
// - cash-office pickup rows are the consolidation's allocation source only:
//   they never move the cash-office till totals (which follow the till
//   pickups).
// Currency lines are replaced by their whole key and only after a capture
// was accepted on the screen. No widgets here.
#include "SysTillPickup.h"

#include <QString>

class TCurrencyCapture;

// What a correction's save did: saved, or the refusal and the box that
// takes the focus ("cash", "till"); recID of the row written.
struct TCorrectionResult {
    bool saved = false;
    QString note;   // saved, but the answer to COMMIT was lost: the server's word, to be shown
    QString error;
    QString focus;
    int recID = 0;
};

// The ten amounts in screen order: Cash, Cheques, Credit Cards, Vouchers,
// Transfers, Tender 1 to 4, Wallets.
double pcr_Amount(const TPickupDraw& d, int i);
void pcr_SetAmount(TPickupDraw& d, int i, double value);
bool pcr_AllZero(const TPickupDraw& d);

constexpr const char* kPickupNotFound = "Pickup record not found";

// ---------------------------------------------------------------- cash-office pickups

struct TCofPickupRow {
    bool found = false;
    QString error;   // a failed read
    int recID = 0;
    QString cofTillNo, pickupDate, pickupTime, details;
    int cashupNo = 0;
    TPickupDraw amounts;
};
// A cash-office pickup row of a branch, by its RecID.
TCofPickupRow cpk_Read(const QString& branch, int recID);

// A branch's till pickups of the day summed per tender (every till, every
// cash-office till); a day without pickups gives zeros. A failed read
// leaves error.
TPickupDraw cpk_SumTillPickups(const QString& branch, const QString& date, QString* error);

// The name of a cash-office till of a branch; blank when the till does
// not exist.
QString cpk_CofTillName(const QString& branch, const QString& cofTillNo);

struct TCofPickupEdit {
    QString branch;     // the rows' branch; blank: the session's
    int function = 1;   // 1 add, 2 change
    int recID = 0;      // the row changed
    QString cofTillNo, pickupDate, pickupTime;   // of a row added
    TPickupDraw amounts;
    const TCurrencyCapture* capture = nullptr;
};
// Adds a row ("Manual PickUps", cash-up 0) or changes a row's amounts and
// stamp. Refused: a row of all zeros, an unknown cash-office till, a row
// that is no longer stored.
TCorrectionResult cpk_Save(const TCofPickupEdit& edit);

// ---------------------------------------------------------------- manual pickup

// The till a manual pickup is taken from, as the screen shows it.
struct TManualPickupTill {
    bool found = false;
    QString errorTable, error;   // a failed read of the till row
    QString returnTill;          // "Y" for a returns till
    int cashupNo = 0;
    double returns = 0;          // a returns till's returns of the day
    QString returnsError;
};
// The till's live row on an open day, its history row of the date on a
// closed one.
TManualPickupTill mpk_ReadTill(const QString& tillNo, const QString& date, bool dayOpen);

struct TManualPickup {
    QString tillNo;
    int cashupNo = 0;
    QString pickupDate;
    QString cofTillNo;   // the user's cash-office till
    TPickupDraw amounts;
    const TCurrencyCapture* capture = nullptr;   // a cash-office capture
};

constexpr const char* kEnterPickupAmount = "Enter the Pickup Amount";
constexpr const char* kCashupZero = "Cashup Number is ZERO. Cannot Process";
constexpr const char* kNoCofTill = "No Cash Office Till for this User. Cannot Process";
constexpr const char* kReplenishRight = "A Till Replenishment needs access right COF 31";
constexpr const char* kCorrectPickupRight = "A Pickup Correction needs access right COF 31";

// The checks before the question: a total, a cash-up number, the user's
// cash-office till.
TCorrectionResult mpk_Check(const TManualPickup& p);
// Saves the pickup: the till pickup row, the cash-office pickup row
// ("MANUAL PICKUP"), their currency lines, the till's cash-up (live row or
// history row, which must exist) and the cash-office till's totals. A
// negative total needs access right COF 31.
TCorrectionResult mpk_Save(const TManualPickup& p);

// ---------------------------------------------------------------- pickup correction

struct TTillPickupRead {
    bool found = false;
    QString error;
    TPickupRow row;
};
// A till pickup of a branch (the session's, or the one a head office
// consolidates), by its RecID.
TTillPickupRead cpc_Read(const QString& branch, int recID);

// Rewrites a till pickup's tenders and stamp, carries each tender's change
// to the till's cash-up and the pickup's cash-office till, and replaces its
// currency lines when a capture was accepted. The pickup is read under a
// lock, so the change is taken against what is stored, and the same
// amounts saved twice (a retry after an unsettled answer to COMMIT) move
// nothing the second time. The user needs the right a reversal needs
// (kReverseRight), asked before any row is locked; without it the save is
// refused (kCorrectPickupRight) and nothing is written. A till marked
// balanced ("B") has its stored over/short moved with its pickups.
TCorrectionResult cpc_Save(const QString& branch, int recID, const TPickupDraw& amounts,
                           const TCurrencyCapture* capture);
