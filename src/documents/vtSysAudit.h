#pragma once
// TSysAudit: the record class of one SYSAUDIT row, the system audit trail's
// record of one changed field (who changed which field of what, from which
// text or value to which, when and on which workstation). It follows the
// record-class contract of vtRecord.h: Prepare, fill the fields,
// GenerateSQL, then queue zReturnSQL in the caller's batch.
//
// Nothing is defaulted: the caller supplies the stamp (DTODate, DTOTime,
// DTOUser, DTOMacID), and every check runs, the last failing one being
// reported.
#include <QString>

class TSysAudit {
public:
    TSysAudit() = default;

    // ---- result fields
    QString zErrorCode;
    QString zErrorMessage;
    QString zReturnSQL;

    int zFoundRecID = 0;   // set to 0 by Prepare; nothing else reads it

    // ---- record fields
    QString zCO;
    QString zBranch;
    QString zMODCode;
    QString zFormCode;      // screen code of the change
    QString zAccount;
    QString zStockCode;
    QString zLinkCode;
    QString zDescription1;
    QString zFieldName;
    QString zFieldDesc;
    QString zOldText;
    QString zNewText;
    QString zDTODate;
    QString zDTOTime;
    QString zDTOUser;
    QString zDTOMacID;
    double zOldValue = 0;
    double zNewValue = 0;

    // Starts a new row: every text blank, both values 0, zReturnSQL cleared.
    void Prepare();
    // "0" with the INSERT in zReturnSQL, or code " - " message.
    QString GenerateSQL();

private:
    void ResetFields();
    bool ValidateFields();
    QString BuildInsertSQL() const;
};
