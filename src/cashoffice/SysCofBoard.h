#pragma once
// The till pickups board's rules: the branch's tills with their takings,
// the pickups of their current cash-up and the money still in them, the
// colour each row takes, the cash limit (POS parameter 14), the refusals of
// a pickup and the cashier call. No widgets here; the board is
// forms/COF010.
#include <QList>
#include <QRgb>
#include <QString>

// A row's colour, by the rule that chose it.
enum class TBoardColour { None, Counting, Locked, Balanced, Closed, Called, CashLimit };

struct TBoardLegend {
    TBoardColour colour;
    QRgb rgb;
    QString text;
};
// The legend "Grid Line Color", in the order the rules are tested (a later
// rule overrides an earlier one).
const QList<TBoardLegend>& cofb_Legend();
QRgb cofb_Rgb(TBoardColour colour);

// POS parameter 14: a till's cash limit. Blank means no limit; a text that
// is not an amount also counts as no limit, and is marked invalid so that
// the board can say so.
struct TCashLimit {
    bool set = false;
    bool invalid = false;
    double amount = 0;
    QString text;   // the parameter as stored
};
TCashLimit cofb_CashLimit(const QString& parameter);
TCashLimit cofb_SessionCashLimit();
// The status-bar text for a limit that is not an amount.
QString cofb_InvalidLimitText(const TCashLimit& limit);

struct TBoardRow {
    QString status;        // POSTillMaster.Status
    QString statusText;    // "Open", "Locked", "Balanced", "Closed", "Counting"; blank for others
    QString tillNo, name;
    double openFloat = 0;
    double cash = 0;
    double takings = 0;    // every tender and the opening float
    double pickups = 0;    // every tender of the current cash-up's pickups
    double cashPickups = 0;
    double valueInTill = 0;   // takings - pickups, to 2 decimals
    double cashInTill = 0;    // cash - cash pickups, not rounded
    int cashupNo = 0;
    int recID = 0;
    QString returnsTill;
    QString tillMessage;
    TBoardColour colour = TBoardColour::None;
};

// The colour of a row under a cash limit: the status rules, then a pending
// call, then the cash limit, each overriding the one before.
TBoardColour cofb_RowColour(const TBoardRow& row, const TCashLimit& limit);

// What one build of the board read. errorNo/error: the till read failed
// ("010002") or found no till ("010001"); the caller then keeps what it
// showed. pickupError: the pickups could not be read; the tills are listed
// with no pickups.
struct TBoardRead {
    QList<TBoardRow> rows;
    QString errorNo, error;
    QString pickupError;
};
// Every till of the session's branch in till-number order, each with the
// pickups of its current cash-up number.
TBoardRead cofb_ReadTills(const TCashLimit& limit);

// Why a pickup of the row is refused (a status-bar error), or blank when it
// may go ahead. A user without a cash-office till cannot pick up: the
// pickup would leave the till and reach no cash-office till.
QString cofb_PickupRefusal(const TBoardRow& row, const QString& cofTillNo);
constexpr const char* kNoCofTillRefusal = "Cannot Pickup - No Cash Office Till for this User";

// The screen a pickup opens: the empties-till voucher verification for a
// returns till, the pickup capture otherwise.
QString cofb_PickupScreen(const TBoardRow& row);

// The cashier call: its question and the statement that leaves the
// request on the till.
QString cofb_CallQuestion(const QString& tillNo);
QString cofb_CallStatement(const QString& tillNo);
