#pragma once
// Orders two sessions without the clock. The test's own session takes a
// lock (a row, an advisory lock) and the code under test runs into it; the
// test's session acts (commits, writes, ends a session) only once the server
// shows the code under test waiting for that lock. By then the code under
// test has done everything it does before that write, its reads included.
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace testdb {

// Blocks until another session of the database waits for a lock held by
// the session holderPid, as pg_blocking_pids() shows it through a connection
// of its own; false when stop was set first.
bool waitUntilBlocked(const QString& conninfo, int holderPid, const std::atomic<bool>& stop);

// Runs act on a thread of its own as soon as another session waits for a
// lock held by the session holderPid. Call join() once the code under test
// has returned: when that code never waited, act runs then, so the held
// work still ends. act runs even when watching the server failed. join()
// tells whether the wait was seen and passes on the first exception, of the
// watch or of act.
class TActWhenBlocked {
public:
    TActWhenBlocked(const QString& conninfo, int holderPid, std::function<void()> act);
    ~TActWhenBlocked();
    TActWhenBlocked(const TActWhenBlocked&) = delete;
    TActWhenBlocked& operator=(const TActWhenBlocked&) = delete;

    bool join();

private:
    std::function<void()> m_act;
    std::atomic<bool> m_stop{false};
    bool m_sawWait = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace testdb
