/*
 * Turns the supervisor key inputs into printer bytes and sends them as one slip.
 * stsk_PrintSupervisorKey copies the shared inputs into a TSupervisorKeySlip, stsk_Layout builds
 * the text around the barcode block of stsk_BarcodeBytes, and the result goes to the default
 * printer. The caller must set the three input strings before printing and read stskMessage after
 * a false answer.
 */
#include "SysPrtTillSupervisorKey.h"

#include "SysFuncGlobal.h"
#include "SysPrtCodes.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

using namespace qor;

QString stskUserCode, stskUserName, stskKey, stskMessage;

namespace {
constexpr int k_titleWidth = 26;
} // namespace

QByteArray stsk_BarcodeBytes(const QString& key)
{
    TSlipWriter w;
    w.Ctl(prtc::Init).Blank();
    w.Ctl(prtc::BarcodeHeight80).Ctl(prtc::BarcodeWidth3).Ctl(prtc::AlignCentre);
    // The zero byte closes the digits for the printer. It is built as a counted QByteArray because
    // appending an empty literal would add nothing.
    w.Ctl(prtc::BarcodeEAN13 + key.toLatin1() + QByteArray(1, '\0'));
    w.Ctl(prtc::AlignLeft);
    return w.Bytes();
}

QByteArray stsk_Layout(const TSupervisorKeySlip& s)
{
    TSlipWriter w;
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode);
    w.Line(sg_CentreText(s.branchShortName.left(30), k_titleWidth));
    w.Line(sg_CentreText(QStringLiteral("* SUPERVISOR KEY *"), k_titleWidth));
    w.Ctl(prtc::Init).Rule('-');
    w.Line("Date/Time  : " + s.date + " - " + s.time);
    w.Line("Supervisor : " + s.userCode + "  (" + s.userName + ")");
    w.Rule('-').Blank();
    // The block starts with its own Init and ends left-aligned, so the closing lines print
    // normally.
    w.Ctl(stsk_BarcodeBytes(s.key));
    w.Closing(7);
    w.Ctl(prtc::DrawerPulse);
    return w.Bytes();
}

bool stsk_PrintSupervisorKey()
{
    stskMessage.clear();
    TSupervisorKeySlip slip;
    slip.branchShortName = xBRShortName;
    slip.date = sg_GetDate(0);
    slip.time = sg_GetTime();
    slip.userCode = stskUserCode;
    slip.userName = stskUserName;
    slip.key = stskKey;
    QString reason;
    if (!sw_SendSlip(stsk_Layout(slip), xDefaultPrinter, QStringLiteral("Supervisor Key"), &reason)) {
        stskMessage = sw_FailureText(xDefaultPrinter, reason);
        return false;
    }
    return true;
}
