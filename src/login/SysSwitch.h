#pragma once
// Switching the working context of a logged-in user: another database entry
// or another company and branch. A switch loads the new session while the
// old one is kept aside, and keeps the new one only when every step
// succeeded; otherwise the old session values, parameters, rights and the
// company connection are put back as they were.
#include <QString>

#include <memory>

// Keeps the session as it is now and puts it back when the scope ends
// without Commit().
class TSessionKeeper {
public:
    TSessionKeeper();
    ~TSessionKeeper();
    TSessionKeeper(const TSessionKeeper&) = delete;
    TSessionKeeper& operator=(const TSessionKeeper&) = delete;
    void Commit();
    void Restore();

private:
    struct TState;
    std::unique_ptr<TState> m_state;
    bool m_done = false;
};

// Logs the session's user in again to the database entry of that display
// name. 0 switched, 1 no such entry, 2 the log-in was refused (reason in
// xErrMessage). Nothing changes unless the answer is 0.
int sli_SwitchDatabase(const QString& displayName);

// Loads the session for another company and branch of the same database.
// Empty when switched; otherwise the error number ("900001" the user may not
// use them, "900002" the session could not be loaded, "ACCESS" no right to
// this module) with the reason in xErrMessage, and the session unchanged.
QString sli_SwitchBranch(const QString& co, const QString& branch);
