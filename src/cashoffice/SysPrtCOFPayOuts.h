#pragma once
// The slip of one cash-office payout or refund. The reader fills a
// TCofPayoutSlip from the stored row (and its currency lines when the split
// is on), the layout makes the bytes, and the slip goes to the session's
// slip printer as one job.
#include <QByteArray>
#include <QString>

struct TCofPayoutSlip {
    QString title, branchShortName, docNo;
    QString txTp, payDate, payTime, sapGLAcNo, payee, details, reference, supervisor, glAcNo;
    QString ccySymbol;
    double amount = 0;
    // The currency section: the home currency first, then foreign 1 to 5.
    bool split = false;
    double ccyTotal = 0;
    QString ccyCode[6];
    double ccyAmount[6] = {0, 0, 0, 0, 0, 0};
    QString dtoDate, dtoTime, dtoUser, dtoMacID;
};

// The slip's bytes.
QByteArray smp_Layout(const TCofPayoutSlip& slip);

// The payout to print and its title, set by the caller.
extern QString smpDocNo, smpTitle;

// Reads the payout of the session's branch with document number smpDocNo;
// false when there is none or the read failed (reported).
bool smp_GetRecord(TCofPayoutSlip& slip);
// Reads the payout's currency lines; false after a failed read (reported).
bool smp_Read_POSCOFTillCCYTxans(TCofPayoutSlip& slip);
// Reads and prints. A missing payout is reported and nothing printed; the
// printer's own result is not reported.
void smp_PrintPayOutSlip();
