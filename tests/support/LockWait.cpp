#include "LockWait.h"

#include <chrono>
#include <utility>
#include <pqxx/pqxx>

namespace testdb {

bool waitUntilBlocked(const QString& conninfo, int holderPid, const std::atomic<bool>& stop)
{
    pqxx::connection watch(conninfo.toStdString());
    while (!stop) {
        const bool blocked =
            pqxx::nontransaction(watch)
                .exec_params("SELECT EXISTS (SELECT 1 FROM pg_stat_activity WHERE $1 = ANY (pg_blocking_pids(pid)))",
                             holderPid)[0][0]
                .as<bool>();
        if (blocked)
            return true;
        // Only spacing between two looks at the server: the condition decides.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TActWhenBlocked::TActWhenBlocked(const QString& conninfo, int holderPid, std::function<void()> act)
    : m_act(std::move(act))
{
    m_thread = std::thread([this, conninfo, holderPid] {
        // act runs whatever the watch met, so the code under test is never
        // left waiting on the held lock; the first exception is passed on.
        std::exception_ptr first;
        try {
            m_sawWait = waitUntilBlocked(conninfo, holderPid, m_stop);
        } catch (...) {
            first = std::current_exception();
        }
        try {
            m_act();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
        m_error = first;
    });
}

TActWhenBlocked::~TActWhenBlocked()
{
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
}

bool TActWhenBlocked::join()
{
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
    return m_sawWait;
}

} // namespace testdb
