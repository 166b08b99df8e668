#pragma once
// A pickup saved as the cash office saves it, for the cash-up tests. Kept
// apart from the till screens' headers: the pickup rules name their tender
// rows as the till rules do.
#include "TillPrograms.h"

#include <QString>

namespace baltest {

struct TSavedPickup {
    bool saved = false;
    QString error;
};
// Saves a pickup of the tenders from the till under the session's
// cash-office till, stamped with the workstation clock.
TSavedPickup savePickup(const QString& tillNo, const tillprog::TTenders& draw);

} // namespace baltest
