// Lost connections: a read or a batch that finds its connection gone, and a
// batch whose COMMIT answer never comes back.
#include "DataModule.h"
#include "LockWait.h"
#include "SysFuncGlobal.h"
#include "SysUnitOfWork.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using namespace qor;

namespace {

// A TCP relay in front of the test server that can cut a session at its
// COMMIT: before the COMMIT reaches the server, or after the server has
// answered it but before the answer reaches the program.
class CommitCutter {
public:
    enum class Cut { None, BeforeCommit, AfterCommitAnswer };

    CommitCutter()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 16);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_accept = std::thread([this] { acceptLoop(); });
    }
    ~CommitCutter()
    {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_accept.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        for (std::thread& t : m_sessions)
            t.join();
    }

    int Port() const { return m_port; }
    // The next COMMIT that passes is cut this way (once).
    std::atomic<Cut> NextCut{Cut::None};
    // New sessions are closed at once: the server seems down.
    std::atomic<bool> Refuse{false};
    std::atomic<int> Cuts{0};

private:
    static int upstream()
    {
        const auto& s = testdb::server();
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(s.port.toInt()));
        ::inet_pton(AF_INET, s.host.toLatin1().constData(), &a.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void acceptLoop()
    {
        while (!m_stop) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                return;
            if (Refuse) {
                ::close(client);
                continue;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sessions.emplace_back([this, client] { relay(client); });
        }
    }

    void relay(int client)
    {
        const int server = upstream();
        if (server < 0) {
            ::close(client);
            return;
        }
        // A simple-query message carrying exactly "COMMIT".
        static const char commit[] = {'Q', 0, 0, 0, 11, 'C', 'O', 'M', 'M', 'I', 'T', 0};
        bool answerToSwallow = false;
        char buf[65536];
        while (!m_stop) {
            pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(p, 2, 200) <= 0)
                continue;
            if (p[0].revents) {
                const ssize_t n = ::read(client, buf, sizeof buf);
                if (n <= 0)
                    break;
                const Cut cut = NextCut;
                const bool isCommit = cut != Cut::None && std::search(buf, buf + n, commit, commit + sizeof commit) != buf + n;
                if (isCommit && cut == Cut::BeforeCommit) {
                    NextCut = Cut::None;
                    ++Cuts;
                    break;   // the server never hears of the COMMIT
                }
                if (isCommit) {
                    NextCut = Cut::None;
                    answerToSwallow = true;
                }
                if (::write(server, buf, size_t(n)) != n)
                    break;
            }
            if (p[1].revents) {
                const ssize_t n = ::read(server, buf, sizeof buf);
                if (n <= 0)
                    break;
                if (answerToSwallow) {
                    ++Cuts;
                    break;   // the server has committed; the program never hears
                }
                if (::write(client, buf, size_t(n)) != n)
                    break;
            }
        }
        ::close(client);
        ::close(server);
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_accept;
    std::mutex m_mutex;
    std::vector<std::thread> m_sessions;
};

// Ends every other session of the database and waits until they are gone.
void terminateSessions(const testdb::TestDatabase& db) { testdb::killConnections(db.name()); }

class ConnectionLoss : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.company->exec("CREATE TABLE t_loss (id integer PRIMARY KEY)");
        env.common->exec("CREATE TABLE t_loss (id integer PRIMARY KEY)");
        sg_ClearSQL();
    }
    // Connects the company module through the relay.
    void throughCutter()
    {
        const auto& s = testdb::server();
        env.qData.Corvane.ConnectString =
            sg_ConnectString("127.0.0.1," + QString::number(cutter.Port()), env.company->name(), s.user, "", "", "N");
        env.qData.Corvane.Connect();
        xSPID = QString::number(env.qData.Corvane.BackendPid());
    }
    TestEnv env;
    CommitCutter cutter;
};

