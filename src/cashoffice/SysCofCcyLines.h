#pragma once
// The six currency slots of a cash-office slip (home currency, then the
// five foreign ones of the session) and the fold of a slip's currency lines
// into them. Shared by the deposit, pay-out and pickup slips.
#include <QString>

class TRows;

// Empties the slots and the total.
void cof_ClearCcySlots(QString (&code)[6], double (&amount)[6], double& total);

// Adds every line's CCYAmount to the total; a line whose CCYCode (trimmed)
// is one of the session's currencies sets that slot's code and amount.
void cof_FoldCcyLines(const TRows& lines, QString (&code)[6], double (&amount)[6], double& total);
