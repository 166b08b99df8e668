#pragma once
// Starts outside programs (the end-of-day program, the support tools, the
// suite's other modules) detached from this one. Tests install their own
// launcher and check the calls.
#include <QString>
#include <QStringList>

namespace plat {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts a program by name (found on the PATH) or path; false when it
    // could not be started.
    virtual bool Start(const QString& program, const QStringList& arguments);
};

void SetLauncher(Launcher* launcher);   // nullptr restores the real one
bool StartProgram(const QString& program, const QStringList& arguments);

} // namespace plat
