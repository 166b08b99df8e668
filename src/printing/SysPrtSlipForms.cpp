#include "SysPrtSlipForms.h"

#include "slips/SysPrtSlip01.h"

namespace qor {
int xPrtRePrintMark = 0;
QString xPrtMessageText;
}

namespace {
struct TSlipForm {
    const char* code;
    TSlipLayoutEntry entry;
};
// One row per layout.
const TSlipForm k_forms[] = {
    {"SLIP1", &sps1_PrintSlip},
};
} // namespace

TSlipLayoutEntry prt_FindSlipForm(const QString& formCode)
{
    const QString code = formCode.trimmed().toUpper();
    for (const TSlipForm& f : k_forms)
        if (code == QLatin1String(f.code))
            return f.entry;
    return nullptr;
}

bool prt_PrintSlipForm(const QString& formCode)
{
    const TSlipLayoutEntry entry = prt_FindSlipForm(formCode);
    return entry && entry();
}
