#pragma once
// Starts outside programs (the end-of-day program, the support tools, the
// suite's other modules) detached from this one, and opens documents (Excel
// exports) with the desktop's program for them. Tests install their own
// launcher and check the calls.
#include <QMap>
#include <QString>
#include <QStringList>

namespace plat {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts a program by name (found on the PATH) or path; false when it
    // could not be started.
    virtual bool Start(const QString& program, const QStringList& arguments);
    // Opens an existing file with the desktop's program for its type: starts
    // "xdg-open" with the file's absolute path (through Start). False when
    // there is no such file or nothing could be started.
    virtual bool Open(const QString& path);
    // Starts a program as Start does, with extra environment variables.
    virtual bool StartWithEnvironment(const QString& program, const QStringList& arguments,
                                      const QMap<QString, QString>& environment);
};

void SetLauncher(Launcher* launcher);   // nullptr restores the real one
bool StartProgram(const QString& program, const QStringList& arguments);
bool OpenDocument(const QString& path);
bool StartProgramWithEnvironment(const QString& program, const QStringList& arguments,
                                 const QMap<QString, QString>& environment);

} // namespace plat
