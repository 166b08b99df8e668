#pragma once
// Reference data from the company database: document numbers, accounting
// periods and the look-ups every screen calls. Each routine makes one read
// and leaves further columns of the row it found in the result slots
// (xRetStr, xRetInt, ...), which the caller copies right after the call.
#include <QString>

// The next number of the sequence of company, branch, module and
// transaction type into docNo; "0" when no sequence is defined. Raises
// EQorError on invalid arguments and on failure.
void sld_GenerateDocNo(const QString& CO, const QString& BRANCH, const QString& MODCODE, const QString& TXTP,
                       QString& docNo);

// Accounting periods of the session's company (xCO).
bool sld_ValidAP(const QString& date);
int sld_GetPeriod(const QString& date);
bool sld_GetAP(int AP);
int sld_GetPrevAP(int AP, int steps);
