#pragma once
// Supervisor keys: the 12-digit code a supervisor scans at a till to allow
// an over-ride, valid for the day it was made. A key lives in the
// supervisor's user row (SysUser.SuperCardNo); each key made leaves one
// SysAudit row, stored in the same transaction as the key.
#include <QString>

// The supervisors who may work at the session's company, with their group,
// by user code.
QString sk_ListSQL();

struct TSupervisor {
    QString userCode, userName, tillNo, userGroup;
    int userID = 0;
};

class TUnitOfWork;

// A user number from 4001 to 9997 that no user has yet, drawn from the
// system's secure generator and checked in the unit of work that stores it.
int sk_DrawUserID(TUnitOfWork& uow);

// Gives a supervisor without a user number (userID 0) one, drawn and stored
// in one unit of work of its own; true when the supervisor has a number
// afterwards. A failed save is reported by the data module and answers
// false: no key may then be made.
bool sk_EnsureUserID(TSupervisor& supervisor);

// A user never makes a key for himself: a key is another person's
// over-ride. The refusal text for it.
bool sk_IsOwnRow(const TSupervisor& supervisor);
QString sk_OwnKeyRefusal();

enum class TKeyResult { Stored, Refused, Failed };
struct TKeyOutcome {
    TKeyResult result = TKeyResult::Failed;
    QString key;       // the stored key
    QString refusal;   // for Refused: the status-bar text
};
// Makes the supervisor's key and stores it with its audit row in one
// transaction. Refused for the user's own row, for a blank key and when
// the audit row cannot be built; Failed when the batch failed (reported).
TKeyOutcome sk_GenerateKey(const TSupervisor& supervisor);

// At a branch with offline tills (branch parameter 134 "Y"), tells them
// that a supervisor of group "OTL" changed. True when triggers were asked
// for.
bool sk_SendOfflineTriggers(const TSupervisor& supervisor);
