/*
 * Exports ledger_Version with C linkage; it returns 0, the length of an empty Account.
 */
#include "Ledger.h"

namespace {
struct TRow {
    QString Account;
};
}  // namespace

extern "C" {
int ledger_Version() { return TRow{}.Account.size(); }
}
