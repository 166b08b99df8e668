/*
 * Finds the program's folders, writes owner-only files, describes the machine and tells the time.
 * The machine and the clock are reached through pointers that tests can switch; the objects
 * installed are not owned and must outlive their use. Running programs find each other through a
 * private folder: each writes its window title to a file named after its process number,
 * AppWindows reads those files, and RaiseAppWindow leaves a second file that the addressed program
 * takes with TakeRaiseRequest.
 */
#include "Platform.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <arpa/inet.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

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
    // A variable that is set but empty counts as unset. CORVANE_HOME is the program folder itself,
    // while XDG_DATA_HOME is a shared base: "/srv/data" there gives "/srv/data/corvane/".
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
    // Done on each call, so a folder that was already there with wider rights is narrowed too.
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

bool WritePrivateFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // Restrict first, so the text never stands readable by others even briefly.
    if (f.exists())
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A new file is asked for with 0666, which this mask cuts to 0600 as it is made. The mask
    // belongs to the whole process, so the old one is put back right after the open.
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
    // Taken from the environment, not from the user database; empty when neither variable is set.
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty())
        u = qEnvironmentVariable("LOGNAME");
    return u;
}

// ---------------------------------------------------------------- machine

namespace {
Machine g_realMachine;
const Machine* g_machine = &g_realMachine;
} // namespace

QList<QByteArray> Machine::hardwareAddresses() const
{
    QList<QByteArray> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An entry may come without an address, so the null test stands first. The AF_PACKET
        // entries are the ones that carry a hardware address.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        if (ll->sll_halen == 0)
            continue;
        const QByteArray mac(reinterpret_cast<const char*>(ll->sll_addr), ll->sll_halen);
        if (mac.count('\0') == mac.size())
            continue;
        out << mac;
    }
    ::freeifaddrs(list);
    return out;
}

QStringList Machine::ipv4Addresses() const
{
    QStringList out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return out;
    // The system lists one entry for each address, so an adapter with two IPv4 addresses adds two
    // lines.
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            out << QString::fromLatin1(text);
    }
    ::freeifaddrs(list);
    return out;
}

bool Machine::rootVolumeSerial(quint32* serial) const
{
    struct statvfs st {};
    if (::statvfs("/", &st) != 0)
        return false;
    // The two halves are folded together so that both count: 0x0000000100000003 gives 3 ^ 1 = 2.
    // When statvfs fails, *serial is left untouched.
    const quint64 id = quint64(st.f_fsid);
    *serial = quint32(id) ^ quint32(id >> 32);
    return true;
}

QString Machine::programVersion() const
{
#ifdef CORVANE_VERSION
    // CORVANE_VERSION must be defined as a string literal, quotes included.
    return QStringLiteral(CORVANE_VERSION);
#else
    return QString();
#endif
}

void SetMachine(Machine* machine) { g_machine = machine ? machine : &g_realMachine; }
const Machine& CurrentMachine() { return *g_machine; }

// ---------------------------------------------------------------- running programs

namespace {
QString appWindowDir()
{
    // The user number in the fallback name keeps the users of one temporary folder apart: user
    // 1000 gets "corvane-1000/corvane-windows/" under it.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath() + QStringLiteral("/corvane-%1").arg(::getuid());
    return withSlash(base) + "corvane-windows/";
}

// The announcements are trusted only in a folder of our own.
bool ownFolder(const QString& dir)
{
    struct stat st {};
    // lstat reports a link itself, so a link in the folder's place is refused; cleanPath takes off
    // the final slash, which would make lstat follow it. No right may be left for group or others:
    // 0700 passes, 0750 leaves 050 and fails.
    return ::lstat(QFile::encodeName(QDir::cleanPath(dir)).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}
} // namespace

void AnnounceAppWindow(const QString& title)
{
    const QString dir = appWindowDir();
    const QString file = dir + QString::number(::getpid());
    if (title.isEmpty()) {
        QFile::remove(file);
        return;
    }
    // The order matters: MakePrivateDir makes the folder or narrows its rights, and ownFolder then
    // judges the result.
    if (!MakePrivateDir(dir) || !ownFolder(dir))
        return;
    WritePrivateFile(file, title.toUtf8());
}

bool RaiseAppWindow(qint64 handle)
{
    const QString dir = appWindowDir();
    // The handle is the process number that names the announcement file, so that file must exist
    // before a request is left beside it.
    if (handle <= 0 || !ownFolder(dir) || !QFileInfo::exists(dir + QString::number(handle)))
        return false;
    return WritePrivateFile(dir + QString::number(handle) + ".raise", QByteArray("raise"));
}

bool TakeRaiseRequest()
{
    const QString file = appWindowDir() + QString::number(::getpid()) + ".raise";
    // Removing the file takes the request, so each is answered once. Requests made before the
    // program looks share one file and count as one.
    return QFile::exists(file) && QFile::remove(file);
}

QList<AppWindow> AppWindows()
{
    QList<AppWindow> out;
    if (!ownFolder(appWindowDir()))
        return out;
    const QDir dir(appWindowDir());
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    QList<qint64> pids;
    for (const QString& n : names) {
        bool ok = false;
        // A request file such as "4321.raise" is no plain number and fails here, so it is not
        // listed as a window.
        const qint64 pid = n.toLongLong(&ok);
        if (ok && pid > 0)
            pids << pid;
    }
    // The folder listing is in text order, where "1000" comes before "999"; this puts the process
    // numbers in numeric order.
    std::sort(pids.begin(), pids.end());
    for (const qint64 pid : pids) {
        const QString path = dir.filePath(QString::number(pid));
        // A program that ended without withdrawing leaves its file behind.
        if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) {
            // Signal 0 sends nothing and only tests whether the process exists. EPERM means that
            // it does, under another user, so its file is kept.
            QFile::remove(path);
            continue;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        out << AppWindow{QString::fromUtf8(f.readAll()), pid, pid};
    }
    return out;
}

void SetClock(Clock* clock) { g_clock = clock ? clock : &g_systemClock; }

QDateTime Now() { return g_clock->now(); }

} // namespace plat
