/*
 * Builds one SYSAUDIT INSERT from a set of shared parameters and opens the viewer on the same
 * parameters. sa_InitAudit resets them, the caller fills them in, and sa_GenerateAuditSQL checks
 * the keys, copies them into a reused TSysAudit record and leaves the statement in audReturnSQL.
 * Nothing is run here; storing the row is up to the caller's batch.
 */
#include "SysAudit.h"

#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "vtRecord.h"

namespace qor {
QString audBranch, audModCode, audFormCode, audAccount, audFieldName, audFieldDesc, audStockCode, audLinkCode,
    audDescription1, audOldText, audNewText;
double audOldValue = 0, audNewValue = 0;
QString audReturnSQL, audErrorMsg;
std::unique_ptr<TSysAudit> audSysAudit;
} // namespace qor

using namespace qor;

void sa_InitAudit()
{
    // The branch is left blank while the module code gets a default, so a caller that forgets
    // audBranch is refused by sa_GenerateAuditSQL.
    audBranch.clear();
    audModCode = xModCode;
    for (QString* p : {&audFormCode, &audAccount, &audFieldName, &audFieldDesc, &audStockCode, &audLinkCode,
                       &audDescription1, &audOldText, &audNewText})
        p->clear();
    audOldValue = 0;
    audNewValue = 0;
    audErrorMsg.clear();
}

bool sa_GenerateAuditSQL()
{
    if (vt_Blank(audBranch)) {
        audErrorMsg = QStringLiteral("Branch Code Blank");
        return false;
    }
    if (vt_Blank(audModCode)) {
        audErrorMsg = QStringLiteral("Module Code Blank");
        return false;
    }
    if (vt_Blank(audFormCode)) {
        audErrorMsg = QStringLiteral("Form Code Blank");
        return false;
    }
    if (!audSysAudit)
        audSysAudit = std::make_unique<TSysAudit>();
    TSysAudit& a = *audSysAudit;
    a.Prepare();
    a.zCO = xCO;
    a.zBranch = audBranch;
    a.zMODCode = audModCode;
    a.zFormCode = audFormCode;
    a.zAccount = audAccount;
    // From here the texts are cut to fixed lengths, so an old text of 60 characters goes in as its
    // first 50, and a change beyond that point does not show in the row.
    a.zStockCode = audStockCode.left(25);
    a.zLinkCode = audLinkCode.left(25);
    a.zDescription1 = audDescription1.left(50);
    a.zFieldName = audFieldName.left(30);
    a.zFieldDesc = audFieldDesc.left(50);
    a.zOldText = audOldText.left(50);
    a.zNewText = audNewText.left(50);
    a.zOldValue = audOldValue;
    a.zNewValue = audNewValue;
    a.zDTODate = sg_GetDate(0);
    a.zDTOTime = sg_GetTime();
    a.zDTOUser = xUserCode;
    a.zDTOMacID = xComputerName;
    const QString result = a.GenerateSQL();
    if (result != "0") {
        audErrorMsg = result;
        return false;
    }
    audReturnSQL = a.zReturnSQL;
    return true;
}

bool sa_ShowAuditTrail()
{
    // The defaults are written into the shared parameters and stay there, so a later
    // sa_GenerateAuditSQL without sa_InitAudit would use them.
    if (audModCode.trimmed().isEmpty())
        audModCode = xModCode;
    if (audBranch.trimmed().isEmpty())
        audBranch = xBranch;
    if (audFormCode.trimmed().isEmpty()) {
        xErrCode = 99;
        xErrMessage = QStringLiteral("Form Code is Blank");
        return false;
    }
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR021");
    r.Fields.insert(QStringLiteral("xBranch"), audBranch);
    r.Fields.insert(QStringLiteral("xModCode"), audModCode);
    r.Fields.insert(QStringLiteral("xFormCode"), audFormCode);
    r.Fields.insert(QStringLiteral("xAccount"), audAccount);
    r.Fields.insert(QStringLiteral("xFieldName"), audFieldName);
    r.Fields.insert(QStringLiteral("xStockCode"), audStockCode);
    r.Fields.insert(QStringLiteral("xLinkCode"), audLinkCode);
    r.Fields.insert(QStringLiteral("xDescription1"), audDescription1);
    dlg_Show(r);
    return true;
}
