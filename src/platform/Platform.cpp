#include "Platform.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QStandardPaths>
#include <QSysInfo>
#include <sys/stat.h>

namespace plat {

namespace {
QString withSlash(QString p)
{
    if (!p.endsWith('/'))
        p += '/';
    return p;
}
Clock g_systemClock;
Clock* g_clock = &g_systemClock;
} // namespace

QString CommonFilesDir()
{
    const QString env = qEnvironmentVariable("CORVANE_COMMON_FILES");
    return env.isEmpty() ? QStringLiteral("/etc/corvane") : env;
}

QString SettingsFilePath()
{
    return withSlash(CommonFilesDir()) + "MSHelp16/MSHelp16.cnf";
}

QString ProgramDir()
{
    QString env = qEnvironmentVariable("CORVANE_HOME");
    if (!env.isEmpty())
        return withSlash(env);
    env = qEnvironmentVariable("XDG_DATA_HOME");
    if (!env.isEmpty())
        return withSlash(env) + "corvane/";
    return withSlash(QDir::homePath()) + ".local/share/corvane/";
}

bool MakePrivateDir(const QString& path)
{
    QDir dir(path);
    if (!dir.exists() && !QDir().mkpath(path))
        return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

bool WritePrivateFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // Restrict first, so the text never stands readable by others even briefly.
    if (f.exists())
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const mode_t old = ::umask(077);
    const bool opened = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ::umask(old);
    if (!opened)
        return false;
    const bool ok = f.write(data) == data.size();
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ok;
}

QString HostName() { return QSysInfo::machineHostName(); }

QString LoginUserName()
{
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty())
        u = qEnvironmentVariable("LOGNAME");
    return u;
}

void SetClock(Clock* clock) { g_clock = clock ? clock : &g_systemClock; }

QDateTime Now() { return g_clock->now(); }

} // namespace plat
