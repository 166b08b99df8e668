#pragma once
// Records every dialog the code under test shows and answers it as the test
// asks, so no test ever waits on a modal loop.
#include "SysMessages.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

class TDialogAnswerer : public TDialogHost {
public:
    TDialogAnswerer() : m_previous(dlg_Host()) { dlg_SetHost(this); }
    ~TDialogAnswerer() override { dlg_SetHost(m_previous); }

    // Answers given in order; when they run out, the default answer.
    QStringList answers;
    QString defaultAnswer = QStringLiteral("OK");

    QList<TDialogRequest> shown;

    TDialogAnswer Show(const TDialogRequest& request) override
    {
        shown << request;
        TDialogAnswer a;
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
