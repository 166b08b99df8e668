#pragma once
#include <QString>

class TLedgerPosting {
public:
    struct TRow {          // nested, as the sale line's
        QString Account;
    };
    enum class TState { Draft, Posted };
};

namespace ledger {
struct TTotals {           // the sales' TTotals is sales::TTotals
    double Debit = 0, Credit = 0;
};
}

template <> struct TColumnTraits<double> {
    static constexpr int Width = 14;
};

struct TLedgerLine {
    int Account = 0;
};
