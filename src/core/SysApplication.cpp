/*
 * Runs event delivery inside sg_GuardNotify, announces the trimmed display name again whenever the
 * application name or the display name changes, and announces an empty title when the application
 * object is destroyed.
 */
#include "SysApplication.h"

#include "SysGuard.h"
#include "platform/Platform.h"

TQorApplication::TQorApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    connect(this, &QCoreApplication::applicationNameChanged, this, &TQorApplication::announce);
    connect(this, &QGuiApplication::applicationDisplayNameChanged, this, &TQorApplication::announce);
}

TQorApplication::~TQorApplication() { plat::AnnounceAppWindow(QString()); }

bool TQorApplication::notify(QObject* receiver, QEvent* event)
{
    return sg_GuardNotify(receiver, event, [&] { return QApplication::notify(receiver, event); });
}

void TQorApplication::announce() { plat::AnnounceAppWindow(applicationDisplayName().trimmed()); }
