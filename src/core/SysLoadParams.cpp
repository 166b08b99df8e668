/*
 * Builds the parameter set a session works with, in steps that depend on one another. Definitions
 * with their defaults fill the shared xParameters list, a key index is made over that list, stored
 * overrides are laid on it through the index, and only then are the values copied to the arrays.
 * VAT rates come last, into a list of their own. A step that catches a database error leaves a
 * text in xErrMessage and returns false, and the later steps do not run. The suite and the user
 * group must be set beforehand, since the queries filter on them.
 */
#include "SysLoadParams.h"

#include "DataUCMN.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"

#include <QSet>

namespace qor {
// With 301 elements a parameter number serves directly as the subscript; the range test in
// par_FillParamArrays depends on this size.
QString xParmCO[301], xParmBranch[301], xParmCRD[301], xParmSTK[301], xParmDEB[301], xParmPOS[301], xParmPUR[301],
    xParmREP[301], xParmGSM[301], xParmUTL[301], xParmGLG[301], xParmCOF[301], xParmSYS[301], xParmTIL[301],
    xParmVIP[301];
}
using namespace qor;

namespace {

const QString kUnit = QStringLiteral("SysLoadParams");

// Code "CRD" with number 12 gives "CRD_12". Case is kept, so "crd" gives a different key.
QString key(const QString& code, int no) { return code + "_" + QString::number(no); }

TParamIndex buildIndex()
{
    TParamIndex index;
    for (int i = 0; i < xParameters.size(); ++i) {
        const QString k = key(xParameters[i].ParamCode, xParameters[i].ParamNo);
        // Of two identical keys the earlier position stays, so an override changes the same entry
        // that par_FillParamArrays places.
        if (!index.contains(k))
            index.insert(k, i);
    }
    return index;
}

// Finds the array for an owner code in any case, or nullptr when the code has none. "USER" is not
// in the table, so those values stay in xParameters without an array copy.
QString* arrayFor(const QString& code)
{
    static const struct {
        const char* code;
        QString* array;
    } arrays[] = {{"CO", xParmCO},   {"BRANCH", xParmBranch}, {"CRD", xParmCRD}, {"STK", xParmSTK},
                  {"DEB", xParmDEB}, {"POS", xParmPOS},       {"PUR", xParmPUR}, {"REP", xParmREP},
                  {"GSM", xParmGSM}, {"UTL", xParmUTL},       {"GLG", xParmGLG}, {"COF", xParmCOF},
                  {"SYS", xParmSYS}, {"TIL", xParmTIL},       {"VIP", xParmVIP}};
    for (const auto& a : arrays)
        if (code.compare(QLatin1String(a.code), Qt::CaseInsensitive) == 0)
            return a.array;
    return nullptr;
}

} // namespace

bool par_LoadParameters(const QString& CO, const QString& Branch)
{
    if (!par_Load_ParamControl())
        return false;
    // The index holds list positions, so it must be built after the definitions are loaded, and it
    // is stale once xParameters is cleared or reordered.
    TParamIndex index = buildIndex();
    if (!par_LoadAllParam_Overrides(index, CO, Branch, xUserGroup, xUserCode))
        return false;
    // Copied earlier, the arrays would hold defaults instead of the overriding values.
    par_FillParamArrays();
    return par_LoadVATRates();
}

bool par_Load_ParamControl()
{
    xParameters.clear();
    TQuery q(QStringLiteral("ParamControl"), &cData->CorvaneCommon);
    // The sort order fixes the list positions, and these decide which of two duplicate entries
    // wins later.
    q.SQL << "SELECT * FROM vcSysParmControl" << " WHERE Suite = " + sql_Quote(xSuite)
          << " ORDER BY ParmType, ModCode, ParmNo";
    try {
        q.Open();
        for (; !q.Eof(); q.Next()) {
            TParameter p;
            // Only the first letter of ParmType counts. "B", "C" and "U" map to the same fixed
            // codes that the override query writes as literals, so the keys of both sides meet;
            // other types take the trimmed module code.
            const QString type = q.FieldByName("ParmType").AsString().left(1);
            p.ParamCode = type == "B"   ? QStringLiteral("BRANCH")
                          : type == "C" ? QStringLiteral("CO")
                          : type == "U" ? QStringLiteral("USER")
                                        : q.FieldByName("ModCode").AsString().trimmed();
            p.ParamNo = q.FieldByName("ParmNo").AsInteger();
            p.ParamName = q.FieldByName("ParmName").AsString();
            p.ParamValue = q.FieldByName("DefaultValue").AsString();
            xParameters.append(p);
        }
        return true;
    } catch (const EQorError& e) {
        xErrMessage = QStringLiteral("[%1.par_Load_ParamControl] SQL Error reading \"vcSysParmControl\".\r\"%2\".")
                          .arg(kUnit, e.Message);
        return false;
    }
}

