#include "DataQuery.h"
#include "DbRoundTrips.h"
#include "SysUnitOfWork.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace dbtrips {
quint64 g_sessions = 0;
quint64 g_roundTrips = 0;
} // namespace dbtrips

quint64 db_Sessions() { return dbtrips::g_sessions; }
quint64 db_RoundTrips() { return dbtrips::g_roundTrips; }

using dbtrips::g_roundTrips;
using dbtrips::g_sessions;

namespace {

QString fromStd(const std::string& s) { return QString::fromUtf8(s.data(), int(s.size())).trimmed(); }

std::string toStd(const QString& s) { return s.toUtf8().toStdString(); }

// The server's own message, without libpqxx's decorations.
QString serverText(const std::exception& e) { return fromStd(e.what()); }

} // namespace

QString sql_Quote(const QString& value)
{
    QString v = value;
    v.remove(QChar(0));   // the server refuses NUL in text
    v.replace('\'', QStringLiteral("''"));
    return '\'' + v + '\'';
}

QString sql_DollarQuote(const QString& body)
{
    QString tag = QStringLiteral("$qor$");
    for (int n = 1; body.contains(tag); ++n)
        tag = QStringLiteral("$qor%1$").arg(n);
    return tag + body + tag;
}

// ---------------------------------------------------------------- connection

TDBConnection::TDBConnection(const QString& name) : m_name(name) {}
TDBConnection::~TDBConnection() = default;

void TDBConnection::Connect() { connectOnce(0); }

// timeoutSeconds above 0 shortens the connect text's own wait for a server
// that does not answer.
void TDBConnection::connectOnce(int timeoutSeconds)
{
    Disconnect();
    QString text = ConnectString;
    if (timeoutSeconds > 0)
        text += QStringLiteral(" connect_timeout='%1'").arg(timeoutSeconds);   // the last one given counts
    try {
        m_conn = std::make_unique<pqxx::connection>(toStd(text));
        // A lost connection is made again by restore(), which tells the
        // owner; the library would otherwise reconnect without a word.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        m_conn->inhibit_reactivation(true);
#pragma GCC diagnostic pop
        ++g_sessions;
        pqxx::nontransaction tx(*m_conn);
        ++g_roundTrips;
        tx.exec("SET standard_conforming_strings = on");
    } catch (const std::exception& e) {
        m_conn.reset();
        throw EDatabaseError(serverText(e));
    }
    ++m_generation;
}

void TDBConnection::Disconnect()
{
    m_lost = false;
    if (m_conn) {
        try {
            m_conn->disconnect();
        } catch (...) {
        }
        m_conn.reset();
    }
}

bool TDBConnection::Connected() const { return m_conn && m_conn->is_open(); }

int TDBConnection::BackendPid() const { return m_conn ? m_conn->backendpid() : 0; }

pqxx::connection_base& TDBConnection::Raw()
{
    ensureConnected();
    return *m_conn;
}

QString TDBConnection::what() const { return Description.isEmpty() ? m_name : Description; }

QString TDBConnection::lostText(const QString&) const
{
    // The library's own words on a lost connection ("server closed the
    // connection unexpectedly") say nothing the user can act on: only the
    // program's text is shown.
    return QStringLiteral("connection to the %1 was lost").arg(what());
}

QString TDBConnection::RestoredText() const
{
    // Only a connection without failover keeps session work the caller
    // must make again.
    return QStringLiteral("connection to the %1 was lost and restored%2")
        .arg(what(), LocalFailover ? QString() : QStringLiteral("; open work must be reloaded"));
}

bool TDBConnection::lostNow(const std::exception& e) const
{
    if (dynamic_cast<const pqxx::broken_connection*>(&e))
        return true;
    return m_conn && !m_conn->is_open();
}

