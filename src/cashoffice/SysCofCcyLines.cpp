/*
 * Empties a slip's six currency slots, then fills them by matching each line's code against the
 * session's currencies.
 */
#include "SysCofCcyLines.h"

#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "SysUnitOfWork.h"

using namespace qor;

void cof_ClearCcySlots(QString (&code)[6], double (&amount)[6], double& total)
{
    total = 0;
    for (int n = 0; n < 6; ++n) {
        amount[n] = 0;
        code[n].clear();
    }
}

void cof_FoldCcyLines(const TRows& lines, QString (&code)[6], double (&amount)[6], double& total)
{
    const QString codes[6] = {xCCYCode, xForeignCCY1, xForeignCCY2, xForeignCCY3, xForeignCCY4, xForeignCCY5};
    for (const auto& line : lines) {
        const QString lineCode = line.Text("CCYCode").trimmed();
        const double lineAmount = line.Amount("CCYAmount");
        total += lineAmount;
        // The line is already in the total, so a blank or unmatched code fills no slot but still
        // counts; the first matching slot wins.
        for (int n = 0; n < 6; ++n)
            if (!lineCode.isEmpty() && lineCode == codes[n].trimmed()) {
                code[n] = lineCode;
                amount[n] = lineAmount;
                break;
            }
    }
}
