/*
 * Joins the subsystems into one running program by registration and by hooks. The screens of every
 * folder are registered first, then the voucher screens get two functions that put a voucher
 * number on the trigger queue. Wiring the main window is a separate step, because it needs a
 * window object that exists only after registration.
 */
#include "QorProgram.h"

#include "SysAnaScreens.h"
#include "SysCofScreens.h"
#include "SysDocScreens.h"
#include "SysLoadCommon.h"
#include "SysLoadData.h"
#include "SysLogIn.h"
#include "SysLogInForms.h"
#include "SysLoginScreens.h"
#include "SysPrtScreens.h"
#include "SysOTLTrigStats.h"
#include "SysOTLTriggers.h"
#include "SysScreen.h"
#include "SysSwitch.h"
#include "SysTillScreens.h"
#include "SysVchScreens.h"
#include "SysVouchers.h"
#include "SysFuncGlobal.h"
#include "forms/MAIN000.h"

void prog_RegisterAll()
{
    // One registration per subsystem folder, before the main window.
    sys_RegisterCoreScreens();
    lgn_RegisterScreens();
    doc_RegisterScreens();
    prt_RegisterScreens();
    til_RegisterScreens();
    cof_RegisterScreens();
    vch_RegisterScreens();
    ana_RegisterScreens();

    // The voucher screens queue their "POSVCA" offline-till triggers through
    // the log-in library's trigger queue.
    const auto voucherTriggers = [](const QString& voucherNo) {
        // The two trigger functions take no arguments, so company, branch, sub-account and voucher
        // number travel in shared qor globals. Each hook must therefore set them again immediately
        // before its call.
        otltrig_Initialise();
        qor::otlCO = qor::xCO;
        qor::otlBranch = qor::xBranch;
        qor::otlSubAccount = QStringLiteral("POSVCA");
        qor::otlDocNo = voucherNo;
    };
    // The helper is captured by copy because the hook outlives this function, and a reference to
    // the local would dangle.
    vch_TriggerHooks().Add = [voucherTriggers](const QString& voucherNo) {
        voucherTriggers(voucherNo);
        return otltrig_Add_Triggers();
    };
    vch_TriggerHooks().Create = [voucherTriggers](const QString& voucherNo) {
        voucherTriggers(voucherNo);
        return otltrig_Create_Triggers();
    };
}

void prog_WireMainWindow(TfrmMAIN000& mainWindow)
{
    mainWindow.Hooks.SilentLogIn = sli_SilentLogIn;
    mainWindow.Hooks.LogIn = sli_LogIn;
    mainWindow.Hooks.InteractiveLogIn = slif_LogIn;
    mainWindow.Hooks.VerifyDatabase = VerifyDatabase;
    mainWindow.Hooks.SwitchDatabase = sli_SwitchDatabase;
    // The title comes back through a reference parameter, so this adapter turns it into a return
    // value; it stays empty when nothing is written to it.
    mainWindow.Hooks.GetEXETitle = [](const QString& exeName) {
        QString title;
        slc_GetEXETitle(exeName, title);
        return title;
    };
    mainWindow.Hooks.CheckReleaseNotes = [] {
        QString released;
        slc_CheckReleaseNotes(released);
        return released;
    };
    mainWindow.Hooks.RefreshTriggerCounts = otltrigStats_Refresh;
    mainWindow.Hooks.TriggerTotal = otltrigStats_Total;
    mainWindow.Hooks.LoadSmallImage = [](const QString& code) { return sld_LoadSmallImage(code) ? 1 : 0; };
}
