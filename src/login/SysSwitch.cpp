/*
 * Moves a logged-in user to another database entry or to another company and branch, and undoes
 * the move when a step fails. Both switch functions first create a TSessionKeeper, which copies
 * the program-wide session values, and then let the log-in routines overwrite those globals
 * directly. Commit is the last step; a return before it leaves the keeper's destructor to write
 * the copies back and, where needed, to reconnect the company database. The reason for a refusal
 * travels in xErrMessage, which is deliberately outside the saved values.
 */
#include "SysSwitch.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadParams.h"
#include "SysLogIn.h"
#include "SysLogInControl.h"
#include "SysSession.h"

#include <array>
#include <vector>

using namespace qor;

namespace {

// Every program-wide value a log-in or a branch switch sets.
QString* const kTexts[] = {
        &xDBDisplayName, &xDBDBase, &xDBHost, &xDBUser, &xDBPswd, &xDBOnAzure, &xRightsUserCode, &xUserName,
        &xUserPswd, &xUserGroup, &xAllowViewCost, &xAllowViewProfit, &xPswdExp, &xPswdDate, &xDefWH,
        &xDefAccount, &xDefTillNo, &xUserEMail, &xSupervisor, &xSuperCardNo, &xAllowCash, &xAllowCheques,
        &xAllowCreditCards, &xAllowVouchers, &xAllowTransfers, &xAllowTenderType1, &xAllowTenderType2,
        &xAllowTenderType3, &xAllowTenderType4, &xTenderType1, &xTenderType2, &xTenderType3, &xTenderType4,
        &xDefaultPrinter, &xCOFTillNo, &xCOFTillName, &xServiceUserCode, &xServiceCode, &xLookupCO,
        &xLookupBranch, &xCOName, &xCOBusAddress1, &xCOBusAddress2, &xCOBusAddress3, &xCOBusAddress4,
        &xCOPhone, &xCOFax, &xCOEMail, &xCORegNo, &xCOVatNo, &xCOWebSite, &xCOBankName, &xCOBranchName,
        &xCOBranchCode, &xCOAccNo, &xCOAccName, &xBRName, &xBRShortName, &xBRBusAddress1, &xBRBusAddress2,
        &xBRBusAddress3, &xBRBusAddress4, &xBRTel, &xBRFax, &xBREmail, &xBRWebSite, &xBRRegNo, &xBRVATNo,
        &xBranchType, &xBRBankName, &xBRBranchName, &xBRBranchCode, &xBRAccNo, &xBRAccName, &xSHSTK, &xSHCRD,
        &xSHDEB, &xSHGLG, &sliUserCode, &sliPassword, &sliCO, &sliBranch, &sliUserDefCO, &sliUserDefBranch,
        &xCOParm30, &xCCYCode, &xCCYName, &xCCYSymbol, &xForeignCCY1, &xForeignCCY2, &xForeignCCY3,
        &xForeignCCY4, &xForeignCCY5, &xGLGParm28, &xCO, &xBranch, &xUserCode, &xBranchCategory, &xSPID,
        &xSessionName, &xSvrCat, &xConnectorCO, &xReportPath, &xCompanyDBVersion,
};
// A new session-wide number must be listed here, and a text in kTexts, or a refused switch leaves
// its new value behind.
int* const kNumbers[] = {&xDBRecID, &xPswdExpDays, &xAP, &sliDBRecID, &xCOParm40, &xGLGParm29, &xGLGParm30};

QString* const* paramArrays()
{
    static QString* const arrays[] = {xParmCO,  xParmBranch, xParmCRD, xParmSTK, xParmDEB,
                                      xParmPOS, xParmPUR,    xParmREP, xParmGSM, xParmUTL,
                                      xParmGLG, xParmCOF,    xParmSYS, xParmTIL, xParmVIP};
    return arrays;
}
// Must equal the number of entries in paramArrays(), since both copying loops rely on it.
constexpr int kParamArrays = 15;

} // namespace

// The copies are matched by position alone: texts[i] belongs to kTexts[i], numbers[i] to
// kNumbers[i] and params[a] to paramArrays()[a].
struct TSessionKeeper::TState {
    std::vector<QString> texts;
    std::vector<int> numbers;
    std::vector<std::array<QString, 301>> params;
    QList<TParameter> parameters;
    QList<TAccessRule> rules;
    QList<TRepAccessRule> repRules;
    QList<TVatRate> vatRates;
    QStringList visProgs;
};

