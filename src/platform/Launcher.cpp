/*
 * Starts programs detached from this one and opens files through xdg-open. The free functions
 * forward to the launcher in g_launcher, which is not owned: one installed with SetLauncher must
 * live until it is replaced.
 */
#include "Launcher.h"

#include <QFileInfo>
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

bool Launcher::StartWithEnvironment(const QString& program, const QStringList& arguments,
                                    const QMap<QString, QString>& environment)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    // The process gets exactly the set given to it, so the program's own environment is copied
    // first; without that, PATH and the rest would be missing. An entry of the same name replaces
    // the inherited value.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.constBegin(); it != environment.constEnd(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    return p.startDetached();
}

bool Launcher::Open(const QString& path)
{
    // An absolute path never starts with "-", so the opener cannot take it
    // for an option.
    const QFileInfo file(path);
    // A folder is refused as well as a missing path.
    if (path.isEmpty() || !file.isFile())
        return false;
    return Start(QStringLiteral("xdg-open"), {file.absoluteFilePath()});
}

void SetLauncher(Launcher* launcher) { g_launcher = launcher ? launcher : &g_real; }

bool StartProgram(const QString& program, const QStringList& arguments)
{
    return g_launcher->Start(program, arguments);
}

bool OpenDocument(const QString& path) { return g_launcher->Open(path); }

bool StartProgramWithEnvironment(const QString& program, const QStringList& arguments,
                                 const QMap<QString, QString>& environment)
{
    return g_launcher->StartWithEnvironment(program, arguments, environment);
}

} // namespace plat