// Makes a lost connection again on a new session; false when the server
// cannot be reached within the time given (the next statement tries again).
bool TDBConnection::restore(int withinSeconds)
{
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::seconds(std::max(0, withinSeconds));
    for (;;) {
        m_lost = true;
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - clock::now()).count();
        try {
            connectOnce(withinSeconds > 0 ? int(std::clamp<long long>(left, 2, 15)) : 0);
            break;
        } catch (const EQorError&) {
            m_conn.reset();
            m_lost = true;
        }
        if (clock::now() >= deadline)
            return false;
        // A server in recovery refuses at once: ask again a little later.
        std::this_thread::sleep_for(std::min<clock::duration>(std::chrono::milliseconds(200), deadline - clock::now()));
    }
    if (OnRestored)
        OnRestored(*this);
    return true;
}

void TDBConnection::ensureConnected()
{
    if (m_lost) {
        if (!restore())
            throw EConnectionLost(lostText() + QStringLiteral(": the server cannot be reached"));
        if (!LocalFailover)
            throw EConnectionLost(RestoredText());
    }
    if (!m_conn)
        throw EDatabaseError(QStringLiteral("Connection %1 is not connected.").arg(m_name));
}

pqxx::result TDBConnection::Read(const QString& sql, const QStringList& params)
{
    auto run = [&]() {
        pqxx::nontransaction tx(*m_conn);
        ++g_roundTrips;
        if (params.isEmpty())
            return tx.exec(toStd(sql));
        std::vector<std::string> values;
        values.reserve(params.size());
        for (const QString& p : params)
            values.push_back(toStd(p));
        return tx.exec_params(toStd(sql), pqxx::prepare::make_dynamic_params(values));
    };
    ensureConnected();
    try {
        return run();
    } catch (const std::exception& e) {
        if (!lostNow(e))
            throw EDatabaseError(serverText(e));
        const bool restored = restore();
        if (!restored)
            throw EConnectionLost(lostText());
        if (!LocalFailover)
            throw EConnectionLost(RestoredText());
    }
    // The connection was lost during a read: read once more on the new one.
    try {
        return run();
    } catch (const std::exception& e) {
        if (lostNow(e)) {
            m_conn.reset();
            m_lost = true;
            throw EConnectionLost(lostText());
        }
        throw EDatabaseError(serverText(e));
    }
}

pqxx::result TDBConnection::ReadOnly(const QString& sql)
{
    ensureConnected();
    std::optional<TSessionLockGuard> locks;
    pqxx::result r;
    try {
        locks.emplace(*this);
        g_roundTrips += 3;   // BEGIN, the statement, ROLLBACK
        pqxx::read_transaction tx(*m_conn);
        // Sent with the extended protocol, which parses one statement only.
        r = tx.exec_params(toStd(sql));
        tx.abort();
    } catch (const std::exception& e) {
        if (!lostNow(e))
            throw EDatabaseError(serverText(e));
        const bool restored = restore();
        throw EConnectionLost(restored ? RestoredText() : lostText(serverText(e)));
    }
    locks->Check();
    return r;
}

void TDBConnection::Execute(const QString& sql)
{
    ensureConnected();
    try {
        pqxx::nontransaction tx(*m_conn);
        ++g_roundTrips;
        tx.exec(toStd(sql));
    } catch (const std::exception& e) {
        if (!lostNow(e))
            throw EDatabaseError(serverText(e));
        // Whether the statement ran cannot be known: it is not sent again.
        const bool restored = restore();
        throw EConnectionLost(restored ? RestoredText() : lostText());
    }
}

