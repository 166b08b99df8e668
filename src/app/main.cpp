#include "DataSYS.h"
#include "DataUCMN.h"
#include "DataUQOR.h"
#include "DataUTIL.h"
#include "SysAdminScreens.h"
#include "SysApplication.h"
#include "SysLogIn.h"
#include "SysScreen.h"
#include "forms/MAIN000.h"

int main(int argc, char** argv)
{
    // The application's notify() is the last guard: an error that escapes a
    // screen's handler reaches the error screen, and the program goes on.
    TQorApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANE : Point of Sale"));

    sys_RegisterCoreScreens();
    slo_RegisterAdminScreens();

    // The main window first, then the data modules; none connects yet.
    TfrmMAIN000 mainWindow;
    TsData sData;
    TcData cData;
    TqData qData;
    TtData tData;
    qor::sData = &sData;
    qor::cData = &cData;
    qor::qData = &qData;
    qor::tData = &tData;

    mainWindow.Arguments = app.arguments().mid(1);
    mainWindow.Hooks.SilentLogIn = sli_SilentLogIn;
    mainWindow.Hooks.LogIn = sli_LogIn;
    mainWindow.Hooks.InteractiveLogIn = slif_LogIn;
    mainWindow.Hooks.VerifyDatabase = VerifyDatabase;

    mainWindow.showMaximized();
    const int rc = app.exec();
    return rc;
}
