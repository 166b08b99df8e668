#include "SysUnitOfWork.h"

#include "DataQuery.h"
#include "DbRoundTrips.h"

#include <pqxx/pqxx>

using dbtrips::g_roundTrips;

namespace {

std::string toStd(const QString& s) { return s.toUtf8().toStdString(); }

QString fieldText(const pqxx::field& f) { return f.is_null() ? QString() : QString::fromUtf8(f.c_str()); }

} // namespace

// ---------------------------------------------------------------- rows

struct TRows::TData {
    pqxx::result result;
};

namespace {
const pqxx::result& resultOf(const void* p) { return static_cast<const TRows::TData*>(p)->result; }
}

TRows::TRows() : m_data(std::make_shared<TData>()) {}
TRows::TRows(std::shared_ptr<const TData> data) : m_data(std::move(data)) {}

int TRows::Size() const { return int(m_data->result.size()); }

long long TRows::Affected() const { return m_data->result.affected_rows(); }

TRow TRows::operator[](int row) const { return TRow(m_data.get(), row); }

int TRows::Columns() const { return int(m_data->result.columns()); }

QString TRows::Name(int column) const { return QString::fromUtf8(m_data->result.column_name(column)); }

bool TRows::Numeric(int column) const
{
    // int2, int4, int8, float4, float8, numeric
    const pqxx::oid type = m_data->result.column_type(column);
    return type == 21 || type == 23 || type == 20 || type == 700 || type == 701 || type == 1700;
}

bool TRow::IsNull(const char* column) const { return resultOf(m_result)[m_row][column].is_null(); }

QString TRow::Text(const char* column) const { return fieldText(resultOf(m_result)[m_row][column]); }

double TRow::Amount(const char* column) const
{
    const pqxx::field f = resultOf(m_result)[m_row][column];
    return f.is_null() ? 0.0 : f.as<double>();
}

int TRow::Integer(const char* column) const
{
    const pqxx::field f = resultOf(m_result)[m_row][column];
    return f.is_null() ? 0 : f.as<int>();
}

bool TRow::IsNull(int column) const { return resultOf(m_result)[m_row][column].is_null(); }

QString TRow::Text(int column) const { return fieldText(resultOf(m_result)[m_row][column]); }

double TRow::Amount(int column) const
{
    const pqxx::field f = resultOf(m_result)[m_row][column];
    return f.is_null() ? 0.0 : f.as<double>();
}

int TRow::Integer(int column) const
{
    const pqxx::field f = resultOf(m_result)[m_row][column];
    return f.is_null() ? 0 : f.as<int>();
}

int TRow::Columns() const { return int(resultOf(m_result).columns()); }

QString TRow::Name(int column) const { return QString::fromUtf8(resultOf(m_result).column_name(column)); }

TRows uow_Read(TDBConnection& connection, const QString& sql, const QStringList& params)
{
    auto data = std::make_shared<TRows::TData>();
    data->result = connection.Read(sql, params);
    return TRows(std::move(data));
}

// ---------------------------------------------------------------- unit of work

struct TUnitOfWork::TState {
    explicit TState(TDBConnection& c) : connection(c) {}
    TDBConnection& connection;
    std::unique_ptr<pqxx::work> tx;
    long long txid = -1;
    bool done = false;
};

TUnitOfWork::TUnitOfWork(TDBConnection& connection) : m_state(std::make_unique<TState>(connection))
{
    connection.ensureConnected();
    try {
        ++g_roundTrips;
        m_state->tx = std::make_unique<pqxx::work>(*connection.m_conn);
    } catch (const std::exception& e) {
        m_state->done = true;
        connection.settle(e, false, -1);
    }
}

TUnitOfWork::~TUnitOfWork()
{
    if (m_state->tx && !m_state->done) {
        try {
            ++g_roundTrips;
            m_state->tx->abort();
        } catch (...) {
        }
    }
}

