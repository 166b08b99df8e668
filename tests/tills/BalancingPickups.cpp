/*
 * Turns a draw of tenders into the till module's pickup request, saves it there, and hands back
 * just whether it was saved and the error text.
 */
#include "BalancingPickups.h"

#include "SysTillPickup.h"

namespace baltest {

TSavedPickup savePickup(const QString& tillNo, const tillprog::TTenders& t)
{
    TPickupRequest r;
    r.tillNo = tillNo;
    r.draw.cash = t.cash;
    r.draw.cheques = t.cheques;
    r.draw.creditCards = t.creditCards;
    r.draw.vouchers = t.vouchers;
    r.draw.transfers = t.transfers;
    r.draw.wallets = t.wallets;
    for (int i = 0; i < 4; ++i)
        r.draw.tender[i] = t.tender[i];
    const TPickupResult out = tpu_SavePickup(r);
    return {out.saved, out.error};
}

} // namespace baltest
