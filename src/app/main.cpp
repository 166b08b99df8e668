#include "DataSYS.h"
#include "DataUCMN.h"
#include "DataUQOR.h"
#include "DataUTIL.h"
#include "SysApplication.h"
#include "forms/MAIN000.h"

int main(int argc, char** argv)
{
    // The application's notify() is the last guard: an error that escapes a
    // screen's handler reaches the error screen, and the program goes on.
    TQorApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANE : Point of Sale"));

    // The main window first, then the data modules; none connects yet.
    TfrmMAIN000 mainWindow;
    qor::frmMAIN000 = &mainWindow;
    TsData sData;
    TcData cData;
    TqData qData;
    TtData tData;
    qor::sData = &sData;
    qor::cData = &cData;
    qor::qData = &qData;
    qor::tData = &tData;

    mainWindow.showMaximized();
    const int rc = app.exec();
    qor::frmMAIN000 = nullptr;
    return rc;
}