QString TDBConnection::ExecuteInTransaction(const QString& sql)
{
    for (int attempt = 0;; ++attempt) {
        ensureConnected();
        bool begun = false, committing = false;
        long long txid = -1;
        const int pid = BackendPid();
        try {
            g_roundTrips += 3;   // BEGIN, the batch, COMMIT
            pqxx::work tx(*m_conn);
            begun = true;
            // The transaction's id comes back with the batch, in the same
            // round trip, so that a lost answer to COMMIT can be settled.
            const pqxx::result r = tx.exec(toStd(sql) + "\n;SELECT txid_current() AS corvane_txid");
            if (r.columns() == 1 && std::string(r.column_name(0)) == "corvane_txid" && r.size() == 1)
                txid = r[0][0].as<long long>();
            else {
                ++g_roundTrips;
                txid = tx.exec("SELECT txid_current()")[0][0].as<long long>();
            }
            committing = true;
            tx.commit();
            return QString();
        } catch (const std::exception& e) {
            // Nothing of the batch reached the server: a connection with
            // failover sends it once more on the new session.
            if (!begun && LocalFailover && attempt == 0 && lostNow(e)) {
                if (restore())
                    continue;
                throw EConnectionLost(lostText() + "\rBatch: not saved");
            }
            return settle(e, committing, txid, pid);
        }
    }
}

QString TDBConnection::settle(const std::exception& e, bool committing, long long txid, int pid)
{
    const bool inDoubt = dynamic_cast<const pqxx::in_doubt_error*>(&e) != nullptr;
    if (!inDoubt && !lostNow(e))
        throw EDatabaseError(serverText(e));
    if (!committing && !inDoubt) {
        // No COMMIT was sent: the server rolls back what it received.
        const bool restored = restore();
        throw EConnectionLost((restored ? RestoredText() : lostText()) + "\rBatch: not saved");
    }
    // The answer to COMMIT was lost: reach the server again, waiting while
    // it recovers, and ask it what became of the transaction.
    if (!restore(RecoverySeconds))
        throw EConnectionLost(lostText() + "\rBatch: unknown: check before retrying");
    const std::optional<bool> committed = txid >= 0 ? committedOnServer(txid, pid, RecoverySeconds) : std::nullopt;
    if (committed && *committed)
        return RestoredText() + "\rBatch: saved";
    throw EConnectionLost(RestoredText() + "\rBatch: " +
                          (committed ? QStringLiteral("not saved") : QStringLiteral("unknown: check before retrying")));
}

