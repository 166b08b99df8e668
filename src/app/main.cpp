#include "DataSYS.h"
#include "DataUCMN.h"
#include "DataUQOR.h"
#include "DataUTIL.h"
#include "QorProgram.h"
#include "SysApplication.h"
#include "SysFuncGlobal.h"
#include "forms/MAIN000.h"

#include <QTimer>

int main(int argc, char** argv)
{
    // The application's notify() is the last guard: an error that escapes a
    // screen's handler reaches the error screen, and the program goes on.
    TQorApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANE : Point of Sale"));

    prog_RegisterAll();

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
    prog_WireMainWindow(mainWindow);

    // For the start-up benchmark: end as soon as the start-up sequence has
    // run, answering whether it succeeded.
    if (qEnvironmentVariableIsSet("CORVANE_QUIT_AFTER_STARTUP"))
        mainWindow.StartUpDone = [&app](bool ok) { QTimer::singleShot(0, &app, [&app, ok] { app.exit(ok ? 0 : 1); }); };
    mainWindow.showMaximized();
    const int rc = app.exec();
    return rc;
}
