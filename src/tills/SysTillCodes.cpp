/*
 * Translates stored codes into screen words through small constant tables, one for each wording.
 * The public functions pick a table and hand it to labelOr for a single label or to items for a
 * list of choices. The caller of labelOr also decides what an unknown code becomes: the code
 * itself or an empty text. Nothing is read from the database and no state is kept, so a new code
 * or wording is a change to the tables and, for a new wording, to the function that picks one.
 */
#include "SysTillCodes.h"

namespace {

struct TCode {
    const char* code;
    const char* label;
};

// The array is taken by reference so that its length is deduced and the loop follows the table as
// it grows. Codes must match exactly, with no trimming and no change of case: "o" or "O " does not
// find "O". Null means not found.
template <std::size_t N>
const char* find(const TCode (&codes)[N], const QString& code)
{
    for (const TCode& c : codes)
        if (code == QLatin1String(c.code))
            return c.label;
    return nullptr;
}

// With asStored an unknown "Q" comes back as "Q", so the user still sees what the row holds;
// without it the result is empty.
template <std::size_t N>
QString labelOr(const TCode (&codes)[N], const QString& code, bool asStored)
{
    if (const char* label = find(codes, code))
        return QString::fromLatin1(label);
    return asStored ? code : QString();
}

// The table's order is the order of the items, each built as code, " - " and label, such as "O -
// Open".
template <std::size_t N>
QStringList items(const TCode (&codes)[N])
{
    QStringList out;
    for (const TCode& c : codes)
        out << QString::fromLatin1(c.code) + QStringLiteral(" - ") + QString::fromLatin1(c.label);
    return out;
}

const TCode kStatusLists[] = {{"O", "Open"},     {"C", "Closed"},   {"X", "Locked"},
                              {"B", "Balanced"}, {"W", "Counting"}, {"Z", "Not Used"}};
const TCode kStatusTillList[] = {{"O", "Open"},     {"C", "Closed"},   {"X", "Locked"},
                                 {"B", "Balances"}, {"W", "Counting"}, {"Z", "Not Used"}};
// "Z" is left out on purpose of the wording: tcd_StatusLabel asks this table with asStored false,
// so such a till shows a blank status.
const TCode kStatusBoard[] = {{"O", "Open"}, {"C", "Close"}, {"X", "Locked"}, {"W", "Counting"}, {"B", "Balanced"}};
const TCode kStatusOpenTill[] = {
    {"O", "Open"}, {"C", "Closed"}, {"W", "Counting"}, {"X", "Locked"}, {"B", "Balanced"}};
// Serves the editor's items only. It differs from kStatusLists in the word for "C", so the two
// cannot be merged without changing a screen.
const TCode kStatusItems[] = {{"O", "Open"},     {"C", "Close"},    {"X", "Locked"},
                              {"B", "Balanced"}, {"W", "Counting"}, {"Z", "Not Used"}};

const TCode kAuditTrail[] = {{"O", "Open"},    {"C", "Closed"},   {"N", "Name Change"}, {"X", "Locked"},
                             {"W", "Counting"}, {"P", "RePrint"}, {"Z", "Not Used"}};
const TCode kAuditOpenTill[] = {{"O", "Opened"},   {"X", "Locked"}, {"N", "Name Change"},
                                {"W", "Counting"}, {"C", "Closed"}, {"P", "Re-Print Key"}};

// Feeds both the labels and the items, so a change of word or order here shows in both.
const TCode kExpress[] = {{"A", "Available"}, {"P", "Pending Call"}, {"B", "Busy"}, {"C", "Closed"}};
const TCode kCashDevice[] = {{"N", "None"}, {"CG", "Cash Guard"}, {"CA", "Cash Access"}};
// Kept apart from kCashDevice because the items say "NONE" where the label says "None".
const TCode kCashDeviceItems[] = {{"N", "NONE"}, {"CG", "Cash Guard"}, {"CA", "Cash Access"}};

// Three codes share one title here, so a title cannot be turned back into its code.
const TCode kGroupLists[] = {{"MANPAY", "Management Payouts"},       {"SUPPAY", "Management Payouts"},
                             {"DEBPAY", "Management Payouts"},       {"MANRTN", "Management Replenishments"},
                             {"ATMPAY", "ATM Replenishments"},       {"ATMRTN", "ATM Returns"}};
const TCode kGroupSlips[] = {
    {"MANPAY", "MANAGEMENT PAYOUT"}, {"SUPPAY", "SUPPLIER PAYOUT"}, {"DEBPAY", "DEBTORS REFUND"}};

// These labels begin with " - " because they are shown behind the type. The same type can read
// differently in the two tables: "ATMPAY" is " - ATM REPLENISHMENTS" here and " - MANAGEMENT ATM
// REPLENISHMENTS" for the cash office.
const TCode kTillLines[] = {{"POSTPU", " - POINT OF SALE TILL PICKUPS"},
                            {"POSDBP", " - PAYOUTS (DISBURSEMENTS)"},
                            {"POSDSR", " - PAYOUTS (REPLENISHMENTS)"},
                            {"DEBRFN", " - DEBTORS REFUNDS"},
                            {"ATMPAY", " - ATM REPLENISHMENTS"},
                            {"CRDPMC", " - SUPPLIER PAYOUTS"}};
const TCode kCashOfficeLines[] = {{"COFTPU", " - CASH OFFICE TILL PICKUPS"},
                                  {"MANPAY", " - MANAGEMENT PAYOUTS (DISBURSEMENTS)"},
                                  {"MANRTN", " - MANAGEMENT PAYOUTS (REPLENISHMENTS)"},
                                  {"ATMPAY", " - MANAGEMENT ATM REPLENISHMENTS"},
                                  {"SUPPAY", " - MANAGEMENT SUPPLIER PAYOUTS"},
                                  {"DEBRFN", " - MANAGEMENT DEBTORS REFUNDS"}};

} // namespace

