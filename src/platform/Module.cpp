#include "Module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

namespace plat {

namespace {

QString moduleFile(const QString& dir, const char* name)
{
    return QDir(dir).filePath(QStringLiteral("libcorvane_%1.so").arg(QString::fromLatin1(name)));
}

} // namespace

void* ModuleEntry(const char* name, const char* symbol, QString* error)
{
    // Loaded libraries are kept for the program's lifetime: objects made by
    // a module may outlive the screen that asked for them.
    static QHash<QString, QLibrary*> loaded;
    const QString key = QString::fromLatin1(name);
    QLibrary* lib = loaded.value(key);
    if (!lib) {
        // Only these two fixed folders are searched: never the working
        // folder or a path from the environment.
        QStringList dirs;
        if (QCoreApplication::instance())
            dirs << QCoreApplication::applicationDirPath();
        if (!BuildModuleDir().isEmpty())
            dirs << BuildModuleDir();
        QString file;
        for (const QString& d : dirs)
            if (QFileInfo::exists(moduleFile(d, name))) {
                file = moduleFile(d, name);
                break;
            }
        if (file.isEmpty()) {
            if (error)
                *error = "The program's module " + key + " was not found (libcorvane_" + key + ".so)";
            return nullptr;
        }
        auto* candidate = new QLibrary(file);
        if (!candidate->load()) {
            if (error)
                *error = "The program's module " + key + " could not be loaded: " + candidate->errorString();
            delete candidate;
            return nullptr;
        }
        lib = candidate;
        loaded.insert(key, lib);
    }
    void* entry = reinterpret_cast<void*>(lib->resolve(symbol));
    if (!entry && error)
        *error = "The program's module " + key + " has no entry " + QString::fromLatin1(symbol);
    return entry;
}

} // namespace plat
