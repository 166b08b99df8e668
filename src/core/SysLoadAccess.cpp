/*
 * Builds the logged-in user's rights in layers, where a later layer overwrites an earlier one.
 * acc_LoadAccess reads the definitions, indexes them by module and number, lays the group's and
 * the user's overrides over them, and then loads the report levels. The results stay in the
 * globals xAccessRules and xRepAccessRules. xSuite, xUserCode and xUserGroup must be set first, as
 * some steps read them instead of their parameters. A step that catches a database error puts the
 * text in xErrMessage and answers false, which ends the chain.
 */
#include "SysLoadAccess.h"

#include "DataUCMN.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"

#include <QMap>
#include <QRegularExpression>

using namespace qor;

namespace {
const QString kUnit = QStringLiteral("SysLoadAccess");
// The underscore keeps pairs apart that would otherwise run together: "A1" with 2 gives "A1_2",
// "A" with 12 gives "A_12".
QString key(const QString& mod, int no) { return mod + "_" + QString::number(no); }
} // namespace

bool acc_IsUtlAdmin(const QString& userCode)
{
    const QString code = userCode.trimmed();
    if (code.isEmpty())
        return false;
    // A run of separators counts as one, so "u1; U2,,u3" gives three codes and " u2 " matches the
    // second. The pattern is static so that it is compiled once.
    static const QRegularExpression sep(QStringLiteral("[,;\\s]+"));
    for (const QString& c : UtlAdminUsers.split(sep, Qt::SkipEmptyParts))
        if (c.trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool acc_LoadAccess(const QString& CO, const QString& Branch, const QString& UserCode)
{
    if (!acc_Load_AccessControl())
        return false;
    // The index holds list positions, not pointers, because overrides may append to xAccessRules
    // and move its entries. If a key is defined twice, overrides reach only the first entry.
    TAccessIndex index;
    for (int i = 0; i < xAccessRules.size(); ++i) {
        const QString k = key(xAccessRules[i].ModCode, xAccessRules[i].AccessNo);
        if (!index.contains(k))
            index.insert(k, i);
    }
    if (!acc_LoadAllAccess_Overrides(index, CO, Branch, xUserGroup, UserCode))
        return false;
    return acc_Load_RepAccess(CO, Branch, UserCode);
}

bool acc_Load_AccessControl()
{
    // Cleared before the read, so a failure cannot leave the previous user's rights in force.
    xAccessRules.clear();
    TQuery q(QStringLiteral("AccessControl"), &cData->CorvaneCommon);
    q.SQL << "SELECT * FROM vcSysAccess WHERE Suite = $1 ORDER BY ModCode, AccessNo";
    q.Params << xSuite;
    try {
        q.Open();
        const bool utlAdmin = acc_IsUtlAdmin(xUserCode);
        for (; !q.Eof(); q.Next()) {
            TAccessRule r;
            r.ModCode = q.FieldByName("ModCode").AsString();
            r.AccessNo = q.FieldByName("AccessNo").AsInteger();
            r.AccessName = q.FieldByName("AccessName").AsString();
            // This is only the starting value. An override for a UTL right still replaces it, so
            // an administrator whose own row says "N" ends with "N".
            r.AccessValue = (r.ModCode == "UTL" && utlAdmin) ? QStringLiteral("Y") : QStringLiteral("N");
            xAccessRules.append(r);
        }
        return true;
    } catch (const EQorError& e) {
        xErrMessage = QStringLiteral("[%1.acc_Load_AccessControl] SQL Error reading \"vcSysAccess\".\r\"%2\".")
                          .arg(kUnit, e.Message);
        return false;
    }
}

bool acc_LoadAllAccess_Overrides(TAccessIndex& index, const QString& CO, const QString& Branch,
                                 const QString& UserGroup, const QString& UserCode)
{
    TQuery q(QStringLiteral("AccessOverrides"), &qData->Corvane);
    // The sort covers both halves of the union: group rows come first and user rows after them, so
    // the user's value is the last one written. If the group has "Y" for a right and the user "N",
    // the result is "N". The parameters are numbered, and $1 serves both halves.
    q.SQL << "SELECT ModCode, AccessNo, Options, 1 AS Priority FROM SYSGrpAccess"
             " WHERE CO = $1 AND UserGroup = $2"
             " UNION ALL"
          << "SELECT ModCode, AccessNo, Options, 2 AS Priority FROM SYSUserAccess"
             " WHERE CO = $1 AND Branch = $3 AND UserCode = $4"
          << " ORDER BY Priority";
    q.Params << CO << UserGroup << Branch << UserCode;
    try {
        q.Open();
        for (; !q.Eof(); q.Next())
            acc_SetAccessOverride(index, q.Fields(0).AsString(), q.Fields(1).AsInteger(), q.Fields(2).AsString());
        return true;
    } catch (const EQorError& e) {
        xErrMessage = QStringLiteral("[%1.acc_LoadAllAccess_Overrides] SQL Error loading access overrides. \"%2\".")
                          .arg(kUnit, e.Message);
        return false;
    }
}

// The list and the index must grow together. A right without a definition is appended with no
// AccessName; in a list of 10 it gets position 10, so a later row for the same key updates it
// instead of adding another. The option text is stored as it comes.
void acc_SetAccessOverride(TAccessIndex& index, const QString& modCode, int accessNo, const QString& options)
{
    const QString k = key(modCode, accessNo);
    if (const auto it = index.constFind(k); it != index.constEnd()) {
        xAccessRules[*it].AccessValue = options;
        return;
    }
    TAccessRule r;
    r.ModCode = modCode;
    r.AccessNo = accessNo;
    r.AccessValue = options;
    xAccessRules.append(r);
    index.insert(k, int(xAccessRules.size()) - 1);
}

bool acc_Load_RepAccess(const QString& CO, const QString& Branch, const QString& UserCode)
{
    xRepAccessRules.clear();
    QMap<int, int> byLevel;   // level to list position
    TQuery q(QStringLiteral("RepAccess"), &qData->Corvane);
    // Names the table being read for the error message, so it has to change before each new
    // statement.
    const char* table = "SysRepAccessLevel";
    try {
        q.SQL = QStringList{"SELECT * FROM SysRepAccessLevel ORDER BY AccessLevel"};
        q.Open();
        for (; !q.Eof(); q.Next()) {
            TRepAccessRule r;
            r.AccessLevel = q.FieldByName("AccessLevel").AsInteger();
            r.Description = q.FieldByName("Description").AsString();
            // Both later passes find a level through byLevel, so a repeated one would be
            // ambiguous. The throw lands in the handler below and fails the whole load.
            if (byLevel.contains(r.AccessLevel))
                throw EQorError(QStringLiteral("Access level %1 is defined twice").arg(r.AccessLevel));
            byLevel.insert(r.AccessLevel, int(xRepAccessRules.size()));
            xRepAccessRules.append(r);
        }

        table = "SYSGrpRepAccess";
        q.SQL = QStringList{"SELECT AccessLevel FROM SYSGrpRepAccess WHERE UserGroup = $1"};
        q.Params = QStringList{xUserGroup};
        // A group row can only grant a level. Levels without a definition are skipped, unlike in
        // acc_SetAccessOverride, which adds unknown rights.
        q.Open();
        for (; !q.Eof(); q.Next())
            if (const auto it = byLevel.constFind(q.Fields(0).AsInteger()); it != byLevel.constEnd())
                xRepAccessRules[*it].AllowAccess = true;

        table = "SYSUserRepAccess";
        q.SQL = QStringList{"SELECT AccessLevel, AllowAccess FROM SYSUserRepAccess"
                            " WHERE CO = $1 AND Branch = $2 AND UserCode = $3"};
        q.Params = QStringList{CO, Branch, UserCode};
        // User rows come last and work both ways: 1 grants the level, and any other value
        // withdraws what the group gave.
        q.Open();
        for (; !q.Eof(); q.Next())
            if (const auto it = byLevel.constFind(q.Fields(0).AsInteger()); it != byLevel.constEnd())
                xRepAccessRules[*it].AllowAccess = q.Fields(1).AsInteger() == 1;
        return true;
    } catch (const EQorError& e) {
        xErrMessage = QStringLiteral("[%1.acc_Load_RepAccess] SQL Error on %2: %3")
                          .arg(kUnit, QString::fromLatin1(table), e.Message);
        return false;
    }
}
