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
