#pragma once
// The log-in sequence that every log-in road ends in, and the loading of the
// session: company, branch, accounting period, shared branches, parameters,
// access rights, currencies and the suite's programs.
#include "SysSession.h"

#include <QString>

namespace qor {
// The run's inputs and the user's own company and branch.
extern QString sliUserCode, sliPassword, sliCO, sliBranch, sliUserDefCO, sliUserDefBranch;
extern int sliDBRecID;
// The company settings the log-in keeps for the session (xCOParm30,
// xCCYSymbol, ...) are declared with the session identity (SysSession.h).
} // namespace qor

// Logs a user in to the database entry dbRecID (vcSettings.RecID), with the
// entry's default company and branch unless both are given. False with
// xLoginResult "1" and the reason in xErrMessage when refused. A refused
// log-in writes nothing to the company database but the audit row of a
// failed service code.
bool sli_LogIn(const QString& userCode, const QString& password, int dbRecID, const QString& co,
               const QString& branch);

// The command-line log-in: shows nothing; a refusal's reason is left in
// xErrMessage.
bool sli_SilentLogIn(const QString& userCode, const QString& password, int dbRecID, const QString& co,
                     const QString& branch);

// The interactive log-in: the fingerprint or password screen as the
// workstation's settings say, then the end-of-day check.
bool slif_LogIn();

bool VerifyDatabase(const QString& displayName);
bool sli_GetCompanySettings();
bool sli_VerifyUser();
bool sli_VerifyUserCompany();
// Sends the day's birthday messages of the session's branch, each
// employee's once a day: an employee's message is logged in EMPTxans as
// soon as it reached one recipient (or every recipient refused it), and the
// numbers that failed are reported in one warning. The whole run takes at
// most sli_BirthdayBudgetMs.
bool sli_Process_Birthday_SMSs();
// The EMPTxans row that records an employee's birthday message of the
// business date (type "POSEMP": the cellphone as details, the I.D. number
// as reference).
QString sli_BirthdayLogSQL(const QString& emplNo, const QString& cellPhone, const QString& idNo);
// The birthday run's time budget: [System] BirthdaySMSSeconds, 5 seconds
// when it is not set or not a number of seconds up to 600.
qint64 sli_BirthdayBudgetMs();

// The service code of a service account for today (empty when the
// installation has no service key: service accounts cannot then log in):
// the first kServiceCodeChars hexadecimal characters, in capitals, of the
// HMAC-SHA256 of "<business date yyyy/mm/dd>|<program version>" under the
// installation's service key ([System] ServiceKey of the workstation
// settings file), followed by the account's number (SysConfigS.owner_no).
// Failed service log-ins are counted per account for the run and lock the
// account as a supervisor's code is locked (SysOverride).
constexpr int kServiceCodeChars = 12;
QString sli_ServiceCode(const QString& accountNo);
// The scrambled form of a user code kept in SysConfigS.owner_sid.
QString sli_ScrambleUserCode(const QString& userCode);

// ---- session loading
bool sli_LoadSession();
bool sli_LoadCompany();
bool sli_LoadBranch();
bool sli_GetPeriod();
bool sli_OpenPeriod(int AP);
bool sli_SharedBranches();
bool sli_LoadSessionParams();
bool sli_LoadCCYDetails();
void sli_LoadVisProgs();
void sli_LoadDefaultBank();
