#pragma once
// The debtors cheque register (POSCheqMst): the checks of a cheque's
// details, its insert, update and delete statements, the register's
// searches and the deposit of chosen cheques. No widgets: the register
// screens read their fields into a TChequeInput and ask here.
#include <QList>
#include <QString>
#include <QStringList>

// The fields of the details screen; codes are the part before " - ".
struct TChequeInput {
    QString TranDate, Account, Name, CheqDate, CheqNo, CheqAccNo, CheqName, CheqBank, Phone, IDNo;
    QString AmountText;   // as typed; blank or zero is refused
    QString Supervisor, DocTxTp, DocNo, TillNo, DepositDate, Status, RescheduleDate, Comment;
    bool PostDated = false;
};

// A refused save: the message and the field (by the input's member name,
// "TranDate", "CheqDate", ...) that takes the focus. Empty when it passes.
struct TChequeRefusal {
    QString Message;
    QString Field;
    bool Refused() const { return !Message.isEmpty(); }
};

// The checks of an add or update, in the screen's order.
TChequeRefusal chq_Validate(const TChequeInput& in);

// The amount as typed, 0 for a blank or unreadable text.
double chq_Amount(const QString& text);

// The statements of the three modes (1 add, 2 update, 3 delete). Add and
// update stamp the row with the business date, the local time, the user and
// the workstation; update leaves account and name as they are.
QString chq_InsertSQL(const TChequeInput& in);
QString chq_UpdateSQL(int recID, const TChequeInput& in);
QString chq_DeleteSQL(int recID);

// Runs the mode's statement as a batch of its own; false when the batch
// failed (the data module reports it). A RecID of 0 changes nothing.
bool chq_Save(int function, int recID, const TChequeInput& in);

// The status codes and their captions; a code without a caption shows as
// stored.
QStringList chq_StatusItems();
QString chq_StatusItem(const QString& code);

// The register's search condition for a search label ("Date", "Deposit
// Date", "Account No.", "Amount") and the typed text: " AND <column> LIKE
// '<text>%'", the amount compared in its text form. Empty for a blank text
// or an unknown label.
QString chq_SearchFilter(const QString& label, const QString& text);

// The register's statement for the session's company and branch, with a
// filter from chq_SearchFilter.
QString chq_RegisterSQL(const QString& filter);

// The cheques a deposit may take: the session company and branch's
// cheques with a cheque date on or before the date, not yet deposited
// (no deposit date, status U, H or O), newest first. Bound values $1
// company, $2 branch, $3 the cheque date.
QString chq_DepositListSQL();

struct TChequeForDeposit {
    int RecID = 0;
    QString CheqNo;
};

// Deposits the cheques on the date, each in a batch of its own, and stamps
// each row; a cheque that another workstation deposited or changed in the
// meantime is not touched. Answers the cheques that were not deposited;
// failures show nothing themselves, so that the caller names them in one
// message. detail receives the first failure's text.
QList<TChequeForDeposit> chq_Deposit(const QList<TChequeForDeposit>& cheques, const QString& depositDate,
                                     QString* detail = nullptr);
