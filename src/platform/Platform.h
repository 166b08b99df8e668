#pragma once
// The platform layer: the only place that talks to the operating system for
// folders, files with restricted rights and the clock. Everything here can be
// redirected by environment variables or replaced in tests.
#include <QByteArray>
#include <QDateTime>
#include <QString>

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

// The workstation clock. Tests may install their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};
void SetClock(Clock* clock);   // nullptr restores the system clock
QDateTime Now();

} // namespace plat
