#pragma once
// The two slips of a bank deposit: the deposit slip (cash, cheques and the
// currency split of the cash) and the recon slip, which sets the deposit's
// cash against the cash picked up from the tills since the branch's
// previous deposit. Readers fill the structs, the layouts make the bytes,
// each slip goes to the session's slip printer as one job.
#include <QByteArray>
#include <QList>
#include <QString>

struct TDepositSlip {
    QString branchShortName, ccySymbol;
    QString depositDate, depositTime, slipNo, reference;
    double cash = 0, cheques = 0;
    bool split = false;
    double ccyTotal = 0;
    QString ccyCode[6];
    double ccyAmount[6] = {0, 0, 0, 0, 0, 0};
    QString dtoDate, dtoTime, dtoUser, dtoMacID;
};

struct TReconSlipTill {
    QString tillNo;
    double cash = 0;
};
struct TReconSlip {
    QString branchShortName;
    // The previous deposit.
    QString prevDtoDate, prevDtoTime, prevSlipNo, prevReference;
    double prevCash = 0;
    QList<TReconSlipTill> tills;
    // This deposit.
    double cash = 0;
    QString dtoDate, dtoTime, dtoUser, dtoMacID;
};

QByteArray sd_LayoutDeposit(const TDepositSlip& slip);
QByteArray sd_LayoutRecon(const TReconSlip& slip);

// The deposit to print, set by the caller; its branch blank for the
// session's.
extern QString sdDepositSlipNo, sdDepositDate, sdDepositTime, sdDepositBranch;

// Read the deposit (and its currency lines); false after a failure, which
// they report.
bool sd_GetDeposits(TDepositSlip& slip);
bool sd_Read_POSCOFTillCCYTxans(TDepositSlip& slip);
bool sd_GetRecon(TReconSlip& slip);

// Read and print; a missing deposit is reported and nothing printed. The
// printer's own result is not reported.
void sd_PrintDepositslip();
void sd_PrintReconslip();
