/*
 * Lists supervisors, gives them user numbers, and makes and stores their keys. The number comes
 * first, because sk_GenerateKey derives the key from it: sk_EnsureUserID is to succeed before a
 * key is made. The key and its audit row then go through the shared SQL batch and the shared audit
 * fields, so both are reset before use. sk_SendOfflineTriggers is a separate step for the caller.
 */
#include "SysSupervisorKeys.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysAudit.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysLoadParams.h"
#include "SysOTLTriggers.h"
#include "SysSQLBuild.h"
#include "SysUnitOfWork.h"

#include <QRandomGenerator>

using namespace qor;

QString sk_ListSQL()
{
    return "SELECT T0.UserCode, T0.UserName, T0.Supervisor, T0.DefTillNo, T0.UserGroup, T0.SuperCardNo, T0.UserID,"
           " T1.GroupDesc FROM SysUser T0 INNER JOIN SysUserGroup T1 ON T1.CO = " + sql_Quote(xCO) +
           " AND T1.UserGroup = T0.UserGroup WHERE T0.Supervisor = 'Y'"
           " AND EXISTS (SELECT 1 FROM SysUserComp C WHERE C.UserCode = T0.UserCode AND C.CO = " + sql_Quote(xCO) +
           ") ORDER BY T0.UserCode";
}

int sk_DrawUserID(TUnitOfWork& uow)
{
    for (;;) {
        // The upper bound of bounded() is exclusive, so 9998 makes 9997 the highest number drawn.
        const int n = int(QRandomGenerator::system()->bounded(4001, 9998));
        if (!sld_CheckDuplicates(uow, "SELECT RecID FROM SysUser WHERE UserID = " + sql_Quote(QString::number(n)),
                                 QStringLiteral("SysUser")))
            return n;
    }
}

bool sk_EnsureUserID(TSupervisor& s)
{
    if (s.userID != 0)
        return true;
    int stored = 0;
    sg_ClearSQL();
    const bool ok = qor_ExecSQL_Checked(1, [&](TUnitOfWork& uow) {
        // Drawn and stored in one unit of work: the check's lock holds
        // until the number is stored, so no other workstation draws it.
        TUpdateSQL u(QStringLiteral("SysUser"));
        u.Set("UserID", vt_Integer(sk_DrawUserID(uow)));
        u.Where("UserCode", vt_Text(s.userCode));
        // The number is only ever given once: a supervisor numbered meanwhile
        // keeps his own.
        u.WhereCondition(QStringLiteral("UserID = '0'"));
        uow.Exec(u.Text());
        // Read back rather than assumed: if the supervisor was numbered meanwhile, the update
        // matches no row and this returns the number he already has, which is the one to use.
        const TRows r = uow.Exec(QStringLiteral("SELECT UserID FROM SysUser WHERE UserCode = $1"), {s.userCode});
        stored = r.Empty() ? 0 : r[0].Integer(0);
        return true;
    });
    if (!ok)
        return false;
    s.userID = stored;
    return s.userID != 0;
}

bool sk_IsOwnRow(const TSupervisor& s)
{
    // Trimmed and compared without case, so " anne" and "ANNE" count as the same user.
    return s.userCode.trimmed().compare(xUserCode.trimmed(), Qt::CaseInsensitive) == 0;
}

QString sk_OwnKeyRefusal() { return QStringLiteral("You cannot Generate a Supervisor Key for Yourself"); }

TKeyOutcome sk_GenerateKey(const TSupervisor& s)
{
    TKeyOutcome out;
    if (sk_IsOwnRow(s)) {
        out.result = TKeyResult::Refused;
        out.refusal = sk_OwnKeyRefusal();
        return out;
    }
    // The user number is the input here and is not checked: a userID still at 0 would go in as
    // "0".
    const QString key = sfqor_MakeUniqueCode(QString::number(s.userID));
    if (key.trimmed().isEmpty()) {
        out.result = TKeyResult::Refused;
        out.refusal = QStringLiteral("Error Generating Supervisor Key");
        return out;
    }
    sg_ClearSQL();
    sa_InitAudit();
    audBranch = xBranch;
    audModCode = QStringLiteral("COF");
    audFormCode = QStringLiteral("COF070");
    audAccount = s.userCode;
    audFieldName = s.userName;
    audFieldDesc = QStringLiteral("Supervisor Key Generated");
    audOldText = QStringLiteral("Supervisor Key Generated");
    // Built before anything is queued, so a refusal here leaves the stored key as it was.
    if (!sa_GenerateAuditSQL()) {
        out.result = TKeyResult::Refused;
        out.refusal = audErrorMsg;
        return out;
    }
    TUpdateSQL u(QStringLiteral("SYSUser"));
    u.Set("SuperCardNo", vt_Text(key, 20));
    u.Where("UserCode", vt_Text(s.userCode));
    sg_AddSQL(u.Text(), QStringLiteral("NEW"));
    sg_AddSQL(audReturnSQL, QString());
    // A failed batch returns with the result still at its default, Failed, and with an empty key,
    // so the caller has nothing to print.
    if (!qData->qor_ExecSQL(1))
        return out;   // reported by the data module
    out.result = TKeyResult::Stored;
    out.key = key;
    return out;
}

bool sk_SendOfflineTriggers(const TSupervisor& s)
{
    // Both conditions must hold; otherwise the shared trigger fields are left untouched.
    if (sfqor_GetParamValue(QStringLiteral("BRANCH"), 134).trimmed() != QLatin1String("Y") ||
        s.userGroup.trimmed() != QLatin1String("OTL"))
        return false;
    otltrig_Initialise();
    otlCO = xCO;
    otlBranch = xBranch;
    otlSubAccount = QStringLiteral("USRUSR");
    otlAccount = s.userCode;
    otlDescription1 = s.userName;
    otltrig_Create_Triggers();   // its outcome is the trigger queue's to report
    return true;
}
