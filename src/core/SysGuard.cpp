#include "SysGuard.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"

#include <QEvent>
#include <QMetaEnum>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <new>

namespace {
// How many error screens the handler has open at once; an error raised
// while the error screen itself is being shown is written to the log
// instead of opening screen upon screen.
int g_depth = 0;

void toLog(const QString& prgName, const QString& routine, const QString& text) noexcept
{
    std::fprintf(stderr, "qorPOS: unhandled error in %s.%s: %s\n", qPrintable(prgName), qPrintable(routine),
                 qPrintable(text));
}
} // namespace

QString sg_ExceptionText(std::exception_ptr error)
{
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const EQorError& e) {
        return e.Message;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void sg_HandleException(const QString& prgName, const QString& routine, std::exception_ptr error) noexcept
{
    QString text;
    try {
        text = sg_ExceptionText(error);
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    if (g_depth >= 2) {
        toLog(prgName, routine, text);
        return;
    }
    ++g_depth;
    try {
        sg_ShowError(QStringLiteral("999999"), text, prgName, routine);
    } catch (...) {
        toLog(prgName, routine, text);
    }
    --g_depth;
}

namespace {
// The screen code of the window that holds an object ("COF010" for a
// TfrmCOF010), else its class name.
QString ownerName(QObject* receiver)
{
    if (!receiver)
        return QStringLiteral("Application");
    QObject* o = receiver;
    if (auto* w = qobject_cast<QWidget*>(receiver))
        o = w->window();
    QString name = QString::fromLatin1(o->metaObject()->className());
    if (name.startsWith(QLatin1String("Tfrm")))
        name = name.mid(4);
    return name;
}
} // namespace

bool sg_GuardNotify(QObject* receiver, QEvent* event, const std::function<bool()>& deliver) noexcept
{
    try {
        return deliver();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        QString routine;
        try {
            routine = event ? QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()))
                            : QString();
            if (!routine.isEmpty())
                routine = QStringLiteral("Event ") + routine;
        } catch (...) {
        }
        QString prg;
        try {
            prg = ownerName(receiver);
        } catch (...) {
        }
        sg_HandleException(prg, routine, error);
        return false;
    }
}