bool par_LoadAllParam_Overrides(TParamIndex& index, const QString& CO, const QString& Branch,
                                const QString& UserGroup, const QString& UserCode)
{
    Q_UNUSED(UserCode);
    // By kind: company row; branch row; company-level rows of the modules
    // shared by all branches; branch rows of the other modules; the user
    // group's rows. A blank column is blank whether empty or NULL.
    TQuery q(QStringLiteral("ParamOverrides"), &qData->Corvane);
    // UNION ALL promises no order of its own, so the closing ORDER BY is essential: rows are
    // applied one after another, and for the same key the row with the highest priority number is
    // written last and wins.
    q.SQL << "SELECT 'CO' AS ParamCode, ParamNo, ParamValue, 1 AS Priority FROM SYSParameter"
             " WHERE CO = $1 AND COALESCE(Branch, '') = '' AND COALESCE(ModCode, '') = '' AND COALESCE(UserCode, '') = ''"
             " UNION ALL"
          << "SELECT 'BRANCH' AS ParamCode, ParamNo, ParamValue, 2 AS Priority FROM SYSParameter"
             " WHERE CO = $1 AND Branch = $2 AND COALESCE(ModCode, '') = '' AND COALESCE(UserCode, '') = ''"
             " UNION ALL"
          << "SELECT COALESCE(ModCode, ''), ParamNo, ParamValue, 3 AS Priority FROM SYSParameter"
             " WHERE CO = $1 AND COALESCE(Branch, '') = '' AND ModCode IN ('CRD', 'GSM', 'GLG') AND COALESCE(UserCode, '') = ''"
             " UNION ALL"
          << "SELECT COALESCE(ModCode, ''), ParamNo, ParamValue, 4 AS Priority FROM SYSParameter"
             " WHERE CO = $1 AND Branch = $2 AND COALESCE(ModCode, '') NOT IN ('CRD', 'GSM', 'GLG') AND COALESCE(UserCode, '') = ''"
             " UNION ALL"
          << "SELECT 'USER' AS ParamCode, ParamNo, ParamValue, 5 AS Priority FROM SYSGrpParam"
             " WHERE CO = $1 AND UserGroup = $3"
          << " ORDER BY Priority";
    // Bound by position: company is $1, branch $2 and user group $3, however often the text
    // repeats them.
    q.Params << CO << Branch << UserGroup;
    try {
        q.Open();
        // Columns are read by position because a UNION takes its column names from the first
        // SELECT, and the module SELECTs give the code column no alias.
        for (; !q.Eof(); q.Next())
            par_SetParamOverride(index, q.Fields(0).AsString(), q.Fields(1).AsInteger(), q.Fields(2).AsString());
        return true;
    } catch (const EQorError& e) {
        xErrMessage = QStringLiteral("[%1.par_LoadAllParam_Overrides] SQL Error loading parameter overrides. \"%2\".")
                          .arg(kUnit, e.Message);
        return false;
    }
}

// Overwrites the value of a known key and leaves its name and position alone; an unknown key
// becomes a new entry without a name. With 40 entries, a new "STK_7" lands at position 40 and is
// indexed there, so a second "STK_7" row changes that entry instead of adding another.
void par_SetParamOverride(TParamIndex& index, const QString& code, int no, const QString& value)
{
    const QString k = key(code, no);
    if (const auto it = index.constFind(k); it != index.constEnd()) {
        xParameters[*it].ParamValue = value;
        return;
    }
    TParameter p;
    p.ParamCode = code;
    p.ParamNo = no;
    p.ParamValue = value;
    xParameters.append(p);
    index.insert(k, int(xParameters.size()) - 1);
}

void par_FillParamArrays()
{
    // When two entries share an owner code (compared without regard to case,
    // as the readers compare it) and a number, the array takes the first, so
    // that it and sfqor_GetParamValue always give the same entry's value.
    QSet<QString> placed;
    for (const TParameter& p : xParameters) {
        // Guards the subscript: numbers such as 0 or 301 get no array element, but their entries
        // remain in xParameters.
        if (p.ParamNo < 1 || p.ParamNo > 300)
            continue;
        QString* array = arrayFor(p.ParamCode);
        if (!array)
            continue;
        // Upper case makes "crd" and "CRD" with number 5 the same "CRD_5" here, although the
        // loading index keeps them apart.
        const QString k = key(p.ParamCode.toUpper(), p.ParamNo);
        if (placed.contains(k))
            continue;
        placed.insert(k);
        array[p.ParamNo] = p.ParamValue;
    }
}

// Reads the rates in SeqNo order. The list is emptied first, so a failed load leaves no rates from
// an earlier one, and a table without rows counts as a failure with its own message.
bool par_LoadVATRates()
{
    xVatRates.clear();
    TQuery q(QStringLiteral("VATRates"), &qData->Corvane);
    q.SQL << "SELECT * FROM SysTax ORDER BY SeqNo";
    try {
        q.Open();
        if (q.Eof()) {
            xErrMessage = QStringLiteral("NO VAT Rates Found.");
            return false;
        }
        for (; !q.Eof(); q.Next()) {
            TVatRate r;
            r.TaxCode = q.FieldByName("TaxCode").AsString();
            r.TaxDesc = q.FieldByName("TaxDesc").AsString();
            r.TaxRate = q.FieldByName("TaxRate").AsFloat();
            r.FromDate = q.FieldByName("FromDate").AsString();
            r.ToDate = q.FieldByName("ToDate").AsString();
            xVatRates.append(r);
        }
        return true;
    } catch (const EQorError& e) {
        xErrMessage = QStringLiteral("[%1.par_LoadVATRates] SQL Error reading \"SysTax\".\r\"%2\".").arg(kUnit, e.Message);
        return false;
    }
}