TEST_F(ConnectionLoss, ACompanyReadSaysTheSessionWasRestoredOnceAndRefreshesTheSessionNumber)
{
    xSPID = env.qData.QOR_GetSPID();
    const QString oldSpid = xSPID;
    const quint64 generation = env.qData.Corvane.Generation();
    terminateSessions(*env.company);

    env.qData.vQuery1.SQL = QStringList{"SELECT 1 AS one"};
    try {
        env.qData.vQuery1.Open();
        FAIL() << "the read that finds the connection lost fails";
    } catch (const EConnectionLost& e) {
        EXPECT_EQ(e.Message, "connection to the company database was lost and restored; open work must be reloaded");
    }
    EXPECT_EQ(env.qData.Corvane.Generation(), generation + 1) << "holders of work tables can tell";
    EXPECT_NE(xSPID, oldSpid);
    EXPECT_EQ(xSPID, env.qData.QOR_GetSPID()) << "work tables are named after the new session";
    EXPECT_EQ(sg_TempTableName("x"), "tmp_x_" + xSPID);

    // Reported once: the next reads run on the new session.
    for (int i = 0; i < 2; ++i) {
        ASSERT_NO_THROW(env.qData.vQuery1.Open());
        EXPECT_EQ(env.qData.vQuery1.FieldByName("one").AsInteger(), 1);
    }
    EXPECT_EQ(env.qData.Corvane.Generation(), generation + 1);
}

TEST_F(ConnectionLoss, ABatchOfWhichNothingWasSentGoesOnceMoreOnlyWithFailover)
{
    // Common and till: reconnect and send the batch once.
    terminateSessions(*env.common);
    sg_AddSQL("INSERT INTO t_loss VALUES (1)", "NEW");
    EXPECT_TRUE(env.cData.cmn_ExecSQL());
    EXPECT_EQ(env.common->count("SELECT count(*) FROM t_loss"), 1);

    sg_AddSQL("CREATE TABLE t_till (id integer)", "NEW");
    ASSERT_TRUE(env.tData.til_ExecSQL(1)) << xErrMessage.toStdString();
    terminateSessions(*env.till);
    sg_AddSQL("INSERT INTO t_till VALUES (1)", "NEW");
    EXPECT_TRUE(env.tData.til_ExecSQL(1)) << xErrMessage.toStdString();
    EXPECT_EQ(env.till->count("SELECT count(*) FROM t_till"), 1);

    // Company: the batch is not sent on a new session behind the user's
    // back; the user hears that it was not saved.
    terminateSessions(*env.company);
    sg_AddSQL("INSERT INTO t_loss VALUES (1)", "NEW");
    EXPECT_FALSE(env.qData.qor_ExecSQL(1));
    EXPECT_EQ(env.company->count("SELECT count(*) FROM t_loss"), 0);
    ASSERT_EQ(env.dialogs.count("MESSAGEBOX"), 1);
    EXPECT_EQ(env.dialogs.last().field("xMessage"),
              "SQL Error\rconnection to the company database was lost and restored; open work must be reloaded"
              "\rBatch: not saved");
    sg_AddSQL("INSERT INTO t_loss VALUES (2)", "NEW");
    EXPECT_TRUE(env.qData.qor_ExecSQL(1)) << "the next batch runs on the new session";
    EXPECT_EQ(env.company->count("SELECT count(*) FROM t_loss"), 1);
}

