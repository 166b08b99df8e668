#pragma once
// TSysPrintAudit: the record class of one SYSPrintAudit row, the print
// audit's record of one printed copy of a business document (who printed
// which document, when, on which workstation, and what kind of print it
// was). It keeps the record-class contract of vtRecord.h: Prepare, fill the
// fields, GenerateSQL, then queue zReturnSQL in the caller's batch.
//
// Every check runs and the last failing one is reported. A blank stamp takes
// the business date, the time, and the logged-in user and workstation
// ("SystemUser" and "00-00-00-00" when no one is logged in), also on a
// refusal. Texts are written whole.
#include "vtColumns.h"

class TSysPrintAudit {
public:
    TSysPrintAudit() { Prepare(); }

    // ---- result fields
    QString zErrorCode;
    QString zErrorMessage;
    QString zReturnSQL;

    // ---- record fields
    QString zCO, zBranch, zTxTp, zDocNo, zPrtTxTp, zPrtDocNo, zModCode, zComment, zDTODate, zDTOTime, zDTOUser,
        zDTOMacID;

    void Prepare();
    QString GenerateSQL();

    static std::span<const TRecordColumn<TSysPrintAudit>> Columns();
};

// Shows the "View Print Audit" screen (QOR033) for one document, modally.
void ShowPrintAudit(const QString& xTxTp, const QString& xDocNo);
