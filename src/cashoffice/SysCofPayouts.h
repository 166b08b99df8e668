#pragma once
// The cash office's own payouts and refunds (POSCOFPayOuts, written by the
// cash-office till program) and the tills' payouts (POSPayOuts, written by
// the tills). The cash office lists both by branch and date, corrects the
// details, amount and VAT of its own payouts, re-prints their slips and
// sends the till payouts to head office again. No widgets here; the screens
// are forms/COF120, forms/COF120A and forms/COF130.
#include <QList>
#include <QString>

class TCurrencyCapture;

// ---------------------------------------------------------------- group codes

// The group a list is opened on: "MANPAY" lists "MANPAY", "SUPPAY" and
// "DEBPAY"; any other code only itself; blank lists every movement.
QStringList cpo_GroupCodes(const QString& group);
// Replenishments and returns into the cash office ("MANRTN", "ATMRTN"),
// which the list highlights.
bool cpo_IsReturn(const QString& glAcNo);
// The slip title of a group code; every group has one.
QString cpo_SlipTitle(const QString& glAcNo);

// The list's statement: the payouts of a branch and date in the group,
// newest first, with the payout code's description.
QString cpo_ListSQL(const QString& branch, const QString& date, const QString& group);

// ---------------------------------------------------------------- VAT

// The company's payout codes as the editor's combo lists them: code, " - ",
// description, in code order.
QStringList cpo_PayoutCodes();
// The code part of a combo item (the text before "-", trimmed).
QString cpo_CodeOf(const QString& item);

// The VAT flag of a payout code ("N" when the code carries none or is not
// found).
QString cpo_CodeVATFlag(const QString& payoutCode);
// The VAT rate in percent on a date: the tax code of company parameter 9.
double cpo_VATRate(const QString& date);
// The VAT part of a VAT-inclusive amount, to 2 decimals; 0 when the flag
// is "N".
double cpo_VAT(double amount, double rate, const QString& vatFlag);

// ---------------------------------------------------------------- one payout

struct TCofPayout {
    bool found = false;
    QString error;   // a failed read
    int recID = 0;
    QString branch, cofTillNo, docNo, txTp, payoutCode, payDate, payTime, payee, details, reference, supervisor;
    double amount = 0, vatAmount = 0;
    QString glAcNo, sapGLAcNo;
    QString dtoDate, dtoTime, dtoUser, dtoMacID;
};
TCofPayout cpo_ReadPayout(int recID);

// Whether the cash-office day of a branch and date is closed (moved to the
// day history).
bool cpo_DayClosed(const QString& branch, const QString& date);

// What the editor saves.
struct TPayoutEdit {
    int recID = 0;
    QString payoutCode;   // the code part of the combo
    QString payee, details, reference, supervisor;
    double amount = 0;
    const TCurrencyCapture* capture = nullptr;
};
struct TPayoutSave {
    bool saved = false;
    QString error;
    QString focus;        // "code", "supervisor", "payee", "amount" for a field check
    double vatAmount = 0; // the VAT that was (or would have been) saved
};
// The field checks and the VAT, without writing.
TPayoutSave cpo_Check(const TPayoutEdit& edit, const TCofPayout& stored);
// Corrects a stored payout in one transaction: code, payee, details,
// reference, manager, amount and its VAT (the rate of the payout's date),
// and the audit stamp; its currency lines are replaced only when a capture
// was accepted. Refused: the field checks, a payout that is gone, and a
// payout of a closed cash-office day.
TPayoutSave cpo_SavePayout(const TPayoutEdit& edit);

// ---------------------------------------------------------------- till payouts

// Money out of a till ("POSDBP", "POSDSB", "POSCOP", "DEBRFN") is shown as
// stored, money into it (any other type) negative.
double tdb_Signed(const QString& txTp, double amount);
// "POSDSR" rows, replenishments of a till, are highlighted.
bool tdb_IsReplenishment(const QString& txTp);
// The till payouts of a branch on a date, by till, amounts signed.
QString tdb_ListSQL(const QString& branch, const QString& date);

struct TTillPayout {
    QString tillNo, docNo, txTp, payoutCode, payDate;
    int cashupNo = 0;
};
// Reads the rows that the list shows.
QList<TTillPayout> tdb_ReadPayouts(const QString& branch, const QString& date, QString* error);
// Sends every row to head office again: one server trigger per row, each
// with the row's own type, all in one transaction. Nothing is written on a
// refused trigger or a failed batch (the reason in error). An empty list
// writes nothing.
bool tdb_Retransmit(const QList<TTillPayout>& rows, QString* errorNo, QString* error);
