#pragma once
// Currency split lines: the home currency and up to five foreign currencies
// of one till or cash-office transaction, one line per currency, kept in
// POSTillCCYTxans (till side) or POSCOFTillCCYTxans (cash-office side).
//
// A calling screen owns a TCurrencyCapture. The capture dialogs (POS910,
// COF910) are opened on it through the dialog seam (ccy_ShowCapture); an
// Accept replaces its lines, an Exit leaves them as the last Accept left
// them. The calling screen's save asks ccy_SaveStatements for the
// statements that write the capture's lines under its own transaction key,
// in its own batch. The split views (POS920, COF920, COF120B) read the lines
// of one transaction or of a day and value every foreign amount at the
// latest rate of its currency.
//
// No widgets here; the screens live in forms/.
#include <QList>
#include <QString>
#include <QStringList>

struct TDialogAnswer;
struct TDialogRequest;

// ---------------------------------------------------------------- the currency set

enum class TSplitTable {
    Till,        // POSTillCCYTxans, till column TillNo
    CashOffice,  // POSCOFTillCCYTxans, till column COFTillNo
};
QString ccy_TableName(TSplitTable table);
QString ccy_TillColumn(TSplitTable table);

// One foreign slot: its currency (company parameters 80 to 84, trimmed;
// blank leaves the slot unused) and the latest rate of that currency.
struct TCurrencySlot {
    QString code;
    QString name;       // the currency master's name; blank without a rate
    double rate = 0;    // home units per foreign unit; 0 without a rate
    QString rateDate;   // blank without a rate
    bool used() const { return !code.isEmpty(); }
};

constexpr int kCurrencySlots = 5;

struct TCurrencySet {
    QString homeCode;      // company parameter 32, trimmed
    QString homeCaption;   // company parameter 29 as stored
    TCurrencySlot slot[kCurrencySlots];
    // The slot (0 to 4) of a currency code, -1 for none.
    int slotOf(const QString& code) const;
    bool isHome(const QString& code) const;
};

// Company parameter 30 "Y": the split is offered and its lines written.
bool ccy_SplitActive();

// The currency set of the session's company with the latest rate of each
// used slot: the rate row with the greatest CCYRateDate (a date after today
// included), of several on that date the one entered last (highest RecID).
// A failed read raises EDatabaseError.
TCurrencySet ccy_LoadCurrencySet();

// The rate label beside a slot: " x " and the rate in general number form
// (" x 18.25", " x 0").
QString ccy_RateLabel(double rate);

// ---------------------------------------------------------------- amounts and values

// What the amount boxes hold: the home amount and each slot's foreign amount.
struct TCurrencyAmounts {
    double home = 0;
    double foreign[kCurrencySlots] = {0, 0, 0, 0, 0};
};

// What the boxes show from them: every amount as an amount box holds it (2
// decimals, halves away from zero), each used slot's home equivalent
// (foreign amount x rate, rounded as a box rounds it; 0 for an unused slot)
// and the total, the sum of the six shown home values.
struct TCurrencyValues {
    double home = 0;
    double foreign[kCurrencySlots] = {0, 0, 0, 0, 0};
    double homeEquivalent[kCurrencySlots] = {0, 0, 0, 0, 0};
    double total = 0;
};
TCurrencyValues ccy_Value(const TCurrencySet& set, const TCurrencyAmounts& amounts);

// Puts one stored amount of a currency into the boxes: the home currency's
// into the home box, a used slot's into that slot; any other currency is
// left out. A later amount of a currency replaces the earlier one.
void ccy_Apply(const TCurrencySet& set, TCurrencyAmounts& amounts, const QString& code, double amount);

// ---------------------------------------------------------------- the capture

// One captured line: what the calling screen writes beside its own key.
struct TSplitLine {
    QString code;
    QString rateDate;
    double rate = 0;
    double amount = 0;   // in the line's own currency
};

// The lines an Accept gives: the home line (rate 1, rate date the business
// date) when its amount is above 0, then each used slot with a foreign
// amount above 0, in slot order. A slot without a rate is still captured
// (rate 0, blank rate date).
QList<TSplitLine> ccy_CaptureLines(const TCurrencySet& set, const TCurrencyAmounts& amounts,
                                   const QString& businessDate);

// A capture that one calling screen owns for one transaction.
class TCurrencyCapture {
public:
    explicit TCurrencyCapture(TSplitTable table = TSplitTable::Till) : m_table(table) {}

    TSplitTable Table() const { return m_table; }

