#pragma once
// Bank deposits: what the cash office holds and may bank, the cheques of
// the register that are still outstanding, and the deposit itself. A
// deposit is one unit of work: the deposit row, the day's control row
// (its Deposits raised by the cash and cheques banked), the cheques marked
// as banked on the slip, and the deposit's currency lines. Deleting a
// deposit undoes all four. The recon sets a deposit's cash against the cash
// picked up from the tills since the branch's previous deposit. No widgets
// here; the screens are forms/COF200 and forms/COF201, the slips
// SysPrtCOFDeposits.
#include <QList>
#include <QString>

class TCurrencyCapture;

// The summary above the deposit list: the control row of one day.
// Available for deposit = Cash + Cheques - (Deposits + PayOuts).
struct TDepositSummary {
    bool found = false;
    QString error;   // a failed read
    double cash = 0, cheques = 0, deposits = 0, payouts = 0;
    double tillTotal = 0, available = 0;
};
TDepositSummary dep_ReadSummary(const QString& branch, const QString& date);

// The list's statement: the deposits of a branch on a date, by deposit
// time.
QString dep_ListSQL(const QString& branch, const QString& date);

// One cheque of the register as the deposit editor lists it.
struct TCofDepositCheque {
    int recID = 0;
    QString cheqDate, cheqNo, cheqBank, cheqName, cheqAccNo, phone, idNo;
    double amount = 0;
    bool ticked = false;
};
struct TChequeList {
    QList<TCofDepositCheque> cheques;
    QString error;   // a failed read
};
// The branch's cheques not yet banked (no deposit date), newest first.
TChequeList dep_OutstandingCheques(const QString& branch);
// The cheques banked on one deposit slip of a date.
TChequeList dep_DepositCheques(const QString& branch, const QString& date, const QString& slipNo);
// The sum of the ticked cheques.
double dep_TickedTotal(const QList<TCofDepositCheque>& cheques);

// A new deposit as the editor holds it.
struct TDepositInput {
    QString branch;   // the branch whose cash office banks; blank: the session's
    QString date, time, slipNo, reference;
    double cash = 0;
    QList<TCofDepositCheque> cheques;           // only the ticked ones are banked
    const TCurrencyCapture* capture = nullptr;  // the currency split of the cash
};

// The field checks: the status-bar text and the field to focus ("date",
// "slip", "reference", "cash"), both blank when the deposit may be saved.
struct TDepositCheck {
    QString refusal, focus;
};
TDepositCheck dep_Check(const TDepositInput& in);

struct TDepositResult {
    bool done = false;
    QString error;
    int recID = 0;
};

// Saves a new deposit in one transaction. Refused, with nothing written:
// the field checks; a slip number the branch already used on that date; a
// day without a control row ("no cash-office control row for <date>"); a
// ticked cheque that another deposit banked meanwhile.
TDepositResult dep_SaveDeposit(const TDepositInput& in);

// A stored deposit, by its RecID.
struct TDepositRow {
    bool found = false;
    QString error;
    int recID = 0;
    QString branch, cofTillNo, date, time, slipNo, reference;
    double cash = 0, cheques = 0;
    QString dtoDate, dtoTime, dtoUser, dtoMacID;
};
TDepositRow dep_ReadDeposit(const QString& branch, int recID);
// The deposit of a slip number, date and time.
TDepositRow dep_FindDeposit(const QString& branch, const QString& slipNo, const QString& date, const QString& time);

// Deletes a deposit (by RecID) in one transaction: the row, its currency
// lines, the control row's Deposits lowered by what it banked and its
// cheques returned to the register as outstanding ("O"). Nothing changes
// when the deposit is gone already or its day has no control row.
TDepositResult dep_DeleteDeposit(const QString& branch, int recID);

// The statements that write a deposit's currency lines (type "COFDEP"
// under the session's cash-office till, the slip number as document), and
// the one that deletes them.
QString dep_CurrencyLinesDelete(const TDepositRow& d);

// ---------------------------------------------------------------- the recon

struct TReconTill {
    QString tillNo;
    double cash = 0;
};
struct TRecon {
    bool found = false;
    QString errorNo, error;   // a failed read
    TDepositRow deposit, previous;
    QList<TReconTill> tills;
    double put = 0;           // the tills' cash added up
    double difference = 0;    // deposit cash - put
};
// The previous deposit is the branch's latest deposit stamped before this
// one; the pickups counted are those after its stamp up to and including
// this deposit's, so a pickup on the boundary counts in one recon only.
// Not found when the deposit is missing or has no earlier deposit.
TRecon dep_ReadRecon(const QString& branch, const QString& slipNo, const QString& date, const QString& time);