TEST_F(ConnectionLoss, ALostCommitAnswerIsSettledByAskingTheServer)
{
    const struct {
        const char* name;
        CommitCutter::Cut cut;
        bool refuseReconnect;
        bool answer;
        int rows;
        const char* icon;
        const char* message;
    } cases[] = {
        {"committed, answer lost", CommitCutter::Cut::AfterCommitAnswer, false, true, 1, "WARNING",
         "connection to the company database was lost and restored; open work must be reloaded\rBatch: saved"},
        {"COMMIT never arrived", CommitCutter::Cut::BeforeCommit, false, false, 0, "ERROR",
         "SQL Error\rconnection to the company database was lost and restored; open work must be reloaded"
         "\rBatch: not saved"},
        {"server cannot be asked", CommitCutter::Cut::BeforeCommit, true, false, 0, "ERROR",
         "SQL Error\rconnection to the company database was lost"},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.shown.clear();
        cutter.Refuse = false;
        throughCutter();
        const QString oldSpid = xSPID;
        const quint64 generation = env.qData.Corvane.Generation();

        ++id;
        sg_AddSQL(QStringLiteral("INSERT INTO t_loss VALUES (%1)").arg(id), "NEW");
        cutter.NextCut = c.cut;
        cutter.Refuse = c.refuseReconnect;
        EXPECT_EQ(env.qData.qor_ExecSQL(1), c.answer);
        EXPECT_EQ(cutter.Cuts.exchange(0), 1) << "the cut happened at COMMIT";
        EXPECT_EQ(env.company->count(QStringLiteral("SELECT count(*) FROM t_loss WHERE id = %1").arg(id)), c.rows);
        ASSERT_EQ(env.dialogs.shown.size(), 1);
        EXPECT_EQ(env.dialogs.last().Kind, "MESSAGEBOX");
        EXPECT_EQ(env.dialogs.last().field("Icon"), c.icon);
        const QString shown = env.dialogs.last().field("xMessage");
        EXPECT_TRUE(shown.startsWith(c.message)) << shown.toStdString();
        if (c.refuseReconnect) {
            EXPECT_TRUE(shown.endsWith("\rBatch: unknown: check before retrying")) << shown.toStdString();
            EXPECT_EQ(env.qData.Corvane.Generation(), generation);
            // Once the server can be reached the next statement restores the
            // session and says so.
            cutter.Refuse = false;
            env.qData.vQuery1.SQL = QStringList{"SELECT 1"};
            try {
                env.qData.vQuery1.Open();
                ADD_FAILURE() << "the restoring read reports it";
            } catch (const EConnectionLost& e) {
                EXPECT_TRUE(e.Message.endsWith("lost and restored; open work must be reloaded"));
            }
        }
        EXPECT_EQ(env.qData.Corvane.Generation(), generation + 1);
        EXPECT_NE(xSPID, oldSpid);
    }
}

TEST_F(ConnectionLoss, AServerSessionEndedDuringCommitIsNotSaved)
{
    // A deferred check runs at COMMIT and waits for a lock this test holds;
    // meanwhile another session ends the one that commits.
    env.company->exec(
        "CREATE FUNCTION t_loss_held() RETURNS trigger LANGUAGE plpgsql AS "
        "'BEGIN PERFORM pg_advisory_xact_lock(7341); RETURN NULL; END';"
        "CREATE CONSTRAINT TRIGGER t_loss_held AFTER INSERT ON t_loss DEFERRABLE INITIALLY DEFERRED "
        "FOR EACH ROW EXECUTE FUNCTION t_loss_held()");
    pqxx::connection holder(env.company->conninfo().toStdString());
    pqxx::nontransaction(holder).exec("SELECT pg_advisory_lock(7341)");
    const int pid = env.qData.Corvane.BackendPid();
    QString waitedAt;
    testdb::TActWhenBlocked killer(env.company->conninfo(), holder.backendpid(), [&] {
        waitedAt = env.company->scalar(
            QStringLiteral("SELECT query FROM pg_stat_activity WHERE pid = %1 AND wait_event_type = 'Lock'").arg(pid));
        if (!waitedAt.isEmpty())
            env.company->exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    });
    sg_AddSQL("INSERT INTO t_loss VALUES (7)", "NEW");
    const bool saved = env.qData.qor_ExecSQL(1);
    ASSERT_TRUE(killer.join()) << "the commit did not wait for the lock";
    ASSERT_EQ(waitedAt, "COMMIT") << "the session was ended while committing";
    EXPECT_FALSE(saved);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM t_loss"), 0);
    ASSERT_EQ(env.dialogs.count("MESSAGEBOX"), 1);
    EXPECT_TRUE(env.dialogs.last().field("xMessage").endsWith("\rBatch: not saved"))
        << env.dialogs.last().field("xMessage").toStdString();
}


