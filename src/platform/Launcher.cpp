#include "Launcher.h"

#include <QProcess>

namespace plat {

namespace {
Launcher g_real;
Launcher* g_launcher = &g_real;
} // namespace

bool Launcher::Start(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

void SetLauncher(Launcher* launcher) { g_launcher = launcher ? launcher : &g_real; }

bool StartProgram(const QString& program, const QStringList& arguments)
{
    return g_launcher->Start(program, arguments);
}

} // namespace plat