std::optional<bool> TDBConnection::committedOnServer(long long txid, int pid, int withinSeconds)
{
    using clock = std::chrono::steady_clock;
    // Ending the old session may take its time even when no recovery wait
    // was asked for.
    const auto deadline = clock::now() + std::chrono::seconds(std::max(5, withinSeconds));
    bool ended = false;
    try {
        for (;;) {
            pqxx::nontransaction q(*m_conn);
            // A server that crashed before any of the transaction reached its
            // log has not heard of the id at all: nothing of it was kept.
            const pqxx::result r =
                q.exec_params("SELECT CASE WHEN $1::bigint >= txid_snapshot_xmax(txid_current_snapshot()) "
                              "THEN 'unheard' ELSE txid_status($1::bigint) END",
                              txid);
            if (r[0][0].is_null())
                return std::nullopt;   // too old for the server to know
            const std::string status = r[0][0].as<std::string>();
            if (status == "committed")
                return true;
            if (status == "aborted" || status == "unheard")
                return false;
            // Still in progress: the old session is at its COMMIT (waiting
            // for a lock, or for a standby's answer before it tells its
            // client). That client is gone, so the session is ended, the
            // server waiting until it is, and asked once more; the check
            // of its transaction keeps a reused process number safe.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
            if (ended || left <= 0)
                return std::nullopt;
            if (pid > 0) {
                ended = true;
                q.exec_params("SELECT pg_terminate_backend(pid, $3) FROM pg_stat_activity "
                              "WHERE pid = $1 AND backend_xid = ($2::bigint % 4294967296)::text::xid",
                              pid, txid, (long long)left);
            } else {
                // Its process is not known: wait on the server for it to end.
                q.exec_params("SELECT pg_sleep(least($1, 200) / 1000.0)", (long long)left);
            }
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------- query

TQuery::TQuery(const QString& name, TDBConnection* connection) : Connection(connection), m_name(name) {}
TQuery::~TQuery() = default;

void TQuery::Open()
{
    Close();
    if (!Connection)
        throw EDatabaseError(QStringLiteral("%1: no connection").arg(m_name));
    if (ReadOnlyOpen && Params.isEmpty())
        m_result = std::make_unique<pqxx::result>(Connection->ReadOnly(SQL.join('\n')));
    else
        m_result = std::make_unique<pqxx::result>(Connection->Read(SQL.join('\n'), Params));
    m_active = true;
    m_row = 0;
}

void TQuery::Close()
{
    m_result.reset();
    m_active = false;
    m_row = 0;
}

void TQuery::ExecSQL()
{
    Close();
    if (!Connection)
        throw EDatabaseError(QStringLiteral("%1: no connection").arg(m_name));
    if (Params.isEmpty())
        Connection->Execute(SQL.join('\n'));
    else
        Connection->Read(SQL.join('\n'), Params);
}

int TQuery::RecordCount() const { return m_result ? int(m_result->size()) : 0; }

bool TQuery::Eof() const { return !m_result || m_row >= int(m_result->size()); }

void TQuery::Next()
{
    if (!Eof())
        ++m_row;
}

void TQuery::Last() { m_row = RecordCount() > 0 ? RecordCount() - 1 : 0; }

unsigned TQuery::FieldTypeOid(int column) const
{
    return m_result ? unsigned(m_result->column_type(pqxx::row::size_type(column))) : 0u;
}

int TQuery::FieldCount() const { return m_result ? int(m_result->columns()) : 0; }

QString TQuery::FieldName(int column) const
{
    return m_result ? QString::fromUtf8(m_result->column_name(pqxx::row::size_type(column))) : QString();
}

int TQuery::FieldIndex(const QString& name) const
{
    const int n = FieldCount();
    for (int i = 0; i < n; ++i)
        if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TField TQuery::FieldByName(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw EQorError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    return TField(this, i);
}

bool TQuery::isNull(int row, int column) const
{
    return !m_result || row < 0 || row >= int(m_result->size()) || (*m_result)[row][column].is_null();
}

QString TQuery::text(int row, int column) const
{
    if (isNull(row, column))
        return QString();
    const auto f = (*m_result)[row][column];
    return QString::fromUtf8(f.c_str(), int(f.size()));
}

void TQuery::readCells(const std::function<void(int, QByteArrayView)>& cell) const
{
    if (!m_result)
        return;
    for (const auto& row : *m_result) {
        int column = 0;
        // the end field made once a row: each one made holds the result
        const auto end = row.end();
        for (auto f = row.begin(); f != end; ++f, ++column) {
            if (f->is_null())
                cell(column, QByteArrayView());
            else
                cell(column, QByteArrayView(f->c_str(), qsizetype(f->size())));
        }
    }
}

// ---------------------------------------------------------------- field

bool TField::IsNull() const { return m_q->isNull(m_q->m_row, m_col); }

QString TField::AsString() const { return m_q->text(m_q->m_row, m_col); }

QString TField::FieldName() const { return m_q->FieldName(m_col); }

qint64 TField::AsLargeInt() const
{
    if (IsNull())
        return 0;
    const QString t = AsString().trimmed();
    bool ok = false;
    qint64 v = t.toLongLong(&ok);
    if (!ok) {
        const double d = t.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
        v = qint64(d);
    }
    return v;
}

int TField::AsInteger() const { return int(AsLargeInt()); }

double TField::AsFloat() const
{
    if (IsNull())
        return 0;
    bool ok = false;
    const QString t = AsString().trimmed();
    const double v = t.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(t));
    return v;
}

bool TField::AsBoolean() const
{
    const QString t = AsString().trimmed().toUpper();
    return t == "T" || t == "TRUE" || t == "Y" || t == "1";
}

QByteArray TField::AsBytes() const
{
    if (IsNull())
        return {};
    const auto f = (*m_q->m_result)[m_q->m_row][m_col];
    pqxx::binarystring b(f);
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

QVariant TField::Value() const
{
    if (IsNull())
        return QVariant();
    return AsString();
}
