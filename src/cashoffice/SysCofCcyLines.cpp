#include "SysCofCcyLines.h"

#include "SysFuncGlobal.h"
#include "SysSession.h"

#include <pqxx/pqxx>

using namespace qor;

void cof_ClearCcySlots(QString (&code)[6], double (&amount)[6], double& total)
{
    total = 0;
    for (int n = 0; n < 6; ++n) {
        amount[n] = 0;
        code[n].clear();
    }
}

void cof_FoldCcyLines(const pqxx::result& lines, QString (&code)[6], double (&amount)[6], double& total)
{
    const QString codes[6] = {xCCYCode, xForeignCCY1, xForeignCCY2, xForeignCCY3, xForeignCCY4, xForeignCCY5};
    for (const auto& line : lines) {
        const pqxx::field c = line["CCYCode"];
        const QString lineCode = c.is_null() ? QString() : QString::fromUtf8(c.c_str()).trimmed();
        const pqxx::field a = line["CCYAmount"];
        const double lineAmount = a.is_null() ? 0 : a.as<double>();
        total += lineAmount;
        for (int n = 0; n < 6; ++n)
            if (!lineCode.isEmpty() && lineCode == codes[n].trimmed()) {
                code[n] = lineCode;
                amount[n] = lineAmount;
                break;
            }
    }
}
