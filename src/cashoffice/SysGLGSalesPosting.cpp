#include "SysGLGSalesPosting.h"

QString glgspTranDate;
QString glgspSkipCOFValues;
QString glgspErrorMsg;
int glgspAP = 0;
int glgspExistsCount = 0;

bool glgsp_PostSalesJournals()
{
    // Placeholder until the posting run lands: posts nothing.
    glgspErrorMsg = QStringLiteral("Ledger posting is not available");
    return false;
}
