// The helper that orders two sessions by a held lock: whatever the watch on
// the server meets, the test's action runs, so the held work always ends
// and the code under test is never left waiting.
#include "LockWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

// A server nobody listens at: the watch fails at once.
const QString kNoServer = QStringLiteral("host=127.0.0.1 port=1 dbname=none user=none connect_timeout=5");

TEST(LockWait, TheActionRunsWhenTheWatchFailsAndJoinPassesTheFailureOn)
{
    std::atomic<bool> ran{false};
    testdb::TActWhenBlocked w(kNoServer, 1, [&] { ran = true; });
    EXPECT_THROW(w.join(), std::exception);
    EXPECT_TRUE(ran);
}

TEST(LockWait, TheWatchsFailureComesFirstWhenTheActionFailsToo)
{
    testdb::TActWhenBlocked w(kNoServer, 1, [] { throw std::logic_error("the action failed"); });
    try {
        w.join();
        ADD_FAILURE() << "no error passed on";
    } catch (const std::logic_error&) {
        ADD_FAILURE() << "the action's error hid the watch's";
    } catch (const std::exception&) {
    }
}

TEST(LockWait, TheActionRunsWhenTheHelperGoesWithoutAJoin)
{
    std::atomic<bool> ran{false};
    {
        testdb::TActWhenBlocked w(kNoServer, 1, [&] { ran = true; });
    }
    EXPECT_TRUE(ran);
}

} // namespace
