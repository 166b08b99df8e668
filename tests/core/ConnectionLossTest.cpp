// Lost connections: a read or a batch that finds its connection gone, and a
// batch whose COMMIT answer never comes back.
#include "DataModule.h"
#include "LockWait.h"
#include "SysFuncGlobal.h"
#include "SysUnitOfWork.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <arpa/inet.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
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
    // The next so many new sessions are closed at once: the server is back
    // after that.
    std::atomic<int> RefuseSessions{0};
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
            if (Refuse || RefuseSessions > 0) {
                if (!Refuse)
                    --RefuseSessions;   // only this thread lowers it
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
        int refusedSessions;   // before the server is back
        bool answer;
        int rows;
        const char* icon;
        const char* message;
    } cases[] = {
        {"committed, answer lost", CommitCutter::Cut::AfterCommitAnswer, false, 0, true, 1, "WARNING",
         "connection to the company database was lost and restored; open work must be reloaded\rBatch: saved"},
        {"COMMIT never arrived", CommitCutter::Cut::BeforeCommit, false, 0, false, 0, "ERROR",
         "SQL Error\rconnection to the company database was lost and restored; open work must be reloaded"
         "\rBatch: not saved"},
        {"server back within the time to wait", CommitCutter::Cut::AfterCommitAnswer, false, 3, true, 1, "WARNING",
         "connection to the company database was lost and restored; open work must be reloaded\rBatch: saved"},
        {"server cannot be asked", CommitCutter::Cut::BeforeCommit, true, 0, false, 0, "ERROR",
         "SQL Error\rconnection to the company database was lost\rBatch: unknown: check before retrying"},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.shown.clear();
        cutter.Refuse = false;
        throughCutter();
        const QString oldSpid = xSPID;
        const quint64 generation = env.qData.Corvane.Generation();

        // Long enough for a server that is back; short where it never is.
        env.qData.Corvane.RecoverySeconds = c.refuseReconnect ? 1 : 300;

        ++id;
        sg_AddSQL(QStringLiteral("INSERT INTO t_loss VALUES (%1)").arg(id), "NEW");
        cutter.NextCut = c.cut;
        cutter.Refuse = c.refuseReconnect;
        cutter.RefuseSessions = c.refusedSessions;
        EXPECT_EQ(env.qData.qor_ExecSQL(1), c.answer);
        EXPECT_EQ(cutter.Cuts.exchange(0), 1) << "the cut happened at COMMIT";
        EXPECT_EQ(cutter.RefuseSessions.load(), 0) << "the connection kept trying until the server was back";
        EXPECT_EQ(env.company->count(QStringLiteral("SELECT count(*) FROM t_loss WHERE id = %1").arg(id)), c.rows);
        ASSERT_EQ(env.dialogs.shown.size(), 1);
        EXPECT_EQ(env.dialogs.last().Kind, "MESSAGEBOX");
        EXPECT_EQ(env.dialogs.last().field("Icon"), c.icon);
        const QString shown = env.dialogs.last().field("xMessage");
        EXPECT_EQ(shown, c.message) << "the program's own words, not the library's";
        if (c.refuseReconnect) {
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
        env.qData.Corvane.RecoverySeconds = c.refuseReconnect ? 1 : 300;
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

TEST(CommitRecoverySetting, AWholeNumberOfSecondsFromZeroUpElseThirty)
{
    const QString kept = xCommitRecoverySeconds;
    const struct {
        const char* value;
        int seconds;
    } cases[] = {{"", 30}, {"45", 45}, {" 0 ", 0}, {"-1", 30}, {"ten", 30}, {"2.5", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        xCommitRecoverySeconds = QString::fromLatin1(c.value);
        EXPECT_EQ(sg_CommitRecoverySeconds(), c.seconds);
    }
    xCommitRecoverySeconds = kept;
}

// A cluster of the test's own, whose sessions and server it may end. Its
// server processes come to this process once their parent is gone, so that
// a killed server is reaped and can be started again on its port.
class PrivateCluster {
public:
    PrivateCluster()
    {
        static std::atomic<int> serial{0};
        m_dir = QDir::tempPath() +
                QStringLiteral("/corvane-commitloss-%1-%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        QDir().mkpath(m_dir);
        QFile::setPermissions(m_dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        if (!run(testdb::clusterScript(), {"start", m_dir, "throwaway"}))
            return;
        QFile f(m_dir + "/port");
        if (f.open(QIODevice::ReadOnly))
            m_port = QString::fromLatin1(f.readAll()).trimmed();
    }
    ~PrivateCluster()
    {
        run(testdb::clusterScript(), {"stop", m_dir});
        reap();
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        QDir(m_dir).removeRecursively();
    }

    bool Ok() const { return !m_port.isEmpty(); }
    QString Conninfo() const { return "host=127.0.0.1 user=postgres dbname=postgres port=" + m_port; }
    void Exec(const QString& sql) const
    {
        pqxx::connection c(Conninfo().toStdString());
        pqxx::nontransaction(c).exec(sql.toStdString());
    }
    int Count(const QString& sql) const
    {
        pqxx::connection c(Conninfo().toStdString());
        return pqxx::nontransaction(c).exec(sql.toStdString())[0][0].as<int>();
    }

    // kill -9 of the server's main process; returns once every process of
    // the server has ended.
    bool Kill()
    {
        QFile f(m_dir + "/data/postmaster.pid");
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const pid_t main = pid_t(f.readLine().trimmed().toInt());
        if (main <= 0 || ::kill(main, SIGKILL) != 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < deadline) {
            reap();
            if (!serverRunning(main))
                return true;
            // Only spacing between two looks at the processes: the condition decides.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Starts the killed server again on its port, as the cluster script
    // starts a throwaway server; returns once it takes sessions.
    bool Restart()
    {
        QString pgCtl = QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl");
        if (!QFile::exists(pgCtl))
            pgCtl = QStringLiteral("pg_ctl");
        QStringList args{"-D", m_dir + "/data", "-l", m_dir + "/server.log", "-w", "-t", "120", "-o",
                         "-c listen_addresses=127.0.0.1 -p " + m_port +
                             " -c unix_socket_directories='' -c fsync=off -c full_page_writes=off"
                             " -c synchronous_commit=off -c max_connections=200",
                         "start"};
        if (::geteuid() == 0)
            return run("runuser", QStringList{"-u", "postgres", "--", pgCtl} + args);
        return run(pgCtl, args);
    }

private:
    static bool run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(program, args);
        return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    struct Proc {
        pid_t pid;
        pid_t parent;
        char state;
        QByteArray name;
    };
    static std::vector<Proc> processes()
    {
        std::vector<Proc> out;
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const int pid = entry.toInt(&number);
            if (!number)
                continue;
            QFile f("/proc/" + entry + "/stat");
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray stat = f.readAll();
            const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
            if (open < 0 || close < open)
                continue;
            const QList<QByteArray> rest = stat.mid(close + 2).split(' ');
            if (rest.size() < 2)
                continue;
            out.push_back({pid_t(pid), pid_t(rest[1].toInt()), rest[0].isEmpty() ? '?' : rest[0][0],
                           stat.mid(open + 1, close - open - 1)});
        }
        return out;
    }
    // Server processes that came to this process and ended.
    static void reap()
    {
        for (const Proc& p : processes())
            if (p.parent == ::getpid() && p.state == 'Z' && p.name == "postgres")
                ::waitpid(p.pid, nullptr, WNOHANG);
    }
    static bool serverRunning(pid_t main)
    {
        for (const Proc& p : processes())
            if (p.state != 'Z' && p.name == "postgres" && (p.pid == main || p.parent == main || p.parent == ::getpid()))
                return true;
        return false;
    }
    QString m_dir;
    QString m_port;
};

// Acts, on a thread of its own, once the session pid waits for waitEvent as
// pg_stat_activity shows it. join() tells whether the wait was seen (act
// runs only then) and passes on what act raised.
class TActWhenWaiting {
public:
    TActWhenWaiting(const QString& conninfo, int pid, const char* waitEvent, std::function<void()> act)
        : m_act(std::move(act))
    {
        m_thread = std::thread([this, conninfo, pid, event = std::string(waitEvent)] {
            try {
                {
                    pqxx::connection watch(conninfo.toStdString());
                    while (!m_stop) {
                        const pqxx::result r = pqxx::nontransaction(watch).exec_params(
                            "SELECT query FROM pg_stat_activity WHERE pid = $1 AND wait_event = $2", pid, event);
                        if (!r.empty()) {
                            WaitedAt = QString::fromStdString(r[0][0].as<std::string>());
                            m_saw = true;
                            break;
                        }
                        // Only spacing between two looks at the server: the condition decides.
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    }
                }
                if (m_saw)
                    m_act();
            } catch (...) {
                m_error = std::current_exception();
            }
        });
    }
    ~TActWhenWaiting()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    bool join()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
        return m_saw;
    }
    QString WaitedAt;   // the statement that waited

private:
    std::function<void()> m_act;
    std::atomic<bool> m_stop{false};
    bool m_saw = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

// Sessions that ask for it wait at COMMIT for a standby that never comes.
const char* const waitForStandby = " options='-c synchronous_commit=on'";

// The server takes a new standby setting a little after it was told to
// reload it: writes until a commit waits for the standby (its wait is then
// cancelled; it has committed on the server by then). Only a transaction
// that wrote waits.
bool standbyWaitInForce(const PrivateCluster& server)
{
    server.Exec("CREATE TABLE IF NOT EXISTS t_probe (n integer)");
    server.Exec("ALTER SYSTEM SET synchronous_standby_names = 'corvane_absent_standby'");
    server.Exec("SELECT pg_reload_conf()");
    for (int round = 0; round < 1000; ++round) {
        pqxx::connection probe((server.Conninfo() + waitForStandby).toStdString());
        const int pid = probe.backendpid();
        TActWhenWaiting release(server.Conninfo(), pid, "SyncRep",
                                [&] { server.Exec(QStringLiteral("SELECT pg_cancel_backend(%1)").arg(pid)); });
        pqxx::nontransaction(probe).exec("INSERT INTO t_probe VALUES (1)");
        if (release.join())
            return true;
    }
    return false;
}

// One write, by a unit of work or as a batch, on a connection of its own;
// answers what the user is told.
QString commitOne(TDBConnection& c, bool unitOfWork, int id)
{
    try {
        if (unitOfWork) {
            TUnitOfWork uow(c);
            uow.Exec(QStringLiteral("INSERT INTO t_loss VALUES ($1)"), {QString::number(id)});
            return uow.Commit();
        }
        return c.ExecuteInTransaction(QStringLiteral("INSERT INTO t_loss VALUES (%1)").arg(id));
    } catch (const EQorError& e) {
        return e.Message;
    }
}

const char* const restoredSaved =
    "connection to the company database was lost and restored; open work must be reloaded\rBatch: saved";

// A COMMIT whose record is written waits for a standby before it answers;
// the session is ended meanwhile. It committed on the server: "saved".
TEST(CommitLoss, ASessionEndedWhileItsCommitWaitsForAStandbyIsSaved)
{
    PrivateCluster server;
    ASSERT_TRUE(server.Ok());
    server.Exec("CREATE TABLE t_loss (id integer PRIMARY KEY)");
    ASSERT_TRUE(standbyWaitInForce(server));
    const struct {
        const char* name;
        bool unitOfWork;
    } cases[] = {{"unit of work", true}, {"batch", false}};
    int id = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TDBConnection c("Corvane");
        c.Description = "company database";
        c.ConnectString = server.Conninfo() + waitForStandby;
        c.Connect();
        const int pid = c.BackendPid();
        TActWhenWaiting killer(server.Conninfo(), pid, "SyncRep",
                               [&] { server.Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)); });
        const QString answer = commitOne(c, k.unitOfWork, ++id);
        ASSERT_TRUE(killer.join()) << "the commit did not wait for the standby";
        EXPECT_EQ(killer.WaitedAt, "COMMIT");
        EXPECT_EQ(answer, restoredSaved);
        EXPECT_EQ(server.Count(QStringLiteral("SELECT count(*) FROM t_loss WHERE id = %1").arg(id)), 1);
        EXPECT_NE(c.BackendPid(), pid) << "the work goes on on a new session";
    }
}

// The server is killed while a COMMIT waits and started again while the
// connection keeps trying: the answer is what the restarted server kept.
TEST(CommitLoss, AServerKilledAtCommitAndStartedAgainAnswersWhatItKept)
{
    PrivateCluster server;
    ASSERT_TRUE(server.Ok());
    // A deferred check at COMMIT that waits for a lock the test may hold.
    server.Exec("CREATE TABLE t_loss (id integer PRIMARY KEY);"
                "CREATE FUNCTION t_loss_held() RETURNS trigger LANGUAGE plpgsql AS "
                "'BEGIN PERFORM pg_advisory_xact_lock(7341); RETURN NULL; END';"
                "CREATE CONSTRAINT TRIGGER t_loss_held AFTER INSERT ON t_loss DEFERRABLE INITIALLY DEFERRED "
                "FOR EACH ROW EXECUTE FUNCTION t_loss_held()");
    const struct {
        const char* name;
        bool unitOfWork;
        const char* waitEvent;
        const char* answer;
        int rows;
    } cases[] = {
        {"commit written, waiting for the standby", true, "SyncRep", restoredSaved, 1},
        {"batch, commit written", false, "SyncRep", restoredSaved, 1},
        {"waiting for a lock before the commit is written", true, "advisory",
         "connection to the company database was lost and restored; open work must be reloaded\rBatch: not saved",
         0},
    };
    int id = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(standbyWaitInForce(server));   // again on a server started anew
        std::optional<pqxx::connection> holder;
        if (std::string(k.waitEvent) == "advisory") {
            holder.emplace(server.Conninfo().toStdString());
            pqxx::nontransaction(*holder).exec("SELECT pg_advisory_lock(7341)");
        }
        TDBConnection c("Corvane");
        c.Description = "company database";
        c.ConnectString = server.Conninfo() + waitForStandby;
        c.RecoverySeconds = 300;   // the bound of a slow restart, not its expected time
        c.Connect();
        bool restarted = false;
        TActWhenWaiting crash(server.Conninfo(), c.BackendPid(), k.waitEvent,
                              [&] { restarted = server.Kill() && server.Restart(); });
        const QString answer = commitOne(c, k.unitOfWork, ++id);
        ASSERT_TRUE(crash.join()) << "the commit did not wait";
        EXPECT_EQ(crash.WaitedAt, "COMMIT");
        ASSERT_TRUE(restarted);
        EXPECT_EQ(answer, k.answer);
        EXPECT_EQ(server.Count(QStringLiteral("SELECT count(*) FROM t_loss WHERE id = %1").arg(id)), k.rows);
    }
}

} // namespace
