#pragma once
// The codes of the till and cash-office tables and the words each screen
// shows for them. A screen asks for a code's label in its own wording; a
// code that wording does not know is shown as stored or left blank, as the
// screen's wording says.
#include <QString>
#include <QStringList>

// Till status (POSTillMaster.Status): "O", "C", "X", "B", "W", "Z".
enum class TStatusWording {
    Lists,        // "Open", "Closed", "Locked", "Balanced", "Counting", "Not Used"; others as stored
    TillList,     // the till master list: "Balances" for "B"; others as stored
    CashupBoard,  // the cash-up board: "Close" for "C"; "Z" and others blank
    OpenTill,     // the open-till screen: "Open", "Closed", "Counting", "Locked", "Balanced"; others blank
};
QString tcd_StatusLabel(const QString& code, TStatusWording wording = TStatusWording::Lists);
// The editor's items: "O - Open", "C - Close", "X - Locked", "B - Balanced",
// "W - Counting", "Z - Not Used".
QStringList tcd_StatusItems();

// Audit function (POSTillAudit.FunctionCode).
enum class TAuditWording {
    AuditTrail,  // "Open", "Closed", "Name Change", "Locked", "Counting", "RePrint", "Not Used"
    OpenTill,    // "Opened", "Closed", "Name Change", "Locked", "Counting", "Re-Print Key"
};
// Codes the wording does not know are shown as stored.
QString tcd_AuditLabel(const QString& code, TAuditWording wording = TAuditWording::AuditTrail);

// Express state (ExpressStatus): "A" Available, "P" Pending Call, "B" Busy,
// "C" Closed; blank for other codes. Items "A - Available", ...
QString tcd_ExpressLabel(const QString& code);
QStringList tcd_ExpressItems();

// Cash device (CashDevice): "N" None, "CG" Cash Guard, "CA" Cash Access;
// other codes as stored. Items "N - NONE", "CG - Cash Guard", "CA - Cash Access".
QString tcd_CashDeviceLabel(const QString& code);
QStringList tcd_CashDeviceItems();

// Group codes of cash-office payouts (POSCOFPayOuts.GLAcNo): "MANPAY",
// "SUPPAY", "DEBPAY", "MANRTN", "ATMPAY", "ATMRTN"; blank for others.
enum class TGroupWording {
    ListTitle,  // the payouts list opened from the consolidation: "Management Payouts"
                // (the three payout groups), "Management Replenishments", "ATM Replenishments", "ATM Returns"
    SlipTitle,  // the payout slip: "MANAGEMENT PAYOUT", "SUPPLIER PAYOUT", "DEBTORS REFUND"
};
QString tcd_GroupLabel(const QString& code, TGroupWording wording);
// True for the two groups that bring money back into the cash office.
bool tcd_GroupIsReturn(const QString& code);

// Transaction types of currency split lines and the label a split view
// shows behind them (" - POINT OF SALE TILL PICKUPS", ...); blank for a
// type the view does not label. The till lines (POSTillCCYTxans) and the
// cash-office lines (POSCOFTillCCYTxans) label some types differently.
enum class TCurrencyLines { Till, CashOffice };
QString tcd_CurrencyLineLabel(TCurrencyLines table, const QString& txTp);
