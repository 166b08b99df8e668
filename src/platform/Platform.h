#pragma once
// The platform layer: the only place that talks to the operating system for
// folders, files with restricted rights and the clock. Everything here can be
// redirected by environment variables or replaced in tests.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace plat {

// Folder that holds the suite's shared settings (the workstation settings
// file lives in its "MSHelp16" sub-folder): $CORVANE_COMMON_FILES, else
// /etc/corvane.
QString CommonFilesDir();

// Full path of the workstation settings file.
QString SettingsFilePath();

// The program folder (work folders, error files, PDF, session files), ending
// in "/": $CORVANE_HOME, else $XDG_DATA_HOME/corvane, else
// ~/.local/share/corvane.
QString ProgramDir();

// Creates a folder (and its parents) readable by the owner only.
bool MakePrivateDir(const QString& path);

// Writes a file readable and writable by the owner only, replacing any
// earlier file of that name. Answers false when it cannot be written.
bool WritePrivateFile(const QString& path, const QByteArray& data);

// The workstation's computer name and the name of the signed-on user.
QString HostName();
QString LoginUserName();

// What the workstation tells about itself. Tests may install their own.
class Machine {
public:
    virtual ~Machine() = default;
    virtual QString hostName() const { return HostName(); }
    virtual QString userName() const { return LoginUserName(); }
    // Hardware addresses of the network adapters, loopback and all-zero
    // addresses left out, in the order the system lists the adapters.
    virtual QList<QByteArray> hardwareAddresses() const;
    // The IPv4 addresses of the host in the order the system lists them,
    // loopback included, in dotted form.
    virtual QStringList ipv4Addresses() const;
    // The identity of the root file system (32 bits); false when it
    // cannot be read.
    virtual bool rootVolumeSerial(quint32* serial) const;
    // The program version the build was made with ("1.0.0"); empty when
    // unknown.
    virtual QString programVersion() const;
};
void SetMachine(Machine* machine);   // nullptr restores the real one
const Machine& CurrentMachine();

// Top-level windows of the suite's programs that are running on this
// workstation: each program announces its main window title while it runs.
struct AppWindow {
    QString Title;
    qint64 Handle = 0;     // the window's identity (the announcing process number)
    qint64 ProcessId = 0;
};
void AnnounceAppWindow(const QString& title);   // "" withdraws the announcement
QList<AppWindow> AppWindows();
// Asks the running program of that window to bring its main window to the
// front and restore it; the program takes the request with
// TakeRaiseRequest(). False when no such program announced itself.
bool RaiseAppWindow(qint64 handle);
bool TakeRaiseRequest();

// The workstation clock. Tests may install their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};
void SetClock(Clock* clock);   // nullptr restores the system clock
QDateTime Now();

} // namespace plat
