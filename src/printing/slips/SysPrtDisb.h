#pragma once
// Till payout slips: a disbursement (POSDBP: cashier's and recipient's
// copies), a till replenishment (POSDSR: one copy) and a debtor cash refund
// (two copies, the second the internal copy, with the debtor's account and
// name). One layout serves all three; the reader gathers the payout row,
// its currency split (company parameter 30) and the names first.
#include <QByteArray>
#include <QList>
#include <QString>

struct TPayoutCCY {
    QString Code;
    double Amount = 0;
};

struct TTillPayoutSlip {
    bool Refund = false;
    QString DocNo, TxTp;
    QString PayDate, PayTime, TillNo, Payee, Details, Reference, SAPGLAcNo;
    double Amount = 0;
    QString CashierName, DebtorName, BRName, HomeCCYCode;
    bool CCYBlock = false;            // company parameter 30 "Y"
    double CCYTotal = 0;
    TPayoutCCY CCY[6];                // home currency, foreign 1 to 5
};

// Disbursement or replenishment of the logged-in branch; nothing when the
// payout is not found (shown) or unreadable.
void sdbp_PrintDisbursement(const QString& docNo, const QString& txTp);

// The debtor refund reads its document number and type from these, set by
// the caller before sdrf_PrintRefund.
extern QString sdrfDocNo, sdrfTxTp;
void sdrf_PrintRefund();

bool spo_Read(bool refund, const QString& docNo, const QString& txTp, TTillPayoutSlip& slip);
QByteArray spo_Layout(const TTillPayoutSlip& slip);
