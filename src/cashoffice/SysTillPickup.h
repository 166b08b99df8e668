#pragma once
// A till pickup's rules: the voucher list's checks and the save. The save
// is one unit of work on the company database: the till row is locked
// first, so that two cash-office users picking up from one till at the same
// moment are written one after the other, each under its own time and the
// till's current cash-up. No widgets here; the screens are forms/COF014 and
// forms/COF015.
#include <QList>
#include <QString>

class TCurrencyCapture;
class TRow;

// The amounts drawn now, per tender, with the cash split into notes and
// coins (both 0 when the cash was not split).
struct TPickupDraw {
    double cash = 0, cheques = 0, creditCards = 0, vouchers = 0, transfers = 0, wallets = 0;
    double tender[4] = {0, 0, 0, 0};
    double notes = 0, coins = 0;
    double total() const;
};

// One voucher of the list that leaves the till with the pickup.
struct TPickupVoucher {
    int recID = 0;
    QString voucherNo, status, name;
    double amount = 0;
};

// Checks a voucher number or voucher key keyed into the voucher list.
// Accepted: the voucher of the session's company and branch, redeemed ("P")
// and not yet picked up, not already in the list. Otherwise error holds the
// status-bar text (a failed read: "SQL Error on Table: POSVouchers :-").
struct TVoucherCheck {
    bool ok = false;
    TPickupVoucher voucher;
    QString error;
};
TVoucherCheck tpu_CheckVoucher(const QString& entry, const QList<TPickupVoucher>& list);

// One tender row of the capture grid ("Tx" is its code).
struct TPickupTenderRow {
    QString code, label;
    double takings = 0, pickups = 0, draw = 0, notes = 0, coins = 0;
    double balance() const { return takings - pickups; }
};

// The till a pickup is taken from, as read when the capture opens: its
// header, and the tender rows the logged-in user may draw ("Wallets"
// always) with the takings and the pickups of the current cash-up.
struct TPickupTill {
    bool found = false;
    QString errorNo, error;   // the till or its pickups could not be read
    int recID = 0;
    QString tillNo, name, status, statusText;
    double openFloat = 0, closeFloat = 0;
    int cashupNo = 0;
    QList<TPickupTenderRow> rows;
};
TPickupTill tpu_ReadTill(const QString& tillNo);

// What the rows draw, by their codes; the cash row also gives the notes and
// coins.
TPickupDraw tpu_DrawOf(const QList<TPickupTenderRow>& rows);

struct TPickupRequest {
    QString tillNo;
    TPickupDraw draw;
    QList<TPickupVoucher> vouchers;
    const TCurrencyCapture* capture = nullptr;   // the currency split, when company parameter 30 is "Y"
};

// What a save did: saved, or the reason nothing was stored; the pickup's key
// (till, cash-up, date, time) and its row.
struct TPickupResult {
    bool saved = false;
    QString note;   // saved, but the answer to COMMIT was lost: the server's word, to be shown
    QString error;
    QString errorNo;
    int cashupNo = 0;
    QString pickupDate, pickupTime;
    int recID = 0;
};

constexpr const char* kZeroDrawing = "Total Drawing is ZERO";

// Saves a pickup in one transaction: the till row locked (refused while the
// till is balanced "B" or closed "C"), its current cash-up taken, the time
// stamped after the lock (the next free second when the till already has a
// pickup at that second), the pickup row inserted, the till's PickUps
// raised by the total, each non-zero tender added to the user's cash-office
// till (which must exist), the vouchers marked (each must still be redeemed
// and not picked up), and the currency lines written. Any refusal or failed
// statement stores nothing.
TPickupResult tpu_SavePickup(const TPickupRequest& request);

// Reverses a stored pickup in one transaction: the till row locked, the
// pickup (by RecID) taken off the till's PickUps and the cash-office till's
// totals, its vouchers released (status "P" kept), its currency lines and
// the row deleted. The user needs the cash office's close-of-day right
// (kReverseRight), checked here before any row is locked, since it may ask
// for a supervisor's over-ride and no till waits on that. Only a pickup of the till's current cash-up is
// reversed, and not once the till is balanced ("B") or closed ("C"): its
// figure was taken with the pickup in it. One that is no longer stored is
// not reversed again ("Pickup already deleted"), which also answers a retry
// after an unsettled answer to COMMIT. The reversal leaves its row in the
// audit trail (SysAudit, screen COF012) in the same transaction. Nothing
// changes on a refusal or a failed statement.
struct TReverseResult {
    bool reversed = false;
    QString note;   // reversed, but the answer to COMMIT was lost: the server's word, to be shown
    QString error;
};
TReverseResult tpu_ReversePickup(int recID);

// One stored pickup as the pickups list shows it.
struct TPickupRow {
    int recID = 0;
    QString co, branch, tillNo;
    int cashupNo = 0;
    QString pickupDate, pickupTime, cashOfficeTill, cofTillNo;
    TPickupDraw draw;   // notes and coins as stored
    QString dtoDate, dtoTime, dtoUser, dtoMacID;
};
// A row of POSTillPickUps read whole (SELECT *) as a pickup.
TPickupRow tpu_PickupRow(const TRow& row);

// The pickups of a till on one day in time order, and the sum of every
// tender over them. A failed read leaves errorNo ("012-001" for the sums,
// when the list is not read either; "012-002" for the list) and error.
struct TPickupList {
    QList<TPickupRow> rows;
    double total = 0;
    QString errorNo, error;
};
TPickupList tpu_ListPickups(const QString& tillNo, const QString& pickupDate);

// The cash office's close-of-day right, which a reversal needs.
constexpr int kReverseRight = 31;
constexpr const char* kReverseRightRefusal = "A Pickup Reversal needs access right COF 31";
constexpr const char* kReverseBalanced = "Cannot Reverse Pickup - Till Already Balanced";
constexpr const char* kReverseClosed = "Cannot Reverse Pickup - Till is CLOSED";