// The wording decides both the table and the treatment of unknown codes. "C" reads "Closed" in
// Lists and "Close" on the board; "Z" reads "Not Used" in Lists and is blank on the board.
QString tcd_StatusLabel(const QString& code, TStatusWording wording)
{
    switch (wording) {
    case TStatusWording::Lists: return labelOr(kStatusLists, code, true);
    case TStatusWording::TillList: return labelOr(kStatusTillList, code, true);
    case TStatusWording::CashupBoard: return labelOr(kStatusBoard, code, false);
    case TStatusWording::OpenTill: return labelOr(kStatusOpenTill, code, false);
    }
    // Reached only with a value outside the enum, since each wording returns in the switch.
    return code;
}

QStringList tcd_StatusItems() { return items(kStatusItems); }

QString tcd_AuditLabel(const QString& code, TAuditWording wording)
{
    return wording == TAuditWording::OpenTill ? labelOr(kAuditOpenTill, code, true) : labelOr(kAuditTrail, code, true);
}

QString tcd_ExpressLabel(const QString& code) { return labelOr(kExpress, code, false); }
QStringList tcd_ExpressItems() { return items(kExpress); }

QString tcd_CashDeviceLabel(const QString& code) { return labelOr(kCashDevice, code, true); }
QStringList tcd_CashDeviceItems() { return items(kCashDeviceItems); }

// A slip title exists for the three payout groups only; "MANRTN", for one, gives an empty slip
// title but has a list title.
QString tcd_GroupLabel(const QString& code, TGroupWording wording)
{
    return wording == TGroupWording::SlipTitle ? labelOr(kGroupSlips, code, false) : labelOr(kGroupLists, code, false);
}

// The match is exact, so a code with trailing blanks counts as not a return.
bool tcd_GroupIsReturn(const QString& code)
{
    return code == QLatin1String("MANRTN") || code == QLatin1String("ATMRTN");
}

// The caller must name the table its line came from, since the type alone does not settle the
// label.
QString tcd_CurrencyLineLabel(TCurrencyLines table, const QString& txTp)
{
    return table == TCurrencyLines::Till ? labelOr(kTillLines, txTp, false) : labelOr(kCashOfficeLines, txTp, false);
}
