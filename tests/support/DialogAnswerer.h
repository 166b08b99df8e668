#pragma once
// Records every dialog the code under test shows and answers it as the test
// asks, so no test ever waits on a modal loop. A modal screen the test names
// by its kind is played by the test's script, as a user at that screen
// would.
#include "SysMessages.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

class TDialogAnswerer : public TDialogHost {
public:
    TDialogAnswerer() : m_previous(dlg_Host()) { dlg_SetHost(this); }
    ~TDialogAnswerer() override { dlg_SetHost(m_previous); }

    // Answers given in order; when they run out, the default answer.
    QStringList answers;
    QString defaultAnswer = QStringLiteral("OK");

    // Scripts of modal screens by kind: one answers the screen's result,
    // one in answering hands back more than a result.
    QHash<QString, std::function<QString(const TDialogRequest&)>> screens;
    QHash<QString, std::function<TDialogAnswer(const TDialogRequest&)>> answering;

    QList<TDialogRequest> shown;

    TDialogAnswer Show(const TDialogRequest& request) override
    {
        shown << request;
        if (const auto play = answering.value(request.Kind))
            return play(request);
        TDialogAnswer a;
        if (const auto play = screens.value(request.Kind))
            a.Result = play(request);
        else
            a.Result = answers.isEmpty() ? defaultAnswer : answers.takeFirst();
        return a;
    }

    int count(const QString& kind) const
    {
        int n = 0;
        for (const auto& r : shown)
            n += r.Kind == kind;
        return n;
    }
    // Whether a dialog reports a fault of the program: a text that names a
    // system or SQL error, whatever its number, or an error with the general
    // number that the guard and an unforeseen state show. A numbered error
    // without such a text is one of the program's own refusals.
    static bool reportsFault(const TDialogRequest& r)
    {
        if (r.Kind == QLatin1String("ERROR") && r.field(QStringLiteral("xErrorNo")).trimmed() == QLatin1String("999999"))
            return true;
        for (const QString& v : r.Fields)
            if (v.contains(QLatin1String("System Error"), Qt::CaseInsensitive) ||
                v.contains(QLatin1String("SQL Error"), Qt::CaseInsensitive))
                return true;
        return false;
    }
    // Whether a dialog shows an error of any kind: a fault, a refusal on the
    // error screen, or a message box with the error icon.
    static bool showsError(const TDialogRequest& r)
    {
        return reportsFault(r) || r.Kind == QLatin1String("ERROR") ||
               (r.Kind == QLatin1String("MESSAGEBOX") && r.field(QStringLiteral("Icon")) == QLatin1String("ERROR"));
    }
    // A dialog in one line: kind, number, text and where it was raised.
    static QString describe(const TDialogRequest& r)
    {
        return r.Kind + " " + r.field(QStringLiteral("xErrorNo")) + " " + r.field(QStringLiteral("xMessage")).trimmed() +
               " [" + r.field(QStringLiteral("xPrgName")) + "." + r.field(QStringLiteral("xRoutine")) + "]";
    }
    // Every dialog shown, described.
    QStringList described() const
    {
        QStringList out;
        for (const TDialogRequest& r : shown)
            out << describe(r);
        return out;
    }
    // Every dialog shown that shows an error, described.
    QStringList errors() const
    {
        QStringList out;
        for (const TDialogRequest& r : shown)
            if (showsError(r))
                out << describe(r);
        return out;
    }

    // The messages of the dialogs shown, trimmed, in order; of one kind
    // only when a kind is given.
    QStringList messages(const QString& kind = QString()) const
    {
        QStringList out;
        for (const TDialogRequest& r : shown)
            if (r.Fields.contains(QStringLiteral("xMessage")) && (kind.isEmpty() || r.Kind == kind))
                out << r.field(QStringLiteral("xMessage")).trimmed();
        return out;
    }
    // The questions asked, trimmed, in order.
    QStringList questions() const { return messages(QStringLiteral("YESNO")); }
    // The last message shown; empty when none was.
    QString lastMessage() const
    {
        const QStringList all = messages();
        return all.isEmpty() ? QString() : all.last();
    }

    // The last dialog shown; when none was, the test fails and an empty
    // request answers, so the test goes on instead of crashing.
    const TDialogRequest& last() const
    {
        if (shown.isEmpty()) {
            ADD_FAILURE() << "no dialog was shown";
            static const TDialogRequest none;
            return none;
        }
        return shown.last();
    }

private:
    TDialogHost* m_previous;
};

// A script of a modal screen for the length of a scope: gone when the scope
// ends, however it ends.
class TScreenScript {
public:
    TScreenScript(TDialogAnswerer& answerer, QString kind, std::function<QString(const TDialogRequest&)> play)
        : m_answerer(answerer), m_kind(std::move(kind))
    {
        m_answerer.screens.insert(m_kind, std::move(play));
    }
    ~TScreenScript() { m_answerer.screens.remove(m_kind); }
    TScreenScript(const TScreenScript&) = delete;
    TScreenScript& operator=(const TScreenScript&) = delete;

private:
    TDialogAnswerer& m_answerer;
    QString m_kind;
};