TRows TUnitOfWork::Exec(const QString& sql, const QStringList& params)
{
    if (m_state->done)
        throw EDatabaseError(QStringLiteral("The unit of work has ended."));
    try {
        auto data = std::make_shared<TRows::TData>();
        ++g_roundTrips;
        if (params.isEmpty()) {
            data->result = m_state->tx->exec(toStd(sql));
        } else {
            std::vector<std::string> values;
            values.reserve(params.size());
            for (const QString& p : params)
                values.push_back(toStd(p));
            data->result = m_state->tx->exec_params(toStd(sql), pqxx::prepare::make_dynamic_params(values));
        }
        return TRows(std::move(data));
    } catch (const std::exception& e) {
        m_state->done = true;
        // The transaction belongs to the connection that settle() makes
        // anew: it goes first.
        m_state->tx.reset();
        m_state->connection.settle(e, false, -1);
        throw;   // settle always raises before a COMMIT was sent
    }
}

QString TUnitOfWork::Commit()
{
    if (m_state->done)
        throw EDatabaseError(QStringLiteral("The unit of work has ended."));
    bool committing = false;
    const int pid = m_state->connection.BackendPid();
    try {
        // The transaction's id, so that a lost answer to COMMIT can be
        // settled with the server.
        g_roundTrips += 2;   // the id, COMMIT
        m_state->txid = m_state->tx->exec("SELECT txid_current()")[0][0].as<long long>();
        committing = true;
        m_state->tx->commit();
        m_state->done = true;
        return QString();
    } catch (const std::exception& e) {
        m_state->done = true;
        m_state->tx.reset();   // before the connection is made anew
        return m_state->connection.settle(e, committing, m_state->txid, pid);
    }
}

// ---------------------------------------------------------------- session locks

namespace {

// The advisory locks the session holds, one text per lock: its kind (1 for
// one bigint key, 2 for two integer keys), its two halves as the server
// keeps them (unsigned) and its mode. Outside a transaction every one of
// them is a session-level lock.
QStringList advisoryLocks(pqxx::connection_base& conn)
{
    pqxx::nontransaction tx(conn);
    const pqxx::result r = tx.exec("SELECT objsubid::text || ' ' || classid::bigint::text || ' ' || objid::bigint::text"
                                   " || ' ' || mode FROM pg_locks WHERE locktype = 'advisory' AND granted"
                                   " AND pid = pg_backend_pid()");
    QStringList locks;
    for (const auto& row : r)
        locks << fieldText(row[0]).trimmed();
    return locks;
}

// The statement that gives up every hold of one lock (a session lock taken
// n times is held until it is released n times). The keys are the
// server's own numbers.
QString releaseAll(const QString& lock)
{
    const QStringList p = lock.split(' ');
    if (p.size() != 4)
        return {};
    const quint64 high = p[1].toULongLong(), low = p[2].toULongLong();
    const QString keys = p[0] == QLatin1String("1")
                             ? QString::number(qint64((high << 32) | low))
                             : QString::number(qint32(quint32(high))) + ", " + QString::number(qint32(quint32(low)));
    const QString unlock = p[3] == QLatin1String("ShareLock") ? QStringLiteral("pg_advisory_unlock_shared")
                                                              : QStringLiteral("pg_advisory_unlock");
    // The last call finds the lock gone and warns; the warning is not wanted.
    return "DO $$ BEGIN PERFORM set_config('client_min_messages', 'error', true); WHILE " + unlock + "(" + keys +
           ") LOOP END LOOP; END $$";
}

} // namespace

TSessionLockGuard::TSessionLockGuard(TDBConnection& connection)
    : m_connection(connection), m_generation(connection.Generation())
{
    m_held = advisoryLocks(m_connection.Raw());
}

TSessionLockGuard::~TSessionLockGuard()
{
    if (m_checked)
        return;
    try {
        release();
    } catch (...) {
    }
}

bool TSessionLockGuard::release()
{
    // A session made again holds nothing of the read's.
    if (m_connection.Generation() != m_generation || !m_connection.Connected())
        return false;
    bool any = false;
    for (const QString& lock : advisoryLocks(m_connection.Raw())) {
        if (m_held.contains(lock))
            continue;
        pqxx::nontransaction tx(m_connection.Raw());
        tx.exec(toStd(releaseAll(lock)));
        any = true;
    }
    return any;
}

void TSessionLockGuard::Check()
{
    m_checked = true;
    bool released = false;
    try {
        released = release();
    } catch (const std::exception& e) {
        throw EDatabaseError(QString::fromUtf8(e.what()).trimmed());
    }
    if (released)
        throw EDatabaseError(QStringLiteral("A read may not keep a lock: the statement took a session lock, which "
                                            "was released, and its rows were not used."));
}
