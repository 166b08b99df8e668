#pragma once
// Debtor look-ups: every screen reads a debtor the same way through these
// routines. Each reads the company database with a query object of its own,
// for the log-in company and the shared debtor branch (xSHDEB); none writes.
// Results come back as the routine's result or out-parameter and, for the
// rest, in the look-up slots (xRetStr, xRetInt, xRetDbl), which the caller
// reads right after the call: a look-up that clears the slots clears all of
// them.
//
// A failed read raises EDatabaseError with the text
//   "[SysDeb.<routine>] SQL Error reading object \"<table>\".\r<server text>"
// and shows nothing; what was cleared before the read stays cleared.
#include <QString>

// Name of the debtor whose account or CRM account number is Account; blank
// when there is none. Slots: S[1] DefBranch, S[2] Status, S[3] Telephone,
// S[4] Telephone2, S[5] Grading, S[6] the debtor's account (also when the
// CRM number matched), S[7] CRMAccNo, S[8] AccountType, S[9] PreAuthInd,
// S[10] TermFrom, S[11] TermFromType, S[12] GroupType; I[1] TermFromValue;
// D[1] CreditLimit.
void deb_GetDebtorName(const QString& account, QString& name);

// Opens the debtor selection dialog (QOR002) with the search text ("?" is
// no text) and answers the chosen account, blank when the user left without
// choosing; S[1] the debtor's name, S[2] its default branch.
void deb_SelectDebtor(const QString& searchText, QString& account);

// The debtor's balance for period AP, from the company database's function
// deb_get_currentbalance (0 when the period has no balance row). Leaves the
// slots as they are.
double deb_GetDEBBalance(const QString& account, int AP);

// Balance of one debtor transaction, 0 when there is none; D[1] Balance,
// D[2] PaidAmount.
double deb_Get_TxanBalance(const QString& account, const QString& txTp, const QString& docNo);

// The outstanding balances of the transactions a document's allocation
// lines point to, summed; 0 for a document without allocation lines.
double deb_Get_AllocBalance(const QString& account, const QString& txTp, const QString& docNo);

// The payment due date of a document of the given date ("yyyy/mm/dd"): the
// date, or the last day of its month when the debtor's TermFromType is "S",
// plus TermFromValue days. Without a debtor row the due date is the date.
// A date that is no date raises. Leaves the slots as they are.
void deb_GetPayDueDate(const QString& account, const QString& date, QString& dueDate);

// Raised text of a failed look-up read.
QString deb_ReadErrorText(const QString& unit, const QString& routine, const QString& fixedText,
                          const QString& object, const QString& serverText);
