#pragma once
// TDebBalance: the record class that adds a document's amounts to a
// debtor's aged balance row of one accounting period (DEBBalance, one row
// per company, branch, account and period). Its statement is one upsert: a
// new row takes the amounts as given; an existing row receives them as
// increments and a fresh stamp, and keeps its debtor type and PDC. Two
// workstations posting the same row at once both land, one after the other.
// Every check runs and the last failing one is reported; the debtor type
// and the stamp are defaulted during the checks, also on a refusal.
#include "vtColumns.h"

class TDebBalance {
public:
    TDebBalance();

    // ---- result fields
    QString zErrorCode;
    QString zErrorMessage;
    QString zReturnSQL;

    int zBalRecID = 0;   // set to 0 by Prepare; nothing else reads it

    // ---- record fields
    QString zCO, zBranch, zDebtorType, zAccount, zDTODate, zDTOTime, zDTOUser, zDTOMacID;
    // amounts and quantities
    double zDCurr = 0, zD030 = 0, zD060 = 0, zD090 = 0, zD120 = 0, zD150 = 0, zD180 = 0, zDOver = 0, zPDC = 0,
        zBCurr = 0, zB030 = 0, zB060 = 0, zB090 = 0, zB120 = 0, zB150 = 0, zB180 = 0, zBOver = 0;
    // integers
    int zAP = 0;

    void Prepare();
    QString GenerateSQL();

    static std::span<const TRecordColumn<TDebBalance>> Columns();

private:
    void ResetFields();
    bool ValidateFields();
    QString BuildUpsertSQL() const;
};