    // What the dialog opens on. Preload ("xExtractData") reads the
    // transaction's stored lines into the boxes, filtered by Branch (always,
    // also when blank) and each of the other inputs that is given.
    bool Preload = false;
    QString Branch, TillNo, TxTp;
    int TxNo = 0;
    QString DocNo, TranDate, TranTime;
    // The dialog's heading boxes.
    QString HeadingTill, HeadingName;
    int HeadingCashupNo = 0;

    // Whether an Accept happened since the capture was cleared; its lines
    // (empty when everything was 0) and its total in home currency.
    bool Accepted() const { return m_accepted; }
    const QList<TSplitLine>& Lines() const { return m_lines; }
    double HomeTotal() const { return m_total; }

    void Accept(const QList<TSplitLine>& lines, double homeTotal);
    // Forgets the last Accept (a calling screen does this when it starts a
    // new transaction).
    void Clear();

private:
    TSplitTable m_table;
    bool m_accepted = false;
    QList<TSplitLine> m_lines;
    double m_total = 0;
};

// The capture dialog's screen code: "POS910" for the till side, "COF910"
// for the cash-office side.
QString ccy_CaptureScreen(TSplitTable table);
// The request that opens the capture dialog on a capture, and the answer
// an Accept gives (Result "OK", the total in "xLocTendered", the lines in
// "Lines" and "CCYCode<n>", "CCYRateDate<n>", "CCYRate<n>", "CCYAmount<n>").
TDialogRequest ccy_CaptureRequest(const TCurrencyCapture& capture);
TDialogAnswer ccy_AcceptAnswer(const QList<TSplitLine>& lines, double homeTotal);
// Opens the capture dialog modally on the capture. True after an Accept,
// whose lines and total then replace the capture's; after an Exit (or any
// other close) the capture stays as it was. A failed rate read raises out
// of the opening, the capture unchanged.
bool ccy_ShowCapture(TCurrencyCapture& capture);

// ---------------------------------------------------------------- writing the lines

// The calling screen's transaction that the lines are written under (the
// session's company and branch complete the key).
struct TSplitTransaction {
    QString tillNo;     // the till, or the cash-office till
    QString txTp;
    int txNo = 0;
    QString docNo, tranDate, tranTime;
    QString branch;     // blank: the session's branch
};

enum class TSplitSave {
    NewTransaction,   // a transaction saved for the first time
    ReplaceExisting,  // an edited transaction: its stored lines are replaced
};

// The statements that write a capture's lines, for the caller's batch.
// Nothing while the split is off (company parameter 30 not "Y"). A new
// transaction gets one insert per line of the last Accept. An existing one
// has its stored lines (every line under exactly its key) deleted and the
// captured lines inserted, but only when a capture was accepted on it:
// saved without one, its stored lines stay.
QStringList ccy_SaveStatements(const TCurrencyCapture& capture, const TSplitTransaction& transaction,
                               TSplitSave save);

// ---------------------------------------------------------------- the views

enum class TSplitView {
    POS920,   // till lines
    COF920,   // cash-office lines
    COF120B,  // cash-office lines of management payouts, over a chosen branch
};
TSplitTable ccy_ViewTable(TSplitView view);
QString ccy_ViewScreen(TSplitView view);
QString ccy_ViewTitle(TSplitView view);

// The type box of a view: the code and its label, blank for a code the
// view does not label.
QString ccy_ViewTypeText(TSplitView view, const QString& txTp);

struct TSplitViewInput {
    TSplitView view = TSplitView::POS920;
    QString branch;   // the branch shown; blank: every branch in COF120B, else the session's
    QString tillNo;   // the till, or the cash-office till
    QString txTp;
    int txNo = 0;
    QString docNo, tranDate, tranTime;
    bool summary = false;
};

// The amounts a view shows: one transaction's lines (detail; a later line
// of a currency replaces the earlier) or the day's sums per currency
// (summary). The combined type "POSDBPPOSDSR" of POS920 stands for both
// till payout types; "MANPAY" in a COF120B summary for "MANPAY" and
// "SUPPAY". A failed read raises EDatabaseError.
TCurrencyAmounts ccy_ReadView(const TSplitViewInput& input, const TCurrencySet& set);
// The stored lines a capture preloads.
TCurrencyAmounts ccy_ReadCaptureLines(const TCurrencyCapture& capture, const TCurrencySet& set);

TDialogRequest ccy_ViewRequest(const TSplitViewInput& input);
TSplitViewInput ccy_ViewInput(const TDialogRequest& request);
// Opens a view modally through the dialog seam.
void ccy_ShowView(const TSplitViewInput& input);
