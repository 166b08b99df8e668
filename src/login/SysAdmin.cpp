/*
 * Translates day-end status codes to display text and reloads the session's settings as an
 * all-or-nothing step. The reload keeps copies of the old lists, loads new ones into the shared
 * globals, checks the derived numbers in local variables and assigns those last. A failed load or
 * check puts the copies back.
 */
#include "SysAdmin.h"

#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadAccess.h"
#include "SysLoadParams.h"
#include "SysLogIn.h"
#include "SysSession.h"

QString eod_StatusText(const QString& status, bool onList)
{
    // The codes are compared untrimmed, and an empty status counts as not started.
    if (status == QLatin1String("X") || status.isEmpty() || status == QLatin1String("0"))
        return QStringLiteral("Pending Start");
    if (status == QLatin1String("1"))
        return QStringLiteral("Running...");
    if (status == QLatin1String("9"))
        return QStringLiteral("Completed");
    return onList ? status : QString();
}

QString sinf_RefreshSettings()
{
    using namespace qor;
    const QList<TParameter> oldParams = xParameters;
    const QList<TAccessRule> oldRules = xAccessRules;
    const QList<TVatRate> oldRates = xVatRates;
    const auto restore = [&] {
        xParameters = oldParams;
        xAccessRules = oldRules;
        xVatRates = oldRates;
        par_FillParamArrays();
    };
    // Access is not loaded when the parameters fail; restoring covers a load that failed halfway
    // too.
    if (!par_LoadParameters(xCO, xBranch) || !acc_LoadAccess(xCO, xBranch, xUserCode)) {
        restore();
        return QStringLiteral("The parameters and access rights could not be read; the previous settings are kept.");
    }

    // toInt writes 0 on failure, so a caller must refuse and not use the value.
    const auto wholeNumber = [](const QString& text, int* value) {
        bool ok = false;
        *value = text.toInt(&ok);
        return ok;
    };
    const auto refuse = [&](const QString& param, const QString& value) {
        restore();
        return "Parameter " + param + " is not a whole number (\"" + value +
               "\"); the previous parameters and settings are kept.";
    };

    // CO 40 counts only when it is one character long.
    int coParm40 = xCOParm40;
    // Blank or longer text keeps the current setting: "7" gives 7, "12" is ignored and "x" is
    // refused.
    const QString p40 = sfqor_GetParamValue("CO", 40).trimmed();
    if (!p40.isEmpty() && p40.size() <= 1 && !wholeNumber(p40, &coParm40))
        return refuse(QStringLiteral("CO 40"), p40);
    QString glg28 = QStringLiteral("N");
    // Unlike CO 40, a blank GLG parameter falls back to these defaults, not to the current
    // setting.
    int glg29 = 4, glg30 = 0;
    if (const QString v = sfqor_GetParamValue("GLG", 28); !v.trimmed().isEmpty())
        glg28 = v;
    for (auto [no, target] : {std::pair{29, &glg29}, std::pair{30, &glg30}}) {
        const QString v = sfqor_GetParamValue("GLG", no).trimmed();
        if (!v.isEmpty() && !wholeNumber(v, target))
            return refuse("GLG " + QString::number(no), v);
    }
    // No refusal can follow, so the four settings change together.
    xCOParm40 = coParm40;
    xGLGParm28 = glg28;
    xGLGParm29 = glg29;
    xGLGParm30 = glg30;
    return QString();
}
