#pragma once
// Pictures of screens for a person to look at, saved only when the
// CORVANE_SCREENSHOTS environment variable names a folder; a plain test run
// writes nothing.
#include <QDir>
#include <QString>
#include <QWidget>

inline void tst_KeepShot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (dir.isEmpty() || !w)
        return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + ".png"));
}