TSessionKeeper::TSessionKeeper() : m_state(std::make_unique<TState>())
{
    for (QString* t : kTexts)
        m_state->texts.push_back(*t);
    for (int* n : kNumbers)
        m_state->numbers.push_back(*n);
    for (int a = 0; a < kParamArrays; ++a) {
        std::array<QString, 301> copy;
        // Each parameter array is taken as 301 entries, indexes 0 to 300, and Restore copies the
        // same number back.
        std::copy(paramArrays()[a], paramArrays()[a] + 301, copy.begin());
        m_state->params.push_back(copy);
    }
    m_state->parameters = xParameters;
    m_state->rules = xAccessRules;
    m_state->repRules = xRepAccessRules;
    m_state->vatRates = xVatRates;
    m_state->visProgs = xVisProgs;
}

// Covers the early returns and exceptions of a switch; after Commit or an explicit Restore it does
// nothing.
TSessionKeeper::~TSessionKeeper()
{
    if (!m_done)
        Restore();
}

void TSessionKeeper::Commit() { m_done = true; }

void TSessionKeeper::Restore()
{
    // Set first so that the destructor does not restore a second time. The comparison below uses
    // fixed positions in kTexts: 1 is xDBDBase, 2 is xDBHost and 3 is xDBUser, so reordering that
    // list's start would break it.
    m_done = true;
    // The company connection first, while the new values still say where it
    // points now.
    const bool moved = xDBHost != m_state->texts[2] || xDBDBase != m_state->texts[1] || xDBUser != m_state->texts[3];
    size_t i = 0;
    for (QString* t : kTexts)
        *t = m_state->texts[i++];
    i = 0;
    for (int* n : kNumbers)
        *n = m_state->numbers[i++];
    for (int a = 0; a < kParamArrays; ++a)
        std::copy(m_state->params[a].begin(), m_state->params[a].end(), paramArrays()[a]);
    xParameters = m_state->parameters;
    xAccessRules = m_state->rules;
    xRepAccessRules = m_state->repRules;
    xVatRates = m_state->vatRates;
    xVisProgs = m_state->visProgs;
    // Runs after the old values are back, because the reconnect takes its target from them. When
    // host, database and user are unchanged and the connection still stands, it is left alone.
    if (moved || !qData->Corvane.Connected()) {
        const QString message = xErrMessage;
        qData->ConnectDB_QOR(xConnectorCO, xDBHost, xDBDBase, xDBUser, xDBPswd, xDBOnAzure);
        // The restored xSPID belonged to the earlier connection, so it is read again from the new
        // one.
        xSPID = qData->QOR_GetSPID();
        xErrMessage = message;   // the refusal's reason stays for the caller
    }
}

int sli_SwitchDatabase(const QString& displayName)
{
    TSessionKeeper keeper;
    // Held as copies because xUserCode and xUserPswd are themselves session values that the steps
    // below may overwrite before the log-in uses them.
    const QString user = xUserCode, password = xUserPswd;
    if (!VerifyDatabase(displayName))
        return 1;
    try {
        if (!sli_LogIn(user, password, xDBRecID, QString(), QString()))
            return 2;
    } catch (const EQorError& e) {
        // A database that cannot be reached refuses the switch like any
        // other failed step; the old session comes back.
        xErrMessage = e.Message;
        return 2;
    }
    // Reached only after the log-in succeeded; from here the keeper no longer puts the old session
    // back.
    keeper.Commit();
    return 0;
}

QString sli_SwitchBranch(const QString& co, const QString& branch)
{
    TSessionKeeper keeper;
    // sliCO and sliBranch carry the request to the steps below. Both are among the saved texts, so
    // a refusal resets them too.
    sliCO = co;
    sliBranch = branch;
    if (!sli_VerifyUserCompany())
        return QStringLiteral("900001");
    try {
        if (!sli_LoadSession())
            return QStringLiteral("900002");
    } catch (const EQorError& e) {
        xErrMessage = e.Message;
        return QStringLiteral("900002");
    }
    // These loads follow sli_LoadSession and overwrite globals as well, which is why the keeper
    // stays uncommitted until the access check below has passed. The module code "MNU" skips that
    // check.
    sli_SharedBranches();
    sli_LoadSessionParams();
    sli_LoadVisProgs();
    // A branch in which the user may not use this module is not switched to.
    if (xModCode != "MNU" && !sfqor_CheckUserAccess(xModCode, 1, QStringLiteral("Y"))) {
        // The text survives the return, as the keeper does not save xErrMessage and Restore
        // preserves it across a reconnect.
        xErrMessage = QStringLiteral("Access Denied");
        return QStringLiteral("ACCESS");
    }
    keeper.Commit();
    return QString();
}