// The unit of work answers a lost COMMIT as the batch runner does: saved when
// the server says so, else not saved, or unknown when it cannot be asked.
TEST_F(ConnectionLoss, AUnitOfWorkSettlesALostCommitWithTheServer)
{
    const struct {
        const char* name;
        CommitCutter::Cut cut;
        bool refuseReconnect;
        int rows;
        const char* answer;
    } cases[] = {
        {"committed, answer lost", CommitCutter::Cut::AfterCommitAnswer, false, 1, "\rBatch: saved"},
        {"COMMIT never arrived", CommitCutter::Cut::BeforeCommit, false, 0, "\rBatch: not saved"},
        {"server cannot be asked", CommitCutter::Cut::BeforeCommit, true, 0,
         "\rBatch: unknown: check before retrying"},
    };
    int id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cutter.Refuse = false;
        throughCutter();
        ++id;
        QString answer;
        {
            TUnitOfWork uow(env.qData.Corvane);
            uow.Exec(QStringLiteral("INSERT INTO t_loss VALUES ($1)"), {QString::number(id)});
            EXPECT_EQ(uow.Exec(QStringLiteral("SELECT count(*) AS n FROM t_loss WHERE id = $1"), {QString::number(id)})[0]
                          .Integer("n"),
                      1)
                << "a read inside the work sees its own rows";
            cutter.NextCut = c.cut;
            cutter.Refuse = c.refuseReconnect;
            try {
                answer = uow.Commit();
            } catch (const EConnectionLost& e) {
                answer = e.Message;
            }
        }
        EXPECT_EQ(cutter.Cuts.exchange(0), 1) << "the cut happened at COMMIT";
        EXPECT_TRUE(answer.endsWith(QLatin1String(c.answer))) << answer.toStdString();
        EXPECT_EQ(env.company->count(QStringLiteral("SELECT count(*) FROM t_loss WHERE id = %1").arg(id)), c.rows);
        cutter.Refuse = false;
    }
}

TEST_F(ConnectionLoss, AUnitOfWorkLeftOrRefusedWritesNothing)
{
    {
        TUnitOfWork uow(env.qData.Corvane);
        uow.Exec(QStringLiteral("INSERT INTO t_loss VALUES (1)"));
    }
    try {
        TUnitOfWork uow(env.qData.Corvane);
        uow.Exec(QStringLiteral("INSERT INTO t_loss VALUES (2)"));
        throw TRefusal{QStringLiteral("999999"), QStringLiteral("refused")};
    } catch (const TRefusal& r) {
        EXPECT_EQ(r.text, "refused");
    }
    try {
        TUnitOfWork uow(env.qData.Corvane);
        uow.Exec(QStringLiteral("INSERT INTO t_loss VALUES (3)"));
        uow.Exec(QStringLiteral("INSERT INTO t_loss VALUES (3)"));
        ADD_FAILURE() << "a duplicate key raises";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message.contains("duplicate key")) << e.Message.toStdString();
    }
    EXPECT_EQ(env.company->count("SELECT count(*) FROM t_loss"), 0);
    {
        TUnitOfWork uow(env.qData.Corvane);
        EXPECT_EQ(uow.Exec(QStringLiteral("INSERT INTO t_loss VALUES (4), (5)")).Affected(), 2);
        EXPECT_EQ(uow.Commit(), QString());
    }
    EXPECT_EQ(env.company->count("SELECT count(*) FROM t_loss"), 2);
}

} // namespace
