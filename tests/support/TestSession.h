#pragma once
// The session values a test works under: company, branch (and the shared
// branches of stock, creditors, debtors and ledger), user and workstation.
// Fixtures set them through this one helper instead of assigning the
// globals by hand; the scope puts back what was there before.
#include <QString>

#include <optional>

struct TestSessionValues {
    QString co = QStringLiteral("01");
    QString branch = QStringLiteral("01");
    QString user = QStringLiteral("DEMO");
    QString computer = QStringLiteral("TEST-PC");
    // Shared branches; blank takes the session branch.
    QString shSTK, shCRD, shDEB, shGLG;
};

// Sets the session globals from the values.
void testSetSession(const TestSessionValues& values = TestSessionValues{});

// Sets the session for its lifetime and restores the earlier values after.
class TestSession {
public:
    explicit TestSession(const TestSessionValues& values = TestSessionValues{});
    ~TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

private:
    TestSessionValues m_saved;
};

// A switch in the middle of a test (another user, another branch): only the
// values named change; the others keep what they hold.
struct TestSessionChange {
    std::optional<QString> co, branch, user, computer, shSTK, shCRD, shDEB, shGLG;
};

// Changes the named session values.
void testSwitchSession(const TestSessionChange& change);

// Changes the named session values for its lifetime and restores every
// session value after.
class TestSessionSwitch {
public:
    explicit TestSessionSwitch(const TestSessionChange& change);
    ~TestSessionSwitch();
    TestSessionSwitch(const TestSessionSwitch&) = delete;
    TestSessionSwitch& operator=(const TestSessionSwitch&) = delete;

private:
    TestSessionValues m_saved;
};
