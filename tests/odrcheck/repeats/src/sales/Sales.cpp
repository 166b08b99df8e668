#include "Sales.h"

namespace {
// A unit's own helper: the ledger has one of the same name.
struct TRow {
    int RecID = 0;
};
}

int sales_RowCount()
{
    struct TLocal { int n = 0; };   // local to the function
    const char* sql = R"(SELECT 1 FROM x; struct TLedgerLine { int a; };)";
    return TLocal{}.n + TRow{}.RecID + (sql ? 0 : 1);
}
