#pragma once
// Cash-drop verification: the branch's cash-drop till (BRANCH parameter 17)
// is a cash-office till that receives pickups nobody has counted yet. A
// cash-office user verifies one: the pickup moves to the user's own
// cash-office till and its amounts move between the two tills' totals. No
// widgets here; the screen is forms/COF060.
#include "SysTillPickup.h"

#include <QList>
#include <QString>

// BRANCH parameter 17, trimmed.
QString cdv_CashDropTill();

// Why the screen cannot be used by a user whose own cash-office till is the
// cash-drop till; blank otherwise.
QString cdv_OpenRefusal(const QString& cofTillNo, const QString& cashDropTill);

// The pickups booked to the cash-drop till: the most recent pickup date
// first, then till number and pickup time. error: the read failed.
struct TCashDropList {
    QList<TPickupRow> rows;
    QString error;
};
TCashDropList cdv_ReadList(const QString& cashDropTill);

// Moves one pickup from the cash-drop till to the user's cash-office till in
// one transaction: the pickup's COFTillNo (only while it still names the
// cash-drop till, so that two users verify it once), every tender (the
// extra tenders too) off the cash-drop till's totals and onto the user's.
struct TCashDropResult {
    bool verified = false;
    QString error;
};
TCashDropResult cdv_Verify(int recID, const QString& cashDropTill, const QString& cofTillNo);
constexpr const char* kCashDropAlreadyVerified = "Cash-Drop already verified";
