#pragma once
// Names that repeat without defining a name twice.
#include <QMetaType>
#include <QString>

class TLedgerPosting;   // declared here, defined by the ledger
struct TLedgerLine;     // the same

namespace sales {
struct TTotals {
    double Excl = 0, Incl = 0;
};
}

template <class T> struct TColumnTraits;
template <> struct TColumnTraits<int> {
    static constexpr int Width = 10;
};

struct TSaleLine {
    struct TRow {          // nested: its name is TSaleLine::TRow
        QString Code;
    };
    enum class TState { Open, Closed };
    QString Text = "struct TLedgerLine {";   // a string, not a definition
};
Q_DECLARE_METATYPE(TSaleLine)

#if defined(SALES_WIDE)
struct TSaleWidth { int Columns = 80; };
#else
struct TSaleWidth { int Columns = 40; };
#endif

/* struct TLedgerLine { int Account; }; */
// class TLedgerLine {
